// The window and the PDF renderer are modules that the program loads when a run needs them.
// A copy of the program in a folder of its own finds them, or says why it cannot.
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
using ::testing::StartsWith;

const fs::path PROGRAM = DORVELIN_PROGRAM;
const fs::path PENCERE = DORVELIN_PENCERE_MODULU;
const fs::path PDF = DORVELIN_PDF_MODULU;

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

TEST(Moduller, PencereModuluYoksaYaDaBozuksa) {
  const std::string on = "⛔ Pencere açılamadı: ";
  struct Durum {
    const char* ad;
    fs::path yer;        // below the installation, or empty for no module at all
    std::string icerik;  // the file's bytes, or empty for a copy of the PDF module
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
        fs::copy_file(PDF, d.yer);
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

// Without its PDF module the program still runs every other mode; each PDF fails with the
// reason and the run goes on.
TEST(Moduller, PdfModuluYoksaDosyaHataliSayilir) {
  Kurulum k;
  k.t.yaz("girdi/a.pdf", "%PDF-1.4\n");
  const test::Cikti c = calistir(k.program, "pdf2udf " + test::tirnakla(k.t / "girdi"));
  EXPECT_EQ(c.durum, 0);
  EXPECT_THAT(c.standart, HasSubstr("  ⚠ a.pdf: PDF modülü bulunamadı (" +
                                    yol_metni(k.program.parent_path() / PDF.filename()) + ", "));
  EXPECT_THAT(c.standart,
              HasSubstr("Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 1 hata.\n"));

  // Installed beside the program's library folder, it is found there.
  fs::copy_file(PDF, k.moduller / PDF.filename());
  const test::Cikti kurulu = calistir(k.program, "pdf2udf " + test::tirnakla(k.t / "girdi"));
  EXPECT_THAT(kurulu.standart, ::testing::Not(HasSubstr("modülü")));
}

}  // namespace
}  // namespace donusum
