// Finding a window of an X display by its title, for the test tools that
// grab or drive the program's window under Xvfb.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace xwindows {

// Windows can vanish while they are searched or read (other programs on the
// same display); such errors make that window a non-match instead of ending
// the program.
inline int g_x_errors = 0;
inline int ignore_x_error(Display*, XErrorEvent*) {
    ++g_x_errors;
    return 0;
}

inline bool title_contains(Display* display, Window window, const char* needle) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
  const bool found = std::strstr(name, needle) != nullptr;
  XFree(name);
  return found;
}

// Depth-first search below `parent` for a viewable window with a matching title.
inline Window find_window(Display* display, Window parent, const char* needle, int depth) {
  if (depth > 8) return 0;
  Window root_return = 0, parent_return = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root_return, &parent_return, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) == 0) continue;
    if (attributes.map_state == IsViewable && title_contains(display, children[i], needle)) {
      found = children[i];
    } else {
      found = find_window(display, children[i], needle, depth + 1);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// The first viewable window whose title contains `needle`, waiting up to
// `timeout` seconds for one to appear; 0 when none does.
inline Window wait_for_window(Display* display, const char* needle, double timeout) {
  const Window root = DefaultRootWindow(display);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  for (;;) {
    const Window found = find_window(display, root, needle, 0);
    if (found != 0 || std::chrono::steady_clock::now() >= deadline) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace xwindows
