/* Exercises what the kit must provide: data, zeroed data, a struct copy
   (memcpy), 64-bit division and a call into assembly. Leaves its results in
   a result block. */
#include "guest.h"

#define RESULT_BLOCK 0x801F0000u

int asm_add3(int a, int b, int c);

static const u32 table[4] = {0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};
u32 counter = 7;
u32 zeroed[32];

struct Block {
  u32 words[12];
};
struct Block source_block;

int main(int a0, int a1) {
  struct Block copy = source_block;
  u64 big = 0x123456789ABCDEFull;
  GUEST_WORD(RESULT_BLOCK + 0) = (u32)(big / (u64)(counter + (u32)a0));
  GUEST_WORD(RESULT_BLOCK + 4) = (u32)(big % (u64)(counter + (u32)a1));
  GUEST_WORD(RESULT_BLOCK + 8) = table[counter & 3] + zeroed[a0 & 31] + copy.words[a1 & 7];
  GUEST_WORD(RESULT_BLOCK + 12) = (u32)asm_add3(a0, a1, (int)counter);
  return 0;
}
