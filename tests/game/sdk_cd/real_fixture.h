// The game machine with the real CD-ROM controller and the stand-in disc's
// BIN/CUE inserted (data track and two CD-audio tracks), the interrupt
// manager started by the start-up library so that the drive's interrupts
// reach the CD library's handler.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "devices/cdrom/cdrom.h"
#include "sdk_cd/block_end_watch.h"
#include "sdk_cd/cd_fixture.h"

namespace game_test {

constexpr u32 kManagerStart = 0x8002943Cu, kSetHandler = 0x800292D8u, kVWait = 0x80029018u;

class RealController : public GameMachine {
protected:
    void SetUp() override {
        GameMachine::SetUp();
        cue_ = std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.cue";
        const char* roster[2] = {cue_.c_str(), cue_.c_str()};
        cdrom_disc_roster_set(roster, 2, 1);
        cdrom_init(nullptr);
        cdrom_init(cue_.c_str());
        ASSERT_EQ(cdrom_has_disc(), 1) << cue_;
        play(kPrintf, [](GameMachine&) {});
        play(kPuts, [](GameMachine&) {});
        ASSERT_EQ(run(kManagerStart), 0x800725A8u);
        let_run(kSetHandler);
        calls.clear();
        g_mmio.writes.clear();
    }
    void TearDown() override {
        g_block_end_watch = nullptr;
        cdrom_disc_roster_set(nullptr, 0, 0);
        cdrom_init("/nonexistent/none.bin");
        GameMachine::TearDown();
    }
    // The command bytes the drive received (register 1 written at index 0).
    std::string commands() const {
        std::string s;
        u32 index = 0;
        char b[8];
        for (const IoWrite& w : g_mmio.writes) {
            if (w.address == kReg0) index = w.value & 3;
            if (w.address == kReg1 && index == 0) {
                std::snprintf(b, sizeof b, "%02x ", w.value);
                s += b;
            }
        }
        return s;
    }
    bool acknowledged_before_first_command() const {
        for (const IoWrite& w : g_mmio.writes) {
            if (w.address == kReg1) return false;
            if (w.address == kReg3 && w.value == 7) return true;
        }
        return false;
    }
    // Disc frame (00:00:00 = 0) of track n's index 1 as the stand-in's sheet
    // places it: its position in the file + the 150 frames before sector 0.
    u32 track_start(u32 n) const {
        std::ifstream f(cue_);
        std::stringstream text;
        text << f.rdbuf();
        const std::string sheet = text.str();
        char track[16];
        std::snprintf(track, sizeof track, "TRACK %02u", n);
        const size_t t = sheet.find(track);
        const size_t i = t == std::string::npos ? t : sheet.find("INDEX 01 ", t);
        if (i == std::string::npos) return 0;
        unsigned m = 0, sec = 0, fr = 0;
        std::sscanf(sheet.c_str() + i + 9, "%u:%u:%u", &m, &sec, &fr);
        return (m * 60 + sec) * 75 + fr + 150;
    }
    std::string cue_;
};

}  // namespace game_test
