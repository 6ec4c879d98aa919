// The control-byte decompressor (0x80027530-0x8002781B): a0 = stream, a1 =
// destination; v0 = bytes written. Its code begins with a 16-entry case table
// (entry k: the case address for control bytes k*16..k*16+15, then three zero
// words) that runs through as signed byte loads into v0 and no-ops. The
// dispatch loop at 0x80027654 reads a control byte into t0 and jumps through
// the table; every case returns to it with `jr t6`. The loop has no row of its
// own: its words run in the interpreter and hand over at the case's row. No
// bound on either buffer; a zero control byte ends the stream.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {

// The table's address words as the instructions they decode to: lb v0, low
// 16 bits(zero), each followed by three zero words.
constexpr u16 kCaseLow[16] = {0x7674, 0x7674, 0x7674, 0x7674, 0x76A4, 0x76D4, 0x7724, 0x7748,
                              0x7774, 0x7774, 0x7774, 0x7774, 0x77A0, 0x77A0, 0x77E0, 0x77E0};

}  // namespace

// Entry, the table pass, set-up, the dispatch loop, the literal case and the end.
PSX_GAME_ROUTINE(80027530, 0x174) {
    PSX_GAME_ENTRY(80027530) {
        PSX_RESUME_AT(80027674);
        PSX_RESUME_AT(8002767C);
        PSX_RESUME_AT(80027694);
        PSX_RESUME_AT(8002769C);
        PSX_RESUME_DEFAULT(80027530);
    }
    PSX_BLOCK(80027530, 81);
    for (u32 k = 0; k < 16; ++k) {                  // 80027530-8002762C
        lb(ctx, V0, ZERO, (s32)(s16)kCaseLow[k]);
        nop(ctx);
        nop(ctx);
        nop(ctx);
    }
    lui(ctx, T7, 0x8002);                           // 80027630
    addiu(ctx, T7, T7, 0x7530);                     // 80027634 the table
    lui(ctx, T6, 0x8002);                           // 80027638
    addiu(ctx, T6, T6, 0x7654);                     // 8002763C the dispatch loop
    move(ctx, V0, A1);                              // 80027640 destination start
    nop(ctx);                                       // 80027644
    nop(ctx);                                       // 80027648
    nop(ctx);                                       // 8002764C
    nop(ctx);                                       // 80027650
    lbu(ctx, T0, A0, 0);                            // 80027654 control byte
    nop(ctx);                                       // 80027658
    andi(ctx, T1, T0, 0xF0);                        // 8002765C
    addu(ctx, T1, T7, T1);                          // 80027660
    lw(ctx, T1, T1, 0);                             // 80027664 case address
    nop(ctx);                                       // 80027668
    {
        const u32 t = jr(ctx, T1);                  // 8002766C
        nop(ctx);                                   // 80027670
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80027674):
    PSX_BLOCK(80027674, 2);
    {
        const bool t = beq(ctx, T0, ZERO);          // 80027674 the end
        andi(ctx, T1, T0, 0x3F);                    // 80027678
        PSX_BRANCH(t, 8002769C, 0x8002767Cu);
    }
PSX_LABEL(8002767C):
    PSX_BLOCK(8002767C, 6);
    lbu(ctx, T2, A0, 1);                            // 8002767C literal byte
    addiu(ctx, A0, A0, 1);                          // 80027680
    sb(ctx, 0x80027684u, T2, A1, 0);                // 80027684
    addiu(ctx, T1, T1, -1);                         // 80027688
    {
        const bool t = bne(ctx, T1, ZERO);          // 8002768C
        addiu(ctx, A1, A1, 1);                      // 80027690
        PSX_BRANCH(t, 8002767C, 0x80027694u);
    }
PSX_LABEL(80027694):
    PSX_BLOCK(80027694, 2);
    {
        const u32 t = jr(ctx, T6);                  // 80027694 back to the loop
        addiu(ctx, A0, A0, 1);                      // 80027698
        PSX_JUMP_TO(t);
    }
PSX_LABEL(8002769C):
    PSX_BLOCK(8002769C, 2);
    const u32 t = jr(ctx, RA);                      // 8002769C
    subu(ctx, V0, A1, V0);                          // 800276A0 bytes written
    PSX_JUMP_TO(t);
}

// The cases for control bytes 0x40-0xFF: t0 = control byte, a0 = its address,
// a1 = output position; each ends with `jr t6` and a0 past the command.
PSX_GAME_ROUTINE(800276A4, 0x178) {
    PSX_GAME_ENTRY(800276A4) {
        PSX_RESUME_AT(800276B8);
        PSX_RESUME_AT(800276CC);
        PSX_RESUME_AT(800276D4);
        PSX_RESUME_AT(80027700);
        PSX_RESUME_AT(8002771C);
        PSX_RESUME_AT(80027724);
        PSX_RESUME_AT(80027730);
        PSX_RESUME_AT(80027740);
        PSX_RESUME_AT(80027748);
        PSX_RESUME_AT(80027758);
        PSX_RESUME_AT(8002776C);
        PSX_RESUME_AT(80027774);
        PSX_RESUME_AT(800277A0);
        PSX_RESUME_AT(800277C0);
        PSX_RESUME_AT(800277D8);
        PSX_RESUME_AT(800277E0);
        PSX_RESUME_AT(800277FC);
        PSX_RESUME_AT(80027814);
        PSX_RESUME_DEFAULT(800276A4);
    }
    // 0x40-0x4F: (c & 15) + 3 bytes continuing the byte difference.
    PSX_BLOCK(800276A4, 5);
    andi(ctx, T1, T0, 0x0F);                        // 800276A4
    addiu(ctx, T1, T1, 3);                          // 800276A8
    lbu(ctx, T2, A1, -1);                           // 800276AC
    lbu(ctx, T3, A1, -2);                           // 800276B0
    subu(ctx, T3, T2, T3);                          // 800276B4 d
PSX_LABEL(800276B8):
    PSX_BLOCK(800276B8, 5);
    addu(ctx, T2, T2, T3);                          // 800276B8
    sb(ctx, 0x800276BCu, T2, A1, 0);                // 800276BC
    addiu(ctx, T1, T1, -1);                         // 800276C0
    {
        const bool t = bne(ctx, T1, ZERO);          // 800276C4
        addiu(ctx, A1, A1, 1);                      // 800276C8
        PSX_BRANCH(t, 800276B8, 0x800276CCu);
    }
PSX_LABEL(800276CC):
    PSX_BLOCK(800276CC, 2);
    {
        const u32 t = jr(ctx, T6);                  // 800276CC
        addiu(ctx, A0, A0, 1);                      // 800276D0
        PSX_JUMP_TO(t);
    }
    // 0x50-0x5F: (c & 15) + 2 halfwords continuing the halfword difference.
PSX_LABEL(800276D4):
    PSX_BLOCK(800276D4, 11);
    andi(ctx, T1, T0, 0x0F);                        // 800276D4
    addiu(ctx, T1, T1, 2);                          // 800276D8
    lbu(ctx, T2, A1, -4);                           // 800276DC
    lbu(ctx, T3, A1, -3);                           // 800276E0
    sll(ctx, T3, T3, 8);                            // 800276E4
    or_(ctx, T2, T2, T3);                           // 800276E8 A
    lbu(ctx, T3, A1, -2);                           // 800276EC
    lbu(ctx, T5, A1, -1);                           // 800276F0
    sll(ctx, T5, T5, 8);                            // 800276F4
    or_(ctx, T3, T3, T5);                           // 800276F8 B
    subu(ctx, T2, T3, T2);                          // 800276FC d
PSX_LABEL(80027700):
    PSX_BLOCK(80027700, 7);
    addu(ctx, T3, T3, T2);                          // 80027700
    sb(ctx, 0x80027704u, T3, A1, 0);                // 80027704
    srl(ctx, T5, T3, 8);                            // 80027708
    sb(ctx, 0x8002770Cu, T5, A1, 1);                // 8002770C
    addiu(ctx, T1, T1, -1);                         // 80027710
    {
        const bool t = bne(ctx, T1, ZERO);          // 80027714
        addiu(ctx, A1, A1, 2);                      // 80027718
        PSX_BRANCH(t, 80027700, 0x8002771Cu);
    }
PSX_LABEL(8002771C):
    PSX_BLOCK(8002771C, 2);
    {
        const u32 t = jr(ctx, T6);                  // 8002771C
        addiu(ctx, A0, A0, 1);                      // 80027720
        PSX_JUMP_TO(t);
    }
    // 0x60-0x6F: (c & 15) + 3 copies of the last byte.
PSX_LABEL(80027724):
    PSX_BLOCK(80027724, 3);
    andi(ctx, T1, T0, 0x0F);                        // 80027724
    addiu(ctx, T1, T1, 3);                          // 80027728
    lbu(ctx, T2, A1, -1);                           // 8002772C
PSX_LABEL(80027730):
    PSX_BLOCK(80027730, 4);
    sb(ctx, 0x80027730u, T2, A1, 0);                // 80027730
    addiu(ctx, T1, T1, -1);                         // 80027734
    {
        const bool t = bne(ctx, T1, ZERO);          // 80027738
        addiu(ctx, A1, A1, 1);                      // 8002773C
        PSX_BRANCH(t, 80027730, 0x80027740u);
    }
PSX_LABEL(80027740):
    PSX_BLOCK(80027740, 2);
    {
        const u32 t = jr(ctx, T6);                  // 80027740
        addiu(ctx, A0, A0, 1);                      // 80027744
        PSX_JUMP_TO(t);
    }
    // 0x70-0x7F: (c & 15) + 2 copies of the last two bytes.
PSX_LABEL(80027748):
    PSX_BLOCK(80027748, 4);
    andi(ctx, T1, T0, 0x0F);                        // 80027748
    addiu(ctx, T1, T1, 2);                          // 8002774C
    lbu(ctx, T2, A1, -2);                           // 80027750
    lbu(ctx, T3, A1, -1);                           // 80027754
PSX_LABEL(80027758):
    PSX_BLOCK(80027758, 5);
    sb(ctx, 0x80027758u, T2, A1, 0);                // 80027758
    sb(ctx, 0x8002775Cu, T3, A1, 1);                // 8002775C
    addiu(ctx, T1, T1, -1);                         // 80027760
    {
        const bool t = bne(ctx, T1, ZERO);          // 80027764
        addiu(ctx, A1, A1, 2);                      // 80027768
        PSX_BRANCH(t, 80027758, 0x8002776Cu);
    }
PSX_LABEL(8002776C):
    PSX_BLOCK(8002776C, 2);
    {
        const u32 t = jr(ctx, T6);                  // 8002776C
        addiu(ctx, A0, A0, 1);                      // 80027770
        PSX_JUMP_TO(t);
    }
    // 0x80-0xBF: 3 bytes from distance (c & 63) + 3, read before written.
PSX_LABEL(80027774):
    PSX_BLOCK(80027774, 11);
    andi(ctx, T1, T0, 0x3F);                        // 80027774
    subu(ctx, A2, A1, T1);                          // 80027778
    lbu(ctx, T1, A2, -3);                           // 8002777C
    lbu(ctx, T2, A2, -2);                           // 80027780
    lbu(ctx, T3, A2, -1);                           // 80027784
    sb(ctx, 0x80027788u, T1, A1, 0);                // 80027788
    sb(ctx, 0x8002778Cu, T2, A1, 1);                // 8002778C
    sb(ctx, 0x80027790u, T3, A1, 2);                // 80027790
    addiu(ctx, A1, A1, 3);                          // 80027794
    {
        const u32 t = jr(ctx, T6);                  // 80027798
        addiu(ctx, A0, A0, 1);                      // 8002779C
        PSX_JUMP_TO(t);
    }
    // 0xC0-0xDF: ((c >> 2) & 7) + 4 bytes from distance ((c & 3) << 8 | b1) + 3.
PSX_LABEL(800277A0):
    PSX_BLOCK(800277A0, 8);
    lbu(ctx, T2, A0, 1);                            // 800277A0 b1
    andi(ctx, T3, T0, 3);                           // 800277A4
    sll(ctx, T3, T3, 8);                            // 800277A8
    or_(ctx, T3, T3, T2);                           // 800277AC
    subu(ctx, A2, A1, T3);                          // 800277B0
    srl(ctx, T1, T0, 2);                            // 800277B4
    andi(ctx, T1, T1, 7);                           // 800277B8
    addiu(ctx, T1, T1, 4);                          // 800277BC
PSX_LABEL(800277C0):
    PSX_BLOCK(800277C0, 6);
    lbu(ctx, T2, A2, -3);                           // 800277C0
    addiu(ctx, A2, A2, 1);                          // 800277C4
    sb(ctx, 0x800277C8u, T2, A1, 0);                // 800277C8
    addiu(ctx, T1, T1, -1);                         // 800277CC
    {
        const bool t = bne(ctx, T1, ZERO);          // 800277D0
        addiu(ctx, A1, A1, 1);                      // 800277D4
        PSX_BRANCH(t, 800277C0, 0x800277D8u);
    }
PSX_LABEL(800277D8):
    PSX_BLOCK(800277D8, 2);
    {
        const u32 t = jr(ctx, T6);                  // 800277D8
        addiu(ctx, A0, A0, 2);                      // 800277DC
        PSX_JUMP_TO(t);
    }
    // 0xE0-0xFF: b2 + 5 bytes from distance ((c & 31) << 8 | b1) + 3.
PSX_LABEL(800277E0):
    PSX_BLOCK(800277E0, 7);
    lbu(ctx, T2, A0, 1);                            // 800277E0 b1
    lbu(ctx, T1, A0, 2);                            // 800277E4 b2
    andi(ctx, T3, T0, 0x1F);                        // 800277E8
    sll(ctx, T3, T3, 8);                            // 800277EC
    or_(ctx, T3, T3, T2);                           // 800277F0
    subu(ctx, A2, A1, T3);                          // 800277F4
    addiu(ctx, T1, T1, 5);                          // 800277F8
PSX_LABEL(800277FC):
    PSX_BLOCK(800277FC, 6);
    lbu(ctx, T2, A2, -3);                           // 800277FC
    addiu(ctx, A2, A2, 1);                          // 80027800
    sb(ctx, 0x80027804u, T2, A1, 0);                // 80027804
    addiu(ctx, T1, T1, -1);                         // 80027808
    {
        const bool t = bne(ctx, T1, ZERO);          // 8002780C
        addiu(ctx, A1, A1, 1);                      // 80027810
        PSX_BRANCH(t, 800277FC, 0x80027814u);
    }
PSX_LABEL(80027814):
    PSX_BLOCK(80027814, 2);
    const u32 t = jr(ctx, T6);                      // 80027814
    addiu(ctx, A0, A0, 3);                          // 80027818
    PSX_JUMP_TO(t);
}
