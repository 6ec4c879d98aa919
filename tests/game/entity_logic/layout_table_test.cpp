// The guest addresses of the bonus items, score and lives, shadows, texts, the vertical-blank callback, banner, dump and heads-up display,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_rows.h for what each row
// asserts.
#include "harness/layout_rows.h"

namespace {

using namespace layout_rows;

// 176 rows: 15 call, 68 data, 12 entry, 3 outside, 7 routine, 26 span, 45 word.
const std::vector<Row> kTable = {
    routine(0x8001EEF0u, 0x8001EF94u), entry(0x8001EEF0u), word(0x8001EF90u), routine(0x8001EF94u, 0x8001F2C8u),
    entry(0x8001EF94u), call(0x8001F000u), call(0x8001F010u), call(0x8001F110u), call(0x8001F17Cu),
    call(0x8001F1D4u), call(0x8001F1F4u), call(0x8001F210u), call(0x8001F21Cu), call(0x8001F254u), call(0x8001F268u),
    call(0x8001F284u), word(0x8001F2C4u), entry(0x8001F2C8u), span(0x8001F2C8u, 0x8001F2ECu), word(0x8001F2E8u),
    entry(0x8001F2ECu), span(0x8001F2ECu, 0x8001F378u), word(0x8001F374u), routine(0x8001F378u, 0x8001F634u),
    entry(0x8001F378u), call(0x8001F47Cu), call(0x8001F5DCu), call(0x8001F5F0u), call(0x8001F614u),
    word(0x8001F630u), routine(0x8001F634u, 0x8001F7B4u), entry(0x8001F634u), word(0x8001F7B0u),
    outside(0x8001F7B4u, 0x8001F7B8u), outside(0x8001F7B4u, 0x8001F7BCu), outside(0x8001F7B8u, 0x8001F7BCu),
    entry(0x8001F7BCu), span(0x8001F7BCu, 0x8001F9FCu), word(0x8001F9F8u), routine(0x8001F9FCu, 0x8001FA84u),
    entry(0x8001F9FCu), word(0x8001FA80u), routine(0x8001FA84u, 0x8001FA88u), entry(0x8001FA84u), entry(0x8001FA88u),
    span(0x8001FA88u, 0x80020234u), word(0x80020230u), routine(0x80020234u, 0x8002033Cu), entry(0x80020234u),
    word(0x80020338u), entry(0x8002033Cu), span(0x8002033Cu, 0x800203ACu), span(0x8002033Cu, 0x8002181Cu),
    word(0x800203A8u), span(0x800203ACu, 0x8002050Cu), word(0x800203ACu), word(0x80020508u),
    span(0x8002050Cu, 0x800206A8u), word(0x8002050Cu), word(0x800206A4u), span(0x800206A8u, 0x800206ECu),
    word(0x800206A8u), word(0x800206E8u), span(0x800206ECu, 0x800207B0u), word(0x800206ECu), word(0x800207ACu),
    span(0x800207B0u, 0x800208FCu), span(0x800207B0u, 0x80021000u), word(0x800207B0u), word(0x800208F8u),
    span(0x800208FCu, 0x800209ECu), word(0x800208FCu), word(0x800209E8u), span(0x800209ECu, 0x80020D00u),
    word(0x800209ECu), word(0x80020CFCu), span(0x80020D00u, 0x80020E70u), word(0x80020D00u), word(0x80020E6Cu),
    span(0x80020E70u, 0x80020EDCu), word(0x80020E70u), word(0x80020ED8u), span(0x80020EDCu, 0x80021000u),
    word(0x80020EDCu), word(0x80020FFCu), span(0x80021000u, 0x800210F0u), span(0x80021000u, 0x80021234u),
    word(0x80021000u), word(0x800210ECu), span(0x800210F0u, 0x80021164u), word(0x800210F0u), word(0x80021160u),
    span(0x80021164u, 0x80021234u), word(0x80021164u), word(0x80021230u), span(0x80021234u, 0x80021350u),
    span(0x80021234u, 0x800217ECu), word(0x80021234u), word(0x8002134Cu), span(0x80021350u, 0x800214E8u),
    word(0x80021350u), word(0x800214E4u), span(0x800214E8u, 0x800217ECu), word(0x800214E8u), word(0x800217E8u),
    span(0x800217ECu, 0x8002181Cu), word(0x800217ECu), word(0x80021818u), data(0x8007A8BCu), data(0x8007A8CCu),
    data(0x8007A8ECu), data(0x8007A8EFu), data(0x8007B888u), data(0x8007B8B0u), data(0x8007B8BCu), data(0x8007B8C0u),
    data(0x8007B900u), data(0x8007B940u), data(0x8007B970u), data(0x8007B980u), data(0x8007B988u), data(0x8007B998u),
    data(0x8007B9A8u), data(0x8007B9C8u), data(0x8007B9D0u), data(0x8007B9FCu), data(0x8007BA60u), data(0x8007BA64u),
    data(0x8007BA68u), data(0x8007BA70u), data(0x8007BA80u), data(0x8007BA98u), data(0x8007BAB0u), data(0x8007BAB8u),
    data(0x8007BAC8u), data(0x8007BAE4u), data(0x8007BAECu), data(0x8007BB00u), data(0x8007BB0Cu), data(0x8007BB20u),
    data(0x8007BB34u), data(0x8007BB44u), data(0x8007BB48u), data(0x8007BB6Cu), data(0x8007BB7Cu), data(0x8007BB8Cu),
    data(0x8007BB94u), data(0x8007BB98u), data(0x8007F748u), data(0x8007F91Cu), data(0x8007F994u), data(0x8007F996u),
    data(0x8007FA98u), data(0x8007FAACu), data(0x8007FAB0u), data(0x8007FAB4u), data(0x800828C0u), data(0x800828D8u),
    data(0x80082960u), data(0x80082978u), data(0x8008B8A0u), data(0x8008B8A2u), data(0x8008B8A4u), data(0x8008B8C0u),
    data(0x8008B8C6u), data(0x8008B8CAu), data(0x8008B8CCu), data(0x8008B8CEu), data(0x8008B8D0u), data(0x8008B8D4u),
    data(0x8008B8DCu), data(0x8008B8E8u), data(0x8008B9C7u), data(0x8008B9E8u), data(0x8008BEC0u), data(0x8008C0BFu),
};

TEST(EntityLogicLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check(kTable), 176u);
}

}  // namespace
