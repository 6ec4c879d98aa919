// The exchange data phase on the scripted machine with the fake device of
// the frame tests answering the frame's remaining bytes; the reply handler,
// command shift, actuator output and connector step are played.
#include "runtime/irq/interrupts.h"
#include "sdk_pad/fake_multitap.h"
#include "sdk_pad/pad_fixture.h"

namespace game_test {
namespace {

using namespace pad;

class PadDataPhase : public PadMachine {
protected:
    void TearDown() override {
        // The fake is a global that outlives the test, so it goes back to its default here;
        // otherwise the next test would start with this test's frame and position.
        g_fake_multitap = FakeMultitap{};
        PadMachine::TearDown();
    }
    // Calls of the played routines in order: r for the reply handler, x the command shift, o the
    // actuator output, each followed by the record's name, and h the connector step with its
    // signed argument. "rs13" is the reply handler given slot 3 of connector 1.
    std::vector<std::string> seen;
    std::string name(u32 r) {
        if (r == rec(0)) return "c0";
        if (r == rec(1)) return "c1";
        for (u32 c = 0; c < 2; ++c)
            for (u32 s = 0; s < 4; ++s)
                if (r == slot(c, s)) return "s" + std::to_string(c) + std::to_string(s);
        // An address that is no known record still leaves a trace, so a wrong argument fails the
        // text comparison.
        return "?";
    }
    // The frame up to data byte 0 exchanged: ID and 5Ah stored, data byte 0
    // sent and acknowledged.
    void frame(std::vector<u8> bytes, u32 data_bytes, u32 multitap, s32 other_pending) {
        fresh();
        seen.clear();
        g_fake_multitap = FakeMultitap{};
        g_fake_multitap.on = true;
        g_fake_multitap.frame = bytes;
        // bytes[0] to bytes[3] count as exchanged, with bytes[3] waiting in the data register, so
        // the fake goes on from bytes[4]. A frame of n data bytes therefore needs n - 1 more
        // sends: 2 gives 1, 6 gives 5, 32 gives 31.
        g_fake_multitap.position = 4;
        g_mmio.answers[kSioCtrl] = {0x1003};
        g_mmio.answers[kSioData] = {bytes[3]};
        g_mmio.answers[kSioStat] = {3};
        psx_irq_raise(7, 0);
        put_bytes(kReplyArea0, {bytes[1], bytes[2]});
        put8(rec(0) + kReplyIndex, 2);
        put8(rec(0) + kTransmitIndex, 4);
        poke32(kDataBytesLeft, data_bytes);
        poke32(kMultitapActive, multitap);
        poke32(kCurrent, 0);
        poke32(kPending + 4, (u32)other_pending);
        // Every record ready for its actuator output.
        put8(0x80100000u, 0);
        for (u32 s = 0; s < 4; ++s) {
            put8(slot(0, s) + kLastCommand, 0);
            put8(0x80100000u + 2 + 8 * s, 0);
        }
        play(kReplyHandler, [this](GameMachine&) { seen.push_back("r" + name(ctx.gpr[4])); });
        play(kCommandShift, [this](GameMachine&) { seen.push_back("x" + name(ctx.gpr[4])); });
        play(kActuatorOutput, [this](GameMachine&) { seen.push_back("o" + name(ctx.gpr[4])); });
        play(kConnectorStep, [this](GameMachine&) { seen.push_back("h" + std::to_string((s32)ctx.gpr[4])); });
        g_mmio.writes.clear();
    }
    u32 sends() const {
        u32 n = 0;
        for (const IoWrite& w : g_mmio.writes) n += w.address == kSioData;
        return n;
    }
    std::string seen_text() const {
        std::string s;
        for (const std::string& e : seen) s += e + " ";
        return s;
    }
};

// data must be at least 1, since frame() reads bytes[3]. pad_frame(0x41, 2) gives FFh 41h 5Ah 10h
// 11h; the rising values make a lost or swapped byte visible.
std::vector<u8> pad_frame(u8 id, u32 data) {
    std::vector<u8> f = {0xFF, id, 0x5A};
    for (u32 i = 0; i < data; ++i) f.push_back((u8)(0x10 + i));
    return f;
}

TEST_F(PadDataPhase, Frames) {
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        u32 n, multitap;
        s32 other;
        u32 sends;
        const char* seen;
        s32 other_after, left_after;
    };
    // Replies pending for the other connector are worked off while bytes travel. With one byte
    // left there is room for one hand-over, so 4 drops to 3 after slot 3; the 32-byte frame gets
    // through slots 3 to 0 and the connector record and ends at -1. The command shift follows the
    // connector record, not the slots.
    const Case cases[] = {
        {"41h, nothing pending", pad_frame(0x41, 2), 2, 0, -1, 1, "h0 ", -1, 0},
        {"41h, other connector's multitap pending", pad_frame(0x41, 2), 2, 0, 4, 1, "rs13 h0 ", 3, 0},
        {"73h, other connector's record pending", pad_frame(0x73, 6), 6, 0, 0, 5, "rc1 xc1 h0 ", -1, 0},
        {"multitap frame", FakeMultitap::adaptor_frame(), 32, 1, 4, 31,
         "oc0 os00 os01 os02 os03 rs13 rs12 rs11 rs10 rc1 xc1 h0 ", -1, 0},
        {"multitap ID 81h", pad_frame(0x81, 2), 2, 1, -1, 1, "oc0 h0 ", -1, -1},
    };
    for (const Case& c : cases) {
        auto setup = [&] { frame(c.bytes, c.n, c.multitap, c.other); };
        auto go = [&] { run(kEntry4, {rec(0)}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0u) << c.what;
        EXPECT_EQ(sends(), c.sends) << c.what;
        EXPECT_EQ(seen_text(), c.seen) << c.what;
        EXPECT_EQ((s32)ram32(kPending + 4), c.other_after) << c.what;
        EXPECT_EQ((s32)ram32(kDataBytesLeft), c.left_after) << c.what;
        EXPECT_EQ(byte(rec(0) + kReplyIndex), 2 + c.n) << c.what;
        // The FFh that opens the frame is not stored, so reply byte 2 corresponds to bytes[3].
        EXPECT_EQ(bytes_at(kReplyArea0 + 2, c.n), std::vector<u8>(c.bytes.begin() + 3, c.bytes.begin() + 3 + c.n))
            << c.what;
        // The text covers 34 reply bytes, which is ID and 5Ah plus the 32 data bytes of the
        // longest frame.
        every_block_end(c.what, setup, go, [&] {
            return seen_text() + std::to_string(sends()) + bytes_text(kReplyArea0, 34) +
                   std::to_string(ram32(kDataBytesLeft));
        });
    }
    // The multitap frame: from reply index 9 the plain exchange runs at baud
    // 0x22 and the remaining-byte loop takes no acknowledge step of its own.
    frame(FakeMultitap::adaptor_frame(), 32, 1, 4);
    run(kEntry4, {rec(0)});
    u32 fast = 0;
    for (const IoWrite& w : g_mmio.writes) fast += w.address == kSioBaud && w.value == 0x22;
    // The 32 data bytes fill reply indexes 2 to 33, and 25 of those are 9 or above, so the bound
    // of 20 proves the fast rate without pinning the exact count.
    EXPECT_GE(fast, 20u);
}

TEST_F(PadDataPhase, AcknowledgeLineHeldGivesMinusThree) {
    auto setup = [&] {
        frame(pad_frame(0x73, 6), 6, 0, -1);
        // The scripted status has to stand here, so the fake must not answer.
        g_fake_multitap.on = false;
        g_mmio.answers[kSioStat] = {0x82};  // a byte ready, the line held
        g_mmio.answers[kSioData] = {0x11};
    };
    auto go = [&] { run(kEntry4, {rec(0)}); };
    setup();
    go();
    EXPECT_EQ(v0(), (u32)-3);
    EXPECT_EQ(seen_text(), "") << "no connector step from the data phase";
    EXPECT_EQ(ram32(kTimeoutLimitWord), 0x3Cu);
    // The next byte goes out before the wait on the line, hence one send. Passing the -3 to the
    // connector step is the byte step's work, tested in PadDriver's ByteStep.
    EXPECT_EQ(sends(), 1u);
    every_block_end("line held", setup, go, [&] { return std::to_string(v0()) + seen_text(); });
}

}  // namespace
}  // namespace game_test
