#pragma once
// Holds a scheme response's stream back while the page lags behind it. WebKit sends each chunk
// it reads from the stream to the web process at once, with no flow control, on the same ordered
// channel as the answers to the page's commands; a page slower than the disk would leave those
// answers waiting behind every chunk sent ahead of them. The pacer lets a stream run about a
// window of bytes (and a read or two) ahead of the last sign of life from the page: a ping (any
// round trip through the page's main thread) started each half window, answered after the chunks
// sent before it.
#include <cstdint>
#include <functional>
#include <memory>

namespace shell::gtk {

class StreamPacer {
 public:
  // Starts a round trip through the page; calls `answered` on the main thread when it is back
  // (or when it cannot happen, the page being gone).
  using Ping = std::function<void(std::function<void()> answered)>;

  StreamPacer(Ping ping, std::uint64_t window);

  // Before a read of the stream, with the bytes handed over so far: runs `read` at once, or
  // once the page has answered the ping before the last half window.
  void before_read(std::uint64_t handed, std::function<void()> read);

 private:
  struct State;
  static void start_ping(const std::shared_ptr<State>& state, std::uint64_t handed);
  std::shared_ptr<State> state_;  // shared with the ping in flight
};

}  // namespace shell::gtk
