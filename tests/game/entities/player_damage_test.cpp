// Player damage on the harness: the life-loss routine is played as the entity
// logic does it (down flag, outcome timer, outcome, lives). Cases of energy,
// pending outcome and down flag, the hit sequences that take a life, and the
// routine left at every block end and resumed.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kDamage = 0x8001D0ECu, kLifeLost = 0x8001F9FCu;
// The two outcome values are 32-bit words and go through poke32 and ram32. The down flag, hit
// timer, energy and lives are signed halfwords and go through poke16 and half().
constexpr u32 kOutcomeTimer = 0x8007BB44u, kOutcome = 0x8007BAB0u, kDown = 0x8008B8CEu, kHitTimer = 0x8008B8D0u,
              kEnergy = 0x8008B8CCu, kLives = 0x8008B8CAu;

class PlayerDamage : public GameMachine {
protected:
    u32 life_losses = 0;
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    // Joins the bytes low first and sign-extends, so FF FF reads as -1 and a value that fell below
    // 0 stays visible as negative.
    s32 half(u32 a) const { return (s16)(u16)(ram8(a) | ram8(a + 1) << 8); }
    // Fresh machine with the player block and the played life loss.
    void setup(s32 energy, s32 outcome_timer, s32 down, s32 hit_timer = 5) {
        // The default hit timer of 5 is a marker: a hit that counts leaves 64 there, so a 5 after
        // the run shows the routine left the timer alone.
        reset_game();
        ctx.gpr[28] = 0x8007B888u;  // gp, as throughout the game
        life_losses = 0;
        poke16(kEnergy, (u32)energy);
        poke32(kOutcomeTimer, (u32)outcome_timer);
        poke16(kDown, (u32)down);
        poke16(kHitTimer, (u32)hit_timer);
        poke16(kLives, 2);
        // The counter rises before the guard, so it counts calls and not lives: a surplus call
        // shows even when the guard turns it away. Past the guard, the down flag and the timer of
        // 0x100 are what make the damage routine ignore later hits.
        play(kLifeLost, [this](GameMachine&) {
            ++life_losses;
            if ((s32)ram32(kOutcomeTimer) > 0 || half(kDown) != 0) return;
            poke16(kDown, 1);
            poke32(kOutcomeTimer, 0x100);
            poke32(kOutcome, 2);
            poke16(kLives, (u32)(half(kLives) - 1));
        });
    }
    std::string state() const {
        std::ostringstream s;
        s << "energy=" << half(kEnergy) << " hit=" << half(kHitTimer) << " down=" << half(kDown)
          << " timer=" << (s32)ram32(kOutcomeTimer) << " lives=" << half(kLives) << " losses=" << life_losses
          << " sp=" << std::hex << ctx.gpr[29] << " ra=" << ram32(0x801FFF00u - 0x18 + 0x10);
        return s.str();
    }
};

TEST_F(PlayerDamage, Cases) {
    struct Case {
        const char* what;
        s32 energy, outcome_timer, down, damage;
        s32 energy_after, hit_after;
        u32 losses;
    };
    // A life goes only when the subtraction falls below 0: 10 - 10 leaves 0 and no loss, while 4 -
    // 10 = -6 is clamped to 0 and calls the life loss once. The timer is tested as signed and
    // above 0, the down flag as nonzero, hence the cases with -5 and -1.
    const Case cases[] = {
        {"a hit of 10", 64, 0, 0, 10, 54, 64, 0},
        {"a hit of 2", 64, 0, 0, 2, 62, 64, 0},
        {"damage equal to the energy leaves 0", 10, 0, 0, 10, 0, 64, 0},
        {"damage beyond the energy clamps and takes a life", 4, 0, 0, 10, 0, 64, 1},
        {"a hit at 0 takes a life", 0, 0, 0, 2, 0, 64, 1},
        {"outcome pending: nothing", 64, 0x200, 0, 10, 64, 5, 0},
        {"outcome timer 1: nothing", 3, 1, 0, 10, 3, 5, 0},
        {"outcome timer below 0 counts as none", 64, -5, 0, 10, 54, 64, 0},
        {"player down: nothing", 64, 0, 1, 10, 64, 5, 0},
        {"player down (-1): nothing", 4, 0, -1, 10, 4, 5, 0},
    };
    for (const Case& c : cases) {
        setup(c.energy, c.outcome_timer, c.down);
        run(kDamage, {(u32)c.damage});
        EXPECT_EQ(half(kEnergy), c.energy_after) << c.what;
        EXPECT_EQ(half(kHitTimer), c.hit_after) << c.what;
        EXPECT_EQ(life_losses, c.losses) << c.what;
        // The life loss is the only call expected, so any other recorded call fails here.
        EXPECT_EQ(calls.size(), c.losses) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        EXPECT_EQ(ram32(0x801FFF00u - 0x18 + 0x10), 0u) << c.what << ": ra saved at +0x10";
    }
}

TEST_F(PlayerDamage, HitSequencesTakeALife) {
    struct Seq {
        s32 damage;
        u32 hits_to_life;
    };
    // Energy carries over from hit to hit. Six hits of 10 leave 4 and the seventh takes the life;
    // 32 hits of 2 leave exactly 0, so it takes a 33rd.
    for (const Seq s : {Seq{10, 7}, Seq{2, 33}}) {
        setup(64, 0, 0);
        for (u32 i = 1; i <= s.hits_to_life; ++i) {
            run(kDamage, {(u32)s.damage});
            EXPECT_EQ(life_losses, i == s.hits_to_life ? 1u : 0u) << "damage " << s.damage << " hit " << i;
        }
        EXPECT_EQ(half(kEnergy), 0);
        EXPECT_EQ(half(kDown), 1);
        EXPECT_EQ(half(kLives), 1);
        // Further hits in the same frame: the player is down and an outcome is pending.
        poke16(kHitTimer, 9);
        // The played life loss has left down at 1 and the timer at 0x100, so this hit must change
        // nothing; the 9 just written would become 64 if it counted.
        run(kDamage, {(u32)s.damage});
        EXPECT_EQ(life_losses, 1u);
        EXPECT_EQ(half(kHitTimer), 9);
        EXPECT_EQ(half(kEnergy), 0);
    }
}

TEST_F(PlayerDamage, ResumedAtEveryBlockEnd) {
    struct Case {
        s32 energy, outcome_timer, down, damage;
    };
    // One case for each way through: a plain hit, a lost life, a pending outcome and a downed
    // player.
    for (const Case c : {Case{64, 0, 0, 10}, Case{4, 0, 0, 10}, Case{64, 7, 0, 10}, Case{64, 0, 1, 2}}) {
        const u32 n = every_block_end(
            "damage from " + std::to_string(c.energy), [&] { setup(c.energy, c.outcome_timer, c.down); },
            [&] { run(kDamage, {(u32)c.damage}); }, [&] { return state(); });
        EXPECT_GE(n, 2u);
    }
}

}  // namespace
}  // namespace game_test
