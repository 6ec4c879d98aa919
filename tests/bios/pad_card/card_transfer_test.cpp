// Card transfers on the real serial port and card files: a request planted as
// the card requests leave it and started as the vertical-blank service does
// runs to its end from SIO0 interrupts alone, the data bytes by the fast data
// path from the exception entry; its outcome, the card file and the waiting
// program's registers are checked.
#include <gtest/gtest.h>

#include "card_machine.h"

namespace card_test {
namespace {

std::vector<u8> expected_frame(u32 sector) {
    std::vector<u8> b(128);
    for (u32 i = 0; i < 128; ++i) b[i] = card_byte(sector, i);
    return b;
}

// Registers the wait loop filled: every one of them must come back intact
// after the interrupts taken while it waited.
void expect_registers_intact(const Outcome& o) {
    for (u32 n : {1u, 2u, 3u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 21u, 22u,
                  23u, 28u, 30u, 31u})
        EXPECT_EQ(o.regs[n], 0x5A5A0000u + n) << "register " << n;
}

class CardTransfer : public CardMachine {};

TEST_F(CardTransfer, SectorReadRunsFromInterruptsAlone) {
    struct Case {
        u32 port, device, sector;
    } cases[] = {{0, 0x00, 0x0123}, {0, 0x00, 0x03FF}, {1, 0x10, 0x0000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "port " << c.port << " sector " << c.sector);
        for (u32 i = 0; i < 128; i += 4) poke32(kBuffer + i, 0xEEEEEEEEu);
        poke32(kBuffer + 128, 0xC0FFEE00u);  // just past the buffer: never written
        Request r;
        r.port = c.port;
        r.device = c.device;
        r.sector = c.sector;
        r.pardon = 1;  // a fresh card reports itself as new
        const Outcome o = run(r);
        EXPECT_EQ(o.done, 1u);
        EXPECT_LT(o.passes, r.limit);
        EXPECT_EQ(buffer(), expected_frame(c.sector));
        EXPECT_EQ(ram32(kBuffer + 128), 0xC0FFEE00u);
        EXPECT_EQ(o.status, 1u);
        EXPECT_EQ(o.a7, 1u);
        EXPECT_EQ(o.ev_0004, 1u);
        EXPECT_EQ(o.a8 + o.a9 + o.aa + o.ev_8000 + o.ev_2000 + o.ev_8001, 0u);
        EXPECT_EQ(o.fast_count, 127u) << "bytes 0-126 by the fast data path";
        EXPECT_EQ(o.fast_switch, 0u);
        EXPECT_EQ(o.running, 0u);
        EXPECT_EQ(o.step, 0u);
        EXPECT_EQ(o.last_port, c.port);
        EXPECT_EQ(o.imask & 0x80u, 0u) << "interrupt 7 masked at the end";
        EXPECT_EQ(ram32(0x4C44u), 0u) << "the pardon is used up";
        expect_registers_intact(o);
        bind_cards(true);  // a fresh serial port for the next case
    }
}

TEST_F(CardTransfer, WriteThenReadReturnsTheBytesAndTheFileHoldsThem) {
    std::vector<u8> data(128);
    for (u32 i = 0; i < 128; ++i) data[i] = (u8)(0xA5 ^ (i * 13));
    poke_bytes(kBuffer, data);
    Request w;
    w.routine = kWrite;
    w.status = 4;
    w.sector = 0x0010;
    w.pardon = 1;
    w.use_status_wait = 1;  // the kernel's status wait B(5Dh)
    const Outcome ow = run(w);
    EXPECT_EQ(ow.done, 1u);
    EXPECT_EQ(ow.passes, 1u) << "the status wait returns the status byte";
    EXPECT_EQ(ow.a7, 1u);
    EXPECT_EQ(ow.ev_0004, 1u);
    EXPECT_EQ(ow.a8 + ow.aa + ow.ev_8000 + ow.ev_2000 + ow.ev_8001, 0u);
    EXPECT_EQ(ow.fast_count, 128u) << "all 128 data bytes by the fast data path";
    u32 sum = 0x00 ^ 0x10;
    for (u8 b : data) sum ^= b;
    EXPECT_EQ(ow.checksum, sum);
    EXPECT_EQ(card_file_frame(0, 0x0010), data);

    for (u32 i = 0; i < 128; i += 4) poke32(kBuffer + i, 0);
    Request r;
    r.sector = 0x0010;  // the card is no longer new after the write: no pardon needed
    const Outcome orr = run(r);
    EXPECT_EQ(orr.done, 1u);
    EXPECT_EQ(orr.status, 1u);
    EXPECT_EQ(orr.a7, 1u);
    EXPECT_EQ(orr.ev_0004, 1u);
    EXPECT_EQ(buffer(), data);
    expect_registers_intact(orr);
}

TEST_F(CardTransfer, NewCardFlagIsReportedByStepThreeWithoutThePardon) {
    struct Case {
        u32 routine, status;
    } cases[] = {{kRead, 2}, {kWrite, 4}, {kInfo, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "routine " << std::hex << c.routine);
        bind_cards(true);
        Request r;
        r.routine = c.routine;
        r.status = c.status;
        r.sector = 5;
        const Outcome o = run(r);
        EXPECT_EQ(o.done, 1u);
        EXPECT_EQ(o.status, 1u);
        EXPECT_EQ(o.aa, 1u);
        EXPECT_EQ(o.ev_2000, 1u);
        EXPECT_EQ(o.reported, 0u) << "the failure end clears the flag after reporting nothing";
        EXPECT_EQ(o.a7 + o.a8 + o.ev_0004 + o.ev_8000, 0u);
        EXPECT_EQ(o.running, 0u);
        EXPECT_EQ(o.step, 0u);
        EXPECT_EQ(o.imask & 0x80u, 0u);
    }
}

TEST_F(CardTransfer, InformationRequestEndsAfterTheIdentificationByte) {
    Request r;
    r.routine = kInfo;
    r.status = 0;
    r.pardon = 1;
    r.buffer = 0;
    const Outcome o = run(r);
    EXPECT_EQ(o.done, 1u);
    EXPECT_EQ(o.status, 1u);
    EXPECT_EQ(o.a7, 1u);
    EXPECT_EQ(o.ev_0004, 1u);
    EXPECT_EQ(o.a8 + o.aa + o.ev_8000 + o.ev_2000, 0u);
    EXPECT_EQ(o.fast_count, 0u);
}

TEST_F(CardTransfer, EmptySlotNeverAcknowledgesSoNothingFollowsStepOne) {
    bind_cards(false);
    Request r;
    r.port = 1;
    r.device = 0x10;
    r.sector = 1;
    r.pardon = 1;
    r.limit = 20000;
    const Outcome o = run(r);
    EXPECT_EQ(o.done, 0u);
    EXPECT_EQ(o.passes, r.limit);
    EXPECT_EQ(o.status, 2u) << "still pending";
    EXPECT_EQ(o.running, 1u) << "step 1 marked the transfer running";
    EXPECT_EQ(o.step, 1u);
    EXPECT_EQ(o.a7 + o.a8 + o.a9 + o.aa + o.ev_0004 + o.ev_8000 + o.ev_2000 + o.ev_8001, 0u);
    EXPECT_EQ(ram32(0x4C60u), 0x2000u);
    EXPECT_NE(o.imask & 0x80u, 0u) << "waiting for the next acknowledge";
}

}  // namespace
}  // namespace card_test
