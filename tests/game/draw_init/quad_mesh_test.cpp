// The quad-mesh set-up through the dispatcher over the stand-in text: the
// loader and the heap played (a bump allocator that records what it gives
// and takes back), the rotation, unit-vector, quad-header and copy routines
// run. Images are built here in the file's layout.
#include <sstream>

#include "draw_init/draw_fixture.h"

namespace game_test {
namespace {

// Runs the mesh set-up routine on an image laid out in guest memory and checks what it leaves in
// the image, in the heap and in the record of heap calls. In a test fresh() comes first: it resets
// the machine, writes the image and the tables and installs the played allocator and release
// routine. A test may then overwrite single words or replace a played routine before setup() makes
// the guest call. The last argument of that call decides whether primitives are built or only
// addresses placed. Expected addresses follow from the counts given to fresh(), so changing its
// defaults moves the literals in the tests.
constexpr u32 kSetup = 0x800168A8u, kLoad = 0x8001034Cu, kAlloc = 0x8001386Cu, kFree = 0x800139F8u;
constexpr u32 kImage = 0x80140000u, kHeap = 0x80160000u, kSlots = 0x80085190u;
constexpr u32 kPages = 0x8007BBA8u, kCluts = 0x80084F90u;
constexpr u32 kFlags[7] = {0x25, 0x10, 0x40, 0x60, 0x80, 0xA0, 0x00};

class QuadMesh : public DrawMachine {
protected:
    u32 next = kHeap;
    int fail_at = 0;  // the allocation that answers 0 (1-based; 0: none)
    // Requests and releases in call order, sizes in decimal and addresses in hexadecimal; the
    // literal lists in the tests depend on this form.
    std::vector<std::string> heap;
    // n faces take 52 bytes each and m vectors 8 each, while k sets the size of a slot record: 16
    // + 12 * k, so 40 for k = 2. The three records of slots 0 and 5 then need 120 bytes, which the
    // 200 spare bytes at the end of the image hold.
    void fresh(u32 n = 7, u32 m = 3, u32 k = 2) {
        reset_game();
        next = kHeap;
        fail_at = 0;
        heap.clear();
        // Header: counts, marks in the words the build writes, slots 0 and 5
        // with records, the others marked.
        std::vector<u8> img(0x37C + 52 * n + 8 * m + 200, 0);
        auto w16 = [&](u32 o, u32 v) { img[o] = (u8)v, img[o + 1] = (u8)(v >> 8); };
        auto w32 = [&](u32 o, u32 v) { w16(o, v & 0xFFFF), w16(o + 2, v >> 16); };
        w16(0, n);
        w16(2, m);
        w32(4, 0xAAAA0004u);
        w16(8, k);
        // A slot is an address word and a record count in 8 bytes, so 100 of them run from 0x3C up
        // to 0x35C, the first of the words marked below.
        for (u32 i = 0; i < 100; ++i) {
            w32(0x3C + 8 * i, 0x11110000u + i);
            w16(0x40 + 8 * i, i == 0 ? 1 : i == 5 ? 2 : 0);
        }
        for (u32 o : {0x35Cu, 0x360u, 0x374u, 0x378u}) w32(o, 0xBBBB0000u + o);
        for (u32 f = 0; f < n; ++f) {
            const u32 b = 0x37C + 52 * f;
            // The filler differs at each offset, so a byte left over from the file can be told
            // from one the build wrote.
            for (u32 i = 0; i < 52; ++i) img[b + i] = (u8)(0xC0 + i);
            // The V bytes of the four corners lie at both ends of each half, 0x00, 0x7F, 0x80 and
            // 0xFF, to show which of them the lower-half flag moves.
            img[b + 0x0C] = (u8)(8 * f), img[b + 0x0D] = 0x00;
            img[b + 0x14] = (u8)(8 * f + 7), img[b + 0x15] = 0x7F;
            img[b + 0x1C] = (u8)(8 * f + 7), img[b + 0x1D] = 0x80;
            img[b + 0x24] = (u8)(8 * f), img[b + 0x25] = 0xFF;
            w16(b + 0x1E, 0x8000 | kFlags[f % 7]);  // bit 15 of the file's flags is lost
            w16(b + 0x32, 0x0010);
            for (u32 c = 0; c < 4; ++c) w16(b + 0x28 + 2 * c, (f + c) % 5);
        }
        const u32 vb = 0x37C + 52 * n;
        // The lengths are 3000, 500 and 7, so the build has to scale very different inputs; the
        // first and third have one non-zero component, whose sign must survive.
        const s16 vec[3][3] = {{3000, 0, 0}, {0, 300, 400}, {-7, 0, 0}};
        for (u32 v = 0; v < m; ++v)
            for (u32 c = 0; c < 3; ++c) w16(vb + 8 * v + 2 * c, (u16)vec[v % 3][c]);
        put_bytes(kImage, img);
        // Texture numbers and the id tables.
        poke16(0x8007B938u, 3);
        poke16(0x8007B93Au, 4);
        poke16(0x8007B9F6u, 5);
        poke16(0x8007B9F8u, 6);
        for (u32 t = 0; t < 32; ++t) poke16(kPages + 2 * t, (u16)(0x0100 + t));
        for (u32 t = 0; t < 8; ++t) poke16(kCluts + 2 * t, (u16)(0x7000 + t));
        play(kAlloc, [this](GameMachine&) {
            const u32 size = (ctx.gpr[4] + 3) & ~3u;
            // The record's length counts requests here because releases come only after the last
            // request. With fail_at = 3 two entries are present when the third request is refused.
            if ((int)heap.size() + 1 == fail_at) {
                heap.push_back("fail " + std::to_string(size));
                ctx.gpr[2] = 0;
                return;
            }
            // Blocks are handed out cleared, which the colour check of the build test relies on.
            put_bytes(next, std::vector<u8>(size, 0));
            heap.push_back("alloc " + std::to_string(size));
            ctx.gpr[2] = next;
            // Blocks start at multiples of 16: 112 bytes take 0x70 and 364 take 0x170, which puts
            // the four blocks of a full build at 80160000, 80160070, 801601e0 and 80160350.
            next += (size + 15) & ~15u;
        });
        play(kFree, [this](GameMachine&) {
            std::ostringstream s;
            s << "free " << std::hex << ctx.gpr[4];
            heap.push_back(s.str());
        });
    }
    u32 setup(u32 lower, u32 alt, u32 build, u32 image = kImage) {
        // The first four arguments go in registers and build on the stack; an image of 0 makes the
        // routine call the loader.
        return go(kSetup, {0x80130000u, lower, image, alt}, {build});
    }
    u32 w(u32 o) { return ram32(kImage + o); }
};

TEST_F(QuadMesh, WithoutBuildOnlyTheAddressesAreWritten) {
    fresh();
    const std::vector<u8> before = bytes_at(kImage, 0x37C + 52 * 7 + 24);
    EXPECT_EQ(setup(1, 1, 0), kImage);
    const u32 faces = kImage + 0x37C, vecs = faces + 52 * 7, blocks = vecs + 24;
    EXPECT_EQ(w(0x36C), faces);
    EXPECT_EQ(w(0x370), vecs);
    EXPECT_EQ(w(0x3C), blocks) << "slot 0";
    EXPECT_EQ(w(0x3C + 40), blocks + 1 * (16 + 12 * 2)) << "slot 5";
    EXPECT_EQ(w(0x378), blocks + 3 * 40);
    std::vector<u8> after = bytes_at(kImage, (u32)before.size());
    // Putting the file's values back over the five addresses just checked lets one comparison
    // cover the rest of the image.
    for (u32 o : {0x36Cu, 0x370u, 0x3Cu, 0x3Cu + 40, 0x378u})
        for (u32 i = 0; i < 4; ++i) after[o + i] = before[o + i];
    EXPECT_EQ(after, before) << "faces, +4, +0x35C, +0x360, +0x374 and the other slots keep the file's values";
    EXPECT_TRUE(calls.empty() || calls[0].callee != kLoad) << "nothing loaded";
    EXPECT_TRUE(heap.empty());
    // All slot counts zero: the end is right after the vectors.
    fresh();
    for (u32 i : {0u, 5u}) poke16(kImage + 0x40 + 8 * i, 0);
    setup(0, 0, 0);
    EXPECT_EQ(w(0x378), vecs + 24);
    EXPECT_EQ(w(0x3C), 0x11110000u);
}

TEST_F(QuadMesh, TheLoaderIsAskedAgainWhileItAnswersMinusOne) {
    fresh();
    int asked = 0;
    // Two answers of -1 and then an address make three calls; the addresses are then placed
    // relative to what the loader returned.
    play(kLoad, [&](GameMachine&) { ctx.gpr[2] = ++asked < 3 ? 0xFFFFFFFFu : kImage; });
    EXPECT_EQ(setup(0, 0, 0, 0), kImage);
    ASSERT_EQ(calls.size(), 3u);
    for (const GuestCall& c : calls) EXPECT_EQ(call_text(c, 4), "8001034c(80130000,0,0,0)");
    EXPECT_EQ(w(0x378), kImage + 0x37C + 52 * 7 + 24 + 120);
}

TEST_F(QuadMesh, BuildMakesTwoPrimitiveArraysCornersAndUnitVectors) {
    fresh();
    setup(1, 0, 1);
    const u32 n = 7;
    // For 7 faces and 3 vectors the sizes are 16 * 7, 52 * 7 twice and 8 * 3. The second block is
    // only working space and is released at the end.
    EXPECT_EQ(heap, (std::vector<std::string>{"alloc 112", "alloc 364", "alloc 364", "alloc 24", "free 80160070"}));
    const u32 corner = kHeap, scratch = kHeap + 0x70, arr1 = scratch + 0x170, unit = arr1 + 0x170;
    EXPECT_EQ(w(0x374), corner);
    EXPECT_EQ(w(0x35C), kImage + 0x37C) << "array 0 in the face area";
    EXPECT_EQ(w(0x360), arr1);
    EXPECT_EQ(w(0x004), unit);
    // The file's corner numbers become addresses of 12-byte entries: face 3, corner 2 has number 5
    // % 5 = 0 and so gets kSlots itself.
    for (u32 f = 0; f < n; ++f)
        for (u32 c = 0; c < 4; ++c) EXPECT_EQ(ram32(corner + 16 * f + 4 * c), kSlots + 12 * ((f + c) % 5)) << f << c;
    // Blend modes by selector (1: 3, 0: the previous, 2: 0, 3: 1, 4: 2, 5:
    // the previous), opaque for a zero nibble; G = 3 ORed into the flags.
    const u32 page_index[7] = {3, 0x13, 3, 3, 3, 3, 3};
    // The selector is the flags shifted right by 5: 0x25 gives 1 and so mode 3, 0x10 gives 0 and
    // keeps that 3, 0xA0 gives 5 and keeps the 2 of face 4. The last entry is unused because that
    // face is opaque.
    const u32 mode[7] = {3, 3, 0, 1, 2, 2, 0};
    for (u32 arr : {kImage + 0x37C, arr1}) {
        for (u32 f = 0; f < n; ++f) {
            const u32 p = arr + 52 * f;
            const bool semi = (kFlags[f] & 0xF0) != 0;
            std::ostringstream what;
            what << "array " << std::hex << arr << " face " << f;
            // The tag's top byte counts the words after it: 12 words and the tag make the 52 bytes
            // of a primitive.
            EXPECT_EQ(ram32(p) >> 24, 12u) << what.str();
            EXPECT_EQ(ram8(p + 7), 0x3Cu) << what.str();
            EXPECT_EQ(ram8(p + 0x0C), 8 * f) << what.str();
            EXPECT_EQ(ram8(p + 0x0D), 0x80u) << what.str() << ": 0x00 to 0x80";
            EXPECT_EQ(ram16(p + 0x0E), 0x7003u) << what.str() << ": CLUT of texture 3";
            EXPECT_EQ(ram8(p + 0x19), 0xFFu) << what.str() << ": 0x7F to 0xFF";
            EXPECT_EQ(ram16(p + 0x1A), (0x0100 + page_index[f]) | (semi ? mode[f] << 5 : 0)) << what.str();
            EXPECT_EQ(ram8(p + 0x25), 0xFFu) << what.str() << ": 0xFF stays";
            EXPECT_EQ(ram8(p + 0x31), 0x80u) << what.str() << ": 0x80 stays";
            EXPECT_EQ(ram16(p + 0x26), semi ? 0x3Eu : 0x3Cu) << what.str();
            EXPECT_EQ(ram16(p + 0x32), 0x10u) << what.str() << ": no marker in G";
            // The filler at these offsets was 0xC4 to 0xC6, so zero in the face area too shows
            // that array 0 does not keep the file's bytes there.
            EXPECT_EQ(ram32(p + 0x04) & 0xFFFFFFu, 0u) << what.str() << ": colours as allocated";
        }
    }
    // Unit vectors: the first along x, the third along -x.
    EXPECT_GT((s16)ram16(unit), 0);
    EXPECT_EQ(ram16(unit + 2), 0u);
    EXPECT_LT((s16)ram16(unit + 16), 0);
    EXPECT_EQ(ram16(unit + 18), 0u);
    EXPECT_EQ(ram16(kImage + 0x37C + 52 * n), 3000u) << "the source vectors unchanged";
    EXPECT_EQ(w(0x378), kImage + 0x37C + 52 * n + 24 + 120);
}

TEST_F(QuadMesh, TextureNumberByTheTwoFlagsAndTheMarker) {
    const struct {
        // The lower-half flag picks the pair of numbers and alt the second of the pair: 3 or 4
        // with the flag, 5 or 6 without.
        u32 lower, alt, g;
    } cases[] = {{1, 0, 3}, {0, 0, 5}, {1, 1, 4}, {0, 1, 6}};
    for (const auto& c : cases) {
        fresh();
        setup(c.lower, c.alt, 1);
        const u32 arr1 = w(0x360);
        EXPECT_EQ(ram16(arr1 + 0x0E), 0x7000u + c.g) << c.lower << c.alt;
        EXPECT_EQ(ram8(arr1 + 0x0D), c.lower ? 0x80u : 0x00u) << "V bytes only with the lower-half flag";
    }
    // G with bit 15: the marker sets bit 2 of the private flags.
    fresh();
    poke16(0x8007B9F6u, 0x8005);
    // The CLUT is looked up with the whole 16-bit number, bit 15 included, so the entry lies
    // 0x1000A bytes into the table.
    poke16(kCluts + 2 * 0x8005, 0x7777);
    setup(0, 0, 1);
    EXPECT_EQ(ram16(w(0x360) + 0x32), 0x14u);
    EXPECT_EQ(ram16(w(0x360) + 0x0E), 0x7777u);
}

TEST_F(QuadMesh, AFailedAllocationReleasesTheBlocksTakenAndSkipsTheBuild) {
    for (int k = 1; k <= 4; ++k) {
        fresh();
        fail_at = k;
        const std::vector<u8> faces = bytes_at(kImage + 0x37C, 52 * 7);
        setup(1, 0, 1);
        std::vector<std::string> want;
        const char* sizes[4] = {"112", "364", "364", "24"};
        for (int i = 1; i < k; ++i) want.push_back(std::string("alloc ") + sizes[i - 1]);
        want.push_back(std::string("fail ") + sizes[k - 1]);
        const char* blocks[3] = {"free 80160000", "free 80160070", "free 801601e0"};
        // Releases run from the newest block to the oldest: a refusal of the third request frees
        // 80160070 and then 80160000, a refusal of the first frees nothing.
        for (int i = k - 1; i >= 1; --i) want.push_back(blocks[i - 1]);
        EXPECT_EQ(heap, want) << k;
        EXPECT_EQ(bytes_at(kImage + 0x37C, 52 * 7), faces) << k << ": no face changed";
        // The upper halves still hold the file's marks, so none of the four addresses was stored
        // before the failure.
        for (u32 o : {0x004u, 0x35Cu, 0x360u, 0x374u}) EXPECT_EQ(w(o) >> 16, o == 4 ? 0xAAAAu : 0xBBBBu) << k;
        EXPECT_EQ(w(0x3C), kImage + 0x37C + 52 * 7 + 24) << k << ": slots still placed";
        EXPECT_EQ(w(0x378), kImage + 0x37C + 52 * 7 + 24 + 120) << k;
    }
}

TEST_F(QuadMesh, EveryBlockEndResumes) {
    every_block_end("build", [&] { fresh(3, 2, 1); }, [&] { setup(1, 0, 1); }, [&] {
        std::ostringstream s;
        for (const std::string& h : heap) s << h << ";";
        for (u32 i = 0; i < 0x37C + 52 * 3 + 16; i += 4) s << " " << w(i);
        // With 3 faces and 2 vectors the blocks take 0x30 + 0xA0 + 0xA0 + 0x10 = 0x180 bytes, so
        // 0x200 covers the whole heap in use.
        for (u32 i = 0; i < 0x200; i += 4) s << " " << ram32(kHeap + i);
        s << " v0=" << v0();
        return s.str();
    });
}

}  // namespace
}  // namespace game_test
