// Frame and packet buffers: the set-up entry 0x80010EB8 (v0 = ordering-table
// length word, v1 = buffers-ready flag) running on into the set-up
// 0x80010EC0, which allocates the eleven pools and the ordering table of both
// buffer records from the heap block manager (a failed allocation is
// reported through 0x8001113C, its field stays 0, the set-up goes on), sets
// the flag and resets the buffers; and the release 0x80011168 (entered with
// v0 = 0 for nothing to release), which clears both ordering tables and gives
// every block that is not 0 back.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Set-up entry: the two values the set-up works from.
PSX_GAME_ROUTINE(80010EB8, 0x8) {
    PSX_GAME_ENTRY(80010EB8) {
        PSX_RESUME_DEFAULT(80010EB8);
    }
    PSX_BLOCK(80010EB8, 2);
    lw(ctx, V0, GP, 0x98);                          // 80010EB8 ordering-table length word
    lw(ctx, V1, GP, 0xEC);                          // 80010EBC buffers-ready flag
    PSX_FALLTHROUGH_GAME(80010EC0);
}

// The set-up: the length's low half into the scratchpad every time; with the
// flag 0, twelve allocations for buffer 0 and then buffer 1 (s0 the record,
// s1 the buffers left), the flag set and the buffers reset.
PSX_GAME_ROUTINE(80010EC0, 0x27C) {
    PSX_GAME_ENTRY(80010EC0) {
        PSX_RESUME_AT(80010EE4);
        PSX_RESUME_AT(80010EF0);
        PSX_RESUME_AT(80010F10);
        PSX_RESUME_AT(80010F1C);
        PSX_RESUME_AT(80010F24);
        PSX_RESUME_AT(80010F34);
        PSX_RESUME_AT(80010F40);
        PSX_RESUME_AT(80010F48);
        PSX_RESUME_AT(80010F60);
        PSX_RESUME_AT(80010F6C);
        PSX_RESUME_AT(80010F74);
        PSX_RESUME_AT(80010F8C);
        PSX_RESUME_AT(80010F98);
        PSX_RESUME_AT(80010FA0);
        PSX_RESUME_AT(80010FB0);
        PSX_RESUME_AT(80010FBC);
        PSX_RESUME_AT(80010FC4);
        PSX_RESUME_AT(80010FDC);
        PSX_RESUME_AT(80010FE8);
        PSX_RESUME_AT(80010FF0);
        PSX_RESUME_AT(80011008);
        PSX_RESUME_AT(80011014);
        PSX_RESUME_AT(8001101C);
        PSX_RESUME_AT(80011034);
        PSX_RESUME_AT(80011040);
        PSX_RESUME_AT(80011048);
        PSX_RESUME_AT(80011060);
        PSX_RESUME_AT(8001106C);
        PSX_RESUME_AT(80011074);
        PSX_RESUME_AT(8001108C);
        PSX_RESUME_AT(80011098);
        PSX_RESUME_AT(800110A0);
        PSX_RESUME_AT(800110B8);
        PSX_RESUME_AT(800110C4);
        PSX_RESUME_AT(800110CC);
        PSX_RESUME_AT(800110E0);
        PSX_RESUME_AT(800110EC);
        PSX_RESUME_AT(800110F4);
        PSX_RESUME_AT(80011100);
        PSX_RESUME_AT(80011110);
        PSX_RESUME_DEFAULT(80010EC0);
    }
    PSX_BLOCK(80010EC0, 9);
    addiu(ctx, SP, SP, -32);                        // 80010EC0
    sw(ctx, 0x80010EC4u, S0, SP, 16);               // 80010EC4
    sw(ctx, 0x80010EC8u, S1, SP, 20);               // 80010EC8
    sw(ctx, 0x80010ECCu, S2, SP, 24);               // 80010ECC
    sw(ctx, 0x80010ED0u, RA, SP, 28);               // 80010ED0
    lui(ctx, AT, 0x1F80);                           // 80010ED4
    sh(ctx, 0x80010ED8u, V0, AT, 0xB4);             // 80010ED8 ordering-table length n
    {
        const bool t = bne(ctx, V1, ZERO);          // 80010EDC the blocks exist already
        nop(ctx);                                   // 80010EE0
        PSX_BRANCH(t, 80011110, 0x80010EE4u);
    }
PSX_LABEL(80010EE4):
    PSX_BLOCK(80010EE4, 3);
    lui(ctx, S0, 0x8008);                           // 80010EE4
    addiu(ctx, S0, S0, 0x28C0);                     // 80010EE8 buffer 0's record
    addiu(ctx, S1, ZERO, 2);                        // 80010EEC
PSX_LABEL(80010EF0):
    PSX_BLOCK(80010EF0, 8);
    lw(ctx, V0, GP, 0xD0);                          // 80010EF0 count of the +0x74 pool
    addiu(ctx, V0, V0, 10);                         // 80010EF4 ten spare elements
    sll(ctx, A0, V0, 1);                            // 80010EF8
    addu(ctx, A0, A0, V0);                          // 80010EFC
    sll(ctx, A0, A0, 2);                            // 80010F00
    addu(ctx, A0, A0, V0);                          // 80010F04
    jal(ctx, 0x80010F08u);                          // 80010F08 52 bytes an element
    sll(ctx, A0, A0, 2);                            // 80010F0C
    PSX_CALL(0x8001386Cu);
PSX_LABEL(80010F10):
    PSX_BLOCK(80010F10, 3);
    sw(ctx, 0x80010F10u, V0, S0, 0x74);             // 80010F10
    {
        const bool t = bne(ctx, V0, ZERO);          // 80010F14
        nop(ctx);                                   // 80010F18
        PSX_BRANCH(t, 80010F24, 0x80010F1Cu);
    }
PSX_LABEL(80010F1C):
    PSX_BLOCK(80010F1C, 2);
    jal(ctx, 0x80010F1Cu);                          // 80010F1C report the failure
    nop(ctx);                                       // 80010F20
    PSX_CALL(0x8001113Cu);
PSX_LABEL(80010F24):
    PSX_BLOCK(80010F24, 4);
    lw(ctx, V0, GP, 0xD4);                          // 80010F24 count of the +0x78 pool
    addiu(ctx, V0, V0, 10);                         // 80010F28 ten spare elements
    jal(ctx, 0x80010F2Cu);                          // 80010F2C 64 bytes an element
    sll(ctx, A0, V0, 6);                            // 80010F30
    PSX_CALL(0x8001386Cu);
PSX_LABEL(80010F34):
    PSX_BLOCK(80010F34, 3);
    sw(ctx, 0x80010F34u, V0, S0, 0x78);             // 80010F34
    {
        const bool t = bne(ctx, V0, ZERO);          // 80010F38
        nop(ctx);                                   // 80010F3C
        PSX_BRANCH(t, 80010F48, 0x80010F40u);
    }
PSX_LABEL(80010F40):
    PSX_BLOCK(80010F40, 2);
    jal(ctx, 0x80010F40u);                          // 80010F40 report the failure
    nop(ctx);                                       // 80010F44
    PSX_CALL(0x8001113Cu);
PSX_LABEL(80010F48):
    PSX_BLOCK(80010F48, 6);
    lw(ctx, V0, GP, 0x118);                         // 80010F48 count of the +0x80 pool
    addiu(ctx, V0, V0, 10);                         // 80010F4C ten spare elements
    sll(ctx, A0, V0, 2);                            // 80010F50
    addu(ctx, A0, A0, V0);                          // 80010F54
    jal(ctx, 0x80010F58u);                          // 80010F58 40 bytes an element
    sll(ctx, A0, A0, 3);                            // 80010F5C
    PSX_CALL(0x8001386Cu);
PSX_LABEL(80010F60):
    PSX_BLOCK(80010F60, 3);
    sw(ctx, 0x80010F60u, V0, S0, 0x80);             // 80010F60
    {
        const bool t = bne(ctx, V0, ZERO);          // 80010F64
        nop(ctx);                                   // 80010F68
        PSX_BRANCH(t, 80010F74, 0x80010F6Cu);
    }
PSX_LABEL(80010F6C):
    PSX_BLOCK(80010F6C, 2);
    jal(ctx, 0x80010F6Cu);                          // 80010F6C report the failure
    nop(ctx);                                       // 80010F70
    PSX_CALL(0x8001113Cu);
PSX_LABEL(80010F74):
    PSX_BLOCK(80010F74, 6);
    lw(ctx, V0, GP, 0x6C);                          // 80010F74 count of the +0x7C pool
    addiu(ctx, V0, V0, 10);                         // 80010F78 ten spare elements
    sll(ctx, A0, V0, 3);                            // 80010F7C
    subu(ctx, A0, A0, V0);                          // 80010F80
    jal(ctx, 0x80010F84u);                          // 80010F84 28 bytes an element
    sll(ctx, A0, A0, 2);                            // 80010F88
    PSX_CALL(0x8001386Cu);
PSX_LABEL(80010F8C):
    PSX_BLOCK(80010F8C, 3);
    sw(ctx, 0x80010F8Cu, V0, S0, 0x7C);             // 80010F8C
    {
        const bool t = bne(ctx, V0, ZERO);          // 80010F90
        nop(ctx);                                   // 80010F94
        PSX_BRANCH(t, 80010FA0, 0x80010F98u);
    }
PSX_LABEL(80010F98):
    PSX_BLOCK(80010F98, 2);
    jal(ctx, 0x80010F98u);                          // 80010F98 report the failure
    nop(ctx);                                       // 80010F9C
    PSX_CALL(0x8001113Cu);
PSX_LABEL(80010FA0):
    PSX_BLOCK(80010FA0, 4);
    lw(ctx, V0, GP, 0x10C);                         // 80010FA0 count of the +0x84 pool
    addiu(ctx, V0, V0, 10);                         // 80010FA4 ten spare elements
    jal(ctx, 0x80010FA8u);                          // 80010FA8 32 bytes an element
    sll(ctx, A0, V0, 5);                            // 80010FAC
    PSX_CALL(0x8001386Cu);
PSX_LABEL(80010FB0):
    PSX_BLOCK(80010FB0, 3);
    sw(ctx, 0x80010FB0u, V0, S0, 0x84);             // 80010FB0
    {
        const bool t = bne(ctx, V0, ZERO);          // 80010FB4
        nop(ctx);                                   // 80010FB8
        PSX_BRANCH(t, 80010FC4, 0x80010FBCu);
    }
PSX_LABEL(80010FBC):
    PSX_BLOCK(80010FBC, 2);
    jal(ctx, 0x80010FBCu);                          // 80010FBC report the failure
    nop(ctx);                                       // 80010FC0
    PSX_CALL(0x8001113Cu);
PSX_LABEL(80010FC4):
    PSX_BLOCK(80010FC4, 6);
    lw(ctx, V0, GP, 0x114);                         // 80010FC4 count of the +0x88 pool
    addiu(ctx, V0, V0, 10);                         // 80010FC8 ten spare elements
    sll(ctx, A0, V0, 2);                            // 80010FCC
    addu(ctx, A0, A0, V0);                          // 80010FD0
    jal(ctx, 0x80010FD4u);                          // 80010FD4 40 bytes an element
    sll(ctx, A0, A0, 3);                            // 80010FD8
    PSX_CALL(0x8001386Cu);
PSX_LABEL(80010FDC):
    PSX_BLOCK(80010FDC, 3);
    sw(ctx, 0x80010FDCu, V0, S0, 0x88);             // 80010FDC
    {
        const bool t = bne(ctx, V0, ZERO);          // 80010FE0
        nop(ctx);                                   // 80010FE4
        PSX_BRANCH(t, 80010FF0, 0x80010FE8u);
    }
PSX_LABEL(80010FE8):
    PSX_BLOCK(80010FE8, 2);
    jal(ctx, 0x80010FE8u);                          // 80010FE8 report the failure
    nop(ctx);                                       // 80010FEC
    PSX_CALL(0x8001113Cu);
PSX_LABEL(80010FF0):
    PSX_BLOCK(80010FF0, 6);
    lw(ctx, V0, GP, 0xC0);                          // 80010FF0 count of the +0x8C pool
    addiu(ctx, V0, V0, 10);                         // 80010FF4 ten spare elements
    sll(ctx, A0, V0, 1);                            // 80010FF8
    addu(ctx, A0, A0, V0);                          // 80010FFC
    jal(ctx, 0x80011000u);                          // 80011000 24 bytes an element
    sll(ctx, A0, A0, 3);                            // 80011004
    PSX_CALL(0x8001386Cu);
PSX_LABEL(80011008):
    PSX_BLOCK(80011008, 3);
    sw(ctx, 0x80011008u, V0, S0, 0x8C);             // 80011008
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001100C
        nop(ctx);                                   // 80011010
        PSX_BRANCH(t, 8001101C, 0x80011014u);
    }
PSX_LABEL(80011014):
    PSX_BLOCK(80011014, 2);
    jal(ctx, 0x80011014u);                          // 80011014 report the failure
    nop(ctx);                                       // 80011018
    PSX_CALL(0x8001113Cu);
PSX_LABEL(8001101C):
    PSX_BLOCK(8001101C, 6);
    lw(ctx, V0, GP, 0xC4);                          // 8001101C count of the +0x94 pool
    addiu(ctx, V0, V0, 10);                         // 80011020 ten spare elements
    sll(ctx, A0, V0, 3);                            // 80011024
    addu(ctx, A0, A0, V0);                          // 80011028
    jal(ctx, 0x8001102Cu);                          // 8001102C 36 bytes an element
    sll(ctx, A0, A0, 2);                            // 80011030
    PSX_CALL(0x8001386Cu);
PSX_LABEL(80011034):
    PSX_BLOCK(80011034, 3);
    sw(ctx, 0x80011034u, V0, S0, 0x94);             // 80011034
    {
        const bool t = bne(ctx, V0, ZERO);          // 80011038
        nop(ctx);                                   // 8001103C
        PSX_BRANCH(t, 80011048, 0x80011040u);
    }
PSX_LABEL(80011040):
    PSX_BLOCK(80011040, 2);
    jal(ctx, 0x80011040u);                          // 80011040 report the failure
    nop(ctx);                                       // 80011044
    PSX_CALL(0x8001113Cu);
PSX_LABEL(80011048):
    PSX_BLOCK(80011048, 6);
    lw(ctx, V0, GP, 0xBC);                          // 80011048 count of the +0x90 pool
    addiu(ctx, V0, V0, 10);                         // 8001104C ten spare elements
    sll(ctx, A0, V0, 3);                            // 80011050
    subu(ctx, A0, A0, V0);                          // 80011054
    jal(ctx, 0x80011058u);                          // 80011058 28 bytes an element
    sll(ctx, A0, A0, 2);                            // 8001105C
    PSX_CALL(0x8001386Cu);
PSX_LABEL(80011060):
    PSX_BLOCK(80011060, 3);
    sw(ctx, 0x80011060u, V0, S0, 0x90);             // 80011060
    {
        const bool t = bne(ctx, V0, ZERO);          // 80011064
        nop(ctx);                                   // 80011068
        PSX_BRANCH(t, 80011074, 0x8001106Cu);
    }
PSX_LABEL(8001106C):
    PSX_BLOCK(8001106C, 2);
    jal(ctx, 0x8001106Cu);                          // 8001106C report the failure
    nop(ctx);                                       // 80011070
    PSX_CALL(0x8001113Cu);
PSX_LABEL(80011074):
    PSX_BLOCK(80011074, 6);
    lw(ctx, V0, GP, 0xA4);                          // 80011074 count of the +0x98 pool
    addiu(ctx, V0, V0, 10);                         // 80011078 ten spare elements
    sll(ctx, A0, V0, 2);                            // 8001107C
    addu(ctx, A0, A0, V0);                          // 80011080
    jal(ctx, 0x80011084u);                          // 80011084 20 bytes an element
    sll(ctx, A0, A0, 2);                            // 80011088
    PSX_CALL(0x8001386Cu);
PSX_LABEL(8001108C):
    PSX_BLOCK(8001108C, 3);
    sw(ctx, 0x8001108Cu, V0, S0, 0x98);             // 8001108C
    {
        const bool t = bne(ctx, V0, ZERO);          // 80011090
        nop(ctx);                                   // 80011094
        PSX_BRANCH(t, 800110A0, 0x80011098u);
    }
PSX_LABEL(80011098):
    PSX_BLOCK(80011098, 2);
    jal(ctx, 0x80011098u);                          // 80011098 report the failure
    nop(ctx);                                       // 8001109C
    PSX_CALL(0x8001113Cu);
PSX_LABEL(800110A0):
    PSX_BLOCK(800110A0, 6);
    lw(ctx, V0, GP, 0xDC);                          // 800110A0 count of the +0x9C pool
    addiu(ctx, V0, V0, 10);                         // 800110A4 ten spare elements
    sll(ctx, A0, V0, 3);                            // 800110A8
    subu(ctx, A0, A0, V0);                          // 800110AC
    jal(ctx, 0x800110B0u);                          // 800110B0 28 bytes an element
    sll(ctx, A0, A0, 2);                            // 800110B4
    PSX_CALL(0x8001386Cu);
PSX_LABEL(800110B8):
    PSX_BLOCK(800110B8, 3);
    sw(ctx, 0x800110B8u, V0, S0, 0x9C);             // 800110B8
    {
        const bool t = bne(ctx, V0, ZERO);          // 800110BC
        nop(ctx);                                   // 800110C0
        PSX_BRANCH(t, 800110CC, 0x800110C4u);
    }
PSX_LABEL(800110C4):
    PSX_BLOCK(800110C4, 2);
    jal(ctx, 0x800110C4u);                          // 800110C4 report the failure
    nop(ctx);                                       // 800110C8
    PSX_CALL(0x8001113Cu);
PSX_LABEL(800110CC):
    PSX_BLOCK(800110CC, 5);
    lui(ctx, A0, 0x1F80);                           // 800110CC
    lh(ctx, A0, A0, 0xB4);                          // 800110D0 the ordering table: n words
    nop(ctx);                                       // 800110D4
    jal(ctx, 0x800110D8u);                          // 800110D8
    sll(ctx, A0, A0, 2);                            // 800110DC
    PSX_CALL(0x8001386Cu);
PSX_LABEL(800110E0):
    PSX_BLOCK(800110E0, 3);
    sw(ctx, 0x800110E0u, V0, S0, 0x70);             // 800110E0
    {
        const bool t = bne(ctx, V0, ZERO);          // 800110E4
        nop(ctx);                                   // 800110E8
        PSX_BRANCH(t, 800110F4, 0x800110ECu);
    }
PSX_LABEL(800110EC):
    PSX_BLOCK(800110EC, 2);
    jal(ctx, 0x800110ECu);                          // 800110EC report the failure
    nop(ctx);                                       // 800110F0
    PSX_CALL(0x8001113Cu);
PSX_LABEL(800110F4):
    PSX_BLOCK(800110F4, 3);
    addiu(ctx, S1, S1, -1);                         // 800110F4
    {
        const bool t = bne(ctx, S1, ZERO);          // 800110F8
        addiu(ctx, S0, S0, 160);                    // 800110FC the next record
        PSX_BRANCH(t, 80010EF0, 0x80011100u);
    }
PSX_LABEL(80011100):
    PSX_BLOCK(80011100, 4);
    addiu(ctx, V0, ZERO, 1);                        // 80011100
    sw(ctx, 0x80011104u, V0, GP, 0xEC);             // 80011104 buffers ready
    jal(ctx, 0x80011108u);                          // 80011108 buffer reset
    nop(ctx);                                       // 8001110C
    PSX_CALL(0x80011FB4u);
PSX_LABEL(80011110):
    PSX_BLOCK(80011110, 6);
    lw(ctx, RA, SP, 28);                            // 80011110
    lw(ctx, S2, SP, 24);                            // 80011114
    lw(ctx, S1, SP, 20);                            // 80011118
    lw(ctx, S0, SP, 16);                            // 8001111C
    {
        const u32 t = jr(ctx, RA);                  // 80011120
        addiu(ctx, SP, SP, 32);                     // 80011124
        PSX_JUMP_TO(t);
    }
}

// Failure report: the failure text through printf, a1-a3 as they are.
PSX_GAME_ROUTINE(8001113C, 0x24) {
    PSX_GAME_ENTRY(8001113C) {
        PSX_RESUME_AT(80011150);
        PSX_RESUME_DEFAULT(8001113C);
    }
    PSX_BLOCK(8001113C, 5);
    addiu(ctx, SP, SP, -24);                        // 8001113C
    sw(ctx, 0x80011140u, RA, SP, 16);               // 80011140
    lui(ctx, A0, 0x8008);                           // 80011144
    jal(ctx, 0x80011148u);                          // 80011148 printf
    addiu(ctx, A0, A0, -0x59E0);                    // 8001114C the failure text
    PSX_CALL(0x8002797Cu);
PSX_LABEL(80011150):
    PSX_BLOCK(80011150, 4);
    lw(ctx, RA, SP, 16);                            // 80011150
    nop(ctx);                                       // 80011154
    {
        const u32 t = jr(ctx, RA);                  // 80011158
        addiu(ctx, SP, SP, 24);                     // 8001115C
        PSX_JUMP_TO(t);
    }
}

// Release: nothing when v0 is 0; else both ordering tables cleared (buffer 1
// first, leaving the end pointer on buffer 0's), every block that is not 0
// given back (buffer 0 first), the fields kept, the flag cleared.
PSX_GAME_ROUTINE(80011168, 0x1CC) {
    PSX_GAME_ENTRY(80011168) {
        PSX_RESUME_AT(80011180);
        PSX_RESUME_AT(8001118C);
        PSX_RESUME_AT(800111B0);
        PSX_RESUME_AT(800111B8);
        PSX_RESUME_AT(800111C4);
        PSX_RESUME_AT(800111D4);
        PSX_RESUME_AT(800111DC);
        PSX_RESUME_AT(800111EC);
        PSX_RESUME_AT(800111F4);
        PSX_RESUME_AT(80011204);
        PSX_RESUME_AT(8001120C);
        PSX_RESUME_AT(8001121C);
        PSX_RESUME_AT(80011224);
        PSX_RESUME_AT(80011234);
        PSX_RESUME_AT(8001123C);
        PSX_RESUME_AT(8001124C);
        PSX_RESUME_AT(80011254);
        PSX_RESUME_AT(80011264);
        PSX_RESUME_AT(8001126C);
        PSX_RESUME_AT(8001127C);
        PSX_RESUME_AT(80011284);
        PSX_RESUME_AT(80011294);
        PSX_RESUME_AT(8001129C);
        PSX_RESUME_AT(800112AC);
        PSX_RESUME_AT(800112B4);
        PSX_RESUME_AT(800112C4);
        PSX_RESUME_AT(800112CC);
        PSX_RESUME_AT(800112DC);
        PSX_RESUME_AT(800112E4);
        PSX_RESUME_AT(800112F0);
        PSX_RESUME_AT(800112F4);
        PSX_RESUME_DEFAULT(80011168);
    }
    PSX_BLOCK(80011168, 6);
    addiu(ctx, SP, SP, -32);                        // 80011168
    sw(ctx, 0x8001116Cu, S0, SP, 16);               // 8001116C
    sw(ctx, 0x80011170u, S1, SP, 20);               // 80011170
    sw(ctx, 0x80011174u, S2, SP, 24);               // 80011174
    {
        const bool t = beq(ctx, V0, ZERO);          // 80011178 nothing to release
        sw(ctx, 0x8001117Cu, RA, SP, 28);           // 8001117C
        PSX_BRANCH(t, 800112F4, 0x80011180u);
    }
PSX_LABEL(80011180):
    PSX_BLOCK(80011180, 3);
    lui(ctx, S0, 0x8008);                           // 80011180
    addiu(ctx, S0, S0, 0x2960);                     // 80011184 buffer 1's record
    addiu(ctx, S1, ZERO, 2);                        // 80011188
PSX_LABEL(8001118C):
    PSX_BLOCK(8001118C, 9);
    lui(ctx, A1, 0x1F80);                           // 8001118C
    lh(ctx, A1, A1, 0xB4);                          // 80011190 ordering-table length
    lw(ctx, A0, S0, 0x70);                          // 80011194 the table
    sll(ctx, V0, A1, 2);                            // 80011198
    addu(ctx, V0, A0, V0);                          // 8001119C
    lui(ctx, AT, 0x1F80);                           // 800111A0
    sw(ctx, 0x800111A4u, V0, AT, 0xB0);             // 800111A4 end pointer
    jal(ctx, 0x800111A8u);                          // 800111A8 ordering-table clear
    addiu(ctx, S1, S1, -1);                         // 800111AC
    PSX_CALL(0x8002B048u);
PSX_LABEL(800111B0):
    PSX_BLOCK(800111B0, 2);
    {
        const bool t = bne(ctx, S1, ZERO);          // 800111B0
        addiu(ctx, S0, S0, -160);                   // 800111B4 the record before
        PSX_BRANCH(t, 8001118C, 0x800111B8u);
    }
PSX_LABEL(800111B8):
    PSX_BLOCK(800111B8, 3);
    lui(ctx, S0, 0x8008);                           // 800111B8
    addiu(ctx, S0, S0, 0x28C0);                     // 800111BC buffer 0's record
    addiu(ctx, S1, ZERO, 2);                        // 800111C0
PSX_LABEL(800111C4):
    PSX_BLOCK(800111C4, 4);
    lw(ctx, A0, S0, 0x74);                          // 800111C4
    nop(ctx);                                       // 800111C8
    {
        const bool t = beq(ctx, A0, ZERO);          // 800111CC no block
        nop(ctx);                                   // 800111D0
        PSX_BRANCH(t, 800111DC, 0x800111D4u);
    }
PSX_LABEL(800111D4):
    PSX_BLOCK(800111D4, 2);
    jal(ctx, 0x800111D4u);                          // 800111D4 heap block release
    nop(ctx);                                       // 800111D8
    PSX_CALL(0x800139F8u);
PSX_LABEL(800111DC):
    PSX_BLOCK(800111DC, 4);
    lw(ctx, A0, S0, 0x80);                          // 800111DC
    nop(ctx);                                       // 800111E0
    {
        const bool t = beq(ctx, A0, ZERO);          // 800111E4 no block
        nop(ctx);                                   // 800111E8
        PSX_BRANCH(t, 800111F4, 0x800111ECu);
    }
PSX_LABEL(800111EC):
    PSX_BLOCK(800111EC, 2);
    jal(ctx, 0x800111ECu);                          // 800111EC heap block release
    nop(ctx);                                       // 800111F0
    PSX_CALL(0x800139F8u);
PSX_LABEL(800111F4):
    PSX_BLOCK(800111F4, 4);
    lw(ctx, A0, S0, 0x78);                          // 800111F4
    nop(ctx);                                       // 800111F8
    {
        const bool t = beq(ctx, A0, ZERO);          // 800111FC no block
        nop(ctx);                                   // 80011200
        PSX_BRANCH(t, 8001120C, 0x80011204u);
    }
PSX_LABEL(80011204):
    PSX_BLOCK(80011204, 2);
    jal(ctx, 0x80011204u);                          // 80011204 heap block release
    nop(ctx);                                       // 80011208
    PSX_CALL(0x800139F8u);
PSX_LABEL(8001120C):
    PSX_BLOCK(8001120C, 4);
    lw(ctx, A0, S0, 0x7C);                          // 8001120C
    nop(ctx);                                       // 80011210
    {
        const bool t = beq(ctx, A0, ZERO);          // 80011214 no block
        nop(ctx);                                   // 80011218
        PSX_BRANCH(t, 80011224, 0x8001121Cu);
    }
PSX_LABEL(8001121C):
    PSX_BLOCK(8001121C, 2);
    jal(ctx, 0x8001121Cu);                          // 8001121C heap block release
    nop(ctx);                                       // 80011220
    PSX_CALL(0x800139F8u);
PSX_LABEL(80011224):
    PSX_BLOCK(80011224, 4);
    lw(ctx, A0, S0, 0x84);                          // 80011224
    nop(ctx);                                       // 80011228
    {
        const bool t = beq(ctx, A0, ZERO);          // 8001122C no block
        nop(ctx);                                   // 80011230
        PSX_BRANCH(t, 8001123C, 0x80011234u);
    }
PSX_LABEL(80011234):
    PSX_BLOCK(80011234, 2);
    jal(ctx, 0x80011234u);                          // 80011234 heap block release
    nop(ctx);                                       // 80011238
    PSX_CALL(0x800139F8u);
PSX_LABEL(8001123C):
    PSX_BLOCK(8001123C, 4);
    lw(ctx, A0, S0, 0x88);                          // 8001123C
    nop(ctx);                                       // 80011240
    {
        const bool t = beq(ctx, A0, ZERO);          // 80011244 no block
        nop(ctx);                                   // 80011248
        PSX_BRANCH(t, 80011254, 0x8001124Cu);
    }
PSX_LABEL(8001124C):
    PSX_BLOCK(8001124C, 2);
    jal(ctx, 0x8001124Cu);                          // 8001124C heap block release
    nop(ctx);                                       // 80011250
    PSX_CALL(0x800139F8u);
PSX_LABEL(80011254):
    PSX_BLOCK(80011254, 4);
    lw(ctx, A0, S0, 0x8C);                          // 80011254
    nop(ctx);                                       // 80011258
    {
        const bool t = beq(ctx, A0, ZERO);          // 8001125C no block
        nop(ctx);                                   // 80011260
        PSX_BRANCH(t, 8001126C, 0x80011264u);
    }
PSX_LABEL(80011264):
    PSX_BLOCK(80011264, 2);
    jal(ctx, 0x80011264u);                          // 80011264 heap block release
    nop(ctx);                                       // 80011268
    PSX_CALL(0x800139F8u);
PSX_LABEL(8001126C):
    PSX_BLOCK(8001126C, 4);
    lw(ctx, A0, S0, 0x90);                          // 8001126C
    nop(ctx);                                       // 80011270
    {
        const bool t = beq(ctx, A0, ZERO);          // 80011274 no block
        nop(ctx);                                   // 80011278
        PSX_BRANCH(t, 80011284, 0x8001127Cu);
    }
PSX_LABEL(8001127C):
    PSX_BLOCK(8001127C, 2);
    jal(ctx, 0x8001127Cu);                          // 8001127C heap block release
    nop(ctx);                                       // 80011280
    PSX_CALL(0x800139F8u);
PSX_LABEL(80011284):
    PSX_BLOCK(80011284, 4);
    lw(ctx, A0, S0, 0x94);                          // 80011284
    nop(ctx);                                       // 80011288
    {
        const bool t = beq(ctx, A0, ZERO);          // 8001128C no block
        nop(ctx);                                   // 80011290
        PSX_BRANCH(t, 8001129C, 0x80011294u);
    }
PSX_LABEL(80011294):
    PSX_BLOCK(80011294, 2);
    jal(ctx, 0x80011294u);                          // 80011294 heap block release
    nop(ctx);                                       // 80011298
    PSX_CALL(0x800139F8u);
PSX_LABEL(8001129C):
    PSX_BLOCK(8001129C, 4);
    lw(ctx, A0, S0, 0x98);                          // 8001129C
    nop(ctx);                                       // 800112A0
    {
        const bool t = beq(ctx, A0, ZERO);          // 800112A4 no block
        nop(ctx);                                   // 800112A8
        PSX_BRANCH(t, 800112B4, 0x800112ACu);
    }
PSX_LABEL(800112AC):
    PSX_BLOCK(800112AC, 2);
    jal(ctx, 0x800112ACu);                          // 800112AC heap block release
    nop(ctx);                                       // 800112B0
    PSX_CALL(0x800139F8u);
PSX_LABEL(800112B4):
    PSX_BLOCK(800112B4, 4);
    lw(ctx, A0, S0, 0x9C);                          // 800112B4
    nop(ctx);                                       // 800112B8
    {
        const bool t = beq(ctx, A0, ZERO);          // 800112BC no block
        nop(ctx);                                   // 800112C0
        PSX_BRANCH(t, 800112CC, 0x800112C4u);
    }
PSX_LABEL(800112C4):
    PSX_BLOCK(800112C4, 2);
    jal(ctx, 0x800112C4u);                          // 800112C4 heap block release
    nop(ctx);                                       // 800112C8
    PSX_CALL(0x800139F8u);
PSX_LABEL(800112CC):
    PSX_BLOCK(800112CC, 4);
    lw(ctx, A0, S0, 0x70);                          // 800112CC
    nop(ctx);                                       // 800112D0
    {
        const bool t = beq(ctx, A0, ZERO);          // 800112D4 no block
        nop(ctx);                                   // 800112D8
        PSX_BRANCH(t, 800112E4, 0x800112DCu);
    }
PSX_LABEL(800112DC):
    PSX_BLOCK(800112DC, 2);
    jal(ctx, 0x800112DCu);                          // 800112DC heap block release
    nop(ctx);                                       // 800112E0
    PSX_CALL(0x800139F8u);
PSX_LABEL(800112E4):
    PSX_BLOCK(800112E4, 3);
    addiu(ctx, S1, S1, -1);                         // 800112E4
    {
        const bool t = bne(ctx, S1, ZERO);          // 800112E8
        addiu(ctx, S0, S0, 160);                    // 800112EC the next record
        PSX_BRANCH(t, 800111C4, 0x800112F0u);
    }
PSX_LABEL(800112F0):
    PSX_BLOCK(800112F0, 1);
    sw(ctx, 0x800112F0u, ZERO, GP, 0xEC);           // 800112F0 buffers released
PSX_LABEL(800112F4):
    PSX_BLOCK(800112F4, 6);
    lw(ctx, RA, SP, 28);                            // 800112F4
    lw(ctx, S2, SP, 24);                            // 800112F8
    lw(ctx, S1, SP, 20);                            // 800112FC
    lw(ctx, S0, SP, 16);                            // 80011300
    {
        const u32 t = jr(ctx, RA);                  // 80011304
        addiu(ctx, SP, SP, 32);                     // 80011308
        PSX_JUMP_TO(t);
    }
}
