// The interrupt switch on scripted controller registers: its edge cases as
// one table, then re-entry at every block end.
#include <algorithm>
#include <set>

#include "sdk_cd/cd_fixture.h"
#include "sdk_cd/layout_table.h"

#include "runtime/dispatch/dispatch.h"

namespace game_test {
namespace {

// Feeds the interrupt switch a type and a response through the scripted registers and checks what
// it files: the sync, ready and end bytes, their three eight-byte results, the last status word
// and the shell count. What the switch does depends on the last command and last status in memory,
// so a test pokes those after setup_cd and before the run. One test leaves execution aside and
// checks that the dispatch table's rows and code ranges cover the routine. The last test repeats
// whole runs at every block end and compares their results as text.
class Switch : public CdLib {};

struct SwitchCase {
    const char* what;
    u32 cmd, debug, last_status;
    u32 type;
    std::vector<u8> response;
    u32 v0, sync, ready, end, shell;  // 0xFF: unchanged (preset 0xEE)
    u32 status;                       // last status word afterwards
    // Counted through calls_to, which folds a call recorded twice in a row into one.
    u32 printf_calls, puts_calls;
    // True when all eight bytes equal the response padded with zeros, so {0x02} must be filed as
    // 02 followed by seven zeros.
    bool sync_res, ready_res, end_res;  // results that hold the response
};

TEST_F(Switch, EdgeCases) {
    // The expected return values add up: 2 goes with a finished sync state, 4 with a ready state,
    // and an error, which is filed in both, gives 2 + 4 = 6. An acknowledgement with a completion
    // still to come gives 1, and the unserved type 6 gives 0.
    const SwitchCase cases[] = {
        {"ack 0x11 for a status command: shell +1, error", 0x01, 0, 0, 3, {0x11, 0x22}, 2, 5, 0xEE, 0xEE, 1, 0x11, 0, 0,
         true, false, false},
        {"ack without status record keeps the status", 0x19, 0, 0x02, 3, {0x01, 0x05}, 2, 2, 0xEE, 0xEE, 0, 0x02, 0, 0,
         true, false, false},
        {"ack of a command with a completion: state 3", 0x0A, 0, 0, 3, {0x02}, 1, 3, 0xEE, 0xEE, 0, 0x02, 0, 0, true,
         false, false},
        {"lid status while the last had it: no count", 0x01, 0, 0x10, 2, {0x10}, 2, 5, 0xEE, 0xEE, 0, 0x10, 0, 0, true,
         false, false},
        {"complete, no error", 0x09, 0, 0, 2, {0x02, 0x00, 0x33}, 2, 2, 0xEE, 0xEE, 0, 0x02, 0, 0, true, false, false},
        {"data ready, one byte with the error bit", 0x06, 0, 0, 1, {0x01}, 4, 0xEE, 1, 0xEE, 0, 0x01, 0, 0, false, true,
         false},
        {"data ready, two bytes with the error bit", 0x06, 0, 0, 1, {0x01, 0x80}, 4, 0xEE, 5, 0xEE, 0, 0x01, 0, 0,
         false, true, false},
        {"data end: both bytes 4", 0x06, 0, 0, 4, {0x22, 0x00}, 4, 0xEE, 4, 4, 0, 0x22, 0, 0, false, true, true},
        {"error at debug 2: silent", 0x06, 2, 0, 5, {0x03, 0x40}, 6, 5, 5, 0xEE, 0, 0x03, 0, 0, true, true, false},
        {"error at debug 3: two lines", 0x06, 3, 0, 5, {0x03, 0x40}, 6, 5, 5, 0xEE, 0, 0x03, 2, 0, true, true, false},
        {"type 6: reported, nothing filed", 0x06, 0, 0, 6, {0x02}, 0, 0xEE, 0xEE, 0xEE, 0, 0x02, 1, 1, false, false,
         false},
    };
    for (const SwitchCase& c : cases) {
        setup_cd();
        poke32(kDebug, c.debug);
        poke32(kStatus, c.last_status);
        poke_bytes(kLastCmd, {(u8)c.cmd});
        poke_bytes(kSync, {0xEE, 0xEE, 0xEE});
        // No response in the table is made of 0xAA bytes, so a result the switch leaves alone
        // cannot be mistaken for one that holds the response.
        for (u32 a : {kSyncRes, kReadyRes, kEndRes}) poke_bytes(a, std::vector<u8>(8, 0xAA));
        script_interrupt(c.type, c.response);
        const u32 v = run(kSwitch);
        EXPECT_EQ(v, c.v0) << c.what;
        EXPECT_EQ(ram8(kSync), c.sync) << c.what;
        EXPECT_EQ(ram8(kReady), c.ready) << c.what;
        EXPECT_EQ(ram8(kEnd), c.end) << c.what;
        EXPECT_EQ(ram32(kShell), c.shell) << c.what;
        EXPECT_EQ(ram32(kStatus), c.status) << c.what;
        std::vector<u8> padded = c.response;
        padded.resize(8, 0);
        EXPECT_EQ(bytes_at(kSyncRes, 8) == padded, c.sync_res) << c.what;
        EXPECT_EQ(bytes_at(kReadyRes, 8) == padded, c.ready_res) << c.what;
        EXPECT_EQ(bytes_at(kEndRes, 8) == padded, c.end_res) << c.what;
        EXPECT_EQ(calls_to(kPrintf).size(), c.printf_calls) << c.what;
        EXPECT_EQ(calls_to(kPuts).size(), c.puts_calls) << c.what;
        // Acknowledged: index 1, 7 to register 3, 7 to register 2.
        const std::string w = writes_text(cd_writes());
        EXPECT_NE(w.find("0=1 3=7 2=7"), std::string::npos) << c.what << ": " << w;
        // A write with one-digit values takes four characters, its space included, so the last
        // eight characters are the last two writes.
        if (c.type == 1) {
            EXPECT_EQ(w.substr(w.size() - 8), "0=0 3=0 ") << c.what << ": data ready leaves index 0";
        }
        if (c.type == 6) {
            EXPECT_EQ(calls_to(kPuts)[0].a[0], 0x8007B678u);
            EXPECT_EQ(calls_to(kPrintf)[0].a[0], 0x8007B68Cu);
            EXPECT_EQ(calls_to(kPrintf)[0].a[1], 6u);
        }
    }
}

// The diagnostics' calls return where the routine's description places them:
// an error interrupt at debug level 3 prints two lines, an unserved type puts
// its text and prints its number.
TEST_F(Switch, DiagnosticCallsReturnWhereDescribed) {
    std::vector<EnteredCall> seen;
    for (u32 type : {5u, 6u}) {
        setup_cd();
        poke32(kDebug, 3);
        poke_bytes(kLastCmd, {0x06});
        script_interrupt(type, {0x03, 0x40});
        run(kSwitch);
        seen.insert(seen.end(), entered.begin(), entered.end());
    }
    // These are the addresses of the four call instructions. A MIPS call returns eight bytes on,
    // past its delay slot, so the call at 0x80030868 comes back at 0x80030870, which is a block
    // start in the table of pieces below.
    EXPECT_EQ(expect_call_returns(k_layout_sdk_cd, seen, {0x80030868u, 0x800308B4u, 0x80030BBCu, 0x80030BCCu}), 4u);
}

TEST_F(Switch, NothingPendingWritesTheIndexOnly) {
    setup_cd();
    // With no type scripted the switch has nothing to file, so the preset bytes must survive and
    // no acknowledgement may be written.
    poke_bytes(kSync, {0xEE, 0xEE, 0xEE});
    EXPECT_EQ(run(kSwitch), 0u);
    EXPECT_EQ(writes_text(cd_writes()), "0=1 ");
    EXPECT_EQ(bytes_at(kSync, 3), (std::vector<u8>{0xEE, 0xEE, 0xEE}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(Switch, TwoLidStatusesCountOnce) {
    setup_cd();
    poke_bytes(kLastCmd, {0x01});
    script_interrupt(2, {0x10});
    run(kSwitch);
    // There is no setup_cd in between: the first run has left 0x10 as the last status. Bit 0x10 is
    // set in 0x12 too, but it was already set before, so the count stays at 1.
    script_interrupt(2, {0x12});
    run(kSwitch);
    EXPECT_EQ(ram32(kShell), 1u);
}

TEST_F(Switch, TenByteResponseReadsEight) {
    setup_cd();
    poke_bytes(kLastCmd, {0x1A});
    g_mmio.answers[kReg3] = {2, 2, 0};
    // The single 0x20 has no 0 after it, unlike in script_interrupt, so the status never says that
    // the response is over. The switch's own limit of eight bytes has to end the reading.
    g_mmio.answers[kReg0] = {0x20};
    for (u8 b = 1; b <= 10; ++b) g_mmio.answers[kReg1].push_back(b);
    EXPECT_EQ(run(kSwitch), 2u);
    EXPECT_EQ(bytes_at(kSyncRes, 8), (std::vector<u8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(g_mmio.answers[kReg1].size(), 2u) << "bytes 9 and 10 stay in the FIFO";
}

TEST_F(Switch, TypeReadUntilTwoReadsAgree) {
    setup_cd();
    poke_bytes(kLastCmd, {0x09});
    // The first read gives 3 and the next gives 2, so the 3 must be dropped. Taken at once, it
    // would have been handled as an acknowledgement.
    g_mmio.answers[kReg3] = {3, 2, 2, 2};
    g_mmio.answers[kReg0] = {0x20, 0};
    g_mmio.answers[kReg1] = {0x02};
    EXPECT_EQ(run(kSwitch), 2u) << "filed as a completion";
    EXPECT_EQ(ram8(kSync), 2u);
}

// The routine's host functions: each piece an entry row over its own blocks,
// each of its later blocks a resume row of that piece; the five case entries
// are rows of the alias body over the whole routine. The pieces cover the
// routine without a gap (a one-word piece sits on the delay slot before it).
TEST_F(Switch, PiecesAndCaseEntriesAreRows) {
    struct Piece {
        u32 start;
        std::vector<std::pair<u32, u32>> blocks;  // block start, instructions
    };
    // A piece is as long as its blocks together: the first has 19 + 2 + 4 + 5 + 1 = 31
    // instructions, 124 bytes, and so ends at 0x80030704, where the second starts. A block moved
    // or resized here shifts the addresses that the loop below expects after it.
    const Piece pieces[] = {
        {0x80030688u, {{0x80030688u, 19}, {0x800306D4u, 2}, {0x800306DCu, 4}, {0x800306ECu, 5}, {0x80030700u, 1}}},
        {0x80030704u, {{0x80030704u, 8}, {0x80030724u, 7}}},
        {0x80030740u, {{0x80030740u, 2}}},
        {0x80030748u, {{0x80030748u, 3}, {0x80030754u, 2}, {0x8003075Cu, 5}, {0x80030770u, 8}}},
        {0x80030790u, {{0x80030790u, 8}, {0x800307B0u, 4}}},
        {0x800307C0u, {{0x800307C0u, 4}}},
        {0x800307D0u, {{0x800307D0u, 2}}},
        {0x800307D8u, {{0x800307D8u, 6}, {0x800307F0u, 5}, {0x80030804u, 3}}},
        {0x80030810u, {{0x80030810u, 3}}},
        {0x8003081Cu, {{0x8003081Cu, 8}}},
        {0x8003083Cu, {{0x8003083Cu, 4}, {0x8003084Cu, 6}, {0x80030864u, 3}, {0x80030870u, 6}, {0x80030888u, 10}}},
        {0x800308B0u, {{0x800308B0u, 3}}},
        {0x800308BCu, {{0x800308BCu, 6}, {0x800308D4u, 6}, {0x800308ECu, 2}}},
        {0x800308F0u, {{0x800308F0u, 1}}},
        {0x800308F4u, {{0x800308F4u, 7}, {0x80030910u, 2}, {0x80030918u, 6}, {0x80030930u, 2}}},
        {0x80030938u, {{0x80030938u, 10}}},
        {0x80030960u, {{0x80030960u, 7}}},
        {0x8003097Cu, {{0x8003097Cu, 2}, {0x80030984u, 6}}},
        {0x8003099Cu, {{0x8003099Cu, 2}}},
        {0x800309A4u, {{0x800309A4u, 3}}},
        {0x800309B0u, {{0x800309B0u, 5}}},
        {0x800309C0u, {{0x800309C0u, 1}}},
        {0x800309C4u, {{0x800309C4u, 2}, {0x800309CCu, 6}}},
        {0x800309E0u, {{0x800309E0u, 1}}},
        {0x800309E4u, {{0x800309E4u, 2}, {0x800309ECu, 2}, {0x800309F4u, 1}, {0x800309F8u, 6}, {0x80030A10u, 2}}},
        {0x80030A18u, {{0x80030A18u, 2}}},
        {0x80030A20u, {{0x80030A20u, 4}}},
        {0x80030A30u, {{0x80030A30u, 2}, {0x80030A38u, 2}, {0x80030A40u, 2}, {0x80030A48u, 1}, {0x80030A4Cu, 2},
                       {0x80030A54u, 1}, {0x80030A58u, 7}, {0x80030A74u, 2}}},
        {0x80030A7Cu, {{0x80030A7Cu, 1}}},
        {0x80030A80u, {{0x80030A80u, 5}}},
        {0x80030A94u, {{0x80030A94u, 3}}},
        {0x80030AA0u, {{0x80030AA0u, 6}, {0x80030AB8u, 11}, {0x80030AE4u, 1}, {0x80030AE8u, 6}, {0x80030B00u, 4},
                       {0x80030B10u, 2}, {0x80030B18u, 6}, {0x80030B30u, 2}, {0x80030B38u, 11}, {0x80030B64u, 1},
                       {0x80030B68u, 6}, {0x80030B80u, 4}, {0x80030B90u, 2}, {0x80030B98u, 6}}},
        {0x80030BB0u, {{0x80030BB0u, 2}}},
        {0x80030BB8u, {{0x80030BB8u, 3}, {0x80030BC4u, 4}}},
        {0x80030BD4u, {{0x80030BD4u, 1}}},
        {0x80030BD8u, {{0x80030BD8u, 2}}},
        {0x80030BE0u, {{0x80030BE0u, 3}}},
    };
    // Each of these is also a later block of some piece above: 0x800308EC, for example, is the
    // third block of the piece at 0x800308BC.
    const u32 cases[] = {0x800308ECu, 0x800309ECu, 0x80030A38u, 0x80030AB8u, 0x80030B38u};
    auto row = [](u32 a) -> const PsxGameDispatchRow* {
        for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
            if (k_psx_game_dispatch[i].address == a) return &k_psx_game_dispatch[i];
        return nullptr;
    };
    auto is_case = [&](u32 a) { return std::find(std::begin(cases), std::end(cases), a) != std::end(cases); };
    u32 end = 0x80030688u;
    for (const Piece& p : pieces) {
        const PsxGameDispatchRow* entry = row(p.start);
        ASSERT_NE(entry, nullptr) << std::hex << p.start;
        EXPECT_EQ(entry->resume, 0u) << std::hex << p.start;
        u32 bytes = 0;
        for (const auto& b : p.blocks) bytes += 4 * b.second;
        EXPECT_EQ(k_psx_game_code_ranges[entry->range_index].start, p.start) << std::hex << p.start;
        EXPECT_EQ(k_psx_game_code_ranges[entry->range_index].length, bytes) << std::hex << p.start;
        // Block 0 is the entry row checked above, so the resume rows start from block 1. A resume
        // row carries its own address in resume and shares the function of its piece.
        for (size_t i = 1; i < p.blocks.size(); ++i) {
            const u32 a = p.blocks[i].first;
            EXPECT_EQ(a, p.blocks[i - 1].first + 4 * p.blocks[i - 1].second) << std::hex << a;
            // A case address has a row with resume 0 that belongs to the alias body, so the resume
            // check would fail on it. Its position within the piece has been checked by now.
            if (is_case(a)) continue;
            const PsxGameDispatchRow* r = row(a);
            ASSERT_NE(r, nullptr) << std::hex << a;
            EXPECT_EQ(r->resume, a);
            EXPECT_EQ(r->fn, entry->fn) << std::hex << a << " belongs to the piece at " << p.start;
        }
        // The piece at 0x800308BC has 14 instructions and ends at 0x800308F4. The one-word piece
        // at 0x800308F0 therefore starts at end - 4, on that piece's last word, and must not move
        // end. The piece at 0x800308F4 then starts at end and carries it on.
        EXPECT_TRUE(p.start == end || (p.start == end - 4 && bytes == 4)) << std::hex << p.start;
        if (p.start == end) end = p.start + bytes;
    }
    EXPECT_EQ(end, 0x80030BECu);
    std::set<PsxTranslatedFn> fns;
    for (u32 a : cases) {
        const PsxGameDispatchRow* r = row(a);
        ASSERT_NE(r, nullptr) << std::hex << a;
        EXPECT_EQ(r->resume, 0u);
        // A case entry's range is the whole routine and not its piece: 0x80030688 + 0x564 =
        // 0x80030BEC, the same end that the pieces reach.
        EXPECT_EQ(k_psx_game_code_ranges[r->range_index].start, 0x80030688u);
        EXPECT_EQ(k_psx_game_code_ranges[r->range_index].length, 0x564u);
        // The set keeps equal functions once, so two cases sharing an entry function would leave
        // fewer than five.
        fns.insert(r->fn);
    }
    EXPECT_EQ(fns.size(), 5u) << "one entry function per case";
}

TEST_F(Switch, EveryBlockEnd) {
    u32 n = every_block_end(
        "error with prints",
        [&] {
            setup_cd();
            poke32(kDebug, 3);
            poke_bytes(kLastCmd, {0x06});
            // The status 0x11 carries the lid bit 0x10 while the last status does not. The shell
            // count is part of the compared text, so a re-entry that counted the lid a second time
            // would show.
            script_interrupt(5, {0x11, 0x40, 0x7});
        },
        [&] { run(kSwitch); },
        [&] {
            return std::to_string(v0()) + " " + bytes_text(kSync, 3) + " " + bytes_text(kSyncRes, 24) + " " +
                   std::to_string(ram32(kShell)) + " " + distinct_calls_text(calls);
        });
    // Makes sure that the run was in fact broken at a good number of places, since a run with
    // hardly any block ends would prove little.
    EXPECT_GT(n, 10u);
    // Type 5 has had its run above. With command 0x0A, type 3 takes the path of an acknowledgement
    // whose completion is still to come. The register writes are compared here as well, so an
    // acknowledgement written twice would show.
    for (u32 type : {1u, 3u, 4u, 6u}) {
        every_block_end(
            "type " + std::to_string(type),
            [&] {
                setup_cd();
                poke_bytes(kLastCmd, {0x0A});
                script_interrupt(type, {0x02, 0x00});
            },
            [&] { run(kSwitch); },
            [&] {
                return std::to_string(v0()) + " " + bytes_text(kSync, 3) + " " + bytes_text(kSyncRes, 24) + " " +
                       writes_text(cd_writes()) + distinct_calls_text(calls);
            });
    }
}

}  // namespace
}  // namespace game_test
