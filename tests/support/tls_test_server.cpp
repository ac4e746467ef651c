/*
 * Serves scripted HTTPS answers on loopback. One thread accepts connections and starts a thread
 * for each, which does the handshake, reads the request head, finds the handler for the exact
 * target and lets it answer through an Exchange. The mutex guards the routes, the request log and
 * the open sockets, and is not held while a handler runs. The destructor depends on its order:
 * stop accepting, shut the open sockets down, then join the connection threads.
 */
#include "support/tls_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>

namespace kestu::testing {

// SSL_write takes an int length, so the bytes go out in slices of at most 1 MiB: a 3 MiB body
// takes at least three calls. Empty input succeeds as long as the exchange is still open.
bool Exchange::send(std::string_view bytes) {
  while (!bytes.empty() && !done_) {
    const int wrote =
        SSL_write(ssl_, bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), 1 << 20)));
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(wrote));
  }
  return !done_;
}

void Exchange::finish() {
  // The flag lets only the first ending act. The server calls finish() after each handler, and
  // that must add nothing once a handler has used cut().
  if (done_) return;
  done_ = true;
  // The goodbye goes out before the write side closes. The read side stays open until the server
  // closes the socket.
  SSL_shutdown(ssl_);
  ::shutdown(fd_, SHUT_WR);
}

void Exchange::cut() {
  if (done_) return;
  done_ = true;
  // Reset the connection without a TLS goodbye.
  ::shutdown(fd_, SHUT_RDWR);
}

void respond(Exchange& exchange, int status, std::string_view reason, std::string_view body,
             std::string_view extra_headers) {
  // Each extra header must bring its own line end, as redirect's Location does, because the blank
  // line that ends the head follows directly.
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
                     "\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nConnection: close\r\n" + std::string(extra_headers) + "\r\n";
  if (exchange.send(head)) exchange.send(body);
  exchange.finish();
}

void respond_chunked(Exchange& exchange, std::string_view body, size_t chunk_size) {
  std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
  char size_text[32];
  // Sizes are written in hexadecimal. A body of 10 bytes with a chunk size of 4 gives pieces of 4,
  // 4 and 2; an empty body gives just the closing zero chunk. The chunk size must be above zero,
  // or the loop would not advance.
  for (size_t at = 0; at < body.size(); at += chunk_size) {
    const auto piece = body.substr(at, chunk_size);
    std::snprintf(size_text, sizeof size_text, "%zx\r\n", piece.size());
    out += size_text;
    out += piece;
    out += "\r\n";
  }
  out += "0\r\n\r\n";
  exchange.send(out);
  exchange.finish();
}

void respond_close_delimited(Exchange& exchange, std::string_view body) {
  if (exchange.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) exchange.send(body);
  exchange.finish();
}

void redirect(Exchange& exchange, std::string_view location, int status) {
  respond(exchange, status, status == 301 ? "Moved Permanently" : "Found", "",
          "Location: " + std::string(location) + "\r\n");
}

namespace {

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test server: ") + what);
}

}  // namespace

TlsTestServer::TlsTestServer(const ServerIdentity& identity)
    : ctx_(SSL_CTX_new(TLS_server_method()), SSL_CTX_free) {
  // A client hanging up mid-write must not kill the test process.
  std::signal(SIGPIPE, SIG_IGN);
  check(ctx_ != nullptr, "context");
  {
    BIO* bio = BIO_new_mem_buf(identity.certificate_pem.data(),
                               static_cast<int>(identity.certificate_pem.size()));
    // Reads only the first certificate of the text, which is the leaf; the client has to know the
    // authority by itself. The context takes its own reference, so the local one is freed.
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    check(cert && SSL_CTX_use_certificate(ctx_.get(), cert) == 1, "certificate");
    X509_free(cert);
    bio = BIO_new_mem_buf(identity.key_pem.data(), static_cast<int>(identity.key_pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    check(key && SSL_CTX_use_PrivateKey(ctx_.get(), key) == 1, "key");
    EVP_PKEY_free(key);
  }
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  check(listen_fd_ >= 0, "socket");
  // The port stays 0, which makes the kernel pick a free one; getsockname reads it back below.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  check(::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "bind");
  check(::listen(listen_fd_, 64) == 0, "listen");
  socklen_t length = sizeof address;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  check(::pipe2(wake_, O_CLOEXEC) == 0, "pipe");
  // Started last, because the loop uses the listening socket and the wake pipe at once.
  acceptor_ = std::thread([this] { accept_loop(); });
}

TlsTestServer::~TlsTestServer() {
  // Set before the byte is written, so the acceptor sees it when poll wakes.
  stopping_ = true;
  (void)!::write(wake_[1], "x", 1);
  // From here on no connection can be added, so the thread list may be read without the lock.
  acceptor_.join();
  {
    std::lock_guard lock(mutex_);
    // Shutting down wakes a thread blocked in a read or write but leaves the descriptor to
    // serve(), which closes it.
    for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
  }
  // Joined without the lock, since serve() takes it to remove its socket and would otherwise wait
  // forever.
  for (auto& connection : connections_) connection.join();
  ::close(listen_fd_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void TlsTestServer::route(const std::string& target, Handler handler) {
  std::lock_guard lock(mutex_);
  // A second call for the same target replaces the handler for later requests.
  routes_[target] = std::move(handler);
}

std::vector<std::string> TlsTestServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void TlsTestServer::accept_loop() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (stopping_) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // Recorded before the thread starts, so serve() finds the entry when it removes it.
    open_fds_.push_back(fd);
    connections_.emplace_back([this, fd] { serve(fd); });
  }
}

void TlsTestServer::serve(int fd) {
  SSL* ssl = SSL_new(ctx_.get());
  SSL_set_fd(ssl, fd);
  // A failed handshake, for example from a client that does not trust the authority, goes straight
  // to the cleanup and logs no request.
  if (SSL_accept(ssl) == 1) {
    std::string head;
    char buffer[4096];
    // Reads until the blank line after the headers, the peer's end or about 64 KiB. A request body
    // is not waited for.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
      const int got = SSL_read(ssl, buffer, sizeof buffer);
      if (got <= 0) break;
      head.append(buffer, static_cast<size_t>(got));
    }
    const auto first_space = head.find(' ');
    const auto second_space = head.find(' ', first_space + 1);
    if (first_space != std::string::npos && second_space != std::string::npos) {
      // The text between the first two spaces: in "GET /a?b=1 HTTP/1.1" they are at 3 and 10,
      // which gives the six characters "/a?b=1".
      std::string target = head.substr(first_space + 1, second_space - first_space - 1);
      // Copied under the lock and called without it, so a slow handler does not hold up other
      // connections and may itself call route() or requests().
      Handler handler;
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(target);
        if (auto found = routes_.find(target); found != routes_.end()) handler = found->second;
      }
      Exchange exchange(ssl, fd, target);
      if (handler) {
        handler(exchange);
      } else {
        respond(exchange, 404, "Not Found", "missing");
      }
      exchange.finish();
    }
  }
  ERR_clear_error();
  SSL_free(ssl);
  {
    std::lock_guard lock(mutex_);
    // Removed before the close: the kernel may reuse the number at once, and the destructor would
    // then shut down a stranger's socket.
    std::erase(open_fds_, fd);
  }
  ::close(fd);
}

}  // namespace kestu::testing
