/*
 * Starts real system programs through the platform_process functions and checks output, exit
 * codes, error texts and whether the processes are gone. Tests that need only a finished program
 * pass their options to run(), which starts it, reads to the end of the output, waits and closes,
 * in that order. Tests that need a live child call the same functions step by step. process_ended
 * looks a process up in /proc, so the checks on children and grandchildren depend on Linux.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string read_all(PlatformProcess* process) {
  std::string text;
  char buffer[256];
  long count;
  while ((count = platform_process_read(process, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(count));
  // The loop stops at zero, the end of the output, or at a negative count, a read error. An error
  // fails the test, but the text read so far is still returned.
  EXPECT_EQ(count, 0) << "read error";
  return text;
}

// Runs a program to its end and returns its output and exit code.
std::pair<std::string, int> run(const PlatformProcessOptions& options) {
  std::string error;
  PlatformProcess* process = platform_process_start(options, &error);
  EXPECT_NE(process, nullptr) << error;
  // EXPECT_NE does not leave the function, so the null process must be turned away here before it
  // is read.
  if (process == nullptr) return {"", -1};
  // Reading to the end comes before the wait: a child with more output than the channel buffers
  // could block in its write and never exit.
  std::string output = read_all(process);
  int exit_code = -1;
  EXPECT_TRUE(platform_process_wait(process, &exit_code));
  platform_process_close(process);
  return {output, exit_code};
}

// A process that has ended is gone or a zombie waiting for its new parent.
bool process_ended(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  // No stat file means the process has been reaped and its id is free.
  if (!stat) return true;
  std::string line;
  std::getline(stat, line);
  // The program name stands in parentheses and may itself hold spaces or parentheses, so the
  // search runs from the right. In "123 (sleep) Z 1" the last ')' is at 10 and the state letter at
  // 12. An empty or cut line counts as still running.
  const size_t close_paren = line.rfind(')');
  return close_paren != std::string::npos && close_paren + 2 < line.size() &&
         (line[close_paren + 2] == 'Z' || line[close_paren + 2] == 'X');
}

}  // namespace

TEST(PlatformProcess, ArgumentsReachTheProgramUnsplit) {
  PlatformProcessOptions options;
  options.program = "/usr/bin/printf";
  // The program gets a backslash and an n and makes the newline itself. A shell in between would
  // split the words, expand $HOME and act on the semicolon and star.
  options.arguments = {"[%s][%s]\\n", "two words", "$HOME;*"};
  options.capture_output = true;
  EXPECT_EQ(run(options), std::make_pair(std::string("[two words][$HOME;*]\n"), 0));

  PlatformProcessOptions failing;
  failing.program = "/bin/false";
  // capture_output is left at its default here, yet run() still reads, so that read must report
  // the end and not an error.
  EXPECT_EQ(run(failing).second, 1);
}

TEST(PlatformProcess, ErrorOutputIsCapturedOnlyWhenAsked) {
  PlatformProcessOptions options;
  options.program = "/bin/ls";
  options.arguments = {"/nonexistent-zendrel-folder"};
  options.capture_output = true;
  options.capture_errors_too = true;
  auto [merged, code] = run(options);
  // ls names the missing folder on its error output, so finding the path shows that this stream
  // was merged.
  EXPECT_NE(merged.find("/nonexistent-zendrel-folder"), std::string::npos) << merged;
  EXPECT_NE(code, 0);

  options.capture_errors_too = false;
  // One path exists and one does not: "/" goes to normal output and the complaint to error output,
  // so the exact comparison fails if any error text leaks in.
  options.arguments = {"-d", "/", "/nonexistent-zendrel-folder"};
  auto [only_output, code2] = run(options);
  EXPECT_EQ(only_output, "/\n");
  EXPECT_NE(code2, 0);
}

TEST(PlatformProcess, WorkingFolderAndEnvironment) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("zendrel-process-test-" + std::to_string(getpid()));
  fs::create_directories(folder);

  PlatformProcessOptions pwd;
  pwd.program = "/bin/pwd";
  pwd.working_folder = folder.string();
  pwd.capture_output = true;
  // The temporary folder may be reached through a symbolic link, so the expected path is resolved
  // first.
  EXPECT_EQ(run(pwd).first, fs::canonical(folder).string() + "\n");

  ASSERT_EQ(setenv("ZENDREL_PROCESS_REPLACED", "parent", 1), 0);
  PlatformProcessOptions env;
  env.program = "/usr/bin/env";
  // An '=' is allowed in a value; the refusal test below shows that it is not allowed in a name.
  env.environment = {{"ZENDREL_PROCESS_ADDED", "a b=c"}, {"ZENDREL_PROCESS_REPLACED", "child"}};
  env.capture_output = true;
  const std::string output = run(env).first;
  // The newlines on both sides make this match a whole line, so the entry has to stand after the
  // first line of output.
  EXPECT_NE(output.find("\nZENDREL_PROCESS_ADDED=a b=c\n"), std::string::npos) << output;
  EXPECT_NE(output.find("\nZENDREL_PROCESS_REPLACED=child\n"), std::string::npos) << output;
  // Catches a child that gets both entries, the parent's and the replacement.
  EXPECT_EQ(output.find("ZENDREL_PROCESS_REPLACED=parent"), std::string::npos) << output;
  EXPECT_NE(output.find("\nPATH="), std::string::npos) << "the parent's environment is inherited";
  unsetenv("ZENDREL_PROCESS_REPLACED");

  pwd.working_folder = (folder / "missing").string();
  std::string error;
  // A missing working folder must fail the start itself, not show up later as an exit code.
  EXPECT_EQ(platform_process_start(pwd, &error), nullptr);
  EXPECT_FALSE(error.empty());
  fs::remove_all(folder);
}

TEST(PlatformProcess, RefusesWhatItCannotStartSafely) {
  struct Case {
    const char* program;
    std::vector<std::pair<std::string, std::string>> environment;
    const char* message_part;
  };
  // A program called echo is normally on the PATH, so refusing the bare name shows that no search
  // is made. The last two cases name a real program, which leaves the variable name as the reason
  // to refuse.
  const Case cases[] = {
      {"echo", {}, "not absolute"},
      {"bin/echo", {}, "not absolute"},
      {"", {}, "not absolute"},
      {"/nonexistent-zendrel-folder/tool", {}, "cannot start"},
      {"/bin/echo", {{"", "x"}}, "bad environment variable name"},
      {"/bin/echo", {{"A=B", "x"}}, "bad environment variable name"},
  };
  for (const Case& c : cases) {
    PlatformProcessOptions options;
    options.program = c.program;
    options.environment = c.environment;
    std::string error;
    EXPECT_EQ(platform_process_start(options, &error), nullptr) << c.program;
    EXPECT_NE(error.find(c.message_part), std::string::npos) << c.program << ": " << error;
  }
}

TEST(PlatformProcess, TimedWaitGivesUpAndKillEndsTheWholeGroup) {
  PlatformProcessOptions options;
  options.program = PLATFORM_SPAWN_HELPER;
  options.capture_output = true;
  std::string error;
  PlatformProcess* process = platform_process_start(options, &error);
  ASSERT_NE(process, nullptr) << error;

  // The helper prints the id of the child it started (our grandchild).
  std::string line;
  // Reading one byte at a time stops right after the id. Reading to the end would block while the
  // helper sleeps.
  char c;
  while (platform_process_read(process, &c, 1) == 1 && c != '\n') line += c;
  const int grandchild = std::stoi(line);
  ASSERT_GT(grandchild, 0);
  EXPECT_FALSE(process_ended(grandchild));

  int exit_code = -1;
  EXPECT_EQ(platform_process_wait_for(process, 50, &exit_code), PlatformWaitResult::timed_out);
  platform_process_kill(process);
  EXPECT_EQ(platform_process_wait_for(process, 60000, &exit_code), PlatformWaitResult::exited);
  // Death by a signal is reported as 128 plus its number, here 128 + 9 = 137.
  EXPECT_EQ(exit_code, 128 + SIGKILL);

  // The grandchild is not ours to wait for, and its state can change a little after the kill, so
  // it is polled.
  bool ended = false;
  for (int i = 0; i < 6000 && !ended; ++i) {  // a stuck guard of 60 s
    ended = process_ended(grandchild);
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(ended) << "grandchild " << grandchild << " still runs";
  if (!ended) kill(grandchild, SIGKILL);
  platform_process_close(process);
}

TEST(PlatformProcess, TimedWaitSeesAQuickExitAndCloseEndsARunningChild) {
  PlatformProcessOptions quick;
  quick.program = "/bin/true";
  PlatformProcess* process = platform_process_start(quick, nullptr);
  ASSERT_NE(process, nullptr);
  int exit_code = -1;
  EXPECT_EQ(platform_process_wait_for(process, 10000, &exit_code), PlatformWaitResult::exited);
  EXPECT_EQ(exit_code, 0);
  platform_process_close(process);

  PlatformProcessOptions slow;
  slow.program = "/bin/sleep";
  slow.arguments = {"300"};
  process = platform_process_start(slow, nullptr);
  ASSERT_NE(process, nullptr);
  // The id is taken before close, which ends the use of the handle.
  const int pid = platform_process_id(process);
  platform_process_close(process);
  EXPECT_TRUE(process_ended(pid));  // reaped by close: no process, not even a zombie
}

TEST(PlatformProcess, LowerPriorityRunsTheChildBelowTheParent) {
  // -1 is a valid priority as well as the error result, so errno is cleared first and decides.
  errno = 0;
  const int own = getpriority(PRIO_PROCESS, 0);
  ASSERT_EQ(errno, 0);
  if (own >= 19) GTEST_SKIP() << "the parent already runs at the lowest priority";
  for (bool lower : {false, true}) {
    // A larger number means a lower priority. Running with the option off as well shows that the
    // option makes the difference, and the long sleep keeps the child alive while it is asked.
    PlatformProcessOptions options;
    options.program = "/bin/sleep";
    options.arguments = {"300"};
    options.lower_priority = lower;
    PlatformProcess* process = platform_process_start(options, nullptr);
    ASSERT_NE(process, nullptr);
    errno = 0;
    const int child = getpriority(PRIO_PROCESS, static_cast<id_t>(platform_process_id(process)));
    EXPECT_EQ(errno, 0);
    if (lower) {
      EXPECT_GT(child, own);
    } else {
      EXPECT_EQ(child, own);
    }
    platform_process_close(process);
  }
}
