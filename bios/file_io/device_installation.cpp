// Device installation and removal, the character-device poll that the file
// calls run before every transfer, the device flag query and the cookie word.
// A record's init or deinit word of 0 is not called.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Cookie getter and setter: the word at 0x5F14.
PSX_BIOS_ROUTINE(1FC0414C, 0x8) {
    enter_bios(ctx, 0x1FC0414Cu);
    PSX_BIOS_BLOCK(BFC0414C, 2);
    const u32 t = jr(ctx, RA);                  // BFC0414C
    bios_lw(ctx, 0xBFC04150u, V0, ZERO, 0x5F14);  // BFC04150
    PSX_JUMP_TO(t);
}

PSX_BIOS_ROUTINE(1FC0415C, 0x8) {
    enter_bios(ctx, 0x1FC0415Cu);
    PSX_BIOS_BLOCK(BFC0415C, 2);
    const u32 t = jr(ctx, RA);                  // BFC0415C
    bios_sw(ctx, 0xBFC04160u, A0, ZERO, 0x5F14);  // BFC04160
    PSX_JUMP_TO(t);
}

// Device removal by name: the first used slot whose name compares equal
// (A(17h) with the given name first); its deinit gets the given name, then the
// name word is cleared. 1 when removed, 0 when no slot matched.
PSX_BIOS_ROUTINE(1FC04270, 0x94) {
    PSX_BIOS_ENTRY(1FC04270) {
        PSX_RESUME_AT(BFC04290);
        PSX_RESUME_AT(BFC042A0);
        PSX_RESUME_AT(BFC042B0);
        PSX_RESUME_AT(BFC042B8);
        PSX_RESUME_AT(BFC042C8);
        PSX_RESUME_AT(BFC042D0);
        PSX_RESUME_AT(BFC042DC);
        PSX_RESUME_AT(BFC042E8);
        PSX_RESUME_AT(BFC042EC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04270, 8);
    addiu(ctx, SP, SP, -32);                    // BFC04270
    bios_sw(ctx, 0xBFC04274u, S0, SP, 16);      // BFC04274
    bios_sw(ctx, 0xBFC04278u, S1, SP, 20);      // BFC04278
    bios_sw(ctx, 0xBFC0427Cu, S2, SP, 24);      // BFC0427C
    bios_sw(ctx, 0xBFC04280u, RA, SP, 28);      // BFC04280
    move(ctx, S1, A0);                          // BFC04284 the name
    addiu(ctx, S0, ZERO, 0x5F18);               // BFC04288
    addiu(ctx, S2, ZERO, 0x6238);               // BFC0428C
PSX_LABEL(BFC04290):
    PSX_BIOS_BLOCK(BFC04290, 4);
    bios_lw(ctx, 0xBFC04290u, A1, S0, 0);       // BFC04290
    nop(ctx);                                   // BFC04294
    {
        const bool t = beq(ctx, A1, ZERO);      // BFC04298
        nop(ctx);                               // BFC0429C
        PSX_BRANCH(t, BFC042DC, 0xBFC042A0u);
    }
PSX_LABEL(BFC042A0):
    PSX_BIOS_BLOCK(BFC042A0, 4);
    move(ctx, A0, S1);                          // BFC042A0
    addiu(ctx, T2, ZERO, 0xA0);                 // BFC042A4
    {
        const u32 t = jalr(ctx, 0xBFC042A8u, RA, T2);  // BFC042A8 A(17h)
        addiu(ctx, T1, ZERO, 0x17);             // BFC042AC
        PSX_CALL(t);
    }
PSX_LABEL(BFC042B0):
    PSX_BIOS_BLOCK(BFC042B0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);      // BFC042B0
        nop(ctx);                               // BFC042B4
        PSX_BRANCH(t, BFC042DC, 0xBFC042B8u);
    }
PSX_LABEL(BFC042B8):
    PSX_BIOS_BLOCK(BFC042B8, 4);
    bios_lw(ctx, 0xBFC042B8u, T0, S0, 0x48);    // BFC042B8 deinit
    nop(ctx);                                   // BFC042BC
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC042C0 none: no call
        move(ctx, A0, S1);                      // BFC042C4
        PSX_BRANCH(t, BFC042D0, 0xBFC042C8u);
    }
PSX_LABEL(BFC042C8):
    PSX_BIOS_BLOCK(BFC042C8, 2);
    {
        const u32 t = jalr(ctx, 0xBFC042C8u, RA, T0);  // BFC042C8
        nop(ctx);                               // BFC042CC
        PSX_CALL(t);
    }
PSX_LABEL(BFC042D0):
    PSX_BIOS_BLOCK(BFC042D0, 3);
    bios_sw(ctx, 0xBFC042D0u, ZERO, S0, 0);     // BFC042D0 the slot is free
    j(ctx);                                     // BFC042D4
    addiu(ctx, V0, ZERO, 1);                    // BFC042D8
    PSX_GOTO(BFC042EC);
PSX_LABEL(BFC042DC):
    PSX_BIOS_BLOCK(BFC042DC, 3);
    addiu(ctx, S0, S0, 80);                     // BFC042DC
    {
        const bool t = bne(ctx, S0, S2);        // BFC042E0
        nop(ctx);                               // BFC042E4
        PSX_BRANCH(t, BFC04290, 0xBFC042E8u);
    }
PSX_LABEL(BFC042E8):
    PSX_BIOS_BLOCK(BFC042E8, 1);
    move(ctx, V0, ZERO);                        // BFC042E8
PSX_LABEL(BFC042EC):
    PSX_BIOS_BLOCK(BFC042EC, 6);
    bios_lw(ctx, 0xBFC042ECu, RA, SP, 28);      // BFC042EC
    bios_lw(ctx, 0xBFC042F0u, S2, SP, 24);      // BFC042F0
    bios_lw(ctx, 0xBFC042F4u, S1, SP, 20);      // BFC042F4
    bios_lw(ctx, 0xBFC042F8u, S0, SP, 16);      // BFC042F8
    const u32 t = jr(ctx, RA);                  // BFC042FC
    addiu(ctx, SP, SP, 32);                     // BFC04300
    PSX_JUMP_TO(t);
}

// Character-device poll: ioctl(n, 0x6602, 0) for every descriptor n whose
// status word has bit 0x1000, in number order.
PSX_BIOS_ROUTINE(1FC044D0, 0x60) {
    PSX_BIOS_ENTRY(1FC044D0) {
        PSX_RESUME_AT(BFC044E8);
        PSX_RESUME_AT(BFC044FC);
        PSX_RESUME_AT(BFC04508);
        PSX_RESUME_AT(BFC0450C);
        PSX_RESUME_AT(BFC0451C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC044D0, 6);
    addiu(ctx, SP, SP, -32);                    // BFC044D0
    bios_sw(ctx, 0xBFC044D4u, S0, SP, 16);      // BFC044D4
    bios_sw(ctx, 0xBFC044D8u, S1, SP, 20);      // BFC044D8
    bios_sw(ctx, 0xBFC044DCu, RA, SP, 24);      // BFC044DC
    move(ctx, S0, ZERO);                        // BFC044E0 n
    addiu(ctx, S1, ZERO, 0x6238);               // BFC044E4 its descriptor
PSX_LABEL(BFC044E8):
    PSX_BIOS_BLOCK(BFC044E8, 5);
    bios_lw(ctx, 0xBFC044E8u, T0, S1, 0);       // BFC044E8 status
    nop(ctx);                                   // BFC044EC
    andi(ctx, T0, T0, 0x1000);                  // BFC044F0
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC044F4
        move(ctx, A0, S0);                      // BFC044F8
        PSX_BRANCH(t, BFC0450C, 0xBFC044FCu);
    }
PSX_LABEL(BFC044FC):
    PSX_BIOS_BLOCK(BFC044FC, 3);
    addiu(ctx, A1, ZERO, 0x6602);               // BFC044FC
    jal(ctx, 0xBFC04500u);                      // BFC04500 ioctl
    move(ctx, A2, ZERO);                        // BFC04504
    PSX_CALL(0xBFC04C0Cu);
PSX_LABEL(BFC04508):
    PSX_BIOS_BLOCK(BFC04508, 1);
    nop(ctx);                                   // BFC04508
PSX_LABEL(BFC0450C):
    PSX_BIOS_BLOCK(BFC0450C, 4);
    addiu(ctx, S0, S0, 1);                      // BFC0450C
    sltiu(ctx, T0, S0, 16);                     // BFC04510
    {
        const bool t = bne(ctx, T0, ZERO);      // BFC04514
        addiu(ctx, S1, S1, 44);                 // BFC04518
        PSX_BRANCH(t, BFC044E8, 0xBFC0451Cu);
    }
PSX_LABEL(BFC0451C):
    PSX_BIOS_BLOCK(BFC0451C, 5);
    bios_lw(ctx, 0xBFC0451Cu, RA, SP, 24);      // BFC0451C
    bios_lw(ctx, 0xBFC04520u, S1, SP, 20);      // BFC04520
    bios_lw(ctx, 0xBFC04524u, S0, SP, 16);      // BFC04524
    const u32 t = jr(ctx, RA);                  // BFC04528
    addiu(ctx, SP, SP, 32);                     // BFC0452C
    PSX_JUMP_TO(t);
}

// Device flag query: bit 0x2 of the descriptor's device flags as 0 or 1; 0 for
// a number of 16 or more and for a descriptor that has no device yet.
PSX_BIOS_ROUTINE(1FC0459C, 0x40) {
    PSX_BIOS_ENTRY(1FC0459C) {
        PSX_RESUME_AT(BFC045AC);
        PSX_RESUME_AT(BFC045B4);
        PSX_RESUME_AT(BFC045C4);
        PSX_RESUME_AT(BFC045D0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC0459C, 4);
    addiu(ctx, SP, SP, -24);                    // BFC0459C
    bios_sw(ctx, 0xBFC045A0u, RA, SP, 20);      // BFC045A0
    jal(ctx, 0xBFC045A4u);                      // BFC045A4 descriptor lookup
    nop(ctx);                                   // BFC045A8
    PSX_CALL(0xBFC04304u);
PSX_LABEL(BFC045AC):
    PSX_BIOS_BLOCK(BFC045AC, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // BFC045AC
        nop(ctx);                               // BFC045B0
        PSX_BRANCH(t, BFC045D0, 0xBFC045B4u);
    }
PSX_LABEL(BFC045B4):
    PSX_BIOS_BLOCK(BFC045B4, 4);
    bios_lw(ctx, 0xBFC045B4u, T0, V0, 0x1C);    // BFC045B4 device
    nop(ctx);                                   // BFC045B8
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC045BC
        move(ctx, V0, ZERO);                    // BFC045C0
        PSX_BRANCH(t, BFC045D0, 0xBFC045C4u);
    }
PSX_LABEL(BFC045C4):
    PSX_BIOS_BLOCK(BFC045C4, 3);
    bios_lw(ctx, 0xBFC045C4u, T0, T0, 4);       // BFC045C4 flags
    srl(ctx, T0, T0, 1);                        // BFC045C8
    andi(ctx, V0, T0, 1);                       // BFC045CC
PSX_LABEL(BFC045D0):
    PSX_BIOS_BLOCK(BFC045D0, 3);
    bios_lw(ctx, 0xBFC045D0u, RA, SP, 20);      // BFC045D0
    const u32 t = jr(ctx, RA);                  // BFC045D4
    addiu(ctx, SP, SP, 24);                     // BFC045D8
    PSX_JUMP_TO(t);
}

// Device installation: the record copied whole (A(2Ah)) into the first slot
// whose name word is 0, A(44h), then the copy's init; 1, or 0 when all ten
// slots are in use. Frame 24: s0 at sp+16, ra at sp+20, the record in the
// caller's home slot sp+24.
PSX_BIOS_ROUTINE(1FC045E0, 0x88) {
    PSX_BIOS_ENTRY(1FC045E0) {
        PSX_RESUME_AT(BFC045F8);
        PSX_RESUME_AT(BFC04604);
        PSX_RESUME_AT(BFC04610);
        PSX_RESUME_AT(BFC04618);
        PSX_RESUME_AT(BFC04630);
        PSX_RESUME_AT(BFC0463C);
        PSX_RESUME_AT(BFC0464C);
        PSX_RESUME_AT(BFC04654);
        PSX_RESUME_AT(BFC04658);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC045E0, 6);
    addiu(ctx, SP, SP, -24);                    // BFC045E0
    bios_sw(ctx, 0xBFC045E4u, S0, SP, 16);      // BFC045E4
    bios_sw(ctx, 0xBFC045E8u, RA, SP, 20);      // BFC045E8
    bios_sw(ctx, 0xBFC045ECu, A0, SP, 24);      // BFC045EC
    addiu(ctx, S0, ZERO, 0x5F18);               // BFC045F0
    addiu(ctx, T0, ZERO, 0x6238);               // BFC045F4
PSX_LABEL(BFC045F8):
    PSX_BIOS_BLOCK(BFC045F8, 3);
    bios_lw(ctx, 0xBFC045F8u, T1, S0, 0);       // BFC045F8
    {
        const bool t = beq(ctx, T1, ZERO);      // BFC045FC a free slot
        nop(ctx);                               // BFC04600
        PSX_BRANCH(t, BFC04618, 0xBFC04604u);
    }
PSX_LABEL(BFC04604):
    PSX_BIOS_BLOCK(BFC04604, 3);
    addiu(ctx, S0, S0, 80);                     // BFC04604
    {
        const bool t = bne(ctx, S0, T0);        // BFC04608
        nop(ctx);                               // BFC0460C
        PSX_BRANCH(t, BFC045F8, 0xBFC04610u);
    }
PSX_LABEL(BFC04610):
    PSX_BIOS_BLOCK(BFC04610, 2);
    j(ctx);                                     // BFC04610 full
    move(ctx, V0, ZERO);                        // BFC04614
    PSX_GOTO(BFC04658);
PSX_LABEL(BFC04618):
    PSX_BIOS_BLOCK(BFC04618, 6);
    move(ctx, A0, S0);                          // BFC04618
    bios_lw(ctx, 0xBFC0461Cu, A1, SP, 24);      // BFC0461C
    addiu(ctx, A2, ZERO, 80);                   // BFC04620
    addiu(ctx, T2, ZERO, 0xA0);                 // BFC04624
    {
        const u32 t = jalr(ctx, 0xBFC04628u, RA, T2);  // BFC04628 A(2Ah)
        addiu(ctx, T1, ZERO, 0x2A);             // BFC0462C
        PSX_CALL(t);
    }
PSX_LABEL(BFC04630):
    PSX_BIOS_BLOCK(BFC04630, 3);
    addiu(ctx, T2, ZERO, 0xA0);                 // BFC04630
    {
        const u32 t = jalr(ctx, 0xBFC04634u, RA, T2);  // BFC04634 A(44h)
        addiu(ctx, T1, ZERO, 0x44);             // BFC04638
        PSX_CALL(t);
    }
PSX_LABEL(BFC0463C):
    PSX_BIOS_BLOCK(BFC0463C, 4);
    bios_lw(ctx, 0xBFC0463Cu, T0, S0, 0x10);    // BFC0463C init
    nop(ctx);                                   // BFC04640
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC04644 none: no call
        nop(ctx);                               // BFC04648
        PSX_BRANCH(t, BFC04654, 0xBFC0464Cu);
    }
PSX_LABEL(BFC0464C):
    PSX_BIOS_BLOCK(BFC0464C, 2);
    {
        const u32 t = jalr(ctx, 0xBFC0464Cu, RA, T0);  // BFC0464C
        nop(ctx);                               // BFC04650
        PSX_CALL(t);
    }
PSX_LABEL(BFC04654):
    PSX_BIOS_BLOCK(BFC04654, 1);
    addiu(ctx, V0, ZERO, 1);                    // BFC04654
PSX_LABEL(BFC04658):
    PSX_BIOS_BLOCK(BFC04658, 4);
    bios_lw(ctx, 0xBFC04658u, RA, SP, 20);      // BFC04658
    bios_lw(ctx, 0xBFC0465Cu, S0, SP, 16);      // BFC0465C
    const u32 t = jr(ctx, RA);                  // BFC04660
    addiu(ctx, SP, SP, 24);                     // BFC04664
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x47);
