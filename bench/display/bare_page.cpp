// The reference of the display-window benches: a plain GTK window of the display window's kind
// (transparent, frameless, always on top, fixed size) with one WebKitWebView that loads a page
// (bare_page.html) doing the display window's drawing work with three.js and its glTF loader:
// the same tone mapping and output colour space, Lambert copies of the materials, the same
// particle effect; nothing else.
//   bench_bare_page <page dir> <three package dir> <model.glb> <width> <height> [css filter]
//                   [effect: stardust (default), display-glow or none]
//                   [--panel <public dir> <track.mp3> [--panel-hidden]]
// With --panel the same process and web context open a second window, of the control panel's
// kind and size (1200x800, decorated), whose view loads panel_page.html with autoplay allowed:
// the catalogue's thumbnails from the public dir and the track played as the control panel
// plays its music. --panel-hidden loads that page in a window never shown, as display mode
// keeps the control panel.
// Files are served from disk through a custom scheme, as the application serves its own, each
// as a stream over the open file:
//   bare://localhost/page/<file>   from the page dir
//   bare://localhost/three/<file>  from the three package
//   bare://localhost/three-stdlib/<file>  from the package beside it whose glTF loader the
//                                  application uses
//   bare://localhost/model.glb     the model
//   bare://localhost/public/<file> from the public dir (with --panel)
//   bare://localhost/track.mp3     the track (with --panel)
// Web data and cache live under XDG_DATA_HOME and XDG_CACHE_HOME, so a fresh folder per run
// gives a cold start.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

struct Roots {
  fs::path page;
  fs::path three;
  fs::path model;
  fs::path public_dir;
  fs::path track;
  fs::path stdlib() const { return three.parent_path() / "three-stdlib"; }
};

std::string_view mime_of(const fs::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".html") return "text/html";
  if (ext == ".js") return "text/javascript";
  if (ext == ".glb") return "model/gltf-binary";
  if (ext == ".png") return "image/png";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".mp3") return "audio/mpeg";
  return "application/octet-stream";
}

// Maps an address of the scheme to a file; an empty path for anything else. Relative parts
// that climb out of a root are refused.
fs::path file_for(const Roots& roots, std::string_view path) {
  auto below = [&](const fs::path& root, std::string_view rest) -> fs::path {
    const fs::path joined = (root / fs::path(rest)).lexically_normal();
    const auto [end, ignored] = std::mismatch(root.begin(), root.end(), joined.begin());
    return end == root.end() ? joined : fs::path();
  };
  if (path == "/model.glb") return roots.model;
  if (path == "/track.mp3") return roots.track;
  if (path.starts_with("/public/") && !roots.public_dir.empty()) {
    return below(roots.public_dir, path.substr(8));
  }
  if (path.starts_with("/page/")) return below(roots.page, path.substr(6));
  if (path.starts_with("/three/")) return below(roots.three, path.substr(7));
  if (path.starts_with("/three-stdlib/")) return below(roots.stdlib(), path.substr(14));
  return {};
}

void answer(WebKitURISchemeRequest* request, gpointer data) {
  const auto* roots = static_cast<const Roots*>(data);
  const fs::path file = file_for(*roots, webkit_uri_scheme_request_get_path(request));
  GFile* handle = g_file_new_for_path(file.c_str());
  GError* error = nullptr;
  GFileInputStream* stream = file.empty() ? nullptr : g_file_read(handle, nullptr, &error);
  g_object_unref(handle);
  std::error_code size_error;
  const auto size = stream != nullptr ? fs::file_size(file, size_error) : 0;
  if (stream == nullptr || size_error) {
    if (error == nullptr)
      error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    if (stream != nullptr) g_object_unref(stream);
    return;
  }
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(G_INPUT_STREAM(stream), static_cast<gint64>(size));
  webkit_uri_scheme_response_set_content_type(response, std::string(mime_of(file)).c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

gboolean clear_background(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  return FALSE;
}

fs::path xdg_dir(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  return fs::path(value != nullptr && *value != '\0' ? value : fallback) / "bench-bare-page";
}

// The control panel's kind of window: its size, decorated, with the page's music allowed to
// start without a gesture. Shown unless `hidden`.
void open_panel_window(WebKitWebContext* context, WebKitSettings* settings, bool hidden) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "panel page");
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  WebKitWebsitePolicies* policies =
      webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  auto* view =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
                                   settings, "website-policies", policies, nullptr));
  g_object_unref(policies);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show(GTK_WIDGET(view));
  webkit_web_view_load_uri(view, "bare://localhost/page/panel_page.html");
  if (!hidden) gtk_widget_show(window);
}

}  // namespace

int main(int argc, char** argv) {
  int positional = 1;
  while (positional < argc && !std::string_view(argv[positional]).starts_with("--")) ++positional;
  const bool panel = positional + 2 < argc && std::string_view(argv[positional]) == "--panel";
  const bool panel_hidden =
      panel && positional + 3 < argc && std::string_view(argv[positional + 3]) == "--panel-hidden";
  if (positional < 6 || (positional < argc && !panel)) {
    std::fprintf(stderr,
                 "usage: %s <page dir> <three dir> <model.glb> <width> <height> [css filter] "
                 "[effect] [--panel <public dir> <track.mp3> [--panel-hidden]]\n",
                 argv[0]);
    return 2;
  }
  gtk_init(&argc, &argv);
  const Roots roots{fs::absolute(argv[1]).lexically_normal(),
                    fs::absolute(argv[2]).lexically_normal(), fs::absolute(argv[3]),
                    panel ? fs::absolute(argv[positional + 1]).lexically_normal() : fs::path(),
                    panel ? fs::absolute(argv[positional + 2]) : fs::path()};
  const int width = std::atoi(argv[4]);
  const int height = std::atoi(argv[5]);
  const std::string filter = positional > 6 ? argv[6] : "";
  const std::string effect = positional > 7 ? argv[7] : "stardust";

  const fs::path data = xdg_dir("XDG_DATA_HOME", "/tmp");
  const fs::path cache = xdg_dir("XDG_CACHE_HOME", "/tmp");
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  webkit_web_context_register_uri_scheme(context, "bare", answer, const_cast<Roots*>(&roots),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "bare");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bare");

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_webgl(settings, TRUE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare page");
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
  if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window))) {
    gtk_widget_set_visual(window, visual);
  }
  gtk_widget_set_app_paintable(window, TRUE);
  g_signal_connect(window, "draw", G_CALLBACK(clear_background), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, nullptr));
  gtk_widget_set_size_request(GTK_WIDGET(view), width, height);
  const GdkRGBA clear{0, 0, 0, 0};
  webkit_web_view_set_background_color(view, &clear);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  gchar* escaped = g_uri_escape_string(filter.c_str(), nullptr, FALSE);
  gchar* escaped_effect = g_uri_escape_string(effect.c_str(), nullptr, FALSE);
  const std::string address = std::string("bare://localhost/page/bare_page.html?filter=") +
                              escaped + "&effect=" + escaped_effect;
  g_free(escaped);
  g_free(escaped_effect);
  webkit_web_view_load_uri(view, address.c_str());
  gtk_widget_show_all(window);
  if (panel) open_panel_window(context, settings, panel_hidden);
  gtk_main();

  g_object_unref(settings);
  g_object_unref(context);
  return 0;
}
