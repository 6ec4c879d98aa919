// The shell's SPU layer and module loader against the real SPU, DMA channel 4
// and root counters: the register sequences of reset, silence and stop, the
// upload's block counts and landing place, the idle wait, voice volumes,
// signatures, the sample table, the load result and the tempo.
#include <gtest/gtest.h>

#include "bios/shell/music_machine.h"

extern uint32_t g_music_test_gpustat;

namespace bios_test {
namespace {

constexpr u32 kModule = 0x80100000u;

class MusicSpu : public MusicMachine {};

TEST_F(MusicSpu, ResetWritesItsRegisterSequence) {
    psx_write_word(0x1F8010F0u, 0x00000001u);
    for (u32 r : {0x1D80u, 0x1D82u, 0x1DACu, 0x1DB0u, 0x1DB2u, 0x1D90u, 0x1D92u, 0x1D94u, 0x1D96u, 0x1D98u, 0x1D9Au,
                  0x1DB4u, 0x1DB6u})
        spu_set(r, 0x1234u);
    spu_set(0x1C04u, 0x0777u);  // voice registers stay
    run(kSpuReset);
    EXPECT_EQ(psx_read_word(0x1F8010F0u), 0x000B0001u);
    const struct {
        u32 reg, value;
    } want[] = {{0x1D80u, 0x3800u}, {0x1D82u, 0x3800u}, {0x1DAAu, 0x8000u}, {0x1DACu, 0x0004u}, {0x1DB0u, 0},
                {0x1DB2u, 0},       {0x1D90u, 0},       {0x1D92u, 0},       {0x1D94u, 0},       {0x1D96u, 0},
                {0x1D98u, 0},       {0x1D9Au, 0},       {0x1DB4u, 0},       {0x1DB6u, 0}};
    for (const auto& w : want) EXPECT_EQ(spu(w.reg), w.value) << std::hex << w.reg;
    EXPECT_EQ(voice_reg(0, 4), 0x0777u);
    SpuGlobalState g{};
    spu_get_global_state(&g);
    EXPECT_EQ(g.koff & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(MusicSpu, SilenceClearsOneVoiceAndStopClearsAll) {
    for (u32 v : {4u, 5u, 6u})
        for (u32 off = 0; off < 16; off += 2) spu_set(0x1C00u + 16 * v + off, 0x0100u + off);
    run(kVoiceSilence, 5);
    const u32 silenced[8] = {0, 0, 0, 0, 0x000F, 0, voice_reg(5, 12), 0};
    for (u32 off = 0; off < 16; off += 2) {
        if (off == 12) continue;  // the current envelope reads the voice's live level
        EXPECT_EQ(voice_reg(5, off), silenced[off / 2]) << "offset " << off;
        EXPECT_EQ(voice_reg(4, off), 0x0100u + off);
        EXPECT_EQ(voice_reg(6, off), 0x0100u + off);
    }
    EXPECT_EQ(ctx.gpr[5], 0u);  // a1 unchanged by the call
    for (u32 v = 0; v < 24; ++v) spu_set(0x1C00u + 16 * v + 6, 0x0400u + v);
    spu_set(0x1D80u, 0x1111u);
    run(kMusicStop);
    for (u32 v = 0; v < 24; ++v) {
        EXPECT_EQ(voice_reg(v, 6), 0u) << v;
        EXPECT_EQ(voice_reg(v, 8), 0x000Fu) << v;
    }
    EXPECT_EQ(spu(0x1D80u), 0x3800u);
    EXPECT_EQ(spu(0x1DAAu), 0x8000u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    EXPECT_EQ(ram32(0x801FFF00u - 24 + 20), 0u);  // ra saved at 20 of the frame
}

TEST_F(MusicSpu, VoiceVolumeScalesByTheMasterVolume) {
    const struct {
        u32 master, left, right, want_left, want_right;
    } cases[] = {
        {0x4000u, 0x4000u, 0, 0x1000u, 0},
        {0x00020000u, 63 * 256, 10 * 256, 0x7E00u, 0x1400u},
        {0x00010000u, 0x1234u, 0x0001u, 0x1234u, 0x0001u},
    };
    for (const auto& c : cases) {
        poke32(kMasterVolume, c.master);
        run(kVoiceVolume, 7, c.left, c.right);
        EXPECT_EQ(voice_reg(7, 0), c.want_left) << c.master;
        EXPECT_EQ(voice_reg(7, 2), c.want_right) << c.master;
    }
}

TEST_F(MusicSpu, TheShellDataHoldsTheMusicWords) {
    EXPECT_EQ(ram32(kMasterVolume), 0x0001FC00u);
    EXPECT_EQ(ram32(kSyncFlag), 1u);
    EXPECT_NE(memory_get_bios_rom_ptr()[0x7FF52], 'E');
}

TEST_F(MusicSpu, IdleWaitRunsOneDelayPerStatusRead) {
    spu_set(0x1DAAu, 0xC000u);
    g_block_ends = BlockEnds{};
    run(kIdleWait);
    // The delay's set-up, 2045 steps (each its own block end), the status
    // read, the return.
    EXPECT_EQ(g_block_ends.continuations.size(), 1u + 2045u + 1u + 1u);
    EXPECT_EQ(ctx.gpr[5], 0u);
}

TEST_F(MusicSpu, UploadProgramsWholeBlocksToAddress0x1010) {
    const struct {
        u32 bytes, blocks;
    } cases[] = {{64, 1}, {65, 2}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        spu_init();
        std::memset(spu_get_ram_ptr(), 0, spu_get_ram_bytes());
        run(kSpuReset);  // DMA channel 4 enabled in DPCR
        std::vector<u8> src(192);
        for (u32 i = 0; i < src.size(); ++i) src[i] = (u8)(i * 7 + 1);
        poke_bytes(kModule, src);
        spu_set(0x1DAAu, 0xC000u);
        run(kUpload, kModule, c.bytes);
        EXPECT_EQ(psx_read_word(0x1F8010C4u), c.blocks << 16 | 0x10u);
        // The DMA channel takes a block count of 0 as one block.
        const u32 moved = 64 * (c.blocks ? c.blocks : 1);
        EXPECT_EQ(psx_read_word(0x1F8010C0u) & 0xFFFFFFu, (kModule & 0xFFFFFFu) + moved);
        EXPECT_EQ(spu(0x1DAAu) & 0x30u, 0x20u);  // left in DMA write mode
        EXPECT_EQ(spu(0x1DA6u), 0x0202u);
        const std::vector<u8> landed = spu_bytes(0x1010, 192);
        for (u32 i = 0; i < 192; ++i) ASSERT_EQ(landed[i], i < moved ? src[i] : 0) << "byte " << i;
        EXPECT_EQ(spu_bytes(0x1000, 16), std::vector<u8>(16, 0));
    }
}

TEST_F(MusicSpu, SignaturesGiveTheChannelCount) {
    const struct {
        const char* sig;
        u32 want;
    } cases[] = {{"HIT4", 4},  {"HIT8", 8},  {"HM12", 12}, {"HM24", 24}, {"HIT0", 0},
                 {"HM00", 0},  {"HITA", 17}, {"HIX4", 0},  {"XIT4", 0},  {"hIT4", 0}};
    for (const auto& c : cases) {
        std::vector<u8> m(1084, 0);
        std::memcpy(&m[1080], c.sig, 4);
        poke_bytes(kModule, m);
        EXPECT_EQ(run(kSignature, kModule), c.want) << c.sig;
    }
}

TEST_F(MusicSpu, LoaderBuildsTheSampleTableAndResetsThePlayer) {
    Module mod;
    mod.patterns = 3;
    mod.order[0] = 2;
    mod.order[100] = 2;  // beyond the song length, still counted
    mod.song_length = 2;
    mod.order[1] = 1;
    mod.lengths[0] = 0x40;
    mod.lengths[1] = 0;
    mod.lengths[2] = 0x100;
    mod.finetune[0] = 3;
    mod.volume[0] = 40;
    mod.volume[2] = 64;
    const std::vector<u8> bytes = mod.bytes();
    poke_bytes(kModule, bytes);
    set_words(kChannels, std::vector<u32>(96, 0xDEADBEEFu));
    set_words(kJumpPending, {1});
    EXPECT_EQ(run(kLoadEntry, kModule), 3204u);
    EXPECT_EQ(ram16(kSampleTable), 0x0101u);
    EXPECT_EQ(ram16(kSampleTable + 4), 0x0105u);
    EXPECT_EQ(ram16(kSampleTable + 8), 0x0105u);
    EXPECT_EQ(ram16(kSampleTable + 12), 0x0115u);
    EXPECT_EQ(ram8(kSampleTable + 2), 3u);
    EXPECT_EQ(ram8(kSampleTable + 3), 40u);
    EXPECT_EQ(ram8(kSampleTable + 11), 64u);
    EXPECT_EQ(psx_read_word(0x1F8010C4u), 5u << 16 | 0x10u);  // 0x140 bytes
    EXPECT_EQ(spu_bytes(0x1010, 0x140), std::vector<u8>(bytes.begin() + 4156, bytes.begin() + 4156 + 0x140));
    EXPECT_EQ(ram32(kChannelCount), 4u);
    EXPECT_EQ(ram32(kSongLength), 2u);
    EXPECT_EQ(ram32(kOrderTable), kModule + 952);
    EXPECT_EQ(ram32(kPosition), 0u);
    EXPECT_EQ(ram32(kPattern), 2u);
    EXPECT_EQ(ram32(kRow), 0u);
    EXPECT_EQ(ram32(kSpeed), 6u);
    EXPECT_EQ(ram32(kTick), 6u);
    EXPECT_EQ(ram32(kRowPointer), kModule + 1084 + 256 * 4 * 2);
    EXPECT_EQ(ram32(kJumpPending), 0u);
    EXPECT_EQ(words(kChannels, 96), std::vector<u32>(96, 0));
    EXPECT_EQ(spu(0x1DAAu), 0xC000u);
    EXPECT_EQ(ram32(kTickInterval), 314u);  // NTSC video, not a PAL console
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
}

TEST_F(MusicSpu, LoaderSourcesAndRefusals) {
    Module mod;
    mod.lengths[0] = 0x40;
    poke_bytes(kModule, mod.bytes());
    // No upload: no DMA, the table as usual.
    psx_write_word(0x1F8010C4u, 0x00770010u);
    EXPECT_EQ(run(kLoader, kModule, 0xFFFFFFFFu), 132u + 1024u);
    EXPECT_EQ(psx_read_word(0x1F8010C4u), 0x00770010u);
    EXPECT_EQ(ram16(kSampleTable), 0x0101u);
    // An explicit source.
    std::vector<u8> other(64, 0xA5);
    poke_bytes(0x80120000u, other);
    run(kLoader, kModule, 0x80120000u);
    EXPECT_EQ(spu_bytes(0x1010, 64), other);
    // Not recognised, or a count of 0 or less: count 0, nothing else written.
    for (const char* sig : {"HIT0", "HIX4", "HIT!", "HM0/"}) {
        mod.signature = sig;
        poke_bytes(kModule, mod.bytes());
        set_words(kPosition, {7});
        poke32(kSampleTable, 0x12345678u);
        EXPECT_EQ(run(kLoader, kModule, 0), 0u) << sig;
        EXPECT_EQ(ram32(kChannelCount), 0u) << sig;
        EXPECT_EQ(ram32(kPosition), 7u) << sig;
        EXPECT_EQ(ram32(kSampleTable), 0x12345678u) << sig;
        EXPECT_EQ(spu(0x1DAAu), 0x8000u) << sig;
    }
}

TEST_F(MusicSpu, LoaderBoundsSongLengthAndUpload) {
    Module mod;
    mod.song_length = 200;
    for (u32 i = 0; i < 31; ++i) mod.lengths[i] = 0xFFF0u;  // 2 MB of samples claimed
    std::vector<u8> head = mod.bytes();
    head.resize(1084 + 1024);  // the data itself: whatever RAM holds
    poke_bytes(kModule, head);
    set_words(0x80000000u, {0x11223344u});
    run(kLoader, kModule, 0);
    EXPECT_EQ(ram32(kSongLength), 128u);
    // The upload stops at the end of SPU RAM: at most 0x7EFF0 bytes in whole blocks.
    EXPECT_EQ(psx_read_word(0x1F8010C4u) >> 16, 0x7EFF0u / 64);
    EXPECT_EQ(ram32(0x80000000u), 0x11223344u);
}

TEST_F(MusicSpu, SetTempoByVideoModeAndRegion) {
    // GPUSTAT comes from the test's status word; the region byte is patched
    // in the loaded ROM image.
    u8* rom = memory_get_bios_rom_ptr();
    const u8 saved = rom[0x7FF52];
    const struct {
        bool pal_video, e;
        u32 bpm, want;
    } cases[] = {{true, true, 125, 312}, {true, false, 125, 315}, {false, true, 125, 311},
                 {false, false, 125, 314}, {false, false, 32, 1229}};
    for (const auto& c : cases) {
        rom[0x7FF52] = c.e ? 'E' : 'A';
        g_music_test_gpustat = c.pal_video ? 0x14902000u : 0x14802000u;
        run(kSetTempo, c.bpm);
        EXPECT_EQ(ram32(kTickInterval), c.want) << c.pal_video << c.e << c.bpm;
    }
    // BPM 0: no division, the interval stays.
    run(kSetTempo, 0);
    EXPECT_EQ(ram32(kTickInterval), 1229u);
    rom[0x7FF52] = saved;
    g_music_test_gpustat = 0x14802000u;
}

}  // namespace
}  // namespace bios_test
