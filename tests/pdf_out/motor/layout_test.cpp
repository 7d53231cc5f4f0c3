#include "pdf_out/motor/layout.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/hatalar.hpp"
#include "pdf_out/motor/cairo_reason.hpp"
#include "pdf_out/motor/paragraph.hpp"
#include "tests/pdf_out/pdf_okuyucu.hpp"

namespace donusum {
namespace {

using testing::HasSubstr;

// A4 with 42 pt margins: the frame is 499.28 × 745.89 pt from (48, 48).
PageSetup a4() { return {595.2755905511812, 841.8897637795277, 42, 42, 42, 42}; }

// The width of 10 matters only where an error message quotes the item's size.
FlowablePtr bosluk(double h) { return std::make_shared<Spacer>(10, h); }
FlowablePtr sonu() { return std::make_shared<PageBreakItem>(); }

// The leading is a fixed 11.25 pt, so a paragraph of n lines is n × 11.25 pt high and the sums
// below come out exactly.
FlowablePtr paragraf(const std::string& metin, double once = 0, double sonra = 0) {
  ParaStyle s;
  s.font_size = 9;
  s.leading = 11.25;
  s.space_before = once;
  s.space_after = sonra;
  return std::make_shared<ParagraphItem>(metin, s);
}

// Each call gets a fresh context, and the PDF bytes are dropped. The callback runs for each page,
// so the numbers it collects can be checked against the record.
LayoutRecord diz(Flow akis, std::vector<int>* sayfalar = nullptr) {
  LayoutContext baglam;
  LayoutRecord kayit;
  DocTemplate(a4(), "t").build(
      baglam, std::move(akis),
      [&](PageCanvas& c) {
        if (sayfalar) sayfalar->push_back(c.page_number());
      },
      &kayit);
  return kayit;
}

TEST(DocTemplate, SayfaSonlari) {
  struct Durum {
    const char* ad;
    Flow akis;
    std::size_t sayfa;
  };
  // Fifteen breaks between two paragraphs give 1 + 15 = 16 pages, 14 of them empty.
  Flow cok{paragraf("a")};
  for (int i = 0; i < 15; ++i) cok.push_back(sonu());
  cok.push_back(paragraf("b"));
  const Durum durumlar[] = {
      {"sondaki sayfa sonu sayfa eklemez", {paragraf("a"), sonu()}, 1},
      {"bastaki bos sayfa verir", {sonu(), paragraf("a")}, 2},
      {"art arda iki sonu bos sayfa verir", {paragraf("a"), sonu(), sonu(), paragraf("b")}, 3},
      {"on bes sonu hata degil", cok, 16},
      {"bos akis", {}, 1},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    std::vector<int> sayfalar;
    // The record, the number of callback calls and the last page number must agree. An empty flow
    // still yields one page, numbered 1.
    EXPECT_EQ(diz(d.akis, &sayfalar).size(), d.sayfa);
    EXPECT_EQ(sayfalar.size(), d.sayfa);
    EXPECT_EQ(sayfalar.back(), static_cast<int>(d.sayfa));
  }
}

TEST(DocTemplate, KosulluSayfaSonu) {
  // 745.89 pt of frame: after 600 pt 145.89 are left, after 700 only 45.89.
  for (const auto& [dolu, sayfa] :
       std::vector<std::pair<double, std::size_t>>{{600, 1}, {700, 2}}) {
    // The conditional break asks for 100 pt: 145.89 is enough and the paragraph stays, 45.89 is
    // not and it moves to page 2.
    const LayoutRecord k = diz({bosluk(dolu), std::make_shared<CondPageBreak>(100), paragraf("a")});
    EXPECT_EQ(k.size(), sayfa) << dolu;
  }
  // At the top of a page it never adds an empty page.
  EXPECT_EQ(diz({std::make_shared<CondPageBreak>(5000), paragraf("a")}).size(), 1u);
}

TEST(DocTemplate, CerceveVeAraliklar) {
  const LayoutRecord k = diz({paragraf("a", 30, 10), paragraf("b", 4, 0), paragraf("c", 20, 0)});
  ASSERT_EQ(k.size(), 1u);
  const auto& o = k[0].items;
  ASSERT_EQ(o.size(), 3u);
  // Space before is dropped at the frame top; between items the larger space counts.
  EXPECT_DOUBLE_EQ(o[0].x, 48);
  EXPECT_DOUBLE_EQ(o[0].top, 48);
  // The frame is narrower than the page by two margins of 42 pt and a further 6 pt on each side.
  EXPECT_DOUBLE_EQ(o[0].w, 595.2755905511812 - 84 - 12);
  // The gap is max(10, 4) = 10, not 14, which puts the second item at 69.25.
  EXPECT_DOUBLE_EQ(o[1].top, 48 + 11.25 + 10);
  // Here the gap is max(0, 20) = 20, so the third item starts at 100.5.
  EXPECT_DOUBLE_EQ(o[2].top, o[1].top + 11.25 + 20);
}

TEST(DocTemplate, UzunParagrafSayfalaraBolunur) {
  std::string metin;
  for (int i = 0; i < 200; ++i) metin += "Satır " + std::to_string(i) + "<br/>";
  const LayoutRecord k = diz({paragraf(metin)});
  // 66 lines take 742.5 pt and a 67th would need 753.75, more than 745.89. Three pages hold 198
  // lines and the last two go on the fourth.
  ASSERT_EQ(k.size(), 4u);  // 66 lines of 11.25 pt fit in a frame
  double toplam = 0;
  for (const auto& sayfa : k)
    for (const auto& o : sayfa.items) toplam += o.h;
  // The pieces add up to the 200 lines exactly, so splitting neither loses nor repeats a line, and
  // the closing line break adds none.
  EXPECT_DOUBLE_EQ(toplam, 200 * 11.25);
}

// The error names the item's kind in Turkish, with its size and the frame's.
TEST(DocTemplate, SigmayanOgeHata) {
  // A single line of 1000 pt is taller than the frame, so splitting between lines cannot help.
  ParaStyle iri;
  iri.font_size = 900;
  iri.leading = 1000;
  const std::pair<FlowablePtr, std::string> durumlar[] = {
      {bosluk(800), "öğe sayfaya sığmıyor: boşluk 10.0 × 800.0 pt, çerçeve 499.3 × 745.9 pt"},
      {std::make_shared<ParagraphItem>("a", iri), "öğe sayfaya sığmıyor: paragraf "},
  };
  for (const auto& [oge, mesaj] : durumlar)
    EXPECT_THAT(
        [&] {
          // The oversized item comes after an ordinary paragraph, so it is refused even though a
          // new page could still be started for it.
          diz({paragraf("a"), oge});
        },
        testing::ThrowsMessage<DuzenHatasi>(HasSubstr(mesaj)));
}

// Past a bound of pages, of PDF bytes or of time the layout stops with one line.
TEST(DocTemplate, ButceAsilinca) {
  std::string metin;
  // 800 lines at 66 a page fill 12 pages with 792 lines and leave 8 for a thirteenth.
  for (int i = 0; i < 800; ++i) metin += "Satır " + std::to_string(i) + "<br/>";
  // The deadline has already passed when the build starts, which is why the message reports 0
  // pages written.
  const auto gecmis = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  const std::pair<Budget, std::string> durumlar[] = {
      {{.max_pages = 12}, "belge çok uzun: 12 sayfadan fazlası yazılmaz"},
      {{.max_bytes = 4096}, "belge çok büyük: PDF "},
      {{.deadline = gecmis}, "belge süre sınırını aştı: 0 sayfa yazılmışken"},
  };
  // One context serves all the builds here, so a build that throws must leave it usable for the
  // next.
  LayoutContext baglam;
  for (const auto& [butce, mesaj] : durumlar) {
    SCOPED_TRACE(mesaj);
    EXPECT_THAT([&] { DocTemplate(a4(), "t", butce).build(baglam, {paragraf(metin)}, nullptr); },
                testing::ThrowsMessage<ButceHatasi>(HasSubstr(mesaj)));
  }
  // The page bound is inclusive: the same text needs exactly 13 pages and passes with a limit of
  // 13.
  EXPECT_NO_THROW(
      DocTemplate(a4(), "t", Budget{.max_pages = 13}).build(baglam, {paragraf(metin)}, nullptr));
}

TEST(DocTemplate, BaslikVeSayfaBoyu) {
  LayoutContext baglam;
  const std::string pdf =
      DocTemplate(a4(), "Dava Dosyası").build(baglam, {paragraf("ğüşiöç")}, nullptr);
  const auto okunan = test::pdf_oku(pdf);
  EXPECT_EQ(okunan.baslik, "Dava Dosyası");
  ASSERT_EQ(okunan.sayfa(), 1u);
  EXPECT_NEAR(okunan.genislik[0], 595.28, 0.01);
  EXPECT_NEAR(okunan.yukseklik[0], 841.89, 0.01);
  EXPECT_THAT(okunan.metin[0], HasSubstr("ğüşiöç"));
}

// Long flows are measured on several threads first; the pages come out as on one thread.
TEST(DocTemplate, UzunAkisAyniDizilir) {
  // Every call makes new items, so the second build cannot profit from measurements already made
  // on the first flow's items.
  const auto akis = [] {
    Flow f;
    for (int i = 0; i < 400; ++i)
      f.push_back(paragraf("<b>" + std::to_string(i) +
                               ".</b> Davacı vekili dilekçesinde, müvekkilinin "
                               "alacağının ödenmediğini ve faiziyle tahsilini istemiştir.",
                           2, 4));
    return f;
  };
  LayoutContext baglam;
  Flow tek = akis();
  // Measures each item here, one after another, at the frame's width before the build. The flow
  // holds shared pointers, so the build below receives these same items.
  for (const auto& f : tek) f->wrap(baglam, 595.2755905511812 - 84 - 12, UNPLACEABLE);
  LayoutRecord beklenen, kayit;
  const std::string pdf1 = DocTemplate(a4(), "t").build(baglam, tek, nullptr, &beklenen);
  const std::string pdf2 = DocTemplate(a4(), "t").build(baglam, akis(), nullptr, &kayit);
  // The sizes are asserted because the loops below index both records with the same positions.
  ASSERT_EQ(kayit.size(), beklenen.size());
  for (std::size_t p = 0; p < kayit.size(); ++p) {
    ASSERT_EQ(kayit[p].items.size(), beklenen[p].items.size());
    for (std::size_t i = 0; i < kayit[p].items.size(); ++i) {
      EXPECT_DOUBLE_EQ(kayit[p].items[i].top, beklenen[p].items[i].top);
      EXPECT_DOUBLE_EQ(kayit[p].items[i].h, beklenen[p].items[i].h);
    }
  }
  EXPECT_EQ(test::pdf_oku(pdf2).metin, test::pdf_oku(pdf1).metin);
}

// cairo's statuses speak Turkish in the log; one not known gives its number.
TEST(CairoReason, TurkceNeden) {
  EXPECT_EQ(cairo_reason(CAIRO_STATUS_NO_MEMORY), "bellek yetmedi");
  EXPECT_EQ(cairo_reason(static_cast<cairo_status_t>(9999)), "çizim hatası (kod 9999)");
}

// A flow made as the layout takes it: the next items are asked for only once the queue has
// run dry, and the items placed are let go, so a long flow never stands whole. The pages are
// those of the same flow given at once.
TEST(DocTemplate, AkisAlindikcaYapilir) {
  std::vector<std::weak_ptr<Flowable>> yapilan;
  std::size_t en_cok_canli = 0;
  const FlowSource kaynak = [&](Flow& sonraki) {
    if (yapilan.size() == 200) return false;
    en_cok_canli = std::max<std::size_t>(
        en_cok_canli,
        std::count_if(yapilan.begin(), yapilan.end(), [](const auto& w) { return !w.expired(); }));
    FlowablePtr f = yapilan.size() % 50 == 49 ? sonu() : bosluk(300);
    yapilan.push_back(f);
    sonraki.push_back(std::move(f));
    return true;
  };
  LayoutContext baglam;
  LayoutRecord kayit;
  std::string pdf;
  DocTemplate(a4(), "t").write(
      baglam, kaynak, nullptr, [&](std::string_view parca) { pdf += parca; }, &kayit);
  EXPECT_LE(en_cok_canli, 1u);
  Flow hepsi;
  for (int i = 0; i < 200; ++i) hepsi.push_back(i % 50 == 49 ? sonu() : bosluk(300));
  EXPECT_EQ(kayit.size(), diz(hepsi).size());
  EXPECT_EQ(test::pdf_oku(pdf).sayfa(), kayit.size());
}

}  // namespace
}  // namespace donusum
