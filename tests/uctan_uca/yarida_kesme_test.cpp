// A conversion killed at any moment leaves either the old target or a complete new one.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <thread>

#include "core/model.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "udf/udf_yaz.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

// A few hundred pages: long enough to be killed while the target is being written.
Document buyuk_belge() {
  Document belge;
  for (int i = 0; i < 3000; ++i) {
    Paragraph p;
    p.align = 3;
    p.segs.push_back(make_segment("Madde " + std::to_string(i) + ": ", true));
    p.segs.push_back(
        make_segment("Davacı vekili, müvekkilinin alacağının tahsili için icra takibine "
                     "girişildiğini, borçlunun itirazı üzerine takibin durduğunu beyan "
                     "etmiştir."));
    belge.blocks.push_back(std::move(p));
    // Blocks 0, 50 and so on up to 2950 are each followed by a one-row table, 60 in all, so the
    // writers meet both block kinds.
    if (i % 50 == 0) {
      TableRow satir;
      for (const char* hucre : {"Taraf", "Vekil"})
        satir.cells.push_back(Cell{make_paragraph({make_segment(hucre)})});
      Table tablo;
      tablo.rows.push_back(std::move(satir));
      belge.blocks.emplace_back(std::in_place_type<Table>, std::move(tablo));
    }
  }
  return belge;
}

// Returns the raw status from waitpid, so 0 means a normal exit with code 0. A negative kesme lets
// the child run to its end; 0 kills it without any sleep.
int calistir(const fs::path& klasor, const char* mod, std::chrono::milliseconds kesme) {
  const pid_t cocuk = fork();
  if (cocuk == 0) {
    execl(DORVELIN_UZERINE_YAZAN, DORVELIN_UZERINE_YAZAN, mod, klasor.c_str(), nullptr);
    // Reached only when execl fails. _exit ends the forked copy at once, without running the test
    // program's own exit handlers.
    _exit(127);
  }
  if (kesme.count() >= 0) {
    std::this_thread::sleep_for(kesme);
    // A child that has already finished stays a zombie until waitpid below, so its pid cannot have
    // passed to another process.
    kill(cocuk, SIGKILL);
  }
  int durum = 0;
  waitpid(cocuk, &durum, 0);
  return durum;
}

bool tam_pdf(const std::string& baytlar) {
  // The end marker must lie in the last 64 bytes, so a file cut off earlier does not pass on its
  // header alone.
  return baytlar.starts_with("%PDF-") &&
         baytlar.find("%%EOF", baytlar.size() > 64 ? baytlar.size() - 64 : 0) != std::string::npos;
}

bool tam_zip(const fs::path& yol) {
  int hata = 0;
  // ZIP_CHECKCONS makes libzip check the archive's structure more strictly while opening it.
  zip_t* arsiv = zip_open(yol.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &hata);
  if (!arsiv) return false;
  zip_discard(arsiv);
  return true;
}

TEST(YaridaKesme, HedefYaEskiKalirYaTamYazilir) {
  const struct {
    const char* mod;
    const char* klasor_adi;
    const char* uzanti;
  } modlar[] = {{"udf2pdf", "PDF DOSYALAR", ".pdf"}, {"udf2docx", "WORD DOSYALAR", ".docx"}};
  test::GeciciKlasor t;
  udf_yaz(buyuk_belge(), t / "dava.udf");

  for (const auto& m : modlar) {
    SCOPED_TRACE(m.mod);
    const fs::path hedef = t / m.klasor_adi / (std::string("dava") + m.uzanti);
    const auto bas = Saat::now();
    // This uninterrupted run proves that the conversion works and gives the time from which the
    // kill moments are derived.
    ASSERT_EQ(calistir(t.yol(), m.mod, std::chrono::milliseconds(-1)), 0);
    const auto sure = std::chrono::duration_cast<std::chrono::milliseconds>(Saat::now() - bas);

    const std::string eski = "önceki çıktı";
    int eski_kalan = 0, yeni_tam = 0;
    for (int adim = 0; adim < 8; ++adim) {
      // The old content is put back before each step, since an earlier step may have left a new
      // file.
      t.yaz(fs::path(m.klasor_adi) / (std::string("dava") + m.uzanti), eski);
      // The kills spread over the measured time: if it was 800 ms, they come after 0, 100 and so
      // on up to 700 ms.
      calistir(t.yol(), m.mod, sure * adim / 8);
      const std::string simdi = test::dosyayi_oku(hedef);
      if (simdi == eski) {
        ++eski_kalan;
      } else {
        ++yeni_tam;
        EXPECT_TRUE(m.uzanti == std::string(".pdf") ? tam_pdf(simdi) : tam_zip(hedef))
            << "kesme adımı " << adim;
      }
    }
    EXPECT_GT(eski_kalan, 0);  // the kills did land during the run
  }
}

}  // namespace
}  // namespace donusum
#endif
