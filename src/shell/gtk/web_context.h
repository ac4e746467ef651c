#pragma once
// The one web context of the application: persistent website data shared by every window (so
// local storage is shared), the app and asset schemes, and the settings of every web view.
#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>

#include "shell/backend.h"

namespace shell::gtk {

inline constexpr const char* kAppScheme = "kestu";
inline constexpr const char* kAssetScheme = "asset";
inline constexpr const char* kSchemeHost = "localhost";

class WebContext {
 public:
  WebContext(const std::filesystem::path& data_dir, const std::filesystem::path& cache_dir,
             bool console_to_stdout);
  ~WebContext();
  WebContext(const WebContext&) = delete;
  WebContext& operator=(const WebContext&) = delete;

  WebKitWebContext* context() const { return context_; }
  WebKitSettings* settings() const { return settings_; }
  WebKitWebsitePolicies* policies() const { return policies_; }
  void set_asset_handler(Backend::AssetHandler handler) { handler_ = std::move(handler); }

 private:
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  AssetResponse answer(WebKitURISchemeRequest* request) const;

  WebKitWebContext* context_ = nullptr;
  WebKitSettings* settings_ = nullptr;
  WebKitWebsitePolicies* policies_ = nullptr;
  Backend::AssetHandler handler_;
};

}  // namespace shell::gtk
