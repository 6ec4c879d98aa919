// The kernel CD-ROM driver's routines called directly against a scripted
// CD-ROM controller (a test double of its four registers, defined here in
// place of the real one): the interrupt entry's acknowledges, the answers in
// every state the handlers test, data end and error answers, the sector
// transfer and the DMA completion check, the interrupt handlers, the handler
// records, and an initialisation the controller never answers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <deque>
#include <functional>
#include <vector>

#include "bios/bios_machine.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "debug/crash/crash_report.h"

namespace {

// One logged access to a controller register. For a write to register 0, index holds the value in
// force before that write, because the log entry is made first.
struct CdAccess {
    bool write;
    uint32_t reg, index, value;
};
std::vector<CdAccess> g_cd;
// A status of 0x18 lets commands and parameters through. Tests set 0x08 instead, with bit 4 clear,
// to present a full parameter FIFO.
uint32_t g_index = 0, g_flags = 0, g_status = 0x18;
std::deque<uint8_t> g_answer;

}  // namespace

// Takes the place of the real controller's read function, so each driver load from the four
// registers ends here and is logged. Register 2 is not scripted and reads as 0.
int cdrom_read(uint32_t address) {
    const uint32_t reg = address & 3u;
    uint32_t v = 0;
    if (reg == 0) {
        v = (g_index & 3u) | g_status;
    } else if (reg == 1) {
        // Reading past the scripted answer gives 0 and is still logged, so a handler that reads
        // too many bytes shows up in the count from reads(1), not in a failure here.
        if (!g_answer.empty()) {
            v = g_answer.front();
            g_answer.pop_front();
        }
    } else if (reg == 3) {
        // At index 1 the register shows the pending flags with the top three bits set, so flags
        // 0x03 read as 0xE3. The driver's own copy is later compared with this full value. At any
        // other index the answer is a fixed 0x1F.
        v = g_index == 1 ? (0xE0u | g_flags) : 0x1Fu;
    }
    g_cd.push_back({false, reg, g_index, v});
    return (int)v;
}
// Logs the access before applying it, so the index stored with it is the one the driver had
// selected when it wrote.
void cdrom_write(uint32_t address, uint32_t value) {
    const uint32_t reg = address & 3u;
    g_cd.push_back({true, reg, g_index, value & 0xFFu});
    if (reg == 0) g_index = value & 3u;
    // Writing ones clears those flags. With 0x1B pending, a write of 7 leaves 0x18, and the second
    // write of 0x18 leaves 0.
    if (reg == 3 && g_index == 1) g_flags &= ~value;
}

namespace bios_test {
namespace {

// RAM addresses of the driver's own words. The tests set them to put the driver into a state
// without going through the commands that lead there, then read them back. In kState and kSaved,
// 0xFFFF means idle and nothing put aside.
constexpr u32 kState = 0x5F10, kSaved = 0x5F0C, kRepos = 0x5F08, kWords = 0x5F04, kAnswerPtr = 0x5F00,
              kLeft = 0x5EFC, kCountdown = 0x5EF8, kBuffer = 0x5EF4, kMode = 0x5EF0, kRetry = 0x5EE8,
              kInitResult = 0x5EE4;
// The order matters: entry i belongs to event block i, and delivered() reports in this order, so
// expected lists must be written in ascending order.
constexpr u32 kSpecs[] = {0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x8000};

// Fixture that enters driver routines at their addresses and judges them by three things: the
// driver words in RAM, the event blocks marked as delivered and the log of controller accesses.
class CdDriverDirect : public BiosMachine {
protected:
    // Table-driven tests call this again for each case, so it must reset the scripted controller
    // as well as the machine. Otherwise delivered events and flags would carry over from the case
    // before.
    void SetUp() override {
        BiosMachine::SetUp();
        g_cd.clear();
        g_index = 0;
        g_flags = 0;
        g_status = 0x18;
        g_answer.clear();
        // One ready-mode event block per CD spec.
        for (u32 i = 0; i < 7; ++i) {
            const u32 h = kernel_call(0xB0, 0x08, 0xF0000003u, kSpecs[i], 0x2000, 0);
            // The low half of the handle is the block number. delivered() computes block addresses
            // from i, so a block opened out of order would be reported under the wrong spec.
            ASSERT_EQ(h & 0xFFFFu, i);
            kernel_call(0xB0, 0x0C, h);
        }
        g_cd.clear();
    }
    // Lists the specs whose block status, the word at offset 4 of each 28-byte block, is 0x4000.
    // Looking does not reset the status, so deliveries add up until SetUp runs or a test rewrites
    // the word.
    std::vector<u32> delivered() const {
        std::vector<u32> out;
        for (u32 i = 0; i < 7; ++i)
            if (ram32(kEvents + 28 * i + 4) == 0x4000u) out.push_back(kSpecs[i]);
        return out;
    }
    // The CD interrupt pending and enabled, the controller holding flags and
    // an answer; then the entry as the kernel's walk calls it.
    u32 interrupt(u32 flags, std::vector<u8> answer) {
        g_flags = flags;
        g_answer.assign(answer.begin(), answer.end());
        // Mask 0x0C enables the CD interrupt (bit 2) and the DMA interrupt (bit 3).
        psx_write_word(0x1F801074u, 0x0Cu);
        psx_irq_raise(2, 0);
        // Empties the log so that writes() and reads() describe this one interrupt, even when a
        // test calls interrupt() several times in a row.
        g_cd.clear();
        call(0xA8Cu);
        return ctx.gpr[2];
    }
    // Values written to one register under one index, in order. The index has to match because it
    // changes a register's meaning: writes(1, 0) gives commands, writes(2, 0) parameters and
    // writes(3, 1) acknowledges.
    std::vector<u32> writes(u32 reg, u32 index) const {
        std::vector<u32> out;
        for (const CdAccess& a : g_cd)
            if (a.write && a.reg == reg && a.index == index) out.push_back(a.value);
        return out;
    }
    // Counts reads under any index. reads(1) therefore tells how many answer bytes the driver
    // took.
    u32 reads(u32 reg) const {
        u32 n = 0;
        for (const CdAccess& a : g_cd) n += !a.write && a.reg == reg;
        return n;
    }
    // Sets the current state and the state of a read put aside by another command. Leaving out the
    // second argument means that nothing is put aside.
    void state(u32 s, u32 saved = 0xFFFF) {
        poke32(kState, s);
        poke32(kSaved, saved);
    }
};

TEST_F(CdDriverDirect, EntryAcknowledgesAndPicksTheTypeHandler) {
    struct Case {
        u32 flags;
        std::vector<u32> acks;  // values written to register 3 with index 1
        bool handler;           // the acknowledge handler ran (spec 0x200 in idle)
    };
    // The low three bits select the handler and are acknowledged together with 7; bits 3 and 4 get
    // a write of their own. So 0x1B gives 7 then 0x18, 0x10 gives a single write of 0x10, and 0x06
    // is acknowledged although no handler runs.
    const Case cases[] = {{0x03, {7}, true}, {0x1B, {7, 0x18}, true}, {0x10, {0x10}, false}, {0x06, {7}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        SetUp();
        state(0xFFFF);
        // A non-zero marker, so that the driver's store of 0 at address 0 can be seen.
        poke32(0, 0xDEADBEEFu);
        EXPECT_EQ(interrupt(c.flags, {0x02}), 1u);
        EXPECT_EQ(writes(3, 1), c.acks);
        EXPECT_EQ(ram8(0x5EE0), 0xE0u | c.flags) << "the flag copy: the register as read";
        EXPECT_EQ(ram32(0), 0u) << "the zero stores at address 0";
        EXPECT_EQ(delivered(), c.handler ? std::vector<u32>{0x200} : std::vector<u32>{});
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << "the frame is dropped";
    }
    // Masked: nothing is read or written, the answer is 0.
    SetUp();
    // Calls the entry directly because interrupt() would enable the CD bit again. Here the CD
    // interrupt is pending while the mask lets just the DMA bit through.
    psx_write_word(0x1F801074u, 0x08u);
    psx_irq_raise(2, 0);
    g_flags = 3;
    call(0xA8Cu);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_TRUE(g_cd.empty());
}

TEST_F(CdDriverDirect, DataReadyInEachState) {
    struct Case {
        u32 state, saved;
        std::vector<u32> specs;
        bool report, transfer;
    };
    // Three outcomes are covered. A read with transfer, current or put aside behind 0x15, moves a
    // sector and raises no event. States 3 and 4 copy an eight-byte report and raise 0x40. The
    // others raise one event and leave the buffer alone.
    const Case cases[] = {
        {0xF6, 0xFFFF, {}, false, true},     {0xFB, 0xFFFF, {}, false, true},
        {0x15, 0xF6, {}, false, true},       {0x4, 0xFFFF, {0x40}, true, false},
        {0x3, 0xFFFF, {0x40}, true, false},  {0xFFFF, 0xFFFF, {0x200}, false, false},
        {0x0CCC, 0xFFFF, {0x200}, false, false}, {0x0FFF, 0xFFFF, {0x200}, false, false},
        {0x15, 0xEB, {0x40}, false, false},  {0xE6, 0xFFFF, {0x40}, false, false},
        {0xEB, 0xFFFF, {0x40}, false, false}, {0x0, 0xFFFF, {0x200}, false, false},
        {0x20, 0xFFFF, {0x200}, false, false}, {0xFE, 0xFFFF, {0x200}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.state << "/" << c.saved);
        SetUp();
        state(c.state, c.saved);
        // Five sectors left keeps this clear of the last-sector path, which would change the
        // state. A sector of 0x200 words is 0x800 bytes, so the buffer address must move from
        // 0x80000 to 0x80800.
        poke32(kLeft, 5);
        poke32(kWords, 0x200);
        poke32(kBuffer, 0x80000u);
        // Fills the report area with 0xAA so that bytes the driver did not write can be told from
        // copied ones.
        poke_bytes(0x4BE8, std::vector<u8>(8, 0xAA));
        EXPECT_EQ(interrupt(0x01, {0x22, 1, 2, 3, 4, 5, 6, 7}), 1u);
        EXPECT_EQ(delivered(), c.specs);
        for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ram8(0x4BE8 + i), c.report ? (i ? i : 0x22) : 0xAA);
        EXPECT_EQ(reads(1), c.report ? 8u : 1u);
        EXPECT_EQ(ram32(kLeft), c.transfer ? 4u : 5u);
        EXPECT_EQ(ram32(kBuffer), c.transfer ? 0x80800u : 0x80000u);
        EXPECT_EQ(ram32(kState), c.state);
    }
}

TEST_F(CdDriverDirect, CompleteInEachState) {
    struct Case {
        u32 state, saved;
        std::vector<u32> specs;
        u32 state_after, saved_after;
    };
    // The pairs show when a put-aside state is dropped. Completion in 0x15, 0x16, 0x8 or 0x9
    // clears a saved 0xE6, 0xEB, 0x3 or 0x4, while a saved 0xF6 survives 0x15. Completion in 0xFE
    // or 0x13 leaves a saved 0xE6 in place.
    const Case cases[] = {
        {0x0CCC, 0xFFFF, {}, 0xFFFF, 0xFFFF},    {0xFFFF, 0xFFFF, {0x200}, 0xFFFF, 0xFFFF},
        {0x15, 0xE6, {0x20}, 0xFFFF, 0xFFFF},    {0x15, 0xF6, {0x20}, 0xFFFF, 0xF6},
        {0x16, 0x4, {0x20}, 0xFFFF, 0xFFFF},     {0x8, 0xEB, {0x20}, 0xFFFF, 0xFFFF},
        {0x9, 0x3, {0x20}, 0xFFFF, 0xFFFF},      {0x0FFF, 0xFFFF, {0x20}, 0xFFFF, 0xFFFF},
        {0xFE, 0xE6, {0x20}, 0xFFFF, 0xE6},      {0x0, 0xFFFF, {0x20}, 0xFFFF, 0xFFFF},
        {0x0DDD, 0xFFFF, {0x8000}, 0xFFFF, 0xFFFF}, {0x13, 0xE6, {0x20}, 0xFFFF, 0xE6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.state << "/" << c.saved);
        SetUp();
        state(c.state, c.saved);
        // Starting from 1 and 0 makes both changes visible: the end of a recovery (0x0DDD) clears
        // the retry word, and the end of the initialisation's reset (0x0CCC) sets the result to 1
        // without an event.
        poke32(kRetry, 1);
        poke32(kInitResult, 0);
        EXPECT_EQ(interrupt(0x02, {0x02}), 1u);
        EXPECT_EQ(delivered(), c.specs);
        EXPECT_EQ(ram32(kState), c.state_after);
        EXPECT_EQ(ram32(kSaved), c.saved_after);
        EXPECT_EQ(ram32(kInitResult), c.state == 0x0CCC ? 1u : 0u);
        EXPECT_EQ(ram32(kRetry), c.state == 0x0DDD ? 0u : 1u);
        EXPECT_TRUE(writes(1, 0).empty()) << "no command";
    }
    // State 0x12: command 0x14 for track 0 with the parameter 0, or the
    // re-initialisation when the parameter FIFO is full.
    SetUp();
    state(0x12);
    EXPECT_EQ(interrupt(0x02, {0x02}), 1u);
    EXPECT_EQ(ram32(kState), 0x0F14u);
    EXPECT_EQ(writes(2, 0), std::vector<u32>{0});
    EXPECT_EQ(writes(1, 0), std::vector<u32>{0x14});
    EXPECT_TRUE(delivered().empty());
    SetUp();
    state(0x12);
    // Bit 4 is now clear, so the parameter cannot be sent. The driver falls back to command 0x0A
    // in state 0x0DDD and stores 0x01 and 0x80 as the error bytes itself, since the controller
    // reported none.
    g_status = 0x08;
    EXPECT_EQ(interrupt(0x02, {0x02}), 1u);
    EXPECT_EQ(ram32(kState), 0x0DDDu);
    EXPECT_EQ(writes(1, 0), std::vector<u32>{0x0A});
    EXPECT_EQ(ram8(0x5EED), 0x01u);
    EXPECT_EQ(ram8(0x5EEC), 0x80u);
}

TEST_F(CdDriverDirect, AcknowledgeInEachState) {
    struct Case {
        u32 state;
        std::vector<u32> specs, commands;
        u32 state_after;
    };
    // An acknowledge can chain, finish or wait. 0xF2 and 0xE2 send the next command and take its
    // number as their state; 0x0E and 0x50 end in idle with event 0x20; states such as 0x15 stay
    // put until a later answer.
    const Case cases[] = {
        {0xF2, {}, {0x15}, 0x15},         {0xE2, {}, {0x16}, 0x16},      {0x0CCC, {}, {}, 0x0CCC},
        {0x0DDD, {}, {}, 0x0DDD},         {0x0FFF, {}, {}, 0x0FFF},      {0xFFFF, {0x200}, {}, 0xFFFF},
        {0x30, {}, {}, 0x30},             {0xE3, {}, {}, 0xE3},          {0x0, {}, {}, 0x0},
        {0x0E, {0x20}, {}, 0xFFFF},       {0x15, {}, {}, 0x15},          {0x50, {0x20}, {}, 0xFFFF},
        {0xF7, {}, {}, 0xF7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.state);
        SetUp();
        state(c.state);
        // Two spare bytes follow the status byte, so reading more than one would show in the read
        // count.
        EXPECT_EQ(interrupt(0x03, {0x02, 9, 9}), 1u);
        EXPECT_EQ(delivered(), c.specs);
        EXPECT_EQ(writes(1, 0), c.commands);
        EXPECT_TRUE(writes(2, 0).empty()) << "no parameter";
        EXPECT_EQ(ram32(kState), c.state_after);
        EXPECT_EQ(reads(1), 1u) << "only the status byte";
    }
    // Status query: the byte where the pointer says.
    SetUp();
    state(1);
    // The word is filled with 0xEE first to prove that a single byte is stored: 0xEEEEEEEE becomes
    // 0xEEEEEE12.
    poke32(kAnswerPtr, 0x7000);
    poke32(0x7000, 0xEEEEEEEEu);
    EXPECT_EQ(interrupt(0x03, {0x12}), 1u);
    EXPECT_EQ(ram32(0x7000), 0xEEEEEE12u);
    EXPECT_EQ(ram32(kState), 0xFFFFu);
    EXPECT_EQ(delivered(), std::vector<u32>{0x20});
    // A read's set mode: read command 0x06, or 0x1B with mode bit 8.
    for (u32 mode : {0x80u, 0x1A0u}) {
        SetUp();
        state(0xFE);
        poke32(kMode, mode);
        EXPECT_EQ(interrupt(0x03, {0x02}), 1u);
        // Bit 8 does not fit in the mode byte sent to the controller; it selects the read command
        // here. Mode 0x1A0 has it, giving 0x1B and state 0xFB; 0x80 does not, giving 0x06 and
        // 0xF6.
        EXPECT_EQ(writes(1, 0), std::vector<u32>{mode & 0x100 ? 0x1Bu : 0x06u});
        EXPECT_EQ(ram32(kState), mode & 0x100 ? 0xFBu : 0xF6u);
    }
    // The read command's acknowledge sets the reposition flag.
    for (u32 s : {0xF6u, 0xFBu, 0xE6u, 0xEBu}) {
        SetUp();
        state(s);
        poke32(kRepos, 0);
        EXPECT_EQ(interrupt(0x03, {0x02}), 1u);
        // CommandRoutinesAndTheirRefusals shows the other side: a position command during a read
        // is refused while this flag is 0.
        EXPECT_EQ(ram32(kRepos), 1u);
        EXPECT_EQ(ram32(kState), s);
    }
}

TEST_F(CdDriverDirect, DataEndAndErrorAnswers) {
    struct Case {
        u32 state, countdown;
        std::vector<u32> specs;
        u32 state_after;
    };
    // Event 0x80 reports a read cut short. It needs a transfer read with sectors still counted, so
    // 0xF6 with 3 raises it and 0xF6 with 0 does not. State 4 raises 0x80 alone, whatever the zero
    // countdown, and 0x15 keeps its state because its own command is still open.
    const Case ends[] = {
        {0xF6, 3, {0x80, 0x200}, 0xFFFF}, {0xF6, 0, {0x200}, 0xFFFF}, {0xFB, 1, {0x80, 0x200}, 0xFFFF},
        {0x15, 3, {0x200}, 0x15},         {0x4, 0, {0x80}, 0xFFFF},   {0xE6, 2, {0x200}, 0xFFFF},
        {0xFFFF, 2, {0x200}, 0xFFFF},
    };
    for (const Case& c : ends) {
        SCOPED_TRACE(testing::Message() << std::hex << c.state << "/" << c.countdown);
        SetUp();
        state(c.state);
        poke32(kCountdown, c.countdown);
        EXPECT_EQ(interrupt(0x04, {0x02}), 1u);
        EXPECT_EQ(delivered(), c.specs);
        EXPECT_EQ(ram32(kState), c.state_after);
        // The handler tests the countdown but leaves it as it was.
        EXPECT_EQ(ram32(kCountdown), c.countdown);
    }
    // A read put aside by a position command ends too.
    SetUp();
    // The read sits in the saved word here. Its end clears that word and raises both events, while
    // the position command in 0x15 carries on.
    state(0x15, 0xF6);
    poke32(kCountdown, 2);
    EXPECT_EQ(interrupt(0x04, {0x02}), 1u);
    EXPECT_EQ(delivered(), (std::vector<u32>{0x80, 0x200}));
    EXPECT_EQ(ram32(kSaved), 0xFFFFu);
    EXPECT_EQ(ram32(kState), 0x15u);

    // Error during a read: one reset; a second error ends the recovery.
    SetUp();
    // The retry word decides between the two paths. At 0 the error starts a reset, sets the word
    // to 1, drops the put-aside read and tells nobody yet. At 1 the driver gives up: idle, retry
    // word back to 0, no further command and event 0x8000.
    state(0xF6, 0xE6);
    poke32(kRetry, 0);
    EXPECT_EQ(interrupt(0x05, {0x11, 0x80}), 1u);
    EXPECT_EQ(ram8(0x5EED), 0x11u);
    EXPECT_EQ(ram8(0x5EEC), 0x80u);
    EXPECT_EQ(writes(1, 0), std::vector<u32>{0x0A});
    EXPECT_EQ(ram32(kState), 0x0DDDu);
    EXPECT_EQ(ram32(kRetry), 1u);
    EXPECT_EQ(ram32(kSaved), 0xFFFFu);
    EXPECT_TRUE(delivered().empty());
    // Continues from the state the first error left, so there must be no SetUp between the two.
    EXPECT_EQ(interrupt(0x05, {0x13, 0x40}), 1u);
    EXPECT_EQ(ram32(kState), 0xFFFFu);
    EXPECT_EQ(ram32(kRetry), 0u);
    EXPECT_TRUE(writes(1, 0).empty());
    EXPECT_EQ(delivered(), std::vector<u32>{0x8000});
    // Error while the initialisation's reset is outstanding.
    SetUp();
    state(0x0CCC);
    EXPECT_EQ(interrupt(0x05, {0x11, 0x80}), 1u);
    // The result word is how the failure is passed on, 2 for an error against 1 for success. The
    // state stays 0x0CCC and no event is raised.
    EXPECT_EQ(ram32(kInitResult), 2u);
    EXPECT_EQ(ram32(kState), 0x0CCCu);
    EXPECT_TRUE(writes(1, 0).empty());
    EXPECT_TRUE(delivered().empty());
}

TEST_F(CdDriverDirect, TrackPositionLoop) {
    // Answer to 0x13: first track 1, last 3; each answer to 0x14 is stored
    // and asks for the next; after the last, idle and 0x20.
    SetUp();
    state(0x13);
    std::vector<u32> params;
    EXPECT_EQ(interrupt(0x03, {0x02, 0x01, 0x03}), 1u);
    EXPECT_EQ(ram8(0x5EE1), 1u);
    EXPECT_EQ(ram8(0x5EE2), 3u);
    // Each pass first checks the request made by the previous interrupt, then answers it. The
    // checks must come before interrupt(), which empties the log.
    for (u32 track = 1; track <= 3; ++track) {
        EXPECT_EQ(ram32(kState), 0x14u);
        EXPECT_EQ(writes(1, 0), std::vector<u32>{0x14});
        EXPECT_EQ(writes(2, 0), std::vector<u32>{track});
        EXPECT_EQ(interrupt(0x03, {0x02, (u8)(0x10 + track), (u8)(0x20 + track)}), 1u);
        // Positions are kept in three-byte entries from address 0, of which two bytes are checked
        // here: track 1 at 3 and 4, track 3 at 9 and 10.
        EXPECT_EQ(ram8(3 * track), 0x10 + track);
        EXPECT_EQ(ram8(3 * track + 1), 0x20 + track);
    }
    EXPECT_EQ(ram32(kState), 0xFFFFu);
    EXPECT_EQ(delivered(), std::vector<u32>{0x20});
    // Tracks past 42 are not asked for: a first track of 50 counts as a
    // controller that cannot take the command (re-initialisation), a last
    // track of 99 ends the loop after track 42.
    SetUp();
    state(0x13);
    EXPECT_EQ(interrupt(0x03, {0x02, 0x50, 0x99}), 1u);
    EXPECT_EQ(ram32(kState), 0x0DDDu);
    EXPECT_EQ(writes(1, 0), std::vector<u32>{0x0A});
    SetUp();
    state(0x14);
    // Byte 0x5EE2 is the last track and 0x5EE3 the next one to ask for. A next track of 43 means
    // the pending answer belongs to track 42, stored at 3 * 42 = 126, and the loop ends there
    // although the last track is 99.
    poke_bytes(0x5EE2, {99, 43});
    EXPECT_EQ(interrupt(0x03, {0x02, 0x77, 0x66}), 1u);
    EXPECT_EQ(ram8(126), 0x77u) << "track 42";
    EXPECT_EQ(ram32(kState), 0xFFFFu);
    EXPECT_TRUE(writes(1, 0).empty());
}

TEST_F(CdDriverDirect, SectorTransferAndDmaCompletion) {
    poke32(kWords, 0x200);
    poke32(kBuffer, 0x80000u);
    poke32(kLeft, 2);
    poke32(kState, 0xF6);
    // DICR starts with its master enable (bit 23) and channel 2 (bit 18) on. The transfer must add
    // channel 3 (bit 19) and keep the others, which gives 0x008C0000.
    psx_write_word(0x1F8010F4u, 0x00840000u);
    call(0x810);
    EXPECT_EQ(ctx.gpr[2], 0x1F800000u);
    EXPECT_EQ(psx_read_word(0x1F8010B0u) & 0xFFFFFFu, 0x80000u) << "MADR";
    EXPECT_EQ(psx_read_word(0x1F8010F4u) & 0x00FF0000u, 0x008C0000u) << "DICR enables";
    EXPECT_NE(psx_read_word(0x1F8010F0u) & 0x8000u, 0u) << "DPCR channel 3";
    // One of two sectors is now started. The state stays a read because another sector is due.
    EXPECT_EQ(ram32(kLeft), 1u);
    EXPECT_EQ(ram32(kState), 0xF6u);
    EXPECT_EQ(writes(3, 0), (std::vector<u32>{0, 0x80}));
    g_cd.clear();
    // Starts the last sector. The count reaches 0, so the driver moves to 0x0FFF and sends command
    // 0x09. The buffer has advanced by two sectors of 0x800 bytes, from 0x80000 to 0x81000.
    call(0x810);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(psx_read_word(0x1F8010B0u) & 0xFFFFFFu, 0x80800u);
    EXPECT_EQ(ram32(kBuffer), 0x81000u);
    EXPECT_EQ(ram32(kState), 0x0FFFu);
    EXPECT_EQ(writes(1, 0), std::vector<u32>{0x09});
    // With the count already at 0, the call wraps it to 0xFFFFFFFE and sends no further 0x09.
    poke32(kLeft, 0);
    g_cd.clear();
    call(0x810);
    EXPECT_EQ(ram32(kLeft), 0xFFFFFFFEu);
    EXPECT_TRUE(writes(1, 0).empty());

    // DMA completion check: masked, the last DMA, one more.
    psx_write_word(0x1F801074u, 0x04u);
    psx_irq_raise(3, 0);
    poke32(kCountdown, 1);
    call(0x978);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(ram32(kCountdown), 1u);
    // The interrupt raised above is still pending, so enabling its bit is enough. The countdown
    // goes from 1 to 0, and reaching 0 raises event 0x10.
    psx_write_word(0x1F801074u, 0x08u);
    call(0x978);
    EXPECT_EQ(ctx.gpr[2], 1u);
    EXPECT_EQ(ram32(kCountdown), 0u);
    EXPECT_EQ(delivered(), std::vector<u32>{0x10});
    // Puts block 0, the one for spec 0x10, back to waiting so that a second delivery could be
    // seen. The countdown then goes from 0 to 0xFFFFFFFF without an event.
    poke32(kEvents + 4, 0x2000);
    call(0x978);
    EXPECT_EQ(ctx.gpr[2], 1u);
    EXPECT_EQ(ram32(kCountdown), 0xFFFFFFFFu);
    EXPECT_TRUE(delivered().empty());
    EXPECT_NE(psx_read_word(0x1F801070u) & 8u, 0u) << "I_STAT is left to the handler";
}

TEST_F(CdDriverDirect, CompletionAndReinitialisationRoutines) {
    // The completion routine at 0x948 resumes what was put aside: the saved state becomes the
    // current one, the saved word is emptied and event 0x20 is raised.
    poke32(kSaved, 0xE6);
    call(0x948);
    EXPECT_EQ(ram32(kState), 0xE6u);
    EXPECT_EQ(ram32(kSaved), 0xFFFFu);
    EXPECT_EQ(delivered(), std::vector<u32>{0x20});
    call(0x8F8);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(ram32(kState), 0x0DDDu);
    EXPECT_EQ(ram32(kRetry), 1u);
    EXPECT_EQ(writes(1, 0), std::vector<u32>{0x0A});
    // The error-byte reader gives them back.
    ctx.gpr[4] = 0x7000;
    // The two pointers receive the error bytes that the re-initialisation just stored at 0x5EED
    // and 0x5EEC. This call therefore depends on the one to 0x8F8 before it.
    ctx.gpr[5] = 0x7001;
    call(0xBFC03CECu);
    EXPECT_EQ(ctx.gpr[2], 0x80u);
    EXPECT_EQ(ram8(0x7000), 0x01u);
    EXPECT_EQ(ram8(0x7001), 0x80u);
}

TEST_F(CdDriverDirect, EventClearingTakesBackItsSpecs) {
    // Marks all seven blocks as delivered, so whatever delivered() still lists afterwards was left
    // alone. The short routine spares 0x10 and 0x40; the full one takes back all seven.
    for (u32 i = 0; i < 7; ++i) poke32(kEvents + 28 * i + 4, 0x4000);
    call(0x6F8);
    EXPECT_EQ(delivered(), (std::vector<u32>{0x10, 0x40}));
    for (u32 i = 0; i < 7; ++i) poke32(kEvents + 28 * i + 4, 0x4000);
    call(0x774);
    EXPECT_TRUE(delivered().empty());
}

TEST_F(CdDriverDirect, CommandRoutinesAndTheirRefusals) {
    // Position during a read without transfer: only with the reposition flag.
    poke_bytes(0x7000, {0x00, 0x02, 0x16});
    state(0xE6);
    poke32(kRepos, 0);
    EXPECT_EQ(kernel_call(0xA0, 0x78, 0x7000), 0u);
    EXPECT_TRUE(g_cd.empty());
    // With the flag set, the read is put aside and state 0xF2 begins. Its acknowledge sends 0x15,
    // and that command's completion ends in event 0x20, as the state tables above show.
    poke32(kRepos, 1);
    EXPECT_EQ(kernel_call(0xA0, 0x78, 0x7000), 1u);
    EXPECT_EQ(ram32(kSaved), 0xE6u);
    EXPECT_EQ(ram32(kState), 0xF2u);
    EXPECT_EQ(writes(2, 0), (std::vector<u32>{0x00, 0x02, 0x16}));
    EXPECT_EQ(writes(1, 0), std::vector<u32>{0x02});
    // Read: words per sector by mode; the mode byte with 0x0E.
    for (u32 mode : {0x30u, 0x20u, 0x100u}) {
        SetUp();
        state(0xFFFF);
        EXPECT_EQ(kernel_call(0xA0, 0x7E, 4, 0x90000, mode), 1u);
        // The sizes in bytes are 0x246 * 4 = 2328, 0x249 * 4 = 2340 and 0x200 * 4 = 2048.
        EXPECT_EQ(ram32(kWords), mode == 0x30 ? 0x246u : mode == 0x20 ? 0x249u : 0x200u);
        EXPECT_EQ(writes(2, 0), std::vector<u32>{mode & 0xFF});
        EXPECT_EQ(writes(1, 0), std::vector<u32>{0x0E});
        EXPECT_EQ(ram32(kState), 0xFEu);
        // Both counts start at the sector count but fall at different times: kLeft when a sector's
        // transfer is started, kCountdown when its DMA is found complete.
        EXPECT_EQ(ram32(kLeft), 4u);
        EXPECT_EQ(ram32(kCountdown), 4u);
    }
    // Mode routine.
    SetUp();
    state(0xFFFF);
    EXPECT_EQ(kernel_call(0xA0, 0x81, 0x1A0), 1u);
    // The full value is kept, although the controller is sent its low byte 0xA0, because bit 8
    // later chooses the read command.
    EXPECT_EQ(ram32(kMode), 0x1A0u);
    EXPECT_EQ(ram32(kState), 0x0Eu);
    EXPECT_EQ(writes(2, 0), std::vector<u32>{0xA0});
    EXPECT_EQ(writes(1, 0), std::vector<u32>{0x0E});
}

TEST_F(CdDriverDirect, InitialisationWithoutAnAnswerGivesUpAfter30000Polls) {
    poke32(0, 0x12345678u);
    const u64 before = psx_cycle_count;
    EXPECT_EQ(kernel_call(0xA0, 0x95), 0u);
    const u64 spent = psx_cycle_count - before;
    // Counting starts at 1 because a continuation at 0x16AC is counted for each further round of
    // the wait, so 30000 polls leave 29999 of them.
    u32 polls = 1;
    for (u32 c : g_block_ends.continuations) polls += c == 0x16ACu;
    EXPECT_EQ(polls, 30000u);
    EXPECT_EQ(ram32(kState), 0x0CCCu);
    EXPECT_EQ(ram32(0), 3u);
    // DPCR has four bits per channel, the top one being the enable. 0x9099 switches on channels 0,
    // 1 and 3, each with priority 1.
    EXPECT_EQ(psx_read_word(0x1F8010F0u), 0x9099u);
    // Both handler flags are set, so the CD and DMA handlers acknowledge their interrupts from
    // here on.
    EXPECT_EQ(ram32(0x5ED8), 1u);
    EXPECT_EQ(ram32(0x5EDC), 1u);
    EXPECT_EQ(writes(1, 0), std::vector<u32>{0x0A});
    EXPECT_EQ(writes(3, 1), std::vector<u32>{0x1F});
    EXPECT_EQ(writes(2, 1), std::vector<u32>{0x1F});
    // The real controller answers its reset after 131,072 cycles: the wait
    // outlasts that with room to spare.
    EXPECT_GT(spent, 2u * 131072u) << "cycles spent in the wait";
}

TEST_F(CdDriverDirect, HandlerRecordsAndFlags) {
    // The word at 0x100 points to the table of chain heads, whose first word is the chain of
    // priority 0.
    const u32 heads = ram32(0x100);
    poke32(heads, 0x9800);  // an earlier record on priority 0
    kernel_call(0xA0, 0xA2);
    // New records go in at the head, giving 0x5EB8, 0x5EC8, then the earlier 0x9800. Each record
    // holds the next pointer, the handler and the check, so the DMA pair 0xA50 and 0x978 is asked
    // before the CD pair 0xA14 and 0xA8C.
    EXPECT_EQ(ram32(heads), 0x5EB8u);
    EXPECT_EQ(ram32(0x5EB8), 0x5EC8u);
    EXPECT_EQ(ram32(0x5EC8), 0x9800u);
    EXPECT_EQ(ram32(0x5EBC), 0xA50u);
    EXPECT_EQ(ram32(0x5EC0), 0x978u);
    EXPECT_EQ(ram32(0x5ECC), 0xA14u);
    EXPECT_EQ(ram32(0x5ED0), 0xA8Cu);
    // A second install while the records are linked changes nothing.
    poke32(0x5EC4, 0xCAFE);
    // Linking the records twice would close the chain on itself, with 0x5EC8 pointing back to
    // 0x5EB8, and a walk along it would not end.
    EXPECT_EQ(kernel_call(0xA0, 0xA2), 0u);
    EXPECT_EQ(ram32(heads), 0x5EB8u);
    EXPECT_EQ(ram32(0x5EB8), 0x5EC8u);
    EXPECT_EQ(ram32(0x5EC8), 0x9800u);
    EXPECT_EQ(ram32(0x5EC4), 0xCAFEu) << "the fourth word is never written";
    // Removal must leave the earlier record at the head, as it was before the install.
    kernel_call(0xA0, 0xA3);
    EXPECT_EQ(ram32(heads), 0x9800u);
    EXPECT_EQ(ram32(0x5EC4), 0xCAFEu);
    // Flag setter.
    EXPECT_EQ(kernel_call(0xA0, 0x82, 1, 5), 0u);
    // Index 1 is the DMA flag and index 0 the CD flag. The setter answers with the value it
    // replaces, hence 0 and then 5.
    EXPECT_EQ(ram32(0x5EDC), 5u);
    EXPECT_EQ(kernel_call(0xA0, 0x82, 1, 0), 5u);
    EXPECT_EQ(kernel_call(0xA0, 0x82, 0, 7), 0u);
    EXPECT_EQ(ram32(0x5ED8), 7u);
    // An index past the two flags writes nothing and answers 0.
    poke32(0x5EE0, 0x11223344u);
    for (u32 index : {2u, 3u, 0xFFFFFFFFu}) {
        // Without the bound, index 2 would reach 0x5ED8 + 4 * 2 = 0x5EE0, the marker word set
        // above.
        EXPECT_EQ(kernel_call(0xA0, 0x82, index, 9), 0u);
        EXPECT_EQ(ram32(0x5EE0), 0x11223344u);
        EXPECT_EQ(ram32(0x5ED8), 7u);
    }
}

TEST_F(CdDriverDirect, InterruptHandlersFollowTheirFlags) {
    // Flag 0: back to the walk with the bit left pending.
    poke32(0x5ED8, 0);
    psx_write_word(0x1F801074u, 0x0Cu);
    psx_irq_raise(2, 0);
    psx_irq_raise(3, 0);
    call(0xA14);
    // This value in v0 is the mark of a plain return. The second half of the test uses its absence
    // to show that the handler did not come back this way.
    EXPECT_EQ(ctx.gpr[2], 0xBF800000u);
    EXPECT_EQ(psx_read_word(0x1F801070u) & 0xCu, 0xCu);
    poke32(0x5EDC, 0);
    call(0xA50);
    EXPECT_EQ(ctx.gpr[2], 0xBF800000u);
    EXPECT_EQ(psx_read_word(0x1F801070u) & 0xCu, 0xCu);
    // A set flag (any non-zero value) acknowledges the handler's own bit and
    // ends the exception through B(17h).
    for (u32 flag : {1u, 0x80000000u}) {
        // 0x80000000 is tried beside 1 so that a test of bit 0 or of a positive value would fail.
        // Both interrupts are pending each time, which shows that a handler clears its own bit and
        // leaves the other: 0x4 remains after DMA, 0x8 after CD.
        for (u32 dma : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << std::hex << flag << (dma ? " DMA" : " CD"));
            SetUp();
            poke32(dma ? 0x5EDC : 0x5ED8, flag);
            psx_write_word(0x1F801074u, 0x0Cu);
            psx_irq_raise(2, 0);
            psx_irq_raise(3, 0);
            call(dma ? 0xA50 : 0xA14);
            EXPECT_EQ(psx_read_word(0x1F801070u) & 0xCu, dma ? 0x4u : 0x8u);
            EXPECT_NE(ctx.gpr[2], 0xBF800000u) << "no return to the walk: B(17h) took over";
        }
    }
}


// The states no routine sets keep the guest's ending: a BREAK that the core
// reports as fatal.
TEST_F(CdDriverDirect, StatesWithoutAContinuationEndInTheBreakReport) {
    struct Case {
        u32 state, flags;
    };
    for (const Case& c : {Case{0x10, 0x03}, Case{0x11, 0x03}, Case{0x1A, 0x02}, Case{0x1A, 0x05}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.state << "/" << c.flags);
        char dir[] = "/tmp/bios_cd_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        // The statement runs in a child process, so the fatal exit, the folder change and the
        // driver state end with it. That is why the loop needs no SetUp between cases.
        EXPECT_EXIT(
            {
                if (chdir(dir) != 0 || !diagnostics_set_folder(dir)) std::abort();
                state(c.state);
                interrupt(c.flags, {0x02, 1, 2, 3, 4, 5});
            },
            ::testing::ExitedWithCode(1), "BREAK @ PC=0x0000");
        // rmdir removes empty folders only, so the report file has to go first.
        std::remove((std::string(dir) + "/psx_crash.txt").c_str());
        rmdir(dir);
    }
}

// Every driver routine left at each of its block ends (as when an interrupt
// or a thread switch is taken there) and re-entered at the continuation
// address ends with the same registers, driver words, low RAM, stack, events
// and controller accesses as an uninterrupted run.
struct CdScenario {
    const char* name;
    u32 entry;
    // Naming the class inside the parameter type declares it here, which lets this struct stand
    // before CdResume.
    std::function<void(class CdResume&)> setup;
    u32 every = 1;  // leave at every block end (1) or at a sample
};

// What a run leaves behind for comparison: registers, four ranges of RAM, the event states and the
// controller log.
struct CdOutcome {
    Snapshot words, low, stack, report;
    std::vector<u32> events;
    std::vector<CdAccess> cd;
};

// The scenario setups are plain lambdas, not members, so this fixture offers them public ways to
// write words, bytes and argument registers.
class CdResume : public BiosMachine {
public:
    void word(u32 a, u32 v) { poke32(a, v); }
    u32 event_blocks() const { return kEvents; }
    u32 peek(u32 a) const { return ram32(a); }
    void bytes(u32 a, std::vector<u8> v) { poke_bytes(a, v); }
    void regs(u32 a0, u32 a1 = 0, u32 a2 = 0) {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
    }
    // Prepares the interrupt but does not call the entry, unlike interrupt() above. run() makes
    // the call once it has set where to leave.
    void cd_interrupt(u32 flags, std::vector<u8> answer) {
        g_flags = flags;
        g_answer.assign(answer.begin(), answer.end());
        psx_write_word(0x1F801074u, 0x0Cu);
        psx_irq_raise(2, 0);
    }
    // Builds the machine from scratch, applies the scenario and calls its routine, leaving at
    // block end leave_at, or at none when it is 0. Each run must start identically, or differences
    // would not come from the interruption.
    CdOutcome run(const CdScenario& s, u32 leave_at) {
        reset();
        for (u32 i = 0; i < 7; ++i) kernel_call(0xB0, 0x0C, kernel_call(0xB0, 0x08, 0xF0000003u, kSpecs[i], 0x2000, 0));
        g_index = 0;
        g_flags = 0;
        g_status = 0x18;
        g_answer.clear();
        poke32(kState, 0xFFFF);
        poke32(kSaved, 0xFFFF);
        ctx.gpr[29] = 0x801FFF00u;
        // Gives registers 8 to 25 distinct values, such as 0x8077 in register 8, so that one lost
        // or swapped on re-entry shows up.
        for (u32 r = 8; r < 26; ++r) ctx.gpr[r] = 0x1000u * r + 0x77;
        s.setup(*this);
        // The log and the block ends are cleared after the setup, so that leave_at counts from the
        // routine's own first block.
        g_cd.clear();
        g_block_ends = BlockEnds{};
        g_block_ends.leave_at = leave_at;
        call(s.entry);
        // The second range covers the zero stores at address 0, the track table and the small
        // buffers the scenarios place at 0x100 and 0x180.
        CdOutcome o{snapshot(0x5EB8, 0x5F14), snapshot(0, 0x200), snapshot(0x801FFE00u, 0x801FFF80u),
                    snapshot(0x4BE8, 0x4BF0), {}, g_cd};
        for (u32 i = 0; i < 7; ++i) o.events.push_back(ram32(kEvents + 28 * i + 4));
        return o;
    }
};

void expect_same(const CdOutcome& a, const CdOutcome& b) {
    // Starts at 1 because register 0 is fixed at zero.
    for (u32 r = 1; r < 32; ++r) EXPECT_EQ(a.words.gpr[r], b.words.gpr[r]) << "register " << r;
    EXPECT_TRUE(a.words.ram == b.words.ram) << "driver words";
    EXPECT_TRUE(a.low.ram == b.low.ram) << "low RAM";
    EXPECT_TRUE(a.stack.ram == b.stack.ram) << "stack";
    EXPECT_TRUE(a.report.ram == b.report.ram) << "report";
    EXPECT_EQ(a.events, b.events);
    // Must stop here on a mismatch, since the loop below indexes both logs by the size of the
    // first.
    ASSERT_EQ(a.cd.size(), b.cd.size()) << "controller accesses";
    for (size_t i = 0; i < a.cd.size(); ++i) {
        EXPECT_EQ(a.cd[i].write, b.cd[i].write);
        EXPECT_EQ(a.cd[i].reg, b.cd[i].reg);
        // The index is not compared separately. Both runs start at index 0 and their writes to
        // register 0 are compared, so it follows.
        EXPECT_EQ(a.cd[i].value, b.cd[i].value);
    }
}

// One entry per path through the routines, built on the first call. Most enter at 0xA8C and let
// the state word and the flags choose the handler.
const std::vector<CdScenario>& cd_scenarios() {
    static const std::vector<CdScenario> list = {
        {"data ready, sector transfer", 0xA8C,
         [](CdResume& m) {
             m.word(kState, 0xF6);
             // One sector left makes this run cover the transfer and the closing command 0x09
             // together.
             m.word(kLeft, 1);
             m.word(kWords, 0x200);
             m.word(kBuffer, 0x80000);
             m.cd_interrupt(0x01, {0x22});
         }},
        {"data ready, report", 0xA8C, [](CdResume& m) { m.word(kState, 4); m.cd_interrupt(0x19, {1, 2, 3, 4, 5, 6, 7, 8}); }},
        {"data ready, put-aside read", 0xA8C, [](CdResume& m) { m.word(kState, 0x15); m.word(kSaved, 0xEB); m.cd_interrupt(0x01, {0x22}); }},
        {"complete, recovery", 0xA8C, [](CdResume& m) { m.word(kState, 0x0DDD); m.word(kRetry, 1); m.cd_interrupt(0x02, {0x02}); }},
        {"complete, seek", 0xA8C, [](CdResume& m) { m.word(kState, 0x15); m.word(kSaved, 4); m.cd_interrupt(0x02, {0x02}); }},
        {"complete, state 0x12", 0xA8C, [](CdResume& m) { m.word(kState, 0x12); m.cd_interrupt(0x02, {0x02}); }},
        {"acknowledge, position", 0xA8C, [](CdResume& m) { m.word(kState, 0xF2); m.cd_interrupt(0x03, {0x02}); }},
        {"acknowledge, read start", 0xA8C,
         [](CdResume& m) { m.word(kState, 0xFE); m.word(kMode, 0x1A0); m.cd_interrupt(0x03, {0x02}); }},
        {"acknowledge, 0xE2", 0xA8C, [](CdResume& m) { m.word(kState, 0xE2); m.cd_interrupt(0x03, {0x02}); }},
        {"acknowledge, status query", 0xA8C,
         [](CdResume& m) { m.word(kState, 1); m.word(kAnswerPtr, 0x100); m.cd_interrupt(0x03, {0x12}); }},
        {"acknowledge, mode", 0xA8C, [](CdResume& m) { m.word(kState, 0x0E); m.word(kSaved, 0xE6); m.cd_interrupt(0x03, {0x02}); }},
        {"acknowledge, track numbers", 0xA8C, [](CdResume& m) { m.word(kState, 0x13); m.cd_interrupt(0x03, {0x02, 0x01, 0x12}); }},
        {"acknowledge, track start", 0xA8C,
         [](CdResume& m) { m.word(kState, 0x14); m.bytes(0x5EE2, {12, 11}); m.cd_interrupt(0x03, {0x02, 0x33, 0x44}); }},
        {"data end, read", 0xA8C, [](CdResume& m) { m.word(kState, 0xF6); m.word(kCountdown, 3); m.cd_interrupt(0x04, {0x02}); }},
        {"data end, put-aside read", 0xA8C,
         [](CdResume& m) { m.word(kState, 0x15); m.word(kSaved, 0xFB); m.word(kCountdown, 3); m.cd_interrupt(0x04, {0x02}); }},
        {"data end, state 5", 0xA8C, [](CdResume& m) { m.word(kState, 5); m.word(kSaved, 0xEB); m.cd_interrupt(0x04, {0x02}); }},
        {"error, first", 0xA8C, [](CdResume& m) { m.word(kState, 0xF6); m.cd_interrupt(0x05, {0x11, 0x80}); }},
        {"error, second", 0xA8C, [](CdResume& m) { m.word(kState, 0x0DDD); m.word(kRetry, 1); m.cd_interrupt(0x05, {0x11, 0x80}); }},
        {"error, initialisation", 0xA8C, [](CdResume& m) { m.word(kState, 0x0CCC); m.cd_interrupt(0x05, {0x11, 0x80}); }},
        {"short event clearing", 0x6F8, [](CdResume& m) { for (u32 i = 0; i < 7; ++i) m.word(m.event_blocks() + 28 * i + 4, 0x4000); }},
        {"full event clearing", 0x774, [](CdResume& m) { for (u32 i = 0; i < 7; ++i) m.word(m.event_blocks() + 28 * i + 4, 0x4000); }},
        {"sector transfer, last", 0x810, [](CdResume& m) { m.word(kLeft, 1); m.word(kWords, 0x246); m.word(kBuffer, 0x80000); }},
        {"DMA completion", 0x978,
         [](CdResume& m) {
             // A countdown of 1 reaches 0 in this run, so the event delivery is among the blocks
             // that get interrupted.
             m.word(kCountdown, 1);
             psx_write_word(0x1F801074u, 0x08u);
             psx_irq_raise(3, 0);
         }},
        {"CD handler, flag 0", 0xA14, [](CdResume& m) { m.word(0x5ED8, 0); }},
        {"position", 0x12BC, [](CdResume& m) { m.bytes(0x180, {0, 2, 0x16}); m.regs(0x180); }},
        {"position during a read", 0x12BC,
         [](CdResume& m) { m.word(kState, 0xEB); m.word(kRepos, 1); m.bytes(0x180, {0, 2, 0x16}); m.regs(0x180); }},
        {"status query", 0x1398, [](CdResume& m) { m.regs(0x180); }},
        {"read start", 0x13F4, [](CdResume& m) { m.regs(3, 0x80000, 0x130); }},
        {"read start, FIFO full", 0x13F4, [](CdResume& m) { g_status = 0x08; m.regs(3, 0x80000, 0x10); }},
        {"mode", 0x14C8, [](CdResume& m) { m.regs(0x80); }},
        {"initialisation, no answer", 0x1594, [](CdResume&) {}, 4999},
        {"install", 0xBFC03D28u, [](CdResume&) {}},
        {"remove", 0xBFC03DA0u, [](CdResume& m) { m.word(m.peek(0x100), 0x5EB8); m.word(0x5EB8, 0x5EC8); m.word(0x5EC8, 0); }},
    };
    return list;
}

TEST_F(CdResume, EveryBlockEndIsAResumePointWithTheSameResult) {
    for (const CdScenario& s : cd_scenarios()) {
        SCOPED_TRACE(s.name);
        const CdOutcome whole = run(s, 0);
        // Copied, because the next run() overwrites g_block_ends.
        const std::vector<u32> ends = g_block_ends.continuations;
        ASSERT_FALSE(ends.empty());
        u32 left = 0;
        // Block ends are numbered from 1, as 0 means not to leave at all.
        for (u32 k = 1; k <= ends.size(); ++k) {
            if (ends[k - 1] == 0) continue;  // the return to the caller
            // For long waits this keeps the first 12 block ends, the multiples of s.every and
            // those within 12 of the end. With 4999, the thousands of identical polls are sampled
            // while the start and finish are covered in full.
            if (s.every > 1 && k > 12 && k % s.every != 0 && k + 12 < ends.size()) continue;
            SCOPED_TRACE(testing::Message() << "left at block end " << k << std::hex << " (0x" << ends[k - 1] << ")");
            const CdOutcome part = run(s, k);
            // Confirms that the run really left where the uninterrupted one had this block end.
            // Otherwise the comparison could pass without testing a re-entry.
            ASSERT_EQ(g_block_ends.left_at, ends[k - 1]);
            expect_same(whole, part);
            ++left;
        }
        // Fails a scenario whose block ends were all skipped, which would otherwise pass with
        // nothing compared.
        EXPECT_GT(left, 0u);
    }
}

}  // namespace
}  // namespace bios_test
