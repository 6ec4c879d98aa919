// SPU-memory allocation: the lowest released block large enough is reused
// (split when larger and the table has room), else the block is cut from the
// start of the tail, keeping clear of a reserved reverb work area. A request
// of 0 (or one the rounding wraps to 0), no table, or a tail that begins
// above the reserved area's start all answer -1.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

// Second entry two empty words ahead.
PSX_GAME_ROUTINE(800346D0, 0x8) {
    PSX_GAME_ENTRY(800346D0) { PSX_RESUME_DEFAULT(800346D0); }
    PSX_BLOCK(800346D0, 2);
    nop(ctx);                                       // 800346D0
    nop(ctx);                                       // 800346D4
    PSX_FALLTHROUGH_GAME(800346D8);
}

// a0 = the request in bytes; v0 = the block's SPU address or -1.
PSX_GAME_ROUTINE(800346D8, 0x8) {
    PSX_GAME_ENTRY(800346D8) { PSX_RESUME_DEFAULT(800346D8); }
    PSX_BLOCK(800346D8, 2);
    lui(ctx, V0, hi(kReverbArea));                  // 800346D8
    lw(ctx, V0, V0, lo(kReverbArea));               // 800346DC the work area reserved?
    PSX_FALLTHROUGH_GAME(800346E0);
}

PSX_GAME_ROUTINE(800346E0, 0x10) {
    PSX_GAME_ENTRY(800346E0) { PSX_RESUME_DEFAULT(800346E0); }
    PSX_BLOCK(800346E0, 4);
    addiu(ctx, SP, SP, -0x28);                      // 800346E0
    sw(ctx, 0x800346E4u, S0, SP, 0x10);             // 800346E4
    sw(ctx, 0x800346E8u, S1, SP, 0x14);             // 800346E8
    move(ctx, S1, A0);                              // 800346EC the request
    PSX_FALLTHROUGH_GAME(800346F0);
}

// s3 = the reserved bytes, s1 = the rounded request, s2 = the chosen index.
PSX_GAME_ROUTINE(800346F0, 0xB0) {
    PSX_GAME_ENTRY(800346F0) {
        PSX_RESUME_AT(80034708);
        PSX_RESUME_AT(80034710);
        PSX_RESUME_AT(8003472C);
        PSX_RESUME_AT(80034748);
        PSX_RESUME_AT(8003474C);
        PSX_RESUME_AT(80034778);
        PSX_RESUME_AT(80034780);
        PSX_RESUME_AT(80034788);
        PSX_RESUME_DEFAULT(800346F0);
    }
    PSX_BLOCK(800346F0, 6);
    sw(ctx, 0x800346F0u, S2, SP, 0x18);             // 800346F0
    sw(ctx, 0x800346F4u, S3, SP, 0x1C);             // 800346F4
    sw(ctx, 0x800346F8u, RA, SP, 0x20);             // 800346F8
    lui(ctx, V1, hi(kAllocTable));                  // 800346FC
    {
        const bool t = bne(ctx, V0, ZERO);          // 80034700 reserved
        lw(ctx, A1, V1, lo(kAddrShift));            // 80034704
        PSX_BRANCH(t, 80034710, 0x80034708u);
    }
PSX_LABEL(80034708):
    PSX_BLOCK(80034708, 2);
    j(ctx);                                         // 80034708
    move(ctx, S3, ZERO);                            // 8003470C nothing reserved
    PSX_GOTO(8003472C);
PSX_LABEL(80034710):
    PSX_BLOCK(80034710, 7);
    lw(ctx, V0, V1, lo(kReverbStart));              // 80034710 in 8-byte units
    lui(ctx, S3, 1);                                // 80034714
    nop(ctx);                                       // 80034718
    subu(ctx, S3, S3, V0);                          // 8003471C
    sllv(ctx, S3, S3, A1);                          // 80034720 bytes from the area to the end
    nop(ctx);                                       // 80034724
    nop(ctx);                                       // 80034728
PSX_LABEL(8003472C):
    PSX_BLOCK(8003472C, 7);
    lw(ctx, A2, V1, lo(kUnitMask));                 // 8003472C
    nop(ctx);                                       // 80034730
    and_(ctx, V0, S1, A2);                          // 80034734
    nop(ctx);                                       // 80034738
    nop(ctx);                                       // 8003473C
    {
        const bool t = beq(ctx, V0, ZERO);          // 80034740 whole units already
        nop(ctx);                                   // 80034744
        PSX_BRANCH(t, 8003474C, 0x80034748u);
    }
PSX_LABEL(80034748):
    PSX_BLOCK(80034748, 1);
    addu(ctx, S1, S1, A2);                          // 80034748
PSX_LABEL(8003474C):
    PSX_BLOCK(8003474C, 11);
    srav(ctx, S1, S1, A1);                          // 8003474C
    sllv(ctx, S1, S1, A1);                          // 80034750 rounded up to whole units
    lw(ctx, A0, V1, lo(kAllocTable));               // 80034754
    addiu(ctx, S2, ZERO, -1);                       // 80034758 none chosen
    sltiu(ctx, V0, S1, 1);                          // 8003475C nothing asked for
    sltiu(ctx, A3, A0, 1);                          // 80034760 no table yet
    or_(ctx, V0, V0, A3);                           // 80034764
    lw(ctx, T0, A0, 0);                             // 80034768 record 0
    lui(ctx, T1, 0x4000);                           // 8003476C
    {
        const bool t = bne(ctx, V0, ZERO);          // 80034770 refused
        and_(ctx, T1, T0, T1);                      // 80034774
        PSX_BRANCH_OUT(t, 0x80034804u, 0x80034778u);
    }
PSX_LABEL(80034778):
    PSX_BLOCK(80034778, 2);
    {
        const bool t = bne(ctx, T1, ZERO);          // 80034778 no blocks: the tail at index 0
        move(ctx, S2, ZERO);                        // 8003477C
        PSX_BRANCH_OUT(t, 0x80034804u, 0x80034780u);
    }
PSX_LABEL(80034780):
    PSX_BLOCK(80034780, 2);
    jal(ctx, 0x80034780u);                          // 80034780 compaction first
    nop(ctx);                                       // 80034784
    PSX_CALL(0x800349A8u);
PSX_LABEL(80034788):
    PSX_BLOCK(80034788, 6);
    lui(ctx, V1, hi(kAllocTable));                  // 80034788
    lw(ctx, A1, V1, lo(kAllocCount));               // 8003478C N
    addiu(ctx, S2, ZERO, -1);                       // 80034790
    nop(ctx);                                       // 80034794
    {
        const bool t = blez(ctx, A1);               // 80034798
        move(ctx, S0, ZERO);                        // 8003479C
        PSX_BRANCH_OUT(t, 0x80034804u, 0x800347A0u);
    }
    PSX_FALLTHROUGH_GAME(800347A0);
}

PSX_GAME_ROUTINE(800347A0, 0x10) {
    PSX_GAME_ENTRY(800347A0) { PSX_RESUME_DEFAULT(800347A0); }
    PSX_BLOCK(800347A0, 4);
    lw(ctx, A0, V1, lo(kAllocTable));               // 800347A0
    sll(ctx, T6, A1, 3);                            // 800347A4
    move(ctx, A2, A0);                              // 800347A8 record 0
    addu(ctx, T6, A0, T6);                          // 800347AC record N: the scan stops before it
    PSX_FALLTHROUGH_GAME(800347B0);
}

// Records 0..N-1: the first tail, or free block of at least s1 bytes.
PSX_GAME_ROUTINE(800347B0, 0x54) {
    PSX_GAME_ENTRY(800347B0) {
        PSX_RESUME_AT(800347BC);
        PSX_RESUME_AT(800347D0);
        PSX_RESUME_AT(800347D8);
        PSX_RESUME_AT(800347EC);
        PSX_RESUME_AT(800347F4);
        PSX_RESUME_DEFAULT(800347B0);
    }
    PSX_BLOCK(800347B0, 3);
    lui(ctx, T0, 0x4000);                           // 800347B0 tail
    lui(ctx, T1, 0x8000);                           // 800347B4 free
    move(ctx, S2, S0);                              // 800347B8 the index looked at
PSX_LABEL(800347BC):
    PSX_BLOCK(800347BC, 5);
    lw(ctx, V0, A2, 0);                             // 800347BC
    addiu(ctx, A2, A2, 8);                          // 800347C0
    and_(ctx, T2, V0, T0);                          // 800347C4
    {
        const bool t = bne(ctx, T2, ZERO);          // 800347C8 the tail
        and_(ctx, T3, V0, T1);                      // 800347CC
        PSX_BRANCH_OUT(t, 0x80034804u, 0x800347D0u);
    }
PSX_LABEL(800347D0):
    PSX_BLOCK(800347D0, 2);
    {
        const bool t = beq(ctx, T3, ZERO);          // 800347D0 in use
        sltu(ctx, T5, A2, T6);                      // 800347D4 more records
        PSX_BRANCH(t, 800347EC, 0x800347D8u);
    }
PSX_LABEL(800347D8):
    PSX_BLOCK(800347D8, 5);
    lw(ctx, A3, A2, -4);                            // 800347D8 its size
    nop(ctx);                                       // 800347DC
    sltu(ctx, T4, A3, S1);                          // 800347E0
    {
        const bool t = beq(ctx, T4, ZERO);          // 800347E4 large enough
        nop(ctx);                                   // 800347E8
        PSX_BRANCH_OUT(t, 0x80034804u, 0x800347ECu);
    }
PSX_LABEL(800347EC):
    PSX_BLOCK(800347EC, 2);
    {
        const bool t = beq(ctx, T5, ZERO);          // 800347EC N records looked at: none
        addiu(ctx, S2, ZERO, -1);                   // 800347F0
        PSX_BRANCH_OUT(t, 0x80034804u, 0x800347F4u);
    }
PSX_LABEL(800347F4):
    PSX_BLOCK(800347F4, 3);
    addiu(ctx, S0, S0, 1);                          // 800347F4
    j(ctx);                                         // 800347F8
    move(ctx, S2, S0);                              // 800347FC
    PSX_GOTO(800347BC);
    // 0x80034800: one empty word, never reached.
}

// None chosen: -1. Else s0 = k * 8, a2 = record k, t0/t1 its words.
PSX_GAME_ROUTINE(80034804, 0x3C) {
    PSX_GAME_ENTRY(80034804) {
        PSX_RESUME_AT(80034810);
        PSX_RESUME_AT(80034834);
        PSX_RESUME_DEFAULT(80034804);
    }
    PSX_BLOCK(80034804, 3);
    lui(ctx, V1, hi(kAllocTable));                  // 80034804
    {
        const bool t = bltz(ctx, S2);               // 80034808
        addiu(ctx, V0, ZERO, -1);                   // 8003480C
        PSX_BRANCH_OUT(t, 0x80034980u, 0x80034810u);
    }
PSX_LABEL(80034810):
    PSX_BLOCK(80034810, 9);
    lw(ctx, A0, V1, lo(kAllocTable));               // 80034810
    sll(ctx, S0, S2, 3);                            // 80034814
    addu(ctx, A2, A0, S0);                          // 80034818 record k
    lw(ctx, T0, A2, 0);                             // 8003481C
    lw(ctx, T1, A2, 4);                             // 80034820
    lui(ctx, T2, 0x4000);                           // 80034824
    and_(ctx, T3, T0, T2);                          // 80034828
    {
        const bool t = beq(ctx, T3, ZERO);          // 8003482C a released block
        lw(ctx, A1, V1, lo(kAllocCount));           // 80034830
        PSX_BRANCH_OUT(t, 0x800348D4u, 0x80034834u);
    }
PSX_LABEL(80034834):
    PSX_BLOCK(80034834, 3);
    lui(ctx, T4, 0x0FFF);                           // 80034834
    ori(ctx, T4, T4, 0xFFFF);                       // 80034838
    and_(ctx, T5, T0, T4);                          // 8003483C the tail's address
    PSX_FALLTHROUGH_GAME(80034840);
}

PSX_GAME_ROUTINE(80034840, 0x10) {
    PSX_GAME_ENTRY(80034840) {
        PSX_RESUME_AT(8003484C);
        PSX_RESUME_DEFAULT(80034840);
    }
    PSX_BLOCK(80034840, 3);
    slt(ctx, T6, S2, A1);                           // 80034840
    {
        const bool t = beq(ctx, T6, ZERO);          // 80034844 the tail at index N: no room
        addiu(ctx, V0, ZERO, -1);                   // 80034848
        PSX_BRANCH_OUT(t, 0x80034980u, 0x8003484Cu);
    }
PSX_LABEL(8003484C):
    PSX_BLOCK(8003484C, 1);
    sltu(ctx, T6, T1, S3);                          // 8003484C the tail begins above the reserved area
    PSX_FALLTHROUGH_GAME(80034850);
}

// From the tail: record k + 1 becomes the rest of the tail.
PSX_GAME_ROUTINE(80034850, 0x84) {
    PSX_GAME_ENTRY(80034850) {
        PSX_RESUME_AT(80034864);
        PSX_RESUME_AT(800348B8);
        PSX_RESUME_DEFAULT(80034850);
    }
    PSX_BLOCK(80034850, 5);
    subu(ctx, T7, T1, S3);                          // 80034850 the tail less the reserved area
    sltu(ctx, T8, T7, S1);                          // 80034854
    or_(ctx, T6, T6, T8);                           // 80034858
    {
        const bool t = bne(ctx, T6, ZERO);          // 8003485C too small
        addiu(ctx, V0, ZERO, -1);                   // 80034860
        PSX_BRANCH_OUT(t, 0x80034980u, 0x80034864u);
    }
PSX_LABEL(80034864):
    PSX_BLOCK(80034864, 21);
    addu(ctx, T7, T5, S1);                          // 80034864
    or_(ctx, T7, T7, T2);                           // 80034868 the new tail's word
    subu(ctx, T8, T1, S1);                          // 8003486C its size
    sw(ctx, 0x80034870u, T7, A2, 8);                // 80034870
    sw(ctx, 0x80034874u, T8, A2, 12);               // 80034874
    addiu(ctx, T6, S2, 1);                          // 80034878
    sw(ctx, 0x8003487Cu, T6, V1, lo(kAllocWork));   // 8003487C t = k + 1
    sw(ctx, 0x80034880u, S1, A2, 4);                // 80034880 the block's size
    for (u32 a = 0x80034884u; a < 0x800348B0u; a += 4) nop(ctx);  // 80034884-800348AC
    jal(ctx, 0x800348B0u);                          // 800348B0
    sw(ctx, 0x800348B4u, T5, A2, 0);                // 800348B4 the block: its address, flags clear
    PSX_CALL(0x800349A8u);
PSX_LABEL(800348B8):
    PSX_BLOCK(800348B8, 7);
    lui(ctx, V1, hi(kAllocTable));                  // 800348B8
    lw(ctx, A0, V1, lo(kAllocTable));               // 800348BC
    nop(ctx);                                       // 800348C0
    addu(ctx, A0, A0, S0);                          // 800348C4
    lw(ctx, V0, A0, 0);                             // 800348C8 record k after the compaction
    j(ctx);                                         // 800348CC
    nop(ctx);                                       // 800348D0
    PSX_JUMP_TO(0x80034980u);
}

// A released block: split when larger and the table has room (the remainder
// takes the tail's slot, the tail moves up one), then handed out.
PSX_GAME_ROUTINE(800348D4, 0xAC) {
    PSX_GAME_ENTRY(800348D4) {
        PSX_RESUME_AT(800348E8);
        PSX_RESUME_AT(80034908);
        PSX_RESUME_AT(80034944);
        PSX_RESUME_AT(8003496C);
        PSX_RESUME_DEFAULT(800348D4);
    }
    PSX_BLOCK(800348D4, 5);
    lw(ctx, T6, V1, lo(kAllocWork));                // 800348D4 t
    sltu(ctx, T7, S1, T1);                          // 800348D8 smaller than the block
    nop(ctx);                                       // 800348DC
    {
        const bool t = beq(ctx, T7, ZERO);          // 800348E0 the same size: whole
        slt(ctx, T8, T6, A1);                       // 800348E4 room for one more record
        PSX_BRANCH(t, 80034944, 0x800348E8u);
    }
PSX_LABEL(800348E8):
    PSX_BLOCK(800348E8, 8);
    sll(ctx, T9, T6, 3);                            // 800348E8
    addu(ctx, T9, A0, T9);                          // 800348EC record t
    lw(ctx, T2, T9, 0);                             // 800348F0 the tail, read before the stores
    lw(ctx, T3, T9, 4);                             // 800348F4
    addu(ctx, T4, T0, S1);                          // 800348F8
    lui(ctx, T7, 0x8000);                           // 800348FC
    {
        const bool t = beq(ctx, T8, ZERO);          // 80034900 no room: whole
        or_(ctx, T4, T4, T7);                       // 80034904 the remainder, free
        PSX_BRANCH(t, 80034944, 0x80034908u);
    }
PSX_LABEL(80034908):
    PSX_BLOCK(80034908, 15);
    subu(ctx, T7, T1, S1);                          // 80034908
    sw(ctx, 0x8003490Cu, T4, T9, 0);                // 8003490C
    sw(ctx, 0x80034910u, T7, T9, 4);                // 80034910
    addiu(ctx, T6, T6, 1);                          // 80034914
    sw(ctx, 0x80034918u, T6, V1, lo(kAllocWork));   // 80034918 t + 1
    sw(ctx, 0x8003491Cu, T2, T9, 8);                // 8003491C the tail one up
    sw(ctx, 0x80034920u, T3, T9, 12);               // 80034920
    for (u32 a = 0x80034924u; a < 0x8003493Cu; a += 4) nop(ctx);  // 80034924-80034938
    j(ctx);                                         // 8003493C
    nop(ctx);                                       // 80034940
    PSX_GOTO(80034944);
PSX_LABEL(80034944):
    PSX_BLOCK(80034944, 10);
    lui(ctx, T7, 0x8000);                           // 80034944
    nor(ctx, T7, T7, ZERO);                         // 80034948
    and_(ctx, T0, T0, T7);                          // 8003494C the free flag cleared
    sw(ctx, 0x80034950u, S1, A2, 4);                // 80034950 the block's size
    nop(ctx);                                       // 80034954
    nop(ctx);                                       // 80034958
    nop(ctx);                                       // 8003495C
    nop(ctx);                                       // 80034960
    jal(ctx, 0x80034964u);                          // 80034964
    sw(ctx, 0x80034968u, T0, A2, 0);                // 80034968
    PSX_CALL(0x800349A8u);
PSX_LABEL(8003496C):
    PSX_BLOCK(8003496C, 5);
    lui(ctx, V1, hi(kAllocTable));                  // 8003496C
    lw(ctx, A0, V1, lo(kAllocTable));               // 80034970
    nop(ctx);                                       // 80034974
    addu(ctx, A0, A0, S0);                          // 80034978
    lw(ctx, V0, A0, 0);                             // 8003497C record k after the compaction
    PSX_FALLTHROUGH_GAME(80034980);
}

PSX_GAME_ROUTINE(80034980, 0x1C) {
    PSX_GAME_ENTRY(80034980) { PSX_RESUME_DEFAULT(80034980); }
    PSX_BLOCK(80034980, 7);
    lw(ctx, RA, SP, 0x20);                          // 80034980
    lw(ctx, S3, SP, 0x1C);                          // 80034984
    lw(ctx, S2, SP, 0x18);                          // 80034988
    lw(ctx, S1, SP, 0x14);                          // 8003498C
    lw(ctx, S0, SP, 0x10);                          // 80034990
    {
        const u32 t = jr(ctx, RA);                  // 80034994
        addiu(ctx, SP, SP, 0x28);                   // 80034998
        PSX_JUMP_TO(t);
    }
}
