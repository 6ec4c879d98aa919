// Shared set-up of the precise-geometry tests: instruction encoders, a guest
// context with RAM accessors, shadow seeding through the public hooks, and a
// fixture that puts every setting back to its start value.
#pragma once

#include <gtest/gtest.h>

#include "runtime/cpu/cpu_state.h"
#include "runtime/gte/pgxp.h"

namespace pgxp_test {

// Doubles the tests steer.
extern int g_precise_nclip;  // answer of the widescreen port's precise_nclip_enabled
extern int g_native_43;      // answer of its present_native_43
extern u32 g_frame;          // host frame number
extern int g_texture_correction;  // last value given to its texture_correction_set

inline u32 enc_i(u32 op, u32 rs, u32 rt, u32 imm) { return (op << 26) | (rs << 21) | (rt << 16) | (imm & 0xFFFFu); }
inline u32 enc_r(u32 rs, u32 rt, u32 rd, u32 sa, u32 funct) {
    return (rs << 21) | (rt << 16) | (rd << 11) | (sa << 6) | funct;
}
inline u32 enc_cop2(u32 kind, u32 rt, u32 rd) { return (0x12u << 26) | (kind << 21) | (rt << 16) | (rd << 11); }

constexpr s32 px(double pixels) { return static_cast<s32>(pixels * 65536.0); }

// One shadow as the debug query reports it.
struct Shadow {
    int found = 0;
    int current = 0;
    u32 value = 0;
    u32 flags = 0;
    s32 x = 0, y = 0;
    s16 z = 0;
};
Shadow mem(u32 address);
Shadow reg(u32 n);
Shadow gte(u32 n);

// Puts a shadow {x, y, z} for word value at a memory address the way the GTE
// does: a screen-FIFO shadow stored by SWC2.
void seed_mem(u32 address, u32 value, s32 x, s32 y, u16 z);
// Loads a memory word into a register with LW (RAM is written too).
void load_word(u32 rt, u32 address, u32 value);
void store_ram(u32 address, u32 value);

CPUState* cpu();

class PgxpTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace pgxp_test
