// The guest addresses of the 3D renderer, its loaders, part placement, view and sound bank loader,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_rows.h for what each row
// asserts.
#include "harness/layout_rows.h"

namespace {

using namespace layout_rows;

// 83 rows: 33 data, 39 entry, 6 routine, 1 span, 4 word.
const std::vector<Row> kTable = {
    entry(0x8002181Cu), entry(0x80021A80u), entry(0x80021C1Cu), entry(0x80021D48u), entry(0x80021DF8u),
    entry(0x80021F38u), entry(0x80022794u), entry(0x80022864u), entry(0x800228BCu), entry(0x80022964u),
    entry(0x800229A8u), entry(0x800229ECu), entry(0x80022A30u), entry(0x80022A54u), entry(0x80022B34u),
    entry(0x80022BBCu), entry(0x80022C5Cu), entry(0x80022C80u), entry(0x80022D74u), entry(0x80022DC0u),
    entry(0x80022E00u), span(0x80022E00u, 0x800230A8u), entry(0x80023040u), entry(0x80023044u),
    routine(0x800230A8u, 0x80023E24u), entry(0x800230A8u), routine(0x80023E24u, 0x80023E8Cu), entry(0x80023E24u),
    routine(0x80023E8Cu, 0x8002409Cu), entry(0x80023E8Cu), entry(0x8002409Cu), entry(0x80024158u),
    entry(0x8002417Cu), entry(0x80024210u), routine(0x80024234u, 0x80024288u), entry(0x80024234u),
    entry(0x80024288u), entry(0x800242E0u), routine(0x800242F0u, 0x80024548u), entry(0x800242F0u), word(0x800243FCu),
    word(0x80024428u), word(0x80024434u), word(0x80024444u), entry(0x80024548u), entry(0x80024764u),
    entry(0x80024818u), entry(0x80024824u), routine(0x800248C4u, 0x8002497Cu), entry(0x800248C4u), data(0x8003A8D8u),
    data(0x80074F30u), data(0x8007A754u), data(0x8007A8A0u), data(0x8007A920u), data(0x8007B8F8u), data(0x8007B940u),
    data(0x8007B9A8u), data(0x8007B9C8u), data(0x8007BA80u), data(0x8007BAACu), data(0x8007BB38u), data(0x8007BB7Cu),
    data(0x8007BB80u), data(0x8007BB84u), data(0x8007BB88u), data(0x8007BBA8u), data(0x8007F9B0u), data(0x8007F9F0u),
    data(0x8007F9F2u), data(0x8007F9F4u), data(0x8007FAB8u), data(0x80084F90u), data(0x8008B8A0u), data(0x8008B8A2u),
    data(0x8008B8A4u), data(0x8008B9E8u), data(0x8008BA70u), data(0x80090758u), data(0x80090CF8u), data(0x80091DF8u),
    data(0x80091FF8u), data(0x80093768u),
};

TEST(MeshLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check(kTable), 83u);
}

}  // namespace
