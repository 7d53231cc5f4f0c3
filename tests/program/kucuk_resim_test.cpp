// `dorvelin --kucuk-resim`: a file manager's thumbnail of a UDF, or none.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "core/model.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/program/calistir.hpp"
#include "udf/udf_yaz.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;

// Width and height from a PNG's header.
std::pair<std::uint32_t, std::uint32_t> png_boyutu(const std::string& png) {
  // Reads four bytes, highest first: 00 00 00 5B gives 91. Without the cast to unsigned char, a
  // byte from 0x80 up could be sign-extended and spoil the higher bits.
  const auto be32 = [&](std::size_t i) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(png[i + k]);
    return v;
  };
  // The height ends at byte 23, so 24 bytes must be there before be32 may index them. {0, 0}
  // stands for no PNG.
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  return {be32(16), be32(20)};
}

TEST(KucukResim, IlkSayfaIstenenBoydaYaDaHicbiri) {
  test::GeciciKlasor t;
  Document metin;
  for (int i = 0; i < 3000; ++i)  // many pages; only the first is drawn
    metin.blocks.push_back(
        make_paragraph({make_segment("Davacı vekili dilekçesinde şunu söyledi.")}));
  udf_yaz(metin, t / "dava.udf");
  Document yatay = metin;
  yatay.orientation = 2;
  udf_yaz(yatay, t / "yatay.udf");
  t.yaz("bozuk.udf", "ZIP değil");
  // The longer side takes the requested size: 128 gives 91x128 upright, 256 gives 256x181 for
  // `yatay`. {0, 0} expects a failure, also for a good source whose size is not a number.
  const struct {
    const char* ad;
    const char* boyut;
    std::pair<std::uint32_t, std::uint32_t> beklenen;
  } durumlar[] = {
      {"dava.udf", "128", {91, 128}}, {"yatay.udf", "256", {256, 181}},
      {"bozuk.udf", "128", {0, 0}},   {"yok.udf", "128", {0, 0}},
      {"dava.udf", "sıfır", {0, 0}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(std::string(d.ad) + " " + d.boyut);
    // The cases share one target; a thumbnail left by the case before would make a failing one
    // seem to have written it.
    fs::remove(t / "kucuk.png");
    const test::Cikti c = test::calistir(
        DORVELIN_PROGRAM, std::string("--kucuk-resim ") + d.boyut + " " + d.ad + " kucuk.png", "",
        t.yol());
    const bool olmali = d.beklenen.first > 0;
    EXPECT_EQ(c.durum, olmali ? 0 : 1);
    EXPECT_EQ(fs::exists(t / "kucuk.png"), olmali);
    if (olmali) {
      EXPECT_EQ(png_boyutu(test::dosyayi_oku(t / "kucuk.png")), d.beklenen);
    }
  }
}

}  // namespace
}  // namespace donusum
