// ROM routines between callers and the kernel's pad and card driver: the
// driver switches (one word store each), the three card requests that queue a
// sector read, a sector write or a card-information request on a port, and
// the query of the device code of the port last reported.
//
// Kernel words: 0xAEE8 pad polling, 0xAEEC raw send bytes, 0xAEF0 select
// pulse, 0xAEF4 no acknowledge, 0x4C44 new-card pardon; per port the request
// tables 0x4C08 (sector), 0x4C10 (device code), 0x4C18 (step routine), 0x4C28
// (buffer), the status byte 0x4C4C and the step word 0x4C48.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

// Store of 1 into a switch word above 0x7FFF (addressed through v1).
inline void switch_on(CPUState* ctx, u32 word) {
    addiu(ctx, V0, ZERO, 1);                     // +0
    ori(ctx, V1, ZERO, word);                    // +4
}

// A device code names port and slot (0x00-0x1F); any other code would index
// past the two-entry port tables, so the requests run their words with the
// status byte read as a busy port's and refuse it.
inline bool device_code_valid(CPUState* ctx) { return ctx->gpr[A0] <= 0x1Fu; }

}  // namespace

// No-acknowledge switch on: the vertical-blank service never acknowledges.
PSX_BIOS_ROUTINE(1FC07704, 0x10) {
    enter_bios(ctx, 0x1FC07704u);
    PSX_BIOS_BLOCK(BFC07704, 4);
    switch_on(ctx, 0xAEF4);         // BFC07704
    const u32 t = jr(ctx, RA);                   // BFC0770C
    sw(ctx, 0xBFC07710u, V0, V1, 0);             // BFC07710
    PSX_JUMP_TO(t);
}

// Select pulse switch on: a failed pad exchange pulses the port select.
PSX_BIOS_ROUTINE(1FC07714, 0x10) {
    enter_bios(ctx, 0x1FC07714u);
    PSX_BIOS_BLOCK(BFC07714, 4);
    switch_on(ctx, 0xAEF0);         // BFC07714
    const u32 t = jr(ctx, RA);                   // BFC0771C
    sw(ctx, 0xBFC07720u, V0, V1, 0);             // BFC07720
    PSX_JUMP_TO(t);
}

// Raw send bytes switch on: the pad exchange sends the send-buffer bytes as
// they are.
PSX_BIOS_ROUTINE(1FC07724, 0x10) {
    enter_bios(ctx, 0x1FC07724u);
    PSX_BIOS_BLOCK(BFC07724, 4);
    switch_on(ctx, 0xAEEC);         // BFC07724
    const u32 t = jr(ctx, RA);                   // BFC0772C
    sw(ctx, 0xBFC07730u, V0, V1, 0);             // BFC07730
    PSX_JUMP_TO(t);
}

// Pad polling on.
PSX_BIOS_ROUTINE(1FC07734, 0x10) {
    enter_bios(ctx, 0x1FC07734u);
    PSX_BIOS_BLOCK(BFC07734, 4);
    switch_on(ctx, 0xAEE8);         // BFC07734
    const u32 t = jr(ctx, RA);                   // BFC0773C
    sw(ctx, 0xBFC07740u, V0, V1, 0);             // BFC07740
    PSX_JUMP_TO(t);
}

// Pad polling off.
PSX_BIOS_ROUTINE(1FC07744, 0xC) {
    enter_bios(ctx, 0x1FC07744u);
    PSX_BIOS_BLOCK(BFC07744, 3);
    ori(ctx, V1, ZERO, 0xAEE8);                  // BFC07744
    const u32 t = jr(ctx, RA);                   // BFC07748
    sw(ctx, 0xBFC0774Cu, ZERO, V1, 0);           // BFC0774C
    PSX_JUMP_TO(t);
}

// New-card pardon for the next card operation.
PSX_BIOS_ROUTINE(1FC07750, 0x10) {
    enter_bios(ctx, 0x1FC07750u);
    PSX_BIOS_BLOCK(BFC07750, 4);
    addiu(ctx, V0, ZERO, 1);                     // BFC07750
    const u32 t = jr(ctx, RA);                   // BFC07754
    sw(ctx, 0xBFC07758u, V0, ZERO, 0x4C44);      // BFC07758
    nop(ctx);                                    // BFC0775C
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x50);

// Sector read request (a0 device code, a1 sector, a2 buffer): 1 queued with
// status 2, 0 refused (busy port, sector above 1024, device code above 0x1F).
PSX_BIOS_ROUTINE(1FC07760, 0xA8) {
    PSX_BIOS_ENTRY(1FC07760) {
        PSX_RESUME_AT(BFC07768);
        PSX_RESUME_AT(BFC0776C);
        PSX_RESUME_AT(BFC07790);
        PSX_RESUME_AT(BFC07798);
        PSX_RESUME_AT(BFC077A4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC07760, 2);
    {
        const bool t = bgez(ctx, A0);            // BFC07760 port = code / 16
        move(ctx, V0, A0);                       // BFC07764
        PSX_BRANCH(t, BFC0776C, 0xBFC07768u);
    }
PSX_LABEL(BFC07768):
    PSX_BIOS_BLOCK(BFC07768, 1);
    addiu(ctx, V0, A0, 15);                      // BFC07768 toward zero
PSX_LABEL(BFC0776C):
    PSX_BIOS_BLOCK(BFC0776C, 9);
    sra(ctx, V0, V0, 4);                         // BFC0776C port
    sltiu(ctx, T2, A1, 0x401);                   // BFC07770 sector <= 1024
    addu(ctx, T0, V0, ZERO);                     // BFC07774
    if (device_code_valid(ctx)) {
        lbu(ctx, T1, T0, 0x4C4C);                    // BFC07778 status byte
    } else {
        ctx->gpr[T1] = 0;  // a code past port and slot reads as a busy port: refused
        psx_cyc_step(ctx, 0);
    }
    sll(ctx, T3, V0, 2);                         // BFC0777C 4 x port
    andi(ctx, T1, T1, 1);                        // BFC07780 idle?
    nop(ctx);                                    // BFC07784
    {
        const bool t = bne(ctx, T1, ZERO);       // BFC07788
        nop(ctx);                                // BFC0778C
        PSX_BRANCH(t, BFC07798, 0xBFC07790u);
    }
PSX_LABEL(BFC07790):
    PSX_BIOS_BLOCK(BFC07790, 2);
    {
        const u32 t = jr(ctx, RA);               // BFC07790 refused
        move(ctx, V0, ZERO);                     // BFC07794
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC07798):
    PSX_BIOS_BLOCK(BFC07798, 3);
    {
        const bool t = beq(ctx, T2, ZERO);       // BFC07798 sector above 1024
        nop(ctx);                                // BFC0779C
        nop(ctx);                                // BFC077A0
        PSX_BRANCH(t, BFC07790, 0xBFC077A4u);
    }
PSX_LABEL(BFC077A4):
    PSX_BIOS_BLOCK(BFC077A4, 10);
    sw(ctx, 0xBFC077A4u, ZERO, ZERO, 0x4C48);    // BFC077A4 step word
    sw(ctx, 0xBFC077A8u, A0, T3, 0x4C10);        // device code
    sw(ctx, 0xBFC077ACu, A2, T3, 0x4C28);        // buffer
    addiu(ctx, T4, ZERO, 0x2B5C);                // the read transfer
    sw(ctx, 0xBFC077B4u, T4, T3, 0x4C18);
    sw(ctx, 0xBFC077B8u, A1, T3, 0x4C08);        // sector
    addiu(ctx, T5, ZERO, 2);
    sb(ctx, 0xBFC077C0u, T5, T0, 0x4C4C);        // status last: read pending
    {
        const u32 t = jr(ctx, RA);               // BFC077C4
        addiu(ctx, V0, ZERO, 1);                 // BFC077C8
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(B, 0x4F);

// Sector write request: as the read, with the write transfer and status 4.
PSX_BIOS_ROUTINE(1FC07808, 0xA8) {
    PSX_BIOS_ENTRY(1FC07808) {
        PSX_RESUME_AT(BFC07810);
        PSX_RESUME_AT(BFC07814);
        PSX_RESUME_AT(BFC07838);
        PSX_RESUME_AT(BFC07840);
        PSX_RESUME_AT(BFC0784C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC07808, 2);
    {
        const bool t = bgez(ctx, A0);            // BFC07808
        move(ctx, V0, A0);                       // BFC0780C
        PSX_BRANCH(t, BFC07814, 0xBFC07810u);
    }
PSX_LABEL(BFC07810):
    PSX_BIOS_BLOCK(BFC07810, 1);
    addiu(ctx, V0, A0, 15);                      // BFC07810
PSX_LABEL(BFC07814):
    PSX_BIOS_BLOCK(BFC07814, 9);
    sra(ctx, V0, V0, 4);                         // BFC07814 port
    sltiu(ctx, T2, A1, 0x401);                   // BFC07818
    addu(ctx, T0, V0, ZERO);                     // BFC0781C
    if (device_code_valid(ctx)) {
        lbu(ctx, T1, T0, 0x4C4C);                    // BFC07820
    } else {
        ctx->gpr[T1] = 0;  // a code past port and slot reads as a busy port: refused
        psx_cyc_step(ctx, 0);
    }
    sll(ctx, T3, V0, 2);                         // BFC07824
    andi(ctx, T1, T1, 1);                        // BFC07828
    nop(ctx);                                    // BFC0782C
    {
        const bool t = bne(ctx, T1, ZERO);       // BFC07830
        nop(ctx);                                // BFC07834
        PSX_BRANCH(t, BFC07840, 0xBFC07838u);
    }
PSX_LABEL(BFC07838):
    PSX_BIOS_BLOCK(BFC07838, 2);
    {
        const u32 t = jr(ctx, RA);               // BFC07838 refused
        move(ctx, V0, ZERO);                     // BFC0783C
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC07840):
    PSX_BIOS_BLOCK(BFC07840, 3);
    {
        const bool t = beq(ctx, T2, ZERO);       // BFC07840
        nop(ctx);                                // BFC07844
        nop(ctx);                                // BFC07848
        PSX_BRANCH(t, BFC07838, 0xBFC0784Cu);
    }
PSX_LABEL(BFC0784C):
    PSX_BIOS_BLOCK(BFC0784C, 10);
    sw(ctx, 0xBFC0784Cu, ZERO, ZERO, 0x4C48);    // BFC0784C
    sw(ctx, 0xBFC07850u, A0, T3, 0x4C10);
    sw(ctx, 0xBFC07854u, A2, T3, 0x4C28);
    addiu(ctx, T4, ZERO, 0x2F44);                // the write transfer
    sw(ctx, 0xBFC0785Cu, T4, T3, 0x4C18);
    sw(ctx, 0xBFC07860u, A1, T3, 0x4C08);
    addiu(ctx, T5, ZERO, 4);
    sb(ctx, 0xBFC07868u, T5, T0, 0x4C4C);        // write pending
    {
        const u32 t = jr(ctx, RA);               // BFC0786C
        addiu(ctx, V0, ZERO, 1);                 // BFC07870
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(B, 0x4E);

// Card-information request (a0 device code): sector and buffer 0, status 0.
PSX_BIOS_ROUTINE(1FC078B0, 0x94) {
    PSX_BIOS_ENTRY(1FC078B0) {
        PSX_RESUME_AT(BFC078B8);
        PSX_RESUME_AT(BFC078BC);
        PSX_RESUME_AT(BFC078E0);
        PSX_RESUME_AT(BFC0793C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC078B0, 2);
    {
        const bool t = bgez(ctx, A0);            // BFC078B0
        move(ctx, V0, A0);                       // BFC078B4
        PSX_BRANCH(t, BFC078BC, 0xBFC078B8u);
    }
PSX_LABEL(BFC078B8):
    PSX_BIOS_BLOCK(BFC078B8, 1);
    addiu(ctx, V0, A0, 15);                      // BFC078B8
PSX_LABEL(BFC078BC):
    PSX_BIOS_BLOCK(BFC078BC, 9);
    sra(ctx, V0, V0, 4);                         // BFC078BC port
    addu(ctx, T0, V0, ZERO);
    if (device_code_valid(ctx)) {
        lbu(ctx, T1, T0, 0x4C4C);                    // status byte
    } else {
        ctx->gpr[T1] = 0;  // a code past port and slot reads as a busy port: refused
        psx_cyc_step(ctx, 0);
    }
    sll(ctx, T3, V0, 2);
    andi(ctx, T1, T1, 1);
    nop(ctx);
    nop(ctx);                                    // BFC078D4
    {
        const bool t = beq(ctx, T1, ZERO);       // BFC078D8 busy
        nop(ctx);                                // BFC078DC
        PSX_BRANCH(t, BFC0793C, 0xBFC078E0u);
    }
PSX_LABEL(BFC078E0):
    PSX_BIOS_BLOCK(BFC078E0, 9);
    sw(ctx, 0xBFC078E0u, ZERO, ZERO, 0x4C48);    // BFC078E0
    sw(ctx, 0xBFC078E4u, A0, T3, 0x4C10);
    sw(ctx, 0xBFC078E8u, ZERO, T3, 0x4C28);      // no buffer
    addiu(ctx, T4, ZERO, 0x330C);                // the information transfer
    sw(ctx, 0xBFC078F0u, T4, T3, 0x4C18);
    sw(ctx, 0xBFC078F4u, ZERO, T3, 0x4C08);      // no sector
    sb(ctx, 0xBFC078F8u, ZERO, T0, 0x4C4C);      // information pending
    {
        const u32 t = jr(ctx, RA);               // BFC078FC
        addiu(ctx, V0, ZERO, 1);                 // BFC07900
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0793C):
    PSX_BIOS_BLOCK(BFC0793C, 2);
    {
        const u32 t = jr(ctx, RA);               // BFC0793C refused
        move(ctx, V0, ZERO);                     // BFC07940
        PSX_JUMP_TO(t);
    }
}
PSX_BIOS_SLOT(B, 0x4D);

// Device code of the port for which the driver last reported a card result.
PSX_BIOS_ROUTINE(1FC07944, 0x18) {
    enter_bios(ctx, 0x1FC07944u);
    PSX_BIOS_BLOCK(BFC07944, 6);
    lw(ctx, V0, ZERO, 0x4C54);                   // BFC07944
    nop(ctx);                                    // BFC07948 load delay
    sll(ctx, V0, V0, 2);                         // BFC0794C
    lw(ctx, V0, V0, 0x4C10);                     // BFC07950
    const u32 t = jr(ctx, RA);                   // BFC07954
    nop(ctx);                                    // BFC07958 delay slot
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x58);
