// Data shards: capture and replay, the ".dss" round trip, and the refusal of
// damaged shard files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "diag_env.h"
#include "runtime/cpu/cycles.h"
#include "runtime/diagnostics/data_shards.h"
#include "runtime/memory/memory.h"

using namespace diag_test;
namespace fs = std::filesystem;

namespace {

// Returns all the counters as one JSON text. stat() picks single numbers out of it and
// DisabledDoesNothing searches it directly.
std::string stats() {
    char buf[2048];
    ds_stats_json(buf, sizeof buf);
    return buf;
}
// Finds the quoted name with its colon and parses the decimal number behind it. An unknown name
// fails the expectation and yields 0, so the case goes on instead of throwing. Callers compare a
// value with one taken earlier in the same case, so nothing depends on where a counter started.
u64 stat(const char* name) {
    const std::string s = stats(), key = std::string("\"") + name + "\":";
    const size_t at = s.find(key);
    EXPECT_NE(at, std::string::npos) << name;
    return at == std::string::npos ? 0 : std::stoull(s.substr(at + key.size()));
}

// A file that cannot be opened reads as an empty vector, not as an error.
std::vector<u8> read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<u8>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
// Replaces any earlier content. ofstream creates no directories, so the shard directory has to
// exist already; an empty vector leaves an empty file.
void write_file(const std::string& path, const std::vector<u8>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// One directory per process: a key is looked up on disk once per process.
const std::string& shard_root() {
    // The static initialiser runs once, so every SetUp hands ds_init the same directory. Files
    // that one case writes are still there for the next, which is why the cases use different
    // keys.
    static const std::string root = [] {
        char tmpl[] = "/tmp/core_diag_ds_XXXXXX";
        // Static storage lets the captureless exit handler reach the path. The handler cannot use
        // root: it is registered before root is fully constructed, so root is destroyed before it
        // runs.
        static char made[sizeof tmpl];
        const char* d = mkdtemp(tmpl);
        // This fallback returns before the exit handler is registered, so /tmp itself is never
        // removed.
        if (!d) return std::string("/tmp");
        // mkdtemp fills in the template in place and returns it, so the path and its terminator
        // are exactly as long as the array.
        std::memcpy(made, d, sizeof made);
        std::atexit([] {
            // With an error code, a failed removal is ignored instead of throwing a filesystem
            // error out of an exit handler.
            std::error_code ec;
            fs::remove_all(made, ec);
        });
        return std::string(d);
    }();
    return root;
}
// Has to match the place ds_init derives from the root and the game name given in SetUp, because
// the cases look for files here and plant their own.
std::string shard_dir() { return shard_root() + "/GAME-1/datashards"; }

class DataShardTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_machine(ctx);
        ds_init(shard_root().c_str(), "GAME-1");
        ds_set_enabled(1);
        // The four arguments are part of what a shard must match. sample() and the cycle-bound
        // case store the same 1, 2, 3, 4 in their files, so these values have to change together.
        ctx.gpr[4] = 1;
        ctx.gpr[5] = 2;
        ctx.gpr[6] = 3;
        ctx.gpr[7] = 4;
        // Stack pointer and return address at entry. A recording ends only at a return where both
        // have these values again.
        ctx.gpr[29] = 0x801FFF00u;
        ctx.gpr[31] = 0x80015000u;
    }
    // The guest function: reads 8 bytes at 0x80001000 and 2 scratchpad bytes,
    // writes 4 bytes at 0x80002000 (and rewrites a byte it read), sets v0 and
    // HI, takes 5000 cycles.
    void run_function() {
        // poke and write8 store straight into RAM, past the memory map's hooks, so each access is
        // noted by hand. The read is noted before write8 changes its first byte: after
        // prepare_inputs the shard's input keeps 0x44 although memory ends with 0x77.
        ds_note_read(0x80001000u, 8);
        ds_note_read(0x1F800010u, 2);
        ds_note_read(0xBFC00000u, 4);  // ROM: ignored
        poke(0x80002000u, 0xCAFEF00Du);
        ds_note_write(0x80002000u, 4);
        write8(0x80001000u, 0x77);
        ds_note_write(0x80001000u, 1);
        ctx.gpr[2] = 0x1234u;
        ctx.hi = 0x99u;
        psx_advance_cycles(5000);
    }
    // Also restores the inputs between two calls, since run_function overwrites the byte at
    // 0x80001000. The words are little-endian, so the eight RAM bytes are 44 33 22 11 88 77 66 55.
    void prepare_inputs() {
        poke(0x80001000u, 0x11223344u);
        poke(0x80001004u, 0x55667788u);
        g_scratch[0x10] = 0xAB;
        g_scratch[0x11] = 0xCD;
    }
    CPUState ctx;
};

TEST_F(DataShardTest, CaptureFileRoundTripAndReplay) {
    const u32 key = 0x80040100u;
    prepare_inputs();
    // A result of 0 means that the caller has to run the function itself, here with a recording
    // started; 1 means that a shard was applied in its place.
    ASSERT_EQ(psx_datashard_enter(&ctx, key), 0);
    EXPECT_EQ(g_ds_recording, 1);
    run_function();
    psx_datashard_ret(&ctx);
    EXPECT_EQ(g_ds_recording, 0);

    // The file: inputs as first read, outputs as left.
    const u8 in_bytes[10] = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 0xAB, 0xCD};
    // The checksum covers the input bytes in range order, RAM before scratchpad. Together with the
    // key it forms the file name.
    const u32 crc = ds_crc32(in_bytes, sizeof in_bytes);
    const std::string path = ds_file_name(shard_dir().c_str(), key, crc);
    ASSERT_TRUE(fs::exists(path)) << path;
    const std::vector<u8> bytes = read_file(path);
    std::string error;
    DsShard* s = ds_parse(bytes.data(), bytes.size(), key, crc, &error);
    ASSERT_NE(s, nullptr) << error;
    // Three reads were noted but only two ranges remain, because the ROM read is dropped.
    ASSERT_EQ(s->in_ranges.size(), 2u);
    EXPECT_EQ(s->in_ranges[0].index, 0x1000u);
    EXPECT_EQ(s->in_ranges[0].length, 8u);
    EXPECT_EQ(s->in_ranges[1].index, DS_SCRATCH_INDEX + 0x10);
    EXPECT_EQ(s->in_ranges[1].length, 2u);
    EXPECT_EQ(s->in_data, std::vector<u8>(in_bytes, in_bytes + 10));
    // Ranges are ordered by index, not by time: 0x1000 comes first although 0x2000 was written
    // earlier. The output data follows the same order, 0x77 and then the bytes of 0xCAFEF00D from
    // the lowest up.
    ASSERT_EQ(s->out_ranges.size(), 2u);
    EXPECT_EQ(s->out_ranges[0].index, 0x1000u);
    EXPECT_EQ(s->out_ranges[0].length, 1u);
    EXPECT_EQ(s->out_ranges[1].index, 0x2000u);
    EXPECT_EQ(s->out_data, (std::vector<u8>{0x77, 0x0D, 0xF0, 0xFE, 0xCA}));
    EXPECT_EQ(s->args[0], 1u);
    EXPECT_EQ(s->args[3], 4u);
    EXPECT_EQ(s->regs[1], 0x1234u);  // r2
    EXPECT_EQ(s->regs[17], 0x99u);   // HI
    EXPECT_EQ(s->cycles, 5000u);
    EXPECT_EQ(ds_serialise(*s), bytes);
    // The caller owns the shard that ds_parse returns.
    delete s;

    // The same call again with the inputs restored: the shard is applied.
    prepare_inputs();
    // The outputs are wiped so that the values checked below can only come from the shard, not
    // from the first run.
    poke(0x80002000u, 0);
    ctx.gpr[2] = 0;
    ctx.hi = 0;
    const u64 replays = stat("replays"), c0 = psx_get_cycle_count();
    ASSERT_EQ(psx_datashard_enter(&ctx, key), 1);
    EXPECT_EQ(stat("replays"), replays + 1);
    EXPECT_EQ(peek(0x80002000u), 0xCAFEF00Du);
    EXPECT_EQ(read8(0x80001000u), 0x77u);
    EXPECT_EQ(ctx.gpr[2], 0x1234u);
    EXPECT_EQ(ctx.hi, 0x99u);
    // Replay also performs the function's return: execution continues at the address in r31.
    EXPECT_EQ(ctx.pc, 0x80015000u);
    EXPECT_EQ(psx_get_cycle_count() - c0, 5000u);
    // The list has been filling since SetUp, so three entries also mean that the first, recorded
    // run added none.
    EXPECT_EQ(g_d.polls.size(), 3u);  // 2048 + 2048 + 904
}

TEST_F(DataShardTest, ChangedScratchpadInputIsNotApplied) {
    const u32 key = 0x80040200u;
    prepare_inputs();
    ASSERT_EQ(psx_datashard_enter(&ctx, key), 0);
    run_function();
    psx_datashard_ret(&ctx);
    // Puts 0x80001000 back to its first value, leaving the scratchpad byte changed next as the
    // only difference from the captured inputs.
    prepare_inputs();
    g_scratch[0x11] = 0xCE;
    const u64 fails = stat("verify_fail");
    EXPECT_EQ(psx_datashard_enter(&ctx, key), 0);
    EXPECT_EQ(stat("verify_fail"), fails + 1);
    EXPECT_EQ(g_ds_recording, 1);  // a new capture starts instead
    // Other arguments: no verification at all.
    ctx.gpr[4] = 9;
    psx_datashard_ret(&ctx);
}

TEST_F(DataShardTest, PoisonedRecordingsLeaveNoShard) {
    struct Case {
        const char* name;
        void (*spoil)();
        const char* counter;
    };
    const Case cases[] = {
        {"hardware register", [] { ds_note_read(0x1F801814u, 4); }, "poison_mmio"},
        {"DMA write", [] { ds_note_dma_write(); }, "poison_dma"},
        {"thread switch", [] { ds_note_thread_switch(); }, "poison_thread"},
    };
    u32 key = 0x80041000u;
    for (const Case& c : cases) {
        // A fresh key for each case, so no earlier shard or recording can affect the result.
        key += 0x10;
        const u64 ok = stat("captures_ok"), counter = stat(c.counter), poisoned = stat("captures_poisoned");
        ASSERT_EQ(psx_datashard_enter(&ctx, key), 0) << c.name;
        run_function();
        // The spoiling event comes after a run that would otherwise give a good shard, so it alone
        // accounts for the missing file.
        c.spoil();
        psx_datashard_ret(&ctx);
        EXPECT_EQ(stat("captures_ok"), ok) << c.name;
        EXPECT_EQ(stat(c.counter), counter + 1) << c.name;
        EXPECT_EQ(stat("captures_poisoned"), poisoned + 1) << c.name;
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%08X_", key);
        // File names begin with the key in eight hex digits and an underscore, such as 80041010_.
        // Searching backwards from position 0 tests for that prefix only.
        for (const auto& e : fs::directory_iterator(shard_dir()))
            EXPECT_NE(e.path().filename().string().rfind(prefix, 0), 0u) << c.name;
    }
}

TEST_F(DataShardTest, ReturnWithAnotherStackKeepsRecording) {
    ASSERT_EQ(psx_datashard_enter(&ctx, 0x80042000u), 0);
    // First only the stack pointer differs, then only the return address; neither return may end
    // the recording.
    ctx.gpr[29] -= 16;
    psx_datashard_ret(&ctx);
    EXPECT_EQ(g_ds_recording, 1);
    ctx.gpr[29] += 16;
    ctx.gpr[31] = 0x80016000u;  // another return address: still nothing
    psx_datashard_ret(&ctx);
    EXPECT_EQ(g_ds_recording, 1);
    // A nested call of another function is noted; re-entering the key poisons.
    EXPECT_EQ(psx_datashard_enter(&ctx, 0x80042100u), 0);
    const u64 stale = stat("poison_stale");
    EXPECT_EQ(psx_datashard_enter(&ctx, 0x80042000u), 0);
    EXPECT_EQ(stat("poison_stale"), stale + 1);
    // Stack pointer and return address are both as at the first entry again, so this return ends
    // the recording.
    ctx.gpr[31] = 0x80015000u;
    psx_datashard_ret(&ctx);
    EXPECT_EQ(g_ds_recording, 0);
}

// A well-formed shard for key 0x80050000: input 4 RAM bytes, output 2 bytes.
DsShard sample(u32 key) {
    DsShard s;
    s.key = key;
    s.args[0] = 1;
    s.args[1] = 2;
    s.args[2] = 3;
    s.args[3] = 4;
    // A range is an index and a length; index 0x3000 is guest address 0x80003000. The lengths must
    // add up to the size of the data, here 4 and 2 bytes.
    s.in_ranges = {{0x3000, 4}};
    s.in_data = {1, 2, 3, 4};
    s.out_ranges = {{0x3100, 2}};
    s.out_data = {9, 8};
    s.regs[1] = 0x4242;
    s.cycles = 100;
    // Computed after in_data is filled. It goes into the file name, and ds_parse checks the input
    // data against it.
    s.crc = ds_crc32(s.in_data.data(), 4);
    return s;
}

// Overwrites four bytes, lowest first, without a bounds check: the vector must already reach at +
// 4.
void put32(std::vector<u8>& b, size_t at, u32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (u8)(v >> (8 * i));
}

struct Corrupt {
    const char* name;
    void (*damage)(std::vector<u8>&);
    const char* reason;
};

TEST(DataShardFile, DamagedFilesAreRefused) {
    const u32 key = 0x80050000u;
    const DsShard good = sample(key);
    const std::vector<u8> bytes = ds_serialise(good);
    // The header takes 124 bytes, so the input range starts at 124 with its length at 128, the
    // input data at 132 and the output range at 136. The damage below relies on these offsets.
    ASSERT_EQ(bytes.size(), 124u + 8 + 4 + 8 + 2);
    std::string error;
    DsShard* ok = ds_parse(bytes.data(), bytes.size(), key, good.crc, &error);
    ASSERT_NE(ok, nullptr) << error;
    delete ok;

    // Each entry should fail in its own check. Index 0x1FFFFE with length 4 starts inside the 2 MB
    // of RAM but ends at 0x200002. Length 0xFFFFFFFF added to 0x3000 wraps in 32 bits to 0x2FFF,
    // which would look valid. Length 2 is a good range but disagrees with 4 bytes of data.
    const Corrupt cases[] = {
        {"40 bytes", [](std::vector<u8>& b) { b.resize(40); }, "shorter than its header"},
        {"empty", [](std::vector<u8>& b) { b.clear(); }, "shorter than its header"},
        {"magic", [](std::vector<u8>& b) { b[0] ^= 1; }, "bad magic"},
        {"key", [](std::vector<u8>& b) { put32(b, 4, 0x80050004u); }, "key differs"},
        {"input count huge", [](std::vector<u8>& b) { put32(b, 16, 0x20000000u); }, "file size"},
        {"output count huge", [](std::vector<u8>& b) { put32(b, 20, 0xFFFFFFFFu); }, "file size"},
        {"input size huge", [](std::vector<u8>& b) { put32(b, 24, 0xFFFFFFF0u); }, "file size"},
        {"truncated data", [](std::vector<u8>& b) { b.pop_back(); }, "file size"},
        {"trailing bytes", [](std::vector<u8>& b) { b.push_back(0); }, "file size"},
        {"range beyond RAM", [](std::vector<u8>& b) { put32(b, 124, 0x1FFFFE); }, "outside guest RAM"},
        {"range into the scratchpad gap", [](std::vector<u8>& b) { put32(b, 124, 0x7FFFFE); }, "outside guest RAM"},
        {"range past the scratchpad", [](std::vector<u8>& b) { put32(b, 124, 0x8003FE); }, "outside guest RAM"},
        {"range length wraps", [](std::vector<u8>& b) { put32(b, 128, 0xFFFFFFFFu); }, "outside guest RAM"},
        {"empty range", [](std::vector<u8>& b) { put32(b, 128, 0); }, "outside guest RAM"},
        {"lengths disagree with the sizes", [](std::vector<u8>& b) { put32(b, 128, 2); }, "do not add up"},
        {"output range beyond RAM", [](std::vector<u8>& b) { put32(b, 136, 0x700000); }, "outside guest RAM"},
        {"input data altered", [](std::vector<u8>& b) { b[132] ^= 0xFF; }, "checksum"},
    };
    for (const Corrupt& c : cases) {
        std::vector<u8> b = bytes;
        c.damage(b);
        // Cleared so that the message of an earlier case cannot satisfy the search below.
        error.clear();
        DsShard* s = ds_parse(b.data(), b.size(), key, good.crc, &error);
        EXPECT_EQ(s, nullptr) << c.name;
        delete s;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(DataShardTest, ShardFilesFromDiskAreCheckedBeforeUse) {
    // A good file for one key is applied; a damaged one for another key is
    // refused with a message and the function runs.
    const DsShard good = sample(0x80060000u);
    // The file has to be in place before the first call with its key, as later calls do not look
    // on disk again.
    write_file(ds_file_name(shard_dir().c_str(), good.key, good.crc), ds_serialise(good));
    DsShard bad = sample(0x80060100u);
    std::vector<u8> damaged = ds_serialise(bad);
    put32(damaged, 124, 0x7FFFF0);  // input range outside 2 MB of RAM
    // The name keeps the right key and checksum, so the file is found and then refused for its
    // content.
    const std::string bad_path = ds_file_name(shard_dir().c_str(), bad.key, bad.crc);
    write_file(bad_path, damaged);

    // Stored little-endian this gives the bytes 1, 2, 3, 4, the input that sample() expects.
    poke(0x80003000u, 0x04030201u);
    ASSERT_EQ(psx_datashard_enter(&ctx, good.key), 1);
    EXPECT_EQ(read8(0x80003100u), 9u);
    EXPECT_EQ(read8(0x80003101u), 8u);
    EXPECT_EQ(ctx.gpr[2], 0x4242u);

    testing::internal::CaptureStderr();
    EXPECT_EQ(psx_datashard_enter(&ctx, bad.key), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("data shard " + bad_path + " refused: a range lies outside"), std::string::npos) << err;
    EXPECT_EQ(g_ds_recording, 1);
    psx_datashard_ret(&ctx);

    // A file larger than any shard can be is not read at all (a sparse file).
    const std::string huge = ds_file_name(shard_dir().c_str(), 0x80060200u, 0x12345678u);
    write_file(huge, {});
    // One byte over the largest size: the header, then for inputs and outputs at most DS_INDEX_END
    // bytes each, where a byte costs at worst a range of its own (8) plus its data (1). Growing
    // the empty file writes no data.
    fs::resize_file(huge, 124 + 2ull * 9 * DS_INDEX_END + 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(psx_datashard_enter(&ctx, 0x80060200u), 0);
    const std::string err2 = testing::internal::GetCapturedStderr();
    EXPECT_NE(err2.find("refused: larger than any shard can be"), std::string::npos) << err2;
    psx_datashard_ret(&ctx);
}

// A shard's cycle count is bounded by the longest call that is captured (two
// seconds of guest time): a 124-byte file claiming more is refused before any
// cycle is charged, one at the bound is applied, and a longer call is not kept.
TEST_F(DataShardTest, ShardCycleCountIsBounded) {
    // 67737600 cycles; the cases sit exactly on this value and one above it.
    constexpr u64 kBound = 2ull * 33868800u;
    struct Case {
        u32 key;
        u64 cycles;
        int applied;
    } cases[] = {
        {0x80061000u, ~0ull, 0},
        {0x80061100u, kBound + 1, 0},
        {0x80061200u, kBound, 1},
    };
    for (const Case& c : cases) {
        // A shard without ranges has no memory to verify or write, so only the arguments must
        // match and the cycle count decides the outcome.
        DsShard s;
        s.key = c.key;
        s.args[0] = 1;
        s.args[1] = 2;
        s.args[2] = 3;
        s.args[3] = 4;
        s.cycles = c.cycles;
        s.crc = ds_crc32(nullptr, 0);
        const std::vector<u8> bytes = ds_serialise(s);
        ASSERT_EQ(bytes.size(), 124u);
        write_file(ds_file_name(shard_dir().c_str(), s.key, s.crc), bytes);
        const u64 c0 = psx_get_cycle_count();
        testing::internal::CaptureStderr();
        EXPECT_EQ(psx_datashard_enter(&ctx, c.key), c.applied) << c.cycles;
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.applied) {
            EXPECT_EQ(psx_get_cycle_count() - c0, c.cycles);
        } else {
            // Not even a part of the claimed cycles may be charged.
            EXPECT_EQ(psx_get_cycle_count(), c0);
            EXPECT_NE(err.find("refused: cycle count longer than any captured call"), std::string::npos) << err;
            // The refused call started a recording, which is closed before the next case enters.
            psx_datashard_ret(&ctx);
        }
    }
    // A call that runs longer than the bound leaves no shard.
    const u32 key = 0x80061300u;
    const u64 poisoned = stat("poison_budget"), ok = stat("captures_ok");
    ASSERT_EQ(psx_datashard_enter(&ctx, key), 0);
    // One cycle over the bound is enough to spoil the recording.
    psx_advance_cycles(kBound + 1);
    psx_datashard_ret(&ctx);
    EXPECT_EQ(stat("captures_ok"), ok);
    EXPECT_EQ(stat("poison_budget"), poisoned + 1);
    EXPECT_EQ(psx_datashard_enter(&ctx, key), 0);  // nothing to apply: records again
    psx_datashard_ret(&ctx);
}

TEST_F(DataShardTest, DisabledDoesNothing) {
    // Lasts for this case only, as SetUp enables shards again.
    ds_set_enabled(0);
    const u64 enters = stat("enters");
    EXPECT_EQ(psx_datashard_enter(&ctx, 0x80070000u), 0);
    EXPECT_EQ(g_ds_recording, 0);
    EXPECT_EQ(stat("enters"), enters);
    EXPECT_NE(stats().find("\"enabled\":0"), std::string::npos);
}

}  // namespace
