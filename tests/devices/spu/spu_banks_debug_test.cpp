// Sample banks, private voices, the event log and the state records.
#include <gtest/gtest.h>

#include "devices/spu/spu_runtime_services.h"
#include "spu_test_util.h"

using namespace spu_test;

namespace {

// Builds ADPCM blocks of 16 bytes: a shift and filter byte, a flag byte and 28 nibbles. Shift 12
// with filter 0 decodes each nibble to its own signed value, so nibble 3 gives samples of 3 and a
// test can tell its source by the sample. Values above 7 would come out negative. Only the last
// block carries last_flags.
std::vector<uint8_t> flat_blocks(int count, uint8_t nibble, uint8_t last_flags = 0) {
    std::vector<uint8_t> b((size_t)count * 16, (uint8_t)(nibble | (nibble << 4)));
    for (int i = 0; i < count; ++i) {
        b[(size_t)i * 16] = 0x0C;
        b[(size_t)i * 16 + 1] = (uint8_t)(i == count - 1 ? last_flags : 0);
    }
    return b;
}

}  // namespace

TEST(SpuBanks, RegistrationRules) {
    fresh();
    std::vector<uint8_t> data = flat_blocks(2, 3);
    EXPECT_EQ(spu_register_sample_bank(3, data.data(), 32), 1);
    EXPECT_EQ(spu_register_sample_bank(3, data.data(), 32), 1);  // idempotent
    std::vector<uint8_t> changed = data;
    // Flips one bit in the second block while the length stays the same, so the refusal has to
    // come from comparing contents.
    changed[20] ^= 1;
    EXPECT_EQ(spu_register_sample_bank(3, changed.data(), 32), 0);
    EXPECT_EQ(spu_internal::sample_banks[3].data[20], data[20]);
    EXPECT_EQ(spu_register_sample_bank(3, data.data(), 16), 0);  // different length

    std::vector<uint8_t> big(0x80010);
    struct Case {
        uint32_t index;
        const void* data;
        uint32_t length;
    };
    // Each entry breaks one rule: a length that is not a multiple of 16, a length one block over
    // the limit, index 0, an index past 31, a null pointer and a zero length.
    const Case refused[] = {{4, data.data(), 24},   {4, big.data(), 0x80010}, {0, data.data(), 32},
                            {32, data.data(), 32},  {4, nullptr, 32},         {4, data.data(), 0}};
    for (const Case& c : refused) EXPECT_EQ(spu_register_sample_bank(c.index, c.data, c.length), 0) << c.index << " " << c.length;
    // The highest index and the largest length, 0x80000 bytes, are both still accepted.
    EXPECT_EQ(spu_register_sample_bank(31, big.data(), 0x80000), 1);
    spu_init();  // frees every bank
    EXPECT_EQ(spu_internal::sample_banks[3].data, nullptr);
}

TEST(SpuBanks, BindingServesOneNote) {
    fresh();
    std::vector<uint8_t> bank(0x2000, 0);
    auto blocks = flat_blocks(1, 3);
    // The bank is addressed with the voice's ordinary start address, so its block sits at 0x1000,
    // the same place as the block in sound RAM. The bank plays 3 and the RAM plays 5.
    std::copy(blocks.begin(), blocks.end(), bank.begin() + 0x1000);
    ASSERT_EQ(spu_register_sample_bank(3, bank.data(), (uint32_t)bank.size()), 1);
    put_flat_block(0x1000, 0x0C, 0x00, 5);
    EXPECT_EQ(spu_bind_next_voice_bank(5, 4), 0);   // not registered
    EXPECT_EQ(spu_bind_next_voice_bank(24, 3), 0);  // not a console voice
    EXPECT_EQ(spu_bind_next_voice_bank(5, 32), 0);
    ASSERT_EQ(spu_bind_next_voice_bank(5, 3), 1);
    spu_write(kCtrl, 0x8000);
    // Start addresses are written in units of 8 bytes, so 0x1000 becomes 0x200.
    spu_write(voice_reg(5, 0x6), 0x1000 / 8);
    spu_write(kKonLo, 1u << 5);
    run_frames(1);
    EXPECT_EQ(spu_internal::voices[5].bank, 3u);
    EXPECT_EQ(spu_internal::voices[5].samples[0], 3);
    // The first key-on used up the binding. With no new bind this one goes back to bank 0, which
    // is sound RAM.
    spu_write(kKonLo, 1u << 5);
    run_frames(1);
    EXPECT_EQ(spu_internal::voices[5].bank, 0u);
    EXPECT_EQ(spu_internal::voices[5].samples[0], 5);
}

TEST(SpuPrivateVoices, PlaysBankThenSilentEndBlockThenStops) {
    fresh();
    auto data = flat_blocks(2, 4);  // two blocks without end flags
    ASSERT_EQ(spu_register_sample_bank(5, data.data(), 32), 1);
    // The order is that of the hardware voice registers: left and right volume, pitch, start
    // address, then the two envelope words. Pitch 0x1000 advances one sample per frame, which the
    // frame counts below rely on.
    const uint16_t regs[8] = {0x3FFF, 0x3FFF, 0x1000, 0x0000, 0x00FF, 0x1FC0, 0, 0};
    spu_write(kCtrl, 0x8000);
    ASSERT_EQ(spu_private_voice_play(0, 5, regs, 0), 1);
    EXPECT_EQ(spu_private_voice_active(), 1u);
    auto ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].kind, SPU_EV_KEYON);
    EXPECT_EQ(ev[0].v, 24);
    // Three blocks of 28 samples make 84 frames. The bank has no end flag, so the voice supplies a
    // silent block flagged 0x01, end without repeat, and stops on the next frame instead of
    // reading past the bank.
    run_frames(84);  // two bank blocks and the silent end block
    EXPECT_EQ(spu_private_voice_active(), 1u);
    EXPECT_EQ(spu_internal::voices[24].samples[0], 0);
    EXPECT_EQ(spu_internal::voices[24].flags, 0x01);
    run_frames(1);
    EXPECT_EQ(spu_private_voice_active(), 0u);
    ev = events();
    EXPECT_EQ(ev.back().kind, SPU_EV_END_STOP);
    EXPECT_EQ(ev.back().v, 24);
    EXPECT_EQ(spu_read(0x1F801D9C), 0u);  // private voices leave endx alone
}

TEST(SpuPrivateVoices, ModesAndRefusals) {
    fresh();
    auto data = flat_blocks(1, 5, 0x03);
    ASSERT_EQ(spu_register_sample_bank(1, data.data(), 16), 1);
    const uint16_t regs[8] = {0x3FFF, 0x3FFF, 0x1000, 0, 0, 0, 0, 0};
    // Slots run from 0 to 23 and appear as voices 24 to 47, so slot 24 is out of range.
    EXPECT_EQ(spu_private_voice_play(24, 1, regs, 0), 0);
    EXPECT_EQ(spu_private_voice_play(0, 2, regs, 0), 0);  // bank not registered
    EXPECT_EQ(spu_private_voice_play(0, 0, regs, 0), 0);  // sound RAM is not a bank
    EXPECT_EQ(spu_private_voice_play(0, 1, regs, 4), 0);
    EXPECT_EQ(spu_private_voice_play(0, 1, nullptr, 0), 0);
    // A refused play must leave no trace, so the private voices are still switched off.
    EXPECT_EQ(spu_internal::private_enabled, 0);
    EXPECT_EQ(spu_private_voice_stop(0x000001), 1);
    EXPECT_EQ(spu_event_total(), 0u);  // stop on an idle slot records nothing
    EXPECT_EQ(spu_private_voice_volume(24, 0, 0), 0);

    // Mode 1 plays the noise generator: with a silent bank the output still moves.
    const uint8_t silent[16] = {0x0C, 0x02};
    ASSERT_EQ(spu_register_sample_bank(2, silent, 16), 1);
    // Sets the enable bit and the highest noise shift and step, so the generator changes within
    // the few frames rendered.
    spu_write(kCtrl, 0x8000 | (0xF << 10) | (3 << 8));
    spu_write(kMainL, 0x3FFF);
    ASSERT_EQ(spu_private_voice_play(2, 2, regs, 1), 1);
    // Level and phase are forced so that the result does not depend on how the attack runs.
    spu_internal::voices[26].env = 0x7FFF;
    spu_internal::voices[26].env_phase = 2;
    run_frames(20);
    auto out = pop_all();
    // Output is interleaved left and right, so this is the left sample of the twentieth frame.
    EXPECT_NE(out[19 * 2], 0);

    // Mode 2 sends the voice to the reverb: with reverb writes on, the work area
    // changes; with mode 0 it stays silent.
    data[0] = 0x00;  // shift 0: samples of 5 * 4096
    for (uint32_t mode : {0u, 2u}) {
        // Bank 1 must be dropped here: the data has changed since it was first registered, and
        // different contents under a used index are refused.
        fresh();
        ASSERT_EQ(spu_register_sample_bank(1, data.data(), 16), 1);
        // Places the reverb work area at 0xF000 * 8 = 0x78000, which leaves the last 32 KB of
        // sound RAM, the range scanned below.
        spu_write(0x1F801DA2, 0xF000);
        spu_write(0x1F801DD4, 0x0100);  // same_l apart from the other (zero) positions
        // Input volume and reflection volume are near full scale; with either at zero the voice
        // would not reach the work area.
        spu_write(0x1F801DFC, 0x7FFF);
        spu_write(0x1F801DC4, 0x7FFF);
        // Bit 7 turns on reverb writes in both rounds, so the mode is the only difference between
        // them.
        spu_write(kCtrl, 0x8080);
        ASSERT_EQ(spu_private_voice_play(3, 1, regs, mode), 1);
        spu_internal::voices[27].env = 0x7FFF;
        spu_internal::voices[27].env_phase = 2;
        run_frames(10);
        const uint8_t* ram = spu_get_ram_ptr();
        bool written = false;
        for (uint32_t a = 0x78000; a < 0x80000 && !written; ++a) written = ram[a] != 0;
        EXPECT_EQ(written, mode == 2) << mode;
    }
    EXPECT_EQ(spu_snapshot_bytes(), 6460u);
}

TEST(SpuPrivateVoices, VolumeAndStop) {
    fresh();
    auto data = flat_blocks(4, 1);
    ASSERT_EQ(spu_register_sample_bank(1, data.data(), 64), 1);
    // A left volume of 0x8000 has the sweep bit set, so the volume call below also has to replace
    // a running sweep with a fixed level.
    const uint16_t regs[8] = {0x8000, 0x1000, 0x1000, 0, 0, 0x000A, 0, 0};
    ASSERT_EQ(spu_private_voice_play(1, 1, regs, 0), 1);
    ASSERT_EQ(spu_private_voice_volume(1, 0x0123, 0x8000), 1);
    // A fixed volume is stored doubled, 0x0123 * 2 = 0x0246, while the register copy keeps the
    // value as written.
    EXPECT_EQ(spu_internal::sweep_voice_env[25][0].level, 0x0246);
    EXPECT_EQ(spu_internal::private_regs[1][0], 0x0123);
    // Chosen to run out exactly: 48 less 16 on each of three samples is 0, and the voice goes
    // idle.
    spu_internal::voices[25].env = 48;
    EXPECT_EQ(spu_private_voice_stop(0x000002), 1);
    EXPECT_EQ(spu_internal::voices[25].env_phase, 3);
    spu_write(kCtrl, 0x8000);
    run_frames(3);  // release shift 10: -16 per sample
    EXPECT_EQ(spu_private_voice_active(), 0u);
    auto ev = events();
    // Only the key-on and the key-off are recorded. The volume change and the end of the release
    // add no event.
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].kind, SPU_EV_KEYOFF);
    EXPECT_EQ(ev[1].v, 25);
}

TEST(SpuEvents, RingKeepsTheNewestMillion) {
    fresh();
    // One more than the ring's 1048576 entries, so exactly the oldest event, number 0, is
    // overwritten. The address i * 8 ties each record to its number.
    for (uint32_t i = 0; i < 1048577; ++i) spu_internal::event_append(SPU_EV_IRQ, -1, i * 8);
    EXPECT_EQ(spu_event_total(), 1048577u);
    std::vector<SpuEvent> out(2000000);
    ASSERT_EQ(spu_event_get(out.data(), 2000000), 1048576u);
    EXPECT_EQ(out[0].seq, 1u);
    EXPECT_EQ(out[0].addr, 8u);
    EXPECT_EQ(out[1048575].seq, 1048576u);
    // With a small buffer the newest events are returned, oldest of them first: 1048575, then
    // 1048576.
    ASSERT_EQ(spu_event_get(out.data(), 2), 2u);
    EXPECT_EQ(out[0].seq, 1048575u);
    EXPECT_EQ(spu_event_get(nullptr, 5), 0u);
    EXPECT_EQ(spu_event_get(out.data(), 0), 0u);
    spu_event_reset();
    EXPECT_EQ(spu_event_total(), 0u);
    EXPECT_EQ(spu_event_get(out.data(), 10), 0u);
}

TEST(SpuEvents, RecordsCarryFrameAndRegisters) {
    fresh();
    s_frame_count = 77;
    spu_write(voice_reg(2, 0x0), 0x1111);
    spu_write(voice_reg(2, 0x2), 0x2222);
    spu_write(voice_reg(2, 0x4), 0x0800);
    spu_write(voice_reg(2, 0x6), 0x0040);
    spu_write(voice_reg(2, 0x8), 0x3333);
    spu_write(voice_reg(2, 0xA), 0x4444);
    // The event copies the voice registers at the key-on write, before any frame runs, so they all
    // have to be written first.
    spu_write(kKonLo, 1u << 2);
    auto ev = events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].frame, 77u);
    EXPECT_EQ(ev[0].v, 2);
    EXPECT_EQ(ev[0].addr, 0x200u);
    EXPECT_EQ(ev[0].pitch, 0x0800);
    EXPECT_EQ(ev[0].adsr_lo, 0x3333);
    EXPECT_EQ(ev[0].adsr_hi, 0x4444);
    EXPECT_EQ(ev[0].vol_l, 0x1111);
    EXPECT_EQ(ev[0].vol_r, 0x2222);
    // The counter is shared with the other tests, so it is put back to 0.
    s_frame_count = 0;
}

TEST(SpuDiagnostics, RamPeek) {
    fresh();
    spu_get_ram_ptr()[0x7FFF0] = 0xAB;
    uint8_t buf[64] = {};
    // Only 16 bytes remain before the end of sound RAM at 0x80000, so the request for 64 is cut
    // short and the count tells the caller how much is valid.
    EXPECT_EQ(spu_ram_peek(0x7FFF0, buf, 64), 16u);
    EXPECT_EQ(buf[0], 0xAB);
    EXPECT_EQ(spu_ram_peek(0x80000, buf, 64), 0u);
    EXPECT_EQ(spu_ram_peek(0, nullptr, 64), 0u);
}

TEST(SpuDiagnostics, StateRecords) {
    fresh();
    put_flat_block(0x1000, 0x0C, 0x00, 1);
    spu_write(kMainL, 0x3FFF);
    spu_write(kMainR, 0x8000);
    spu_write(0x1F801DB0, 0x1234);
    spu_write(0x1F801DA2, 0xF000);
    spu_write(kIrqAddr, 0x0010);
    spu_write(0x1F801D94, 0x0005);
    spu_write(0x1F801D96, 0x0080);
    // The left volume sweeps while the right is fixed, so the two sweep masks must differ: 0x2 for
    // voice 1 on the left and 0 on the right.
    spu_write(voice_reg(1, 0x0), 0x8000);
    spu_write(voice_reg(1, 0x2), 0x0100);
    spu_write(voice_reg(1, 0x6), 0x1000 / 8);
    spu_write(voice_reg(1, 0x4), 0x1800);
    spu_write(kCtrl, 0x8080);
    spu_write(kKonLo, 0x0002);
    run_frames(3);

    SpuDebugInfo info;
    spu_debug_info(&info);
    EXPECT_EQ(info.ctrl, 0x8080u);
    EXPECT_EQ(info.active_mask, 0x2u);
    EXPECT_EQ(info.main_l, 0x3FFF);
    EXPECT_EQ(info.main_r, 0x7FFF >> 1);  // swept to 0x7FFF, halved
    EXPECT_EQ(info.cd_l, 0x1234);
    EXPECT_EQ(info.key_on_count, 1u);
    EXPECT_EQ(info.render_frames, 3u);

    SpuGlobalState g;
    spu_get_global_state(&g);
    // The two noise registers join into one mask, 0x0080 above 0x0005.
    EXPECT_EQ(g.non, 0x00800005u);
    EXPECT_EQ(g.reverb_on, 1);
    EXPECT_EQ(g.irq_addr, 0x80u);
    EXPECT_EQ(g.reverb_mbase, 0x78000u);
    EXPECT_EQ(g.reverb_cur, 0x78002u);  // one reverb step in three frames
    // The capture position counts bytes, two for each of the three frames.
    EXPECT_EQ(g.capture_pos, 6u);
    EXPECT_EQ(g.sweep_l_mask, 0x2u);
    EXPECT_EQ(g.sweep_r_mask, 0u);
    EXPECT_EQ(g.sweep_main, 2u);
    EXPECT_EQ(g.active_mask, 0x2u);

    SpuVoiceState v;
    spu_get_voice_state(1, &v);
    EXPECT_EQ(v.active, 1);
    EXPECT_EQ(v.start, 0x200);
    EXPECT_EQ(v.pitch, 0x1800);
    // Already one block past the start at 0x1000: the address points to the block to be read next,
    // while the samples being played come from the first.
    EXPECT_EQ(v.cur_addr, 0x1010u);
    EXPECT_EQ(v.sample_idx, 4);   // 3 x 1.5 samples
    // Three steps of 0x1800 make 0x4800, which is sample 4 with 0x800 left as the fraction.
    EXPECT_EQ(v.phase, 0x800);
    EXPECT_EQ(v.vol_cur_l, 0x7FFF);
    EXPECT_EQ(v.vol_cur_r, 0x0200);
    // Voice 24 is outside the console voices. Reusing v, still filled from voice 1, shows that the
    // record is cleared and not left as it was.
    spu_get_voice_state(24, &v);
    EXPECT_EQ(v.active, 0);
    EXPECT_EQ(v.pitch, 0);
}
