// Root-counter interrupt handlers: four verifier and handler pairs in the
// records at 0x45EC-0x461C. A verifier delivers (0xF2000000 + n, 2) for its
// enabled and pending source and answers 1; its handler, when the counter's
// flag in RootCounterAckFlags (0x64FC) is set, acknowledges the source and
// ends the exception through 0x29CC. From 0x1C00 on the handlers are carried
// by small pieces, each entered by its own address.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// VBlank: bit 0, class 0xF2000003.
PSX_BIOS_ROUTINE(00001A74, 0x58) {
    // These cases let the routine be re-entered in the middle, so a label that can be resumed
    // needs its entry here. A label name is the RAM address plus 0xBFC1DFD4: 0x1A8C gives BFC1FA60
    // and 0x1AC4 gives BFC1FA98.
    PSX_BIOS_ENTRY(00001A74) {
        PSX_RESUME_AT(BFC1FA60);
        PSX_RESUME_AT(BFC1FA74);
        PSX_RESUME_AT(BFC1FA88);
        PSX_RESUME_AT(BFC1FA98);
        PSX_BIOS_RESUME_DEFAULT();
    }
    // The second argument counts the instructions of the block, delay slot included: lui, lw, nop,
    // andi, beq and nop make 6. It has to change together with the block.
    PSX_KERNEL_BLOCK(0x1A74u, 6);
    lui(ctx, V1, 0xBF80);                       // 1A74
    lw(ctx, V0, V1, 0x1074);                    // I_MASK
    // The R3000 load delay: the instruction right after a lw can't use the loaded value yet, so a
    // nop stands between the load and the andi.
    nop(ctx);
    andi(ctx, V0, V0, 0x1);
    {
        // V0 is 0 when this branch is taken, and the exit at 0x1AC4 returns it untouched as the
        // answer "not mine". Testing the mask first means that a pending but masked source is
        // refused as well.
        const bool t = beq(ctx, V0, ZERO);      // 1A84
        nop(ctx);
        PSX_BRANCH_AT(t, BFC1FA98, 0x1AC4u, 0x1A8Cu);
    }
PSX_LABEL(BFC1FA60):
    PSX_KERNEL_BLOCK(0x1A8Cu, 5);
    lw(ctx, V0, V1, 0x1070);                    // 1A8C I_STAT
    nop(ctx);
    andi(ctx, V0, V0, 0x1);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1A98
        // The delay slot runs on both paths, so A0 gets the upper half of the class even when
        // nothing is pending. The lower half is added in the delay slot of the call.
        lui(ctx, A0, 0xF200);                   // 1A9C
        PSX_BRANCH_AT(t, BFC1FA98, 0x1AC4u, 0x1AA0u);
    }
PSX_LABEL(BFC1FA74):
    PSX_KERNEL_BLOCK(0x1AA0u, 5);
    // The frame is built only after both tests have passed. The refusing exit therefore needs
    // neither a reload of RA nor a change of SP.
    addiu(ctx, SP, SP, -24);                    // 1AA0
    sw(ctx, 0x1AA4u, RA, SP, 20);
    addiu(ctx, A1, ZERO, 2);
    // The jal leaves RA = 0x1AB4, its own address plus 8, which is the label BFC1FA88. The call
    // overwrites RA, so the caller's value has to be on the stack by now.
    jal(ctx, 0x1AACu);                          // deliver
    addiu(ctx, A0, A0, 3);                      // 1AB0
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1FA88):
    PSX_KERNEL_BLOCK(0x1AB4u, 4);
    lw(ctx, RA, SP, 20);                        // 1AB4
    addiu(ctx, V0, ZERO, 1);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC1FA98):
    PSX_KERNEL_BLOCK(0x1AC4u, 2);
    const u32 t = jr(ctx, RA);                  // 1AC4 v0 = 0
    nop(ctx);
    PSX_JUMP_TO(t);
}

// Timer 2: bit 6, class 0xF2000002.
PSX_BIOS_ROUTINE(00001ACC, 0x58) {
    PSX_BIOS_ENTRY(00001ACC) {
        PSX_RESUME_AT(BFC1FAB8);
        PSX_RESUME_AT(BFC1FACC);
        PSX_RESUME_AT(BFC1FAE0);
        PSX_RESUME_AT(BFC1FAF0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1ACCu, 6);
    lui(ctx, V1, 0xBF80);                       // 1ACC
    lw(ctx, V0, V1, 0x1074);                    // I_MASK
    nop(ctx);
    // With I_MASK = 0x41 and I_STAT = 0x40, the VBlank verifier passes its mask test but fails on
    // I_STAT and answers 0. This one finds 0x40 in both registers and delivers 0xF2000002.
    andi(ctx, V0, V0, 0x40);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1ADC
        nop(ctx);
        PSX_BRANCH_AT(t, BFC1FAF0, 0x1B1Cu, 0x1AE4u);
    }
PSX_LABEL(BFC1FAB8):
    PSX_KERNEL_BLOCK(0x1AE4u, 5);
    lw(ctx, V0, V1, 0x1070);                    // 1AE4 I_STAT
    nop(ctx);
    andi(ctx, V0, V0, 0x40);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1AF0
        lui(ctx, A0, 0xF200);                   // 1AF4
        PSX_BRANCH_AT(t, BFC1FAF0, 0x1B1Cu, 0x1AF8u);
    }
PSX_LABEL(BFC1FACC):
    PSX_KERNEL_BLOCK(0x1AF8u, 5);
    addiu(ctx, SP, SP, -24);                    // 1AF8
    sw(ctx, 0x1AFCu, RA, SP, 20);
    addiu(ctx, A1, ZERO, 2);
    jal(ctx, 0x1B04u);                          // deliver
    addiu(ctx, A0, A0, 2);                      // 1B08
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1FAE0):
    PSX_KERNEL_BLOCK(0x1B0Cu, 4);
    lw(ctx, RA, SP, 20);                        // 1B0C
    addiu(ctx, V0, ZERO, 1);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC1FAF0):
    PSX_KERNEL_BLOCK(0x1B1Cu, 2);
    const u32 t = jr(ctx, RA);                  // 1B1C v0 = 0
    nop(ctx);
    PSX_JUMP_TO(t);
}

// Timer 1: bit 5, class 0xF2000001.
PSX_BIOS_ROUTINE(00001B24, 0x58) {
    PSX_BIOS_ENTRY(00001B24) {
        PSX_RESUME_AT(BFC1FB10);
        PSX_RESUME_AT(BFC1FB24);
        PSX_RESUME_AT(BFC1FB38);
        PSX_RESUME_AT(BFC1FB48);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1B24u, 6);
    lui(ctx, V1, 0xBF80);                       // 1B24
    lw(ctx, V0, V1, 0x1074);                    // I_MASK
    nop(ctx);
    andi(ctx, V0, V0, 0x20);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1B34
        nop(ctx);
        PSX_BRANCH_AT(t, BFC1FB48, 0x1B74u, 0x1B3Cu);
    }
PSX_LABEL(BFC1FB10):
    PSX_KERNEL_BLOCK(0x1B3Cu, 5);
    // V1 still holds the I/O base 0xBF800000 from the first block, so nothing between the two
    // loads may change it.
    lw(ctx, V0, V1, 0x1070);                    // 1B3C I_STAT
    nop(ctx);
    andi(ctx, V0, V0, 0x20);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1B48
        lui(ctx, A0, 0xF200);                   // 1B4C
        PSX_BRANCH_AT(t, BFC1FB48, 0x1B74u, 0x1B50u);
    }
PSX_LABEL(BFC1FB24):
    PSX_KERNEL_BLOCK(0x1B50u, 5);
    addiu(ctx, SP, SP, -24);                    // 1B50
    sw(ctx, 0x1B54u, RA, SP, 20);
    addiu(ctx, A1, ZERO, 2);
    jal(ctx, 0x1B5Cu);                          // deliver
    addiu(ctx, A0, A0, 1);                      // 1B60
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1FB38):
    PSX_KERNEL_BLOCK(0x1B64u, 4);
    lw(ctx, RA, SP, 20);                        // 1B64
    addiu(ctx, V0, ZERO, 1);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC1FB48):
    PSX_KERNEL_BLOCK(0x1B74u, 2);
    const u32 t = jr(ctx, RA);                  // 1B74 v0 = 0
    nop(ctx);
    PSX_JUMP_TO(t);
}

// Timer 0: bit 4, class 0xF2000000.
PSX_BIOS_ROUTINE(00001B7C, 0x54) {
    PSX_BIOS_ENTRY(00001B7C) {
        PSX_RESUME_AT(BFC1FB68);
        PSX_RESUME_AT(BFC1FB7C);
        PSX_RESUME_AT(BFC1FB8C);
        PSX_RESUME_AT(BFC1FB9C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1B7Cu, 6);
    lui(ctx, V1, 0xBF80);                       // 1B7C
    lw(ctx, V0, V1, 0x1074);                    // I_MASK
    nop(ctx);
    andi(ctx, V0, V0, 0x10);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1B8C
        nop(ctx);
        PSX_BRANCH_AT(t, BFC1FB9C, 0x1BC8u, 0x1B94u);
    }
PSX_LABEL(BFC1FB68):
    PSX_KERNEL_BLOCK(0x1B94u, 5);
    lw(ctx, V0, V1, 0x1070);                    // 1B94 I_STAT
    nop(ctx);
    andi(ctx, V0, V0, 0x10);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1BA0
        // The class 0xF2000000 has an empty lower half, so no addiu is needed for A0. The event
        // argument moves into this delay slot and the lui into that of the jal, which makes the
        // routine one instruction shorter than the other verifiers.
        addiu(ctx, A1, ZERO, 2);                // 1BA4
        PSX_BRANCH_AT(t, BFC1FB9C, 0x1BC8u, 0x1BA8u);
    }
PSX_LABEL(BFC1FB7C):
    PSX_KERNEL_BLOCK(0x1BA8u, 4);
    addiu(ctx, SP, SP, -24);                    // 1BA8
    sw(ctx, 0x1BACu, RA, SP, 20);
    jal(ctx, 0x1BB0u);                          // deliver
    lui(ctx, A0, 0xF200);                       // 1BB4
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1FB8C):
    PSX_KERNEL_BLOCK(0x1BB8u, 4);
    lw(ctx, RA, SP, 20);                        // 1BB8
    addiu(ctx, V0, ZERO, 1);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 24);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC1FB9C):
    PSX_KERNEL_BLOCK(0x1BC8u, 2);
    const u32 t = jr(ctx, RA);                  // 1BC8 v0 = 0
    nop(ctx);
    PSX_JUMP_TO(t);
}

// VBlank handler (flag 0x6508).
PSX_BIOS_ROUTINE(00001BD0, 0x34) {
    PSX_BIOS_ENTRY(00001BD0) {
        PSX_RESUME_AT(BFC1FBB8);
        PSX_RESUME_AT(BFC1FBD0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1BD0u, 5);
    lui(ctx, V0, 0);                             // 1BD0
    lw(ctx, V0, V0, 0x6508);                     // 1BD4 the flag
    nop(ctx);                                    // 1BD8
    {
        // The condition has to be taken before the delay slot runs, because the next instruction
        // replaces the flag in V0 with the I/O base. With flag 0 the source stays pending and the
        // handler returns with 0xBF800000 in V0.
        const bool t = beq(ctx, V0, ZERO);       // 1BDC flag 0: back to the walk
        lui(ctx, V0, 0xBF80);                    // 1BE0
        PSX_BRANCH_AT(t, BFC1FBD0, 0x1BFCu, 0x1BE4u);
    }
PSX_LABEL(BFC1FBB8):
    PSX_KERNEL_BLOCK(0x1BE4u, 6);
    addiu(ctx, SP, SP, -24);                     // 1BE4
    // Writing I_STAT clears the bits that are 0 in the written word and keeps the others. -2 is
    // 0xFFFFFFFE, so a pending 0x41 becomes 0x40: the VBlank is acknowledged and timer 2 stays
    // pending.
    addiu(ctx, V1, ZERO, -2);                    // 1BE8
    sw(ctx, 0x1BECu, RA, SP, 20);                // 1BEC
    // The acknowledge has to come before the call, since control isn't expected back from 0x29CC.
    sw(ctx, 0x1BF0u, V1, V0, 0x1070);            // 1BF0 acknowledge
    jal(ctx, 0x1BF4u);                           // 1BF4 end the exception
    nop(ctx);                                    // 1BF8
    PSX_CALL(0x29CCu);
PSX_LABEL(BFC1FBD0):
    PSX_KERNEL_BLOCK(0x1BFCu, 2);
    // This exit serves the flag 0 branch, where RA and SP are still the caller's. It doesn't undo
    // the 24-byte frame of the other path.
    const u32 t = jr(ctx, RA);                   // 1BFC
    nop(ctx);                                    // 1C00
    PSX_JUMP_TO(t);
}

// Timer 2 handler (flag 0x6504).
PSX_BIOS_ROUTINE(00001C00, 0x4) {
    // The word at 0x1C00 is also the delay slot of the VBlank handler's return. Entered by
    // address, it does nothing and runs on into the flag test.
    enter_bios(ctx, 0x1C00u);
    PSX_KERNEL_BLOCK(0x1C00u, 1);
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x1C04u);
}

// The piece spans four instructions, but its block counts five, because the branch also executes
// its delay slot at 0x1C14. Both targets therefore lie beyond that word, and 0x1C30 is a resume
// point inside the piece at 0x1C1C.
PSX_BIOS_ROUTINE(00001C04, 0x10) {
    enter_bios(ctx, 0x1C04u);
    PSX_KERNEL_BLOCK(0x1C04u, 5);
    lui(ctx, V0, 0);
    lw(ctx, V0, V0, 0x6504);
    nop(ctx);
    const bool t = beq(ctx, V0, ZERO);
    lui(ctx, V0, 0xBF80);
    PSX_JUMP_TO(t ? 0x1C30u : 0x1C18u);
}

// Entry for the delay slot word on its own: no flag is tested here, and control goes straight on
// to the acknowledge path.
PSX_BIOS_ROUTINE(00001C14, 0x4) {
    enter_bios(ctx, 0x1C14u);
    PSX_KERNEL_BLOCK(0x1C14u, 1);
    lui(ctx, V0, 0xBF80);
    PSX_FALLTHROUGH_BIOS(0x1C18u);
}

PSX_BIOS_ROUTINE(00001C18, 0x4) {
    enter_bios(ctx, 0x1C18u);
    PSX_KERNEL_BLOCK(0x1C18u, 1);
    addiu(ctx, SP, SP, -24);
    PSX_FALLTHROUGH_BIOS(0x1C1Cu);
}

// Expects SP already lowered by 24 and V0 = 0xBF800000 from the pieces before it. The registers in
// ctx are all that carries state from piece to piece.
PSX_BIOS_ROUTINE(00001C1C, 0x18) {
    PSX_BIOS_ENTRY(00001C1C) {
        PSX_RESUME_AT(BFC1FC04);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1C1Cu, 5);
    // -0x41 is 0xFFFFFFBF, with only bit 6 clear, so the store acknowledges timer 2 alone.
    addiu(ctx, V1, ZERO, -0x41);
    sw(ctx, 0x1C20u, RA, SP, 20);
    sw(ctx, 0x1C24u, V1, V0, 0x1070);
    jal(ctx, 0x1C28u);
    nop(ctx);
    PSX_CALL(0x29CCu);
    PSX_LABEL(BFC1FC04):
    PSX_KERNEL_BLOCK(0x1C30u, 2);
    const u32 t = jr(ctx, RA);
    nop(ctx);
    PSX_JUMP_TO(t);
}

// Timer 1 handler (flag 0x6500).
PSX_BIOS_ROUTINE(00001C34, 0x4) {
    // 0x1C34 doubles as the delay slot of the timer 2 handler's return, as 0x1C00 does for the
    // VBlank.
    enter_bios(ctx, 0x1C34u);
    PSX_KERNEL_BLOCK(0x1C34u, 1);
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x1C38u);
}

PSX_BIOS_ROUTINE(00001C38, 0xC) {
    enter_bios(ctx, 0x1C38u);
    PSX_KERNEL_BLOCK(0x1C38u, 3);
    lui(ctx, V0, 0);
    lw(ctx, V0, V0, 0x6500);
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x1C44u);
}

// Takes the flag in V0 from the piece before and replaces it with the I/O base in the delay slot.
// Flag 0 goes to 0x1C64, the bare return inside the piece at 0x1C58.
PSX_BIOS_ROUTINE(00001C44, 0x4) {
    enter_bios(ctx, 0x1C44u);
    PSX_KERNEL_BLOCK(0x1C44u, 2);
    const bool t = beq(ctx, V0, ZERO);
    lui(ctx, V0, 0xBF80);
    PSX_JUMP_TO(t ? 0x1C64u : 0x1C4Cu);
}

PSX_BIOS_ROUTINE(00001C48, 0x4) {
    enter_bios(ctx, 0x1C48u);
    PSX_KERNEL_BLOCK(0x1C48u, 1);
    lui(ctx, V0, 0xBF80);
    PSX_FALLTHROUGH_BIOS(0x1C4Cu);
}

PSX_BIOS_ROUTINE(00001C4C, 0xC) {
    enter_bios(ctx, 0x1C4Cu);
    PSX_KERNEL_BLOCK(0x1C4Cu, 3);
    addiu(ctx, SP, SP, -24);
    // -0x21 is 0xFFFFFFDF, with only bit 5 clear. The value waits in V1 for the store at 0x1C58.
    addiu(ctx, V1, ZERO, -0x21);
    sw(ctx, 0x1C54u, RA, SP, 20);
    PSX_FALLTHROUGH_BIOS(0x1C58u);
}

// Needs V0 = I/O base, V1 = acknowledge word and RA already saved. The resume entry covers both a
// return to 0x1C64 and the flag 0 branch from 0x1C44.
PSX_BIOS_ROUTINE(00001C58, 0x14) {
    PSX_BIOS_ENTRY(00001C58) {
        PSX_RESUME_AT(BFC1FC38);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1C58u, 3);
    sw(ctx, 0x1C58u, V1, V0, 0x1070);
    jal(ctx, 0x1C5Cu);
    nop(ctx);
    PSX_CALL(0x29CCu);
    PSX_LABEL(BFC1FC38):
    PSX_KERNEL_BLOCK(0x1C64u, 2);
    const u32 t = jr(ctx, RA);
    nop(ctx);
    PSX_JUMP_TO(t);
}

// Timer 0 handler (flag 0x64FC).
PSX_BIOS_ROUTINE(00001C6C, 0x4) {
    enter_bios(ctx, 0x1C6Cu);
    PSX_KERNEL_BLOCK(0x1C6Cu, 1);
    lui(ctx, V0, 0);
    PSX_FALLTHROUGH_BIOS(0x1C70u);
}

// V0 must be 0 from the lui at 0x1C6C, as it is the base of the load.
PSX_BIOS_ROUTINE(00001C70, 0x8) {
    enter_bios(ctx, 0x1C70u);
    PSX_KERNEL_BLOCK(0x1C70u, 2);
    lw(ctx, V0, V0, 0x64FC);
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x1C78u);
}

// From here the timer 0 handler is whole again, so its branch can use a local label instead of a
// jump by address.
PSX_BIOS_ROUTINE(00001C78, 0x28) {
    PSX_BIOS_ENTRY(00001C78) {
        PSX_RESUME_AT(BFC1FC54);
        PSX_RESUME_AT(BFC1FC6C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1C78u, 2);
    {
        const bool t = beq(ctx, V0, ZERO);       // 1C78
        lui(ctx, V0, 0xBF80);                    // 1C7C
        PSX_BRANCH_AT(t, BFC1FC6C, 0x1C98u, 0x1C80u);
    }
PSX_LABEL(BFC1FC54):
    PSX_KERNEL_BLOCK(0x1C80u, 6);
    addiu(ctx, SP, SP, -24);                     // 1C80
    // -0x11 is 0xFFFFFFEF, with only bit 4 clear.
    addiu(ctx, V1, ZERO, -0x11);                 // 1C84
    sw(ctx, 0x1C88u, RA, SP, 20);                // 1C88
    sw(ctx, 0x1C8Cu, V1, V0, 0x1070);            // 1C8C acknowledge
    jal(ctx, 0x1C90u);                           // 1C90 end the exception
    nop(ctx);                                    // 1C94
    PSX_CALL(0x29CCu);
PSX_LABEL(BFC1FC6C):
    PSX_KERNEL_BLOCK(0x1C98u, 2);
    const u32 t = jr(ctx, RA);                   // 1C98
    nop(ctx);                                    // 1C9C
    PSX_JUMP_TO(t);
}
