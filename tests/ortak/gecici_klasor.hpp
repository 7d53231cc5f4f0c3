/*
 * Gives a test its own folder on disk for as long as a GeciciKlasor lives, with helpers that write
 * files below it and read files back byte for byte.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace donusum::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class GeciciKlasor {
 public:
  GeciciKlasor() {
    std::random_device r;
    yol_ = std::filesystem::temp_directory_path() /
           ("dorvelin-test-" + std::to_string(r()) + std::to_string(r()));
    std::filesystem::create_directories(yol_);
  }
  ~GeciciKlasor() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code e;
    std::filesystem::remove_all(yol_, e);
  }
  // A copy's destructor would remove the folder while the other object still uses it.
  GeciciKlasor(const GeciciKlasor&) = delete;
  GeciciKlasor& operator=(const GeciciKlasor&) = delete;

  const std::filesystem::path& yol() const { return yol_; }
  std::filesystem::path operator/(const std::filesystem::path& alt) const { return yol_ / alt; }

  // Writes a file below the folder, making its parent folders.
  std::filesystem::path yaz(const std::filesystem::path& goreli,
                            std::string_view icerik = "x") const {
    const auto tam = yol_ / goreli;
    std::filesystem::create_directories(tam.parent_path());
    // The unnamed stream closes at the end of this statement, so the content is written out before
    // the path is returned.
    std::ofstream(tam, std::ios::binary)
        .write(icerik.data(), static_cast<std::streamsize>(icerik.size()));
    return tam;
  }

 private:
  std::filesystem::path yol_;
};

// A file that cannot be opened reads as empty.
inline std::string dosyayi_oku(const std::filesystem::path& yol) {
  std::ifstream dosya(yol, std::ios::binary);
  return {std::istreambuf_iterator<char>(dosya), std::istreambuf_iterator<char>()};
}

}  // namespace donusum::test
