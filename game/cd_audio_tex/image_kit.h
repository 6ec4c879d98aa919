// Names shared by the image, font and still-image uploads: the slot tables,
// the palette work buffer and adjustment value, the upload-busy flag, the
// routines they call, and the palette adjustment as guest instructions.
#pragma once

#include <initializer_list>

#include "game/sdk_cd/cd_kit.h"

namespace psx_kit {

constexpr u32 kImTexIds = 0x8007BBA8u, kImClutIds = 0x80084F90u, kImSaved = 0x8007C140u, kImWork = 0x800889D0u,
              kImAdjust = 0x8007F99Eu;
constexpr s32 kImBusy = 0x8C;  // gp offset of the upload-busy halfword
constexpr u32 kImFnLoad = 0x8001034Cu, kImFnAlloc = 0x8001386Cu, kImFnFree = 0x800139F8u, kImFnSync = 0x8002AC24u,
              kImFnClut = 0x8002D8A8u, kImFnImage = 0x8002AED0u, kImFnTexId = 0x8002DA88u, kImFnTexture = 0x8002D7B8u,
              kImFnTimStart = 0x8002DD18u, kImFnTimNext = 0x8002DD28u, kImFnVsync = 0x80029018u,
              kImFnErrText = 0x80015778u;

// The adjustment of one colour: R, G, B in t0, t1, t2 (8-bit scale), f in
// t3. Each component gets f x X / 128 rounded toward zero, then all three
// the lift (f, or f - (f >> 2) when all three are 0 or less), then anything
// of 256 or more becomes 255; no lower bound. Uses t4 and t5.
inline void palette_adjust(CPUState* c) {
    for (u32 r : {T0, T1, T2}) {
        mult(c, T3, r);
        mflo(c, T4);
        sra(c, T5, T4, 31);              // 127 added to a negative product
        andi(c, T5, T5, 127);
        addu(c, T4, T4, T5);
        sra(c, T4, T4, 7);
        addu(c, r, r, T4);
    }
    slt(c, T4, ZERO, T0);                // any component above 0
    slt(c, T5, ZERO, T1);
    or_(c, T4, T4, T5);
    slt(c, T5, ZERO, T2);
    or_(c, T4, T4, T5);
    addiu(c, T4, T4, -1);                // 0 when one was, else all ones
    sra(c, T5, T3, 2);
    and_(c, T5, T5, T4);
    subu(c, T5, T3, T5);                 // the lift
    for (u32 r : {T0, T1, T2}) addu(c, r, r, T5);
    for (u32 r : {T0, T1, T2}) {
        slti(c, T4, r, 256);             // 256 or more: 255
        addiu(c, T4, T4, -1);
        nor(c, T5, T4, ZERO);
        and_(c, r, r, T5);
        andi(c, T4, T4, 255);
        or_(c, r, r, T4);
    }
}

inline void lh_abs(CPUState* c, u32 r, u32 a) {
    lui(c, r, hi_adj(a));
    lh(c, r, r, lo16(a));
}

}  // namespace psx_kit
