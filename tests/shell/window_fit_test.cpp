/*
 * Checks how a preferred window size is cut down to a work area, and how a framed window is placed
 * in one. Each test runs a table of cases through one function and compares exact numbers, so
 * rounding counts too. Fitting answers the size inside the frame, while placing takes the size
 * with it.
 */
#include "shell/window_fit.h"

#include <gtest/gtest.h>

namespace {

using shell::FrameExtents;
using shell::LogicalRect;
using shell::LogicalSize;

// A title bar of 24 and borders of 1, as a window manager draws them.
constexpr FrameExtents kFrame{.left = 1, .right = 1, .top = 24, .bottom = 1};
constexpr LogicalSize kPanel{1200, 800};
constexpr LogicalSize kMinimum{960, 600};

TEST(FitInnerSize, TheFrameAndTheInnerSizeTogetherFitTheWorkArea) {
  struct Case {
    const char* what;
    LogicalRect area;
    FrameExtents frame;
    LogicalSize expected;
  };
  // The frame comes off the area first: 768 - 24 - 1 leaves a height of 743. The minimum wins over
  // the area, even when the window then sticks out.
  const Case cases[] = {
      {"room to spare", {0, 0, 1920, 1040}, kFrame, {1200, 800}},
      {"exactly room for the frame", {0, 0, 1202, 825}, kFrame, {1200, 800}},
      {"the title bar takes its height", {0, 0, 1366, 768}, kFrame, {1200, 743}},
      {"narrow and short", {0, 0, 1100, 700}, kFrame, {1098, 675}},
      {"never below the minimum", {0, 0, 800, 500}, kFrame, {960, 600}},
      {"no frame", {0, 28, 1366, 740}, {}, {1200, 740}},
      {"a fractional area rounds down", {0, 0, 1366, 768.5}, {}, {1200, 768}},
  };
  for (const Case& c : cases) {
    const LogicalSize fitted = shell::fit_inner_size(kPanel, kMinimum, c.area, c.frame);
    EXPECT_EQ(fitted.width, c.expected.width) << c.what;
    EXPECT_EQ(fitted.height, c.expected.height) << c.what;
  }
  // With no minimum to lift it, the same small area is the answer.
  const LogicalSize no_minimum = shell::fit_inner_size(kPanel, std::nullopt, {0, 0, 800, 500}, {});
  EXPECT_EQ(no_minimum.width, 800);
  EXPECT_EQ(no_minimum.height, 500);
}

TEST(FramePositionIn, CentresOrMovesTheFrameIntoTheArea) {
  const LogicalRect area{10, 28, 1366, 740};
  struct Case {
    const char* what;
    LogicalSize frame;
    shell::LogicalPosition at;
    bool centre;
    shell::LogicalPosition expected;
  };
  // Centring gives 10 + (1366 - 1202) / 2 = 92. Moving in stops at 10 + 1366 - 400 = 976 and 28 +
  // 740 - 300 = 468.
  const Case cases[] = {
      {"centred", {1202, 740}, {0, 0}, true, {92, 28}},
      {"left where it is", {400, 300}, {100, 200}, false, {100, 200}},
      {"moved in from above and the left", {400, 300}, {-50, 0}, false, {10, 28}},
      {"moved in from below and the right", {400, 300}, {1300, 700}, false, {976, 468}},
      {"too large: its top left in the area", {1500, 800}, {300, 300}, false, {10, 28}},
      {"too large and centred: its top left in the area", {1500, 800}, {0, 0}, true, {10, 28}},
  };
  for (const Case& c : cases) {
    const auto place = shell::frame_position_in(area, c.frame, c.at, c.centre);
    EXPECT_EQ(place.x, c.expected.x) << c.what;
    EXPECT_EQ(place.y, c.expected.y) << c.what;
  }
}

}  // namespace
