/*
 * Turns error codes from the platform and from the compression, archive, XML, image and PDF
 * libraries into short Turkish phrases for log lines. Platform errors meet in sistem_nedeni:
 * errno_nedeni wraps its number into an error_code for it, and on Windows the native codes are
 * tried before the portable conditions. zip_nedeni passes the code nested in an archive error on
 * to zlib_nedeni or errno_nedeni. istisna_nedeni starts from a caught exception instead and picks
 * the reason by its type. The functions share no state, so they can be called in any order.
 */
#include "core/hata_nedeni.hpp"

#include <gif_lib.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <pugixml.hpp>
#include <stdexcept>

// jpeglib.h needs FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "core/hatalar.hpp"
#include "core/metin.hpp"
#include "core/utf8.hpp"
#include "core/yollar.hpp"

namespace donusum {
namespace {

// Keeps the number of a code that has no phrase of its own: kodlu("GIF hatası", 7) gives "GIF
// hatası (kod 7)".
std::string kodlu(std::string_view ne, long long kod) {
  return std::string(ne) + " (kod " + std::to_string(kod) + ")";
}

std::string izin_yok(Islem islem) {
  switch (islem) {
    case Islem::okuma:
      return "okuma izni yok";
    case Islem::yazma:
      return "yazma izni yok";
    case Islem::genel:
      // Leaves the switch instead of returning, so the general phrase below also serves a value
      // outside the enumerators. With no default label, a compiler can warn when a new Islem is
      // not handled.
      break;
  }
  return "erişim izni yok";
}

#ifdef _WIN32
// The Windows codes that the portable conditions below would blur: a file held open by
// another program comes back as "access denied" there.
std::string windows_nedeni(DWORD kod, Islem islem) {
  switch (kod) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return "dosya başka bir program tarafından kullanılıyor";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "diskte yer kalmadı";
    case ERROR_DISK_QUOTA_EXCEEDED:
      return "disk kotası doldu";
    case ERROR_FILE_NOT_FOUND:
      return "dosya bulunamadı";
    case ERROR_PATH_NOT_FOUND:
      return "klasör bulunamadı";
    case ERROR_ACCESS_DENIED:
      return izin_yok(islem);
    case ERROR_WRITE_PROTECT:
      return "disk yazmaya karşı korumalı";
    case ERROR_NOT_READY:
      return "sürücü hazır değil (disk takılı olmayabilir)";
    case ERROR_FILENAME_EXCED_RANGE:
      return "yol çok uzun";
    case ERROR_INVALID_NAME:
      return "dosya adı geçersiz";
    case ERROR_DIRECTORY:
      return "klasör değil";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return "aynı adda bir dosya var";
    case ERROR_DIR_NOT_EMPTY:
      return "klasör boş değil";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return "bellek yetmedi";
    default:
      // Empty means "no phrase here", and sistem_nedeni then goes on to the portable conditions. A
      // new case must therefore return a non-empty text.
      return {};
  }
}
#endif

std::string kosul_nedeni(const std::error_condition& k, Islem islem) {
  // The switch below compares bare numbers, which mean an errno only in the generic category. A
  // system code without a portable equivalent keeps its own category and leaves here with the
  // empty result, so its number is not taken for an unrelated errno.
  if (k.category() != std::generic_category()) return {};
#ifdef EDQUOT
  // std::errc has no enumerator for a full quota, so the raw errno value is tested ahead of the
  // switch, where the platform defines it.
  if (k.value() == EDQUOT) return "disk kotası doldu";
#endif
  // The enumerators of std::errc have the values of the matching errno macros, which makes this
  // cast valid for a generic condition.
  switch (static_cast<std::errc>(k.value())) {
    case std::errc::no_space_on_device:
      return "diskte yer kalmadı";
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
      return izin_yok(islem);
    case std::errc::read_only_file_system:
      return "disk yalnızca okunabilir";
    case std::errc::no_such_file_or_directory:
      return "dosya bulunamadı";
    case std::errc::not_a_directory:
      return "klasör değil";
    case std::errc::is_a_directory:
      return "bir klasör, dosya değil";
    case std::errc::file_exists:
      return "aynı adda bir dosya var";
    case std::errc::directory_not_empty:
      return "klasör boş değil";
    case std::errc::filename_too_long:
      return "yol çok uzun";
    case std::errc::device_or_resource_busy:
    case std::errc::text_file_busy:
      return "dosya başka bir program tarafından kullanılıyor";
    case std::errc::io_error:
      return "disk okunurken ya da yazılırken donanım hatası";
    case std::errc::file_too_large:
      return "dosya bu disk için çok büyük";
    case std::errc::too_many_files_open:
    case std::errc::too_many_files_open_in_system:
      return "aynı anda açık dosya sayısı sınırda";
    case std::errc::not_enough_memory:
      return "bellek yetmedi";
    case std::errc::no_such_device:
    case std::errc::no_such_device_or_address:
      return "sürücü bulunamadı (disk çıkarılmış olabilir)";
    case std::errc::cross_device_link:
      return "dosya başka bir sürücüye taşınamıyor";
    case std::errc::too_many_symbolic_link_levels:
      return "kısayollar kendi içine dönüyor";
    case std::errc::invalid_argument:
      return "dosya adı ya da işlem geçersiz";
    case std::errc::interrupted:
      return "işlem yarıda kesildi";
    case std::errc::timed_out:
      return "süre aşıldı";
    case std::errc::resource_unavailable_try_again:
      return "kaynak şu an kullanılamıyor";
    default:
      return {};
  }
}

}  // namespace

std::string sistem_nedeni(const std::error_code& kod, Islem islem) {
  // A zero code means that no error was recorded, for example when errno was already 0. It gets a
  // phrase of its own instead of "kod 0".
  if (!kod) return "bilinmeyen sistem hatası";
#ifdef _WIN32
  // Only values of the system category are Windows codes. An errno in the generic category must
  // skip this table, as the same number means something else there: 5 is EIO as an errno but
  // ERROR_ACCESS_DENIED in Windows.
  if (kod.category() == std::system_category())
    if (std::string n = windows_nedeni(static_cast<DWORD>(kod.value()), islem); !n.empty())
      return n;
#endif
  // default_error_condition maps a platform code to its portable equivalent if it has one; a
  // generic code maps to itself.
  if (std::string n = kosul_nedeni(kod.default_error_condition(), islem); !n.empty()) return n;
  // The number shown is the one in the code received, not that of the mapped condition, so it can
  // be looked up in the platform's own list.
  return kodlu("sistem hatası", kod.value());
}

std::string errno_nedeni(int kod, Islem islem) {
  // The generic category is the one numbered by errno. With system_category, Windows would read
  // the same number as one of its own codes.
  return sistem_nedeni(std::error_code(kod, std::generic_category()), islem);
}

std::string zlib_nedeni(int kod) {
  switch (kod) {
    case Z_DATA_ERROR:
      return "sıkıştırılmış veri bozuk";
    // zlib gives this code when it can make no further progress; here that is read as input that
    // ended too early.
    case Z_BUF_ERROR:
      return "sıkıştırılmış veri eksik (dosya kesik)";
    case Z_MEM_ERROR:
      return "bellek yetmedi";
    case Z_NEED_DICT:
      return "sıkıştırılmış veri desteklenmeyen bir sözlük istiyor";
    default:
      // Other codes keep their sign: Z_STREAM_ERROR, which is -2, gives "sıkıştırma hatası (kod
      // -2)".
      return kodlu("sıkıştırma hatası", kod);
  }
}

std::string zip_nedeni(const zip_error* hata) {
  if (!hata) return "ZIP hatası";
  const int kod = zip_error_code_zip(hata);
  const int sistem = zip_error_code_system(hata);
  // The type tells how to read the nested number: as an errno, as a zlib code or not at all. The
  // number alone would be ambiguous, so both places that use it check the type first.
  const int tur = zip_error_system_type(hata);
  switch (kod) {
    case ZIP_ER_NOZIP:
      return "ZIP arşivi değil";
    case ZIP_ER_INCONS:
      return "ZIP arşivi tutarsız (bozuk ya da kesik)";
    case ZIP_ER_EOF:
      return "ZIP arşivi beklenenden önce bitiyor (dosya kesik)";
    case ZIP_ER_CRC:
      return "sıkıştırılmış veri bozuk (sağlama toplamı tutmuyor)";
    case ZIP_ER_COMPRESSED_DATA:
      return "sıkıştırılmış veri bozuk";
    case ZIP_ER_ZLIB:
      return tur == ZIP_ET_ZLIB ? zlib_nedeni(sistem) : "sıkıştırılmış veri bozuk";
    case ZIP_ER_COMPNOTSUPP:
      return "desteklenmeyen sıkıştırma yöntemi";
    // Unsupported encryption, a missing password and a wrong one share one phrase, since each
    // comes from an entry that is encrypted.
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return "arşiv parola korumalı";
    case ZIP_ER_MULTIDISK:
      return "birden çok parçaya bölünmüş ZIP arşivi desteklenmiyor";
    case ZIP_ER_MEMORY:
      return "bellek yetmedi";
    case ZIP_ER_NOENT:
      return "arşivde böyle bir girdi yok";
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    case ZIP_ER_OPEN:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME:
    case ZIP_ER_REMOVE:
      // The errno gives the better reason, but only if there is one: a zero would come back as
      // "bilinmeyen sistem hatası", so it falls through to the archive phrases. Only ZIP_ER_READ
      // counts as reading. With EACCES it gives "okuma izni yok", while ZIP_ER_OPEN with the same
      // errno gives "erişim izni yok".
      if (tur == ZIP_ET_SYS && sistem != 0)
        return errno_nedeni(sistem, kod == ZIP_ER_READ ? Islem::okuma : Islem::genel);
      return kod == ZIP_ER_READ ? "arşiv okunamadı" : "arşiv yazılamadı";
    default:
      return kodlu("ZIP hatası", kod);
  }
}

// Takes the status as an int, so the header needs nothing from pugixml. The switch has no default
// label, which lets a compiler point out a status without a phrase; a number outside the enum
// reaches the numbered text at the end.
std::string xml_nedeni(int durum) {
  switch (static_cast<pugi::xml_parse_status>(durum)) {
    case pugi::status_ok:
      return "hata yok";
    case pugi::status_file_not_found:
      return "dosya bulunamadı";
    case pugi::status_io_error:
      return "dosya okunamadı";
    case pugi::status_out_of_memory:
      return "bellek yetmedi";
    case pugi::status_internal_error:
      return "XML okunurken iç hata";
    case pugi::status_unrecognized_tag:
      return "tanınmayan etiket";
    case pugi::status_bad_pi:
      return "işleme yönergesi bozuk";
    case pugi::status_bad_comment:
      return "açıklama bozuk";
    case pugi::status_bad_cdata:
      return "CDATA bölümü bozuk";
    case pugi::status_bad_doctype:
      return "belge türü bildirimi bozuk";
    case pugi::status_bad_pcdata:
      return "metin bozuk";
    case pugi::status_bad_start_element:
      return "açılış etiketi bozuk";
    case pugi::status_bad_attribute:
      return "öznitelik bozuk";
    case pugi::status_bad_end_element:
      return "kapanış etiketi bozuk";
    case pugi::status_end_element_mismatch:
      return "etiketler eşleşmiyor";
    case pugi::status_append_invalid_root:
      return "kök öğe eklenemedi";
    case pugi::status_no_document_element:
      return "belgede hiç öğe yok";
  }
  return kodlu("XML hatası", durum);
}

// Searches the message for known fragments, and the first match wins, so the order of the tests is
// part of the result. "IDAT: CRC error" holds both "crc" and "idat" and must be reported as a
// checksum fault, which is why "crc" is tested first.
std::string png_nedeni(std::string_view mesaj, bool yazarken) {
  // The fragments below are written in lower case, so the message is lowered once before the
  // searches.
  const std::string m = kucuk_harf(mesaj);
  const auto var = [&](std::string_view s) { return m.find(s) != std::string::npos; };
  if (yazarken) return var("memory") ? "bellek yetmedi" : "PNG kodlanamadı";
  if (var("not a png") || var("signature")) return "PNG dosyası değil";
  // Stands before the test for "not enough": "not enough memory" would otherwise be reported as a
  // file cut short.
  if (var("memory")) return "bellek yetmedi";
  if (var("crc")) return "PNG verisi bozuk (sağlama toplamı tutmuyor)";
  if (var("read error") || var("not enough") || var("truncated") || var("end of"))
    return "PNG verisi eksik (dosya kesik)";
  if (var("ihdr") || var("width") || var("height") || var("dimension")) return "PNG başlığı bozuk";
  // Several of these fragments are zlib's wording, as in "incorrect data check" or "invalid
  // distance too far back", which libpng passes on in its own message.
  if (var("idat") || var("zlib") || var("distance") || var("data check") || var("filter") ||
      var("stream"))
    return "sıkıştırılmış resim verisi bozuk";
  return "PNG verisi bozuk";
}

// libjpeg numbers errors and warnings in one list, so both kinds can be cases here. JWRN_JPEG_EOF
// is only a warning to the library, yet it gets the same phrase as the error for input that ends
// early.
std::string jpeg_nedeni(int kod) {
  switch (kod) {
    case JERR_NO_SOI:
      return "JPEG dosyası değil";
    case JERR_INPUT_EMPTY:
      return "JPEG dosyası boş";
    case JERR_INPUT_EOF:
    case JWRN_JPEG_EOF:
      return "JPEG verisi eksik (dosya kesik)";
    case JERR_NO_IMAGE:
      return "JPEG verisinde resim yok (dosya kesik olabilir)";
    case JERR_OUT_OF_MEMORY:
      return "bellek yetmedi";
    case JERR_IMAGE_TOO_BIG:
      return "JPEG resmi çok büyük";
    case JERR_SOF_UNSUPPORTED:
    case JERR_BAD_PRECISION:
    case JERR_BAD_J_COLORSPACE:
      return "desteklenmeyen JPEG türü";
    default:
      return kodlu("JPEG verisi bozuk", kod);
  }
}

// The decoder's D_ codes and the encoder's E_ codes do not overlap, so one switch serves reading
// and writing.
std::string gif_nedeni(int kod) {
  switch (kod) {
    case D_GIF_ERR_NOT_GIF_FILE:
      return "GIF dosyası değil";
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
      return "GIF verisi eksik (dosya kesik)";
    case D_GIF_ERR_NOT_ENOUGH_MEM:
    case E_GIF_ERR_NOT_ENOUGH_MEM:
      return "bellek yetmedi";
    case D_GIF_ERR_NO_SCRN_DSCR:
    case D_GIF_ERR_NO_IMAG_DSCR:
    case D_GIF_ERR_NO_COLOR_MAP:
    case D_GIF_ERR_WRONG_RECORD:
    case D_GIF_ERR_DATA_TOO_BIG:
    case D_GIF_ERR_IMAGE_DEFECT:
      return "GIF verisi bozuk";
    case E_GIF_ERR_DISK_IS_FULL:
      return "diskte yer kalmadı";
    default:
      return kodlu("GIF hatası", kod);
  }
}

// The literals must agree with Poppler's numbering by hand; the compiler cannot notice a
// difference. A number not listed, such as 5, gives "PDF açılamadı (kod 5)".
std::string pdf_acma_nedeni(int kod) {
  // Poppler's ErrorCodes.h; its header stays behind the PDF reader.
  switch (kod) {
    case 1:  // errOpenFile
      return "dosya açılamadı";
    case 2:  // errBadCatalog
      return "sayfa dizini okunamadı (dosya bozuk)";
    case 3:  // errDamaged
      return "dosya bozuk ya da PDF değil";
    case 4:  // errEncrypted
      return "PDF parola ile korunuyor";
    case 8:  // errPermission
      return "PDF bu işleme izin vermiyor";
    case 10:  // errFileIO
      return "dosya okunamadı";
    case 11:  // errFileChangedSinceOpen
      return "dosya okunurken değişti";
    default:
      return kodlu("PDF açılamadı", kod);
  }
}

std::string istisna_nedeni(std::exception_ptr hata) {
  try {
    // Rethrowing is how the type behind an exception_ptr is reached. The pointer must not be null.
    // The handlers run from derived to base: filesystem_error is a system_error, and that is a
    // std::exception, so a base placed earlier would take the more specific cases.
    std::rethrow_exception(hata);
  } catch (const DonusumHatasi& e) {
    return utf8_onar(e.what());
  } catch (const std::filesystem::filesystem_error& e) {
    // No Islem is known here, so a refused permission reads "erişim izni yok". Only the first path
    // is shown; for an operation on two paths, such as a rename, the second is left out.
    const std::string neden = sistem_nedeni(e.code());
    return e.path1().empty() ? neden : yol_metni(e.path1()) + ": " + neden;
  } catch (const std::system_error& e) {
    // Stream exceptions (std::ios_base::failure) arrive here too. Their usual code,
    // io_errc::stream, is not in the generic category and gives "sistem hatası (kod 1)".
    return sistem_nedeni(e.code());
  } catch (const std::bad_alloc&) {
    return "bellek yetmedi";
  } catch (const std::exception& e) {
    return utf8_onar(e.what());
  } catch (...) {
    return "bilinmeyen hata";
  }
}

}  // namespace donusum
