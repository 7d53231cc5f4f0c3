#pragma once
#include <QFocusEvent>
#include <QFrame>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

namespace donusum {

// Gives `w` the background `renk` through a rule that reaches no other widget.
void zemin_ver(QWidget* w, const char* renk);

// A card: the outer frame in the border colour and, inset by one pixel on every side, the
// inner frame in the card colour. Callers place the outer frame and fill the inner one.
std::pair<QFrame*, QFrame*> kart(QWidget* parent);

// The look of a flat button: font size, text colour, text colour while pressed, background
// and inner space (vertical, horizontal).
struct DuzGorunum {
  int punto;
  const char* renk;
  const char* basili_renk;
  const char* zemin;
  int dikey, yatay;
};

// Whether a control shows its focus mark after the focus event `olay`, given whether it
// showed it before: the focus given by the keyboard (Tab, a mnemonic) shows, a click or a
// call does not, and leaving the window and coming back keeps what was shown.
bool odak_izi(const QFocusEvent* olay, bool onceki);

// A flat button with the hand cursor and the semibold face, that takes focus from the
// keyboard, shows it with a ring in the focus colour, and calls `komut` when clicked, on
// Space, Enter and the Alt mnemonic of its text.
QPushButton* duz_buton(QWidget* parent, const QString& metin, std::function<void()> komut,
                       const DuzGorunum& gorunum);

// A flat text button on its parent's background that calls `komut` when clicked.
QPushButton* yazi_butonu(QWidget* parent, const QString& metin, std::function<void()> komut);

}  // namespace donusum
