/* A program booted from a disc, linked where no translated code lives: it
   computes a sum, says its verdict on the debug console and then runs on,
   as a game does. */
#include "guest.h"

static void say(const char* text) {
    while (*text) *(volatile u8*)0xBF802080u = (u8)*text++;
}

int main(void) {
    u32 sum = 0;
    for (u32 i = 1; i <= 100; ++i) sum += i * i;
    say(sum == 338350u ? "disc check verdict PASS\n" : "disc check verdict FAIL\n");
    for (;;) {
    }
    return 0;
}
