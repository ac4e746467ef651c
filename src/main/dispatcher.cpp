#include "main/dispatcher.h"

#include <memory>

#include "shell/task_threads.h"

namespace kestu {

namespace {

void deliver(shell::Invocation& call, Result<std::string> answer) {
  if (!call.reply) return;
  if (answer) {
    call.reply->resolve(std::move(*answer));
  } else {
    call.reply->reject(std::move(answer.error()));
  }
  call.reply.reset();
}

}  // namespace

bool dispatch_command(shell::Invocation& call) {
  const CommandEntry* entry = find_command(call.command);
  if (entry == nullptr) return false;
  dispatch_entry(*entry, call);
  return true;
}

void dispatch_entry(const CommandEntry& entry, shell::Invocation& call) {
  if (entry.runs == Runs::task && call.tasks != nullptr) {
    // The task owns the call from here; its answer goes back through the main thread, which
    // is the only one that may touch a web view.
    auto shared = std::make_shared<shell::Invocation>(std::move(call));
    auto started = shared->tasks->start([shared, run = entry.run](std::stop_token stop) {
      shared->stop = std::move(stop);
      auto answer = run(*shared);
      shared->app->post_to_main(
          [shared, answer = std::move(answer)]() mutable { deliver(*shared, std::move(answer)); });
    });
    if (!started) deliver(*shared, fail(std::move(started.error())));
    return;
  }
  deliver(call, entry.run(call));
}

}  // namespace kestu
