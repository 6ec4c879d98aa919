// The shell's disc check against the real CD-ROM controller and DMA channel
// 3, stepped as the main loop steps it (the VSync wait's idle steps with no
// delay between, one step a frame with the frame rate), on discs made here:
// an ISO with SYSTEM.CNF in its root (also as BIN/CUE and CHD), an ISO
// without either sought name, a data disc without ISO9660, and no disc.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "bios/shell/shell_machine.h"
#include "devices/cdrom/cdrom.h"
#include "devices/disc/disc_fixtures.h"
#include "runtime/cpu/cycles.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

constexpr u32 kStart = 0x80030D18u, kStep = 0x80030DB0u, kGivenUp = 0x80030D50u, kFinished = 0x80030D80u,
              kPassed = 0x80030D98u, kVolumeCheck = 0x80031094u, kErrorHandler = 0x80031388u,
              kByteFill = 0x80030C60u;
constexpr u32 kState = 0x80043D8Cu, kErrors = 0x80044590u, kDelay = 0x80044594u, kBuffer = 0x80043D90u;
constexpr u32 kFrameCycles = 33868800u / 60u;
constexpr u32 kIdleSteps = 40;

class DiscCheck : public ShellMachine {
protected:
    void TearDown() override { cdrom_init("/nonexistent/none.bin"); }
    void insert(const std::string& path) {
        cdrom_init(nullptr);
        cdrom_init(path.c_str());
    }
    void idle(u32 cycles) {
        psx_cyc_charge(cycles);
        psx_cyc_batch_flush();
    }
    void step(u32 delay) { run(kStep, delay); }
    u32 state() const { return ram32(kState); }
    // One video frame of the main loop: idle steps, then the frame's step.
    void frame() {
        for (u32 i = 0; i < kIdleSteps; ++i) {
            step(0);
            idle(kFrameCycles / kIdleSteps);
        }
        step(60);
    }
    // Frames of steps until pred holds after a step (or the limit); returns
    // the frames run.
    template <class P>
    u32 frames_until(P pred, u32 limit) {
        for (u32 f = 0; f < limit; ++f) {
            if (pred()) return f;
            for (u32 i = 0; i < kIdleSteps; ++i) {
                step(0);
                if (pred()) return f;
                idle(kFrameCycles / kIdleSteps);
            }
            step(60);
        }
        return limit;
    }
    // Acknowledges whatever the controller holds, so that it takes a new command.
    void acknowledge() {
        psx_write_byte(0x1F801800u, 1);
        psx_write_byte(0x1F801803u, 0x1F);
        idle(50000);
        psx_write_byte(0x1F801800u, 1);
        psx_write_byte(0x1F801803u, 0x1F);
    }
    // The step's frame as the step opens it, for handlers called directly:
    // the common exit returns to 0 (the end of the run).
    void fake_step_frame() {
        ctx.gpr[29] = 0x801FFF00u - 56;
        set_words(ctx.gpr[29], std::vector<u32>(14, 0));
        ctx.gpr[16] = ctx.gpr[18] = 0x80040000u;
    }
    std::string iso_of(const std::string& name, const std::vector<std::string>& files) {
        namespace fs = std::filesystem;
        const std::string root = disc_test::work_dir() + "/" + name;
        fs::create_directories(root);
        for (const std::string& f : files) std::ofstream(root + "/" + f) << "x";
        const std::string iso = disc_test::work_dir() + "/" + name + ".iso";
        EXPECT_TRUE(disc_test::run({ZENDREL_XORRISO, "-as", "mkisofs", "-o", iso, root}));
        return iso;
    }
};

TEST_F(DiscCheck, ABootableDiscReachesStateFourteenOnEveryImageKind) {
    const std::string cue = disc_test::mode1_cue();
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"ISO", disc_test::iso_path()}, {"BIN/CUE", cue}, {"CHD", disc_test::chd_of(cue, "")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        load_shell();
        insert(c.path);
        run(kStart);
        EXPECT_EQ(state(), 1u);
        const u32 frames = frames_until([&] { return state() == 14; }, 600);
        ASSERT_EQ(state(), 14u) << "after " << frames << " frames";
        EXPECT_EQ(run(kFinished), 1u);
        EXPECT_EQ(run(kPassed), 0u);
        EXPECT_EQ(run(kGivenUp), 0u);
        EXPECT_EQ(ram8(kBuffer + 32), 1u) << "the buffer holds the root directory: its own record first";
        EXPECT_EQ(ram8(kBuffer + 33), 0u);
        // In state 14 the step does nothing at all: the drive stays paused.
        for (u32 f = 0; f < 30; ++f) frame();
        EXPECT_EQ(state(), 14u);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    }
}

TEST_F(DiscCheck, DiscsWithoutASoughtNameStartOverAfterOneRetryDelay) {
    const std::string no_names = iso_of("nonames", {"README.TXT", "GAME.BIN"});
    std::vector<u8> junk(0x40000);
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = (u8)(i * 7 + 3);
    const std::string junk_path = disc_test::work_dir() + "/junk.bin";
    disc_test::write_all(junk_path, junk);
    const std::string cue = disc_test::work_dir() + "/junk.cue";
    ASSERT_TRUE(disc_test::run({ZENDREL_MKDISC, cue, "mode1:" + junk_path}));
    struct Case {
        const char* name;
        std::string path;
        u32 last_state;  // the state the failed check ran in
    };
    for (const Case& c : {Case{"ISO without the names", no_names, 13}, Case{"data disc without ISO9660", cue, 9}}) {
        SCOPED_TRACE(c.name);
        reset();
        load_shell();
        insert(c.path);
        run(kStart);
        u32 seen = 0;
        frames_until(
            [&] {
                seen = std::max(seen, state());
                return ram32(kDelay) != 0 && state() == 1 && seen >= c.last_state;
            },
            600);
        ASSERT_EQ(state(), 1u);
        ASSERT_EQ(ram32(kDelay), 1u) << "a delay of 1 after the failed check";
        EXPECT_EQ(seen, c.last_state);
        // Idle steps leave the delay alone; frame steps count it to 60.
        for (u32 i = 0; i < 59; ++i) {
            step(0);
            step(60);
        }
        EXPECT_EQ(ram32(kDelay), 60u);
        EXPECT_EQ(state(), 1u);
        step(60);  // the retry step: the start routine runs again
        EXPECT_EQ(ram32(kDelay), 0u);
        EXPECT_EQ(state(), 1u);
        frames_until([&] { return state() >= 3; }, 120);
        EXPECT_GE(state(), 3u) << "the drive is brought up again";
        EXPECT_EQ(run(kFinished), 0u);
    }
}

TEST_F(DiscCheck, NoDiscIsGivenUpAfterTenErrors) {
    insert("/nonexistent/none.bin");
    run(kStart);
    const u32 frames = frames_until([&] { return run(kGivenUp) == 1; }, 1500);
    EXPECT_EQ(run(kGivenUp), 1u) << "after " << frames << " frames";
    EXPECT_GE(ram32(kErrors), 10u);
    EXPECT_EQ(run(kFinished), 0u);
    EXPECT_LT(frames, 1500u);
}

TEST_F(DiscCheck, TheRootDirectoryIsAddressedInBcd) {
    insert(disc_test::iso_path());
    struct Case {
        u32 extent;
        s32 lba;
    };
    for (const Case& c : {Case{22, 22}, Case{4350, 4350}, Case{4349, 4349}, Case{0x12345, 0x12345}}) {
        SCOPED_TRACE(c.extent);
        std::vector<u8> pvd(2048, 0);
        pvd[0] = 0xFF;  // the type byte is not looked at
        std::memcpy(&pvd[1], "CD001\x01", 6);
        for (int i = 0; i < 4; ++i) pvd[158 + i] = (u8)(c.extent >> (8 * i));
        poke_bytes(kBuffer, pvd);
        poke32(kState, 9);
        fake_step_frame();
        call(kVolumeCheck);
        EXPECT_EQ(state(), 10u);
        idle(200000);
        EXPECT_EQ(cdrom_get_setloc_lba(), c.lba);
        acknowledge();
    }
    // Not "CD001" or not version 1: state 1 with a delay of 1.
    for (const char* id : {"CD002\x01", "CD001\x02", "BEA01\x01"}) {
        std::vector<u8> pvd(2048, 0);
        std::memcpy(&pvd[1], id, 6);
        poke_bytes(kBuffer, pvd);
        poke32(kState, 9);
        poke32(kDelay, 0);
        fake_step_frame();
        call(kVolumeCheck);
        EXPECT_EQ(state(), 1u) << id;
        EXPECT_EQ(ram32(kDelay), 1u) << id;
    }
}

// The scan of the first root-directory sector (s3 marks its end): records of
// the given lengths and identifiers from byte 0.
TEST_F(DiscCheck, TheRootScanLooksForTheNamesAsTheyStand) {
    struct Rec {
        u32 len;
        std::string id;
    };
    auto dir = [](std::vector<Rec> recs) {
        recs.insert(recs.begin(), {Rec{34, std::string(1, '\0')}, Rec{34, std::string(1, '\1')}});
        return recs;
    };
    std::vector<Rec> filled = dir({});
    u32 used = 68;
    while (used + 200 < 2048 - 60) {
        filled.push_back({200, "FILLER.BIN;1"});
        used += 200;
    }
    filled.push_back({2048 - used, "SYSTEM.CNF;1"});  // the last record, no zero byte behind it
    std::vector<Rec> overrun = dir({{200, "A;1"}});
    for (int i = 0; i < 9; ++i) overrun.push_back({250, "SYSTEM.CNF;1X"});  // runs past the end
    struct Case {
        const char* name;
        std::vector<Rec> recs;
        u32 state;
    };
    const Case cases[] = {
        {"SYSTEM.CNF;1", dir({{46, "SLUS_123.45;1"}, {46, "SYSTEM.CNF;1"}}), 14},
        {"PSX.EXE;1", dir({{42, "PSX.EXE;1"}}), 14},
        {"no version suffix", dir({{44, "SYSTEM.CNF"}, {40, "PSX.EXE"}}), 1},
        {"other version", dir({{46, "SYSTEM.CNF;2"}, {42, "PSX.EXE;2"}}), 1},
        {"a 9-character name of length 12", dir({{46, std::string("PSX.EXE;1\0\0\0", 12)}}), 1},
        {"lower case", dir({{46, "system.cnf;1"}}), 1},
        {"empty sector", {}, 1},
        {"a match in the last record", filled, 14},
        {"lengths running past the end", overrun, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<u8> sec(2048, 0);
        size_t at = 0;
        for (const Rec& r : c.recs) {
            sec[at] = (u8)r.len;
            if (at + 32 < sec.size()) sec[at + 32] = (u8)r.id.size();
            for (size_t i = 0; i < r.id.size() && at + 33 + i < sec.size(); ++i) sec[at + 33 + i] = (u8)r.id[i];
            at += r.len;
            if (at >= sec.size()) break;
        }
        poke_bytes(kBuffer, sec);
        poke32(kState, 13);
        poke32(kDelay, 0);
        poke32(kErrors, 0xDEAD);  // just behind the buffer: never taken for a record
        fake_step_frame();
        call(0x80031260u);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(ram32(kDelay), c.state == 1 ? 1u : 0u);
        EXPECT_EQ(ram32(kErrors), 0xDEADu);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    }
}

TEST_F(DiscCheck, TheErrorThatFindsTwentySetsStateOne) {
    struct Case {
        u32 count;
        u32 state_after;
    };
    for (const Case& c : {Case{19, 7}, Case{20, 1}, Case{21, 7}}) {
        poke32(kErrors, c.count);
        poke32(kState, 7);
        poke32(kDelay, 0);
        fake_step_frame();
        call(kErrorHandler);
        EXPECT_EQ(ram32(kErrors), c.count + 1) << c.count;
        EXPECT_EQ(state(), c.state_after) << c.count;
        EXPECT_EQ(ram32(kDelay), 1u) << c.count;
    }
}

TEST_F(DiscCheck, QueriesAndTheByteFill) {
    struct Case {
        u32 state, errors, given_up, finished, passed;
    };
    const Case cases[] = {{1, 9, 0, 0, 0}, {1, 10, 1, 0, 0}, {0, 0, 1, 0, 0}, {0, 3, 1, 0, 0},
                          {14, 0, 0, 1, 0}, {15, 0, 0, 1, 1}, {13, 0, 0, 0, 0}, {16, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        poke32(kState, c.state);
        poke32(kErrors, c.errors);
        EXPECT_EQ(run(kGivenUp), c.given_up) << c.state << "/" << c.errors;
        EXPECT_EQ(run(kFinished), c.finished) << c.state;
        EXPECT_EQ(run(kPassed), c.passed) << c.state;
    }
    constexpr u32 D = 0x801A0000u;
    for (u32 a = D; a < D + 16; a += 4) poke32(a, 0x11111111u);
    EXPECT_EQ(run(kByteFill, D + 1, 0x1AB, 0), D + 1);
    EXPECT_EQ(ram32(D), 0x11111111u) << "a count of 0 writes nothing";
    EXPECT_EQ(run(kByteFill, D + 1, 0x1AB, 6), D + 1);
    EXPECT_EQ(ram32(D), 0xABABAB11u);
    EXPECT_EQ(ram32(D + 4), 0x11ABABABu);
}

}  // namespace
}  // namespace bios_test
