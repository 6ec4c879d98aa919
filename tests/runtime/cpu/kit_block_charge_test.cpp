// A game function counts its cycles itself and folds them into the batch only
// where the time can be seen. Each body below runs twice: as a game function
// (its own count) and on the bare CPU state (every instruction charged to the
// batch at once, as before). The clock must read the same at every store
// outside RAM, in the root counters the code loads, at every block-end poll
// and at the end.
#include <cstring>
#include <vector>

#include "runtime/dispatch/guest_test_env.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"
#include "runtime/cpu/translated_kit.h"

namespace guest_test {
namespace {

using namespace psx_kit;

struct Seen {
    char kind;  // w, b: a word or byte store
    u32 addr, value;
    u64 cycle;
    bool operator==(const Seen&) const = default;
};
std::vector<Seen> s_seen;

bool in_ram(u32 a) { return (a & 0x1FFFFFFFu) < 0x800000u; }
void seen_write32(u32 a, u32 v) {
    if (in_ram(a)) return write32(a, v);
    s_seen.push_back({'w', a, v, psx_get_cycle_count()});
}
void seen_write8(u32 a, u32 v) {
    if (in_ram(a)) return write8(a, v);
    s_seen.push_back({'b', a, v, psx_get_cycle_count()});
}

// Straight code with RAM loads (their load shadows), a load of a root
// counter (it reads the clock) and two device stores in the middle of the
// block, then a call.
PSX_KIT_INLINE void body_call(auto&& ctx) {
    enter_game(ctx, 0x80100000u);
    PSX_BLOCK(80100000, 14);
    addiu(ctx, T0, ZERO, 5);
    addu(ctx, T1, T0, T0);
    sll(ctx, T2, T1, 2);
    lw(ctx, T3, S0, 0);                 // RAM
    addiu(ctx, T4, T4, 1);              // in the load's shadow
    lw(ctx, T5, S1, 0x100);             // root counter 0
    addu(ctx, T6, T5, T3);
    sw(ctx, 0x8010001Cu, T6, S1, 0x74); // device register
    lhu(ctx, T7, S0, 6);                // RAM
    sw(ctx, 0x80100024u, T7, S0, 8);    // RAM
    sb(ctx, 0x80100028u, T2, S1, 0x40); // device register
    addiu(ctx, V0, T7, 3);
    jal(ctx, 0x80100030u);
    addiu(ctx, A0, V0, 1);              // delay slot
    PSX_CALL(0x80100200u);
}

// A loop: a block-end poll every turn, a multiply whose result is waited
// for, a root counter's half read and a device store each turn.
PSX_KIT_INLINE void body_loop(auto&& ctx) {
    enter_game(ctx, 0x80100100u);
    PSX_BLOCK(80100100, 2);
    addiu(ctx, T0, ZERO, 6);
    addiu(ctx, V0, ZERO, 0);
PSX_LABEL(80100108):
    PSX_BLOCK(80100108, 10);
    mult(ctx, T0, T0);
    lw(ctx, T1, S0, 4);                 // RAM
    lh(ctx, T2, S1, 0x100);             // root counter 0
    mflo(ctx, T3);                      // waits for the multiply
    addu(ctx, V0, V0, T3);
    addu(ctx, T4, T2, V0);
    sw(ctx, 0x80100120u, T4, S1, 0x48); // device register
    addiu(ctx, T0, T0, -1);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);                       // delay slot
        PSX_BRANCH(t, 80100108, 0x80100130u);
    }
    {
        const u32 t = jr(ctx, RA);
        addu(ctx, V1, V0, T1);          // delay slot
        PSX_JUMP_TO(t);
    }
}

}  // namespace

PSX_GAME_FUNCTION(80100000) { body_call(ctx); }
PSX_GAME_FUNCTION(80100100) { body_loop(ctx); }

namespace {

void bare_call(CPUState* c) { body_call(c); }
void bare_loop(CPUState* c) { body_loop(c); }

struct Outcome {
    std::vector<Seen> seen;
    std::vector<u32> polls;
    u64 cycles;
    u32 gpr[32], pc;
};

class KitBlockChargeTest : public GuestTest {
protected:
    Outcome run(void (*fn)(CPUState*)) {
        reset_machine();
        timers_init();  // the root counters start again too
        s_seen.clear();
        ctx.write32 = seen_write32;
        ctx.write8 = seen_write8;
        ctx.gpr[S0] = 0x80002000u;
        ctx.gpr[S1] = 0x1F801000u;
        ctx.gpr[RA] = 0x80100400u;
        for (u32 i = 0; i < 4; ++i) poke32(0x80002000u + 4 * i, 0x11111111u * (i + 1));
        fn(&ctx);
        Outcome r{s_seen, g_rec.polls, psx_get_cycle_count(), {}, ctx.pc};
        std::memcpy(r.gpr, ctx.gpr, sizeof r.gpr);
        return r;
    }
};

TEST_F(KitBlockChargeTest, AGameFunctionsOwnCountShowsTheClockOfThePerInstructionCharge) {
    struct Case {
        const char* name;
        void (*framed)(CPUState*);
        void (*bare)(CPUState*);
        size_t accesses, polls;
    };
    const Case cases[] = {
        {"loads and device accesses, then a call", func_80100000, bare_call, 2, 1},
        {"a loop with a poll every turn", func_80100100, bare_loop, 6, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome framed = run(c.framed);
        const Outcome bare = run(c.bare);
        ASSERT_EQ(framed.seen.size(), c.accesses);
        ASSERT_EQ(framed.polls.size(), c.polls);
        EXPECT_EQ(framed.seen, bare.seen);
        EXPECT_EQ(framed.polls, bare.polls);
        EXPECT_EQ(framed.cycles, bare.cycles);
        EXPECT_EQ(std::memcmp(framed.gpr, bare.gpr, sizeof framed.gpr), 0);
        EXPECT_EQ(framed.pc, bare.pc);
        // The clock moved between the accesses: the readings are no constant.
        for (size_t i = 1; i < framed.seen.size(); ++i) EXPECT_LT(framed.seen[i - 1].cycle, framed.seen[i].cycle);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
    }
}

}  // namespace
}  // namespace guest_test
