// The primitive field setters and link routines of the textured, gouraud-
// textured, gouraud and flat packets, run on the harness with a small work
// area: each setter writes exactly its fields into the slot at its cursor, the
// link routines link only below the limit, at the entry of the depth, and
// move their cursor by the slot size.
#include <algorithm>

#include "display/display_fixture.h"

namespace game_test {
namespace {

// Runs guest routines that fill and link drawing packets, and compares the memory they leave with
// expected bytes. Cursors and limits live in the scratchpad, the packets in a pool and the chain
// heads in an ordering table; work_area resets all of these, so it has to come before the
// scratchpad and memory values a case sets for itself. The setter tests compare a whole slot,
// which catches stray writes as well as wrong values. The link tests share one table of routines
// and follow the tag, the table entry and the cursor through a link, at the limit and with extreme
// arguments.
constexpr u32 kPool = 0x80110000u, kOt = 0x80100000u, kOtEntries = 8;
// The largest slot size among the link routines, so a comparison of this many bytes covers a whole
// packet of each kind.
constexpr u32 kSlotBytes = 64;

struct Field {
    u32 offset, bytes;  // 1 or 2
    // Little-endian source of the stored bytes; bits above the field's width are dropped by
    // slot_with.
    u32 value;          // stored low bits
};

class PrimSetters : public DisplayMachine {
protected:
    // A slot at the pool filled with 0xEE, every cursor on it, every limit
    // far beyond it, and an ordering table of 8 linked entries.
    void work_area() {
        // Four of the largest slots. The limit test uses the slots at 2 and 3 strides, and at a
        // stride of 64 the latter ends exactly at byte 256.
        poke_bytes(kPool, std::vector<u8>(4 * kSlotBytes, 0xEE));
        // One cursor for each packet kind, with its limit in the word after it: the cursor at 0x60
        // has its limit at 0x64.
        for (u32 off : {0x60u, 0x80u, 0x88u, 0x90u, 0xA8u}) {
            sp_put(off, kPool);
            sp_put(off + 4, kPool + 0x1000u);
        }
        // Each entry holds the low 24 bits of the next entry's address, so entry 0 holds 0x100004.
        // The last one points just past the table, at 0x100020.
        for (u32 i = 0; i < kOtEntries; ++i) poke32(kOt + 4 * i, (kOt + 4 * (i + 1)) & 0xFFFFFFu);
        // Depths are counted back from this end pointer: the entry is end - 4 * depth.
        sp_put(kEndPtr, kOt + 4 * kOtEntries);
        sp_put16(kOtLen, kOtEntries);
    }
    // The slot as the fields leave it over the 0xEE filling.
    std::vector<u8> slot_with(const std::vector<Field>& fields) const {
        std::vector<u8> want(kSlotBytes, 0xEE);
        // Bytes that no field names keep 0xEE, so a setter that touches a neighbouring colour, tag
        // or texture field makes the comparison fail.
        for (const Field& f : fields)
            for (u32 b = 0; b < f.bytes; ++b) want[f.offset + b] = (u8)(f.value >> (8 * b));
        return want;
    }
};

// Halfword vertex fields from (offset, value) pairs.
std::vector<Field> xy(std::vector<std::pair<u32, s32>> v) {
    std::vector<Field> out;
    // Negative coordinates become their 16-bit pattern: -5 is expected as 0xFFFB.
    for (auto [o, x] : v) out.push_back({o, 2, (u32)x & 0xFFFFu});
    return out;
}

TEST_F(PrimSetters, VertexSettersWriteTheirCornersAndNothingElse) {
    struct Case {
        const char* what;
        u32 routine;
        std::vector<u32> args, stack;
        std::vector<Field> fields;
    };
    const u32 m16 = (u32)-16;
    // The rectangles list their corners as top left, bottom left, top right, bottom right. The
    // wide one takes twice the size across: 100 - 20 = 80 and 100 + 20 = 120, but 50 - 10 = 40 and
    // 50 + 10 = 60 down. Vertices lie 8 bytes apart in the textured and gouraud packets, 12 in the
    // gouraud-textured and 4 in the flat ones. Arguments beyond the fourth go on the stack, and
    // only their low halfword is stored, so 0x12345 leaves 0x2345.
    const std::vector<Case> cases = {
        {"textured centred square", 0x8001241Cu, {0, 0, 5}, {},
         xy({{8, -5}, {10, -5}, {16, -5}, {18, 5}, {24, 5}, {26, -5}, {32, 5}, {34, 5}})},
        {"textured wide centred rectangle", 0x80012458u, {100, 50, 10}, {},
         xy({{8, 80}, {10, 40}, {16, 80}, {18, 60}, {24, 120}, {26, 40}, {32, 120}, {34, 60}})},
        {"textured corner and size, wrapping read-back", 0x80012498u, {m16, 7, 32, 3}, {},
         xy({{8, -16}, {10, 7}, {16, -16}, {18, 10}, {24, 16}, {26, 7}, {32, 16}, {34, 10}})},
        {"textured corner and twice the width", 0x800124F8u, {10, 20, 5, 4}, {},
         xy({{8, 10}, {10, 20}, {16, 10}, {18, 24}, {24, 20}, {26, 20}, {32, 20}, {34, 24}})},
        {"textured four vertices", 0x8001255Cu, {1, 2, 3, 4}, {5, 6, 7, 0x12345},
         xy({{8, 1}, {10, 2}, {16, 3}, {18, 4}, {24, 5}, {26, 6}, {32, 7}, {34, 0x2345}})},
        {"gouraud-textured centred square", 0x80012848u, {10, 20, 4}, {},
         xy({{8, 6}, {10, 16}, {20, 6}, {22, 24}, {32, 14}, {34, 16}, {44, 14}, {46, 24}})},
        {"gouraud-textured corner and size", 0x80012884u, {10, 20, 30, 40}, {},
         xy({{8, 10}, {10, 20}, {20, 10}, {22, 60}, {32, 40}, {34, 20}, {44, 40}, {46, 60}})},
        {"gouraud-textured four vertices", 0x800128E4u, {1, 2, 3, 4}, {5, 6, 7, 8},
         xy({{8, 1}, {10, 2}, {20, 3}, {22, 4}, {32, 5}, {34, 6}, {44, 7}, {46, 8}})},
        {"gouraud quad centred square", 0x80012B24u, {0, 0, 3}, {},
         xy({{8, -3}, {10, -3}, {16, -3}, {18, 3}, {24, 3}, {26, -3}, {32, 3}, {34, 3}})},
        {"gouraud quad corner and size", 0x80012B60u, {10, 20, 30, 40}, {},
         xy({{8, 10}, {10, 20}, {16, 10}, {18, 60}, {24, 40}, {26, 20}, {32, 40}, {34, 60}})},
        {"gouraud quad four vertices", 0x80012BC0u, {1, 2, 3, 4}, {5, 6, 7, 8},
         xy({{8, 1}, {10, 2}, {16, 3}, {18, 4}, {24, 5}, {26, 6}, {32, 7}, {34, 8}})},
        {"gouraud triangle three vertices", 0x80012C94u, {1, 2, 3, 4}, {5, 0xFFFF8000u},
         xy({{8, 1}, {10, 2}, {16, 3}, {18, 4}, {24, 5}, {26, -32768}})},
        {"flat quad centred square", 0x80012D50u, {0, 0, 3}, {},
         xy({{8, -3}, {10, -3}, {12, -3}, {14, 3}, {16, 3}, {18, -3}, {20, 3}, {22, 3}})},
        {"flat quad corner and size", 0x80012D8Cu, {10, 20, 30, 40}, {},
         xy({{8, 10}, {10, 20}, {12, 10}, {14, 60}, {16, 40}, {18, 20}, {20, 40}, {22, 60}})},
        {"flat quad four vertices", 0x80012DF0u, {1, 2, 3, 4}, {5, 6, 7, 8},
         xy({{8, 1}, {10, 2}, {12, 3}, {14, 4}, {16, 5}, {18, 6}, {20, 7}, {22, 8}})},
    };
    for (const Case& c : cases) {
        // Filled anew for each case, since the packet kinds share the same slot and leftovers of
        // the previous case would spoil the comparison.
        work_area();
        calls.clear();
        run(c.routine, c.args, c.stack);
        EXPECT_EQ(bytes_at(kPool, kSlotBytes), slot_with(c.fields)) << c.what;
        EXPECT_TRUE(calls.empty()) << c.what;
        // Setters work on the slot at the cursor without claiming it; advancing is left to the
        // link routine, so the setters must run before it.
        for (u32 off : {0x60u, 0x80u, 0x88u, 0x90u, 0xA8u}) EXPECT_EQ(sp32(off), kPool) << c.what << ": cursors stay";
    }
}

TEST_F(PrimSetters, TextureCoordinateSettersKeepTheLowByte) {
    struct Case {
        const char* what;
        u32 routine;
        std::vector<u32> args, stack;
        std::vector<Field> fields;
    };
    // Coordinates are single bytes, U at the even offset and V after it, right behind the vertex
    // they belong to.
    auto uv = [](std::vector<std::pair<u32, u32>> v) {
        std::vector<Field> out;
        for (auto [o, x] : v) out.push_back({o, 1, x & 0xFF});
        return out;
    };
    // Sums wrap in a byte: 200 + 100 = 300 is stored as 44, and 250 + 10 = 260 as 4. Offsets 14
    // and 22, or 14 and 26 in the gouraud-textured packet, hold the palette and page halfwords,
    // which have to keep the filling here.
    const std::vector<Case> cases = {
        {"textured rectangle wraps at 256", 0x80012624u, {200, 10, 100, 0}, {},
         uv({{12, 200}, {13, 10}, {20, 200}, {21, 10}, {28, 44}, {29, 10}, {36, 44}, {37, 10}})},
        {"textured rectangle", 0x80012624u, {16, 32, 8, 4}, {},
         uv({{12, 16}, {13, 32}, {20, 16}, {21, 36}, {28, 24}, {29, 32}, {36, 24}, {37, 36}})},
        {"textured four pairs", 0x80012598u, {1, 2, 3, 4}, {5, 6, 7, 0x1FF},
         uv({{12, 1}, {13, 2}, {20, 3}, {21, 4}, {28, 5}, {29, 6}, {36, 7}, {37, 0xFF}})},
        {"gouraud-textured rectangle", 0x800129ACu, {250, 5, 10, 3}, {},
         uv({{12, 250}, {13, 5}, {24, 250}, {25, 8}, {36, 4}, {37, 5}, {48, 4}, {49, 8}})},
        {"gouraud-textured four pairs", 0x80012920u, {1, 2, 3, 4}, {5, 6, 7, 8},
         uv({{12, 1}, {13, 2}, {24, 3}, {25, 4}, {36, 5}, {37, 6}, {48, 7}, {49, 8}})},
    };
    for (const Case& c : cases) {
        work_area();
        run(c.routine, c.args, c.stack);
        EXPECT_EQ(bytes_at(kPool, kSlotBytes), slot_with(c.fields)) << c.what;
    }
}

// One link routine: its cursor slot, slot size, tag length and a call that
// links with a depth.
struct Link {
    const char* what;
    // The length is the count of words after the tag, stored in the tag's top byte. For the
    // untextured kinds the stride is 4 * (length + 1), as in 4 * (8 + 1) = 36; the two textured
    // kinds have slots 12 bytes larger than that.
    u32 routine, cursor, stride, length;
    // Hides that the depth is passed in a different place by each routine: third register argument
    // for the flat quad, first stack word for some, fourth for the gouraud-textured quad.
    std::function<void(PrimSetters*, u32 depth)> call;
};

class LinkRoutines : public PrimSetters {
protected:
    // Passing this is what makes the static_cast in the lambdas valid: the object is a
    // LinkRoutines. The cast also gives them access to protected members, which a plain
    // PrimSetters pointer would not allow from here.
    void link(const Link& l, u32 depth) { l.call(this, depth); }
    std::vector<Link> links() {
        return {
            {"textured grey", 0x800126D0u, 0x60, 52, 9,
             [](PrimSetters* m, u32 d) { static_cast<LinkRoutines*>(m)->run(0x800126D0u, {1, 2, 0x40, 0x2C}, {d}); }},
            {"textured colour", 0x80012794u, 0x60, 52, 9,
             [](PrimSetters* m, u32 d) {
                 static_cast<LinkRoutines*>(m)->run(0x80012794u, {1, 2, 0xAA112233u, 0x2E}, {d});
             }},
            {"gouraud-textured", 0x80012A58u, 0x80, 64, 12,
             [](PrimSetters* m, u32 d) {
                 static_cast<LinkRoutines*>(m)->run(0x80012A58u, {1, 0, 0xA0000001u, 0xB0000002u},
                                                    {0xC0000003u, 0xD0000004u, 0x3C, d});
             }},
            {"gouraud quad", 0x80012BFCu, 0x88, 36, 8,
             [](PrimSetters* m, u32 d) {
                 static_cast<LinkRoutines*>(m)->run(0x80012BFCu, {0xA0000001u, 0xB0000002u, 0xC0000003u, 0xD0000004u},
                                                    {0x38, d});
             }},
            {"gouraud triangle", 0x80012CC0u, 0x90, 28, 6,
             [](PrimSetters* m, u32 d) {
                 static_cast<LinkRoutines*>(m)->run(0x80012CC0u, {0xA0000001u, 0xB0000002u, 0xC0000003u, 0x30}, {d});
             }},
            {"flat quad", 0x80012E2Cu, 0xA8, 24, 5,
             [](PrimSetters* m, u32 d) { static_cast<LinkRoutines*>(m)->run(0x80012E2Cu, {0xA0123456u, 0x28, d}); }},
        };
    }
};

TEST_F(LinkRoutines, LinkBelowTheLimitOnlyAtTheEntryOfTheDepth) {
    for (const Link& l : links()) {
        // One slot left: the packet links, its tag takes the entry's chain
        // with the length, the entry heads with it, the cursor reaches the limit.
        work_area();
        // The third slot, so that the cursor value and the start of the pool cannot be confused.
        const u32 at = kPool + 2 * l.stride;
        sp_put(l.cursor, at);
        sp_put(l.cursor + 4, at + l.stride);
        // Depth 3 of 8 is entry 5. Its old word must be read before the link, which replaces it
        // with the packet's address.
        const u32 entry = kOt + 4 * (kOtEntries - 3), old = ram32(entry);
        calls.clear();
        link(l, 3);
        EXPECT_TRUE(calls.empty()) << l.what;
        // For the textured packets the entry's 0x100018 and the length 9 give the tag 0x09100018.
        EXPECT_EQ(ram32(at), old | l.length << 24) << l.what << ": tag";
        EXPECT_EQ(ram32(entry), at & 0xFFFFFFu) << l.what << ": entry";
        EXPECT_EQ(sp32(l.cursor), at + l.stride) << l.what << ": cursor at the limit";
        // At the limit: the fields land in the slot, nothing links, the cursor stays.
        const u32 next = at + l.stride;
        // A marker in place of the tag and zeros in place of the colour, so that a skipped write
        // and a made one can both be seen; the 0xEE filling would pass for a written colour.
        poke32(next, 0x5A5A5A5Au);
        poke_bytes(next + 4, std::vector<u8>(4, 0));
        link(l, 5);
        EXPECT_EQ(ram32(next), 0x5A5A5A5Au) << l.what << ": no tag at the limit";
        EXPECT_NE(ram32(next + 4), 0u) << l.what << ": the colour is still written";
        // Depth 5 is entry 3, which must still hold its initial link to entry 4.
        EXPECT_EQ(ram32(kOt + 4 * (kOtEntries - 5)), (kOt + 4 * (kOtEntries - 4)) & 0xFFFFFFu) << l.what;
        EXPECT_EQ(sp32(l.cursor), next) << l.what << ": cursor stays";
        EXPECT_EQ(ram32(entry), at & 0xFFFFFFu) << l.what;
    }
}

TEST_F(LinkRoutines, LaterPacketHeadsTheChainAndDepthsCountFromTheEnd) {
    for (const Link& l : links()) {
        work_area();
        // Two links at one depth: the second packet takes over the entry, and its tag points to
        // the first, which in turn points to entry 7. The chain therefore runs from the latest
        // packet to the earliest.
        link(l, 2);
        link(l, 2);
        const u32 entry = kOt + 4 * (kOtEntries - 2);
        EXPECT_EQ(ram32(entry), (kPool + l.stride) & 0xFFFFFFu) << l.what << ": the later packet heads";
        EXPECT_EQ(ram32(kPool + l.stride), (kPool & 0xFFFFFFu) | l.length << 24) << l.what << ": then the earlier";
        EXPECT_EQ(ram32(kPool), ((kOt + 4 * (kOtEntries - 1)) & 0xFFFFFFu) | l.length << 24) << l.what;
        EXPECT_EQ(sp32(l.cursor), kPool + 2 * l.stride) << l.what;
        // Depth 1 is the last entry, depth n the first.
        work_area();
        link(l, 1);
        EXPECT_EQ(ram32(kOt + 4 * (kOtEntries - 1)), kPool & 0xFFFFFFu) << l.what << ": depth 1";
        // Follows the depth 1 link without a reset, so this packet is in the second slot; its tag
        // takes entry 0's link to kOt + 4.
        link(l, kOtEntries);
        EXPECT_EQ(ram32(kOt), (kPool + l.stride) & 0xFFFFFFu) << l.what << ": depth n";
        EXPECT_EQ(ram32(kPool + l.stride), ((kOt + 4) & 0xFFFFFFu) | l.length << 24) << l.what;
    }
}

TEST_F(LinkRoutines, TexturePageClutAndColours) {
    // Texture 1 and 3 in the tables.
    auto tables = [this] {
        // Both tables hold one halfword per texture, so texture 1 is at +2 and texture 3 at +6.
        poke16(kTpageTable + 2, 0x0105);
        poke16(kClutTable + 2, 0x7A31);
        poke16(kTpageTable + 6, 0x0009);
        poke16(kClutTable + 6, 0x1234);
    };
    struct Grey {
        u32 mode, grey;
        u16 tpage;
        std::vector<u8> rgb;
    } greys[] = {
        {0, 0x80, 0x0105, {0x80, 0x80, 0x80}},
        {1, 0x100, 0x0125, {0x00, 0x01, 0x01}},
        {3, 0x7F, 0x0165, {0x7F, 0x7F, 0x7F}},
    };
    for (const Grey& g : greys) {
        work_area();
        tables();
        run(0x800126D0u, {1, g.mode, g.grey, 0x2C}, {1});
        EXPECT_EQ(ram16(kPool + 22), g.tpage) << "mode " << g.mode;
        EXPECT_EQ(ram16(kPool + 14), 0x7A31u);
        EXPECT_EQ(bytes_at(kPool + 4, 3), g.rgb) << "grey " << g.grey;
        // The code is stored after the colour or over it, so whatever the grey spilled into the
        // top byte is gone.
        EXPECT_EQ(ram8(kPool + 7), 0x2Cu) << "the code ends at +7";
    }
    work_area();
    tables();
    run(0x80012794u, {3, 2, 0xAA112233u, 0x2E}, {1});
    EXPECT_EQ(ram16(kPool + 22), 0x0049u) << "mode 2 sets bit 6";
    EXPECT_EQ(ram16(kPool + 14), 0x1234u);
    // The colour's own top byte, 0xAA, gives way to the code 0x2E.
    EXPECT_EQ(ram32(kPool + 4), 0x2E112233u);
    // A texture no upload has written reads 0 in both tables.
    work_area();
    run(0x80012794u, {7, 0, 0x00FFFFFFu, 0x2C}, {1});
    EXPECT_EQ(ram16(kPool + 22), 0u);
    EXPECT_EQ(ram16(kPool + 14), 0u);
    // The gouraud-textured quad: four colour words whole, the code over the first's top byte.
    work_area();
    tables();
    run(0x80012A58u, {1, 1, 0xA0000001u, 0xB0000002u}, {0xC0000003u, 0xD0000004u, 0x3C, 1});
    EXPECT_EQ(ram16(kPool + 26), 0x0125u);
    EXPECT_EQ(ram16(kPool + 14), 0x7A31u);
    EXPECT_EQ(ram32(kPool + 4), 0x3C000001u);
    EXPECT_EQ(ram32(kPool + 16), 0xB0000002u);
    EXPECT_EQ(ram32(kPool + 28), 0xC0000003u);
    EXPECT_EQ(ram32(kPool + 40), 0xD0000004u);
    // Depth 1 takes the last entry, whose word points just past the table, so the tag is
    // 0x0C100020.
    EXPECT_EQ(ram32(kPool), ((kOt + 4 * kOtEntries) & 0xFFFFFFu) | 0x0C000000u) << "tag A | 0x0C000000";
    // Untextured colours whole as well.
    work_area();
    run(0x80012BFCu, {0xA0000001u, 0xB0000002u, 0xC0000003u, 0xD0000004u}, {0x38, 1});
    EXPECT_EQ(ram32(kPool + 4), 0x38000001u);
    // Colours after the first keep their top byte, although it is no part of the colour. The
    // second is at +12, behind the first vertex, which puts its top byte at +15.
    EXPECT_EQ(ram8(kPool + 15), 0xB0u);
    EXPECT_EQ(ram8(kPool + 23), 0xC0u);
    EXPECT_EQ(ram8(kPool + 31), 0xD0u);
    work_area();
    run(0x80012CC0u, {0xA0000001u, 0xB0000002u, 0xC0000003u, 0x30}, {1});
    EXPECT_EQ(ram32(kPool + 4), 0x30000001u);
    EXPECT_EQ(ram32(kPool + 12), 0xB0000002u);
    EXPECT_EQ(ram32(kPool + 20), 0xC0000003u);
    work_area();
    run(0x80012E2Cu, {0xA0123456u, 0x28, 1});
    EXPECT_EQ(ram32(kPool + 4), 0x28123456u);
}

TEST_F(LinkRoutines, AZeroPoolAndAWildDepthStayInGuestMemory) {
    // A pool whose allocation failed leaves its cursor at 0, and a depth
    // beyond the table wraps the entry address: both writes reach guest
    // memory through the accessors, at the addresses the guest computes.
    work_area();
    // The limit stays at kPool + 0x1000. The link expected below needs 0 to count as lower than
    // 0x80111000, so the comparison has to be unsigned.
    sp_put(0xA8, 0);
    poke32(0, 0x11111111u);
    // The word just past the table, which the wrapped entry address will reach.
    poke32(kOt + 4 * kOtEntries, 0x00ABCDEFu);
    // 4 * 0x20000000 is 0x80000000, and 0x80100020 - 0x80000000 = 0x00100020, which is the same
    // RAM as kOt + 32.
    run(0x80012E2Cu, {0x00302010u, 0x28, 0x20000000u});
    EXPECT_EQ(ram32(4), 0x28302010u) << "the colour at guest address 4";
    EXPECT_EQ(ram32(0), 0x05ABCDEFu) << "the tag at 0 takes the wrapped entry's word";
    // The entry receives the low 24 bits of the packet's address, which is 0 here.
    EXPECT_EQ(ram32(kOt + 4 * kOtEntries), 0u) << "the entry 0x20000000 words below the end, in the RAM mirror";
    // The cursor still moves by the flat quad's slot of 24 bytes.
    EXPECT_EQ(sp32(0xA8), 24u);
}

TEST_F(LinkRoutines, ResumedAtEveryBlockEnd) {
    for (const Link& l : links()) {
        // Room for one slot takes the linking path; with no room the limit equals the cursor and
        // the link is skipped, so both branches are covered.
        for (u32 room : {1u, 0u}) {
            every_block_end(std::string(l.what) + (room ? " linked" : " at the limit"),
                            [&] {
                                work_area();
                                // Comes after work_area, which would put the limit back to 0x1000
                                // bytes beyond the cursor.
                                sp_put(l.cursor + 4, kPool + room * l.stride);
                                poke16(kTpageTable + 2, 0x0105);
                                poke16(kClutTable + 2, 0x7A31);
                            },
                            [&] { link(l, 4); },
                            [&] {
                                // Takes in whatever a link may change: the packet, the ordering
                                // table and the scratchpad cursors.
                                return dump(kPool, kSlotBytes) + dump(kOt, 4 * kOtEntries) +
                                       dump_scratch(0x60, 0xB8);
                            });
        }
    }
}

}  // namespace
}  // namespace game_test
