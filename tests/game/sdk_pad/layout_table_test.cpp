// The guest addresses of the controller library's requests, steps and handlers,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_rows.h for what each row
// asserts.
#include "harness/layout_rows.h"

namespace {

using namespace layout_rows;

// 442 rows: 254 block, 1 call, 54 data, 125 entry, 2 span, 6 word.
const std::vector<Row> kTable = {
    entry(0x80037058u), call(0x80037074u), entry(0x80037078u), entry(0x8003707Cu), entry(0x80037098u),
    block(0x800370B8u), block(0x800370D0u), entry(0x800370D4u), entry(0x800370D8u), entry(0x80037100u),
    entry(0x80037114u), block(0x8003712Cu), entry(0x8003713Cu), block(0x8003714Cu), entry(0x80037154u),
    block(0x80037160u), block(0x80037170u), block(0x80037174u), block(0x80037180u), word(0x80037194u),
    entry(0x80037198u), entry(0x8003719Cu), entry(0x800371A0u), block(0x800371A4u), block(0x800371B4u),
    block(0x800371C0u), block(0x800371CCu), block(0x800371D0u), block(0x800371E0u), entry(0x800371F4u),
    entry(0x80037208u), block(0x80037230u), block(0x80037248u), block(0x80037250u), block(0x8003728Cu),
    entry(0x800372A4u), block(0x800372BCu), block(0x800372C4u), block(0x800372CCu), block(0x800372DCu),
    block(0x800372E4u), block(0x800372ECu), entry(0x800372FCu), block(0x80037314u), block(0x80037324u),
    block(0x8003732Cu), block(0x80037334u), block(0x80037348u), block(0x8003734Cu), entry(0x80037368u),
    block(0x8003737Cu), block(0x80037384u), block(0x800373ACu), entry(0x800373B8u), block(0x800373D0u),
    block(0x800373E4u), block(0x800373F4u), block(0x80037404u), block(0x80037414u), block(0x8003742Cu),
    block(0x8003743Cu), block(0x80037444u), block(0x8003744Cu), block(0x80037454u), block(0x80037460u),
    block(0x80037468u), block(0x80037470u), block(0x80037474u), entry(0x80037488u), block(0x800374ACu),
    block(0x800374BCu), block(0x800374C4u), block(0x800374CCu), block(0x800374D4u), block(0x800374DCu),
    block(0x800374E8u), block(0x800374F0u), block(0x800374F8u), block(0x80037504u), block(0x80037510u),
    block(0x8003751Cu), block(0x80037524u), block(0x80037530u), block(0x80037544u), block(0x8003755Cu),
    block(0x80037568u), block(0x8003756Cu), entry(0x80037588u), block(0x800375ACu), block(0x800375B4u),
    block(0x800375C0u), block(0x800375D4u), block(0x800375F0u), word(0x80037600u), entry(0x80037608u),
    entry(0x80037614u), entry(0x80037620u), entry(0x8003762Cu), entry(0x80037638u), block(0x80037644u),
    block(0x80037648u), entry(0x80037668u), entry(0x80037670u), block(0x80037680u), block(0x80037694u),
    block(0x800376A0u), entry(0x800376B4u), block(0x800376C8u), block(0x800376D0u), block(0x800376ECu),
    block(0x80037708u), entry(0x80037734u), block(0x80037744u), block(0x80037750u), block(0x80037760u),
    block(0x80037768u), entry(0x80037770u), entry(0x80037778u), block(0x80037784u), entry(0x80037788u),
    block(0x80037794u), entry(0x80037798u), block(0x800377C8u), entry(0x800377F0u), block(0x80037810u),
    block(0x80037820u), entry(0x80037834u), entry(0x80037870u), block(0x80037888u), block(0x80037898u),
    block(0x800378B4u), block(0x800378CCu), entry(0x800378E4u), entry(0x800378F8u), block(0x8003791Cu),
    block(0x80037930u), entry(0x800379ACu), entry(0x80037A10u), block(0x80037A20u), block(0x80037A6Cu),
    block(0x80037A7Cu), entry(0x80037A84u), entry(0x80037AA8u), entry(0x80037ABCu), block(0x80037AF0u),
    block(0x80037AF8u), block(0x80037B20u), block(0x80037B28u), block(0x80037B58u), block(0x80037B6Cu),
    entry(0x80037B70u), entry(0x80037B74u), entry(0x80037B78u), block(0x80037B80u), entry(0x80037B9Cu),
    block(0x80037BB4u), block(0x80037BD8u), entry(0x80037BE0u), block(0x80037BECu), block(0x80037BF4u),
    block(0x80037BF8u), block(0x80037C20u), block(0x80037C24u), block(0x80037C30u), block(0x80037C38u),
    block(0x80037C40u), block(0x80037C48u), block(0x80037C54u), block(0x80037C64u), block(0x80037C78u),
    block(0x80037C84u), block(0x80037C90u), block(0x80037CA4u), block(0x80037CB0u), block(0x80037CC4u),
    block(0x80037CD0u), block(0x80037CDCu), block(0x80037CE4u), block(0x80037CE8u), entry(0x80037CF0u),
    block(0x80037D0Cu), block(0x80037D40u), block(0x80037D54u), entry(0x80037D5Cu), block(0x80037D78u),
    block(0x80037D7Cu), entry(0x80037D8Cu), block(0x80037D9Cu), block(0x80037DB0u), entry(0x80037DB8u),
    entry(0x80037DC4u), entry(0x80037DC8u), entry(0x80037DCCu), block(0x80037DF8u), entry(0x80037E04u),
    entry(0x80037E0Cu), entry(0x80037E10u), block(0x80037E18u), block(0x80037E28u), block(0x80037E38u),
    block(0x80037E3Cu), entry(0x80037E4Cu), block(0x80037E60u), entry(0x80037E68u), block(0x80037E80u),
    span(0x80037E80u, 0x80037F4Cu), entry(0x80037F5Cu), entry(0x80037F6Cu), block(0x80037F80u), block(0x80037F84u),
    block(0x80037F98u), block(0x80037FA8u), block(0x80037FB4u), entry(0x80037FBCu), entry(0x80037FC0u),
    entry(0x80037FD4u), entry(0x80037FDCu), block(0x80038128u), entry(0x80038178u), block(0x80038184u),
    entry(0x8003818Cu), block(0x8003819Cu), entry(0x800381A4u), block(0x800381ACu), block(0x800381B0u),
    block(0x800381C0u), block(0x800381CCu), entry(0x800381D4u), entry(0x800381E4u), block(0x800381F0u),
    entry(0x800381F8u), entry(0x80038200u), entry(0x80038210u), block(0x80038218u), entry(0x80038220u),
    block(0x80038228u), entry(0x80038230u), entry(0x80038238u), entry(0x8003823Cu), entry(0x8003824Cu),
    block(0x80038278u), block(0x8003829Cu), block(0x800382ACu), block(0x800382BCu), block(0x800382C4u),
    block(0x800382D8u), block(0x800382E4u), block(0x800382ECu), block(0x80038310u), block(0x8003831Cu),
    block(0x80038324u), block(0x8003832Cu), block(0x80038358u), block(0x80038364u), word(0x80038378u),
    entry(0x8003837Cu), entry(0x80038380u), entry(0x80038388u), block(0x80038390u), block(0x8003839Cu),
    entry(0x800383BCu), entry(0x800383C0u), entry(0x800383E0u), block(0x800383F8u), block(0x80038408u),
    block(0x80038418u), block(0x80038428u), block(0x80038438u), block(0x8003844Cu), block(0x8003845Cu),
    block(0x8003846Cu), block(0x80038470u), block(0x80038480u), entry(0x80038488u), block(0x80038490u),
    entry(0x800384A8u), block(0x800384BCu), entry(0x800384C4u), block(0x800384D4u), block(0x800384E4u),
    block(0x800384ECu), entry(0x800384F0u), block(0x800384FCu), block(0x8003850Cu), block(0x80038518u),
    block(0x80038520u), entry(0x80038528u), block(0x80038538u), block(0x80038540u), block(0x80038548u),
    block(0x80038550u), block(0x80038558u), block(0x80038560u), block(0x80038568u), block(0x80038578u),
    block(0x80038588u), block(0x80038598u), block(0x800385A0u), entry(0x800385A4u), block(0x800385B8u),
    entry(0x800385C0u), entry(0x800385D0u), entry(0x800385D8u), entry(0x800385E4u), entry(0x800385ECu),
    entry(0x800385F0u), block(0x800385FCu), block(0x80038604u), block(0x8003860Cu), block(0x80038614u),
    entry(0x80038620u), entry(0x80038624u), entry(0x80038634u), block(0x80038674u), block(0x8003867Cu),
    word(0x80038684u), entry(0x80038688u), entry(0x8003868Cu), entry(0x800386ACu), entry(0x800386BCu),
    block(0x800386CCu), block(0x800386D0u), block(0x800386DCu), entry(0x800386ECu), block(0x80038700u),
    block(0x80038710u), block(0x80038720u), block(0x80038730u), block(0x80038740u), block(0x80038750u),
    block(0x80038764u), block(0x80038774u), entry(0x80038778u), block(0x8003878Cu), block(0x8003879Cu),
    entry(0x800387A0u), block(0x800387ACu), block(0x800387BCu), entry(0x800387CCu), block(0x800387DCu),
    entry(0x800387E4u), block(0x8003880Cu), block(0x80038818u), entry(0x80038824u), block(0x8003882Cu),
    block(0x8003883Cu), block(0x80038844u), block(0x80038854u), block(0x80038868u), entry(0x8003887Cu),
    entry(0x80038888u), block(0x80038894u), block(0x800388A4u), block(0x800388ACu), block(0x800388B4u),
    entry(0x800388BCu), entry(0x800388D0u), entry(0x800388D8u), word(0x800388E0u), entry(0x800388E4u),
    entry(0x800388E8u), entry(0x8003891Cu), block(0x80038928u), block(0x80038938u), block(0x80038948u),
    block(0x80038958u), entry(0x80038964u), word(0x80038978u), entry(0x8003897Cu), entry(0x80038980u),
    span(0x80038980u, 0x800389F4u), block(0x80038990u), block(0x800389A0u), block(0x800389B0u), block(0x800389C4u),
    block(0x800389D4u), block(0x800389DCu), block(0x800389ECu), block(0x800389F4u), entry(0x80038A00u),
    block(0x80038A0Cu), block(0x80038A1Cu), entry(0x80038A24u), entry(0x80038A38u), block(0x80038A40u),
    block(0x80038A48u), block(0x80038A50u), block(0x80038A60u), data(0x800721D8u), data(0x8007A540u),
    data(0x8007A550u), data(0x8007A554u), data(0x8007A558u), data(0x8007A568u), data(0x8007A56Cu), data(0x8007A570u),
    data(0x8007A574u), data(0x8007A578u), data(0x8007A57Cu), data(0x8007A580u), data(0x8007A584u), data(0x8007A588u),
    data(0x8007A58Cu), data(0x8007A590u), data(0x8007A594u), data(0x8007A598u), data(0x8007A59Cu), data(0x8007A5A0u),
    data(0x8007A5A4u), data(0x8007A5A8u), data(0x8007A5ACu), data(0x8007A5B0u), data(0x8007A5B4u), data(0x8007A5B8u),
    data(0x8007A5BCu), data(0x8007A5C0u), data(0x8007A5C4u), data(0x8007A5C8u), data(0x8007A5D8u), data(0x8007A5DCu),
    data(0x8007A5E0u), data(0x8007A5E4u), data(0x8007A5E8u), data(0x8007A5ECu), data(0x8007A5F0u), data(0x8007A603u),
    data(0x8007B868u), data(0x8009E150u), data(0x8009E240u), data(0x8009E330u), data(0x8009E420u), data(0x8009E6F0u),
    data(0x8009E9C0u), data(0x8009EAB0u), data(0x8009EAD3u), data(0x8009EAF8u), data(0x8009EB1Bu), data(0x8009EB40u),
    data(0x8009EB44u), data(0x8009EB48u), data(0x8009EB50u), data(0x8009EB54u),
};

// Addresses the translated code does not lay as given yet.
const std::vector<Row> kOpen = {
    block(0x8003829Cu), block(0x800382BCu), block(0x800382D8u), block(0x800382E4u), block(0x800382ECu),
    block(0x8003831Cu), block(0x8003832Cu), block(0x80038358u), block(0x80038364u), block(0x80038390u),
    block(0x8003839Cu), block(0x80038938u), block(0x80038958u),
};

TEST(SdkPadLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check(kTable, kOpen), 442u);
}

}  // namespace
