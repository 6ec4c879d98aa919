// SPU reverb: one 22,050 Hz step of the reflection, comb and all-pass network
// whose delay lines live in the work area at the top of sound RAM.
#include <bit>
#include <cstring>

#include "devices/spu/spu_internal.h"

static_assert(std::endian::native == std::endian::little, "sound RAM halfwords are read as host halfwords");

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

// The work area and the interrupt watch of one step, read once: stores into
// sound RAM are byte stores, which would otherwise make every access read
// the registers and the position again.
struct Work {
    int32_t base;  // work-area start in bytes
    int32_t size;  // bytes from the start to the end of sound RAM, at least 8
    int32_t cur;   // the current reverb position
    bool armed;    // the sound-RAM interrupt is on and not yet raised
    uint32_t target;
};

inline Work work() {
    Work w;
    w.base = (int32_t)spu_regs[R_REVERB_MBASE] * 8;
    w.size = (int32_t)kRamBytes - w.base;
    w.cur = (int32_t)rev_cur;
    w.armed = (spu_regs[R_CTRL] & 0x40) && !irq_flag;
    w.target = spu_regs[R_IRQ_ADDR];
    return w;
}

// Sound-RAM address of a work-area offset from the current reverb position.
inline uint32_t resolve(const Work& w, int32_t offset_bytes) {
    // The position relative to the base, wrapped into the work area; one
    // subtraction or addition covers the usual offsets, the remainder the rest.
    int32_t rel = w.cur + offset_bytes - w.base;
    if (rel >= w.size) {
        rel -= w.size;
        if (rel >= w.size) rel %= w.size;
    } else if (rel < 0) {
        rel += w.size;
        if (rel < 0) {
            rel %= w.size;
            if (rel < 0) rel += w.size;
        }
    }
    return (uint32_t)(w.base + rel) & 0x7FFFE;
}

// An even address: both bytes of the halfword lie in one 8-byte block.
inline void watch(Work& w, uint32_t a) {
    if (w.armed && ((a >> 3) & 0xFFFF) == w.target) {
        irq_fire(a >> 3);
        w.armed = (spu_regs[R_CTRL] & 0x40) && !irq_flag;
    }
}

inline int32_t rd(Work& w, int32_t offset) {
    const uint32_t a = resolve(w, offset);
    watch(w, a);
    int16_t v;  // sound RAM holds little-endian halfwords, as the host does
    std::memcpy(&v, spu_ram + a, 2);
    return v;
}

inline void wr(Work& w, int32_t offset, int32_t value) {
    const uint32_t a = resolve(w, offset);
    watch(w, a);
    const int16_t v = clamp16(value);
    std::memcpy(spu_ram + a, &v, 2);
}

// One reflection: [dst] = prev + iir * (in + wall * [src] - prev), prev = [dst - 2].
inline void reflect(Work& w, int32_t dst, int32_t src_pos, int32_t in, bool enabled, int32_t wall_vol,
                    int32_t iir_vol) {
    const int32_t prev = rd(w, dst - 2);
    const int32_t src = rd(w, src_pos);
    if (enabled) {
        const int32_t wall = (wall_vol * src) >> 15;
        wr(w, dst, prev + (int32_t)(((int64_t)iir_vol * (in + wall - prev)) >> 15));
    }
}

}  // namespace

uint32_t reverb_resolve(int32_t offset_bytes) {
    return resolve(work(), offset_bytes);
}

void reverb_step(int32_t input_l, int32_t input_r, bool enabled) {
    Work w = work();
    if (!enabled && !w.armed && spu_regs[R_OUT_VOL_L] == 0 && spu_regs[R_OUT_VOL_R] == 0) {
        // Nothing is written, no read is watched and both outputs are scaled
        // by 0: the step only moves the position.
        rev_out_l = rev_out_r = 0;
        const uint32_t next = (rev_cur + 2) & 0x7FFFE;
        rev_cur = next < (uint32_t)w.base ? (uint32_t)w.base : next;
        return;
    }
    const int32_t in_l = (vol(RV_IN_VOL_L) * input_l) >> 15;
    const int32_t in_r = (vol(RV_IN_VOL_R) * input_r) >> 15;
    const int32_t wall_vol = vol(RV_WALL_VOL), iir_vol = vol(RV_IIR_VOL);

    reflect(w, pos(RV_SAME_L), pos(RV_DSAME_L), in_l, enabled, wall_vol, iir_vol);
    reflect(w, pos(RV_SAME_R), pos(RV_DSAME_R), in_r, enabled, wall_vol, iir_vol);
    reflect(w, pos(RV_DIFF_L), pos(RV_DDIFF_R), in_l, enabled, wall_vol, iir_vol);
    reflect(w, pos(RV_DIFF_R), pos(RV_DDIFF_L), in_r, enabled, wall_vol, iir_vol);

    const int32_t comb1 = vol(RV_COMB1_VOL), comb2 = vol(RV_COMB2_VOL), comb3 = vol(RV_COMB3_VOL),
                  comb4 = vol(RV_COMB4_VOL);
    const int32_t comb1_l = pos(RV_COMB1_L), comb2_l = pos(RV_COMB2_L), comb3_l = pos(RV_COMB3_L),
                  comb4_l = pos(RV_COMB4_L);
    const int32_t comb1_r = pos(RV_COMB1_R), comb2_r = pos(RV_COMB2_R), comb3_r = pos(RV_COMB3_R),
                  comb4_r = pos(RV_COMB4_R);
    // The reads in the order of the sums (the interrupt watch sees them so).
    const int32_t c1l = rd(w, comb1_l), c2l = rd(w, comb2_l), c3l = rd(w, comb3_l), c4l = rd(w, comb4_l);
    int32_t l = ((comb1 * c1l) >> 15) + ((comb2 * c2l) >> 15) + ((comb3 * c3l) >> 15) + ((comb4 * c4l) >> 15);
    const int32_t c1r = rd(w, comb1_r), c2r = rd(w, comb2_r), c3r = rd(w, comb3_r), c4r = rd(w, comb4_r);
    int32_t r = ((comb1 * c1r) >> 15) + ((comb2 * c2r) >> 15) + ((comb3 * c3r) >> 15) + ((comb4 * c4r) >> 15);

    const int32_t apf1_vol = vol(RV_APF1_VOL);
    const int32_t apf2_vol = vol(RV_APF2_VOL);
    const int32_t apf1_off = pos(RV_APF1_OFF);
    const int32_t apf2_off = pos(RV_APF2_OFF);
    const int32_t apf1_l = pos(RV_APF1_L), apf1_r = pos(RV_APF1_R);
    const int32_t apf2_l = pos(RV_APF2_L), apf2_r = pos(RV_APF2_R);

    l = clamp16(l - ((apf1_vol * rd(w, apf1_l - apf1_off)) >> 15));
    if (enabled) wr(w, apf1_l, l);
    const int32_t a = rd(w, apf1_l - apf1_off);

    r = clamp16(r - ((apf1_vol * rd(w, apf1_r - apf1_off)) >> 15));
    if (enabled) wr(w, apf1_r, r);
    const int32_t b = rd(w, apf1_r - apf1_off);

    l = ((l * apf1_vol) >> 15) + a;
    l = clamp16(l - ((apf2_vol * rd(w, apf2_l - apf2_off)) >> 15));
    if (enabled) wr(w, apf2_l, l);

    r = ((r * apf1_vol) >> 15) + b;
    const int32_t c = rd(w, apf2_l - apf2_off);
    r = clamp16(r - ((apf2_vol * rd(w, apf2_r - apf2_off)) >> 15));
    if (enabled) wr(w, apf2_r, r);
    const int32_t d = rd(w, apf2_r - apf2_off);

    rev_out_l = (clamp16(c + ((apf2_vol * l) >> 15)) * vol(R_OUT_VOL_L)) >> 15;
    rev_out_r = (clamp16(d + ((apf2_vol * r) >> 15)) * vol(R_OUT_VOL_R)) >> 15;

    const uint32_t base = (uint32_t)w.base;
    const uint32_t next = (rev_cur + 2) & 0x7FFFE;
    rev_cur = next < base ? base : next;
}

}  // namespace spu_internal
