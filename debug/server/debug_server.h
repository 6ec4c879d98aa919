#pragma once
// The TCP debug server: one request line per connection on 127.0.0.1, answered with
// JSON lines. The I/O thread accepts and reads; every command but the liveness ping runs
// on the emulation thread at its polling points (debug_server_poll). Nothing is
// allocated, listened on or threaded before debug_server_init.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "runtime/cpu/cpu_state.h"

constexpr size_t kDebugRequestBytes = 8192;
constexpr size_t kDebugReplyStart = 65536;
constexpr size_t kDebugReplyMax = 67108864;
constexpr int kDebugCommandCount = 356;

using DebugCommandHandler = void (*)(int id, const char* line);
struct DebugCommand {
    const char* name;
    DebugCommandHandler handler;  // null: the command's family is not built (unknown command)
};

extern "C" {
void debug_server_poll(void);
void debug_server_wait_if_paused(void);
}

// Starts the server on the port (1024-65535, or 0 for an ephemeral port); any other
// port is refused with a message. Reads the start-up switches first. Returns whether
// the server listens.
bool debug_server_init(int port);
void debug_server_shutdown();
void debug_server_get_status(int* listening, int* port, int* last_error);
// Asks the running command step to leave the process once its reply is handed out.
void debug_server_request_quit();
int debug_server_is_connected();
int debug_server_check_watchpoints();
// The emulation thread's wait for a reply to be handed out (the time-out of the
// I/O thread, 31 s by default); tests shorten it.
void debug_server_set_reply_timeout_ms(int ms);

// Reply collection: only inside a command.
void debug_server_send_line(const char* text);
void debug_server_send_fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
void send_ok(int id);
void send_error(int id, const char* text);

// The field readers: the string reader (null when the key is absent) and the numeric
// reader (true with the value when present and numeric).
char* json_get_str(const char* line, const char* key, char* out, size_t size);
bool json_get_int(const char* line, const char* key, long long* value);
long long json_get_int_or(const char* line, const char* key, long long fallback);
// A hexadecimal address or value field (with or without 0x); false when absent or empty.
bool json_get_hex(const char* line, const char* key, uint32_t* value);

// The request line reader: the bytes of one connection as they arrive, in any split,
// to one line of at most 8191 bytes ending at the first line feed (a carriage return
// before it dropped); 8191 bytes without a line feed are the line (a carriage return
// in the last place dropped). Bytes after the line feed are ignored.
class DebugLineReader {
public:
    DebugLineReader() { reset(); }
    void reset();
    // Where the next receive puts its bytes, and how many it may take (0 once complete).
    char* space() { return buf_ + got_; }
    size_t room() const { return complete_ ? 0 : kDebugRequestBytes - 1 - got_; }
    // Takes n bytes received at space() (at most room()); true once the line is complete.
    bool take(size_t n);
    bool complete() const { return complete_; }
    // The line, terminated (its text so far while not complete).
    const char* line() const { return buf_; }

private:
    char buf_[kDebugRequestBytes];
    size_t got_ = 0;
    bool complete_ = false;
};

// The command table, in its fixed order, ended by a null name. The command
// families fill it as the program starts (server/command_table.cpp, kept by the
// debug_commands_filling link target, which the program links); a program
// without them (the core's tests, which link the crash handling alone) has an
// empty table, and every command answers "unknown command".
const DebugCommand* debug_server_commands();
extern const DebugCommand* g_debug_command_table;
// The command families' part of the server's start and stop, filled with the
// table: the start-up switches read before listening, the rings armed once
// listening, the phase sampler thread. Each may be null (nothing to do).
struct DebugServerFamilies {
    void (*read_switches)();
    void (*after_listen)();
    void (*sampler_start)();
    void (*sampler_stop)();
};
extern DebugServerFamilies g_debug_server_families;
// Runs one request line as the emulation thread's command step does (the fuzz target
// and tests use it), collecting the reply; returns the reply text (valid until the next
// command).
const char* debug_server_run_line(const char* line, size_t* length);

// Client-named output files: a bare name (no separator, not "." or "..", no leading
// dot, no quote, 1-128 printable characters) in the diagnostics folder. False for
// anything else.
bool debug_bare_name_ok(const char* name);
// Opens the temporary file of a bare name in the diagnostics folder (O_NOFOLLOW,
// O_EXCL); the caller writes, then commits (rename) or abandons. Null when refused.
struct DebugOutFile;
DebugOutFile* debug_out_open(const char* name);
FILE* debug_out_stream(DebugOutFile* f);
bool debug_out_commit(DebugOutFile* f);
void debug_out_abandon(DebugOutFile* f);
constexpr const char* kBareNameError = "path must be a bare file name";



