// The guest addresses of the entity state machines: flyers, player, projectiles and the spawner,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_rows.h for what each row
// asserts.
#include "harness/layout_rows.h"

namespace {

using namespace layout_rows;

// 174 rows: 1 call, 6 block, 63 data, 15 entry, 2 resumes, 3 routine, 27 span, 57 word.
const std::vector<Row> kTable = {
    call(0x8001A5E8u), block(0x8001C124u), span(0x8001C124u, 0x8001D0ECu),
    routine(0x8001C128u, 0x8001D0ECu), entry(0x8001C128u), span(0x8001C128u, 0x8001C168u),
    span(0x8001C128u, 0x8001C27Cu), word(0x8001C164u), word(0x8001C194u), word(0x8001C278u),
    span(0x8001C27Cu, 0x8001C548u), word(0x8001C27Cu), block(0x8001C348u), block(0x8001C474u), block(0x8001C510u),
    word(0x8001C544u), block(0x8001C548u), span(0x8001C548u, 0x8001C5B0u), word(0x8001C5ACu),
    span(0x8001C5B0u, 0x8001CA8Cu), word(0x8001C5B0u), word(0x8001C5C0u), word(0x8001C664u), word(0x8001C790u),
    word(0x8001C9E8u), word(0x8001CA88u), span(0x8001CA8Cu, 0x8001CB48u), word(0x8001CA8Cu), word(0x8001CB44u),
    entry(0x8001CB48u), span(0x8001CB48u, 0x8001CDB0u), span(0x8001CB48u, 0x8001D0ECu), entry(0x8001CB8Cu),
    block(0x8001CBD8u), entry(0x8001CC24u), word(0x8001CC70u), word(0x8001CCBCu), word(0x8001CD04u),
    word(0x8001CD0Cu), entry(0x8001CD50u), entry(0x8001CD60u), word(0x8001CD98u), word(0x8001CDACu),
    span(0x8001CDB0u, 0x8001CE88u), span(0x8001CDB0u, 0x8001CE9Cu), word(0x8001CDB0u), word(0x8001CE84u),
    word(0x8001CE88u), word(0x8001CE98u), span(0x8001CE9Cu, 0x8001D0ECu), word(0x8001CE9Cu), word(0x8001D0B8u),
    word(0x8001D0E8u), entry(0x8001D0ECu), span(0x8001D0ECu, 0x8001D158u), entry(0x8001D0F0u),
    span(0x8001D0F0u, 0x8001D158u), word(0x8001D154u), routine(0x8001D158u, 0x8001DF24u), entry(0x8001D158u),
    resumes(0x8001D158u, 192), span(0x8001D158u, 0x8001D2A8u), span(0x8001D194u, 0x8001D210u), word(0x8001D194u),
    word(0x8001D20Cu), span(0x8001D210u, 0x8001D294u), word(0x8001D210u), word(0x8001D290u),
    span(0x8001D294u, 0x8001D2A8u), word(0x8001D294u), word(0x8001D2A4u), span(0x8001D2A8u, 0x8001D908u),
    word(0x8001D2A8u), word(0x8001D8F4u), word(0x8001D904u), span(0x8001D908u, 0x8001DB68u), word(0x8001D908u),
    word(0x8001DB64u), span(0x8001DB68u, 0x8001DE7Cu), word(0x8001DB68u), span(0x8001DB90u, 0x8001DC04u),
    word(0x8001DB90u), word(0x8001DC00u), span(0x8001DC04u, 0x8001DE7Cu), word(0x8001DC04u), word(0x8001DE78u),
    span(0x8001DE7Cu, 0x8001DF24u), word(0x8001DE7Cu), word(0x8001DF04u), word(0x8001DF20u),
    routine(0x8001DF24u, 0x8001EC80u), entry(0x8001DF24u), resumes(0x8001DF24u, 159), word(0x8001DF68u),
    span(0x8001E5BCu, 0x8001EC18u), word(0x8001E5BCu), span(0x8001E74Cu, 0x8001E76Cu), word(0x8001E74Cu),
    word(0x8001E768u), word(0x8001EC14u), word(0x8001EC18u), word(0x8001EC4Cu), word(0x8001EC7Cu),
    entry(0x8001EC80u), span(0x8001EC80u, 0x8001EEF0u), entry(0x8001EE24u), entry(0x8001EE2Cu), entry(0x8001EE34u),
    entry(0x8001EE3Cu), word(0x8001EE40u), word(0x8001EEECu), data(0x800721E8u), data(0x800721F0u),
    data(0x80072248u), data(0x8007A8F0u), data(0x8007A908u), data(0x8007B8F8u), data(0x8007B940u), data(0x8007B970u),
    data(0x8007B980u), data(0x8007B998u), data(0x8007B9A8u), data(0x8007B9C8u), data(0x8007B9FCu), data(0x8007BA60u),
    data(0x8007BA70u), data(0x8007BA80u), data(0x8007BA8Cu), data(0x8007BAA0u), data(0x8007BAB0u), data(0x8007BAB8u),
    data(0x8007BAC4u), data(0x8007BAE4u), data(0x8007BB00u), data(0x8007BB18u), data(0x8007BB20u), data(0x8007BB30u),
    data(0x8007BB34u), data(0x8007BB44u), data(0x8007BB4Cu), data(0x8007BB60u), data(0x8007BB68u), data(0x8007BB78u),
    data(0x8007F748u), data(0x8008B8A0u), data(0x8008B8A2u), data(0x8008B8A4u), data(0x8008B8A7u), data(0x8008B8A8u),
    data(0x8008B8AAu), data(0x8008B8ACu), data(0x8008B8B0u), data(0x8008B8B2u), data(0x8008B8B4u), data(0x8008B8B8u),
    data(0x8008B8BAu), data(0x8008B8BCu), data(0x8008B8BEu), data(0x8008B8C0u), data(0x8008B8C2u), data(0x8008B8C4u),
    data(0x8008B8C6u), data(0x8008B8C8u), data(0x8008B8CAu), data(0x8008B8CCu), data(0x8008B8CEu), data(0x8008B8D0u),
    data(0x8008B8D4u), data(0x8008B8DCu), data(0x8008BEC0u), data(0x8008BEC4u), data(0x8008C0C0u), data(0x800906BFu),
    data(0x80091FF8u),
};

// Addresses the translated code does not lay as given yet.
const std::vector<Row> kOpen = {
    block(0x8001C474u), block(0x8001C510u), resumes(0x8001D158u, 192), resumes(0x8001DF24u, 159),
};

TEST(EntitiesLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check(kTable, kOpen), 175u);
}

}  // namespace
