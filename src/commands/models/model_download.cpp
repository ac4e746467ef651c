#include "commands/models/model_download.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "commands/models/active_downloads.h"
#include "commands/models/ca_bundle.h"
#include "commands/models/download_url.h"
#include "commands/models/http_status.h"
#include "commands/models/models_dir.h"
#include "commands/models/pet_id.h"
#include "common/file_io.h"
#include "common/sha256.h"

namespace kestu::commands {

namespace {

constexpr const char* kTemporaryName = "model.glb.download";
constexpr const char* kModelName = "model.glb";
constexpr const char* kVersionName = "version.txt";

struct CurlFree {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// CURLM and CURL are the same type to the compiler, so the multi handle has its own deleter.
struct CurlMultiFree {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

std::mutex g_hooks_mutex;
std::optional<DownloadTestHooks> g_test_hooks;

std::string cancelled_text(const std::string& pet_id) {
  return "Download of " + pet_id + " was cancelled";
}

// The file being received; closed (never removed) when dropped, so an interrupted download
// leaves its bytes on disk.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { close(); }

  Status open(const std::filesystem::path& path) {
    path_ = path;
    // O_NOFOLLOW: a link planted at the temporary name must not redirect our writes.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) return fail(os_error_text(errno));
    return {};
  }
  bool is_open() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }

  Status write(const char* data, size_t size) {
    return write_all(fd_, std::string_view(data, size));
  }
  // Flushed to the disk before it is renamed into place, so a crash cannot leave a
  // "model.glb" whose bytes never reached the disk.
  Status sync_and_close() {
    if (::fsync(fd_) != 0) return fail(os_error_text(errno));
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return fail(os_error_text(errno));
    return {};
  }
  void close() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }
  void remove() {
    close();
    ::unlink(path_.c_str());
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

std::string ascii_lower(std::string text) {
  // Full Unicode lower-casing maps no non-ASCII character onto a hexadecimal digit, so ASCII
  // folding gives the same verdict when compared with a digest.
  std::ranges::transform(text, text.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  });
  return text;
}

class Transfer {
 public:
  Transfer(shell::AppHandle& app, const DownloadRequest& request, const ProgressSink& progress,
           CURL* curl, std::stop_token stop)
      : app_(app), request_(request), progress_(progress), curl_(curl), stop_(std::move(stop)) {}

  static size_t on_data(char* data, size_t, size_t size, void* self) {
    return static_cast<Transfer*>(self)->receive(data, size);
  }

  // The client's progress tick: a non-zero answer aborts the transfer.
  static int on_tick(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(self)->stop_.stop_requested() ? 1 : 0;
  }

  // After the client is done: the rest of the steps, with `code` the client's outcome.
  Result<std::filesystem::path> finish(CURLcode code, const char* client_error) {
    if (code != CURLE_OK && stop_.stop_requested()) {
      // The application is ending: nothing of this transfer stays behind.
      file_.remove();
      return fail(cancelled_text(request_.pet_id));
    }
    if (failure_) {
      if (oversized_) file_.remove();
      return fail(*failure_);
    }
    if (code != CURLE_OK) {
      return fail(client_error[0] != '\0' ? std::string(client_error) : curl_easy_strerror(code));
    }
    if (!begun_) {
      // An empty body: the checks that the first chunk would have run.
      if (auto ok = begin(); !ok) return fail(ok.error());
    }
    if (auto ok = file_.sync_and_close(); !ok) return fail(ok.error());

    if (request_.expected_bytes && received_ != *request_.expected_bytes) {
      file_.remove();
      return fail(size_error());
    }
    if (request_.expected_sha256 &&
        ascii_lower(digest_.hex_digest()) != ascii_lower(*request_.expected_sha256)) {
      file_.remove();
      return fail("Downloaded " + request_.pet_id + " failed SHA-256 validation");
    }
    const auto model = folder_ / kModelName;
    if (::rename(file_.path().c_str(), model.c_str()) != 0) return fail(os_error_text(errno));
    if (request_.version) {
      auto written =
          write_file_atomic(folder_ / kVersionName, *request_.version, folder_ / "version.txt.tmp");
      if (!written) return fail(written.error());
    } else {
      (void)sync_directory(folder_);  // the rename itself; the model is in place either way
    }
    if (last_progress_ < 100) progress_(100);
    return model;
  }

 private:
  // Runs once the final response's headers are in: status, total, folder and temporary file.
  Status begin() {
    begun_ = true;
    long status = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
      return fail("Failed to download " + request_.pet_id + ": " + http_status_text(status));
    }
    curl_off_t length = -1;
    curl_easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0) {
      total_ = static_cast<uint64_t>(length);
    } else {
      total_ = request_.expected_bytes;
    }
    auto models = ensure_models_dir(app_);
    if (!models) return fail(models.error());
    folder_ = *models / request_.pet_id;
    if (auto made = ensure_directory(folder_); !made) return fail(made.error());
    return file_.open(folder_ / kTemporaryName);
  }

  size_t receive(const char* data, size_t size) {
    if (size == 0 || stop_.stop_requested()) return 0;
    if (!begun_) {
      if (auto ok = begin(); !ok) {
        failure_ = ok.error();
        return 0;  // ends the transfer
      }
    }
    // More than announced can only be wrong: stop at once instead of filling the disk.
    if (request_.expected_bytes && size > *request_.expected_bytes - received_) {
      received_ += size;
      oversized_ = true;
      failure_ = size_error();
      return 0;
    }
    if (auto ok = file_.write(data, size); !ok) {
      failure_ = ok.error();
      return 0;
    }
    digest_.update(std::string_view(data, size));
    received_ += size;
    if (total_ && *total_ != 0) {
      last_progress_ =
          std::min(static_cast<double>(received_) / static_cast<double>(*total_) * 100.0, 100.0);
      progress_(last_progress_);
    }
    return size;
  }

  std::string size_error() const {
    return "Downloaded " + request_.pet_id + " has " + std::to_string(received_) +
           " bytes, expected " + std::to_string(*request_.expected_bytes);
  }

  shell::AppHandle& app_;
  const DownloadRequest& request_;
  const ProgressSink& progress_;
  CURL* curl_;
  std::stop_token stop_;

  bool begun_ = false;
  std::optional<std::string> failure_;
  bool oversized_ = false;
  std::filesystem::path folder_;
  TemporaryFile file_;
  Sha256 digest_;
  uint64_t received_ = 0;
  std::optional<uint64_t> total_;
  double last_progress_ = 0;
};

// Runs the transfer on a multi handle of its own, so that a stop request wakes it at once instead
// of at the client's next progress tick (about a second apart while nothing arrives).
CURLcode perform(CURL* easy, const std::stop_token& stop, char* client_error) {
  std::unique_ptr<CURLM, CurlMultiFree> multi(curl_multi_init());
  if (!multi) return CURLE_OUT_OF_MEMORY;
  if (curl_multi_add_handle(multi.get(), easy) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  {
    const std::stop_callback wake(stop, [m = multi.get()] { curl_multi_wakeup(m); });
    int running = 1;
    while (running > 0 && !stop.stop_requested()) {
      CURLMcode code = curl_multi_perform(multi.get(), &running);
      if (code == CURLM_OK && running > 0) {
        code = curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
      }
      if (code != CURLM_OK) {
        std::snprintf(client_error, CURL_ERROR_SIZE, "%s", curl_multi_strerror(code));
        result = CURLE_FAILED_INIT;
        break;
      }
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
      if (message->msg == CURLMSG_DONE) result = message->data.result;
    }
  }
  curl_multi_remove_handle(multi.get(), easy);
  return result;
}

Result<std::filesystem::path> transfer(shell::AppHandle& app, const DownloadRequest& request,
                                       const ProgressSink& progress, const std::stop_token& stop,
                                       const DownloadTestHooks* hooks, CURLU* url) {
  static std::once_flag curl_ready;
  std::call_once(curl_ready, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // With CURLOPT_NOSIGNAL (required with threads) libcurl no longer shields the process from
    // SIGPIPE when a server hangs up mid-write; a desktop app never wants to die of it.
    std::signal(SIGPIPE, SIG_IGN);
  });
  std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
  if (!curl) return fail(curl_easy_strerror(CURLE_FAILED_INIT));
  CURL* c = curl.get();

  Transfer transfer(app, request, progress, c, stop);
  char client_error[CURL_ERROR_SIZE] = {};
  std::unique_ptr<curl_slist, CurlFree> resolve;

  // The parsed handle that passed the host check is what the client fetches.
  curl_easy_setopt(c, CURLOPT_CURLU, url);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Still verified, against the bundle the environment names in place of the system's store.
  const std::optional<std::string> ca_bundle = ca_bundle_from_environment();
  if (ca_bundle) curl_easy_setopt(c, CURLOPT_CAINFO, ca_bundle->c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // No overall limit (models are large, links slow), but a transfer that receives nothing
  // for a minute has stalled.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, hooks ? hooks->stall_seconds : 60L);
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 256L * 1024L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, client_error);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Transfer::on_data);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Transfer::on_tick);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  if (hooks) {
    for (const auto& entry : hooks->resolve) {
      curl_slist* grown = curl_slist_append(resolve.get(), entry.c_str());
      if (!grown) return fail(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
      (void)resolve.release();
      resolve.reset(grown);
    }
    curl_easy_setopt(c, CURLOPT_RESOLVE, resolve.get());
    if (!hooks->trusted_ca_pem.empty()) {
      curl_blob blob{const_cast<char*>(hooks->trusted_ca_pem.data()), hooks->trusted_ca_pem.size(),
                     CURL_BLOB_COPY};
      curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
      curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
  }

  const CURLcode code = perform(c, stop, client_error);
  return transfer.finish(code, client_error);
}

}  // namespace

void use_download_test_hooks(std::optional<DownloadTestHooks> hooks) {
  std::lock_guard lock(g_hooks_mutex);
  g_test_hooks = std::move(hooks);
}

Result<std::filesystem::path> download_model(shell::AppHandle& app, const DownloadRequest& request,
                                             const ProgressSink& progress, std::stop_token stop,
                                             const DownloadTestHooks* hooks) {
  if (auto valid = validate_pet_id(request.pet_id); !valid) return fail(valid.error());
  auto url = parse_model_url(request.url);
  if (!url) return fail(url.error());

  std::optional<DownloadTestHooks> shared_hooks;
  if (hooks == nullptr) {
    std::lock_guard lock(g_hooks_mutex);
    shared_hooks = g_test_hooks;
    if (shared_hooks) hooks = &*shared_hooks;
  }

  // Calls for one folder share one transfer: two writers of one temporary file (racing to
  // rename it) must never happen, and a second caller still gets progress and the answer.
  const auto data = app.app_data_dir();
  const std::filesystem::path folder =
      data ? *data / "models" / request.pet_id : std::filesystem::path(request.pet_id);
  auto turn = DownloadTurn::join(folder, progress);
  if (!turn.leads()) {
    auto answer = turn.download().wait(stop);
    if (!answer) return fail(cancelled_text(request.pet_id));
    return *answer;
  }
  auto answer = transfer(
      app, request, [&turn](double percent) { turn.download().progress(percent); }, stop, hooks,
      url->get());
  turn.end(answer);
  return answer;
}

}  // namespace kestu::commands
