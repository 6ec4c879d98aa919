/* Leaves a mark in the result block, then calls address 0, as code that lost
   its way does; should the call come back, a second mark. */
#include "guest.h"

#define RESULT ((volatile u32*)0x800F0000)

int main(void) {
    RESULT[0] = 0x2E40u;
    void (*volatile nowhere)(void) = 0;
    nowhere();
    RESULT[1] = 1;
    return 0;
}
