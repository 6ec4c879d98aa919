// The textured-triangle packet generator on the harness: winding, slot and
// range, single and four-way emission with their fields, the packet area's
// end and the order of packets behind one entry. The screen vertices and the
// ordering table are planted; packets are read back from the packet area.
#include "mesh/mesh_fixture.h"

namespace game_test {
namespace {

// Runs the guest packet generator on planted input and decodes what it leaves in the packet area
// and the ordering table. A test calls frame() for a fresh table and pool, sets the face count,
// plants screen vertices and faces, then calls run_packets(). Results come back through
// packets_made(), packet() and entry(). frame() leaves the face count, the faces and the vertices
// alone, so these carry over from one run to the next unless planted again.
constexpr u32 OT = 0x80100000u, N = 256, AREA = 0x80110000u, LIST = 0x80120000u, FACES = 0x80120010u;
// Marks an untouched table entry. Its top byte is zero, so the whole value survives in the 24-bit
// link of the first packet's tag, where the tests look for it.
constexpr u32 kEmpty = 0x00EEEEEEu;

struct Pkt {
    u32 tag, colour;
    s32 x[3], y[3];
    u32 uv[3], clut, tpage;
};

class Packets : public MeshMachine {
protected:
    void frame(u32 room_packets) {
        for (u32 i = 0; i < N; ++i) poke32(OT + 4 * i, kEmpty);
        // The pointer is one past the last entry and slots count backwards from it: slot 1 is the
        // word at OT + 0x3FC, slot 255 the word at OT + 4. Slot 0 would lie outside the table.
        poke32(kOtPtr, OT + 4 * N);
        poke16(kOtLen, N);
        poke32(kPacketPtr, AREA);
        poke32(kPacketEnd, AREA + 32 * room_packets);
        // The filler covers twelve packets, more than the rooms of up to ten used here, so bytes
        // that were not written can be told from written ones.
        put_bytes(AREA, std::vector<u8>(32 * 12, 0xCD));
        // Both tables hold halfwords indexed by texture number; the faces in these tests use
        // texture 3.
        poke16(kTexPages + 2 * 3, 0x0112);
        poke16(kTexCluts + 2 * 3, 0x7C21);
        poke32(LIST + 4, FACES);
    }
    void faces(u32 n) { poke32(LIST, n); }
    u32 entry(s32 slot) const { return ram32(OT + 4 * N - 4 * (u32)slot); }
    Pkt packet(u32 k) const {
        // A packet is 32 bytes: tag, colour, then 8 bytes for each vertex with X, Y, U/V and one
        // more halfword. That last halfword is the clut for the first vertex and the tpage for the
        // second.
        const u32 p = AREA + 32 * k;
        Pkt r;
        r.tag = ram32(p), r.colour = ram32(p + 4);
        for (u32 n = 0; n < 3; ++n) {
            r.x[n] = s16at(p + 8 + 8 * n), r.y[n] = s16at(p + 10 + 8 * n), r.uv[n] = ram16(p + 12 + 8 * n);
        }
        r.clut = ram16(p + 0x0E), r.tpage = ram16(p + 0x16);
        return r;
    }
    // Works from how far the routine moved the pool pointer, so it holds only after a frame() that
    // set the pointer back to AREA.
    u32 packets_made() const { return (ram32(kPacketPtr) - AREA) / 32; }
    // A counter-clockwise triangle (W < 0) with depths z0, z1, z2.
    void tri(u32 i, s32 x, s32 y, u32 z0, u32 z1, u32 z2) {
        // The edges from the first vertex are (0, 10) and (10, 0), whose cross product is 0 * 0 -
        // 10 * 10 = -100.
        put_screen(i, x, y, z0), put_screen(i + 1, x, y + 10, z1), put_screen(i + 2, x + 10, y, z2);
    }
    u32 run_packets(u32 colour, s32 limit, s32 fixed, s32 shift) {
        // The limit is the guest's a2. The shift is the fifth argument, so it goes in the separate
        // second list.
        return run(kPackets, {LIST, colour, (u32)limit, (u32)fixed}, {(u32)shift});
    }
};

TEST_F(Packets, SlotRangeAndWinding) {
    // With fixed at 0 the slot comes from the depths: (100 + 200 + 2 * 300) / 4 = 225, and a shift
    // of 2 makes it 56. Depths 1, 2, 2 average to 1, which a shift of 3 turns into slot 0, so the
    // face is skipped. A nonzero fixed value is the slot itself and must lie in 1 to N - 1.
    struct Case {
        s32 fixed, shift;
        u32 z[3];
        u32 flags;
        int winding;  // -1 counter-clockwise, 0 collinear, 1 clockwise
        s32 slot;     // 0: skipped
        const char* what;
    } cases[] = {
        {0, 0, {100, 200, 300}, 0, -1, 225, "weights 1, 1, 2 over 4"},
        {0, 2, {100, 200, 300}, 0, -1, 56, "shift 2"},
        {0, 32 + 2, {100, 200, 300}, 0, -1, 56, "only the shift's low 5 bits"},
        {0, 3, {1, 2, 2}, 0, -1, 0, "average below 1 << shift: slot 0"},
        {0, 0, {300, 300, 300}, 0, 0, 300 >= (s32)N ? 0 : 300, "past the table"},
        {0, 0, {100, 100, 100}, 0, 0, 100, "collinear drawn"},
        {0, 0, {100, 100, 100}, 0, 1, 0, "clockwise dropped"},
        {0, 0, {100, 100, 100}, 2, 1, 100, "clockwise, double-sided"},
        {(s32)N, 0, {100, 100, 100}, 0, -1, 0, "fixed slot N"},
        {-1, 0, {100, 100, 100}, 0, -1, 0, "fixed slot -1"},
        {1, 0, {100, 100, 100}, 0, -1, 1, "fixed slot 1: the last entry"},
        {(s32)N - 1, 0, {100, 100, 100}, 0, -1, (s32)N - 1, "fixed slot N - 1"},
    };
    for (const Case& c : cases) {
        frame(10);
        faces(1);
        if (c.winding < 0) tri(0, 50, 60, c.z[0], c.z[1], c.z[2]);
        if (c.winding == 0) put_screen(0, 0, 0, c.z[0]), put_screen(1, 5, 5, c.z[1]), put_screen(2, 10, 10, c.z[2]);
        if (c.winding > 0) put_screen(0, 50, 60, c.z[0]), put_screen(1, 60, 60, c.z[1]), put_screen(2, 50, 70, c.z[2]);
        put_face(FACES, 0, 1, 2, c.flags, 3, {1, 2, 3, 4, 5, 6});
        // A limit of 0 rules out splitting, so a drawn face gives exactly one packet.
        run_packets(0x00808080u, 0, c.fixed, c.shift);
        if (c.slot == 0) {
            EXPECT_EQ(packets_made(), 0u) << c.what;
            // The whole table is searched, as a face that should be skipped could have been linked
            // at any entry.
            for (u32 i = 0; i < N; ++i) ASSERT_EQ(ram32(OT + 4 * i), kEmpty) << c.what;
            continue;
        }
        ASSERT_EQ(packets_made(), 1u) << c.what;
        EXPECT_EQ(entry(c.slot), AREA & 0xFFFFFFu) << c.what;
        // The tag holds the count of words after it, 7, above the entry's former value.
        EXPECT_EQ(packet(0).tag, 0x07000000u | kEmpty) << c.what;
    }
}

TEST_F(Packets, SingleEmissionFields) {
    frame(10);
    faces(1);
    // Vertices 4 to 6 show that the face's indices are followed, and X = -3 checks that a negative
    // coordinate keeps its sign.
    tri(4, -3, 200, 100, 100, 100);
    put_face(FACES, 4, 5, 6, 0, 3, {10, 11, 20, 21, 30, 31});
    poke32(0x1F80001Cu + 8, 0xABCDEF01u);  // the cache slots' third words are not written
    run_packets(0x00808080u, 0, 0, 0);
    const Pkt p = packet(0);
    EXPECT_EQ(p.colour, 0x24808080u) << "colour bytes 80 80 80, then the command";
    EXPECT_EQ((std::vector<s32>{p.x[0], p.y[0], p.x[1], p.y[1], p.x[2], p.y[2]}),
              (std::vector<s32>{-3, 200, -3, 210, 7, 200}));
    // U is the low byte and V the high one: 10, 11 gives 0x0B0A.
    EXPECT_EQ((std::vector<u32>{p.uv[0], p.uv[1], p.uv[2]}), (std::vector<u32>{0x0B0A, 0x1514, 0x1F1E}));
    EXPECT_EQ(p.clut, 0x7C21u);
    EXPECT_EQ(p.tpage, 0x0112u);
    EXPECT_EQ(ram16(AREA + 0x1E), 0xCDCDu) << "+0x1E not written";
    EXPECT_EQ(ram32(0x1F80001Cu + 8), 0xABCDEF01u);
    EXPECT_EQ(ram32(0x1F800010u), (u32)(200u << 16 | 0xFFFD)) << "staged X/Y word";
    EXPECT_EQ(ram32(0x1F800014u), 100u) << "staged depth word";
}

TEST_F(Packets, FourWayEmission) {
    // a2 = 250: slot 249 splits, slot 250 does not.
    for (u32 z : {249u, 250u}) {
        frame(10);
        faces(1);
        // Three equal depths make the slot equal to z, which places the face exactly on either
        // side of the limit.
        tri(0, 0, 0, z, z, z);
        put_face(FACES, 0, 1, 2, 0, 3, {0, 0, 0, 0, 0, 0});
        run_packets(0x00808080u, 250, 0, 0);
        EXPECT_EQ(packets_made(), z == 249 ? 4u : 1u) << "slot " << z;
    }
    // Midpoints: U 255/254 -> 254, X -3/0 -> -2 (floor of the half sum).
    frame(10);
    faces(1);
    put_screen(0, -3, 0, 100), put_screen(1, 0, 20, 100), put_screen(2, 30, -1, 100);
    put_face(FACES, 0, 1, 2, 0, 3, {255, 10, 254, 20, 0, 31});
    run_packets(0x00F0F0F0u, 250, 0, 0);
    ASSERT_EQ(packets_made(), 4u);
    // Halves round down, also below zero: (20 - 1) / 2 gives 9 and (-1 + 0) / 2 gives -1. For U,
    // 255 + 254 = 509 no longer fits a byte, so the sum has to be formed in more bits before it is
    // halved to 254.
    const s32 m01x = -2, m01y = 10, m12x = 15, m12y = 9, m20x = 13, m20y = -1;
    const u32 m01uv = 15 << 8 | 254, m12uv = 25 << 8 | 127, m20uv = 20 << 8 | 127;
    // Three corner triangles come first, the middle one last; all keep the winding of the face.
    struct Want {
        s32 x[3], y[3];
        u32 uv[3];
    } want[] = {
        {{-3, m01x, m20x}, {0, m01y, m20y}, {10 << 8 | 255, m01uv, m20uv}},
        {{m01x, 0, m12x}, {m01y, 20, m12y}, {m01uv, 20 << 8 | 254, m12uv}},
        {{m20x, m12x, 30}, {m20y, m12y, -1}, {m20uv, m12uv, 31 << 8}},
        {{m01x, m12x, m20x}, {m01y, m12y, m20y}, {m01uv, m12uv, m20uv}},
    };
    for (u32 k = 0; k < 4; ++k) {
        const Pkt p = packet(k);
        EXPECT_EQ((std::vector<s32>{p.x[0], p.x[1], p.x[2], p.y[0], p.y[1], p.y[2]}),
                  (std::vector<s32>{want[k].x[0], want[k].x[1], want[k].x[2], want[k].y[0], want[k].y[1], want[k].y[2]}))
            << "triangle " << k + 1;
        EXPECT_EQ((std::vector<u32>{p.uv[0], p.uv[1], p.uv[2]}),
                  (std::vector<u32>{want[k].uv[0], want[k].uv[1], want[k].uv[2]}))
            << "triangle " << k + 1;
        EXPECT_EQ(p.colour, 0x24787878u) << "half of 0xF0F0F0";
        EXPECT_EQ(p.clut, 0x7C21u);
        EXPECT_EQ(p.tpage, 0x0112u);
    }
    // Linked one after another: the last packet heads the entry.
    EXPECT_EQ(entry(100), (AREA + 96) & 0xFFFFFFu);
    // Walking from the entry gives packets 3, 2, 1, 0 and then the old entry value, the reverse of
    // the order in which they were made.
    EXPECT_EQ(packet(3).tag, 0x07000000u | ((AREA + 64) & 0xFFFFFFu));
    EXPECT_EQ(packet(0).tag, 0x07000000u | kEmpty);
    // Colour 0x808080 halves to 40 40 40.
    frame(10);
    faces(1);
    tri(0, 0, 0, 10, 10, 10);
    put_face(FACES, 0, 1, 2, 0, 3, {0, 0, 0, 0, 0, 0});
    run_packets(0x00808080u, 250, 0, 0);
    EXPECT_EQ(packet(0).colour, 0x24404040u);
}

TEST_F(Packets, PacketAreaAndChainOrder) {
    // Room for one packet and a face to be split: only (P0, M01, M20), then
    // the routine returns without the second face.
    frame(1);
    faces(2);
    tri(0, 0, 0, 10, 10, 10);
    tri(3, 40, 40, 200, 200, 200);
    put_face(FACES, 0, 1, 2, 0, 3, {0, 0, 0, 0, 0, 0});
    put_face(FACES + 16, 3, 4, 5, 0, 3, {0, 0, 0, 0, 0, 0});
    run_packets(0x00808080u, 250, 0, 0);
    EXPECT_EQ(packets_made(), 1u);
    // Y = 5 is the midpoint of 0 and 10; an unsplit face would have 10 here.
    EXPECT_EQ((std::vector<s32>{packet(0).x[0], packet(0).y[1]}), (std::vector<s32>{0, 5}));
    EXPECT_EQ(entry(10), AREA & 0xFFFFFFu);
    EXPECT_EQ(entry(200), kEmpty) << "the second face not processed";
    EXPECT_EQ(ram32(AREA + 32), 0xCDCDCDCDu);
    // No room at all: nothing written. A count of 0: no cache word written.
    frame(0);
    // The two faces and their count are still in place from the run above, so it is the lack of
    // room that stops the output.
    run_packets(0x00808080u, 0, 0, 0);
    EXPECT_EQ(ram32(AREA), 0xCDCDCDCDu);
    // This is the word where the first vertex's X/Y is staged, so a changed value would show that
    // a face was started.
    poke32(0x1F800010u, 0x12345678u);
    frame(10);
    faces(0);
    run_packets(0x00808080u, 0, 0, 0);
    EXPECT_EQ(ram32(0x1F800010u), 0x12345678u);
    EXPECT_EQ(packets_made(), 0u);
    // The count is taken as signed: -3 behaves like 0, not like a huge number of faces.
    faces((u32)-3);
    run_packets(0x00808080u, 0, 0, 0);
    EXPECT_EQ(ram32(0x1F800010u), 0x12345678u);
    // Two faces of one slot: the later one first in the chain.
    frame(10);
    faces(2);
    tri(0, 0, 0, 50, 50, 50);
    tri(3, 20, 20, 50, 50, 50);
    put_face(FACES, 0, 1, 2, 0, 3, {0, 0, 0, 0, 0, 0});
    put_face(FACES + 16, 3, 4, 5, 0, 3, {0, 0, 0, 0, 0, 0});
    // Rebuilds the complete input from a reset machine, so that a replay does not start from the
    // packets and links of the run before it.
    auto setup = [&] {
        reset_game();
        frame(10);
        faces(3);
        tri(0, 0, 0, 50, 50, 50);
        tri(3, 20, 20, 50, 50, 50);
        tri(6, 90, 20, 240, 240, 240);
        put_face(FACES, 0, 1, 2, 0, 3, {0, 0, 0, 0, 0, 0});
        put_face(FACES + 16, 3, 4, 5, 0, 3, {0, 0, 0, 0, 0, 0});
        put_face(FACES + 32, 7, 6, 8, 0, 3, {0, 0, 0, 0, 0, 0});  // clockwise: dropped
    };
    setup();
    // Slot 50 is not below the limit of 40, so neither drawn face is split.
    run_packets(0x00808080u, 40, 0, 0);
    EXPECT_EQ(entry(50), (AREA + 32) & 0xFFFFFFu);
    EXPECT_EQ(packet(1).tag, 0x07000000u | (AREA & 0xFFFFFFu));
    EXPECT_EQ(packet(1).x[0], 20);
    EXPECT_EQ(packets_made(), 2u);
    // The text spans three packets although two are made, so a stray write for the dropped face
    // would show in the filler.
    every_block_end("three faces", setup, [&] { run_packets(0x00808080u, 40, 0, 0); },
                    [&] { return hex_bytes(AREA, 96) + hex_bytes(OT + 4 * (N - 50), 4) + hex_bytes(0x1F800010u, 0x30); });
    auto split = [&] {
        reset_game();
        frame(10);
        faces(1);
        put_screen(0, -3, 0, 100), put_screen(1, 0, 20, 100), put_screen(2, 30, -1, 100);
        put_face(FACES, 0, 1, 2, 0, 3, {255, 10, 254, 20, 0, 31});
    };
    // The 128 bytes are the four packets of the split, followed by the table entry for slot 100.
    every_block_end("a split face", split, [&] { run_packets(0x00F0F0F0u, 250, 0, 0); },
                    [&] { return hex_bytes(AREA, 128) + hex_bytes(OT + 4 * (N - 100), 4); });
}

}  // namespace
}  // namespace game_test
