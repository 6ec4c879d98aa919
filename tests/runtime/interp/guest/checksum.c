/* A CPU-bound guest workload: an insertion sort of a pseudo-random array and
   a checksum over it, repeated. The result lands at 0x80181000. */
#include "guest.h"

#define N 256
static u32 data[N];

static u32 next_random(u32* state) {
    *state = *state * 1103515245u + 12345u;
    return *state >> 8;
}

int main(int rounds, int seed) {
    u32 state = (u32)seed;
    u32 sum = 0;
    for (int r = 0; r < rounds; ++r) {
        for (int i = 0; i < N; ++i) data[i] = next_random(&state);
        for (int i = 1; i < N; ++i) {
            u32 v = data[i];
            int j = i - 1;
            while (j >= 0 && data[j] > v) {
                data[j + 1] = data[j];
                --j;
            }
            data[j + 1] = v;
        }
        for (int i = 0; i < N; ++i) sum = (sum << 5) + (sum >> 27) + data[i] * (u32)(i + 1);
    }
    GUEST_WORD(0x80181000) = sum;
    return (int)sum;
}
