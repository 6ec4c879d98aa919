// The CD audio player against the real CD-ROM controller with the stand-in
// BIN/CUE (a data track and two CD-audio tracks): the track table from the
// drive's table of contents, a play request seen by the drive, the fade-in
// through the drive's attenuation into the SPU's CD input, pause and resume,
// and the stop. func_80013EFC is played as the sound manager defines it: the
// volume clamped to 0..100 and stored back, then the attenuation {a, 0, a, 0}
// written to the drive with a = volume x (scale >> 7) / 100.
#include <algorithm>
#include <filesystem>
#include <string>

#include "cd_audio_tex/audio_fixture.h"
#include "devices/spu/spu.h"
#include "devices/spu/xa_adpcm.h"
#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

constexpr u32 kInit = 0x8002ECA8u, kScale = 0x8007B9FAu;

class CdAudioReal : public RealController {
protected:
    void SetUp() override {
        // As the real-controller fixture, but the manager started with the
        // game's gp, which the interrupt context keeps for the callbacks (the
        // executable's entry sets it before main starts the manager).
        GameMachine::SetUp();
        cue_ = std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.cue";
        const char* roster[2] = {cue_.c_str(), cue_.c_str()};
        cdrom_disc_roster_set(roster, 2, 1);
        cdrom_init(nullptr);
        cdrom_init(cue_.c_str());
        ASSERT_EQ(cdrom_has_disc(), 1) << cue_;
        play(kPrintf, [](GameMachine&) {});
        play(kPuts, [](GameMachine&) {});
        ctx.gpr[28] = kGp;
        ASSERT_EQ(run(kManagerStart), 0x800725A8u);
        let_run(kSetHandler);
        calls.clear();
        g_mmio.writes.clear();
        spu_init();
        play(kApplyVolume, [this](GameMachine&) {
            s32 v = (s16)(ram8(kVolumeHalf) | ram8(kVolumeHalf + 1) << 8);
            v = v < 0 ? 0 : v > 100 ? 100 : v;
            poke_bytes(kVolumeHalf, {(u8)v, 0});
            const s32 scale = (s16)(ram8(kScale) | ram8(kScale + 1) << 8) >> 7;
            const u32 a = (u32)(v * scale / 100) & 0xFF;
            for (const auto& [reg, value] : std::vector<std::pair<u32, u32>>{
                     {kReg0, 2}, {kReg2, a}, {kReg3, 0}, {kReg0, 3}, {kReg1, a}, {kReg2, 0}, {kReg3, 0x20}})
                ctx.write8(reg, value);
            ctx.gpr[2] = 1;
        });
    }
    u32 at(u32 entry, std::vector<u32> args = {}) {
        ctx.gpr[28] = kGp;
        return run(entry, std::move(args));
    }
    s32 sword(u32 a) const { return (s32)ram32(a); }
    s32 volume() const { return (s16)(ram8(kVolumeHalf) | ram8(kVolumeHalf + 1) << 8); }
    // The commands the drive received with their parameters, "02(00 08 01)".
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        std::string params;
        u32 index = 0;
        char b[8];
        for (const IoWrite& w : g_mmio.writes) {
            if (w.address == kReg0) index = w.value & 3;
            if (index != 0) continue;
            if (w.address == kReg2) {
                std::snprintf(b, sizeof b, params.empty() ? "%02x" : " %02x", w.value);
                params += b;
            }
            if (w.address == kReg1) {
                std::snprintf(b, sizeof b, "%02x", w.value);
                out.push_back(std::string(b) + (params.empty() ? "" : "(" + params + ")"));
                params.clear();
            }
        }
        return out;
    }
    // The interpreter runs a counting loop in RAM so that guest time passes
    // (the drive plays, reports and interrupts meanwhile).
    void spend(u32 passes) {
        const u32 loop = 0x80180000u;
        poke32(loop + 0, 0x3C080000u | (passes >> 16));     // lui t0, hi
        poke32(loop + 4, 0x35080000u | (passes & 0xFFFF));  // ori t0, t0, lo
        poke32(loop + 8, 0x1500FFFFu);                      // bne t0, zero, -1
        poke32(loop + 12, 0x2508FFFFu);                     // addiu t0, t0, -1
        poke32(loop + 16, 0x03E00008u);                     // jr ra
        poke32(loop + 20, 0);
        ctx.gpr[28] = kGp;
        run(loop);
    }
    static std::string bcd3(s32 sector) {
        const std::vector<u8> p = position_of(sector);
        char b[16];
        std::snprintf(b, sizeof b, "%02x %02x %02x", p[0], p[1], p[2]);
        return b;
    }
};

// The sample pattern the disc maker writes into audio sector lba.
std::pair<s16, s16> track_frame(u32 lba, u32 i) {
    const u32 n = lba * 588 + i;
    return {(s16)(u16)((n * 2654435761u) >> 16), (s16)(u16)(n * 40503u + 0x1234)};
}

TEST_F(CdAudioReal, TablePlayFadePauseAndStop) {
    ASSERT_EQ(run(kInit), 1u);
    poke_bytes(kScale, {0x00, 0x40});  // the top-level loop's scale for a setting of 100
    // The table: tracks 1-3 at the sheet's minute and second (frame 0) with
    // the lead-out in entry 0; entries 1 and 2 move 74 sectors earlier.
    ASSERT_EQ(at(kSetup, {1}), 1u);
    EXPECT_EQ(ram32(kCount), 3u);
    const s32 t2 = (s32)(track_start(2) / 75 * 75) - 150, t3 = (s32)(track_start(3) / 75 * 75) - 150;
    std::vector<u8> moved = position_of(-74);
    for (s32 sector : {t2 - 74, t3}) {
        moved.push_back(0);
        for (u8 b : position_of(sector)) moved.push_back(b);
    }
    moved.push_back(0);
    EXPECT_EQ(bytes_at(kTrackTable + 4, 12), moved);
    const u32 end = (u32)(std::filesystem::file_size(cue_.substr(0, cue_.size() - 3) + "bin") / 2352) + 150;
    EXPECT_EQ(bytes_at(kTrackTable, 4), (std::vector<u8>{bcd(end / 4500), bcd(end / 75 % 60), 0, 0}))
        << "the lead-out as read";
    const s32 track2 = t2 - 74 + 50;  // entry 2 + 50

    // Play request for track 2: mode 05h, the position, play; the report
    // callback installed.
    g_mmio.writes.clear();
    ASSERT_EQ(at(kPlay, {2}), 0u);
    std::vector<std::string> want = {"0e(05)", "02(" + bcd3(track2) + ")", "03"};
    std::vector<std::string> got = sent();
    got.erase(std::remove(got.begin(), got.end(), std::string("01")), got.end());  // status queries
    EXPECT_EQ(got, want);
    EXPECT_EQ(ram32(kReadyCbWord), kReportCb);
    EXPECT_EQ(volume(), 0);

    // Ten stepper calls: full volume, fade-in flag cleared.
    for (int i = 0; i < 10; ++i) at(kStepper);
        EXPECT_EQ(volume(), 100);
    EXPECT_EQ(ram32(kFadeIn), 0u);

    // The drive plays through the silent pregap into the tone; the SPU's CD
    // input carries the disc's samples of the last sector played, at unity.
    for (int i = 0; i < 200 && cdda_lba < (s32)track_start(2) - 150 + 20; ++i) spend(400000);
    ASSERT_GE(cdda_lba, (s32)track_start(2) - 150 + 20) << "the drive reached the track's sound";
    std::vector<u8> ring(spu_cd_snapshot_bytes());
    spu_cd_snapshot_write(ring.data());
    const u32 frames = ring[0] | ring[1] << 8 | ring[2] << 16 | (u32)ring[3] << 24;
    ASSERT_GE(frames, 588u);
    const u32 last = (u32)cdda_lba - 1;
    u32 same = 0;
    for (u32 i = 0; i < 588; ++i) {
        const u8* p = &ring[4 + 4 * (frames - 588 + i)];
        const auto [l, r] = track_frame(last, i);
        same += (s16)(p[0] | p[1] << 8) == l && (s16)(p[2] | p[3] << 8) == r;
    }
    EXPECT_EQ(same, 588u) << "sector " << last;
    EXPECT_GT(sword(kPosition), track2) << "the reports moved the play position";
    EXPECT_EQ((sword(kPosition) + 150) % 75, 0) << "to a whole second";

    // Pause, then play track 2 again: resumed at the recorded position.
    g_mmio.writes.clear();
    ASSERT_EQ(at(kPause), 1u);
    EXPECT_EQ(ram32(kPaused), 1u);
    const s32 resume = sword(kResume);
    EXPECT_EQ(resume, sword(kPosition));
    EXPECT_EQ(sent().back(), "09");
    g_mmio.writes.clear();
    at(kPlay, {2});
    got = sent();
    got.erase(std::remove(got.begin(), got.end(), std::string("01")), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"0e(05)", "02(" + bcd3(resume) + ")", "03"}));
    // Pause, then track 3: from its start + 50.
    at(kPause);
    g_mmio.writes.clear();
    at(kPlay, {3});
    got = sent();
    got.erase(std::remove(got.begin(), got.end(), std::string("01")), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"0e(05)", "02(" + bcd3(t3 + 50) + ")", "03"}));
    EXPECT_EQ(ram32(kPaused), 0u);

    // Stop: the attenuation at 0 reaches the drive before 08h.
    for (int i = 0; i < 10; ++i) at(kStepper);
    g_mmio.writes.clear();
    EXPECT_EQ(at(kStop), kReportCb);
    u32 index = 0;
    int zero_volume_at = -1, stop_at = -1;
    for (size_t i = 0; i < g_mmio.writes.size(); ++i) {
        const IoWrite& w = g_mmio.writes[i];
        if (w.address == kReg0) index = w.value & 3;
        if (w.address == kReg2 && index == 2 && w.value == 0 && zero_volume_at < 0) zero_volume_at = (int)i;
        if (w.address == kReg1 && index == 0 && w.value == 0x08 && stop_at < 0) stop_at = (int)i;
    }
    ASSERT_GE(zero_volume_at, 0);
    ASSERT_GE(stop_at, 0);
    EXPECT_LT(zero_volume_at, stop_at);
    EXPECT_EQ(ram32(kPlaying), 0u);
    EXPECT_EQ(ram32(kReadyCbWord), 0u);
}

}  // namespace
}  // namespace game_test
