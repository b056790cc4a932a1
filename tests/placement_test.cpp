/*
 * Checks where the window is put when its stored place may not fit the screen. The table feeds
 * PlaceInside plain rectangles and expects the nearest top left corner that fits, so it needs no
 * window. The last test shows a real TForm1 and compares its position with the same function,
 * which ties the arithmetic to what the form does on the screen at hand.
 */
#include "window/placement.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include "qt_printers.h"
#include "window/main_window.h"

namespace numerast {
namespace {

struct PlaceCase {
  const char* name;
  QRect window;  // at its stored place
  QRect available;
  QPoint expected;
};

// GoogleTest finds this by argument type and shows the case's name in a failure in place of the
// raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceInsideCases : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceInsideCases, MovesTheLeastIntoTheArea) {
  EXPECT_EQ(PlaceInside(GetParam().window, GetParam().available), GetParam().expected);
}

// The far limit on an axis is the area's start plus its size less the window's size: SecondScreen
// gets 1024 + 1280 - 209 = 2095. Where the window is larger than the area, the near edge wins, for
// each axis on its own, so WiderOnly moves to x 0 but keeps y 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceInsideCases,
    ::testing::Values(
        PlaceCase{"Fits", {636, 229, 209, 225}, {0, 0, 1024, 768}, {636, 229}},
        PlaceCase{"FitsExactly", {815, 543, 209, 225}, {0, 0, 1024, 768}, {815, 543}},
        // 1024 x 768 at twice the size: 512 x 384 in the window's pixels.
        PlaceCase{"ScaledTwice", {636, 229, 209, 225}, {0, 0, 512, 384}, {303, 159}},
        PlaceCase{"PastTheRightOnly", {900, 100, 209, 225}, {0, 0, 1024, 768}, {815, 100}},
        PlaceCase{"AboveAndLeft", {-50, -20, 209, 225}, {0, 0, 1024, 768}, {0, 0}},
        PlaceCase{"UnderATopPanel", {100, 10, 209, 225}, {0, 30, 1024, 738}, {100, 30}},
        PlaceCase{"SecondScreen", {2200, 500, 209, 225}, {1024, 0, 1280, 1024}, {2095, 500}},
        PlaceCase{"LargerThanTheArea", {100, 100, 600, 500}, {0, 0, 400, 300}, {0, 0}},
        PlaceCase{"WiderOnly", {100, 50, 600, 200}, {0, 0, 400, 300}, {0, 50}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Run headless as it is and, from ctest, also on the offscreen screen
// (800 x 600) at twice the size: 400 x 300, where the stored place lies
// outside.
TEST(WindowPlacement, OpensWhollyOnItsScreen) {
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QRect available = form.screen()->availableGeometry();
  // The frame's real size is used, as it depends on the platform's decorations and fonts.
  const QRect stored(QPoint(636, 229), form.frameGeometry().size());
  EXPECT_TRUE(available.contains(form.frameGeometry()))
      << "window " << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
      << form.frameGeometry().width() << "x" << form.frameGeometry().height() << " on "
      << available.width() << "x" << available.height();
  if (available.contains(stored)) {
    EXPECT_EQ(form.pos(), stored.topLeft());
  } else {
    EXPECT_EQ(form.pos(), PlaceInside(stored, available));
  }
}

}  // namespace
}  // namespace numerast
