#pragma once
// Reading back what the window shows (colours of pixels and labels), and dragging onto it.
#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QDragEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <optional>
#include <ostream>

#include "tests/ortak/gecici_klasor.hpp"

// Colours read as "#rrggbb" in failure messages.
inline void PrintTo(const QColor& renk, std::ostream* o) { *o << renk.name().toStdString(); }
inline void PrintTo(const QString& metin, std::ostream* o) {
  *o << '"' << metin.toStdString() << '"';
}

namespace donusum::test {

// The colour of one pixel of the widget as drawn, its children included.
inline QColor nokta(QWidget* w, QPoint p) { return w->grab().toImage().pixelColor(p); }

// The address of a local file, as the file manager gives it.
inline QUrl adres(const std::filesystem::path& yol) {
  return QUrl::fromLocalFile(QString::fromStdU16String(yol.u16string()));
}

// What the window system delivers while items are dragged from the file manager: events
// to the window at a point over a widget, which Qt passes on to the widget that takes drops.
class Surukleme {
 public:
  Surukleme(QWidget* pencere, const QList<QUrl>& adresler) : pencere_(pencere) {
    veri_.setUrls(adresler);
  }
  // Enters over `hedef` and moves there; whether the window takes what is dragged.
  bool gir(QWidget* hedef) {
    nokta_ = hedef->mapTo(pencere_, hedef->rect().center());
    QDragEnterEvent giris(nokta_, EYLEMLER, &veri_, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pencere_->windowHandle(), &giris);
    QDragMoveEvent hareket(nokta_, EYLEMLER, &veri_, Qt::LeftButton, Qt::NoModifier);
    hareket.setAccepted(giris.isAccepted());
    hareket.setDropAction(giris.dropAction());
    QApplication::sendEvent(pencere_->windowHandle(), &hareket);
    eylem = hareket.dropAction();
    return hareket.isAccepted();
  }
  void birak() {
    QDropEvent birakma(QPointF(nokta_), EYLEMLER, &veri_, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pencere_->windowHandle(), &birakma);
    eylem = birakma.dropAction();
  }
  void ayril() {
    QDragLeaveEvent ayrilma;
    QApplication::sendEvent(pencere_->windowHandle(), &ayrilma);
  }
  Qt::DropAction eylem = Qt::IgnoreAction;

 private:
  static constexpr Qt::DropActions EYLEMLER = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QWidget* pencere_;
  QMimeData veri_;
  QPoint nokta_;
};

// The desktop's trash of freedesktop systems in a fresh folder (XDG_DATA_HOME) while this
// lives; the one before comes back after.
class GeciciCopKutusu {
 public:
  GeciciCopKutusu() {
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME")) onceki_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(veri_.yol().string()));
  }
  ~GeciciCopKutusu() {
    if (onceki_)
      qputenv("XDG_DATA_HOME", *onceki_);
    else
      qunsetenv("XDG_DATA_HOME");
  }
  GeciciCopKutusu(const GeciciCopKutusu&) = delete;
  GeciciCopKutusu& operator=(const GeciciCopKutusu&) = delete;
  // The trash folder: files/ and info/ below it.
  std::filesystem::path yol() const { return veri_ / "Trash"; }

 private:
  GeciciKlasor veri_;
  std::optional<QByteArray> onceki_;
};

// The text colour a label shows.
inline QColor yazi_rengi(QWidget* w) {
  w->ensurePolished();
  return w->palette().color(QPalette::WindowText);
}

}  // namespace donusum::test
