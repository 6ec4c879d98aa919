#include "platform/file_chooser.h"

#include <cstdlib>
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
  if (code == 1) return PlatformFileChoice::cancelled;
  if (code != 0) return PlatformFileChoice::failed;
  const size_t eol = out.find('\n');
  if (eol != std::string::npos) out.resize(eol);
  while (!out.empty() && out.back() == '\r') out.pop_back();
  if (out.size() >= 4096 || !regular_file(out)) return PlatformFileChoice::cancelled;
  if (path) *path = out;
  return PlatformFileChoice::chosen;
}
