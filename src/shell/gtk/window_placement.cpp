/*
 * Carries a toplevel's place across a hide and a show. Hiding stores the corner of the frame, a
 * move made while the window is unmapped replaces it, and showing asks for that place before the
 * window maps. Between that show and mapped(), the frame GTK reports is not taken as the window's
 * place.
 */
#include "shell/gtk/window_placement.h"

namespace shell::gtk {

void WindowPlacement::show() {
  if (hidden_at_ && !gtk_widget_get_visible(GTK_WIDGET(window_))) {
    gtk_window_move(window_, hidden_at_->x, hidden_at_->y);
    awaiting_map_ = true;
  }
  gtk_widget_show(GTK_WIDGET(window_));
}

void WindowPlacement::hide() {
  // Hidden again before the window manager placed it, it keeps the place it was being shown at.
  if (auto frame = placed_frame()) hidden_at_ = GdkPoint{frame->x, frame->y};
  // The frame has to be read before this: once unmapped, mapped_frame() gives nothing.
  gtk_widget_hide(GTK_WIDGET(window_));
  awaiting_map_ = false;
}

void WindowPlacement::move_to(int x, int y) {
  if (hidden_at_ && (awaiting_map_ || !gtk_widget_get_mapped(GTK_WIDGET(window_)))) {
    hidden_at_ = GdkPoint{x, y};
  }
  gtk_window_move(window_, x, y);
}

std::optional<GdkRectangle> WindowPlacement::mapped_frame() const {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gdk_window == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(window_))) return std::nullopt;
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gdk_window, &frame);
  return frame;
}

std::optional<GdkRectangle> WindowPlacement::placed_frame() const {
  if (awaiting_map_) return std::nullopt;
  return mapped_frame();
}

}  // namespace shell::gtk
