#include "shell/gtk/stream_pacer.h"

#include <utility>

namespace shell::gtk {

struct StreamPacer::State {
  Ping ping;
  std::uint64_t half_window = 0;
  std::uint64_t pinged_at = 0;  // bytes handed over when the last ping started
  bool ping_in_flight = false;
  std::uint64_t held_at = 0;
  std::function<void()> held_read;
};

StreamPacer::StreamPacer(Ping ping, std::uint64_t window) : state_(std::make_shared<State>()) {
  state_->ping = std::move(ping);
  state_->half_window = window / 2 > 0 ? window / 2 : 1;
}

void StreamPacer::start_ping(const std::shared_ptr<State>& state, std::uint64_t handed) {
  state->pinged_at = handed;
  state->ping_in_flight = true;
  state->ping([state] {
    state->ping_in_flight = false;
    if (!state->held_read) return;
    auto read = std::move(state->held_read);
    state->held_read = nullptr;
    start_ping(state, state->held_at);
    read();
  });
}

void StreamPacer::before_read(std::uint64_t handed, std::function<void()> read) {
  if (handed - state_->pinged_at < state_->half_window) {
    read();
  } else if (!state_->ping_in_flight) {
    start_ping(state_, handed);
    read();
  } else {
    state_->held_at = handed;
    state_->held_read = std::move(read);
  }
}

}  // namespace shell::gtk
