/*
 * Drives show_pet_window against scripted windows whose position, scale, monitors and failures are
 * set by each test. The command decides whether the pet window is too far off screen, moves it to
 * the saved place or a default corner if so, raises it, writes its position to
 * window_position.json and answers with its state. The tests check the window, the file and the
 * answer together, because a failure part of the way through leaves some of these steps done and
 * others not. Hiding the control panel and closing its sibling windows is optional, and its
 * failures do not fail the command.
 */
#include "commands/window/show_pet_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/file_io.h"
#include "support/windowed_app.h"

namespace {

namespace fs = std::filesystem;
using kestu::commands::show_pet_window;
using kestu::testing::ScriptedWindow;
using kestu::testing::WindowedApp;

void put_position_file(const WindowedApp& app, const std::string& bytes) {
  fs::create_directories(app.data_dir());
  std::ofstream(app.data_dir() / "window_position.json", std::ios::binary) << bytes;
}

std::string position_file(const WindowedApp& app) {
  return kestu::read_file(app.data_dir() / "window_position.json").value_or("<none>");
}

TEST(ShowPetWindow, WithoutThePetWindowFailsAndTouchesNothing) {
  WindowedApp app;
  app.add_window("main");
  // Hiding the control panel is requested here, yet the main window must still exist after the
  // failure.
  auto answer = show_pet_window(app, true);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Pet window not found");
  EXPECT_TRUE(app.window("main") != nullptr);
  EXPECT_EQ(position_file(app), "<none>");
}

TEST(ShowPetWindow, OffScreenThresholdOnA2880By1800Display) {
  struct Case {
    int32_t x, y;
    bool moved;
  };
  // A place is kept while it lies less than 500 pixels outside the screen on each axis. For the
  // width of 2880, x = 3379 (2880 + 499) stays and 3380 moves; for the height of 1800, y = 2299
  // stays and 2300 moves; on the left and top, -499 stays and -500 moves.
  const Case cases[] = {
      {-499, 10, false}, {-500, 10, true},    {10, -499, false}, {10, -500, true},
      {10, 2299, false}, {10, 2300, true},    {3379, 10, false}, {3380, 10, true},
      {0, 0, false},     {2879, 1799, false},
  };
  for (const Case& c : cases) {
    for (const bool saved : {true, false}) {
      WindowedApp app;
      app.set_primary_screen(2880, 1800);
      ScriptedWindow& pet = app.add_window("pet");
      // The limits above stay in physical pixels despite the scale of 2, and the saved {100, 200}
      // is applied unscaled. Only the default corner is scaled.
      pet.scale = 2.0;
      pet.position = {c.x, c.y};
      if (saved) put_position_file(app, R"({"x":100,"y":200})");
      ASSERT_TRUE(show_pet_window(app, false));
      const shell::PhysicalPosition expected =
          !c.moved ? shell::PhysicalPosition{c.x, c.y}
          : saved  ? shell::PhysicalPosition{100, 200}
                   : shell::PhysicalPosition{40, 40};  // logical (20, 20) at scale 2
      EXPECT_EQ(pet.position, expected) << c.x << "," << c.y << " saved=" << saved;
    }
  }
}

TEST(ShowPetWindow, AWindowNearAnyMonitorStaysAndOnlyOneFarOffEveryMonitorMoves) {
  // The primary 1920 x 1080 at the origin, a second 2560 x 1440 to its right, a third above.
  shell::Monitor primary;
  primary.size = {1920, 1080};
  shell::Monitor right;
  right.position = {1920, 0};
  right.size = {2560, 1440};
  shell::Monitor above;
  above.position = {0, -1200};
  above.size = {1600, 1200};
  struct Case {
    int32_t x, y;
    bool moved;
  };
  // The same margin of 500 applies around each monitor, and being near one is enough. The right
  // monitor ends at x = 1920 + 2560 = 4480, so 4979 stays and 4980 moves; its bottom is 1440, so
  // 1939 stays and 1940 moves. The upper one starts at y = -1200, so -1699 stays and -1700 moves.
  const Case cases[] = {
      {3000, 200, false},   {4479, 1439, false}, {4979, 200, false},  {4980, 200, true},
      {3000, 1939, false},  {3000, 1940, true},  {100, -1699, false}, {100, -1700, true},
      {-499, -1000, false}, {-9000, 0, true},
  };
  for (const Case& c : cases) {
    WindowedApp app;
    app.set_primary_screen(1920, 1080);
    app.monitors = {primary, right, above};
    ScriptedWindow& pet = app.add_window("pet");
    pet.position = {c.x, c.y};
    // x = 3100 is more than 500 beyond the primary's right edge at 1920, so judging the saved
    // place by the primary alone would wrongly refuse it.
    put_position_file(app, R"({"x":3100,"y":300})");
    ASSERT_TRUE(show_pet_window(app, false));
    // A saved place on the second monitor is a usable place too.
    const shell::PhysicalPosition expected =
        c.moved ? shell::PhysicalPosition{3100, 300} : shell::PhysicalPosition{c.x, c.y};
    EXPECT_EQ(pet.position, expected) << c.x << "," << c.y;
  }
}

TEST(ShowPetWindow, UnusableSavedPlacesFallBackToTheLogicalCorner) {
  // Not JSON, a place itself far off screen, and a place beyond the bottom edge.
  for (const char* saved : {"garbage", R"({"x":-4000,"y":10})", R"({"x":10,"y":2300})"}) {
    WindowedApp app;
    app.set_primary_screen(2880, 1800);
    ScriptedWindow& pet = app.add_window("pet");
    // Far enough off screen to force a move, so the saved place is consulted in each round. The
    // last one, y = 2300, is the first value past the limit of 1800 + 499.
    pet.position = {-9000, 0};
    put_position_file(app, saved);
    auto answer = show_pet_window(app, false);
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(pet.position, (shell::PhysicalPosition{20, 20})) << saved;
    // The file now holds the place the window went to.
    EXPECT_EQ(position_file(app), R"({"x":20,"y":20})") << saved;
  }
}

TEST(ShowPetWindow, PlacesAnewWhenPositionOrScreenCannotBeRead) {
  {
    WindowedApp app;
    app.primary_query_fails = true;
    ScriptedWindow& pet = app.add_window("pet");
    // An ordinary position, but without a screen to compare it with the window is still moved to
    // the saved place.
    pet.position = {5, 5};
    put_position_file(app, R"({"x":-40,"y":12})");
    ASSERT_TRUE(show_pet_window(app, false));
    EXPECT_EQ(pet.position, (shell::PhysicalPosition{-40, 12}));  // nothing to judge it by
  }
  {
    WindowedApp app;
    app.set_primary_screen(1920, 1080);
    ScriptedWindow& pet = app.add_window("pet");
    // The failure hits twice: the command cannot tell whether the window is off screen, so it
    // places it anew, and later it cannot read where the window went.
    pet.failing = {"outer_position"};
    put_position_file(app, R"({"x":300,"y":400})");
    auto answer = show_pet_window(app, false);
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(pet.position, (shell::PhysicalPosition{300, 400}));
    // The position cannot be read back: {20, 20} is reported and the file is left alone.
    EXPECT_EQ((*answer)["position"].dump(), R"({"x":20,"y":20})");
    EXPECT_EQ(position_file(app), R"({"x":300,"y":400})");
  }
}

TEST(ShowPetWindow, AnswerAndFileAfterASuccessfulCall) {
  WindowedApp app;
  app.set_primary_screen(1920, 1080);
  ScriptedWindow& pet = app.add_window("pet");
  // y = -12 is slightly above the screen but within the margin, so the window is not moved and the
  // negative value reaches both the answer and the file.
  pet.position = {1040, -12};
  pet.size = {600, 700};
  pet.minimized = true;
  auto answer = show_pet_window(app, false);
  ASSERT_TRUE(answer) << answer.error();
  // "minimized" is false although the window began minimised, so the state is read after it was
  // restored. The keys come in alphabetical order, with height before width.
  EXPECT_EQ(answer->dump(), R"({"label":"pet","minimized":false,"position":{"x":1040,"y":-12},)"
                            R"("size":{"height":700,"width":600},"visible":true})");
  EXPECT_EQ(position_file(app), R"({"x":1040,"y":-12})");
  EXPECT_TRUE(pet.always_on_top);
  EXPECT_TRUE(pet.focused);
  // Un-minimised first, then raised in this order.
  EXPECT_EQ(pet.log,
            (std::vector<std::string>{"unminimize", "set_always_on_top", "show", "set_focus"}));
}

TEST(ShowPetWindow, HideMainHidesTheControlPanelAndClosesItsSiblings) {
  for (const bool hide_main : {false, true}) {
    WindowedApp app;
    app.set_primary_screen(1920, 1080);
    app.add_window("pet");
    ScriptedWindow& main = app.add_window("main");
    ScriptedWindow& main2 = app.add_window("main-2");
    ScriptedWindow& other = app.add_window("Main");
    main.visible = main2.visible = other.visible = true;
    // The failed close of "main-2" must not keep "main3" from being closed. "main" itself is
    // hidden but never closed, and "Main" is left alone because labels are compared with case.
    main2.failing = {"close"};  // failures here never fail the command
    ScriptedWindow& main3 = app.add_window("main3");
    ASSERT_TRUE(show_pet_window(app, hide_main));
    EXPECT_EQ(main.visible, !hide_main);
    EXPECT_FALSE(main.closed);
    EXPECT_EQ(main2.log,
              hide_main ? std::vector<std::string>{"close"} : std::vector<std::string>{});
    EXPECT_EQ(main3.closed, hide_main);
    EXPECT_TRUE(other.log.empty());
  }
}

TEST(ShowPetWindow, FailuresOfTheWindowOperationsEndTheCommand) {
  struct Case {
    const char* failing;
    bool file_written;
  };
  // file_written shows where the position is saved: after the window has been raised and focused,
  // but before its size is read. Only a failing outer_size therefore leaves a file behind.
  const Case cases[] = {{"is_minimized", false},      {"unminimize", false},
                        {"set_always_on_top", false}, {"show", false},
                        {"set_focus", false},         {"outer_size", true}};
  for (const Case& c : cases) {
    WindowedApp app;
    app.set_primary_screen(1920, 1080);
    ScriptedWindow& pet = app.add_window("pet");
    // Without this the unminimize step would have no reason to run, and its failure could not be
    // seen.
    pet.minimized = true;
    pet.position = {7, 8};
    pet.failing = {c.failing};
    auto answer = show_pet_window(app, false);
    ASSERT_FALSE(answer) << c.failing;
    EXPECT_EQ(answer.error(), std::string(c.failing) + " failed");
    EXPECT_EQ(position_file(app), c.file_written ? R"({"x":7,"y":8})" : "<none>") << c.failing;
  }
  // Visible and minimised that cannot be read are reported as false.
  WindowedApp app;
  app.set_primary_screen(1920, 1080);
  ScriptedWindow& pet = app.add_window("pet");
  pet.failing = {"is_visible"};
  auto answer = show_pet_window(app, false);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ((*answer)["visible"], false);
}

}  // namespace
