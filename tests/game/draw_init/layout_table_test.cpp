// The room's guest addresses as its routines' descriptions give them, laid
// in the generated game set (see harness/layout_check.h).
#include "draw_init/layout_table.h"
#include "harness/game_machine.h"

namespace {

using namespace game_test;

TEST(DrawInitLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check_layout(k_layout_draw_init), 218u);
}

// The sound-bank load is entered with its call site's return address.
class DrawInitCallSites : public game_test::GameMachine {};

TEST_F(DrawInitCallSites, TheSoundBankLoadIsEnteredWithRaAtItsSitePlusEight) {
    reset_game();
    ctx.gpr[28] = 0x8007B888u;
    poke32(0x8007B888u + 0x120, 0x8007F748u);  // the settings record
    u32 bank_ra = 0;
    for (u32 f : {0x8002830Cu, 0x80014FF4u, 0x8001B850u}) play(f, [](game_test::GameMachine&) {});
    play(0x800248C4u, [this, &bank_ra](game_test::GameMachine&) { bank_ra = ctx.gpr[31]; });
    run(0x80018AA4u);
    EXPECT_EQ(bank_ra, 0x80018BA0u + 8);
}

}  // namespace
