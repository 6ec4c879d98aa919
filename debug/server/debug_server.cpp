// The debug server core: the listener and its I/O thread, the hand-over of one request
// at a time to the emulation thread, the reply buffer, the field readers and the
// client-named output files.
#include "debug/server/debug_server.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "debug/crash/crash_report.h"
#include "debug/crash/freeze_heartbeat.h"
#include "debug/server/frame_services.h"
#include "debug/server/neighbours.h"
#include "debug/server/server_switches.h"
#include "debug/commands/trace_hooks.h"
#include "platform/socket.h"
#include "runtime/diagnostics/lockstep.h"
#include "trace/rings.h"



namespace {

// Request states: idle, posted (waiting for the emulation thread), running, ready.
enum : int { kIdle = 0, kPosted = 1, kReady = 2, kRunning = 3 };

int s_port = 4370;
PlatformSocket s_listen = kPlatformSocketInvalid;
int s_listen_err = 0;
std::thread s_io_thread;
std::atomic<int> s_io_running{0};
std::mutex* s_io_mutex = nullptr;  // null until the server starts
std::condition_variable* s_io_req_cv = nullptr;
std::condition_variable* s_io_resp_cv = nullptr;
char s_io_req[kDebugRequestBytes];
int s_io_state = kIdle;
// Requests are numbered when posted; the emulation thread finishes only the one it
// took, and a request whose client was answered already ends without a reply.
uint64_t s_io_seq = 0;          // the number of the posted or running request
uint64_t s_io_discard_seq = 0;  // a running request whose client got "command still running"
uint64_t s_replies_handed = 0;  // replies taken by the I/O thread
int s_reply_timeout_ms = 31000;
// The whole request line must arrive within this time of the accept.
constexpr int kRequestLineMs = 5000;

char* s_resp_buf = nullptr;
size_t s_resp_cap = 0, s_resp_len = 0;
bool s_in_command = false;
bool s_quit_requested = false;

const char kPong[] = "{\"id\":0,\"ok\":true,\"pong\":true,\"io_thread\":true}\n";
const char kBusy[] = "{\"ok\":false,\"err\":\"emu busy or frozen\"}\n";
const char kStillRunning[] = "{\"ok\":false,\"err\":\"command still running\"}\n";

void heartbeat() {
    starvation_watchdog_heartbeat();
}

void append(const char* text, size_t n) {
    if (!s_in_command) return;
    const size_t need = s_resp_len + n + 2;
    if (need > s_resp_cap) {
        size_t cap = s_resp_cap ? s_resp_cap : kDebugReplyStart;
        while (cap < need && cap <= kDebugReplyMax) cap *= 2;
        if (cap > kDebugReplyMax) return;
        char* grown = static_cast<char*>(std::realloc(s_resp_buf, cap));
        if (!grown) return;
        s_resp_buf = grown;
        s_resp_cap = cap;
    }
    std::memcpy(s_resp_buf + s_resp_len, text, n);
    s_resp_len += n;
    s_resp_buf[s_resp_len++] = '\n';
    s_resp_buf[s_resp_len] = '\0';
}

size_t send_all_blocking(PlatformSocket s, const char* data, size_t length) {
    const auto start = std::chrono::steady_clock::now();
    platform_socket_send_all(s, data, length, 15000, heartbeat);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    s_tcp_send_stall_ms += static_cast<uint64_t>(ms.count());
    return static_cast<size_t>(ms.count());
}

bool has_quoted_ping(const char* line) { return std::strstr(line, "\"ping\"") != nullptr; }

// Reads the request line within the deadline (one for the whole line, so a client
// that trickles bytes cannot hold the I/O thread); false when the peer closed, a
// receive failed or the deadline passed before the line was complete.
bool read_line(PlatformSocket c, DebugLineReader& reader, std::chrono::steady_clock::time_point deadline) {
    while (!reader.complete()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        platform_socket_set_receive_timeout(c, static_cast<int>(left.count()));
        const long n = platform_socket_receive(c, reader.space(), reader.room());
        if (n <= 0) return false;
        reader.take(static_cast<size_t>(n));
    }
    return true;
}

void serve(PlatformSocket c) {
    static DebugLineReader reader;
    reader.reset();
    if (!read_line(c, reader, std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestLineMs))) return;
    const char* line = reader.line();
    if (has_quoted_ping(line)) {
        send_all_blocking(c, kPong, sizeof kPong - 1);
        return;
    }
    std::string reply;
    const char* fixed = nullptr;
    {
        std::unique_lock<std::mutex> lock(*s_io_mutex);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_reply_timeout_ms);
        // A command whose client was answered "still running" ends first: this
        // request waits for it within its own time-out, else it gets the busy reply.
        while (s_io_state == kRunning && s_io_running.load()) {
            if (s_io_resp_cv->wait_until(lock, deadline) == std::cv_status::timeout) break;
        }
        if (s_io_state == kRunning || !s_io_running.load()) {
            fixed = kBusy;
        } else {
            const uint64_t seq = ++s_io_seq;
            std::strcpy(s_io_req, line);
            s_io_state = kPosted;
            s_io_req_cv->notify_all();
            while (s_io_state != kReady && s_io_running.load()) {
                if (s_io_resp_cv->wait_until(lock, deadline) == std::cv_status::timeout && s_io_state != kReady) break;
            }
            if (s_io_state == kReady) {
                reply.assign(s_resp_buf ? s_resp_buf : "", s_resp_len);
                s_io_state = kIdle;
            } else if (s_io_state == kPosted) {
                s_io_state = kIdle;  // withdrawn: it never runs
                fixed = kBusy;
            } else {
                s_io_discard_seq = seq;  // running: its late reply goes to nobody
                fixed = kStillRunning;
            }
        }
        ++s_replies_handed;
        s_io_resp_cv->notify_all();
    }
    if (fixed) send_all_blocking(c, fixed, std::strlen(fixed));
    else if (!reply.empty()) send_all_blocking(c, reply.data(), reply.size());
}

void io_main() {
    while (s_io_running.load()) {
        const PlatformSocket c = platform_socket_accept(s_listen, 100);
        if (c == kPlatformSocketInvalid) continue;
        serve(c);
        platform_socket_close(c);
    }
}

void command_step(const char* line) {
    s_resp_len = 0;
    if (s_resp_buf) s_resp_buf[0] = '\0';
    s_in_command = true;
    if (line[0]) {
        char name[64];
        if (!json_get_str(line, "cmd", name, sizeof name)) {
            std::strncpy(name, line, sizeof name - 1);
            name[sizeof name - 1] = '\0';
            size_t n = std::strlen(name);
            while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\r')) name[--n] = '\0';
        }
        long long id = 0;
        if (!json_get_int(line, "id", &id)) id = 0;
        const DebugCommand* found = nullptr;
        for (const DebugCommand* c = debug_server_commands(); c->name; ++c)
            if (std::strcmp(c->name, name) == 0) {
                found = c;
                break;
            }
        if (found && found->handler) {
            ls_suppress_begin();
            found->handler(static_cast<int>(id), line);
            ls_suppress_end();
        } else {
            send_error(static_cast<int>(id), "unknown command");
        }
    }
    s_in_command = false;
}

[[noreturn]] void quit_now() {
    psx_crash_trace_set_exit_origin("tcp_quit");
    crash_trace_orderly_exit(g_psx_fatal_reason ? 1 : 0);
}

}  // namespace

const DebugCommand* g_debug_command_table = nullptr;
DebugServerFamilies g_debug_server_families{};

const DebugCommand* debug_server_commands() {
    static const DebugCommand empty[] = {{nullptr, nullptr}};
    return g_debug_command_table ? g_debug_command_table : empty;
}

// ---- start and stop ---------------------------------------------------------------

bool debug_server_init(int port) {
    if (s_io_mutex) return s_listen != kPlatformSocketInvalid;  // already started
    debug_control_install();
    if (port != 0 && (port < 1024 || port > 65535)) {
        std::fprintf(stdout, "quillomar: debug server port %d refused (1024-65535, or 0 for any free port)\n", port);
        std::fflush(stdout);
        return false;
    }
    if (g_debug_server_families.read_switches) g_debug_server_families.read_switches();
    platform_socket_startup();
    int error = 0;
    const char* step = "socket";
    s_listen = platform_socket_listen_loopback(port, 16, &error, &step);
    if (s_listen == kPlatformSocketInvalid) {
        s_listen_err = error ? error : -1;
        if (std::strcmp(step, "socket") == 0) std::fprintf(stdout, "quillomar: debug server socket() FAILED\n");
        else std::fprintf(stdout, "quillomar: debug server bind(%d) FAILED\n", port);
        std::fflush(stdout);
        return false;
    }
    s_listen_err = 0;
    s_port = platform_socket_local_port(s_listen);
    std::fprintf(stdout, "quillomar: debug server LISTENING on 127.0.0.1:%d\n", s_port);
    std::fflush(stdout);
    if (g_debug_server_families.sampler_start) g_debug_server_families.sampler_start();
    s_io_mutex = new (std::nothrow) std::mutex;
    s_io_req_cv = new (std::nothrow) std::condition_variable;
    s_io_resp_cv = new (std::nothrow) std::condition_variable;
    if (!s_resp_buf) {
        s_resp_buf = static_cast<char*>(std::malloc(kDebugReplyStart));
        s_resp_cap = s_resp_buf ? kDebugReplyStart : 0;
    }
    if (s_io_mutex && s_io_req_cv && s_io_resp_cv && s_resp_buf) {
        std::atexit(debug_server_shutdown);  // the threads are joined, never left running at exit
        s_io_running.store(1);
        try {
            s_io_thread = std::thread(io_main);
        } catch (...) {
            s_io_running.store(0);
        }
    }
    if (g_debug_server_families.after_listen) g_debug_server_families.after_listen();
    return true;
}

void debug_server_shutdown() {
    if (!s_io_mutex) return;
    s_io_running.store(0);
    {
        std::lock_guard<std::mutex> lock(*s_io_mutex);
        s_io_resp_cv->notify_all();
    }
    if (s_io_thread.joinable()) s_io_thread.join();
    platform_socket_close(s_listen);
    s_listen = kPlatformSocketInvalid;
    if (g_debug_server_families.sampler_stop) g_debug_server_families.sampler_stop();
    platform_socket_cleanup();
}

void debug_server_get_status(int* listening, int* port, int* last_error) {
    if (listening) *listening = s_listen != kPlatformSocketInvalid ? 1 : 0;
    if (port) *port = s_port;
    if (last_error) *last_error = s_listen_err;
}

int debug_server_is_connected() { return 0; }
int debug_server_check_watchpoints() { return debug_server_fmv_quiet(); }
void debug_server_set_reply_timeout_ms(int ms) { s_reply_timeout_ms = ms > 0 ? ms : 31000; }

extern "C" void debug_server_wait_if_paused(void) {}

extern "C" void debug_server_poll(void) {
    heartbeat();
    if (!s_io_mutex || s_in_command) return;
    static char line[kDebugRequestBytes];
    uint64_t seq;
    {
        std::lock_guard<std::mutex> lock(*s_io_mutex);
        if (s_io_state != kPosted) return;
        std::strcpy(line, s_io_req);
        s_io_state = kRunning;
        seq = s_io_seq;
    }
    command_step(line);
    uint64_t handed;
    {
        std::unique_lock<std::mutex> lock(*s_io_mutex);
        // Only the request this step took is finished here.
        if (s_io_state == kRunning && s_io_seq == seq) {
            s_io_state = s_io_discard_seq == seq ? kIdle : kReady;
            s_io_resp_cv->notify_all();
        }
        handed = s_replies_handed;
        if (s_quit_requested) {
            // Wait up to 2 s for the reply to be handed to the client.
            s_io_resp_cv->wait_for(lock, std::chrono::seconds(2),
                                   [&] { return s_replies_handed != handed || !s_io_running.load(); });
        }
    }
    if (s_quit_requested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the send finish
        quit_now();
    }
}

void debug_server_request_quit() { s_quit_requested = true; }

const char* debug_server_run_line(const char* line, size_t* length) {
    static char copy[kDebugRequestBytes];
    std::strncpy(copy, line ? line : "", sizeof copy - 1);
    copy[sizeof copy - 1] = '\0';
    command_step(copy);
    s_quit_requested = false;  // only the server's own step leaves the process
    if (length) *length = s_resp_len;
    return s_resp_buf ? s_resp_buf : "";
}

// ---- the request line reader ---------------------------------------------------------

void DebugLineReader::reset() {
    got_ = 0;
    complete_ = false;
    buf_[0] = '\0';
}

bool DebugLineReader::take(size_t n) {
    if (complete_) return true;
    if (n > room()) n = room();
    const size_t from = got_;
    got_ += n;
    buf_[got_] = '\0';
    if (char* lf = static_cast<char*>(std::memchr(buf_ + from, '\n', n))) {
        *lf = '\0';
        if (lf > buf_ && lf[-1] == '\r') lf[-1] = '\0';
        complete_ = true;
    } else if (got_ == kDebugRequestBytes - 1) {
        // 8191 bytes without a line feed are the line.
        if (buf_[got_ - 1] == '\r') buf_[got_ - 1] = '\0';
        complete_ = true;
    }
    return complete_;
}

// ---- replies ---------------------------------------------------------------------

void debug_server_send_line(const char* text) {
    if (text) append(text, std::strlen(text));
}

void debug_server_send_fmt(const char* format, ...) {
    if (!s_in_command) return;
    char local[65536];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(local, sizeof local, format, ap);
    va_end(ap);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof local) {
        append(local, static_cast<size_t>(n));
        return;
    }
    char* heap = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
    if (!heap) return;
    va_start(ap, format);
    std::vsnprintf(heap, static_cast<size_t>(n) + 1, format, ap);
    va_end(ap);
    append(heap, static_cast<size_t>(n));
    std::free(heap);
}

void send_ok(int id) { debug_server_send_fmt("{\"id\":%d,\"ok\":true}", id); }
void send_error(int id, const char* text) { debug_server_send_fmt("{\"id\":%d,\"ok\":false,\"error\":\"%s\"}", id, text); }

// ---- field readers -----------------------------------------------------------------

namespace {

const char* value_of(const char* line, const char* key) {
    if (!line || !key) return nullptr;
    char quoted[80];
    const int n = std::snprintf(quoted, sizeof quoted, "\"%s\"", key);
    if (n < 0 || static_cast<size_t>(n) >= sizeof quoted) return nullptr;
    const char* p = std::strstr(line, quoted);
    if (!p) return nullptr;
    p += n;
    while (*p == ' ' || *p == ':') ++p;
    return p;
}

}  // namespace

char* json_get_str(const char* line, const char* key, char* out, size_t size) {
    const char* p = value_of(line, key);
    if (!p || !out || size == 0) return nullptr;
    size_t n = 0;
    if (*p == '"') {
        ++p;
        while (p[n] && p[n] != '"' && n < size - 1) {
            out[n] = p[n];
            ++n;
        }
        out[n] = '\0';
        return out;
    }
    while (p[n] && p[n] != '\n' && p[n] != '\r' && p[n] != ' ' && p[n] != ',' && p[n] != '}' && n < size - 1) {
        out[n] = p[n];
        ++n;
    }
    out[n] = '\0';
    bool digits = n > 0;
    for (size_t i = 0; i < n; ++i)
        if (out[i] < '0' || out[i] > '9') digits = false;
    if (digits) std::snprintf(out, size, "0x%llX", std::strtoull(out, nullptr, 10));
    return out;
}

bool json_get_int(const char* line, const char* key, long long* value) {
    const char* p = value_of(line, key);
    if (!p) return false;
    if (*p == '"') ++p;
    if (*p != '-' && (*p < '0' || *p > '9')) return false;
    if (value) *value = std::strtoll(p, nullptr, 0);
    return true;
}

long long json_get_int_or(const char* line, const char* key, long long fallback) {
    long long v;
    return json_get_int(line, key, &v) ? v : fallback;
}

bool json_get_hex(const char* line, const char* key, uint32_t* value) {
    char text[32];
    if (!json_get_str(line, key, text, sizeof text) || !text[0]) return false;
    const char* p = text;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(p, &end, 16);
    if (end == p) return false;
    if (value) *value = static_cast<uint32_t>(v);
    return true;
}

// ---- client-named files -------------------------------------------------------------

bool debug_bare_name_ok(const char* name) {
    if (!name || !name[0] || name[0] == '.') return false;
    size_t n = 0;
    for (const char* p = name; *p; ++p, ++n) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c >= 0x7F || c == '/' || c == '\\' || c == ':' || c == '"') return false;
    }
    return n <= 128;
}

struct DebugOutFile {
    FILE* stream;
    std::string temp, final_path;
};

DebugOutFile* debug_out_open(const char* name) {
    if (!debug_bare_name_ok(name)) return nullptr;
    if (!diagnostics_folder()[0] && !diagnostics_choose_default_folder()) return nullptr;
    char path[4352];
    if (!diagnostics_path(name, path, sizeof path)) return nullptr;
    auto* f = new (std::nothrow) DebugOutFile{nullptr, {}, path};
    if (!f) return nullptr;
    for (int attempt = 0; attempt < 16 && !f->stream; ++attempt) {
        f->temp = std::string(diagnostics_folder()) + "/.tmp_" + std::to_string(::getpid()) + "_" +
                  std::to_string(attempt) + "_" + name;
        const int fd = open(f->temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            break;
        }
        f->stream = fdopen(fd, "wb");
        if (!f->stream) {
            close(fd);
            unlink(f->temp.c_str());
        }
    }
    if (!f->stream) {
        delete f;
        return nullptr;
    }
    return f;
}

FILE* debug_out_stream(DebugOutFile* f) { return f ? f->stream : nullptr; }

bool debug_out_commit(DebugOutFile* f) {
    if (!f) return false;
    bool ok = std::fflush(f->stream) == 0 && !std::ferror(f->stream);
    if (std::fclose(f->stream) != 0) ok = false;
    if (ok) ok = std::rename(f->temp.c_str(), f->final_path.c_str()) == 0;
    if (!ok) unlink(f->temp.c_str());
    delete f;
    return ok;
}

void debug_out_abandon(DebugOutFile* f) {
    if (!f) return;
    std::fclose(f->stream);
    unlink(f->temp.c_str());
    delete f;
}
