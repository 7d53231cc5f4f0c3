/*
 * Draws a rounded button by hand and runs one stored command on a left press, on Space or Enter,
 * or on the Alt mnemonic. Hover and disabling pick a colour and pass it to boya, which stores it
 * in _fill and schedules a repaint; paintEvent then reads _fill. Each input path checks _disabled
 * before it runs the command.
 */
#include "gui/yuvarlak_buton.hpp"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "gui/kart.hpp"

namespace donusum {

YuvarlakButon::YuvarlakButon(QWidget* parent, const QString& text, std::function<void()> command,
                             int width, int height, const QColor& bg, const QColor& fg,
                             const QColor& hover)
    : QWidget(parent),
      _text(text),
      _command(std::move(command)),
      _normal(bg),
      _hover(hover),
      _fg(fg) {
  setFixedSize(width, height);
  // From the keyboard only: a click acts at once and leaves no ring behind.
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(kisayolsuz(text));
  if (const QKeySequence kisa = QKeySequence::mnemonic(text); !kisa.isEmpty())
    _mnemonic = grabShortcut(kisa);
  setCursor(Qt::PointingHandCursor);
  boya(_normal);
}

void YuvarlakButon::boya(const QColor& fill) {
  _fill = fill;
  update();
}

// Changes the button's own flag, not QWidget's enabled state, so events keep arriving and the
// handlers must test _disabled themselves.
void YuvarlakButon::set_disabled(bool disabled) {
  _disabled = disabled;
  setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
  boya(disabled ? QColor(PASIF_BUTON) : _normal);
}

void YuvarlakButon::paintEvent(QPaintEvent*) {
  const int w = width(), h = height();
  // A third of the height, held between 6 and 10: height 24 gives 8, height 40 gives 13 and so 10.
  const int r = std::min(10, std::max(6, h / 3));
  QPainter boya(this);
  boya.setRenderHint(QPainter::Antialiasing);
  boya.setPen(Qt::NoPen);
  boya.setBrush(_fill);
  // Two crossing rectangles and four corner circles, inside a 1-pixel band of the parent.
  boya.drawRect(QRectF(r, 1, w - 2 * r, h - 2));
  boya.drawRect(QRectF(1, r, w - 2, h - 2 * r));
  const qreal d = 2 * r;
  for (const QPointF kose :
       {QPointF(1, 1), QPointF(w - 1 - d, 1), QPointF(1, h - 1 - d), QPointF(w - 1 - d, h - 1 - d)})
    boya.drawEllipse(QRectF(kose, QSizeF(d, d)));
  boya.setPen(_fg);
  boya.setFont(yazi_tipi(Yuz::YariKalin, 10));
  // The letter of the mnemonic is underlined where the style underlines those of its own
  // buttons (on Windows once Alt is pressed).
  QStyleOption secenek;
  secenek.initFrom(this);
  const bool alti_cizili = style()->styleHint(QStyle::SH_UnderlineShortcut, &secenek, this);
  boya.drawText(QRect(0, 0, w, h),
                Qt::AlignCenter | (alti_cizili ? Qt::TextShowMnemonic : Qt::TextHideMnemonic),
                _text);
  if (hasFocus() && _ring) {
    boya.setPen(QPen(_fg, 1.5));
    boya.setBrush(Qt::NoBrush);
    boya.drawRoundedRect(QRectF(4.5, 4.5, w - 9, h - 9), r - 3, r - 3);
  }
}

void YuvarlakButon::enterEvent(QEnterEvent*) {
  if (!_disabled) boya(_hover);
}

void YuvarlakButon::leaveEvent(QEvent*) {
  if (!_disabled) boya(_normal);
}

void YuvarlakButon::mousePressEvent(QMouseEvent* olay) {
  // The base class is not called, as it would ignore the event: a press that does nothing here
  // still stops at the button instead of going on to the parent.
  if (olay->button() != Qt::LeftButton || _disabled) return;
  if (_command) _command();
}

void YuvarlakButon::keyPressEvent(QKeyEvent* olay) {
  const int tus = olay->key();
  // Enter on the number pad carries KeypadModifier, so that one is let through; with another
  // modifier, or for another key, the base class passes the event on to the parent.
  if (olay->modifiers() & ~Qt::KeypadModifier ||
      (tus != Qt::Key_Space && tus != Qt::Key_Return && tus != Qt::Key_Enter))
    return QWidget::keyPressEvent(olay);
  if (!_disabled && _command) _command();
}

void YuvarlakButon::focusInEvent(QFocusEvent* olay) {
  _ring = odak_izi(olay, _ring);
  update();
  QWidget::focusInEvent(olay);
}

void YuvarlakButon::focusOutEvent(QFocusEvent* olay) {
  // Tabbing away clears the mark, while switching windows keeps it for the return; until then
  // paintEvent hides the ring through hasFocus.
  _ring = odak_izi(olay, _ring);
  update();
  QWidget::focusOutEvent(olay);
}

bool YuvarlakButon::event(QEvent* olay) {
  if (olay->type() == QEvent::Shortcut &&
      static_cast<QShortcutEvent*>(olay)->shortcutId() == _mnemonic) {
    // As Qt's buttons do, it acts and leaves the focus where it was.
    if (!_disabled && _command) _command();
    // The shortcut counts as handled even while the button is disabled.
    return true;
  }
  return QWidget::event(olay);
}

}  // namespace donusum
