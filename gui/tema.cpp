#include "gui/tema.hpp"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace donusum {

QString kisayolsuz(const QString& metin) {
  QString sonuc;
  sonuc.reserve(metin.size());
  for (qsizetype i = 0; i < metin.size(); ++i) {
    if (metin[i] == '&' && i + 1 < metin.size()) ++i;
    sonuc += metin[i];
  }
  return sonuc;
}

QFont yazi_tipi(Yuz yuz, int punto) {
  QFont f(yuz == Yuz::Sabit ? "Consolas" : "Segoe UI", punto);
  // "Segoe UI Semibold" is a weight of "Segoe UI": asking for the weight finds the face on
  // Windows and the nearest bold face wherever "Segoe UI" is replaced.
  if (yuz == Yuz::Kalin) f.setWeight(QFont::Bold);
  if (yuz == Yuz::YariKalin) f.setWeight(QFont::DemiBold);
  if (yuz == Yuz::Sabit) f.setStyleHint(QFont::Monospace);
  return f;
}

namespace {

// Qt's own texts (the buttons of message boxes, the file pickers, the menus of text areas)
// in Turkish whatever the system's language: Qt's Turkish catalogue where Qt keeps its
// translations, or in "translations" beside the program where it is shipped with it.
void qt_turkcesi() {
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  auto* ceviri = new QTranslator(QCoreApplication::instance());
  for (const QString& yer : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                             QCoreApplication::applicationDirPath() + "/translations"})
    if (ceviri->load("qtbase_tr", yer)) {
      QCoreApplication::installTranslator(ceviri);
      return;
    }
  delete ceviri;
}

}  // namespace

void tema_hazirla() {
  if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
  // Liberation Sans has Arial's metrics, the closest widely shipped match for Segoe UI. The
  // log's marks "✔", "⚠" and "⛔" are missing from the text faces; Qt looks for them in the
  // substitutes first, so the faces that hold them close each list (Segoe UI Symbol on
  // Windows, Symbola elsewhere).
  QFont::insertSubstitutions(
      "Segoe UI", {"Liberation Sans", "Arial", "DejaVu Sans", "Segoe UI Symbol", "Symbola"});
  QFont::insertSubstitutions("Consolas", {"Liberation Mono", "DejaVu Sans Mono", "Courier New",
                                          "Segoe UI Symbol", "Symbola"});
  QApplication::setFont(yazi_tipi(Yuz::Normal, 9));
  qt_turkcesi();
}

}  // namespace donusum
