// The pad and card service, run at every vertical-blank interrupt through the
// service record 0xAECC (priority 2): both pads read while pad polling is on,
// the button word refreshed, the vertical blank acknowledged unless told not
// to, and, while the card service is on, the card events of the last frame
// reset and either the transfer still in flight timed out or the next waiting
// request started, the two ports in turn.
//
// Frame: s0 16, s1 20, ra 24. s1 holds the card event class 0xF0000011; s0
// the next port on the road that starts a transfer, the SIO0 registers'
// base on the time-out's.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kExchange = 0x3A4Cu, kConvert = 0x45A4u, kDeliver = 0x2610u, kUndeliver = 0x26E4u,
              kAddRecord = 0x1EB8u, kRemoveRecord = 0x1EDCu, kStepDriver = 0x3834u;
}  // namespace

PSX_BIOS_ROUTINE(00003E6C, 0x194) {
    PSX_BIOS_ENTRY(00003E6C) {
        PSX_RESUME_AT(BFC21E5C);
        PSX_RESUME_AT(BFC21E64);
        PSX_RESUME_AT(BFC21E6C);
        PSX_RESUME_AT(BFC21E80);
        PSX_RESUME_AT(BFC21E88);
        PSX_RESUME_AT(BFC21E9C);
        PSX_RESUME_AT(BFC21EAC);
        PSX_RESUME_AT(BFC21EB4);
        PSX_RESUME_AT(BFC21EC8);
        PSX_RESUME_AT(BFC21ED4);
        PSX_RESUME_AT(BFC21EE0);
        PSX_RESUME_AT(BFC21EEC);
        PSX_RESUME_AT(BFC21EF8);
        PSX_RESUME_AT(BFC21F04);
        PSX_RESUME_AT(BFC21F1C);
        PSX_RESUME_AT(BFC21F78);
        PSX_RESUME_AT(BFC21F84);
        PSX_RESUME_AT(BFC21F94);
        PSX_RESUME_AT(BFC21FB0);
        PSX_RESUME_AT(BFC21FC4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x3E6Cu, 7);
    addiu(ctx, SP, SP, -32);                     // 3E6C
    ori(ctx, T0, ZERO, 0xAEE8);
    lw(ctx, T0, T0, 0);                          // pad polling
    sw(ctx, 0x3E78u, S0, SP, 16);
    sw(ctx, 0x3E7Cu, S1, SP, 20);
    {
        const bool t = beq(ctx, T0, ZERO);       // 3E80
        sw(ctx, 0x3E84u, RA, SP, 24);
        PSX_BRANCH_AT(t, BFC21E88, 0x3EB4u, 0x3E88u);
    }
PSX_LABEL(BFC21E5C):
    PSX_KERNEL_BLOCK(0x3E88u, 2);
    jal(ctx, 0x3E88u);                           // 3E88 port 0
    move(ctx, A0, ZERO);
    PSX_CALL(kExchange);
PSX_LABEL(BFC21E64):
    PSX_KERNEL_BLOCK(0x3E90u, 2);
    jal(ctx, 0x3E90u);                           // 3E90 port 1
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(kExchange);
PSX_LABEL(BFC21E6C):
    PSX_KERNEL_BLOCK(0x3E98u, 5);
    lw(ctx, T0, ZERO, 0x4C64);                   // 3E98 a button word?
    nop(ctx);
    nop(ctx);
    {
        const bool t = beq(ctx, T0, ZERO);       // 3EA4
        nop(ctx);
        PSX_BRANCH_AT(t, BFC21E88, 0x3EB4u, 0x3EACu);
    }
PSX_LABEL(BFC21E80):
    PSX_KERNEL_BLOCK(0x3EACu, 2);
    jal(ctx, 0x3EACu);                           // 3EAC
    nop(ctx);
    PSX_CALL(kConvert);
PSX_LABEL(BFC21E88):
    PSX_KERNEL_BLOCK(0x3EB4u, 5);
    ori(ctx, T1, ZERO, 0xAEF4);                  // 3EB4 no-acknowledge switch
    lw(ctx, T1, T1, 0);
    nop(ctx);
    {
        const bool t = bne(ctx, T1, ZERO);       // 3EC0
        ori(ctx, T2, ZERO, 0xAEC8);              // the pad clear setting's address
        PSX_BRANCH_AT(t, BFC21EB4, 0x3EE0u, 0x3EC8u);
    }
PSX_LABEL(BFC21E9C):
    PSX_KERNEL_BLOCK(0x3EC8u, 4);
    lw(ctx, T2, T2, 0);                          // 3EC8 pad clear setting
    nop(ctx);
    {
        const bool t = beq(ctx, T2, ZERO);       // 3ED0
        lui(ctx, T3, 0xBF80);
        PSX_BRANCH_AT(t, BFC21EB4, 0x3EE0u, 0x3ED8u);
    }
PSX_LABEL(BFC21EAC):
    PSX_KERNEL_BLOCK(0x3ED8u, 2);
    addiu(ctx, T4, ZERO, -2);                    // 3ED8 acknowledge the vertical blank
    sw(ctx, 0x3EDCu, T4, T3, 0x1070);
PSX_LABEL(BFC21EB4):
    PSX_KERNEL_BLOCK(0x3EE0u, 5);
    ori(ctx, T5, ZERO, 0xAEE4);                  // 3EE0 card service
    lw(ctx, T5, T5, 0);
    lui(ctx, S1, 0xF000);
    {
        const bool t = beq(ctx, T5, ZERO);       // 3EEC
        ori(ctx, S1, S1, 0x11);                  // the card event class
        PSX_BRANCH_AT(t, BFC21FB0, 0x3FDCu, 0x3EF4u);
    }
PSX_LABEL(BFC21EC8):
    PSX_KERNEL_BLOCK(0x3EF4u, 3);
    move(ctx, A0, S1);                           // 3EF4 last frame's events reset
    jal(ctx, 0x3EF8u);
    addiu(ctx, A1, ZERO, 0x0004);
    PSX_CALL(kUndeliver);
PSX_LABEL(BFC21ED4):
    PSX_KERNEL_BLOCK(0x3F00u, 3);
    move(ctx, A0, S1);                           // 3F00
    jal(ctx, 0x3F04u);
    ori(ctx, A1, ZERO, 0x8000);
    PSX_CALL(kUndeliver);
PSX_LABEL(BFC21EE0):
    PSX_KERNEL_BLOCK(0x3F0Cu, 3);
    move(ctx, A0, S1);                           // 3F0C
    jal(ctx, 0x3F10u);
    addiu(ctx, A1, ZERO, 0x0100);
    PSX_CALL(kUndeliver);
PSX_LABEL(BFC21EEC):
    PSX_KERNEL_BLOCK(0x3F18u, 3);
    move(ctx, A0, S1);                           // 3F18
    jal(ctx, 0x3F1Cu);
    addiu(ctx, A1, ZERO, 0x0200);
    PSX_CALL(kUndeliver);
PSX_LABEL(BFC21EF8):
    PSX_KERNEL_BLOCK(0x3F24u, 3);
    move(ctx, A0, S1);                           // 3F24
    jal(ctx, 0x3F28u);
    addiu(ctx, A1, ZERO, 0x2000);
    PSX_CALL(kUndeliver);
PSX_LABEL(BFC21F04):
    PSX_KERNEL_BLOCK(0x3F30u, 6);
    lw(ctx, T0, ZERO, 0x4C5C);                   // 3F30 a transfer still in flight?
    lui(ctx, T3, 0xBF80);                        // the interrupt registers
    addiu(ctx, T1, ZERO, -129);                  // all but the SIO0 bit
    lui(ctx, T4, 0x1F80);                        // the SIO0 registers
    {
        const bool t = beq(ctx, T0, ZERO);       // 3F40
        nop(ctx);
        PSX_BRANCH_AT(t, BFC21FC4, 0x3FF0u, 0x3F48u);
    }
PSX_LABEL(BFC21F1C):
    PSX_KERNEL_BLOCK(0x3F48u, 23);
    lui(ctx, V1, 0);                             // 3F48 time-out
    sw(ctx, 0x3F4Cu, ZERO, V1, 0x4C5C);
    lui(ctx, V1, 0);
    sw(ctx, 0x3F54u, ZERO, V1, 0x4C48);
    sw(ctx, 0x3F58u, T1, T3, 0x1070);            // SIO0 interrupt acknowledged
    lw(ctx, T2, T3, 0x1074);
    nop(ctx);
    and_(ctx, T2, T2, T1);
    sw(ctx, 0x3F68u, T2, T3, 0x1074);            // and masked
    sh(ctx, 0x3F6Cu, ZERO, T4, 0x104A);          // SIO0 control 0
    lui(ctx, V1, 0);
    sw(ctx, 0x3F74u, ZERO, V1, 0x4C44);
    lui(ctx, V1, 0);
    lw(ctx, T5, V1, 0x4C58);                     // the port
    addiu(ctx, A0, ZERO, 0x11);
    lui(ctx, V1, 0);
    addu(ctx, V1, V1, T5);
    sb(ctx, 0x3F8Cu, A0, V1, 0x4C4C);            // status: timed out
    lui(ctx, V1, 0);
    sw(ctx, 0x3F94u, T5, V1, 0x4C54);
    addiu(ctx, T2, ZERO, 0xA0);
    {
        const u32 t = jalr(ctx, 0x3F9Cu, RA, T2); // 3F9C A(A9h), a0 = 0x11
        addiu(ctx, T1, ZERO, 0xA9);
        PSX_CALL(t);
    }
PSX_LABEL(BFC21F78):
    PSX_KERNEL_BLOCK(0x3FA4u, 3);
    move(ctx, A0, S1);                           // 3FA4
    jal(ctx, 0x3FA8u);
    addiu(ctx, A1, ZERO, 0x0100);
    PSX_CALL(kDeliver);
PSX_LABEL(BFC21F84):
    PSX_KERNEL_BLOCK(0x3FB0u, 4);
    addiu(ctx, A0, ZERO, 1);                     // 3FB0
    ori(ctx, A1, ZERO, 0xAEB0);
    jal(ctx, 0x3FB8u);
    lui(ctx, S0, 0x1F80);                        // the SIO0 registers, kept over the call
    PSX_CALL(kRemoveRecord);
PSX_LABEL(BFC21F94):
    PSX_KERNEL_BLOCK(0x3FC0u, 7);
    addiu(ctx, T1, ZERO, 0x40);                  // 3FC0 SIO0 reset
    sh(ctx, 0x3FC4u, T1, S0, 0x104A);
    addiu(ctx, T1, ZERO, 0x88);
    sh(ctx, 0x3FCCu, T1, S0, 0x104E);
    addiu(ctx, T1, ZERO, 0x0D);
    sh(ctx, 0x3FD4u, T1, S0, 0x1048);
    sh(ctx, 0x3FD8u, ZERO, S0, 0x104A);
PSX_LABEL(BFC21FB0):
    // The return of every road but the transfer start's.
    PSX_KERNEL_BLOCK(0x3FDCu, 5);
    lw(ctx, S0, SP, 16);                         // 3FDC
    lw(ctx, S1, SP, 20);
    lw(ctx, RA, SP, 24);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 32);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC21FC4):
    PSX_KERNEL_BLOCK(0x3FF0u, 4);
    lw(ctx, T0, ZERO, 0x4C58);                   // 3FF0 the other port
    addiu(ctx, T1, ZERO, 1);
    subu(ctx, S0, T1, T0);
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x4000u);
}

// The next port: stored, its status tested, the transfer words set up.
PSX_BIOS_ROUTINE(00004000, 0x4) {
    enter_bios(ctx, 0x4000u);
    PSX_KERNEL_BLOCK(0x4000u, 1);
    sw(ctx, 0x4000u, S0, ZERO, 0x4C58);          // 4000 current port
    PSX_FALLTHROUGH_BIOS(0x4004u);
}

PSX_BIOS_ROUTINE(00004004, 0x4) {
    enter_bios(ctx, 0x4004u);
    PSX_KERNEL_BLOCK(0x4004u, 1);
    addiu(ctx, T0, S0, 0x4C4C);                  // 4004
    PSX_FALLTHROUGH_BIOS(0x4008u);
}

PSX_BIOS_ROUTINE(00004008, 0x4) {
    enter_bios(ctx, 0x4008u);
    PSX_KERNEL_BLOCK(0x4008u, 1);
    lbu(ctx, T1, T0, 0);                         // 4008 status byte
    PSX_FALLTHROUGH_BIOS(0x400Cu);
}

PSX_BIOS_ROUTINE(0000400C, 0x4) {
    enter_bios(ctx, 0x400Cu);
    PSX_KERNEL_BLOCK(0x400Cu, 1);
    andi(ctx, T1, T1, 1);                        // 400C idle?
    PSX_FALLTHROUGH_BIOS(0x4010u);
}

PSX_BIOS_ROUTINE(00004010, 0x10) {
    PSX_BIOS_ENTRY(00004010) {
        PSX_RESUME_AT(BFC21FEC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x4010u, 2);
    {
        const bool t = bne(ctx, T1, ZERO);       // 4010 nothing waits
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x3FDCu, 0x4018u);
    }
PSX_LABEL(BFC21FEC):
    PSX_KERNEL_BLOCK(0x4018u, 2);
    sw(ctx, 0x4018u, ZERO, ZERO, 0x4C30);        // 4018 byte counter
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x4020u);
}

PSX_BIOS_ROUTINE(00004020, 0x10) {
    enter_bios(ctx, 0x4020u);
    PSX_KERNEL_BLOCK(0x4020u, 4);
    sw(ctx, 0x4020u, ZERO, ZERO, 0x4C40);        // 4020 fast data path off
    sll(ctx, T2, S0, 2);
    lw(ctx, T3, T2, 0x4C28);                     // the request's buffer
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x4030u);
}

PSX_BIOS_ROUTINE(00004030, 0x10) {
    enter_bios(ctx, 0x4030u);
    PSX_KERNEL_BLOCK(0x4030u, 4);
    sw(ctx, 0x4030u, T3, ZERO, 0x4C38);          // 4030 data cursor
    addiu(ctx, T4, S0, 0x4C4C);
    sw(ctx, 0x4038u, T4, ZERO, 0x4C3C);          // the port's status byte
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x4040u);
}

PSX_BIOS_ROUTINE(00004040, 0xC) {
    enter_bios(ctx, 0x4040u);
    PSX_KERNEL_BLOCK(0x4040u, 3);
    addiu(ctx, T5, T2, 0x4C20);                  // 4040 the port's checksum word
    nop(ctx);
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x404Cu);
}

PSX_BIOS_ROUTINE(0000404C, 0x14) {
    enter_bios(ctx, 0x404Cu);
    PSX_KERNEL_BLOCK(0x404Cu, 5);
    addiu(ctx, A0, ZERO, 1);                     // 404C
    ori(ctx, A1, ZERO, 0xAEB0);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x4060u);
}

// The SIO0 service record requeued at the head of priority 1, then on into
// the card step driver (a0 = 1), whose return ends the service.
PSX_BIOS_ROUTINE(00004060, 0x40) {
    PSX_BIOS_ENTRY(00004060) {
        PSX_RESUME_AT(BFC22040);
        PSX_RESUME_AT(BFC2204C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x4060u, 3);
    sw(ctx, 0x4060u, T5, ZERO, 0x4C34);          // 4060
    jal(ctx, 0x4064u);
    nop(ctx);
    PSX_CALL(kRemoveRecord);
PSX_LABEL(BFC22040):
    PSX_KERNEL_BLOCK(0x406Cu, 3);
    addiu(ctx, A0, ZERO, 1);                     // 406C
    jal(ctx, 0x4070u);
    ori(ctx, A1, ZERO, 0xAEB0);
    PSX_CALL(kAddRecord);
PSX_LABEL(BFC2204C):
    PSX_KERNEL_BLOCK(0x4078u, 10);
    lw(ctx, S0, SP, 16);                         // 4078
    lw(ctx, S1, SP, 20);
    lw(ctx, RA, SP, 24);
    addiu(ctx, SP, SP, 32);
    lui(ctx, V1, 0);                             // 4088
    sw(ctx, 0x408Cu, ZERO, V1, 0x4C48);          // step 0
    lui(ctx, V1, 0);                             // 4090
    sw(ctx, 0x4094u, ZERO, V1, 0x4C50);          // nothing reported yet
    j(ctx);                                      // 4098
    addiu(ctx, A0, ZERO, 1);                     // 409C
    PSX_JUMP_TO(kStepDriver);
}
