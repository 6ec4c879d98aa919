// The kit's inline cycle steps and timed loads against the per-instruction
// reference (psx_cyc_step, psx_cyc_load_timing): the same cycles and the same
// load-shadow scoreboard after every instruction of a long mixed sequence.
#include <cstring>
#include <vector>

#include "runtime/dispatch/guest_test_env.h"
#include "runtime/memory/memory.h"
#include "runtime/cpu/icache.h"
#include "runtime/cpu/translated_kit.h"

namespace guest_test {
namespace {

using namespace psx_kit;

// kDirectStep: translated code that calls the per-instruction step itself;
// kLwFromRs: a word load from RAM through rs (which holds a RAM address);
// kBlockEnd: a block end (the batch committed, the interrupt poll); the
// stores write rs to RAM through S0; the Walk forms: the same instructions
// with the load's walk inline (kLoadWalk sites); kFetchMiss: an instruction
// fetch that misses the cache, through the cache model; kMflo: mflo into
// rd with the multiply's result off % 16 cycles away; kCtc2, kMtc2: a GTE
// control or data write of rs, kLwc2: a GTE data register loaded from RAM
// through S0, kSwc2: one stored there, each with the GTE busy off % 16
// cycles more; kLhuDevice, kLwDevice: the interrupt mask register read
// through S2 (a device register whose value stands still); kLhRam: a
// halfword load, sign-extended; the load Walk forms (kLwWalk ...): the loads
// in their walk form (a load in another's shadow at a kLoadWalk site);
// kLhuScratch: a halfword load from the scratchpad; kJr, kJalr: a jump
// through rs (jalr linking rd); kMult: a multiply of rs and rt; kMfc2: a GTE
// data register read into rd; the later Walk forms (kLhuScratchWalk ...): the
// same at a kLoadWalk site; kLwKseg2, kLhuKseg2: the interrupt mask
// register's address in KSEG2 (no memory there) read through S3; the last
// walk forms (kDivWalk ...): div, divu, multu and mfhi, the branches and
// bltzal at a kLoadWalk site (the multiply/divide latency they leave is
// compared after every instruction).
enum Op {
    kAddu, kAddiu, kLwRam, kLwScratch, kLhuRam, kLbuScratch, kLbRam, kNop, kDirectStep, kCallOut, kLwFromRs, kBlockEnd,
    kSwRam, kShRam, kSbRam, kAdduWalk, kAddiuWalk, kNopWalk, kSwWalk, kShWalk, kSbWalk, kFetchMiss, kMflo, kCtc2,
    kMtc2, kLwc2, kSwc2, kLhuDevice, kLwDevice, kLhRam, kLwWalk, kLwScratchWalk, kLhuWalk, kLhWalk, kLbuScratchWalk,
    kLbWalk, kLwFromRsWalk, kLwDeviceWalk, kLhuScratch, kJr, kJalr, kMult, kMfc2, kLhuScratchWalk, kLhScratchWalk,
    kJrWalk, kJalrWalk, kMultWalk, kMfc2Walk, kMfloWalk, kCtc2Walk, kMtc2Walk, kLwc2Walk, kLwKseg2, kLhuKseg2,
    kDivWalk, kDivuWalk, kMultuWalk, kMfhiWalk, kBeqWalk, kBneWalk, kBlezWalk, kBgtzWalk, kBltzWalk, kBgezWalk,
    kBltzalWalk, kOps
};
// The walk forms among the later ops.
constexpr bool later_walk(u32 op) { return op >= kLhuScratchWalk && op <= kLwc2Walk; }

class KitChargeTest : public GuestTest {
protected:
    static constexpr u32 kRam = 0x80001000u, kScratch = 0x1F800100u, kCode = 0x80003000u, kIrq = 0x1F801070u;
    static constexpr u32 kKseg2Irq = 0xE0000000u | kIrq;

    void SetUp() override {
        GuestTest::SetUp();
        for (u32 i = 0; i < 64; ++i) {
            const u32 w = 0x01020304u * (i + 1);
            std::memcpy(g_psx_ram + 0x1000 + 4 * i, &w, 4);
            std::memcpy(g_psx_scratchpad + 0x100 + 4 * i, &w, 4);
        }
        ref = ctx;
        ctx.gpr[S0] = ref.gpr[S0] = kRam;
        ctx.gpr[S1] = ref.gpr[S1] = kScratch;
        ctx.gpr[S2] = ref.gpr[S2] = kIrq;
        ctx.gpr[S3] = ref.gpr[S3] = kKseg2Irq;
        psx_next_service_cycle = 1ull << 60;  // no device service in between
        g_psx_cyc_bb_defer = 1;               // inside translated code
        ASSERT_EQ(psx_load_delay_enabled(), 1);  // the load-delay model on (read once)
        icache_was = g_psx_icache_active;
        g_psx_icache_active = 1;  // the cache model on for the misses
    }
    void TearDown() override {
        g_psx_icache_active = icache_was;
        g_psx_cyc_bb_defer = 0;
        GuestTest::TearDown();
    }

    // A fetch of a word of the line at kCode that misses: the line's tags
    // made invalid first, so that both sides miss.
    static void fetch_miss(CPUState* c, u32 off) {
        const u32 a = kCode + (off & 12u);
        for (u32 k = 0; k < 4; ++k) g_psx_icache_tv[((kCode & 0xFF0u) >> 2) + k] = 1;
        psx_icache_fetch_miss(c, a);
    }

    // One instruction through the kit (in the kit state left by the one
    // before) and through the per-instruction reference: the same cycles,
    // scoreboard and registers after it.
    void run(Op op, u32 rd, u32 rs, u32 rt, u32 off, int n) {
        bool taken = false, ref_taken = false;
        ++seen[state];
        if (op >= kAdduWalk && op < kOps && (op < kLhuScratch || later_walk(op) || op >= kDivWalk)) ++seen_walk[state];
        if (op == kLwKseg2 || op == kLhuKseg2) ++seen_kseg2[state];
        if (op >= kLwWalk && op < kOps && (op < kLhuScratch || op == kLhuScratchWalk || op == kLhScratchWalk))
            ++seen_load_walk[state];
        if (later_walk(op)) ++seen_later_walk[state];
        const u32 store_at = kRam + 0x200 + off;  // past the words the loads read
        g_psx_kit_quiet = state;
        // The multiply's result and the GTE's end the same distance ahead of
        // each side's own instruction: what the instruction before left (a
        // multiply or divide still running), else for mflo off % 16 cycles.
        ctx.muldiv_ready = ref.muldiv_ready = ctx.gte_ready = ref.gte_ready = 0;
        const bool mflo_wait = muldiv_left != 0 || op == kMflo || op == kMfloWalk;
        const u64 muldiv_ahead = muldiv_left != 0 ? muldiv_left : off % 16;
        if (mflo_wait) ctx.muldiv_ready = psx_get_cycle_count() + muldiv_ahead;
        const bool gte = op == kCtc2 || op == kMtc2 || op == kLwc2 || op == kSwc2 || op == kCtc2Walk || op == kMtc2Walk ||
                         op == kLwc2Walk || op == kMfc2 || op == kMfc2Walk;
        if (gte) ctx.gte_ready = psx_get_cycle_count() + off % 16;
        const u64 a0 = psx_get_cycle_count();
        switch (op) {
        case kAddu: addu(&ctx, rd, rs, rt); break;
        case kAddiu: addiu(&ctx, rd, rs, 3); break;
        case kLwRam: lw(&ctx, rd, S0, (s32)off); break;
        case kLwScratch: lw(&ctx, rd, S1, (s32)off); break;
        case kLhuRam: lhu(&ctx, rd, S0, (s32)off + 2); break;
        case kLbuScratch: lbu(&ctx, rd, S1, (s32)off + 1); break;
        case kLbRam: lb(&ctx, rd, S0, (s32)off + 3); break;
        case kNop: nop(&ctx); break;
        case kDirectStep: psx_cyc_step(&ctx, bit(rd)); break;
        case kCallOut: unquiet(); break;
        case kLwFromRs: lw(&ctx, rd, rs, (s32)off); break;
        case kBlockEnd: block_end(&ctx, kRam); break;
        case kAdduWalk: addu<kLoadWalk>(&ctx, rd, rs, rt); break;
        case kAddiuWalk: addiu<kLoadWalk>(&ctx, rd, rs, 3); break;
        case kNopWalk: nop<kLoadWalk>(&ctx); break;
        case kSwRam: sw(&ctx, kRam, rs, S0, 0x200 + (s32)off); break;
        case kShRam: sh(&ctx, kRam, rs, S0, 0x200 + (s32)off); break;
        case kSbRam: sb(&ctx, kRam, rs, S0, 0x200 + (s32)off); break;
        case kSwWalk: sw<kLoadWalk>(&ctx, kRam, rs, S0, 0x200 + (s32)off); break;
        case kShWalk: sh<kLoadWalk>(&ctx, kRam, rs, S0, 0x200 + (s32)off); break;
        case kSbWalk: sb<kLoadWalk>(&ctx, kRam, rs, S0, 0x200 + (s32)off); break;
        case kFetchMiss: fetch_miss(&ctx, off); break;
        case kMflo: mflo(&ctx, rd); break;
        case kCtc2: ctc2(&ctx, rs, 29); break;
        case kMtc2: mtc2(&ctx, rs, 12); break;
        case kLwc2: lwc2(&ctx, 1, S0, (s32)off); break;
        case kSwc2: swc2(&ctx, kRam, 12, S0, 0x200 + (s32)off); break;
        case kLhuDevice: lhu(&ctx, rd, S2, 4); break;
        case kLwDevice: lw(&ctx, rd, S2, 4); break;
        case kLhRam: lh(&ctx, rd, S0, (s32)off + 2); break;
        case kLwWalk: lw<kLoadWalk>(&ctx, rd, S0, (s32)off); break;
        case kLwScratchWalk: lw<kLoadWalk>(&ctx, rd, S1, (s32)off); break;
        case kLhuWalk: lhu<kLoadWalk>(&ctx, rd, S0, (s32)off + 2); break;
        case kLhWalk: lh<kLoadWalk>(&ctx, rd, S0, (s32)off + 2); break;
        case kLbuScratchWalk: lbu<kLoadWalk>(&ctx, rd, S1, (s32)off + 1); break;
        case kLbWalk: lb<kLoadWalk>(&ctx, rd, S0, (s32)off + 3); break;
        case kLwFromRsWalk: lw<kLoadWalk>(&ctx, rd, rs, (s32)off); break;
        case kLwDeviceWalk: lw<kLoadWalk>(&ctx, rd, S2, 4); break;
        case kLhuScratch: lhu(&ctx, rd, S1, (s32)off + 2); break;
        case kJr: jr(&ctx, rs); break;
        case kJalr: jalr(&ctx, kCode, rd, rs); break;
        case kMult: mult(&ctx, rs, rt); break;
        case kMfc2: mfc2(&ctx, rd, 9); break;
        case kLhuScratchWalk: lhu<kLoadWalk>(&ctx, rd, S1, (s32)off + 2); break;
        case kLhScratchWalk: lh<kLoadWalk>(&ctx, rd, S1, (s32)off + 2); break;
        case kJrWalk: jr<kLoadWalk>(&ctx, rs); break;
        case kJalrWalk: jalr<kLoadWalk>(&ctx, kCode, rd, rs); break;
        case kMultWalk: mult<kLoadWalk>(&ctx, rs, rt); break;
        case kMfc2Walk: mfc2<kLoadWalk>(&ctx, rd, 9); break;
        case kMfloWalk: mflo<kLoadWalk>(&ctx, rd); break;
        case kCtc2Walk: ctc2<kLoadWalk>(&ctx, rs, 29); break;
        case kMtc2Walk: mtc2<kLoadWalk>(&ctx, rs, 12); break;
        case kLwc2Walk: lwc2<kLoadWalk>(&ctx, 1, S0, (s32)off); break;
        case kLwKseg2: lw(&ctx, rd, S3, 4); break;
        case kLhuKseg2: lhu(&ctx, rd, S3, 4); break;
        case kDivWalk: div<kLoadWalk>(&ctx, rs, rt); break;
        case kDivuWalk: divu<kLoadWalk>(&ctx, rs, rt); break;
        case kMultuWalk: multu<kLoadWalk>(&ctx, rs, rt); break;
        case kMfhiWalk: mfhi<kLoadWalk>(&ctx, rd); break;
        case kBeqWalk: taken = beq<kLoadWalk>(&ctx, rs, rt); break;
        case kBneWalk: taken = bne<kLoadWalk>(&ctx, rs, rt); break;
        case kBlezWalk: taken = blez<kLoadWalk>(&ctx, rs); break;
        case kBgtzWalk: taken = bgtz<kLoadWalk>(&ctx, rs); break;
        case kBltzWalk: taken = bltz<kLoadWalk>(&ctx, rs); break;
        case kBgezWalk: taken = bgez<kLoadWalk>(&ctx, rs); break;
        case kBltzalWalk: taken = bltzal<kLoadWalk>(&ctx, kCode, rs); break;
        case kOps: break;
        }
        state = g_psx_kit_quiet;
        const u64 kit_cycles = psx_get_cycle_count() - a0;
        const u64 kit_end = psx_get_cycle_count(), kit_ready = ctx.muldiv_ready;
        if (mflo_wait) ref.muldiv_ready = psx_get_cycle_count() + muldiv_ahead;
        if (gte) ref.gte_ready = psx_get_cycle_count() + off % 16;
        const u64 b0 = psx_get_cycle_count();
        switch (op) {
        case kAddu:
        case kAdduWalk:
            ref.gpr[rd] = ref.gpr[rs] + ref.gpr[rt];
            psx_cyc_step(&ref, bit(rd) | bit(rs) | bit(rt));
            break;
        case kAddiu:
        case kAddiuWalk:
            ref.gpr[rd] = ref.gpr[rs] + 3;
            psx_cyc_step(&ref, bit(rd) | bit(rs));
            break;
        case kLwRam:
        case kLwWalk:
            psx_cyc_load_timing(&ref, kRam + off, 4, rd, bit(S0));
            std::memcpy(&ref.gpr[rd], g_psx_ram + 0x1000 + off, 4);
            break;
        case kLwScratch:
        case kLwScratchWalk:
            psx_cyc_load_timing(&ref, kScratch + off, 4, rd, bit(S1));
            std::memcpy(&ref.gpr[rd], g_psx_scratchpad + 0x100 + off, 4);
            break;
        case kLhuRam:
        case kLhuWalk: {
            psx_cyc_load_timing(&ref, kRam + off + 2, 2, rd, bit(S0));
            u16 h;
            std::memcpy(&h, g_psx_ram + 0x1000 + off + 2, 2);
            ref.gpr[rd] = h;
            break;
        }
        case kLhRam:
        case kLhWalk: {
            psx_cyc_load_timing(&ref, kRam + off + 2, 2, rd, bit(S0));
            u16 h;
            std::memcpy(&h, g_psx_ram + 0x1000 + off + 2, 2);
            ref.gpr[rd] = sext16(h);
            break;
        }
        case kLbuScratch:
        case kLbuScratchWalk:
            psx_cyc_load_timing(&ref, kScratch + off + 1, 1, rd, bit(S1));
            ref.gpr[rd] = g_psx_scratchpad[0x100 + off + 1];
            break;
        case kLbRam:
        case kLbWalk:
            psx_cyc_load_timing(&ref, kRam + off + 3, 1, rd, bit(S0));
            ref.gpr[rd] = (u32)(s32)(s8)g_psx_ram[0x1000 + off + 3];
            break;
        case kNop:
        case kNopWalk: psx_cyc_step(&ref, 0); break;
        case kDirectStep: psx_cyc_step(&ref, bit(rd)); break;
        case kLwFromRs:
        case kLwFromRsWalk: {
            const u32 a = ref.gpr[rs] + off;
            psx_cyc_load_timing(&ref, a, 4, rd, bit(rs));
            std::memcpy(&ref.gpr[rd], g_psx_ram + (a & 0x1FFFFFu), 4);
            break;
        }
        case kBlockEnd: psx_cyc_batch_flush(); break;
        case kSwRam:
        case kSwWalk:
            psx_cyc_step(&ref, bit(rs) | bit(S0));
            ref.write32(store_at, ref.gpr[rs]);
            break;
        case kShRam:
        case kShWalk:
            psx_cyc_step(&ref, bit(rs) | bit(S0));
            ref.write16(store_at, ref.gpr[rs] & 0xFFFFu);
            break;
        case kSbRam:
        case kSbWalk:
            psx_cyc_step(&ref, bit(rs) | bit(S0));
            ref.write8(store_at, ref.gpr[rs] & 0xFFu);
            break;
        case kFetchMiss: fetch_miss(&ref, off); break;
        case kMflo:
        case kMfloWalk:
            ref.gpr[rd] = ref.lo;
            psx_cyc_step(&ref, bit(rd));
            psx_muldiv_stall(&ref);
            break;
        case kCtc2:
        case kCtc2Walk:
            psx_cyc_step(&ref, bit(rs));
            psx_gte_stall(&ref);
            gte_write_ctrl(&ref, 29, ref.gpr[rs]);
            break;
        case kMtc2:
        case kMtc2Walk:
            psx_cyc_step(&ref, bit(rs));
            psx_gte_stall(&ref);
            gte_write_data(&ref, 12, ref.gpr[rs]);
            break;
        case kLwc2:
        case kLwc2Walk: {
            psx_cyc_step(&ref, bit(S0));
            psx_gte_stall(&ref);
            const u32 v = psx_cyc_lwc2_read(&ref, kRam + off);
            gte_write_data(&ref, 1, v);
            break;
        }
        case kLhuDevice: ref.gpr[rd] = psx_cyc_load_half(&ref, kIrq + 4, rd, bit(S2)); break;
        case kLwDevice:
        case kLwDeviceWalk: ref.gpr[rd] = psx_cyc_load_word(&ref, kIrq + 4, rd, bit(S2)); break;
        case kLwKseg2: ref.gpr[rd] = psx_cyc_load_word(&ref, kKseg2Irq + 4, rd, bit(S3)); break;
        case kLhuKseg2: ref.gpr[rd] = psx_cyc_load_half(&ref, kKseg2Irq + 4, rd, bit(S3)); break;
        case kSwc2:
            psx_cyc_step(&ref, bit(S0));
            psx_gte_stall(&ref);
            ref.write32(store_at, gte_read_data(&ref, 12));
            break;
        case kLhuScratch:
        case kLhuScratchWalk:
        case kLhScratchWalk: {
            psx_cyc_load_timing(&ref, kScratch + off + 2, 2, rd, bit(S1));
            u16 h;
            std::memcpy(&h, g_psx_scratchpad + 0x100 + off + 2, 2);
            ref.gpr[rd] = op == kLhScratchWalk ? sext16(h) : h;
            break;
        }
        case kJr:
        case kJrWalk: psx_cyc_step(&ref, bit(rs)); break;
        case kJalr:
        case kJalrWalk:
            ref.gpr[rd] = kCode + 8;
            ref.gpr[0] = 0;
            psx_cyc_step(&ref, bit(rs) | bit(rd));
            break;
        case kMult:
        case kMultWalk: {
            const s64 p = (s64)(s32)ref.gpr[rs] * (s32)ref.gpr[rt];
            ref.hi = (u32)((u64)p >> 32);
            ref.lo = (u32)p;
            psx_cyc_step(&ref, bit(rs) | bit(rt));
            psx_muldiv_set(&ref, psx_mult_latency_s(ref.gpr[rs]));
            break;
        }
        case kMfc2:
        case kMfc2Walk: {
            psx_cyc_step(&ref, bit(rd));
            psx_gte_read(&ref, rd);
            const u32 v = gte_read_data(&ref, 9);
            ref.gpr[rd] = v;
            break;
        }
        case kDivWalk: {
            const s32 a = (s32)ref.gpr[rs], b = (s32)ref.gpr[rt];
            ref.hi = b == 0 ? (u32)a : ((u32)a == 0x80000000u && b == -1) ? 0u : (u32)(a % b);
            ref.lo = b == 0 ? (a >= 0 ? 0xFFFFFFFFu : 1u) : ((u32)a == 0x80000000u && b == -1) ? 0x80000000u : (u32)(a / b);
            psx_cyc_step(&ref, bit(rs) | bit(rt));
            psx_muldiv_set(&ref, 37);
            break;
        }
        case kDivuWalk: {
            const u32 a = ref.gpr[rs], b = ref.gpr[rt];
            ref.hi = b ? a % b : a;
            ref.lo = b ? a / b : 0xFFFFFFFFu;
            psx_cyc_step(&ref, bit(rs) | bit(rt));
            psx_muldiv_set(&ref, 37);
            break;
        }
        case kMultuWalk: {
            const u64 p = (u64)ref.gpr[rs] * ref.gpr[rt];
            ref.hi = (u32)(p >> 32);
            ref.lo = (u32)p;
            psx_cyc_step(&ref, bit(rs) | bit(rt));
            psx_muldiv_set(&ref, psx_mult_latency_u(ref.gpr[rs]));
            break;
        }
        case kMfhiWalk:
            ref.gpr[rd] = ref.hi;
            psx_cyc_step(&ref, bit(rd));
            psx_muldiv_stall(&ref);
            break;
        case kBeqWalk:
            ref_taken = ref.gpr[rs] == ref.gpr[rt];
            psx_cyc_step(&ref, bit(rs) | bit(rt));
            break;
        case kBneWalk:
            ref_taken = ref.gpr[rs] != ref.gpr[rt];
            psx_cyc_step(&ref, bit(rs) | bit(rt));
            break;
        case kBlezWalk:
        case kBgtzWalk:
        case kBltzWalk:
        case kBgezWalk: {
            const s32 v = (s32)ref.gpr[rs];
            ref_taken = op == kBlezWalk ? v <= 0 : op == kBgtzWalk ? v > 0 : op == kBltzWalk ? v < 0 : v >= 0;
            psx_cyc_step(&ref, bit(rs));
            break;
        }
        case kBltzalWalk:
            ref_taken = (s32)ref.gpr[rs] < 0;
            ref.gpr[RA] = kCode + 8;
            psx_cyc_step(&ref, bit(rs) | bit(RA));
            break;
        case kCallOut:
        case kOps: break;
        }
        ref.gpr[0] = 0;
        const u64 ref_end = psx_get_cycle_count();
        // The multiply/divide latency each side leaves, from its own end.
        const u64 kit_left = kit_ready > kit_end ? kit_ready - kit_end : 0;
        const u64 ref_left = ref.muldiv_ready > ref_end ? ref.muldiv_ready - ref_end : 0;
        ASSERT_EQ(kit_left, ref_left) << "instruction " << n << " op " << op << ": the multiply/divide latency";
        ASSERT_EQ(taken, ref_taken) << "instruction " << n << " op " << op;
        muldiv_left = kit_left;
        const u64 ref_cycles = psx_get_cycle_count() - b0;
        ASSERT_EQ(kit_cycles, ref_cycles) << "instruction " << n << " op " << op;
        ASSERT_TRUE(scoreboard(ctx) == scoreboard(ref)) << "instruction " << n << " op " << op;
        ASSERT_EQ(std::memcmp(ctx.gpr, ref.gpr, sizeof ctx.gpr), 0) << "instruction " << n << " op " << op;
    }

    CPUState ref{};
    int icache_was = 0;
    u8 state = 0;
    u64 muldiv_left = 0;  // the multiply/divide latency the last instruction left
    u32 seen[256] = {};
    u32 seen_walk[256] = {};  // the same at the walk forms
    u32 seen_load_walk[256] = {};  // the same at the loads' walk forms
    u32 seen_later_walk[256] = {};  // the same at the later walk forms
    u32 seen_kseg2[256] = {};       // the same at the KSEG2 loads

    // The later ops' mix: kLhuScratch, kJr, kJalr, kMult, kMfc2 beside the
    // first ones, and the walk forms of those and of mflo, ctc2, mtc2, lwc2.
    static constexpr u32 kLaterPicks = 15;

    // A long random mix of the instructions above from seed, each at a plain
    // or a kLoadWalk site (the loads too where walk_loads; the later ops too
    // where later).
    void mix(u32 seed, bool walk_loads, bool later = false, bool muldiv = false);
};

void KitChargeTest::mix(u32 seed, bool walk_loads, bool later, bool muldiv) {
    // S0 points into RAM, S1 into the scratchpad; the rest take part.
    constexpr u32 kRegs[] = {ZERO, V0, V1, A0, A1, T0, T1};
    auto next = [&seed](u32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int n = 0; n < 20000; ++n) {
        // The multiply/divide and branch walk forms (muldiv), a mflo among
        // them to wait for their results.
        constexpr Op kMuldiv[] = {kDivWalk,  kDivuWalk, kMultuWalk, kMfhiWalk, kMfloWalk, kBeqWalk,
                                  kBneWalk,  kBlezWalk, kBgtzWalk,  kBltzWalk, kBgezWalk, kBltzalWalk};
        constexpr u32 kMuldivPicks = sizeof kMuldiv / sizeof kMuldiv[0];
        const u32 pick = next(muldiv ? 136 + kLaterPicks + kMuldivPicks : later ? 136 + kLaterPicks : 136);
        if (pick >= 136 + kLaterPicks) {
            const u32 rd = kRegs[next(7)], rs = kRegs[next(7)], rt = kRegs[next(7)];
            ASSERT_NO_FATAL_FAILURE(run(kMuldiv[pick - 136 - kLaterPicks], rd, rs, rt, 4 * next(64), n));
            continue;
        }
        constexpr Op kLater[kLaterPicks] = {kLhuScratch, kLhuScratch, kLhuScratch, kJr, kJr, kJr, kJalr, kJalr,
                                            kMult, kMult, kMult, kMfc2, kMfc2, kMfc2, kMfc2};
        const Op op = pick >= 136 ? kLater[pick - 136] : pick < 35 ? kAddu : pick < 53 ? kAddiu : pick < 58 ? kNop : pick < 60 ? kDirectStep : pick < 72 ? kLwRam
                    : pick < 82 ? kLwScratch : pick < 88 ? kLhuRam : pick < 94 ? kLbuScratch : pick < 98 ? kLbRam
                    : pick < 100 ? kCallOut : pick < 104 ? kSwRam : pick < 108 ? kShRam : pick < 112 ? kSbRam : pick < 116 ? kFetchMiss
                    : pick < 119 ? kMflo : pick < 122 ? kCtc2 : pick < 124 ? kMtc2 : pick < 127 ? kLwc2 : pick < 130 ? kSwc2
                    : pick < 133 ? kLhuDevice : kLwDevice;
        const u32 rd = kRegs[next(7)], rs = kRegs[next(7)], rt = kRegs[next(7)];
        const bool walk = next(2) == 1;  // the same instruction at a kLoadWalk site
        Op form = !walk ? op : op == kAddu ? kAdduWalk : op == kAddiu ? kAddiuWalk : op == kNop ? kNopWalk
                : op == kSwRam ? kSwWalk : op == kShRam ? kShWalk : op == kSbRam ? kSbWalk : op;
        if (later && walk) {
            struct Pair {
                Op plain, walk;
            };
            constexpr Pair kSteps[] = {{kJr, kJrWalk}, {kJalr, kJalrWalk}, {kMult, kMultWalk}, {kMfc2, kMfc2Walk},
                                       {kMflo, kMfloWalk}, {kCtc2, kCtc2Walk}, {kMtc2, kMtc2Walk}, {kLwc2, kLwc2Walk}};
            for (const Pair& p : kSteps)
                if (op == p.plain) form = p.walk;
        }
        if (walk_loads && walk) {
            // The loads' walk forms (half the halfword loads signed).
            struct Pair {
                Op plain, walk;
            };
            constexpr Pair kLoads[] = {{kLwRam, kLwWalk}, {kLwScratch, kLwScratchWalk}, {kLbuScratch, kLbuScratchWalk},
                                       {kLbRam, kLbWalk}, {kLwDevice, kLwDeviceWalk}};
            for (const Pair& p : kLoads)
                if (op == p.plain) form = p.walk;
            if (op == kLhuRam) form = (rt & 1u) ? kLhuWalk : kLhWalk;
            if (op == kLhuScratch) form = (rt & 1u) ? kLhuScratchWalk : kLhScratchWalk;
        }
        ASSERT_NO_FATAL_FAILURE(run(form, rd, rs, rt, 4 * next(64), n));
    }
}

TEST_F(KitChargeTest, InlineStepsAndLoadsChargeLikeThePerInstructionPath) {
    ASSERT_NO_FATAL_FAILURE(mix(12345, false));
    // The full, clean, pending and shadow paths all took part (the instructions
    // after a load keep the pending and shadow states, so the general plain
    // state is not reached from these).
    EXPECT_GT(seen[0], 100u);
    EXPECT_GT(seen[kClean3], 1000u);
    EXPECT_GT(seen[kPendState], 1000u);
    EXPECT_GT(seen[kShadowState], 1000u);
    // The walk forms ran in their three states and took the cold step in others.
    EXPECT_GT(seen_walk[kClean3], 300u);
    EXPECT_GT(seen_walk[kPendState], 300u);
    EXPECT_GT(seen_walk[kShadowState], 300u);
    EXPECT_GT(seen_walk[0], 30u);
}

// The same with the loads' walk forms: chains of loads, each in the pending
// or shadow state of the one before, inline.
TEST_F(KitChargeTest, WalkLoadsChargeLikeThePerInstructionPathInEveryState) {
    ASSERT_NO_FATAL_FAILURE(mix(777, true));
    EXPECT_GT(seen_load_walk[kClean3], 300u);
    EXPECT_GT(seen_load_walk[kPendState], 300u);
    EXPECT_GT(seen_load_walk[kShadowState], 300u);
    EXPECT_GT(seen_load_walk[0], 30u);
}

// The same with the walk forms of the jumps, the multiply, the coprocessor 2
// moves and the scratchpad's halfword loads among them.
TEST_F(KitChargeTest, JumpMultiplyCoprocessorAndScratchpadWalkFormsChargeLikeThePerInstructionPath) {
    ASSERT_NO_FATAL_FAILURE(mix(4242, true, true));
    EXPECT_GT(seen_later_walk[kClean3], 300u);
    EXPECT_GT(seen_later_walk[kPendState], 300u);
    EXPECT_GT(seen_later_walk[kShadowState], 300u);
    EXPECT_GT(seen_later_walk[0], 30u);
}


// A load from KSEG2 whose physical address is a device register's reads no
// register (nothing is there): from the clean, pending and shadow states the
// kit's load reads 0, counts an ignored read and charges like the
// per-instruction path.
TEST_F(KitChargeTest, AKseg2LoadOverTheRegisterWindowReadsNoRegister) {
    i_mask = 0x55u;
    int n = 0;
    for (const Op load : {kLwKseg2, kLhuKseg2}) {
        for (u32 before = 0; before < 3; ++before) {  // clean, pending, shadow
            SCOPED_TRACE(testing::Message() << "load " << load << ", " << before << " steps after a RAM load");
            state = 0;
            for (int k = 0; k < 2; ++k) ASSERT_NO_FATAL_FAILURE(run(kNop, 0, 0, 0, 0, n++));
            if (before > 0) {
                ASSERT_NO_FATAL_FAILURE(run(kLwRam, T0, 0, 0, 8, n++));
            }
            if (before > 1) {
                ASSERT_NO_FATAL_FAILURE(run(kNop, 0, 0, 0, 0, n++));
            }
            ctx.gpr[T1] = ref.gpr[T1] = 0x12345678u;
            const u64 ignored = g_kseg2_ignored_reads;
            ASSERT_NO_FATAL_FAILURE(run(load, T1, 0, 0, 0, n++));
            EXPECT_EQ(ctx.gpr[T1], 0u);
            EXPECT_EQ(g_kseg2_ignored_reads, ignored + 2) << "the kit's load and the reference's each count one";
            for (int k = 0; k < 6; ++k) ASSERT_NO_FATAL_FAILURE(run(kNop, 0, 0, 0, 0, n++));
        }
    }
    EXPECT_GT(seen_kseg2[kClean3], 0u);
    EXPECT_GT(seen_kseg2[kPendState], 0u);
    EXPECT_GT(seen_kseg2[kShadowState], 0u);
}

// A load, then instructions in its shadow that leave the loaded register
// alone, then one that reads it: every position of
// the reader in and after the shadow, for a RAM load (the shadow's full
// length) and a scratchpad load (none), a load into register 0 (whose shadow
// no reader ends) and a second load in the shadow, also one whose base is the
// loaded register (the loaded word is a RAM address).
TEST_F(KitChargeTest, ShadowEndsAtTheFirstReaderOfTheLoadedRegister) {
    struct Case {
        Op load;
        u32 rt;
        Op second;  // kOps: no second load
        u32 at = 2;  // the second load's step after the first
    };
    constexpr Case kCases[] = {
        {kLwRam, T0, kOps}, {kLhuRam, T0, kOps}, {kLwScratch, T0, kOps},
        {kLwRam, ZERO, kOps}, {kLwRam, T0, kLwRam}, {kLwRam, T0, kLwScratch}, {kLwRam, T0, kLwFromRs},
        {kLhuDevice, T0, kOps}, {kLwDevice, T0, kOps}, {kLwRam, T0, kLhuDevice}, {kLwDevice, T0, kLwDevice},
        // The loads' walk forms: a load in the pending state (at 0) or the
        // shadow of another, the second's base the first's loaded register.
        {kLwWalk, T0, kOps}, {kLwRam, T0, kLwWalk}, {kLwRam, T0, kLwWalk, 0}, {kLwWalk, T0, kLhWalk, 0},
        {kLwRam, T0, kLhuWalk}, {kLwRam, T0, kLbWalk}, {kLwRam, T0, kLbWalk, 0}, {kLwRam, T0, kLbuScratchWalk},
        {kLwRam, T0, kLwScratchWalk, 0}, {kLwRam, T0, kLwFromRsWalk}, {kLwRam, T0, kLwFromRsWalk, 0},
        {kLwRam, ZERO, kLwWalk}, {kLwRam, T0, kLwDeviceWalk}, {kLwDeviceWalk, T0, kLwWalk, 0},
        {kLwRam, T0, kLhuScratchWalk}, {kLwRam, T0, kLhScratchWalk, 0}, {kLhuScratchWalk, T0, kLwWalk, 0},
    };
    const u32 pointer = kRam;
    std::memcpy(g_psx_ram + 0x1000 + 8, &pointer, 4);
    int n = 0;
    // The plain sites, the kLoadWalk sites, then stores at kLoadWalk sites
    // (the reader stores the loaded register, the others a byte of t1), then
    // the jumps, the multiply and the coprocessor 2 moves at kLoadWalk sites
    // (the reader jumps through or moves the loaded register).
    struct Sites {
        Op reader, other;
    };
    constexpr Sites kSites[] = {{kAddu, kAddiu},        {kAdduWalk, kAddiuWalk}, {kSwWalk, kSbWalk},
                                {kShWalk, kSwWalk},     {kJrWalk, kMultWalk},    {kJalrWalk, kMfloWalk},
                                {kCtc2Walk, kLwc2Walk}, {kMtc2Walk, kMultWalk}};
    for (const Sites& sites : kSites)
    for (const Case& c : kCases) {
        const Op reader_op = sites.reader, other = sites.other;
        for (u32 reader = 0; reader <= 8; ++reader) {
            SCOPED_TRACE(testing::Message() << "load " << c.load << " into " << c.rt << ", reader at " << reader
                                            << ", reader op " << reader_op);
            state = 0;  // the full step takes the state from the scoreboard
            for (int k = 0; k < 2; ++k) ASSERT_NO_FATAL_FAILURE(run(kNop, 0, 0, 0, 0, n++));
            ASSERT_EQ(state, kClean3);
            ASSERT_NO_FATAL_FAILURE(run(c.load, c.rt, 0, 0, 8, n++));
            for (u32 k = 0; k < 9; ++k) {
                if (k == reader)
                    ASSERT_NO_FATAL_FAILURE(run(reader_op, T2, c.rt, T1, 0, n++));
                else if (c.second != kOps && k == c.at)
                    ASSERT_NO_FATAL_FAILURE(run(c.second, T3, c.rt, 0, 12, n++));
                else
                    ASSERT_NO_FATAL_FAILURE(run(other, T1, T1, 0, 0, n++));
            }
            for (int k = 0; k < 8; ++k) ASSERT_NO_FATAL_FAILURE(run(kNop, 0, 0, 0, 0, n++));
            EXPECT_EQ(state, kClean3);
        }
    }
}

// The first step after a call out (the kit's state 0) reads the state from
// the scoreboard: from every shape of it (nothing left, a load pending, a
// shadow running, stray counts beside them, as a restored machine may hold),
// a step of each kind naming the stray register or not, then the steps after
// it, charge and leave the scoreboard like the per-instruction path.
TEST_F(KitChargeTest, TheFirstStepAfterACallOutChargesLikeThePerInstructionPathFromEveryScoreboard) {
    struct Shape {
        const char* name;
        u8 pending;  // 32: none (t0 otherwise)
        u8 shadow;   // the running shadow's count on t0 (0: none)
        u8 stray;    // a count left on stray_on (0: none)
        u8 stray_on = T1;
    };
    constexpr Shape kShapes[] = {
        {"nothing left", 32, 0, 0},         {"a load pending", T0, 0, 0},       {"a shadow running", 32, 3, 0},
        {"a spent shadow, a stray count", 32, 0, 2}, {"a load pending, a stray count", T0, 0, 2},
        {"a shadow running, a stray count", 32, 3, 2}, {"a shadow's last cycle", 32, 1, 0},
        {"a stray count on ra", 32, 0, 2, RA},
    };
    constexpr Op kSteps[] = {kNop, kAddu, kAddiu, kSwRam, kNopWalk, kAddiuWalk, kAdduWalk, kLwRam, kLwWalk};
    int n = 0;
    for (const Shape& sh : kShapes)
    for (const Op step : kSteps)
    for (const u32 named : {(u32)T1, (u32)T0, (u32)A0, (u32)RA}) {
        SCOPED_TRACE(testing::Message() << sh.name << ", step " << step << " naming " << named);
        for (CPUState* m : {&ctx, &ref}) std::memset(m->stall, 0, 32);
        state = 0;
        for (int k = 0; k < 2; ++k) ASSERT_NO_FATAL_FAILURE(run(kNop, 0, 0, 0, 0, n++));
        ASSERT_EQ(state, kClean3);
        for (CPUState* m : {&ctx, &ref}) {
            if (sh.pending != 32) {
                m->load_pending = sh.pending;
                m->load_latency = 5;
            }
            if (sh.shadow != 0) {
                m->stall[T0] = sh.shadow;
                m->stall_cur = T0;
                m->load_prev = T0;
            }
            if (sh.stray != 0) {
                m->stall[sh.stray_on] = sh.stray;
                if (sh.shadow == 0) m->stall_cur = 7;  // a spent shadow on register 7
            }
        }
        ASSERT_NO_FATAL_FAILURE(run(kCallOut, 0, 0, 0, 0, n++));
        ASSERT_NO_FATAL_FAILURE(run(step, named == T0 ? V0 : named, named, named, 8, n++));
        for (int k = 0; k < 3; ++k) ASSERT_NO_FATAL_FAILURE(run(kAddiu, V1, V1, 0, 0, n++));
        ASSERT_NO_FATAL_FAILURE(run(kAddu, V1, T1, T0, 0, n++));
        for (int k = 0; k < 6; ++k) ASSERT_NO_FATAL_FAILURE(run(kNop, 0, 0, 0, 0, n++));
    }
}

// An instruction fetch that misses the cache ends the running load shadow and
// commits the batch with its own cost; an mflo's wait for the multiply pays
// cycles from the running shadow first; a GTE control write waits for the
// GTE. The kit keeps its state across each where the state still describes
// the scoreboard. Each of them with nothing left, a load pending, a shadow
// running or half run, in state 0 and after a scoreboard with a stray count
// on register 0 beside a quiet running register (as a restored machine may
// hold; a miss makes register 0's count the running one), waits of 0-15
// cycles, then a reader of the loaded register at each position: every step
// charges like the per-instruction path, and the clean, pending and shadow
// states are not lost.
TEST_F(KitChargeTest, StepsAfterAMissAWaitOrAGteWriteChargeLikeThePerInstructionPath) {
    struct Case {
        const char* before;
        Op load;     // kOps: none
        int steps;   // steps between the load and the miss
        bool stray;  // the stray scoreboard instead of the load
        bool zero;   // the kit's state cleared before the miss (a call out)
        u8 kept;     // the kit's state the miss leaves (0: not checked)
    };
    constexpr Case kCases[] = {
        {"nothing left", kOps, 0, false, false, kClean3},     {"a RAM load pending", kLwRam, 0, false, false, kPendState},
        {"a shadow running", kLwRam, 1, false, false, kShadowState}, {"a shadow half run", kLwRam, 3, false, false, kShadowState},
        {"a halfword pending", kLhuRam, 0, false, false, kPendState}, {"a scratchpad load", kLwScratch, 1, false, false, 0},
        {"state 0, a shadow running", kLwRam, 1, false, true, 0}, {"a stray count on register 0", kOps, 0, true, false, 0},
    };
    int n = 0;
    for (const Op event : {kFetchMiss, kMflo, kCtc2, kMtc2, kLwc2, kSwc2})
    for (const Case& c : kCases) {
        for (u32 reader = 0; reader < 8; ++reader) {
            SCOPED_TRACE(testing::Message() << "op " << event << " " << c.before << ", reader at " << reader);
            for (CPUState* m : {&ctx, &ref}) std::memset(m->stall, 0, 32);  // no count left by the case before
            state = 0;
            for (int k = 0; k < 2; ++k) ASSERT_NO_FATAL_FAILURE(run(kNop, 0, 0, 0, 0, n++));
            if (c.load != kOps) {
                ASSERT_NO_FATAL_FAILURE(run(c.load, T0, 0, 0, 4, n++));
            }
            for (int k = 0; k < c.steps; ++k) ASSERT_NO_FATAL_FAILURE(run(kAddiu, T1, T1, 0, 0, n++));
            if (c.stray) {
                // Register 7 runs a spent shadow, registers 0 and t1 keep counts.
                for (CPUState* m : {&ctx, &ref}) {
                    m->stall[0] = 3;
                    m->stall[T1] = 2;
                    m->stall_cur = 7;
                }
                state = 0;
                ASSERT_NO_FATAL_FAILURE(run(kNop, 0, 0, 0, 0, n++));
                ASSERT_EQ(state, (u8)(kPlain | kQuiet));
            }
            if (c.zero) {
                ASSERT_NO_FATAL_FAILURE(run(kCallOut, 0, 0, 0, 0, n++));
            }
            ASSERT_NO_FATAL_FAILURE(run(event, T3, T1, 0, 4 * reader + reader / 2, n++));
            // A miss keeps the state as it is; the others step first (and
            // lwc2 ends a shadow), so a usual state is left (a store through
            // an accessor other than the memory map's own ends it).
            if (c.kept != 0 && event == kFetchMiss) {
                EXPECT_EQ(state, c.kept);
            }
            if (c.kept != 0 && !(event == kSwc2 && ctx.write32 != psx_write_word)) {
                EXPECT_TRUE(state == kClean3 || state == kPendState || state == kShadowState) << (int)state;
            }
            for (u32 k = 0; k < 8; ++k) {
                if (k == reader)
                    ASSERT_NO_FATAL_FAILURE(run(kAddu, T2, T0, T1, 0, n++));
                else if (k == 5)
                    ASSERT_NO_FATAL_FAILURE(run(event, T3, T1, 0, 7, n++));
                else
                    ASSERT_NO_FATAL_FAILURE(run(kAddiu, T1, T1, 0, 0, n++));
            }
            for (int k = 0; k < 6; ++k) ASSERT_NO_FATAL_FAILURE(run(kNop, 0, 0, 0, 0, n++));
            // Register 0's stray count ends only as a miss's running shadow.
            if (!c.stray || event == kFetchMiss) {
                EXPECT_EQ(state, kClean3);
            }
        }
    }
}

// A block end whose interrupt poll takes the full check reads the kit's state
// again: with a load pending, its shadow running or half run, or nothing
// left, the kit keeps to its short paths after the block end (its state is
// not 0) and every step after it, with a reader of the loaded register at
// each position, charges like the per-instruction path.
TEST_F(KitChargeTest, StepsAfterABlockEndsFullCheckChargeLikeThePerInstructionPath) {
    struct Case {
        const char* before;
        Op load;    // kOps: none
        int steps;  // steps between the load and the block end
    };
    constexpr Case kCases[] = {{"nothing left", kOps, 0},        {"a RAM load pending", kLwRam, 0},
                               {"a shadow running", kLwRam, 1},  {"a shadow half run", kLwRam, 3},
                               {"a scratchpad load", kLwScratch, 0}};
    int n = 0;
    for (const Case& c : kCases) {
        for (u32 reader = 0; reader < 7; ++reader) {
            SCOPED_TRACE(testing::Message() << c.before << ", reader at " << reader);
            state = 0;
            for (int k = 0; k < 2; ++k) ASSERT_NO_FATAL_FAILURE(run(kNop, 0, 0, 0, 0, n++));
            if (c.load != kOps) {
                ASSERT_NO_FATAL_FAILURE(run(c.load, T0, 0, 0, 4, n++));
            }
            for (int k = 0; k < c.steps; ++k) ASSERT_NO_FATAL_FAILURE(run(kAddiu, T1, T1, 0, 0, n++));
            psx_irq_quick_set_maintenance(0x3FFFu);  // the host poll is due: the poll takes the full check
            ASSERT_NO_FATAL_FAILURE(run(kBlockEnd, 0, 0, 0, 0, n++));
            EXPECT_NE(state, 0);
            for (u32 k = 0; k < 7; ++k) {
                if (k == reader)
                    ASSERT_NO_FATAL_FAILURE(run(kAddu, T2, T0, T1, 0, n++));
                else
                    ASSERT_NO_FATAL_FAILURE(run(kAddiu, T1, T1, 0, 0, n++));
            }
        }
    }
}

// The same with the walk forms of div, divu, multu, mfhi and the branches
// (bltzal linking) among them: the multiply/divide latency left after every
// instruction, and so the wait of a later mfhi or mflo, is the per-instruction
// path's.
TEST_F(KitChargeTest, MultiplyDivideAndBranchWalkFormsLeaveThePerInstructionLatency) {
    ASSERT_NO_FATAL_FAILURE(mix(9001, true, true, true));
    EXPECT_GT(seen_walk[kClean3], 300u);
    EXPECT_GT(seen_walk[kPendState], 300u);
    EXPECT_GT(seen_walk[kShadowState], 300u);
}

// A RAM byte load services the devices when its charge reaches the deadline:
// with the deadline at every cycle around the load's end, in the clean,
// pending and shadow states, the kit's load leaves the same guest time,
// services, next deadline and scoreboard as the per-instruction path (which
// commits its charge at once; short of the deadline the kit may keep it in
// the batch).
TEST_F(KitChargeTest, ARamByteLoadAtTheDeadlineServicesTheDevicesAtItsCycle) {
    struct Case {
        const char* state;
        Op before;  // kOps: nothing between the clean steps and the byte load
        int steps;  // steps after it
        bool walk = false;  // the byte load's walk form
    };
    constexpr Case kCases[] = {{"clean", kOps, 0},           {"pending", kLwRam, 0},          {"shadow", kLwRam, 1},
                               {"walk, clean", kOps, 0, true}, {"walk, pending", kLwRam, 0, true}, {"walk, shadow", kLwRam, 1, true}};
    int n = 0;
    for (const Case& c : kCases) {
        for (u32 ahead = 0; ahead <= 12; ++ahead) {
            SCOPED_TRACE(testing::Message() << c.state << ", deadline " << ahead << " cycles ahead");
            psx_next_service_cycle = 1ull << 60;
            state = 0;
            for (int k = 0; k < 2; ++k) ASSERT_NO_FATAL_FAILURE(run(kNop, 0, 0, 0, 0, n++));
            if (c.before != kOps) {
                ASSERT_NO_FATAL_FAILURE(run(c.before, T0, 0, 0, 4, n++));
            }
            for (int k = 0; k < c.steps; ++k) ASSERT_NO_FATAL_FAILURE(run(kAddiu, T1, T1, 0, 0, n++));
            // Both sides start from a committed batch and the same deadline.
            struct Seen {
                u64 time;
                u64 services;
                u64 deadline;
            };
            // A service, or a sync from the devices' kept next event: either
            // brings the devices to the load's cycle.
            auto syncs = [] {
                return g_psx_device_services + g_psx_device_one_step_services + g_psx_device_kept_event_syncs;
            };
            auto byte_load = [&](bool kit) {
                psx_cyc_batch_flush();
                const u64 t0 = psx_cycle_count;
                psx_next_service_cycle = t0 + ahead;
                const u64 s0 = syncs();
                if (kit) {
                    g_psx_kit_quiet = state;
                    if (c.walk)
                        lb<kLoadWalk>(&ctx, T2, S0, 7);
                    else
                        lb(&ctx, T2, S0, 7);
                } else {
                    psx_cyc_load_timing(&ref, kRam + 7, 1, T2, bit(S0));
                    ref.gpr[T2] = (u32)(s32)(s8)g_psx_ram[0x1000 + 7];
                }
                return Seen{psx_get_cycle_count() - t0, syncs() - s0,
                            psx_next_service_cycle - t0};
            };
            const Seen k = byte_load(true);
            const Seen r = byte_load(false);
            EXPECT_EQ(k.time, r.time);
            EXPECT_EQ(k.services, r.services);
            EXPECT_EQ(k.deadline, r.deadline);
            EXPECT_TRUE(scoreboard(ctx) == scoreboard(ref));
            EXPECT_EQ(ctx.gpr[T2], ref.gpr[T2]);
            ++n;
        }
    }
}


// A guest loop of the ordering-table clear's shape, run through a translated
// function written three ways: every instruction through the per-instruction
// path (psx_cyc_step and the timed loads of cpu_step.h), through the kit's
// plain sites, and with the steps after the load at kLoadWalk sites. Each
// pass reads a RAM word, a RAM halfword, a scratchpad word or root counter
// 0 (a device register whose value is the guest time since the counter's
// last reset), runs five ALU steps (or one, the stores in the load's
// shadow) with the loaded register's reader at one of them or none, stores
// the value to RAM and resets the counter by a store to its mode register. The guest time at every block end's poll, the values read
// and stored, the scoreboard and the registers are the same in all three.
enum Form { kPerInstruction, kPlainSites, kWalkSites };
enum LoadKind { kRamWord, kRamHalf, kScratchWord, kCounterHalf };

struct LoopRun {
    std::vector<u64> poll_cycles;
    std::vector<u32> stored;
    Scoreboard board;
    u32 gpr[32];
};

template <Form F>
PSX_KIT_INLINE void f_addiu(CPUState* c, u32 rt, u32 rs, s32 imm) {
    if constexpr (F == kPerInstruction) {
        set(c, rt, c->gpr[rs] + (u32)imm);
        psx_cyc_step(c, bit(rt) | bit(rs));
    } else {
        addiu<F == kWalkSites>(c, rt, rs, imm);
    }
}
template <Form F>
PSX_KIT_INLINE void f_and(CPUState* c, u32 rd, u32 rs, u32 rt) {
    if constexpr (F == kPerInstruction) {
        set(c, rd, c->gpr[rs] & c->gpr[rt]);
        psx_cyc_step(c, bit(rd) | bit(rs) | bit(rt));
    } else {
        and_<F == kWalkSites>(c, rd, rs, rt);
    }
}
template <Form F>
PSX_KIT_INLINE void f_load(CPUState* c, LoadKind k, u32 rt, u32 base, s32 off) {
    const bool half = k == kRamHalf || k == kCounterHalf;
    if constexpr (F == kPerInstruction) {
        const u32 a = c->gpr[base] + (u32)off;
        set(c, rt, half ? psx_cyc_load_half(c, a, rt, bit(base)) : psx_cyc_load_word(c, a, rt, bit(base)));
    } else if (half) {
        lhu(c, rt, base, off);
    } else {
        lw(c, rt, base, off);
    }
}
template <Form F>
PSX_KIT_INLINE void f_sw(CPUState* c, u32 at, u32 rt, u32 base, s32 off) {
    if constexpr (F == kPerInstruction) {
        psx_cyc_step(c, bit(rt) | bit(base));
        c->write32(c->gpr[base] + (u32)off, c->gpr[rt]);
    } else {
        sw<F == kWalkSites>(c, at, rt, base, off);
    }
}
template <Form F>
PSX_KIT_INLINE bool f_bne(CPUState* c, u32 rs, u32 rt) {
    if constexpr (F == kPerInstruction) {
        const bool t = c->gpr[rs] != c->gpr[rt];
        psx_cyc_step(c, bit(rs) | bit(rt));
        return t;
    } else {
        return bne<F == kWalkSites>(c, rs, rt);
    }
}

// a0: the RAM list, v1: the passes left, t2: the load's base, t4: the
// counter's mode register, t0: the mask; the loaded value goes to v0 and its
// masked form to the list.
template <Form F>
void counter_loop(CPUState* ctx, LoadKind kind, u32 reader, u32 steps, LoopRun& out) {
    ::psx_kit::enter_game(ctx, 0x80001000u);
PSX_LABEL(80001000):
    out.poll_cycles.push_back(psx_get_cycle_count());  // after the entry and every block end's poll
    PSX_BLOCK(80001000, 7 + steps);
    f_load<F>(ctx, kind, V0, T2, 0);                 // the load
    for (u32 k = 0; k < steps; ++k) {                // its shadow, the reader at one step or the store
        if (k == reader)
            f_and<F>(ctx, V0, V0, T0);
        else
            f_addiu<F>(ctx, T1, T1, 1);
    }
    f_sw<F>(ctx, 0x80001018u, V0, A0, 0);            // the value to the list
    f_sw<F>(ctx, 0x8000101Cu, ZERO, T4, 0);          // counter 0 reset
    f_addiu<F>(ctx, A0, A0, 4);
    f_addiu<F>(ctx, T2, T2, kind == kCounterHalf ? 0 : 4);
    {
        f_addiu<F>(ctx, V1, V1, -1);
        const bool t = f_bne<F>(ctx, V1, ZERO);
        f_addiu<F>(ctx, T3, T3, 1);                  // delay slot
        PSX_BRANCH(t, 80001000, 0x80001030u);
    }
    out.poll_cycles.push_back(psx_get_cycle_count());
    PSX_LEAVE();
}

TEST_F(KitChargeTest, ALoopWithACounterReadChargesLikeThePerInstructionPathAtEveryPoll) {
    constexpr u32 kList = 0x80002000u, kPasses = 12;
    struct Case {
        LoadKind kind;
        u32 base;
    };
    constexpr Case kCases[] = {{kRamWord, kRam}, {kRamHalf, kRam}, {kScratchWord, kScratch}, {kCounterHalf, 0x1F801100u}};
    for (const Case& c : kCases) {
        for (const u32 steps : {5u, 1u})  // the stores after the shadow, or in it
        for (u32 reader = 0; reader <= steps; ++reader) {
            SCOPED_TRACE(testing::Message() << "load kind " << c.kind << ", reader at " << reader << " of " << steps);
            LoopRun runs[3];
            for (int form = 0; form < 3; ++form) {
                reset_machine();
                ctx.write32 = psx_write_word;  // the memory map's store: RAM and the counter's register
                psx_next_service_cycle = 1ull << 60;
                g_psx_cyc_bb_defer = 1;
                for (u32 i = 0; i < 64; ++i) {
                    const u32 w = 0x01020304u * (i + 1);
                    std::memcpy(g_psx_ram + 0x1000 + 4 * i, &w, 4);
                    std::memcpy(g_psx_scratchpad + 0x100 + 4 * i, &w, 4);
                }
                psx_write_word(0x1F801104u, 0);  // counter 0: the system clock, free running
                ctx.gpr[A0] = kList;
                ctx.gpr[V1] = kPasses;
                ctx.gpr[T2] = c.base;
                ctx.gpr[T4] = 0x1F801104u;
                ctx.gpr[T0] = 0x00FFFF0Fu;
                g_psx_kit_quiet = 0;
                LoopRun& r = runs[form];
                if (form == kPerInstruction) counter_loop<kPerInstruction>(&ctx, c.kind, reader, steps, r);
                if (form == kPlainSites) counter_loop<kPlainSites>(&ctx, c.kind, reader, steps, r);
                if (form == kWalkSites) counter_loop<kWalkSites>(&ctx, c.kind, reader, steps, r);
                psx_cyc_batch_flush();
                r.poll_cycles.push_back(psx_get_cycle_count());
                for (u32 i = 0; i < kPasses; ++i) {
                    u32 w;
                    std::memcpy(&w, g_psx_ram + (kList & 0x1FFFFFu) + 4 * i, 4);
                    r.stored.push_back(w);
                }
                r.board = scoreboard(ctx);
                std::memcpy(r.gpr, ctx.gpr, sizeof r.gpr);
            }
            ASSERT_EQ(runs[0].poll_cycles.size(), kPasses + 2);
            if (c.kind == kCounterHalf) {  // the counter's value moves with the guest time
                EXPECT_NE(runs[0].stored[1], 0u);
                EXPECT_EQ(runs[0].stored[1], runs[0].stored[2]);
            }
            for (int form = 1; form < 3; ++form) {
                EXPECT_EQ(runs[form].poll_cycles, runs[0].poll_cycles) << "form " << form;
                EXPECT_EQ(runs[form].stored, runs[0].stored) << "form " << form;
                EXPECT_TRUE(runs[form].board == runs[0].board) << "form " << form;
                EXPECT_EQ(std::memcmp(runs[form].gpr, runs[0].gpr, sizeof runs[0].gpr), 0) << "form " << form;
            }
        }
    }
}

}  // namespace
}  // namespace guest_test
