/* What a guest test program may use besides its own code: fixed-width types
   and the memory routines of support.c. There is no floating point. */
#ifndef ZENDREL_GUEST_H
#define ZENDREL_GUEST_H

typedef unsigned char u8;
typedef unsigned short u16;
typedef unsigned int u32;
typedef unsigned long long u64;
typedef signed char s8;
typedef short s16;
typedef int s32;
typedef long long s64;
typedef unsigned int size_t;

void* memcpy(void* destination, const void* source, size_t count);
void* memmove(void* destination, const void* source, size_t count);
void* memset(void* destination, int value, size_t count);
int memcmp(const void* a, const void* b, size_t count);

/* Word access at a fixed guest address (result blocks, device registers). */
#define GUEST_WORD(address) (*(volatile u32*)(address))

#endif
