// The card transfers against a scripted serial port that gives answers a real
// card never gives: every checked answer byte wrong in turn, flag bytes with
// and without the pardon, a reported flag already set, the port-1 slot-3
// address, known checksums, the information variant and the busy-wait count;
// then the step dispatch, the delay loop and the fast data path's patch
// window by direct calls.
#include <gtest/gtest.h>

#include <algorithm>

#include "card_machine.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "scripted_sio0.h"

namespace card_test {
namespace {

namespace ss = scripted_sio0;

std::vector<u8> frame(u32 sector) {
    std::vector<u8> b(128);
    for (u32 i = 0; i < 128; ++i) b[i] = card_byte(sector, i);
    return b;
}

// What one run must leave behind: the port's status byte, how often A(A7h), A(A8h) and A(AAh) were
// called, and whether the events of spec 0x0004, 0x8000, 0x2000 and 0x8001 came. The rows below
// fill the members by position, so a change of their order changes what the rows mean.
struct Expect {
    u32 status, a7, a8, aa, ev_0004, ev_8000, ev_2000, ev_8001;
};

// Checks the row's figures, then what holds for success, failure and new card alike: A(A9h), the
// call that goes with a timeout, was not made, the running and step words are back at 0, and bit 7
// of I_MASK, the SIO0 interrupt, is masked.
void expect_outcome(const Outcome& o, const Expect& e) {
    EXPECT_EQ(o.done, 1u);
    EXPECT_EQ(o.status, e.status);
    EXPECT_EQ(o.a7, e.a7);
    EXPECT_EQ(o.a8, e.a8);
    EXPECT_EQ(o.aa, e.aa);
    EXPECT_EQ(o.a9, 0u);
    EXPECT_EQ(o.ev_0004, e.ev_0004);
    EXPECT_EQ(o.ev_8000, e.ev_8000);
    EXPECT_EQ(o.ev_2000, e.ev_2000);
    EXPECT_EQ(o.ev_8001, e.ev_8001);
    EXPECT_EQ(o.running, 0u);
    EXPECT_EQ(o.step, 0u);
    EXPECT_EQ(o.imask & 0x80u, 0u);
}

constexpr Expect kSuccess{1, 1, 0, 0, 1, 0, 0, 0};
// Status 0x21 keeps bit 0, which marks the port idle, so a failed transfer still lets the next
// request in.
constexpr Expect kFailed{0x21, 0, 1, 0, 0, 1, 0, 0};
// The status byte is the same as after a success; only A(AAh) and spec 0x2000 in place of A(A7h)
// and spec 0x0004 tell the two apart.
constexpr Expect kNewCard{1, 0, 0, 1, 0, 0, 1, 0};

class ScriptedCard : public CardDriverMachine {
protected:
    // Guard bytes on both sides of the 128-byte buffer.
    void fill_buffer(u8 value) { poke_bytes(kBuffer - 4, std::vector<u8>(136, value)); }
    // Leaves the 128 bytes between the guards alone, since a transfer that fails late has already
    // filled them. The value must be the one last given to fill_buffer.
    bool guards_intact(u8 value) {
        for (u32 i = 0; i < 4; ++i)
            if (ram8(kBuffer - 4 + i) != value || ram8(kBuffer + 128 + i) != value) return false;
        return true;
    }
};

TEST_F(ScriptedCard, ReadFailsOnEachWrongAnswerAndStoresNothingOutsideTheBuffer) {
    const u32 sector = 0x0205;
    const std::vector<u8> data = frame(sector);
    // Each row spoils one checked answer of an otherwise good script. The card echoes sector
    // 0x0205 as 0x02 and 0x05, so 0x03 and 0x04 are wrong echoes. The position also tells how far
    // the transfer got, which the counts below rely on.
    struct Case {
        u32 at;
        u8 wrong;
    } cases[] = {{ss::kRead5A, 0x5B},  {ss::kRead5D, 0x5C},        {ss::kRead5C, 0x5D},
                 {ss::kRead5D2, 0x5C}, {ss::kReadHigh, 0x03},      {ss::kReadLow, 0x04},
                 {ss::kReadChecksum, 0x00}, {ss::kReadEnd, 0x4E}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.at);
        ss::Script s = ss::read_script(sector, data, 0x00);
        s.answers[c.at] = c.wrong;
        ss::load(s);
        fill_buffer(0xEE);
        Request r;
        r.sector = sector;
        expect_outcome(run(r), kFailed);
        EXPECT_TRUE(guards_intact(0xEE));
        // The failing step's own byte went out; nothing after it.
        const size_t sent = c.at == ss::kReadEnd ? 140 : c.at + 2;
        // The step that reads answer i sends byte i + 1 as well, so a wrong answer 2 leaves bytes
        // 0 to 3, four in all. The end byte is polled for with nothing more sent: answer 139
        // belongs to the last of 140 bytes.
        EXPECT_EQ(ss::g_sent.size(), sent);
        // Failures at answers 2 and 3 stop after 4 and 5 bytes, before both sector bytes are out,
        // and indexing them would run past the end of the vector.
        if (sent > 5) {
            EXPECT_EQ(ss::g_sent[4], 0x02) << "high byte";
            EXPECT_EQ(ss::g_sent[5], 0x05) << "low byte";
        }
        // Holds for the last two rows only, where all 128 data bytes came in before the wrong
        // answer did.
        if (c.at >= ss::kReadChecksum) {
            EXPECT_EQ(buffer(), data) << "the frame itself arrived";
            // 13 steps and 127 fast-path bytes; the end byte only after a good checksum.
            EXPECT_EQ(ss::g_data_reads, c.at == ss::kReadEnd ? 141u : 140u);
        }
    }
}

TEST_F(ScriptedCard, WriteAndInformationFailOnEachWrongAnswer) {
    struct Case {
        u32 routine, status, at;
        u8 wrong;
    } cases[] = {{kWrite, 4, ss::kWrite5A, 0x00}, {kWrite, 4, ss::kWrite5D, 0x5A}, {kWrite, 4, ss::kWrite5C, 0x5D},
                 {kWrite, 4, ss::kWrite5D2, 0x5C}, {kWrite, 4, ss::kWriteEnd, 0x4E}, {kInfo, 0, 2, 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "routine " << std::hex << c.routine << " answer " << std::dec << c.at);
        ss::Script s = c.routine == kWrite ? ss::write_script(0x00) : ss::info_script(0x00);
        s.answers[c.at] = c.wrong;
        ss::load(s);
        fill_buffer(0x11);
        Request r;
        r.routine = c.routine;
        r.status = c.status;
        r.sector = 3;
        expect_outcome(run(r), kFailed);
        EXPECT_TRUE(guards_intact(0x11));
        // A wrong 0x5D at answer 136 and a wrong end byte at 137 both leave 138 bytes, because
        // nothing follows the end byte. The routine is compared too, as the position constants
        // have a meaning only within their own script.
        const size_t sent = c.at == ss::kWriteEnd && c.routine == kWrite ? 138 : c.at + 2;
        EXPECT_EQ(ss::g_sent.size(), sent);
    }
}

TEST_F(ScriptedCard, FlagBytesWithAndWithoutThePardon) {
    const std::vector<u8> data = frame(7);
    // Bits 0x04 and 0x08 of the flag decide, and each routine weighs them differently. A read
    // passes over 0x04; a write reports it through A(AAh) and spec 0x8001; the information request
    // takes it as a failing card. With both set (0x0C), 0x08 wins for read and write, but 0x04
    // wins for information. The pardon covers both bits, and 0xF3 shows that the remaining bits do
    // not count.
    struct Case {
        u32 routine, status;
        u8 flag;
        u32 pardon;
        Expect e;
    } cases[] = {
        {kRead, 2, 0x04, 0, kSuccess},  {kRead, 2, 0x08, 0, kNewCard},  {kRead, 2, 0x0C, 0, kNewCard},
        {kRead, 2, 0x08, 1, kSuccess},  {kRead, 2, 0x0C, 1, kSuccess},
        {kWrite, 4, 0x04, 0, {1, 0, 0, 1, 0, 0, 0, 1}},  // step 10 reports, the good end adds nothing
        {kWrite, 4, 0x08, 0, kNewCard}, {kWrite, 4, 0x0C, 0, kNewCard}, {kWrite, 4, 0x04, 1, kSuccess},
        {kWrite, 4, 0x0C, 1, kSuccess},
        {kInfo, 0, 0x04, 0, {1, 0, 1, 0, 0, 1, 0, 0}},  // a failing card: A(A8h), spec 0x8000, status 1
        {kInfo, 0, 0x08, 0, kNewCard},  {kInfo, 0, 0x0C, 0, {1, 0, 1, 0, 0, 1, 0, 0}},
        {kInfo, 0, 0x04, 1, kSuccess},  {kInfo, 0, 0x08, 1, kSuccess}, {kInfo, 0, 0xF3, 0, kSuccess},
    };
    for (const Case& c : cases) {
        // Without the cast the flag would be printed as a character, not as a number.
        SCOPED_TRACE(testing::Message() << "routine " << std::hex << c.routine << " flag " << (u32)c.flag
                                        << " pardon " << c.pardon);
        ss::load(c.routine == kRead ? ss::read_script(7, data, c.flag)
                 : c.routine == kWrite ? ss::write_script(c.flag)
                                       : ss::info_script(c.flag));
        poke_bytes(kBuffer, data);
        Request r;
        r.routine = c.routine;
        r.status = c.status;
        r.sector = 7;
        r.pardon = c.pardon;
        const Outcome o = run(r);
        expect_outcome(o, c.e);
        EXPECT_EQ(ram32(0x4C44u), 0u) << "the pardon covers one operation";
        if (c.routine == kWrite) {
            EXPECT_EQ(ram8(0xAE94u), c.flag) << "the flag byte is kept";
        }
    }
}

TEST_F(ScriptedCard, AReportedFlagAlreadySetSilencesTheStepDriver) {
    const std::vector<u8> data = frame(9);
    struct Case {
        u32 spoil;  // answer spoiled, 0 for none
        u32 status_after, reported_after;
    } cases[] = {{0, 2, 1}, {ss::kRead5A, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spoiled answer " << c.spoil);
        ss::Script s = ss::read_script(9, data, 0x00);
        // Zero can stand for "none" because the first checked answer is at position 2. The byte
        // 0x00 put in differs from the expected 0x5A.
        if (c.spoil) s.answers[c.spoil] = 0x00;
        ss::load(s);
        Request r;
        r.sector = 9;
        r.preset_reported = 1;  // the status byte never shows the end: the wait runs out
        const Outcome o = run(r);
        EXPECT_EQ(o.a7 + o.a8 + o.aa + o.ev_0004 + o.ev_8000 + o.ev_2000, 0u) << "nothing is reported";
        EXPECT_EQ(o.status, c.status_after) << "the status byte stays as the request left it";
        EXPECT_EQ(o.reported, c.reported_after);
        EXPECT_EQ(o.step, 0u);
        EXPECT_EQ(o.running, 0u);
        EXPECT_EQ(o.imask & 0x80u, 0u);
    }
}

TEST_F(ScriptedCard, PortSelectBitsAndAddressByte) {
    const std::vector<u8> data = frame(1);
    // The address byte is 0x81 plus the low four bits of the device: 0x13 gives 0x84 and 0x0F
    // gives 0x90. The port shows only in the control value, where 0x3003 is 0x1003 with the
    // port-select bit 0x2000 added.
    struct Case {
        u32 routine, status, port, device;
        u16 control;
        u8 address;
    } cases[] = {{kRead, 2, 1, 0x13, 0x3003, 0x84},
                 {kInfo, 0, 1, 0x1F, 0x3003, 0x90},
                 {kWrite, 4, 0, 0x00, 0x1003, 0x81},
                 {kRead, 2, 0, 0x0F, 0x1003, 0x90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "port " << c.port << " device " << std::hex << c.device);
        ss::load(c.routine == kRead ? ss::read_script(1, data, 0) : c.routine == kWrite ? ss::write_script(0)
                                                                                        : ss::info_script(0));
        poke_bytes(kBuffer, data);
        Request r;
        r.routine = c.routine;
        r.status = c.status;
        r.port = c.port;
        r.device = c.device;
        r.sector = 1;
        expect_outcome(run(r), kSuccess);
        ASSERT_GE(ss::g_sent.size(), 2u);
        EXPECT_EQ(ss::g_sent[0], c.address);
        EXPECT_EQ(ss::g_sent[1], c.routine == kWrite ? 0x57 : 0x52);
        // The calls to find and back() below need at least one entry; back() on an empty vector is
        // undefined, so the test must stop here.
        ASSERT_FALSE(ss::g_control.empty());
        // Searches the whole record because the control register is written more than once in a
        // transfer; the place of the selecting write is left open, while the last write must be 0.
        EXPECT_NE(std::find(ss::g_control.begin(), ss::g_control.end(), c.control), ss::g_control.end());
        EXPECT_EQ(ss::g_control.back(), 0) << "the end of the transfer deselects";
        EXPECT_EQ(ram32(0x4C60u), c.port ? 0x2000u : 0u);
        EXPECT_EQ(ram32(0x4C54u), c.port);
        if (c.routine == kRead) {
            EXPECT_EQ(buffer(), data);
        }
    }
}

TEST_F(ScriptedCard, AnyStepResultButZeroAndOneIsAFailure) {
    ss::load(ss::read_script(0, frame(0), 0));
    Request r;
    r.routine = 1;  // the program's own step routine: result 2
    const Outcome o = run(r);
    expect_outcome(o, kFailed);
    EXPECT_TRUE(ss::g_sent.empty());
}

// Direct calls of the small routines: the verifier, the port status query
// and wait, and the fast data path where it declines.
TEST_F(ScriptedCard, VerifierStatusRoutinesAndDecliningFastPath) {
    // The verifier answers 1 only if bit 7 is set in I_MASK, interrupt 7 is pending and the fast
    // switch is off. The first row meets all three, and each of the others breaks one.
    struct Verify {
        u32 imask, istat7, fast_switch, v0;
    } verifies[] = {{0x80, 1, 0, 1}, {0x00, 1, 0, 0}, {0x80, 0, 0, 0}, {0x80, 1, 1, 0}};
    for (const Verify& v : verifies) {
        SCOPED_TRACE(testing::Message() << "I_MASK " << v.imask << " I_STAT bit " << v.istat7 << " switch "
                                        << v.fast_switch);
        reset();
        psx_write_word(0x1F801074u, v.imask);
        if (v.istat7) psx_irq_raise(7, 0);
        poke32(0x4C40u, v.fast_switch);
        call(0x36D8);
        EXPECT_EQ(ctx.gpr[2], v.v0);
    }
    // The fast path wants the same two interrupt bits but the switch on, so each row again breaks
    // exactly one condition.
    struct Decline {
        u32 fast_switch, imask, istat7;
    } declines[] = {{0, 0x80, 1}, {1, 0x00, 1}, {1, 0x80, 0}};
    for (const Decline& d : declines) {
        SCOPED_TRACE(testing::Message() << "fast path: switch " << d.fast_switch << " I_MASK " << d.imask
                                        << " I_STAT bit " << d.istat7);
        reset();
        psx_write_word(0x1F801074u, d.imask);
        if (d.istat7) psx_irq_raise(7, 0);
        poke32(0x4C40u, d.fast_switch);
        poke32(0x4C3Cu, 0x4C4Cu);
        // Mode 0x02 is the one a running read has, so a byte could move if the routine did not
        // decline; the unchanged count and pointer below therefore mean something.
        poke_bytes(0x4C4Cu, {0x02});
        poke32(0x4C30u, 9);
        poke32(0x4C38u, kBuffer);
        // A value other than 0 beforehand shows that the routine itself writes the 0 that means
        // "declined".
        ctx.gpr[2] = 0x77;
        call(0x3554);
        EXPECT_EQ(ctx.gpr[2], 0u);
        EXPECT_EQ(ram32(0x4C30u), 9u) << "no byte moved";
        EXPECT_EQ(ram32(0x4C38u), kBuffer);
    }
    reset();
    // These three all have bit 0 set, the mark of an idle port, so the wait at 0x3524 can be
    // called without a transfer to end it.
    for (u8 status : {0x01, 0x21, 0x11}) {
        poke_bytes(0x4C4Du, {status});
        ctx.gpr[4] = 1;
        call(0x350C);
        EXPECT_EQ(ctx.gpr[2], status);
        // The argument is loaded again because a0 need not survive the call before.
        ctx.gpr[4] = 1;
        call(0x3524);
        EXPECT_EQ(ctx.gpr[2], status) << "returns at once for an idle port";
    }
    // Status 2 has bit 0 clear, a busy port. Only the query is tried on it; the status goes back
    // to 1 before B(5Dh), since no transfer runs here that could end the wait.
    poke_bytes(0x4C4Cu, {0x02});
    ctx.gpr[4] = 0;
    call(0x350C);
    EXPECT_EQ(ctx.gpr[2], 2u);
    EXPECT_EQ(kernel_call(0xB0, 0x5C, 0), 2u) << "B(5Ch) is the query";
    poke_bytes(0x4C4Cu, {0x01});
    EXPECT_EQ(kernel_call(0xB0, 0x5D, 0), 1u) << "B(5Dh) is the wait";
}

TEST_F(ScriptedCard, KnownChecksumsAreAcceptedAndSent) {
    // The checksum is the XOR of both sector bytes and the data. An even number of equal bytes
    // cancels out, so 0x0123 with zeros gives 0x01 ^ 0x23 = 0x22 and 0x03FF with 128 times 0xFF
    // gives 0x03 ^ 0xFF = 0xFC. The lone 0x5A in the second row does count: 0x01 ^ 0x5A = 0x5B.
    struct Case {
        u32 sector;
        std::vector<u8> data;
        u8 checksum;
    } cases[] = {{0x0123, std::vector<u8>(128, 0x00), 0x22},
                 {0x0001, [] { std::vector<u8> d(128, 0); d[0] = 0x5A; return d; }(), 0x5B},
                 {0x03FF, std::vector<u8>(128, 0xFF), 0xFC},
                 {0x0010, std::vector<u8>(128, 0x01), 0x10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sector " << c.sector);
        // Holds the script's own checksum to a literal first, so that the helper and the driver
        // cannot agree on the same wrong sum.
        ASSERT_EQ(ss::frame_checksum(c.sector, c.data), c.checksum);
        ss::load(ss::read_script(c.sector, c.data, 0x00));
        Request r;
        r.sector = c.sector;
        const Outcome o = run(r);
        expect_outcome(o, kSuccess);
        EXPECT_EQ(o.checksum, c.checksum);
        EXPECT_EQ(buffer(), c.data);

        ss::load(ss::write_script(0x00));
        poke_bytes(kBuffer, c.data);
        Request w;
        w.routine = kWrite;
        w.status = 4;
        w.sector = c.sector;
        expect_outcome(run(w), kSuccess);
        ASSERT_EQ(ss::g_sent.size(), 138u);
        EXPECT_EQ(ss::g_sent[4], (u8)(c.sector >> 8));
        EXPECT_EQ(ss::g_sent[5], (u8)c.sector);
        EXPECT_EQ(ss::g_sent[ss::kWriteChecksumSent], c.checksum);
        // 10 steps, step 7 twice, 128 fast-path bytes and the end byte.
        EXPECT_EQ(ss::g_data_reads, 140u);
        // Bytes 4 and 5 are the sector and byte 134 is the checksum, which leaves 6 to 133 for the
        // 128 data bytes.
        EXPECT_EQ(std::vector<u8>(ss::g_sent.begin() + 6, ss::g_sent.begin() + 134), c.data);
    }
}

TEST_F(ScriptedCard, InformationVariantSendsNoClosingByte) {
    for (u32 variant : {0u, 1u}) {
        SCOPED_TRACE(testing::Message() << "variant " << variant);
        ss::load(ss::info_script(0x00));
        Request r;
        r.routine = kInfo;
        r.status = 0;
        r.variant = variant;
        expect_outcome(run(r), kSuccess);
        EXPECT_EQ(ss::g_sent.size(), variant ? 3u : 4u);
        EXPECT_EQ(ss::g_sent[0], 0x81);
        EXPECT_EQ(ss::g_sent[1], 0x52);
    }
}

TEST_F(ScriptedCard, BusyWaitRunsItsCountBeforeEveryStep) {
    const std::vector<u8> data = frame(2);
    for (u32 count : {0u, 200u}) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        ss::load(ss::read_script(2, data, 0x00));
        bios_test::g_block_ends = bios_test::BlockEnds{};
        Request r;
        r.sector = 2;
        r.busy_wait = count;
        expect_outcome(run(r), kSuccess);
        const auto& c = bios_test::g_block_ends.continuations;
        // The address 0x3968 is reached once per pass of the wait, so 200 gives 2600 hits and 0
        // gives none. The 127 fast-path bytes add nothing to this.
        EXPECT_EQ((u32)std::count(c.begin(), c.end(), 0x3968u), count * 13) << "13 steps";
        EXPECT_EQ(buffer(), data);
    }
}

// Direct calls: a step word outside the table gives -1 and sends nothing;
// the write transfer leaves sp alone on that path.
TEST_F(ScriptedCard, StepWordsOutsideTheTablesAreRefused) {
    // The valid steps are 1 to 13 for the read and 1 to 10 for the write; each table is tried just
    // below and just above its range.
    struct Case {
        u32 routine, step;
    } cases[] = {{kRead, 0}, {kRead, 14}, {kWrite, 0}, {kWrite, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "routine " << std::hex << c.routine << " step " << std::dec << c.step);
        ss::load(ss::read_script(0, frame(0), 0));
        poke32(0x4C58u, 0);
        poke32(0x4C48u, c.step);
        ctx.gpr[29] = 0x801FFF00u;
        call(c.routine);
        EXPECT_EQ(ctx.gpr[2], 0xFFFFFFFFu);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
        EXPECT_TRUE(ss::g_sent.empty());
        EXPECT_TRUE(ss::g_control.empty());
    }
}

TEST_F(ScriptedCard, DelayLoopRunsCountPlusOnePasses) {
    for (u32 count : {0u, 10u}) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        bios_test::g_block_ends = bios_test::BlockEnds{};
        ctx.gpr[29] = 0x801FFF00u;
        ctx.gpr[4] = count;
        call(0x2B20);
        // The counter lives in the word at sp and is counted down past zero: from 10 it takes
        // eleven passes to reach -1, from 0 a single one.
        EXPECT_EQ(ram32(0x801FFF00u), 0xFFFFFFFFu);
        const auto& c = bios_test::g_block_ends.continuations;
        EXPECT_EQ((u32)std::count(c.begin(), c.end(), 0x2B3Cu), count) << "passes after the first";
        EXPECT_EQ((u32)std::count(c.begin(), c.end(), 0x2B54u), 1u);
    }
}

// The fast data path called directly: with its patch window intact and a mode
// byte that moves nothing it returns from the exception to the saved PC with
// at, v0, v1 and ra from the thread's block; with the word at 0x3584 changed
// it leaves to the guest code at 0x357C, which here declines.
TEST_F(ScriptedCard, FastPathPatchWindowIsComparedBeforeEveryInstruction) {
    // The word at 0x108 leads through a second pointer to the thread's block. Register n is saved
    // there at 0x08 + 4 * n, so at is at 0x0C, v0 at 0x10, v1 at 0x14 and ra at 0x84, with the
    // saved PC after it at 0x88.
    const u32 tcb = ram32(ram32(0x108u));
    for (bool changed : {false, true}) {
        SCOPED_TRACE(testing::Message() << "window changed " << changed);
        bios_test::g_block_ends = bios_test::BlockEnds{};
        if (changed) poke32(0x3584u, 0x30420000u);  // andi v0, v0, 0: the mask test never passes
        poke32(0x4C40u, 1);
        poke32(0x4C3Cu, 0x4C4Cu);
        poke_bytes(0x4C4Cu, {0x01});  // neither receive nor send
        poke32(0x4C30u, 5);
        poke32(tcb + 0x0C, 0x11111111u);
        poke32(tcb + 0x10, 0x22222222u);
        poke32(tcb + 0x14, 0x33333333u);
        poke32(tcb + 0x84, 0);
        poke32(tcb + 0x88, 0);  // the saved PC: the end of the run
        psx_write_word(0x1F801074u, 0x80);
        psx_irq_raise(7, 0);
        // The filler differs from the values in the thread's block, so the checks can tell
        // registers that were restored from registers left alone.
        ctx.gpr[1] = ctx.gpr[2] = ctx.gpr[3] = 0x5A5A5A5Au;
        call(0x3554);
        const auto& c = bios_test::g_block_ends.continuations;
        if (changed) {
            EXPECT_NE(std::find(c.begin(), c.end(), 0x357Cu), c.end()) << "left at the window's first word";
            EXPECT_EQ(ctx.gpr[2], 0u) << "the guest code there declined";
            EXPECT_EQ(ctx.gpr[1], 0x5A5A5A5Au);
        } else {
            EXPECT_EQ(ctx.gpr[1], 0x11111111u);
            EXPECT_EQ(ctx.gpr[2], 0x22222222u);
            EXPECT_EQ(ctx.gpr[3], 0x33333333u);
        }
        EXPECT_EQ(ram32(0x4C30u), 5u) << "no byte moved";
        // Puts back the window's own instruction, andi v0, v0, 0x80, which tests the SIO0 bit of
        // the mask; after the unchanged row this writes the same word again.
        poke32(0x3584u, 0x30420080u);
    }
}

}  // namespace
}  // namespace card_test
