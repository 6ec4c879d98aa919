// Guest memory map: decoding, mirrors, isolated cache, store hooks, peeks and
// the BIOS image load.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "memory_test_env.h"
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/diagnostics/data_shards.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cpu_step.h"
#include "runtime/memory/memory.h"
#include "runtime/services/memory_services.h"
#include "runtime/memory/mod_arenas.h"

namespace memory_test {
namespace {

class MemoryMapTest : public MemoryTest {};

TEST_F(MemoryMapTest, RamMirrorsFollowTheRamSize) {
    psx_write_word(0x80000010, 0x11223344);
    for (u32 a : {0x00200010u, 0xA0600010u, 0x80000010u, 0x00000010u}) EXPECT_EQ(psx_read_word(a), 0x11223344u) << std::hex << a;
    psx_mod_set_main_ram_8mb(1);
    psx_ram_apply_size_request();
    EXPECT_EQ(g_psx_ram_mask, 0x7FFFFFu);
    EXPECT_EQ(psx_ram_8mb_active(), 1);
    EXPECT_EQ(psx_read_word(0x00200010), 0u);  // a different word with 8 MB
    psx_write_word(0x00200010, 0x55);
    EXPECT_EQ(psx_read_word(0x80000010), 0x11223344u);
}

TEST_F(MemoryMapTest, UnmappedRegionsAndArenas) {
    EXPECT_EQ(psx_read_word(0x1F000000), 0xFFFFFFFFu);  // expansion region 1, empty mod arena
    EXPECT_EQ(psx_read_half(0x1F000000), 0xFFFFu);
    EXPECT_EQ(psx_read_byte(0x1F000000), 0xFFu);
    EXPECT_EQ(psx_read_word(0x00900000), 0u);  // empty GPU-DMA arena
    EXPECT_EQ(psx_read_word(0x1FD00000), 0u);  // nothing there
    psx_write_word(0x1FC00000, 0x1234);        // ROM: dropped
    EXPECT_EQ(psx_read_word(0xBFC00000), 0u);

    u32 a = psx_mod_memory_alloc(8, 4);
    ASSERT_EQ(a, 0x9F000000u);
    psx_write_word(a + 4, 0xCAFEBABE);
    EXPECT_EQ(psx_read_word(a + 4), 0xCAFEBABEu);
    EXPECT_EQ(psx_read_half(a + 6), 0xCAFEu);
    EXPECT_EQ(psx_read_word(a + 6), 0xFFFFFFFFu);  // runs past the fill mark
    u32 g = psx_mod_gpu_dma_memory_alloc(16, 4);
    ASSERT_EQ(g, 0x80800000u);
    psx_write_half(g + 2, 0xBEEF);
    EXPECT_EQ(psx_read_word(g), 0xBEEF0000u);
    psx_write_word(g + 16, 1);  // past the fill mark: dropped
    EXPECT_EQ(psx_read_word(g + 16), 0u);
}

TEST_F(MemoryMapTest, CacheControlAndKseg2) {
    u64 writes = g_kseg2_ignored_writes, reads = g_kseg2_ignored_reads;
    psx_write_word(0xFFFE0130, 0x804);
    EXPECT_EQ(psx_read_word(0xFFFE0130), 0x804u);
    EXPECT_EQ(g_kseg2_ignored_writes, writes);
    psx_write_half(0xFFFE0130, 0x1);
    EXPECT_EQ(g_kseg2_ignored_writes, writes + 1);
    EXPECT_EQ(psx_read_word(0xFFFE0130), 0x804u);
    EXPECT_EQ(psx_read_half(0xFFFE0130), 0u);
    EXPECT_EQ(g_kseg2_ignored_reads, reads + 1);
}

TEST_F(MemoryMapTest, IsolatedCacheStoresNeverReachMemory) {
    const struct {
        u32 cc;
        bool scratch_written;
    } cases[] = {{0x80, true}, {0x81, false}};
    for (const auto& c : cases) {
        reset();
        psx_write_word(0xFFFE0130, c.cc);
        ctx.cop0[PSX_COP0_SR] = 1u << 16;
        psx_write_word(0x80001234, 0xA1B2C3D4);
        EXPECT_EQ(psx_peek_word(0x80001234, nullptr), 1);
        u32 v = 1;
        psx_peek_word(0x80001234, &v);
        EXPECT_EQ(v, 0u);
        u32 s = 0;
        psx_peek_word(0x1F800234, &s);
        EXPECT_EQ(s, c.scratch_written ? 0xA1B2C3D4u : 0u) << std::hex << c.cc;
        psx_host_write_word(0x80001234, 7);  // host stores bypass the isolation
        EXPECT_EQ(psx_read_word(0x80001234), 7u);
        ctx.cop0[PSX_COP0_SR] = 0;
    }
}

TEST_F(MemoryMapTest, PeekReadsOnlyPlainMemory) {
    psx_write_word(0x80000100, 0x42);
    memory_get_bios_rom_ptr()[0x10] = 0x99;
    u32 v = 0xDEAD;
    EXPECT_EQ(psx_peek_word(0x1F801070, &v), 0);  // MMIO is never peeked
    EXPECT_EQ(v, 0xDEADu);
    EXPECT_EQ(psx_peek_word(0x80000102, &v), 0);  // not a multiple of 4
    EXPECT_EQ(psx_peek_word(0xFFFE0130, &v), 0);
    EXPECT_EQ(psx_peek_word(0x9F000000, &v), 0);  // arenas are never peeked
    EXPECT_EQ(psx_peek_word(0x00200100, &v), 1);  // folded into RAM
    EXPECT_EQ(v, 0x42u);
    EXPECT_EQ(psx_peek_word(0xBFC00010, &v), 1);
    EXPECT_EQ(v, 0x99u);
    EXPECT_EQ(psx_peek_word(0x1F8003FC, &v), 1);
    EXPECT_EQ(psx_peek_word(0x1F800400, &v), 0);
}

TEST_F(MemoryMapTest, AccessesAtTheEndOfABufferStayInsideIt) {
    // The layer forces no alignment: a word at the last bytes of the scratchpad,
    // the ROM or 8 MB of RAM reads the bytes that exist and nothing beyond.
    u8* sp = memory_get_scratchpad_ptr();
    sp[0x3FE] = 0x34;
    sp[0x3FF] = 0x12;
    EXPECT_EQ(psx_read_word(0x1F8003FE) & 0xFFFFu, 0x1234u);
    psx_write_word(0x1F8003FE, 0xAABBCCDD);
    EXPECT_EQ(sp[0x3FE], 0xDDu);
    EXPECT_EQ(sp[0x3FF], 0xCCu);
    EXPECT_EQ(psx_read_word(0x1F800000), 0u);  // nothing wrapped to the start
    psx_mod_set_main_ram_8mb(1);
    psx_ram_apply_size_request();
    g_psx_ram[0x7FFFFF] = 0x77;
    EXPECT_EQ(psx_read_word(0x807FFFFF) & 0xFFu, 0x77u);
    EXPECT_EQ(psx_cyc_load_word(&ctx, 0x807FFFFF, 2, 0) & 0xFFu, 0x77u);
    EXPECT_EQ(psx_cyc_load_half(&ctx, 0x807FFFFF, 2, 0) & 0xFFu, 0x77u);
}

TEST_F(MemoryMapTest, DataShardCaptureNotesWordStoresNotByteStores) {
    // A real capture around three guest stores: the shard's outputs hold the
    // word and halfword, not the byte.
    char tmpl[] = "/tmp/core_memory_ds_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string root = tmpl;
    ds_init(root.c_str(), "MEM");
    ds_set_enabled(1);
    ctx.gpr[29] = 0x801FFF00u;
    ctx.gpr[31] = 0x80015000u;
    const u32 key = 0x80040200u;
    ASSERT_EQ(psx_datashard_enter(&ctx, key), 0);
    ASSERT_EQ(g_ds_recording, 1);
    psx_write_byte(0x80000208, 1);
    psx_write_word(0x80000200, 0x04030201);
    psx_write_half(0x80000204, 0x0605);
    psx_datashard_ret(&ctx);
    ds_set_enabled(0);
    const std::string path = ds_file_name((root + "/MEM/datashards").c_str(), key, ds_crc32(nullptr, 0));
    std::vector<u8> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        u8 buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    std::filesystem::remove_all(root);
    ASSERT_FALSE(bytes.empty()) << path;
    std::string error;
    DsShard* shard = ds_parse(bytes.data(), bytes.size(), key, ds_crc32(nullptr, 0), &error);
    ASSERT_NE(shard, nullptr) << error;
    ASSERT_EQ(shard->out_ranges.size(), 1u);
    EXPECT_EQ(shard->out_ranges[0].index, 0x200u);
    EXPECT_EQ(shard->out_ranges[0].length, 6u);
    EXPECT_EQ(shard->out_data, (std::vector<u8>{1, 2, 3, 4, 5, 6}));
    delete shard;
}

TEST_F(MemoryMapTest, BiosStoreGuardsDropKnownStoresOnceTheGameStarted) {
    const struct {
        bool started;
        u32 crc;
        u32 pc;
        bool dropped;
    } cases[] = {
        {false, 0, 0x80012434, false},
        {true, 0, 0x80012434, true},
        {true, 0, 0x80012438, false},
        {true, 0, 0x80056EB4, false},           // needs the SCPH-1001 image
        {true, 0x37157331, 0x80056EB4, true},  // relocated copy still in RAM (both zero here)
    };
    for (const auto& c : cases) {
        reset();
        fntrace_restore_game_started(c.started ? 1 : 0);
        psx_bios_image.crc32 = c.crc;
        g_debug_last_store_pc = c.pc;
        psx_write_word(0x80000000, 0x12345678);
        EXPECT_EQ(psx_read_word(0x80000000), c.dropped ? 0u : 0x12345678u) << std::hex << c.pc;
    }
    // The relocated-copy test compares RAM with ROM: once the code differs, the store passes.
    reset();
    fntrace_restore_game_started(1);
    psx_bios_image.crc32 = 0x37157331;
    g_debug_last_store_pc = 0x80056EB4;
    g_psx_ram[0x56EB4] = 1;
    psx_write_word(0x80000000, 0x12345678);
    EXPECT_EQ(psx_read_word(0x80000000), 0x12345678u);
}

// The memory-card event-record guard is read from the environment once; this
// executable switches it on before any store runs.
const bool k_evcb_protect_on = [] { return setenv("PSX_VASK_CARD_EVCB_PROTECT", "1", 1) == 0; }();

TEST_F(MemoryMapTest, CardEventRecordGuardDropsOnlyTheKnownStore) {
    ASSERT_TRUE(k_evcb_protect_on);
    const u32 t = 0x40100;
    for (u32 next : {0x100u, 0x101u}) {
        reset();
        fntrace_restore_game_started(1);
        psx_bios_image.crc32 = 0x37157331;  // RAM 0x1CE4 and ROM 0x117E4 agree (both zero)
        g_debug_last_store_pc = 0x00001CE4;
        psx_write_word(0x80000000 + t - 4, 0xF0000011);
        psx_write_word(0x80000000 + t, 0x4000);
        psx_write_word(0x80000000 + t + 4, next);
        psx_write_word(0x80000000 + t + 8, 0x2000);
        psx_write_word(0x80000000 + t, 0x2000);
        EXPECT_EQ(psx_read_word(0x80000000 + t), next == 0x100u ? 0x4000u : 0x2000u) << std::hex << next;
    }
}

TEST_F(MemoryMapTest, WatchedWordRecordsItsStores) {
    u64 seq = g_d44_seq;
    psx_write_word(0x80079D44, 5);
    g_debug_last_store_pc = 0x80012000;
    psx_write_word(0x80079D44, 9);
    ASSERT_EQ(g_d44_seq, seq + 2);
    const PsxD44Record& r = g_d44_ring[(seq + 1) % 32];
    EXPECT_EQ(r.seq, seq + 1);
    EXPECT_EQ(r.value, 9u);
    EXPECT_EQ(r.old_value, 5u);
    EXPECT_EQ(r.store_pc, 0x80012000u);
    psx_write_half(0x80079D44, 1);  // only 32-bit stores are watched
    EXPECT_EQ(g_d44_seq, seq + 2);
}

// Each hook of another subsystem runs while it is armed and costs nothing
// otherwise: the diagnostics' store watches see RAM stores of every width
// (parity first, with the DMA initiator as the writer during a transfer), the
// overlay flush runs before a store and a render pass takes the store over.
TEST_F(MemoryMapTest, StoreHooksOfOtherSubsystemsRunWhileArmed) {
    psx_write_word(0x80040000, 1);
    psx_write_byte(0x80040004, 1);
    EXPECT_TRUE(g_doubles.store_notes.empty());

    g_debug_last_store_pc = 0x80012340;
    g_card_data_writes_armed = 1;  // each alone, then both
    psx_write_word(0x80040008, 3);
    g_card_data_writes_armed = 0;
    g_parity_trace_armed = 1;
    psx_write_word(0x8004000C, 3);
    g_card_data_writes_armed = 1;
    psx_write_byte(0xA0240001, 0x1AB);  // through the 2 MB mirror
    psx_write_half(0x80040002, 0x12345);
    g_dma_exec_depth = 1;
    g_dma_initiator_pc = 0x80015550;
    psx_write_word(0x80040004, 5);
    g_dma_exec_depth = 0;
    psx_write_word(0x1F800000, 5);  // scratchpad: not RAM
    const std::vector<std::vector<u32>> want = {
        {'C', 0x40008, 3, 4},          {'P', 0x4000C, 4, 0x80012340},
        {'P', 0x40001, 1, 0x80012340}, {'C', 0x40001, 0xAB, 1},   {'P', 0x40002, 2, 0x80012340},
        {'C', 0x40002, 0x2345, 2},     {'P', 0x40004, 4, 0x80015550}, {'C', 0x40004, 5, 4},
    };
    EXPECT_EQ(g_doubles.store_notes, want);

    static int flushes;
    flushes = 0;
    g_overlay_flush_pending_cycles = [] { ++flushes; };
    psx_write_word(0x80040010, 9);
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(psx_read_word(0x80040010), 9u);
    g_psx_render_pass_active = 1;  // the engine's test double refuses the store
    psx_write_half(0x80040010, 7);
    g_psx_render_pass_active = 0;
    EXPECT_EQ(flushes, 2);
    EXPECT_EQ(psx_read_word(0x80040010), 9u);
}

void write_file(const char* name, size_t size) {
    FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    std::vector<u8> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = (u8)(i * 7);
    std::fwrite(bytes.data(), 1, size, f);
    std::fclose(f);
}

TEST_F(MemoryMapTest, BiosImageLoad) {
    write_file("bios.bin", 0x7FFFF);
    EXPECT_EXIT(memory_init("bios.bin"), ::testing::ExitedWithCode(1),
                "FATAL: BIOS file bios.bin is 524287 bytes \\(expected 524288\\)");
    EXPECT_EXIT(memory_init("missing.bin"), ::testing::ExitedWithCode(1), "FATAL: cannot open BIOS file: missing.bin");
    write_file("bios.bin", 0x80001);
    psx_write_word(0x80000100, 0x42);
    psx_mod_set_main_ram_8mb(1);
    memory_init("bios.bin");
    EXPECT_EQ(g_psx_ram_size, 0x800000u);
    EXPECT_EQ(psx_read_word(0x80000100), 0u);  // RAM cleared
    EXPECT_EQ(psx_read_byte(0xBFC00003), 21u);
    EXPECT_EQ(psx_read_byte(0xBFC7FFFF), (u8)(0x7FFFF * 7));
    u32 sum = 0;
    for (u32 i = 0; i < 0x80000; i += 4) {
        u32 w = (u32)(u8)(i * 7) | ((u32)(u8)((i + 1) * 7) << 8) | ((u32)(u8)((i + 2) * 7) << 16) |
                ((u32)(u8)((i + 3) * 7) << 24);
        sum += w;
    }
    EXPECT_EQ(memory_get_bios_checksum(), sum);
}

}  // namespace
}  // namespace memory_test
