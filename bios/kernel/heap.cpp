// Kernel heaps: two free lists of blocks in ascending address order, rooted at
// 0x6544 (first heap) and 0x6540 (second heap) and ended by the marker 0x6538.
// Every block starts with an 8-byte header (next, size); callers hold header +
// 8. Allocation is best fit (the lowest of equal sizes, an exact fit ends the
// walk) and splits; release links the block back in order and merges it with
// touching neighbours; reallocation shrinks or grows in place and otherwise
// moves. Kernel-image code at 0x2088-0x25E7 and 0x275C.
//
// Requests whose rounding wraps (above 0xFFFFFFF0 bytes) and zero-filled
// requests whose element product does not fit in 32 bits get 0; a root of 0
// (a heap never initialised) counts as an empty heap.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

constexpr u32 kMarker = 0x6538;

// RAM address of a kernel-image resume alias.
constexpr u32 ram_of(u32 alias) { return alias - 0xBFC1E4D4u + 0x500u; }

// dst (v1 unless named) = the root word of heap selector `sel` (0x6544 for
// 0, else 0x6540), without a branch; t0 is scratch.
inline void root_of(CPUState* ctx, u32 sel, u32 dst = V1) {
    sltu(ctx, T0, ZERO, sel);
    sll(ctx, T0, T0, 2);
    li(ctx, dst, 0x6544);
    subu(ctx, dst, dst, T0);
}

}  // namespace

#define KBRANCH(t, hex, next_hex) PSX_BRANCH_AT((t), hex, ram_of(0x##hex##u), ram_of(0x##next_hex##u))
#define KGOTO(hex) PSX_GOTO_AT(hex, ram_of(0x##hex##u))
#define KAT(hex, k) (ram_of(0x##hex##u) + 4u * (k))

// Allocate: a0 = bytes, a1 = heap selector; v0 = payload or 0. Registers:
// t0 current block, t1 the word that links to it, a2 best, a3 the word that
// links to the best, t2 the best's size, v0 and v1 scratch (v0 holds the end
// marker at the walk's head).
PSX_BIOS_ROUTINE(00002088, 0x128) {
    PSX_BIOS_ENTRY(00002088) {
        PSX_RESUME_AT(BFC20064);
        PSX_RESUME_AT(BFC20070);
        PSX_RESUME_AT(BFC20090);
        PSX_RESUME_AT(BFC20098);
        PSX_RESUME_AT(BFC200A0);
        PSX_RESUME_AT(BFC200A8);
        PSX_RESUME_AT(BFC200B8);
        PSX_RESUME_AT(BFC200C0);
        PSX_RESUME_AT(BFC200C8);
        PSX_RESUME_AT(BFC200CC);
        PSX_RESUME_AT(BFC200D4);
        PSX_RESUME_AT(BFC200DC);
        PSX_RESUME_AT(BFC200E8);
        PSX_RESUME_AT(BFC200FC);
        PSX_RESUME_AT(BFC20104);
        PSX_RESUME_AT(BFC20118);
        PSX_RESUME_AT(BFC2011C);
        PSX_RESUME_AT(BFC20130);
        PSX_RESUME_AT(BFC20138);
        PSX_RESUME_AT(BFC20144);
        PSX_RESUME_AT(BFC2014C);
        PSX_RESUME_AT(BFC20160);
        PSX_RESUME_AT(BFC20168);
        PSX_RESUME_AT(BFC20170);
        PSX_RESUME_AT(BFC2017C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2088u, 2);
    li(ctx, V0, -16);                            // 2088 0xFFFFFFF0
    sltu(ctx, V0, V0, A0);                       // a request that wraps
PSX_LABEL(BFC20064):
    PSX_KERNEL_BLOCK(0x2090u, 3);  // BFC20064
    addiu(ctx, A0, A0, 15);
    {
        const bool t = bne(ctx, V0, ZERO);
        li(ctx, V0, -8);
        KBRANCH(t, BFC20170, BFC20070);
    }
PSX_LABEL(BFC20070):
    PSX_KERNEL_BLOCK(0x209Cu, 8);  // BFC20070
    and_(ctx, A0, A0, V0);                       // need = (n + 15) & ~7
    root_of(ctx, A1, T1);                        // the root links to the first block
    lw(ctx, T0, T1, 0);
    move(ctx, A2, ZERO);                         // no best yet
    move(ctx, T2, ZERO);
PSX_LABEL(BFC20090):
    PSX_KERNEL_BLOCK(0x20BCu, 2);  // BFC20090
    {
        const bool t = beq(ctx, T0, ZERO);       // a heap never initialised
        nop(ctx);
        KBRANCH(t, BFC200FC, BFC20098);
    }
PSX_LABEL(BFC20098):
    PSX_KERNEL_BLOCK(0x20C4u, 2);  // BFC20098
    li(ctx, V0, (s32)kMarker);                   // walk head
    nop(ctx);
PSX_LABEL(BFC200A0):
    PSX_KERNEL_BLOCK(0x20CCu, 2);  // BFC200A0
    {
        const bool t = beq(ctx, T0, V0);
        nop(ctx);
        KBRANCH(t, BFC200FC, BFC200A8);
    }
PSX_LABEL(BFC200A8):
    PSX_KERNEL_BLOCK(0x20D4u, 4);  // BFC200A8
    lw(ctx, V0, T0, 4);                          // size
    nop(ctx);
    sltu(ctx, V1, V0, A0);
    nop(ctx);
PSX_LABEL(BFC200B8):
    PSX_KERNEL_BLOCK(0x20E4u, 2);  // BFC200B8
    {
        const bool t = bne(ctx, V1, ZERO);       // too small
        nop(ctx);
        KBRANCH(t, BFC200E8, BFC200C0);
    }
PSX_LABEL(BFC200C0):
    PSX_KERNEL_BLOCK(0x20ECu, 2);  // BFC200C0
    {
        const bool t = beq(ctx, A2, ZERO);       // first fit so far
        sltu(ctx, V1, V0, T2);
        KBRANCH(t, BFC200D4, BFC200C8);
    }
PSX_LABEL(BFC200C8):
    PSX_KERNEL_BLOCK(0x20F4u, 1);  // BFC200C8
    nop(ctx);
PSX_LABEL(BFC200CC):
    PSX_KERNEL_BLOCK(0x20F8u, 2);  // BFC200CC
    {
        const bool t = beq(ctx, V1, ZERO);       // not strictly smaller: keep the best
        nop(ctx);
        KBRANCH(t, BFC200E8, BFC200D4);
    }
PSX_LABEL(BFC200D4):
    PSX_KERNEL_BLOCK(0x2100u, 2);  // BFC200D4
    move(ctx, A2, T0);                           // new best
    move(ctx, A3, T1);
PSX_LABEL(BFC200DC):
    PSX_KERNEL_BLOCK(0x2108u, 3);  // BFC200DC
    move(ctx, T2, V0);
    {
        const bool t = beq(ctx, T2, A0);         // an exact fit ends the walk
        nop(ctx);
        KBRANCH(t, BFC200FC, BFC200E8);
    }
PSX_LABEL(BFC200E8):
    PSX_KERNEL_BLOCK(0x2114u, 5);  // BFC200E8
    move(ctx, T1, T0);                           // on to the next block
    nop(ctx);
    nop(ctx);
    j(ctx);
    lw(ctx, T0, T0, 0);
    KGOTO(BFC20098);
PSX_LABEL(BFC200FC):
    PSX_KERNEL_BLOCK(0x2128u, 2);  // BFC200FC walk done
    {
        const bool t = beq(ctx, A2, ZERO);       // nothing fits
        nop(ctx);
        KBRANCH(t, BFC20170, BFC20104);
    }
PSX_LABEL(BFC20104):
    PSX_KERNEL_BLOCK(0x2130u, 5);  // BFC20104
    lw(ctx, V0, A2, 0);                          // the best's next
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, T2, A0);
        nop(ctx);
        KBRANCH(t, BFC20130, BFC20118);
    }
PSX_LABEL(BFC20118):
    PSX_KERNEL_BLOCK(0x2144u, 1);  // BFC20118
    sw(ctx, KAT(BFC20118, 0), V0, A3, 0);        // exact: unlinked whole
PSX_LABEL(BFC2011C):
    PSX_KERNEL_BLOCK(0x2148u, 5);  // BFC2011C
    nop(ctx);
    nop(ctx);
    nop(ctx);
    j(ctx);
    nop(ctx);
    KGOTO(BFC20160);
PSX_LABEL(BFC20130):
    PSX_KERNEL_BLOCK(0x215Cu, 2);  // BFC20130 the remainder
    addu(ctx, V1, A2, A0);
    sw(ctx, KAT(BFC20130, 1), V0, V1, 0);
PSX_LABEL(BFC20138):
    PSX_KERNEL_BLOCK(0x2164u, 3);  // BFC20138
    subu(ctx, V0, T2, A0);
    sw(ctx, KAT(BFC20138, 1), V0, V1, 4);
    sw(ctx, KAT(BFC20138, 2), V1, A3, 0);        // takes the best's place
PSX_LABEL(BFC20144):
    PSX_KERNEL_BLOCK(0x2170u, 2);  // BFC20144
    move(ctx, A1, ZERO);
    nop(ctx);
PSX_LABEL(BFC2014C):
    PSX_KERNEL_BLOCK(0x2178u, 5);  // BFC2014C
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
PSX_LABEL(BFC20160):
    PSX_KERNEL_BLOCK(0x218Cu, 2);  // BFC20160 the best's size
    sw(ctx, KAT(BFC20160, 0), A0, A2, 4);
    nop(ctx);
PSX_LABEL(BFC20168):
    PSX_KERNEL_BLOCK(0x2194u, 2);  // BFC20168
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, V0, A2, 8);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC20170):
    PSX_KERNEL_BLOCK(0x219Cu, 3);  // BFC20170 no block: 0
    move(ctx, V0, ZERO);
    nop(ctx);
    nop(ctx);
PSX_LABEL(BFC2017C):
    PSX_KERNEL_BLOCK(0x21A8u, 2);  // BFC2017C
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Release: a0 = pointer or 0, a1 = heap selector. Registers: v1 the root
// word, a0 the block, t0 its size, a2 the free block before it (the root word
// itself when the list is empty), a3 the one after it, v0 the end marker
// through the walk, a1 the comparisons.
PSX_BIOS_ROUTINE(000021B0, 0x158) {
    PSX_BIOS_ENTRY(000021B0) {
        PSX_RESUME_AT(BFC2018C);
        PSX_RESUME_AT(BFC20198);
        PSX_RESUME_AT(BFC201AC);
        PSX_RESUME_AT(BFC201B0);
        PSX_RESUME_AT(BFC201B8);
        PSX_RESUME_AT(BFC201CC);
        PSX_RESUME_AT(BFC201D4);
        PSX_RESUME_AT(BFC201DC);
        PSX_RESUME_AT(BFC201E8);
        PSX_RESUME_AT(BFC201F4);
        PSX_RESUME_AT(BFC20208);
        PSX_RESUME_AT(BFC20210);
        PSX_RESUME_AT(BFC2021C);
        PSX_RESUME_AT(BFC20228);
        PSX_RESUME_AT(BFC20230);
        PSX_RESUME_AT(BFC20244);
        PSX_RESUME_AT(BFC20254);
        PSX_RESUME_AT(BFC20270);
        PSX_RESUME_AT(BFC2027C);
        PSX_RESUME_AT(BFC20298);
        PSX_RESUME_AT(BFC2029C);
        PSX_RESUME_AT(BFC202A4);
        PSX_RESUME_AT(BFC202B8);
        PSX_RESUME_AT(BFC202CC);
        PSX_RESUME_AT(BFC202D4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x21B0u, 2);
    {
        const bool t = beq(ctx, A0, ZERO);       // 21B0 pointer 0
        addiu(ctx, A0, A0, -8);                  // the header
        KBRANCH(t, BFC202CC, BFC2018C);
    }
PSX_LABEL(BFC2018C):
    PSX_KERNEL_BLOCK(0x21B8u, 3);  // BFC2018C
    sltu(ctx, T0, ZERO, A1);
    sll(ctx, T0, T0, 2);
    li(ctx, V1, 0x6544);
PSX_LABEL(BFC20198):
    PSX_KERNEL_BLOCK(0x21C4u, 5);  // BFC20198
    subu(ctx, V1, V1, T0);                       // the root word
    lw(ctx, A2, V1, 0);
    li(ctx, V0, (s32)kMarker);
    {
        const bool t = beq(ctx, A2, V0);         // empty list
        lw(ctx, T0, A0, 4);                      // the block's size
        KBRANCH(t, BFC20228, BFC201AC);
    }
PSX_LABEL(BFC201AC):
    PSX_KERNEL_BLOCK(0x21D8u, 1);  // BFC201AC
    sltu(ctx, A1, A0, A2);                       // below the first free block
PSX_LABEL(BFC201B0):
    PSX_KERNEL_BLOCK(0x21DCu, 2);  // BFC201B0
    {
        const bool t = beq(ctx, A2, ZERO);       // a heap never initialised
        nop(ctx);
        KBRANCH(t, BFC202CC, BFC201B8);
    }
PSX_LABEL(BFC201B8):
    PSX_KERNEL_BLOCK(0x21E4u, 5);  // BFC201B8 walk step
    lw(ctx, A3, A2, 0);
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, A1, ZERO);
        nop(ctx);
        KBRANCH(t, BFC20270, BFC201CC);
    }
PSX_LABEL(BFC201CC):
    PSX_KERNEL_BLOCK(0x21F8u, 2);  // BFC201CC
    {
        const bool t = beq(ctx, A3, V0);         // after the last free block
        nop(ctx);
        KBRANCH(t, BFC201F4, BFC201D4);
    }
PSX_LABEL(BFC201D4):
    PSX_KERNEL_BLOCK(0x2200u, 2);  // BFC201D4
    sltu(ctx, A1, A0, A3);
    nop(ctx);
PSX_LABEL(BFC201DC):
    PSX_KERNEL_BLOCK(0x2208u, 3);  // BFC201DC
    nop(ctx);
    {
        const bool t = bne(ctx, A1, ZERO);       // between two free blocks
        nop(ctx);
        KBRANCH(t, BFC20230, BFC201E8);
    }
PSX_LABEL(BFC201E8):
    PSX_KERNEL_BLOCK(0x2214u, 3);  // BFC201E8
    nop(ctx);
    j(ctx);                                      // on (a1 is 0 there)
    move(ctx, A2, A3);
    KGOTO(BFC201B8);
PSX_LABEL(BFC201F4):
    PSX_KERNEL_BLOCK(0x2220u, 5);  // BFC201F4 after the last free block
    lw(ctx, V1, A2, 4);
    nop(ctx);
    addu(ctx, A1, A2, V1);
    {
        const bool t = bne(ctx, A1, A0);
        addu(ctx, V1, V1, T0);
        KBRANCH(t, BFC20210, BFC20208);
    }
PSX_LABEL(BFC20208):
    PSX_KERNEL_BLOCK(0x2234u, 2);  // BFC20208
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, KAT(BFC20208, 1), V1, A2, 4);    // the one before absorbs it
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC20210):
    PSX_KERNEL_BLOCK(0x223Cu, 3);  // BFC20210 linked last
    sw(ctx, KAT(BFC20210, 0), V0, A0, 0);
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, KAT(BFC20210, 2), A0, A2, 0);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC2021C):
    PSX_KERNEL_BLOCK(0x2248u, 3);  // BFC2021C linked between them
    sw(ctx, KAT(BFC2021C, 0), A3, A0, 0);
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, KAT(BFC2021C, 2), A0, A2, 0);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC20228):
    PSX_KERNEL_BLOCK(0x2254u, 2);  // BFC20228 the only free block
    j(ctx);
    move(ctx, A2, V1);                           // linked after the root word
    KGOTO(BFC20210);
PSX_LABEL(BFC20230):
    PSX_KERNEL_BLOCK(0x225Cu, 5);  // BFC20230 between two free blocks
    lw(ctx, V1, A2, 4);
    nop(ctx);
    addu(ctx, A1, A2, V1);
    {
        const bool t = beq(ctx, A1, A0);         // touches the one before
        nop(ctx);
        KBRANCH(t, BFC202A4, BFC20244);
    }
PSX_LABEL(BFC20244):
    PSX_KERNEL_BLOCK(0x2270u, 4);  // BFC20244
    addu(ctx, A1, A0, T0);
    nop(ctx);
    {
        const bool t = bne(ctx, A1, A3);
        nop(ctx);
        KBRANCH(t, BFC2021C, BFC20254);
    }
PSX_LABEL(BFC20254):
    PSX_KERNEL_BLOCK(0x2280u, 7);  // BFC20254 absorbs the one after
    lw(ctx, V0, A3, 0);
    lw(ctx, V1, A3, 4);
    sw(ctx, KAT(BFC20254, 2), V0, A0, 0);
    addu(ctx, T0, T0, V1);
    sw(ctx, KAT(BFC20254, 4), T0, A0, 4);
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, KAT(BFC20254, 6), A0, A2, 0);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC20270):
    PSX_KERNEL_BLOCK(0x229Cu, 3);  // BFC20270 below the first free block
    addu(ctx, V0, A0, T0);
    {
        const bool t = bne(ctx, V0, A2);
        nop(ctx);
        KBRANCH(t, BFC20298, BFC2027C);
    }
PSX_LABEL(BFC2027C):
    PSX_KERNEL_BLOCK(0x22A8u, 7);  // BFC2027C absorbs the old first block
    lw(ctx, V0, A2, 4);
    nop(ctx);
    addu(ctx, T0, T0, V0);
    sw(ctx, KAT(BFC2027C, 3), T0, A0, 4);
    lw(ctx, V0, A2, 0);
    j(ctx);
    sw(ctx, KAT(BFC2027C, 6), V0, A0, 0);
    KGOTO(BFC2029C);
PSX_LABEL(BFC20298):
    PSX_KERNEL_BLOCK(0x22C4u, 1);  // BFC20298
    sw(ctx, KAT(BFC20298, 0), A2, A0, 0);
PSX_LABEL(BFC2029C):
    PSX_KERNEL_BLOCK(0x22C8u, 2);  // BFC2029C the new root
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, KAT(BFC2029C, 1), A0, V1, 0);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC202A4):
    PSX_KERNEL_BLOCK(0x22D0u, 5);  // BFC202A4 the one before absorbs it
    addu(ctx, V1, V1, T0);
    sw(ctx, KAT(BFC202A4, 1), V1, A2, 4);
    addu(ctx, A1, A2, V1);
    {
        const bool t = bne(ctx, A1, A3);
        lw(ctx, V0, A3, 4);
        KBRANCH(t, BFC202CC, BFC202B8);
    }
PSX_LABEL(BFC202B8):
    PSX_KERNEL_BLOCK(0x22E4u, 5);  // BFC202B8 ... and the one after
    lw(ctx, A1, A3, 0);
    addu(ctx, V1, V1, V0);
    sw(ctx, KAT(BFC202B8, 2), V1, A2, 4);
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, KAT(BFC202B8, 4), A1, A2, 0);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC202CC):
    PSX_KERNEL_BLOCK(0x22F8u, 2);  // BFC202CC nothing to do
    nop(ctx);
    nop(ctx);
PSX_LABEL(BFC202D4):
    PSX_KERNEL_BLOCK(0x2300u, 2);  // BFC202D4
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Reallocate: a0 = pointer or 0, a1 = new length, a2 = heap selector; v0 = the
// payload (same or moved) or 0. Registers: a1 the selector (kept at sp+16
// across allocate), t5 the length (a0 too once a move may follow), t3 the
// block, t1 its size, t4 the size needed, t2 1 when shrinking, v1 the root
// word, t0 the head or the free block after the block, a3 the free block
// before it; v0, a2, t6 and t7 scratch. t3, t4 and t6 survive the calls of
// allocate and release.
PSX_BIOS_ROUTINE(00002308, 0x218) {
    PSX_BIOS_ENTRY(00002308) {
        PSX_RESUME_AT(BFC202E8);
        PSX_RESUME_AT(BFC202F0);
        PSX_RESUME_AT(BFC202FC);
        PSX_RESUME_AT(BFC20304);
        PSX_RESUME_AT(BFC20308);
        PSX_RESUME_AT(BFC20318);
        PSX_RESUME_AT(BFC20330);
        PSX_RESUME_AT(BFC20338);
        PSX_RESUME_AT(BFC20344);
        PSX_RESUME_AT(BFC20350);
        PSX_RESUME_AT(BFC2035C);
        PSX_RESUME_AT(BFC20364);
        PSX_RESUME_AT(BFC2036C);
        PSX_RESUME_AT(BFC20378);
        PSX_RESUME_AT(BFC20388);
        PSX_RESUME_AT(BFC20394);
        PSX_RESUME_AT(BFC203A0);
        PSX_RESUME_AT(BFC203AC);
        PSX_RESUME_AT(BFC203B8);
        PSX_RESUME_AT(BFC203C4);
        PSX_RESUME_AT(BFC203CC);
        PSX_RESUME_AT(BFC203D4);
        PSX_RESUME_AT(BFC203E8);
        PSX_RESUME_AT(BFC203F4);
        PSX_RESUME_AT(BFC203FC);
        PSX_RESUME_AT(BFC20400);
        PSX_RESUME_AT(BFC20404);
        PSX_RESUME_AT(BFC2040C);
        PSX_RESUME_AT(BFC20418);
        PSX_RESUME_AT(BFC20428);
        PSX_RESUME_AT(BFC20434);
        PSX_RESUME_AT(BFC2043C);
        PSX_RESUME_AT(BFC20444);
        PSX_RESUME_AT(BFC20448);
        PSX_RESUME_AT(BFC20458);
        PSX_RESUME_AT(BFC20464);
        PSX_RESUME_AT(BFC20468);
        PSX_RESUME_AT(BFC20470);
        PSX_RESUME_AT(BFC20484);
        PSX_RESUME_AT(BFC2048C);
        PSX_RESUME_AT(BFC20494);
        PSX_RESUME_AT(BFC2049C);
        PSX_RESUME_AT(BFC204A8);
        PSX_RESUME_AT(BFC204B4);
        PSX_RESUME_AT(BFC204C0);
        PSX_RESUME_AT(BFC204D8);
        PSX_RESUME_AT(BFC204E4);
        PSX_RESUME_AT(BFC204EC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2308u, 3);  // BFC202DC
    move(ctx, T5, A1);                           // 2308 the length
    {
        const bool t = bne(ctx, A0, ZERO);       // a pointer; 0 allocates
        move(ctx, A1, A2);                           // the selector, both ways
        KBRANCH(t, BFC202F0, BFC202E8);
    }
PSX_LABEL(BFC202E8):
    PSX_KERNEL_BLOCK(0x2314u, 2);  // BFC202E8
    j(ctx);                                      // pointer 0: allocate, which returns to the caller
    move(ctx, A0, T5);
    PSX_JUMP_TO(0x2088u);
PSX_LABEL(BFC202F0):
    PSX_KERNEL_BLOCK(0x231Cu, 3);  // BFC202F0
    addiu(ctx, SP, SP, -32);
    {
        const bool t = bne(ctx, T5, ZERO);       // a length; 0 releases, result 0
        sw(ctx, KAT(BFC202F0, 2), RA, SP, 28);
        KBRANCH(t, BFC20318, BFC202FC);
    }
PSX_LABEL(BFC202FC):
    PSX_KERNEL_BLOCK(0x2328u, 2);  // BFC202FC
    jal(ctx, 0x2328u);
    nop(ctx);
    PSX_CALL(0x21B0u);
PSX_LABEL(BFC20304):
    PSX_KERNEL_BLOCK(0x2330u, 1);  // BFC20304
    move(ctx, V0, ZERO);                         // 2330 result 0
PSX_LABEL(BFC20308):
    PSX_KERNEL_BLOCK(0x2334u, 4);  // BFC20308
    lw(ctx, RA, SP, 28);                         // 2334 common exit
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 32);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC20318):
    PSX_KERNEL_BLOCK(0x2344u, 6);  // BFC20318
    li(ctx, V0, -16);
    sltu(ctx, V0, V0, T5);                       // a length that wraps: 0
    addiu(ctx, T3, A0, -8);                      // the block
    lw(ctx, T1, T3, 4);                          // old
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, T4, T5, 15);
        KBRANCH(t, BFC20304, BFC20330);
    }
PSX_LABEL(BFC20330):
    PSX_KERNEL_BLOCK(0x235Cu, 2);  // BFC20330
    li(ctx, V0, -8);
    and_(ctx, T4, T4, V0);                       // need
PSX_LABEL(BFC20338):
    PSX_KERNEL_BLOCK(0x2364u, 3);  // BFC20338
    sltu(ctx, V0, ZERO, A1);
    {
        const bool t = beq(ctx, T4, T1);       // same size: unchanged
        sll(ctx, V0, V0, 2);
        KBRANCH(t, BFC20404, BFC20344);
    }
PSX_LABEL(BFC20344):
    PSX_KERNEL_BLOCK(0x2370u, 3);  // BFC20344
    li(ctx, V1, 0x6544);
    subu(ctx, V1, V1, V0);                       // the root word
    lw(ctx, T0, V1, 0);                          // head
PSX_LABEL(BFC20350):
    PSX_KERNEL_BLOCK(0x237Cu, 3);  // BFC20350
    li(ctx, V0, (s32)kMarker);
    {
        const bool t = beq(ctx, T0, V0);       // empty list
        sltu(ctx, T2, T4, T1);                       // shrinking
        KBRANCH(t, BFC204D8, BFC2035C);
    }
PSX_LABEL(BFC2035C):
    PSX_KERNEL_BLOCK(0x2388u, 2);  // BFC2035C
    {
        const bool t = beq(ctx, T0, ZERO);       // a heap never initialised: empty
        sltu(ctx, T7, T3, T0);
        KBRANCH(t, BFC204D8, BFC20364);
    }
PSX_LABEL(BFC20364):
    PSX_KERNEL_BLOCK(0x2390u, 2);  // BFC20364
    {
        const bool t = beq(ctx, T7, ZERO);       // not below the head: walk
        move(ctx, A0, T5);                           // the length, for a move
        KBRANCH(t, BFC2040C, BFC2036C);
    }
PSX_LABEL(BFC2036C):
    PSX_KERNEL_BLOCK(0x2398u, 3);  // BFC2036C
    addu(ctx, T7, T3, T1);                       // where the block ends
    {
        const bool t = beq(ctx, T2, ZERO);       // growing
        addu(ctx, V0, T3, T4);                       // the tail
        KBRANCH(t, BFC203B8, BFC20378);
    }
PSX_LABEL(BFC20378):
    PSX_KERNEL_BLOCK(0x23A4u, 4);  // BFC20378
    subu(ctx, A2, T1, T4);
    nop(ctx);
    {
        const bool t = bne(ctx, T7, T0);       // the head does not follow
        nop(ctx);
        KBRANCH(t, BFC203A0, BFC20388);
    }
PSX_LABEL(BFC20388):
    PSX_KERNEL_BLOCK(0x23B4u, 3);  // BFC20388
    lw(ctx, T6, T0, 0);                          // the tail absorbs the head
    lw(ctx, T7, T0, 4);
    sw(ctx, KAT(BFC20388, 2), T6, V0, 0);
PSX_LABEL(BFC20394):
    PSX_KERNEL_BLOCK(0x23C0u, 3);  // BFC20394
    addu(ctx, A2, A2, T7);
    j(ctx);
    sw(ctx, KAT(BFC20394, 2), A2, V0, 4);
    KGOTO(BFC203AC);
PSX_LABEL(BFC203A0):
    PSX_KERNEL_BLOCK(0x23CCu, 3);  // BFC203A0
    sw(ctx, KAT(BFC203A0, 0), T0, V0, 0);              // the tail, linked to t0
    sw(ctx, KAT(BFC203A0, 1), A2, V0, 4);
    nop(ctx);
PSX_LABEL(BFC203AC):
    PSX_KERNEL_BLOCK(0x23D8u, 3);  // BFC203AC
    sw(ctx, KAT(BFC203AC, 0), V0, V1, 0);              // v0 is the root
    j(ctx);
    nop(ctx);
    KGOTO(BFC20400);
PSX_LABEL(BFC203B8):
    PSX_KERNEL_BLOCK(0x23E4u, 3);  // BFC203B8
    subu(ctx, A2, T4, T1);                       // the extra bytes
    {
        const bool t = bne(ctx, T7, T0);       // the head does not follow: move
        lw(ctx, T6, T0, 4);
        KBRANCH(t, BFC20464, BFC203C4);
    }
PSX_LABEL(BFC203C4):
    PSX_KERNEL_BLOCK(0x23F0u, 2);  // BFC203C4
    nop(ctx);
    sltu(ctx, T7, T6, A2);
PSX_LABEL(BFC203CC):
    PSX_KERNEL_BLOCK(0x23F8u, 2);  // BFC203CC
    {
        const bool t = bne(ctx, T7, ZERO);       // too small: move
        subu(ctx, T6, T6, A2);                       // what is left of the head
        KBRANCH(t, BFC20464, BFC203D4);
    }
PSX_LABEL(BFC203D4):
    PSX_KERNEL_BLOCK(0x2400u, 5);  // BFC203D4
    lw(ctx, A2, T0, 0);
    addu(ctx, V0, T3, T4);
    nop(ctx);
    {
        const bool t = bne(ctx, T6, ZERO);       // what is left moves up
        nop(ctx);
        KBRANCH(t, BFC2049C, BFC203E8);
    }
PSX_LABEL(BFC203E8):
    PSX_KERNEL_BLOCK(0x2414u, 3);  // BFC203E8
    sw(ctx, KAT(BFC203E8, 0), A2, V1, 0);              // the head taken whole
    j(ctx);
    nop(ctx);
    KGOTO(BFC20400);
PSX_LABEL(BFC203F4):
    PSX_KERNEL_BLOCK(0x2420u, 2);  // BFC203F4
    sw(ctx, KAT(BFC203F4, 0), T0, V0, 0);              // the tail before the next block
    sw(ctx, KAT(BFC203F4, 1), T6, V0, 4);
PSX_LABEL(BFC203FC):
    PSX_KERNEL_BLOCK(0x2428u, 1);  // BFC203FC
    sw(ctx, KAT(BFC203FC, 0), V0, A3, 0);              // prev links to the tail
PSX_LABEL(BFC20400):
    PSX_KERNEL_BLOCK(0x242Cu, 1);  // BFC20400
    sw(ctx, KAT(BFC20400, 0), T4, T3, 4);              // 242C the block's new size
PSX_LABEL(BFC20404):
    PSX_KERNEL_BLOCK(0x2430u, 2);  // BFC20404
    j(ctx);
    addiu(ctx, V0, T3, 8);
    KGOTO(BFC20308);
PSX_LABEL(BFC2040C):
    PSX_KERNEL_BLOCK(0x2438u, 3);  // BFC2040C
    move(ctx, A3, T0);                           // walk: prev
    lw(ctx, T0, T0, 0);
    nop(ctx);
PSX_LABEL(BFC20418):
    PSX_KERNEL_BLOCK(0x2444u, 4);  // BFC20418
    li(ctx, V0, (s32)kMarker);
    sltu(ctx, T7, T3, T0);
    {
        const bool t = beq(ctx, T0, ZERO);       // a link of 0
        nop(ctx);
        KBRANCH(t, BFC20444, BFC20428);
    }
PSX_LABEL(BFC20428):
    PSX_KERNEL_BLOCK(0x2454u, 3);  // BFC20428
    nop(ctx);
    {
        const bool t = bne(ctx, T7, ZERO);       // the block is below next
        nop(ctx);
        KBRANCH(t, BFC20444, BFC20434);
    }
PSX_LABEL(BFC20434):
    PSX_KERNEL_BLOCK(0x2460u, 2);  // BFC20434
    {
        const bool t = beq(ctx, T0, V0);       // the end of the list
        nop(ctx);
        KBRANCH(t, BFC20444, BFC2043C);
    }
PSX_LABEL(BFC2043C):
    PSX_KERNEL_BLOCK(0x2468u, 2);  // BFC2043C
    j(ctx);
    nop(ctx);
    KGOTO(BFC2040C);
PSX_LABEL(BFC20444):
    PSX_KERNEL_BLOCK(0x2470u, 1);  // BFC20444
    addu(ctx, V0, T3, T4);                       // end of the walk: the tail
PSX_LABEL(BFC20448):
    PSX_KERNEL_BLOCK(0x2474u, 4);  // BFC20448
    addu(ctx, A2, T3, T1);                       // where the block ends
    subu(ctx, T6, T1, T4);
    {
        const bool t = bne(ctx, T2, ZERO);       // shrinking
        nop(ctx);
        KBRANCH(t, BFC204A8, BFC20458);
    }
PSX_LABEL(BFC20458):
    PSX_KERNEL_BLOCK(0x2484u, 3);  // BFC20458
    nop(ctx);
    {
        // Growing: next above the block (t7 from the walk) is grown into;
        // at a link of 0 or at the marker (below every block) the block moves.
        const bool t = bne(ctx, T7, ZERO);
        nop(ctx);
        KBRANCH(t, BFC204EC, BFC20464);
    }
PSX_LABEL(BFC20464):
    PSX_KERNEL_BLOCK(0x2490u, 1);  // BFC20464
    sw(ctx, 0x2490u, A1, SP, 16);                // 2490 move: the selector kept
PSX_LABEL(BFC20468):
    PSX_KERNEL_BLOCK(0x2494u, 2);  // BFC20468
    jal(ctx, 0x2494u);
    lw(ctx, T6, T3, 4);                          // the old size
    PSX_CALL(0x2088u);
PSX_LABEL(BFC20470):
    PSX_KERNEL_BLOCK(0x249Cu, 5);  // BFC20470
    move(ctx, T4, V0);                           // 249C the new payload
    addu(ctx, T2, T3, T6);                       // where the source ends
    addiu(ctx, T0, T3, 8);                       // source
    {
        const bool t = beq(ctx, V0, ZERO);       // nothing to be had: 0, old kept
        move(ctx, V1, V0);                           // destination
        KBRANCH(t, BFC20308, BFC20484);
    }
PSX_LABEL(BFC20484):
    PSX_KERNEL_BLOCK(0x24B0u, 2);  // BFC20484
    {
        const bool t = bne(ctx, T0, T2);       // 24B0 a word left to copy
        lw(ctx, A1, SP, 16);
        PSX_BRANCH_OUT(t, 0x256Cu, ram_of(0xBFC2048Cu));
    }
PSX_LABEL(BFC2048C):
    PSX_KERNEL_BLOCK(0x24B8u, 2);  // BFC2048C
    jal(ctx, 0x24B8u);
    addiu(ctx, A0, T3, 8);                       // release the old block
    PSX_CALL(0x21B0u);
PSX_LABEL(BFC20494):
    PSX_KERNEL_BLOCK(0x24C0u, 2);  // BFC20494
    j(ctx);
    move(ctx, V0, T4);
    KGOTO(BFC20308);
PSX_LABEL(BFC2049C):
    PSX_KERNEL_BLOCK(0x24C8u, 3);  // BFC2049C
    sw(ctx, KAT(BFC2049C, 0), A2, V0, 0);              // the head's rest at block + need
    j(ctx);
    sw(ctx, KAT(BFC2049C, 2), T6, V0, 4);
    KGOTO(BFC203AC);
PSX_LABEL(BFC204A8):
    PSX_KERNEL_BLOCK(0x24D4u, 3);  // BFC204A8
    li(ctx, T7, (s32)kMarker);
    {
        const bool t = beq(ctx, T0, T7);       // shrinking at the end of the list
        nop(ctx);
        KBRANCH(t, BFC203F4, BFC204B4);
    }
PSX_LABEL(BFC204B4):
    PSX_KERNEL_BLOCK(0x24E0u, 3);  // BFC204B4
    nop(ctx);
    {
        const bool t = bne(ctx, A2, T0);       // next does not follow
        nop(ctx);
        KBRANCH(t, BFC203F4, BFC204C0);
    }
PSX_LABEL(BFC204C0):
    PSX_KERNEL_BLOCK(0x24ECu, 6);  // BFC204C0
    lw(ctx, A2, T0, 0);                          // the tail absorbs next
    lw(ctx, T7, T0, 4);
    sw(ctx, KAT(BFC204C0, 2), A2, V0, 0);
    addu(ctx, T6, T6, T7);
    j(ctx);
    sw(ctx, KAT(BFC204C0, 5), T6, V0, 4);
    KGOTO(BFC203FC);
PSX_LABEL(BFC204D8):
    PSX_KERNEL_BLOCK(0x2504u, 3);  // BFC204D8
    subu(ctx, A2, T1, T4);                       // empty list
    {
        const bool t = beq(ctx, T2, ZERO);       // growing: 0
        addu(ctx, V0, T3, T4);
        KBRANCH(t, BFC20304, BFC204E4);
    }
PSX_LABEL(BFC204E4):
    PSX_KERNEL_BLOCK(0x2510u, 2);  // BFC204E4
    j(ctx);
    li(ctx, T0, (s32)kMarker);                      // the tail is the only free block
    KGOTO(BFC203A0);
PSX_LABEL(BFC204EC):
    PSX_KERNEL_BLOCK(0x2518u, 2);  // BFC204EC
    nop(ctx);
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x2520u);               // on into the growing step
}

// The rest of reallocation: growing into the free block t0 that follows a
// walk's prev (a3), and the body of the moving copy (a2 the word).
PSX_BIOS_ROUTINE(00002520, 0x60) {
    PSX_BIOS_ENTRY(00002520) {
        PSX_RESUME_AT(BFC20500);
        PSX_RESUME_AT(BFC20514);
        PSX_RESUME_AT(BFC20520);
        PSX_RESUME_AT(BFC20538);
        PSX_RESUME_AT(BFC20540);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x2520u, 3);
    addu(ctx, T2, T3, T1);
    {
        const bool t = bne(ctx, T2, T0);         // the next block does not follow
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x2490u, ram_of(0xBFC20500u));
    }
PSX_LABEL(BFC20500):
    PSX_KERNEL_BLOCK(0x252Cu, 5);  // BFC20500
    lw(ctx, T2, T0, 4);
    subu(ctx, V0, T4, T1);                       // the extra bytes
    sltu(ctx, T7, T2, V0);                       // (a0, the length, is the move's)
    {
        const bool t = bne(ctx, T7, ZERO);       // too small: move
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x2490u, ram_of(0xBFC20514u));
    }
PSX_LABEL(BFC20514):
    PSX_KERNEL_BLOCK(0x2540u, 3);  // BFC20514
    addu(ctx, V1, T3, T4);                       // block + need
    {
        const bool t = beq(ctx, T2, V0);
        lw(ctx, A1, T0, 0);                      // next's link
        KBRANCH(t, BFC20538, BFC20520);
    }
PSX_LABEL(BFC20520):
    PSX_KERNEL_BLOCK(0x254Cu, 6);  // BFC20520
    subu(ctx, T2, T2, V0);                       // what is left moves up
    sw(ctx, KAT(BFC20520, 1), A1, V1, 0);
    sw(ctx, KAT(BFC20520, 2), T2, V1, 4);
    nop(ctx);
    j(ctx);
    sw(ctx, KAT(BFC20520, 5), V1, A3, 0);
    PSX_JUMP_TO(0x242Cu);
PSX_LABEL(BFC20538):
    PSX_KERNEL_BLOCK(0x2564u, 2);  // BFC20538
    j(ctx);                                      // taken whole
    sw(ctx, KAT(BFC20538, 1), A1, A3, 0);
    PSX_JUMP_TO(0x242Cu);
PSX_LABEL(BFC20540):
    PSX_KERNEL_BLOCK(0x256Cu, 5);  // BFC20540
    lw(ctx, A2, T0, 0);                          // 256C one word of the copy
    addiu(ctx, T0, T0, 4);                       // 2570
    sw(ctx, 0x2574u, A2, V1, 0);                 // 2574
    j(ctx);                                      // 2578 back to the loop test
    addiu(ctx, V1, V1, 4);                       // 257C
    PSX_JUMP_TO(0x24B0u);
}

// Initialisers: the region [a0, a0 + a1) becomes one free block, its header
// aligned up to 8 and its end inside the region. A region that leaves fewer
// than 16 bytes gives an empty heap. v0 = 0x6538, v1 = 0xFFFFFFF8 after.
static void heap_initialise(CPUState* ctx, u32 root_word) {
    addiu(ctx, V0, A0, 7);
    li(ctx, V1, -8);
    and_(ctx, V0, V0, V1);                       // start
    const u32 start = ctx->gpr[V0];
    const u32 skipped = start - ctx->gpr[A0];
    const u32 length = ctx->gpr[A1];
    const u32 usable = length > skipped ? length - skipped : 0;
    const u32 size = usable == 0 ? 0 : (usable - 1) & ~7u;
    if (size >= 16) {
        ctx->write32(root_word, start);
        ctx->write32(start, kMarker);
        ctx->write32(start + 4, size);
    } else {
        ctx->write32(root_word, kMarker);
    }
    psx_cyc_step(ctx, 0);
    psx_cyc_step(ctx, 0);
    psx_cyc_step(ctx, 0);
    li(ctx, V0, (s32)kMarker);
}

PSX_BIOS_ROUTINE(00002598, 0x30) {
    PSX_BIOS_ENTRY(00002598) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_KERNEL_BLOCK(0x2598u, 12);
    heap_initialise(ctx, 0x6544u);
    const u32 t = jr(ctx, RA);
    nop(ctx);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x39);

PSX_BIOS_ROUTINE(000025E0, 0x30) {
    PSX_BIOS_ENTRY(000025E0) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_KERNEL_BLOCK(0x25E0u, 12);
    heap_initialise(ctx, 0x6540u);
    const u32 t = jr(ctx, RA);
    nop(ctx);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(C, 0x08);

// Entries: the selector in the jump's delay slot; ra untouched.
PSX_BIOS_ROUTINE(00002580, 8) {
    PSX_BIOS_ENTRY(00002580) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_KERNEL_BLOCK(0x00002580u, 2);
    j(ctx);
    li(ctx, A1, 0);
    PSX_JUMP_TO(0x2088u);
}
PSX_BIOS_SLOT(A, 0x33);

PSX_BIOS_ROUTINE(00002588, 8) {
    PSX_BIOS_ENTRY(00002588) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_KERNEL_BLOCK(0x00002588u, 2);
    j(ctx);
    li(ctx, A1, 0);
    PSX_JUMP_TO(0x21B0u);
}
PSX_BIOS_SLOT(A, 0x34);

PSX_BIOS_ROUTINE(00002590, 8) {
    PSX_BIOS_ENTRY(00002590) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_KERNEL_BLOCK(0x00002590u, 2);
    j(ctx);
    li(ctx, A2, 0);
    PSX_JUMP_TO(0x2308u);
}
PSX_BIOS_SLOT(A, 0x38);

PSX_BIOS_ROUTINE(000025C8, 8) {
    PSX_BIOS_ENTRY(000025C8) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_KERNEL_BLOCK(0x000025C8u, 2);
    j(ctx);
    li(ctx, A1, 1);
    PSX_JUMP_TO(0x2088u);
}
PSX_BIOS_SLOT(B, 0x00);

PSX_BIOS_ROUTINE(000025D0, 8) {
    PSX_BIOS_ENTRY(000025D0) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_KERNEL_BLOCK(0x000025D0u, 2);
    j(ctx);
    li(ctx, A1, 1);
    PSX_JUMP_TO(0x21B0u);
}
PSX_BIOS_SLOT(B, 0x01);

PSX_BIOS_ROUTINE(000025D8, 8) {
    PSX_BIOS_ENTRY(000025D8) { PSX_BIOS_RESUME_DEFAULT(); }
    PSX_KERNEL_BLOCK(0x000025D8u, 2);
    j(ctx);
    li(ctx, A2, 1);
    PSX_JUMP_TO(0x2308u);
}

// Zero-filling allocation on the first heap: a0 elements of a1 bytes; the
// block is cleared by A(2Bh) as a tail call. v0 = the block or 0. The tail
// call is made on both paths; with no block it is given a count of 0, so it
// fills nothing and answers 0.
PSX_BIOS_ROUTINE(0000275C, 0x44) {
    PSX_BIOS_ENTRY(0000275C) {
        PSX_RESUME_AT(BFC2074C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x275Cu, 7);
    addiu(ctx, SP, SP, -24);                     // 275C
    sw(ctx, 0x2760u, S0, SP, 16);
    sw(ctx, 0x2764u, RA, SP, 20);
    {
        // A product beyond 32 bits can be met by no heap: nothing is taken.
        const u64 product = (u64)ctx->gpr[A0] * (u64)ctx->gpr[A1];
        mult(ctx, A0, A1);                       // 2768
        mflo(ctx, S0);                           // 276C the byte count
        jal(ctx, 0x2770u);                       // 2770
        if (product > 0xFFFFFFFFull) {           // 2774 a request that wraps: allocate answers 0
            ctx->gpr[A0] = 0xFFFFFFFFu;
            psx_cyc_step(ctx, 0);
        } else {
            move(ctx, A0, S0);
        }
    }
    PSX_CALL(0x2580u);
PSX_LABEL(BFC2074C):
    PSX_KERNEL_BLOCK(0x2778u, 10);
    move(ctx, A0, V0);                           // 2778
    sltu(ctx, A2, ZERO, V0);                     // 277C a block was taken ...
    subu(ctx, A2, ZERO, A2);                     // 2780
    and_(ctx, A2, A2, S0);                       // 2784 ... else a count of 0
    move(ctx, A1, ZERO);                         // 2788
    lw(ctx, RA, SP, 20);                         // 278C
    lw(ctx, S0, SP, 16);                         // 2790
    addiu(ctx, SP, SP, 24);                      // 2794
    j(ctx);                                      // 2798 A(2Bh) returns to the caller
    li(ctx, T1, 0x2B);                           // 279C
    PSX_JUMP_TO(0xA0u);
}
PSX_BIOS_SLOT(A, 0x37);
