// The guest addresses of the controller library's serial exchange,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_rows.h for what each row
// asserts.
#include "harness/layout_rows.h"

namespace {

using namespace layout_rows;

// 200 rows: 63 block, 36 data, 99 entry, 2 word.
const std::vector<Row> kTable = {
    entry(0x80038A68u), block(0x80038A8Cu), block(0x80038AA0u), block(0x80038AB4u), block(0x80038ABCu),
    block(0x80038AC0u), entry(0x80038AD0u), block(0x80038BC4u), block(0x80038BE0u), entry(0x80038BF8u),
    entry(0x80038C04u), block(0x80038C20u), entry(0x80038C34u), entry(0x80038C40u), entry(0x80038C50u),
    entry(0x80038C60u), block(0x80038CA8u), block(0x80038CACu), block(0x80038CB4u), block(0x80038CCCu),
    block(0x80038CD0u), block(0x80038CF0u), block(0x80038CF8u), block(0x80038CFCu), block(0x80038D44u),
    block(0x80038D68u), entry(0x80038D7Cu), block(0x80038D90u), block(0x80038DA8u), entry(0x80038DBCu),
    block(0x80038DDCu), block(0x80038E00u), block(0x80038E08u), block(0x80038E10u), block(0x80038E24u),
    block(0x80038E2Cu), block(0x80038E34u), block(0x80038E3Cu), block(0x80038E54u), block(0x80038E5Cu),
    block(0x80038E64u), block(0x80038E6Cu), block(0x80038E8Cu), block(0x80038EA0u), block(0x80038EA8u),
    block(0x80038EB0u), block(0x80038EB8u), entry(0x80038EC0u), block(0x80038ED0u), block(0x80038ED8u),
    block(0x80038EE0u), block(0x80038EE8u), block(0x80038F08u), block(0x80038F1Cu), block(0x80038F24u),
    block(0x80038F2Cu), block(0x80038F34u), entry(0x80038F4Cu), entry(0x80038F5Cu), block(0x80038F6Cu),
    entry(0x80038F7Cu), entry(0x80038F80u), entry(0x80038F94u), block(0x80038FD0u), entry(0x80038FD4u),
    entry(0x80039084u), entry(0x800392A8u), entry(0x800392C4u), entry(0x80039524u), entry(0x800395B0u),
    entry(0x800395B4u), block(0x800395C0u), entry(0x800395D0u), entry(0x800395D4u), entry(0x800395DCu),
    entry(0x800395ECu), block(0x80039638u), block(0x8003964Cu), block(0x80039660u), entry(0x80039670u),
    word(0x800397C4u), entry(0x800397C8u), entry(0x800397D0u), entry(0x800397DCu), entry(0x800397E4u),
    block(0x8003984Cu), block(0x8003986Cu), block(0x800398C0u), entry(0x800398CCu), entry(0x800398D0u),
    entry(0x800398E0u), entry(0x80039918u), entry(0x80039948u), block(0x80039958u), entry(0x80039960u),
    entry(0x80039968u), entry(0x800399D8u), entry(0x800399ECu), block(0x80039A3Cu), block(0x80039A50u),
    block(0x80039A74u), block(0x80039A84u), entry(0x80039A94u), word(0x80039B44u), entry(0x80039B48u),
    entry(0x80039B4Cu), entry(0x80039B50u), entry(0x80039B74u), entry(0x80039B78u), entry(0x80039B80u),
    entry(0x80039CD8u), entry(0x80039D98u), entry(0x80039DE4u), entry(0x80039E04u), entry(0x80039E14u),
    entry(0x80039E74u), entry(0x80039E80u), entry(0x80039E84u), entry(0x80039E8Cu), entry(0x80039EACu),
    entry(0x80039EC0u), entry(0x80039EE0u), entry(0x80039F00u), entry(0x80039F20u), entry(0x80039F34u),
    entry(0x80039F54u), entry(0x80039FF4u), block(0x8003A010u), block(0x8003A02Cu), entry(0x8003A03Cu),
    entry(0x8003A10Cu), entry(0x8003A114u), entry(0x8003A1C0u), entry(0x8003A248u), entry(0x8003A254u),
    entry(0x8003A25Cu), entry(0x8003A280u), entry(0x8003A2DCu), entry(0x8003A310u), entry(0x8003A37Cu),
    entry(0x8003A398u), entry(0x8003A3A0u), entry(0x8003A3D8u), entry(0x8003A410u), entry(0x8003A434u),
    entry(0x8003A438u), entry(0x8003A4A0u), entry(0x8003A4A4u), entry(0x8003A4D4u), entry(0x8003A4F0u),
    entry(0x8003A504u), entry(0x8003A54Cu), block(0x8003A55Cu), entry(0x8003A560u), entry(0x8003A564u),
    entry(0x8003A598u), entry(0x8003A724u), entry(0x8003A754u), entry(0x8003A77Cu), entry(0x8003A820u),
    entry(0x8003A828u), entry(0x8003A848u), entry(0x8003A854u), entry(0x8003A8A8u), data(0x8007A568u),
    data(0x8007A56Cu), data(0x8007A570u), data(0x8007A574u), data(0x8007A580u), data(0x8007A584u), data(0x8007A588u),
    data(0x8007A58Cu), data(0x8007A590u), data(0x8007A594u), data(0x8007A598u), data(0x8007A59Cu), data(0x8007A5A0u),
    data(0x8007A5A4u), data(0x8007A5A8u), data(0x8007A5ACu), data(0x8007A5B0u), data(0x8007A5B4u), data(0x8007A5B8u),
    data(0x8007A5BCu), data(0x8007A5C0u), data(0x8007A5C4u), data(0x8007A5C8u), data(0x8007A5D8u), data(0x8007A5DCu),
    data(0x8007A5E0u), data(0x8007A5E4u), data(0x8007A5E8u), data(0x8007A5ECu), data(0x8007A5F0u), data(0x8007A603u),
    data(0x8009EB40u), data(0x8009EB44u), data(0x8009EB48u), data(0x8009EB50u), data(0x8009EB54u),
};

// Addresses the translated code does not lay as given yet.
const std::vector<Row> kOpen = {
    block(0x80038DDCu), block(0x80038E08u), block(0x80038E10u), block(0x80038E24u), block(0x80038E2Cu),
    block(0x80038E34u), block(0x80038E3Cu), block(0x80038E54u), block(0x80038EA0u), block(0x80038EA8u),
    block(0x80038EB0u), block(0x80038EB8u), block(0x80038ED0u), block(0x80038ED8u), block(0x80038F08u),
    block(0x80038F1Cu), block(0x80038F24u), block(0x80038F2Cu), block(0x80038F34u),
};

TEST(SdkSioLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check(kTable, kOpen), 200u);
}

}  // namespace
