// The model and slot-table loaders on the harness: the name through the real
// sprintf and the stand-in's format, the file loader played (it copies a
// file image to the destination, or to a heap block for 0, and sets the
// last-load size), the fix-ups and texture fills, the lookups, and the
// refusals: a failed load (0 or -1) and files whose records, arrays or slot
// blocks reach past the loaded length write nothing and return 0.
#include <cstring>
#include <random>

#include "mesh/mesh_fixture.h"

namespace game_test {
namespace {

constexpr u32 DEST = 0x80170000u, HEAP = 0x80180000u, NAME = 0x801A0000u, PRE = 0x801A0040u, SUF = 0x801A0080u;

using Bytes = std::vector<u8>;
// Grows the buffer first, with zeros, so a word may be put past the current end. The bytes go in
// host order, which has to be little-endian to match the guest.
void put32(Bytes& b, u32 at, u32 v) {
    if (b.size() < at + 4) b.resize(at + 4);
    std::memcpy(&b[at], &v, 4);
}

// A part record with its arrays: n vertices, m faces.
Bytes part_file(s32 n, s32 m) {
    // The record takes 0x6C bytes, a vertex 8 and a face 16. A negative count is stored as given
    // but sized as 0, since cast to size_t it would ask for an enormous buffer.
    Bytes b(0x6C + 8 * (size_t)std::max(n, 0) + 16 * (size_t)std::max(m, 0), 0x33);
    // The words at +0x44 and +0x4C are the face and vertex addresses. Their fillers are no real
    // addresses, so a loader that leaves one alone is noticed.
    put32(b, 0x40, (u32)m), put32(b, 0x44, 0x11111111u), put32(b, 0x48, (u32)n), put32(b, 0x4C, 0x22222222u);
    return b;
}
Bytes jointed_file(const std::vector<s32>& counts, s32 faces) {
    size_t n = 0;
    for (s32 c : counts) n += (size_t)std::max(c, 0);
    // The faces are not held at 0 as the counts are, so the caller must not pass a negative
    // number.
    Bytes b(0x518 + 8 * n + 16 * (size_t)faces, 0x44);
    // Groups past the given counts get 0. The third word of each group keeps the 0x44 fill, by
    // which a stray write can be seen.
    for (u32 k = 0; k < 20; ++k) put32(b, 0x410 + 12 * k, k < counts.size() ? (u32)counts[k] : 0), put32(b, 0x414 + 12 * k, 0);
    put32(b, 0x500, (u32)faces), put32(b, 0x504, 0);
    return b;
}
// The 64 slot words at 0x1000 hold offsets from the start of the file, with 0 for an empty slot,
// and the blocks begin at 0x1100. They are packed in the order given without padding, so a block
// that is not a multiple of 4 long would misalign the next one.
Bytes slot_table(const std::vector<std::pair<u32, Bytes>>& blocks) {
    Bytes b(0x1100, 0);
    for (const auto& [slot, block] : blocks) {
        put32(b, 0x1000 + 4 * slot, (u32)b.size());
        b.insert(b.end(), block.begin(), block.end());
    }
    return b;
}

class Loaders : public MeshMachine {
protected:
    void SetUp() override {
        MeshMachine::SetUp();
        names();
    }
    void names() {
        poke_text(PRE, "PRE_");
        poke_text(SUF, ".X");
        poke_text(NAME, "MODEL");
        poke32(kPrefixPtr, PRE);
        poke32(kSuffixPtr, SUF);
        let_run(kSprintf);
    }
    // The file loader: the image copied, the size recorded; result -1 or 0
    // when given.
    void file(const Bytes& image, s64 result = 1, u32 size_shown = 0) {
        // A result other than 1 is returned as it stands and nothing is copied or recorded, which
        // plays a failed load. The image is captured by value because callers pass temporaries
        // that are gone by the time the loader runs.
        play(kFileLoad, [this, image, result, size_shown](GameMachine&) {
            loaded_name = text_at(ctx.gpr[4]);
            if (result != 1) {
                ctx.gpr[2] = (u32)result;
                return;
            }
            const u32 at = ctx.gpr[5] ? ctx.gpr[5] : HEAP;
            put_bytes(at, image);
            // A size_shown other than 0 is reported in place of the real length, so a file can
            // look cut short while all its bytes are in RAM.
            poke32(kLastSize, size_shown ? size_shown : (u32)image.size());
            ctx.gpr[2] = at;
        });
    }
    std::string loaded_name;
};

TEST_F(Loaders, JointedModel) {
    const Bytes img = jointed_file({4, 0, 3}, 3);
    auto setup = [&] {
        reset_game();
        gte_on();
        names();
        file(img);
    };
    setup();
    ASSERT_EQ(run(kLoadJointed, {NAME, 0x1FF, DEST}), DEST);
    EXPECT_EQ(loaded_name, "PRE_MODEL.X");
    const GuestCall& load = calls.back();
    EXPECT_EQ((std::vector<u32>{load.a[1], load.a[2], load.a[3]}), (std::vector<u32>{DEST, 0, 0}));
    // The vertices follow the 0x518-byte model. Four of them take 32 bytes and the three of group
    // 2 another 24, so the faces start at v + 56.
    const u32 v = DEST + 0x518;
    EXPECT_EQ(ram32(DEST + 0x414), v);
    EXPECT_EQ(ram32(DEST + 0x414 + 12), v + 32) << "group 1 (empty) = group 2's address";
    EXPECT_EQ(ram32(DEST + 0x414 + 24), v + 32);
    EXPECT_EQ(ram32(DEST + 0x414 + 12 * 19), v + 56);
    EXPECT_EQ(ram32(DEST + 0x504), v + 56) << "faces after group 19";
    for (u32 f = 0; f < 3; ++f) EXPECT_EQ(ram8(v + 56 + 16 * f + 8), 0xFFu) << "low 8 bits of 0x1FF, face " << f;
    // The texture is a single byte at +8 of a face; its neighbour must keep the fill.
    EXPECT_EQ(ram8(v + 56 + 9), 0x44u);
    EXPECT_EQ(ram32(DEST + 0x418), 0x44444444u) << "+8 of a group not written";
    every_block_end("jointed", setup, [&] { run(kLoadJointed, {NAME, 0x1FF, DEST}); },
                    [&] { return hex_bytes(DEST + 0x410, 0x100) + hex_bytes(v + 56, 48); });
}

TEST_F(Loaders, RefusedLoadsWriteNothing) {
    struct Case {
        u32 entry;
        Bytes image;
        s64 result;
        // The sizes shown are one byte short of what the counts need. Four vertices and one face
        // need 0x518 + 32 + 16, so 0x518 + 32 + 15 must be refused.
        u32 size_shown;
        std::vector<u32> args;
        const char* what;
    } cases[] = {
        {kLoadJointed, jointed_file({4}, 1), -1, 0, {NAME, 1, DEST}, "jointed: load failed (-1)"},
        {kLoadJointed, jointed_file({4}, 1), 0, 0, {NAME, 1, DEST}, "jointed: load gave 0"},
        {kLoadJointed, jointed_file({4}, 1), 1, 0x518 + 32 + 15, {NAME, 1, DEST}, "jointed: faces past the end"},
        {kLoadJointed, jointed_file({4, -1}, 1), 1, 0, {NAME, 1, DEST}, "jointed: negative count"},
        {kLoadPlain, Bytes(4, 1), 1, 0, {NAME}, "plain: shorter than 8"},
        {kLoadPlain, Bytes(16, 1), -1, 0, {NAME}, "plain: load failed"},
        {kLoadPart, part_file(3, 2), -1, 0, {NAME, 1}, "part: load failed"},
        {kLoadPart, part_file(3, 2), 1, 0x6C + 24 + 31, {NAME, 1}, "part: faces past the end"},
        {kLoadPart, part_file(-1, 2), 1, 0, {NAME, 1}, "part: negative vertex count"},
        {kLoadBank, slot_table({{0, part_file(1, 1)}, {9, part_file(2, 1)}}), 1, 0x1100 + 0x6C + 24 + 0x6C + 16 + 15,
         {NAME, 1, DEST}, "bank: a slot's faces past the end"},
        {kLoadBank, slot_table({{0, part_file(1, 1)}}), -1, 0, {NAME, 1, DEST}, "bank: load failed"},
        {kLoadBank, Bytes(0x1000, 0), 1, 0, {NAME, 1, DEST}, "bank: no slot table"},
        {kLoadScene, Bytes(0x100, 0), 1, 0, {NAME}, "scene: shorter than its header"},
        {kLoadScene, Bytes(0x20C, 0), -1, 0, {NAME}, "scene: load failed"},
        {kLoadScene, Bytes(0x20C, 0), 0, 0, {NAME}, "scene: load gave 0"},
        {kLoadScene, Bytes(0x20C + 108, 0), 1, 0x20C + 107, {NAME}, "scene: a record past the end"},
        {kLoadJointSlots, slot_table({{3, jointed_file({2}, 1)}}), 1, 0x1100 + 0x518 + 16 + 15, {NAME, DEST},
         "joint slots: faces past the end"},
        {kLoadJointSlots, slot_table({}), -1, 0, {NAME, DEST}, "joint slots: load failed"},
        {kLoadDataSlots, slot_table({{1, Bytes(8, 0)}}), 1, 0x1100 + 7, {NAME, DEST}, "data slots: block past the end"},
        {kLoadDataSlots, slot_table({}), -1, 0, {NAME, DEST}, "data slots: load failed"},
    };
    for (Case& c : cases) {
        // The longer scene images are all zeros, so they get their part count of 1 here; without
        // it no record would reach past the end.
        if (c.entry == kLoadScene && c.image.size() > 0x20C) put32(c.image, 4, 1);
        reset_game();
        gte_on();
        names();
        file(c.image, c.result, c.size_shown);
        // The loader's image already in place, so that any write would show.
        put_bytes(DEST, c.image);
        put_bytes(HEAP, c.image);
        EXPECT_EQ(run(c.entry, c.args), 0u) << c.what;
        EXPECT_EQ(bytes_at(DEST, (u32)c.image.size()), c.image) << c.what;
        // Both places are compared, as some entries load to DEST and the others to the heap block.
        EXPECT_EQ(bytes_at(HEAP, (u32)c.image.size()), c.image) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
    }
    // A misaligned slot block is refused too.
    Bytes bank = slot_table({{0, part_file(1, 1)}});
    put32(bank, 0x1000, 0x1102);
    // The four extra bytes keep the moved block inside the file, which leaves the offset 0x1102 as
    // the one reason to refuse it.
    bank.resize(bank.size() + 4);
    file(bank);
    put_bytes(DEST, bank);
    EXPECT_EQ(run(kLoadBank, {NAME, 1, DEST}), 0u);
    EXPECT_EQ(bytes_at(DEST, (u32)bank.size()), bank);
}

TEST_F(Loaders, PartFilesBanksAndPlainFiles) {
    // Part-record file: vertices at +0x6C, faces 8n after, m texture bytes.
    file(part_file(3, 2));
    ASSERT_EQ(run(kLoadPart, {NAME, 0x10A}), HEAP) << "a new heap block";
    // This loader has no destination argument and passes 0, which makes the file loader choose the
    // block.
    EXPECT_EQ(calls.back().a[1], 0u);
    EXPECT_EQ(ram32(HEAP + 0x4C), HEAP + 0x6C);
    EXPECT_EQ(ram32(HEAP + 0x44), HEAP + 0x6C + 24);
    EXPECT_EQ(ram8(HEAP + 0x6C + 24 + 8), 0x0Au);
    // Faces are 16 bytes apart, so 24 is byte 8 of the second face.
    EXPECT_EQ(ram8(HEAP + 0x6C + 24 + 24), 0x0Au);
    EXPECT_EQ(ram8(HEAP + 0x6C + 24 + 7), 0x33u);
    // Plain file: its first word is its ninth byte's address.
    file(Bytes(8, 5));
    EXPECT_EQ(run(kLoadPlain, {NAME}), HEAP);
    // The address is one past the end of an 8-byte file: a header without data is still accepted,
    // whereas 4 bytes are refused.
    EXPECT_EQ(ram32(HEAP), HEAP + 8);
    EXPECT_EQ(ram32(HEAP + 4), 0x05050505u);
    // Part bank: slots 0 and 5 filled, slot 1 empty.
    const Bytes bank = slot_table({{0, part_file(1, 1)}, {5, part_file(2, 3)}});
    auto setup = [&] {
        reset_game();
        gte_on();
        names();
        file(bank);
    };
    setup();
    ASSERT_EQ(run(kLoadBank, {NAME, 7, DEST}), DEST);
    // Slot 0's block has one vertex and one face, 0x6C + 8 + 16 bytes, and slot 5's block comes
    // straight after it.
    const u32 a = DEST + 0x1100, b = a + 0x6C + 8 + 16;
    EXPECT_EQ(ram32(a + 0x4C), a + 0x6C);
    EXPECT_EQ(ram32(a + 0x44), a + 0x6C + 8);
    EXPECT_EQ(ram32(b + 0x4C), b + 0x6C);
    EXPECT_EQ(ram32(b + 0x44), b + 0x6C + 16);
    for (u32 f = 0; f < 3; ++f) EXPECT_EQ(ram8(b + 0x6C + 16 + 16 * f + 8), 7u) << f;
    every_block_end("bank", setup, [&] { run(kLoadBank, {NAME, 7, DEST}); },
                    [&] { return hex_bytes(a + 0x40, 16) + hex_bytes(b + 0x40, 16) + hex_bytes(b + 0x6C + 16, 48); });
    // Lookups of the bank, and of the slot tables (two identical routines).
    struct Look {
        // Slots run from 0 to 63, so 64 and -1 are out of range. Tables 0 and 0xFFFFFFFF are what
        // a failed load returns, and a lookup in them must give 0 rather than read from there. An
        // empty slot also gives 0, not the table's own address.
        u32 table, slot, want;
    } looks[] = {{DEST, 0, a}, {DEST, 5, b}, {DEST, 1, 0}, {DEST, 63, 0}, {DEST, 64, 0},
                 {DEST, (u32)-1, 0}, {0, 0, 0}, {0xFFFFFFFFu, 0, 0}};
    for (u32 entry : {kBankLookup, kSlotLookup, kSlotLookup2})
        for (const Look& l : looks) EXPECT_EQ(run(entry, {l.table, l.slot}), l.want) << std::hex << entry << " " << l.slot;
}

TEST_F(Loaders, FaceTextureSetters) {
    constexpr u32 F = 0x80190000u;
    struct Case {
        // The offset from the argument to the face count, with the face address in the next word.
        // kSetListTex is handed the list itself, hence 0.
        u32 entry, list_at;
        s32 count;
        u32 written;
    } cases[] = {{kSetPartTex, 0x40, 2, 2}, {kSetJointTex, 0x500, 3, 3}, {kSetListTex, 0, 1, 1},
                 {kSetListTex, 0, 0, 0}, {kSetPartTex, 0x40, -4, 0}};
    for (const Case& c : cases) {
        // Four faces are refilled for each case, so those beyond the count show whether the loop
        // ran too far. A count of -4 must write none.
        put_bytes(F, Bytes(64, 0x66));
        poke32(DEST + c.list_at, (u32)c.count);
        poke32(DEST + c.list_at + 4, F);
        run(c.entry, {DEST, 0x1FE});
        for (u32 f = 0; f < 4; ++f)
            EXPECT_EQ(ram8(F + 16 * f + 8), f < c.written ? 0xFEu : 0x66u) << std::hex << c.entry << " face " << f;
        EXPECT_EQ(ram8(F + 7), 0x66u);
    }
}

TEST_F(Loaders, SceneMeshAndSlotTables) {
    // Three parts (3 vertices, 1 face), (0, 0), (2, 2).
    Bytes scene(0x20C, 0x55);
    put32(scene, 0, 0), put32(scene, 4, 3);
    const s32 counts[3][2] = {{3, 1}, {0, 0}, {2, 2}};
    for (const auto& c : counts) {
        Bytes r(0x6C, 0);
        // The pairs hold vertices first, but the record holds the face count first, at +0x40.
        put32(r, 0x40, (u32)c[1]), put32(r, 0x48, (u32)c[0]);
        scene.insert(scene.end(), r.begin(), r.end());
    }
    // All the arrays come after the last record, in part order with vertices before faces: 24 + 16
    // bytes for part 0, none for part 1, 16 + 32 for part 2.
    scene.resize(scene.size() + 3 * 8 + 16 + 2 * 8 + 2 * 16, 0x77);
    auto setup = [&] {
        reset_game();
        gte_on();
        names();
        file(scene);
    };
    setup();
    ASSERT_EQ(run(kLoadScene, {NAME}), HEAP);
    EXPECT_EQ(loaded_name, "PRE_MODEL.X");
    // From here part 0's faces are at 3 * 8 = 24, part 2's vertices at 24 + 16 = 40 and its faces
    // at 40 + 2 * 8 = 56. The empty part 1 takes no room, so both of its addresses equal part 2's
    // vertices.
    const u32 r0 = HEAP + 0x20C, arrays = r0 + 3 * 108;
    EXPECT_EQ(ram32(HEAP), r0);
    EXPECT_EQ(ram32(r0 + 0x4C), arrays);
    EXPECT_EQ(ram32(r0 + 0x44), arrays + 24);
    EXPECT_EQ(ram32(r0 + 108 + 0x4C), arrays + 40) << "an empty part";
    EXPECT_EQ(ram32(r0 + 108 + 0x44), arrays + 40);
    EXPECT_EQ(ram32(r0 + 216 + 0x4C), arrays + 40) << "the next part's vertices";
    EXPECT_EQ(ram32(r0 + 216 + 0x44), arrays + 56);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    every_block_end("scene", setup, [&] { run(kLoadScene, {NAME}); },
                    [&] { return hex_bytes(HEAP, 8) + hex_bytes(r0 + 0x40, 16) + hex_bytes(r0 + 216 + 0x40, 16); });
    // No parts (0 or negative): only the first record's address.
    for (u32 n : {0u, (u32)-2}) {
        Bytes none(0x20C, 0x55);
        put32(none, 4, n);
        file(none);
        ASSERT_EQ(run(kLoadScene, {NAME}), HEAP);
        EXPECT_EQ(ram32(HEAP), HEAP + 0x20C);
        EXPECT_EQ(ram32(HEAP + 8), 0x55555555u);
    }
    // Jointed-model slots: every slot empty writes nothing; a model whose 20
    // counts are 0 points every group and the faces at +0x518.
    const Bytes empty = slot_table({});
    file(empty);
    put_bytes(DEST, Bytes(0x1200, 0x99));
    // A table with no filled slot is a good file, so the address is returned and not 0.
    EXPECT_EQ(run(kLoadJointSlots, {NAME, DEST}), DEST);
    EXPECT_EQ(bytes_at(DEST + 0x1000, 0x100), Bytes(0x100, 0));
    EXPECT_EQ(ram32(DEST + 0x1100), 0x99999999u);
    const Bytes joints = slot_table({{3, jointed_file({}, 0)}, {4, jointed_file({2, 1}, 1)}});
    file(joints);
    EXPECT_EQ(run(kLoadJointSlots, {NAME, DEST}), DEST);
    EXPECT_EQ(calls.back().a[1], DEST);
    // The model in slot 3 has neither vertices nor faces, so it is exactly 0x518 bytes and slot
    // 4's model follows it.
    const u32 b3 = DEST + 0x1100, b4 = b3 + 0x518;
    for (u32 k = 0; k < 20; ++k) EXPECT_EQ(ram32(b3 + 0x414 + 12 * k), b3 + 0x518) << k;
    EXPECT_EQ(ram32(b3 + 0x504), b3 + 0x518);
    EXPECT_EQ(ram32(b4 + 0x414), b4 + 0x518);
    EXPECT_EQ(ram32(b4 + 0x414 + 12), b4 + 0x518 + 16);
    EXPECT_EQ(ram32(b4 + 0x504), b4 + 0x518 + 24);
    EXPECT_EQ(run(kSlotLookup, {DEST, 4}), b4);
    EXPECT_EQ(run(kSlotLookup2, {DEST, 4}), b4);
    // Data blocks: each block's first word is its data's address.
    const Bytes blocks = slot_table({{0, Bytes(12, 1)}, {2, Bytes(8, 2)}});
    file(blocks);
    EXPECT_EQ(run(kLoadDataSlots, {NAME, 0}), HEAP);
    // A data block starts with 8 bytes, of which the first word receives the address of what
    // follows them. Slot 2's block is at 0x1100 + 12 = 0x110C, so its word must hold 0x1114.
    EXPECT_EQ(ram32(HEAP + 0x1100), HEAP + 0x1108);
    EXPECT_EQ(ram32(HEAP + 0x1104), 0x01010101u);
    EXPECT_EQ(ram32(HEAP + 0x110C), HEAP + 0x1114);
}

// Files of random counts and lengths, near the exact size and past it: every
// loader either accepts a file and then writes only inside it, or refuses it;
// the guard bytes after the loaded length never change.
TEST_F(Loaders, RandomFilesStayInsideTheirLength) {
    // The fixed seed gives the same files on each run, so a failing round can be repeated.
    std::mt19937 rng(73);
    auto count = [&](u32 typical) -> u32 {
        const u32 r = rng() % 16;
        if (r == 0) return 0xFFFFFFFFu - rng() % 4;  // negative
        // Sixteen times 0x10000000 is 2^32, which is 0 in 32 bits. A loader that multiplied the
        // count without minding the overflow would take such a file for a short one.
        if (r == 1) return 0x10000000u + rng() % 0x1000;
        return rng() % (typical + 1);
    };
    constexpr u32 kGuard = 0x400;
    u32 accepted = 0, refused = 0;
    for (int round = 0; round < 240; ++round) {
        const int kind = round % 6;
        Bytes img;
        u32 entry = 0;
        std::vector<u32> args;
        if (kind == 0) {  // scene mesh
            const u32 n = count(4);
            img.assign(0x20C, 0), put32(img, 4, n);
            u64 arrays = 0;
            // Counts can be huge, so at most 8 records are really built, and the 64-bit sum above
            // cannot wrap as they are added.
            for (u32 k = 0; k < std::min<u32>(n, 8); ++k) {
                Bytes r(0x6C, 0);
                const u32 vc = count(6), fc = count(6);
                put32(r, 0x48, vc), put32(r, 0x40, fc);
                arrays += 8ull * vc + 16ull * fc;
                img.insert(img.end(), r.begin(), r.end());
            }
            // The arrays are cut at 0x800 bytes; a file whose counts claim more is then too short
            // for them.
            img.resize(img.size() + (size_t)std::min<u64>(arrays, 0x800), 0x5C);
            entry = kLoadScene, args = {NAME};
        } else if (kind == 1 || kind == 2) {  // jointed model, jointed-model slots
            Bytes m(0x518, 0);
            u64 arrays = 0;
            for (u32 k = 0; k < 20; ++k) {
                // About three groups in four stay empty, so that 20 random counts do not nearly
                // always make a file to refuse.
                const u32 c = rng() % 4 == 0 ? count(3) : 0;
                put32(m, 0x410 + 12 * k, c);
                arrays += 8ull * c;
            }
            const u32 fc = count(4);
            put32(m, 0x500, fc);
            m.resize(m.size() + (size_t)std::min<u64>(arrays + 16ull * fc, 0x800), 0x5C);
            if (kind == 1) {
                img = m, entry = kLoadJointed, args = {NAME, 3, DEST};
            } else {
                img = slot_table({{rng() % 64, m}}), entry = kLoadJointSlots, args = {NAME, DEST};
                // One file in four gets a random offset in a random slot, which may be misaligned,
                // point back into the table or lie past the end.
                if (rng() % 4 == 0) put32(img, 0x1000 + 4 * (rng() % 64), rng() % 0x3000);
            }
        } else if (kind == 3 || kind == 4) {  // part record, part bank
            Bytes r = part_file(2, 2);
            put32(r, 0x48, count(5)), put32(r, 0x40, count(5));
            if (kind == 3) {
                img = r, entry = kLoadPart, args = {NAME, 3};
            } else {
                img = slot_table({{rng() % 64, r}}), entry = kLoadBank, args = {NAME, 3, DEST};
                if (rng() % 4 == 0) put32(img, 0x1000 + 4 * (rng() % 64), rng() % 0x1400);
            }
        } else {  // data blocks
            img = slot_table({{rng() % 64, Bytes(8 + rng() % 16, 1)}});
            if (rng() % 2 == 0) put32(img, 0x1000 + 4 * (rng() % 64), rng() % 0x1200);
            entry = kLoadDataSlots, args = {NAME, DEST};
        }
        // The length near the image's own: shorter, exact or longer.
        const s32 delta = (s32)(rng() % 41) - 20;
        const u32 len = (u32)std::max<s32>(4, (s32)img.size() + delta);
        // Cuts the file or pads it, by up to 20 bytes either way.
        img.resize(len, 0x5C);
        reset_game();
        gte_on();
        names();
        file(img);
        // Loaders called without a destination put the file at HEAP, so the guard and the expected
        // result have to move there.
        const u32 at = args.size() > 1 && args.back() == DEST ? DEST : HEAP;
        // The guard starts right at the loaded length, and the copied image is exactly that long,
        // so a change here comes from the loader itself.
        put_bytes(at + len, Bytes(kGuard, 0xA5));
        const u32 v = run(entry, args);
        EXPECT_EQ(bytes_at(at + len, kGuard), Bytes(kGuard, 0xA5)) << "round " << round << " kind " << kind;
        EXPECT_TRUE(v == 0 || v == at) << "round " << round;
        (v ? accepted : refused)++;
    }
    // Without both floors the test could pass with nearly all files refused, or nearly all
    // accepted, and prove little.
    EXPECT_GT(accepted, 40u);
    EXPECT_GT(refused, 40u);
}

TEST_F(Loaders, ResumedAtEveryBlockEnd) {
    const Bytes bank = slot_table({{0, part_file(1, 1)}, {5, part_file(2, 3)}});
    struct Case {
        u32 entry;
        Bytes image;
        // The three setter rows reach the same face list in slot 0's block by different bases: the
        // record, the record + 0x40, and an address 0x4C0 before the record, since +0x500 from
        // there is again record + 0x40.
        std::vector<u32> args;
        u32 at, n;
        const char* what;
    } cases[] = {
        {kLoadPlain, Bytes(16, 5), {NAME}, HEAP, 16, "plain"},
        {kLoadPart, part_file(3, 2), {NAME, 9}, HEAP, 0x6C + 24 + 32, "part record"},
        {kLoadJointSlots, slot_table({{3, jointed_file({2, 1}, 1)}}), {NAME, DEST}, DEST + 0x1100, 0x518, "joint slots"},
        {kLoadDataSlots, slot_table({{0, Bytes(12, 1)}, {2, Bytes(8, 2)}}), {NAME, DEST}, DEST + 0x1100, 24, "data slots"},
        {kSetPartTex, bank, {DEST + 0x1100, 4}, DEST + 0x1100, 0x6C + 24, "part texture setter"},
        {kSetListTex, bank, {DEST + 0x1100 + 0x40, 6}, DEST + 0x1100, 0x6C + 24, "face list texture setter"},
        {kSetJointTex, bank, {DEST + 0x1100 - 0x4C0, 8}, DEST + 0x1100, 0x6C + 24, "jointed model texture setter"},
        {kBankLookup, bank, {DEST, 5}, DEST, 4, "bank lookup"},
        {kSlotLookup, bank, {DEST, 1}, DEST, 4, "slot lookup"},
        {kSlotLookup2, bank, {DEST, 0}, DEST, 4, "second slot lookup"},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            reset_game();
            gte_on();
            names();
            file(c.image);
            // The setters and lookups load nothing themselves, so the bank is put in RAM by hand,
            // along with the face address a loader would have filled in: one vertex after the
            // record, at 0x6C + 8.
            if (c.entry != kLoadPlain && c.entry != kLoadPart && c.entry != kLoadJointSlots && c.entry != kLoadDataSlots) {
                put_bytes(DEST, c.image);
                poke32(DEST + 0x1100 + 0x44, DEST + 0x1100 + 0x6C + 8);
            }
        };
        // The result register is part of the text because a lookup's answer is not in the bytes
        // compared.
        every_block_end(c.what, setup, [&] { run(c.entry, c.args); },
                        [&] { return hex_bytes(c.at, c.n) + " v0 " + std::to_string(v0()); });
    }
}

}  // namespace
}  // namespace game_test
