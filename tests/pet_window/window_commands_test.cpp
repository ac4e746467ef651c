// The window commands as the pages reach them: through the dispatcher, answers as JSON text.
#include <gtest/gtest.h>

#include "common/file_io.h"
#include "main/dispatcher.h"
#include "shell/invocation.h"
#include "shell/task_threads.h"
#include "support/windowed_app.h"

namespace {

using kestu::testing::ScriptedWindow;
using kestu::testing::WindowedApp;

// One of the two is set once the command has replied; both empty means that no reply has come.
struct Answer {
  std::optional<std::string> ok;
  std::optional<std::string> err;
};

class Recorder final : public shell::Reply {
 public:
  // Keeps only a pointer, so the Answer must outlive the reply object.
  explicit Recorder(Answer& answer) : answer_(&answer) {}
  void resolve(std::string json) override { answer_->ok = std::move(json); }
  void reject(std::string text) override { answer_->err = std::move(text); }

 private:
  Answer* answer_;
};

class WindowCommands : public ::testing::Test {
 protected:
  // Runs one command as if the "main" page had sent it. The answer is a local that the Recorder
  // writes into, so the command has to reply before dispatch_command returns. The checks are
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  Answer call(const std::string& command, const std::string& args = "{}") {
    Answer answer;
    shell::Invocation invocation;
    invocation.app = &app_;
    invocation.tasks = &tasks_;
    invocation.window_label = "main";
    invocation.command = command;
    invocation.args = nlohmann::json::parse(args);
    invocation.reply = std::make_unique<Recorder>(answer);
    EXPECT_TRUE(kestu::dispatch_command(invocation)) << command;
    EXPECT_TRUE(answer.ok || answer.err) << command << " did not answer at once";
    return answer;
  }

  WindowedApp app_;
  // Declared after app_, so it is destroyed before the app.
  shell::TaskThreads tasks_;
};

TEST_F(WindowCommands, ShowPetWindowTakesAnOptionalHideMain) {
  app_.set_primary_screen(1920, 1080);
  ScriptedWindow& pet = app_.add_window("pet");
  pet.position = {100, 200};
  ScriptedWindow& main = app_.add_window("main");
  const std::string expected = R"({"label":"pet","minimized":false,"position":{"x":100,"y":200},)"
                               R"("size":{"height":300,"width":300},"visible":true})";
  // A missing, null or false hideMain must all mean the same: the control panel stays visible.
  for (const char* args : {"{}", R"({"hideMain":null})", R"({"hideMain":false})"}) {
    main.visible = true;
    EXPECT_EQ(call("show_pet_window", args).ok, expected) << args;
    EXPECT_TRUE(main.visible) << args;
  }
  app_.add_window("main-2");
  EXPECT_EQ(call("show_pet_window", R"({"hideMain":true})").ok, expected);
  EXPECT_FALSE(main.visible);
  EXPECT_FALSE(main.closed);
  // The sibling is closed and gone from the app, whereas "main" above is only hidden.
  EXPECT_EQ(app_.window("main-2"), nullptr);
  // A string is refused rather than converted to a boolean.
  EXPECT_TRUE(call("show_pet_window", R"({"hideMain":"yes"})").err.has_value());
}

TEST_F(WindowCommands, PositionRoundTripAndArgumentChecks) {
  EXPECT_EQ(call("load_window_position").ok, "null");
  EXPECT_EQ(call("save_window_position", R"({"x":1040,"y":-12})").ok, "null");
  EXPECT_EQ(kestu::read_file(app_.data_dir() / "window_position.json").value(),
            R"({"x":1040,"y":-12})");
  EXPECT_EQ(call("load_window_position").ok, "[1040,-12]");
  // 2147483648 is one more than the largest int32. Arguments are checked strictly, unlike numbers
  // read from the position file, which are cut to 32 bits.
  EXPECT_TRUE(call("save_window_position", R"({"x":2147483648,"y":0})").err.has_value());
  EXPECT_TRUE(call("save_window_position", R"({"x":10.5,"y":0})").err.has_value());
  EXPECT_TRUE(call("save_window_position", R"({"x":1})").err.has_value());
  EXPECT_EQ(call("load_window_position").ok, "[1040,-12]");  // refused calls wrote nothing
}

TEST_F(WindowCommands, ShowMainWindowAnswersNullOrTheFailure) {
  // No pet window has been added, so the command's error text must arrive as the rejection.
  EXPECT_EQ(call("show_pet_window").err, "Pet window not found");
  ScriptedWindow& main = app_.add_window("main");
  EXPECT_EQ(call("show_main_window").ok, "null");
  EXPECT_TRUE(main.visible);
  // One failing step is enough to reject the call, even though the window is already visible.
  main.failing = {"set_focus"};
  EXPECT_EQ(call("show_main_window").err, "set_focus failed");
}

}  // namespace
