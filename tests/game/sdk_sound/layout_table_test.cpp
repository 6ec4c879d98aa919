// The guest addresses of the sound library,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_rows.h for what each row
// asserts.
#include "harness/layout_rows.h"

namespace {

using namespace layout_rows;

// 303 rows: 23 block, 90 data, 89 entry, 7 routine, 25 span, 69 word.
const std::vector<Row> kTable = {
    entry(0x80032E58u), block(0x80032E68u), block(0x80032E70u), block(0x80032E78u), block(0x80032E80u),
    entry(0x80032E98u), word(0x80032EB4u), word(0x80032ED0u), word(0x80032ED8u), word(0x80032EE4u),
    word(0x80032EECu), word(0x80032EFCu), word(0x80032F0Cu), entry(0x80032F38u), entry(0x80032F6Cu),
    word(0x80032FB4u), entry(0x80032FC8u), word(0x8003303Cu), entry(0x80033048u), entry(0x80033050u),
    entry(0x80033054u), entry(0x80033068u), block(0x80033078u), entry(0x80033088u), block(0x800330B4u),
    block(0x800330CCu), block(0x800330DCu), block(0x800330FCu), block(0x80033104u), block(0x80033124u),
    block(0x80033134u), word(0x80033154u), word(0x80033168u), word(0x8003317Cu), word(0x80033184u),
    word(0x800331C4u), entry(0x800331DCu), entry(0x80033230u), entry(0x80033240u), entry(0x80033298u),
    entry(0x800332D0u), entry(0x800332E0u), entry(0x800332F0u), word(0x8003330Cu), word(0x8003331Cu),
    entry(0x80033338u), span(0x80033338u, 0x800333D8u), block(0x800333B4u), word(0x800333D4u), entry(0x800333D8u),
    span(0x800333D8u, 0x8003389Cu), entry(0x80033410u), entry(0x80033420u), block(0x80033460u), entry(0x800334F0u),
    word(0x800334FCu), entry(0x80033500u), entry(0x80033504u), block(0x80033564u), entry(0x80033580u),
    entry(0x80033584u), block(0x800335F4u), block(0x80033620u), entry(0x80033630u), entry(0x80033640u),
    entry(0x8003365Cu), entry(0x80033660u), entry(0x80033670u), entry(0x80033680u), entry(0x8003369Cu),
    entry(0x800336B0u), entry(0x800336C0u), entry(0x800336CCu), entry(0x800336D0u), entry(0x800336E0u),
    entry(0x80033700u), block(0x80033754u), entry(0x80033790u), entry(0x800337A0u), block(0x800337C0u),
    block(0x800337FCu), block(0x80033810u), block(0x80033830u), block(0x80033840u), entry(0x80033894u),
    word(0x80033898u), entry(0x800338A8u), span(0x800338A8u, 0x800338F0u), word(0x800338ECu), entry(0x800338F0u),
    span(0x800338F0u, 0x80033900u), word(0x800338FCu), entry(0x80033900u), span(0x80033900u, 0x80033968u),
    word(0x80033964u), entry(0x80033968u), word(0x80033978u), entry(0x80033988u), word(0x8003399Cu),
    word(0x800339A4u), entry(0x800339B0u), entry(0x800339B8u), entry(0x800339C0u), entry(0x800339C8u),
    word(0x800339D0u), word(0x80033A18u), entry(0x80033A70u), span(0x80033A70u, 0x80033AE0u), word(0x80033A94u),
    word(0x80033AA0u), word(0x80033AB8u), word(0x80033AC8u), entry(0x80033AD0u), entry(0x80033AE0u),
    entry(0x80033AE8u), word(0x80033AF4u), entry(0x80033AF8u), word(0x80033B04u), entry(0x80033B08u),
    word(0x80033B64u), word(0x80033BB0u), span(0x80033C54u, 0x80033D48u), word(0x80033C54u), entry(0x80033C90u),
    entry(0x80033CA0u), word(0x80033CFCu), word(0x80033D04u), word(0x80033D0Cu), word(0x80033D14u),
    word(0x80033D2Cu), word(0x80033D34u), word(0x80033D3Cu), word(0x80033D44u), entry(0x80033D48u),
    entry(0x80033D88u), word(0x80033DC8u), entry(0x80033DD0u), word(0x80033E2Cu), word(0x80033E70u),
    word(0x80033EA0u), entry(0x80033EA8u), entry(0x80033EB0u), word(0x80033F04u), routine(0x80033F48u, 0x80034004u),
    entry(0x80033F48u), word(0x80034000u), routine(0x80034004u, 0x800340ACu), entry(0x80034004u), word(0x800340A8u),
    routine(0x800340ACu, 0x8003432Cu), entry(0x800340ACu), span(0x800340ACu, 0x800340BCu), word(0x800340B8u),
    routine(0x800340BCu, 0x80034160u), entry(0x800340BCu), word(0x8003415Cu), entry(0x80034160u),
    span(0x80034160u, 0x80034170u), word(0x8003416Cu), entry(0x80034170u), span(0x80034170u, 0x8003417Cu),
    word(0x80034178u), entry(0x8003417Cu), span(0x8003417Cu, 0x800341A4u), word(0x800341A0u), entry(0x800341A4u),
    span(0x800341A4u, 0x80034200u), word(0x800341FCu), entry(0x80034200u), span(0x80034200u, 0x8003420Cu),
    word(0x80034208u), entry(0x8003420Cu), span(0x8003420Cu, 0x80034224u), entry(0x80034210u), entry(0x80034220u),
    entry(0x80034224u), span(0x80034224u, 0x8003431Cu), word(0x80034318u), entry(0x8003431Cu),
    span(0x8003431Cu, 0x8003432Cu), word(0x80034328u), routine(0x8003432Cu, 0x800343B0u), entry(0x8003432Cu),
    span(0x8003432Cu, 0x80034340u), word(0x8003433Cu), entry(0x80034340u), span(0x80034340u, 0x80034350u),
    word(0x8003434Cu), entry(0x80034350u), span(0x80034350u, 0x8003438Cu), word(0x80034388u), entry(0x8003438Cu),
    span(0x8003438Cu, 0x8003439Cu), word(0x80034398u), entry(0x8003439Cu), span(0x8003439Cu, 0x800343B0u),
    word(0x800343ACu), routine(0x800343B0u, 0x80034414u), entry(0x800343B0u), word(0x80034410u),
    routine(0x80034414u, 0x80034458u), entry(0x80034414u), span(0x80034414u, 0x80034420u), word(0x8003441Cu),
    entry(0x80034420u), span(0x80034420u, 0x80034434u), entry(0x80034430u), entry(0x80034434u),
    span(0x80034434u, 0x80034450u), word(0x8003444Cu), entry(0x80034450u), span(0x80034450u, 0x80034458u),
    word(0x80034454u), data(0x80079C2Cu), data(0x80079C4Bu), data(0x80079C58u), data(0x80079C5Cu), data(0x80079C60u),
    data(0x80079C64u), data(0x80079C68u), data(0x80079C6Cu), data(0x80079C74u), data(0x80079C78u), data(0x80079C7Au),
    data(0x80079C7Cu), data(0x80079C80u), data(0x80079C84u), data(0x80079C88u), data(0x80079C8Cu), data(0x80079CBAu),
    data(0x80079CBBu), data(0x80079CBCu), data(0x80079CC0u), data(0x80079CD0u), data(0x80079CD4u), data(0x80079CD8u),
    data(0x80079CDCu), data(0x80079CE0u), data(0x80079CE4u), data(0x80079CE8u), data(0x80079CECu), data(0x80079CF0u),
    data(0x80079CF4u), data(0x80079CF8u), data(0x80079CFCu), data(0x80079D00u), data(0x80079D04u), data(0x80079D08u),
    data(0x80079D0Cu), data(0x80079D10u), data(0x80079D20u), data(0x80079D24u), data(0x80079D28u), data(0x80079D30u),
    data(0x80079D34u), data(0x80079D38u), data(0x80079D40u), data(0x8007A260u), data(0x8007B798u), data(0x8007B7A8u),
    data(0x8007B7B8u), data(0x8007B7CCu), data(0x8009CE94u), data(0x8009CE98u), data(0x8009CE9Cu), data(0x8009CF20u),
    data(0x8009D71Fu), data(0x8009D720u), data(0x8009D728u), data(0x8009D7C0u), data(0x8009D808u), data(0x8009D80Au),
    data(0x8009D81Cu), data(0x8009D820u), data(0x8009D840u), data(0x8009D848u), data(0x8009D857u), data(0x8009D858u),
    data(0x8009D8A0u), data(0x8009D8F0u), data(0x8009D9F7u), data(0x8009D9F8u), data(0x8009D9FAu), data(0x8009D9FCu),
    data(0x8009D9FEu), data(0x8009DA00u), data(0x8009DA02u), data(0x8009DA08u), data(0x8009DF47u), data(0x8009DF48u),
    data(0x8009DF5Fu), data(0x8009DF60u), data(0x8009DF68u), data(0x8009E0E7u), data(0x8009E0E8u), data(0x8009E0ECu),
    data(0x8009E0F0u), data(0x8009E12Fu), data(0x8009E130u), data(0x8009E132u), data(0x8009E138u), data(0x8009E14Bu),
    data(0x81020409u),
};

TEST(SdkSoundLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check(kTable), 303u);
}

}  // namespace
