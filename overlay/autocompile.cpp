// The background compiler: starts the configured compile command as a child
// process (argument vector, no shell, its own process group, below normal
// priority, standard input from /dev/null), reads its output line by line,
// prepares each module it announces on a worker thread and commits it to the
// loader on the emulation thread. Offered to the runtime as the code provider.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "overlay/overlay_capture.h"
#include "overlay/overlay_loader.h"
#include "platform/clock.h"
#include "platform/process.h"

namespace {

// Longest command accepted, counted over the words joined by single spaces: 8191 characters pass,
// 8192 disable autocompile.
constexpr size_t kCmdCap = 8191;
constexpr size_t kLineCap = 1023;
// Size of the kept output tail. Older bytes fall out at the front, so the newest 8192 remain for
// the failure message, the status and the search for a result line.
constexpr size_t kOutCap = 8192;
constexpr size_t kPublishPathCap = 767;

std::vector<std::string> s_args;  // the command as an argument vector; empty = not configured
std::string s_cmd;                // the command as configured or built (for messages)
std::string s_program;            // absolute path of the first word, "" when it did not resolve
std::string s_cwd, s_cache_dir, s_captures;
// Fifteen minutes, 900000 ms. Zero switches the limit off, because the poll tests the value before
// it compares times.
uint64_t s_run_limit_ms = 15ull * 60ull * 1000ull;

// Guards the queues, the output buffers and the per-run flags that the emulation thread shares
// with the two worker threads. Both objects are created by the first configure call and are null
// before it, so entry points check s_out_lock_init before locking.
std::mutex* s_out_lock = nullptr;
std::condition_variable* s_publish_cv = nullptr;
bool s_out_lock_init = false;
// 0 is idle, 1 is a run in progress, 2 means the prepare thread has drained all input and the poll
// may finish the run. The request stores 1, the prepare thread 2, and the poll, the shutdown and a
// failed thread start go back to 0.
std::atomic<int> s_state{0};
PlatformProcess* s_proc = nullptr;
std::thread s_watch_thread, s_prepare_thread;
uint64_t s_run_started_ms = 0;
bool s_reaping = false;      // the watch thread owns the process record (waiting for its end)
bool s_kill_wanted = false;  // end the child (time limit or shutdown)
bool s_timed_out = false;

char s_out[kOutCap];
size_t s_out_len = 0;
// The line being assembled across reads, with one extra byte for the terminator that finish_line
// writes.
char s_child_line[kLineCap + 1];
size_t s_child_line_len = 0;
bool s_child_line_overflow = false;

std::atomic<int> s_exit_code{-1};
unsigned s_shard_ok = 0, s_shard_fail = 0, s_shard_skipped = 0;
bool s_shard_result_seen = false;
unsigned s_runs = 0, s_fails = 0, s_consecutive_fails = 0, s_rescans = 0, s_shard_fail_total = 0;
uint64_t s_retry_not_before_ms = 0;
// Set once and not cleared by a later good run, so the long console warning appears at most once
// per process.
bool s_reported_broken = false;
std::string s_degraded;
bool s_degraded_set = false;

// One announced module. It waits in the raw queue with only its path, then moves to the ready
// queue once prepared is filled in. Whoever pops a node must delete it.
struct PublishNode {
    PublishNode* next = nullptr;
    OverlayPreparedModule* prepared = nullptr;
    std::string path;
};
PublishNode *s_publish_raw_head = nullptr, *s_publish_raw_tail = nullptr;
PublishNode *s_publish_ready_head = nullptr, *s_publish_ready_tail = nullptr;
// The ready queue is used as a single slot, so this is 0 or 1.
unsigned s_publish_ready_count = 0;
unsigned s_publish_preparing = 0;
// commit_active covers the time the emulation thread commits without the lock. input_done says the
// child has ended and no more paths will come. stop tells the prepare thread to leave without
// draining the raw queue.
bool s_publish_commit_active = false, s_publish_input_done = false, s_publish_stop = false;
// The three _run counters restart with each request, and a nonzero value in any of them makes the
// run count as failed. The prepare counts below keep adding up across runs, unlike the prepare
// times.
unsigned s_publish_drops_run = 0, s_publish_parse_fail_run = 0, s_publish_load_fail_run = 0;
unsigned s_publish_ready_highwater = 0, s_publish_prepare_count = 0, s_publish_prepare_fail = 0;
unsigned s_publish_prepare_retry = 0, s_publish_prepare_giveup = 0;
uint64_t s_publish_prepare_total_us = 0, s_publish_prepare_max_us = 0, s_publish_prepare_last_us = 0;

uint64_t now_ms() { return platform_mono_ms(); }

// Keeps the first reason only; later calls return at once, so the root cause is not overwritten by
// the failures that follow from it. Text beyond 599 characters is cut.
void autocompile_set_degraded(const char* format, ...) __attribute__((format(printf, 1, 2)));
void autocompile_set_degraded(const char* format, ...) {
    if (s_degraded_set) return;
    char b[600];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(b, sizeof b, format, ap);
    va_end(ap);
    s_degraded = b;
    s_degraded_set = true;
}

void push(PublishNode*& head, PublishNode*& tail, PublishNode* n) {
    n->next = nullptr;
    if (tail)
        tail->next = n;
    else
        head = n;
    tail = n;
}

PublishNode* pop(PublishNode*& head, PublishNode*& tail) {
    PublishNode* n = head;
    if (n) {
        head = n->next;
        // Without this reset the next push would link through a node the caller has already
        // deleted.
        if (!head) tail = nullptr;
    }
    return n;
}

// Accepts any number of further name=digits fields after the three known ones, so the result line
// can grow. " cached=3" passes; " cached=3x" fails because a blank or the end must follow the
// digits.
bool is_result_tail(const char* rest) {
    const char* p = rest;
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
        if (!*p) return true;
        const char* name = p;
        while ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '_') ++p;
        if (p == name || *p != '=') return false;
        ++p;
        const char* digits = p;
        while (*p >= '0' && *p <= '9') ++p;
        if (p == digits) return false;
        if (*p && *p != ' ' && *p != '\t' && *p != '\r') return false;
    }
}

bool parse_result_line(const char* line, unsigned* ok, unsigned* failed, unsigned* skipped) {
    // %n is not counted in the return value, so used staying at -1 is the separate sign that the
    // scan did not get to the end of the format.
    int used = -1;
    unsigned a = 0, b = 0, c = 0;
    if (std::sscanf(line, "PSX_SHARD_RESULT ok=%u failed=%u skipped=%u%n", &a, &b, &c, &used) != 3 || used < 0)
        return false;
    // Checked before the outputs are written, so a refused line leaves the previous counts
    // untouched.
    if (!is_result_tail(line + used)) return false;
    *ok = a, *failed = b, *skipped = c;
    return true;
}

// One finished line of the child's output (under the lock).
void finish_line() {
    s_child_line[s_child_line_len] = '\0';
    // A line longer than 1023 characters has lost its end, so it is not parsed, even if it starts
    // like a known one. It still counts against the run.
    if (s_child_line_overflow) {
        ++s_publish_parse_fail_run;
    } else if (parse_result_line(s_child_line, &s_shard_ok, &s_shard_fail, &s_shard_skipped)) {
        // A later result line overwrites the counts of an earlier one. The counts are not summed.
        s_shard_result_seen = true;
    } else if (std::strncmp(s_child_line, "PSX_SHARD_PUBLISHED ", 20) == 0 && s_child_line[20]) {
        const char* path = s_child_line + 20;
        // The prefix is 20 characters, so a path of 768 to 1003 characters still fits the line
        // buffer and is refused here; a longer one has already set the overflow flag.
        if (std::strlen(path) > kPublishPathCap) {
            ++s_publish_parse_fail_run;
        } else {
            auto* n = new (std::nothrow) PublishNode();
            if (!n) {
                ++s_publish_drops_run;
            } else {
                n->path = path;
                push(s_publish_raw_head, s_publish_raw_tail, n);
                s_publish_cv->notify_all();
            }
        }
    }
    s_child_line_len = 0;
    s_child_line_overflow = false;
}

// Keeps the last kOutCap bytes. With 8000 bytes held and 1000 arriving, drop is 808: the remaining
// 7192 move to the front and the buffer ends exactly full. The buffer is not terminated, so
// readers must use s_out_len.
void append_tail(const char* data, size_t n) {
    if (n >= kOutCap) {
        std::memcpy(s_out, data + n - kOutCap, kOutCap);
        s_out_len = kOutCap;
        return;
    }
    if (s_out_len + n > kOutCap) {
        const size_t drop = s_out_len + n - kOutCap;
        std::memmove(s_out, s_out + drop, s_out_len - drop);
        s_out_len -= drop;
    }
    std::memcpy(s_out + s_out_len, data, n);
    s_out_len += n;
}

// Reads the child's output until it ends, then waits for the process itself and reports its exit
// code. The prepare thread can only finish normally after this thread has set
// s_publish_input_done.
void watch_thread_main(PlatformProcess* proc) {
    char block[1024];
    for (;;) {
        const long n = platform_process_read(proc, block, sizeof block);
        if (n <= 0) break;
        // Taken after the blocking read, so the emulation thread can still poll while the child is
        // silent.
        std::lock_guard<std::mutex> lock(*s_out_lock);
        for (long i = 0; i < n; ++i) {
            const char c = block[i];
            if (c == '\r') continue;
            if (c == '\n') {
                finish_line();
            } else if (s_child_line_len < kLineCap) {
                s_child_line[s_child_line_len++] = c;
            } else {
                // The rest of an overlong line is dropped until its newline, where finish_line
                // counts it and clears the flag.
                s_child_line_overflow = true;
            }
        }
        append_tail(block, (size_t)n);
    }
    {
        std::lock_guard<std::mutex> lock(*s_out_lock);
        // From here a kill request goes through s_kill_wanted, so that nobody else signals a
        // process whose end this thread may just have collected.
        s_reaping = true;
    }
    int code = -1;
    for (;;) {
        // The 200 ms slices bound how long a kill request can go unnoticed.
        const PlatformWaitResult r = platform_process_wait_for(proc, 200, &code);
        if (r == PlatformWaitResult::exited) break;
        if (r == PlatformWaitResult::failed) {
            code = -1;
            break;
        }
        bool kill_now;
        {
            std::lock_guard<std::mutex> lock(*s_out_lock);
            kill_now = s_kill_wanted;
        }
        if (kill_now) platform_process_kill(proc);
    }
    std::lock_guard<std::mutex> lock(*s_out_lock);
    // Output that ends without a newline leaves a partial line. It is not parsed here and counts
    // as a parse failure, so the child must terminate its last line.
    if (s_child_line_len || s_child_line_overflow) ++s_publish_parse_fail_run;
    s_child_line_len = 0;
    s_child_line_overflow = false;
    // Stored before input_done is raised and under the same lock, so the poll finds the final code
    // when it closes the run.
    s_exit_code.store(code);
    s_publish_input_done = true;
    s_publish_cv->notify_all();
}

// Ends the child (under the lock): directly while the watch thread still
// reads, else through the watch thread that owns the process record.
void kill_child_locked() {
    s_kill_wanted = true;
    if (s_proc && !s_reaping) platform_process_kill(s_proc);
}

// Turns raw paths into prepared modules, one at a time, and hands each to the emulation thread
// through the ready slot. Loader work runs without the lock; everything else in the loop holds it.
void publish_prepare_thread_main() {
    std::unique_lock<std::mutex> lock(*s_out_lock);
    for (;;) {
        s_publish_cv->wait(lock, [] {
            if (s_publish_stop) return true;
            // A new module is started only when the previous one has been taken and its commit has
            // ended, so prepare and commit calls do not overlap within a run.
            if (s_publish_raw_head) return !s_publish_commit_active && !s_publish_ready_head;
            return s_publish_input_done;
        });
        // Input being done is not enough to leave: paths still queued are prepared first. Only a
        // stop abandons them.
        if (s_publish_stop || (!s_publish_raw_head && s_publish_input_done)) {
            // After a stop the state is left alone, because the thread that requested the stop
            // joins this one and then stores 0 itself.
            if (!s_publish_stop) s_state.store(2);
            s_publish_cv->notify_all();
            return;
        }
        PublishNode* n = pop(s_publish_raw_head, s_publish_raw_tail);
        // Raised before the lock is released. While it is nonzero the poll will not close the run
        // and the queues cannot be discarded, although the node is in neither queue.
        ++s_publish_preparing;
        lock.unlock();
        const uint64_t t0 = platform_perf_counter();
        OverlayPreparedModule* prepared = nullptr;
        bool stopped = false;
        // Up to three tries with 100 ms before the second and third, so a module that never loads
        // costs 200 ms of sleep on top of the tries. A stop is looked for before each retry.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0) {
                {
                    std::lock_guard<std::mutex> relock(*s_out_lock);
                    ++s_publish_prepare_retry;
                    stopped = s_publish_stop;
                }
                if (stopped) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            prepared = overlay_loader_prepare_published(n->path.c_str());
            if (prepared) break;
        }
        // Ticks to microseconds, multiplied first to keep the fraction: 2500000 ticks at
        // 1000000000 per second give 2500. Retry sleeps are included.
        const uint64_t us = (platform_perf_counter() - t0) * 1000000ull / platform_perf_frequency();
        lock.lock();
        --s_publish_preparing;
        ++s_publish_prepare_count;
        s_publish_prepare_total_us += us;
        s_publish_prepare_last_us = us;
        if (us > s_publish_prepare_max_us) s_publish_prepare_max_us = us;
        if (!prepared) {
            ++s_publish_prepare_fail;
            ++s_publish_prepare_giveup;
            ++s_publish_load_fail_run;
            delete n;
            s_publish_cv->notify_all();
            // One bad module does not end the run; the remaining paths are still tried, and the
            // failure shows in s_publish_load_fail_run.
            continue;
        }
        s_publish_cv->wait(lock, [] { return !s_publish_ready_head || s_publish_stop; });
        if (s_publish_stop) {
            // The module never reached the ready queue, so the final discard would not find it and
            // it has to be released here.
            overlay_loader_discard_prepared(prepared);
            delete n;
            s_publish_cv->notify_all();
            continue;
        }
        n->prepared = prepared;
        push(s_publish_ready_head, s_publish_ready_tail, n);
        s_publish_ready_count = 1;
        if (s_publish_ready_count > s_publish_ready_highwater) s_publish_ready_highwater = s_publish_ready_count;
        s_publish_cv->notify_all();
    }
}

// Empties both queues (under the lock); refuses while a module is prepared or committed.
bool publish_discard_all_locked() {
    // In both cases a module is held outside the queues, so emptying them would not give a clean
    // start.
    if (s_publish_preparing || s_publish_commit_active) return false;
    while (PublishNode* n = pop(s_publish_raw_head, s_publish_raw_tail)) delete n;
    while (PublishNode* n = pop(s_publish_ready_head, s_publish_ready_tail)) {
        overlay_loader_discard_prepared(n->prepared);
        delete n;
    }
    s_publish_ready_count = 0;
    s_publish_cv->notify_all();
    return true;
}

// Counts a failed run and sets the earliest time for the next one. It reads the output buffer
// without the lock, so call it only when no worker thread is running, as the callers do after a
// failed start or after joining.
void autocompile_note_failure() {
    ++s_fails;
    if (s_consecutive_fails <= 30) ++s_consecutive_fails;
    // The wait doubles from one second: the first failure gives 1000 ms, the second 2000, the
    // ninth 256000, and the tenth would give 512000 but is held at 300000. Capping the shift keeps
    // the product in range for a long series.
    const unsigned shift = s_consecutive_fails - 1 < 18 ? s_consecutive_fails - 1 : 18;
    uint64_t wait = 1000ull << shift;
    if (wait > 300000ull) wait = 300000ull;
    s_retry_not_before_ms = now_ms() + wait;
    // The first two failures stay quiet, so a passing fault does not raise the warning.
    if (s_consecutive_fails >= 3 && !s_reported_broken) {
        s_reported_broken = true;
        const int code = s_exit_code.load();
        autocompile_set_degraded(
            "overlay autocompile failed %u consecutive runs (last exit %d); nothing is being compiled to native "
            "code, so overlay execution stays in the interpreter. Check [runtime] overlay_autocompile_cmd in "
            "game.toml: every path in it must resolve from the process working directory.",
            s_consecutive_fails, code);
        std::string out(s_out, s_out_len < kOutCap - 1 ? s_out_len : kOutCap - 1);
        // When the buffer is completely full, the newest 8191 bytes are kept instead of the
        // oldest, since the end of the output usually names the error.
        if (s_out_len > kOutCap - 1) out.assign(s_out + s_out_len - (kOutCap - 1), kOutCap - 1);
        const bool none = out.empty();
        std::printf(
            "quillomar: WARNING: overlay autocompile has failed %u consecutive runs (last exit %d).\n"
            "  Nothing is being compiled to native code, so overlay execution stays in the interpreter and\n"
            "  frame times will be far worse than this build is capable of.\n"
            "  Check [runtime] overlay_autocompile_cmd in game.toml: every path in it must resolve from the\n"
            "  process working directory, and the recompiler and tools/compile_overlays.py it names must exist.\n"
            "  Last compiler output:\n%s%s",
            s_consecutive_fails, code, none ? "    (no output captured)\n" : out.c_str(),
            !none && out.back() != '\n' ? "\n" : "");
        std::fflush(stdout);
    }
}

// Also recognises Windows forms: "C:/x" and "C:\x" are absolute, "C:x" is not.
bool is_absolute_value(const std::string& v) {
    return !v.empty() && (v[0] == '/' || v[0] == '\\' ||
                          (v.size() >= 3 && std::isalpha((unsigned char)v[0]) && v[1] == ':' &&
                           (v[2] == '/' || v[2] == '\\')));
}

// The regular-file test is needed because directories normally carry the execute bit too and would
// pass access alone.
bool executable_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The absolute path of the command's first word: a path with a slash as it
// stands (relative to the working directory), else the first PATH entry that has it.
std::string resolve_program(const std::string& word, const std::string& cwd) {
    if (word.empty()) return "";
    if (word.find('/') != std::string::npos) {
        std::string p = word;
        if (p[0] != '/') {
            std::string base = cwd;
            if (base.empty()) {
                char here[4096];
                if (!getcwd(here, sizeof here)) return "";
                base = here;
            } else if (base[0] != '/') {
                char here[4096];
                if (!getcwd(here, sizeof here)) return "";
                base = std::string(here) + "/" + base;
            }
            p = base + "/" + p;
        }
        // A word with a slash is not looked up on PATH when this file is missing.
        return executable_file(p) ? p : "";
    }
    const char* path = std::getenv("PATH");
    if (!path) return "";
    const char* p = path;
    while (true) {
        const char* end = std::strchr(p, ':');
        const size_t len = end ? (size_t)(end - p) : std::strlen(p);
        // Empty and relative PATH entries are skipped, because a result built from them would mean
        // something else once the child runs in its own working directory.
        if (len > 0 && p[0] == '/') {
            const std::string candidate = std::string(p, len) + "/" + word;
            if (executable_file(candidate)) return candidate;
        }
        if (!end) break;
        p = end + 1;
    }
    return "";
}

// Warns early when the path given to an option is missing; it does not disable autocompile. Both
// "--opt value" and "--opt=value" are recognised, and each occurrence is checked.
void check_tool_option(const std::vector<std::string>& args, const char* option) {
    const size_t olen = std::strlen(option);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string value;
        if (args[i] == option) {
            if (i + 1 >= args.size()) continue;
            value = args[i + 1];
        } else if (args[i].compare(0, olen, option) == 0 && args[i].size() > olen && args[i][olen] == '=') {
            value = args[i].substr(olen + 1);
        } else {
            continue;
        }
        if (value.size() > 259) value.resize(259);
        std::string resolved = value;
        // A relative value is tried from the child's directory: "build/rc" with cwd "/work" is
        // looked up as "/work/build/rc". With no cwd set it is relative to this process.
        if (!is_absolute_value(value) && !s_cwd.empty()) resolved = s_cwd + "/" + value;
        struct stat st;
        if (stat(resolved.c_str(), &st) != 0) {
            autocompile_set_degraded(
                "overlay autocompile cannot start: %s \"%s\" does not exist (resolved to \"%s\"). Every compile will "
                "fail and overlay execution will stay in the interpreter. Fix the path in [runtime] "
                "overlay_autocompile_cmd, or build the recompiler where it points.",
                option, value.c_str(), resolved.c_str());
            std::printf(
                "quillomar: WARNING: overlay autocompile %s \"%s\" does not exist (resolved to \"%s\").\n"
                "  Every overlay compile will fail and execution will stay in the interpreter.\n"
                "  Query the debug server's autocompile_status (\"degraded_reason\") to see this without a "
                "console.\n",
                option, value.c_str(), resolved.c_str());
        }
    }
}

void escape_into(std::string* dst, size_t cap, const char* src, size_t len) {
    for (size_t i = 0; i < len; ++i) {
        // The longest escape is six characters, so stopping with fewer than eight left never cuts
        // one in half and keeps the result below cap.
        if (dst->size() + 8 > cap) break;
        const unsigned char c = (unsigned char)src[i];
        if (c == '\t') {
            *dst += "\\t";
        } else if (c == '\n') {
            *dst += "\\n";
        } else if (c == '\r') {
            continue;
        } else if (c == '"' || c == '\\') {
            *dst += '\\';
            *dst += (char)c;
        } else if (c < 0x20 || c >= 0x80) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            *dst += b;
        } else {
            *dst += (char)c;
        }
    }
}

bool provider_configured() { return autocompile_configured(); }

const CodeProvider s_gcc = {"gcc", provider_configured, autocompile_request, autocompile_busy, autocompile_poll_main};

}  // namespace

// Splits on blanks and tabs outside double quotes. Quotes may start inside a word, and there is no
// escape character: a"b c"d is the single word ab cd. An unclosed quote runs to the end of the
// text.
std::vector<std::string> autocompile_split_command(const std::string& cmd) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false, quoted = false;
    for (char c : cmd) {
        if (c == '"') {
            quoted = !quoted;
            // Marks a word even when nothing follows between the quotes, so "" yields an empty
            // argument instead of vanishing.
            in_word = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

// A null or empty value leaves the matching environment variable unset by the request, so the
// child then sees whatever it would have without it.
void autocompile_set_cache_paths(const char* cache_dir, const char* captures) {
    s_cache_dir = cache_dir ? cache_dir : "";
    s_captures = captures ? captures : "";
}

// Replaces the command and does the checks that can be made before a run. Problems with the
// program or the tool paths only warn and set the degraded text; an overlong command clears the
// configuration, which makes autocompile_configured false.
void autocompile_configure_args(const std::vector<std::string>& args, const char* cwd) {
    std::string shown;
    for (const std::string& a : args) shown += (shown.empty() ? "" : " ") + a;
    s_cwd = cwd ? cwd : "";
    if (s_cwd.size() > 511) s_cwd.resize(511);
    if (shown.size() > kCmdCap) {
        std::fprintf(stderr,
                     "quillomar: overlay autocompile command is %zu chars, over the %zu-char limit; autocompile "
                     "DISABLED. Shorten the command (an @file for long --force-interior lists) instead of relying on "
                     "truncation.\n",
                     shown.size(), kCmdCap);
        s_args.clear();
        s_cmd.clear();
        s_program.clear();
    } else {
        s_args = args;
        s_cmd = shown;
    }
    // Done even for an empty command, and only once, so configuring again keeps the same lock that
    // earlier runs used.
    if (!s_out_lock_init) {
        s_out_lock = new std::mutex();
        s_publish_cv = new std::condition_variable();
        s_out_lock_init = true;
    }
    if (s_args.empty()) return;
    std::string first = s_args[0];
    if (first.size() > 259) first.resize(259);
    s_program = resolve_program(first, s_cwd);
    if (!s_program.empty()) {
        std::printf("quillomar: overlay autocompile interpreter: %s\n", s_program.c_str());
    } else {
        autocompile_set_degraded(
            "overlay autocompile interpreter \"%s\" does not resolve on PATH; every compile run will fail and "
            "overlay execution will stay in the interpreter.",
            first.c_str());
        std::printf("quillomar: overlay autocompile interpreter '%s' does not resolve on PATH — every compile run "
                    "will fail.\n",
                    first.c_str());
    }
    check_tool_option(s_args, "--recompiler");
    check_tool_option(s_args, "--runtime-include");
}

void autocompile_configure(const char* cmd, const char* cwd) {
    const std::string text = cmd ? cmd : "";
    if (text.size() > kCmdCap) {
        autocompile_configure_args({text}, cwd);  // reports the length and stays unconfigured
        return;
    }
    autocompile_configure_args(autocompile_split_command(text), cwd);
}

// An unresolved program still counts as configured; its runs then fail and back off like any other
// failure.
bool autocompile_configured() { return !s_args.empty(); }
bool autocompile_busy() { return s_state.load() != 0; }
void autocompile_set_run_limit_ms(uint64_t ms) { s_run_limit_ms = ms; }

// Starts a run and returns 1, or returns 0 when unconfigured, busy, still backing off, or unable
// to start. A refusal at the first checks costs nothing; a failed start is noted and lengthens the
// back-off.
int autocompile_request() {
    if (s_args.empty() || s_state.load() != 0 || now_ms() < s_retry_not_before_ms || !s_out_lock_init) return 0;
    {
        std::lock_guard<std::mutex> lock(*s_out_lock);
        // Comes before the resets below, since clearing s_publish_commit_active first would defeat
        // its own check.
        if (!publish_discard_all_locked()) return 0;
        s_publish_drops_run = s_publish_parse_fail_run = s_publish_load_fail_run = 0;
        s_publish_prepare_total_us = s_publish_prepare_max_us = s_publish_prepare_last_us = 0;
        s_publish_ready_highwater = 0;
        s_publish_commit_active = s_publish_input_done = s_publish_stop = false;
        s_child_line_len = 0;
        s_child_line_overflow = false;
        s_out_len = 0;
        s_exit_code.store(-1);
        s_shard_ok = s_shard_fail = s_shard_skipped = 0;
        s_shard_result_seen = false;
        s_reaping = s_kill_wanted = s_timed_out = false;
    }
    PlatformProcessOptions o;
    // When the lookup failed the plain word is passed on, so the start attempt reports the error.
    o.program = s_program.empty() ? s_args[0] : s_program;
    o.arguments.assign(s_args.begin() + 1, s_args.end());
    o.working_folder = s_cwd;
    if (!s_cache_dir.empty()) o.environment.emplace_back("PSX_OVERLAY_CACHE_DIR", s_cache_dir);
    if (!s_captures.empty()) o.environment.emplace_back("PSX_OVERLAY_CAPTURES", s_captures);
    o.environment.emplace_back("PSX_OVERLAY_LIVE_AUTOCOMPILE", "1");
    o.environment.emplace_back("PSX_OVERLAY_FLAVOR", "2");
    o.environment.emplace_back("PSX_OVERLAY_ARCH_ABI", "linux-x64");
    o.capture_output = true;
    o.capture_errors_too = true;
    o.lower_priority = true;
    o.null_input = true;
    std::string error;
    PlatformProcess* proc = platform_process_start(o, &error);
    if (!proc) {
        std::fprintf(stderr, "quillomar: overlay autocompile could not start: %s\n", error.c_str());
        autocompile_note_failure();
        return 0;
    }
    s_proc = proc;
    // Stored before the threads exist. A very short run could already have reached 2, and storing
    // 1 afterwards would hide that from the poll for good.
    s_state.store(1);
    s_run_started_ms = now_ms();
    ++s_runs;
    try {
        s_prepare_thread = std::thread(publish_prepare_thread_main);
    } catch (...) {
        platform_process_close(proc);
        s_proc = nullptr;
        s_state.store(0);
        autocompile_note_failure();
        return 0;
    }
    try {
        s_watch_thread = std::thread(watch_thread_main, proc);
    } catch (...) {
        {
            std::lock_guard<std::mutex> lock(*s_out_lock);
            // No watch thread exists to announce the end of input, so without the stop the prepare
            // thread would wait forever and the join would hang.
            s_publish_stop = true;
            s_publish_cv->notify_all();
        }
        s_prepare_thread.join();
        platform_process_close(proc);
        s_proc = nullptr;
        s_state.store(0);
        autocompile_note_failure();
        return 0;
    }
    return 1;
}

// To be called repeatedly from the emulation thread. Each call enforces the time limit, commits at
// most one prepared module, and closes the run once nothing is left in flight.
void autocompile_poll_main() {
    if (!s_out_lock_init) return;
    PublishNode* ready = nullptr;
    {
        std::lock_guard<std::mutex> lock(*s_out_lock);
        // The limit covers the child only. Once its end has been seen, the remaining preparation
        // and commits may take longer.
        if (s_state.load() == 1 && s_proc && !s_publish_input_done && s_run_limit_ms &&
            now_ms() - s_run_started_ms > s_run_limit_ms && !s_timed_out) {
            s_timed_out = true;
            std::fprintf(stderr, "quillomar: overlay autocompile run exceeded its time limit; ending it\n");
            // Only the child is ended. Modules it announced before that are still prepared and
            // committed, but s_timed_out marks the run as failed.
            kill_child_locked();
        }
        ready = pop(s_publish_ready_head, s_publish_ready_tail);
        if (ready) {
            s_publish_ready_count = 0;
            // Set under the same lock that empties the slot, so the prepare thread cannot see the
            // slot free and start the next module while this one is being committed.
            s_publish_commit_active = true;
        }
    }
    if (ready) {
        // Called without the lock, so the watch thread can go on draining the child's output. The
        // prepared pointer is not used here again, whatever the result.
        const int r = overlay_loader_commit_published(ready->prepared);
        delete ready;
        std::lock_guard<std::mutex> lock(*s_out_lock);
        if (r <= 0) ++s_publish_load_fail_run;
        s_publish_commit_active = false;
        ++s_rescans;
        s_publish_cv->notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(*s_out_lock);
        // State 2 alone is not enough, as the last prepared module may still sit in the ready slot
        // when the prepare thread leaves.
        if (s_state.load() != 2 || s_publish_raw_head || s_publish_ready_head || s_publish_preparing ||
            s_publish_commit_active)
            return;
    }
    // Joined without holding the lock, which a thread on its way out may still need. The process
    // record is closed only afterwards, because the watch thread uses it.
    if (s_watch_thread.joinable()) s_watch_thread.join();
    if (s_prepare_thread.joinable()) s_prepare_thread.join();
    platform_process_close(s_proc);
    s_proc = nullptr;
    bool failed;
    {
        std::lock_guard<std::mutex> lock(*s_out_lock);
        // Covers a result line that was never completed by a newline. Its counts are recovered for
        // the status, though the partial line still makes the run fail.
        if (!s_shard_result_seen) {
            // The last result line in the output tail.
            std::string tail(s_out, s_out_len);
            size_t at = std::string::npos, from = 0;
            while ((from = tail.find("PSX_SHARD_RESULT", from)) != std::string::npos) {
                // Accepts the marker only at the start of the tail or of a line, so a mention in
                // the middle of other text is ignored. The last match wins.
                if (from == 0 || tail[from - 1] == '\n') at = from;
                from += 16;
            }
            if (at != std::string::npos) {
                std::string line = tail.substr(at, 255);
                line = line.substr(0, line.find('\n'));
                std::string clean;
                for (char c : line)
                    if (c != '\r') clean += c;
                if (parse_result_line(clean.c_str(), &s_shard_ok, &s_shard_fail, &s_shard_skipped))
                    s_shard_result_seen = true;
            }
        }
        if (s_shard_result_seen) s_shard_fail_total += s_shard_fail;
        s_state.store(0);
        // Exit code 0 is not sufficient: the run also needs a result line, no failed shard, no
        // lost or unloadable module and no timeout. Skipped shards do not count as failure.
        failed = s_exit_code.load() != 0 || !s_shard_result_seen || s_shard_fail != 0 || s_publish_drops_run ||
                 s_publish_load_fail_run || s_publish_parse_fail_run || s_timed_out;
    }
    // Runs after failed runs too, so the loader gets a pass over whatever they left behind.
    overlay_loader_rescan();
    ++s_rescans;
    if (failed) {
        autocompile_note_failure();
    } else {
        // One good run ends the back-off, and the next failure starts again at one second. The
        // degraded text stays.
        s_consecutive_fails = 0;
        s_retry_not_before_ms = 0;
    }
}

// Stops both threads, ends the child and drops uncommitted modules. It waits for a prepare call
// already under way, since that call cannot be interrupted. Use it from the thread that polls, as
// both join the same threads.
void autocompile_shutdown() {
    if (!s_out_lock_init) return;
    {
        std::lock_guard<std::mutex> lock(*s_out_lock);
        s_publish_stop = true;
        kill_child_locked();
        s_publish_cv->notify_all();
    }
    if (s_watch_thread.joinable()) s_watch_thread.join();
    if (s_prepare_thread.joinable()) s_prepare_thread.join();
    platform_process_close(s_proc);
    s_proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(*s_out_lock);
        // The threads are gone, so nothing is in flight any more; with both cleared the discard
        // cannot refuse.
        s_publish_preparing = 0;
        s_publish_commit_active = false;
        publish_discard_all_locked();
    }
    s_state.store(0);
}

bool autocompile_toolchain_available() {
    // Worked out on the first call and kept, so later changes to PATH are not noticed.
    static const bool available = [] {
        const char* path = std::getenv("PATH");
        if (!path) return false;
        const char* p = path;
        for (;;) {
            const char* end = std::strchr(p, ':');
            const size_t len = end ? (size_t)(end - p) : std::strlen(p);
            // 479 leaves room in the 512-byte buffer for the slash, the longest name and the
            // terminator: 479 + 1 + 5 + 1 = 486.
            if (len >= 1 && len <= 479) {
                for (const char* name : {"gcc", "cc", "clang"}) {
                    char file[512];
                    std::snprintf(file, sizeof file, "%.*s/%s", (int)len, p, name);
                    // Tests only that the file opens for reading, not that it can be executed.
                    if (FILE* f = std::fopen(file, "rb")) {
                        std::fclose(f);
                        return true;
                    }
                }
            }
            if (!end) return false;
            p = end + 1;
        }
    }();
    return available;
}

// Null while nothing has gone wrong. The text is assigned only once, so a returned pointer stays
// valid while the program runs.
const char* autocompile_degraded_text() { return s_degraded_set ? s_degraded.c_str() : nullptr; }

// Writes the status as one JSON object and returns what snprintf returns: the full length without
// the terminator. A result of size or more means the text was cut. Before the first configure call
// the publish and shard figures are zero.
int autocompile_status_json(char* buf, size_t size) {
    std::string reason, tail;
    escape_into(&reason, 720, s_degraded.data(), s_degraded.size());
    unsigned ready = 0, high = 0, preparing = 0, pcount = 0, pfail = 0, pretry = 0, pgiveup = 0;
    uint64_t ptotal = 0, pmax = 0, plast = 0;
    unsigned ok = 0, fail = 0, skipped = 0, runs, fails, rescans, consecutive, fail_total;
    int seen = 0;
    runs = s_runs, fails = s_fails, rescans = s_rescans, consecutive = s_consecutive_fails;
    fail_total = s_shard_fail_total;
    if (s_out_lock_init) {
        std::lock_guard<std::mutex> lock(*s_out_lock);
        ready = s_publish_ready_count, high = s_publish_ready_highwater, preparing = s_publish_preparing;
        pcount = s_publish_prepare_count, pfail = s_publish_prepare_fail, pretry = s_publish_prepare_retry;
        pgiveup = s_publish_prepare_giveup, ptotal = s_publish_prepare_total_us;
        pmax = s_publish_prepare_max_us, plast = s_publish_prepare_last_us;
        ok = s_shard_ok, fail = s_shard_fail, skipped = s_shard_skipped, seen = s_shard_result_seen ? 1 : 0;
        // Starts from the last 900 bytes. If escaping swells them past 2048, the later part is
        // what gets cut.
        const size_t n = s_out_len < 900 ? s_out_len : 900;
        escape_into(&tail, 2048, s_out + s_out_len - n, n);
    }
    const int state = s_state.load();
    const uint64_t now = now_ms();
    // Compared before subtracting, because an elapsed retry time would wrap to a huge unsigned
    // number.
    const unsigned long long retry = s_retry_not_before_ms > now ? s_retry_not_before_ms - now : 0;
    return std::snprintf(
        buf, size,
        "{\"degraded\":%d,\"degraded_reason\":\"%s\",\"configured\":%d,\"state\":\"%s\",\"runs\":%u,\"fails\":%u,"
        "\"rescans\":%u,\"last_exit\":%d,\"consecutive_fails\":%u,\"retry_ms\":%llu,\"shard_ok\":%u,"
        "\"shard_fail\":%u,\"shard_skipped\":%u,\"shard_fail_total\":%u,\"shard_result_seen\":%d,"
        "\"publish_ready\":%u,\"publish_ready_highwater\":%u,\"publish_preparing\":%u,\"publish_prepare_count\":%u,"
        "\"publish_prepare_fail\":%u,\"publish_prepare_retry\":%u,\"publish_prepare_giveup\":%u,"
        "\"publish_prepare_total_us\":%llu,\"publish_prepare_max_us\":%llu,\"publish_prepare_last_us\":%llu,"
        "\"output_tail\":\"%s\"}",
        s_degraded_set ? 1 : 0, reason.c_str(), autocompile_configured() ? 1 : 0,
        state == 1 ? "running" : (state == 2 ? "done" : "idle"), runs, fails, rescans, s_exit_code.load(),
        consecutive, retry, ok, fail, skipped, fail_total, seen, ready, high, preparing, pcount, pfail, pretry,
        pgiveup, (unsigned long long)ptotal, (unsigned long long)pmax, (unsigned long long)plast, tail.c_str());
}

const CodeProvider* code_provider_active() { return &s_gcc; }

int code_provider_init(const char* backend_preference, int gcc_available) {
    return overlay_backend_resolve(backend_preference, gcc_available);
}
