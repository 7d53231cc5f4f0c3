#include "core/dosya.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "core/hatalar.hpp"
#include "tests/ortak/gecici_klasor.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace donusum {
namespace {
namespace fs = std::filesystem;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The text dosyayi_oku fails with, or "okundu" when it returns.
std::string neden(const fs::path& yol) {
  try {
    dosyayi_oku(yol);
    return "okundu";
  } catch (const DonusumHatasi& e) {
    return e.what();
  }
}

// neden() on a thread of its own: one that has not returned in ten seconds fails the test, and
// `birak` lets it go on (opens a pipe's other end), so that a reader that waits fails the test
// instead of hanging it.
std::string beklemeden(const fs::path& yol, const std::function<void()>& birak = {}) {
  auto sonuc = std::async(std::launch::async, [&] { return neden(yol); });
  if (sonuc.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    ADD_FAILURE() << "dosyayi_oku bekliyor: " << yol;
    if (birak) birak();
  }
  return sonuc.get();
}

TEST(DosyayiOku, KaynakYerindeDegil) {
  test::GeciciKlasor t;
  EXPECT_THAT([&] { dosyayi_oku(t / "silindi.udf"); },
              ThrowsMessage<DonusumHatasi>(
                  StrEq("kaynak dosya bulunamadı (silinmiş ya da taşınmış olabilir)")));
}

// What stands under a source's name after its folder was listed need not be a file: each is
// refused at once, by name, and none is read (a pipe would wait for a writer, a device never
// ends, a folder reads as empty).
TEST(DosyayiOku, DosyaOlmayanKaynak) {
  test::GeciciKlasor t;
  fs::create_directory(t / "klasör.udf");
  EXPECT_EQ(beklemeden(t / "klasör.udf"), "kaynak bir dosya değil, bir klasör");
#ifdef _WIN32
  GTEST_SKIP() << "borular, aygıtlar ve soketler klasörde ad almaz";
#else
  const fs::path boru = t / "boru.pdf";
  ASSERT_EQ(mkfifo(boru.c_str(), 0600), 0);
  EXPECT_EQ(beklemeden(boru,
                       [&] {
                         // A writer that comes and goes ends the reader's wait.
                         if (const int u = open(boru.c_str(), O_WRONLY | O_NONBLOCK); u >= 0)
                           close(u);
                       }),
            "kaynak bir dosya değil, bir boru (FIFO)");
  EXPECT_EQ(beklemeden("/dev/zero"), "kaynak bir dosya değil, bir aygıt");

  const fs::path soket = t / "soket.docx";
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un adres{};
  adres.sun_family = AF_UNIX;
  ASSERT_LT(soket.native().size(), sizeof adres.sun_path);
  soket.native().copy(adres.sun_path, sizeof adres.sun_path - 1);
  ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&adres), sizeof adres), 0);
  EXPECT_EQ(beklemeden(soket), "kaynak bir dosya değil, bir soket");
  close(s);
#endif
}

// A file past the limit is refused on its size alone: the sparse files here hold no byte on
// disk, and reading one would take all memory.
TEST(DosyayiOku, CokBuyukDosya) {
  test::GeciciKlasor t;
  const std::pair<std::uintmax_t, const char*> durumlar[] = {
      {std::uintmax_t{20} << 30, "dosya çok büyük: 20 GB (en çok 2 GB okunur)"},
      {EN_BUYUK_KAYNAK + 1, "dosya çok büyük: 2,1 GB (en çok 2 GB okunur)"},
  };
  for (const auto& [boy, satir] : durumlar) {
    SCOPED_TRACE(satir);
    const fs::path yol = t.yaz("seyrek.udf", "");
    std::error_code e;
    fs::resize_file(yol, boy, e);
    if (e) GTEST_SKIP() << "dosya sistemi seyrek dosya yazmıyor: " << e.message();
    EXPECT_THAT([&] { dosyayi_oku(yol); }, ThrowsMessage<DonusumHatasi>(StrEq(satir)));
  }
}

// Every byte as it is, in pieces: none lost or doubled where one read ends and the next begins.
TEST(DosyayiOku, DosyaTamOkunur) {
  std::string buyuk((std::size_t{20} << 20) + 7, '\0');
  for (std::size_t i = 0; i < buyuk.size(); ++i) buyuk[i] = static_cast<char>(i * 131 + i / 977);
  const std::string durumlar[] = {"", std::string("a\0\r\n\xFF\x1A", 6), "içerik", buyuk};
  test::GeciciKlasor t;
  for (const std::string& icerik : durumlar) {
    SCOPED_TRACE(icerik.size());
    EXPECT_TRUE(dosyayi_oku(t.yaz("dosya.udf", icerik)) == icerik);
  }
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
