#pragma once
// The four modes of MODLAR and pdf2udf's text road with converters of the tests' own: each
// writes a short target ("metin" for the text road), fails for sources whose name holds
// "bozuk", and can be held at a chosen call.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/guvenli_yaz.hpp"
#include "core/hatalar.hpp"
#include "program/modlar.hpp"
#include "core/yollar.hpp"

namespace donusum::test {

// Holds the converter at its n-th call until released.
struct Kapi {
  std::mutex kilit;
  std::condition_variable sinyal;
  int tutulacak = 0;  // 0: hold none
  bool tutuluyor = false;
  bool birakildi = false;
  std::atomic<int> cagri = 0;

  bool bekliyor() {
    const std::lock_guard k(kilit);
    return tutuluyor;
  }
  void birak() {
    const std::lock_guard k(kilit);
    birakildi = true;
    sinyal.notify_all();
  }
};

inline std::vector<Mod> deneme_modlari(std::shared_ptr<Kapi> kapi) {
  std::vector<Mod> modlar = MODLAR();
  modlar.push_back(METIN_MODU());
  for (Mod& m : modlar)
    m.fn = [kapi, metin = m.anahtar == METIN_MODU_ANAHTARI](
               const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
               const LogFn&) {
      if (++kapi->cagri == kapi->tutulacak) {
        std::unique_lock k(kapi->kilit);
        kapi->tutuluyor = true;
        kapi->sinyal.wait(k, [&] { return kapi->birakildi; });
      }
      if (yol_metni(kaynak.filename()).find("bozuk") != std::string::npos)
        throw UdfHatasi("content.xml bulunamadı");
      guvenli_yaz(hedef, metin ? "metin" : "çıktı");
    };
  return modlar;
}

}  // namespace donusum::test
