// The projectile pass on the harness: the projection, the primitive helpers,
// the sound and effect requests and the player damage are played and logged;
// the random numbers are the real routine. Cases of the common update (age,
// trail, motion, life), the homing of kinds 1 and 2, the approach burst, the
// hit and pass tests of both families, the head, ribbon and streak drawing
// with their depth windows and the tint carried between records, and the
// pass left at every block end and resumed.
#include <algorithm>
#include <functional>
#include <sstream>

#include "harness/game_machine.h"
#include "runtime/memory/memory.h"

namespace game_test {
namespace {

constexpr u32 kPass = 0x8001DF24u;
constexpr u32 kProject = 0x80024818u, kRandom = 0x8002788Cu, kSound = 0x800141B0u, kEffect = 0x800271C4u,
              kDamage = 0x8001D0ECu, kRect = 0x80012498u, kPoints = 0x8001255Cu, kTexture = 0x80012624u,
              kLink = 0x80012794u;
constexpr u32 kRecords = 0x8008C0C0u, kSize = 0x8Cu, kPlayer = 0x8008B8A0u, kSeed = 0x80094CA8u;
constexpr u32 kFrameStep = 0x8007B9FCu, kFrameCounter = 0x8007BB20u, kWidth = 0x8007B980u, kHeight = 0x8007B970u,
              kH = 0x8007B9C8u, kShake = 0x8007B940u, kFlash = 0x8007B998u, kOtLength = 0x1F8000B4u;
// Record fields.
constexpr u32 VEL = 0x00, POS = 0x08, TARGET = 0x10, ACTIVE = 0x38, AGE = 0x3A, LIFE = 0x3C, KIND = 0x40,
              TRAIL = 0x42, CUE = 0x86;

struct V3 {
    s32 x, y, z;
};
struct Proj {
    s32 sx, sy, depth;
};

// Goes through u32 so that a negative value prints as its 32-bit pattern. There is no prefix and
// no zero padding, which is why the expected colour 0x00C000 is written "c000" in the tests.
std::string hexs(s32 v) {
    std::ostringstream s;
    s << std::hex << (u32)v;
    return s.str();
}

// Builds the text of one call, such as S("uv", 1, 2) giving "uv(1,2)". The separator starts empty
// and turns into a comma after the first argument. Arguments go straight to the stream, so an
// 8-bit integer would come out as a character and has to be widened first.
template <typename... A>
std::string S(const char* name, A... a) {
    std::ostringstream s;
    s << name << "(";
    const char* sep = "";
    ((s << sep << a, sep = ","), ...);
    s << ")";
    return s.str();
}

class ProjectilePass : public GameMachine {
protected:
    // ApproachBurst steps the random sequence itself from this value to predict the sound
    // arguments, so setup must store the same seed before the pass runs.
    static constexpr u32 kStartSeed = 0xCAFE1234u;
    // The projection: screen x, y from world x, y; depth from z (clipped to 0..65535). Tests replace it.
    std::function<Proj(V3)> project;
    std::vector<V3> projected;       // the world points asked for, in order
    std::vector<std::string> draws;  // primitive helper calls
    std::string played;              // sound, effect and damage requests

    // Stores the low 16 bits, low byte first. Negative values may be passed after a cast to u32:
    // -4 is stored as FC FF and half reads it back as -4.
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    // Sign-extends, so wrapped fields compare as negative numbers: the bytes 00 80 read as -32768.
    s32 half(u32 a) const { return (s16)(u16)(ram8(a) | ram8(a + 1) << 8); }
    static u32 rec(u32 i) { return kRecords + kSize * i; }
    s32 field(u32 i, u32 off) const { return half(rec(i) + off); }
    void set(u32 i, u32 off, s32 v) { poke16(rec(i) + off, (u32)v); }

    // Fresh machine: all records free, player at (0, 0, 0), display 320 x 240, H 256,
    // ordering table of 1024 entries, frame step 1, counter 1.
    void setup(s32 step = 1, s32 counter = 1) {
        reset_game();
        ctx.gpr[28] = 0x8007B888u;
        // Gives s0 to s7 recognisable values, 0x6010 to 0x6017, so a test can tell whether the
        // pass hands them back. The one in s7 also shows up as a tint when kind 2 is drawn first.
        for (u32 r = 16; r <= 23; ++r) ctx.gpr[r] = 0x6000u + r;
        ctx.gpr[30] = 0x6030u;
        poke32(kSeed, kStartSeed);
        poke32(kFrameStep, (u32)step);
        poke32(kFrameCounter, (u32)counter);
        poke16(kWidth, 320);
        poke16(kHeight, 240);
        poke16(kH, 256);
        // This address lies in the scratchpad and not in main RAM, so it is written through the
        // machine's own store instead of poke16.
        psx_write_half(kOtLength, 1024);
        // By default x and y pass through unscaled, so expected screen positions can be read
        // directly from world positions.
        project = [](V3 p) { return Proj{p.x, p.y, std::clamp(p.z, 0, 65535)}; };
        projected.clear();
        draws.clear();
        played.clear();
        // The lambda looks up project at the time of the call, so a test may replace it after
        // setup. The input is three signed halfwords; the output is two halfwords for the screen
        // point and a full word for the depth, so depths above 32767 survive.
        play(kProject, [this](GameMachine&) {
            const u32 in = ctx.gpr[4], out = ctx.gpr[5];
            const V3 p{half(in), half(in + 2), half(in + 4)};
            projected.push_back(p);
            const Proj r = project(p);
            poke16(out, (u32)r.sx);
            poke16(out + 2, (u32)r.sy);
            poke32(out + 4, (u32)r.depth);
        });
        const auto arg = [this](u32 i) { return (s32)ctx.gpr[4 + i]; };
        // Under the MIPS calling convention the first four arguments travel in a0 to a3 and the
        // fifth starts at sp + 16, above the space reserved for those four. Here stack(0) is
        // therefore the fifth argument.
        const auto stack = [this](u32 i) { return (s32)ram32(ctx.gpr[29] + 16 + 4 * i); };
        play(kRect, [=, this](GameMachine&) { draws.push_back(S("rect", arg(0), arg(1), arg(2), arg(3))); });
        play(kPoints, [=, this](GameMachine&) {
            draws.push_back(S("points", arg(0), arg(1), arg(2), arg(3), stack(0), stack(1), stack(2), stack(3)));
        });
        play(kTexture, [=, this](GameMachine&) { draws.push_back(S("uv", arg(0), arg(1), arg(2), arg(3))); });
        play(kLink, [=, this](GameMachine&) {
            draws.push_back(S("link", arg(0), arg(1), hexs(arg(2)), hexs(arg(3)), stack(0)));
        });
        // The second argument is cut to a signed byte, so 0xFF logs as -1 whatever the upper
        // register bits hold, then widened again so that it prints as a number.
        play(kSound, [=, this](GameMachine&) { played += S("sound", arg(0), (s32)(s8)arg(1), arg(2), arg(3)); });
        play(kEffect, [=, this](GameMachine&) { played += S("effect", arg(0), arg(1), arg(2), arg(3), stack(0)); });
        play(kDamage, [=, this](GameMachine&) { played += S("damage", arg(0)); });
        let_run(kRandom);
    }
    // A live record as the spawner leaves it: the trail filled with the position.
    void spawn(u32 i, s32 kind, V3 pos, V3 vel = {0, 0, 0}, s32 life = 400) {
        // Clearing the whole record also leaves age and the cue mark at 0. Tests that place a shot
        // near the player and want no burst sounds set CUE to 1 afterwards.
        put_bytes(rec(i), std::vector<u8>(kSize, 0));
        set(i, VEL, vel.x), set(i, VEL + 2, vel.y), set(i, VEL + 4, vel.z);
        set(i, POS, pos.x), set(i, POS + 2, pos.y), set(i, POS + 4, pos.z), set(i, POS + 6, 0x1234);
        for (u32 t = 0; t < 8; ++t)
            set(i, TRAIL + 8 * t, pos.x), set(i, TRAIL + 8 * t + 2, pos.y), set(i, TRAIL + 8 * t + 4, pos.z),
                set(i, TRAIL + 8 * t + 6, 0x1234);
        set(i, ACTIVE, 1), set(i, LIFE, life), set(i, KIND, kind);
    }
    void pass() { run(kPass); }
    // Counts the quads handed over for drawing, since each one ends in a link call. The rfind from
    // position 0 is a starts-with test.
    u32 links() const {
        u32 n = 0;
        for (const std::string& d : draws) n += d.rfind("link", 0) == 0;
        return n;
    }
    // Flattens what the pass can change into one string for the resume test: registers, the first
    // eight records, shake, flash, seed and the logs. A record above index 7 would not be covered,
    // so that test stays within them.
    std::string state() const {
        std::ostringstream s;
        s << std::hex << "sp=" << ctx.gpr[29] << " fp=" << ctx.gpr[30];
        for (u32 r = 16; r <= 23; ++r) s << " s" << r - 16 << "=" << ctx.gpr[r];
        s << " recs=";
        for (u32 i = 0; i < 8; ++i)
            for (u8 b : bytes_at(rec(i), kSize)) s << (int)b << ",";
        s << " shake=" << half(kShake) << " flash=" << half(kFlash) << " seed=" << ram32(kSeed);
        s << " played=" << played << " draws=";
        for (const std::string& d : draws) s << d;
        s << " projected=";
        for (V3 p : projected) s << p.x << "/" << p.y << "/" << p.z << ";";
        return s.str();
    }
};

TEST_F(ProjectilePass, FreeRecordsStayByteIdentical) {
    setup();
    for (u32 i = 0; i < 128; ++i) {
        std::vector<u8> junk(kSize);
        // The pattern differs from byte to byte and record to record, so a stray write or a copy
        // between records would very likely show. Only the active mark is then cleared, which
        // alone must make the pass skip the record.
        for (u32 b = 0; b < kSize; ++b) junk[b] = (u8)(i * 7 + b * 13 + 1);
        put_bytes(rec(i), junk);
        set(i, ACTIVE, 0);
    }
    const auto before = bytes_at(kRecords, 128 * kSize);
    pass();
    EXPECT_EQ(bytes_at(kRecords, 128 * kSize), before);
    EXPECT_TRUE(projected.empty());
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    // The callee-saved registers have to come back with the marks from setup, even when no record
    // was live.
    for (u32 r = 16; r <= 23; ++r) EXPECT_EQ(ctx.gpr[r], 0x6000u + r);
    EXPECT_EQ(ctx.gpr[30], 0x6030u);
}

// Life is tested before it is counted down: 10 becomes 9, while 0 or -5 keeps its value and frees
// the record with nothing projected. Age and position advance even then. Kind 0 with step 2 goes
// from x 1 to 1 + 3 x 2 = 7, and age from 5 to 7.
TEST_F(ProjectilePass, CommonUpdate) {
    struct Case {
        const char* what;
        s32 kind, step, life, age;
        V3 pos, vel;
        V3 pos_after;
        s32 age_after, life_after, active_after;
        u32 projections;
    };
    // Far from the player (z 20000) so that no test ends the shot.
    const Case cases[] = {
        {"kind 0 moves by vel x step", 0, 2, 10, 5, {1, 2, 20000}, {3, -4, -5}, {7, -6, 19990}, 7, 9, 1, 9},
        {"kind 3 moves the same", 3, 3, 10, 0, {0, 0, 20000}, {1, 1, -10}, {3, 3, 19970}, 3, 9, 1, 2},
        {"life 0: aged and moved, then freed", 0, 1, 0, 0, {0, 0, 20000}, {0, 0, -7}, {0, 0, 19993}, 1, 0, 0, 0},
        {"life -5 is out too", 4, 1, -5, 0, {0, 0, 20000}, {0, 0, 0}, {0, 0, 20000}, 1, -5, 0, 0},
        {"step 0: no motion, no age, life still counts", 0, 0, 10, 9, {5, 5, 20000}, {9, 9, 9}, {5, 5, 20000}, 9,
         9, 1, 9},
        {"position wraps at 16 bits", 6, 1, 10, 0, {32767, 0, 20000}, {1, 0, 0}, {-32768, 0, 20000}, 1, 9, 1, 0},
        {"age wraps at 16 bits", 6, 1, 10, 32767, {0, 0, 20000}, {0, 0, 0}, {0, 0, 20000}, -32768, 9, 1, 0},
        {"kind 6 draws nothing", 6, 1, 10, 0, {0, 0, 20000}, {0, 0, 0}, {0, 0, 20000}, 1, 9, 1, 0},
        {"kind -1 draws nothing", -1, 1, 10, 0, {0, 0, 20000}, {0, 0, 0}, {0, 0, 20000}, 1, 9, 1, 0},
    };
    for (const Case& c : cases) {
        setup(c.step);
        spawn(5, c.kind, c.pos, c.vel, c.life);
        set(5, AGE, c.age);
        pass();
        EXPECT_EQ(field(5, POS), c.pos_after.x) << c.what;
        EXPECT_EQ(field(5, POS + 2), c.pos_after.y) << c.what;
        EXPECT_EQ(field(5, POS + 4), c.pos_after.z) << c.what;
        EXPECT_EQ(field(5, AGE), c.age_after) << c.what;
        EXPECT_EQ(field(5, LIFE), c.life_after) << c.what;
        EXPECT_EQ(field(5, ACTIVE), c.active_after) << c.what;
        EXPECT_EQ(projected.size(), c.projections) << c.what << ": head and trail (kinds 0-2), head and tail (3-5)";
    }
}

TEST_F(ProjectilePass, LifeOf400) {
    setup();
    spawn(0, 0, {0, 0, 30000});
    u32 handled = 0, passes = 0;
    // The cap of 1000 passes stops the loop if a record is never freed. With no velocity at z
    // 30000, only its life can end this shot.
    while (field(0, ACTIVE) != 0 && passes < 1000) {
        // The log is not cleared between passes, so growth marks a pass in which the shot was
        // still handled. Life 400 gives 400 of these, and pass 401 finds life 0 and frees the
        // record without projecting.
        const size_t before = projected.size();
        pass();
        ++passes;
        handled += projected.size() != before;
    }
    EXPECT_EQ(handled, 400u);
    EXPECT_EQ(passes, 401u);
}

// The shift depends on the frame counter being a multiple of 3 (4095 = 3 x 1365, and 0 counts too)
// and on the kind being 0 to 2. Kind 3 at counter 0 and kind 5 at counter 3 keep their trail
// bytes.
TEST_F(ProjectilePass, TrailShiftsEveryThirdFrame) {
    struct Case {
        s32 kind, counter;
        bool shifts;
    };
    for (const Case c : {Case{0, 4095, true}, Case{0, 0, true}, Case{1, 3, true}, Case{2, 1, false},
                         Case{0, 2, false}, Case{3, 0, false}, Case{5, 3, false}}) {
        setup(1, c.counter);
        spawn(0, c.kind, {0, 0, 30000}, {10, 20, -30});
        // Gives each entry its own x, so a shift in the wrong direction or by the wrong distance
        // shows up.
        for (u32 t = 0; t < 8; ++t) set(0, TRAIL + 8 * t, (s32)(100 + t));  // entry t's x
        set(0, POS + 6, 0x5A5A);
        // Taken before the pass because the newest trail entry must hold the position from before
        // this frame's motion. All eight bytes are compared, including the fourth halfword set to
        // 0x5A5A.
        const auto pos_before = bytes_at(rec(0) + POS, 8);
        const auto trail_before = bytes_at(rec(0) + TRAIL, 64);
        pass();
        auto expect = trail_before;
        if (c.shifts) {
            // The oldest entry, at offset 0, drops out, the other seven move down by 8 bytes, and
            // the old position lands in the last entry at offset 56.
            std::copy(trail_before.begin() + 8, trail_before.end(), expect.begin());
            std::copy(pos_before.begin(), pos_before.end(), expect.begin() + 56);
        }
        EXPECT_EQ(bytes_at(rec(0) + TRAIL, 64), expect) << "kind " << c.kind << " counter " << c.counter;
    }
}

// Kind 1 steps by a quarter of the distance to its aim point in x and y, rounded down: +3 gives 0
// but -3 gives -1, and -10 gives -3. Kind 2 steps by an eighth of the distance to the player in x
// and z and leaves y alone, so 80 gives 10 and the player's y of 999 changes nothing.
TEST_F(ProjectilePass, Homing) {
    struct Case {
        const char* what;
        s32 kind;
        V3 pos, aim, player;
        s32 x_after, y_after, z_after;
    };
    const Case cases[] = {
        {"kind 1, difference +3: no step", 1, {0, 0, 20000}, {3, 0, 0}, {0, 0, 0}, 0, 0, 20000},
        {"kind 1, difference -3: -1", 1, {0, 0, 20000}, {-3, -3, 0}, {0, 0, 0}, -1, -1, 20000},
        {"kind 1, difference 163: 40", 1, {0, 0, 20000}, {163, 4, 0}, {0, 0, 0}, 40, 1, 20000},
        {"kind 1, difference -161: -40", 1, {0, 10, 20000}, {-161, 0, 0}, {0, 0, 0}, -40, 7, 20000},
        {"kind 2, far: 60 at most in x and z", 2, {-5000, 0, 20000}, {0, 0, 0}, {5000, 0, 1000}, -4940, 0, 19940},
        {"kind 2, near: an eighth", 2, {0, 0, 20000}, {0, 0, 0}, {80, 999, 19920}, 10, 0, 19990},
        {"kind 0 does not home", 0, {0, 0, 20000}, {500, 500, 0}, {500, 0, 0}, 0, 0, 20000},
    };
    for (const Case& c : cases) {
        setup();
        spawn(0, c.kind, c.pos);
        set(0, TARGET, c.aim.x), set(0, TARGET + 2, c.aim.y), set(0, TARGET + 4, c.aim.z);
        poke16(kPlayer, (u32)c.player.x), poke16(kPlayer + 2, (u32)c.player.y), poke16(kPlayer + 4, (u32)c.player.z);
        // The projection keeps the shot away from the hit window.
        project = [](V3) { return Proj{0, 0, 5}; };
        pass();
        EXPECT_EQ(field(0, POS), c.x_after) << c.what;
        EXPECT_EQ(field(0, POS + 2), c.y_after) << c.what;
        EXPECT_EQ(field(0, POS + 4), c.z_after) << c.what;
    }
}

// Kind 1's step is held to 40 either way as soon as a quarter of the
// difference passes it, in x and in y alike.
TEST_F(ProjectilePass, KindOneHomingStepsAtMostForty) {
    struct Case {
        // A quarter of 164 is 41, the first step the limit cuts. On the negative side -166 / 4
        // rounds down to -42 and is held to -40. The last pair has opposite signs in x and y,
        // which shows that the axes are limited separately.
        s32 dx, dy, x_after, y_after;
    } cases[] = {{164, 164, 40, 40}, {165, -166, 40, -40}, {400, -400, 40, -40}, {-170, 1000, -40, 40}};
    for (const Case& c : cases) {
        setup();
        spawn(0, 1, {0, 0, 20000});
        set(0, TARGET, c.dx), set(0, TARGET + 2, c.dy), set(0, TARGET + 4, 0);
        project = [](V3) { return Proj{0, 0, 5}; };
        pass();
        EXPECT_EQ(field(0, POS), c.x_after) << c.dx << ", " << c.dy;
        EXPECT_EQ(field(0, POS + 2), c.y_after) << c.dx << ", " << c.dy;
    }
}

TEST_F(ProjectilePass, ApproachBurst) {
    // The burst needs the shot less than 1000 in front of the player in z: 999 fires and 1000 does
    // not. A shot already 50 past the player still fires, so there is no lower bound at 0.
    for (const s32 dz : {999, 1000, -50}) {
        setup();
        poke16(kPlayer + 4, 3000);
        spawn(0, 0, {0, 0, 3000 + dz});
        project = [](V3) { return Proj{0, 0, 5}; };
        pass();
        std::string want;
        if (dz < 1000) {
            u32 seed = kStartSeed;
            for (int k = 0; k < 4; ++k) {
                // Repeats the generator's step, four times in a row from the same seed. Each sound
                // takes bits 16 to 23 of the new state, so an extra or missing random call would
                // change the expected values.
                seed = seed * 0x41C64E6Du + 0x3039u;
                want += S("sound", 6, -1, (seed >> 16) & 0xFF, 0);
            }
        }
        EXPECT_EQ(played, want) << "z = player z + " << dz;
        EXPECT_EQ(field(0, CUE), dz < 1000 ? 1 : 0);
        // Once per shot.
        played.clear();
        pass();
        EXPECT_EQ(played, "") << "z = player z + " << dz;
    }
}

// A hit needs the shot strictly past the player's z and less than 40 pixels from the screen centre
// (160, 120) on both axes. Without a hit, the shot is freed once it is more than 1000 past. The
// effect is placed at the shot's own position, here (11, 22, z).
TEST_F(ProjectilePass, HitAndPassForKinds0To2) {
    struct Case {
        const char* what;
        s32 z, dx, dy;  // shot z (player at 0), screen offset from the centre
        bool hit, freed;
    };
    const Case cases[] = {
        {"39 and -39 past the player: hit", -1, 39, -39, true, true},
        {"-39 and 39: hit", -1, -39, 39, true, true},
        {"40 in x: no hit, drawn", -1, 40, 0, false, false},
        {"40 in y: no hit, drawn", -1, 0, -40, false, false},
        {"at the player's z: no test", 0, 0, 0, false, false},
        {"1001 past: freed quietly", -1001, 100, 0, false, true},
        {"1000 past: drawn", -1000, 100, 0, false, false},
    };
    for (const Case& c : cases) {
        setup();
        // Non-zero starting values show that a miss leaves shake and flash alone, while a hit
        // overwrites them with 20 and 15 instead of adding to them.
        poke16(kShake, 3), poke16(kFlash, 4);
        spawn(0, 0, {11, 22, c.z});
        set(0, CUE, 1);
        u32 n = 0;  // the head first (depth 500), then the trail (depth 5)
        project = [&](V3) { return Proj{160 + c.dx, 120 + c.dy, n++ == 0 ? 500 : 5}; };
        pass();
        EXPECT_EQ(field(0, ACTIVE), c.freed ? 0 : 1) << c.what;
        EXPECT_EQ(played, c.hit ? S("effect", 11, 22, c.z, 1, 30) + S("damage", 10) : "") << c.what;
        EXPECT_EQ(half(kShake), c.hit ? 20 : 3) << c.what;
        EXPECT_EQ(half(kFlash), c.hit ? 15 : 4) << c.what;
        EXPECT_EQ(links(), c.freed ? 0u : 1u) << c.what << ": the head only (trail depths 5)";
    }
}

TEST_F(ProjectilePass, HeadAndRibbonDrawing) {
    // A new kind-1 shot: head at depth 100 (256 pixels at H 256), every trail point at the start
    // position; the ribbon joins it to the head and the older segments have zero length.
    setup();
    spawn(0, 1, {50, 60, 1000});
    set(0, TARGET, 50), set(0, TARGET + 2, 60);  // on its aim point: no homing step
    set(0, CUE, 1);
    set(0, TRAIL + 56, 70), set(0, TRAIL + 56 + 2, 80), set(0, TRAIL + 56 + 4, 2000);  // the newest point
    u32 n = 0;
    // The depth depends on the order of the calls, not on the point: the first call is the head,
    // the later ones are trail points. The head's size is 100 x 256 / 100 = 256, and its rectangle
    // starts half of that up and left.
    project = [&](V3 p) { return Proj{p.x, p.y, n++ == 0 ? 100 : 200}; };
    pass();
    std::vector<std::string> want = {S("rect", 50 - 128, 60 - 128, 256, 256), S("uv", 176, 186, 35, 35),
                                     S("link", 6, 2, "c0c0c0", "2c", 100 >> 3)};
    // The first segment starts at the head's screen point; after that, each segment starts where
    // the last one ended.
    s32 px = 50, py = 60;
    for (s32 i = 7; i >= 0; --i) {
        // The half width shrinks with the entry number: 7 x 2560 / 200 = 89 at the newest point,
        // down to 0 at the oldest. It uses the trail point's depth of 200, not the head's 100, and
        // both ends of a segment get the same width.
        const s32 tx = i == 7 ? 70 : 50, ty = i == 7 ? 80 : 60, w = (i * 10 * 256) / 200;
        want.push_back(S("points", tx - w, ty, tx + w, ty, px - w, py, px + w, py));
        want.push_back(S("uv", 168, 146, 0, 27));
        want.push_back(S("link", 6, 1, "2040ff", "2e", 200 >> 3));
        // Each segment is drawn twice, widened once in x and once in y, so it keeps some breadth
        // in any screen direction. Eight segments give 16 quads, and the head makes 17.
        want.push_back(S("points", tx, ty - w, tx, ty + w, px, py - w, px, py + w));
        want.push_back(S("uv", 168, 146, 0, 27));
        want.push_back(S("link", 6, 1, "2040ff", "2e", 200 >> 3));
        px = tx, py = ty;
    }
    EXPECT_EQ(draws, want);
    EXPECT_EQ(links(), 17u) << "17 quads at most";
    ASSERT_EQ(projected.size(), 9u);
    EXPECT_EQ(projected[1].z, 2000) << "the newest trail point first";
}

// Depths 11 to 8191 are drawn with 1024 table entries. The entry is depth >> 3, so 8191 lands in
// the last one, 1023, and 8192 would fall outside. Head and trail are tested separately: a head at
// 10 is dropped while its 16 ribbon quads remain.
TEST_F(ProjectilePass, DepthWindowsOfKinds0To2) {
    struct Case {
        const char* what;
        s32 head_depth, trail_depth;
        u32 links;
    };
    const Case cases[] = {
        {"head at 10: not drawn, the trail still is", 10, 100, 16},
        {"head at 11", 11, 5, 1},
        {"head at 8 x 1024 - 1", 8191, 5, 1},
        {"head at 8 x 1024: not drawn", 8192, 8191, 16},
        {"nothing in the window", 0, 8192, 0},
    };
    for (const Case& c : cases) {
        setup();
        spawn(0, 0, {0, 0, 1000});
        set(0, CUE, 1);
        // The head is projected first, the eight trail points after it.
        u32 n = 0;
        project = [&](V3) { return Proj{0, 0, n++ == 0 ? c.head_depth : c.trail_depth}; };
        pass();
        EXPECT_EQ(links(), c.links) << c.what;
    }
    // A head size of 1 pixel at d 25600 with a long enough ordering table; odd sizes reach further right.
    setup();
    // Depth 25600 needs entry 3200, which the usual 1024 entries would reject, so the table length
    // is raised for the size checks.
    psx_write_half(kOtLength, 4000);
    spawn(0, 0, {0, 0, 1000});
    set(0, CUE, 1);
    u32 n = 0;
    project = [&](V3) { return Proj{9, 9, n++ == 0 ? 25600 : 5}; };
    pass();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0], S("rect", 9, 9, 1, 1));
    setup();
    psx_write_half(kOtLength, 4000);
    spawn(0, 0, {0, 0, 1000});
    set(0, CUE, 1);
    n = 0;
    project = [&](V3) { return Proj{9, 9, n++ == 0 ? 8533 : 5}; };  // 25600 / 8533 = 3
    pass();
    ASSERT_FALSE(draws.empty());
    // Half of 3 rounds down to 1, so the square starts at 8 and covers pixels 8 to 10 around the
    // point at 9.
    EXPECT_EQ(draws[0], S("rect", 8, 8, 3, 3));
}

TEST_F(ProjectilePass, TrailTintCarriedToKind2) {
    // Kind 2 sets no tint: it takes the colour of the record drawn before it in the pass, or the
    // caller's s7 when none.
    struct Case {
        const char* what;
        s32 first_kind;  // record 0; -1 for none
        const char* tint;
    };
    const Case cases[] = {
        {"after kind 0", 0, "808080"},
        {"after kind 1", 1, "2040ff"},
        {"after a kind-3 streak", 3, "c000"},
        {"after a kind-5 streak", 5, "c0c0"},
        {"first of the pass: the caller's s7", -1, "6017"},
    };
    for (const Case& c : cases) {
        setup();
        if (c.first_kind >= 0) {
            spawn(0, c.first_kind, {0, 0, 1000});
            set(0, CUE, 1);
        }
        // Records are handled in index order, so whatever record 0 left in s7 is still there when
        // record 1 is drawn.
        spawn(1, 2, {0, 0, 1000});
        set(1, CUE, 1);
        project = [](V3) { return Proj{0, 0, 3000}; };
        pass();
        ASSERT_GE(draws.size(), 6u) << c.what;
        // The last call comes from the ribbon of record 1. After a streak the tint is the streak's
        // own colour, although the last quads of that streak were linked with ffffff.
        EXPECT_EQ(draws.back(), S("link", 6, 1, c.tint, "2e", 3000 >> 3)) << c.what;
        EXPECT_EQ(ctx.gpr[23], 0x6017u) << c.what << ": s7 restored for the caller";
    }
}

// The tail is projected from position - velocity x age, with the age held to 15 at most. For kind
// 4 at age 40 the z is 5000 + 60 x 15 = 5900. There is no lower limit: age -2 with z velocity -10
// puts the tail at 5000 - 20 = 4980.
TEST_F(ProjectilePass, StreakTailAndColour) {
    struct Case {
        const char* what;
        s32 kind, age;
        V3 pos, vel, tail;
        const char* colour;
    };
    const Case cases[] = {
        {"kind 4, age 40: 15 steps back, red", 4, 40, {0, 0, 5000}, {0, 0, -60}, {0, 0, 5900}, "c0"},
        {"kind 3, age 3: 3 steps back, green", 3, 3, {100, -50, 5000}, {7, 8, -9}, {79, -74, 5027}, "c000"},
        {"kind 5, age 15, yellow", 5, 15, {0, 0, 5000}, {1, 1, 1}, {-15, -15, 4985}, "c0c0"},
        {"negative age is used as it stands", 3, -2, {0, 0, 5000}, {0, 0, -10}, {0, 0, 4980}, "c000"},
    };
    for (const Case& c : cases) {
        // Step 0 freezes the age as well as the position, so the tail can be worked out from the
        // values just written.
        setup(0);  // no motion in this pass: the head stays at pos
        spawn(0, c.kind, c.pos, c.vel, 150);
        set(0, AGE, c.age);
        project = [](V3 p) { return Proj{p.x, p.y, 3000}; };
        pass();
        ASSERT_EQ(projected.size(), 2u) << c.what;
        EXPECT_EQ(projected[1].x, c.tail.x) << c.what;
        EXPECT_EQ(projected[1].y, c.tail.y) << c.what;
        EXPECT_EQ(projected[1].z, c.tail.z) << c.what;
        // A streak is seven quads of three calls each: shape, texture and link.
        ASSERT_EQ(draws.size(), 21u) << c.what;
        EXPECT_EQ(draws[2], S("link", 6, 1, c.colour, "2e", (3000 + 3000) / 16 - 100)) << c.what;
    }
}

TEST_F(ProjectilePass, StreakQuads) {
    // Head (100, 80) at depth 2000, tail (40, 20) at depth 1000, H 256: d = 3000 / 16 - 100 = 87,
    // wh = 50 x 256 / 2000 = 6, wt = 10 x 256 / 1000 = 2.
    setup();
    spawn(0, 3, {0, 0, 5000}, {0, 0, -10}, 150);
    set(0, AGE, 5);
    u32 n = 0;
    project = [&](V3) { return n++ == 0 ? Proj{100, 80, 2000} : Proj{40, 20, 1000}; };
    pass();
    // The divisions drop the remainder: 12800 / 2000 = 6.4 gives 6, and 2560 / 1000 = 2.56 gives
    // 2. The wider quads add 1 at the head and 2 at the tail and link one entry deeper, at d + 1,
    // while the head square links at d - 2.
    const s32 d = 87, wh = 6, wt = 2;
    const std::vector<std::string> want = {
        S("points", 100 - wh, 80, 100 + wh, 80, 40 - wt, 20, 40 + wt, 20), S("uv", 0xA8, 0x92, 0, 0x1B),
        S("link", 6, 1, "c000", "2e", d),
        S("points", 100 - wh - 1, 80, 100 + wh + 1, 80, 40 - wt - 2, 20, 40 + wt + 2, 20),
        S("uv", 0xA8, 0x92, 0, 0x1B), S("link", 6, 0, "c000", "2e", d + 1),
        S("points", 100, 80 - wh, 100, 80 + wh, 40, 20 - wt, 40, 20 + wt), S("uv", 0xA8, 0x92, 0, 0x1B),
        S("link", 6, 1, "c000", "2e", d),
        S("points", 100, 80 - wh - 1, 100, 80 + wh + 1, 40, 20 - wt - 2, 40, 20 + wt + 2),
        S("uv", 0xA8, 0x92, 0, 0x1B), S("link", 6, 0, "c000", "2e", d + 1),
        S("rect", 100 - 3, 80 - 3, wh, wh), S("uv", 0x20, 0x82, 0x14, 0x14), S("link", 6, 1, "ffffff", "2e", d - 2),
        S("points", 100 - wh, 80, 100 + wh, 80, 40 - wt, 20, 40 + wt, 20), S("uv", 0, 0xB4, 0, 0),
        S("link", 6, 3, "ffffff", "2e", d),
        S("points", 100, 80 - wh, 100, 80 + wh, 40, 20 - wt, 40, 20 + wt), S("uv", 0, 0xB4, 0, 0),
        S("link", 6, 3, "ffffff", "2e", d),
    };
    EXPECT_EQ(draws, want);
    EXPECT_EQ(field(0, ACTIVE), 1);
    // A head depth of 0 counts as 1: wh = 50 x H.
    setup(0);
    spawn(0, 3, {0, 0, 5000}, {0, 0, -10}, 150);
    n = 0;
    // The two depths still average out inside the drawing window, (0 + 4000) / 16 - 100 = 150, so
    // the streak is drawn and the division by the head depth is really reached.
    project = [&](V3) { return n++ == 0 ? Proj{0, 0, 0} : Proj{0, 0, 4000}; };
    pass();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0], S("points", -50 * 256, 0, 50 * 256, 0, 0, 0, 0, 0)) << "wt = 2560 / 4000 = 0";
}

// Streaks hit within 59 pixels of the centre on both axes and are freed once more than 500 past
// the player. The draw window applies to d, the depth sum / 16 - 100: 17808 / 16 - 100 = 1013 is
// drawn and 1014 is not, so with 1024 entries the accepted range is 11 to 1013. A streak outside
// it stays live.
TEST_F(ProjectilePass, StreakHitPassAndDepthWindow) {
    struct Case {
        const char* what;
        s32 z, dx, dy, depth;  // player at z 0; head offset from the screen centre; both depths
        bool hit, freed;
        u32 links;
    };
    const Case cases[] = {
        {"59 right, 59 up, one before the player: hit", -1, 59, -59, 3000, true, true, 0},
        {"60 right: no hit", -1, 60, 0, 3000, false, false, 7},
        {"60 up: no hit", -1, 0, -60, 3000, false, false, 7},
        {"at the player's z: never a hit", 0, 0, 0, 3000, false, false, 7},
        {"501 past: freed", -501, 100, 0, 3000, false, true, 0},
        {"500 past: stays", -500, 100, 0, 3000, false, false, 7},
        {"d 1013 with 1024 entries: drawn", 5000, 0, 0, 8904, false, false, 7},
        {"d 1014: not drawn, stays", 5000, 0, 0, 8912, false, false, 0},
        {"d 10: not drawn", 5000, 0, 0, 880, false, false, 0},
        {"d 11: drawn", 5000, 0, 0, 888, false, false, 7},
    };
    for (const Case& c : cases) {
        setup(0);
        // The player's x and y differ from the shot's (1, 2), so the expected effect at (7, -8)
        // proves that streaks place it at the player, unlike kinds 0 to 2.
        poke16(kPlayer, 7), poke16(kPlayer + 2, -8), poke16(kPlayer + 4, 0);
        spawn(0, 5, {1, 2, c.z}, {0, 0, 0}, 150);
        project = [&](V3) { return Proj{160 + c.dx, 120 + c.dy, c.depth}; };
        pass();
        EXPECT_EQ(field(0, ACTIVE), c.freed ? 0 : 1) << c.what;
        EXPECT_EQ(played, c.hit ? S("effect", 7, -8, 1000, 1, 30) + S("damage", 2) : "") << c.what;
        EXPECT_EQ(half(kShake), c.hit ? 20 : 0) << c.what;
        EXPECT_EQ(half(kFlash), c.hit ? 15 : 0) << c.what;
        EXPECT_EQ(links(), c.links) << c.what;
    }
}

TEST_F(ProjectilePass, ResumedAtEveryBlockEnd) {
    // Calls setup itself, so every run starts from the same memory, seed, projection and empty
    // logs; otherwise the states could not be compared.
    const auto mix = [this] {
        // Step 2 makes the motion visible, and counter 3 is a multiple of 3, so the trail shift of
        // kinds 0 to 2 is part of the mix too.
        setup(2, 3);
        poke16(kPlayer + 4, 1000);
        spawn(0, 0, {10, 20, 1500}, {1, 2, -3});            // approach burst, head and ribbon
        spawn(1, 1, {0, 0, 3000}, {0, 0, -5});              // homes on its aim point
        set(1, TARGET, 200), set(1, TARGET + 2, -200);
        spawn(3, 4, {5, 5, 3000}, {0, 0, -60}, 150);         // a drawn streak
        set(3, AGE, 40);
        spawn(4, 2, {0, 0, 2500}, {0, 0, -5});              // kind 2 after the streak's colour
        spawn(6, 3, {0, 0, 999}, {0, 0, 0}, 150);            // a streak hit
        spawn(7, 0, {0, 0, 5000}, {0, 0, 0}, 0);             // life out
        // Only record 6 sits at z 999. It has no velocity, so its head and tail both land on the
        // screen centre, just past the player at z 1000, and the hit path runs. The other points
        // get a third of their z as depth, which keeps record 3's streak in the window: (960 +
        // 1260) / 16 - 100 = 38.
        project = [](V3 p) {
            return p.z == 999 ? Proj{160, 120, 3000} : Proj{p.x, p.y, std::clamp(p.z / 3, 0, 65535)};
        };
    };
    const u32 n = every_block_end("a mixed pass", mix, [this] { pass(); }, [this] { return state(); });
    // Guards against a hollow success: a pass that ended early or skipped the records would offer
    // far fewer block ends to stop at.
    EXPECT_GE(n, 100u);
}

}  // namespace
}  // namespace game_test
