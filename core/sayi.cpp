/*
 * Converts between numbers and text with std::to_chars and std::from_chars, which ignore the
 * locale. The readers trim through sayi_kirp and accept a text only if all that remains is one
 * number, so "12px" gives nullopt.
 */
#include "core/sayi.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/metin.hpp"

namespace donusum {

std::string genel_sayi(double deger) {
  char tampon[32];
  const auto sonuc =
      std::to_chars(tampon, tampon + sizeof tampon, deger, std::chars_format::general, 6);
  return std::string(tampon, sonuc.ptr);
}

namespace {
// Numbers as written need no trimming; only text that may carry white space goes to kirp.
std::string_view sayi_kirp(std::string_view m) {
  // Bytes from 0x7F up also go to kirp, since they may belong to a multi-byte space.
  const auto duz = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > ' ' && u < 0x7F;
  };
  return !m.empty() && duz(m.front()) && duz(m.back()) ? m : kirp(m);
}
}  // namespace

std::optional<double> sayi_oku(std::string_view metin) {
  // Most numbers in a file are short whole numbers ("12"), exact as doubles.
  if (!metin.empty() && metin.size() <= 15 &&
      std::all_of(metin.begin(), metin.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // 15 digits stay below 2^53, about 9.007e15, so neither the sum nor the cast loses anything.
    long long n = 0;
    for (const char c : metin) n = n * 10 + (c - '0');
    return static_cast<double>(n);
  }
  metin = sayi_kirp(metin);
  // std::from_chars refuses a leading plus sign, so one is taken off here.
  if (!metin.empty() && metin.front() == '+') metin.remove_prefix(1);
  if (metin.empty() || metin.front() == '+') return std::nullopt;
  double deger = 0.0;
  const auto [son, hata] = std::from_chars(metin.data(), metin.data() + metin.size(), deger);
  // isfinite turns away "inf" and "nan", which std::from_chars accepts.
  if (hata != std::errc() || son != metin.data() + metin.size() || !std::isfinite(deger))
    return std::nullopt;
  return deger;
}

std::optional<long long> tam_sayi_oku(std::string_view metin) {
  metin = sayi_kirp(metin);
  if (!metin.empty() && metin.front() == '+') metin.remove_prefix(1);
  if (metin.empty() || metin.front() == '+') return std::nullopt;
  long long deger = 0;
  const auto [son, hata] = std::from_chars(metin.data(), metin.data() + metin.size(), deger);
  if (hata != std::errc() || son != metin.data() + metin.size()) return std::nullopt;
  return deger;
}

std::optional<long long> doyan_tam_sayi_oku(std::string_view metin) {
  // Only a text that fails here is looked at again, to tell overflow from malformed input:
  // "99999999999999999999" gives the largest long long, "12a" and "-" give nullopt.
  if (const auto deger = tam_sayi_oku(metin)) return deger;
  metin = sayi_kirp(metin);
  const bool eksi = !metin.empty() && metin.front() == '-';
  if (!metin.empty() && (metin.front() == '+' || eksi)) metin.remove_prefix(1);
  if (metin.empty()) return std::nullopt;
  for (const char c : metin)
    if (c < '0' || c > '9') return std::nullopt;
  // Only digits, so the number was too large for the type.
  return eksi ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
}

}  // namespace donusum
