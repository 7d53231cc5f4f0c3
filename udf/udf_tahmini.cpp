#include "udf/udf_tahmini.hpp"

#include <zip.h>

#include <algorithm>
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

  // Stops at each "=", rarer than any letter, and looks back for the name; the name may be cut
  // between two pieces, so the end of the last piece is kept in `kuyruk_`.
  std::size_t ara(std::string_view p, std::size_t i) {
    constexpr std::size_t AD = NITELIK.size() - 1;  // the name without its "="
    for (std::size_t j = p.find('=', i); j != std::string_view::npos; j = p.find('=', j + 1)) {
      const bool var = j >= AD ? p.substr(j - AD, AD) == NITELIK.substr(0, AD)
                               : kuyruk_.size() + j >= AD &&
                                     (kuyruk_.substr(kuyruk_.size() + j - AD) +
                                      std::string(p.substr(0, j))) == NITELIK.substr(0, AD);
      if (var) {
        durum_ = Durum::tirnak;
        kuyruk_.clear();
        return j + 1;
      }
    }
    // The last bytes, joined to what came before when the piece is shorter than the name.
    kuyruk_ += p.substr(p.size() - std::min(AD, p.size() - i));
    if (kuyruk_.size() > AD) kuyruk_.erase(0, kuyruk_.size() - AD);
    return p.size();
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
        bak(true);
        durum_ = Durum::ariyor;
        return i + 1;
      }
      if (!base64_harfi(c)) continue;
      base64_ += c;
      // PNG and GIF give their size in the first bytes; a JPEG's frame header may come later,
      // looked for again each time the bytes double.
      const std::size_t n = base64_.size();
      if (((n >= ILK_BAKIS && (n & (n - 1)) == 0) || n >= BASE64_SINIRI) &&
          bak(n >= BASE64_SINIRI)) {
        durum_ = Durum::atliyor;
        return i + 1;
      }
    }
    return i;
  }

  // Whether the picture is settled: its size counted, or none to be had from more bytes.
  bool bak(bool son) {
    const auto bas = base64_coz(std::string_view(base64_).substr(0, base64_.size() / 4 * 4));
    bool bitti = true;
    if (const auto boyut = bas ? resim_boyutu(*bas) : std::nullopt)
      toplam_ += static_cast<std::uint64_t>(boyut->genislik) *
                 static_cast<std::uint64_t>(boyut->yukseklik) * 4;
    else
      bitti = son || !bas || !bas->starts_with("\xFF\xD8\xFF");
    if (bitti) base64_.clear();
    return bitti;
  }

  static constexpr std::size_t ILK_BAKIS = 64;
  static constexpr std::size_t BASE64_SINIRI = RESIM_BASI / 3 * 4;
  Durum durum_ = Durum::ariyor;
  std::string kuyruk_;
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
