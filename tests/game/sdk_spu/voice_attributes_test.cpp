// The voice attribute setter on the harness: which voice registers a record
// writes, in which order and with which values (volumes with their sweep
// modes through the guest jump tables, the note conversion, both addresses,
// the raw envelope halves and the envelope fields), every case also resumed
// at each of its block ends; and the rows that lead into its alias body.
#include "runtime/dispatch/dispatch.h"
#include "sdk_sound/sound_machine.h"

// Runs the voice attribute setter over a guest record and compares the ordered SPU writes, the
// returned registers and the note table with fixed expectations. Each test fills a host-side Rec,
// setup() lays it out in guest RAM on a fresh machine and scripts the envelope reads, and run()
// enters the guest code at its start or at an inner row. The straight cases then go through
// every_block_end with result() as the state to compare. The remaining tests look up dispatch
// rows, resume at two of them with registers and frame built by hand, and call the alias body
// directly with an address that is no entry.
extern "C" void psx_alias_body_800364B8(CPUState* ctx, u32 entry);

namespace game_test {
namespace {

constexpr u32 kRecord = 0x80100100u, kNotes = 0x80079C8Cu;

// Host-side values only: the member order is not the guest layout, so setup() places each one at
// its own offset. Everything defaults to 0, and for attrs that is the widest choice, since the
// setter treats an attribute word of 0 as every attribute. A voices value of 0 selects no voice at
// all.
struct Rec {
    u32 voices = 0, attrs = 0;
    u16 vol_l = 0, vol_r = 0, mode_l = 0, mode_r = 0, pitch = 0, note = 0, sample_note = 0;
    u32 start = 0, loop = 0, attack_mode = 0, sustain_mode = 0, release_mode = 0;
    u16 attack = 0, decay = 0, sustain = 0, release = 0, level = 0, adsr_lo = 0, adsr_hi = 0;
};

using Writes = std::vector<std::pair<u32, u32>>;

class VoiceAttributes : public SoundMachine {
protected:
    // Stores the low 16 bits of v, low byte first as the guest reads a halfword: 0xC000 becomes
    // the bytes 00 C0.
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    u32 ram16(u32 a) const { return ram8(a) | (u32)ram8(a + 1) << 8; }

    // A fresh machine with the setter and its two callees translated, the
    // address units of the start-up and every voice's sample note 0xC000.
    void setup(const Rec& r, u32 read_8 = 0, u32 read_a = 0) {
        fresh({kVoiceAttrFn});
        poke32(0x80079CF4u, 2);
        poke32(0x80079CF8u, 3);
        poke32(0x80079CFCu, 8);
        poke32(0x80079D00u, 7);
        // Two bytes per voice, so voice 2's entry is at kNotes + 4 and voice 23's at kNotes + 46.
        // A note conversion without a new sample note works against this value.
        for (u32 v = 0; v < 24; ++v) poke16(kNotes + 2 * v, 0xC000);
        poke32(kRecord + 0x00, r.voices);
        poke32(kRecord + 0x04, r.attrs);
        // Offsets 0x10 and 0x12 are not filled here. The 32-bit fields are poked separately below.
        const std::pair<u32, u16> halves[] = {{0x08, r.vol_l}, {0x0A, r.vol_r}, {0x0C, r.mode_l}, {0x0E, r.mode_r},
                                              {0x14, r.pitch}, {0x16, r.note},  {0x18, r.sample_note},
                                              {0x30, r.attack}, {0x32, r.decay}, {0x34, r.sustain},
                                              {0x36, r.release}, {0x38, r.level}, {0x3A, r.adsr_lo},
                                              {0x3C, r.adsr_hi}};
        for (const auto& [o, v] : halves) poke16(kRecord + o, v);
        poke32(kRecord + 0x1C, r.start);
        poke32(kRecord + 0x20, r.loop);
        poke32(kRecord + 0x24, r.attack_mode);
        poke32(kRecord + 0x28, r.sustain_mode);
        poke32(kRecord + 0x2C, r.release_mode);
        // Envelope registers read back by the read-modify-writes (every voice).
        for (u32 v = 0; v < 24; ++v) {
            // The scripted value does not follow what the routine writes, so fields of one
            // envelope register do not add up in the log. With 0xABCD, attack 0x10 gives 0x90CD,
            // and the decay write after it is 0xAB3D, not 0x903D.
            answer(kSpu + 16 * v + 8, read_8, 100);
            answer(kSpu + 16 * v + 0xA, read_a, 100);
        }
    }
    // The note table and the SPU log are the setter's visible effects in these cases. Keeping the
    // writes in order makes a resumed run differ when it repeats, drops or swaps one.
    std::string result() const {
        std::ostringstream s;
        s << std::hex << state_text(kNotes, kNotes + 48) << " spu=";
        for (const auto& [o, v] : spu_writes()) s << o << ":" << v << ",";
        return s.str();
    }
};

TEST_F(VoiceAttributes, RecordToRegisters) {
    Rec all;  // every attribute, voice 2
    all.voices = 1u << 2;
    // Note and sample note are equal, so the conversion yields 0x1000, the unshifted pitch. That
    // needs the new sample note stored before the conversion, because the table still holds 0xC000
    // until then.
    all.vol_l = 0x100, all.vol_r = 0x200, all.pitch = 0x1234, all.note = 0x3C00, all.sample_note = 0x3C00;
    all.start = 0x1010, all.loop = 0x2000, all.adsr_lo = 0x1111, all.adsr_hi = 0x2222;
    // Attack mode 5 sets bit 15 above the 7-bit rate: 0x80 | 0x10 makes the high byte 0x90. The
    // sustain rate sits from bit 6 and mode 7 adds 0xC000, while the low six bits stay: 0xC000 |
    // 0x20 << 6 | 0x17 = 0xC817.
    all.attack = 0x10, all.attack_mode = 5, all.decay = 3, all.sustain = 0x20, all.sustain_mode = 7;
    // Release takes the low six bits, with 0x20 for mode 7: 0x1340 | 0x20 | 5 = 0x1365. The level
    // takes the low four bits of the other half: 0xABCD becomes 0xABC9.
    all.release = 5, all.release_mode = 7, all.level = 9;
    // Takes the record by value, so an edit for one case never reaches `all` or another case. The
    // edit runs last and could also override the two masks.
    auto with = [](Rec r, u32 voices, u32 attrs, auto&& edit) {
        r.voices = voices, r.attrs = attrs;
        edit(r);
        return r;
    };
    auto same = [](Rec&) {};
    const Rec plain = with(all, 1u << 2, 0, same);
    struct Case {
        const char* what;
        Rec rec;
        // Offsets count from the SPU base at 16 bytes a voice: 0x24 is voice 2's pitch and 0x174
        // voice 23's. An empty list demands that nothing is written.
        Writes spu;
        // Expected entry of voice 2, whichever voice the case selects. The default is the value
        // from setup(), so a case that leaves it out also checks that the entry stays untouched.
        u32 notes_2 = 0xC000;
    };
    // A volume needs its mode bit in attrs as well as a mode from 1 to 7 to become a sweep. The
    // value is then 0x8000 + (mode - 1) * 0x1000 plus the rate, read as signed and held to 0-127:
    // mode 3 gives 0xA07F for 200, 0xA064 for 100 and 0xA000 for 0x8000. Otherwise the volume is
    // written directly without its top bit, 0xFFFF as 0x7FFF. Notes count semitones in the high
    // byte: 0xCC00 - 0xC000 is 12 of them, which doubles 0x1000 to 0x2000.
    const Case cases[] = {
        {"all attributes: the converted pitch stays, the envelope fields replace the raw halves", plain,
         {{0x24, 0x1234}, {0x24, 0x1000}, {0x20, 0x100}, {0x22, 0x200}, {0x26, 0x202}, {0x2E, 0x400},
          {0x28, 0x1111}, {0x2A, 0x2222}, {0x28, 0x90CD}, {0x28, 0xAB3D}, {0x2A, 0xC817}, {0x2A, 0x1365},
          {0x28, 0xABC9}},
         0x3C00},
        {"voice mask 0", with(all, 0, 0, same), {}},
        {"voice bits 24-31 alone", with(all, 0xFF000000u, 0, same), {}},
        {"sample note alone", with(all, 1u << 2, 0x40, same), {}, 0x3C00},
        {"note alone against the start-up's 0xC000", with(all, 1u << 2, 0x20, [](Rec& r) { r.note = 0xC000; }),
         {{0x24, 0x1000}}},
        {"note an octave above 0xC000", with(all, 1u << 2, 0x20, [](Rec& r) { r.note = 0xCC00; }), {{0x24, 0x2000}}},
        {"left mode bit alone", with(all, 1u << 2, 0x4, [](Rec& r) { r.mode_l = 3; }), {}},
        {"left volume 0xFFFF", with(all, 1u << 2, 0x1, [](Rec& r) { r.vol_l = 0xFFFF; }), {{0x20, 0x7FFF}}},
        {"left mode 3, rate 200", with(all, 1u << 2, 0x5, [](Rec& r) { r.mode_l = 3, r.vol_l = 200; }),
         {{0x20, 0xA07F}}},
        {"left mode 3, rate 0x8000", with(all, 1u << 2, 0x5, [](Rec& r) { r.mode_l = 3, r.vol_l = 0x8000; }),
         {{0x20, 0xA000}}},
        {"left mode 3, rate 100", with(all, 1u << 2, 0x5, [](Rec& r) { r.mode_l = 3, r.vol_l = 100; }),
         {{0x20, 0xA064}}},
        {"left mode 7", with(all, 1u << 2, 0x5, [](Rec& r) { r.mode_l = 7, r.vol_l = 1; }), {{0x20, 0xE001}}},
        {"left mode 0: direct", with(all, 1u << 2, 0x5, [](Rec& r) { r.mode_l = 0, r.vol_l = 0x1234; }),
         {{0x20, 0x1234}}},
        {"left mode 8: direct", with(all, 1u << 2, 0x5, [](Rec& r) { r.mode_l = 8, r.vol_l = 0x1234; }),
         {{0x20, 0x1234}}},
        {"right mode 7 (the last case falls into the rest)",
         with(all, 1u << 2, 0xA, [](Rec& r) { r.mode_r = 7, r.vol_r = 50; }), {{0x22, 0xE032}}},
        {"right mode 1, negative rate", with(all, 1u << 2, 0xA, [](Rec& r) { r.mode_r = 1, r.vol_r = 0xFFF0; }),
         {{0x22, 0x8000}}},
        {"both volumes swept, then the next voice", with(all, 0x3u, 0xF, [](Rec& r) {
             // Different modes and rates per side show a mix-up of left and right: mode 2 with
             // rate 10 is 0x900A, mode 4 with rate 20 is 0xB014. Both repeat 0x10 higher for voice
             // 1.
             r.mode_l = 2, r.mode_r = 4, r.vol_l = 10, r.vol_r = 20;
         }),
         {{0x00, 0x900A}, {0x02, 0xB014}, {0x10, 0x900A}, {0x12, 0xB014}}},
        {"two voices in order", with(all, (1u << 1) | (1u << 3), 0x3, same),
         {{0x10, 0x100}, {0x12, 0x200}, {0x30, 0x100}, {0x32, 0x200}}},
        {"attack rate without its mode bit: linear", with(all, 1u << 2, 0x800, same), {{0x28, 0x10CD}}},
        {"attack 0x7F exponential", with(all, 1u << 2, 0x900, [](Rec& r) { r.attack = 0x7F; }), {{0x28, 0xFFCD}}},
        {"attack 200 clamps to 127", with(all, 1u << 2, 0x800, [](Rec& r) { r.attack = 200; }), {{0x28, 0x7FCD}}},
        {"decay 20 clamps to 15", with(all, 1u << 2, 0x1000, [](Rec& r) { r.decay = 20; }), {{0x28, 0xABFD}}},
        {"sustain alone: linear decreasing", with(all, 1u << 2, 0x2000, same), {{0x2A, 0x4817}}},
        {"sustain mode 3", with(all, 1u << 2, 0x2200, [](Rec& r) { r.sustain_mode = 3; }), {{0x2A, 0x4817}}},
        {"sustain mode 0", with(all, 1u << 2, 0x2200, [](Rec& r) { r.sustain_mode = 0; }), {{0x2A, 0x4817}}},
        {"sustain mode 1", with(all, 1u << 2, 0x2200, [](Rec& r) { r.sustain_mode = 1; }), {{0x2A, 0x0817}}},
        {"sustain mode 5", with(all, 1u << 2, 0x2200, [](Rec& r) { r.sustain_mode = 5; }), {{0x2A, 0x8817}}},
        {"sustain mode 9", with(all, 1u << 2, 0x2200, [](Rec& r) { r.sustain_mode = 9; }), {{0x2A, 0x4817}}},
        {"sustain 0xFFFF clamps to 127", with(all, 1u << 2, 0x2000, [](Rec& r) { r.sustain = 0xFFFF; }),
         {{0x2A, 0x5FD7}}},
        {"release 40 clamps to 31", with(all, 1u << 2, 0x4000, [](Rec& r) { r.release = 40; }), {{0x2A, 0x135F}}},
        {"release mode 3: linear", with(all, 1u << 2, 0x4400, [](Rec& r) { r.release_mode = 3; }),
         {{0x2A, 0x1345}}},
        {"release mode 7: exponential", with(all, 1u << 2, 0x4400, same), {{0x2A, 0x1365}}},
        {"sustain level 0xFFFF clamps to 15", with(all, 1u << 2, 0x8000, [](Rec& r) { r.level = 0xFFFF; }),
         {{0x28, 0xABCF}}},
        {"attack mode bit alone", with(all, 1u << 2, 0x100, same), {}},
        {"attribute bits 19-31 alone", with(all, 1u << 2, 0xFFF80000u, same), {}},
        {"pitch, start and loop of voice 23", with(all, 1u << 23, 0x10090, same),
         {{0x174, 0x1234}, {0x176, 0x202}, {0x17E, 0x400}}},
        {"raw halves alone", with(all, 1u << 2, 0x60000, same), {{0x28, 0x1111}, {0x2A, 0x2222}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto prepare = [&] { setup(c.rec, 0xABCD, 0x1357); };
        auto go = [&] { run(kVoiceAttrFn, {kRecord}); };
        prepare();
        // Read after prepare(), which builds a new machine, and before go(), which uses s0 for the
        // record address.
        const u32 s_before = ctx.gpr[16];
        go();
        EXPECT_EQ(spu_writes(), c.spu);
        EXPECT_EQ(v0(), 0u);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << "frame released";
        EXPECT_EQ(ctx.gpr[16], s_before) << "s0 restored";
        EXPECT_EQ(ram16(kNotes + 4), c.notes_2);
        // The settle delay: two passes, 13 squared left in the frame.
        EXPECT_EQ(ram32(0x801FFF00u - 0x38 + 0x10), 2u);
        EXPECT_EQ(ram32(0x801FFF00u - 0x38 + 0x14), 169u);
        // Gets prepare and go as separate steps because each resumed run has to begin from the
        // same fresh state.
        every_block_end(c.what, prepare, go, [&] { return result(); });
    }
}

// The rows inside the routine's first loop piece lead into the alias body
// through its first entry stub with the whole routine's range; the returns
// of the address calls stay in the piece that made them.
TEST_F(VoiceAttributes, RowsIntoTheBody) {
    const u32 held[] = {0x80036508u, 0x80036510u, 0x8003651Cu, 0x80036534u, 0x8003653Cu, 0x80036544u, 0x80036550u,
                        0x80036558u, 0x80036560u, 0x8003657Cu, 0x80036590u, 0x80036598u, 0x800365A0u, 0x800365B0u,
                        0x800365BCu, 0x800365DCu, 0x80036628u, 0x80036630u, 0x80036644u, 0x8003664Cu, 0x80036654u,
                        0x80036658u, 0x80036670u, 0x80036678u, 0x80036680u, 0x80036690u, 0x8003669Cu, 0x800366BCu};
    // Returns the first row with exactly this address, or null, so callers assert on the pointer
    // before they read through it.
    auto row = [](u32 a) -> const PsxGameDispatchRow* {
        for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
            if (k_psx_game_dispatch[i].address == a) return &k_psx_game_dispatch[i];
        return nullptr;
    };
    const PsxGameDispatchRow* stub = row(0x800365F4u);
    ASSERT_NE(stub, nullptr);
    for (u32 a : held) {
        const PsxGameDispatchRow* r = row(a);
        ASSERT_NE(r, nullptr) << std::hex << a;
        // Many rows share one function, so the resume address is what tells the body which block
        // to continue at.
        EXPECT_EQ(r->resume, a);
        EXPECT_EQ(r->fn, stub->fn) << std::hex << a;
        // The range runs from 0x800364B8 for 1528 (0x5F8) bytes, up to 0x80036AB0, and holds every
        // address in the list.
        EXPECT_EQ(k_psx_game_code_ranges[r->range_index].start, 0x800364B8u);
        EXPECT_EQ(k_psx_game_code_ranges[r->range_index].length, 1528u);
    }
    for (u32 a : {0x8003676Cu, 0x8003678Cu}) {
        const PsxGameDispatchRow* r = row(a);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->fn, row(0x80036750u)->fn) << std::hex << a;
    }
}

// Resumed at a row that names the first entry stub, the body continues at
// the row's block, not at the stub's case entry (which would give 0x8000).
TEST_F(VoiceAttributes, ResumeRowsContinueInTheBody) {
    // The two registers stand for values the skipped code would have left: a0 the sweep bits, v0
    // the converted pitch. With rate 300 held to 127, 0x9000 becomes 0x907F. In the second case
    // only attribute bit 0 is set, so 300 then goes out as a direct volume.
    struct Case {
        const char* what;
        u32 at, a0, v0;
        Writes spu;
    };
    const Case cases[] = {
        {"left volume's rate test, case 1's bits", 0x80036628u, 0x9000, 0, {{0x170, 0x907F}}},
        {"the return from the note conversion", 0x8003657Cu, 0, 0x1234, {{0x174, 0x1234}, {0x170, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec r;
        // Voice 23 is the last one, so the loop ends after it and the epilogue follows without
        // another voice's writes.
        r.voices = 1u << 23, r.attrs = 0x1, r.vol_l = 300;
        setup(r);
        // The routine's state at its last voice, frame at sp, saved ra 0.
        ctx.gpr[16] = kRecord, ctx.gpr[17] = 0x1, ctx.gpr[18] = 0, ctx.gpr[19] = 8 * 23, ctx.gpr[20] = 23;
        ctx.gpr[21] = kNotes + 46, ctx.gpr[2] = c.v0;
        const u32 frame = 0x801FFF00u;
        // Distinct markers in the six saved-register slots. The epilogue must load the first into
        // s0 and the last, 0x5005, into s5, which shows that it read this frame at the right
        // offsets.
        for (u32 i = 0; i < 6; ++i) poke32(frame + 0x18 + 4 * i, 0x5000 + i);
        poke32(frame + 0x30, 0);
        run(c.at, {c.a0});
        EXPECT_EQ(spu_writes(), c.spu);
        EXPECT_EQ(ctx.gpr[16], 0x5000u) << "the epilogue ran";
        EXPECT_EQ(ctx.gpr[21], 0x5005u);
        // The run begins inside the routine with sp already at the frame, so the epilogue raises
        // it by 0x38 above the starting value.
        EXPECT_EQ(ctx.gpr[29], frame + 0x38);
    }
}

TEST_F(VoiceAttributes, BodyEnteredAtNoEntryRunsNothing) {
    Rec r;
    // Voice 0 with every attribute: if the body did run from its start, the write log would not
    // stay empty.
    r.voices = 1, r.attrs = 0;
    setup(r);
    ctx.gpr[16] = kRecord;
    ctx.pc = 0;
    const CPUState before = ctx;
    // 0x80036000 lies below the routine's first address, 0x800364B8, so no block can match it.
    psx_alias_body_800364B8(&ctx, 0x80036000u);
    EXPECT_EQ(ctx.pc, 0u);
    EXPECT_TRUE(spu_writes().empty());
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(ctx.gpr[i], before.gpr[i]) << i;
}

}  // namespace
}  // namespace game_test
