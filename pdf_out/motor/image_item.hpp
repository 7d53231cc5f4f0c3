#pragma once
#include <cairo.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/resim.hpp"
#include "pdf_out/motor/layout.hpp"

namespace donusum {

using SurfacePtr = std::shared_ptr<cairo_surface_t>;

// cairo 1.16 makes no image surface with a side above this: a picture drawn from a failed
// surface vanishes from the PDF without an error.
inline constexpr int SURFACE_MAX_SIDE = 32767;
// The largest resolution a picture is kept at: twice its drawn size at 300 dpi.
inline constexpr double KEPT_PIXELS_PER_POINT = 2 * 300 / 72.0;

// A cairo surface for encoded image bytes: a grey or colour JPEG within SURFACE_MAX_SIDE is
// kept as it is for embedding; other JPEGs, PNG and GIF are decoded, PNG and GIF with their
// transparency, reduced while decoding to fit within `max_size` (and SURFACE_MAX_SIDE).
// Throws DonusumHatasi for bytes that are no image or do not decode.
// `embed`: false when drawing on pixels (a thumbnail), where every JPEG is decoded too.
SurfacePtr image_surface(const std::string& data,
                         PikselBoyutu max_size = {SURFACE_MAX_SIDE, SURFACE_MAX_SIDE},
                         bool embed = true);
// The same for bytes held elsewhere.
SurfacePtr image_surface(std::string_view data, PikselBoyutu max_size, bool embed = true);

// The pixel size a picture of `size` pixels drawn at w × h points is kept at: pixel for pixel
// up to `per_point` pixels a point, else reduced as image_surface reduces it.
PikselBoyutu kept_size(PikselBoyutu size, double w, double h,
                       double per_point = KEPT_PIXELS_PER_POINT);

// What the pictures of one document may cost decoded, shared by its pictures.
struct ImageBudget {
  std::uint64_t pixels_left = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t pixels_held = 0;  // of small pictures kept decoded for the whole document
  std::size_t left_out = 0;       // pictures that draw as nothing
  // Drawing on pixels (a thumbnail): every picture decoded, at this many pixels a point.
  bool raster = false;
  double pixels_per_point = KEPT_PIXELS_PER_POINT;
};

// A picture of the document decoded when it is drawn, not before, at the largest size its
// uses ask for. The bytes must outlive it. A small picture stays decoded for the document;
// others are decoded again for each page that shows them, which keeps one page's pictures
// in memory at a time (cairo keeps none after the page is written).
class LazyImage {
 public:
  LazyImage(std::string_view data, PikselBoyutu size, std::shared_ptr<ImageBudget> budget);
  // Makes room for a use drawn at w × h points. False, and the picture counted as left out,
  // when its first use finds the document's budget of decoded pixels spent.
  bool reserve(double w, double h);
  // The surface to draw: still held, or decoded now; null, counted as left out once, when the
  // bytes do not decode.
  SurfacePtr surface();

 private:
  std::string_view data_;
  PikselBoyutu size_;
  PikselBoyutu want_{0, 0};
  std::uint64_t charged_ = 0;
  std::shared_ptr<ImageBudget> budget_;
  SurfacePtr kept_;
  std::weak_ptr<cairo_surface_t> last_;
  bool embedded_ = false;  // a JPEG that goes into the PDF as it is, never decoded
  bool failed_ = false;
};

// Paints the surface stretched over the box (x, y, w, h).
void draw_stretched(cairo_t* cr, cairo_surface_t* image, double x, double y, double w, double h);

// The pictures drawn on the page being made with one cairo context. cairo 1.16 writes one
// image object for all surfaces with the same unique id, but names that object once more in
// the page's resources for every use on the page, a dictionary with a duplicated key: so the
// second and later uses of a picture on one page draw copies with ids of their own, which
// are shared in turn across pages.
class PageImages {
 public:
  // Makes draw_stretched on `cr` count its uses here, until `cr` goes.
  void attach(cairo_t* cr);
  // Lets go of the surfaces the page held: cairo has written them when the page was shown.
  // A copy made again later keeps its id, so the PDF still stores it once.
  void new_page() {
    uses_.clear();
    copies_.clear();
    held_.clear();
  }
  // The surface to draw for the next use of `image` on this page.
  cairo_surface_t* for_use(cairo_surface_t* image);
  // Keeps `image` until the page is done, for later uses on the page.
  void hold(SurfacePtr image) { held_.push_back(std::move(image)); }

 private:
  std::map<std::string, int> uses_;
  std::map<std::pair<std::string, int>, SurfacePtr> copies_;
  std::vector<SurfacePtr> held_;
};

// An image drawn at a set size, placed across the frame by `align`; a picture that does not
// decode leaves its room empty.
class ImageItem : public Flowable {
 public:
  ImageItem(std::shared_ptr<LazyImage> image, double draw_w, double draw_h,
            HAlign align = HAlign::centre)
      : image_(std::move(image)), w_(draw_w), h_(draw_h), align_(align) {}
  Size wrap(LayoutContext&, double, double) override { return {w_, h_}; }
  void draw(cairo_t* cr, double x, double top) override;
  HAlign h_align() const override { return align_; }
  bool wraps_quickly() const override { return true; }
  const char* kind() const override { return "image"; }
  Size size() const { return {w_, h_}; }

 private:
  std::shared_ptr<LazyImage> image_;
  double w_, h_;
  HAlign align_;
};

}  // namespace donusum

namespace donusum {

// A PDF of whole-page images: each page gets its own size and one image stretched over it.
// With a sink, each page goes to it as it is shown (see PdfSurface).
class PlainCanvas {
 public:
  PlainCanvas(double w, double h, const std::string& title, PdfSink sink = nullptr)
      : pdf_(w, h, title, std::move(sink)) {}
  // Must come before anything is drawn on the current page.
  void set_page_size(double w, double h);
  void draw_image(cairo_surface_t* image, double x, double y, double w, double h) {
    draw_stretched(pdf_.cr(), image, x, y, w, h);
  }
  void show_page();
  // The bytes written so far.
  std::size_t size() const { return pdf_.size(); }
  // The bytes, none when they went to a sink.
  std::string finish() { return pdf_.finish(); }

 private:
  PdfSurface pdf_;
};

}  // namespace donusum
