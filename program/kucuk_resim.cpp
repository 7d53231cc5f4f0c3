#include "program/kucuk_resim.hpp"

#include <charconv>
#include <exception>

#include "core/guvenli_yaz.hpp"
#include "core/yollar.hpp"
#include "program/alt_surec.hpp"
#include "program/pdf_yazici_yukleyici.hpp"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace donusum {

namespace {

#ifndef _WIN32
// The time is up: what was being written goes, and no thumbnail is made.
extern "C" void sure_doldu(int) {
  if (const char* yarim = yarim_dosya()) unlink(yarim);
  _exit(1);
}

void sinirla() {
  yarim_dosyalari_izle();
  struct sigaction eylem {};
  eylem.sa_handler = sure_doldu;
  sigemptyset(&eylem.sa_mask);
  sigaction(SIGALRM, &eylem, nullptr);
  alarm(static_cast<unsigned>(KUCUK_RESIM_SURESI.count()));
  // The libraries' code and read-only data are shared and not counted; what a document makes
  // is.
  if (ADRES_SINIRI_VAR) {
    const rlimit sinir{static_cast<rlim_t>(KUCUK_RESIM_BELLEGI),
                       static_cast<rlim_t>(KUCUK_RESIM_BELLEGI)};
    setrlimit(RLIMIT_DATA, &sinir);
  }
}
#else
void sinirla() {}
#endif

}  // namespace

int kucuk_resim_komutu(const std::string& boyut, const std::string& girdi,
                       const std::string& cikti) {
  int kenar = 0;
  const auto [son, hata] = std::from_chars(boyut.data(), boyut.data() + boyut.size(), kenar);
  if (hata != std::errc() || son != boyut.data() + boyut.size() || kenar <= 0) return 1;
  sinirla();
  try {
    guvenli_yaz(utf8_yol(cikti), udf_kucuk_resim(utf8_yol(girdi), kenar));
    return 0;
  } catch (...) {
    return 1;  // a file manager shows its own icon instead
  }
}

}  // namespace donusum
