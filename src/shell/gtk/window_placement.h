#pragma once
// Where a toplevel window is, as far as GTK can tell: the window manager's frame once it has
// placed the window, and the place the window was hidden at (or moved to while hidden), which
// GTK forgets.
#include <gtk/gtk.h>

#include <optional>

namespace shell::gtk {

class WindowPlacement {
 public:
  explicit WindowPlacement(GtkWindow* window) : window_(window) {}

  // Shows the window where it was hidden, or where it was moved to while hidden.
  void show();
  void hide();
  void move_to(int x, int y);
  // The window manager has mapped the window (its map-event).
  void mapped() { awaiting_map_ = false; }

  // The window's frame (logical pixels) while it is mapped; placed_frame() only once the window
  // manager has placed it again after show(), before which its place reads as a stale one.
  std::optional<GdkRectangle> mapped_frame() const;
  std::optional<GdkRectangle> placed_frame() const;
  std::optional<GdkPoint> hidden_at() const { return hidden_at_; }
  bool awaiting_map() const { return awaiting_map_; }

 private:
  GtkWindow* window_;
  // Where the window was (logical pixels) when it was last hidden, or moved to while hidden: GTK
  // answers (0, 0) for a hidden window that the window manager had moved.
  std::optional<GdkPoint> hidden_at_;
  // Shown again but not yet mapped by the window manager: until then GTK reads the place of a
  // frame that is not yet where the window is going, often (0, 0), so the place asked for stands.
  bool awaiting_map_ = false;
};

}  // namespace shell::gtk
