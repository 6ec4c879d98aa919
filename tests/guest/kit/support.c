/* Routines the compiler may call on its own in a guest test program: block
   memory operations and 64-bit division (the system's libgcc is built for a
   newer MIPS than the R3000, so it cannot be linked). */
#include "guest.h"

void* memcpy(void* destination, const void* source, size_t count) {
  u8* d = destination;
  const u8* s = source;
  while (count--) *d++ = *s++;
  return destination;
}

void* memmove(void* destination, const void* source, size_t count) {
  u8* d = destination;
  const u8* s = source;
  if (d < s) {
    while (count--) *d++ = *s++;
  } else {
    while (count--) d[count] = s[count];
  }
  return destination;
}

void* memset(void* destination, int value, size_t count) {
  u8* d = destination;
  while (count--) *d++ = (u8)value;
  return destination;
}

int memcmp(const void* a, const void* b, size_t count) {
  const u8* x = a;
  const u8* y = b;
  for (; count; --count, ++x, ++y) {
    if (*x != *y) return *x < *y ? -1 : 1;
  }
  return 0;
}

/* Shift-and-subtract division; a zero divisor gives quotient all ones and
   remainder the dividend, as the R3000's own divide leaves them. */
static u64 divide_u64(u64 dividend, u64 divisor, u64* remainder) {
  u64 quotient = 0, rest = 0;
  int bit;
  if (divisor == 0) {
    *remainder = dividend;
    return ~0ULL;
  }
  for (bit = 63; bit >= 0; --bit) {
    rest = (rest << 1) | ((dividend >> bit) & 1);
    if (rest >= divisor) {
      rest -= divisor;
      quotient |= 1ULL << bit;
    }
  }
  *remainder = rest;
  return quotient;
}

u64 __udivdi3(u64 a, u64 b) {
  u64 r;
  return divide_u64(a, b, &r);
}

u64 __umoddi3(u64 a, u64 b) {
  u64 r;
  divide_u64(a, b, &r);
  return r;
}

s64 __divdi3(s64 a, s64 b) {
  u64 r;
  const int negative = (a < 0) != (b < 0);
  const u64 q = divide_u64(a < 0 ? -(u64)a : (u64)a, b < 0 ? -(u64)b : (u64)b, &r);
  return negative ? -(s64)q : (s64)q;
}

s64 __moddi3(s64 a, s64 b) {
  u64 r;
  divide_u64(a < 0 ? -(u64)a : (u64)a, b < 0 ? -(u64)b : (u64)b, &r);
  return a < 0 ? -(s64)r : (s64)r;
}
