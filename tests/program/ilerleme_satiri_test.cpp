#include "program/ilerleme_satiri.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace donusum {
namespace {

struct Akis {
  std::unique_ptr<std::FILE, decltype(&std::fclose)> dosya{std::tmpfile(), &std::fclose};
  // What was written since the last call.
  std::string yeni() {
    std::fflush(dosya.get());
    const long son = std::ftell(dosya.get());
    std::string s(static_cast<std::size_t>(son - okunan), '\0');
    std::fseek(dosya.get(), okunan, SEEK_SET);
    std::fread(s.data(), 1, s.size(), dosya.get());
    okunan = son;
    return s;
  }
  long okunan = 0;
};

TEST(IlerlemeSatiri, YazarSilerVeYenidenYazar) {
  Akis a;
  IlerlemeSatiri satir(a.dosya.get());
  EXPECT_EQ(satir.metin(), "");
  satir.goster();  // nothing to show before the first report
  EXPECT_EQ(a.yeni(), "");
  satir.sayfa(3, 0);
  EXPECT_EQ(a.yeni(), "\r3 sayfa");
  satir.dosya(12, 200);
  EXPECT_EQ(a.yeni(), "\r12/200 dosya");
  satir.sayfa(37, 200);
  EXPECT_EQ(satir.metin(), "12/200 dosya · 37/200 sayfa");
  EXPECT_EQ(a.yeni(), "\r12/200 dosya · 37/200 sayfa");
  // A shorter line blanks the tail of the longer one (27 characters, the dot counts one).
  satir.dosya(13, 200);
  EXPECT_EQ(a.yeni(), "\r13/200 dosya" + std::string(15, ' ') + "\r13/200 dosya");
  satir.sil();
  EXPECT_EQ(a.yeni(), "\r" + std::string(12, ' ') + "\r");
  satir.sil();
  EXPECT_EQ(a.yeni(), "");
}

TEST(IlerlemeSatiri, AkissizSessiz) {
  IlerlemeSatiri satir(nullptr);
  satir.dosya(1, 2);
  satir.sayfa(1, 2);
  satir.sil();
  EXPECT_EQ(satir.metin(), "1/2 dosya · 1/2 sayfa");
}

}  // namespace
}  // namespace donusum
