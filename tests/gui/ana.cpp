// The window's tests share one application object on the offscreen platform. Started as a
// worker process of a test's run, the program converts with the tests' slow mode instead.
#include <gmock/gmock.h>

#include <QApplication>
#include <string>
#include <vector>

#include "gui/tema.hpp"
#include "program/alt_surec.hpp"
#include "tests/gui/deneme_modlari.hpp"
#include "tests/gui/yardimci.hpp"

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == donusum::ALT_SUREC_ARGUMANI) {
    static const donusum::Mod mod = donusum::test::yavas_mod();
    return donusum::alt_surec_komutu(std::vector<std::string>(argv + 1, argv + argc),
                                     [](const std::string&) { return &mod; });
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // An English system: the window's texts and Qt's own must be Turkish all the same.
  qputenv("LANG", "en_US.UTF-8");
  qputenv("LANGUAGE", "en_US");
  // No test reaches the user's own trash.
  const donusum::test::GeciciCopKutusu cop_kutusu;
  ::testing::InitGoogleMock(&argc, argv);
  QApplication uygulama(argc, argv);
  donusum::tema_hazirla();
  return RUN_ALL_TESTS();
}
