#pragma once
// An HTTPS server on 127.0.0.1 for download tests and benchmarks, scripted per request target.
// Each connection runs on its own thread and carries one request; answers close the connection.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/test_certificates.h"

struct ssl_st;
struct ssl_ctx_st;

namespace kestu::testing {

// One connection's answering side.
class Exchange {
 public:
  Exchange(ssl_st* ssl, int fd, std::string target)
      : ssl_(ssl), fd_(fd), target_(std::move(target)) {}
  const std::string& target() const { return target_; }
  // Raw bytes over TLS; false once the peer is gone.
  bool send(std::string_view bytes);
  // Ends the connection cleanly (TLS close_notify), as a close-delimited body needs.
  void finish();
  // Drops the TCP connection without a TLS goodbye, as a broken transfer looks.
  void cut();
  bool done() const { return done_; }

 private:
  ssl_st* ssl_;
  int fd_;
  std::string target_;
  bool done_ = false;
};

using Handler = std::function<void(Exchange&)>;

// Answer helpers. All send "Connection: close" and end the connection.
void respond(Exchange& exchange, int status, std::string_view reason, std::string_view body,
             std::string_view extra_headers = {});
void respond_chunked(Exchange& exchange, std::string_view body, size_t chunk_size);
void respond_close_delimited(Exchange& exchange, std::string_view body);
void redirect(Exchange& exchange, std::string_view location, int status = 302);

class TlsTestServer {
 public:
  explicit TlsTestServer(const ServerIdentity& identity);
  ~TlsTestServer();
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  uint16_t port() const { return port_; }
  // Answers requests for exactly this target (path and query); others get 404.
  void route(const std::string& target, Handler handler);
  // Request targets in arrival order.
  std::vector<std::string> requests() const;

 private:
  void accept_loop();
  void serve(int fd);

  std::unique_ptr<ssl_ctx_st, void (*)(ssl_ctx_st*)> ctx_;
  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Handler> routes_;
  std::vector<std::string> requests_;
  std::vector<int> open_fds_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace kestu::testing
