#include "gui/arayuz.hpp"

#include <QApplication>
#include <QLabel>

namespace donusum {

void arayuz(int argc, char** argv) {
  QApplication uygulama(argc, argv);
  QLabel pencere("Dorvelin");
  pencere.show();
  uygulama.exec();
}

}  // namespace donusum
