#include "udf/udf_tahmini.hpp"

#include <gtest/gtest.h>

#include "core/zip_arsivi.hpp"
#include "tests/ortak/resim_basligi.hpp"
#include "tests/udf/udf_ortak.hpp"
#include "udf/base64.hpp"

namespace donusum {
namespace {

std::string resim_ogesi(const std::string& baytlar, const std::string& ek = "") {
  return "<paragraph><image" + ek + " imageData=\"" + base64_kodla(baytlar) +
         "\" /><content startOffset=\"0\" length=\"1\" /></paragraph>";
}

// Each picture counts as its header declares it, whatever follows the header; a JPEG's frame
// header is found behind a long EXIF segment, Base64 broken over lines still reads, and text
// that is no picture counts nothing.
TEST(UdfResimBellegi, BasliklardanToplar) {
  test::GeciciKlasor klasor;
  std::string satirli = base64_kodla(test::gif_basligi(300, 200));
  satirli.insert(8, "\n  ");
  const std::string ogeler =
      resim_ogesi(test::png_basligi(10000, 10000)) +
      resim_ogesi(test::jpeg_basligi(3000, 2000, 60000), " data-page-image=\"true\"") +
      "<paragraph><image imageData='" + satirli + "'/></paragraph>" + resim_ogesi("resim değil") +
      "<paragraph><content imageData=\"\" /></paragraph>";
  const auto yol = test::udf_dosyasi(klasor, test::icerik_xml("\n\n\n", ogeler));
  EXPECT_EQ(udf_resim_bellegi(yol), (100'000'000ull + 6'000'000ull + 60'000ull) * 4);
}

// content.xml is read in pieces of 64 KB: the attribute's name, its quote or the picture's
// first bytes may fall on either side of a boundary.
TEST(UdfResimBellegi, ParcaSinirlari) {
  test::GeciciKlasor klasor;
  const std::string oge = resim_ogesi(test::png_basligi(640, 480));
  const std::size_t yer = test::icerik_xml("", oge).find("imageData=");
  for (std::size_t k = 0; k < 48; ++k) {
    SCOPED_TRACE(k);
    // The attribute starts k bytes before the end of the first piece.
    const std::string xml = test::icerik_xml(std::string(65536 - yer - k, 'a'), oge);
    const auto yol = test::udf_dosyasi(klasor, xml);
    ASSERT_EQ(udf_resim_bellegi(yol), 640u * 480u * 4u);
  }
}

TEST(UdfResimBellegi, OkunamayanSifir) {
  test::GeciciKlasor klasor;
  const std::filesystem::path durumlar[] = {
      klasor / "yok.udf",
      klasor.yol(),
      klasor.yaz("zip değil.udf", "düz metin"),
      klasor.yaz("içeriksiz.udf",
                 zip_olustur({{"başka.xml", resim_ogesi(test::png_basligi(9, 9))}})),
      test::udf_dosyasi(klasor, test::icerik_xml("a", "<paragraph/>"), "resimsiz.udf"),
  };
  for (const auto& yol : durumlar) {
    SCOPED_TRACE(yol.string());
    EXPECT_EQ(udf_resim_bellegi(yol), 0u);
  }
}

}  // namespace
}  // namespace donusum
