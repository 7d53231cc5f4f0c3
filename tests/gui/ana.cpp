// The window's tests share one application object on the offscreen platform.
#include <gmock/gmock.h>

#include <QApplication>

#include "gui/tema.hpp"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // An English system: the window's texts and Qt's own must be Turkish all the same.
  qputenv("LANG", "en_US.UTF-8");
  qputenv("LANGUAGE", "en_US");
  ::testing::InitGoogleMock(&argc, argv);
  QApplication uygulama(argc, argv);
  donusum::tema_hazirla();
  return RUN_ALL_TESTS();
}
