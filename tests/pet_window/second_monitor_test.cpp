// The display window left on a second monitor, through the whole application on the headless
// backend: it stays there across show_pet_window, the tray's show item and a restart (start-up
// placement, then the control panel's show_pet_window as it opens).
#include <gtest/gtest.h>

#include <memory>

#include "main/headless_app.h"
#include "main/setup.h"
#include "support/scratch_dir.h"

namespace {

using kestu::HeadlessApp;
using kestu::testing::ScratchDir;

std::vector<shell::Monitor> two_monitors() {
  shell::Monitor left;
  left.name = "Left";
  left.size = {1920, 1080};
  left.work_area_size = {1920, 1040};
  shell::Monitor right;
  right.name = "Right";
  right.position = {1920, 0};
  right.size = {2560, 1440};
  right.work_area_position = {1920, 0};
  right.work_area_size = {2560, 1400};
  return {left, right};
}

class SecondMonitor : public ::testing::Test {
 protected:
  ScratchDir root;

  std::unique_ptr<HeadlessApp> launch() {
    auto h = std::make_unique<HeadlessApp>(kestu::HeadlessAppOptions{
        .app_data_dir = root.path() / "data",
        .resource_dir = root.path() / "resources",
        .start = false,
        .setup = [](shell::App& app) { return kestu::setup_app(app); },
    });
    h->backend().set_monitors(two_monitors(), 0);
    EXPECT_TRUE(h->app().start());
    return h;
  }
  static shell::PhysicalPosition pet_place(HeadlessApp& h) {
    return h.backend().headless_window("pet")->state().position;
  }
};

TEST_F(SecondMonitor, TheDisplayWindowStaysWhereItWasLeft) {
  const shell::PhysicalPosition left_there{3800, 900};
  {
    auto h = launch();
    // The user drags the window onto the second monitor; the page saves where it ended.
    ASSERT_TRUE(h->backend().headless_window("pet")->set_position(left_there));
    ASSERT_TRUE(h->call("pet", "save_window_position", {{"x", 3800}, {"y", 900}}).ok);

    ASSERT_TRUE(h->call("main", "show_pet_window").ok);
    EXPECT_EQ(pet_place(*h), left_there);
    h->backend().click_tray_item("hide_pet");
    h->backend().click_tray_item("show_pet");
    EXPECT_EQ(pet_place(*h), left_there);
  }
  // Restart: start-up puts it back, and the control panel's show_pet_window keeps it there.
  auto h = launch();
  EXPECT_EQ(pet_place(*h), left_there);
  auto answer = h->call("main", "show_pet_window", {{"hideMain", false}});
  ASSERT_TRUE(answer.ok) << answer.err.value_or("");
  EXPECT_EQ(pet_place(*h), left_there);
  EXPECT_NE(answer.ok->find(R"("position":{"x":3800,"y":900})"), std::string::npos) << *answer.ok;
}

}  // namespace
