// A window manager for the desktop suite that keeps every window where it is: it maps windows
// where they ask to be mapped, gives them the sizes they ask for, and answers every later move
// with the frame unchanged (a synthetic ConfigureNotify, as a window manager that refuses a
// request answers it). Tiling window managers and windows the user pinned behave so. It does
// not reparent, and it announces itself as window managers do (_NET_SUPPORTING_WM_CHECK).
//
// With --late-frame MS it plays a busy window manager that frames windows: it honours moves and
// sizes, publishes a frame (a title bar of kTitle pixels and borders of kBorder) on each window
// only MS milliseconds after mapping it (_NET_FRAME_EXTENTS, announced in _NET_SUPPORTED, with
// the whole screen as the work area), and only then moves the window inside that frame, whose
// top-left corner stays where the window was.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

bool redirect_refused = false;

constexpr long kBorder = 4;
constexpr long kTitle = 28;
using Clock = std::chrono::steady_clock;

struct LateFrame {
  int delay_ms = -1;  // off
  // Windows mapped whose frame is still to come, and when it comes.
  std::map<Window, Clock::time_point> due;
  // Windows whose frame is set: moves place the frame's corner.
  std::map<Window, bool> framed;
};
LateFrame late;

int on_error(Display*, XErrorEvent* error) {
  // Another window manager runs; a window that went away before its request was answered is
  // no fault.
  if (error->error_code == BadAccess) redirect_refused = true;
  return 0;
}

void announce(Display* display, Window root) {
  const Window check = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
  const Atom supporting = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const auto* id = reinterpret_cast<const unsigned char*>(&check);
  XChangeProperty(display, check, supporting, XA_WINDOW, 32, PropModeReplace, id, 1);
  XChangeProperty(display, check, name, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>("still"), 5);
  XChangeProperty(display, root, supporting, XA_WINDOW, 32, PropModeReplace, id, 1);
  if (late.delay_ms < 0) return;
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  const Atom hints[] = {supporting, XInternAtom(display, "_NET_FRAME_EXTENTS", False),
                        XInternAtom(display, "_NET_WORKAREA", False)};
  XChangeProperty(display, root, supported, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 3);
  XWindowAttributes screen{};
  XGetWindowAttributes(display, root, &screen);
  const long area[] = {0, 0, screen.width, screen.height};
  XChangeProperty(display, root, XInternAtom(display, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(area), 4);
}

// The frame comes: published, then the window moved into it below its title bar.
void set_frame(Display* display, Window window) {
  const long extents[] = {kBorder, kBorder, kTitle, kBorder};
  XChangeProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
  XWindowAttributes now{};
  if (XGetWindowAttributes(display, window, &now) == 0) return;
  XMoveWindow(display, window, now.x + kBorder, now.y + kTitle);
  late.framed[window] = true;
}

void answer(Display* display, const XConfigureRequestEvent& request) {
  XWindowAttributes now{};
  if (XGetWindowAttributes(display, request.window, &now) == 0) return;
  XWindowChanges changes{};
  changes.x = request.x;
  changes.y = request.y;
  changes.width = request.width;
  changes.height = request.height;
  changes.border_width = request.border_width;
  unsigned long mask = request.value_mask & (CWWidth | CWHeight | CWBorderWidth);
  // Before its first map a window still goes where it asks; with frames, always (the frame's
  // top-left corner where it asks, once the frame is set).
  if (now.map_state == IsUnmapped || late.delay_ms >= 0) mask |= request.value_mask & (CWX | CWY);
  if (late.framed.contains(request.window)) {
    changes.x += static_cast<int>(kBorder);
    changes.y += static_cast<int>(kTitle);
  }
  if (mask != 0) {
    XConfigureWindow(display, request.window, static_cast<unsigned>(mask), &changes);
  }
  if (XGetWindowAttributes(display, request.window, &now) == 0) return;
  XEvent notice{};
  notice.xconfigure.type = ConfigureNotify;
  notice.xconfigure.send_event = True;
  notice.xconfigure.display = display;
  notice.xconfigure.event = request.window;
  notice.xconfigure.window = request.window;
  notice.xconfigure.x = now.x;
  notice.xconfigure.y = now.y;
  notice.xconfigure.width = now.width;
  notice.xconfigure.height = now.height;
  notice.xconfigure.border_width = now.border_width;
  notice.xconfigure.above = None;
  notice.xconfigure.override_redirect = False;
  XSendEvent(display, request.window, False, StructureNotifyMask, &notice);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--late-frame") == 0) late.delay_ms = std::atoi(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "still-wm: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(on_error);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);
  if (redirect_refused) {
    std::fprintf(stderr, "still-wm: another window manager runs\n");
    return 1;
  }
  announce(display, root);
  XFlush(display);
  for (;;) {
    // Frames that are due; then wait for an event until the next one is.
    int wait_ms = -1;
    for (auto it = late.due.begin(); it != late.due.end();) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(it->second - Clock::now());
      if (left.count() <= 0) {
        set_frame(display, it->first);
        it = late.due.erase(it);
        continue;
      }
      const int ms = static_cast<int>(left.count());
      wait_ms = wait_ms < 0 ? ms : std::min(wait_ms, ms);
      ++it;
    }
    XFlush(display);
    if (XPending(display) == 0) {
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, wait_ms);
      if (XPending(display) == 0) continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapRequest) {
      const Window window = event.xmaprequest.window;
      XMapWindow(display, window);
      if (late.delay_ms >= 0 && !late.framed.contains(window) && !late.due.contains(window)) {
        late.due[window] = Clock::now() + std::chrono::milliseconds(late.delay_ms);
      }
    } else if (event.type == ConfigureRequest) {
      answer(display, event.xconfigurerequest);
    } else if (event.type == DestroyNotify) {
      late.due.erase(event.xdestroywindow.window);
      late.framed.erase(event.xdestroywindow.window);
    }
    XFlush(display);
  }
}
