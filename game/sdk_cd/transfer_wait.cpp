// The CD DMA transfer wait: a0 = 0 waits until bit 24 of channel 3's control
// register clears (0), another a0 tests once (1 while it runs); both time-out
// tests run first in every pass; on a time-out banner, details, interrupt
// clear and -1. It never polls the interrupt switch.
// Frame 0x30: sp+0x10 the fifth print argument, s0-s4 at sp+0x18..0x28, ra at
// sp+0x2C; s2 = mode, s4 = pass limit, s1 = sync state address, s0 = state
// names, s3 = command names.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

// Polls a CD DMA transfer in one loop bounded by a deadline and a pass count, both kept in guest
// memory words. Set-up fixes the two limits once; each pass then calls the counter routine again,
// checks the limits and only afterwards looks at the hardware. The paths meet at 80031AD0 with v0
// as the verdict: -1 goes straight to the exit, 0 lets the busy bit decide. A caller that polls
// with a non-zero a0 restarts both limits on every call, so they bound one call and not the whole
// transfer.
PSX_CPS_UNIT_GAME

PSX_GAME_ALIAS_BODY(800319B8, 800319B8, 0x168) {
    PSX_GAME_ALIAS_ENTRY(800319B8);
    PSX_GAME_ALIAS_ENTRY(80031A10);
    PSX_GAME_ALIAS_ENTRY(80031A20);
    PSX_GAME_ALIAS_ENTRY(80031A70);
    PSX_GAME_ALIAS_ENTRY(80031A90);
    PSX_GAME_ALIAS_ENTRY(80031AC0);
    PSX_GAME_ALIAS_ENTRY(80031AC4);
    PSX_GAME_ALIAS_ENTRY(80031ACC);
    PSX_GAME_ALIAS_ENTRY(80031AD0);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(800319F8);
        PSX_RESUME_AT(80031A28);
        PSX_RESUME_AT(80031A38);
        PSX_RESUME_AT(80031A48);
        PSX_RESUME_AT(80031AA0);
        PSX_RESUME_AT(80031AB0);
        PSX_RESUME_AT(80031ADC);
        PSX_RESUME_AT(80031AEC);
        PSX_RESUME_AT(80031AF4);
        PSX_RESUME_AT(80031B00);
        PSX_BODY_RESUME_DEFAULT();
    }
    // Entries at inner labels skip the prologue, yet the exit still reloads s0-s4 and ra from the
    // stack and drops 0x30 bytes, so the frame must already be in place.
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(800319B8);
        PSX_BODY_ENTRY_AT(80031A10);
        PSX_BODY_ENTRY_AT(80031A20);
        PSX_BODY_ENTRY_AT(80031A70);
        PSX_BODY_ENTRY_AT(80031A90);
        PSX_BODY_ENTRY_AT(80031AC0);
        PSX_BODY_ENTRY_AT(80031AC4);
        PSX_BODY_ENTRY_AT(80031ACC);
        PSX_BODY_ENTRY_AT(80031AD0);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(800319B8):
    PSX_BLOCK(800319B8, 10);
    addiu(ctx, SP, SP, -0x30);
    sw(ctx, 0x800319BCu, S2, SP, 0x20);
    move(ctx, S2, A0);
    sw(ctx, 0x800319C4u, RA, SP, 0x2C);
    sw(ctx, 0x800319C8u, S4, SP, 0x28);
    sw(ctx, 0x800319CCu, S3, SP, 0x24);
    sw(ctx, 0x800319D0u, S1, SP, 0x1C);
    sw(ctx, 0x800319D4u, S0, SP, 0x18);
    // The jal address plus 8 is the return address: 0x800319F0 gives 0x800319F8, the label after
    // the call.
    jal(ctx, 0x800319F0u);
    addiu(ctx, A0, ZERO, -1);
    PSX_CALL(0x80029018u);
PSX_LABEL(800319F8):
    PSX_BLOCK(800319F8, 8);
    // 0x3C in the upper half makes 0x3C0000, or 3932160 passes.
    lui(ctx, S4, 0x3C);                             // pass limit
    li32(ctx, S1, kCdSyncState);
    li32(ctx, S0, kCdStateNames);
    li32(ctx, S3, kCdNames);
    // The deadline is the value just returned plus 960, in that counter's own units.
    addiu(ctx, V0, V0, 960);
    sw_abs(ctx, 0x80031A08u, V0, kCdDeadline);
PSX_LABEL(80031A10):
    PSX_BLOCK(80031A10, 4);
    sw_abs(ctx, 0x80031A10u, ZERO, kCdPasses);
    li32(ctx, V0, 0x8007B730u);
    sw_abs(ctx, 0x80031A1Cu, V0, kCdLabel);
// The loop re-enters here, below the set-up, so neither the deadline nor the pass count is renewed
// between passes.
PSX_LABEL(80031A20):
    PSX_BLOCK(80031A20, 2);
    jal(ctx, 0x80031A20u);
    addiu(ctx, A0, ZERO, -1);
    PSX_CALL(0x80029018u);
PSX_LABEL(80031A28):
    PSX_BLOCK(80031A28, 4);
    wait_deadline_passed(ctx);
    {
        const bool t = bne(ctx, T9, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031A48, 0x80031A38u);
    }
PSX_LABEL(80031A38):
    PSX_BLOCK(80031A38, 4);
    lw_abs(ctx, T8, kCdPasses);
    addiu(ctx, T9, T8, 1);
    sw_abs(ctx, 0x80031A40u, T9, kCdPasses);
    // The old count is compared, not the stored one: 3932160 still passes, 3932161 times out.
    slt(ctx, T9, S4, T8);
    {
        const bool t = beq(ctx, T9, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031ACC, 0x80031A48u);
    }
PSX_LABEL(80031A48):
    PSX_BLOCK(80031A48, 10);
    li32(ctx, A0, kCdBanner);                       // time-out
    jal(ctx, 0x80031A68u);
    nop(ctx);
    PSX_CALL(0x80029228u);
PSX_LABEL(80031A70):
    PSX_BLOCK(80031A70, 8);
    timeout_details_args(ctx, 0x80031A84u);
PSX_LABEL(80031A90):
    PSX_BLOCK(80031A90, 4);
    jal(ctx, 0x80031A98u);
    nop(ctx);
    PSX_CALL(0x8002797Cu);
PSX_LABEL(80031AA0):
    PSX_BLOCK(80031AA0, 4);
    jal(ctx, 0x80031AA8u);
    nop(ctx);
    PSX_CALL(0x800315C8u);
PSX_LABEL(80031AB0):
    PSX_BLOCK(80031AB0, 2);
    nop(ctx);
PSX_LABEL(80031AC0):
    PSX_BLOCK(80031AC0, 1);
    nop(ctx);
PSX_LABEL(80031AC4):
    PSX_BLOCK(80031AC4, 2);
    j(ctx);
    // Replaces whatever the preceding call left in v0.
    addiu(ctx, V0, ZERO, -1);
    PSX_GOTO(80031AD0);
PSX_LABEL(80031ACC):
    PSX_BLOCK(80031ACC, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(80031AD0):
    PSX_BLOCK(80031AD0, 3);
    {
        const bool t = bne(ctx, V0, ZERO);          // timed out: -1
        nop(ctx);
        PSX_BRANCH(t, 80031B00, 0x80031ADCu);
    }
PSX_LABEL(80031ADC):
    PSX_BLOCK(80031ADC, 4);
    // Two loads are needed, because this word holds the register's address, not its value.
    lw_abs(ctx, V0, 0x80079B10u);
    lw(ctx, V0, V0, 0);                             // channel 3 control
    lui(ctx, V1, 0x100);
    // The mask is 0x01000000; when the bit is clear, the zero left in v0 is already the return
    // value.
    and_(ctx, V0, V0, V1);
    {
        const bool t = beq(ctx, V0, ZERO);          // no transfer: 0
        nop(ctx);
        PSX_BRANCH(t, 80031B00, 0x80031AECu);
    }
PSX_LABEL(80031AEC):
    PSX_BLOCK(80031AEC, 2);
    {
        const bool t = beq(ctx, S2, ZERO);          // mode 0: next pass
        // Runs whether or not the branch is taken; with a non-zero mode this 1 is the result,
        // while in mode 0 the next pass overwrites it.
        addiu(ctx, V0, ZERO, 1);
        PSX_BRANCH(t, 80031A20, 0x80031AF4u);
    }
PSX_LABEL(80031AF4):
    PSX_BLOCK(80031AF4, 1);
    nop(ctx);
PSX_LABEL(80031B00):
    PSX_BLOCK(80031B00, 8);
    // v0 is left untouched from here on, so it carries the result out.
    lw(ctx, RA, SP, 0x2C);
    lw(ctx, S4, SP, 0x28);
    lw(ctx, S3, SP, 0x24);
    lw(ctx, S2, SP, 0x20);
    lw(ctx, S1, SP, 0x1C);
    lw(ctx, S0, SP, 0x18);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x30);
        PSX_JUMP_TO(t);
    }
}
