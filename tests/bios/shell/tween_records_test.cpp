// Tween restart by colour scheme on the image's tween records, the colour
// blend and the screen-point output.
#include <gtest/gtest.h>

#include "bios/shell/shell_machine.h"
#include "runtime/common/device_doubles.h"

namespace bios_test {
namespace {

// The tests place known values in guest RAM and registers, call one shell routine at its guest
// address, and check the returned register, the memory and, for the point output, the logged
// device write. The tween records come from the shell image that the fixture loads, and the
// restart routine changes them in place. The restart test therefore loads the image again for each
// scheme.
constexpr u32 T = 0x111111u;  // tween_frame_step at 60 frames per second

// Mirrors the six words of a 24-byte record, so the order matters: to is at +4, target at +8,
// progress at +12 and step at +16. target is the guest address of the animated value.
struct Rec {
    u32 from, to, target, progress, step, kind;
};

class Tweens : public ShellMachine {
protected:
    // Returns a copy; changing a record takes a poke32() at its address.
    Rec rec(u32 k) const {
        const std::vector<u32> w = words(kTweenRecords + 24 * k, 6);
        return {w[0], w[1], w[2], w[3], w[4], w[5]};
    }
};

TEST_F(Tweens, TheImageHoldsColourAndWordRecords) {
    for (u32 k = 0; k < 7; ++k) {
        const Rec r = rec(k);
        // Restart reads a whole word through target, so it must be word-aligned.
        EXPECT_EQ(r.target & 3u, 0u) << k;
        EXPECT_EQ(r.target >> 24, 0x80u) << k;
        if (k < 3) {
            EXPECT_EQ(r.kind, 3u) << k;
        } else if (k < 6) {
            EXPECT_LE(r.kind, 2u) << k;
        }
    }
}

TEST_F(Tweens, RestartTakesStartValuesAndTheSchemesTargets) {
    struct Scheme {
        u32 a0;
        u32 colour_to[3];  // records 0-2: bytes +4..+6 as R | G << 8 | B << 16; ~0 = unchanged
        u32 word_to[3];    // records 3-5; ~0 = unchanged
        u32 steps[7];      // ~0 = unchanged
    };
    // K marks "unchanged" and can't clash with an expected value, as white is 0x00FFFFFF. Q is a
    // quarter step, rounded down: 0x111111 >> 2 = 0x44444.
    const u32 K = ~0u, Q = (u32)((s32)T >> 2);
    // An a0 of 7 is expected to act like scheme 0. In scheme 3 records 3-5 get step 0, while in
    // scheme 4 they get the full step; both leave their to fields alone.
    const Scheme schemes[] = {
        {0, {0x5B4000, 0xDADC9C, K}, {0x3000, 0x2AAA, 0x2000}, {T, T, K, T, T, T, K}},
        {7, {0x5B4000, 0xDADC9C, K}, {0x3000, 0x2AAA, 0x2000}, {T, T, K, T, T, T, K}},
        {1, {0x005B24, 0x9BE098, K}, {0x3000, 0x2AAA, 0x2000}, {T, T, K, T, T, T, K}},
        {2, {0x00123C, 0x9C9CDC, K}, {0, 0x0AAA, 0}, {T, T, K, T, T, T, K}},
        {3, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {K, K, K}, {Q, Q, Q, 0, 0, 0, Q}},
        {4, {0, 0, 0}, {K, K, K}, {Q, Q, Q, T, T, T, K}},
    };
    for (const Scheme& s : schemes) {
        SCOPED_TRACE(testing::Message() << "scheme " << s.a0);
        // Loading also clears the zero-initialised data, where the frame step lies, so the step
        // has to be written afterwards.
        load_shell();
        poke32(kTweenFrameStep, T);
        // Earlier state: every to field and step marked, progress half way.
        for (u32 k = 0; k < 7; ++k) {
            const u32 base = kTweenRecords + 24 * k;
            poke32(base + 4, 0xA1A2A3A4u + k);
            poke32(base + 12, 0x00800000u);
            poke32(base + 16, 0x77000000u + k);
        }
        for (u32 k = 0; k < 6; ++k) poke32(rec(k).target, 0x11223344u * (k + 1));
        const std::vector<u32> rec6 = words(kTweenRecords + 144, 6);
        // The registers are set by hand because run() would overwrite a1-a3.
        for (u32 r = 7; r < 26; ++r) ctx.gpr[r] = 0x3000u + r;  // a3 up: must stay
        ctx.gpr[4] = s.a0;
        ctx.gpr[29] = 0x801FFF00u;
        call(kTweenRestart);
        for (u32 r = 7; r < 26; ++r) EXPECT_EQ(ctx.gpr[r], 0x3000u + r) << "register " << r;
        EXPECT_EQ(ctx.gpr[2], kTweenRecords);
        for (u32 k = 0; k < 7; ++k) {
            SCOPED_TRACE(testing::Message() << "record " << k);
            const Rec r = rec(k);
            // Record 6 keeps from, to and progress in every scheme; its step changes in scheme 3
            // only.
            if (k < 6) {
                EXPECT_EQ(r.from, 0x11223344u * (k + 1)) << "the whole word at the target";
                EXPECT_EQ(r.progress, 0u);
            } else {
                EXPECT_EQ(r.from, rec6[0]);
                EXPECT_EQ(r.to, rec6[1]);
                EXPECT_EQ(r.progress, 0x00800000u);
            }
            EXPECT_EQ(r.step, s.steps[k] == K ? 0x77000000u + k : s.steps[k]);
            const u32 old_to = 0xA1A2A3A4u + k;
            if (k < 3) {
                const u32 c = s.colour_to[k];
                // The colour replaces three bytes of the word: in scheme 1, record 0 goes from
                // 0xA1A2A3A4 to 0xA1005B24.
                EXPECT_EQ(r.to, c == K ? old_to : ((old_to & 0xFF000000u) | c)) << "byte +7 kept";
            } else if (k < 6) {
                EXPECT_EQ(r.to, s.word_to[k - 3] == K ? old_to : s.word_to[k - 3]);
            }
        }
    }
}

TEST_F(Tweens, BlendWeighsTwoColours) {
    struct Case {
        u32 a[3], b[3], t;
        u8 want[3];
    };
    // The results fit weights of 256 - w for A and w for B, divided by 256 and rounded down, with
    // w = t modulo 257. For t = 307, w is 50: white to black gives 255 * 206 / 256 = 205, black to
    // white 255 * 50 / 256 = 49. A t of 256 gives B in full.
    const Case cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 128, {127, 127, 127}},
        {{255, 255, 255}, {0, 0, 0}, 307, {205, 205, 205}},
        {{0, 0, 0}, {255, 255, 255}, 307, {49, 49, 49}},
        {{10, 20, 30}, {0x1F0, 0x150, 0x160}, 0, {10, 20, 30}},  // only B's low bytes count
        {{10, 20, 30}, {0x1F0, 0x150, 0x160}, 256, {0xF0, 0x50, 0x60}},
    };
    constexpr u32 D = 0x801A0000u;
    for (const Case& c : cases) {
        poke32(D, 0xEEEEEEEEu);
        for (u32 r = 8; r < 26; ++r) ctx.gpr[r] = 0x4000u + r;
        ctx.gpr[4] = D;
        ctx.gpr[5] = c.a[0];
        ctx.gpr[6] = c.a[1];
        ctx.gpr[7] = c.a[2];
        ctx.gpr[29] = 0x801FFF00u;
        // Arguments from the fifth on are passed on the stack from sp + 16, here 0x801FFF10.
        set_words(0x801FFF10u, {c.b[0], c.b[1], c.b[2], c.t});
        call(kColourBlend);
        EXPECT_EQ(ctx.gpr[2], D);
        EXPECT_EQ(ram8(D), c.want[0]);
        EXPECT_EQ(ram8(D + 1), c.want[1]);
        EXPECT_EQ(ram8(D + 2), c.want[2]);
        EXPECT_EQ(ram8(D + 3), 0xEEu);
        EXPECT_EQ(ctx.gpr[6], c.a[1]);
        EXPECT_EQ(ctx.gpr[7], c.a[2]);
        for (u32 r = 9; r < 26; ++r) EXPECT_EQ(ctx.gpr[r], 0x4000u + r) << "register " << r;
    }
}

TEST_F(Tweens, PointOutputWritesOneVertexWord) {
    struct Case {
        u32 x, y, want;
    };
    // The word is (y >> 17) + 240 in the upper half and (x >> 17) + 320 in the lower. For x = 10
    // and y = -5 that is 330 = 0x14A and 235 = 0xEB. A column of -80 is cut to 0xFFB0, so its sign
    // doesn't spill into the row.
    const Case cases[] = {
        {0, 0, 0x00F00140u},
        {0xFFFFFFFFu, 0, 0x00F0013Fu},                // column 319: the floor
        {0x00020000u * 10, 0xFFFE0000u * 5, 0x00EB014Au},
        {0, (u32)(-300 * 0x20000), 0xFFC40140u},      // (y >> 17) + 240 negative
        {(u32)(-400 * 0x20000), 0, 0x00F0FFB0u},      // x's part stays in bits 0-15
    };
    constexpr u32 P = 0x801A0000u;
    for (const Case& c : cases) {
        set_words(P, {c.x, c.y});
        const u32 before = psx_standin_write_count();
        EXPECT_EQ(run(kPointOutput, P), c.want);
        ASSERT_EQ(psx_standin_write_count(), before + 1);
        // The count is at least 1 after the assertion above, so the subtraction can't wrap.
        const PsxStandinWrite* w = psx_standin_write_at(std::min(psx_standin_write_count(), 64u) - 1);
        EXPECT_STREQ(w->device, "gpu-gp0");
        EXPECT_EQ(w->value, c.want);
    }
}

}  // namespace
}  // namespace bios_test
