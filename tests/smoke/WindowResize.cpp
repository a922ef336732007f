// Gives an X display's top-level window of a class (WM_CLASS) another size, as a window
// manager (a tiling one) or a player dragging its edge would, and waits until the X server
// has done it.
//
//   window_resize CLASS WIDTH HEIGHT
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool HasClass(Display* display, ::Window window, const char* name) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  bool match = (hint.res_name && std::strcmp(hint.res_name, name) == 0) ||
               (hint.res_class && std::strcmp(hint.res_class, name) == 0);
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return match;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: window_resize CLASS WIDTH HEIGHT\n");
    return 2;
  }
  int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  Display* display = XOpenDisplay(nullptr);
  if (!display || width <= 0 || height <= 0) {
    std::fprintf(stderr, "window_resize: %s\n", display ? "no such size" : "no X display");
    return 2;
  }
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  ::Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    if (HasClass(display, children[i], argv[1])) found = children[i];
  }
  if (children) XFree(children);
  if (found) {
    XResizeWindow(display, found, unsigned(width), unsigned(height));
    XSync(display, False);
  } else {
    std::fprintf(stderr, "window_resize: no window of class %s\n", argv[1]);
  }
  XCloseDisplay(display);
  return found ? 0 : 1;
}
