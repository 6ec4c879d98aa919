// Started by the chooser test: opens the file chooser (argv[1] as the dialog
// program) and, by argv[2], ends while the dialog is open: "wait" waits to be
// killed, "crash" faults, "exit" calls exit, each a moment after the dialog
// started (it leaves its pid in argv[3]).
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/file_chooser.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  setenv("DISPLAY", ":0", 0);
  platform_file_chooser_set_program(argv[1]);
  const std::string how = argv[2], pid_file = argv[3];
  std::thread ender([how, pid_file] {
    struct stat st {};
    for (int i = 0; i < 6000 && stat(pid_file.c_str(), &st) != 0; ++i) usleep(10000);  // a stuck guard of 60 s
    usleep(50000);
    if (how == "crash") std::raise(SIGSEGV);
    if (how == "exit") std::exit(0);
  });
  ender.detach();
  std::string path;
  platform_choose_file("Pick a file", {}, &path);
  sleep(60);
  return 0;
}
