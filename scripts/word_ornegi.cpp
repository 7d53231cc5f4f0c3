// Writes the Word document of examples/: Turkish text, a table, a picture and a page break,
// through our own DOCX writer.  word_ornegi HEDEF.docx
#include <cmath>
#include <cstdint>
#include <iostream>

#include "core/hatalar.hpp"
#include "tests/word/docx_ornekleri.hpp"
#include "word/yazma/docx_yaz.hpp"

using namespace donusum;

// Returns 2 for a wrong number of arguments, 1 when the writer throws DonusumHatasi, and 0 by
// reaching the end of main.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "kullanım: word_ornegi HEDEF.docx\n";
    return 2;
  }
  Document belge;
  belge.blocks.push_back(
      make_paragraph({make_segment("T.C.\nİSTANBUL ANADOLU 5. ASLİYE HUKUK MAHKEMESİ", true)}, 1));
  belge.blocks.push_back(make_paragraph(
      {make_segment("DAVACI", true), make_segment(":\tAyşe Yılmaz, Çamlıca Mah. Güneş Sok. No: 7")},
      0, 0, 0, 0, 6, 0));
  belge.blocks.push_back(
      make_paragraph({make_segment("KONU", true),
                      make_segment(":\tKira bedelinin tahsili ve tahliye istemidir.")}));
  // One sentence runs through a plain, an italic and an underlined segment. The blanks at the
  // segment edges are part of the text and keep the words apart where two segments meet.
  belge.blocks.push_back(make_paragraph(
      {make_segment(
           "Müvekkil ile davalı arasında 01.03.2021 tarihinde imzalanan kira sözleşmesi uyarınca "
           "aylık 12.500,00 TL kira bedeli kararlaştırılmıştır. Davalı, ödeme emrine rağmen "
           "borcunu ödememiş; ihtarname de sonuçsuz kalmıştır. "),
       make_segment("Şükrü Çelik", false, true),
       make_segment(" tanık olarak dinlenmiştir.", false, false, true)},
      3, 0, 0, 28.35, 0, 6, 2));
  Table tablo;
  tablo.declared_columns = 3;
  tablo.spans = {1, 2, 1};
  // Takes the text by value so that it can be moved into the segment; the cell then holds a single
  // paragraph.
  const auto hucre = [](std::string metin, bool kalin = false) {
    return Cell{make_paragraph({make_segment(std::move(metin), kalin)})};
  };
  tablo.rows.push_back({{hucre("Sıra", true), hucre("Belge", true), hucre("Tarih", true)}, {}});
  tablo.rows.push_back({{hucre("1"), hucre("Kira sözleşmesi"), hucre("01.03.2021")}, {}});
  tablo.rows.push_back(
      {{hucre("2"), hucre("İhtarname (Kadıköy 3. Noterliği)"), hucre("15.09.2023")}, {}});
  // This row has two cells against three declared columns, so the sample also holds a row that
  // ends early.
  tablo.rows.push_back({{hucre("3"), hucre("Bilirkişi raporu, ekleriyle birlikte")}, {}});
  // The block list gets a copy, so rows added to tablo after this line would not reach the
  // document.
  belge.blocks.push_back(tablo);
  belge.blocks.push_back(
      make_paragraph({make_segment("Ek: Taşınmazın krokisi")}, 1, 0, 0, 0, 12, 0));
  Image kroki;
  kroki.data = test::png(480, 320, true);
  belge.blocks.push_back(kroki);
  belge.blocks.push_back(PageBreak{});
  // The last argument of make_segment is the point size; the other segments here leave it out and
  // get the default.
  belge.blocks.push_back(
      make_paragraph({make_segment("SONUÇ VE İSTEM", true, false, false, 14)}, 1));
  belge.blocks.push_back(make_paragraph(
      {make_segment(
          "Yukarıda açıklanan nedenlerle davanın kabulüne, yargılama giderleri ile vekâlet "
          "ücretinin davalıya yükletilmesine karar verilmesini saygılarımızla arz ve talep "
          "ederiz.")},
      3, 0, 0, 28.35));
  belge.blocks.push_back(
      make_paragraph({make_segment("Davacı Vekili\nAv. Gülşen Doğan")}, 2, 0, 0, 0, 18));
  try {
    // The document is complete in memory before the target path is used, so a bad path shows up
    // only here.
    docx_yaz(belge, argv[1]);
  } catch (const DonusumHatasi& hata) {
    std::cerr << hata.what() << "\n";
    return 1;
  }
}
