// The kit's state kept from a translated function's leave to the next entry
// through the dispatcher: a call chain run with the kept state and again with
// the state recomputed from the scoreboard at every entry must end with the
// same guest state, scoreboard and time, in plain chains and where something
// runs between the leave and the entry that moves the scoreboard (the callee
// interpreted, a hook, a device service at the call's block end). The same
// chain also checks the dispatcher's tests around it: the high-level BIOS
// hook asked only where it acts, the switches off in a usual run read
// together, the text guard's notes of stores into the text window, a bail
// flattened by the outer level, and the mod runtime's entry hook asked by the
// record only while its writes are due.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "carry_bios_dispatch.h"
#include "carry_game_dispatch.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/diagnostics/bios_hle.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/dispatch_arm.h"
#include "trace/mods_port.h"

// The interpreted span's bounds (mixed_dispatch.h, whose site records clash
// with the trace's header included here).
extern "C" void dirty_ram_span_set(u32 lo, u32 hi);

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
// A mod hook that declines every target and, at the callee's third call,
// starts an interpreted span over the callee (its row is in the dispatcher's
// memo by then).
int s_callee_calls = 0;
int hook_spans_callee(CPUState*, u32 address) {
    if (address == 0x80010100u && ++s_callee_calls == 3) dirty_ram_span_set(0x10100u, 0x10108u);
    return 0;
}
// A mod hook that takes the callee's first call as a host call of it that
// ends elsewhere: the callee returns to the caller's resume, not to the
// call's return address, so the rest of the chain runs inside the host call
// and its end raises a bail there, which the outer level flattens. The
// chain's end is a plug-in function at kChainEnd that leaves nothing to run
// (a jump to address 0 inside the call would end the run instead).
constexpr u32 kChainEnd = 0x80012100u;
bool s_bail_hook_in = false;
int hook_call_ends_elsewhere(CPUState* ctx, u32 address) {
    if (address == kChainEnd) return 1;
    if (address != 0x80010100u || s_bail_hook_in || s_callee_calls++ != 0) return 0;
    s_bail_hook_in = true;
    ctx->gpr[RA] = 0x8001000Cu;
    ctx->gpr[S1] = kChainEnd;  // where the caller's chain returns
    psx_dispatch_call(ctx, 0x80010100u, 0x80012000u);
    s_bail_hook_in = false;
    return 1;
}
// The mod runtime's dispatch hook: counts the targets it is asked for.
int s_mod_entry_asked = 0;
void count_mod_entry(u32) { ++s_mod_entry_asked; }
// The HLE hook's decline: nothing moves.
int hook_declines(CPUState*, u32) { return 0; }
// The high-level BIOS hook behind another pointer, so that the dispatcher
// asks it at every target; counts the targets it is asked for.
int s_hle_asked = 0;
u32 s_case_target = 0;  // the target of the case being run
int hle_through_wrapper(CPUState* ctx, u32 address) {
    ++s_hle_asked;
    return bios_hle_dispatch(ctx, address);
}

// The calls the high-level BIOS ring noted (a call equal to a recent one
// adds to that record's repeats).
u64 hle_calls_noted() {
    u64 n = 0;
    for (u64 i = 0; i < psx_hle_ring_seq(); ++i)
        if (const PsxHleCall* e = psx_hle_ring_entry(i)) n += e->repeats;
    return n;
}

struct Board {
    u8 stall[33], cur, prev, pending;
    u32 latency;
};
struct Outcome {
    u64 cycles;
    Board board;
    u32 v1, t2, s0;
    int entries, kept;
    std::vector<PsxDispTail> tail;  // the run's recent-dispatch records
    u64 hle_calls;                  // calls the high-level BIOS ring noted
    PsxHleCall hle_last;            // its last record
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
        g_mods_port.on_dispatch = nullptr;
        g_psx_mod_entry_flags = {nullptr, nullptr, nullptr};
        psx_bios_hle_configure(0, 0);
        ls_func_set_window(0, 0);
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
        // The guard's page notes of an earlier run start again, as at a boot.
        dirty_ram_reset_for_boot();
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
        const u64 tail0 = g_disp_tail_seq, hle0 = hle_calls_noted();
        psx_dispatch(&ctx, start_);
        psx_cyc_batch_flush();
        Outcome r{};
        for (u64 n = tail0; n < g_disp_tail_seq; ++n) r.tail.push_back(g_disp_tail[n % PSX_DISP_TAIL_SIZE]);
        r.hle_calls = hle_calls_noted() - hle0;
        if (psx_hle_ring_seq() != 0) r.hle_last = *psx_hle_ring_entry(psx_hle_ring_seq() - 1);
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
    u32 start_ = 0x80010000u;  // where the run's dispatch starts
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

bool same_tail(const std::vector<PsxDispTail>& a, const std::vector<PsxDispTail>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].cycle != b[i].cycle || a[i].target != b[i].target || a[i].r31 != b[i].r31 || a[i].r29 != b[i].r29)
            return false;
    return true;
}

// The high-level BIOS hook is called by the dispatcher only for the targets
// it can take (the call vectors and the shell's entry): a chain run with the
// hook as installed ends as the same chain with the hook behind a pointer
// that the dispatcher asks at every target, with the same records, the same
// high-level ring and the same kept states.
TEST_F(CarryTest, HighLevelBiosHookAskedOnlyWhereItActs) {
    const struct {
        const char* name;
        u32 target, start;
        u64 hle_calls;  // calls the high-level ring notes in the run
        u8 handled;     // how the last was handled (2: the shell skipped)
        u32 v1;
        bool keeps;
    } cases[] = {
        {"plain chain", 0x80010100u, 0x80010000u, 0, 0, 30, true},
        {"call through a vector", 0xA0u, 0x80010000u, 6, 0, 30, true},
        // The boot shell's call returns at once: nothing else runs.
        {"shell entry skipped", 0x80010100u, 0x80030000u, 1, 2, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        start_ = k.start;
        s_case_target = k.target;
        Outcome o[2];
        for (int wrapped = 0; wrapped < 2; ++wrapped) {
            psx_bios_hle_configure(0, 1);  // boot skip on, the shell not yet skipped
            s_hle_asked = 0;
            const Case c{k.name,
                         wrapped ? [](CPUState&) {
                             s_target = s_case_target;
                             g_psx_bios_hle_hook = hle_through_wrapper;
                         }
                                 : [](CPUState&) {
                                       s_target = s_case_target;
                                       g_psx_bios_hle_hook = bios_hle_dispatch;
                                   },
                         0, false};
            o[wrapped] = run(c, false);
            if (wrapped) {
                EXPECT_EQ(s_hle_asked, (int)o[wrapped].tail.size());
            }
        }
        for (const Outcome& r : o) {
            EXPECT_EQ(r.hle_calls, k.hle_calls);
            EXPECT_EQ(r.v1, k.v1);
            EXPECT_EQ(r.kept > 0, k.keeps);
        }
        EXPECT_EQ(o[0].cycles, o[1].cycles);
        EXPECT_EQ(o[0].entries, o[1].entries);
        EXPECT_EQ(o[0].kept, o[1].kept);
        EXPECT_TRUE(same_tail(o[0].tail, o[1].tail));
        EXPECT_EQ(o[0].hle_last.vector, o[1].hle_last.vector);
        EXPECT_EQ(o[0].hle_last.handled, o[1].hle_last.handled);
        EXPECT_EQ(o[0].hle_last.handled, k.handled);
    }
}

// The switches that are off in a usual run are read together before the
// dispatcher's inline path for a translated game function; each one on sends
// the target the way its own test does: a kept state runs while all are off,
// the function-level lockstep window gives its rows no kept state, a span
// over the callee sends it to the interpreter (a span elsewhere changes
// nothing), and an awaited game start is marked by the chain's first entry.
// Every case ends as its reference run with the state recomputed at each
// entry, and records the callee's dispatch.
TEST_F(CarryTest, SwitchesOffInAUsualRunReadTogether) {
    const struct {
        const char* name;
        void (*setup)(CPUState&);
        int entries;
        bool keeps, started;
    } cases[] = {
        {"every switch off", nullptr, 13, true, false},
        {"function lockstep window set", [](CPUState&) { ls_func_set_window(1000000u, 1000001u); }, 13, false, false},
        {"span away from the targets", [](CPUState&) { dirty_ram_span_set(0x50000u, 0x50100u); }, 13, true, false},
        {"span over the callee", [](CPUState&) { dirty_ram_span_set(0x10100u, 0x10108u); }, 1, false, false},
        {"span over the callee from its third call",
         [](CPUState&) {
             s_callee_calls = 0;
             g_psx_mod_guest_functions = 1;
             g_mods_port.dispatch_guest_function = hook_spans_callee;
         },
         5, false, false},
        {"game start awaited", [](CPUState&) { fntrace_set_game_range(0x80010000u, 0x20u); }, 13, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Outcome o[2];
        int started[2];
        for (int recompute = 0; recompute < 2; ++recompute) {
            o[recompute] = run({k.name, k.setup, k.entries, k.keeps}, recompute != 0);
            started[recompute] = fntrace_is_game_started();
            ls_func_set_window(0, 0);
            dirty_ram_span_set(0, 0);
            fntrace_set_game_range(0, 0);
        }
        EXPECT_EQ(o[0].cycles, o[1].cycles);
        EXPECT_TRUE(std::memcmp(o[0].board.stall, o[1].board.stall, sizeof o[0].board.stall) == 0);
        EXPECT_EQ(o[0].board.cur, o[1].board.cur);
        EXPECT_EQ(o[0].board.pending, o[1].board.pending);
        EXPECT_EQ(o[0].v1, o[1].v1);
        EXPECT_TRUE(same_tail(o[0].tail, o[1].tail));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(o[i].entries, k.entries);
            EXPECT_EQ(started[i] != 0, k.started);
            bool callee = false;
            for (const PsxDispTail& t : o[i].tail) callee = callee || t.target == 0x80010100u;
            EXPECT_TRUE(callee);
            if (k.entries == 13) {
                EXPECT_EQ(o[i].v1, 30u);
            }
        }
        EXPECT_EQ(o[0].kept > 0, k.keeps);
    }
}

// Stores into the text window as the guard notes them: stores into data
// (on a page without code, again on a page already noted, next to the code on
// its page) leave the rows running with kept states; a store over the callee
// after its page was noted for data still keeps its row from running; stores
// into the kernel area leave the game's code alone.
TEST_F(CarryTest, TextWindowStoresAsTheGuardNotesThem) {
    const Case cases[] = {
        {"data stores",
         [](CPUState&) {
             psx_write_word(0x80011000u, 1);  // a page without code
             psx_write_word(0x80011004u, 2);  // the same page, noted already
             psx_write_byte(0x80011008u, 3);
             psx_write_word(0x80010200u, 4);  // next to the code on its page
         },
         13, true},
        {"callee stored over after data on its page",
         [](CPUState&) {
             psx_write_word(0x80010200u, 4);
             psx_write_word(0x80011000u, 1);
             psx_write_word(0x80010100u, 0x03E00008u);  // the callee as code
             psx_write_word(0x80010104u, 0x8FAA0004u);
             psx_write_word(0x80010108u, 0x1u);
         },
         7, false},
        {"callee stored over and back",
         [](CPUState&) {
             psx_write_word(0x80010200u, 4);
             psx_write_half(0x80010104u, 0x1234u);
             psx_write_half(0x80010104u, 0);  // the reference again
         },
         13, true},
        {"kernel stores",
         [](CPUState&) {
             psx_write_word(0x80000100u, 1);
             psx_write_word(0x80000104u, 2);
             psx_write_byte(0x8000F000u, 3);
         },
         13, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome kept = run(c, false);
        const Outcome ref = run(c, true);
        EXPECT_EQ(kept.cycles, ref.cycles);
        EXPECT_EQ(kept.v1, ref.v1);
        EXPECT_EQ(kept.v1, 30u);
        EXPECT_EQ(kept.entries, c.entries);
        EXPECT_EQ(ref.entries, c.entries);
        EXPECT_EQ(kept.kept > 0, c.keeps);
        EXPECT_TRUE(same_tail(kept.tail, ref.tail));
    }
    // Where the code words do not stand for RAM as mapped (a mask that
    // mirrors nothing onto the size), a kernel store counts as one into code:
    // its page is marked loaded, once; else the page stays unmarked.
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "code words not standing for RAM" : "code words standing for RAM");
        dirty_ram_reset_for_boot();
        const u32 mask = g_psx_ram_mask;
        if (mirrored) g_psx_ram_mask = 0x7FFFFFu;
        const u32 gen0 = g_dirty_ram_code_gen;
        psx_write_word(0x80000100u, 1);
        const u32 gen1 = g_dirty_ram_code_gen;
        psx_write_word(0x80000104u, 2);
        const u32 loaded = dirty_ram_text_code_loaded_bitmap_word(0) & 1u;
        const u32 gen2 = g_dirty_ram_code_gen;
        g_psx_ram_mask = mask;
        EXPECT_EQ(loaded, mirrored ? 1u : 0u);
        EXPECT_NE(gen1, gen0);  // the page's first store marks it dirty
        EXPECT_EQ(gen2, gen1);  // the second changes nothing
    }
}

// A host call that ends elsewhere raises a bail at its level, which the
// dispatcher's outer level flattens (the escape and bail checks after each
// target are tested together): the counts move by one, the bail is cleared,
// and the run goes on at the pc the bail left, recording it.
TEST_F(CarryTest, BailRaisedInAHostCallIsFlattenedOutside) {
    const u64 first = g_psx_bail_first, flattened = g_psx_bail_flattened, resolved = g_psx_bail_resolved;
    const Case c{"host call ending elsewhere",
                 [](CPUState&) {
                     s_callee_calls = 0;
                     g_psx_mod_guest_functions = 1;
                     g_mods_port.dispatch_guest_function = hook_call_ends_elsewhere;
                 },
                 0, false};
    const Outcome o = run(c, false);
    EXPECT_EQ(g_psx_call_bail, 0);
    EXPECT_EQ(g_psx_bail_first, first + 1);
    EXPECT_EQ(g_psx_bail_flattened, flattened + 1);
    EXPECT_EQ(g_psx_bail_resolved, resolved);
    EXPECT_EQ(ctx.pc, 0u);
    EXPECT_EQ(o.s0, 0u);
    // The outer level goes on at the resume the bail left, where the caller
    // returns to the chain's end: its last two records.
    ASSERT_GE(o.tail.size(), 2u);
    EXPECT_EQ(o.tail[o.tail.size() - 2].target, 0x8001000Cu);
    EXPECT_EQ(o.tail.back().target, kChainEnd);
}

// The record asks the mod runtime's hook at a dispatch of the executable's
// entry only while the runtime is set up and its entry writes are not done
// (and at every dispatch while it has not published where those flags live);
// the recent-dispatch records are the same whichever way each dispatch went.
TEST_F(CarryTest, ModEntryHookAskedWhileItsWritesAreDue) {
    static bool initialized, writes_done;
    static const u32 kEntry = 0x00010100u;  // the callee
    const struct {
        const char* name;
        bool published, initialized, writes_done;
        int asked;  // -1: at every dispatch
    } cases[] = {
        {"flags not published", false, false, false, -1},
        {"set up, entry writes due", true, true, false, 6},
        {"set up, entry writes done", true, true, true, 0},
        {"not set up", true, false, false, 0},
        {"not set up, writes done", true, false, true, 0},
    };
    const u32 standins = g_dispatch_hook_standins;
    std::vector<PsxDispTail> first;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        initialized = k.initialized;
        writes_done = k.writes_done;
        g_dispatch_hook_standins = standins & ~(u32)PSX_STANDIN_MOD_RUNTIME_ON_DISPATCH;
        g_mods_port.on_dispatch = count_mod_entry;
        g_psx_mod_entry_flags = k.published ? PsxModEntryFlags{&initialized, &writes_done, &kEntry}
                                            : PsxModEntryFlags{nullptr, nullptr, nullptr};
        s_mod_entry_asked = 0;
        const Outcome o = run({k.name, nullptr, 13, true}, false);
        EXPECT_EQ(s_mod_entry_asked, k.asked < 0 ? (int)o.tail.size() : k.asked);
        EXPECT_EQ(o.entries, 13);
        EXPECT_EQ(o.v1, 30u);
        if (first.empty())
            first = o.tail;
        else
            EXPECT_TRUE(same_tail(first, o.tail));
    }
    g_dispatch_hook_standins = standins;
}

}  // namespace
