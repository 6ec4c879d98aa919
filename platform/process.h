#pragma once
// Child processes started from a program file and an argument vector, never through a shell.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PlatformProcess;

struct PlatformProcessOptions {
  std::string program;                                            // absolute path of the program file
  std::vector<std::string> arguments;                             // arguments after the program's own name
  std::string working_folder;                                     // empty: the parent's current folder
  std::vector<std::pair<std::string, std::string>> environment;  // added to the parent's (same name: replaced)
  bool capture_output = false;                                    // standard output into a pipe read by the parent
  bool capture_errors_too = false;                                // with capture_output: standard error into the same pipe
  bool lower_priority = false;                                    // run below the parent's priority
  bool null_input = false;                                        // standard input reads /dev/null
  bool end_with_parent = false;                                   // ended when this program ends, however it ends
};

enum class PlatformWaitResult { exited, timed_out, failed };

// Starts the child in a process group of its own; null on failure with the reason in *error (when given).
PlatformProcess* platform_process_start(const PlatformProcessOptions& options, std::string* error);

// The child's process id.
int platform_process_id(const PlatformProcess* process);

// Reads captured output: bytes read, 0 at the end of the output (or nothing captured), -1 on error.
long platform_process_read(PlatformProcess* process, void* buffer, size_t size);

// Waits for the child to end; its exit code (128 + signal number when a signal ended it) into *exit_code.
bool platform_process_wait(PlatformProcess* process, int* exit_code);

// Like platform_process_wait, giving up after `milliseconds`.
PlatformWaitResult platform_process_wait_for(PlatformProcess* process, uint32_t milliseconds, int* exit_code);

// Ends the child and every process of its group at once (no chance to clean up); wait afterwards to reap it.
void platform_process_kill(PlatformProcess* process);

// Releases the record; a child still running is ended with its group and reaped first. Nothing for null.
void platform_process_close(PlatformProcess* process);
