// A batch of 200 one-page files of each mode converted in worker processes (surecli_mod with
// children forked by the fork server, HazirSurecler) against the same batch converted in the
// process's own threads (ic::toplu_donustur), on one worker and on all cores, each iteration over
// the targets of the last. Two ways:
//   sicak  every batch in this process, warmed first by one batch of each mode: the children
//          fork from a process that has loaded and cached everything (and is large for it);
//   soguk  every batch in a fresh copy of this program, as in a run of the command line: the
//          children fork from a process that has converted nothing and each sets itself up;
//          with one worker the copy runs on one core, as under `taskset -c N`.
// The time is the batch's own: from before the server is forked to after the last child has
// ended, without the start of the program. `surec/catal` is the server forked and ended
// without a file. Prints the median times and their ratio per mode
// and worker count against the aim (at most 1.15 on one worker, at most 1 on all cores), and
// the load average, as the machine is shared.
//   build/bench/toplu/surec_bench [--benchmark_filter=udf2pdf ...]
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/is_butcesi.hpp"
#include "core/model.hpp"
#include "core/toplu_donustur.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "program/alt_surec.hpp"
#include "program/modlar.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "udf/udf_yaz.hpp"
#include "word/yazma/docx_yaz.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;

constexpr int DOSYA = 200;
constexpr const char* PARTI_ARGUMANI = "--parti";
// Wall time a case aims at; each runs at least twice and at most 15 times.
constexpr double DURUM_SANIYESI = 3.0;

// A court document of one page: a heading and a few paragraphs of plain text.
Document belge() {
  const std::string cumle =
      "Davacı vekili dilekçesinde özetle; müvekkili ile davalı arasında imzalanan kira "
      "sözleşmesi uyarınca aylık kira bedelinin ödenmediğini ileri sürmüştür. ";
  Document b;
  b.blocks.push_back(
      make_paragraph({make_segment("T.C. İSTANBUL 3. ASLİYE HUKUK MAHKEMESİ", true)}, 1));
  for (int i = 0; i < 6; ++i)
    b.blocks.push_back(make_paragraph(
        {make_segment(std::to_string(i + 1) + ". ", true), make_segment(cumle + cumle + cumle)}, 3,
        0, 0, 28.35, 0, 6));
  return b;
}

// DOSYA copies of one file written by `yaz`, named dava-000.<uzanti> on.
template <class Yaz>
void klasor_doldur(const fs::path& klasor, const std::string& uzanti, Yaz yaz) {
  fs::create_directories(klasor);
  const fs::path ilk = klasor / ("dava-000" + uzanti);
  yaz(ilk);
  for (int i = 1; i < DOSYA; ++i) {
    char ad[32];
    std::snprintf(ad, sizeof ad, "dava-%03d", i);
    fs::copy_file(ilk, klasor / (ad + uzanti));
  }
}

std::string yuk_ortalamasi() {
  std::ifstream dosya("/proc/loadavg");
  std::string bir, bes, onbes;
  dosya >> bir >> bes >> onbes;
  return bir.empty() ? "?" : bir + " " + bes + " " + onbes;
}

double yuk_bir_dakika() {
  std::ifstream dosya("/proc/loadavg");
  double yuk = -1;
  dosya >> yuk;
  return yuk;
}

// This process's resident memory in MB.
double yerlesik_mb() {
  std::ifstream dosya("/proc/self/status");
  std::string ad;
  while (dosya >> ad)
    if (ad == "VmRSS:") {
      double kb = 0;
      dosya >> kb;
      return kb / 1024;
    }
  return 0;
}

double saniye_gecti(std::chrono::steady_clock::time_point bas) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - bas).count();
}

// The threads of this process.
int is_parcacigi_sayisi() {
  std::error_code e;
  int adet = 0;
  for (fs::directory_iterator g("/proc/self/task", e); !e && g != fs::directory_iterator();
       g.increment(e))
    ++adet;
  return adet;
}

// A batch's wall seconds (negative when not every file converted), and the user and system
// CPU seconds and page faults it took, in its children too.
struct Olcum {
  double sure = -1;
  double kullanici = 0;
  double sistem = 0;
  double sayfa_hatasi = 0;
};

// The CPU and page faults of this process so far and of its children that have ended.
Olcum islemci() {
  Olcum o;
  for (const int kim : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage r{};
    getrusage(kim, &r);
    o.kullanici += static_cast<double>(r.ru_utime.tv_sec) + r.ru_utime.tv_usec * 1e-6;
    o.sistem += static_cast<double>(r.ru_stime.tv_sec) + r.ru_stime.tv_usec * 1e-6;
    o.sayfa_hatasi += static_cast<double>(r.ru_minflt + r.ru_majflt);
  }
  return o;
}

// One batch, `surecli` in children forked for it; no figures when they cannot be forked. With
// no mode the children are forked and ended without a file.
Olcum parti(const Mod* mod, const fs::path& klasor, int isci, bool surecli) {
  // HazirSurecler forks nothing from a process with other threads; its workers would start
  // theirs from the program file, which is another thing to measure.
  if (surecli && is_parcacigi_sayisi() != 1) return {};
  const Olcum once = islemci();
  const auto bas = std::chrono::steady_clock::now();
  bool tamam = true;
  if (!mod) {
    HazirSurecler hazir(MODLAR().front(), isci);
  } else {
    const Mod calisan = surecli ? surecli_mod(*mod,
                                              std::make_shared<HazirSurecler>(
                                                  *mod, std::min(isci, DOSYA), surec_payi(isci)),
                                              surec_payi(isci))
                                : *mod;
    tamam = toplu_donustur(calisan, {klasor},
                           Secenekler{.alt_dahil = false, .uzerine_yaz = true, .isci = isci},
                           [](const std::string&) {}, {}, {})
                .donusturulen == DOSYA;
  }
  const double sure = saniye_gecti(bas);
  const Olcum sonra = islemci();
  return {tamam ? sure : -1, sonra.kullanici - once.kullanici, sonra.sistem - once.sistem,
          sonra.sayfa_hatasi - once.sayfa_hatasi};
}

// Poppler sets its shared colour profiles up on the first page it renders, without a lock:
// two first renders on two threads corrupt the heap. One file on this thread first.
void poppler_hazirla(const Mod& mod, const fs::path& klasor, const fs::path& hedef) {
  if (mod.anahtar == "pdf2udf") mod.fn(klasor / "dava-000.pdf", hedef, {});
}

struct Durum {
  const Mod* mod;  // none for surec/catal
  fs::path klasor;
  int isci;
  bool surecli;
  bool soguk;
};

using Sureler = std::map<std::string, std::vector<double>>;

// The batch in a fresh copy of this program, which prints its figures.
Olcum soguk_parti(const Durum& d) {
  const std::string komut = "'" + fs::read_symlink("/proc/self/exe").string() + "' " +
                            PARTI_ARGUMANI + " " + (d.mod ? d.mod->anahtar : "catal") + " " +
                            std::to_string(d.isci) + " " + (d.surecli ? "1" : "0") + " '" +
                            d.klasor.string() + "'";
  Olcum olcum;
  FILE* boru = popen(komut.c_str(), "r");
  if (!boru) return olcum;
  if (std::fscanf(boru, "%lf %lf %lf %lf", &olcum.sure, &olcum.kullanici, &olcum.sistem,
                  &olcum.sayfa_hatasi) != 4)
    olcum.sure = -1;
  if (pclose(boru) != 0) olcum.sure = -1;
  return olcum;
}

void calistir(benchmark::State& st, const Durum& d, Sureler& sureler, const std::string& ad) {
  st.counters["yuk"] = yuk_bir_dakika();
  double kullanici = 0, sistem = 0, sayfa_hatasi = 0;
  for (auto _ : st) {
    const Olcum o = d.soguk ? soguk_parti(d) : parti(d.mod, d.klasor, d.isci, d.surecli);
    if (o.sure < 0) {
      st.SkipWithError("toplu dönüştürme tamamlanmadı");
      break;
    }
    st.SetIterationTime(o.sure);
    sureler[ad].push_back(o.sure);
    kullanici += o.kullanici;
    sistem += o.sistem;
    sayfa_hatasi += o.sayfa_hatasi;
  }
  // CPU milliseconds and thousands of page faults of a batch, children included.
  const double n = std::max<double>(1, static_cast<double>(st.iterations()));
  st.counters["kullanici_ms"] = kullanici * 1e3 / n;
  st.counters["sistem_ms"] = sistem * 1e3 / n;
  st.counters["hata_bin"] = sayfa_hatasi * 1e-3 / n;
}

double ortanca(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The child's side of soguk_parti: MOD ISCI SURECLI KLASOR.
int parti_calis(char** arg) {
  const Mod* mod = mod_bul(arg[0]);
  const fs::path klasor = arg[3];
  const int isci = std::atoi(arg[1]);
  const bool surecli = std::string(arg[2]) == "1";
  // One worker runs on one core, as `taskset -c N` would run the program: its children too.
  if (isci == 1) {
    cpu_set_t tek;
    CPU_ZERO(&tek);
    CPU_SET(std::max(sched_getcpu(), 0), &tek);
    sched_setaffinity(0, sizeof tek, &tek);
  }
  if (mod && !surecli) poppler_hazirla(*mod, klasor, klasor / "hazirlik.udf");
  const Olcum o = parti(mod, klasor, isci, surecli);
  std::printf("%.6f %.6f %.6f %.0f\n", o.sure, o.kullanici, o.sistem, o.sayfa_hatasi);
  return o.sure < 0 ? 1 : 0;
}

}  // namespace
}  // namespace donusum

int main(int argc, char** argv) {
  using namespace donusum;
  namespace fs = std::filesystem;
  // A child started from the program file (when one forked ahead has died) is this program.
  if (argc > 1 && std::string(argv[1]) == ALT_SUREC_ARGUMANI)
    return alt_surec_komutu(std::vector<std::string>(argv + 1, argv + argc),
                            [](const std::string& anahtar) { return mod_bul(anahtar); });
  if (argc == 6 && std::string(argv[1]) == PARTI_ARGUMANI) return parti_calis(argv + 2);

  test::GeciciKlasor is;
  // Liberation Sans under the Arial file names, as on a Windows machine; the copies of this
  // program find them too.
  fs::create_directories(is / "windir/Fonts");
  const std::pair<const char*, const char*> yuzler[] = {
      {"LiberationSans-Regular.ttf", "arial.ttf"},
      {"LiberationSans-Bold.ttf", "arialbd.ttf"},
      {"LiberationSans-Italic.ttf", "ariali.ttf"},
      {"LiberationSans-BoldItalic.ttf", "arialbi.ttf"}};
  for (const auto& [ad, arial] : yuzler)
    fs::copy_file(fs::path("/usr/share/fonts/truetype/liberation2") / ad,
                  is / "windir/Fonts" / arial);
  setenv("WINDIR", (is / "windir").c_str(), 1);

  const Document b = belge();
  klasor_doldur(is / "udf", ".udf", [&](const fs::path& y) { udf_yaz(b, y); });
  klasor_doldur(is / "docx", ".docx", [&](const fs::path& y) { docx_yaz(b, y); });
  klasor_doldur(is / "pdf", ".pdf", [&](const fs::path& y) { pdf_yaz(b, y); });
  const std::map<std::string, fs::path> kaynaklar = {{"udf2pdf", is / "udf"},
                                                     {"udf2docx", is / "udf"},
                                                     {"docx2udf", is / "docx"},
                                                     {"pdf2udf", is / "pdf"}};

  // The warming, which also tells how long a batch takes: one file on this thread (twice, the
  // second timed), then a batch on all cores.
  const int cekirdek = cekirdek_sayisi();
  std::vector<int> iscilar = {1};
  if (cekirdek > 1) iscilar.push_back(cekirdek);
  std::map<std::string, double> tahmin;  // seconds of a batch, per mode and worker count
  for (const Mod& mod : MODLAR()) {
    const fs::path kaynak = kaynaklar.at(mod.anahtar);
    poppler_hazirla(mod, kaynak, is / "hazirlik.udf");
    mod.fn(kaynak / ("dava-000" + mod.kaynak), is / ("isinma" + mod.hedef), {});
    const auto bas = std::chrono::steady_clock::now();
    mod.fn(kaynak / ("dava-000" + mod.kaynak), is / ("isinma" + mod.hedef), {});
    tahmin[mod.anahtar + "/1"] = DOSYA * saniye_gecti(bas);
    tahmin[mod.anahtar + "/" + std::to_string(cekirdek)] =
        parti(&mod, kaynak, cekirdek, false).sure;
  }
  const double sicak_mb = yerlesik_mb();

  Sureler sureler;
  const auto kaydet = [&](const std::string& ad, const Durum& d, double saniye) {
    const int kez = static_cast<int>(std::clamp(std::lround(DURUM_SANIYESI / saniye), 2L, 15L));
    benchmark::RegisterBenchmark(
        ad.c_str(), [d, &sureler, ad](benchmark::State& st) { calistir(st, d, sureler, ad); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kez);
  };
  for (const bool soguk : {false, true}) {
    const std::string yol = soguk ? "/soguk" : "/sicak";
    for (const int isci : iscilar)
      kaydet("surec/catal/isci:" + std::to_string(isci) + yol, {nullptr, {}, isci, true, soguk},
             0.3);
    for (const Mod& mod : MODLAR())
      for (const int isci : iscilar)
        for (const bool surecli : {false, true}) {
          const std::string ad = "surec/" + mod.anahtar + "/isci:" + std::to_string(isci) + "/" +
                                 (surecli ? "surecli" : "icinde") + yol;
          const double saniye =
              tahmin.at(mod.anahtar + "/" + std::to_string(isci)) + (soguk ? 0.1 : 0);
          kaydet(ad, {&mod, kaynaklar.at(mod.anahtar), isci, surecli, soguk}, saniye);
        }
  }

  const std::string yuk_once = yuk_ortalamasi();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf(
      "\n%d files a batch, %d cores; this process %.0f MB resident once warm; "
      "load average before %s, after %s\n",
      DOSYA, cekirdek, sicak_mb, yuk_once.c_str(), yuk_ortalamasi().c_str());
  std::printf(
      "| mode | workers | way | in-process ms | processes ms | processes / in-process | "
      "aim |\n|---|---:|---|---:|---:|---:|---|\n");
  for (const char* yol : {"sicak", "soguk"})
    for (const Mod& mod : MODLAR())
      for (const int isci : iscilar) {
        const std::string kok = "surec/" + mod.anahtar + "/isci:" + std::to_string(isci) + "/";
        const auto icinde = sureler.find(kok + "icinde/" + yol);
        const auto surecli = sureler.find(kok + "surecli/" + yol);
        if (icinde == sureler.end() || surecli == sureler.end()) continue;
        const double oran = ortanca(surecli->second) / ortanca(icinde->second);
        const double hedef = isci == 1 ? 1.15 : 1.0;
        std::printf("| %s | %d | %s | %.0f | %.0f | %.2f | %s (%.2f) |\n", mod.anahtar.c_str(),
                    isci, yol, ortanca(icinde->second) * 1e3, ortanca(surecli->second) * 1e3, oran,
                    oran <= hedef ? "met" : "MISSED", hedef);
      }
  for (const auto& [ad, s] : sureler)
    if (ad.starts_with("surec/catal/"))
      std::printf("%s: %d children forked and ended in %.1f ms\n", ad.c_str(),
                  std::stoi(ad.substr(ad.find(':') + 1)), ortanca(s) * 1e3);
}
