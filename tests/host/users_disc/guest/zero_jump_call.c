/* A program booted from a disc whose entry prints "C", calls a function that
   is a jump to address 0, then prints "B": the console fetches from address 0,
   so nothing comes back from the call and "B" is never printed. It is built
   at 0x80010000, in the game's text window, where the interpreted call goes
   through the dispatcher as a call with its return address. */
#include "guest.h"

static void say(const char* text) {
    while (*text) *(volatile u8*)0xBF802080u = (u8)*text++;
}

/* jr $zero, with a nop in its delay slot. */
void lost(void);
__asm__(".text\n"
        ".globl lost\n"
        ".type lost, @function\n"
        ".set push\n"
        ".set noreorder\n"
        "lost:\n"
        "    jr $zero\n"
        "    nop\n"
        ".set pop\n"
        ".size lost, . - lost\n");

int main(void) {
    say("C\n");
    lost();
    say("B\n");
    for (;;) {
    }
    return 0;
}
