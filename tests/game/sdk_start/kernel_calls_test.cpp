// Kernel-call wrappers, critical sections and the stack-pointer routines, and
// the inert development-host file routines: what reaches the kernel vector,
// what comes back, and what must not change.
#include <cstring>
#include <set>
#include <sstream>

#include "harness/game_machine.h"
#include "sdk_start/calls.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"

namespace game_test {
namespace {

// Checks small guest routines at the register level: each case sets registers, runs a routine by
// address and compares registers, recorded calls and RAM with a table. The kernel-call cases play
// the kernel vector itself, so the real wrapper code runs up to the jump. The host-file cases work
// upwards, from the simple routines, through the dispatch rows that let those routines be entered
// and resumed, to the chunk loops, which run first with the real single transfer and then with a
// played one. The loops depend on v0 and v1 passing between loop and transfer, so those registers
// are part of the contract.
class KernelCalls : public GameMachine {};

TEST_F(KernelCalls, TableCallsPassArgumentsAndResultThrough) {
    struct Case {
        u32 wrapper, vector, number;
    };
    const Case cases[] = {
        {0x80028F98u, 0xA0, 0x39}, {0x80028FA8u, 0xA0, 0x43}, {0x80028FB8u, 0xA0, 0xA0},
        {0x80028FF8u, 0xB0, 0x35}, {0x80029288u, 0xB0, 0x5B}, {0x80029298u, 0xC0, 0x0A},
        {0x800299F0u, 0xA0, 0x72}, {0x80029A08u, 0xB0, 0x17}, {0x80029A18u, 0xB0, 0x18},
        {0x80029A28u, 0xB0, 0x19},
    };
    for (const Case& c : cases) {
        reset_game();
        // The start values differ from the expected ones, ra above all: it must be 0, so it starts
        // as 1 to show that the played vector ran.
        u32 seen_t1 = 0, seen_ra = 1, seen_t2 = 0;
        play(c.vector, [&](GameMachine&) {
            seen_t1 = ctx.gpr[9];
            seen_t2 = ctx.gpr[10];
            seen_ra = ctx.gpr[31];
            // The function number is mixed into the result, so each wrapper has to return its own
            // call's value.
            ctx.gpr[2] = 0xCAFE0000u | c.number;
        });
        const u32 v = run(c.wrapper, {0x11, 0x22, 0x33, 0x44});
        ASSERT_EQ(calls.size(), 1u) << std::hex << c.wrapper;
        // The call is recorded under its KSEG0 address: vector 0xA0 appears as 0x800000A0.
        EXPECT_EQ(calls[0].callee, 0x80000000u | c.vector);
        EXPECT_EQ((std::vector<u32>(calls[0].a, calls[0].a + 4)), (std::vector<u32>{0x11, 0x22, 0x33, 0x44}));
        EXPECT_EQ(seen_t1, c.number) << std::hex << c.wrapper;
        EXPECT_EQ(seen_t2, c.vector);
        EXPECT_EQ(seen_ra, 0u) << "the kernel returns straight to the wrapper's caller";
        EXPECT_EQ(v, 0xCAFE0000u | c.number);
    }
}

TEST_F(KernelCalls, CriticalSectionsAndStackPointer) {
    // Enter reports the old state of SR bit 0, so with the bit set the first call returns 1 and
    // the second 0. The 1 it leaves in a0 is the number that selects this system call.
    ctx.cop0[PSX_COP0_SR] |= 1u;
    EXPECT_EQ(run(0x80028FC8u), 1u) << "interrupts were on";
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR] & 1u, 0u);
    EXPECT_EQ(run(0x80028FC8u), 0u) << "a second enter";
    EXPECT_EQ(ctx.gpr[4], 1u);
    // Both bits are cleared first, so leave has to set bit 0 and bit 10 itself. The 0x77 in v0
    // shows that it returns no value of its own.
    ctx.cop0[PSX_COP0_SR] &= ~0x401u;
    ctx.gpr[2] = 0x77;
    EXPECT_EQ(run(0x80028FD8u), 0x77u) << "leave keeps v0";
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR] & 0x401u, 0x401u);
    EXPECT_EQ(run(0x80028FD8u), 0x77u);
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR] & 0x401u, 0x401u) << "one leave whatever came before";

    u32 before[32];
    ctx.gpr[29] = 0x801FFF00u;
    ctx.gpr[4] = 0x801FF000u;
    ctx.gpr[31] = 0;
    std::memcpy(before, ctx.gpr, sizeof before);
    // Started through pc and the scheduler instead of run(), because the case needs its own sp.
    // This routine returns the old sp in v0 and takes a0 as the new one; ra = 0 ends the run.
    ctx.pc = 0x80028FE8u;
    psx_scheduler_run(&ctx);
    EXPECT_EQ(ctx.gpr[2], 0x801FFF00u);
    EXPECT_EQ(ctx.gpr[29], 0x801FF000u);

    ctx.gpr[29] = 0x801FFE00u;
    ctx.gpr[31] = 0;
    std::memcpy(before, ctx.gpr, sizeof before);
    ctx.pc = 0x80029008u;
    psx_scheduler_run(&ctx);
    // This routine only reads sp, so v0 is the one register allowed to differ from the copy.
    for (u32 r = 0; r < 32; ++r) {
        if (r == 2) continue;
        EXPECT_EQ(ctx.gpr[r], before[r]) << "register " << r;
    }
    EXPECT_EQ(ctx.gpr[2], 0x801FFE00u);
}

// Host file routines: v0 and v1 as the caller left them decide the result;
// arguments move up as the routine says; nothing in memory changes.
class HostFiles : public GameMachine {
protected:
    // Copies the whole 2 MiB of main RAM; an index is the guest address less 0x80000000.
    std::vector<u8> ram_copy() const { return std::vector<u8>(g_psx_ram, g_psx_ram + 0x200000); }
};

TEST_F(HostFiles, SimpleRoutines) {
    struct Case {
        const char* what;
        u32 entry, v0_in, v1_in, v0_out;
        u32 a_out[4];  // a0-a3 afterwards from a0-a3 = 1, 2, 3, 4
    };
    const u32 M = 0xFFFFFFFFu;
    // Where v0 decides, 0 hands back v1 and anything else gives -1; close and initialisation leave
    // v0 alone. The arguments move up by one register: seek turns 1, 2, 3, 4 into 1, 1, 2, 3, and
    // create puts 0 in a2 instead of the old a1.
    const Case cases[] = {
        {"open, v0 = 0", 0x80028BFCu, 0, 7, 7, {1, 1, 2, 4}},
        {"open, v0 = 1", 0x80028BFCu, 1, 7, M, {1, 1, 2, 4}},
        {"create, v0 = 0", 0x80028C50u, 0, 7, 7, {1, 1, 0, 4}},
        {"create, v0 = 1", 0x80028C50u, 1, 0, M, {1, 1, 0, 4}},
        {"seek, v0 = 0", 0x80028C2Cu, 0, 7, 7, {1, 1, 2, 3}},
        {"seek, v0 = -1", 0x80028C2Cu, M, 9, M, {1, 1, 2, 3}},
        {"close", 0x80028C1Cu, 5, 6, 5, {1, 1, 3, 4}},
        {"initialisation", 0x80028D88u, 5, 6, 5, {1, 2, 3, 4}},
        {"one read transfer, v0 = 0", 0x80028EACu, 0, 0x20, 0x20, {1, 2, 3, 4}},
        {"one read transfer, v0 = 1", 0x80028EACu, 1, 0x20, M, {1, 2, 3, 4}},
        {"one write transfer, v0 = 0", 0x80028F80u, 0, 0x20, 0x20, {1, 2, 3, 4}},
        {"one write transfer, v0 = 1", 0x80028F80u, 1, 0x20, M, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        reset_game();
        const std::vector<u8> mem = ram_copy();
        ctx.gpr[2] = c.v0_in;
        ctx.gpr[3] = c.v1_in;
        // Marks t0-t9 and s0-s7 with distinct values, so a routine that used any of them as
        // scratch would be noticed.
        for (u32 r = 8; r < 26; ++r) ctx.gpr[r] = 0x1000 + r;
        run(c.entry, {1, 2, 3, 4});
        EXPECT_EQ(v0(), c.v0_out) << c.what;
        EXPECT_EQ(ctx.gpr[3], c.v1_in) << c.what;
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ctx.gpr[4 + i], c.a_out[i]) << c.what << " a" << i;
        for (u32 r = 8; r < 26; ++r) EXPECT_EQ(ctx.gpr[r], 0x1000 + r) << c.what << " register " << r;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        EXPECT_TRUE(ram_copy() == mem) << c.what << ": memory changed";
    }
}

// Each host file routine: its entries (the routine and its pieces) with the
// routine's code range, and as resume rows exactly its block starts.
TEST(HostFilesLayout, EntriesAndResumeRows) {
    // pieces are further entry points inside the routine, resumes the addresses where a run that
    // was left can continue. The two lists must not overlap, since a row counts as one or the
    // other.
    struct Routine {
        u32 start, bytes;
        std::vector<u32> pieces, resumes;
    };
    const Routine routines[] = {
        {0x80028BFCu, 0x20, {}, {0x80028C10u, 0x80028C14u}},
        {0x80028C1Cu, 0x10, {}, {}},
        {0x80028C2Cu, 0x24, {}, {0x80028C44u, 0x80028C48u}},
        {0x80028C50u, 0x20, {}, {0x80028C64u, 0x80028C68u}},
        {0x80028D88u, 0xC, {}, {}},
        {0x80028DF0u, 0xBC, {0x80028E34u, 0x80028E70u, 0x80028E80u, 0x80028E84u},
         {0x80028E28u, 0x80028E3Cu, 0x80028E40u, 0x80028E54u, 0x80028E5Cu, 0x80028E64u, 0x80028E78u}},
        {0x80028EACu, 0x18, {0x80028EB4u, 0x80028EB8u, 0x80028EBCu}, {}},
        {0x80028EC4u, 0xBC, {0x80028EE0u},
         {0x80028EFCu, 0x80028F08u, 0x80028F10u, 0x80028F14u, 0x80028F28u, 0x80028F30u, 0x80028F38u, 0x80028F4Cu,
          0x80028F54u, 0x80028F58u}},
        {0x80028F80u, 0x18, {}, {0x80028F8Cu, 0x80028F90u}},
    };
    for (const Routine& r : routines) {
        SCOPED_TRACE(::testing::Message() << std::hex << "routine 0x" << r.start);
        std::set<u32> entries{r.start}, resumes, others;
        entries.insert(r.pieces.begin(), r.pieces.end());
        for (u32 i = 0; i < k_psx_game_dispatch_count; ++i) {
            const PsxGameDispatchRow& row = k_psx_game_dispatch[i];
            // The end is exclusive: 0x80028BFC + 0x20 is 0x80028C1C, where the next routine
            // starts, and that row belongs to the next one.
            if (row.address < r.start || row.address >= r.start + r.bytes) continue;
            // range_index names the row's code range only while there is exactly one, so this has
            // to hold before the lookups below.
            ASSERT_EQ(row.range_count, 1u) << std::hex << row.address;
            EXPECT_EQ(k_psx_game_code_ranges[row.range_index].start, r.start) << std::hex << row.address;
            EXPECT_EQ(k_psx_game_code_ranges[row.range_index].length, r.bytes) << std::hex << row.address;
            // A non-zero resume marks a block start and must repeat the row's own address; 0 marks
            // an entry.
            if (row.resume != 0) {
                EXPECT_EQ(row.resume, row.address);
                resumes.insert(row.address);
            } else {
                others.insert(row.address);
            }
        }
        // Equality of the sets fails on a row too many as well as on a missing one.
        EXPECT_EQ(others, entries);
        EXPECT_EQ(resumes, std::set<u32>(r.resumes.begin(), r.resumes.end()));
    }
}

TEST_F(HostFiles, TransferLoops) {
    struct Case {
        const char* what;
        u32 count, v1;
        u32 result;
        u32 transfers;  // single-transfer calls
    };
    // The loop leaves its test "more than 0x8000 remaining" in v0, and the real transfer reads it.
    // For 0x8001 that is 1, so the transfer returns -1 and the loop gives up; for 0x8000 or 100 it
    // is 0, so the transfer returns v1. With v1 = 40 for a count of 100, the short chunk ends the
    // loop with 40.
    const Case cases[] = {
        {"count 0", 0, 5, 0, 0},
        {"count above 0x8000", 0x8001, 0x8000, 0xFFFFFFFFu, 1},
        {"count 0x8000, whole", 0x8000, 0x8000, 0x8000, 1},
        {"count 100, whole", 100, 100, 100, 1},
        {"count 100, short", 100, 40, 40, 1},
        {"count 100, v1 = -1", 100, 0xFFFFFFFFu, 0xFFFFFFFFu, 1},
    };
    for (u32 which = 0; which < 2; ++which) {
        const u32 entry = which ? 0x80028EC4u : 0x80028DF0u, single = which ? 0x80028F80u : 0x80028EACu;
        for (const Case& c : cases) {
            std::vector<u8> mem;
            auto setup = [&] {
                reset_game();
                // The single transfer runs as guest code here and is still recorded in calls,
                // unlike the played one in the next test.
                let_run(single);
                mem = ram_copy();
                ctx.gpr[3] = c.v1;
                for (u32 r = 16; r < 24; ++r) ctx.gpr[r] = 0x2000 + r;
            };
            auto go = [&] { run(entry, {9, 0x80100000u, c.count}); };
            setup();
            go();
            EXPECT_EQ(v0(), c.result) << c.what << (which ? " (write)" : " (read)");
            ASSERT_EQ(calls.size(), c.transfers) << c.what;
            if (!calls.empty()) {
                // The loop is called with (9, buffer, count) and passes on (0, 9, chunk, buffer),
                // with the chunk capped at 0x8000.
                EXPECT_EQ(calls[0].a[0], 0u);
                EXPECT_EQ(calls[0].a[1], 9u);
                EXPECT_EQ(calls[0].a[2], c.count > 0x8000 ? 0x8000u : c.count);
                EXPECT_EQ(calls[0].a[3], 0x80100000u);
            }
            for (u32 r = 16; r < 24; ++r) EXPECT_EQ(ctx.gpr[r], 0x2000 + r) << c.what;
            EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
            // Only the loop's own frame below the caller's stack was written.
            std::vector<u8> now = ram_copy();
            // The frame is the 48 bytes from 0x801FFED0 up to the starting sp. Putting the old
            // bytes back there makes the whole-RAM comparison ignore just that area.
            for (u32 a = 0x1FFF00 - 48; a < 0x1FFF00; ++a) now[a] = mem[a];
            EXPECT_TRUE(now == mem) << c.what << ": memory outside the frame changed";
            if (c.transfers)
                every_block_end(c.what, setup, go, [&] {
                    std::ostringstream s;
                    s << std::hex << v0() << " " << distinct_calls_text(calls) << " " << ctx.gpr[29] << " " << ctx.gpr[16];
                    return s.str();
                });
        }
    }
}

// The loop over several chunks, with the single transfer played: each call
// sees the chunk test in v0 and its chunk in a2 at the advanced buffer; a
// full chunk goes round again, a short one or -1 ends the loop.
TEST_F(HostFiles, TransferLoopsOverChunks) {
    const u32 M = 0xFFFFFFFFu, kBuf = 0x80100000u;
    struct Case {
        const char* what;
        u32 count;
        std::vector<u32> results;  // what each single transfer returns
        u32 total;
        std::vector<u32> chunks, v0_seen;
    };
    // 0x10010 leaves 0x8010 after the first chunk, still above 0x8000, so v0 is 1 twice and 0 only
    // for the last 0x10. A short second chunk stops the loop at 0x8000 + 0x100 = 0x8100, while -1
    // replaces the total instead of being added to it.
    const Case cases[] = {
        {"three chunks, all whole", 0x10010, {0x8000, 0x8000, 0x10}, 0x10010, {0x8000, 0x8000, 0x10}, {1, 1, 0}},
        {"0x8001, two chunks", 0x8001, {0x8000, 1}, 0x8001, {0x8000, 1}, {1, 0}},
        {"second chunk short", 0x10010, {0x8000, 0x100}, 0x8100, {0x8000, 0x8000}, {1, 1}},
        {"second chunk -1", 0x10010, {0x8000, M}, M, {0x8000, 0x8000}, {1, 1}},
    };
    for (u32 which = 0; which < 2; ++which) {
        const u32 entry = which ? 0x80028EC4u : 0x80028DF0u, single = which ? 0x80028F80u : 0x80028EACu;
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (which ? " (write)" : " (read)");
            std::vector<u32> seen;
            auto setup = [&] {
                reset_game();
                // The log doubles as the index into c.results, so it must be empty at the start of
                // each run.
                seen.clear();
                play(single, [&](GameMachine&) {
                    seen.push_back(ctx.gpr[2]);
                    // at() throws if the loop asks for more transfers than the case lists, instead
                    // of reading past the end.
                    ctx.gpr[2] = c.results.at(seen.size() - 1);
                });
                for (u32 r = 16; r < 24; ++r) ctx.gpr[r] = 0x2000 + r;
            };
            auto go = [&] { run(entry, {9, kBuf, c.count}); };
            setup();
            go();
            EXPECT_EQ(v0(), c.total) << what;
            EXPECT_EQ(seen, c.v0_seen) << what;
            ASSERT_EQ(calls.size(), c.chunks.size()) << what;
            u32 at = kBuf;
            for (size_t i = 0; i < calls.size(); ++i) {
                EXPECT_EQ(calls[i].a[0], 0u) << what;
                EXPECT_EQ(calls[i].a[1], 9u) << what;
                EXPECT_EQ(calls[i].a[2], c.chunks[i]) << what << " call " << i;
                EXPECT_EQ(calls[i].a[3], at) << what << " call " << i;
                // The buffer moves by what was transferred: 0x80100000, 0x80108000, 0x80110000 for
                // three chunks. A -1 can be added without harm because it is the last result, and
                // the address is not used again.
                at += c.results[i];
            }
            for (u32 r = 16; r < 24; ++r) EXPECT_EQ(ctx.gpr[r], 0x2000 + r) << what;
            EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << what;
            // The v0 values seen are added to the summary because the played transfer overwrites
            // v0, so the final registers no longer show them.
            every_block_end(what, setup, go, [&] {
                std::ostringstream s;
                s << std::hex << v0() << " " << distinct_calls_text(calls) << " " << ctx.gpr[29] << " " << ctx.gpr[16];
                for (u32 v : seen) s << " " << v;
                return s.str();
            });
        }
    }
}

}  // namespace
}  // namespace game_test
