// The controller library on the real serial port, controllers, root counter 2
// and kernel: started through its own start routine, it reads connector 0 at a
// VBlank delivered through the kernel's interrupt dispatch. The data phase and
// the connector step (not in the set yet) are played: they note what the
// opening left and end the exchange.
#include "devices/sio/sio.h"
#include "runtime/irq/interrupts.h"
#include "sdk_pad/pad_fixture.h"

namespace game_test {
namespace {

using namespace pad;

class PadRealSio : public PadMachine {
protected:
    struct Seen {
        bool data_phase = false;
        u32 data_bytes_left = 0;
        std::string reply;
        std::vector<u32> codes;
        u32 units_at_code = 0;
    } seen;

    void boot(bool connected, bool analog) {
        fresh();
        sio_init();
        sio_set_pad_connected(0, connected);
        sio_set_pad_connected(1, 0);
        if (connected) sio_set_pad_state_slot(0, 0xFFBF);  // one button held
        if (analog) sio_set_pad_analog(0, 1, 0x80, 0x80, 0x80, 0x80);
        poke32(kFirst, 0);
        poke32(kLast, 0);
        run(kStart);
        ASSERT_EQ(ram32(ram32(0x100) + 16), kIrqRecord);
        // The game's own VBlank service acknowledges the interrupt; here the
        // test's hook does.
        const u32 ack = 0x80100400u;
        poke32(kHookVblank, ack);
        play(ack, [this](GameMachine&) { ctx.write32(kIStat, ~1u); });
        auto end_exchange = [this] {
            poke32(kCurrent, ram32(kCurrent) + 1);
            poke32(kByteStepWord, 0);
        };
        play(kEntry4, [this, end_exchange](GameMachine&) {
            seen.data_phase = true;
            seen.data_bytes_left = ram32(kDataBytesLeft);
            seen.reply = bytes_text(kReplyArea0, 2);
            end_exchange();
            ctx.gpr[2] = 0;
        });
        play(kConnectorStep, [this, end_exchange](GameMachine&) {
            seen.codes.push_back(ctx.gpr[4]);
            const u32 count = ctx.read16(0x1F801120u), mode = ctx.read16(0x1F801124u);
            const u32 d = (count - ram32(kTimeoutStartWord)) & 0xFFFFu;
            seen.units_at_code = (mode & 0x200) ? d : d >> 3;
            end_exchange();
        });
        g_mmio.writes.clear();
    }
    // One VBlank taken at a block end of a short routine.
    void vblank() {
        seen = Seen{};
        psx_irq_raise(0, 0);
        ctx.cop0[PSX_COP0_SR] |= 0x401u;
        run(kByteClear, {0x80110000u, 8});
        ctx.cop0[PSX_COP0_SR] &= ~1u;
    }
    std::vector<u32> sent() const {
        std::vector<u32> out;
        for (const IoWrite& w : g_mmio.writes)
            if (w.address == kSioData) out.push_back(w.value & 0xFF);
        return out;
    }
};

TEST_F(PadRealSio, HeldDigitalPadOpensItsFrame) {
    boot(true, false);
    vblank();
    EXPECT_EQ(ram32(kVblankSeen), 1u) << "the handler ran at the VBlank";
    const std::vector<u32> bytes = sent();
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(std::vector<u32>(bytes.begin(), bytes.begin() + 3), (std::vector<u32>{0x01, 0x42, 0x01}))
        << "address, read, the third byte (multitap_enabled after init)";
    EXPECT_NE(io_text(0x1F80104Au, 0x1F80104Cu).find("4a:1003/16"), std::string::npos) << "connector 0";
    EXPECT_TRUE(seen.codes.empty());
    ASSERT_TRUE(seen.data_phase);
    EXPECT_EQ(seen.reply, "41 5a ");
    EXPECT_EQ(seen.data_bytes_left, 2u);
}

TEST_F(PadRealSio, AnalogPadGivesSixDataBytes) {
    boot(true, true);
    vblank();
    ASSERT_TRUE(seen.data_phase);
    EXPECT_EQ(seen.reply, "73 5a ");
    EXPECT_EQ(seen.data_bytes_left, 6u);
}

TEST_F(PadRealSio, NoPadEndsWithTheAcknowledgeTimeOut) {
    boot(false, false);
    vblank();
    EXPECT_FALSE(seen.data_phase);
    ASSERT_EQ(seen.codes, std::vector<u32>{(u32)-2}) << "entry 1: no acknowledge for 01h";
    EXPECT_GE(seen.units_at_code, 400u) << "400 units passed on root counter 2";
    EXPECT_EQ(sent(), (std::vector<u32>{0x01})) << "the command byte is not sent";
    EXPECT_NE(io_text().rfind("4e:88/16"), std::string::npos) << "the handler returned after its baud reload";
}

}  // namespace
}  // namespace game_test
