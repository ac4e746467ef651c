/*
 * Runs setup_app on windows that already exist and checks what it makes of them in desktop and
 * display mode, along with the default corner, the tray menu and the icon. The mode comes from an
 * environment variable, so a test sets or clears it before calling setup_app, and the fixture
 * clears it afterwards. A position file also has to be in place before that call. The tests then
 * fire what setup registered: page-ready tasks, delayed tasks and the tray handler.
 */
#include "main/setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "main/config.h"
#include "main/tray_menu.h"
#include "support/windowed_app.h"

namespace {

namespace fs = std::filesystem;
using kestu::testing::ScriptedWindow;
using kestu::testing::WindowedApp;

// The two configured windows as the shell creates them, before setup.
struct Started {
  WindowedApp app;
  ScriptedWindow* pet;
  ScriptedWindow* main;
  explicit Started(uint32_t width = 1920, uint32_t height = 1080) {
    app.set_primary_screen(width, height);
    pet = &app.add_window("pet");
    main = &app.add_window("main");
    // A position that no placement in these tests yields, so a window that was not moved can be
    // told apart.
    pet->position = {5, 6};
    pet->visible = main->visible = true;
    // A page whose loading is deferred by the configuration has not started yet when setup takes
    // over.
    main->page_loading = !kestu::config::main_window_config().defer_page_load;
  }
  // Must be called before setup_app, which reads the file. Binary mode keeps the bytes exactly as
  // given, so broken content can be tested too.
  void put_position_file(const std::string& bytes) {
    fs::create_directories(app.data_dir());
    std::ofstream(app.data_dir() / "window_position.json", std::ios::binary) << bytes;
  }
};

class Setup : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so a mode left set would reach the tests that
  // follow.
  void TearDown() override { ::unsetenv("KESTU_START_MODE"); }
  // Null clears the variable, which selects desktop mode even if the surrounding shell had set it.
  static void start_in(const char* mode) {
    if (mode != nullptr) {
      ::setenv("KESTU_START_MODE", mode, 1);
    } else {
      ::unsetenv("KESTU_START_MODE");
    }
  }
};

TEST(DefaultCorner, NearTheBottomRightAndNeverNegative) {
  shell::Monitor screen;
  screen.size = {1920, 1080};
  // The corner lies 320 pixels in from the right and bottom edges: 1920 - 320 = 1600 and 1080 -
  // 320 = 760. Each axis is held at 0 on its own, so 200 gives 0 while 330 gives 10.
  EXPECT_EQ(kestu::default_corner(screen), (shell::PhysicalPosition{1600, 760}));
  screen.size = {200, 200};
  EXPECT_EQ(kestu::default_corner(screen), (shell::PhysicalPosition{0, 0}));
  screen.size = {330, 4000};
  EXPECT_EQ(kestu::default_corner(screen), (shell::PhysicalPosition{10, 3680}));
}

TEST_F(Setup, DesktopModeShowsAndFocusesTheControlPanelAndSizesAndPlacesTheDisplayWindow) {
  start_in(nullptr);
  Started s;
  ASSERT_TRUE(kestu::setup_app(s.app));
  EXPECT_EQ(s.pet->size, (shell::PhysicalSize{300, 300}));
  // With no position file the window goes to the default corner of the 1920 x 1080 screen.
  EXPECT_EQ(s.pet->position, (shell::PhysicalPosition{1600, 760}));
  EXPECT_TRUE(s.pet->visible);
  EXPECT_FALSE(s.pet->focused);
  EXPECT_TRUE(s.main->visible);
  EXPECT_TRUE(s.main->focused);
  EXPECT_EQ(s.main->log, (std::vector<std::string>{"load_page", "show", "set_focus"}));
  EXPECT_TRUE(s.main->page_loading);
  // The control panel's page starts at once in this mode, so no fallback wait is scheduled.
  EXPECT_TRUE(s.app.delays.empty());
  EXPECT_TRUE(s.app.has_listener("main"));
  // Reading the position file made the app data directory; nothing was written into it.
  EXPECT_TRUE(fs::is_directory(s.app.data_dir()));
  EXPECT_TRUE(fs::is_empty(s.app.data_dir()));
}

TEST_F(Setup, DisplayModeFocusesTheDisplayWindowAndHidesTheControlPanel) {
  // Upper case on purpose: the word is matched without regard to case.
  start_in("PET");
  Started s;
  ASSERT_TRUE(kestu::setup_app(s.app));
  EXPECT_TRUE(s.pet->visible);
  EXPECT_TRUE(s.pet->focused);
  EXPECT_FALSE(s.main->visible);
  EXPECT_FALSE(s.main->focused);
  EXPECT_FALSE(s.main->page_loading);  // waits for the display window's page
  // The tray's show_main then brings the control panel back, focused, its page loading.
  s.app.tray_handler("show_main");
  EXPECT_TRUE(s.main->visible);
  EXPECT_TRUE(s.main->focused);
  EXPECT_TRUE(s.main->page_loading);
}

TEST_F(Setup, InDisplayModeTheControlPanelsPageStartsWhenTheDisplayWindowsPageIsReadyOrAfterAWait) {
  for (const bool ready : {true, false}) {
    start_in("pet");
    Started s;
    ASSERT_TRUE(kestu::setup_app(s.app));
    EXPECT_FALSE(s.main->page_loading);
    // One delayed task is the fallback for a display page that never reports ready.
    EXPECT_EQ(s.app.delays, std::vector<std::chrono::milliseconds>{kestu::kControlPanelPageWait});
    s.app.report_page_ready("main");  // only the display window's page counts
    EXPECT_FALSE(s.main->page_loading);
    if (ready) {
      s.app.report_page_ready("pet");
    } else {
      // Lets the wait run out without any ready report from the display window.
      s.app.pass_delays();
    }
    EXPECT_TRUE(s.main->page_loading) << (ready ? "page ready" : "wait over");
    // Loading the page must not bring the hidden control panel into view.
    EXPECT_FALSE(s.main->visible);
  }
  // The control panel gone by then: nothing to load.
  start_in("pet");
  Started s;
  ASSERT_TRUE(kestu::setup_app(s.app));
  s.app.destroy("main");
  // Both triggers are fired with "main" gone, and neither may fail or start its page.
  s.app.report_page_ready("pet");
  s.app.pass_delays();
  EXPECT_FALSE(s.main->page_loading);
}

TEST_F(Setup, DisplayWindowPlacement) {
  struct Case {
    const char* file;  // nullptr: no file
    uint32_t width, height;
    shell::PhysicalPosition expected;
  };
  // Text that is not JSON falls back to the default corner, just as a missing file does, while
  // valid JSON of the wrong shape counts as a position. On a 200 x 200 screen the default corner
  // itself is (0, 0).
  const Case cases[] = {
      {R"({"x":-40,"y":12})", 1920, 1080, {-40, 12}},  // applied as is, even off screen
      {R"({"x":99999,"y":-99999})", 1920, 1080, {99999, -99999}},
      {"not json", 1920, 1080, {1600, 760}},
      {nullptr, 200, 200, {0, 0}},
      {"[]", 1920, 1080, {0, 0}},  // a JSON value that is no object reads as (0, 0)
  };
  for (const Case& c : cases) {
    start_in(nullptr);
    Started s(c.width, c.height);
    if (c.file != nullptr) s.put_position_file(c.file);
    ASSERT_TRUE(kestu::setup_app(s.app));
    EXPECT_EQ(s.pet->position, c.expected) << (c.file != nullptr ? c.file : "<no file>");
  }
}

TEST_F(Setup, WithoutAPrimaryScreenTheDisplayWindowStaysWhereItIs) {
  start_in(nullptr);
  WindowedApp app;
  // Without a primary screen no default corner can be worked out, so the window keeps its place
  // but is shown all the same.
  app.primary_query_fails = true;
  ScriptedWindow& pet = app.add_window("pet");
  pet.position = {5, 6};
  ASSERT_TRUE(kestu::setup_app(app));
  EXPECT_EQ(pet.position, (shell::PhysicalPosition{5, 6}));
  EXPECT_TRUE(pet.visible);
}

TEST_F(Setup, WindowFailuresAreIgnoredButATrayFailureStopsSetup) {
  start_in("pet");
  {
    Started s;
    // Sizing, placing, focusing and hiding are best effort: setup carries on past each of them and
    // still succeeds.
    s.pet->failing = {"set_size", "set_position", "set_focus"};
    s.main->failing = {"hide"};
    EXPECT_TRUE(kestu::setup_app(s.app));
    EXPECT_TRUE(s.pet->visible);
  }
  {
    WindowedApp app;  // neither window exists: both steps are skipped
    EXPECT_TRUE(kestu::setup_app(app));
  }
  {
    Started s;
    // The tray is the one step here whose error is handed back, with its text unchanged.
    s.app.tray_fails = true;
    auto result = kestu::setup_app(s.app);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "tray failed");
  }
}

TEST_F(Setup, TrayMenuAndItsActions) {
  start_in(nullptr);
  Started s;
  // A sibling that show_main_window would close; it is here to show that setup and show_pet leave
  // it alone.
  s.app.add_window("main-2");
  ASSERT_TRUE(kestu::setup_app(s.app));
  ASSERT_TRUE(s.app.tray.has_value());
  const shell::TrayConfig& tray = *s.app.tray;
  EXPECT_EQ(tray.tooltip, "Vellicor");
  ASSERT_EQ(tray.items.size(), 5u);
  // Compared by index, so the order of the menu counts as well as the ids and texts.
  const std::pair<const char*, const char*> expected[] = {{"show_pet", "显示展柜"},
                                                          {"hide_pet", "隐藏展柜"},
                                                          {"show_main", "打开控制面板"},
                                                          {"", ""},
                                                          {"quit", "退出"}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(tray.items[i].id, expected[i].first);
    EXPECT_EQ(tray.items[i].text, expected[i].second);
  }

  // hide_pet hides; again on a hidden window changes nothing.
  s.app.tray_handler("hide_pet");
  EXPECT_FALSE(s.pet->visible);
  s.app.tray_handler("hide_pet");
  EXPECT_FALSE(s.pet->visible);
  EXPECT_FALSE(s.pet->closed);

  // show_pet shows the display window and never hides the control panel or its siblings.
  s.app.tray_handler("show_pet");
  EXPECT_TRUE(s.pet->visible);
  EXPECT_TRUE(s.main->visible);
  EXPECT_NE(s.app.window("main-2"), nullptr);

  // An unknown id is ignored and, above all, must not end the app.
  s.app.tray_handler("no_such_item");
  EXPECT_FALSE(s.app.exit_code.has_value());
  s.app.tray_handler("quit");
  EXPECT_EQ(s.app.exit_code, 0);
}

TEST(WindowIcon, GreenDiscWithASoftEdgeAlsoShownInTheTray) {
  const auto icon = kestu::config::default_window_icon_rgba();
  ASSERT_EQ(kestu::config::kDefaultWindowIconSize, 32u);
  ASSERT_EQ(icon.size(), 32u * 32u * 4u);
  const shell::TrayConfig tray = kestu::tray_config();
  EXPECT_EQ(tray.icon_size, 32u);
  EXPECT_EQ(tray.icon_rgba, icon);
  // Rows follow each other with four bytes per pixel, alpha last: pixel (16, 16) starts at byte
  // (16 * 32 + 16) * 4 = 2112.
  auto pixel = [&](int x, int y) { return &icon[(static_cast<size_t>(y) * 32 + x) * 4]; };
  const uint8_t* centre = pixel(16, 16);
  EXPECT_EQ(centre[0], 0x7C);
  EXPECT_EQ(centre[1], 0xBC);
  EXPECT_EQ(centre[2], 0x96);
  EXPECT_EQ(centre[3], 255);
  EXPECT_EQ(pixel(0, 0)[3], 0);  // corners are clear
  // Somewhere along the edge the disc fades: partly transparent pixels exist.
  int soft = 0;
  // Row 16 runs through the middle of the disc and crosses its edge on the left and on the right,
  // hence at least two soft pixels.
  for (int x = 0; x < 32; ++x) {
    const uint8_t alpha = pixel(x, 16)[3];
    if (alpha > 0 && alpha < 255) ++soft;
  }
  EXPECT_GE(soft, 2);
}

}  // namespace
