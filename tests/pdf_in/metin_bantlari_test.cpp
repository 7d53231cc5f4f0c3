#include "pdf_in/metin_bantlari.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace donusum {
namespace {

using ::testing::ElementsAre;
using Nitelikler = std::vector<std::pair<std::string, std::string>>;

constexpr SayfaBoyutu A4{595.0, 842.0};

// A 10-point line centred on the page, its top at `top`.
PdfSatiri satir(const std::string& metin, double top) {
  PdfSatiri s;
  s.metin = metin;
  s.x0 = 297.5 - 3.0 * static_cast<double>(metin.size());
  s.x1 = 297.5 + 3.0 * static_cast<double>(metin.size());
  s.ust = top;
  s.alt = top + 10;
  return s;
}

// Pages of body lines between an optional top line and an optional bottom line.
std::vector<std::vector<PdfSatiri>> sayfalar(
    const std::vector<std::pair<std::string, std::string>>& ust_alt, double alt_kayma = 0) {
  std::vector<std::vector<PdfSatiri>> v;
  for (std::size_t i = 0; i < ust_alt.size(); ++i) {
    std::vector<PdfSatiri> s;
    if (!ust_alt[i].first.empty()) s.push_back(satir(ust_alt[i].first, 30));
    for (double top = 80; top < 760; top += 14) s.push_back(satir("gövde metni", top));
    if (!ust_alt[i].second.empty())
      s.push_back(satir(ust_alt[i].second, 800 + alt_kayma * static_cast<double>(i)));
    v.push_back(std::move(s));
  }
  return v;
}

std::string bant_metni(const Band& b) {
  std::string s;
  for (const Block& k : b.blocks) s += paragraph_text(std::get<Paragraph>(k));
  return s;
}

std::size_t govde_disi(const std::vector<std::vector<PdfSatiri>>& v) {
  std::size_t n = 0;
  for (const auto& sayfa : v)
    for (const PdfSatiri& s : sayfa) n += s.metin != "gövde metni";
  return n;
}

TEST(MetinBantlari, SayfaNumaralari) {
  const Nitelikler canli = {{"pageNumber-spec", "BSP"}};
  struct Durum {
    std::vector<std::string> altlar;
    Nitelikler attrs;
    std::string text;
  };
  const Durum durumlar[] = {
      {{"Sayfa 1", "Sayfa 2", "Sayfa 3"},
       {{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "Sayfa "}},
       ""},
      {{"- 1 -", "- 2 -"}, {{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "- "}}, ""},
      {{"1 / 12", "2 / 12", "3 / 12"}, canli, ""},
      {{"1", "2"}, canli, ""},
      // The page's number need not be the line's first.
      {{"2027/15 Esas - 1", "2027/15 Esas - 2"},
       {{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "2027/15 Esas - "}},
       ""},
      // The same number on every page is text.
      {{"Av. Ali VELİ 5", "Av. Ali VELİ 5"}, {}, "Av. Ali VELİ 5"},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.altlar[0]);
    std::vector<std::pair<std::string, std::string>> ust_alt;
    for (const std::string& a : d.altlar) ust_alt.emplace_back("", a);
    auto v = sayfalar(ust_alt);
    const MetinBantlari b = metin_bantlari(v, std::vector(v.size(), A4));
    EXPECT_TRUE(b.headers.empty());
    ASSERT_EQ(b.footers.size(), 1u);
    EXPECT_EQ(b.footers[0].attrs, d.attrs);
    EXPECT_EQ(bant_metni(b.footers[0]), d.text);
    EXPECT_EQ(govde_disi(v), 0u);
  }
}

TEST(MetinBantlari, UstBantVeGovdeMetni) {
  // The same header on three pages of four; the fourth page's top line differs.
  auto v = sayfalar({{"T.C. ANKARA 1. İŞ MAHKEMESİ", ""},
                     {"T.C. ANKARA 1. İŞ MAHKEMESİ", ""},
                     {"Başka bir satır", ""},
                     {"T.C. ANKARA 1. İŞ MAHKEMESİ", ""}});
  const MetinBantlari b = metin_bantlari(v, std::vector(v.size(), A4));
  ASSERT_EQ(b.headers.size(), 1u);
  EXPECT_EQ(bant_metni(b.headers[0]), "T.C. ANKARA 1. İŞ MAHKEMESİ");
  EXPECT_EQ(std::get<Paragraph>(b.headers[0].blocks[0]).align, 1);
  EXPECT_TRUE(b.footers.empty());
  EXPECT_EQ(govde_disi(v), 1u);
  EXPECT_EQ(v[2][0].metin, "Başka bir satır");
}

TEST(MetinBantlari, TekrarlanmayanYaDaKayanSatirGovdedeKalir) {
  // Only once; moving down the page; near the edge but in the body's line pitch; numbers that
  // change but are not the page's, or the page's with words after it.
  auto bir_kez = sayfalar({{"", "Sayfa 1"}, {"", ""}, {"", ""}});
  auto kayan = sayfalar({{"", "Sayfa 1"}, {"", "Sayfa 2"}, {"", "Sayfa 3"}}, 5);
  auto baska_sayi = sayfalar({{"", "Dosya 7"}, {"", "Dosya 9"}});
  auto sozcuklu = sayfalar({{"", "1. sayfa"}, {"", "2. sayfa"}});
  auto bitisik = sayfalar({{"T.C.", ""}, {"T.C.", ""}});
  for (auto& sayfa : bitisik) sayfa[1] = satir("gövde metni", 42);
  for (auto* v : {&bir_kez, &kayan, &bitisik, &baska_sayi, &sozcuklu}) {
    const std::size_t once = govde_disi(*v) + (*v)[0].size();
    const MetinBantlari b = metin_bantlari(*v, std::vector(v->size(), A4));
    EXPECT_TRUE(b.headers.empty());
    EXPECT_TRUE(b.footers.empty());
    EXPECT_EQ(govde_disi(*v) + (*v)[0].size(), once);
  }
}

}  // namespace
}  // namespace donusum
