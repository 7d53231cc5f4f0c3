#pragma once
#include <stdexcept>

namespace donusum {

// Every error of one conversion; what() is the Turkish text of the log line.
class DonusumHatasi : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};
class UdfHatasi : public DonusumHatasi {
 public:
  using DonusumHatasi::DonusumHatasi;
};
class DocxHatasi : public DonusumHatasi {
 public:
  using DonusumHatasi::DonusumHatasi;
};
class PdfHatasi : public DonusumHatasi {
 public:
  using DonusumHatasi::DonusumHatasi;
};
// A conversion would pass one of its bounds of size or time; it is not tried again.
class ButceHatasi : public DonusumHatasi {
 public:
  using DonusumHatasi::DonusumHatasi;
};
// The flow does not fit on the page.
class DuzenHatasi : public DonusumHatasi {
 public:
  using DonusumHatasi::DonusumHatasi;
};

}  // namespace donusum
