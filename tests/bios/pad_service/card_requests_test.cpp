// Card requests, driver switches and the last-result query, called through
// the B0 vector (and by address for the switches) from the pad driver
// program. The driver state is laid out as the driver initialisation leaves
// it (both ports idle).
#include <gtest/gtest.h>

#include <vector>

#include "bios/pad_service/pad_machine.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

constexpr u32 kBuf0 = 0x80170000u, kBuf1 = 0x80170100u;

class CardRequests : public PadMachine {
protected:
    struct Port {
        u32 sector, code, step, buffer;
        u8 status;
    };
    Port port(u32 p) const {
        return {ram32(0x4C08 + 4 * p), ram32(0x4C10 + 4 * p), ram32(0x4C18 + 4 * p), ram32(0x4C28 + 4 * p),
                ram8(0x4C4C + p)};
    }
    std::vector<u8> tables() const { return std::vector<u8>(g_psx_ram + 0x4C00, g_psx_ram + 0x4C70); }
};

TEST_F(CardRequests, RefusedBeforeTheDriverIsInitialised) {
    const auto r = run_pad_driver({{kcall(0xB0, 0x4F), 0x00, 1, kBuf0},
                                   {kcall(0xB0, 0x4E), 0x10, 1, kBuf1},
                                   {kcall(0xB0, 0x4D), 0x01}});
    EXPECT_EQ(r, (std::vector<u32>{0, 0, 0}));
    EXPECT_TRUE(tables() == std::vector<u8>(0x70, 0));
}

TEST_F(CardRequests, QueuedAndRefusedRequests) {
    driver_initialised();
    poke32(0x4C48, 7);
    // Refusals change nothing, the step word included.
    const auto refused = run_pad_driver({{kcall(0xB0, 0x4E), 0x1F, 1025, kBuf1},
                                         {kcall(0xB0, 0x4F), 0x00, 0xFFFFFFFFu, kBuf0},
                                         {kcall(0xB0, 0x4F), 0x20, 1, kBuf0},
                                         {kcall(0xB0, 0x4D), 0xFFFFFFF0u},
                                         {kcall(0xB0, 0x4E), 0x40, 1, kBuf0}});
    EXPECT_EQ(refused, (std::vector<u32>{0, 0, 0, 0, 0}));
    EXPECT_EQ(ram32(0x4C48), 7u);
    EXPECT_EQ(ram8(0x4C4C), 1u);
    EXPECT_EQ(ram8(0x4C4D), 1u);

    const auto r = run_pad_driver({{kcall(0xB0, 0x4F), 0x0F, 5, kBuf0},
                                   {kcall(0xB0, 0x4F), 0x00, 6, kBuf1},  // port 0 busy now
                                   {kcall(0xB0, 0x4E), 0x1F, 1024, kBuf1},
                                   {kcall(0xB0, 0x4D), 0x10}});          // port 1 busy
    EXPECT_EQ(r, (std::vector<u32>{1, 0, 1, 0}));
    EXPECT_EQ(ram32(0x4C48), 0u);
    const Port p0 = port(0), p1 = port(1);
    EXPECT_EQ(p0.sector, 5u);
    EXPECT_EQ(p0.code, 0x0Fu) << "the code as passed, slot bits included";
    EXPECT_EQ(p0.step, 0x2B5Cu);
    EXPECT_EQ(p0.buffer, kBuf0);
    EXPECT_EQ(p0.status, 2u);
    EXPECT_EQ(p1.sector, 1024u) << "sector 1024 is queued";
    EXPECT_EQ(p1.code, 0x1Fu);
    EXPECT_EQ(p1.step, 0x2F44u);
    EXPECT_EQ(p1.buffer, kBuf1);
    EXPECT_EQ(p1.status, 4u);
}

TEST_F(CardRequests, InformationRequestStoresNoSectorOrBuffer) {
    driver_initialised();
    poke32(0x4C0C, 0x55);
    poke32(0x4C2C, 0x66);
    const auto r = run_pad_driver({{kcall(0xB0, 0x4D), 0x13, 77, kBuf1}, {kcall(0xB0, 0x4D), 0x00}});
    EXPECT_EQ(r, (std::vector<u32>{1, 1}));
    for (u32 p : {0u, 1u}) {
        const Port x = port(p);
        EXPECT_EQ(x.sector, 0u);
        EXPECT_EQ(x.buffer, 0u);
        EXPECT_EQ(x.step, 0x330Cu);
        EXPECT_EQ(x.status, 0u);
    }
    EXPECT_EQ(port(1).code, 0x13u);
    // Status 0 has bit 0 clear: a second request on the port is refused.
    EXPECT_EQ(run_pad_driver({{kcall(0xB0, 0x4F), 0x10, 1, kBuf0}}), std::vector<u32>{0});
}

TEST_F(CardRequests, SwitchesSetTheirWords) {
    const auto r = run_pad_driver({{0xBFC07704u}, {0xBFC07714u}, {0xBFC07724u}, {kcall(0xB0, 0x50)}});
    (void)r;
    EXPECT_EQ(ram32(0xAEF4), 1u);
    EXPECT_EQ(ram32(0xAEF0), 1u);
    EXPECT_EQ(ram32(0xAEEC), 1u);
    EXPECT_EQ(ram32(0x4C44), 1u);
    run_pad_driver({{0xBFC07734u}});
    EXPECT_EQ(ram32(0xAEE8), 1u);
    run_pad_driver({{0xBFC07734u}, {0xBFC07744u}});
    EXPECT_EQ(ram32(0xAEE8), 0u);
}

TEST_F(CardRequests, LastResultQuery) {
    driver_initialised();
    poke32(0x4C10, 0x05);
    poke32(0x4C14, 0x1B);
    poke32(0x4C54, 1);  // the driver reported port 1 last
    EXPECT_EQ(run_pad_driver({{kcall(0xB0, 0x4F), 0x02, 3, kBuf0}, {kcall(0xB0, 0x58)}})[1], 0x1Bu)
        << "a later request on port 0 does not change the answer";
    poke32(0x4C54, 0);
    EXPECT_EQ(run_pad_driver({{kcall(0xB0, 0x58)}})[0], 0x02u);
}

// End to end: after the driver initialisation, card start and an event on
// (0xF0000011, 0x0004), a read on port 0 and a write on port 1 are started
// by the vertical-blank service and ended by the step driver, port 1 first,
// one a vertical blank. Both cards are newly inserted: the pardon lets the
// first transfer (the write) through, the read reports the new card; a read
// with a pardon of its own then brings the sector.
TEST_F(CardRequests, RequestsCompleteThroughTheServiceAndStepDriver) {
    card_files(true);
    for (u32 n = 0xA7; n <= 0xAA; ++n) count_a0_slot(n);
    const u32 done = open_event(0xF0000011u, 0x0004), fresh = open_event(0xF0000011u, 0x2000);
    std::vector<u8> out(128);
    for (u32 i = 0; i < 128; ++i) out[i] = (u8)(0xC0 ^ i);
    poke_bytes(kBuf1, out);
    struct Frame {
        u8 status0, status1;
        u32 done, fresh, a7, aa, port;
    };
    std::vector<Frame> frames;
    g_vblank_hook = [&](u32) {
        frames.push_back({ram8(0x4C4C), ram8(0x4C4D), ram32(done), ram32(fresh), count(0xA7), count(0xAA),
                          ram32(0x4C58)});
    };
    const auto r = run_pad_driver({{kcall(0xB0, 0x4A), 0},
                                   {kcall(0xB0, 0x4B)},
                                   {kcall(0xB0, 0x50)},
                                   {kcall(0xB0, 0x4F), 0x00, 7, kBuf0},
                                   {kcall(0xB0, 0x4E), 0x10, 9, kBuf1}},
                                  4);
    EXPECT_EQ(r, (std::vector<u32>{0, 1, 1, 1, 1}));
    // The hook sees the state between service runs (a vertical blank held
    // back while a card exchange moves may come right after the next one).
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(frames[0].status0, 2u) << "both wait before the first run";
    EXPECT_EQ(frames[0].status1, 4u);
    size_t w = 0;
    while (w < frames.size() && frames[w].status1 != 1) ++w;
    ASSERT_LT(w, frames.size()) << "the write ended";
    EXPECT_EQ(frames[w].port, 1u) << "port 1 first";
    EXPECT_EQ(frames[w].status0, 2u) << "one transfer a vertical blank";
    EXPECT_EQ(frames[w].a7, 1u);
    EXPECT_EQ(frames[w].done, 0x4000u) << "ready until the next service run";
    EXPECT_EQ(card_frame(1, 9), out);
    size_t rd = w;
    while (rd < frames.size() && frames[rd].status0 != 2) ++rd;
    while (rd < frames.size() && frames[rd].status0 == 2) ++rd;
    ASSERT_LT(rd, frames.size()) << "the read ended";
    // The read on port 0 reports the new card and brings no data.
    EXPECT_EQ(frames[rd].port, 0u);
    EXPECT_EQ(frames[rd].status0, 1u);
    EXPECT_EQ(frames[rd].aa, 1u);
    EXPECT_EQ(frames[rd].fresh, 0x4000u);
    EXPECT_EQ(frames[rd].done, 0x2000u) << "reset by the run";
    EXPECT_EQ(frames[rd].a7, 1u);
    EXPECT_EQ(ram8(kBuf0), 0u);

    frames.clear();
    const auto again = run_pad_driver({{kcall(0xB0, 0x50)}, {kcall(0xB0, 0x4F), 0x00, 7, kBuf0}}, 3);
    EXPECT_EQ(again[1], 1u);
    std::vector<u8> want(128);
    for (u32 i = 0; i < 128; ++i) want[i] = card_byte(7, i);
    EXPECT_EQ(std::vector<u8>(g_psx_ram + (kBuf0 & 0x1FFFFF), g_psx_ram + (kBuf0 & 0x1FFFFF) + 128), want);
    EXPECT_EQ(count(0xA7), 2u);
    EXPECT_EQ(count(0xA8), 0u);
    EXPECT_EQ(ram8(0x4C4C), 1u);
    EXPECT_EQ(ram32(0x4C5C), 0u);
    EXPECT_EQ(ram32(0x4C54), 0u) << "port 0 reported last";
    EXPECT_EQ(run_pad_driver({{kcall(0xB0, 0x58)}})[0], 0x00u);
}

// A request on an empty slot gets no acknowledge after its first byte: the
// next vertical blank times it out (status 0x11, A(A9h) with 0x11, spec
// 0x0100 ready for one frame, the SIO0 interrupt masked, the port reset).
TEST_F(CardRequests, EmptySlotTimesOutAtTheNextVerticalBlank) {
    card_files(false);
    for (u32 n = 0xA7; n <= 0xAA; ++n) count_a0_slot(n);
    const u32 timeout = open_event(0xF0000011u, 0x0100);
    struct Frame {
        u8 status1;
        u32 event, a9, running, imask7;
        u32 ctrl, baud, mode;
    };
    std::vector<Frame> frames;
    g_vblank_hook = [&](u32) {
        frames.push_back({ram8(0x4C4D), ram32(timeout), count(0xA9), ram32(0x4C5C), i_mask & 0x80u,
                          psx_read_half(0x1F80104Au), psx_read_half(0x1F80104Eu), psx_read_half(0x1F801048u)});
    };
    const auto r = run_pad_driver({{kcall(0xB0, 0x4A), 0}, {kcall(0xB0, 0x4B)}, {kcall(0xB0, 0x4D), 0x10}}, 4);
    EXPECT_EQ(r[2], 1u);
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(frames[1].running, 1u) << "started at the first run, still waiting";
    EXPECT_EQ(frames[1].status1, 0u);
    EXPECT_EQ(frames[2].status1, 0x11u);
    EXPECT_EQ(frames[2].running, 0u);
    EXPECT_EQ(frames[2].a9, 1u);
    EXPECT_EQ(last_a0(0xA9), 0x11u);
    EXPECT_EQ(frames[2].event, 0x4000u);
    EXPECT_EQ(frames[2].imask7, 0u);
    EXPECT_EQ(frames[2].ctrl, 0u);
    EXPECT_EQ(frames[2].baud, 0x88u);
    EXPECT_EQ(frames[2].mode, 0x0Du);
    EXPECT_EQ(frames[3].event, 0x2000u) << "kept one frame";
    EXPECT_EQ(count(0xA7) + count(0xA8) + count(0xAA), 0u);
}

}  // namespace
}  // namespace bios_test
