// The effect pass's slot head, the shared body's switches, the quad handlers
// of section A, the rotating-quad update step and the two ring kinds with the
// ring link ending, run on the machine core with the sine, cosine and quad
// routines translated.
#include <cmath>
#include <sstream>

#include "effects/layout_table.h"
#include "harness/game_machine.h"

#include "game_dispatch.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/gte/gte.h"

namespace game_test {
namespace {

constexpr u32 kTable = 0x80094708u, kFrame = 0x801FFE00u;
constexpr u32 kCos = 0x8002DF78u, kSin = 0x8002DEA8u, kPoints = 0x8001255Cu, kTexRect = 0x80012624u,
              kGrey = 0x800126D0u, kRect = 0x80012498u, kColour = 0x80012794u, kRand = 0x8002788Cu;
constexpr u32 kPackets = 0x80100000u, kOt = 0x80102000u, kOtLength = 256;
constexpr u32 kView = 0x80103000u, kSlot39 = kTable + 24 * 39, kReturn = 0x80011234u;
constexpr s32 kWidth = 368, kHeight = 240;

struct Layer {
    u32 mode, grey, depth;
};

const PsxGameDispatchRow* row(u32 a) {
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
        if (k_psx_game_dispatch[i].address == a) return &k_psx_game_dispatch[i];
    return nullptr;
}

// Runs on through the rows of the pass's region as the dispatcher would,
// until control leaves it (a guest call or the pass's return).
void run_on_in_region(CPUState& ctx) {
    while (ctx.pc >= 0x80024A14u && ctx.pc < 0x8002719Cu) {
        const PsxGameDispatchRow* r = row(ctx.pc);
        ASSERT_NE(r, nullptr) << std::hex << ctx.pc;
        ctx.pc = r->resume;
        r->fn(&ctx);
    }
}

// The two ring kinds: entry, blend modes, depth shift and layer 4's extra
// depth, the depth window's factor, pulse amplitudes and base radii.
struct Ring {
    const char* name;
    u32 entry, mode[4], dshift, dadd, zfactor;
    s32 K[4], B[4];
};
const Ring kRings[] = {
    {"first", 0x80025A80u, {1, 1, 1, 2}, 3, 4, 8, {700, 900, 1100, 900}, {200, 150, 300, 450}},
    {"second", 0x800263D0u, {0, 0, 3, 2}, 2, 2, 4, {200, 300, 350, 250}, {100, 50, 100, 40}},
};

class EffectHandlers : public GameMachine {
protected:
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    u32 half(u32 a) const { return ram8(a) | (u32)ram8(a + 1) << 8; }
    s32 shalf(u32 a) const { return (s16)half(a); }

    // Screen, projection, packet buffer and ordering table, texture slot 6,
    // the callees of the handlers running their translations.
    void world(u32 packet_room = 16) {
        reset_game();
        ctx.cop0[12] |= 0x40000000u;
        ctx.gpr[28] = 0x8007B888u;
        poke16(0x8007B980u, kWidth);
        poke16(0x8007B970u, kHeight);
        poke16(0x8007B9C8u, 256);
        poke32(0x8007B8F8u, 0);
        ctx.write32(0x1F800060u, kPackets);
        ctx.write32(0x1F800064u, kPackets + 52 * packet_room);
        ctx.write32(0x1F8000B0u, kOt + 4 * kOtLength);
        ctx.write16(0x1F8000B4u, kOtLength);
        for (u32 i = 0; i < kOtLength; ++i) poke32(kOt + 4 * i, 0x00FFFFFFu);
        poke16(0x8007BBA8u + 12, 0x0016);
        poke16(0x80084F90u + 12, 0x7A40);
        for (u32 c : {kCos, kSin, kPoints, kTexRect, kGrey, kRect, kColour}) let_run(c);
    }
    // The pass's frame at slot 39 (the loop step then runs the epilogue and
    // returns to kReturn), with the projection words given.
    void frame(s32 x, s32 y, s32 z, s32 life, u32 kind = 30) {
        poke16(kFrame + 0x20, (u32)x);
        poke16(kFrame + 0x22, (u32)y);
        poke16(kFrame + 0x24, (u32)z);
        poke32(kFrame + 0x88, 39);
        poke32(kFrame + 0x90, kSlot39);
        poke32(kFrame + 0x98, kFrame + 0x28);
        poke32(kFrame + 0xB8, 0xB60B60B7u);
        for (u32 i = 0; i < 10; ++i) poke32(kFrame + 0xE8 + 4 * i, 0x7700u + i);
        poke32(kFrame + 0x10C, 0);
        poke16(kSlot39 + 0x0C, (u32)life);
        poke16(kSlot39 + 0x16, kind);
        ctx.gpr[29] = kFrame;
        ctx.gpr[30] = kSlot39 + 0x16;
    }
    std::vector<Layer> layers() const {
        std::vector<Layer> out;
        for (const GuestCall& c : calls)
            if (c.callee == kGrey) out.push_back({c.a[1], c.a[2], c.stack[0]});
        return out;
    }
    std::vector<GuestCall> of(u32 callee) const {
        std::vector<GuestCall> out;
        for (const GuestCall& c : calls)
            if (c.callee == callee) out.push_back(c);
        return out;
    }
};

// Lives after the decrement: the grey levels, modes and depths of the layers
// drawn (layers 2 and 3 only from 9 on), one packet each.
TEST_F(EffectHandlers, LayersByLife) {
    struct Case {
        s32 life_in;
        bool paused;
        std::vector<u32> greys;  // of the layers drawn, 0 = not drawn
    };
    const Case cases[] = {
        {10, false, {72, 4, 8, 36}}, {9, false, {64, 0, 0, 32}}, {2, false, {8, 0, 0, 4}},
        {1, false, {0, 0, 0, 0}},    {9, true, {72, 4, 8, 36}},
    };
    for (const Ring& k : kRings)
        for (const Case& c : cases) {
            world();
            poke32(0x8007B8F8u, c.paused ? 1 : 0);
            frame(100, 80, 400, c.life_in);
            call(k.entry);
            const s32 life = c.life_in - (c.paused ? 0 : 1);
            EXPECT_EQ(shalf(kSlot39 + 0x0C), life) << k.name << " " << c.life_in;
            std::vector<Layer> want;
            const u32 d = (u32)(400 - 60) >> k.dshift;
            for (u32 l = 0; l < 4; ++l)
                if (c.greys[l]) want.push_back({k.mode[l], c.greys[l], l == 3 ? d + k.dadd : d});
            const std::vector<Layer> got = layers();
            ASSERT_EQ(got.size(), want.size()) << k.name << " " << c.life_in;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].mode, want[i].mode) << k.name << " " << c.life_in << " layer " << i;
                EXPECT_EQ(got[i].grey, want[i].grey) << k.name << " " << c.life_in << " layer " << i;
                EXPECT_EQ(got[i].depth, want[i].depth) << k.name << " " << c.life_in << " layer " << i;
            }
            EXPECT_EQ(ctx.read32(0x1F800060u), kPackets + 0x34 * (u32)want.size()) << c.life_in;
            EXPECT_EQ(of(kPoints).size(), want.size());
            // The third layer of the second ring: its grey link returns to
            // the call site + 8, where the fourth layer's code begins.
            if (k.entry == 0x800263D0u && c.greys[2] != 0) {
                EXPECT_EQ(expect_call_returns_at(k_layout_effects, entered, {0x80026AF0u}), 1u) << c.life_in;
            }
            for (const GuestCall& t : of(kTexRect))
                EXPECT_EQ(std::vector<u32>(t.a, t.a + 4), (std::vector<u32>{0x29, 0x51, 0x2F, 0x2F}));
            // The loop step ran the epilogue: the saved registers are back.
            EXPECT_EQ(ctx.gpr[29], kFrame + 0x110);
            EXPECT_EQ(ctx.gpr[16], 0x7700u);
            EXPECT_EQ(ctx.gpr[30], 0x7708u);
            EXPECT_EQ(shalf(kFrame + 0x24), 400 - 60) << "z' stays in scr_z";
        }
}

// Each layer's angle: the cosine call after its pulse (layers 1-3 q, q + 0x400,
// 0x800 - q; layer 4 0x800 - q), with q = 4096 L / 360 truncated.
TEST_F(EffectHandlers, LayerAngles) {
    struct Case {
        s32 life;  // after the decrement
        std::vector<u32> want;
    };
    const Case cases[] = {
        {90, {1024, 2048, 1024, 0x400}},
        {45, {512, 1536, 1536, 0x600}},
        {1, {11, 0x7F5}},
        {360, {4096, 5120, (u32)(0x800 - 4096), (u32)(0x800 - 4096)}},
    };
    for (const Ring& k : kRings)
    for (const Case& c : cases) {
        world();
        frame(100, 80, 400, c.life + 1);
        call(k.entry);
        // Per layer: the cosine of the pulse, then, when its grey level is
        // positive, cosine and sine of a, a - 0x400, a + 0x400, a + 0x800.
        const s32 L = c.life, grey[4] = {8 * L, 4 * L - 32, 8 * L - 64, 4 * L};
        std::vector<GuestCall> trig;
        for (const GuestCall& g : calls)
            if (g.callee == kCos || g.callee == kSin) trig.push_back(g);
        std::vector<u32> angles;
        size_t at = 0;
        for (u32 l = 0; l < 4; ++l) {
            ASSERT_LT(at, trig.size()) << c.life << " layer " << l;
            EXPECT_EQ(trig[at].callee, kCos);
            EXPECT_EQ(trig[at].a[0], (u32)(s32)(s16)(L * 32)) << c.life << " layer " << l << ": the pulse";
            ++at;
            if (grey[l] <= 0) continue;
            ASSERT_LE(at + 8, trig.size());
            const s32 a = (s32)trig[at].a[0];
            angles.push_back((u32)a);
            const s32 corner[4] = {a, a - 0x400, a + 0x400, a + 0x800};
            for (u32 k = 0; k < 8; ++k) {
                EXPECT_EQ(trig[at + k].callee, k % 2 ? kSin : kCos) << c.life << " layer " << l << " call " << k;
                EXPECT_EQ(trig[at + k].a[0], (u32)corner[k / 2]) << c.life << " layer " << l << " call " << k;
            }
            at += 8;
        }
        EXPECT_EQ(at, trig.size());
        EXPECT_EQ(angles, c.want) << c.life;
    }
}

// At the full pulse (L = 128, cosine 4096) with z' = 100 and H = 256 each
// layer's radius is (K + B) x 256 / 100 (second ring: layer 1 768, layer 4
// 742 at depth 27).
TEST_F(EffectHandlers, RadiusAndDepth) {
    for (const Ring& k : kRings) {
        world();
        frame(150, 120, 160, 129);
        call(k.entry);
        const std::vector<GuestCall> pts = of(kPoints);
        ASSERT_EQ(pts.size(), 4u);
        const std::vector<Layer> got = layers();
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[3].depth, (100u >> k.dshift) + k.dadd);
        EXPECT_EQ(got[0].depth, 100u >> k.dshift);
        auto diagonal = [](const GuestCall& c) {  // corners 0 and 3 are opposite
            const double dx = (s32)c.a[0] - (s32)c.stack[2], dy = (s32)c.a[1] - (s32)c.stack[3];
            return std::sqrt(dx * dx + dy * dy);
        };
        for (u32 l = 0; l < 4; ++l) {
            const s32 r = (((k.K[l] * 4096) >> 12) + k.B[l]) * 256 / 100;
            EXPECT_NEAR(diagonal(pts[l]), 2.0 * (s16)r, 3.0) << k.name << " layer " << l;
        }
        if (k.entry == 0x800263D0u) {
            EXPECT_EQ(got[3].depth, 27u);
            EXPECT_NEAR(diagonal(pts[0]), 2 * 768, 3.0);
            EXPECT_NEAR(diagonal(pts[3]), 2 * 742, 3.0);
        }
        for (const GuestCall& p : pts) {
            EXPECT_NEAR(((s32)p.a[0] + (s32)p.stack[2]) / 2.0, 150, 1.0) << "centred on scr_x";
            EXPECT_NEAR(((s32)p.a[1] + (s32)p.stack[3]) / 2.0, 120, 1.0) << "centred on scr_y";
        }
        // The fourth layer's packet: slot 6's page with mode 2, its CLUT, linked
        // at entry length - depth.
        const u32 p4 = kPackets + 3 * 0x34;
        EXPECT_EQ(half(p4 + 0x16), 0x0016u | 2u << 5);
        EXPECT_EQ(half(p4 + 0x0E), 0x7A40u);
        EXPECT_EQ(ram32(kOt + 4 * (kOtLength - got[3].depth)), p4 & 0x00FFFFFFu);
        EXPECT_EQ(half(kPackets + 0x16), 0x0016u | k.mode[0] << 5);
    }
}

// life 16 after the decrement: layer 4's grey level 64 gives the colour word
// 0x2E404040.
TEST_F(EffectHandlers, FourthLayerColourWord) {
    world();
    frame(100, 80, 400, 17);
    call(0x800263D0u);
    ASSERT_EQ(layers().size(), 4u);
    EXPECT_EQ(ram32(kPackets + 3 * 0x34 + 4), 0x2E404040u);
    EXPECT_EQ(ram32(kPackets + 4), 0x2E808080u) << "layer 1: 8 x 16";
}

// Gates: the first that holds sends the slot on with nothing drawn; life has
// fallen already and the slot stays alive.
TEST_F(EffectHandlers, Gates) {
    struct Case {
        s32 x, y, z;
        u32 room;
        bool drawn;
    };
    for (const Ring& k : kRings) {
    const s32 zmax = (kOtLength - 4) * (s32)k.zfactor + 60;  // z' = (length - 4) x factor
    const Case cases[] = {
        {-39, 80, 400, 16, true},          {-40, 80, 400, 16, false},         {kWidth + 39, 80, 400, 16, true},
        {kWidth + 40, 80, 400, 16, false}, {100, -39, 400, 16, true},         {100, -40, 400, 16, false},
        {100, kHeight + 39, 400, 16, true}, {100, kHeight + 40, 400, 16, false}, {100, 80, 71, 16, true},
        {100, 80, 70, 16, false},          {100, 80, zmax - 1, 16, true},     {100, 80, zmax, 16, false},
        {100, 80, 0x8000 + 100, 16, false}, {100, 80, 400, 0, false},
    };
    for (const Case& c : cases) {
        world(c.room);
        frame(c.x, c.y, c.z, 41);
        call(k.entry);
        EXPECT_EQ(!layers().empty(), c.drawn) << k.name << " " << c.x << "," << c.y << "," << c.z << " room " << c.room;
        EXPECT_EQ(shalf(kSlot39 + 0x0C), 40);
        EXPECT_EQ(half(kSlot39 + 0x16), 30u);
    }
    }
}

// A buffer that fills after a layer stops the slot's drawing: room for one
// packet draws layer 1 only, for three layers 1-3.
TEST_F(EffectHandlers, BufferFillsBetweenLayers) {
    for (const Ring& k : kRings)
    for (u32 room : {1u, 2u, 3u}) {
        world(room);
        frame(100, 80, 400, 41);
        call(k.entry);
        EXPECT_EQ(layers().size(), room);
        EXPECT_EQ(ctx.read32(0x1F800060u), kPackets + 0x34 * room);
    }
}

// Left at every block end and resumed through the rows of the continuation
// (section functions and the body), a handler turn ends the same.
TEST_F(EffectHandlers, EveryBlockEnd) {
    auto snapshot = [&] {
        std::ostringstream o;
        o << std::hex;
        for (u32 a = kPackets; a < kPackets + 5 * 0x34; a += 4) o << ram32(a) << ',';
        for (u32 i = 0; i < kOtLength; ++i) o << ram32(kOt + 4 * i) << ',';
        o << half(kSlot39 + 0x0C) << ',' << ctx.read32(0x1F800060u);
        for (u32 r : {16u, 17u, 18u, 19u, 20u, 21u, 22u, 23u, 29u, 30u}) o << ',' << ctx.gpr[r];
        return o.str();
    };
    every_block_end(
        "rotated-corner quad",
        [&] {
            world();
            frame(0, 0, 0, 60, 8);
            poke32(0x8007BB7Cu, kView);
            const u32 identity[5] = {0x1000u, 0, 0x1000u, 0, 0x1000u};
            for (u32 i = 0; i < 5; ++i) poke32(kView + 0x3C + 4 * i, identity[i]);
            gte_write_ctrl(&ctx, 26, 256);
            poke32(kSlot39 + 4, (u32)-200);
            poke32(kSlot39 + 8, 900);
            poke16(kSlot39 + 0x0E, 0x123);
            poke16(kSlot39 + 0x10, (u32)-20);
            poke16(kSlot39 + 0x12, 6);
            poke32(0x8007B9FCu, 2);
            poke32(0x8007B9D0u, 77);
        },
        [&] { call(0x80026D24u); },
        [&] {
            std::ostringstream o;
            o << snapshot();
            for (u32 a = kSlot39; a < kSlot39 + 24; a += 4) o << ',' << ram32(a);
            return o.str();
        });
    for (u32 entry : {0x80024BCCu, 0x80024E1Cu, 0x80024FC0u, 0x800251C0u, 0x8002548Cu, 0x80025758u})
        every_block_end(
            "section A quad",
            [&] {
                world();
                play(kRand, [this](GameMachine&) { ctx.gpr[2] = 3; });
                frame(120, 90, 900, 30, 1);
                poke16(kSlot39 + 0x0E, 1);
                poke32(0x8007B9FCu, 2);
            },
            [&] { call(entry); }, [&] { return snapshot() + "," + std::to_string(ram32(kSlot39)); });
    for (const Ring& k : kRings)
        for (s32 life : {41, 9}) {
            every_block_end(
                std::string(k.name) + " ring kind",
                [&] {
                    world();
                    frame(120, 90, 300, life);
                },
                [&] { call(k.entry); }, snapshot);
        }
}

// A whole pass over records of several kinds, left at every block end and
// resumed through the rows of the continuation, ends the same.
TEST_F(EffectHandlers, WholePassEveryBlockEnd) {
    auto setup = [&] {
        world();
        poke32(0x8007BB7Cu, kView);
        const u32 identity[5] = {0x1000u, 0, 0x1000u, 0, 0x1000u};
        for (u32 i = 0; i < 5; ++i) {
            poke32(kView + 0x3C + 4 * i, identity[i]);
            poke32(0x8007BE00u + 4 * i, identity[i]);
        }
        gte_write_ctrl(&ctx, 24, 184u << 16);
        gte_write_ctrl(&ctx, 25, 120u << 16);
        gte_write_ctrl(&ctx, 26, 256);
        poke32(0x8007B9FCu, 1);
        play(kRand, [this](GameMachine&) { ctx.gpr[2] = 2; });
        for (u32 i = 0; i < 40; ++i) poke16(kTable + 24 * i + 0x0C, 0);
        const u32 kinds[] = {1, 2, 3, 6, 7, 8, 30, 0x8000, 9};
        for (u32 i = 0; i < 9; ++i) {
            const u32 a = kTable + 24 * (3 * i + 1);
            poke32(a, (u32)(20 * (s32)i - 80));
            poke32(a + 4, (u32)-30);
            poke32(a + 8, 600 + 100 * i);
            poke16(a + 0x0C, 30);
            poke16(a + 0x0E, 150);
            poke16(a + 0x10, 100);
            poke16(a + 0x12, 3);
            poke16(a + 0x14, 80);
            poke16(a + 0x16, kinds[i]);
        }
    };
    auto result = [&] {
        std::ostringstream o;
        o << std::hex << ctx.read32(0x1F800060u);
        for (u32 a = kTable; a < kTable + 40 * 24; a += 4) o << ',' << ram32(a);
        for (u32 a = kPackets; a < kPackets + 20 * 0x34; a += 4) o << ',' << ram32(a);
        for (u32 r : {16u, 17u, 18u, 19u, 20u, 21u, 22u, 23u, 29u, 30u}) o << ',' << ctx.gpr[r];
        return o.str();
    };
    const u32 n = every_block_end(
        "pass", setup,
        [&] {
            ctx.gpr[29] = 0x801FFF00u;
            call(0x8002497Cu);
        },
        result);
    EXPECT_GT(n, 300u);
    // The pass drew several quads.
    setup();
    ctx.gpr[29] = 0x801FFF00u;
    call(0x8002497Cu);
    EXPECT_GE(ctx.read32(0x1F800060u), kPackets + 6 * 0x34);
}

// The body started at a resume word runs the same guest code as the section
// function that owns the address: both end at the same guest call (or, past
// the last slot, at the pass's return) with the same state.
TEST_F(EffectHandlers, BodyAndSectionFunctionsAgree) {
    auto state = [&] {
        std::ostringstream o;
        o << std::hex << ctx.pc;
        for (u32 r = 1; r < 32; ++r) o << ',' << ctx.gpr[r];
        o << ',' << ctx.hi << ',' << ctx.lo;
        for (u32 a = kFrame; a < kFrame + 0x110; a += 4) o << ',' << ram32(a);
        for (u32 a = kPackets; a < kPackets + 0x34; a += 4) o << ',' << ram32(a);
        o << ',' << half(kSlot39 + 0x0C);
        return o.str();
    };
    auto prepare = [&] {
        world();
        frame(120, 90, 300, 41);
        poke32(kFrame + 0x10C, kReturn);
        poke32(kFrame + 0x80, 40);
        for (u32 r = 1; r < 28; ++r) ctx.gpr[r] = 0x100u + 8 * r;
        ctx.gpr[2] = 2000;  // a cosine or sine result
        ctx.gpr[17] = 300;  // radius
        ctx.gpr[16] = 0x123;
    };
    u32 compared = 0;
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i) {
        const PsxGameDispatchRow& r = k_psx_game_dispatch[i];
        if (r.resume == 0 || r.address < 0x8002527Cu || r.address >= 0x80027130u) continue;
        prepare();
        ctx.pc = r.address;
        psx_alias_body_8002497C(&ctx, 0x80027134u);
        run_on_in_region(ctx);
        const std::string body = state();
        prepare();
        ctx.pc = r.address;
        r.fn(&ctx);
        run_on_in_region(ctx);
        EXPECT_EQ(state(), body) << std::hex << r.address;
        ++compared;
    }
    EXPECT_GT(compared, 220u);
}

// Section A's quads: the depth window, the size by perspective, the
// rectangle's placement, texture frame and finishing call.
TEST_F(EffectHandlers, StandingQuads) {
    struct Case {
        u32 entry;
        s32 P, z, param_a, age;
        bool drawn;
        std::vector<u32> rect, tex, finish;  // a0-a3 (finish: + depth)
    };
    const Case cases[] = {
        // 600 x 800 at P 256, d 256: left edge scr_x - 300, bottom at scr_y.
        {0x80024E1Cu, 256, 256, 0, 5, true, {(u32)(100 - 300), (u32)(80 - 800), 600, 800}, {64, 0x20, 0x3F, 0x2F},
         {7, 1, 0x00606060u, 0x2E, 256 >> 3}},
        {0x80024E1Cu, 256, 100, 0, 0, false, {}, {}, {}},
        {0x80024E1Cu, 256, 101, 0, 0, true, {(u32)(100 - 760), (u32)(80 - 2027), 1520, 2027}, {0, 0x20, 0x3F, 0x2F},
         {7, 1, 0x00606060u, 0x2E, 101 >> 3}},
        {0x80024E1Cu, 256, 8 * 256 - 1, 0, 0, true, {100 - 37, (u32)(80 - 100), 75, 100}, {0, 0x20, 0x3F, 0x2F},
         {7, 1, 0x00606060u, 0x2E, (8 * 256 - 1) >> 3}},
        {0x80024E1Cu, 256, 8 * 256, 0, 0, false, {}, {}, {}},
        // Mirrored: w 5 becomes -5 and x = scr_x + 3.
        {0x80024FC0u, 2, 192, 1, 21, true, {103, 80 - 3, (u32)-5, 3}, {240, 0, 0x2F, 0x1F},
         {7, 3, 0x00C0C0C0u, 0x2E, 192 >> 3}},
        {0x80024FC0u, 2, 192, 0, 4, true, {100 - 2, 80 - 3, 5, 3}, {48, 0, 0x2F, 0x1F}, {7, 3, 0x00C0C0C0u, 0x2E, 24}},
    };
    for (const Case& c : cases) {
        world();
        poke16(0x8007B9C8u, (u32)c.P);
        frame(100, 80, c.z, 50, 2);
        poke16(kSlot39 + 0x0E, (u32)c.param_a);
        poke16(kSlot39 + 0x12, (u32)c.age);
        poke32(kSlot39, 5000);
        poke32(0x8007B9FCu, 2);
        call(c.entry);
        const std::vector<GuestCall> rect = of(kRect), tex = of(kTexRect), fin = of(kColour);
        ASSERT_EQ(rect.size(), c.drawn ? 1u : 0u) << std::hex << c.entry << std::dec << " z " << c.z;
        if (c.drawn) {
            EXPECT_EQ(std::vector<u32>(rect[0].a, rect[0].a + 4), c.rect) << std::hex << c.entry << std::dec << " z " << c.z;
            ASSERT_EQ(tex.size(), 1u);
            EXPECT_EQ(std::vector<u32>(tex[0].a, tex[0].a + 4), c.tex) << "age " << c.age;
            ASSERT_EQ(fin.size(), 1u);
            EXPECT_EQ((std::vector<u32>{fin[0].a[0], fin[0].a[1], fin[0].a[2], fin[0].a[3], fin[0].stack[0]}), c.finish);
        }
        EXPECT_EQ(shalf(kSlot39 + 0x0C), 48) << "life - frame step";
        EXPECT_EQ(shalf(kSlot39 + 0x12), c.age + 2) << "age + frame step";
        const s32 drift = c.entry == 0x80024FC0u ? (c.param_a ? 40 : -40) : 0;
        EXPECT_EQ((s32)ram32(kSlot39), 5000 + drift);
        EXPECT_EQ(ctx.gpr[29], kFrame + 0x110);
    }
}

// The swaying quad: about (param_a, param_b) with the depth lowered by 500,
// 160 x 240 world units seen at d, the top edge leaning by the random draw.
TEST_F(EffectHandlers, SwayingQuad) {
    struct Case {
        u32 r;
        s32 dx;
    };
    for (const Case& c : {Case{0x7FF0, 0}, Case{0x7FF1, 0}, Case{0x7FF2, -40}, Case{0x7FF3, 40}}) {
        world();
        play(kRand, [this, &c](GameMachine&) { ctx.gpr[2] = c.r; });
        frame(100, 80, 756, 50, 1);  // d = 256
        poke16(kSlot39 + 0x0E, 200);
        poke16(kSlot39 + 0x10, 150);
        poke16(kSlot39 + 0x12, 17);
        poke32(0x8007B9FCu, 1);
        call(0x80024BCCu);
        // w = (256 x 1280 / 256) >> 3 = 160, h = (256 x 960 / 256) >> 2 = 240.
        const std::vector<GuestCall> pts = of(kPoints);
        ASSERT_EQ(pts.size(), 1u);
        const GuestCall& p = pts[0];
        EXPECT_EQ((std::vector<u32>{p.a[0], p.a[1], p.a[2], p.a[3], p.stack[0], p.stack[1], p.stack[2], p.stack[3]}),
                  (std::vector<u32>{(u32)(200 - 80 + c.dx), 150 - 120, (u32)(200 + 80 + c.dx), 150 - 120, 280, 270,
                                    120, 270}))
            << c.r;
        EXPECT_EQ(of(kTexRect)[0].a[0], 256u) << "age 17: frame 4, U 256 (kept to 0 by the routine)";
        const GuestCall f = of(kColour)[0];
        EXPECT_EQ((std::vector<u32>{f.a[0], f.a[1], f.a[2], f.a[3], f.stack[0]}),
                  (std::vector<u32>{7, 1, 0x00C0C0C0u, 0x2C, 256 >> 3}));
        EXPECT_EQ(shalf(kFrame + 0x24), 256) << "scr_z lowered by 500";
        EXPECT_EQ(shalf(kSlot39 + 0x0C), 49);
        EXPECT_EQ(shalf(kSlot39 + 0x12), 18);
    }
    // d = 100 (scr_z 600): nothing drawn, still aged; d = 4 x length is not
    // drawn either; paused: drawn, not aged.
    for (s32 z : {600, 500 + 4 * (s32)kOtLength}) {
        world();
        frame(100, 80, z, 50, 1);
        poke32(0x8007B9FCu, 1);
        call(0x80024BCCu);
        EXPECT_TRUE(of(kPoints).empty()) << z;
        EXPECT_TRUE(of(kRand).empty()) << z;
        EXPECT_EQ(shalf(kSlot39 + 0x0C), 49);
    }
    world();
    play(kRand, [this](GameMachine&) { ctx.gpr[2] = 0; });
    frame(100, 80, 756, 50, 1);
    poke32(0x8007B8F8u, 1);
    poke32(0x8007B9FCu, 0);
    call(0x80024BCCu);
    EXPECT_EQ(of(kPoints).size(), 1u);
    EXPECT_EQ(shalf(kSlot39 + 0x0C), 50);
}

// The visibility test of sections A and B: 20 pixels outside the edge passes, one
// more kills the slot (life -1) with nothing drawn.
TEST_F(EffectHandlers, SectionAVisibility) {
    struct Case {
        s32 x, y;
        bool kept;
    };
    const Case cases[] = {{-20, 80, true},           {-21, 80, false},          {kWidth + 20, 80, true},
                          {kWidth + 21, 80, false},  {100, -20, true},          {100, -21, false},
                          {100, kHeight + 20, true}, {100, kHeight + 21, false}};
    for (u32 entry : {0x80024BCCu, 0x80024E1Cu, 0x80024FC0u, 0x800251C0u, 0x8002548Cu, 0x80025758u})
        for (const Case& c : cases) {
            world();
            play(kRand, [this](GameMachine&) { ctx.gpr[2] = 0; });
            frame(c.x, c.y, 900, 50, 1);
            poke16(kSlot39 + 0x0E, 1);  // the rotating quads' life change per frame step
            poke32(0x8007B9FCu, 1);
            call(entry);
            EXPECT_EQ(shalf(kSlot39 + 0x0C), c.kept ? 49 : -1) << std::hex << entry << std::dec << " " << c.x << "," << c.y;
            EXPECT_EQ(calls.empty(), !c.kept);
        }
}

// The rotating quads: spin angle life x 4096 / 360 (16 bits), colour by
// life, blend mode, ordering-table index d >> 6.
TEST_F(EffectHandlers, RotatingQuadColourAndAngle) {
    struct Member {
        u32 entry, mode;
        bool third;
    };
    const Member members[] = {{0x800251C0u, 2, false}, {0x8002548Cu, 1, false}, {0x80025758u, 1, true}};
    struct Case {
        s32 life;
        u32 angle, colour12, colour3;
    };
    const Case cases[] = {
        {1, 11, 0, 0},
        {255, 2901, 31 | 63 << 8 | 127 << 16, 127 | 63 << 8 | 15 << 16},
        {512, 5825, 64 | 128 << 8 | 256 << 16, 256 | 128 << 8 | 32 << 16},
        {2880, (u32)-32768, 360 | 720 << 8 | 1440 << 16, 1440 | 720 << 8 | 180 << 16},
    };
    for (const Member& m : members)
        for (const Case& c : cases) {
            world();
            frame(100, 80, 1000, c.life, 4);
            poke16(kSlot39 + 0x14, 100);
            call(m.entry);
            const std::vector<GuestCall> cos = of(kCos), fin = of(kColour);
            ASSERT_EQ(cos.size(), 4u) << std::hex << m.entry;
            EXPECT_EQ(cos[0].a[0], c.angle) << std::hex << m.entry << std::dec << " life " << c.life;
            EXPECT_EQ(cos[1].a[0], c.angle - 1024);
            ASSERT_EQ(fin.size(), 1u);
            EXPECT_EQ(fin[0].a[0], 6u);
            EXPECT_EQ(fin[0].a[1], m.mode);
            EXPECT_EQ(fin[0].a[2], m.third ? c.colour3 : c.colour12) << std::hex << m.entry << std::dec << " life " << c.life;
            EXPECT_EQ(fin[0].a[3], 0x2Eu);
            EXPECT_EQ(fin[0].stack[0], 1000u >> 6);
            const std::vector<GuestCall> tex = of(kTexRect);
            ASSERT_EQ(tex.size(), 1u);
            EXPECT_EQ(std::vector<u32>(tex[0].a, tex[0].a + 4), (std::vector<u32>{0x54, 0x2E, 0x2F, 0x27}));
            EXPECT_EQ(ram32(kFrame + 0x80), (u32)c.life);
        }
    // life 512 in the third: red 256 carries into the green byte, 129.
    world();
    frame(100, 80, 1000, 512, 5);
    call(0x80025758u);
    EXPECT_EQ(ram8(kPackets + 4), 0u);
    EXPECT_EQ(ram8(kPackets + 5), 129u);
    EXPECT_EQ(ram8(kPackets + 6), 32u);
}

// The radius ((life >> 1) + 40) x param_c / 100 x P / d, its low 16 bits, 0
// when they read negative; the depth window; the update step after it.
TEST_F(EffectHandlers, RotatingQuadRadiusAndWindow) {
    struct Case {
        s32 life, param_c, P, z;
        bool drawn;
        s32 r;  // expected radius (corner 0 to corner 3 is 2r)
    };
    const Case cases[] = {
        {2, 20000, 14515, 1816, true, 5},   // q 0x10005
        {2, 32767, 8986, 1228, true, 0},    // q 0x18000: the low half is negative
        {60, 0, 256, 500, true, 0},         // param_c 0
        {60, -100, 256, 500, true, 0},      // a negative quotient
        {60, 100, 256, 300, true, (30 + 40) * 100 / 100 * 256 / 300},
        {60, 100, 256, 100, false, 0},      {60, 100, 256, 101, true, 70 * 256 / 101},
        {60, 100, 256, 8 * 256, false, 0},  {60, 100, 256, 8 * 256 - 1, true, 70 * 256 / 2047},
        {60, 100, 256, 0x8000 + 300, false, 0},
    };
    for (u32 entry : {0x800251C0u, 0x8002548Cu, 0x80025758u})
        for (const Case& c : cases) {
            world();
            poke16(0x8007B9C8u, (u32)c.P);
            frame(150, 100, c.z, c.life, 4);
            poke16(kSlot39 + 0x14, (u32)c.param_c);
            poke16(kSlot39 + 0x0E, 3);
            poke16(kSlot39 + 0x10, 7);
            poke32(kSlot39 + 4, 100);
            poke32(0x8007B9FCu, 2);
            call(entry);
            const std::vector<GuestCall> pts = of(kPoints);
            ASSERT_EQ(pts.size(), c.drawn ? 1u : 0u) << std::hex << entry << std::dec << " z " << c.z;
            if (c.drawn) {
                const GuestCall& p = pts[0];
                const double dx = (s32)p.a[0] - (s32)p.stack[2], dy = (s32)p.a[1] - (s32)p.stack[3];
                EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 2.0 * c.r, 2.5) << std::hex << entry << std::dec << " z " << c.z;
                if (c.r == 0)
                    for (u32 k = 0; k < 4; ++k) {
                        EXPECT_EQ((s32)(k < 2 ? p.a[2 * k] : p.stack[2 * k - 4]), 150);
                        EXPECT_EQ((s32)(k < 2 ? p.a[2 * k + 1] : p.stack[2 * k - 3]), 100);
                    }
                EXPECT_EQ(of(kColour).size(), 1u);
            }
            // Drawn or not, the update step ran: pos_y + 7, life - 3 x 2.
            EXPECT_EQ(ram32(kSlot39 + 4), 107u);
            EXPECT_EQ(shalf(kSlot39 + 0x0C), c.life - 6);
        }
}

// The rotated-corner quad: spin angles from the frame clock and param2, the
// rectangle projected through the work matrix at the camera-space position,
// the ground test and the thrown motion.
class Fragment : public EffectHandlers {
protected:
    std::vector<s32> angles;  // the rotation builder's three angles, per call
    void setup(s32 x, s32 y, s32 z, s32 life, s32 p0, s32 p1, s32 p2, s32 p3) {
        world();
        frame(0, 0, 0, life, 8);
        poke32(0x8007BB7Cu, kView);
        const u32 identity[5] = {0x1000u, 0, 0x1000u, 0, 0x1000u};
        for (u32 i = 0; i < 5; ++i) poke32(kView + 0x3C + 4 * i, identity[i]);
        for (u32 i = 0; i < 3; ++i) poke32(kView + 0x18 + 4 * i, 0);
        gte_write_ctrl(&ctx, 24, 0);
        gte_write_ctrl(&ctx, 25, 0);
        gte_write_ctrl(&ctx, 26, 256);
        poke32(kSlot39, (u32)x);
        poke32(kSlot39 + 4, (u32)y);
        poke32(kSlot39 + 8, (u32)z);
        poke16(kSlot39 + 0x0E, (u32)p0);
        poke16(kSlot39 + 0x10, (u32)p1);
        poke16(kSlot39 + 0x12, (u32)p2);
        poke16(kSlot39 + 0x14, (u32)p3);
        poke16(kFrame + 0x62, (u32)y);  // the slot head's rotated y
        angles.clear();
        // The rotation builder played: it records the angles and leaves no turn.
        play(0x8002E558u, [this](GameMachine&) {
            for (u32 i = 0; i < 3; ++i) angles.push_back(shalf(ctx.gpr[4] + 2 * i));
            const u32 id[5] = {0x1000u, 0, 0x1000u, 0, 0x1000u};
            for (u32 i = 0; i < 5; ++i) poke32(ctx.gpr[5] + 4 * i, id[i]);
        });
    }
};

TEST_F(Fragment, SpinAngles) {
    setup(0, -50, 800, 100, 0, 0, 1, 0);
    poke32(0x8007B9D0u, 1);
    call(0x80026D24u);
    EXPECT_EQ(angles, (std::vector<s32>{170, 52, 143}));
    setup(0, -50, 800, 100, 0, 0, 3, 0);
    poke32(0x8007B9D0u, 10);
    call(0x80026D24u);
    EXPECT_EQ(angles, (std::vector<s32>{34 * 10 + 136 * 3, 20 * 10 + 32 * 3, 39 * 10 + 104 * 3}));
}

TEST_F(Fragment, ProjectionAndDrawing) {
    // s = 4: the rectangle (-32, -8)..(32, 8) at the camera-space position
    // (100, -50, 512), H 256: screen (x + px) / 2, (y + py) / 2.
    setup(100, -50, 512, 100, 0, 0, 4, 0);
    call(0x80026D24u);
    const std::vector<GuestCall> pts = of(kPoints);
    ASSERT_EQ(pts.size(), 1u);
    const GuestCall& p = pts[0];
    EXPECT_EQ((std::vector<s32>{(s32)p.a[0], (s32)p.a[1], (s32)p.a[2], (s32)p.a[3], (s32)p.stack[0], (s32)p.stack[1],
                                (s32)p.stack[2], (s32)p.stack[3]}),
              (std::vector<s32>{(100 - 32) / 2, (-50 - 8) / 2, (100 - 32) / 2, (-50 + 8) / 2, (100 + 32) / 2,
                                (-50 - 8) / 2, (100 + 32) / 2, (-50 + 8) / 2}));
    const std::vector<GuestCall> tex = of(kTexRect), fin = of(kColour);
    ASSERT_EQ(tex.size(), 1u);
    EXPECT_EQ(std::vector<u32>(tex[0].a, tex[0].a + 4), (std::vector<u32>{0xC4, 0x90, 0x1D, 0x0F}));
    ASSERT_EQ(fin.size(), 1u);
    EXPECT_EQ((std::vector<u32>{fin[0].a[0], fin[0].a[1], fin[0].a[2], fin[0].a[3], fin[0].stack[0]}),
              (std::vector<u32>{6, 1, 0x505050u, 0x2C, (512u >> 3) + 2}));
    EXPECT_EQ(ram32(0x8007FA98u + 0x14), 100u);
    EXPECT_EQ(ram32(0x8007FA98u + 0x1C), 512u);
    // param2 0: the four points coincide.
    setup(100, -50, 512, 100, 0, 0, 0, 0);
    call(0x80026D24u);
    const GuestCall q = of(kPoints).at(0);
    for (u32 v : {q.a[2], q.stack[0], q.stack[2]}) EXPECT_EQ(v, q.a[0]);
    for (u32 v : {q.a[3], q.stack[1], q.stack[3]}) EXPECT_EQ(v, q.a[1]);
    // The depth window: d = length - 1 is drawn, d = length is not (the
    // fragment still moves).
    for (auto [z, drawn] : {std::pair{(s32)(kOtLength - 3) * 8, true}, std::pair{(s32)(kOtLength - 2) * 8, false}}) {
        setup(0, -50, z, 100, 0, -3, 1, 0);
        call(0x80026D24u);
        EXPECT_EQ(of(kPoints).size(), drawn ? 1u : 0u) << z;
        EXPECT_EQ((s32)ram32(kSlot39 + 4), -53) << z;
    }
}

TEST_F(Fragment, ThrownMotion) {
    // param1 -40, param3 0: y moves by -40, -40, -39, -37, -34.
    setup(0, -100, 800, 100, 0, -40, 1, 0);
    poke32(0x8007B9FCu, 1);
    std::vector<s32> steps;
    for (int i = 0; i < 5; ++i) {
        const s32 y = (s32)ram32(kSlot39 + 4);
        poke32(kFrame + 0x88, 39);
        poke32(kFrame + 0x90, kSlot39);
        ctx.gpr[29] = kFrame;
        ctx.gpr[30] = kSlot39 + 0x16;
        call(0x80026D24u);
        steps.push_back((s32)ram32(kSlot39 + 4) - y);
    }
    EXPECT_EQ(steps, (std::vector<s32>{-40, -40, -39, -37, -34}));
    EXPECT_EQ(shalf(kSlot39 + 0x0C), 95);
    // Frame step 2, heading 0, param2 100: x stays, z grows by 400.
    setup(1000, -100, 800, 100, 0, 0, 100, 0);
    poke32(0x8007B9FCu, 2);
    call(0x80026D24u);
    EXPECT_EQ((s32)ram32(kSlot39), 1000);
    EXPECT_EQ((s32)ram32(kSlot39 + 8), 1200);
    EXPECT_EQ(shalf(kSlot39 + 0x0C), 98);
    // Heading 0x400 (sine 4096): x grows by 400, z stays.
    setup(1000, -100, 800, 100, 0x400, 0, 100, 0);
    poke32(0x8007B9FCu, 2);
    call(0x80026D24u);
    EXPECT_EQ((s32)ram32(kSlot39), 1400);
    EXPECT_EQ((s32)ram32(kSlot39 + 8), 800);
}

TEST_F(Fragment, GroundAndPause) {
    struct Case {
        s32 y;
        bool paused;
        s32 life, y_after;
    };
    const Case cases[] = {{0, false, 99, 0 + 5}, {1, false, -1, 1 + 5}, {1, true, 0, 1}, {-10, true, 100, -10}};
    for (const Case& c : cases) {
        setup(0, c.y, 800, 100, 0, 5, 1, 0);
        poke32(0x8007B8F8u, c.paused ? 1 : 0);
        poke32(0x8007B9FCu, c.paused ? 0 : 1);
        call(0x80026D24u);
        EXPECT_EQ(of(kPoints).size(), 1u) << "drawn: y " << c.y;
        EXPECT_EQ(shalf(kSlot39 + 0x0C), c.life) << "y " << c.y << (c.paused ? " paused" : "");
        EXPECT_EQ((s32)ram32(kSlot39 + 4), c.y_after);
        EXPECT_EQ(ctx.gpr[29], kFrame + 0x110);
    }
}

// Where a pass resumes: after the swaying quad's random draw (return
// 0x80024CF0) the row of section A runs the body through the first entry's
// stub, which records 0x80024BCC; after the fragment's rotation builder
// (0x80026D94) the section function goes on without a stub.
TEST_F(Fragment, ResumptionsAfterCalls) {
    world();
    play(kRand, [this](GameMachine&) { ctx.gpr[2] = 0; });
    u32 seen = 0;
    play(kPoints, [&](GameMachine&) { seen = g_psx_last_fn_entry; });
    frame(100, 80, 756, 50, 1);
    call(0x80024BCCu);
    EXPECT_EQ(seen, 0x80024BCCu);
    ASSERT_EQ(of(kPoints).size(), 1u);
    setup(0, -50, 800, 100, 0, 0, 1, 0);
    g_psx_last_fn_entry = 0;
    play(kPoints, [&](GameMachine&) { seen = g_psx_last_fn_entry; });
    call(0x80026D24u);
    ASSERT_EQ(of(kPoints).size(), 1u);
    EXPECT_EQ(seen, 0x80026D24u) << "no stub ran between the entry and the points call";
    EXPECT_EQ(g_psx_last_fn_entry, 0x80027134u) << "the pass came back through the next-slot entry (the body ran the epilogue)";
}

// The rotating-quad update step: pos_y += param_b once per pass, life -=
// param_a x frame step; nothing while paused.
TEST_F(EffectHandlers, UpdateStep) {
    struct Case {
        s32 param_a, param_b, step;
        bool paused;
    };
    const Case cases[] = {{3, -7, 1, false}, {3, -7, 2, false}, {-2, 100, 3, false}, {3, -7, 2, true}};
    for (const Case& c : cases) {
        world();
        frame(0, 0, 0, 500);
        poke32(kSlot39 + 4, (u32)-1000);
        poke16(kSlot39 + 0x0E, (u32)c.param_a);
        poke16(kSlot39 + 0x10, (u32)c.param_b);
        poke32(0x8007B9FCu, (u32)c.step);
        poke32(0x8007B8F8u, c.paused ? 1 : 0);
        call(0x80025A3Cu);
        EXPECT_EQ((s32)ram32(kSlot39 + 4), c.paused ? -1000 : -1000 + c.param_b);
        EXPECT_EQ(shalf(kSlot39 + 0x0C), c.paused ? 500 : 500 - c.param_a * c.step);
        EXPECT_EQ(ctx.gpr[29], kFrame + 0x110) << "on to the next slot: past the last, the epilogue";
    }
}

// Body switches: an unknown resume word is dropped and the entry starts; an
// address that is no entry returns at once with pc 0; the next-slot entry at
// slot 39 runs the epilogue, below 39 runs the next slot's head up to the kind
// dispatch, leaving with pc = the kind's table word.
TEST_F(EffectHandlers, BodySwitches) {
    world();
    frame(0, 0, 0, 0);
    poke32(kFrame + 0x10C, kReturn);
    ctx.pc = 0x80024A18u;  // inside a block: not a resume word
    func_80027134(&ctx);
    EXPECT_EQ(ctx.pc, kReturn);
    EXPECT_EQ(ctx.gpr[29], kFrame + 0x110);
    EXPECT_EQ(ram32(kFrame + 0x88), 40u);
    EXPECT_EQ(g_psx_last_fn_entry, 0x80027134u);

    world();
    frame(0, 0, 0, 0);
    for (u32 not_entry : {0x80024A14u, 0x80026AF8u, 0x800264C0u, 0u}) {
        ctx.pc = 0;
        psx_alias_body_8002497C(&ctx, not_entry);
        EXPECT_EQ(ctx.pc, 0u) << std::hex << not_entry;
        EXPECT_EQ(ctx.gpr[29], kFrame);
        EXPECT_EQ(ram32(kFrame + 0x88), 39u);
    }

    // Slot 5 steps to slot 6, whose kind 30 is dispatched.
    world();
    frame(0, 0, 0, 0);
    poke32(0x8007BB7Cu, kView);
    poke32(kFrame + 0x88, 5);
    poke32(kFrame + 0x90, kTable + 24 * 5);
    ctx.gpr[30] = kTable + 24 * 5 + 0x16;
    poke16(kTable + 24 * 6 + 0x0C, 50);
    poke16(kTable + 24 * 6 + 0x16, 0x801E);  // kind 30 with the keep flag
    ctx.pc = 0;
    func_80027134(&ctx);
    EXPECT_EQ(ctx.pc, 0x800263D0u);
    EXPECT_EQ(ram32(kFrame + 0x88), 6u);
    EXPECT_EQ(ctx.gpr[30], kTable + 24 * 6 + 0x16);
}

// Slot head over a pass: spent slots get the free marker, kinds 0 and 85
// keep every field, a full buffer ends the pass at the first live slot, and
// a live slot is projected through the view (identity matrices: TR = the
// offset from the viewpoint, screen = offset x H / depth).
TEST_F(EffectHandlers, SlotHead) {
    auto pass = [&] {
        ctx.gpr[29] = 0x801FFF00u;
        call(0x8002497Cu);
    };
    auto view = [&](s32 ex, s32 ey, s32 ez) {
        poke32(0x8007BB7Cu, kView);
        poke32(kView + 0x18, (u32)ex);
        poke32(kView + 0x1C, (u32)ey);
        poke32(kView + 0x20, (u32)ez);
        const u32 identity[5] = {0x1000u, 0, 0x1000u, 0, 0x1000u};
        for (u32 i = 0; i < 5; ++i) {
            poke32(kView + 0x3C + 4 * i, identity[i]);
            poke32(0x8007BE00u + 4 * i, identity[i]);
        }
        gte_write_ctrl(&ctx, 24, 0);
        gte_write_ctrl(&ctx, 25, 0);
        gte_write_ctrl(&ctx, 26, 256);
    };
    auto slot = [&](u32 i, s32 x, s32 y, s32 z, u32 life, u32 kind) {
        const u32 a = kTable + 24 * i;
        poke32(a, (u32)x);
        poke32(a + 4, (u32)y);
        poke32(a + 8, (u32)z);
        poke16(a + 0x0C, life);
        for (u32 off = 0x0E; off < 0x16; off += 2) poke16(a + off, 0x1100 + off);
        poke16(a + 0x16, kind);
    };
    // Spent and unknown kinds.
    world();
    view(0, 0, 0);
    for (u32 i = 0; i < 40; ++i) slot(i, 0, 0, 0, 0xFFFF, 0x1234);
    slot(3, 10, 20, 300, 0, 0x801E);
    slot(4, 10, 20, 300, 7, 0x8000);
    slot(5, 10, 20, 300, 7, 0x8055);
    const std::vector<u8> keep4 = bytes_at(kTable + 24 * 4, 48);
    pass();
    for (u32 i = 0; i < 40; ++i) {
        if (i == 4 || i == 5) continue;
        EXPECT_EQ(half(kTable + 24 * i + 0x16), 0xFFFFu) << i;
    }
    EXPECT_EQ(bytes_at(kTable + 24 * 4, 48), keep4) << "kinds 0x8000 and 0x8055 keep every field";
    EXPECT_TRUE(calls.empty());

    // All 40 spent: the pass runs in the section functions only, never in
    // the body (whose entries record their address).
    world();
    view(0, 0, 0);
    for (u32 i = 0; i < 40; ++i) slot(i, 0, 0, 0, 0, 0x0001);
    pass();
    EXPECT_EQ(g_psx_last_fn_entry, 0x80027168u);
    for (u32 i = 0; i < 40; ++i) EXPECT_EQ(half(kTable + 24 * i + 0x16), 0xFFFFu) << i;

    // A full buffer: spent slots before the first live one are freed, the
    // rest of the table waits.
    world(0);
    view(0, 0, 0);
    for (u32 i = 0; i < 40; ++i) slot(i, 0, 0, 0, i == 2 ? 0 : (i == 7 ? 30 : 0), 0x0005);
    pass();
    for (u32 i = 0; i < 40; ++i) EXPECT_EQ(half(kTable + 24 * i + 0x16), i < 7 ? 0xFFFFu : 0x0005u) << i;
    EXPECT_EQ(shalf(kTable + 24 * 7 + 0x0C), 30);

    // Projection: offset (40, 20, 200) from the eye (1000, 2000, -3000);
    // the slot's kind 30 then draws (frame released, its words remain).
    world();
    view(1000, 2000, -3000);
    for (u32 i = 0; i < 40; ++i) slot(i, 0, 0, 0, 0, 0x1234);
    slot(39, 1040, 2020, -2800, 20, 30);
    pass();
    const u32 fr = 0x801FFF00u - 0x110;
    EXPECT_EQ(shalf(fr + 0x60), 40);
    EXPECT_EQ(shalf(fr + 0x62), 20);
    EXPECT_EQ(shalf(fr + 0x64), 200);
    EXPECT_EQ(ram32(0x8007FA98u + 0x14), 40u);
    EXPECT_EQ(ram32(0x8007FA98u + 0x18), 20u);
    EXPECT_EQ(ram32(0x8007FA98u + 0x1C), 200u);
    EXPECT_EQ(shalf(fr + 0x20), 40 * 256 / 200);
    EXPECT_EQ(shalf(fr + 0x22), 20 * 256 / 200);
    EXPECT_EQ(ram32(fr + 0x78), 200u);
    EXPECT_EQ(shalf(fr + 0x24), 200 - 60) << "the ring kind's lowered depth";
    EXPECT_EQ(shalf(kTable + 24 * 39 + 0x0C), 19);
    EXPECT_EQ(layers().size(), 4u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
}

}  // namespace
}  // namespace game_test
