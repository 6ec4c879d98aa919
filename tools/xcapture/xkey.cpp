// xkey [--name SUBSTRING] [--timeout SECONDS] [--hold MS] KEYSYM...
//
// Presses and releases each named key (X keysym names: x, Return, Up ...) in
// the first viewable window on $DISPLAY whose title contains SUBSTRING, one
// after another, each held for MS milliseconds (100 by default). The window
// is given the input focus first. The events are sent to that window, so the
// tests can drive the program's keyboard bindings under Xvfb.
// Exit codes: 0 sent, 1 bad arguments or an unknown key, 2 no display or no
// window.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "x_windows.h"

namespace {

void send_key(Display* display, Window window, unsigned keycode, bool press) {
  XKeyEvent e{};
  e.type = press ? KeyPress : KeyRelease;
  e.display = display;
  e.window = window;
  e.root = DefaultRootWindow(display);
  e.subwindow = None;
  e.time = CurrentTime;
  e.same_screen = True;
  e.keycode = keycode;
  XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  const char* name = nullptr;
  double timeout = 0.0;
  long hold_ms = 100;
  std::vector<const char*> keys;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc) {
      name = argv[++i];
    } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      timeout = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--hold") == 0 && i + 1 < argc) {
      hold_ms = std::atol(argv[++i]);
    } else if (argv[i][0] != '-') {
      keys.push_back(argv[i]);
    } else {
      keys.clear();
      break;
    }
  }
  if (name == nullptr || keys.empty() || hold_ms < 0) {
    std::fprintf(stderr, "usage: xkey --name SUBSTRING [--timeout SECONDS] [--hold MS] KEYSYM...\n");
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "xkey: cannot open the display\n");
    return 2;
  }
  std::vector<unsigned> codes;
  for (const char* k : keys) {
    const KeySym sym = XStringToKeysym(k);
    const unsigned code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (code == 0) {
      std::fprintf(stderr, "xkey: unknown key %s\n", k);
      XCloseDisplay(display);
      return 1;
    }
    codes.push_back(code);
  }
  XSetErrorHandler(xwindows::ignore_x_error);
  const Window target = xwindows::wait_for_window(display, name, timeout);
  if (target == 0) {
    std::fprintf(stderr, "xkey: no window titled \"%s\"\n", name);
    XCloseDisplay(display);
    return 2;
  }
  XSetInputFocus(display, target, RevertToParent, CurrentTime);
  XSync(display, False);
  for (const unsigned code : codes) {
    send_key(display, target, code, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
    send_key(display, target, code, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
