// `dorvelin --ac`: a UDF opened as PDF from the desktop, through the cache.
#include "program/ac.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "core/model.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/program/calistir.hpp"
#include "udf/udf_yaz.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;

// The desktop's opener stands in as a script that writes down what it was given.
TEST(AcKomutu, OnbellekteCevirirVeAcar) {
  test::GeciciKlasor t;
  Document belge;
  belge.blocks.push_back(
      make_paragraph({make_segment("Davacı vekili dilekçesinde şunu söyledi.")}));
  udf_yaz(belge, t / "dava.udf");
  t.yaz("bozuk.udf", "ZIP değil");
  t.yaz("bin/xdg-open", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/../acilan\"\n");
  fs::permissions(t / "bin/xdg-open", fs::perms::owner_all);
  const std::string ortam = "PATH=" + test::tirnakla(t / "bin") +
                            ":\"$PATH\" XDG_CACHE_HOME=" + test::tirnakla(t / "onbellek");
  const fs::path pdf = ic::onbellek_hedefi(t / "onbellek/dorvelin", t / "dava.udf");
  const auto ac = [&](const char* ad) {
    return test::calistir(DORVELIN_PROGRAM, std::string("--ac ") + ad, ortam, t.yol());
  };

  ASSERT_EQ(ac("dava.udf").durum, 0);
  EXPECT_EQ(test::dosyayi_oku(t / "acilan"), pdf.string() + "\n");
  EXPECT_TRUE(test::dosyayi_oku(pdf).starts_with("%PDF"));
  // Unchanged, the same PDF opens again; changed, it is made anew.
  const auto ilk = fs::last_write_time(pdf);
  ASSERT_EQ(ac("dava.udf").durum, 0);
  EXPECT_EQ(fs::last_write_time(pdf), ilk);
  fs::last_write_time(t / "dava.udf", ilk + std::chrono::seconds(5));
  ASSERT_EQ(ac("dava.udf").durum, 0);
  EXPECT_GT(fs::last_write_time(pdf), ilk);

  const test::Cikti bozuk = ac("bozuk.udf");
  EXPECT_EQ(bozuk.durum, 1);
  EXPECT_EQ(bozuk.hata, "⛔ bozuk.udf: UDF dosyası açılamadı: ZIP arşivi değil\n");
  EXPECT_EQ(test::dosyayi_oku(t / "acilan"),
            pdf.string() + "\n" + pdf.string() + "\n" + pdf.string() + "\n");
}

// The oldest go first, the one just made stays; sizes from files without bytes on disk.
TEST(AcKomutu, OnbellekSiniriniAsmaz) {
  test::GeciciKlasor t;
  const auto simdi = fs::file_time_type::clock::now();
  const char* adlar[] = {"a/eski.pdf", "b/orta.pdf", "c/yeni.pdf", "d/korunan.pdf"};
  for (int i = 0; i < 4; ++i) {
    const fs::path yol = t.yaz(adlar[i], "");
    fs::resize_file(yol, std::uintmax_t{90} << 20);
    // The one kept is the oldest of all, to show that age does not take it.
    fs::last_write_time(yol, simdi - std::chrono::hours(i == 3 ? 100 : 10 - i));
  }
  ic::onbellegi_kirp(t.yol(), std::uintmax_t{200} << 20, t / "d/korunan.pdf");
  EXPECT_FALSE(fs::exists(t / "a/eski.pdf"));
  EXPECT_FALSE(fs::exists(t / "a"));
  EXPECT_FALSE(fs::exists(t / "b/orta.pdf"));
  EXPECT_TRUE(fs::exists(t / "c/yeni.pdf"));
  EXPECT_TRUE(fs::exists(t / "d/korunan.pdf"));
}

}  // namespace
}  // namespace donusum
