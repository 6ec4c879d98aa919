// The room's guest addresses as its routines' descriptions give them, laid
// in the generated game set (see harness/layout_check.h).
#include "harness/game_machine.h"
#include "sdk_pad/layout_table.h"

namespace {

using namespace game_test;

TEST(SdkPadLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check_layout(k_layout_sdk_pad), 471u);
}

// The actuator data's record lookup, called through its hook word, is entered
// with its call site's return address.
class SdkPadCallSites : public GameMachine {};

TEST_F(SdkPadCallSites, TheRecordLookupIsEnteredWithRaAtItsSitePlusEight) {
    reset_game();
    constexpr u32 kHookRecordLookup = 0x8007A57Cu, kLookup = 0x80037F6Cu, kRecord = 0x80110000u;
    poke32(kHookRecordLookup, kLookup);
    play(kLookup, [this](GameMachine&) { ctx.gpr[2] = kRecord; });
    run(0x80037058u, {0, 0x80110100u, 2});
    EXPECT_EQ(expect_call_returns_at(k_layout_sdk_pad, entered, {0x80037074u}), 1u);
}

}  // namespace
