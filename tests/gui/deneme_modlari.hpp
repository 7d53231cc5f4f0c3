#pragma once
// The four modes of MODLAR and pdf2udf's text road with converters of the tests' own: each
// writes a short target ("metin" for the text road), fails for sources whose name holds
// "bozuk", and can be held at a chosen call.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/guvenli_yaz.hpp"
#include "core/hatalar.hpp"
#include "core/sayfa_ilerlemesi.hpp"
#include "core/yollar.hpp"
#include "program/modlar.hpp"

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
    m.fn = [kapi, metin = m.anahtar == METIN_MODU_ANAHTARI](const std::filesystem::path& kaynak,
                                                            const std::filesystem::path& hedef,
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

// UDF → PDF as the worker processes of the stop's test run it (the test program's main hands
// them `--alt-surec`): a source whose name starts with "yavas" is a large document whose
// target is written for a minute, page by page, into its temporary file; any other is copied.
inline constexpr int YAVAS_SAYFA = 600;
inline Mod yavas_mod() {
  Mod mod = MODLAR().front();
  mod.fn = [](const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
              const LogFn&) {
    if (!yol_metni(kaynak.filename()).starts_with("yavas")) return guvenli_yaz(hedef, "çıktı");
    guvenli_yaz(hedef, [](const std::filesystem::path& gecici) {
      std::ofstream yazilan(gecici);
      for (int sayfa = 1; sayfa <= YAVAS_SAYFA; ++sayfa) {
        yazilan << "sayfa " << sayfa << std::endl;
        sayfa_bildir(sayfa, YAVAS_SAYFA);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  };
  return mod;
}

}  // namespace donusum::test
