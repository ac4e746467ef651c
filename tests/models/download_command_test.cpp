// download_model_asset as the pages reach it: through the dispatcher, each call on a task thread
// of its own, against the official host on loopback, with progress over the caller's channel.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "commands/models/model_download.h"
#include "common/file_io.h"
#include "main/dispatcher.h"
#include "shell/invocation.h"
#include "shell/task_threads.h"
#include "support/gate.h"
#include "support/loopback_asset_host.h"
#include "support/temp_app.h"

namespace {

namespace fs = std::filesystem;
using kestu::testing::Exchange;
using kestu::testing::Gate;

// Shared by the test and the Recorder inside the invocation, so it can still be read after the
// reply object is gone. Both texts stay empty while the command runs; resolve fills ok and reject
// fills err.
struct Answer {
  std::optional<std::string> ok;
  std::optional<std::string> err;
  // Channel messages already delivered when the answer came.
  size_t sent_before = 0;
  bool answered() const { return ok || err; }
};

// Takes the number of delivered messages before it stores the text. A progress message delivered
// after the answer would make the final sent() size larger than sent_before, which is how the
// first test proves the order.
class Recorder final : public shell::Reply {
 public:
  Recorder(std::shared_ptr<Answer> answer, kestu::testing::TempApp& app)
      : answer_(std::move(answer)), app_(app) {}
  void resolve(std::string json) override {
    answer_->sent_before = app_.sent().size();
    answer_->ok = std::move(json);
  }
  void reject(std::string text) override {
    answer_->sent_before = app_.sent().size();
    answer_->err = std::move(text);
  }

 private:
  std::shared_ptr<Answer> answer_;
  kestu::testing::TempApp& app_;
};

class DownloadCommand : public ::testing::Test {
 protected:
  DownloadCommand() { kestu::commands::use_download_test_hooks(host_.hooks()); }
  // The order matters. Opening the gates frees server handlers that still hold a download, then
  // the task threads are joined, and the hooks are withdrawn only when no task is left that could
  // read them.
  ~DownloadCommand() override {
    for (auto& gate : gates_) gate->open();
    tasks_.stop_and_join();
    kestu::commands::use_download_test_hooks(std::nullopt);
  }

  // Returns as soon as the call is dispatched, so a test has to wait for the Answer with
  // run_until. The channel travels as text, in the form a page sends it: channel 7 becomes
  // __CHANNEL__:7.
  std::shared_ptr<Answer> start(const std::string& pet_id, const std::string& path,
                                uint32_t channel) {
    auto answer = std::make_shared<Answer>();
    shell::Invocation invocation;
    invocation.app = &app_;
    invocation.tasks = &tasks_;
    invocation.window_label = "main";
    invocation.command = "download_model_asset";
    invocation.args = {{"petId", pet_id},
                       {"url", host_.url(path)},
                       {"onProgress", "__CHANNEL__:" + std::to_string(channel)}};
    invocation.reply = std::make_unique<Recorder>(answer, app_);
    EXPECT_TRUE(kestu::dispatch_command(invocation));
    return answer;
  }

  // Runs the main thread's queue until `done` holds (false after a generous while).
  bool run_until(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      // Progress sent from a task thread is only queued for the main thread. Without this call no
      // message would be delivered, and a test waiting for one would run into the limit.
      app_.run_posted();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  std::vector<double> progress_on(uint32_t channel) {
    std::vector<double> values;
    for (const auto& sent : app_.sent()) {
      if (sent.channel == channel) values.push_back(sent.message.at("progress").get<double>());
    }
    return values;
  }

  fs::path folder(const std::string& pet_id) const { return app_.data_dir() / "models" / pet_id; }
  Gate& new_gate() { return *gates_.emplace_back(std::make_unique<Gate>()); }

  kestu::testing::TempApp app_;
  // Declared before the server and so destroyed after it, because route handlers keep plain
  // references to these gates.
  std::vector<std::unique_ptr<Gate>> gates_;
  kestu::testing::LoopbackAssetHost host_;
  // Declared last: its threads end before the server and the app they use.
  shell::TaskThreads tasks_;
};

TEST_F(DownloadCommand, ProgressReachesTheChannelAndEndsWithOneHundredBeforeTheAnswer) {
  const std::string body(2 * 1024 * 1024 + 5, 'g');
  host_.server().route("/m.glb", [body](Exchange& e) { respond(e, 200, "OK", body); });
  auto answer = start("kestu1", "/m.glb", 7);
  ASSERT_TRUE(run_until([&] { return answer->answered(); }));
  ASSERT_TRUE(answer->ok) << *answer->err;
  // The reply is JSON, so the path arrives as a quoted and escaped string and has to be compared
  // in that form.
  EXPECT_EQ(*answer->ok, nlohmann::json((folder("kestu1") / "model.glb").string()).dump());
  EXPECT_EQ(kestu::read_file(folder("kestu1") / "model.glb").value(), body);

  const auto progress = progress_on(7);
  ASSERT_GE(progress.size(), 2u);
  EXPECT_TRUE(std::ranges::is_sorted(progress));
  EXPECT_EQ(progress.back(), 100.0);
  EXPECT_EQ(std::ranges::count(progress, 100.0), 1);
  EXPECT_EQ(answer->sent_before, app_.sent().size());  // every message came before the answer
  EXPECT_EQ(app_.sent().front().message.dump().rfind(R"({"progress":)", 0), 0u);
}

TEST_F(DownloadCommand, TenDownloadsStartedTogetherAllReachTheServerAtOnce) {
  constexpr int kCount = 10;
  Gate& all_asked = new_gate();
  // Shared and atomic, because the handlers count on server threads and can outlive the locals of
  // this function.
  auto asked = std::make_shared<std::atomic<int>>(0);
  for (int i = 0; i < kCount; ++i) {
    // Each answer waits until every request has arrived: with fewer transfers running side by
    // side, the waiting ones are refused.
    host_.server().route("/m" + std::to_string(i), [&all_asked, asked, i](Exchange& e) {
      // Each handler gets a different number from the increment, so exactly one sees 10 and opens
      // the gate for the rest. With nine transfers at a time the count would stop at 9, and the
      // waiting handlers would answer 503 after two minutes, well inside the five that run_until
      // allows.
      if (++*asked == kCount) all_asked.open();
      if (!all_asked.wait_for(std::chrono::minutes(2))) {
        return respond(e, 503, "Service Unavailable", "");
      }
      respond(e, 200, "OK", "model " + std::to_string(i));
    });
  }
  std::vector<std::shared_ptr<Answer>> answers;
  for (int i = 0; i < kCount; ++i) {
    answers.push_back(start("kestu" + std::to_string(i), "/m" + std::to_string(i), 1));
  }
  ASSERT_TRUE(run_until([&] { return std::ranges::all_of(answers, &Answer::answered); }));
  for (int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(answers[i]->ok) << i << ": " << *answers[i]->err;
    EXPECT_EQ(kestu::read_file(folder("kestu" + std::to_string(i)) / "model.glb").value(),
              "model " + std::to_string(i));
  }
  // A task answers before its thread counts it as ended.
  EXPECT_TRUE(run_until([&] { return tasks_.running() == 0; })) << tasks_.running();
}

TEST_F(DownloadCommand, ASecondCallForADownloadingIdJoinsIt) {
  Gate& release = new_gate();
  host_.server().route("/held", [&release](Exchange& e) {
    e.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\nheld-");
    release.wait();
    e.send("model");
  });
  host_.server().route("/again", [](Exchange& e) { respond(e, 200, "OK", "again"); });

  auto first = start("kestu1", "/held", 1);
  // Waiting for the first 50 % makes sure the transfer for this id is under way. If both calls
  // started together, the second could come first and fetch its own address.
  ASSERT_TRUE(run_until([&] { return !progress_on(1).empty(); }));
  // The page came back and pressed Download again: a new channel, the same id.
  auto second = start("kestu1", "/again", 2);
  ASSERT_TRUE(run_until([&] { return !progress_on(2).empty(); }));
  EXPECT_FALSE(first->answered() || second->answered());

  release.open();
  ASSERT_TRUE(run_until([&] { return first->answered() && second->answered(); }));
  ASSERT_TRUE(first->ok) << *first->err;
  EXPECT_EQ(second->ok, first->ok);
  // The address of the joining call is dropped: /again is never requested, and both callers get
  // the model from /held.
  EXPECT_EQ(host_.server().requests(), std::vector<std::string>{"/held"});
  EXPECT_EQ(progress_on(1), (std::vector<double>{50, 100}));
  EXPECT_EQ(progress_on(2), (std::vector<double>{50, 100}));
  EXPECT_EQ(kestu::read_file(folder("kestu1") / "model.glb").value(), "held-model");
}

}  // namespace
