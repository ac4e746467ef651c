// A window manager for the desktop suite that keeps every window where it is: it maps windows
// where they ask to be mapped, gives them the sizes they ask for, and answers every later move
// with the frame unchanged (a synthetic ConfigureNotify, as a window manager that refuses a
// request answers it). Tiling window managers and windows the user pinned behave so. It does
// not reparent, and it announces itself as window managers do (_NET_SUPPORTING_WM_CHECK).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

bool redirect_refused = false;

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
  // Before its first map a window still goes where it asks.
  if (now.map_state == IsUnmapped) mask |= request.value_mask & (CWX | CWY);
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

int main() {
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
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapRequest) {
      XMapWindow(display, event.xmaprequest.window);
    } else if (event.type == ConfigureRequest) {
      answer(display, event.xconfigurerequest);
    }
    XFlush(display);
  }
}
