#include "shell/gtk/web_context.h"

#include <algorithm>
#include <cctype>

namespace shell::gtk {

namespace {

AssetResponse not_found() { return AssetResponse{404, "text/plain", "Not Found", {}}; }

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
}

WebContext::~WebContext() {
  if (settings_ != nullptr) g_object_unref(settings_);
  if (context_ != nullptr) g_object_unref(context_);
}

AssetResponse WebContext::answer(const std::string& scheme, const std::string& uri) const {
  if (!handler_) return not_found();
  GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (parsed == nullptr) return not_found();
  const char* host = g_uri_get_host(parsed);
  const bool local = host != nullptr && g_ascii_strcasecmp(host, kSchemeHost) == 0;
  // The path goes on as the page wrote it, still percent-encoded, without query or fragment.
  const char* raw_path = g_uri_get_path(parsed);
  const std::string path = raw_path != nullptr && *raw_path != '\0' ? raw_path : "/";
  g_uri_unref(parsed);
  if (!local) return not_found();
  AssetResponse response = handler_(scheme, path);
  // Pages of the app origin fetch assets across schemes (three.js loaders use CORS mode).
  if (scheme == kAssetScheme && !has_header(response, "Access-Control-Allow-Origin")) {
    response.headers.emplace_back("Access-Control-Allow-Origin", "*");
  }
  return response;
}

void WebContext::on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* self = static_cast<const WebContext*>(data);
  const AssetResponse asset = self->answer(webkit_uri_scheme_request_get_scheme(request),
                                           webkit_uri_scheme_request_get_uri(request));

  GBytes* bytes = g_bytes_new(asset.body.data(), asset.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(asset.body.size()));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(asset.status), nullptr);
  if (!asset.mime_type.empty()) {
    webkit_uri_scheme_response_set_content_type(response, asset.mime_type.c_str());
  }
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : asset.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

}  // namespace shell::gtk
