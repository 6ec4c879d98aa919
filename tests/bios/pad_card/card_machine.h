// The card driver's test machine: the BIOS test machine with the driver
// initialised (B(4Ah)), card files made in a temporary folder and bound to the
// serial port's two slots, and the guest program that plants a card request,
// starts it as the vertical-blank service does and waits for its end.
#pragma once

#include <string>
#include <vector>

#include "bios/bios_machine.h"

namespace card_test {

constexpr u32 kRead = 0x2B5C, kWrite = 0x2F44, kInfo = 0x330C;
constexpr u32 kBuffer = 0x80170000u;

struct Request {
    u32 port = 0;
    u32 routine = kRead;
    u32 device = 0;
    u32 sector = 0;
    u32 buffer = kBuffer;
    u32 status = 2;
    u32 pardon = 0;
    u32 variant = 0;
    u32 busy_wait = 0;
    u32 limit = 400000;
    u32 use_status_wait = 0;
    u32 preset_reported = 0;
};

struct Outcome {
    u32 done, status, a7, a8, a9, aa, ev_0004, ev_8000, ev_2000, ev_8001, running, step, reported, last_port,
        imask, passes, fast_switch, fast_count, checksum, istat;
    std::vector<u32> regs;  // r0-r31 as the wait loop stored them (r0, r4, r5, k0, k1, sp, t8, t9 unset)
};

// The frame a fresh card file holds at a sector: a pattern unique per sector.
u8 card_byte(u32 sector, u32 index);

// The driver initialised; run() plants, starts and awaits one request.
class CardDriverMachine : public bios_test::BiosMachine {
protected:
    void SetUp() override;
    Outcome run(const Request& r);
    std::vector<u8> buffer(u32 address = kBuffer) const;
};

// With card files bound to the real serial port's slots.
class CardMachine : public CardDriverMachine {
protected:
    void SetUp() override;
    void TearDown() override;
    // Binds the slots: slot 0 always holds a card file; slot 1 only when asked.
    void bind_cards(bool second_card);
    std::vector<u8> card_file_frame(int slot, u32 sector) const;
    std::string dir_;
};

}  // namespace card_test
