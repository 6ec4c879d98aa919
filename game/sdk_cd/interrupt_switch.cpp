// The CD library's interrupt switch: services one pending interrupt of the
// CD-ROM controller (type read until stable, response drained into an 8-byte
// buffer, acknowledge, drive status recorded) and files it by type in the
// sync or ready state and result; v0 bit 2 = a sync event, bit 4 = a ready
// event, 1 = serviced with nothing to report, 0 = nothing pending or a type
// it does not serve.
// Frame 48: type byte at sp+16, response at sp+24..31, s0 at sp+32, s1 at
// sp+36, ra at sp+40; s0 = response bytes read, s1 = error bits.
// Made of pieces, one host function each, and an alias body over the same
// code that the type jump table's five case entries run; one instruction
// stream serves every piece and the body.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

// Reads one CD interrupt from the controller, acknowledges it and turns it into state bytes,
// result buffers and return bits for the interrupt handler. Control runs from the type read
// through response drain, acknowledge, status recording and error printing to a jump by type, and
// each path meets the exit at 80030BD8 with v0 set. Steps pass data through guest registers and
// the stack frame, not through host variables, so execution can stop at a block boundary and go on
// in another host function. The shell count raised here is what makes the file search reload its
// path table.
PSX_CPS_UNIT_GAME

namespace {

// The routine's code, run by each piece over its own range and by the alias
// body over all of it: a branch or jump to an address outside the range leaves
// with pc set to it, the range's end falls through into the next piece, and
// calls, the table jump and the return always leave.
void irq_switch_run(CPUState* ctx, u32 at, u32 lo_, u32 hi_) {
    // The range is half open. For the piece 0x80030688 to 0x80030704, the block at 0x80030700 is
    // inside and 0x80030704 already belongs to the next piece.
    auto in = [&](u32 a) { return lo_ <= a && a < hi_; };
// Opens a block with its guest address and instruction count. In precise slicing the function may
// return here, before any of the block's instructions has run, so a block start has to be an
// address at which the code can be taken up again.
#define SW_BLOCK(hex, n)                                                                            \
    do {                                                                                            \
        ::psx_kit::block_fetch(ctx, 0x##hex##u, (n));                                               \
        if (g_psx_precise_slice != 0 && psx_slice_block_impl(ctx, 0x##hex##u, (n), 0)) return;     \
    } while (0)
// The branch's delay-slot instruction must already have run when this is reached, since a taken
// branch goes away at once. The condition is held in a local and so evaluated a single time. When
// the branch is not taken, control falls to the next source line, which must be the block at next
// or an SW_EDGE to it.
#define SW_BRANCH(taken, target_hex, next)                                  \
    do {                                                                    \
        const bool sw_taken_ = (taken);                                     \
        ::psx_kit::block_end(ctx, sw_taken_ ? 0x##target_hex##u : (next));  \
        if (sw_taken_) {                                                    \
            if (in(0x##target_hex##u)) goto L_##target_hex;                 \
            ctx->pc = 0x##target_hex##u;                                    \
            return;                                                         \
        }                                                                   \
    } while (0)
// The 0 stands for a fall-through address that is not used, because the branch is unconditional.
#define SW_GOTO(target_hex) SW_BRANCH(true, target_hex, 0u)
// Unlike SW_BRANCH this does not look at the range: it returns even when the target lies inside
// it. That is how the table jump reaches the case blocks through their own entries, also when the
// alias body is running.
#define SW_LEAVE_TO(target)                         \
    do {                                            \
        const u32 sw_target_ = (target);            \
        ::psx_kit::block_end(ctx, sw_target_);      \
        psx_note_jump_target(sw_target_);           \
        ctx->pc = sw_target_;                       \
        return;                                     \
    } while (0)
// The end of a piece: on into the next piece's host function.
#define SW_EDGE(next_hex)                                        \
    do {                                                         \
        if (!in(0x##next_hex##u)) {                              \
            if (psx_game_text_native_ok(0x##next_hex##u))        \
                func_##next_hex(ctx);                            \
            else                                                 \
                ctx->pc = 0x##next_hex##u;                       \
            return;                                              \
        }                                                        \
    } while (0)
// One 8-byte copy of the response buffer (sp+24) to the result whose address
// is in a1: the loop's first half (byte load) and its second half (store,
// count, loop test).
#define SW_COPY_SETUP()                    \
    move(ctx, V1, ZERO);                   \
    addiu(ctx, A0, SP, 0x18)
// The byte travels in t8 and the positions in a0, a1 and v1. All of them live in ctx, so a load in
// one piece can be followed by its store in another.
#define SW_COPY_LOAD()                     \
    lbu(ctx, T8, A0, 0);                   \
    addiu(ctx, A0, A0, 1)
// The pc argument is the guest address of the store and differs for each copy of the loop, so it
// must match the block it is used in.
#define SW_COPY_STORE(pc)                  \
    sb(ctx, (pc), T8, A1, 0);              \
    addiu(ctx, A1, A1, 1)
// t9 stays 1 while v1 is below 8. After the eighth byte v1 is 8, t9 becomes 0 and the loop ends,
// so a copy moves eight bytes however short the response was.
#define SW_COPY_TEST()                     \
    addiu(ctx, V1, V1, 1);                 \
    slti(ctx, T9, V1, 8)

    // Turns a guest address into the block to start at. A label needs a case here as well as a row
    // in the host functions that contain it.
    switch (at) {
        case 0x80030688u: goto L_80030688;
        case 0x800306D4u: goto L_800306D4;
        case 0x800306DCu: goto L_800306DC;
        case 0x800306ECu: goto L_800306EC;
        case 0x80030700u: goto L_80030700;
        case 0x80030704u: goto L_80030704;
        case 0x80030724u: goto L_80030724;
        case 0x80030740u: goto L_80030740;
        case 0x80030748u: goto L_80030748;
        case 0x80030754u: goto L_80030754;
        case 0x8003075Cu: goto L_8003075C;
        case 0x80030770u: goto L_80030770;
        case 0x80030790u: goto L_80030790;
        case 0x800307B0u: goto L_800307B0;
        case 0x800307C0u: goto L_800307C0;
        case 0x800307D0u: goto L_800307D0;
        case 0x800307D8u: goto L_800307D8;
        case 0x800307F0u: goto L_800307F0;
        case 0x80030804u: goto L_80030804;
        case 0x80030810u: goto L_80030810;
        case 0x8003081Cu: goto L_8003081C;
        case 0x8003083Cu: goto L_8003083C;
        case 0x8003084Cu: goto L_8003084C;
        case 0x80030864u: goto L_80030864;
        case 0x80030870u: goto L_80030870;
        case 0x80030888u: goto L_80030888;
        case 0x800308B0u: goto L_800308B0;
        case 0x800308BCu: goto L_800308BC;
        case 0x800308D4u: goto L_800308D4;
        case 0x800308ECu: goto L_800308EC;
        case 0x800308F0u: goto L_800308F0;
        case 0x800308F4u: goto L_800308F4;
        case 0x80030910u: goto L_80030910;
        case 0x80030918u: goto L_80030918;
        case 0x80030930u: goto L_80030930;
        case 0x80030938u: goto L_80030938;
        case 0x80030960u: goto L_80030960;
        case 0x8003097Cu: goto L_8003097C;
        case 0x80030984u: goto L_80030984;
        case 0x8003099Cu: goto L_8003099C;
        case 0x800309A4u: goto L_800309A4;
        case 0x800309B0u: goto L_800309B0;
        case 0x800309C0u: goto L_800309C0;
        case 0x800309C4u: goto L_800309C4;
        case 0x800309CCu: goto L_800309CC;
        case 0x800309E0u: goto L_800309E0;
        case 0x800309E4u: goto L_800309E4;
        case 0x800309ECu: goto L_800309EC;
        case 0x800309F4u: goto L_800309F4;
        case 0x800309F8u: goto L_800309F8;
        case 0x80030A10u: goto L_80030A10;
        case 0x80030A18u: goto L_80030A18;
        case 0x80030A20u: goto L_80030A20;
        case 0x80030A30u: goto L_80030A30;
        case 0x80030A38u: goto L_80030A38;
        case 0x80030A40u: goto L_80030A40;
        case 0x80030A48u: goto L_80030A48;
        case 0x80030A4Cu: goto L_80030A4C;
        case 0x80030A54u: goto L_80030A54;
        case 0x80030A58u: goto L_80030A58;
        case 0x80030A74u: goto L_80030A74;
        case 0x80030A7Cu: goto L_80030A7C;
        case 0x80030A80u: goto L_80030A80;
        case 0x80030A94u: goto L_80030A94;
        case 0x80030AA0u: goto L_80030AA0;
        case 0x80030AB8u: goto L_80030AB8;
        case 0x80030AE4u: goto L_80030AE4;
        case 0x80030AE8u: goto L_80030AE8;
        case 0x80030B00u: goto L_80030B00;
        case 0x80030B10u: goto L_80030B10;
        case 0x80030B18u: goto L_80030B18;
        case 0x80030B30u: goto L_80030B30;
        case 0x80030B38u: goto L_80030B38;
        case 0x80030B64u: goto L_80030B64;
        case 0x80030B68u: goto L_80030B68;
        case 0x80030B80u: goto L_80030B80;
        case 0x80030B90u: goto L_80030B90;
        case 0x80030B98u: goto L_80030B98;
        case 0x80030BB0u: goto L_80030BB0;
        case 0x80030BB8u: goto L_80030BB8;
        case 0x80030BC4u: goto L_80030BC4;
        case 0x80030BD4u: goto L_80030BD4;
        case 0x80030BD8u: goto L_80030BD8;
        case 0x80030BE0u: goto L_80030BE0;
        default: break;
    }
    // An address without a case runs nothing and leaves pc as it was.
    return;

// 1-2. Frame, index 1, the interrupt type; none pending: v0 = 0.
L_80030688:
    SW_BLOCK(80030688, 19);
    addiu(ctx, SP, SP, -0x30);
    sw(ctx, 0x8003068Cu, RA, SP, 0x28);
    sw(ctx, 0x80030690u, S1, SP, 0x24);
    sw(ctx, 0x80030694u, S0, SP, 0x20);
    addiu(ctx, V0, ZERO, 1);
    cd_out(ctx, 0x800306A4u, kCdIndexPtr, V0);      // index 1
    cd_in(ctx, V0, kCdReg3Ptr);                     // interrupt flags
    andi(ctx, V0, V0, 7);
    // The type is kept in the frame because v0 is overwritten all through the routine. The
    // acknowledge, error, dispatch and unknown-type steps load it again from here.
    sb(ctx, 0x800306B8u, V0, SP, 0x10);             // the type byte
    lbu(ctx, V0, SP, 0x10);
    {
        // s1 is cleared on both ways out of this branch and stays 0 if status recording is
        // skipped. When nothing is pending, v0 holds the type, 0, and serves directly as the
        // return value.
        const bool t = beq(ctx, V0, ZERO);          // nothing pending: v0 = 0
        move(ctx, S1, ZERO);                        // no error bits
        SW_BRANCH(t, 80030BD8, 0x800306D4u);
    }
// 3. The type read again until two reads agree.
L_800306D4:
    SW_BLOCK(800306D4, 2);
    // Enters the loop at its test, so the type already stored is compared with a fresh read before
    // another is stored.
    j(ctx);
    nop(ctx);
    SW_GOTO(800306EC);
L_800306DC:
    SW_BLOCK(800306DC, 4);
    // Reached when two reads differ. With 1 stored and 3 read, this stores a new read, say 3, and
    // the next read of 3 ends the loop. Should the flags settle on 0, type 0 goes on to the
    // default path of the dispatch.
    cd_in(ctx, V0, kCdReg3Ptr);
    andi(ctx, V0, V0, 7);
    sb(ctx, 0x800306E8u, V0, SP, 0x10);
L_800306EC:
    SW_BLOCK(800306EC, 5);
    cd_in(ctx, V0, kCdReg3Ptr);
    andi(ctx, V0, V0, 7);
    lbu(ctx, V1, SP, 0x10);
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        SW_BRANCH(t, 800306DC, 0x80030700u);
    }
L_80030700:
    SW_BLOCK(80030700, 1);
    // The count is cleared outside the loop head at 80030704; placed there, it would start again
    // at 0 for each byte.
    move(ctx, S0, ZERO);                            // response bytes read
    // In a piece this is the end of the range: the next host function is called directly if its
    // text may run natively, otherwise pc is set and the piece returns. In the alias body the next
    // block is in range and the macro does nothing.
    SW_EDGE(80030704);
// 4. The response FIFO drained into sp+24, at most 8 bytes.
L_80030704:
    SW_BLOCK(80030704, 8);
    cd_in(ctx, V0, kCdIndexPtr);                    // a response byte waiting?
    andi(ctx, V0, V0, 0x20);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        SW_BRANCH(t, 80030748, 0x80030724u);
    }
L_80030724:
    SW_BLOCK(80030724, 7);
    // Reading the register takes the byte out of the FIFO, so each byte is read once. s0 is both
    // the count and the offset into the buffer.
    cd_in(ctx, V0, kCdReg1Ptr);
    addiu(ctx, V1, SP, 0x18);
    addu(ctx, V1, V1, S0);
    sb(ctx, 0x80030734u, V0, V1, 0);
    addiu(ctx, S0, S0, 1);
    SW_EDGE(80030740);
L_80030740:
    SW_BLOCK(80030740, 2);
    // The limit keeps the store inside sp+0x18 to sp+0x1F. A ninth byte would land at sp+0x20 on
    // the saved s0, so any further bytes are left unread.
    slti(ctx, V0, S0, 8);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        SW_BRANCH(t, 80030704, 0x80030748u);
    }
    SW_EDGE(80030748);
// The rest of the buffer zero-filled.
L_80030748:
    SW_BLOCK(80030748, 3);
    // The result copies below take all eight bytes, so without this fill they would pass on old
    // stack contents. A one-byte response gets zeros at offsets 1 to 7, and a full one skips the
    // loop.
    slti(ctx, V0, S0, 8);
    {
        const bool t = beq(ctx, V0, ZERO);
        // The fill counts in t0 so that s0 keeps the response length, which the data-ready case
        // tests later.
        move(ctx, T0, S0);
        SW_BRANCH(t, 80030790, 0x80030754u);
    }
L_80030754:
    SW_BLOCK(80030754, 2);
    j(ctx);
    nop(ctx);
    SW_GOTO(80030770);
L_8003075C:
    SW_BLOCK(8003075C, 5);
    addiu(ctx, V1, SP, 0x18);
    addu(ctx, V1, V1, T0);
    sb(ctx, 0x80030764u, ZERO, V1, 0);
    addiu(ctx, T0, T0, 1);
L_80030770:
    SW_BLOCK(80030770, 8);
    slti(ctx, V0, T0, 8);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        SW_BRANCH(t, 8003075C, 0x80030790u);
    }
    SW_EDGE(80030790);
// 5. Acknowledge: index 1, 7 to register 3, 7 to register 2.
L_80030790:
    SW_BLOCK(80030790, 8);
    // The response has been drained before this point because, once acknowledged, the controller
    // can post its next interrupt with a new response.
    addiu(ctx, V0, ZERO, 1);
    cd_out(ctx, 0x80030798u, kCdIndexPtr, V0);
    addiu(ctx, V0, ZERO, 7);
    cd_out(ctx, 0x800307A8u, kCdReg3Ptr, V0);
L_800307B0:
    SW_BLOCK(800307B0, 4);
    // v0 still holds 7 from the block before, so entering at 800307B0 depends on that register
    // being kept.
    cd_out(ctx, 0x800307B4u, kCdReg2Ptr, V0);
    lbu(ctx, V0, SP, 0x10);
    addiu(ctx, V1, ZERO, 3);
    {
        const bool t = bne(ctx, V0, V1);            // not an acknowledge: record
        nop(ctx);
        SW_BRANCH(t, 800307D0, 0x800307C0u);
    }
    SW_EDGE(800307C0);
// 6. Status recording (an acknowledge only when its command records status).
L_800307C0:
    SW_BLOCK(800307C0, 4);
    // The last command's byte picks a word from the table. A zero word skips the recording: the
    // old status stays in kCdStatus, s1 stays 0, and the acknowledge is later treated as free of
    // errors.
    lbu_abs(ctx, V0, kCdLastCmd);
    table_word(ctx, V0, kCdStatusTable, V0);
    {
        const bool t = beq(ctx, V0, ZERO);          // an acknowledge without status
        nop(ctx);
        SW_BRANCH(t, 80030810, 0x800307D0u);
    }
    SW_EDGE(800307D0);
L_800307D0:
    SW_BLOCK(800307D0, 2);
    // The previous status has to be fetched before 80030804 overwrites it, as the lid test
    // compares old with new.
    lw_abs(ctx, V1, kCdStatus);
    SW_EDGE(800307D8);
L_800307D8:
    SW_BLOCK(800307D8, 6);
    // Counts a change, not a level. Old 0x02 and new 0x12 give 0x10 & 0x10, one more opening; old
    // 0x12 and new 0x12 give 0x10 & 0, so a lid that stays open is not counted again.
    andi(ctx, V1, V1, 0x10);
    lbu(ctx, V0, SP, 0x18);
    xori(ctx, V1, V1, 0x10);                        // 0x10 while the last status had no lid bit
    andi(ctx, V0, V0, 0x10);
    and_(ctx, V0, V0, V1);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        SW_BRANCH(t, 80030804, 0x800307F0u);
    }
L_800307F0:
    SW_BLOCK(800307F0, 5);
    lw_abs(ctx, V0, kCdShellCount);                 // one more shell opening
    addiu(ctx, V0, V0, 1);
    sw_abs(ctx, 0x80030800u, V0, kCdShellCount);
L_80030804:
    SW_BLOCK(80030804, 3);
    // The mask keeps bits 0x01, 0x04, 0x08 and 0x10 of the first response byte. A status of 0x02
    // gives no error, while 0x12 leaves 0x10 in s1, so an open lid counts as an error in the cases
    // below.
    lbu(ctx, V0, SP, 0x18);
    andi(ctx, S1, V0, 0x1D);                        // error bits
    sw_abs(ctx, 0x8003080Cu, V0, kCdStatus);
    // For a one-byte response this is a zero from the fill, so kCdSecond does not keep the value
    // of an earlier interrupt.
    lbu(ctx, V1, SP, 0x19);
    sw_abs(ctx, 0x8003080Cu, V1, kCdSecond);
    SW_EDGE(80030810);
// 7. Error lines from debug level 3 on.
L_80030810:
    SW_BLOCK(80030810, 3);
    // Only type 5 prints. The other types go straight to the dispatch.
    lbu(ctx, V0, SP, 0x10);
    addiu(ctx, V1, ZERO, 5);
    {
        const bool t = bne(ctx, V0, V1);
        nop(ctx);
        SW_BRANCH(t, 800308BC, 0x8003081Cu);
    }
    SW_EDGE(8003081C);
L_8003081C:
    SW_BLOCK(8003081C, 8);
    lw_abs(ctx, V0, kCdDebug);
    slti(ctx, V0, V0, 3);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        SW_BRANCH(t, 800308BC, 0x8003083Cu);
    }
    SW_EDGE(8003083C);
L_8003083C:
    SW_BLOCK(8003083C, 4);
    // The message address is built in two halves across a block boundary, so a0 must survive
    // between 8003083C and 8003084C.
    lui(ctx, A0, 0x8007B650u >> 16);
L_8003084C:
    SW_BLOCK(8003084C, 6);
    ori(ctx, A0, A0, 0x8007B650u & 0xFFFFu);
L_80030864:
    SW_BLOCK(80030864, 3);
    // The call leaves the host function. ra becomes 0x80030868 + 8 = 0x80030870, which is why that
    // block has a resume row of its own.
    jal(ctx, 0x80030868u);
    nop(ctx);
    SW_LEAVE_TO(0x8002797Cu);
L_80030870:
    SW_BLOCK(80030870, 6);
    lw_abs(ctx, V0, kCdDebug);                      // read again
    slti(ctx, V0, V0, 3);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        SW_BRANCH(t, 800308BC, 0x80030888u);
    }
L_80030888:
    SW_BLOCK(80030888, 10);
    // Gathers the arguments of the second line: the last command's entry in the name table, the
    // recorded status and the second response byte. The format address in a0 follows in the next
    // block, after a possible change of host function.
    lbu_abs(ctx, V0, kCdLastCmd);
    table_word(ctx, A1, kCdNames, V0);
    lw_abs(ctx, A2, kCdStatus);
    lw_abs(ctx, A3, kCdSecond);
    SW_EDGE(800308B0);
L_800308B0:
    SW_BLOCK(800308B0, 3);
    lui(ctx, A0, 0x8007B65Cu >> 16);
    // This call returns to 0x800308BC, the dispatch, so the printing path and the silent path join
    // there.
    jal(ctx, 0x800308B4u);
    ori(ctx, A0, A0, 0x8007B65Cu & 0xFFFFu);
    SW_LEAVE_TO(0x8002797Cu);
// 8. Dispatch by type through the jump table; 0, 6 and 7 take the default path.
L_800308BC:
    SW_BLOCK(800308BC, 6);
    lbu(ctx, V0, SP, 0x10);
    // Shifts types 1 to 5 to table indexes 0 to 4. The unsigned compare also catches type 0, which
    // wraps to 0xFFFFFFFF, along with 6 and 7, which become 5 and 6.
    addiu(ctx, V0, V0, -1);
    sltiu(ctx, V1, V0, 5);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        SW_BRANCH(t, 80030BB8, 0x800308D4u);
    }
L_800308D4:
    SW_BLOCK(800308D4, 6);
    // Index 0 to 4 selects a word of the jump table, and the jump leaves with that address in pc.
    // The five targets are the alias entries of the body at the end.
    table_word(ctx, V0, 0x8007B698u, V0);
    {
        const u32 t = jr(ctx, V0);
        nop(ctx);
        SW_LEAVE_TO(t);
    }
// 9. Acknowledge: error bits give state 5 and v0 2; else state 3 (v0 1) when
// a completion follows, state 2 (v0 2) when none does.
L_800308EC:
    SW_BLOCK(800308EC, 2);
    {
        // s1 comes from the status recorded above, so an acknowledge that recorded nothing takes
        // the path without error.
        const bool t = beq(ctx, S1, ZERO);
        nop(ctx);
        SW_BRANCH(t, 80030938, 0x800308F4u);
    }
    SW_EDGE(800308F4);
L_800308F4:
    SW_BLOCK(800308F4, 7);
    // State 5 marks the command as failed, whether or not a completion was expected after it. The
    // response then goes to the sync result, where the sync callback finds it.
    addiu(ctx, V0, ZERO, 5);
    sb_abs(ctx, 0x800308FCu, V0, kCdSyncState);
    SW_COPY_SETUP();
    li32(ctx, A1, kCdSyncResult);
L_80030910:
    SW_BLOCK(80030910, 2);
    SW_COPY_LOAD();
L_80030918:
    SW_BLOCK(80030918, 6);
    // Half of the loop body lies in the block before, so a run that starts here needs t8 and a0 as
    // that block left them.
    SW_COPY_STORE(0x80030918u);
    SW_COPY_TEST();
    {
        const bool t = bne(ctx, T9, ZERO);
        nop(ctx);
        SW_BRANCH(t, 80030910, 0x80030930u);
    }
L_80030930:
    SW_BLOCK(80030930, 2);
    j(ctx);
    // Bit 2 makes the handler call the sync callback with the state just stored.
    addiu(ctx, V0, ZERO, 2);
    SW_GOTO(80030BD8);
L_80030938:
    SW_BLOCK(80030938, 10);
    // A nonzero word in this table means the last command is followed by a second interrupt, so
    // the acknowledge alone does not finish it.
    lbu_abs(ctx, V0, kCdLastCmd);
    table_word(ctx, V0, kCdSecondIrq, V0);
    {
        const bool t = beq(ctx, V0, ZERO);          // no completion follows
        nop(ctx);
        SW_BRANCH(t, 800309A4, 0x80030960u);
    }
    SW_EDGE(80030960);
L_80030960:
    SW_BLOCK(80030960, 7);
    // State 3 means accepted but still running. The response is stored all the same, and the later
    // completion overwrites both state and result.
    addiu(ctx, V0, ZERO, 3);
    sb_abs(ctx, 0x80030968u, V0, kCdSyncState);
    SW_COPY_SETUP();
    li32(ctx, A1, kCdSyncResult);
    SW_EDGE(8003097C);
L_8003097C:
    SW_BLOCK(8003097C, 2);
    SW_COPY_LOAD();
L_80030984:
    SW_BLOCK(80030984, 6);
    SW_COPY_STORE(0x80030984u);
    SW_COPY_TEST();
    {
        const bool t = bne(ctx, T9, ZERO);
        nop(ctx);
        SW_BRANCH(t, 8003097C, 0x8003099Cu);
    }
    SW_EDGE(8003099C);
L_8003099C:
    SW_BLOCK(8003099C, 2);
    j(ctx);
    // With v0 = 1 neither callback bit is set, yet the value is not 0, so the handler keeps
    // polling.
    addiu(ctx, V0, ZERO, 1);
    SW_GOTO(80030BD8);
L_800309A4:
    SW_BLOCK(800309A4, 3);
    // No second interrupt is due, so the acknowledge already completes the command, and it gets
    // the same state 2 as a completion.
    addiu(ctx, V0, ZERO, 2);
    sb_abs(ctx, 0x800309ACu, V0, kCdSyncState);
    SW_EDGE(800309B0);
L_800309B0:
    SW_BLOCK(800309B0, 5);
    SW_COPY_SETUP();
    // The lower half of the address is added in the jump's delay slot, before the copy loop
    // starts. The jump goes to 800309C4 so that the separate delay-slot block at 800309C0 is not
    // run twice.
    lui(ctx, A1, kCdSyncResult >> 16);
    j(ctx);
    ori(ctx, A1, A1, kCdSyncResult & 0xFFFFu);
    SW_GOTO(800309C4);
// Entered only through its row: the jump's delay slot, then on at 0x800309C4.
L_800309C0:
    SW_BLOCK(800309C0, 1);
    ori(ctx, A1, A1, kCdSyncResult & 0xFFFFu);
    SW_EDGE(800309C4);
    goto L_800309C4;
L_800309C4:
    SW_BLOCK(800309C4, 2);
    SW_COPY_LOAD();
L_800309CC:
    SW_BLOCK(800309CC, 6);
    SW_COPY_STORE(0x800309CCu);
    SW_COPY_TEST();
    {
        // The branch target starts this piece, so the loop turns inside one host function. On its
        // end control passes over the delay-slot block at 800309E0.
        const bool t = bne(ctx, T9, ZERO);
        nop(ctx);
        SW_BRANCH(t, 800309C4, 0x800309E4u);
    }
    SW_EDGE(800309E4);
    goto L_800309E4;
// Entered only through its row: the loop branch's delay slot, then on.
L_800309E0:
    SW_BLOCK(800309E0, 1);
    nop(ctx);
    SW_EDGE(800309E4);
L_800309E4:
    SW_BLOCK(800309E4, 2);
    j(ctx);
    addiu(ctx, V0, ZERO, 2);
    SW_GOTO(80030BD8);
// Complete: state 5 with error bits, else 2; v0 2.
L_800309EC:
    SW_BLOCK(800309EC, 2);
    {
        const bool t = beq(ctx, S1, ZERO);
        // Loads state 2 in the delay slot, so it is set on both ways; with error bits the next
        // block replaces it by 5.
        addiu(ctx, V1, ZERO, 2);
        SW_BRANCH(t, 800309F8, 0x800309F4u);
    }
L_800309F4:
    SW_BLOCK(800309F4, 1);
    addiu(ctx, V1, ZERO, 5);
L_800309F8:
    SW_BLOCK(800309F8, 6);
    // The completion is the final word on the command: this store replaces the state 3 left by its
    // acknowledge.
    sb_abs(ctx, 0x800309FCu, V1, kCdSyncState);
    SW_COPY_SETUP();
    li32(ctx, A1, kCdSyncResult);
L_80030A10:
    SW_BLOCK(80030A10, 2);
    SW_COPY_LOAD();
    SW_EDGE(80030A18);
L_80030A18:
    SW_BLOCK(80030A18, 2);
    // The load, the store and the loop test of this copy lie in three pieces. With narrow ranges
    // each byte therefore passes through three host functions before the branch returns to
    // 80030A10.
    SW_COPY_STORE(0x80030A18u);
    SW_EDGE(80030A20);
L_80030A20:
    SW_BLOCK(80030A20, 4);
    SW_COPY_TEST();
    {
        const bool t = bne(ctx, T9, ZERO);
        nop(ctx);
        SW_BRANCH(t, 80030A10, 0x80030A30u);
    }
    SW_EDGE(80030A30);
L_80030A30:
    SW_BLOCK(80030A30, 2);
    j(ctx);
    addiu(ctx, V0, ZERO, 2);
    SW_GOTO(80030BD8);
// Data ready: error bits dropped for a one-byte response; state 5 with error
// bits, else 1; index 0 and 0 to the request register; v0 4.
L_80030A38:
    SW_BLOCK(80030A38, 2);
    {
        const bool t = beq(ctx, S1, ZERO);          // no error bits: state 1
        // State 1 is preset in the delay slot and stays in v1 for the one-byte case, which goes on
        // to the store without loading it again.
        addiu(ctx, V1, ZERO, 1);
        SW_BRANCH(t, 80030A58, 0x80030A40u);
    }
L_80030A40:
    SW_BLOCK(80030A40, 2);
    addiu(ctx, V0, ZERO, 1);
    {
        // s0 is the length before zero-filling. With 0x10 in s1, a one-byte response keeps state
        // 1, while a response of eight bytes goes to state 5.
        const bool t = bne(ctx, S0, V0);            // more than one byte: the error stays
        nop(ctx);
        SW_BRANCH(t, 80030A54, 0x80030A4Cu);
    }
    goto L_80030A4C;
// Entered only through its row: the delay slot above, then on.
L_80030A48:
    SW_BLOCK(80030A48, 1);
    nop(ctx);
L_80030A4C:
    SW_BLOCK(80030A4C, 2);
    j(ctx);
    move(ctx, S1, ZERO);                            // a one-byte response keeps no error
    SW_GOTO(80030A58);
L_80030A54:
    SW_BLOCK(80030A54, 1);
    addiu(ctx, V1, ZERO, 5);
L_80030A58:
    SW_BLOCK(80030A58, 7);
    // From here on the ready state and ready result are used, not the sync pair, so a sector
    // arriving during a command does not disturb that command's state.
    sb_abs(ctx, 0x80030A5Cu, V1, kCdReadyState);
    SW_COPY_SETUP();
    li32(ctx, A1, kCdReadyResult);
L_80030A74:
    SW_BLOCK(80030A74, 2);
    SW_COPY_LOAD();
    SW_EDGE(80030A7C);
L_80030A7C:
    SW_BLOCK(80030A7C, 1);
    // The store stands alone in this block and a1 moves on in the next, so SW_COPY_STORE, which
    // does both, cannot be used here.
    sb(ctx, 0x80030A7Cu, T8, A1, 0);
    SW_EDGE(80030A80);
L_80030A80:
    SW_BLOCK(80030A80, 5);
    addiu(ctx, A1, A1, 1);
    SW_COPY_TEST();
    {
        const bool t = bne(ctx, T9, ZERO);
        nop(ctx);
        SW_BRANCH(t, 80030A74, 0x80030A94u);
    }
    SW_EDGE(80030A94);
L_80030A94:
    SW_BLOCK(80030A94, 3);
    // The index must be 0 before the next write, because register 3 is the request register only
    // under that index. Under index 1 the same write would go to the interrupt flags.
    cd_out(ctx, 0x80030A9Cu, kCdIndexPtr, ZERO);    // index 0
    SW_EDGE(80030AA0);
L_80030AA0:
    SW_BLOCK(80030AA0, 6);
    cd_out(ctx, 0x80030AA8u, kCdReg3Ptr, ZERO);     // request register 0
    j(ctx);
    // Bit 4 makes the handler call the ready callback. The index stays at 0, which does no harm to
    // the next pass since the routine selects index 1 itself.
    addiu(ctx, V0, ZERO, 4);
    SW_GOTO(80030BD8);
// Data end: both bytes 4; the end result, then the data result; v0 4.
L_80030AB8:
    SW_BLOCK(80030AB8, 11);
    addiu(ctx, V0, ZERO, 4);
    // The mark is stored, read back and used for the ready state. The mark keeps its 4 until the
    // reset in the register writers clears it, while the ready state changes with the next data
    // interrupt.
    sb_abs(ctx, 0x80030AC0u, V0, kCdDataEnd);
    lbu_abs(ctx, V0, kCdDataEnd);
    sb_abs(ctx, 0x80030ACCu, V0, kCdReadyState);
    SW_COPY_SETUP();
    li32(ctx, A1, kCdEndResult);
L_80030AE4:
    SW_BLOCK(80030AE4, 1);
    // Load and pointer step are in separate blocks here, so entering at 80030AE8 needs the byte in
    // t8 with a0 not yet moved.
    lbu(ctx, T8, A0, 0);
L_80030AE8:
    SW_BLOCK(80030AE8, 6);
    addiu(ctx, A0, A0, 1);
    SW_COPY_STORE(0x80030AECu);
    SW_COPY_TEST();
    {
        const bool t = bne(ctx, T9, ZERO);
        nop(ctx);
        SW_BRANCH(t, 80030AE4, 0x80030B00u);
    }
L_80030B00:
    SW_BLOCK(80030B00, 4);
    // The first copy has used up a0 and v1, so both are set again to send the same response to a
    // second buffer.
    SW_COPY_SETUP();
    li32(ctx, A1, kCdReadyResult);
L_80030B10:
    SW_BLOCK(80030B10, 2);
    SW_COPY_LOAD();
L_80030B18:
    SW_BLOCK(80030B18, 6);
    SW_COPY_STORE(0x80030B18u);
    SW_COPY_TEST();
    {
        const bool t = bne(ctx, T9, ZERO);
        nop(ctx);
        SW_BRANCH(t, 80030B10, 0x80030B30u);
    }
L_80030B30:
    SW_BLOCK(80030B30, 2);
    j(ctx);
    // A data end is a ready event like a sector. The callback tells them apart by the state byte,
    // 4 against 1.
    addiu(ctx, V0, ZERO, 4);
    SW_GOTO(80030BD8);
// Error: both state bytes 5; the command result, then the data result; v0 6.
L_80030B38:
    SW_BLOCK(80030B38, 11);
    // The states are set to 5 without a look at s1, since the interrupt type itself already says
    // that something failed.
    addiu(ctx, V0, ZERO, 5);
    sb_abs(ctx, 0x80030B40u, V0, kCdReadyState);
    lbu_abs(ctx, V0, kCdReadyState);
    sb_abs(ctx, 0x80030B4Cu, V0, kCdSyncState);
    SW_COPY_SETUP();
    li32(ctx, A1, kCdSyncResult);
L_80030B64:
    SW_BLOCK(80030B64, 1);
    lbu(ctx, T8, A0, 0);
L_80030B68:
    SW_BLOCK(80030B68, 6);
    addiu(ctx, A0, A0, 1);
    SW_COPY_STORE(0x80030B6Cu);
    SW_COPY_TEST();
    {
        const bool t = bne(ctx, T9, ZERO);
        nop(ctx);
        SW_BRANCH(t, 80030B64, 0x80030B80u);
    }
L_80030B80:
    SW_BLOCK(80030B80, 4);
    // Second pass over the same response, so that the ready callback sees the same error bytes as
    // the sync callback.
    SW_COPY_SETUP();
    li32(ctx, A1, kCdReadyResult);
L_80030B90:
    SW_BLOCK(80030B90, 2);
    SW_COPY_LOAD();
L_80030B98:
    SW_BLOCK(80030B98, 6);
    SW_COPY_STORE(0x80030B98u);
    SW_COPY_TEST();
    {
        const bool t = bne(ctx, T9, ZERO);
        nop(ctx);
        SW_BRANCH(t, 80030B90, 0x80030BB0u);
    }
    SW_EDGE(80030BB0);
L_80030BB0:
    SW_BLOCK(80030BB0, 2);
    j(ctx);
    // 6 is 4 | 2: an error can end a command as well as a read in progress, so the handler calls
    // both callbacks.
    addiu(ctx, V0, ZERO, 6);
    SW_GOTO(80030BD8);
// Types 0, 6 and 7: reported whatever the debug level; v0 = 0.
L_80030BB8:
    SW_BLOCK(80030BB8, 3);
    // By now the interrupt has been acknowledged and its response drained, so it does not remain
    // pending. The first call returns to 80030BC4, where the second line gets the type from the
    // frame.
    lui(ctx, A0, 0x8007B678u >> 16);
    jal(ctx, 0x80030BBCu);
    ori(ctx, A0, A0, 0x8007B678u & 0xFFFFu);
    SW_LEAVE_TO(0x80029228u);
L_80030BC4:
    SW_BLOCK(80030BC4, 4);
    lui(ctx, A0, 0x8007B68Cu >> 16);
    lbu(ctx, A1, SP, 0x10);
    jal(ctx, 0x80030BCCu);
    ori(ctx, A0, A0, 0x8007B68Cu & 0xFFFFu);
    SW_LEAVE_TO(0x8002797Cu);
L_80030BD4:
    SW_BLOCK(80030BD4, 1);
    // Clears what the print call left in v0. The 0 ends the handler's loop.
    move(ctx, V0, ZERO);
    SW_EDGE(80030BD8);
// 10. Exit.
L_80030BD8:
    SW_BLOCK(80030BD8, 2);
    // v0 is not touched from here on, so each path must have its return value ready before it
    // jumps to 80030BD8.
    lw(ctx, RA, SP, 0x28);
    lw(ctx, S1, SP, 0x24);
    SW_EDGE(80030BE0);
L_80030BE0:
    SW_BLOCK(80030BE0, 3);
    // s0 is restored before the return, and the frame is released only in the return's delay slot,
    // after the last load from it.
    lw(ctx, S0, SP, 0x20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x30);
        SW_LEAVE_TO(t);
    }
// Entered only through its row: the case branch's delay slot, then on.
L_800308F0:
    SW_BLOCK(800308F0, 1);
    // Placed behind the return, so no other block runs into it. A piece ends at the edge; the
    // alias body jumps back to the copy setup.
    nop(ctx);
    SW_EDGE(800308F4);
    goto L_800308F4;
#undef SW_BLOCK
#undef SW_BRANCH
#undef SW_GOTO
#undef SW_LEAVE_TO
#undef SW_EDGE
#undef SW_COPY_SETUP
#undef SW_COPY_LOAD
#undef SW_COPY_STORE
#undef SW_COPY_TEST
}

}  // namespace

// A resume point of a host function below: run from its block.
#define SW_RESUME(hex) \
    L_##hex:           \
    at = 0x##hex##u;   \
    goto run
// A block of a piece whose row is the alias body's case entry.
#define SW_CASE(hex)   \
    case 0x##hex##u:   \
        goto L_##hex

// From the frame setup to the clearing of the byte count. The size 0x7C and the end address handed
// to the run function describe the same range, 0x80030688 + 0x7C = 0x80030704, and have to change
// together. Each inner block has a row that sets its start address before the common run.
PSX_GAME_ROUTINE(80030688, 0x7C) {
    u32 at = 0x80030688u;
    PSX_GAME_ENTRY(80030688) {
        PSX_RESUME_AT(800306D4);
        PSX_RESUME_AT(800306DC);
        PSX_RESUME_AT(800306EC);
        PSX_RESUME_AT(80030700);
        PSX_RESUME_DEFAULT(80030688);
    }
    goto run;
    SW_RESUME(800306D4);
    SW_RESUME(800306DC);
    SW_RESUME(800306EC);
    SW_RESUME(80030700);
run:
    irq_switch_run(ctx, at, 0x80030688u, 0x80030704u);
    PSX_LEAVE();
}

// One response byte per entry. The loop test is in the following piece, whose backward branch lies
// outside its own range and therefore comes back here through pc.
PSX_GAME_ROUTINE(80030704, 0x3C) {
    u32 at = 0x80030704u;
    PSX_GAME_ENTRY(80030704) {
        PSX_RESUME_AT(80030724);
        PSX_RESUME_DEFAULT(80030704);
    }
    goto run;
    SW_RESUME(80030724);
run:
    irq_switch_run(ctx, at, 0x80030704u, 0x80030740u);
    PSX_LEAVE();
}

// Only the loop test of the drain. While s0 is below 8 it leaves with pc at 80030704; at 8 it goes
// on to the fill.
PSX_GAME_ROUTINE(80030740, 0x8) {
    u32 at = 0x80030740u;
    PSX_GAME_ENTRY(80030740) {
        PSX_RESUME_DEFAULT(80030740);
    }
    irq_switch_run(ctx, at, 0x80030740u, 0x80030748u);
    PSX_LEAVE();
}

// The fill loop lies wholly in this range, so its backward branch is a plain goto and does not
// leave the host function.
PSX_GAME_ROUTINE(80030748, 0x48) {
    u32 at = 0x80030748u;
    PSX_GAME_ENTRY(80030748) {
        PSX_RESUME_AT(80030754);
        PSX_RESUME_AT(8003075C);
        PSX_RESUME_AT(80030770);
        PSX_RESUME_DEFAULT(80030748);
    }
    goto run;
    SW_RESUME(80030754);
    SW_RESUME(8003075C);
    SW_RESUME(80030770);
run:
    irq_switch_run(ctx, at, 0x80030748u, 0x80030790u);
    PSX_LEAVE();
}

// Holds the acknowledge and the test for type 3. Type 3 goes on to the table test in the next
// piece; the other types skip it by leaving with pc at 800307D0.
PSX_GAME_ROUTINE(80030790, 0x30) {
    u32 at = 0x80030790u;
    PSX_GAME_ENTRY(80030790) {
        PSX_RESUME_AT(800307B0);
        PSX_RESUME_DEFAULT(80030790);
    }
    goto run;
    SW_RESUME(800307B0);
run:
    irq_switch_run(ctx, at, 0x80030790u, 0x800307C0u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(800307C0, 0x10) {
    u32 at = 0x800307C0u;
    PSX_GAME_ENTRY(800307C0) {
        PSX_RESUME_DEFAULT(800307C0);
    }
    irq_switch_run(ctx, at, 0x800307C0u, 0x800307D0u);
    PSX_LEAVE();
}

// Has two ways in: by branch for types other than acknowledge, and by the edge of the piece before
// for an acknowledge that records status.
PSX_GAME_ROUTINE(800307D0, 0x8) {
    u32 at = 0x800307D0u;
    PSX_GAME_ENTRY(800307D0) {
        PSX_RESUME_DEFAULT(800307D0);
    }
    irq_switch_run(ctx, at, 0x800307D0u, 0x800307D8u);
    PSX_LEAVE();
}

// Needs the previous status in v1 from the two-instruction piece before it, besides the response
// in the frame.
PSX_GAME_ROUTINE(800307D8, 0x38) {
    u32 at = 0x800307D8u;
    PSX_GAME_ENTRY(800307D8) {
        PSX_RESUME_AT(800307F0);
        PSX_RESUME_AT(80030804);
        PSX_RESUME_DEFAULT(800307D8);
    }
    goto run;
    SW_RESUME(800307F0);
    SW_RESUME(80030804);
run:
    irq_switch_run(ctx, at, 0x800307D8u, 0x80030810u);
    PSX_LEAVE();
}

// The status paths join here, with s1 either freshly computed or still 0.
PSX_GAME_ROUTINE(80030810, 0xC) {
    u32 at = 0x80030810u;
    PSX_GAME_ENTRY(80030810) {
        PSX_RESUME_DEFAULT(80030810);
    }
    irq_switch_run(ctx, at, 0x80030810u, 0x8003081Cu);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(8003081C, 0x20) {
    u32 at = 0x8003081Cu;
    PSX_GAME_ENTRY(8003081C) {
        PSX_RESUME_DEFAULT(8003081C);
    }
    irq_switch_run(ctx, at, 0x8003081Cu, 0x8003083Cu);
    PSX_LEAVE();
}

// Contains the return address of the first print call, 80030870, as a resume row. Without it the
// guest could not come back into the middle of this piece.
PSX_GAME_ROUTINE(8003083C, 0x74) {
    u32 at = 0x8003083Cu;
    PSX_GAME_ENTRY(8003083C) {
        PSX_RESUME_AT(8003084C);
        PSX_RESUME_AT(80030864);
        PSX_RESUME_AT(80030870);
        PSX_RESUME_AT(80030888);
        PSX_RESUME_DEFAULT(8003083C);
    }
    goto run;
    SW_RESUME(8003084C);
    SW_RESUME(80030864);
    SW_RESUME(80030870);
    SW_RESUME(80030888);
run:
    irq_switch_run(ctx, at, 0x8003083Cu, 0x800308B0u);
    PSX_LEAVE();
}

// The print call returns to the start of the next piece, so no inner resume row is needed.
PSX_GAME_ROUTINE(800308B0, 0xC) {
    u32 at = 0x800308B0u;
    PSX_GAME_ENTRY(800308B0) {
        PSX_RESUME_DEFAULT(800308B0);
    }
    irq_switch_run(ctx, at, 0x800308B0u, 0x800308BCu);
    PSX_LEAVE();
}

// The range reaches past the table jump into the first case block. That block uses SW_CASE, not
// PSX_RESUME_AT, because its address is entered through the alias body; here it is just another
// start within the range.
PSX_GAME_ROUTINE(800308BC, 0x38) {
    u32 at = 0x800308BCu;
    PSX_GAME_ENTRY(800308BC) {
        PSX_RESUME_AT(800308D4);
        SW_CASE(800308EC);  // its row is the body's case entry
        PSX_RESUME_DEFAULT(800308BC);
    }
    goto run;
    SW_RESUME(800308D4);
    SW_RESUME(800308EC);
run:
    irq_switch_run(ctx, at, 0x800308BCu, 0x800308F4u);
    PSX_LEAVE();
}

// This address also lies inside the range of the piece above. It has its own host function so that
// guest code arriving exactly at the delay slot can be served.
PSX_GAME_ROUTINE(800308F0, 0x4) {
    u32 at = 0x800308F0u;
    PSX_GAME_ENTRY(800308F0) {
        PSX_RESUME_DEFAULT(800308F0);
    }
    irq_switch_run(ctx, at, 0x800308F0u, 0x800308F4u);
    PSX_LEAVE();
}

// The whole failure path of an acknowledge, including its copy loop. Its last jump goes to the
// exit, which is out of range, so it leaves with pc at 80030BD8.
PSX_GAME_ROUTINE(800308F4, 0x44) {
    u32 at = 0x800308F4u;
    PSX_GAME_ENTRY(800308F4) {
        PSX_RESUME_AT(80030910);
        PSX_RESUME_AT(80030918);
        PSX_RESUME_AT(80030930);
        PSX_RESUME_DEFAULT(800308F4);
    }
    goto run;
    SW_RESUME(80030910);
    SW_RESUME(80030918);
    SW_RESUME(80030930);
run:
    irq_switch_run(ctx, at, 0x800308F4u, 0x80030938u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(80030938, 0x28) {
    u32 at = 0x80030938u;
    PSX_GAME_ENTRY(80030938) {
        PSX_RESUME_DEFAULT(80030938);
    }
    irq_switch_run(ctx, at, 0x80030938u, 0x80030960u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(80030960, 0x1C) {
    u32 at = 0x80030960u;
    PSX_GAME_ENTRY(80030960) {
        PSX_RESUME_DEFAULT(80030960);
    }
    irq_switch_run(ctx, at, 0x80030960u, 0x8003097Cu);
    PSX_LEAVE();
}

// The copy loop for state 3. The setup is in the piece before, so this one relies on a0, a1 and v1
// from there.
PSX_GAME_ROUTINE(8003097C, 0x20) {
    u32 at = 0x8003097Cu;
    PSX_GAME_ENTRY(8003097C) {
        PSX_RESUME_AT(80030984);
        PSX_RESUME_DEFAULT(8003097C);
    }
    goto run;
    SW_RESUME(80030984);
run:
    irq_switch_run(ctx, at, 0x8003097Cu, 0x8003099Cu);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(8003099C, 0x8) {
    u32 at = 0x8003099Cu;
    PSX_GAME_ENTRY(8003099C) {
        PSX_RESUME_DEFAULT(8003099C);
    }
    irq_switch_run(ctx, at, 0x8003099Cu, 0x800309A4u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(800309A4, 0xC) {
    u32 at = 0x800309A4u;
    PSX_GAME_ENTRY(800309A4) {
        PSX_RESUME_DEFAULT(800309A4);
    }
    irq_switch_run(ctx, at, 0x800309A4u, 0x800309B0u);
    PSX_LEAVE();
}

// Its closing jump targets 800309C4, the first address after this range, and so leaves through pc.
PSX_GAME_ROUTINE(800309B0, 0x14) {
    u32 at = 0x800309B0u;
    PSX_GAME_ENTRY(800309B0) {
        PSX_RESUME_DEFAULT(800309B0);
    }
    irq_switch_run(ctx, at, 0x800309B0u, 0x800309C4u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(800309C0, 0x4) {
    u32 at = 0x800309C0u;
    PSX_GAME_ENTRY(800309C0) {
        PSX_RESUME_DEFAULT(800309C0);
    }
    irq_switch_run(ctx, at, 0x800309C0u, 0x800309C4u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(800309C4, 0x20) {
    u32 at = 0x800309C4u;
    PSX_GAME_ENTRY(800309C4) {
        PSX_RESUME_AT(800309CC);
        PSX_RESUME_DEFAULT(800309C4);
    }
    goto run;
    SW_RESUME(800309CC);
run:
    irq_switch_run(ctx, at, 0x800309C4u, 0x800309E4u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(800309E0, 0x4) {
    u32 at = 0x800309E0u;
    PSX_GAME_ENTRY(800309E0) {
        PSX_RESUME_DEFAULT(800309E0);
    }
    irq_switch_run(ctx, at, 0x800309E0u, 0x800309E4u);
    PSX_LEAVE();
}

// Covers the end of the acknowledge case and the start of the complete case, which are neighbours
// in memory but not in control flow. The row for 80030A10 takes up the copy loop when its test,
// two pieces on, branches back.
PSX_GAME_ROUTINE(800309E4, 0x34) {
    u32 at = 0x800309E4u;
    PSX_GAME_ENTRY(800309E4) {
        PSX_RESUME_AT(800309F4);
        PSX_RESUME_AT(800309F8);
        PSX_RESUME_AT(80030A10);
        SW_CASE(800309EC);  // its row is the body's case entry
        PSX_RESUME_DEFAULT(800309E4);
    }
    goto run;
    SW_RESUME(800309EC);
    SW_RESUME(800309F4);
    SW_RESUME(800309F8);
    SW_RESUME(80030A10);
run:
    irq_switch_run(ctx, at, 0x800309E4u, 0x80030A18u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(80030A18, 0x8) {
    u32 at = 0x80030A18u;
    PSX_GAME_ENTRY(80030A18) {
        PSX_RESUME_DEFAULT(80030A18);
    }
    irq_switch_run(ctx, at, 0x80030A18u, 0x80030A20u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(80030A20, 0x10) {
    u32 at = 0x80030A20u;
    PSX_GAME_ENTRY(80030A20) {
        PSX_RESUME_DEFAULT(80030A20);
    }
    irq_switch_run(ctx, at, 0x80030A20u, 0x80030A30u);
    PSX_LEAVE();
}

// Holds the exit jump of the complete case and then the data-ready case up to the first half of
// its copy loop. 80030A74 needs its row because the loop test in piece 80030A80 branches back to
// it.
PSX_GAME_ROUTINE(80030A30, 0x4C) {
    u32 at = 0x80030A30u;
    PSX_GAME_ENTRY(80030A30) {
        PSX_RESUME_AT(80030A40);
        PSX_RESUME_AT(80030A48);
        PSX_RESUME_AT(80030A4C);
        PSX_RESUME_AT(80030A54);
        PSX_RESUME_AT(80030A58);
        PSX_RESUME_AT(80030A74);
        SW_CASE(80030A38);  // its row is the body's case entry
        PSX_RESUME_DEFAULT(80030A30);
    }
    goto run;
    SW_RESUME(80030A38);
    SW_RESUME(80030A40);
    SW_RESUME(80030A48);
    SW_RESUME(80030A4C);
    SW_RESUME(80030A54);
    SW_RESUME(80030A58);
    SW_RESUME(80030A74);
run:
    irq_switch_run(ctx, at, 0x80030A30u, 0x80030A7Cu);
    PSX_LEAVE();
}

// A single store. t8 and a1 come from the piece before, and the pointer step follows in the next.
PSX_GAME_ROUTINE(80030A7C, 0x4) {
    u32 at = 0x80030A7Cu;
    PSX_GAME_ENTRY(80030A7C) {
        PSX_RESUME_DEFAULT(80030A7C);
    }
    irq_switch_run(ctx, at, 0x80030A7Cu, 0x80030A80u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(80030A80, 0x14) {
    u32 at = 0x80030A80u;
    PSX_GAME_ENTRY(80030A80) {
        PSX_RESUME_DEFAULT(80030A80);
    }
    irq_switch_run(ctx, at, 0x80030A80u, 0x80030A94u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(80030A94, 0xC) {
    u32 at = 0x80030A94u;
    PSX_GAME_ENTRY(80030A94) {
        PSX_RESUME_DEFAULT(80030A94);
    }
    irq_switch_run(ctx, at, 0x80030A94u, 0x80030AA0u);
    PSX_LEAVE();
}

// The largest piece: the final request-register write of the data-ready case, the data-end case,
// and the error case up to its second copy. The four copy loops lie entirely inside, so they turn
// without leaving; the error case's exit jump is in the next piece.
PSX_GAME_ROUTINE(80030AA0, 0x110) {
    u32 at = 0x80030AA0u;
    PSX_GAME_ENTRY(80030AA0) {
        PSX_RESUME_AT(80030AE4);
        PSX_RESUME_AT(80030AE8);
        PSX_RESUME_AT(80030B00);
        PSX_RESUME_AT(80030B10);
        PSX_RESUME_AT(80030B18);
        PSX_RESUME_AT(80030B30);
        PSX_RESUME_AT(80030B64);
        PSX_RESUME_AT(80030B68);
        PSX_RESUME_AT(80030B80);
        PSX_RESUME_AT(80030B90);
        PSX_RESUME_AT(80030B98);
        SW_CASE(80030AB8);  // its row is the body's case entry
        SW_CASE(80030B38);  // its row is the body's case entry
        PSX_RESUME_DEFAULT(80030AA0);
    }
    goto run;
    SW_RESUME(80030AB8);
    SW_RESUME(80030AE4);
    SW_RESUME(80030AE8);
    SW_RESUME(80030B00);
    SW_RESUME(80030B10);
    SW_RESUME(80030B18);
    SW_RESUME(80030B30);
    SW_RESUME(80030B38);
    SW_RESUME(80030B64);
    SW_RESUME(80030B68);
    SW_RESUME(80030B80);
    SW_RESUME(80030B90);
    SW_RESUME(80030B98);
run:
    irq_switch_run(ctx, at, 0x80030AA0u, 0x80030BB0u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(80030BB0, 0x8) {
    u32 at = 0x80030BB0u;
    PSX_GAME_ENTRY(80030BB0) {
        PSX_RESUME_DEFAULT(80030BB0);
    }
    irq_switch_run(ctx, at, 0x80030BB0u, 0x80030BB8u);
    PSX_LEAVE();
}

// The first message returns to the inner row at 80030BC4, the second to 80030BD4, where the next
// piece starts.
PSX_GAME_ROUTINE(80030BB8, 0x1C) {
    u32 at = 0x80030BB8u;
    PSX_GAME_ENTRY(80030BB8) {
        PSX_RESUME_AT(80030BC4);
        PSX_RESUME_DEFAULT(80030BB8);
    }
    goto run;
    SW_RESUME(80030BC4);
run:
    irq_switch_run(ctx, at, 0x80030BB8u, 0x80030BD4u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(80030BD4, 0x4) {
    u32 at = 0x80030BD4u;
    PSX_GAME_ENTRY(80030BD4) {
        PSX_RESUME_DEFAULT(80030BD4);
    }
    irq_switch_run(ctx, at, 0x80030BD4u, 0x80030BD8u);
    PSX_LEAVE();
}

// The common exit. Jumps from the cases arrive here through pc when they run in pieces, and by
// goto in the alias body.
PSX_GAME_ROUTINE(80030BD8, 0x8) {
    u32 at = 0x80030BD8u;
    PSX_GAME_ENTRY(80030BD8) {
        PSX_RESUME_DEFAULT(80030BD8);
    }
    irq_switch_run(ctx, at, 0x80030BD8u, 0x80030BE0u);
    PSX_LEAVE();
}

PSX_GAME_ROUTINE(80030BE0, 0xC) {
    u32 at = 0x80030BE0u;
    PSX_GAME_ENTRY(80030BE0) {
        PSX_RESUME_DEFAULT(80030BE0);
    }
    irq_switch_run(ctx, at, 0x80030BE0u, 0x80030BECu);
    PSX_LEAVE();
}

// The whole routine as one body, entered at the five case blocks by the type
// jump table and resumed at any of its block starts.
PSX_GAME_ALIAS_BODY(80030688, 80030688, 0x564) {
    // Only the five jump-table targets are declared as entries. The routine's first address
    // belongs to the first piece, although the body can also resume there.
    PSX_GAME_ALIAS_ENTRY(800308EC);
    PSX_GAME_ALIAS_ENTRY(800309EC);
    PSX_GAME_ALIAS_ENTRY(80030A38);
    PSX_GAME_ALIAS_ENTRY(80030AB8);
    PSX_GAME_ALIAS_ENTRY(80030B38);
    // 0 matches no case of the run function; a resume stub replaces it before control reaches the
    // run label.
    u32 at = 0;
    PSX_BODY_ENTRY() {
        // The rows list each block start, including those that are pieces of their own and the
        // three delay-slot blocks. A new block needs a row here, a stub below, a case in the run
        // function and a row in its piece.
        PSX_RESUME_AT(80030688);
        PSX_RESUME_AT(800306D4);
        PSX_RESUME_AT(800306DC);
        PSX_RESUME_AT(800306EC);
        PSX_RESUME_AT(80030700);
        PSX_RESUME_AT(80030704);
        PSX_RESUME_AT(80030724);
        PSX_RESUME_AT(80030740);
        PSX_RESUME_AT(80030748);
        PSX_RESUME_AT(80030754);
        PSX_RESUME_AT(8003075C);
        PSX_RESUME_AT(80030770);
        PSX_RESUME_AT(80030790);
        PSX_RESUME_AT(800307B0);
        PSX_RESUME_AT(800307C0);
        PSX_RESUME_AT(800307D0);
        PSX_RESUME_AT(800307D8);
        PSX_RESUME_AT(800307F0);
        PSX_RESUME_AT(80030804);
        PSX_RESUME_AT(80030810);
        PSX_RESUME_AT(8003081C);
        PSX_RESUME_AT(8003083C);
        PSX_RESUME_AT(8003084C);
        PSX_RESUME_AT(80030864);
        PSX_RESUME_AT(80030870);
        PSX_RESUME_AT(80030888);
        PSX_RESUME_AT(800308B0);
        PSX_RESUME_AT(800308BC);
        PSX_RESUME_AT(800308D4);
        PSX_RESUME_AT(800308EC);
        PSX_RESUME_AT(800308F0);
        PSX_RESUME_AT(800308F4);
        PSX_RESUME_AT(80030910);
        PSX_RESUME_AT(80030918);
        PSX_RESUME_AT(80030930);
        PSX_RESUME_AT(80030938);
        PSX_RESUME_AT(80030960);
        PSX_RESUME_AT(8003097C);
        PSX_RESUME_AT(80030984);
        PSX_RESUME_AT(8003099C);
        PSX_RESUME_AT(800309A4);
        PSX_RESUME_AT(800309B0);
        PSX_RESUME_AT(800309C0);
        PSX_RESUME_AT(800309C4);
        PSX_RESUME_AT(800309CC);
        PSX_RESUME_AT(800309E0);
        PSX_RESUME_AT(800309E4);
        PSX_RESUME_AT(800309EC);
        PSX_RESUME_AT(800309F4);
        PSX_RESUME_AT(800309F8);
        PSX_RESUME_AT(80030A10);
        PSX_RESUME_AT(80030A18);
        PSX_RESUME_AT(80030A20);
        PSX_RESUME_AT(80030A30);
        PSX_RESUME_AT(80030A38);
        PSX_RESUME_AT(80030A40);
        PSX_RESUME_AT(80030A48);
        PSX_RESUME_AT(80030A4C);
        PSX_RESUME_AT(80030A54);
        PSX_RESUME_AT(80030A58);
        PSX_RESUME_AT(80030A74);
        PSX_RESUME_AT(80030A7C);
        PSX_RESUME_AT(80030A80);
        PSX_RESUME_AT(80030A94);
        PSX_RESUME_AT(80030AA0);
        PSX_RESUME_AT(80030AB8);
        PSX_RESUME_AT(80030AE4);
        PSX_RESUME_AT(80030AE8);
        PSX_RESUME_AT(80030B00);
        PSX_RESUME_AT(80030B10);
        PSX_RESUME_AT(80030B18);
        PSX_RESUME_AT(80030B30);
        PSX_RESUME_AT(80030B38);
        PSX_RESUME_AT(80030B64);
        PSX_RESUME_AT(80030B68);
        PSX_RESUME_AT(80030B80);
        PSX_RESUME_AT(80030B90);
        PSX_RESUME_AT(80030B98);
        PSX_RESUME_AT(80030BB0);
        PSX_RESUME_AT(80030BB8);
        PSX_RESUME_AT(80030BC4);
        PSX_RESUME_AT(80030BD4);
        PSX_RESUME_AT(80030BD8);
        PSX_RESUME_AT(80030BE0);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        // These addresses repeat the alias entries above, and both lists must agree with the
        // SW_CASE rows in the pieces.
        PSX_BODY_ENTRY_AT(800308EC);
        PSX_BODY_ENTRY_AT(800309EC);
        PSX_BODY_ENTRY_AT(80030A38);
        PSX_BODY_ENTRY_AT(80030AB8);
        PSX_BODY_ENTRY_AT(80030B38);
        PSX_BODY_NO_ENTRY();
    }
    // Each stub sets its own address and jumps to the shared run call, so control does not fall
    // from one stub into the next.
    SW_RESUME(80030688);
    SW_RESUME(800306D4);
    SW_RESUME(800306DC);
    SW_RESUME(800306EC);
    SW_RESUME(80030700);
    SW_RESUME(80030704);
    SW_RESUME(80030724);
    SW_RESUME(80030740);
    SW_RESUME(80030748);
    SW_RESUME(80030754);
    SW_RESUME(8003075C);
    SW_RESUME(80030770);
    SW_RESUME(80030790);
    SW_RESUME(800307B0);
    SW_RESUME(800307C0);
    SW_RESUME(800307D0);
    SW_RESUME(800307D8);
    SW_RESUME(800307F0);
    SW_RESUME(80030804);
    SW_RESUME(80030810);
    SW_RESUME(8003081C);
    SW_RESUME(8003083C);
    SW_RESUME(8003084C);
    SW_RESUME(80030864);
    SW_RESUME(80030870);
    SW_RESUME(80030888);
    SW_RESUME(800308B0);
    SW_RESUME(800308BC);
    SW_RESUME(800308D4);
    SW_RESUME(800308EC);
    SW_RESUME(800308F0);
    SW_RESUME(800308F4);
    SW_RESUME(80030910);
    SW_RESUME(80030918);
    SW_RESUME(80030930);
    SW_RESUME(80030938);
    SW_RESUME(80030960);
    SW_RESUME(8003097C);
    SW_RESUME(80030984);
    SW_RESUME(8003099C);
    SW_RESUME(800309A4);
    SW_RESUME(800309B0);
    SW_RESUME(800309C0);
    SW_RESUME(800309C4);
    SW_RESUME(800309CC);
    SW_RESUME(800309E0);
    SW_RESUME(800309E4);
    SW_RESUME(800309EC);
    SW_RESUME(800309F4);
    SW_RESUME(800309F8);
    SW_RESUME(80030A10);
    SW_RESUME(80030A18);
    SW_RESUME(80030A20);
    SW_RESUME(80030A30);
    SW_RESUME(80030A38);
    SW_RESUME(80030A40);
    SW_RESUME(80030A48);
    SW_RESUME(80030A4C);
    SW_RESUME(80030A54);
    SW_RESUME(80030A58);
    SW_RESUME(80030A74);
    SW_RESUME(80030A7C);
    SW_RESUME(80030A80);
    SW_RESUME(80030A94);
    SW_RESUME(80030AA0);
    SW_RESUME(80030AB8);
    SW_RESUME(80030AE4);
    SW_RESUME(80030AE8);
    SW_RESUME(80030B00);
    SW_RESUME(80030B10);
    SW_RESUME(80030B18);
    SW_RESUME(80030B30);
    SW_RESUME(80030B38);
    SW_RESUME(80030B64);
    SW_RESUME(80030B68);
    SW_RESUME(80030B80);
    SW_RESUME(80030B90);
    SW_RESUME(80030B98);
    SW_RESUME(80030BB0);
    SW_RESUME(80030BB8);
    SW_RESUME(80030BC4);
    SW_RESUME(80030BD4);
    SW_RESUME(80030BD8);
    SW_RESUME(80030BE0);
run:
    // The range is the whole routine, 0x80030688 + 0x564 = 0x80030BEC. Branches therefore become
    // gotos and the edges do nothing; apart from a slice stop, only the print calls, the table
    // jump and the return leave.
    irq_switch_run(ctx, at, 0x80030688u, 0x80030BECu);
    PSX_LEAVE();
}
