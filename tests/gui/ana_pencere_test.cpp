#include "gui/ana_pencere.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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

// Free areas in device-independent pixels: screens without and with a 40-pixel panel, and at
// 125 %, 150 % and 200 %, where the window is smaller than its content.
TEST(BaslangicYeri, SerbestAlandaOrtada) {
  const std::pair<QRect, QRect> durumlar[] = {
      {{0, 0, 1920, 1080}, {470, 156, 980, 800}},
      {{0, 0, 1366, 728}, {193, 40, 980, 680}},   // 1366 × 768, panel below
      {{0, 40, 1366, 728}, {193, 80, 980, 680}},  // panel above
      {{0, 0, 1024, 768}, {40, 48, 944, 704}},
      {{0, 0, 1093, 582}, {56, 32, 980, 550}},       // 1366 × 768 at 125 %, panel below
      {{0, 0, 1280, 693}, {150, 32, 980, 661}},      // 1920 × 1080 at 150 %, panel below
      {{0, 0, 960, 540}, {40, 32, 880, 508}},        // 1920 × 1080 at 200 %
      {{0, 0, 640, 360}, {0, 32, 640, 328}},         // 1280 × 720 at 200 %
      {{1920, 0, 1280, 720}, {2070, 36, 980, 680}},  // a second screen at the right
  };
  for (const auto& [serbest, beklenen] : durumlar) {
    SCOPED_TRACE(serbest.width());
    EXPECT_EQ(ic::baslangic_yeri(serbest), beklenen);
    EXPECT_TRUE(serbest.contains(beklenen.adjusted(0, -ic::CERCEVE_PAYI, 0, 0)));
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
  EXPECT_EQ(ic::kaynak_yolu(bin, "dorvelin.ico"), bin / "dorvelin.ico");
  EXPECT_EQ(ic::kaynak_yolu(bin, "dorvelin-logo.png"), t / "share/dorvelin/dorvelin-logo.png");
}

TEST(LogoKucult, TamKatsayiylaHerKinciNokta) {
  const std::pair<int, int> durumlar[] = {{57, 57}, {115, 115}, {116, 58}, {173, 87}, {174, 58}};
  for (const auto& [en, beklenen] : durumlar) {
    SCOPED_TRACE(en);
    QImage logo(en, 20, QImage::Format_ARGB32);
    for (int x = 0; x < en; ++x)
      for (int y = 0; y < 20; ++y) logo.setPixel(x, y, qRgb(x % 256, y, 0));
    const QImage kucuk = ic::logo_kucult(logo);
    EXPECT_EQ(kucuk.width(), beklenen);
    const int k = std::max(1, en / 58);
    // Every k-th pixel is kept, not an average of its neighbours.
    EXPECT_EQ(kucuk.pixel(1, 1), logo.pixel(k, k));
    EXPECT_EQ(kucuk.pixel(kucuk.width() - 1, 0), logo.pixel((kucuk.width() - 1) * k, 0));
  }
}

// Above one device pixel per point the picture keeps more of its pixels.
TEST(LogoKucult, EkranOranina) {
  const std::pair<qreal, int> durumlar[] = {{1, 58}, {1.25, 116}, {1.5, 116}, {2, 116}};
  const QImage logo(116, 116, QImage::Format_ARGB32);
  for (const auto& [oran, en] : durumlar) {
    SCOPED_TRACE(oran);
    EXPECT_EQ(ic::logo_kucult(logo, oran).width(), en);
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
      if (kisayolsuz(b->text()) == metin) return b;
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
  const QWidget* icerik = p.findChild<QWidget*>("icerik");
  EXPECT_EQ(icerik->minimumWidth(), 860);
  EXPECT_GE(icerik->minimumHeight(), 660);  // more where the fonts need it
  // No smaller than its content, unless the screen is.
  const QRect serbest = p.screen()->availableGeometry();
  EXPECT_EQ(p.minimumSize(), icerik->minimumSize().boundedTo(ic::baslangic_yeri(serbest).size()));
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

// The count names the entries at once and, once the folders are walked, the files of the
// mode they hold; each change counts anew, and the last count is the one shown.
TEST_F(PencereTest, AdetDosyalariDaSayar) {
  test::GeciciKlasor t;
  for (const char* ad : {"dava/a.udf", "dava/b.udf", "dava/alt/c.udf", "dava/d.docx",
                         "dava/PDF DOSYALAR/a.udf", "tek.udf"})
    t.yaz(ad);
  const auto bekle = [&](const QString& metin) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.adet_etiketi->text() == metin; }, 5000))
        << p.adet_etiketi->text().toStdString() << " for " << metin.toStdString();
  };
  p.ekle({qt_yolu(t / "dava"), qt_yolu(t / "tek.udf"), "/yok/e.udf"});
  EXPECT_EQ(p.adet_etiketi->text(), "3 öğe");
  bekle("3 öğe · 4 dosya");
  p.alt_dahil->setChecked(false);
  bekle("3 öğe · 3 dosya");
  p.modu_sec("docx2udf");
  bekle("3 öğe · 1 dosya");
  p.liste->item(0)->setSelected(true);
  p.secileni_sil();
  bekle("2 öğe · 0 dosya");
  // Changes faster than the walks: the last one's count stays.
  p.modu_sec("udf2pdf");
  p.alt_dahil->setChecked(true);
  p.ekle(qt_yolu(t / "dava"));
  bekle("3 öğe · 4 dosya");
  QTest::qWait(50);
  EXPECT_EQ(p.adet_etiketi->text(), "3 öğe · 4 dosya");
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
  for (QWidget* hedef :
       {static_cast<QWidget*>(p.kayit->viewport()), static_cast<QWidget*>(p.yanina)}) {
    SCOPED_TRACE(hedef->metaObject()->className());
    Surukleme diger(&p,
                    {adres(t.yaz(std::string("ek-") + hedef->metaObject()->className() + ".udf"))});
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
                std::abs(c.blue() - ipucu.blue()) <
            24)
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
    for (const QPoint n :
         {QPoint(0, 0), QPoint(sag / 2, 0), QPoint(sag, alt / 2), QPoint(sag / 2, alt)})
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

// In a free area lower than the content the window fits and its content scrolls; the keyboard
// brings the controls below the fold into view. In a large one nothing scrolls.
TEST_F(PencereTest, KucukEkrandaIcerikKayar) {
  auto* kaydirma = p.findChild<QScrollArea*>("kaydirma");
  ASSERT_NE(kaydirma, nullptr);
  p.ekrana_yerles({0, 0, 960, 540});  // 1920 × 1080 at 200 %
  QApplication::processEvents();
  EXPECT_EQ(p.geometry(), QRect(40, 32, 880, 508));
  EXPECT_TRUE(kaydirma->verticalScrollBar()->isVisible());
  EXPECT_FALSE(kaydirma->horizontalScrollBar()->isVisible());
  const auto gorunur = [&](QWidget* w) {
    const QRect yer(w->mapTo(kaydirma->viewport(), QPoint(0, 0)), w->size());
    return kaydirma->viewport()->rect().contains(yer);
  };
  EXPECT_FALSE(gorunur(p.kayit));
  p.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
  p.durdur_btn->setEnabled(true);
  p.calistir_btn->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), p.kayit);
  EXPECT_TRUE(gorunur(p.kayit));
  EXPECT_TRUE(gorunur(p.calistir_btn));

  p.ekrana_yerles({0, 0, 1920, 1080});
  QApplication::processEvents();
  EXPECT_FALSE(kaydirma->verticalScrollBar()->isVisible());
  EXPECT_EQ(p.findChild<QWidget*>("icerik")->size(), kaydirma->viewport()->size());
}

// The window driven from the keyboard alone: keys go to the focused widget, through the
// window's shortcut map first, as the window system delivers them.
class KlavyeTest : public PencereTest {
 protected:
  void SetUp() override {
    PencereTest::SetUp();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    p.klasor_secici = [this](const QString&) {
      ++klasor_sorusu;
      return QString();
    };
    p.dosya_secici = [this](const QString&, const QString&) {
      ++dosya_sorusu;
      return QStringList();
    };
    p.adres_ac = [this](const QString& adres) { acilan << adres; };
  }
  static QWidget* odak() { return QApplication::focusWidget(); }
  static void tus(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(odak(), k, m);
  }
  QWidget* karo(const char* kod) { return p.mod_butonlari.at(kod).karo; }
  QWidget* adli(const QString& ad) {
    for (QWidget* w : p.findChildren<QWidget*>())
      if (w->accessibleName() == ad) return w;
    return nullptr;
  }

  int klasor_sorusu = 0, dosya_sorusu = 0;
  QStringList acilan;
};

TEST_F(KlavyeTest, TabOkumaSirasiylaVeOdakIzi) {
  // The focus starts on the first tile, without a mark: the keyboard has not moved it yet.
  ASSERT_EQ(odak(), karo("udf2pdf"));
  EXPECT_EQ(nokta(karo("udf2pdf"), {0, 0}), QColor(MARKA_SARI));
  const QStringList sira = {"UDF → Word: Düzenlenebilir DOCX",
                            "Word → UDF: Word belgesinden UDF",
                            "PDF → UDF: PDF belgesinden UDF",
                            "Dönüştürülecek dosyalar",
                            "Klasör ekle",
                            "Dosya ekle",
                            "Seçileni kaldır",
                            "Alt klasörleri de tara",
                            "Var olan hedef dosyanın üzerine yaz",
                            "Çıktıyı kaynak dosyanın yanına kaydet",
                            "Dönüştür",
                            "Durdur",
                            "Dönüşüm kaydı",
                            "Gizlilik",
                            "Dorvelin’i keşfet  ↗",
                            SUPPORT_MAIL,
                            "UDF → PDF: Paylaşmaya hazır PDF"};
  // Where each kind of control shows its mark: the tile's and the list area's border, the
  // ring of the flat buttons and check boxes, the painted ring of the rounded buttons.
  QWidget* alan = p.findChild<QWidget*>("liste_alani");
  auto iz = [&](QWidget* w) -> QColor {
    if (w == p.liste) return nokta(alan, {0, alan->height() / 2});
    if (!dynamic_cast<YuvarlakButon*>(w)) return nokta(w, {0, w->height() / 2});
    return nokta(w, {4, w->height() / 2});
  };
  auto izin_rengi = [&](QWidget* w) {
    return w == p.calistir_btn               ? QColor(BEYAZ)
           : dynamic_cast<YuvarlakButon*>(w) ? QColor(YAZI)
                                             : QColor(ODAK);
  };
  QStringList gelen;
  for (int i = 0; i < sira.size(); ++i) {
    QWidget* onceki = odak();
    tus(Qt::Key_Tab);
    gelen << odak()->accessibleName();
    SCOPED_TRACE(gelen.back().toStdString());
    EXPECT_EQ(iz(odak()), izin_rengi(odak()));
    EXPECT_NE(iz(onceki), izin_rengi(onceki));  // the mark leaves with the focus
  }
  EXPECT_EQ(gelen, sira);
  tus(Qt::Key_Backtab);
  EXPECT_EQ(odak()->accessibleName(), SUPPORT_MAIL);

  // The text road's box joins the options when its mode is on.
  p.modu_sec("pdf2udf");
  p.yanina->setFocus(Qt::TabFocusReason);
  tus(Qt::Key_Tab);
  EXPECT_EQ(odak(), p.metin_aktar);
  tus(Qt::Key_Tab);
  EXPECT_EQ(odak(), p.calistir_btn);

  // Every control that can take the focus has a name for a screen reader.
  for (QWidget* w : p.findChildren<QWidget*>()) {
    if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(&p)) {
      EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
    }
  }
}

TEST_F(KlavyeTest, OklarKarolarArasindaBoslukVeEnterSecer) {
  karo("udf2pdf")->setFocus(Qt::TabFocusReason);
  // The arrows move the focus and its mark, not the mode; they stop at the ends.
  const std::pair<Qt::Key, const char*> adimlar[] = {
      {Qt::Key_Left, "udf2pdf"},  {Qt::Key_Right, "udf2docx"}, {Qt::Key_Down, "docx2udf"},
      {Qt::Key_Right, "pdf2udf"}, {Qt::Key_Right, "pdf2udf"},  {Qt::Key_Up, "docx2udf"}};
  for (const auto& [k, kod] : adimlar) {
    SCOPED_TRACE(kod);
    tus(k);
    EXPECT_EQ(odak(), karo(kod));
    EXPECT_EQ(nokta(karo(kod), {0, 0}), QColor(ODAK));
    EXPECT_EQ(p.mod, "udf2pdf");
  }
  EXPECT_EQ(nokta(karo("pdf2udf"), {0, 0}), QColor(KENAR));
  tus(Qt::Key_Space);
  EXPECT_EQ(p.mod, "docx2udf");
  EXPECT_EQ(p.kaynak_ipucu->text(), ".DOCX dosyası veya klasörü seçin");
  tus(Qt::Key_Right);
  tus(Qt::Key_Return);
  EXPECT_EQ(p.mod, "pdf2udf");
  tus(Qt::Key_Left);
  tus(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(p.mod, "docx2udf");
  // The selected tile keeps its yellow ring once the focus has gone on.
  tus(Qt::Key_Tab);
  EXPECT_EQ(nokta(karo("docx2udf"), {0, 0}), QColor(MARKA_SARI));
}

TEST_F(KlavyeTest, OdaktakiButonBoslukVeEnterIleBasilir) {
  for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return}) {
    SCOPED_TRACE(k);
    adli("Klasör ekle")->setFocus(Qt::TabFocusReason);
    tus(k);
    adli("Dosya ekle")->setFocus(Qt::TabFocusReason);
    tus(k);
    adli("Gizlilik")->setFocus(Qt::TabFocusReason);
    tus(k);
  }
  EXPECT_EQ(klasor_sorusu, 2);
  EXPECT_EQ(dosya_sorusu, 2);
  EXPECT_EQ(acilan.size(), 2);
  // Space ticks the focused box.
  p.uzerine->setFocus(Qt::TabFocusReason);
  tus(Qt::Key_Space);
  EXPECT_TRUE(p.uzerine->isChecked());
  // A disabled rounded button takes no key.
  p.durdur_btn->setFocus(Qt::TabFocusReason);
  tus(Qt::Key_Space);
  EXPECT_EQ(p.durum_etiketi->text(), "Dönüşüme hazır");
}

TEST_F(KlavyeTest, KisayollarEklerSilerBaslatirDurdurur) {
  test::GeciciKlasor t;
  const fs::path a = t.yaz("a.udf"), b = t.yaz("b.udf"), c = t.yaz("c.udf");
  tus(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dosya_sorusu, 1);
  tus(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(klasor_sorusu, 1);
  EXPECT_EQ(dosya_sorusu, 1);

  p.ekle(QStringList{qt_yolu(a), qt_yolu(b), qt_yolu(c)});
  p.liste->setFocus(Qt::TabFocusReason);
  p.liste->item(0)->setSelected(true);
  p.liste->item(2)->setSelected(true);
  tus(Qt::Key_Delete);
  EXPECT_EQ(girdiler(), QStringList{qt_yolu(b)});
  EXPECT_EQ(p.adet_etiketi->text(), "1 öğe");

  // Ctrl+Enter starts, from any control; Esc stops the run under way.
  kapi->tutulacak = 1;
  p.alt_dahil->setFocus(Qt::TabFocusReason);
  tus(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(p.calisiyor());
  ASSERT_TRUE(QTest::qWaitFor([&] { return kapi->bekliyor(); }, 5000));
  tus(Qt::Key_Escape);
  EXPECT_TRUE(p.durum->iptal);
  EXPECT_EQ(p.durum_etiketi->text(), "İşlem durduruluyor…");
  kapi->birak();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !p.calisiyor(); }, 5000));
  // The keypad's Enter starts as well; Esc with no run does nothing.
  kapi->tutulacak = 0;
  tus(Qt::Key_Escape);
  EXPECT_FALSE(p.calisiyor());
  tus(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_TRUE(p.calisiyor());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !p.calisiyor(); }, 5000));
}

TEST_F(KlavyeTest, AltHarfleri) {
  test::GeciciKlasor t;
  p.ekle(QStringList{qt_yolu(t.yaz("a.pdf")), qt_yolu(t.yaz("b.pdf"))});
  p.liste->item(1)->setSelected(true);
  p.modu_sec("pdf2udf");  // its text box shows
  kapi->tutulacak = 1;    // the run that Alt+D starts waits for Alt+U
  struct Durum {
    Qt::Key harf;
    QString ad;  // the control's name
    std::function<bool()> oldu;
  };
  const Durum durumlar[] = {
      {Qt::Key_K, "Klasör ekle", [&] { return klasor_sorusu == 1; }},
      {Qt::Key_E, "Dosya ekle", [&] { return dosya_sorusu == 1; }},
      {Qt::Key_S, "Seçileni kaldır", [&] { return p.liste->count() == 1; }},
      {Qt::Key_A, "Alt klasörleri de tara", [&] { return !p.alt_dahil->isChecked(); }},
      {Qt::Key_Z, "Var olan hedef dosyanın üzerine yaz", [&] { return p.uzerine->isChecked(); }},
      {Qt::Key_Y, "Çıktıyı kaynak dosyanın yanına kaydet", [&] { return p.yanina->isChecked(); }},
      {Qt::Key_M, "Metni düzenlenebilir aktar", [&] { return p.metin_aktar->isChecked(); }},
      {Qt::Key_G, "Gizlilik", [&] { return acilan.size() == 1; }},
      {Qt::Key_F, "Dorvelin’i keşfet  ↗", [&] { return acilan.size() == 2; }},
      {Qt::Key_D, "Dönüştür", [&] { return p.calisiyor(); }},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad.toStdString());
    QWidget* w = adli(d.ad);
    ASSERT_NE(w, nullptr);
    // The letter is the one marked in the text, which shows it underlined.
    const QString metin = qobject_cast<QAbstractButton*>(w)
                              ? qobject_cast<QAbstractButton*>(w)->text()
                              : static_cast<YuvarlakButon*>(w)->text();
    EXPECT_EQ(QKeySequence::mnemonic(metin), QKeySequence(Qt::ALT | d.harf));
    tus(d.harf, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(d.oldu, 2000));  // a push button clicks after its flash
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return kapi->bekliyor(); }, 5000));
  tus(Qt::Key_U, Qt::AltModifier);
  EXPECT_TRUE(p.durum->iptal);
  kapi->birak();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !p.calisiyor(); }, 5000));
  EXPECT_EQ(p.durdur_btn->text(), "D&urdur");
  EXPECT_EQ(p.durdur_btn->accessibleName(), "Durdur");
}

}  // namespace
}  // namespace donusum
