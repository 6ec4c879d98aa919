// The game set as a whole against the rooms' tables of guest addresses: no
// two routines' code overlaps (but for the overlaps the set allows: delay-slot
// entries, and a shared body over the pieces that lay it out), every
// address a table names lies in a routine's code or, for data and the words
// no routine covers, outside all code, every word between routines is listed
// with its reason in the table of the room whose routine it follows, and the
// stand-in executable holds BREAK words over every routine's code.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "layout_tables.h"

namespace game_test {
namespace {

struct Span {
    u32 start, end;  // [start, end)
};

std::vector<Span> distinct_ranges() {
    std::set<std::pair<u32, u32>> seen;
    for (u32 i = 0; i < k_psx_game_code_range_count; ++i)
        seen.insert({k_psx_game_code_ranges[i].start, k_psx_game_code_ranges[i].start + k_psx_game_code_ranges[i].length});
    std::vector<Span> out;
    for (const auto& [s, e] : seen) out.push_back({s, e});
    return out;
}

// Whether the other ranges inside s lay it out from its start to its end, each
// starting where one before it ends or on that one's last word (a delay slot
// both translate): s is a shared body, the union of its pieces.
bool laid_by_pieces(const std::vector<Span>& r, const Span& s) {
    std::set<u32> reach{s.start};
    for (const Span& p : r) {  // in order of start
        if (p.start < s.start || p.end > s.end || (p.start == s.start && p.end == s.end)) continue;
        if (reach.count(p.start) || (p.start > s.start && reach.count(p.start + 4))) reach.insert(p.end);
    }
    return reach.count(s.end) != 0;
}

TEST(GameSetLayout, NoTwoRoutinesOverlap) {
    const std::vector<Span> r = distinct_ranges();
    std::vector<bool> body(r.size());
    for (size_t i = 0; i < r.size(); ++i) body[i] = laid_by_pieces(r, r[i]);
    const auto inside = [](const Span& in, const Span& s) { return s.start <= in.start && in.end <= s.end; };
    u32 bodies = 0, slots = 0, shared = 0;
    for (size_t i = 0; i < r.size(); ++i)
        for (size_t j = i + 1; j < r.size() && r[j].start < r[i].end; ++j) {
            const Span &a = r[i], &b = r[j];
            // A one-word entry on the delay slot, the last word, of the routine before it.
            if (b.start == a.end - 4 && b.end == a.end && a.start < b.start) {
                ++slots;
                continue;
            }
            // A shared body over one of its pieces.
            if ((body[i] && inside(b, a)) || (body[j] && inside(a, b))) {
                ++bodies;
                continue;
            }
            // Two pieces of one body, the second starting on the first one's delay slot.
            bool in_one_body = false;
            for (size_t k = 0; k < r.size() && !in_one_body; ++k)
                in_one_body = body[k] && k != i && k != j && inside(a, r[k]) && inside(b, r[k]);
            if (b.start == a.end - 4 && a.start < b.start && in_one_body) {
                ++shared;
                continue;
            }
            ADD_FAILURE() << std::hex << "0x" << a.start << "-0x" << a.end - 1 << " overlaps 0x" << b.start << "-0x"
                          << b.end - 1;
        }
    std::printf("%zu code ranges; %u delay-slot entries, %u pieces under shared bodies and %u pieces sharing a "
                "delay slot overlap as allowed\n", r.size(), slots, bodies, shared);
}

bool in_code(u32 a) {
    for (u32 i = 0; i < k_psx_game_code_range_count; ++i)
        if (k_psx_game_code_ranges[i].start <= a && a < k_psx_game_code_ranges[i].start + k_psx_game_code_ranges[i].length)
            return true;
    return false;
}

TEST(GameSetLayout, EveryNamedAddressLiesInCodeOrOutsideAsNamed) {
    std::set<u32> gap_words;
    for (const LayoutTable* t : layout_tables())
        for (const LayoutGap& g : t->gaps)
            for (u32 a = g.first; a < g.last; a += 4) EXPECT_TRUE(gap_words.insert(a).second) << std::hex << "0x" << a << " listed twice";
    u32 n = 0;
    for (const LayoutTable* t : layout_tables()) {
        SCOPED_TRACE(t->room);
        std::vector<u32> code = t->entries;
        code.insert(code.end(), t->resumes.begin(), t->resumes.end());
        code.insert(code.end(), t->code.begin(), t->code.end());
        for (const LayoutCall& c : t->calls) code.insert(code.end(), {c.site, c.site + 8});
        for (const LayoutRange& r : t->ranges) code.insert(code.end(), {r.first, r.last & ~3u});
        for (u32 a : code) EXPECT_TRUE(in_code(a)) << std::hex << "0x" << a << " lies in no routine's code";
        for (u32 a : t->outside) {
            EXPECT_FALSE(in_code(a)) << std::hex << "0x" << a;
            // Listed by the room whose routine the word follows (once every room has its table).
            if (gap_words.count(a & ~3u) == 0 && layout_tables().size() < kLayoutRooms) continue;
            EXPECT_TRUE(gap_words.count(a & ~3u)) << std::hex << "0x" << a << " is in no listed gap";
        }
        for (u32 a : t->data) EXPECT_FALSE(in_code(a)) << std::hex << "data 0x" << a << " lies in code";
        n += (u32)(code.size() + t->outside.size() + t->data.size());
    }
    std::printf("%zu tables, %u named addresses\n", layout_tables().size(), n);
}

TEST(GameSetLayout, EveryGapIsListedWithItsReason) {
    const std::vector<Span> r = distinct_ranges();
    ASSERT_FALSE(r.empty());
    // The uncovered words from the first routine to the last, in runs.
    std::vector<Span> gaps;
    u32 reach = r.front().start;
    for (const Span& s : r) {
        if (s.start > reach) gaps.push_back({reach, s.start});
        reach = std::max(reach, s.end);
    }
    std::map<u32, const LayoutTable*> owner;  // entry -> table listing it
    for (const LayoutTable* t : layout_tables())
        for (u32 e : t->entries) owner[e] = t;
    std::map<u32, std::pair<const LayoutGap*, const LayoutTable*>> listed;  // first word -> row
    for (const LayoutTable* t : layout_tables())
        for (const LayoutGap& g : t->gaps) listed[g.first] = {&g, t};
    u32 claimed = 0, unclaimed = 0;
    for (const Span& g : gaps) {
        // The room of the routine the gap follows.
        const LayoutTable* room = nullptr;
        for (const Span& s : r)
            if (s.end == g.start && owner.count(s.start)) room = owner[s.start];
        if (room == nullptr) {
            ++unclaimed;
            continue;
        }
        ++claimed;
        SCOPED_TRACE(room->room);
        // Listed rows of that room cover the gap exactly, end to end.
        u32 a = g.start;
        while (a < g.end) {
            auto it = listed.find(a);
            if (it == listed.end() || it->second.second != room) {
                ADD_FAILURE() << std::hex << "the uncovered words 0x" << a << "-0x" << g.end - 1 << " are not listed";
                break;
            }
            a = it->second.first->last + 1;
        }
        EXPECT_EQ(a, g.end) << std::hex << "a listed gap runs past 0x" << g.end - 1;
    }
    u32 rows = 0;
    for (const LayoutTable* t : layout_tables()) rows += (u32)t->gaps.size();
    std::printf("%zu gaps between routines: %u listed by the rooms' tables (%u rows), %u after routines of rooms "
                "without a table\n", gaps.size(), claimed, rows, unclaimed);
    if (layout_tables().size() == kLayoutRooms) {
        EXPECT_EQ(unclaimed, 0u);
    }
}

std::vector<u8> standin_exe() {
    std::ifstream f(ZENDREL_STANDIN_EXE, std::ios::binary);
    return std::vector<u8>((std::istreambuf_iterator<char>(f)), {});
}

u32 exe_word(const std::vector<u8>& exe, u32 a) {
    const u32 off = 0x800u + (a - 0x80010000u);
    u32 w = 0;
    if (off + 4 <= exe.size()) std::memcpy(&w, &exe[off], 4);
    return w;
}

TEST(GameSetLayout, TheStandInHoldsBreakWordsOverEveryRoutine) {
    const std::vector<u8> exe = standin_exe();
    ASSERT_GT(exe.size(), 0x800u) << ZENDREL_STANDIN_EXE;
    constexpr u32 kLoad = 0x80010000u, kBreak = 0x0000000Du | (0x7FFFu << 6);
    std::set<u32> held;  // words inside code the executable holds, as the tables list them
    for (const LayoutTable* t : layout_tables())
        for (const LayoutGap& h : t->held)
            for (u32 a = h.first; a < h.last; a += 4) held.insert(a);
    // The described words inside code (the call instruction at each
    // described call site, the decompressor's table) the stand-in holds for
    // the text guard.
    std::set<u32> described;
    for (u32 i = 0; i < k_psx_game_fixed_word_count; ++i) described.insert(k_psx_game_fixed_words[i].address);
    u32 words = 0;
    std::set<u32> in_code;
    for (const Span& s : distinct_ranges())
        for (u32 a = s.start; a < s.end; a += 4) {
            if (held.count(a)) continue;
            ASSERT_LE(0x800u + (a - kLoad) + 4, exe.size()) << std::hex << "0x" << a;
            const u32 w = exe_word(exe, a);
            if (described.count(a)) {
                in_code.insert(a);
                continue;  // its value: TheStandInHoldsEveryDescribedWord
            }
            EXPECT_EQ(w, kBreak) << std::hex << "the stand-in word at 0x" << a << " is 0x" << w;
            ++words;
        }
    std::printf("%u words of translated code BREAK in the stand-in, %zu held as listed, %zu described words\n", words,
                held.size(), in_code.size());
}

// The stand-in holds every word the text guard compares: the jump-table words
// given in order and the fixed words by value, the other jump tables' words
// each one of their entries.
TEST(GameSetLayout, TheStandInHoldsEveryDescribedWord) {
    const std::vector<u8> exe = standin_exe();
    ASSERT_GT(exe.size(), 0x800u) << ZENDREL_STANDIN_EXE;
    const struct {
        const PsxGameTextWord* words;
        u32 count;
    } lists[] = {{k_psx_game_text_words, k_psx_game_text_word_count},
                 {k_psx_game_fixed_words, k_psx_game_fixed_word_count}};
    for (const auto& list : lists)
        for (u32 i = 0; i < list.count; ++i)
            EXPECT_EQ(exe_word(exe, list.words[i].address), list.words[i].value)
                << std::hex << "0x" << list.words[i].address;
    for (u32 i = 0; i < k_psx_game_table_word_count; ++i) {
        const PsxGameTableWord& t = k_psx_game_table_words[i];
        const u32* first = k_psx_game_table_entries + t.first;
        EXPECT_NE(std::find(first, first + t.count, exe_word(exe, t.address)), first + t.count)
            << std::hex << "0x" << t.address;
    }
    std::printf("%u words compared by the text guard: %u jump-table words given in order, %u fixed words, %u words "
                "of jump tables whose order is the game's\n",
                k_psx_game_text_word_count + k_psx_game_fixed_word_count + k_psx_game_table_word_count,
                k_psx_game_text_word_count, k_psx_game_fixed_word_count, k_psx_game_table_word_count);
}

constexpr u32 jal_word(u32 target) { return 0x0C000000u | ((target >> 2) & 0x3FFFFFFu); }

// The call instructions the text guard compares are exactly the calls the
// rooms' tables name with their callee where the translated code makes a jal:
// none the descriptions leave open (a site laid without a given address, a
// call through a register), and none of those they give left out.
TEST(GameSetLayout, TheGuardComparesExactlyTheCallsTheTablesName) {
    std::map<u32, u32> named;  // site -> callee, from the tables
    for (const LayoutTable* t : layout_tables()) {
        for (const LayoutCall& c : t->calls)
            if (c.callee != 0) named[c.site] = c.callee;
        for (const LayoutReturn& r : t->returns)
            if (r.callee != 0) named[r.ret - 8] = r.callee;
    }
    std::map<u32, u32> compared;  // site -> word, the jal words among the fixed words
    for (u32 i = 0; i < k_psx_game_fixed_word_count; ++i)
        if ((k_psx_game_fixed_words[i].value >> 26) == 3u)
            compared[k_psx_game_fixed_words[i].address] = k_psx_game_fixed_words[i].value;
    u32 direct = 0;
    for (const auto& [site, callee] : named) {
        const PsxGameCallSite* call = layout_call_at(site);
        ASSERT_NE(call, nullptr) << std::hex << "0x" << site;
        if (call->target == 0) continue;  // through a register: no word to compare
        ++direct;
        EXPECT_EQ(compared.count(site), 1u) << std::hex << "the guard does not compare the call at 0x" << site;
        if (compared.count(site)) {
            EXPECT_EQ(compared[site], jal_word(callee)) << std::hex << "0x" << site;
        }
    }
    for (const auto& [site, word] : compared)
        EXPECT_EQ(named.count(site), 1u) << std::hex << "the guard compares the call at 0x" << site
                                         << ", which no table names";
    EXPECT_EQ(compared.size(), direct);
    u32 returns = 0;
    for (const LayoutTable* t : layout_tables()) returns += (u32)t->returns.size();
    std::printf("%zu calls named with their callee, %u of them jal words the guard compares; %u return addresses "
                "checked as returns\n",
                named.size(), direct, returns);
    // Per room: its return addresses checked as returns and its other
    // instruction words named (checked inside code, outside the guard).
    u32 code = 0;
    for (const LayoutTable* t : layout_tables()) {
        code += (u32)t->code.size();
        std::printf("  %-16s %3zu returns checked, %3zu other instruction words\n", t->room, t->returns.size(),
                    t->code.size());
    }
    std::printf("  %u other instruction words named in all rooms\n", code);
}

// The tables against a scratch copy of the generated rows in which one
// resume point (or call return) the room's descriptions name has moved on by
// one word: that room's table fails, naming the address. The unchanged copy
// passes, so the failure is the move's.
// The messages a room's layout table check gives against a changed copy of the set.
std::vector<std::string> layout_failures(const LayoutSet& set, const LayoutTable& table) {
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        LayoutSetScope scope(set);
        check_layout(table);
    }
    std::vector<std::string> out;
    for (int i = 0; i < failures.size(); ++i) out.push_back(failures.GetTestPartResult(i).message());
    return out;
}

TEST(GameSetLayout, AResumePointMovedByOneWordFailsItsRoomsTable) {
    struct Mutation {
        const LayoutTable* table;
        u32 moved;
    };
    const Mutation cases[] = {
        {&k_layout_sdk_start, 0x80028C14u},   {&k_layout_sdk_libc, 0x80027674u},     {&k_layout_geometry, 0x8002DEBCu},
        {&k_layout_debug_font, 0x80029FE0u},  {&k_layout_gpu_lib, 0x8002A8C8u},      {&k_layout_prims, 0x80011FC4u},
        {&k_layout_loop, 0x80019FA8u},        {&k_layout_sdk_cd, 0x8002EA6Cu},       {&k_layout_sdk_cd_read, 0x80032BD4u},
        {&k_layout_cd_audio_tex, 0x80015820u}, {&k_layout_draw_init, 0x80018BA8u},   {&k_layout_mesh, 0x800243FCu},
        {&k_layout_effects, 0x80026B2Cu},     {&k_layout_entities, 0x8001C194u},     {&k_layout_entity_logic, 0x8001F018u},
        {&k_layout_sdk_sound, 0x80032EB4u},   {&k_layout_sdk_spu, 0x80035300u},      {&k_layout_sdk_pad, 0x800370B8u},
        {&k_layout_sdk_sio, 0x80038A8Cu},     {&k_layout_pads_heap_sound, 0x80013F0Cu},
        // The controller block's start-up: the last return of its mode requests.
        {&k_layout_pads_heap_sound, 0x800132F0u},
    };
    for (const Mutation& m : cases) {
        SCOPED_TRACE(m.table->room);
        std::vector<PsxGameDispatchRow> rows(k_psx_game_dispatch, k_psx_game_dispatch + k_psx_game_dispatch_count);
        std::vector<u16> index(k_psx_game_dispatch_index, k_psx_game_dispatch_index + PSX_GAME_INDEX_WORDS);
        const LayoutSet scratch{rows.data(),           (u32)rows.size(),           index.data(),
                                k_psx_game_code_ranges, k_psx_game_code_range_count, k_psx_game_call_sites,
                                k_psx_game_call_site_count};
        const auto failures_of = [&scratch, &m] { return layout_failures(scratch, *m.table); };
        EXPECT_TRUE(failures_of().empty()) << "the unchanged copy fails";
        const u32 w = ((m.moved & 0x1FFFFFFFu) - PSX_GAME_INDEX_BASE) / 4;
        const u16 n = index[w];
        ASSERT_NE(n, 0u) << std::hex << "0x" << m.moved << " has no row to move";
        ASSERT_EQ(rows[n - 1].address, m.moved);
        ASSERT_TRUE(std::find(m.table->resumes.begin(), m.table->resumes.end(), m.moved) != m.table->resumes.end() ||
                    std::any_of(m.table->calls.begin(), m.table->calls.end(),
                                [&m](const LayoutCall& c) { return c.site + 8 == m.moved; }) ||
                    std::any_of(m.table->returns.begin(), m.table->returns.end(),
                                [&m](const LayoutReturn& r) { return r.ret == m.moved; }))
            << std::hex << "0x" << m.moved << " is no resume point, call return or return address of the table";
        rows[n - 1].address += 4;
        if (rows[n - 1].resume != 0) rows[n - 1].resume += 4;
        index[w] = 0;
        if (index[w + 1] == 0) index[w + 1] = n;
        const std::vector<std::string> failures = failures_of();
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", m.moved);
        EXPECT_TRUE(std::any_of(failures.begin(), failures.end(),
                                [&hex](const std::string& f) { return f.find(hex) != std::string::npos; }))
            << hex << " moved by 4 bytes: " << failures.size() << " failures, none naming it";
    }
}

// The tables against a scratch copy of the generated call sites in which one
// call a room's descriptions name (by its site or its return address) sits a
// word earlier, its return row kept: that room's table fails, naming the
// address. A room whose descriptions name no call or return address has no
// case (the main routine's, the primitive helpers').
TEST(GameSetLayout, ACallMovedByOneWordFailsItsRoomsTable) {
    struct Mutation {
        const LayoutTable* table;
        u32 site;       // the call that moves to site - 4
        const char* named;  // the address the failure names
    };
    const Mutation cases[] = {
        {&k_layout_sdk_start, 0x80028CF8u, "0x80028d00"},     {&k_layout_sdk_libc, 0x80027CC0u, "0x80027cc8"},
        {&k_layout_geometry, 0x8002DEB4u, "0x8002debc"},      {&k_layout_debug_font, 0x80029FD8u, "0x80029fe0"},
        {&k_layout_gpu_lib, 0x8002A908u, "0x8002a910"},       {&k_layout_sdk_cd, 0x8002EA64u, "0x8002ea6c"},
        {&k_layout_cd_audio_tex, 0x80015818u, "0x80015820"},  {&k_layout_draw_init, 0x80018BA0u, "0x80018ba0"},
        {&k_layout_loop, 0x8001A614u, "0x8001a614"},          {&k_layout_mesh, 0x800243F4u, "0x800243fc"},
        {&k_layout_effects, 0x80026B24u, "0x80026b2c"},       {&k_layout_entities, 0x8001C46Cu, "0x8001c474"},
        {&k_layout_entity_logic, 0x8001F000u, "0x8001f000"},  {&k_layout_sdk_sound, 0x80032E60u, "0x80032e68"},
        {&k_layout_sdk_spu, 0x800352F8u, "0x80035300"},       {&k_layout_sdk_pad, 0x800370B0u, "0x800370b8"},
        {&k_layout_sdk_sio, 0x80038BBCu, "0x80038bc4"},       {&k_layout_pads_heap_sound, 0x800132E8u, "0x800132f0"},
        // The position command's call, whose delay slot is an entry of its
        // own: moved back, it returns to that entry's row.
        {&k_layout_sdk_cd_read, 0x8003212Cu, "0x80032134"},
    };
    for (const Mutation& m : cases) {
        SCOPED_TRACE(m.table->room);
        std::vector<PsxGameCallSite> calls(k_psx_game_call_sites, k_psx_game_call_sites + k_psx_game_call_site_count);
        const LayoutSet scratch{k_psx_game_dispatch,    k_psx_game_dispatch_count,  k_psx_game_dispatch_index,
                                k_psx_game_code_ranges, k_psx_game_code_range_count, calls.data(),
                                (u32)calls.size()};
        const auto failures_of = [&scratch, &m] { return layout_failures(scratch, *m.table); };
        EXPECT_TRUE(failures_of().empty()) << "the unchanged copy fails";
        const auto c = std::find_if(calls.begin(), calls.end(), [&m](const PsxGameCallSite& x) { return x.site == m.site; });
        ASSERT_NE(c, calls.end()) << std::hex << "no call at 0x" << m.site;
        ASSERT_TRUE(std::any_of(m.table->returns.begin(), m.table->returns.end(),
                                [&m](const LayoutReturn& r) { return r.ret == m.site + 8; }) ||
                    std::any_of(m.table->calls.begin(), m.table->calls.end(),
                                [&m](const LayoutCall& x) { return x.site == m.site; }))
            << std::hex << "the call at 0x" << m.site << " is named by no return address or call of the table";
        c->site -= 4;
        std::sort(calls.begin(), calls.end(), [](const PsxGameCallSite& a, const PsxGameCallSite& b) { return a.site < b.site; });
        const std::vector<std::string> failures = failures_of();
        EXPECT_TRUE(std::any_of(failures.begin(), failures.end(),
                                [&m](const std::string& f) { return f.find(m.named) != std::string::npos; }))
            << m.named << ": the call moved by 4 bytes gives " << failures.size() << " failures, none naming it";
    }
}

// The calls of the set's call-site table whose return address (site + 8)
// has no dispatch row: the callee would return where nothing of the set
// resumes.
std::vector<u32> calls_without_return_row(const LayoutSet& set) {
    LayoutSetScope scope(set);
    std::vector<u32> out;
    for (u32 i = 0; i < set.call_count; ++i) {
        const PsxGameDispatchRow* row = layout_row_at(set.calls[i].site + 8);
        if (row == nullptr || row->address != set.calls[i].site + 8) out.push_back(set.calls[i].site);
    }
    return out;
}

// Every call of the translated code returns to a row, and a call moved back
// by a word, its return row kept, is caught: by this whole-set check, or,
// where the moved call's return address is the delay slot's own row (an
// entry on a call's delay slot), by the table of a room that names the
// call's return address.
TEST(GameSetLayout, EveryCallReturnsToARowAndAMovedCallIsCaught) {
    const LayoutSet& generated = layout_set();
    const std::vector<u32> missing = calls_without_return_row(generated);
    for (u32 site : missing) ADD_FAILURE() << std::hex << "the call at 0x" << site << " returns to 0x" << site + 8
                                           << ", which has no row";
    ASSERT_TRUE(missing.empty());
    std::map<u32, const LayoutTable*> named;  // return address -> a table naming it
    for (const LayoutTable* t : layout_tables()) {
        for (const LayoutCall& c : t->calls) named[c.site + 8] = t;
        for (const LayoutReturn& r : t->returns) named[r.ret] = t;
    }
    u32 by_set = 0, by_room = 0;
    std::vector<PsxGameCallSite> calls(generated.calls, generated.calls + generated.call_count);
    for (size_t i = 0; i < calls.size(); ++i) {
        const u32 site = calls[i].site;
        calls[i].site = site - 4;  // no call sits in another's delay slot: the table stays ordered
        const LayoutSet moved{generated.rows,   generated.row_count,   generated.index, generated.ranges,
                              generated.range_count, calls.data(), (u32)calls.size()};
        const std::vector<u32> caught = calls_without_return_row(moved);
        if (std::find(caught.begin(), caught.end(), site - 4) != caught.end()) {
            ++by_set;
        } else {
            const auto room = named.find(site + 8);
            if (room == named.end()) {
                ADD_FAILURE() << std::hex << "the call at 0x" << site << " moved to 0x" << site - 4
                              << " returns to the row at 0x" << site + 4 << ", and no room names 0x" << site + 8;
            } else {
                // The table names the call by its site or its return address.
                char at_site[16], at_return[16];
                std::snprintf(at_site, sizeof at_site, "0x%x", site);
                std::snprintf(at_return, sizeof at_return, "0x%x", site + 8);
                const std::vector<std::string> failures = layout_failures(moved, *room->second);
                EXPECT_TRUE(std::any_of(failures.begin(), failures.end(), [&](const std::string& f) {
                    return f.find(at_site) != std::string::npos || f.find(at_return) != std::string::npos;
                }))
                    << room->second->room << ": the call at 0x" << std::hex << site << " moved back a word";
                ++by_room;
            }
        }
        calls[i].site = site;
    }
    std::printf("%zu calls return to a row; moved back a word, %u fail the whole-set check and %u, returning to a "
                "delay slot's row, their room's table\n",
                calls.size(), by_set, by_room);
    EXPECT_EQ(by_set + by_room, calls.size());
}

}  // namespace
}  // namespace game_test
