/* A program booted from a disc that makes a word load from an odd address:
   the exception reaches the kernel, which has no handler for it, reports it
   and halts. */
#include "guest.h"

static void say(const char* text) {
    while (*text) *(volatile u8*)0xBF802080u = (u8)*text++;
}

static u32 g_word[2] = {0x11223344u, 0x55667788u};

int main(void) {
    say("misaligned load next\n");
    u32 value;
    __asm__ volatile("lw %0, 1(%1)" : "=r"(value) : "r"(g_word) : "memory");
    say(value ? "the load went on\n" : "the load went on with 0\n");
    for (;;) {
    }
    return 0;
}
