#include "pdf_out/fontlar.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/model.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "tests/pdf_out/pdf_okuyucu.hpp"

namespace donusum {
namespace {

TEST(FontlariYukle, ArialDosyalariAileyiKurar) { EXPECT_EQ(PDF_FONT(), "UdfArial"); }

TEST(FontlariYukle, TurkceHarflerPdfdeKalir) {
  UdfList belge;
  const std::string metin = "çğıİöşü ÇĞÖŞÜ";
  belge.blocks.push_back(_p({_seg(metin), _seg(" kalın", true), _seg(" eğik", false, true)}));
  const auto pdf = test::pdf_oku(pdf_olustur(belge, "Başlık"));
  ASSERT_EQ(pdf.sayfa(), 1u);
  EXPECT_THAT(pdf.metin[0], testing::HasSubstr(metin));
  EXPECT_EQ(pdf.baslik, "Başlık");
}

}  // namespace
}  // namespace donusum
