// The model, music, theme-pack and settings commands as the pages reach them: through the
// dispatcher, with their answers as JSON text.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "main/dispatcher.h"
#include "shell/invocation.h"
#include "shell/task_threads.h"
#include "support/temp_app.h"

namespace {

namespace fs = std::filesystem;

// Both fields stay empty until the command answers, which is how the tests tell a pending call
// from a finished one.
struct Answer {
  std::optional<std::string> ok;
  std::optional<std::string> err;
};

class Recorder final : public shell::Reply {
 public:
  explicit Recorder(std::shared_ptr<Answer> answer) : answer_(std::move(answer)) {}
  void resolve(std::string json) override { answer_->ok = std::move(json); }
  void reject(std::string text) override { answer_->err = std::move(text); }

 private:
  // Held jointly with the test, since the reply itself belongs to the invocation and may be gone
  // when the answer is read.
  std::shared_ptr<Answer> answer_;
};

class Commands : public ::testing::Test {
 protected:
  // Sends one command as a page would and returns at once; the answer fills in now or, for a
  // command that runs as a task, later.
  std::shared_ptr<Answer> call(const std::string& command, const std::string& args) {
    auto answer = std::make_shared<Answer>();
    shell::Invocation invocation;
    invocation.app = &app_;
    invocation.tasks = &tasks_;
    invocation.window_label = "main";
    invocation.command = command;
    // Parsed from text, so malformed arguments in a test throw here, before anything is
    // dispatched.
    invocation.args = nlohmann::json::parse(args);
    invocation.reply = std::make_unique<Recorder>(answer);
    // Checked apart from the answer: a download is dispatched here too, but is answered later.
    EXPECT_TRUE(kestu::dispatch_command(invocation)) << command;
    return answer;
  }

  // Main-thread commands answer within the call.
  Answer now(const std::string& command, const std::string& args = "{}") {
    auto answer = call(command, args);
    EXPECT_TRUE(answer->ok || answer->err) << command << " did not answer at once";
    // A copy. If nothing was answered both fields are empty, so the caller's comparison fails as
    // well.
    return *answer;
  }

  kestu::testing::TempApp app_;
  // Declared after app_ and therefore destroyed before it, so the app is still there while the
  // task threads are taken down.
  shell::TaskThreads tasks_;
};

TEST_F(Commands, SettingsRoundTripAsCompactSortedJson) {
  EXPECT_EQ(now("load_app_settings").ok, "null");
  EXPECT_EQ(now("save_app_settings", R"({"settings":{"b":1,"a":{"d":"预设","c":[]}}})").ok, "null");
  // Keys come back sorted at each level, b and a as a and b, d and c as c and d, and the non-ASCII
  // text is not escaped.
  EXPECT_EQ(now("load_app_settings").ok, R"({"a":{"c":[],"d":"预设"},"b":1})");
  // Saving null is allowed and reads back just like settings that were never saved.
  EXPECT_EQ(now("save_app_settings", R"({"settings":null})").ok, "null");
  EXPECT_EQ(now("load_app_settings").ok, "null");
  // The default arguments "{}" lack the key; the error names both the argument and the command.
  EXPECT_EQ(now("save_app_settings").err,
            "invalid args `settings` for command `save_app_settings`: command save_app_settings "
            "missing required key settings");
}

TEST_F(Commands, ModelAndMusicPaths) {
  EXPECT_EQ(now("get_local_model_path").err,
            "invalid args `petId` for command `get_local_model_path`: command "
            "get_local_model_path missing required key petId");
  // Before the file exists the answer is null, not an error; the same call after it is written
  // gives the path.
  EXPECT_EQ(now("get_local_model_path", R"({"petId":"kestu1"})").ok, "null");
  const fs::path model = app_.data_dir() / "models/kestu1/model.glb";
  fs::create_directories(model.parent_path());
  std::ofstream(model) << "glTF";
  std::ofstream(app_.data_dir() / "models/kestu1/version.txt") << "1.0\n";
  // The expected path goes through the JSON writer too, so characters that need escaping match.
  EXPECT_EQ(now("get_local_model_path", R"({"petId":"kestu1"})").ok,
            nlohmann::json(model.string()).dump());
  EXPECT_EQ(now("list_cached_models").ok, R"([{"assetId":"kestu1","version":"1.0"}])");
  EXPECT_EQ(now("get_bundled_model_path", R"({"petId":"ZIBBO-01"})").err, "Unknown bundled model");
  // A known name whose file is absent from the temporary resources gives null, whereas the same
  // name in capitals is unknown and gives an error.
  EXPECT_EQ(now("get_bundled_model_path", R"({"petId":"zibbo-01"})").ok, "null");
  EXPECT_EQ(now("get_bundled_audio_path", R"({"trackId":"track-4.mp3"})").err,
            "Unknown bundled background music track");
  EXPECT_EQ(now("get_bundled_audio_path", R"({"trackId":"track-04.mp3"})").ok, "null");
}

TEST_F(Commands, ThemePacks) {
  const fs::path dir = app_.data_dir() / "theme-packs";
  EXPECT_EQ(now("get_theme_packs_dir").ok, nlohmann::json(dir.string()).dump());
  EXPECT_EQ(now("list_installed_theme_packs").ok, "[]");
  fs::create_directories(dir / "p");
  std::ofstream(dir / "p/manifest.json") << R"({"version":"1","name":"N","id":"i"})";
  // The keys follow the answer's own order, neither the file's nor the alphabet's, and the fields
  // the manifest leaves out appear as null.
  EXPECT_EQ(now("list_installed_theme_packs").ok,
            R"([{"id":"i","name":"N","version":"1","description":null,"author":null,)"
            R"("pack_type":null,"path":)" +
                nlohmann::json((dir / "p").string()).dump() + "}]");
}

TEST_F(Commands, DownloadRunsAsATaskAndAnswersFromTheMainThread) {
  auto answer =
      call("download_model_asset", R"({"petId":"kestu1","url":"http://assets.vellicor.app/m.glb",)"
                                   R"("onProgress":"__CHANNEL__:3"})");
  // Answered from the main thread once the task has ended.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // The test thread plays the main thread here: the answer arrives only when run_posted runs what
  // the task posted. The limit ends the wait if no answer comes, and the comparison below then
  // fails instead of the test hanging.
  while (!answer->err && !answer->ok && std::chrono::steady_clock::now() < limit) {
    app_.run_posted();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(answer->err, "Model downloads are limited to the official Vellicor asset host");
  // A refused download reports no progress to its channel and, as the next check shows, does not
  // even create the data folder.
  EXPECT_TRUE(app_.sent().empty());
  EXPECT_FALSE(fs::exists(app_.data_dir()));
}

}  // namespace
