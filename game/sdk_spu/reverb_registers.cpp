// Reverb register block writer: up to 32 halfwords of a record copied to the
// reverb configuration registers +0x1C0..+0x1FE, chosen by the record's write
// mask (0 = all), each store reading the register base afresh.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

// Copies halfwords from the record at A0 into the register block whose base address is held at
// kSpuBasePtr, as an unrolled run of 32 steps, one for each mask bit in ascending order. The first
// block loads the mask into A1 and a "mask is zero" flag into A2; the later steps depend on A0, A1
// and A2 staying unchanged, while V0 and V1 are scratch. A step tests the flag, then its own bit,
// and either stores its element or moves on. Bits 0 to 30 are handled inside the first routine,
// whereas bit 31 is split over small routines reached by address, the last of which returns
// through RA.
PSX_CPS_UNIT_GAME

// a0 = the reverb register block: its write mask (0 = all) and 32 values for
// the registers from +0x1C0 on, stored in order of the mask's bits.
PSX_GAME_ROUTINE(80035958, 0x4AC) {
    // The addresses listed here match the PSX_LABEL points in the body one for one, so a label
    // that is added, moved or removed needs the same change in this list. What a step needs lives
    // in ctx, not in C++ locals: A0, A1 and A2 throughout, plus V0 between the two tests of one
    // bit.
    PSX_GAME_ENTRY(80035958) {
        PSX_RESUME_AT(8003596C);
        PSX_RESUME_AT(80035974);
        PSX_RESUME_AT(80035988);
        PSX_RESUME_AT(80035990);
        PSX_RESUME_AT(80035998);
        PSX_RESUME_AT(800359AC);
        PSX_RESUME_AT(800359B4);
        PSX_RESUME_AT(800359BC);
        PSX_RESUME_AT(800359D0);
        PSX_RESUME_AT(800359D8);
        PSX_RESUME_AT(800359E0);
        PSX_RESUME_AT(800359F4);
        PSX_RESUME_AT(800359FC);
        PSX_RESUME_AT(80035A04);
        PSX_RESUME_AT(80035A18);
        PSX_RESUME_AT(80035A20);
        PSX_RESUME_AT(80035A28);
        PSX_RESUME_AT(80035A3C);
        PSX_RESUME_AT(80035A44);
        PSX_RESUME_AT(80035A4C);
        PSX_RESUME_AT(80035A60);
        PSX_RESUME_AT(80035A68);
        PSX_RESUME_AT(80035A70);
        PSX_RESUME_AT(80035A84);
        PSX_RESUME_AT(80035A8C);
        PSX_RESUME_AT(80035A94);
        PSX_RESUME_AT(80035AA8);
        PSX_RESUME_AT(80035AB0);
        PSX_RESUME_AT(80035AB8);
        PSX_RESUME_AT(80035ACC);
        PSX_RESUME_AT(80035AD4);
        PSX_RESUME_AT(80035ADC);
        PSX_RESUME_AT(80035AF0);
        PSX_RESUME_AT(80035AF8);
        PSX_RESUME_AT(80035B00);
        PSX_RESUME_AT(80035B14);
        PSX_RESUME_AT(80035B1C);
        PSX_RESUME_AT(80035B24);
        PSX_RESUME_AT(80035B38);
        PSX_RESUME_AT(80035B40);
        PSX_RESUME_AT(80035B48);
        PSX_RESUME_AT(80035B5C);
        PSX_RESUME_AT(80035B64);
        PSX_RESUME_AT(80035B6C);
        PSX_RESUME_AT(80035B80);
        PSX_RESUME_AT(80035B88);
        PSX_RESUME_AT(80035B90);
        PSX_RESUME_AT(80035BA4);
        PSX_RESUME_AT(80035BAC);
        PSX_RESUME_AT(80035BB8);
        PSX_RESUME_AT(80035BCC);
        PSX_RESUME_AT(80035BD4);
        PSX_RESUME_AT(80035BE0);
        PSX_RESUME_AT(80035BF4);
        PSX_RESUME_AT(80035BFC);
        PSX_RESUME_AT(80035C08);
        PSX_RESUME_AT(80035C1C);
        PSX_RESUME_AT(80035C24);
        PSX_RESUME_AT(80035C30);
        PSX_RESUME_AT(80035C44);
        PSX_RESUME_AT(80035C4C);
        PSX_RESUME_AT(80035C58);
        PSX_RESUME_AT(80035C6C);
        PSX_RESUME_AT(80035C74);
        PSX_RESUME_AT(80035C80);
        PSX_RESUME_AT(80035C94);
        PSX_RESUME_AT(80035C9C);
        PSX_RESUME_AT(80035CA8);
        PSX_RESUME_AT(80035CBC);
        PSX_RESUME_AT(80035CC4);
        PSX_RESUME_AT(80035CD0);
        PSX_RESUME_AT(80035CE4);
        PSX_RESUME_AT(80035CEC);
        PSX_RESUME_AT(80035CF8);
        PSX_RESUME_AT(80035D0C);
        PSX_RESUME_AT(80035D14);
        PSX_RESUME_AT(80035D20);
        PSX_RESUME_AT(80035D34);
        PSX_RESUME_AT(80035D3C);
        PSX_RESUME_AT(80035D48);
        PSX_RESUME_AT(80035D5C);
        PSX_RESUME_AT(80035D64);
        PSX_RESUME_AT(80035D70);
        PSX_RESUME_AT(80035D84);
        PSX_RESUME_AT(80035D8C);
        PSX_RESUME_AT(80035D98);
        PSX_RESUME_AT(80035DAC);
        PSX_RESUME_AT(80035DB4);
        PSX_RESUME_AT(80035DC0);
        PSX_RESUME_AT(80035DD4);
        PSX_RESUME_AT(80035DDC);
        PSX_RESUME_AT(80035DE8);
        PSX_RESUME_AT(80035DFC);
        // The start address is the default rather than a listed case, and it is the one entry that
        // sets up A1 and A2. The labels above take both registers as already loaded.
        PSX_RESUME_DEFAULT(80035958);
    }
    // The second argument is the number of instructions in the block, delay slots included: lw,
    // nop, sltiu, bne and andi make 5 here. Keep it in step with the calls that follow when a
    // block is edited.
    PSX_BLOCK(80035958, 5);
    // The mask is a full 32-bit word at offset 0, so the values start at +4. Element n lies at 4 +
    // 2n, which puts the last one at +0x42 and makes the record 0x44 bytes long. A0 is
    // dereferenced without a null test.
    lw(ctx, A1, A0, 0);                         // 80035958 write mask
    // Fills the load delay slot: on this MIPS processor the instruction right after a load cannot
    // yet rely on the loaded register, and sltiu reads A1.
    nop(ctx);                                   // 8003595C
    // An unsigned "less than 1" holds only for zero, so A2 becomes 1 for mask 0 and 0 for any
    // other mask. The flag is needed because a zero mask would fail each of the single-bit tests
    // and nothing would be stored.
    sltiu(ctx, A2, A1, 1);                      // 80035960 all registers
    {
        // The condition is captured before the delay-slot call, matching the processor, where the
        // branch decides first and the slot instruction still runs whichever way it goes. The
        // braces give each branch its own t, so the name can be reused in the same routine.
        const bool t = bne(ctx, A2, ZERO);      // 80035964
        // Runs on both paths. If the branch is not taken, V0 carries the bit result into the next
        // block; if it is taken, the result is unused and the store block overwrites V0.
        andi(ctx, V0, A1, 0x1);                 // 80035968
        // The first address is the target when t is true, here the store; the second is where
        // execution continues otherwise, here the test of the bit. With mask 0 this jumps over the
        // bit test.
        PSX_BRANCH(t, 80035974, 0x8003596Cu);
    }
// Reached with A2 equal to 0, so the mask is nonzero and bit 0 alone decides. V0 must still hold
// A1 & 1 from the preceding delay slot. For mask 0x5 it is 1 and the store runs; for mask 0x4 it
// is 0 and control goes to bit 1 at 80035988.
PSX_LABEL(8003596C):
    PSX_BLOCK(8003596C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 8003596C
        nop(ctx);                               // 80035970
        PSX_BRANCH(t, 80035988, 0x80035974u);
    }
// Two paths meet here: mask 0, straight from the flag test, and a nonzero mask with bit 0 set.
// Neither V0 nor V1 is read before being written, so what the tests left in them does not matter.
PSX_LABEL(80035974):
    PSX_BLOCK(80035974, 5);
    // V1 plays two parts: first the upper part of the address of kSpuBasePtr, then, after the lw,
    // the pointer value read from there. The store offset 0x1C0 is applied to that loaded value,
    // not to the address of the variable.
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035974
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035978
    // Placed between the load of V1 and its use, this load also covers the delay slot of that lw.
    // It may not depend on V1 itself, and it does not, since it reads through A0.
    lhu(ctx, V0, A0, 0x4);                      // 8003597C
    // Covers the delay slot of the lhu: the sh that comes next needs V0 with its new value.
    nop(ctx);                                   // 80035980
    // The extra address argument is that of the store instruction itself, the same as in the
    // trailing comment, and the other store calls follow this pattern. If a store is moved, both
    // have to change together. The low 16 bits of V0 are written.
    sh(ctx, 0x80035984u, V0, V1, 0x1C0);        // 80035984 register 0
// Bit 1 starts here whether or not register 0 was stored. A skipped register is not written at
// all, so it keeps its earlier contents rather than being cleared.
PSX_LABEL(80035988):
    PSX_BLOCK(80035988, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035988
        andi(ctx, V0, A1, 0x2);                 // 8003598C
        PSX_BRANCH(t, 80035998, 0x80035990u);
    }
PSX_LABEL(80035990):
    PSX_BLOCK(80035990, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035990
        nop(ctx);                               // 80035994
        PSX_BRANCH(t, 800359AC, 0x80035998u);
    }
// The source offset is fixed by the bit number, not by how many registers were selected before it.
// With mask 0x2 the value still comes from +0x6, and the halfword at +0x4 is passed over unread.
PSX_LABEL(80035998):
    PSX_BLOCK(80035998, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035998
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 8003599C
    lhu(ctx, V0, A0, 0x6);                      // 800359A0
    nop(ctx);                                   // 800359A4
    sh(ctx, 0x800359A8u, V0, V1, 0x1C2);        // 800359A8 register 1
// With mask 0x5 the walk arrives here after storing register 0 and skipping register 1. A1 & 4
// gives 4, so register 2 is stored from +0x8. The values in a record are therefore positioned by
// register and never packed together.
PSX_LABEL(800359AC):
    PSX_BLOCK(800359AC, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 800359AC
        andi(ctx, V0, A1, 0x4);                 // 800359B0
        PSX_BRANCH(t, 800359BC, 0x800359B4u);
    }
PSX_LABEL(800359B4):
    PSX_BLOCK(800359B4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 800359B4
        nop(ctx);                               // 800359B8
        PSX_BRANCH(t, 800359D0, 0x800359BCu);
    }
PSX_LABEL(800359BC):
    PSX_BLOCK(800359BC, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 800359BC
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 800359C0
    lhu(ctx, V0, A0, 0x8);                      // 800359C4
    nop(ctx);                                   // 800359C8
    sh(ctx, 0x800359CCu, V0, V1, 0x1C4);        // 800359CC register 2
// The pattern for bits 0 to 15 is nine instructions: two for the flag test, two for the bit test
// and five for the store. That is 0x24 bytes per bit, so the flag test of bit n is at 80035964 +
// 0x24 * n; for n = 3 this gives 800359D0.
PSX_LABEL(800359D0):
    PSX_BLOCK(800359D0, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 800359D0
        andi(ctx, V0, A1, 0x8);                 // 800359D4
        PSX_BRANCH(t, 800359E0, 0x800359D8u);
    }
PSX_LABEL(800359D8):
    PSX_BLOCK(800359D8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 800359D8
        nop(ctx);                               // 800359DC
        PSX_BRANCH(t, 800359F4, 0x800359E0u);
    }
PSX_LABEL(800359E0):
    PSX_BLOCK(800359E0, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 800359E0
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 800359E4
    lhu(ctx, V0, A0, 0xA);                      // 800359E8
    nop(ctx);                                   // 800359EC
    sh(ctx, 0x800359F0u, V0, V1, 0x1C6);        // 800359F0 register 3
// For mask 0x30 this step and the next both store: registers 4 and 5 get the halfwords at +0xC and
// +0xE, and the other steps fall past their stores.
PSX_LABEL(800359F4):
    PSX_BLOCK(800359F4, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 800359F4
        andi(ctx, V0, A1, 0x10);                // 800359F8
        PSX_BRANCH(t, 80035A04, 0x800359FCu);
    }
PSX_LABEL(800359FC):
    PSX_BLOCK(800359FC, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 800359FC
        nop(ctx);                               // 80035A00
        PSX_BRANCH(t, 80035A18, 0x80035A04u);
    }
PSX_LABEL(80035A04):
    PSX_BLOCK(80035A04, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035A04
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035A08
    lhu(ctx, V0, A0, 0xC);                      // 80035A0C
    nop(ctx);                                   // 80035A10
    sh(ctx, 0x80035A14u, V0, V1, 0x1C8);        // 80035A14 register 4
// A2 is tested again for each bit instead of once up front, so the full copy and the selective
// copy share the same store blocks. In a full copy the second test of a bit is jumped over each
// time.
PSX_LABEL(80035A18):
    PSX_BLOCK(80035A18, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035A18
        andi(ctx, V0, A1, 0x20);                // 80035A1C
        PSX_BRANCH(t, 80035A28, 0x80035A20u);
    }
PSX_LABEL(80035A20):
    PSX_BLOCK(80035A20, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035A20
        nop(ctx);                               // 80035A24
        PSX_BRANCH(t, 80035A3C, 0x80035A28u);
    }
PSX_LABEL(80035A28):
    PSX_BLOCK(80035A28, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035A28
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035A2C
    lhu(ctx, V0, A0, 0xE);                      // 80035A30
    nop(ctx);                                   // 80035A34
    sh(ctx, 0x80035A38u, V0, V1, 0x1CA);        // 80035A38 register 5
// The mask in A1 is tested in place and never shifted or cleared, so a step does not depend on the
// earlier steps having run, only on A1 still holding the word loaded at the start.
PSX_LABEL(80035A3C):
    PSX_BLOCK(80035A3C, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035A3C
        andi(ctx, V0, A1, 0x40);                // 80035A40
        PSX_BRANCH(t, 80035A4C, 0x80035A44u);
    }
PSX_LABEL(80035A44):
    PSX_BLOCK(80035A44, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035A44
        nop(ctx);                               // 80035A48
        PSX_BRANCH(t, 80035A60, 0x80035A4Cu);
    }
PSX_LABEL(80035A4C):
    PSX_BLOCK(80035A4C, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035A4C
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035A50
    lhu(ctx, V0, A0, 0x10);                     // 80035A54
    nop(ctx);                                   // 80035A58
    sh(ctx, 0x80035A5Cu, V0, V1, 0x1CC);        // 80035A5C register 6
// Register writes go out one at a time in ascending order, and a register already written has its
// new value while later ones still have their old one. Reordering steps would change the sequence
// seen by the hardware.
PSX_LABEL(80035A60):
    PSX_BLOCK(80035A60, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035A60
        andi(ctx, V0, A1, 0x80);                // 80035A64
        PSX_BRANCH(t, 80035A70, 0x80035A68u);
    }
PSX_LABEL(80035A68):
    PSX_BLOCK(80035A68, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035A68
        nop(ctx);                               // 80035A6C
        PSX_BRANCH(t, 80035A84, 0x80035A70u);
    }
PSX_LABEL(80035A70):
    PSX_BLOCK(80035A70, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035A70
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035A74
    lhu(ctx, V0, A0, 0x12);                     // 80035A78
    nop(ctx);                                   // 80035A7C
    sh(ctx, 0x80035A80u, V0, V1, 0x1CE);        // 80035A80 register 7
// Worked offsets for bit 8: the source is 4 + 2 * 8 = 0x14 and the destination is 0x1C0 + 2 * 8 =
// 0x1D0. The mask constant, the source offset and the destination offset must stay matched within
// a step.
PSX_LABEL(80035A84):
    PSX_BLOCK(80035A84, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035A84
        andi(ctx, V0, A1, 0x100);               // 80035A88
        PSX_BRANCH(t, 80035A94, 0x80035A8Cu);
    }
PSX_LABEL(80035A8C):
    PSX_BLOCK(80035A8C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035A8C
        nop(ctx);                               // 80035A90
        PSX_BRANCH(t, 80035AA8, 0x80035A94u);
    }
PSX_LABEL(80035A94):
    PSX_BLOCK(80035A94, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035A94
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035A98
    lhu(ctx, V0, A0, 0x14);                     // 80035A9C
    nop(ctx);                                   // 80035AA0
    sh(ctx, 0x80035AA4u, V0, V1, 0x1D0);        // 80035AA4 register 8
// V0 from the step before is either a leftover halfword or a failed bit test; the andi in this
// delay slot replaces it before the second test reads it.
PSX_LABEL(80035AA8):
    PSX_BLOCK(80035AA8, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035AA8
        andi(ctx, V0, A1, 0x200);               // 80035AAC
        PSX_BRANCH(t, 80035AB8, 0x80035AB0u);
    }
PSX_LABEL(80035AB0):
    PSX_BLOCK(80035AB0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035AB0
        nop(ctx);                               // 80035AB4
        PSX_BRANCH(t, 80035ACC, 0x80035AB8u);
    }
PSX_LABEL(80035AB8):
    PSX_BLOCK(80035AB8, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035AB8
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035ABC
    lhu(ctx, V0, A0, 0x16);                     // 80035AC0
    nop(ctx);                                   // 80035AC4
    sh(ctx, 0x80035AC8u, V0, V1, 0x1D2);        // 80035AC8 register 9
// A mask of 0x400 gets its first store in this step: the ten earlier bits fail their tests, then
// A1 & 0x400 is nonzero and register 10 takes the halfword at +0x18.
PSX_LABEL(80035ACC):
    PSX_BLOCK(80035ACC, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035ACC
        andi(ctx, V0, A1, 0x400);               // 80035AD0
        PSX_BRANCH(t, 80035ADC, 0x80035AD4u);
    }
PSX_LABEL(80035AD4):
    PSX_BLOCK(80035AD4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035AD4
        nop(ctx);                               // 80035AD8
        PSX_BRANCH(t, 80035AF0, 0x80035ADCu);
    }
PSX_LABEL(80035ADC):
    PSX_BLOCK(80035ADC, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035ADC
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035AE0
    lhu(ctx, V0, A0, 0x18);                     // 80035AE4
    nop(ctx);                                   // 80035AE8
    sh(ctx, 0x80035AECu, V0, V1, 0x1D4);        // 80035AEC register 10
// The andi result is the bit in its own position, 0x800 here rather than 1, so the second test
// compares with zero and not with one.
PSX_LABEL(80035AF0):
    PSX_BLOCK(80035AF0, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035AF0
        andi(ctx, V0, A1, 0x800);               // 80035AF4
        PSX_BRANCH(t, 80035B00, 0x80035AF8u);
    }
PSX_LABEL(80035AF8):
    PSX_BLOCK(80035AF8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035AF8
        nop(ctx);                               // 80035AFC
        PSX_BRANCH(t, 80035B14, 0x80035B00u);
    }
PSX_LABEL(80035B00):
    PSX_BLOCK(80035B00, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035B00
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035B04
    lhu(ctx, V0, A0, 0x1A);                     // 80035B08
    nop(ctx);                                   // 80035B0C
    sh(ctx, 0x80035B10u, V0, V1, 0x1D6);        // 80035B10 register 11
// The halfword goes from record to register with no range check, scaling or byte swap, so the
// record has to hold it in the form the register takes.
PSX_LABEL(80035B14):
    PSX_BLOCK(80035B14, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035B14
        andi(ctx, V0, A1, 0x1000);              // 80035B18
        PSX_BRANCH(t, 80035B24, 0x80035B1Cu);
    }
PSX_LABEL(80035B1C):
    PSX_BLOCK(80035B1C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035B1C
        nop(ctx);                               // 80035B20
        PSX_BRANCH(t, 80035B38, 0x80035B24u);
    }
PSX_LABEL(80035B24):
    PSX_BLOCK(80035B24, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035B24
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035B28
    lhu(ctx, V0, A0, 0x1C);                     // 80035B2C
    nop(ctx);                                   // 80035B30
    sh(ctx, 0x80035B34u, V0, V1, 0x1D8);        // 80035B34 register 12
// A mask of 0x3000 stores at bit 12 and again here, from +0x1C to +0x1D8 and from +0x1E to +0x1DA.
// Neighbouring elements land in neighbouring registers, two bytes apart on both sides.
PSX_LABEL(80035B38):
    PSX_BLOCK(80035B38, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035B38
        andi(ctx, V0, A1, 0x2000);              // 80035B3C
        PSX_BRANCH(t, 80035B48, 0x80035B40u);
    }
PSX_LABEL(80035B40):
    PSX_BLOCK(80035B40, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035B40
        nop(ctx);                               // 80035B44
        PSX_BRANCH(t, 80035B5C, 0x80035B48u);
    }
PSX_LABEL(80035B48):
    PSX_BLOCK(80035B48, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035B48
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035B4C
    lhu(ctx, V0, A0, 0x1E);                     // 80035B50
    nop(ctx);                                   // 80035B54
    sh(ctx, 0x80035B58u, V0, V1, 0x1DA);        // 80035B58 register 13
// An unselected bit costs both branches and still reaches the next flag test, so the walk runs on
// to bit 31 for any mask; there is no early exit once the highest set bit has been handled.
PSX_LABEL(80035B5C):
    PSX_BLOCK(80035B5C, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035B5C
        andi(ctx, V0, A1, 0x4000);              // 80035B60
        PSX_BRANCH(t, 80035B6C, 0x80035B64u);
    }
PSX_LABEL(80035B64):
    PSX_BLOCK(80035B64, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035B64
        nop(ctx);                               // 80035B68
        PSX_BRANCH(t, 80035B80, 0x80035B6Cu);
    }
PSX_LABEL(80035B6C):
    PSX_BLOCK(80035B6C, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035B6C
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035B70
    lhu(ctx, V0, A0, 0x20);                     // 80035B74
    nop(ctx);                                   // 80035B78
    sh(ctx, 0x80035B7Cu, V0, V1, 0x1DC);        // 80035B7C register 14
// Bit 15 is the last that andi can test, since its immediate is 16 bits wide. The immediate is
// zero-extended, so 0x8000 picks bit 15 alone: for mask 0xFFFF0000 the result is 0 and register 15
// is skipped.
PSX_LABEL(80035B80):
    PSX_BLOCK(80035B80, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035B80
        andi(ctx, V0, A1, 0x8000);              // 80035B84
        PSX_BRANCH(t, 80035B90, 0x80035B88u);
    }
PSX_LABEL(80035B88):
    PSX_BLOCK(80035B88, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035B88
        nop(ctx);                               // 80035B8C
        PSX_BRANCH(t, 80035BA4, 0x80035B90u);
    }
PSX_LABEL(80035B90):
    PSX_BLOCK(80035B90, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035B90
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035B94
    lhu(ctx, V0, A0, 0x22);                     // 80035B98
    nop(ctx);                                   // 80035B9C
    sh(ctx, 0x80035BA0u, V0, V1, 0x1DE);        // 80035BA0 register 15
// From here up to bit 30 the bit value no longer fits an andi immediate, so the test is built in
// two parts. The delay slot loads the constant with lui, and the next block combines it with the
// mask.
PSX_LABEL(80035BA4):
    PSX_BLOCK(80035BA4, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035BA4
        // lui places its operand in the upper halfword, so 0x1 becomes 0x00010000, which is bit
        // 16. V0 now holds the constant to test with, not yet the result as it did for the lower
        // bits.
        lui(ctx, V0, 0x1);                      // 80035BA8
        PSX_BRANCH(t, 80035BB8, 0x80035BACu);
    }
// Entering at this label needs V0 to hold 0x00010000 from the delay slot above, as well as A1. The
// block counts three instructions because the and comes before the branch and its slot.
PSX_LABEL(80035BAC):
    PSX_BLOCK(80035BAC, 3);
    // Must come before the branch: without it V0 would still be the nonzero constant, and register
    // 16 would be stored for any nonzero mask.
    and_(ctx, V0, A1, V0);                      // 80035BAC
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035BB0
        nop(ctx);                               // 80035BB4
        PSX_BRANCH(t, 80035BCC, 0x80035BB8u);
    }
PSX_LABEL(80035BB8):
    PSX_BLOCK(80035BB8, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035BB8
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035BBC
    lhu(ctx, V0, A0, 0x24);                     // 80035BC0
    nop(ctx);                                   // 80035BC4
    sh(ctx, 0x80035BC8u, V0, V1, 0x1E0);        // 80035BC8 register 16
// Steps with the lui form take ten instructions, 0x28 bytes. The flag test of bit n is at 80035BA4
// + 0x28 * (n - 16), which for n = 17 gives 80035BCC.
PSX_LABEL(80035BCC):
    PSX_BLOCK(80035BCC, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035BCC
        lui(ctx, V0, 0x2);                      // 80035BD0
        PSX_BRANCH(t, 80035BE0, 0x80035BD4u);
    }
PSX_LABEL(80035BD4):
    PSX_BLOCK(80035BD4, 3);
    and_(ctx, V0, A1, V0);                      // 80035BD4
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035BD8
        nop(ctx);                               // 80035BDC
        PSX_BRANCH(t, 80035BF4, 0x80035BE0u);
    }
PSX_LABEL(80035BE0):
    PSX_BLOCK(80035BE0, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035BE0
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035BE4
    lhu(ctx, V0, A0, 0x26);                     // 80035BE8
    nop(ctx);                                   // 80035BEC
    sh(ctx, 0x80035BF0u, V0, V1, 0x1E2);        // 80035BF0 register 17
// Bit 18 is written as lui 0x4, in general 1 << (n - 16). A mask of 0x00040000 gives a nonzero and
// here and selects the halfword at +0x28.
PSX_LABEL(80035BF4):
    PSX_BLOCK(80035BF4, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035BF4
        lui(ctx, V0, 0x4);                      // 80035BF8
        PSX_BRANCH(t, 80035C08, 0x80035BFCu);
    }
PSX_LABEL(80035BFC):
    PSX_BLOCK(80035BFC, 3);
    and_(ctx, V0, A1, V0);                      // 80035BFC
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035C00
        nop(ctx);                               // 80035C04
        PSX_BRANCH(t, 80035C1C, 0x80035C08u);
    }
PSX_LABEL(80035C08):
    PSX_BLOCK(80035C08, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035C08
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035C0C
    lhu(ctx, V0, A0, 0x28);                     // 80035C10
    nop(ctx);                                   // 80035C14
    sh(ctx, 0x80035C18u, V0, V1, 0x1E4);        // 80035C18 register 18
// The low half of the mask has no influence on these steps, because the lui constant has its lower
// 16 bits clear. Mask 0x0000FFFF therefore stores registers 0 to 15 and skips this one.
PSX_LABEL(80035C1C):
    PSX_BLOCK(80035C1C, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035C1C
        lui(ctx, V0, 0x8);                      // 80035C20
        PSX_BRANCH(t, 80035C30, 0x80035C24u);
    }
PSX_LABEL(80035C24):
    PSX_BLOCK(80035C24, 3);
    and_(ctx, V0, A1, V0);                      // 80035C24
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035C28
        nop(ctx);                               // 80035C2C
        PSX_BRANCH(t, 80035C44, 0x80035C30u);
    }
PSX_LABEL(80035C30):
    PSX_BLOCK(80035C30, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035C30
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035C34
    lhu(ctx, V0, A0, 0x2A);                     // 80035C38
    nop(ctx);                                   // 80035C3C
    sh(ctx, 0x80035C40u, V0, V1, 0x1E6);        // 80035C40 register 19
// Here lui 0x10 makes 0x00100000, bit 20. The same digits were the andi immediate for bit 4, so
// the instruction form matters as much as the number when a step is copied.
PSX_LABEL(80035C44):
    PSX_BLOCK(80035C44, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035C44
        lui(ctx, V0, 0x10);                     // 80035C48
        PSX_BRANCH(t, 80035C58, 0x80035C4Cu);
    }
PSX_LABEL(80035C4C):
    PSX_BLOCK(80035C4C, 3);
    and_(ctx, V0, A1, V0);                      // 80035C4C
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035C50
        nop(ctx);                               // 80035C54
        PSX_BRANCH(t, 80035C6C, 0x80035C58u);
    }
PSX_LABEL(80035C58):
    PSX_BLOCK(80035C58, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035C58
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035C5C
    lhu(ctx, V0, A0, 0x2C);                     // 80035C60
    nop(ctx);                                   // 80035C64
    sh(ctx, 0x80035C68u, V0, V1, 0x1E8);        // 80035C68 register 20
PSX_LABEL(80035C6C):
    PSX_BLOCK(80035C6C, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035C6C
        lui(ctx, V0, 0x20);                     // 80035C70
        PSX_BRANCH(t, 80035C80, 0x80035C74u);
    }
PSX_LABEL(80035C74):
    PSX_BLOCK(80035C74, 3);
    and_(ctx, V0, A1, V0);                      // 80035C74
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035C78
        nop(ctx);                               // 80035C7C
        PSX_BRANCH(t, 80035C94, 0x80035C80u);
    }
PSX_LABEL(80035C80):
    PSX_BLOCK(80035C80, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035C80
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035C84
    lhu(ctx, V0, A0, 0x2E);                     // 80035C88
    nop(ctx);                                   // 80035C8C
    sh(ctx, 0x80035C90u, V0, V1, 0x1EA);        // 80035C90 register 21
// For mask 0x00400000 the and leaves 0x00400000, and register 22 is taken from 4 + 2 * 22 = 0x30
// and written to 0x1C0 + 2 * 22 = 0x1EC.
PSX_LABEL(80035C94):
    PSX_BLOCK(80035C94, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035C94
        lui(ctx, V0, 0x40);                     // 80035C98
        PSX_BRANCH(t, 80035CA8, 0x80035C9Cu);
    }
PSX_LABEL(80035C9C):
    PSX_BLOCK(80035C9C, 3);
    and_(ctx, V0, A1, V0);                      // 80035C9C
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035CA0
        nop(ctx);                               // 80035CA4
        PSX_BRANCH(t, 80035CBC, 0x80035CA8u);
    }
PSX_LABEL(80035CA8):
    PSX_BLOCK(80035CA8, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035CA8
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035CAC
    lhu(ctx, V0, A0, 0x30);                     // 80035CB0
    nop(ctx);                                   // 80035CB4
    sh(ctx, 0x80035CB8u, V0, V1, 0x1EC);        // 80035CB8 register 22
PSX_LABEL(80035CBC):
    PSX_BLOCK(80035CBC, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035CBC
        lui(ctx, V0, 0x80);                     // 80035CC0
        PSX_BRANCH(t, 80035CD0, 0x80035CC4u);
    }
PSX_LABEL(80035CC4):
    PSX_BLOCK(80035CC4, 3);
    and_(ctx, V0, A1, V0);                      // 80035CC4
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035CC8
        nop(ctx);                               // 80035CCC
        PSX_BRANCH(t, 80035CE4, 0x80035CD0u);
    }
PSX_LABEL(80035CD0):
    PSX_BLOCK(80035CD0, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035CD0
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035CD4
    lhu(ctx, V0, A0, 0x32);                     // 80035CD8
    nop(ctx);                                   // 80035CDC
    sh(ctx, 0x80035CE0u, V0, V1, 0x1EE);        // 80035CE0 register 23
// Mask 0xFF000000 performs its first store in this step: lui 0x100 makes 0x01000000, and the and
// with the mask is nonzero. It goes on to store registers 24 to 31 and leaves 0 to 23 alone.
PSX_LABEL(80035CE4):
    PSX_BLOCK(80035CE4, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035CE4
        lui(ctx, V0, 0x100);                    // 80035CE8
        PSX_BRANCH(t, 80035CF8, 0x80035CECu);
    }
PSX_LABEL(80035CEC):
    PSX_BLOCK(80035CEC, 3);
    and_(ctx, V0, A1, V0);                      // 80035CEC
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035CF0
        nop(ctx);                               // 80035CF4
        PSX_BRANCH(t, 80035D0C, 0x80035CF8u);
    }
PSX_LABEL(80035CF8):
    PSX_BLOCK(80035CF8, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035CF8
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035CFC
    lhu(ctx, V0, A0, 0x34);                     // 80035D00
    nop(ctx);                                   // 80035D04
    sh(ctx, 0x80035D08u, V0, V1, 0x1F0);        // 80035D08 register 24
PSX_LABEL(80035D0C):
    PSX_BLOCK(80035D0C, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035D0C
        lui(ctx, V0, 0x200);                    // 80035D10
        PSX_BRANCH(t, 80035D20, 0x80035D14u);
    }
PSX_LABEL(80035D14):
    PSX_BLOCK(80035D14, 3);
    and_(ctx, V0, A1, V0);                      // 80035D14
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035D18
        nop(ctx);                               // 80035D1C
        PSX_BRANCH(t, 80035D34, 0x80035D20u);
    }
PSX_LABEL(80035D20):
    PSX_BLOCK(80035D20, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035D20
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035D24
    lhu(ctx, V0, A0, 0x36);                     // 80035D28
    nop(ctx);                                   // 80035D2C
    sh(ctx, 0x80035D30u, V0, V1, 0x1F2);        // 80035D30 register 25
// On the path with A2 set, V0 leaves this delay slot holding 0x04000000, which the lhu in the
// store block then replaces, so the constant cannot end up in the register.
PSX_LABEL(80035D34):
    PSX_BLOCK(80035D34, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035D34
        lui(ctx, V0, 0x400);                    // 80035D38
        PSX_BRANCH(t, 80035D48, 0x80035D3Cu);
    }
PSX_LABEL(80035D3C):
    PSX_BLOCK(80035D3C, 3);
    and_(ctx, V0, A1, V0);                      // 80035D3C
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035D40
        nop(ctx);                               // 80035D44
        PSX_BRANCH(t, 80035D5C, 0x80035D48u);
    }
PSX_LABEL(80035D48):
    PSX_BLOCK(80035D48, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035D48
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035D4C
    lhu(ctx, V0, A0, 0x38);                     // 80035D50
    nop(ctx);                                   // 80035D54
    sh(ctx, 0x80035D58u, V0, V1, 0x1F4);        // 80035D58 register 26
PSX_LABEL(80035D5C):
    PSX_BLOCK(80035D5C, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035D5C
        lui(ctx, V0, 0x800);                    // 80035D60
        PSX_BRANCH(t, 80035D70, 0x80035D64u);
    }
PSX_LABEL(80035D64):
    PSX_BLOCK(80035D64, 3);
    and_(ctx, V0, A1, V0);                      // 80035D64
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035D68
        nop(ctx);                               // 80035D6C
        PSX_BRANCH(t, 80035D84, 0x80035D70u);
    }
PSX_LABEL(80035D70):
    PSX_BLOCK(80035D70, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035D70
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035D74
    lhu(ctx, V0, A0, 0x3A);                     // 80035D78
    nop(ctx);                                   // 80035D7C
    sh(ctx, 0x80035D80u, V0, V1, 0x1F6);        // 80035D80 register 27
// Mask 0x10000000 matches here and nowhere else: one store, from +0x3C to +0x1F8, with the other
// 31 registers left unwritten.
PSX_LABEL(80035D84):
    PSX_BLOCK(80035D84, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035D84
        lui(ctx, V0, 0x1000);                   // 80035D88
        PSX_BRANCH(t, 80035D98, 0x80035D8Cu);
    }
PSX_LABEL(80035D8C):
    PSX_BLOCK(80035D8C, 3);
    and_(ctx, V0, A1, V0);                      // 80035D8C
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035D90
        nop(ctx);                               // 80035D94
        PSX_BRANCH(t, 80035DAC, 0x80035D98u);
    }
PSX_LABEL(80035D98):
    PSX_BLOCK(80035D98, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035D98
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035D9C
    lhu(ctx, V0, A0, 0x3C);                     // 80035DA0
    nop(ctx);                                   // 80035DA4
    sh(ctx, 0x80035DA8u, V0, V1, 0x1F8);        // 80035DA8 register 28
PSX_LABEL(80035DAC):
    PSX_BLOCK(80035DAC, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035DAC
        lui(ctx, V0, 0x2000);                   // 80035DB0
        PSX_BRANCH(t, 80035DC0, 0x80035DB4u);
    }
PSX_LABEL(80035DB4):
    PSX_BLOCK(80035DB4, 3);
    and_(ctx, V0, A1, V0);                      // 80035DB4
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035DB8
        nop(ctx);                               // 80035DBC
        PSX_BRANCH(t, 80035DD4, 0x80035DC0u);
    }
PSX_LABEL(80035DC0):
    PSX_BLOCK(80035DC0, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035DC0
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035DC4
    lhu(ctx, V0, A0, 0x3E);                     // 80035DC8
    nop(ctx);                                   // 80035DCC
    sh(ctx, 0x80035DD0u, V0, V1, 0x1FA);        // 80035DD0 register 29
// Bit 30 is the last step to use a lui constant, 0x40000000. Both its store and its skip lead to
// 80035DFC, where bit 31 is tested by sign instead.
PSX_LABEL(80035DD4):
    PSX_BLOCK(80035DD4, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80035DD4
        lui(ctx, V0, 0x4000);                   // 80035DD8
        PSX_BRANCH(t, 80035DE8, 0x80035DDCu);
    }
PSX_LABEL(80035DDC):
    PSX_BLOCK(80035DDC, 3);
    and_(ctx, V0, A1, V0);                      // 80035DDC
    {
        const bool t = beq(ctx, V0, ZERO);      // 80035DE0
        nop(ctx);                               // 80035DE4
        PSX_BRANCH(t, 80035DFC, 0x80035DE8u);
    }
PSX_LABEL(80035DE8):
    PSX_BLOCK(80035DE8, 5);
    lui(ctx, V1, hi(kSpuBasePtr));              // 80035DE8
    lw(ctx, V1, V1, lo(kSpuBasePtr));           // 80035DEC
    lhu(ctx, V0, A0, 0x40);                     // 80035DF0
    nop(ctx);                                   // 80035DF4
    sh(ctx, 0x80035DF8u, V0, V1, 0x1FC);        // 80035DF8 register 30
PSX_LABEL(80035DFC):
    PSX_BLOCK(80035DFC, 2);
    {
        // Bit 31 needs no constant, so the delay slot is empty. The flag test is still required:
        // for mask 0 the sign test would see a non-negative value and register 31 would be left
        // out of the full copy.
        const bool t = bne(ctx, A2, ZERO);          // 80035DFC
        nop(ctx);                                   // 80035E00
        // Both outcomes lie outside this routine, which spans 0x4AC bytes and ends just before
        // 80035E04, so the next address is passed on as a number instead of branching to a local
        // label. A zero mask goes straight to the store at 80035E0C, any other mask to the sign
        // test.
        PSX_JUMP_TO(t ? 0x80035E0Cu : 0x80035E04u);
    }
}

// The delay slot of bit 31's first test, entered on its own: an empty
// instruction, then the second test.
PSX_GAME_ROUTINE(80035E00, 0x4) {
    PSX_GAME_ENTRY(80035E00) { PSX_RESUME_DEFAULT(80035E00); }
    PSX_BLOCK(80035E00, 1);
    nop(ctx);                                       // 80035E00
    // Control passes to the sign test whatever A2 holds, because the branch belonging to this slot
    // is not evaluated on this entry.
    PSX_FALLTHROUGH_GAME(80035E04);
}

// Bit 31's second test: the sign of the mask.
PSX_GAME_ROUTINE(80035E04, 0x8) {
    PSX_GAME_ENTRY(80035E04) { PSX_RESUME_DEFAULT(80035E04); }
    PSX_BLOCK(80035E04, 2);
    {
        // Bit 31 is the sign bit of the word, so "greater than or equal to zero" means it is
        // clear. Mask 0x80000000 is negative and goes on to the store; 0x7FFFFFFF is not and skips
        // to the return. A1 must still be the mask as loaded.
        const bool t = bgez(ctx, A1);               // 80035E04
        nop(ctx);                                   // 80035E08
        PSX_JUMP_TO(t ? 0x80035E20u : 0x80035E0Cu);
    }
}

// Bit 31's store: element 31 to +0x1FE.
PSX_GAME_ROUTINE(80035E0C, 0x14) {
    // Entered by address either from the flag test with mask 0 or from the sign test with bit 31
    // set. It relies on A0 still pointing to the record.
    PSX_GAME_ENTRY(80035E0C) { PSX_RESUME_DEFAULT(80035E0C); }
    PSX_BLOCK(80035E0C, 5);
    lui(ctx, V1, hi(kSpuBasePtr));                  // 80035E0C
    lw(ctx, V1, V1, lo(kSpuBasePtr));               // 80035E10
    // 0x42 is 4 + 2 * 31, the final halfword of the record, so a record must be readable for its
    // full 0x44 bytes when its mask is 0 or has bit 31 set.
    lhu(ctx, V0, A0, 0x42);                         // 80035E14
    nop(ctx);                                       // 80035E18
    sh(ctx, 0x80035E1Cu, V0, V1, 0x1FE);            // 80035E1C register 31
    // The store has no branch of its own; it runs on into the return, where the path that skipped
    // register 31 also arrives.
    PSX_FALLTHROUGH_GAME(80035E20);
}

// Common exit for the stored and the skipped case of bit 31. No stack space was used and RA was
// never overwritten on the way, so nothing has to be restored. V0 and V1 are left with whatever
// the last steps put there, not with a result for the caller.
PSX_GAME_ROUTINE(80035E20, 0x8) {
    PSX_GAME_ENTRY(80035E20) { PSX_RESUME_DEFAULT(80035E20); }
    PSX_BLOCK(80035E20, 2);
    {
        // The return address is read before the delay slot runs, the same order as for the
        // branches, and is then handed on as the next address to execute.
        const u32 t = jr(ctx, RA);                  // 80035E20
        nop(ctx);                                   // 80035E24
        PSX_JUMP_TO(t);
    }
}
