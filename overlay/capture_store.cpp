// The overlay capture store: a JSON file listing the RAM pages that held
// executed guest code, with their bytes and the executed and dispatched word
// addresses. Each write makes a complete new file that replaces the latest
// store, a content-addressed copy in "<store>.d", and (with durable history)
// an addendum line and an optional immutable copy.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "overlay/overlay_capture.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/memory/memory.h"

namespace {

// This bound includes the terminator, so the longest accepted path is 767 bytes.
constexpr size_t kStorePathCap = 768;
constexpr u64 kFnvBasis = 0x14650FB0739D0383ull;
constexpr u64 kFnvPrime = 0x100000001B3ull;

// Empty until overlay_capture_set_path succeeds, and an empty path makes write_and_commit_snapshot
// return 0.
char s_capture_path[kStorePathCap];
// Allocated by the first successful overlay_capture_set_path and kept for the rest of the process,
// so a late writer still finds it. Null means that no path has been set.
std::mutex* s_commit_mutex = nullptr;
std::atomic<bool> s_enabled{false};
std::atomic<bool> s_active{false};
std::atomic<u32> s_snapshot_seq{0};
// Highest sequence number that has become the store. Read and written under the commit mutex.
u64 s_latest_commit_seq = 0;

bool s_history_enabled = false;
std::string s_history_persist_dir;
std::string s_history_game_id;
std::string s_history_session;
std::string s_history_addendum;
u32 s_history_sequence = 0;
u64 s_history_last_sig = 0;
// Tells whether s_history_last_sig holds a real signature yet, so that the first commit is not
// compared with the initial 0.
bool s_history_written = false;

// Each array element holds 32 words, lowest bit first. Word 0x4001 is bit 1 of element 0x200.
inline bool bit(const u32* bits, u32 word_index) { return (bits[word_index >> 5] >> (word_index & 31)) & 1u; }

// Takes the running hash, so a caller can chain several buffers. The XOR must come before the
// multiply, or signatures no longer match the names of files already in the folder.
u64 fnv_update(u64 h, const u8* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        h ^= data[i];
        h *= kFnvPrime;
    }
    return h;
}

// Each step runs even when an earlier one failed, so the handle is released on every path. The
// flush comes first because fsync only covers what stdio has already handed to the kernel.
bool sync_and_close(FILE* f) {
    bool ok = std::fflush(f) == 0;
    ok = fsync(fileno(f)) == 0 && ok;
    return std::fclose(f) == 0 && ok;
}

// Syncs the folder holding `path` so that a rename into it is durable.
void sync_parent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "a/b.json" gives "a", "/b.json" gives "/", and a bare "b.json" gives the working directory.
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the rename has already happened, so a folder that cannot be opened or synced is
    // not reported to the caller.
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Moves a finished file over `to` (replace) and makes the rename durable.
bool move_replace(const std::string& from, const std::string& to) {
    // A rename within one file system is atomic, so a reader sees the old file or the new one, not
    // a mixture. This is why temporaries are created beside their target and not in a common temp
    // folder.
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    sync_parent(to);
    return true;
}

// When the open fails, `out` keeps its old contents. When a read fails midway, it holds the part
// read so far, so callers must look at the result before using it.
bool read_file(const std::string& path, std::string* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) out->append(block, n);
    // fread returns 0 both at the end of the file and on an error. Only the error flag separates
    // them, and it must be read before the close.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool file_exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string tmp_name(const std::string& base, u64 seq) {
    char b[64];
    // The process id keeps two processes apart and the sequence number keeps two snapshots of one
    // process apart. With pid 12 and seq 3, "a.json" becomes "a.json.12.3.tmp".
    std::snprintf(b, sizeof b, ".%lu.%llu.tmp", (unsigned long)getpid(), (unsigned long long)seq);
    return base + b;
}

// Copies `data` into a temporary beside `to`, syncs it and moves it over `to`.
bool write_copy(const std::string& data, const std::string& tmp, const std::string& to) {
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool wrote = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // sync_and_close stands first in the chain so that the file is closed even after a short
    // write. A failure at any step leaves `to` as it was and removes the temporary.
    if (!sync_and_close(f) || !wrote || !move_replace(tmp, to)) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void put_base64(FILE* f, const u8* p, size_t n) {
    char out[4];
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        // Three bytes form a 24-bit value that is cut into four 6-bit indexes. Bytes 00 00 08 give
        // v = 8 and the text "AAAI". The top index needs no mask because v stays below 1 << 24.
        const u32 v = (u32)p[i] << 16 | (u32)p[i + 1] << 8 | p[i + 2];
        out[0] = kB64[v >> 18], out[1] = kB64[(v >> 12) & 63], out[2] = kB64[(v >> 6) & 63], out[3] = kB64[v & 63];
        std::fwrite(out, 1, 4, f);
    }
    // One or two bytes are left over, and the missing ones count as zero. A single byte 08 gives v
    // = 0x080000, indexes 2 and 0, and the text "CA==". A 4100-byte region leaves two bytes over
    // and ends in one "=".
    if (i < n) {
        const u32 v = (u32)p[i] << 16 | (i + 1 < n ? (u32)p[i + 1] << 8 : 0);
        out[0] = kB64[v >> 18], out[1] = kB64[(v >> 12) & 63];
        out[2] = i + 1 < n ? kB64[(v >> 6) & 63] : '=';
        out[3] = '=';
        std::fwrite(out, 1, 4, f);
    }
}

// Borrowed pointers to one snapshot's input. Nothing is copied, so the arrays and the RAM must
// stay valid until the last region is written.
struct Evidence {
    u32 page_words;
    const u32* pages;
    const u32* dispatch_pc;
    // One plane covers 65536 * 32 word bits, which is 8 MB of guest RAM. The planes stand in the
    // order kuseg, kseg0, kseg1.
    const u32* dispatch_seg;  // three planes of 65536 words
    const u32* exec_pc;
    const u8* ram;
    u32 ram_size;
};

// One array of word addresses: every word of [start, end) whose bit is set in
// `a` (and in `b` when given), written as `tag | physical`.
void put_list(FILE* f, const u32* a, const u32* b, u32 start, u32 end, u32 tag) {
    std::fputc('[', f);
    bool first = true;
    // `start` must be word aligned, which holds because regions begin on a page boundary.
    for (u32 addr = start; addr < end; addr += 4) {
        const u32 w = addr >> 2;
        if (!bit(a, w) || (b && !bit(b, w))) continue;
        std::fprintf(f, first ? "\"0x%08X\"" : ", \"0x%08X\"", addr | tag);
        first = false;
    }
    std::fputc(']', f);
}

// `size` already includes the guard bytes, so both the encoded bytes and the address lists cover
// the guard word too.
void write_region(FILE* f, const Evidence& e, u32 start, u32 size, u32 guard) {
    const u32 end = start + size;
    std::fprintf(f, "  {\n");
    std::fprintf(f, "    \"schema\": \"quillomar overlay capture v3\",\n");
    // Keeps the page-aligned offset within 8 MB and moves it into kseg0. With a RAM mask that
    // keeps the bit, start 0x10000 is written as 0x80010000.
    std::fprintf(f, "    \"load_addr\": \"0x%08X\",\n", (start & g_psx_ram_mask & 0x7FF000u) | 0x80000000u);
    std::fprintf(f, "    \"size\": %u,\n", size);
    std::fprintf(f, "    \"guard_bytes\": %u,\n", guard);
    std::fprintf(f, "    \"bytes_b64\": \"");
    put_base64(f, e.ram + start, size);
    std::fprintf(f, "\",\n    \"executed_pcs\": ");
    put_list(f, e.exec_pc, nullptr, start, end, 0x80000000u);
    std::fprintf(f, ",\n    \"dispatch_entry_pcs\": ");
    put_list(f, e.dispatch_pc, nullptr, start, end, 0x80000000u);
    std::fprintf(f, ",\n    \"dispatch_entry_segments\": {\"kuseg\": ");
    // An address needs both its dispatch bit and its bit in the segment plane. One physical word
    // can therefore appear under several segments, each time with that segment's tag.
    put_list(f, e.dispatch_pc, e.dispatch_seg, start, end, 0);
    std::fprintf(f, ", \"kseg0\": ");
    put_list(f, e.dispatch_pc, e.dispatch_seg + 65536, start, end, 0x80000000u);
    std::fprintf(f, ", \"kseg1\": ");
    put_list(f, e.dispatch_pc, e.dispatch_seg + 2 * 65536, start, end, 0xA0000000u);
    std::fprintf(f, "},\n    \"function_entry_pcs\": [],\n    \"seeds\": ");
    put_list(f, e.dispatch_pc, nullptr, start, end, 0x80000000u);
    std::fprintf(f, "\n  }");
}

// The regions of pages [first_page, end_page): maximal runs of executed pages.
void write_json_window(FILE* f, u32 first_page, u32 end_page, const Evidence& e, bool* first_object) {
    u32 p = first_page;
    while (p < end_page) {
        if (!bit(e.pages, p)) {
            ++p;
            continue;
        }
        // `q` ends on the first page that is not part of the run. Executed pages 3, 4 and 5 give
        // start 0x3000 and size 0x3000.
        u32 q = p;
        while (q < end_page && bit(e.pages, q)) ++q;
        const u32 start = p * 4096u;
        u32 size = (q - p) * 4096u;
        u32 guard = 0;
        // Adds the word after the run when RAM holds one, so a branch in the run's last word still
        // has its delay slot among the bytes. The example 0x3000 grows to 0x3004. A run that ends
        // at the top of RAM gets no guard.
        if (start + size <= e.ram_size && e.ram_size >= 4 && e.ram_size - 4 >= start + size) {
            size += 4;
            guard = 4;
        }
        // Must move on before the checks below, because their `continue` would otherwise meet the
        // same run again without end.
        p = q;
        if (start + size > e.ram_size) continue;
        // A run whose words carry neither an executed nor a dispatched bit would add bytes without
        // evidence, so it is dropped. The scan includes the guard word.
        bool any = false;
        for (u32 a = start; a < start + size && !any; a += 4) any = bit(e.exec_pc, a >> 2) || bit(e.dispatch_pc, a >> 2);
        if (!any) continue;
        // The flag is shared by all windows of one store, so the comma is right even when the
        // earlier windows wrote nothing.
        if (!*first_object) std::fputs(",\n", f);
        *first_object = false;
        write_region(f, e, start, size, guard);
    }
}

std::string dir_of(const char* path) {
    const char* slash = nullptr;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\') slash = c;
    // No separator means the working directory. For "/x.json" the result is an empty string, which
    // still leads to the root once the caller appends "/" and a name.
    if (!slash) return ".";
    std::string d(path, (size_t)(slash - path));
    if (d.size() > 511) d.resize(511);
    return d;
}

// The content-addressed file with all white space outside JSON strings removed.
std::string compact_json(const std::string& in) {
    // Makes the content fit on one addendum line. `{ "a b": 1 }` becomes `{"a b":1}`: the blank
    // inside the string stays.
    std::string out;
    out.reserve(in.size());
    bool in_string = false;
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (in_string) {
            out += c;
            // Copies the escaped character together with its backslash. Otherwise the quote in \"
            // would look like the end of the string, and blanks after it would be lost.
            if (c == '\\' && i + 1 < in.size()) {
                out += in[++i];
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
            out += c;
        } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            out += c;
        }
    }
    return out;
}

// Bytes of 0x80 and above pass unchanged. The loop variable is unsigned because as negative chars
// they would fall into the control character branch.
std::string json_path_string(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04X", c);
            out += b;
        } else {
            if (c == '"' || c == '\\') out += '\\';
            out += (char)c;
        }
    }
    return out;
}

bool append_addendum(const std::string& line) {
    const std::string& path = s_history_addendum;
    std::string lead;
    struct stat st;
    // A last line without its newline, such as one cut off by a crash, would merge with the new
    // entry. The size test is needed because seeking to one byte before the end fails on an empty
    // file.
    if (stat(path.c_str(), &st) == 0 && st.st_size > 0) {
        FILE* r = std::fopen(path.c_str(), "rb");
        if (r) {
            if (std::fseek(r, -1, SEEK_END) == 0 && std::fgetc(r) != '\n') lead = "\n";
            std::fclose(r);
        }
    }
    FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    const std::string all = lead + line;
    const bool wrote = std::fwrite(all.data(), 1, all.size(), f) == all.size();
    return sync_and_close(f) && wrote;
}

// Durable history of one committed content (under the commit mutex, so entry
// numbers stay unique and addendum lines never interleave).
void record_history(u64 sig, const std::string& content_file, const char* reason, u64 seq) {
    // Only a direct repeat is skipped. Contents A, A, B, A produce three entries.
    if (!s_history_enabled || (s_history_written && sig == s_history_last_sig)) return;
    // The number is used up even if the steps below fail, so gaps in the sequence are possible.
    const u32 entry = ++s_history_sequence;
    if (!reason) reason = "snapshot";
    char head[512];
    // Leaves the object open: the caller adds the last member and the closing brace.
    auto head_for = [&](const char* version) {
        std::snprintf(head, sizeof head,
                      "{\"schema\":\"quillomar overlay capture addendum %s\",\"game\":\"%s\",\"session\":\"%s\","
                      "\"sequence\":%u,\"reason\":\"%s\",\"fnv64\":\"%016llX\"",
                      version, s_history_game_id.c_str(), s_history_session.c_str(), entry,
                      json_path_string(reason).c_str(), (unsigned long long)sig);
        return std::string(head);
    };
    bool persist_failed = false;
    std::string line;
    if (!s_history_persist_dir.empty()) {
        char name[128];
        std::snprintf(name, sizeof name, "_%04u_%016llX.json", entry, (unsigned long long)sig);
        const std::string immutable =
            s_history_persist_dir + "/" + s_history_game_id + "_" + s_history_session + name;
        std::string data;
        const std::string tmp = immutable + ".tmp-p" + std::to_string((unsigned long)getpid());
        // Reads the content-addressed file and not the store, since the store may already hold a
        // newer snapshot. A "v2" line then only names the immutable copy.
        if (read_file(content_file, &data) && write_copy(data, tmp, immutable)) {
            line = head_for("v2") + ",\"snapshot\":\"" + json_path_string(immutable) + "\"}\n";
        } else {
            std::printf("quillomar: failed to persist overlay capture snapshot %s\n", immutable.c_str());
            persist_failed = true;
        }
    }
    // Reached when no folder is configured or the immutable copy failed. The "v1" line then
    // carries the captures themselves, so the entry does not depend on another file.
    if (line.empty()) {
        std::string data;
        read_file(content_file, &data);
        line = head_for("v1") + ",\"captures\":" + compact_json(data) + "}\n";
    }
    (void)seq;
    if (append_addendum(line)) {
        // After a failed immutable copy the signature is not remembered, so the next commit of the
        // same content tries again under a new entry number.
        if (!persist_failed) {
            s_history_last_sig = sig;
            s_history_written = true;
        }
    } else {
        std::printf("quillomar: failed to append overlay capture history %s\n", s_history_addendum.c_str());
    }
}

}  // namespace

// Marks the pages overlapping [start, end) that hold at least one executed word. The previous
// contents of `pages` are cleared, and an empty range leaves them all zero.
void capture_executed_pages(u32* pages, u32 page_words, const u32* exec_pc_bits, u32 start, u32 end, int widen) {
    std::memset(pages, 0, (size_t)page_words * 4);
    // One element stands for 32 pages or 128 KB, so 16 elements describe 2 MB.
    const u32 ram = page_words * 32u * 4096u;
    if (end > ram) end = ram;
    if (start >= end) return;
    // `end` is exclusive, hence the minus one: end 0x12000 makes 0x11 the last page, and 0x12001
    // makes it 0x12.
    u32 first = start / 4096u, last = (end - 1) / 4096u;
    // Looks one page further on each side, kept inside RAM. A neighbour is still marked only if it
    // holds an executed word.
    if (widen) {
        if ((last + 1) * 4096u < ram) ++last;
        if (start >= 4096u) --first;
    }
    for (u32 p = first; p <= last; ++p) {
        const u32* words = exec_pc_bits + p * 32u;  // 1024 word bits per page
        for (int i = 0; i < 32; ++i)
            if (words[i]) {
                pages[p >> 5] |= 1u << (p & 31);
                break;
            }
    }
}

// Writes the JSON to a private temporary, then commits it under the mutex. Returns the content's
// signature, or 0 on failure. A 0 does not prove that the store is unchanged: the store may have
// been replaced although the content-addressed copy failed.
u64 write_and_commit_snapshot(u32 page_words, const u32* pages, const u32* dispatch_pc_bits,
                              const u32* dispatch_seg_bits, const u32* exec_pc_bits, const u8* ram,
                              const char* reason, u64 seq) {
    if (!s_capture_path[0] || !s_commit_mutex || !ram) return 0;
    const std::string store = s_capture_path;
    const std::string tmp = tmp_name(store, seq);
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return 0;
    const Evidence e{page_words, pages, dispatch_pc_bits, dispatch_seg_bits, exec_pc_bits, ram,
                     page_words * 32u * 4096u};
    const u32 page_count = page_words * 32u;
    u32 floor_page = g_overlay_region_floor / 4096u;
    // Page 16 is address 0x10000. Raising the floor first and clamping it second keeps the middle
    // window empty, not reversed, when RAM has fewer pages.
    if (floor_page < 16) floor_page = 16;
    if (floor_page > page_count) floor_page = page_count;
    bool first_object = true;
    std::fputs("[\n", f);
    // A run is cut at each window edge. Executed pages 14 to 17 become one region for 14 and 15
    // and another from 16, and the guard word of the first repeats the first word of the second.
    write_json_window(f, 0, page_count < 16 ? page_count : 16, e, &first_object);
    write_json_window(f, 16, floor_page, e, &first_object);
    write_json_window(f, floor_page, page_count, e, &first_object);
    std::fputs("\n]\n", f);
    // The stream's error flag stays set, so one test covers every write above. It has to be read
    // while the stream is open.
    const bool wrote = !std::ferror(f);
    if (!sync_and_close(f) || !wrote) {
        std::remove(tmp.c_str());
        return 0;
    }
    std::string content;
    u64 sig = 0;
    // Hashes the bytes read back from the file, so the signature describes what the store will
    // contain.
    if (read_file(tmp, &content)) sig = fnv_update(kFnvBasis, (const u8*)content.data(), content.size());
    // 0 is the failure result, so a content that hashed to 0 could not be reported and is given up
    // here.
    if (sig == 0) {
        std::remove(tmp.c_str());
        return 0;
    }

    // The JSON above is produced without the lock, each call using its own temporary. From here
    // on, commits run one at a time.
    std::lock_guard<std::mutex> lock(*s_commit_mutex);
    const std::string folder = store + ".d";
    // The folder usually exists already. Any other failure shows up when the copy below cannot be
    // created.
    mkdir(folder.c_str(), 0755);
    std::string named;
    bool copy_ok = false;
    // Identical content reuses its file. A file with the same name but other content, or one that
    // cannot be read, sends the loop on to "-1", "-2" and so on, so no existing copy is
    // overwritten.
    for (u32 n = 0;; ++n) {
        char name[64];
        if (n == 0)
            std::snprintf(name, sizeof name, "/%016llX.json", (unsigned long long)sig);
        else
            std::snprintf(name, sizeof name, "/%016llX-%u.json", (unsigned long long)sig, n);
        named = folder + name;
        if (file_exists(named)) {
            std::string existing;
            if (read_file(named, &existing) && existing == content) {
                copy_ok = true;
                break;
            }
            continue;
        }
        copy_ok = write_copy(content, tmp_name(named, seq), named);
        if (!copy_ok) std::printf("quillomar: ERROR: additive capture history write failed: %s\n", named.c_str());
        break;
    }
    // Snapshots can reach the lock out of order. If 7 is committed and 6 arrives later, 6 keeps
    // its copy and history entry but must not replace the newer store.
    if (seq < s_latest_commit_seq) {
        std::remove(tmp.c_str());
    } else if (move_replace(tmp, store)) {
        s_latest_commit_seq = seq;
    } else {
        std::remove(tmp.c_str());
        std::printf("quillomar: ERROR: latest capture write failed: %s\n", store.c_str());
    }
    if (!copy_ok) return 0;
    record_history(sig, named, reason, seq);
    return sig;
}

// Null or empty selects the default name in the working directory. A path that is too long returns
// 0 and leaves the previous one in force.
int overlay_capture_set_path(const char* path) {
    if (!path || !path[0]) path = "overlay_captures.json";
    const size_t n = std::strlen(path);
    if (n >= kStorePathCap) {
        std::fprintf(stderr, "quillomar: overlay capture path is too long (%zu bytes)\n", n);
        return 0;
    }
    std::memcpy(s_capture_path, path, n + 1);
    if (!s_commit_mutex) s_commit_mutex = new std::mutex();
    preserve_writer_start();
    return 1;
}

int overlay_capture_set_out_dir(const char* dir) {
    const std::string p = std::string(dir ? dir : ".") + "/overlay_captures.json";
    // Returns 1 only if the path was accepted and the writer start also reported success, a result
    // that overlay_capture_set_path itself ignores.
    return overlay_capture_set_path(p.c_str()) && preserve_writer_start() ? 1 : 0;
}

int overlay_capture_init(const char* dir) { return overlay_capture_set_out_dir(dir); }

void overlay_capture_set_enabled(int on) { s_enabled.store(on != 0, std::memory_order_relaxed); }

// Starts a new history session with entry numbers from 1. It takes no lock on state that commits
// read, so it belongs before the first write.
void overlay_capture_configure_history(int enabled, const char* persist_dir, const char* game_id) {
    s_history_enabled = enabled != 0;
    s_history_persist_dir.clear();
    s_history_sequence = 0;
    s_history_last_sig = 0;
    s_history_written = false;
    std::string id = game_id && game_id[0] ? game_id : "UNKNOWN";
    // The id goes unescaped into JSON and file names, so every other character becomes "_": "AB.1"
    // turns into "AB_1".
    for (char& c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) c = '_';
    if (id.size() > 63) id.resize(63);
    s_history_game_id = id;
    if (persist_dir && persist_dir[0]) s_history_persist_dir = persist_dir;
    // Derived from the store path at this moment. Set the path first, since a later change does
    // not move the addendum.
    s_history_addendum = dir_of(s_capture_path) + "/overlay_captures.addendum.jsonl";
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(when, sizeof when, "%Y%m%dT%H%M%SZ", &utc);
    s_history_session = std::string(when) + "-p" + std::to_string((unsigned long)getpid());
    if (s_history_enabled)
        std::printf("quillomar: durable overlay capture history enabled (%s%s%s)\n", s_history_addendum.c_str(),
                    s_history_persist_dir.empty() ? "" : "; immutable dir=", s_history_persist_dir.c_str());
}

bool overlay_capture_enabled() { return s_enabled.load(std::memory_order_relaxed); }
bool overlay_capture_active() { return s_active.load(std::memory_order_relaxed); }
// A one-way latch meant to be polled: it turns on once the game has started and is not turned off
// again. overlay_capture_write_current does nothing before that.
bool overlay_capture_activate() {
    if (!s_active.load(std::memory_order_relaxed) && fntrace_is_game_started())
        s_active.store(true, std::memory_order_relaxed);
    return s_active.load(std::memory_order_relaxed);
}
const char* overlay_capture_path() { return s_capture_path; }
// The first number handed out is 1, above the initial value of s_latest_commit_seq.
u64 overlay_capture_next_seq() { return s_snapshot_seq.fetch_add(1) + 1; }

u64 overlay_capture_write_current(const char* reason, u32 start, u32 end, int widen) {
    if (!s_active.load(std::memory_order_relaxed)) return 0;
    const u32 page_words = dirty_ram_get_bitmap_word_count();
    // At least one element, so a zero word count still gives a valid array. A failed allocation
    // returns 0 and does not throw.
    std::unique_ptr<u32[]> pages(new (std::nothrow) u32[page_words ? page_words : 1]);
    if (!pages) return 0;
    capture_executed_pages(pages.get(), page_words, g_dirty_ram_exec_pc_bitmap, start, end, widen);
    // Passes the live RAM and bitmaps, not copies. The guest must not run during the call if bytes
    // and addresses are to agree.
    return write_and_commit_snapshot(page_words, pages.get(), g_dirty_ram_dispatch_pc_bitmap,
                                     &g_dirty_ram_dispatch_seg_bitmap[0][0], g_dirty_ram_exec_pc_bitmap, g_psx_ram,
                                     reason, overlay_capture_next_seq());
}

void overlay_capture_write_json() { overlay_capture_write_current("shutdown-or-manual", 0, g_psx_ram_size, 0); }
