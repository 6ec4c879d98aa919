// Card requests, driver switches and the last-result query, called through
// the B0 vector (and by address for the switches) from the pad driver
// program. The driver state is laid out as the driver initialisation leaves
// it (both ports idle).
#include <gtest/gtest.h>

#include <vector>

#include "bios/pad_service/pad_machine.h"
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

}  // namespace
}  // namespace bios_test
