/* Thread change through the kernel: main opens a thread on worker, changes to
   it twice and gets control back each time. Every step appends a marker to the
   log at 0x801A0000 (count word, then the markers), so the test sees the order
   in which the two threads ran. */
#include "guest.h"

#define LOG 0x801A0000u
#define WORKER_STACK 0x801E0000u

u32 kernel_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 vector_number);

static void note(u32 marker) {
    volatile u32* log = (volatile u32*)LOG;
    const u32 n = log[0];
    log[1 + n] = marker;
    log[0] = n + 1;
}

static void change_to(u32 handle) { kernel_call(handle, 0, 0, 0, 0xB000u | 0x10u); }

static void worker(void) {
    note(0x11);
    change_to(0xFF000000u);  /* back to the main thread, block 0 */
    note(0x13);
}

int main(void) {
    note(0x01);
    const u32 handle = kernel_call((u32)worker, WORKER_STACK, 0, 0, 0xB000u | 0x0Eu);
    note(handle);
    change_to(handle);
    note(0x12);
    change_to(handle);
    note(0x14);
    return 0x600D;
}
