// Voice attribute setter: for each voice of a 24-bit mask, the selected
// attributes of a record (volumes with their sweep modes, pitch or a note
// converted against the voice's sample note, sample and loop addresses, the
// raw envelope halves and the five envelope fields) written to the voice's
// registers in a fixed order; then a short settle delay. Made of pieces and
// an alias body over the same code, which the volume-mode table jumps and
// the return from the note conversion continue in.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

// Copies one attribute record into the SPU registers of the voices named in its mask. The prologue
// routine fills the saved registers that all later code relies on: S0 record, S1 attribute mask,
// S2 nonzero when that mask is 0, S4 voice number, S5 that voice's sample-note halfword. Control
// then passes through voice_attr_run, the single body that the pieces and the alias body each run
// over their own address range, so state between pieces travels only in ctx and the guest stack.
// The loop covers 24 voices, sets S3 to 8 times the voice number for each one it writes, and ends
// in a delay and the frame's release.
PSX_CPS_UNIT_GAME

namespace {

// Guest addresses of two tables of code addresses, one word per mode. Seven entries take 28 bytes,
// so the left table ends before the right one, 0x20 bytes further on. The index is checked against
// 7 before either is read.
constexpr u32 kModeTableLeft = 0x8007B7E8u, kModeTableRight = 0x8007B808u;

// The routine after its prologue, run by each piece over its own range and by
// the alias body over all of it: a branch or jump to an address outside the
// range leaves with pc set to it, the range's end falls through into the next
// piece, and calls, table jumps and the return always leave.
void voice_attr_run(CPUState* ctx, u32 at, u32 lo_, u32 hi_) {
    // Half-open test: lo_ belongs to the range and hi_ does not, so adjoining pieces can share a
    // boundary address without both claiming it.
    auto in = [&](u32 a) { return lo_ <= a && a < hi_; };
// Each guest block starts here with its address and its instruction count n. When slicing is on,
// the block may end the run before any of its instructions execute, which is why a caller must be
// able to come back in at a block's start address.
#define VA_BLOCK(hex, n)                                                                            \
    do {                                                                                            \
        ::psx_kit::block_fetch(ctx, 0x##hex##u, (n));                                               \
        if (g_psx_precise_slice != 0 && psx_slice_block_impl(ctx, 0x##hex##u, (n), 0)) return;     \
    } while (0)
// The block is closed with the address control really goes to, then the target is tested. Inside
// the range it is a plain goto; outside, pc is set and the host function returns. An untaken
// branch simply runs on into the label below it, so blocks must stay in address order.
#define VA_BRANCH(taken, target_hex, next)                                  \
    do {                                                                    \
        const bool va_taken_ = (taken);                                     \
        ::psx_kit::block_end(ctx, va_taken_ ? 0x##target_hex##u : (next));  \
        if (va_taken_) {                                                    \
            if (in(0x##target_hex##u)) goto L_##target_hex;                 \
            ctx->pc = 0x##target_hex##u;                                    \
            return;                                                         \
        }                                                                   \
    } while (0)
// An unconditional jump as a branch that is taken each time, so the 0 given as the next address is
// not used.
#define VA_GOTO(target_hex) VA_BRANCH(true, target_hex, 0u)
// Used for calls, table jumps and the return. It makes no range test: even a target inside the
// current range goes out through pc, and the code there is entered again from outside. Everything
// the target needs must therefore already be in ctx.
#define VA_LEAVE_TO(target)                         \
    do {                                            \
        const u32 va_target_ = (target);            \
        ::psx_kit::block_end(ctx, va_target_);      \
        psx_note_jump_target(va_target_);           \
        ctx->pc = va_target_;                       \
        return;                                     \
    } while (0)
// The end of a piece: on into the next piece's host function.
#define VA_EDGE(next_hex)                                        \
    do {                                                         \
        if (!in(0x##next_hex##u)) {                              \
            if (psx_game_text_native_ok(0x##next_hex##u))        \
                func_##next_hex(ctx);                            \
            else                                                 \
                ctx->pc = 0x##next_hex##u;                       \
            return;                                              \
        }                                                        \
    } while (0)

    // Turns the entry address into a label. A block that is to be entered or resumed needs a case
    // here as well as its label, and the wrapper that covers it needs a matching resume point.
    switch (at) {
        case 0x800364F0u: goto L_800364F0;
        case 0x80036508u: goto L_80036508;
        case 0x80036510u: goto L_80036510;
        case 0x8003651Cu: goto L_8003651C;
        case 0x80036534u: goto L_80036534;
        case 0x8003653Cu: goto L_8003653C;
        case 0x80036544u: goto L_80036544;
        case 0x80036550u: goto L_80036550;
        case 0x80036558u: goto L_80036558;
        case 0x80036560u: goto L_80036560;
        case 0x8003657Cu: goto L_8003657C;
        case 0x80036590u: goto L_80036590;
        case 0x80036598u: goto L_80036598;
        case 0x800365A0u: goto L_800365A0;
        case 0x800365B0u: goto L_800365B0;
        case 0x800365BCu: goto L_800365BC;
        case 0x800365DCu: goto L_800365DC;
        case 0x800365F4u: goto L_800365F4;
        case 0x800365FCu: goto L_800365FC;
        case 0x80036604u: goto L_80036604;
        case 0x8003660Cu: goto L_8003660C;
        case 0x80036614u: goto L_80036614;
        case 0x8003661Cu: goto L_8003661C;
        case 0x80036624u: goto L_80036624;
        case 0x80036628u: goto L_80036628;
        case 0x80036630u: goto L_80036630;
        case 0x80036644u: goto L_80036644;
        case 0x8003664Cu: goto L_8003664C;
        case 0x80036654u: goto L_80036654;
        case 0x80036658u: goto L_80036658;
        case 0x80036670u: goto L_80036670;
        case 0x80036678u: goto L_80036678;
        case 0x80036680u: goto L_80036680;
        case 0x80036690u: goto L_80036690;
        case 0x8003669Cu: goto L_8003669C;
        case 0x800366BCu: goto L_800366BC;
        case 0x800366D0u: goto L_800366D0;
        case 0x800366D4u: goto L_800366D4;
        case 0x800366DCu: goto L_800366DC;
        case 0x800366E4u: goto L_800366E4;
        case 0x800366ECu: goto L_800366EC;
        case 0x800366F4u: goto L_800366F4;
        case 0x800366FCu: goto L_800366FC;
        case 0x80036704u: goto L_80036704;
        case 0x80036708u: goto L_80036708;
        case 0x80036710u: goto L_80036710;
        case 0x80036724u: goto L_80036724;
        case 0x8003672Cu: goto L_8003672C;
        case 0x80036734u: goto L_80036734;
        case 0x80036738u: goto L_80036738;
        case 0x80036750u: goto L_80036750;
        case 0x80036758u: goto L_80036758;
        case 0x80036760u: goto L_80036760;
        case 0x8003676Cu: goto L_8003676C;
        case 0x80036774u: goto L_80036774;
        case 0x80036780u: goto L_80036780;
        case 0x8003678Cu: goto L_8003678C;
        case 0x80036794u: goto L_80036794;
        case 0x800367A4u: goto L_800367A4;
        case 0x800367B8u: goto L_800367B8;
        case 0x800367C0u: goto L_800367C0;
        case 0x800367D0u: goto L_800367D0;
        case 0x800367DCu: goto L_800367DC;
        case 0x800367E4u: goto L_800367E4;
        case 0x800367ECu: goto L_800367EC;
        case 0x800367F4u: goto L_800367F4;
        case 0x800367FCu: goto L_800367FC;
        case 0x80036808u: goto L_80036808;
        case 0x8003680Cu: goto L_8003680C;
        case 0x80036814u: goto L_80036814;
        case 0x80036820u: goto L_80036820;
        case 0x80036830u: goto L_80036830;
        case 0x80036834u: goto L_80036834;
        case 0x80036860u: goto L_80036860;
        case 0x80036868u: goto L_80036868;
        case 0x80036870u: goto L_80036870;
        case 0x80036884u: goto L_80036884;
        case 0x80036888u: goto L_80036888;
        case 0x800368ACu: goto L_800368AC;
        case 0x800368B4u: goto L_800368B4;
        case 0x800368BCu: goto L_800368BC;
        case 0x800368D0u: goto L_800368D0;
        case 0x800368D4u: goto L_800368D4;
        case 0x800368DCu: goto L_800368DC;
        case 0x800368E8u: goto L_800368E8;
        case 0x800368F8u: goto L_800368F8;
        case 0x80036900u: goto L_80036900;
        case 0x80036908u: goto L_80036908;
        case 0x80036910u: goto L_80036910;
        case 0x8003691Cu: goto L_8003691C;
        case 0x80036924u: goto L_80036924;
        case 0x8003692Cu: goto L_8003692C;
        case 0x80036934u: goto L_80036934;
        case 0x80036938u: goto L_80036938;
        case 0x80036964u: goto L_80036964;
        case 0x8003696Cu: goto L_8003696C;
        case 0x80036974u: goto L_80036974;
        case 0x80036988u: goto L_80036988;
        case 0x8003698Cu: goto L_8003698C;
        case 0x80036994u: goto L_80036994;
        case 0x800369A0u: goto L_800369A0;
        case 0x800369B0u: goto L_800369B0;
        case 0x800369B8u: goto L_800369B8;
        case 0x800369BCu: goto L_800369BC;
        case 0x800369E0u: goto L_800369E0;
        case 0x800369E8u: goto L_800369E8;
        case 0x800369F0u: goto L_800369F0;
        case 0x80036A04u: goto L_80036A04;
        case 0x80036A08u: goto L_80036A08;
        case 0x80036A2Cu: goto L_80036A2C;
        case 0x80036A3Cu: goto L_80036A3C;
        case 0x80036A4Cu: goto L_80036A4C;
        case 0x80036A78u: goto L_80036A78;
        case 0x80036A8Cu: goto L_80036A8C;
    // An address that is no block start does nothing at all: no guest instruction runs and pc
    // keeps its value.
    default:
        return;
    }

L_800364F0:
    VA_BLOCK(800364F0, 6);
    // Top of the voice loop. The mask sits at the record's first word and bit v stands for voice
    // v, so voice 3 is tested with 1 << 3 = 8. V0 and V1 are scratch for the attribute code, so
    // both are built again for each voice.
    lw(ctx, V0, S0, 0);                             // 800364F0 voice mask, read afresh
    addiu<kLoadWalk>(ctx, V1, ZERO, 1);             // 800364F4
    sllv<kLoadWalk>(ctx, V1, V1, S4);               // 800364F8
    and_<kLoadWalk>(ctx, V0, V0, V1);               // 800364FC
    {
        // The condition is taken before the delay-slot instruction on the next line and acted on
        // after it, as the processor does. Many delay slots below overwrite the very register
        // tested, so the two lines must not be swapped. The braces keep t out of the way of the
        // gotos, which may not jump over its initialisation.
        const bool t = beq(ctx, V0, ZERO);          // 80036500 voice not named
        nop(ctx);                                   // 80036504
        VA_BRANCH(t, 80036A2C, 0x80036508u);
    }
L_80036508:
    VA_BLOCK(80036508, 2);
    {
        // This pair of tests repeats for each attribute: with S2 set the work block is entered
        // directly, otherwise the attribute's own bit in S1 decides.
        const bool t = bne(ctx, S2, ZERO);          // 80036508 all attributes
        // Delay slot, so S3 is set on both paths. It counts halfword registers, eight to a voice;
        // the direct stores double it to a byte offset of 16 v. For voice 5, S3 is 40 and the
        // registers start at byte 80.
        sll(ctx, S3, S4, 3);                        // 8003650C 8 v
        VA_BRANCH(t, 8003651C, 0x80036510u);
    }
L_80036510:
    VA_BLOCK(80036510, 3);
    andi(ctx, V0, S1, 0x10);                        // 80036510 pitch
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036514
        nop(ctx);                                   // 80036518
        VA_BRANCH(t, 80036534, 0x8003651Cu);
    }
L_8003651C:
    VA_BLOCK(8003651C, 6);
    // The raw pitch goes to the register without a clamp or conversion.
    lhu(ctx, V1, S0, 0x14);                         // 8003651C pitch
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80036520
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 80036524
    // S3 doubled is the voice's byte offset from the SPU base. The base pointer is loaded again
    // for each store, because A0, V0 and V1 are not kept between steps.
    sll(ctx, A0, S3, 1);                            // 80036528
    addu(ctx, V0, V0, A0);                          // 8003652C
    sh(ctx, 0x80036530u, V1, V0, 4);                // 80036530 +4
L_80036534:
    VA_BLOCK(80036534, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 80036534
        // The bit is worked out in the delay slot and used only when the branch is not taken, by
        // the test in the next block.
        andi(ctx, V0, S1, 0x40);                    // 80036538 sample note
        VA_BRANCH(t, 80036544, 0x8003653Cu);
    }
L_8003653C:
    VA_BLOCK(8003653C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 8003653C
        nop(ctx);                                   // 80036540
        VA_BRANCH(t, 80036550, 0x80036544u);
    }
L_80036544:
    VA_BLOCK(80036544, 3);
    // The sample note is remembered per voice and no register is written. It has to be stored
    // before the note step below, which reads the element back: a call that gives both converts
    // against the new value, and a call that gives only a note uses the one kept from earlier.
    lhu(ctx, V0, S0, 0x18);                         // 80036544 sample note
    nop(ctx);                                       // 80036548
    sh(ctx, 0x8003654Cu, V0, S5, 0);                // 8003654C into the voice's element
L_80036550:
    VA_BLOCK(80036550, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 80036550
        // A selected note is written to the same register as the raw pitch and comes after it, so
        // when both are selected, or the mask is 0, the converted note is what remains.
        andi(ctx, V0, S1, 0x20);                    // 80036554 note
        VA_BRANCH(t, 80036560, 0x80036558u);
    }
L_80036558:
    VA_BLOCK(80036558, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036558
        nop(ctx);                                   // 8003655C
        VA_BRANCH(t, 80036590, 0x80036560u);
    }
L_80036560:
    VA_BLOCK(80036560, 7);
    // Sample note and note are both split into high and low bytes for the call. A sample note of
    // 0x3C40 gives A0 = 0x3C and A1 = 0x40. A0 has to be taken first, since the low-byte step
    // overwrites A1.
    lhu(ctx, A1, S5, 0);                            // 80036560 the voice's sample note
    lhu(ctx, A3, S0, 0x16);                         // 80036564 note
    srl(ctx, A0, A1, 8);                            // 80036568
    andi(ctx, A1, A1, 0xFF);                        // 8003656C
    srl(ctx, A2, A3, 8);                            // 80036570
    // The return address is the instruction after the delay slot, 8003657C, so that block must
    // remain a resume point of the alias body.
    jal(ctx, 0x80036574u);                          // 80036574 note to pitch
    andi(ctx, A3, A3, 0xFF);                        // 80036578
    // The loop state has to survive this call, and it does so in S0 to S5, which a called routine
    // preserves under the MIPS convention.
    VA_LEAVE_TO(0x80036AB8u);
L_8003657C:
    VA_BLOCK(8003657C, 5);
    // Back from the conversion with the pitch in V0. The base goes into V1 here, not V0 as in the
    // raw pitch step, so that the result is not lost.
    lui(ctx, V1, hi(kSpuBasePtr));                  // 8003657C
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80036580
    sll(ctx, A0, S3, 1);                            // 80036584
    addu(ctx, V1, V1, A0);                          // 80036588
    sh(ctx, 0x8003658Cu, V0, V1, 4);                // 8003658C +4, the converted pitch
L_80036590:
    VA_BLOCK(80036590, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 80036590
        // The bit for the left volume; the mode has a bit of its own and is looked at only after
        // this one has let the volume through.
        andi(ctx, V0, S1, 0x1);                     // 80036594 left volume
        VA_BRANCH(t, 800365A0, 0x80036598u);
    }
L_80036598:
    VA_BLOCK(80036598, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036598
        nop(ctx);                                   // 8003659C
        VA_BRANCH(t, 80036670, 0x800365A0u);
    }
L_800365A0:
    VA_BLOCK(800365A0, 4);
    // Loaded unsigned and cut to 15 bits, because bit 15 of the register tells a sweep from a
    // direct volume. A negative direct value keeps its sign in bit 14: -0x1000 is 0xF000 in the
    // record and becomes 0x7000.
    lhu(ctx, V0, S0, 0x8);                          // 800365A0 left volume
    // A0 holds the mode bits up to the store. Zero means a direct volume, and it stays zero when
    // the mode is not selected or is out of range.
    move(ctx, A0, ZERO);                            // 800365A4 no mode bits
    {
        const bool t = bne(ctx, S2, ZERO);          // 800365A8
        andi(ctx, A1, V0, 0x7FFF);                  // 800365AC
        VA_BRANCH(t, 800365BC, 0x800365B0u);
    }
L_800365B0:
    VA_BLOCK(800365B0, 3);
    // Without the mode bit the volume is written as a direct one, whatever the record's mode field
    // holds.
    andi(ctx, V0, S1, 0x4);                         // 800365B0 left mode
    {
        const bool t = beq(ctx, V0, ZERO);          // 800365B4
        nop(ctx);                                   // 800365B8
        VA_BRANCH(t, 80036628, 0x800365BCu);
    }
L_800365BC:
    VA_BLOCK(800365BC, 8);
    lhu(ctx, V0, S0, 0xC);                          // 800365BC left mode
    nop(ctx);                                       // 800365C0
    // Mode 1 becomes index 0. Mode 0 becomes -1, which the unsigned compare below sees as a huge
    // number, so one test rejects 0 and everything above 7.
    addiu(ctx, V0, V0, -1);                         // 800365C4
    // The shift pair sign-extends the 16-bit difference to a full word, so the compare and the
    // table offset work on the whole register.
    sll(ctx, V0, V0, 16);                           // 800365C8
    sra(ctx, V1, V0, 16);                           // 800365CC
    sltiu(ctx, V0, V1, 7);                          // 800365D0 modes 1..7 only
    {
        const bool t = beq(ctx, V0, ZERO);          // 800365D4
        // Delay slot: index times four as the table's byte offset. It replaces the compare result
        // in V0, which the branch has already read. Mode 7 gives index 6 and offset 24.
        sll(ctx, V0, V1, 2);                        // 800365D8
        VA_BRANCH(t, 80036628, 0x800365DCu);
    }
L_800365DC:
    VA_BLOCK(800365DC, 6);
    // The high half of the address, the offset and the low half are added up in the load itself,
    // so the full table address never stands in a register.
    lui(ctx, AT, hi(kModeTableLeft));               // 800365DC
    addu(ctx, AT, AT, V0);                          // 800365E0
    lw(ctx, V0, AT, lo(kModeTableLeft));            // 800365E4 the case block
    nop(ctx);                                       // 800365E8
    {
        const u32 t = jr(ctx, V0);                  // 800365EC
        nop(ctx);                                   // 800365F0
        // The case blocks that follow are reached through pc, not by a goto, even though they lie
        // in the same range. They are the alias body's entries.
        VA_LEAVE_TO(t);
    }
L_800365F4:
    VA_BLOCK(800365F4, 2);
    j(ctx);                                         // 800365F4 case 0
    // Each case sets A0 in the delay slot of its jump. All seven values have bit 15 set, so none
    // can be mistaken for the zero that means a direct volume; bits 12 to 14 tell the modes apart.
    ori(ctx, A0, ZERO, 0x8000);                       // 800365F8
    VA_GOTO(80036628);
L_800365FC:
    VA_BLOCK(800365FC, 2);
    j(ctx);                                         // 800365FC case 1
    ori(ctx, A0, ZERO, 0x9000);                       // 80036600
    VA_GOTO(80036628);
L_80036604:
    VA_BLOCK(80036604, 2);
    j(ctx);                                         // 80036604 case 2
    ori(ctx, A0, ZERO, 0xA000);                       // 80036608
    VA_GOTO(80036628);
L_8003660C:
    VA_BLOCK(8003660C, 2);
    j(ctx);                                         // 8003660C case 3
    ori(ctx, A0, ZERO, 0xB000);                       // 80036610
    VA_GOTO(80036628);
L_80036614:
    VA_BLOCK(80036614, 2);
    j(ctx);                                         // 80036614 case 4
    ori(ctx, A0, ZERO, 0xC000);                       // 80036618
    VA_GOTO(80036628);
L_8003661C:
    VA_BLOCK(8003661C, 2);
    j(ctx);                                         // 8003661C case 5
    ori(ctx, A0, ZERO, 0xD000);                       // 80036620
    VA_GOTO(80036628);
L_80036624:
    VA_BLOCK(80036624, 1);
    // The last case needs no jump, because the common code stands directly below it.
    ori(ctx, A0, ZERO, 0xE000);                     // 80036624 case 6
L_80036628:
    VA_BLOCK(80036628, 2);
    {
        // With a direct volume the clamp below is skipped, and the 15-bit value in A1 is stored as
        // it is. The clamp applies to sweeps only.
        const bool t = beq(ctx, A0, ZERO);          // 80036628 a direct volume
        nop(ctx);                                   // 8003662C
        VA_BRANCH(t, 80036658, 0x80036630u);
    }
L_80036630:
    VA_BLOCK(80036630, 5);
    // The same halfword as before, this time sign-extended, since the clamp has to tell a negative
    // value from a large one. A1 still holds the 15-bit form and is right as it stands for 0 to
    // 127.
    lh(ctx, V1, S0, 0x8);                           // 80036630 the rate, signed
    nop(ctx);                                       // 80036634
    slti(ctx, V0, V1, 128);                         // 80036638
    {
        const bool t = bne(ctx, V0, ZERO);          // 8003663C
        nop(ctx);                                   // 80036640
        VA_BRANCH(t, 8003664C, 0x80036644u);
    }
L_80036644:
    VA_BLOCK(80036644, 2);
    j(ctx);                                         // 80036644
    // A sweep's rate has seven bits. A record value of 200 is stored as 127, so that it cannot
    // spill into the mode bits.
    addiu(ctx, A1, ZERO, 127);                      // 80036648
    VA_GOTO(80036658);
L_8003664C:
    VA_BLOCK(8003664C, 2);
    {
        const bool t = bgez(ctx, V1);               // 8003664C
        nop(ctx);                                   // 80036650
        VA_BRANCH(t, 80036658, 0x80036654u);
    }
L_80036654:
    VA_BLOCK(80036654, 1);
    // Without this a value such as -5 would go on as 0x7FFB, its 15-bit form, and fill the mode
    // bits.
    move(ctx, A1, ZERO);                            // 80036654 a negative rate
L_80036658:
    VA_BLOCK(80036658, 6);
    // Rate and mode share the halfword without overlap: rate 100 with mode bits 0xA000 gives
    // 0xA064. For a direct volume A0 is 0 and this changes nothing.
    or_(ctx, A1, A1, A0);                           // 80036658
    lui(ctx, V0, hi(kSpuBasePtr));                  // 8003665C
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 80036660
    sll(ctx, V1, S3, 1);                            // 80036664
    addu(ctx, V0, V0, V1);                          // 80036668
    sh(ctx, 0x8003666Cu, A1, V0, 0);                // 8003666C +0 left volume
L_80036670:
    VA_BLOCK(80036670, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 80036670
        // From here to the store the right side repeats the left side's steps with its own
        // selection bits, record fields and table. A change to the rules on one side normally
        // belongs on the other too.
        andi(ctx, V0, S1, 0x2);                     // 80036674 right volume
        VA_BRANCH(t, 80036680, 0x80036678u);
    }
L_80036678:
    VA_BLOCK(80036678, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036678
        nop(ctx);                                   // 8003667C
        VA_BRANCH(t, 80036750, 0x80036680u);
    }
L_80036680:
    VA_BLOCK(80036680, 4);
    // Cut to 15 bits in the delay slot below, as on the left, so bit 15 can come only from the
    // mode.
    lhu(ctx, V0, S0, 0xA);                          // 80036680 right volume
    move(ctx, A0, ZERO);                            // 80036684
    {
        const bool t = bne(ctx, S2, ZERO);          // 80036688
        andi(ctx, A1, V0, 0x7FFF);                  // 8003668C
        VA_BRANCH(t, 8003669C, 0x80036690u);
    }
L_80036690:
    VA_BLOCK(80036690, 3);
    // The right mode is selected apart from the left one, so one side can sweep while the other
    // has a direct volume.
    andi(ctx, V0, S1, 0x8);                         // 80036690 right mode
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036694
        nop(ctx);                                   // 80036698
        VA_BRANCH(t, 80036708, 0x8003669Cu);
    }
L_8003669C:
    VA_BLOCK(8003669C, 8);
    lhu(ctx, V0, S0, 0xE);                          // 8003669C right mode
    nop(ctx);                                       // 800366A0
    // Same shift to a zero-based index: 0 and values above 7 fall to the direct-volume path with
    // A0 still 0.
    addiu(ctx, V0, V0, -1);                         // 800366A4
    sll(ctx, V0, V0, 16);                           // 800366A8
    sra(ctx, V1, V0, 16);                           // 800366AC
    sltiu(ctx, V0, V1, 7);                          // 800366B0
    {
        const bool t = beq(ctx, V0, ZERO);          // 800366B4
        sll(ctx, V0, V1, 2);                        // 800366B8
        VA_BRANCH(t, 80036708, 0x800366BCu);
    }
L_800366BC:
    VA_BLOCK(800366BC, 6);
    // This jump is where the first piece ends. Its range includes the delay slot at 800366D0 and
    // stops before the case blocks.
    lui(ctx, AT, hi(kModeTableRight));              // 800366BC
    addu(ctx, AT, AT, V0);                          // 800366C0
    lw(ctx, V0, AT, lo(kModeTableRight));           // 800366C4
    nop(ctx);                                       // 800366C8
    {
        const u32 t = jr(ctx, V0);                  // 800366CC
        nop(ctx);                                   // 800366D0
        VA_LEAVE_TO(t);
    }
L_800366D0:
    VA_BLOCK(800366D0, 1);                          // entered on its own: the delay slot, then case 0
    nop(ctx);                                       // 800366D0
L_800366D4:
    VA_BLOCK(800366D4, 2);
    j(ctx);                                         // 800366D4 case 0
    // The same seven mode values as on the left. From the piece that holds only these blocks, the
    // jump to 80036708 lies outside the range and so leaves through pc.
    ori(ctx, A0, ZERO, 0x8000);                       // 800366D8
    VA_GOTO(80036708);
L_800366DC:
    VA_BLOCK(800366DC, 2);
    j(ctx);                                         // 800366DC case 1
    ori(ctx, A0, ZERO, 0x9000);                       // 800366E0
    VA_GOTO(80036708);
L_800366E4:
    VA_BLOCK(800366E4, 2);
    j(ctx);                                         // 800366E4 case 2
    ori(ctx, A0, ZERO, 0xA000);                       // 800366E8
    VA_GOTO(80036708);
L_800366EC:
    VA_BLOCK(800366EC, 2);
    j(ctx);                                         // 800366EC case 3
    ori(ctx, A0, ZERO, 0xB000);                       // 800366F0
    VA_GOTO(80036708);
L_800366F4:
    VA_BLOCK(800366F4, 2);
    j(ctx);                                         // 800366F4 case 4
    ori(ctx, A0, ZERO, 0xC000);                       // 800366F8
    VA_GOTO(80036708);
L_800366FC:
    VA_BLOCK(800366FC, 2);
    j(ctx);                                         // 800366FC case 5
    ori(ctx, A0, ZERO, 0xD000);                       // 80036700
    VA_GOTO(80036708);
L_80036704:
    VA_BLOCK(80036704, 1);
    ori(ctx, A0, ZERO, 0xE000);                     // 80036704 case 6
    // The one case that reaches the store by falling through. In the piece this calls the next
    // piece's host function or, if that may not run, leaves with pc at its start; in the alias
    // body the address is in range and the line does nothing.
    VA_EDGE(80036708);
L_80036708:
    VA_BLOCK(80036708, 2);
    {
        const bool t = beq(ctx, A0, ZERO);          // 80036708
        nop(ctx);                                   // 8003670C
        VA_BRANCH(t, 80036738, 0x80036710u);
    }
L_80036710:
    VA_BLOCK(80036710, 5);
    // Signed load for the clamp to 0..127, which runs only for a sweep. A1 already holds the value
    // for the range that needs no change.
    lh(ctx, V1, S0, 0xA);                           // 80036710
    nop(ctx);                                       // 80036714
    slti(ctx, V0, V1, 128);                         // 80036718
    {
        const bool t = bne(ctx, V0, ZERO);          // 8003671C
        nop(ctx);                                   // 80036720
        VA_BRANCH(t, 8003672C, 0x80036724u);
    }
L_80036724:
    VA_BLOCK(80036724, 2);
    j(ctx);                                         // 80036724
    addiu(ctx, A1, ZERO, 127);                      // 80036728
    VA_GOTO(80036738);
L_8003672C:
    VA_BLOCK(8003672C, 2);
    {
        const bool t = bgez(ctx, V1);               // 8003672C
        nop(ctx);                                   // 80036730
        VA_BRANCH(t, 80036738, 0x80036734u);
    }
L_80036734:
    VA_BLOCK(80036734, 1);
    move(ctx, A1, ZERO);                            // 80036734
L_80036738:
    VA_BLOCK(80036738, 6);
    // A right volume of 300 with mode bits 0x8000 is clamped to 127 and stored as 0x807F.
    or_(ctx, A1, A1, A0);                           // 80036738
    lui(ctx, V0, hi(kSpuBasePtr));                  // 8003673C
    lw(ctx, V0, V0, lo(kSpuBasePtr));               // 80036740
    sll(ctx, V1, S3, 1);                            // 80036744
    addu(ctx, V0, V0, V1);                          // 80036748
    sh(ctx, 0x8003674Cu, A1, V0, 2);                // 8003674C +2 right volume
    VA_EDGE(80036750);
L_80036750:
    VA_BLOCK(80036750, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 80036750
        // The start address has no conversion in this routine: record word and register number are
        // handed to the routine at 80034458, which is used for the loop address too.
        andi(ctx, V0, S1, 0x80);                    // 80036754 start address
        VA_BRANCH(t, 80036760, 0x80036758u);
    }
L_80036758:
    VA_BLOCK(80036758, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036758
        nop(ctx);                                   // 8003675C
        VA_BRANCH(t, 8003676C, 0x80036760u);
    }
L_80036760:
    VA_BLOCK(80036760, 3);
    // A1 is loaded ahead of the jal, and A0 is set in its delay slot, so both arguments are ready
    // when the called routine starts. The return lands on 8003676C.
    lw(ctx, A1, S0, 0x1C);                          // 80036760
    jal(ctx, 0x80036764u);                          // 80036764 address conversion
    // S3 is a multiple of 8, so the or acts as an addition. For voice 5 this is 40 + 3 = 43, a
    // halfword number: byte 86, which is 16 * 5 + 6.
    ori(ctx, A0, S3, 3);                            // 80036768 register 8 v + 3
    VA_LEAVE_TO(0x80034458u);
L_8003676C:
    VA_BLOCK(8003676C, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 8003676C
        // This selection bit, 0x10000, is too high for the 16-bit immediate of andi, so the mask
        // is built in the delay slot and combined in the next block. The two raw envelope bits are
        // handled in a like way.
        lui(ctx, V0, 1);                            // 80036770 loop address
        VA_BRANCH(t, 80036780, 0x80036774u);
    }
L_80036774:
    VA_BLOCK(80036774, 3);
    and_(ctx, V0, S1, V0);                          // 80036774
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036778
        nop(ctx);                                   // 8003677C
        VA_BRANCH(t, 8003678C, 0x80036780u);
    }
L_80036780:
    VA_BLOCK(80036780, 3);
    lw(ctx, A1, S0, 0x20);                          // 80036780
    jal(ctx, 0x80036784u);                          // 80036784
    // For voice 5 the number is 47, byte 94 or 16 * 5 + 14. The return lands on 8003678C.
    ori(ctx, A0, S3, 7);                            // 80036788 register 8 v + 7
    VA_LEAVE_TO(0x80034458u);
L_8003678C:
    VA_BLOCK(8003678C, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 8003678C
        // Delay slot: for the case with all attributes selected V0 gets the register offset here,
        // as the branch jumps past the place that sets it otherwise.
        sll(ctx, V0, S3, 1);                        // 80036790 raw low half
        VA_BRANCH(t, 800367A4, 0x80036794u);
    }
L_80036794:
    VA_BLOCK(80036794, 4);
    lui(ctx, V0, 2);                                // 80036794
    and_(ctx, V0, V0, S1);                          // 80036798
    {
        const bool t = beq(ctx, V0, ZERO);          // 8003679C
        // The offset is made again because V0 has just held the selection mask. Both ways into the
        // next block must arrive with V0 = 16 v.
        sll(ctx, V0, S3, 1);                        // 800367A0
        VA_BRANCH(t, 800367B8, 0x800367A4u);
    }
L_800367A4:
    VA_BLOCK(800367A4, 5);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 800367A4
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 800367A8
    // The raw halves are stored whole, without clamps, and before the envelope fields, so fields
    // selected in the same call are laid over them. With a mask of 0 the fields between them cover
    // every bit of both registers and nothing of the raw halves remains.
    lhu(ctx, A0, S0, 0x3A);                         // 800367AC
    addu(ctx, V0, V1, V0);                          // 800367B0
    sh(ctx, 0x800367B4u, A0, V0, 8);                // 800367B4 +8
L_800367B8:
    VA_BLOCK(800367B8, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 800367B8
        // Same arrangement as for the low half: V0 = 16 v on both ways into the store.
        sll(ctx, V0, S3, 1);                        // 800367BC raw high half
        VA_BRANCH(t, 800367D0, 0x800367C0u);
    }
L_800367C0:
    VA_BLOCK(800367C0, 4);
    lui(ctx, V0, 4);                                // 800367C0
    and_(ctx, V0, V0, S1);                          // 800367C4
    {
        const bool t = beq(ctx, V0, ZERO);          // 800367C8
        sll(ctx, V0, S3, 1);                        // 800367CC
        VA_BRANCH(t, 800367E4, 0x800367D0u);
    }
L_800367D0:
    // This block of five instructions is cut in two by a piece boundary. A run whose range goes on
    // past it counts all five here; the piece that ends at 800367DC counts the three loads, and
    // the next piece counts the other two.
    VA_BLOCK(800367D0, in(0x800367DCu) ? 5 : 3);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 800367D0
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 800367D4
    lhu(ctx, A0, S0, 0x3C);                         // 800367D8
    VA_EDGE(800367DC);
L_800367DC:
    // Counted only by the piece that starts here. A run that came through the block above with a
    // longer range has counted these two instructions already, and the test on lo_ keeps them from
    // being counted twice.
    if (lo_ == 0x800367DCu) VA_BLOCK(800367DC, 2);
    // V0 (offset), V1 (base) and A0 (value) come from the block above and are live across the
    // piece boundary, so no code on that way may change them.
    addu(ctx, V0, V1, V0);                          // 800367DC
    sh(ctx, 0x800367E0u, A0, V0, 0xA);              // 800367E0 +0xA
    VA_EDGE(800367E4);
L_800367E4:
    VA_BLOCK(800367E4, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 800367E4
        // The attack rate's bit. The attack mode is examined only inside this step, so a mode bit
        // without the rate bit changes no register.
        andi(ctx, V0, S1, 0x800);                   // 800367E8 attack rate
        VA_BRANCH(t, 800367F4, 0x800367ECu);
    }
L_800367EC:
    VA_BLOCK(800367EC, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800367EC
        nop(ctx);                                   // 800367F0
        VA_BRANCH(t, 80036860, 0x800367F4u);
    }
L_800367F4:
    // The second block split by a piece boundary, counted in the same way: five in a longer range,
    // otherwise two here and three in the next piece. A1 carries the rate across.
    VA_BLOCK(800367F4, in(0x800367FCu) ? 5 : 2);
    lhu(ctx, A1, S0, 0x30);                         // 800367F4
    nop(ctx);                                       // 800367F8
    VA_EDGE(800367FC);
L_800367FC:
    if (lo_ == 0x800367FCu) VA_BLOCK(800367FC, 3);
    // An unsigned compare on an unsigned load, so there is only an upper limit: 0xFFFF is a large
    // rate and becomes 127, not a negative one that becomes 0.
    sltiu(ctx, V0, A1, 128);                        // 800367FC
    {
        const bool t = bne(ctx, V0, ZERO);          // 80036800
        nop(ctx);                                   // 80036804
        VA_BRANCH(t, 8003680C, 0x80036808u);
    }
L_80036808:
    VA_BLOCK(80036808, 1);
    addiu(ctx, A1, ZERO, 127);                      // 80036808
L_8003680C:
    VA_BLOCK(8003680C, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 8003680C
        // Delay slot, so linear is the default on both paths. When the rate is selected without
        // the mode, linear is written and an earlier exponential setting is lost.
        move(ctx, A2, ZERO);                        // 80036810 linear
        VA_BRANCH(t, 80036820, 0x80036814u);
    }
L_80036814:
    VA_BLOCK(80036814, 3);
    andi(ctx, V0, S1, 0x100);                       // 80036814 attack mode
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036818
        nop(ctx);                                   // 8003681C
        VA_BRANCH(t, 80036834, 0x80036820u);
    }
L_80036820:
    VA_BLOCK(80036820, 4);
    // The mode is a full word, unlike the halfword rates. Only the value 5 chooses exponential;
    // any other value keeps the linear default.
    lw(ctx, V1, S0, 0x24);                          // 80036820
    addiu(ctx, V0, ZERO, 5);                        // 80036824
    {
        const bool t = bne(ctx, V1, V0);            // 80036828
        nop(ctx);                                   // 8003682C
        VA_BRANCH(t, 80036834, 0x80036830u);
    }
L_80036830:
    VA_BLOCK(80036830, 1);
    // One bit above the seven rate bits, so it reaches bit 15 after the shift by 8.
    addiu(ctx, A2, ZERO, 0x80);                     // 80036830 exponential
L_80036834:
    VA_BLOCK(80036834, 11);
    lui(ctx, A0, hi(kSpuBasePtr));                  // 80036834
    lw(ctx, A0, A0, lo(kSpuBasePtr));               // 80036838
    sll(ctx, V0, S3, 1);                            // 8003683C
    addu(ctx, A0, A0, V0);                          // 80036840
    // The envelope registers hold several fields, so each field step reads the halfword, clears
    // its own bits and puts the new ones in. Fields that are not selected keep what is in the
    // register, including a raw half written just before.
    lhu(ctx, V0, A0, 8);                            // 80036844
    nop(ctx);                                       // 80036848
    andi(ctx, V0, V0, 0xFF);                        // 8003684C
    // Rate and mode take bits 8 to 15 above the kept low byte. Rate 10 with exponential is 0x8A,
    // and with a low byte of 0x5F the register gets 0x8A5F.
    or_(ctx, A1, A1, A2);                           // 80036850
    sll(ctx, A1, A1, 8);                            // 80036854
    or_(ctx, V0, V0, A1);                           // 80036858
    sh(ctx, 0x8003685Cu, V0, A0, 8);                // 8003685C
    VA_EDGE(80036860);
L_80036860:
    VA_BLOCK(80036860, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 80036860
        // The decay rate has no mode beside it; it is four bits in the same register as the
        // attack.
        andi(ctx, V0, S1, 0x1000);                  // 80036864 decay rate
        VA_BRANCH(t, 80036870, 0x80036868u);
    }
L_80036868:
    VA_BLOCK(80036868, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036868
        nop(ctx);                                   // 8003686C
        VA_BRANCH(t, 800368AC, 0x80036870u);
    }
L_80036870:
    VA_BLOCK(80036870, 5);
    lhu(ctx, A1, S0, 0x32);                         // 80036870
    nop(ctx);                                       // 80036874
    // The limit is 16 because the field has four bits; a larger rate would run over into the
    // attack field.
    sltiu(ctx, V0, A1, 16);                         // 80036878
    {
        const bool t = bne(ctx, V0, ZERO);          // 8003687C
        nop(ctx);                                   // 80036880
        VA_BRANCH(t, 80036888, 0x80036884u);
    }
L_80036884:
    VA_BLOCK(80036884, 1);
    addiu(ctx, A1, ZERO, 15);                       // 80036884
L_80036888:
    VA_BLOCK(80036888, 9);
    lui(ctx, A0, hi(kSpuBasePtr));                  // 80036888
    lw(ctx, A0, A0, lo(kSpuBasePtr));               // 8003688C
    sll(ctx, V0, S3, 1);                            // 80036890
    addu(ctx, A0, A0, V0);                          // 80036894
    lhu(ctx, V0, A0, 8);                            // 80036898
    // The shift to bits 4 to 7 also fills the slot after the load, where V0 may not be used yet. A
    // rate of 20 has been clamped to 15 and gives 0xF0.
    sll(ctx, A1, A1, 4);                            // 8003689C
    // Keeps the attack byte and the sustain level in the low four bits.
    andi(ctx, V0, V0, 0xFF0F);                      // 800368A0
    or_(ctx, V0, V0, A1);                           // 800368A4
    sh(ctx, 0x800368A8u, V0, A0, 8);                // 800368A8
L_800368AC:
    VA_BLOCK(800368AC, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 800368AC
        // The sustain rate belongs to the second envelope register, with its mode above it; the
        // sustain level is a separate attribute, handled last.
        andi(ctx, V0, S1, 0x2000);                  // 800368B0 sustain rate
        VA_BRANCH(t, 800368BC, 0x800368B4u);
    }
L_800368B4:
    VA_BLOCK(800368B4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800368B4
        nop(ctx);                                   // 800368B8
        VA_BRANCH(t, 80036964, 0x800368BCu);
    }
L_800368BC:
    VA_BLOCK(800368BC, 5);
    lhu(ctx, A1, S0, 0x34);                         // 800368BC
    nop(ctx);                                       // 800368C0
    sltiu(ctx, V0, A1, 128);                        // 800368C4
    {
        const bool t = bne(ctx, V0, ZERO);          // 800368C8
        nop(ctx);                                   // 800368CC
        VA_BRANCH(t, 800368D4, 0x800368D0u);
    }
L_800368D0:
    VA_BLOCK(800368D0, 1);
    addiu(ctx, A1, ZERO, 127);                      // 800368D0
L_800368D4:
    VA_BLOCK(800368D4, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 800368D4
        // The default when the mode is not selected, and also for each mode value other than 1, 5
        // and 7, since the choices below then leave A2 as it is.
        addiu(ctx, A2, ZERO, 0x100);                // 800368D8 linear, decreasing
        VA_BRANCH(t, 800368E8, 0x800368DCu);
    }
L_800368DC:
    VA_BLOCK(800368DC, 3);
    // As with the attack, the mode bit counts only when the rate is being written too.
    andi(ctx, V0, S1, 0x200);                       // 800368DC sustain mode
    {
        const bool t = beq(ctx, V0, ZERO);          // 800368E0
        nop(ctx);                                   // 800368E4
        VA_BRANCH(t, 80036938, 0x800368E8u);
    }
L_800368E8:
    VA_BLOCK(800368E8, 4);
    lw(ctx, V1, S0, 0x28);                          // 800368E8
    addiu(ctx, V0, ZERO, 5);                        // 800368EC
    {
        const bool t = beq(ctx, V1, V0);            // 800368F0
        // Delay slot: V0 becomes 1 for mode values below 6. The branch has already compared with
        // 5, so from here the low side needs a test only for 1 and the high side only for 7.
        slti(ctx, V0, V1, 6);                       // 800368F4
        VA_BRANCH(t, 8003692C, 0x800368F8u);
    }
L_800368F8:
    VA_BLOCK(800368F8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800368F8 6 and above
        // Loads the 1 that the next block compares with. On the taken path V0 is set again to 7
        // before it is used.
        addiu(ctx, V0, ZERO, 1);                    // 800368FC
        VA_BRANCH(t, 80036910, 0x80036900u);
    }
L_80036900:
    VA_BLOCK(80036900, 2);
    {
        const bool t = beq(ctx, V1, V0);            // 80036900
        nop(ctx);                                   // 80036904
        VA_BRANCH(t, 80036924, 0x80036908u);
    }
L_80036908:
    VA_BLOCK(80036908, 2);
    // Mode values below 5 other than 1 end here with the default, linear and decreasing.
    j(ctx);                                         // 80036908
    nop(ctx);                                       // 8003690C
    VA_GOTO(80036938);
L_80036910:
    VA_BLOCK(80036910, 3);
    addiu(ctx, V0, ZERO, 7);                        // 80036910
    {
        const bool t = beq(ctx, V1, V0);            // 80036914
        nop(ctx);                                   // 80036918
        VA_BRANCH(t, 80036934, 0x8003691Cu);
    }
L_8003691C:
    VA_BLOCK(8003691C, 2);
    // Values above 5 other than 7 also keep the default.
    j(ctx);                                         // 8003691C
    nop(ctx);                                       // 80036920
    VA_GOTO(80036938);
L_80036924:
    VA_BLOCK(80036924, 2);
    j(ctx);                                         // 80036924
    // Mode 1 clears the default bit in the delay slot of its jump.
    move(ctx, A2, ZERO);                            // 80036928 linear, increasing
    VA_GOTO(80036938);
L_8003692C:
    VA_BLOCK(8003692C, 2);
    j(ctx);                                         // 8003692C
    addiu(ctx, A2, ZERO, 0x200);                    // 80036930 exponential, increasing
    VA_GOTO(80036938);
L_80036934:
    VA_BLOCK(80036934, 1);
    // Both mode bits for value 7. This is the last choice and runs straight into the write.
    addiu(ctx, A2, ZERO, 0x300);                    // 80036934 exponential, decreasing
L_80036938:
    VA_BLOCK(80036938, 11);
    lui(ctx, A0, hi(kSpuBasePtr));                  // 80036938
    lw(ctx, A0, A0, lo(kSpuBasePtr));               // 8003693C
    sll(ctx, V0, S3, 1);                            // 80036940
    addu(ctx, A0, A0, V0);                          // 80036944
    lhu(ctx, V0, A0, 0xA);                          // 80036948
    nop(ctx);                                       // 8003694C
    // Keeps the low six bits, which belong to the release rate and its mode.
    andi(ctx, V0, V0, 0x3F);                        // 80036950
    or_(ctx, A1, A1, A2);                           // 80036954
    // The shift puts the rate at bits 6 to 12 and the two mode bits at 14 and 15. Rate 20 with
    // mode value 7 is 0x314 before the shift and 0xC500 after it.
    sll(ctx, A1, A1, 6);                            // 80036958
    or_(ctx, V0, V0, A1);                           // 8003695C
    sh(ctx, 0x80036960u, V0, A0, 0xA);              // 80036960
L_80036964:
    VA_BLOCK(80036964, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 80036964
        // The release fields share this register with the sustain rate but are selected by their
        // own bit.
        andi(ctx, V0, S1, 0x4000);                  // 80036968 release rate
        VA_BRANCH(t, 80036974, 0x8003696Cu);
    }
L_8003696C:
    VA_BLOCK(8003696C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 8003696C
        nop(ctx);                                   // 80036970
        VA_BRANCH(t, 800369E0, 0x80036974u);
    }
L_80036974:
    VA_BLOCK(80036974, 5);
    lhu(ctx, A1, S0, 0x36);                         // 80036974
    nop(ctx);                                       // 80036978
    // Five bits of rate, so the limit is 31; anything more would reach the exponential bit just
    // above.
    sltiu(ctx, V0, A1, 32);                         // 8003697C
    {
        const bool t = bne(ctx, V0, ZERO);          // 80036980
        nop(ctx);                                   // 80036984
        VA_BRANCH(t, 8003698C, 0x80036988u);
    }
L_80036988:
    VA_BLOCK(80036988, 1);
    addiu(ctx, A1, ZERO, 31);                       // 80036988
L_8003698C:
    VA_BLOCK(8003698C, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 8003698C
        // Linear is the default again, set before it is known whether the mode is selected.
        move(ctx, A2, ZERO);                        // 80036990 linear
        VA_BRANCH(t, 800369A0, 0x80036994u);
    }
L_80036994:
    VA_BLOCK(80036994, 3);
    // When the mode is not selected the branch goes to the write with A2 at 0.
    andi(ctx, V0, S1, 0x400);                       // 80036994 release mode
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036998
        nop(ctx);                                   // 8003699C
        VA_BRANCH(t, 800369BC, 0x800369A0u);
    }
L_800369A0:
    VA_BLOCK(800369A0, 4);
    lw(ctx, V1, S0, 0x2C);                          // 800369A0
    addiu(ctx, V0, ZERO, 3);                        // 800369A4
    {
        const bool t = beq(ctx, V1, V0);            // 800369A8
        // Delay slot: prepares the 7 for the next test. Value 3 goes straight to the write and is
        // linear; values other than 3 and 7 are written as linear as well.
        addiu(ctx, V0, ZERO, 7);                    // 800369AC
        VA_BRANCH(t, 800369BC, 0x800369B0u);
    }
L_800369B0:
    VA_BLOCK(800369B0, 2);
    {
        const bool t = bne(ctx, V1, V0);            // 800369B0
        nop(ctx);                                   // 800369B4
        VA_BRANCH(t, 800369BC, 0x800369B8u);
    }
L_800369B8:
    VA_BLOCK(800369B8, 1);
    // The bit directly above the five rate bits; rate 12 with exponential is stored as 0x2C.
    addiu(ctx, A2, ZERO, 0x20);                     // 800369B8 exponential
L_800369BC:
    VA_BLOCK(800369BC, 9);
    lui(ctx, A0, hi(kSpuBasePtr));                  // 800369BC
    lw(ctx, A0, A0, lo(kSpuBasePtr));               // 800369C0
    sll(ctx, V0, S3, 1);                            // 800369C4
    addu(ctx, A0, A0, V0);                          // 800369C8
    lhu(ctx, V0, A0, 0xA);                          // 800369CC
    or_(ctx, A1, A1, A2);                           // 800369D0
    // The counterpart of the sustain write: bits 6 to 15 stay and the low six are replaced. No
    // shift is needed, as the field starts at bit 0.
    andi(ctx, V0, V0, 0xFFC0);                      // 800369D4
    or_(ctx, V0, V0, A1);                           // 800369D8
    sh(ctx, 0x800369DCu, V0, A0, 0xA);              // 800369DC
L_800369E0:
    VA_BLOCK(800369E0, 2);
    {
        const bool t = bne(ctx, S2, ZERO);          // 800369E0
        // The sustain level returns to the first envelope register, after the attack and decay
        // steps have been there. Their bits are kept because the register is read again.
        andi(ctx, V0, S1, 0x8000);                  // 800369E4 sustain level
        VA_BRANCH(t, 800369F0, 0x800369E8u);
    }
L_800369E8:
    VA_BLOCK(800369E8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);          // 800369E8
        nop(ctx);                                   // 800369EC
        VA_BRANCH(t, 80036A2C, 0x800369F0u);
    }
L_800369F0:
    VA_BLOCK(800369F0, 5);
    lhu(ctx, A1, S0, 0x38);                         // 800369F0
    nop(ctx);                                       // 800369F4
    // Four bits, so a level of 16 or more is stored as 15.
    sltiu(ctx, V0, A1, 16);                         // 800369F8
    {
        const bool t = bne(ctx, V0, ZERO);          // 800369FC
        nop(ctx);                                   // 80036A00
        VA_BRANCH(t, 80036A08, 0x80036A04u);
    }
L_80036A04:
    VA_BLOCK(80036A04, 1);
    addiu(ctx, A1, ZERO, 15);                       // 80036A04
L_80036A08:
    VA_BLOCK(80036A08, 9);
    lui(ctx, A0, hi(kSpuBasePtr));                  // 80036A08
    lw(ctx, A0, A0, lo(kSpuBasePtr));               // 80036A0C
    sll(ctx, V0, S3, 1);                            // 80036A10
    addu(ctx, A0, A0, V0);                          // 80036A14
    lhu(ctx, V0, A0, 8);                            // 80036A18
    nop(ctx);                                       // 80036A1C
    // Clears only the level's four bits. With attack and decay already in place as 0x8AF0 and a
    // level of 9, the register ends as 0x8AF9.
    andi(ctx, V0, V0, 0xFFF0);                      // 80036A20
    or_(ctx, V0, V0, A1);                           // 80036A24
    sh(ctx, 0x80036A28u, V0, A0, 8);                // 80036A28
    VA_EDGE(80036A2C);
L_80036A2C:
    VA_BLOCK(80036A2C, 4);
    // Skipped voices come here too, so the voice number and the sample-note pointer move on for
    // each of the 24 whether or not the mask names it.
    addiu(ctx, S4, S4, 1);                          // 80036A2C next voice
    slti(ctx, V0, S4, 24);                          // 80036A30
    {
        const bool t = bne(ctx, V0, ZERO);          // 80036A34
        // In the delay slot, so S5 steps by one halfword together with S4 and points at the
        // element of voice S4 on the next pass. In the alias body the jump back is a goto; in the
        // last piece it leaves with pc at the loop's top.
        addiu(ctx, S5, S5, 2);                      // 80036A38
        VA_BRANCH(t, 800364F0, 0x80036A3Cu);
    }
L_80036A3C:
    VA_BLOCK(80036A3C, 4);
    // The delay keeps a value and a counter in the frame, at offsets 0x14 and 0x10, below the
    // saved registers. It runs once per call, after the last voice, even when the mask names no
    // voice.
    addiu(ctx, V0, ZERO, 1);                        // 80036A3C settle delay
    sw(ctx, 0x80036A40u, V0, SP, 0x14);             // 80036A40
    j(ctx);                                         // 80036A44
    sw(ctx, 0x80036A48u, ZERO, SP, 0x10);           // 80036A48
    VA_GOTO(80036A78);
L_80036A4C:
    VA_BLOCK(80036A4C, 11);
    lw(ctx, V0, SP, 0x14);                          // 80036A4C
    nop(ctx);                                       // 80036A50
    // The multiplication is done as (v * 2 + v) * 4 + v. Starting at 1 the value becomes 13 and
    // then 169; it is not used for anything but the time it takes.
    sll(ctx, V1, V0, 1);                            // 80036A54
    addu(ctx, V1, V1, V0);                          // 80036A58
    sll(ctx, V1, V1, 2);                            // 80036A5C
    addu(ctx, V1, V1, V0);                          // 80036A60 times 13
    sw(ctx, 0x80036A64u, V1, SP, 0x14);             // 80036A64
    lw(ctx, V0, SP, 0x10);                          // 80036A68
    nop(ctx);                                       // 80036A6C
    addiu(ctx, V0, V0, 1);                          // 80036A70
    sw(ctx, 0x80036A74u, V0, SP, 0x10);             // 80036A74
L_80036A78:
    VA_BLOCK(80036A78, 5);
    lw(ctx, V0, SP, 0x10);                          // 80036A78
    nop(ctx);                                       // 80036A7C
    // The test stands at the bottom and is reached first by the jump above, so the body runs for
    // counter values 0 and 1, two rounds in all.
    slti(ctx, V0, V0, 2);                           // 80036A80
    {
        const bool t = bne(ctx, V0, ZERO);          // 80036A84
        nop(ctx);                                   // 80036A88
        VA_BRANCH(t, 80036A4C, 0x80036A8Cu);
    }
L_80036A8C:
    VA_BLOCK(80036A8C, 9);
    // These offsets must match the prologue's stores one for one, since the pieces share that one
    // frame. The caller gets S0 to S5 back as they were.
    lw(ctx, RA, SP, 0x30);                          // 80036A8C
    lw(ctx, S5, SP, 0x2C);                          // 80036A90
    lw(ctx, S4, SP, 0x28);                          // 80036A94
    lw(ctx, S3, SP, 0x24);                          // 80036A98
    lw(ctx, S2, SP, 0x20);                          // 80036A9C
    lw(ctx, S1, SP, 0x1C);                          // 80036AA0
    lw(ctx, S0, SP, 0x18);                          // 80036AA4
    {
        const u32 t = jr(ctx, RA);                  // 80036AA8
        // The frame is dropped in the delay slot, after the last load from it, by the same 0x38
        // that the prologue took.
        addiu(ctx, SP, SP, 0x38);                   // 80036AAC
        VA_LEAVE_TO(t);
    }
#undef VA_BLOCK
#undef VA_BRANCH
#undef VA_GOTO
#undef VA_LEAVE_TO
#undef VA_EDGE
}

}  // namespace

// A resume point of a host function below: run from its block.
#define VA_RESUME(hex) \
    L_##hex:           \
    at = 0x##hex##u;   \
    goto run

// a0 = the voice attribute record. Prologue: frame, saved registers, the
// attribute mask (0 = all) and the first voice.
PSX_GAME_ROUTINE(800364B8, 0x38) {
    // One block and no resume point other than its own start, so the frame is never taken twice
    // for one call by coming in halfway.
    PSX_GAME_ENTRY(800364B8) { PSX_RESUME_DEFAULT(800364B8); }
    PSX_BLOCK(800364B8, 14);
    // The frame holds the seven saved registers at 0x18 to 0x30 and the two words of the settle
    // delay at 0x10 and 0x14.
    addiu(ctx, SP, SP, -0x38);                      // 800364B8
    sw(ctx, 0x800364BCu, S0, SP, 0x18);             // 800364BC
    sw(ctx, 0x800364C0u, S4, SP, 0x28);             // 800364C0
    sw(ctx, 0x800364C4u, RA, SP, 0x30);             // 800364C4
    sw(ctx, 0x800364C8u, S5, SP, 0x2C);             // 800364C8
    sw(ctx, 0x800364CCu, S3, SP, 0x24);             // 800364CC
    sw(ctx, 0x800364D0u, S2, SP, 0x20);             // 800364D0
    sw(ctx, 0x800364D4u, S1, SP, 0x1C);             // 800364D4
    // The record pointer moves to a saved register because A0 is used as scratch and as a call
    // argument in the loop. S0 itself has been saved above, and that order matters.
    move(ctx, S0, A0);                              // 800364D8 record
    move(ctx, S4, ZERO);                            // 800364DC voice 0
    // Read once for the whole call, unlike the voice mask, which the loop reads again for each
    // voice.
    lw(ctx, S1, S0, 4);                             // 800364E0 attribute mask
    lui(ctx, S5, hi(kBaseNotes));                   // 800364E4
    addiu(ctx, S5, S5, lo(kBaseNotes));             // 800364E8 voice 0's sample note
    // An unsigned compare with 1 is true only for 0, so S2 is 1 when the mask is empty and 0
    // otherwise. The loop tests S2 ahead of each selection bit.
    sltiu(ctx, S2, S1, 1);                          // 800364EC all attributes
    // Goes on into the voice loop with S0, S1, S2, S4 and S5 set. S3 is saved here but gets its
    // value inside the loop.
    PSX_FALLTHROUGH_GAME(800364F0);
}

// Steps 2-6 and the right volume up to its table jump.
PSX_GAME_ROUTINE(800364F0, 0x1E4) {
    // This piece can be entered only at its start. Its inner blocks, such as the return point of
    // the note conversion, are resumed through the alias body.
    u32 at = 0x800364F0u;
    PSX_GAME_ENTRY(800364F0) {
        PSX_RESUME_DEFAULT(800364F0);
    }
    // Left-mode table jumps and the conversion call leave the piece for good. A voice that has no
    // right volume selected goes on to 80036750, and one without a usable right mode to 80036708;
    // both are outside the range and leave through pc.
    voice_attr_run(ctx, at, 0x800364F0u, 0x800366D4u);  // the last word is also the next piece's first
    PSX_LEAVE();
}

// The right jump's delay slot and the right case blocks.
PSX_GAME_ROUTINE(800366D0, 0x38) {
    // Starts one instruction before case 0, at the delay slot's nop, and then runs into case 0.
    u32 at = 0x800366D0u;
    PSX_GAME_ENTRY(800366D0) {
        PSX_RESUME_DEFAULT(800366D0);
    }
    // The upper bound is the common store, so cases 0 to 5 leave with pc there, while case 6
    // reaches the next piece through the edge.
    voice_attr_run(ctx, at, 0x800366D0u, 0x80036708u);
    PSX_LEAVE();
}

// The right volume's rate and store.
PSX_GAME_ROUTINE(80036708, 0x48) {
    u32 at = 0x80036708u;
    PSX_GAME_ENTRY(80036708) {
        // The block starts inside this piece. They must agree with the labels in voice_attr_run
        // and with the list of resume labels below; one that is missing there would not compile as
        // a goto target.
        PSX_RESUME_AT(80036710);
        PSX_RESUME_AT(80036724);
        PSX_RESUME_AT(8003672C);
        PSX_RESUME_AT(80036734);
        PSX_RESUME_AT(80036738);
        PSX_RESUME_DEFAULT(80036708);
    }
    // Skips the resume labels for an entry at the start. Without it control would drop into the
    // first label and at would be changed to that later block.
    goto run;
    VA_RESUME(80036710);
    VA_RESUME(80036724);
    VA_RESUME(8003672C);
    VA_RESUME(80036734);
    VA_RESUME(80036738);
run:
    // All branches of this piece stay inside it, and its only way on is the edge after the store,
    // into the piece at 80036750.
    voice_attr_run(ctx, at, 0x80036708u, 0x80036750u);
    PSX_LEAVE();
}

// Both addresses, the raw low half and the loads of the raw high half.
PSX_GAME_ROUTINE(80036750, 0x8C) {
    u32 at = 0x80036750u;
    PSX_GAME_ENTRY(80036750) {
        // Includes 8003676C and 8003678C, the two points where the address conversion returns, so
        // a voice can be picked up here after either call.
        PSX_RESUME_AT(80036758);
        PSX_RESUME_AT(80036760);
        PSX_RESUME_AT(8003676C);
        PSX_RESUME_AT(80036774);
        PSX_RESUME_AT(80036780);
        PSX_RESUME_AT(8003678C);
        PSX_RESUME_AT(80036794);
        PSX_RESUME_AT(800367A4);
        PSX_RESUME_AT(800367B8);
        PSX_RESUME_AT(800367C0);
        PSX_RESUME_AT(800367D0);
        PSX_RESUME_DEFAULT(80036750);
    }
    goto run;
    VA_RESUME(80036758);
    VA_RESUME(80036760);
    VA_RESUME(8003676C);
    VA_RESUME(80036774);
    VA_RESUME(80036780);
    VA_RESUME(8003678C);
    VA_RESUME(80036794);
    VA_RESUME(800367A4);
    VA_RESUME(800367B8);
    VA_RESUME(800367C0);
    VA_RESUME(800367D0);
run:
    // The upper bound falls inside a guest block, between the loads of the raw high half and its
    // store. If the raw high half is not selected, the branch to 800367E4 jumps over that store
    // and leaves through pc.
    voice_attr_run(ctx, at, 0x80036750u, 0x800367DCu);
    PSX_LEAVE();
}

// The store of the raw high half.
PSX_GAME_ROUTINE(800367DC, 0x8) {
    // Two instructions that make no sense alone: they expect base, offset and value in V1, V0 and
    // A0 from the piece before.
    u32 at = 0x800367DCu;
    PSX_GAME_ENTRY(800367DC) {
        PSX_RESUME_DEFAULT(800367DC);
    }
    // This is the range whose lower bound makes the body count the second part of the split block.
    voice_attr_run(ctx, at, 0x800367DCu, 0x800367E4u);
    PSX_LEAVE();
}

// The attack rate's selection and load.
PSX_GAME_ROUTINE(800367E4, 0x18) {
    u32 at = 0x800367E4u;
    PSX_GAME_ENTRY(800367E4) {
        // Only the two whole blocks are resume points; the rest of the split block is the start of
        // the next piece.
        PSX_RESUME_AT(800367EC);
        PSX_RESUME_AT(800367F4);
        PSX_RESUME_DEFAULT(800367E4);
    }
    goto run;
    VA_RESUME(800367EC);
    VA_RESUME(800367F4);
run:
    // With the attack rate not selected the branch to 80036860 leaves the range. Otherwise the
    // rate goes over the edge in A1.
    voice_attr_run(ctx, at, 0x800367E4u, 0x800367FCu);
    PSX_LEAVE();
}

// The attack clamp, mode and write.
PSX_GAME_ROUTINE(800367FC, 0x64) {
    // Expects the attack rate in A1, loaded by the piece before, along with the loop's saved
    // registers.
    u32 at = 0x800367FCu;
    PSX_GAME_ENTRY(800367FC) {
        PSX_RESUME_AT(80036808);
        PSX_RESUME_AT(8003680C);
        PSX_RESUME_AT(80036814);
        PSX_RESUME_AT(80036820);
        PSX_RESUME_AT(80036830);
        PSX_RESUME_AT(80036834);
        PSX_RESUME_DEFAULT(800367FC);
    }
    goto run;
    VA_RESUME(80036808);
    VA_RESUME(8003680C);
    VA_RESUME(80036814);
    VA_RESUME(80036820);
    VA_RESUME(80036830);
    VA_RESUME(80036834);
run:
    // The second range that starts in the middle of a guest block, so the body counts the clamp's
    // three instructions at its start.
    voice_attr_run(ctx, at, 0x800367FCu, 0x80036860u);
    PSX_LEAVE();
}

// Decay, sustain, release and sustain level.
PSX_GAME_ROUTINE(80036860, 0x1CC) {
    u32 at = 0x80036860u;
    PSX_GAME_ENTRY(80036860) {
        // The longest resume list, one for each block in the four field steps. Resuming between a
        // step's clamp and its write is sound because A1 and A2 live in ctx.
        PSX_RESUME_AT(80036868);
        PSX_RESUME_AT(80036870);
        PSX_RESUME_AT(80036884);
        PSX_RESUME_AT(80036888);
        PSX_RESUME_AT(800368AC);
        PSX_RESUME_AT(800368B4);
        PSX_RESUME_AT(800368BC);
        PSX_RESUME_AT(800368D0);
        PSX_RESUME_AT(800368D4);
        PSX_RESUME_AT(800368DC);
        PSX_RESUME_AT(800368E8);
        PSX_RESUME_AT(800368F8);
        PSX_RESUME_AT(80036900);
        PSX_RESUME_AT(80036908);
        PSX_RESUME_AT(80036910);
        PSX_RESUME_AT(8003691C);
        PSX_RESUME_AT(80036924);
        PSX_RESUME_AT(8003692C);
        PSX_RESUME_AT(80036934);
        PSX_RESUME_AT(80036938);
        PSX_RESUME_AT(80036964);
        PSX_RESUME_AT(8003696C);
        PSX_RESUME_AT(80036974);
        PSX_RESUME_AT(80036988);
        PSX_RESUME_AT(8003698C);
        PSX_RESUME_AT(80036994);
        PSX_RESUME_AT(800369A0);
        PSX_RESUME_AT(800369B0);
        PSX_RESUME_AT(800369B8);
        PSX_RESUME_AT(800369BC);
        PSX_RESUME_AT(800369E0);
        PSX_RESUME_AT(800369E8);
        PSX_RESUME_AT(800369F0);
        PSX_RESUME_AT(80036A04);
        PSX_RESUME_AT(80036A08);
        PSX_RESUME_DEFAULT(80036860);
    }
    // An entry at the start keeps at = 80036860; each label below replaces it with its own
    // address.
    goto run;
    VA_RESUME(80036868);
    VA_RESUME(80036870);
    VA_RESUME(80036884);
    VA_RESUME(80036888);
    VA_RESUME(800368AC);
    VA_RESUME(800368B4);
    VA_RESUME(800368BC);
    VA_RESUME(800368D0);
    VA_RESUME(800368D4);
    VA_RESUME(800368DC);
    VA_RESUME(800368E8);
    VA_RESUME(800368F8);
    VA_RESUME(80036900);
    VA_RESUME(80036908);
    VA_RESUME(80036910);
    VA_RESUME(8003691C);
    VA_RESUME(80036924);
    VA_RESUME(8003692C);
    VA_RESUME(80036934);
    VA_RESUME(80036938);
    VA_RESUME(80036964);
    VA_RESUME(8003696C);
    VA_RESUME(80036974);
    VA_RESUME(80036988);
    VA_RESUME(8003698C);
    VA_RESUME(80036994);
    VA_RESUME(800369A0);
    VA_RESUME(800369B0);
    VA_RESUME(800369B8);
    VA_RESUME(800369BC);
    VA_RESUME(800369E0);
    VA_RESUME(800369E8);
    VA_RESUME(800369F0);
    VA_RESUME(80036A04);
    VA_RESUME(80036A08);
run:
    // The steps follow each other by plain fall-through or by gotos inside the range, and the edge
    // after the sustain level leads to the piece that moves to the next voice.
    voice_attr_run(ctx, at, 0x80036860u, 0x80036A2Cu);
    PSX_LEAVE();
}

// The next voice, the settle delay and the return.
PSX_GAME_ROUTINE(80036A2C, 0x84) {
    u32 at = 0x80036A2Cu;
    PSX_GAME_ENTRY(80036A2C) {
        // The settle loop's two blocks are here as well. Its counter and value are in the guest
        // frame, so a resumed run goes on with the round it was in.
        PSX_RESUME_AT(80036A3C);
        PSX_RESUME_AT(80036A4C);
        PSX_RESUME_AT(80036A78);
        PSX_RESUME_AT(80036A8C);
        PSX_RESUME_DEFAULT(80036A2C);
    }
    goto run;
    VA_RESUME(80036A3C);
    VA_RESUME(80036A4C);
    VA_RESUME(80036A78);
    VA_RESUME(80036A8C);
run:
    // While voices remain this ends with pc at 800364F0, outside the range, so each further voice
    // begins with a new entry there. After the last one it ends at the caller's return address.
    voice_attr_run(ctx, at, 0x80036A2Cu, 0x80036AB0u);
    PSX_LEAVE();
}

// The routine after its prologue as one body, entered at the case blocks of
// both volume-mode tables and resumed at any of its block starts.
PSX_GAME_ALIAS_BODY(800364B8, 800364B8, 0x5F8) {
    // The fourteen case blocks, seven for each side, at which the two table jumps arrive. The same
    // addresses have to appear in the entry list and among the resume labels further down.
    PSX_GAME_ALIAS_ENTRY(800365F4);
    PSX_GAME_ALIAS_ENTRY(800365FC);
    PSX_GAME_ALIAS_ENTRY(80036604);
    PSX_GAME_ALIAS_ENTRY(8003660C);
    PSX_GAME_ALIAS_ENTRY(80036614);
    PSX_GAME_ALIAS_ENTRY(8003661C);
    PSX_GAME_ALIAS_ENTRY(80036624);
    PSX_GAME_ALIAS_ENTRY(800366D4);
    PSX_GAME_ALIAS_ENTRY(800366DC);
    PSX_GAME_ALIAS_ENTRY(800366E4);
    PSX_GAME_ALIAS_ENTRY(800366EC);
    PSX_GAME_ALIAS_ENTRY(800366F4);
    PSX_GAME_ALIAS_ENTRY(800366FC);
    PSX_GAME_ALIAS_ENTRY(80036704);
    // A placeholder that matches no case of the body's switch; each label below gives at its block
    // address before the run.
    u32 at = 0;
    // Block starts at which a stopped run or a returning call comes back in. 800366D0, 800367DC
    // and 800367FC are not among them, because with this body's wide range they lie inside longer
    // blocks and are not counted on their own.
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(800364F0);
        PSX_RESUME_AT(80036508);
        PSX_RESUME_AT(80036510);
        PSX_RESUME_AT(8003651C);
        PSX_RESUME_AT(80036534);
        PSX_RESUME_AT(8003653C);
        PSX_RESUME_AT(80036544);
        PSX_RESUME_AT(80036550);
        PSX_RESUME_AT(80036558);
        PSX_RESUME_AT(80036560);
        PSX_RESUME_AT(8003657C);
        PSX_RESUME_AT(80036590);
        PSX_RESUME_AT(80036598);
        PSX_RESUME_AT(800365A0);
        PSX_RESUME_AT(800365B0);
        PSX_RESUME_AT(800365BC);
        PSX_RESUME_AT(800365DC);
        PSX_RESUME_AT(80036628);
        PSX_RESUME_AT(80036630);
        PSX_RESUME_AT(80036644);
        PSX_RESUME_AT(8003664C);
        PSX_RESUME_AT(80036654);
        PSX_RESUME_AT(80036658);
        PSX_RESUME_AT(80036670);
        PSX_RESUME_AT(80036678);
        PSX_RESUME_AT(80036680);
        PSX_RESUME_AT(80036690);
        PSX_RESUME_AT(8003669C);
        PSX_RESUME_AT(800366BC);
        PSX_RESUME_AT(80036708);
        PSX_RESUME_AT(80036710);
        PSX_RESUME_AT(80036724);
        PSX_RESUME_AT(8003672C);
        PSX_RESUME_AT(80036734);
        PSX_RESUME_AT(80036738);
        PSX_RESUME_AT(80036750);
        PSX_RESUME_AT(80036758);
        PSX_RESUME_AT(80036760);
        PSX_RESUME_AT(8003676C);
        PSX_RESUME_AT(80036774);
        PSX_RESUME_AT(80036780);
        PSX_RESUME_AT(8003678C);
        PSX_RESUME_AT(80036794);
        PSX_RESUME_AT(800367A4);
        PSX_RESUME_AT(800367B8);
        PSX_RESUME_AT(800367C0);
        PSX_RESUME_AT(800367D0);
        PSX_RESUME_AT(800367E4);
        PSX_RESUME_AT(800367EC);
        PSX_RESUME_AT(800367F4);
        PSX_RESUME_AT(80036808);
        PSX_RESUME_AT(8003680C);
        PSX_RESUME_AT(80036814);
        PSX_RESUME_AT(80036820);
        PSX_RESUME_AT(80036830);
        PSX_RESUME_AT(80036834);
        PSX_RESUME_AT(80036860);
        PSX_RESUME_AT(80036868);
        PSX_RESUME_AT(80036870);
        PSX_RESUME_AT(80036884);
        PSX_RESUME_AT(80036888);
        PSX_RESUME_AT(800368AC);
        PSX_RESUME_AT(800368B4);
        PSX_RESUME_AT(800368BC);
        PSX_RESUME_AT(800368D0);
        PSX_RESUME_AT(800368D4);
        PSX_RESUME_AT(800368DC);
        PSX_RESUME_AT(800368E8);
        PSX_RESUME_AT(800368F8);
        PSX_RESUME_AT(80036900);
        PSX_RESUME_AT(80036908);
        PSX_RESUME_AT(80036910);
        PSX_RESUME_AT(8003691C);
        PSX_RESUME_AT(80036924);
        PSX_RESUME_AT(8003692C);
        PSX_RESUME_AT(80036934);
        PSX_RESUME_AT(80036938);
        PSX_RESUME_AT(80036964);
        PSX_RESUME_AT(8003696C);
        PSX_RESUME_AT(80036974);
        PSX_RESUME_AT(80036988);
        PSX_RESUME_AT(8003698C);
        PSX_RESUME_AT(80036994);
        PSX_RESUME_AT(800369A0);
        PSX_RESUME_AT(800369B0);
        PSX_RESUME_AT(800369B8);
        PSX_RESUME_AT(800369BC);
        PSX_RESUME_AT(800369E0);
        PSX_RESUME_AT(800369E8);
        PSX_RESUME_AT(800369F0);
        PSX_RESUME_AT(80036A04);
        PSX_RESUME_AT(80036A08);
        PSX_RESUME_AT(80036A2C);
        PSX_RESUME_AT(80036A3C);
        PSX_RESUME_AT(80036A4C);
        PSX_RESUME_AT(80036A78);
        PSX_RESUME_AT(80036A8C);
        PSX_BODY_RESUME_DEFAULT();
    }
    // The case blocks are listed here and not among the resume points above; the two lists
    // together make up the labels that follow.
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(800365F4);
        PSX_BODY_ENTRY_AT(800365FC);
        PSX_BODY_ENTRY_AT(80036604);
        PSX_BODY_ENTRY_AT(8003660C);
        PSX_BODY_ENTRY_AT(80036614);
        PSX_BODY_ENTRY_AT(8003661C);
        PSX_BODY_ENTRY_AT(80036624);
        PSX_BODY_ENTRY_AT(800366D4);
        PSX_BODY_ENTRY_AT(800366DC);
        PSX_BODY_ENTRY_AT(800366E4);
        PSX_BODY_ENTRY_AT(800366EC);
        PSX_BODY_ENTRY_AT(800366F4);
        PSX_BODY_ENTRY_AT(800366FC);
        PSX_BODY_ENTRY_AT(80036704);
        PSX_BODY_NO_ENTRY();
    }
    // Labels for both lists in address order. Each one sets at and jumps to run, so their order
    // has no effect, but each listed address needs exactly one.
    VA_RESUME(800364F0);
    VA_RESUME(80036508);
    VA_RESUME(80036510);
    VA_RESUME(8003651C);
    VA_RESUME(80036534);
    VA_RESUME(8003653C);
    VA_RESUME(80036544);
    VA_RESUME(80036550);
    VA_RESUME(80036558);
    VA_RESUME(80036560);
    VA_RESUME(8003657C);
    VA_RESUME(80036590);
    VA_RESUME(80036598);
    VA_RESUME(800365A0);
    VA_RESUME(800365B0);
    VA_RESUME(800365BC);
    VA_RESUME(800365DC);
    // The left side's case blocks begin here, reached from the entry list; the right side's follow
    // at 800366D4.
    VA_RESUME(800365F4);
    VA_RESUME(800365FC);
    VA_RESUME(80036604);
    VA_RESUME(8003660C);
    VA_RESUME(80036614);
    VA_RESUME(8003661C);
    VA_RESUME(80036624);
    VA_RESUME(80036628);
    VA_RESUME(80036630);
    VA_RESUME(80036644);
    VA_RESUME(8003664C);
    VA_RESUME(80036654);
    VA_RESUME(80036658);
    VA_RESUME(80036670);
    VA_RESUME(80036678);
    VA_RESUME(80036680);
    VA_RESUME(80036690);
    VA_RESUME(8003669C);
    VA_RESUME(800366BC);
    VA_RESUME(800366D4);
    VA_RESUME(800366DC);
    VA_RESUME(800366E4);
    VA_RESUME(800366EC);
    VA_RESUME(800366F4);
    VA_RESUME(800366FC);
    VA_RESUME(80036704);
    VA_RESUME(80036708);
    VA_RESUME(80036710);
    VA_RESUME(80036724);
    VA_RESUME(8003672C);
    VA_RESUME(80036734);
    VA_RESUME(80036738);
    VA_RESUME(80036750);
    VA_RESUME(80036758);
    VA_RESUME(80036760);
    VA_RESUME(8003676C);
    VA_RESUME(80036774);
    VA_RESUME(80036780);
    VA_RESUME(8003678C);
    VA_RESUME(80036794);
    VA_RESUME(800367A4);
    VA_RESUME(800367B8);
    VA_RESUME(800367C0);
    VA_RESUME(800367D0);
    VA_RESUME(800367E4);
    VA_RESUME(800367EC);
    VA_RESUME(800367F4);
    VA_RESUME(80036808);
    VA_RESUME(8003680C);
    VA_RESUME(80036814);
    VA_RESUME(80036820);
    VA_RESUME(80036830);
    VA_RESUME(80036834);
    VA_RESUME(80036860);
    VA_RESUME(80036868);
    VA_RESUME(80036870);
    VA_RESUME(80036884);
    VA_RESUME(80036888);
    VA_RESUME(800368AC);
    VA_RESUME(800368B4);
    VA_RESUME(800368BC);
    VA_RESUME(800368D0);
    VA_RESUME(800368D4);
    VA_RESUME(800368DC);
    VA_RESUME(800368E8);
    VA_RESUME(800368F8);
    VA_RESUME(80036900);
    VA_RESUME(80036908);
    VA_RESUME(80036910);
    VA_RESUME(8003691C);
    VA_RESUME(80036924);
    VA_RESUME(8003692C);
    VA_RESUME(80036934);
    VA_RESUME(80036938);
    VA_RESUME(80036964);
    VA_RESUME(8003696C);
    VA_RESUME(80036974);
    VA_RESUME(80036988);
    VA_RESUME(8003698C);
    VA_RESUME(80036994);
    VA_RESUME(800369A0);
    VA_RESUME(800369B0);
    VA_RESUME(800369B8);
    VA_RESUME(800369BC);
    VA_RESUME(800369E0);
    VA_RESUME(800369E8);
    VA_RESUME(800369F0);
    VA_RESUME(80036A04);
    VA_RESUME(80036A08);
    VA_RESUME(80036A2C);
    VA_RESUME(80036A3C);
    VA_RESUME(80036A4C);
    VA_RESUME(80036A78);
    VA_RESUME(80036A8C);
run:
    // The range covers the whole loop and the epilogue, so branches and edges stay inside and all
    // remaining voices can be handled in one run. It still leaves for calls, table jumps and the
    // final return, and where slicing stops a block.
    voice_attr_run(ctx, at, 0x800364F0u, 0x80036AB0u);
    PSX_LEAVE();
}
