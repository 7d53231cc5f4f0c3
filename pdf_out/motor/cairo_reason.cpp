/*
 * Turns a cairo status into a Turkish phrase by a plain switch, keeping no state, so the drawing
 * code can append it to its exception messages.
 */
#include "pdf_out/motor/cairo_reason.hpp"

namespace donusum {

std::string cairo_reason(cairo_status_t status) {
  switch (status) {
    case CAIRO_STATUS_SUCCESS:
      return "hata yok";
    case CAIRO_STATUS_NO_MEMORY:
      return "bellek yetmedi";
    // write_bytes returns this status once a sink has thrown; check_sink runs before check_cairo,
    // so the sink's own exception is what surfaces.
    case CAIRO_STATUS_WRITE_ERROR:
      return "çıktı yazılamadı";
    case CAIRO_STATUS_READ_ERROR:
      return "veri okunamadı";
    case CAIRO_STATUS_FILE_NOT_FOUND:
      return "dosya bulunamadı";
    case CAIRO_STATUS_INVALID_SIZE:
      return "boyut geçersiz (çok büyük ya da sıfır)";
    case CAIRO_STATUS_INVALID_FORMAT:
    case CAIRO_STATUS_INVALID_CONTENT:
      return "resim biçimi desteklenmiyor";
    case CAIRO_STATUS_PNG_ERROR:
      return "PNG verisi bozuk";
    case CAIRO_STATUS_JBIG2_GLOBAL_MISSING:
      return "resim verisi eksik";
    case CAIRO_STATUS_FONT_TYPE_MISMATCH:
    case CAIRO_STATUS_USER_FONT_ERROR:
    case CAIRO_STATUS_USER_FONT_IMMUTABLE:
      return "yazı tipi kullanılamadı";
    case CAIRO_STATUS_INVALID_MATRIX:
      return "çizim ölçüsü geçersiz";
    // Keeps unlisted statuses traceable: CAIRO_STATUS_INVALID_RESTORE, value 2, ends in "(kod 2)".
    default:
      return "çizim hatası (kod " + std::to_string(static_cast<int>(status)) + ")";
  }
}

}  // namespace donusum
