/*
 * Runs download_model directly against a TLS server on loopback and checks the answer, the
 * progress values and the files it leaves. A test registers routes, builds a DownloadRequest and
 * calls run(), which blocks until the download has ended and returns both results in an Outcome.
 * Tests that need a transfer held halfway start it with std::async and use gates to order the
 * client and the server's handler. The hooks are passed with each call, so a test changes name
 * resolution, trust or the stall limit by editing hooks_ beforehand.
 */
#include "commands/models/model_download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "common/file_io.h"
#include "common/sha256.h"
#include "support/gate.h"
#include "support/loopback_asset_host.h"
#include "support/scratch_dir.h"
#include "support/temp_app.h"
#include "support/tls_test_server.h"

namespace {

namespace fs = std::filesystem;
using kestu::commands::download_model;
using kestu::commands::DownloadRequest;
using kestu::commands::DownloadTestHooks;
using kestu::testing::Exchange;
using kestu::testing::Gate;
using kestu::testing::TempApp;
using kestu::testing::TlsTestServer;

constexpr const char* kHost = KESTU_OFFICIAL_ASSET_HOST;

// Fixed content that differs from block to block, so a lost, repeated or swapped piece shows up in
// a comparison. The i / 7 term keeps it from repeating every 256 bytes: out[0] is 0, while
// out[256] is (33536 + 36) & 0xFF = 36.
std::string pattern(size_t size) {
  std::string out(size, '\0');
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
  return out;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// can be read as soon as this returns.
void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read(const fs::path& path) { return kestu::read_file(path).value(); }

struct Outcome {
  kestu::Result<fs::path> answer;
  std::vector<double> progress;
};

class ModelDownload : public ::testing::Test {
 protected:
  ModelDownload() : server_(&host_.server()), hooks_(host_.hooks()) {}

  std::string url(const std::string& path) const { return host_.url(path); }

  // Leaves version, size and digest unset, which means no version file is written and neither
  // check is made; a test fills in the fields it is about.
  DownloadRequest request(const std::string& path, const std::string& pet_id = "kestu1") const {
    return DownloadRequest{pet_id, url(path), std::nullopt, std::nullopt, std::nullopt};
  }

  // The answer starts as a failure because a Result has to hold something before the call. An
  // empty stop_token can never ask for a stop, so the tests about stopping call download_model
  // themselves.
  Outcome run(const DownloadRequest& request) {
    Outcome outcome{kestu::fail("not run"), {}};
    outcome.answer = download_model(
        app_, request, [&](double p) { outcome.progress.push_back(p); }, std::stop_token{},
        &hooks_);
    return outcome;
  }

  fs::path folder(const std::string& pet_id = "kestu1") const {
    return app_.data_dir() / "models" / pet_id;
  }

  // Gates outlive the server, and open before it stops, so no handler waits on a test that
  // has already ended.
  Gate& new_gate() { return *gates_.emplace_back(std::make_unique<Gate>()); }
  void TearDown() override {
    for (auto& gate : gates_) gate->open();
  }

  TempApp app_;
  std::vector<std::unique_ptr<Gate>> gates_;
  kestu::testing::LoopbackAssetHost host_;
  // Points into host_, which owns the server.
  TlsTestServer* server_;
  DownloadTestHooks hooks_;
};

// A failed ASSERT leaves only this helper, not the calling test. Equal neighbours count as sorted,
// but 100 may appear just once, and a report of 0 is an error.
void expect_single_final_hundred(const std::vector<double>& progress) {
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100.0);
  EXPECT_EQ(std::ranges::count(progress, 100.0), 1);
  EXPECT_TRUE(std::ranges::is_sorted(progress));
  for (double p : progress) EXPECT_TRUE(p > 0 && p <= 100) << p;
}

TEST_F(ModelDownload, InstallsEveryBodyFramingWithProgress) {
  // The odd 17 bytes keep the size off any round buffer boundary: 3145745 bytes in chunks of
  // 100000 make 31 full chunks and a last one of 45745.
  const std::string body = pattern(3 * 1024 * 1024 + 17);
  server_->route("/length", [body](Exchange& e) { respond(e, 200, "OK", body); });
  server_->route("/chunked", [body](Exchange& e) { respond_chunked(e, body, 100000); });
  server_->route("/close", [body](Exchange& e) { respond_close_delimited(e, body); });

  struct Case {
    const char* path;
    // Serves as the total for percentages when the response carries no Content-Length, as well as
    // being the size to check.
    std::optional<uint64_t> expected_bytes;
    bool progress_during_transfer;
  };
  const Case cases[] = {
      {"/length", std::nullopt, true},
      {"/chunked", std::nullopt, false},  // no total at all: only the final 100
      {"/chunked", body.size(), true},    // the expected size is the total
      {"/close", std::nullopt, false},
      {"/close", body.size(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.expected_bytes ? " with size" : ""));
    // Without this the files of the previous case could satisfy the checks of the next one.
    fs::remove_all(folder());
    auto req = request(c.path);
    req.expected_bytes = c.expected_bytes;
    req.expected_sha256 = kestu::sha256_hex(body);
    req.version = "2.1.0";
    const Outcome outcome = run(req);
    ASSERT_TRUE(outcome.answer) << outcome.answer.error();
    EXPECT_EQ(*outcome.answer, folder() / "model.glb");
    EXPECT_EQ(read(folder() / "model.glb"), body);
    EXPECT_EQ(read(folder() / "version.txt"), "2.1.0");
    // Exactly the model and its version file: the temporary file must have been renamed or
    // removed.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder()), {}).size(), 2u);
    if (c.progress_during_transfer) {
      EXPECT_GT(outcome.progress.size(), 2u);
      expect_single_final_hundred(outcome.progress);
    } else {
      EXPECT_EQ(outcome.progress, std::vector<double>{100});
    }
  }
}

TEST_F(ModelDownload, EmptyBodiesSendOnlyTheFinalHundred) {
  server_->route("/empty", [](Exchange& e) { respond(e, 200, "OK", ""); });
  server_->route("/empty-chunked", [](Exchange& e) { respond_chunked(e, "", 1); });
  for (const char* path : {"/empty", "/empty-chunked"}) {
    auto req = request(path);
    // Zero is a real expectation, unlike an unset size, and it is also a total that no percentage
    // can be computed from. The download must still succeed and report its end once.
    req.expected_bytes = 0;
    const Outcome outcome = run(req);
    ASSERT_TRUE(outcome.answer) << path << ": " << outcome.answer.error();
    EXPECT_EQ(outcome.progress, std::vector<double>{100}) << path;
    EXPECT_EQ(read(folder() / "model.glb"), "");
  }
}

TEST_F(ModelDownload, StatusOutsideSuccessAnswersItsCodeAndTouchesNothing) {
  server_->route("/gone", [](Exchange& e) { respond(e, 404, "Not Found", "<html>nope</html>"); });
  server_->route("/odd", [](Exchange& e) { respond(e, 599, "Whatever", ""); });
  server_->route("/moved-nowhere", [](Exchange& e) { respond(e, 302, "Found", "no location"); });
  // The reason text comes from the client's own table and not from the server: 599 was sent with
  // the reason Whatever, yet the answer calls it unknown. A redirect without a location cannot be
  // followed, so its 302 is treated as the final status.
  const std::pair<const char*, const char*> cases[] = {
      {"/gone", "Failed to download kestu1: 404 Not Found"},
      {"/odd", "Failed to download kestu1: 599 <unknown status code>"},
      {"/moved-nowhere", "Failed to download kestu1: 302 Found"},
  };
  for (const auto& [path, text] : cases) {
    const Outcome outcome = run(request(path));
    ASSERT_FALSE(outcome.answer) << path;
    EXPECT_EQ(outcome.answer.error(), text);
    EXPECT_TRUE(outcome.progress.empty());
  }
  // The folder may be created only after a successful status, so a failed request leaves no trace
  // on disk.
  EXPECT_FALSE(fs::exists(app_.data_dir()));
}

TEST_F(ModelDownload, FollowsTenRedirectsOnHttpsOnly) {
  const std::string body = "glTF model";
  // Routes hop0 to hop10 each point to the next one and hop11 holds the model. Starting at hop1
  // therefore takes ten redirects and starting at hop0 takes eleven, one on each side of the
  // limit.
  for (int hop = 0; hop < 11; ++hop) {
    server_->route("/hop" + std::to_string(hop), [this, hop](Exchange& e) {
      redirect(e, url("/hop" + std::to_string(hop + 1)), hop % 2 ? 301 : 302);
    });
  }
  server_->route("/hop11", [body](Exchange& e) { respond(e, 200, "OK", body); });
  server_->route("/to-http", [this](Exchange& e) {
    // Same host and same port, so the scheme alone is the reason to refuse this redirect.
    redirect(e, "http://" + std::string(kHost) + ":" + std::to_string(server_->port()) + "/hop11");
  });

  // Ten hops are followed...
  const Outcome ten = run(request("/hop1"));
  ASSERT_TRUE(ten.answer) << ten.answer.error();
  EXPECT_EQ(read(folder() / "model.glb"), body);

  // ...the eleventh is not.
  fs::remove_all(app_.data_dir());
  const Outcome eleven = run(request("/hop0"));
  ASSERT_FALSE(eleven.answer);
  EXPECT_EQ(eleven.answer.error(), "Maximum (10) redirects followed");

  const auto before = server_->requests().size();
  const Outcome plain = run(request("/to-http"));
  ASSERT_FALSE(plain.answer);
  EXPECT_NE(plain.answer.error().find("http"), std::string::npos) << plain.answer.error();
  EXPECT_EQ(server_->requests().size(), before + 1);  // the http address was never asked for
  EXPECT_FALSE(fs::exists(app_.data_dir()));
}

TEST_F(ModelDownload, BrokenBodyLeavesTheTemporaryFileAndTheNextDownloadStartsAfresh) {
  const std::string body = pattern(2 * 1024 * 1024);
  // Read by the handler on a server thread and changed by the test between the two downloads,
  // hence atomic; shared so that it lives as long as the route.
  auto broken = std::make_shared<std::atomic<bool>>(true);
  server_->route("/model.glb", [body, broken](Exchange& e) {
    if (!*broken) return respond(e, 200, "OK", body);
    const std::string head =
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    e.send(head);
    e.send(std::string_view(body).substr(0, body.size() / 2));
    // The header promised 2 MiB and only 1 MiB was sent, so the client can tell this end from a
    // complete body.
    e.cut();
  });
  write(folder() / "model.glb", "old model");
  write(folder() / "version.txt", "1.0");

  auto req = request("/model.glb");
  req.version = "2.0";
  const Outcome cut = run(req);
  ASSERT_FALSE(cut.answer);
  EXPECT_FALSE(cut.answer.error().empty());
  // A lost connection leaves the received half in place, while a failed size or digest check
  // removes the file. The installed model and its version stay as they were in both cases.
  EXPECT_EQ(fs::file_size(folder() / "model.glb.download"), body.size() / 2);
  EXPECT_EQ(read(folder() / "model.glb"), "old model");
  EXPECT_EQ(read(folder() / "version.txt"), "1.0");
  // Progress is measured against the announced size, so half the body can never report more than
  // 50.
  EXPECT_TRUE(std::ranges::all_of(cut.progress, [](double p) { return p <= 50; }));

  *broken = false;
  const Outcome again = run(req);
  ASSERT_TRUE(again.answer) << again.answer.error();
  // Appending to the half left behind would give 3 MiB, so equality shows that the temporary file
  // was started from nothing.
  EXPECT_EQ(read(folder() / "model.glb"), body);
  EXPECT_EQ(read(folder() / "version.txt"), "2.0");
  EXPECT_FALSE(fs::exists(folder() / "model.glb.download"));
}

TEST_F(ModelDownload, SizeAndDigestChecks) {
  const std::string body = pattern(300000);
  const std::string digest = kestu::sha256_hex(body);
  std::string upper = digest;
  // An upper-case digest has to be accepted, since hexadecimal digits mean the same in either
  // case. The table below also shows that the text is not trimmed: one trailing space makes it
  // fail.
  std::ranges::transform(upper, upper.begin(), [](char c) { return std::toupper(c); });
  server_->route("/model.glb", [body](Exchange& e) { respond(e, 200, "OK", body); });

  struct Case {
    std::optional<std::string> sha;
    std::optional<uint64_t> bytes;
    std::string error;  // empty: installed
  };
  const Case cases[] = {
      {upper, body.size(), ""},
      {std::nullopt, std::nullopt, ""},
      {digest + " ", std::nullopt, "Downloaded kestu1 failed SHA-256 validation"},
      {kestu::sha256_hex("other"), std::nullopt, "Downloaded kestu1 failed SHA-256 validation"},
      {digest, body.size() + 1,
       "Downloaded kestu1 has 300000 bytes, expected " + std::to_string(body.size() + 1)},
      // Wrong size and wrong digest: the size is checked first.
      {"00", body.size() + 1,
       "Downloaded kestu1 has 300000 bytes, expected " + std::to_string(body.size() + 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // Each case starts from an installed older model, so a refused download can be seen to leave
    // it alone and an accepted one to replace it.
    write(folder() / "model.glb", "old model");
    write(folder() / "version.txt", "1.0");
    auto req = request("/model.glb");
    req.expected_sha256 = c.sha;
    req.expected_bytes = c.bytes;
    req.version = "2.0";
    const Outcome outcome = run(req);
    if (c.error.empty()) {
      ASSERT_TRUE(outcome.answer) << outcome.answer.error();
      EXPECT_EQ(read(folder() / "model.glb"), body);
      EXPECT_EQ(read(folder() / "version.txt"), "2.0");
    } else {
      ASSERT_FALSE(outcome.answer);
      EXPECT_EQ(outcome.answer.error(), c.error);
      EXPECT_EQ(read(folder() / "model.glb"), "old model");
      EXPECT_EQ(read(folder() / "version.txt"), "1.0");
    }
    EXPECT_FALSE(fs::exists(folder() / "model.glb.download"));
  }
}

TEST_F(ModelDownload, StopsAsSoonAsMoreThanTheExpectedSizeArrives) {
  // The body ends with the connection and has no announced length, so the client can notice the
  // excess only by counting what arrives.
  const std::string body = pattern(16 * 1024 * 1024);
  server_->route("/huge", [body](Exchange& e) { respond_close_delimited(e, body); });
  auto req = request("/huge");
  req.expected_bytes = 1000;
  const Outcome outcome = run(req);
  ASSERT_FALSE(outcome.answer);
  const std::string& text = outcome.answer.error();
  ASSERT_TRUE(text.starts_with("Downloaded kestu1 has ")) << text;
  ASSERT_TRUE(text.ends_with(" bytes, expected 1000")) << text;
  // The prefix checked above is 22 characters long, so this starts at the number, and stoull stops
  // at the space after it.
  const auto received = std::stoull(text.substr(22));
  EXPECT_GT(received, 1000u);
  // The count in the error is what had arrived when the transfer was given up: more than 1000, as
  // one read can bring many bytes, but less than the full 16 MiB.
  EXPECT_LT(received, body.size());  // it did not read the rest
  EXPECT_FALSE(fs::exists(folder() / "model.glb.download"));
  EXPECT_FALSE(fs::exists(folder() / "model.glb"));
}

TEST_F(ModelDownload, WithoutVersionTheOlderVersionFileStays) {
  server_->route("/model.glb", [](Exchange& e) { respond(e, 200, "OK", "new"); });
  write(folder() / "version.txt", "1.0");
  ASSERT_TRUE(run(request("/model.glb")).answer);
  EXPECT_EQ(read(folder() / "model.glb"), "new");
  // Without a version in the request, version.txt is neither rewritten nor deleted, even though
  // the model beside it is new.
  EXPECT_EQ(read(folder() / "version.txt"), "1.0");
}

TEST_F(ModelDownload, AddressTable) {
  server_->route("/m", [](Exchange& e) { respond(e, 200, "OK", "model"); });
  const std::string port = std::to_string(server_->port());
  const std::string upper_host = "ASSETS.VELLICOR.APP";
  // The upper-case name above is written out by hand, so this stops the test if the configured
  // host is ever a different one.
  ASSERT_EQ(std::string(kHost), "assets.vellicor.app");
  struct Case {
    std::string url;
    std::string error;  // empty: fetched from the test server
  };
  const std::string host_text = "Model downloads are limited to the official Vellicor asset host";
  // Scheme and host are compared without regard to case, and user information before the @ does
  // not count as the host. That works both ways: the official name placed before @evil.test is
  // only a user name and is refused. A longer name that merely begins with the official one is
  // refused, and so is the name with a trailing dot.
  const Case cases[] = {
      {"https://" + upper_host + ":" + port + "/m", ""},
      {"HTTPS://" + std::string(kHost) + ":" + port + "/m", ""},
      {"https://user:secret@" + std::string(kHost) + ":" + port + "/m", ""},
      // Whatever the parser makes of a backslash, the host checked is the host fetched.
      {"https://evil.test\\@" + std::string(kHost) + ":" + port + "/m", ""},
      {"http://" + std::string(kHost) + ":" + port + "/m", host_text},
      {"ftp://" + std::string(kHost) + "/m", host_text},
      {"https://other.test:" + port + "/m", host_text},
      {"https://" + std::string(kHost) + ".evil.test:" + port + "/m", host_text},
      {"https://" + std::string(kHost) + "./m", host_text},
      {"https://" + std::string(kHost) + "@evil.test:" + port + "/m", host_text},
      {"garbage", "Invalid model download URL"},
      {"", "Invalid model download URL"},
      {"/pets/kestu1/model.glb", "Invalid model download URL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Gives every case an empty start, so the missing data folder proves that this refusal wrote
    // nothing.
    fs::remove_all(app_.data_dir());
    auto req = request("/m");
    req.url = c.url;
    const Outcome outcome = run(req);
    if (c.error.empty()) {
      ASSERT_TRUE(outcome.answer) << outcome.answer.error();
      EXPECT_EQ(read(folder() / "model.glb"), "model");
    } else {
      ASSERT_FALSE(outcome.answer);
      EXPECT_EQ(outcome.answer.error(), c.error);
      EXPECT_FALSE(fs::exists(app_.data_dir()));
    }
  }
}

TEST_F(ModelDownload, InvalidIdTouchesNothing) {
  // Used as a folder name, this id would lead out of the models folder, so it has to be refused
  // before any request is made or any path is created.
  auto req = request("/m", "../kestu1");
  const Outcome outcome = run(req);
  ASSERT_FALSE(outcome.answer);
  EXPECT_EQ(outcome.answer.error(),
            "Invalid pet_id format: only alphanumeric, hyphens, and underscores allowed");
  EXPECT_TRUE(server_->requests().empty());
  EXPECT_FALSE(fs::exists(app_.data_dir()));
}

TEST_F(ModelDownload, CertificateOfAnotherAuthorityIsRefused) {
  const auto stranger = kestu::testing::make_test_authority("Other CA");
  TlsTestServer impostor(kestu::testing::make_server_identity(stranger, kHost));
  impostor.route("/m", [](Exchange& e) { respond(e, 200, "OK", "model"); });
  // The entry has the form host:port:address. The impostor listens on a port of its own, so the
  // fixture's entry would not lead to it.
  hooks_.resolve = {std::string(kHost) + ":" + std::to_string(impostor.port()) + ":127.0.0.1"};
  auto req = request("/m");
  req.url = "https://" + std::string(kHost) + ":" + std::to_string(impostor.port()) + "/m";
  const Outcome outcome = run(req);
  ASSERT_FALSE(outcome.answer);
  EXPECT_NE(outcome.answer.error().find("certificate"), std::string::npos)
      << outcome.answer.error();
  // The certificate is checked during the TLS handshake, before any HTTP is sent, so the impostor
  // never learns which path was wanted. It carries the right host name, which leaves the issuer as
  // the only reason to refuse it.
  EXPECT_TRUE(impostor.requests().empty());
  EXPECT_FALSE(fs::exists(app_.data_dir()));
}

// Sets the environment's CA bundle variables for one case and clears them afterwards.
class CaBundleEnvironment {
 public:
  CaBundleEnvironment(const std::string& curl_ca_bundle, const std::string& ssl_cert_file) {
    set("CURL_CA_BUNDLE", curl_ca_bundle);
    set("SSL_CERT_FILE", ssl_cert_file);
  }
  ~CaBundleEnvironment() {
    ::unsetenv("CURL_CA_BUNDLE");
    ::unsetenv("SSL_CERT_FILE");
  }
  // A copy would clear the variables in its destructor while the original still needs them.
  CaBundleEnvironment(const CaBundleEnvironment&) = delete;
  CaBundleEnvironment& operator=(const CaBundleEnvironment&) = delete;

 private:
  static void set(const char* name, const std::string& value) {
    // An empty value in the case table means that the variable is absent, not that it is set to an
    // empty text.
    if (value.empty()) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value.c_str(), 1);
    }
  }
};

// A self-hosted asset host whose certificate comes from a private authority: trusted once the
// environment names a bundle holding that authority, as curl reads it (CURL_CA_BUNDLE first, then
// SSL_CERT_FILE), and refused otherwise; verification itself is never switched off.
TEST_F(ModelDownload, TrustsThePrivateAuthorityTheEnvironmentNames) {
  server_->route("/m", [](Exchange& e) { respond(e, 200, "OK", "model"); });
  hooks_.trusted_ca_pem.clear();  // the system's store, or what the environment names
  const kestu::testing::ScratchDir scratch;
  const std::string own = scratch.write("own.pem", host_.ca_pem()).string();
  const std::string other =
      scratch.write("other.pem", kestu::testing::make_test_authority("Other CA").ca_pem).string();
  const std::string missing = (scratch / "missing.pem").string();
  struct Case {
    std::string curl_ca_bundle, ssl_cert_file;
    bool installs;
  };
  // With own first and other second the download succeeds, because CURL_CA_BUNDLE wins; with the
  // two swapped it fails, so the second variable is no fallback for a bundle that does not fit. A
  // path to a missing file is refused as well and does not lead back to the system's store.
  const std::vector<Case> cases = {
      {"", "", false},     {"", own, true},    {own, "", true},      {own, other, true},
      {other, own, false}, {"", other, false}, {"", missing, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("CURL_CA_BUNDLE=" + c.curl_ca_bundle + " SSL_CERT_FILE=" + c.ssl_cert_file);
    const CaBundleEnvironment environment(c.curl_ca_bundle, c.ssl_cert_file);
    fs::remove_all(folder());
    const Outcome outcome = run(request("/m"));
    EXPECT_EQ(static_cast<bool>(outcome.answer), c.installs)
        << (outcome.answer ? outcome.answer->string() : outcome.answer.error());
    EXPECT_EQ(fs::exists(folder() / "model.glb"), c.installs);
  }
}

TEST_F(ModelDownload, ASecondCallForAnIdJoinsTheRunningTransferWhileOthersRunAlongside) {
  Gate& release = new_gate();
  server_->route("/held", [&release](Exchange& e) {
    // Five of the ten announced bytes, so the client reports exactly 50 and then waits for the
    // gate.
    e.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\nheld-");
    release.wait();
    e.send("model");
  });
  server_->route("/quick", [](Exchange& e) { respond(e, 200, "OK", "quick"); });

  // The held download reports 50 % once its first half is on disk.
  Gate& half_written = new_gate();
  // Written on the task's thread and read here only after held.get() has returned, so it needs no
  // lock.
  std::vector<double> first_progress;
  auto held = std::async(std::launch::async, [&] {
    auto answer = download_model(
        app_, request("/held"),
        [&](double p) {
          first_progress.push_back(p);
          if (p == 50) half_written.open();
        },
        std::stop_token{}, &hooks_);
    half_written.open();  // should it fail early, the test must not wait forever
    return answer;
  });
  // Declared after the future, so it opens the server before the future waits for the task.
  const std::unique_ptr<Gate, void (*)(Gate*)> open_on_exit(&release, [](Gate* g) { g->open(); });
  half_written.wait();

  // The same id again joins the transfer: it sees where it stands at once, and nothing is
  // fetched for it.
  Gate& joined = new_gate();
  std::vector<double> second_progress;
  // A joining call blocks until the shared transfer ends, so it needs a thread of its own while
  // this one goes on to release the server.
  auto second = std::async(std::launch::async, [&] {
    return download_model(
        app_, request("/quick"),
        [&](double p) {
          second_progress.push_back(p);
          joined.open();
        },
        std::stop_token{}, &hooks_);
  });
  joined.wait();
  // The joiner asked for /quick, but the temporary file still holds the first half of /held:
  // joining neither restarts nor overwrites the transfer.
  EXPECT_EQ(read(folder() / "model.glb.download"), "held-");

  // Another id runs to the end meanwhile.
  const Outcome other = run(request("/quick", "kestu2"));
  ASSERT_TRUE(other.answer) << other.answer.error();
  EXPECT_EQ(read(folder("kestu2") / "model.glb"), "quick");

  release.open();
  const auto first = held.get();
  const auto joiner = second.get();
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(joiner) << joiner.error();
  EXPECT_EQ(*joiner, *first);
  EXPECT_EQ(read(folder() / "model.glb"), "held-model");
  EXPECT_EQ(first_progress, (std::vector<double>{50, 100}));
  // The joiner's 50 is the standing handed to it on joining, since the server sent nothing more
  // before the gate was opened.
  EXPECT_EQ(second_progress, (std::vector<double>{50, 100}));
  EXPECT_EQ(std::ranges::count(server_->requests(), std::string("/held")), 1);
  EXPECT_EQ(std::ranges::count(server_->requests(), std::string("/quick")), 1);  // kestu2's

  // Once it has ended, the id starts afresh.
  EXPECT_TRUE(run(request("/quick")).answer);
  // The finished transfer must have been forgotten. If the id were still joined to it, this call
  // would answer with the old result and the file would still read held-model.
  EXPECT_EQ(read(folder() / "model.glb"), "quick");
}

TEST_F(ModelDownload, StopAbandonsTheTransferAndRemovesItsTemporaryFile) {
  Gate& release = new_gate();
  Gate& asked = new_gate();
  server_->route("/held", [&](Exchange& e) {
    e.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\nheld-");
    asked.open();
    release.wait();
  });
  write(folder() / "model.glb", "old model");
  std::stop_source stop;
  Gate& joined_in = new_gate();
  auto lead = std::async(std::launch::async, [&] {
    return download_model(
        app_, request("/held"), [](double) {}, stop.get_token(), &hooks_);
  });
  asked.wait();
  // The handler's gate says only that the bytes were sent. The file has to exist before the stop,
  // or its absence afterwards would show nothing.
  while (!fs::exists(folder() / "model.glb.download")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  auto joiner = std::async(std::launch::async, [&] {
    return download_model(
        app_, request("/held"), [&](double) { joined_in.open(); }, stop.get_token(), &hooks_);
  });
  joined_in.wait();  // it joined: the 50 % so far reached it

  stop.request_stop();
  // Waits for the result before the server is released, so the stop itself has to break off a
  // transfer that is receiving no data.
  const auto answer = lead.get();
  release.open();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Download of kestu1 was cancelled");
  const auto joined = joiner.get();
  ASSERT_FALSE(joined);
  // The joiner shares the outcome of the transfer it joined, including the cancellation and its
  // text.
  EXPECT_EQ(joined.error(), "Download of kestu1 was cancelled");
  // A cancelled download cleans up after itself, unlike one whose connection broke, and the older
  // model stays installed.
  EXPECT_FALSE(fs::exists(folder() / "model.glb.download"));
  EXPECT_EQ(read(folder() / "model.glb"), "old model");
}

TEST_F(ModelDownload, StalledTransferEndsWithTheClientsTimeout) {
  Gate& release = new_gate();
  server_->route("/stall", [&release](Exchange& e) {
    // Four of a hundred bytes and then silence on an open connection: there is no error to notice,
    // so only the client's own limit can end the transfer.
    e.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nsome");
    release.wait();
  });
  // Shortens the client's limit so that the test takes about a second.
  hooks_.stall_seconds = 1;
  const Outcome outcome = run(request("/stall"));
  release.open();
  ASSERT_FALSE(outcome.answer);
  EXPECT_NE(outcome.answer.error().find("too slow"), std::string::npos) << outcome.answer.error();
  // A stall is handled like a broken connection: what had arrived stays in the temporary file.
  EXPECT_EQ(read(folder() / "model.glb.download"), "some");
}

TEST_F(ModelDownload, LinkPlantedAtTheTemporaryNameIsNotFollowed) {
  server_->route("/m", [](Exchange& e) { respond(e, 200, "OK", "model"); });
  const fs::path outside = app_.root() / "outside.txt";
  write(outside, "keep");
  fs::create_directories(folder());
  // If the download opened this name in the ordinary way, it would write the model through the
  // link and replace the contents of outside.txt.
  fs::create_symlink(outside, folder() / "model.glb.download");
  const Outcome outcome = run(request("/m"));
  ASSERT_FALSE(outcome.answer);
  // This is Linux's ELOOP, number 40, which an open that refuses links gives when the last part of
  // the path is one. The download fails instead of removing the link and going on.
  EXPECT_EQ(outcome.answer.error(), "Too many levels of symbolic links (os error 40)");
  EXPECT_EQ(read(outside), "keep");
}

}  // namespace
