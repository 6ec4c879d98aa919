// The reverb switch, the work-area overlap checks over the allocation table
// and the work-area reservation on the harness.
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

// The two checks differ in their argument: kCheckBytes takes the area's start in bytes,
// kCheckUnits in units of 8 bytes.
constexpr u32 kSwitch = 0x80035278u, kCheckBytes = 0x80035368u, kCheckUnits = 0x800353E8u, kReserve = 0x80035E28u;
constexpr u32 kOn = 0x80079C64u, kReserved = 0x80079C68u, kStart = 0x80079C6Cu, kDepthCopies = 0x80079C78u,
              kCapacity = 0x80079D30u, kTable = 0x80079D38u, kRecords = 0x80100000u;

class SpuReverbSwitch : public SoundMachine {
protected:
    // The allocation table: (flags | address, size) records.
    void table(const std::vector<std::pair<u32, u32>>& records, u32 capacity = 8) {
        // Each record takes 8 bytes in guest memory, the flagged address first and the size after
        // it. The tables built here hold a tail record to stop the scan, except where a case tests
        // its absence.
        for (size_t i = 0; i < records.size(); ++i) {
            poke32(kRecords + 8 * (u32)i, records[i].first);
            poke32(kRecords + 8 * (u32)i + 4, records[i].second);
        }
        poke32(kTable, kRecords);
        poke32(kCapacity, capacity);
    }
};

TEST_F(SpuReverbSwitch, OverlapChecks) {
    const u32 tail = 0x40000000u, free_ = 0x80000000u;
    struct Case {
        const char* what;
        std::vector<std::pair<u32, u32>> records;
        bool no_table;
        u32 start_units, result, capacity = 8;
    };
    // Start 0xE000 is byte 0x70000. A block overlaps when its end lies beyond that: 0x6F000 +
    // 0x1008 = 0x70008 does, while 0x6F000 + 0x1000 stops exactly at the start and does not. The
    // free flag is honoured before the tail flag, so a record with both is skipped and the scan
    // goes on to the block at 0x75000. With capacity 2, three records without a tail count as an
    // overlap.
    const Case cases[] = {
        {"no table", {}, true, 0xE000, 0},
        {"a block below the area", {{0x1010, 0x1000}, {tail | 0x2010, 0x7DFF0}}, false, 0xE000, 0},
        {"a block reaching into the area", {{0x6F000, 0x1008}, {tail | 0x70008, 0xFFF8}}, false, 0xE000, 1},
        {"a block ending at the area's start", {{0x6F000, 0x1000}, {tail | 0x70000, 0x10000}}, false, 0xE000, 0},
        {"a block in the area", {{0x1010, 0x10}, {0x72000, 0x10}, {tail | 0x72010, 0xDFF0}}, false, 0xE000, 1},
        {"a free block in the area", {{free_ | 0x72000, 0x100}, {tail | 0x72100, 0xDF00}}, false, 0xE000, 0},
        {"free and tail flags together pass over", {{free_ | tail | 0x1010, 0x10}, {0x75000, 0x10}, {tail | 0x75010, 0}},
         false, 0xE000, 1},
        {"no tail within capacity + 1 records", {{0x1010, 8}, {0x1018, 8}, {0x1020, 8}}, false, 0xE000, 1, 2},
    };
    for (const Case& c : cases) {
        for (u32 entry : {kCheckUnits, kCheckBytes}) {
            auto setup = [&] {
                fresh();
                if (c.no_table) poke32(kTable, 0);
                else table(c.records, c.capacity);
            };
            // Both entries get the same place in their own unit, 0xE000 or 0x70000, and have to
            // agree on each case.
            const u32 arg = entry == kCheckUnits ? c.start_units : c.start_units << 3;
            auto go = [&] { run(entry, {arg}); };
            setup();
            go();
            EXPECT_EQ(v0(), c.result) << c.what << std::hex << " at " << entry;
            every_block_end(c.what, setup, go, [&] { return state_text(0, 0); });
        }
    }
}

TEST_F(SpuReverbSwitch, Switch) {
    struct Case {
        const char* what;
        u32 request, reserved, on_before;
        bool block_in_area;
        std::vector<std::pair<u32, u32>> writes;
        u32 v0, on_after;
        size_t checks;
    };
    // Turning on asks the overlap check only when the area is not reserved, so the reserved case
    // succeeds with a block inside the area. A failed check writes ctrl with the enable bit 0x80
    // clear and returns 0. Requests other than 0 and 1 write nothing and return the current state.
    const Case cases[] = {
        {"off", 0, 0, 1, false, {{0x1AA, 0xC001}, {0x184, 0}, {0x186, 0}}, 0, 0, 0},
        {"on while reserved", 1, 1, 0, true, {{0x1AA, 0xC081}}, 1, 1, 0},
        {"on, the area free", 1, 0, 0, false, {{0x1AA, 0xC081}}, 1, 1, 1},
        {"on, a block in the area", 1, 0, 1, true, {{0x1AA, 0xC001}}, 0, 0, 1},
        {"request 2", 2, 0, 1, false, {}, 1, 1, 0},
        {"request -1", (u32)-1, 0, 0, false, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh({kReverbSwitchFn});
            // The check runs its own code against the table built below, and its calls are still
            // recorded for the count.
            let_run(kCheckUnits);
            // ctrl reads with the master enable in the opposite state.
            answer(kSpu + 0x1AA, c.on_after ? 0xC001 : 0xC081);
            poke32(kOn, c.on_before);
            poke32(kReserved, c.reserved);
            poke32(kStart, 0xE000);
            poke32(kDepthCopies, 0x12341234u);
            table(c.block_in_area ? std::vector<std::pair<u32, u32>>{{0x72000, 0x10}, {0x40072010u, 0xDFF0}}
                                  : std::vector<std::pair<u32, u32>>{{0x1010, 0x10}, {0x40001020u, 0x7EFE0}});
        };
        auto go = [&] { run(kSwitch, {c.request}); };
        setup();
        go();
        EXPECT_EQ(spu_writes(), c.writes) << c.what;
        EXPECT_EQ(v0(), c.v0) << c.what;
        EXPECT_EQ(ram32(kOn), c.on_after) << c.what;
        // The depth copies are zeroed by request 0 alone. An "on" refused by the check also ends
        // switched off, yet leaves both the copies and the depth registers as they were.
        EXPECT_EQ(ram32(kDepthCopies), c.request == 0 ? 0u : 0x12341234u) << c.what;
        EXPECT_EQ(calls_to(kCheckUnits).size(), c.checks) << c.what;
        for (const GuestCall& k : calls_to(kCheckUnits)) EXPECT_EQ(k.a[0], 0xE000u);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
        // The compared memory spans the on word and the reserved word next to it, then the depth
        // copies.
        every_block_end(c.what, setup, go, [&] { return state_text(kOn, kOn + 8) + state_text(kDepthCopies, kDepthCopies + 4); });
    }
    // Off twice writes the registers twice.
    fresh({kReverbSwitchFn});
    run(kSwitch, {0});
    run(kSwitch, {0});
    // Each off stores ctrl and the two depth registers, 3 writes, even when the reverb is already
    // off.
    EXPECT_EQ(spu_writes().size(), 6u);
}

TEST_F(SpuReverbSwitch, Reservation) {
    struct Case {
        const char* what;
        u32 request, before;
        bool table_made, block_in_area;
        u32 v0;
        size_t checks;
    };
    // Request 0 releases without a check. Any nonzero request asks the check and stores a plain 1,
    // so -1 and 0x100 do not end up in the word themselves. A refusal stores 0 even where the area
    // was reserved before.
    const Case cases[] = {
        {"release", 0, 1, true, false, 0, 0},        {"ask", 1, 0, true, false, 1, 1},
        {"ask with -1", (u32)-1, 0, true, false, 1, 1}, {"ask with 0x100", 0x100, 0, true, false, 1, 1},
        {"a block in the area", 1, 1, true, true, 0, 1}, {"no table", 1, 0, false, false, 1, 1},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            let_run(kCheckUnits);
            poke32(kReserved, c.before);
            poke32(kStart, 0xE000);
            // The free block runs from 0x1010 to 0x71010 and so crosses the area's start at
            // 0x70000, but being free it does not stop the reservation. The used one, 0x71000 to
            // 0x72000, does.
            if (c.table_made)
                table(c.block_in_area ? std::vector<std::pair<u32, u32>>{{0x71000, 0x1000}, {0x40072000u, 0xE000}}
                                      : std::vector<std::pair<u32, u32>>{{0x80001010u, 0x70000}, {0x40071010u, 0xEFF0}});
            else
                poke32(kTable, 0);
        };
        auto go = [&] { run(kReserve, {c.request}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0) << c.what;
        EXPECT_EQ(ram32(kReserved), c.v0) << c.what;
        EXPECT_EQ(calls_to(kCheckUnits).size(), c.checks) << c.what;
        every_block_end(c.what, setup, go, [&] { return state_text(kReserved, kReserved + 4); });
    }
}

}  // namespace
}  // namespace game_test
