/*
 * Passes each request to the guest program and collects its outcome through fixed RAM words whose
 * order both sides must share, after set-up has initialised the card driver.
 */
#include "card_machine.h"

namespace card_test {

// The last term separates sectors 256 apart, whose multiples of 31 agree in the low byte: sectors
// 0 and 256 start with 0 and 1.
u8 card_byte(u32 sector, u32 index) { return (u8)(sector * 31u + index * 7u + (sector >> 8)); }

void CardDriverMachine::SetUp() {
    BiosMachine::SetUp();
    EXPECT_EQ(kernel_call(0xB0, 0x4A, 0), 0u);
}

Outcome CardDriverMachine::run(const Request& r) {
    const u32 p[12] = {r.port,   r.routine, r.device,    r.sector, r.buffer,          r.status,
                       r.pardon, r.variant, r.busy_wait, r.limit,  r.use_status_wait, r.preset_reported};
    for (u32 i = 0; i < 12; ++i) poke32(0x80180000u + 4 * i, p[i]);
    // The program opens its four counting events afresh: no block of an
    // earlier run may count a delivery too.
    for (u32 i = 0; i < kEventCount * 28; i += 4) poke32(kEvents + i, 0);
    // The program returns 0x600D after storing its last result, which shows that the words read
    // below belong to this run.
    EXPECT_EQ(run_program(GUEST_PROGRAM_BIOS_CARD_DRIVER_EXE), 0x600Du);
    u32 w[20];
    for (u32 i = 0; i < 20; ++i) w[i] = ram32(0x80190000u + 4 * i);
    Outcome o{w[0],  w[1],  w[2],  w[3],  w[4],  w[5],  w[6],  w[7],  w[8],  w[9],
              w[10], w[11], w[12], w[13], w[14], w[15], w[16], w[17], w[18], w[19], {}};
    for (u32 n = 0; n < 32; ++n) o.regs.push_back(ram32(0x80197E00u + 4 * n));
    return o;
}

std::vector<u8> CardDriverMachine::buffer(u32 address) const {
    std::vector<u8> b(128);
    for (u32 i = 0; i < 128; ++i) b[i] = ram8(address + i);
    return b;
}

}  // namespace card_test
