#include "core/zip_arsivi.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <system_error>

#include "tests/ortak/gecici_klasor.hpp"

namespace donusum {
namespace {
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

TEST(ZipArsivi, YazilanOkunur) {
  const ZipArsivi arsiv(
      zip_olustur({{"content.xml", "içerik"}, {"word/Media/a.png", "PNG", false}}));
  EXPECT_EQ(arsiv.oku("content.xml", 100), "içerik");
  EXPECT_EQ(arsiv.oku("Content.xml", 100), std::nullopt);  // names match exactly by default
  EXPECT_EQ(arsiv.oku("WORD/media/A.PNG", 100, true), "PNG");
  EXPECT_EQ(arsiv.oku("yok.xml", 100), std::nullopt);
}

TEST(ZipArsivi, ParcalarlaDosyayaYazilir) {
  test::GeciciKlasor t;
  const std::string bas = "<a>", govde(100000, 'g'), son = "</a>";
  zip_yaz(t / "p.zip", {{"x.xml", {}, true, {bas, govde, son}}, {"y.txt", "düz", false}});
  const ZipArsivi arsiv(test::dosyayi_oku(t / "p.zip"));
  EXPECT_EQ(arsiv.oku("x.xml", 1 << 20), bas + govde + son);
  EXPECT_EQ(arsiv.oku("y.txt", 100), "düz");
  EXPECT_THROW(zip_yaz(t / "yok/p.zip", {{"x.xml", "a"}}), std::system_error);
}

TEST(ZipArsivi, BozukVeBuyukGirdiler) {
  EXPECT_THAT([] { ZipArsivi(""); }, ThrowsMessage<ZipDegil>(HasSubstr("dosya boş")));
  EXPECT_THAT([] { ZipArsivi("bu bir ZIP değil, yeterince uzun bir metin"); },
              ThrowsMessage<ZipDegil>(HasSubstr("ZIP arşivi değil")));
  // A bomb: a few kilobytes that inflate to megabytes stop at the bound, not at the end.
  const ZipArsivi bomba(zip_olustur({{"content.xml", std::string(8 << 20, '\0')}}));
  EXPECT_THAT([&] { bomba.oku("content.xml", 1 << 20); },
              ThrowsMessage<ZipHatasi>(HasSubstr("content.xml çok büyük (1 MB üstü)")));
  std::string kesik = zip_olustur({{"a.xml", std::string(1 << 16, 'x')}});
  kesik[40] ^= 0x55;  // inside the deflate stream of the first entry
  EXPECT_THROW(ZipArsivi(kesik).oku("a.xml", 1 << 20), ZipHatasi);
}

}  // namespace
}  // namespace donusum
