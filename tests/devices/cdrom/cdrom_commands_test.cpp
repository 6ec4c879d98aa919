// Command and response sequences: first responses, second responses with their
// delays, interrupt presentation on line 2, the command queue.
#include <gtest/gtest.h>

#include "devices/cdrom/cdrom.h"
#include "devices/cdrom/cdrom_debug.h"
#include "devices/spu/xa_adpcm.h"
#include "tests/devices/cdrom/cdrom_session.h"
#include "tests/devices/cdrom/cdrom_test_services.h"

using namespace cdrom_test;
using Bytes = std::vector<uint8_t>;

namespace {

// Built at the first use and shared by the tests of this process. Its length shows up in the
// expected replies: 300 sectors and the 150 of the two-second lead-in make 450, which at 75 a
// second is 00:06, the answer to GetTD for the disc's end.
const std::string& image() {
    static const std::string path = write_raw_image("cmd300", 300);
    return path;
}

// `disc` false runs the case with an empty drive. `type` is the interrupt number expected in the
// flag register, 3 for an accepted command and 5 for an error, and `response` is the whole content
// of the response FIFO.
struct FirstCase {
    const char* name;
    bool disc;
    uint8_t cmd;
    Bytes params;
    uint8_t type;
    Bytes response;
};

}  // namespace

TEST(CdromRegisters, StatusBitsFollowTheParameterCount) {
    fresh(image().c_str());
    // Bit 3 says that the parameter FIFO is empty and bit 4 that it has room: none gives 0x18, 1
    // to 15 give 0x10, and 16 give 0. The seventeenth write must not wrap round to an empty look.
    const struct {
        int params;
        uint8_t bits;
    } cases[] = {{0, 0x18}, {1, 0x10}, {15, 0x10}, {16, 0x00}, {17, 0x00}};
    for (const auto& c : cases) {
        ack(0x5F);  // bit 6 empties the parameter FIFO
        for (int i = 0; i < c.params; ++i) write_reg(0x1F801802, (uint8_t)i);
        EXPECT_EQ(read_reg(0x1F801800) & 0x18, c.bits) << c.params << " parameters";
    }
}

TEST(CdromRegisters, IndexSelectsEnableOrFlag) {
    fresh(image().c_str());
    // Leaves an INT3 pending for the flag read below, and one response byte that the register
    // reads in between must not consume.
    command(0x01);
    write_reg(0x1F801800, 2);
    // The same address reads the enable bits at index 2 and the flag at index 3, where 0xE3 is the
    // INT3 in the low bits with the top three bits set.
    EXPECT_EQ(read_reg(0x1F801803), 0x1F);
    write_reg(0x1F801800, 3);
    EXPECT_EQ(read_reg(0x1F801803), 0xE3);
    write_reg(0x1F801800, 1);
    write_reg(0x1F801802, 0x05);  // enable INT1 and INT4... only bits 0-4
    write_reg(0x1F801800, 0);
    EXPECT_EQ(read_reg(0x1F801803), 0x05);
    EXPECT_EQ(read_reg(0x1F801800) & 3, 0);
    // The address just past the four registers reads 0 and leaves the response alone.
    EXPECT_EQ(cdrom_read(0x1F801804), 0);
    EXPECT_EQ(take_response(), Bytes{0x02});
    EXPECT_EQ(read_reg(0x1F801801), 0) << "an exhausted response FIFO reads 0";
}

TEST(CdromCommands, FirstResponses) {
    // The first byte is the drive status: 0x02 is the motor turning, 0x10 the open shell that
    // stands for no disc, 0x01 an error, 0x04 a seek error. A SeekL without a disc thus answers
    // 0x10 + 0x04 + 0x01 = 0x15. Some errors add a reason byte. GetTD without a parameter answers
    // as for track 0, the disc's end.
    const FirstCase cases[] = {
        {"Getstat", true, 0x01, {}, 3, {0x02}},
        {"Setloc", true, 0x02, {0x00, 0x02, 0x10}, 3, {0x02}},
        {"Mute", true, 0x0B, {}, 3, {0x02}},
        {"Demute", true, 0x0C, {}, 3, {0x02}},
        {"Setfilter", true, 0x0D, {1, 2}, 3, {0x02}},
        {"Setmode", true, 0x0E, {0x80}, 3, {0x02}},
        {"Setmode without parameter", true, 0x0E, {}, 3, {0x02}},
        {"Getparam", true, 0x0F, {}, 3, {0x02, 0x00, 0x00, 0x00, 0x00}},
        {"GetlocL before any read", true, 0x10, {}, 3, {0x00, 0x00, 0x00, 0x02, 0, 0, 0, 0}},
        {"GetlocP not playing", true, 0x11, {}, 3, {0x01, 0x01, 0, 0, 0, 0, 0, 0}},
        {"GetTN", true, 0x13, {}, 3, {0x02, 0x01, 0x01}},
        {"GetTD end", true, 0x14, {0x00}, 3, {0x02, 0x00, 0x06}},
        {"GetTD AA", true, 0x14, {0xAA}, 3, {0x02, 0x00, 0x06}},
        {"GetTD no parameter", true, 0x14, {}, 3, {0x02, 0x00, 0x06}},
        {"GetTD track 1", true, 0x14, {0x01}, 3, {0x02, 0x00, 0x02}},
        {"Test 20", true, 0x19, {0x20}, 3, {0x94, 0x09, 0x19, 0xC0}},
        {"Test other", true, 0x19, {0x04}, 3, {0x02}},
        {"Test none", true, 0x19, {}, 3, {0x02}},
        {"MotorOn with motor on", true, 0x07, {}, 5, {0x03, 0x20}},
        {"Play data track", true, 0x03, {0x01}, 5, {0x03, 0x10}},
        {"unknown 00", true, 0x00, {}, 5, {0x03}},
        {"unknown 12", true, 0x12, {}, 5, {0x03}},
        {"unknown 1F", true, 0x1F, {}, 5, {0x03}},
        {"unknown 80", true, 0x80, {}, 5, {0x03}},
        {"Getstat no disc", false, 0x01, {}, 3, {0x10}},
        {"GetTN no disc", false, 0x13, {}, 3, {0x10, 0x01, 0x01}},
        {"GetTD no disc", false, 0x14, {0x01}, 5, {0x11, 0x80}},
        {"ReadN no disc", false, 0x06, {}, 5, {0x11}},
        {"ReadS no disc", false, 0x1B, {}, 5, {0x11}},
        {"SeekL no disc", false, 0x15, {}, 5, {0x15}},
        {"SeekP no disc", false, 0x16, {}, 5, {0x15}},
        {"Play no disc", false, 0x03, {}, 5, {0x11}},
        {"Init no disc", false, 0x0A, {}, 3, {0x10}},
    };
    for (const FirstCase& c : cases) {
        // A new drive for each row, so that a motor state, mode or pending interrupt of one
        // command does not reach the next.
        fresh(c.disc ? image().c_str() : nullptr);
        write_reg(0x1F801800, 0);
        for (uint8_t p : c.params) write_reg(0x1F801802, p);
        write_reg(0x1F801801, c.cmd);
        EXPECT_EQ(flag(), c.type) << c.name;
        EXPECT_EQ(take_response(), c.response) << c.name;
        // The empty bit is back for the refused commands too; a parameter left over would be taken
        // for one of the next command.
        EXPECT_EQ(read_reg(0x1F801800) & 0x08, 0x08) << c.name << ": parameters consumed";
    }
}

TEST(CdromCommands, ModeAndFilterReachGetparam) {
    fresh(image().c_str());
    command(0x0E, {0xA0});
    // Without the acknowledge the next command would be queued behind the pending INT3 and not run
    // at once.
    ack();
    command(0x0D, {0x01, 0x07});
    ack();
    command(0x0F);
    // The status, the mode, a zero, then the filter's file and channel.
    EXPECT_EQ(take_response(), (Bytes{0x02, 0xA0, 0x00, 0x01, 0x07}));
}

TEST(CdromCommands, SecondResponsesAfterTheirDelays) {
    struct Case {
        const char* name;
        bool disc;
        std::vector<std::pair<uint8_t, Bytes>> setup;  // commands completed before
        uint8_t cmd;
        Bytes first;
        // Cycles from the command to its second response, provided the first has been acknowledged
        // by then.
        uint32_t delay;
        uint8_t type;
        Bytes second;
    };
    // Setloc positions are minute, second and frame in BCD, with sector 0 at 00:02:00: 00:02:05 is
    // sector 5 and 00:04:00 is sector 150, hence the short and the long seek. The seek bit 0x40 is
    // set in the first response and gone in the second. GetID without a disc is accepted with INT3
    // and fails only in its second response, with INT5.
    const Case cases[] = {
        {"Stop", true, {}, 0x08, {0x02}, 30000, 2, {0x00}},
        {"MotorOn after Stop", true, {{0x08, {}}}, 0x07, {0x00}, 30000, 2, {0x02}},
        {"Pause idle", true, {}, 0x09, {0x02}, 5000, 2, {0x02}},
        {"Init", true, {}, 0x0A, {0x02}, 131072, 2, {0x02}},
        {"SeekL near", true, {{0x02, {0x00, 0x02, 0x05}}}, 0x15, {0x42}, 2048, 2, {0x02}},
        {"SeekP far", true, {{0x02, {0x00, 0x04, 0x00}}}, 0x16, {0x42}, 1806336, 2, {0x02}},
        {"GetID", true, {}, 0x1A, {0x02}, 33868, 2, {0x02, 0x00, 0x20, 0x00, 'Z', 'N', 'D', 'R'}},
        {"GetID no disc", false, {}, 0x1A, {0x10}, 33868, 5, {0x18, 0x80}},
    };
    for (const Case& c : cases) {
        fresh(c.disc ? image().c_str() : nullptr);
        for (const auto& [cmd, params] : c.setup) {
            write_reg(0x1F801800, 0);
            for (uint8_t p : params) write_reg(0x1F801802, p);
            write_reg(0x1F801801, cmd);
            ack();
            // Longer than the 30000 cycles of Stop, so its INT2 has arrived and the second
            // acknowledge clears it before the command under test.
            run_for(2000000);
            ack();
        }
        command(c.cmd);
        const uint64_t t0 = now();
        EXPECT_EQ(flag(), 3) << c.name;
        EXPECT_EQ(take_response(), c.first) << c.name;
        // The second response is held back while INT3 is pending, so a missing acknowledge would
        // spoil the timing below.
        ack();
        // One cycle short and then one more pins the delay to the exact cycle.
        run_for(c.delay - 1);
        EXPECT_EQ(flag(), 0) << c.name << ": not before its delay";
        run_for(1);
        EXPECT_EQ(flag(), c.type) << c.name;
        EXPECT_EQ(take_response(), c.second) << c.name;
        // Drops anything raised earlier, so that the one entry counted below belongs to the second
        // response.
        irqs.clear();
        run_until_raises(1, 10000);
        ASSERT_EQ(irqs.size(), 1u) << c.name;
        // The line goes up 5000 cycles after the response has entered the flag register, not
        // together with it.
        EXPECT_EQ(irqs[0].cycle, t0 + c.delay + 5000) << c.name;
        EXPECT_EQ(irqs[0].detail, c.type) << c.name;
    }
}

TEST(CdromInterrupts, PresentedFiveThousandCyclesAfterTheResponse) {
    fresh(image().c_str());
    command(0x01);
    const uint64_t t0 = now();
    // The argument is a mask of interrupt lines. 0xFB is 255 without bit 2, the CD-ROM's line, and
    // then the result is the largest value, meaning that no interrupt is due.
    EXPECT_EQ(cdrom_cycles_to_irq(255), 5000u);
    EXPECT_EQ(cdrom_cycles_to_irq(0xFB), 0xFFFFFFFFu) << "mask without line 2";
    run_for(4999);
    EXPECT_TRUE(irqs.empty());
    run_for(1);
    ASSERT_EQ(irqs.size(), 1u);
    EXPECT_EQ(irqs[0].line, 2);
    EXPECT_EQ(irqs[0].detail, 3u);
    EXPECT_EQ(irqs[0].cycle, t0 + 5000);
    // The INT3 is still not acknowledged here, and must not be raised a second time.
    run_for(20000);
    EXPECT_EQ(irqs.size(), 1u) << "raised once per interrupt";
}

TEST(CdromInterrupts, MaskedInterruptIsPolledThenRaisedWhenEnabled) {
    fresh(image().c_str());
    write_reg(0x1F801800, 1);
    // Clears all the enable bits before the command, so the interrupt is masked from the start.
    write_reg(0x1F801802, 0x00);
    command(0x01);
    // Twice the 5000 cycles of the presentation. The response is in the flag register all the
    // same, so a program that polls can see it.
    run_for(10000);
    EXPECT_TRUE(irqs.empty());
    EXPECT_EQ(flag(), 3);
    const CdTraceRecord* ring = nullptr;
    const uint64_t n = cdrom_debug_get_trace(&ring);
    bool masked = false;
    for (uint64_t i = 0; i < n; ++i) masked |= ring[i].kind == 'f';
    EXPECT_TRUE(masked) << "the setter traces the masked interrupt";
    // The index is selected again because the command was written at index 0.
    write_reg(0x1F801800, 1);
    write_reg(0x1F801802, 0x1F);
    write_reg(0x1F801800, 0);
    // No cycles run between the enabling write and this check, so the raise must come from the
    // register write itself.
    ASSERT_EQ(irqs.size(), 1u) << "raised once enabled, the deadline having passed";
    EXPECT_EQ(irqs[0].detail, 3u);
}

TEST(CdromInterrupts, CommandWrittenDuringInt3IsQueued) {
    fresh(image().c_str());
    // Its INT3 is left pending on purpose; this is what makes the next command wait.
    command(0x01);
    command(0x02, {0x00, 0x02, 0x20});
    EXPECT_EQ(read_reg(0x1F801800) & 0x80, 0x80) << "busy while queued";
    EXPECT_EQ(cdrom_get_setloc_lba(), -1) << "not yet executed";
    // The queued Setloc has not overwritten the response of the Getstat before it.
    EXPECT_EQ(take_response(), Bytes{0x02});
    // The acknowledge starts the queued command within the same write, so the flag reads 3 again
    // below with no cycles run.
    ack();
    EXPECT_EQ(read_reg(0x1F801800) & 0x80, 0);
    // 00:02:20 in BCD is frame 170, and 170 - 150 = 20.
    EXPECT_EQ(cdrom_get_setloc_lba(), 20);
    EXPECT_EQ(flag(), 3);
    const CdCommandRecord* hist = nullptr;
    const uint64_t n = cdrom_debug_get_command_history(&hist);
    // One record for the Getstat and two for the Setloc: a 'Q' when it was queued and a 'C' when
    // it ran. Its parameters must have been kept along with it while it waited.
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(hist[1].kind, 'Q');
    EXPECT_EQ(hist[1].cmd, 0x02);
    EXPECT_EQ(hist[2].kind, 'C');
    EXPECT_EQ(hist[2].cmd, 0x02);
    EXPECT_EQ(hist[2].param_count, 3);
    EXPECT_EQ(hist[2].params[2], 0x20);
}

TEST(CdromInterrupts, SecondResponseWaitsForTheAcknowledge) {
    fresh(image().c_str());
    command(0x09);  // Pause while idle: INT2 after 5,000 cycles
    // Well past the 5000 cycles of Pause, yet the flag still shows the first response: the second
    // is held and not lost.
    run_for(20000);
    EXPECT_EQ(flag(), 3);
    ack();
    EXPECT_EQ(flag(), 2) << "delivered during the acknowledge write";
    EXPECT_EQ(take_response(), Bytes{0x02});
}

TEST(CdromInterrupts, CommandsWithoutWorkKeepTheArmedSecondResponseOthersCancelIt) {
    // A command the drive refuses (INT5) or one that starts nothing (a read
    // while the stream already runs where it was asked to, a Play whose
    // position lies on no audio track while CD-DA plays) keeps the completion
    // armed before it; one that arms its own or (re)starts a read or a play
    // cancels it.
    static const std::string audio_disc = write_cue_image("cmdcdda", 20, 2, 150);
    struct Step {
        uint8_t cmd;
        Bytes params;
    };
    // Pairs of rows differ in one thing. A ReadN during a read keeps the completion, but cancels
    // it after a Setloc elsewhere. A Play during a play keeps it when the position set lies in the
    // data track, but cancels it when a track number restarts the play.
    const struct {
        const char* name;
        const char* disc;
        std::vector<Step> setup;  // run and acknowledged before the completion is armed
        uint8_t armed;            // Init, Pause or GetID
        uint8_t cmd;
        Bytes params;
        uint8_t first;  // the command's own answer
        bool kept;
    } cases[] = {
        {"Getstat", image().c_str(), {}, 0x0A, 0x01, {}, 3, true},
        {"GetlocL", image().c_str(), {}, 0x0A, 0x10, {}, 3, true},
        {"GetlocP", image().c_str(), {}, 0x0A, 0x11, {}, 3, true},
        {"Setloc", image().c_str(), {}, 0x0A, 0x02, {0x00, 0x02, 0x10}, 3, true},
        {"Setmode", image().c_str(), {}, 0x0A, 0x0E, {0x80}, 3, true},
        {"GetTN", image().c_str(), {}, 0x0A, 0x13, {}, 3, true},
        {"MotorOn with the motor on", image().c_str(), {}, 0x0A, 0x07, {}, 5, true},
        {"MotorOn with the motor on, Pause armed", image().c_str(), {}, 0x09, 0x07, {}, 5, true},
        {"Play of the data track", image().c_str(), {}, 0x0A, 0x03, {0x01}, 5, true},
        {"ReadN without a disc", nullptr, {}, 0x0A, 0x06, {}, 5, true},
        {"SeekL without a disc", nullptr, {}, 0x0A, 0x15, {}, 5, true},
        {"Play without a disc", nullptr, {}, 0x0A, 0x03, {}, 5, true},
        {"Play without a disc, Pause armed", nullptr, {}, 0x09, 0x03, {}, 5, true},
        {"ReadN while reading, GetID armed", image().c_str(), {{0x02, {0x00, 0x02, 0x10}}, {0x06, {}}}, 0x1A,
         0x06, {}, 3, true},
        {"ReadS while reading, GetID armed", image().c_str(), {{0x02, {0x00, 0x02, 0x10}}, {0x1B, {}}}, 0x1A,
         0x1B, {}, 3, true},
        {"Play while playing, GetID armed", audio_disc.c_str(), {{0x03, {0x02}}, {0x02, {0x00, 0x02, 0x05}}},
         0x1A, 0x03, {}, 3, true},
        {"ReadN", image().c_str(), {}, 0x0A, 0x06, {}, 3, false},
        {"ReadN while reading, Setloc elsewhere, GetID armed", image().c_str(),
         {{0x02, {0x00, 0x02, 0x10}}, {0x06, {}}, {0x02, {0x00, 0x02, 0x40}}}, 0x1A, 0x06, {}, 3, false},
        {"Play while playing restarts it, GetID armed", audio_disc.c_str(), {{0x03, {0x02}}}, 0x1A, 0x03, {0x02},
         3, false},
        {"SeekL", image().c_str(), {}, 0x0A, 0x15, {}, 3, false},
        {"Pause", image().c_str(), {}, 0x0A, 0x09, {}, 3, false},
    };
    for (const auto& c : cases) {
        fresh(c.disc);
        for (const Step& step : c.setup) {
            write_reg(0x1F801800, 0);
            for (uint8_t p : step.params) write_reg(0x1F801802, p);
            write_reg(0x1F801801, step.cmd);
            // A setup step that fails would leave no read or play running and the row would test
            // something else, so it ends the test.
            ASSERT_EQ(flag(), 3) << c.name;
            ack();
        }
        command(c.armed);  // its completion armed
        // Frees the flag so that the next command runs at once. No cycles are run in between, so
        // even the 5000 of Pause have not passed and the completion is still armed.
        ack();
        write_reg(0x1F801800, 0);
        for (uint8_t p : c.params) write_reg(0x1F801802, p);
        write_reg(0x1F801801, c.cmd);
        EXPECT_EQ(flag(), c.first) << c.name;
        CdromDebugState st{};
        cdrom_debug_snapshot(&st);
        // Comparing the command matters: SeekL and Pause leave a completion pending as well, but
        // their own and not the armed one.
        EXPECT_EQ(st.pending_active && st.pending_cmd == c.armed, c.kept) << c.name;
        ack();
        // Longer than the 131072 cycles of Init, the longest of the armed delays.
        run_for(300000);
        if (c.kept) {
            EXPECT_EQ(flag(), 2) << c.name << ": the armed completion arrived";
        } else if (c.cmd == 0x06 || c.cmd == 0x03) {
            // Only the reads and plays are checked here. SeekL and Pause end with an INT2 of their
            // own, which the flag cannot tell from the armed one, so the snapshot above decides
            // for them.
            EXPECT_NE(flag(), 2) << c.name << ": its own work, not the armed completion";
        }
    }
}

TEST(CdromInterrupts, PartialAcknowledgeClearsOnlyTheWrittenBits) {
    fresh(image().c_str());
    command(0x01);
    // INT3 is the bits 1 and 2 together: clearing bit 0 of the flag leaves 2, which reads like an
    // INT2, and clearing the other bit leaves 0.
    ack(0x01);
    EXPECT_EQ(flag(), 2);
    ack(0x02);
    EXPECT_EQ(flag(), 0);
}

TEST(CdromRegisters, VolumesTakeEffectOnlyWhenApplied) {
    fresh(image().c_str());
    const struct {
        uint8_t index;
        uint32_t address;
        uint8_t value;
    } writes[] = {{2, 0x1F801802, 0x40}, {2, 0x1F801803, 0x11}, {3, 0x1F801802, 0x22}, {3, 0x1F801801, 0x60}};
    // Three of the four volumes go to addresses that at other indexes take commands, parameters or
    // acknowledges, so the index must be written before each of them.
    for (const auto& w : writes) {
        write_reg(0x1F801800, w.index);
        write_reg(w.address, w.value);
    }
    EXPECT_EQ(cd_decode_vol[0], 0x80) << "pending until applied";
    write_reg(0x1F801800, 3);
    // Bit 5 at index 3 copies the pending volumes into the ones in use, all four at once.
    write_reg(0x1F801803, 0x20);
    write_reg(0x1F801800, 0);
    EXPECT_EQ(cd_decode_vol[0], 0x40);
    EXPECT_EQ(cd_decode_vol[1], 0x11);
    EXPECT_EQ(cd_decode_vol[2], 0x22);
    EXPECT_EQ(cd_decode_vol[3], 0x60);
    EXPECT_EQ(flag(), 0) << "index 2 and 3 writes are not commands or acknowledges";
    // Back to unity (the matrices survive a reset) for the cases that follow.
    const uint8_t unity[] = {0x80, 0x00, 0x00, 0x80};
    // The values follow the order of `writes`: the first and the last are the straight paths at
    // 0x80, the two between are the crossed ones at 0.
    for (int i = 0; i < 4; ++i) {
        write_reg(0x1F801800, writes[i].index);
        write_reg(writes[i].address, unity[i]);
    }
    write_reg(0x1F801800, 3);
    write_reg(0x1F801803, 0x20);
    // Back to index 0, where the command and parameter registers are reached.
    write_reg(0x1F801800, 0);
    EXPECT_EQ(cd_decode_vol[0], 0x80);
    EXPECT_EQ(cd_decode_vol[3], 0x80);
}
