// Common attribute setter: the main volumes (direct or one of the sweep
// encodings chosen through the game's mode tables), the CD and external input
// volumes and the four input routing bits of ctrl, each selected by the
// record's attribute mask (0 = all), written in a fixed order. Made of pieces
// and an alias body over the same code, which the table jumps continue in.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

// Turns one attribute record into SPU register writes by running MIPS-style operations on the
// shared CPU state. One runner holds the whole body, and the host routines below call it with a
// start address and the address range they own. The record pointer in A0, the mask in T1 and the
// "mask was zero" flag in T2 are set up in the first block or by the caller and must survive to
// the end, since later pieces test them again. The work goes left main volume, right main volume,
// four input volumes, then four ctrl bits. Control passes between pieces through pc or a direct
// call, with all values kept in ctx.
PSX_CPS_UNIT_GAME

namespace {

// The two tables lie 0x20 bytes apart, which is room for eight 4-byte case addresses each. That
// matches the mode check below, which lets 0 to 7 through. The addresses are read from game memory
// at run time, so the targets are not fixed in this code.
constexpr u32 kMainModeLeft = 0x8007B828u, kMainModeRight = 0x8007B848u;

// The routine run by each piece over its own range and by the alias body from
// the first case entry on: a branch or jump outside the range leaves with pc
// set to it, the range's end falls through into the next piece, and the table
// jumps and the return always leave.
void common_attr_run(CPUState* ctx, u32 at, u32 lo_, u32 hi_) {
    // The range is half open, so hi_ is the first address of the following piece. For example
    // 0x80036DD8 is outside the first piece and is where the second one starts.
    auto in = [&](u32 a) { return lo_ <= a && a < hi_; };
// Opens a block of n instructions. Four bytes times n must reach the next block's address: 6
// instructions from 80036CD8 end at 80036CF0. With precise slicing on, the hook can end the run
// here, before any of the block's register or memory operations, so entering again at the same
// label does not repeat half a block.
#define CA_BLOCK(hex, n)                                                                            \
    do {                                                                                            \
        ::psx_kit::block_fetch(ctx, 0x##hex##u, (n));                                               \
        if (g_psx_precise_slice != 0 && psx_slice_block_impl(ctx, 0x##hex##u, (n), 0)) return;     \
    } while (0)
// Reports the block's end with the address that control goes to, then either jumps to the label
// or, if the target lies outside this piece, leaves with pc set to it. When not taken, control
// simply drops to the code that follows, so next has to be the address of the label placed there.
#define CA_BRANCH(taken, target_hex, next)                                  \
    do {                                                                    \
        const bool ca_taken_ = (taken);                                     \
        ::psx_kit::block_end(ctx, ca_taken_ ? 0x##target_hex##u : (next));  \
        if (ca_taken_) {                                                    \
            if (in(0x##target_hex##u)) goto L_##target_hex;                 \
            ctx->pc = 0x##target_hex##u;                                    \
            return;                                                         \
        }                                                                   \
    } while (0)
// The fall-through address is 0 because the branch is unconditional and that argument is never
// chosen.
#define CA_GOTO(target_hex) CA_BRANCH(true, target_hex, 0u)
// For targets known only at run time, namely a table entry or RA. It goes out through pc even when
// the target lies inside the current range, because a computed address cannot be turned into one
// of the labels here.
#define CA_LEAVE_TO(target)                         \
    do {                                            \
        const u32 ca_target_ = (target);            \
        ::psx_kit::block_end(ctx, ca_target_);      \
        psx_note_jump_target(ca_target_);           \
        ctx->pc = ca_target_;                       \
        return;                                     \
    } while (0)
// Marks a point where one piece ends and the next begins. Inside a wider range it does nothing and
// the code runs on. At the end of a range it calls the next routine directly if the native check
// for that address passes, and otherwise hands over through pc. Each address used here therefore
// needs a host routine of its own, such as func_80036DD8.
#define CA_EDGE(next_hex)                                        \
    do {                                                         \
        if (!in(0x##next_hex##u)) {                              \
            if (psx_game_text_native_ok(0x##next_hex##u))        \
                func_##next_hex(ctx);                            \
            else                                                 \
                ctx->pc = 0x##next_hex##u;                       \
            return;                                              \
        }                                                        \
    } while (0)

    // Maps a start address to its label. An address that is not listed returns at once with ctx
    // untouched, so a new block start has to be added here as well as to the resume lists below.
    // 80036F24 is listed because one piece starts there, although it is the middle of a block for
    // the alias body.
    switch (at) {
        case 0x80036CD8u: goto L_80036CD8;
        case 0x80036CF0u: goto L_80036CF0;
        case 0x80036CFCu: goto L_80036CFC;
        case 0x80036D04u: goto L_80036D04;
        case 0x80036D18u: goto L_80036D18;
        case 0x80036D30u: goto L_80036D30;
        case 0x80036D38u: goto L_80036D38;
        case 0x80036D40u: goto L_80036D40;
        case 0x80036D48u: goto L_80036D48;
        case 0x80036D50u: goto L_80036D50;
        case 0x80036D58u: goto L_80036D58;
        case 0x80036D60u: goto L_80036D60;
        case 0x80036D68u: goto L_80036D68;
        case 0x80036D70u: goto L_80036D70;
        case 0x80036D78u: goto L_80036D78;
        case 0x80036D8Cu: goto L_80036D8C;
        case 0x80036D94u: goto L_80036D94;
        case 0x80036D98u: goto L_80036D98;
        case 0x80036D9Cu: goto L_80036D9C;
        case 0x80036DACu: goto L_80036DAC;
        case 0x80036DB4u: goto L_80036DB4;
        case 0x80036DBCu: goto L_80036DBC;
        case 0x80036DC4u: goto L_80036DC4;
        case 0x80036DD8u: goto L_80036DD8;
        case 0x80036DF0u: goto L_80036DF0;
        case 0x80036DF8u: goto L_80036DF8;
        case 0x80036E00u: goto L_80036E00;
        case 0x80036E08u: goto L_80036E08;
        case 0x80036E10u: goto L_80036E10;
        case 0x80036E18u: goto L_80036E18;
        case 0x80036E20u: goto L_80036E20;
        case 0x80036E28u: goto L_80036E28;
        case 0x80036E30u: goto L_80036E30;
        case 0x80036E38u: goto L_80036E38;
        case 0x80036E4Cu: goto L_80036E4C;
        case 0x80036E54u: goto L_80036E54;
        case 0x80036E58u: goto L_80036E58;
        case 0x80036E5Cu: goto L_80036E5C;
        case 0x80036E6Cu: goto L_80036E6C;
        case 0x80036E74u: goto L_80036E74;
        case 0x80036E7Cu: goto L_80036E7C;
        case 0x80036E90u: goto L_80036E90;
        case 0x80036E98u: goto L_80036E98;
        case 0x80036EA0u: goto L_80036EA0;
        case 0x80036EB4u: goto L_80036EB4;
        case 0x80036EBCu: goto L_80036EBC;
        case 0x80036EC4u: goto L_80036EC4;
        case 0x80036ED8u: goto L_80036ED8;
        case 0x80036EE0u: goto L_80036EE0;
        case 0x80036EE8u: goto L_80036EE8;
        case 0x80036EFCu: goto L_80036EFC;
        case 0x80036F04u: goto L_80036F04;
        case 0x80036F0Cu: goto L_80036F0C;
        case 0x80036F1Cu: goto L_80036F1C;
        case 0x80036F24u: goto L_80036F24;
        case 0x80036F34u: goto L_80036F34;
        case 0x80036F4Cu: goto L_80036F4C;
        case 0x80036F50u: goto L_80036F50;
        case 0x80036F58u: goto L_80036F58;
        case 0x80036F60u: goto L_80036F60;
        case 0x80036F70u: goto L_80036F70;
        case 0x80036F88u: goto L_80036F88;
        case 0x80036FA0u: goto L_80036FA0;
        case 0x80036FA4u: goto L_80036FA4;
        case 0x80036FACu: goto L_80036FAC;
        case 0x80036FB4u: goto L_80036FB4;
        case 0x80036FC4u: goto L_80036FC4;
        case 0x80036FDCu: goto L_80036FDC;
        case 0x80036FF4u: goto L_80036FF4;
        case 0x80036FF8u: goto L_80036FF8;
        case 0x80037000u: goto L_80037000;
        case 0x80037008u: goto L_80037008;
        case 0x80037018u: goto L_80037018;
        case 0x80037030u: goto L_80037030;
        case 0x80037048u: goto L_80037048;
        case 0x8003704Cu: goto L_8003704C;
    default:
        return;
    }

L_80036CD8:
    CA_BLOCK(80036CD8, 6);
    move(ctx, A2, ZERO);                        // 80036CD8
    lw(ctx, T1, A0, 0);                         // 80036CDC attribute mask
    nop(ctx);                                   // 80036CE0
    // An unsigned "less than 1" is true for zero alone, so T2 becomes 1 for mask 0 and 0 for a
    // mask such as 0x41. The later tests check T2 first and skip the single mask bits when it is
    // set.
    sltiu(ctx, T2, T1, 1);                      // 80036CE4 all attributes
    {
        // The condition is captured before the next operation, which stands in the branch delay
        // slot and runs on both paths. This order matters wherever the slot overwrites the
        // register just tested. Here the slot clears T0, the right side's value, as A2 was cleared
        // for the left.
        const bool t = bne(ctx, T2, ZERO);      // 80036CE8
        move(ctx, T0, ZERO);                    // 80036CEC
        CA_BRANCH(t, 80036D04, 0x80036CF0u);
    }
L_80036CF0:
    CA_BLOCK(80036CF0, 3);
    andi(ctx, V0, T1, 0x1);                     // 80036CF0 left main volume
    {
        // Tests mask bit 0x1, then the slot reloads V0 with bit 0x4 for the next block. A mask of
        // 0x4 alone leaves here for the right side, so the mode bit has no effect without the
        // volume bit.
        const bool t = beq(ctx, V0, ZERO);      // 80036CF4
        andi(ctx, V0, T1, 0x4);                 // 80036CF8
        CA_BRANCH(t, 80036DAC, 0x80036CFCu);
    }
L_80036CFC:
    CA_BLOCK(80036CFC, 2);
    {
        // V0 holds mask bit 0x4 from the previous block's delay slot, so a resume at this block
        // depends on that register still being intact.
        const bool t = beq(ctx, V0, ZERO);      // 80036CFC no left mode: direct
        nop(ctx);                               // 80036D00
        CA_BRANCH(t, 80036D68, 0x80036D04u);
    }
L_80036D04:
    CA_BLOCK(80036D04, 5);
    lh(ctx, V0, A0, 0x8);                       // 80036D04 left mode
    nop(ctx);                                   // 80036D08
    // The mode is sign-extended but compared as unsigned, so one test rejects both ends: 8 fails,
    // and -1 becomes 0xFFFFFFFF and fails too. Rejected modes are treated as a direct volume
    // rather than as an error.
    sltiu(ctx, V1, V0, 8);                      // 80036D0C
    {
        const bool t = beq(ctx, V1, ZERO);      // 80036D10 outside 0..7: direct
        // Scales the mode to a byte offset into the table of words. Mode 3 gives 12, so the entry
        // read is at 0x8007B834. On the direct path the result goes unused.
        sll(ctx, V0, V0, 2);                    // 80036D14
        CA_BRANCH(t, 80036D68, 0x80036D18u);
    }
L_80036D18:
    CA_BLOCK(80036D18, 6);
    lui(ctx, AT, hi(kMainModeLeft));            // 80036D18
    addu(ctx, AT, AT, V0);                      // 80036D1C
    lw(ctx, V0, AT, lo(kMainModeLeft));         // 80036D20 the case block
    nop(ctx);                                   // 80036D24
    {
        // The run ends here with pc set to the table entry. The case blocks below are entry points
        // of the alias body, which picks up from there with A0, T1 and T2 as they stand.
        const u32 t = jr(ctx, V0);                  // 80036D28
        nop(ctx);                                   // 80036D2C
        CA_LEAVE_TO(t);
    }
L_80036D30:
    CA_BLOCK(80036D30, 2);
    // The case blocks put the sweep code in A1 in steps of 0x1000, so case 5 gives 0x8000 + 5 *
    // 0x1000 = 0xD000. In an SPU volume register bit 15 selects sweep, and bits 14, 13 and 12
    // select exponential, decreasing and negative phase.
    j(ctx);                                     // 80036D30 case 0
    ori(ctx, A1, ZERO, 0x8000);                 // 80036D34
    CA_GOTO(80036D70);
L_80036D38:
    CA_BLOCK(80036D38, 2);
    j(ctx);                                     // 80036D38 case 1
    ori(ctx, A1, ZERO, 0x9000);                 // 80036D3C
    CA_GOTO(80036D70);
L_80036D40:
    CA_BLOCK(80036D40, 2);
    j(ctx);                                     // 80036D40 case 2
    ori(ctx, A1, ZERO, 0xA000);                 // 80036D44
    CA_GOTO(80036D70);
L_80036D48:
    CA_BLOCK(80036D48, 2);
    j(ctx);                                     // 80036D48 case 3
    ori(ctx, A1, ZERO, 0xB000);                 // 80036D4C
    CA_GOTO(80036D70);
L_80036D50:
    CA_BLOCK(80036D50, 2);
    j(ctx);                                     // 80036D50 case 4
    ori(ctx, A1, ZERO, 0xC000);                 // 80036D54
    CA_GOTO(80036D70);
L_80036D58:
    CA_BLOCK(80036D58, 2);
    j(ctx);                                     // 80036D58 case 5
    ori(ctx, A1, ZERO, 0xD000);                 // 80036D5C
    CA_GOTO(80036D70);
L_80036D60:
    CA_BLOCK(80036D60, 2);
    j(ctx);                                     // 80036D60 case 6
    ori(ctx, A1, ZERO, 0xE000);                 // 80036D64
    CA_GOTO(80036D70);
L_80036D68:
    CA_BLOCK(80036D68, 2);
    // The direct case takes the raw 16-bit volume and sets A1 to 0, which is the marker the next
    // block tests.
    lhu(ctx, A2, A0, 0x4);                      // 80036D68 direct case
    move(ctx, A1, ZERO);                        // 80036D6C
L_80036D70:
    CA_BLOCK(80036D70, 2);
    {
        // Zero can stand for "direct" because the sweep codes all have bit 15 set. The slot
        // prepares the final value for the direct path by dropping bit 15, so a negative volume
        // cannot turn on sweep: 0xFFFF becomes 0x7FFF and 0x3FFF stays as it is.
        const bool t = beq(ctx, A1, ZERO);      // 80036D70 direct: write at once
        andi(ctx, V0, A2, 0x7FFF);              // 80036D74
        CA_BRANCH(t, 80036D9C, 0x80036D78u);
    }
L_80036D78:
    CA_BLOCK(80036D78, 5);
    // In sweep mode the same record field holds a rate instead of a volume. It is read twice,
    // signed in V0 for the range tests and unsigned in A3 as the value to keep.
    lh(ctx, V0, A0, 0x4);                       // 80036D78 the rate, signed
    lhu(ctx, A3, A0, 0x4);                      // 80036D7C
    slti(ctx, V1, V0, 0x80);                    // 80036D80
    {
        // Clamps the rate to 0..0x7F, using the delay slots to load the limits. A rate of 0x90
        // branches with A2 = 0x7F. A rate of -5 goes on, has A2 replaced by 0 and branches in the
        // next block. A rate of 0x20 passes both tests and is copied from A3. Without the clamp a
        // large rate could reach the sweep bits that are merged in later.
        const bool t = beq(ctx, V1, ZERO);      // 80036D84
        addiu(ctx, A2, ZERO, 0x7F);             // 80036D88
        CA_BRANCH(t, 80036D98, 0x80036D8Cu);
    }
L_80036D8C:
    CA_BLOCK(80036D8C, 2);
    {
        const bool t = bltz(ctx, V0);           // 80036D8C
        move(ctx, A2, ZERO);                    // 80036D90
        CA_BRANCH(t, 80036D98, 0x80036D94u);
    }
L_80036D94:
    CA_BLOCK(80036D94, 1);
    move(ctx, A2, A3);                          // 80036D94
L_80036D98:
    CA_BLOCK(80036D98, 1);
    // V0 still holds the signed rate on this path, so it must be rebuilt from the clamped A2
    // before the merge. The direct path skips this step because its delay slot has done it
    // already.
    andi(ctx, V0, A2, 0x7FFF);                  // 80036D98
L_80036D9C:
    CA_BLOCK(80036D9C, 4);
    // Both paths meet here with the low 15 bits in V0 and the sweep code, or 0, in A1. The
    // register base is loaded again from game memory for this write. Rate 0x20 with code 0xA000
    // stores 0xA020, and a direct volume of 0x3FFF stores 0x3FFF.
    lui(ctx, V1, hi(kSpuBasePtr));              // 80036D9C
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80036DA0
    or_(ctx, V0, V0, A1);                       // 80036DA4
    sh(ctx, 0x80036DA8u, V0, V1, 0x180);        // 80036DA8 main volume
L_80036DAC:
    CA_BLOCK(80036DAC, 2);
    {
        // A skipped left side joins here. V0 may hold anything at this point, since the slot
        // reloads it with mask bit 0x2 before the next block looks at it.
        const bool t = bne(ctx, T2, ZERO);      // 80036DAC right main volume
        andi(ctx, V0, T1, 0x2);                 // 80036DB0
        CA_BRANCH(t, 80036DC4, 0x80036DB4u);
    }
L_80036DB4:
    CA_BLOCK(80036DB4, 2);
    {
        // With neither bit 0x2 nor a zero mask the right side is skipped as a whole, and bit 0x8
        // alone does nothing. From the first piece this target is out of range, so control leaves
        // with pc at 80036E6C.
        const bool t = beq(ctx, V0, ZERO);      // 80036DB4
        andi(ctx, V0, T1, 0x8);                 // 80036DB8
        CA_BRANCH(t, 80036E6C, 0x80036DBCu);
    }
L_80036DBC:
    CA_BLOCK(80036DBC, 2);
    {
        // The direct case lies outside the first piece and is an entry of the alias body, so from
        // the first piece a right volume without a mode continues there.
        const bool t = beq(ctx, V0, ZERO);      // 80036DBC no right mode: direct
        nop(ctx);                               // 80036DC0
        CA_BRANCH(t, 80036E28, 0x80036DC4u);
    }
L_80036DC4:
    CA_BLOCK(80036DC4, 5);
    lh(ctx, V0, A0, 0xA);                       // 80036DC4 right mode
    nop(ctx);                                   // 80036DC8
    // Same single unsigned test as on the left: a negative mode or one of 8 and above falls back
    // to the direct volume.
    sltiu(ctx, V1, V0, 8);                      // 80036DCC
    {
        const bool t = beq(ctx, V1, ZERO);      // 80036DD0
        sll(ctx, V0, V0, 2);                    // 80036DD4
        CA_BRANCH(t, 80036E28, 0x80036DD8u);
    }
    // The first piece ends here. A right mode in 0..7 goes on to the table jump with its byte
    // offset already in V0, so V0 must not change across the hand-over.
    CA_EDGE(80036DD8);
L_80036DD8:
    CA_BLOCK(80036DD8, 6);
    lui(ctx, AT, hi(kMainModeRight));           // 80036DD8
    addu(ctx, AT, AT, V0);                      // 80036DDC
    lw(ctx, V0, AT, lo(kMainModeRight));        // 80036DE0
    nop(ctx);                                   // 80036DE4
    {
        // A second exit through pc. When both sides use a mode, the alias body is entered once at
        // a left case block and again at a right one.
        const u32 t = jr(ctx, V0);                  // 80036DE8
        nop(ctx);                                   // 80036DEC
        CA_LEAVE_TO(t);
    }
L_80036DF0:
    CA_BLOCK(80036DF0, 2);
    // These blocks mirror the left ones with the same codes but meet at 80036E30. A1 is set again
    // here, so nothing is carried over from the left side's code.
    j(ctx);                                     // 80036DF0 case 0
    ori(ctx, A1, ZERO, 0x8000);                 // 80036DF4
    CA_GOTO(80036E30);
L_80036DF8:
    CA_BLOCK(80036DF8, 2);
    j(ctx);                                     // 80036DF8 case 1
    ori(ctx, A1, ZERO, 0x9000);                 // 80036DFC
    CA_GOTO(80036E30);
L_80036E00:
    CA_BLOCK(80036E00, 2);
    j(ctx);                                     // 80036E00 case 2
    ori(ctx, A1, ZERO, 0xA000);                 // 80036E04
    CA_GOTO(80036E30);
L_80036E08:
    CA_BLOCK(80036E08, 2);
    j(ctx);                                     // 80036E08 case 3
    ori(ctx, A1, ZERO, 0xB000);                 // 80036E0C
    CA_GOTO(80036E30);
L_80036E10:
    CA_BLOCK(80036E10, 2);
    j(ctx);                                     // 80036E10 case 4
    ori(ctx, A1, ZERO, 0xC000);                 // 80036E14
    CA_GOTO(80036E30);
L_80036E18:
    CA_BLOCK(80036E18, 2);
    j(ctx);                                     // 80036E18 case 5
    ori(ctx, A1, ZERO, 0xD000);                 // 80036E1C
    CA_GOTO(80036E30);
L_80036E20:
    CA_BLOCK(80036E20, 2);
    j(ctx);                                     // 80036E20 case 6
    ori(ctx, A1, ZERO, 0xE000);                 // 80036E24
    CA_GOTO(80036E30);
L_80036E28:
    CA_BLOCK(80036E28, 2);
    // The right side keeps its value in T0, where the left side uses A2.
    lhu(ctx, T0, A0, 0x6);                      // 80036E28 direct case
    move(ctx, A1, ZERO);                        // 80036E2C
    CA_EDGE(80036E30);
L_80036E30:
    CA_BLOCK(80036E30, 2);
    {
        // Same marker test as on the left. The direct path goes straight to the store with bit 15
        // removed.
        const bool t = beq(ctx, A1, ZERO);      // 80036E30 direct: write at once
        andi(ctx, V0, T0, 0x7FFF);              // 80036E34
        CA_BRANCH(t, 80036E5C, 0x80036E38u);
    }
L_80036E38:
    CA_BLOCK(80036E38, 5);
    // The unsigned copy goes to A2 here, which overwrites the left side's value. That value has to
    // be stored before this block runs, so the two sides cannot be swapped without changing
    // registers.
    lh(ctx, V0, A0, 0x6);                       // 80036E38 the rate, signed
    lhu(ctx, A2, A0, 0x6);                      // 80036E3C
    slti(ctx, V1, V0, 0x80);                    // 80036E40
    {
        // Clamps as on the left, with T0 taking 0x7F, then 0, then the rate itself. Mode code
        // 0xD000 with rate 0x40 ends up as 0xD040, and a rate of 0x100 as 0xD07F.
        const bool t = beq(ctx, V1, ZERO);      // 80036E44
        addiu(ctx, T0, ZERO, 0x7F);             // 80036E48
        CA_BRANCH(t, 80036E58, 0x80036E4Cu);
    }
L_80036E4C:
    CA_BLOCK(80036E4C, 2);
    {
        const bool t = bltz(ctx, V0);           // 80036E4C
        move(ctx, T0, ZERO);                    // 80036E50
        CA_BRANCH(t, 80036E58, 0x80036E54u);
    }
L_80036E54:
    CA_BLOCK(80036E54, 1);
    move(ctx, T0, A2);                          // 80036E54
L_80036E58:
    CA_BLOCK(80036E58, 1);
    andi(ctx, V0, T0, 0x7FFF);                  // 80036E58
L_80036E5C:
    CA_BLOCK(80036E5C, 4);
    // The halfword goes to offset 0x182, two bytes after the left volume at 0x180. Both paths
    // arrive with V0 already limited to 15 bits, so the merge with A1 cannot disturb the sweep
    // bits.
    lui(ctx, V1, hi(kSpuBasePtr));              // 80036E5C
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80036E60
    or_(ctx, V0, V0, A1);                       // 80036E64
    sh(ctx, 0x80036E68u, V0, V1, 0x182);        // 80036E68 main volume
    CA_EDGE(80036E6C);
L_80036E6C:
    CA_BLOCK(80036E6C, 2);
    {
        // From here on each setting uses the same pair of blocks. The first goes directly to the
        // write when the mask is zero and otherwise leaves the setting's mask bit in V0, and the
        // second skips the write when that bit is clear.
        const bool t = bne(ctx, T2, ZERO);      // 80036E6C
        andi(ctx, V0, T1, 0x40);                // 80036E70
        CA_BRANCH(t, 80036E7C, 0x80036E74u);
    }
L_80036E74:
    CA_BLOCK(80036E74, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80036E74
        nop(ctx);                               // 80036E78
        CA_BRANCH(t, 80036E90, 0x80036E7Cu);
    }
L_80036E7C:
    CA_BLOCK(80036E7C, 5);
    lui(ctx, V0, hi(kSpuBasePtr));              // 80036E7C
    lw(ctx, V0, V0, lo(kSpuBasePtr));           // 80036E80
    // The input volumes are copied as raw 16-bit values, with no clamp and no removal of bit 15,
    // unlike the main volumes. Mask bits 0x40 and 0x80 select record offsets 0x10 and 0x12, which
    // go to registers 0x1B0 and 0x1B2.
    lhu(ctx, V1, A0, 0x10);                     // 80036E84
    nop(ctx);                                   // 80036E88
    sh(ctx, 0x80036E8Cu, V1, V0, 0x1B0);        // 80036E8C input volume
L_80036E90:
    CA_BLOCK(80036E90, 2);
    {
        const bool t = bne(ctx, T2, ZERO);      // 80036E90
        andi(ctx, V0, T1, 0x80);                // 80036E94
        CA_BRANCH(t, 80036EA0, 0x80036E98u);
    }
L_80036E98:
    CA_BLOCK(80036E98, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80036E98
        nop(ctx);                               // 80036E9C
        CA_BRANCH(t, 80036EB4, 0x80036EA0u);
    }
L_80036EA0:
    CA_BLOCK(80036EA0, 5);
    lui(ctx, V0, hi(kSpuBasePtr));              // 80036EA0
    lw(ctx, V0, V0, lo(kSpuBasePtr));           // 80036EA4
    lhu(ctx, V1, A0, 0x12);                     // 80036EA8
    nop(ctx);                                   // 80036EAC
    sh(ctx, 0x80036EB0u, V1, V0, 0x1B2);        // 80036EB0 input volume
L_80036EB4:
    CA_BLOCK(80036EB4, 2);
    {
        // The second pair of input volumes comes next, although its mask bits 0x400 and 0x800 are
        // higher than the 0x100 and 0x200 tested later. Record offsets 0x1C and 0x1E go to
        // registers 0x1B4 and 0x1B6.
        const bool t = bne(ctx, T2, ZERO);      // 80036EB4
        andi(ctx, V0, T1, 0x400);               // 80036EB8
        CA_BRANCH(t, 80036EC4, 0x80036EBCu);
    }
L_80036EBC:
    CA_BLOCK(80036EBC, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80036EBC
        nop(ctx);                               // 80036EC0
        CA_BRANCH(t, 80036ED8, 0x80036EC4u);
    }
L_80036EC4:
    CA_BLOCK(80036EC4, 5);
    lui(ctx, V0, hi(kSpuBasePtr));              // 80036EC4
    lw(ctx, V0, V0, lo(kSpuBasePtr));           // 80036EC8
    lhu(ctx, V1, A0, 0x1C);                     // 80036ECC
    nop(ctx);                                   // 80036ED0
    sh(ctx, 0x80036ED4u, V1, V0, 0x1B4);        // 80036ED4 input volume
L_80036ED8:
    CA_BLOCK(80036ED8, 2);
    {
        const bool t = bne(ctx, T2, ZERO);      // 80036ED8
        andi(ctx, V0, T1, 0x800);               // 80036EDC
        CA_BRANCH(t, 80036EE8, 0x80036EE0u);
    }
L_80036EE0:
    CA_BLOCK(80036EE0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80036EE0
        nop(ctx);                               // 80036EE4
        CA_BRANCH(t, 80036EFC, 0x80036EE8u);
    }
L_80036EE8:
    CA_BLOCK(80036EE8, 5);
    lui(ctx, V0, hi(kSpuBasePtr));              // 80036EE8
    lw(ctx, V0, V0, lo(kSpuBasePtr));           // 80036EEC
    lhu(ctx, V1, A0, 0x1E);                     // 80036EF0
    nop(ctx);                                   // 80036EF4
    sh(ctx, 0x80036EF8u, V1, V0, 0x1B6);        // 80036EF8 input volume
L_80036EFC:
    CA_BLOCK(80036EFC, 2);
    {
        // The volumes are done and the ctrl bits begin. Mask bit 0x100 selects whether the bit is
        // updated at all, while the flag in the record decides between setting and clearing it.
        const bool t = bne(ctx, T2, ZERO);      // 80036EFC
        andi(ctx, V0, T1, 0x100);               // 80036F00
        CA_BRANCH(t, 80036F0C, 0x80036F04u);
    }
L_80036F04:
    CA_BLOCK(80036F04, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80036F04
        nop(ctx);                               // 80036F08
        CA_BRANCH(t, 80036F50, 0x80036F0Cu);
    }
L_80036F0C:
    CA_BLOCK(80036F0C, 4);
    // The flag is a full 32-bit word and is tested against zero, so 1, 2 and 0x10000 all set the
    // bit.
    lw(ctx, V1, A0, 0x14);                      // 80036F0C the flag
    nop(ctx);                                   // 80036F10
    {
        const bool t = bne(ctx, V1, ZERO);      // 80036F14
        nop(ctx);                               // 80036F18
        CA_BRANCH(t, 80036F34, 0x80036F1Cu);
    }
L_80036F1C:
    // The block has 6 instructions when the range runs past 80036F24, as in the alias body. In the
    // piece that ends there it counts 2, and the routine for 80036F24 accounts for the other 4.
    // Counting 6 in both places would count those four twice.
    CA_BLOCK(80036F1C, in(0x80036F24u) ? 6 : 2);
    lui(ctx, V0, hi(kSpuBasePtr));              // 80036F1C clear the bit
    lw(ctx, V0, V0, lo(kSpuBasePtr));           // 80036F20
    CA_EDGE(80036F24);
L_80036F24:
    // Opens a block only for the piece that starts here. In a wider range these instructions were
    // already counted by the block at 80036F1C.
    if (lo_ == 0x80036F24u) CA_BLOCK(80036F24, 4);
    nop(ctx);                                   // 80036F24
    // Relies on V0 holding the register base, which was loaded before the split. A piece entered
    // at 80036F24 has to receive V0 unchanged.
    lhu(ctx, V1, V0, 0x1AA);                    // 80036F28 ctrl
    j(ctx);                                     // 80036F2C
    // Removes bit 0x4 and keeps the other ctrl bits: 0xC005 becomes 0xC001. This runs in the
    // jump's delay slot, so the value is ready when the shared store is reached.
    andi(ctx, V1, V1, 0xFFFB);                  // 80036F30
    CA_GOTO(80036F4C);
L_80036F34:
    CA_BLOCK(80036F34, 6);
    lui(ctx, V0, hi(kSpuBasePtr));              // 80036F34 set the bit
    lw(ctx, V0, V0, lo(kSpuBasePtr));           // 80036F38
    nop(ctx);                                   // 80036F3C
    lhu(ctx, V1, V0, 0x1AA);                    // 80036F40
    nop(ctx);                                   // 80036F44
    // Sets bit 0x4 in the value just read, so 0xC001 becomes 0xC005 and a bit that is already set
    // stays set.
    ori(ctx, V1, V1, 0x4);                      // 80036F48
    CA_EDGE(80036F4C);
L_80036F4C:
    CA_BLOCK(80036F4C, 1);
    // Shared by the clearing and setting paths. It expects the register base in V0 and the full
    // new ctrl value in V1, whichever path and piece control came from.
    sh(ctx, 0x80036F4Cu, V1, V0, 0x1AA);        // 80036F4C
    CA_EDGE(80036F50);
L_80036F50:
    CA_BLOCK(80036F50, 2);
    {
        // The next bit follows the same pattern, with mask bit 0x200, the flag at record offset
        // 0x18 and ctrl bit 0x1.
        const bool t = bne(ctx, T2, ZERO);      // 80036F50
        andi(ctx, V0, T1, 0x200);               // 80036F54
        CA_BRANCH(t, 80036F60, 0x80036F58u);
    }
L_80036F58:
    CA_BLOCK(80036F58, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80036F58
        nop(ctx);                               // 80036F5C
        CA_BRANCH(t, 80036FA4, 0x80036F60u);
    }
L_80036F60:
    CA_BLOCK(80036F60, 4);
    lw(ctx, V1, A0, 0x18);                      // 80036F60 the flag
    nop(ctx);                                   // 80036F64
    {
        const bool t = bne(ctx, V1, ZERO);      // 80036F68
        nop(ctx);                               // 80036F6C
        CA_BRANCH(t, 80036F88, 0x80036F70u);
    }
L_80036F70:
    CA_BLOCK(80036F70, 6);
    lui(ctx, V0, hi(kSpuBasePtr));              // 80036F70 clear the bit
    lw(ctx, V0, V0, lo(kSpuBasePtr));           // 80036F74
    nop(ctx);                                   // 80036F78
    // Ctrl is read afresh for each bit instead of being kept in a register. This is what carries
    // an earlier update forward, and it lets any of the four updates be skipped without affecting
    // the rest.
    lhu(ctx, V1, V0, 0x1AA);                    // 80036F7C ctrl
    j(ctx);                                     // 80036F80
    andi(ctx, V1, V1, 0xFFFE);                  // 80036F84
    // The store is a separate piece, so from the routine that owns this block the jump leaves
    // through pc. In the alias body it is a plain local jump.
    CA_GOTO(80036FA0);
L_80036F88:
    CA_BLOCK(80036F88, 6);
    lui(ctx, V0, hi(kSpuBasePtr));              // 80036F88 set the bit
    lw(ctx, V0, V0, lo(kSpuBasePtr));           // 80036F8C
    nop(ctx);                                   // 80036F90
    lhu(ctx, V1, V0, 0x1AA);                    // 80036F94
    nop(ctx);                                   // 80036F98
    ori(ctx, V1, V1, 0x1);                      // 80036F9C
    CA_EDGE(80036FA0);
L_80036FA0:
    CA_BLOCK(80036FA0, 1);
    sh(ctx, 0x80036FA0u, V1, V0, 0x1AA);        // 80036FA0
    CA_EDGE(80036FA4);
L_80036FA4:
    CA_BLOCK(80036FA4, 2);
    {
        // Mask bit 0x1000 with the flag at record offset 0x20 controls ctrl bit 0x8. From here to
        // the return everything belongs to one piece, so the two paths join at their store without
        // a hand-over.
        const bool t = bne(ctx, T2, ZERO);      // 80036FA4
        andi(ctx, V0, T1, 0x1000);              // 80036FA8
        CA_BRANCH(t, 80036FB4, 0x80036FACu);
    }
L_80036FAC:
    CA_BLOCK(80036FAC, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80036FAC
        nop(ctx);                               // 80036FB0
        CA_BRANCH(t, 80036FF8, 0x80036FB4u);
    }
L_80036FB4:
    CA_BLOCK(80036FB4, 4);
    lw(ctx, V1, A0, 0x20);                      // 80036FB4 the flag
    nop(ctx);                                   // 80036FB8
    {
        const bool t = bne(ctx, V1, ZERO);      // 80036FBC
        nop(ctx);                               // 80036FC0
        CA_BRANCH(t, 80036FDC, 0x80036FC4u);
    }
L_80036FC4:
    CA_BLOCK(80036FC4, 6);
    lui(ctx, V0, hi(kSpuBasePtr));              // 80036FC4 clear the bit
    lw(ctx, V0, V0, lo(kSpuBasePtr));           // 80036FC8
    nop(ctx);                                   // 80036FCC
    lhu(ctx, V1, V0, 0x1AA);                    // 80036FD0 ctrl
    j(ctx);                                     // 80036FD4
    andi(ctx, V1, V1, 0xFFF7);                  // 80036FD8
    CA_GOTO(80036FF4);
L_80036FDC:
    CA_BLOCK(80036FDC, 6);
    lui(ctx, V0, hi(kSpuBasePtr));              // 80036FDC set the bit
    lw(ctx, V0, V0, lo(kSpuBasePtr));           // 80036FE0
    nop(ctx);                                   // 80036FE4
    lhu(ctx, V1, V0, 0x1AA);                    // 80036FE8
    nop(ctx);                                   // 80036FEC
    // With mask 0, all four flags nonzero and ctrl starting at 0xC000, the four updates store
    // 0xC004, 0xC005, 0xC00D and 0xC00F in turn, provided each read returns the previous store.
    ori(ctx, V1, V1, 0x8);                      // 80036FF0
L_80036FF4:
    CA_BLOCK(80036FF4, 1);
    sh(ctx, 0x80036FF4u, V1, V0, 0x1AA);        // 80036FF4
L_80036FF8:
    CA_BLOCK(80036FF8, 2);
    {
        // The last setting: mask bit 0x2000, the flag at record offset 0x24 and ctrl bit 0x2.
        const bool t = bne(ctx, T2, ZERO);      // 80036FF8
        andi(ctx, V0, T1, 0x2000);              // 80036FFC
        CA_BRANCH(t, 80037008, 0x80037000u);
    }
L_80037000:
    CA_BLOCK(80037000, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80037000
        nop(ctx);                               // 80037004
        CA_BRANCH(t, 8003704C, 0x80037008u);
    }
L_80037008:
    CA_BLOCK(80037008, 4);
    lw(ctx, V1, A0, 0x24);                      // 80037008 the flag
    nop(ctx);                                   // 8003700C
    {
        const bool t = bne(ctx, V1, ZERO);      // 80037010
        nop(ctx);                               // 80037014
        CA_BRANCH(t, 80037030, 0x80037018u);
    }
L_80037018:
    CA_BLOCK(80037018, 6);
    lui(ctx, V0, hi(kSpuBasePtr));              // 80037018 clear the bit
    lw(ctx, V0, V0, lo(kSpuBasePtr));           // 8003701C
    nop(ctx);                                   // 80037020
    lhu(ctx, V1, V0, 0x1AA);                    // 80037024 ctrl
    j(ctx);                                     // 80037028
    andi(ctx, V1, V1, 0xFFFD);                  // 8003702C
    CA_GOTO(80037048);
L_80037030:
    CA_BLOCK(80037030, 6);
    lui(ctx, V0, hi(kSpuBasePtr));              // 80037030 set the bit
    lw(ctx, V0, V0, lo(kSpuBasePtr));           // 80037034
    nop(ctx);                                   // 80037038
    lhu(ctx, V1, V0, 0x1AA);                    // 8003703C
    nop(ctx);                                   // 80037040
    ori(ctx, V1, V1, 0x2);                      // 80037044
L_80037048:
    CA_BLOCK(80037048, 1);
    sh(ctx, 0x80037048u, V1, V0, 0x1AA);        // 80037048
L_8003704C:
    CA_BLOCK(8003704C, 2);
    {
        // The return address in RA is not changed anywhere in the body, so control goes back to
        // the caller through pc. No result is prepared: V0 and V1 hold what the last test or
        // register update left in them.
        const u32 t = jr(ctx, RA);                  // 8003704C
        nop(ctx);                                   // 80037050
        CA_LEAVE_TO(t);
    }
#undef CA_BLOCK
#undef CA_BRANCH
#undef CA_GOTO
#undef CA_LEAVE_TO
#undef CA_EDGE
}

}  // namespace

// A resume point of a host function below: run from its block.
#define CA_RESUME(hex) \
    L_##hex:           \
    at = 0x##hex##u;   \
    goto run

// a0 = the common attribute record.
// The mask, the left side (its table jump, or a direct or unselected left side on to the right side's decision).
PSX_GAME_ROUTINE(80036CD8, 0x100) {
    // The start address for a normal call. A resume label replaces it before the shared call at
    // run.
    u32 at = 0x80036CD8u;
    PSX_GAME_ENTRY(80036CD8) {
        PSX_RESUME_AT(80036CF0);
        PSX_RESUME_AT(80036CFC);
        PSX_RESUME_AT(80036D04);
        PSX_RESUME_AT(80036D18);
        PSX_RESUME_DEFAULT(80036CD8);
    }
    // A normal entry has to jump over the resume labels. Falling into them would replace at with
    // 80036CF0 and skip the loading of the mask.
    goto run;
    CA_RESUME(80036CF0);
    CA_RESUME(80036CFC);
    CA_RESUME(80036D04);
    CA_RESUME(80036D18);
run:
    // The range is the routine's own 0x100 bytes. It contains the left case blocks and the start
    // of the right side, but the resume points stop at 80036D18. The later block starts are
    // resumed in the alias body.
    common_attr_run(ctx, at, 0x80036CD8u, 0x80036DD8u);
    PSX_LEAVE();
}

// The right table jump and the right case blocks.
PSX_GAME_ROUTINE(80036DD8, 0x58) {
    PSX_GAME_ENTRY(80036DD8) {
        PSX_RESUME_DEFAULT(80036DD8);
    }
    // The start is fixed at the table jump, which leaves through pc. The case blocks in this range
    // are therefore run by way of the alias body's entries.
    common_attr_run(ctx, 0x80036DD8u, 0x80036DD8u, 0x80036E30u);
    PSX_LEAVE();
}

// The right main volume's rate and write.
PSX_GAME_ROUTINE(80036E30, 0x3C) {
    u32 at = 0x80036E30u;
    PSX_GAME_ENTRY(80036E30) {
        PSX_RESUME_AT(80036E38);
        PSX_RESUME_AT(80036E4C);
        PSX_RESUME_AT(80036E54);
        PSX_RESUME_AT(80036E58);
        PSX_RESUME_AT(80036E5C);
        PSX_RESUME_DEFAULT(80036E30);
    }
    goto run;
    CA_RESUME(80036E38);
    CA_RESUME(80036E4C);
    CA_RESUME(80036E54);
    CA_RESUME(80036E58);
    CA_RESUME(80036E5C);
run:
    // Expects A1 to hold the sweep code, or 0 for direct, and T0 to hold the direct volume. The
    // end of the range leads into the routine at 80036E6C.
    common_attr_run(ctx, at, 0x80036E30u, 0x80036E6Cu);
    PSX_LEAVE();
}

// The four input volumes and the CD reverb bit up to its register base.
PSX_GAME_ROUTINE(80036E6C, 0xB8) {
    u32 at = 0x80036E6Cu;
    PSX_GAME_ENTRY(80036E6C) {
        PSX_RESUME_AT(80036E74);
        PSX_RESUME_AT(80036E7C);
        PSX_RESUME_AT(80036E90);
        PSX_RESUME_AT(80036E98);
        PSX_RESUME_AT(80036EA0);
        PSX_RESUME_AT(80036EB4);
        PSX_RESUME_AT(80036EBC);
        PSX_RESUME_AT(80036EC4);
        PSX_RESUME_AT(80036ED8);
        PSX_RESUME_AT(80036EE0);
        PSX_RESUME_AT(80036EE8);
        PSX_RESUME_AT(80036EFC);
        PSX_RESUME_AT(80036F04);
        PSX_RESUME_AT(80036F0C);
        PSX_RESUME_AT(80036F1C);
        PSX_RESUME_DEFAULT(80036E6C);
    }
    goto run;
    CA_RESUME(80036E74);
    CA_RESUME(80036E7C);
    CA_RESUME(80036E90);
    CA_RESUME(80036E98);
    CA_RESUME(80036EA0);
    CA_RESUME(80036EB4);
    CA_RESUME(80036EBC);
    CA_RESUME(80036EC4);
    CA_RESUME(80036ED8);
    CA_RESUME(80036EE0);
    CA_RESUME(80036EE8);
    CA_RESUME(80036EFC);
    CA_RESUME(80036F04);
    CA_RESUME(80036F0C);
    CA_RESUME(80036F1C);
run:
    // Ends in the middle of the clearing path, two instructions into the block at 80036F1C. If the
    // flag is nonzero, the run leaves earlier with pc at 80036F34.
    common_attr_run(ctx, at, 0x80036E6Cu, 0x80036F24u);
    PSX_LEAVE();
}

// The rest of the CD reverb bit's clearing path.
PSX_GAME_ROUTINE(80036F24, 0x10) {
    PSX_GAME_ENTRY(80036F24) {
        PSX_RESUME_DEFAULT(80036F24);
    }
    // Covers four instructions and ends with a jump to the store at 80036F4C, which lies outside
    // the range, so it never falls into the setting path at 80036F34.
    common_attr_run(ctx, 0x80036F24u, 0x80036F24u, 0x80036F34u);
    PSX_LEAVE();
}

// The CD reverb bit's setting path.
PSX_GAME_ROUTINE(80036F34, 0x18) {
    PSX_GAME_ENTRY(80036F34) {
        PSX_RESUME_DEFAULT(80036F34);
    }
    // Loads the base itself, so unlike the clearing half it needs nothing in V0. It falls through
    // into the store's routine.
    common_attr_run(ctx, 0x80036F34u, 0x80036F34u, 0x80036F4Cu);
    PSX_LEAVE();
}

// The CD reverb bit's store.
PSX_GAME_ROUTINE(80036F4C, 0x4) {
    PSX_GAME_ENTRY(80036F4C) {
        PSX_RESUME_DEFAULT(80036F4C);
    }
    // A range of one instruction. When the store is done the edge hands over to 80036F50.
    common_attr_run(ctx, 0x80036F4Cu, 0x80036F4Cu, 0x80036F50u);
    PSX_LEAVE();
}

// The CD mix bit's test and clearing path.
PSX_GAME_ROUTINE(80036F50, 0x38) {
    u32 at = 0x80036F50u;
    PSX_GAME_ENTRY(80036F50) {
        PSX_RESUME_AT(80036F58);
        PSX_RESUME_AT(80036F60);
        PSX_RESUME_AT(80036F70);
        PSX_RESUME_DEFAULT(80036F50);
    }
    goto run;
    CA_RESUME(80036F58);
    CA_RESUME(80036F60);
    CA_RESUME(80036F70);
run:
    // Holds the test and the complete clearing path, with no split inside a block. It has no
    // fall-through exit: it leaves for the setting path, the store or the next setting by a
    // branch.
    common_attr_run(ctx, at, 0x80036F50u, 0x80036F88u);
    PSX_LEAVE();
}

// The CD mix bit's setting path.
PSX_GAME_ROUTINE(80036F88, 0x18) {
    PSX_GAME_ENTRY(80036F88) {
        PSX_RESUME_DEFAULT(80036F88);
    }
    // Falls through into the store at 80036FA0 with V0 and V1 ready for it.
    common_attr_run(ctx, 0x80036F88u, 0x80036F88u, 0x80036FA0u);
    PSX_LEAVE();
}

// The CD mix bit's store.
PSX_GAME_ROUTINE(80036FA0, 0x4) {
    PSX_GAME_ENTRY(80036FA0) {
        PSX_RESUME_DEFAULT(80036FA0);
    }
    common_attr_run(ctx, 0x80036FA0u, 0x80036FA0u, 0x80036FA4u);
    PSX_LEAVE();
}

// The external input's bits and the return.
PSX_GAME_ROUTINE(80036FA4, 0xB0) {
    u32 at = 0x80036FA4u;
    PSX_GAME_ENTRY(80036FA4) {
        PSX_RESUME_AT(80036FAC);
        PSX_RESUME_AT(80036FB4);
        PSX_RESUME_AT(80036FC4);
        PSX_RESUME_AT(80036FDC);
        PSX_RESUME_AT(80036FF4);
        PSX_RESUME_AT(80036FF8);
        PSX_RESUME_AT(80037000);
        PSX_RESUME_AT(80037008);
        PSX_RESUME_AT(80037018);
        PSX_RESUME_AT(80037030);
        PSX_RESUME_AT(80037048);
        PSX_RESUME_AT(8003704C);
        PSX_RESUME_DEFAULT(80036FA4);
    }
    goto run;
    CA_RESUME(80036FAC);
    CA_RESUME(80036FB4);
    CA_RESUME(80036FC4);
    CA_RESUME(80036FDC);
    CA_RESUME(80036FF4);
    CA_RESUME(80036FF8);
    CA_RESUME(80037000);
    CA_RESUME(80037008);
    CA_RESUME(80037018);
    CA_RESUME(80037030);
    CA_RESUME(80037048);
    CA_RESUME(8003704C);
run:
    // The upper limit, 0x80037054, is the address just after the return's delay slot. The run
    // therefore ends at the return, or earlier if a slice stops it, and has no piece to fall into.
    common_attr_run(ctx, at, 0x80036FA4u, 0x80037054u);
    PSX_LEAVE();
}

// The routine from its first case entry on as one body, entered at the case
// blocks of both main-volume tables and resumed at any of its block starts.
PSX_GAME_ALIAS_BODY(80036CD8, 80036CD8, 0x37C) {
    // Sixteen entries, eight for each side. The blocks are two instructions long, so the entries
    // are 8 bytes apart, and each group ends with the direct case, at 80036D68 and 80036E28.
    PSX_GAME_ALIAS_ENTRY(80036D30);
    PSX_GAME_ALIAS_ENTRY(80036D38);
    PSX_GAME_ALIAS_ENTRY(80036D40);
    PSX_GAME_ALIAS_ENTRY(80036D48);
    PSX_GAME_ALIAS_ENTRY(80036D50);
    PSX_GAME_ALIAS_ENTRY(80036D58);
    PSX_GAME_ALIAS_ENTRY(80036D60);
    PSX_GAME_ALIAS_ENTRY(80036D68);
    PSX_GAME_ALIAS_ENTRY(80036DF0);
    PSX_GAME_ALIAS_ENTRY(80036DF8);
    PSX_GAME_ALIAS_ENTRY(80036E00);
    PSX_GAME_ALIAS_ENTRY(80036E08);
    PSX_GAME_ALIAS_ENTRY(80036E10);
    PSX_GAME_ALIAS_ENTRY(80036E18);
    PSX_GAME_ALIAS_ENTRY(80036E20);
    PSX_GAME_ALIAS_ENTRY(80036E28);
    // Zero matches no case in the runner's switch, so a run started with it would return without
    // doing anything. The labels below set the real address.
    u32 at = 0;
    PSX_BODY_ENTRY() {
        // Lists the block starts after the left table jump that are not already alias entries.
        // 80036F24 is left out because in this body it lies inside the block at 80036F1C and is
        // not a place where a run can stop.
        PSX_RESUME_AT(80036D70);
        PSX_RESUME_AT(80036D78);
        PSX_RESUME_AT(80036D8C);
        PSX_RESUME_AT(80036D94);
        PSX_RESUME_AT(80036D98);
        PSX_RESUME_AT(80036D9C);
        PSX_RESUME_AT(80036DAC);
        PSX_RESUME_AT(80036DB4);
        PSX_RESUME_AT(80036DBC);
        PSX_RESUME_AT(80036DC4);
        PSX_RESUME_AT(80036DD8);
        PSX_RESUME_AT(80036E30);
        PSX_RESUME_AT(80036E38);
        PSX_RESUME_AT(80036E4C);
        PSX_RESUME_AT(80036E54);
        PSX_RESUME_AT(80036E58);
        PSX_RESUME_AT(80036E5C);
        PSX_RESUME_AT(80036E6C);
        PSX_RESUME_AT(80036E74);
        PSX_RESUME_AT(80036E7C);
        PSX_RESUME_AT(80036E90);
        PSX_RESUME_AT(80036E98);
        PSX_RESUME_AT(80036EA0);
        PSX_RESUME_AT(80036EB4);
        PSX_RESUME_AT(80036EBC);
        PSX_RESUME_AT(80036EC4);
        PSX_RESUME_AT(80036ED8);
        PSX_RESUME_AT(80036EE0);
        PSX_RESUME_AT(80036EE8);
        PSX_RESUME_AT(80036EFC);
        PSX_RESUME_AT(80036F04);
        PSX_RESUME_AT(80036F0C);
        PSX_RESUME_AT(80036F1C);
        PSX_RESUME_AT(80036F34);
        PSX_RESUME_AT(80036F4C);
        PSX_RESUME_AT(80036F50);
        PSX_RESUME_AT(80036F58);
        PSX_RESUME_AT(80036F60);
        PSX_RESUME_AT(80036F70);
        PSX_RESUME_AT(80036F88);
        PSX_RESUME_AT(80036FA0);
        PSX_RESUME_AT(80036FA4);
        PSX_RESUME_AT(80036FAC);
        PSX_RESUME_AT(80036FB4);
        PSX_RESUME_AT(80036FC4);
        PSX_RESUME_AT(80036FDC);
        PSX_RESUME_AT(80036FF4);
        PSX_RESUME_AT(80036FF8);
        PSX_RESUME_AT(80037000);
        PSX_RESUME_AT(80037008);
        PSX_RESUME_AT(80037018);
        PSX_RESUME_AT(80037030);
        PSX_RESUME_AT(80037048);
        PSX_RESUME_AT(8003704C);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        // These must match the alias entries declared above, and each needs a label from the list
        // below to jump to.
        PSX_BODY_ENTRY_AT(80036D30);
        PSX_BODY_ENTRY_AT(80036D38);
        PSX_BODY_ENTRY_AT(80036D40);
        PSX_BODY_ENTRY_AT(80036D48);
        PSX_BODY_ENTRY_AT(80036D50);
        PSX_BODY_ENTRY_AT(80036D58);
        PSX_BODY_ENTRY_AT(80036D60);
        PSX_BODY_ENTRY_AT(80036D68);
        PSX_BODY_ENTRY_AT(80036DF0);
        PSX_BODY_ENTRY_AT(80036DF8);
        PSX_BODY_ENTRY_AT(80036E00);
        PSX_BODY_ENTRY_AT(80036E08);
        PSX_BODY_ENTRY_AT(80036E10);
        PSX_BODY_ENTRY_AT(80036E18);
        PSX_BODY_ENTRY_AT(80036E20);
        PSX_BODY_ENTRY_AT(80036E28);
        PSX_BODY_NO_ENTRY();
    }
    // Entries and resume points share one set of labels, since both come down to starting the
    // runner at a given block. The order is by address but has no effect, because each label jumps
    // straight to run.
    CA_RESUME(80036D30);
    CA_RESUME(80036D38);
    CA_RESUME(80036D40);
    CA_RESUME(80036D48);
    CA_RESUME(80036D50);
    CA_RESUME(80036D58);
    CA_RESUME(80036D60);
    CA_RESUME(80036D68);
    CA_RESUME(80036D70);
    CA_RESUME(80036D78);
    CA_RESUME(80036D8C);
    CA_RESUME(80036D94);
    CA_RESUME(80036D98);
    CA_RESUME(80036D9C);
    CA_RESUME(80036DAC);
    CA_RESUME(80036DB4);
    CA_RESUME(80036DBC);
    CA_RESUME(80036DC4);
    CA_RESUME(80036DD8);
    CA_RESUME(80036DF0);
    CA_RESUME(80036DF8);
    CA_RESUME(80036E00);
    CA_RESUME(80036E08);
    CA_RESUME(80036E10);
    CA_RESUME(80036E18);
    CA_RESUME(80036E20);
    CA_RESUME(80036E28);
    CA_RESUME(80036E30);
    CA_RESUME(80036E38);
    CA_RESUME(80036E4C);
    CA_RESUME(80036E54);
    CA_RESUME(80036E58);
    CA_RESUME(80036E5C);
    CA_RESUME(80036E6C);
    CA_RESUME(80036E74);
    CA_RESUME(80036E7C);
    CA_RESUME(80036E90);
    CA_RESUME(80036E98);
    CA_RESUME(80036EA0);
    CA_RESUME(80036EB4);
    CA_RESUME(80036EBC);
    CA_RESUME(80036EC4);
    CA_RESUME(80036ED8);
    CA_RESUME(80036EE0);
    CA_RESUME(80036EE8);
    CA_RESUME(80036EFC);
    CA_RESUME(80036F04);
    CA_RESUME(80036F0C);
    CA_RESUME(80036F1C);
    CA_RESUME(80036F34);
    CA_RESUME(80036F4C);
    CA_RESUME(80036F50);
    CA_RESUME(80036F58);
    CA_RESUME(80036F60);
    CA_RESUME(80036F70);
    CA_RESUME(80036F88);
    CA_RESUME(80036FA0);
    CA_RESUME(80036FA4);
    CA_RESUME(80036FAC);
    CA_RESUME(80036FB4);
    CA_RESUME(80036FC4);
    CA_RESUME(80036FDC);
    CA_RESUME(80036FF4);
    CA_RESUME(80036FF8);
    CA_RESUME(80037000);
    CA_RESUME(80037008);
    CA_RESUME(80037018);
    CA_RESUME(80037030);
    CA_RESUME(80037048);
    CA_RESUME(8003704C);
run:
    // The range covers everything from the first left case block to the return, so the edges
    // inside it do nothing and all direct branches stay local. What still leaves through pc is the
    // right table jump and the return. A right case then comes back in through one of the entries
    // above.
    common_attr_run(ctx, at, 0x80036D30u, 0x80037054u);
    PSX_LEAVE();
}
