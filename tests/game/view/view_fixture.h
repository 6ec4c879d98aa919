// The camera view, part placement, sound bank and loop routines on the game
// harness: the mesh fixture's helpers and the guest addresses of these
// routines.
#pragma once

#include <algorithm>

#include "mesh/mesh_fixture.h"

namespace game_test {

constexpr u32 kViewSetup = 0x80024548u, kViewTransform = 0x80024764u, kViewProject = 0x80024818u,
              kPlace = 0x800242F0u, kSoundBank = 0x800248C4u;
constexpr u32 kAngle = 0x8002E7E8u, kRoot = 0x8002E0A8u;
constexpr u32 kViewRec = 0x80091DF8u, kScreenM = 0x8007F9B0u, kEyeCopy = 0x8007F9F0u;
constexpr u32 kPoint = 0x80100000u, kOut = 0x80100040u;
constexpr u32 kGp = 0x8007B888u;

// Counts the guest's 32-bit writes to one address (the accessor wrapped).
struct WriteWatch {
    static inline u32 address = 0, count = 0;
    static inline PsxWrite32Fn next = nullptr;
    static void write(u32 a, u32 v) {
        if (a == address) ++count;
        next(a, v);
    }
};

class ViewMachine : public MeshMachine {
public:
    // The rotation builder run on (pitch, yaw, roll).
    Mat rotation(s32 pitch, s32 yaw, s32 roll) {
        const u32 angles = 0x80100100u, out = 0x80100120u;
        poke16(angles, (u16)pitch), poke16(angles + 2, (u16)yaw), poke16(angles + 4, (u16)roll);
        put_mat(out, identity());
        const u32 ra = ctx.gpr[31], sp = ctx.gpr[29];
        run(kRotation, {angles, out});
        ctx.gpr[31] = ra, ctx.gpr[29] = sp;
        return mat_at(out);
    }

protected:
    void fresh() {
        reset_game();
        gte_on();
        ctx.gpr[28] = kGp;
        let_run(kAngle), let_run(kRoot), let_run(kRotation);
    }
    // Markers in s0-s7 and fp before a run; kept() tells they survived it.
    void mark_saved() {
        for (u32 r = 16; r <= 23; ++r) ctx.gpr[r] = 0x5A000000u + r;
        ctx.gpr[30] = 0x5A00001Eu;
    }
    bool kept() const {
        for (u32 r = 16; r <= 23; ++r)
            if (ctx.gpr[r] != 0x5A000000u + r) return false;
        return ctx.gpr[30] == 0x5A00001Eu && ctx.gpr[29] == 0x801FFF00u;
    }
    void poke_fill(u32 a, u32 n, u8 b) { put_bytes(a, std::vector<u8>(n, b)); }
    Mat view_matrix() const {
        Mat m = mat_at(kViewRec + 0x3C);
        return m;
    }
};

}  // namespace game_test
