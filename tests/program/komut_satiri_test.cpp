#include "program/komut_satiri.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/yollar.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/program/calistir.hpp"
#include "tests/udf/udf_ortak.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;
using test::calistir;
using test::tirnakla;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The content.xml of a one-paragraph petition, the source of the tests' UDF files.
std::string dava_xml() {
  return test::icerik_xml("Dava dilekçesi",
                          R"(<paragraph><content startOffset="0" length="14" /></paragraph>)");
}

// Usage errors: the reason, when there is one, and the usage line on standard error, status 2,
// nothing on standard output.
TEST(KomutSatiri, KullanimHatalari) {
  const std::string kullanim = std::string(KULLANIM) + "\n";
  struct Durum {
    const char* args;
    std::string hata;
  };
  for (const Durum& d : {
           Durum{"udf2pdf", kullanim},
           Durum{"udf2pdf --", kullanim},
           Durum{"UDF2PDF /tmp", kullanim},
           Durum{"abc", kullanim},
           Durum{"dosya.udf", kullanim},
           Durum{"pdf2udf2 /tmp /tmp", kullanim},
           Durum{"-help", "hata: bilinmeyen seçenek '-help'\n" + kullanim},
           Durum{"--Help", "hata: bilinmeyen seçenek '--Help'\n" + kullanim},
           Durum{"udf2pdf --x /tmp", "hata: bilinmeyen seçenek '--x'\n" + kullanim},
           Durum{"udf2pdf /tmp -x", "hata: bilinmeyen seçenek '-x'\n" + kullanim},
           Durum{"udf2docx --metin /tmp",
                 "hata: '--metin' yalnız pdf2udf ile kullanılır\n" + kullanim},
       }) {
    SCOPED_TRACE(d.args);
    const test::Cikti c = calistir(DORVELIN_PROGRAM, d.args);
    EXPECT_EQ(c.durum, 2);
    EXPECT_THAT(c.standart, IsEmpty());
    EXPECT_EQ(c.hata, d.hata);
  }
}

TEST(KomutSatiri, YardimVeSurum) {
  const test::Cikti yardim = calistir(DORVELIN_PROGRAM, "--help");
  EXPECT_EQ(yardim.durum, 0);
  EXPECT_THAT(yardim.standart, StartsWith(std::string(KULLANIM) + "\n\n"));
  for (const char* mod : {"  udf2pdf ", "  udf2docx ", "  docx2udf ", "  pdf2udf "})
    EXPECT_THAT(yardim.standart, HasSubstr(mod));
  EXPECT_THAT(yardim.standart, HasSubstr("  --version "));
  for (const char* secenek :
       {"  --uzerine-yaz ", "  --yanina ", "  --alt-klasorsuz ", "  -o, --cikti KLASÖR ",
        "  -j, --is N ", "  -q, --sessiz ", "  --metin "})
    EXPECT_THAT(yardim.standart, HasSubstr(secenek));
  EXPECT_EQ(calistir(DORVELIN_PROGRAM, "-h").standart, yardim.standart);
  // Also after a mode; after "--" it is a path like any other.
  EXPECT_EQ(calistir(DORVELIN_PROGRAM, "udf2pdf /tmp --help").standart, yardim.standart);
  const test::Cikti yol = calistir(DORVELIN_PROGRAM, "udf2pdf -- --help");
  EXPECT_EQ(yol.hata, "uyarı: '--help' bulunamadı; atlandı.\n");
  EXPECT_EQ(yol.durum, 0);

  const test::Cikti surum = calistir(DORVELIN_PROGRAM, "--version");
  EXPECT_EQ(surum.durum, 0);
  EXPECT_EQ(surum.standart, "dorvelin " DORVELIN_SURUM "\n");
  EXPECT_THAT(surum.hata, IsEmpty());
}

// Files and folders in the arguments' order, each folder expanded in place; what is passed
// over is named on standard error and changes neither the log nor the status.
TEST(KomutSatiri, DosyalarVeKlasorler) {
  test::GeciciKlasor t;
  const std::string xml = dava_xml();
  test::udf_dosyasi(t, xml, "Tek/Karar.UDF");
  test::udf_dosyasi(t, xml, "Dava/a.udf");
  test::udf_dosyasi(t, xml, "Dava/2024/b.udf");
  test::udf_dosyasi(t, xml, "Dava/~$kilit.udf");  // a lock file inside a folder: not taken
  test::udf_dosyasi(t, xml, "Tek/~$taslak.udf");  // the same file named: taken
  t.yaz("Dava/not.txt");

  const test::Cikti c =
      calistir(DORVELIN_PROGRAM,
               "udf2docx Tek/Karar.UDF Belgelr Dava Dava/not.txt 'Tek/~$taslak.udf'", "", t.yol());
  EXPECT_EQ(c.durum, 0);
  EXPECT_EQ(c.standart,
            "UDF → Word: 4 adet .udf bulundu.\n"
            "  ✔ Karar.UDF\n"
            "  ✔ a.udf\n"
            "  ✔ 2024/b.udf\n"
            "  ✔ ~$taslak.udf\n"
            "Bitti: 4 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata.\n"
            "Çıktılar 'WORD DOSYALAR' klasörlerine kaydedildi.\n");
  EXPECT_EQ(c.hata,
            "uyarı: 'Belgelr' bulunamadı; atlandı.\n"
            "uyarı: 'Dava/not.txt' bir .udf dosyası değil; atlandı.\n");
  for (const char* hedef : {"Tek/WORD DOSYALAR/Karar.docx", "Tek/WORD DOSYALAR/~$taslak.docx",
                            "Dava/WORD DOSYALAR/a.docx", "Dava/WORD DOSYALAR/2024/b.docx"})
    EXPECT_TRUE(std::filesystem::is_regular_file(t / hedef)) << hedef;

  // Run again, the targets exist: skipped silently, the same warnings.
  const test::Cikti ikinci =
      calistir(DORVELIN_PROGRAM, "udf2docx Belgelr Tek/Karar.UDF", "", t.yol());
  EXPECT_EQ(ikinci.standart,
            "UDF → Word: 1 adet .udf bulundu.\n"
            "Bitti: 0 dönüştürüldü, 1 atlandı (hedef zaten var), 0 hata.\n");
  EXPECT_EQ(ikinci.hata, "uyarı: 'Belgelr' bulunamadı; atlandı.\n");
}

TEST(KomutSatiri, HataliDosyaVeYalnizAtlananlar) {
  test::GeciciKlasor t;
  t.yaz("bozuk.udf", "ZIP değil");
  t.yaz("dilekce.docx");

  const test::Cikti c = calistir(DORVELIN_PROGRAM, "udf2pdf bozuk.udf", "", t.yol());
  EXPECT_EQ(c.durum, 1);
  const auto satirlar = c.satirlar();
  ASSERT_EQ(satirlar.size(), 3u);
  EXPECT_EQ(satirlar[0], "UDF → PDF: 1 adet .udf bulundu.");
  EXPECT_THAT(satirlar[1], StartsWith("  ⚠ bozuk.udf: "));
  EXPECT_EQ(satirlar[2], "Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 1 hata.");
  EXPECT_FALSE(std::filesystem::exists(t / "PDF DOSYALAR/bozuk.pdf"));

  // Nothing left to convert: the log's two usual lines, and the reasons on standard error.
  const test::Cikti bos = calistir(DORVELIN_PROGRAM, "docx2udf bozuk.udf yok", "", t.yol());
  EXPECT_EQ(bos.durum, 0);
  EXPECT_EQ(bos.standart,
            "Word → UDF: 0 adet .docx bulundu.\n"
            "Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata.\n");
  EXPECT_EQ(bos.hata,
            "uyarı: 'bozuk.udf' bir .docx dosyası değil; atlandı.\n"
            "uyarı: 'yok' bulunamadı; atlandı.\n");
}

// The exit status tells a script what the log says: 0 when no file failed (converted, skipped
// or none found), 1 when one did, also when no target folder could be written.
TEST(KomutSatiri, CikisDurumu) {
  test::GeciciKlasor t;
  const std::string xml = dava_xml();
  test::udf_dosyasi(t, xml, "iyi/a.udf");
  test::udf_dosyasi(t, xml, "kilitli/a.udf");
  t.yaz("karisik/bozuk.udf", "ZIP değil");
  test::udf_dosyasi(t, xml, "karisik/b.udf");
  fs::create_directories(t / "bos");
  t.yaz("kilitli/WORD DOSYALAR", "a file where the output folder would open");
  struct Durum {
    const char* args;
    int durum;
  };
  for (const Durum& d :
       {Durum{"udf2docx iyi", 0}, Durum{"udf2docx iyi", 0},  // then skipped
        Durum{"udf2docx bos", 0}, Durum{"udf2docx karisik", 1}, Durum{"udf2docx kilitli", 1}}) {
    SCOPED_TRACE(d.args);
    EXPECT_EQ(calistir(DORVELIN_PROGRAM, d.args, "", t.yol()).durum, d.durum);
  }
}

// Running the modes one after the other on one folder: the second run passes over the first
// one's outputs and says so on standard error; the log is as without them.
TEST(KomutSatiri, CiktiKlasoruTaranmaz) {
  test::GeciciKlasor t;
  const std::string xml = dava_xml();
  test::udf_dosyasi(t, xml, "Dava/a.udf");
  ASSERT_EQ(calistir(DORVELIN_PROGRAM, "udf2docx Dava", "", t.yol()).durum, 0);
  const test::Cikti c = calistir(DORVELIN_PROGRAM, "docx2udf Dava", "", t.yol());
  EXPECT_EQ(c.durum, 0);
  EXPECT_EQ(c.standart,
            "Word → UDF: 0 adet .docx bulundu.\n"
            "Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata.\n");
  EXPECT_EQ(c.hata, "uyarı: 'WORD DOSYALAR' bir çıktı klasörü; taranmadı.\n");
  EXPECT_FALSE(fs::exists(t / "Dava/UDF DOSYALAR"));
}

// Every option on one small tree: what the log says, what standard error says, and where
// the targets are (or are not).
TEST(KomutSatiri, Secenekler) {
  const std::string xml = dava_xml();
  const std::string bulundu = "UDF → Word: 2 adet .udf bulundu.\n";
  const std::string cikti = "Çıktılar 'WORD DOSYALAR' klasörlerine kaydedildi.\n";
  const auto bitti = [](int d, int a, int h) {
    return "Bitti: " + std::to_string(d) + " dönüştürüldü, " + std::to_string(a) +
           " atlandı (hedef zaten var), " + std::to_string(h) + " hata.\n";
  };
  // `standart` is the whole log, or its start where it ends in a failure's reason; `hata` the
  // whole of standard error, one of two where directory order decides.
  struct Durum {
    std::string args;
    std::string standart;
    std::vector<std::string> hata;
    std::vector<std::string> var, yok;
    int durum = 0;
  };
  const std::string iki = "aynı hedefe yazılırdı; atlandı.\n";
  const std::vector<Durum> durumlar = {
      {"udf2docx Dava",
       bulundu + "  ✔ Mart/b.udf\n" + bitti(1, 1, 0) + cikti,
       {""},
       {"Dava/WORD DOSYALAR/Mart/b.docx"},
       {}},
      {"udf2docx --uzerine-yaz Dava",
       bulundu + "  ✔ a.udf\n  ✔ Mart/b.udf\n" + bitti(2, 0, 0) + cikti,
       {""},
       {"Dava/WORD DOSYALAR/Mart/b.docx"},
       {}},
      {"udf2docx Dava --yanina",
       bulundu + "  ✔ a.udf\n  ✔ Mart/b.udf\n" + bitti(2, 0, 0),
       {""},
       {"Dava/a.docx", "Dava/Mart/b.docx"},
       {}},
      {"udf2docx --alt-klasorsuz Dava",
       "UDF → Word: 1 adet .udf bulundu.\n" + bitti(0, 1, 0),
       {""},
       {},
       {"Dava/WORD DOSYALAR/Mart"}},
      {"udf2docx -o Cikti/Word Dava Tek/c.udf",
       "UDF → Word: 3 adet .udf bulundu.\n  ✔ a.udf\n  ✔ Mart/b.udf\n  ✔ c.udf\n" + bitti(3, 0, 0),
       {""},
       {"Cikti/Word/a.docx", "Cikti/Word/Mart/b.docx", "Cikti/Word/c.docx"},
       {"Dava/WORD DOSYALAR/Mart", "Tek/WORD DOSYALAR"}},
      // Every file failed: the output folder the run made is gone again.
      {"udf2docx --cikti Cikti -j 1 Bozuk",
       "UDF → Word: 1 adet .udf bulundu.\n  ⚠ x.udf: ",
       {""},
       {},
       {"Cikti"},
       1},
      {"udf2docx -q --is 2 Dava Bozuk",
       "  ⚠ x.udf: ",
       {""},
       {"Dava/WORD DOSYALAR/Mart/b.docx"},
       {},
       1},
      {"udf2docx Iki",
       "UDF → Word: 2 adet .udf bulundu.\n  ✔ ",
       {"uyarı: 'd.UDF' ile 'd.udf' " + iki, "uyarı: 'd.udf' ile 'd.UDF' " + iki},
       {"Iki/WORD DOSYALAR/d.docx"},
       {}},
      {"udf2docx -- -q.udf",
       "UDF → Word: 1 adet .udf bulundu.\n  ✔ -q.udf\n" + bitti(1, 0, 0) + cikti,
       {""},
       {"WORD DOSYALAR/-q.docx"},
       {}},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.args);
    test::GeciciKlasor t;
    test::udf_dosyasi(t, xml, "Dava/a.udf");
    test::udf_dosyasi(t, xml, "Dava/Mart/b.udf");
    t.yaz("Dava/WORD DOSYALAR/a.docx", "eski");
    test::udf_dosyasi(t, xml, "Tek/c.udf");
    t.yaz("Bozuk/x.udf", "ZIP değil");
    test::udf_dosyasi(t, xml, "Iki/d.udf");
    test::udf_dosyasi(t, xml, "Iki/d.UDF");
    test::udf_dosyasi(t, xml, "-q.udf");
    const test::Cikti c = calistir(DORVELIN_PROGRAM, d.args, "", t.yol());
    EXPECT_EQ(c.durum, d.durum);
    if (d.standart.ends_with("\n"))
      EXPECT_EQ(c.standart, d.standart);
    else
      EXPECT_THAT(c.standart, StartsWith(d.standart));
    EXPECT_THAT(d.hata, ::testing::Contains(c.hata));
    for (const std::string& yol : d.var) EXPECT_TRUE(fs::exists(t / yol)) << yol;
    for (const std::string& yol : d.yok) EXPECT_FALSE(fs::exists(t / yol)) << yol;
  }
  // The two sources of one target: one converted, the other counted skipped. With -q only the
  // failure and the summary.
  test::GeciciKlasor t;
  test::udf_dosyasi(t, xml, "Iki/d.udf");
  test::udf_dosyasi(t, xml, "Iki/d.UDF");
  t.yaz("Iki/x.udf", "ZIP değil");
  const test::Cikti c = calistir(DORVELIN_PROGRAM, "udf2docx --sessiz Iki", "", t.yol());
  ASSERT_EQ(c.satirlar().size(), 2u) << c.standart;
  EXPECT_THAT(c.satirlar()[0], StartsWith("  ⚠ x.udf: "));
  EXPECT_EQ(c.satirlar()[1] + "\n", bitti(1, 1, 1));
}

// An option that lacks its value or has a wrong one is a usage error, as two that exclude
// each other are.
TEST(KomutSatiri, SecenekDegerleri) {
  const std::string kullanim = std::string(KULLANIM) + "\n";
  for (const auto& [args, neden] : std::vector<std::pair<std::string, std::string>>{
           {"udf2pdf /tmp -o", "'-o' bir değer ister"},
           {"udf2pdf --cikti '' /tmp", "'--cikti' bir klasör ister"},
           {"udf2pdf -j 0 /tmp", "'-j' 1 ya da daha büyük bir sayı ister: '0'"},
           {"udf2pdf --is 2x /tmp", "'--is' 1 ya da daha büyük bir sayı ister: '2x'"},
           {"udf2pdf --yanina -o x /tmp", "'--yanina' ile '--cikti' birlikte kullanılamaz"},
       }) {
    SCOPED_TRACE(args);
    const test::Cikti c = calistir(DORVELIN_PROGRAM, args);
    EXPECT_EQ(c.durum, 2);
    EXPECT_THAT(c.standart, IsEmpty());
    EXPECT_EQ(c.hata, "hata: " + neden + "\n" + kullanim);
  }
}

// Without a display the window is not tried (its toolkit would abort): one line that points
// to the command line, status 1.
TEST(KomutSatiri, EkranYoksaPencereAcilmaz) {
  const test::Cikti c = calistir(DORVELIN_PROGRAM, "", "-u QT_QPA_PLATFORM");
  EXPECT_EQ(c.durum, 1);
  EXPECT_THAT(c.standart, IsEmpty());
  EXPECT_EQ(c.hata,
            "hata: pencere açılamadı: ekran bulunamadı (DISPLAY ayarlı değil). Komut satırı "
            "için: dorvelin --help\n");
}

}  // namespace
}  // namespace donusum
