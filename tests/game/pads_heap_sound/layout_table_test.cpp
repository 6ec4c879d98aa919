// The guest addresses of the controller block, pad read, heap and sound manager,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_rows.h for what each row
// asserts.
#include "harness/layout_rows.h"

namespace {

using namespace layout_rows;

// 328 rows: 189 block, 30 data, 38 entry, 1 span, 70 word.
const std::vector<Row> kTable = {
    entry(0x8001319Cu), block(0x800131BCu), block(0x800131D8u), block(0x800131F0u), block(0x80013200u),
    block(0x80013214u), entry(0x8001322Cu), block(0x80013244u), span(0x80013244u, 0x800132F0u), block(0x80013258u),
    block(0x80013260u), block(0x80013268u), block(0x80013270u), block(0x80013280u), block(0x80013290u),
    block(0x800132A0u), block(0x800132B0u), block(0x800132C0u), block(0x800132D0u), block(0x800132E0u),
    block(0x800132FCu), block(0x8001330Cu), entry(0x8001331Cu), block(0x80013334u), block(0x8001333Cu),
    block(0x80013358u), block(0x80013370u), block(0x80013380u), block(0x80013394u), entry(0x800133ACu),
    block(0x800133E0u), block(0x800133E8u), block(0x800133F0u), block(0x800133FCu), block(0x80013414u),
    block(0x80013418u), block(0x8001342Cu), block(0x80013438u), block(0x80013444u), block(0x80013458u),
    block(0x80013460u), block(0x8001346Cu), block(0x8001347Cu), block(0x80013484u), block(0x8001348Cu),
    block(0x80013498u), block(0x800134A8u), block(0x800134B0u), block(0x800134B8u), block(0x800134BCu),
    block(0x800134C0u), block(0x800134D0u), block(0x800134DCu), block(0x800134E8u), block(0x800134F0u),
    block(0x80013500u), block(0x80013508u), block(0x80013514u), block(0x80013520u), block(0x80013528u),
    block(0x80013530u), block(0x80013534u), block(0x80013544u), block(0x80013554u), block(0x80013568u),
    entry(0x80013580u), entry(0x8001358Cu), entry(0x800135A8u), block(0x800135B8u), block(0x800135D4u),
    entry(0x800135FCu), entry(0x80013618u), entry(0x80013638u), block(0x80013654u), block(0x8001366Cu),
    block(0x8001367Cu), block(0x80013694u), block(0x8001369Cu), block(0x800136BCu), block(0x800136CCu),
    block(0x800136E0u), block(0x800136E8u), block(0x80013700u), block(0x80013708u), block(0x8001372Cu),
    block(0x80013730u), block(0x80013744u), block(0x8001374Cu), block(0x80013758u), block(0x80013768u),
    entry(0x80013778u), block(0x800137D0u), block(0x800137E0u), block(0x8001380Cu), entry(0x8001386Cu),
    entry(0x80013870u), block(0x80013888u), block(0x80013890u), block(0x800138ACu), block(0x800138C0u),
    block(0x800138D4u), block(0x800138D8u), block(0x800138F4u), block(0x80013908u), block(0x8001390Cu),
    block(0x80013918u), block(0x80013928u), block(0x80013994u), block(0x800139ACu), block(0x800139BCu),
    block(0x800139CCu), block(0x800139D4u), block(0x800139DCu), block(0x800139E0u), entry(0x800139F8u),
    entry(0x800139FCu), block(0x80013A10u), block(0x80013A18u), block(0x80013A28u), block(0x80013A3Cu),
    block(0x80013A4Cu), block(0x80013A68u), block(0x80013A70u), block(0x80013A80u), block(0x80013A88u),
    entry(0x80013A9Cu), entry(0x80013AA0u), block(0x80013AACu), block(0x80013AB4u), block(0x80013AC4u),
    block(0x80013AD8u), block(0x80013AE4u), block(0x80013AF4u), block(0x80013B00u), entry(0x80013B10u),
    block(0x80013B30u), entry(0x80013B48u), entry(0x80013B4Cu), block(0x80013B58u), block(0x80013B60u),
    block(0x80013B70u), block(0x80013B84u), block(0x80013B90u), block(0x80013BA0u), block(0x80013BACu),
    entry(0x80013BC0u), block(0x80013BCCu), block(0x80013BD4u), block(0x80013BE4u), block(0x80013BF8u),
    block(0x80013C0Cu), block(0x80013C10u), block(0x80013C20u), block(0x80013C2Cu), entry(0x80013C3Cu),
    entry(0x80013C40u), block(0x80013C54u), block(0x80013C5Cu), block(0x80013C68u), block(0x80013C7Cu),
    block(0x80013C8Cu), block(0x80013CA4u), block(0x80013CC8u), block(0x80013CD8u), block(0x80013CE0u),
    entry(0x80013CF8u), block(0x80013D20u), block(0x80013D28u), block(0x80013D38u), block(0x80013D44u),
    block(0x80013D54u), block(0x80013D6Cu), block(0x80013DA4u), block(0x80013DACu), block(0x80013DC0u),
    block(0x80013E08u), block(0x80013E10u), block(0x80013E18u), block(0x80013E20u), block(0x80013E28u),
    block(0x80013E40u), block(0x80013E50u), block(0x80013E8Cu), block(0x80013E94u), block(0x80013E98u),
    block(0x80013EA0u), block(0x80013EACu), block(0x80013EBCu), block(0x80013EC4u), block(0x80013ED8u),
    entry(0x80013EFCu), entry(0x80013F00u), word(0x80013F0Cu), word(0x80013F10u), word(0x80013F24u),
    word(0x80013F28u), word(0x80013F74u), entry(0x80013F84u), entry(0x80013F88u), word(0x80013F98u),
    word(0x80013F9Cu), word(0x80013FB0u), word(0x80013FB4u), word(0x80013FCCu), word(0x80014028u), word(0x80014030u),
    word(0x80014038u), entry(0x8001404Cu), block(0x80014080u), block(0x80014088u), block(0x800140DCu),
    block(0x800140E4u), block(0x800140E8u), block(0x800140F0u), block(0x80014100u), block(0x80014108u),
    block(0x8001411Cu), block(0x80014164u), block(0x8001416Cu), block(0x80014174u), block(0x8001417Cu),
    block(0x80014180u), block(0x80014188u), block(0x80014190u), entry(0x800141B0u), block(0x800141E4u),
    block(0x800141F8u), word(0x80014214u), word(0x80014218u), word(0x8001421Cu), word(0x80014308u),
    word(0x80014314u), word(0x8001431Cu), entry(0x80014330u), word(0x80014364u), word(0x80014378u),
    word(0x80014394u), word(0x80014398u), word(0x8001439Cu), word(0x80014488u), word(0x80014494u), word(0x8001449Cu),
    entry(0x800144B0u), block(0x800144D4u), block(0x800144E4u), word(0x800144ECu), word(0x800144F4u),
    word(0x80014500u), word(0x80014508u), word(0x8001450Cu), entry(0x80014528u), block(0x80014538u),
    block(0x80014540u), block(0x80014548u), entry(0x80014558u), entry(0x80014584u), block(0x800145C4u),
    entry(0x800145D4u), word(0x80014608u), word(0x80014628u), word(0x80014634u), word(0x80014640u),
    word(0x80014650u), word(0x80014664u), entry(0x80014688u), word(0x800146C0u), word(0x800146C8u),
    word(0x800146D8u), word(0x800146E4u), word(0x800146ECu), word(0x800146F0u), word(0x800146F8u), word(0x80014708u),
    word(0x80014710u), word(0x80014718u), word(0x80014734u), word(0x80014738u), word(0x80014748u), word(0x80014750u),
    word(0x800147A0u), word(0x800147A8u), word(0x800147B4u), word(0x800147CCu), word(0x800147D4u), word(0x800147DCu),
    word(0x800147F8u), word(0x80014800u), word(0x80014808u), word(0x80014810u), entry(0x80014838u),
    word(0x80014854u), word(0x8001486Cu), word(0x8001487Cu), word(0x80014884u), word(0x8001488Cu), word(0x80014894u),
    word(0x80014898u), word(0x800148A8u), data(0x800721D8u), data(0x80072500u), data(0x80072504u), data(0x8007A63Cu),
    data(0x8007A65Cu), data(0x8007A698u), data(0x8007A6BCu), data(0x8007B888u), data(0x8007B88Cu), data(0x8007B890u),
    data(0x8007B93Eu), data(0x8007B990u), data(0x8007B9A4u), data(0x8007B9A8u), data(0x8007B9ACu), data(0x8007B9BCu),
    data(0x8007B9C4u), data(0x8007B9CCu), data(0x8007B9F4u), data(0x8007B9FAu), data(0x8007BA3Cu), data(0x8007F748u),
    data(0x8007FAB8u), data(0x8007FEB4u), data(0x800893F8u), data(0x8008B418u), data(0x8008B440u), data(0x8008B458u),
    data(0x8008B498u), data(0x8009EB58u),
};

TEST(PadsHeapSoundLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check(kTable), 328u);
}

}  // namespace
