#include "word/okuma/docx_tahmini.hpp"

#include <gtest/gtest.h>

#include "core/zip_arsivi.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/ortak/resim_basligi.hpp"
#include "word/yazma/docx_yaz.hpp"

namespace donusum {
namespace {

// The pictures of a package docx_yaz wrote count as their headers declare them, once each as
// stored; a picture outside word/media/ is no picture of the document.
TEST(DocxResimBellegi, MedyaGirdilerindenToplar) {
  test::GeciciKlasor klasor;
  Document belge;
  for (const std::string& resim :
       {test::png_basligi(10000, 10000), test::jpeg_basligi(3000, 2000, 60000),
        test::gif_basligi(300, 200), test::png_basligi(10000, 10000)})
    belge.blocks.push_back(Image{resim, false, std::nullopt, std::nullopt});
  docx_yaz(belge, klasor / "belge.docx");
  EXPECT_EQ(docx_resim_bellegi(klasor / "belge.docx"),
            (100'000'000ull + 6'000'000ull + 60'000ull) * 4);

  const auto baska = klasor.yaz(
      "başka.docx", zip_olustur({{"word/document.xml", "<w:document/>"},
                                 {"customXml/resim.png", test::png_basligi(5000, 5000)},
                                 {"word/media/image1.png", test::png_basligi(20, 10), false},
                                 {"word/media/bozuk.png", "resim değil"}}));
  EXPECT_EQ(docx_resim_bellegi(baska), 20u * 10u * 4u);
}

TEST(DocxResimBellegi, OkunamayanSifir) {
  test::GeciciKlasor klasor;
  for (const auto& yol : {klasor / "yok.docx", klasor.yol(), klasor.yaz("düz.docx", "metin")}) {
    SCOPED_TRACE(yol.string());
    EXPECT_EQ(docx_resim_bellegi(yol), 0u);
  }
}

}  // namespace
}  // namespace donusum
