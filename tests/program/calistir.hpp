#pragma once
// Runs a built program as a user would and keeps what it printed on each stream.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/yollar.hpp"
#include "tests/ortak/gecici_klasor.hpp"

namespace donusum::test {

struct Cikti {
  std::string standart;  // standard output, byte for byte
  std::string hata;      // standard error
  int durum = -1;        // the exit status, or 128 + the signal that ended it
  std::vector<std::string> satirlar() const {
    std::vector<std::string> sonuc;
    for (std::size_t bas = 0, son; (son = standart.find('\n', bas)) != std::string::npos;
         bas = son + 1)
      sonuc.push_back(standart.substr(bas, son - bas));
    return sonuc;
  }
};

// Quotes a path for the shell.
inline std::string tirnakla(const std::filesystem::path& yol) {
  std::string sonuc = "'";
  for (const char c : yol_metni(yol)) sonuc += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return sonuc + "'";
}

// Runs `program` with the shell words `argumanlar`, without a display; `ortam` goes before it
// ("QT_QPA_PLATFORM=offscreen timeout 2"). It runs in `klasor`, or in the tests' own folder.
inline Cikti calistir(const std::filesystem::path& program, const std::string& argumanlar,
                      const std::string& ortam = "", const std::filesystem::path& klasor = {}) {
  GeciciKlasor t;
  const auto hata_dosyasi = t / "stderr";
  const std::string komut = (klasor.empty() ? "" : "cd " + tirnakla(klasor) + " && ") +
                            "env -u DISPLAY -u WAYLAND_DISPLAY " + ortam + " " + tirnakla(program) +
                            " " + argumanlar + " 2>" + tirnakla(hata_dosyasi);
  Cikti cikti;
  FILE* boru = popen(komut.c_str(), "r");
  char tampon[4096];
  for (std::size_t n; (n = fread(tampon, 1, sizeof tampon, boru)) > 0;)
    cikti.standart.append(tampon, n);
  const int durum = pclose(boru);
  cikti.durum = WIFEXITED(durum) ? WEXITSTATUS(durum) : 128 + WTERMSIG(durum);
  cikti.hata = dosyayi_oku(hata_dosyasi);
  return cikti;
}

}  // namespace donusum::test
