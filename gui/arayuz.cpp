#include "gui/arayuz.hpp"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "gui/ana_pencere.hpp"
#include "gui/tema.hpp"

namespace donusum {

void arayuz(int argc, char** argv, const std::vector<Mod>& modlar, const Surucu* surucu) {
  bool yarida = false;
  {
    QApplication uygulama(argc, argv);
    tema_hazirla();
    AnaPencere pencere(modlar);
    if (surucu && *surucu) pencere.surucu = *surucu;
    // Files and folders given without a mode (a file manager's "Open with") fill the list.
    const QStringList argumanlar = QCoreApplication::arguments();
    if (argumanlar.size() > 1) pencere.acilis_ogeleri(argumanlar.mid(1));
    pencere.show();
    uygulama.exec();
    yarida = pencere.calisiyor() || pencere.sayiyor();
  }
  // A run, or a count of the list's files, still under way must not hold the program, nor
  // meet the static objects that exit() destroys. A run's targets are written to temporary
  // files and renamed when whole, so ending here leaves no half-written target.
  if (yarida) {
    std::fflush(nullptr);
    std::quick_exit(0);
  }
}

}  // namespace donusum
