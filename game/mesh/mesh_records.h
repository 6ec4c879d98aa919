// The records the 3D renderer shares between its loaders, its vertex and
// projection stages, its packet generator and its pose, with the guest words
// they live in, and the length checks of the model loaders.
//
//   ShortVector (8 bytes): s16 x, y, z and a fourth halfword that nothing here
//     gives a meaning (8-byte copies carry it along).
//   TransformMatrix (32 bytes): nine s16 rotation elements in 4.12, element
//     [i][j] at +6i+2j (its first five words load into the GTE's rotation
//     registers), a pad halfword at +0x12, s32 translation at +0x14/+0x18/+0x1C.
//   MeshFaceList (8 bytes): s32 face count, u32 address of the first face.
//   MeshFace (16 bytes): u16 vertex indices +0/+2/+4, u16 flags +6 (bit 1:
//     double-sided), texture number byte +8, U/V byte pairs +10/+12/+14.
//   ScreenVertex (12 bytes): s16 X +0, s16 Y +2, u32 depth +4; +8 unused.
//   ViewRecord: whole-unit eye +0x18/+0x1C/+0x20, view matrix +0x3C (its
//     translation words +0x50/+0x54/+0x58).
//   PartRecord (108 bytes): matrix +0x20, face list +0x40, vertex count +0x48,
//     vertex address +0x4C, flags +0x54 (bit 0: fixed far slot, bit 1: bounds
//     and hit-list entry), bounds +0x58..+0x5E, middle depth +0x60; in a file
//     its vertices follow at +0x6C and its faces after them.
//   SceneMesh (part model file): +0 address of the first record (file +
//     0x20C), +4 s32 part count; the records from +0x20C, then each part's
//     vertices and faces in record order.
//   Slot table file (part bank, jointed-model and data-block tables): 64
//     offsets at +0x1000, 0 = empty slot; a block lies at file + offset.
//   JointModel (0x518-byte header): joint k at +0x34k (offset +0, position
//     +8, angle bytes +0x10, matrix +0x14), vertex group k at +0x410 + 12k
//     (s32 count, u32 address), face list +0x500, root angles +0x508, root
//     position +0x510; the groups' vertices from +0x518, then the faces.
//   DataBlock: +0 its data address (block + 8), data from +8.
#pragma once

#include "game/main/loader_kit.h"

namespace psx_kit {

// Guest words of the renderer.
constexpr u32 kMeshScene = 0x8007BB38u;          // scene_mesh
constexpr u32 kMeshDrawFlags = 0x8008BA70u;      // part_draw_flags, one word per part
constexpr u32 kMeshHitList = 0x80090CF8u;        // hit_list, 32-byte entries
constexpr u32 kMeshHitCount = 0x8007BAACu;       // hit_list_count
constexpr u32 kMeshScreen = 0x80091FF8u;         // screen_vertex_table, 12-byte entries
constexpr u32 kMeshWorld = 0x80093768u;          // world_vertex_table, 8-byte entries
constexpr u32 kMeshWorldCount = 0x8007BB88u;     // world_vertex_count
constexpr u32 kMeshView = 0x8007BB7Cu;           // current_view
constexpr u32 kMeshTexPages = 0x8007BBA8u;       // texture_page_ids
constexpr u32 kMeshTexCluts = 0x80084F90u;       // texture_clut_ids
constexpr u32 kMeshNameFormat = 0x8007A920u;     // model_name_format
constexpr u32 kMeshNamePrefix = 0x8007BB80u;     // data_name_prefix_ptr
constexpr u32 kMeshNameSuffix = 0x8007BB84u;     // data_name_suffix_ptr

// The room of the tables: the hit list holds 136 entries before the view
// record, part_draw_flags 264 words, and one projection pass may gather 497
// vertices (its groups of three then end at entry 497 of both tables).
constexpr s32 kMeshHitRoom = 136, kMeshPartRoom = 264, kMeshVertexRoom = 497;

// Routines the renderer calls.
constexpr u32 kMeshFnVertexStage = 0x80021C1Cu, kMeshFnProject = 0x80021DF8u, kMeshFnPackets = 0x80021F38u;
constexpr u32 kMeshFnTransform = 0x80022BBCu, kMeshFnSetTrans = 0x80022C5Cu, kMeshFnProduct = 0x80022C80u,
              kMeshFnAngleBytes = 0x80022D74u, kMeshFnAngles = 0x80022DC0u;
constexpr u32 kMeshFnRotation = 0x8002E558u, kMeshFnSprintf = 0x8002830Cu, kMeshFnLoad = 0x8001034Cu;

// GTE commands: MVMVA sf 1, lm 0, mx RT, cv none, with v = V0 or v = IR;
// RTPT sf 1, lm 0.
constexpr u32 kMvmvaV0 = 0x4A086012u, kMvmvaIr = 0x4A09E012u, kRtpt = 0x4A280030u;

// ---------------------------------------------------------------------------
// Length checks of the loaders. A loaded file is refused (v0 := 0, as for a
// failed load) when the load gave 0 or -1, or when a record, array or slot
// block that the fix-ups would follow lies, wholly or in part, outside the
// loaded length (the last-load size word); a negative count places the
// arrays after it before their record and is refused likewise, as is a slot
// block that is not word-aligned. Each check runs as one straight stretch of
// guest loads through the kit (no block end), reading the counts the fix-ups
// read next; it uses t8 and t9.
namespace mesh_check {

inline u32 ld(CPUState* c, u32 a) {
    lw(c, T8, ZERO, (s32)a);
    return c->gpr[T8];
}
// The loaded length, and whether the result is a file at all.
inline bool loaded(CPUState* c, u32 f, u64& len) {
    nop(c);
    if (f == 0 || f == 0xFFFFFFFFu) return false;
    len = ld(c, kLdLastSize);
    return true;
}
// An array of n elements of size bytes from offset at (advanced past it).
inline bool array(CPUState* c, u64& at, u32 n, u32 size, u64 len) {
    nop(c);
    at += (u64)n * size;
    return at <= len;
}
// A part record at offset r of file f with its vertices and faces after it.
inline bool part_record(CPUState* c, u32 f, u64 r, u64 len) {
    nop(c);
    if ((r & 3u) != 0 || r + 0x6C > len) return false;
    u64 at = r + 0x6C;
    const u32 vc = ld(c, f + (u32)r + 0x48), fc = ld(c, f + (u32)r + 0x40);
    return array(c, at, vc, 8, len) && array(c, at, fc, 16, len);
}
// A jointed model at offset b: header, the twenty groups' vertices, the faces.
inline bool jointed(CPUState* c, u32 f, u64 b, u64 len) {
    nop(c);
    if ((b & 3u) != 0 || b + 0x518 > len) return false;
    u64 at = b + 0x518;
    for (u32 k = 0; k < 20; ++k)
        if (!array(c, at, ld(c, f + (u32)b + 0x410 + 12 * k), 8, len)) return false;
    return array(c, at, ld(c, f + (u32)b + 0x500), 16, len);
}
// A slot table: its 64 offsets inside the file, each non-empty slot's block
// accepted by block().
template <class Block>
inline bool slots(CPUState* c, u32 f, u64 len, Block block) {
    if (len < 0x1100) return false;
    for (u32 i = 0; i < 64; ++i) {
        const u32 w = ld(c, f + 0x1000 + 4 * i);
        if (w != 0 && !block(w)) return false;
    }
    return true;
}
// The slot word at table + 0x1000 + 4 x slot (addr = table + 4 x slot): read
// only for a loaded table (a0 not 0 or -1) and a slot a1 within 0-63, else 0.
inline void slot_word(CPUState* c, u32 rt, u32 addr) {
    const u32 table = c->gpr[A0], slot = c->gpr[A1];
    if (table == 0 || table == 0xFFFFFFFFu || slot >= 64) {
        set(c, rt, 0);
        psx_cyc_step(c, bit(rt));
        return;
    }
    lw(c, rt, addr, 0x1000);
}
// The verdict: v0 stays the file, or becomes 0.
inline void verdict(CPUState* c, bool ok) {
    if (!ok) set(c, V0, 0);
    psx_cyc_step(c, bit(V0));
}

// Scene mesh file: header, records, each part's arrays in record order.
inline void scene_mesh(CPUState* c) {
    const u32 f = c->gpr[V0];
    u64 len;
    bool ok = loaded(c, f, len) && len >= 0x20C;
    if (ok) {
        const s32 n = (s32)ld(c, f + 4);
        u64 at = 0x20C;
        if (n > 0) ok = array(c, at, (u32)n, 0x6C, len);
        for (s32 k = 0; ok && k < n; ++k) {
            const u32 r = f + 0x20C + 0x6C * (u32)k;
            ok = array(c, at, ld(c, r + 0x48), 8, len) && array(c, at, ld(c, r + 0x40), 16, len);
        }
    }
    verdict(c, ok);
}
// Single part-record file.
inline void part_file(CPUState* c) {
    const u32 f = c->gpr[V0];
    u64 len;
    verdict(c, loaded(c, f, len) && part_record(c, f, 0, len));
}
// Jointed-model file.
inline void jointed_file(CPUState* c) {
    const u32 f = c->gpr[V0];
    u64 len;
    verdict(c, loaded(c, f, len) && jointed(c, f, 0, len));
}
// A file whose first word receives the address of its ninth byte.
inline void plain_file(CPUState* c) {
    const u32 f = c->gpr[V0];
    u64 len;
    verdict(c, loaded(c, f, len) && len >= 8);
}
// Part bank: a slot table of part records.
inline void part_bank(CPUState* c) {
    const u32 f = c->gpr[V0];
    u64 len;
    verdict(c, loaded(c, f, len) && slots(c, f, len, [&](u32 w) { return part_record(c, f, w, len); }));
}
// Slot table of jointed models.
inline void jointed_slots(CPUState* c) {
    const u32 f = c->gpr[V0];
    u64 len;
    verdict(c, loaded(c, f, len) && slots(c, f, len, [&](u32 w) { return jointed(c, f, w, len); }));
}
// Slot table of data blocks (an 8-byte head each).
inline void data_slots(CPUState* c) {
    const u32 f = c->gpr[V0];
    u64 len;
    verdict(c, loaded(c, f, len) &&
                   slots(c, f, len, [&](u32 w) { return (w & 3u) == 0 && (u64)w + 8 <= len; }));
}

}  // namespace mesh_check
}  // namespace psx_kit
