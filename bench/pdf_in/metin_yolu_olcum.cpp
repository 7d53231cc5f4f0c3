// The editable road of pdf2udf on petitions that udf2pdf writes (Liberation Sans under the Arial
// names, as the PDF writer's tests set up), against the original model and against the
// page-image road and `pdftotext -layout` on the same PDF, in one run:
//   metin_yolu_olcum [SAYFA...]        (default: 2 5)
// A petition: a bold centred court heading, a borderless "DAVACI : …" block with tabs, justified
// body paragraphs with first-line indents and italic and underlined words, a hanging-indent
// numbered list, a ruled table of 3 columns and 4 rows, a right-aligned signature with a
// picture, and a footer "Sayfa N"; body paragraphs are added until the PDF has SAYFA pages.
// Prints "key value" lines per document: the shares of words in order, paragraph boundaries,
// alignments, formatted segments and table cells that come back, the signature picture, the
// sizes of both UDFs, and times in milliseconds (best of three).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "pdf_in/pdf_metin_oku.hpp"
#include "pdf_in/png_kodla.hpp"
#include "pdf_out/fontlar.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "udf/udf_yaz.hpp"

using namespace donusum;
namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

namespace {

const char* const KELIMELER[] = {"mahkemesi",  "davacı",   "vekili",  "tarafından",  "açılan",
                                 "işbu",       "davada",   "gereği",  "düşünüldü",   "çağrıldı",
                                 "şahitlerin", "ifadesi",  "dosya",   "içeriği",     "öğrenildi",
                                 "karar",      "verildi",  "Türkiye", "Cumhuriyeti", "adına",
                                 "yargılama",  "giderleri"};
// Size given to the signature picture in the model; olc accepts the picture read back if both
// sides are within 1 of these values.
constexpr double IMZA_EN = 120, IMZA_BOY = 60;

// Joins n words with single blanks. The 22 is the length of KELIMELER written out, so a change to
// the list needs the same change here.
std::string cumle(std::mt19937& rng, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += (k ? " " : "") + std::string(KELIMELER[rng() % 22]);
  return s;
}

// A signature-like picture: dark strokes on white.
Bytes imza_resmi() {
  SayfaResmi r;
  // satir_adimi is 120 * 3 = 360 bytes, the same 360 that the stroke loop below uses to find a
  // row, so the two must change together.
  r.genislik = 120, r.yukseklik = 60, r.bicim = PikselBicimi::rgb, r.satir_adimi = 120 * 3;
  r.pikseller.assign(r.satir_adimi * 60, 255);
  for (int x = 5; x < 115; ++x) {
    // The curve stays between rows 15 and 45 and the stroke adds two rows on either side, so the
    // writes fall in rows 13 to 47 of 60.
    const int y = 30 + static_cast<int>(15 * std::sin(x / 9.0));
    for (int d = -2; d <= 2; ++d)
      for (int c = 0; c < 3; ++c)
        r.pikseller[static_cast<std::size_t>((y + d) * 360 + x * 3 + c)] = 20;
  }
  return png_kodla(r);
}

Cell hucre(const std::string& metin, bool kalin = false) {
  return {make_paragraph({make_segment(metin, kalin)})};
}

// Builds the petition with govde body paragraphs. The seed is fixed, so the same govde gives the
// same text in every run. A larger govde keeps the earlier body paragraphs and adds new ones after
// them; the words of the numbered list then change, because they are drawn last.
Document dilekce(int govde) {
  std::mt19937 rng(11);
  Document b;
  b.blocks.push_back(make_paragraph({make_segment("İSTANBUL 7. İCRA HUKUK MAHKEMESİ'NE", true)}, 1,
                                    0, 0, 0, 0, 12));
  for (const char* s : {"DAVACI\t: Ayşe Yılmaz (T.C. 12345678901)",
                        "VEKİLİ\t: Av. Mehmet Öztürk, Çağlayan / İSTANBUL",
                        "DAVALI\t: Doğu Ticaret A.Ş.", "KONU\t: Ödeme emrine itirazımızdır."})
    b.blocks.push_back(make_paragraph({make_segment(s)}));
  b.blocks.push_back(make_paragraph({make_segment("AÇIKLAMALAR", true)}, 0, 0, 0, 0, 12));
  // The index decides the formatting: paragraph 0 has italic and underlined words, 1 has neither,
  // 2 italic, 3 underlined. Neighbouring segments can both bring a blank, as in paragraph 1, where
  // the first ends with one and the last starts with one; duz counts such a pair as one blank.
  for (int i = 0; i < govde; ++i) {
    std::vector<Segment> segs{make_segment(cumle(rng, 25 + static_cast<int>(rng() % 40)) + " ")};
    if (i % 2 == 0) segs.push_back(make_segment(cumle(rng, 2), false, true));
    if (i % 3 == 0) segs.push_back(make_segment(" " + cumle(rng, 2), false, false, true));
    segs.push_back(make_segment(" " + cumle(rng, 20 + static_cast<int>(rng() % 30)) + "."));
    b.blocks.push_back(make_paragraph(std::move(segs), 3, 0, 0, 35, 6));
  }
  // The left indent of 20 and the first-line indent of -20 cancel out on the first line, so the
  // number stands at the margin and the following lines are indented.
  for (int i = 1; i <= 3; ++i)
    b.blocks.push_back(make_paragraph({make_segment(std::to_string(i) + ". " + cumle(rng, 28))}, 3,
                                      20, 0, -20, 4));
  Table t;
  t.spans = {150, 100, 100};
  t.rows.push_back(
      {{hucre("Alacak kalemi", true), hucre("Tutar (TL)", true), hucre("Faiz", true)}, {}});
  t.rows.push_back({{hucre("Kıdem tazminatı"), hucre("184.250,00"), hucre("15.01.2024")}, {}});
  t.rows.push_back({{hucre("İhbar tazminatı"), hucre("36.480,50"), hucre("20.02.2024")}, {}});
  t.rows.push_back({{hucre("Fazla çalışma"), hucre("12.975,25"), hucre("20.02.2024")}, {}});
  b.blocks.emplace_back(std::move(t));
  b.blocks.push_back(make_paragraph({make_segment("Davacı Vekili")}, 2, 0, 0, 0, 18));
  b.blocks.push_back(make_paragraph({make_segment("Av. Mehmet Öztürk")}, 2));
  b.blocks.emplace_back(
      Image{imza_resmi(), false, std::nullopt, std::nullopt, IMZA_EN, IMZA_BOY, 2});
  // The footer has no paragraphs, just the page number attributes; olc looks for pageNumber-spec
  // in the footers read back.
  Band alt;
  alt.attrs = {{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "Sayfa "}};
  b.footers.push_back(std::move(alt));
  return b;
}

// Splits each string handed over by segment_texts on its own, so a word divided between two
// strings counts as two words.
std::vector<std::string> kelimeler(const std::vector<Block>& bloklar) {
  std::vector<std::string> sonuc;
  segment_texts(bloklar, [&](const std::string& s) {
    std::size_t bas = 0;
    while (bas < s.size()) {
      // Without a further blank, find_first_of gives npos and min turns it into the end of the
      // string, so the last word is kept. Two blanks in a row give son == bas, and no empty word
      // is stored.
      const std::size_t son = std::min(s.find_first_of(" \t\n", bas), s.size());
      if (son > bas) sonuc.push_back(s.substr(bas, son - bas));
      bas = son + 1;
    }
    return true;
  });
  return sonuc;
}

// The pairs of indices of a longest common subsequence of the two lists.
template <typename T>
std::vector<std::pair<std::size_t, std::size_t>> ortak_sira(const std::vector<T>& a,
                                                            const std::vector<T>& b) {
  // u[i][j] is the length of the longest common subsequence of a from i on and b from j on. The
  // extra row and column stay 0 for the empty rests. Filling from the end lets the walk below go
  // forwards.
  std::vector<std::vector<std::size_t>> u(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = a.size(); i-- > 0;)
    for (std::size_t j = b.size(); j-- > 0;)
      u[i][j] = a[i] == b[j] ? u[i + 1][j + 1] + 1 : std::max(u[i + 1][j], u[i][j + 1]);
  std::vector<std::pair<std::size_t, std::size_t>> v;
  // Equal items are paired; otherwise the side whose removal keeps the longer rest is skipped, a
  // on a tie. For a = {x, y, z} and b = {y, x, z}, x is skipped on a tie, then the pairs (1, 0)
  // and (2, 2) are taken.
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();)
    if (a[i] == b[j])
      v.emplace_back(i++, j++);
    else if (u[i + 1][j] >= u[i][j + 1])
      ++i;
    else
      ++j;
  return v;
}

// Gives the length alone and keeps two rows instead of the full table of ortak_sira, so memory
// grows with b and not with the product of both word counts.
std::size_t lcs_uzunlugu(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::size_t> onceki(b.size() + 1), bu(b.size() + 1);
  for (const std::string& x : a) {
    for (std::size_t j = 0; j < b.size(); ++j)
      bu[j + 1] = x == b[j] ? onceki[j] + 1 : std::max(bu[j], onceki[j + 1]);
    // After the swap onceki holds the finished row, which is why the result is read from it. The
    // old values left in bu do no harm: its entry 0 stays 0 and the others are overwritten before
    // they are read.
    std::swap(onceki, bu);
  }
  return onceki[b.size()];
}

// A paragraph's text with its blanks as one, and the bold/italic/underline flags per byte.
struct Duz {
  std::string metin;
  // Has one entry per byte of metin, -1 for a blank; the two must grow and shrink together.
  std::vector<int> bicim;
  // Points into the document's blocks, so the document must outlive the Duz and its blocks must
  // not change meanwhile.
  const Paragraph* p = nullptr;
};

Duz duz(const Paragraph& p) {
  Duz d;
  d.p = &p;
  for (const Segment& s : p.segs)
    for (const char c : s.text) {
      const bool bosluk = c == ' ' || c == '\t' || c == '\n';
      // Drops leading blanks and any blank after another, also across segments, so "DAVACI\t:
      // Ayşe" becomes "DAVACI : Ayşe" and a tab read back as spaces still matches.
      if (bosluk && (d.metin.empty() || d.metin.back() == ' ')) continue;
      d.metin += bosluk ? ' ' : c;
      // Bold counts 1, italic 2 and underline 4, so bold italic is 3 and plain text 0. Blanks get
      // -1, whatever their segment's format, so a format that differs just on a blank is no
      // difference.
      d.bicim.push_back(bosluk ? -1 : s.bold + 2 * s.italic + 4 * s.under);
    }
  while (!d.metin.empty() && d.metin.back() == ' ') d.metin.pop_back(), d.bicim.pop_back();
  return d;
}

// The formatted runs of a paragraph (blanks left out) as [start, end) with their flags.
std::vector<std::tuple<std::size_t, std::size_t, int>> bicimli_parcalar(const Duz& d) {
  std::vector<std::tuple<std::size_t, std::size_t, int>> v;
  for (std::size_t i = 0; i < d.bicim.size();) {
    if (d.bicim[i] <= 0) {
      ++i;
      continue;
    }
    // A run goes on across blanks as long as the same flags follow, then gives up its trailing
    // blanks. Flags 2 2 -1 2 2 -1 0 give the one run [0, 5) with flags 2.
    std::size_t j = i;
    while (j < d.bicim.size() && (d.bicim[j] == d.bicim[i] || d.bicim[j] == -1)) ++j;
    while (j > i && d.bicim[j - 1] == -1) --j;
    v.emplace_back(i, j, d.bicim[i]);
    i = j;
  }
  return v;
}

// Takes the paragraphs that stand directly in the list, not those inside tables, and leaves out
// those with nothing but blanks. The order of the document is kept, which ortak_sira relies on.
std::vector<Duz> paragraflar(const std::vector<Block>& bloklar) {
  std::vector<Duz> v;
  for (const Block& b : bloklar)
    if (const auto* p = std::get_if<Paragraph>(&b)) {
      Duz d = duz(*p);
      if (!d.metin.empty()) v.push_back(std::move(d));
    }
  return v;
}

// Joins the cell's paragraphs with one blank, so a cell whose text came back split at a blank into
// two paragraphs still compares equal.
std::string hucre_metni(const Cell& c) {
  std::string s;
  for (const Duz& d : paragraflar(c)) s += (s.empty() ? "" : " ") + d.metin;
  return s;
}

template <typename F>
double en_iyi_ms(F f) {
  // Higher than any real time, so the first run replaces it. As f runs three times, a result it
  // assigns to an outer variable is that of the last run.
  double en_iyi = 1e300;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = Saat::now();
    f();
    en_iyi = std::min(en_iyi, std::chrono::duration<double, std::milli>(Saat::now() - t0).count());
  }
  return en_iyi;
}

// With nothing to find (b is 0) the share is 1, which also avoids a division by zero.
double oran(std::size_t a, std::size_t b) {
  return b ? static_cast<double>(a) / static_cast<double>(b) : 1.0;
}

void olc(const fs::path& klasor, int sayfa) {
  int govde = 2;
  Document model;
  const fs::path pdf = klasor / ("dilekce" + std::to_string(sayfa) + ".pdf");
  // Adds two body paragraphs at a time until the PDF has enough pages. It can end up with more
  // than asked for, so the real count is printed below. model and the PDF come from the same last
  // round, which the comparison needs.
  for (;; govde += 2) {
    model = dilekce(govde);
    pdf_yaz(model, pdf);
    if (pdf_ac(pdf)->sayfa_sayisi() >= sayfa) break;
  }
  std::printf("belge %d_sayfa\nsayfa %d\ngovde_paragrafi %d\n", sayfa, pdf_ac(pdf)->sayfa_sayisi(),
              govde);
  Document resimli, metinli;
  const double resim_ms = en_iyi_ms([&] { resimli = pdf_oku(pdf); });
  const double metin_ms = en_iyi_ms([&] { metinli = pdf_metin_oku(pdf); });
  // The text goes to /dev/null, but the measured time includes starting a shell and the program,
  // unlike the two roads measured inside this process.
  const std::string komut = "pdftotext -layout '" + pdf.string() + "' /dev/null";
  const double pdftotext_ms = en_iyi_ms([&] { (void)std::system(komut.c_str()); });
  // These two names are used again for the next page count, so the sizes are taken below before
  // another call overwrites the files; the original's name carries the page count.
  udf_yaz(resimli, klasor / "resimli.udf");
  udf_yaz(metinli, klasor / "metinli.udf");
  udf_yaz(model, klasor / ("asil" + std::to_string(sayfa) + ".udf"));
  const auto resim_bayt = fs::file_size(klasor / "resimli.udf");
  const auto metin_bayt = fs::file_size(klasor / "metinli.udf");

  // The share is taken against the original's words: 490 of 500 in order give 0.98, and extra
  // words in the result do not lower it.
  const std::vector<std::string> ka = kelimeler(model.blocks), kb = kelimeler(metinli.blocks);
  std::printf("kelime %zu\nsirali_kelime_orani %.4f\n", ka.size(),
              oran(lcs_uzunlugu(ka, kb), ka.size()));

  const std::vector<Duz> pa = paragraflar(model.blocks), pb = paragraflar(metinli.blocks);
  std::vector<std::string> ma, mb;
  for (const Duz& d : pa) ma.push_back(d.metin);
  for (const Duz& d : pb) mb.push_back(d.metin);
  // A pair needs the whole text to be equal, so two paragraphs read back as one match neither. It
  // also means both sides have the same number of bytes, which lets the loop below index
  // pb[j].bicim with positions from pa[i].
  const auto eslesen = ortak_sira(ma, mb);
  std::size_t hiza = 0, parca = 0, tutan_parca = 0;
  for (const auto& [i, j] : eslesen) {
    // Counted for matched paragraphs but divided by all the original's paragraphs, so an unmatched
    // one counts as a wrong alignment.
    hiza += pa[i].p->align == pb[j].p->align;
    for (const auto& [bas, son, bicim] : bicimli_parcalar(pa[i])) {
      ++parca;
      bool ayni = true;
      for (std::size_t k = bas; k < son; ++k) ayni = ayni && pb[j].bicim[k] == pa[i].bicim[k];
      const auto disi = [&](std::size_t k) {
        return k < pb[j].bicim.size() && pb[j].bicim[k] == bicim;
      };
      // The bytes right before and after the run must not carry its flags in the paragraph read
      // back. The test bas > 0 keeps bas - 1 from wrapping around, and disi checks the size
      // because son can be the end of the text, as in a fully bold heading.
      ayni = ayni && !(bas > 0 && disi(bas - 1)) && !disi(son);
      tutan_parca += ayni;
    }
  }
  std::printf("paragraf %zu\nokunan_paragraf %zu\nparagraf_siniri_orani %.4f\nhiza_orani %.4f\n",
              pa.size(), pb.size(), oran(eslesen.size(), pa.size()), oran(hiza, pa.size()));
  std::size_t butun_parca = 0;
  // Counts the runs of the unmatched paragraphs too, so their formatting counts as lost.
  for (const Duz& d : pa) butun_parca += bicimli_parcalar(d).size();
  std::printf("bicimli_parca %zu\nbicimli_parca_orani %.4f\n", butun_parca,
              oran(tutan_parca, butun_parca));

  std::vector<const Table*> ta, tb;
  std::vector<const Image*> resimler;
  for (const Block& b : model.blocks)
    if (const auto* t = std::get_if<Table>(&b)) ta.push_back(t);
  // Pictures marked page_image are left out, so a page kept as an image does not pass for the
  // signature.
  for (const Block& b : metinli.blocks) {
    if (const auto* t = std::get_if<Table>(&b)) tb.push_back(t);
    if (const auto* r = std::get_if<Image>(&b); r && !r->page_image) resimler.push_back(r);
  }
  std::size_t hucreler = 0, tutan_hucre = 0;
  for (std::size_t t = 0; t < ta.size(); ++t)
    for (std::size_t r = 0; r < ta[t]->rows.size(); ++r)
      for (std::size_t c = 0; c < ta[t]->rows[r].cells.size(); ++c) {
        ++hucreler;
        // Cells are compared by position. The size checks come first and stop the expression
        // before a missing table, row or cell is accessed; such a cell counts as lost. With 11 of
        // the 12 cells right, the share is 0.9167.
        tutan_hucre += t < tb.size() && r < tb[t]->rows.size() && c < tb[t]->rows[r].cells.size() &&
                       hucre_metni(ta[t]->rows[r].cells[c]) == hucre_metni(tb[t]->rows[r].cells[c]);
      }
  std::printf("tablo %zu\nokunan_tablo %zu\nhucre_orani %.4f\n", ta.size(), tb.size(),
              oran(tutan_hucre, hucreler));
  std::printf("resim %zu\n", resimler.size());
  for (const Image* r : resimler)
    std::printf("resim_olcusu %.1fx%.1f hiza %d (asil %.0fx%.0f)\n", r->width.value_or(0),
                r->height.value_or(0), r->align, IMZA_EN, IMZA_BOY);
  // Needs exactly one picture, so a second one also gives "farkli". A missing width or height
  // counts as 0 and fails; 120.6 by 59.5 passes.
  const bool imza = resimler.size() == 1 &&
                    std::abs(resimler[0]->width.value_or(0) - IMZA_EN) <= 1 &&
                    std::abs(resimler[0]->height.value_or(0) - IMZA_BOY) <= 1;
  std::printf("imza_resmi %s\n", imza ? "tamam" : "farkli");
  std::size_t sayfa_no = 0;
  for (const Band& b : metinli.footers)
    for (const auto& [ad, deger] : b.attrs) sayfa_no += ad == "pageNumber-spec";
  std::printf("canli_sayfa_numarasi %zu\n", sayfa_no);
  std::printf("resimli_udf_bayt %ju\nmetinli_udf_bayt %ju\nboyut_orani %.4f\n",
              static_cast<std::uintmax_t>(resim_bayt), static_cast<std::uintmax_t>(metin_bayt),
              static_cast<double>(metin_bayt) / static_cast<double>(resim_bayt));
  std::printf("resim_yolu_ms %.1f\nmetin_yolu_ms %.1f\npdftotext_layout_ms %.1f\n", resim_ms,
              metin_ms, pdftotext_ms);
  // The first ratio is above 1 when the text road is faster than the image road (800 ms against
  // 100 ms gives 8.0); the second is above 1 when it is slower than pdftotext.
  std::printf("hiz_resim_yoluna_gore %.1f\npdftotext_layout_a_gore %.2f\n\n", resim_ms / metin_ms,
              metin_ms / pdftotext_ms);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path klasor = fs::temp_directory_path() / "metin_yolu_olcum";
  // A run with KEEP set leaves its files here, and copy_file fails on a target that exists, so the
  // folder is emptied first.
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
  // Set before fontlari_yukle is called, so that the Fonts folder filled above is in place under
  // WINDIR when the fonts are loaded.
  setenv("WINDIR", klasor.c_str(), 1);
#endif
  fontlari_yukle();
  std::vector<int> sayfalar;
  for (int i = 1; i < argc; ++i) sayfalar.push_back(std::atoi(argv[i]));
  if (sayfalar.empty()) sayfalar = {2, 5};
  for (const int s : sayfalar) olc(klasor, s);
  // KEEP=1 leaves the PDFs and UDFs to be looked at.
  if (!std::getenv("KEEP")) fs::remove_all(klasor);
  return 0;
}
