// The flyer state machine on the harness, entered through the top-level
// loop's one-word entry: the projectile spawner, the sound and effect
// requests are played and logged (or the real spawner over a full table),
// the random numbers are the real routine, the attack handler table is the
// stand-in disc's. Cases of the per-flyer update, the glides and wander
// targets, the burst step, the attack decision and the five handlers through
// the table, the fall and ground impact, the spawner, and the walk left at
// every block end and resumed in both carriages.
#include <functional>
#include <set>
#include <sstream>

#include "harness/game_machine.h"
#include "runtime/dispatch/dispatch.h"

// The last test calls both functions directly instead of going through the dispatcher, so it can
// choose which carriage runs a block. The starting block is the one in ctx->pc, which must be set
// before the call.
extern "C" void func_8001C128(CPUState* ctx);
extern "C" void psx_alias_body_8001C128(CPUState* ctx, u32 entry);

namespace game_test {
namespace {

constexpr u32 kEntry = 0x8001C124u;
constexpr u32 kSpawnShot = 0x8001EC80u, kRandom = 0x8002788Cu, kSound = 0x800141B0u, kEffect = 0x800271C4u;
constexpr u32 kAngle = 0x8002E7E8u, kSqrt = 0x8002E0A8u, kMatrix = 0x8002E558u;
constexpr u32 kFlyers = 0x8008BEC0u, kPlayer = 0x8008B8A0u, kSeed = 0x80094CA8u, kKindParams = 0x800721E8u,
              kSpawnChance = 0x80072248u, kProjectiles = 0x8008C0C0u;
constexpr u32 kFrameStep = 0x8007B9FCu, kFrameCounter = 0x8007BB20u, kCooldown = 0x8007BB68u,
              kCooldownBase = 0x8007BB4Cu, kStage = 0x8007BA60u, kRemaining = 0x8007BAB8u, kTotal = 0x8007BA70u,
              kSpawnTimer = 0x8007BAC4u, kSpawnInterval = 0x8007BAA0u, kShake = 0x8007B940u, kFlash = 0x8007B998u,
              kOutcome = 0x8007BAB0u, kOutcomeTimer = 0x8007BB44u, kMessageTimer = 0x8007BB34u,
              kMessageIndex = 0x8007BB00u, kMessageColour = 0x8007BAE4u;
// FlyerRecord fields.
constexpr u32 PX = 0x00, PY = 0x02, PZ = 0x04, RX = 0x08, RY = 0x0A, RZ = 0x0C, TX = 0x10, TY = 0x12, TZ = 0x14,
              AX = 0x18, AY = 0x1A, AZ = 0x1C, AW = 0x1E, SPEED = 0x20, HP = 0x22, SLOT = 0x24, HOVER = 0x26,
              FLASH = 0x28, ARRIVING = 0x2A, ATTACKED = 0x2C, FALLING = 0x30, KIND = 0x32, LIFE = 0x34,
              RETARGET = 0x36, HOLD = 0x38, LEAVING = 0x3A, BLEFT = 0x3C, BDELAY = 0x3E;

// Host-side copy of the guest's random number routine, used to predict what the guest draws. It
// stays in step only if next() is called once for each guest draw, in the guest's order, starting
// from the seed that setup() pokes.
struct Rand {
    u32 seed;
    s32 next() {
        // The u32 arithmetic wraps modulo 2^32, which the generator relies on. The result is bits
        // 16 to 30 of the new seed, so it lies in 0 to 0x7FFF and the callers mask it further.
        seed = seed * 0x41C64E6Du + 0x3039u;
        return (s32)((seed >> 16) & 0x7FFFu);
    }
};

// Formats a call as text: S("shot", 1, -2) gives "shot(1,-2)". The stubs and the expected strings
// both go through it, so a log comparison checks order, count and arguments at once. Pass s32
// values, because a u8 would be streamed as a character.
template <typename... A>
std::string S(const char* name, A... a) {
    std::ostringstream s;
    s << name << "(";
    // The separator is empty for the first argument and a comma after that. The comma fold
    // evaluates from left to right, which keeps the arguments in order.
    const char* sep = "";
    ((s << sep << a, sep = ","), ...);
    s << ")";
    return s.str();
}

// Each case calls setup(), places records with quiet() and set(), runs frame() one or more times,
// then reads guest memory, the log and the recorded calls. setup() must come first because it
// resets the machine and would discard anything poked earlier.
class FlyerRoutine : public GameMachine {
protected:
    static constexpr u32 kStartSeed = 0x0BADF00Du;
    std::string log;  // shots, sounds and effects, in order
    // Read inside setup(), so it must be set before that call. With the real spawner running,
    // shots no longer appear in the log and have to be counted from the recorded calls.
    bool real_spawner = false;

    // Stores the low 16 bits, low byte first. A negative value works through its two's complement:
    // -1500 is 0xFA24 and is written as 0x24, 0xFA.
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    // The casts through u16 and s16 sign-extend the halfword, so the bytes 0x24, 0xFA read back as
    // -1500. An expected bit pattern with its top bit set must therefore be cast to s16 before it
    // is compared.
    s32 half(u32 a) const { return (s16)(u16)(ram8(a) | ram8(a + 1) << 8); }
    s32 word(u32 a) const { return (s32)ram32(a); }
    // Records are 0x40 bytes apart and the table has eight, so i must stay within 0 to 7. Nothing
    // here checks the range.
    static u32 rec(u32 i) { return kFlyers + 0x40 * i; }
    s32 f(u32 i, u32 off) const { return half(rec(i) + off); }
    void set(u32 i, u32 off, s32 v) { poke16(rec(i) + off, (u32)v); }

    // Fresh machine: no flyer, cooldown 0, base 100, stage 1, spawn timer far off, frame step 1.
    void setup(s32 step = 1) {
        reset_game();
        ctx.gpr[28] = 0x8007B888u;
        // The saved registers s0 to s7, and fp below, get distinct values. state() prints them, so
        // a register that a resumed run fails to restore shows up as a difference.
        for (u32 r = 16; r <= 23; ++r) ctx.gpr[r] = 0x5000u + r;
        ctx.gpr[30] = 0x5030u;
        log.clear();
        poke32(kSeed, kStartSeed);
        poke32(kFrameStep, (u32)step);
        poke32(kCooldownBase, 100);
        poke32(kStage, 1);
        poke32(kRemaining, 50), poke32(kTotal, 50);
        // Far more than the frame steps these tests add up to, so no spawn, and none of its random
        // draws, disturbs a case. Tests that want a spawn poke a small timer after setup().
        poke32(kSpawnTimer, 100000);
        poke32(kSpawnInterval, 40);
        // The player's position doubles as the default shot target. The fourth halfword, 0x77, is
        // there so that the burst-start test can tell whether eight bytes were copied to the aim
        // point or just six.
        poke16(kPlayer, 7), poke16(kPlayer + 2, (u32)-8), poke16(kPlayer + 4, 9), poke16(kPlayer + 6, 0x77);
        // Reads argument registers a0 to a3 at the moment of the call. The stubs capture this
        // lambda by value because they run after setup() has returned, when a reference to it
        // would dangle.
        const auto arg = [this](u32 i) { return (s32)ctx.gpr[4 + i]; };
        if (real_spawner) {
            ctx.cop0[12] |= 0x40000000u;  // the GTE usable
            let_run(kSpawnShot), let_run(kAngle), let_run(kSqrt), let_run(kMatrix);
        } else {
            // The first two arguments are pointers to halfword vectors in the guest's frame. They
            // are read during the call because a volley reuses the same two vectors for its next
            // shot.
            play(kSpawnShot, [=, this](GameMachine&) {
                const u32 o = ctx.gpr[4], t = ctx.gpr[5];
                log += S("shot", half(o), half(o + 2), half(o + 4), half(t), half(t + 2), half(t + 4), arg(2));
            });
        }
        play(kSound, [=, this](GameMachine&) { log += S("sound", arg(0), (s32)(s8)arg(1), arg(2), arg(3)); });
        // The fifth argument does not fit in a0 to a3. It is read from the caller's stack at sp +
        // 16, the o32 position for it.
        play(kEffect, [=, this](GameMachine&) {
            log += S("effect", arg(0), arg(1), arg(2), arg(3), (s32)ram32(ctx.gpr[29] + 16));
        });
        // The real generator runs, so the guest seed advances as in the game and Rand can follow
        // it. The calls are still recorded, which is what random_draws() counts.
        let_run(kRandom);
    }
    // A flyer that does nothing by itself: roaming on its target, attack used, timers far off.
    void quiet(u32 i, s32 kind = 0, s32 x = 100, s32 y = -1500, s32 z = 2000) {
        // Clearing the whole record first leaves the arriving, leaving, falling, flash, hold and
        // burst fields at 0, so a test sets just the field it is about. SLOT is the index plus
        // one; 0 would mark the record as free.
        put_bytes(rec(i), std::vector<u8>(0x40, 0));
        set(i, PX, x), set(i, PY, y), set(i, PZ, z), set(i, RX, 0x400);
        set(i, TX, x), set(i, TY, y), set(i, TZ, z);
        set(i, HP, 3), set(i, SLOT, (s32)i + 1), set(i, KIND, kind), set(i, LIFE, 1000), set(i, RETARGET, 1000);
        set(i, ATTACKED, 1);
    }
    // One pass of the whole routine. Guest memory, the log and the recorded calls carry over from
    // one frame() to the next until the next setup().
    void frame() { run(kEntry); }
    // Counts the draws since the last setup(), not those of the last frame: five frames with one
    // roll each give 5.
    u32 random_draws() const {
        u32 n = 0;
        for (const GuestCall& c : calls) n += c.callee == kRandom;
        return n;
    }
    // Flattens everything the routine may change into one string, so that two runs can be compared
    // with a single equality. If the routine gains another global to write, add its address here,
    // or the resume and carriage tests will not notice a difference in it.
    std::string state() const {
        std::ostringstream s;
        s << std::hex << "sp=" << ctx.gpr[29] << " fp=" << ctx.gpr[30];
        for (u32 r = 16; r <= 23; ++r) s << " s" << r - 16 << "=" << ctx.gpr[r];
        s << " flyers=";
        // The cast to int makes each byte print as a number. The hex setting above stays in force
        // for everything streamed after it.
        for (u8 b : bytes_at(kFlyers, 0x200)) s << (int)b << ",";
        for (u32 a : {kCooldown, kRemaining, kSpawnTimer, kOutcome, kOutcomeTimer, kMessageTimer, kMessageIndex,
                      kMessageColour, kSeed})
            s << " " << a << "=" << ram32(a);
        s << " shake=" << half(kShake) << " flash=" << half(kFlash) << " log=" << log;
        return s.str();
    }
};

TEST_F(FlyerRoutine, PerFlyerTimers) {
    // Push-back: speed 1 at step 2 moves z back by 2 and leaves -1; nothing more on the next pass.
    setup(2);
    // Position z is 2000 from quiet(), so a push of 1 times step 2 gives 1998. The speed goes to 1
    // - 2 = -1 rather than stopping at 0, and a speed that is not positive pushes no further.
    quiet(0);
    set(0, SPEED, 1);
    frame();
    EXPECT_EQ(f(0, PZ), 1998);
    EXPECT_EQ(f(0, SPEED), -1);
    frame();
    EXPECT_EQ(f(0, PZ), 1998);
    // A frame step of 0: step-scaled timers and positions stay; the flash drops, rot_x eases.
    setup(0);
    quiet(0);
    set(0, SPEED, 50), set(0, FLASH, 3), set(0, LIFE, 100), set(0, RETARGET, 10), set(0, HOVER, 7);
    frame();
    EXPECT_EQ(f(0, PZ), 2000);
    EXPECT_EQ(f(0, SPEED), 50);
    EXPECT_EQ(f(0, LIFE), 100);
    EXPECT_EQ(f(0, RETARGET), 10);
    EXPECT_EQ(f(0, FLASH), 2);
    EXPECT_EQ(f(0, RX), 0x31C);
    EXPECT_EQ(f(0, HOVER), 7) << "no hover count while the flash runs";
    // rot_x over five flash passes, then back by eighths; a held flyer only counts its hold timer.
    setup(3);
    quiet(0);
    set(0, FLASH, 5), set(0, HOLD, 1000), set(0, LIFE, 77);
    // While the flash runs, each pass halves the gap to 0x238, rounding down: 1024, 796, 682, 625,
    // 596, 582. At 625 the gap is 57 and the move is 29. After that an eighth of the gap to 0x400
    // is added: 582 + 442/8 = 637, which is 0x27D. The frame step of 3 scales the hold timer but
    // not this easing.
    const s32 want[] = {0x31C, 0x2AA, 0x271, 0x254, 0x246, 0x27D, 0x2AD, 0x2D7};
    for (s32 k = 0; k < 8; ++k) {
        frame();
        EXPECT_EQ(f(0, RX), want[k]) << "pass " << k + 1;
        EXPECT_EQ(f(0, HOLD), 1000 - 3 * (k + 1));
    }
    // The life timer stands still while the flyer is held. The hover count below reaches 3 because
    // the last three of the eight passes have no flash, and it grows by one per pass whatever the
    // step.
    EXPECT_EQ(f(0, LIFE), 77);
    EXPECT_EQ(f(0, HOVER), 3);
    // A falling flyer is not held: it falls.
    setup(1);
    quiet(0);
    set(0, HOLD, 10), set(0, FALLING, 1);
    frame();
    EXPECT_EQ(f(0, HOLD), 10);
    // Falling adds 20 per unit of step, so y grows towards the ground at 0: -1500 + 20 = -1480.
    EXPECT_EQ(f(0, PY), -1480);
    // The cooldown counts down while positive: 3 at step 2 gives 1, -1, then stays.
    setup(2);
    poke32(kCooldown, 3);
    for (const s32 c : {1, -1, -1}) {
        frame();
        EXPECT_EQ(word(kCooldown), c);
    }
}

TEST_F(FlyerRoutine, Glides) {
    struct Case {
        const char* what;
        s32 step, divisor;
        s32 arriving, leaving;
        s32 pos_x, pos_y, pos_z, tgt_x, tgt_y, tgt_z, rot_z;
        s32 x_after, y_after, z_after, rot_z_after, slot_after, arriving_after;
    };
    // The move is the gap divided by the divisor, then limited, then scaled by the step. In the
    // third row the gap is 2000, the quotient 200 is cut to 50, and 50 x 2 takes y from -3000 to
    // -2900. In the second row -200 is not limited, so y moves by -400. A quotient of 4 does not
    // move a roaming flyer but still moves an arriving one.
    const Case cases[] = {
        {"roaming y: a gap of 99 at divisor 20 gives no move", 1, 20, 0, 0, 0, -1500, 0, 0, -1401, 0, 0, 0, -1500,
         0, 0, 1, 0},
        {"roaming y: -2000 at divisor 10 is not clamped", 2, 10, 0, 0, 0, -1000, 0, 0, -3000, 0, 0, 0, -1400, 0, 0,
         1, 0},
        {"roaming y: +2000 at divisor 10 moves 50 x step", 2, 10, 0, 0, 0, -3000, 0, 0, -1000, 0, 0, 0, -2900, 0,
         0, 1, 0},
        {"roaming z: at most 50", 1, 10, 0, 0, 0, -1500, 0, 0, -1500, 3000, 0, 0, -1500, 50, 0, 1, 0},
        {"roaming x: bank 450 + 22 x 2", 2, 10, 0, 0, 0, -1500, 0, 300, -1500, 0, 450, 60, -1500, 0, 494, 1, 0},
        {"roaming x: bank 494 stays", 2, 10, 0, 0, 0, -1500, 0, 300, -1500, 0, 494, 60, -1500, 0, 494, 1, 0},
        {"roaming x: leftward bank", 1, 10, 0, 0, 0, -1500, 0, -1000, -1500, 0, -454, -50, -1500, 0, -476, 1, 0},
        {"roaming x clamp -50", 1, 10, 0, 0, 0, -1500, 0, -1000, -1500, 0, -455, -50, -1500, 0, -455, 1, 0},
        {"small x gap: bank -10 stays", 1, 10, 0, 0, 0, -1500, 0, 40, -1500, 0, -10, 0, -1500, 0, -10, 1, 0},
        {"small x gap: bank 10 becomes 9", 1, 10, 0, 0, 0, -1500, 0, -40, -1500, 0, 10, 0, -1500, 0, 9, 1, 0},
        {"arriving: at most 60 x step", 2, 10, 1, 0, 0, -5000, 0, 0, -1500, 0, 0, 0, -4880, 0, 0, 1, 1},
        {"arriving: q 4 moves and arrives", 1, 10, 1, 0, 0, -1540, 0, 0, -1500, 0, 0, 0, -1536, 0, 0, 1, 0},
        {"arriving from below rises unlimited", 1, 10, 1, 0, 0, 0, 0, 0, -2000, 0, 0, 0, -200, 0, 0, 1, 1},
        {"leaving: z arrived, freed after one more y step", 1, 10, 0, 1, 5, -1500, -2990, 0, -4500, -3000, 0, 5,
         -1560, -2991, 0, 0, 0},
        {"divisor 0 (outside the game's data): q -1 for a gap above 0, no move, no crash", 1, 0, 0, 0, 0, -1500,
         0, 500, -1000, 500, 7, 0, -1500, 0, 6, 1, 0},
        {"divisor 0 while arriving: q -1 moves up 1 and arrives", 1, 0, 1, 0, 0, -1540, 0, 0, -1500, 0, 0, 0, -1541,
         0, 0, 1, 0},
        {"leaving: at least -60 on z and y", 1, 10, 0, 1, 5, -1500, 2000, 0, -4500, -3000, 0, 5, -1560, 1940, 0, 1,
         0},
    };
    for (const Case& c : cases) {
        setup(c.step);
        // Overwrites the glide divisor of kind 0, the kind quiet() uses by default. It has to
        // follow setup(), which restores the machine, and it must not leak into a case that
        // expects the disc's table.
        poke32(kKindParams + 8, (u32)c.divisor);
        quiet(0);
        set(0, ARRIVING, c.arriving), set(0, LEAVING, c.leaving);
        set(0, PX, c.pos_x), set(0, PY, c.pos_y), set(0, PZ, c.pos_z);
        set(0, TX, c.tgt_x), set(0, TY, c.tgt_y), set(0, TZ, c.tgt_z), set(0, RZ, c.rot_z);
        frame();
        EXPECT_EQ(f(0, PX), c.x_after) << c.what;
        EXPECT_EQ(f(0, PY), c.y_after) << c.what;
        EXPECT_EQ(f(0, PZ), c.z_after) << c.what;
        EXPECT_EQ(f(0, RZ), c.rot_z_after) << c.what;
        EXPECT_EQ(f(0, SLOT), c.slot_after) << c.what;
        EXPECT_EQ(f(0, ARRIVING), c.arriving_after) << c.what;
        // A roaming flyer's rot_y is half of the updated rot_z. The shift rounds down, so -455
        // gives -228. The arriving and leaving glides are left out of this check.
        if (!c.arriving && !c.leaving) {
            EXPECT_EQ(f(0, RY), c.rot_z_after >> 1) << c.what;
        }
        // The timers from quiet() are far from running out and its attack is already used, so
        // neither a wander target nor an attack roll may draw a number here.
        EXPECT_EQ(random_draws(), 0u) << c.what;
    }
    // Life out: leaving starts with the exit targets, x kept.
    setup();
    quiet(0);
    set(0, LIFE, 0), set(0, TX, 123);
    frame();
    EXPECT_EQ(f(0, LEAVING), 1);
    EXPECT_EQ(f(0, TX), 123);
    EXPECT_EQ(f(0, TY), -4500);
    EXPECT_EQ(f(0, TZ), -3000);
}

TEST_F(FlyerRoutine, WanderTargets) {
    // A retarget timer out draws five numbers: the new target and timer; a burst does not move the flyer.
    for (const bool burst : {false, true}) {
        setup();
        quiet(0, 1);
        set(0, RETARGET, 0), set(0, TX, 900), set(0, TY, -1000), set(0, TZ, 100);
        if (burst) set(0, BLEFT, 3), set(0, BDELAY, 50);
        frame();
        Rand r{kStartSeed};
        // The order of these draws is the contract: two for x, one for y, one for z and one for
        // the timer. Separate initialisers run in order, which calls inside a single expression
        // would not guarantee.
        const s32 r1 = r.next(), r2 = r.next(), r3 = r.next(), r4 = r.next(), r5 = r.next();
        EXPECT_EQ(random_draws(), 5u) << burst;
        // The range is -2559 to 2560: up to 4095 from the first draw, plus 0 or 1024 from the
        // second, less 2559. The y target below spans -2023 to -1000 and the z target -2000 to
        // 2095.
        EXPECT_EQ(f(0, TX), (r1 & 0xFFF) + (r2 & 0x400) - 2559) << burst;
        EXPECT_EQ(f(0, TY), -1000 - (r3 & 0x3FF)) << burst;
        EXPECT_EQ(f(0, TZ), (r4 & 0xFFF) - 2000) << burst;
        EXPECT_EQ(f(0, RETARGET), 50 + (r5 & 0xF)) << burst << ": retarget time of kind 1";
        // The glide still uses the old target: the gap of 800 gives the capped move of 50. The
        // freshly drawn target does not affect this frame, and a burst suppresses the move
        // altogether.
        EXPECT_EQ(f(0, PX), burst ? 100 : 100 + 50) << burst << ": the roaming glide moves toward x 900";
    }
    // A burst stops the retarget timer.
    setup();
    quiet(0);
    set(0, RETARGET, 30), set(0, BLEFT, 2), set(0, BDELAY, 50);
    frame();
    EXPECT_EQ(f(0, RETARGET), 30);
}

TEST_F(FlyerRoutine, AttacksThroughTheHandlerTable) {
    struct Case {
        const char* what;
        s32 kind;
        std::string shots;  // the spawner calls
        // Used as zero or nonzero: any nonzero value makes the loop expect the same two sounds.
        u32 sounds;
        s32 burst_left, burst_delay;
    };
    // Flyer at (100, -1500, 2000), player at (7, -8, 9).
    const Case cases[] = {
        {"kind 0: single shot", 0, S("shot", 100, -1800, 2000, 7, -8, 9, 0), 2, 0, 0},
        {"kind 3 shares the single shot", 3, S("shot", 100, -1800, 2000, 7, -8, 9, 0), 2, 0, 0},
        {"kind 1: twin shot", 1,
         S("shot", 0, -1800, 2000, -93, -8, 9, 1) + S("shot", 200, -1800, 2000, 107, -8, 9, 1), 2, 0, 0},
        {"kind 2: triple shot", 2,
         S("shot", 0, -1800, 2000, -93, -8, 9, 1) + S("shot", 200, -1800, 2000, 107, -8, 9, 1) +
             S("shot", 100, -1800, 2000, 7, 92, 9, 1),
         2, 0, 0},
        {"kind 4: long burst start", 4, "", 0, 6, 10},
        {"kind 5: rapid burst start", 5, "", 0, 15, 5},
        {"kind 6: no handler", 6, "", 0, 0, 0},
        {"kind -1: no handler", -1, "", 0, 0, 0},
    };
    // Shots start 300 above the flyer, hence -1500 - 300 = -1800. The twin shot shifts origin and
    // target together by 100 on x, so 100 and 7 become 0 and -93, then 200 and 107. The third shot
    // of the triple keeps x and aims 100 further along y: -8 + 100 = 92.
    for (const Case& c : cases) {
        setup();
        quiet(0);
        set(0, KIND, c.kind), set(0, ATTACKED, 0);
        set(0, AW, 0x1111);
        frame();
        EXPECT_EQ(f(0, ATTACKED), 1) << c.what;
        EXPECT_EQ(word(kCooldown), 250) << c.what << ": base + 150";
        std::string want = c.shots;
        if (c.sounds) {
            Rand r{kStartSeed};
            // The first sound takes 0 to 255 as its third argument and the second takes -255 to 0.
            // Both draws go into variables first, because the two S() calls joined by + have no
            // fixed order of evaluation.
            const s32 p1 = r.next() & 0xFF, p2 = r.next() & 0xFF;
            want += S("sound", 5, -1, p1, 0) + S("sound", 5, -1, p2 - 255, 0);
        }
        EXPECT_EQ(log, want) << c.what;
        EXPECT_EQ(f(0, BLEFT), c.burst_left) << c.what;
        EXPECT_EQ(f(0, BDELAY), c.burst_delay) << c.what;
        if (c.burst_left) {
            // Starting a burst stores the player's position as the aim point that the later shots
            // use. All eight bytes are compared, so AW must become 0x77; the other kinds must
            // leave the 0x1111 marker alone.
            EXPECT_EQ(bytes_at(rec(0) + AX, 8), bytes_at(kPlayer, 8)) << c.what << ": the aim point, fourth halfword too";
        } else {
            EXPECT_EQ(f(0, AW), 0x1111) << c.what;
        }
    }
}

TEST_F(FlyerRoutine, AttackDecision) {
    // Cooldown 0: the first eligible flyer attacks without a roll; later records get no pass.
    setup();
    quiet(0);                      // attack used
    quiet(2);
    set(2, ATTACKED, 0);           // eligible
    quiet(3);
    set(3, ATTACKED, 0), set(3, SPEED, 40);
    // Taken before the frame. Record 3 has a push-back speed of 40 that any pass would lower, so
    // an unchanged copy proves that the walk stopped at the attack of record 2.
    const auto rec3 = bytes_at(rec(3), 0x40);
    frame();
    EXPECT_EQ(f(0, LIFE), 999);
    EXPECT_EQ(f(2, ATTACKED), 1);
    EXPECT_EQ(bytes_at(rec(3), 0x40), rec3) << "record 3 gets no pass in that frame";
    EXPECT_EQ(random_draws(), 2u) << "the two shot sounds only";
    frame();
    EXPECT_EQ(f(3, SPEED), 39) << "its timers resume in the next frame";
    // A positive cooldown with chance 0: one draw per pass and never an attack.
    setup();
    // The word at +12 is the attack chance of kind 0, which a roll has to beat while the cooldown
    // is positive. The cooldown of 100 falls by 1 per frame, so it stays positive over all five
    // frames.
    poke32(kKindParams + 12, 0);
    poke32(kCooldown, 100);
    quiet(0);
    set(0, ATTACKED, 0);
    for (int k = 0; k < 5; ++k) frame();
    EXPECT_EQ(f(0, ATTACKED), 0);
    EXPECT_EQ(random_draws(), 5u);
    // Chance 256 passes any roll; an attack already used stops after the roll; the arriving and
    // leaving glides and a flyer without hit points never reach the roll.
    struct Case {
        const char* what;
        // Field 0 means that nothing is changed, since the loop tests it for nonzero. The offset 0
        // itself, PX, therefore cannot be set through this table.
        u32 field;
        s32 value, attacked_after;
        u32 draws;
    };
    // An eligible flyer makes three draws: its roll and one for each of the two attack sounds.
    // With the attack already used, the roll is still made and is the single draw.
    for (const Case c : {Case{"eligible", 0, 0, 1, 3}, Case{"attack used", ATTACKED, 1, 1, 1},
                         Case{"leaving", LEAVING, 1, 0, 0}, Case{"arriving", ARRIVING, 1, 0, 0},
                         Case{"no hit points", HP, 0, 0, 0}}) {
        setup();
        poke32(kKindParams + 12, 256);
        poke32(kCooldown, 100);
        quiet(0);
        set(0, ATTACKED, 0);
        if (c.field) set(0, c.field, c.value);
        frame();
        EXPECT_EQ(f(0, ATTACKED), c.attacked_after) << c.what;
        EXPECT_EQ(random_draws(), c.draws) << c.what;
    }
}

TEST_F(FlyerRoutine, BurstFire) {
    // Kind 4: six shots alternating +150 / -150, two sounds each, delay 6.
    setup();
    quiet(0, 4);
    set(0, BLEFT, 6), set(0, AX, 50), set(0, AY, 60), set(0, AZ, 70);
    Rand r{kStartSeed};
    // Here n is the number of shots left after this one, and its lowest bit picks the side: n = 5
    // fires at +150 and n = 4 at -150. Origin and aim point shift together, so x is 250 with
    // target 200, then -50 with target -100.
    for (s32 n = 5; n >= 0; --n) {
        set(0, BDELAY, 0);
        // The log would otherwise keep earlier shots. Rand is deliberately not restarted, because
        // the guest seed also runs on across the six shots.
        log.clear();
        frame();
        const s32 side = (n & 1) ? 150 : -150;
        const s32 p1 = r.next() & 0xFF, p2 = r.next() & 0xFF;
        EXPECT_EQ(log, S("shot", 100 + side, -1800, 2000, 50 + side, 60, 70, 4) + S("sound", 1, -1, p1, 0) +
                           S("sound", 1, -1, p2, 0))
            << "n = " << n;
        EXPECT_EQ(f(0, BDELAY), 6);
        EXPECT_EQ(f(0, BLEFT), n);
    }
    // Kind 1: one shot of kind 3 at the aim point, one sound, delay 15; kind 5: two shots, delay 2.
    setup();
    quiet(0, 1);
    set(0, BLEFT, 2), set(0, AX, 50), set(0, AY, 60), set(0, AZ, 70);
    frame();
    Rand r1{kStartSeed};
    EXPECT_EQ(log, S("shot", 100, -1800, 2000, 50, 60, 70, 3) + S("sound", 1, -1, r1.next() & 0xFF, 0));
    EXPECT_EQ(f(0, BDELAY), 15);
    setup();
    quiet(0, 5);
    set(0, BLEFT, 4), set(0, AX, 50), set(0, AY, 60), set(0, AZ, 70);
    frame();
    Rand r5{kStartSeed};
    const s32 q1 = r5.next() & 0xFF, q2 = r5.next() & 0xFF;
    // Both shots are shifted by 150 on x and aim at x 200. The upper one starts 300 above the
    // flyer and aims at 60 - 150 = -90; the lower one starts at the flyer's own height and aims at
    // 60 + 150 = 210.
    EXPECT_EQ(log, S("shot", 250, -1800, 2000, 200, -90, 70, 5) + S("shot", 250, -1500, 2000, 200, 210, 70, 5) +
                       S("sound", 1, -1, q1, 0) + S("sound", 1, -1, q2, 0));
    EXPECT_EQ(f(0, BDELAY), 2);
    // A kind without a pattern counts down without shots; a shot-down flyer fires nothing.
    setup();
    quiet(0, 2);
    set(0, BLEFT, 3);
    frame();
    EXPECT_EQ(f(0, BLEFT), 2);
    EXPECT_EQ(log, "");
    setup();
    quiet(0, 4);
    set(0, BLEFT, 3), set(0, HP, 0);
    frame();
    EXPECT_EQ(f(0, BLEFT), 3);
    // Delay 10 at step 2: the first shot on the sixth pass; a flyer in a burst does not move.
    setup(2);
    quiet(0, 4);
    set(0, BLEFT, 6), set(0, BDELAY, 10), set(0, TX, 1000);
    // The delay runs 10, 8, 6, 4, 2, 0 over the first five passes, and the shot comes on the pass
    // that finds it used up.
    for (int pass = 1; pass <= 6; ++pass) {
        log.clear();
        frame();
        EXPECT_EQ(log.find("shot") != std::string::npos, pass == 6) << "pass " << pass;
    }
    EXPECT_EQ(f(0, PX), 100);
}

TEST_F(FlyerRoutine, ShotsAtTheirCallSites) {
    // Every guest call of a burst shot or an attack, in order: callee, arguments (the shot's
    // origin and target are the frame's vectors at sp + 0x28 and sp + 0x30) and return
    // address. The shots' return addresses that are named are held exactly; any other call
    // must return inside its own code (the burst step, or the handlers up to the attack end)
    // and after the call before it. The kind-4 burst's shot is the one shot with no named site.
    const std::set<u32> named = {0x8001C348u, 0x8001C474u, 0x8001C510u, 0x8001CBD8u,
                                 0x8001CC70u, 0x8001CCBCu, 0x8001CD0Cu};
    // The expected text lists the calls in order as callee, arguments and "@" with the return
    // address. A named address is spelt out, and "@code" stands for any other address inside the
    // expected range.
    struct Case {
        const char* what;
        s32 kind;
        bool burst;  // a running burst (else an attack with the cooldown at 0)
        const char* calls;
    };
    const Case cases[] = {
        {"kind-1 burst", 1, true, "shot(3)@8001c348 rand@code sound(1,-1,0)@code"},
        {"kind-4 burst", 4, true,
         "shot(4)@code rand@code sound(1,-1,0)@code rand@code sound(1,-1,0)@code"},
        {"kind-5 burst", 5, true,
         "shot(5)@8001c474 shot(5)@8001c510 rand@code sound(1,-1,0)@code rand@code sound(1,-1,0)@code"},
        {"single shot", 0, false, "shot(0)@8001cd0c rand@code sound(5,-1,0)@code rand@code sound(5,-1,0)@code"},
        {"twin shot", 1, false,
         "shot(1)@8001cbd8 shot(1)@8001cd0c rand@code sound(5,-1,0)@code rand@code sound(5,-1,0)@code"},
        {"triple shot", 2, false,
         "shot(1)@8001cc70 shot(1)@8001ccbc shot(1)@8001cd0c rand@code sound(5,-1,0)@code rand@code "
         "sound(5,-1,0)@code"},
    };
    for (const Case& c : cases) {
        setup();
        quiet(0, c.kind);
        if (c.burst) {
            set(0, BLEFT, 2);
        } else {
            set(0, ATTACKED, 0);
        }
        std::vector<u32> shot_sp;
        // Replaces the logging stub from setup() to record the stack pointer at each shot, which
        // the recorded arguments do not hold. It refers to a local vector, and the next setup()
        // installs a new stub before guest code runs again.
        play(kSpawnShot, [&shot_sp, this](GameMachine&) { shot_sp.push_back(ctx.gpr[29]); });
        frame();
        const u32 lo = c.burst ? 0x8001C27Cu : 0x8001CB48u, hi = c.burst ? 0x8001C548u : 0x8001CDB0u;
        std::ostringstream got;
        u32 shots = 0, last_ra = lo;
        // The two lists are read with the same index, so the test stops here if their lengths
        // differ.
        ASSERT_EQ(calls.size(), entered.size()) << c.what;
        for (size_t i = 0; i < calls.size(); ++i) {
            const GuestCall& g = calls[i];
            const u32 ra = entered[i].ra;
            if (i) got << " ";
            if (g.callee == kSpawnShot) {
                const u32 sp = shot_sp.at(shots++);
                EXPECT_EQ(g.a[0], sp + 0x28) << c.what << ": origin";
                EXPECT_EQ(g.a[1], sp + 0x30) << c.what << ": target";
                got << "shot(" << (s32)g.a[2] << ")";
            } else if (g.callee == kRandom) {
                got << "rand";
            } else if (g.callee == kSound) {
                // The third argument is left out because it comes from the random draw and its
                // value is checked elsewhere.
                got << "sound(" << (s32)g.a[0] << "," << (s32)g.a[1] << "," << (s32)g.a[3] << ")";
            } else {
                got << std::hex << "0x" << g.callee << std::dec;
            }
            // Starting from the low end of the range, the return addresses must strictly rise.
            // This catches calls made out of order even where the text says just "@code".
            EXPECT_GT(ra, last_ra) << c.what << ": call " << i << " returns before the one ahead of it";
            last_ra = ra;
            if (named.count(ra)) {
                got << "@" << std::hex << ra << std::dec;
            } else if (ra > lo && ra <= hi) {
                got << "@code";
            } else {
                // The question mark matches none of the expected strings, so a call from outside
                // the range fails with its address visible.
                got << "@0x" << std::hex << ra << std::dec << "?";
            }
        }
        EXPECT_EQ(got.str(), c.calls) << c.what;
    }
}

TEST_F(FlyerRoutine, VolleyWithEveryProjectileInUse) {
    real_spawner = true;
    setup();
    // Marks all 128 records, 140 bytes apart, as in use. The snapshot below then shows that the
    // real spawner wrote nothing when it found no free one.
    for (u32 i = 0; i < 128; ++i) poke16(kProjectiles + 140 * i + 0x38, 1);
    const auto table = bytes_at(kProjectiles, 128 * 140);
    quiet(0, 2);
    set(0, ATTACKED, 0);
    frame();
    EXPECT_EQ(bytes_at(kProjectiles, 128 * 140), table);
    u32 spawns = 0;
    for (const GuestCall& c : calls) spawns += c.callee == kSpawnShot;
    EXPECT_EQ(spawns, 3u);
    Rand r{kStartSeed};
    const s32 p1 = r.next() & 0xFF, p2 = r.next() & 0xFF;
    // The attack costs the same with a full table: both sounds play and the cooldown is set,
    // although none of the three spawn calls placed a shot.
    EXPECT_EQ(log, S("sound", 5, -1, p1, 0) + S("sound", 5, -1, p2 - 255, 0));
    EXPECT_EQ(word(kCooldown), 250);
}

TEST_F(FlyerRoutine, FallAndImpact) {
    struct Case {
        const char* what;
        s32 step, y, remaining, stage;
        s32 y_after, slot_after, remaining_after, outcome;
    };
    const Case cases[] = {
        {"-20 lands at 0 at step 1", 1, -20, 5, 1, 0, 0, 4, 0},
        {"-21 is still above", 1, -21, 5, 1, -1, 5, 5, 0},
        {"step 2 drops 40", 2, -41, 5, 1, -1, 5, 5, 0},
        {"the last one at stage 12: stage clear", 1, -10, 1, 12, 0, 0, 0, 3},
        {"the last one at stage 13", 1, -10, 1, 13, 0, 0, 0, 4},
        {"below 0 clears again", 1, -10, 0, 2, 0, 0, -1, 3},
    };
    for (const Case& c : cases) {
        setup(c.step);
        poke32(kRemaining, (u32)c.remaining);
        poke32(kStage, (u32)c.stage);
        // Record 4 carries slot number 5, so a slot_after of 5 means the flyer is still there and
        // 0 means it has been freed.
        quiet(4, 0, 300, c.y, 700);
        set(4, FALLING, 1), set(4, RZ, 10);
        frame();
        EXPECT_EQ(f(4, PY), c.y_after) << c.what;
        EXPECT_EQ(f(4, SLOT), c.slot_after) << c.what;
        EXPECT_EQ(f(4, RX), 0x300) << c.what;
        // The spin is 26 per unit of step, so step 2 gives 10 + 52 = 62. The drop of rot_x from
        // 0x400 to 0x300 is the same at both steps.
        EXPECT_EQ(f(4, RZ), 10 + 26 * c.step) << c.what;
        EXPECT_EQ(word(kRemaining), c.remaining_after) << c.what;
        const bool impact = c.slot_after == 0;
        EXPECT_EQ(log, impact ? S("effect", 300, 0, 700, 1, 30) : "") << c.what;
        EXPECT_EQ(half(kShake), impact ? 20 : 0) << c.what;
        EXPECT_EQ(half(kFlash), impact ? 15 : 0) << c.what;
        EXPECT_EQ(word(kOutcome), c.outcome) << c.what;
        EXPECT_EQ(word(kOutcomeTimer), c.outcome ? 0x200 : 0) << c.what;
        EXPECT_EQ(word(kMessageTimer), c.outcome ? 0x800 : 0) << c.what;
        EXPECT_EQ(word(kMessageIndex), c.outcome ? 2 : 0) << c.what;
        EXPECT_EQ(ram32(kMessageColour), c.outcome ? 0x00408080u : 0u) << c.what;
    }
}

TEST_F(FlyerRoutine, Spawner) {
    struct Case {
        const char* what;
        s32 stage, in_use, chance, remaining, timer, step;
        bool spawns;
        // Busy records roll too, so with two flyers in use the third roll is the one that succeeds
        // on a free record. With chance 0 all eight are rolled.
        u32 tried;  // records rolled
    };
    const Case cases[] = {
        {"stage 1: a third flyer", 1, 2, 256, 50, 0, 1, true, 3},
        {"stage 1: at most 3", 1, 3, 256, 50, 0, 1, false, 0},
        {"stage 4: a fourth", 4, 3, 256, 50, 0, 1, true, 4},
        {"stage 4: at most 4", 4, 4, 256, 50, 0, 1, false, 0},
        {"stage 8: a fifth", 8, 4, 256, 50, 0, 1, true, 5},
        {"stage 8: at most 5", 8, 5, 256, 50, 0, 1, false, 0},
        {"not beyond the flyers still to bring down", 8, 2, 256, 2, 0, 1, false, 0},
        {"chance 0 never", 1, 0, 0, 50, 0, 1, false, 8},
        {"a timer equal to the step tries at once", 1, 0, 256, 50, 2, 2, true, 1},
        {"a timer above the step waits", 1, 0, 256, 50, 3, 2, false, 0},
    };
    for (const Case& c : cases) {
        setup(c.step);
        poke32(kStage, (u32)c.stage);
        poke32(kRemaining, (u32)c.remaining);
        poke32(kSpawnTimer, (u32)c.timer);
        poke32(kFrameCounter, 14);  // kind 14 mod 6 = 2
        // The table has six words per stage, one per kind, and stage 1 starts at word 6. The whole
        // row is set, so the chance does not depend on the chosen kind.
        for (u32 k = 0; k < 6; ++k) poke32(kSpawnChance + 4 * (6 * (u32)c.stage + k), (u32)c.chance);
        for (u32 i = 0; i < (u32)c.in_use; ++i) quiet(i);
        // Free records are filled with 0xEE so that fields the spawn writes can be told from
        // fields it leaves alone. The slot is then cleared, since a nonzero slot would make the
        // record busy.
        for (u32 i = (u32)c.in_use; i < 8; ++i) put_bytes(rec(i), std::vector<u8>(0x40, 0xEE)), set(i, SLOT, 0);
        frame();
        EXPECT_EQ(random_draws(), c.tried + (c.spawns ? 7u : 0u)) << c.what;
        const u32 i = (u32)c.in_use;
        if (!c.spawns) {
            if (i < 8) {
                EXPECT_EQ(f(i, SLOT), 0) << c.what;
            }
            // A positive timer is lowered by the step even when no spawn follows: 3 at step 2
            // leaves 1. A timer of 0 stays at 0, so the next frame tries again.
            EXPECT_EQ(word(kSpawnTimer), c.timer > 0 ? c.timer - c.step : c.timer) << c.what;
            continue;
        }
        Rand r{kStartSeed};
        // Skips the rolls spent on finding the record. v is then indexed from 1, so v[k] is the
        // k-th of the seven draws of the spawn itself.
        for (u32 k = 0; k < c.tried; ++k) r.next();
        s32 v[8];
        for (int k = 1; k <= 7; ++k) v[k] = r.next();
        EXPECT_EQ(f(i, SLOT), (s32)i + 1) << c.what;
        EXPECT_EQ(f(i, KIND), 2) << c.what;
        // Gives -1279 to 1279. The other draws give z from -3000 to -2489, a life of 500 to 755
        // and a next spawn timer of 40 to 103, the 40 being the interval set by setup().
        EXPECT_EQ(f(i, PX), (v[1] & 0x7FF) + (v[2] & 0x1FF) - 0x4FF) << c.what;
        EXPECT_EQ(f(i, PY), -5000) << c.what;
        EXPECT_EQ(f(i, PZ), (v[3] & 0x1FF) - 3000) << c.what;
        EXPECT_EQ(f(i, RX), 0x400) << c.what;
        EXPECT_EQ(f(i, TY), -1000 - (v[4] & 0x3FF)) << c.what;
        EXPECT_EQ(f(i, HP), 5) << c.what << ": hit points of kind 2";
        EXPECT_EQ(f(i, LIFE), 500 + (v[5] & 0xFF)) << c.what;
        EXPECT_EQ(word(kSpawnTimer), 40 + (v[6] & 0x3F)) << c.what;
        EXPECT_EQ(log, S("sound", 7, -1, v[7] & 0x7F, 0)) << c.what;
        for (u32 off : {RY, RZ, FLASH, HOVER, LEAVING, FALLING, ATTACKED, RETARGET, BLEFT})
            EXPECT_EQ(f(i, off), 0) << c.what << " +" << off;
        EXPECT_EQ(f(i, ARRIVING), 1) << c.what;
        for (u32 off : {TX, TZ, AX, SPEED, HOLD, BDELAY})
            EXPECT_EQ(f(i, off), (s16)0xEEEE) << c.what << ": +" << off << " kept";
    }
    // A busy record spends its successful roll; the spawn goes into the next free one.
    setup();
    poke32(kSpawnTimer, 0);
    for (u32 k = 0; k < 6; ++k) poke32(kSpawnChance + 4 * (6 + k), 256);
    quiet(0);
    frame();
    // Record 0 is busy and record 1 is free, and each costs one roll; the seven draws of the spawn
    // follow.
    EXPECT_EQ(random_draws(), 2u + 7u);
    EXPECT_EQ(f(1, SLOT), 2);
}

TEST_F(FlyerRoutine, ResumedAtEveryBlockEnd) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"a twin attack, then a spawn",
         [this] {
             quiet(0);
             set(0, SPEED, 30), set(0, FLASH, 2);
             quiet(1, 1);
             set(1, ATTACKED, 0);
             poke32(kSpawnTimer, 0);
             for (u32 k = 0; k < 6; ++k) poke32(kSpawnChance + 4 * (6 + k), 256);
         }},
        {"a burst, a wander target, a fall and a spawn",
         [this] {
             quiet(0, 5);
             set(0, BLEFT, 3), set(0, RETARGET, 0), set(0, AX, 10);
             quiet(1, 0, 5, -10, 5);
             set(1, FALLING, 1);
             quiet(2, 1);
             set(2, ARRIVING, 1), set(2, PY, -5000);
             quiet(3, 2);
             set(3, LIFE, 0);
             poke32(kRemaining, 3);
             poke32(kSpawnTimer, 2);
             for (u32 k = 0; k < 6; ++k) poke32(kSpawnChance + 4 * (6 + k), 200);
         }},
        {"a burst start",
         [this] {
             quiet(5, 4);
             set(5, ATTACKED, 0);
         }},
    };
    for (const Case& c : cases) {
        // The setup is passed in as a function so that each interrupted run can start from the
        // same state. Running setup() before arrange() matters, because arrange() overrides its
        // spawn timer.
        const u32 n = every_block_end(
            c.what,
            [&] {
                setup(2);
                c.arrange();
            },
            [this] { frame(); }, [this] { return state(); });
        // Guards against an arrangement that ends early and would pass with hardly any blocks
        // covered.
        EXPECT_GE(n, 50u) << c.what;
    }
}

TEST_F(FlyerRoutine, BothCarriagesRunTheSharedBlocksAlike) {
    // The attack end and the tail up to its first call are in both carriages: run from each of
    // their block starts with the same guest state, the routine and the body must leave the same.
    const u32 labels[] = {0x8001CD98u, 0x8001CE9Cu, 0x8001CEACu, 0x8001CEBCu, 0x8001CECCu, 0x8001CEDCu, 0x8001CEE0u,
                          0x8001CEE8u, 0x8001CEF8u, 0x8001CF08u, 0x8001CF24u, 0x8001CF38u, 0x8001CF4Cu, 0x8001D0B8u};
    // Stack pointer inside the routine's 0xF8-byte frame. When the epilogue releases the frame, sp
    // must be back at 0x801FFF00, which is checked in the loop below.
    constexpr u32 kFrame = 0x801FFF00u - 0xF8u;
    auto from_label = [&](u32 label, bool body) {
        setup();
        poke32(kSpawnTimer, 0);
        for (u32 k = 0; k < 6; ++k) poke32(kSpawnChance + 4 * (6 + k), 256);
        quiet(0);
        quiet(2);
        ctx.gpr[29] = kFrame;
        // These pokes build the stack frame that the skipped prologue would have saved: ra at
        // +0xF4, fp at +0xF0 and s0 to s7 from +0xD0 to +0xEC. The 0x7000 values let state() show
        // whether the epilogue restored them.
        poke32(kFrame + 0xF4, 0);  // saved ra: the run ends at the return
        poke32(kFrame + 0xF0, 0x7030u);
        for (u32 r = 16; r <= 23; ++r) poke32(kFrame + 0xD0 + 4 * (r - 16), 0x7000u + r);
        // Registers as the walk could hold them at these blocks, among them the table base, record
        // 1 and the end of the eight records. Starting at a label skips the code that loads them,
        // so they must be updated if the routine changes its register use.
        ctx.gpr[2] = 0, ctx.gpr[3] = kFlyers + 0x40, ctx.gpr[4] = kFlyers + 0x200;
        ctx.gpr[16] = 2, ctx.gpr[17] = kFlyers + 0x36, ctx.gpr[18] = 2, ctx.gpr[19] = kFlyers, ctx.gpr[20] = 0;
        ctx.gpr[23] = kKindParams + 8, ctx.gpr[30] = 2;
        ctx.pc = label;
        if (body)
            psx_alias_body_8001C128(&ctx, 0x8001CB48u);
        else
            func_8001C128(&ctx);
        // The saved ra of 0 makes a finished run end with pc at 0. Any other pc means the function
        // left at a guest call, and the dispatcher carries the run on to its end.
        if (ctx.pc != 0) {  // a call made: on through the dispatcher
            const u32 ra = ctx.gpr[31];
            psx_scheduler_run(&ctx);
            ctx.gpr[31] = ra;
        }
        return state();
    };
    for (u32 label : labels) {
        const std::string routine = from_label(label, false), body = from_label(label, true);
        EXPECT_EQ(body, routine) << std::hex << label;
        // Equality alone would also hold if both carriages stopped early in the same way. The
        // released stack pointer shows that the run reached the epilogue.
        EXPECT_NE(routine.find("sp=801fff00"), std::string::npos) << std::hex << label << ": " << routine;
    }
    // From the tail's start a flyer was spawned (record 1, the first free one).
    from_label(0x8001CE9Cu, true);
    EXPECT_EQ(f(1, SLOT), 2);
}

}  // namespace
}  // namespace game_test
