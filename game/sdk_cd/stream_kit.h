// Words of the CD library's stream layer shared by the data-ready sector
// handler and its sector copy: the state block, the register pointer words,
// the outcome word, and the guest instruction groups both use.
#pragma once

#include "game/sdk_cd/cd_kit.h"

namespace psx_kit {
namespace stream {

constexpr u32 kFrameNo = 0x8009CD68u, kExpected = 0x8009CD6Cu, kMode = 0x8009CD70u, kSkipped = 0x8009CD74u,
              kNextChan = 0x8009CD78u, kStartFrame = 0x8009CD7Cu, kChannel = 0x8009CD80u,
              kPending = 0x8009CD84u, kMemIndex = 0x8009CD88u, kWriteIdx = 0x8009CD8Cu,
              kFrameIdx = 0x8009CD90u, kMemSource = 0x8009CD98u, kEndFrame = 0x8009CD9Cu,
              kWaiting = 0x8009CDA0u, kPayload = 0x8009CDA4u, kRingBase = 0x8009CDA8u,
              kRingSlots = 0x8009CDACu, kEndCb = 0x8009CDB4u, kHeader = 0x8009CDB8u, kLayout = 0x8009CDF8u;
constexpr u32 kOutcome = 0x80079808u;
constexpr u32 kStatusPtr = 0x800797C0u, kDataPtr = 0x800797C8u, kRequestPtr = 0x800797CCu,
              kDelayPtr = 0x800797D0u, kDelay2Ptr = 0x800797D4u, kWatchPtr = 0x800797E0u,
              kChcrPtr = 0x800797F0u;
constexpr u32 kClearHeaders = 0x8002FB38u, kHandOver = 0x8002F928u, kDataQuery = 0x80031DA8u,
              kWordCopy = 0x800304B4u, kDmaStart = 0x800304E0u, kCopyStage = 0x8002FF60u,
              kEpilogue = 0x800304A4u;

inline void sh_abs(CPUState* c, u32 pc, u32 rt, u32 a) {
    lui(c, AT, hi_adj(a));
    sh(c, pc, rt, AT, lo16(a));
}
// A word written to the register whose address the pointer word holds (t8).
inline void reg_word_out(CPUState* c, u32 pc, u32 ptr_word, u32 rt) {
    lw_abs(c, T8, ptr_word);
    sw(c, pc, rt, T8, 0);
}
// The outcome word written with a constant (v0).
inline void outcome(CPUState* c, u32 pc, u32 value) {
    addiu(c, V0, ZERO, value);
    sw_abs(c, pc, V0, kOutcome);
}
// One memory sector skipped: the index advances when a memory source is set
// (the flag (base != 0) added to it).
inline void skip_memory_sector(CPUState* c, u32 pc) {
    lw_abs(c, V1, kMemSource);
    sltu(c, V1, ZERO, V1);
    lw_abs(c, T9, kMemIndex);
    addu(c, T9, T9, V1);
    sw_abs(c, pc, T9, kMemIndex);
}

}  // namespace stream
}  // namespace psx_kit
