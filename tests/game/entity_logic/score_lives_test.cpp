// Score award with extra lives, and the loss of a life.
#include "entity_logic/hud_machine.h"

namespace game_test {
namespace {

constexpr u32 kAward = 0x8001F2C8u, kLoseLife = 0x8001F9FCu;
// kLives and kPlayerDown are halfwords, read with half and written with poke16; the score and the
// remaining fields are full words.
constexpr u32 kScore = 0x8007BA64u, kLives = 0x8008B8CAu, kLivesCopy = 0x8007BB6Cu, kPlayerDown = 0x8008B8CEu,
              kCountdown = 0x8007BB44u, kAction = 0x8007BAB0u, kMsgCountdown = 0x8007BB34u,
              kMsgIndex = 0x8007BB00u, kMsgColour = 0x8007BAE4u;
// Values no routine here writes, to show a field left alone.
constexpr u32 kUntouched = 0x5A5A5A5Au;

class ScoreLives : public HudMachine {
protected:
    // Marks every word field except the score with kUntouched. The countdown gets the mark too,
    // and as a signed number it is positive, so it counts as running until a test pokes its own
    // value.
    void plant(u32 score, u32 lives) {
        fresh();
        poke32(kScore, score);
        poke16(kLives, lives);
        for (u32 a : {kLivesCopy, kMsgCountdown, kMsgIndex, kMsgColour, kCountdown, kAction}) poke32(a, kUntouched);
    }
    // Joins the fields that either routine may change into one text, so that two outcomes can be
    // compared whole.
    std::string state() const {
        return state_text({kScore, kLivesCopy, kMsgCountdown, kMsgIndex, kMsgColour, kCountdown, kAction},
                          {kLives, kPlayerDown});
    }
};

TEST_F(ScoreLives, AwardAddsPointsAndGrantsOneLifePerCrossing) {
    struct Case {
        const char* what;
        u32 score, lives, points;
        bool life;
    };
    // A life is due when the signed quotient score / 30000, truncated toward zero, rises and lives
    // are below 9. 29999 + 500 = 30499 takes it from 0 to 1; 0 + 60000 takes it from 0 to 2 but
    // still gives one life; 30100 - 200 lowers it from 1 to 0.
    const Case cases[] = {
        {"29900 + 100 reaches 30000", 29900, 3, 100, true},
        {"29999 + 500 crosses 30000", 29999, 3, 500, true},
        {"30000 + 500 stays below 60000", 30000, 3, 500, false},
        {"0 + 60000 crosses two multiples, one life", 0, 3, 60000, true},
        {"lives 9: score only", 29900, 9, 100, false},
        {"lives 8 may reach 9", 59950, 8, 100, true},
        {"negative points never grant", 30100, 3, (u32)-200, false},
        {"-100 + 200 passes 0: both quotients truncate to 0", (u32)-100, 3, 200, false},
        {"-30100 + 200 gives -29900: the quotient rises from -1 to 0", (u32)-30100, 3, 200, true},
        {"a score wrapping past 2^31", 0x7FFFFFF0u, 3, 0x20u, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plant(c.score, c.lives);
        go_at(kAward, {c.points});
        // The sum is taken modulo 2^32, so points of (u32)-200 subtract and the wrapping case ends
        // at 0x80000010.
        EXPECT_EQ(ram32(kScore), c.score + c.points);
        if (c.life) {
            EXPECT_EQ(half(kLives), c.lives + 1);
            EXPECT_EQ(ram32(kLivesCopy), c.lives + 1);
            EXPECT_EQ(ram32(kMsgCountdown), 2048u);
            EXPECT_EQ(ram32(kMsgIndex), 6u);
            EXPECT_EQ(ram32(kMsgColour), 0x00408080u);
        } else {
            EXPECT_EQ(half(kLives), c.lives);
            for (u32 a : {kLivesCopy, kMsgCountdown, kMsgIndex, kMsgColour}) EXPECT_EQ(ram32(a), kUntouched) << std::hex << a;
        }
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << "the frame is released";
        EXPECT_TRUE(calls.empty());
    }
    // The lives copy is the sign-extended halfword: lives -2 (a damaged
    // count, below 9) gaining one gives -1.
    plant(29900, 0xFFFE);
    // 29900 + 100 reaches 30000, so the halfword goes from 0xFFFE to 0xFFFF; a zero-extended copy
    // would read 0x0000FFFF instead.
    go_at(kAward, {100});
    EXPECT_EQ(half(kLives), 0xFFFFu);
    EXPECT_EQ(ram32(kLivesCopy), 0xFFFFFFFFu);
    // The two runs take both paths: 29900 + 100 grants a life, while 100 + 100 = 200 only changes
    // the score.
    every_block_end("award", [&] { plant(29900, 3); }, [&] { go_at(kAward, {100}); }, [&] { return state(); });
    every_block_end("award, score only", [&] { plant(100, 3); }, [&] { go_at(kAward, {100}); }, [&] { return state(); });
}

TEST_F(ScoreLives, LosingALife) {
    struct Case {
        const char* what;
        // Signed, because a countdown of zero or below counts as not running.
        s32 countdown;
        u32 down, lives;
        // After:
        u32 want_down, want_lives;
        s32 want_countdown;
        u32 want_action;
        bool message;
    };
    // The routine acts only with the countdown at or below 0 and the down flag clear. It then sets
    // the flag and a countdown of 256. With lives left it takes one and sets action 2; at 0 lives
    // the count stays 0, the action is 1 and the message is set.
    const Case cases[] = {
        {"lives 3 become 2", 0, 0, 3, 1, 2, 256, 2, false},
        {"lives 1 become 0, the round restarts", 0, 0, 1, 1, 0, 256, 2, false},
        {"no life left: message 1", 0, 0, 0, 1, 0, 256, 1, true},
        {"a negative countdown is no running one", -4, 0, 3, 1, 2, 256, 2, false},
        {"the countdown runs: nothing changes", 1, 0, 3, 0, 3, 1, kUntouched, false},
        {"the player is down: nothing changes", 0, 1, 3, 1, 3, 0, kUntouched, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plant(0, c.lives);
        // These pokes must follow plant, which would overwrite the countdown.
        poke32(kCountdown, (u32)c.countdown);
        poke16(kPlayerDown, c.down);
        go_at(kLoseLife);
        EXPECT_EQ(half(kPlayerDown), c.want_down);
        EXPECT_EQ(half(kLives), c.want_lives);
        EXPECT_EQ(ram32(kCountdown), (u32)c.want_countdown);
        EXPECT_EQ(ram32(kAction), c.want_action);
        EXPECT_EQ(ram32(kMsgCountdown), c.message ? 2048u : kUntouched);
        EXPECT_EQ(ram32(kMsgIndex), c.message ? 1u : kUntouched);
        EXPECT_EQ(ram32(kMsgColour), c.message ? 0x00404080u : kUntouched);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << "no stack used";
        EXPECT_TRUE(calls.empty());
    }
    // A second call while the round ends changes nothing.
    plant(0, 3);
    poke32(kCountdown, 0);
    poke16(kPlayerDown, 0);
    go_at(kLoseLife);
    const std::string once = state();
    // The first call left the down flag at 1 and the countdown at 256, and either one blocks the
    // second, so lives stay at 2.
    go_at(kLoseLife);
    EXPECT_EQ(state(), once);
    // 3 lives take the path that lowers the count, 0 lives the one that sets the message.
    for (u32 lives : {3u, 0u})
        every_block_end("lose a life", [&] {
            plant(0, lives);
            poke32(kCountdown, 0);
            poke16(kPlayerDown, 0);
        }, [&] { go_at(kLoseLife); }, [&] { return state(); });
}

}  // namespace
}  // namespace game_test
