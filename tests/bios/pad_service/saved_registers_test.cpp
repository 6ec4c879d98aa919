// The pad, card and patch routines keep what their callers may rely on: the
// saved registers s0-s7, gp, fp and the stack pointer come back as they went
// in, and the result the routine gives is in v0.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "bios/pad_service/pad_machine.h"
#include "devices/sio/sio.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

constexpr u32 kArea = 0x80160000u;  // site, button word and buffers of the cases

class SavedRegisters : public PadMachine {
public:
    using PadMachine::count_a0_slot;
    // Entry `n` of a ROM patch table names `routine`; the built-in mask bytes
    // make every site hash to the entries' 0x516A3159.
    void rom_routine(u32 table_off, u32 n, u32 routine) {
        std::memcpy(memory_get_bios_rom_ptr() + table_off + 12 * n + 4, &routine, 4);
    }
    void word(u32 a, u32 v) { poke32(a, v); }
    void put(u32 a, const std::vector<u8>& b) { poke_bytes(a, b); }
    void ready() { driver_initialised(); }
    CPUState& cpu() { return ctx; }
};

struct RoutineCase {
    const char* name;
    u32 entry;
    std::function<void(SavedRegisters&)> setup;
    bool checks_v0;
    u32 v0;
};

// A patch site whose every word pair names the slot 0x800B800C (a word read
// whole gives 0x800C0000, its low halfword -0x7FF4).
void slot_site(SavedRegisters& m) {
    for (u32 n = 0; n < 16; ++n) m.word(kArea + 4 * n, 0x3C01800Cu);
    m.cpu().gpr[4] = kArea;
}

TEST_F(SavedRegisters, RoutinesKeepTheCallersRegisters) {
    const std::vector<RoutineCase> cases = {
        {"patch routine 0xBFC0810C", 0xBFC0810Cu, slot_site, true, 1},
        {"patch routine 0xBFC0817C", 0xBFC0817Cu, slot_site, true, 1},
        {"patch routine 0xBFC081EC", 0xBFC081ECu, slot_site, true, 1},
        {"patch routine 0xBFC08220", 0xBFC08220u, slot_site, true, 1},
        {"patch routine 0xBFC08254", 0xBFC08254u, slot_site, true, 1},
        {"patch routine 0xBFC08288", 0xBFC08288u, slot_site, true, 1},
        {"patch routine 0xBFC082DC", 0xBFC082DCu, slot_site, true, 1},
        // The dispatcher's ways out: the already patched site, the built-in
        // entries' answer 2 for both queries, a patch (answer 1, on into the
        // cache flush) and, with no table, a miss going on.
        {"dispatcher, an already patched site", 0xBFC07E84u,
         [](SavedRegisters& m) {
             for (u32 n = 0; n < 16; ++n) m.word(kArea + 4 * n, n == 2 ? 0x10000002u : 0);
             m.cpu().gpr[4] = kArea;
             m.cpu().gpr[5] = 1;
         },
         false, 0},
        {"dispatcher, B0 query, answer 2", 0xBFC07E84u,
         [](SavedRegisters& m) {
             slot_site(m);
             m.cpu().gpr[5] = 0;
         },
         false, 0},
        {"dispatcher, C0 query, answer 2", 0xBFC07E84u,
         [](SavedRegisters& m) {
             slot_site(m);
             m.cpu().gpr[5] = 1;
         },
         false, 0},
        {"dispatcher, a patch", 0xBFC07E84u,
         [](SavedRegisters& m) {
             slot_site(m);
             m.rom_routine(0xA420, 0, 0xBFC0810Cu);
             m.cpu().gpr[5] = 1;
         },
         false, 0},
        {"dispatcher, no table, a miss going on", 0xBFC07E84u,
         [](SavedRegisters& m) {
             slot_site(m);
             m.word(0x4C70, 1);
             m.cpu().gpr[5] = 2;
         },
         false, 0},
        {"last card result's device code", 0xBFC07944u,
         [](SavedRegisters& m) {
             m.word(0x4C54, 1);
             m.word(0x4C14, 0x13);
         },
         true, 0x13},
        {"port status query", 0x350C,
         [](SavedRegisters& m) {
             m.put(0x4C4C, {0x01, 0x21});
             m.cpu().gpr[4] = 1;
         },
         true, 0x21},
        {"exchange end", 0x3748,
         [](SavedRegisters& m) {
             m.word(0xAEDC, kArea + 0x100);
             m.word(0xAEF0, 1);
             m.cpu().gpr[4] = 0;
         },
         false, 0},
        // The pad exchange's three ways out: the return after the data, the
        // failure exit into the exchange end (no pad answers), and the return
        // of a port without a receive buffer.
        {"pad exchange, complete", 0x3A4C,
         [](SavedRegisters& m) {
             sio_set_pad_connected(0, 1);
             m.word(0xAEDC, kArea + 0x100);
             m.cpu().gpr[4] = 0;
         },
         false, 0},
        {"pad exchange, failed", 0x3A4C,
         [](SavedRegisters& m) {
             m.word(0xAEE0, kArea + 0x100);
             m.cpu().gpr[4] = 1;
         },
         false, 0},
        {"pad exchange, no receive buffer", 0x3A4C,
         [](SavedRegisters& m) {
             sio_set_pad_connected(0, 1);
             m.word(0xAEDC, 0);
             m.cpu().gpr[4] = 0;
         },
         false, 0},
        // The vertical-blank service's roads: the shared return after the
        // card service switch, after a time-out and after an idle port, and
        // the transfer start, which restores the frame before it goes on into
        // the card step driver.
        {"vertical-blank service, card service off", 0x3E6C, [](SavedRegisters& m) { m.ready(); }, false, 0},
        {"vertical-blank service, an idle port", 0x3E6C,
         [](SavedRegisters& m) {
             m.ready();
             m.word(0xAEE4, 1);
             m.put(0x4C4D, {0x21});
         },
         false, 0},
        {"vertical-blank service, a time-out", 0x3E6C,
         [](SavedRegisters& m) {
             m.ready();
             m.count_a0_slot(0xA9);
             m.word(0xAEE4, 1);
             m.word(0x4C5C, 1);
         },
         false, 0},
        {"vertical-blank service, a transfer start", 0x3E6C,
         [](SavedRegisters& m) {
             m.ready();
             m.word(0xAEE4, 1);
             m.put(0x4C4D, {0x02});
             m.word(0x4C2C, kArea + 0x100);
             m.word(0x4C1C, 0x2B5C);
             m.word(0x4C14, 0x11);
         },
         false, 0},
        {"port reset", 0x37C0, [](SavedRegisters& m) { m.word(0x4C44, 1); }, false, 0},
        {"pad start", 0x41B8, [](SavedRegisters& m) { m.ready(); }, false, 0},
        {"pad stop", 0x4234, [](SavedRegisters& m) { m.ready(); }, false, 0},
        {"card start", 0x435C, [](SavedRegisters& m) { m.ready(); }, true, 1},
        {"card stop", 0x43DC, [](SavedRegisters& m) { m.ready(); }, true, 1},
        {"button-word conversion", 0x45A4,
         [](SavedRegisters& m) {
             m.word(0x4C64, kArea + 0x300);
             m.put(0xAF1C, {0x00, 0x41, 0xFE, 0xFF});
             m.put(0xAEF8, {0xFF, 0x41, 0x12, 0x34});
         },
         true, 0xFFFFFEFFu},
        {"button-word set-up, other type", 0x44C8,
         [](SavedRegisters& m) {
             m.cpu().gpr[4] = 0x30000000u;
             m.cpu().gpr[5] = kArea + 0x300;
         },
         true, 0},
    };
    const u32 kept[] = {16, 17, 18, 19, 20, 21, 22, 23, 28, 30};
    for (const RoutineCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        kernel_call(0xC0, 0x12);  // console start-up: the set-up's messages reach the DUART
        for (u32 r : kept) ctx.gpr[r] = 0x5A000000u | r << 8 | r;
        ctx.gpr[29] = 0x801FFF00u;
        c.setup(*this);
        call(c.entry);
        for (u32 r : kept) EXPECT_EQ(ctx.gpr[r], 0x5A000000u | r << 8 | r) << "register " << r;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << "stack pointer";
        if (c.checks_v0) {
            EXPECT_EQ(ctx.gpr[2], c.v0);
        }
    }
}

// Card stop leaves the card service off and card start turns it on; both
// return 1 from their shared tail.
TEST_F(SavedRegisters, CardStartAndStopSwitchTheCardService) {
    driver_initialised();
    ctx.gpr[29] = 0x801FFF00u;
    call(0x435C);
    EXPECT_EQ(ctx.gpr[2], 1u);
    EXPECT_EQ(ram32(0xAEE4), 1u);
    ctx.gpr[29] = 0x801FFF00u;
    call(0x43DC);
    EXPECT_EQ(ctx.gpr[2], 1u);
    EXPECT_EQ(ram32(0xAEE4), 0u);
}

}  // namespace
}  // namespace bios_test
