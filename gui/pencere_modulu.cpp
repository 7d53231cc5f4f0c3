/*
 * Two exported entry points, one for the main window and one for a single warning box, that both
 * return 2 on a null or differing version string before using any other argument.
 */
#include "gui/pencere_modulu.hpp"

#include <QApplication>
#include <QMessageBox>
#include <string_view>

#include "gui/arayuz.hpp"
#include "gui/tema.hpp"

DORVELIN_MODUL_GIRISI int dorvelin_pencere(const char* surum, int argc, char** argv,
                                           const std::vector<donusum::Mod>* modlar,
                                           const donusum::Surucu* surucu) {
  if (!surum || std::string_view(surum) != DORVELIN_SURUM) return 2;
  donusum::arayuz(argc, argv, *modlar, surucu);
  return 0;
}

DORVELIN_MODUL_GIRISI int dorvelin_mesaj(const char* surum, const char* baslik, const char* metin) {
  if (!surum || std::string_view(surum) != DORVELIN_SURUM) return 2;
  // QApplication refers to argc and argv for its whole life, so both are locals declared before
  // it.
  int argc = 1;
  char ad[] = "dorvelin";
  char* argv[] = {ad, nullptr};
  QApplication uygulama(argc, argv);
  donusum::tema_hazirla();
  QMessageBox::warning(nullptr, QString::fromUtf8(baslik), QString::fromUtf8(metin));
  return 0;
}
