// Kernel call vectors and dispatchers: the four vector stubs that the kernel
// installation copies to 0x80, 0xA0, 0xB0 and 0xC0, the A0/B0/C0 dispatchers
// and the extra indexed jump in kernel RAM, the hand-over of an unserved call
// to the report routine, and the two forwarders to A(3Fh).
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

// One dispatcher, after its block start (eight words): t0 = table; t2 =
// table + 4 * t1; t2 = the entry; t0 = the vector address; jump to the entry.
// No range check of the number.
inline void call_dispatch(CPUState* ctx, u32 table, u32 vector) {
    addiu(ctx, T0, ZERO, (s32)table);  // +0x00
    sll(ctx, T2, T1, 2);               // +0x04
    addu(ctx, T2, T2, T0);             // +0x08
    lw(ctx, T2, T2, 0);                // +0x0C
    nop(ctx);                          // +0x10
    addiu(ctx, T0, ZERO, (s32)vector); // +0x14
}

}  // namespace

// Exception vector stub (copied to 0x80): k0 = 0x27AC, jump to the exception entry.
PSX_BIOS_ROUTINE(1FC06950, 0x10) {
    enter_bios(ctx, 0x1FC06950u);
    PSX_BIOS_BLOCK(BFC06950, 4);
    lui(ctx, K0, 0);                      // BFC06950
    addiu(ctx, K0, K0, 0x27AC);           // BFC06954
    const u32 t = jr(ctx, K0);            // BFC06958
    nop(ctx);                             // BFC0695C
    PSX_JUMP_TO(t);
}

// A0, B0 and C0 call vector stubs (copied to 0xA0, 0xB0, 0xC0): t0 = the
// dispatcher, jump there.
PSX_BIOS_ROUTINE(1FC06960, 0x10) {
    enter_bios(ctx, 0x1FC06960u);
    PSX_BIOS_BLOCK(BFC06960, 3);
    addiu(ctx, T0, ZERO, 0x2A80);         // BFC06960
    const u32 t = jr(ctx, T0);            // BFC06964
    nop(ctx);                             // BFC06968
    PSX_JUMP_TO(t);
}

PSX_BIOS_ROUTINE(1FC06970, 0x10) {
    enter_bios(ctx, 0x1FC06970u);
    PSX_BIOS_BLOCK(BFC06970, 3);
    addiu(ctx, T0, ZERO, 0x2AA0);         // BFC06970
    const u32 t = jr(ctx, T0);            // BFC06974
    nop(ctx);                             // BFC06978
    PSX_JUMP_TO(t);
}

PSX_BIOS_ROUTINE(1FC06980, 0x10) {
    enter_bios(ctx, 0x1FC06980u);
    PSX_BIOS_BLOCK(BFC06980, 3);
    addiu(ctx, T0, ZERO, 0x2AC0);         // BFC06980
    const u32 t = jr(ctx, T0);            // BFC06984
    nop(ctx);                             // BFC06988
    PSX_JUMP_TO(t);
}

// Print forwarder in ROM: a tail call of A(3Fh); A(3Fh) returns straight to
// the forwarder's caller.
PSX_BIOS_ROUTINE(1FC06990, 0xC) {
    enter_bios(ctx, 0x1FC06990u);
    PSX_BIOS_BLOCK(BFC06990, 3);
    addiu(ctx, T2, ZERO, 0xA0);           // BFC06990
    const u32 t = jr(ctx, T2);            // BFC06994
    addiu(ctx, T1, ZERO, 0x3F);           // BFC06998 (delay slot)
    PSX_JUMP_TO(t);
}

// A0 dispatcher: table 0x200.
PSX_BIOS_ROUTINE(00002A80, 0x20) {
    enter_bios(ctx, 0x2A80u);
    PSX_KERNEL_BLOCK(0x2A80u, 8);
    call_dispatch(ctx, 0x200u, 0xA0u);
    const u32 t = jr(ctx, T2);            // 2A98
    nop(ctx);                             // 2A9C
    PSX_JUMP_TO(t);
}

// B0 dispatcher: table 0x49CC.
PSX_BIOS_ROUTINE(00002AA0, 0x20) {
    enter_bios(ctx, 0x2AA0u);
    PSX_KERNEL_BLOCK(0x2AA0u, 8);
    call_dispatch(ctx, 0x49CCu, 0xB0u);
    const u32 t = jr(ctx, T2);            // 2AB8
    nop(ctx);                             // 2ABC
    PSX_JUMP_TO(t);
}

// C0 dispatcher: table 0x494C.
PSX_BIOS_ROUTINE(00002AC0, 0x20) {
    enter_bios(ctx, 0x2AC0u);
    PSX_KERNEL_BLOCK(0x2AC0u, 8);
    call_dispatch(ctx, 0x494Cu, 0xC0u);
    const u32 t = jr(ctx, T2);            // 2AD8
    nop(ctx);                             // 2ADC
    PSX_JUMP_TO(t);
}

// Indexed jump through the extra call table at 0x4B7C; t0 stays 0x4B7C.
PSX_BIOS_ROUTINE(00002AE0, 0x1C) {
    enter_bios(ctx, 0x2AE0u);
    PSX_KERNEL_BLOCK(0x2AE0u, 7);
    addiu(ctx, T0, ZERO, 0x4B7C);         // 2AE0
    sll(ctx, T2, T1, 2);                  // 2AE4
    addu(ctx, T2, T2, T0);                // 2AE8
    lw(ctx, T2, T2, 0);                   // 2AEC
    nop(ctx);                             // 2AF0
    const u32 t = jr(ctx, T2);            // 2AF4
    nop(ctx);                             // 2AF8
    PSX_JUMP_TO(t);
}

// An unserved call: the report routine gets the vector (a0), the number (a1)
// and the caller's return address (a2).
PSX_BIOS_ROUTINE(00002AFC, 0x18) {
    enter_bios(ctx, 0x2AFCu);
    PSX_KERNEL_BLOCK(0x2AFCu, 6);
    lui(ctx, V0, 0xBFC0);                 // 2AFC
    ori(ctx, V0, V0, 0x5C8C);             // 2B00
    move(ctx, A0, T0);                    // 2B04
    move(ctx, A1, T1);                    // 2B08
    const u32 t = jr(ctx, V0);            // 2B0C
    move(ctx, A2, RA);                    // 2B10 (delay slot)
    PSX_JUMP_TO(t);
}

// Print forwarder in kernel RAM, as the ROM one.
PSX_BIOS_ROUTINE(00002B14, 0xC) {
    enter_bios(ctx, 0x2B14u);
    PSX_KERNEL_BLOCK(0x2B14u, 3);
    addiu(ctx, T2, ZERO, 0xA0);           // 2B14
    const u32 t = jr(ctx, T2);            // 2B18
    addiu(ctx, T1, ZERO, 0x3F);           // 2B1C (delay slot)
    PSX_JUMP_TO(t);
}
