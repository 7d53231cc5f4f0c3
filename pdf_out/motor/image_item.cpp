#include "pdf_out/motor/image_item.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "core/hatalar.hpp"
#include "core/metin.hpp"
#include "core/resim.hpp"
#include "pdf_out/motor/cairo_reason.hpp"

namespace donusum {

namespace {
// Grey and colour JPEGs go into the PDF byte for byte. CMYK and YCCK ones are decoded: cairo
// would write them as /DeviceCMYK without the /Decode that Adobe's inverted ink needs, and
// the picture would print as its negative. So is a JPEG with a side beyond a cairo surface's
// bounds, reduced to fit within them as other pictures are.
bool embeds_as_is(const Bytes& v) {
  const int bilesen = jpeg_bilesen_sayisi(v);
  if (bilesen != 1 && bilesen != 3) return false;
  const auto boyut = resim_boyutu(v);
  return boyut && boyut->genislik <= SURFACE_MAX_SIDE && boyut->yukseklik <= SURFACE_MAX_SIDE;
}

SurfacePtr adopt(cairo_surface_t* s) {
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    const std::string neden = cairo_reason(cairo_surface_status(s));
    cairo_surface_destroy(s);
    throw DonusumHatasi("resim hazırlanamadı: " + neden);
  }
  return SurfacePtr(s, cairo_surface_destroy);
}

// Hands cairo its own copy of the bytes, freed with the surface.
cairo_status_t attach_mime(cairo_surface_t* yuzey, const char* tur, const std::string& bayt) {
  auto* kopya = new std::string(bayt);
  const cairo_status_t durum = cairo_surface_set_mime_data(
      yuzey, tur, reinterpret_cast<const unsigned char*>(kopya->data()), kopya->size(),
      [](void* p) { delete static_cast<std::string*>(p); }, kopya);
  if (durum != CAIRO_STATUS_SUCCESS) delete kopya;
  return durum;
}

// The bytes of that kind the surface carries; empty when it carries none.
std::string read_mime(cairo_surface_t* yuzey, const char* tur) {
  const unsigned char* veri = nullptr;
  unsigned long uzunluk = 0;
  cairo_surface_get_mime_data(yuzey, tur, &veri, &uzunluk);
  return veri ? std::string(reinterpret_cast<const char*>(veri), uzunluk) : std::string();
}

// The JPEG goes into the PDF byte for byte; the pixels are never needed. cairo writes the
// image's size from the JPEG's own header and draws an image over the unit square whatever
// its pixels, so one pixel of surface serves (drawn stretched as any other): a surface of
// the JPEG's size would take 4 bytes of address space a pixel for nothing.
SurfacePtr jpeg_surface(const std::string& veri) {
  const auto boyut = resim_boyutu(veri);
  if (!boyut || boyut->genislik <= 0 || boyut->yukseklik <= 0)
    throw DonusumHatasi("resim okunamadı");
  SurfacePtr yuzey = adopt(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
  if (const cairo_status_t durum = attach_mime(yuzey.get(), CAIRO_MIME_TYPE_JPEG, veri);
      durum != CAIRO_STATUS_SUCCESS)
    throw DonusumHatasi("resim hazırlanamadı: " + cairo_reason(durum));
  return yuzey;
}

// cairo wants native-endian 32-bit pixels with premultiplied alpha.
SurfacePtr bitmap_surface(const Bitmap& b) {
  if (b.genislik <= 0 || b.yukseklik <= 0) throw DonusumHatasi("resim okunamadı");
  const cairo_format_t bicim = b.alfa ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
  SurfacePtr yuzey = adopt(cairo_image_surface_create(bicim, b.genislik, b.yukseklik));
  cairo_surface_flush(yuzey.get());
  unsigned char* hedef = cairo_image_surface_get_data(yuzey.get());
  const int adim = cairo_image_surface_get_stride(yuzey.get());
  for (int y = 0; y < b.yukseklik; ++y) {
    auto* satir = reinterpret_cast<std::uint32_t*>(hedef + static_cast<std::ptrdiff_t>(y) * adim);
    const std::uint8_t* k = b.rgba.data() + static_cast<std::size_t>(y) * b.genislik * 4;
    for (int x = 0; x < b.genislik; ++x, k += 4) {
      const std::uint32_t a = b.alfa ? k[3] : 255;
      const auto on = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      satir[x] = (a << 24) | (on(k[0]) << 16) | (on(k[1]) << 8) | on(k[2]);
    }
  }
  cairo_surface_mark_dirty(yuzey.get());
  return yuzey;
}
}  // namespace

namespace {
// cairo writes one image object for all surfaces that carry the same unique id: the id is
// made from the bytes, so a picture drawn a million times is stored once.
std::string bytes_id(const std::string& veri) {
  return "dorvelin-" + std::to_string(veri.size()) + "-" + std::to_string(fnv1a(veri)) + "-" +
         std::to_string(std::hash<std::string>{}(veri));
}

// Without an id the picture is only stored once per use: no reason to fail.
void set_unique_id(cairo_surface_t* yuzey, const std::string& kimlik) {
  attach_mime(yuzey, CAIRO_MIME_TYPE_UNIQUE_ID, kimlik);
}

SurfacePtr make_surface(const std::string& data, PikselBoyutu azami, bool gomulebilir) {
  if (gomulebilir && embeds_as_is(data)) return jpeg_surface(data);
  azami.genislik = std::clamp(azami.genislik, 1, SURFACE_MAX_SIDE);
  azami.yukseklik = std::clamp(azami.yukseklik, 1, SURFACE_MAX_SIDE);
  const Bitmap b = resim_coz(data, azami);
  if (b.rgba.size() < static_cast<std::size_t>(b.genislik) * b.yukseklik * 4)
    throw DonusumHatasi("resim okunamadı");
  return bitmap_surface(b);
}
}  // namespace

SurfacePtr image_surface(const std::string& data, PikselBoyutu max_size, bool embed) {
  SurfacePtr yuzey = make_surface(data, max_size, embed);
  // A reduced picture is other pixels than the same bytes drawn elsewhere at another size.
  std::string kimlik = bytes_id(data);
  if (!embed || !embeds_as_is(data))
    kimlik += "-" + std::to_string(cairo_image_surface_get_width(yuzey.get())) + "x" +
              std::to_string(cairo_image_surface_get_height(yuzey.get()));
  set_unique_id(yuzey.get(), kimlik);
  return yuzey;
}

SurfacePtr image_surface(std::string_view data, PikselBoyutu max_size, bool embed) {
  return image_surface(std::string(data), max_size, embed);
}

PikselBoyutu kept_size(PikselBoyutu size, double w, double h, double per_point) {
  const auto kenar = [per_point](double pt) {
    const double px = std::ceil(pt * per_point);
    return px >= SURFACE_MAX_SIDE ? SURFACE_MAX_SIDE : std::max(1, static_cast<int>(px));
  };
  return kucultulmus_boyut(size, {kenar(w), kenar(h)});
}

namespace {
// Pictures up to this many pixels, together, stay decoded for the whole document: a logo on
// every page is decoded once.
constexpr std::uint64_t TUTULAN_PIKSEL = 16'000'000;

std::uint64_t piksel(PikselBoyutu b) {
  return static_cast<std::uint64_t>(b.genislik) * static_cast<std::uint64_t>(b.yukseklik);
}
}  // namespace

LazyImage::LazyImage(std::string_view data, PikselBoyutu size, std::shared_ptr<ImageBudget> budget)
    : data_(data),
      size_(size),
      budget_(std::move(budget)),
      embedded_(!budget_->raster && embeds_as_is(Bytes(data))) {}

bool LazyImage::reserve(double w, double h) {
  const PikselBoyutu hedef = kept_size(size_, w, h, budget_->pixels_per_point);
  const PikselBoyutu istenen{std::max(want_.genislik, hedef.genislik),
                             std::max(want_.yukseklik, hedef.yukseklik)};
  // A JPEG embedded as it is is never decoded.
  const std::uint64_t bedel = embedded_ ? 0 : piksel(kucultulmus_boyut(size_, istenen));
  const std::uint64_t ek = bedel > charged_ ? bedel - charged_ : 0;
  if (ek > budget_->pixels_left) {
    if (charged_ > 0 || want_.genislik > 0) return true;  // drawn at the size already granted
    ++budget_->left_out;
    return false;
  }
  budget_->pixels_left -= ek;
  charged_ = std::max(charged_, bedel);
  want_ = istenen;
  return true;
}

SurfacePtr LazyImage::surface() {
  if (failed_) return nullptr;
  if (kept_) return kept_;
  if (SurfacePtr s = last_.lock()) return s;
  SurfacePtr s;
  try {
    s = image_surface(data_, want_.genislik > 0 ? want_ : size_, !budget_->raster);
  } catch (const std::exception&) {
    failed_ = true;
    ++budget_->left_out;
    return nullptr;
  }
  const std::uint64_t n = static_cast<std::uint64_t>(cairo_image_surface_get_width(s.get())) *
                          static_cast<std::uint64_t>(cairo_image_surface_get_height(s.get()));
  if (budget_->pixels_held + n <= TUTULAN_PIKSEL) {
    budget_->pixels_held += n;
    kept_ = s;
  }
  last_ = s;
  return s;
}

namespace {
const cairo_user_data_key_t SAYFA_RESIMLERI{};

// A surface of the same pixels (and JPEG bytes) under another unique id.
SurfacePtr copy_with_id(cairo_surface_t* s, const std::string& yeni_kimlik) {
  SurfacePtr k = adopt(cairo_image_surface_create(cairo_image_surface_get_format(s),
                                                     cairo_image_surface_get_width(s),
                                                     cairo_image_surface_get_height(s)));
  cairo_t* cr = cairo_create(k.get());
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  if (const std::string jpeg = read_mime(s, CAIRO_MIME_TYPE_JPEG); !jpeg.empty())
    attach_mime(k.get(), CAIRO_MIME_TYPE_JPEG, jpeg);
  set_unique_id(k.get(), yeni_kimlik);
  return k;
}
}  // namespace

void PageImages::attach(cairo_t* cr) { cairo_set_user_data(cr, &SAYFA_RESIMLERI, this, nullptr); }

cairo_surface_t* PageImages::for_use(cairo_surface_t* image) {
  const std::string id = read_mime(image, CAIRO_MIME_TYPE_UNIQUE_ID);
  if (id.empty()) return image;
  const int n = uses_[id]++;
  if (n == 0) return image;
  SurfacePtr& k = copies_[{id, n}];
  if (!k) k = copy_with_id(image, id + "#" + std::to_string(n));
  return k.get();
}

void ImageItem::draw(cairo_t* cr, double x, double top) {
  const SurfacePtr image = image_->surface();
  if (!image) return;
  draw_stretched(cr, image.get(), x, top, w_, h_);
  if (auto* sayfa = static_cast<PageImages*>(cairo_get_user_data(cr, &SAYFA_RESIMLERI)))
    sayfa->hold(image);
}

void draw_stretched(cairo_t* cr, cairo_surface_t* image, double x, double y, double w, double h) {
  if (auto* sayfa = static_cast<PageImages*>(cairo_get_user_data(cr, &SAYFA_RESIMLERI)))
    image = sayfa->for_use(image);
  const int pw = cairo_image_surface_get_width(image);
  const int ph = cairo_image_surface_get_height(image);
  if (pw <= 0 || ph <= 0 || w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / pw, h / ph);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace donusum

#include <cairo-pdf.h>

namespace donusum {

void PlainCanvas::set_page_size(double w, double h) {
  cairo_pdf_surface_set_size(pdf_.surface(), w, h);
}

void PlainCanvas::show_page() {
  pdf_.check_sink();
  check_cairo(pdf_.cr());
  cairo_show_page(pdf_.cr());
  pdf_.check_sink();
}

}  // namespace donusum
