// The common attribute setter on the harness: the main volumes (direct, or a
// sweep chosen through the game's mode tables), the input volumes and the
// four routing bits of ctrl, in their order, every case also resumed at each
// of its block ends.
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

// Builds an attribute record in guest RAM, runs the setter on it and compares the ordered list of
// SPU register writes with the expected one. A Rec holds the fields, setup stores it at kRecord
// and scripts the reads of ctrl, and one table of cases drives both. prepare and go have to be
// repeatable from a fresh machine, because every_block_end runs them again.
constexpr u32 kCommonAttrFn = 0x80036CD8u, kRecord = 0x80100100u;

struct Rec {
    // Bits of attrs select the fields, and 0 selects them all: bits 0-1 the main volumes, 2-3
    // their modes, 6-7 the cd volumes, 8 cd_reverb, 9 cd_mix, 10-11 the ext volumes, 12
    // ext_reverb, 13 ext_mix.
    u32 attrs = 0;
    u16 main_l = 0, main_r = 0, mode_l = 0, mode_r = 0, cd_l = 0, cd_r = 0, ext_l = 0, ext_r = 0;
    u32 cd_reverb = 0, cd_mix = 0, ext_reverb = 0, ext_mix = 0;
};

class CommonAttributes : public SoundMachine {
protected:
    void setup(const Rec& r, u32 ctrl) {
        fresh();
        poke32(kRecord + 0x00, r.attrs);
        // Halfwords go in low byte first, as the little-endian guest reads them.
        put_bytes(kRecord + 0x04, {(u8)r.main_l, (u8)(r.main_l >> 8), (u8)r.main_r, (u8)(r.main_r >> 8),
                                   (u8)r.mode_l, (u8)(r.mode_l >> 8), (u8)r.mode_r, (u8)(r.mode_r >> 8)});
        put_bytes(kRecord + 0x10, {(u8)r.cd_l, (u8)(r.cd_l >> 8), (u8)r.cd_r, (u8)(r.cd_r >> 8)});
        put_bytes(kRecord + 0x1C, {(u8)r.ext_l, (u8)(r.ext_l >> 8), (u8)r.ext_r, (u8)(r.ext_r >> 8)});
        poke32(kRecord + 0x14, r.cd_reverb);
        poke32(kRecord + 0x18, r.cd_mix);
        poke32(kRecord + 0x20, r.ext_reverb);
        poke32(kRecord + 0x24, r.ext_mix);
        // Reads of ctrl get this fixed value whatever was written before, so each routing write
        // starts from it again: with 0xC0F3, setting bit 2 gives 0xC0F7, and clearing bit 0 then
        // gives 0xC0F2, not 0xC0F6.
        answer(kSpu + 0x1AA, ctrl, 10);
    }
};

TEST_F(CommonAttributes, RecordToRegisters) {
    auto rec = [](u32 attrs, auto&& edit) {
        Rec r;
        r.attrs = attrs;
        // Non-zero defaults make a register written without its attribute bit show up as an extra
        // entry in the list.
        r.main_l = 0x3FFF, r.main_r = 200, r.mode_r = 3, r.cd_l = 0x1111, r.cd_r = 0x2222, r.ext_l = 0x3333;
        r.ext_r = 0x4444, r.cd_reverb = 1, r.ext_reverb = 5;
        edit(r);
        return r;
    };
    auto same = [](Rec&) {};
    struct Case {
        const char* what;
        Rec rec;
        u32 ctrl;
        std::vector<std::pair<u32, u32>> spu;
    };
    // The sweep modes tried give 0x8000 + (mode - 1) * 0x1000 plus the rate held to 0..127: mode 3
    // with 200 gives 0xA07F, with -5 it gives 0xA000. Direct values keep their low 15 bits, so
    // 0x9234 becomes 0x1234. A routing field counts as on when it is non-zero, 0x80000000
    // included.
    const Case cases[] = {
        {"everything: mode 0 direct through the table, mode 3 a sweep, ctrl bits 2, 0, 3, 1", rec(0, same), 0xC0F3,
         {{0x180, 0x3FFF}, {0x182, 0xA07F}, {0x1B0, 0x1111}, {0x1B2, 0x2222}, {0x1B4, 0x3333}, {0x1B6, 0x4444},
          {0x1AA, 0xC0F7}, {0x1AA, 0xC0F2}, {0x1AA, 0xC0FB}, {0x1AA, 0xC0F1}}},
        {"left 0xFFFF without its mode bit", rec(0x1, [](Rec& r) { r.main_l = 0xFFFF, r.mode_l = 3; }), 0,
         {{0x180, 0x7FFF}}},
        {"left mode bit alone", rec(0x4, same), 0, {}},
        {"right mode bit alone", rec(0x8, same), 0, {}},
        {"both mode bits alone", rec(0xC, same), 0, {}},
        {"bits 4 and 5", rec(0x30, same), 0, {}},
        {"bits 14-31", rec(0xFFFFC000u, same), 0, {}},
        {"left mode -1: direct", rec(0x5, [](Rec& r) { r.main_l = 0x1234, r.mode_l = 0xFFFF; }), 0,
         {{0x180, 0x1234}}},
        {"left mode 8: direct", rec(0x5, [](Rec& r) { r.main_l = 0x1234, r.mode_l = 8; }), 0, {{0x180, 0x1234}}},
        {"left sweep, rate 200", rec(0x5, [](Rec& r) { r.main_l = 200, r.mode_l = 3; }), 0, {{0x180, 0xA07F}}},
        {"left sweep, rate -5", rec(0x5, [](Rec& r) { r.main_l = 0xFFFB, r.mode_l = 3; }), 0, {{0x180, 0xA000}}},
        {"left sweep, rate 100", rec(0x5, [](Rec& r) { r.main_l = 100, r.mode_l = 3; }), 0, {{0x180, 0xA064}}},
        {"left mode 1 and right mode 7", rec(0xF, [](Rec& r) { r.main_l = 1, r.mode_l = 1, r.main_r = 100, r.mode_r = 7; }),
         0, {{0x180, 0x8001}, {0x182, 0xE064}}},
        {"left direct, right through its table", rec(0xF, [](Rec& r) { r.mode_r = 2, r.main_r = 9; }), 0,
         {{0x180, 0x3FFF}, {0x182, 0x9009}}},
        {"right alone", rec(0x2, [](Rec& r) { r.main_r = 0x9234; }), 0, {{0x182, 0x1234}}},
        {"right mode 0 through its table", rec(0xA, [](Rec& r) { r.main_r = 0x3FFF, r.mode_r = 0; }), 0,
         {{0x182, 0x3FFF}}},
        {"cd mix off", rec(0x200, [](Rec& r) { r.cd_mix = 0; }), 0xC081, {{0x1AA, 0xC080}}},
        {"cd mix on", rec(0x200, [](Rec& r) { r.cd_mix = 7; }), 0xC080, {{0x1AA, 0xC081}}},
        {"cd reverb off", rec(0x100, [](Rec& r) { r.cd_reverb = 0; }), 0xFFFF, {{0x1AA, 0xFFFB}}},
        {"external reverb and mix", rec(0x3000, [](Rec& r) { r.ext_mix = 0x80000000u; }), 0x0080,
         {{0x1AA, 0x0088}, {0x1AA, 0x0082}}},
        {"input volumes", rec(0xCC0, same), 0, {{0x1B0, 0x1111}, {0x1B2, 0x2222}, {0x1B4, 0x3333}, {0x1B6, 0x4444}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto prepare = [&] { setup(c.rec, c.ctrl); };
        auto go = [&] { run(kCommonAttrFn, {kRecord}); };
        prepare();
        go();
        // The pairs are compared in order, so correct values written in the wrong sequence fail
        // too.
        EXPECT_EQ(spu_writes(), c.spu);
        EXPECT_EQ(ctx.gpr[4], kRecord) << "a0 preserved";
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << "no frame";
        every_block_end(c.what, prepare, go, [&] {
            std::ostringstream s;
            s << std::hex << state_text(0, 0) << " a0-t2=";
            for (u32 r = 4; r < 11; ++r) s << ctx.gpr[r] << ",";
            for (const auto& [o, v] : spu_writes()) s << o << ":" << v << ",";
            return s.str();
        });
    }
}

}  // namespace
}  // namespace game_test
