// The command hub on scripted controller registers.
#include "sdk_cd/cd_fixture.h"

namespace game_test {
namespace {

// Calls the hub with a command, a parameter address, a response buffer and a no-wait flag, then
// checks its return value, the register writes and the state bytes it leaves. A test that gets as
// far as sending a command first sets the sync byte to 2, so that the command wait inside the hub
// can end. setup_cd installs its own flag_answer, so dispatcher_after has to come after it. The
// flag then decides which of the two waits serves the scripted interrupt.
class Hub : public CdLib {
protected:
    // The dispatcher flag: 0 for the first `quiet` calls, then 1.
    void dispatcher_after(u32 quiet) {
        flag_calls = 0;
        // With quiet at 1 the first call compares 1 > 1 and answers 0, the second answers 1. The
        // command wait makes the first call, so the interrupt is left for the hub's own wait.
        flag_answer = [this, quiet] { return ++flag_calls > quiet ? 1u : 0u; };
    }
    u32 flag_calls = 0;
};

constexpr u32 kParams = 0x80100000u, kBuf = 0x80100010u;

TEST_F(Hub, MissingParameters) {
    struct Case {
        u32 debug;
        std::vector<u32> formats;
    };
    const Case cases[] = {{0, {}}, {1, {0x8007B6C8u}}, {2, {0x8007B6C0u, 0x8007B6C8u}}};
    for (const Case& c : cases) {
        setup_cd();
        let_run(kCmdWait);
        poke32(kDebug, c.debug);
        EXPECT_EQ(run(kHub, {0x02, 0, kBuf, 0}), (u32)-2) << c.debug;
        EXPECT_TRUE(cd_writes().empty()) << c.debug;
        std::vector<u32> seen;
        for (const GuestCall& g : calls_to(kPrintf)) {
            seen.push_back(g.a[0]);
            EXPECT_EQ(text_at(g.a[1]), "Setloc");
        }
        EXPECT_EQ(seen, c.formats) << "debug " << c.debug;
        EXPECT_TRUE(calls_to(kCmdWait).empty()) << "no completion wait";
    }
}

TEST_F(Hub, NoWaitWritesParametersAndCommand) {
    setup_cd();
    let_run(kCmdWait);
    poke_bytes(kSync, {2, 7});
    // Only the first three bytes reach register 2; 0x99 is there to show that the copy at kLastPos
    // takes a fourth.
    poke_bytes(kParams, {0x00, 0x02, 0x16, 0x99});
    EXPECT_EQ(run(kHub, {0x102, kParams, kBuf, 1}), 0u) << "the low byte is the command";
    EXPECT_EQ(calls_to(kCmdWait).size(), 1u);
    EXPECT_EQ(writes_text(cd_writes()), "0=0 2=0 2=2 2=16 1=2 ");
    EXPECT_EQ(bytes_text(kLastPos, 4), "00021699") << "four bytes whatever the count";
    EXPECT_EQ(ram8(kLastCmd), 2u);
    EXPECT_EQ(ram8(kSync), 0u);
    EXPECT_EQ(ram8(kReady), 7u) << "0x02 does not clear the ready state";
    // Mode and ready clear.
    poke_bytes(kSync, {2});
    poke_bytes(kParams, {0xA0});
    EXPECT_EQ(run(kHub, {0x0E, kParams, 0, 1}), 0u);
    EXPECT_EQ(ram8(kLastMode), 0xA0u);
    // The hub zeroes the sync byte when it sends a command, so each further run needs the 2 again.
    poke_bytes(kSync, {2});
    EXPECT_EQ(run(kHub, {0x06, 0, 0, 1}), 0u) << "no parameters needed";
    EXPECT_EQ(ram8(kReady), 0u);
}

TEST_F(Hub, ErrorResponseFillsTheBuffer) {
    setup_cd();
    dispatcher_after(1);
    poke_bytes(kSync, {2});
    poke_bytes(kLastCmd, {0});
    script_interrupt(5, {0x03, 0x20}, 1);
    EXPECT_EQ(run(kHub, {0x0A, 0, kBuf, 0}), (u32)-1);
    EXPECT_EQ(bytes_text(kBuf, 8), "0320000000000000");
    EXPECT_EQ(ram8(kSync), 5u);
    EXPECT_EQ(ram32(kLabel), 0x8007B6D8u);
}

TEST_F(Hub, AcknowledgeGivesZero) {
    setup_cd();
    dispatcher_after(1);
    poke_bytes(kSync, {2});
    script_interrupt(3, {0x02}, 1);
    EXPECT_EQ(run(kHub, {0x0A, 0, kBuf, 0}), 0u);
    EXPECT_EQ(ram8(kSync), 3u) << "acknowledged, completion to follow";
    EXPECT_EQ(bytes_text(kBuf, 2), "0200");
}

TEST_F(Hub, AnswerDuringTheFirstCountEndsBeforeAPass) {
    setup_cd();
    dispatcher_after(1);
    poke_bytes(kSync, {2});
    u32 n = 0;
    vsync_answer = [&] {
        // The command wait takes counts 1 and 2; count 3 is the hub's first, from which its time
        // limit is set.
        if (++n == 3) poke_bytes(kSync, {2});
        return 100u;
    };
    EXPECT_EQ(run(kHub, {0x01, 0, 0, 0}), 0u);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(flag_calls, 1u) << "only the completion wait asked for the flag";
}

TEST_F(Hub, SilentControllerTimesOut) {
    setup_cd();
    vblank_step = 1;
    poke_bytes(kSync, {2, 9});
    poke_bytes(kBuf, std::vector<u8>(8, 0x55));
    EXPECT_EQ(run(kHub, {0x01, 0, kBuf, 0}), (u32)-1);
    EXPECT_EQ(bytes_text(kBuf, 8), "5555555555555555");
    EXPECT_EQ(bytes_text(kSync, 2), "0200");
    // The command wait reads 100 and 101. The hub reads 102, which puts the limit at 1062, and
    // goes on until 1063 exceeds it; the step then leaves 1064.
    EXPECT_EQ(vblank, 100u + 2u + 962u) << "960 blanks after the command's wait began";
    ASSERT_EQ(calls_to(kPrintf).size(), 1u);
    EXPECT_EQ(calls_to(kPrintf)[0].a[1], 0x8007B6D8u);
}

TEST_F(Hub, EveryBlockEnd) {
    every_block_end(
        "error response with a trace",
        [&] {
            setup_cd();
            dispatcher_after(1);
            poke32(kDebug, 2);
            poke_bytes(kSync, {2});
            poke_bytes(kParams, {0x00, 0x02, 0x16});
            script_interrupt(5, {0x03, 0x20}, 1);
        },
        [&] { run(kHub, {0x02, kParams, kBuf, 0}); },
        [&] {
            return std::to_string(v0()) + " " + bytes_text(kBuf, 8) + " " + bytes_text(kLastPos, 8) + " " +
                   writes_text(cd_writes());
        });
    every_block_end(
        "time-out",
        [&] {
            setup_cd();
            // A large step keeps the run short: the hub's first count is 294, the limit 1254, and
            // the tenth count after it, 1264, ends the wait.
            vblank_step = 97;
            poke_bytes(kSync, {2});
        },
        [&] { run(kHub, {0x01, 0, kBuf, 0}); },
        [&] { return std::to_string(v0()) + " " + bytes_text(kSync, 3) + distinct_calls_text(calls); });
}

}  // namespace
}  // namespace game_test
