/*
 * Reads and builds ZIP archives with libzip, keeping the bytes in memory in both directions.
 * zip_ac loads a whole file, opens it read-only over that buffer and hands buffer and handle to a
 * ZipArsivi, which then finds and inflates entries by name. zip_olustur goes the other way: it
 * adds entries to an archive over an empty buffer, closes it and reads the finished bytes back.
 * The handle reads from the buffer for as long as it is open, so the two must live and move
 * together.
 */
#include "udf/zip_arsivi.hpp"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/hatalar.hpp"
#include "core/yollar.hpp"

namespace donusum {
namespace {

std::string zip_hatasi(zip_error_t* hata) { return utf8_onar(zip_error_strerror(hata)); }

using KaynakPtr = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

}  // namespace

// The moved-from object is left with a null handle, so its destructor discards nothing. The vector
// sits behind a pointer and keeps its address, which libzip still reads from.
ZipArsivi::ZipArsivi(ZipArsivi&& o) noexcept
    : baytlar_(std::move(o.baytlar_)), arsiv_(std::exchange(o.arsiv_, nullptr)) {}

ZipArsivi& ZipArsivi::operator=(ZipArsivi&& o) noexcept {
  if (this != &o) {
    // The old archive goes before its buffer is replaced, since it reads from that buffer.
    if (arsiv_) zip_discard(arsiv_);
    arsiv_ = std::exchange(o.arsiv_, nullptr);
    baytlar_ = std::move(o.baytlar_);
  }
  return *this;
}

ZipArsivi::~ZipArsivi() {
  // Runs before the members are destroyed, so the buffer still exists while the archive is
  // discarded.
  if (arsiv_) zip_discard(arsiv_);
}

ZipArsivi zip_ac(const std::filesystem::path& yol) {
  // The file is read through the standard library so that Windows paths need no conversion.
  std::ifstream dosya(yol, std::ios::binary);
  if (!dosya) throw UdfHatasi("dosya açılamadı: " + yol_metni(yol.filename()));
  auto baytlar = std::make_unique<std::vector<char>>(std::istreambuf_iterator<char>(dosya),
                                                     std::istreambuf_iterator<char>());
  if (dosya.bad()) throw UdfHatasi("dosya okunamadı: " + yol_metni(yol.filename()));
  // libzip takes an empty file for an empty archive; for a user it is no document at all.
  if (baytlar->empty()) throw UdfHatasi("dosya boş: bir UDF (ZIP) arşivi değil");

  zip_error_t hata;
  zip_error_init(&hata);
  // The 0 tells libzip not to free the data; the vector stays the owner.
  KaynakPtr kaynak(zip_source_buffer_create(baytlar->data(), baytlar->size(), 0, &hata),
                   &zip_source_free);
  if (!kaynak) {
    // The message belongs to the error object, so it is copied before zip_error_fini releases it.
    const std::string neden = zip_hatasi(&hata);
    zip_error_fini(&hata);
    throw UdfHatasi("dosya okunamadı: " + neden);
  }
  // When this fails, the source is still ours and the smart pointer frees it.
  zip_t* arsiv = zip_open_from_source(kaynak.get(), ZIP_RDONLY, &hata);
  if (!arsiv) {
    const bool zip_degil =
        zip_error_code_zip(&hata) == ZIP_ER_NOZIP || zip_error_code_zip(&hata) == ZIP_ER_INCONS;
    const std::string neden = zip_hatasi(&hata);
    zip_error_fini(&hata);
    throw UdfHatasi(zip_degil ? "dosya bir UDF (ZIP) arşivi değil: " + neden
                              : "UDF arşivi açılamadı: " + neden);
  }
  zip_error_fini(&hata);
  kaynak.release();  // the archive owns its source now
  ZipArsivi sonuc;
  sonuc.baytlar_ = std::move(baytlar);
  sonuc.arsiv_ = arsiv;
  return sonuc;
}

bool ZipArsivi::var_mi(std::string_view ad) const {
  // The name is copied because a string_view need not end in a zero byte, which libzip expects.
  return zip_name_locate(arsiv_, std::string(ad).c_str(), 0) >= 0;
}

std::string ZipArsivi::oku(std::string_view ad, std::size_t sinir) const {
  const std::string isim(ad);
  const zip_int64_t sira = zip_name_locate(arsiv_, isim.c_str(), 0);
  if (sira < 0) throw UdfHatasi(isim + " bulunamadı");
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> girdi(
      zip_fopen_index(arsiv_, static_cast<zip_uint64_t>(sira), 0), &zip_fclose);
  if (!girdi) throw UdfHatasi(isim + " açılamadı: " + zip_hatasi(zip_get_error(arsiv_)));
  // Read in pieces: the size the archive declares only reserves room, within a bound.
  std::string sonuc;
  zip_stat_t durum;
  // A declared size of 4 GB with a limit of 100 MB reserves 100 MB. When no size is known, reading
  // goes on without a reservation.
  if (zip_stat_index(arsiv_, static_cast<zip_uint64_t>(sira), 0, &durum) == 0 &&
      (durum.valid & ZIP_STAT_SIZE))
    sonuc.reserve(static_cast<std::size_t>(
        std::min<zip_uint64_t>({durum.size, sinir, zip_uint64_t{256} << 20})));
  char parca[1 << 16];
  for (;;) {
    const zip_int64_t n = zip_fread(girdi.get(), parca, sizeof parca);
    if (n < 0) throw UdfHatasi(isim + " bozuk: " + zip_hatasi(zip_file_get_error(girdi.get())));
    if (n == 0) break;
    // The result never exceeds the limit, so the subtraction cannot wrap, while a sum could with
    // the default limit of SIZE_MAX. With a limit of 100 and 90 bytes held, a piece of 10 passes
    // and one of 11 throws.
    if (static_cast<std::size_t>(n) > sinir - sonuc.size())
      throw UdfHatasi(isim + " çok büyük (" + std::to_string(sinir / (1024 * 1024)) + " MB üstü)");
    sonuc.append(parca, static_cast<std::size_t>(n));
  }
  return sonuc;
}

std::string zip_olustur(const std::vector<std::pair<std::string, std::string>>& girdiler) {
  zip_error_t hata;
  zip_error_init(&hata);
  KaynakPtr kaynak(zip_source_buffer_create(nullptr, 0, 0, &hata), &zip_source_free);
  if (!kaynak) {
    const std::string neden = zip_hatasi(&hata);
    zip_error_fini(&hata);
    throw UdfHatasi("UDF arşivi oluşturulamadı: " + neden);
  }
  zip_t* arsiv = zip_open_from_source(kaynak.get(), ZIP_TRUNCATE, &hata);
  if (!arsiv) {
    const std::string neden = zip_hatasi(&hata);
    zip_error_fini(&hata);
    throw UdfHatasi("UDF arşivi oluşturulamadı: " + neden);
  }
  zip_error_fini(&hata);
  // The archive now holds a reference; this one keeps the finished bytes past zip_close.
  zip_source_keep(kaynak.get());
  // Ends the work by throwing, so nothing after a call to it runs. The message is built before the
  // archive that holds the error is discarded.
  const auto vazgec = [&](const std::string& neden) {
    zip_discard(arsiv);
    throw UdfHatasi("UDF arşivi oluşturulamadı: " + neden);
  };
  for (const auto& [ad, icerik] : girdiler) {
    // libzip keeps a pointer to the content instead of a copy and reads it in zip_close, so the
    // entries must stay unchanged until then.
    zip_source_t* veri = zip_source_buffer(arsiv, icerik.data(), icerik.size(), 0);
    if (!veri) vazgec(zip_hatasi(zip_get_error(arsiv)));
    const zip_int64_t sira = zip_file_add(arsiv, ad.c_str(), veri, ZIP_FL_ENC_UTF_8);
    if (sira < 0) {
      // The archive takes over the source only when adding succeeds; otherwise it must be freed
      // here.
      zip_source_free(veri);
      vazgec(zip_hatasi(zip_get_error(arsiv)));
    }
    if (zip_set_file_compression(arsiv, static_cast<zip_uint64_t>(sira), ZIP_CM_DEFLATE, 0) < 0)
      vazgec(zip_hatasi(zip_get_error(arsiv)));
  }
  // A failed close leaves the archive open, so it still has to be discarded.
  if (zip_close(arsiv) < 0) vazgec(zip_hatasi(zip_get_error(arsiv)));

  zip_stat_t durum;
  if (zip_source_stat(kaynak.get(), &durum) < 0 || zip_source_open(kaynak.get()) < 0)
    throw UdfHatasi("UDF arşivi oluşturulamadı: " + zip_hatasi(zip_source_error(kaynak.get())));
  std::string sonuc(static_cast<std::size_t>(durum.size), '\0');
  const zip_int64_t n = zip_source_read(kaynak.get(), sonuc.data(), durum.size);
  zip_source_close(kaynak.get());
  // A short read counts as a failure too, as the result would end in zero bytes.
  if (n < 0 || static_cast<zip_uint64_t>(n) != durum.size)
    throw UdfHatasi("UDF arşivi oluşturulamadı: " + zip_hatasi(zip_source_error(kaynak.get())));
  return sonuc;
}

}  // namespace donusum
