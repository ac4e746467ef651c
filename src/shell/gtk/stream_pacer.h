#pragma once
// Holds a scheme response's stream back while the page lags far behind it. WebKit sends each chunk
// it reads from the stream to the web process at once, with no flow control, on the same ordered
// channel as the answers to the page's commands; a page slower than the disk would have the whole
// file queued for it, and those answers behind it. The pacer sends a ping (any round trip through
// the page's main thread) every `ping_every` bytes; an answered ping tells that the page has taken
// every chunk sent before it. Reads go on while the stream is less than a window ahead of the
// furthest answered ping, so several pings are in flight at once and a page that keeps up (its
// answers a frame or two late) never holds the stream; a page that stops taking chunks holds it
// about a window ahead.
#include <cstdint>
#include <functional>
#include <memory>

namespace shell::gtk {

class StreamPacer {
 public:
  // Starts a round trip through the page; calls `answered` on the main thread when it is back
  // (or when it cannot happen, the page being gone).
  using Ping = std::function<void(std::function<void()> answered)>;

  StreamPacer(Ping ping, std::uint64_t window, std::uint64_t ping_every);

  // Before a read of the stream, with the bytes handed over so far: runs `read` at once, or
  // once the page has answered a ping less than a window behind `handed`.
  void before_read(std::uint64_t handed, std::function<void()> read);

 private:
  struct State;
  static void start_ping(const std::shared_ptr<State>& state, std::uint64_t handed);
  std::shared_ptr<State> state_;  // shared with the pings in flight
};

}  // namespace shell::gtk
