#include "pdf_out/motor/paragraph.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <sstream>

#include "tests/ortak/gecici_klasor.hpp"
#include "tests/pdf_out/pdf_okuyucu.hpp"

namespace donusum {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::string birlestir(const std::vector<std::string>& satirlar) {
  std::string s;
  for (const auto& satir : satirlar) s += satir;
  return s;
}

TextRun r(std::string t, bool b = false, bool i = false, bool u = false,
          std::optional<double> boy = std::nullopt) {
  return {std::move(t), b, i, u, boy};
}

TEST(ParseMarkup, Parcalar) {
  const std::string nbsp = "\xC2\xA0";
  struct Durum {
    std::string isaret;
    MarkupPieces beklenen;
  };
  const Durum durumlar[] = {
      {"a &amp; b &lt;&gt;", {{r("a & b <>")}}},
      {"<b>x</b>y", {{r("x", true), r("y")}}},
      {"<u><i><b><font size=\"12\">x</font></b></i></u>", {{r("x", true, true, true, 12.0)}}},
      {"a<br/>b", {{r("a")}, {r("b")}}},
      {"  a \n  b  ", {{r("a b")}}},
      {"a <br/> b", {{r("a")}, {r("b")}}},
      {"&nbsp;&nbsp;a", {{r(nbsp + nbsp + "a")}}},
      {"a<b> b</b>", {{r("a"), r(" b", true)}}},
      {"a &foo; <x> <font size=\"z\">", {{r("a &foo; <x> <font size=\"z\">")}}},
      {"<b>a<br/>b</b>", {{r("a", true)}, {r("b", true)}}},
      // Blanks beyond ASCII right after letters beyond it, and the controls counted as blanks;
      // a non-breaking space stays.
      {"İş\xE2\x80\x83\xE3\x80\x80hâkim\xE2\x80\xA8ı\x1F\xC2\x85ö" + nbsp + "ğ\xE1\x9A\x80",
       {{r("İş hâkim ı ö" + nbsp + "ğ")}}},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.isaret);
    EXPECT_EQ(parse_markup(d.isaret), d.beklenen);
  }
}

class ParagraphItemTest : public testing::Test {
 protected:
  ParaStyle stil(Alignment hiza = Alignment::left) {
    ParaStyle s;
    s.font_name = "Liberation Sans";
    s.font_size = 9;
    s.leading = 11.25;
    s.alignment = hiza;
    return s;
  }
  std::string metin(int kelime) {
    std::string m;
    for (int i = 0; i < kelime; ++i) m += (i ? " kelime" : "kelime") + std::to_string(i);
    return m;
  }
  LayoutContext baglam;
};

TEST_F(ParagraphItemTest, YukseklikSatirSayisiCarpiSatirAraligi) {
  ParagraphItem p(metin(200), stil());
  const Size s = p.wrap(baglam, 300, 1000);
  EXPECT_GT(p.line_count(), 5u);
  EXPECT_DOUBLE_EQ(s.w, 300);
  EXPECT_DOUBLE_EQ(s.h, static_cast<double>(p.line_count()) * 11.25);
  EXPECT_EQ(birlestir(p.line_texts()).size(), metin(200).size());
}

TEST_F(ParagraphItemTest, ZorunluSatirSonlari) {
  const std::pair<const char*, std::size_t> durumlar[] = {
      {"a<br/>b", 2}, {"a<br/><br/>b", 3}, {"a<br/>", 1}, {"<br/>a", 2}, {"   ", 0}};
  for (const auto& [isaret, satir] : durumlar) {
    ParagraphItem p(isaret, stil());
    p.wrap(baglam, 300, 1000);
    EXPECT_EQ(p.line_count(), satir) << isaret;
  }
}

// Bytes that are no UTF-8, and a NUL, reach the lines as U+FFFD: Pango would replace them in
// its own copy of the text and our offsets into it would run past its end.
TEST_F(ParagraphItemTest, GecersizUtf8VeBosBayt) {
  const char isaret[] = "Ali \xff<b>Veli</b> \xe2<i>x\x95y</i> a\0b";
  ParagraphItem p(std::string(isaret, sizeof isaret - 1), stil());
  EXPECT_NO_THROW(p.wrap(baglam, 300, 1000));
  EXPECT_EQ(birlestir(p.line_texts()), "Ali \uFFFDVeli \uFFFDx\uFFFDy a\uFFFDb");
}

TEST_F(ParagraphItemTest, SatirlarArasindanBolunur) {
  ParaStyle s = stil(Alignment::justify);
  s.first_line_indent = 30;
  ParagraphItem p(metin(150), s);
  p.wrap(baglam, 250, 1000);
  const std::size_t n = p.line_count();
  const auto satirlar = p.line_texts();
  ASSERT_GT(n, 4u);
  // One line left at the page end moves the whole paragraph on.
  EXPECT_TRUE(p.split(baglam, 250, 11.25 * 1.9).empty());
  const Flow parcalar = p.split(baglam, 250, 11.25 * 3 + 1);
  ASSERT_EQ(parcalar.size(), 2u);
  auto* ilk = dynamic_cast<ParagraphItem*>(parcalar[0].get());
  auto* kalan = dynamic_cast<ParagraphItem*>(parcalar[1].get());
  EXPECT_DOUBLE_EQ(ilk->wrap(baglam, 250, 1000).h, 3 * 11.25);
  kalan->wrap(baglam, 250, 1000);
  EXPECT_EQ(ilk->line_count() + kalan->line_count(), n);
  EXPECT_DOUBLE_EQ(kalan->style().first_line_indent, 0);
  std::vector<std::string> hepsi = ilk->line_texts();
  for (const auto& satir : kalan->line_texts()) hepsi.push_back(satir);
  // The continuation breaks where the whole paragraph broke.
  EXPECT_EQ(hepsi.size(), satirlar.size());
  EXPECT_EQ(kalan->line_texts().front(), satirlar[3]);
}

TEST_F(ParagraphItemTest, UzunKelimeKirilir) {
  ParagraphItem p(std::string(200, 'x'), stil());
  p.wrap(baglam, 100, 1000);
  EXPECT_GT(p.line_count(), 1u);
  EXPECT_EQ(birlestir(p.line_texts()), std::string(200, 'x'));
}

// A long text is laid out a stretch at a time; its lines are those of one layout of the
// whole text, across stretch ends inside words and between them, and a wrap that asks about
// one page measures about one page.
TEST_F(ParagraphItemTest, UzunMetinParcaParcaAyniSatirlar) {
  std::string m = metin(3000) + " " + std::string(12000, 'x') + " " + metin(700);
  ParagraphItem sayfalik(m, stil());
  sayfalik.wrap(baglam, 300, 745);
  EXPECT_LT(sayfalik.line_count(), 150u);

  ParagraphItem p(m, stil());
  p.wrap(baglam, 300, 1e9);
  PangoLayout* tam = pango_layout_new(baglam.pango());
  PangoFontDescription* font = pango_font_description_from_string("Liberation Sans");
  pango_font_description_set_absolute_size(font, 9 * PANGO_SCALE);
  pango_layout_set_font_description(tam, font);
  pango_font_description_free(font);
  PangoAttrList* attrs = pango_attr_list_new();
  pango_attr_list_insert(attrs, pango_attr_insert_hyphens_new(FALSE));
  pango_layout_set_attributes(tam, attrs);
  pango_attr_list_unref(attrs);
  pango_layout_set_width(tam, 300 * PANGO_SCALE);
  pango_layout_set_wrap(tam, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_text(tam, m.data(), static_cast<int>(m.size()));
  std::vector<std::string> beklenen;
  for (GSList* l = pango_layout_get_lines_readonly(tam); l; l = l->next) {
    const auto* satir = static_cast<PangoLayoutLine*>(l->data);
    beklenen.push_back(m.substr(static_cast<std::size_t>(satir->start_index),
                                static_cast<std::size_t>(satir->length)));
  }
  g_object_unref(tam);
  EXPECT_EQ(p.line_texts(), beklenen);
}

// Justified lines end flush with the frame, also where a line breaks at the end of a style run.
TEST_F(ParagraphItemTest, IkiYanaYaslamaSatirSonlariniHizalar) {
  ParaStyle s = stil(Alignment::justify);
  s.first_line_indent = 14;
  std::string isaret;
  for (int i = 0; i < 6; ++i)
    isaret +=
        "<b>" + std::to_string(i) +
        "- </b>Keşif sırasında düzenlenen tutanakta, binanın çatı "
        "katında su sızıntısından kaynaklanan ağır hasar tespit edilmiştir. <i>Yargıtay Hukuk "
        "Genel Kurulu'nun kararı</i> de bu yöndedir. ";
  const PageSetup a4{595.28, 841.89, 42, 42, 42, 42};
  const std::string pdf =
      DocTemplate(a4, "").build(baglam, {std::make_shared<ParagraphItem>(isaret, s)}, nullptr);
  std::map<int, double> sag;  // line top → right edge of its last word
  for (const auto& k : test::kelimeler(pdf, 0)) {
    double& x = sag[static_cast<int>(std::lround(k.y))];
    x = std::max(x, k.x + k.w);
  }
  ASSERT_GT(sag.size(), 4u);
  const double cerceve_sag = 595.28 - 48;
  for (auto it = sag.begin(); std::next(it) != sag.end(); ++it)
    EXPECT_NEAR(it->second, cerceve_sag, 0.6) << "satır " << it->first;
  EXPECT_LT(sag.rbegin()->second, cerceve_sag - 20);
}

// The text as pypdf reads it: the strings the PDF shows, in order, with no guessing of spaces
// from gaps, pages joined by line feeds. Runs /usr/bin/python3, where Debian's python3-pypdf lives.
std::string pypdf_metni(const std::filesystem::path& pdf) {
  const std::string komut =
      "/usr/bin/python3 -c 'import sys, pypdf; "
      "sys.stdout.write(chr(10).join(p.extract_text() for p in "
      "pypdf.PdfReader(sys.argv[1]).pages))' '" +
      pdf.string() + "'";
  FILE* boru = popen(komut.c_str(), "r");
  if (!boru) return "";
  std::string cikti;
  char tampon[4096];
  while (const std::size_t n = std::fread(tampon, 1, sizeof tampon, boru)) cikti.append(tampon, n);
  return pclose(boru) == 0 ? cikti : "pypdf çalışmadı";
}

std::vector<std::string> sozcukler(const std::string& metin) {
  std::istringstream s(metin);
  std::vector<std::string> v;
  for (std::string w; s >> w;) v.push_back(w);
  return v;
}

// A blank between two differently styled words is a run of its own; cairo drops a text
// operation without ink, so the blank must reach the PDF inside a neighbouring run. Each word
// keeps its own font and size, and a justified line keeps its spaces too.
TEST_F(ParagraphItemTest, BosluklarMetinKatmanindaKarakterdir) {
  const std::string komsular =
      "düz <b>kalın</b> <i>eğik</i> <u>altı</u> <font size=\"14\">büyük</font> "
      "<b><i>ikisi</i></b><u> </u>son <u>a</u> <u>b</u>";
  const std::vector<std::string> kelimeler = {"düz",   "kalın", "eğik", "altı", "büyük",
                                              "ikisi", "son",   "a",    "b"};
  std::string yasli;
  std::vector<std::string> yasli_kelimeler;
  for (int i = 0; i < 8; ++i) {
    yasli += "<b>kalın" + std::to_string(i) + "</b> <i>eğik</i> düz ";
    for (const char* k : {"kalın", "eğik", "düz"})
      yasli_kelimeler.push_back(k == std::string("kalın") ? k + std::to_string(i) : k);
  }
  const PageSetup a4{595.28, 841.89, 42, 42, 42, 42};
  ParaStyle dar = stil(Alignment::justify);
  dar.right_indent = 350;
  const std::string pdf = DocTemplate(a4, "").build(
      baglam,
      {std::make_shared<ParagraphItem>(komsular, stil()), std::make_shared<PageBreakItem>(),
       std::make_shared<ParagraphItem>(yasli, dar)},
      nullptr);
  test::GeciciKlasor klasor;
  const auto yol = klasor.yaz("belge.pdf", pdf);

  std::vector<std::string> beklenen = kelimeler;
  beklenen.insert(beklenen.end(), yasli_kelimeler.begin(), yasli_kelimeler.end());
  EXPECT_THAT(sozcukler(pypdf_metni(yol)), ElementsAreArray(beklenen));

  std::unique_ptr<poppler::document> belge(
      poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
  std::unique_ptr<poppler::page> sayfa(belge->create_page(0));
  std::map<std::string, double> boy;
  for (const auto& kutu : sayfa->text_list(poppler::page::text_list_include_font)) {
    const auto m = kutu.text().to_utf8();
    boy[std::string(m.begin(), m.end())] = kutu.get_font_size();
  }
  for (const auto& k : kelimeler) EXPECT_DOUBLE_EQ(boy[k], k == "büyük" ? 14 : 9) << k;
}

// A paragraph's glyphs reach cairo in one operation per font, not through Pango's renderer:
// they must land where that renderer puts them. One line of several fonts and sizes, with
// kerning pairs, is drawn both ways at 8 pixels a point from an origin off the pixel grid,
// and the two pictures must be the same pixel for pixel.
TEST_F(ParagraphItemTest, GliflerPangonunKoydiguYerde) {
  const std::string duz = "AVATAR Tepe ", kalin = "kalın", egik = "eğik", buyuk = "Büyük";
  const std::string metin = duz + kalin + " " + egik + " " + buyuk + " düz, şğİ.";
  ParagraphItem p(duz + "<b>" + kalin + "</b> <i>" + egik + "</i> <font size=\"14\">" + buyuk +
                      "</font> düz, şğİ.",
                  stil());
  ASSERT_EQ(p.wrap(baglam, 400, 100).h, stil().leading);

  using Yuzey = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
  const auto ciz = [&](const std::function<void(cairo_t*)>& cizici) {
    Yuzey y(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8 * 300, 8 * 30),
            cairo_surface_destroy);
    cairo_t* cr = cairo_create(y.get());
    cairo_scale(cr, 8, 8);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cizici(cr);
    cairo_destroy(cr);
    cairo_surface_flush(y.get());
    const unsigned char* veri = cairo_image_surface_get_data(y.get());
    return std::string(reinterpret_cast<const char*>(veri),
                       static_cast<std::size_t>(cairo_image_surface_get_stride(y.get())) * 8 * 30);
  };
  const std::string bizim = ciz([&](cairo_t* cr) { p.draw(cr, 10.3, 4.7); });
  const std::string pangonun = ciz([&](cairo_t* cr) {
    PangoLayout* layout = pango_layout_new(baglam.pango());
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans");
    pango_font_description_set_absolute_size(font, 9 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, metin.data(), static_cast<int>(metin.size()));
    PangoAttrList* nitelikler = pango_attr_list_new();
    const auto ekle = [&](PangoAttribute* a, const std::string& parca) {
      a->start_index = static_cast<guint>(metin.find(parca));
      a->end_index = static_cast<guint>(a->start_index + parca.size());
      pango_attr_list_insert(nitelikler, a);
    };
    ekle(pango_attr_weight_new(PANGO_WEIGHT_BOLD), kalin);
    ekle(pango_attr_style_new(PANGO_STYLE_ITALIC), egik);
    ekle(pango_attr_size_new_absolute(14 * PANGO_SCALE), buyuk);
    pango_layout_set_attributes(layout, nitelikler);
    pango_attr_list_unref(nitelikler);
    cairo_move_to(cr, 10.3, 4.7 + 14);
    pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout, 0));
    g_object_unref(layout);
  });
  EXPECT_NE(bizim.find_first_not_of('\0'), std::string::npos);
  EXPECT_TRUE(bizim == pangonun);
}

// Plain Latin text is broken over cached words; Pango's layout must give the same lines and
// the same pixels, drawn eight times larger, for every mix the paragraphs of a court document
// have: styles and sizes side by side, underlines, blanks between styles, punctuation, both
// indents, every alignment, and boxes that cut at different words.
TEST_F(ParagraphItemTest, KelimelerleKirilanSatirlarPangonunkilerle) {
  const std::string govde =
      "<b>12- </b>Müvekkil ile davalı arasında 03.11.2019 tarihinde imzalanan kira sözleşmesi "
      "uyarınca aylık 12.500,00 TL kira bedeli kararlaştırılmıştır. <i>Yargıtay 3. Hukuk "
      "Dairesi'nin 2021/1234 E., 2022/567 K. sayılı ilamı</i> de bu yöndedir. <u>Davalı, "
      "sözleşmeden doğan edimlerini yerine getirmemiştir.</u> <b>AVATAR Tepe</b> "
      "<font size=\"14\">Büyük</font> (iki) «alıntı» “tırnak” — Ltd. Şti. No:12 D:3 "
      "Üsküdar / İSTANBUL; yüzde %18, fi fl.";
  // Text beside these that only Pango sets: a tab, Arabic, a combining mark, a word wider
  // than the box (broken between letters).
  const std::string pangonun[] = {"bir\tiki üç", "Dava مرحبا dört", "e\u0301 harf",
                                  std::string(300, 'x') + " sonra"};
  const std::string isaretler[] = {
      govde,
      "<u>Altı çizili</u><b> kalın</b> <i>eğik</i><u> </u>düz <u>bir <b>iki</b> üç</u> son "
      "a&nbsp;b &nbsp;&nbsp;c&nbsp; d",
      "AVATAR " + govde + "<br/>" + govde + "<br/><b>İkinci</b> parça.",
      "Kısa.",
      // No Latin letter: Pango gives the text no script.
      "27.03.2020 1.250,00 2024/53541 (3) 4-5 <b>12.</b> <u>%18</u> — 0,5 <i>1/2</i> 3 4 5 6 7 8",
      // Breaks Pango's rules allow or forbid around blanks and inside words.
      "a ( b c ) d x / y z ! w “ q ” — — 12 % 5 - 6 a -b No:12 2020-2021 a/b Ltd.Şti. "
      "www.örnek.com/a-b?c=d « e » 1,5 ; ‘x’ (1) [2] {3} 3/4 %5 5% $6 6€ a.b.c: x-y-z "
      "ab/cd/ef/gh/ij/kl/mn/op/qr/st/uv/wx/yz-ab-cd-ef-gh-ij-kl-mn-op-qr-st-uv-wx-yz son.",
      "<b>21- </b>Türk Borçlar Kanunu'nun 405. maddesi gereğince borçlu, borcu hiç veya gereği "
      "gibi ifa etmediği takdirde alacaklının uğradığı zararı gidermekle yükümlüdür. "
      "<u>Taşınmazın tapu kaydında 3 ada, 503 parsel numarasıyla kayıtlı olduğu ve üzerinde "
      "herhangi bir şerh bulunmadığı anlaşılmıştır. </u><i>Yargıtay 3. Hukuk Dairesi'nin "
      "2024/53541 E., 2016/20648 K. sayılı ilamı</i> de bu yöndedir.",
  };
  struct Kutu {
    double genislik, ilk, sol;
    Alignment hiza;
  };
  const Kutu kutular[] = {
      {499.28, 21.25, 0, Alignment::justify}, {455.72, 21.25, 0, Alignment::justify},
      {300, 0, 0, Alignment::left},           {217.5, -14, 14, Alignment::justify},
      {123.4, 8, 3, Alignment::centre},       {77, 0, 0, Alignment::right}};
  using Yuzey = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
  const auto ciz = [](ParagraphItem& p, double genislik) {
    const int w = static_cast<int>(8 * (genislik + 20)), h = 8 * 400;
    Yuzey y(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h), cairo_surface_destroy);
    cairo_t* cr = cairo_create(y.get());
    cairo_scale(cr, 8, 8);
    p.draw(cr, 10.3, 4.7);
    cairo_destroy(cr);
    cairo_surface_flush(y.get());
    return std::string(reinterpret_cast<const char*>(cairo_image_surface_get_data(y.get())),
                       static_cast<std::size_t>(cairo_image_surface_get_stride(y.get())) * h);
  };
  for (const std::string& isaret : isaretler)
    for (const Kutu& k : kutular) {
      SCOPED_TRACE(isaret.substr(0, 30) + " / " + std::to_string(k.genislik));
      ParaStyle s = stil(k.hiza);
      s.first_line_indent = k.ilk;
      s.left_indent = k.sol;
      ParagraphItem kelimeli(isaret, s);
      s.cached_words = false;
      ParagraphItem pangolu(isaret, s);
      EXPECT_EQ(kelimeli.wrap(baglam, k.genislik, 1e6).h, pangolu.wrap(baglam, k.genislik, 1e6).h);
      EXPECT_EQ(kelimeli.line_texts(), pangolu.line_texts());
      EXPECT_EQ(kelimeli.word_line_count(), kelimeli.line_count());
      const std::string a = ciz(kelimeli, k.genislik), b = ciz(pangolu, k.genislik);
      EXPECT_NE(a.find_first_not_of('\0'), std::string::npos);
      EXPECT_TRUE(a == b);
    }
  for (const std::string& isaret : pangonun) {
    SCOPED_TRACE(isaret.substr(0, 30));
    ParagraphItem p(isaret, stil());
    p.wrap(baglam, 200, 1e6);
    EXPECT_GT(p.line_count(), 0u);
    EXPECT_EQ(p.word_line_count(), 0u);
  }
}

// Tabs go to stops every tab_interval points from the frame's left edge, whatever the indent;
// the first line of a hanging indent has a stop where the later lines start, and no regular
// stop before it. Measured on the drawn glyphs.
TEST_F(ParagraphItemTest, SekmeDuraklari) {
  const auto x_konumlari = [&](const std::string& isaret, ParaStyle s) {
    s.tab_interval = 40;
    const PageSetup sayfa{400, 300, 20, 20, 20, 20};
    const std::string pdf =
        DocTemplate(sayfa, "").build(baglam, {std::make_shared<ParagraphItem>(isaret, s)}, nullptr);
    std::unique_ptr<poppler::document> belge(
        poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
    std::unique_ptr<poppler::page> p(belge->create_page(0));
    std::map<std::string, double> x;
    for (const auto& kutu : p->text_list()) {
      const auto m = kutu.text().to_utf8();
      x[std::string(m.begin(), m.end())] = kutu.bbox().x();
    }
    return x;
  };
  ParaStyle s = stil();
  auto x = x_konumlari("a\tB\tC", s);
  const double sol = x["a"];  // the frame's left edge
  EXPECT_NEAR(x["B"] - sol, 40, 0.5);
  EXPECT_NEAR(x["C"] - sol, 80, 0.5);
  s.left_indent = 50;
  s.first_line_indent = 10;
  x = x_konumlari("a\tB", s);
  EXPECT_NEAR(x["a"] - sol, 60, 0.5);
  EXPECT_NEAR(x["B"] - sol, 80, 0.5);
  s.first_line_indent = -45;  // first line at 5, a stop at 50
  x = x_konumlari("a\tB", s);
  EXPECT_NEAR(x["B"] - sol, 50, 0.5);
  // A justified line stretches only the blanks after its last tab.
  ParaStyle yasli = stil(Alignment::justify);
  x = x_konumlari("a a\tB " + std::string(60, 'x') + " " + std::string(60, 'y'), yasli);
  EXPECT_NEAR(x["B"] - sol, 40, 0.5);
  // A tab reaches the text layer as a blank, also as a run of its own between styles.
  ParaStyle sekmeli = stil();
  sekmeli.tab_interval = 40;
  const std::string pdf =
      DocTemplate({400, 300, 20, 20, 20, 20}, "")
          .build(baglam,
                 {std::make_shared<ParagraphItem>("bir\tiki <b>üç</b>\t<i>dört</i>", sekmeli)},
                 nullptr);
  test::GeciciKlasor klasor;
  EXPECT_THAT(sozcukler(pypdf_metni(klasor.yaz("sekme.pdf", pdf))),
              ElementsAre("bir", "iki", "üç", "dört"));
}

}  // namespace
}  // namespace donusum
