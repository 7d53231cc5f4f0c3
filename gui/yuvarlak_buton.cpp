/*
 * Paints a rounded button by hand and runs its command on a left press. Changes of state go
 * through `_draw`, which stores the fill and schedules a repaint; `paintEvent` works from that
 * stored colour and needs no knowledge of hovering or disabling.
 */
#include "gui/yuvarlak_buton.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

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
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  _draw(_normal);
}

void YuvarlakButon::_draw(const QColor& fill) {
  _fill = fill;
  update();
}

void YuvarlakButon::set_disabled(bool disabled) {
  _disabled = disabled;
  setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
  // Enabling restores the normal colour even under the pointer; the hover colour returns with the
  // next enter event.
  _draw(disabled ? QColor(PASIF_BUTON) : _normal);
}

void YuvarlakButon::paintEvent(QPaintEvent*) {
  const int w = width(), h = height();
  // A third of the height, held between 6 and 10: height 40 gives 13, cut to 10, and height 24
  // gives 8.
  const int r = std::min(10, std::max(6, h / 3));
  QPainter boya(this);
  boya.setRenderHint(QPainter::Antialiasing);
  boya.setPen(Qt::NoPen);
  boya.setBrush(_fill);
  // Two crossing rectangles and four corner circles, inside a 1-pixel band of the parent.
  boya.drawRect(QRectF(r, 1, w - 2 * r, h - 2));
  boya.drawRect(QRectF(1, r, w - 2, h - 2 * r));
  // At width 150 and radius 10 the right circles span x = 129 to 149, flush with the wide
  // rectangle's edge.
  const qreal d = 2 * r;
  for (const QPointF kose :
       {QPointF(1, 1), QPointF(w - 1 - d, 1), QPointF(1, h - 1 - d), QPointF(w - 1 - d, h - 1 - d)})
    boya.drawEllipse(QRectF(kose, QSizeF(d, d)));
  boya.setPen(_fg);
  boya.setFont(yazi_tipi(Yuz::YariKalin, 10));
  boya.drawText(QRect(0, 0, w, h), Qt::AlignCenter, _text);
}

void YuvarlakButon::enterEvent(QEnterEvent*) {
  if (!_disabled) _draw(_hover);
}

void YuvarlakButon::leaveEvent(QEvent*) {
  if (!_disabled) _draw(_normal);
}

void YuvarlakButon::mousePressEvent(QMouseEvent* olay) {
  if (olay->button() != Qt::LeftButton || _disabled) return;
  if (_command) _command();
}

}  // namespace donusum
