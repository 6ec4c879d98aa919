// The disc check's interrupt poll against a scripted CD-ROM controller (a
// test double in place of the real one): which flag values it acknowledges
// and how, and which handler it runs. The flag bits 3-4 come from no
// response of the emulated controller, so they are scripted here.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bios/shell/shell_machine.h"

namespace {

struct Access {
    bool write;
    uint32_t addr, value;
};
std::vector<Access> g_cd;
uint32_t g_index = 0, g_flag = 0, g_bytes_read = 0;

}  // namespace

// The scripted controller: index register, interrupt flag at index 1, a
// response FIFO that counts its reads.
int cdrom_read(uint32_t address) {
    const uint32_t reg = address & 3u;
    g_cd.push_back({false, reg, 0});
    if (reg == 3 && g_index == 1) return (int)(0xE0u | g_flag);
    if (reg == 1) {
        ++g_bytes_read;
        return 0x02;
    }
    return 0;
}
void cdrom_write(uint32_t address, uint32_t value) {
    const uint32_t reg = address & 3u;
    g_cd.push_back({true, reg, value & 0xFFu});
    if (reg == 0) g_index = value & 3u;
    if (reg == 3 && g_index == 1) g_flag &= ~value;
}

namespace bios_test {
namespace {

constexpr u32 kPoll = 0x80030F10u, kState = 0x80043D8Cu;

class PollFlags : public ShellMachine {
protected:
    // Runs the poll in a step frame; the common exit ends the run.
    void poll(u32 flag, u32 state) {
        g_cd.clear();
        g_index = 0;
        g_flag = flag;
        g_bytes_read = 0;
        poke32(kState, state);
        ctx.gpr[29] = 0x801FFF00u - 56;
        set_words(ctx.gpr[29], std::vector<u32>(14, 0));
        ctx.gpr[16] = ctx.gpr[18] = 0x80040000u;
        ctx.gpr[5] = 1;
        call(kPoll);
    }
    // The writes to the flag register (index 1, register 3), in order.
    std::vector<u32> acks() const {
        std::vector<u32> out;
        u32 index = 0;
        for (const Access& a : g_cd) {
            if (!a.write) continue;
            if (a.addr == 0) index = a.value & 3u;
            if (a.addr == 3 && index == 1) out.push_back(a.value);
        }
        return out;
    }
};

TEST_F(PollFlags, TypesAndFlagBitsAreAcknowledgedApart) {
    struct Case {
        const char* name;
        u32 flag, state;
        std::vector<u32> acks;
        u32 bytes_read, state_after;
    };
    const Case cases[] = {
        {"type 0: nothing", 0x00, 5, {}, 0, 5},
        {"bits 3-4 alone", 0x18, 5, {0x18}, 0, 5},
        {"type 3 with bits 3-4", 0x1B, 5, {0x07, 0x18}, 1, 6},  // first response in state 5: Setloc
        {"type 3 with bit 4", 0x13, 6, {0x07, 0x10}, 1, 7},
        {"type 6 dropped", 0x06, 5, {0x07}, 0, 5},
        {"type 7 dropped", 0x07, 5, {0x07}, 0, 5},
        {"first response in state 11 reads nothing", 0x03, 11, {0x07}, 0, 11},
        {"first response in state 0 reads nothing", 0x03, 0, {0x07}, 0, 0},
        {"second response in state 0: the status byte", 0x02, 0, {0x07}, 1, 0},
        {"data ready outside 7 and 11: one byte, no fetch", 0x01, 5, {0x07}, 1, 5},
        {"second response in state 14 is never polled", 0x02, 14, {}, 0, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.state == 14) {
            // The step itself returns at once in state 14.
            g_cd.clear();
            g_flag = c.flag;
            poke32(kState, 14);
            run(0x80030DB0u, 0);
            EXPECT_TRUE(g_cd.empty());
            continue;
        }
        poll(c.flag, c.state);
        EXPECT_EQ(acks(), c.acks);
        EXPECT_EQ(g_bytes_read, c.bytes_read);
        EXPECT_EQ(ram32(kState), c.state_after);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << "left through the common exit";
    }
}

}  // namespace
}  // namespace bios_test
