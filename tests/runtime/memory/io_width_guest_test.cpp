// Register accesses at every width as a cross-compiled program makes them:
// bytes of the serial ports' halfword registers reach the halfword that holds
// them, and 32-bit SPU accesses act as two halfword accesses.
#include <gtest/gtest.h>

#include <vector>

#include "guest_machine.h"

namespace {

constexpr u32 kTable = 0x80180000u, kResults = 0x80190000u;
enum Kind : u32 { SB = 1, SH, SW, LBU, LHU, LW, PAUSE };

struct Access {
    Kind kind;
    u32 address, value;  // value stored, or the value a load must read
    const char* what;
    bool nonzero = false;  // a load that must read anything but 0 (value unused)
};

class IoWidthGuest : public guest_machine::GuestMachine {
protected:
    // Runs the accesses in one run of the probe and checks every load.
    void run_table(const std::vector<Access>& table) {
        poke32(kTable, (u32)table.size());
        for (size_t i = 0; i < table.size(); ++i)
            poke_words(kTable + 4 + 12 * (u32)i, {table[i].kind, table[i].address, table[i].value});
        ASSERT_EQ(run(GUEST_PROGRAM_IO_ACCESS_GUEST_EXE), 0x600Du);
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i].kind >= LBU && table[i].kind <= LW) {
                const u32 got = ram32(kResults + 4 * (u32)i);
                if (table[i].nonzero)
                    EXPECT_NE(got, 0u) << "access " << i << " (" << table[i].what << ") at " << std::hex
                                       << table[i].address;
                else
                    EXPECT_EQ(got, table[i].value)
                        << "access " << i << " (" << table[i].what << ") at " << std::hex << table[i].address;
            }
    }
};

TEST_F(IoWidthGuest, SerialPortBytesReachTheirHalfwordRegisters) {
    run_table({
        // Mode (0x48): the halfword, then each byte.
        {SH, 0x1F801048u, 0x000D, "mode"},
        {SB, 0x1F801049u, 0x12, "mode high byte"},
        {LHU, 0x1F801048u, 0x120D, "mode"},
        {LBU, 0x1F801048u, 0x0D, "mode low byte"},
        {LBU, 0x1F801049u, 0x12, "mode high byte"},
        {SB, 0x1F801048u, 0x4E, "mode low byte"},
        {LHU, 0x1F801048u, 0x124E, "mode"},
        // Control (0x4A): bytes stay out of mode and reach their own lane.
        {SH, 0x1F80104Au, 0x0003, "control"},
        {SB, 0x1F80104Bu, 0x20, "control high byte"},
        {LHU, 0x1F80104Au, 0x2003, "control"},
        {LBU, 0x1F80104Bu, 0x20, "control high byte"},
        {LBU, 0x1F80104Au, 0x03, "control low byte"},
        {SB, 0x1F80104Au, 0x02, "control low byte"},
        {LHU, 0x1F80104Au, 0x2002, "control"},
        {LHU, 0x1F801048u, 0x124E, "mode untouched by control bytes"},
        // Baud (0x4E).
        {SH, 0x1F80104Eu, 0x0088, "baud"},
        {SB, 0x1F80104Fu, 0x01, "baud high byte"},
        {LHU, 0x1F80104Eu, 0x0188, "baud"},
        {LBU, 0x1F80104Fu, 0x01, "baud high byte"},
        {SB, 0x1F80104Eu, 0x44, "baud low byte"},
        {LBU, 0x1F80104Eu, 0x44, "baud low byte"},
        {LHU, 0x1F80104Eu, 0x0144, "baud"},
        {LHU, 0x1F80104Cu, 0x0000, "no register at 0x4C"},
        // Port 1's halfwords are not port 0's.
        {SB, 0x1F80105Au, 0x55, "port 1 control low byte"},
        {SB, 0x1F80105Fu, 0x66, "port 1 baud high byte"},
        {LHU, 0x1F801048u, 0x124E, "port 0 mode"},
        {LHU, 0x1F80104Au, 0x2002, "port 0 control"},
        {LHU, 0x1F80104Eu, 0x0144, "port 0 baud"},
    });
}

TEST_F(IoWidthGuest, SpuWordAccessesAreTwoHalfwordAccesses) {
    std::vector<Access> table = {
        // A volume pair written as halfwords and read as one word, and the other way.
        {SH, 0x1F801C00u, 0x1234, "voice 0 left volume"},
        {SH, 0x1F801C02u, 0x2345, "voice 0 right volume"},
        {LW, 0x1F801C00u, 0x23451234u, "voice 0 volume pair"},
        {SW, 0x1F801C10u, 0x11112222u, "voice 1 volume pair"},
        {LHU, 0x1F801C10u, 0x2222, "voice 1 left volume"},
        {LHU, 0x1F801C12u, 0x1111, "voice 1 right volume"},
        // SPU on; every voice with the fastest attack; one word keys on 0-23.
        {SH, 0x1F801DAAu, 0xC000, "SPU control"},
    };
    for (u32 v = 0; v < 24; ++v) table.push_back({SH, 0x1F801C08u + 16 * v, 0x000F, "ADSR, fastest attack"});
    table.push_back({SW, 0x1F801D88u, 0x00FFFFFFu, "key on voices 0-23"});
    table.push_back({PAUSE, 0, 20000, "let the envelopes rise"});
    for (u32 v = 0; v < 24; ++v) table.push_back({LHU, 0x1F801C0Cu + 16 * v, 0, "voice keyed on: envelope", true});
    run_table(table);
}

}  // namespace
