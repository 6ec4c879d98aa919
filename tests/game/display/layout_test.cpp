// The display and primitive rooms in the generated game set: every routine
// from 0x80010EB8 to 0x8001319C with its code range, and the rows of the
// frame-buffer and primitive routines exactly their entries and block starts.
#include <map>
#include <set>

#include "game_dispatch.h"
#include "harness/game_machine.h"
#include "runtime/dispatch/dispatch.h"

namespace game_test {
namespace {

// Compares the generated code ranges and dispatch rows with an expected table of routines, without
// running any guest code. The ranges are filtered to the half-open span from kLo to kHi, compared
// as a map from start to length, then summed to account for the gap. The dispatch rows of the same
// span are indexed by address, and for each routine the entry row is told apart from the rows that
// fall inside its code.
constexpr u32 kLo = 0x80010EB8u, kHi = 0x8001319Cu;

// Entry, code bytes and (for the routines whose blocks are fixed) resume points.
struct Routine {
    u32 entry, bytes;
    // Addresses strictly inside the routine; the entry is not listed. With blocks_fixed false the
    // list is left empty and is not compared.
    std::vector<u32> resume;
    // True demands exactly the rows in resume, so true with an empty list means no row besides the
    // entry. False asks only for at least one inner row.
    bool blocks_fixed;
};
const std::vector<Routine> kRoutines = {
    {0x80010EB8u, 0x8, {}, true},     {0x80010EC0u, 0x27C, {}, false}, {0x8001113Cu, 0x24, {}, false},
    {0x80011168u, 0x1CC, {}, false},  {0x80011334u, 0x1FC, {}, false}, {0x80011530u, 0x118, {}, false},
    {0x80011648u, 0x238, {}, false},  {0x80011880u, 0x240, {}, false}, {0x80011AC0u, 0x138, {}, false},
    {0x80011BF8u, 0x138, {}, false},  {0x80011D30u, 0x138, {}, false}, {0x80011E68u, 0x9C, {}, false},
    {0x80011F04u, 0xB0, {}, false},
    {0x80011FB4u, 0xA8,
     {0x80011FC4u, 0x80011FCCu, 0x80011FD4u, 0x80011FE4u, 0x8001200Cu, 0x80012034u, 0x8001203Cu, 0x80012044u,
      0x8001204Cu},
     true},
    {0x8001205Cu, 0x10, {}, true},
    {0x8001206Cu, 0x120,
     {0x80012078u, 0x80012080u, 0x80012088u, 0x80012114u, 0x80012138u, 0x80012154u, 0x8001215Cu, 0x80012178u}, true},
    {0x8001218Cu, 0x4, {}, true},
    {0x80012190u, 0x68, {0x800121B0u, 0x800121B4u, 0x800121C8u, 0x800121DCu}, true},
    {0x800121F8u, 0x4, {}, true},
    {0x800121FCu, 0x220, {0x80012208u, 0x80012210u}, true},
    {0x8001241Cu, 0x3C, {}, true},    {0x80012458u, 0x40, {}, true},   {0x80012498u, 0x60, {}, true},
    {0x800124F8u, 0x64, {}, true},    {0x8001255Cu, 0x3C, {}, true},   {0x80012598u, 0x8C, {}, true},
    {0x80012624u, 0xAC, {}, true},    {0x800126D0u, 0xC4, {0x8001273Cu, 0x8001278Cu}, true},
    {0x80012794u, 0xB4, {0x800127F0u, 0x80012840u}, true},
    {0x80012848u, 0x3C, {}, true},    {0x80012884u, 0x60, {}, true},   {0x800128E4u, 0x3C, {}, true},
    {0x80012920u, 0x8C, {}, true},    {0x800129ACu, 0xAC, {}, true},
    {0x80012A58u, 0xCC, {0x80012ACCu, 0x80012B1Cu}, true},
    {0x80012B24u, 0x3C, {}, true},    {0x80012B60u, 0x60, {}, true},   {0x80012BC0u, 0x3C, {}, true},
    {0x80012BFCu, 0x98, {0x80012C40u, 0x80012C8Cu}, true},
    {0x80012C94u, 0x2C, {}, true},    {0x80012CC0u, 0x90, {0x80012CFCu, 0x80012D48u}, true},
    {0x80012D50u, 0x3C, {}, true},    {0x80012D8Cu, 0x64, {}, true},   {0x80012DF0u, 0x3C, {}, true},
    {0x80012E2Cu, 0x88, {0x80012E60u, 0x80012EACu}, true},
    {0x80012EB4u, 0x2E8,
     {0x80012EC8u, 0x80012F28u, 0x80012F38u, 0x80012F4Cu, 0x80012F50u, 0x80012F58u, 0x80012F60u, 0x80012F90u,
      0x80012FB0u, 0x80012FD0u, 0x80012FF0u, 0x800130E4u, 0x800130ECu, 0x800130F4u, 0x80013104u, 0x8001312Cu,
      0x80013154u, 0x8001315Cu, 0x80013164u, 0x8001316Cu, 0x8001317Cu, 0x80013184u},
     true},
};

TEST(DisplayLayout, CodeRangesRowsAndResumePoints) {
    std::map<u32, u32> ranges;
    for (u32 i = 0; i < k_psx_game_code_range_count; ++i)
        if (k_psx_game_code_ranges[i].start >= kLo && k_psx_game_code_ranges[i].start < kHi)
            ranges[k_psx_game_code_ranges[i].start] = k_psx_game_code_ranges[i].length;
    // Equality of the maps works both ways: a range missing from the generated table fails, and so
    // does an extra one that starts inside the span.
    std::map<u32, u32> want;
    for (const Routine& r : kRoutines) want[r.entry] = r.bytes;
    EXPECT_EQ(ranges, want);
    // The only words of the span outside every range: the two after the failure report.
    u32 covered = 0;
    // The span is 0x22E4 bytes, so the lengths must add up to 0x22DC. The 8 bytes left out start
    // at 0x80011160, where 0x8001113C + 0x24 ends, and run to the entry at 0x80011168.
    for (auto [s, n] : ranges) covered += n;
    EXPECT_EQ(covered, kHi - kLo - 8);

    std::map<u32, const PsxGameDispatchRow*> rows;
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
        if (k_psx_game_dispatch[i].address >= kLo && k_psx_game_dispatch[i].address < kHi)
            rows[k_psx_game_dispatch[i].address] = &k_psx_game_dispatch[i];
    for (const Routine& r : kRoutines) {
        // This has to stop the test: operator[] on a missing address would insert a null row, and
        // the next line would dereference it.
        ASSERT_TRUE(rows.count(r.entry)) << std::hex << r.entry;
        // Entry rows carry a resume of 0, while inner rows carry their own address there.
        EXPECT_EQ(rows[r.entry]->resume, 0u) << std::hex << r.entry;
        std::set<u32> got;
        // Both bounds are exclusive, because entry + bytes can already be the next routine's
        // entry: 0x80010EB8 + 8 is 0x80010EC0.
        for (auto [a, row] : rows)
            if (a > r.entry && a < r.entry + r.bytes) got.insert(a);
        for (u32 a : got) EXPECT_EQ(rows[a]->resume, a) << std::hex << a;
        if (r.blocks_fixed)
            EXPECT_EQ(got, std::set<u32>(r.resume.begin(), r.resume.end())) << std::hex << r.entry;
        else
            EXPECT_FALSE(got.empty()) << std::hex << r.entry << ": a routine with calls has resume points";
    }
}

}  // namespace
}  // namespace game_test
