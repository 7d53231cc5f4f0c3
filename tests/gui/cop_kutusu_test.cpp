/*
 * Checks the percent-encoding of paths and, outside Windows and macOS, moving files to the trash
 * and back. cope_tasi returns a record locating the trashed file and its info entry;
 * copten_geri_al takes that record with a target path and reports whether it restored the file.
 * The trash tests compare both results with what is on disk.
 */
#include "gui/cop_kutusu.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/hatalar.hpp"
#include "core/yollar.hpp"
#include "tests/gui/yardimci.hpp"
#include "tests/ortak/gecici_klasor.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;
using test::GeciciKlasor;

TEST(YolKodla, YuzdeKodlari) {
  // Encoding works per UTF-8 byte, so the single letter ı (C4 B1) becomes %C4%B1, while the slash
  // stays a separator.
  const std::pair<const char*, const char*> durumlar[] = {
      {"/ev/karar.udf", "/ev/karar.udf"},
      {"/Mahkeme Dosyaları/ç.udf", "/Mahkeme%20Dosyalar%C4%B1/%C3%A7.udf"},
      {"/a%b#c?d", "/a%25b%23c%3Fd"},
      {"/x-y_z.~1", "/x-y_z.~1"},
  };
  for (const auto& [yol, kod] : durumlar) {
    SCOPED_TRACE(yol);
    EXPECT_EQ(ic::yol_kodla(utf8_yol(yol)), kod);
  }
}

#if !defined(_WIN32) && !defined(__APPLE__)
// The home trash of the freedesktop layout, in a temporary XDG_DATA_HOME.
class CopKutusuTest : public ::testing::Test {
 protected:
  std::string bilgi(const std::string& ad) const {
    return test::dosyayi_oku(cop.yol() / "info" / (ad + ".trashinfo"));
  }
  test::GeciciCopKutusu cop;
  GeciciKlasor belgeler;
};

TEST_F(CopKutusuTest, TasirKaydederVeGeriAlir) {
  const fs::path ilk = belgeler.yaz("Mahkeme Dosyaları/karar.udf", "birinci");
  const fs::path ikinci = belgeler.yaz("diğer/karar.udf", "ikinci");
  const CopKaydi a = cope_tasi(ilk);
  const CopKaydi b = cope_tasi(ikinci);
  EXPECT_FALSE(fs::exists(ilk));
  EXPECT_EQ(a.dosya, cop.yol() / "files/karar.udf");
  EXPECT_EQ(b.dosya, cop.yol() / "files/karar.2.udf");  // the name was taken
  EXPECT_EQ(test::dosyayi_oku(a.dosya), "birinci");
  EXPECT_EQ(test::dosyayi_oku(b.dosya), "ikinci");
  // regex_match must cover the whole text, so an extra line or a missing final newline fails.
  EXPECT_TRUE(std::regex_match(
      bilgi("karar.udf"),
      std::regex("\\[Trash Info\\]\nPath=" + ic::yol_kodla(ilk) +
                 "\nDeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\n")))
      << bilgi("karar.udf");
  EXPECT_THAT(bilgi("karar.2.udf"), ::testing::HasSubstr("Path=" + ic::yol_kodla(ikinci) + "\n"));
  // The mask drops setuid, setgid and sticky bits; what remains must be exactly 0700.
  EXPECT_EQ(fs::status(cop.yol()).permissions() & fs::perms::all, fs::perms::owner_all);

  EXPECT_TRUE(copten_geri_al(a, ilk));
  EXPECT_EQ(test::dosyayi_oku(ilk), "birinci");
  EXPECT_FALSE(fs::exists(a.bilgi));
  // Never over a file that has taken its place meanwhile.
  belgeler.yaz("diğer/karar.udf", "yeni");
  // A refused restore must lose neither version: the newcomer keeps its content and the trashed
  // copy stays.
  EXPECT_FALSE(copten_geri_al(b, ikinci));
  EXPECT_EQ(test::dosyayi_oku(ikinci), "yeni");
  EXPECT_TRUE(fs::exists(b.dosya));
}

TEST_F(CopKutusuTest, TasinamazsaHata) {
  EXPECT_THAT([&] { cope_tasi(belgeler / "yok.udf"); },
              ::testing::ThrowsMessage<DonusumHatasi>(
                  ::testing::StartsWith("eski dosya çöp kutusuna taşınamadı: ")));
  // A failed move must not leave an info entry describing a file the trash doesn't hold.
  EXPECT_FALSE(fs::exists(cop.yol() / "info/yok.udf.trashinfo"));
}
#endif

}  // namespace
}  // namespace donusum
