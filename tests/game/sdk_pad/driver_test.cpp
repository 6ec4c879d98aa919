// The controller library's serial driver: the VBlank test and handler, the
// exchange set-up, the time-out pair, the plain and paced byte exchanges, the
// acknowledge wait and the byte step, on scripted SIO0 answers with the
// neighbouring routines played; every case also left and resumed at its block
// ends.
#include "runtime/irq/interrupts.h"
#include "sdk_pad/pad_fixture.h"

namespace game_test {
namespace {

using namespace pad;

class PadDriver : public PadMachine {
protected:
    // The state that a run resumed at a block end is compared by. A word missing from this text
    // could differ after a resume without failing a case, so a newly tested global belongs here
    // too.
    std::string state_text() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " io=" << io_text() << " calls=" << calls_text()
          << " cur=" << ram32(kCurrent) << " step=" << ram32(kByteStepWord) << " pow=" << ram32(kPower)
          << " seen=" << ram32(kVblankSeen) << " skip=" << ram32(kSkipCount) << "," << ram32(kSkipCount + 4)
          << " pend=" << ram32(kPending) << "," << ram32(kPending + 4) << " lim=" << ram32(kTimeoutLimitWord);
        return s.str();
    }
};

TEST_F(PadDriver, VBlankTest) {
    struct Case {
        const char* what;
        u32 mask, pending, hook, result;
        bool called;
    };
    const u32 hook = 0x80100400u;
    // A result of 1 needs both the mask bit and the pending bit. The hook is optional: a null one
    // is skipped and the result is still 1.
    const Case cases[] = {
        {"masked", 0, 1, hook, 0, false},
        {"not pending", 1, 0, hook, 0, false},
        {"pending, no hook", 1, 1, 0, 1, false},
        {"pending, hook", 1, 1, hook, 1, true},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            play(hook, [](GameMachine&) {});
            ctx.write32(kIMask, c.mask);
            if (c.pending) psx_irq_raise(0, 0);
            poke32(kHookVblank, c.hook);
        };
        auto go = [&] { run(kTest); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        EXPECT_EQ(calls.size(), c.called ? 1u : 0u) << c.what;
        // The pending bit must survive the test, with or without a hook. The comparison works
        // because pending is 0 or 1, the same range as the masked status bit.
        EXPECT_EQ(ctx.read32(kIStat) & 1u, c.pending) << c.what << ": nothing acknowledged";
        every_block_end(c.what, setup, go, [&] { return state_text(); });
    }
}

TEST_F(PadDriver, VBlankHandler) {
    struct Case {
        const char* what;
        u32 control, running, first, last, skip0, skip1, setup_result;
        u32 skip0_after, skip1_after, seen_after;
        const char* callees;  // s = set-up, b = byte step, h = connector step
        bool baud;
    };
    // A connector outside first to last has its skip count raised by one, up to 150, while one
    // inside keeps its count. So range 1 to 1 takes 149 to 150 for connector 0, and the empty
    // range 1 to 0 raises both, 3 to 4 and 4 to 5. Counting goes on when the driver is not
    // running, but not when the select bit (2) is still set in the control register; that path
    // also leaves the VBlank-seen word at 0.
    const Case cases[] = {
        {"connector left selected", 2, 1, 0, 1, 3, 4, 1, 3, 4, 0, "", false},
        {"both connectors", 0, 1, 0, 1, 3, 4, 1, 3, 4, 1, "sbb", true},
        {"only connector 1", 0, 1, 1, 1, 149, 4, 1, 150, 4, 1, "sb", true},
        {"skip count stays at 150", 0, 1, 1, 1, 150, 4, 1, 150, 4, 1, "sb", true},
        {"empty range", 0, 1, 1, 0, 3, 4, 1, 4, 5, 1, "", false},
        {"not running", 0, 0, 0, 0, 3, 4, 1, 3, 5, 1, "", false},
        {"set-up refused", 0, 1, 0, 1, 3, 4, 0, 3, 4, 1, "sh", true},
    };
    for (const Case& c : cases) {
        std::string seen;
        u32 power_at_hook = 0;
        auto setup = [&] {
            fresh();
            seen.clear();
            sio_answers(kSioCtrl, {c.control});
            poke32(kRunning, c.running);
            poke32(kFirst, c.first);
            poke32(kLast, c.last);
            poke32(kSkipCount, c.skip0);
            poke32(kSkipCount + 4, c.skip1);
            poke32(kPower, 33);
            play(kSetUp, [&](GameMachine&) {
                seen += 's';
                ctx.gpr[2] = c.setup_result;
            });
            // One played call stands for a connector's whole exchange. Moving kCurrent on takes
            // the handler to the next record, which is why two connectors give "sbb": one set-up,
            // then a byte step for each.
            play(kByteStep, [&](GameMachine&) {
                seen += 'b';
                EXPECT_EQ(ctx.gpr[4], rec(ram32(kCurrent)));
                poke32(kCurrent, ram32(kCurrent) + 1);
            });
            // A refused set-up ends in the connector step with FFFFh instead of in a byte step.
            // The power word is sampled here because the handler clears it later.
            play(kConnectorStep, [&](GameMachine&) {
                seen += 'h';
                EXPECT_EQ(ctx.gpr[4], 0xFFFFu);
                power_at_hook = ram32(kPower);
                poke32(kCurrent, 2);  // the chain has moved past the last connector
            });
        };
        auto go = [&] { run(kHandler, {1}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0u) << c.what;
        EXPECT_EQ(seen, c.callees) << c.what;
        EXPECT_EQ(ram32(kSkipCount), c.skip0_after) << c.what;
        EXPECT_EQ(ram32(kSkipCount + 4), c.skip1_after) << c.what;
        EXPECT_EQ(ram32(kVblankSeen), c.seen_after) << c.what;
        const std::string io = io_text();
        // io_text() lists writes as offset:value/width in hex. 4e is the SIO0 baud register, 4a
        // control, 48 mode, 40 data, and 70 the interrupt status register.
        EXPECT_EQ(io.find("4e:88/16") != std::string::npos, c.baud) << c.what << ": " << io;
        // A connector left selected is just deselected: the zero to control is the one write, and
        // the exchange waits for another VBlank.
        if (c.control & 2) {
            EXPECT_EQ(io, "4a:0/16 ") << c.what;
        }
        // calls.front() is valid only if a played routine ran, so the cases with no callees are
        // kept out.
        if (!seen.empty()) {
            EXPECT_EQ(calls.front().a[0], rec(c.first)) << c.what;
            EXPECT_EQ(ram32(kPower), 0u) << c.what;
        }
        if (seen == "sh") {
            EXPECT_EQ(power_at_hook, 33u) << "the refused connector is closed before the clear";
        }
        every_block_end(c.what, setup, go, [&] { return state_text() + seen; });
    }
}

TEST_F(PadDriver, ExchangeSetUp) {
    struct Case {
        const char* what;
        u8 type;
        u32 connector;
        s32 pending;
        std::deque<u32> status;
        u8 hold, command;
        u32 result, limit;
        const char* io;
        std::vector<u32> replies;  // records handed to the reply handler, then shifted (the connector)
    };
    const u32 r0 = rec(0), r1 = rec(1);
    // The opening sequence: reset through control, control cleared, mode 0Dh, baud 88h, then the
    // port selected with the acknowledge interrupt on. Bit 13 of the last value picks the port, so
    // connector 1 gets 3003h instead of 1003h.
    const char* open0 = "4a:40/16 4a:0/16 48:d/16 4e:88/16 4a:1003/16 ";
    // Status bit 9 (200h) is a leftover interrupt request. Answers {200h, 0} show it gone after
    // one acknowledge; with 202h it stays, so the set-up sends 01h, acknowledges again and returns
    // 0. Writing FFFFFF7Fh to the interrupt status clears bit 7 alone. A command refuses the
    // set-up only when the hold flag is set too, and the port is already open by then, so the
    // caller has to close it.
    const Case cases[] = {
        {"plain set-up", 0, 0, -1, {0}, 0, 0, 1, 0x91, open0, {}},
        {"multitap adaptor", 8, 0, -1, {0}, 0, 0, 1, 0x50, open0, {}},
        {"second connector", 0, 1, -1, {0}, 0, 0, 1, 0x91, "4a:40/16 4a:0/16 48:d/16 4e:88/16 4a:3003/16 ", {}},
        {"connector reply pending", 0, 0, 0, {0}, 0, 0, 1, 0x91, open0, {r0}},
        {"four slots pending", 0, 0, 4, {0}, 0, 0, 1, 0x91, open0,
         {slot(0, 3), slot(0, 2), slot(0, 1), slot(0, 0), r0}},
        {"leftover interrupt cleared", 0, 0, -1, {0x200, 0}, 0, 0, 1, 0x91,
         "4a:40/16 4a:0/16 48:d/16 4e:88/16 4a:1003/16 4a:10/16 70:ffffff7f/32 ", {}},
        {"leftover interrupt stays", 0, 0, -1, {0x202}, 0, 0, 0, 0x1AE,
         "4a:40/16 4a:0/16 48:d/16 4e:88/16 4a:1003/16 4a:10/16 40:1/8 70:ffffff7f/32 4a:10/16 ", {}},
        {"held command", 0, 0, -1, {0}, 1, 0x44, 0, 0x91, open0, {}},
        {"held, nothing queued", 0, 0, -1, {0}, 1, 0, 1, 0x91, open0, {}},
        {"not held", 0, 0, -1, {0}, 0, 0x44, 1, 0x91, open0, {}},
    };
    for (const Case& c : cases) {
        const u32 r = c.connector ? r1 : r0;
        std::vector<u32> handed;
        auto setup = [&] {
            fresh();
            handed.clear();
            put8(r + kType, c.type);
            put8(r + kHoldFlag, c.hold);
            put8(r + kCommand, c.command);
            poke32(kCurrent, c.connector);
            poke32(kPending + 4 * c.connector, (u32)c.pending);
            sio_answers(kSioStat, c.status);
            play(kReplyHandler, [&](GameMachine&) {
                handed.push_back(ctx.gpr[4]);
                // With five records expected, pending reads 3, 2, 1, 0 at slots 3 to 0 and -1 at
                // the connector record. The count therefore already names the next record to hand
                // over.
                EXPECT_EQ(ram32(kPending + 4 * c.connector), (u32)(handed.size() <= c.replies.size() - 1
                                                                       ? (s32)(c.replies.size() - 1 - handed.size())
                                                                       : -1))
                    << c.what << ": pending counted down before each hand-over";
            });
            // The tag in the top bits tells a command shift from a reply hand-over of the same
            // record, so one list can check the order of both.
            play(kCommandShift, [&](GameMachine&) { handed.push_back(0xC0000000u | ctx.gpr[4]); });
        };
        auto go = [&] { run(kSetUp, {r}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        EXPECT_EQ(io_text(), c.io) << c.what;
        EXPECT_EQ(ram32(kTimeoutLimitWord), c.limit) << c.what;
        std::vector<u32> want = c.replies;
        // The shift comes once, after the connector's own record, and not at all when no reply was
        // pending.
        if (!want.empty()) want.push_back(0xC0000000u | r);
        EXPECT_EQ(handed, want) << c.what;
        if (c.pending >= 0) {
            EXPECT_EQ((s32)ram32(kPending + 4 * c.connector), -1) << c.what;
        }
        if (std::string(c.what) != "leftover interrupt stays")
            every_block_end(c.what, setup, go, [&] { return state_text() + std::to_string(handed.size()); });
    }
}

TEST_F(PadDriver, TimeOutCheck) {
    struct Case {
        const char* what;
        u32 count, target, mode, start;
        s32 limit;
        u32 result;
    };
    // Elapsed counts are divided by 8 unless mode bit 9 already selects the eighth clock. From
    // FFF0h to 0010h the difference is negative and the period is added: with target 0 that is
    // 10000h, giving 20h counts or 4 units. With target 4000h the sum is still negative, so even
    // limit 1 has not expired. In eighths, 0008h to 0010h is 8 units as it stands.
    const Case cases[] = {
        {"wrapped count, elapsed 4 (and a little)", 0x0010, 0, 0, 0xFFF0, 4, 1},
        {"wrapped count, far from 40", 0x0010, 0, 0, 0xFFF0, 40, 0},
        {"target as the period: negative", 0x0010, 0x4000, 0, 0xFFF0, 1, 0},
        {"counting in eighths: not shifted", 0x0010, 0, 0x200, 0x0008, 8, 1},
        {"counting in eighths: below 12", 0x0010, 0, 0x200, 0x0008, 12, 0},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh(false);
            ctx.write16(0x1F801124u, c.mode);
            ctx.write16(0x1F801128u, c.target);
            // The count is written after the mode because a write to the mode register resets the
            // counter.
            ctx.write16(0x1F801120u, c.count);
            poke32(kTimeoutStartWord, c.start);
            poke32(kTimeoutLimitWord, (u32)c.limit);
            poke32(0x8009EB4Cu, 0);
        };
        auto go = [&] { run(kTimeoutCheck); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
    }
    // The start: limit and count stored, v0 the count.
    fresh(false);
    ctx.write16(0x1F801120u, 0x1234);
    run(kTimeoutStart, {60});
    EXPECT_EQ(ram32(kTimeoutLimitWord), 60u);
    EXPECT_EQ(ram32(kTimeoutStartWord), v0());
    // The counter may run on during the call, so a small advance is allowed. The subtraction is
    // unsigned, so a count below the start wraps to a huge value and fails.
    EXPECT_LT(v0() - 0x1234u, 0x100u);
    // A counter that cannot reach the limit (reset at target 1): the check
    // expires after 8 x limit polls.
    fresh(false);
    // Mode bit 3 resets the counter at the target. With target 1 it never gets far enough to show
    // 3 units elapsed, which leaves the poll limit as the way out.
    ctx.write16(0x1F801124u, 0x0008);
    ctx.write16(0x1F801128u, 1);
    run(kTimeoutStart, {3});
    // polls counts the checks that returned 0; the one that expires is not counted, hence the + 1
    // below: 23 refusals, then expiry at 8 x 3 = 24. The bound of 100 ends the loop if the check
    // never expires.
    u32 polls = 0;
    while (polls < 100 && run(kTimeoutCheck) == 0) ++polls;
    EXPECT_EQ(polls + 1, 24u) << "expired at the 24th poll";
}

TEST_F(PadDriver, PlainExchange) {
    struct Case {
        const char* what;
        u32 a1;
        u8 id, reply_index;
        std::deque<u32> status;
        bool ack_line;
        u32 result;
        const char* io;
        u8 reply_index_after, transmit_index_after;
    };
    // An argument of -2 opens the exchange: it waits for transmitter ready (status 1), sends 01h
    // and presets the reply index to FFh, needing no acknowledge. The other cases wait for a
    // received byte (status 2), set the baud, then wait for the acknowledge before sending. So a
    // missing byte leaves no writes, while a missing acknowledge leaves the baud write and
    // unchanged indexes. The fast baud and the built-in acknowledge need both ID 80h and reply
    // index 9.
    const Case cases[] = {
        {"first byte", (u32)-2, 0, 5, {1}, false, 0x37, "40:1/8 ", 0xFF, 1},
        {"first byte, transmitter never ready", (u32)-2, 0, 5, {0}, false, (u32)-20, "", 0xFF, 1},
        {"multitap frame from index 9", 0x42, 0x80, 9, {2}, true, 0x37,
         "4e:22/16 40:42/8 70:ffffff7f/32 4a:10/16 ", 10, 4},
        {"multitap frame at index 8", 0x42, 0x80, 8, {2}, true, 0x37, "4e:88/16 40:42/8 ", 9, 4},
        {"pad frame", 0x00, 0x41, 9, {2}, true, 0x37, "4e:88/16 40:0/8 ", 10, 4},
        {"no acknowledge", 0x42, 0x41, 3, {2}, false, (u32)-20, "4e:88/16 ", 3, 3},
        {"no byte received", 0x42, 0x41, 3, {0}, true, (u32)-20, "", 3, 3},
    };
    const u32 r = rec(0);
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            put8(kReplyArea0, c.id);
            put8(r + kReplyIndex, c.reply_index);
            put8(r + kTransmitIndex, 3);
            sio_answers(kSioStat, c.status);
            sio_answers(kSioData, {0x37});
            // Successful cases must come through with no time left on the caller's limit.
            poke32(kTimeoutLimitWord, 0);  // the caller's time-out has run out
            if (c.ack_line) psx_irq_raise(7, 0);
            g_mmio.writes.clear();
        };
        auto go = [&] { run(kPlain, {r, c.a1}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        EXPECT_EQ(io_text(), c.io) << c.what;
        EXPECT_EQ(byte(r + kReplyIndex), c.reply_index_after) << c.what;
        EXPECT_EQ(byte(r + kTransmitIndex), c.transmit_index_after) << c.what;
        if (c.a1 == (u32)-2 && c.result == 0x37) {
            EXPECT_EQ(byte(kTransmitArea0), 1u);
        }
        // True only where a byte was stored. The opening byte sets the index to FFh instead of
        // raising it from 5 to 6, so it is left out.
        if (c.reply_index_after == c.reply_index + 1) {
            EXPECT_EQ(byte(kReplyArea0 + c.reply_index), 0x37u) << c.what;
        }
        every_block_end(c.what, setup, go, [&] { return state_text() + bytes_text(kReplyArea0, 12); });
    }
}

TEST_F(PadDriver, PacedExchange) {
    struct Case {
        const char* what;
        u8 type, id, reply_index;
        u32 byte_step, received;
        std::deque<u32> status;
        bool ack_line;
        u32 result;
        const char* io;
        u8 reply_index_after;
        u32 limit_after;
    };
    // Reply index FFh makes the first answer disappear: the index wraps to 0 and nothing is
    // stored. That step ends with limit 3Ch after its pause, while type 8 skips the pause and
    // keeps 190h. In the ID 80h case the reply area held 0 beforehand, so the fast baud shows that
    // the byte just received decides. Time-outs give -2 here, against -20 from the plain exchange.
    const Case cases[] = {
        {"answer to 01h dropped", 0, 0, 0xFF, 2, 0xFF, {2}, true, 0xFF, "4e:88/16 40:42/8 ", 0, 0x3C},
        {"multitap skips the pause", 8, 0, 0xFF, 2, 0xFF, {2}, true, 0xFF, "4e:88/16 40:42/8 ", 0, 0x190},
        {"ID 80h switches the baud at once", 0, 0, 0, 3, 0x80, {2}, true, 0x80,
         "4e:22/16 40:42/8 70:ffffff7f/32 4a:10/16 ", 1, 0x190},
        {"ID 41h: no early acknowledge", 0, 0, 0, 3, 0x41, {2}, true, 0x41, "4e:88/16 40:42/8 ", 1, 0x190},
        {"no acknowledge", 0, 0x41, 1, 4, 0x5A, {2}, false, (u32)-2, "4e:88/16 ", 1, 0x190},
        {"no byte received", 0, 0x41, 1, 4, 0x5A, {0}, true, (u32)-2, "", 1, 0x190},
    };
    const u32 r = rec(0);
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            put8(r + kType, c.type);
            put8(kReplyArea0, c.id);
            put8(r + kReplyIndex, c.reply_index);
            poke32(kByteStepWord, c.byte_step);
            sio_answers(kSioStat, c.status);
            sio_answers(kSioData, {c.received});
            if (c.ack_line) psx_irq_raise(7, 0);
            g_mmio.writes.clear();
        };
        auto go = [&] { run(kPaced, {r, 0x42}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        EXPECT_EQ(io_text(), c.io) << c.what;
        EXPECT_EQ(byte(r + kReplyIndex), c.reply_index_after) << c.what;
        EXPECT_EQ(ram32(kTimeoutLimitWord), c.limit_after) << c.what;
        // Received bytes are 0 to FFh and time-outs are negative when read as signed, so this
        // picks the cases in which the ID was stored at index 0.
        if (c.reply_index == 0 && (s32)c.result >= 0) {
            EXPECT_EQ(byte(kReplyArea0), c.received) << c.what;
        }
        every_block_end(c.what, setup, go, [&] { return state_text() + bytes_text(kReplyArea0, 4); });
    }
}

TEST_F(PadDriver, AcknowledgeWait) {
    struct Case {
        const char* what;
        u32 status, result;
        const char* io;
    };
    // Bit 7 of the status is the acknowledge line. Bit 7 of the interrupt status is cleared in
    // both cases, but the control acknowledge (10h) is written only once the line is released.
    const Case cases[] = {
        {"line released", 0, 1, "70:ffffff7f/32 4a:10/16 "},
        {"line held past the time-out", 0x80, 0, "70:ffffff7f/32 "},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            sio_answers(kSioStat, {c.status});
            // The wait runs on the limit its caller started and sets none itself, so a short one
            // of 2 units is started first. Its log is then cleared to leave the wait's own writes.
            run(kTimeoutStart, {2});
            g_mmio.writes.clear();
        };
        auto go = [&] { run(kAckWait); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        EXPECT_EQ(io_text(), c.io) << c.what;
        every_block_end(c.what, setup, go, [&] { return state_text(); });
    }
}

TEST_F(PadDriver, ByteStep) {
    struct Case {
        const char* what;
        u32 step_before, entry;
        s32 result;
        bool ends_inside;  // the entry closes the exchange itself
        u8 id;
        u32 status;
        std::vector<u32> hook_codes;
        u32 step_after;
        bool acknowledged;
    };
    // After a good entry the step word moves from 2 to 3 but stays at 4 in the data phase, which
    // takes several calls. The byte step then acknowledges, unless the entry has zeroed the step
    // word or, at step 2, the ID is 80h, which the paced exchange acknowledged itself. Negative
    // results go to the connector step unchanged, and a line still held becomes -3.
    const Case cases[] = {
        {"data phase again", 4, kEntry4, 0, false, 0x41, 0, {}, 4, true},
        {"entry ends the exchange", 4, kEntry4, 0, true, 0x41, 0, {}, 0, false},
        {"ID 80h acknowledged already", 2, kEntry2, 0, false, 0x80, 0, {}, 3, false},
        {"line held for 60 units", 2, kEntry2, 0, false, 0x41, 0x80, {(u32)-3}, 0, false},
        {"plain time-out passed on", 4, kEntry4, -20, false, 0x41, 0, {(u32)-20}, 0, false},
        {"paced time-out passed on", 1, kEntry1, -2, false, 0x41, 0, {(u32)-2}, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<u32> codes;
        u32 seen_step = 0;
        auto setup = [&] {
            fresh();
            codes.clear();
            poke32(kByteStepWord, c.step_before);
            sio_answers(kSioStat, {c.status});
            play(c.entry, [&](GameMachine&) {
                seen_step = ram32(kByteStepWord);
                put8(kReplyArea0, c.id);
                // An entry can close the exchange and still return 0, so the zeroed step word is
                // the one sign of it; the byte step must not overwrite it.
                if (c.ends_inside) poke32(kByteStepWord, 0);
                ctx.gpr[2] = (u32)c.result;
            });
            play(kConnectorStep, [&](GameMachine&) {
                codes.push_back(ctx.gpr[4]);
                if (ctx.gpr[4] == (u32)-3) {
                    EXPECT_EQ(ram32(kTimeoutLimitWord), 0x3Cu) << "the acknowledge waited 60 units";
                }
                // The final 0 in the failing cases comes from this played routine. They check that
                // the byte step writes no step number of its own afterwards.
                poke32(kByteStepWord, 0);
            });
            g_mmio.writes.clear();
        };
        auto go = [&] { run(kByteStep, {rec(0)}); };
        setup();
        go();
        // In the data phase the entry therefore sees 5, although the word is back at 4 when the
        // byte step returns.
        EXPECT_EQ(seen_step, c.step_before + 1) << c.what << ": the entry sees k + 1";
        EXPECT_EQ(calls.front().a[0], rec(0)) << c.what;
        EXPECT_EQ(codes, c.hook_codes) << c.what;
        EXPECT_EQ(ram32(kByteStepWord), c.step_after) << c.what;
        EXPECT_EQ(io_text().find("4a:10/16") != std::string::npos, c.acknowledged) << c.what << ": " << io_text();
        every_block_end(c.what, setup, go, [&] { return state_text() + std::to_string(codes.size()); });
    }
}

}  // namespace
}  // namespace game_test
