// Pictures cost one document bounded memory: eight different 10000 × 10000 PNGs, which once
// took 3.4 GB decoded at full size all at once, convert in a child process whose address
// space is limited to 1.5 GB, straight from a UDF and through a DOCX. Normal build only: the
// sanitizers reserve more address space than the limit.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "pdf_out/pdf_yaz.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/pdf_out/pdf_okuyucu.hpp"
#include "tests/pdf_out/resim_uret.hpp"
#include "udf/udf_yaz.hpp"
#include "word/okuma/docx_oku.hpp"
#include "word/yazma/docx_yaz.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;

struct Cocuk {
  int durum = 0;
  long tepe_kb = 0;  // peak resident memory
};

// Runs `is` in a child process limited to `sinir` bytes of address space.
Cocuk sinirli_calistir(rlim_t sinir, const std::function<void()>& is) {
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit r{sinir, sinir};
    setrlimit(RLIMIT_AS, &r);
    try {
      is();
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  Cocuk c;
  rusage kullanim{};
  wait4(pid, &c.durum, 0, &kullanim);
  c.tepe_kb = kullanim.ru_maxrss;
  return c;
}

TEST(BuyukResim, SekizDevResimSinirliBellekte) {
  test::GeciciKlasor t;
  Document belge;
  for (int i = 0; i < 8; ++i)
    belge.blocks.push_back(
        Image{test::cizgili_png(10000, 10000, i), false, std::nullopt, std::nullopt});
  udf_yaz(belge, t / "dev.udf");
  docx_yaz(belge, t / "dev.docx");
  belge = {};
  const auto kayit = [](const std::string&) {};
  const std::pair<const char*, std::function<void()>> durumlar[] = {
      {"udf", [&] { udf2pdf_cevir(t / "dev.udf", t / "udf.pdf", kayit); }},
      {"docx",
       [&] {
         docx2udf_cevir(t / "dev.docx", t / "docx.udf", kayit);
         udf2pdf_cevir(t / "docx.udf", t / "docx.pdf", kayit);
       }},
  };
  for (const auto& [ad, is] : durumlar) {
    SCOPED_TRACE(ad);
    const Cocuk c = sinirli_calistir(rlim_t{1536} << 20, is);
    ASSERT_TRUE(WIFEXITED(c.durum) && WEXITSTATUS(c.durum) == 0) << c.durum;
    EXPECT_LT(c.tepe_kb, 600L << 10);
    RecordProperty(std::string(ad) + "_tepe_kb", std::to_string(c.tepe_kb));
    const std::string pdf = test::dosyayi_oku(t / (std::string(ad) + ".pdf"));
    EXPECT_GE(test::pdf_oku(pdf).sayfa(), 8u);  // one picture a page, through Word a last paragraph
    std::size_t resim = 0;
    for (std::size_t i = pdf.find("/Subtype /Image"); i != std::string::npos;
         i = pdf.find("/Subtype /Image", i + 1))
      ++resim;
    EXPECT_EQ(resim, 8u);
  }
}

}  // namespace
}  // namespace donusum
#endif
