#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

#include "gui/tema.hpp"

namespace donusum {

// A rounded button that paints itself on its parent's background. It acts on the press of
// the left mouse button, not on the release; it takes focus from the keyboard (Tab), shows
// focus given by the keyboard with a ring in its text colour, and acts on Space, Enter and the Alt
// mnemonic of its text
// ("&Dönüştür": Alt+D). While disabled it is grey, shows the arrow cursor and ignores the
// pointer and the keys.
class YuvarlakButon : public QWidget {
 public:
  YuvarlakButon(QWidget* parent, const QString& text, std::function<void()> command,
                int width = 150, int height = 40, const QColor& bg = QColor(GECE),
                const QColor& fg = QColor(BEYAZ), const QColor& hover = QColor(BUTON_UZERI));

  // Paints the shape anew in `fill`.
  void boya(const QColor& fill);
  void set_disabled(bool disabled);
  bool disabled() const { return _disabled; }
  // The text as given, with its mnemonic mark.
  const QString& text() const { return _text; }

 protected:
  void paintEvent(QPaintEvent* olay) override;
  void enterEvent(QEnterEvent* olay) override;
  void leaveEvent(QEvent* olay) override;
  void mousePressEvent(QMouseEvent* olay) override;
  void keyPressEvent(QKeyEvent* olay) override;
  void focusInEvent(QFocusEvent* olay) override;
  void focusOutEvent(QFocusEvent* olay) override;
  bool event(QEvent* olay) override;

 private:
  QString _text;
  std::function<void()> _command;
  QColor _normal;
  QColor _hover;
  QColor _fg;
  bool _disabled = false;
  QColor _fill;        // what the canvas shows now
  bool _ring = false;  // the focus ring shows while the button has the focus
  int _mnemonic = 0;   // the id of the grabbed Alt shortcut, 0 without one
};

}  // namespace donusum
