/*
 * Requests to the desktop leave here as a detached child process or as an asynchronous D-Bus call,
 * so a success status says only that the request was issued. Revealing an item tries the session
 * bus first and falls back to xdg-open when there is no bus, no URI or an error reply. Child
 * reaping and the D-Bus reply both depend on a running GLib main loop.
 */
#include "shell/gtk/launcher.h"

#include <gio/gio.h>

#include <memory>

namespace shell::gtk {

namespace {

void reap(GPid pid, gint, gpointer) { g_spawn_close_pid(pid); }

kestu::Status open_folder_of(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : path;
  return spawn_detached({"xdg-open", folder.string()});
}

void on_show_items_done(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes back the string reveal_item released into the call, so it is freed on both the success
  // and the fallback path.
  std::unique_ptr<std::string> path(static_cast<std::string*>(data));
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (reply != nullptr) {
    g_variant_unref(reply);
    return;
  }
  g_error_free(error);
  (void)open_folder_of(*path);
}

}  // namespace

kestu::Status spawn_detached(const std::vector<std::string>& argv) {
  if (argv.empty()) return kestu::fail("nothing to start");
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow argv's strings, which outlive the spawn call; the extra reserved slot
  // holds the terminating null.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  GPid pid = 0;
  GError* error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD, GLib would reap the child itself and the watch added below
  // could not be used on its pid.
  const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                              G_SPAWN_STDIN_FROM_DEV_NULL);
  if (!g_spawn_async(nullptr, args.data(), nullptr, flags, nullptr, nullptr, &pid, &error)) {
    std::string text = error->message;
    g_error_free(error);
    return kestu::fail(std::move(text));
  }
  g_child_watch_add(pid, reap, nullptr);
  return {};
}

kestu::Status open_url(const std::string& url) { return spawn_detached({"xdg-open", url}); }

kestu::Status reveal_item(const std::filesystem::path& path) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return open_folder_of(path);
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (uri == nullptr) {
    g_object_unref(bus);
    return open_folder_of(path);
  }
  const gchar* uris[] = {uri, nullptr};
  // The ^as format copies the URIs into the variant, so uri can be freed while the call is still
  // pending.
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems",
                         g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                         nullptr, on_show_items_done,
                         std::make_unique<std::string>(path.string()).release());
  g_free(uri);
  g_object_unref(bus);
  return {};
}

}  // namespace shell::gtk
