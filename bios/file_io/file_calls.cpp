// The descriptor calls of the file layer: open, lseek, read, write, close and
// ioctl. They check the descriptor, keep its transfer fields and position, and
// hand the work to the operations of the descriptor's device record. Errors go
// to the word 0x4BF0.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// open(path, mode): a free descriptor, the path split into device, unit and
// file name, the mode stored before the device's open runs; the descriptor's
// number, or -1 (errno 24 none free, 19 no such device, else the device's).
// Frame 40: the device word at sp+16, the unit at sp+20, s0 at sp+24, ra at
// sp+28, path and mode in the caller's home slots sp+40 and sp+44.
PSX_BIOS_ROUTINE(1FC046C0, 0xC0) {
    PSX_BIOS_ENTRY(1FC046C0) {
        PSX_RESUME_AT(BFC046DC);
        PSX_RESUME_AT(BFC046E8);
        PSX_RESUME_AT(BFC046F0);
        PSX_RESUME_AT(BFC04700);
        PSX_RESUME_AT(BFC0470C);
        PSX_RESUME_AT(BFC0471C);
        PSX_RESUME_AT(BFC0474C);
        PSX_RESUME_AT(BFC04754);
        PSX_RESUME_AT(BFC04760);
        PSX_RESUME_AT(BFC04768);
        PSX_RESUME_AT(BFC04770);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC046C0, 7);
    addiu(ctx, SP, SP, -40);                    // BFC046C0
    bios_sw(ctx, 0xBFC046C4u, S0, SP, 24);      // BFC046C4
    bios_sw(ctx, 0xBFC046C8u, RA, SP, 28);      // BFC046C8
    bios_sw(ctx, 0xBFC046CCu, A0, SP, 40);      // BFC046CC
    bios_sw(ctx, 0xBFC046D0u, A1, SP, 44);      // BFC046D0
    jal(ctx, 0xBFC046D4u);                      // BFC046D4 descriptor allocation
    nop(ctx);                                   // BFC046D8
    PSX_CALL(0xBFC04374u);
PSX_LABEL(BFC046DC):
    PSX_BIOS_BLOCK(BFC046DC, 3);
    move(ctx, S0, V0);                          // BFC046DC
    {
        const bool t = bne(ctx, V0, ZERO);      // BFC046E0
        nop(ctx);                               // BFC046E4
        PSX_BRANCH(t, BFC046F0, 0xBFC046E8u);
    }
PSX_LABEL(BFC046E8):
    PSX_BIOS_BLOCK(BFC046E8, 2);
    j(ctx);                                     // BFC046E8 none free
    addiu(ctx, T0, ZERO, 24);                   // BFC046EC
    PSX_GOTO(BFC04768);
PSX_LABEL(BFC046F0):
    PSX_BIOS_BLOCK(BFC046F0, 4);
    bios_lw(ctx, 0xBFC046F0u, A0, SP, 40);      // BFC046F0
    addiu(ctx, A1, SP, 16);                     // BFC046F4
    jal(ctx, 0xBFC046F8u);                      // BFC046F8 path parser
    addiu(ctx, A2, SP, 20);                     // BFC046FC
    PSX_CALL(0xBFC043D0u);
PSX_LABEL(BFC04700):
    PSX_BIOS_BLOCK(BFC04700, 3);
    addiu(ctx, T0, ZERO, -1);                   // BFC04700
    {
        const bool t = bne(ctx, V0, T0);        // BFC04704
        nop(ctx);                               // BFC04708
        PSX_BRANCH(t, BFC0471C, 0xBFC0470Cu);
    }
PSX_LABEL(BFC0470C):
    PSX_BIOS_BLOCK(BFC0470C, 3);
    bios_sw(ctx, 0xBFC0470Cu, ZERO, S0, 0);     // BFC0470C freed again
    j(ctx);                                     // BFC04710 no such device
    addiu(ctx, T0, ZERO, 19);                   // BFC04714
    PSX_GOTO(BFC04768);
PSX_LABEL(BFC0471C):
    PSX_BIOS_BLOCK(BFC0471C, 12);
    move(ctx, A1, V0);                          // BFC0471C the file name
    bios_lw(ctx, 0xBFC04720u, A2, SP, 44);      // BFC04720 mode
    bios_sw(ctx, 0xBFC04724u, A2, S0, 0x00);    // BFC04724 status
    bios_lw(ctx, 0xBFC04728u, T0, SP, 20);      // BFC04728
    bios_sw(ctx, 0xBFC0472Cu, T0, S0, 0x04);    // BFC0472C unit
    bios_lw(ctx, 0xBFC04730u, T1, SP, 16);      // BFC04730
    bios_sw(ctx, 0xBFC04734u, T1, S0, 0x1C);    // BFC04734 device
    bios_lw(ctx, 0xBFC04738u, T2, T1, 0x04);    // BFC04738
    bios_sw(ctx, 0xBFC0473Cu, T2, S0, 0x14);    // BFC0473C device flags
    bios_lw(ctx, 0xBFC04740u, T3, T1, 0x14);    // BFC04740 open operation
    {
        const u32 t = jalr(ctx, 0xBFC04744u, RA, T3);  // BFC04744
        move(ctx, A0, S0);                      // BFC04748
        PSX_CALL(t);
    }
PSX_LABEL(BFC0474C):
    PSX_BIOS_BLOCK(BFC0474C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);      // BFC0474C
        nop(ctx);                               // BFC04750
        PSX_BRANCH(t, BFC04760, 0xBFC04754u);
    }
PSX_LABEL(BFC04754):
    PSX_BIOS_BLOCK(BFC04754, 3);
    bios_sw(ctx, 0xBFC04754u, ZERO, S0, 0x10);  // BFC04754 position 0
    j(ctx);                                     // BFC04758
    bios_lw(ctx, 0xBFC0475Cu, V0, S0, 0x28);    // BFC0475C its number
    PSX_GOTO(BFC04770);
PSX_LABEL(BFC04760):
    PSX_BIOS_BLOCK(BFC04760, 2);
    bios_lw(ctx, 0xBFC04760u, T0, S0, 0x18);    // BFC04760 the device's error
    bios_sw(ctx, 0xBFC04764u, ZERO, S0, 0);     // BFC04764 freed again
PSX_LABEL(BFC04768):
    PSX_BIOS_BLOCK(BFC04768, 2);
    bios_sw(ctx, 0xBFC04768u, T0, ZERO, 0x4BF0);  // BFC04768 errno
    addiu(ctx, V0, ZERO, -1);                   // BFC0476C
PSX_LABEL(BFC04770):
    PSX_BIOS_BLOCK(BFC04770, 4);
    bios_lw(ctx, 0xBFC04770u, RA, SP, 28);      // BFC04770
    bios_lw(ctx, 0xBFC04774u, S0, SP, 24);      // BFC04774
    const u32 t = jr(ctx, RA);                  // BFC04778
    addiu(ctx, SP, SP, 40);                     // BFC0477C
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x32);

// lseek(fd, offset, whence): whence 0 sets, 1 adds, 2 leaves the position;
// another whence prints its ROM text and gives errno 22 (and error word 22).
// Frame 32: the descriptor at sp+16, ra at sp+20; offset and whence in the
// caller's home slots sp+36 and sp+40.
PSX_BIOS_ROUTINE(1FC04790, 0xAC) {
    PSX_BIOS_ENTRY(1FC04790) {
        PSX_RESUME_AT(BFC047A8);
        PSX_RESUME_AT(BFC047B0);
        PSX_RESUME_AT(BFC047C0);
        PSX_RESUME_AT(BFC047D0);
        PSX_RESUME_AT(BFC047D8);
        PSX_RESUME_AT(BFC047E4);
        PSX_RESUME_AT(BFC047F4);
        PSX_RESUME_AT(BFC047FC);
        PSX_RESUME_AT(BFC0480C);
        PSX_RESUME_AT(BFC0481C);
        PSX_RESUME_AT(BFC04820);
        PSX_RESUME_AT(BFC0482C);
        PSX_RESUME_AT(BFC04830);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04790, 6);
    addiu(ctx, SP, SP, -32);                    // BFC04790
    bios_sw(ctx, 0xBFC04794u, RA, SP, 20);      // BFC04794
    bios_sw(ctx, 0xBFC04798u, A1, SP, 36);      // BFC04798
    bios_sw(ctx, 0xBFC0479Cu, A2, SP, 40);      // BFC0479C
    jal(ctx, 0xBFC047A0u);                      // BFC047A0 descriptor lookup
    nop(ctx);                                   // BFC047A4
    PSX_CALL(0xBFC04304u);
PSX_LABEL(BFC047A8):
    PSX_BIOS_BLOCK(BFC047A8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // BFC047A8
        nop(ctx);                               // BFC047AC
        PSX_BRANCH(t, BFC0481C, 0xBFC047B0u);
    }
PSX_LABEL(BFC047B0):
    PSX_BIOS_BLOCK(BFC047B0, 4);
    bios_lw(ctx, 0xBFC047B0u, T0, V0, 0);       // BFC047B0 status
    nop(ctx);                                   // BFC047B4
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC047B8
        nop(ctx);                               // BFC047BC
        PSX_BRANCH(t, BFC0481C, 0xBFC047C0u);
    }
PSX_LABEL(BFC047C0):
    PSX_BIOS_BLOCK(BFC047C0, 4);
    bios_lw(ctx, 0xBFC047C0u, A1, SP, 36);      // BFC047C0
    bios_lw(ctx, 0xBFC047C4u, A2, SP, 40);      // BFC047C4
    {
        const bool t = bne(ctx, A2, ZERO);      // BFC047C8
        nop(ctx);                               // BFC047CC
        PSX_BRANCH(t, BFC047D8, 0xBFC047D0u);
    }
PSX_LABEL(BFC047D0):
    PSX_BIOS_BLOCK(BFC047D0, 2);
    j(ctx);                                     // BFC047D0 whence 0
    bios_sw(ctx, 0xBFC047D4u, A1, V0, 0x10);    // BFC047D4
    PSX_GOTO(BFC0482C);
PSX_LABEL(BFC047D8):
    PSX_BIOS_BLOCK(BFC047D8, 3);
    addiu(ctx, T0, ZERO, 1);                    // BFC047D8
    {
        const bool t = bne(ctx, A2, T0);        // BFC047DC
        addiu(ctx, T0, ZERO, 2);                // BFC047E0
        PSX_BRANCH(t, BFC047F4, 0xBFC047E4u);
    }
PSX_LABEL(BFC047E4):
    PSX_BIOS_BLOCK(BFC047E4, 4);
    bios_lw(ctx, 0xBFC047E4u, T1, V0, 0x10);    // BFC047E4 whence 1
    addu(ctx, T1, T1, A1);                      // BFC047E8
    j(ctx);                                     // BFC047EC
    bios_sw(ctx, 0xBFC047F0u, T1, V0, 0x10);    // BFC047F0
    PSX_GOTO(BFC0482C);
PSX_LABEL(BFC047F4):
    PSX_BIOS_BLOCK(BFC047F4, 2);
    {
        const bool t = beq(ctx, A2, T0);        // BFC047F4 whence 2: unchanged
        nop(ctx);                               // BFC047F8
        PSX_BRANCH(t, BFC0482C, 0xBFC047FCu);
    }
PSX_LABEL(BFC047FC):
    PSX_BIOS_BLOCK(BFC047FC, 4);
    bios_sw(ctx, 0xBFC047FCu, V0, SP, 16);      // BFC047FC
    lui(ctx, A0, 0xBFC1);                       // BFC04800
    jal(ctx, 0xBFC04804u);                      // BFC04804 print forwarder
    addiu(ctx, A0, A0, -0x6894);                // BFC04808 0xBFC0976C
    PSX_CALL(0xBFC06990u);
PSX_LABEL(BFC0480C):
    PSX_BIOS_BLOCK(BFC0480C, 4);
    addiu(ctx, T0, ZERO, 22);                   // BFC0480C
    bios_lw(ctx, 0xBFC04810u, V0, SP, 16);      // BFC04810
    j(ctx);                                     // BFC04814
    bios_sw(ctx, 0xBFC04818u, T0, V0, 0x18);    // BFC04818 error word
    PSX_GOTO(BFC04820);
PSX_LABEL(BFC0481C):
    PSX_BIOS_BLOCK(BFC0481C, 1);
    addiu(ctx, T0, ZERO, 9);                    // BFC0481C bad descriptor
PSX_LABEL(BFC04820):
    PSX_BIOS_BLOCK(BFC04820, 3);
    bios_sw(ctx, 0xBFC04820u, T0, ZERO, 0x4BF0);  // BFC04820 errno
    j(ctx);                                     // BFC04824
    addiu(ctx, V0, ZERO, -1);                   // BFC04828
    PSX_GOTO(BFC04830);
PSX_LABEL(BFC0482C):
    PSX_BIOS_BLOCK(BFC0482C, 1);
    bios_lw(ctx, 0xBFC0482Cu, V0, V0, 0x10);    // BFC0482C the position
PSX_LABEL(BFC04830):
    PSX_BIOS_BLOCK(BFC04830, 3);
    bios_lw(ctx, 0xBFC04830u, RA, SP, 20);      // BFC04830
    const u32 t = jr(ctx, RA);                  // BFC04834
    addiu(ctx, SP, SP, 32);                     // BFC04838
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x33);

// read(fd, buffer, count): the character-device poll, then the device's own
// read (flag 0x10 in the descriptor's copy: its result as it stands) or the
// transfer in direction 1 with buffer and count in the descriptor, in whole
// blocks on a block device (a position off a block boundary prints its ROM
// text and gives -1). A positive transfer result advances the position; a
// negative one sets errno from the descriptor's error word.
// Frame 32: s0 at sp+16, ra at sp+20; buffer and count in the home slots.
PSX_BIOS_ROUTINE(1FC04840, 0x120) {
    PSX_BIOS_ENTRY(1FC04840) {
        PSX_RESUME_AT(BFC0485C);
        PSX_RESUME_AT(BFC04868);
        PSX_RESUME_AT(BFC04874);
        PSX_RESUME_AT(BFC0487C);
        PSX_RESUME_AT(BFC0488C);
        PSX_RESUME_AT(BFC048A4);
        PSX_RESUME_AT(BFC048AC);
        PSX_RESUME_AT(BFC048B4);
        PSX_RESUME_AT(BFC048D4);
        PSX_RESUME_AT(BFC048E8);
        PSX_RESUME_AT(BFC048F0);
        PSX_RESUME_AT(BFC04904);
        PSX_RESUME_AT(BFC0490C);
        PSX_RESUME_AT(BFC0491C);
        PSX_RESUME_AT(BFC04924);
        PSX_RESUME_AT(BFC04930);
        PSX_RESUME_AT(BFC0493C);
        PSX_RESUME_AT(BFC04944);
        PSX_RESUME_AT(BFC04950);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04840, 7);
    addiu(ctx, SP, SP, -32);                    // BFC04840
    bios_sw(ctx, 0xBFC04844u, S0, SP, 16);      // BFC04844
    bios_sw(ctx, 0xBFC04848u, RA, SP, 20);      // BFC04848
    bios_sw(ctx, 0xBFC0484Cu, A1, SP, 36);      // BFC0484C
    bios_sw(ctx, 0xBFC04850u, A2, SP, 40);      // BFC04850
    jal(ctx, 0xBFC04854u);                      // BFC04854 descriptor lookup
    nop(ctx);                                   // BFC04858
    PSX_CALL(0xBFC04304u);
PSX_LABEL(BFC0485C):
    PSX_BIOS_BLOCK(BFC0485C, 3);
    move(ctx, S0, V0);                          // BFC0485C
    {
        const bool t = beq(ctx, V0, ZERO);      // BFC04860
        nop(ctx);                               // BFC04864
        PSX_BRANCH(t, BFC04944, 0xBFC04868u);
    }
PSX_LABEL(BFC04868):
    PSX_BIOS_BLOCK(BFC04868, 3);
    bios_lw(ctx, 0xBFC04868u, T0, S0, 0);       // BFC04868 status
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC0486C
        nop(ctx);                               // BFC04870
        PSX_BRANCH(t, BFC04944, 0xBFC04874u);
    }
PSX_LABEL(BFC04874):
    PSX_BIOS_BLOCK(BFC04874, 2);
    jal(ctx, 0xBFC04874u);                      // BFC04874 character-device poll
    nop(ctx);                                   // BFC04878
    PSX_CALL(0xBFC044D0u);
PSX_LABEL(BFC0487C):
    PSX_BIOS_BLOCK(BFC0487C, 4);
    bios_lw(ctx, 0xBFC0487Cu, T0, S0, 0x14);    // BFC0487C device flags
    andi(ctx, T0, T0, 0x10);                    // BFC04880
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC04884
        bios_lw(ctx, 0xBFC04888u, T1, S0, 0x1C);  // BFC04888 the device
        PSX_BRANCH(t, BFC048B4, 0xBFC0488Cu);
    }
PSX_LABEL(BFC0488C):
    PSX_BIOS_BLOCK(BFC0488C, 6);
    move(ctx, A0, S0);                          // BFC0488C
    bios_lw(ctx, 0xBFC04890u, A1, SP, 36);      // BFC04890
    bios_lw(ctx, 0xBFC04894u, A2, SP, 40);      // BFC04894
    bios_lw(ctx, 0xBFC04898u, T1, T1, 0x24);  // BFC04898 the device's own operation
    {
        const u32 t = jalr(ctx, 0xBFC0489Cu, RA, T1);  // BFC0489C
        nop(ctx);                               // BFC048A0
        PSX_CALL(t);
    }
PSX_LABEL(BFC048A4):
    PSX_BIOS_BLOCK(BFC048A4, 2);
    {
        const bool t = bltz(ctx, V0);           // BFC048A4
        nop(ctx);                               // BFC048A8
        PSX_BRANCH(t, BFC04924, 0xBFC048ACu);
    }
PSX_LABEL(BFC048AC):
    PSX_BIOS_BLOCK(BFC048AC, 2);
    j(ctx);                                     // BFC048AC
    nop(ctx);                                   // BFC048B0
    PSX_GOTO(BFC04950);
PSX_LABEL(BFC048B4):
    PSX_BIOS_BLOCK(BFC048B4, 8);
    bios_lw(ctx, 0xBFC048B4u, A1, SP, 36);      // BFC048B4
    bios_lw(ctx, 0xBFC048B8u, A2, SP, 40);      // BFC048B8
    bios_sw(ctx, 0xBFC048BCu, A1, S0, 0x08);    // BFC048BC buffer
    bios_sw(ctx, 0xBFC048C0u, A2, S0, 0x0C);    // BFC048C0 count
    bios_lw(ctx, 0xBFC048C4u, T2, T1, 0x04);    // BFC048C4 the record's flags
    andi(ctx, T2, T2, 4);                       // BFC048C8
    {
        const bool t = beq(ctx, T2, ZERO);      // BFC048CC not a block device
        bios_lw(ctx, 0xBFC048D0u, T3, T1, 0x08);  // BFC048D0 block size
        PSX_BRANCH(t, BFC048F0, 0xBFC048D4u);
    }
PSX_LABEL(BFC048D4):
    PSX_BIOS_BLOCK(BFC048D4, 5);
    bios_lw(ctx, 0xBFC048D4u, T4, S0, 0x10);    // BFC048D4 position
    divu(ctx, T4, T3);                          // BFC048D8
    mfhi(ctx, T5);                              // BFC048DC
    {
        const bool t = bne(ctx, T5, ZERO);      // BFC048E0 not on a block
        divu(ctx, A2, T3);                      // BFC048E4
        PSX_BRANCH(t, BFC04930, 0xBFC048E8u);
    }
PSX_LABEL(BFC048E8):
    PSX_BIOS_BLOCK(BFC048E8, 2);
    mflo(ctx, T6);                              // BFC048E8 whole blocks
    bios_sw(ctx, 0xBFC048ECu, T6, S0, 0x0C);    // BFC048EC
PSX_LABEL(BFC048F0):
    PSX_BIOS_BLOCK(BFC048F0, 5);
    bios_lw(ctx, 0xBFC048F0u, T1, S0, 0x1C);    // BFC048F0
    move(ctx, A0, S0);                          // BFC048F4
    bios_lw(ctx, 0xBFC048F8u, T1, T1, 0x18);    // BFC048F8 transfer
    {
        const u32 t = jalr(ctx, 0xBFC048FCu, RA, T1);  // BFC048FC
        addiu(ctx, A1, ZERO, 1);        // BFC04900
        PSX_CALL(t);
    }
PSX_LABEL(BFC04904):
    PSX_BIOS_BLOCK(BFC04904, 2);
    {
        const bool t = blez(ctx, V0);           // BFC04904
        nop(ctx);                               // BFC04908
        PSX_BRANCH(t, BFC0491C, 0xBFC0490Cu);
    }
PSX_LABEL(BFC0490C):
    PSX_BIOS_BLOCK(BFC0490C, 4);
    bios_lw(ctx, 0xBFC0490Cu, T0, S0, 0x10);    // BFC0490C
    addu(ctx, T0, T0, V0);                      // BFC04910
    j(ctx);                                     // BFC04914
    bios_sw(ctx, 0xBFC04918u, T0, S0, 0x10);    // BFC04918 position advanced
    PSX_GOTO(BFC04950);
PSX_LABEL(BFC0491C):
    PSX_BIOS_BLOCK(BFC0491C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // BFC0491C
        nop(ctx);                               // BFC04920
        PSX_BRANCH(t, BFC04950, 0xBFC04924u);
    }
PSX_LABEL(BFC04924):
    PSX_BIOS_BLOCK(BFC04924, 3);
    bios_lw(ctx, 0xBFC04924u, T0, S0, 0x18);    // BFC04924 the device's error
    j(ctx);                                     // BFC04928
    bios_sw(ctx, 0xBFC0492Cu, T0, ZERO, 0x4BF0);  // BFC0492C errno
    PSX_GOTO(BFC04950);
PSX_LABEL(BFC04930):
    PSX_BIOS_BLOCK(BFC04930, 3);
    lui(ctx, A0, 0xBFC1);                       // BFC04930
    jal(ctx, 0xBFC04934u);                      // BFC04934 print forwarder
    addiu(ctx, A0, A0, -0x6880);                // BFC04938 0xBFC09780
    PSX_CALL(0xBFC06990u);
PSX_LABEL(BFC0493C):
    PSX_BIOS_BLOCK(BFC0493C, 2);
    j(ctx);                                     // BFC0493C
    addiu(ctx, V0, ZERO, -1);                   // BFC04940
    PSX_GOTO(BFC04950);
PSX_LABEL(BFC04944):
    PSX_BIOS_BLOCK(BFC04944, 3);
    addiu(ctx, T0, ZERO, 9);                    // BFC04944 bad descriptor
    bios_sw(ctx, 0xBFC04948u, T0, ZERO, 0x4BF0);  // BFC04948
    addiu(ctx, V0, ZERO, -1);                   // BFC0494C
PSX_LABEL(BFC04950):
    PSX_BIOS_BLOCK(BFC04950, 4);
    bios_lw(ctx, 0xBFC04950u, RA, SP, 20);      // BFC04950
    bios_lw(ctx, 0xBFC04954u, S0, SP, 16);      // BFC04954
    const u32 t = jr(ctx, RA);                  // BFC04958
    addiu(ctx, SP, SP, 32);                     // BFC0495C
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x34);

// write(fd, buffer, count): read's routine with the device's own write and
// direction 2.
PSX_BIOS_ROUTINE(1FC04974, 0x120) {
    PSX_BIOS_ENTRY(1FC04974) {
        PSX_RESUME_AT(BFC04990);
        PSX_RESUME_AT(BFC0499C);
        PSX_RESUME_AT(BFC049A8);
        PSX_RESUME_AT(BFC049B0);
        PSX_RESUME_AT(BFC049C0);
        PSX_RESUME_AT(BFC049D8);
        PSX_RESUME_AT(BFC049E0);
        PSX_RESUME_AT(BFC049E8);
        PSX_RESUME_AT(BFC04A08);
        PSX_RESUME_AT(BFC04A1C);
        PSX_RESUME_AT(BFC04A24);
        PSX_RESUME_AT(BFC04A38);
        PSX_RESUME_AT(BFC04A40);
        PSX_RESUME_AT(BFC04A50);
        PSX_RESUME_AT(BFC04A58);
        PSX_RESUME_AT(BFC04A64);
        PSX_RESUME_AT(BFC04A70);
        PSX_RESUME_AT(BFC04A78);
        PSX_RESUME_AT(BFC04A84);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04974, 7);
    addiu(ctx, SP, SP, -32);                    // BFC04974
    bios_sw(ctx, 0xBFC04978u, S0, SP, 16);      // BFC04978
    bios_sw(ctx, 0xBFC0497Cu, RA, SP, 20);      // BFC0497C
    bios_sw(ctx, 0xBFC04980u, A1, SP, 36);      // BFC04980
    bios_sw(ctx, 0xBFC04984u, A2, SP, 40);      // BFC04984
    jal(ctx, 0xBFC04988u);                      // BFC04988 descriptor lookup
    nop(ctx);                                   // BFC0498C
    PSX_CALL(0xBFC04304u);
PSX_LABEL(BFC04990):
    PSX_BIOS_BLOCK(BFC04990, 3);
    move(ctx, S0, V0);                          // BFC04990
    {
        const bool t = beq(ctx, V0, ZERO);      // BFC04994
        nop(ctx);                               // BFC04998
        PSX_BRANCH(t, BFC04A78, 0xBFC0499Cu);
    }
PSX_LABEL(BFC0499C):
    PSX_BIOS_BLOCK(BFC0499C, 3);
    bios_lw(ctx, 0xBFC0499Cu, T0, S0, 0);       // BFC0499C status
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC049A0
        nop(ctx);                               // BFC049A4
        PSX_BRANCH(t, BFC04A78, 0xBFC049A8u);
    }
PSX_LABEL(BFC049A8):
    PSX_BIOS_BLOCK(BFC049A8, 2);
    jal(ctx, 0xBFC049A8u);                      // BFC049A8 character-device poll
    nop(ctx);                                   // BFC049AC
    PSX_CALL(0xBFC044D0u);
PSX_LABEL(BFC049B0):
    PSX_BIOS_BLOCK(BFC049B0, 4);
    bios_lw(ctx, 0xBFC049B0u, T0, S0, 0x14);    // BFC049B0 device flags
    andi(ctx, T0, T0, 0x10);                    // BFC049B4
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC049B8
        bios_lw(ctx, 0xBFC049BCu, T1, S0, 0x1C);  // BFC049BC the device
        PSX_BRANCH(t, BFC049E8, 0xBFC049C0u);
    }
PSX_LABEL(BFC049C0):
    PSX_BIOS_BLOCK(BFC049C0, 6);
    move(ctx, A0, S0);                          // BFC049C0
    bios_lw(ctx, 0xBFC049C4u, A1, SP, 36);      // BFC049C4
    bios_lw(ctx, 0xBFC049C8u, A2, SP, 40);      // BFC049C8
    bios_lw(ctx, 0xBFC049CCu, T1, T1, 0x28);  // BFC049CC the device's own operation
    {
        const u32 t = jalr(ctx, 0xBFC049D0u, RA, T1);  // BFC049D0
        nop(ctx);                               // BFC049D4
        PSX_CALL(t);
    }
PSX_LABEL(BFC049D8):
    PSX_BIOS_BLOCK(BFC049D8, 2);
    {
        const bool t = bltz(ctx, V0);           // BFC049D8
        nop(ctx);                               // BFC049DC
        PSX_BRANCH(t, BFC04A58, 0xBFC049E0u);
    }
PSX_LABEL(BFC049E0):
    PSX_BIOS_BLOCK(BFC049E0, 2);
    j(ctx);                                     // BFC049E0
    nop(ctx);                                   // BFC049E4
    PSX_GOTO(BFC04A84);
PSX_LABEL(BFC049E8):
    PSX_BIOS_BLOCK(BFC049E8, 8);
    bios_lw(ctx, 0xBFC049E8u, A1, SP, 36);      // BFC049E8
    bios_lw(ctx, 0xBFC049ECu, A2, SP, 40);      // BFC049EC
    bios_sw(ctx, 0xBFC049F0u, A1, S0, 0x08);    // BFC049F0 buffer
    bios_sw(ctx, 0xBFC049F4u, A2, S0, 0x0C);    // BFC049F4 count
    bios_lw(ctx, 0xBFC049F8u, T2, T1, 0x04);    // BFC049F8 the record's flags
    andi(ctx, T2, T2, 4);                       // BFC049FC
    {
        const bool t = beq(ctx, T2, ZERO);      // BFC04A00 not a block device
        bios_lw(ctx, 0xBFC04A04u, T3, T1, 0x08);  // BFC04A04 block size
        PSX_BRANCH(t, BFC04A24, 0xBFC04A08u);
    }
PSX_LABEL(BFC04A08):
    PSX_BIOS_BLOCK(BFC04A08, 5);
    bios_lw(ctx, 0xBFC04A08u, T4, S0, 0x10);    // BFC04A08 position
    divu(ctx, T4, T3);                          // BFC04A0C
    mfhi(ctx, T5);                              // BFC04A10
    {
        const bool t = bne(ctx, T5, ZERO);      // BFC04A14 not on a block
        divu(ctx, A2, T3);                      // BFC04A18
        PSX_BRANCH(t, BFC04A64, 0xBFC04A1Cu);
    }
PSX_LABEL(BFC04A1C):
    PSX_BIOS_BLOCK(BFC04A1C, 2);
    mflo(ctx, T6);                              // BFC04A1C whole blocks
    bios_sw(ctx, 0xBFC04A20u, T6, S0, 0x0C);    // BFC04A20
PSX_LABEL(BFC04A24):
    PSX_BIOS_BLOCK(BFC04A24, 5);
    bios_lw(ctx, 0xBFC04A24u, T1, S0, 0x1C);    // BFC04A24
    move(ctx, A0, S0);                          // BFC04A28
    bios_lw(ctx, 0xBFC04A2Cu, T1, T1, 0x18);    // BFC04A2C transfer
    {
        const u32 t = jalr(ctx, 0xBFC04A30u, RA, T1);  // BFC04A30
        addiu(ctx, A1, ZERO, 2);        // BFC04A34
        PSX_CALL(t);
    }
PSX_LABEL(BFC04A38):
    PSX_BIOS_BLOCK(BFC04A38, 2);
    {
        const bool t = blez(ctx, V0);           // BFC04A38
        nop(ctx);                               // BFC04A3C
        PSX_BRANCH(t, BFC04A50, 0xBFC04A40u);
    }
PSX_LABEL(BFC04A40):
    PSX_BIOS_BLOCK(BFC04A40, 4);
    bios_lw(ctx, 0xBFC04A40u, T0, S0, 0x10);    // BFC04A40
    addu(ctx, T0, T0, V0);                      // BFC04A44
    j(ctx);                                     // BFC04A48
    bios_sw(ctx, 0xBFC04A4Cu, T0, S0, 0x10);    // BFC04A4C position advanced
    PSX_GOTO(BFC04A84);
PSX_LABEL(BFC04A50):
    PSX_BIOS_BLOCK(BFC04A50, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // BFC04A50
        nop(ctx);                               // BFC04A54
        PSX_BRANCH(t, BFC04A84, 0xBFC04A58u);
    }
PSX_LABEL(BFC04A58):
    PSX_BIOS_BLOCK(BFC04A58, 3);
    bios_lw(ctx, 0xBFC04A58u, T0, S0, 0x18);    // BFC04A58 the device's error
    j(ctx);                                     // BFC04A5C
    bios_sw(ctx, 0xBFC04A60u, T0, ZERO, 0x4BF0);  // BFC04A60 errno
    PSX_GOTO(BFC04A84);
PSX_LABEL(BFC04A64):
    PSX_BIOS_BLOCK(BFC04A64, 3);
    lui(ctx, A0, 0xBFC1);                       // BFC04A64
    jal(ctx, 0xBFC04A68u);                      // BFC04A68 print forwarder
    addiu(ctx, A0, A0, -0x6880);                // BFC04A6C 0xBFC09780
    PSX_CALL(0xBFC06990u);
PSX_LABEL(BFC04A70):
    PSX_BIOS_BLOCK(BFC04A70, 2);
    j(ctx);                                     // BFC04A70
    addiu(ctx, V0, ZERO, -1);                   // BFC04A74
    PSX_GOTO(BFC04A84);
PSX_LABEL(BFC04A78):
    PSX_BIOS_BLOCK(BFC04A78, 3);
    addiu(ctx, T0, ZERO, 9);                    // BFC04A78 bad descriptor
    bios_sw(ctx, 0xBFC04A7Cu, T0, ZERO, 0x4BF0);  // BFC04A7C
    addiu(ctx, V0, ZERO, -1);                   // BFC04A80
PSX_LABEL(BFC04A84):
    PSX_BIOS_BLOCK(BFC04A84, 4);
    bios_lw(ctx, 0xBFC04A84u, RA, SP, 20);      // BFC04A84
    bios_lw(ctx, 0xBFC04A88u, S0, SP, 16);      // BFC04A88
    const u32 t = jr(ctx, RA);                  // BFC04A8C
    addiu(ctx, SP, SP, 32);                     // BFC04A90
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x35);

// close(fd): the device's close, then the descriptor is free whatever it
// returned; the number given, or -1 with errno = the device's error word.
// Frame 32: s0 at sp+16, ra at sp+20, the number in the home slot sp+32.
PSX_BIOS_ROUTINE(1FC04AA8, 0x7C) {
    PSX_BIOS_ENTRY(1FC04AA8) {
        PSX_RESUME_AT(BFC04AC0);
        PSX_RESUME_AT(BFC04ACC);
        PSX_RESUME_AT(BFC04AD8);
        PSX_RESUME_AT(BFC04AEC);
        PSX_RESUME_AT(BFC04AF8);
        PSX_RESUME_AT(BFC04B00);
        PSX_RESUME_AT(BFC04B08);
        PSX_RESUME_AT(BFC04B0C);
        PSX_RESUME_AT(BFC04B14);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04AA8, 6);
    addiu(ctx, SP, SP, -32);                    // BFC04AA8
    bios_sw(ctx, 0xBFC04AACu, S0, SP, 16);      // BFC04AAC
    bios_sw(ctx, 0xBFC04AB0u, RA, SP, 20);      // BFC04AB0
    bios_sw(ctx, 0xBFC04AB4u, A0, SP, 32);      // BFC04AB4
    jal(ctx, 0xBFC04AB8u);                      // BFC04AB8 descriptor lookup
    nop(ctx);                                   // BFC04ABC
    PSX_CALL(0xBFC04304u);
PSX_LABEL(BFC04AC0):
    PSX_BIOS_BLOCK(BFC04AC0, 3);
    move(ctx, S0, V0);                          // BFC04AC0
    {
        const bool t = beq(ctx, V0, ZERO);      // BFC04AC4
        nop(ctx);                               // BFC04AC8
        PSX_BRANCH(t, BFC04B08, 0xBFC04ACCu);
    }
PSX_LABEL(BFC04ACC):
    PSX_BIOS_BLOCK(BFC04ACC, 3);
    bios_lw(ctx, 0xBFC04ACCu, T0, S0, 0);       // BFC04ACC status
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC04AD0
        nop(ctx);                               // BFC04AD4
        PSX_BRANCH(t, BFC04B08, 0xBFC04AD8u);
    }
PSX_LABEL(BFC04AD8):
    PSX_BIOS_BLOCK(BFC04AD8, 5);
    bios_lw(ctx, 0xBFC04AD8u, T1, S0, 0x1C);    // BFC04AD8
    move(ctx, A0, S0);                          // BFC04ADC
    bios_lw(ctx, 0xBFC04AE0u, T1, T1, 0x1C);    // BFC04AE0 close operation
    {
        const u32 t = jalr(ctx, 0xBFC04AE4u, RA, T1);  // BFC04AE4
        nop(ctx);                               // BFC04AE8
        PSX_CALL(t);
    }
PSX_LABEL(BFC04AEC):
    PSX_BIOS_BLOCK(BFC04AEC, 3);
    bios_sw(ctx, 0xBFC04AECu, ZERO, S0, 0);     // BFC04AEC free
    {
        const bool t = bne(ctx, V0, ZERO);      // BFC04AF0
        nop(ctx);                               // BFC04AF4
        PSX_BRANCH(t, BFC04B00, 0xBFC04AF8u);
    }
PSX_LABEL(BFC04AF8):
    PSX_BIOS_BLOCK(BFC04AF8, 2);
    j(ctx);                                     // BFC04AF8
    bios_lw(ctx, 0xBFC04AFCu, V0, SP, 32);      // BFC04AFC the number given
    PSX_GOTO(BFC04B14);
PSX_LABEL(BFC04B00):
    PSX_BIOS_BLOCK(BFC04B00, 2);
    j(ctx);                                     // BFC04B00
    bios_lw(ctx, 0xBFC04B04u, T0, S0, 0x18);    // BFC04B04 the device's error
    PSX_GOTO(BFC04B0C);
PSX_LABEL(BFC04B08):
    PSX_BIOS_BLOCK(BFC04B08, 1);
    addiu(ctx, T0, ZERO, 9);                    // BFC04B08 bad descriptor
PSX_LABEL(BFC04B0C):
    PSX_BIOS_BLOCK(BFC04B0C, 2);
    bios_sw(ctx, 0xBFC04B0Cu, T0, ZERO, 0x4BF0);  // BFC04B0C errno
    addiu(ctx, V0, ZERO, -1);                   // BFC04B10
PSX_LABEL(BFC04B14):
    PSX_BIOS_BLOCK(BFC04B14, 4);
    bios_lw(ctx, 0xBFC04B14u, RA, SP, 20);      // BFC04B14
    bios_lw(ctx, 0xBFC04B18u, S0, SP, 16);      // BFC04B18
    const u32 t = jr(ctx, RA);                  // BFC04B1C
    addiu(ctx, SP, SP, 32);                     // BFC04B20
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x36);

// ioctl(fd, command, argument): 0x6601 sets (argument not 0) or clears the
// non-blocking bit 0x4 of the status word itself and gives 1; any other
// command goes to the device: 1 when it gives 0 or more, else 0 with errno =
// the device's error word. Frame 32: s0 at sp+16, ra at sp+20; command and
// argument in the home slots sp+36 and sp+40.
PSX_BIOS_ROUTINE(1FC04C0C, 0xB0) {
    PSX_BIOS_ENTRY(1FC04C0C) {
        PSX_RESUME_AT(BFC04C28);
        PSX_RESUME_AT(BFC04C34);
        PSX_RESUME_AT(BFC04C40);
        PSX_RESUME_AT(BFC04C4C);
        PSX_RESUME_AT(BFC04C54);
        PSX_RESUME_AT(BFC04C64);
        PSX_RESUME_AT(BFC04C74);
        PSX_RESUME_AT(BFC04C88);
        PSX_RESUME_AT(BFC04C90);
        PSX_RESUME_AT(BFC04CA0);
        PSX_RESUME_AT(BFC04CAC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04C0C, 7);
    addiu(ctx, SP, SP, -32);                    // BFC04C0C
    bios_sw(ctx, 0xBFC04C10u, S0, SP, 16);      // BFC04C10
    bios_sw(ctx, 0xBFC04C14u, RA, SP, 20);      // BFC04C14
    bios_sw(ctx, 0xBFC04C18u, A1, SP, 36);      // BFC04C18
    bios_sw(ctx, 0xBFC04C1Cu, A2, SP, 40);      // BFC04C1C
    jal(ctx, 0xBFC04C20u);                      // BFC04C20 descriptor lookup
    nop(ctx);                                   // BFC04C24
    PSX_CALL(0xBFC04304u);
PSX_LABEL(BFC04C28):
    PSX_BIOS_BLOCK(BFC04C28, 3);
    move(ctx, S0, V0);                          // BFC04C28
    {
        const bool t = beq(ctx, V0, ZERO);      // BFC04C2C
        nop(ctx);                               // BFC04C30
        PSX_BRANCH(t, BFC04CA0, 0xBFC04C34u);
    }
PSX_LABEL(BFC04C34):
    PSX_BIOS_BLOCK(BFC04C34, 3);
    bios_lw(ctx, 0xBFC04C34u, T0, S0, 0);       // BFC04C34 status
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC04C38
        bios_lw(ctx, 0xBFC04C3Cu, A1, SP, 36);  // BFC04C3C
        PSX_BRANCH(t, BFC04CA0, 0xBFC04C40u);
    }
PSX_LABEL(BFC04C40):
    PSX_BIOS_BLOCK(BFC04C40, 3);
    ori(ctx, T1, ZERO, 0x6601);                 // BFC04C40
    {
        const bool t = bne(ctx, A1, T1);        // BFC04C44
        bios_lw(ctx, 0xBFC04C48u, A2, SP, 40);  // BFC04C48
        PSX_BRANCH(t, BFC04C74, 0xBFC04C4Cu);
    }
PSX_LABEL(BFC04C4C):
    PSX_BIOS_BLOCK(BFC04C4C, 2);
    {
        const bool t = beq(ctx, A2, ZERO);      // BFC04C4C
        addiu(ctx, T2, ZERO, -5);               // BFC04C50
        PSX_BRANCH(t, BFC04C64, 0xBFC04C54u);
    }
PSX_LABEL(BFC04C54):
    PSX_BIOS_BLOCK(BFC04C54, 4);
    ori(ctx, T0, T0, 4);                        // BFC04C54 non-blocking
    bios_sw(ctx, 0xBFC04C58u, T0, S0, 0);       // BFC04C58
    j(ctx);                                     // BFC04C5C
    addiu(ctx, V0, ZERO, 1);                    // BFC04C60
    PSX_GOTO(BFC04CAC);
PSX_LABEL(BFC04C64):
    PSX_BIOS_BLOCK(BFC04C64, 4);
    and_(ctx, T0, T0, T2);                      // BFC04C64 blocking
    bios_sw(ctx, 0xBFC04C68u, T0, S0, 0);       // BFC04C68
    j(ctx);                                     // BFC04C6C
    addiu(ctx, V0, ZERO, 1);                    // BFC04C70
    PSX_GOTO(BFC04CAC);
PSX_LABEL(BFC04C74):
    PSX_BIOS_BLOCK(BFC04C74, 5);
    bios_lw(ctx, 0xBFC04C74u, T1, S0, 0x1C);    // BFC04C74
    move(ctx, A0, S0);                          // BFC04C78
    bios_lw(ctx, 0xBFC04C7Cu, T1, T1, 0x20);    // BFC04C7C ioctl operation
    {
        const u32 t = jalr(ctx, 0xBFC04C80u, RA, T1);  // BFC04C80
        nop(ctx);                               // BFC04C84
        PSX_CALL(t);
    }
PSX_LABEL(BFC04C88):
    PSX_BIOS_BLOCK(BFC04C88, 2);
    {
        const bool t = bgez(ctx, V0);           // BFC04C88
        addiu(ctx, V0, ZERO, 1);                // BFC04C8C
        PSX_BRANCH(t, BFC04CAC, 0xBFC04C90u);
    }
PSX_LABEL(BFC04C90):
    PSX_BIOS_BLOCK(BFC04C90, 4);
    bios_lw(ctx, 0xBFC04C90u, T0, S0, 0x18);    // BFC04C90 the device's error
    bios_sw(ctx, 0xBFC04C94u, T0, ZERO, 0x4BF0);  // BFC04C94 errno
    j(ctx);                                     // BFC04C98
    move(ctx, V0, ZERO);                        // BFC04C9C
    PSX_GOTO(BFC04CAC);
PSX_LABEL(BFC04CA0):
    PSX_BIOS_BLOCK(BFC04CA0, 3);
    addiu(ctx, T0, ZERO, 9);                    // BFC04CA0 bad descriptor
    bios_sw(ctx, 0xBFC04CA4u, T0, ZERO, 0x4BF0);  // BFC04CA4
    addiu(ctx, V0, ZERO, -1);                   // BFC04CA8
PSX_LABEL(BFC04CAC):
    PSX_BIOS_BLOCK(BFC04CAC, 4);
    bios_lw(ctx, 0xBFC04CACu, RA, SP, 20);      // BFC04CAC
    bios_lw(ctx, 0xBFC04CB0u, S0, SP, 16);      // BFC04CB0
    const u32 t = jr(ctx, RA);                  // BFC04CB4
    addiu(ctx, SP, SP, 32);                     // BFC04CB8
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(B, 0x37);
