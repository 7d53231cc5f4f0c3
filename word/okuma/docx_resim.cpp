#include "word/okuma/docx_resim.hpp"

#include <string_view>

#include "core/metin.hpp"
#include "word/okuma/docx_bicem.hpp"

namespace donusum {
namespace {

constexpr double EMU = 1.0 / 12700.0;

std::optional<double> pozitif(std::optional<double> deger) {
  return deger && *deger > 0.0 ? deger : std::nullopt;
}

// The side of a picture whose middle stands `orta` points from the left edge of the text:
// the thirds of the text width.
int yan(double orta, const DocxMetinAlani& alan) {
  if (!(alan.genislik > 0.0)) return 1;
  if (orta < alan.genislik / 3) return 0;
  if (orta > alan.genislik * 2 / 3) return 2;
  return 1;
}

// An alignment value of DrawingML (wp:align) or VML (mso-position-horizontal).
std::optional<int> hiza_adi(std::string_view ad) {
  if (ad == "left" || ad == "inside") return 0;
  if (ad == "center") return 1;
  if (ad == "right" || ad == "outside") return 2;
  return std::nullopt;
}

// The left edge of a floating picture `konum` points from what `gore` names, in points from
// the left edge of the text.
double metne_gore(double konum, std::string_view gore, const DocxMetinAlani& alan) {
  if (gore == "page" || gore == "leftMargin") return konum - alan.sol;
  if (gore == "rightMargin") return konum + alan.genislik;
  return konum;  // margin, column, character and the rest start at the text
}

void cizim_oku(pugi::xml_node cizim, Image& resim, const DocxMetinAlani& alan) {
  const pugi::xml_node boy = cizim.child("wp:extent");
  resim.width = pozitif(docx_olcusu(boy.attribute("cx"), EMU));
  resim.height = pozitif(docx_olcusu(boy.attribute("cy"), EMU));
  if (std::string_view(cizim.name()) != "wp:anchor") return;
  const pugi::xml_node yatay = cizim.child("wp:positionH");
  if (const auto h = hiza_adi(kirp(yatay.child_value("wp:align")))) {
    resim.align = *h;
  } else if (const auto konum =
                 docx_olcusu(std::string_view(kirp(yatay.child_value("wp:posOffset"))), EMU)) {
    resim.align = yan(metne_gore(*konum, yatay.attribute("relativeFrom").value(), alan) +
                          resim.width.value_or(0.0) / 2,
                      alan);
  }
}

// A length of a VML style: points or another unit, a plain number in pixels.
std::optional<double> vml_olcusu(std::string_view deger) {
  if (deger.ends_with("px")) deger.remove_suffix(2);
  return docx_olcusu(deger, 0.75);
}

void vml_oku(pugi::xml_node sekil, Image& resim, const DocxMetinAlani& alan) {
  std::string_view stil = sekil.attribute("style").value();
  bool serbest = false;
  std::optional<double> sol;
  std::optional<int> hiza;
  while (!stil.empty()) {
    const std::size_t son = stil.find(';');
    const std::string_view oge = stil.substr(0, son);
    stil.remove_prefix(son == std::string_view::npos ? stil.size() : son + 1);
    const std::size_t iki_nokta = oge.find(':');
    if (iki_nokta == std::string_view::npos) continue;
    const std::string_view ad = kirp(oge.substr(0, iki_nokta));
    const std::string_view deger = kirp(oge.substr(iki_nokta + 1));
    if (ad == "width")
      resim.width = pozitif(vml_olcusu(deger));
    else if (ad == "height")
      resim.height = pozitif(vml_olcusu(deger));
    else if (ad == "position")
      serbest = deger == "absolute";
    else if (ad == "margin-left")
      sol = vml_olcusu(deger);
    else if (ad == "mso-position-horizontal")
      hiza = hiza_adi(deger);
  }
  if (!serbest) return;
  if (hiza)
    resim.align = *hiza;
  else if (sol)
    resim.align = yan(
        metne_gore(*sol, sekil.attribute("o:hrpos").value(), alan) + resim.width.value_or(0.0) / 2,
        alan);
}

}  // namespace

std::optional<Image> docx_resmi(pugi::xml_node yer, const DocxPaketi& paket,
                                const DocxIliskileri& iliskiler, int hiza,
                                const DocxMetinAlani& alan) {
  const bool vml = std::string_view(yer.name()) == "v:imagedata";
  std::string_view kimlik = yer.attribute(vml ? "r:id" : "r:embed").value();
  if (vml && kimlik.empty()) kimlik = yer.attribute("o:relid").value();
  auto veri = paket.iliskili_parca(kimlik, iliskiler);
  if (!veri) return std::nullopt;
  Image resim;
  resim.data = std::move(*veri);
  resim.align = hiza == 3 ? 0 : hiza;
  if (vml) {
    vml_oku(yer.parent(), resim, alan);
    return resim;
  }
  // The drawing that holds the picture, a short way up. A picture of a group or a canvas
  // is a part of the drawing: the drawing's size is not its own.
  int adim = 0;
  for (pugi::xml_node n = yer.parent(), onceki = yer; n && ++adim < 12;
       onceki = n, n = n.parent()) {
    const std::string_view ad = n.name();
    if (ad == "a:graphicData") {
      const std::string_view cocuk = onceki.name();
      const std::string_view yerel = cocuk.substr(cocuk.find(':') + 1);
      if (yerel == "wgp" || yerel == "wpc" || yerel == "lockedCanvas" || yerel == "grpSp") break;
    }
    if (ad == "wp:inline" || ad == "wp:anchor") {
      cizim_oku(n, resim, alan);
      break;
    }
    if (ad == "w:drawing" || ad == "w:r") break;
  }
  return resim;
}

}  // namespace donusum
