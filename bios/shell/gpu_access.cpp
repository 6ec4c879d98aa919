// The boot shell's GPU access: the ready wait before each GP0 command word,
// the clear (with its optional swap between two display buffers), the VSync
// wait with the shell's idle work run on every unsuccessful poll, the display
// set-up, and the idle work itself (disc check step, then music pacing).
// Shell words: vsync_field_parity 0x80044D98, display_buffer_index
// 0x80044D9C, emulator_id_word 0x80043D30.
#include "bios/shell/shell_kit.h"

#include <cstdint>

#include "runtime/cpu/poll_loop.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"
#include "trace/device_port.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// GPU ready wait: a0 = 0x1F800000, v1 = 0x04000000, then GPUSTAT is read until
// bit 26 (ready for a command word) is set. Writes only a0, v0 and v1.
PSX_BIOS_ROUTINE(1FC0B928, 0x24) {
    PSX_BIOS_ENTRY(1FC0B928) {
        PSX_RESUME_AT(BFC0B930);
        PSX_RESUME_AT(BFC0B944);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B928, 2);
    lui(ctx, A0, 0x1F80);                       // 80031428
    lui(ctx, V1, 0x400);                        // 8003142C
    SHELL_GOTO(BFC0B930);
PSX_LABEL(BFC0B930):
    SHELL_BLOCK(BFC0B930, 5);
    bios_lw(ctx, 0x80031430u, V0, A0, 0x1814);  // 80031430 GPUSTAT
    nop(ctx);                                   // 80031434
    and_(ctx, V0, V0, V1);                      // 80031438
    {
        const bool t = beq(ctx, V0, ZERO);        // 8003143C
        nop(ctx);                                   // 80031440
        SHELL_BRANCH(t, BFC0B930, BFC0B944);
    }
PSX_LABEL(BFC0B944):
    SHELL_BLOCK(BFC0B944, 2);
    {
        const u32 t = jr(ctx, RA);                // 80031444
        nop(ctx);                                   // 80031448
        PSX_JUMP_TO(t);
    }
}

// Clear: a0 = swap flag, a1 = fill colour (bits 0-23). The colour is kept at
// 28(sp) and rebuilt from its bytes R, G, B. Without a swap: one 640x480 fill
// at (0,0). With a swap: display_buffer_index toggles, the display starts at
// the buffer drawn before, and the drawing area, offset and fill move to the
// other (X 0 or 640).
PSX_BIOS_ROUTINE(1FC0B94C, 0x15C) {
    PSX_BIOS_ENTRY(1FC0B94C) {
        PSX_RESUME_AT(BFC0B95C);
        PSX_RESUME_AT(BFC0B978);
        PSX_RESUME_AT(BFC0B97C);
        PSX_RESUME_AT(BFC0B99C);
        PSX_RESUME_AT(BFC0B9A0);
        PSX_RESUME_AT(BFC0B9B0);
        PSX_RESUME_AT(BFC0B9D0);
        PSX_RESUME_AT(BFC0B9F0);
        PSX_RESUME_AT(BFC0BA0C);
        PSX_RESUME_AT(BFC0BA40);
        PSX_RESUME_AT(BFC0BA70);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B94C, 4);
    addiu(ctx, SP, SP, -0x18);                  // 8003144C
    bios_sw(ctx, 0x80031450u, RA, SP, 0x14);    // 80031450
    {
        const bool t = beq(ctx, A0, ZERO);        // 80031454
        bios_sw(ctx, 0x80031458u, A1, SP, 0x1C);    // 80031458 the caller's second argument slot
        SHELL_BRANCH(t, BFC0BA40, BFC0B95C);
    }
PSX_LABEL(BFC0B95C):
    SHELL_BLOCK(BFC0B95C, 7);
    lui(ctx, T2, 0x8004);                       // 8003145C
    bios_lw(ctx, 0x80031460u, V0, T2, 0x4D9C);  // 80031460 old display_buffer_index
    ori(ctx, V1, ZERO, 0x1);                    // 80031464
    xori(ctx, A0, V0, 0x1);                     // 80031468
    bios_sw(ctx, 0x8003146Cu, A0, T2, 0x4D9C);  // 8003146C
    {
        const bool t = bne(ctx, V0, V1);          // 80031470
        ori(ctx, A0, ZERO, 0x280);                  // 80031474
        SHELL_BRANCH(t, BFC0B97C, BFC0B978);
    }
PSX_LABEL(BFC0B978):
    SHELL_BLOCK(BFC0B978, 1);
    move(ctx, A0, ZERO);                        // 80031478 old = 1: the display starts at X 0
    SHELL_GOTO(BFC0B97C);
PSX_LABEL(BFC0B97C):
    SHELL_BLOCK(BFC0B97C, 8);
    lui(ctx, V1, 0x500);                        // 8003147C
    or_(ctx, A0, A0, V1);                       // 80031480
    lui(ctx, V1, 0x8004);                       // 80031484
    bios_lw(ctx, 0x80031488u, V0, V1, 0x4D9C);  // 80031488 the new index, read back
    lui(ctx, V1, 0x1F80);                       // 8003148C
    bios_sw(ctx, 0x80031490u, A0, V1, 0x1814);  // 80031490 GP1 05h display area start
    {
        const bool t = beq(ctx, V0, ZERO);        // 80031494
        ori(ctx, A2, ZERO, 0x280);                  // 80031498
        SHELL_BRANCH(t, BFC0B9A0, BFC0B99C);
    }
PSX_LABEL(BFC0B99C):
    SHELL_BLOCK(BFC0B99C, 1);
    move(ctx, A2, ZERO);                        // 8003149C X0
    SHELL_GOTO(BFC0B9A0);
PSX_LABEL(BFC0B9A0):
    SHELL_BLOCK(BFC0B9A0, 4);
    addiu(ctx, A3, A2, 0x27F);                  // 800314A0 XE
    nop(ctx);                                   // 800314A4
    jal(ctx, 0x800314A8u);                      // 800314A8
    nop(ctx);                                   // 800314AC
    PSX_CALL(0x80031428u);
PSX_LABEL(BFC0B9B0):
    SHELL_BLOCK(BFC0B9B0, 8);
    lui(ctx, V1, 0xE300);                       // 800314B0
    or_(ctx, V1, V1, A2);                       // 800314B4
    bios_sw(ctx, 0x800314B8u, V1, A0, 0x1810);  // 800314B8 E3h drawing area top-left
    andi(ctx, A3, A3, 0xFFFF);                  // 800314BC
    lui(ctx, T0, 0xE407);                       // 800314C0
    ori(ctx, T0, T0, 0x7C00);                   // 800314C4
    jal(ctx, 0x800314C8u);                      // 800314C8
    or_(ctx, T0, T0, A3);                       // 800314CC
    PSX_CALL(0x80031428u);
PSX_LABEL(BFC0B9D0):
    SHELL_BLOCK(BFC0B9D0, 8);
    bios_sw(ctx, 0x800314D0u, T0, A0, 0x1810);  // 800314D0 E4h drawing area bottom-right
    lbu(ctx, T1, SP, 0x1C);                     // 800314D4 R
    lbu(ctx, V0, SP, 0x1D);                     // 800314D8 G
    lbu(ctx, V1, SP, 0x1E);                     // 800314DC B
    sll(ctx, V0, V0, 8);                        // 800314E0
    or_(ctx, T1, T1, V0);                       // 800314E4
    jal(ctx, 0x800314E8u);                      // 800314E8
    sll(ctx, T0, V1, 16);                       // 800314EC
    PSX_CALL(0x80031428u);
PSX_LABEL(BFC0B9F0):
    SHELL_BLOCK(BFC0B9F0, 7);
    or_(ctx, T1, T1, T0);                       // 800314F0 the colour
    lui(ctx, T0, 0xE500);                       // 800314F4
    or_(ctx, T0, T0, A2);                       // 800314F8
    bios_sw(ctx, 0x800314FCu, T0, A0, 0x1810);  // 800314FC E5h drawing offset
    lui(ctx, T0, 0x200);                        // 80031500
    jal(ctx, 0x80031504u);                      // 80031504
    or_(ctx, T0, T0, T1);                       // 80031508
    PSX_CALL(0x80031428u);
PSX_LABEL(BFC0BA0C):
    SHELL_BLOCK(BFC0BA0C, 9);
    bios_sw(ctx, 0x8003150Cu, T0, A0, 0x1810);  // 8003150C 02h fill
    bios_sw(ctx, 0x80031510u, A2, A0, 0x1810);  // 80031510 at (X0, 0)
    lui(ctx, V0, 0x1E0);                        // 80031514
    ori(ctx, V0, V0, 0x280);                    // 80031518
    bios_sw(ctx, 0x8003151Cu, V0, A0, 0x1810);  // 8003151C 640x480
    bios_lw(ctx, 0x80031520u, RA, SP, 0x14);    // 80031520
    nop(ctx);                                   // 80031524
    {
        const u32 t = jr(ctx, RA);                // 80031528
        addiu(ctx, SP, SP, 0x18);                   // 8003152C
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0BA40):
    SHELL_BLOCK(BFC0BA40, 12);
    lbu(ctx, T1, SP, 0x1C);                     // 80031540 R
    lbu(ctx, V0, SP, 0x1D);                     // 80031544 G
    lbu(ctx, V1, SP, 0x1E);                     // 80031548 B
    sll(ctx, V0, V0, 8);                        // 8003154C
    or_(ctx, T1, T1, V0);                       // 80031550
    sll(ctx, V1, V1, 16);                       // 80031554
    or_(ctx, T1, T1, V1);                       // 80031558 the colour
    lui(ctx, T0, 0x200);                        // 8003155C
    or_(ctx, T0, T0, T1);                       // 80031560
    nop(ctx);                                   // 80031564
    jal(ctx, 0x80031568u);                      // 80031568
    nop(ctx);                                   // 8003156C
    PSX_CALL(0x80031428u);
PSX_LABEL(BFC0BA70):
    SHELL_BLOCK(BFC0BA70, 9);
    bios_sw(ctx, 0x80031570u, T0, A0, 0x1810);  // 80031570 02h fill
    bios_sw(ctx, 0x80031574u, ZERO, A0, 0x1810);// 80031574 at (0, 0)
    lui(ctx, V0, 0x1E0);                        // 80031578
    ori(ctx, V0, V0, 0x280);                    // 8003157C
    bios_sw(ctx, 0x80031580u, V0, A0, 0x1810);  // 80031580 640x480
    bios_lw(ctx, 0x80031584u, RA, SP, 0x14);    // 80031584
    nop(ctx);                                   // 80031588
    {
        const u32 t = jr(ctx, RA);                // 8003158C
        addiu(ctx, SP, SP, 0x18);                   // 80031590
        PSX_JUMP_TO(t);
    }
}

namespace {

// One turn of the VSync wait's field poll with the shell's idle work and no
// music tick due: the poll (800315E8-80031624), the idle work
// (80031DAC-80031DC4), the disc check's step to its exit (80030E78-80030E98)
// and the music pacing's test (80032798-8003280C). The disc check's step is
// either at rest (state 14: 80030DB0-80030DE8) or holds its delay (a state
// other than 8, 12 and 14 with a delay pending, which a0 = 0 leaves as it is:
// 80030DB0-80030DF0, 80030E28-80030E40). Six dispatches, ten or fourteen
// block ends, ten stack stores, the GPUSTAT and root counter 1 reads; v0 is
// left as the counter's distance to the next tick.
constexpr u32 kIdleWork = SHELL_RAM(BFC0C2AC);
constexpr u32 kMusicNextTickWord = 0x80044E84u;  // music_next_tick in its upper half
constexpr u32 kDiscCheckState = 0x80043D8Cu, kDiscCheckDelay = 0x80044594u, kFieldParity = 0x80044D98u;
constexpr PsxPollLoopShape::Block kTurnAtRestBlocks[] = {
    {SHELL_RAM(BFC0BAE8), 12}, {SHELL_RAM(BFC0BB18), 2}, {SHELL_RAM(BFC0C2AC), 4}, {SHELL_RAM(BFC0B2B0), 13},
    {SHELL_RAM(BFC0B2E4), 2},  {SHELL_RAM(BFC0B378), 9}, {SHELL_RAM(BFC0C2BC), 3}, {SHELL_RAM(BFC0CC98), 12},
    {SHELL_RAM(BFC0CCFC), 4},  {SHELL_RAM(BFC0BB20), 2}};
constexpr PsxPollLoopShape::Block kTurnDelayHeldBlocks[] = {
    {SHELL_RAM(BFC0BAE8), 12}, {SHELL_RAM(BFC0BB18), 2}, {SHELL_RAM(BFC0C2AC), 4}, {SHELL_RAM(BFC0B2B0), 13},
    {SHELL_RAM(BFC0B2E4), 2},  {SHELL_RAM(BFC0B2EC), 2}, {SHELL_RAM(BFC0B328), 1}, {SHELL_RAM(BFC0B32C), 4},
    {SHELL_RAM(BFC0B33C), 2},  {SHELL_RAM(BFC0B378), 9}, {SHELL_RAM(BFC0C2BC), 3}, {SHELL_RAM(BFC0CC98), 12},
    {SHELL_RAM(BFC0CCFC), 4},  {SHELL_RAM(BFC0BB20), 2}};
constexpr PsxPollTurnsShape kTurnAtRest = {kTurnAtRestBlocks, 10, ~(1u << V0), 6, 10, 10, 2, 0x800327A0u};
constexpr PsxPollTurnsShape kTurnDelayHeld = {kTurnDelayHeldBlocks, 14, ~(1u << V0), 6, 14, 10, 2, 0x800327A0u};

// The turn the disc check's state gives, or none.
const PsxPollTurnsShape* vsync_turn_shape() {
    u32 state = 0, delay = 0;
    if (!psx_peek_word(kDiscCheckState, &state)) return nullptr;
    if (state == 14) return &kTurnAtRest;
    if (state == 8 || state == 12 || !psx_peek_word(kDiscCheckDelay, &delay) || delay == 0) return nullptr;
    return &kTurnDelayHeld;
}

// Turns the wait's own tests allow, from what they read now (the disc
// check's state chose the turn): the idle work is the shell's; GPUSTAT does
// not show the awaited field (its bits change only at a vertical blank, a
// device event no bulk run reaches, but one may have come since the last
// turn's read); every stack store of a turn writes the value its word holds
// (saved registers and return addresses) with nothing watching it; the
// GPUSTAT read count does not wrap; root counter 1 stays short of
// music_next_tick at every turn's counter read.
u32 vsync_turns_allowed(CPUState* ctx, u64 sync_ahead, u32 cost) {
    // The GPU core's status peek and read count come through its port (empty
    // on machines with a GPU stand-in, where nothing runs in bulk).
    const GpuCorePort& gpu = g_gpu_core_port;
    if (ctx->gpr[S0] != kIdleWork || !gpu.peek_gpustat || !gpu.gpustat_reads_before_wrap || !gpu.gpustat_reads_taken)
        return 0;
    u32 parity = 0;
    if (!psx_peek_word(kFieldParity, &parity)) return 0;
    const u32 status = gpu.peek_gpustat();
    const u32 field = ((status >> 30) & 2u) | ((status & 0x2000u) != 0 ? 1u : 0u);
    if (field == 2u - (parity != 0 ? 1u : 0u)) return 0;
    const u32 sp = ctx->gpr[SP];
    const struct {
        u32 offset, value;
    } stores[] = {{4, SHELL_RAM(BFC0BB20)},  {8, ctx->gpr[S0]},        {0x34, ctx->gpr[S0]}, {0x30, ctx->gpr[S1]},
                  {0x2C, ctx->gpr[S2]},     {0x28, ctx->gpr[S3]},     {0x24, ctx->gpr[S4]}, {0x20, ctx->gpr[S5]},
                  {0x1C, SHELL_RAM(BFC0C2BC)}};
    for (const auto& st : stores) {
        u32 held = 0;
        const u32 a = sp - st.offset;
        if (st.value == 0x2000u || !psx_ram_word_store_plain(a) || !psx_peek_word(a, &held) || held != st.value)
            return 0;
    }
    u32 word = 0;
    if (!psx_peek_word(kMusicNextTickWord, &word)) return 0;
    const u64 before_tick = timers_cycles_before_count(1, (u16)(word >> 16));
    if (before_tick <= sync_ahead) return 0;
    u64 most = (before_tick - 1 - sync_ahead) / cost + 1;
    const u32 reads = gpu.gpustat_reads_before_wrap();
    if (reads < most) most = reads;
    return (u32)most;
}

// The reads' own effects of n turns: the counter read's sync of the
// counters, its distance in v0, and the GPUSTAT read count.
void vsync_turns_apply(CPUState* ctx, u32 n) {
    u16 values[3] = {};
    timers_get_snapshot(values, nullptr, nullptr, nullptr, nullptr);
    u32 word = 0;
    psx_peek_word(kMusicNextTickWord, &word);
    ctx->gpr[V0] = (u32)(s32)(s16)(u16)((word >> 16) - values[1]);
    g_gpu_core_port.gpustat_reads_taken(n);
}

constexpr PsxPollTurnsLoop kVsyncLoop = {vsync_turns_allowed, vsync_turns_apply};
PsxPollTurns s_vsync_turns;

}  // namespace

// VSync wait: a0 = method selector, a1 = idle function (kept in s0, called
// by jalr on every poll that finds the awaited state absent). a0 = 0, or
// expansion-2 word 0x1F802080 equal to emulator_id_word: the VBlank flag in
// I_STAT with VBlank enabled in I_MASK for the wait. Otherwise the interlace
// field: vsync_field_parity 0 waits for GPUSTAT bit 31 set and bit 13 clear,
// any other value for bit 31 clear and bit 13 set
PSX_BIOS_ROUTINE(1FC0BAA8, 0xEC) {
    PSX_BIOS_ENTRY(1FC0BAA8) {
        PSX_RESUME_AT(BFC0BAC4);
        PSX_RESUME_AT(BFC0BAE0);
        PSX_RESUME_AT(BFC0BAE8);
        PSX_RESUME_AT(BFC0BB18);
        PSX_RESUME_AT(BFC0BB20);
        PSX_RESUME_AT(BFC0BB28);
        PSX_RESUME_AT(BFC0BB30);
        PSX_RESUME_AT(BFC0BB44);
        PSX_RESUME_AT(BFC0BB58);
        PSX_RESUME_AT(BFC0BB60);
        PSX_RESUME_AT(BFC0BB68);
        PSX_RESUME_AT(BFC0BB7C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0BAA8, 7);
    addiu(ctx, SP, SP, -0x20);                  // 800315A8
    bios_sw(ctx, 0x800315ACu, S0, SP, 0x10);    // 800315AC
    bios_sw(ctx, 0x800315B0u, S1, SP, 0x14);    // 800315B0
    bios_sw(ctx, 0x800315B4u, S2, SP, 0x18);    // 800315B4
    bios_sw(ctx, 0x800315B8u, RA, SP, 0x1C);    // 800315B8
    {
        const bool t = beq(ctx, A0, ZERO);        // 800315BC
        move(ctx, S0, A1);                          // 800315C0
        SHELL_BRANCH(t, BFC0BB30, BFC0BAC4);
    }
PSX_LABEL(BFC0BAC4):
    SHELL_BLOCK(BFC0BAC4, 7);
    lui(ctx, V0, 0x1F80);                       // 800315C4
    bios_lw(ctx, 0x800315C8u, V1, V0, 0x2080);  // 800315C8 expansion region 2
    lui(ctx, V0, 0x8004);                       // 800315CC
    bios_lw(ctx, 0x800315D0u, V0, V0, 0x3D30);  // 800315D0 emulator_id_word
    nop(ctx);                                   // 800315D4
    {
        const bool t = beq(ctx, V1, V0);          // 800315D8
        nop(ctx);                                   // 800315DC
        SHELL_BRANCH(t, BFC0BB30, BFC0BAE0);
    }
PSX_LABEL(BFC0BAE0):
    SHELL_BLOCK(BFC0BAE0, 2);
    lui(ctx, S1, 0x1F80);                       // 800315E0
    lui(ctx, S2, 0x8004);                       // 800315E4
    SHELL_GOTO(BFC0BAE8);
PSX_LABEL(BFC0BAE8):
    // Turns between device events in bulk.
    if (const PsxPollTurnsShape* turn = vsync_turn_shape())
        psx_poll_turns_ahead(ctx, &s_vsync_turns, *turn, kVsyncLoop);
    else
        s_vsync_turns.seen = 0;
    SHELL_BLOCK(BFC0BAE8, 12);
    bios_lw(ctx, 0x800315E8u, V0, S1, 0x1814);  // 800315E8 s = GPUSTAT
    bios_lw(ctx, 0x800315ECu, V1, S2, 0x4D98);  // 800315EC p = vsync_field_parity
    andi(ctx, A0, V0, 0x2000);                  // 800315F0 f
    srl(ctx, V0, V0, 30);                       // 800315F4
    andi(ctx, V0, V0, 0x2);                     // 800315F8 bit 31, as 2
    sltu(ctx, A0, ZERO, A0);                    // 800315FC
    or_(ctx, V0, V0, A0);                       // 80031600 the field state
    sltu(ctx, V1, ZERO, V1);                    // 80031604 p != 0
    ori(ctx, A0, ZERO, 0x2);                    // 80031608
    subu(ctx, A0, A0, V1);                      // 8003160C awaited: 2 (bit 31, f = 0) or 1 (f, no bit 31)
    {
        const bool t = beq(ctx, V0, A0);          // 80031610
        xori(ctx, V1, V1, 0x1);                     // 80031614 the next parity
        SHELL_BRANCH(t, BFC0BB28, BFC0BB18);
    }
PSX_LABEL(BFC0BB18):
    SHELL_BLOCK(BFC0BB18, 2);
    {
        const u32 t = jalr(ctx, 0x80031618u, RA, S0);// 80031618
        nop(ctx);                                   // 8003161C
        PSX_CALL(t);
    }
PSX_LABEL(BFC0BB20):
    SHELL_BLOCK(BFC0BB20, 2);
    j(ctx);                                     // 80031620
    nop(ctx);                                   // 80031624
    SHELL_GOTO(BFC0BAE8);
PSX_LABEL(BFC0BB28):
    SHELL_BLOCK(BFC0BB28, 2);
    j(ctx);                                     // 80031628
    bios_sw(ctx, 0x8003162Cu, V1, S2, 0x4D98);  // 8003162C
    SHELL_GOTO(BFC0BB7C);
PSX_LABEL(BFC0BB30):
    SHELL_BLOCK(BFC0BB30, 5);
    lui(ctx, S1, 0xBF80);                       // 80031630
    bios_lw(ctx, 0x80031634u, S2, S1, 0x1074);  // 80031634 m = I_MASK
    nop(ctx);                                   // 80031638
    ori(ctx, V0, S2, 0x1);                      // 8003163C
    bios_sw(ctx, 0x80031640u, V0, S1, 0x1074);  // 80031640
    SHELL_GOTO(BFC0BB44);
PSX_LABEL(BFC0BB44):
    SHELL_BLOCK(BFC0BB44, 5);
    bios_lw(ctx, 0x80031644u, V0, S1, 0x1070);  // 80031644 I_STAT
    nop(ctx);                                   // 80031648
    andi(ctx, V0, V0, 0x1);                     // 8003164C
    {
        const bool t = bne(ctx, V0, ZERO);        // 80031650
        nop(ctx);                                   // 80031654
        SHELL_BRANCH(t, BFC0BB68, BFC0BB58);
    }
PSX_LABEL(BFC0BB58):
    SHELL_BLOCK(BFC0BB58, 2);
    {
        const u32 t = jalr(ctx, 0x80031658u, RA, S0);// 80031658
        nop(ctx);                                   // 8003165C
        PSX_CALL(t);
    }
PSX_LABEL(BFC0BB60):
    SHELL_BLOCK(BFC0BB60, 2);
    j(ctx);                                     // 80031660
    nop(ctx);                                   // 80031664
    SHELL_GOTO(BFC0BB44);
PSX_LABEL(BFC0BB68):
    SHELL_BLOCK(BFC0BB68, 5);
    bios_lw(ctx, 0x80031668u, V0, S1, 0x1070);  // 80031668
    addiu(ctx, V1, ZERO, -2);                   // 8003166C
    and_(ctx, V0, V0, V1);                      // 80031670
    bios_sw(ctx, 0x80031674u, V0, S1, 0x1070);  // 80031674 acknowledge VBlank
    bios_sw(ctx, 0x80031678u, S2, S1, 0x1074);  // 80031678 I_MASK as it was
    SHELL_GOTO(BFC0BB7C);
PSX_LABEL(BFC0BB7C):
    SHELL_BLOCK(BFC0BB7C, 6);
    bios_lw(ctx, 0x8003167Cu, RA, SP, 0x1C);    // 8003167C
    bios_lw(ctx, 0x80031680u, S2, SP, 0x18);    // 80031680
    bios_lw(ctx, 0x80031684u, S1, SP, 0x14);    // 80031684
    bios_lw(ctx, 0x80031688u, S0, SP, 0x10);    // 80031688
    {
        const u32 t = jr(ctx, RA);                // 8003168C
        addiu(ctx, SP, SP, 0x20);                   // 80031690
        PSX_JUMP_TO(t);
    }
}

// Display set-up: a0 = PAL flag. GP1 reset, 640x480 interlaced 15-bit (PAL
// bit for a non-zero flag), horizontal range 608..3168, vertical 16..255,
// display start (0,2)
// GP0 word after a ready wait. a1 holds 0x1F800000 across the waits.
PSX_BIOS_ROUTINE(1FC0BB94, 0x90) {
    PSX_BIOS_ENTRY(1FC0BB94) {
        PSX_RESUME_AT(BFC0BBE8);
        PSX_RESUME_AT(BFC0BBF8);
        PSX_RESUME_AT(BFC0BC0C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0BB94, 21);
    addiu(ctx, SP, SP, -0x18);                  // 80031694
    bios_sw(ctx, 0x80031698u, RA, SP, 0x14);    // 80031698
    lui(ctx, A1, 0x1F80);                       // 8003169C
    bios_sw(ctx, 0x800316A0u, ZERO, A1, 0x1814);// 800316A0 GP1 00h reset
    sltu(ctx, V1, ZERO, A0);                    // 800316A4
    sll(ctx, V1, V1, 3);                        // 800316A8 PAL bit
    lui(ctx, V0, 0x800);                        // 800316AC
    ori(ctx, V0, V0, 0x27);                     // 800316B0
    or_(ctx, V0, V0, V1);                       // 800316B4
    bios_sw(ctx, 0x800316B8u, V0, A1, 0x1814);  // 800316B8 GP1 08h display mode
    lui(ctx, V0, 0x6C6);                        // 800316BC
    ori(ctx, V0, V0, 0x260);                    // 800316C0
    bios_sw(ctx, 0x800316C4u, V0, A1, 0x1814);  // 800316C4 GP1 06h horizontal range
    lui(ctx, V0, 0x703);                        // 800316C8
    ori(ctx, V0, V0, 0xFC10);                   // 800316CC
    bios_sw(ctx, 0x800316D0u, V0, A1, 0x1814);  // 800316D0 GP1 07h vertical range
    lui(ctx, V0, 0x500);                        // 800316D4
    ori(ctx, V0, V0, 0x800);                    // 800316D8
    bios_sw(ctx, 0x800316DCu, V0, A1, 0x1814);  // 800316DC GP1 05h display start (0,2)
    jal(ctx, 0x800316E0u);                      // 800316E0
    lui(ctx, T0, 0xE300);                       // 800316E4
    PSX_CALL(0x80031428u);
PSX_LABEL(BFC0BBE8):
    SHELL_BLOCK(BFC0BBE8, 4);
    bios_sw(ctx, 0x800316E8u, T0, A1, 0x1810);  // 800316E8 E3h (0,0)
    lui(ctx, T0, 0xE407);                       // 800316EC
    jal(ctx, 0x800316F0u);                      // 800316F0
    ori(ctx, T0, T0, 0x7E7F);                   // 800316F4
    PSX_CALL(0x80031428u);
PSX_LABEL(BFC0BBF8):
    SHELL_BLOCK(BFC0BBF8, 5);
    bios_sw(ctx, 0x800316F8u, T0, A1, 0x1810);  // 800316F8 E4h (639,479)
    lui(ctx, T0, 0xE500);                       // 800316FC
    nop(ctx);                                   // 80031700
    jal(ctx, 0x80031704u);                      // 80031704
    nop(ctx);                                   // 80031708
    PSX_CALL(0x80031428u);
PSX_LABEL(BFC0BC0C):
    SHELL_BLOCK(BFC0BC0C, 5);
    bios_sw(ctx, 0x8003170Cu, T0, A1, 0x1810);  // 8003170C E5h (0,0)
    bios_lw(ctx, 0x80031710u, RA, SP, 0x14);    // 80031710
    nop(ctx);                                   // 80031714
    {
        const u32 t = jr(ctx, RA);                // 80031718
        addiu(ctx, SP, SP, 0x18);                   // 8003171C
        PSX_JUMP_TO(t);
    }
}

// Idle work of the VSync wait: the disc check's step with a0 = 0, then on to
// the music pacing, which returns straight to the wait.
PSX_BIOS_ROUTINE(1FC0C2AC, 0x1C) {
    PSX_BIOS_ENTRY(1FC0C2AC) {
        PSX_RESUME_AT(BFC0C2BC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0C2AC, 4);
    addiu(ctx, SP, SP, -0x18);                  // 80031DAC
    bios_sw(ctx, 0x80031DB0u, RA, SP, 0x14);    // 80031DB0
    jal(ctx, 0x80031DB4u);                      // 80031DB4
    move(ctx, A0, ZERO);                        // 80031DB8
    PSX_CALL(0x80030DB0u);
PSX_LABEL(BFC0C2BC):
    SHELL_BLOCK(BFC0C2BC, 3);
    bios_lw(ctx, 0x80031DBCu, RA, SP, 0x14);    // 80031DBC
    j(ctx);                                     // 80031DC0
    addiu(ctx, SP, SP, 0x18);                   // 80031DC4
    PSX_JUMP_TO(0x80032798u);
}
