#include "program/komut_satiri.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/yollar.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/program/calistir.hpp"

namespace donusum {
namespace {
using ::testing::ElementsAre;
using ::testing::StartsWith;
using test::calistir;
using test::tirnakla;

TEST(KomutSatiri, KullanimSatiri) {
  for (const char* args : {"udf2pdf", "UDF2PDF /tmp", "abc", "pdf2udf2 /tmp /tmp"}) {
    SCOPED_TRACE(args);
    const test::Cikti c = calistir(DORVELIN_PROGRAM, args);
    EXPECT_EQ(c.durum, 0);
    EXPECT_THAT(c.satirlar(), ElementsAre(KULLANIM));
  }
}

TEST(KomutSatiri, KlasorUzerindeCalisma) {
  test::GeciciKlasor t;
  const auto klasor = t / "Müvekkil Dosyaları/2024 Ocak";
  const auto dosya = t.yaz("Müvekkil Dosyaları/2024 Ocak/bozuk.udf", "ZIP değil");
  t.yaz("Müvekkil Dosyaları/2024 Ocak/not.txt");

  // Files and missing paths among the arguments are dropped silently.
  const test::Cikti c =
      calistir(DORVELIN_PROGRAM, "udf2pdf " + tirnakla(klasor) + " " + tirnakla(dosya) + " yok");
  EXPECT_EQ(c.durum, 0);
  const auto satirlar = c.satirlar();
  ASSERT_EQ(satirlar.size(), 3u);
  EXPECT_EQ(satirlar[0], "UDF → PDF: 1 adet .udf bulundu.");
  EXPECT_THAT(satirlar[1], StartsWith("  ⚠ bozuk.udf: "));
  EXPECT_EQ(satirlar[2], "Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 1 hata.");
  EXPECT_FALSE(std::filesystem::exists(klasor / "PDF DOSYALAR/bozuk.pdf"));

  const test::Cikti bos = calistir(DORVELIN_PROGRAM, "docx2udf " + tirnakla(dosya));
  EXPECT_THAT(bos.satirlar(),
              ElementsAre("Word → UDF: 0 adet .docx bulundu.",
                          "Bitti: 0 dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata."));
}

}  // namespace
}  // namespace donusum
