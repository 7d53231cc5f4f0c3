#include "core/guvenli_yaz.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "core/hatalar.hpp"
#include "tests/ortak/gecici_klasor.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;

std::size_t dosya_sayisi(const fs::path& klasor) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(klasor), fs::directory_iterator()));
}

TEST(GuvenliYaz, TamamlananDosyaYerineGecer) {
  test::GeciciKlasor t;
  const auto hedef = t / "dava.pdf";
  guvenli_yaz(hedef, "birinci");
  guvenli_yaz(hedef, std::string_view("ikinci"));
  EXPECT_EQ(test::dosyayi_oku(hedef), "ikinci");
  EXPECT_EQ(dosya_sayisi(t.yol()), 1u);
}

TEST(GuvenliYaz, YarimKalanYazimIzBirakmaz) {
  test::GeciciKlasor t;
  const auto hedef = t / "dava.pdf";
  const auto yarim = [](const fs::path& gecici) {
    std::ofstream(gecici) << "yarım";
    throw DonusumHatasi("yazılamadı");
  };
  EXPECT_THROW(guvenli_yaz(hedef, yarim), DonusumHatasi);
  EXPECT_EQ(dosya_sayisi(t.yol()), 0u);

  guvenli_yaz(hedef, "eski");
  EXPECT_THROW(guvenli_yaz(hedef, yarim), DonusumHatasi);
  EXPECT_EQ(test::dosyayi_oku(hedef), "eski");
  EXPECT_EQ(dosya_sayisi(t.yol()), 1u);
}

TEST(GuvenliYaz, HedefYazilamazsaHata) {
  test::GeciciKlasor t;
  fs::create_directories(t / "dava.pdf/dolu");  // a folder with content stands in the way
  EXPECT_THROW(guvenli_yaz(t / "dava.pdf", "x"), DonusumHatasi);
  EXPECT_THROW(guvenli_yaz(t / "yok/dava.pdf", "x"), DonusumHatasi);
}

}  // namespace
}  // namespace donusum
