/* A guest workload with a different mix from the sort-and-checksum one: many
   small function calls (one of them recursive), word, halfword and byte loads
   and stores striding across 16 pages, and a GTE loop that transforms and
   culls a vertex list (RTPS, NCLIP, AVSZ3, MVMVA with moves to and from the
   coprocessor). The result lands at 0x80181004. */
#include "guest.h"

#define PAGES 16
#define WORDS (PAGES * 1024)
static u32 table[WORDS];      /* 64 KB: 16 pages of words */
static u16 halves[WORDS / 2]; /* another 8 pages */
static s16 verts[3 * 96];

#define MTC2(v, r) __asm__ volatile("mtc2 %0, $" #r "\n\tnop" : : "r"(v))
#define CTC2(v, r) __asm__ volatile("ctc2 %0, $" #r "\n\tnop" : : "r"(v))
#define MFC2(v, r) __asm__ volatile("mfc2 %0, $" #r "\n\tnop" : "=r"(v))
#define GTE(cmd) __asm__ volatile("nop\n\tnop\n\t.word " #cmd)

static __attribute__((noinline)) u32 mix(u32 a, u32 b) { return (a ^ (b << 7)) + (b >> 3) + 0x9E3779B9u; }

static __attribute__((noinline)) u32 depth_sum(u32 n, u32 acc) {
    if (n == 0) return acc;
    return depth_sum(n - 1, mix(acc, n));
}

static __attribute__((noinline)) void stride_pass(u32 seed, u32 stride) {
    u32 i = seed & (WORDS - 1);
    for (int k = 0; k < 512; ++k) {
        u32 v = table[i];
        table[i] = mix(v, (u32)k);
        halves[(i >> 1) & (WORDS / 2 - 1)] += (u16)v;
        ((u8*)table)[(i * 4 + 1) & (WORDS * 4 - 1)] ^= (u8)k;
        i = (i + stride) & (WORDS - 1);
    }
}

static void gte_setup(void) {
    CTC2(0x00000F80, 0); /* rotation: 1.0 on the diagonal (4.12), some shear */
    CTC2(0x00000100, 1);
    CTC2(0x00000F80, 2);
    CTC2(0x00000000, 3);
    CTC2(0x00001000, 4);
    CTC2(10, 5); /* translation */
    CTC2(-20, 6);
    CTC2(2000, 7);
    CTC2(160 << 16, 24); /* screen offset */
    CTC2(120 << 16, 25);
    CTC2(300, 26); /* projection distance */
    CTC2(0x155, 29); /* ZSF3 */
    CTC2(0x100, 30); /* ZSF4 */
}

static __attribute__((noinline)) u32 gte_pass(int count) {
    u32 acc = 0;
    for (int t = 0; t + 2 < count; t += 3) {
        for (int k = 0; k < 3; ++k) {
            const s16* v = &verts[3 * (t + k)];
            MTC2((u32)(u16)v[0] | ((u32)(u16)v[1] << 16), 0);
            MTC2((u32)(s32)v[2], 1);
            GTE(0x4A180001); /* RTPS */
        }
        GTE(0x4A400006); /* NCLIP */
        u32 mac0;
        MFC2(mac0, 24);
        GTE(0x4A58002D); /* AVSZ3 */
        u32 otz;
        MFC2(otz, 7);
        u32 sxy;
        MFC2(sxy, 14);
        MTC2((u32)(u16)verts[3 * t] | ((u32)(u16)verts[3 * t + 2] << 16), 0);
        MTC2(0, 1);
        GTE(0x4A486012); /* MVMVA: rotation times V0, plus translation */
        u32 ir1;
        MFC2(ir1, 9);
        acc = mix(acc, mac0 + otz + sxy + ir1);
    }
    return acc;
}

int main(int rounds, int seed) {
    u32 state = (u32)seed;
    for (int i = 0; i < 3 * 96; ++i) {
        state = state * 1103515245u + 12345u;
        verts[i] = (s16)((state >> 16) & 0x3FF) - 0x200;
    }
    gte_setup();
    u32 sum = 0;
    for (int r = 0; r < rounds; ++r) {
        stride_pass(state + (u32)r, 1031u);
        sum = mix(sum, depth_sum(64, (u32)r));
        for (int g = 0; g < 4; ++g) sum += gte_pass(96);
        for (u32 i = 0; i < WORDS; i += 257) sum ^= table[i] + halves[i >> 1];
    }
    GUEST_WORD(0x80181004) = sum;
    return (int)sum;
}
