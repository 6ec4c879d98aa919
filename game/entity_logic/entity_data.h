// Guest globals of the play-screen overlay and bookkeeping routines, with the
// gp-relative offsets the routines use (gp = 0x8007B888).
#pragma once

#include "runtime/cpu/translated_kit.h"

namespace entity_logic {

constexpr u32 hi(u32 a) { return ((a + 0x8000u) >> 16) & 0xFFFFu; }
constexpr s32 lo(u32 a) { return (s32)(s16)(u16)(a & 0xFFFFu); }

constexpr u32 kGp = 0x8007B888u;
constexpr s32 gp_off(u32 a) { return (s32)(a - kGp); }

// Counters of the vertical-blank callback.
constexpr u32 kVblankTally = 0x8007B988u, kVblankClock = 0x8007B9D0u, kVblankCounter = 0x8007B900u;
// The game record pointer and the CD-audio switch at +468 of the record.
constexpr u32 kGameRecordPtr = 0x8007B9A8u;
constexpr s32 kCdAudioSwitch = 468;
// Loading screen.
constexpr u32 kLoadingFlag = 0x8007B8BCu, kProgressTarget = 0x8007B8C0u, kProgressShown = 0x8007BB48u;
constexpr u32 kClearFlag0 = 0x800828D8u, kClearFlag1 = 0x80082978u;
constexpr u32 kSpriteScale = 0x8007B9C8u, kProjection = 0x8007F994u;
constexpr u32 kDisplayWidth = 0x8007B980u, kDisplayHeight = 0x8007B970u;

// Score, lives and the round end.
constexpr u32 kScore = 0x8007BA64u, kLives = 0x8008B8CAu, kLivesCopy = 0x8007BB6Cu;
constexpr u32 kPlayerDown = 0x8008B8CEu, kRoundEndCountdown = 0x8007BB44u, kRoundEndAction = 0x8007BAB0u;
// The centre banner's message fields.
constexpr u32 kMessageCountdown = 0x8007BB34u, kMessageIndex = 0x8007BB00u, kMessageColour = 0x8007BAE4u;

// Callees.
constexpr u32 kCdAudioService = 0x80014E5Cu, kSetProjection = 0x8002E548u, kFrameFlip = 0x8001206Cu;
constexpr u32 kQuadRect = 0x80012498u, kQuadTexRect = 0x80012624u, kQuadLinkGrey = 0x800126D0u,
              kQuadLinkColour = 0x80012794u;

}  // namespace entity_logic
