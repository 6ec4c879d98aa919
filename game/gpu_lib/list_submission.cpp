// Primitive-list submission: the forward ordering-table clear (0x8002B048,
// with the one-word entry 0x8002B044 in front), the backward clear through
// the driver (0x8002B110), the direct primitive write (0x8002B1BC) and the
// list send through the request queue (0x8002B218). Both clears end the
// chain in tail_packet (0x80074360, tag 0x0407434C) and end_packet; a count
// of 0 writes nothing and returns the base (the guest loop would otherwise
// run 2^32 times over guest memory).
#include "game_dispatch.h"
#include "runtime/cpu/translated_block.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {

// The forward clear's loop block (0x8002B0A0) for the charge made once.
constexpr BlockOp kClearPass[] = {
    op_store(0x8002B0A0u, 1, {ZERO, A0}),  // sb zero, 3(a0)
    op_ram_load(V0, {A0}),                 // lw v0, 0(a0)
    op_step({A0}),                         // addiu a0, a0, 4
    op_step({T0}),                         // lui t0, 0xff00
    op_step({V0, T0}),                     // and v0, v0, t0
    op_step({A2, A0, T1}),                 // and a2, a0, t1
    op_step({V0, A2}),                     // or v0, v0, a2
    op_step({V1}),                         // addiu v1, v1, -1
    op_step({V1, ZERO}),                   // bne v1, zero
    op_store(0x8002B0C4u, 4, {V0, A0}),    // sw v0, -4(a0)
};
using ClearPass = ChargedBlock<0x8002B0A0u, kClearPass>;

// How many passes of the loop may run charged once from here (0: none): an
// entry word-aligned on a RAM page whose stores are plain, up to the page's
// end and the loop's count, with t1 the usual mask (any other takes the
// per-instruction path). A pass's link word is the next entry's address
// masked by t1 (the byte store clears the word's top byte, so the load masked
// by 0xff000000 adds nothing); the one link a word store sends to the store
// hooks, 0x2000, is the link of an entry in the kernel area, whose pages the
// store test refuses.
PSX_KIT_INLINE u32 clear_passes(CPUState* ctx) {
    if (!ClearPass::ready(ctx)) return 0;
    const u32 a = ctx->gpr[A0];
    if ((a & 3u) != 0 || ctx->gpr[T1] != 0x00FFFFFFu || !psx_ram_page_stores_plain(a)) return 0;
    const u32 n = (0x1000u - (a & 0xFFFu)) / 4;
    const u32 count = ctx->gpr[V1];  // passes to the loop's exit (0: 2^32)
    return count != 0 && count < n ? count : n;
}

// n passes (n >= 1): each entry's word count cleared and the entry linked to
// the next, the registers left as the last pass leaves them.
PSX_KIT_INLINE void clear_passes_made(CPUState* c, u32 n) {
    u32 a = c->gpr[A0], v = 0;
    const u32 t1 = c->gpr[T1];
    for (u32 j = 0; j < n; ++j) {
        u8* w = g_psx_ram + ((a & 0x1FFFFFFFu) & g_psx_ram_mask);
        w[3] = 0;                        // sb zero, 3(a0)
        std::memcpy(&v, w, 4);           // lw v0, 0(a0)
        a += 4;                          // addiu a0, a0, 4
        v = (v & 0xFF000000u) | (a & t1);  // lui t0; and v0, v0, t0; and a2, a0, t1; or v0, v0, a2
        std::memcpy(w, &v, 4);           // sw v0, -4(a0)
    }
    c->gpr[A0] = a;
    c->gpr[T0] = 0xFF000000u;
    c->gpr[A2] = a & t1;
    c->gpr[V0] = v;
    c->gpr[V1] -= n;                     // addiu v1, v1, -1 at each pass
}

}  // namespace

// The frame release before the forward clear, entered on its own: sp + 32.
PSX_GAME_ROUTINE(8002B044, 0x4) {
    PSX_GAME_ENTRY(8002B044) {
        PSX_RESUME_DEFAULT(8002B044);
    }
    PSX_BLOCK(8002B044, 1);
    addiu(ctx, SP, SP, 32);                         // 8002B044
    PSX_FALLTHROUGH_GAME(8002B048);
}

// Forward clear: a0 = base, a1 = n; each of the first n - 1 entries an empty
// tag linked to the next, the last linked to tail_packet; v0 = the last.
PSX_GAME_ROUTINE(8002B048, 0xC8) {
    PSX_GAME_ENTRY(8002B048) {
        PSX_RESUME_AT(8002B070);
        PSX_RESUME_AT(8002B08C);
        PSX_RESUME_AT(8002B098);
        PSX_RESUME_AT(8002B0A0);
        PSX_RESUME_AT(8002B0C8);
        PSX_RESUME_DEFAULT(8002B048);
    }
    if (ctx->gpr[A1] == 0) {  // no entries: nothing written, v0 = the base
        ctx->gpr[V0] = ctx->gpr[A0];
        PSX_JUMP_TO(ctx->gpr[RA]);
    }
    PSX_BLOCK(8002B048, 10);
    {
        addiu(ctx, SP, SP, -32);                    // 8002B048
        lui(ctx, V0, 0x8007);                       // 8002B04C
        lbu(ctx, V0, V0, 0x42A2);                   // 8002B050 debug_level
        sw(ctx, 0x8002B054u, S0, SP, 16);           // 8002B054
        move(ctx, S0, A0);                          // 8002B058 base
        sw(ctx, 0x8002B05Cu, S1, SP, 20);           // 8002B05C
        sltiu(ctx, V0, V0, 2);                      // 8002B060
        sw(ctx, 0x8002B064u, RA, SP, 24);           // 8002B064
        const bool t = bne(ctx, V0, ZERO);          // 8002B068 below 2: no trace
        move(ctx, S1, A1);                          // 8002B06C n
        PSX_BRANCH(t, 8002B08C, 0x8002B070u);
    }
PSX_LABEL(8002B070):
    PSX_BLOCK(8002B070, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002B070
        lw(ctx, V0, V0, 0x429C);                    // 8002B074 trace_routine
        lui(ctx, A0, 0x8008);                       // 8002B078
        addiu(ctx, A0, A0, -0x4E88);                // 8002B07C 0x8007B178
        move(ctx, A1, S0);                          // 8002B080
        const u32 t = jalr(ctx, 0x8002B084u, RA, V0);  // 8002B084
        move(ctx, A2, S1);                          // 8002B088
        PSX_CALL(t);
    }
PSX_LABEL(8002B08C):
    PSX_BLOCK(8002B08C, 3);
    {
        addiu(ctx, V1, S1, -1);                     // 8002B08C entries to link
        const bool t = beq(ctx, V1, ZERO);          // 8002B090 one entry
        move(ctx, A0, S0);                          // 8002B094
        PSX_BRANCH(t, 8002B0C8, 0x8002B098u);
    }
PSX_LABEL(8002B098):
    PSX_BLOCK(8002B098, 2);
    lui(ctx, T1, 0x00FF);                           // 8002B098
    ori(ctx, T1, T1, 0xFFFF);                       // 8002B09C
PSX_LABEL(8002B0A0):
    if (const u32 n = clear_passes(ctx)) {  // passes charged once, the last one's block end here
        ClearPass::run(ctx, n, clear_passes_made);
        const bool t = ctx->gpr[V1] != 0;
        PSX_BRANCH(t, 8002B0A0, 0x8002B0C8u);
        goto L_8002B0C8;
    }
    PSX_BLOCK(8002B0A0, 10);
    {
        sb(ctx, 0x8002B0A0u, ZERO, A0, 3);          // 8002B0A0 word count 0
        lw(ctx, V0, A0, 0);                         // 8002B0A4
        addiu<kLoadWalk>(ctx, A0, A0, 4);               // 8002B0A8 the next entry
        lui<kLoadWalk>(ctx, T0, 0xFF00);                // 8002B0AC
        and_<kLoadWalk>(ctx, V0, V0, T0);               // 8002B0B0 the load's shadow ends
        and_(ctx, A2, A0, T1);                      // 8002B0B4
        or_(ctx, V0, V0, A2);                       // 8002B0B8
        addiu(ctx, V1, V1, -1);                     // 8002B0BC
        const bool t = bne(ctx, V1, ZERO);          // 8002B0C0
        sw(ctx, 0x8002B0C4u, V0, A0, -4);           // 8002B0C4 linked to the next
        PSX_BRANCH(t, 8002B0A0, 0x8002B0C8u);
    }
PSX_LABEL(8002B0C8):
    PSX_BLOCK(8002B0C8, 18);
    addiu(ctx, V0, S1, -1);                         // 8002B0C8
    sll(ctx, V0, V0, 2);                            // 8002B0CC
    addu(ctx, A0, S0, V0);                          // 8002B0D0 the last entry
    lui(ctx, V1, 0x8007);                           // 8002B0D4
    addiu(ctx, V1, V1, 0x4360);                     // 8002B0D8 tail_packet
    lui(ctx, V0, 0x0407);                           // 8002B0DC
    ori(ctx, V0, V0, 0x434C);                       // 8002B0E0
    sw(ctx, 0x8002B0E4u, V0, V1, 0);                // 8002B0E4 4 words, to end_packet
    lui(ctx, V0, 0x0007);                           // 8002B0E8
    ori(ctx, V0, V0, 0x4360);                       // 8002B0EC
    sw(ctx, 0x8002B0F0u, V0, A0, 0);                // 8002B0F0 to tail_packet
    move(ctx, V0, A0);                              // 8002B0F4
    lw(ctx, RA, SP, 24);                            // 8002B0F8
    lw(ctx, S1, SP, 20);                            // 8002B0FC
    lw(ctx, S0, SP, 16);                            // 8002B100
    nop(ctx);                                       // 8002B104
    const u32 t = jr(ctx, RA);                      // 8002B108
    addiu(ctx, SP, SP, 32);                         // 8002B10C
    PSX_JUMP_TO(t);
}

// Backward clear: a0 = base, a1 = n; the driver's clear_list slot links the
// entries downward, then the base entry is linked to tail_packet; v0 = base.
PSX_GAME_ROUTINE(8002B110, 0xAC) {
    PSX_GAME_ENTRY(8002B110) {
        PSX_RESUME_AT(8002B138);
        PSX_RESUME_AT(8002B158);
        PSX_RESUME_AT(8002B174);
        PSX_RESUME_DEFAULT(8002B110);
    }
    if (ctx->gpr[A1] == 0) {  // no entries: nothing written, v0 = the base
        ctx->gpr[V0] = ctx->gpr[A0];
        PSX_JUMP_TO(ctx->gpr[RA]);
    }
    PSX_BLOCK(8002B110, 10);
    {
        addiu(ctx, SP, SP, -32);                    // 8002B110
        lui(ctx, V0, 0x8007);                       // 8002B114
        lbu(ctx, V0, V0, 0x42A2);                   // 8002B118 debug_level
        sw(ctx, 0x8002B11Cu, S0, SP, 16);           // 8002B11C
        move(ctx, S0, A0);                          // 8002B120 base
        sw(ctx, 0x8002B124u, S1, SP, 20);           // 8002B124
        sltiu(ctx, V0, V0, 2);                      // 8002B128
        sw(ctx, 0x8002B12Cu, RA, SP, 24);           // 8002B12C
        const bool t = bne(ctx, V0, ZERO);          // 8002B130 below 2: no trace
        move(ctx, S1, A1);                          // 8002B134 n
        PSX_BRANCH(t, 8002B158, 0x8002B138u);
    }
PSX_LABEL(8002B138):
    PSX_BLOCK(8002B138, 8);
    {
        lui(ctx, V0, 0x8007);                       // 8002B138
        lw(ctx, V0, V0, 0x429C);                    // 8002B13C trace_routine
        lui(ctx, A0, 0x8008);                       // 8002B140
        addiu(ctx, A0, A0, -0x4E70);                // 8002B144 0x8007B190
        move(ctx, A1, S0);                          // 8002B148
        move(ctx, A2, S1);                          // 8002B14C
        const u32 t = jalr(ctx, 0x8002B150u, RA, V0);  // 8002B150
        nop(ctx);                                   // 8002B154
        PSX_CALL(t);
    }
PSX_LABEL(8002B158):
    PSX_BLOCK(8002B158, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002B158
        lw(ctx, V0, V0, 0x4298);                    // 8002B15C driver_ops
        move(ctx, A0, S0);                          // 8002B160
        lw(ctx, V0, V0, 0x2C);                      // 8002B164 clear_list
        move(ctx, A1, S1);                          // 8002B168
        const u32 t = jalr(ctx, 0x8002B16Cu, RA, V0);  // 8002B16C
        nop(ctx);                                   // 8002B170
        PSX_CALL(t);
    }
PSX_LABEL(8002B174):
    PSX_BLOCK(8002B174, 18);
    lui(ctx, V1, 0x8007);                           // 8002B174
    addiu(ctx, V1, V1, 0x4360);                     // 8002B178 tail_packet
    lui(ctx, V0, 0x0407);                           // 8002B17C
    ori(ctx, V0, V0, 0x434C);                       // 8002B180
    sw(ctx, 0x8002B184u, V0, V1, 0);                // 8002B184 4 words, to end_packet
    lui(ctx, V0, 0x0007);                           // 8002B188
    ori(ctx, V0, V0, 0x4360);                       // 8002B18C
    sw(ctx, 0x8002B190u, V0, S0, 0);                // 8002B190 the base to tail_packet
    move(ctx, V0, S0);                              // 8002B194
    lw(ctx, RA, SP, 24);                            // 8002B198
    nop(ctx);                                       // 8002B19C
    lw(ctx, S1, SP, 20);                            // 8002B1A0
    nop(ctx);                                       // 8002B1A4
    lw(ctx, S0, SP, 16);                            // 8002B1A8
    nop(ctx);                                       // 8002B1AC
    nop(ctx);                                       // 8002B1B0
    const u32 t = jr(ctx, RA);                      // 8002B1B4
    addiu(ctx, SP, SP, 32);                         // 8002B1B8
    PSX_JUMP_TO(t);
}

// Direct write: a0 = a primitive; its word count read, the sync slot run in
// wait mode, then write_words with the words after the tag; v0 = its result.
PSX_GAME_ROUTINE(8002B1BC, 0x5C) {
    PSX_GAME_ENTRY(8002B1BC) {
        PSX_RESUME_AT(8002B1E8);
        PSX_RESUME_AT(8002B204);
        PSX_RESUME_DEFAULT(8002B1BC);
    }
    PSX_BLOCK(8002B1BC, 11);
    {
        addiu(ctx, SP, SP, -32);                    // 8002B1BC
        sw(ctx, 0x8002B1C0u, S0, SP, 16);           // 8002B1C0
        move(ctx, S0, A0);                          // 8002B1C4 the primitive
        sw(ctx, 0x8002B1C8u, RA, SP, 24);           // 8002B1C8
        sw(ctx, 0x8002B1CCu, S1, SP, 20);           // 8002B1CC
        lui(ctx, V0, 0x8007);                       // 8002B1D0
        lw(ctx, V0, V0, 0x4298);                    // 8002B1D4 driver_ops
        lbu(ctx, S1, A0, 3);                        // 8002B1D8 the word count
        lw(ctx, V0, V0, 0x3C);                      // 8002B1DC sync
        const u32 t = jalr(ctx, 0x8002B1E0u, RA, V0);  // 8002B1E0
        move(ctx, A0, ZERO);                        // 8002B1E4 wait mode
        PSX_CALL(t);
    }
PSX_LABEL(8002B1E8):
    PSX_BLOCK(8002B1E8, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002B1E8
        lw(ctx, V0, V0, 0x4298);                    // 8002B1EC driver_ops
        addiu(ctx, A0, S0, 4);                      // 8002B1F0 the command words
        lw(ctx, V0, V0, 0x14);                      // 8002B1F4 write_words
        move(ctx, A1, S1);                          // 8002B1F8
        const u32 t = jalr(ctx, 0x8002B1FCu, RA, V0);  // 8002B1FC
        nop(ctx);                                   // 8002B200
        PSX_CALL(t);
    }
PSX_LABEL(8002B204):
    PSX_BLOCK(8002B204, 5);
    lw(ctx, RA, SP, 24);                            // 8002B204
    lw(ctx, S1, SP, 20);                            // 8002B208
    lw(ctx, S0, SP, 16);                            // 8002B20C
    const u32 t = jr(ctx, RA);                      // 8002B210
    addiu(ctx, SP, SP, 32);                         // 8002B214
    PSX_JUMP_TO(t);
}

// List send: a0 = the list; the enqueue slot with the list-send routine, the
// list, size 0 and argument 0; v0 = its result.
PSX_GAME_ROUTINE(8002B218, 0x70) {
    PSX_GAME_ENTRY(8002B218) {
        PSX_RESUME_AT(8002B238);
        PSX_RESUME_AT(8002B254);
        PSX_RESUME_AT(8002B278);
        PSX_RESUME_DEFAULT(8002B218);
    }
    PSX_BLOCK(8002B218, 8);
    {
        addiu(ctx, SP, SP, -24);                    // 8002B218
        lui(ctx, V0, 0x8007);                       // 8002B21C
        lbu(ctx, V0, V0, 0x42A2);                   // 8002B220 debug_level
        sw(ctx, 0x8002B224u, S0, SP, 16);           // 8002B224
        sw(ctx, 0x8002B228u, RA, SP, 20);           // 8002B228
        sltiu(ctx, V0, V0, 2);                      // 8002B22C
        const bool t = bne(ctx, V0, ZERO);          // 8002B230 below 2: no trace
        move(ctx, S0, A0);                          // 8002B234 the list
        PSX_BRANCH(t, 8002B254, 0x8002B238u);
    }
PSX_LABEL(8002B238):
    PSX_BLOCK(8002B238, 7);
    {
        lui(ctx, V0, 0x8007);                       // 8002B238
        lw(ctx, V0, V0, 0x429C);                    // 8002B23C trace_routine
        lui(ctx, A0, 0x8008);                       // 8002B240
        addiu(ctx, A0, A0, -0x4E58);                // 8002B244 0x8007B1A8
        move(ctx, A1, S0);                          // 8002B248
        const u32 t = jalr(ctx, 0x8002B24Cu, RA, V0);  // 8002B24C
        nop(ctx);                                   // 8002B250
        PSX_CALL(t);
    }
PSX_LABEL(8002B254):
    PSX_BLOCK(8002B254, 9);
    {
        lui(ctx, V0, 0x8007);                       // 8002B254
        lw(ctx, V0, V0, 0x4298);                    // 8002B258 driver_ops
        move(ctx, A1, S0);                          // 8002B25C
        lw(ctx, A0, V0, 0x18);                      // 8002B260 list send
        lw(ctx, V0, V0, 0x08);                      // 8002B264 enqueue
        move(ctx, A2, ZERO);                        // 8002B268 size 0: no copy
        move(ctx, A3, ZERO);                        // 8002B26C
        const u32 t = jalr(ctx, 0x8002B270u, RA, V0);  // 8002B270
        nop(ctx);                                   // 8002B274
        PSX_CALL(t);
    }
PSX_LABEL(8002B278):
    PSX_BLOCK(8002B278, 4);
    lw(ctx, RA, SP, 20);                            // 8002B278
    lw(ctx, S0, SP, 16);                            // 8002B27C
    const u32 t = jr(ctx, RA);                      // 8002B280
    addiu(ctx, SP, SP, 24);                         // 8002B284
    PSX_JUMP_TO(t);
}
