// Every routine with loops or calls, left at each of its block ends (as when
// an interrupt is taken there) and re-entered at the continuation address
// through the dispatcher and its resume point, ends with the same registers,
// driver words, buffers, console output and serial-port state as a run that
// was not left.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bios/pad_service/pad_machine.h"
#include "devices/sio/memcard.h"
#include "devices/sio/sio.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

constexpr u32 T = 0x80160000u;  // site, buffers and button word of the scenarios

class PadResume;

// setup runs again before each run, on a freshly set-up machine, and has to build the same state
// every time; entry is the guest address called after it.
struct Scenario {
    const char* name;
    u32 entry;
    std::function<void(PadResume&)> setup;
};

// Copies of what a run leaves behind, needed because the next run sets the machine up anew. The
// RAM parts are fixed windows, so a store outside them is not compared.
struct Outcome {
    u32 gpr[32];
    std::vector<u8> kernel, data, stack, slots;
    std::string duart;
    u16 sio_ctrl, sio_mode, sio_baud;
    u32 i_stat, i_mask;
};

class PadResume : public PadMachine {
public:
    using PadMachine::count_a0_slot;
    void regs(u32 a0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0) {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
        ctx.gpr[7] = a3;
    }
    void word(u32 a, u32 v) { poke32(a, v); }
    void put(u32 a, const std::vector<u8>& b) { poke_bytes(a, b); }
    void ready() { driver_initialised(); }
    // Writes a three-word table entry into the ROM image, with offsets from its start: 0xA420 is
    // guest address 0xBFC0A420. The word at mask_off is zeroed to agree with the zero word that
    // site_hash gives the hash routine.
    void rom_entry(u32 table_off, u32 hash, u32 routine, u32 mask_off) {
        u8* rom = memory_get_bios_rom_ptr();
        const u32 w[3] = {hash, routine, 0xBFC09E10u};
        std::memcpy(rom + table_off, w, 12);
        std::memset(rom + mask_off, 0, 4);
    }
    // Lets the guest's own routine hash the site, so the site's words must be in place first. It
    // overwrites a0 to a2, which is why a scenario calls regs after it. Its zero word at T + 0x800
    // lies outside the 0x400 bytes that are compared.
    u32 site_hash(u32 at) {
        poke32(T + 0x800, 0);
        ctx.gpr[4] = at;
        ctx.gpr[5] = T + 0x800;
        ctx.gpr[6] = 16;
        call(0xBFC07DBCu);
        return ctx.gpr[2];
    }
    CPUState& cpu() { return ctx; }

    Outcome run(const Scenario& s, u32 leave_at) {
        TearDown();
        SetUp();
        kernel_call(0xC0, 0x12);
        for (u32 a = 0; a < 0x400; ++a) g_psx_ram[(T & 0x1FFFFF) + a] = (u8)(a * 7 + 1);
        ctx.gpr[29] = 0x801FFF00u;
        // A different value in each of r8 to r25 (r8 holds 0x8055) makes a register lost or mixed
        // up at a resume show in the comparison.
        for (u32 r = 8; r < 26; ++r) ctx.gpr[r] = 0x1000u * r + 0x55;
        s.setup(*this);
        // Setup can run guest code itself, as ready and site_hash do, so the console log and the
        // block-end record are emptied after it. Block ends then count from 1 at the scenario's
        // entry, and a leave_at of 0 leaves nowhere.
        g_expansion2.clear();
        g_block_ends = BlockEnds{};
        g_block_ends.leave_at = leave_at;
        call(s.entry);
        Outcome o;
        std::memcpy(o.gpr, ctx.gpr, sizeof o.gpr);
        o.kernel.assign(g_psx_ram + 0x4B00, g_psx_ram + 0xB200);
        o.data.assign(g_psx_ram + (T & 0x1FFFFF), g_psx_ram + (T & 0x1FFFFF) + 0x400);
        o.slots.assign(g_psx_ram + 0x8FF00, g_psx_ram + 0x97100);
        o.stack.assign(g_psx_ram + 0x1FFE00, g_psx_ram + 0x1FFF80);
        for (const ConsoleByte& b : g_expansion2)
            if (b.address == 0x1F802002u) o.duart.push_back((char)b.value);
        o.sio_ctrl = sio_peek_ctrl();
        o.sio_mode = (u16)psx_read_half(0x1F801048u);
        o.sio_baud = (u16)psx_read_half(0x1F80104Eu);
        o.i_stat = i_stat;
        o.i_mask = i_mask;
        return o;
    }
};

void expect_same(const Outcome& a, const Outcome& b) {
    for (u32 r = 1; r < 32; ++r) {
        // k0 and k1 are reserved for the kernel's interrupt code by MIPS convention, so they are
        // not part of a routine's result.
        if (r == 26 || r == 27) continue;
        EXPECT_EQ(a.gpr[r], b.gpr[r]) << "register " << r;
    }
    EXPECT_TRUE(a.kernel == b.kernel) << "driver words";
    EXPECT_TRUE(a.data == b.data) << "buffers";
    EXPECT_TRUE(a.stack == b.stack) << "stack";
    EXPECT_TRUE(a.slots == b.slots) << "function-pointer slots";
    EXPECT_EQ(a.duart, b.duart);
    EXPECT_EQ(a.sio_ctrl, b.sio_ctrl);
    EXPECT_EQ(a.sio_mode, b.sio_mode);
    EXPECT_EQ(a.sio_baud, b.sio_baud);
    // Only the requests of the vertical blank (bit 0) and the serial port (bit 7) are compared;
    // other interrupt sources are left out.
    EXPECT_EQ(a.i_stat & 0x81u, b.i_stat & 0x81u);
    EXPECT_EQ(a.i_mask, b.i_mask);
}

// Pads in the exchanges: port 0 digital, port 1 analog.
void pads() {
    sio_set_pad_connected(0, 1);
    sio_set_pad_connected(1, 1);
    sio_set_pad_type(1, 1, 1, 2, 3, 4);
    sio_set_pad_state_slot(0, 0xBEEF);
}

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> list = {
        {"hash", 0xBFC07DBCu,
         [](PadResume& m) {
             m.put(T + 0x200, {0x1B, 0xE4, 0x00, 0xFF});
             m.regs(T, T + 0x200, 16);
         }},
        {"dispatcher, a patch with slots", 0xBFC07E84u,
         [](PadResume& m) {
             // lui at, 0x8009 and addiu at, at, 0x1000 form 0x80091000, and the second pair forms
             // 0x80092000; both lie in the window that Outcome::slots copies.
             m.word(T + 12, 0x3C018009u);
             m.word(T + 16, 0x24211000u);
             m.word(T + 24, 0x3C018009u);
             m.word(T + 28, 0x24212000u);
             m.rom_entry(0xA420, m.site_hash(T), 0xBFC0810Cu, 0xA4F8);
             m.regs(T, 1);
         }},
        {"dispatcher, a miss going on", 0xBFC07E84u,
         [](PadResume& m) {
             m.word(0x4C70, 1);
             m.rom_entry(0xA480, 0x1234, 0xBFC08060u, 0xA4FC);
             m.regs(T, 0);
         }},
        {"dispatcher, no table: a miss going on", 0xBFC07E84u,
         [](PadResume& m) {
             m.word(0x4C70, 1);
             m.regs(T, 2);
         }},
        {"dispatcher, an answer 0 and then 2", 0xBFC07E84u,
         [](PadResume& m) {
             m.word(T + 0x900, 0x03E00008u);  // jr ra
             m.word(T + 0x904, 0x00001025u);  // move v0, zero
             const u32 h = m.site_hash(T);
             // Entries are 12 bytes long, so 0xA48C directly follows 0xA480. Both carry the site's
             // hash: the first leads to the two-instruction stub that returns 0, the second to
             // 0xBFC08060.
             m.rom_entry(0xA48C, h, 0xBFC08060u, 0xA4FC);
             m.rom_entry(0xA480, h, T + 0x900, 0xA4FC);
             m.regs(T, 0);
         }},
        {"dispatcher, an already patched site", 0xBFC07E84u,
         [](PadResume& m) {
             m.word(T, 0);
             m.word(T + 4, 0);
             m.word(T + 12, 0);
             m.regs(T, 1);
         }},
        {"read request", 0xBFC07760u, [](PadResume& m) { m.ready(); m.regs(0x13, 1024, T); }},
        {"write request, busy", 0xBFC07808u,
         [](PadResume& m) {
             m.ready();
             m.put(0x4C4C, {4});
             m.regs(0x02, 3, T);
         }},
        {"information request", 0xBFC078B0u, [](PadResume& m) { m.ready(); m.regs(0x1F); }},
        {"exchange end with a pulse", 0x3748,
         [](PadResume& m) {
             m.word(0xAEE0, T + 0x100);
             m.word(0xAEF0, 1);
             m.regs(1);
         }},
        {"port reset", 0x37C0, [](PadResume& m) { m.word(0x4C44, 1); }},
        {"pad buffer set-up", 0x40C4, [](PadResume& m) { m.regs(T + 0x100, 5, T + 0x140, 3); }},
        {"pad start", 0x41B8, [](PadResume& m) { m.ready(); }},
        {"pad stop", 0x4234, [](PadResume& m) { m.ready(); m.cpu().gpr[4] = 0; }},
        {"card start", 0x435C, [](PadResume& m) { m.ready(); }},
        {"card stop", 0x43DC, [](PadResume& m) { m.ready(); }},
        {"button-word set-up", 0x44C8, [](PadResume& m) { m.ready(); m.regs(0x20000001u, T + 0x300); }},
        {"button-word set-up, other type", 0x44C8, [](PadResume& m) { m.regs(0x30000000u, T + 0x300); }},
        {"button-word conversion", 0x45A4,
         [](PadResume& m) {
             m.word(0x4C64, T + 0x300);
             // Id 0x41 is a digital pad and 0x23 a pressure-sensing one, so two kinds of
             // conversion run, the second using bytes 5 and 6 as well.
             m.put(0xAF1C, {0x00, 0x41, 0xFE, 0xFF});
             m.put(0xAEF8, {0x00, 0x23, 0x12, 0x34, 0, 0x20, 0x20});
         }},
        {"pad exchange, port 0", 0x3A4C,
         [](PadResume& m) {
             pads();
             m.word(0xAEDC, T + 0x100);
             m.word(0xAEC0, T + 0x180);
             m.put(T + 0x180, {1, 0x40, 0});
             m.regs(0);
         }},
        {"pad exchange, port 1 analog, raw bytes", 0x3A4C,
         [](PadResume& m) {
             pads();
             m.word(0xAEE0, T + 0x100);
             m.word(0xAEC4, T + 0x180);
             m.word(0xAEEC, 1);
             // The enable byte, then six bytes to send, one for each byte of the three 16-bit
             // words that an analog pad's id 0x73 announces.
             m.put(T + 0x180, {1, 0x40, 0, 7, 8, 9, 10});
             m.regs(1);
         }},
        {"pad exchange, no receive buffer", 0x3A4C,
         [](PadResume& m) {
             pads();
             m.word(0xAEDC, 0);
             m.word(0xAEC0, T + 0x180);
             m.put(T + 0x180, {1, 0x40, 0});
             m.regs(0);
         }},
        {"pad exchange, empty port", 0x3A4C,
         [](PadResume& m) {
             // pads() is not called here, so both ports stay empty as SetUp left them.
             m.word(0xAEDC, T + 0x100);
             m.regs(0);
         }},
        {"vertical-blank service: pads, word, time-out", 0x3E6C,
         [](PadResume& m) {
             pads();
             m.ready();
             m.word(0xAEDC, 0xAF1C);
             m.word(0xAEE0, 0xAEF8);
             m.word(0xAEE8, 1);
             m.word(0x4C64, T + 0x300);
             m.word(0xAEC8, 1);
             m.word(0xAEE4, 1);
             // A transfer still marked as in flight is timed out by the service, which then calls
             // A0 slot 0xA9; that slot leads to the counting routine in RAM.
             m.word(0x4C5C, 1);
             m.count_a0_slot(0xA9);
             i_mask = 0x81;
             psx_irq_raise(0, 0);
         }},
        {"vertical-blank service: a transfer start", 0x3E6C,
         [](PadResume& m) {
             m.ready();
             m.word(0xAEE4, 1);
             // The service moves the current port from 0 to 1 before it looks for work, so the
             // request goes into port 1's state byte at 0x4C4C + 1.
             m.put(0x4C4D, {0x02});
             m.word(0x4C2C, T + 0x100);
             m.word(0x4C1C, 0x2B5C);
             m.word(0x4C14, 0x11);
         }},
        {"patch routine 0xBFC0817C", 0xBFC0817Cu,
         [](PadResume& m) {
             m.word(T + 4, 0x3C018009u);
             m.word(T + 12, 0x24213000u);
             m.word(T + 16, 0x3C018009u);
             m.word(T + 28, 0x24217000u);
             m.regs(T);
         }},
        {"patch routine 0xBFC081EC", 0xBFC081ECu, [](PadResume& m) { m.regs(T); }},
        {"patch routine 0xBFC08220", 0xBFC08220u, [](PadResume& m) { m.regs(T); }},
        {"patch routine 0xBFC08254", 0xBFC08254u, [](PadResume& m) { m.regs(T); }},
        {"patch routine 0xBFC08288", 0xBFC08288u,
         [](PadResume& m) {
             m.word(T + 28, 0x3C018009u);
             // addiu sign-extends 0xFFF0 to -16, so the pair forms 0x80090000 - 0x10 = 0x8008FFF0.
             // This is why the slots window begins below 0x90000.
             m.word(T + 32, 0x2421FFF0u);
             m.regs(T);
         }},
        {"patch routine 0xBFC082DC", 0xBFC082DCu,
         [](PadResume& m) {
             m.word(T + 12, 0x3C018009u);
             m.word(T + 28, 0x24217000u);
             m.regs(T);
         }},
        {"vertical-blank service: the next port", 0x3E6C,
         [](PadResume& m) {
             m.ready();
             m.word(0xAEE4, 1);
             m.put(0x4C4D, {0x21});
         }},
        {"vertical-blank service: no button word, no acknowledge, card service off", 0x3E6C,
         [](PadResume& m) {
             pads();
             m.ready();
             m.word(0xAEDC, 0xAF1C);
             m.word(0xAEE0, 0xAEF8);
             m.word(0xAEE8, 1);
             // With this switch on, the vertical-blank request stays pending even though pad clear
             // at 0xAEC8 is on.
             m.word(0xAEF4, 1);
             m.word(0xAEC8, 1);
             i_mask = 1;
             psx_irq_raise(0, 0);
         }},
        {"vertical-blank service: pad clear off, an idle port", 0x3E6C,
         [](PadResume& m) {
             m.ready();
             m.word(0xAEE4, 1);
             // Starting from port 1, the service moves on to port 0, whose state byte at 0x4C4C is
             // the idle one.
             m.word(0x4C58, 1);
             m.put(0x4C4C, {0x01});
             i_mask = 1;
             psx_irq_raise(0, 0);
         }},
    };
    return list;
}

// Each continuation address is left at its first two occurrences: every
// resume point the run reaches is re-entered (the busy waits on the serial
// port repeat the same few block ends hundreds of times).
TEST_F(PadResume, EveryBlockEnd) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.name);
        const Outcome whole = run(s, 0);
        // Copied because each later run replaces g_block_ends.
        const std::vector<u32> continuations = g_block_ends.continuations;
        ASSERT_FALSE(continuations.empty());
        std::map<u32, u32> tried;
        u32 left = 0;
        for (u32 k = 1; k <= continuations.size(); ++k) {
            // For continuations A, B, A, A the runs are k = 1, 2 and 3, and k = 4 is skipped. An
            // index from the whole run fits a later run only because both start from the same
            // state and take the same path up to that block end.
            if (tried[continuations[k - 1]]++ >= 2) continue;
            const Outcome part = run(s, k);
            // left_at stays 0 when the run was not left at block end k, and then there is no
            // resume to compare.
            if (g_block_ends.left_at == 0) continue;
            ++left;
            SCOPED_TRACE(::testing::Message() << "left at block end " << k << " (0x" << std::hex
                                              << g_block_ends.left_at << ")");
            expect_same(whole, part);
            // The first difference ends the test, as further runs would mostly repeat the same
            // failure.
            if (HasFailure()) return;
        }
        // Without this check a scenario that was never left would pass with nothing compared.
        EXPECT_GT(left, 0u);
    }
}

}  // namespace
}  // namespace bios_test
