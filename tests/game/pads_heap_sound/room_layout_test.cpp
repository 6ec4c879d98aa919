// The room's routines against their dispatch rows: each entry's row and code
// range, and the resume rows inside each routine exactly the block starts its
// table lists (a resume point that is no block start, or a block start with
// no row, fails).
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "runtime/dispatch/dispatch.h"

namespace {

// Compares a hand-written list of guest routines with the global dispatch table and its code-range
// table, without running any guest code. kRoom holds the expected starts, lengths, entries and
// resume points; row_at fetches the row of one address. The test goes both ways: a listed entry
// must have a row with the right range, and a row found inside a listed routine must be on the
// list. kRoom has to stay in ascending address order, because the last pass compares an element's
// end with the start of the one after it.
struct Routine {
    // The covered range is half-open, so start + bytes is already the next routine: 0x8001319C
    // with 0x90 bytes ends at 0x8001322C, the start of the second element.
    u32 start, bytes;
    std::vector<u32> entries;  // further entries into the same code
    // Order is irrelevant and a duplicate would go unnoticed, as the test turns the list into a
    // set. An empty list is a claim of its own: the routine has no resume row at all.
    std::vector<u32> resumes;
};

// An address belongs in either entries or resumes, not both, since the test sorts a row into one
// of two sets by its resume field. The elements of 4 bytes are one instruction long, so their
// entry is the one row allowed in them.
const std::vector<Routine> kRoom = {
    // Controller block.
    {0x8001319Cu, 0x90, {}, {0x800131BCu, 0x800131D8u, 0x800131F0u, 0x80013200u, 0x80013214u}},
    {0x8001322Cu, 0xF0, {}, {0x80013244u, 0x80013258u, 0x80013260u, 0x80013268u, 0x80013270u, 0x80013280u,
                             0x80013290u, 0x800132A0u, 0x800132B0u, 0x800132C0u, 0x800132D0u, 0x800132E0u,
                             0x800132F0u, 0x800132FCu, 0x8001330Cu}},
    {0x8001331Cu, 0x90, {}, {0x80013334u, 0x8001333Cu, 0x80013358u, 0x80013370u, 0x80013380u, 0x80013394u}},
    // Pad read, its handler entries and tail, the tests, the update.
    {0x800133ACu, 0x250, {0x80013580u, 0x8001358Cu, 0x800135A8u},
     {0x800133E0u, 0x800133E8u, 0x800133F0u, 0x800133FCu, 0x80013414u, 0x80013418u, 0x8001342Cu, 0x80013438u,
      0x80013444u, 0x80013458u, 0x80013460u, 0x8001346Cu, 0x8001347Cu, 0x80013484u, 0x8001348Cu, 0x80013498u,
      0x800134A8u, 0x800134B0u, 0x800134B8u, 0x800134BCu, 0x800134C0u, 0x800134D0u, 0x800134DCu, 0x800134E8u,
      0x800134F0u, 0x80013500u, 0x80013508u, 0x80013514u, 0x80013520u, 0x80013528u, 0x80013530u, 0x80013534u,
      0x80013544u, 0x80013554u, 0x80013568u, 0x800135B8u, 0x800135D4u}},
    {0x800135FCu, 0x1C, {}, {}},
    {0x80013618u, 0x20, {}, {}},
    {0x80013638u, 0x140, {}, {0x80013654u, 0x8001366Cu, 0x8001367Cu, 0x80013694u, 0x8001369Cu, 0x800136BCu,
                              0x800136CCu, 0x800136E0u, 0x800136E8u, 0x80013700u, 0x80013708u, 0x8001372Cu,
                              0x80013730u, 0x80013744u, 0x8001374Cu, 0x80013758u, 0x80013768u}},
    // Heap.
    {0x80013778u, 0xF4, {}, {0x800137D0u, 0x800137E0u, 0x8001380Cu}},
    {0x8001386Cu, 0x4, {}, {}},
    {0x80013870u, 0x188, {}, {0x80013888u, 0x80013890u, 0x800138ACu, 0x800138C0u, 0x800138D4u, 0x800138D8u,
                              0x800138F4u, 0x80013908u, 0x8001390Cu, 0x80013918u, 0x80013928u, 0x80013994u,
                              0x800139ACu, 0x800139BCu, 0x800139CCu, 0x800139D4u, 0x800139DCu, 0x800139E0u}},
    {0x800139F8u, 0x4, {}, {}},
    {0x800139FCu, 0xA0, {}, {0x80013A10u, 0x80013A18u, 0x80013A28u, 0x80013A3Cu, 0x80013A4Cu, 0x80013A68u,
                             0x80013A70u, 0x80013A80u, 0x80013A88u}},
    {0x80013A9Cu, 0x4, {}, {}},
    {0x80013AA0u, 0x70, {}, {0x80013AACu, 0x80013AB4u, 0x80013AC4u, 0x80013AD8u, 0x80013AE4u, 0x80013AF4u,
                             0x80013B00u}},
    {0x80013B10u, 0x38, {}, {0x80013B30u}},
    {0x80013B48u, 0x4, {}, {}},
    {0x80013B4Cu, 0x70, {}, {0x80013B58u, 0x80013B60u, 0x80013B70u, 0x80013B84u, 0x80013B90u, 0x80013BA0u,
                             0x80013BACu}},
    {0x80013BC0u, 0x7C, {}, {0x80013BCCu, 0x80013BD4u, 0x80013BE4u, 0x80013BF8u, 0x80013C0Cu, 0x80013C10u,
                             0x80013C20u, 0x80013C2Cu}},
    {0x80013C3Cu, 0x4, {}, {}},
    {0x80013C40u, 0xB8, {}, {0x80013C54u, 0x80013C5Cu, 0x80013C68u, 0x80013C7Cu, 0x80013C8Cu, 0x80013CA4u,
                             0x80013CC8u, 0x80013CD8u, 0x80013CE0u}},
    // Sound manager.
    {0x80013CF8u, 0x204, {}, {0x80013D20u, 0x80013D28u, 0x80013D38u, 0x80013D44u, 0x80013D54u, 0x80013D6Cu,
                              0x80013DA4u, 0x80013DACu, 0x80013DC0u, 0x80013E08u, 0x80013E10u, 0x80013E18u,
                              0x80013E20u, 0x80013E28u, 0x80013E40u, 0x80013E50u, 0x80013E8Cu, 0x80013E94u,
                              0x80013E98u, 0x80013EA0u, 0x80013EACu, 0x80013EBCu, 0x80013EC4u, 0x80013ED8u}},
    {0x80013EFCu, 0x4, {}, {}},
    {0x80013F00u, 0x84, {}, {0x80013F0Cu, 0x80013F10u, 0x80013F24u, 0x80013F28u, 0x80013F74u}},
    {0x80013F84u, 0x4, {}, {}},
    {0x80013F88u, 0xC4, {}, {0x80013F98u, 0x80013F9Cu, 0x80013FB0u, 0x80013FB4u, 0x80013FCCu, 0x80014028u,
                             0x80014030u, 0x80014038u}},
    {0x8001404Cu, 0x164, {}, {0x80014080u, 0x80014088u, 0x800140DCu, 0x800140E4u, 0x800140E8u, 0x800140F0u,
                              0x80014100u, 0x80014108u, 0x8001411Cu, 0x80014164u, 0x8001416Cu, 0x80014174u,
                              0x8001417Cu, 0x80014180u, 0x80014188u, 0x80014190u}},
    {0x800141B0u, 0x180, {}, {0x800141E4u, 0x800141F8u, 0x80014214u, 0x80014218u, 0x8001421Cu, 0x80014308u,
                              0x80014314u, 0x8001431Cu}},
    {0x80014330u, 0x180, {}, {0x80014364u, 0x80014378u, 0x80014394u, 0x80014398u, 0x8001439Cu, 0x80014488u,
                              0x80014494u, 0x8001449Cu}},
    {0x800144B0u, 0x78, {}, {0x800144D4u, 0x800144E4u, 0x800144ECu, 0x800144F4u, 0x80014500u, 0x80014508u,
                             0x8001450Cu}},
    {0x80014528u, 0x30, {}, {0x80014538u, 0x80014540u, 0x80014548u}},
    {0x80014558u, 0x2C, {}, {}},
    {0x80014584u, 0x50, {}, {0x800145C4u}},
    {0x800145D4u, 0xB4, {}, {0x80014608u, 0x80014628u, 0x80014634u, 0x80014640u, 0x80014650u, 0x80014664u}},
    {0x80014688u, 0x1B0, {}, {0x800146C0u, 0x800146C8u, 0x800146D8u, 0x800146E4u, 0x800146ECu, 0x800146F0u,
                              0x800146F8u, 0x80014708u, 0x80014710u, 0x80014718u, 0x80014734u, 0x80014738u,
                              0x80014748u, 0x80014750u, 0x800147A0u, 0x800147A8u, 0x800147B4u, 0x800147CCu,
                              0x800147D4u, 0x800147DCu, 0x800147F8u, 0x80014800u, 0x80014808u, 0x80014810u}},
    {0x80014838u, 0x90, {}, {0x80014854u, 0x8001486Cu, 0x8001487Cu, 0x80014884u, 0x8001488Cu, 0x80014894u,
                             0x80014898u, 0x800148A8u}},
};

// Scans the whole table from the front, so the rows need not be sorted, and of two rows with the
// same address the first wins. The result points into the table itself; nullptr means there is no
// row, and a caller has to check for that before reading a field.
const PsxGameDispatchRow* row_at(u32 a) {
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
        if (k_psx_game_dispatch[i].address == a) return &k_psx_game_dispatch[i];
    return nullptr;
}

TEST(PadsHeapSoundLayout, EveryRoutineHasItsRowsAndNoOthers) {
    for (const Routine& r : kRoom) {
        // Adds the routine's start to failures in this pass of the loop; the set comparisons at
        // the end print addresses but not the routine they were gathered for.
        SCOPED_TRACE(::testing::Message() << std::hex << "routine 0x" << r.start);
        // The start counts as an entry too. The joined list serves twice: for the row lookups here
        // and for the expected set of plain rows below.
        std::vector<u32> entries{r.start};
        entries.insert(entries.end(), r.entries.begin(), r.entries.end());
        for (u32 e : entries) {
            const PsxGameDispatchRow* row = row_at(e);
            // Fatal, because the next lines read through the pointer. It leaves the whole test, so
            // routines later in the list are then not checked.
            ASSERT_NE(row, nullptr) << std::hex << "entry 0x" << e;
            EXPECT_EQ(row->resume, 0u);
            // The two lookups below read one range, which describes the routine in full only when
            // the row has exactly one.
            ASSERT_EQ(row->range_count, 1u);
            // A further entry must refer to the range of the routine around it, not to one
            // beginning at the entry: 0x80013580 is expected to give start 0x800133AC and length
            // 0x250.
            EXPECT_EQ(k_psx_game_code_ranges[row->range_index].start, r.start);
            EXPECT_EQ(k_psx_game_code_ranges[row->range_index].length, r.bytes);
        }
        std::set<u32> resumes, others;
        for (u32 i = 0; i < k_psx_game_dispatch_count; ++i) {
            const PsxGameDispatchRow& row = k_psx_game_dispatch[i];
            // The end is exclusive. 0x800133AC + 0x250 is 0x800135FC, which is the entry of the
            // next routine and must not be counted here.
            if (row.address < r.start || row.address >= r.start + r.bytes) continue;
            // A nonzero resume field marks a resume point and has to repeat the row's own address;
            // zero marks a plain entry.
            if (row.resume != 0) {
                EXPECT_EQ(row.resume, row.address);
                resumes.insert(row.address);
            } else {
                others.insert(row.address);
            }
        }
        EXPECT_EQ(resumes, std::set<u32>(r.resumes.begin(), r.resumes.end()));
        // Catches a plain row in the middle of a routine that the list does not name as an entry,
        // which the lookups by address above cannot notice.
        EXPECT_EQ(others, std::set<u32>(entries.begin(), entries.end()));
    }
    // The routines follow one another but for the one word in front of the
    // largest-free-block body.
    for (size_t i = 0; i + 1 < kRoom.size(); ++i)
        EXPECT_EQ(kRoom[i].start + kRoom[i].bytes + (kRoom[i + 1].start == 0x80013BC0u ? 4 : 0), kRoom[i + 1].start)
            << std::hex << kRoom[i].start;
    // 0x80013B4C + 0x70 is 0x80013BBC, one word short of 0x80013BC0. That word lies in no listed
    // range, so the loop above never looks at it and its missing row needs a check of its own.
    EXPECT_EQ(row_at(0x80013BBCu), nullptr) << "the word before the largest-free-block body is interpreted";
}

}  // namespace
