// A batch of PDFs is made in worker processes of the program: the run reads as one made in a
// single process, and a worker that dies fails only its own file.
#include "program/alt_surec.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/guvenli_yaz.hpp"
#include "core/hatalar.hpp"
#include "core/is_butcesi.hpp"
#include "core/model.hpp"
#include "core/sayfa_ilerlemesi.hpp"
#include "core/sure_bekcisi.hpp"
#include "core/toplu_donustur.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/pdf_in/pdf_bombalari.hpp"
#include "tests/program/calistir.hpp"
#include "tests/program/deneme_donusturucu.hpp"
#include "udf/udf_yaz.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;

// The PDF's bytes without the moment it was made.
std::string tarihsiz(std::string pdf) {
  const std::string anahtar = "/CreationDate (";
  if (const std::size_t bas = pdf.find(anahtar); bas != std::string::npos)
    pdf.erase(bas, pdf.find(')', bas) - bas);
  return pdf;
}

TEST(AltSurec, TopluPdfTekSuretekiyleAyni) {
  test::GeciciKlasor t;
  fs::create_directories(t / "girdi");
  for (int i = 0; i < 6; ++i) {
    Document belge;
    for (int p = 0; p <= i * 8; ++p)
      belge.blocks.push_back(
          make_paragraph({make_segment("Dosya " + std::to_string(i) + ", paragraf " +
                                       std::to_string(p) + ": davacı vekili "),
                          make_segment("dilekçesinde", true), make_segment(" ☎ şunu söyledi.")}));
    udf_yaz(belge, t / "girdi" / ("dava-" + std::to_string(i) + ".udf"));
  }
  t.yaz("girdi/bozuk.udf", "ZIP değil");
  const auto pdfler = [&] {
    std::vector<std::string> sonuc;
    for (int i = 0; i < 6; ++i)
      sonuc.push_back(tarihsiz(
          test::dosyayi_oku(t / "girdi/PDF DOSYALAR" / ("dava-" + std::to_string(i) + ".pdf"))));
    fs::remove_all(t / "girdi/PDF DOSYALAR");
    return sonuc;
  };
  const test::Cikti tek =
      test::calistir(DORVELIN_PROGRAM, "udf2pdf girdi", "taskset -c 0", t.yol());
  const std::vector<std::string> tek_pdfler = pdfler();
  const test::Cikti cok = test::calistir(DORVELIN_PROGRAM, "udf2pdf girdi", "", t.yol());
  EXPECT_EQ(cok.standart, tek.standart);
  EXPECT_EQ(cok.hata, tek.hata);
  EXPECT_THAT(cok.satirlar(), testing::Contains(testing::StartsWith("  ⚠ bozuk.udf: ")));
  EXPECT_THAT(cok.satirlar(),
              testing::Contains("Bitti: 6 dönüştürüldü, 0 atlandı (hedef zaten var), 1 hata."));
  EXPECT_EQ(pdfler(), tek_pdfler);
}

// Children of the tests' own that speak the protocol, or die.
AltSurec sahte(const std::string& betik) { return AltSurec({"/bin/sh", "-c", betik}); }

TEST(AltSurec, CevaplarSayfalarVeNotlar) {
  std::vector<std::pair<int, int>> sayfalar;
  const SayfaDinleyicisi dinleyici([&](int s, int n) { sayfalar.emplace_back(s, n); });
  std::vector<std::string> notlar;
  const LogFn log = [&](const std::string& s) { notlar.push_back(s); };

  AltSurec iyi =
      sahte("printf 'S3\\n1 2S3\\n2 2N9\\nnot: çok' >&0; printf 'T0\\n' >&0; cat >/dev/null");
  iyi.cevir("a.udf", "a.pdf", log);
  EXPECT_EQ(sayfalar, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
  EXPECT_EQ(notlar, std::vector<std::string>{"not: çok"});

  AltSurec hatali = sahte("printf 'E14\\nbelge bozuk: x' >&0; cat >/dev/null");
  try {
    hatali.cevir("a.udf", "a.pdf", log);
    ADD_FAILURE() << "hata beklenirdi";
  } catch (const DonusumHatasi& e) {
    EXPECT_STREQ(e.what(), "belge bozuk: x");
  }
}

TEST(AltSurec, OlenSurecYalnizDosyasiniBozar) {
  // Dies on the file it is given: the file fails with a Turkish line, once more on the next.
  AltSurec olen = sahte("read -r x; kill -KILL $$");
  for (int i = 0; i < 2; ++i) {
    try {
      olen.cevir("a.udf", "a.pdf", {});
      ADD_FAILURE() << "hata beklenirdi";
    } catch (const DonusumHatasi& e) {
      EXPECT_STREQ(e.what(), "dönüştürme süreci beklenmedik biçimde sonlandı (sinyal 9)");
    }
  }
  // Ends after one file, as if killed between files: the next file gets a new child.
  AltSurec bir_kez = sahte("printf 'T0\\n' >&0; exit 0");
  bir_kez.cevir("a.udf", "a.pdf", {});
  EXPECT_NO_THROW(bir_kez.cevir("b.udf", "b.pdf", {}));
  // A program that cannot be started.
  AltSurec yok({"/yok/dorvelin"});
  EXPECT_THROW(yok.cevir("a.udf", "a.pdf", {}), SurecBaslamadi);
}

// Children forked warm by the server serve the files of the workers that take them, and end
// with their worker. Run in a process of its own, which has one thread, as the program's
// has before its workers start.
TEST(AltSurec, HazirSureclerDosyaCevirir) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto dene = [] {
    test::GeciciKlasor t;
    const Mod mod{"deneme", "UDF → PDF", ".udf", ".pdf",
                  [](const fs::path& k, const fs::path& h, const LogFn& log) {
                    log("not: " + yol_metni(k.filename()));
                    std::ofstream(h, std::ios::binary) << yol_metni(k.filename());
                  }};
    std::vector<std::string> notlar;
    const LogFn log = [&](const std::string& s) { notlar.push_back(s); };
    {
      HazirSurecler hazir(mod, 3);
      const std::unique_ptr<AltSurec> a = hazir.al(), b = hazir.al();
      if (!a || !b) return 1;
      a->cevir(t / "a.udf", t / "a.pdf", log);
      b->cevir(t / "b.udf", t / "b.pdf", log);
      a->cevir(t / "c.udf", t / "c.pdf", log);
      if (!hazir.al()) return 2;
    }
    if (notlar != std::vector<std::string>{"not: a.udf", "not: b.udf", "not: c.udf"}) return 3;
    for (const char* ad : {"a", "b", "c"})
      if (test::dosyayi_oku(t / (std::string(ad) + ".pdf")) != std::string(ad) + ".udf") return 4;
    return 0;
  };
  EXPECT_EXIT(std::exit(dene()), testing::ExitedWithCode(0), "");
}

// Runs `dene` in a process of its own that has one thread, as the program has before its
// workers start, so that children can be forked from it; passes when it returns 0.
template <class Dene>
void tek_is_parcacikli(Dene dene) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(dene()), testing::ExitedWithCode(0), "");
}

// A converter that aborts or crashes, that takes more memory than its process may have or
// that hangs in a call past its deadline takes only its own file down, in every mode; the run
// goes on, ends with its summary, and leaves no half-written file behind. A child that goes
// down is replaced from the program file (the test program, whose main runs the same
// converter), and the files after it convert.
TEST(AltSurec, DusenDonusturucuYalnizDosyasiniDusurur) {
  tek_is_parcacikli([] {
    const std::vector<std::pair<std::string, std::vector<std::string>>> durumlar = {
        {"udf2pdf", {"coken"}},
        {"udf2docx", {"bozan"}},
        {"docx2udf", {"coken"}},
        {"pdf2udf", {"bozan", "asiri", "sisiren", "takilan"}},
    };
    const std::map<std::string, std::string> nedenler = {
        {"coken", "dönüştürme süreci beklenmedik biçimde sonlandı (sinyal 6)"},
        // 11, or 6 where a sanitizer takes the fault and aborts.
        {"bozan", "dönüştürme süreci beklenmedik biçimde sonlandı (sinyal "},
        {"asiri", BELLEK_SINIRI_NEDENI},
        {"sisiren", BELLEK_SINIRI_NEDENI},
        {"takilan", "resim çözülürken süre doldu"}};
    for (const auto& [anahtar, dusenler] : durumlar) {
      test::GeciciKlasor t;
      const Mod mod = test::dusen_mod(anahtar);
      std::vector<std::string> adlar = {"a"};
      for (const std::string& ad : dusenler)
        if ((ad != "asiri" && ad != "sisiren") || ADRES_SINIRI_VAR)
          adlar.insert(adlar.end(), {ad, "b" + ad});
      std::vector<fs::path> ogeler;
      for (const std::string& ad : adlar) ogeler.push_back(t.yaz(ad + mod.kaynak));
      const int n = static_cast<int>(ogeler.size());
      const SurecPayi pay{std::uint64_t{1} << 30, 1};
      const Mod surecli = surecli_mod(mod, std::make_shared<HazirSurecler>(mod, 2, pay), pay);
      std::vector<std::string> satirlar;
      const Sonuc sonuc =
          toplu_donustur(surecli, ogeler, Secenekler{.isci = 2},
                         [&](const std::string& s) { satirlar.push_back(s); }, {}, {});
      const int dusen = (n - 1) / 2;
      if (sonuc != Sonuc{n - dusen, 0, dusen}) return 1;
      if (satirlar.back().rfind("Çıktılar", 0) != 0) return 2;
      for (std::size_t i = 0; i < ogeler.size(); ++i) {
        const std::string ad = yol_metni(ogeler[i].filename());
        const auto neden = nedenler.find(adlar[i]);
        const std::string beklenen =
            neden == nedenler.end() ? "  ✔ " + ad : "  ⚠ " + ad + ": " + neden->second;
        if (!satirlar[i + 1].starts_with(beklenen)) {
          std::fprintf(stderr, "%s\n  beklenen: %s\n", satirlar[i + 1].c_str(), beklenen.c_str());
          return 3;
        }
      }
      for (const auto& girdi : fs::recursive_directory_iterator(t.yol()))
        if (yol_metni(girdi.path().filename()).starts_with("~$")) return 4;
    }
    return 0;
  });
}

// The program's own worker: started from the program file as the window starts its workers;
// one told of a parent it does not have (that parent is gone) converts nothing.
TEST(AltSurec, ProgramDosyasindanBaslayanSurec) {
  test::GeciciKlasor t;
  Document belge;
  belge.blocks.push_back(
      make_paragraph({make_segment("Davacı vekili dilekçesinde şunu söyledi.")}));
  udf_yaz(belge, t / "dava.udf");
  const auto komut = [](const std::string& ust) {
    return std::vector<std::string>{DORVELIN_PROGRAM,
                                    ALT_SUREC_ARGUMANI,
                                    "udf2docx",
                                    ust,
                                    std::to_string(std::uint64_t{4} << 30),
                                    "1"};
  };
  AltSurec surec(komut(std::to_string(getpid())));
  surec.cevir(t / "dava.udf", t / "dava.docx", {});
  EXPECT_TRUE(fs::is_regular_file(t / "dava.docx"));
  AltSurec oksuz(komut("1"));
  EXPECT_THAT([&] { oksuz.cevir(t / "dava.udf", t / "yok.docx", {}); },
              testing::ThrowsMessage<DonusumHatasi>(
                  "dönüştürme süreci beklenmedik biçimde sonlandı (çıkış kodu 1)"));
  EXPECT_FALSE(fs::exists(t / "yok.docx"));
}

// Poppler set up its shared colour profile on the first render of each thread without a lock:
// about one batch in ten of fifteen PDFs crashed. Every run must end with its summary.
TEST(AltSurec, OnBesPdflikTopluHicCokmez) {
  test::GeciciKlasor t;
  Document belge;
  belge.blocks.push_back(
      make_paragraph({make_segment("Davacı vekili dilekçesinde şunu söyledi.")}));
  udf_yaz(belge, t / "tek.udf");
  ASSERT_EQ(test::calistir(DORVELIN_PROGRAM, "udf2pdf tek.udf", "", t.yol()).durum, 0);
  fs::create_directories(t / "girdi");
  for (int i = 0; i < 15; ++i)
    fs::copy_file(t / "PDF DOSYALAR/tek.pdf", t / "girdi" / ("p" + std::to_string(i) + ".pdf"));
  for (int tur = 0; tur < 20; ++tur) {
    SCOPED_TRACE(tur);
    fs::remove_all(t / "girdi/UDF DOSYALAR");
    const test::Cikti c = test::calistir(DORVELIN_PROGRAM, "pdf2udf girdi", "", t.yol());
    ASSERT_EQ(c.durum, 0);
    ASSERT_THAT(c.satirlar(),
                testing::Contains("Bitti: 15 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata."));
  }
}

// Hostile PDFs in one run, through the program: each fails alone with its line or converts,
// within the worker's memory bound and its time, and the run ends with its summary. A JPEG
// 2000 image that declares 60000×60000 px asks for gigabytes; a JBIG2 image decodes for half
// a minute in one call that nothing interrupts; ten pages share one stream of 100 MB of
// operators; a page too small to draw and without text; a page 21000 pt high, whose page
// image must then read back in udf2pdf. Heavy: normal build only.
TEST(AltSurec, DusmanPdflerTekTekDuser) {
  if (!ADRES_SINIRI_VAR) GTEST_SKIP() << "the sanitizers take no address-space bound";
  test::GeciciKlasor t;
  const std::pair<std::string, std::string> dosyalar[] = {
      {"jpx", test::jpx_bombasi_pdf()},    {"jbig2", test::jbig2_bombasi_pdf()},
      {"ortak", test::ortak_akisli_pdf()}, {"okunamaz", test::okunamaz_sayfali_pdf()},
      {"uzun", test::uzun_sayfali_pdf()},  {"iyi", test::kucuk_metin_pdf()}};
  std::string adlar;
  for (const auto& [ad, pdf] : dosyalar) {
    t.yaz(ad + ".pdf", pdf);
    adlar += " " + ad + ".pdf";
  }
  const test::Cikti c = test::calistir(DORVELIN_PROGRAM, "pdf2udf" + adlar, "", t.yol());
  rusage kullanim{};
  getrusage(RUSAGE_CHILDREN, &kullanim);
  EXPECT_EQ(c.durum, 1);  // three files failed
  EXPECT_EQ(c.hata, "");
  const std::vector<std::string> satirlar = c.satirlar();
  const auto satiri = [&](const std::string& ad) {
    for (const std::string& s : satirlar)
      if (s.starts_with("  ✔ " + ad + ".pdf") || s.starts_with("  ⚠ " + ad + ".pdf")) return s;
    return std::string("yok");
  };
  EXPECT_EQ(satiri("jpx"), "  ✔ jpx.pdf");
  EXPECT_EQ(satiri("jbig2"), "  ⚠ jbig2.pdf: sayfa 1 20 saniyede işlenemedi");
  EXPECT_EQ(satiri("ortak"), "  ⚠ ortak.pdf: 1. sayfa okunamadı");
  EXPECT_EQ(satiri("okunamaz"), "  ⚠ okunamaz.pdf: 1. sayfa okunamadı");
  EXPECT_EQ(satiri("uzun"), "  ✔ uzun.pdf");
  EXPECT_EQ(satiri("iyi"), "  ✔ iyi.pdf");
  EXPECT_THAT(satirlar,
              testing::Contains("Bitti: 3 dönüştürüldü, 0 atlandı (hedef zaten var), 3 hata."));
  // Every worker stayed within its bound, and far from what the bombs ask.
  EXPECT_LT(static_cast<std::uint64_t>(kullanim.ru_maxrss) * 1024,
            std::max(surec_payi(cekirdek_sayisi()).bellek, std::uint64_t{3} << 30));
  // Every UDF the program writes, it reads.
  const test::Cikti geri =
      test::calistir(DORVELIN_PROGRAM, "udf2pdf 'UDF DOSYALAR/uzun.udf'", "", t.yol());
  EXPECT_THAT(geri.satirlar(), testing::Contains("  ✔ uzun.udf"));
  for (const auto& g : fs::recursive_directory_iterator(t.yol()))
    EXPECT_FALSE(yol_metni(g.path().filename()).starts_with("~$"));
}

#ifdef __linux__
// The processes whose command line holds `parca`.
std::vector<int> surecler(const std::string& parca) {
  std::vector<int> sonuc;
  for (const auto& girdi : fs::directory_iterator("/proc")) {
    const std::string ad = yol_metni(girdi.path().filename());
    if (ad.empty() || ad.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string komut = test::dosyayi_oku(girdi.path() / "cmdline");
    std::replace(komut.begin(), komut.end(), '\0', ' ');
    if (komut.find(parca) != std::string::npos) sonuc.push_back(std::stoi(ad));
  }
  return sonuc;
}

// Killing the program in the middle of a batch ends its workers too: none writes a file after
// it, no process stays behind, and no half-written file is left. Each file takes a while, so
// that workers are in the middle of one when the program goes.
TEST(AltSurec, UstSurecOlunceCocuklarDaOlur) {
  test::GeciciKlasor t;
  fs::create_directories(t / "girdi");
  Document belge;
  for (int p = 0; p < 12000; ++p)
    belge.blocks.push_back(
        make_paragraph({make_segment("Paragraf " + std::to_string(p) + ": davacı vekili "),
                        make_segment("dilekçesinde", true), make_segment(" şunu söyledi.")}));
  for (int i = 0; i < 40; ++i) udf_yaz(belge, t / "girdi" / ("dava-" + std::to_string(i) + ".udf"));
  const std::string komut = "exec " + test::tirnakla(DORVELIN_PROGRAM) + " udf2pdf " +
                            test::tirnakla(t / "girdi") + " >" + test::tirnakla(t / "log");
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", komut.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  const auto bekle = [](auto kosul) {
    for (int i = 0; i < 3000 && !kosul(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return kosul();
  };
  const auto ciktilar = [&] {
    std::vector<std::string> adlar;
    std::error_code yok;
    for (fs::directory_iterator g(t / "girdi/PDF DOSYALAR", yok), son; !yok && g != son;
         g.increment(yok))
      adlar.push_back(yol_metni(g->path().filename()));
    std::sort(adlar.begin(), adlar.end());
    return adlar;
  };
  EXPECT_TRUE(bekle([&] { return !ciktilar().empty(); }));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  const std::vector<std::string> olurken = ciktilar();
  const std::string girdi = yol_metni(t / "girdi");
  const std::string alt = std::string(ALT_SUREC_ARGUMANI) + " udf2pdf " + std::to_string(pid);
  EXPECT_TRUE(bekle([&] { return surecler(girdi).empty() && surecler(alt).empty(); }));
  const std::vector<std::string> sonra = ciktilar();
  EXPECT_LT(sonra.size(), 40u);
  // One file may have been renamed into place in the moment the program went.
  EXPECT_LE(sonra.size(), olurken.size() + 1);
  for (const std::string& ad : sonra) EXPECT_THAT(ad, testing::EndsWith(".pdf"));
}
#endif

}  // namespace
}  // namespace donusum
