// The pad interface and the vertical-blank service: buffers registered and
// pads started through the B0 vector by the pad driver program, which then
// runs with interrupts on for some frames while the real serial port answers
// with the pads the host interface holds; the service's switch cases, the
// card part and its time-out by direct calls of the service.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bios/pad_service/pad_machine.h"
#include "devices/sio/sio.h"
#include "devices/sio/sio_diag.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "trace/device_port.h"

namespace bios_test {
namespace {

constexpr u32 kRx0 = 0x80170000u, kRx1 = 0x80170100u, kWord = 0x80170200u;

class PadService : public PadMachine {
protected:
    std::vector<u8> bytes(u32 a, u32 n) const {
        return std::vector<u8>(g_psx_ram + (a & 0x1FFFFF), g_psx_ram + (a & 0x1FFFFF) + n);
    }
    // Records of priority `p`'s handler queue, head first.
    std::vector<u32> queue(u32 p) const {
        std::vector<u32> out;
        for (u32 r = ram32(kChainArray + 8 * p); r != 0 && out.size() < 16; r = ram32(r)) out.push_back(r);
        return out;
    }
    // One run of the service as the interrupt dispatch makes it.
    void service() {
        ctx.gpr[4] = 1;
        ctx.gpr[29] = 0x801FFF00u;
        call(0x3E6C);
    }
};

// Port 0 a digital pad whose buttons change every frame, port 1 an analog
// pad: each vertical blank leaves 00 41 and the two button bytes, and 00 73
// with the buttons and the four stick bytes.
TEST_F(PadService, BothPadsReadEachVerticalBlank) {
    sio_set_pad_connected(0, 1);
    sio_set_pad_connected(1, 1);
    sio_set_pad_type(1, 1, 0x10, 0x20, 0x30, 0x40);
    sio_set_pad_state_slot(1, 0x7FBF);
    std::vector<std::vector<u8>> seen0, seen1;
    g_vblank_hook = [&](u32 frame) {
        seen0.push_back(bytes(kRx0, 8));
        seen1.push_back(bytes(kRx1, 12));
        sio_set_pad_state_slot(0, (u16)(0xFFFFu ^ (1u << frame)));
    };
    const auto r = run_pad_driver({{kcall(0xB0, 0x12), kRx0, 34, kRx1, 34}, {kcall(0xB0, 0x13)}}, 5);
    EXPECT_EQ(r[0], 1u);
    ASSERT_GE(seen0.size(), 5u);
    for (u32 f = 3; f <= 5; ++f) {
        const u16 b = (u16)(0xFFFFu ^ (1u << (f - 1)));  // set at the frame before
        EXPECT_EQ(seen0[f - 1], (std::vector<u8>{0x00, 0x41, (u8)b, (u8)(b >> 8), 0, 0, 0, 0})) << "frame " << f;
        EXPECT_EQ(seen1[f - 1],
                  (std::vector<u8>{0x00, 0x73, 0xBF, 0x7F, 0x30, 0x40, 0x10, 0x20, 0, 0, 0, 0}))
            << "frame " << f;
    }
    EXPECT_EQ(ram32(0x4C60), 0x2000u) << "port 1 was the last selected";
    EXPECT_EQ(psx_read_half(0x1F80104Au), 0u);
}

// A receive buffer of 0 is registered but nothing is stored at address 0;
// the other port is read as usual.
TEST_F(PadService, NoReceiveBufferStoresNothing) {
    sio_set_pad_connected(0, 1);
    sio_set_pad_connected(1, 1);
    const std::vector<u8> low = bytes(0x80000000u, 0x40);
    const auto r = run_pad_driver({{kcall(0xB0, 0x12), 0, 34, kRx1, 34}, {kcall(0xB0, 0x13)}}, 3);
    EXPECT_EQ(r[0], 1u);
    EXPECT_EQ(ram32(0xAEDC), 0u);
    EXPECT_TRUE(bytes(0x80000000u, 0x40) == low) << "nothing written at address 0";
    EXPECT_EQ(bytes(kRx1, 4), (std::vector<u8>{0x00, 0x41, 0xFF, 0xFF}));
}

// Called directly on a port whose receive buffer word is 0, the exchange
// leaves at once through guest code: no byte reaches the port, the port
// select word and the control register stay as they were, nothing is stored
// at address 0, and it returns to its caller. The other port is read after it.
TEST_F(PadService, NoReceiveBufferLeavesThePortAlone) {
    sio_set_pad_connected(0, 1);
    sio_set_pad_connected(1, 1);
    poke32(0xAEDC, 0);
    poke32(0xAEC0, kRx1);
    poke_bytes(kRx1, {1, 0x40, 0x00});
    poke32(0x4C60, 0x5A5Au);
    const std::vector<u8> low = bytes(0x80000000u, 0x40);
    const u16 control = psx_read_half(0x1F80104Au);
    const SioTraceRecord* trace = nullptr;
    u32 start = 0, at = 0;
    sio_get_trace(&trace, &start);
    ctx.gpr[4] = 0;
    ctx.gpr[29] = 0x801FFF00u;
    call(0x3A4C);
    sio_get_trace(&trace, &at);
    EXPECT_EQ(at, start) << "no byte exchanged";
    EXPECT_EQ(ram32(0x4C60), 0x5A5Au);
    EXPECT_EQ(psx_read_half(0x1F80104Au), control);
    EXPECT_TRUE(bytes(0x80000000u, 0x40) == low) << "nothing written at address 0";
    EXPECT_EQ(ctx.gpr[4], 0u) << "a0 still the port";

    poke32(0xAEE0, kRx0);
    ctx.gpr[4] = 1;
    ctx.gpr[29] = 0x801FFF00u;
    call(0x3A4C);
    EXPECT_EQ(bytes(kRx0, 4), (std::vector<u8>{0x00, 0x41, 0xFF, 0xFF}));
    EXPECT_EQ(ram32(0x4C60), 0x2000u);
}

// An empty port: 0xFF in the status byte, the rest as the set-up cleared it.
TEST_F(PadService, EmptyPort) {
    sio_set_pad_connected(0, 1);
    run_pad_driver({{kcall(0xB0, 0x12), kRx0, 34, kRx1, 34}, {kcall(0xB0, 0x13)}}, 3);
    EXPECT_EQ(bytes(kRx0, 2), (std::vector<u8>{0x00, 0x41}));
    std::vector<u8> want(34, 0);
    want[0] = 0xFF;
    EXPECT_EQ(bytes(kRx1, 34), want) << "no pad on port 1";
    EXPECT_EQ(psx_read_half(0x1F80104Au), 0u);
}

// The bytes that reach the pad in the data phase, by the raw send bytes
// switch and the send buffer's enable byte (the port's byte trace).
TEST_F(PadService, DataBytesByTheRawSendSwitch) {
    struct Case {
        u32 raw;
        std::vector<u8> send;  // empty: no send buffer
        u32 port;
        u8 first, second;
    };
    const std::vector<Case> cases = {
        {0, {1, 0x40, 0x00}, 0, 0x01, 0x00}, {1, {1, 0x40, 0x00}, 0, 0x40, 0x00},
        {1, {0, 0x40, 0x07}, 0, 0x00, 0x00}, {0, {}, 0, 0x00, 0x00},
        {1, {1, 0x00, 0x99}, 1, 0x00, 0x99},
    };
    for (const Case& c : cases) {
        TearDown();
        PadMachine::SetUp();
        sio_set_pad_connected(c.port, 1);
        poke32(0xAEDC + 4 * c.port, kRx0);
        poke32(0xAEEC, c.raw);
        if (!c.send.empty()) {
            poke_bytes(kRx1, c.send);
            poke32(0xAEC0 + 4 * c.port, kRx1);
        }
        const SioTraceRecord* trace = nullptr;
        u32 at = 0;
        sio_get_trace(&trace, &at);
        const u32 start = at;
        ctx.gpr[4] = c.port;
        ctx.gpr[29] = 0x801FFF00u;
        call(0x3A4C);
        sio_get_trace(&trace, &at);
        ASSERT_EQ((at - start) & (SIO_TRACE_SIZE - 1), 5u);
        std::vector<u8> sent;
        for (u32 i = start; i != at; i = (i + 1) & (SIO_TRACE_SIZE - 1)) {
            sent.push_back(trace[i].sent);
            EXPECT_EQ(trace[i].ctrl & 0x2000u, c.port << 13);
        }
        EXPECT_EQ(sent, (std::vector<u8>{0x01, 0x42, 0x00, c.first, c.second})) << c.raw << " " << c.port;
        EXPECT_EQ(bytes(kRx0, 2), (std::vector<u8>{0x00, 0x41}));
        EXPECT_EQ(ram32(0x4C60), c.port << 13);
    }
}

// The older interface: the button word holds port 0's buttons in its low
// half and port 1's in its high half, converted by controller type.
TEST_F(PadService, ButtonWordSetUp) {
    sio_set_pad_connected(0, 1);
    sio_set_pad_state_slot(0, 0xFFFE);
    poke32(kWord, 0x12345678u);
    const auto r = run_pad_driver({{kcall(0xB0, 0x15), 0x20000002u, kWord},
                                   {kcall(0xB0, 0x15), 0x10000001u, kWord},
                                   {kcall(0xB0, 0x15), 0x1FFFFFFFu, kWord}});
    EXPECT_EQ(r, (std::vector<u32>{0, 0, 0}));
    EXPECT_EQ(ram32(0x4C64), 0u);
    EXPECT_EQ(ram32(kWord), 0x12345678u);

    const auto ok = run_pad_driver({{kcall(0xB0, 0x15), 0x20000001u, kWord}}, 3);
    EXPECT_EQ(ok[0], 2u);
    EXPECT_EQ(ram32(0x4C64), kWord);
    EXPECT_EQ(ram32(kWord), 0xFFFFFEFFu) << "port 0 FE FF, port 1 empty";
    EXPECT_EQ(ram32(0xAEDC), 0xAF1Cu);
    EXPECT_EQ(ram32(0xAEE0), 0xAEF8u);
    EXPECT_EQ(ram8(0xAF1C), 0u);

    // A pressure-sensing pad (id 0x23) on port 1: byte 5 at 0x10 keeps bit 6,
    // byte 6 at 0x11 clears bit 7.
    sio_set_pad_connected(1, 1);
    sio_set_pad_type(1, 3, 0x80, 0x80, 0x80, 0x80);
    sio_set_pad_negcon(1, 0x10, 0x11, 0x00);
    sio_set_pad_state_slot(1, 0xFFFF);
    run_pad_driver({}, 2);
    EXPECT_EQ(ram32(kWord) >> 16, 0xFF7Fu);
    EXPECT_EQ(ram8(0xAEF9), 0x23u);

    // A pad buffer set-up stops the conversion.
    poke32(kWord, 0);
    run_pad_driver({{kcall(0xB0, 0x12), kRx0, 34, kRx1, 34}}, 2);
    EXPECT_EQ(ram32(0x4C64), 0u);
    EXPECT_EQ(ram32(kWord), 0u);
}

// Set-up, start and stop: the record queued once at priority 2, root counter
// 3's acknowledge flag, the pad clear and card service words.
TEST_F(PadService, StartAndStop) {
    poke_bytes(kRx0, std::vector<u8>(8, 0xAB));
    const auto r = run_pad_driver({{kcall(0xB0, 0x5B), 5},                  // pad clear: previous 0
                                   {kcall(0xB0, 0x12), kRx0, 0, 0, 34},      // size 0, no port 1 buffer
                                   {kcall(0xB0, 0x13)},
                                   {kcall(0xB0, 0x13)},
                                   {kcall(0xB0, 0x5B), 0}});
    EXPECT_EQ(r[0], 0u);
    EXPECT_EQ(r[1], 1u);
    EXPECT_EQ(r[4], 1u) << "pad start set the pad clear setting";
    EXPECT_EQ(bytes(kRx0, 8), std::vector<u8>(8, 0xAB)) << "size 0 clears nothing";
    EXPECT_EQ(ram32(0xAEDC), kRx0);
    EXPECT_EQ(ram32(0xAEE0), 0u);
    EXPECT_EQ(ram32(0xAEE8), 1u);
    EXPECT_EQ(queue(2), (std::vector<u32>{0xAECC})) << "queued exactly once";
    EXPECT_EQ(ram32(0x6508), 0u) << "root counter 3 no longer acknowledges";
    EXPECT_EQ(i_mask & 1u, 1u);

    const auto c = run_pad_driver({{kcall(0xB0, 0x14)}, {kcall(0xB0, 0x4B)}});
    EXPECT_EQ(c[1], 1u);
    EXPECT_EQ(ram32(0xAEE4), 1u);
    EXPECT_EQ(queue(2), (std::vector<u32>{0xAECC}));
    EXPECT_EQ(ram32(0x6508), 0u);
    const auto s = run_pad_driver({{kcall(0xB0, 0x4C)}});
    EXPECT_EQ(s[0], 1u);
    EXPECT_EQ(ram32(0xAEE4), 0u);
    EXPECT_TRUE(queue(2).empty());
    EXPECT_EQ(ram32(0x6508), 1u);
}

// The exchange end: the port's status byte 0xFF; with the select pulse
// switch on the port's select value stands in the control register while the
// delay loop runs (its passes continue at 0x2B3C), then the control is 0;
// with it off the control is 0 at once and the loop does not run.
TEST_F(PadService, ExchangeEndPulsesTheSelectLineWhenItsSwitchIsOn) {
    const struct {
        u32 port, pulse;
        u32 during;  // the control register during the delay loop
    } rows[] = {{1, 1, 0x2002}, {0, 1, 0x0002}, {1, 0, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "port " << r.port << ", pulse switch " << r.pulse);
        auto end_exchange = [&](u32 stop_at) {
            reset();
            poke32(0xAEDC + 4 * r.port, kRx0);
            poke_bytes(kRx0, {0x00, 0x41});
            poke32(0xAEF0, r.pulse);
            psx_write_half(0x1F80104Au, 0x1003u);  // selected and sending, as during an exchange
            g_block_ends = BlockEnds{};
            g_block_ends.stop_at = stop_at;
            ctx.gpr[4] = r.port;
            ctx.gpr[29] = 0x801FFF00u;
            call(0x3748);
        };
        end_exchange(0);
        EXPECT_EQ(bytes(kRx0, 2), (std::vector<u8>{0xFF, 0x41}));
        EXPECT_EQ(psx_read_half(0x1F80104Au) & 0x3003u, 0u) << "released at the end";
        const std::vector<u32> ends = g_block_ends.continuations;
        const auto pass = std::find(ends.begin(), ends.end(), 0x2B3Cu);
        EXPECT_EQ(std::count(ends.begin(), ends.end(), 0x2B3Cu), r.pulse ? 10 : 0) << "passes of the delay loop";
        if (pass == ends.end()) continue;
        end_exchange((u32)(pass - ends.begin()) + 1);  // stopped inside the delay loop
        EXPECT_EQ(psx_read_half(0x1F80104Au) & 0x3003u, r.during);
    }
}

// A device on the port that answers a script in place of the serial port:
// each byte sent gets the script's next byte, readable at once, and every
// byte read but the script's last is acknowledged (I_STAT bit 7).
struct ScriptedPort {
    std::vector<u8> replies;
    size_t next = 0;
    bool pending = false;
    u8 byte = 0xFF;
    u32 ctrl = 0;
};
ScriptedPort g_port;
u32 scripted_read(u32 a) {
    if (a == 0x1F801044u) return 1u | (g_port.pending ? 2u : 0u);  // ready to send, a byte received
    if (a == 0x1F80104Au) return g_port.ctrl;
    if (a != 0x1F801040u) return 0;
    if (!g_port.pending) return 0xFF;
    g_port.pending = false;
    if (g_port.next < g_port.replies.size()) psx_irq_raise(7, 0);
    return g_port.byte;
}
void scripted_write(u32 a, u32 v) {
    if (a == 0x1F80104Au) g_port.ctrl = v & 0xFFFFu;
    if (a != 0x1F801040u) return;
    g_port.byte = g_port.next < g_port.replies.size() ? g_port.replies[g_port.next++] : 0xFF;
    g_port.pending = true;
}

// The id byte's low nibble is the number of 16-bit data words, 0 meaning 16:
// the header, the id, 0x00 and that many words are stored, nothing after.
TEST_F(PadService, TheIdsLowNibbleCountsTheDataWordsAndZeroMeansSixteen) {
    const struct {
        u8 id;
        u32 words;
    } rows[] = {{0x41, 1}, {0x73, 3}, {0x8F, 15}, {0x80, 16}};
    const auto saved_read = g_device_port.sio_read;
    const auto saved_write = g_device_port.sio_write;
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << (int)r.id);
        reset();
        g_port = ScriptedPort{};
        g_port.replies = {0xFF, r.id, 0x5A};
        for (u32 i = 0; i < 2 * r.words; ++i) g_port.replies.push_back((u8)(0x10 + i));
        poke32(0xAEDC, kRx0);
        poke_bytes(kRx0, std::vector<u8>(40, 0xEE));
        g_device_port.sio_read = scripted_read;
        g_device_port.sio_write = scripted_write;
        ctx.gpr[4] = 0;
        ctx.gpr[29] = 0x801FFF00u;
        call(0x3A4C);
        g_device_port.sio_read = saved_read;
        g_device_port.sio_write = saved_write;
        EXPECT_EQ(g_port.next, g_port.replies.size()) << "every word exchanged";
        std::vector<u8> want = {0x00, r.id};
        for (u32 i = 0; i < 2 * r.words; ++i) want.push_back((u8)(0x10 + i));
        want.resize(40, 0xEE);
        EXPECT_EQ(bytes(kRx0, 40), want);
    }
}

// The vertical-blank acknowledge by the two switches.
TEST_F(PadService, AcknowledgeSwitches) {
    struct Case {
        u32 no_ack, pad_clear;
        bool acknowledged;
    };
    for (const Case& k : {Case{0, 1, true}, Case{0, 0, false}, Case{1, 1, false}}) {
        reset();
        poke32(0xAEF4, k.no_ack);
        poke32(0xAEC8, k.pad_clear);
        i_mask = 1;
        psx_irq_raise(0, 0);
        service();
        EXPECT_EQ((i_stat & 1u) == 0, k.acknowledged) << k.no_ack << " " << k.pad_clear;
    }
}

// Pad polling off: no pad exchange and no conversion, but the acknowledge
// and the card part still run.
TEST_F(PadService, PollingOffSkipsThePadsOnly) {
    sio_set_pad_connected(0, 1);
    driver_initialised();
    poke32(0xAEDC, kRx0);
    poke_bytes(kRx0, {0xAB, 0xAB});
    poke32(0x4C64, kWord);
    poke32(kWord, 0x11223344u);
    poke32(0xAEC8, 1);
    poke32(0xAEE4, 1);
    i_mask = 1;
    psx_irq_raise(0, 0);
    service();
    EXPECT_EQ(bytes(kRx0, 2), (std::vector<u8>{0xAB, 0xAB}));
    EXPECT_EQ(ram32(kWord), 0x11223344u);
    EXPECT_EQ(i_stat & 1u, 0u) << "acknowledged";
    EXPECT_EQ(ram32(0x4C58), 1u) << "the card part ran";
    poke32(0xAEE8, 1);
    service();
    EXPECT_EQ(bytes(kRx0, 2), (std::vector<u8>{0x00, 0x41}));
    EXPECT_EQ(ram32(kWord), 0xFFFFFFFFu) << "port 0 converted from the kernel's own buffer, which is empty";
}

// Card part with no transfer in flight: the events of the last frame reset,
// the current port moves every run (also to a port that failed last time),
// nothing starts on an idle port; with the card service off nothing moves.
TEST_F(PadService, CardPartChoosesThePortsInTurn) {
    driver_initialised();
    const u32 done = open_event(0xF0000011u, 0x0004), failed = open_event(0xF0000011u, 0x8000);
    poke32(done, 0x4000);
    poke32(failed, 0x4000);
    service();
    EXPECT_EQ(ram32(0x4C58), 0u) << "card service off";
    EXPECT_EQ(ram32(done), 0x4000u);
    poke32(0xAEE4, 1);
    poke_bytes(0x4C4D, {0x21});
    service();
    EXPECT_EQ(ram32(0x4C58), 1u);
    EXPECT_EQ(ram32(done), 0x2000u);
    EXPECT_EQ(ram32(failed), 0x2000u);
    EXPECT_EQ(ram32(0x4C5C), 0u);
    EXPECT_TRUE(queue(1).size() == 4u) << "the SIO0 record is not queued";
    service();
    EXPECT_EQ(ram32(0x4C58), 0u);
}

// A transfer still in flight at the next vertical blank is timed out.
TEST_F(PadService, TransferTimeOut) {
    driver_initialised();
    count_a0_slot(0xA9);
    const u32 timeout = open_event(0xF0000011u, 0x0100);
    poke32(0xAEE4, 1);
    poke32(0x4C58, 1);
    poke32(0x4C5C, 1);
    poke32(0x4C48, 5);
    poke32(0x4C44, 1);
    poke_bytes(0x4C4D, {0x02});
    kernel_call(0xC0, 0x02, 1, 0xAEB0);  // the SIO0 record queued as a transfer start leaves it
    i_mask = 0x81;
    psx_write_half(0x1F80104Au, 0x1003);
    service();
    EXPECT_EQ(ram8(0x4C4D), 0x11u);
    EXPECT_EQ(ram32(0x4C54), 1u);
    EXPECT_EQ(ram32(0x4C58), 1u) << "the port does not move on a time-out";
    EXPECT_EQ(ram32(0x4C5C), 0u);
    EXPECT_EQ(ram32(0x4C48), 0u);
    EXPECT_EQ(ram32(0x4C44), 0u);
    EXPECT_EQ(count(0xA9), 1u);
    EXPECT_EQ(last_a0(0xA9), 0x11u);
    EXPECT_EQ(ram32(timeout), 0x4000u) << "spec 0x0100 delivered";
    EXPECT_EQ(i_mask & 0x80u, 0u);
    EXPECT_EQ(psx_read_half(0x1F80104Au), 0u);
    EXPECT_EQ(psx_read_half(0x1F80104Eu), 0x88u);
    EXPECT_EQ(psx_read_half(0x1F801048u), 0x0Du);
    for (u32 r : queue(1)) EXPECT_NE(r, 0xAEB0u);
    service();
    EXPECT_EQ(ram32(timeout), 0x2000u) << "ready for one frame only";
    EXPECT_EQ(ram32(0x4C58), 0u);
    EXPECT_EQ(count(0xA9), 1u);
}

}  // namespace
}  // namespace bios_test
