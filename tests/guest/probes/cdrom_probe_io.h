/* The CD-ROM probes' register helpers: commands, the interrupt flag, answers
   taken and acknowledged, as a program without the BIOS drives the drive. */
#ifndef CDROM_PROBE_IO_H
#define CDROM_PROBE_IO_H

#include "guest.h"

#define CD0 (*(volatile u8*)0x1F801800u)
#define CD1 (*(volatile u8*)0x1F801801u)
#define CD2 (*(volatile u8*)0x1F801802u)
#define CD3 (*(volatile u8*)0x1F801803u)

static inline void command(u8 cmd, const u8* params, u32 n) {
    CD0 = 0;
    for (u32 i = 0; i < n; ++i) CD2 = params[i];
    CD1 = cmd;
}

static inline u32 flag(void) {
    CD0 = 1;
    return CD3 & 7u;
}

/* The interrupt type once one is raised, 0 when none came within the bound. */
static inline u32 wait_flag(void) {
    for (u32 turn = 0; turn < 3000000u; ++turn) {
        const u32 f = flag();
        if (f) return f;
    }
    return 0;
}

/* Takes the response bytes (up to `max`) and acknowledges the interrupt. */
static inline u32 take(u8* bytes, u32 max) {
    u32 n = 0;
    while ((CD0 & 0x20u) && n < 16) {
        const u8 b = CD1;
        if (n < max) bytes[n] = b;
        ++n;
    }
    CD0 = 1;
    CD3 = 0x1F;
    return n;
}

/* Takes every interrupt already raised (a data-ready one of the read stream,
   or the answer of a command that waited behind another). */
static inline void drain(void) {
    u8 r[16];
    for (u32 k = 0; k < 8 && flag(); ++k) take(r, 16);
}

/* A command and its first answer (INT3), taking data-ready interrupts that
   come before it; the answer's first byte (0x1xx when none came). */
static inline u32 ask(u8 cmd, const u8* params, u32 n) {
    u8 r[16] = {0};
    command(cmd, params, n);
    for (u32 k = 0; k < 64; ++k) {
        const u32 f = wait_flag();
        if (!f) return 0x100;
        take(r, 16);
        if (f == 3) return r[0];
        if (f != 1) return 0x100 | f;
    }
    return 0x1FF;
}

#endif
