// The CD audio player's routines on the game harness: the player's state
// words, the track table, and func_80013EFC played as the sound manager
// defines it (the volume halfword clamped to 0..100 and stored back, the
// applied values recorded).
#pragma once

#include <vector>

#include "harness/game_machine.h"

namespace game_test {

constexpr u32 kGp = 0x8007B888u;
constexpr u32 kRepeat = kGp + 0x84, kPaused = kGp + 0xCC, kCountCopy = kGp + 0xD8, kPending = kGp + 0xFC,
              kBase = kGp + 0x128, kFadeIn = kGp + 0x12C, kVolumeHalf = kGp + 0x134, kPlaying = kGp + 0x154,
              kCurrent = kGp + 0x158, kFadeOut = kGp + 0x160, kStartSec = kGp + 0x1B8, kEndSec = kGp + 0x1BC,
              kResume = kGp + 0x1C0, kPosition = kGp + 0x1C4, kStarts = kGp + 0x1C8, kLatch = kGp + 0x1CC,
              kCount = kGp + 0x1D0;
constexpr u32 kTrackTable = 0x8007FA20u, kReadyCbWord = 0x8007981Cu, kReportCb = 0x80014DACu;
constexpr u32 kApplyVolume = 0x80013EFCu, kTocRead = 0x8002EA58u, kToSector = 0x8002EE08u, kToBcd = 0x80031C08u,
              kIssue = 0x80032078u, kSetReady = 0x80031DE8u, kVsyncWait = 0x80029018u;
constexpr u32 kSetup = 0x80014D08u, kEmpty = 0x80014DA4u, kPlay = 0x800148E8u, kStartAt = 0x80014B14u,
              kPause = 0x80014BA0u, kStop = 0x80014BE0u, kLatchSet = 0x800148C8u, kLatched = 0x80014CC0u,
              kLatchedWord = 0x80014CBCu, kStepper = 0x80014E5Cu, kChange = 0x800149D4u, kChangeWord = 0x800149D0u,
              kFadeStop = 0x80014C2Cu, kFadeStopWord = 0x80014C28u;

inline u8 bcd(u32 x) { return (u8)((x / 10) << 4 | (x % 10)); }
// The BCD position of a sector number (00:02:00 is sector 0).
inline std::vector<u8> position_of(s32 sector) {
    const u32 f = (u32)(sector + 150);
    return {bcd(f / 4500), bcd(f / 75 % 60), bcd(f % 75)};
}

class AudioMachine : public GameMachine {
protected:
    std::vector<s32> applied;  // the volume values func_80013EFC applied
    u32 counter = 0;           // a case's own count of calls

    void SetUp() override {
        GameMachine::SetUp();
        fresh();
    }
    void fresh() {
        reset_game();
        applied.clear();
        play(kApplyVolume, [this](GameMachine&) {
            s32 v = (s16)ram16(kVolumeHalf);
            v = v < 0 ? 0 : v > 100 ? 100 : v;
            poke16(kVolumeHalf, (u16)v);
            applied.push_back(v);
            ctx.gpr[2] = 1;
        });
    }
    u32 call_at(u32 entry, std::vector<u32> args = {}, std::vector<u32> stack = {}) {
        ctx.gpr[28] = kGp;
        return run(entry, std::move(args), std::move(stack));
    }
    u32 ram16(u32 a) const { return ram8(a) | ram8(a + 1) << 8; }
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    s32 volume() const { return (s16)ram16(kVolumeHalf); }
    s32 sword(u32 a) const { return (s32)ram32(a); }
    // Track-table entry i as a sector number.
    void entry_at(u32 i, s32 sector) {
        std::vector<u8> p = position_of(sector);
        p.push_back(0);
        poke_bytes(kTrackTable + 4 * i, p);
    }
    std::vector<GuestCall> calls_to(u32 callee) const {
        std::vector<GuestCall> out;
        for (const GuestCall& c : calls)
            if (c.callee == callee) out.push_back(c);
        return out;
    }
};

}  // namespace game_test
