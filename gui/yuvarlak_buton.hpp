#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

#include "gui/tema.hpp"

namespace donusum {

// A rounded button that paints itself on its parent's background. It acts on the press of
// the left mouse button, not on the release, and reacts to the mouse only. While disabled
// it is grey, shows the arrow cursor and ignores the pointer.
class YuvarlakButon : public QWidget {
 public:
  YuvarlakButon(QWidget* parent, const QString& text, std::function<void()> command,
                int width = 150, int height = 40, const QColor& bg = QColor(GECE),
                const QColor& fg = QColor(BEYAZ), const QColor& hover = QColor(BUTON_UZERI));

  // Paints the shape anew in `fill`.
  void _draw(const QColor& fill);
  void set_disabled(bool disabled);
  bool disabled() const { return _disabled; }
  const QString& text() const { return _text; }

 protected:
  void paintEvent(QPaintEvent* olay) override;
  void enterEvent(QEnterEvent* olay) override;
  void leaveEvent(QEvent* olay) override;
  void mousePressEvent(QMouseEvent* olay) override;

 private:
  QString _text;
  std::function<void()> _command;
  QColor _normal;
  QColor _hover;
  QColor _fg;
  bool _disabled = false;
  QColor _fill;  // what the canvas shows now
};

}  // namespace donusum
