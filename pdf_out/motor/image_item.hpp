#pragma once
#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "pdf_out/motor/layout.hpp"

namespace donusum {

using SurfacePtr = std::shared_ptr<cairo_surface_t>;

// A cairo surface for encoded image bytes: a grey or colour JPEG is kept as it is for
// embedding; CMYK and YCCK JPEG, PNG and GIF are decoded, PNG and GIF with their transparency. Throws DonusumHatasi for bytes that are no image.
SurfacePtr image_surface(const std::string& data);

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
  void new_page() { uses_.clear(); }
  // The surface to draw for the next use of `image` on this page.
  cairo_surface_t* for_use(cairo_surface_t* image);

 private:
  std::map<std::string, int> uses_;
  std::map<std::pair<std::string, int>, SurfacePtr> copies_;
};

// An image drawn at a set size, centred in the frame.
class ImageItem : public Flowable {
 public:
  ImageItem(SurfacePtr image, double draw_w, double draw_h)
      : image_(std::move(image)), w_(draw_w), h_(draw_h) {}
  Size wrap(LayoutContext&, double, double) override { return {w_, h_}; }
  void draw(cairo_t* cr, double x, double top) override {
    draw_stretched(cr, image_.get(), x, top, w_, h_);
  }
  HAlign h_align() const override { return HAlign::centre; }
  bool wraps_quickly() const override { return true; }
  const char* kind() const override { return "image"; }
  Size size() const { return {w_, h_}; }

 private:
  SurfacePtr image_;
  double w_, h_;
};

}  // namespace donusum

namespace donusum {

// A PDF of whole-page images: each page gets its own size and one image stretched over it.
class PlainCanvas {
 public:
  PlainCanvas(double w, double h, const std::string& title) : pdf_(w, h, title) {}
  // Must come before anything is drawn on the current page.
  void set_page_size(double w, double h);
  void draw_image(cairo_surface_t* image, double x, double y, double w, double h) {
    draw_stretched(pdf_.cr(), image, x, y, w, h);
  }
  void show_page();
  std::string finish() { return pdf_.finish(); }

 private:
  PdfSurface pdf_;
};

}  // namespace donusum
