// The effect pass's shared body as the dispatcher starts it (outside any
// translated function): it runs inside the nesting depth, leaves it and its
// batch of cycles committed on every way out, and charges the same cycles
// and leaves the same load-delay scoreboard as the section function that
// owns the address where it starts.
#include <sstream>

#include "harness/game_machine.h"

#include "game_dispatch.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"

namespace game_test {
namespace {

constexpr u32 kTable = 0x80094708u, kFrame = 0x801FFE00u, kSlot39 = kTable + 24 * 39, kReturn = 0x80011234u;
constexpr u32 kPackets = 0x80100000u, kOt = 0x80102000u, kOtLength = 256;

const PsxGameDispatchRow* row(u32 a) {
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
        if (k_psx_game_dispatch[i].address == a) return &k_psx_game_dispatch[i];
    return nullptr;
}

class EffectBodyDepth : public GameMachine {
protected:
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }

    // Screen, packet buffer and ordering table; slot 39 of kind 30 with the
    // pass's frame, returning to kReturn past the last slot.
    void prepare() {
        reset_game();
        ctx.cop0[12] |= 0x40000000u;
        ctx.gpr[28] = 0x8007B888u;
        poke16(0x8007B980u, 368);
        poke16(0x8007B970u, 240);
        poke16(0x8007B9C8u, 256);
        poke32(0x8007B8F8u, 0);
        ctx.write32(0x1F800060u, kPackets);
        ctx.write32(0x1F800064u, kPackets + 52 * 16);
        ctx.write32(0x1F8000B0u, kOt + 4 * kOtLength);
        ctx.write16(0x1F8000B4u, kOtLength);
        for (u32 i = 0; i < kOtLength; ++i) poke32(kOt + 4 * i, 0x00FFFFFFu);
        poke16(kFrame + 0x20, 120);
        poke16(kFrame + 0x22, 90);
        poke16(kFrame + 0x24, 300);
        poke32(kFrame + 0x88, 39);
        poke32(kFrame + 0x90, kSlot39);
        poke32(kFrame + 0x98, kFrame + 0x28);
        poke32(kFrame + 0xB8, 0xB60B60B7u);
        poke32(kFrame + 0x10C, kReturn);
        poke32(kFrame + 0x80, 40);
        poke16(kSlot39 + 0x0C, 41);
        poke16(kSlot39 + 0x16, 30);
        for (u32 r = 1; r < 28; ++r) ctx.gpr[r] = 0x100u + 8 * r;
        ctx.gpr[2] = 2000;
        ctx.gpr[16] = 0x123;
        ctx.gpr[17] = 300;
        ctx.gpr[29] = kFrame;
        ctx.gpr[30] = kSlot39 + 0x16;
    }
    // The place and the scoreboard after a run (the running shadow's index
    // apart: with its counter 0 it is not read again before a load resets it).
    std::string timing() const {
        std::ostringstream o;
        o << ctx.pc << ':' << (u32)ctx.load_pending << ',' << (u32)ctx.load_prev << ',' << ctx.load_latency << ','
          << (u32)ctx.stall[ctx.stall_cur];
        for (u32 r = 0; r < 33; ++r) o << ',' << (u32)ctx.stall[r];
        return o.str();
    }
    // One host function run from outside translated code: the depth and the
    // batch are back to 0 after it.
    void run_one(void (*fn)(CPUState*), u32 resume, u32 at) {
        ctx.pc = resume;
        fn(&ctx);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0) << std::hex << at;
        EXPECT_EQ(g_psx_cyc_batch, 0u) << std::hex << at;
    }
    // On through the rows of the pass's region, as the dispatcher would.
    void run_on(u32 at) {
        for (int n = 0; n < 64 && ctx.pc >= 0x80024A14u && ctx.pc < 0x8002719Cu; ++n) {
            const PsxGameDispatchRow* r = row(ctx.pc);
            ASSERT_NE(r, nullptr) << std::hex << ctx.pc;
            run_one(r->fn, r->resume, at);
        }
    }
};

void body_at_next_slot(CPUState* c) { psx_alias_body_8002497C(c, 0x80027134u); }

// Started at every resume word of the section functions past section A, the
// body and the owner run to the same guest call or return with the same time
// and scoreboard, each leaving the depth and the batch at 0.
TEST_F(EffectBodyDepth, BodyChargesAsTheSectionFunctions) {
    u32 compared = 0;
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i) {
        const PsxGameDispatchRow& r = k_psx_game_dispatch[i];
        if (r.resume == 0 || r.address < 0x8002527Cu || r.address >= 0x80027130u) continue;
        prepare();
        const u64 t0 = psx_get_cycle_count();
        run_one(body_at_next_slot, r.address, r.address);
        run_on(r.address);
        const std::string body = timing();
        const u64 body_cycles = psx_get_cycle_count() - t0;
        prepare();
        const u64 t1 = psx_get_cycle_count();
        run_one(r.fn, r.resume, r.address);
        run_on(r.address);
        EXPECT_EQ(psx_get_cycle_count() - t1, body_cycles) << std::hex << r.address;
        EXPECT_EQ(timing(), body) << std::hex << r.address;
        ++compared;
    }
    EXPECT_GT(compared, 220u);
}

// Every entry of the body, and addresses that are none (which return at
// once), from outside translated code: the depth and the batch end at 0.
TEST_F(EffectBodyDepth, EveryWayOutLeavesTheDepth) {
    for (u32 entry : {0x80024BCCu, 0x80024E1Cu, 0x80024FC0u, 0x800251C0u, 0x8002548Cu, 0x80025758u, 0x80025A80u,
                      0x800263D0u, 0x80026D24u, 0x80027134u, 0x80024A14u, 0x80026AF8u, 0u}) {
        prepare();
        const PsxGameDispatchRow* r = row(entry);
        ctx.pc = 0;
        if (r != nullptr && entry != 0x80024A14u && entry != 0x80026AF8u) {
            run_one(r->fn, 0, entry);
        } else {
            psx_alias_body_8002497C(&ctx, entry);
            EXPECT_EQ(ctx.pc, 0u) << std::hex << entry;
            EXPECT_EQ(g_psx_cyc_bb_defer, 0) << std::hex << entry;
            EXPECT_EQ(g_psx_cyc_batch, 0u) << std::hex << entry;
        }
    }
}

}  // namespace
}  // namespace game_test
