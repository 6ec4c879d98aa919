// A command converts only the registers it uses: its result on CPUState, and
// what the enhancement hooks see during it, equal a full conversion of every
// register before and after the command, from raw register words that are not
// in their canonical form as well.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "gte_test_services.h"
#include "runtime/gte/gte.h"
#include "runtime/gte/gte_hooks.h"

using namespace Quillomar::GTE;

namespace {

constexpr u32 SF = 1u << 19;
constexpr u32 LM = 1u << 10;

// The fields the enhancement hooks read, recorded at each call.
struct HookView {
    u32 calls;
    u32 digest;
};

HookView g_view;

// NCLIP's hook reads the screen FIFO, the depths and H; the projection hooks
// read the rest as well.
void note(const GTEState* s, bool projection) {
    HookView& w = g_view;
    ++w.calls;
    const u32 sxy[3] = {s->SXY0, s->SXY1, s->SXY2};
    const u32 sz[4] = {s->SZ0, s->SZ1, s->SZ2, s->SZ3};
    const s32 ir[3] = {s->IR1, s->IR2, s->IR3};
    const s32 mac[3] = {s->MAC1, s->MAC2, s->MAC3};
    const s32 tr[3] = {s->TRX, s->TRY, s->TRZ};
    const s16 v[9] = {s->V0.x, s->V0.y, s->V0.z, s->V1.x, s->V1.y, s->V1.z, s->V2.x, s->V2.y, s->V2.z};
    u32 h = w.digest;
    auto mix = [&h](u32 x) { h = (h ^ x) * 0x01000193u; };
    for (u32 x : sxy) mix(x);
    for (u32 x : sz) mix(x);
    mix(s->H);
    if (!projection) {
        w.digest = h;
        return;
    }
    for (s32 x : ir) mix(static_cast<u32>(x));
    for (s32 x : mac) mix(static_cast<u32>(x));
    for (s32 x : tr) mix(static_cast<u32>(x));
    for (s16 x : v) mix(static_cast<u16>(x));
    for (s16 x : s->RT) mix(static_cast<u16>(x));
    mix(static_cast<u32>(s->OFX));
    mix(static_cast<u32>(s->OFY));
    w.digest = h;
}

void install_observers() {
    g_gte_hooks.rtps_screen_x = [](const GTEState* s, s64 x, s32* num, s32* den, s32* squashed) {
        note(s, true);
        *num = *den = 1;
        *squashed = 0;
        return x;
    };
    g_gte_hooks.rtps_projected = [](GTEState* s, const GteProjectedVertex*) { note(s, true); };
    g_gte_hooks.nclip_adjust = [](GTEState* s, s64, s32 mac0) {
        note(s, false);
        return mac0;
    };
    g_gte_hooks.projection_done = [](CPUState*, const GTEState* s, u32) { note(s, true); };
}

// The reference: every register unpacked, the operation, every register packed.
void run_fully_converted(CPUState* cpu, u32 command) {
    GTEState s;
    gte_unpack(cpu, &s);
    const u32 f = command & 0x3Fu;
    switch (f) {
        case GTE_OP_RTPS: gte_rtps(&s, command); break;
        case GTE_OP_NCLIP: gte_nclip(&s, command); break;
        case GTE_OP_OP: gte_op(&s, command); break;
        case GTE_OP_DPCS: gte_dpcs(&s, command); break;
        case GTE_OP_INTPL: gte_intpl(&s, command); break;
        case GTE_OP_MVMVA: gte_mvmva(&s, command); break;
        case GTE_OP_NCDS: gte_ncds(&s, command); break;
        case GTE_OP_CDP: gte_cdp(&s, command); break;
        case GTE_OP_NCDT: gte_ncdt(&s, command); break;
        case GTE_OP_NCCS: gte_nccs(&s, command); break;
        case GTE_OP_CC: gte_cc(&s, command); break;
        case GTE_OP_NCS: gte_ncs(&s, command); break;
        case GTE_OP_NCT: gte_nct(&s, command); break;
        case GTE_OP_SQR: gte_sqr(&s, command); break;
        case GTE_OP_DCPL: gte_dpcl(&s, command); break;
        case GTE_OP_DPCT: gte_dpct(&s, command); break;
        case GTE_OP_AVSZ3: gte_avsz3(&s, command); break;
        case GTE_OP_AVSZ4: gte_avsz4(&s, command); break;
        case GTE_OP_RTPT: gte_rtpt(&s, command); break;
        case GTE_OP_GPF: gte_gpf(&s, command); break;
        case GTE_OP_GPL: gte_gpl(&s, command); break;
        case GTE_OP_NCCT: gte_ncct(&s, command); break;
        default: FAIL() << "no GTE command " << f;
    }
    if ((f == GTE_OP_RTPS || f == GTE_OP_RTPT) && g_gte_hooks.projection_done)
        g_gte_hooks.projection_done(cpu, &s, f);
    gte_pack(&s, cpu);
}

// Fills the stack below the caller with a pattern, so that a register a
// command uses without unpacking it does not hold the value a previous
// conversion left there.
volatile u8 g_scribbled;

[[gnu::noinline]] u8 scribble_stack(u8 pattern) {
    volatile u8 area[8192];
    for (int i = 0; i < 8192; ++i) area[i] = pattern;
    return area[8191];
}

// Raw register words: tiny (no saturation at all), moderate (results mostly in
// range) or any word (saturation, overflow flags, non-canonical upper halves).
enum class Spread { kTiny, kModerate, kAny };

void random_registers(std::mt19937& rng, CPUState* cpu, Spread spread) {
    std::memset(cpu, 0, sizeof(*cpu));
    const u32 data_mask = spread == Spread::kTiny ? 0x000F000Fu : 0x03FF03FFu;
    const u32 ctrl_mask = spread == Spread::kTiny ? 0x001F001Fu : 0x0FFF0FFFu;
    for (u32& w : cpu->gte_data) w = spread == Spread::kAny ? rng() : (rng() & data_mask) ^ (rng() & 0x80008000u);
    for (u32& w : cpu->gte_ctrl) w = spread == Spread::kAny ? rng() : (rng() & ctrl_mask);
    if (spread == Spread::kTiny)
        for (int n : {5, 6, 7, 13, 14, 15, 21, 22, 23}) cpu->gte_ctrl[n] &= 0x1Fu;  // translations, colours
    if (spread != Spread::kAny) {
        cpu->gte_ctrl[7] = 0x800 + (rng() & 0x7FFF);    // TRZ in front of the eye
        cpu->gte_ctrl[26] = 0x100 + (rng() & 0x3FF);    // H
        cpu->gte_ctrl[24] = rng() & 0x01FFFFFFu;         // OFX
        cpu->gte_ctrl[25] = rng() & 0x01FFFFFFu;         // OFY
    }
}

TEST(GteCommandRegisters, EveryCommandEqualsTheFullyConvertedRegisters) {
    gte_test::reset_services();
    g_gte_hooks = GteHooks{};
    g_psx_projection_command = nullptr;
    const u32 functions[] = {GTE_OP_RTPS, GTE_OP_NCLIP, GTE_OP_OP,    GTE_OP_DPCS,  GTE_OP_INTPL, GTE_OP_MVMVA,
                             GTE_OP_NCDS, GTE_OP_CDP,   GTE_OP_NCDT,  GTE_OP_NCCS,  GTE_OP_CC,    GTE_OP_NCS,
                             GTE_OP_NCT,  GTE_OP_SQR,   GTE_OP_DCPL,  GTE_OP_DPCT,  GTE_OP_AVSZ3, GTE_OP_AVSZ4,
                             GTE_OP_RTPT, GTE_OP_GPF,   GTE_OP_GPL,   GTE_OP_NCCT};
    std::mt19937 rng(121);
    for (bool hooks : {false, true}) {
        g_gte_hooks = GteHooks{};
        if (hooks) install_observers();
        for (u32 f : functions) {
            // sf and lm, and for MVMVA every matrix, vector and translation.
            const int rounds = f == GTE_OP_MVMVA ? 192 : 24;
            for (int round = 0; round < rounds; ++round) {
                const u32 variant = static_cast<u32>(round) & 3u;
                u32 command = f | ((variant & 1u) ? SF : 0) | ((variant & 2u) ? LM : 0);
                if (f == GTE_OP_MVMVA) command |= (static_cast<u32>(round * 5) & 0x3Fu) << 13;
                CPUState start;
                const Spread spread = round < rounds / 3 ? Spread::kTiny
                                      : round < 2 * rounds / 3 ? Spread::kModerate : Spread::kAny;
                random_registers(rng, &start, spread);

                CPUState reference = start;
                g_view = HookView{};
                run_fully_converted(&reference, command);
                const HookView reference_view = g_view;

                CPUState partial = start;
                g_view = HookView{};
                g_scribbled = scribble_stack(static_cast<u8>(round * 37 + 1));
                psx_hle_gte_execute(&partial, command);

                SCOPED_TRACE(testing::Message() << "command 0x" << std::hex << command << " round " << std::dec
                                                << round << (hooks ? " with hooks" : ""));
                for (int i = 0; i < 32; ++i) {
                    EXPECT_EQ(partial.gte_data[i], reference.gte_data[i]) << "data " << i;
                    EXPECT_EQ(partial.gte_ctrl[i], reference.gte_ctrl[i]) << "control " << i;
                }
                EXPECT_EQ(g_view.calls, reference_view.calls);
                EXPECT_EQ(g_view.digest, reference_view.digest);
            }
        }
    }
    g_gte_hooks = GteHooks{};
}

}  // namespace
