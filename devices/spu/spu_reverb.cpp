// SPU reverb: one 22,050 Hz step of the reflection, comb and all-pass network
// whose delay lines live in the work area at the top of sound RAM.
#include "devices/spu/spu_internal.h"

namespace spu_internal {

namespace {

enum : int {
    RV_APF1_OFF = 0xE0,
    RV_APF2_OFF,
    RV_IIR_VOL,
    RV_COMB1_VOL,
    RV_COMB2_VOL,
    RV_COMB3_VOL,
    RV_COMB4_VOL,
    RV_WALL_VOL,
    RV_APF1_VOL,
    RV_APF2_VOL,
    RV_SAME_L,
    RV_SAME_R,
    RV_COMB1_L,
    RV_COMB1_R,
    RV_COMB2_L,
    RV_COMB2_R,
    RV_DSAME_L,
    RV_DSAME_R,
    RV_DIFF_L,
    RV_DIFF_R,
    RV_COMB3_L,
    RV_COMB3_R,
    RV_COMB4_L,
    RV_COMB4_R,
    RV_DDIFF_L,
    RV_DDIFF_R,
    RV_APF1_L,
    RV_APF1_R,
    RV_APF2_L,
    RV_APF2_R,
    RV_IN_VOL_L,
    RV_IN_VOL_R,
};

inline int32_t vol(int reg) {
    return (int16_t)spu_regs[reg];
}

inline int32_t pos(int reg) {
    return (int32_t)spu_regs[reg] * 8;
}

// Sound-RAM address of a work-area offset from the current reverb position.
inline uint32_t resolve(int32_t offset_bytes) {
    const int32_t base = (int32_t)spu_regs[R_REVERB_MBASE] * 8;
    const int32_t size = (int32_t)kRamBytes - base;  // at least 8
    // The position relative to the base, wrapped into the work area; one
    // subtraction or addition covers the usual offsets, the remainder the rest.
    int32_t rel = (int32_t)rev_cur + offset_bytes - base;
    if (rel >= size) {
        rel -= size;
        if (rel >= size) rel %= size;
    } else if (rel < 0) {
        rel += size;
        if (rel < 0) {
            rel %= size;
            if (rel < 0) rel += size;
        }
    }
    return (uint32_t)(base + rel) & 0x7FFFE;
}

inline int32_t rd(int32_t offset) {
    const uint32_t a = resolve(offset);
    irq_check(a, a + 1);
    return (int16_t)(uint16_t)(spu_ram[a] | (spu_ram[a + 1] << 8));
}

inline void wr(int32_t offset, int32_t value) {
    const uint32_t a = resolve(offset);
    irq_check(a, a + 1);
    const uint16_t v = (uint16_t)clamp16(value);
    spu_ram[a] = (uint8_t)v;
    spu_ram[a + 1] = (uint8_t)(v >> 8);
}

// One reflection: [dst] = prev + iir * (in + wall * [src] - prev), prev = [dst - 2].
inline void reflect(int dst_reg, int src_reg, int32_t in, bool enabled) {
    const int32_t prev = rd(pos(dst_reg) - 2);
    const int32_t src = rd(pos(src_reg));
    if (enabled) {
        const int32_t wall = (vol(RV_WALL_VOL) * src) >> 15;
        wr(pos(dst_reg),
           prev + (int32_t)(((int64_t)vol(RV_IIR_VOL) * (in + wall - prev)) >> 15));
    }
}

}  // namespace

uint32_t reverb_resolve(int32_t offset_bytes) {
    return resolve(offset_bytes);
}


void reverb_step(int32_t input_l, int32_t input_r, bool enabled) {
    const int32_t in_l = (vol(RV_IN_VOL_L) * input_l) >> 15;
    const int32_t in_r = (vol(RV_IN_VOL_R) * input_r) >> 15;

    reflect(RV_SAME_L, RV_DSAME_L, in_l, enabled);
    reflect(RV_SAME_R, RV_DSAME_R, in_r, enabled);
    reflect(RV_DIFF_L, RV_DDIFF_R, in_l, enabled);
    reflect(RV_DIFF_R, RV_DDIFF_L, in_r, enabled);

    int32_t l = ((vol(RV_COMB1_VOL) * rd(pos(RV_COMB1_L))) >> 15) +
                ((vol(RV_COMB2_VOL) * rd(pos(RV_COMB2_L))) >> 15) +
                ((vol(RV_COMB3_VOL) * rd(pos(RV_COMB3_L))) >> 15) +
                ((vol(RV_COMB4_VOL) * rd(pos(RV_COMB4_L))) >> 15);
    int32_t r = ((vol(RV_COMB1_VOL) * rd(pos(RV_COMB1_R))) >> 15) +
                ((vol(RV_COMB2_VOL) * rd(pos(RV_COMB2_R))) >> 15) +
                ((vol(RV_COMB3_VOL) * rd(pos(RV_COMB3_R))) >> 15) +
                ((vol(RV_COMB4_VOL) * rd(pos(RV_COMB4_R))) >> 15);

    const int32_t apf1_vol = vol(RV_APF1_VOL);
    const int32_t apf2_vol = vol(RV_APF2_VOL);
    const int32_t apf1_off = pos(RV_APF1_OFF);
    const int32_t apf2_off = pos(RV_APF2_OFF);

    l = clamp16(l - ((apf1_vol * rd(pos(RV_APF1_L) - apf1_off)) >> 15));
    if (enabled) wr(pos(RV_APF1_L), l);
    const int32_t a = rd(pos(RV_APF1_L) - apf1_off);

    r = clamp16(r - ((apf1_vol * rd(pos(RV_APF1_R) - apf1_off)) >> 15));
    if (enabled) wr(pos(RV_APF1_R), r);
    const int32_t b = rd(pos(RV_APF1_R) - apf1_off);

    l = ((l * apf1_vol) >> 15) + a;
    l = clamp16(l - ((apf2_vol * rd(pos(RV_APF2_L) - apf2_off)) >> 15));
    if (enabled) wr(pos(RV_APF2_L), l);

    r = ((r * apf1_vol) >> 15) + b;
    const int32_t c = rd(pos(RV_APF2_L) - apf2_off);
    r = clamp16(r - ((apf2_vol * rd(pos(RV_APF2_R) - apf2_off)) >> 15));
    if (enabled) wr(pos(RV_APF2_R), r);
    const int32_t d = rd(pos(RV_APF2_R) - apf2_off);

    rev_out_l = (clamp16(c + ((apf2_vol * l) >> 15)) * vol(R_OUT_VOL_L)) >> 15;
    rev_out_r = (clamp16(d + ((apf2_vol * r) >> 15)) * vol(R_OUT_VOL_R)) >> 15;

    const uint32_t base = (uint32_t)spu_regs[R_REVERB_MBASE] * 8;
    const uint32_t next = (rev_cur + 2) & 0x7FFFE;
    rev_cur = next < base ? base : next;
}

}  // namespace spu_internal
