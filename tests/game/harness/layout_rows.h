// A room's guest addresses against the game set's generated dispatch rows and
// code ranges (k_psx_game_dispatch, k_psx_game_code_ranges). A room's table
// is written from the routines' documented addresses, never from the
// translated code; each row names one address and what it must be:
//   entry(a)          a function-entry row at a
//   routine(a, end)   an entry at a whose code, with the pieces that follow
//                     it, is exactly [a, end): code ranges start at a and
//                     follow one another without gap up to end
//   span(a, end)      [a, end) lies inside code ranges without a gap
//   block(a)          a block start: a row (resume point or entry) at a,
//                     inside a code range
//   call(site)        a guest call at site: inside a code range, and a row
//                     (a resume point, or an entry) at its return address
//                     site + 8
//   word(a)           a guest word of translated code: inside a code range
//   outside(a, end)   guest words that no translated code covers: no code
//                     range overlaps [a, end) and no row lies in it
//   data(a)           a guest data address: inside no code range
//   resumes(a, n)     the routine entered at a has n resume rows
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/dispatch/dispatch.h"

namespace layout_rows {

enum class Kind { Entry, Routine, Span, Block, Call, Word, Outside, Data, Resumes };

struct Row {
    Kind kind;
    u32 a, b;
};

constexpr Row entry(u32 a) { return {Kind::Entry, a, 0}; }
constexpr Row routine(u32 a, u32 end) { return {Kind::Routine, a, end}; }
constexpr Row span(u32 a, u32 end) { return {Kind::Span, a, end}; }
constexpr Row block(u32 a) { return {Kind::Block, a, 0}; }
constexpr Row call(u32 site) { return {Kind::Call, site, 0}; }
constexpr Row word(u32 a) { return {Kind::Word, a, 0}; }
constexpr Row outside(u32 a, u32 end) { return {Kind::Outside, a, end}; }
constexpr Row data(u32 a) { return {Kind::Data, a, 0}; }
constexpr Row resumes(u32 a, u32 n) { return {Kind::Resumes, a, n}; }

inline const PsxGameDispatchRow* row_at(u32 a) {
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
        if (k_psx_game_dispatch[i].address == a) return &k_psx_game_dispatch[i];
    return nullptr;
}

inline const PsxGameDispatchRow* entry_row(u32 a) {
    const PsxGameDispatchRow* r = row_at(a);
    return r && r->resume == 0 ? r : nullptr;
}

// The code range holding a, or nullptr.
inline const PsxCodeRange* range_of(u32 a) {
    for (u32 i = 0; i < k_psx_game_code_range_count; ++i) {
        const PsxCodeRange& r = k_psx_game_code_ranges[i];
        if (a >= r.start && a - r.start < r.length) return &r;
    }
    return nullptr;
}

inline bool covered(u32 a, u32 end) {
    while (a < end) {
        const PsxCodeRange* r = range_of(a);
        if (!r) return false;
        a = r->start + r->length;
    }
    return true;
}

inline bool tiles_exactly(u32 a, u32 end) {
    // Code ranges starting where the previous one ends, from a to end (a
    // shared body's range may start beside a piece's: every chain counts).
    std::multimap<u32, u32> starts;
    for (u32 i = 0; i < k_psx_game_code_range_count; ++i)
        starts.emplace(k_psx_game_code_ranges[i].start, k_psx_game_code_ranges[i].length);
    std::vector<u32> todo{a};
    std::vector<u32> seen;
    while (!todo.empty()) {
        const u32 x = todo.back();
        todo.pop_back();
        if (x == end) return true;
        if (x > end) continue;
        bool done = false;
        for (u32 s : seen) done |= s == x;
        if (done) continue;
        seen.push_back(x);
        auto [lo, hi] = starts.equal_range(x);
        for (auto it = lo; it != hi; ++it) todo.push_back(x + it->second);
    }
    return false;
}

inline u32 resume_rows_of(u32 entry) {
    const PsxGameDispatchRow* e = entry_row(entry);
    if (!e) return 0;
    u32 n = 0;
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i) {
        const PsxGameDispatchRow& r = k_psx_game_dispatch[i];
        if (r.resume != 0 && r.fn == e->fn) ++n;
    }
    return n;
}

// What is wrong with a row, or "" when it holds.
inline std::string fault(const Row& row) {
    switch (row.kind) {
    case Kind::Entry:
        return entry_row(row.a) ? "" : "no entry row";
    case Kind::Routine: {
        const PsxGameDispatchRow* e = entry_row(row.a);
        if (!e || e->range_count == 0) return "no entry row";
        if (k_psx_game_code_ranges[e->range_index].start != row.a) return "the entry's code starts elsewhere";
        return tiles_exactly(row.a, row.b) ? "" : "the code ranges do not end at the routine's end";
    }
    case Kind::Span:
        return covered(row.a, row.b) ? "" : "a word of the span lies in no code range";
    case Kind::Block:
        if (!row_at(row.a)) return "no row at the block start";
        return range_of(row.a) ? "" : "the block start lies in no code range";
    case Kind::Call: {
        if (!range_of(row.a)) return "the call site lies in no code range";
        return row_at(row.a + 8) ? "" : "no row at the return address";
    }
    case Kind::Word:
        return range_of(row.a) ? "" : "the word lies in no code range";
    case Kind::Outside:
        for (u32 a = row.a; a < row.b; a += 4)
            if (range_of(a) || row_at(a)) return "a word is translated code or has a row";
        return "";
    case Kind::Data:
        return range_of(row.a) ? "a data address inside translated code" : "";
    case Kind::Resumes:
        return resume_rows_of(row.a) == row.b ? "" : "resume rows of the routine: " + std::to_string(resume_rows_of(row.a));
    }
    return "unknown row";
}

inline bool same(const Row& x, const Row& y) { return x.kind == y.kind && x.a == y.a && x.b == y.b; }

// Checks every row of the table. The rows of `open` (each also in the table)
// are the addresses not laid yet: each must still fail, so that a re-laid
// address leaves the list. Returns the number of rows checked.
inline size_t check(const std::vector<Row>& table, const std::vector<Row>& open = {}) {
    for (const Row& o : open) {
        bool listed = false;
        for (const Row& row : table) listed |= same(row, o);
        EXPECT_TRUE(listed) << std::hex << "open row 0x" << o.a << " is not in the table";
    }
    for (const Row& row : table) {
        bool is_open = false;
        for (const Row& o : open) is_open |= same(row, o);
        const std::string f = fault(row);
        if (is_open)
            EXPECT_NE(f, "") << std::hex << "0x" << row.a << " holds now: take it off the open list";
        else
            EXPECT_EQ(f, "") << std::hex << "0x" << row.a << (row.b ? " / " + std::to_string(row.b) : "");
    }
    return table.size();
}

}  // namespace layout_rows
