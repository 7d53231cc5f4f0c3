#pragma once
// The converter that the worker-process tests run in their children, forked from the test or
// started from the test program (its main hands `--alt-surec` to it): it copies the source,
// and goes down in the way its name says.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/guvenli_yaz.hpp"
#include "core/mod.hpp"
#include "core/sure_bekcisi.hpp"
#include "core/yollar.hpp"

namespace donusum::test {

inline void dusen_donusturucu(const std::filesystem::path& k, const std::filesystem::path& h,
                              const LogFn&) {
  const std::string ad = yol_metni(k.stem());
  if (ad == "coken") std::abort();
  if (ad == "bozan") std::raise(SIGSEGV);
  if (ad == "asiri") {
    // 64 GB at most, in pieces as a decoder takes them, every page touched.
    std::vector<std::unique_ptr<char[]>> parcalar;
    for (int i = 0; i < 1024; ++i) {
      parcalar.push_back(std::make_unique<char[]>(std::size_t{64} << 20));
      std::memset(parcalar.back().get(), 1, std::size_t{64} << 20);
    }
  }
  if (ad == "sisiren") {
    // As a C library does: every piece touched, an abort when one cannot be had.
    for (;;) {
      void* parca = std::malloc(std::size_t{64} << 20);
      if (!parca) std::abort();
      std::memset(parca, 1, std::size_t{64} << 20);
    }
  }
  if (ad == "takilan") {
    // Stuck while writing, past a deadline nothing checks.
    const SureBekcisi bekci(std::chrono::steady_clock::now() + std::chrono::milliseconds(50),
                            "resim çözülürken süre doldu");
    guvenli_yaz(h, [](const std::filesystem::path& gecici) {
      std::ofstream(gecici) << "yarım";
      std::this_thread::sleep_for(std::chrono::seconds(60));
    });
  }
  std::filesystem::copy_file(k, h);
}

// The test mode of a mode key: its extensions, with the converter above.
inline Mod dusen_mod(const std::string& anahtar) {
  const std::string kaynak = anahtar.starts_with("udf")    ? ".udf"
                             : anahtar.starts_with("docx") ? ".docx"
                                                           : ".pdf";
  const std::string hedef = anahtar.ends_with("pdf")    ? ".pdf"
                            : anahtar.ends_with("docx") ? ".docx"
                                                        : ".udf";
  return {anahtar, anahtar, kaynak, hedef, dusen_donusturucu};
}

}  // namespace donusum::test
