// The shell machine with a fresh SPU, and modules made by the tests: title,
// 31 sample records, song length, order table, signature, patterns of
// 64 rows x channels notes, then the sample data.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "bios/shell/shell_machine.h"
#include "devices/spu/spu.h"
#include "runtime/memory/memory.h"

namespace bios_test {

// Music routines and state by guest address.
constexpr u32 kSpuReset = 0x8003299Cu, kVoiceSilence = 0x80032A14u, kVoiceVolume = 0x80032A50u,
              kIdleWait = 0x80032A90u, kSetTempo = 0x80032AC0u, kUpload = 0x80033088u, kSignature = 0x80033124u,
              kLoader = 0x80033198u, kLoadEntry = 0x80033384u, kMusicStop = 0x8003338Cu;
// Player state lies as consecutive words in the order of these constants, and tests use that to
// set several at once: four words from kJumpTarget are target, jump pending, break parameter and
// break pending.
constexpr u32 kMasterVolume = 0x80043D40u, kSyncFlag = 0x80043D3Cu, kTickInterval = 0x80043D44u;
constexpr u32 kLoopCount = 0x80043D4Cu, kLoopRow = 0x80043D50u, kPatternDelay = 0x80043D54u,
              kJumpTarget = 0x80043D58u, kJumpPending = 0x80043D5Cu, kBreakParam = 0x80043D60u,
              kBreakPending = 0x80043D64u, kRowPointer = 0x80043D68u, kTick = 0x80043D70u, kSpeed = 0x80043D74u,
              kRow = 0x80043D78u, kPattern = 0x80043D7Cu, kPosition = 0x80043D80u, kSongLength = 0x80043D84u,
              kChannelCount = 0x80043D88u, kOrderTable = 0x80045008u, kSampleTable = 0x8004500Cu,
              kChannels = 0x80044E88u;
constexpr u32 kSpu = 0x1F801C00u;

// bytes() keeps 8 bits of sample and param, 12 of period and 4 of effect; anything above is cut
// off.
struct Note {
    u32 sample = 0, period = 0, effect = 0, param = 0;
};

// channels is not derived from signature, so a test that changes one must set the other to match.
struct Module {
    std::string signature = "HIT4";
    u32 channels = 4;
    u32 song_length = 1;
    // Must keep at least 128 entries, since bytes() copies that many whatever song_length says.
    std::vector<u8> order = std::vector<u8>(128, 0);
    // Counted in bytes: bytes() appends their sum as sample data.
    std::vector<u32> lengths = std::vector<u32>(31, 0);
    std::vector<u8> finetune = std::vector<u8>(31, 0);
    std::vector<u8> volume = std::vector<u8>(31, 0);
    u32 patterns = 1;
    std::vector<Note> notes;  // patterns x 64 x channels, filled on first use

    // Set patterns and channels before the first call, because the index depends on channels: with
    // 4 of them, pattern 1, row 2, channel 3 is entry (64 + 2) * 4 + 3 = 267.
    Note& at(u32 pattern, u32 row, u32 channel) {
        notes.resize((size_t)patterns * 64 * channels);
        return notes[((size_t)pattern * 64 + row) * channels + channel];
    }
    // The image; sample data follows the patterns (byte i of it is i & 0xFF ^ 0x5A).
    std::vector<u8> bytes() const {
        // 1084 = 20 title + 31 * 30 records + 2 + 128 order bytes + 4 signature bytes.
        std::vector<u8> m(1084, 0);
        for (u32 i = 0; i < 31; ++i) {
            u8* r = &m[20 + 30 * i];
            r[22] = (u8)(lengths[i] >> 8);
            r[23] = (u8)lengths[i];
            r[24] = finetune[i];
            r[25] = volume[i];
        }
        m[950] = (u8)song_length;
        std::memcpy(&m[952], order.data(), 128);
        std::memcpy(&m[1080], signature.data(), 4);
        // Padded in a copy, so a module whose notes were never touched still gets full, empty
        // patterns.
        std::vector<Note> n = notes;
        n.resize((size_t)patterns * 64 * channels);
        for (const Note& x : n) {
            // Sample 1 with period 428 (0x1AC) and effect 3 packs to 01 AC 13, then the parameter.
            m.push_back((u8)((x.sample & 0xF0) | ((x.period >> 8) & 0x0F)));
            m.push_back((u8)x.period);
            m.push_back((u8)(((x.sample & 0x0F) << 4) | (x.effect & 0x0F)));
            m.push_back((u8)x.param);
        }
        u32 total = 0;
        for (u32 l : lengths) total += l;
        for (u32 i = 0; i < total; ++i) m.push_back((u8)((i & 0xFF) ^ 0x5A));
        return m;
    }
};

class MusicMachine : public ShellMachine {
protected:
    void SetUp() override {
        ShellMachine::SetUp();
        spu_init();
        // Drops events recorded so far, so that a test sees only its own key-ons.
        spu_event_reset();
    }
    static u32 spu(u32 reg) { return psx_read_half(0x1F800000u | reg) & 0xFFFFu; }
    // Each voice has 16 bytes of registers: voice 2, offset 6 is 0x1C26.
    static u32 voice_reg(u32 v, u32 off) { return spu(0x1C00u + 16 * v + off); }
    static void spu_set(u32 reg, u32 v) { psx_write_half(0x1F800000u | reg, v); }
    std::vector<u8> spu_bytes(u32 addr, u32 n) const {
        std::vector<u8> out(n);
        spu_ram_peek(addr, out.data(), n);
        return out;
    }
    u32 ram16(u32 a) const { return ram8(a) | (u32)ram8(a + 1) << 8; }
};

}  // namespace bios_test
