#include "gui/islem.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "gui/ana_pencere.hpp"
#include "gui/tema.hpp"
#include "program/alt_surec.hpp"
#include "program/pencere.hpp"
#include "tests/gui/deneme_modlari.hpp"
#include "tests/gui/yardimci.hpp"
#include "tests/ortak/gecici_klasor.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;
using test::GeciciKlasor;
using test::yazi_rengi;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(LogSinifi, IlkUyanKural) {
  const std::pair<std::string, std::string> durumlar[] = {
      {"UDF → PDF: 3 adet .udf bulundu.", ""},
      {"  ✔ dava.udf", "ok"},
      {"  ⚠ dava.udf: content.xml bulunamadı", "hata"},
      {"⛔ İptal edildi.", "hata"},
      {"  ⚠ bozuk ✔.udf: x", "hata"},  // the error mark wins wherever it stands
      {"Bitti: 3 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata.", "bilgi"},
      {"Çıktılar 'PDF DOSYALAR' klasörlerine kaydedildi.", "bilgi"},
      {"  Bitti: girintili", ""},
      {"ℹ sayfa 1 metin olarak okundu", ""},
  };
  for (const auto& [satir, sinif] : durumlar) {
    SCOPED_TRACE(satir);
    EXPECT_EQ(ic::log_sinifi(satir), sinif);
  }
}

TEST(SatirinKaynagi, OgelerArasinda) {
  GeciciKlasor t;
  const fs::path a = t / "Dava";
  for (const char* ad : {"Dava/x: y.udf", "Dava/alt/z.udf", "Diger/dava.udf"}) t.yaz(ad);
  const std::vector<fs::path> ogeler = {a, t / "Diger/dava.udf"};
  using Cift = std::optional<std::pair<fs::path, fs::path>>;
  const std::pair<const char*, Cift> durumlar[] = {
      {"  ✔ alt/z.udf", std::pair(a / "alt/z.udf", a)},
      {"  ✔ Dava/alt/z.udf", std::pair(a / "alt/z.udf", a)},  // named with its item
      {"  ⚠ x: y.udf: content.xml bulunamadı", std::pair(a / "x: y.udf", a)},
      {"  ✔ dava.udf", std::pair(t / "Diger/dava.udf", t / "Diger/dava.udf")},
      {"  ✔ yok.udf", std::nullopt},
      {"  ✔ ../Diger/dava.udf", std::nullopt},
      {"Bitti: 1 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata.", std::nullopt},
  };
  for (const auto& [satir, beklenen] : durumlar) {
    SCOPED_TRACE(satir);
    EXPECT_EQ(ic::satirin_kaynagi(ogeler, satir), beklenen);
  }
}

// One paragraph of the log reduced to what the tests compare. An empty paragraph carries an
// invalid QColor, which differs from every palette colour.
struct Satir {
  QString metin;
  QString sinif;
  QColor renk;
  bool operator==(const Satir&) const = default;
  // Lets a failed matcher print the text, class and colour instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& o, const Satir& s) {
    return o << s.metin.toStdString() << " [" << s.sinif.toStdString() << " "
             << s.renk.name().toStdString() << "]";
  }
};

class IslemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p->zil = [this] { ++zil; };
    // A test that asks must say what it answers: a box would wait for ever.
    p->soru = [](const QString& metin, const QString&, const QString&) {
      ADD_FAILURE() << "unexpected question: " << metin.toStdString();
      return false;
    };
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
  }
  void TearDown() override {
    kapi->birak();
    if (p) {
      EXPECT_TRUE(bitir());
    }
  }
  bool bitir() {
    return QTest::qWaitFor([&] { return !p->calisiyor(); }, 5000);
  }
  std::vector<Satir> satirlar() const {
    std::vector<Satir> sonuc;
    for (QTextBlock b = p->kayit->document()->begin(); b.isValid(); b = b.next()) {
      const QColor renk =
          b.begin().atEnd() ? QColor() : b.begin().fragment().charFormat().foreground().color();
      sonuc.push_back(
          {b.text(), b.blockFormat().property(QTextFormat::UserProperty).toString(), renk});
    }
    return sonuc;
  }
  void durum_bekle(const QString& metin, const char* renk) {
    EXPECT_EQ(p->durum_etiketi->text(), metin);
    EXPECT_EQ(yazi_rengi(p->durum_etiketi), QColor(renk));
  }

  // Declared before p, whose initialiser already passes it on. The converters hold copies of the
  // pointer, so the gate outlives the window if a worker still needs it.
  std::shared_ptr<test::Kapi> kapi = std::make_shared<test::Kapi>();
  std::unique_ptr<AnaPencere> p = std::make_unique<AnaPencere>(test::deneme_modlari(kapi));
  int zil = 0;
  // Members are destroyed in reverse order, so this folder goes before the window. TearDown
  // therefore has to see the run finished first.
  GeciciKlasor t;
};

TEST_F(IslemTest, LogRenkSiniflari) {
  p->log("UDF → PDF: 1 adet .udf bulundu.");
  p->log("  ⚠ a ✔.udf: olmadı");
  // One call with a line break yields two blocks. The second has no mark of its own, yet takes the
  // class of the whole message.
  p->log("⚠ birinci satır\nikinci satır");
  p->log("Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 1 hata.");
  EXPECT_THAT(satirlar(),
              ElementsAre(Satir{"UDF → PDF: 1 adet .udf bulundu.", "", QColor(YAZI)},
                          Satir{"  ⚠ a ✔.udf: olmadı", "hata", QColor(HATA)},
                          Satir{"⚠ birinci satır", "hata", QColor(HATA)},
                          Satir{"ikinci satır", "hata", QColor(HATA)},
                          Satir{"Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 1 hata.",
                                "bilgi", QColor(GECE)}));
}

TEST_F(IslemTest, LogSonunuGosterir) {
  for (int i = 1; i <= 12; ++i) p->log("  ✔ dava-" + std::to_string(i) + ".udf");
  // Layout and scroll range may be updated by pending events, so these are handled before the
  // scroll bar is read.
  QApplication::processEvents();
  const QScrollBar* kaydirma = p->kayit->verticalScrollBar();
  EXPECT_GT(kaydirma->maximum(), 0);
  EXPECT_EQ(kaydirma->value(), kaydirma->maximum());
  // The user's place in the log is not kept: each line brings the end back into view.
  p->kayit->verticalScrollBar()->setValue(0);
  p->log("Bitti: 12 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata.");
  QApplication::processEvents();
  EXPECT_EQ(kaydirma->value(), kaydirma->maximum());
}

// The two rows of the log, top and bottom, as the user sees them.
std::pair<QString, QString> gorunen_satirlar(QTextEdit* kayit) {
  // The probes lie 2 pixels inside the top and bottom edges, so each falls within a row and not on
  // its border. The result is the text of the whole block, even if the block were wrapped over
  // several rows.
  const int boy = kayit->viewport()->height();
  auto satir = [&](int y) { return kayit->cursorForPosition({2, y}).block().text(); };
  return {satir(2), satir(boy - 3)};
}

// Rows of marks drawn from another face keep one height: the log shows its last two lines
// while a run goes, and a scroll bar once it holds more than it shows.
TEST_F(IslemTest, LogIkiSatiriTamGosterir) {
  p->log("UDF → PDF: 3 adet .udf bulundu.");
  QApplication::processEvents();
  EXPECT_FALSE(p->kayit->verticalScrollBar()->isVisible());
  p->log("  ✔ a.udf");
  QApplication::processEvents();
  EXPECT_FALSE(p->kayit->verticalScrollBar()->isVisible());
  for (const char* s : {"  ⚠ b.udf: content.xml bulunamadı", "⛔ İptal edildi.", "  ✔ c.udf"}) {
    p->log(s);
    QApplication::processEvents();
  }
  const auto [ust, alt] = gorunen_satirlar(p->kayit);
  EXPECT_EQ(ust, "⛔ İptal edildi.");
  EXPECT_EQ(alt, "  ✔ c.udf");
  EXPECT_TRUE(p->kayit->verticalScrollBar()->isVisible());
  const int satir_boyu = QFontMetrics(p->kayit->font()).lineSpacing();
  // The view is exactly two line heights tall, and the five logged lines take exactly five. A
  // taller fallback glyph, or a document margin, would break one of these equalities.
  EXPECT_EQ(p->kayit->viewport()->height(), 2 * satir_boyu);
  EXPECT_EQ(p->kayit->document()->size().height(), 5 * satir_boyu);
}

// After a run whose failures the summary pushed out of view, a click on the status or on
// the summary line brings the first failed file back to the top row.
TEST_F(IslemTest, OzeteTiklamaIlkHatayiGosterir) {
  for (const char* ad : {"a.udf", "b.udf", "bozuk-1.udf", "c.udf", "bozuk-2.udf", "d.udf"})
    t.yaz(ad);
  p->ekle(qt_yolu(t.yol()));
  p->log("önceki çalışmadan ⚠ bir satır");  // not of this run
  p->calistir();
  ASSERT_TRUE(bitir());
  QApplication::processEvents();
  durum_bekle("4 dosya dönüştürüldü · 2 hata", HATA);
  EXPECT_TRUE(p->kayit->verticalScrollBar()->isVisible());
  EXPECT_EQ(p->kayit->verticalScrollBar()->value(), p->kayit->verticalScrollBar()->maximum());
  auto [ust, alt] = gorunen_satirlar(p->kayit);
  EXPECT_TRUE(ust.startsWith("Bitti: 4 dönüştürüldü")) << ust.toStdString();
  EXPECT_TRUE(alt.startsWith("Çıktılar")) << alt.toStdString();

  EXPECT_EQ(p->durum_etiketi->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(p->durum_etiketi, Qt::LeftButton);
  EXPECT_THAT(gorunen_satirlar(p->kayit).first.toStdString(), ::testing::StartsWith("  ⚠ bozuk-"));

  // Back at the end, the summary line at the top row is the way in.
  p->kayit->verticalScrollBar()->setValue(p->kayit->verticalScrollBar()->maximum());
  QTest::mouseMove(p->kayit->viewport(), {20, 3});
  EXPECT_EQ(p->kayit->viewport()->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(p->kayit->viewport(), Qt::LeftButton, Qt::NoModifier, {20, 3});
  EXPECT_THAT(gorunen_satirlar(p->kayit).first.toStdString(), ::testing::StartsWith("  ⚠ bozuk-"));
  // Other lines are no links.
  QTest::mouseMove(p->kayit->viewport(), {20, p->kayit->viewport()->height() - 3});
  EXPECT_EQ(p->kayit->viewport()->cursor().shape(), Qt::IBeamCursor);

  // A run without failures: the status is no link.
  t.yaz("e.udf");
  std::filesystem::remove(t / "bozuk-1.udf");
  std::filesystem::remove(t / "bozuk-2.udf");
  p->calistir();
  ASSERT_TRUE(bitir());
  durum_bekle("Tamamlandı · 1 dosya dönüştürüldü", BASARI);
  EXPECT_NE(p->durum_etiketi->cursor().shape(), Qt::PointingHandCursor);
  const int once = p->kayit->verticalScrollBar()->value();
  QTest::mouseClick(p->durum_etiketi, Qt::LeftButton);
  EXPECT_EQ(p->kayit->verticalScrollBar()->value(), once);
}

TEST_F(IslemTest, BosListe) {
  p->calistir();
  durum_bekle("Önce dosya veya klasör ekleyin", HATA);
  EXPECT_FALSE(p->calisiyor());
  EXPECT_TRUE(p->durdur_btn->disabled());
  // calistir() has already returned while the box is still visible, so the box must not block its
  // caller. A blocking one would hang this test.
  auto* kutu = p->findChild<QMessageBox*>();
  ASSERT_NE(kutu, nullptr);
  EXPECT_TRUE(kutu->isVisible());
  EXPECT_EQ(kutu->windowTitle(), "Dosya seçilmedi");
  EXPECT_EQ(kutu->text(), "Dönüştürmeye başlamak için bir dosya veya klasör ekleyin.");
  EXPECT_EQ(kutu->icon(), QMessageBox::Information);
  kutu->accept();
}

// After a run that wrote files a button opens the folder of the first; a run that wrote
// none, and a run under way, show no button.
TEST_F(IslemTest, CiktiKlasorunuAc) {
  QStringList acilan;
  p->klasor_ac = [&](const QString& klasor) { acilan << klasor; };
  const fs::path bozuk = t.yaz("bozuk.udf");
  p->ekle(qt_yolu(bozuk));
  p->calistir();
  ASSERT_TRUE(bitir());
  EXPECT_FALSE(p->cikti_btn->isVisible());

  const fs::path dava = t.yaz("dava/a.udf");
  p->ekle(qt_yolu(t / "dava"));
  kapi->tutulacak = kapi->cagri + 2;
  p->calistir();
  ASSERT_TRUE(QTest::qWaitFor([&] { return kapi->bekliyor(); }, 5000));
  EXPECT_FALSE(p->cikti_btn->isVisible());
  kapi->birak();
  ASSERT_TRUE(bitir());
  ASSERT_TRUE(p->cikti_btn->isVisible());
  EXPECT_EQ(p->cikti_btn->accessibleName(), "Çıktı klasörünü aç");
  QTest::mousePress(p->cikti_btn, Qt::LeftButton);
  ASSERT_EQ(acilan.size(), 1);
  EXPECT_TRUE(fs::is_regular_file(std_yolu(acilan[0]) / "a.pdf")) << acilan[0].toStdString();
  // From the keyboard too, and it comes before "Dönüştür" in the focus order.
  p->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(p.get()));
  p->yanina->setFocus(Qt::TabFocusReason);
  QTest::keyClick(p->yanina, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), p->cikti_btn);
  QTest::keyClick(p->cikti_btn, Qt::Key_T, Qt::AltModifier);
  EXPECT_EQ(acilan.size(), 2);
}

// One run through the real driver on a fresh folder, by what the folder holds.
TEST_F(IslemTest, CalismaSonuclari) {
  struct Durum {
    std::vector<const char*> dosyalar;
    QString durum;
    const char* renk;
    int zil, cubuk, azami;
  };
  const Durum durumlar[] = {
      {{"a.udf", "b.udf", "alt/c.udf"},
       "Tamamlandı · 3 dosya dönüştürüldü",
       BASARI,
       1,
       3 * CUBUK_ADIMI,
       3 * CUBUK_ADIMI},
      {{"a.udf", "b.udf", "bozuk.udf", "d.udf", "e.udf"},
       "4 dosya dönüştürüldü · 1 hata",
       HATA,
       0,
       5 * CUBUK_ADIMI,
       5 * CUBUK_ADIMI},
      {{"not.txt", "dava.docx"}, "Tamamlandı · 0 dosya dönüştürüldü", BASARI, 0, 0, 100},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.durum.toStdString());
    GeciciKlasor klasor;
    for (const char* ad : d.dosyalar) klasor.yaz(ad);
    AnaPencere pencere(test::deneme_modlari(kapi));
    int zil_sayisi = 0;
    pencere.zil = [&] { ++zil_sayisi; };
    pencere.ekle(qt_yolu(klasor.yol()));
    pencere.calistir();
    EXPECT_EQ(pencere.durum_etiketi->text(), "Dosyalar hazırlanıyor…");
    EXPECT_EQ(yazi_rengi(pencere.durum_etiketi), QColor(YAZI));
    EXPECT_TRUE(pencere.calistir_btn->disabled());
    EXPECT_FALSE(pencere.durdur_btn->disabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pencere.calisiyor(); }, 5000));
    EXPECT_EQ(pencere.durum_etiketi->text(), d.durum);
    EXPECT_EQ(yazi_rengi(pencere.durum_etiketi), QColor(d.renk));
    EXPECT_EQ(zil_sayisi, d.zil);
    EXPECT_EQ(pencere.cubuk->value(), d.cubuk);
    EXPECT_EQ(pencere.cubuk->maximum(), d.azami);
    EXPECT_FALSE(pencere.calistir_btn->disabled());
    EXPECT_TRUE(pencere.durdur_btn->disabled());
  }
}

// The text road's box shows in the PDF → UDF mode alone, off at the start, with its note; a
// run takes the road while it is ticked there.
TEST_F(IslemTest, MetinKutusuYalnizPdfdenUdfde) {
  GeciciKlasor klasor;
  klasor.yaz("dava.pdf");
  AnaPencere pencere(test::deneme_modlari(kapi));
  EXPECT_FALSE(pencere.metin_aktar->isVisibleTo(&pencere));
  EXPECT_FALSE(pencere.metin_aktar->isChecked());
  EXPECT_EQ(kisayolsuz(pencere.metin_aktar->text()), "Metni düzenlenebilir aktar");
  EXPECT_EQ(pencere.metin_notu->text(),
            "Sayfa görünümü değişebilir; taranmış sayfalar resim olarak kalır.");
  pencere.modu_sec("pdf2udf");
  EXPECT_TRUE(pencere.metin_aktar->isVisibleTo(&pencere));
  EXPECT_TRUE(pencere.metin_notu->isVisibleTo(&pencere));
  pencere.ekle(qt_yolu(klasor.yol()));
  for (const bool metin : {true, false}) {
    SCOPED_TRACE(metin);
    pencere.metin_aktar->setChecked(metin);
    pencere.uzerine->setChecked(true);
    pencere.soru = [](const QString&, const QString&, const QString&) { return true; };
    pencere.calistir();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pencere.calisiyor(); }, 5000));
    EXPECT_EQ(test::dosyayi_oku(klasor / "UDF DOSYALAR/dava.udf"), metin ? "metin" : "çıktı");
  }
  pencere.modu_sec("docx2udf");
  EXPECT_FALSE(pencere.metin_aktar->isVisibleTo(&pencere));
  EXPECT_FALSE(pencere.metin_notu->isVisibleTo(&pencere));
}

TEST_F(IslemTest, SatirlarRenkleriyleVeIkinciCalisma) {
  for (const char* ad : {"a.udf", "bozuk.udf"}) t.yaz(ad);
  p->ekle(qt_yolu(t.yol()));
  p->calistir();
  ASSERT_TRUE(bitir());
  std::vector<Satir> ilk = satirlar();
  ASSERT_EQ(ilk.size(), 5u);
  EXPECT_EQ(ilk[0], (Satir{"UDF → PDF: 2 adet .udf bulundu.", "", QColor(YAZI)}));
  // The two file lines may come in either order when several workers run. Sorting puts the failure
  // first, because ⚠ has a lower code than ✔.
  std::sort(ilk.begin() + 1, ilk.begin() + 3, [](auto& a, auto& b) { return a.metin < b.metin; });
  EXPECT_EQ(ilk[1], (Satir{"  ⚠ bozuk.udf: content.xml bulunamadı", "hata", QColor(HATA)}));
  EXPECT_EQ(ilk[2], (Satir{"  ✔ a.udf", "ok", QColor(BASARI)}));
  EXPECT_EQ(ilk[3].sinif, "bilgi");
  EXPECT_EQ(ilk[4],
            (Satir{"Çıktılar 'PDF DOSYALAR' klasörlerine kaydedildi.", "bilgi", QColor(GECE)}));
  EXPECT_TRUE(fs::exists(t / "PDF DOSYALAR" / "a.pdf"));

  // The second run follows the first in the log and starts with an empty bar.
  p->calistir();
  // Checked before events run again, so progress of the new run cannot hide a bar left full.
  EXPECT_EQ(p->cubuk->value(), 0);
  ASSERT_TRUE(bitir());
  const std::vector<Satir> hepsi = satirlar();
  // The second run adds three lines to the five: the count, one line for the two sources, and the
  // summary. The skipped file gets no line, and with nothing converted the line about the output
  // folder is missing.
  ASSERT_EQ(hepsi.size(), 8u);
  EXPECT_EQ(hepsi[5].metin, "UDF → PDF: 2 adet .udf bulundu.");
  EXPECT_EQ(hepsi[7].metin, "Bitti: 0 dönüştürüldü, 1 atlandı (hedef zaten var), 1 hata.");
  durum_bekle("0 dosya dönüştürüldü · 1 hata", HATA);
}

TEST_F(IslemTest, IkinciDosyadaDurdurma) {
  for (const char* ad : {"a.udf", "b.udf", "c.udf", "d.udf", "e.udf"}) t.yaz(ad);
  // One worker, so that the files after the second are not yet under way.
  p->surucu = [](const Mod& m, const std::vector<fs::path>& o, const Secenekler& se, const LogFn& l,
                 const IlerlemeFn& il, const SayfaFn& sayfa) {
    Secenekler tek = se;
    tek.isci = 1;
    return toplu_donustur(m, o, tek, l, il, {}, sayfa);
  };
  kapi->tutulacak = 2;
  p->ekle(qt_yolu(t.yol()));
  p->calistir();
  ASSERT_TRUE(QTest::qWaitFor([&] { return kapi->bekliyor(); }, 5000));
  // The report of the first file arrives while the second converts, which the status names.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return p->durum_etiketi->text().startsWith("Dönüştürülüyor · 2/5 · "); }, 5000));
  EXPECT_THAT(p->durum_etiketi->text().toStdString(), ::testing::EndsWith(".udf"));
  EXPECT_EQ(yazi_rengi(p->durum_etiketi), QColor(YAZI));
  EXPECT_EQ(p->cubuk->value(), CUBUK_ADIMI);
  p->iptal_et();
  durum_bekle("İşlem durduruluyor…", HATA);
  kapi->birak();
  ASSERT_TRUE(bitir());
  durum_bekle("İşlem durduruldu · 3 dosya dönüştürülmedi", HATA);
  // A converter of this process cannot be abandoned: the file under way was finished, no
  // further one begun, and the three left are named after the summary.
  EXPECT_EQ(kapi->cagri, 2);
  EXPECT_EQ(p->cubuk->value(), 2 * CUBUK_ADIMI);
  EXPECT_EQ(p->cubuk->maximum(), 5 * CUBUK_ADIMI);
  const std::vector<Satir> s = satirlar();
  ASSERT_GE(s.size(), 3u);
  EXPECT_EQ(s[s.size() - 3].metin, "Bitti: 2 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata.");
  EXPECT_EQ(s.back(), (Satir{"⛔ İptal edildi: 3 dosya dönüştürülmedi.", "hata", QColor(HATA)}));
  EXPECT_THAT(s, Not(::testing::Contains(::testing::Field(&Satir::metin, "⛔ İptal edildi."))));
  EXPECT_EQ(zil, 0);
}

#ifdef __linux__
// The processes whose parent is this one.
std::vector<int> cocuklar() {
  std::vector<int> sonuc;
  std::error_code hata;
  for (const fs::directory_entry& g : fs::directory_iterator("/proc", hata)) {
    std::ifstream stat(g.path() / "stat");
    std::string satir;
    if (!std::getline(stat, satir)) continue;
    // pid (name) state ppid ...: the name may hold spaces and parentheses.
    std::istringstream geri(satir.substr(satir.rfind(')') + 1));
    char durum = 0;
    int ust = 0;
    if (geri >> durum >> ust && ust == getpid()) sonuc.push_back(std::stoi(g.path().filename()));
  }
  return sonuc;
}

// A stop with large files under way in worker processes ends the run at once: the workers are
// ended, their temporary files are gone, the files count as not converted, and the next run
// starts workers again.
TEST_F(IslemTest, DurdurmaSurenDosyalariBirakir) {
  if (!ALT_SURECLER) GTEST_SKIP() << "no worker processes on this platform";
  std::vector<Mod> modlar = test::deneme_modlari(kapi);
  modlar.front() = surecli_mod(test::yavas_mod());
  AnaPencere pencere(modlar);
  pencere.surucu = pencere_surucusu;
  constexpr int YAVAS = 3;
  for (int i = 0; i < YAVAS; ++i) t.yaz("yavas" + std::to_string(i) + ".udf");
  // The target of one exists: it goes to the trash for the run, and comes back.
  const fs::path cikti = t / "PDF DOSYALAR";
  t.yaz("PDF DOSYALAR/yavas0.pdf", "eski");
  pencere.uzerine->setChecked(true);
  pencere.soru = [](const QString&, const QString&, const QString&) { return true; };
  const test::GeciciCopKutusu cop;
  pencere.ekle(qt_yolu(t.yol()));
  pencere.calistir();
  const auto gecici_sayisi = [&] {
    std::error_code hata;
    int n = 0;
    for (const fs::directory_entry& g : fs::directory_iterator(cikti, hata))
      n += !hata && g.is_regular_file() && g.path().filename() != "yavas0.pdf";
    return n;
  };
  // Every file is under way, the status names the first and its page.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return gecici_sayisi() == YAVAS && pencere.durum_etiketi->text().contains(" · sayfa 2/");
      },
      10000));
  EXPECT_THAT(pencere.durum_etiketi->text().toStdString(),
              ::testing::MatchesRegex("Dönüştürülüyor · 1/3 · yavas[0-9].udf · sayfa [0-9]+/600"));
  EXPECT_GE(cocuklar().size(), 1u);

  const auto bas = std::chrono::steady_clock::now();
  pencere.iptal_et();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !pencere.calisiyor(); }, 10000));
  const auto sure = std::chrono::steady_clock::now() - bas;
  EXPECT_LT(sure, std::chrono::seconds(3));
  RecordProperty(
      "durma_ms",
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sure).count()));
  EXPECT_EQ(pencere.durum_etiketi->text(), "İşlem durduruldu · 3 dosya dönüştürülmedi");
  EXPECT_EQ(gecici_sayisi(), 0);
  EXPECT_THAT(cocuklar(), ::testing::IsEmpty());
  EXPECT_EQ(test::dosyayi_oku(cikti / "yavas0.pdf"), "eski");
  EXPECT_TRUE(fs::is_empty(cop.yol() / "files"));
  const QStringList kayit = pencere.kayit->toPlainText().split('\n');
  ASSERT_GE(kayit.size(), 2);
  EXPECT_EQ(kayit[kayit.size() - 2], "Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata.");
  EXPECT_EQ(kayit.back(), "⛔ İptal edildi: 3 dosya dönüştürülmedi.");

  GeciciKlasor sonraki;
  sonraki.yaz("hizli.udf");
  pencere.liste->clear();
  pencere.ekle(qt_yolu(sonraki.yol()));
  pencere.calistir();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !pencere.calisiyor(); }, 10000));
  EXPECT_EQ(pencere.durum_etiketi->text(), "Tamamlandı · 1 dosya dönüştürüldü");
  EXPECT_EQ(test::dosyayi_oku(sonraki / "PDF DOSYALAR/hizli.pdf"), "çıktı");
}
#endif

// With "üzerine yaz" on, targets that exist are counted in one question before the run; a
// no starts nothing, a yes replaces each, whose old file goes to the trash, and a file that
// fails keeps its old target in place.
#if !defined(_WIN32) && !defined(__APPLE__)
TEST_F(IslemTest, UzerineYazmadanOnceSorarVeCopeTasir) {
  for (const char* ad : {"a.udf", "bozuk.udf", "c.udf"}) t.yaz(ad);
  for (const char* ad : {"PDF DOSYALAR/a.pdf", "PDF DOSYALAR/bozuk.pdf"}) t.yaz(ad, "eski");
  std::vector<QString> sorular;
  bool cevap = false;
  p->soru = [&](const QString& metin, const QString& evet, const QString& hayir) {
    sorular.push_back(metin + " | " + evet + " | " + hayir);
    return cevap;
  };
  std::vector<fs::path> cope;
  std::mutex cope_kilidi;  // the workers trash at once
  p->cope_at = [&](const fs::path& yol) {
    {
      const std::lock_guard kilit(cope_kilidi);
      cope.push_back(yol);
    }
    return cope_tasi(yol);
  };
  const test::GeciciCopKutusu cop;
  p->ekle(qt_yolu(t.yol()));

  p->calistir();  // without "üzerine yaz": no question, the two are skipped, c.udf converts
  ASSERT_TRUE(bitir());
  EXPECT_THAT(sorular, ::testing::IsEmpty());
  EXPECT_EQ(test::dosyayi_oku(t / "PDF DOSYALAR/a.pdf"), "eski");
  t.yaz("PDF DOSYALAR/c.pdf", "önceki");

  p->uzerine->setChecked(true);
  p->calistir();
  EXPECT_FALSE(p->calisiyor());
  EXPECT_THAT(sorular, ElementsAre("3 dosyanın üzerine yazılacak. Eski dosyalar çöp kutusuna "
                                   "taşınsın mı? | Evet, devam et | Vazgeç"));
  const int satir_sayisi = p->kayit->document()->blockCount();
  cevap = true;
  p->calistir();
  ASSERT_TRUE(bitir());
  EXPECT_EQ(sorular.size(), 2u);
  EXPECT_EQ(test::dosyayi_oku(t / "PDF DOSYALAR/a.pdf"), "çıktı");
  EXPECT_EQ(test::dosyayi_oku(t / "PDF DOSYALAR/bozuk.pdf"), "eski");
  EXPECT_EQ(test::dosyayi_oku(t / "PDF DOSYALAR/c.pdf"), "çıktı");
  EXPECT_THAT(
      cope, ::testing::UnorderedElementsAre(t / "PDF DOSYALAR/a.pdf", t / "PDF DOSYALAR/bozuk.pdf",
                                            t / "PDF DOSYALAR/c.pdf"));
  EXPECT_EQ(test::dosyayi_oku(cop.yol() / "files/a.pdf"), "eski");
  EXPECT_EQ(test::dosyayi_oku(cop.yol() / "files/c.pdf"), "önceki");
  EXPECT_FALSE(fs::exists(cop.yol() / "files/bozuk.pdf"));
  EXPECT_FALSE(fs::exists(cop.yol() / "info/bozuk.pdf.trashinfo"));
  const QString kayit = p->kayit->toPlainText();
  EXPECT_TRUE(kayit.contains("  ♻ a.pdf: eski dosya çöp kutusuna taşındı\n  ✔ a.udf"));
  EXPECT_EQ(kayit.count("♻"), 2);
  EXPECT_GT(p->kayit->document()->blockCount(), satir_sayisi);
}
#endif

// Closing during a run asks; a no keeps the run and the window, a yes stops the run and the
// window closes once it has ended. At rest the window closes without a word.
TEST_F(IslemTest, CalisirkenKapatmaSorar) {
  for (const char* ad : {"a.udf", "b.udf"}) t.yaz(ad);
  std::vector<QString> sorular;
  bool cevap = false;
  p->soru = [&](const QString& metin, const QString& evet, const QString& hayir) {
    sorular.push_back(metin + " | " + evet + " | " + hayir);
    return cevap;
  };
  kapi->tutulacak = 1;
  p->ekle(qt_yolu(t.yol()));
  p->calistir();
  ASSERT_TRUE(QTest::qWaitFor([&] { return kapi->bekliyor(); }, 5000));
  EXPECT_FALSE(p->close());
  EXPECT_TRUE(p->isVisible());
  EXPECT_THAT(
      sorular,
      ElementsAre("Dönüştürme sürüyor. Durdurup kapatılsın mı? | Durdur ve kapat | Vazgeç"));
  cevap = true;
  p->close();
  EXPECT_EQ(p->durum_etiketi->text(), "İşlem durduruluyor…");
  EXPECT_TRUE(p->isVisible());
  kapi->birak();
  ASSERT_TRUE(bitir());
  EXPECT_FALSE(p->isVisible());
  EXPECT_EQ(sorular.size(), 2u);

  AnaPencere dinlenen(test::deneme_modlari(kapi));
  dinlenen.soru = p->soru;
  dinlenen.show();
  EXPECT_TRUE(dinlenen.close());
  EXPECT_EQ(sorular.size(), 2u);
}

// A double click on a converted file's line opens its target, on a failed one's selects the
// entry it came from; other lines do nothing. The log is made taller by the handle above the
// run card, and its text can be copied.
TEST_F(IslemTest, KayitSatirlariSonuclaraGoturur) {
  for (const char* ad : {"a.udf", "alt/b.udf", "bozuk.udf"}) t.yaz(ad);
  GeciciKlasor diger;
  diger.yaz("c.udf");
  std::vector<QString> acilan;
  p->dosya_ac = [&](const QString& yol) { acilan.push_back(yol); };
  p->ekle({qt_yolu(t.yol()), qt_yolu(diger / "c.udf")});
  p->calistir();
  ASSERT_TRUE(bitir());
  const auto cift_tikla = [&](const QString& metin) {
    for (QTextBlock b = p->kayit->document()->begin(); b.isValid(); b = b.next()) {
      if (b.text() != metin) continue;
      const QRectF kutu = p->kayit->document()->documentLayout()->blockBoundingRect(b);
      p->kayit->verticalScrollBar()->setValue(qRound(kutu.top()));
      const int y = qRound(kutu.top()) - p->kayit->verticalScrollBar()->value() + 3;
      QTest::mouseDClick(p->kayit->viewport(), Qt::LeftButton, Qt::NoModifier, {20, y});
      return;
    }
    ADD_FAILURE() << "no line " << metin.toStdString();
  };
  cift_tikla("  ✔ alt/b.udf");
  cift_tikla("  ✔ c.udf");
  EXPECT_THAT(acilan, ElementsAre(qt_yolu(t / "PDF DOSYALAR/alt/b.pdf"),
                                  qt_yolu(diger / "PDF DOSYALAR/c.pdf")));
  p->liste->setCurrentRow(1);
  cift_tikla("  ⚠ bozuk.udf: content.xml bulunamadı");
  EXPECT_EQ(p->liste->currentRow(), 0);
  EXPECT_EQ(p->liste->selectedItems().size(), 1);
  cift_tikla("Bitti: 3 dönüştürüldü, 0 atlandı (hedef zaten var), 1 hata.");
  EXPECT_EQ(acilan.size(), 2u);

  // Taller by the handle, as far as the work area gives way: the whole run shows.
  p->resize(980, 1000);
  QApplication::processEvents();
  const int once = p->kayit->viewport()->height();
  const QList<int> boylar = p->bolucu->sizes();
  p->bolucu->setSizes({boylar[0] - 120, boylar[1] + 120});
  QApplication::processEvents();
  EXPECT_EQ(p->kayit->viewport()->height(), once + 120);
  EXPECT_FALSE(p->kayit->verticalScrollBar()->isVisible());

  p->kayit->setFocus();
  QTest::keyClick(p->kayit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(p->kayit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), p->kayit->toPlainText());
  EXPECT_TRUE(QApplication::clipboard()->text().contains("  ✔ c.udf"));
}

// The status names the file under way and its pages (of a file of several, or not yet
// counted); the bar moves within the file's step, never back.
TEST_F(IslemTest, SurenDosyaVeSayfasi) {
  p->suren_dosya(2, 4, "alt/b.udf");
  durum_bekle("Dönüştürülüyor · 2/4 · alt/b.udf", YAZI);
  EXPECT_EQ(p->cubuk->maximum(), 4 * CUBUK_ADIMI);
  const std::tuple<int, int, QString, int> durumlar[] = {
      {9, 18, "Dönüştürülüyor · 2/4 · alt/b.udf · sayfa 9/18", 150},
      {3, 0, "Dönüştürülüyor · 2/4 · alt/b.udf · sayfa 3", 150},
      {4, 18, "Dönüştürülüyor · 2/4 · alt/b.udf · sayfa 4/18", 150},
      {18, 18, "Dönüştürülüyor · 2/4 · alt/b.udf · sayfa 18/18", 200},
      {1, 1, "Dönüştürülüyor · 2/4 · alt/b.udf · sayfa 18/18", 200},
  };
  for (const auto& [sayfa, toplam, metin, cubuk] : durumlar) {
    SCOPED_TRACE(metin.toStdString());
    p->sayfa_ilerlemesi(sayfa, toplam);
    EXPECT_EQ(p->durum_etiketi->text(), metin);
    EXPECT_EQ(p->cubuk->value(), cubuk);
  }
}

TEST_F(IslemTest, SonDosyadaDurdurmaDaDurdurulmusSayilir) {
  t.yaz("a.udf");
  // The only file is held, so the stop request arrives when nothing is left to leave out. The
  // status still says stopped, but the log gets no line about a cancelled remainder.
  kapi->tutulacak = 1;
  p->ekle(qt_yolu(t.yol()));
  p->calistir();
  ASSERT_TRUE(QTest::qWaitFor([&] { return kapi->bekliyor(); }, 5000));
  p->iptal_et();
  kapi->birak();
  ASSERT_TRUE(bitir());
  durum_bekle("İşlem durduruldu", HATA);
  for (const Satir& s : satirlar()) EXPECT_THAT(s.metin.toStdString(), Not(HasSubstr("⛔")));
}

TEST_F(IslemTest, CalisirkenYapilanDegisikliklerOnuEtkilemez) {
  for (const char* ad : {"a.udf", "alt/b.udf"}) t.yaz(ad);
  GeciciKlasor diger;
  diger.yaz("c.udf");
  // Keeps the run active while everything about the next one is changed: mode, list and all three
  // options.
  kapi->tutulacak = 1;
  p->ekle(qt_yolu(t.yol()));
  p->calistir();
  ASSERT_TRUE(QTest::qWaitFor([&] { return kapi->bekliyor(); }, 5000));

  p->calistir();  // refused without a word while the run is active
  p->modu_sec("docx2udf");
  // A folder dropped from the file manager joins the list at once, for the next run.
  test::Surukleme s(p.get(), {test::adres(diger.yol())});
  ASSERT_TRUE(s.gir(p->liste));
  s.birak();
  EXPECT_EQ(p->liste->count(), 2);
  EXPECT_EQ(p->liste->item(1)->text(), qt_yolu(diger.yol()));
  EXPECT_EQ(p->adet_etiketi->text(), "2 öğe");
  p->alt_dahil->setChecked(false);
  p->yanina->setChecked(true);
  p->uzerine->setChecked(true);
  kapi->birak();
  ASSERT_TRUE(bitir());

  durum_bekle("Tamamlandı · 2 dosya dönüştürüldü", BASARI);
  // The two calls are a.udf and alt/b.udf. The subfolder was still included although its box was
  // cleared meanwhile, and c.udf from the dropped folder was not touched.
  EXPECT_EQ(kapi->cagri, 2);
  EXPECT_TRUE(fs::exists(t / "PDF DOSYALAR" / "a.pdf"));
  EXPECT_TRUE(fs::exists(t / "PDF DOSYALAR" / "alt" / "b.pdf"));
  EXPECT_FALSE(fs::exists(t / "a.pdf"));
  EXPECT_FALSE(fs::exists(diger / "PDF DOSYALAR"));
  // Each run logs one line with "bulundu", so a single one shows that the second calistir() was
  // neither started nor put off until later.
  int sayim_satiri = 0;
  for (const Satir& s : satirlar()) sayim_satiri += s.metin.contains("bulundu");
  EXPECT_EQ(sayim_satiri, 1);
}

TEST_F(IslemTest, SurucudenKacanHata) {
  t.yaz("a.udf");
  p->surucu = [](const Mod&, const std::vector<fs::path>&, const Secenekler&, const LogFn& log,
                 const IlerlemeFn&, const SayfaFn&) -> Sonuc {
    log("UDF → PDF: 0 adet .udf bulundu.");
    throw fs::filesystem_error("klasör okunamadı", "/veri",
                               std::make_error_code(std::errc::permission_denied));
  };
  p->ekle(qt_yolu(t.yol()));
  p->calistir();
  ASSERT_TRUE(bitir());
  durum_bekle("İşlem tamamlanamadı", HATA);
  const std::vector<Satir> s = satirlar();
  ASSERT_GE(s.size(), 3u);
  EXPECT_TRUE(s[1].metin.startsWith("⚠ "));
  for (std::size_t i = 1; i < s.size(); ++i) EXPECT_EQ(s[i].renk, QColor(HATA)) << i;
  EXPECT_THAT(
      s.back().metin.toStdString(),
      ::testing::AllOf(::testing::StartsWith("filesystem_error: "), HasSubstr("klasör okunamadı")));
  // Back at rest, ready for the next run.
  EXPECT_FALSE(p->calistir_btn->disabled());
  EXPECT_TRUE(p->durdur_btn->disabled());
}

TEST_F(IslemTest, PencereKapanincaCalismaSessizceBiter) {
  for (const char* ad : {"a.udf", "b.udf"}) t.yaz(ad);
  kapi->tutulacak = 1;
  std::atomic<bool> surucu_bitti = false;
  p->surucu = [&](const Mod& m, const std::vector<fs::path>& o, const Secenekler& se,
                  const LogFn& l, const IlerlemeFn& i, const SayfaFn& sayfa) {
    const Sonuc s = toplu_donustur(m, o, se, l, i, {}, sayfa);
    surucu_bitti = true;
    return s;
  };
  p->ekle(qt_yolu(t.yol()));
  p->calistir();
  ASSERT_TRUE(QTest::qWaitFor([&] { return kapi->bekliyor(); }, 5000));
  p.reset();  // the window goes; the worker must not reach it any more
  kapi->birak();
  ASSERT_TRUE(QTest::qWaitFor([&] { return surucu_bitti.load(); }, 5000));
  QTest::qWait(50);
  EXPECT_EQ(test::dosyayi_oku(t / "PDF DOSYALAR" / "a.pdf"), "çıktı");
  EXPECT_EQ(test::dosyayi_oku(t / "PDF DOSYALAR" / "b.pdf"), "çıktı");
}

}  // namespace
}  // namespace donusum
