// Names shared by the CD audio player's routines: its state words in the
// small-data area (gp-relative), the track table and the routines it calls.
#pragma once

#include "game/sdk_cd/cd_kit.h"

namespace psx_kit {

// gp offsets of the player's state (gp = 0x8007B888).
constexpr s32 kCaRepeat = 0x84, kCaPaused = 0xCC, kCaCountCopy = 0xD8, kCaPending = 0xFC, kCaBase = 0x128,
              kCaFadeIn = 0x12C, kCaVolume = 0x134, kCaPlaying = 0x154, kCaCurrent = 0x158, kCaFadeOut = 0x160,
              kCaStart = 0x1B8, kCaEnd = 0x1BC, kCaResume = 0x1C0, kCaPosition = 0x1C4, kCaStarts = 0x1C8,
              kCaLatch = 0x1CC, kCaCount = 0x1D0;
constexpr u32 kCaTable = 0x8007FA20u, kCaReportCb = 0x80014DACu;
constexpr u32 kCaFnVolume = 0x80013EFCu, kCaFnToc = 0x8002EA58u, kCaFnToSector = 0x8002EE08u,
              kCaFnToBcd = 0x80031C08u, kCaFnIssue = 0x80032078u, kCaFnSetReady = 0x80031DE8u,
              kCaFnVsync = 0x80029018u, kCaFnStart = 0x80014B14u, kCaFnPause = 0x80014BA0u,
              kCaFnPlay = 0x800148E8u;

// a0 = address of track-table entry (rs + the table base + adjust).
inline void ca_entry_address(CPUState* c, u32 rs, s32 adjust) {
    lw(c, V0, GP, kCaBase);
    addu(c, V0, rs, V0);
    addiu(c, V0, V0, adjust);
    sll(c, V0, V0, 2);
    lui(c, A0, hi_adj(kCaTable));
    addiu(c, A0, A0, lo16(kCaTable));
}

}  // namespace psx_kit
