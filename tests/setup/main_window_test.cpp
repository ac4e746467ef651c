/*
 * Exercises show_main_window and the close handling of the control panel on a scripted app whose
 * windows log their calls and fail the ones a test names. Showing first closes stray windows with
 * similar labels, then loads, shows and focuses "main", or creates it when it is missing. A close
 * request is turned into a hide, which works only while the handler is attached, so a rebuilt
 * window needs it attached again.
 */
#include "main/main_window.h"

#include <gtest/gtest.h>

#include "support/windowed_app.h"

namespace {

using kestu::testing::ScriptedWindow;
using kestu::testing::WindowedApp;

TEST(ShowMainWindow, ClosesOnlyTheExtraMainWindowsAndShowsAndFocusesMain) {
  WindowedApp app;
  ScriptedWindow& main = app.add_window("main");
  ScriptedWindow& main2 = app.add_window("main-2");
  ScriptedWindow& upper = app.add_window("Main");
  ScriptedWindow& pet = app.add_window("pet");
  // The failed attempt is still logged, and the later checks show that it does not stop "main"
  // from being shown.
  main2.failing = {"close"};  // ignored
  // There is no dash in this label, yet the window is closed: the match is on the prefix "main".
  // It heeds case, as "Main" is left alone.
  ScriptedWindow& mainx = app.add_window("mainx");
  ASSERT_TRUE(kestu::show_main_window(app));
  EXPECT_EQ(main2.log, std::vector<std::string>{"close"});
  EXPECT_TRUE(mainx.closed);
  EXPECT_FALSE(main.closed);
  EXPECT_TRUE(upper.log.empty());
  EXPECT_TRUE(pet.log.empty());
  // The page is started before the window is shown, and focus comes last.
  EXPECT_EQ(main.log, (std::vector<std::string>{"load_page", "show", "set_focus"}));
  EXPECT_TRUE(main.visible);
  EXPECT_TRUE(main.focused);
  EXPECT_TRUE(app.created.empty());
}

TEST(ShowMainWindow, StartsAPageThatWasStillWaiting) {
  WindowedApp app;
  ScriptedWindow& main = app.add_window("main");
  main.page_loading = false;  // display mode, before the display window's page was ready
  ASSERT_TRUE(kestu::show_main_window(app));
  EXPECT_TRUE(main.page_loading);
  EXPECT_TRUE(main.visible);
}

TEST(ShowMainWindow, ShowAndFocusFailuresAreAnswered) {
  for (const char* failing : {"show", "set_focus"}) {
    WindowedApp app;
    app.add_window("main").failing = {failing};
    auto result = kestu::show_main_window(app);
    ASSERT_FALSE(result);
    // The text is that of the failing step, for instance "show failed", passed on unchanged.
    EXPECT_EQ(result.error(), std::string(failing) + " failed");
  }
}

TEST(ShowMainWindow, RebuildsAMissingControlPanelThatAgainHidesOnClose) {
  WindowedApp app;
  app.add_window("main");
  // Takes "main" away so that the next call has to go through creation.
  app.destroy("main");
  ASSERT_TRUE(kestu::show_main_window(app));
  ASSERT_EQ(app.created.size(), 1u);
  const shell::WindowConfig& config = app.created.front();
  EXPECT_EQ(config.label, "main");
  EXPECT_EQ(config.url_path, "/main");
  EXPECT_EQ(config.title, "Vellicor");
  EXPECT_EQ(config.inner_size.width, 1200);
  EXPECT_EQ(config.inner_size.height, 800);
  ASSERT_TRUE(config.min_inner_size.has_value());
  EXPECT_EQ(config.min_inner_size->width, 960);
  EXPECT_EQ(config.min_inner_size->height, 600);
  EXPECT_FALSE(config.center);  // placed by the window manager, unlike the configured one
  EXPECT_TRUE(config.visible);
  EXPECT_TRUE(config.focus);
  EXPECT_FALSE(config.defer_page_load);  // nothing else would start its page

  ScriptedWindow* rebuilt = app.find("main");
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->size, (shell::PhysicalSize{1200, 800}));
  EXPECT_TRUE(rebuilt->log.empty());  // shown and focused on creation, no further steps
  // The test attaches no handler itself, so the hide below proves that the rebuild did.
  app.request_close("main");
  EXPECT_FALSE(rebuilt->closed);
  EXPECT_FALSE(rebuilt->visible);

  WindowedApp failing;
  // This app has no windows at all, so creation is tried at once and its error is the answer.
  failing.create_fails = true;
  EXPECT_EQ(kestu::show_main_window(failing).error(), "create failed");
}

TEST(MainWindowEvents, CloseRequestHidesAndOtherEventsAreIgnored) {
  WindowedApp app;
  ScriptedWindow& main = app.add_window("main");
  main.visible = true;
  kestu::attach_main_window_event_handler(app, main);
  // Calls the handler directly with an event other than a close request, which must leave the
  // window visible.
  kestu::on_main_window_event(app, "main", "destroyed");
  EXPECT_TRUE(main.visible);
  app.request_close("main");
  EXPECT_FALSE(main.closed);
  EXPECT_FALSE(main.visible);
  // A failing hide still keeps the window.
  main.visible = true;
  // The close is held back whether or not the hide works; otherwise the control panel would be
  // lost.
  main.failing = {"hide"};
  app.request_close("main");
  EXPECT_FALSE(main.closed);
}

}  // namespace
