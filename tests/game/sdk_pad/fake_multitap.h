// The fake multitap adaptor of the scripted machine (fake_multitap.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "devices/sio/sio.h"
#include "harness/game_machine.h"

namespace game_test {

struct FakeMultitap {
    bool on = false;
    bool never_receive = false;  // transmits, but never raises "received byte ready"
    u32 position = 0;
    bool ack_pending = false;
    bool control_enabled() const { return (g_mmio.answers.count(0x1F80104Au) && !g_mmio.answers.at(0x1F80104Au).empty() && (g_mmio.answers.at(0x1F80104Au).front() & 1)); }
    std::vector<u8> frame = adaptor_frame();
    // 01h answered FFh, ID 80h, 5Ah, then four slot blocks of a digital pad.
    static std::vector<u8> adaptor_frame();
};
extern FakeMultitap g_fake_multitap;

}  // namespace game_test

