#include "pdf_out/fontlar.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/model.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "tests/pdf_out/pdf_okuyucu.hpp"

namespace donusum {
namespace {

TEST(FontlariYukle, ArialDosyalariAileyiKurar) { EXPECT_EQ(PDF_FONT(), "UdfArial"); }

TEST(FontlariYukle, TurkceHarflerPdfdeKalir) {
  Document belge;
  const std::string metin = "çğıİöşü ÇĞÖŞÜ";
  belge.blocks.push_back(make_paragraph(
      {make_segment(metin), make_segment(" kalın", true), make_segment(" eğik", false, true)}));
  const auto pdf = test::pdf_oku(pdf_olustur(belge, "Başlık"));
  ASSERT_EQ(pdf.sayfa(), 1u);
  EXPECT_THAT(pdf.metin[0], testing::HasSubstr(metin));
  EXPECT_EQ(pdf.baslik, "Başlık");
}

// The thread keeps its fonts from one document to the next; a document laid out after
// another, with other sizes and faces, comes out word for word where it did at first.
TEST(FontlariYukle, SonrakiBelgeAyniDizilir) {
  Document a, b;
  a.blocks.push_back(
      make_paragraph({make_segment("Davacı vekili "), make_segment("dilekçesinde", true),
                      make_segment(" şunu söyledi.")}));
  b.blocks.push_back(make_paragraph({make_segment("Başka bir belge", false, true, false, 30),
                                     make_segment(" küçük", true, false, false, 8)}));
  const auto konumlar = [](const std::string& pdf) {
    std::vector<std::string> v;
    for (const auto& k : test::kelimeler(pdf, 0))
      v.push_back(k.metin + " " + std::to_string(k.x) + " " + std::to_string(k.y) + " " +
                  std::to_string(k.w));
    return v;
  };
  const auto ilk = konumlar(pdf_olustur(a, "a"));
  pdf_olustur(b, "b");
  EXPECT_EQ(konumlar(pdf_olustur(a, "a")), ilk);
  ASSERT_FALSE(ilk.empty());
}

// PDFs made at once on several threads, some in the family alone and some with a character
// only a fallback font holds, come out as each does alone.
TEST(FontlariYukle, EsZamanliBelgelerAyniCikar) {
  const auto tarihsiz = [](std::string pdf) {
    const std::size_t bas = pdf.find("/CreationDate (");
    if (bas != std::string::npos) pdf.erase(bas, pdf.find(')', bas) - bas);
    return pdf;
  };
  std::vector<Document> belgeler(2);
  for (int i = 0; i < 30; ++i) {
    belgeler[0].blocks.push_back(
        make_paragraph({make_segment("Davacı vekili "), make_segment("dilekçesinde", true),
                        make_segment(" şunu söyledi, " + std::to_string(i), false, true)}));
    belgeler[1].blocks.push_back(
        make_paragraph({make_segment("Telefon ☎ ve "), make_segment("kalın", true),
                        make_segment(" satır " + std::to_string(i), false, false, false, 14)}));
  }
  std::vector<std::string> tek;
  for (const Document& b : belgeler) tek.push_back(tarihsiz(pdf_olustur(b, "b")));
  EXPECT_THAT(test::pdf_oku(tek[1]).metin[0], testing::HasSubstr("☎"));
  constexpr int ISCI = 8;
  std::vector<std::string> sonuc(ISCI * 3);
  std::vector<std::thread> isciler;
  for (int t = 0; t < ISCI; ++t)
    isciler.emplace_back([&, t] {
      for (int k = 0; k < 3; ++k)
        sonuc[t * 3 + k] = tarihsiz(pdf_olustur(belgeler[(t + k) % 2], "b"));
    });
  for (std::thread& t : isciler) t.join();
  for (int t = 0; t < ISCI; ++t)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(sonuc[t * 3 + k], tek[(t + k) % 2]) << t << " " << k;
}

}  // namespace
}  // namespace donusum
