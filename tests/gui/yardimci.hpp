#pragma once
// Reading back what the window shows: colours of pixels and labels.
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <ostream>

// Colours read as "#rrggbb" in failure messages.
inline void PrintTo(const QColor& renk, std::ostream* o) { *o << renk.name().toStdString(); }
inline void PrintTo(const QString& metin, std::ostream* o) { *o << '"' << metin.toStdString() << '"'; }

namespace donusum::test {

// The colour of one pixel of the widget as drawn, its children included.
inline QColor nokta(QWidget* w, QPoint p) { return w->grab().toImage().pixelColor(p); }

// The text colour a label shows.
inline QColor yazi_rengi(QWidget* w) {
  w->ensurePolished();
  return w->palette().color(QPalette::WindowText);
}

}  // namespace donusum::test
