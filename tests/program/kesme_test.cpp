// A batch interrupted as a user or a system interrupts it: Ctrl-C (to the whole group),
// SIGTERM and SIGHUP (to the program alone), and SIGKILL, after which the next run cleans up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "core/guvenli_yaz.hpp"
#include "core/model.hpp"
#include "core/yollar.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "udf/udf_yaz.hpp"

extern char** environ;

namespace donusum {
namespace {
namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

constexpr int DOSYA = 300;

// A batch of a few hundred UDFs of a few pages each, hard links of one file.
void toplu_kur(const test::GeciciKlasor& t) {
  Document belge;
  for (int i = 0; i < 120; ++i)
    belge.blocks.push_back(
        make_paragraph({make_segment("Madde " + std::to_string(i) +
                                     ": Davacı vekili, müvekkilinin alacağının tahsili için icra "
                                     "takibine girişildiğini beyan etmiştir.")}));
  fs::create_directories(t / "girdi/alt");
  udf_yaz(belge, t / "girdi/d0.udf");
  for (int i = 1; i < DOSYA; ++i)
    fs::create_hard_link(t / "girdi/d0.udf",
                         t / (i % 4 ? "girdi/d" : "girdi/alt/d") += std::to_string(i) + ".udf");
}

// The program on the batch in a process group of its own, its streams into files.
pid_t baslat(const test::GeciciKlasor& t) {
  posix_spawn_file_actions_t eylemler;
  posix_spawn_file_actions_init(&eylemler);
  posix_spawn_file_actions_addopen(&eylemler, 1, (t / "stdout").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&eylemler, 2, (t / "stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t ozellik;
  posix_spawnattr_init(&ozellik);
  posix_spawnattr_setflags(&ozellik, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&ozellik, 0);
  const std::string girdi = (t / "girdi").native();
  const char* argv[] = {DORVELIN_PROGRAM, "udf2pdf", girdi.c_str(), nullptr};
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, DORVELIN_PROGRAM, &eylemler, &ozellik, const_cast<char* const*>(argv),
                        environ),
            0);
  posix_spawn_file_actions_destroy(&eylemler);
  posix_spawnattr_destroy(&ozellik);
  return pid;
}

int tik_sayisi(const std::string& log) {
  int n = 0;
  for (std::size_t i = 0; (i = log.find("  ✔ ", i)) != std::string::npos; ++i) ++n;
  return n;
}

// Waits until the log holds `tik` done files (or the run has ended); false when it ended.
bool bekle(const test::GeciciKlasor& t, pid_t pid, int tik) {
  const Saat::time_point son = Saat::now() + std::chrono::seconds(60);
  while (Saat::now() < son) {
    if (tik_sayisi(test::dosyayi_oku(t / "stdout")) >= tik) return true;
    int durum = 0;
    if (waitpid(pid, &durum, WNOHANG | WNOWAIT) == pid) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

std::vector<fs::path> geciciler(const fs::path& kok) {
  std::vector<fs::path> sonuc;
  for (const auto& girdi : fs::recursive_directory_iterator(kok))
    if (yol_metni(girdi.path().filename()).starts_with("~$")) sonuc.push_back(girdi.path());
  return sonuc;
}

// Processes of the run still there: the program's forks carry its command line, the workers
// it starts from the program file the run's process id.
std::vector<std::string> kalan_surecler(pid_t ust, const fs::path& girdi) {
  std::vector<std::string> sonuc;
  for (const auto& girdi_ : fs::directory_iterator("/proc")) {
    const std::string ad = yol_metni(girdi_.path().filename());
    if (ad.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string komut = test::dosyayi_oku(girdi_.path() / "cmdline");
    if (komut.find(girdi.native()) != std::string::npos ||
        (komut.find("--alt-surec") != std::string::npos &&
         komut.find('\0' + std::to_string(ust) + '\0') != std::string::npos)) {
      std::replace(komut.begin(), komut.end(), '\0', ' ');
      sonuc.push_back(ad + ": " + komut);
    }
  }
  return sonuc;
}

bool tam_pdf(const fs::path& yol) {
  const std::string baytlar = test::dosyayi_oku(yol);
  return baytlar.starts_with("%PDF-") &&
         baytlar.find("%%EOF", baytlar.size() > 64 ? baytlar.size() - 64 : 0) != std::string::npos;
}

// At several moments of a batch, each signal stops it at once: its status, the cancel line and
// the summary last, every target on disk complete and logged, no temporary file, no worker.
TEST(Kesme, SinyalCalismayiTemizBitirir) {
  test::GeciciKlasor t;
  toplu_kur(t);
  int kesilen = 0;
  for (const int sinyal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const int an : {1, DOSYA / 3, 2 * DOSYA / 3}) {
      SCOPED_TRACE(std::to_string(sinyal) + " after " + std::to_string(an));
      fs::remove_all(t / "girdi/PDF DOSYALAR");
      const pid_t pid = baslat(t);
      const bool suruyor = bekle(t, pid, an);
      // Ctrl-C reaches the whole group, the others the program alone.
      if (suruyor) kill(sinyal == SIGINT ? -pid : pid, sinyal);
      int durum = 0;
      ASSERT_EQ(waitpid(pid, &durum, 0), pid);
      const std::string log = test::dosyayi_oku(t / "stdout");
      EXPECT_TRUE(kalan_surecler(pid, t / "girdi").empty())
          << testing::PrintToString(kalan_surecler(pid, t / "girdi"));
      EXPECT_TRUE(geciciler(t / "girdi").empty()) << testing::PrintToString(geciciler(t / "girdi"));
      std::set<std::string> loglanan, diskte;
      for (std::size_t i = 0; (i = log.find("  ✔ ", i)) != std::string::npos;) {
        i += std::string("  ✔ ").size();
        std::string ad = log.substr(i, log.find('\n', i) - i);
        loglanan.insert(ad.substr(0, ad.size() - 4));
      }
      std::error_code yok;
      for (const auto& g : fs::recursive_directory_iterator(t / "girdi/PDF DOSYALAR", yok)) {
        if (!g.is_regular_file()) continue;
        EXPECT_TRUE(tam_pdf(g.path())) << g.path();
        const std::string goreli = yol_metni(g.path().lexically_relative(t / "girdi/PDF DOSYALAR"));
        diskte.insert(goreli.substr(0, goreli.size() - 4));
      }
      EXPECT_EQ(diskte, loglanan);
      EXPECT_THAT(test::dosyayi_oku(t / "stderr"), testing::IsEmpty());
      ASSERT_TRUE(WIFEXITED(durum)) << durum;
      if (!suruyor || WEXITSTATUS(durum) == 0) {
        // It was done before the signal came.
        EXPECT_EQ(WEXITSTATUS(durum), 0);
        EXPECT_EQ(static_cast<int>(loglanan.size()), DOSYA);
        continue;
      }
      ++kesilen;
      EXPECT_EQ(WEXITSTATUS(durum), 128 + sinyal);
      EXPECT_LT(static_cast<int>(loglanan.size()), DOSYA);
      const std::string bitti = "Bitti: " + std::to_string(loglanan.size()) +
                                " dönüştürüldü, 0 atlandı (hedef zaten var), 0 hata.\n";
      EXPECT_THAT(log, testing::HasSubstr("\n⛔ İptal edildi.\n" + bitti));
      EXPECT_THAT(
          log, testing::EndsWith(
                   bitti +
                   (loglanan.empty() ? "" : "Çıktılar 'PDF DOSYALAR' klasörlerine kaydedildi.\n")));
    }
  }
  EXPECT_GE(kesilen, 5) << "most runs must be interrupted, not finished";
}

// A run killed outright leaves what its workers were writing; the next run that writes into
// that folder removes it, and never the temporary file of a run still going.
TEST(Kesme, OldurulenCalismaninArtiklariniSonrakiSiler) {
  test::GeciciKlasor t;
  toplu_kur(t);
  const pid_t pid = baslat(t);
  bekle(t, pid, 1);
  kill(-pid, SIGKILL);
  int durum = 0;
  waitpid(pid, &durum, 0);
  const std::size_t kalan = geciciler(t / "girdi").size();
  RecordProperty("geride_kalan", static_cast<int>(kalan));
  // Besides: one of a run still going (this test's process), one of a run long gone.
  const fs::path cikti = t / "girdi/PDF DOSYALAR";
  fs::create_directories(cikti);
  const fs::path canli = cikti / ("~$d1.pdf." + gecici_sahibi() + ".0123456789abcdef.tmp");
  const fs::path olu = cikti / "~$d2.pdf.999999999-1.fedcba9876543210.tmp";
  const fs::path baskasi = cikti / "~$d3.pdf.fedcba9876543210.tmp";  // not ours to judge
  for (const fs::path& yol : {canli, olu, baskasi}) std::ofstream(yol) << "yarım";

  const pid_t ikinci = baslat(t);
  ASSERT_EQ(waitpid(ikinci, &durum, 0), ikinci);
  EXPECT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0) << durum;
  EXPECT_THAT(geciciler(t / "girdi"), testing::UnorderedElementsAre(canli, baskasi));
}

// A second signal ends the program at once; its workers still remove what they were writing.
TEST(Kesme, IkinciSinyalHemenBitirir) {
  test::GeciciKlasor t;
  toplu_kur(t);
  const pid_t pid = baslat(t);
  if (!bekle(t, pid, 1)) GTEST_SKIP() << "the run ended before the signals";
  kill(pid, SIGTERM);
  kill(pid, SIGTERM);
  int durum = 0;
  ASSERT_EQ(waitpid(pid, &durum, 0), pid);
  EXPECT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 128 + SIGTERM) << durum;
  // The workers end as their parent goes: within moments, not with it.
  const Saat::time_point son = Saat::now() + std::chrono::seconds(5);
  while ((!geciciler(t / "girdi").empty() || !kalan_surecler(pid, t / "girdi").empty()) &&
         Saat::now() < son)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(geciciler(t / "girdi").empty()) << testing::PrintToString(geciciler(t / "girdi"));
  EXPECT_TRUE(kalan_surecler(pid, t / "girdi").empty());
}

}  // namespace
}  // namespace donusum
#endif
