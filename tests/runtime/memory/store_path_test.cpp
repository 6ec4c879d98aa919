// The accessors' usual store (every flag tested at once, then the region)
// against the whole store path, which a pending overlay flush forces: every
// store of a table, in every state of a table (nothing armed, where the usual
// store applies, and each state in which it must hand the store on), leaves
// the same memory, cache, counts, watch notes and hook records behind.
#include <cstring>
#include <string>
#include <vector>

#include "memory_test_env.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/diagnostics/data_shards.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/gte/pgxp.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/services/memory_services.h"

namespace memory_test {
namespace {

constexpr u32 kTextLo = 0x18000u;  // the text guard's window: code at its first 8 bytes
u8 s_text_image[0x40];
int s_flushes = 0;
void count_flush() { ++s_flushes; }

u32 s_ds_key = 0x80050000u;  // the key of the last data-shard capture

struct State {
    const char* name;
    void (*arm)(CPUState& ctx);
};

void arm_text_guard() {
    for (u32 i = 0; i < sizeof s_text_image; ++i) s_text_image[i] = (u8)(i * 7 + 1);
    std::memcpy(g_psx_ram + kTextLo, s_text_image, sizeof s_text_image);
    dirty_ram_register_text_image(kTextLo, s_text_image, sizeof s_text_image);
}

// An isolated cache whose stores reach the scratchpad and the tags.
void isolate(CPUState& ctx) {
    psx_write_word_raw(0xFFFE0130u, 0x884u);
    ctx.cop0[PSX_COP0_SR] |= 1u << 16;
}

const State kStates[] = {
    {"NothingArmed", [](CPUState&) {}},
    {"TextWindowAndWatchedPage",
     [](CPUState&) {
         arm_text_guard();
         overlay_watch_set_range(0x60000u, 0x1000u);
     }},
    {"EightMegabytes",
     [](CPUState&) {
         psx_mod_set_main_ram_8mb(1);
         psx_ram_apply_size_request();
     }},
    {"ParityTrace", [](CPUState&) { g_parity_trace_armed = 1; }},
    {"CardDataWatch", [](CPUState&) { g_card_data_writes_armed = 1; }},
    {"Tracking", [](CPUState&) { pgxp_set_enabled(1); }},
    {"TrackingInATransfer",
     [](CPUState&) {
         pgxp_set_enabled(1);
         g_dma_exec_depth = 1;
     }},
    {"HostStore", [](CPUState&) { g_host_store_depth = 1; }},
    {"CacheIsolated", isolate},
    {"CacheIsolatedInATransfer",
     [](CPUState& ctx) {
         isolate(ctx);
         g_dma_exec_depth = 1;
     }},
    // A data-shard capture of a guest call running (each under a key of its
    // own): what the store notes decides the shard.
    {"DataShardCapture",
     [](CPUState& ctx) {
         ds_set_enabled(1);
         ctx.gpr[29] = 0x801FFF00u;
         ctx.gpr[31] = 0x80015000u;
         EXPECT_EQ(psx_datashard_enter(&ctx, s_ds_key += 4), 0);
         EXPECT_EQ(g_ds_recording, 1);
     }},
};

// A counter of the data shards' statistics.
u64 ds_stat(const char* name) {
    char buf[2048];
    ds_stats_json(buf, sizeof buf);
    const std::string j = buf, k = std::string("\"") + name + "\":";
    const size_t at = j.find(k);
    return at == std::string::npos ? ~0ull : std::strtoull(j.c_str() + at + k.size(), nullptr, 10);
}

struct Store {
    const char* name;
    u32 size, addr, value;
};

const Store kStores[] = {
    {"RamWord", 4, 0x80040010u, 0xCAFEF00Du},
    {"RamHalfThroughAMirror", 2, 0xA0240012u, 0xBEEFu},
    {"RamByteInKuseg", 1, 0x00040013u, 0x5Au},
    {"RamWordAboveKuseg", 4, 0x20040014u, 0x01234567u},
    {"PastTwoMegabytes", 4, 0x80600010u, 0x89ABCDEFu},
    {"TheEventGuardsValue", 4, 0x80040020u, 0x2000u},
    {"TheWatchedWord", 4, 0x80079D44u, 0x01020304u},
    {"KernelAreaHalf", 2, 0x80000200u, 0x1234u},
    {"WordZero", 4, 0x80000000u, 0x0BADF00Du},
    {"IntoACodeWord", 4, 0x80000000u | (kTextLo + 4), 0u},
    {"IntoWindowData", 2, 0x80000000u | (kTextLo + 0x20), 0x4321u},
    {"OntoTheWatchedPage", 1, 0x80060100u, 0x77u},
    {"ScratchpadWord", 4, 0x1F800010u, 0x11223344u},
    {"ScratchpadHalfAtItsEnd", 2, 0x9F8003FEu, 0x5566u},
    {"InterruptMask", 4, 0x1F801074u, 0x5u},
    {"BiosRom", 4, 0xBFC00010u, 0xFFFFFFFFu},
    {"CacheControl", 4, 0xFFFE0130u, 0x804u},
    {"OtherKseg2", 4, 0xFFFE0000u, 0x1u},
};

// Everything a store can leave behind that these cases can see.
struct Seen {
    std::vector<u8> ram, ram_high, scratchpad;
    std::vector<u32> tags;
    std::vector<std::vector<u32>> notes;
    u64 stores, d44_seq, kseg2_writes;
    u32 cache_control, i_mask, text_gen, code_gen, text_modified, overlay_gen;
    // With tracking on: whether the stored word's precise shadow is still current.
    int shadow = -1;
    // With a data-shard capture: shards made and captures spoiled by the
    // call's end, and the stored RAM bytes as a replay of its shard (made
    // over zeroed bytes) leaves them.
    u64 shards_made = 0, captures_spoiled = 0;
    std::vector<u8> replayed;

    bool operator==(const Seen&) const = default;
};

class StorePathTest : public MemoryTest {
protected:
    void TearDown() override {
        clear();
        MemoryTest::TearDown();
    }

    void clear() {
        ctx.cop0[PSX_COP0_SR] &= ~(1u << 16);
        psx_write_word_raw(0xFFFE0130u, 0);
        g_overlay_flush_pending_cycles = nullptr;
        pgxp_set_enabled(0);
        g_pgxp_active = 0;
        g_dma_exec_depth = 0;
        g_host_store_depth = 0;
        g_parity_trace_armed = 0;
        g_card_data_writes_armed = 0;
        g_psx_kit_quiet = 0;
    }

    Seen seen() {
        Seen s;
        s.ram.assign(g_psx_ram, g_psx_ram + 0x80000);
        s.ram_high.assign(g_psx_ram + 0x600000, g_psx_ram + 0x600040);
        s.scratchpad.assign(memory_get_scratchpad_ptr(), memory_get_scratchpad_ptr() + PSX_SCRATCHPAD_SIZE);
        s.tags.assign(g_psx_icache_tv, g_psx_icache_tv + 1024);
        s.notes = g_doubles.store_notes;
        s.stores = g_guest_store_count;
        s.d44_seq = g_d44_seq;
        s.kseg2_writes = g_kseg2_ignored_writes;
        s.cache_control = psx_read_word_raw(0xFFFE0130u);
        s.i_mask = i_mask;
        s.text_gen = g_dirty_text_gen;
        s.code_gen = g_dirty_ram_code_gen;
        s.text_modified = dirty_ram_text_modified_bitmap_word(0);
        s.overlay_gen = overlay_watch_pagegen_sum(0x60000u, 0x1000u);
        return s;
    }

    // The store in the state, through the accessor of its width; whole: with
    // an overlay flush pending, which sends it down the whole path.
    Seen run(const State& st, const Store& s, bool whole) {
        clear();
        reset();
        dirty_ram_reset_for_boot();
        i_mask = 0;
        st.arm(ctx);
        // A precise shadow on the stored word, as the GTE leaves one.
        if (g_pgxp_active) {
            pgxp_test_seed_gte_sxy(2, s.value, 16, 24, 5, 1);
            pgxp_store_gte_reg(s.addr, 14);
        }
        const Seen before = seen();
        s_flushes = 0;
        if (whole) g_overlay_flush_pending_cycles = count_flush;
        g_debug_last_store_pc = 0x80012344u;
        if (s.size == 4) psx_write_word(s.addr, s.value);
        if (s.size == 2) psx_write_half(s.addr, s.value);
        if (s.size == 1) psx_write_byte(s.addr, s.value);
        g_overlay_flush_pending_cycles = nullptr;
        EXPECT_EQ(s_flushes, whole ? 1 : 0);
        // Counters and generations as moved by the store.
        Seen out = seen();
        out.stores -= before.stores;
        out.d44_seq -= before.d44_seq;
        out.kseg2_writes -= before.kseg2_writes;
        out.text_gen -= before.text_gen;
        out.code_gen -= before.code_gen;
        out.overlay_gen -= before.overlay_gen;
        if (g_ds_recording) {
            const u64 ok = ds_stat("captures_ok"), spoiled = ds_stat("captures_poisoned");
            const u32 key = s_ds_key;
            psx_datashard_ret(&ctx);
            EXPECT_EQ(g_ds_recording, 0);
            out.shards_made = ds_stat("captures_ok") - ok;
            out.captures_spoiled = ds_stat("captures_poisoned") - spoiled;
            const u32 p = s.addr & 0x1FFFFFFFu;
            if (p < 0x800000u && out.shards_made == 1) {
                u8* at = g_psx_ram + (p & g_psx_ram_mask);
                std::memset(at, 0, s.size);
                ctx.gpr[29] = 0x801FFF00u;
                ctx.gpr[31] = 0x80015000u;
                EXPECT_EQ(psx_datashard_enter(&ctx, key), 1) << "the shard replayed";
                out.replayed.assign(at, at + s.size);
            }
            ds_set_enabled(0);
        }
        if (g_pgxp_active) {
            u32 value = 0, flags = 0;
            s32 x = 0, y = 0;
            s16 z = 0;
            if (pgxp_debug_shadow(0, s.addr, &out.shadow, &value, &flags, &x, &y, &z) == 0) out.shadow = -1;
        }
        clear();
        psx_mod_set_main_ram_8mb(0);
        psx_ram_apply_size_request();
        return out;
    }
};

TEST_F(StorePathTest, TheUsualStoreLeavesWhatTheWholeStoreLeaves) {
    for (const State& st : kStates)
        for (const Store& s : kStores) {
            const Seen usual = run(st, s, false), whole = run(st, s, true);
            EXPECT_TRUE(usual == whole) << st.name << " / " << s.name;
            EXPECT_EQ(usual.stores, 1u) << st.name << " / " << s.name;
        }
}

// The stores of a state whose effects differ from the plain write, each seen
// through the usual store (the comparison above shows the whole one agrees).
TEST_F(StorePathTest, ArmedHooksSeeTheUsualStore) {
    const Store& word = kStores[0];
    const Seen parity = run(kStates[3], word, false);
    ASSERT_EQ(parity.notes.size(), 1u);
    EXPECT_EQ(parity.notes[0], (std::vector<u32>{'P', 0x40010u, 4u, 0x80012344u}));
    const Seen card = run(kStates[4], word, false);
    ASSERT_EQ(card.notes.size(), 1u);
    EXPECT_EQ(card.notes[0], (std::vector<u32>{'C', 0x40010u, 0xCAFEF00Du, 4u}));
    EXPECT_EQ(run(kStates[5], word, false).shadow, 1) << "a guest store leaves tracking to the store hook";
    EXPECT_EQ(run(kStates[6], word, false).shadow, 0) << "a transfer's store makes the word's shadow stale";
    const Seen isolated = run(kStates[8], word, false), in_transfer = run(kStates[9], word, false);
    u32 v = 0;
    std::memcpy(&v, isolated.ram.data() + 0x40010, 4);
    EXPECT_EQ(v, 0u) << "an isolated store never reaches RAM";
    std::memcpy(&v, isolated.scratchpad.data() + 0x10, 4);
    EXPECT_EQ(v, 0xCAFEF00Du) << "the cache (as the scratchpad) took it";
    std::memcpy(&v, in_transfer.ram.data() + 0x40010, 4);
    EXPECT_EQ(v, 0xCAFEF00Du) << "a transfer's store reaches RAM with the cache isolated";
    const Seen mirror = run(kStates[0], kStores[4], false), eight = run(kStates[2], kStores[4], false);
    std::memcpy(&v, mirror.ram.data() + 0x10, 4);
    EXPECT_EQ(v, 0x89ABCDEFu) << "past 2 MB the store lands in the mirror";
    std::memcpy(&v, eight.ram_high.data() + 0x10, 4);
    EXPECT_EQ(v, 0x89ABCDEFu) << "with 8 MB it lands where it names";
    const Seen shard = run(kStates[10], word, false);
    EXPECT_EQ(shard.shards_made, 1u);
    EXPECT_EQ(shard.replayed, (std::vector<u8>{0x0D, 0xF0, 0xFE, 0xCA})) << "the shard holds the stored word";
    EXPECT_EQ(run(kStates[0], kStores[6], false).d44_seq, 1u) << "the watched word's store is noted";
    EXPECT_NE(run(kStates[1], kStores[9], false).text_modified, 0u) << "a code word's change marks its page";
    const Seen watched = run(kStates[1], kStores[11], false), plain = run(kStates[0], kStores[11], false);
    EXPECT_NE(watched.overlay_gen, plain.overlay_gen) << "a watched page's store moves its generation";
}

// A run of word stores is made at once only where every store of it would be
// the plain RAM store: the answer by address and state, and where it is 1, a
// store there runs no hook (the kit's state kept, no note, no record moved).
TEST_F(StorePathTest, RunsAreAllowedWhereOnlyThePlainStoreHappens) {
    struct Case {
        int state;
        u32 addr;
        int plain;
    };
    const Case cases[] = {
        {0, 0x80040010u, 1},  // RAM
        {0, 0x00040010u, 1},  // through KUSEG
        {0, 0x80600010u, 0},  // past 2 MB: the kernel area's mirror
        {2, 0x80600010u, 1},  // with 8 MB, RAM
        {0, 0x80000200u, 0},  // the kernel area
        {0, 0x8000FFFCu, 0},  // its last word
        {0, 0x80010000u, 1},  // the first word after it
        {0, 0x80079D44u, 0},  // the watched word
        {0, 0x80079D48u, 1},  // the next word on its page
        {1, 0x80000000u | (kTextLo + 4), 0},      // a code word of the text window
        {1, 0x80000000u | (kTextLo + 0x800), 1},  // a window page outside the window
        {1, 0x80060100u, 0},                      // a watched page
        {3, 0x80040010u, 0},                      // the parity trace
        {4, 0x80040010u, 0},                      // the card data watch
        {5, 0x80040010u, 1},                      // tracking alone
        {6, 0x80040010u, 0},                      // tracking in a transfer
        {8, 0x80040010u, 0},                      // the cache isolated
        {0, 0x1F800010u, 0},                      // the scratchpad
        {0, 0xFFFE0000u, 0},                      // KSEG2
    };
    for (const Case& c : cases) {
        clear();
        reset();
        dirty_ram_reset_for_boot();
        kStates[c.state].arm(ctx);
        EXPECT_EQ(psx_ram_word_store_plain(c.addr), c.plain) << kStates[c.state].name << " " << std::hex << c.addr;
        if (c.plain) {
            const Seen before = seen();
            g_psx_kit_quiet = 7;
            psx_write_word(c.addr, 0x13572468u);
            EXPECT_EQ(g_psx_kit_quiet, 7u) << std::hex << c.addr;
            const Seen after = seen();
            EXPECT_EQ(after.notes, before.notes) << std::hex << c.addr;
            EXPECT_EQ(after.d44_seq, before.d44_seq) << std::hex << c.addr;
            EXPECT_EQ(after.text_gen, before.text_gen) << std::hex << c.addr;
            EXPECT_EQ(after.overlay_gen, before.overlay_gen) << std::hex << c.addr;
            EXPECT_EQ(psx_read_word(c.addr), 0x13572468u) << std::hex << c.addr;
        }
    }
}

}  // namespace
}  // namespace memory_test
