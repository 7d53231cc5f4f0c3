#include "gui/yuvarlak_buton.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

#include "gui/kart.hpp"
#include "tests/gui/yardimci.hpp"

namespace donusum {
namespace {
using test::nokta;

class YuvarlakButonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zemin_ver(&ust, KART);
    ust.resize(200, 60);
    buton.move(40, 10);
    QCursor::setPos(500, 500);  // away from the button
    ust.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ust));
  }
  void gir() {
    QEnterEvent olay(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&buton, &olay);
  }
  void cik() {
    QEvent olay(QEvent::Leave);
    QApplication::sendEvent(&buton, &olay);
  }
  // A pixel of the button as its parent shows it.
  QColor at(QPoint p) { return nokta(&ust, buton.pos() + p); }
  // A point inside the shape, clear of the centred text.
  QColor dolgu() { return at({4, 18}); }

  QWidget ust;
  int basma = 0;
  YuvarlakButon buton{&ust, "Klasör ekle",      [this] { ++basma; }, 118,
                      36,   QColor(ACIK_BUTON), QColor(YAZI),        QColor(ACIK_BUTON_UZERI)};
};

TEST_F(YuvarlakButonTest, SekilKoseleriBosBirakir) {
  EXPECT_EQ(buton.size(), QSize(118, 36));
  EXPECT_EQ(dolgu(), QColor(ACIK_BUTON));
  EXPECT_EQ(at({59, 1}), QColor(ACIK_BUTON));
  EXPECT_EQ(at({1, 18}), QColor(ACIK_BUTON));
  // The parent shows in the 1-pixel band and in the rounded corners.
  for (const QPoint p :
       {QPoint(59, 0), QPoint(0, 18), QPoint(117, 18), QPoint(1, 1), QPoint(116, 34)}) {
    SCOPED_TRACE(p.x() * 100 + p.y());
    EXPECT_EQ(at(p), QColor(KART));
  }
}

TEST_F(YuvarlakButonTest, UzerindeyenVeBasinca) {
  EXPECT_EQ(buton.cursor().shape(), Qt::PointingHandCursor);
  gir();
  EXPECT_EQ(dolgu(), QColor(ACIK_BUTON_UZERI));
  cik();
  EXPECT_EQ(dolgu(), QColor(ACIK_BUTON));
  // It acts on the press of the left button, before any release.
  QTest::mousePress(&buton, Qt::RightButton);
  EXPECT_EQ(basma, 0);
  QTest::mousePress(&buton, Qt::LeftButton);
  EXPECT_EQ(basma, 1);
  QTest::mouseRelease(&buton, Qt::LeftButton);
  EXPECT_EQ(basma, 1);
}

TEST_F(YuvarlakButonTest, PasifkenGriVeTepkisiz) {
  gir();
  buton.set_disabled(true);  // grey even with the pointer over it
  EXPECT_EQ(dolgu(), QColor(PASIF_BUTON));
  EXPECT_EQ(buton.cursor().shape(), Qt::ArrowCursor);
  cik();
  gir();
  EXPECT_EQ(dolgu(), QColor(PASIF_BUTON));
  QTest::mousePress(&buton, Qt::LeftButton);
  EXPECT_EQ(basma, 0);

  buton.set_disabled(false);
  EXPECT_EQ(dolgu(), QColor(ACIK_BUTON));
  EXPECT_EQ(buton.cursor().shape(), Qt::PointingHandCursor);
  QTest::mousePress(&buton, Qt::LeftButton);
  EXPECT_EQ(basma, 1);
}

TEST_F(YuvarlakButonTest, KlavyeOdagiVeTuslar) {
  // The ring shows in the text colour for the focus the keyboard gave, not for a click's.
  ust.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ust));
  EXPECT_EQ(buton.accessibleName(), "Klasör ekle");
  buton.setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(at({4, 18}), QColor(ACIK_BUTON));
  buton.clearFocus();
  buton.setFocus(Qt::TabFocusReason);
  EXPECT_EQ(at({4, 18}), QColor(YAZI));
  EXPECT_EQ(at({2, 18}), QColor(ACIK_BUTON));  // a band of the fill lies outside the ring

  for (const auto& [tus, kip] : {std::pair{Qt::Key_Space, Qt::KeyboardModifiers()},
                                 {Qt::Key_Return, {}},
                                 {Qt::Key_Enter, Qt::KeypadModifier}})
    QTest::keyClick(&buton, tus, kip);
  EXPECT_EQ(basma, 3);
  // With Ctrl the key belongs to the window's shortcuts; other keys do nothing.
  QTest::keyClick(&buton, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClick(&buton, Qt::Key_A);
  EXPECT_EQ(basma, 3);
  buton.set_disabled(true);
  QTest::keyClick(&buton, Qt::Key_Space);
  EXPECT_EQ(basma, 3);
  buton.clearFocus();
  EXPECT_EQ(at({4, 18}), QColor(PASIF_BUTON));

  // The Alt mnemonic of the text acts while the button is enabled, and the letter shows
  // without its mark.
  int baslat = 0;
  YuvarlakButon ikinci(
      &ust, "&Dönüştür", [&] { ++baslat; }, 128, 34);
  ikinci.move(40, 10);
  ikinci.show();
  EXPECT_EQ(ikinci.accessibleName(), "Dönüştür");
  QTest::keyClick(&ust, Qt::Key_D, Qt::AltModifier);
  EXPECT_EQ(baslat, 1);
  ikinci.set_disabled(true);
  QTest::keyClick(&ust, Qt::Key_D, Qt::AltModifier);
  EXPECT_EQ(baslat, 1);
}

}  // namespace
}  // namespace donusum
