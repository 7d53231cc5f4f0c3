/*
 * Shows a 60x40 card and checks by geometry and pixel colour that its inner frame leaves a
 * one-pixel border.
 */
#include "gui/kart.hpp"

#include <gtest/gtest.h>

#include <QTest>

#include "gui/tema.hpp"
#include "tests/gui/yardimci.hpp"

namespace donusum {
namespace {
using test::nokta;

TEST(Kart, BirPikselKenarliIcCerceve) {
  QWidget ust;
  auto [dis, ic] = kart(&ust);
  dis->setGeometry(0, 0, 60, 40);
  ust.resize(60, 40);
  ust.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ust));
  // One pixel goes on each side: 60 - 2 = 58 wide, 40 - 2 = 38 high.
  EXPECT_EQ(ic->geometry(), QRect(1, 1, 58, 38));
  for (const QPoint p : {QPoint(0, 0), QPoint(59, 20), QPoint(30, 39)})
    EXPECT_EQ(nokta(dis, p), QColor(KENAR));
  for (const QPoint p : {QPoint(1, 1), QPoint(58, 38)}) EXPECT_EQ(nokta(dis, p), QColor(KART));
}

}  // namespace
}  // namespace donusum
