#include "core/zip_arsivi.hpp"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>

#include "core/guvenli_yaz.hpp"
#include "core/hata_nedeni.hpp"
#include "core/yollar.hpp"

namespace donusum {
namespace {

using KaynakPtr = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using Sikistirici = std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)>;

// Entries up to this size are deflated and inflated by libdeflate in one piece, several times
// faster than libzip's zlib and at least as small; a larger one is left to libzip, which takes
// it in pieces (given in pieces when written, inflated as far as it goes when read).
constexpr std::size_t HIZLI_SINIR = std::size_t{32} << 20;

// An entry deflated ahead, which libzip copies into the archive as it stands, as it does an
// entry of another archive: its source tells the method, both sizes and the CRC.
struct Sikismis {
  std::string veri;  // the raw deflate stream
  zip_uint64_t boy = 0;
  zip_uint32_t crc = 0;
  time_t zaman = 0;
  zip_uint64_t okunan = 0;
  zip_error_t hata;
};

zip_int64_t sikismis_ver(void* durum, void* veri, zip_uint64_t boy, zip_source_cmd_t komut) {
  auto* s = static_cast<Sikismis*>(durum);
  switch (komut) {
    case ZIP_SOURCE_OPEN:
      s->okunan = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const zip_uint64_t n = std::min<zip_uint64_t>(boy, s->veri.size() - s->okunan);
      std::memcpy(veri, s->veri.data() + s->okunan, static_cast<std::size_t>(n));
      s->okunan += n;
      return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(veri);
      zip_stat_init(st);
      st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                  ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
      st->size = s->boy;
      st->comp_size = s->veri.size();
      st->comp_method = ZIP_CM_DEFLATE;
      st->encryption_method = ZIP_EM_NONE;
      st->crc = s->crc;
      st->mtime = s->zaman;
      return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s->hata, veri, boy);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&s->hata);
      delete s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&s->hata, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// The entry's bytes deflated by `sikistirici`, as a source of the archive; nothing when it is
// too large for it or libdeflate fails (libzip deflates it then).
zip_source_t* onceden_sikistir(zip_t* arsiv, libdeflate_compressor* sikistirici,
                               const ZipGirdisi& girdi) {
  std::size_t toplam = girdi.veri.size();
  if (!girdi.parcalar.empty()) {
    toplam = 0;
    for (const std::string_view p : girdi.parcalar) toplam += p.size();
  }
  if (!sikistirici || toplam > HIZLI_SINIR) return nullptr;
  std::string birlesik;
  std::string_view girdi_metni = girdi.veri;
  if (!girdi.parcalar.empty()) {
    birlesik.reserve(toplam);
    for (const std::string_view p : girdi.parcalar) birlesik += p;
    girdi_metni = birlesik;
  }
  auto s = std::make_unique<Sikismis>();
  s->veri.resize(libdeflate_deflate_compress_bound(sikistirici, girdi_metni.size()));
  const std::size_t n = libdeflate_deflate_compress(
      sikistirici, girdi_metni.data(), girdi_metni.size(), s->veri.data(), s->veri.size());
  if (n == 0) return nullptr;
  s->veri.resize(n);
  s->boy = girdi_metni.size();
  s->crc = libdeflate_crc32(0, girdi_metni.data(), girdi_metni.size());
  s->zaman = std::time(nullptr);
  zip_error_init(&s->hata);
  zip_source_t* kaynak = zip_source_function(arsiv, sikismis_ver, s.get());
  if (kaynak) s.release();  // the source frees it
  return kaynak;
}

// Hands the finished archive of a buffer source to `al` piece by piece.
template <class Alici>
void kaynagi_ver(zip_source_t* kaynak, Alici&& al) {
  if (zip_source_open(kaynak) < 0)
    throw ZipHatasi("ZIP arşivi oluşturulamadı: " + zip_nedeni(zip_source_error(kaynak)));
  char tampon[1 << 16];
  zip_int64_t okunan;
  while ((okunan = zip_source_read(kaynak, tampon, sizeof tampon)) > 0)
    al(tampon, static_cast<std::size_t>(okunan));
  zip_source_close(kaynak);
  if (okunan < 0) throw ZipHatasi("ZIP arşivi oluşturulamadı");
}

// The archive of the entries, closed into a buffer source of its own.
KaynakPtr arsiv_kur(const std::vector<ZipGirdisi>& girdiler) {
  zip_error_t hata;
  zip_error_init(&hata);
  KaynakPtr kaynak(zip_source_buffer_create(nullptr, 0, 0, &hata), &zip_source_free);
  zip_t* arsiv = kaynak ? zip_open_from_source(kaynak.get(), ZIP_TRUNCATE, &hata) : nullptr;
  if (!arsiv) {
    const std::string neden = zip_nedeni(&hata);
    zip_error_fini(&hata);
    throw ZipHatasi("ZIP arşivi oluşturulamadı: " + neden);
  }
  zip_error_fini(&hata);
  // The archive takes one reference on close; ours keeps the finished bytes for reading out.
  zip_source_keep(kaynak.get());
  const auto vazgec = [&](const std::string& neden) {
    const std::string metin = neden + ": " + zip_nedeni(zip_get_error(arsiv));
    zip_discard(arsiv);
    throw ZipHatasi(metin);
  };
  // One for all entries: its tables are set up once. zlib's default level; libdeflate's own at
  // that number compresses a little better.
  const Sikistirici sikistirici(libdeflate_alloc_compressor(6), &libdeflate_free_compressor);
  for (const ZipGirdisi& girdi : girdiler) {
    std::vector<zip_buffer_fragment_t> parcalar;
    for (const std::string_view p : girdi.parcalar)
      parcalar.push_back({reinterpret_cast<zip_uint8_t*>(const_cast<char*>(p.data())), p.size()});
    zip_source_t* veri =
        girdi.sikistir ? onceden_sikistir(arsiv, sikistirici.get(), girdi) : nullptr;
    const bool sikismis = veri != nullptr;
    if (!veri)
      veri = girdi.parcalar.empty()
                 ? zip_source_buffer(arsiv, girdi.veri.data(), girdi.veri.size(), 0)
                 : zip_source_buffer_fragment(arsiv, parcalar.data(), parcalar.size(), 0);
    if (!veri) vazgec("ZIP arşivine eklenemedi: " + girdi.ad);
    const zip_int64_t sira =
        zip_file_add(arsiv, girdi.ad.c_str(), veri, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (sira < 0) {
      zip_source_free(veri);
      vazgec("ZIP arşivine eklenemedi: " + girdi.ad);
    }
    if (!sikismis &&
        zip_set_file_compression(arsiv, static_cast<zip_uint64_t>(sira),
                                 girdi.sikistir ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) < 0)
      vazgec("ZIP arşivine eklenemedi: " + girdi.ad);
  }
  if (zip_close(arsiv) < 0) vazgec("ZIP arşivi oluşturulamadı");
  return kaynak;
}

// The failure of entry `isim` whose bytes are not what the archive says, for libzip's `kod`.
ZipHatasi bozuk_girdi(const std::string& isim, int kod) {
  zip_error_t hata;
  zip_error_init_with_code(&hata, kod);
  const std::string neden = zip_nedeni(&hata);
  zip_error_fini(&hata);
  return ZipHatasi(isim + " bozuk: " + neden);
}

// A deflated entry of at most HIZLI_SINIR bytes, inflated by libdeflate in one piece into
// exactly the size the central directory declares and checked against its CRC: several times
// faster than libzip's zlib. A stream that runs past the size fails as soon as it does.
std::string hizli_ac(zip_t* arsiv, zip_uint64_t sira, const zip_stat_t& durum,
                     std::size_t arsiv_boyu, const std::string& isim) {
  // A compressed size beyond the archive's own is a lie; nothing is allocated for it.
  if (durum.comp_size > arsiv_boyu) throw bozuk_girdi(isim, ZIP_ER_INCONS);
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> girdi(
      zip_fopen_index(arsiv, sira, ZIP_FL_COMPRESSED), &zip_fclose);
  if (!girdi) throw ZipHatasi(isim + " açılamadı: " + zip_nedeni(zip_get_error(arsiv)));
  std::string sikismis(static_cast<std::size_t>(durum.comp_size), '\0');
  std::size_t okunan = 0;
  while (okunan < sikismis.size()) {
    const zip_int64_t n =
        zip_fread(girdi.get(), sikismis.data() + okunan, sikismis.size() - okunan);
    if (n < 0) throw ZipHatasi(isim + " bozuk: " + zip_nedeni(zip_file_get_error(girdi.get())));
    if (n == 0) throw bozuk_girdi(isim, ZIP_ER_EOF);
    okunan += static_cast<std::size_t>(n);
  }
  const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> acici(
      libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
  if (!acici) throw bozuk_girdi(isim, ZIP_ER_MEMORY);
  std::string sonuc(static_cast<std::size_t>(durum.size), '\0');
  std::size_t cikan = 0;
  switch (libdeflate_deflate_decompress(acici.get(), sikismis.data(), sikismis.size(), sonuc.data(),
                                        sonuc.size(), &cikan)) {
    case LIBDEFLATE_SUCCESS:
      break;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
      throw bozuk_girdi(isim, ZIP_ER_INCONS);  // more than the declared size
    default:
      throw bozuk_girdi(isim, ZIP_ER_COMPRESSED_DATA);
  }
  if (cikan != sonuc.size()) throw bozuk_girdi(isim, ZIP_ER_INCONS);
  if (libdeflate_crc32(0, sonuc.data(), sonuc.size()) != durum.crc)
    throw bozuk_girdi(isim, ZIP_ER_CRC);
  return sonuc;
}

}  // namespace

std::string zip_olustur(const std::vector<ZipGirdisi>& girdiler) {
  const KaynakPtr kaynak = arsiv_kur(girdiler);
  std::string sonuc;
  zip_stat_t durum;
  if (zip_source_stat(kaynak.get(), &durum) == 0 && (durum.valid & ZIP_STAT_SIZE))
    sonuc.reserve(static_cast<std::size_t>(durum.size));
  kaynagi_ver(kaynak.get(), [&](const char* p, std::size_t n) { sonuc.append(p, n); });
  return sonuc;
}

void zip_yaz(const std::filesystem::path& yol, const std::vector<ZipGirdisi>& girdiler) {
  const KaynakPtr kaynak = arsiv_kur(girdiler);
  dosyaya_yaz(yol, [&](const ParcaYazFn& yaz) {
    kaynagi_ver(kaynak.get(), [&](const char* p, std::size_t n) { yaz({p, n}); });
  });
}

ZipArsivi::ZipArsivi(std::string baytlar)
    : baytlar_(std::make_unique<std::string>(std::move(baytlar))) {
  if (baytlar_->empty()) throw ZipDegil("dosya boş");
  zip_error_t hata;
  zip_error_init(&hata);
  zip_source_t* kaynak = zip_source_buffer_create(baytlar_->data(), baytlar_->size(), 0, &hata);
  if (kaynak) {
    arsiv_ = zip_open_from_source(kaynak, ZIP_RDONLY, &hata);
    if (!arsiv_) zip_source_free(kaynak);
  }
  if (!arsiv_) {
    const bool zip_degil =
        zip_error_code_zip(&hata) == ZIP_ER_NOZIP || zip_error_code_zip(&hata) == ZIP_ER_INCONS;
    const std::string neden = zip_nedeni(&hata);
    zip_error_fini(&hata);
    if (zip_degil) throw ZipDegil(neden);
    throw ZipHatasi("ZIP arşivi açılamadı: " + neden);
  }
  zip_error_fini(&hata);
}

ZipArsivi::~ZipArsivi() {
  if (arsiv_) zip_discard(arsiv_);
}

ZipArsivi::ZipArsivi(ZipArsivi&& o) noexcept
    : baytlar_(std::move(o.baytlar_)), arsiv_(std::exchange(o.arsiv_, nullptr)) {}

ZipArsivi& ZipArsivi::operator=(ZipArsivi&& o) noexcept {
  if (this != &o) {
    if (arsiv_) zip_discard(arsiv_);
    baytlar_ = std::move(o.baytlar_);
    arsiv_ = std::exchange(o.arsiv_, nullptr);
  }
  return *this;
}

std::optional<std::string> ZipArsivi::oku(std::string_view ad, std::size_t sinir,
                                          bool harf_duyarsiz) const {
  const std::string isim(ad);
  const zip_int64_t sira = zip_name_locate(arsiv_, isim.c_str(), harf_duyarsiz ? ZIP_FL_NOCASE : 0);
  if (sira < 0) return std::nullopt;
  std::string sonuc;
  zip_stat_t durum;
  if (zip_stat_index(arsiv_, static_cast<zip_uint64_t>(sira), 0, &durum) == 0 &&
      (durum.valid & ZIP_STAT_SIZE) && durum.size <= sinir) {
    constexpr zip_uint64_t GEREKEN =
        ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
    if ((durum.valid & GEREKEN) == GEREKEN && durum.comp_method == ZIP_CM_DEFLATE &&
        durum.encryption_method == ZIP_EM_NONE && durum.size <= HIZLI_SINIR)
      return hizli_ac(arsiv_, static_cast<zip_uint64_t>(sira), durum, baytlar_->size(), isim);
    // Room never written costs no memory.
    sonuc.reserve(static_cast<std::size_t>(durum.size));
  }
  ZipGirdisiOkuyucu okuyucu(*this, isim, sinir, harf_duyarsiz);
  for (std::string_view parca; !(parca = okuyucu.sonraki()).empty();) sonuc += parca;
  return sonuc;
}

std::optional<std::size_t> ZipArsivi::bildirilen_boyut(std::string_view ad) const {
  const std::string isim(ad);
  zip_stat_t durum;
  if (zip_stat(arsiv_, isim.c_str(), 0, &durum) != 0 || !(durum.valid & ZIP_STAT_SIZE))
    return std::nullopt;
  return static_cast<std::size_t>(durum.size);
}

namespace {
constexpr std::size_t PARCA = std::size_t{1} << 16;

ZipHatasi cok_buyuk(const std::string& isim, std::size_t sinir) {
  return ZipHatasi(isim + " çok büyük (" + std::to_string(sinir / (1024 * 1024)) + " MB üstü)");
}
}  // namespace

ZipGirdisiOkuyucu::ZipGirdisiOkuyucu(const ZipArsivi& arsiv, std::string_view ad, std::size_t sinir,
                                     bool harf_duyarsiz)
    : isim_(ad), sinir_(sinir) {
  const zip_int64_t sira =
      zip_name_locate(arsiv.arsiv_, isim_.c_str(), harf_duyarsiz ? ZIP_FL_NOCASE : 0);
  if (sira < 0) return;
  // The size the central directory declares fails a bomb that tells the truth before anything
  // is inflated. It is not trusted beyond that: inflating stops at the bound whatever it says,
  // and at the first byte past the declared size, which libzip would reject at the end.
  zip_stat_t durum;
  if (zip_stat_index(arsiv.arsiv_, static_cast<zip_uint64_t>(sira), 0, &durum) == 0 &&
      (durum.valid & ZIP_STAT_SIZE)) {
    if (durum.size > sinir) throw cok_buyuk(isim_, sinir);
    bildirilen_ = durum.size;
  }
  girdi_ = zip_fopen_index(arsiv.arsiv_, static_cast<zip_uint64_t>(sira), 0);
  if (!girdi_) throw ZipHatasi(isim_ + " açılamadı: " + zip_nedeni(zip_get_error(arsiv.arsiv_)));
  parca_ = std::make_unique<char[]>(PARCA);
}

ZipGirdisiOkuyucu::~ZipGirdisiOkuyucu() {
  if (girdi_) zip_fclose(girdi_);
}

std::string_view ZipGirdisiOkuyucu::sonraki() {
  if (!girdi_) return {};
  const zip_int64_t n = zip_fread(girdi_, parca_.get(), PARCA);
  if (n < 0) throw ZipHatasi(isim_ + " bozuk: " + zip_nedeni(zip_file_get_error(girdi_)));
  if (static_cast<std::size_t>(n) > sinir_ - verilen_) throw cok_buyuk(isim_, sinir_);
  if (bildirilen_ && static_cast<zip_uint64_t>(n) > *bildirilen_ - verilen_)
    throw bozuk_girdi(isim_, ZIP_ER_INCONS);
  verilen_ += static_cast<std::size_t>(n);
  return {parca_.get(), static_cast<std::size_t>(n)};
}

}  // namespace donusum
