// The window, the PDF reader and the PDF writer are modules that the program loads when a run needs
// them. A copy of the program in a folder of its own finds them, or says why it cannot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/yollar.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/program/calistir.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;
using test::calistir;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

const fs::path PROGRAM = DORVELIN_PROGRAM;
const fs::path PENCERE = DORVELIN_PENCERE_MODULU;
const fs::path PDF_OKU = DORVELIN_PDF_OKU_MODULU;
const fs::path PDF_YAZ = DORVELIN_PDF_YAZ_MODULU;

// An installed layout: bin/dorvelin, the modules under lib/dorvelin/.
struct Kurulum {
  test::GeciciKlasor t;
  fs::path program = t / "bin" / PROGRAM.filename();
  fs::path moduller = t / "lib/dorvelin";
  Kurulum() {
    fs::create_directories(program.parent_path());
    fs::create_directories(moduller);
    fs::copy_file(PROGRAM, program);
  }
};

// The program itself links none of the heavy libraries: a run of the command line maps them
// only through the module that needs them.
TEST(Moduller, ProgramQtPangoCairoPopplerBaglamaz) {
  const test::Cikti ldd = calistir("ldd", test::tirnakla(PROGRAM));
  ASSERT_EQ(ldd.durum, 0) << ldd.hata;
  ASSERT_THAT(ldd.standart, HasSubstr("libzip"));  // ldd listed what the program needs
  for (const char* ad :
       {"libQt", "libpango", "libcairo", "libpoppler", "libfontconfig", "libharfbuzz", "libglib"})
    EXPECT_THAT(ldd.standart, Not(HasSubstr(ad))) << ad;
}

TEST(Moduller, PencereModuluYoksaYaDaBozuksa) {
  const std::string on = "⛔ Pencere açılamadı: ";
  struct Durum {
    const char* ad;
    fs::path yer;        // below the installation, or empty for no module at all
    std::string icerik;  // the file's bytes, or empty for a copy of another module
    std::string satir;
  };
  Kurulum k;
  const fs::path beside = k.program.parent_path() / PENCERE.filename();
  const fs::path kurulu = k.moduller / PENCERE.filename();
  for (const Durum& d : {
           Durum{"yok",
                 {},
                 "",
                 on + "pencere modülü bulunamadı (" + yol_metni(beside) + ", " + yol_metni(kurulu) +
                     ").\n"},
           Durum{"bozuk", beside, "ELF değil", on + "pencere modülü yüklenemedi: "},
           Durum{"başka modül", kurulu, "",
                 on + "'" + yol_metni(kurulu) + "' bir Dorvelin pencere modülü değil.\n"},
       }) {
    SCOPED_TRACE(d.ad);
    if (!d.yer.empty()) {
      if (d.icerik.empty())
        fs::copy_file(PDF_OKU, d.yer);
      else
        k.t.yaz(d.yer.lexically_relative(k.t.yol()), d.icerik);
    }
    const test::Cikti c = calistir(k.program, "", "QT_QPA_PLATFORM=offscreen");
    EXPECT_EQ(c.durum, 1);
    EXPECT_THAT(c.standart, IsEmpty());
    EXPECT_THAT(c.hata, StartsWith(d.satir));
    EXPECT_EQ(c.hata.find('\n'), c.hata.size() - 1) << "one line";
    if (!d.yer.empty()) fs::remove(d.yer);
  }
}

// The module beside the program opens the window, which stays until it is closed.
TEST(Moduller, PencereModuluAcilir) {
  test::GeciciKlasor calisma;
  fs::permissions(calisma.yol(), fs::perms::owner_all);
  const test::Cikti c = calistir(
      PROGRAM, "",
      "XDG_RUNTIME_DIR=" + test::tirnakla(calisma.yol()) + " QT_QPA_PLATFORM=offscreen timeout 2");
  EXPECT_EQ(c.durum, 124) << c.hata;
  EXPECT_THAT(c.hata, IsEmpty());
}

// Without a PDF module the program still runs every other mode; each file of the mode that
// needs it fails with the reason and the run goes on. Installed, the module is found.
TEST(Moduller, PdfModuluYoksaDosyaHataliSayilir) {
  struct Durum {
    const char* mod;
    const char* dosya;
    std::string ne;
    fs::path modul;
  };
  for (const Durum& d : {Durum{"pdf2udf", "a.pdf", "PDF okuma modülü", PDF_OKU},
                         Durum{"udf2pdf", "a.udf", "PDF yazma modülü", PDF_YAZ}}) {
    SCOPED_TRACE(d.mod);
    Kurulum k;
    k.t.yaz(fs::path("girdi") / d.dosya, "%PDF-1.4\n");
    const std::string args = std::string(d.mod) + " " + test::tirnakla(k.t / "girdi");
    const test::Cikti c = calistir(k.program, args);
    EXPECT_EQ(c.durum, 1);
    EXPECT_THAT(c.standart,
                HasSubstr("  ⚠ " + std::string(d.dosya) + ": " + d.ne + " bulunamadı (" +
                          yol_metni(k.program.parent_path() / d.modul.filename()) + ", "));
    EXPECT_THAT(c.standart,
                HasSubstr("Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 1 hata.\n"));

    fs::copy_file(d.modul, k.moduller / d.modul.filename());
    EXPECT_THAT(calistir(k.program, args).standart, ::testing::Not(HasSubstr("modülü")));
  }
}

}  // namespace
}  // namespace donusum
