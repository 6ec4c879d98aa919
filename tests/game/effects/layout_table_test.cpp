// The guest addresses of the effect pass and the effect spawner,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_rows.h for what each row
// asserts.
#include "harness/layout_rows.h"

namespace {

using namespace layout_rows;

// 180 rows: 23 block, 1 call, 30 data, 38 entry, 14 routine, 36 span, 38 word.
const std::vector<Row> kTable = {
    routine(0x8002497Cu, 0x80024A14u), entry(0x8002497Cu), span(0x8002497Cu, 0x8002719Cu),
    routine(0x80024A14u, 0x8002527Cu), entry(0x80024A14u), span(0x80024A14u, 0x80024BCCu),
    span(0x80024A14u, 0x8002719Cu), word(0x80024A1Cu), block(0x80024A24u), span(0x80024A24u, 0x80025250u),
    span(0x80024A24u, 0x800270D0u), word(0x80024BB4u), entry(0x80024BCCu), span(0x80024BCCu, 0x80024E1Cu),
    span(0x80024BCCu, 0x80025758u), block(0x80024CF0u), entry(0x80024E1Cu), span(0x80024E1Cu, 0x80024FC0u),
    word(0x80024F84u), span(0x80024F90u, 0x80024FC0u), word(0x80024F90u), entry(0x80024FC0u),
    span(0x80024FC0u, 0x800251C0u), entry(0x800251C0u), span(0x800251C0u, 0x8002527Cu), block(0x80025250u),
    span(0x80025250u, 0x800252B0u), routine(0x8002527Cu, 0x80025350u), routine(0x8002527Cu, 0x80025A3Cu),
    entry(0x8002527Cu), block(0x800252B0u), span(0x800252B0u, 0x800270D0u), block(0x80025338u),
    span(0x80025338u, 0x8002535Cu), entry(0x80025350u), span(0x80025350u, 0x8002548Cu), entry(0x8002548Cu),
    span(0x8002548Cu, 0x80025758u), entry(0x80025758u), span(0x80025758u, 0x800257B0u), block(0x80025798u),
    routine(0x800257B0u, 0x800257B8u), entry(0x800257B0u), routine(0x800257B8u, 0x80025898u), entry(0x800257B8u),
    block(0x80025894u), span(0x80025894u, 0x800258D8u), routine(0x80025898u, 0x80025A30u), entry(0x80025898u),
    routine(0x80025A30u, 0x80025A3Cu), entry(0x80025A30u), routine(0x80025A3Cu, 0x80026248u), entry(0x80025A3Cu),
    entry(0x80025A80u), word(0x80025B5Cu), word(0x80025D5Cu), word(0x80025F80u), word(0x800261B0u),
    block(0x80026244u), span(0x80026244u, 0x80026250u), routine(0x80026248u, 0x80026AF8u), entry(0x80026248u),
    span(0x80026248u, 0x800263D0u), span(0x80026248u, 0x80026AF8u), block(0x80026250u),
    span(0x80026250u, 0x80026288u), entry(0x80026270u), entry(0x800263D0u), word(0x800264ACu), word(0x80026504u),
    word(0x8002651Cu), word(0x800266A4u), word(0x800266C4u), block(0x800266D8u), span(0x800266D8u, 0x80026724u),
    entry(0x80026708u), word(0x80026724u), word(0x8002673Cu), word(0x800268C8u), word(0x800268E8u),
    word(0x80026950u), word(0x80026968u), word(0x80026970u), block(0x80026A88u), span(0x80026A88u, 0x80026AC0u),
    routine(0x80026A90u, 0x80026AF8u), entry(0x80026A90u), block(0x80026AD4u), call(0x80026AF0u),
    routine(0x80026AF8u, 0x80027130u), entry(0x80026AF8u), span(0x80026AF8u, 0x80026BB8u),
    span(0x80026AF8u, 0x80026D24u), word(0x80026B18u), word(0x80026B2Cu), block(0x80026B98u),
    span(0x80026B98u, 0x80026BD0u), word(0x80026BB4u), entry(0x80026BB8u), span(0x80026BB8u, 0x80026D14u),
    word(0x80026BD0u), word(0x80026BF4u), word(0x80026C14u), word(0x80026C30u), word(0x80026C50u), word(0x80026C6Cu),
    word(0x80026C8Cu), block(0x80026CA8u), block(0x80026CE0u), block(0x80026CF4u), word(0x80026D10u),
    entry(0x80026D14u), span(0x80026D14u, 0x80026D24u), block(0x80026D1Cu), word(0x80026D20u), entry(0x80026D24u),
    span(0x80026D24u, 0x80026D94u), span(0x80026D24u, 0x80027130u), word(0x80026D90u), block(0x80026D94u),
    block(0x80027014u), block(0x80027028u), block(0x80027048u), block(0x80027084u), block(0x800270D0u),
    word(0x8002712Cu), routine(0x80027130u, 0x80027168u), entry(0x80027130u), span(0x80027130u, 0x80027168u),
    entry(0x80027134u), word(0x80027164u), routine(0x80027168u, 0x8002719Cu), entry(0x80027168u),
    span(0x80027168u, 0x8002719Cu), word(0x80027198u), entry(0x8002719Cu), span(0x8002719Cu, 0x800271C4u),
    word(0x800271C0u), entry(0x800271C4u), span(0x800271C4u, 0x80027530u), entry(0x800271C8u),
    span(0x800271C8u, 0x80027530u), entry(0x800272F4u), entry(0x80027318u), entry(0x8002732Cu), entry(0x80027348u),
    entry(0x80027374u), entry(0x80027478u), entry(0x800274ECu), word(0x8002752Cu), data(0x8007A928u),
    data(0x8007AA78u), data(0x8007B888u), data(0x8007B8F8u), data(0x8007B904u), data(0x8007B970u), data(0x8007B980u),
    data(0x8007B9C8u), data(0x8007B9D0u), data(0x8007B9FCu), data(0x8007BB20u), data(0x8007BB7Cu), data(0x8007BB8Cu),
    data(0x8007BB90u), data(0x8007BB94u), data(0x8007BB98u), data(0x8007BE00u), data(0x8007F368u), data(0x8007FA98u),
    data(0x8008B8A0u), data(0x8008BEC0u), data(0x80093768u), data(0x80094708u), data(0x80094714u), data(0x8009472Cu),
    data(0x80094AC7u), data(0x80094BACu), data(0x80094BB7u), data(0x80094BB8u), data(0x80094BC4u),
};

TEST(EffectsLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check(kTable), 180u);
}

}  // namespace
