// A batch of PDFs is made in worker processes of the program: the run reads as one made in a
// single process, and a worker that dies fails only its own file.
#include "program/alt_surec.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/hatalar.hpp"
#include "core/model.hpp"
#include "core/sayfa_ilerlemesi.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/program/calistir.hpp"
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
    UdfList belge;
    for (int p = 0; p <= i * 8; ++p)
      belge.blocks.push_back(_p({_seg("Dosya " + std::to_string(i) + ", paragraf " +
                                      std::to_string(p) + ": davacı vekili "),
                                 _seg("dilekçesinde", true), _seg(" ☎ şunu söyledi.")}));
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

// Children forked ahead serve the files of the workers that take them; the ones nobody took
// end with their holder. Run in a process of its own, which has one thread, as the program's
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
      if (!hazir.al() || hazir.al()) return 2;
    }
    if (notlar != std::vector<std::string>{"not: a.udf", "not: b.udf", "not: c.udf"}) return 3;
    for (const char* ad : {"a", "b", "c"})
      if (test::dosyayi_oku(t / (std::string(ad) + ".pdf")) != std::string(ad) + ".udf") return 4;
    return 0;
  };
  EXPECT_EXIT(std::exit(dene()), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace donusum
