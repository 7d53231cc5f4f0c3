/*
 * Builds ZIP archives in memory and reads entries back out of them through libzip, with no file on
 * disk. Writing queues the entries on an archive over a growable buffer source, closes the archive
 * so that libzip produces the bytes, then reads that buffer back as a string. Reading keeps the
 * input bytes in the object and opens a read-only archive over them, from which entries are
 * fetched by name. libzip failures surface as DocxHatasi, while a name that is not found gives
 * nullopt.
 */
#include "word/zip_bellek.hpp"

#include <zip.h>

#include "core/hatalar.hpp"

namespace donusum {
namespace {

std::string zip_hata_metni(zip_error_t* hata) { return zip_error_strerror(hata); }

using KaynakTutucu = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

// The whole content of a buffer source after the archive has been closed into it.
std::string kaynagi_oku(zip_source_t* kaynak) {
  if (zip_source_open(kaynak) < 0)
    throw DocxHatasi(std::string("ZIP arşivi oluşturulamadı: ") +
                     zip_hata_metni(zip_source_error(kaynak)));
  std::string sonuc;
  char tampon[1 << 16];
  zip_int64_t okunan;
  // Zero ends the loop normally and a negative count is an error, told apart only after the source
  // is closed.
  while ((okunan = zip_source_read(kaynak, tampon, sizeof tampon)) > 0)
    sonuc.append(tampon, static_cast<std::size_t>(okunan));
  zip_source_close(kaynak);
  if (okunan < 0) throw DocxHatasi("ZIP arşivi oluşturulamadı");
  return sonuc;
}

}  // namespace

std::string zip_olustur(const std::vector<ZipGirdisi>& girdiler) {
  zip_error_t hata;
  zip_error_init(&hata);
  KaynakTutucu kaynak(zip_source_buffer_create(nullptr, 0, 0, &hata), &zip_source_free);
  if (!kaynak) throw DocxHatasi("ZIP arşivi oluşturulamadı: " + zip_hata_metni(&hata));
  zip_t* arsiv = zip_open_from_source(kaynak.get(), ZIP_TRUNCATE, &hata);
  if (!arsiv) {
    const std::string metin = zip_hata_metni(&hata);
    zip_error_fini(&hata);
    throw DocxHatasi("ZIP arşivi oluşturulamadı: " + metin);
  }
  // The archive takes one reference on close; ours keeps the buffer for reading back.
  zip_source_keep(kaynak.get());
  for (const ZipGirdisi& girdi : girdiler) {
    // The final 0 leaves the bytes owned by `girdiler`; libzip reads them during zip_close, so
    // they must stay unchanged until then.
    zip_source_t* veri = zip_source_buffer(arsiv, girdi.veri.data(), girdi.veri.size(), 0);
    // With ZIP_FL_OVERWRITE a repeated name replaces the earlier entry. The archive owns `veri`
    // only once the add succeeds, so the failure branch frees it.
    const zip_int64_t sira =
        veri ? zip_file_add(arsiv, girdi.ad.c_str(), veri, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
             : -1;
    if (sira < 0) {
      if (veri) zip_source_free(veri);
      const std::string metin = zip_strerror(arsiv);
      zip_discard(arsiv);
      throw DocxHatasi("ZIP arşivine eklenemedi: " + girdi.ad + ": " + metin);
    }
    zip_set_file_compression(arsiv, static_cast<zip_uint64_t>(sira),
                             girdi.sikistir ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
  }
  if (zip_close(arsiv) < 0) {
    // A failed close leaves the archive open; its message is copied before the discard frees it.
    const std::string metin = zip_strerror(arsiv);
    zip_discard(arsiv);
    throw DocxHatasi("ZIP arşivi oluşturulamadı: " + metin);
  }
  return kaynagi_oku(kaynak.get());
}

ZipOkuyucu::ZipOkuyucu(std::string baytlar) : baytlar_(std::move(baytlar)) {
  zip_error_t hata;
  zip_error_init(&hata);
  // The source points into `baytlar_` without copying, so the member must outlive the archive and
  // never change.
  zip_source_t* kaynak = zip_source_buffer_create(baytlar_.data(), baytlar_.size(), 0, &hata);
  if (kaynak) {
    arsiv_ = zip_open_from_source(kaynak, ZIP_RDONLY, &hata);
    if (!arsiv_) zip_source_free(kaynak);
  }
  if (!arsiv_) {
    const std::string metin = zip_hata_metni(&hata);
    zip_error_fini(&hata);
    throw DocxHatasi("ZIP arşivi değil: " + metin);
  }
}

ZipOkuyucu::~ZipOkuyucu() { zip_discard(arsiv_); }

std::optional<std::string> ZipOkuyucu::oku(std::string_view ad, std::size_t sinir) const {
  const std::string adi(ad);
  const zip_int64_t sira = zip_name_locate(arsiv_, adi.c_str(), ZIP_FL_NOCASE);
  if (sira < 0) return std::nullopt;
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> dosya(
      zip_fopen_index(arsiv_, static_cast<zip_uint64_t>(sira), 0), &zip_fclose);
  if (!dosya) throw DocxHatasi(adi + " açılamadı: " + zip_strerror(arsiv_));
  std::string sonuc;
  char tampon[1 << 16];
  zip_int64_t okunan;
  while ((okunan = zip_fread(dosya.get(), tampon, sizeof tampon)) > 0) {
    // The limit is checked after each append, so the string can pass it by up to one buffer: with
    // a limit of 100000, full reads give 65536, then 131072, which throws.
    sonuc.append(tampon, static_cast<std::size_t>(okunan));
    // A deflate stream can expand a thousandfold: stop before memory runs out.
    if (sonuc.size() > sinir) throw DocxHatasi(adi + " çok büyük");
  }
  if (okunan < 0) throw DocxHatasi(adi + " okunamadı: " + zip_file_strerror(dosya.get()));
  return sonuc;
}

}  // namespace donusum
