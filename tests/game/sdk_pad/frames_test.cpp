// The controller library's per-frame decisions: the per-port command step, the
// transmit byte, the actuator output with its power budget and the exchange
// opening steps; tables of the edge cases, each also left and resumed at its
// block ends.
#include "runtime/irq/interrupts.h"
#include "sdk_pad/pad_fixture.h"

namespace game_test {
namespace {

using namespace pad;

// TEST_F turns each test body into a member of a class derived from PadFrames. From there C++
// refuses access to a protected base member through a plain PadFrames&, so the public
// using-declarations are what lets the lambdas write m.byte or m.put8.
class PadFrames : public PadMachine {
public:
    // The case tables' lambdas reach the machine through a reference.
    using PadMachine::byte;
    using PadMachine::put8;
    using PadMachine::sio_answers;
    using PadMachine::step_result;
    using BiosMachine::poke32;
    using BiosMachine::ram32;

protected:
    // Two windows of a record as text: 0x30 bytes from +0x24 (up to +0x53) and 8 bytes from +0xE3
    // (up to +0xEA). Bytes outside them take no part in the comparison of interrupted runs.
    std::string record_text(u32 r) { return bytes_text(r + 0x24, 0x30) + bytes_text(r + 0xE3, 8); }
};

// Each case builds a machine, steps one record and looks at the return value, then at the fields
// the step left. Return value 1 is expected in just the two cases where an idle multitap has no
// slot asking for anything; the opening steps use it to decide whether the slots get steps of
// their own.
TEST_F(PadFrames, CommandStep) {
    struct Case {
        const char* what;
        std::function<void(PadFrames&)> prepare;
        u32 subject;  // the record stepped
        u32 result;
        std::function<void(PadFrames&)> check;
    };
    // The address holds a played routine that does nothing, so a call through kStepFn returns at
    // once and can be found in the call log.
    const u32 step_fn = 0x80100400u;
    // Compares the three fields that describe a queued command. 43h with argument 1 and length 1
    // is the request to enter configuration mode, 43h with argument 0 the request to leave it, and
    // 0, 0, 0 means nothing is queued.
    auto cmd = [](PadFrames& m, u32 r, u8 c, u8 arg, u8 len) {
        EXPECT_EQ(m.byte(r + kCommand), c);
        EXPECT_EQ(m.byte(r + kCommandArg), arg);
        EXPECT_EQ(m.byte(r + kCommandDataLen), len);
    };
    // A slot whose last command is not zero counts as awaiting a reply and queues nothing, as the
    // case with 45h and state 1 shows. Cases about requests therefore clear the field in all four
    // slots first.
    auto idle_slots = [](PadFrames& m, u32 c) {
        for (u32 s = 0; s < 4; ++s) m.put8(slot(c, s) + kLastCommand, 0);
    };
    const Case cases[] = {
        {"multitap idle, no slot requests",
         [&](PadFrames& m) {
             idle_slots(m, 0);
             m.put8(rec(0) + kType, 8);
             m.put8(rec(0) + kState, 0xFF);
             // None of the states 0, FFh and 2 counts as a request, so the multitap stays idle and
             // the step returns 1. State 1, used in the next case, does count.
             const u8 st[4] = {0, 0xFF, 2, 0};
             for (u32 s = 0; s < 4; ++s) m.put8(slot(0, s) + kState, st[s]);
         },
         rec(0), 1, [&](PadFrames& m) { cmd(m, rec(0), 0, 0, 0); }},
        {"slots 1 and 3 request: only slot 1 stepped",
         [&](PadFrames& m) {
             idle_slots(m, 0);
             m.put8(rec(0) + kType, 8);
             m.put8(rec(0) + kState, 0xFF);
             m.put8(slot(0, 1) + kState, 1);
             m.put8(slot(0, 3) + kState, 1);
         },
         rec(0), 0,
         [&](PadFrames& m) {
             cmd(m, slot(0, 1), 0x43, 1, 1);
             // Slot 3 asks as well but has to wait: one slot at a time gets its 43h, the lowest
             // first.
             EXPECT_EQ(m.byte(slot(0, 3) + kCommand), 0u);
         }},
        {"slot's lost command queued again",
         [&](PadFrames& m) {
             m.put8(slot(0, 2) + kLastCommand, 0x45);
             // The status -3 is what marks the last exchange as failed. The step then moves 45h
             // from the last command back to the queued one and clears the last command; without
             // this status the same 45h stays where it is.
             m.poke32(kConnectorStatus, (u32)-3);
         },
         slot(0, 2), 0,
         [&](PadFrames& m) {
             EXPECT_EQ(m.byte(slot(0, 2) + kCommand), 0x45u);
             EXPECT_EQ(m.byte(slot(0, 2) + kLastCommand), 0u);
         }},
        {"slot's lost 43h not queued",
         [&](PadFrames& m) {
             // 43h is the exception to queuing again: it stays in the last command and the queued
             // command remains 0.
             m.put8(slot(0, 2) + kLastCommand, 0x43);
             m.poke32(kConnectorStatus, (u32)-3);
         },
         slot(0, 2), 0,
         [&](PadFrames& m) {
             EXPECT_EQ(m.byte(slot(0, 2) + kCommand), 0u);
             EXPECT_EQ(m.byte(slot(0, 2) + kLastCommand), 0x43u);
         }},
        {"slot awaiting its reply after a good exchange",
         [&](PadFrames& m) {
             m.put8(slot(0, 2) + kLastCommand, 0x45);
             // State 1 alone would bring a 43h request; the outstanding 45h holds it back.
             m.put8(slot(0, 2) + kState, 1);
         },
         slot(0, 2), 0,
         [&](PadFrames& m) {
             EXPECT_EQ(m.byte(slot(0, 2) + kCommand), 0u);
             EXPECT_EQ(m.byte(slot(0, 2) + kLastCommand), 0x45u);
         }},
        {"sibling entering configuration mode",
         [&](PadFrames& m) {
             idle_slots(m, 0);
             m.put8(slot(0, 1) + kState, 1);
             m.put8(slot(0, 3) + kCommand, 0x43);
             m.put8(slot(0, 3) + kCommandArg, 1);
             // The data pointer aims at the record's own argument byte, so the byte behind it is
             // the 1 written above: slot 3 is about to enter configuration mode, and slot 1 must
             // not queue its own entry meanwhile.
             m.poke32(slot(0, 3) + kCommandData, slot(0, 3) + kCommandArg);
         },
         slot(0, 1), 0, [&](PadFrames& m) { EXPECT_EQ(m.byte(slot(0, 1) + kCommand), 0u); }},
        {"sibling leaving configuration mode",
         [&](PadFrames& m) {
             idle_slots(m, 0);
             m.put8(slot(0, 1) + kState, 1);
             // Here slot 3 has its 43h as the last command, and the data byte is 0, which means
             // leaving. That does not block slot 1, which gets its 43h 01h.
             m.put8(slot(0, 3) + kLastCommand, 0x43);
             m.put8(slot(0, 3) + kCommandArg, 0);
             m.poke32(slot(0, 3) + kCommandData, slot(0, 3) + kCommandArg);
         },
         slot(0, 1), 0, [&](PadFrames& m) { cmd(m, slot(0, 1), 0x43, 1, 1); }},
        {"0xFE with phase 2 sends a read",
         [&](PadFrames& m) {
             m.put8(rec(0) + kState, 0xFE);
             m.put8(rec(0) + kPhase, 2);
             // The queued 45h must be dropped. A command of 0 is sent as a read, 42h, as the first
             // row of the transmit table shows.
             m.put8(rec(0) + kCommand, 0x45);
         },
         rec(0), 0, [&](PadFrames& m) { EXPECT_EQ(m.byte(rec(0) + kCommand), 0u); }},
        {"0xFE leaves configuration mode",
         [&](PadFrames& m) {
             m.put8(rec(0) + kState, 0xFE);
             m.put8(rec(0) + kPhase, 6);
         },
         rec(0), 0, [&](PadFrames& m) { cmd(m, rec(0), 0x43, 0, 1); }},
        {"F3h without a type",
         [&](PadFrames& m) {
             // The first byte of the reply area is the ID of the latest reply. F3h means the pad
             // still answers in configuration mode, and with no type known the step asks it to
             // leave, whatever state 3 would otherwise have sent.
             m.put8(kReplyArea0, 0xF3);
             m.put8(rec(0) + kState, 3);
         },
         rec(0), 0, [&](PadFrames& m) { cmd(m, rec(0), 0x43, 0, 1); }},
        {"F3h on an idle configured pad",
         [&](PadFrames& m) {
             m.put8(kReplyArea0, 0xF3);
             m.put8(rec(0) + kType, 7);
             m.put8(rec(0) + kState, 0xFF);
             m.put8(rec(0) + kPhase, 6);
         },
         rec(0), 0, [&](PadFrames& m) { cmd(m, rec(0), 0x43, 0, 1); }},
        {"F3h, phase 2, a pad: record reset",
         [&](PadFrames& m) {
             m.put8(kReplyArea0, 0xF3);
             m.put8(rec(0) + kType, 4);
             m.put8(rec(0) + kState, 0xFF);
             // Phase 2 together with F3h sends a pad back to the start: phase, state and command
             // all become 0. The next case differs in type 8, where phase 2 is kept and the result
             // is the idle multitap's 1.
             m.put8(rec(0) + kPhase, 2);
         },
         rec(0), 0,
         [&](PadFrames& m) {
             EXPECT_EQ(m.byte(rec(0) + kPhase), 0u);
             EXPECT_EQ(m.byte(rec(0) + kState), 0u);
             EXPECT_EQ(m.byte(rec(0) + kCommand), 0u);
         }},
        {"F3h, phase 2, a multitap: the state decides",
         [&](PadFrames& m) {
             idle_slots(m, 0);
             m.put8(kReplyArea0, 0xF3);
             m.put8(rec(0) + kType, 8);
             m.put8(rec(0) + kState, 0xFF);
             m.put8(rec(0) + kPhase, 2);
         },
         rec(0), 1, [&](PadFrames& m) { EXPECT_EQ(m.byte(rec(0) + kPhase), 2u); }},
        {"state 0", [&](PadFrames&) {}, rec(0), 0, [&](PadFrames& m) { cmd(m, rec(0), 0, 0, 0); }},
        {"state 1", [&](PadFrames& m) { m.put8(rec(0) + kState, 1); }, rec(0), 0,
         [&](PadFrames& m) { cmd(m, rec(0), 0x43, 1, 1); }},
        {"state 3, default step",
         [&](PadFrames& m) {
             m.put8(rec(0) + kState, 3);
             m.put8(rec(0) + kCurrentMode, 1);
         },
         rec(0), 0, [&](PadFrames& m) { cmd(m, rec(0), 0x4C, 1, 1); }},
        {"state 3, step_fn",
         [&](PadFrames& m) {
             m.put8(rec(0) + kState, 3);
             m.poke32(rec(0) + kStepFn, step_fn);
         },
         rec(0), 0,
         [&](PadFrames& m) {
             // The assertion must come first, since back() on an empty call log is undefined
             // behaviour.
             ASSERT_FALSE(m.calls.empty());
             EXPECT_EQ(m.calls.back().callee, step_fn);
             EXPECT_EQ(m.calls.back().a[0], rec(0));
         }},
        {"connector never re-queues",
         [&](PadFrames& m) {
             // The same loss as in the slot case with 45h, but on the connector's own record: the
             // command is not queued again.
             m.put8(rec(0) + kLastCommand, 0x45);
             m.poke32(kConnectorStatus, (u32)-3);
         },
         rec(0), 0, [&](PadFrames& m) { EXPECT_EQ(m.byte(rec(0) + kCommand), 0u); }},
    };
    for (const Case& c : cases) {
        // Setup starts from a fresh machine each time because every_block_end receives it as well;
        // state kept from an earlier run would make the compared texts differ for no reason.
        auto setup = [&] {
            fresh();
            play(step_fn, [](GameMachine&) {});
            c.prepare(*this);
        };
        auto go = [&] { run(kCommandStep, {c.subject}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        {
            SCOPED_TRACE(c.what);
            c.check(*this);
        }
        every_block_end(c.what, setup, go, [&] {
            std::string s = std::to_string(v0());
            // 0x960 / 0xF0 = 10 records go into the text, not just the subject, so a resumed run
            // that disturbs a neighbouring record is noticed too.
            for (u32 r = kRecord0; r < kRecord0 + 0x960; r += 0xF0) s += record_text(r);
            return s;
        });
    }
}

// Index 1 carries the command, with 42h in place of 0, and data starts at index 3. A poll at index
// 4 is data 1: its flag is on and it lies within two levels, so 0x11 goes out. Index 9 is data 6,
// beyond the six flags, and is sent without one. Past its data 4Dh is filled with FFh, 44h with 0.
TEST_F(PadFrames, TransmitByte) {
    struct Case {
        const char* what;
        u32 multitap;
        u8 index, command, data_len, level_len;
        u8 enable[6];
        u32 result;
    };
    // Levels: 0x10 + position; command data: 0xC0 + position.
    const Case cases[] = {
        {"position 1, nothing queued", 0, 1, 0, 0, 0, {}, 0x42},
        {"position 1, 43h queued", 0, 1, 0x43, 1, 0, {}, 0x43},
        {"position 0", 0, 0, 0x43, 1, 0, {}, 0},
        {"position 2", 0, 2, 0x43, 1, 0, {}, 0},
        {"poll, flag off", 0, 3, 0, 0, 2, {0, 1}, 0},
        {"poll, flag on", 0, 4, 0, 0, 2, {0, 1}, 0x11},
        {"poll, past the levels", 0, 4, 0, 0, 1, {0, 1}, 0},
        {"poll, position 6 without a flag", 0, 9, 0, 0, 8, {}, 0x16},
        {"4Dh data", 0, 8, 0x4D, 6, 0, {}, 0xC5},
        {"4Dh past its data", 0, 9, 0x4D, 6, 0, {}, 0xFF},
        {"44h data", 0, 4, 0x44, 2, 0, {}, 0xC1},
        {"44h past its data", 0, 5, 0x44, 2, 0, {}, 0},
        {"multitap position 3: slot 0's command", 1, 3, 0, 0, 0, {}, 0x42},
        {"multitap position 11: slot 1's command", 1, 11, 0x47, 1, 0, {}, 0x47},
        {"multitap position 4", 1, 4, 0x47, 1, 0, {}, 0},
        {"multitap position 34: slot 3, data 5", 1, 34, 0, 0, 6, {0, 0, 0, 0, 0, 1}, 0x15},
        {"multitap positions 0-2", 1, 1, 0x47, 1, 0, {}, 0},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            for (u32 i = 0; i < 8; ++i) put8(0x80110000u + i, (u8)(0x10 + i));
            for (u32 i = 0; i < 8; ++i) put8(0x80110010u + i, (u8)(0xC0 + i));
            std::vector<u32> targets = {rec(0)};
            if (c.multitap) targets = {slot(0, 0), slot(0, 1), slot(0, 2), slot(0, 3)};
            for (u32 r : targets) {
                // In a multitap frame each slot has eight bytes from index 3 on, so index 11
                // belongs to slot (11 - 3) / 8 = 1. Index 34 gives slot 3 with remainder 7, which
                // is data 5 after the slot's two leading bytes, hence level 0x15. The other slots
                // hold 4Bh, so reading the wrong slot's command shows in the result.
                const bool own = !c.multitap || r == slot(0, c.index < 3 ? 0 : (c.index - 3) / 8);
                put8(r + kCommand, own ? c.command : 0x4B);
                put8(r + kCommandDataLen, c.data_len);
                poke32(r + kCommandData, 0x80110010u);
                put8(r + kActuatorDataLen, c.level_len);
                poke32(r + kActuatorData, 0x80110000u);
                for (u32 k = 0; k < 6; ++k) put8(r + kActuatorEnable + k, c.enable[k]);
            }
            // The index is kept in the connector's record even for a multitap; the slot and the
            // position within it are worked out from it.
            put8(rec(0) + kTransmitIndex, c.index);
        };
        auto go = [&] { run(kTransmitByte, {rec(0), c.multitap}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        every_block_end(c.what, setup, go, [&] { return std::to_string(v0()); });
    }
}

// The flags say which level bytes may be sent, within a power budget of 60 shared by both ports.
// 30 + 30 = 60 fits and a further 1 does not; 40 + 40 leaves the second actuator off. One that
// costs 0 is on even when all 60 are used.
TEST_F(PadFrames, ActuatorOutput) {
    struct Entry {
        // With b2 at 0 the level byte is judged by its bit 0, so 0x02 asks for nothing and 0x03
        // does. The power is charged once per actuator, even if several positions belong to it.
        u8 b2, power;
    };
    struct Case {
        const char* what;
        u8 type;
        u16 mode_id;
        bool levels;
        u8 len;
        std::vector<u8> level;
        std::vector<Entry> table;
        // For each of the six level positions, the index of its actuator in the table, or FFh for
        // none.
        u8 slots[6];
        u32 power_before;
        u8 enable[6];
        u32 power_after;
    };
    // Marks a level position that belongs to no actuator.
    const u8 F = 0xFF;
    const Case cases[] = {
        {"40 + 40: one on", 7, 1, true, 2, {1, 1}, {{1, 40}, {1, 40}}, {0, 1, F, F, F, F}, 0, {1, 0, 0, 0, 0, 0}, 40},
        {"30 + 30: both", 7, 1, true, 2, {1, 1}, {{1, 30}, {1, 30}}, {0, 1, F, F, F, F}, 0, {1, 1, 0, 0, 0, 0}, 60},
        {"a third of 1 stays off", 7, 1, true, 3, {1, 1, 1}, {{1, 30}, {1, 30}, {1, 1}}, {0, 1, 2, F, F, F}, 0,
         {1, 1, 0, 0, 0, 0}, 60},
        {"budget carried from the other port", 7, 1, true, 1, {1}, {{1, 20}}, {0, F, F, F, F, F}, 50,
         {0, 0, 0, 0, 0, 0}, 50},
        {"power 0 always on", 7, 1, true, 1, {1}, {{1, 0}}, {0, F, F, F, F, F}, 60, {1, 0, 0, 0, 0, 0}, 60},
        {"two positions, charged once", 7, 1, true, 6, {0, 0, 0, 0, 9, 0}, {{1, 25}}, {F, 0, F, F, 0, F}, 0,
         {0, 1, 0, 0, 1, 0}, 25},
        {"bit-0 test: 0x02 not requested", 7, 1, true, 1, {2}, {{0, 5}}, {0, F, F, F, F, F}, 0, {0, 0, 0, 0, 0, 0},
         0},
        {"bit-0 test: 0x03 requested", 7, 1, true, 1, {3}, {{0, 5}}, {0, F, F, F, F, F}, 0, {1, 0, 0, 0, 0, 0}, 5},
        {"eight level bytes count six", 7, 1, true, 8, {1, 1, 1, 1, 1, 1, 1, 1}, {{1, 1}}, {0, 0, 0, 0, 0, 0}, 0,
         {1, 1, 1, 1, 1, 1}, 1},
        {"three level bytes", 7, 1, true, 3, {1, 1, 1}, {{1, 1}}, {0, 0, 0, 0, 0, 0}, 0, {1, 1, 1, 0, 0, 0}, 1},
        {"tables, no actuators", 7, 1, true, 2, {1, 1}, {}, {0, 1, F, F, F, F}, 0, {0, 0, 0, 0, 0, 0}, 0},
        {"tables, no levels, type 7", 7, 1, false, 2, {}, {{1, 1}}, {0, F, F, F, F, F}, 0, {0, 0, 0, 0, 0, 0}, 0},
        {"tables, no levels, type 3", 3, 1, false, 2, {}, {{1, 1}}, {0, F, F, F, F, F}, 0, {1, 0, 0, 0, 0, 0}, 0},
        {"type 7 rule at 50", 7, 0, true, 2, {0x40, 0x01}, {}, {F, F, F, F, F, F}, 50, {1, 1, 0, 0, 0, 0}, 60},
        {"type 7 rule at 51", 7, 0, true, 2, {0x40, 0x01}, {}, {F, F, F, F, F, F}, 51, {0, 0, 0, 0, 0, 0}, 51},
        {"type 7 rule 7F 01", 5, 0, true, 2, {0x7F, 0x01}, {}, {F, F, F, F, F, F}, 0, {1, 1, 0, 0, 0, 0}, 10},
        {"type 7 rule 80 01", 7, 0, true, 2, {0x80, 0x01}, {}, {F, F, F, F, F, F}, 0, {0, 0, 0, 0, 0, 0}, 0},
        {"type 7 rule 40 00", 7, 0, true, 2, {0x40, 0x00}, {}, {F, F, F, F, F, F}, 0, {0, 0, 0, 0, 0, 0}, 0},
        {"type 4, one level byte", 4, 0, true, 1, {1}, {}, {F, F, F, F, F, F}, 0, {1, 1, 1, 1, 1, 1}, 0},
        {"type 1 without tables", 1, 0, true, 2, {1, 1}, {}, {F, F, F, F, F, F}, 0, {1, 1, 1, 1, 1, 1}, 0},
    };
    const u32 r = rec(0), info = 0x80110100u, levels = 0x80110000u;
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            put8(r + kType, c.type);
            // Mode ID 0 selects the rules that work without actuator tables. For types 5 and 7
            // both bytes must fit: 40h or 7Fh first, then 01h; the pair costs 10, so it is allowed
            // at 50 and refused at 51. Types 1 and 4 get all six flags at no cost.
            put16(r + kCurrentModeId, c.mode_id);
            // A null pointer stands for no level data, although the length stays 2. Type 7 then
            // has all flags off, while type 3 still has the flag of its mapped position on.
            poke32(r + kActuatorData, c.levels ? levels : 0);
            put8(r + kActuatorDataLen, c.len);
            for (size_t i = 0; i < c.level.size(); ++i) put8(levels + (u32)i, c.level[i]);
            poke32(r + kActuatorInfo, info);
            put8(r + kActuatorCount, (u8)c.table.size());
            for (size_t i = 0; i < c.table.size(); ++i) {
                // Table entries are 5 bytes apart; the cases fill byte 2 and byte 3 of each. Entry
                // 1, for example, has its power at info + 8.
                put8(info + 5 * (u32)i + 2, c.table[i].b2);
                put8(info + 5 * (u32)i + 3, c.table[i].power);
            }
            for (u32 k = 0; k < 6; ++k) put8(r + kActuatorSlots + k, c.slots[k]);
            // 7 is not among the expected flags, so a position that the routine fails to write is
            // noticed even where the right value is 0.
            for (u32 k = 0; k < 6; ++k) put8(r + kActuatorEnable + k, 7);
            poke32(kPower, c.power_before);
        };
        auto go = [&] { run(kActuatorOutput, {r}); };
        setup();
        go();
        EXPECT_EQ(bytes_at(r + kActuatorEnable, 6), std::vector<u8>(c.enable, c.enable + 6)) << c.what;
        EXPECT_EQ(ram32(kPower), c.power_after) << c.what;
        every_block_end(c.what, setup, go, [&] { return bytes_text(r + kActuatorEnable, 6) + std::to_string(ram32(kPower)); });
    }
}

// Runs each of the first four steps of an exchange on its own, with the routines they call
// replaced by recorders. From entry 1 on, a step waits for the acknowledge of the previous byte
// before it sends the next, so without it the baud write is the last output and the result is -2.
TEST_F(PadFrames, OpeningSteps) {
    const u32 hook_a = 0x80100400u, hook_b = 0x80100500u;
    struct Case {
        const char* what;
        u32 entry;
        std::function<void(PadFrames&)> prepare;
        u32 result;
        // Each write reads as the low address byte, the value and the width in bits: "4e:88/16 "
        // is 88h written to the 16-bit baud register at 1F80104Eh, and "40:42/8 " a 42h sent as
        // data.
        const char* io;        // data and baud writes
        const char* callees;   // c command step, a/b frame hooks, o actuator output, t transmit byte
        std::function<void(PadFrames&)> check;
    };
    // Prepares a complete answer: status 3 for transmitter ready and byte received, the byte
    // itself, and interrupt 7 as its acknowledge. The cases without an acknowledge set the status
    // alone.
    auto answer = [](PadFrames& m, u32 byte) {
        m.sio_answers(kSioStat, {3});
        m.sio_answers(kSioData, {byte});
        psx_irq_raise(7, 0);
    };
    const Case cases[] = {
        {"entry 0", kEntry0,
         [&](PadFrames& m) {
             m.put8(kReplyArea0, 0x41);
             m.step_result = 1;
             m.sio_answers(kSioStat, {1});
             m.sio_answers(kSioData, {0x99});
             m.poke32(kTimeoutLimitWord, 0);
         },
         0x99, "40:1/8 ", "c",
         [&](PadFrames& m) {
             // The command step's return value is kept here for the following entries: when it is
             // set, entry 1 steps slots 0 and 1, and entry 2 slots 2 and 3.
             EXPECT_EQ(m.ram32(kSlotStepsWanted), 1u);
             EXPECT_EQ(m.byte(kReplyArea0), 0u);
             EXPECT_EQ(m.byte(rec(0) + kReplyIndex), 0xFFu);
         }},
        {"entry 1, first connector, hooks on, slot steps", kEntry1,
         [&](PadFrames& m) {
             m.poke32(kFrameHookEnable, 1);
             m.poke32(kSlotStepsWanted, 1);
             answer(m, 0xFF);
         },
         0xFF, "4e:88/16 40:42/8 ", "abcc",
         [&](PadFrames& m) {
             EXPECT_EQ(m.calls[0].a[0], rec(0)) << "frame_hook_a gets the record";
             EXPECT_EQ(m.calls[2].a[0], slot(0, 0));
             EXPECT_EQ(m.calls[3].a[0], slot(0, 1));
         }},
        {"entry 1, other connector", kEntry1,
         [&](PadFrames& m) {
             m.poke32(kFrameHookEnable, 1);
             // With connector 1 current the two frame hooks are not called, although they are
             // enabled.
             m.poke32(kCurrent, 1);
             m.put8(rec(0) + kCommand, 0x43);
             answer(m, 0xFF);
         },
         0xFF, "4e:88/16 40:43/8 ", "", nullptr},
        {"entry 1, hooks off", kEntry1,
         [&](PadFrames& m) { answer(m, 0xFF); }, 0xFF, "4e:88/16 40:42/8 ", "", nullptr},
        {"entry 1, no acknowledge", kEntry1,
         [&](PadFrames& m) {
             m.sio_answers(kSioStat, {3});
         },
         (u32)-2, "4e:88/16 ", "", nullptr},
        {"entry 2, ID 41h", kEntry2, [&](PadFrames& m) { answer(m, 0x41); }, 0, "4e:88/16 40:1/8 ", "",
         [&](PadFrames& m) { EXPECT_EQ(m.ram32(kDataBytesLeft), 2u); }},
        {"entry 2, ID 73h", kEntry2, [&](PadFrames& m) { answer(m, 0x73); }, 0, "4e:88/16 40:1/8 ", "",
         [&](PadFrames& m) { EXPECT_EQ(m.ram32(kDataBytesLeft), 6u); }},
        {"entry 2, ID F3h, command queued", kEntry2,
         [&](PadFrames& m) {
             // A queued command changes the third byte from 1 to 0. The length comes from the low
             // digit of the ID, in units of two bytes: F3h gives 3 * 2 = 6, as 73h does, and 41h
             // gives 2.
             answer(m, 0xF3);
             m.put8(rec(0) + kCommand, 0x45);
         },
         0, "4e:88/16 40:0/8 ", "", [&](PadFrames& m) { EXPECT_EQ(m.ram32(kDataBytesLeft), 6u); }},
        {"entry 2, ID 80h, slot steps", kEntry2,
         [&](PadFrames& m) {
             // The low digit of 80h is 0, which counts as 16 units: 16 * 2 = 32 bytes, eight for
             // each of the four slots. This ID also switches the baud value to 22h.
             answer(m, 0x80);
             m.poke32(kSlotStepsWanted, 1);
         },
         0, "4e:22/16 40:1/8 ", "cc",
         [&](PadFrames& m) {
             EXPECT_EQ(m.ram32(kDataBytesLeft), 32u);
             EXPECT_EQ(m.calls[0].a[0], slot(0, 2));
             EXPECT_EQ(m.calls[1].a[0], slot(0, 3));
         }},
        {"entry 2, no acknowledge", kEntry2,
         [&](PadFrames& m) {
             m.sio_answers(kSioStat, {3});
             // The 9 must survive: without an acknowledge the step ends before it works out a new
             // length.
             m.poke32(kDataBytesLeft, 9);
         },
         (u32)-2, "4e:88/16 ", "", [&](PadFrames& m) { EXPECT_EQ(m.ram32(kDataBytesLeft), 9u); }},
        {"entry 3, 5Ah, pad with valid data", kEntry3,
         [&](PadFrames& m) {
             m.put8(kReplyArea0, 0x41);
             m.put8(rec(0) + kReplyIndex, 1);
             // A 0 in this byte marks the pad's data as valid, and the actuator output runs only
             // then; the next case leaves it out and expects no 'o'.
             m.put8(0x80100000u, 0);
             answer(m, 0x5A);
         },
         0x5A, "4e:88/16 40:34/8 ", "ot",
         [&](PadFrames& m) {
             EXPECT_EQ(m.ram32(kMultitapActive), 0u);
             EXPECT_EQ(m.calls[1].a[1], 0u);
         }},
        {"entry 3, 00h accepted, no valid data", kEntry3,
         [&](PadFrames& m) {
             m.put8(kReplyArea0, 0x41);
             m.put8(rec(0) + kReplyIndex, 1);
             answer(m, 0x00);
         },
         0, "4e:88/16 40:34/8 ", "t", nullptr},
        {"entry 3, FFh", kEntry3,
         [&](PadFrames& m) {
             m.put8(kReplyArea0, 0x41);
             m.put8(rec(0) + kReplyIndex, 1);
             // 5Ah and 00h pass as the third answer, FFh ends in -4. The next byte has gone out by
             // then, so the expected writes are the same.
             answer(m, 0xFF);
         },
         (u32)-4, "4e:88/16 40:34/8 ", "t", nullptr},
        {"entry 3, multitap frame", kEntry3,
         [&](PadFrames& m) {
             m.put8(kReplyArea0, 0x80);
             m.put8(rec(0) + kReplyIndex, 1);
             m.put8(0x80100000u, 0);
             answer(m, 0x5A);
         },
         0x5A, "4e:88/16 40:34/8 ", "t",
         [&](PadFrames& m) {
             EXPECT_EQ(m.ram32(kMultitapActive), 1u);
             EXPECT_EQ(m.calls[0].a[1], 1u);
         }},
        {"entry 3, multitap with a command", kEntry3,
         [&](PadFrames& m) {
             m.put8(kReplyArea0, 0x80);
             m.put8(rec(0) + kReplyIndex, 1);
             // A command queued for the connector itself turns the frame back into the plain
             // layout, even though the ID is 80h.
             m.put8(rec(0) + kCommand, 0x43);
             m.put8(0x80100000u, 0);
             answer(m, 0x5A);
         },
         0x5A, "4e:88/16 40:34/8 ", "t", [&](PadFrames& m) { EXPECT_EQ(m.ram32(kMultitapActive), 0u); }},
    };
    for (const Case& c : cases) {
        std::string seen;
        auto setup = [&] {
            fresh();
            seen.clear();
            step_result = 0;
            poke32(kFrameHookA, hook_a);
            poke32(kFrameHookB, hook_b);
            // The defaults come before prepare, so that a case can override them, as entry 0 does
            // with step_result and entry 3 with the reply index.
            put8(rec(0) + kReplyIndex, 0);
            c.prepare(*this);
            play(hook_a, [&](GameMachine&) { seen += 'a'; });
            play(hook_b, [&](GameMachine&) { seen += 'b'; });
            play(kCommandStep, [&](GameMachine&) {
                seen += 'c';
                ctx.gpr[2] = step_result;
            });
            play(kActuatorOutput, [&](GameMachine&) { seen += 'o'; });
            play(kTransmitByte, [&](GameMachine&) {
                seen += 't';
                // The return value is wider than a byte on purpose: the expected "40:34/8 " shows
                // that just its low byte is sent.
                ctx.gpr[2] = 0x1234;
            });
            // Drops what the preparation wrote, so that the compared text starts with the entry's
            // own writes.
            g_mmio.writes.clear();
        };
        auto go = [&] { run(c.entry, {rec(0)}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        EXPECT_EQ(io_text(0x1F801040u, 0x1F801050u), c.io) << c.what;
        EXPECT_EQ(seen, c.callees) << c.what;
        if (c.check) {
            SCOPED_TRACE(c.what);
            c.check(*this);
        }
        every_block_end(c.what, setup, go, [&] {
            return std::to_string(v0()) + io_text() + seen + bytes_text(kReplyArea0, 4) +
                   std::to_string(ram32(kDataBytesLeft)) + std::to_string(ram32(kMultitapActive));
        });
    }
    // A slot record passes the actuator preparation only with prev_command 0.
    for (u8 prev : {0, 0x45}) {
        fresh();
        seen_hooks.clear();
        const u32 s = slot(0, 0);
        put8(s + kReplyIndex, 1);
        put8(s + kPrevCommand, prev);
        // The last command is 0 in both rounds, so the previous command is the one thing that can
        // decide between "o" and nothing.
        put8(s + kLastCommand, 0);
        put8(0x80100002u, 0);
        answer(*this, 0x5A);
        play(kActuatorOutput, [&](GameMachine&) { seen_hooks += 'o'; });
        play(kTransmitByte, [&](GameMachine&) { ctx.gpr[2] = 0; });
        run(kEntry3, {s});
        EXPECT_EQ(seen_hooks, prev ? "" : "o") << "prev_command " << (u32)prev;
    }
}

}  // namespace
}  // namespace game_test

#include "sdk_pad/fake_multitap.h"

namespace game_test {
namespace {

using namespace pad;

// Runs the library's whole interrupt handler against the fake adaptor, so that the opening steps,
// the pacing and the acknowledges work together instead of being set up one at a time.
class PadMultitap : public PadMachine {
protected:
    void TearDown() override {
        // The adaptor is a global that sees every scripted SIO write; a fresh one is off and
        // cannot answer in a later test.
        g_fake_multitap = FakeMultitap{};
        PadMachine::TearDown();
    }
    // Copied while the handler runs: the first three when the data phase is entered, the codes
    // from the first argument of each connector step. An empty reply therefore means that the data
    // phase was not reached.
    struct Seen {
        u32 data_bytes_left = 0, multitap_active = 0;
        std::string reply;
        std::vector<u32> codes;
    } seen;
    // A VBlank run of connector 0 only, with a multitap answering; the data
    // phase and the connector step are played (they end the exchange).
    void frame(bool never_receive) {
        fresh();
        seen = Seen{};
        g_fake_multitap = FakeMultitap{};
        g_fake_multitap.on = true;
        g_fake_multitap.never_receive = never_receive;
        poke32(kFirst, 0);
        poke32(kLast, 0);
        put8(rec(0) + kType, 8);
        put8(rec(0) + kState, 0xFF);
        // With every slot idle the connector's command step returns 1, which makes entries 1 and 2
        // step the slots.
        for (u32 s = 0; s < 4; ++s) put8(slot(0, s) + kState, 0xFF);
        // Stands in for the end of an exchange: the current connector goes from 0 to 1, past the
        // last one, and the byte step is cleared.
        auto end_exchange = [this] {
            poke32(kCurrent, ram32(kCurrent) + 1);
            poke32(kByteStepWord, 0);
        };
        play(kEntry4, [this, end_exchange](GameMachine&) {
            seen.data_bytes_left = ram32(kDataBytesLeft);
            seen.multitap_active = ram32(kMultitapActive);
            seen.reply = bytes_text(kReplyArea0, 2);
            end_exchange();
            ctx.gpr[2] = 0;
        });
        play(kConnectorStep, [this, end_exchange](GameMachine&) {
            seen.codes.push_back(ctx.gpr[4]);
            end_exchange();
        });
        // These two run for real but still appear in the call log, which the tests read for the
        // time-out argument and the order of the steps.
        let_run(kTimeoutStart);
        let_run(kCommandStep);
        g_mmio.writes.clear();
        run(kHandler, {1});
    }
};

TEST_F(PadMultitap, AdaptorFrameOpensInMultitapLayout) {
    frame(false);
    EXPECT_EQ(seen.codes, std::vector<u32>{}) << "the exchange reached the data phase";
    EXPECT_EQ(seen.reply, "80 5a ");
    EXPECT_EQ(seen.data_bytes_left, 32u);
    EXPECT_EQ(seen.multitap_active, 1u);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].callee, kTimeoutStart);
    EXPECT_EQ(calls[0].a[0], 0x50u) << "the adaptor's shorter first time-out";
    std::vector<u32> stepped;
    for (const GuestCall& c : calls)
        if (c.callee == kCommandStep) stepped.push_back(c.a[0]);
    // The order follows the entries: the connector in entry 0, slots 0 and 1 in entry 1, slots 2
    // and 3 in entry 2 once the ID 80h is in.
    EXPECT_EQ(stepped, (std::vector<u32>{rec(0), slot(0, 0), slot(0, 1), slot(0, 2), slot(0, 3)}))
        << "no slot requests: all four slot steps run";
    const std::string io = io_text();
    EXPECT_NE(io.find("4a:1003/16 40:1/8 "), std::string::npos) << io;
    EXPECT_NE(io.find("4e:88/16 40:42/8 "), std::string::npos) << io;
    // The ID arrives with the third byte's exchange: baud 0x22 at once, and
    // the third byte acknowledged right after it is written.
    EXPECT_NE(io.find("4e:22/16 40:1/8 70:ffffff7f/32 4a:1013/16 "), std::string::npos) << io;
    EXPECT_NE(io.rfind("4e:88/16"), std::string::npos);
}

// The adaptor keeps answering status 1, transmitter ready with no byte received, and raises no
// acknowledge. The exchange has to give up by itself and hand -2 to the connector step exactly
// once.
TEST_F(PadMultitap, AdaptorThatNeverDeliversEndsWithTheTimeOutCode) {
    frame(true);
    EXPECT_EQ(seen.codes, std::vector<u32>{(u32)-2}) << "the paced exchange's code";
    EXPECT_TRUE(seen.reply.empty()) << "no data phase";
    EXPECT_NE(io_text().find("4e:88/16"), std::string::npos) << "the handler returned after its baud reload";
}

}  // namespace
}  // namespace game_test
