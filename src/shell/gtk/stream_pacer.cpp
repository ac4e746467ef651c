#include "shell/gtk/stream_pacer.h"

#include <algorithm>
#include <utility>

namespace shell::gtk {

struct StreamPacer::State {
  Ping ping;
  std::uint64_t window = 1;
  std::uint64_t ping_every = 1;
  std::uint64_t pinged_at = 0;    // bytes handed over when the last ping started
  std::uint64_t answered_at = 0;  // the furthest such mark the page has answered
  std::uint64_t held_at = 0;
  std::function<void()> held_read;

  bool within_window(std::uint64_t handed) const { return handed - answered_at < window; }
};

StreamPacer::StreamPacer(Ping ping, std::uint64_t window, std::uint64_t ping_every)
    : state_(std::make_shared<State>()) {
  state_->ping = std::move(ping);
  state_->window = std::max<std::uint64_t>(window, 1);
  state_->ping_every = std::clamp<std::uint64_t>(ping_every, 1, state_->window);
}

void StreamPacer::start_ping(const std::shared_ptr<State>& state, std::uint64_t handed) {
  state->pinged_at = handed;
  state->ping([state, handed] {
    state->answered_at = std::max(state->answered_at, handed);
    if (!state->held_read || !state->within_window(state->held_at)) return;
    auto read = std::move(state->held_read);
    state->held_read = nullptr;
    read();
  });
}

void StreamPacer::before_read(std::uint64_t handed, std::function<void()> read) {
  if (handed - state_->pinged_at >= state_->ping_every) start_ping(state_, handed);
  // A ping answered at once (the page gone) has already moved the mark.
  if (state_->within_window(handed)) {
    read();
  } else {
    state_->held_at = handed;
    state_->held_read = std::move(read);
  }
}

}  // namespace shell::gtk
