#include "gui/tema.hpp"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace donusum {

QFont yazi_tipi(Yuz yuz, int punto) {
  QFont f(yuz == Yuz::Sabit ? "Consolas" : "Segoe UI", punto);
  // "Segoe UI Semibold" is a weight of "Segoe UI": asking for the weight finds the face on
  // Windows and the nearest bold face wherever "Segoe UI" is replaced.
  if (yuz == Yuz::Kalin) f.setWeight(QFont::Bold);
  if (yuz == Yuz::YariKalin) f.setWeight(QFont::DemiBold);
  if (yuz == Yuz::Sabit) f.setStyleHint(QFont::Monospace);
  return f;
}

void tema_hazirla() {
  if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
  // Liberation Sans has Arial's metrics, the closest widely shipped match for Segoe UI.
  QFont::insertSubstitutions("Segoe UI", {"Liberation Sans", "Arial", "DejaVu Sans"});
  QFont::insertSubstitutions("Consolas", {"Liberation Mono", "DejaVu Sans Mono", "Courier New"});
  QApplication::setFont(yazi_tipi(Yuz::Normal, 9));
}

}  // namespace donusum
