// The control panel's first size and place on the headless backend's scripted screens.
#include <gtest/gtest.h>

#include "main/headless_app.h"
#include "support/scratch_dir.h"

namespace {

using kestu::HeadlessApp;
using kestu::testing::ScratchDir;

// Builds a screen at the origin with a bar of panel_top pixels above and one of panel_bottom
// below, all in physical pixels.
shell::Monitor screen(uint32_t width, uint32_t height, int32_t panel_top, uint32_t panel_bottom,
                      double scale = 1) {
  shell::Monitor monitor;
  monitor.name = "Screen";
  monitor.size = {width, height};
  monitor.scale_factor = scale;
  monitor.work_area_position = {0, panel_top};
  // The height left is unsigned, so the two bars together must not exceed the screen, or it would
  // wrap. For 768 with bars of 28 and 48 it is 692.
  monitor.work_area_size = {width, height - static_cast<uint32_t>(panel_top) - panel_bottom};
  return monitor;
}

struct Case {
  const char* what;
  shell::Monitor monitor;
  shell::PhysicalSize size;          // the control panel's inner size, physical pixels
  shell::PhysicalPosition position;  // its top-left corner
};

TEST(MainWindowSize, FitsTheWorkAreaOfTheScreenItOpensOn) {
  // The expected left edge centres the window: (1366 - 1200) / 2 = 83. At scale 2 the wanted 1200
  // x 800 becomes 2400 x 1600, and the height is then cut to the 1480 left under the bar. On the
  // smallest screen only 576 is left, less than the minimum of 600, so the window keeps 600 and
  // starts at the area's top, 24.
  const Case cases[] = {
      {"a large screen keeps the full size", screen(1920, 1080, 0, 40), {1200, 800}, {360, 120}},
      {"a laptop screen with a top bar and a dock takes the height left",
       screen(1366, 768, 28, 48),
       {1200, 692},
       {83, 28}},
      {"a screen just tall enough keeps the full size",
       screen(1366, 800, 0, 0),
       {1200, 800},
       {83, 0}},
      {"a doubled laptop screen, in logical pixels",
       screen(2732, 1536, 56, 0, 2),
       {2400, 1480},
       {166, 56}},
      {"a small screen: the width fits, the height stays at the minimum, the top in the area",
       screen(1024, 600, 24, 0),
       {1024, 600},
       {0, 24}},
  };
  for (const Case& c : cases) {
    ScratchDir root;
    // Starting is put off because the windows are sized as they are created, so the screens have
    // to be scripted first.
    HeadlessApp h({.app_data_dir = root.path() / "data",
                   .resource_dir = root.path() / "resources",
                   .start = false});
    h.backend().set_monitors({c.monitor});
    ASSERT_TRUE(h.app().start().has_value()) << c.what;
    const auto* main = h.backend().headless_window("main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->inner_size().value(), c.size) << c.what;
    EXPECT_EQ(main->outer_position().value(), c.position) << c.what;
    // The display window keeps its own size.
    EXPECT_EQ(h.backend().headless_window("pet")->state().size.height, 360) << c.what;

    // A control panel rebuilt after it was gone fits the same way.
    ASSERT_TRUE(h.backend().headless_window("main")->close().has_value());
    // The request comes from "pet" because "main" has just been closed.
    ASSERT_TRUE(h.call("pet", "show_main_window").ok.has_value()) << c.what;
    EXPECT_EQ(h.backend().headless_window("main")->inner_size().value(), c.size) << c.what;
  }
}

}  // namespace
