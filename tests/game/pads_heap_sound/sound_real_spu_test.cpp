// The sound manager on the real SPU, DMA channel 4 and the kernel, after the
// sound library's start-up: the manager's start-up with the game's arguments,
// the stand-in disc's sound bank loaded (the data-file loader played: it hands
// over a heap block holding the file's bytes), a request for id 10 with centre
// pan sounds on voice 6, and silencing brings the output to silence.
#include <cstring>
#include <fstream>

#include "devices/spu/spu.h"
#include "runtime/cpu/cycles.h"
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

constexpr u32 kManagerStart = 0x8002943Cu, kDone = 0x80033F48u, kLibStartUp = 0x80032E58u;
constexpr u32 kStartUp = 0x80014558u, kLoad = 0x80014688u, kRequest = 0x800141B0u, kSilence = 0x800145D4u,
              kHeapInit = 0x80013778u, kHeapAlloc = 0x8001386Cu, kLoader = 0x8001034Cu, kWaitEvent = 0x800360F8u;
constexpr u32 kGp = 0x8007B888u, kTable = 0x8007FAB8u, kBankName = 0x801A0000u;
constexpr u32 kFrameCycles = 33868800u / 60u;

// The named file's bytes out of the stand-in disc's prepared file.
std::vector<u8> prepared_file_entry(const std::string& name) {
    std::ifstream f(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin-files/DATA/GAME.DAT", std::ios::binary);
    std::vector<u8> all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto le = [&](size_t at) { return (u32)all[at] | all[at + 1] << 8 | all[at + 2] << 16 | (u32)all[at + 3] << 24; };
    for (size_t e = 0; all.size() >= 0x2990 && e + 40 <= 0x2990; e += 40)
        if (std::string((const char*)&all[e]) == name && le(e + 0x20) + le(e + 0x1C) <= all.size())
            return std::vector<u8>(all.begin() + le(e + 0x20), all.begin() + le(e + 0x20) + le(e + 0x1C));
    return {};
}

class SoundOnTheRealSpu : public SoundMachine {
protected:
    void idle_frames(u32 n) {
        for (u32 i = 0; i < n; ++i) {
            psx_cyc_charge(kFrameCycles);
            psx_cyc_batch_flush();
            spu_catch_up();
        }
    }
    u64 sounding_frames() {
        SpuDebugInfo info{};
        spu_catch_up();
        spu_debug_info(&info);
        return info.nonzero_frames;
    }
    u32 active() {
        SpuDebugInfo info{};
        spu_catch_up();
        spu_debug_info(&info);
        return info.active_mask;
    }
    u32 go(u32 entry, std::vector<u32> args = {}) {
        ctx.gpr[28] = kGp;
        return run(entry, std::move(args));
    }
};

TEST_F(SoundOnTheRealSpu, BankLoadedRequestSoundsSilencingStopsIt) {
    const std::vector<u8> bank = prepared_file_entry("SOUNDS.BNK");
    ASSERT_EQ(bank.size(), 4u + 2 * (8 + 48 + 64)) << "the stand-in's two-sound bank";
    reset_game();
    ctx.cop0[PSX_COP0_SR] &= ~1u;
    spu_init();
    let_run(0x80029228u);
    ASSERT_EQ(run(kManagerStart), 0x800725A8u);
    for (u32 f : {kDone, kWaitEvent, kDeliverEventFn}) let_run(f);
    go(kLibStartUp);
    go(kStartUp, {80, 100, 0, 0});
    EXPECT_EQ(ctx.read16(kSpu + 0x180), 0x3FFFu) << "master volume";
    for (u32 a = kTable; a < kTable + 0x400; a += 4) ASSERT_EQ(ram32(a), 0u);

    // The loader hands over a heap block with the file's bytes.
    poke32(0x80072500u, 0x8009EB58u);
    go(kHeapInit);
    const u32 block = go(kHeapAlloc, {(u32)bank.size()});
    ASSERT_NE(block, 0u);
    put_bytes(block, bank);
    put_bytes(kBankName, {'S', 'O', 'U', 'N', 'D', 'S', '.', 'B', 'N', 'K', 0});
    play(kLoader, [&](GameMachine&) {
        EXPECT_EQ(text_at(ctx.gpr[4]), "SOUNDS.BNK");
        ctx.gpr[2] = block;
    });
    go(kLoad, {kBankName, 0, 0, 0});
    const u32 a10 = ram32(kTable + 40), a11 = ram32(kTable + 44);
    ASSERT_NE(a10, 0u);
    ASSERT_NE(a11, 0u);
    EXPECT_NE(a10, a11);
    EXPECT_EQ(std::vector<u8>(spu_get_ram() + a10, spu_get_ram() + a10 + 64),
              std::vector<u8>(bank.begin() + 4 + 8 + 48, bank.begin() + 4 + 8 + 48 + 64))
        << "id 10's note at its address";
    EXPECT_EQ(std::vector<u8>(spu_get_ram() + a11, spu_get_ram() + a11 + 64),
              std::vector<u8>(bank.begin() + 4 + 2 * (8 + 48) + 64, bank.end()))
        << "id 11's note at its address";
    EXPECT_EQ(go(0x80013A9Cu), 0x801F8000u - 0x8009EB58u) << "the file's heap block released";

    // A request for id 10 at the effect volume the game's loop sets.
    put_bytes(kGp + 0xB6, {100, 0});
    idle_frames(2);
    const u64 quiet = sounding_frames();
    EXPECT_EQ(quiet, 0u) << "nothing sounds before the request";
    go(kRequest, {10, 0xFFFFFFFFu, 0, 0});
    EXPECT_EQ(ctx.read16(kSpu + 0x60 + 6), a10 >> 3) << "voice 6 starts at id 10's sample";
    idle_frames(4);
    EXPECT_NE(active() & (1u << 6), 0u) << "voice 6 keyed on";
    EXPECT_GT(sounding_frames(), quiet + 100) << "the mixed output sounds";

    go(kSilence);
    idle_frames(1);
    const u64 after = sounding_frames();
    idle_frames(4);
    EXPECT_EQ(sounding_frames(), after) << "silence";
}

}  // namespace
}  // namespace game_test
