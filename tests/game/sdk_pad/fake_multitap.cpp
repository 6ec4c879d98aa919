// A fake multitap adaptor on SIO0 for the scripted machine: no multitap is
// emulated on the port, so the library's multitap paths (the adaptor's ID 80h,
// baud 0x22, the early acknowledge, the slot records, the short first
// time-out) are driven by this double. It answers the frame's bytes at once
// through the scripted register reads: the answer to byte n of a frame is
// frame[n], with the acknowledge (interrupt 7) for every byte but the last,
// raised when the library sets control bit 4 after the byte (and again at
// every such write until the next byte), as a real acknowledge arrives after
// the transfer, past the library's own writes that follow the byte.
// Off, it takes no part (the writes only reach the log).
#include "sdk_pad/fake_multitap.h"

#include "runtime/irq/interrupts.h"

namespace game_test {

FakeMultitap g_fake_multitap;

std::vector<u8> FakeMultitap::adaptor_frame() {
    std::vector<u8> f = {0xFF, 0x80, 0x5A};
    for (u32 s = 0; s < 4; ++s) {
        const u8 slot_bytes[8] = {0x41, 0x5A, (u8)(0xF0 | s), 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        f.insert(f.end(), slot_bytes, slot_bytes + 8);
    }
    return f;
}

}  // namespace game_test

void sio_write(std::uint32_t addr, std::uint32_t value) {
    game_test::FakeMultitap& f = game_test::g_fake_multitap;
    if (!f.on) return;
    game_test::MmioScript& io = game_test::g_mmio;
    if (addr == 0x1F80104Au) {
        io.answers[0x1F80104Au] = {value & ~0x50u};  // read back without the one-shot bits
        if ((value & 0x40) || !(value & 2)) {
            f.position = 0;
            f.ack_pending = false;
        }
        // The acknowledge of the latest byte is (re)delivered whenever the
        // library acknowledges through control bit 4, so that it stands once
        // the library's writes right after the byte are done.
        if ((value & 0x10) && f.ack_pending) psx_irq_raise(7, 0);
        if ((value & 2) && f.position == 0) io.answers[0x1F801044u] = {5};  // selected, transmitter ready
        return;
    }
    if (addr != 0x1F801040u || !(f.control_enabled())) return;
    if (f.never_receive) {
        io.answers[0x1F801044u] = {1};
        return;
    }
    const u32 n = f.position++;
    io.answers[0x1F801040u] = {n < f.frame.size() ? f.frame[n] : 0xFFu};
    io.answers[0x1F801044u] = {3};
    f.ack_pending = n + 1 < f.frame.size();
}
