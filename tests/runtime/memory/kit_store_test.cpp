// The kit's stores (the steps translated code is made of) on the real memory
// map: a store through the map's own accessor, which the kit calls directly,
// against the same store made through the context's accessor slot, and each
// against what the store must do (RAM, a code range of the text guard, the
// isolated cache, the mod arenas, the watched word, a watched page, the
// kernel area, the register window).
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "memory_test_env.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mod_arenas.h"

namespace memory_test {
namespace {

using namespace psx_kit;

// The same accessors reached through the context slot, which the kit treats
// as any other accessor.
void slot_word(u32 a, u32 v) { psx_write_word(a, v); }
void slot_half(u32 a, u32 v) { psx_write_half(a, v); }
void slot_byte(u32 a, u32 v) { psx_write_byte(a, v); }

constexpr u32 kStorePc = 0x80012344u;
constexpr u32 kTextLo = 0x18000u;  // the text guard's window: code at its first 8 bytes
u8 s_text_image[0x40];

// Everything a store can leave behind that these cases can see.
struct Seen {
    std::vector<u8> ram, scratchpad, gpu_arena, mod_arena;
    u64 cycles, stores, d44_seq;
    u32 store_pc, text_gen, code_gen, text_modified, overlay_gen;
};

// Two runs of a store left the same behind: the same memory and modified
// pages, the same store attribution, and counters moved by the same amounts.
bool same(const Seen& b1, const Seen& a1, const Seen& b2, const Seen& a2) {
    return a1.ram == a2.ram && a1.scratchpad == a2.scratchpad && a1.gpu_arena == a2.gpu_arena &&
           a1.mod_arena == a2.mod_arena && a1.store_pc == a2.store_pc && a1.text_modified == a2.text_modified &&
           a1.cycles - b1.cycles == a2.cycles - b2.cycles && a1.stores - b1.stores == a2.stores - b2.stores &&
           a1.d44_seq - b1.d44_seq == a2.d44_seq - b2.d44_seq && a1.text_gen - b1.text_gen == a2.text_gen - b2.text_gen &&
           a1.code_gen - b1.code_gen == a2.code_gen - b2.code_gen &&
           a1.overlay_gen - b1.overlay_gen == a2.overlay_gen - b2.overlay_gen;
}

struct Case {
    const char* name;
    u32 size, addr, value;
    void (*arm)();  // the state the store meets (may be null)
    bool isolate;   // the cache isolated (SR bit 16)
    // Where the value must land (null: nowhere a read of addr sees it) and
    // whether the kit's quiet state survives the direct store.
    u8* (*lands)();
    bool keeps_quiet;
    void (*check)(const Seen& before, const Seen& after);  // the store's own effect (may be null)
};

void arm_text_guard() {
    for (u32 i = 0; i < sizeof s_text_image; ++i) s_text_image[i] = (u8)(i * 7 + 1);
    std::memcpy(g_psx_ram + kTextLo, s_text_image, sizeof s_text_image);
    dirty_ram_register_text_image(kTextLo, s_text_image, sizeof s_text_image);
}
void arm_gpu_arena() { ASSERT_EQ(psx_mod_gpu_dma_memory_alloc(64, 0), 0x80800000u); }
void arm_mod_arena() { ASSERT_EQ(psx_mod_memory_alloc(64, 0), 0x9F000000u); }
void arm_overlay_watch() { overlay_watch_set_range(0x60000u, 0x1000u); }

u8* in_ram(u32 p) { return g_psx_ram + p; }

void text_page_modified(const Seen& b, const Seen& a) {
    EXPECT_EQ(a.text_modified & (1u << (kTextLo >> 12)), 1u << (kTextLo >> 12)) << "the page is modified";
    EXPECT_NE(a.text_gen, b.text_gen) << "the code status moved";
}
void text_data_untouched_status(const Seen& b, const Seen& a) {
    EXPECT_EQ(a.text_modified, b.text_modified);
}
void cache_took_it(const Seen& b, const Seen& a) {
    EXPECT_EQ(a.ram, b.ram) << "an isolated store never reaches RAM";
    u32 v = 0;
    std::memcpy(&v, a.scratchpad.data() + 0x10, 4);
    EXPECT_EQ(v, 0x5AA55AA5u) << "the cache (as the scratchpad) took it";
}
void watched_word_noted(const Seen& b, const Seen& a) {
    EXPECT_EQ(a.d44_seq, b.d44_seq + 1);
    EXPECT_EQ(g_d44_ring[b.d44_seq % 32].value, 0x01020304u);
    EXPECT_EQ(g_d44_ring[b.d44_seq % 32].store_pc, kStorePc);
}
void page_generation_moved(const Seen& b, const Seen& a) { EXPECT_EQ(a.overlay_gen, b.overlay_gen + 1); }
void mask_written(const Seen&, const Seen&) { EXPECT_EQ(i_mask, 5u); }

const Case kCases[] = {
    {"RamWord", 4, 0x80040010u, 0xCAFEF00Du, nullptr, false, [] { return in_ram(0x40010); }, true, nullptr},
    {"RamHalfThroughAMirror", 2, 0xA0240012u, 0xBEEFu, nullptr, false, [] { return in_ram(0x40012); }, true, nullptr},
    {"RamByteInKuseg", 1, 0x00040013u, 0x5Au, nullptr, false, [] { return in_ram(0x40013); }, true, nullptr},
    {"ValueTheEventGuardWatches", 4, 0x80040020u, 0x2000u, nullptr, false, [] { return in_ram(0x40020); }, false,
     nullptr},
    {"IntoACodeRange", 4, 0x80000000u | (kTextLo + 4), 0x00000000u, arm_text_guard, false,
     [] { return in_ram(kTextLo + 4); }, true, text_page_modified},
    {"IntoWindowDataAsTheReference", 2, 0x80000000u | (kTextLo + 0x20), 0xE8E1u, arm_text_guard, false,
     [] { return in_ram(kTextLo + 0x20); }, true, text_data_untouched_status},
    {"OnAWindowPageOutsideTheWindow", 4, 0x80000000u | (kTextLo + 0x800), 0x11111111u, arm_text_guard, false,
     [] { return in_ram(kTextLo + 0x800); }, true, text_data_untouched_status},
    {"CacheIsolated", 4, 0x80001010u, 0x5AA55AA5u, nullptr, true, nullptr, false, cache_took_it},
    {"GpuDmaArena", 4, 0x80800010u, 0x13572468u, arm_gpu_arena, false, [] { return mod_gpu_dma_memory + 0x10; },
     true, nullptr},
    {"ModArenaHalf", 2, 0x9F000012u, 0x9876u, arm_mod_arena, false, [] { return mod_memory + 0x12; }, true, nullptr},
    {"TheWatchedWord", 4, 0x80079D44u, 0x01020304u, nullptr, false, [] { return in_ram(0x79D44); }, false,
     watched_word_noted},
    {"AWatchedPage", 1, 0x80060100u, 0x77u, arm_overlay_watch, false, [] { return in_ram(0x60100); }, false,
     page_generation_moved},
    {"KernelArea", 2, 0x80000200u, 0x1234u, nullptr, false, [] { return in_ram(0x200); }, false, nullptr},
    {"RegisterWindow", 4, 0x1F801074u, 0x5u, nullptr, false, nullptr, false, mask_written},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class KitStoreTest : public MemoryTest, public ::testing::WithParamInterface<Case> {
protected:
    Seen seen() const {
        Seen s;
        s.ram.assign(g_psx_ram, g_psx_ram + 0x80000);
        s.scratchpad.assign(memory_get_scratchpad_ptr(), memory_get_scratchpad_ptr() + PSX_SCRATCHPAD_SIZE);
        s.gpu_arena.assign(mod_gpu_dma_memory, mod_gpu_dma_memory + 64);
        s.mod_arena.assign(mod_memory, mod_memory + 64);
        s.cycles = psx_cycle_count + g_psx_cyc_batch;
        s.stores = g_guest_store_count;
        s.d44_seq = g_d44_seq;
        s.store_pc = g_debug_last_store_pc;
        s.text_gen = g_dirty_text_gen;
        s.code_gen = g_dirty_ram_code_gen;
        s.text_modified = dirty_ram_text_modified_bitmap_word(0);
        s.overlay_gen = overlay_watch_pagegen_sum(0x60000u, 0x1000u);
        return s;
    }

    // One store by the kit's step of its width, the accessors in the context
    // either the map's own (the direct call) or the forwarding ones.
    struct Run {
        Seen before, after;
        u8 quiet;
    };
    Run store(bool direct) {
        const Case& c = GetParam();
        reset();
        dirty_ram_reset_for_boot();
        if (!direct) {
            ctx.write32 = slot_word;
            ctx.write16 = slot_half;
            ctx.write8 = slot_byte;
        }
        if (c.arm) c.arm();
        if (c.isolate) {
            psx_write_word_raw(0xFFFE0130u, 0x80u);  // isolated stores reach the scratchpad
            ctx.cop0[PSX_COP0_SR] |= 1u << 16;
        }
        psx_cycle_count = 1000;
        psx_next_service_cycle = 1000000;
        g_psx_cyc_batch = 3;
        g_psx_cyc_bb_defer = 1;
        ctx.gpr[S1] = c.addr - 0x10u;
        ctx.gpr[T2] = c.value;
        Run r;
        r.before = seen();
        g_psx_kit_quiet = kClean3;
        if (c.size == 4) sw(&ctx, kStorePc, T2, S1, 0x10);
        if (c.size == 2) sh(&ctx, kStorePc, T2, S1, 0x10);
        if (c.size == 1) sb(&ctx, kStorePc, T2, S1, 0x10);
        r.quiet = g_psx_kit_quiet;
        r.after = seen();
        ctx.cop0[PSX_COP0_SR] &= ~(1u << 16);
        psx_write_word_raw(0xFFFE0130u, 0);
        g_psx_kit_quiet = 0;
        return r;
    }
};

TEST_P(KitStoreTest, TheDirectStoreDoesWhatTheAccessorsStoreDoes) {
    const Case& c = GetParam();
    const Run direct = store(true);
    const Run slot = store(false);
    EXPECT_TRUE(same(direct.before, direct.after, slot.before, slot.after))
        << "memory, time, counts and hooks equal the store through the slot";
    EXPECT_EQ(direct.after.store_pc, kStorePc);
    EXPECT_EQ(direct.after.stores, direct.before.stores + 1);
    EXPECT_EQ(direct.after.cycles, direct.before.cycles + 1) << "a store charges its issue cycle";
    EXPECT_EQ(slot.quiet, 0u) << "another accessor ends the quiet state";
    EXPECT_EQ(direct.quiet != 0, c.keeps_quiet) << "the map's own accessor leaves the quiet state as it must";
    if (c.lands) {
        // The value is where the store's address names, and a read sees it.
        // (Each setup is repeated for the checks below: the runs above reset.)
        store(true);
        u32 got = 0;
        std::memcpy(&got, c.lands(), c.size);
        EXPECT_EQ(got, c.value);
        const u32 read = c.size == 4 ? psx_read_word(c.addr) : c.size == 2 ? psx_read_half(c.addr) : psx_read_byte(c.addr);
        EXPECT_EQ(read, c.value);
    }
    if (c.check) c.check(direct.before, direct.after);
}

INSTANTIATE_TEST_SUITE_P(Stores, KitStoreTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace memory_test
