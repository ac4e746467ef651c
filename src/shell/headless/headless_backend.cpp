/*
 * Plays the desktop for tests: windows are objects in a list, and what a page or the user would do
 * is a plain call that goes straight to the installed handler. Dialog answers and posted work go
 * through one task queue instead, and run only when drain(), run_until() or run() empties it on
 * the calling thread. The mutex is held for the queue, the delayed tasks and the exit request, but
 * not for windows, handlers or records, which belong to the main thread.
 */
#include "shell/headless/headless_backend.h"

#include <algorithm>

namespace shell::headless {

namespace {

// Shares its CallAnswer with the caller of invoke(), who can still read it once the reply is gone.
// The first resolve() or reject() counts and later ones return early, which is why the destructor
// can call reject() without asking whether an answer was given.
class RecordingReply final : public Reply {
 public:
  RecordingReply(std::shared_ptr<CallAnswer> answer,
                 std::function<void(const CallAnswer&)> on_answer)
      : answer_(std::move(answer)), on_answer_(std::move(on_answer)) {}
  // A call must never hang in the page: a reply dropped unanswered is refused.
  ~RecordingReply() override { reject("the call was dropped without an answer"); }
  void resolve(std::string json) override {
    if (answer_->answered()) return;
    answer_->ok = std::move(json);
    if (on_answer_) on_answer_(*answer_);
  }
  void reject(std::string error_text) override {
    if (answer_->answered()) return;
    answer_->err = std::move(error_text);
    if (on_answer_) on_answer_(*answer_);
  }

 private:
  std::shared_ptr<CallAnswer> answer_;
  std::function<void(const CallAnswer&)> on_answer_;
};

// scripts() returns a reference, so a label with no scripts needs an empty list that outlives the
// call.
const std::vector<std::string> kNoScripts;

}  // namespace

HeadlessBackend::HeadlessBackend() {
  Monitor screen;
  screen.name = "Headless-1";
  screen.size = {1920, 1080};
  screen.work_area_size = {1920, 1040};
  monitors_ = {screen};
  primary_ = 0;
}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::set_monitors(std::vector<Monitor> monitors, std::optional<size_t> primary) {
  monitors_ = std::move(monitors);
  // An index past the end becomes no primary at all (index 2 of two monitors, say), so
  // primary_monitor() can index the list without a check.
  primary_ = primary && *primary < monitors_.size() ? primary : std::nullopt;
}

std::optional<Monitor> HeadlessBackend::monitor_at(double x, double y) const {
  for (const Monitor& m : monitors_) {
    // The left and top edges belong to a monitor, the right and bottom ones do not: with two 1920
    // wide screens side by side, x = 1920 is on the second only. Where monitors overlap, the first
    // in the list wins.
    if (x >= m.position.x && y >= m.position.y &&
        x < static_cast<double>(m.position.x) + m.size.width &&
        y < static_cast<double>(m.position.y) + m.size.height) {
      return m;
    }
  }
  return std::nullopt;
}

void HeadlessBackend::queue_open_answer(std::optional<std::vector<std::string>> paths) {
  open_answers_.push_back(std::move(paths));
}
void HeadlessBackend::queue_save_answer(std::optional<std::string> path) {
  save_answers_.push_back(std::move(path));
}
void HeadlessBackend::queue_message_answer(bool accepted) { message_answers_.push_back(accepted); }

const std::vector<std::string>& HeadlessBackend::scripts(std::string_view label) const {
  const auto found = scripts_.find(label);
  return found == scripts_.end() ? kNoScripts : found->second;
}

std::shared_ptr<CallAnswer> HeadlessBackend::invoke(
    const std::string& label, std::string message_json, std::string origin,
    std::function<void(const CallAnswer&)> on_answer) {
  auto answer = std::make_shared<CallAnswer>();
  IncomingCall call;
  call.window_label = label;
  call.origin = std::move(origin);
  call.message_json = std::move(message_json);
  call.reply = std::make_unique<RecordingReply>(answer, std::move(on_answer));
  if (call_handler_) {
    call_handler_(std::move(call));
  } else {
    // The call was not moved away on this branch, so its reply is still here; rejecting through it
    // also runs on_answer, before invoke() returns.
    call.reply->reject("no command handler is installed");
  }
  return answer;
}

AssetResponse HeadlessBackend::request(const std::string& scheme, const std::string& path,
                                       std::optional<std::string> range) {
  if (!asset_handler_) return plain_response(404, "Not Found");
  return asset_handler_(AssetRequest{scheme, path, std::move(range)});
}

void HeadlessBackend::request_close(const std::string& label) {
  if (headless_window(label) != nullptr && event_handler_) event_handler_(label, "close-requested");
}

void HeadlessBackend::report_page_ready(const std::string& label) {
  if (headless_window(label) != nullptr && event_handler_) event_handler_(label, "page-ready");
}

void HeadlessBackend::reopen() {
  if (reopen_handler_) reopen_handler_();
}

void HeadlessBackend::click_tray_item(const std::string& item_id) {
  if (tray_handler_) tray_handler_(item_id);
}

HeadlessWindow* HeadlessBackend::headless_window(std::string_view label) {
  for (const auto& window : windows_) {
    if (window->label() == label) return window.get();
  }
  return nullptr;
}

// Each task runs with the mutex released, as it may call post_to_main(), which locks it again.
// What it posts is run and counted too: one task that posts two others gives 3. A task that always
// posts itself again would keep this from returning.
size_t HeadlessBackend::drain() {
  size_t ran = 0;
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) return ran;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
    ++ran;
  }
}

bool HeadlessBackend::run_until(const std::function<bool()>& done,
                                std::chrono::milliseconds patience) {
  for (;;) {
    drain();
    if (done()) return true;
    std::unique_lock lock(mutex_);
    // The predicate looks at the queue first, so a task posted since drain() returned is not
    // missed. Patience starts anew with each wait and limits the gap between tasks, not the whole
    // run.
    if (!wake_.wait_for(lock, patience, [this] { return !tasks_.empty(); })) return false;
  }
}

Result<Window*> HeadlessBackend::create_window(const WindowConfig& config) {
  if (headless_window(config.label) != nullptr) {
    return kestu::fail("a window with the label `" + config.label + "` already exists");
  }
  windows_.push_back(std::make_unique<HeadlessWindow>(*this, config));
  // The list holds pointers to the windows, so this one stays valid when the list grows.
  HeadlessWindow* window = windows_.back().get();
  if (config.visible && config.focus) focus_only(window);
  return window;
}

std::vector<std::string> HeadlessBackend::window_labels() const {
  std::vector<std::string> labels;
  for (const auto& window : windows_) labels.push_back(window->label());
  return labels;
}

Status HeadlessBackend::evaluate_script(std::string_view label, const std::string& script) {
  if (headless_window(label) == nullptr) return kestu::fail("window not found");
  scripts_[std::string(label)].push_back(script);
  if (script_observer_) script_observer_(std::string(label), script);
  return {};
}

Result<std::optional<Monitor>> HeadlessBackend::primary_monitor() const {
  if (!primary_) return std::optional<Monitor>();
  return std::optional<Monitor>(monitors_[*primary_]);
}

Status HeadlessBackend::set_tray(const TrayConfig& config, TrayHandler on_item) {
  tray_ = config;
  tray_handler_ = std::move(on_item);
  return {};
}

void HeadlessBackend::open_file_dialog(
    const std::string& parent_label, const FileDialogOptions& options,
    std::function<void(std::optional<std::vector<std::string>>)> done) {
  dialogs_.push_back({"open", parent_label, options, {}});
  std::optional<std::vector<std::string>> answer;
  // An empty queue leaves the answer at nullopt, the same as a queued nullopt: either way the
  // dialog counts as cancelled.
  if (!open_answers_.empty()) {
    answer = std::move(open_answers_.front());
    open_answers_.pop_front();
  }
  // Dialogs answer later, from the loop, as a real one does.
  post_to_main([done = std::move(done), answer = std::move(answer)] { done(answer); });
}

void HeadlessBackend::save_file_dialog(const std::string& parent_label,
                                       const FileDialogOptions& options,
                                       std::function<void(std::optional<std::string>)> done) {
  dialogs_.push_back({"save", parent_label, options, {}});
  std::optional<std::string> answer;
  if (!save_answers_.empty()) {
    answer = std::move(save_answers_.front());
    save_answers_.pop_front();
  }
  post_to_main([done = std::move(done), answer = std::move(answer)] { done(answer); });
}

void HeadlessBackend::message_dialog(const std::string& parent_label,
                                     const MessageDialogOptions& options,
                                     std::function<void(bool accepted)> done) {
  dialogs_.push_back({"message", parent_label, {}, options});
  bool answer = false;
  if (!message_answers_.empty()) {
    answer = message_answers_.front();
    message_answers_.pop_front();
  }
  post_to_main([done = std::move(done), answer] { done(answer); });
}

Status HeadlessBackend::open_url(const std::string& url) {
  opened_urls_.push_back(url);
  return {};
}

Status HeadlessBackend::reveal_item(const std::filesystem::path& path) {
  revealed_.push_back(path);
  return {};
}

void HeadlessBackend::post_to_main(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

// The delay is dropped and nobody is woken, since the task is not runnable until pass_delays()
// moves it to the queue.
void HeadlessBackend::post_to_main_after(std::chrono::milliseconds, std::function<void()> task) {
  std::lock_guard lock(mutex_);
  delayed_.push_back(std::move(task));
}

// The tasks are swapped out under the lock and posted after it is released, because post_to_main()
// takes the same mutex. They keep the order they were posted in, whatever their delays, and a
// delayed task that one of them posts waits for the next call.
size_t HeadlessBackend::pass_delays() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(delayed_);
  }
  for (auto& task : due) post_to_main(std::move(task));
  return due.size();
}

int HeadlessBackend::run(std::function<void()> ready) {
  if (ready) ready();
  for (;;) {
    drain();
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return exit_requested_ || !tasks_.empty(); });
    if (exit_requested_ && tasks_.empty()) return exit_code_.value_or(0);
    // Exit was asked for with tasks still queued: they run before the code is returned. The lock
    // must go first, as drain() takes it itself.
    if (exit_requested_) {
      lock.unlock();
      drain();
      return exit_code_.value_or(0);
    }
  }
}

void HeadlessBackend::exit(int code) {
  {
    std::lock_guard lock(mutex_);
    exit_requested_ = true;
    exit_code_ = code;
  }
  wake_.notify_all();
}

// Compares every window with the given one, so the old focus is cleared in the same pass that sets
// the new one.
void HeadlessBackend::focus_only(HeadlessWindow* window) {
  for (const auto& other : windows_) other->state().focused = other.get() == window;
}

void HeadlessBackend::window_closed(const std::string& label) {
  const auto found =
      std::ranges::find_if(windows_, [&](const auto& w) { return w->label() == label; });
  if (found == windows_.end()) return;
  // The object outlives its window: whoever still holds it gets "window has been closed".
  graveyard_.push_back(std::move(*found));
  // Only the emptied pointer is erased, and before the handler runs: during "destroyed" the label
  // is already free for a new window.
  windows_.erase(found);
  if (event_handler_) event_handler_(label, "destroyed");
}

}  // namespace shell::headless
