#include "gui/kart.hpp"

#include <QHBoxLayout>
#include <QUuid>

#include "gui/tema.hpp"

namespace donusum {

void zemin_ver(QWidget* w, const char* renk) {
  // A rule without a selector would also reach every child; an object name keeps it to `w`.
  if (w->objectName().isEmpty()) w->setObjectName("z" + QUuid::createUuid().toString(QUuid::Id128));
  w->setAttribute(Qt::WA_StyledBackground);
  w->setStyleSheet(QString("#%1{background:%2;}").arg(w->objectName(), renk));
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

QPushButton* duz_buton(QWidget* parent, const QString& metin, std::function<void()> komut,
                       const DuzGorunum& g) {
  auto* buton = new QPushButton(metin, parent);
  buton->setFlat(true);
  buton->setFocusPolicy(Qt::NoFocus);
  buton->setCursor(Qt::PointingHandCursor);
  buton->setFont(yazi_tipi(Yuz::YariKalin, g.punto));
  buton->setStyleSheet(QString("QPushButton{background:%1;color:%2;border:none;"
                               "padding:%3px %4px;}QPushButton:pressed{color:%5;}")
                           .arg(g.zemin, g.renk)
                           .arg(g.dikey)
                           .arg(g.yatay)
                           .arg(g.basili_renk));
  QObject::connect(buton, &QPushButton::clicked, buton, [komut = std::move(komut)] {
    if (komut) komut();
  });
  return buton;
}

QPushButton* yazi_butonu(QWidget* parent, const QString& metin, std::function<void()> komut) {
  return duz_buton(parent, metin, std::move(komut), {9, YAZI, GECE, "transparent", 5, 6});
}

}  // namespace donusum
