// The guest addresses of the game initialisation, title screen and 2D drawing routines,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_rows.h for what each row
// asserts.
#include "harness/layout_rows.h"
#include "harness/game_machine.h"

namespace {

using namespace layout_rows;

// 161 rows: 1 call, 119 data, 28 entry, 5 outside, 4 routine, 4 word.
const std::vector<Row> kTable = {
    entry(0x800168A8u), entry(0x80016E5Cu), entry(0x80016E64u), outside(0x80016FC4u, 0x80016FCCu),
    entry(0x80016FCCu), entry(0x80017134u), entry(0x8001713Cu), outside(0x800172A4u, 0x800172ACu),
    entry(0x800172ACu), outside(0x80017414u, 0x8001742Cu), routine(0x8001742Cu, 0x800178ECu), entry(0x8001742Cu),
    word(0x800178E8u), outside(0x800178ECu, 0x800178F8u), routine(0x800178F8u, 0x80017AA0u), entry(0x800178F8u),
    word(0x80017A9Cu), routine(0x80017AA0u, 0x80017AF8u), entry(0x80017AA0u), word(0x80017AF4u),
    routine(0x80017AF8u, 0x80017B40u), entry(0x80017AF8u), word(0x80017B3Cu), outside(0x80017B40u, 0x80017B48u),
    entry(0x80017B48u), entry(0x80017C98u), entry(0x80017E54u), entry(0x80018028u), entry(0x800181ACu),
    entry(0x800181C8u), entry(0x800181F0u), entry(0x800183B8u), entry(0x800183BCu), entry(0x800187ECu),
    entry(0x80018838u), entry(0x8001889Cu), entry(0x800188D8u), entry(0x80018A44u), entry(0x80018AA4u),
    call(0x80018BA0u), entry(0x80018CF4u), entry(0x80018D14u), data(0x80041B88u), data(0x80061FA0u),
    data(0x800723ECu), data(0x80072418u), data(0x8007241Cu), data(0x8007A6F4u), data(0x8007A71Cu), data(0x8007A72Cu),
    data(0x8007A740u), data(0x8007A754u), data(0x8007A768u), data(0x8007A7B8u), data(0x8007A7CCu), data(0x8007A7E0u),
    data(0x8007A7E8u), data(0x8007B888u), data(0x8007B8BCu), data(0x8007B8C0u), data(0x8007B8C4u), data(0x8007B8C8u),
    data(0x8007B8CCu), data(0x8007B8D0u), data(0x8007B8E0u), data(0x8007B8E8u), data(0x8007B8F4u), data(0x8007B8F8u),
    data(0x8007B900u), data(0x8007B920u), data(0x8007B92Cu), data(0x8007B930u), data(0x8007B938u), data(0x8007B93Au),
    data(0x8007B93Eu), data(0x8007B940u), data(0x8007B944u), data(0x8007B948u), data(0x8007B94Cu), data(0x8007B958u),
    data(0x8007B95Cu), data(0x8007B964u), data(0x8007B970u), data(0x8007B974u), data(0x8007B97Cu), data(0x8007B980u),
    data(0x8007B988u), data(0x8007B98Cu), data(0x8007B994u), data(0x8007B998u), data(0x8007B99Cu), data(0x8007B9A0u),
    data(0x8007B9A8u), data(0x8007B9ACu), data(0x8007B9BCu), data(0x8007B9C0u), data(0x8007B9C4u), data(0x8007B9C8u),
    data(0x8007B9F6u), data(0x8007B9F8u), data(0x8007B9FCu), data(0x8007BA00u), data(0x8007BA08u), data(0x8007BA14u),
    data(0x8007BA3Cu), data(0x8007BA60u), data(0x8007BA64u), data(0x8007BA68u), data(0x8007BA70u), data(0x8007BA8Cu),
    data(0x8007BAA0u), data(0x8007BAA4u), data(0x8007BAB0u), data(0x8007BAB8u), data(0x8007BAC0u), data(0x8007BAC8u),
    data(0x8007BAD4u), data(0x8007BB0Cu), data(0x8007BB1Cu), data(0x8007BB20u), data(0x8007BB38u), data(0x8007BB40u),
    data(0x8007BB44u), data(0x8007BB48u), data(0x8007BB4Cu), data(0x8007BB6Cu), data(0x8007BB74u), data(0x8007BB7Cu),
    data(0x8007BBA8u), data(0x8007BDE8u), data(0x8007BE00u), data(0x8007C140u), data(0x8007F340u), data(0x8007F348u),
    data(0x8007F748u), data(0x8007F920u), data(0x8007F970u), data(0x8007F994u), data(0x8007F996u), data(0x8007F998u),
    data(0x8007F99Au), data(0x8007FA14u), data(0x8007FEB8u), data(0x80082848u), data(0x800828C0u), data(0x800828D8u),
    data(0x80082960u), data(0x80082978u), data(0x80082A00u), data(0x80084F90u), data(0x80085190u), data(0x800889D0u),
    data(0x8008B8A0u), data(0x8008B8CAu), data(0x8008B8E8u), data(0x8008B9E8u), data(0x8008BEC0u), data(0x8008C0C0u),
    data(0x80090C78u), data(0x80091DF8u), data(0x80094708u),
};

TEST(DrawInitLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check(kTable), 161u);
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
