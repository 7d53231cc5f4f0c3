#pragma once
#include <cstdio>
#include <string>

namespace donusum {

// One line on a terminal that shows how far a run is ("12/200 dosya · 37/200 sayfa") and
// rewrites itself in place; it is erased before each log line and at the end, so that nothing
// of it stays on the screen. Without a stream it shows nothing.
class IlerlemeSatiri {
 public:
  explicit IlerlemeSatiri(std::FILE* cikis) : cikis_(cikis) {}
  IlerlemeSatiri(const IlerlemeSatiri&) = delete;
  IlerlemeSatiri& operator=(const IlerlemeSatiri&) = delete;

  // `bitti` of `toplam` files are done; the page count of the last one is dropped.
  void dosya(int bitti, int toplam);
  // `bitti` pages of the file under way are done, of `toplam` (0 while unknown).
  void sayfa(int bitti, int toplam);
  // Takes the line off the screen until the next report.
  void sil();
  // Shows the line again after `sil`.
  void goster();
  // The text of the line: empty before the first report.
  std::string metin() const;

 private:
  std::FILE* cikis_;
  int dosya_ = 0, dosya_sayisi_ = 0, sayfa_ = 0, sayfa_sayisi_ = 0;
  std::size_t ekrandaki_ = 0;  // characters of the line now on the screen
};

// Standard error when it is a terminal, else none: pipes and log files never see the line.
std::FILE* ilerleme_akisi();

}  // namespace donusum
