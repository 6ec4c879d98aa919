// Kernel-call wrappers: the table calls (t2 = vector, a plain jump, t1 = the
// number in its delay slot, so the kernel returns straight to the caller), the
// critical-section wrappers (SYSCALL 1 and 2) and the stack-pointer routines.
// Each table call's trailing no-op is never reached in the ordinary flow and
// falls into the next routine.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// A(39h): the kernel's heap over a0, a1 bytes.
PSX_GAME_ROUTINE(80028F98, 0x10) {
    PSX_GAME_ENTRY(80028F98) {
        PSX_RESUME_AT(80028FA4);
        PSX_RESUME_DEFAULT(80028F98);
    }
    PSX_BLOCK(80028F98, 3);
    addiu(ctx, T2, ZERO, 0xA0);                     // 80028F98
    {
        const u32 t = jr(ctx, T2);                  // 80028F9C
        addiu(ctx, T1, ZERO, 0x39);                 // 80028FA0
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80028FA4):
    PSX_BLOCK(80028FA4, 1);
    nop(ctx);                                       // 80028FA4 never reached in the ordinary flow
    PSX_FALLTHROUGH_GAME(80028FA8);
}

// A(43h).
PSX_GAME_ROUTINE(80028FA8, 0x10) {
    PSX_GAME_ENTRY(80028FA8) {
        PSX_RESUME_AT(80028FB4);
        PSX_RESUME_DEFAULT(80028FA8);
    }
    PSX_BLOCK(80028FA8, 3);
    addiu(ctx, T2, ZERO, 0xA0);                     // 80028FA8
    {
        const u32 t = jr(ctx, T2);                  // 80028FAC
        addiu(ctx, T1, ZERO, 0x43);                 // 80028FB0
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80028FB4):
    PSX_BLOCK(80028FB4, 1);
    nop(ctx);                                       // 80028FB4 never reached in the ordinary flow
    PSX_FALLTHROUGH_GAME(80028FB8);
}

// A(A0h), game main's last call.
PSX_GAME_ROUTINE(80028FB8, 0x10) {
    PSX_GAME_ENTRY(80028FB8) {
        PSX_RESUME_AT(80028FC4);
        PSX_RESUME_DEFAULT(80028FB8);
    }
    PSX_BLOCK(80028FB8, 3);
    addiu(ctx, T2, ZERO, 0xA0);                     // 80028FB8
    {
        const u32 t = jr(ctx, T2);                  // 80028FBC
        addiu(ctx, T1, ZERO, 0xA0);                 // 80028FC0
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80028FC4):
    PSX_BLOCK(80028FC4, 1);
    nop(ctx);                                       // 80028FC4 never reached in the ordinary flow
    PSX_FALLTHROUGH_GAME(80028FC8);
}

// Enter a critical section: v0 = the interrupt enable it cleared.
PSX_GAME_ROUTINE(80028FC8, 0x10) {
    PSX_GAME_ENTRY(80028FC8) {
        PSX_RESUME_DEFAULT(80028FC8);
    }
    PSX_BLOCK(80028FC8, 4);
    addiu(ctx, A0, ZERO, 1);                        // 80028FC8
    syscall_game(ctx, 0);                           // 80028FCC
    {
        const u32 t = jr(ctx, RA);                  // 80028FD0
        nop(ctx);                                   // 80028FD4
        PSX_JUMP_TO(t);
    }
}

// Leave a critical section: interrupts and the hardware line enabled.
PSX_GAME_ROUTINE(80028FD8, 0x10) {
    PSX_GAME_ENTRY(80028FD8) {
        PSX_RESUME_DEFAULT(80028FD8);
    }
    PSX_BLOCK(80028FD8, 4);
    addiu(ctx, A0, ZERO, 2);                        // 80028FD8
    syscall_game(ctx, 0);                           // 80028FDC
    {
        const u32 t = jr(ctx, RA);                  // 80028FE0
        nop(ctx);                                   // 80028FE4
        PSX_JUMP_TO(t);
    }
}

// Stack swap: v0 = sp, then sp = a0 as the caller continues.
PSX_GAME_ROUTINE(80028FE8, 0x10) {
    PSX_GAME_ENTRY(80028FE8) {
        PSX_RESUME_DEFAULT(80028FE8);
    }
    PSX_BLOCK(80028FE8, 3);
    move(ctx, V0, SP);                              // 80028FE8
    {
        const u32 t = jr(ctx, RA);                  // 80028FEC
        move(ctx, SP, A0);                          // 80028FF0
        PSX_JUMP_TO(t);
    }
}

// B(35h): write a2 bytes from a1 to descriptor a0.
PSX_GAME_ROUTINE(80028FF8, 0x10) {
    PSX_GAME_ENTRY(80028FF8) {
        PSX_RESUME_AT(80029004);
        PSX_RESUME_DEFAULT(80028FF8);
    }
    PSX_BLOCK(80028FF8, 3);
    addiu(ctx, T2, ZERO, 0xB0);                     // 80028FF8
    {
        const u32 t = jr(ctx, T2);                  // 80028FFC
        addiu(ctx, T1, ZERO, 0x35);                 // 80029000
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80029004):
    PSX_BLOCK(80029004, 1);
    nop(ctx);                                       // 80029004 never reached in the ordinary flow
    PSX_FALLTHROUGH_GAME(80029008);
}

// v0 = sp.
PSX_GAME_ROUTINE(80029008, 0x10) {
    PSX_GAME_ENTRY(80029008) {
        PSX_RESUME_DEFAULT(80029008);
    }
    PSX_BLOCK(80029008, 2);
    {
        const u32 t = jr(ctx, RA);                  // 80029008
        move(ctx, V0, SP);                          // 8002900C
        PSX_JUMP_TO(t);
    }
}

// B(5Bh): the kernel's acknowledge flag for the vertical blank.
PSX_GAME_ROUTINE(80029288, 0x10) {
    PSX_GAME_ENTRY(80029288) {
        PSX_RESUME_AT(80029294);
        PSX_RESUME_DEFAULT(80029288);
    }
    PSX_BLOCK(80029288, 3);
    addiu(ctx, T2, ZERO, 0xB0);                     // 80029288
    {
        const u32 t = jr(ctx, T2);                  // 8002928C
        addiu(ctx, T1, ZERO, 0x5B);                 // 80029290
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80029294):
    PSX_BLOCK(80029294, 1);
    nop(ctx);                                       // 80029294 never reached in the ordinary flow
    PSX_FALLTHROUGH_GAME(80029298);
}

// C(0Ah): a root counter's (or the vertical blank's) acknowledge flag.
PSX_GAME_ROUTINE(80029298, 0x10) {
    PSX_GAME_ENTRY(80029298) {
        PSX_RESUME_AT(800292A4);
        PSX_RESUME_DEFAULT(80029298);
    }
    PSX_BLOCK(80029298, 3);
    addiu(ctx, T2, ZERO, 0xC0);                     // 80029298
    {
        const u32 t = jr(ctx, T2);                  // 8002929C
        addiu(ctx, T1, ZERO, 0xA);                  // 800292A0
        PSX_JUMP_TO(t);
    }
PSX_LABEL(800292A4):
    PSX_BLOCK(800292A4, 1);
    nop(ctx);                                       // 800292A4 never reached in the ordinary flow
    PSX_FALLTHROUGH_GAME(800292A8);
}

// A(72h).
PSX_GAME_ROUTINE(800299F0, 0x18) {
    PSX_GAME_ENTRY(800299F0) {
        PSX_RESUME_AT(800299FC);
        PSX_RESUME_DEFAULT(800299F0);
    }
    PSX_BLOCK(800299F0, 3);
    addiu(ctx, T2, ZERO, 0xA0);                     // 800299F0
    {
        const u32 t = jr(ctx, T2);                  // 800299F4
        addiu(ctx, T1, ZERO, 0x72);                 // 800299F8
        PSX_JUMP_TO(t);
    }
PSX_LABEL(800299FC):
    PSX_BLOCK(800299FC, 3);
    nop(ctx);                                       // 800299FC never reached in the ordinary flow
    nop(ctx);                                       // 80029A00
    nop(ctx);                                       // 80029A04
    PSX_FALLTHROUGH_GAME(80029A08);
}

// B(17h): leave the exception, resuming the interrupted code.
PSX_GAME_ROUTINE(80029A08, 0x10) {
    PSX_GAME_ENTRY(80029A08) {
        PSX_RESUME_AT(80029A14);
        PSX_RESUME_DEFAULT(80029A08);
    }
    PSX_BLOCK(80029A08, 3);
    addiu(ctx, T2, ZERO, 0xB0);                     // 80029A08
    {
        const u32 t = jr(ctx, T2);                  // 80029A0C
        addiu(ctx, T1, ZERO, 0x17);                 // 80029A10
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80029A14):
    PSX_BLOCK(80029A14, 1);
    nop(ctx);                                       // 80029A14 never reached in the ordinary flow
    PSX_FALLTHROUGH_GAME(80029A18);
}

// B(18h): the kernel's default exception exit again.
PSX_GAME_ROUTINE(80029A18, 0x10) {
    PSX_GAME_ENTRY(80029A18) {
        PSX_RESUME_AT(80029A24);
        PSX_RESUME_DEFAULT(80029A18);
    }
    PSX_BLOCK(80029A18, 3);
    addiu(ctx, T2, ZERO, 0xB0);                     // 80029A18
    {
        const u32 t = jr(ctx, T2);                  // 80029A1C
        addiu(ctx, T1, ZERO, 0x18);                 // 80029A20
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80029A24):
    PSX_BLOCK(80029A24, 1);
    nop(ctx);                                       // 80029A24 never reached in the ordinary flow
    PSX_FALLTHROUGH_GAME(80029A28);
}

// B(19h): a0 = the register context resumed at the end of every exception.
PSX_GAME_ROUTINE(80029A28, 0x10) {
    PSX_GAME_ENTRY(80029A28) {
        PSX_RESUME_AT(80029A34);
        PSX_RESUME_DEFAULT(80029A28);
    }
    PSX_BLOCK(80029A28, 3);
    addiu(ctx, T2, ZERO, 0xB0);                     // 80029A28
    {
        const u32 t = jr(ctx, T2);                  // 80029A2C
        addiu(ctx, T1, ZERO, 0x19);                 // 80029A30
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80029A34):
    PSX_BLOCK(80029A34, 1);
    nop(ctx);                                       // 80029A34 never reached in the ordinary flow
    PSX_FALLTHROUGH_GAME(80029A38);
}
