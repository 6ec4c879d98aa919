// The test machine of the pad service, card requests and patching: the BIOS
// test machine with the real serial port (pads and memory cards on card files
// made in a private folder), a hook at every vertical blank, and counting
// routines in RAM for the card callbacks of the A0 table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bios/bios_machine.h"

namespace bios_test {

// Called at each vertical blank (before its interrupt is raised) with the
// number of vertical blanks so far, this one included.
extern std::function<void(u32)> g_vblank_hook;

class PadMachine : public BiosMachine {
protected:
    void SetUp() override;
    void TearDown() override;

    // The driver initialisation B(4Ah) with pad polling off.
    void driver_initialised();

    // Card files in the private folder bound to the serial port's slots (slot
    // 1 only when asked); every sector holds its own pattern, card_byte.
    void card_files(bool second);
    static u8 card_byte(u32 sector, u32 index);
    std::vector<u8> card_frame(int slot, u32 sector) const;  // the card's frame as the port holds it

    // The pad driver program: call records, then optionally interrupts on and
    // `frames` vertical blanks; results are the calls' v0.
    struct Call {
        u32 fn, a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    };
    static u32 kcall(u32 vector, u32 number) { return 0xFE000000u | vector << 8 | number; }
    std::vector<u32> run_pad_driver(const std::vector<Call>& calls, u32 frames = 0);

    // A0-table slot n leads to a RAM routine that counts its calls and keeps
    // a0 of the last one; count(n) and last_a0(n) read them.
    void count_a0_slot(u32 n);
    u32 count(u32 n) const;
    u32 last_a0(u32 n) const;

    // An event opened and enabled through the kernel; its status word's address.
    u32 open_event(u32 cls, u32 spec);

    std::string card_dir;
};

}  // namespace bios_test
