#include "gui/ana_pencere.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include "gui/ayarlar.hpp"
#include "gui/tema.hpp"
#include "tests/gui/deneme_modlari.hpp"
#include "tests/gui/yardimci.hpp"
#include "tests/ortak/gecici_klasor.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;
using test::adres;
using test::nokta;
using test::Surukleme;
using test::yazi_rengi;
using ::testing::ElementsAre;

TEST(BaslangicBoyutu, EkranaGore) {
  const std::pair<QSize, QSize> durumlar[] = {{{1920, 1080}, {980, 800}},
                                              {{1366, 768}, {980, 680}},
                                              {{1024, 768}, {944, 680}},
                                              {{800, 600}, {880, 680}}};
  for (const auto& [ekran, beklenen] : durumlar) {
    SCOPED_TRACE(ekran.width());
    EXPECT_EQ(_baslangic_boyutu(ekran), beklenen);
  }
}

// Beside the program in the build tree, share/dorvelin/ once installed: the file beside the
// program wins when both exist.
TEST(KaynakYolu, YanindaSonraKurulumda) {
  test::GeciciKlasor t;
  const fs::path bin = t / "bin";
  t.yaz("bin/dorvelin.ico");
  t.yaz("share/dorvelin/dorvelin.ico");
  t.yaz("share/dorvelin/dorvelin-logo.png");
  EXPECT_EQ(_kaynak_yolu(bin, "dorvelin.ico"), bin / "dorvelin.ico");
  EXPECT_EQ(_kaynak_yolu(bin, "dorvelin-logo.png"), t / "share/dorvelin/dorvelin-logo.png");
}

TEST(LogoKucult, TamKatsayiylaHerKinciNokta) {
  const std::pair<int, int> durumlar[] = {{57, 57}, {115, 115}, {116, 58}, {173, 87}, {174, 58}};
  for (const auto& [en, beklenen] : durumlar) {
    SCOPED_TRACE(en);
    QImage logo(en, 20, QImage::Format_ARGB32);
    for (int x = 0; x < en; ++x)
      for (int y = 0; y < 20; ++y) logo.setPixel(x, y, qRgb(x % 256, y, 0));
    const QImage kucuk = _logo_kucult(logo);
    EXPECT_EQ(kucuk.width(), beklenen);
    const int k = std::max(1, en / 58);
    // Every k-th pixel is kept, not an average of its neighbours.
    EXPECT_EQ(kucuk.pixel(1, 1), logo.pixel(k, k));
    EXPECT_EQ(kucuk.pixel(kucuk.width() - 1, 0), logo.pixel((kucuk.width() - 1) * k, 0));
  }
}

class PencereTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  }
  QStringList girdiler() const {
    QStringList sonuc;
    for (int i = 0; i < p.liste->count(); ++i) sonuc << p.liste->item(i)->text();
    return sonuc;
  }
  QPushButton* buton(const QString& metin) {
    for (QPushButton* b : p.findChildren<QPushButton*>())
      if (b->text() == metin) return b;
    return nullptr;
  }
  // Background and border ring of a tile, and the colour of its title.
  void karo_bekle(const std::string& kod, const char* zemin, const char* kenar,
                  const char* baslik) {
    SCOPED_TRACE(kod);
    const ModKarosu& k = p.mod_butonlari.at(kod);
    EXPECT_EQ(nokta(k.karo, {0, 0}), QColor(kenar));
    EXPECT_EQ(nokta(k.karo, {3, k.karo->height() - 3}), QColor(zemin));
    EXPECT_EQ(yazi_rengi(k.baslik), QColor(baslik));
    EXPECT_EQ(yazi_rengi(k.aciklama), QColor(IKINCIL));
  }

  std::shared_ptr<test::Kapi> kapi = std::make_shared<test::Kapi>();
  AnaPencere p{test::deneme_modlari(kapi)};
};

TEST_F(PencereTest, AcilistakiDurum) {
  EXPECT_EQ(p.windowTitle(), "Dorvelin — UDF, PDF ve Word Dönüştürücü");
  EXPECT_EQ(p.minimumWidth(), 860);
  EXPECT_GE(p.minimumHeight(), 660);  // more where the fonts need it
  EXPECT_EQ(p.mod, "udf2pdf");
  EXPECT_EQ(p.kaynak_ipucu->text(), ".UDF dosyası veya klasörü seçin");
  karo_bekle("udf2pdf", SECILI_KARO_ZEMINI, MARKA_SARI, GECE);
  for (const char* kod : {"udf2docx", "docx2udf", "pdf2udf"})
    karo_bekle(kod, KARO_ZEMINI, KENAR, YAZI);
  EXPECT_EQ(p.liste->count(), 0);
  EXPECT_EQ(p.adet_etiketi->text(), "0 öğe");
  EXPECT_TRUE(p.alt_dahil->isChecked());
  EXPECT_FALSE(p.uzerine->isChecked());
  EXPECT_FALSE(p.yanina->isChecked());
  EXPECT_EQ(p.durum_etiketi->text(), "Dönüşüme hazır");
  EXPECT_EQ(yazi_rengi(p.durum_etiketi), QColor(YAZI));
  EXPECT_FALSE(p.calistir_btn->disabled());
  EXPECT_TRUE(p.durdur_btn->disabled());
  EXPECT_TRUE(p.kayit->document()->isEmpty());
  EXPECT_EQ(p.cubuk->value(), 0);
  // No logo beside the test program: the yellow square stands in.
  auto* logo = p.findChild<QWidget*>("logo");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->size(), QSize(54, 54));
  EXPECT_EQ(nokta(logo, {27, 27}), QColor(MARKA_SARI));
}

// Paths given without a mode ("Open with" of a file manager): the existing ones are listed,
// the mode follows the first, a missing one is named in the log.
TEST(AcilisOgeleri, ListeVeMod) {
  test::GeciciKlasor t;
  for (const char* ad : {"dava.udf", "dilekce.DOCX", "ek.pdf"}) t.yaz(ad);
  fs::create_directories(t / "klasor");
  const auto yol = [&](const char* ad) { return qt_yolu(t / ad); };
  const struct {
    std::vector<const char*> adlar;
    const char* mod;
    int liste;
  } durumlar[] = {
      {{"dava.udf", "ek.pdf"}, "udf2pdf", 2},
      {{"dilekce.DOCX"}, "docx2udf", 1},
      {{"yok.udf", "ek.pdf", "dava.udf"}, "pdf2udf", 2},
      {{"klasor", "ek.pdf"}, "udf2pdf", 2},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.mod);
    AnaPencere p{test::deneme_modlari(std::make_shared<test::Kapi>())};
    p.modu_sec("udf2docx");
    QStringList yollar;
    for (const char* ad : d.adlar) yollar << yol(ad);
    p.acilis_ogeleri(yollar);
    EXPECT_EQ(p.mod, d.mod);
    EXPECT_EQ(p.liste->count(), d.liste);
    const bool eksik = std::string(d.adlar.front()) == "yok.udf";
    EXPECT_EQ(p.kayit->toPlainText().contains("bulunamadı; atlandı."), eksik);
  }
}

TEST_F(PencereTest, ModSecimi) {
  p.ekle("/belgeler/dava.udf");
  p.uzerine->setChecked(true);
  // A press on a tile's description selects its mode, just as on the tile.
  QTest::mousePress(p.mod_butonlari.at("docx2udf").aciklama, Qt::LeftButton);
  EXPECT_EQ(p.mod, "docx2udf");
  EXPECT_EQ(p.kaynak_ipucu->text(), ".DOCX dosyası veya klasörü seçin");
  karo_bekle("docx2udf", SECILI_KARO_ZEMINI, MARKA_SARI, GECE);
  karo_bekle("udf2pdf", KARO_ZEMINI, KENAR, YAZI);
  EXPECT_THAT(girdiler(), ElementsAre("/belgeler/dava.udf"));
  EXPECT_TRUE(p.uzerine->isChecked());

  QString baslik, suzgec;
  p.dosya_secici = [&](const QString& b, const QString& s) {
    baslik = b;
    suzgec = s;
    return QStringList{};
  };
  p.dosya_ekle();
  EXPECT_EQ(baslik, ".DOCX dosyalarını seçin");
  // "*.*" would miss names without a dot outside Windows.
  EXPECT_EQ(suzgec, "DOCX dosyaları (*.docx);;Tüm dosyalar (*)");

  QTest::mousePress(p.mod_butonlari.at("pdf2udf").karo, Qt::LeftButton);
  p.dosya_ekle();
  EXPECT_EQ(p.mod, "pdf2udf");
  EXPECT_EQ(baslik, ".PDF dosyalarını seçin");
  EXPECT_EQ(suzgec, "PDF dosyaları (*.pdf);;Tüm dosyalar (*)");
}

TEST_F(PencereTest, ListeDuzenleme) {
  p.ekle("");
  EXPECT_EQ(p.adet_etiketi->text(), "0 öğe");
  // The same folder however the picker spells it stays one entry; a file in it is another.
  for (const char* yol : {"/veri/dava/", "/veri//dava", "/veri/./dava", "/veri/eski/../dava"})
    p.ekle(yol);
  p.ekle("/veri/dava/ek.udf");
  EXPECT_THAT(girdiler(), ElementsAre("/veri/dava", "/veri/dava/ek.udf"));
  EXPECT_EQ(p.adet_etiketi->text(), "2 öğe");
  EXPECT_EQ(p.liste->item(1)->toolTip(), "/veri/dava/ek.udf");  // the whole path, unelided

  p.klasor_secici = [](const QString&) { return QString(); };  // a cancelled picker
  p.klasor_ekle();
  p.klasor_secici = [](const QString&) { return QString("/veri/ikinci"); };
  p.klasor_ekle();
  // Many at once: one already listed, one twice.
  p.dosya_secici = [](const QString&, const QString&) {
    return QStringList{"/veri/dava/ek.udf", "/veri/son.udf", "/veri/./son.udf"};
  };
  p.dosya_ekle();
  EXPECT_THAT(girdiler(),
              ElementsAre("/veri/dava", "/veri/dava/ek.udf", "/veri/ikinci", "/veri/son.udf"));

  // Nothing selected: nothing goes, but the count is written anew.
  p.adet_etiketi->setText("?");
  p.secileni_sil();
  EXPECT_EQ(p.adet_etiketi->text(), "4 öğe");

  // Entries picked with the control key, not next to each other.
  auto tikla = [&](int satir, Qt::KeyboardModifiers tus) {
    const QRect kutu = p.liste->visualItemRect(p.liste->item(satir));
    QTest::mouseClick(p.liste->viewport(), Qt::LeftButton, tus, kutu.center());
  };
  tikla(0, Qt::NoModifier);
  tikla(2, Qt::ControlModifier);
  tikla(3, Qt::ControlModifier);
  tikla(3, Qt::ControlModifier);
  p.secileni_sil();
  EXPECT_THAT(girdiler(), ElementsAre("/veri/dava/ek.udf", "/veri/son.udf"));
  EXPECT_EQ(p.adet_etiketi->text(), "2 öğe");

  // A range with the shift key.
  tikla(0, Qt::NoModifier);
  tikla(1, Qt::ShiftModifier);
  p.secileni_sil();
  EXPECT_EQ(p.liste->count(), 0);

  // What was added last shows, also when the list holds more than its rows.
  for (int i = 0; i < 30; ++i) p.ekle(QString("/veri/%1.udf").arg(i));
  EXPECT_TRUE(p.liste->viewport()->rect().contains(p.liste->visualItemRect(p.liste->item(29))));
}

TEST_F(PencereTest, SeciliGirdilerSariEtkinGirdiIsaretsiz) {
  for (const char* yol : {"/veri/a", "/veri/b", "/veri/c"}) p.ekle(yol);
  p.liste->setFocus();
  p.liste->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  p.liste->item(2)->setSelected(true);
  auto zemin = [&](int satir) {
    const QRect kutu = p.liste->visualItemRect(p.liste->item(satir));
    return nokta(p.liste->viewport(), {kutu.right() - 3, kutu.center().y()});
  };
  EXPECT_EQ(zemin(0), QColor(ALAN_ZEMINI));
  EXPECT_EQ(zemin(1), QColor(ALAN_ZEMINI));
  EXPECT_EQ(zemin(2), QColor(SECILI_OGE_ZEMINI));
}

TEST_F(PencereTest, Baglantilar) {
  std::vector<QString> acilan;
  p.adres_ac = [&](const QString& adres) { acilan.push_back(adres); };
  for (const QString& metin :
       {QString("Gizlilik"), QString("Dorvelin’i keşfet  ↗"), QString(SUPPORT_MAIL)}) {
    QPushButton* b = buton(metin);
    ASSERT_NE(b, nullptr) << metin.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  ASSERT_EQ(acilan.size(), 3u);
  const QUrl gizlilik(acilan[0]), site(acilan[1]);
  EXPECT_TRUE(gizlilik.path().endsWith("/gizlilik.html"));
  EXPECT_EQ(gizlilik.host(), site.host());
  for (const QUrl& adres : {gizlilik, site}) {
    SCOPED_TRACE(adres.toString().toStdString());
    const QList<std::pair<QString, QString>> sorgu = QUrlQuery(adres).queryItems();
    EXPECT_EQ(sorgu, (QList<std::pair<QString, QString>>{{"utm_source", "kiptora"},
                                                         {"utm_medium", "desktop_app"},
                                                         {"utm_campaign", "free_tool"}}));
  }
  // The subject's spaces escaped, its Turkish letters as they are: the mail program gets
  // this very text.
  EXPECT_EQ(acilan[2],
            QString("mailto:") + SUPPORT_MAIL + "?subject=Dorvelin%20Belge%20Dönüştürücü");
}

TEST_F(PencereTest, SuruklenenDosyaVeKlasorler) {
  test::GeciciKlasor t;
  const fs::path a = t.yaz("dava/a.udf"), b = t.yaz("dava/b.udf");
  p.ekle(qt_yolu(a));
  // The empty list's hint is gone once an entry stands there; the area is not yellow yet.
  QWidget* alan = p.findChild<QWidget*>("liste_alani");
  EXPECT_EQ(nokta(alan, {0, 0}), QColor(KENAR));

  // Two files (one listed already), a folder spelled with a trailing separator, a web link
  // and a file that does not exist.
  Surukleme s(&p, {adres(a), adres(b), QUrl::fromLocalFile(qt_yolu(t / "dava") + "/"),
                   QUrl("https://www.example.org/dava.udf"), adres(t / "yok.udf")});
  ASSERT_TRUE(s.gir(p.liste));
  EXPECT_EQ(s.eylem, Qt::CopyAction);  // never a move, which would delete the sources
  EXPECT_EQ(nokta(alan, {0, 0}), QColor(MARKA_SARI));
  EXPECT_EQ(nokta(alan, {alan->width() / 2, 3}), QColor(SECILI_KARO_ZEMINI));
  s.birak();
  EXPECT_EQ(s.eylem, Qt::CopyAction);
  EXPECT_THAT(girdiler(), ElementsAre(qt_yolu(a), qt_yolu(b), qt_yolu(t / "dava")));
  EXPECT_EQ(p.adet_etiketi->text(), "3 öğe");
  EXPECT_EQ(nokta(alan, {0, 0}), QColor(KENAR));

  // Dropped on the log or on the options, the files still join the list.
  for (QWidget* hedef : {static_cast<QWidget*>(p.kayit->viewport()), static_cast<QWidget*>(p.yanina)}) {
    SCOPED_TRACE(hedef->metaObject()->className());
    Surukleme diger(&p, {adres(t.yaz(std::string("ek-") + hedef->metaObject()->className() + ".udf"))});
    ASSERT_TRUE(diger.gir(hedef));
    diger.birak();
  }
  EXPECT_EQ(p.liste->count(), 5);

  // A web link alone is not taken, and the list area does not light up.
  Surukleme baglanti(&p, {QUrl("https://www.example.org/")});
  EXPECT_FALSE(baglanti.gir(p.liste));
  EXPECT_EQ(nokta(alan, {0, 0}), QColor(KENAR));
  baglanti.ayril();
  EXPECT_EQ(p.liste->count(), 5);

  // A drag that leaves the window again adds nothing and leaves the list as it was.
  Surukleme giden(&p, {adres(t.yaz("son.udf"))});
  ASSERT_TRUE(giden.gir(p.liste));
  giden.ayril();
  EXPECT_EQ(nokta(alan, {0, 0}), QColor(KENAR));
  EXPECT_EQ(p.liste->count(), 5);
}

// An empty list says, in the hint colour, that files can be dragged onto it.
TEST_F(PencereTest, BosListeSuruklemeyiOnerir) {
  auto ipucu_var = [&] {
    const QImage resim = p.liste->viewport()->grab().toImage();
    const QColor ipucu(IKINCIL);
    // Below the entries, where the hint would stand.
    const int ust = p.liste->count() ? p.liste->visualItemRect(p.liste->item(0)).bottom() + 1 : 0;
    for (int y = ust; y < resim.height(); ++y)
      for (int x = 0; x < resim.width(); ++x) {
        const QColor c = resim.pixelColor(x, y);
        if (std::abs(c.red() - ipucu.red()) + std::abs(c.green() - ipucu.green()) +
                std::abs(c.blue() - ipucu.blue()) < 24)
          return true;
      }
    return false;
  };
  EXPECT_TRUE(ipucu_var());
  p.ekle("/veri/dava.udf");
  EXPECT_FALSE(ipucu_var());
  p.liste->item(0)->setSelected(true);
  p.secileni_sil();
  EXPECT_TRUE(ipucu_var());
}

// Each card keeps its one-pixel border once the window has named it.
TEST_F(PencereTest, KartlarinKenari) {
  for (const char* ad : {"mod_karti", "dosya_karti", "secenek_karti", "islem_karti"}) {
    SCOPED_TRACE(ad);
    auto* kart = p.findChild<QWidget*>(ad);
    ASSERT_NE(kart, nullptr);
    const int sag = kart->width() - 1, alt = kart->height() - 1;
    for (const QPoint n : {QPoint(0, 0), QPoint(sag / 2, 0), QPoint(sag, alt / 2), QPoint(sag / 2, alt)})
      EXPECT_EQ(nokta(kart, n), QColor(KENAR)) << n.x() << "," << n.y();
    EXPECT_EQ(nokta(kart, {1, 1}), QColor(KART));
    EXPECT_EQ(nokta(kart, {sag - 1, alt - 1}), QColor(KART));
  }
}

TEST_F(PencereTest, KisalincaYalnizCalismaAlaniDaralir) {
  const char* sabitler[] = {"ust", "kural", "destek", "mod_karti", "islem_karti", "guven"};
  auto olc = [&](QSize boyut) {
    p.resize(boyut);
    p.layout()->activate();
    std::vector<int> boylar;
    for (const char* ad : sabitler) boylar.push_back(p.findChild<QWidget*>(ad)->height());
    return boylar;
  };
  auto calisma = [&] { return p.findChild<QWidget*>("calisma")->height(); };
  const std::vector<int> uzun = olc({980, 800});
  const int uzun_calisma = calisma();
  EXPECT_GE(p.minimumHeight(), 660);
  for (const QSize boyut : {QSize(880, 680), p.minimumSize()}) {
    SCOPED_TRACE(boyut.height());
    EXPECT_EQ(olc(boyut), uzun);
    EXPECT_EQ(calisma(), uzun_calisma - (800 - boyut.height()));
    // The support strip stays at the bottom edge, and the options card is not cut.
    EXPECT_EQ(p.findChild<QWidget*>("destek")->geometry().bottom(), boyut.height() - 1);
    const QWidget* secenek = p.findChild<QWidget*>("secenek_karti");
    EXPECT_GE(secenek->height(), secenek->minimumSizeHint().height());
  }
}

}  // namespace
}  // namespace donusum
