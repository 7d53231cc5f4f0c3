// The real-world Word files whose headers or footers hold page fields, through docx2udf and
// udf2pdf: no band shows a number that Word last showed for a page or page-count field on any
// page but that page, and every band that held a PAGE field shows its page number live.
// Skipped where the corpus is not beside the checkout (or named by DORVELIN_KORPUS).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "pdf_out/pdf_yaz.hpp"
#include "tests/ortak/gecici_klasor.hpp"
#include "tests/pdf_out/pdf_okuyucu.hpp"
#include "udf/udf_oku.hpp"
#include "udf/udf_yaz.hpp"
#include "word/okuma/docx_bolum.hpp"
#include "word/okuma/docx_oku.hpp"
#include "word/okuma/docx_paketi.hpp"

namespace donusum {
namespace {

namespace fs = std::filesystem;

fs::path korpus() {
  if (const char* yol = std::getenv("DORVELIN_KORPUS")) return yol;
  return fs::path(DORVELIN_KAYNAK) / ".." / "shared" / "corpus";
}

bool sayfa_komutu(std::string_view komut) {
  const std::size_t bas = komut.find_first_not_of(' ');
  if (bas == std::string_view::npos) return false;
  komut.remove_prefix(bas);
  std::string ad(komut.substr(0, komut.find_first_of(" \\")));
  for (char& c : ad) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ad == "PAGE" || ad == "NUMPAGES" || ad == "SECTIONPAGES";
}

// The values Word last showed for the page and page-count fields of a band part, and whether
// it holds a PAGE field.
void alan_degerleri(pugi::xml_node kok, std::set<std::string>& degerler, bool& sayfa_var) {
  for (const pugi::xml_node alan : torunlar(kok, "w:fldSimple")) {
    if (!sayfa_komutu(alan.attribute("w:instr").value())) continue;
    std::string deger;
    for (const pugi::xml_node t : torunlar(alan, "w:t")) deger += t.text().get();
    if (!deger.empty()) degerler.insert(deger);
    sayfa_var = true;
  }
  for (const pugi::xml_node p : torunlar(kok, "w:p")) {
    std::string komut, deger;
    int durum = 0;  // 1 in the instruction, 2 in the shown value
    for (const pugi::xml_node run : paragraf_runlari(p))
      for (const pugi::xml_node c : run.children()) {
        const std::string_view ad = c.name();
        const std::string_view tur = c.attribute("w:fldCharType").value();
        if (ad == "w:fldChar" && tur == "begin") {
          durum = 1;
          komut.clear();
          deger.clear();
        } else if (ad == "w:fldChar" && tur == "separate" && durum == 1) {
          durum = 2;
        } else if (ad == "w:fldChar" && tur == "end" && durum > 0) {
          if (sayfa_komutu(komut)) {
            sayfa_var = true;
            if (!deger.empty()) degerler.insert(deger);
          }
          durum = 0;
        } else if (ad == "w:instrText" && durum == 1) {
          komut += c.text().get();
        } else if (ad == "w:t" && durum == 2) {
          deger += c.text().get();
        }
      }
  }
}

TEST(KorpusBantlari, DonmusSayfaNumarasiYok) {
  const fs::path klasor = korpus() / "docx";
  if (!fs::is_directory(klasor)) GTEST_SKIP() << "korpus bulunamadı: " << klasor;
  std::string alanli;
  for (const auto& girdi : fs::directory_iterator(klasor)) {
    if (girdi.path().extension() != ".docx") continue;
    SCOPED_TRACE(girdi.path().filename().string());
    std::set<std::string> degerler;
    bool sayfa_var = false;
    try {
      const DocxPaketi paket(girdi.path());
      for (const pugi::xml_node sect : bolumler(paket.govde()))
        for (const char* oge : {"w:headerReference", "w:footerReference"})
          for (const pugi::xml_node ref : sect.children(oge)) {
            const DocxParcasi parca = paket.iliskili_parcasi(ref.attribute("r:id").value());
            alan_degerleri(parca.xml.document_element(), degerler, sayfa_var);
          }
    } catch (const DonusumHatasi&) {
      continue;  // files that are no readable DOCX are the corpus test's to judge
    }
    if (!sayfa_var) continue;
    alanli += " " + girdi.path().filename().string();
    test::GeciciKlasor is;
    udf_yaz(docx_oku(girdi.path()), is / "a.udf");
    const Document belge = udf_oku(is / "a.udf");
    bool canli = false;
    for (const auto* bantlar : {&belge.headers, &belge.footers})
      for (const Band& b : *bantlar)
        for (const auto& [ad, deger] : b.attrs) canli |= ad == "pageNumber-spec" && !deger.empty();
    EXPECT_TRUE(canli);
    LayoutRecord kayit;
    const std::string pdf = pdf_olustur(belge, "t", &kayit);
    for (std::size_t i = 0; i < kayit.size(); ++i) {
      // Band words lie above the body's first item or below its last one.
      double ust = kayit[i].height, alt = 0;
      for (const PlacedItem& oge : kayit[i].items) {
        ust = std::min(ust, oge.top);
        alt = std::max(alt, oge.top + oge.h);
      }
      for (const test::Kelime& k : test::kelimeler(pdf, static_cast<int>(i))) {
        if (k.y + k.h > ust + 0.5 && k.y < alt - 0.5) continue;
        std::string rakamlar = k.metin;
        std::erase_if(rakamlar, [](char c) { return c < '0' || c > '9'; });
        if (rakamlar.empty() || rakamlar == std::to_string(i + 1)) continue;
        EXPECT_EQ(degerler.count(rakamlar), 0u)
            << "sayfa " << i + 1 << ": '" << k.metin << "' bir alanın eski değeri";
      }
    }
  }
  EXPECT_FALSE(alanli.empty());
  std::printf("sayfa alanlı bantlar:%s\n", alanli.c_str());
}

}  // namespace
}  // namespace donusum
