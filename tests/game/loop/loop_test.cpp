// The top-level loop's load and per-frame routines on the harness: the model
// set load (the file loader played over a part bank image, the real bank
// loader, lookup and texture setter), the stage mesh and image load (mesh
// loader, placement and image upload played, the real sprintf over the
// stand-in's formats), the entity drawing pass (part lookup and draw played,
// the real rotation builder, view transform and rand) and the panorama strip
// (the quad helpers played).
#include <array>
#include <cstring>

#include "loop/layout_table.h"
#include "view/view_fixture.h"

namespace game_test {
namespace {

// kStageBody lies one instruction past kStageEntry. Tests that enter at kStageEntry leave the old
// mesh address in kMeshPtr, while a run from kStageBody passes that address itself as the first
// argument.
constexpr u32 kModelSetLoad = 0x8001B850u, kStageEntry = 0x8001B664u, kStageBody = 0x8001B668u,
              kEntityPass = 0x8001B2C4u, kPanorama = 0x8001B9CCu;
constexpr u32 kUpload = 0x80014FF4u, kHeapFree = 0x800139F8u, kRand = 0x8002788Cu, kEffect = 0x800271C4u,
              kQuadXY = 0x80012498u, kQuadUV = 0x80012624u, kQuadEnd = 0x80012794u;
constexpr u32 kRecord = 0x8007F748u, kRecordPtr = 0x8007B9A8u, kNameBuf = 0x8008B9E8u, kModelSetAt = 0x8003A8D8u;
constexpr u32 kMeshPtr = 0x8007BB38u, kStage = 0x8007BA60u, kTarget = 0x8007B8C0u, kFlag = 0x8007B8BCu,
              kHold = 0x8007BAFCu, kFront = 0x8007BA98u, kSetPtr = 0x8007BAE0u, kPart6 = 0x8007BB04u,
              kTexPart = 0x8007BAB4u, kOtLen32 = 0x8007B920u, kProj = 0x8007B9C8u, kScrW = 0x8007B980u,
              kScrH = 0x8007B970u, kFrame = 0x8007BB20u, kFx1 = 0x8007BB8Cu, kFx2 = 0x8007BB94u, kFx3 = 0x8007BB98u,
              kEntities = 0x8008BEC0u, kSeed = 0x80094CA8u;
// What the played file loader returns as the loaded address when it is called with destination 0.
constexpr u32 HEAP = 0x80160000u;

using Bytes = std::vector<u8>;
// Copies in the host's byte order, which agrees with the guest's little-endian words on a
// little-endian host. The four bytes must already lie inside b, since nothing here grows it.
void put32(Bytes& b, u32 at, u32 v) { std::memcpy(&b[at], &v, 4); }

// Logs the guest's 32-bit writes to one address.
struct WriteLog {
    // The state is static because write() is a static function with no object to keep it in, so
    // one address can be watched at a time.
    static inline u32 address = 0;
    static inline std::vector<u32> values;
    static inline PsxWrite32Fn next = nullptr;
    static void write(u32 a, u32 v) {
        // The match is on the exact address, and a store of the value already there is logged too.
        // That lets a test see repeated writes which the final memory contents would hide.
        if (a == address) values.push_back(v);
        next(a, v);
    }
};

// Common ground of the fixtures below: each derived class has a doubles() that resets the machine
// and sets up the played callees, and the tests then read the recorded calls and guest memory.
class Loop : public ViewMachine {
protected:
    // Builds the file name pieces in the game-state record: prefix "P_" at 0x10C and suffix ";1"
    // at 0x11C, each reached through its own pointer. With the real sprintf running, a name such
    // as FRONT.DAT reaches the loader as "P_FRONT.DAT;1".
    void start() {
        fresh();
        poke32(kRecordPtr, kRecord);
        poke_text(kRecord + 0x10C, "P_");
        poke_text(kRecord + 0x11C, ";1");
        poke32(kPrefixPtr, kRecord + 0x10C);
        poke32(kSuffixPtr, kRecord + 0x11C);
        let_run(kSprintf);
    }
    // Puts WriteLog in front of the current 32-bit store function. Each call needs a stop_log()
    // before the next one: a second call in a row would save write() as its own successor, and the
    // first store would then recurse without end.
    void log_writes(u32 a) {
        WriteLog::address = a, WriteLog::values.clear(), WriteLog::next = ctx.write32;
        ctx.write32 = &WriteLog::write;
    }
    void stop_log() { ctx.write32 = WriteLog::next; }
    // Picks the recorded calls to one routine and keeps their order. Routines that run for real
    // through let_run are found here as well as the played ones.
    std::vector<GuestCall> calls_to(u32 callee) const {
        std::vector<GuestCall> out;
        for (const GuestCall& c : calls)
            if (c.callee == callee) out.push_back(c);
        return out;
    }
    std::vector<std::string> names;  // the file names the doubles saw, in order
};

// ---------------------------------------------------------------------------
// Model set load.

// A part bank of `n` parts (2 faces each) with the parts in `missing` left out.
Bytes model_set(u32 n, std::vector<u32> missing = {}) {
    // The first 0x1100 bytes end with a table of part offsets at 0x1000, which has room for 64
    // words. Parts of 0x94 bytes follow back to back, so in a full set part 0 starts at 0x1100 and
    // part 1 at 0x1194.
    Bytes b(0x1100, 0);
    for (u32 k = 0; k < n; ++k) {
        // A left-out part keeps its table word 0 and takes no space, so the parts after it move
        // up.
        if (std::find(missing.begin(), missing.end(), k) != missing.end()) continue;
        Bytes r(0x6C + 8 + 32, 0);
        put32(r, 0x40, 2), put32(r, 0x48, 1);
        // The offset is taken before the insert, while the size of b is still the start of the new
        // part.
        put32(b, 0x1000 + 4 * k, (u32)b.size());
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

class ModelSetLoad : public Loop {
protected:
    // Runs the bank loader, part lookup and texture setter for real over a played file loader and
    // image upload. The set is captured by value because callers pass temporaries that are gone by
    // the time the guest code runs.
    void doubles(const Bytes& set, bool front_fails = false) {
        start();
        let_run(kLoadBank), let_run(kBankLookup), let_run(kSetPartTex);
        names.clear();
        play(kFileLoad, [this, set, front_fails](GameMachine&) {
            names.push_back(text_at(ctx.gpr[4]));
            // Register 5 is the second argument, the destination. Destination 0 marks the
            // front-end file, whose address (or -1 on failure) is returned; otherwise the bank
            // image is copied to the destination and that address is returned.
            if (ctx.gpr[5] == 0) {
                ctx.gpr[2] = front_fails ? 0xFFFFFFFFu : HEAP;
                return;
            }
            put_bytes(ctx.gpr[5], set);
            poke32(kLastSize, (u32)set.size());
            ctx.gpr[2] = ctx.gpr[5];
        });
        play(kUpload, [this](GameMachine&) { names.push_back(text_at(ctx.gpr[5])); });
        // Low memory as a part record would read it at address 0: one face
        // whose texture byte would be written at 0x80100808.
        poke32(0x80000040u, 1), poke32(0x80000044u, 0x80100800u);
        // The lookup gives 0 for a part that is absent. Code that used this 0 as a record would
        // find the face count and face pointer poked above and write its texture number at offset
        // 8 of this block, so the 0xCD filling shows such a write.
        put_bytes(0x80100800u, Bytes(16, 0xCD));
    }
    // Reads the table word as the load left it and adds the bank's base, since the words are
    // offsets. An absent part stays 0 instead of becoming the base address.
    u32 part(u32 k) const {
        const u32 w = ram32(kModelSetAt + 0x1000 + 4 * k);
        return w ? kModelSetAt + w : 0;
    }
};

TEST_F(ModelSetLoad, PartsZeroToSixGetTextureTen) {
    // Nine parts, two more than the routine textures, so that parts 7 and 8 can show that the
    // texture number stops at part 6.
    const Bytes set = model_set(9);
    auto setup = [&] { doubles(set); };
    setup();
    // The registers are noted after setup and just before the run, so that kept() compares against
    // the values the routine was entered with.
    mark_saved();
    run(kModelSetLoad);
    EXPECT_TRUE(kept()) << "s0-s7, fp and sp kept";
    EXPECT_EQ(names, (std::vector<std::string>{"P_FRONT.DAT;1", "P_SET.BNK;1", "P_TEX7.IMG;1"}));
    EXPECT_EQ(ram32(kFront), HEAP);
    EXPECT_EQ(ram32(kSetPtr), kModelSetAt);
    EXPECT_EQ(ram32(kPart6), part(6));
    EXPECT_EQ(ram32(kTexPart), part(5)) << "the last part set in the loop";
    for (u32 k = 0; k < 9; ++k)
        for (u32 f = 0; f < 2; ++f)
            EXPECT_EQ(ram8(ram32(part(k) + 0x44) + 16 * f + 8), k <= 6 ? 10u : 0u) << "part " << k << " face " << f;
    // Lookups: 6 first, then 0-5; texture writes 0-5, then 6.
    std::vector<u32> looked, set_on;
    // Both lists come from the recorded calls, so they prove the order and not just the final
    // bytes. Part 6 is looked up first and kept in kPart6, but is textured last.
    for (const GuestCall& c : calls_to(kBankLookup)) looked.push_back(c.a[1]);
    for (const GuestCall& c : calls_to(kSetPartTex)) set_on.push_back(c.a[0]);
    EXPECT_EQ(looked, (std::vector<u32>{6, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(set_on, (std::vector<u32>{part(0), part(1), part(2), part(3), part(4), part(5), part(6)}));
    const auto up = calls_to(kUpload);
    ASSERT_EQ(up.size(), 1u);
    // In argument order: depth 1, the name buffer, x 512, y 256, texture 7, palette 7 and no image
    // data in memory.
    EXPECT_EQ((std::vector<u32>{up[0].a[0], up[0].a[1], up[0].a[2], up[0].a[3], up[0].stack[0], up[0].stack[1],
                                up[0].stack[2]}),
              (std::vector<u32>{1, kNameBuf, 512, 256, 7, 7, 0}));
    const auto bank = calls_to(kLoadBank);
    ASSERT_EQ(bank.size(), 1u);
    EXPECT_EQ((std::vector<u32>{bank[0].a[1], bank[0].a[2]}), (std::vector<u32>{0, kModelSetAt}));
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    // The same setup and run are handed over as functions, together with a text of the results:
    // the bank area, the front-end and bank pointers and the last textured part.
    every_block_end("model set", setup, [&] { run(kModelSetLoad); },
                    [&] { return hex_bytes(kModelSetAt, 0x1100 + 9 * 140) + hex_bytes(kFront, 4) + hex_bytes(kTexPart, 4); });
}

TEST_F(ModelSetLoad, MissingPartsAndFailedLoads) {
    // A set lacking part 3: nothing written low, the others set.
    doubles(model_set(8, {3}));
    run(kModelSetLoad);
    EXPECT_EQ(bytes_at(0x80100800u, 16), Bytes(16, 0xCD));
    EXPECT_EQ(ram32(kTexPart), part(5));
    // Six writes again, but for parts 0, 1, 2, 4, 5 and 6. The gap at 3 is stepped over and does
    // not end the loop.
    EXPECT_EQ(calls_to(kSetPartTex).size(), 6u);
    EXPECT_EQ(ram8(ram32(part(4) + 0x44) + 8), 10u);
    // A set lacking part 6: the last write skipped too.
    doubles(model_set(6));
    run(kModelSetLoad);
    EXPECT_EQ(ram32(kPart6), 0u);
    // Here the six are parts 0 to 5.
    EXPECT_EQ(calls_to(kSetPartTex).size(), 6u);
    EXPECT_EQ(bytes_at(0x80100800u, 16), Bytes(16, 0xCD));
    // A model set that does not load (the bank loader gives 0): no lookups,
    // the image still loaded; a front-end file that fails leaves -1.
    doubles(Bytes(0x800, 0), true);
    // Marker values that must survive: with no bank loaded, neither global may be written, not
    // even with 0.
    poke32(kPart6, 0x5555u), poke32(kTexPart, 0x6666u);
    run(kModelSetLoad);
    EXPECT_EQ(ram32(kFront), 0xFFFFFFFFu);
    EXPECT_EQ(ram32(kSetPtr), 0u);
    EXPECT_TRUE(calls_to(kBankLookup).empty());
    EXPECT_EQ(ram32(kPart6), 0x5555u);
    EXPECT_EQ(ram32(kTexPart), 0x6666u);
    EXPECT_EQ(calls_to(kUpload).size(), 1u);
}

// ---------------------------------------------------------------------------
// Stage mesh and image load.

class StageLoad : public Loop {
protected:
    // Plays every callee that would touch the heap, the disc or VRAM. mesh_result is the address
    // the mesh loader hands back, where 0 stands for no mesh.
    void doubles(u32 mesh_result) {
        start();
        names.clear();
        targets.clear();
        flags.clear();
        play(kHeapFree, [](GameMachine&) {});
        play(kLoadScene, [this, mesh_result](GameMachine&) {
            names.push_back(text_at(ctx.gpr[4]));
            ctx.gpr[2] = mesh_result;
        });
        play(kPlace, [](GameMachine&) {});
        play(kUpload, [this](GameMachine&) {
            // The globals are sampled inside the upload, because their final values could not tell
            // whether a store came before or after a given image.
            names.push_back(text_at(ctx.gpr[5]));
            targets.push_back(ram32(kTarget));
            flags.push_back(ram32(kFlag));
        });
        // The flag starts at 1 so that its clearing is visible, and the target starts at 0, a
        // value the expected sequences do not contain.
        poke32(kFlag, 1);
        poke32(kTarget, 0);
    }
    // The uploads as (x, y, texture, palette, depth, data).
    std::vector<std::array<u32, 6>> uploads() const {
        std::vector<std::array<u32, 6>> out;
        // Reorders the arguments: x and y are the third and fourth, texture, palette and data come
        // from the stack, and depth is the first.
        for (const GuestCall& c : calls_to(kUpload))
            out.push_back({c.a[2], c.a[3], c.stack[0], c.stack[1], c.a[0], c.stack[2]});
        return out;
    }
    std::vector<u32> targets, flags;
};

TEST_F(StageLoad, HoldWordCasesAndTheTargetSequence) {
    // The hold word changes both lists. With 0 there are three uploads and four target writes, the
    // last 100 written twice; when it is set, the image at x 768 is added and 100 is written once.
    struct Case {
        u32 hold;
        std::vector<std::array<u32, 6>> uploads;
        std::vector<u32> writes;
        const char* what;
    } cases[] = {
        {0, {{512, 0, 2, 2, 0, 0}, {640, 0, 3, 3, 0, 0}, {384, 0, 1, 1, 0, 0}}, {40, 70, 100, 100}, "hold 0"},
        {1, {{512, 0, 2, 2, 0, 0}, {640, 0, 3, 3, 0, 0}, {768, 0, 4, 4, 0, 0}, {384, 0, 1, 1, 0, 0}}, {40, 70, 100},
         "hold set"},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            doubles(0x80170000u);
            poke32(kHold, c.hold);
            poke32(kStage, 2);
            poke32(kMeshPtr, 0x80150000u);
        };
        setup();
        // Started after setup(), so the 0 that doubles() stores in the target cannot enter the
        // list.
        log_writes(kTarget);
        mark_saved();
        run(kStageEntry);
        EXPECT_TRUE(kept()) << c.what << ": s0-s7, fp and sp kept";
        stop_log();
        EXPECT_EQ(uploads(), c.uploads) << c.what;
        EXPECT_EQ(WriteLog::values, c.writes) << c.what;
        EXPECT_EQ(flags.back(), 0u) << c.what << ": the loading display off before the last image";
        EXPECT_EQ(flags[0], 1u) << c.what;
        // Stage 2 gives the stem "S02". The mesh name takes neither prefix nor suffix, while the
        // image names take both, and image 1 comes last in either case.
        std::vector<std::string> want = {"S02.MSH", "P_S02_2.IMG;1", "P_S02_3.IMG;1"};
        if (c.hold) want.push_back("P_S02_4.IMG;1");
        want.push_back("P_S02_1.IMG;1");
        EXPECT_EQ(names, want) << c.what;
        EXPECT_EQ(calls_to(kHeapFree).size(), 1u);
        EXPECT_EQ(calls_to(kHeapFree)[0].a[0], 0x80150000u) << c.what << ": the old mesh released";
        const auto place = calls_to(kPlace);
        ASSERT_EQ(place.size(), 1u) << c.what;
        EXPECT_EQ((std::vector<u32>{place[0].a[0], place[0].a[1]}), (std::vector<u32>{0x80170000u, 0x80090758u}));
        EXPECT_EQ(ram32(kMeshPtr), 0x80170000u);
        EXPECT_EQ(ram32(kTarget), 100u);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
        every_block_end(c.what, setup, [&] { run(kStageEntry); },
                        [&] {
                            std::string s;
                            for (const auto& n : names) s += n + " ";
                            return s + hex_bytes(kMeshPtr, 4) + hex_bytes(kTarget, 4) + hex_bytes(kFlag, 4);
                        });
    }
}

// The mesh load and the placement return where their descriptions place the
// two calls.
TEST_F(StageLoad, MeshAndPlacementCallsReturnWhereDescribed) {
    // The mesh result must not be 0 here, because the placement is skipped without a mesh and its
    // return address would then not be reached.
    doubles(0x80170000u);
    poke32(kStage, 2);
    run(kStageEntry);
    EXPECT_EQ(expect_call_returns(k_layout_loop, entered, {0x8001B6C4u, 0x8001B6E0u}), 2u);
}

TEST_F(StageLoad, NoMeshNothingToReleaseAndStageNumbers) {
    // A mesh result of 0: the pointer 0, no placement, the images loaded;
    // a0 = 0: nothing released.
    doubles(0);
    // With the pointer at 0 the release is skipped altogether, so the heap routine does not see a
    // call with 0.
    poke32(kMeshPtr, 0);
    poke32(kStage, 1);
    run(kStageEntry);
    EXPECT_EQ(ram32(kMeshPtr), 0u);
    EXPECT_TRUE(calls_to(kPlace).empty());
    EXPECT_TRUE(calls_to(kHeapFree).empty());
    EXPECT_EQ(uploads().size(), 3u);
    // Stage n names word n; numbers outside the table take its ends; every
    // stage text of the stand-in fits its 128-byte buffer.
    size_t longest = 0;
    // The values sit on both sides of the table's ends: 20 is its last entry and 21 the first
    // number past it, and the negative ones include the smallest 32-bit integer.
    for (s32 n : {0, 1, 17, 20, 21, 33, 1000, -1, (s32)0x80000000}) {
        doubles(0);
        poke32(kStage, (u32)n);
        poke32(kMeshPtr, 0);
        run(kStageBody, {0});
        // Restates the clamp apart from the guest code: 33 becomes 20 and names S20.MSH, -1
        // becomes 0 and names S00.MSH.
        const s32 want = n < 0 ? 0 : n > 20 ? 20 : n;
        char text[16];
        std::snprintf(text, sizeof text, "S%02d", want);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names[0], std::string(text) + ".MSH") << n;
        // Dropping the four characters of ".MSH" leaves the stage text. The check after the loop
        // adds one for the terminating zero.
        longest = std::max(longest, names[0].size() - 4);
    }
    EXPECT_LT(longest + 1, 128u);
    EXPECT_EQ(bytes_at(0x80072398u, 12), (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
}

// ---------------------------------------------------------------------------
// Entity drawing pass.

constexpr u32 PARTS = 0x80130000u;

// The values of one slot that the tests vary. The fourth element of pos and ang takes no part in
// the box, yet it is copied into the part's record, so the tests give it values of its own.
struct Entity {
    s16 pos[4], ang[4];
    s16 hp, in_use, countdown, part;
};

class EntityPass : public Loop {
protected:
    // Parts: number k at PARTS + 0x80k, flag bit 1 on the numbers in
    // `own_box`; the numbers in `missing` are not in the set.
    void doubles(std::vector<u32> missing = {}, std::vector<u32> own_box = {}, u32 draw_sets_count = 0) {
        // Sets up a view in which results can be worked out by hand: with the eye at 0 and an
        // identity rotation, view coordinates equal world coordinates, and the screen centre is
        // (184, 120).
        start();
        let_run(kViewTransform), let_run(kRand);
        poke32(kSetPtr, 0x80120000u);
        for (u32 k = 0; k < 8; ++k) {
            put_bytes(PARTS + 0x80 * k, Bytes(0x6C, 0));
            if (std::find(own_box.begin(), own_box.end(), k) != own_box.end()) poke32(PARTS + 0x80 * k + 0x54, 2);
        }
        // The second argument is the part number. Returning a fixed address per number lets a test
        // name the expected record as PARTS + 0x80 * k.
        play(kBankLookup, [this, missing](GameMachine&) {
            const u32 k = ctx.gpr[5];
            ctx.gpr[2] = std::find(missing.begin(), missing.end(), k) != missing.end() ? 0 : PARTS + 0x80 * k;
        });
        play(kPartFront, [this, draw_sets_count](GameMachine&) {
            const u32 p = ctx.gpr[4];
            // The draw writes the first projected-vertex record (a 16-bit
            // depth word) and, for flag bit 1, a hit-list entry of its own.
            poke32(kScreen + 4, 0x1234);
            // Appends at the current count as the pass does, so a part with this flag ends up with
            // two records, the draw's own one before the pass's.
            if (ram32(p + 0x54) & 2) {
                const u32 k = ram32(kHitCount);
                poke32(kHitList + 32 * k, p), poke32(kHitList + 32 * k + 4, 0);
                poke32(kHitCount, k + 1);
            }
            // The count is forced from inside the draw because the pass sets it to 0 at its start;
            // a full list prepared before the run would be lost.
            if (draw_sets_count) poke32(kHitCount, draw_sets_count);
        });
        play(kEffect, [](GameMachine&) {});
        // The view: eye 0, identity; the screen 368 x 240, g 256, table 4000.
        put_bytes(kViewRec, Bytes(0x5C, 0));
        put_mat(kViewRec + 0x3C, identity());
        poke32(kViewPtr, kViewRec);
        poke16(kProj, 256), poke16(kScrW, 368), poke16(kScrH, 240);
        poke32(kOtLen32, 4000);
        poke32(kFrame, 5);
        // A stale count, which would show in the results if the pass did not start again from 0.
        poke32(kHitCount, 77);
        // Clears eight slots of 64 bytes, so a slot the test does not fill reads as not in use.
        put_bytes(kEntities, Bytes(0x200, 0));
        poke32(kFx1, 0x11), poke32(kFx2, 0x22), poke32(kFx3, 0x33);
        // A fixed seed makes the first random number computable in the test.
        poke32(kSeed, 12345);
    }
    void entity(u32 i, const Entity& e) {
        const u32 a = kEntities + 64 * i;
        for (int j = 0; j < 4; ++j) poke16(a + 2 * j, (u16)e.pos[j]), poke16(a + 8 + 2 * j, (u16)e.ang[j]);
        poke16(a + 0x22, (u16)e.hp), poke16(a + 0x24, (u16)e.in_use), poke16(a + 0x28, (u16)e.countdown);
        poke16(a + 0x32, (u16)e.part);
    }
    // One record is eight words: part address, entity index, left, top, right, bottom, depth and
    // entity address.
    std::vector<s32> box(u32 k) const {
        std::vector<s32> b;
        for (u32 w = 0; w < 8; ++w) b.push_back((s32)ram32(kHitList + 32 * k + 4 * w));
        return b;
    }
};

TEST_F(EntityPass, BoxesDrawsAndBursts) {
    auto setup = [&] {
        doubles();
        entity(0, {{100, -50, 1000, 7}, {0x100, 0x200, -0x300, 9}, 5, 1, 0, 2});
        entity(3, {{-20, 30, 500, 0}, {0, 0, 0, 0}, 2, 1, 4, 5});
    };
    setup();
    mark_saved();
    run(kEntityPass);
    EXPECT_TRUE(kept()) << "s0-s7, fp and sp kept";
    // The worked box: left 145, top 32, right 273, bottom 184 at depth 1000.
    ASSERT_EQ(ram32(kHitCount), 2u) << "the count starts from 0";
    // Entity 0 at depth 1000: the centre is 100 * 256 / 1000 + 184 = 209 across and -12 + 120 =
    // 108 down, as -12.8 is cut towards zero. The size is 500 * 256 / 1000 = 128 by 153, so the
    // halves 64 and 76 give 145, 32, 273 and 184.
    EXPECT_EQ(box(0), (std::vector<s32>{(s32)(PARTS + 0x100), 0, 145, 32, 273, 184, 1000, (s32)kEntities}));
    // Entity 3 works out to a centre of (174, 135) and a size of 256 by 307, so the box runs from
    // (46, -18) to (302, 288). It is stored unclipped, although it leaves the 240-line screen
    // above and below.
    const s32 w = 500 * 256 / 500, h = 600 * 256 / 500, cx = -20 * 256 / 500 + 184, cy = 30 * 256 / 500 + 120;
    EXPECT_EQ(box(1), (std::vector<s32>{(s32)(PARTS + 0x280), 3, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, 500,
                                        (s32)(kEntities + 192)}));
    // Part 2 carries entity 0's blocks and matrix.
    const u32 p = PARTS + 0x100;
    // The position goes to 0x10 of the part, the angles to 0 and the matrix to 0x20, with the
    // world position as its translation.
    EXPECT_EQ(vec_at(p + 0x10), (std::vector<s32>{100, -50, 1000, 7}));
    EXPECT_EQ(vec_at(p), (std::vector<s32>{0x100, 0x200, -0x300, 9}));
    Mat r = rotation(0x100, 0x200, -0x300);
    const Mat m = mat_at(p + 0x20);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m.m[i], r.m[i]) << i;
    EXPECT_EQ((std::vector<s32>{m.t[0], m.t[1], m.t[2]}), (std::vector<s32>{100, -50, 1000}));
    // Draws: colour by the countdown, fifth argument 3, the vertex count 0.
    const auto draws = calls_to(kPartFront);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ((std::vector<u32>{draws[0].a[0], draws[0].a[1], draws[0].a[2], draws[0].a[3], draws[0].stack[0]}),
              (std::vector<u32>{p, p + 0x20, 0x808080, 0, 3}));
    EXPECT_EQ(draws[1].a[2], 0xF0F0F0u);
    EXPECT_EQ(ram32(kWorldCount), 0u);
    // Entity 3 has 2 hit points: rand drawn, the parameters written; frame
    // 5 is no fourth frame, so no burst.
    EXPECT_EQ(calls_to(kRand).size(), 1u);
    // The rand step redone in wrapping 32-bit arithmetic. Seed 12345 gives 21468, whose low five
    // bits are 28, so the first parameter is -28 - 20 = -48; over all draws it lies between -51
    // and -20.
    const u32 r1 = ((12345u * 0x41C64E6Du + 0x3039u) >> 16) & 0x7FFF;
    EXPECT_EQ((s32)ram32(kFx1), -(s32)(r1 & 31) - 20);
    EXPECT_EQ(ram32(kFx2), 1u);
    EXPECT_EQ(ram32(kFx3), 150u);
    EXPECT_TRUE(calls_to(kEffect).empty());
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    every_block_end("entities", setup, [&] { run(kEntityPass); },
                    [&] { return hex_bytes(kHitList, 64) + hex_bytes(kHitCount, 4) + hex_bytes(p, 0x40) + hex_bytes(kFx1, 16); });
}

TEST_F(EntityPass, EdgeCases) {
    // Each case puts a single entity in slot 6 and counts what comes out. The depth limit is
    // tested at its edge: with a table of 100, depth 800 gives 800 / 8 = 100 and no box, while 799
    // gives 99 and a box.
    struct Case {
        Entity e;
        u32 ot, frame;
        std::vector<u32> missing, own;
        u32 boxes, draws, rands, bursts;
        const char* what;
    } cases[] = {
        {{{0, 0, 0, 0}, {}, 5, 1, 0, 1}, 4000, 5, {}, {}, 0, 1, 0, 0, "view z 0: no box"},
        {{{0, 0, -100, 0}, {}, 5, 1, 0, 1}, 4000, 5, {}, {}, 0, 1, 0, 0, "view z negative: t 65436, no box"},
        {{{0, 0, 800, 0}, {}, 5, 1, 0, 1}, 100, 5, {}, {}, 0, 1, 0, 0, "t / 8 equal to the table length"},
        {{{0, 0, 799, 0}, {}, 5, 1, 0, 1}, 100, 5, {}, {}, 1, 1, 0, 0, "t / 8 just below it"},
        {{{0, 0, 500, 0}, {}, 0, 0, 0, 1}, 4000, 4, {}, {}, 0, 0, 0, 0, "not in use: nothing"},
        {{{0, 0, 500, 0}, {}, -4, 1, 0, 1}, 4000, 4, {}, {}, 1, 1, 1, 1, "hit points below 3 on a fourth frame"},
        {{{0, 0, 500, 0}, {}, 1, 1, 0, 6}, 4000, 8, {6}, {}, 0, 0, 1, 1, "no such part: no draw, no box, the burst"},
        {{{0, 0, 500, 0}, {}, 5, 1, 0, 3}, 4000, 5, {}, {3}, 2, 1, 0, 0, "flag bit 1: its own record first"},
    };
    for (const Case& c : cases) {
        doubles(c.missing, c.own);
        poke32(kOtLen32, c.ot);
        poke32(kFrame, c.frame);
        entity(6, c.e);
        run(kEntityPass);
        EXPECT_EQ(ram32(kHitCount), c.boxes) << c.what;
        EXPECT_EQ(calls_to(kPartFront).size(), c.draws) << c.what;
        EXPECT_EQ(calls_to(kRand).size(), c.rands) << c.what;
        EXPECT_EQ(calls_to(kEffect).size(), c.bursts) << c.what;
        // An entity in use costs one lookup even when its part is absent; an unused slot is left
        // before the lookup.
        EXPECT_EQ(calls_to(kBankLookup).size(), c.e.in_use ? 1u : 0u) << c.what;
        if (c.rands == 0) {
            EXPECT_EQ(ram32(kFx1), 0x11u) << c.what << ": parameters kept";
        }
        if (c.bursts) {
            const GuestCall b = calls_to(kEffect)[0];
            // The burst gets the entity's position, then 1, then 6 on the stack. That 6 is the
            // slot index and not the part number, since the first of the two burst cases uses part
            // 1.
            EXPECT_EQ((std::vector<u32>{b.a[0], b.a[1], b.a[2], b.a[3], b.stack[0]}), (std::vector<u32>{0, 0, 500, 1, 6}))
                << c.what;
        }
        if (!c.own.empty()) {
            EXPECT_EQ(ram32(kHitList + 4), 0u) << c.what << ": the draw's record, index 0";
            EXPECT_EQ(ram32(kHitList + 32), PARTS + 0x80 * 3) << c.what;
            EXPECT_EQ(ram32(kHitList + 36), 6u) << c.what << ": then the pass's, entity 6";
        }
    }
    // A list full at its 136 records: the box dropped, nothing written past.
    doubles({}, {}, 136);
    entity(1, {{0, 0, 500, 0}, {}, 5, 1, 0, 1});
    // Filling just behind the last record, so that a 137th box would show even if the count were
    // left alone.
    put_bytes(kHitList + 32 * 136, Bytes(32, 0xAB));
    run(kEntityPass);
    EXPECT_EQ(ram32(kHitCount), 136u);
    EXPECT_EQ(bytes_at(kHitList + 32 * 136, 32), Bytes(32, 0xAB));
}

// ---------------------------------------------------------------------------
// Panorama strip.

class Panorama : public Loop {
protected:
    // Uses fresh() without the name pieces, as this routine is tested on calls and projection
    // alone. The eye is given as 32-bit words, which the last part of the test needs.
    void doubles(s32 ex, s32 ey, s32 ez, s16 ot) {
        fresh();
        for (u32 f : {kQuadXY, kQuadUV, kQuadEnd}) play(f, [](GameMachine&) {});
        put_bytes(kViewRec, Bytes(0x5C, 0));
        poke32(kViewRec + 0x18, (u32)ex), poke32(kViewRec + 0x1C, (u32)ey), poke32(kViewRec + 0x20, (u32)ez);
        put_mat(kViewRec + 0x3C, identity());
        poke32(kViewPtr, kViewRec);
        ctx.write16(0x1F8000B4u, (u16)ot);
        // Control registers 24 and 25 hold the screen offset in 16.16 fixed point, hence the
        // shifts, and 26 holds the projection distance.
        gte_write_ctrl(&ctx, 24, 184u << 16), gte_write_ctrl(&ctx, 25, 120u << 16), gte_write_ctrl(&ctx, 26, 256);
    }
};

TEST_F(Panorama, SixQuadsFromTheFarPoint) {
    auto setup = [&] { doubles(0, 0, 0, 100); };
    setup();
    mark_saved();
    run(kPanorama);
    EXPECT_TRUE(kept()) << "s0-s7, fp and sp kept";
    // With the eye at 0 the far point projects onto the screen centre, so the strip's positions
    // below can be read as offsets from (184, 120).
    EXPECT_EQ(s16at(kScreen), 184);
    EXPECT_EQ(s16at(kScreen + 2), 120);
    ASSERT_EQ(calls.size(), 18u);
    for (u32 i = 0; i < 6; ++i) {
        const GuestCall &xy = calls[3 * i], &uv = calls[3 * i + 1], &end = calls[3 * i + 2];
        EXPECT_EQ(xy.callee, kQuadXY);
        // The first quad starts 896 left of the point, at x = -712, and the sixth at 568. The
        // point gives the bottom edge, so the quads cover lines -34 to 120.
        EXPECT_EQ((std::vector<s32>{(s32)xy.a[0], (s32)xy.a[1], (s32)xy.a[2], (s32)xy.a[3]}),
                  (std::vector<s32>{184 - 896 + 256 * (s32)i, 120 - 154, 256, 154}))
            << i;
        EXPECT_EQ(uv.callee, kQuadUV);
        EXPECT_EQ((std::vector<u32>{uv.a[0], uv.a[1], uv.a[2], uv.a[3]}), (std::vector<u32>{0, 0, 255, 154}));
        EXPECT_EQ(end.callee, kQuadEnd);
        EXPECT_EQ((std::vector<u32>{end.a[0], end.a[1], end.a[2], end.a[3], end.stack[0]}),
                  (std::vector<u32>{1, 0, 0x808080, 0x2C, 95}))
            << "slot 95 of a table of 100";
    }
    EXPECT_EQ((s32)calls[15].a[0] + 256, 184 + 640) << "the strip ends 640 right of the point";
    // The low half is the first matrix element, 0x1000 being 1.0 in the GTE's 4.12 format; the
    // high half is the second element, 0.
    EXPECT_EQ(gte_read_ctrl(&ctx, 0), 0x00001000u) << "the view rotation left in the GTE";
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    every_block_end("panorama", setup, [&] { run(kPanorama); }, [&] {
        std::string s;
        for (const GuestCall& c : calls) s += std::to_string((s32)c.a[0]) + "," + std::to_string((s32)c.a[1]) + " ";
        return s + hex_bytes(kScreen, 4);
    });
    // The eye beyond 16 bits: x - 70000 keeps its low 16 bits (-4464).
    doubles(70000, 0, 0, 100);
    run(kPanorama);
    // The offset -70000 wraps to -70000 + 65536 = -4464, and at distance 16000 this moves the
    // point 71 pixels left, to 113. One pixel of tolerance allows for the rounding of the GTE's
    // division.
    const s32 want = 184 + (-4464 * 256) / 16000;
    EXPECT_NEAR(s16at(kScreen), want, 1);
}

}  // namespace
}  // namespace game_test
