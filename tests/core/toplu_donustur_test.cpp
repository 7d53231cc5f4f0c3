#include "core/toplu_donustur.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "core/guvenli_yaz.hpp"
#include "core/hatalar.hpp"
#include "core/is_butcesi.hpp"
#include "core/sayfa_ilerlemesi.hpp"
#include "core/yollar.hpp"
#include "tests/ortak/gecici_klasor.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;
using test::GeciciKlasor;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A mode whose converter copies the source, and fails for sources whose name holds "bozuk".
Mod deneme_modu(std::string kaynak = ".udf", std::string hedef = ".pdf") {
  // The target gets the bytes of its source, so a test can tell a rewritten target ("yeni") from
  // an untouched one ("eski").
  return {"deneme", "UDF → PDF", std::move(kaynak), std::move(hedef),
          [](const fs::path& k, const fs::path& h, const LogFn&) {
            if (yol_metni(k.filename()).find("bozuk") != std::string::npos)
              throw UdfHatasi("content.xml bulunamadı");
            // Without overwrite_existing, copy_file would fail on an existing target and the
            // overwrite test would count errors.
            fs::copy_file(k, h, fs::copy_options::overwrite_existing);
          }};
}

// Collects what a run reports. The returned functions hold a pointer to this object, so it must
// outlive the run, and as there is no lock the calls must not overlap.
struct Kayit {
  std::vector<std::string> satirlar;
  std::vector<std::pair<int, int>> ilerlemeler;
  LogFn log() {
    return [this](const std::string& s) { satirlar.push_back(s); };
  }
  IlerlemeFn ilerleme() {
    return [this](int i, int n) { ilerlemeler.emplace_back(i, n); };
  }
};

std::vector<std::string> adlar(const std::vector<KaynakCifti>& ciftler, const fs::path& kok) {
  std::vector<std::string> sonuc;
  for (const auto& [kaynak, k] : ciftler)
    sonuc.push_back(yol_metni(kaynak.lexically_relative(kok)));
  return sonuc;
}

TEST(KaynaklariTopla, KlasorAgaciVeKilitDosyalari) {
  GeciciKlasor t;
  for (const char* ad : {"a.udf", "B.UDF", "~$kilit.udf", "not.txt", "udf", "alt/c.udf",
                         "alt/derin/d.udf", "ikinci/e.udf"})
    t.yaz(ad);
  fs::create_directory_symlink(t / "alt", t / "bag");

  const auto ciftler = ic::kaynaklari_topla({t.yol()}, ".udf");
  auto bulunan = adlar(ciftler, t.yol());
  // The folder's own files come first, then each sub-folder with everything below it.
  ASSERT_EQ(bulunan.size(), 5u);
  EXPECT_THAT(std::vector(bulunan.begin(), bulunan.begin() + 2),
              ::testing::UnorderedElementsAre("a.udf", "B.UDF"));
  const auto yer = [&](const std::string& s) {
    return std::find(bulunan.begin(), bulunan.end(), s) - bulunan.begin();
  };
  EXPECT_EQ(yer("alt/derin/d.udf"), yer("alt/c.udf") + 1);
  for (const auto& [kaynak, kok] : ciftler) EXPECT_EQ(kok, t.yol());

  const auto sadece_ust = adlar(ic::kaynaklari_topla({t.yol()}, ".udf", false), t.yol());
  EXPECT_THAT(sadece_ust, ::testing::UnorderedElementsAre("a.udf", "B.UDF"));
}

TEST(KaynaklariTopla, DogrudanSecilenDosyalar) {
  GeciciKlasor t;
  const auto kilit = t.yaz("~$dava.docx");
  const auto dava = t.yaz("alt/dava.docx");
  const auto metin = t.yaz("not.txt");

  // The "~$" rule holds only inside folders; a file reached twice is listed twice.
  EXPECT_TRUE(ic::kaynaklari_topla({t.yol()}, ".docx") ==
              (std::vector<KaynakCifti>{{t.yol() / "alt" / "dava.docx", t.yol()}}));
  const auto ciftler = ic::kaynaklari_topla({kilit, metin, t / "yok.docx", dava, t.yol()}, ".docx");
  EXPECT_TRUE(ciftler == (std::vector<KaynakCifti>{{kilit, t.yol()},
                                                   {dava, t.yol() / "alt"},
                                                   {t.yol() / "alt" / "dava.docx", t.yol()}}));
}

TEST(HedefYolu, AdlarVeKlasorler) {
  GeciciKlasor t;
  const struct {
    fs::path kaynak, kok;
    const char* uzanti;
    bool yanina;
    fs::path beklenen;
  } durumlar[] = {
      {t / "dava.udf", t.yol(), ".pdf", false, t / "PDF DOSYALAR/dava.pdf"},
      {t / "Dava.UDF", t.yol(), ".pdf", false, t / "PDF DOSYALAR/Dava.pdf"},
      {t / "ek.1.udf", t.yol(), ".docx", false, t / "WORD DOSYALAR/ek.1.docx"},
      {t / "2024/ocak/dava.udf", t.yol(), ".pdf", false, t / "PDF DOSYALAR/2024/ocak/dava.pdf"},
      {t / "Müvekkil Dosyaları/2024 Ocak/dava.pdf", t / "Müvekkil Dosyaları", ".udf", false,
       t / "Müvekkil Dosyaları/UDF DOSYALAR/2024 Ocak/dava.udf"},
      {t / "alt/dava.udf", t / "alt/", ".pdf", false, t / "alt/PDF DOSYALAR/dava.pdf"},
      {t / "2024/dava.udf", t.yol(), ".pdf", true, t / "2024/dava.pdf"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(yol_metni(d.kaynak));
    const fs::path hedef = ic::hedef_yolu(d.kaynak, d.kok, d.uzanti, d.yanina);
    EXPECT_EQ(hedef.lexically_normal(), d.beklenen.lexically_normal());
    EXPECT_EQ(fs::is_directory(hedef.parent_path()), !d.yanina);
  }
}

TEST(HedefYolu, KlasorYerindeDosyaVarsaHata) {
  GeciciKlasor t;
  t.yaz("PDF DOSYALAR");
  EXPECT_THROW(ic::hedef_yolu(t / "dava.udf", t.yol(), ".pdf"), DonusumHatasi);
}

TEST(TopluDonustur, KayitSatirlariVeSayilar) {
  GeciciKlasor t;
  t.yaz("a.udf");
  t.yaz("alt/bozuk.udf");
  Kayit k;
  const Sonuc sonuc = toplu_donustur(deneme_modu(), {t.yol()}, Secenekler{}, k.log(), k.ilerleme());
  EXPECT_EQ(sonuc, (Sonuc{1, 0, 1}));
  EXPECT_THAT(k.satirlar, ElementsAre("UDF → PDF: 2 adet .udf bulundu.", "  ✔ a.udf",
                                      "  ⚠ alt/bozuk.udf: content.xml bulunamadı",
                                      "Bitti: 1 dönüştürüldü, 0 atlandı (hedef zaten var), 1 hata.",
                                      "Çıktılar 'PDF DOSYALAR' klasörlerine kaydedildi."));
  EXPECT_THAT(k.ilerlemeler, ElementsAre(std::pair(1, 2), std::pair(2, 2)));
  EXPECT_TRUE(fs::exists(t / "PDF DOSYALAR/a.pdf"));
  EXPECT_FALSE(fs::exists(t / "PDF DOSYALAR/alt/bozuk.pdf"));
}

TEST(TopluDonustur, KaynakYok) {
  GeciciKlasor t;
  Kayit k;
  EXPECT_EQ(toplu_donustur(deneme_modu(), {t.yol(), t / "yok"}, Secenekler{}, k.log()),
            (Sonuc{0, 0, 0}));
  EXPECT_THAT(k.satirlar,
              ElementsAre("UDF → PDF: 0 adet .udf bulundu.",
                          "Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata."));
}

TEST(TopluDonustur, VarOlanHedefAtlanirYaDaUzerineYazilir) {
  GeciciKlasor t;
  for (const char* ad : {"a.udf", "b.udf", "c.udf"}) {
    t.yaz(ad, "yeni");
    t.yaz(fs::path("PDF DOSYALAR") / fs::path(ad).replace_extension(".pdf"), "eski");
  }
  Kayit k;
  EXPECT_EQ(toplu_donustur(deneme_modu(), {t.yol()}, Secenekler{}, k.log(), k.ilerleme()),
            (Sonuc{0, 3, 0}));
  EXPECT_THAT(k.satirlar,
              ElementsAre("UDF → PDF: 3 adet .udf bulundu.",
                          "Bitti: 0 dönüştürüldü, 3 atlandı (hedef zaten var), 0 hata."));
  EXPECT_EQ(k.ilerlemeler.size(), 3u);
  EXPECT_EQ(test::dosyayi_oku(t / "PDF DOSYALAR/a.pdf"), "eski");

  EXPECT_EQ(toplu_donustur(deneme_modu(), {t.yol()}, Secenekler{.uzerine_yaz = true}, [](auto&) {}),
            (Sonuc{3, 0, 0}));
  EXPECT_EQ(test::dosyayi_oku(t / "PDF DOSYALAR/a.pdf"), "yeni");
}

TEST(TopluDonustur, YaninaYazincaCiktiSatiriYok) {
  GeciciKlasor t;
  t.yaz("alt/a.udf");
  Kayit k;
  EXPECT_EQ(toplu_donustur(deneme_modu(), {t.yol()}, Secenekler{.yanina = true}, k.log()),
            (Sonuc{1, 0, 0}));
  EXPECT_EQ(k.satirlar.back(), "Bitti: 1 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata.");
  EXPECT_TRUE(fs::exists(t / "alt/a.pdf"));
  EXPECT_FALSE(fs::exists(t / "PDF DOSYALAR"));
}

TEST(TopluDonustur, Iptal) {
  GeciciKlasor t;
  t.yaz("a.udf");
  t.yaz("b.udf");
  Kayit k;
  EXPECT_EQ(toplu_donustur(deneme_modu(), {t.yol()}, Secenekler{}, k.log(), k.ilerleme(),
                           [] { return true; }),
            (Sonuc{0, 0, 0, 2}));
  EXPECT_THAT(k.satirlar,
              ElementsAre("UDF → PDF: 2 adet .udf bulundu.", "⛔ İptal edildi.",
                          "Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata."));
  EXPECT_TRUE(k.ilerlemeler.empty());

  // A request that arrives while the last file converts ends the run without a cancel line.
  Kayit son;
  int soru = 0;
  toplu_donustur(deneme_modu(), {t.yol()}, Secenekler{.uzerine_yaz = true}, son.log(), {},
                 [&] { return ++soru > 2; });
  EXPECT_EQ(std::count(son.satirlar.begin(), son.satirlar.end(), "⛔ İptal edildi."), 0);
  EXPECT_EQ(soru, 2);
}

TEST(TopluDonustur, HedefKlasorAcilamazsa) {
  GeciciKlasor t;
  t.yaz("a.udf");
  t.yaz("b/c.udf");
  t.yaz("PDF DOSYALAR/b");  // a file where the folder for b/c.udf would go
  Kayit k;
  const Sonuc sonuc = toplu_donustur(deneme_modu(), {t.yol()}, Secenekler{}, k.log(), k.ilerleme());
  EXPECT_EQ(sonuc, (Sonuc{1, 0, 1}));
  EXPECT_THAT(k.satirlar, ::testing::Contains(StartsWith("  ⚠ b/c.udf: hedef klasör açılamadı: ")));
  EXPECT_EQ(k.ilerlemeler.size(), 1u);
}

// Running the modes one after the other on one folder never converts their own outputs back:
// output folders below a chosen folder are passed over (named when they held sources), while
// a chosen output folder is scanned.
TEST(TopluDonustur, CiktiKlasorleriTaranmaz) {
  GeciciKlasor t;
  t.yaz("dava.pdf");
  t.yaz("PDF DOSYALAR/eski.pdf");
  t.yaz("alt/UDF DOSYALAR/x.pdf");
  t.yaz("alt/WORD DOSYALAR/x.docx");  // no PDF in it: nothing to say
  t.yaz("alt/PDF DOSYALARI/y.pdf");   // not an output folder's name
  std::vector<std::string> uyarilar;
  Secenekler se;
  se.uyari = [&](const std::string& s) { uyarilar.push_back(s); };
  Kayit k;
  EXPECT_EQ(toplu_donustur(deneme_modu(".pdf", ".udf"), {t.yol()}, se, k.log()), (Sonuc{2, 0, 0}));
  EXPECT_THAT(k.satirlar, ::testing::IsSupersetOf({"  ✔ dava.pdf", "  ✔ alt/PDF DOSYALARI/y.pdf"}));
  EXPECT_THAT(uyarilar, ::testing::UnorderedElementsAre(
                            "uyarı: 'PDF DOSYALAR' bir çıktı klasörü; taranmadı.",
                            "uyarı: 'alt/UDF DOSYALAR' bir çıktı klasörü; taranmadı."));
  EXPECT_FALSE(fs::exists(t / "UDF DOSYALAR/PDF DOSYALAR"));
  uyarilar.clear();
  EXPECT_EQ(toplu_donustur(deneme_modu(".pdf", ".udf"), {t / "PDF DOSYALAR"}, se, k.log()),
            (Sonuc{1, 0, 0}));
  EXPECT_TRUE(fs::exists(t / "PDF DOSYALAR/UDF DOSYALAR/eski.udf"));
  EXPECT_TRUE(uyarilar.empty());
}

// A file in a sub-folder is named by its path below its chosen folder; names that would be
// the same carry their chosen folder's name too. Files at the top keep their bare names.
TEST(TopluDonustur, KayittakiAdlar) {
  GeciciKlasor t;
  t.yaz("Davalar/Mart/bozuk.udf");
  t.yaz("Davalar/Şubat/bozuk.udf");
  t.yaz("Davalar/ust.udf");
  t.yaz("Ekler/ek.udf");
  t.yaz("Diger/ek.udf");
  Kayit k;
  toplu_donustur(deneme_modu(), {t / "Davalar", t / "Ekler", t / "Diger/ek.udf"}, Secenekler{},
                 k.log());
  EXPECT_THAT(k.satirlar,
              ::testing::UnorderedElementsAre(
                  StartsWith("UDF → PDF: 5 adet"), "  ✔ ust.udf",
                  "  ⚠ Mart/bozuk.udf: content.xml bulunamadı",
                  "  ⚠ Şubat/bozuk.udf: content.xml bulunamadı", "  ✔ Ekler/ek.udf",
                  "  ✔ Diger/ek.udf", StartsWith("Bitti: 3 dönüştürüldü"), StartsWith("Çıktılar")));
}

// With -o every target is below one folder at its source's path below its chosen folder; a
// folder the run created and left empty is removed.
TEST(TopluDonustur, TekCiktiKlasoru) {
  GeciciKlasor t;
  t.yaz("Davalar/Mart/a.udf");
  t.yaz("Davalar/b.udf");
  t.yaz("tek/c.udf");
  t.yaz("bozuk/alt/bozuk.udf");
  Secenekler se;
  se.cikti = t / "cikti/pdf";
  Kayit k;
  EXPECT_EQ(toplu_donustur(deneme_modu(), {t / "Davalar", t / "tek/c.udf"}, se, k.log()),
            (Sonuc{3, 0, 0}));
  for (const char* hedef : {"cikti/pdf/Mart/a.pdf", "cikti/pdf/b.pdf", "cikti/pdf/c.pdf"})
    EXPECT_TRUE(fs::is_regular_file(t / hedef)) << hedef;
  EXPECT_FALSE(fs::exists(t / "Davalar/PDF DOSYALAR"));
  EXPECT_EQ(k.satirlar.back(), "Bitti: 3 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata.");

  se.cikti = t / "yeni/pdf";
  EXPECT_EQ(toplu_donustur(deneme_modu(), {t / "bozuk"}, se, k.log()), (Sonuc{0, 0, 1}));
  EXPECT_FALSE(fs::exists(t / "yeni"));
  se.cikti.clear();
  fs::create_directories(t / "bozuk/PDF DOSYALAR/eski");
  EXPECT_EQ(toplu_donustur(deneme_modu(), {t / "bozuk"}, se, k.log()), (Sonuc{0, 0, 1}));
  EXPECT_FALSE(fs::exists(t / "bozuk/PDF DOSYALAR/alt"));
  EXPECT_TRUE(fs::exists(t / "bozuk/PDF DOSYALAR/eski"));  // not the run's
}

// Counts the converters running at once.
struct Eszamanli {
  std::atomic<int> simdi = 0, en_cok = 0;
  void gir() {
    const int s = ++simdi;
    // A failed exchange loads the current maximum into e. The loop thus ends either when s is
    // stored or when another thread has already recorded a value at least as high.
    for (int e = en_cok; s > e && !en_cok.compare_exchange_weak(e, s);) {
    }
  }
  void cik() { --simdi; }
};

TEST(TopluDonusturHavuz, KayitSiraliKalir) {
  GeciciKlasor t;
  for (int i = 0; i < 40; ++i)
    t.yaz((i % 3 ? "alt/" : "") + std::string(i % 7 == 3 ? "bozuk" : "dava") + std::to_string(i) +
          ".udf");
  t.yaz("PDF DOSYALAR/alt/dava1.pdf", "eski");  // skipped in the first run
  Eszamanli es;
  // Sleeps at random between its two notes, so that files finish out of order.
  const Mod mod{"deneme", "UDF → PDF", ".udf", ".pdf",
                [&](const fs::path& k, const fs::path& h, const LogFn& log) {
                  es.gir();
                  thread_local std::mt19937 r(std::random_device{}());
                  const std::string ad = yol_metni(k.filename());
                  log("  ℹ " + ad + " başladı");
                  std::this_thread::sleep_for(std::chrono::microseconds(r() % 4000));
                  log("  ℹ " + ad + " bitiyor");
                  es.cik();
                  if (ad.starts_with("bozuk")) throw UdfHatasi("content.xml bulunamadı");
                  guvenli_yaz(h, ad);
                }};
  Kayit sirali, havuzlu;
  const Sonuc beklenen =
      toplu_donustur(mod, {t.yol()}, Secenekler{.isci = 1}, sirali.log(), sirali.ilerleme(), {});
  EXPECT_EQ(beklenen, (Sonuc{33, 1, 6}));
  EXPECT_EQ(es.en_cok, 1);
  fs::remove_all(t / "PDF DOSYALAR");
  t.yaz("PDF DOSYALAR/alt/dava1.pdf", "eski");
  EXPECT_EQ(
      toplu_donustur(mod, {t.yol()}, Secenekler{.isci = 8}, havuzlu.log(), havuzlu.ilerleme(), {}),
      beklenen);
  EXPECT_GE(es.en_cok, std::min(2, cekirdek_sayisi()));
  EXPECT_LE(es.en_cok, 8);  // files waiting in the queue are not under way
  EXPECT_EQ(havuzlu.satirlar, sirali.satirlar);
  ASSERT_EQ(havuzlu.ilerlemeler.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(havuzlu.ilerlemeler[i], std::pair(i + 1, 40));
  EXPECT_EQ(test::dosyayi_oku(t / "PDF DOSYALAR/alt/dava1.pdf"), "eski");
  EXPECT_EQ(test::dosyayi_oku(t / "PDF DOSYALAR/dava0.pdf"), "dava0.udf");
  for (const auto& girdi : fs::recursive_directory_iterator(t.yol()))
    EXPECT_FALSE(yol_metni(girdi.path().filename()).ends_with(".tmp")) << girdi.path();
}

TEST(TopluDonusturHavuz, IptalYeniDosyaAlmaz) {
  GeciciKlasor t;
  for (int i = 0; i < 8; ++i) t.yaz("d" + std::to_string(i) + ".udf");
  constexpr int ISCI = 3;
  // Every converter waits at the gate until the cancel request is made.
  std::mutex kilit;
  std::condition_variable sinyal;
  int iceride = 0, cagri = 0;
  bool acik = false;
  const Mod mod{"deneme", "UDF → PDF", ".udf", ".pdf",
                [&](const fs::path&, const fs::path& h, const LogFn&) {
                  {
                    std::unique_lock k(kilit);
                    ++cagri;
                    ++iceride;
                    sinyal.notify_all();
                    sinyal.wait(k, [&] { return acik; });
                  }
                  guvenli_yaz(h, "x");
                }};
  std::atomic<bool> iptal = false;
  int soru = 0;
  std::thread istek([&] {
    std::unique_lock k(kilit);
    // Workers beyond the thread budget wait for a share; their files are under way all the same.
    sinyal.wait(k, [&] { return iceride == std::min(ISCI, cekirdek_sayisi()); });
    iptal = true;
    acik = true;
    sinyal.notify_all();
  });
  Kayit k;
  const Sonuc sonuc =
      toplu_donustur(mod, {t.yol()}, Secenekler{.isci = ISCI}, k.log(), k.ilerleme(), [&] {
        ++soru;
        return iptal.load();
      });
  istek.join();
  EXPECT_EQ(sonuc, (Sonuc{ISCI, 0, 0, 8 - ISCI}));
  EXPECT_EQ(cagri, ISCI);
  EXPECT_EQ(soru, ISCI + 1);
  const std::vector<KaynakCifti> sira = ic::kaynaklari_topla({t.yol()}, ".udf");
  std::vector<std::string> beklenen = {"UDF → PDF: 8 adet .udf bulundu."};
  for (int i = 0; i < ISCI; ++i) beklenen.push_back("  ✔ " + yol_metni(sira[i].first.filename()));
  beklenen.insert(beklenen.end(),
                  {"⛔ İptal edildi.", "Bitti: 3 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata.",
                   "Çıktılar 'PDF DOSYALAR' klasörlerine kaydedildi."});
  EXPECT_EQ(k.satirlar, beklenen);
  EXPECT_THAT(k.ilerlemeler, ElementsAre(std::pair(1, 8), std::pair(2, 8), std::pair(3, 8)));
}

// An error of the caller's log ends the run at once, after the files under way; nothing hangs.
TEST(TopluDonusturHavuz, KayitHatasiCalismayiBitirir) {
  GeciciKlasor t;
  for (int i = 0; i < 12; ++i) t.yaz("d" + std::to_string(i) + ".udf");
  std::atomic<int> cagri = 0;
  const Mod mod{"deneme", "UDF → PDF", ".udf", ".pdf",
                [&](const fs::path&, const fs::path& h, const LogFn&) {
                  ++cagri;
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
                  guvenli_yaz(h, "x");
                }};
  const LogFn log = [](const std::string& s) {
    if (s.starts_with("  ✔")) throw std::runtime_error("kayıt yazılamadı");
  };
  EXPECT_THROW(toplu_donustur(mod, {t.yol()}, Secenekler{.isci = 4}, log, {}, {}),
               std::runtime_error);
  // The workers are gone with the call: no converter starts afterwards.
  const int donerken = cagri;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(cagri, donerken);
}

// Pages that a converter reports on its worker reach the caller's thread.
TEST(TopluDonusturHavuz, SayfalarCagiraninIsParcacigina) {
  GeciciKlasor t;
  t.yaz("a.udf");
  t.yaz("b.udf");
  const Mod mod{"deneme", "UDF → PDF", ".udf", ".pdf",
                [&](const fs::path&, const fs::path& h, const LogFn&) {
                  for (int s = 1; s <= 3; ++s) {
                    sayfa_bildir(s, 3);
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  }
                  guvenli_yaz(h, "x");
                }};
  std::vector<std::pair<int, int>> sayfalar;
  bool hep_burada = true;
  const auto burasi = std::this_thread::get_id();
  toplu_donustur(
      mod, {t.yol()}, Secenekler{.isci = 2}, [](auto&) {}, {}, {},
      [&](int s, int toplam) {
        hep_burada = hep_burada && std::this_thread::get_id() == burasi;
        sayfalar.emplace_back(s, toplam);
      });
  EXPECT_TRUE(hep_burada);
  EXPECT_GE(sayfalar.size(), 2u);
  for (const auto& [s, toplam] : sayfalar) {
    EXPECT_GE(s, 1);
    EXPECT_LE(s, 3);
    EXPECT_EQ(toplam, 3);
  }
  sayfa_bildir(1, 1);  // outside a run nobody listens
}

// The file under way is named on the caller's thread once it starts, after the lines of the
// one before it, by its name in the log; a file of a stopped run that never started is counted
// as left.
TEST(TopluDonusturHavuz, SurenDosyaAdiylaBildirilir) {
  GeciciKlasor t;
  for (const char* ad : {"a.udf", "alt/b.udf", "c.udf"}) t.yaz(ad);
  std::vector<std::string> olaylar;
  const auto burasi = std::this_thread::get_id();
  Secenekler se;
  se.isci = 1;
  se.suren = [&](int sira, int n, const std::string& ad) {
    EXPECT_EQ(std::this_thread::get_id(), burasi);
    olaylar.push_back(std::to_string(sira) + "/" + std::to_string(n) + " " + ad);
  };
  const auto log = [&](const std::string& s) { olaylar.push_back(s); };
  EXPECT_EQ(toplu_donustur(deneme_modu(), {t.yol()}, se, log), (Sonuc{3, 0, 0}));
  std::vector<std::string> beklenen = {"UDF → PDF: 3 adet .udf bulundu."};
  const std::vector<std::string> ad = ic::log_adlari(ic::kaynaklari_topla({t.yol()}, ".udf"));
  for (int i = 0; i < 3; ++i) {
    beklenen.push_back(std::to_string(i + 1) + "/3 " + ad[i]);
    beklenen.push_back("  ✔ " + ad[i]);
  }
  olaylar.resize(beklenen.size());
  EXPECT_EQ(olaylar, beklenen);

  // Stopped once the first file is done.
  std::atomic<int> biten = 0;
  se.uzerine_yaz = true;
  se.hemen = [&] { return biten > 0; };
  EXPECT_EQ(toplu_donustur(deneme_modu(), {t.yol()}, se,
                           [&](const std::string& s) { biten += s.starts_with("  ✔"); }),
            (Sonuc{1, 0, 0, 2}));
}

// A stop that ends a converter just after its target was moved into place: that file was
// converted and is told so; one stopped before writing is left out, its old target kept.
TEST(TopluDonusturHavuz, DurdurulanDosyaninYazilmisHedefiSayilir) {
  GeciciKlasor t;
  t.yaz("a.udf");
  t.yaz("b.udf");
  t.yaz("PDF DOSYALAR/b.pdf", "eski");
  const fs::file_time_type eski_zaman = fs::last_write_time(t / "PDF DOSYALAR/b.pdf");
  std::atomic<bool> durdu = false;
  Mod mod = deneme_modu();
  mod.fn = [&](const fs::path& k, const fs::path& h, const LogFn&) {
    if (k.filename() == "a.udf") fs::copy_file(k, h);  // written, then the stop comes
    durdu = true;
    throw DosyaBirakildi("dönüştürme süreci durduruldu");
  };
  Secenekler se;
  se.isci = 1;
  se.uzerine_yaz = true;
  se.hemen = [&] { return durdu.load(); };
  Kayit k;
  const Sonuc sonuc = toplu_donustur(mod, {t.yol()}, se, k.log());
  EXPECT_EQ(sonuc, (Sonuc{1, 0, 0, 1}));
  EXPECT_THAT(k.satirlar, ::testing::Contains("  ✔ a.udf"));
  EXPECT_EQ(test::dosyayi_oku(t / "PDF DOSYALAR/b.pdf"), "eski");
  EXPECT_EQ(fs::last_write_time(t / "PDF DOSYALAR/b.pdf"), eski_zaman);
}

// dava.udf and dava.UDF both become dava.pdf: the first in order wins without overwriting and
// the last with it, as one after the other; the two never write at once.
TEST(TopluDonusturHavuz, IkiKaynakBirHedef) {
  GeciciKlasor t;
  t.yaz("dava.udf", "küçük");
  t.yaz("dava.UDF", "büyük");
  t.yaz("ek.udf", "ek");
  const std::vector<KaynakCifti> sira = ic::kaynaklari_topla({t.yol()}, ".udf");
  std::vector<std::string> icerikler;
  for (const auto& [kaynak, kok] : sira)
    if (yol_metni(kaynak.filename()) != "ek.udf") icerikler.push_back(test::dosyayi_oku(kaynak));
  ASSERT_EQ(icerikler.size(), 2u);
  Eszamanli es;
  const Mod mod{"deneme", "UDF → PDF", ".udf", ".pdf",
                [&](const fs::path& k, const fs::path& h, const LogFn&) {
                  const bool dava = yol_metni(k.filename()) != "ek.udf";
                  if (dava) es.gir();
                  std::this_thread::sleep_for(std::chrono::milliseconds(30));
                  if (dava) es.cik();
                  guvenli_yaz(h, test::dosyayi_oku(k));
                }};
  for (const bool uzerine : {false, true}) {
    SCOPED_TRACE(uzerine);
    fs::remove_all(t / "PDF DOSYALAR");
    Kayit k;
    const Sonuc sonuc = toplu_donustur(
        mod, {t.yol()}, Secenekler{.uzerine_yaz = uzerine, .isci = 4}, k.log(), {}, {});
    // The second source is passed over even when targets are overwritten.
    EXPECT_EQ(sonuc, (Sonuc{2, 1, 0}));
    EXPECT_EQ(test::dosyayi_oku(t / "PDF DOSYALAR/dava.pdf"), icerikler[0]);
    EXPECT_EQ(es.en_cok, 1);
  }
}

#ifndef _WIN32  // names there are UTF-16 and always convert
TEST(TopluDonustur, GecersizUtf8Ad) {
  GeciciKlasor t;
  t.yaz(fs::path(std::string("ka\xffr\xc3.udf")));
  Kayit k;
  EXPECT_EQ(toplu_donustur(deneme_modu(), {t.yol()}, Secenekler{}, k.log()), (Sonuc{1, 0, 0}));
  EXPECT_EQ(k.satirlar[1], "  ✔ ka\uFFFDr\uFFFD.udf");
}

// A line feed, a carriage return or a C1 control in a name cannot make a log line of its own;
// the file still converts, and its failure reason (which may name it) is shown the same way.
TEST(TopluDonustur, DenetimKarakterliAdSatirBolmez) {
  GeciciKlasor t;
  t.yaz(fs::path("dava\n  ✔ sahte.udf"));
  t.yaz(fs::path("bozuk\r\x01\xc2\x85\t.udf"));
  const Mod mod{"deneme", "UDF → PDF", ".udf", ".pdf",
                [](const fs::path& k, const fs::path& h, const LogFn&) {
                  if (yol_metni(k.filename()).starts_with("bozuk"))
                    throw UdfHatasi("okunamadı: " + yol_metni(k.filename()));
                  fs::copy_file(k, h);
                }};
  Kayit k;
  EXPECT_EQ(toplu_donustur(mod, {t.yol()}, Secenekler{.isci = 1}, k.log(), {}, {}),
            (Sonuc{1, 0, 1}));
  EXPECT_THAT(k.satirlar, testing::UnorderedElementsAre(
                              StartsWith("UDF → PDF: 2 adet"), "  ✔ dava\uFFFD  ✔ sahte.udf",
                              "  ⚠ bozuk\uFFFD\uFFFD\uFFFD\uFFFD.udf: okunamadı: "
                              "bozuk\uFFFD\uFFFD\uFFFD\uFFFD.udf",
                              StartsWith("Bitti: 1 dönüştürüldü"), StartsWith("Çıktılar")));
  EXPECT_TRUE(fs::exists(t / "PDF DOSYALAR" / "dava\n  ✔ sahte.pdf"));
}

#endif

}  // namespace
}  // namespace donusum
