// Every test program of this folder lays text out in Liberation Sans installed under the
// Arial file names in a temporary WINDIR, as on a Windows machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "pdf_out/fontlar.hpp"
#include "tests/ortak/gecici_klasor.hpp"

namespace {
namespace fs = std::filesystem;

class FontOrtami : public ::testing::Environment {
 public:
  void SetUp() override {
    const fs::path kaynak = "/usr/share/fonts/truetype/liberation2";
    const std::pair<const char*, const char*> dosyalar[] = {
        {"LiberationSans-Regular.ttf", "arial.ttf"},
        {"LiberationSans-Bold.ttf", "arialbd.ttf"},
        {"LiberationSans-Italic.ttf", "ariali.ttf"},
        {"LiberationSans-BoldItalic.ttf", "arialbi.ttf"}};
    fs::create_directories(klasor_ / "Fonts");
    for (const auto& [ad, arial] : dosyalar) fs::copy_file(kaynak / ad, klasor_ / "Fonts" / arial);
#ifdef _WIN32
    _putenv_s("WINDIR", klasor_.yol().string().c_str());
#else
    setenv("WINDIR", klasor_.yol().c_str(), 1);
#endif
    donusum::fontlari_yukle();
  }

 private:
  donusum::test::GeciciKlasor klasor_;
};

[[maybe_unused]] auto* const ortam = ::testing::AddGlobalTestEnvironment(new FontOrtami);
}  // namespace
