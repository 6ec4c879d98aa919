// Guest addresses of the sound library's data and the lui/offset halves the
// translated routines load them with.
#pragma once

#include "runtime/cpu/translated_kit.h"

namespace sdk_sound {

// Upper half for lui and the signed offset that completes the address.
constexpr u32 hi(u32 a) { return ((a + 0x8000u) >> 16) & 0xFFFFu; }
// The offset is sign-extended, so hi() adds 0x8000 to make up for a negative one. For 0x8009D728,
// lo gives -0x28D8 and hi gives 0x800A, and 0x800A0000 - 0x28D8 is the address again. Routines
// reuse one lui for several words, which holds only while their hi() values match.
constexpr s32 lo(u32 a) { return (s32)(s16)(u16)(a & 0xFFFFu); }

// Library words of the executable's initialised data.
constexpr u32 kEventHandle = 0x80079C58u;     // SPU transfer event handle
constexpr u32 kKeyedOn = 0x80079C5Cu;
constexpr u32 kTransferStart = 0x80079C60u;
constexpr u32 kReverbOn = 0x80079C64u;
constexpr u32 kReverbArea = 0x80079C68u;
// Seeded at initialisation from the first word of kWorkStarts.
constexpr u32 kReverbStart = 0x80079C6Cu;
// Start of a 16-byte group: type word, left and right depth halfwords at +4 and +6, delay at +8,
// feedback at +12. It ends where kKeyImageMask begins.
constexpr u32 kReverbType = 0x80079C74u;
constexpr u32 kKeyImageBits = 0x80079C88u;
constexpr u32 kKeyImageMask = 0x80079C84u;
constexpr u32 kBaseNotes = 0x80079C8Cu;       // 24 halfwords
constexpr u32 kKeyImageMode = 0x80079CBCu;
// Tested first and set before the event is opened, so a repeated initialisation skips the set-up.
constexpr u32 kEventOpen = 0x80079CC0u;       // transfer-event-open flag
// Holds a pointer: load the word first, then add the register offset, such as 0x1AA.
constexpr u32 kSpuBasePtr = 0x80079CD0u;
constexpr u32 kDmaMadrPtr = 0x80079CD4u;
constexpr u32 kDmaBcrPtr = 0x80079CD8u;
constexpr u32 kDmaChcrPtr = 0x80079CDCu;
constexpr u32 kDpcrPtr = 0x80079CE0u;
constexpr u32 kBusConfigPtr = 0x80079CE4u;
// Mode 0 leaves 0x200 here, which is byte 0x200 * 8 = 0x1000.
constexpr u32 kTransferAddr = 0x80079CE8u;    // u16, 8-byte units
constexpr u32 kTransferMethod = 0x80079CECu;
constexpr u32 kUnusedCF0 = 0x80079CF0u;
constexpr u32 kRoundSwitch = 0x80079CF4u;
// Shift, unit size and mask must agree: initialisation stores 3, 8 and 7, where 1 << 3 = 8 and 8 -
// 1 = 7.
constexpr u32 kAddrShift = 0x80079CF8u;
constexpr u32 kUnitBytes = 0x80079CFCu;
constexpr u32 kUnitMask = 0x80079D00u;
constexpr u32 kTransferDone = 0x80079D04u;
constexpr u32 kTransferCallback = 0x80079D08u;
constexpr u32 kUnusedD0C = 0x80079D0Cu;
constexpr u32 kInitialBlock = 0x80079D10u;    // 16 bytes
constexpr u32 kDirection = 0x80079D20u;
constexpr u32 kDmaRamWord = 0x80079D24u;
constexpr u32 kDmaBlocksWord = 0x80079D28u;
constexpr u32 kAllocCount = 0x80079D30u;
constexpr u32 kAllocWork = 0x80079D34u;
constexpr u32 kAllocTable = 0x80079D38u;
constexpr u32 kWorkStarts = 0x8007A260u;      // ten reverb work-area starts
constexpr u32 kRegStartTable = 0x80079C2Cu;   // 16 halfwords
constexpr u32 kTimeoutFormat = 0x8007B798u;
constexpr u32 kTimeoutInit = 0x8007B7A8u;
constexpr u32 kTimeoutWrite = 0x8007B7B8u;
constexpr u32 kTimeoutEnd = 0x8007B7CCu;
constexpr u32 kKeyTable = 0x8009E138u;        // ten halfwords

// Voice manager and voice table.
constexpr u32 kRecordTable = 0x8009CF20u;     // 32 x 64 bytes
constexpr u32 kStartWords = 0x8009CE94u;
// Mask at +0 (1 for the mode, 6 for both depths), mode at +4, depth halfwords at +8 and +10. Each
// request rewrites only the mask and its own fields, so the others keep earlier values.
constexpr u32 kReverbRecord = 0x8009D728u;
constexpr u32 kClearedHalf1 = 0x8009D7C0u;
constexpr u32 kMgrHalf808 = 0x8009D808u;
constexpr u32 kMgrHalf80A = 0x8009D80Au;
constexpr u32 kVoiceCount = 0x8009D81Cu;
constexpr u32 kMgrWord820 = 0x8009D820u;
constexpr u32 kCurrentVoice = 0x8009D840u;
constexpr u32 kClearedBytes = 0x8009D848u;
constexpr u32 kIdleDisable = 0x8009D858u;
constexpr u32 kClearedHalf2 = 0x8009D8A0u;
constexpr u32 kBlockTable = 0x8009D8F0u;
constexpr u32 kPendingKeyOn = 0x8009D9F8u;
constexpr u32 kReverbMask = 0x8009D9FCu;
constexpr u32 kPendingNoise = 0x8009DA00u;
// 24 * 56 = 0x540 bytes, ending exactly at kPendingFlags, so an entry cannot grow without moving
// what follows.
constexpr u32 kVoiceTable = 0x8009DA08u;      // 24 x 56 bytes
constexpr u32 kPendingFlags = 0x8009DF48u;    // 24 bytes
constexpr u32 kSecondHook = 0x8009DF60u;
constexpr u32 kRegImage = 0x8009DF68u;        // 24 x 16 bytes
constexpr u32 kFirstHook = 0x8009E0E8u;
constexpr u32 kIdleIndex = 0x8009E0ECu;
constexpr u32 kIdleHistory = 0x8009E0F0u;     // 16 words
constexpr u32 kPendingKeyOff = 0x8009E130u;

// Routines of the neighbouring libraries.
constexpr u32 kPrintf = 0x8002797Cu;
constexpr u32 kIntrStart = 0x800292A8u;
constexpr u32 kDmaCallback = 0x80029308u;
constexpr u32 kEnterCritical = 0x80028FC8u;
constexpr u32 kExitCritical = 0x80028FD8u;
constexpr u32 kDeliverEvent = 0x8002EDF8u;
constexpr u32 kDelay = 0x800345E0u;
constexpr u32 kBusWrite = 0x80034590u;
constexpr u32 kBusRead = 0x800345B8u;
constexpr u32 kSetDmaRoutine = 0x80034648u;
constexpr u32 kAllocInit = 0x80034678u;
// A type 0 request calls this with 0 before it applies the record through kReverbAttr.
constexpr u32 kReverbSwitch = 0x80035278u;
constexpr u32 kReverbAttr = 0x80035478u;
constexpr u32 kReverbClear = 0x80035F58u;
constexpr u32 kTransferWait = 0x80036478u;
constexpr u32 kVoiceAttr = 0x800364B8u;
constexpr u32 kKey = 0x80036108u;
constexpr u32 kEnvelopeLevel = 0x80036CB8u;
constexpr u32 kNoiseMode = 0x80034F28u;
constexpr u32 kNoiseGet = 0x80035218u;
constexpr u32 kReverbMode = 0x80035EF8u;
constexpr u32 kReverbGet = 0x80035F28u;

}  // namespace sdk_sound
