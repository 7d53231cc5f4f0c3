#include "program/komut_satiri.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "core/yollar.hpp"
#include "tests/ortak/gecici_klasor.hpp"

namespace donusum {
namespace {
using ::testing::ElementsAre;
using ::testing::StartsWith;

struct Cikti {
  std::vector<std::string> satirlar;
  int durum = -1;
};

// Runs the built program without a display and splits what it printed into lines.
Cikti calistir(const std::string& argumanlar) {
  const std::string komut =
      "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(DORVELIN_PROGRAM) + "' " + argumanlar;
  Cikti cikti;
  FILE* boru = popen(komut.c_str(), "r");
  std::string hepsi;
  char tampon[4096];
  for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, boru)) > 0;) hepsi.append(tampon, n);
  cikti.durum = pclose(boru);
  for (std::size_t bas = 0, son; (son = hepsi.find('\n', bas)) != std::string::npos; bas = son + 1)
    cikti.satirlar.push_back(hepsi.substr(bas, son - bas));
  return cikti;
}

TEST(KomutSatiri, KullanimSatiri) {
  for (const char* args : {"udf2pdf", "UDF2PDF /tmp", "abc", "pdf2udf2 /tmp /tmp"}) {
    SCOPED_TRACE(args);
    const Cikti c = calistir(args);
    EXPECT_EQ(c.durum, 0);
    EXPECT_THAT(c.satirlar, ElementsAre(KULLANIM));
  }
}

TEST(KomutSatiri, KlasorUzerindeCalisma) {
  test::GeciciKlasor t;
  const auto klasor = t / "Müvekkil Dosyaları/2024 Ocak";
  const auto dosya = t.yaz("Müvekkil Dosyaları/2024 Ocak/bozuk.udf", "ZIP değil");
  t.yaz("Müvekkil Dosyaları/2024 Ocak/not.txt");

  // Files and missing paths among the arguments are dropped silently.
  const Cikti c = calistir("udf2pdf '" + yol_metni(klasor) + "' '" + yol_metni(dosya) + "' yok");
  EXPECT_EQ(c.durum, 0);
  ASSERT_EQ(c.satirlar.size(), 3u);
  EXPECT_EQ(c.satirlar[0], "UDF → PDF: 1 adet .udf bulundu.");
  EXPECT_THAT(c.satirlar[1], StartsWith("  ⚠ bozuk.udf: "));
  EXPECT_EQ(c.satirlar[2], "Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 1 hata.");
  EXPECT_FALSE(std::filesystem::exists(klasor / "PDF DOSYALAR/bozuk.pdf"));

  const Cikti bos = calistir("docx2udf '" + yol_metni(dosya) + "'");
  EXPECT_THAT(bos.satirlar,
              ElementsAre("Word → UDF: 0 adet .docx bulundu.",
                          "Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata."));
}

}  // namespace
}  // namespace donusum
