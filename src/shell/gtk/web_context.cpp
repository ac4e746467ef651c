#include "shell/gtk/web_context.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>

#include "shell/gtk/file_slice_stream.h"

namespace shell::gtk {

namespace {

AssetResponse not_found() { return plain_response(404, "Not Found"); }

// How far a file's stream may run ahead of the last chunk the page is known to have taken, and
// how often it asks. The window is a few seconds of the reading of a page on a busy machine
// (about 12 MiB/s at a load of 40, where its answers come late), so the stream is held only by a
// page that has really stopped reading, which then has at most that much queued for it; an 8 MiB
// window held a large figure's transfer behind such late answers. A MiB between pings is two
// hundred round trips for a 200 MiB figure.
constexpr std::uint64_t kPacingWindow = 32 * 1024 * 1024;
constexpr std::uint64_t kPingEvery = 1024 * 1024;

// The web view held without keeping it alive: a transfer must not outlive its window for it.
class WeakView {
 public:
  explicit WeakView(WebKitWebView* view) { g_weak_ref_init(&ref_, view); }
  ~WeakView() { g_weak_ref_clear(&ref_); }
  WeakView(const WeakView&) = delete;
  WeakView& operator=(const WeakView&) = delete;
  WebKitWebView* get() { return static_cast<WebKitWebView*>(g_weak_ref_get(&ref_)); }  // owned

 private:
  GWeakRef ref_;
};

void on_ping_answer(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::function<void()>> answered(static_cast<std::function<void()>*>(data));
  // A failure is an answer too: the page's main thread has been by, or the page is gone.
  if (JSCValue* value =
          webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr)) {
    g_object_unref(value);
  }
  (*answered)();
}

// The ping is the smallest script the page's main thread can run; its answer comes back after
// every chunk sent to that page before it.
std::unique_ptr<StreamPacer> pacer_for(WebKitURISchemeRequest* request) {
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  if (view == nullptr) return nullptr;
  auto weak = std::make_shared<WeakView>(view);
  auto ping = [weak](std::function<void()> answered) {
    WebKitWebView* target = weak->get();
    if (target == nullptr) {
      answered();
      return;
    }
    webkit_web_view_evaluate_javascript(target, "0", -1, nullptr, nullptr, nullptr, on_ping_answer,
                                        new std::function<void()>(std::move(answered)));
    g_object_unref(target);
  };
  return std::make_unique<StreamPacer>(std::move(ping), kPacingWindow, kPingEvery);
}

bool has_header(const AssetResponse& response, std::string_view name) {
  return std::ranges::any_of(response.headers, [&](const auto& header) {
    return std::ranges::equal(header.first, name, [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) ==
             std::tolower(static_cast<unsigned char>(b));
    });
  });
}

}  // namespace

WebContext::WebContext(const std::filesystem::path& data_dir,
                       const std::filesystem::path& cache_dir, bool console_to_stdout) {
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);  // the context holds it

  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
  for (const char* scheme : {kAppScheme, kAssetScheme}) {
    webkit_web_context_register_uri_scheme(context_, scheme, on_scheme_request, this, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
  }

  settings_ = webkit_settings_new();
  webkit_settings_set_enable_webgl(settings_, TRUE);
  webkit_settings_set_media_playback_requires_user_gesture(settings_, FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings_, console_to_stdout);
  // The background music starts at launch, without a gesture: the setting above alone still
  // leaves play() refused, the web view's policies must allow it.
  policies_ = webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
}

WebContext::~WebContext() {
  if (policies_ != nullptr) g_object_unref(policies_);
  if (settings_ != nullptr) g_object_unref(settings_);
  if (context_ != nullptr) g_object_unref(context_);
}

AssetResponse WebContext::answer(WebKitURISchemeRequest* request) const {
  if (!handler_) return not_found();
  const std::string scheme = webkit_uri_scheme_request_get_scheme(request);
  GUri* parsed =
      g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr);
  if (parsed == nullptr) return not_found();
  const char* host = g_uri_get_host(parsed);
  const bool local = host != nullptr && g_ascii_strcasecmp(host, kSchemeHost) == 0;
  // The path goes on as the page wrote it, still percent-encoded, without query or fragment.
  const char* raw_path = g_uri_get_path(parsed);
  AssetRequest asset{scheme, raw_path != nullptr && *raw_path != '\0' ? raw_path : "/", {}};
  g_uri_unref(parsed);
  if (!local) return not_found();
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* range = headers != nullptr ? soup_message_headers_get_one(headers, "Range") : nullptr;
  if (range != nullptr) asset.range = range;

  AssetResponse response = handler_(asset);
  // Pages of the app origin fetch assets across schemes (three.js loaders use CORS mode).
  if (scheme == kAssetScheme && !has_header(response, "Access-Control-Allow-Origin")) {
    response.headers.emplace_back("Access-Control-Allow-Origin", "*");
  }
  return response;
}

void WebContext::on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* self = static_cast<const WebContext*>(data);
  AssetResponse asset = self->answer(request);

  // A file is read by WebKit as it goes, off the main thread (the stream's reads run on GLib's
  // workers); a short body is handed over whole.
  GInputStream* stream = nullptr;
  gint64 length = 0;
  if (asset.file) {
    length = static_cast<gint64>(asset.file->length);
    stream = file_slice_stream_new(std::move(*asset.file), pacer_for(request));
  } else {
    GBytes* bytes = g_bytes_new(asset.body.data(), asset.body.size());
    stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    length = static_cast<gint64>(asset.body.size());
  }
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(asset.status), nullptr);
  if (!asset.mime_type.empty()) {
    webkit_uri_scheme_response_set_content_type(response, asset.mime_type.c_str());
  }
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Also as a header: without it a fetch answer carries no type (its blob would be untyped).
  if (!asset.mime_type.empty()) {
    soup_message_headers_append(headers, "Content-Type", asset.mime_type.c_str());
  }
  for (const auto& [name, value] : asset.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

}  // namespace shell::gtk
