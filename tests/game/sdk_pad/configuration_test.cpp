// The controller library's configuration: the information survey and layout,
// the table replies (modes, actuators, combinations), the actuator map and
// analog-mode requests with their continuations, and the information
// queries; replies placed in the record's reply area, each routine called as
// the reply handler or the command step calls it.
#include "sdk_pad/pad_fixture.h"

namespace game_test {
namespace {

using namespace pad;

// Guest entries. Some of them are also values the library stores: the layout puts kQueryStepTables
// and kTableReply into the record as step and completion functions, and an accepted map request
// puts kMapStep and kMapCheck there. The tests therefore both call these addresses and look for
// them in the record.
constexpr u32 kSurvey = 0x80039670u, kLayout = 0x80039918u, kQueryStepTables = 0x800399ECu,
              kTableReply = 0x80039A94u, kMapRequest = 0x80037098u, kMapStep = 0x80037114u,
              kMapCheck = 0x8003713Cu, kModeRequest = 0x80037208u, kModeStep = 0x800372A4u,
              kModeDone = 0x800372FCu, kMultitapQuery = 0x80037368u, kPhaseQuery = 0x800373B8u,
              kItemQuery = 0x80037488u, kActuatorQuery = 0x80037588u;

class PadConfiguration : public PadMachine {
protected:
    // Places an eight-byte reply where the record's reply pointer leads. Two header bytes go in
    // front, so element i of the argument becomes reply byte i + 2, and missing bytes are 0: {0,
    // 0, 0x00, 0x07} is stored as F3 5A 00 00 00 07 00 00.
    void reply(u32 r, std::vector<u8> bytes) {
        bytes.insert(bytes.begin(), {0xF3, 0x5A});
        bytes.resize(8, 0);
        put_bytes(ram32(r + kReplyBuffer), bytes);
    }
    // A surveyed pad whose tables are laid out (the table pass at its state).
    void laid_out(u32 r, u8 modes, u8 actuators, u8 combos, u8 state) {
        put8(r + kModeCount, modes);
        put8(r + kActuatorCount, actuators);
        put8(r + kComboCount, combos);
        put16(r + kCurrentModeId, 4);
        put8(r + kPhase, 4);
        put8(r + kState, state);
        poke32(r + kModeTable, r + 0x64);
        // Mode entries take 2 bytes and actuator entries 5, each table rounded up to 4 bytes. With
        // two of each, the actuator table starts at 0x64 + 4 = 0x68 and the combination table at
        // 0x68 + 12 = 0x74. The next line reads this pointer back, so it has to be stored first.
        poke32(r + kActuatorInfo, r + 0x64 + ((modes + 1) >> 1) * 4);
        poke32(r + kComboTable, ram32(r + kActuatorInfo) + ((actuators * 5 + 3) & 0xFFC));
        poke32(r + kStepFn, kQueryStepTables);
        poke32(r + kDoneFn, kTableReply);
    }
};

TEST_F(PadConfiguration, SurveyRepliesNeedTwoEqualAnswers) {
    struct Case {
        const char* what;
        u8 state;
        std::vector<u8> data;  // reply bytes 2-7
        // The length of this list is also the number of times the reply is given. A result of 0
        // keeps the survey at its state, and 1 lets it go on.
        std::vector<u32> results;  // v0 of the same reply given again and again
    };
    const Case cases[] = {
        {"45h, all counts 0: at once", 2, {3, 0, 0, 0, 0, 0}, {1}},
        {"45h, counts: on the second", 2, {3, 2, 1, 2, 1, 0}, {0, 1}},
        {"45h, byte 7 set: never", 2, {3, 2, 1, 2, 1, 9}, {0, 0, 0}},
        {"4Ch, identifier 0: at once", 3, {0, 0, 0, 0, 0, 0}, {1}},
        {"4Ch, identifier 0x0104: on the second", 3, {0, 0, 1, 4, 0, 0}, {0, 1}},
        {"4Ch, byte 3 set: never", 3, {0, 1, 1, 4, 0, 0}, {0, 0}},
        {"other states advance", 5, {}, {1}},
    };
    for (const Case& c : cases) {
        fresh();
        put8(rec(0) + kState, c.state);
        reply(rec(0), c.data);
        std::vector<u32> got;
        // The record is not reset between these calls, since the survey compares each answer with
        // the one it kept from the call before.
        for (size_t i = 0; i < c.results.size(); ++i) got.push_back(run(kSurvey, {rec(0)}));
        EXPECT_EQ(got, c.results) << c.what;
    }
    fresh();
    put8(rec(0) + kState, 3);
    reply(rec(0), {0, 0, 0x01, 0x04});
    run(kSurvey, {rec(0)});
    run(kSurvey, {rec(0)});
    // The identifier comes high byte first, so reply bytes 4 and 5, 01 04, give 0x0104. The
    // halfword at 0xEE, which holds the previous series' total in the next test, becomes 0xFFFF,
    // and the query index starts from 0 for the next series.
    EXPECT_EQ(half(rec(0) + kCurrentModeId), 0x0104u);
    EXPECT_EQ(half(rec(0) + 0xEE), 0xFFFFu);
    EXPECT_EQ(byte(rec(0) + kQueryIndex), 0u);
}

TEST_F(PadConfiguration, SurveyEndAndLayout) {
    struct Case {
        const char* what;
        u8 entry_bytes;  // reply byte 4 of the one 47h entry
        u16 confirm;     // the previous series' total
        u8 state_after, phase_after;
        bool laid_out;
    };
    // Two modes, two actuators: 4 + 12 + 4 = 20 bytes before the combination
    // table; one entry of n bytes adds 8 + n rounded up to 4.
    const Case cases[] = {
        {"figure 0x80 laid out", 100, 108, 2, 4, true},
        {"figure 0x84 reset", 104, 112, 0xFE, 2, false},
        {"totals differ: the series again", 2, 99, 4, 1, false},
    };
    for (const Case& c : cases) {
        const u32 r = rec(0);
        auto setup = [&] {
            fresh();
            put8(r + kState, 4);
            put8(r + kPhase, 1);
            put8(r + kModeCount, 2);
            put8(r + kActuatorCount, 2);
            // With a single combination this one reply completes the series, so the total is
            // compared and the layout decided within the same call.
            put8(r + kComboCount, 1);
            put16(r + kCurrentModeId, 4);
            put16(r + 0xEE, c.confirm);
            reply(r, {0, 0, c.entry_bytes});
        };
        auto go = [&] { run(kSurvey, {r}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0u) << c.what;
        EXPECT_EQ(byte(r + kState), c.state_after) << c.what;
        EXPECT_EQ(byte(r + kPhase), c.phase_after) << c.what;
        if (c.laid_out) {
            EXPECT_EQ(ram32(r + kModeTable), r + 0x64) << c.what;
            EXPECT_EQ(ram32(r + kActuatorInfo), r + 0x68) << c.what;
            EXPECT_EQ(ram32(r + kComboTable), r + 0x74) << c.what;
            EXPECT_EQ(ram32(r + kStepFn), kQueryStepTables) << c.what;
            EXPECT_EQ(ram32(r + kDoneFn), kTableReply) << c.what;
        } else {
            EXPECT_EQ(ram32(r + kActuatorInfo), 0u) << c.what;
        }
        // 0xF0 bytes reach just past the halfword at 0xEE, so the text compared after a resume
        // holds the tables' pointers and the total too.
        every_block_end(c.what, setup, go, [&] { return bytes_text(r, 0xF0); });
    }
    // A record whose tables are laid out already is not laid out again.
    fresh();
    // A nonzero actuator table pointer is what marks a record as laid out. The mode identifier and
    // state are set as for a surveyed pad, so that the pointer is the reason for the 0.
    poke32(rec(0) + kActuatorInfo, rec(0) + 0x70);
    put16(rec(0) + kCurrentModeId, 4);
    put8(rec(0) + kState, 0xFF);
    EXPECT_EQ(run(kLayout, {rec(0), rec(0) + 0x63}), 0u);
    EXPECT_EQ(run(kLayout, {rec(1), 0}), 0u);
}

TEST_F(PadConfiguration, ModeAndActuatorReplies) {
    const u32 r = rec(0);
    // Mode identifier 00 07: the entry 0x0007 (taken at the second reply).
    fresh();
    laid_out(r, 2, 2, 1, 2);
    reply(r, {0, 0, 0x00, 0x07});
    EXPECT_EQ(run(kTableReply, {r}), 0u);
    // The entry is written at the first reply already, but the index moves on only when a second
    // reply equals what is stored. The area held 0 before, so 0x0007 counts as a difference the
    // first time.
    EXPECT_EQ(half(r + 0x64), 0x0007u);
    EXPECT_EQ(byte(r + kQueryIndex), 0u);
    EXPECT_EQ(run(kTableReply, {r}), 0u);
    EXPECT_EQ(byte(r + kQueryIndex), 1u);
    // Actuator reply byte 5 0x83: entry bytes 1 = 0x03, 4 = 1.
    fresh();
    laid_out(r, 2, 2, 1, 3);
    reply(r, {0, 0, 0x01, 0x83, 0x00, 0x0A});
    run(kTableReply, {r});
    // The reply bytes 01 83 00 0A become five entry bytes: the top bit of 0x83 is split off into
    // the last one, and the 3 that remains stays in its place.
    EXPECT_EQ(bytes_text(ram32(r + kActuatorInfo), 5), "1 3 0 a 1 ");
    EXPECT_EQ(byte(r + kQueryIndex), 0u) << "differed from the area's previous bytes";
    run(kTableReply, {r});
    EXPECT_EQ(byte(r + kQueryIndex), 1u);
    // Query step by state.
    struct Q {
        u8 state, left;
        u8 command;
    };
    // Offset 0x48 counts the bytes still to come of the current combination entry. In state 4 a 0
    // there asks for a new entry with 47h and anything left continues it with 4Bh; state 5 has no
    // query, so the command is 0.
    for (const Q& q : {Q{2, 0, 0x4C}, Q{3, 0, 0x46}, Q{4, 0, 0x47}, Q{4, 3, 0x4B}, Q{5, 0, 0}}) {
        fresh();
        put8(r + kState, q.state);
        put8(r + 0x48, q.left);
        put8(r + kQueryIndex, 1);
        run(kQueryStepTables, {r});
        EXPECT_EQ(byte(r + kCommand), q.command) << "state " << (u32)q.state;
    }
}

TEST_F(PadConfiguration, CombinationEntries) {
    const u32 r = rec(0);
    // Exchanges until an entry of n bytes is complete (its bytes stood there
    // already, so the first reading is taken): the pass then ends.
    for (auto [n, exchanges] : {std::pair<u8, u32>{3, 1}, {4, 2}, {8, 2}, {9, 3}}) {
        fresh();
        laid_out(r, 2, 2, 1, 4);
        u32 count = 0;
        // The limit of 10 makes a pass that does not end fail the count below instead of looping
        // forever.
        while (byte(r + kPhase) != 6 && count < 10) {
            // The step has to run first, since it chooses the command that the reply must answer;
            // the table reply then reads that answer and updates the bytes left for the next step.
            run(kQueryStepTables, {r});
            const u8 command = byte(r + kCommand);
            if (command == 0x47) reply(r, {0, 0, n});
            else reply(r, {0, 0});
            run(kTableReply, {r});
            ++count;
        }
        EXPECT_EQ(count, exchanges) << "n = " << (u32)n;
        EXPECT_EQ(byte(r + kState), 0xFEu);
        EXPECT_EQ(byte(r + kComboCount), byte(r + kQueryIndex));
        const u32 entry = ram32(r + kComboTable);
        EXPECT_EQ(byte(entry), n);
        // The entry has an 8-byte head: its length in byte 0 and, at offset 4, a pointer to its
        // data, which follows the head directly.
        EXPECT_EQ(ram32(entry + 4), entry + 8);
    }
    // A 4Bh after another record's 47h: the entry starts again with 47h and
    // nothing is written into the other record.
    fresh();
    laid_out(rec(0), 2, 2, 1, 4);
    laid_out(rec(1), 2, 2, 1, 4);
    reply(rec(0), {0, 0, 9, 1, 2, 3});
    run(kTableReply, {rec(0)});
    // 9 bytes less the 3 that came with the 47h leave 6.
    EXPECT_EQ(byte(rec(0) + 0x48), 6u);
    reply(rec(1), {0, 0, 9, 4, 5, 6});
    run(kTableReply, {rec(1)});
    // The snapshot is taken after record 1 has stored its own bytes, so the comparison below sees
    // only what record 0's late reply changes.
    const std::string other = bytes_text(rec(1) + 0x63, 0x80);
    reply(rec(0), {0, 7, 7, 7, 7, 7});
    run(kTableReply, {rec(0)});
    EXPECT_EQ(byte(rec(0) + 0x48), 0u) << "the entry again from 47h";
    EXPECT_EQ(bytes_text(rec(1) + 0x63, 0x80), other);
    run(kQueryStepTables, {rec(0)});
    EXPECT_EQ(byte(rec(0) + kCommand), 0x47u);
}

TEST_F(PadConfiguration, ActuatorMapCheck) {
    struct Case {
        const char* what;
        u8 count;
        // Entry byte 2 says how many map positions must name the actuator. Enough of them, and
        // those slots take the actuator's number; too few, and they become 0xFF. Map positions
        // holding 0xFF leave their slot alone, which the fill byte K makes visible.
        std::vector<u8> needed;  // entry byte 2 per actuator
        std::vector<u8> map;
        std::vector<u8> slots_after;
    };
    const u8 F = 0xFF, K = 0x77;  // K: a byte left as it was
    const Case cases[] = {
        {"six 0xFF", 2, {0, 0}, {F, F, F, F, F, F}, {K, K, K, K, K, K}},
        {"no actuators", 0, {}, {0, 1, 0, 1, 0, 1}, {K, K, K, K, K, K}},
        {"needs 2, named once", 1, {2}, {0, F, F, F, F, F}, {F, K, K, K, K, K}},
        {"needs 2, named twice", 1, {2}, {0, F, 0, F, F, F}, {0, K, 0, K, K, K}},
        {"0 counts as 1", 2, {0, 0}, {0, 1, F, F, F, F}, {0, 1, K, K, K, K}},
    };
    for (const Case& c : cases) {
        const u32 r = rec(0), info = 0x80110100u, map = 0x80110200u;
        auto setup = [&] {
            fresh();
            put8(r + kActuatorCount, c.count);
            poke32(r + kActuatorInfo, info);
            // Actuator entries are 5 bytes apart, so the needed count of actuator 1 lies at offset
            // 7.
            for (size_t i = 0; i < c.needed.size(); ++i) put8(info + 5 * (u32)i + 2, c.needed[i]);
            put_bytes(map, c.map);
            poke32(r + kActuatorMap, map);
            for (u32 k = 0; k < 6; ++k) put8(r + kActuatorSlots + k, K);
            put8(r + kState, 2);
        };
        auto go = [&] { run(kMapCheck, {r}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0u) << c.what;
        EXPECT_EQ(byte(r + kState), 0xFEu) << c.what;
        EXPECT_EQ(bytes_at(r + kActuatorSlots, 6), c.slots_after) << c.what;
        every_block_end(c.what, setup, go, [&] { return bytes_text(r + kActuatorSlots, 6); });
    }
}

TEST_F(PadConfiguration, RequestsAndTheirSteps) {
    const u32 r = rec(0), map = 0x80110200u;
    // Refused: not idle, or not surveyed; nothing changes.
    for (auto [state, mode_id] : {std::pair<u8, u16>{2, 4}, {0xFF, 0}}) {
        fresh();
        put8(r + kState, state);
        put16(r + kCurrentModeId, mode_id);
        EXPECT_EQ(run(kMapRequest, {0, map}), 0u);
        EXPECT_EQ(run(kModeRequest, {0, 1, 3}), 0u);
        EXPECT_EQ(byte(r + kState), state);
        EXPECT_EQ(ram32(r + kStepFn), 0u);
    }
    // Accepted map request, then its step: 4Dh with the game's map.
    fresh();
    put8(r + kState, 0xFF);
    put16(r + kCurrentModeId, 4);
    EXPECT_EQ(run(kMapRequest, {0, map}), 1u);
    EXPECT_EQ(byte(r + kState), 1u);
    EXPECT_EQ(ram32(r + kStepFn), kMapStep);
    EXPECT_EQ(ram32(r + kDoneFn), kMapCheck);
    // The record keeps the map's address, not its six bytes. The step sends from that address and
    // the check reads it again, so the game's map must stay in place and unchanged until the
    // request has finished.
    EXPECT_EQ(ram32(r + kActuatorMap), map);
    run(kMapStep, {r});
    EXPECT_EQ(byte(r + kCommand), 0x4Du);
    EXPECT_EQ(ram32(r + kCommandData), map);
    EXPECT_EQ(byte(r + kCommandDataLen), 6u);
    // Mode request: a mode above 0xFF never counts as current.
    struct M {
        u32 mode;
        u8 current, is_current;
    };
    // For 0x101 the stored byte at 0x51 is 1 and equals the current mode, yet the flag at 0x53
    // stays 0: the comparison uses the whole argument, before it is cut to a byte.
    for (const M& m : {M{1, 1, 1}, M{0, 1, 0}, M{0x101, 1, 0}}) {
        fresh();
        put8(r + kState, 0xFF);
        put16(r + kCurrentModeId, 4);
        put8(r + kCurrentMode, m.current);
        EXPECT_EQ(run(kModeRequest, {0, m.mode, 3}), 1u);
        EXPECT_EQ(byte(r + 0x53), m.is_current) << "mode " << m.mode;
        EXPECT_EQ(byte(r + 0x51), m.mode & 0xFF);
        EXPECT_EQ(byte(r + 0x52), 3u);
    }
    // Its step by state, and its completion.
    struct S {
        u8 state, command, len;
        u32 data;
    };
    // State 2 sends the two neighbouring bytes 0x51 and 0x52, the mode and the third argument as
    // the request stored them. State 3 follows with six bytes from the record itself, not from a
    // map of the game, and state 4 has nothing left to send.
    for (const S& s : {S{2, 0x44, 2, r + 0x51}, S{3, 0x4D, 6, r + 0x5D}, S{4, 0, 0, 0}}) {
        fresh();
        put8(r + kState, s.state);
        run(kModeStep, {r});
        EXPECT_EQ(byte(r + kCommand), s.command) << "state " << (u32)s.state;
        EXPECT_EQ(byte(r + kCommandDataLen), s.len);
        EXPECT_EQ(ram32(r + kCommandData), s.data);
    }
    struct D {
        u8 is_current, state;
        u32 result;
        u8 state_after, phase_after;
    };
    // If the mode was current already, state 2 goes on with 1 and state 3 ends the request at
    // 0xFE. If the mode changes, state and phase drop to 0 and the actuator slots are emptied to
    // 0xFF. Phase 6 is set beforehand so that this drop shows.
    for (const D& d : {D{1, 2, 1, 2, 6}, D{1, 3, 0, 0xFE, 6}, D{0, 2, 0, 0, 0}}) {
        fresh();
        put8(r + 0x53, d.is_current);
        put8(r + kState, d.state);
        put8(r + kPhase, 6);
        EXPECT_EQ(run(kModeDone, {r}), d.result);
        EXPECT_EQ(byte(r + kState), d.state_after);
        EXPECT_EQ(byte(r + kPhase), d.phase_after);
        if (d.is_current == 0) {
            EXPECT_EQ(bytes_at(r + kActuatorSlots, 6), std::vector<u8>(6, 0xFF));
        }
    }
}

TEST_F(PadConfiguration, Queries) {
    struct Case {
        const char* what;
        // For the actuator query a1 is the actuator and a2 a selector from 1 to 5 for entry bytes
        // 0 to 4. Selector 3 of actuator 1 reads 0x68 + 5 + 2 = 0x6F, which holds 0x22. An index
        // of -1 asks for the count instead.
        u32 fn, a0, a1, a2, result;
    };
    const Case cases[] = {
        {"type", kItemQuery, 0, 1, 0, 7},
        {"current mode id", kItemQuery, 0, 2, 0, 0x0104},
        {"current mode", kItemQuery, 0, 3, 0, 1},
        {"mode count", kItemQuery, 0, 4, (u32)-1, 2},
        {"mode entry 1", kItemQuery, 0, 4, 1, 0x0107},
        {"mode entry out of range", kItemQuery, 0, 4, 2, 0},
        {"error count", kItemQuery, 0, 100, 0, 9},
        {"item 0", kItemQuery, 0, 0, 0, 0},
        {"item -1", kItemQuery, 0, (u32)-1, 0, 0},
        {"actuator count", kActuatorQuery, 0, (u32)-1, 0, 2},
        {"actuator out of range", kActuatorQuery, 0, 2, 1, 0},
        {"actuator 1 byte 2", kActuatorQuery, 0, 1, 3, 0x22},
        {"selector 0", kActuatorQuery, 0, 1, 0, 0},
        {"selector 6", kActuatorQuery, 0, 1, 6, 0},
        {"multitap query, a pad", kMultitapQuery, 0x00, 0, 0, 0},
        {"multitap query, port 0x20 reads slot record 0", kMultitapQuery, 0x20, 0, 0, 1},
        {"phase of a quiet record", kPhaseQuery, 0, 0, 0, 6},
    };
    const u32 r = rec(0);
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            put8(r + kType, 7);
            put16(r + kCurrentModeId, 0x0104);
            put8(r + kCurrentMode, 1);
            put8(r + kModeCount, 2);
            poke32(r + kModeTable, r + 0x64);
            put16(r + 0x64, 0x0104);
            put16(r + 0x66, 0x0107);
            poke32(r + 0x4C, 9);
            put8(r + kActuatorCount, 2);
            poke32(r + kActuatorInfo, r + 0x68);
            put_bytes(r + 0x68, {0x10, 0x11, 0x12, 0x13, 0x14, 0x20, 0x21, 0x22, 0x23, 0x24});
            // Type 8 is what the multitap query answers with 1. Only the slot record has it, while
            // the port's own record holds 7, so the two multitap cases show which record each port
            // number reads.
            put8(slot(0, 0) + kType, 8);
            put8(r + kPhase, 6);
            put8(0x80100000u, 0);
        };
        auto go = [&] { run(c.fn, {c.a0, c.a1, c.a2}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        every_block_end(c.what, setup, go, [&] { return std::to_string(v0()); });
    }
    // Multitap addressing off: 0 for every port.
    fresh();
    put8(rec(0) + kType, 8);
    put8(rec(1) + kType, 8);
    // Both port records are of type 8, so the zeros can come only from the switch.
    poke32(kMultitapEnabled, 0);
    for (u32 port : {0x00u, 0x10u, 0x13u}) EXPECT_EQ(run(kMultitapQuery, {port}), 0u) << port;
    // Table pointers of 0 (counts set before the layout): 0, no low memory read.
    fresh();
    // Index 1 is within both counts, so the range check lets it through and the 0 has to come from
    // the test of the table pointer.
    put8(r + kModeCount, 2);
    put8(r + kActuatorCount, 2);
    EXPECT_EQ(run(kItemQuery, {0, 4, 1}), 0u);
    EXPECT_EQ(run(kActuatorQuery, {0, 1, 1}), 0u);
    // Phase while a command is queued: 6 reports 4, 2 reports 1.
    fresh();
    put8(r + kPhase, 6);
    // The queued command alone changes the answer here: the quiet record in the table above has
    // the same phase 6 and reports 6.
    put8(r + kCommand, 0x44);
    put8(0x80100000u, 0);
    EXPECT_EQ(run(kPhaseQuery, {0}), 4u);
    put8(r + kPhase, 2);
    EXPECT_EQ(run(kPhaseQuery, {0}), 1u);
    put8(r + kCommand, 0);
    // The first byte of the received data decides whether it is valid: 0 in the cases before, 0xFF
    // here. The queued command is cleared first so that it plays no part in the result.
    put8(0x80100000u, 0xFF);
    EXPECT_EQ(run(kPhaseQuery, {0}), 1u) << "no valid data";
}

}  // namespace
}  // namespace game_test
