// A room's table of guest addresses, as the routines' descriptions give them
// (never read from the translated code), checked against the generated game
// set (k_psx_game_dispatch with its resume rows, k_psx_game_code_ranges):
//   entries   a function-entry row at each
//   resumes   a row (resume point, block start or entry) at each, inside code
//   ranges    code ranges laid exactly: one starts at first, one ends at last,
//             the words between lie in code and no range runs out of it
//   routines  an entry at first whose code, with the pieces that follow it,
//             is exactly [first, last]: ranges follow one another without gap
//   spans     [first, last] lies inside code ranges without a gap
//   calls     call sites: a call of the generated call-site table there (a
//             jal or jalr of the translated code), a row at the return
//             address (site + 8); a named callee has an entry row and a jal
//             there calls it
//   returns   return addresses: a row there and a call of the call-site
//             table 8 bytes before it (the call and its delay slot); a named
//             callee as for calls
//   code      other instruction words named: inside code
//   outside   guest words no routine covers: in no code range, no row
//   data      guest data: in no code range
//   counts    the routine entered at entry has n resume rows
//   gaps      uncovered words after this room's routines, with the reason
//   held      words inside its code the executable holds
//   open      resume rows and counts not laid as given yet: each must still
//             fail, so that a re-laid address leaves the list
//   exact     a code range of exactly [first, last]: a length given with its
//             delay slot, shared with the piece that begins there
// The call sites are also checked on the harness: the callee is entered with
// ra = site + 8 (GameMachine::entered records each watched callee's ra).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"

namespace game_test {

struct LayoutRange {
    u32 first, last;  // first and last byte of the routine's code
};

struct LayoutCall {
    u32 site, callee;  // the call instruction's address and the routine it calls (0: not named)
};

struct LayoutReturn {
    u32 ret, callee;  // the return address and the routine whose call returns there (0: not named)
};

struct LayoutCount {
    u32 entry, n;  // a routine's entry and the number of its resume rows
};

// Guest words between routines that no code range covers, with the reason.
struct LayoutGap {
    u32 first, last;     // first and last byte
    const char* reason;  // "padding", "data: ...", "interpreted: ...", "undescribed: ..."
};

struct LayoutTable {
    const char* room;
    std::vector<u32> entries;         // routine entries and pieces: rows with resume 0
    std::vector<u32> resumes;         // resume points, block starts, return addresses: rows
    std::vector<LayoutRange> ranges;  // code ranges, exactly
    std::vector<LayoutCall> calls;    // call sites: inside code, a row at site + 8
    std::vector<u32> code;            // other instruction words named: inside code
    std::vector<u32> outside;         // guest words no routine covers: in no code range, no row
    std::vector<u32> data;            // guest data: in no code range
    std::vector<LayoutGap> gaps;      // the uncovered words after this room's routines
    std::vector<LayoutGap> held;      // words inside its code the executable holds (tables, interpreted words)
    std::vector<LayoutRange> routines;  // entries whose code with its pieces is exactly the range
    std::vector<LayoutRange> spans;     // ranges of words inside code without a gap
    std::vector<LayoutCount> counts;    // resume rows per routine
    std::vector<u32> open;              // resumes and counts not laid as given yet
    std::vector<LayoutRange> exact;     // code ranges of exactly these bytes
    std::vector<LayoutReturn> returns;  // return addresses: a row, and a call 8 bytes before
};

// A callee entered on the harness and the return address it was given.
struct EnteredCall {
    u32 callee, ra;
};

// The game set the checks read: the generated tables, or a scratch copy that
// a test puts in their place (LayoutSetScope) to see the checks fail.
struct LayoutSet {
    const PsxGameDispatchRow* rows;
    u32 row_count;
    const u16* index;  // PSX_GAME_INDEX_WORDS entries
    const PsxCodeRange* ranges;
    u32 range_count;
    const PsxGameCallSite* calls;  // in address order
    u32 call_count;
};

inline const LayoutSet*& layout_set_slot() {
    static const LayoutSet generated{k_psx_game_dispatch,    k_psx_game_dispatch_count,  k_psx_game_dispatch_index,
                                     k_psx_game_code_ranges, k_psx_game_code_range_count, k_psx_game_call_sites,
                                     k_psx_game_call_site_count};
    static const LayoutSet* current = &generated;
    return current;
}
inline const LayoutSet& layout_set() { return *layout_set_slot(); }

class LayoutSetScope {
public:
    explicit LayoutSetScope(const LayoutSet& s) : saved_(layout_set_slot()) { layout_set_slot() = &s; }
    ~LayoutSetScope() { layout_set_slot() = saved_; }
    LayoutSetScope(const LayoutSetScope&) = delete;
    LayoutSetScope& operator=(const LayoutSetScope&) = delete;

private:
    const LayoutSet* saved_;
};

inline const PsxGameDispatchRow* layout_row_at(u32 a) {
    const u32 phys = a & 0x1FFFFFFFu;
    if (phys < PSX_GAME_INDEX_BASE || phys > PSX_GAME_INDEX_LAST || (phys & 3u) != 0) return nullptr;
    const u32 n = layout_set().index[(phys - PSX_GAME_INDEX_BASE) / 4];
    return n == 0 ? nullptr : &layout_set().rows[n - 1];
}

// The call the translated code makes at a (its jal or jalr), or null.
inline const PsxGameCallSite* layout_call_at(u32 a) {
    const PsxGameCallSite* first = layout_set().calls;
    const PsxGameCallSite* last = first + layout_set().call_count;
    const PsxGameCallSite* c =
        std::lower_bound(first, last, a, [](const PsxGameCallSite& x, u32 v) { return x.site < v; });
    return c != last && c->site == a ? c : nullptr;
}

// Empty when the translated code calls at `site` as a table names it (a call
// there; a named callee with an entry row, which a jal there calls), else
// what is wrong.
inline std::string layout_call_fault(u32 site, u32 callee) {
    char msg[160];
    const PsxGameCallSite* call = layout_call_at(site);
    if (call == nullptr) {
        std::snprintf(msg, sizeof msg, "no call at 0x%x", site);
        return msg;
    }
    if (callee == 0) return {};
    const PsxGameDispatchRow* row = layout_row_at(callee);
    if (row == nullptr || row->address != callee || row->resume != 0) {
        std::snprintf(msg, sizeof msg, "callee 0x%x has no entry row", callee);
        return msg;
    }
    if (call->target != 0 && call->target != callee) {
        std::snprintf(msg, sizeof msg, "the call at 0x%x goes to 0x%x, not 0x%x", site, call->target, callee);
        return msg;
    }
    return {};
}

// The code range records that hold the word at a.
inline std::vector<const PsxCodeRange*> layout_ranges_over(u32 a) {
    std::vector<const PsxCodeRange*> out;
    for (u32 i = 0; i < layout_set().range_count; ++i) {
        const PsxCodeRange& r = layout_set().ranges[i];
        if (r.start <= a && a < r.start + r.length) out.push_back(&r);
    }
    return out;
}

inline bool layout_range_starts_at(u32 a) {
    for (u32 i = 0; i < layout_set().range_count; ++i)
        if (layout_set().ranges[i].start == a) return true;
    return false;
}

inline bool layout_range_ends_at(u32 end) {
    for (u32 i = 0; i < layout_set().range_count; ++i)
        if (layout_set().ranges[i].start + layout_set().ranges[i].length == end) return true;
    return false;
}

// Whether [a, end) lies inside code ranges without a gap.
inline bool layout_covered(u32 a, u32 end) {
    while (a < end) {
        const std::vector<const PsxCodeRange*> over = layout_ranges_over(a);
        if (over.empty()) return false;
        u32 next = a + 4;
        for (const PsxCodeRange* r : over) next = std::max(next, r->start + r->length);
        a = next;
    }
    return true;
}

// Whether code ranges, each starting where one before it ends, lead from a
// to end exactly (a shared body's range may start beside a piece's: every
// chain counts).
inline bool layout_ranges_tile(u32 a, u32 end) {
    std::multimap<u32, u32> starts;
    for (u32 i = 0; i < layout_set().range_count; ++i)
        starts.emplace(layout_set().ranges[i].start, layout_set().ranges[i].length);
    std::vector<u32> todo{a}, seen;
    while (!todo.empty()) {
        const u32 x = todo.back();
        todo.pop_back();
        if (x == end) return true;
        if (x > end || std::count(seen.begin(), seen.end(), x) != 0) continue;
        seen.push_back(x);
        auto [lo, hi] = starts.equal_range(x);
        for (auto it = lo; it != hi; ++it) todo.push_back(x + it->second);
    }
    return false;
}

// The number of resume rows of the routine entered at entry.
inline u32 layout_resume_rows_of(u32 entry) {
    const PsxGameDispatchRow* e = layout_row_at(entry);
    if (e == nullptr || e->address != entry || e->resume != 0) return 0;
    u32 n = 0;
    for (u32 i = 0; i < layout_set().row_count; ++i)
        if (layout_set().rows[i].resume != 0 && layout_set().rows[i].fn == e->fn) ++n;
    return n;
}

// Checks the table; returns the number of addresses it checked.
inline u32 check_layout(const LayoutTable& t) {
    SCOPED_TRACE(t.room);
    u32 checked = 0;
    for (u32 a : t.entries) {
        const PsxGameDispatchRow* row = layout_row_at(a);
        EXPECT_TRUE(row != nullptr && row->address == a && row->resume == 0)
            << std::hex << "entry 0x" << a << (row == nullptr ? " has no row" : " is no entry row");
        ++checked;
    }
    const auto is_open = [&t](u32 a) { return std::count(t.open.begin(), t.open.end(), a) != 0; };
    for (u32 a : t.open)
        EXPECT_TRUE(std::count(t.resumes.begin(), t.resumes.end(), a) != 0 ||
                    std::any_of(t.counts.begin(), t.counts.end(), [a](const LayoutCount& c) { return c.entry == a; }))
            << std::hex << "open address 0x" << a << " is no resume row or count of the table";
    const auto expect_holds = [&is_open](u32 a, const std::string& fault) {
        if (is_open(a))
            EXPECT_NE(fault, "") << std::hex << "0x" << a << " holds now: take it off the open list";
        else
            EXPECT_EQ(fault, "") << std::hex << "0x" << a;
    };
    for (u32 a : t.resumes) {
        const PsxGameDispatchRow* row = layout_row_at(a);
        std::string fault;
        if (row == nullptr || row->address != a || (row->resume != 0 && row->resume != a))
            fault = "resume point has no row";
        else if (layout_ranges_over(a).empty())
            fault = "resume point lies in no code range";
        expect_holds(a, fault);
        ++checked;
    }
    for (const LayoutCount& c : t.counts) {
        const u32 n = layout_resume_rows_of(c.entry);
        expect_holds(c.entry, n == c.n ? "" : "routine has " + std::to_string(n) + " resume rows, not " + std::to_string(c.n));
        ++checked;
    }
    for (const LayoutRange& r : t.routines) {
        const PsxGameDispatchRow* e = layout_row_at(r.first);
        EXPECT_TRUE(e != nullptr && e->address == r.first && e->resume == 0 && e->range_count != 0 &&
                    layout_set().ranges[e->range_index].start == r.first)
            << std::hex << "routine 0x" << r.first << " has no entry row whose code starts there";
        EXPECT_TRUE(layout_ranges_tile(r.first, r.last + 1))
            << std::hex << "the code ranges from 0x" << r.first << " do not end at the routine's end 0x" << r.last;
        ++checked;
    }
    for (const LayoutRange& r : t.spans) {
        EXPECT_TRUE(layout_covered(r.first, r.last + 1))
            << std::hex << "a word of 0x" << r.first << "-0x" << r.last << " lies in no code range";
        ++checked;
    }
    for (const LayoutRange& r : t.ranges) {
        EXPECT_TRUE(layout_range_starts_at(r.first)) << std::hex << "no code range starts at 0x" << r.first;
        EXPECT_TRUE(layout_range_ends_at(r.last + 1)) << std::hex << "no code range ends at 0x" << r.last
                                                      << " (the routine from 0x" << r.first << ")";
        for (u32 a = r.first; a <= r.last; a += 4)
            if (layout_ranges_over(a).empty()) {
                ADD_FAILURE() << std::hex << "0x" << a << " of the routine 0x" << r.first << "-0x" << r.last
                              << " lies in no code range";
                break;
            }
        // Without a range of exactly the routine's bytes, its pieces' ranges
        // make it up: none runs out of it at either end. (A range of exactly
        // the routine may lie under a shared body that covers its pieces.)
        bool exact = false;
        for (u32 i = 0; i < layout_set().range_count; ++i)
            exact |= layout_set().ranges[i].start == r.first && layout_set().ranges[i].length == r.last + 1 - r.first;
        for (u32 i = 0; i < layout_set().range_count && !exact; ++i) {
            const PsxCodeRange& c = layout_set().ranges[i];
            const u32 end = c.start + c.length;
            const bool starts_inside = c.start >= r.first && c.start <= r.last;
            const bool covers_first = c.start < r.first && r.first < end;
            if ((starts_inside && end > r.last + 1) || covers_first) {
                ADD_FAILURE() << std::hex << "the code range 0x" << c.start << "-0x" << end - 1
                              << " runs out of the routine 0x" << r.first << "-0x" << r.last;
                break;
            }
        }
        checked += 2;
    }
    for (const LayoutCall& c : t.calls) {
        EXPECT_FALSE(layout_ranges_over(c.site).empty()) << std::hex << "call site 0x" << c.site << " lies in no code";
        const PsxGameDispatchRow* ret = layout_row_at(c.site + 8);
        EXPECT_TRUE(ret != nullptr && ret->address == c.site + 8)
            << std::hex << "the call at 0x" << c.site << " returns to 0x" << c.site + 8 << ", which has no row";
        EXPECT_EQ(layout_call_fault(c.site, c.callee), "") << std::hex << "the call at 0x" << c.site;
        checked += c.callee == 0 ? 1 : 2;
    }
    for (const LayoutReturn& r : t.returns) {
        const PsxGameDispatchRow* row = layout_row_at(r.ret);
        EXPECT_TRUE(row != nullptr && row->address == r.ret && (row->resume == 0 || row->resume == r.ret))
            << std::hex << "return address 0x" << r.ret << " has no row";
        EXPECT_EQ(layout_call_fault(r.ret - 8, r.callee), "") << std::hex << "return address 0x" << r.ret;
        checked += r.callee == 0 ? 1 : 2;
    }
    for (u32 a : t.code) {
        EXPECT_FALSE(layout_ranges_over(a).empty()) << std::hex << "instruction 0x" << a << " lies in no code range";
        ++checked;
    }
    for (u32 a : t.outside) {
        EXPECT_TRUE(layout_ranges_over(a).empty()) << std::hex << "0x" << a << " is covered by a code range";
        EXPECT_EQ(layout_row_at(a), nullptr) << std::hex << "0x" << a << " has a row";
        ++checked;
    }
    for (u32 a : t.data) {
        EXPECT_TRUE(layout_ranges_over(a).empty()) << std::hex << "data 0x" << a << " lies in a code range";
        ++checked;
    }
    for (const LayoutGap& g : t.gaps) {
        for (u32 a = g.first; a < g.last; a += 4) {
            EXPECT_TRUE(layout_ranges_over(a).empty()) << std::hex << "gap word 0x" << a << " (" << g.reason
                                                        << ") is covered by a code range";
            EXPECT_EQ(layout_row_at(a), nullptr) << std::hex << "gap word 0x" << a << " has a row";
        }
        checked += 2;
    }
    for (const LayoutGap& h : t.held) {
        for (u32 a = h.first; a < h.last; a += 4)
            EXPECT_FALSE(layout_ranges_over(a).empty()) << std::hex << "0x" << a << " (" << h.reason
                                                         << ") lies in no code range";
        checked += 2;
    }
    for (const LayoutRange& r : t.exact) {
        bool found = false;
        for (u32 i = 0; i < layout_set().range_count && !found; ++i)
            found = layout_set().ranges[i].start == r.first && layout_set().ranges[i].length == r.last + 1 - r.first;
        EXPECT_TRUE(found) << std::hex << "no code range is exactly 0x" << r.first << "-0x" << r.last;
        ++checked;
    }
    std::printf("%s: %u addresses checked\n", t.room, checked);
    return checked;
}

// Every call site of the table whose callee the run entered: entered with
// ra = site + 8. Returns how many sites were seen; a site whose callee the run
// did not enter fails when must_see lists it.
inline u32 expect_call_returns(const LayoutTable& t, const std::vector<EnteredCall>& entered,
                               const std::vector<u32>& must_see) {
    u32 seen = 0;
    for (const LayoutCall& c : t.calls) {
        bool callee_seen = false, at_site = false;
        for (const EnteredCall& e : entered) {
            if (e.callee != c.callee) continue;
            callee_seen = true;
            at_site |= e.ra == c.site + 8;
        }
        if (c.callee == 0) continue;
        if (!callee_seen) {
            EXPECT_EQ(std::count(must_see.begin(), must_see.end(), c.site), 0)
                << std::hex << "the run never entered 0x" << c.callee << " (the call at 0x" << c.site << ")";
            continue;
        }
        ++seen;
        std::vector<u32> ras;
        for (const EnteredCall& e : entered)
            if (e.callee == c.callee) ras.push_back(e.ra);
        EXPECT_TRUE(at_site) << std::hex << "0x" << c.callee << " is never entered with ra = 0x" << c.site + 8
                             << " (the call at 0x" << c.site << "); first ra seen: 0x" << ras.front();
    }
    return seen;
}

// The listed call sites of the table, each with its callee entered with
// ra = site + 8 during the run (callees that other sites of the table share
// may have been entered from those too). Returns how many sites held.
inline u32 expect_call_returns_at(const LayoutTable& t, const std::vector<EnteredCall>& entered,
                                  const std::vector<u32>& sites) {
    u32 held = 0;
    for (u32 site : sites) {
        const auto c = std::find_if(t.calls.begin(), t.calls.end(), [site](const LayoutCall& x) { return x.site == site; });
        if (c == t.calls.end() || c->callee == 0) {
            ADD_FAILURE() << std::hex << "0x" << site << " is no call site of the table with a named callee";
            continue;
        }
        const bool at_site = std::any_of(entered.begin(), entered.end(), [&c](const EnteredCall& e) {
            return e.callee == c->callee && e.ra == c->site + 8;
        });
        EXPECT_TRUE(at_site) << std::hex << "0x" << c->callee << " is never entered with ra = 0x" << c->site + 8
                             << " (the call at 0x" << c->site << ")";
        held += at_site ? 1 : 0;
    }
    return held;
}

}  // namespace game_test
