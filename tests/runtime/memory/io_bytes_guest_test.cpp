// Byte reads of the serial port's word registers and stores of every width
// (an aligned one) to the expansion-2 console, as a cross-compiled program makes them: a byte
// read gives the addressed byte of its register, a read above the data
// register's low byte takes no received byte, and the console takes the low
// byte of a halfword or word store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest_machine.h"
#include "devices/sio/sio.h"
#include "runtime/diagnostics/tty.h"

namespace {

constexpr u32 kTable = 0x80180000u, kResults = 0x80190000u;
enum Kind : u32 { SB = 1, SH, SW, LBU, LHU, LW, PAUSE };

struct Access {
    Kind kind;
    u32 address, value;
};

class IoBytesGuest : public guest_machine::GuestMachine {
protected:
    // Runs the accesses in one run of the probe; the loads' results.
    std::vector<u32> run_table(const std::vector<Access>& table) {
        poke32(kTable, (u32)table.size());
        for (size_t i = 0; i < table.size(); ++i)
            poke_words(kTable + 4 + 12 * (u32)i, {table[i].kind, table[i].address, table[i].value});
        EXPECT_EQ(run(GUEST_PROGRAM_IO_ACCESS_GUEST_EXE), 0x600Du);
        std::vector<u32> results;
        for (size_t i = 0; i < table.size(); ++i) results.push_back(ram32(kResults + 4 * (u32)i));
        return results;
    }
};

constexpr u32 kData = 0x1F801040u, kStat = 0x1F801044u, kCtrl = 0x1F80104Au;

TEST_F(IoBytesGuest, StatusBytesAreTheirOwnLanesAndUpperDataBytesTakeNothing) {
    // A pad exchange with the acknowledge interrupt enabled leaves a received
    // byte (status bit 1) and the interrupt request (bit 9, in byte 1).
    sio_set_pad_connected(0, 1);
    const std::vector<u32> r = run_table({
        {SH, kCtrl, 0x1003},   // transmit enable, select, acknowledge interrupt enable
        {SB, kData, 0x01},     // the pad's address byte
        {PAUSE, 0, 20000},
        {LW, 0x1F801070u, 0},  // I_STAT reads step the serial port's deferred interrupt
        {LW, 0x1F801070u, 0},
        {LHU, kStat, 0},       // 5: the whole status
        {LBU, kStat, 0},       // 6: status byte 0
        {LBU, kStat + 1, 0},   // 7: status byte 1
        {LBU, kStat + 2, 0},   // 8: status byte 2
        {LBU, kStat + 3, 0},   // 9: status byte 3
        {LBU, kData + 1, 0},   // 10: data byte 1
        {LBU, kData + 2, 0},   // 11: data byte 2
        {LBU, kData + 3, 0},   // 12: data byte 3
        {LHU, kStat, 0},       // 13: the status after those reads
        {LBU, kData, 0},       // 14: the received byte
        {LHU, kStat, 0},       // 15: the status after it was taken
    });
    ASSERT_EQ(r.size(), 16u);
    ASSERT_NE(r[5] & 0x0200u, 0u) << "the exchange raised the interrupt request; status " << std::hex << r[5];
    ASSERT_NE(r[5] & 0x0002u, 0u) << "a byte was received; status " << std::hex << r[5];
    EXPECT_EQ(r[6], r[5] & 0xFFu) << "status byte 0";
    EXPECT_EQ(r[7], (r[5] >> 8) & 0xFFu) << "status byte 1 holds the interrupt request";
    EXPECT_EQ(r[8], 0u) << "status byte 2";
    EXPECT_EQ(r[9], 0u) << "status byte 3";
    EXPECT_EQ(r[10], 0u);
    EXPECT_EQ(r[11], 0u);
    EXPECT_EQ(r[12], 0u);
    EXPECT_NE(r[13] & 0x0002u, 0u) << "reads above the data register's low byte left the received byte";
    EXPECT_EQ(r[14], 0xFFu) << "the pad's answer to its address byte";
    EXPECT_EQ(r[15] & 0x0002u, 0u) << "reading the low byte took it";
}

TEST_F(IoBytesGuest, ConsoleTakesTheLowByteOfEveryStoreWidth) {
    psx_guest_tty_reset();
    run_table({
        {SB, 0x1F802080u, 'a'},
        {SH, 0x1F802080u, 0x4100u | 'b'},
        {SW, 0x1F802080u, 0x41424300u | 'c'},
        {SB, 0x1F802080u, '\n'},
        {SB, 0x1F802002u, 'x'},
        {SH, 0x1F802002u, 0x4200u | 'y'},
                {SB, 0x1F802002u, '\r'},
    });
    char text[256] = {};
    u64 total = 0;
    const size_t n = psx_guest_tty_snapshot(text, sizeof text - 1, &total);
    const std::string got(text, n);
    EXPECT_NE(got.find("abc"), std::string::npos) << "debug console text: " << got;
    EXPECT_NE(got.find("xy"), std::string::npos) << "serial console text: " << got;
    EXPECT_EQ(got.find('A'), std::string::npos) << "only low bytes reach the console: " << got;
}

}  // namespace
