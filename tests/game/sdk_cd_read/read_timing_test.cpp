// The sector read's routines with their neighbours played: the read wait's
// passes, the ready and DMA-completion callbacks, the read stop's pause
// waits, and re-entry at every block end.
#include "sdk_cd/cd_fixture.h"

namespace game_test {
namespace {

// `kRec` is the read's control record in guest RAM, not the scratch buffer of the interface tests.
// `kEndRoutine` is a made-up address that exists only to be played.
constexpr u32 kRec = 0x80079BC0u, kReadyCbFn = 0x8003236Cu, kDmaCbFn = 0x800325E0u, kReadStop = 0x80032898u,
              kReadWait = 0x80032BD4u, kReadStartFn = 0x800326B0u, kTransfer = 0x800321E8u,
              kIssueNoWait = 0x80031F44u, kEndRoutine = 0x80100300u, kPauseEnd = 0x80032338u;

class ReadRoutines : public CdLib {
protected:
    void setup_read() {
        setup_cd();
        // Clears the 14 words of the record. Offsets used here: 00 sector count, 04 buffer, 08
        // current destination, 0C mode, 10 words per sector, 14 sectors remaining (negative after
        // a failure), 18 progress stamp, 1C start stamp, 20 expected sector, 24 pause pending, 28
        // and 2C saved sync and ready callbacks, 34 result address.
        for (u32 i = 0; i < 14; ++i) poke32(kRec + 4 * i, 0);
        // The word at this address holds the routine called at the end of a read, so the end shows
        // up as a call to `kEndRoutine`.
        poke32(0x80079740u, kEndRoutine);
        // 0x200 words are 2048 bytes, which is why the destination moves on by 0x800 per sector.
        poke32(kRec + 0x10, 0x200);
        poke32(kRec + 0x2C, 0x8002ED9Cu);  // saved ready callback
        poke32(kRec + 0x28, 0x8002ED74u);  // saved sync callback
        play(kReadStartFn, [](GameMachine&) {});
        play(kIssueNoWait, [](GameMachine&) {});
        play(kEndRoutine, [](GameMachine&) {});
        play(kTransfer, [this](GameMachine&) {
            // The length tells the two transfers apart: three words fetch the sector header, the
            // sector size fetches the data. Only the header needs real bytes, as the callback
            // checks them.
            if (ctx.gpr[5] == 3) poke_bytes(ctx.gpr[4], header);
            ctx.gpr[2] = 1;
        });
        play(0x80031DA8u, [](GameMachine&) {});
    }
    // Position 00:02:16 in BCD is sector 2 * 75 + 16 - 150 = 16, the expected number in the rows
    // that should match.
    std::vector<u8> header = {0x00, 0x02, 0x16, 0x02};
    u32 rec(u32 off) const { return ram32(kRec + off); }
};

// One pass (mode 1) of the read wait, by the record's state.
TEST_F(ReadRoutines, ReadWaitPasses) {
    struct Case {
        const char* what;
        u32 now, start, progress;
        s32 remaining;
        u32 pause;
        s32 v0;
        bool restart;
    };
    // Two limits apply, both strict: more than 1200 blanks since the start gives -1, and more than
    // 60 since the last progress starts the read again. 1300 - 1240 = 60 still waits, 1301 - 1240
    // = 61 restarts. A restart returns the full count, 5, instead of what remains.
    const Case cases[] = {
        {"three sectors to come", 1300, 100, 1300, 3, 0, 3, false},
        {"start + 1200 equal: no time-out", 1300, 100, 1300, 3, 0, 3, false},
        {"one blank more: -1", 1301, 100, 1301, 3, 0, -1, false},
        {"progress + 60 equal: no restart", 1300, 200, 1240, 2, 0, 2, false},
        {"one blank more: restart with the count", 1301, 200, 1240, 2, 0, 5, true},
        {"failed attempt: restart", 1300, 200, 1300, -1, 0, 5, true},
        {"done, pause pending: 1", 1300, 200, 1300, 0, 1, 1, false},
        {"done: 0", 1300, 200, 1300, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        setup_read();
        // The clock and the record are set after `setup_read`, which would overwrite them.
        vblank = c.now;
        poke32(kRec + 0x00, 5);
        poke32(kRec + 0x1C, c.start);
        poke32(kRec + 0x18, c.progress);
        poke32(kRec + 0x14, (u32)c.remaining);
        poke32(kRec + 0x24, c.pause);
        EXPECT_EQ((s32)run(kReadWait, {1, 0}), c.v0) << c.what;
        const auto starts = calls_to(kReadStartFn);
        EXPECT_EQ(starts.size(), c.restart ? 1u : 0u) << c.what;
        if (c.restart) {
            // Argument 1 marks a restart; the read start then sends more commands than on a first
            // attempt.
            EXPECT_EQ(starts[0].a[0], 1u) << c.what;
        }
    }
    // Waiting: a pending pause that completes after a few passes.
    setup_read();
    u32 n = 0;
    // The count stays at 100, equal to both stamps, so neither limit can end the loop. The way out
    // is the seventh read, which clears the pending pause as its callback would.
    vsync_answer = [&] {
        if (++n == 7) poke32(kRec + 0x24, 0);
        return 100u;
    };
    poke32(kRec + 0x24, 1);
    poke32(kRec + 0x18, 100);
    poke32(kRec + 0x1C, 100);
    // Mode 0 loops until the read is over. No sectors remain, so the pending pause alone keeps it
    // waiting.
    EXPECT_EQ(run(kReadWait, {0, 0x80100400u}), 0u);
    // Once done, the wait passes the caller's result address on to the ready wait, with 1 as the
    // first argument.
    EXPECT_EQ(calls_to(0x80031DA8u).back().a[0], 1u);
    EXPECT_EQ(calls_to(0x80031DA8u).back().a[1], 0x80100400u);
}

TEST_F(ReadRoutines, ReadyCallback) {
    struct Case {
        const char* what;
        u32 state;
        s32 remaining;
        u32 expected;
        u32 now, start;
        s32 remaining_after;
        bool moved, restarted, mismatch_text;
        u32 end_status;  // 0: the read goes on
    };
    // In the mismatch row the count goes from 3 to -1 for the failure and then to -2, because the
    // sector is still moved and counted. A negative count is what triggers the restart. In the
    // last row 1301 - 100 = 1201 passes the limit, so the read ends with 5 instead of starting
    // again.
    const Case cases[] = {
        {"a sector of three", 1, 3, 16, 500, 100, 2, true, false, false, 0},
        {"the last sector", 1, 1, 16, 500, 100, 0, true, false, false, 2},
        {"another sector's header (moved and counted, then started again)", 1, 3, 40, 500, 100, -2, true, true, true,
         0},
        {"a failed sector", 5, 3, 16, 500, 100, -1, false, true, false, 0},
        {"already done", 1, 0, 16, 500, 100, 0, false, false, false, 2},
        {"start + 1200 equal: on", 1, 3, 16, 1300, 100, 2, true, false, false, 0},
        {"one blank more: ends with 5", 1, 3, 16, 1301, 100, -1, true, false, false, 5},
    };
    for (const Case& c : cases) {
        setup_read();
        vblank = c.now;
        poke32(kRec + 0x14, (u32)c.remaining);
        poke32(kRec + 0x20, c.expected);
        poke32(kRec + 0x1C, c.start);
        poke32(kRec + 0x08, 0x80110000u);
        // The callback is installed as in a running read, so the checks below can tell whether it
        // was left in place or replaced by the saved one.
        poke32(kReadyCb, kReadyCbFn);
        // The extra bit 0x100 shows that the state is judged by its low byte.
        run(kReadyCbFn, {0x100 | c.state, kReadyRes});
        EXPECT_EQ((s32)rec(0x14), c.remaining_after) << c.what;
        EXPECT_EQ(rec(0x34), kReadyRes) << c.what;
        // The stamp is renewed on every call, a failed sector included, so the wait's 60-blank
        // limit counts from the last ready event and not from the last good sector.
        EXPECT_EQ(rec(0x18), c.now) << c.what << ": progress stamp";
        bool data = false;
        // Only the transfer of the full sector size counts as data; the three-word header transfer
        // doesn't.
        for (const GuestCall& g : calls) data |= g.callee == kTransfer && g.a[1] == 0x200;
        EXPECT_EQ(data, c.moved) << c.what;
        // The mismatch row is left out because its restart goes through the played read start, and
        // the record is then not in its ordinary advanced state.
        if (c.moved && c.state == 1 && !c.mismatch_text) {
            EXPECT_EQ(rec(0x08), 0x80110800u) << c.what << ": destination advanced";
            EXPECT_EQ(rec(0x20), c.expected + 1) << c.what;
        }
        EXPECT_EQ(calls_to(kReadStartFn).size(), c.restarted ? 1u : 0u) << c.what;
        bool text = false;
        for (const GuestCall& g : calls) text |= g.callee == kPuts && g.a[0] == 0x8007B748u;
        EXPECT_EQ(text, c.mismatch_text) << c.what;
        const auto ends = calls_to(kEndRoutine);
        if (c.end_status) {
            ASSERT_EQ(ends.size(), 1u) << c.what;
            EXPECT_EQ(ends[0].a[0], c.end_status) << c.what;
            EXPECT_EQ(ends[0].a[1], kReadyRes) << c.what;
            EXPECT_EQ(ram32(kReadyCb), 0x8002ED9Cu) << c.what;
            // At the end the ready callback goes back to the saved one, but the sync callback
            // becomes the pause-end routine. It stays until command 9 completes, and the word at
            // 24 is 1 for that time.
            EXPECT_EQ(ram32(kSyncCb), kPauseEnd) << c.what;
            EXPECT_EQ(rec(0x24), 1u) << c.what;
            EXPECT_EQ(calls_to(kIssueNoWait).back().a[0], 9u) << c.what;
        } else {
            EXPECT_TRUE(ends.empty()) << c.what;
            EXPECT_EQ(ram32(kReadyCb), kReadyCbFn) << c.what;
        }
    }
    // 2340-byte sectors: no header transfer, 585 words, 2340 bytes on.
    setup_read();
    poke32(kRec + 0x10, 0x249);
    poke32(kRec + 0x14, 2);
    poke32(kRec + 0x08, 0x80110000u);
    run(kReadyCbFn, {1, kReadyRes});
    ASSERT_EQ(calls_to(kTransfer).size(), 1u);
    EXPECT_EQ(calls_to(kTransfer)[0].a[1], 0x249u);
    // 0x249 is 585 words, and 585 * 4 = 2340, so the destination step follows the sector size in
    // the record and isn't fixed at 2048.
    EXPECT_EQ(rec(0x08), 0x80110000u + 2340);
}

TEST_F(ReadRoutines, DmaCompletionCallback) {
    setup_read();
    poke32(kRec + 0x14, 2);
    poke32(kRec + 0x08, 0x80110000u);
    // The completion routine gets no result address of its own; it passes the end routine the one
    // the ready callback left at offset 34.
    poke32(kRec + 0x34, 0x8009CDD0u);
    run(kDmaCbFn);
    EXPECT_EQ(rec(0x14), 1u);
    EXPECT_EQ(rec(0x08), 0x80110800u);
    EXPECT_TRUE(calls_to(kEndRoutine).empty());
    // Runs on from the state of the first call without a new setup: the count goes from 1 to 0,
    // and this sector alone reports the end with status 2.
    run(kDmaCbFn);
    EXPECT_EQ(rec(0x14), 0u);
    ASSERT_EQ(calls_to(kEndRoutine).size(), 1u);
    EXPECT_EQ(calls_to(kEndRoutine)[0].a[0], 2u);
    EXPECT_EQ(calls_to(kEndRoutine)[0].a[1], 0x8009CDD0u);
    EXPECT_EQ(rec(0x24), 1u);
}

TEST_F(ReadRoutines, ReadStop) {
    // The pending pause completes after 30 blanks: 0, no command.
    setup_read();
    vblank_step = 1;
    // Each read of the count moves it on by one from 100, so the pause completes at 130, well
    // inside the limit.
    vsync_answer = [&] {
        const u32 v = vblank++;
        if (v == 130) poke32(kRec + 0x24, 0);
        return v;
    };
    poke32(kRec + 0x24, 1);
    poke32(kRec + 0x14, 3);
    EXPECT_EQ(run(kReadStop), 0u);
    EXPECT_TRUE(calls_to(kIssueNoWait).empty());
    // The remaining count is dropped even though no pause command was needed; the read wait would
    // otherwise go on as if three sectors were still to come.
    EXPECT_EQ(rec(0x14), 0u);
    // Never completed: back after the 121st blank, then the stop's own pause,
    // which times out the same way; the saved sync callback is back.
    setup_read();
    vblank_step = 1;
    poke32(kRec + 0x24, 1);
    // A marker value that differs from the saved callback, so the check below proves a restore and
    // not an untouched word.
    poke32(kSyncCb, 0x1234);
    EXPECT_EQ(run(kReadStop), 0u);
    // A wait reads the count once to begin and then until it is 121 past that, which makes 122
    // reads at one blank each. The second wait belongs to the pause the stop issues itself, so the
    // total is 344.
    EXPECT_EQ(vblank, 100u + 122u + 122u) << "two waits of 121 blanks after their first counts";
    ASSERT_EQ(calls_to(kIssueNoWait).size(), 1u);
    EXPECT_EQ(calls_to(kIssueNoWait)[0].a[0], 9u);
    EXPECT_EQ(ram32(kSyncCb), 0x8002ED74u);
    // The pending word is cleared after a time-out as well, so a drive that doesn't answer can't
    // hold up the next read.
    EXPECT_EQ(rec(0x24), 0u);
    EXPECT_EQ(ram32(kReadyCb), 0x8002ED9Cu);
}

TEST_F(ReadRoutines, EveryBlockEnd) {
    every_block_end(
        "ready callback, the last sector",
        [&] {
            setup_read();
            poke32(kRec + 0x14, 1);
            // 16 is the sector in the played header, so this run takes the matching path; the next
            // block uses 40 to take the restart path.
            poke32(kRec + 0x20, 16);
            poke32(kRec + 0x08, 0x80110000u);
        },
        [&] { run(kReadyCbFn, {1, kReadyRes}); },
        [&] { return bytes_text(kRec, 56) + " " + std::to_string(ram32(kSyncCb)) + callees(); });
    every_block_end(
        "ready callback, another header",
        [&] {
            setup_read();
            poke32(kRec + 0x14, 3);
            poke32(kRec + 0x20, 40);
        },
        [&] { run(kReadyCbFn, {1, kReadyRes}); }, [&] { return bytes_text(kRec, 56) + callees(); });
    every_block_end(
        "DMA-completion callback", [&] {
            setup_read();
            poke32(kRec + 0x14, 1);
        },
        [&] { run(kDmaCbFn); }, [&] { return bytes_text(kRec, 56) + callees(); });
    every_block_end(
        "read stop", [&] {
            setup_read();
            // A step of 40 passes the 120-blank limit on the fourth read after the first (160),
            // which keeps the number of block ends in each wait small.
            vblank_step = 40;
            poke32(kRec + 0x24, 1);
        },
        [&] { run(kReadStop); }, [&] { return bytes_text(kRec, 56) + std::to_string(ram32(kSyncCb)) + callees(); });
    every_block_end(
        "read wait", [&] {
            setup_read();
            // 1301 - 200 is within 1200, while 1301 - 1240 = 61 is over 60, so the run goes
            // through the restart branch.
            vblank = 1301;
            poke32(kRec + 0x1C, 200);
            poke32(kRec + 0x18, 1240);
            poke32(kRec + 0x14, 2);
            poke32(kRec + 0x00, 5);
        },
        [&] { run(kReadWait, {1, 0}); }, [&] { return std::to_string(v0()) + callees(); });
    every_block_end(
        "read start (first attempt) and read start with the pause pending",
        [&] {
            setup_read();
            // With steps of 50 the pending pause times out on the third read after the first,
            // since 150 is past 120.
            vblank_step = 50;
            poke32(kRec + 0x24, 1);
            poke32(kStatus, 0x22);
            play(0x80032078u, [&](GameMachine&) { ctx.gpr[2] = 1; });
            play(kReadStartFn, [&](GameMachine&) { ctx.gpr[2] = 2; });
        },
        [&] { run(0x80032A38u, {2, 0x80110000u, 0x80}); },
        [&] { return std::to_string(v0()) + " " + bytes_text(kRec, 56) + callees(); });
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// The read start with the command issue routines played: what it sends.
TEST_F(ReadRoutines, ReadStartCommands) {
    struct Case {
        const char* what;
        u32 restart, last_mode, fail;
        const char* sent;
        s32 v0;
    };
    // Command 0Eh is skipped on a first attempt when the drive's last mode already equals the
    // record's. A restart sends it regardless, after 09h and 02h. If 02h fails, the result is -1
    // and neither 0Eh nor 06h follows; otherwise it is the sector count, 4.
    const Case cases[] = {
        {"first attempt, mode already set", 0, 0xA0, 0, "6 ", 4},
        {"first attempt, another mode", 0, 0x00, 0, "e 6 ", 4},
        {"restart", 1, 0xA0, 0, "9 2 e 6 ", 4},
        {"restart, 02h fails", 1, 0xA0, 2, "9 2 ", -1},
    };
    for (const Case& c : cases) {
        // Uses `setup_cd` and clears the record by hand, because `setup_read` plays the read
        // start, the very routine that has to run here.
        setup_cd();
        for (u32 i = 0; i < 14; ++i) poke32(kRec + 4 * i, 0);
        poke32(kRec + 0x00, 4);
        poke32(kRec + 0x04, 0x80110000u);
        // Lies 0x8000 past the buffer, as after 16 sectors, so that the reset of the destination
        // can be seen.
        poke32(kRec + 0x08, 0x80118000u);
        poke32(kRec + 0x0C, 0xA0);
        poke_bytes(kLastMode, {(u8)c.last_mode});
        poke_bytes(kLastPos, {0x00, 0x02, 0x00, 0x00});
        poke32(kStatus, 0x02);
        std::string sent;
        // Both issue routines add to one string, which keeps the order of commands across the two.
        for (u32 fn : {0x80031E08u, kIssueNoWait}) {
            play(fn, [&](GameMachine&) {
                char b[8];
                std::snprintf(b, sizeof b, "%x ", ctx.gpr[4]);
                sent += b;
                if (ctx.gpr[4] == 2) {
                    // A restart seeks back to the last position stored by the library, so reading
                    // begins again at the first sector.
                    EXPECT_EQ(ctx.gpr[5], kLastPos) << c.what;
                }
                // These routines answer 1 for success and 0 for failure, unlike the hub below
                // them, where 0 is success and -1 a refusal.
                ctx.gpr[2] = ctx.gpr[4] == c.fail ? 0u : 1u;
            });
        }
        play(kClear, [](GameMachine&) {});
        EXPECT_EQ((s32)run(kReadStartFn, {c.restart}), c.v0) << c.what;
        EXPECT_EQ(sent, c.sent) << c.what;
        if (c.v0 > 0) {
            EXPECT_EQ(rec(0x08), 0x80110000u) << c.what << ": destination back at the buffer";
            EXPECT_EQ(rec(0x20), 0u) << c.what << ": expected sector from 00:02:00";
            EXPECT_EQ(ram32(kReadyCb), kReadyCbFn) << c.what;
        }
        bool text = false;
        for (const GuestCall& g : calls) text |= g.callee == kPuts && g.a[0] == 0x8007B778u;
        // The message belongs to a restart alone, and it appears even when the restart then fails
        // at 02h.
        EXPECT_EQ(text, c.restart != 0) << c.what;
    }
    every_block_end(
        "read start, restart",
        [&] {
            setup_cd();
            poke32(kRec + 0x00, 4);
            poke32(kStatus, 0x02);
            play(0x80031E08u, [&](GameMachine&) { ctx.gpr[2] = 1; });
            play(kIssueNoWait, [&](GameMachine&) { ctx.gpr[2] = 1; });
            play(kClear, [](GameMachine&) {});
        },
        [&] { run(kReadStartFn, {1}); }, [&] { return std::to_string(v0()) + " " + bytes_text(kRec, 56) + callees(); });
}

}  // namespace
}  // namespace game_test
