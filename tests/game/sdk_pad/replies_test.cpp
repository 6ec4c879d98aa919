// The controller library's per-exchange closing: the connector step and the
// command shift, the reply handler and the failed-exchange handler, on the
// scripted machine with their neighbours played where a case isolates them;
// every case also left and resumed at its block ends.
#include "sdk_pad/pad_fixture.h"

namespace game_test {
namespace {

using namespace pad;

// The connector-step and reply-handler tests stub kFailed to record that it was called, while the
// two tests after them let the real handler run. kSurvey is stubbed to return 0 in the test
// without a receive buffer.
constexpr u32 kFailed = 0x80038634u, kSurvey = 0x80039670u;

// The using-declarations make these helpers public because the FailedExchange cases call them
// through a PadReplies reference. TEST_F derives a further class, and C++ does not let a derived
// class reach protected members through a reference to its base.
class PadReplies : public PadMachine {
public:
    using PadMachine::byte;
    using PadMachine::put8;
    using PadMachine::put16;
    using GameMachine::put_bytes;
    using BiosMachine::poke32;
    using BiosMachine::ram32;

protected:
    // The state compared when a case is left and resumed at a block end. It covers bytes 24h to
    // 53h and E3h to EAh of each record, plus both 34-byte receive windows. A guest field outside
    // these ranges can differ unnoticed unless the case adds it to its own snapshot.
    std::string all_records() {
        std::string s;
        // The records are F0h bytes apart, so the 960h span holds ten of them.
        for (u32 r = kRecord0; r < kRecord0 + 0x960; r += 0xF0) s += bytes_text(r + 0x24, 0x30) + bytes_text(r + 0xE3, 8);
        return s + bytes_text(0x80100000u, 34) + bytes_text(0x80100100u, 34);
    }
};

TEST_F(PadReplies, ConnectorStep) {
    struct Case {
        const char* what;
        u32 last, status;
        u8 id;
        u32 setup_result;
        u32 current_after;
        // Starts at -1. A status of 0 replaces it with 4 for an 80h reply and with 0 for the other
        // IDs, and a non-zero status leaves -1 standing.
        s32 pending_after;
        std::vector<u32> failed;  // records handed to the failed-exchange handler
        std::vector<u32> statuses;
        // Counts writes of 0 to the SIO control register, one for each connector closed. When
        // connector 1 refuses to start it is closed in the same call, which makes two.
        u32 control_writes;
    };
    // With last = 0 the step moves current from 0 to 1 and ends there. With last = 1 it tries to
    // set up connector 1: success leaves current at 1, while refusal stores FFFFh as that
    // connector's status, fails rec(1) and moves current on to 2. Status -9 is stored like the
    // other errors but does not reach the failed-exchange handler.
    const Case cases[] = {
        {"complete, last connector", 0, 0, 0x41, 1, 1, 0, {}, {0, 0}, 1},
        {"complete, multitap reply", 0, 0, 0x80, 1, 1, 4, {}, {0, 0}, 1},
        {"complete, analog reply", 0, 0, 0x73, 1, 1, 0, {}, {0, 0}, 1},
        {"complete, configuration reply", 0, 0, 0xF3, 1, 1, 0, {}, {0, 0}, 1},
        {"set-up refused", 0, 0xFFFF, 0x41, 1, 1, -1, {rec(0)}, {0xFFFF, 0}, 1},
        {"acknowledge line held", 0, (u32)-3, 0x41, 1, 1, -1, {rec(0)}, {(u32)-3, 0}, 1},
        {"-9 recorded only", 0, (u32)-9, 0x41, 1, 1, -1, {}, {(u32)-9, 0}, 1},
        {"next connector refuses", 1, 0, 0x41, 0, 2, 0, {rec(1)}, {0, 0xFFFF}, 2},
        {"next connector starts", 1, 0, 0x41, 1, 1, 0, {}, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        std::vector<u32> failed;
        // Handed to every_block_end together with go, so it has to rebuild the whole starting
        // state, including the host-side list of failed records.
        auto setup = [&] {
            fresh();
            failed.clear();
            poke32(kCurrent, 0);
            poke32(kLast, c.last);
            poke32(kByteStepWord, 3);
            poke32(kPending, (u32)-1);
            // A non-zero seed, so the expected status 0 proves that the step stored it. The 3 in
            // kByteStepWord does the same for the step's reset to 0.
            poke32(kConnectorStatus, 5);
            poke32(kConnectorStatus + 4, 0);
            put8(kReplyArea0, c.id);
            // Register 4 is a0, the first argument in the MIPS calling convention, here the record
            // being failed. Register 2, set by the next stub, is v0, the return value.
            play(kFailed, [&](GameMachine&) { failed.push_back(ctx.gpr[4]); });
            play(kSetUp, [&](GameMachine&) { ctx.gpr[2] = c.setup_result; });
            // Drops any register writes made while the machine was prepared, so that the count
            // below covers the step alone.
            g_mmio.writes.clear();
        };
        auto go = [&] { run(kConnectorStep, {c.status}); };
        setup();
        go();
        EXPECT_EQ(v0(), 1u) << c.what;
        EXPECT_EQ(ram32(kCurrent), c.current_after) << c.what;
        EXPECT_EQ(ram32(kByteStepWord), 0u) << c.what;
        EXPECT_EQ((s32)ram32(kPending), c.pending_after) << c.what;
        EXPECT_EQ(failed, c.failed) << c.what;
        EXPECT_EQ(ram32(kConnectorStatus), c.statuses[0]) << c.what;
        EXPECT_EQ(ram32(kConnectorStatus + 4), c.statuses[1]) << c.what;
        u32 control = 0;
        for (const IoWrite& w : g_mmio.writes) control += w.address == kSioCtrl && w.value == 0;
        EXPECT_EQ(control, c.control_writes) << c.what;
        // Set-up may be called only when there is a next connector. With last = 0 a call would
        // mean the step ran past the end.
        const bool setup_called = std::any_of(calls.begin(), calls.end(), [](const GuestCall& g) { return g.callee == kSetUp; });
        EXPECT_EQ(setup_called, c.last == 1) << c.what;
        every_block_end(c.what, setup, go, [&] { return std::to_string(failed.size()) + all_records() + std::to_string(ram32(kCurrent)); });
    }
}

// One call with the connector's record also shifts its four slots. Each slot's three bytes move up
// by one, the oldest falls out and the first becomes 0, so 4D 44 43 turns into 0 4D 44. The other
// triples check that zeros travel like any other value: 45 0 7 gives 0 45 0, losing the 7.
TEST_F(PadReplies, CommandShift) {
    auto setup = [&] {
        fresh();
        put8(rec(0) + kCommand, 0x44);
        put8(rec(0) + kPrevCommand, 0x12);
        const u8 triples[4][3] = {{0x4D, 0x44, 0x43}, {0, 0, 0}, {0x45, 0, 7}, {0, 0x47, 0}};
        for (u32 s = 0; s < 4; ++s) put_bytes(slot(0, s) + kCommand, {triples[s][0], triples[s][1], triples[s][2]});
    };
    auto go = [&] { run(kCommandShift, {rec(0)}); };
    setup();
    go();
    EXPECT_EQ(bytes_text(rec(0) + kCommand, 3), "0 44 12 ");
    EXPECT_EQ(bytes_text(slot(0, 0) + kCommand, 3), "0 4d 44 ");
    EXPECT_EQ(bytes_text(slot(0, 1) + kCommand, 3), "0 0 0 ");
    EXPECT_EQ(bytes_text(slot(0, 2) + kCommand, 3), "0 45 0 ");
    EXPECT_EQ(bytes_text(slot(0, 3) + kCommand, 3), "0 0 47 ");
    every_block_end("command shift", setup, go, [&] { return all_records(); });
}

TEST_F(PadReplies, ReplyHandler) {
    // An arbitrary guest address, given to a record as its done_fn and played by a stub.
    const u32 done = 0x80100400u;
    struct Case {
        const char* what;
        bool on_slot;
        std::vector<u8> reply;
        u8 reply_index, type, state, phase, command;
        u32 step_fn, done_fn;
        const char* buffer;  // the receive window after (hex bytes)
        u8 len_after, type_after, state_after, phase_after;
        bool failed_called;
    };
    // A good reply is stored as 0, the ID, then the data without the 5Ah, and the ID's high digit
    // becomes the type: 41 5A 12 34 gives 0 41 12 34, length 4, type 4. An F3h configuration reply
    // leaves window, length and type alone. The slot reply has index 3 yet length 8, which is the
    // ID's low digit as a halfword count, 3 * 2, plus the two leading bytes.
    const Case cases[] = {
        {"41h 5Ah x y", false, {0x41, 0x5A, 0x12, 0x34}, 4, 4, 0xFF, 2, 0, 0, 0, "0 41 12 34 aa aa aa aa ", 4, 4, 0xFF, 2,
         false},
        {"73h and six bytes", false, {0x73, 0x5A, 1, 2, 3, 4, 5, 6}, 8, 7, 0xFF, 2, 0, 0, 0, "0 73 1 2 3 4 5 6 ", 8, 7,
         0xFF, 2, false},
        {"80h on first sight", false, {0x80, 0x5A}, 2, 0, 0, 0, 0, 0, 0, "0 80 aa aa aa aa aa aa ", 2, 8, 0xFF, 2, false},
        {"F3h leaves the buffer", false, {0xF3, 0x5A, 9, 9}, 8, 7, 0xFF, 6, 0, 0, 0, "aa aa aa aa aa aa aa aa ", 0xAA, 7,
         0xFF, 6, false},
        {"41h then 73h: reset and identified again", false, {0x73, 0x5A, 1, 2, 3, 4, 5, 6}, 8, 4, 0xFF, 6, 0, 0, 0,
         "0 73 1 2 3 4 5 6 ", 8, 7, 1, 1, false},
        {"second byte FFh: nothing copied", false, {0xFF, 0xFF}, 2, 4, 0xFF, 2, 0, 0, 0, "aa aa aa aa aa aa aa aa ",
         0xAA, 4, 0xFF, 2, false},
        {"ID with type 0", false, {0x01, 0x00}, 2, 4, 0xFF, 2, 0, 0, 0, "ff 0 aa aa aa aa aa aa ", 0, 0, 0, 0, false},
        {"state 1, empty second byte, no step_fn", false, {0x41, 0x00}, 2, 4, 1, 1, 0x43, 0, 0,
         "aa aa aa aa aa aa aa aa ", 0xAA, 4, 2, 1, false},
        {"state 1, empty second byte, step_fn set", false, {0x41, 0x00}, 2, 4, 1, 1, 0x43, 0x80100500u, 0,
         "aa aa aa aa aa aa aa aa ", 0xAA, 4, 1, 1, false},
        {"state 0xFE with its command", false, {0xF3, 0x5A}, 8, 7, 0xFE, 6, 0x43, 0, 0, "aa aa aa aa aa aa aa aa ", 0xAA,
         7, 0xFF, 6, false},
        {"state 3, a pad reply resets", false, {0x41, 0x5A, 1, 2}, 4, 4, 3, 1, 0x45, 0, 0, "0 41 1 2 aa aa aa aa ", 4, 4,
         0, 0, false},
        {"state 3, done_fn adds", false, {0xF3, 0x5A}, 8, 7, 3, 4, 0x4C, 0, done, "aa aa aa aa aa aa aa aa ", 0xAA, 7,
         5, 4, false},
        {"slot, unusable second byte", true, {0x41, 0x33}, 8, 4, 0xFF, 2, 0, 0, 0, "aa aa aa aa aa aa aa aa ", 0xAA, 4,
         0xFF, 2, true},
        {"slot reply", true, {0x73, 0x5A, 1, 2, 3, 4, 5, 6}, 3, 7, 0xFF, 2, 0, 0, 0, "0 73 1 2 3 4 5 6 ", 8, 7, 0xFF, 2,
         false},
    };
    for (const Case& c : cases) {
        const u32 r = c.on_slot ? slot(0, 1) : rec(0);
        // A multitap window is 2 bytes followed by 8 for each of four slots, 34 in all, so slot 1
        // starts at 2 + 8 = 10.
        const u32 buf = c.on_slot ? 0x80100000u + 10 : 0x80100000u;
        bool failed = false;
        auto setup = [&] {
            fresh();
            failed = false;
            // AAh marks bytes the handler did not write. The length byte gets the same mark, so an
            // expected AAh means it was left alone.
            for (u32 i = 0; i < 34; ++i) put8(0x80100000u + i, 0xAA);
            put8(r + kReceiveLen, 0xAA);
            put8(kReplyArea0 + 2, 0xFF);  // a multitap's first slot answered nothing
            // The reply goes to the address held in the record, so this has to come after fresh()
            // has set the machine up.
            put_bytes(ram32(r + kReplyBuffer), c.reply);
            put8(r + kReplyIndex, c.reply_index);
            put8(r + kType, c.type);
            put8(r + kState, c.state);
            put8(r + kPhase, c.phase);
            put8(r + kCommand, c.command);
            put8(r + kLastCommand, c.on_slot ? c.command : 0);
            poke32(r + kStepFn, c.step_fn);
            poke32(r + kDoneFn, c.done_fn);
            play(kFailed, [&](GameMachine&) { failed = true; });
            // The handler adds the callback's result to the state, so state 3 with this 2 ends at
            // 5.
            play(done, [this](GameMachine&) { ctx.gpr[2] = 2; });
        };
        auto go = [&] { run(kReplyHandler, {r}); };
        setup();
        go();
        EXPECT_EQ(bytes_text(buf, 8), c.buffer) << c.what;
        EXPECT_EQ(byte(r + kReceiveLen), c.len_after) << c.what;
        EXPECT_EQ(byte(r + kType), c.type_after) << c.what;
        EXPECT_EQ(byte(r + kState), c.state_after) << c.what;
        EXPECT_EQ(byte(r + kPhase), c.phase_after) << c.what;
        EXPECT_EQ(failed, c.failed_called) << c.what;
        every_block_end(c.what, setup, go, [&] { return all_records() + std::to_string(failed); });
    }
}

TEST_F(PadReplies, FailedExchange) {
    struct Case {
        const char* what;
        std::function<void(PadReplies&)> prepare;
        // The handler is called this many times in a row on the same record without a new setup,
        // so its counters build up as they would over successive failed exchanges.
        u32 subject, failures;
        std::function<void(PadReplies&)> check;
    };
    const Case cases[] = {
        {"a configured pad stops answering",
         [](PadReplies& m) {
             m.put8(rec(0) + kState, 0xFF);
             m.put8(rec(0) + kPhase, 6);
             m.put8(rec(0) + kType, 7);
             // A non-zero mode does not raise the limit here, where the state is FFh: the twelfth
             // failure still gives up. With state 1 the same mode allows 21 retries.
             m.put16(rec(0) + kCurrentModeId, 4);
             m.put_bytes(0x80100000u, {0, 0x73});
             m.put8(kReplyArea0, 0x73);
             for (u32 s = 0; s < 4; ++s) m.put8(slot(0, s) + kLastCommand, 0);
         },
         rec(0), 12,
         [](PadReplies& m) {
             // What a give-up leaves in the window: FFh as the status and 0 as the ID, with type
             // and length cleared too.
             EXPECT_EQ(m.bytes_text(0x80100000u, 2), "ff 0 ");
             EXPECT_EQ(m.byte(rec(0) + kType), 0u);
             EXPECT_EQ(m.byte(rec(0) + kReceiveLen), 0u);
             EXPECT_EQ(m.byte(rec(0) + kPhase), 0u);
             EXPECT_EQ(m.ram32(rec(0) + 0x4C), 12u);
         }},
        {"eleven failures do not give up", 
         [](PadReplies& m) {
             m.put8(rec(0) + kState, 0xFF);
             m.put8(rec(0) + kPhase, 6);
             m.put8(rec(0) + kType, 7);
             // A good status and ID, so the check can tell a retry, which leaves them, from a
             // give-up, which would write FF 0.
             m.put_bytes(0x80100000u, {0, 0x73});
             for (u32 s = 0; s < 4; ++s) m.put8(slot(0, s) + kLastCommand, 0);
         },
         rec(0), 11,
         [](PadReplies& m) {
             EXPECT_EQ(m.bytes_text(0x80100000u, 2), "0 73 ");
             // The byte at 4Ah counts retries. Eleven are allowed here, and the next failure gives
             // up.
             EXPECT_EQ(m.byte(rec(0) + 0x4A), 11u);
             EXPECT_EQ(m.byte(rec(0) + kPhase), 6u);
         }},
        {"request start without a mode: 11 retries",
         [](PadReplies& m) {
             m.put8(rec(0) + kState, 1);
             m.put8(rec(0) + kPhase, 1);
             m.put8(rec(0) + kType, 4);
             m.put8(kReplyArea0, 0x41);
             for (u32 s = 0; s < 4; ++s) m.put8(slot(0, s) + kLastCommand, 0);
         },
         rec(0), 12,
         [](PadReplies& m) {
             // The twelfth failure ends the request: the state becomes FFh, the phase 2, and the
             // command bytes are cleared so that nothing is left to resend.
             EXPECT_EQ(m.byte(rec(0) + kPhase), 2u);
             EXPECT_EQ(m.byte(rec(0) + kState), 0xFFu);
             EXPECT_EQ(m.byte(rec(0) + kCommand), 0u);
             EXPECT_EQ(m.byte(rec(0) + kLastCommand), 0u);
         }},
        {"request start with a mode: 21 retries",
         [](PadReplies& m) {
             m.put8(rec(0) + kState, 1);
             m.put8(rec(0) + kPhase, 6);
             m.put8(rec(0) + kType, 7);
             // The non-zero mode is what raises the limit from 11 retries to 21 for a record in
             // state 1.
             m.put16(rec(0) + kCurrentModeId, 4);
             m.put8(kReplyArea0, 0x73);
             for (u32 s = 0; s < 4; ++s) m.put8(slot(0, s) + kLastCommand, 0);
         },
         rec(0), 21,
         [](PadReplies& m) {
             EXPECT_EQ(m.byte(rec(0) + 0x4A), 21u);
             EXPECT_EQ(m.byte(rec(0) + kState), 1u);
             EXPECT_EQ(m.byte(rec(0) + kPhase), 6u);
         }},
        {"the 22nd resets, then phase 2",
         [](PadReplies& m) {
             m.put8(rec(0) + kState, 1);
             m.put8(rec(0) + kPhase, 6);
             m.put8(rec(0) + kType, 7);
             m.put16(rec(0) + kCurrentModeId, 4);
             m.put8(kReplyArea0, 0x73);
             for (u32 s = 0; s < 4; ++s) m.put8(slot(0, s) + kLastCommand, 0);
         },
         rec(0), 22,
         [](PadReplies& m) {
             EXPECT_EQ(m.byte(rec(0) + kState), 0xFFu);
             EXPECT_EQ(m.byte(rec(0) + kPhase), 2u);
             // The mode was 4 before, so 0 shows that the record was reset and not merely moved to
             // another phase.
             EXPECT_EQ(m.half(rec(0) + kCurrentModeId), 0u) << "reset";
         }},
        {"a multitap adaptor gives up at once",
         [](PadReplies& m) {
             m.put8(rec(0) + kState, 1);
             m.put8(rec(0) + kPhase, 1);
             m.put8(rec(0) + kType, 8);
             m.put8(kReplyArea0, 0x80);
             for (u32 s = 0; s < 4; ++s) m.put8(slot(0, s) + kLastCommand, 0);
         },
         rec(0), 1,
         [](PadReplies& m) {
             // Type 8 gets no retries: the first failure already leaves state 1, and for FEh, not
             // the FFh a pad ends with.
             EXPECT_EQ(m.byte(rec(0) + kState), 0xFEu);
             EXPECT_EQ(m.byte(rec(0) + kPhase), 2u);
         }},
        {"a failed 80h reply on a pad",
         [](PadReplies& m) {
             m.put8(rec(0) + kState, 0xFF);
             m.put8(rec(0) + kPhase, 2);
             m.put8(rec(0) + kType, 4);
             m.put8(kReplyArea0, 0x80);
             for (u32 s = 0; s < 4; ++s) m.put8(slot(0, s) + kLastCommand, 0);
         },
         rec(0), 1,
         [](PadReplies& m) {
             EXPECT_EQ(m.byte(rec(0) + kType), 8u);
             // The failure status is stored, but the ID stays 80h and the length is 2, so the
             // window still names the multitap instead of reading as empty.
             EXPECT_EQ(m.bytes_text(0x80100000u, 2), "ff 80 ");
             EXPECT_EQ(m.byte(rec(0) + kReceiveLen), 2u);
             u32 slots = 0;
             // The test's own call passes FFFFh as the second argument, so filtering on -1 counts
             // just the calls the handler makes for the slots.
             for (const GuestCall& g : m.calls) slots += g.callee == kFailed && g.a[1] == (u32)-1;
             EXPECT_EQ(slots, 4u) << "the four slot records fail with it";
         }},
        {"busy elsewhere",
         [](PadReplies& m) {
             // The connector's record has a command under way while one of its slots fails. The
             // slot's retry is counted, but its state and the word at 4Ch do not change.
             m.put8(rec(0) + kCommand, 0x43);
             m.put8(slot(0, 1) + kLastCommand, 0);
             m.put8(slot(0, 1) + kState, 1);
         },
         slot(0, 1), 1,
         [](PadReplies& m) {
             EXPECT_EQ(m.byte(slot(0, 1) + 0x4A), 1u);
             EXPECT_EQ(m.byte(slot(0, 1) + kState), 1u);
             EXPECT_EQ(m.ram32(slot(0, 1) + 0x4C), 0u);
         }},
        {"nothing identified, nothing owned elsewhere",
         [](PadReplies& m) {
             m.put8(kReplyArea0, 0xFF);
             for (u32 s = 0; s < 4; ++s) m.put8(slot(0, s) + kLastCommand, 0);
         },
         rec(0), 1,
         [](PadReplies& m) {
             EXPECT_EQ(m.ram32(rec(0) + 0x4C), 1u);
             EXPECT_EQ(m.bytes_text(0x80100000u, 2), "ff 0 ");
             // With no device identified there is nothing to retry: the failure is counted at 4Ch
             // and the handler gives up at once, leaving the retry count at 0.
             EXPECT_EQ(m.byte(rec(0) + 0x4A), 0u);
         }},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            // Lets the real handler run, including the calls it makes to itself for the slots of a
            // multitap.
            let_run(kFailed);
            c.prepare(*this);
        };
        auto go = [&] {
            for (u32 i = 0; i < c.failures; ++i) run(kFailed, {c.subject, 0xFFFF});
        };
        setup();
        go();
        {
            // The check functions do not name their case, so the trace adds it to their failure
            // messages. The braces end it before the resume check.
            SCOPED_TRACE(c.what);
            c.check(*this);
        }
        // Only cases with a single call are left and resumed at block ends. The others run the
        // handler 11 to 22 times in each go().
        if (c.failures == 1) every_block_end(c.what, setup, go, [&] { return all_records(); });
    }
}

// A record whose receive buffer is 0 (the second buffer left out at init) has
// no buffer: replies and give-ups set its length and type as usual and store
// nothing, so low memory (the kernel's vectors) stays as it was.
TEST_F(PadReplies, NoReceiveBufferGetsNoBytes) {
    struct Case {
        const char* what;
        bool on_slot, failure;
        std::vector<u8> reply;
        u8 reply_index, type, phase;
        u8 len_after, type_after;
    };
    // Length and type follow the same rules as with a buffer. Where AAh is expected the handler
    // does not touch the length: a multitap already known as type 8, and the give-up of a slot
    // still typed 8.
    const Case cases[] = {
        {"connector 41h 5Ah x y", false, false, {0x41, 0x5A, 0x12, 0x34}, 4, 4, 2, 4, 4},
        {"connector 80h", false, false, {0x80, 0x5A}, 2, 0, 0, 2, 8},
        {"known multitap", false, false, {0x80, 0x5A}, 2, 8, 2, 0xAA, 8},
        {"no device", false, false, {0x01, 0x00}, 2, 4, 2, 0, 0},
        {"slot 73h and six bytes", true, false, {0x73, 0x5A, 1, 2, 3, 4, 5, 6}, 3, 7, 2, 8, 7},
        {"give-up of an identified pad", false, true, {0x41, 0xFF}, 2, 4, 6, 0, 0},
        {"give-up with a multitap reply", false, true, {0x80, 0xFF}, 2, 4, 0, 2, 8},
        {"give-up of a slot still typed 8", true, true, {0x41, 0xFF}, 2, 8, 0, 0xAA, 0},
    };
    for (const Case& c : cases) {
        // Connector 1 is used because init gets 0 for the second buffer. Connector 0 still has a
        // real one.
        const u32 r = c.on_slot ? slot(1, 1) : rec(1);
        std::vector<u8> low;
        auto setup = [&] {
            fresh(false);
            // Init is run by hand after fresh(false) so that its second buffer argument can be 0.
            run(kInit, {0x80100000u, 0});
            calls.clear();
            let_run(kFailed);
            play(kSurvey, [this](GameMachine&) { ctx.gpr[2] = 0; });
            // Taken after init and before the handler, so a difference can come only from the
            // handler. On this machine 80000000h and address 0 reach the same RAM, so a store
            // through a zero pointer would show here.
            low = bytes_at(0x80000000u, 0x40);
            put8(r + kReceiveLen, 0xAA);
            put_bytes(ram32(r + kReplyBuffer), c.reply);
            put8(r + kReplyIndex, c.reply_index);
            put8(r + kType, c.type);
            put8(r + kPhase, c.phase);
            put8(r + kState, c.failure ? 0 : 0xFF);
            for (u32 s = 0; s < 4; ++s) put8(slot(1, s) + kLastCommand, 0);
        };
        auto go = [&] { run(c.failure ? kFailed : kReplyHandler, {r, 0xFF}); };
        setup();
        // Guards the whole case: with a non-zero pointer, low memory would stay unchanged for the
        // wrong reason. For a slot it also shows that init kept 0 and did not add the slot's
        // offset of 10.
        ASSERT_EQ(ram32(r + kReceiveBuffer), 0u) << c.what;
        go();
        EXPECT_EQ(bytes_at(0x80000000u, 0x40), low) << c.what;
        EXPECT_EQ(byte(r + kReceiveLen), c.len_after) << c.what;
        EXPECT_EQ(byte(r + kType), c.type_after) << c.what;
        // Low memory is part of the snapshot, so a stray store on a resumed run is caught as well.
        every_block_end(c.what, setup, go, [&] { return all_records() + bytes_text(0x80000000u, 0x40); });
    }
}

}  // namespace
}  // namespace game_test
