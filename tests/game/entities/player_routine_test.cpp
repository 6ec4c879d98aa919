// The player routine on the harness: the button test, the sound and effect
// requests, the projection and the two hit tests are played; the random
// numbers and the sine are the real routines. Cases of the entry phases (aim
// depth, a downed player's explosion, the Select shortcut), the aim steering
// (speed ramp, bank and tilt, screen clamp and edge correction, velocity
// ease, dashes), the steering of the player with its limits and sound latch,
// the fire phases (heat, mode button, both shot modes, the bomb), the frame
// end, and the routine left at every block end and resumed.
#include <algorithm>
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kPlayerRoutine = 0x8001D158u;
constexpr u32 kButton = 0x800135FCu, kRandom = 0x8002788Cu, kSine = 0x8002DEA8u, kSound = 0x800141B0u,
              kEffect = 0x800271C4u, kProject = 0x80024818u, kShotHit = 0x8001BF88u, kBonusHit = 0x8001BC74u;
constexpr u32 kSeed = 0x80094CA8u;
// The tests treat the player as one block of 0x40 bytes and the flyers as eight entries of 0x40
// bytes each, 0x200 bytes in all.
constexpr u32 kPlayer = 0x8008B8A0u, kFlyers = 0x8008BEC0u;
constexpr u32 kFrameStep = 0x8007B9FCu, kFrameCounter = 0x8007BB20u, kGameRecordPtr = 0x8007B9A8u,
              kGameRecord = 0x8007F748u, kStage = 0x8007BA60u, kOutcome = 0x8007BAB0u, kOutcomeTimer = 0x8007BB44u,
              kMessageTimer = 0x8007BB34u, kMessageIndex = 0x8007BB00u, kMessageColour = 0x8007BAE4u,
              kAimSpeed = 0x8007BA8Cu, kBank = 0x8007BB60u, kViewTilt = 0x8007BA80u, kLatch = 0x8007BB78u,
              kArmed = 0x8007BB30u, kBombTimer = 0x8007BB18u, kWidth = 0x8007B980u, kHeight = 0x8007B970u;
// Player block fields.
constexpr u32 X = 0x00, Y = 0x02, Z = 0x04, AIM_X = 0x08, AIM_Y = 0x0A, AIM_Z = 0x0C, VEL_X = 0x10, VEL_Y = 0x12,
              DASH_V = 0x18, DASH_T = 0x1A, SCR_X = 0x1C, SCR_Y = 0x1E, HEAT = 0x20, COUNT = 0x22, TIMER = 0x24,
              COOL = 0x26, SIDE = 0x28, DOWN = 0x2E, BOMBS = 0x34, MODE = 0x3C;
// Buttons.
constexpr u32 LEFT = 0x8000, RIGHT = 0x2000, UP = 0x1000, DOWN_B = 0x4000, L1 = 0x4, L2 = 0x1, R1 = 0x8, R2 = 0x2,
              SELECT = 0x100, TRIANGLE = 0x10, CROSS = 0x40;

// One sound request as decoded by sounds(); the defaulted comparison lets whole lists be compared
// in order.
struct Sound {
    s32 id, voice, pitch, pan;
    bool operator==(const Sound&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Sound& s) {
    return o << "{" << s.id << "," << s.voice << "," << s.pitch << "," << s.pan << "}";
}
// One effect request. The first four values are register arguments and the kind is the fifth
// argument, read from the stack.
struct Effect {
    s32 x, y, z, count, kind;
    bool operator==(const Effect&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Effect& e) {
    return o << "{" << e.x << "," << e.y << "," << e.z << "," << e.count << "," << e.kind << "}";
}

// The game's random-number step, from a known seed.
struct Rand {
    // Unsigned arithmetic wraps at 32 bits, as the guest's does. From 0x12345678 the first draw is
    // 2929, so a mask of 0x7F or 0xFF gives 113. Expected values must be drawn in the routine's
    // own order, since each draw moves the seed.
    u32 seed;
    s32 next() {
        seed = seed * 0x41C64E6Du + 0x3039u;
        return (s32)((seed >> 16) & 0x7FFFu);
    }
};

class PlayerRoutine : public GameMachine {
protected:
    static constexpr u32 kStartSeed = 0x12345678u;
    u32 held = 0;             // buttons held on the first pad
    s16 screen_x = 160, screen_y = 120;  // what the projection answers
    u32 projections = 0;
    std::string played;  // what the played callees were asked, in order

    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    // Sign-extends the halfword, so positions, speeds and heat below 0 compare as plain negative
    // numbers.
    s32 half(u32 a) const { return (s16)(u16)(ram8(a) | ram8(a + 1) << 8); }
    s32 word(u32 a) const { return (s32)ram32(a); }
    // Player fields are read as halfwords through here, except BOMBS and MODE, which are 32-bit
    // words and are read with word() and written with poke32.
    s32 pl(u32 off) const { return half(kPlayer + off); }
    void set_pl(u32 off, s32 v) { poke16(kPlayer + off, (u32)v); }

    // Fresh machine: player at (0, -1500, 0), display 320 x 240, frame step 1,
    // the Select shortcut disabled, no button held.
    void setup(u32 buttons = 0, s32 step = 1) {
        // The reset comes first, because everything below is written into the fresh machine. A
        // test that needs other values pokes them after setup().
        reset_game();
        ctx.gpr[28] = 0x8007B888u;
        held = buttons;
        screen_x = 160, screen_y = 120;
        projections = 0;
        played.clear();
        // Gives s0 to s7 a different mark each, so a register the routine fails to restore, or
        // restores from the wrong slot, shows up.
        for (u32 r = 16; r <= 23; ++r) ctx.gpr[r] = 0x7000u + r;
        poke32(kSeed, kStartSeed);
        poke32(kFrameStep, (u32)step);
        poke32(kGameRecordPtr, kGameRecord);
        poke32(kGameRecord + 0xDC, 0);
        poke16(kWidth, 320);
        poke16(kHeight, 240);
        set_pl(Y, -1500);
        poke32(kPlayer + BOMBS, 3);
        // An armed mode button lets the first Triangle press count; with 0 here the routine would
        // first wait for a release.
        poke32(kArmed, 1);
        // Answers 1 only when every bit of the mask is held. A single request for L1 and L2
        // together would thus fail with one of them held, while the dash cases expect either one
        // to be enough.
        play(kButton, [this](GameMachine&) {
            const u32 mask = ctx.gpr[4];
            ctx.gpr[2] = (held & mask) == mask ? 1u : 0u;
        });
        const auto logged = [this](const char* name) {
            return [this, name](GameMachine&) {
                std::ostringstream s;
                s << name << "(" << (s32)ctx.gpr[4] << "," << (s32)ctx.gpr[5] << "," << (s32)ctx.gpr[6] << ","
                  << (s32)ctx.gpr[7] << "," << (s32)ram32(ctx.gpr[29] + 16) << ")";
                played += s.str();
            };
        };
        play(kSound, logged("sound"));
        play(kEffect, logged("effect"));
        play(kShotHit, logged("hit"));
        play(kBonusHit, logged("bonus"));
        // Writes the chosen screen point as two halfwords and the word 1000 after them to the
        // address in the second argument. The aim position does not influence the answer, so a
        // test places the point at an edge just by setting screen_x and screen_y.
        play(kProject, [this](GameMachine&) {
            ++projections;
            played += "project";
            const u32 out = ctx.gpr[5];
            poke16(out, (u16)screen_x);
            poke16(out + 2, (u16)screen_y);
            poke32(out + 4, 1000);
        });
        // The real generator has to run, because the tests predict its draws with Rand and compare
        // the seed it leaves in memory.
        let_run(kRandom);
        let_run(kSine);
    }
    void frame() { run(kPlayerRoutine); }

    // Id and pan are narrowed to signed 16 bits and the voice to signed 8, so upper register bits
    // do not matter and a voice of 0xFF reads as -1. Only requests since the last calls.clear() or
    // reset are seen.
    std::vector<Sound> sounds() const {
        std::vector<Sound> out;
        for (const GuestCall& c : calls)
            if (c.callee == kSound)
                out.push_back({(s16)c.a[0], (s8)c.a[1], (s32)c.a[2], (s16)c.a[3]});
        return out;
    }
    std::vector<Effect> effects() const {
        std::vector<Effect> out;
        for (const GuestCall& c : calls)
            if (c.callee == kEffect)
                out.push_back({(s32)c.a[0], (s32)c.a[1], (s32)c.a[2], (s32)c.a[3], (s32)c.stack[0]});
        return out;
    }
    // Gives the first argument of each call to one callee, in call order. For the shot hit test
    // that argument is the damage, so the list tells both how many shots were fired and how strong
    // they were.
    std::vector<u32> calls_to(u32 callee) const {
        std::vector<u32> out;
        for (const GuestCall& c : calls)
            if (c.callee == callee) out.push_back(c.a[0]);
        return out;
    }
    u32 count(u32 callee) const { return (u32)calls_to(callee).size(); }

    // Everything the routine may change, for the re-entry comparison.
    std::string state() const {
        // Next to memory, the text holds sp, s0 to s7, the random seed and the log of played
        // calls. A draw or request that was lost or made twice around a resume therefore changes
        // the text even if the player block ends up the same.
        std::ostringstream s;
        s << std::hex << "sp=" << ctx.gpr[29];
        for (u32 r = 16; r <= 23; ++r) s << " s" << r - 16 << "=" << ctx.gpr[r];
        s << " player=";
        for (u8 b : bytes_at(kPlayer, 0x40)) s << (int)b << ",";
        s << " flyers=";
        for (u8 b : bytes_at(kFlyers, 0x200)) s << (int)b << ",";
        for (u32 a : {kOutcome, kOutcomeTimer, kMessageTimer, kMessageIndex, kMessageColour, kAimSpeed, kBank,
                      kViewTilt, kLatch, kArmed, kBombTimer, kSeed})
            s << " " << a << "=" << ram32(a);
        s << " played=" << played;
        return s.str();
    }
};

TEST_F(PlayerRoutine, EntryPhases) {
    struct Case {
        const char* what;
        s32 z, down, enable;
        u32 buttons;
        s32 outcome_timer, stage;
        s32 aim_z, outcome, outcome_timer_after;
        bool aim_phase;  // the aim steering ran
    };
    // The aim depth is z + 4500 kept in 16 bits: 30000 + 4500 = 34500, which reads back as -31036.
    // It is expected in every row, also where the routine ends early. The shortcut needs a nonzero
    // enable word, Select held and no pending outcome; stage 12 then gives outcome 3 and stage 13
    // gives 4.
    const Case cases[] = {
        {"aim depth", 100, 0, 0, 0, 0, 1, 4600, 0, 0, true},
        {"aim depth wraps at 16 bits", 30000, 0, 0, 0, 0, 1, -31036, 0, 0, true},
        {"Select disabled changes nothing", 0, 0, 0, SELECT, 0, 12, 4500, 0, 0, true},
        {"Select at stage 12: stage clear", 0, 0, 1, SELECT, 0, 12, 4500, 3, 0x200, false},
        {"Select at stage 13: stage clear at 13 or later", 0, 0, 7, SELECT, 0, 13, 4500, 4, 0x200, false},
        {"Select enabled but not held", 0, 0, 1, LEFT, 0, 12, 4500, 0, 0, true},
        {"Select while an outcome is pending", 0, 0, 1, SELECT, 5, 12, 4500, 0, 5, true},
        {"a downed player ends after his explosion", 0, 1, 0, LEFT, 0, 1, 4500, 0, 0, false},
    };
    for (const Case& c : cases) {
        setup(c.buttons);
        set_pl(Z, c.z);
        set_pl(DOWN, c.down);
        set_pl(AIM_X, 77);
        // A running shot timer keeps steering and fire out of these cases and also shows whether
        // the frame end ran: at step 1 it counts 3 down to 2.
        set_pl(TIMER, 3);
        poke32(kGameRecord + 0xDC, (u32)c.enable);
        poke32(kOutcomeTimer, (u32)c.outcome_timer);
        poke32(kStage, (u32)c.stage);
        frame();
        EXPECT_EQ(pl(AIM_Z), c.aim_z) << c.what;
        EXPECT_EQ(word(kOutcome), c.outcome) << c.what;
        EXPECT_EQ(word(kOutcomeTimer), c.outcome_timer_after) << c.what;
        // The message timer, index and colour are written only along with a new outcome, so the
        // outcome alone decides what is expected of them.
        const bool requested = c.outcome != 0;
        EXPECT_EQ(word(kMessageTimer), requested ? 0x800 : 0) << c.what;
        EXPECT_EQ(word(kMessageIndex), requested ? 2 : 0) << c.what;
        EXPECT_EQ(ram32(kMessageColour), requested ? 0x00408080u : 0u) << c.what;
        EXPECT_EQ(count(kProject), c.aim_phase ? 1u : 0u) << c.what;
        // The early exits skip the frame end: the shot timer keeps its value.
        EXPECT_EQ(pl(TIMER), c.aim_phase ? 2 : 3) << c.what;
        // One frame of Left from speed 0 gives a speed of 5, hence 77 - 5 = 72. The case with Left
        // held by a downed player must stay at 77.
        EXPECT_EQ(pl(AIM_X), c.aim_phase && (c.buttons & LEFT) ? 77 - 5 : 77) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        // The marks from setup() must survive on the early exits as well as on the full path.
        for (u32 r = 16; r <= 23; ++r) EXPECT_EQ(ctx.gpr[r], 0x7000u + r) << c.what << " s" << r - 16;
    }
}

TEST_F(PlayerRoutine, DownedPlayerExplosion) {
    // Five draws in order: x - (r1 & 0x3FF) + (r2 & 0x7FF), y - (r3 & 0x1FF) + (r4 & 0x3FF),
    // z + 150 + (r5 & 0xFF); one effect of kind 30, also before an enabled Select.
    for (const bool select : {false, true}) {
        setup(select ? SELECT : 0);
        set_pl(X, -300), set_pl(Y, -1200), set_pl(Z, 700), set_pl(DOWN, 1);
        poke32(kGameRecord + 0xDC, select ? 1u : 0u);
        // Taken after the pokes, so whatever differs later was written by the routine itself.
        const auto before = bytes_at(kPlayer, 0x40);
        frame();
        Rand r{kStartSeed};
        // The draws are separate statements because their order counts: r1 is subtracted from x
        // and r2 added, and a swap would give another point. With r1 = 2929, for example, 2929 &
        // 0x3FF = 881 is taken off x.
        const s32 r1 = r.next(), r2 = r.next(), r3 = r.next(), r4 = r.next(), r5 = r.next();
        const std::vector<Effect> want = {
            {-300 - (r1 & 0x3FF) + (r2 & 0x7FF), -1200 - (r3 & 0x1FF) + (r4 & 0x3FF), 700 + 150 + (r5 & 0xFF), 1, 30}};
        EXPECT_EQ(effects(), want);
        EXPECT_EQ(count(kRandom), 5u);
        // An equal seed shows that no draw followed the fifth.
        EXPECT_EQ(ram32(kSeed), r.seed);
        EXPECT_EQ(word(kOutcome), select ? 3 : 0);
        auto after = bytes_at(kPlayer, 0x40);
        // Copies the old aim depth over the new one, both bytes of the halfword, so that one
        // comparison covers the rest of the block.
        after[AIM_Z] = before[AIM_Z], after[AIM_Z + 1] = before[AIM_Z + 1];
        EXPECT_EQ(after, before) << "only the aim depth changes";
    }
}

TEST_F(PlayerRoutine, AimSpeedRampBankAndSteering) {
    // Left held at step 2: the aim speed ramps 10, 20, ... 100 and stays; the aim point moves 2 x s per
    // frame; the bank rises by 4 up to its limit; the player steers left 120 per frame and the steering
    // sound plays on the first frame only.
    setup(LEFT, 2);
    // The expected aim point and bank are summed up alongside the routine. After 12 frames the aim
    // point is at -2 x (550 + 200) = -1500, the bank at 48 and the player at -1440, still short of
    // the limits that would disturb the plain sums.
    s32 aim_x = 0, bank = 0;
    for (s32 f = 1; f <= 12; ++f) {
        // Drops the calls of earlier frames, so the sound count below belongs to this frame alone.
        calls.clear();
        frame();
        const s32 s = f <= 10 ? 10 * f : 100;
        aim_x -= 2 * s;
        bank = bank < 100 ? bank + 4 : bank;
        EXPECT_EQ(word(kAimSpeed), s) << "frame " << f;
        EXPECT_EQ(pl(AIM_X), aim_x) << "frame " << f;
        EXPECT_EQ(word(kBank), bank) << "frame " << f;
        EXPECT_EQ(pl(X), -120 * f) << "frame " << f;
        // The velocity takes the frame's speed and is then eased toward 0 by 40 without passing
        // it: frame 1 gives -10 + 40, held at 0, frame 5 gives -10, and from frame 10 on it is
        // -60.
        EXPECT_EQ(pl(VEL_X), std::min(0, -s + 40)) << "frame " << f << ": eased by 20 x step";
        EXPECT_EQ(sounds().size(), f == 1 ? 2u : 0u) << "frame " << f;
    }
    // Release: speed 0, the latch re-arms, the bank returns by a sixteenth.
    held = 0;
    frame();
    EXPECT_EQ(word(kAimSpeed), 0);
    EXPECT_EQ(word(kLatch), 0);
    // With the bank at 48 this gives 48 - 3 = 45.
    EXPECT_EQ(word(kBank), bank - (bank >> 4));
}

TEST_F(PlayerRoutine, BankTiltAndSteeringSound) {
    struct Case {
        const char* what;
        u32 buttons;
        s32 bank, counter;
        s32 bank_after, tilt;
    };
    // The way back is bank - (bank >> 4) with an arithmetic shift: 40 loses 2, 15 loses nothing
    // and so never reaches 0, and -1 shifts to -1 and lands on 0. Any direction held stops it, or
    // Up alone would turn 50 into 47. The tilt takes the bank from before the change, so 32 with a
    // sway of 16 gives 48 while the bank goes to 30.
    const Case cases[] = {
        {"no direction: a sixteenth back", 0, 40, 0, 38, 40},
        {"a negative bank moves up by at least 1", 0, -1, 0, 0, -1},
        {"a bank of 15 stays", 0, 15, 0, 15, 15},
        {"sway at counter 128 (+16), before the bank changes", 0, 32, 128, 30, 48},
        {"sway at counter 384 (-16)", 0, 0, 384, 0, -16},
        {"Right lowers by 2 x step", RIGHT, 0, 0, -2, 0},
        {"Right stops below -99", RIGHT, -100, 0, -100, -100},
        {"Left stops at 100", LEFT, 100, 0, 100, 100},
        {"Left and Right both change it", LEFT | RIGHT, 10, 0, 10, 10},
        {"Up alone keeps it", UP, 50, 0, 50, 50},
    };
    for (const Case& c : cases) {
        setup(c.buttons);
        poke32(kBank, (u32)c.bank);
        poke32(kFrameCounter, (u32)c.counter);
        frame();
        EXPECT_EQ(word(kBank), c.bank_after) << c.what;
        EXPECT_EQ(word(kViewTilt), c.tilt) << c.what;
    }
    // The steering sound: two requests of sound 7 with independent pitches, once per gesture.
    setup(LEFT | RIGHT);
    frame();
    Rand r{kStartSeed};
    // The first draw gives a pitch of 113. The second needs its own draw, so two equal pitches
    // would fail.
    const s32 p1 = r.next() & 0x7F, p2 = r.next() & 0x7F;
    EXPECT_EQ(sounds(), (std::vector<Sound>{{7, -1, p1, 0}, {7, -1, p2, 0}}));
    EXPECT_EQ(pl(X), 0) << "Left and Right cancel";
    EXPECT_EQ(word(kLatch), 1);
    // Firing clears the latch: the next steering frame plays again.
    setup(LEFT | CROSS);
    poke32(kLatch, 1);
    // The cooldown holds back the shot and its sounds, so an empty sound list proves that steering
    // stayed silent too.
    poke16(kPlayer + COOL, 9);
    frame();
    EXPECT_EQ(word(kLatch), 0);
    EXPECT_EQ(pl(X), 0) << "no steering while firing";
    EXPECT_TRUE(sounds().empty());
}

TEST_F(PlayerRoutine, ScreenClampAndEdgeCorrection) {
    struct Case {
        const char* what;
        u32 buttons;
        s16 sx, sy;
        s32 scr_x, scr_y, aim_x, aim_y;
    };
    // Step 1, speed 5: the pad moves the aim point by 5 unless it crossed the edge it moves toward.
    const Case cases[] = {
        {"inside", LEFT | UP, 100, 100, 100, 100, -5, -5},
        {"left edge while moving left: taken back", LEFT, 19, 100, 20, 100, 0, 0},
        {"left edge while moving right: kept", RIGHT, 19, 100, 20, 100, 5, 0},
        {"right edge (width - 10) while moving right", RIGHT, 311, 100, 310, 100, 0, 0},
        {"exactly width - 10 is inside", RIGHT, 310, 100, 310, 100, 5, 0},
        {"top edge while moving up", UP, 100, -40, 100, 20, 0, 0},
        {"bottom edge (height - 50) while moving down", DOWN_B, 100, 191, 100, 190, 0, 0},
        {"bottom edge while moving up: kept", UP, 100, 500, 100, 190, 0, -5},
    };
    for (const Case& c : cases) {
        setup(c.buttons);
        screen_x = c.sx, screen_y = c.sy;
        set_pl(DASH_T, 0);
        frame();
        EXPECT_EQ(pl(SCR_X), c.scr_x) << c.what;
        EXPECT_EQ(pl(SCR_Y), c.scr_y) << c.what;
        EXPECT_EQ(pl(AIM_X), c.aim_x) << c.what;
        EXPECT_EQ(pl(AIM_Y), c.aim_y) << c.what;
    }
    // Height limits of the aim point: -3000 and 500 stop it with its velocity 0.
    for (const s32 start : {-2998, 498}) {
        setup(start < 0 ? UP : DOWN_B, 1);
        // At full speed a single frame overshoots both limits: -2998 - 100 = -3098 is held at
        // -3000, and 498 + 100 = 598 at 500.
        poke32(kAimSpeed, 100);
        set_pl(AIM_Y, start);
        frame();
        EXPECT_EQ(pl(AIM_Y), start < 0 ? -3000 : 500);
        EXPECT_EQ(pl(VEL_Y), 0);
    }
}

TEST_F(PlayerRoutine, Dashes) {
    struct Case {
        const char* what;
        u32 buttons;
        s32 step, x, dash_v, dash_t;
        s32 x_after, dash_v_after, dash_t_after, aim_x_after;
    };
    // A dash starts at 250 for 40 time units and moves the player from the next call on. It moves
    // him by speed x step but the aim point by the speed alone: 100 + 2 x 250 = 600 against 250.
    // The speed then becomes seven eighths, rounded down: 218.75 to 218, -218.75 to -219. Only a
    // sum beyond 2000 stops it, so 1750 + 250 keeps its speed and 1900 + 250 does not.
    const Case cases[] = {
        {"L1 starts a left dash", L1, 1, 0, 0, 0, 0, -250, 40, 0},
        {"L2 starts a left dash", L2, 1, 0, 0, 0, 0, -250, 40, 0},
        {"R2 starts a right dash", R2, 1, 0, 0, 0, 0, 250, 40, 0},
        {"both shoulders: right", L1 | R1, 1, 0, 0, 0, 0, 250, 40, 0},
        {"a running dash at step 2", 0, 2, 100, 250, 40, 600, 218, 38, 250},
        {"a left dash decays toward minus infinity", 0, 1, 0, -250, 10, -250, -219, 9, -250},
        {"the last dash frame lets a new one start", R1, 2, 0, -100, 2, -200, 250, 40, -100},
        {"X limit 2000 stops a dash", 0, 1, 1900, 250, 30, 2000, 0, 29, 250},
        {"X limit -2000 stops a dash", 0, 1, -1900, -250, 30, -2000, 0, 29, -250},
        {"a sum of exactly 2000 keeps the dash speed", 0, 1, 1750, 250, 30, 2000, 218, 29, 250},
    };
    for (const Case& c : cases) {
        setup(c.buttons, c.step);
        set_pl(X, c.x), set_pl(DASH_V, c.dash_v), set_pl(DASH_T, c.dash_t);
        frame();
        EXPECT_EQ(pl(X), c.x_after) << c.what;
        EXPECT_EQ(pl(DASH_V), c.dash_v_after) << c.what;
        EXPECT_EQ(pl(DASH_T), c.dash_t_after) << c.what;
        EXPECT_EQ(pl(AIM_X), c.aim_x_after) << c.what;
    }
    // A right dash at step 2 runs 20 calls; Left steers only once the timer has run out.
    setup(R1, 2);
    frame();
    held = LEFT;
    u32 calls_run = 0;
    // The timer falls by 2 a call, so 40 lasts 20 calls; the bound of 100 ends the loop if it ever
    // stops falling.
    while (pl(DASH_T) > 0 && calls_run < 100) {
        // Position and speed are read before the call, because the routine moves by the old speed
        // and only then lets it decay.
        const s32 x = pl(X), v = pl(DASH_V);
        frame();
        ++calls_run;
        // The timer is read after the call: the call that brings it to 0 already steers, by 60 x
        // 2. The clamp matters too, since the dash would pass 2000 on its sixth call.
        const s32 steer = pl(DASH_T) > 0 ? 0 : -120;
        EXPECT_EQ(pl(X), std::clamp(x + 2 * v + steer, -2000, 2000)) << "dash call " << calls_run;
    }
    EXPECT_EQ(calls_run, 20u);
}

TEST_F(PlayerRoutine, SteeringHeightLimits) {
    struct Case {
        const char* what;
        u32 buttons;
        s32 y, y_after;
    };
    // The limit is tested before the step of 60 and the result is not clamped, so -2099 goes on to
    // -2159 while -2100 stays. Down works the same way: -1101 becomes -1041. With both held at
    // -1130, Up gives -1190 and Down brings it back.
    const Case cases[] = {
        {"Up at -2099 moves once more", UP, -2099, -2159},
        {"Up beyond -2099 stays", UP, -2100, -2100},
        {"Down at -1101 moves once more", DOWN_B, -1101, -1041},
        {"Down at -1100 stays", DOWN_B, -1100, -1100},
        {"Up and Down: Up first, then Down", UP | DOWN_B, -1500, -1500},
        {"Up and Down: Up to -1190, then Down", UP | DOWN_B, -1130, -1130},
    };
    for (const Case& c : cases) {
        setup(c.buttons);
        set_pl(Y, c.y);
        frame();
        EXPECT_EQ(pl(Y), c.y_after) << c.what;
        EXPECT_EQ(sounds().size(), 2u) << c.what << ": the sound plays at a limit too";
    }
    // The shot timer skips steering and fire, but the frame end runs.
    setup(UP | CROSS, 2);
    // At step 2 the timer goes from 5 to 3, which only the frame end can do.
    set_pl(TIMER, 5), set_pl(Y, -1500);
    frame();
    EXPECT_EQ(pl(Y), -1500);
    EXPECT_EQ(pl(TIMER), 3);
    EXPECT_EQ(count(kShotHit), 0u);
}

TEST_F(PlayerRoutine, FirePhases) {
    struct Case {
        const char* what;
        u32 buttons;
        s32 mode, heat, cooldown, bombs, step;
        s32 heat_after, cooldown_after, timer_after /* after the frame end's count-down */, count_after, side_after, bombs_after, mode_after;
        std::vector<u32> hit_damage;
    };
    // Mode 0 fire adds 2 x step of heat and the frame end cools by the step: 10 + 2 - 1 = 11, and
    // at step 2 with a cooldown 20 + 4 - 2 = 22 without a shot. Heat of 101 no longer rises and
    // cools to 100; -3 rises to -1, where no cooling applies. The shot timer is set to 5, or to 50
    // by a bomb, so one count later it reads 4 or 49.
    const Case cases[] = {
        {"mode 0 shot", CROSS, 0, 10, 0, 3, 1, 11, 2, 4, 1, 1, 3, 0, {2}},
        {"mode 0 heat 100 does not rise", CROSS, 0, 101, 0, 3, 1, 100, 13, 4, 1, 1, 3, 0, {2}},
        {"heat just below 0: cooldown 0", CROSS, 0, -3, 0, 3, 1, -1, 0, 4, 1, 1, 3, 0, {2}},
        {"heat rises even while cooling down", CROSS, 0, 20, 4, 3, 2, 22, 4, 0, 0, 0, 3, 0, {}},
        {"mode 1 shot: no heat", CROSS, 1, 10, 0, 3, 1, 9, 1, 4, 1, 1, 3, 1, {1}},
        {"mode 2 bomb", CROSS, 2, 10, 0, 1, 1, 9, 1, 49, 0, 0, 0, 2, {}},
        {"mode 2 without a bomb", CROSS, 2, 0, 0, 0, 1, 0, 0, 4, 0, 0, 0, 2, {}},
        {"mode 3 (outside the game) fires nothing", CROSS, 3, 0, 0, 3, 1, 0, 0, 4, 0, 0, 3, 3, {}},
        {"no fire: heat cools by the step", 0, 0, 10, 0, 3, 2, 8, 0, 0, 0, 0, 3, 0, {}},
        {"Triangle: the next mode", TRIANGLE, 1, 0, 0, 3, 1, 0, 0, 0, 0, 0, 3, 2, {}},
        {"Triangle: mode 2 wraps to 0", TRIANGLE, 2, 0, 0, 3, 1, 0, 0, 0, 0, 0, 3, 0, {}},
    };
    for (const Case& c : cases) {
        setup(c.buttons, c.step);
        poke32(kPlayer + MODE, (u32)c.mode);
        set_pl(HEAT, c.heat), set_pl(COOL, c.cooldown);
        poke32(kPlayer + BOMBS, (u32)c.bombs);
        frame();
        EXPECT_EQ(pl(HEAT), c.heat_after) << c.what;
        EXPECT_EQ(pl(COOL), c.cooldown_after) << c.what;
        EXPECT_EQ(pl(TIMER), c.timer_after) << c.what;
        EXPECT_EQ(pl(COUNT), c.count_after) << c.what;
        EXPECT_EQ(pl(SIDE), c.side_after) << c.what;
        EXPECT_EQ(word(kPlayer + BOMBS), c.bombs_after) << c.what;
        EXPECT_EQ(word(kPlayer + MODE), c.mode_after) << c.what;
        EXPECT_EQ(calls_to(kShotHit), c.hit_damage) << c.what;
        // Each shot is tested once against the flyers and once for the bonus; a press that fires
        // nothing makes neither call.
        EXPECT_EQ(count(kBonusHit), c.hit_damage.size()) << c.what;
        // A shot timer of 49 occurs only in the row where a bomb went off, so it serves as the
        // mark for the bomb timer of 30.
        EXPECT_EQ(word(kBombTimer), c.timer_after == 49 ? 30 : 0) << c.what;
    }
    // The sounds of the two shot modes, each pitch from its own draw.
    for (const s32 mode : {0, 1}) {
        setup(CROSS);
        poke32(kPlayer + MODE, (u32)mode);
        frame();
        // Each setup() restores the same seed, so both modes get the same draws: the first pitch
        // is 113 in mode 0 and 1113 in mode 1.
        Rand r{kStartSeed};
        const s32 p1 = r.next() & 0xFF, p2 = r.next() & 0xFF;
        const std::vector<Sound> want = mode == 0 ? std::vector<Sound>{{1, -1, p1, 0}, {1, -1, p2, 0}}
                                                  : std::vector<Sound>{{8, -1, 1000 + p1, 0}, {8, -1, 1000 + p2, 0}};
        EXPECT_EQ(sounds(), want) << "mode " << mode;
    }
    // The mode button: holding Triangle changes the mode once; releasing re-arms it.
    setup(TRIANGLE);
    // The first of the three frames takes the mode from 0 to 1 and clears the armed word; the
    // other two find it at 0 and leave the mode alone.
    for (int f = 0; f < 3; ++f) frame();
    EXPECT_EQ(word(kPlayer + MODE), 1);
    EXPECT_EQ(word(kArmed), 0);
    held = 0;
    // One frame without the button is enough to arm it again, and it must run before the next
    // press can count.
    frame();
    EXPECT_EQ(word(kArmed), 1);
    held = TRIANGLE;
    frame();
    EXPECT_EQ(word(kPlayer + MODE), 2);
}

TEST_F(PlayerRoutine, BombDownsEveryFlyerInUse) {
    setup(CROSS);
    poke32(kPlayer + MODE, 2);
    poke32(kPlayer + BOMBS, 1);
    const u32 in_use[] = {0, 3, 7};
    for (u32 i = 0; i < 8; ++i) {
        const u32 f = kFlyers + 0x40 * i;
        // A different fill byte for each entry makes a stray write visible, even one copied from a
        // neighbour. The halfword at +0x24 is then cleared, which marks the entry as free.
        put_bytes(f, std::vector<u8>(0x40, (u8)(0x10 + i)));
        poke16(f + 0x24, 0);
    }
    for (u32 i : in_use) {
        const u32 f = kFlyers + 0x40 * i;
        // For entry 0 the unsigned 100 * i - 300 wraps, but poke16 keeps the low 16 bits, which
        // read back as -300.
        poke16(f + 0, (u32)(100 * i - 300)), poke16(f + 2, (u32)(-1000 - (s32)i)), poke16(f + 4, 5000 + i);
        // The values 1, 4 and 8 show that anything nonzero counts as in use, not just 1.
        poke16(f + 0x24, 1 + i);
        poke16(f + 0x30, i == 3 ? 1 : 0);  // one already falling: taken again
    }
    const auto before = bytes_at(kFlyers, 0x200);
    frame();
    std::vector<Effect> want;
    // The effects are expected in table order, one per flyer in use at its own position; entry 3,
    // for example, gives 0, -1003, 5003.
    for (u32 i : in_use) want.push_back({(s32)(100 * i) - 300, -1000 - (s32)i, 5000 + (s32)i, 1, 30});
    EXPECT_EQ(effects(), want);
    // Starts from the snapshot and changes just two halfwords per flyer in use, +0x30 to 1 and
    // +0x22 to 0. The comparison then also proves that free entries and all other fields keep
    // their bytes.
    auto expect = before;
    for (u32 i : in_use) {
        const u32 o = 0x40 * i;
        expect[o + 0x30] = 1, expect[o + 0x31] = 0;
        expect[o + 0x22] = 0, expect[o + 0x23] = 0;
    }
    EXPECT_EQ(bytes_at(kFlyers, 0x200), expect) << "falling 1 and hit points 0 on the flyers in use only";
    EXPECT_EQ(word(kPlayer + BOMBS), 0);
    EXPECT_EQ(word(kBombTimer), 30);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(count(kShotHit), 0u);
}

TEST_F(PlayerRoutine, ResumedAtEveryBlockEnd) {
    struct Case {
        const char* what;
        u32 buttons;
        s32 mode, down, enable, dash_t;
    };
    // The rows are chosen to reach different blocks. The bomb row starts in mode 1 and holds
    // Triangle as well, so the mode has to step to 2 before the fire phase. In the last row -1800
    // - 2 x 250 = -2300 runs past the limit of -2000.
    const Case cases[] = {
        {"downed player", 0, 0, 1, 0, 0},
        {"Select shortcut", SELECT, 0, 0, 1, 0},
        {"steering with sound and a mode 0 shot", LEFT | UP | CROSS | R1, 0, 0, 0, 0},
        {"Right, Down and a mode 1 shot", RIGHT | DOWN_B | CROSS, 1, 0, 0, 0},
        {"a bomb", CROSS | TRIANGLE, 1, 0, 0, 0},
        {"a running dash into the X limit", L2, 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        const u32 n = every_block_end(
            c.what,
            [&] {
                // The whole start state is built here, including the seed and the emptied log,
                // because state() prints both and leftovers would look like a difference.
                setup(c.buttons, 2);
                poke32(kPlayer + MODE, (u32)c.mode);
                set_pl(DOWN, c.down), set_pl(DASH_T, c.dash_t), set_pl(DASH_V, -250), set_pl(X, -1800);
                poke32(kGameRecord + 0xDC, (u32)c.enable);
                poke32(kFrameCounter, 100);
                // Lies beyond the left and the bottom edge, so the clamps to 20 and 190 are run
                // through as well.
                screen_x = 10, screen_y = 400;
                // Puts one flyer in use, so the bomb has an entry to bring down and an effect to
                // request.
                poke16(kFlyers + 0x24, 1);
            },
            [&] { frame(); }, [&] { return state(); });
        EXPECT_GE(n, 5u) << c.what;
    }
}

}  // namespace
}  // namespace game_test
