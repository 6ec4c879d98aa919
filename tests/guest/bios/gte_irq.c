/* Loops with chosen words at their heads under a repeating timer interrupt.
   Parameters at 0x80180000: mode (0: no interrupts, 1: root counter 0
   interrupts every few hundred cycles), the loop kind, the iteration count.
   Kinds: 0 a GTE command at the head of an interpreted loop, 1 the same loop
   as a translated routine at 0x80090000 (its guest words are placed there by
   the test), 2 a COP2 move at the head, 3 a plain instruction at the head,
   4 a SYSCALL at the head. Each loop writes one word per iteration from
   0x80182000 on. A verifier in the kernel's first handler chain looks at every
   interrupt and counts at 0x80181000: interrupts, those taken inside the loop,
   those whose saved return address the kernel stepped past EPC, those stepped
   past a word that is no GTE command, those stepped past a GTE command whose
   result was not there yet (the loops' command is SQR: once it ran, IR1 equals
   MAC1), and those taken at the loop head. */
#include "guest.h"

u32 kernel_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 vector_number);
void loop_gte(u32* out, u32 count);
void loop_move(u32* out, u32 count);
void loop_plain(u32* out, u32 count);
void loop_syscall(u32* out, u32 count);
extern char loop_gte_end[], loop_move_end[], loop_plain_end[], loop_syscall_end[];
extern char loop_gte_head[], loop_move_head[], loop_plain_head[], loop_syscall_head[];

#define P ((volatile u32*)0x80180000u)
#define LOG ((volatile u32*)0x80181000u)
#define OUT ((u32*)0x80182000u)

static u32 s_lo, s_hi, s_head;

/* A word of low RAM (the address hidden from the compiler, which takes a
   constant pointer this low for a null one). */
static u32 low_word(u32 address) {
    volatile u32* p;
    __asm__("" : "=r"(p) : "0"(address));
    return *p;
}

static u32 verifier(void) {
    u32 epc, cause, ir1, mac1;
    __asm__ volatile("mfc0 %0, $14\n\tnop" : "=r"(epc));
    __asm__ volatile("mfc0 %0, $13\n\tnop" : "=r"(cause));
    if (((cause >> 2) & 31) != 0) return 0; /* interrupts only */
    const u32 tcb = low_word(low_word(0x108u));
    const u32 saved = GUEST_WORD(tcb + 0x88u);
    ++LOG[0];
    if (epc >= s_lo && epc < s_hi) ++LOG[1];
    if (epc == s_head) ++LOG[5];
    if (saved != epc) {
        ++LOG[2];
        const u32 word = GUEST_WORD(epc);
        if ((word >> 25) != 0x25u) {
            ++LOG[3];
        } else {
            __asm__ volatile("mfc2 %0, $9\n\tnop" : "=r"(ir1));
            __asm__ volatile("mfc2 %0, $25\n\tnop" : "=r"(mac1));
            if (ir1 != mac1) ++LOG[4];
        }
    }
    return 0;
}

static u32 s_record[4];

int main(void) {
    const u32 mode = P[0], kind = P[1], count = P[2];
    for (int i = 0; i < 6; ++i) LOG[i] = 0;
    switch (kind) {
    case 0: s_lo = (u32)loop_gte; s_hi = (u32)loop_gte_end; s_head = (u32)loop_gte_head; break;
    case 1: s_lo = 0x80090000u; s_hi = 0x8009004Cu; s_head = 0x80090010u; break;
    case 2: s_lo = (u32)loop_move; s_hi = (u32)loop_move_end; s_head = (u32)loop_move_head; break;
    case 3: s_lo = (u32)loop_plain; s_hi = (u32)loop_plain_end; s_head = (u32)loop_plain_head; break;
    default: s_lo = (u32)loop_syscall; s_hi = (u32)loop_syscall_end; s_head = (u32)loop_syscall_head; break;
    }
    if (mode != 0) {
        s_record[2] = (u32)verifier;
        kernel_call(0, (u32)s_record, 0, 0, 0xC002);   /* first in the first chain */
        kernel_call(0, 0, 0, 0, 0xC00A);               /* counter 0 handler leaves the line pending */
        kernel_call(4, 1, 0, 0, 0xC00D);               /* the device handler acknowledges it */
        kernel_call(0, 150, 0x1000, 0, 0xB002);        /* target 150, interrupt at every match */
        kernel_call(0, 0, 0, 0, 0xB004);
        __asm__ volatile("li $a0, 2\n\tsyscall" ::: "a0", "v0", "memory"); /* interrupts on */
    }
    switch (kind) {
    case 0: loop_gte(OUT, count); break;
    case 1: ((void (*)(u32*, u32))0x80090000u)(OUT, count); break;
    case 2: loop_move(OUT, count); break;
    case 3: loop_plain(OUT, count); break;
    default: loop_syscall(OUT, count); break;
    }
    if (mode != 0) {
        __asm__ volatile("li $a0, 1\n\tsyscall" ::: "a0", "v0", "memory"); /* interrupts off */
        kernel_call(0, 0, 0, 0, 0xB003);
    }
    return 0x600D;
}
