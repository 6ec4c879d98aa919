// The sound library on the real SPU, DMA channel 4, the DMA interrupt and the
// kernel's events, with the SPU library's DMA set-up and delay routines
// translated and its voice routines played: the initialisation
// leaves the initial sample block in SPU RAM, a DMA write lands its bytes and
// ends in the completion routine and a ready transfer event, a manual write
// lands the same bytes.
#include <cstring>

#include "devices/spu/spu.h"
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

constexpr u32 kManagerStart = 0x8002943Cu, kWait = 0x80029018u, kDmaSlots = 0x80073684u;
constexpr u32 kLibInitMode = 0x80033988u, kWrite = 0x8003432Cu, kDone = 0x80033F48u, kHandle = 0x80079C58u;

class RealSpu : public SoundMachine {
protected:
    void start() {
        fresh({kDeliverEventFn, kSetDmaRoutineFn, kDelayFn, kBusWriteFn, kBusReadFn, kReverbClearFn});
        spu_init();
        let_run(0x80029228u);
        ASSERT_EQ(run(kManagerStart), 0x800725A8u);
        calls.clear();
        // The event delivery wrapper B0h:07h, as guest words the interpreter runs.
        poke32(kDeliverEventFn, 0x240A00B0u);      // addiu t2, zero, 0xB0
        poke32(kDeliverEventFn + 4, 0x01400008u);  // jr t2
        poke32(kDeliverEventFn + 8, 0x24090007u);  // addiu t1, zero, 7
        play(kIntrStartFn, [](GameMachine&) {});
        let_run(kDone);
        let_run(kDeliverEventFn);
        for (u32 w = 0x80100000u; w < 0x80100100u; w += 4) poke32(w, 0x01020304u * ((w >> 2) & 0x3F) + 0x11u);
    }
    std::vector<u8> spu_ram(u32 a, u32 n) { return std::vector<u8>(spu_get_ram() + a, spu_get_ram() + a + n); }
    u32 ctrl() { return ctx.read16(kSpu + 0x1AA); }
};

TEST_F(RealSpu, InitialisationThenDmaAndManualWrites) {
    start();
    std::memset(spu_get_ram() + 0x1000, 0xEE, 0x200);
    run(kLibInitMode, {0});
    EXPECT_EQ(spu_ram(0x1000, 16), bytes_at(0x80079D10u, 16)) << "the initial sample block";
    EXPECT_EQ(ctrl(), 0xC000u);
    const u32 handle = ram32(kHandle);
    EXPECT_EQ(handle & 0xFFFF0000u, 0xF1000000u) << std::hex << handle;
    EXPECT_EQ(ram32(kDmaSlots + 16), kDone);
    EXPECT_EQ(kernel_call(0xB0, 0x0B, handle), 0u) << "not ready before a transfer";

    // A DMA write of 0x100 bytes at 0x1010.
    poke32(0x80079CE8u, 0x202);
    calls.clear();
    EXPECT_EQ(run(kWrite, {0x80100000u, 0x100}), 0x100u);
    for (int i = 0; i < 3; ++i) run(kWait, {0});
    EXPECT_EQ(spu_ram(0x1010, 0x100), bytes_at(0x80100000u, 0x100));
    EXPECT_EQ(calls_to(kDone).size(), 1u) << "the completion routine ran once";
    EXPECT_EQ(calls_to(kDeliverEventFn).size(), 1u);
    EXPECT_EQ(kernel_call(0xB0, 0x0B, handle), 1u) << "the transfer event is ready";
    EXPECT_EQ(kernel_call(0xB0, 0x0B, handle), 0u) << "and taken back by the test";
    EXPECT_EQ(ctrl() & 0x30u, 0u) << "transfer mode stopped";
    EXPECT_EQ(ctx.read32(0x1F801014u) & 0x2F000000u, 0x20000000u) << "bus configured for a write";
    EXPECT_EQ(ctx.read32(0x1F8010F0u) & 0x000F0000u, 0x000B0000u) << "channel 4 enabled, priority 3";

    // The reverb work-area clear of type 0: one 0x80-byte chunk at 0x7FF80 by
    // DMA, its wait on the transfer event returning.
    std::memset(spu_get_ram() + 0x7FF00, 0xEE, 0x100);
    poke32(0x80079CF8u, 3);
    calls.clear();
    EXPECT_EQ(run(0x80035F58u, {0}), 0u);
    EXPECT_EQ(spu_ram(0x7FF80, 0x80), std::vector<u8>(0x80, 0)) << "the area cleared";
    EXPECT_EQ(spu_ram(0x7FF00, 0x80), std::vector<u8>(0x80, 0xEE)) << "nothing below it";
    EXPECT_EQ(calls_to(kDone).size(), 1u) << "one completion";
    EXPECT_EQ(kernel_call(0xB0, 0x0B, handle), 0u) << "the wait took the event back";

    // The manual path lands the same bytes.
    std::memset(spu_get_ram() + 0x1010, 0, 0x100);
    poke32(0x80079CE8u, 0x202);  // the clear moved the start address
    poke32(0x80079CECu, 1);
    calls.clear();
    EXPECT_EQ(run(kWrite, {0x80100000u, 0x100}), 0x100u);
    EXPECT_EQ(spu_ram(0x1010, 0x100), bytes_at(0x80100000u, 0x100));
    EXPECT_TRUE(calls_to(kDone).empty());
    EXPECT_TRUE(calls_to(kPrintfFn).empty()) << "no wait timed out";
    EXPECT_EQ(ctrl() & 0x30u, 0u);
}

}  // namespace
}  // namespace game_test
