#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <pugixml.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/hatalar.hpp"
#include "core/model.hpp"
#include "udf/belge_metni.hpp"
#include "udf/udf_sinirlari.hpp"
#include "udf/veri_haritasi.hpp"

namespace donusum {

// Reads a UDF file into the model with all document attributes set. Throws UdfHatasi for no
// ZIP archive, no content.xml, malformed XML, a column span that is no number, or a file past
// one of the bounds of reading (udf_sinirlari.hpp). A document whose text has more than `karakter_siniri` characters
// fails with karakter_butcesi_hatasi once all of it is counted; past the bound, text is
// counted where it lies instead of being copied.
Document udf_oku(const std::filesystem::path& yol,
                std::size_t karakter_siniri = std::numeric_limits<std::size_t>::max());

// The failure of a document of `karakter` characters against a budget of `sinir`.
ButceHatasi karakter_butcesi_hatasi(std::size_t karakter, std::size_t sinir);

// internal, used by tests

// What reading a flow yields: the blocks, and for every paragraph among them, in document
// order, whether its text runs on into the next paragraph.
struct OkunanAkis {
  std::vector<Block> bloklar;
  std::vector<bool> devam;
  // A paragraph holding only its closing line feed stays as a blank paragraph (in the body
  // and its cells; not in bands nor in a page break, where it only carries the element).
  bool bos_satir_kalir = false;
};

// What reading one file carries from element to element: the document text, the field values,
// the bytes of text copied into the model (or counted in place) so far, and the character
// budget: past it, ranges keep only their last code point and the rest is counted in `atlanan`.
struct Okuma {
  const BelgeMetni& metin;
  VeriHaritasi& veri;
  std::size_t verilen = 0;
  std::size_t karakter_siniri = std::numeric_limits<std::size_t>::max();
  std::size_t atlanan = 0;
  bool kisaltildi = false;
};

// The blocks of one element, appended to `akis`; `derinlik` counts the enclosing page breaks
// and tables. Throws UdfHatasi beyond EN_DERIN_ICICE, or when the text would pass
// EN_BUYUK_METIN.
void _udf_el(const pugi::xml_node& el, Okuma& okuma, OkunanAkis& akis, int derinlik = 0);

// Appends every paragraph of the flow, tables entered row by row and cell by cell.
void _tum_p_sirali(std::vector<Block>& bloklar, std::vector<Paragraph*>& out);

// Joins paragraphs split in mid-line across the whole flow, nesting regardless.
std::vector<Block> _devamlari_birlestir(OkunanAkis akis);

// The flow without the marked paragraphs, tables cleaned recursively.
std::vector<Block> _bos_temizle(std::vector<Block> bloklar,
                                const std::unordered_set<const Paragraph*>& silinecek);

}  // namespace donusum
