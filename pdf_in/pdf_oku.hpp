#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/mod.hpp"
#include "core/model.hpp"
#include "core/sure_bekcisi.hpp"
#include "pdf_in/metin_satirlari.hpp"
#include "pdf_in/pdf_belgesi.hpp"

namespace donusum {

// Pages are rendered at this many pixels per point (115.2 pixels per inch), or at the largest
// smaller scale that keeps the page image within SAYFA_RESMI_AZAMI_KENAR pixels a side and
// RESIM_AZAMI_PIKSEL pixels.
inline constexpr double SAYFA_OLCEGI = 1.6;
// cairo, which draws the page images again for udf2pdf, makes no image with a longer side.
inline constexpr int SAYFA_RESMI_AZAMI_KENAR = 32767;

// A PDF still unread after this long, over both roads, fails.
inline constexpr std::chrono::minutes BELGE_SURE_SINIRI{10};

// The log lines of the reader.
inline constexpr std::string_view GORUNTU_SATIRI =
    "  ℹ PDF uzantılı görüntü algılandı; sayfa resim olarak aktarıldı.";
inline constexpr std::string_view SAYFA_RESMI_SATIRI =
    "  PDF sayfalari, gorsel duzeni korunacak sekilde resim olarak aktarildi; OCR uygulanmadi.";
inline constexpr std::string_view YEDEK_SATIRI =
    "  Sayfa gorunumu aktarilamadi; metin tabanli yedek donusum kullaniliyor.";
inline constexpr std::string_view TARAMA_SATIRI =
    "  ℹ Taranmış (görüntü) sayfalar resim olarak aktarıldı; OCR uygulanmadı.";

// Longer PDFs fail with a message: every page of one is held in memory as PNG while the UDF is
// written, and no court document comes near this.
inline constexpr int EN_COK_SAYFA = 2000;

// Opens a PDF held in memory; pdf_ac is the one of the program.
using PdfAcici = std::function<std::unique_ptr<PdfBelgesi>(std::shared_ptr<const Bytes>)>;

// Reads a PDF, or an image file under a .pdf name, into the model: an image file as one page
// image, else every page as a PNG page image, else (when rendering fails) the text as one
// paragraph per line. Notes which road it took through `log`. Throws DonusumHatasi when the
// file cannot be read, when the text road fails too, when a page gives neither a picture nor
// text, or when BELGE_SURE_SINIRI runs out.
Document pdf_oku(const std::filesystem::path& yol, const LogFn& log = {});

// The converter of the pdf2udf mode.
void pdf2udf_cevir(const std::filesystem::path& kaynak, const std::filesystem::path& hedef,
                   const LogFn& log);

// shared by the roads of this folder

// The time budget of one document: when it ends, and the failure of a file that outlasts it.
struct BelgeSuresi {
  std::chrono::steady_clock::time_point son;
  std::chrono::steady_clock::duration butce;
  // Throws PdfHatasi once the budget has run out.
  void denetle() const;
};

// The watchdog of one page call: a page kept past SAYFA_SURE_SINIRI ends the worker.
SureBekcisi sayfa_bekcisi(int sayfa);

// The page count, within 1 and EN_COK_SAYFA; throws PdfHatasi otherwise.
int sayfa_sayisi(const PdfBelgesi& belge);

// The page as a PNG at its scale, or nullopt when it cannot be rendered.
std::optional<Bytes> sayfa_png(const PdfBelgesi& belge, int sayfa);

// Whether the bytes start as a JPEG, PNG or GIF file does.
bool resim_dosyasi_mi(const Bytes& v);

// Every page as a PNG page image, each after a page break but the first, without margins.
Document sayfa_resimleri(const std::shared_ptr<const Bytes>& veri, const PdfAcici& acici,
                         const BelgeSuresi& sure);

// internal, used by tests

// pdf_oku with its own opener and time budget.
Document pdf_oku(const std::filesystem::path& yol, const LogFn& log, const PdfAcici& acici,
                 std::chrono::steady_clock::duration butce = BELGE_SURE_SINIRI);

// The scale a page of this size is rendered at: SAYFA_OLCEGI or less (see there).
double sayfa_olcegi(const SayfaBoyutu& boyut);

namespace ic {

// Page `sayfa_index` (from 0) rendered and encoded as PNG, or nullopt on any failure.
std::optional<Bytes> pdf_sayfa_png(const std::filesystem::path& yol, int sayfa_index,
                                     const PdfAcici& acici = {});

}  // namespace ic

// The nearest multiple of 0.1 to the exact binary value; exact ties go to the even digit.
double bir_ondalik(double deger);

// Appends the blocks of one text line of a page `genislik` points wide: a blank paragraph for a
// large gap after the previous line, then the line's paragraph. Updates `onceki_alt`.
void satir_bloklari(const PdfSatiri& satir, double genislik, std::optional<double>& onceki_alt,
                    std::vector<Block>& bloklar);

}  // namespace donusum
