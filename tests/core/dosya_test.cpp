#include "core/dosya.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/hatalar.hpp"
#include "tests/ortak/gecici_klasor.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

TEST(DosyayiOku, KaynakYerindeDegil) {
  test::GeciciKlasor t;
  fs::create_directory(t / "klasör.udf");
  const std::pair<fs::path, const char*> durumlar[] = {
      {t / "silindi.udf", "kaynak dosya bulunamadı (silinmiş ya da taşınmış olabilir)"},
      {t / "klasör.udf", "kaynak dosya açılamadı: bir klasör, dosya değil"},
  };
  for (const auto& [yol, satir] : durumlar) {
    SCOPED_TRACE(satir);
    EXPECT_THAT([&] { dosyayi_oku(yol); }, ThrowsMessage<DonusumHatasi>(StrEq(satir)));
  }
  EXPECT_EQ(dosyayi_oku(t.yaz("dolu.udf", "içerik")), "içerik");
}

// A file that another program is still writing gives other bytes than its size said. Linux
// shows the kind in /proc, whose files claim no size and then hold text.
TEST(DosyayiOku, OkunurkenDegisenDosya) {
  const fs::path durum = "/proc/self/status";
  std::error_code e;
  if (!fs::exists(durum, e) || fs::file_size(durum, e) != 0 || e) GTEST_SKIP() << "/proc yok";
  EXPECT_THAT([&] { dosyayi_oku(durum); },
              ThrowsMessage<DonusumHatasi>(StrEq(
                  "kaynak dosya okunurken değişti (başka bir program hâlâ yazıyor olabilir)")));
}

}  // namespace
}  // namespace donusum
