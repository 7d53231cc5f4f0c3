#include "gui/kart.hpp"

#include <QHBoxLayout>
#include <QUuid>
#include <algorithm>

#include "gui/tema.hpp"

namespace donusum {

void zemin_ver(QWidget* w, const char* renk) {
  // A rule without a selector would also reach every child, and one that selects the object
  // name would stop matching when a caller names the widget later: a property of its own
  // keeps the rule to `w` whatever it is called.
  const QString kimlik = QUuid::createUuid().toString(QUuid::Id128);
  w->setProperty("zemin", kimlik);
  w->setAttribute(Qt::WA_StyledBackground);
  w->setStyleSheet(QString("*[zemin=\"%1\"]{background:%2;}").arg(kimlik, renk));
}

std::pair<QFrame*, QFrame*> kart(QWidget* parent) {
  auto* dis = new QFrame(parent);
  auto* ic = new QFrame(dis);
  zemin_ver(dis, KENAR);
  zemin_ver(ic, KART);
  auto* duzen = new QHBoxLayout(dis);
  duzen->setContentsMargins(1, 1, 1, 1);
  duzen->setSpacing(0);
  duzen->addWidget(ic);
  return {dis, ic};
}

bool odak_izi(const QFocusEvent* olay, bool onceki) {
  switch (olay->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
      return olay->gotFocus();
    case Qt::ActiveWindowFocusReason:
      return onceki;
    default:
      return false;
  }
}

QPushButton* duz_buton(QWidget* parent, const QString& metin, std::function<void()> komut,
                       const DuzGorunum& g) {
  auto* buton = new QPushButton(metin, parent);
  buton->setFlat(true);
  // Focus from the keyboard, shown by a ring in place of a clear band of the inner space;
  // Enter presses it as Space does.
  buton->setFocusPolicy(Qt::TabFocus);
  buton->setAutoDefault(true);
  buton->setAccessibleName(kisayolsuz(metin));
  buton->setCursor(Qt::PointingHandCursor);
  buton->setFont(yazi_tipi(Yuz::YariKalin, g.punto));
  buton->setStyleSheet(QString("QPushButton{background:%1;color:%2;border:1px solid transparent;"
                               "padding:%3px %4px;}QPushButton:pressed{color:%5;}"
                               "QPushButton:focus{border-color:%6;}")
                           .arg(g.zemin, g.renk)
                           .arg(std::max(0, g.dikey - 1))
                           .arg(std::max(0, g.yatay - 1))
                           .arg(g.basili_renk, ODAK));
  QObject::connect(buton, &QPushButton::clicked, buton, [komut = std::move(komut)] {
    if (komut) komut();
  });
  return buton;
}

QPushButton* yazi_butonu(QWidget* parent, const QString& metin, std::function<void()> komut) {
  return duz_buton(parent, metin, std::move(komut), {9, YAZI, GECE, "transparent", 5, 6});
}

}  // namespace donusum
