// Data shards (memoised guest calls).
#include "runtime/diagnostics/data_shards.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include "runtime/cpu/cycles.h"
#include "runtime/services/dispatch_trace_services.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/services/guest_services.h"
#include "runtime/services/memory_services.h"

namespace fs = std::filesystem;

extern "C" {
// Records what a guest call reads, writes and returns, then replays that result when the call
// comes again with the same inputs. On entry a shard is looked up by key, arguments and input
// bytes in memory; a match is applied and the body skipped, otherwise a capture is armed. During
// the capture the note functions mark bytes, or poison it when something happens that a replay
// could not reproduce. The matching return turns the marks into a shard, kept in memory and, if a
// directory is set, on disk. One capture runs at a time, in shared static state.
int g_ds_recording = 0;  // a data-shard capture records
}

namespace {

constexpr u32 kMagic = 0x31534450u;  // "PDS1"
// 31 words: 8 of magic, key, cycles and counts, 4 arguments and 19 registers. Changing any of
// these needs matching edits in ds_serialise and ds_parse.
constexpr u32 kHeaderSize = 124;
constexpr u32 kBuckets = 64;
constexpr u32 kMaxLoadedKeys = 256;
constexpr u32 kPageShift = 12;
constexpr u32 kPages = (DS_INDEX_END + 0xFFFu) >> kPageShift;  // 2049: the last holds the scratchpad
// Limit on marked bytes per capture; a byte first read and later written counts twice.
constexpr u64 kByteBudget = 0x400000u;
constexpr u32 kChunk = 2048;
// The longest call a shard stands for: two seconds of guest time. Longer calls
// are not captured, and a file claiming more is refused, so applying a shard
// steps the devices a bounded number of times.
constexpr u64 kMaxShardCycles = 2ull * 33868800u;

int s_enabled = 0;
const char* s_cache_dir = nullptr;
char s_dir_buf[1024];

DsShard* s_buckets[kBuckets];
u32 s_loaded_keys[kMaxLoadedKeys];
u32 s_loaded_n = 0;

// Identity of the armed call: its return is recognised by this CPU, stack pointer and return
// address.
CPUState* s_arm_cpu = nullptr;
u32 s_arm_key = 0, s_arm_sp = 0, s_arm_ra = 0, s_arm_args[4];
u64 s_arm_cyc0 = 0;
int s_poisoned = 0;
// One byte per address index, allocated at the first capture: read flags, write flags and the
// bytes as first read.
u8* s_rd_flag = nullptr;
u8* s_wr_flag = nullptr;
u8* s_rd_orig = nullptr;
// Lists the pages with marks, so clearing and range building visit only those and not the whole
// address space.
u32 s_pages[kPages];
u32 s_npages = 0;
u8 s_page_touched[kPages];
u64 s_bytes_touched = 0;

struct {
    u64 enters, replays, captures_armed, captures_ok, captures_poisoned, verify_fail, bytes_replayed, cyc_credited;
    u32 shards, last_key, last_poison_key;
    u32 poison_mmio, poison_dma, poison_thread, poison_budget, poison_stale;
} s_st;

enum PoisonReason { kMmio, kDma, kThread, kBudget, kStale };

// Marks the running capture as unusable; only the first reason is counted. Recording stays on
// until the matching return, which then drops the result.
void poison(PoisonReason why) {
    if (s_poisoned) return;
    s_poisoned = 1;
    ++s_st.captures_poisoned;
    switch (why) {
    case kMmio: ++s_st.poison_mmio; break;
    case kDma: ++s_st.poison_dma; break;
    case kThread: ++s_st.poison_thread; break;
    case kBudget: ++s_st.poison_budget; break;
    case kStale: ++s_st.poison_stale; break;
    }
    s_st.last_poison_key = s_arm_key;
}

// Current byte of guest memory at an address index.
u8 memory_byte(u32 index) {
    if (index < DS_SCRATCH_INDEX) return g_psx_ram[index];
    return memory_get_scratchpad_ptr()[index - DS_SCRATCH_INDEX];
}

// Address index of a guest address: -1 ignored (ROM and beyond), -2 I/O.
s64 address_index(u32 addr) {
    // Dropping the segment bits makes the cached and uncached views of a byte share one index:
    // 0x80001000 and 0xA0001000 both give 0x1000.
    const u32 p = addr & 0x1FFFFFFFu;
    // The mask folds RAM mirrors together: with 2 MiB of RAM, 0x80200010 gives 0x10.
    if (p < 0x800000u) return p & g_psx_ram_mask;
    // Unsigned subtraction wraps for addresses below the scratchpad, so this one comparison checks
    // both ends.
    if (p - 0x1F800000u < 0x400u) return DS_SCRATCH_INDEX + (p - 0x1F800000u);
    if (p >= 0x1FC00000u) return -1;
    return -2;
}

void touch_page(u32 index) {
    const u32 page = index >> kPageShift;
    // Listing a page once keeps s_npages within the array.
    if (s_page_touched[page]) return;
    s_page_touched[page] = 1;
    s_pages[s_npages++] = page;
}

void clear_touched_pages() {
    for (u32 i = 0; i < s_npages; ++i) {
        const u32 page = s_pages[i];
        const u32 lo = page << kPageShift;
        // The last page is cut short, because the flag arrays end with the scratchpad.
        const u32 len = std::min<u32>(1u << kPageShift, DS_INDEX_END - lo);
        // The saved bytes need no clearing: they are read only where a read flag is set, and
        // setting the flag stores the byte anew.
        std::memset(s_rd_flag + lo, 0, len);
        std::memset(s_wr_flag + lo, 0, len);
        s_page_touched[page] = 0;
    }
    s_npages = 0;
    s_bytes_touched = 0;
    s_poisoned = 0;
}

bool key_loaded(u32 key) {
    for (u32 i = 0; i < s_loaded_n; ++i)
        if (s_loaded_keys[i] == key) return true;
    return false;
}

void push_shard(DsShard* s) {
    // Key bits 2 to 7 choose the bucket, so different keys can share one and lookups must still
    // compare the full key. The newest shard goes first and is tried first.
    DsShard*& head = s_buckets[(s->key >> 2) & (kBuckets - 1)];
    s->next = head;
    head = s;
    ++s_st.shards;
}

bool inputs_match(const DsShard& s) {
    // The input data is one run of bytes in range order, so the offset carries on from range to
    // range; the first difference ends the check.
    size_t off = 0;
    for (const DsRange& r : s.in_ranges)
        for (u32 i = 0; i < r.length; ++i)
            if (memory_byte(r.index + i) != s.in_data[off++]) return false;
    return true;
}

bool parse_hex8(const std::string& t, u32* out) {
    // Exactly eight digits of either case; on failure the output is left unwritten.
    if (t.size() != 8) return false;
    u32 v = 0;
    for (char c : t) {
        u32 d;
        if (c >= '0' && c <= '9')
            d = (u32)(c - '0');
        else if (c >= 'A' && c <= 'F')
            d = (u32)(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            d = (u32)(c - 'a' + 10);
        else
            return false;
        v = (v << 4) | d;
    }
    *out = v;
    return true;
}

// Reads every "<key>_<crc>.dss" file of the directory; bad files are refused
// with a message and skipped.
void load_key_from_disk(u32 key) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%08X_", key);
    std::error_code ec;
    // An unreadable or absent directory sets the error, so the loop does not run and no shard is
    // loaded.
    fs::directory_iterator it(s_cache_dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The key and underscore take 9 characters and the extension 4. A leftover ".dss.tmp" file
        // fails the ending test.
        if (name.size() < 13 || name.compare(0, 9, prefix) != 0 || name.compare(name.size() - 4, 4, ".dss") != 0)
            continue;
        const std::string path = it->path().string();
        u32 name_crc;
        if (!parse_hex8(name.substr(9, name.size() - 13), &name_crc)) {
            std::fprintf(stderr, "quillomar runtime: data shard %s refused: file name carries no checksum\n",
                         path.c_str());
            continue;
        }
        // The largest file that can be valid: every index byte an input and an
        // output range of its own (8 bytes of range and 1 of data each).
        const u64 size = (u64)fs::file_size(it->path(), ec);
        if (ec || size > kHeaderSize + 2ull * 9 * DS_INDEX_END) {
            std::fprintf(stderr, "quillomar runtime: data shard %s refused: %s\n", path.c_str(),
                         ec ? "cannot read its size" : "larger than any shard can be");
            ec.clear();
            continue;
        }
        std::ifstream f(path, std::ios::binary);
        std::vector<u8> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (!f.good() && !f.eof()) {
            std::fprintf(stderr, "quillomar runtime: data shard %s refused: read failed\n", path.c_str());
            continue;
        }
        std::string error;
        DsShard* s = ds_parse(bytes.data(), bytes.size(), key, name_crc, &error);
        if (!s) {
            std::fprintf(stderr, "quillomar runtime: data shard %s refused: %s\n", path.c_str(), error.c_str());
            continue;
        }
        push_shard(s);
    }
}

void put32(std::vector<u8>& b, u32 v) {
    // Lowest byte first whatever the host's byte order, matching get32.
    for (int i = 0; i < 4; ++i) b.push_back((u8)(v >> (8 * i)));
}
u32 get32(const u8* p) { return (u32)p[0] | ((u32)p[1] << 8) | ((u32)p[2] << 16) | ((u32)p[3] << 24); }

// A range must lie wholly in RAM or wholly in the scratchpad.
bool range_ok(const DsRange& r) {
    if (r.length == 0) return false;
    // Summed in 64 bits, so a huge index or length from a file cannot wrap round to a small end.
    const u64 end = (u64)r.index + r.length;
    if (r.index < DS_SCRATCH_INDEX) return end <= g_psx_ram_size && end <= DS_SCRATCH_INDEX;
    return end <= DS_INDEX_END;
}

void write_file(const DsShard& s) {
    const std::string path = ds_file_name(s_cache_dir, s.key, s.crc);
    // Written under a temporary name and renamed only once write, flush and close have succeeded,
    // so a failed write does not take the final name. Failures are silent; the shard still works
    // from memory.
    const std::string tmp = path + ".tmp";
    const std::vector<u8> bytes = ds_serialise(s);
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    if (std::fclose(f) != 0 || !ok) {
        std::remove(tmp.c_str());
        return;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) std::remove(tmp.c_str());
}

u32 s_crc_table[256];
bool s_crc_ready = false;

}  // namespace

u32 ds_crc32(const u8* data, size_t size) {
    // The table is built on first use. An empty input gives a checksum of 0.
    if (!s_crc_ready) {
        for (u32 i = 0; i < 256; ++i) {
            u32 c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            s_crc_table[i] = c;
        }
        s_crc_ready = true;
    }
    u32 c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = s_crc_table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string ds_file_name(const char* dir, u32 key, u32 crc) {
    char buf[1100];
    std::snprintf(buf, sizeof buf, "%s/%08X_%08X.dss", dir, key, crc);
    return buf;
}

// Layout: header, input ranges, input data, output ranges, output data. ds_parse reads the
// sections in this order.
std::vector<u8> ds_serialise(const DsShard& s) {
    std::vector<u8> b;
    b.reserve(kHeaderSize + 8 * (s.in_ranges.size() + s.out_ranges.size()) + s.in_data.size() + s.out_data.size());
    put32(b, kMagic);
    put32(b, s.key);
    put32(b, (u32)s.cycles);
    put32(b, (u32)(s.cycles >> 32));
    put32(b, (u32)s.in_ranges.size());
    put32(b, (u32)s.out_ranges.size());
    put32(b, (u32)s.in_data.size());
    put32(b, (u32)s.out_data.size());
    for (u32 a : s.args) put32(b, a);
    for (u32 r : s.regs) put32(b, r);
    for (const DsRange& r : s.in_ranges) {
        put32(b, r.index);
        put32(b, r.length);
    }
    b.insert(b.end(), s.in_data.begin(), s.in_data.end());
    for (const DsRange& r : s.out_ranges) {
        put32(b, r.index);
        put32(b, r.length);
    }
    b.insert(b.end(), s.out_data.begin(), s.out_data.end());
    return b;
}

// Builds a shard from file bytes, or returns null with the reason in error, which may be null. The
// caller owns the result.
DsShard* ds_parse(const u8* data, size_t size, u32 key, u32 name_crc, std::string* error) {
    auto fail = [&](const char* why) -> DsShard* {
        if (error) *error = why;
        return nullptr;
    };
    if (size < kHeaderSize) return fail("shorter than its header");
    if (get32(data) != kMagic) return fail("not a data shard (bad magic)");
    if (get32(data + 4) != key) return fail("key differs from its file name");
    // Held in 64 bits so that the size sum below cannot overflow.
    const u64 ni = get32(data + 16), no = get32(data + 20), bi = get32(data + 24), bo = get32(data + 28);
    // Checked before anything is allocated: it bounds the counts by the real file size and keeps
    // the later reads inside the buffer. For example, 2 input ranges with 8 bytes and 1 output
    // range with 4 need 124 + 16 + 8 + 8 + 4 = 160 bytes.
    if ((u64)kHeaderSize + 8 * ni + bi + 8 * no + bo != size)
        return fail("range counts and data sizes do not match the file size");
    auto s = new (std::nothrow) DsShard;
    if (!s) return fail("out of memory");
    auto drop = [&](const char* why) -> DsShard* {
        delete s;
        return fail(why);
    };
    s->key = key;
    s->cycles = (u64)get32(data + 8) | ((u64)get32(data + 12) << 32);
    if (s->cycles > kMaxShardCycles) return drop("cycle count longer than any captured call");
    for (int i = 0; i < 4; ++i) s->args[i] = get32(data + 32 + 4 * i);
    for (int i = 0; i < 19; ++i) s->regs[i] = get32(data + 48 + 4 * i);
    size_t off = kHeaderSize;
    // Reads one range list and its data from off and moves off past both, so inputs must be read
    // before outputs.
    auto read_ranges = [&](u64 n, u64 bytes, std::vector<DsRange>& ranges, std::vector<u8>& out) -> const char* {
        u64 sum = 0;
        ranges.resize(n);
        for (u64 i = 0; i < n; ++i) {
            ranges[i] = {get32(data + off), get32(data + off + 4)};
            off += 8;
            if (!range_ok(ranges[i])) return "a range lies outside guest RAM and scratchpad";
            sum += ranges[i].length;
        }
        // inputs_match and ds_apply walk the data by range length without a bounds check, so the
        // lengths must add up exactly.
        if (sum != bytes) return "range lengths do not add up to the data size";
        out.assign(data + off, data + off + bytes);
        off += bytes;
        return nullptr;
    };
    if (const char* why = read_ranges(ni, bi, s->in_ranges, s->in_data)) return drop(why);
    if (const char* why = read_ranges(no, bo, s->out_ranges, s->out_data)) return drop(why);
    // The checksum covers the input bytes only, and is computed again here to compare with the
    // file name.
    s->crc = ds_crc32(s->in_data.data(), s->in_data.size());
    if (s->crc != name_crc) return drop("input data does not match the checksum in its file name");
    return s;
}

// Turns flagged bytes into ascending ranges and gathers their data, either from current memory or
// from saved_bytes, which may be null when from_memory is set. Returns the range count; bytes_out
// is optional.
u32 ds_build_ranges(const u8* flags, std::vector<DsRange>& ranges_out, std::vector<u8>& data_out,
                    const u8* saved_bytes, int from_memory, u64* bytes_out) {
    // Pages were listed in the order touched; sorting lets runs join across page borders. Flags at
    // 0xFFE, 0xFFF and 0x1000 become one range of length 3.
    std::sort(s_pages, s_pages + s_npages);
    ranges_out.clear();
    ranges_out.reserve(64);
    bool open = false;
    DsRange cur{0, 0};
    for (u32 p = 0; p < s_npages; ++p) {
        const u32 lo = s_pages[p] << kPageShift;
        const u32 hi = std::min<u32>(lo + (1u << kPageShift), DS_INDEX_END);
        for (u32 i = lo; i < hi; ++i) {
            if (!flags[i]) continue;
            // A run is broken where the scratchpad begins: its index follows RAM directly, but its
            // guest address does not, and range_ok refuses a range across both.
            if (open && i == cur.index + cur.length && i != DS_SCRATCH_INDEX) {
                ++cur.length;
                continue;
            }
            if (open) ranges_out.push_back(cur);
            cur = {i, 1};
            open = true;
        }
    }
    if (open) ranges_out.push_back(cur);
    u64 total = 0;
    data_out.clear();
    for (const DsRange& r : ranges_out) {
        for (u32 i = 0; i < r.length; ++i)
            data_out.push_back(from_memory ? memory_byte(r.index + i) : saved_bytes[r.index + i]);
        total += r.length;
    }
    if (bytes_out) *bytes_out = total;
    return (u32)ranges_out.size();
}

// Replays a shard whose inputs have already been checked: memory first, then registers, then time.
void ds_apply(CPUState* ctx, DsShard* s) {
    size_t off = 0;
    for (const DsRange& r : s->out_ranges) {
        // Turns an index back into a guest address; scratchpad index 0x800000 becomes 0x1F800000.
        const u32 base = r.index < DS_SCRATCH_INDEX ? 0x80000000u + r.index : 0x1F000000u + r.index;
        for (u32 i = 0; i < r.length; ++i) psx_write_byte(base + i, s->out_data[off++]);
        // The written RAM may hold code, so the range is reported just as other changes to
        // executable memory must be.
        if (r.index < DS_SCRATCH_INDEX) dirty_ram_mark_executable_range(r.index, r.length);
    }
    // Restores registers 1 to 15, 24 and 25, then hi and lo. The others are left alone, which
    // relies on the captured function preserving them as the calling convention asks.
    for (int i = 0; i < 15; ++i) ctx->gpr[1 + i] = s->regs[i];
    ctx->gpr[24] = s->regs[15];
    ctx->gpr[25] = s->regs[16];
    ctx->hi = s->regs[17];
    ctx->lo = s->regs[18];
    s_st.bytes_replayed += off;
    const u32 ra = ctx->gpr[31];
    // Time passes in steps with an interrupt check after each, so interrupts are not held back
    // until the end: 5000 cycles go as 2048, 2048 and 904.
    for (u64 left = s->cycles; left > 0;) {
        const u32 chunk = left > kChunk ? kChunk : (u32)left;
        psx_advance_cycles(chunk);
        psx_check_interrupts_at(ctx, ra);
        left -= chunk;
    }
    s_st.cyc_credited += s->cycles;
}

extern "C" {

void ds_init(const char* root, const char* game_id) {
    // Without a root no directory is set and shards live in memory only.
    if (!root) return;
    int n = std::snprintf(s_dir_buf, sizeof s_dir_buf, "%s/%s/datashards", root, game_id ? game_id : "");
    if (n < 0 || (size_t)n >= sizeof s_dir_buf) {
        std::fprintf(stderr, "quillomar runtime: data shard directory path too long; shards stay in memory\n");
        return;
    }
    std::error_code ec;
    fs::create_directories(s_dir_buf, ec);
    // Set only once the path is known to fit; a null pointer here is what turns file access off.
    s_cache_dir = s_dir_buf;
}

void ds_set_enabled(int flag) { s_enabled = flag ? 1 : 0; }

size_t ds_stats_json(char* buf, size_t size) {
    // The text is a list of JSON members without enclosing braces. The result is the number of
    // characters stored, cut to size - 1 when the buffer is too small.
    if (!buf || size == 0) return 0;
    int n = std::snprintf(
        buf, size,
        "\"enabled\":%d,\"enters\":%llu,\"replays\":%llu,\"captures_armed\":%llu,\"captures_ok\":%llu,"
        "\"captures_poisoned\":%llu,\"verify_fail\":%llu,\"shards\":%u,\"bytes_replayed\":%llu,"
        "\"cyc_credited\":%llu,\"recording\":%d,\"last_key\":\"0x%08X\",\"last_poison_key\":\"0x%08X\","
        "\"poison_mmio\":%u,\"poison_dma\":%u,\"poison_thread\":%u,\"poison_budget\":%u,\"poison_stale\":%u",
        s_enabled, (unsigned long long)s_st.enters, (unsigned long long)s_st.replays,
        (unsigned long long)s_st.captures_armed, (unsigned long long)s_st.captures_ok,
        (unsigned long long)s_st.captures_poisoned, (unsigned long long)s_st.verify_fail, s_st.shards,
        (unsigned long long)s_st.bytes_replayed, (unsigned long long)s_st.cyc_credited, g_ds_recording,
        s_st.last_key, s_st.last_poison_key, s_st.poison_mmio, s_st.poison_dma, s_st.poison_thread,
        s_st.poison_budget, s_st.poison_stale);
    if (n < 0) return 0;
    return (size_t)n < size ? (size_t)n : size - 1;
}

// Returns 1 after replaying a shard, with pc at the return address so the body is skipped; 0 means
// the body must run, perhaps under a new capture.
int psx_datashard_enter(CPUState* ctx, u32 key) {
    if (!s_enabled) return 0;
    ++s_st.enters;
    if (g_ds_recording) {
        // A call with another key inside a recording simply runs; its reads and writes become part
        // of the outer shard.
        if (ctx == s_arm_cpu && key != s_arm_key) {
            s_st.last_key = key;  // a nested call inside the recording
            return 0;
        }
        // The same key again, or another CPU state, would confuse the armed call's identity, so
        // the capture is given up.
        if (!s_poisoned) poison(kStale);
        return 0;
    }
    s_st.last_key = key;
    if (!key_loaded(key)) {
        // Noted before loading, so a key without files does not cause another directory scan at
        // the next call.
        if (s_loaded_n < kMaxLoadedKeys) s_loaded_keys[s_loaded_n++] = key;
        if (s_cache_dir) load_key_from_disk(key);
    }
    for (DsShard* s = s_buckets[(key >> 2) & (kBuckets - 1)]; s; s = s->next) {
        if (s->key != key || s->args[0] != ctx->gpr[4] || s->args[1] != ctx->gpr[5] || s->args[2] != ctx->gpr[6] ||
            s->args[3] != ctx->gpr[7])
            continue;
        // Same arguments but different memory: another shard of this key may still match, so the
        // search goes on.
        if (!inputs_match(*s)) {
            ++s_st.verify_fail;
            continue;
        }
        ++s->hits;
        ++s_st.replays;
        ds_apply(ctx, s);
        ctx->pc = ctx->gpr[31];
        return 1;
    }
    // The three arrays are allocated together or not at all. If memory runs out, the call runs
    // without a capture and a later one tries again.
    if (!s_rd_flag) {
        s_rd_flag = new (std::nothrow) u8[DS_INDEX_END]();
        s_wr_flag = new (std::nothrow) u8[DS_INDEX_END]();
        s_rd_orig = new (std::nothrow) u8[DS_INDEX_END]();
        if (!s_rd_flag || !s_wr_flag || !s_rd_orig) {
            delete[] s_rd_flag;
            delete[] s_wr_flag;
            delete[] s_rd_orig;
            s_rd_flag = s_wr_flag = s_rd_orig = nullptr;
            return 0;
        }
    }
    // Must come before arming: it removes old marks and also resets the poison state and byte
    // count.
    clear_touched_pages();
    s_arm_cpu = ctx;
    s_arm_key = key;
    s_arm_sp = ctx->gpr[29];
    s_arm_ra = ctx->gpr[31];
    for (int i = 0; i < 4; ++i) s_arm_args[i] = ctx->gpr[4 + i];
    s_arm_cyc0 = psx_get_cycle_count();
    ++s_st.captures_armed;
    g_ds_recording = 1;
    return 0;
}

void psx_datashard_ret(CPUState* ctx) {
    // A nested function's return has another stack pointer or return address and is passed over,
    // so the recording continues.
    if (!g_ds_recording || ctx != s_arm_cpu || ctx->gpr[29] != s_arm_sp) return;
    if (ctx->gpr[31] != s_arm_ra) return;
    g_ds_recording = 0;
    // Checked here because ds_parse refuses longer shards.
    if (!s_poisoned && psx_get_cycle_count() - s_arm_cyc0 > kMaxShardCycles) poison(kBudget);
    if (!s_poisoned) {
        DsShard* s = new (std::nothrow) DsShard;
        if (s) {
            s->key = s_arm_key;
            for (int i = 0; i < 4; ++i) s->args[i] = s_arm_args[i];
            // Inputs use the bytes saved at first read, because the call may have overwritten them
            // since; outputs use memory as it stands now.
            ds_build_ranges(s_rd_flag, s->in_ranges, s->in_data, s_rd_orig, 0, nullptr);
            ds_build_ranges(s_wr_flag, s->out_ranges, s->out_data, nullptr, 1, nullptr);
            s->crc = ds_crc32(s->in_data.data(), s->in_data.size());
            // The same register order as ds_apply: 1 to 15, 24, 25, hi, lo.
            for (int i = 0; i < 15; ++i) s->regs[i] = ctx->gpr[1 + i];
            s->regs[15] = ctx->gpr[24];
            s->regs[16] = ctx->gpr[25];
            s->regs[17] = ctx->hi;
            s->regs[18] = ctx->lo;
            s->cycles = psx_get_cycle_count() - s_arm_cyc0;
            // The bucket list owns the shard from here on, so a failed file write loses nothing in
            // memory.
            push_shard(s);
            ++s_st.captures_ok;
            if (s_cache_dir) write_file(*s);
        }
    }
    clear_touched_pages();
}

void ds_note_read(u32 addr, u32 len) {
    if (!g_ds_recording || s_poisoned) return;
    for (u32 k = 0; k < len; ++k) {
        const s64 x = address_index(addr + k);
        if (x == -1) continue;
        if (x == -2) {
            poison(kMmio);
            return;
        }
        const u32 i = (u32)x;
        // A byte the call has already written is its own result and not an input; one already read
        // keeps its first value.
        if (s_wr_flag[i] || s_rd_flag[i]) continue;
        s_rd_flag[i] = 1;
        // Must be taken before the call stores to this byte, since it is the value a later replay
        // compares against.
        s_rd_orig[i] = memory_byte(i);
        touch_page(i);
        if (++s_bytes_touched > kByteBudget) {
            poison(kBudget);
            return;
        }
    }
}

void ds_note_write(u32 addr, u32 len) {
    if (!g_ds_recording || s_poisoned) return;
    for (u32 k = 0; k < len; ++k) {
        const s64 x = address_index(addr + k);
        if (x == -1) continue;
        if (x == -2) {
            poison(kMmio);
            return;
        }
        const u32 i = (u32)x;
        // Only the fact of writing is kept; the value is read from memory at the return, so
        // repeated stores to one byte cost nothing more.
        if (s_wr_flag[i]) continue;
        s_wr_flag[i] = 1;
        touch_page(i);
        if (++s_bytes_touched > kByteBudget) {
            poison(kBudget);
            return;
        }
    }
}

void ds_note_store(u32 addr, u32 len) { ds_note_write(addr, len); }

void ds_note_dma_write(void) {
    // Data arriving by DMA is not among the call's own stores, so a replay would not reproduce it.
    if (g_ds_recording && !s_poisoned) poison(kDma);
}
void ds_note_thread_switch(void) {
    // After a switch, another thread's accesses would be mixed into the record.
    if (g_ds_recording && !s_poisoned) poison(kThread);
}
void ds_note_mmio(void) {
    // Device registers have effects and values that stored bytes cannot stand for.
    if (g_ds_recording && !s_poisoned) poison(kMmio);
}

}  // extern "C"
