// Started by the dialog test on a private X server: installs the program's
// crash and end-request handlers, shows a message box (which the desktop's
// dialog program may draw as a child process) and, by argv[1], ends while the
// box is open: "terminate" waits for the test's end request, "crash" faults,
// "exit" calls exit. The box's child process id goes to argv[2].
#include <SDL2/SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/crash.h"

namespace {

std::atomic<bool> g_end_requested{false};

// The first child of the main thread (which shows the box), 0 while none.
long first_child() {
  std::ifstream list("/proc/self/task/" + std::to_string(getpid()) + "/children");
  long pid = 0;
  return list >> pid ? pid : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  platform_crash_install([](const PlatformCrashInfo&) {});
  platform_end_requests_install([](PlatformEndRequest) { g_end_requested = true; });
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "dialog helper: no video: %s\n", SDL_GetError());
    return 3;
  }
  const std::string how = argv[1], pid_file = argv[2];
  std::thread ender([how, pid_file] {
    // The box's dialog program: a child still there 300 ms after it was first
    // seen (a library may run short checks of the program first).
    long child = 0;
    for (int i = 0; i < 100 && child == 0; ++i) {
      const long seen = first_child();
      usleep(300000);
      if (seen != 0 && first_child() == seen) child = seen;
    }
    {
      std::ofstream out(pid_file + ".tmp");
      out << child << "\n";
    }
    std::rename((pid_file + ".tmp").c_str(), pid_file.c_str());
    usleep(100000);
    if (how == "crash") std::raise(SIGSEGV);
    if (how == "exit") std::exit(0);
  });
  ender.detach();
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Helper dialog", "Waiting", nullptr) != 0 && !g_end_requested)
    std::fprintf(stderr, "dialog helper: the box: %s\n", SDL_GetError());
  // The box ended (its dialog program was ended with the end request): the
  // program leaves at its next polling point, as the real one does.
  for (int i = 0; i < 6000 && !g_end_requested; ++i) usleep(10000);  // a stuck guard of 60 s
  return g_end_requested ? 0 : 4;
}
