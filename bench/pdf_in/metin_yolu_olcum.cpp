// The editable road of pdf2udf against the page-image road on a text PDF that udf2pdf writes
// (Liberation Sans under the Arial names, as the PDF writer's tests set up):
//   metin_yolu_olcum [SAYFA]
// Prints "key value" lines: times in milliseconds (best of three), sizes in bytes, and the
// share of the document's words that the editable road gives back in order.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "pdf_in/pdf_metin_oku.hpp"
#include "pdf_out/fontlar.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "udf/udf_yaz.hpp"

using namespace donusum;
namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

namespace {

const char* const KELIMELER[] = {"mahkemesi",  "davacı",   "vekili",  "tarafından",  "açılan",
                                 "işbu",       "davada",   "gereği",  "düşünüldü:",  "çağrıldı",
                                 "şahitlerin", "ifadesi",  "dosya",   "içeriği",     "öğrenildi",
                                 "karar",      "verildi",  "Türkiye", "Cumhuriyeti", "adına",
                                 "yargılama",  "giderleri"};

// Paragraphs of 30 to 120 words: headings centred and bold, the body justified with a first-line
// indent, now and then a right-aligned line; about 15 paragraphs fill a page.
Document ornek_belge(int sayfa) {
  std::mt19937 rng(7);
  Document belge;
  for (int i = 0; i < sayfa * 15; ++i) {
    std::string metin;
    const int n = i % 8 == 0 ? 4 : i % 8 == 7 ? 3 : 30 + static_cast<int>(rng() % 90);
    for (int k = 0; k < n; ++k) metin += (k ? " " : "") + std::string(KELIMELER[rng() % 22]);
    if (i % 8 == 0)
      belge.blocks.push_back(make_paragraph({make_segment(metin, true)}, 1, 0, 0, 0, 12));
    else if (i % 8 == 7)
      belge.blocks.push_back(make_paragraph({make_segment(metin)}, 2));
    else
      belge.blocks.push_back(make_paragraph({make_segment(metin)}, 3, 0, 0, 30));
  }
  return belge;
}

std::vector<std::string> kelimeler(const Document& belge) {
  std::vector<std::string> sonuc;
  segment_metinleri(belge.blocks, [&](const std::string& s) {
    for (std::size_t bas = 0; bas < s.size();) {
      const std::size_t son = std::min(s.find(' ', bas), s.size());
      if (son > bas) sonuc.push_back(s.substr(bas, son - bas));
      bas = son + 1;
    }
    return true;
  });
  return sonuc;
}

// Length of the longest common subsequence of the two word lists.
std::size_t ortak_sira(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::size_t> onceki(b.size() + 1), bu(b.size() + 1);
  for (const std::string& x : a) {
    for (std::size_t j = 0; j < b.size(); ++j)
      bu[j + 1] = x == b[j] ? onceki[j] + 1 : std::max(bu[j], onceki[j + 1]);
    std::swap(onceki, bu);
  }
  return onceki[b.size()];
}

template <typename F>
double en_iyi_ms(F f) {
  double en_iyi = 1e300;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = Saat::now();
    f();
    en_iyi = std::min(en_iyi, std::chrono::duration<double, std::milli>(Saat::now() - t0).count());
  }
  return en_iyi;
}

}  // namespace

int main(int argc, char** argv) {
  const int sayfa = argc > 1 ? std::atoi(argv[1]) : 10;
  const fs::path klasor = fs::temp_directory_path() / "metin_yolu_olcum";
  fs::remove_all(klasor);
  fs::create_directories(klasor / "Fonts");
  const fs::path kaynak = "/usr/share/fonts/truetype/liberation2";
  for (const auto& [ad, arial] : {std::pair{"LiberationSans-Regular.ttf", "arial.ttf"},
                                  std::pair{"LiberationSans-Bold.ttf", "arialbd.ttf"},
                                  std::pair{"LiberationSans-Italic.ttf", "ariali.ttf"},
                                  std::pair{"LiberationSans-BoldItalic.ttf", "arialbi.ttf"}})
    fs::copy_file(kaynak / ad, klasor / "Fonts" / arial);
#ifdef _WIN32
  _putenv_s("WINDIR", klasor.string().c_str());
#else
  setenv("WINDIR", klasor.c_str(), 1);
#endif
  fontlari_yukle();

  const Document model = ornek_belge(sayfa);
  const fs::path pdf = klasor / "metin.pdf";
  pdf_yaz(model, pdf);
  std::printf("sayfa %d\npdf_bayt %ju\n", pdf_ac(pdf)->sayfa_sayisi(),
              static_cast<std::uintmax_t>(fs::file_size(pdf)));

  Document resimli, metinli;
  std::printf("pdf_oku_ms %.1f\n", en_iyi_ms([&] { resimli = pdf_oku(pdf); }));
  std::printf("pdf_metin_oku_ms %.1f\n", en_iyi_ms([&] { metinli = pdf_metin_oku(pdf); }));
  udf_yaz(resimli, klasor / "resimli.udf");
  udf_yaz(metinli, klasor / "metinli.udf");
  std::printf("resimli_udf_bayt %ju\nmetinli_udf_bayt %ju\n",
              static_cast<std::uintmax_t>(fs::file_size(klasor / "resimli.udf")),
              static_cast<std::uintmax_t>(fs::file_size(klasor / "metinli.udf")));

  std::size_t okunan_paragraf = 0, ayni_metin = 0, ayni_hiza = 0;
  for (const Block& b : metinli.blocks) okunan_paragraf += std::holds_alternative<Paragraph>(b);
  const auto metin = [](const Block& b) {
    std::string s;
    for (const Segment& g : std::get<Paragraph>(b).segs) s += g.text;
    return s;
  };
  if (okunan_paragraf == model.blocks.size())
    for (std::size_t i = 0; i < model.blocks.size(); ++i) {
      ayni_metin += metin(model.blocks[i]) == metin(metinli.blocks[i]);
      ayni_hiza += std::get<Paragraph>(model.blocks[i]).align ==
                   std::get<Paragraph>(metinli.blocks[i]).align;
    }
  const std::vector<std::string> a = kelimeler(model), b = kelimeler(metinli);
  std::printf("paragraf %zu\nokunan_paragraf %zu\nayni_paragraf %zu\nayni_hiza %zu\n",
              model.blocks.size(), okunan_paragraf, ayni_metin, ayni_hiza);
  std::printf("kelime %zu\nokunan_kelime %zu\nsirali_kelime_orani %.4f\n", a.size(), b.size(),
              static_cast<double>(ortak_sira(a, b)) / static_cast<double>(a.size()));
  fs::remove_all(klasor);
  return 0;
}
