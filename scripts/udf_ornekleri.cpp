// Writes the UDF documents of examples/: run scripts/udf_ornekleri.sh to make them again.
// All but the petition are written with udf_yaz; the petition carries form fields and a data
// section, which the writer never produces, so its content.xml is put together here.
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/guvenli_yaz.hpp"
#include "core/model.hpp"
#include "core/zip_arsivi.hpp"
#include "udf/udf_bicimi.hpp"
#include "udf/udf_yaz.hpp"

namespace {

namespace fs = std::filesystem;
using namespace donusum;

// A small PNG photo-like picture: a sky, a sun and hills, drawn pixel by pixel.
std::string fotograf_png(int en, int boy) {
  // Holds the rows as PNG wants them before compression: one filter byte, then three bytes per
  // pixel. A picture of 320 by 200 gives 200 * 961 = 192200 bytes.
  std::string ham;
  for (int y = 0; y < boy; ++y) {
    ham += '\0';  // no filter
    for (int x = 0; x < en; ++x) {
      // y grows downwards, so a larger y than tepe lies inside the hill. With a height of 200 the
      // hill line swings between 114 and 146, and the sun is a disc of radius 20 around (240, 50).
      // The colour formulas stay within a byte at this size; from a height of about 370 the sky's
      // red would pass 255.
      const double tepe = boy * 0.65 + std::sin(x * 0.05) * boy * 0.08;
      const double gunes = std::hypot(x - en * 0.75, y - boy * 0.25);
      unsigned char r, g, b;
      if (y > tepe) {
        r = 40;
        g = static_cast<unsigned char>(110 + (y - tepe) * 0.6);
        b = 50;
      } else if (gunes < boy * 0.1) {
        r = 250, g = 210, b = 60;
      } else {
        r = static_cast<unsigned char>(120 + y * 0.5);
        g = static_cast<unsigned char>(170 + y * 0.3);
        b = 235;
      }
      ham += static_cast<char>(r);
      ham += static_cast<char>(g);
      ham += static_cast<char>(b);
    }
  }
  // Appends one PNG chunk: length, type, data, checksum. The length counts the data alone while
  // the CRC covers type and data, which is why the two are joined first. IEND has no data: its
  // length is 0 and it still carries a CRC.
  const auto parca = [](std::string& png, const char* tur, const std::string& veri) {
    const auto be32 = [&](std::uint32_t v) {
      // Highest byte first, as PNG stores its numbers: 320 becomes 00 00 01 40.
      for (int k = 3; k >= 0; --k) png += static_cast<char>(v >> (8 * k));
    };
    be32(static_cast<std::uint32_t>(veri.size()));
    const std::string govde = std::string(tur) + veri;
    png += govde;
    be32(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(govde.data()), static_cast<uInt>(govde.size()))));
  };
  // compressBound gives the largest size the result can take. compress2 then overwrites boyut with
  // the real size, and the buffer is cut to it; without the cut, IDAT would end in stray zero
  // bytes.
  uLongf boyut = compressBound(static_cast<uLong>(ham.size()));
  std::string sikisik(boyut, '\0');
  compress2(reinterpret_cast<Bytef*>(sikisik.data()), &boyut,
            reinterpret_cast<const Bytef*>(ham.data()), static_cast<uLong>(ham.size()), 9);
  sikisik.resize(boyut);
  std::string ihdr;
  for (const std::uint32_t v : {static_cast<std::uint32_t>(en), static_cast<std::uint32_t>(boy)})
    for (int k = 3; k >= 0; --k) ihdr += static_cast<char>(v >> (8 * k));
  // The length is given because the literal contains zero bytes; built without it, the string
  // would stop after the second byte and IHDR would be too short.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  std::string png = "\x89PNG\r\n\x1a\n";
  parca(png, "IHDR", ihdr);
  parca(png, "IDAT", sikisik);
  parca(png, "IEND", "");
  return png;
}

// Each inner vector is a row and each string a cell holding one paragraph. spans should have one
// entry per column; this is not checked here. ilk_kalin affects row 0 alone.
Block tablo(std::vector<std::vector<std::string>> satirlar, std::vector<double> spans,
            bool kenarsiz = false, bool ilk_kalin = false) {
  Table t;
  t.spans = std::move(spans);
  t.borderless = kenarsiz;
  for (std::size_t r = 0; r < satirlar.size(); ++r) {
    TableRow satir;
    for (const std::string& h : satirlar[r])
      satir.cells.push_back(
          {make_paragraph({make_segment(h, ilk_kalin && r == 0)}, kenarsiz ? 1 : 0)});
    t.rows.push_back(std::move(satir));
  }
  return t;
}

// The band's text holds no page number: that is asked for through the attributes, with "Sayfa " as
// the text before it.
Band altlik_sayfa_numarali() {
  return Band{{make_paragraph({make_segment("UYAP Bilişim Sistemi üzerinden hazırlanmıştır.", false,
                                            true, false, 9)},
                              1)},
              {{"pageNumber-spec", "BSP"}, {"pageNumber-foreStr", "Sayfa "}}};
}

// A paragraph of form fields: each piece is text, or a field "@name" whose placeholder is
// its own name, as the producing software leaves it.
struct AlanliYazici {
  UdfYazici y;
  std::string ogeler;
  // Builds one paragraph element and adds its text to the shared text at the same time, so
  // paragraphs must be added in document order. Field names go into an attribute as they are and
  // must not contain quotes or markup characters. The pieces' text is wrapped in CDATA later.
  void paragraf(std::vector<std::string> parcalar, int hiza = 0, bool kalin = false) {
    std::string x = "<paragraph Alignment=\"" + std::to_string(hiza) + "\">";
    for (std::size_t i = 0; i < parcalar.size(); ++i) {
      // An empty piece counts as text. The list {""} thus gives a blank paragraph whose only text
      // is the line break.
      const bool alan = !parcalar[i].empty() && parcalar[i][0] == '@';
      std::string metin = alan ? parcalar[i].substr(1) : parcalar[i];
      // The last piece carries the paragraph's line break, and its length includes it. For a lone
      // "@tarih" the text is "tarih" plus the break, while fieldName stays "tarih".
      if (i + 1 == parcalar.size()) metin += "\n";
      // The length is the difference of the writer's own offsets, not metin.size(), which would
      // count the bytes of Turkish letters instead of the writer's units.
      const std::size_t bas = y.metne_ekle(metin);
      x += alan ? "<field fieldName=\"" + parcalar[i].substr(1) + "\"" : std::string("<content");
      x += " startOffset=\"" + std::to_string(bas) + "\" length=\"" + std::to_string(y.off - bas) +
           "\" family=\"Times New Roman\" size=\"12\"" + (kalin ? " bold=\"true\"" : "") + " />";
    }
    ogeler += x + "</paragraph>";
  }
};

// Collects the paragraphs first and assembles the XML afterwards, since the content section needs
// the whole text that the elements point into. A field may occur more than once: vekil stands in
// the party block and in the signature, with a single value in the data section.
void dilekce(const fs::path& yol) {
  AlanliYazici a;
  a.paragraf({"İSTANBUL NÖBETÇİ ASLİYE HUKUK MAHKEMESİ'NE"}, 1, true);
  a.paragraf({""});
  a.paragraf({"DAVACI        : ", "@davaci", " (T.C. Kimlik No: ", "@tckn1", ")"});
  a.paragraf({"VEKİLİ        : ", "@vekil"});
  a.paragraf({"DAVALI        : ", "@davali"});
  a.paragraf({"KONU          : ", "@konu"});
  a.paragraf({""});
  a.paragraf({"AÇIKLAMALAR   :"}, 0, true);
  a.paragraf({"1. Müvekkilim ile davalı arasında ", "@sozlesme_tarihi",
              " tarihinde kira sözleşmesi imzalanmıştır. Davalı, kira bedelini ödemediği gibi "
              "taşınmazı da tahliye etmemiştir."},
             3);
  a.paragraf({"2. Davalıya çekilen ihtarname sonuçsuz kalmıştır; ayrıntılar aşağıdadır:"}, 3);
  a.paragraf({"@ihtar_tablosu"});
  a.paragraf({"HUKUKİ NEDENLER: TBK m. 315, HMK ve ilgili mevzuat."});
  a.paragraf({"SONUÇ VE İSTEM : Taşınmazın tahliyesine, yargılama giderleri ile vekâlet "
              "ücretinin davalıya yükletilmesine karar verilmesini saygıyla arz ederim."},
             3);
  a.paragraf({""});
  a.paragraf({"@tarih"}, 2);
  a.paragraf({"Davacı Vekili"}, 2);
  a.paragraf({"@vekil"}, 2);
  // The literal is split because e is a hexadecimal digit: in one piece, \xB8 would swallow it and
  // form another escape. The two bytes are the UTF-8 form of the cedilla sign.
  a.paragraf({"\xC2\xB8"
              "e-imzalıdır"},
             2);
  // The value of ihtar_tablosu is a table in escaped HTML. A parser therefore returns it as one
  // text with tags in it, not as child elements of the field.
  const std::string veri =
      "<data><davaci>Ayşe Yılmaz</davaci>"
      "<tcknXb>12345678901</tcknXb><vekil>Av. Mehmet Öztürk</vekil>"
      "<davali>Çağlar Şahin</davali><konu>Kiralananın tahliyesi &amp; alacak istemi</konu>"
      "<sozlesme_tarihi>01.03.2022</sozlesme_tarihi><tarih>20.12.2024</tarih>"
      "<ihtar_tablosu>&lt;table&gt;&lt;tr&gt;&lt;td&gt;İhtarname&lt;/td&gt;&lt;td&gt;Beyoğlu "
      "12. Noterliği&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Tebliğ&lt;/td&gt;&lt;td&gt;"
      "05.09.2024&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</ihtar_tablosu></data>";
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<template format_id=\"1.8\">\n";
  xml += "<content>" + cdata_bolumu(a.y.metin) + "</content>";
  xml +=
      "<properties><pageFormat mediaSizeName=\"1\" leftMargin=\"70.875\" "
      "rightMargin=\"56.7\" topMargin=\"56.7\" bottomMargin=\"56.7\" paperOrientation=\"1\" "
      "headerFOffset=\"20.0\" footerFOffset=\"20.0\" /></properties>\n";
  // The elements' offsets count from the start of the text placed in the content section above, so
  // both must come from the same AlanliYazici.
  xml += "<elements resolver=\"hvl-default\">" + a.ogeler + "</elements>\n" + veri + "</template>";
  guvenli_yaz(yol, zip_olustur({{std::string(ICERIK_GIRDISI), xml},
                                {std::string(OZELLIK_GIRDISI), udf_ozellik_xml()}}));
}

void karar_imzali(const fs::path& yol) {
  Document l;
  l.headers.push_back(
      Band{{make_paragraph({make_segment("T.C. ANKARA 5. İŞ MAHKEMESİ", true)}, 1)}, {}});
  l.footers.push_back(altlik_sayfa_numarali());
  // The spans of each of the three tables add up to 450 (120 + 330, 190 + 130 + 130, 225 + 225),
  // so the tables come out equally wide. Keep the sum when changing a column. The empty paragraph
  // separates the ruling from the signature table.
  l.blocks = {
      make_paragraph({make_segment("GEREKÇELİ KARAR", true, false, false, 14)}, 1, 0, 0, 0, 0, 12),
      tablo({{"ESAS NO", ": 2024/315"},
             {"KARAR NO", ": 2024/1187"},
             {"HÂKİM", ": Zeynep Güneş 41237"},
             {"KATİP", ": Oğuz Çelik 182946"}},
            {120, 330}, true),
      make_paragraph(
          {make_segment("Mahkememizde görülmekte olan işçilik alacağı davasının yapılan açık "
                        "yargılaması sonunda; dosya incelendi, gereği düşünüldü:")},
          3, 0, 0, 28.35),
      tablo({{"Alacak kalemi", "Tutar (TL)", "Faiz başlangıcı"},
             {"Kıdem tazminatı", "184.250,00", "15.01.2024"},
             {"İhbar tazminatı", "36.480,50", "20.02.2024"},
             {"Fazla çalışma ücreti", "12.975,25", "20.02.2024"}},
            {190, 130, 130}, false, true),
      make_paragraph(
          {make_segment("HÜKÜM: ", true),
           make_segment(
               "Davanın KABULÜNE; yukarıda gösterilen alacakların faiziyle birlikte davalıdan "
               "alınarak davacıya verilmesine,\tkarar verildi.")},
          3),
      make_paragraph({}),
      tablo({{"Katip 182946", "Hâkim 41237"},
             {"\xC2\xB8"
              "e-imzalıdır",
              "\xC2\xB8"
              "e-imzalıdır"}},
            {225, 225}, true),
  };
  udf_yaz(l, yol);
}

void baslik_altlik(const fs::path& yol) {
  Document l;
  l.margins = {56.7, 56.7, 70.875, 70.875};
  // The two headers share the pages between them: this one starts and stops at page 1, the next
  // starts at page 2 and has no stop. Overlapping ranges would leave two headers claiming one
  // page.
  l.headers.push_back(Band{{make_paragraph({make_segment("İZMİR 2. İCRA DAİRESİ", true)}, 1)},
                           {{"startPage", "1"}, {"stopPage", "1"}}});
  l.headers.push_back(Band{
      {make_paragraph({make_segment("Dosya No: 2024/8812 Esas — devam sayfası", false, true)}, 1)},
      {{"startPage", "2"}}});
  l.footers.push_back(altlik_sayfa_numarali());
  l.blocks.push_back(
      make_paragraph({make_segment("ÖDEME EMRİ", true, false, true, 16)}, 1, 0, 0, 0, 0, 12));
  const std::string metin =
      "Borçlu Şükrü Doğan'a; alacaklı Işık Gıda Ltd. Şti. tarafından başlatılan ilamsız takip "
      "nedeniyle işbu ödeme emrinin tebliğinden itibaren yedi gün içinde borcun ödenmesi, "
      "borcun tamamına veya bir kısmına itirazınız varsa yine bu süre içinde dilekçe ile "
      "bildirmeniz gerekir.";
  // The long text repeated forty times fills more than one page, so the continuation header is
  // used within the running text and not just after the page break.
  for (int i = 1; i <= 40; ++i)
    l.blocks.push_back(make_paragraph(
        {make_segment(std::to_string(i) + ". ", true), make_segment(metin)}, 3, 0, 0, 0, 0, 4));
  l.blocks.push_back(PageBreak{});
  l.blocks.push_back(
      make_paragraph({make_segment("Son sayfa: ekler listesi ve tebligat şerhi.")}, 0));
  udf_yaz(l, yol);
}

void fotografli_rapor(const fs::path& yol) {
  Document l;
  l.footers.push_back(altlik_sayfa_numarali());
  // The picture is generated in memory and placed in the document as PNG bytes, between the
  // paragraph that announces it and its caption, so the example needs no image file.
  l.blocks = {
      make_paragraph({make_segment("BİLİRKİŞİ KEŞİF RAPORU", true, false, false, 14)}, 1, 0, 0, 0,
                     0, 10),
      make_paragraph(
          {make_segment(
              "Keşif mahallinde çekilen fotoğraf aşağıdadır; taşınmazın güney cephesindeki "
              "ıslak zemin ve çatlaklar görülmektedir.")},
          3),
      Image{fotograf_png(320, 200), false, {}, {}},
      make_paragraph({make_segment("Fotoğraf 1: ", true),
                      make_segment("Güney cephesi, öğle saatleri.", false, true)},
                     1),
      make_paragraph({make_segment("Bilirkişi: Dr. Müh. Gülşen Kılıç")}, 2),
  };
  udf_yaz(l, yol);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path klasor = argc > 1 ? fs::path(argv[1]) : fs::path("examples");
  // Creates missing parent folders too, and does nothing if the folder is already there.
  fs::create_directories(klasor);
  dilekce(klasor / "dilekce_alanli.udf");
  karar_imzali(klasor / "karar_tablolu_imzali.udf");
  baslik_altlik(klasor / "odeme_emri_baslik_altlik.udf");
  // The u8 prefix makes the path read the name as UTF-8. A plain literal would be taken in the
  // system's narrow encoding, which on Windows can garble the Turkish letters.
  fotografli_rapor(klasor / u8"bilirkişi_raporu_fotoğraflı.udf");
  std::cout << "UDF örnekleri yazıldı: " << klasor.string() << "\n";
}
