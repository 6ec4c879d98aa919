// Started by the process test: starts /bin/sleep as its own child, prints that
// child's process id, then waits far longer than any test runs.
#include <spawn.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

int main() {
  char program[] = "/bin/sleep";
  char seconds[] = "300";
  char* argv[] = {program, seconds, nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0) return 2;
  std::printf("%d\n", static_cast<int>(child));
  std::fflush(stdout);
  sleep(300);
  return 0;
}
