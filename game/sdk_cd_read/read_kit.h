// Names shared by the sector read routines: the read-request record's
// fields and the routines they call.
#pragma once

#include "game/sdk_cd/cd_kit.h"

namespace psx_kit {

// Fixed addresses and offsets through which the read routines share one record and reach each
// other, plus a helper that reduces the selector word to a 0 or 1 a branch can test.
constexpr u32 kRdRec = 0x80079BC0u;
// Byte offsets from kRdRec, one word apart; the read start loads kRdMode as a single byte, the low
// one of its word.
constexpr s32 kRdCount = 0x00, kRdBuffer = 0x04, kRdDest = 0x08, kRdMode = 0x0C, kRdWords = 0x10,
              kRdRemaining = 0x14, kRdProgress = 0x18, kRdStart = 0x1C, kRdExpected = 0x20, kRdPause = 0x24,
              kRdSavedSync = 0x28, kRdSavedReady = 0x2C, kRdSavedDma = 0x30, kRdResult = 0x34;
constexpr u32 kRdSelector = 0x80079744u, kRdEndRoutine = 0x80079740u;
constexpr u32 kFnVsync = 0x80029018u, kFnPuts = 0x80029228u, kFnBcdToSector = 0x8002EE08u,
              kFnSetSync = 0x80031DC8u, kFnSetReady = 0x80031DE8u, kFnSetDma3 = 0x80032308u,
              kFnIssue = 0x80031E08u, kFnIssueNoWait = 0x80031F44u, kFnIssueComplete = 0x80032078u,
              kFnReadyWaitEntry = 0x80031DA8u, kFnTransfer = 0x800321E8u, kFnTransferStart = 0x80032D28u,
              kFnGetStatus = 0x80032CD8u, kFnGetMode = 0x80032CE8u, kFnGetPos = 0x80032CF8u,
              kFnClearCall = 0x80032D08u, kFnXferCall = 0x80032E38u, kFnReadStart = 0x800326B0u,
              kFnReadyCb = 0x8003236Cu, kFnDmaCb = 0x800325E0u, kFnPauseEnd = 0x80032338u;

// Bit 0 of the read selector into rd.
inline void rd_selector_bit(CPUState* c, u32 rd) {
    // rd ends as 0 or 1, and its old value is lost.
    lw_abs(c, rd, kRdSelector);
    andi(c, rd, rd, 1);
}

}  // namespace psx_kit
