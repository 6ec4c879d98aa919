// UI grouping and the linked-list UI prepass over lists in guest memory, with
// the checks the DMA walk makes against the prepass's fingerprints.
#include <vector>

#include "tests/gpu/ws_prims/prims_util.h"

using namespace prims_test;

namespace {

// ---- Grouping ----

struct G {
    // The order is x, w, y, h, not x, y, w, h: {7, 0, 10, 100, 10} is a box of family 7 over x 0
    // .. 10 and y 100 .. 110.
    int family, x, w, y, h;
};
// Builds the items in input order and lets the assignment fill them in place. A root is an index
// into this same list, so callers can compare it with an item's position.
std::vector<WsGroupItem> group(const std::vector<G>& in, int W = 320, int shared = 0, int centred = 0) {
    std::vector<WsGroupItem> items;
    for (const G& g : in) items.push_back(WsGroupItem{g.family, g.x, g.w, g.y, g.h, -1, -1});
    ws_ui_group_assign(items.data(), static_cast<int>(items.size()), W, shared, centred);
    return items;
}

// Two boxes in a row join up to a gap of 20 if they share a family or come from neighbouring
// families next to each other in the list. The box of family 1 sits far away and serves to
// separate the other two in list order. For stacked boxes the first ends at y 110, so y 114 is a
// gap of 4 and joins, while 115 does not.
TEST(UiGroups, JoinRulesOnOneRow) {
    struct Case {
        const char* what;
        std::vector<G> items;
        bool joined;
    } cases[] = {
        {"gap 20, same family", {{7, 0, 10, 100, 10}, {1, 200, 10, 0, 10}, {7, 30, 10, 100, 10}}, true},
        {"gap 20, consecutive", {{7, 0, 10, 100, 10}, {8, 30, 10, 100, 10}}, true},
        {"gap 20, different, apart", {{7, 0, 10, 100, 10}, {1, 200, 10, 0, 10}, {8, 30, 10, 100, 10}}, false},
        {"gap 25, same family", {{7, 0, 10, 100, 10}, {7, 35, 10, 100, 10}}, false},
        {"gap 25, consecutive", {{7, 0, 10, 100, 10}, {8, 35, 10, 100, 10}}, false},
        {"stacked, x overlap, gap 4", {{7, 0, 10, 100, 10}, {1, 200, 10, 0, 10}, {8, 5, 10, 114, 10}}, true},
        {"stacked, x overlap, gap 5", {{7, 0, 10, 100, 10}, {1, 200, 10, 0, 10}, {8, 5, 10, 115, 10}}, false},
    };
    for (const Case& c : cases) {
        const auto out = group(c.items);
        const WsGroupItem& last = out.back();
        EXPECT_EQ(out[0].root == last.root, c.joined) << c.what;
        // A group is named after its first item, and an item that joins nothing is its own root,
        // so this holds in both outcomes.
        EXPECT_EQ(out[0].root, 0) << c.what;
    }
}

// The anchor follows from the third of the view that holds the group's centre. On 320 the limits
// are about 107 and 213: centre 295 gives the right edge 320, centre 160 the middle and centre 25
// the left edge 0.
TEST(UiGroups, AnchorsByThirdsAndChains) {
    struct Case {
        int x, w, anchor;
    } cases[] = {{280, 30, 320}, {150, 20, 160}, {10, 30, 0}};
    for (const Case& c : cases) EXPECT_EQ(group({{1, c.x, c.w, 10, 10}})[0].anchor, c.anchor) << c.x;
    // The first touches the second, the second the third: one group over 10..250.
    const auto chain = group({{1, 10, 100, 10, 10}, {2, 110, 10, 14, 10}, {3, 140, 110, 10, 10}, {4, 300, 5, 200, 5}});
    EXPECT_EQ(chain[0].root, 0);
    EXPECT_EQ(chain[1].root, 0);
    // The third box is 30 away from the first, too far to join it directly; it belongs to the
    // group because it is 20 away from the second. The group spans 10 .. 250, so its centre is
    // 130, in the middle third.
    EXPECT_EQ(chain[2].root, 0);
    EXPECT_EQ(chain[3].root, 3);
    EXPECT_EQ(chain[2].anchor, 160) << "c = 3 * 250 + 3 * 10 = 780";
    // With the centred flag the anchor is the middle of the box itself, 10 + 30 / 2 = 25, and not
    // an edge or the middle of the view.
    EXPECT_EQ(group({{1, 10, 30, 10, 10}}, 320, 0, 1)[0].anchor, 25) << "centred";
    const auto shared = group({{1, 10, 30, 10, 10}, {1, 20, 30, 10, 10}}, 320, 1, 0);
    // With the shared flag items are anchored at the middle of the view, and the second keeps its
    // own root although it overlaps the first and has the same family.
    EXPECT_EQ(shared[1].anchor, 160);
    EXPECT_EQ(shared[1].root, 1);
}

// ---- Prepass ----

constexpr uint32_t kOt = 0x00020000u, kPrims = 0x00030000u;

// A list in guest memory: nodes chained in order, the last ends the list.
class Prepass : public PrimsTest {
protected:
    // A node without words acts as an ordering-table slot; one with words is a primitive packet.
    struct Node {
        std::vector<uint32_t> words;
    };
    // Node addresses in list order, so a test can find the packet it wrote as element i in memory
    // and change it.
    std::vector<uint32_t> addrs;
    uint32_t head = 0;
    // Works in two passes, because each header holds the address of the node after it and so all
    // addresses must be known first. Slots take 4 bytes each from kOt; primitives take their words
    // plus a header from kPrims, 16 bytes for a rectangle. The list must not be empty, as head is
    // its first address.
    void write_list(const std::vector<Node>& nodes) {
        addrs.clear();
        uint32_t next_prim = kPrims;
        uint32_t next_ot = kOt;
        for (const Node& n : nodes) {
            if (n.words.empty()) {
                addrs.push_back(next_ot);
                next_ot += 4;
            } else {
                addrs.push_back(next_prim);
                next_prim += 4 * static_cast<uint32_t>(n.words.size() + 1);
            }
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            // A header has the word count in its top byte and the link in the low 24 bits; the
            // link 0xFFFFFF ends the list.
            const uint32_t link = i + 1 < nodes.size() ? addrs[i + 1] : 0xFFFFFFu;
            poke_word(addrs[i], static_cast<uint32_t>(nodes[i].words.size()) << 24 | link);
            for (size_t k = 0; k < nodes[i].words.size(); ++k)
                poke_word(addrs[i] + 4 + 4 * static_cast<uint32_t>(k), nodes[i].words[k]);
        }
        head = addrs.front();
    }
    static Node rect(int x, int y, int w, int h) {
        return Node{{0x60FFFFFFu, vertex(x, y), static_cast<uint32_t>(h) << 16 | static_cast<uint32_t>(w)}};
    }
    static Node empty() { return Node{}; }
    // The base set-up runs first, then squash mode and the automatic UI squash are switched on,
    // since the prepass does nothing without the latter.
    void SetUp() override {
        PrimsTest::SetUp();
        squash();
        gpu_ws_set_auto_ui_squash(1);
    }
    // The walk's checks, node by node, as the DMA channel makes them.
    void validate_walk() {
        // Reads each header from memory at the time of the walk, so a word changed after the
        // prepass is seen. The header is checked before the node's contents, as a changed header
        // also changes how many words there are.
        for (uint32_t a : addrs) {
            const uint32_t header = peek(a);
            gpu_ws_validate_linked_list_header(a, header);
            gpu_ws_validate_linked_list_node(a, header >> 24);
        }
    }
};

// The limit is 8192 nodes. One more and the whole list is given up, not cut short: the rectangle
// is the second node, well within the limit, and still yields no item.
TEST_F(Prepass, OversizedListIsDiscardedWithOneCap) {
    std::vector<Node> nodes(8193);
    nodes[1] = rect(60, 100, 20, 20);
    write_list(nodes);
    gpu_ws_prepass_linked_list(head);
    EXPECT_EQ(ws_ui_reject[4], 1u);
    EXPECT_EQ(ws_ui_prepass_count, 0u);
    EXPECT_EQ(ws_ui_prepass_node_count, 0u);
    nodes.pop_back();  // 8192 nodes are fine
    write_list(nodes);
    gpu_ws_prepass_linked_list(head);
    // The reject counts belong to one prepass, so the cap counted by the previous run is gone.
    EXPECT_EQ(ws_ui_reject[4], 0u);
    EXPECT_EQ(ws_ui_prepass_node_count, 8192u);
    EXPECT_EQ(ws_ui_prepass_count, 1u);
}

// A primitive gets its rank from the slot before it. Here the rectangle comes first and has none,
// so no item is kept and the rank stays at 0xFFFF, meaning no slot.
TEST_F(Prepass, PrimitivesBeforeTheFirstSlotAreNoItems) {
    write_list({rect(60, 100, 20, 20), empty()});
    gpu_ws_prepass_linked_list(head);
    EXPECT_EQ(ws_ui_prepass_count, 0u);
    EXPECT_EQ(ws_ui_prepass_rank, 0xFFFF);
    EXPECT_EQ(ws_ui_prepass_node_count, 2u);
}

// A box is too big when it is both wider than half the view and taller than 60: 170 by 61 fails,
// while 200 by 20 passes because it is low. Slots are ranked from 0 in list order and items of the
// highest rank win, so the 200 by 20 box in slot 0 gives way to the small one in slot 1.
TEST_F(Prepass, SizeRulesAndTheFrontmostSlot) {
    write_list({empty(), rect(0, 0, 320, 240), rect(60, 100, 200, 20), Node{{0x01000000u}}, empty(),
                rect(10, 10, 20, 20), rect(100, 30, 170, 61)});
    gpu_ws_prepass_linked_list(head);
    EXPECT_EQ(ws_ui_reject[3], 2u) << "full screen, and wider than half and taller than 60";
    EXPECT_EQ(ws_ui_reject[0], 1u) << "the cache flush is no candidate";
    EXPECT_EQ(ws_ui_prepass_rank, 1);
    ASSERT_EQ(ws_ui_prepass_count, 1u) << "the 200 x 20 box is recorded but its slot is not frontmost";
    EXPECT_EQ(ws_ui_prepass[0].x, 10);
    EXPECT_EQ(ws_ui_reject[5], 1u) << "one item dropped by rank";
    EXPECT_EQ(ws_ui_rankdrop_count, 1u);
    EXPECT_EQ(ws_ui_rankdrop[0].w, 200);
    EXPECT_EQ(ws_ui_prepass[0].anchor, 0);
    // The key is made from the address of the command word, 4 bytes past the node's header, which
    // is where drawing finds the packet again.
    EXPECT_EQ(ws_ui_prepass[0].key, psx_gpu_packet_key(addrs[5] + 4));
}

TEST_F(Prepass, RotatedQuadIsKeptOnlyWhenCovered) {
    // A diamond over 60 .. 80 in both directions, inside the panel that spans 50 .. 90. The other
    // one has its top corner at y 40, above the panel, and is therefore not covered.
    const Node inside{{0x28FFFFFFu, vertex(60, 70), vertex(70, 60), vertex(70, 80), vertex(80, 70)}};
    const Node outside{{0x28FFFFFFu, vertex(60, 70), vertex(70, 40), vertex(70, 80), vertex(80, 70)}};
    write_list({empty(), rect(50, 50, 40, 40), inside});
    gpu_ws_prepass_linked_list(head);
    EXPECT_EQ(ws_ui_prepass_count, 2u);
    EXPECT_EQ(ws_ui_reject[1], 1u);
    EXPECT_EQ(ws_ui_reject[8], 1u);
    // The covered quad becomes an item marked to be skipped, although it also counts in reject[1];
    // reject[8] tells that it was taken back in.
    EXPECT_EQ(ws_ui_prepass[1].skip, 1);
    write_list({empty(), rect(50, 50, 40, 40), outside});
    gpu_ws_prepass_linked_list(head);
    EXPECT_EQ(ws_ui_prepass_count, 1u);
    EXPECT_EQ(ws_ui_reject[8], 0u);
}

TEST_F(Prepass, BackingPanelsOfTheNextSlot) {
    // Slot 0: a panel enclosing the kept digit, a far textured sprite, a small
    // label 3 lines under the digit; slot 1: the digit.
    write_list({empty(), rect(20, 20, 100, 50), Node{{0x7CFFFFFFu, vertex(250, 200), 0u}}, rect(30, 43, 20, 5),
                empty(), rect(30, 30, 10, 10)});
    gpu_ws_prepass_linked_list(head);
    ASSERT_EQ(ws_ui_prepass_count, 3u);
    // This counter matches the two items kept from the lower slot, the panel and the label, so it
    // does not stand for dropped items. The far sprite neither encloses the digit nor lies near it
    // and is left out.
    EXPECT_EQ(ws_ui_reject[7], 2u);
    EXPECT_EQ(ws_ui_prepass[0].w, 100);
    EXPECT_EQ(ws_ui_prepass[1].y0, 43);
    EXPECT_EQ(ws_ui_prepass[2].w, 10);
    EXPECT_EQ(ws_ui_prepass[2].root, ws_ui_prepass[0].root) << "one group";
}

TEST_F(Prepass, WalkChecksDropThePrepassAtTheFirstDifference) {
    write_list({empty(), rect(60, 100, 20, 20), empty(), rect(10, 10, 20, 20)});
    struct Case {
        const char* what;
        int reason;
    } cases[] = {{"unchanged", 0}, {"word rewritten", 5}, {"header changed", 3}};
    for (const Case& c : cases) {
        // Each case needs a prepass of its own, because a difference found in the walk throws the
        // items away.
        gpu_ws_prepass_linked_list(head);
        ASSERT_EQ(ws_ui_prepass_count, 1u) << c.what;
        // The stale counts run on for the whole process, unlike the reject counts, so the test
        // compares with the value before the walk.
        const uint64_t before = ws_ui_stale_why[c.reason];
        const uint32_t saved1 = peek(addrs[3] + 8), saved0 = peek(addrs[2]);
        // Offset 8 is the position word of the kept rectangle, after header and command. The
        // header case changes a slot's link but keeps its word count at zero, so just the header
        // check can notice it.
        if (c.reason == 5) poke_word(addrs[3] + 8, 0x00100020u);
        if (c.reason == 3) poke_word(addrs[2], (saved0 & 0xFF000000u) | addrs[3] | 0x100000u);
        validate_walk();
        // Both words are restored before the results are checked, so the next case starts from the
        // list as it was written.
        poke_word(addrs[3] + 8, saved1);
        poke_word(addrs[2], saved0);
        if (c.reason == 0) {
            EXPECT_EQ(ws_ui_prepass_count, 1u);
            continue;
        }
        EXPECT_EQ(ws_ui_stale_why[c.reason], before + 1) << c.what;
        EXPECT_EQ(ws_ui_prepass_count, 0u) << c.what;
        EXPECT_EQ(ws_ui_prepass_rank, 0xFFFF);
        EXPECT_EQ(ws_ui_reject[6], 1u);
    }
    gpu_ws_prepass_linked_list(head);
    // The list is unchanged this time, but the address was never part of it. A node the prepass
    // did not see also drops the items.
    gpu_ws_validate_linked_list_node(0x00040000u, 0);
    EXPECT_EQ(ws_ui_prepass_count, 0u) << "an unknown node is reason 2";
    EXPECT_EQ(ws_ui_stale_addr, 0x00040000u);
}

// A run of empty entries given at once leaves the checks and the rank as the
// entries given one by one: with the prepass items kept, and with an empty
// entry's changed header dropping them mid-run.
TEST_F(Prepass, EmptyEntriesInBatchesCheckAsOneByOne) {
    write_list({empty(), empty(), rect(60, 100, 20, 20), empty(), empty(), empty(), rect(10, 10, 20, 20), empty(),
                empty()});
    struct Seen {
        int32_t rank;
        uint32_t items, stale_addr;
        std::vector<uint64_t> stale, reject;
        bool operator==(const Seen&) const = default;
    };
    // Walks the list either one node at a time or with neighbouring empty entries collected and
    // handed over together. It returns what the walk left behind, so that the two ways can be
    // compared as a whole.
    auto walk = [&](bool batched) {
        const std::vector<uint64_t> stale0(ws_ui_stale_why, ws_ui_stale_why + 6);
        gpu_ws_begin_linked_list();
        std::vector<uint32_t> run;
        auto flush = [&] {
            // The run holds pairs of address and header, so the number of entries is half its
            // size.
            if (!run.empty()) gpu_ws_empty_linked_list_nodes(run.data(), static_cast<uint32_t>(run.size() / 2));
            run.clear();
        };
        for (uint32_t a : addrs) {
            const uint32_t header = peek(a), words = header >> 24;
            if (words == 0 && batched) {
                run.insert(run.end(), {a, header});
                continue;
            }
            // The collected empty entries must go first, or the primitive would be checked and
            // ranked before the slots that precede it in the list.
            flush();
            gpu_ws_validate_linked_list_header(a, header);
            gpu_ws_validate_linked_list_node(a, words);
            gpu_set_gp0_linked_list_node(a, words);
        }
        // The list ends in two empty entries, with no primitive after them to trigger a flush;
        // without this call they would be missing from the rank.
        flush();
        Seen seen{gp0_ot_rank, ws_ui_prepass_count, ws_ui_stale_addr, {}, std::vector<uint64_t>(ws_ui_reject, ws_ui_reject + 9)};
        for (int i = 0; i < 6; ++i) seen.stale.push_back(ws_ui_stale_why[i] - stale0[i]);  // this walk's
        return seen;
    };
    struct Case {
        const char* what;
        bool header_changed;
    } cases[] = {{"unchanged", false}, {"an empty entry's header changed", true}};
    for (const Case& c : cases) {
        Seen seen[2];
        for (int batched = 0; batched < 2; ++batched) {
            gpu_ws_prepass_linked_list(head);
            ASSERT_EQ(ws_ui_prepass_count, 1u) << c.what;
            // This entry is the last of the three empty ones before the kept rectangle, so the
            // changed header is met inside a batch and before the walk gets to the item.
            const uint32_t saved = peek(addrs[5]);
            if (c.header_changed) poke_word(addrs[5], saved | 0x100000u);
            seen[batched] = walk(batched != 0);
            poke_word(addrs[5], saved);
        }
        EXPECT_EQ(seen[1], seen[0]) << c.what;
        // The rank goes on counting after the items are dropped, so it is the same in both cases.
        EXPECT_EQ(seen[0].rank, 6) << c.what;  // from -1, seven empty entries
        EXPECT_EQ(seen[0].items, c.header_changed ? 0u : 1u) << c.what;
        EXPECT_EQ(seen[0].stale[3], c.header_changed ? 1u : 0u) << c.what;
    }
}

// A split screen in squash mode: a small interface group across the middle,
// drawn with a full-width drawing area, is shared and drawn once per half.
TEST_F(Prepass, SharedInterfaceIsDrawnInBothHalves) {
    gpu_ws_set_netplay_local_viewport(1, 0);
    ws_test::set_draw_area(0, 0, 159, 239);
    ws_test::set_draw_area(160, 0, 319, 239);
    gpu_vblank_tick();
    // Set after the tick, so the split is already known from the two halves, while the list itself
    // is drawn with an area that spans both.
    ws_test::set_draw_area(0, 0, 319, 239);
    ASSERT_EQ(ws_vertical_split_active(), 1);
    write_list({empty(), rect(150, 100, 20, 10), rect(10, 10, 20, 20)});
    gpu_ws_prepass_linked_list(head);
    ASSERT_EQ(ws_ui_prepass_count, 2u);
    const int half = ws_disp_w() / 2;
    ASSERT_LT(150, half + 1) << "the middle lies inside the first rectangle";
    // The first rectangle covers 150 .. 170, across the middle, and becomes shared with its anchor
    // there. The other one lies in the top left corner, well inside one half.
    EXPECT_EQ(ws_ui_prepass[0].shared, 1);
    EXPECT_EQ(ws_ui_prepass[0].anchor, half);
    EXPECT_EQ(ws_ui_prepass[1].shared, 0) << "a corner item is not shared";
    recording::log.clear();
    // The packet is sent from the address the prepass saw, because that is how its item is found;
    // the list itself is not walked here.
    send_packet(addrs[1]);
    const auto d = draws();
    ASSERT_EQ(d.size(), 2u) << "one copy per half";
    EXPECT_NE(d[0], d[1]);
    recording::log.clear();
    send_packet(addrs[2]);
    EXPECT_EQ(draws().size(), 1u);
    // The viewport setting is global and is put back to the single view.
    gpu_ws_set_netplay_local_viewport(0, 0);
}

TEST_F(Prepass, GatedBySquash) {
    write_list({empty(), rect(60, 100, 20, 20)});
    gpu_ws_set_auto_ui_squash(0);
    gpu_ws_prepass_linked_list(head);
    // A node count of zero shows that the list was not even walked, rather than walked and found
    // without items.
    EXPECT_EQ(ws_ui_prepass_node_count, 0u);
    gpu_ws_set_auto_ui_squash(1);
    gpu_ws_prepass_linked_list(head);
    EXPECT_EQ(ws_ui_prepass_count, 1u);
}

}  // namespace
