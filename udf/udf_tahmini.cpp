#include "udf/udf_tahmini.hpp"

#include <zip.h>

#include <string_view>
#include <system_error>

#include "core/resim.hpp"
#include "udf/base64.hpp"
#include "udf/udf_bicimi.hpp"
#include "udf/udf_oku.hpp"

namespace donusum {

namespace {
using ZipGirdiPtr = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

constexpr std::string_view NITELIK = "imageData=";
constexpr std::size_t PARCA = std::size_t{64} << 10;

bool base64_harfi(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Finds the imageData attributes in content.xml as it streams past and collects the first
// Base64 characters of each. A token search, not a parse: an estimate only needs the pictures
// that UDF writers store the usual way, as that attribute.
class ResimTarayici {
 public:
  void ekle(std::string_view parca) {
    for (std::size_t i = 0; i < parca.size();) {
      if (durum_ == Durum::ariyor) {
        i = ara(parca, i);
      } else if (durum_ == Durum::tirnak) {
        const char c = parca[i++];
        if (c == '"' || c == '\'') {
          tirnak_ = c;
          durum_ = Durum::topluyor;
          base64_.clear();
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
          durum_ = Durum::ariyor;
        }
      } else {
        i = topla(parca, i);
      }
    }
  }
  std::uint64_t toplam() const { return toplam_; }

 private:
  enum class Durum { ariyor, tirnak, topluyor, atliyor };

  // The name may be cut between two pieces: its matched part so far is kept in `eslesen_`.
  std::size_t ara(std::string_view p, std::size_t i) {
    for (; i < p.size(); ++i) {
      if (p[i] == NITELIK[eslesen_]) {
        if (++eslesen_ == NITELIK.size()) {
          eslesen_ = 0;
          durum_ = Durum::tirnak;
          return i + 1;
        }
      } else {
        eslesen_ = p[i] == NITELIK[0] ? 1 : 0;
      }
    }
    return i;
  }

  std::size_t topla(std::string_view p, std::size_t i) {
    if (durum_ == Durum::atliyor) {
      const std::size_t son = p.find(tirnak_, i);
      if (son == std::string_view::npos) return p.size();
      durum_ = Durum::ariyor;
      return son + 1;
    }
    for (; i < p.size(); ++i) {
      const char c = p[i];
      if (c == tirnak_) {
        bitir();
        durum_ = Durum::ariyor;
        return i + 1;
      }
      if (base64_harfi(c)) base64_ += c;
      if (base64_.size() >= BASE64_SINIRI) {
        bitir();
        durum_ = Durum::atliyor;
        return i + 1;
      }
    }
    return i;
  }

  void bitir() {
    base64_.resize(base64_.size() / 4 * 4);
    if (const auto bas = base64_coz(base64_)) toplam_ += resim_bellegi(*bas);
    base64_.clear();
  }

  static constexpr std::size_t BASE64_SINIRI = RESIM_BASI / 3 * 4;
  Durum durum_ = Durum::ariyor;
  std::size_t eslesen_ = 0;
  char tirnak_ = '"';
  std::string base64_;
  std::uint64_t toplam_ = 0;
};
}  // namespace

ZipPtr zip_dosyasi_ac(const std::filesystem::path& yol) {
  ZipPtr bos(nullptr, &zip_discard);
  std::error_code hata;
  // A FIFO or device would block or never end; a file swapped in after this check is read as
  // whatever it is, which an estimate can afford.
  if (!std::filesystem::is_regular_file(yol, hata)) return bos;
  zip_error_t zhata;
  zip_error_init(&zhata);
#ifdef _WIN32
  zip_source_t* kaynak = zip_source_win32w_create(yol.c_str(), 0, -1, &zhata);
#else
  zip_source_t* kaynak = zip_source_file_create(yol.c_str(), 0, -1, &zhata);
#endif
  zip_error_fini(&zhata);
  if (!kaynak) return bos;
  zip_t* arsiv = zip_open_from_source(kaynak, ZIP_RDONLY, nullptr);
  if (!arsiv) {
    zip_source_free(kaynak);
    return bos;
  }
  return ZipPtr(arsiv, &zip_discard);
}

std::string girdi_basi(zip_file_t* girdi, std::size_t sinir) {
  std::string bas(sinir, '\0');
  std::size_t n = 0;
  while (n < sinir) {
    const zip_int64_t okunan = zip_fread(girdi, bas.data() + n, sinir - n);
    if (okunan <= 0) break;
    n += static_cast<std::size_t>(okunan);
  }
  bas.resize(n);
  return bas;
}

std::uint64_t resim_bellegi(const std::string& bas) {
  const auto boyut = resim_boyutu(bas);
  return boyut ? static_cast<std::uint64_t>(boyut->genislik) *
                     static_cast<std::uint64_t>(boyut->yukseklik) * 4
               : 0;
}

std::uint64_t udf_resim_bellegi(const std::filesystem::path& yol) {
  try {
    const ZipPtr arsiv = zip_dosyasi_ac(yol);
    if (!arsiv) return 0;
    const std::string ad(ICERIK_GIRDISI);
    ZipGirdiPtr girdi(zip_fopen(arsiv.get(), ad.c_str(), 0), &zip_fclose);
    if (!girdi) return 0;
    ResimTarayici tarayici;
    std::string parca(PARCA, '\0');
    for (std::size_t okunan = 0; okunan < EN_BUYUK_ICERIK;) {
      const zip_int64_t n = zip_fread(girdi.get(), parca.data(), parca.size());
      if (n <= 0) break;  // the end, or damage from here on: what was found counts
      tarayici.ekle(std::string_view(parca.data(), static_cast<std::size_t>(n)));
      okunan += static_cast<std::size_t>(n);
    }
    return tarayici.toplam();
  } catch (...) {  // std::bad_alloc, the only thing that can be thrown here
    return 0;
  }
}

}  // namespace donusum
