// Cursor target selection, the state machine's entry, the shot on the entity
// under the cursor with the pickup launch step, and pickup collection, on the
// harness: rand, the sound request, the score award, the pickup launch, the
// sine, the projection and the state machine played.
#include "loop/loop_fixture.h"

namespace game_test {
namespace {

// Lays out boxes, entities or pickups in guest RAM, runs one guest routine on them and checks the
// RAM and the recorded calls afterwards. The boxes lead to entity records 64 bytes apart, and the
// cursor position decides which box, and so which entity, is acted on. A shot that destroys its
// entity also runs the launch step, which counts down kLaunchCount and redraws it from rand after
// a launch. Where a fixture has a prepare function, it has to run before the case's own pokes, as
// it would overwrite them.
constexpr u32 kEnt0 = 0x8008BEC0u, kEnt1 = kEnt0 + 64, kEnt2 = kEnt0 + 128;

// A starting radius of 40 is not a value the selection writes, so 256 afterwards shows that a new
// target was taken, and 40 that nothing was written.
class Targets : public LoopMachine {
protected:
    void prepare() {
        for (u32 i = 0; i < 4; ++i) box(i, 0, 0, -1, -1, 0);
        poke32(kTarget, 0xFFFFFFFFu);
        poke32(kRadius, 40);
        calls.clear();
    }
};

// Both edges belong to a box: box 0 spans x 10 to 100, so 10 and 100 hit and 9 falls through to
// box 1. Boxes are tried in list order and the first match wins, even if a later one is the
// current target. The radius goes to 256 only when the target changes, so staying on one entity
// does not restart it.
TEST_F(Targets, TheFirstBoxUnderTheCursorIsTheTarget) {
    struct Case {
        const char* what;
        s32 count;
        s16 x, y;
        u32 target_before, want_target, want_radius;
    } cases[] = {
        {"inside the first box", 3, 50, 50, 0xFFFFFFFFu, kEnt0, 256},
        {"left edge", 3, 10, 50, 0xFFFFFFFFu, kEnt0, 256},
        {"right edge", 3, 100, 50, 0xFFFFFFFFu, kEnt0, 256},
        {"top edge", 3, 50, 20, 0xFFFFFFFFu, kEnt0, 256},
        {"bottom edge", 3, 50, 80, 0xFFFFFFFFu, kEnt0, 256},
        {"one left of the box: the second", 3, 9, 50, 0xFFFFFFFFu, kEnt1, 256},
        {"overlap: the first in list order", 3, 90, 70, kEnt1, kEnt0, 256},
        {"the same entity again: radius kept", 3, 50, 50, kEnt0, kEnt0, 40},
        {"only in the second box", 3, 150, 120, 0xFFFFFFFFu, kEnt1, 256},
        {"no box: nothing changes", 3, 300, 10, kEnt2, kEnt2, 40},
        {"reversed box never matches", 3, -30, 5, 0xFFFFFFFFu, 0xFFFFFFFFu, 40},
        {"past the count", 2, -30, 5, 0xFFFFFFFFu, 0xFFFFFFFFu, 40},
        {"count 0", 0, 50, 50, 0xFFFFFFFFu, 0xFFFFFFFFu, 40},
        {"negative count", -3, 50, 50, 0xFFFFFFFFu, 0xFFFFFFFFu, 40},
    };
    for (const Case& c : cases) {
        prepare();
        box(0, 10, 20, 100, 80, kEnt0);
        box(1, 0, 0, 200, 200, kEnt1);
        box(2, -10, 0, -40, 10, kEnt2);  // left edge past the right one
        box(3, -50, 0, 0, 10, kEnt2);    // past a count of 3 only when the count is 2
        // Box 3 also contains (-30, 5), so with a count of 3 a loop running one box too far would
        // change the target. The count is signed: -3 has to mean an empty list, not a huge one.
        poke32(kBoxCount, (u32)c.count);
        cursor(c.x, c.y);
        poke32(kTarget, c.target_before);
        run(kSelect);
        EXPECT_EQ(ram32(kTarget), c.want_target) << c.what;
        EXPECT_EQ(ram32(kRadius), c.want_radius) << c.what;
        EXPECT_TRUE(calls.empty()) << c.what;
    }
}

TEST_F(Targets, LeftAtEveryBlockEnd) {
    every_block_end(
        "target selection",
        [this] {
            prepare();
            box(0, 10, 20, 100, 80, kEnt0);
            box(1, 0, 0, 200, 200, kEnt1);
            poke32(kBoxCount, 2);
            cursor(150, 150);
        },
        [this] { run(kSelect); }, [this] { return dump(kTarget, 4) + dump(kRadius, 4); });
}

// The played state machine works from v1 instead of reading kSmCount, so the countdown moves on
// correctly only if the entry loaded it. seen_v1 grows by one value per call, while seen_regs
// keeps just the latest call's registers.
class StateEntry : public LoopMachine {
protected:
    std::vector<s32> seen_v1;
    std::vector<u32> seen_regs;
    void SetUp() override {
        LoopMachine::SetUp();
        // The state machine's countdown step: v1 as its entry loaded it.
        play(kStateMachine, [this](GameMachine&) {
            const s32 v1 = (s32)ctx.gpr[3];
            seen_v1.push_back(v1);
            // These are a0 to a3, ra and sp. The entry has to hand them on as its caller left
            // them; a frame or a call of its own would show here as a changed sp or ra.
            seen_regs = {ctx.gpr[4], ctx.gpr[5], ctx.gpr[6], ctx.gpr[7], ctx.gpr[31], ctx.gpr[29]};
            if (v1 > 0) poke32(kSmCount, (u32)(v1 - (s32)ram32(kFrameStep)));
        });
    }
};

TEST_F(StateEntry, LoadsTheCountdownIntoV1AndRunsOnIntoTheStateMachine) {
    poke32(kSmCount, 5);
    poke32(kFrameStep, 2);
    std::vector<s32> after;
    for (int pass = 0; pass < 4; ++pass) {
        ctx.gpr[28] = kGp;
        run(kSmEntry, {0x11u, 0x22u, 0x33u, 0x44u});
        after.push_back((s32)ram32(kSmCount));
        EXPECT_EQ(seen_regs, (std::vector<u32>{0x11u, 0x22u, 0x33u, 0x44u, 0u, 0x801FFF00u})) << pass;
    }
    // With a step of 2 the countdown runs 5, 3, 1, -1. It steps past zero without being held
    // there, and then stays, since a value not above zero is left alone.
    EXPECT_EQ(seen_v1, (std::vector<s32>{5, 3, 1, -1}));
    EXPECT_EQ(after, (std::vector<s32>{3, 1, -1, -1}));
    EXPECT_EQ(calls_to(kStateMachine).size(), 4u);
    // Paused: a frame step of 0 keeps the countdown.
    poke32(kFrameStep, 0);
    poke32(kSmCount, 7);
    run(kSmEntry);
    EXPECT_EQ(ram32(kSmCount), 7u);
}

class Shots : public LoopMachine {
protected:
    std::vector<std::vector<s16>> launch_targets;
    void SetUp() override {
        LoopMachine::SetUp();
        play_rand();
        play_silent({kSound, kAward});
        // The target is passed by address in a1, so its three halfwords are copied during the
        // call; the recorded arguments hold just the pointer.
        play(kLaunch, [this](GameMachine&) {
            const u32 b = ctx.gpr[5];
            launch_targets.push_back({rams16(b), rams16(b + 2), rams16(b + 4)});
        });
    }
    // An entity record: hit points, destroyed flag, hit and state countdowns.
    void entity(u32 e, s16 hp, s16 destroyed, s16 hit_count, s16 state_count) {
        put_bytes(e, std::vector<u8>(64, 0));
        poke16(e, 11), poke16(e + 2, 22), poke16(e + 4, 33);
        poke16(e + 0x22, (u16)hp);
        poke16(e + 0x30, (u16)destroyed);
        poke16(e + 0x28, (u16)hit_count);
        poke16(e + 0x38, (u16)state_count);
        // The shot writes 100 here when it pushes the entity back, so a 7 afterwards means the
        // field was left alone.
        poke16(e + 0x20, 7);
    }
    // The first box lies inside the second, so a cursor at (20, 20) is in both and one at (80, 80)
    // in the second alone. A launch countdown of 4 lets a single step be seen without a launch.
    void prepare() {
        calls.clear();
        launch_targets.clear();
        rands.clear();
        box(0, 10, 10, 50, 50, kEnt0);
        box(1, 0, 0, 100, 100, kEnt1);
        poke32(kBoxCount, 2);
        entity(kEnt0, 3, 0, 0, 0);
        entity(kEnt1, 3, 0, 0, 0);
        poke16(kFocus, 100), poke16(kFocus + 2, (u16)-1200), poke16(kFocus + 4, (u16)-4500);
        poke32(kLaunchCount, 4);
    }
};

// Damage is taken off only while hit points are above zero, and the result may go below it: 1 - 2
// = -1. At zero or less the entity is marked destroyed; the award and the launch step come only
// when that mark is new, so shooting it again earns nothing. The push-back needs both countdowns
// at zero, while the hit countdown is set to 5 in every case.
TEST_F(Shots, HitReactionSoundsDamageAndDestruction) {
    struct Case {
        const char* what;
        s16 hp, destroyed, hit_count, state_count;
        u32 damage;
        s16 want_hp, want_destroyed, want_push;
        bool award;
    } cases[] = {
        {"3 hit points, damage 1", 3, 0, 0, 0, 1, 2, 0, 100, false},
        {"1 hit point, damage 2", 1, 0, 0, 0, 2, -1, 1, 100, true},
        {"2 hit points, damage 2", 2, 0, 0, 0, 2, 0, 1, 100, true},
        {"0 hit points: destroyed, none taken off", 0, 0, 0, 0, 1, 0, 1, 100, true},
        {"already destroyed: nothing earned", -1, 1, 0, 0, 2, -1, 1, 100, false},
        {"hit countdown running: no push-back", 3, 0, 2, 0, 1, 2, 0, 7, false},
        {"state countdown running: no push-back", 3, 0, 0, 9, 1, 2, 0, 7, false},
    };
    for (const Case& c : cases) {
        prepare();
        entity(kEnt0, c.hp, c.destroyed, c.hit_count, c.state_count);
        cursor(20, 20);
        // The first two draws set the pitches of the two sounds, as 900 less the low nine bits:
        // 1FFh gives 900 - 511 = 389, and 8000h, with those bits clear, gives 900.
        rands = {0x1FF, 0x8000, 0, 0};
        ctx.gpr[28] = kGp;
        run(kShot, {c.damage});
        EXPECT_EQ(rams16(kEnt0 + 0x22), c.want_hp) << c.what;
        EXPECT_EQ(rams16(kEnt0 + 0x30), c.want_destroyed) << c.what;
        EXPECT_EQ(rams16(kEnt0 + 0x20), c.want_push) << c.what;
        EXPECT_EQ(rams16(kEnt0 + 0x28), 5) << c.what;
        const auto sounds = calls_to(kSound);
        ASSERT_EQ(sounds.size(), 2u) << c.what;
        EXPECT_EQ(sounds[0].a[0], 2u);
        EXPECT_EQ(sounds[0].a[1], 0xFFFFFFFFu);
        EXPECT_EQ(sounds[0].a[2], 389u) << "rand 0x1FF gives the lowest pitch";
        EXPECT_EQ(sounds[1].a[2], 900u) << "rand 0x8000 gives the highest";
        EXPECT_EQ(sounds[0].a[3], 0u);
        const auto awards = calls_to(kAward);
        EXPECT_EQ(awards.size(), c.award ? 1u : 0u) << c.what;
        if (c.award) {
            EXPECT_EQ(awards[0].a[0], 100u);
            EXPECT_EQ(ram32(kLaunchCount), 3u) << c.what << ": one launch step";
        } else {
            EXPECT_EQ(ram32(kLaunchCount), 4u) << c.what;
        }
        EXPECT_EQ(rams16(kEnt1 + 0x22), 3) << c.what << ": the second box's entity is untouched";
    }
}

TEST_F(Shots, NoBoxUnderTheCursorOrAnEmptyListDoesNothing) {
    for (s32 count : {2, 0, -1}) {
        prepare();
        poke32(kBoxCount, (u32)count);
        // 101 is one past the second box's right edge. For the counts 0 and -1 the cursor is
        // inside both boxes, so only the count can stop the shot.
        cursor(count == 2 ? 101 : 20, 20);
        run(kShot, {2});
        EXPECT_TRUE(calls.empty()) << count;
        EXPECT_EQ(rams16(kEnt0 + 0x22), 3);
        EXPECT_EQ(rams16(kEnt1 + 0x22), 3);
        EXPECT_EQ(rams16(kEnt0 + 0x28), 0);
    }
    // The second box when the cursor is only in it.
    prepare();
    cursor(80, 80);
    run(kShot, {1});
    EXPECT_EQ(rams16(kEnt1 + 0x22), 2);
    EXPECT_EQ(rams16(kEnt0 + 0x22), 3);
}

// The countdown drops by one and a launch follows at zero or below, so 0 launches just as 1 does.
// The first draw gives the kind from its low two bits, the second the next countdown as 3 plus its
// low two bits: 7FFEh gives kind 2, 7FFFh gives 3 + 3 = 6 and 0004h gives 3 + 0 = 3. Without a
// launch rand is not called.
TEST_F(Shots, TheLaunchStepCountsDownThenLaunchesTowardsTheFocusPoint) {
    struct Case {
        u32 count_before;
        std::deque<u32> rands;
        bool launch;
        u32 kind, count_after;
    } cases[] = {
        {1, {0x7FFE, 0x7FFF}, true, 2, 6},
        {0, {0x0001, 0x0004}, true, 1, 3},
        {2, {}, false, 0, 1},
        {5, {}, false, 0, 4},
    };
    for (const Case& c : cases) {
        prepare();
        poke32(kLaunchCount, c.count_before);
        rands = c.rands;
        ctx.gpr[28] = kGp;
        run(kLaunchEntry, {kEnt2});
        EXPECT_EQ(ram32(kLaunchCount), c.count_after) << c.count_before;
        const auto launches = calls_to(kLaunch);
        ASSERT_EQ(launches.size(), c.launch ? 1u : 0u) << c.count_before;
        if (!c.launch) {
            EXPECT_TRUE(calls_to(kRand).empty());
            continue;
        }
        EXPECT_EQ(launches[0].a[0], kEnt2) << "from the entity's position";
        EXPECT_EQ(launches[0].a[2], c.kind);
        // The target is the focus point moved by -2500 in y and +2500 in z: -1200 - 2500 = -3700
        // and -4500 + 2500 = -2000.
        EXPECT_EQ(launch_targets.back(), (std::vector<s16>{100, -3700, -2000}));
    }
    // The shot that destroys with countdown 1 launches; the pickup launch
    // finding no free record still has the countdown redrawn.
    prepare();
    entity(kEnt0, 1, 0, 0, 0);
    poke32(kLaunchCount, 1);
    cursor(20, 20);
    // This shot draws four times, in this order: two pitches, the kind (3) and the new countdown
    // (3 + 1 = 4).
    rands = {0, 0, 3, 1};
    run(kShot, {2});
    ASSERT_EQ(calls_to(kLaunch).size(), 1u);
    EXPECT_EQ(calls_to(kLaunch)[0].a[2], 3u);
    EXPECT_EQ(ram32(kLaunchCount), 4u);
}

TEST_F(Shots, LeftAtEveryBlockEnd) {
    every_block_end(
        "shot",
        [this] {
            prepare();
            entity(kEnt0, 1, 0, 0, 0);
            poke32(kLaunchCount, 1);
            cursor(20, 20);
            rands = {5, 6, 7, 8};
        },
        [this] { run(kShot, {2}); },
        [this] { return dump(kEnt0, 64) + dump(kLaunchCount, 4) + dump_calls(); });
}

// proj is the screen point and depth the played projection hands back, so a case can change them
// without touching the record. Positioning a record takes two sine calls and testing it against
// the cursor takes a projection, so the call counts show how far each record got.
class Pickups : public LoopMachine {
protected:
    struct Projected {
        s16 sx, sy;
        s32 sz;
    } proj{160, 120, 1000};
    std::vector<std::vector<s16>> projected_points;
    void SetUp() override {
        LoopMachine::SetUp();
        play_silent({kSound, kAward});
        // The sine: a0 itself, so the position shows which arguments it took.
        play(kSine, [this](GameMachine&) { ctx.gpr[2] = ctx.gpr[4]; });
        play(kProject, [this](GameMachine&) {
            const u32 p = ctx.gpr[4], r = ctx.gpr[5];
            projected_points.push_back({rams16(p), rams16(p + 2), rams16(p + 4)});
            poke16(r, (u16)proj.sx);
            poke16(r + 2, (u16)proj.sy);
            poke32(r + 4, (u32)proj.sz);
        });
    }
    void pickup(u32 i, s16 active, s16 t, s16 kind, s16 life) {
        const u32 p = kPickups + 28 * i;
        put_bytes(p, std::vector<u8>(28, 0));
        // The heights 77 and 88 have no part in the expected y, which comes from the bob and the
        // arc alone; a routine that used them would miss it.
        poke16(p, 1000), poke16(p + 2, 77), poke16(p + 4, 2000);
        poke16(p + 8, 3000), poke16(p + 0xA, 88), poke16(p + 0xC, -2000);
        poke16(p + 0x10, (u16)active);
        poke16(p + 0x12, (u16)t);
        poke16(p + 0x14, (u16)kind);
        poke16(p + 0x16, (u16)life);
    }
    void prepare() {
        for (u32 i = 0; i < 8; ++i) pickup(i, 0, 0, 0, 0);
        calls.clear();
        projected_points.clear();
        proj = {160, 120, 1000};
        poke32(kVblank, 3);
        poke16(kDistSetting, 250);  // side 400 * 250 / 1000 = 100, half 50
        poke16(kHealth, 30);
        poke32(kHealthCount, 0);
        cursor(160, 120);
    }
};

TEST_F(Pickups, NothingActiveMakesNoCall) {
    prepare();
    run(kCollect);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Pickups, InFlightBothSinesNoProjection) {
    prepare();
    pickup(2, 1, 128, 0, 500);
    run(kCollect);
    const auto sines = calls_to(kSine);
    ASSERT_EQ(sines.size(), 2u);
    EXPECT_EQ(sines[0].a[0], 3u * 64) << "the vertical-blank counter times 64";
    EXPECT_EQ(sines[1].a[0], 128u * 8);
    EXPECT_TRUE(calls_to(kProject).empty());
    EXPECT_NE(rams16(kPickups + 28 * 2 + 0x10), 0);
}

// The square's side is 400 times the distance setting over the depth, and half of it, rounded
// down, is the reach to each side, ends included: 100000 / 1000 = 100 reaches 50, so x from 110 to
// 210 hits. Kind 3 adds 10 health up to a limit of 64, so 60 becomes 64, and sets kHealthCount to
// 60. Kind 5 earns nothing but is still collected.
TEST_F(Pickups, LandedPositionSquareAndKinds) {
    struct Case {
        const char* what;
        s16 kind;
        s16 cx, cy;
        s32 sz;
        s16 health;
        bool collected;
        std::vector<u32> awards;
        s16 want_health;
        u32 want_count;
    } cases[] = {
        {"kind 0", 0, 160, 120, 1000, 30, true, {100}, 30, 0},
        {"kind 1", 1, 160, 120, 1000, 30, true, {200}, 30, 0},
        {"kind 2", 2, 160, 120, 1000, 30, true, {500}, 30, 0},
        {"kind 3, health 50", 3, 160, 120, 1000, 50, true, {}, 60, 60},
        {"kind 3, health 60", 3, 160, 120, 1000, 60, true, {}, 64, 60},
        {"kind 5", 5, 160, 120, 1000, 30, true, {}, 30, 0},
        {"left edge", 0, 110, 120, 1000, 30, true, {100}, 30, 0},
        {"right edge", 0, 210, 170, 1000, 30, true, {100}, 30, 0},
        {"one past the left edge", 0, 109, 120, 1000, 30, false, {}, 30, 0},
        {"one past the bottom edge", 0, 160, 171, 1000, 30, false, {}, 30, 0},
        {"one past the top edge", 0, 160, 69, 1000, 30, false, {}, 30, 0},
        {"depth 0 taken as 1: a huge square", 0, 160 + 30000, 120, 0, 30, true, {100}, 30, 0},
        {"depth 3000: side 33, half 16", 0, 176, 120, 3000, 30, true, {100}, 30, 0},
        {"depth 3000: one past", 0, 177, 120, 3000, 30, false, {}, 30, 0},
    };
    for (const Case& c : cases) {
        prepare();
        pickup(1, 1, 256, c.kind, 10);
        proj.sz = c.sz;
        poke16(kHealth, (u16)c.health);
        cursor(c.cx, c.cy);
        run(kCollect);
        ASSERT_EQ(projected_points.size(), 1u) << c.what;
        // x and z at the target, y the bob and the arc: sine(192) * 80 >> 12,
        // less 1000, less sine(2048) * 2500 >> 12.
        const s16 want_y = (s16)((192 * 80 >> 12) - 1000 - (2048 * 2500 >> 12));
        // With the played sine, want_y is 3 - 1000 - 1250 = -2247. At t = 256 the flight is
        // complete, so the start's x and z drop out.
        EXPECT_EQ(projected_points[0], (std::vector<s16>{3000, want_y, -2000})) << c.what;
        std::vector<u32> awards;
        for (const GuestCall& a : calls_to(kAward)) awards.push_back(a.a[0]);
        EXPECT_EQ(awards, c.awards) << c.what;
        const auto sounds = calls_to(kSound);
        EXPECT_EQ(sounds.size(), c.collected ? 5u : 0u) << c.what;
        for (const GuestCall& s : sounds) {
            EXPECT_EQ(s.a[0], 9u);
            EXPECT_EQ(s.a[1], 0xFFFFFFFFu);
            EXPECT_EQ(s.a[2], 0u);
            EXPECT_EQ(s.a[3], 0u);
        }
        EXPECT_EQ(rams16(kPickups + 28 + 0x10), c.collected ? 0 : 1) << c.what;
        EXPECT_EQ(rams16(kHealth), c.want_health) << c.what;
        EXPECT_EQ(ram32(kHealthCount), c.want_count) << c.what;
    }
}

TEST_F(Pickups, MidFlightPositionAndOnlyTheFirstOfTwoUnderTheCursor) {
    prepare();
    pickup(0, 1, 64, 0, 500);   // in flight: position only
    pickup(3, 1, 256, 0, 0);    // landed, no life left
    pickup(4, 1, 256, 1, 90);   // collected
    pickup(6, 1, 256, 2, 90);   // also under the cursor: left for the next call
    run(kCollect);
    // Records 0, 3 and 4 were positioned (two sines each); only 4 projected.
    EXPECT_EQ(calls_to(kSine).size(), 6u);
    ASSERT_EQ(projected_points.size(), 1u);
    EXPECT_EQ(calls_to(kAward).size(), 1u);
    EXPECT_EQ(calls_to(kAward)[0].a[0], 200u);
    EXPECT_EQ(rams16(kPickups + 28 * 4 + 0x10), 0);
    EXPECT_EQ(rams16(kPickups + 28 * 6 + 0x10), 1);
    EXPECT_EQ(rams16(kPickups + 28 * 3 + 0x10), 1);
}

TEST_F(Pickups, PositionInFlightShiftsArithmetically) {
    // One record in flight from (1000, _, 2000) to (-1000, _, -2000) at t = 100;
    // its position is left in the frame (sp - 80 + 0x10) and not projected.
    prepare();
    pickup(5, 1, 100, 0, 500);
    poke16(kPickups + 28 * 5 + 8, (u16)-1000);
    run(kCollect);
    EXPECT_TRUE(projected_points.empty());
    // The 80-byte frame lies below the starting sp, and its contents are still in RAM after the
    // return. With one record active, no later record overwrites the point.
    const u32 pos = 0x801FFF00u - 80 + 0x10;
    // -200000 / 256 is -781.25, which the shift takes down to -782, giving 218; a division
    // rounding toward zero would give 219.
    EXPECT_EQ(rams16(pos), 1000 + (-2000 * 100 >> 8)) << "218: the shift rounds down";
    EXPECT_EQ(rams16(pos + 2), (192 * 80 >> 12) - 1000 - (800 * 2500 >> 12));
    EXPECT_EQ(rams16(pos + 4), 2000 + (-4000 * 100 >> 8));
}

TEST_F(Pickups, LeftAtEveryBlockEnd) {
    every_block_end(
        "pickup collection",
        [this] {
            prepare();
            pickup(0, 1, 30, 0, 500);
            // A landed pickup of kind 3 with health at 60 takes the run through projection,
            // collection and the health limit, after record 0 has taken the in-flight path.
            pickup(2, 1, 256, 3, 90);
            poke16(kHealth, 60);
        },
        [this] { run(kCollect); },
        [this] { return dump(kPickups, 28 * 8) + dump(kHealth, 2) + dump(kHealthCount, 4) + dump_calls(); });
}

}  // namespace
}  // namespace game_test
