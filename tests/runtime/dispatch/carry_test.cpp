// The kit's state kept from a translated function's leave to the next entry
// through the dispatcher: a call chain run with the kept state and again with
// the state recomputed from the scoreboard at every entry must end with the
// same guest state, scoreboard and time, in plain chains and where something
// runs between the leave and the entry that moves the scoreboard (the callee
// interpreted, a hook, a device service at the call's block end).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "carry_bios_dispatch.h"
#include "carry_game_dispatch.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"
#include "trace/mods_port.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {
bool s_recompute = false;  // the reference run: every entry reads the scoreboard again
int s_entries = 0, s_kept = 0;

// An entry's state as it starts: kept from the last leave, or recomputed.
void entered() {
    ++s_entries;
    if (g_psx_kit_quiet != 0) ++s_kept;
    if (s_recompute) unquiet();
}

u32 s_target = 0x80010100u;  // what the caller's jal calls
}  // namespace

// Caller: s0 times { jal target; v1 += t2 }, then return through the saved
// link.
PSX_GAME_FUNCTION(80010000) {
    PSX_GAME_ENTRY(80010000) {
        PSX_RESUME_AT(8001000C);
        PSX_RESUME_DEFAULT(80010000);
    }
    entered();
    PSX_BLOCK(80010000, 1);
    move(ctx, S1, RA);            // 80010000
PSX_LABEL(80010004):
    PSX_BLOCK(80010004, 2);
    jal(ctx, 0x80010004);         // 80010004 jal target
    addiu(ctx, S0, S0, -1);       // 80010008
    PSX_CALL(s_target);
PSX_LABEL(8001000C):
    entered();
    PSX_BLOCK(8001000C, 3);
    {
        addu(ctx, V1, V1, T2);        // 8001000C: reads the callee's load
        bool t = bne(ctx, S0, ZERO);  // 80010010
        nop(ctx);                     // 80010014
        PSX_BRANCH(t, 80010004, 0x80010018);
    }
    PSX_BLOCK(80010018, 2);
    {
        u32 t = jr(ctx, S1);  // 80010018
        nop(ctx);             // 8001001C
        PSX_JUMP_TO(t);
    }
}

// Callee: returns with a load of t2 in its delay slot.
PSX_GAME_FUNCTION(80010100) {
    enter_game(ctx, 0x80010100u);
    entered();
    PSX_BLOCK(80010100, 2);
    u32 t = jr(ctx, RA);
    lw(ctx, T2, SP, 4);
    PSX_JUMP_TO(t);
}

// The same callee in the BIOS set (dispatched through the BIOS table).
PSX_BIOS_FUNCTION(1FC01000) {
    enter_bios(ctx, 0x1FC01000u);
    PSX_BIOS_BLOCK(BFC01000, 2);
    u32 t = jr(ctx, RA);
    lw(ctx, T2, SP, 4);
    PSX_JUMP_TO(t);
}

namespace {

u32 read32(u32 a) {
    u32 v;
    std::memcpy(&v, g_psx_ram + (a & g_psx_ram_mask), 4);
    return v;
}
void write32(u32 a, u32 v) { std::memcpy(g_psx_ram + (a & g_psx_ram_mask), &v, 4); }
u32 read16(u32 a) {
    u16 v;
    std::memcpy(&v, g_psx_ram + (a & g_psx_ram_mask), 2);
    return v;
}
void write16(u32 a, u32 v) {
    u16 h = (u16)v;
    std::memcpy(g_psx_ram + (a & g_psx_ram_mask), &h, 2);
}
u32 read8(u32 a) { return g_psx_ram[a & g_psx_ram_mask]; }
void write8(u32 a, u32 v) { g_psx_ram[a & g_psx_ram_mask] = (u8)v; }

void dispatch(CPUState* ctx, u32 target) { psx_dispatch_impl(ctx, target, 0); }
void dispatch_call(CPUState* ctx, u32 target, u32 ret) { psx_dispatch_impl(ctx, target, ret); }
const PsxBiosImage k_image = {0x500, 0x4BA0, 0x1E4D4, 0x30000, 0, 0x80000, 0, 0, "", "CARRY", 1};
const PsxBiosBackend k_backend = {&k_image, dispatch, dispatch_call, nullptr, 0, nullptr, 0};

// A hook between a leave and the next entry that declines the target but
// moves the scoreboard on the way, as a state loaded between them would: a
// load's shadow left running on t1.
int hook_moves_scoreboard(CPUState* ctx, u32 address) {
    if (address == 0x8001000Cu) {
        ctx->stall_cur = T1;
        ctx->stall[T1] = 4;
    }
    return 0;
}
// The HLE hook's decline: nothing moves.
int hook_declines(CPUState*, u32) { return 0; }

struct Board {
    u8 stall[33], cur, prev, pending;
    u32 latency;
};
struct Outcome {
    u64 cycles;
    Board board;
    u32 v1, t2, s0;
    int entries, kept;
};

struct Case {
    const char* name;
    void (*setup)(CPUState&);
    int entries;  // translated entries and resumes the run makes
    bool keeps;   // whether some entry takes a kept state
};

class CarryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/core_dispatch_carry_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        char buf[4096];
        old_dir_ = getcwd(buf, sizeof buf) ? buf : ".";
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        setenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH", "0", 1);
        psx_bios_activate(&k_backend);
    }
    void TearDown() override {
        g_psx_mod_guest_functions = 0;
        g_mods_port.dispatch_guest_function = nullptr;
        g_psx_bios_hle_hook = nullptr;
        (void)chdir(old_dir_.c_str());
        rmdir(dir_.c_str());
    }

    Outcome run(const Case& c, bool recompute) {
        std::memset(g_psx_ram, 0, sizeof g_psx_ram);
        ctx = CPUState{};
        ctx.load_pending = 32;
        ctx.read32 = read32;
        ctx.write32 = write32;
        ctx.read16 = read16;
        ctx.write16 = write16;
        ctx.read8 = read8;
        ctx.write8 = write8;
        psx_cycles_reset_for_boot();
        psx_icache_reset();
        psx_load_delay_enabled();
        static u8 text_image[0x2400];
        dirty_ram_register_text_image(0x10000, text_image, sizeof text_image);
        write32(0x1000, 3);  // the words the caller and the callee load
        write32(0x1004, 5);
        // Call vector at 0xA0: lui t0, 0x8001; addiu t0, t0, 0x100; jr t0; nop
        write32(0xA0, 0x3C088001u);
        write32(0xA4, 0x25080100u);
        write32(0xA8, 0x01000008u);
        write32(0xAC, 0);
        s_target = 0x80010100u;
        ctx.gpr[SP] = 0x80001000u;
        ctx.gpr[S0] = 6;
        ctx.gpr[RA] = 0;
        g_psx_mod_guest_functions = 0;
        g_mods_port.dispatch_guest_function = nullptr;
        g_psx_bios_hle_hook = nullptr;
        if (c.setup) c.setup(ctx);
        s_recompute = recompute;
        s_entries = s_kept = 0;
        psx_dispatch(&ctx, 0x80010000u);
        psx_cyc_batch_flush();
        Outcome r{};
        r.cycles = psx_get_cycle_count();
        std::memcpy(r.board.stall, ctx.stall, sizeof r.board.stall);
        r.board.cur = ctx.stall_cur;
        r.board.prev = ctx.load_prev;
        r.board.pending = ctx.load_pending;
        r.board.latency = ctx.load_latency;
        r.v1 = ctx.gpr[V1];
        r.t2 = ctx.gpr[T2];
        r.s0 = ctx.gpr[S0];
        r.entries = s_entries;
        r.kept = s_kept;
        return r;
    }

    CPUState ctx{};
    std::string dir_, old_dir_;
};

const Case kCases[] = {
    {"plain chain", nullptr, 13, true},
    {"call through a vector", [](CPUState&) { s_target = 0xA0u; }, 13, true},
    {"BIOS callee", [](CPUState&) { s_target = 0xBFC01000u; }, 7, false},
    {"callee interpreted",
     [](CPUState&) {
         // The callee's text stored over (the same routine at another
         // length: jr ra; lw t2, 4(sp); a word after it): its row may not run
         // and the code is interpreted.
         psx_write_word(0x80010100u, 0x03E00008u);
         psx_write_word(0x80010104u, 0x8FAA0004u);
         psx_write_word(0x80010108u, 0x1u);
     },
     7, false},
    {"hook moves the scoreboard between",
     [](CPUState&) {
         g_psx_mod_guest_functions = 1;
         g_mods_port.dispatch_guest_function = hook_moves_scoreboard;
     },
     13, false},
    {"hook declines", [](CPUState&) { g_psx_bios_hle_hook = hook_declines; }, 13, true},
    {"device service at the call's block end", [](CPUState&) { psx_next_service_cycle = 20; }, 13, true},
};

TEST_F(CarryTest, KeptStateEndsAsTheRecomputedOne) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome kept = run(c, false);
        const Outcome ref = run(c, true);
        EXPECT_EQ(kept.cycles, ref.cycles);
        EXPECT_TRUE(std::memcmp(kept.board.stall, ref.board.stall, sizeof kept.board.stall) == 0);
        EXPECT_EQ(kept.board.cur, ref.board.cur);
        EXPECT_EQ(kept.board.prev, ref.board.prev);
        EXPECT_EQ(kept.board.pending, ref.board.pending);
        EXPECT_EQ(kept.board.latency, ref.board.latency);
        EXPECT_EQ(kept.v1, ref.v1);
        EXPECT_EQ(kept.v1, 30u);
        EXPECT_EQ(kept.s0, 0u);
        EXPECT_EQ(kept.entries, c.entries);
        EXPECT_EQ(ref.entries, c.entries);
        EXPECT_EQ(kept.kept > 0, c.keeps);
    }
}

}  // namespace
