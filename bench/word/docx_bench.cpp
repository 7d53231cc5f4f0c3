// In-process cost of the DOCX writer and reader on generated documents of 1, 10 and 100
// pages, against a floor measured in the same run: unzipping document.xml and parsing it with
// pugixml, which any reader built on these libraries pays. KorpusOku reads every DOCX of the
// folder DORVELIN_KORPUS names (the corpus's docx/), for comparing two builds of the reader
// (bench/word/okuma_hizi.sh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <vector>

#include "core/hatalar.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/word/docx_ornekleri.hpp"
#include "udf/udf_yaz.hpp"
#include "word/okuma/docx_oku.hpp"
#include "word/yazma/docx_yaz.hpp"

namespace donusum {
namespace {

// belge() picks from these with `% 4`, so a sentence added or removed needs that modulus changed
// too. Each ends in a space because they are joined with nothing between.
constexpr const char* CUMLELER[] = {
    "Müvekkil ile davalı arasında imzalanan kira sözleşmesi uyarınca aylık kira bedeli "
    "kararlaştırılmıştır. ",
    "Davalı, sözleşmeden doğan edimlerini süresi içinde yerine getirmemiş ve keşide edilen "
    "ihtarnameye rağmen borcunu ödememiştir. ",
    "Dosya kapsamındaki belgeler, tanık beyanları ve bilirkişi raporu birlikte "
    "değerlendirildiğinde davanın kabulü gerektiği açıktır. ",
    "Türk Borçlar Kanunu gereğince borçlu, borcu hiç veya gereği gibi ifa etmediği takdirde "
    "alacaklının uğradığı zararı gidermekle yükümlüdür. "};

// About one page: a heading, five paragraphs of legal prose, a small table; a picture
// every tenth page.
Document belge(int sayfa) {
  Document b;
  const Bytes foto = test::png(800, 600, true);
  for (int s = 0; s < sayfa; ++s) {
    b.blocks.push_back(make_paragraph({make_segment("AÇIKLAMALAR " + std::to_string(s + 1), true)},
                                      1, 0, 0, 0, 6));
    for (int i = 0; i < 5; ++i) {
      std::string metin;
      // The four steps of j take every sentence once, from a start that shifts with paragraph and
      // page: i = 1, s = 2 gives 3, 0, 1, 2. Paragraphs thus have equal length but differing text.
      for (int j = 0; j < 4; ++j) metin += CUMLELER[(i + j + s) % 4];
      b.blocks.push_back(
          make_paragraph({make_segment(std::to_string(i + 1) + ". ", true), make_segment(metin)}, 3,
                         0, 0, 28.35, 0, 6));
    }
    Table t;
    t.declared_columns = 3;
    t.spans = {1, 2, 1};
    for (int r = 0; r < 4; ++r)
      t.rows.push_back({{{make_paragraph({make_segment("Kalem " + std::to_string(r))})},
                         {make_paragraph({make_segment("Kıdem ve ihbar tazminatı")})},
                         {make_paragraph({make_segment("184.250,00 TL")})}},
                        {}});
    b.blocks.push_back(t);
    // True for s = 5, 15, 25 and so on, so the 1-page document has no picture, the 10-page one has
    // one and the 100-page one ten.
    if (s % 10 == 5) {
      Image resim;
      resim.data = foto;
      b.blocks.push_back(resim);
    }
  }
  return b;
}

// Reports seconds per page: pages handled over all iterations, divided by the measured time, then
// inverted. 10 pages in 50 iterations taking 2 s are 250 pages a second, shown as 0.004. Call it
// after the timing loop, when the iteration count is final.
void sayfa_sayaci(benchmark::State& durum) {
  durum.counters["sayfa"] = benchmark::Counter(
      static_cast<double>(durum.range(0)) * static_cast<double>(durum.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void DocxYaz(benchmark::State& durum) {
  const Document b = belge(static_cast<int>(durum.range(0)));
  test::GeciciKlasor klasor;
  // The same path is written each time, so from the second iteration on a target already exists.
  for (auto _ : durum) docx_yaz(b, klasor / "a.docx");
  sayfa_sayaci(durum);
}

// Writes the input document once, in the constructor, so that generating it stays outside the
// timed loops of the reading benchmarks.
class OkumaOrtami {
 public:
  explicit OkumaOrtami(int sayfa) : yol_(klasor_ / "a.docx") { docx_yaz(belge(sayfa), yol_); }
  const std::filesystem::path& yol() const { return yol_; }
  const test::GeciciKlasor& klasor() const { return klasor_; }

 private:
  // Must stay declared before yol_, whose initialiser uses it; members are initialised in
  // declaration order.
  test::GeciciKlasor klasor_;
  std::filesystem::path yol_;
};

void AcVeAyristir(benchmark::State& durum) {
  const OkumaOrtami o(static_cast<int>(durum.range(0)));
  for (auto _ : durum) {
    const std::string xml =
        ZipArsivi(test::dosyayi_oku(o.yol())).oku("word/document.xml", 1 << 30, true).value();
    // Made anew in each iteration, so building and freeing the tree both count towards the floor.
    pugi::xml_document belge;
    benchmark::DoNotOptimize(belge.load_buffer(xml.data(), xml.size()));
  }
  sayfa_sayaci(durum);
}

void DocxOku(benchmark::State& durum) {
  const OkumaOrtami o(static_cast<int>(durum.range(0)));
  // Reads from disk on every pass, as AcVeAyristir does, so the two times compare directly.
  for (auto _ : durum) benchmark::DoNotOptimize(docx_oku(o.yol()));
  sayfa_sayaci(durum);
}

void Docx2Udf(benchmark::State& durum) {
  const OkumaOrtami o(static_cast<int>(durum.range(0)));
  for (auto _ : durum) udf_yaz(docx_oku(o.yol()), o.klasor() / "a.udf");
  sayfa_sayaci(durum);
}

void KorpusOku(benchmark::State& durum) {
  const char* klasor = std::getenv("DORVELIN_KORPUS");
  if (!klasor || !std::filesystem::is_directory(klasor)) {
    durum.SkipWithError("DORVELIN_KORPUS bir klasör değil");
    // Leaves before the folder is listed, since the path may be null here.
    return;
  }
  std::vector<std::filesystem::path> dosyalar;
  for (const auto& g : std::filesystem::directory_iterator(klasor))
    if (g.path().extension() == ".docx") dosyalar.push_back(g.path());
  // Directory order is unspecified; sorting gives two builds the same sequence of files.
  std::sort(dosyalar.begin(), dosyalar.end());
  for (auto _ : durum)
    for (const auto& yol : dosyalar) {
      // A file the reader refuses costs its work too.
      try {
        benchmark::DoNotOptimize(docx_oku(yol));
      } catch (const DonusumHatasi&) {
      }
    }
  // A plain count, not a rate: the reported time covers one pass over all these files.
  durum.counters["dosya"] = static_cast<double>(dosyalar.size());
}

BENCHMARK(DocxYaz)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(AcVeAyristir)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(DocxOku)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(Docx2Udf)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
// Takes no Arg, as the folder decides the amount of work; KorpusOku must not call range(0).
BENCHMARK(KorpusOku)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace donusum

BENCHMARK_MAIN();
