#include "word/okuma/docx_oku.hpp"

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/hatalar.hpp"
#include "core/metin.hpp"
#include "udf/udf_yaz.hpp"
#include "word/okuma/buyuk_harf.hpp"
#include "word/okuma/docx_bicem.hpp"
#include "word/okuma/docx_bolum.hpp"
#include "word/okuma/docx_numara.hpp"
#include "word/okuma/docx_paketi.hpp"
#include "word/okuma/docx_resim.hpp"
#include "word/okuma/docx_run.hpp"
#include "word/okuma/docx_tablo.hpp"

namespace donusum {
namespace {

// Deeper nesting is no real document; it would only exhaust the stack.
constexpr int EN_DERIN_TABLO = 100;

int HIZA(const std::optional<std::string>& jc) {
  if (!jc) return 0;
  if (*jc == "center") return 1;
  if (*jc == "right" || *jc == "end") return 2;
  if (*jc == "both") return 3;
  return 0;
}

// The spacing Word gives a paragraph with automatic (web page) spacing, in points.
constexpr double OTOMATIK_ARALIK = 14.0;

double sifir_yoksa(const std::optional<double>& deger) { return deger.value_or(0.0); }

// The extra space between the lines of a paragraph whose line spacing is `aralik`: what a
// length gives beyond 12 points. A multiple of lines gives none: the model's extra spacing is
// a length, and what a line measures is the UDF reader's to say.
double satir_araligi(const std::optional<DocxSatirAraligi>& aralik) {
  if (!aralik || !aralik->uzunluk || aralik->deger == 0.0) return 0.0;
  return std::max(0.0, aralik->deger - DEFAULT_POINT_SIZE);
}

// A note's reference mark stands at this share of the size of the text around it.
constexpr double NOT_ISARETI_ORANI = 2.0 / 3.0;
// The rule between the body and the notes.
constexpr std::string_view NOT_AYIRACI = "____________________";

// The text area of the body's last section, for pictures placed by an offset.
DocxMetinAlani metin_alani(pugi::xml_node govde) {
  constexpr double TWIP = 1.0 / 20.0;
  const pugi::xml_node sect = govde.child("w:sectPr");
  DocxMetinAlani alan;
  const double genislik = docx_olcusu(sect.child("w:pgSz").attribute("w:w"), TWIP)
                              .value_or(alan.sol * 2 + alan.genislik);
  alan.sol = docx_olcusu(sect.child("w:pgMar").attribute("w:left"), TWIP).value_or(alan.sol);
  const double sag = docx_olcusu(sect.child("w:pgMar").attribute("w:right"), TWIP).value_or(72.0);
  if (genislik - alan.sol - sag > 0.0) alan.genislik = genislik - alan.sol - sag;
  return alan;
}

// How the notes of one kind are numbered: w:numFmt and w:numStart.
struct NotNumarasi {
  std::string bicim;
  long long baslangic = 1;
};

// The numbering of footnotes and endnotes: what the body's last section sets, else the
// document settings, else Word's defaults (1, 2, 3 and i, ii, iii).
std::pair<NotNumarasi, NotNumarasi> not_numaralari(const DocxPaketi& paket) {
  const pugi::xml_document ayarlar = paket.ayarlar();
  const pugi::xml_node katmanlar[] = {paket.govde().child("w:sectPr"), ayarlar.document_element()};
  const auto oku = [&](const char* ad, std::string varsayilan) {
    NotNumarasi n{std::move(varsayilan)};
    bool bicim = false, baslangic = false;
    for (const pugi::xml_node katman : katmanlar) {
      const pugi::xml_node pr = katman.child(ad);
      if (const pugi::xml_attribute f = pr.child("w:numFmt").attribute("w:val"); f && !bicim) {
        n.bicim = f.value();
        bicim = true;
      }
      const std::string_view s = pr.child("w:numStart").attribute("w:val").value();
      long long deger = 0;
      if (!baslangic && !s.empty() &&
          std::from_chars(s.data(), s.data() + s.size(), deger).ptr == s.data() + s.size() &&
          deger >= 0 && deger < 1000000) {
        n.baslangic = deger;
        baslangic = true;
      }
    }
    return n;
  };
  return {oku("w:footnotePr", "decimal"), oku("w:endnotePr", "lowerRoman")};
}

// The blank at the start of a flow's first segments.
void bastaki_boslugu_sil(std::vector<Segment>& segs) {
  while (!segs.empty()) {
    std::string& metin = segs.front().text;
    metin.erase(0, std::min(metin.find_first_not_of(" \t"), metin.size()));
    if (!metin.empty()) return;
    segs.erase(segs.begin());
  }
}

// The state of one docx_oku call: the opened package.
class DocxOkuyucu {
 public:
  DocxOkuyucu(const DocxPaketi& paket, const DocxMetinAlani& alan)
      : paket_(paket),
        stiller_(paket.stiller()),
        numaralama_(paket.numaralama(), stiller_),
        alan_(alan),
        iliskiler_(&paket.iliskiler()) {}

  // The blocks of one paragraph: the paragraph, cut where a page break stands in its text,
  // each piece followed by its pictures and the content of its text boxes. A break before
  // the paragraph comes first. Hidden text is left out. A paragraph whose mark is hidden runs
  // on into the next one, as Word shows it: its last piece's text waits in `devir`, and the
  // next paragraph starts with it.
  std::vector<Block> paragraf_cevir(pugi::xml_node p, int derinlik,
                                    std::optional<Paragraph>& devir) const {
    const ParagrafNumarasi numara = stiller_.numara(p);
    const TabloKatmani* tablo = tablo_katmanlari_.empty() ? nullptr : tablo_katmanlari_.back();
    const EtkinRun isaret = stiller_.etiket(p, numara.stil, {}, tablo);
    pugi::xml_node seviye;
    std::vector<Parca> parcalar(1);
    if (devir) {
      parcalar[0].segs = std::move(devir->segs);
      devir.reset();
    }
    if (numara.num_id != 0) {
      const int ilvl = numara.ilvl
                           ? *numara.ilvl
                           : numaralama_.stil_seviyesi(numara.num_id, numara.stil).value_or(0);
      seviye = numaralama_.seviye(numara.num_id, ilvl);
      if (seviye) {
        const EtkinRun eb = stiller_.etiket(p, numara.stil, seviye.child("w:rPr"), tablo);
        // A bullet keeps the font its level names, whatever the paragraph mark says.
        const std::string font = rpr_bicimi(seviye.child("w:rPr")).font.value_or(eb.font);
        // A hidden label still counts in its list. A label in capitals reads as the upper-case
        // format, "i)" as "I)", in any language.
        if (auto etiket = numaralama_.etiket(numara.num_id, ilvl, font);
            etiket && !etiket->empty() && !eb.gizli)
          parcalar[0].segs.push_back(make_segment(
              eb.buyuk_harf ? buyuk_harfle(*etiket, false) : std::move(*etiket), eb.kalin,
              eb.italik, eb.alti_cizili, eb.punto.value_or(DEFAULT_POINT_SIZE)));
      }
    }
    DocxParagrafBicimi bicim = stiller_.paragraf(p, seviye.child("w:pPr"), tablo);
    // Spacing of web pages: 14 points, none at the top and the bottom of a table cell, and
    // between two such paragraphs only once, as a browser collapses margins.
    if (bicim.once_otomatik.value_or(false)) {
      const pugi::xml_node onceki = komsu(p, false);
      const bool bitisik = onceki && std::string_view(onceki.name()) == "w:p" &&
                           stiller_.paragraf(onceki, {}, tablo).sonra_otomatik.value_or(false);
      bicim.once = (!onceki && hucrede(p)) || bitisik ? 0.0 : OTOMATIK_ARALIK;
    }
    if (bicim.sonra_otomatik.value_or(false))
      bicim.sonra = !komsu(p, true) && hucrede(p) ? 0.0 : OTOMATIK_ARALIK;
    // Between paragraphs of one style Word leaves out the spacing that contextual spacing
    // marks (list items of the "List Paragraph" style, for one).
    if (bicim.baglamsal_aralik.value_or(false)) {
      if (ayni_stil(komsu(p, false), numara.stil)) bicim.once.reset();
      if (ayni_stil(komsu(p, true), numara.stil)) bicim.sonra.reset();
    }
    const Paragraph kalip = std::get<Paragraph>(make_paragraph(
        {}, HIZA(bicim.hiza), sifir_yoksa(bicim.sol), sifir_yoksa(bicim.sag),
        sifir_yoksa(bicim.ilk_satir), sifir_yoksa(bicim.once), sifir_yoksa(bicim.sonra)));

    for (const pugi::xml_node run : paragraf_runlari(p)) {
      const EtkinRun rb = stiller_.run(run, numara.stil, tablo);
      // Its pictures, breaks and text boxes are hidden with it.
      if (rb.gizli) continue;
      const std::string_view font = rb.font;
      std::vector<RunParcasi> ogeler = run_parcalari(run, font);
      for (std::size_t i = 0; i < ogeler.size(); ++i) {
        RunParcasi& oge = ogeler[i];
        Parca& son = parcalar.back();
        switch (oge.tur) {
          case RunParcaTuru::metin:
            son.segs.push_back(make_segment(
                rb.buyuk_harf ? buyuk_harfle(oge.metin, rb.turkce) : std::move(oge.metin), rb.kalin,
                rb.italik, rb.alti_cizili, rb.punto.value_or(DEFAULT_POINT_SIZE)));
            break;
          case RunParcaTuru::dipnot:
          case RunParcaTuru::sonnot: {
            // The author's own mark is the text that follows in the run.
            std::optional<std::string> ozel;
            if (oge.ozel_isaret) {
              ozel.emplace();
              if (i + 1 < ogeler.size() && ogeler[i + 1].tur == RunParcaTuru::metin)
                ozel = std::move(ogeler[++i].metin);
            }
            std::string isaret = not_isareti(oge.tur == RunParcaTuru::dipnot,
                                             oge.kap.attribute("w:id").value(), std::move(ozel));
            // A segment of its own, smaller, so that it does not read as part of the word.
            if (!isaret.empty())
              son.segs.push_back(
                  make_segment(std::move(isaret), rb.kalin, rb.italik, rb.alti_cizili,
                               rb.punto.value_or(DEFAULT_POINT_SIZE) * NOT_ISARETI_ORANI));
            break;
          }
          case RunParcaTuru::sayfa_sonu:
            parcalar.emplace_back();
            break;
          case RunParcaTuru::resim:
            // An id with no relationship is skipped.
            if (auto resim = docx_resmi(oge.kap, paket_, *iliskiler_, kalip.align, alan_))
              son.ekler.emplace_back(std::move(*resim));
            break;
          case RunParcaTuru::metin_kutusu:
            kap_oku(oge.kap, son.ekler, derinlik + 1);
            break;
          case RunParcaTuru::not_isareti:
            // Where text comes before it ("(1)"), the note's mark stands in its place;
            // first in the note, not_basi puts it in front.
            if (!okunan_not_) break;
            if (std::any_of(son.segs.begin(), son.segs.end(),
                            [](const Segment& s) { return !kirp(s.text).empty(); })) {
              son.segs.push_back(
                  make_segment(*okunan_not_, rb.kalin, rb.italik, rb.alti_cizili,
                               rb.punto.value_or(DEFAULT_POINT_SIZE) * NOT_ISARETI_ORANI));
              isaret_yerinde_ = true;
            }
            okunan_not_.reset();
            break;
        }
      }
    }

    if (isaret.gizli) {
      // The last piece's text goes on in the next paragraph; a paragraph that shows nothing
      // leaves nothing, not even its break.
      Parca& son = parcalar.back();
      if (!son.segs.empty()) {
        devir = kalip;
        devir->segs = std::move(son.segs);
        devir->line_spacing = satir_araligi(bicim.satir_araligi);
        son.segs.clear();
        if (parcalar.size() > 1) devir->first = devir->space_above = 0.0;
      }
      if (parcalar.size() == 1 && son.ekler.empty()) return {};
    }
    std::vector<Block> bloklar;
    if (bicim.once_sayfa_sonu.value_or(false)) bloklar.emplace_back(PageBreak{});
    if (parcalar.size() == 1 && !isaret.gizli) {
      // A paragraph without a break in it stays, also when it is empty.
      Paragraph paragraf = kalip;
      paragraf.segs = std::move(parcalar[0].segs);
      paragraf.line_spacing = satir_araligi(bicim.satir_araligi);
      bloklar.emplace_back(std::move(paragraf));
      for (Block& b : parcalar[0].ekler) bloklar.push_back(std::move(b));
      return bloklar;
    }
    // Pieces that hold nothing are the edges of a break and add no empty line; the text after
    // a break continues the paragraph, so no first-line indent or space above it, and only the
    // last piece keeps the space below.
    for (std::size_t i = 0; i < parcalar.size(); ++i) {
      if (i > 0) bloklar.emplace_back(PageBreak{});
      Parca& parca = parcalar[i];
      if (parca.segs.empty() && parca.ekler.empty()) continue;
      // The piece whose text went on into the next paragraph leaves only its pictures.
      if (!(isaret.gizli && i + 1 == parcalar.size())) {
        Paragraph paragraf = kalip;
        paragraf.segs = std::move(parca.segs);
        paragraf.line_spacing = satir_araligi(bicim.satir_araligi);
        if (i > 0) paragraf.first = paragraf.space_above = 0.0;
        if (i + 1 < parcalar.size()) paragraf.space_below = 0.0;
        bloklar.emplace_back(std::move(paragraf));
      }
      for (Block& b : parca.ekler) bloklar.push_back(std::move(b));
    }
    return bloklar;
  }

  Block tablo_cevir(pugi::xml_node t, int derinlik) const {
    if (derinlik > EN_DERIN_TABLO) throw DocxHatasi("tablolar çok derin iç içe");
    DocxTabloDuzeni duzen = tablo_duzeni(t, paket_.stiller());
    // Paragraphs in the cells take the table style's layer for their cell below their own.
    const std::string_view stil = t.child("w:tblPr").child("w:tblStyle").attribute("w:val").value();
    // Cells of one set of regions share their layer, made at the first of them.
    std::deque<std::pair<TabloBolgeleri, TabloKatmani>> katmanlar;
    tablo_katmanlari_.push_back(nullptr);
    struct Cikis {
      std::vector<const TabloKatmani*>& yigin;
      ~Cikis() { yigin.pop_back(); }
    } cikis{tablo_katmanlari_};
    Table tablo;
    tablo.spans = std::move(duzen.spans);
    tablo.declared_columns = duzen.declared_columns;
    tablo.borderless = duzen.borderless;
    for (DocxTabloSatiri& s : duzen.satirlar) {
      TableRow satir;
      satir.spans = std::move(s.spans);
      for (const DocxTabloHucresi& h : s.hucreler) {
        Cell hucre;
        auto k = std::find_if(katmanlar.begin(), katmanlar.end(),
                              [&](const auto& e) { return e.first == h.bolgeler; });
        if (k == katmanlar.end())
          k = katmanlar.emplace(k, h.bolgeler, stiller_.tablo_katmani(stil, h.bolgeler));
        tablo_katmanlari_.back() = &k->second;
        bloklari_oku(blok_ogeleri(h.tc), hucre, derinlik);
        satir.cells.push_back(std::move(hucre));
      }
      tablo.rows.push_back(std::move(satir));
    }
    return tablo;
  }

  // The paragraphs and tables of a body, a text box, a header, a footer or a note;
  // `derinlik` counts the tables and text boxes around it. `iliskiler` are those of the part
  // `kap` stands in when it is not the part being read (a header's, a notes part's).
  void kap_oku(pugi::xml_node kap, std::vector<Block>& hedef, int derinlik,
               const DocxIliskileri* iliskiler = nullptr) const {
    if (derinlik >= EN_DERIN_TABLO) throw DocxHatasi("metin kutuları çok derin iç içe");
    struct Geri {
      const DocxIliskileri*& yer;
      const DocxIliskileri* deger;
      ~Geri() { yer = deger; }
    } geri{iliskiler_, iliskiler_};
    if (iliskiler) iliskiler_ = iliskiler;
    bloklari_oku(blok_ogeleri(kap), hedef, derinlik);
  }

  // The blocks of a part beside the main one (a header or footer), whose pictures its own
  // relationships name.
  std::vector<Block> parca_oku(pugi::xml_node kok, const DocxIliskileri& iliskiler) const {
    std::vector<Block> bloklar;
    kap_oku(kok, bloklar, 0, &iliskiler);
    return bloklar;
  }

  // The notes referred to so far, after a rule: footnotes, then endnotes, each kind in the
  // order of its first reference, each note its blocks with its mark and a tab in front.
  // Notes that the notes part does not hold are left out, and with none the rule.
  void notlari_ekle(std::vector<Block>& hedef) const {
    bool ayrildi = false;
    for (const bool dip : {true, false}) {
      if (std::none_of(notlar_.begin(), notlar_.end(), [&](const Not& n) { return n.dip == dip; }))
        continue;
      const DocxParcasi parca = paket_.not_parcasi(dip);
      std::unordered_map<std::string_view, pugi::xml_node> notlar;
      for (const pugi::xml_node n :
           parca.xml.document_element().children(dip ? "w:footnote" : "w:endnote"))
        notlar.try_emplace(n.attribute("w:id").value(), n);
      // Notes may refer to further notes, which are added to the list as they are read.
      for (std::size_t i = 0; i < notlar_.size(); ++i) {
        if (notlar_[i].dip != dip) continue;
        const auto bulunan = notlar.find(notlar_[i].id);
        if (bulunan == notlar.end()) continue;
        const std::string isaret = notlar_[i].isaret;
        const bool ozel = notlar_[i].ozel;
        std::vector<Block> bloklar;
        okunan_not_ = isaret;
        isaret_yerinde_ = false;
        kap_oku(bulunan->second, bloklar, 0, &parca.iliskiler);
        okunan_not_.reset();
        if (!isaret_yerinde_) not_basi(bloklar, isaret, ozel);
        if (!std::exchange(ayrildi, true))
          hedef.push_back(make_paragraph({make_segment(std::string(NOT_AYIRACI))}));
        for (Block& b : bloklar) hedef.push_back(std::move(b));
      }
    }
  }

 private:
  struct Not {
    bool dip;
    std::string id;
    std::string isaret;
    bool ozel;  // the author's own mark
  };

  // The mark of a reference to footnote (`dip`) or endnote `id`. Word numbers the notes of
  // each kind in the order of their first references, in the format the document sets (1, 2,
  // 3 and i, ii, iii unless it sets others); a note referred to again keeps its number, an
  // author's mark (`ozel`) always shows as written and takes no number.
  std::string not_isareti(bool dip, std::string id, std::optional<std::string> ozel) const {
    const auto [yer, yeni] = not_sirasi_.try_emplace({dip, id}, notlar_.size());
    if (!yeni) return ozel ? std::move(*ozel) : notlar_[yer->second].isaret;
    std::string isaret;
    if (ozel) {
      isaret = *ozel;
    } else {
      if (!not_numaralari_) not_numaralari_ = not_numaralari(paket_);
      const NotNumarasi& n = dip ? not_numaralari_->first : not_numaralari_->second;
      isaret = numara_yaz(n.baslangic + (dip ? dipnot_sayisi_ : sonnot_sayisi_)++, n.bicim);
    }
    notlar_.push_back({dip, std::move(id), isaret, ozel.has_value()});
    return isaret;
  }

  // A note's blocks begin with its mark and a tab: on its first paragraph, in place of the
  // blank after Word's own mark (and of an author's mark typed there), or on a paragraph of
  // their own before a table.
  static void not_basi(std::vector<Block>& bloklar, const std::string& isaret, bool ozel) {
    if (bloklar.empty() || !std::holds_alternative<Paragraph>(bloklar.front()))
      bloklar.insert(bloklar.begin(), Paragraph{});
    std::vector<Segment>& segs = std::get<Paragraph>(bloklar.front()).segs;
    bastaki_boslugu_sil(segs);
    if (ozel && !isaret.empty() && !segs.empty() && segs.front().text.starts_with(isaret)) {
      segs.front().text.erase(0, isaret.size());
      bastaki_boslugu_sil(segs);
    }
    if (isaret.empty()) return;
    const double punto = segs.empty() ? DEFAULT_POINT_SIZE : segs.front().size;
    Segment sekme = make_segment("\t", false, false, false, punto);
    segs.insert(segs.begin(), {make_segment(isaret, false, false, false, punto * NOT_ISARETI_ORANI),
                               std::move(sekme)});
  }

  // Paragraphs and tables in order. The text of a paragraph whose mark is hidden stands as a
  // paragraph of its own where no paragraph follows it.
  void bloklari_oku(const std::vector<pugi::xml_node>& ogeler, std::vector<Block>& hedef,
                    int derinlik) const {
    std::optional<Paragraph> devir;
    for (const pugi::xml_node oge : ogeler) {
      if (std::string_view(oge.name()) == "w:p") {
        for (Block& b : paragraf_cevir(oge, derinlik, devir)) hedef.push_back(std::move(b));
        continue;
      }
      if (devir) hedef.push_back(*std::exchange(devir, std::nullopt));
      hedef.push_back(tablo_cevir(oge, derinlik + 1));
    }
    if (devir) hedef.push_back(std::move(*devir));
  }

  // The paragraph or table just before or after `p` among its siblings, or an empty node.
  static pugi::xml_node komsu(pugi::xml_node p, bool sonraki) {
    for (pugi::xml_node d = sonraki ? p.next_sibling() : p.previous_sibling(); d;
         d = sonraki ? d.next_sibling() : d.previous_sibling()) {
      const std::string_view ad = d.name();
      if (ad == "w:p" || ad == "w:tbl" || ad == "w:sdt") return d;
    }
    return {};
  }
  static bool hucrede(pugi::xml_node p) { return std::string_view(p.parent().name()) == "w:tc"; }
  bool ayni_stil(pugi::xml_node komsu, std::string_view stil) const {
    return komsu && std::string_view(komsu.name()) == "w:p" && stiller_.numara(komsu).stil == stil;
  }

  struct Parca {
    std::vector<Segment> segs;
    std::vector<Block> ekler;  // pictures and text box content, after the piece
  };

  const DocxPaketi& paket_;
  const DocxStilleri stiller_;
  // List and note counters advance as paragraphs are read, in document order.
  mutable DocxNumaralama numaralama_;
  mutable long long dipnot_sayisi_ = 0;
  mutable long long sonnot_sayisi_ = 0;
  // How footnotes and endnotes are numbered, read at the first reference.
  mutable std::optional<std::pair<NotNumarasi, NotNumarasi>> not_numaralari_;
  const DocxMetinAlani alan_;
  // The relationships of the part being read: the main part's, or a notes part's.
  mutable const DocxIliskileri* iliskiler_;
  mutable std::vector<Not> notlar_;
  // The mark of the note being read until its own mark's place is met, and whether that
  // place came after text, so that the mark stands there.
  mutable std::optional<std::string> okunan_not_;
  mutable bool isaret_yerinde_ = false;
  mutable std::map<std::pair<bool, std::string>, std::size_t> not_sirasi_;
  // The layers of the cells being read, innermost last.
  mutable std::vector<const TabloKatmani*> tablo_katmanlari_;
};

// The blocks of one body after those already in `belge`.
void govde_oku(const DocxOkuyucu& okuyucu, pugi::xml_node govde, Document& belge) {
  // A section that starts on a new page gives a break after the paragraph closing the one
  // before it; its type stands in the properties of the section that follows.
  const std::vector<pugi::xml_node> bolum_listesi = bolumler(govde);
  std::size_t bolum = 0;
  bool bolum_sonu = false;
  std::vector<Block> bloklar;
  std::optional<Paragraph> devir;  // see paragraf_cevir
  for (const pugi::xml_node oge : blok_ogeleri(govde)) {
    bloklar.clear();
    const bool paragraf = std::string_view(oge.name()) == "w:p";
    if (paragraf) {
      bloklar = okuyucu.paragraf_cevir(oge, 0, devir);
    } else {
      if (devir) bloklar.push_back(*std::exchange(devir, std::nullopt));
      bloklar.push_back(okuyucu.tablo_cevir(oge, 1));
    }
    if (bolum_sonu && !bloklar.empty() && !std::holds_alternative<PageBreak>(bloklar.front()) &&
        !belge.blocks.empty() && !std::holds_alternative<PageBreak>(belge.blocks.back()))
      belge.blocks.emplace_back(PageBreak{});
    if (!bloklar.empty()) bolum_sonu = false;
    for (Block& b : bloklar) {
      // A break before the first paragraph would only add a blank page.
      if (belge.blocks.empty() && std::holds_alternative<PageBreak>(b)) continue;
      belge.blocks.push_back(std::move(b));
    }
    if (const pugi::xml_node sect = oge.child("w:pPr").child("w:sectPr"); paragraf && sect) {
      // Hidden text does not run on into the next section.
      if (devir) belge.blocks.push_back(*std::exchange(devir, std::nullopt));
      while (bolum < bolum_listesi.size() && bolum_listesi[bolum] != sect) ++bolum;
      if (bolum + 1 < bolum_listesi.size())
        bolum_sonu = yeni_sayfada_baslar(bolum_listesi[++bolum]);
    }
  }
  if (devir) belge.blocks.push_back(std::move(*devir));
}

}  // namespace

Document docx_oku(const std::filesystem::path& yol) {
  const DocxPaketi paket(yol);
  const DocxOkuyucu okuyucu(paket, metin_alani(paket.govde()));
  Document belge;
  // A malformed document may hold several bodies; LibreOffice reads them all, in order.
  for (const pugi::xml_node govde : paket.govdeler()) govde_oku(okuyucu, govde, belge);
  okuyucu.notlari_ekle(belge.blocks);
  // Bands are read after the body, so that their paragraphs come last in every count.
  bolum_oku(
      paket,
      [&](pugi::xml_node kap, const DocxIliskileri& iliskiler) {
        return okuyucu.parca_oku(kap, iliskiler);
      },
      belge);
  return belge;
}

void docx2udf_cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                    const LogFn&) {
  udf_yaz(docx_oku(kaynak), hedef);
}

}  // namespace donusum
