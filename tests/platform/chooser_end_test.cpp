// A dialog open while its program ends, however the program ends (killed,
// asked to end, crashed, exited), is ended with it: the file chooser the
// program starts, and a message box's dialog program started by a library.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "host/common/x_window.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

bool process_ended(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string line;
  std::getline(stat, line);
  const size_t close_paren = line.rfind(')');
  return close_paren != std::string::npos && close_paren + 2 < line.size() &&
         (line[close_paren + 2] == 'Z' || line[close_paren + 2] == 'X');
}

TEST(ChooserEnd, TheDialogEndsWithItsProgram) {
  const fs::path dir = fs::temp_directory_path() / ("chooser_end_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path chooser = dir / "chooser";
  const fs::path pid_file = dir / "chooser.pid";
  // A dialog that never answers; its pid is its shell's, kept by exec.
  std::ofstream(chooser) << "#!/bin/sh\necho $$ > '" << pid_file.string() << ".tmp' && mv '" << pid_file.string()
                         << ".tmp' '" << pid_file.string() << "'\nexec sleep 60\n";
  fs::permissions(chooser, fs::perms::owner_all);

  for (const char* how : {"wait", "crash", "exit"}) {
    SCOPED_TRACE(how);
    std::error_code ec;
    fs::remove(pid_file, ec);
    PlatformProcessOptions o;
    o.program = CHOOSER_HELPER;
    o.arguments = {chooser.string(), how, pid_file.string()};
    o.null_input = true;
    std::string error;
    PlatformProcess* program = platform_process_start(o, &error);
    ASSERT_NE(program, nullptr) << error;
    int dialog = 0;
    // Stuck guards only: 60 s each (10 ms steps).
    for (int i = 0; i < 6000 && dialog == 0; ++i) {
      std::ifstream in(pid_file);
      if (!(in >> dialog)) dialog = 0;
      if (dialog == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(dialog, 0) << "stuck: the dialog did not start in 60 s";
    if (std::string(how) == "wait") kill(platform_process_id(program), SIGKILL);
    int code = -1;
    ASSERT_EQ(platform_process_wait_for(program, 60000, &code), PlatformWaitResult::exited)
        << "stuck: the program's end did not come in 60 s";
    platform_process_close(program);
    bool ended = false;
    for (int i = 0; i < 6000 && !ended; ++i) {
      ended = process_ended(dialog);
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended) << "stuck: the dialog (pid " << dialog << ") outlived its program by 60 s";
    if (!ended) kill(dialog, SIGKILL);
  }
  fs::remove_all(dir);
}

}  // namespace

namespace {

// A message box whose dialog program runs as a child process: ended with the
// program when the program is asked to end, crashes or exits.
TEST(DialogEnd, AMessageBoxChildEndsWithItsProgram) {
  const fs::path dir = fs::temp_directory_path() / ("dialog_end_" + std::to_string(getpid()));
  fs::create_directories(dir);
  host_test::PrivateXServer x;
  std::string error;
  ASSERT_TRUE(x.start(ZENDREL_XVFB, dir, 600, 659, &error)) << error;
  const fs::path pid_file = dir / "dialog.pid";
  for (const char* how : {"terminate", "crash", "exit"}) {
    SCOPED_TRACE(how);
    std::error_code ec;
    fs::remove(pid_file, ec);
    PlatformProcessOptions o;
    o.program = DIALOG_HELPER;
    o.arguments = {how, pid_file.string()};
    o.environment = {{"DISPLAY", x.display()}, {"SDL_VIDEODRIVER", "x11"}};
    o.null_input = true;
    PlatformProcess* program = platform_process_start(o, &error);
    ASSERT_NE(program, nullptr) << error;
    const auto read_dialog = [&] {
      std::ifstream in(pid_file);
      int pid = -1;
      return in >> pid ? pid : -1;
    };
    int dialog = -1;
    int early_code = -1;
    bool ended_first = false;
    // Stuck guards only: 60 s each (10 ms steps).
    for (int i = 0; i < 6000 && dialog < 0 && !ended_first; ++i) {
      dialog = read_dialog();
      if (dialog >= 0) break;
      ended_first = platform_process_wait_for(program, 0, &early_code) == PlatformWaitResult::exited;
      if (ended_first) dialog = read_dialog();  // it may have written the file just before it ended
      else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(dialog, 0) << "the box runs as a child process"
                         << (ended_first && dialog < 0 ? "; the program ended first, code " +
                                                             std::to_string(early_code) +
                                                             " (3: no video, 4: the box closed by itself)"
                                                       : "");
    if (std::string(how) == "terminate") kill(platform_process_id(program), SIGTERM);
    int code = -1;
    ASSERT_EQ(platform_process_wait_for(program, 60000, &code), PlatformWaitResult::exited)
        << "stuck: the program's end did not come in 60 s";
    platform_process_close(program);
    if (std::string(how) == "terminate") {
      EXPECT_EQ(code, 0) << "the program left at its polling point";
    }
    bool ended = false;
    for (int i = 0; i < 6000 && !ended; ++i) {
      ended = process_ended(dialog);
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended) << "stuck: the dialog (pid " << dialog << ") outlived its program by 60 s";
    if (!ended) kill(dialog, SIGKILL);
  }
  fs::remove_all(dir);
}

}  // namespace
