/*
 * Checks that error codes, library messages and exceptions come out as short Turkish reasons, and
 * that an unknown one still gives a usable text, with its number where there is one. The tests
 * hand made-up errors straight to the translating functions, so no real failure is needed and the
 * tests share no state.
 */
#include "core/hata_nedeni.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <cerrno>
#include <filesystem>
#include <new>

#include "core/hatalar.hpp"

namespace donusum {
namespace {

// The operation picks the wording where the code alone is not enough: permission_denied speaks of
// the right to write for Islem::yazma and of the right to read for Islem::okuma.
TEST(SistemNedeni, PlatformKodlari) {
  const struct {
    std::errc kod;
    Islem islem;
    const char* neden;
  } durumlar[] = {
      {std::errc::no_space_on_device, Islem::yazma, "diskte yer kalmadı"},
      {std::errc::permission_denied, Islem::yazma, "yazma izni yok"},
      {std::errc::permission_denied, Islem::okuma, "okuma izni yok"},
      {std::errc::read_only_file_system, Islem::yazma, "disk yalnızca okunabilir"},
      {std::errc::no_such_file_or_directory, Islem::genel, "dosya bulunamadı"},
      {std::errc::not_a_directory, Islem::genel, "klasör değil"},
      {std::errc::filename_too_long, Islem::genel, "yol çok uzun"},
      {std::errc::device_or_resource_busy, Islem::yazma,
       "dosya başka bir program tarafından kullanılıyor"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.neden);
    EXPECT_EQ(sistem_nedeni(std::make_error_code(d.kod), d.islem), d.neden);
  }
  // errno as the C library leaves it reads the same.
  EXPECT_EQ(errno_nedeni(ENOSPC), "diskte yer kalmadı");
  // The system category of the platform maps onto the same words.
  EXPECT_EQ(sistem_nedeni(std::error_code(ENOENT, std::system_category())), "dosya bulunamadı");
  EXPECT_EQ(sistem_nedeni(std::error_code(4242, std::generic_category())),
            "sistem hatası (kod 4242)");
}

TEST(KutuphaneNedeni, BilinmeyenKodNumarasiyla) {
  zip_error_t z;
  zip_error_init(&z);
  // A libzip error carries a second code whose meaning depends on the first: a zlib code for
  // ZIP_ER_ZLIB, an errno for ZIP_ER_WRITE. The reason must come from that second code.
  zip_error_set(&z, ZIP_ER_ZLIB, -3);  // Z_DATA_ERROR comes with the zlib code
  EXPECT_EQ(zip_nedeni(&z), "sıkıştırılmış veri bozuk");
  zip_error_set(&z, ZIP_ER_WRITE, ENOSPC);
  EXPECT_EQ(zip_nedeni(&z), "diskte yer kalmadı");
  zip_error_set(&z, 999, 0);
  EXPECT_EQ(zip_nedeni(&z), "ZIP hatası (kod 999)");
  zip_error_fini(&z);

  EXPECT_EQ(zlib_nedeni(-77), "sıkıştırma hatası (kod -77)");
  EXPECT_EQ(xml_nedeni(99), "XML hatası (kod 99)");
  EXPECT_EQ(jpeg_nedeni(9999), "JPEG verisi bozuk (kod 9999)");
  EXPECT_EQ(gif_nedeni(555), "GIF hatası (kod 555)");
  EXPECT_EQ(pdf_acma_nedeni(4), "PDF parola ile korunuyor");
  EXPECT_EQ(pdf_acma_nedeni(77), "PDF açılamadı (kod 77)");
  // libpng gives words only: a wording not known here still gives a Turkish reason.
  EXPECT_EQ(png_nedeni("IHDR: CRC error"), "PNG verisi bozuk (sağlama toplamı tutmuyor)");
  EXPECT_EQ(png_nedeni("Something new in libpng"), "PNG verisi bozuk");
}

TEST(IstisnaNedeni, HerTurTurkce) {
  // Wrapping the value in an exception_ptr keeps its concrete type and also allows things that are
  // not std::exception, such as the int below.
  const auto neden = [](auto hata) { return istisna_nedeni(std::make_exception_ptr(hata)); };
  EXPECT_EQ(neden(UdfHatasi("content.xml bulunamadı")), "content.xml bulunamadı");
  // The path is kept and the English text dropped. With no operation known, the reason speaks of
  // access in general.
  EXPECT_EQ(
      neden(std::filesystem::filesystem_error("directory iterator cannot open directory", "/veri",
                                              std::make_error_code(std::errc::permission_denied))),
      "/veri: erişim izni yok");
  EXPECT_EQ(neden(std::system_error(std::make_error_code(std::errc::no_space_on_device), "x")),
            "diskte yer kalmadı");
  EXPECT_EQ(neden(std::bad_alloc()), "bellek yetmedi");
  EXPECT_EQ(neden(42), "bilinmeyen hata");
}

}  // namespace
}  // namespace donusum
