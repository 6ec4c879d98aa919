// Words and routines shared by the game's file loader: the CD read state, the
// load words and the routines the loaders call.
#pragma once

#include "game/sdk_cd/cd_kit.h"

namespace psx_kit {

// Guest addresses of the loader's words, buffers and routines, with small helpers that each stand
// for a short run of MIPS instructions on the CPU state.
constexpr u32 kLdLastSize = 0x8007B8D8u, kLdPrepared = 0x8007B8F0u, kLdSumCheck = 0x8007B918u,
              kLdExpSum = 0x8007B91Cu, kLdDecode = 0x8007B924u, kLdCdReady = 0x8007B930u, kLdCdError = 0x8007B934u,
              kLdSource = 0x8007BA08u, kLdSumResult = 0x8007BA0Cu;
constexpr u32 kLdDone = 0x8007BA20u, kLdErrByte = 0x8007BA21u, kLdHead = 0x8007BA22u, kLdTail = 0x8007BA24u,
              kLdWhole = 0x8007BA28u, kLdDest = 0x8007BA2Cu, kLdTotal = 0x8007BA30u;
constexpr u32 kLdSectorBuf = 0x80088BD0u, kLdCdRec = 0x800828A8u, kLdPrepRec = 0x8007BDE8u, kLdDir = 0x8007FEB8u,
              kLdKey = 0x800721ACu, kLdNameBuf = 0x8007F920u, kLdMsgBuf = 0x8007F930u;
constexpr u32 kLdFnVsync = 0x80029018u, kLdFnDrawSync = 0x8002AC24u, kLdFnErrText = 0x80015778u,
              kLdFnStrcmp = 0x800278CCu, kLdFnMemcpy = 0x8002781Cu, kLdFnControl = 0x80031D18u,
              kLdFnCommand = 0x80032078u, kLdFnSearch = 0x8002EE88u, kLdFnAlloc = 0x8001386Cu,
              kLdFnFree = 0x800139F8u, kLdFnSetReady = 0x80031DE8u, kLdFnReadSetup = 0x8002F878u,
              kLdFnHostLoad = 0x80010190u, kLdFnCdLoad = 0x80010A00u, kLdFnTransfer = 0x800321E8u,
              kLdFnLookup = 0x80010834u, kLdFnCallback = 0x8001089Cu;

// Uses r for both the address and the zero-extended result, so no other register changes. An
// address such as 0x8007B8D8 is reached as 0x80080000 - 0x4728, because the load offset is signed.
inline void lhu_abs(CPUState* c, u32 r, u32 a) {
    lui(c, r, hi_adj(a));
    lhu(c, r, r, lo16(a));
}
// Overwrites AT, so rt must not be AT. pc goes to the sh unchanged and must be that store's own
// address, not the lui's.
inline void sh_abs(CPUState* c, u32 pc, u32 rt, u32 a) {
    lui(c, AT, hi_adj(a));
    sh(c, pc, rt, AT, lo16(a));
}
// rd = 40 * rs (a directory entry's offset), through t9.
inline void times40(CPUState* c, u32 rd, u32 rs) {
    // The 32x part is taken first, so rd may equal rs; neither may be T9.
    sll(c, T9, rs, 5);
    sll(c, rd, rs, 3);
    // 8x + 32x: index 3 gives 24 + 96 = 120.
    addu(c, rd, rd, T9);
}

}  // namespace psx_kit
