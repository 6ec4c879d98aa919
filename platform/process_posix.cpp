#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>

extern char** environ;

struct PlatformProcess {
  pid_t pid = -1;
  int output = -1;  // read end of the output pipe, or -1
  bool reaped = false;
  int exit_code = -1;
};

namespace {

void set_error(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// One non-blocking (or blocking) reap attempt: 1 reaped, 0 still running, -1 error.
int try_reap(PlatformProcess* process, bool block) {
  if (process->reaped) return 1;
  int status = 0;
  pid_t result;
  do {
    result = waitpid(process->pid, &status, block ? 0 : WNOHANG);
  } while (result < 0 && errno == EINTR);
  if (result < 0) return -1;
  if (result == 0) return 0;
  process->reaped = true;
  process->exit_code = exit_code_of(status);
  return 1;
}

uint64_t now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

// The parent's environment with the requested variables added or replaced.
std::vector<std::string> child_environment(const PlatformProcessOptions& options) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    const size_t name_length = equals != nullptr ? static_cast<size_t>(equals - *entry) : std::strlen(*entry);
    const bool replaced = std::any_of(options.environment.begin(), options.environment.end(), [&](const auto& variable) {
      return variable.first.size() == name_length && std::memcmp(variable.first.data(), *entry, name_length) == 0;
    });
    if (!replaced) entries.emplace_back(*entry);
  }
  for (const auto& [name, value] : options.environment) entries.push_back(name + "=" + value);
  return entries;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts a child that the kernel ends when this program ends, however it ends
// (an exit, a crash, a kill): fork, the end-with-parent signal, then the same
// set-up posix_spawn makes (group, signals, descriptors, folder) and exec. An
// exec failure comes back through a close-on-exec pipe. 0 or an errno value.
int spawn_ending_with_parent(pid_t* pid_out, const PlatformProcessOptions& options, char* const* argv,
                             char* const* envp, int output_end) {
  int status_pipe[2];
  if (pipe2(status_pipe, O_CLOEXEC) != 0) return errno;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    const int err = errno;
    close(status_pipe[0]);
    close(status_pipe[1]);
    return err;
  }
  if (pid == 0) {
    // Only async-signal-safe calls from here to the exec.
    int err = 0;
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) err = ESRCH;
    if (err == 0) setpgid(0, 0);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; err == 0 && sig < NSIG; ++sig)
      if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &dfl, nullptr);
    sigset_t empty_mask;
    sigemptyset(&empty_mask);
    if (err == 0) sigprocmask(SIG_SETMASK, &empty_mask, nullptr);
    if (err == 0 && output_end >= 0) {
      if (dup2(output_end, STDOUT_FILENO) < 0) err = errno;
      if (err == 0 && options.capture_errors_too && dup2(output_end, STDERR_FILENO) < 0) err = errno;
    }
    if (err == 0 && options.null_input) {
      const int fd = open("/dev/null", O_RDONLY);
      if (fd < 0 || dup2(fd, STDIN_FILENO) < 0) err = errno;
      if (fd > STDIN_FILENO) close(fd);
    }
    if (err == 0 && !options.working_folder.empty() && chdir(options.working_folder.c_str()) != 0) err = errno;
    if (err == 0) {
      execve(options.program.c_str(), argv, envp);
      err = errno;
    }
    ssize_t ignored = write(status_pipe[1], &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  close(status_pipe[1]);
  int child_error = 0;
  ssize_t got;
  do {
    got = read(status_pipe[0], &child_error, sizeof child_error);
  } while (got < 0 && errno == EINTR);
  close(status_pipe[0]);
  if (got == (ssize_t)sizeof child_error) {
    waitpid(pid, nullptr, 0);
    return child_error ? child_error : ECHILD;
  }
  *pid_out = pid;
  return 0;
}

}  // namespace

PlatformProcess* platform_process_start(const PlatformProcessOptions& options, std::string* error) {
  if (options.program.empty() || options.program[0] != '/') {
    set_error(error, "program path is not absolute: \"" + options.program + "\"");
    return nullptr;
  }
  for (const auto& variable : options.environment) {
    if (variable.first.empty() || variable.first.find('=') != std::string::npos) {
      set_error(error, "bad environment variable name: \"" + variable.first + "\"");
      return nullptr;
    }
  }

  std::vector<std::string> argument_texts;
  argument_texts.push_back(options.program);
  argument_texts.insert(argument_texts.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv = pointers_to(argument_texts);
  std::vector<std::string> environment_texts = child_environment(options);
  std::vector<char*> envp = pointers_to(environment_texts);

  int pipe_ends[2] = {-1, -1};
  if (options.capture_output && pipe2(pipe_ends, O_CLOEXEC) != 0) {
    set_error(error, std::string("cannot create the output pipe: ") + std::strerror(errno));
    return nullptr;
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  if (options.capture_output) {
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    if (options.capture_errors_too) posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  }
  if (options.null_input) posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!options.working_folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.working_folder.c_str());

  // A group of its own lets the child be ended together with its children;
  // signal dispositions and the mask start from the defaults.
  sigset_t defaults;
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  sigset_t empty_mask;
  sigemptyset(&empty_mask);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &empty_mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  const int result =
      options.end_with_parent
          ? spawn_ending_with_parent(&pid, options, argv.data(), envp.data(), options.capture_output ? pipe_ends[1] : -1)
          : posix_spawn(&pid, options.program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (options.capture_output) close(pipe_ends[1]);
  if (result != 0) {
    if (options.capture_output) close(pipe_ends[0]);
    set_error(error, "cannot start \"" + options.program + "\": " + std::strerror(result));
    return nullptr;
  }

  if (options.lower_priority) {
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, 0);
    if (errno == 0) setpriority(PRIO_PROCESS, static_cast<id_t>(pid), std::min(own + 5, 19));
  }

  auto* process = new (std::nothrow) PlatformProcess();
  if (process == nullptr) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (options.capture_output) close(pipe_ends[0]);
    set_error(error, "out of memory");
    return nullptr;
  }
  process->pid = pid;
  process->output = options.capture_output ? pipe_ends[0] : -1;
  return process;
}

int platform_process_id(const PlatformProcess* process) { return process != nullptr ? process->pid : -1; }

long platform_process_read(PlatformProcess* process, void* buffer, size_t size) {
  if (process == nullptr || buffer == nullptr) return -1;
  if (process->output < 0 || size == 0) return 0;
  ssize_t count;
  do {
    count = read(process->output, buffer, size);
  } while (count < 0 && errno == EINTR);
  return static_cast<long>(count);
}

bool platform_process_wait(PlatformProcess* process, int* exit_code) {
  if (process == nullptr || try_reap(process, true) != 1) return false;
  if (exit_code != nullptr) *exit_code = process->exit_code;
  return true;
}

PlatformWaitResult platform_process_wait_for(PlatformProcess* process, uint32_t milliseconds, int* exit_code) {
  if (process == nullptr) return PlatformWaitResult::failed;
  const uint64_t deadline = now_ms() + milliseconds;
  uint32_t step_us = 200;
  for (;;) {
    const int state = try_reap(process, false);
    if (state < 0) return PlatformWaitResult::failed;
    if (state == 1) {
      if (exit_code != nullptr) *exit_code = process->exit_code;
      return PlatformWaitResult::exited;
    }
    const uint64_t now = now_ms();
    if (now >= deadline) return PlatformWaitResult::timed_out;
    // Poll often at first, then less, never past the deadline.
    const uint64_t left_us = (deadline - now) * 1000u;
    usleep(static_cast<useconds_t>(std::min<uint64_t>(step_us, left_us)));
    step_us = std::min<uint32_t>(step_us * 2, 10000);
  }
}

void platform_process_kill(PlatformProcess* process) {
  if (process == nullptr) return;
  // The group outlives its leader while members remain, so its id cannot be
  // taken by an unrelated process in the meantime.
  kill(-process->pid, SIGKILL);
  if (!process->reaped) kill(process->pid, SIGKILL);
}

void platform_process_close(PlatformProcess* process) {
  if (process == nullptr) return;
  if (!process->reaped) {
    platform_process_kill(process);
    try_reap(process, true);
  }
  if (process->output >= 0) close(process->output);
  delete process;
}
