#include "core/zip_arsivi.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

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
  // A bomb: a few kilobytes that inflate to megabytes. One that declares its size fails
  // before inflating; one that declares a small size stops past it, not at the end.
  const std::string bomba = zip_olustur({{"content.xml", std::string(8 << 20, '\0')}});
  EXPECT_THAT([&] { ZipArsivi(bomba).oku("content.xml", 1 << 20); },
              ThrowsMessage<ZipHatasi>(HasSubstr("content.xml çok büyük (1 MB üstü)")));
  std::string yalanci = bomba;
  for (const auto& [imza, yer] : {std::pair{std::string("PK\3\4"), 22}, {"PK\1\2", 24}}) {
    const std::uint32_t kucuk = 1000;  // the uncompressed size of the local and central header
    std::memcpy(&yalanci[yalanci.find(imza) + yer], &kucuk, 4);
  }
  for (const std::size_t sinir : {std::size_t{1} << 20, std::size_t{1} << 30})
    EXPECT_THAT([&] { ZipArsivi(yalanci).oku("content.xml", sinir); },
                ThrowsMessage<ZipHatasi>(HasSubstr("content.xml bozuk")));
  std::string kesik = zip_olustur({{"a.xml", std::string(1 << 16, 'x')}});
  kesik[40] ^= 0x55;  // inside the deflate stream of the first entry
  EXPECT_THROW(ZipArsivi(kesik).oku("a.xml", 1 << 20), ZipHatasi);
}

}  // namespace
}  // namespace donusum
