// The graphics library's frame in the generated game set: its 114 code
// ranges with their lengths, no row in the words between ranges, each
// function's rows exactly its block starts and call return addresses
// (compared by guest address), a pc naming no resume point taken as a plain
// entry, and a constant next pc of every block-end poll with a row.
#include <algorithm>
#include <array>
#include <set>

#include "game_dispatch.h"
#include "harness/game_machine.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/precise_slice.h"
#include "runtime/memory/memory.h"
#include "runtime/cpu/guest_hooks.h"

namespace game_test {
namespace {

// Checks the dispatch table generated for the graphics library against a hand-written table of its
// functions, then runs some of the translated routines to see how they enter, leave and continue.
// The static tests read only the generated range and row arrays; the others run on the game
// machine, where guest registers, RAM and a few globals such as g_psx_last_fn_entry carry the
// results. Each of those tests starts with reset_game and then scripts calls, registers and I/O
// answers before it runs a routine. The window is half open: kLo is the first code word and kHi
// the first address after the library, 0x3600 bytes or 3,456 words in all.
constexpr u32 kLo = 0x8002A8A8u, kHi = 0x8002DEA8u;

// The entry itself is not listed in resume, so a comparison with the generated rows has to add it.
// The byte lengths may overlap: 0x8002B454 with 388 bytes ends at 0x8002B5D8 and so contains the
// one-word function at 0x8002B5D4, which has a line of its own.
struct Function {
    u32 entry, bytes;
    std::vector<u32> resume;  // block starts and call return addresses
};
// Every function of the library with its code length and resume points.
const std::vector<Function>& functions() {
    // Built once, on the first call, and handed out by reference. The lines must stay in ascending
    // order of entry, because CodeRangesAndGaps compares them in sequence with the sorted
    // generated ranges.
    static const std::vector<Function> table = {
    {0x8002A8A8u, 372, {0x8002A8C8u, 0x8002A8D4u, 0x8002A8DCu, 0x8002A8E4u, 0x8002A8ECu, 0x8002A8F4u, 0x8002A910u, 0x8002A928u, 0x8002A930u, 0x8002A948u, 0x8002A950u, 0x8002A99Cu, 0x8002A9ACu, 0x8002A9B8u, 0x8002A9D0u, 0x8002A9ECu, 0x8002AA08u}},
    {0x8002AA1Cu, 92, {0x8002AA44u, 0x8002AA64u, 0x8002AA68u}},
    {0x8002AA78u, 164, {0x8002AAA8u, 0x8002AAC4u, 0x8002AAD4u, 0x8002AAF0u, 0x8002AB00u, 0x8002AB04u}},
    {0x8002AB1Cu, 16, {}},
    {0x8002AB2Cu, 96, {0x8002AB58u, 0x8002AB70u}},
    {0x8002AB8Cu, 152, {0x8002ABB8u, 0x8002ABD4u, 0x8002ABDCu, 0x8002ABE8u, 0x8002ABFCu, 0x8002AC00u, 0x8002AC10u}},
    {0x8002AC24u, 104, {0x8002AC44u, 0x8002AC60u, 0x8002AC7Cu}},
    {0x8002AC8Cu, 284, {0x8002ACB4u, 0x8002ACC0u, 0x8002ACC8u, 0x8002ACE0u, 0x8002ACF8u, 0x8002AD10u, 0x8002AD28u, 0x8002AD30u, 0x8002AD38u, 0x8002AD40u, 0x8002AD48u, 0x8002AD54u, 0x8002AD5Cu, 0x8002AD70u, 0x8002AD98u}},
    {0x8002ADA8u, 144, {0x8002ADE0u, 0x8002AE1Cu}},
    {0x8002AE38u, 152, {0x8002AE70u, 0x8002AEB4u}},
    {0x8002AED0u, 96, {0x8002AEF8u, 0x8002AF1Cu}},
    {0x8002AF30u, 96, {0x8002AF58u, 0x8002AF7Cu}},
    {0x8002AF90u, 184, {0x8002AFC0u, 0x8002AFD0u, 0x8002AFE0u, 0x8002AFE8u, 0x8002B030u}},
    {0x8002B044u, 4, {}},
    {0x8002B048u, 200, {0x8002B070u, 0x8002B08Cu, 0x8002B098u, 0x8002B0A0u, 0x8002B0C8u}},
    {0x8002B110u, 172, {0x8002B138u, 0x8002B158u, 0x8002B174u}},
    {0x8002B1BCu, 92, {0x8002B1E8u, 0x8002B204u}},
    {0x8002B218u, 112, {0x8002B238u, 0x8002B254u, 0x8002B278u}},
    {0x8002B288u, 192, {0x8002B2B8u, 0x8002B2D4u, 0x8002B2E4u, 0x8002B31Cu, 0x8002B32Cu}},
    {0x8002B344u, 4, {}},
    {0x8002B348u, 216, {0x8002B380u, 0x8002B3A0u, 0x8002B3B0u, 0x8002B3F4u, 0x8002B404u}},
    {0x8002B420u, 52, {0x8002B440u}},
    {0x8002B454u, 388, {0x8002B488u, 0x8002B4A4u, 0x8002B4D8u, 0x8002B4ECu, 0x8002B504u, 0x8002B51Cu, 0x8002B534u, 0x8002B54Cu, 0x8002B554u, 0x8002B568u, 0x8002B56Cu, 0x8002B57Cu, 0x8002B580u, 0x8002B590u, 0x8002B594u, 0x8002B5A8u, 0x8002B5ACu, 0x8002B5C0u, 0x8002B5C8u, 0x8002B5D0u}},
    {0x8002B5D4u, 4, {}},
    {0x8002B5D8u, 8, {}},
    {0x8002B5E0u, 20, {0x8002B5E8u, 0x8002B5F0u}},
    {0x8002B5F4u, 68, {0x8002B604u, 0x8002B608u, 0x8002B610u, 0x8002B614u, 0x8002B630u}},
    {0x8002B638u, 216, {0x8002B658u, 0x8002B670u, 0x8002B688u, 0x8002B6A0u, 0x8002B6B0u, 0x8002B6B8u, 0x8002B6CCu, 0x8002B6D0u, 0x8002B6E0u, 0x8002B6E4u, 0x8002B6F8u, 0x8002B704u}},
    {0x8002B70Cu, 4, {}},
    {0x8002B710u, 16, {0x8002B71Cu}},
    {0x8002B720u, 508, {0x8002B77Cu, 0x8002B788u, 0x8002B79Cu, 0x8002B7A4u, 0x8002B7B0u, 0x8002B7B4u, 0x8002B7D8u, 0x8002B7E4u, 0x8002B7E8u, 0x8002B7ECu, 0x8002B7F4u, 0x8002B800u, 0x8002B808u, 0x8002B80Cu, 0x8002B820u, 0x8002B828u, 0x8002B834u, 0x8002B840u, 0x8002B844u, 0x8002B868u, 0x8002B874u, 0x8002B878u, 0x8002B87Cu, 0x8002B884u, 0x8002B890u, 0x8002B898u, 0x8002B89Cu, 0x8002B8B0u, 0x8002B8B4u, 0x8002B8BCu, 0x8002B8C0u, 0x8002B8F0u}},
    {0x8002B91Cu, 48, {0x8002B930u}},
    {0x8002B94Cu, 52, {0x8002B96Cu}},
    {0x8002B980u, 48, {0x8002B9A0u}},
    {0x8002B9B0u, 128, {0x8002B9E0u, 0x8002BA18u}},
    {0x8002BA30u, 52, {0x8002BA58u}},
    {0x8002BA64u, 12, {}},
    {0x8002BA70u, 212, {0x8002BA98u, 0x8002BAD0u, 0x8002BAE4u, 0x8002BAFCu, 0x8002BB08u, 0x8002BB24u}},
    {0x8002BB44u, 264, {0x8002BB64u, 0x8002BB88u, 0x8002BB8Cu, 0x8002BB9Cu, 0x8002BBC0u, 0x8002BBC8u, 0x8002BBCCu}},
    {0x8002BC4Cu, 28, {}},
    {0x8002BC68u, 132, {0x8002BC90u, 0x8002BCC8u, 0x8002BCDCu}},
    {0x8002BCECu, 492, {0x8002BCF4u, 0x8002BD00u, 0x8002BD1Cu, 0x8002BD5Cu, 0x8002BD80u, 0x8002BD84u, 0x8002BD94u, 0x8002BDB8u, 0x8002BDC0u, 0x8002BDC4u, 0x8002BDD8u, 0x8002BDECu, 0x8002BE64u, 0x8002BEBCu}},
    {0x8002BED8u, 32, {0x8002BEE0u, 0x8002BEE4u, 0x8002BEECu, 0x8002BEF0u}},
    {0x8002BEF8u, 152, {0x8002BF08u, 0x8002BF2Cu, 0x8002BF30u, 0x8002BF44u, 0x8002BF68u, 0x8002BF70u, 0x8002BF74u, 0x8002BF78u}},
    {0x8002BF90u, 152, {0x8002BFA0u, 0x8002BFC4u, 0x8002BFC8u, 0x8002BFDCu, 0x8002C000u, 0x8002C008u, 0x8002C00Cu, 0x8002C010u}},
    {0x8002C028u, 28, {}},
    {0x8002C044u, 128, {0x8002C04Cu, 0x8002C054u, 0x8002C0BCu}},
    {0x8002C0C4u, 24, {}},
    {0x8002C0DCu, 112, {}},
    {0x8002C14Cu, 112, {0x8002C154u, 0x8002C174u, 0x8002C178u, 0x8002C180u, 0x8002C188u, 0x8002C1A8u}},
    {0x8002C1BCu, 140, {0x8002C1E4u, 0x8002C208u, 0x8002C210u, 0x8002C214u, 0x8002C224u}},
    {0x8002C244u, 4, {}},
    {0x8002C248u, 8, {}},
    {0x8002C250u, 4, {}},
    {0x8002C254u, 408, {0x8002C268u, 0x8002C27Cu, 0x8002C324u, 0x8002C334u, 0x8002C348u, 0x8002C354u, 0x8002C3C4u, 0x8002C3D0u}},
    {0x8002C3ECu, 572, {0x8002C418u, 0x8002C428u, 0x8002C448u, 0x8002C450u, 0x8002C454u, 0x8002C464u, 0x8002C484u, 0x8002C48Cu, 0x8002C490u, 0x8002C494u, 0x8002C4C0u, 0x8002C4C8u, 0x8002C4F4u, 0x8002C4F8u, 0x8002C500u, 0x8002C508u, 0x8002C528u, 0x8002C558u, 0x8002C55Cu, 0x8002C594u, 0x8002C598u, 0x8002C5B4u, 0x8002C5BCu, 0x8002C600u, 0x8002C604u}},
    {0x8002C628u, 640, {0x8002C650u, 0x8002C660u, 0x8002C67Cu, 0x8002C684u, 0x8002C688u, 0x8002C698u, 0x8002C6B8u, 0x8002C6C0u, 0x8002C6C4u, 0x8002C6C8u, 0x8002C6F4u, 0x8002C6FCu, 0x8002C728u, 0x8002C72Cu, 0x8002C734u, 0x8002C73Cu, 0x8002C75Cu, 0x8002C7D4u, 0x8002C7D8u, 0x8002C7E0u, 0x8002C7E8u, 0x8002C808u, 0x8002C818u, 0x8002C838u, 0x8002C840u, 0x8002C884u, 0x8002C888u}},
    {0x8002C8A8u, 20, {}},
    {0x8002C8BCu, 8, {}},
    {0x8002C8C4u, 64, {0x8002C8DCu, 0x8002C8E0u, 0x8002C8FCu}},
    {0x8002C904u, 72, {}},
    {0x8002C94Cu, 48, {}},
    {0x8002C97Cu, 36, {0x8002C990u}},
    {0x8002C9A0u, 332, {0x8002C9CCu, 0x8002C9D4u, 0x8002C9DCu, 0x8002C9E4u, 0x8002C9ECu, 0x8002CA0Cu, 0x8002CA14u, 0x8002CA34u, 0x8002CA50u, 0x8002CA70u, 0x8002CA80u, 0x8002CA8Cu, 0x8002CAA0u, 0x8002CAACu, 0x8002CABCu, 0x8002CAC4u, 0x8002CAD4u, 0x8002CADCu}},
    {0x8002CAECu, 64, {0x8002CAF4u, 0x8002CAF8u, 0x8002CB08u}},
    {0x8002CB2Cu, 16, {}},
    {0x8002CB3Cu, 68, {}},
    {0x8002CB80u, 36, {}},
    {0x8002CBA4u, 144, {0x8002CC10u, 0x8002CC18u}},
    {0x8002CC34u, 28, {}},
    {0x8002CC50u, 120, {0x8002CC7Cu, 0x8002CC84u, 0x8002CCA0u, 0x8002CCC0u}},
    {0x8002CCC8u, 92, {0x8002CCE8u, 0x8002CCFCu, 0x8002CD04u}},
    {0x8002CD24u, 4, {}},
    {0x8002CD28u, 16, {}},
    {0x8002CD38u, 200, {0x8002CDA8u, 0x8002CDE0u}},
    {0x8002CE00u, 156, {0x8002CE10u, 0x8002CE2Cu, 0x8002CE4Cu, 0x8002CE64u, 0x8002CE74u, 0x8002CE80u}},
    {0x8002CE9Cu, 20, {}},
    {0x8002CEB0u, 316, {0x8002CEC8u, 0x8002CEF8u, 0x8002CF00u, 0x8002CF08u, 0x8002CF10u, 0x8002CF18u, 0x8002CF20u, 0x8002CF64u, 0x8002CF6Cu, 0x8002CFB8u, 0x8002CFC8u, 0x8002CFD4u, 0x8002CFDCu}},
    {0x8002CFECu, 316, {0x8002CFFCu, 0x8002D004u, 0x8002D00Cu, 0x8002D014u, 0x8002D01Cu, 0x8002D024u, 0x8002D040u, 0x8002D048u, 0x8002D050u, 0x8002D058u, 0x8002D078u, 0x8002D098u, 0x8002D0A0u, 0x8002D0C4u, 0x8002D0CCu, 0x8002D0ECu, 0x8002D10Cu, 0x8002D114u, 0x8002D118u}},
    {0x8002D128u, 52, {0x8002D138u}},
    {0x8002D15Cu, 324, {0x8002D16Cu, 0x8002D184u, 0x8002D1B0u, 0x8002D200u, 0x8002D208u, 0x8002D284u, 0x8002D28Cu, 0x8002D290u}},
    {0x8002D29Cu, 4, {}},
    {0x8002D2A0u, 160, {0x8002D2D8u, 0x8002D310u, 0x8002D31Cu, 0x8002D334u, 0x8002D338u}},
    {0x8002D340u, 236, {0x8002D368u, 0x8002D370u, 0x8002D398u, 0x8002D3A0u, 0x8002D3A8u, 0x8002D3BCu, 0x8002D3C8u, 0x8002D3E8u, 0x8002D3F8u, 0x8002D414u, 0x8002D418u}},
    {0x8002D42Cu, 236, {0x8002D454u, 0x8002D45Cu, 0x8002D484u, 0x8002D48Cu, 0x8002D494u, 0x8002D4A8u, 0x8002D4B4u, 0x8002D4D4u, 0x8002D4E4u, 0x8002D500u, 0x8002D504u}},
    {0x8002D518u, 324, {0x8002D548u, 0x8002D550u, 0x8002D578u, 0x8002D580u, 0x8002D588u, 0x8002D59Cu, 0x8002D5A8u, 0x8002D5C8u, 0x8002D5D8u, 0x8002D5E8u, 0x8002D5F8u, 0x8002D600u, 0x8002D640u, 0x8002D644u}},
    {0x8002D65Cu, 252, {0x8002D67Cu, 0x8002D698u, 0x8002D6A0u, 0x8002D6C8u, 0x8002D6D0u, 0x8002D6D8u, 0x8002D6ECu, 0x8002D6F8u, 0x8002D718u, 0x8002D728u, 0x8002D744u, 0x8002D748u}},
    {0x8002D758u, 40, {0x8002D770u}},
    {0x8002D780u, 36, {0x8002D788u, 0x8002D78Cu, 0x8002D79Cu}},
    {0x8002D7A8u, 16, {0x8002D7B4u}},
    {0x8002D7B8u, 232, {0x8002D800u, 0x8002D80Cu, 0x8002D814u, 0x8002D81Cu, 0x8002D828u, 0x8002D830u, 0x8002D838u, 0x8002D83Cu, 0x8002D848u, 0x8002D85Cu, 0x8002D860u, 0x8002D864u, 0x8002D86Cu, 0x8002D880u}},
    {0x8002D8A8u, 100, {0x8002D8E8u, 0x8002D8F4u}},
    {0x8002D918u, 100, {0x8002D958u, 0x8002D964u}},
    {0x8002D988u, 180, {0x8002D9BCu, 0x8002D9F4u, 0x8002D9FCu, 0x8002DA00u}},
    {0x8002DA48u, 60, {}},
    {0x8002DA88u, 60, {}},
    {0x8002DAC8u, 24, {}},
    {0x8002DAE8u, 60, {}},
    {0x8002DB28u, 24, {}},
    {0x8002DB48u, 40, {0x8002DB50u, 0x8002DB5Cu, 0x8002DB68u}},
    {0x8002DB78u, 40, {0x8002DB80u, 0x8002DB8Cu, 0x8002DB98u}},
    {0x8002DBA8u, 20, {}},
    {0x8002DBC8u, 20, {}},
    {0x8002DBE8u, 20, {}},
    {0x8002DC08u, 20, {}},
    {0x8002DC28u, 20, {}},
    {0x8002DC48u, 44, {0x8002DC58u, 0x8002DC5Cu, 0x8002DC64u, 0x8002DC68u}},
    {0x8002DC78u, 148, {0x8002DC90u, 0x8002DC94u, 0x8002DC9Cu, 0x8002DCA0u, 0x8002DCACu, 0x8002DD00u, 0x8002DD04u}},
    {0x8002DD18u, 16, {}},
    {0x8002DD28u, 100, {0x8002DD48u, 0x8002DD58u, 0x8002DD78u, 0x8002DD7Cu}},
    {0x8002DD8Cu, 136, {0x8002DDB8u, 0x8002DDC0u, 0x8002DDD0u, 0x8002DDDCu, 0x8002DDECu, 0x8002DDF4u, 0x8002DDFCu, 0x8002DE0Cu}},
    {0x8002DE10u, 4, {}},
    {0x8002DE14u, 120, {0x8002DE1Cu, 0x8002DE2Cu, 0x8002DE40u, 0x8002DE60u, 0x8002DE6Cu}},
    {0x8002DE8Cu, 24, {}},
    };
    return table;
}

// Collects the rows with lo <= address < hi, ordered by address. The pointers lead into the
// generated array, so they stay valid for the whole run, and of two rows with one address only the
// later would be kept.
std::map<u32, const PsxGameDispatchRow*> rows_in(u32 lo, u32 hi) {
    std::map<u32, const PsxGameDispatchRow*> m;
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
        if (k_psx_game_dispatch[i].address >= lo && k_psx_game_dispatch[i].address < hi)
            m[k_psx_game_dispatch[i].address] = &k_psx_game_dispatch[i];
    return m;
}

// Scans the generated rows themselves and does not go through the runtime's lookup, so the answer
// depends on the table alone. The address must match exactly, segment bits included.
bool has_row(u32 a) {
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
        if (k_psx_game_dispatch[i].address == a) return true;
    return false;
}

// Compares starts and lengths as whole lists, so a missing, extra or resized range fails the same
// check. Then it walks the window word by word to find what no range covers.
TEST(GpuLibFrame, CodeRangesAndGaps) {
    std::vector<std::pair<u32, u32>> ranges;
    // A range is chosen by its start alone; its length is not cut at kHi.
    for (u32 i = 0; i < k_psx_game_code_range_count; ++i)
        if (k_psx_game_code_ranges[i].start >= kLo && k_psx_game_code_ranges[i].start < kHi)
            ranges.push_back({k_psx_game_code_ranges[i].start, k_psx_game_code_ranges[i].length});
    // The generated order is not relied on: sorting by start puts the ranges in the order of the
    // function table.
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<u32, u32>> want;
    u32 sum = 0;
    // The comma joins both steps into the loop body, so the sum grows with each function as well
    // as the list.
    for (const Function& f : functions()) want.push_back({f.entry, f.bytes}), sum += f.bytes;
    EXPECT_EQ(ranges, want);
    EXPECT_EQ(ranges.size(), 114u);
    // 13,680 bytes are 3,420 words, but a word that lies in two ranges is counted twice. That is
    // so for the seven one-word functions at the end of a longer one: 0x8002B044, 0x8002B344,
    // 0x8002B5D4, 0x8002B70C, 0x8002C244, 0x8002D29C and 0x8002DE10.
    EXPECT_EQ(sum, 13680u);
    // The words outside every range: 43, none with a row.
    u32 gap_words = 0;
    // Guest instructions are four bytes long and aligned, so a step of 4 visits each possible code
    // address once.
    for (u32 a = kLo; a < kHi; a += 4) {
        // The end of a range is exclusive: the fill at 0x8002D780 with 36 bytes covers up to
        // 0x8002D7A3, and 0x8002D7A4 is already a gap.
        const bool covered = std::any_of(ranges.begin(), ranges.end(),
                                         [a](auto r) { return a >= r.first && a < r.first + r.second; });
        if (covered) continue;
        ++gap_words;
        EXPECT_FALSE(has_row(a)) << std::hex << a;
        EXPECT_LT(a, 0x8002DEA8u);
        // Below 0x8002D7A4 each range begins at or before the end of the one before it, so a gap
        // found there means that a length or a start has changed.
        EXPECT_GE(a, 0x8002D7A4u) << "gaps lie after the byte fill";
    }
    // 3,420 words less the 7 counted twice leave 3,413 distinct words, and 3,456 - 3,413 = 43.
    EXPECT_EQ(gap_words, 43u);
}

// Gathers the rows that share a range index with the entry's row and compares their addresses with
// the table. For 0x8002AA1C that gives four: the entry, 0x8002AA44, 0x8002AA64 and 0x8002AA68.
TEST(GpuLibFrame, RowsOfEachFunction) {
    const auto rows = rows_in(kLo, kHi);
    for (const Function& f : functions()) {
        std::set<u32> got;
        // Grouping goes by range index and not by address, because ranges overlap: 0x8002B5D4 lies
        // inside the range of 0x8002B454 but belongs to its own. A function without an entry row
        // makes at() throw, which fails the test.
        for (const auto& [a, r] : rows)
            if (r->range_index == rows.at(f.entry)->range_index) got.insert(a);
        // Both sides are sets, so the order of the resume list does not matter here.
        std::set<u32> want{f.entry};
        want.insert(f.resume.begin(), f.resume.end());
        EXPECT_EQ(got, want) << std::hex << f.entry;
        // A resume value of 0 marks a plain entry; a resume row carries its own address instead,
        // which the loop below checks for the others.
        EXPECT_EQ(rows.at(f.entry)->resume, 0u);
        for (u32 a : got) {
            if (a == f.entry) continue;
            EXPECT_EQ(rows.at(a)->resume, a);
        }
    }
}

class GpuLibFrameRun : public GameMachine {};

// 0x8002AA30 is 0x14 bytes into the routine, while its resume points are 0x8002AA44, 0x8002AA64
// and 0x8002AA68. Had the pc been taken as a place to continue, the entry would not be recorded
// and the code before that place would be skipped.
TEST_F(GpuLibFrameRun, PcNamingNoResumePointIsAPlainEntry) {
    // The set-level routine entered with a pc inside it that is no resume
    // point: it runs from its entry and records it.
    reset_game();
    play(0x8002797Cu, [](GameMachine&) {});
    // The old level is 5 and the new one, in a0, is 0. The two differ so that both the store and
    // the returned old value can be seen.
    poke_bytes(0x800742A2u, {5});
    ctx.gpr[29] = 0x801FFF00u;
    ctx.gpr[31] = 0;
    ctx.gpr[4] = 0;
    ctx.pc = 0x8002AA30u;
    // Cleared so that the address found afterwards can only come from this call.
    g_psx_last_fn_entry = 0;
    // Called directly and not through run, so that the pc set above is what the routine finds.
    func_8002AA1C(&ctx);
    EXPECT_EQ(g_psx_last_fn_entry, 0x8002AA1Cu);
    EXPECT_EQ(ram8(0x800742A2u), 0u) << "the level stored from the entry";
    EXPECT_EQ(ctx.gpr[2], 5u);
    // The stack pointer is back at its start value, so the frame was opened and closed once.
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
}

// Sets up a pending interrupt by hand and calls the translated routine with the precise slice
// switched on. The signs of an early exit are the unchanged level, a pc other than the return
// address and a restored depth.
TEST_F(GpuLibFrameRun, APreciseSliceThatTakesTheBlockLeavesAtOnce) {
    // An interrupt deliverable at the routine's first block: the slice runs
    // the block in the interpreter, takes the interrupt and hands back; the
    // routine leaves without running its own code and the nesting depth is
    // the caller's again.
    reset_game();
    poke_bytes(0x800742A2u, {5});
    ctx.gpr[29] = 0x801FFF00u;
    // A recognisable return address, so that a normal return would show in the pc.
    ctx.gpr[31] = 0x80001234u;
    ctx.gpr[4] = 0;
    ctx.gpr[2] = 0x77u;
    ctx.pc = 0;
    // 0x401 is the interrupt enable (bit 0) together with the mask bit for the hardware interrupt
    // line (bit 10). With bit 0 set in both i_mask and i_stat, the interrupt can be taken at once.
    ctx.cop0[PSX_COP0_SR] = 0x401u;
    i_mask = 1;
    i_stat = 1;
    g_psx_precise_slice = 1;
    // The depth is not 0 here, so a routine that reset the counter to 0 instead of undoing its own
    // step would fail.
    const int depth = 2;  // called from two translated frames
    g_psx_cyc_bb_defer = depth;
    // The count of fired slices runs on across tests, so only its growth is compared.
    const u64 fired = g_slice_fired;
    func_8002AA1C(&ctx);
    EXPECT_EQ(g_slice_fired, fired + 1);
    EXPECT_EQ(g_psx_cyc_bb_defer, depth);
    EXPECT_EQ(ram8(0x800742A2u), 5u) << "the level store never ran";
    EXPECT_NE(ctx.pc, 0x80001234u) << "no return to the caller";
    // The switch, the interrupt registers and the depth are globals; they are put back so that
    // they do not carry over into whatever runs next.
    g_psx_precise_slice = 0;
    i_stat = 0;
    i_mask = 0;
    g_psx_cyc_bb_defer = 0;
}

// Runs the same fall-through twice, before and after a store into the target's code. The first
// time the target runs as a nested call; the second time the routine only leaves its address in
// the pc for the dispatcher.
TEST_F(GpuLibFrameRun, FallThroughsCallDirectlyOnlyOverIntactCode) {
    // The enqueue's size clamp falls into the copy loop head: a direct call
    // (the head runs and leaves for the finished copy), then with the head's
    // code changed, pc = the head. The fill's delay-slot piece alone: v1 - 1,
    // then the height piece.
    reset_game();
    ctx.gpr[29] = 0x801FFF00u;
    ctx.gpr[18] = 16;  // s2: size
    // Index 5 is already beyond 16 / 4 = 4 words, so the loop head finds nothing left to copy and
    // leaves at once.
    ctx.gpr[9] = 5;    // t1: word index past size / 4
    // A marker in t3, which the loop head overwrites with the word count. If it survives, the head
    // has not run.
    ctx.gpr[11] = 0xAAAAu;
    g_psx_last_fn_entry = 0;
    // The enqueue's last resume point, where the size clamp starts; the routine ends 16 bytes
    // later, at 0x8002CAEC.
    ctx.pc = 0x8002CADCu;
    func_8002C9A0(&ctx);
    EXPECT_EQ(ctx.gpr[18], 16u);
    EXPECT_EQ(ctx.gpr[11], 4u) << "the loop head ran";
    // The head recorded its own entry, so it was entered as a function. Continuing at a resume
    // point records nothing, as the second run shows with 0.
    EXPECT_EQ(g_psx_last_fn_entry, 0x8002CAECu);
    EXPECT_EQ(ctx.pc, 0x8002CB3Cu);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);

    // 0x8002CB00 is 0x14 bytes into the head's 64 bytes, so the write marks that function's code
    // as changed and leaves the enqueue's own code intact.
    ctx.write32(0x8002CB00u, 0);  // a guest store into the loop head's code
    // An assertion that stops the test, since the rest has no meaning if the head still counts as
    // unchanged.
    ASSERT_EQ(psx_game_text_native_ok(0x8002CAECu), 0);
    // Above the limit this time: 200 is cut to 84, where 16 passed through unchanged. The clamp
    // therefore runs natively even though its successor no longer may.
    ctx.gpr[18] = 200;
    ctx.gpr[11] = 0xAAAAu;
    g_psx_last_fn_entry = 0;
    ctx.pc = 0x8002CADCu;
    func_8002C9A0(&ctx);
    EXPECT_EQ(ctx.gpr[18], 84u);
    EXPECT_EQ(ctx.gpr[11], 0xAAAAu);
    EXPECT_EQ(g_psx_last_fn_entry, 0u);
    EXPECT_EQ(ctx.pc, 0x8002CAECu);

    // The second word of the 8-byte piece at 0x8002C248. The one-word piece before it, at
    // 0x8002C244, stays intact and may still run.
    ctx.write32(0x8002C24Cu, 0);  // the height piece's code changed
    ctx.gpr[3] = 100;
    ctx.gpr[4] = 7;
    ctx.pc = 0;
    func_8002C244(&ctx);
    // The one instruction ran, 100 - 1 = 99, and the next piece was left to the dispatcher through
    // the pc.
    EXPECT_EQ(ctx.gpr[3], 99u);
    EXPECT_EQ(ctx.pc, 0x8002C248u);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

// Drives the library through many paths and collects the address polled at each block end. An
// address without a row could not be dispatched if the routine were left there.
TEST_F(GpuLibFrameRun, EveryConstantNextPcHasARow) {
    // Resets in every mode class and the level routines: every continuation
    // polled inside the library's range has a row.
    reset_game();
    // GPUREAD answers 2 to the version query, so these resets take the path of a recognised GPU.
    g_mmio.answers[0x1F801810u] = {2};
    play(0x8002797Cu, [](GameMachine&) {});
    play(0x800292A8u, [](GameMachine&) {});
    play(0x000000A0u, [](GameMachine&) {});
    // Emptied after the setup, so the list holds only what the runs below poll.
    bios_test::g_block_ends = bios_test::BlockEnds{};
    // The low three bits select the kind of reset: 8 and 0 probe the GPU, 3 and 5 also reset the
    // state, 1 and 2 go through the driver's reset slot.
    for (u32 mode : {8u, 0u, 1u, 3u, 5u, 2u}) run(0x8002A8A8u, {mode});
    // Level 2 is set before the reset in mode 4, so that this reset also meets a level at which
    // the library prints its trace.
    run(0x8002AA1Cu, {2});
    run(0x8002A8A8u, {4});
    run(0x8002AA1Cu, {0});
    run(0x8002AB1Cu);
    // An answer other than 2 sends the probe down its longer path, with a GP0 word and a second
    // read.
    g_mmio.answers[0x1F801810u] = {7};
    run(0x8002D29Cu, {0});
    // The driver, the time-out and the public routines of this set.
    play(0x80029018u, [this](GameMachine&) { ctx.gpr[2] = 0; });
    // Bits 26, 27 and 28 of GPUSTAT set: ready for a command word, for sending VRAM data and for a
    // DMA block, so waits for the GPU can end.
    g_mmio.answers[0x1F801814u] = {0x1C000000u};
    // One word fills two halfwords in little-endian order: the width 1024 at 0x800742A4 and the
    // height 512 at 0x800742A6.
    poke32(0x800742A4u, 1024u | 512u << 16);
    const u32 rect = 0x80100000u;
    // A plain rectangle, one with a negative height and one whose height of 900 exceeds the limit
    // of 512, to reach the different branches of the clamping.
    for (const auto& [x, w, h] : std::vector<std::array<s32, 3>>{{64, 64, 8}, {16, 8, -1}, {0, 64, 900}}) {
        poke32(rect, (u32)x);
        // The width is masked before the height is joined on, since the sign bits of a negative
        // width would otherwise overwrite the upper half. A height of -1 becomes 0xFFFF there.
        poke32(rect + 4, (u32)(w & 0xFFFF) | (u32)h << 16);
        run(0x8002C1BCu, {rect, 0x80FFFFFFu});
    }
    // The position is still 0, 0 from the last rectangle above; 40 by 2 pixels of 16 bits are 160
    // bytes, or 40 words.
    poke32(rect + 4, 40u | 2u << 16);
    run(0x8002C3ECu, {rect, 0x80110000u});
    run(0x8002C628u, {rect, 0x80110000u});
    run(0x8002C0DCu, {0x80120000u, 3});
    run(0x8002C0DCu, {0x80120000u, 0});
    run(0x8002C8C4u, {0x80110000u, 2});
    poke32(0x800743DCu, 0);
    run(0x8002D15Cu);
    for (u32 a : {0u, 2u}) run(0x8002AB8Cu, {a});
    poke_bytes(0x800742A2u, {2});
    run(0x8002AA78u, {0});
    run(0x8002AB2Cu, {0});
    const std::vector<u32>& seen = bios_test::g_block_ends.continuations;
    // Guards the check below, which an empty list would pass as well.
    EXPECT_GT(seen.size(), 100u);
    std::set<u32> missing;
    // Continuations outside the library belong to other parts of the game and are not judged here.
    for (u32 a : seen)
        if (a >= kLo && a < kHi && !has_row(a)) missing.insert(a);
    // The message is built only on failure, so begin() is not dereferenced on an empty set.
    EXPECT_TRUE(missing.empty()) << std::hex << *missing.begin();
}

}  // namespace
}  // namespace game_test
