#include "platform/file_chooser.h"

#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>

#include "platform/process.h"

namespace {

std::string g_program = "/usr/bin/zenity";

bool regular_file(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool platform_desktop_display_named() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && x[0]) || (w && w[0]);
}

namespace {

// Opens and closes a connection through the client library's own two calls
// (the library is the one the window and the dialog use): false when the
// library or the display is not there.
bool connection_opens(const char* library, const char* open_name, const char* close_name) {
  void* lib = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
  if (!lib) return false;
  using Open = void* (*)(const char*);
  using Close = void (*)(void*);
  const auto open = reinterpret_cast<Open>(dlsym(lib, open_name));
  const auto close = reinterpret_cast<Close>(dlsym(lib, close_name));
  void* connection = open && close ? open(nullptr) : nullptr;
  if (connection) close(connection);
  dlclose(lib);
  return connection != nullptr;
}

}  // namespace

PlatformDesktopDisplay platform_desktop_display_open() {
  PlatformDesktopDisplay d;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if (x && x[0]) {
    d.variables.push_back("DISPLAY");
    d.names.push_back(x);
    d.opened = connection_opens("libX11.so.6", "XOpenDisplay", "XCloseDisplay");
  }
  if (w && w[0]) {
    d.variables.push_back("WAYLAND_DISPLAY");
    d.names.push_back(w);
    d.opened = d.opened || connection_opens("libwayland-client.so.0", "wl_display_connect", "wl_display_disconnect");
  }
  d.named = !d.names.empty();
  return d;
}

void platform_file_chooser_set_program(const std::string& program) { g_program = program; }

PlatformFileChoice platform_choose_file(const std::string& title, const std::vector<PlatformFileFilter>& filters,
                                        std::string* path) {
  if (g_program.empty() || g_program[0] != '/' || !regular_file(g_program)) return PlatformFileChoice::unavailable;
  if (!platform_desktop_display_named()) return PlatformFileChoice::no_display;
  PlatformProcessOptions o;
  o.program = g_program;
  o.arguments = {"--file-selection", "--title=" + title};
  for (const PlatformFileFilter& f : filters) {
    std::string filter = f.description + " |";
    for (const std::string& p : f.patterns) filter += " " + p;
    o.arguments.push_back("--file-filter=" + filter);
  }
  o.capture_output = true;
  o.end_with_parent = true;  // a dialog never outlives the program that asked
  std::string error;
  PlatformProcess* child = platform_process_start(o, &error);
  if (!child) return PlatformFileChoice::unavailable;
  std::string out;
  char buffer[1024];
  long n;
  // A path longer than a file name can be is not a choice.
  while ((n = platform_process_read(child, buffer, sizeof buffer)) > 0)
    if (out.size() < 8192) out.append(buffer, static_cast<size_t>(n));
  int code = -1;
  const bool waited = platform_process_wait(child, &code);
  platform_process_close(child);
  if (!waited) return PlatformFileChoice::failed;
  // The dialog program also ends with 1 when it cannot reach the display: that
  // is no cancel.
  if (code == 1)
    return platform_desktop_display_open().opened ? PlatformFileChoice::cancelled : PlatformFileChoice::no_display;
  if (code != 0) return PlatformFileChoice::failed;
  const size_t eol = out.find('\n');
  if (eol != std::string::npos) out.resize(eol);
  while (!out.empty() && out.back() == '\r') out.pop_back();
  if (out.size() >= 4096 || !regular_file(out)) return PlatformFileChoice::cancelled;
  if (path) *path = out;
  return PlatformFileChoice::chosen;
}
