/* I/O access probe: makes the register accesses of the table that the test
   placed at 0x80180000, at the width each names, and leaves one result word
   per access at 0x80190000 (what a load read; 0 for a store).

   Table: a count word, then three words per access:
     kind address value
   kind 1 sb, 2 sh, 3 sw (value stored), 4 lbu, 5 lhu, 6 lw (value unused),
   7 a pause of `value` loop turns (address unused). */
#include "guest.h"

#define TABLE 0x80180000u
#define RESULTS 0x80190000u

int main(void) {
    const u32 count = GUEST_WORD(TABLE);
    for (u32 i = 0; i < count; ++i) {
        const u32 kind = GUEST_WORD(TABLE + 4 + 12 * i);
        const u32 address = GUEST_WORD(TABLE + 8 + 12 * i);
        const u32 value = GUEST_WORD(TABLE + 12 + 12 * i);
        u32 result = 0;
        switch (kind) {
        case 1: *(volatile u8*)address = (u8)value; break;
        case 2: *(volatile u16*)address = (u16)value; break;
        case 3: *(volatile u32*)address = value; break;
        case 4: result = *(volatile u8*)address; break;
        case 5: result = *(volatile u16*)address; break;
        case 6: result = *(volatile u32*)address; break;
        case 7:
            for (volatile u32 n = 0; n < value; ++n) {}
            break;
        default: return 0xBAD;
        }
        GUEST_WORD(RESULTS + 4 * i) = result;
    }
    return 0x600D;
}
