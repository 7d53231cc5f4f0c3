// Huge and hostile documents, built in code: every character reaches the PDF, a bomb fails
// alone within the budgets, and a picture used a million times is stored once. Built in the
// normal build only: each case takes seconds there and minutes under the sanitizers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "core/toplu_donustur.hpp"
#include "core/zip_arsivi.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/pdf_out/pdf_okuyucu.hpp"
#include "tests/pdf_out/resim_uret.hpp"
#include "tests/udf/udf_ortak.hpp"
#include "udf/udf_oku.hpp"
#include "udf/udf_yaz.hpp"

namespace donusum {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::HasSubstr;

const Mod UDF2PDF{"udf2pdf", "UDF → PDF", ".udf", ".pdf", udf2pdf_cevir};

std::vector<std::string> sozcukler(const std::string& metin) {
  std::istringstream s(metin);
  std::vector<std::string> v;
  for (std::string w; s >> w;) v.push_back(w);
  return v;
}

std::string tum_metin(const fs::path& pdf) {
  std::string hepsi;
  for (const std::string& sayfa : test::pdf_oku(test::dosyayi_oku(pdf)).metin)
    hepsi += sayfa + "\n";
  return hepsi;
}

// 10^7 characters of one paragraph, and one word of 10^6 characters: every word, every letter.
TEST(BuyukBelge, OnMilyonKarakterlikParagraf) {
  test::GeciciKlasor klasor;
  std::string bosluklu, kelime;
  static const char* const kelimeler[] = {"mahkeme", "karar", "davacı", "vekili", "şirket"};
  for (std::size_t i = 0; bosluklu.size() < 10'000'000; ++i)
    bosluklu += std::string(kelimeler[i % 5]) + std::to_string(i % 1000) + " ";
  for (std::size_t i = 0; i < 1'000'000; ++i) kelime += static_cast<char>('a' + i % 26);
  for (const std::string* metin : {&bosluklu, &kelime}) {
    Document belge;
    belge.blocks = {make_paragraph({make_segment(*metin)})};
    udf_yaz(belge, klasor / "buyuk.udf");
    udf2pdf_cevir(klasor / "buyuk.udf", klasor / "buyuk.pdf", [](const std::string&) {});
    const std::string cikti = tum_metin(klasor / "buyuk.pdf");
    if (metin == &kelime) {
      std::string harfler;
      for (const char c : cikti)
        if (c != '\n' && c != '\f' && c != ' ') harfler += c;
      EXPECT_EQ(harfler, kelime);
    } else {
      EXPECT_EQ(sozcukler(cikti), sozcukler(bosluklu));
    }
  }
}

// A long document in tens of thousands of distinct characters and sizes, more glyphs than
// cairo keeps: it once crashed while its paragraphs were measured on several threads.
TEST(BuyukBelge, BinlerceFarkliHarf) {
  const auto ekle = [](std::string& s, char32_t c) {
    if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
    } else {
      if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
      } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      }
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    s += static_cast<char>(0x80 | (c & 0x3F));
  };
  // Greek, Cyrillic, arrows and mathematics, box drawing and dingbats, CJK, Hebrew, Arabic,
  // pictographs, Hangul: the family and many fallback fonts.
  const char32_t araliklar[][2] = {{0x370, 0x3FF},   {0x400, 0x4FF},     {0x2190, 0x22FF},
                                   {0x2500, 0x27BF}, {0x4E00, 0x5A00},   {0x5D0, 0x5EA},
                                   {0x600, 0x6FF},   {0x1F300, 0x1F5FF}, {0xAC00, 0xB000}};
  Document belge;
  std::string ornek;
  char32_t k = 0;
  for (int i = 0; i < 600; ++i) {
    std::string s;
    for (int j = 0; j < 60; ++j) {
      const auto& a = araliklar[(i + j) % 9];
      ekle(s, a[0] + (k++ % (a[1] - a[0])));
      if (j % 7 == 6) s += ' ';
    }
    if (i == 0) ornek = s.substr(0, 10);  // Greek, Cyrillic, an arrow, a box line
    belge.blocks.push_back(
        make_paragraph({make_segment(s, i % 2 == 0, i % 3 == 0, false, 8 + i % 9)}));
  }
  const auto pdf = test::pdf_oku(pdf_olustur(belge, "harfler"));
  ASSERT_GE(pdf.sayfa(), 10u);
  EXPECT_THAT(pdf.metin[0], HasSubstr(ornek));
}

// A UDF of some 600 KB whose content.xml holds 200 MB of one paragraph fails alone, with the
// budget's line, and the next file of the batch converts.
TEST(BuyukBelge, MetinBombasiTekDosyayiDusurur) {
  test::GeciciKlasor klasor;
  std::string metin(200'000'000, 'a');
  for (std::size_t i = 7; i < metin.size(); i += 8) metin[i] = ' ';
  const std::string icerik = test::icerik_xml(
      metin, "<paragraph><content startOffset=\"0\" length=\"200000000\"/></paragraph>");
  metin = {};
  klasor.yaz("girdi/bomba.udf", zip_olustur({{"content.xml", icerik}}));
  Document kucuk;
  kucuk.blocks = {make_paragraph({make_segment("Küçük ve sıradan bir karar")})};
  udf_yaz(kucuk, klasor / "girdi" / "sonraki.udf");
  std::vector<std::string> log;
  const Sonuc sonuc = toplu_donustur(UDF2PDF, {klasor / "girdi"}, Secenekler{},
                                     [&](const std::string& s) { log.push_back(s); });
  EXPECT_EQ(sonuc, (Sonuc{1, 0, 1}));
  EXPECT_THAT(log, Contains("  ⚠ bomba.udf: belge çok büyük: 200000000 karakter metin (en çok " +
                            std::to_string(KARAKTER_BUTCESI) + " karakter)"));
  EXPECT_THAT(log, Contains("  ✔ sonraki.udf"));
  EXPECT_FALSE(fs::exists(klasor / "girdi" / "PDF DOSYALAR" / "bomba.pdf"));
}

// Small files that would make the reader ask for gigabytes fail at its bounds: one megabyte
// of text claimed three hundred times over, by ranges or by one field value used again and
// again, and 70 MB of empty elements, which would make a tree of over a gigabyte.
TEST(BuyukBelge, OkuyucununSinirlariKucukBombalariDurdurur) {
  test::GeciciKlasor klasor;
  const std::string mb(1 << 20, 'a');
  std::string araliklar, alanlar, bos_ogeler;
  for (int i = 0; i < 300; ++i) {
    araliklar += "<content startOffset=\"0\" length=\"1048576\"/>";
    alanlar += "<field fieldName=\"ad\" startOffset=\"0\" length=\"1\"/>";
  }
  for (int i = 0; i < 17'500'000; ++i) bos_ogeler += "<a/>";
  const std::string metin_siniri =
      "belge metni çok büyük (" + std::to_string(EN_BUYUK_METIN >> 20) + " MB üstü)";
  const std::pair<std::string, std::string> durumlar[] = {
      {test::icerik_xml(mb, "<paragraph>" + araliklar + "</paragraph>"), metin_siniri},
      {test::icerik_xml("x", "<paragraph>" + alanlar + "</paragraph>",
                        "<data><ad>" + mb + "</ad></data>"),
       metin_siniri},
      {test::icerik_xml("x", bos_ogeler), "content.xml çok fazla öğe tutuyor (ağacı " +
                                              std::to_string(EN_BUYUK_AGAC >> 20) +
                                              " MB üstü olur)"},
  };
  for (const auto& [icerik, mesaj] : durumlar) {
    const fs::path yol = klasor.yaz("bomba.udf", zip_olustur({{"content.xml", icerik}}));
    EXPECT_LT(fs::file_size(yol), 300'000u);
    EXPECT_THAT([&] { udf_oku(yol); }, testing::ThrowsMessage<UdfHatasi>(testing::StrEq(mesaj)));
  }
}

// One small picture used a million times is stored as often as it appears on one page, and
// the PDF holds little more than the placements.
TEST(BuyukBelge, MilyonKezKullanilanResimBirKezSaklanir) {
  Document belge;
  const std::string png = test::png_baytlari(2, 2);
  belge.blocks.assign(1'000'000, Image{png, false, std::nullopt, std::nullopt});
  const std::string pdf = pdf_olustur(belge, "resimler");
  std::size_t resim = 0;
  for (std::size_t i = pdf.find("/Subtype /Image"); i != std::string::npos;
       i = pdf.find("/Subtype /Image", i + 1))
    ++resim;
  // One object per use on a page at most (372 fit on one), shared by all 2,700 pages.
  EXPECT_LE(resim, 372u);
  EXPECT_LT(pdf.size(), 25'000'000u);  // 324 MB when every use held a copy
  std::unique_ptr<poppler::document> okunan(
      poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
  ASSERT_TRUE(okunan);
  EXPECT_GT(okunan->pages(), 1000);
}

}  // namespace
}  // namespace donusum
