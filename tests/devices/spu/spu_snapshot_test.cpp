// Snapshot section: round trip, accepted lengths, clock remainder, and the
// refusal of corrupt sections without any change.
#include <gtest/gtest.h>

#include "spu_test_util.h"

using namespace spu_test;

namespace {

// Asks for the size on each call, because it grows while a private voice is active.
std::vector<uint8_t> section() {
    std::vector<uint8_t> s(spu_snapshot_bytes());
    spu_snapshot_write(s.data());
    return s;
}

// A busy SPU: two looping voices, sweeps, noise, reverb, CD input.
void busy_spu() {
    fresh();
    // Four blocks in a row at 0x2000-0x203F. The last one has the loop-end and repeat flags, and
    // the loop address set below is 0x2010, so the first block plays once and the other three
    // repeat.
    for (int b = 0; b < 4; ++b) put_flat_block(0x2000 + 16 * b, (uint8_t)(0x10 + b), b == 3 ? 0x03 : 0x00, (uint8_t)(b + 3));
    spu_write(0x1F801DA2, 0xE000);
    spu_write(0x1F801DC4, 0x5000);
    spu_write(0x1F801DC6, 0x4000);
    spu_write(0x1F801DD4, 0x0200);
    spu_write(0x1F801DD8, 0x0100);
    spu_write(0x1F801DFC, 0x7000);
    spu_write(0x1F801D84, 0x3000);
    spu_write(0x1F801D98, 0x0003);
    spu_write(kMainL, 0x3FFF);
    spu_write(kMainR, 0x8010);
    for (int v = 0; v < 2; ++v) {
        // Voice 0 gets a fixed left volume and voice 1 a sweep (bit 15 set), so the section holds
        // both kinds of volume state.
        spu_write(voice_reg(v, 0x0), v ? 0x9005 : 0x3000);
        spu_write(voice_reg(v, 0x2), 0x2000);
        spu_write(voice_reg(v, 0x4), v ? 0x0C00 : 0x1800);
        spu_write(voice_reg(v, 0x6), 0x2000 / 8);
        spu_write(voice_reg(v, 0xE), 0x2010 / 8);
        spu_write(voice_reg(v, 0x8), 0x3A2F);
        spu_write(voice_reg(v, 0xA), 0x8343);
    }
    spu_write(kCtrl, 0x8085 | (5 << 10));
    // Keyed last, once sample data, addresses and envelope settings are in place for both voices.
    spu_write(kKonLo, 0x0003);
    // More input than the 1234 frames rendered below, so that CD audio is still queued when a test
    // takes its snapshot.
    std::vector<int16_t> cd(3000 * 2);
    for (size_t i = 0; i < cd.size(); ++i) cd[i] = (int16_t)(i * 37);
    spu_cd_audio_push(cd.data(), 3000);
    run_frames(1234);
    cycles += 300;  // part of a sample period pending
}

}  // namespace

TEST(SpuSnapshot, RoundTripContinuesIdentically) {
    busy_spu();
    const std::vector<uint8_t> snap = section();
    // 512 bytes of registers, 24 voices of 114 bytes, 64 bytes of globals and a 4-byte clock
    // trailer: 512 + 2736 + 64 + 4 = 3316.
    ASSERT_EQ(snap.size(), 3316u);
    EXPECT_EQ(snap[3312] | (snap[3313] << 8), 300);  // clock trailer
    // Sound RAM and the CD queue are not part of the section, so they are saved and put back
    // separately; without them the second run would play other data.
    const std::vector<uint8_t> ram(spu_get_ram_ptr(), spu_get_ram_ptr() + spu_get_ram_bytes());
    std::vector<uint8_t> cd(spu_cd_snapshot_bytes());
    spu_cd_snapshot_write(cd.data());
    // Drops the output of busy_spu, so that the first run holds just the 3000 frames rendered
    // next.
    pop_all();
    const uint64_t at = cycles;

    run_frames(3000);
    const std::vector<int16_t> first = pop_all();

    // Restore at the same cycle and render the same span again.
    cycles = at;
    std::copy(ram.begin(), ram.end(), spu_get_ram_ptr());
    ASSERT_EQ(spu_cd_snapshot_read(cd.data(), cd.size()), 1);
    ASSERT_EQ(spu_snapshot_read(snap.data(), snap.size()), 1);
    EXPECT_EQ(spu_output_available(), 0u);
    EXPECT_EQ(section(), snap);  // same bytes, trailer included
    run_frames(3000);
    EXPECT_EQ(pop_all(), first);
}

TEST(SpuSnapshot, WritesWithoutActivityDifferOnlyInTheTrailer) {
    busy_spu();
    const std::vector<uint8_t> a = section();
    // 300 + 100 pending cycles are still under the 768 of a frame, so nothing is rendered and only
    // the trailer may change.
    cycles += 100;
    const std::vector<uint8_t> b = section();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(std::equal(a.begin(), a.end() - 4, b.begin()));
    EXPECT_EQ((b[3312] | (b[3313] << 8)) - (a[3312] | (a[3313] << 8)), 100);
}

TEST(SpuSnapshot, AcceptedLengths) {
    for (size_t len : {0, 3311, 3312, 3313, 3316, 6456, 6460, 6464, 100000}) {
        // The trailer is optional, and so is the private part of 24 slots * 131 bytes = 3144: 3312
        // + 3144 = 6456, or 6460 with the trailer.
        const bool ok = len == 3312 || len == 3316 || len == 6456 || len == 6460;
        EXPECT_EQ(spu_snapshot_len_ok(len), ok ? 1 : 0) << len;
    }
}

TEST(SpuSnapshot, ClockRemainderPlacesTheNextFrame) {
    struct Case {
        size_t keep;       // bytes of the section handed to the reader
        uint32_t trailer;  // written into the trailer when kept
        uint64_t remainder;
    };
    // The trailer is reduced to less than one frame: 1000 - 768 = 232. A section cut before the
    // trailer counts as remainder 0.
    const Case cases[] = {{3316, 1000, 232}, {3316, 767, 767}, {3312, 0, 0}};
    for (const Case& c : cases) {
        fresh(50000);
        std::vector<uint8_t> s = section();
        s.resize(c.keep);
        if (c.keep == 3316) {
            for (int i = 0; i < 4; ++i) s[3312 + i] = (uint8_t)(c.trailer >> (8 * i));
        }
        // Far from the cycle at which the section was written: the restored clock has to follow
        // the current cycle count, less the remainder.
        cycles = 90000;
        ASSERT_EQ(spu_snapshot_read(s.data(), s.size()), 1);
        SpuDebugInfo info;
        spu_debug_info(&info);
        // Taken after the read, so the checks below count from whatever the counter holds then.
        const uint64_t before = info.render_frames;
        // One cycle short of a frame. With remainder 232 this is 90000 - 232 + 767 = 90535, and
        // the frame falls due at 90536.
        cycles = 90000 - c.remainder + 767;
        spu_catch_up();
        spu_debug_info(&info);
        EXPECT_EQ(info.render_frames, before) << c.trailer;
        cycles += 1;
        spu_catch_up();
        spu_debug_info(&info);
        EXPECT_EQ(info.render_frames, before + 1) << c.trailer;
    }
}

TEST(SpuSnapshot, SectionWithoutPrivateVoicesClearsThem) {
    fresh();
    const std::vector<uint8_t> plain = section();
    const uint8_t bank[32] = {0x0C, 0x00, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77,
                              0x0C, 0x03};
    ASSERT_EQ(spu_register_sample_bank(2, bank, sizeof bank), 1);
    const uint16_t regs[8] = {0x3FFF, 0x3FFF, 0x1000, 0, 0x000F, 0, 0, 0};
    ASSERT_EQ(spu_private_voice_play(4, 2, regs, 1), 1);
    // One active private voice adds the records of all 24 slots: 3316 + 3144 = 6460.
    EXPECT_EQ(spu_snapshot_bytes(), 6460u);
    const std::vector<uint8_t> with_private = section();
    // A section without the private part still replaces the private state: it stops the voice,
    // clears its mode and shrinks the next section.
    ASSERT_EQ(spu_snapshot_read(plain.data(), plain.size()), 1);
    EXPECT_EQ(spu_private_voice_active(), 0u);
    EXPECT_EQ(spu_snapshot_bytes(), 3316u);
    EXPECT_EQ(spu_internal::private_modes[4], 0);
    // And back: the private section restores voice, registers and mode.
    ASSERT_EQ(spu_snapshot_read(with_private.data(), with_private.size()), 1);
    // A slot record is 16 bytes of registers, 1 of mode and a 114-byte voice record. Sample bytes
    // are not in it, so the voice relies on bank 2 still being registered.
    EXPECT_EQ(spu_private_voice_active(), 1u << 4);
    EXPECT_EQ(spu_internal::private_modes[4], 1);
    EXPECT_EQ(spu_internal::private_regs[4][2], 0x1000);
}

TEST(SpuSnapshot, CorruptSectionsChangeNothing) {
    // Offsets: registers 0-511, voice n at 512 + 114 n (bank +12, next_bank +16,
    // sample_idx +82, phase +86, env +95, env_counter +97, env_phase +101, sweep
    // counters +104 and +110), globals at 3248 (transfer_addr +0, irq_flag +20,
    // noise_timer +23, rev_cur +27, rev_phase +31, capture_pos +48, main sweep
    // counters +54 and +60), private voice s at 3312 + 131 s (mode +16, voice
    // record +17).
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        // Number of bytes overwritten at the offset, low byte first.
        int width;
    };
    // Several values sit just past a limit: key-on leaves sample_idx at 28, so 29 is one too many,
    // and 0x80000 is the first address beyond 512 KB. Voice 23 and slot 23 show that the checks
    // reach the last record.
    const Case cases[] = {
        {"bank 32", 512 + 12, 32, 4},
        {"next_bank huge", 512 + 16, 0xFFFFFFFF, 4},
        {"last voice bank", 512 + 114 * 23 + 12, 33, 4},
        {"sample_idx 29", 512 + 82, 29, 4},
        {"sample_idx negative", 512 + 82, 0xFFFFFFFF, 4},
        {"env_phase 4", 512 + 101, 4, 1},
        {"transfer_addr", 3248, 0x80000, 4},
        {"irq_flag", 3248 + 20, 2, 1},
        {"rev_cur", 3248 + 27, 0x80000, 4},
        {"rev_phase", 3248 + 31, 2, 1},
        {"capture_pos high", 3248 + 48, 0x400, 4},
        {"capture_pos odd", 3248 + 48, 0x101, 4},
        {"private mode 4", 3312 + 131 * 7 + 16, 4, 1},
        {"private voice bank", 3312 + 131 * 23 + 17 + 12, 40, 4},
        {"noise timer near INT32_MIN", 3248 + 23, 0x80000004, 4},
        {"noise timer past its period", 3248 + 23, 0x20001, 4},
        {"envelope level negative", 512 + 95, 0x8000, 2},
        {"envelope counter near INT32_MIN", 512 + 97, 0x80000001, 4},
        {"envelope counter bit 15", 512 + 97, 0x8000, 4},
        {"pitch counter huge", 512 + 86, 0x7FFFFFFF, 4},
        {"voice sweep counter", 512 + 104, 0xFFFFFFF0, 4},
        {"second voice sweep counter", 512 + 110, 0x10000, 4},
        {"main sweep counter", 3248 + 54, 0x80000000, 4},
        {"private voice envelope counter", 3312 + 131 * 3 + 17 + 97, 0x40000000, 4},
    };
    const uint8_t bank[16] = {0x0C, 0x00};
    for (const Case& c : cases) {
        busy_spu();
        ASSERT_EQ(spu_register_sample_bank(1, bank, sizeof bank), 1);
        const uint16_t regs[8] = {0x1000, 0x1000, 0x1000, 0, 0, 0, 0, 0};
        // Makes the section carry the private part; without it the offsets from 3312 up would miss
        // their fields.
        ASSERT_EQ(spu_private_voice_play(0, 1, regs, 0), 1);
        std::vector<uint8_t> bad = section();
        ASSERT_EQ(bad.size(), 6460u);
        for (int i = 0; i < c.width; ++i) bad[c.offset + (size_t)i] = (uint8_t)(c.value >> (8 * i));

        // A different state to (not) overwrite.
        run_frames(77);
        cycles += 5;
        // Taken after more frames and cycles, so it differs from the corrupt section even in its
        // valid fields. A reader that copied some fields before finding the bad one would be
        // caught by the comparison.
        const std::vector<uint8_t> before = section();
        const uint64_t clock_before = spu_internal::s_clock;
        // Guarantees a queued frame, to show that a refused read does not empty the output either.
        spu_internal::output_push(1, 1);
        EXPECT_EQ(spu_snapshot_read(bad.data(), bad.size()), 0) << c.what;
        EXPECT_EQ(section(), before) << c.what;
        EXPECT_EQ(spu_internal::s_clock, clock_before) << c.what;
        EXPECT_GT(spu_output_available(), 0u) << c.what;
    }
    // Lengths that are not accepted, and no source.
    busy_spu();
    const std::vector<uint8_t> good = section();
    const std::vector<uint8_t> before = good;
    // One byte short of an accepted length. The next call has an accepted length but no data, so
    // length alone is not enough.
    EXPECT_EQ(spu_snapshot_read(good.data(), 3315), 0);
    EXPECT_EQ(spu_snapshot_read(nullptr, 3316), 0);
    EXPECT_EQ(section(), before);
}

namespace {

// Bitwise-reflected CRC-32 with initial value and final XOR of all ones, written out here so that
// the digests are not checked against the code that makes them. Empty input gives 0.
uint32_t reference_crc32(const uint8_t* p, size_t n) {
    static uint32_t table[256];
    // Entry 1 is nonzero once the table is built, so it doubles as the built flag; entry 0 is zero
    // even then.
    if (!table[1]) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace

TEST(SpuSnapshot, PartDigests) {
    busy_spu();
    const std::vector<uint8_t> s = section();
    SpuPartDigests d;
    spu_snapshot_part_digests(&d);
    // The three ranges cover the section without gaps: 512 + 2736 + 68 = 3316. The last includes
    // the clock trailer, so pending cycles alone change that digest, and both calls must see the
    // same cycle count.
    EXPECT_EQ(d.registers, reference_crc32(s.data(), 512));
    EXPECT_EQ(d.voices, reference_crc32(s.data() + 512, 2736));
    EXPECT_EQ(d.rest, reference_crc32(s.data() + 3248, 68));
}
