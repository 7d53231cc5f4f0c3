#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/mod.hpp"
#include "core/model.hpp"
#include "pdf_out/motor/image_item.hpp"
#include "pdf_out/motor/layout.hpp"

namespace donusum {

// Bounds of one conversion to PDF. The layout holds about a page of laid-out lines at a time
// (10^7 characters of one paragraph peak at some 80 MB), so what grows with a document is its
// text, the pages and the PDF being made: these bounds keep one file under about 2 GB and
// 10 minutes. Past one of them the file fails with ButceHatasi and the batch goes on.
inline constexpr std::size_t KARAKTER_BUTCESI = 50'000'000;  // characters of text
inline constexpr std::size_t SAYFA_BUTCESI = 20'000;         // pages
inline constexpr std::size_t PDF_BAYT_BUTCESI = std::size_t{1} << 30;
inline constexpr std::chrono::minutes SURE_BUTCESI{10};
// Decoded pixels of the pictures of the flow (2 GB as RGBA), each distinct picture counted once
// at the size it is kept at; pictures past it are left out and named in a note. One page's
// pictures are decoded at a time, so this bounds the work more than the memory.
inline constexpr std::uint64_t RESIM_PIKSEL_BUTCESI = 500'000'000;

// Writes the document as a PDF at `yol` titled `baslik`: one page per image for a document of
// page images, else the flow on A4 pages with headers and footers, laid out once more with
// tables flattened when the first layout fails. The pages go to a temporary file as they are
// finished, which takes the place of `yol` only after a layout succeeded (guvenli_yaz).
// Returns the number of pictures left out (unreadable, damaged, unsupported or past
// RESIM_PIKSEL_BUTCESI); what was cut of bands taller than a third of the page is named in a
// note line through `log`. Throws DuzenHatasi, PdfHatasi, ButceHatasi or DonusumHatasi.
std::size_t pdf_yaz(const Document& bloklar, const std::filesystem::path& yol,
                    const std::string& baslik = "", const LogFn& log = nullptr);
// A plain block sequence: margins 42.52, portrait, no bands.
std::size_t pdf_yaz(const std::vector<Block>& bloklar, const std::filesystem::path& yol,
                    const std::string& baslik = "");

// The converter of the udf2pdf mode: udf_oku, then pdf_yaz titled with the file's stem; the
// pictures left out are named in one note line through `log`, and so are the bands cut.
// Defined twice, and the link chooses: here for the tests and the writer module, and by
// program/pdf_yazici_yukleyici.cpp (which loads that module) in the program.
void udf2pdf_cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                   const LogFn& log);

// The first page of the document drawn on pixels through the same layout, `boyut` pixels on
// its longer side (kept within 16 and 1024), as PNG bytes: a file manager's thumbnail. Only
// the first KUCUK_RESIM_BLOKLARI blocks are laid out, and no PDF is made. Throws as pdf_yaz.
inline constexpr std::size_t KUCUK_RESIM_BLOKLARI = 400;
// A longer text is not read for a thumbnail: it would take longer than a file manager waits.
inline constexpr std::size_t KUCUK_RESIM_KARAKTERI = 5'000'000;
std::string kucuk_resim(const Document& belge, int boyut);

// internal, used by tests

inline constexpr double A4_GENISLIK = 595.2755905511812;
inline constexpr double A4_YUKSEKLIK = 841.8897637795277;

struct SayfaDuzeni {
  PageSetup sayfa;  // page size and the PDF margins
  double yazi_genisligi = 0;
  bool sayfa_resmi_belgesi = false;
  bool sayfa_resmi_yolu = false;  // every block an image or a page break
};

// Page size, PDF margins and the road of a document.
SayfaDuzeni sayfa_duzeni(const Document& belge);

// The flow of a block list: items of each block, with the page breaks before the first of
// several photos and before the closing signature text.
// Its pictures share `resimler` (a budget of their own when null).
Flow kur(const std::vector<Block>& bs, double yazi_genisligi, double cerceve_yuksekligi,
         std::shared_ptr<ImageBudget> resimler = nullptr);

// The PDF bytes of the document (both roads, with the flattened retry); `kayit` receives
// the pages of the successful layout on the flow road.
std::string pdf_olustur(const Document& belge, const std::string& baslik,
                        LayoutRecord* kayit = nullptr);
// The same within `butce` (both roads); `aktarilamayan` receives the pictures left out,
// `bant_notlari` a line for each band stack cut at a third of the page, naming what was cut.
std::string pdf_olustur(const Document& belge, const std::string& baslik, LayoutRecord* kayit,
                        const Budget& butce, std::size_t* aktarilamayan = nullptr,
                        std::vector<std::string>* bant_notlari = nullptr);

}  // namespace donusum
