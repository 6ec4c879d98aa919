// Game-library patch dispatcher: when the game's library asks for the address
// of the B0 or C0 call table, the 16 instruction words at its return address
// (the site) are hashed under the table's mask bytes and looked up in the
// table of known library versions; the version's patch routine rewrites the
// site. A version that no entry names is reported and, unless the miss policy
// word 0x4C70 says continue, stops the machine.
//
// Tables in ROM, 12-byte entries {hash, routine, name}: C0 at 0xBFC0A420 (8
// entries, mask bytes 0xBFC0A4F8), B0 at 0xBFC0A480 (10 entries, mask bytes
// 0xBFC0A4FC). Mask codes, two bits a word: 0 the word, 1 its upper half, 2
// its opcode, 3 nothing.
#include <cstdio>

#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

constexpr u32 kHash = 0xBFC07DBCu, kPrint = 0xBFC06990u;

// The halt spins with interrupts off; the window would just stand still, so
// the spin is announced once on standard error.
void report_halt(CPUState* ctx) {
    std::fprintf(stderr,
                 "quillomar: game library not recognised (table %c, hash %08X at site %08X): "
                 "guest halted in the patch dispatcher's spin at 0xBFC08030\n",
                 (char)ctx->gpr[S3], ctx->read32(ctx->gpr[SP] + 40), ctx->gpr[S0]);
    std::fflush(stderr);
}

}  // namespace

// Hash of a2 words from a0 under the mask bytes at a1.
PSX_BIOS_ROUTINE(1FC07DBC, 0xC8) {
    PSX_BIOS_ENTRY(1FC07DBC) {
        PSX_RESUME_AT(BFC07DEC);
        PSX_RESUME_AT(BFC07DF4);
        PSX_RESUME_AT(BFC07DFC);
        PSX_RESUME_AT(BFC07E08);
        PSX_RESUME_AT(BFC07E14);
        PSX_RESUME_AT(BFC07E20);
        PSX_RESUME_AT(BFC07E28);
        PSX_RESUME_AT(BFC07E30);
        PSX_RESUME_AT(BFC07E34);
        PSX_RESUME_AT(BFC07E74);
        PSX_RESUME_AT(BFC07E7C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC07DBC, 12);
    lui(ctx, V0, 0x5810);                        // BFC07DBC h = seed
    ori(ctx, V0, V0, 0xD659);
    addiu(ctx, T0, ZERO, 4);                     // mask register, shifted at the loop head
    addiu(ctx, T1, ZERO, 1);
    addiu(ctx, T7, ZERO, 2);
    lui(ctx, T5, 0x27D4);
    ori(ctx, T5, T5, 0xEB2F);
    lui(ctx, T6, 0xB503);
    ori(ctx, T6, T6, 0x198F);
    sll(ctx, A3, A2, 2);
    addu(ctx, A3, A3, A0);                       // end of the words
    nop(ctx);                                    // BFC07DE8
PSX_LABEL(BFC07DEC):
    PSX_BIOS_BLOCK(BFC07DEC, 2);
    {
        const bool t = beq(ctx, A0, A3);         // BFC07DEC all words done
        srl(ctx, T0, T0, 2);                     // BFC07DF0 next code
        PSX_BRANCH(t, BFC07E74, 0xBFC07DF4u);
    }
PSX_LABEL(BFC07DF4):
    PSX_BIOS_BLOCK(BFC07DF4, 2);
    {
        const bool t = bne(ctx, T0, T1);         // BFC07DF4 codes left
        nop(ctx);                                // BFC07DF8
        PSX_BRANCH(t, BFC07E08, 0xBFC07DFCu);
    }
PSX_LABEL(BFC07DFC):
    PSX_BIOS_BLOCK(BFC07DFC, 3);
    lbu(ctx, T0, A1, 0);                         // BFC07DFC next mask byte
    addiu(ctx, A1, A1, 1);                       // BFC07E00
    ori(ctx, T0, T0, 0x100);                     // BFC07E04 end marker
PSX_LABEL(BFC07E08):
    PSX_BIOS_BLOCK(BFC07E08, 3);
    andi(ctx, T3, T0, 3);                        // BFC07E08 code
    {
        const bool t = beq(ctx, T3, ZERO);       // BFC07E0C 0: the word
        lw(ctx, T2, A0, 0);                      // BFC07E10
        PSX_BRANCH(t, BFC07E34, 0xBFC07E14u);
    }
PSX_LABEL(BFC07E14):
    PSX_BIOS_BLOCK(BFC07E14, 3);
    nop(ctx);                                    // BFC07E14
    {
        const bool t = bne(ctx, T3, T1);         // BFC07E18
        lui(ctx, T4, 0xFFFF);                    // BFC07E1C
        PSX_BRANCH(t, BFC07E28, 0xBFC07E20u);
    }
PSX_LABEL(BFC07E20):
    PSX_BIOS_BLOCK(BFC07E20, 2);
    j(ctx);                                      // BFC07E20 1: upper half
    and_(ctx, T2, T2, T4);                       // BFC07E24
    PSX_GOTO(BFC07E34);
PSX_LABEL(BFC07E28):
    PSX_BIOS_BLOCK(BFC07E28, 2);
    {
        const bool t = bne(ctx, T3, T7);         // BFC07E28
        lui(ctx, T4, 0xFC00);                    // BFC07E2C
        PSX_BRANCH(t, BFC07E7C, 0xBFC07E30u);
    }
PSX_LABEL(BFC07E30):
    PSX_BIOS_BLOCK(BFC07E30, 1);
    and_(ctx, T2, T2, T4);                       // BFC07E30 2: opcode
PSX_LABEL(BFC07E34):
    PSX_BIOS_BLOCK(BFC07E34, 16);
    addiu(ctx, A0, A0, 4);                       // BFC07E34
    srl(ctx, T8, T2, 16);                        // t = (w >> 16) ^ w ^ 0x3D
    xor_(ctx, T8, T8, T2);
    xori(ctx, T8, T8, 0x3D);
    sll(ctx, T9, T8, 3);                         // u = t * 9
    addu(ctx, T8, T9, T8);
    srl(ctx, T9, T8, 4);                         // u ^= u >> 4
    xor_(ctx, T8, T8, T9);
    multu(ctx, T8, T5);                          // u *= 0x27D4EB2F
    mflo(ctx, T8);
    srl(ctx, T9, T8, 15);                        // u ^= u >> 15
    xor_(ctx, T8, T8, T9);
    addu(ctx, T8, T8, V0);                       // h = (u + h) * 0xB503198F
    multu(ctx, T8, T6);
    j(ctx);                                      // BFC07E6C
    mflo(ctx, V0);                               // BFC07E70
    PSX_GOTO(BFC07DEC);
PSX_LABEL(BFC07E74):
    PSX_BIOS_BLOCK(BFC07E74, 2);
    {
        const u32 t = jr(ctx, RA);               // BFC07E74
        nop(ctx);                                // BFC07E78
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC07E7C):
    PSX_BIOS_BLOCK(BFC07E7C, 2);
    j(ctx);                                      // BFC07E7C 3: ignored
    move(ctx, T2, ZERO);                         // BFC07E80
    PSX_GOTO(BFC07E34);
}

// Dispatcher (a0 site, a1 selector: 0 B0 table, 1 C0 table). Frame: 16 the
// fifth print argument, 20-32 s0-s3, 36 ra, 40 the hash.
PSX_BIOS_ROUTINE(1FC07E84, 0x1DC) {
    PSX_BIOS_ENTRY(1FC07E84) {
        PSX_RESUME_AT(BFC07E94);
        PSX_RESUME_AT(BFC07EA4);
        PSX_RESUME_AT(BFC07EB4);
        PSX_RESUME_AT(BFC07ED4);
        PSX_RESUME_AT(BFC07EE0);
        PSX_RESUME_AT(BFC07EEC);
        PSX_RESUME_AT(BFC07EF8);
        PSX_RESUME_AT(BFC07F04);
        PSX_RESUME_AT(BFC07F0C);
        PSX_RESUME_AT(BFC07F20);
        PSX_RESUME_AT(BFC07F34);
        PSX_RESUME_AT(BFC07F5C);
        PSX_RESUME_AT(BFC07F78);
        PSX_RESUME_AT(BFC07F94);
        PSX_RESUME_AT(BFC07FA4);
        PSX_RESUME_AT(BFC07FB8);
        PSX_RESUME_AT(BFC07FC8);
        PSX_RESUME_AT(BFC07FD4);
        PSX_RESUME_AT(BFC07FDC);
        PSX_RESUME_AT(BFC08008);
        PSX_RESUME_AT(BFC0800C);
        PSX_RESUME_AT(BFC08014);
        PSX_RESUME_AT(BFC08020);
        PSX_RESUME_AT(BFC08030);
        PSX_RESUME_AT(BFC08038);
        PSX_RESUME_AT(BFC08058);
        PSX_BIOS_RESUME_DEFAULT();
    }
    // Already patched: words 0, 1 and 3 all zero.
    PSX_BIOS_BLOCK(BFC07E84, 4);
    lw(ctx, T0, A0, 0);                          // BFC07E84 word 0
    lw(ctx, T1, A0, 4);                          // word 1
    lw(ctx, T2, A0, 12);                         // word 3
    or_(ctx, T0, T0, T1);
PSX_LABEL(BFC07E94):
    PSX_BIOS_BLOCK(BFC07E94, 4);
    or_(ctx, T0, T0, T2);                        // BFC07E94
    addiu(ctx, SP, SP, -48);
    {
        const bool t = beq(ctx, T0, ZERO);       // BFC07E9C
        sw(ctx, 0xBFC07EA0u, RA, SP, 36);
        PSX_BRANCH(t, BFC08058, 0xBFC07EA4u);
    }
PSX_LABEL(BFC07EA4):
    PSX_BIOS_BLOCK(BFC07EA4, 4);
    sw(ctx, 0xBFC07EA4u, S0, SP, 20);            // BFC07EA4
    sw(ctx, 0xBFC07EA8u, S1, SP, 24);
    sw(ctx, 0xBFC07EACu, S2, SP, 28);
    sw(ctx, 0xBFC07EB0u, S3, SP, 32);
PSX_LABEL(BFC07EB4):
    // The table by the selector: B0 first, the C0 table 0x60 bytes and its
    // mask bytes 4 bytes below; count and letter from the selector itself.
    PSX_BIOS_BLOCK(BFC07EB4, 8);
    lui(ctx, T1, 0xBFC1);                        // BFC07EB4
    addiu(ctx, S1, T1, -0x5B80);                 // 0xBFC0A480
    xori(ctx, S2, A1, 5);
    sll(ctx, S2, S2, 1);                         // 10 entries, 8 for selector 1
    addiu(ctx, S3, A1, 'B');                     // 'B', 'C' for selector 1
    addiu(ctx, T0, A1, -1);
    {
        const bool t = beq(ctx, A1, ZERO);       // BFC07ECC B0
        addiu(ctx, A1, T1, -0x5B04);             // 0xBFC0A4FC
        PSX_BRANCH(t, BFC07EEC, 0xBFC07ED4u);
    }
PSX_LABEL(BFC07ED4):
    PSX_BIOS_BLOCK(BFC07ED4, 3);
    addiu(ctx, S1, S1, -0x60);                   // BFC07ED4 0xBFC0A420
    {
        const bool t = beq(ctx, T0, ZERO);       // BFC07ED8 C0
        addiu(ctx, A1, A1, -4);                  // 0xBFC0A4F8
        PSX_BRANCH(t, BFC07EEC, 0xBFC07EE0u);
    }
PSX_LABEL(BFC07EE0):
    PSX_BIOS_BLOCK(BFC07EE0, 3);
    addiu(ctx, S3, ZERO, 'x');                   // BFC07EE0 no table
    move(ctx, S2, ZERO);
    move(ctx, A1, ZERO);
PSX_LABEL(BFC07EEC):
    PSX_BIOS_BLOCK(BFC07EEC, 3);
    addiu(ctx, A2, ZERO, 16);                    // BFC07EEC
    jal(ctx, 0xBFC07EF0u);
    move(ctx, S0, A0);                           // BFC07EF4 the site
    PSX_CALL(kHash);
PSX_LABEL(BFC07EF8):
    PSX_BIOS_BLOCK(BFC07EF8, 3);
    sw(ctx, 0xBFC07EF8u, V0, SP, 40);            // BFC07EF8 the hash
    nop(ctx);
    nop(ctx);
PSX_LABEL(BFC07F04):
    PSX_BIOS_BLOCK(BFC07F04, 2);
    {
        const bool t = bne(ctx, S2, ZERO);       // BFC07F04 entries left
        lui(ctx, A0, 0xBFC1);                    // the messages' upper half
        PSX_BRANCH(t, BFC07F5C, 0xBFC07F0Cu);
    }
PSX_LABEL(BFC07F0C):
    PSX_BIOS_BLOCK(BFC07F0C, 5);
    addiu(ctx, A0, A0, -0x6294);                 // BFC07F0C not found: 0xBFC09D6C
    move(ctx, A1, S3);
    lw(ctx, A2, SP, 40);
    jal(ctx, 0xBFC07F18u);
    move(ctx, A3, S0);
    PSX_CALL(kPrint);
PSX_LABEL(BFC07F20):
    PSX_BIOS_BLOCK(BFC07F20, 5);
    lw(ctx, T0, ZERO, 0x4C70);                   // BFC07F20 miss policy
    nop(ctx);
    lui(ctx, A0, 0xBFC1);
    {
        const bool t = beq(ctx, T0, ZERO);       // BFC07F2C halt
        nop(ctx);
        PSX_BRANCH(t, BFC08008, 0xBFC07F34u);
    }
PSX_LABEL(BFC07F34):
    PSX_BIOS_BLOCK(BFC07F34, 10);
    addiu(ctx, A0, A0, -0x6260);                 // BFC07F34 continue: 0xBFC09DA0
    move(ctx, A1, S3);
    lw(ctx, A2, SP, 40);
    lw(ctx, S0, SP, 20);
    lw(ctx, S1, SP, 24);
    lw(ctx, S2, SP, 28);
    lw(ctx, S3, SP, 32);
    lw(ctx, RA, SP, 36);
    j(ctx);                                      // BFC07F54 the print returns to our caller
    addiu(ctx, SP, SP, 48);
    PSX_JUMP_TO(kPrint);
PSX_LABEL(BFC07F5C):
    // The entry's hash against h; the found message's address and letter are
    // set on the way.
    PSX_BIOS_BLOCK(BFC07F5C, 7);
    lw(ctx, T0, S1, 0);                          // BFC07F5C entry hash
    lw(ctx, T1, SP, 40);
    addiu(ctx, A0, A0, -0x62D4);                 // found: 0xBFC09D2C
    move(ctx, A1, S3);
    nop(ctx);
    {
        const bool t = bne(ctx, T0, T1);         // BFC07F70
        nop(ctx);
        PSX_BRANCH(t, BFC07F94, 0xBFC07F78u);
    }
PSX_LABEL(BFC07F78):
    // A match: the found message's arguments, then on past the next-entry
    // block to the print.
    PSX_BIOS_BLOCK(BFC07F78, 7);
    move(ctx, A2, T1);                           // BFC07F78 the hash
    lw(ctx, A3, S1, 8);                          // the version's name
    sw(ctx, 0xBFC07F80u, S0, SP, 16);            // the site
    nop(ctx);
    nop(ctx);
    j(ctx);                                      // BFC07F8C
    nop(ctx);
    PSX_GOTO(BFC07FA4);
PSX_LABEL(BFC07F94):
    PSX_BIOS_BLOCK(BFC07F94, 4);
    addiu(ctx, S2, S2, -1);                      // BFC07F94 next entry
    addiu(ctx, S1, S1, 12);
    j(ctx);                                      // BFC07F9C
    nop(ctx);
    PSX_GOTO(BFC07F04);
PSX_LABEL(BFC07FA4):
    PSX_BIOS_BLOCK(BFC07FA4, 5);
    lui(ctx, T9, 0xBFC0);                        // BFC07FA4 the print
    addiu(ctx, T9, T9, 0x6990);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0xBFC07FB0u, RA, T9);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC07FB8):
    PSX_BIOS_BLOCK(BFC07FB8, 4);
    lw(ctx, T9, S1, 4);                          // BFC07FB8 the routine
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0xBFC07FC0u, RA, T9);
        move(ctx, A0, S0);
        PSX_CALL(t);
    }
PSX_LABEL(BFC07FC8):
    PSX_BIOS_BLOCK(BFC07FC8, 3);
    addiu(ctx, T0, ZERO, 2);                     // BFC07FC8
    {
        const bool t = beq(ctx, V0, ZERO);       // BFC07FCC 0: not this one
        nop(ctx);
        PSX_BRANCH(t, BFC07F94, 0xBFC07FD4u);
    }
PSX_LABEL(BFC07FD4):
    PSX_BIOS_BLOCK(BFC07FD4, 2);
    {
        const bool t = beq(ctx, V0, T0);         // BFC07FD4 2: nothing more
        nop(ctx);
        PSX_BRANCH(t, BFC08038, 0xBFC07FDCu);
    }
PSX_LABEL(BFC07FDC):
    PSX_BIOS_BLOCK(BFC07FDC, 11);
    sw(ctx, 0xBFC07FDCu, ZERO, S0, 0);           // BFC07FDC words 0 and 1: no-ops
    sw(ctx, 0xBFC07FE0u, ZERO, S0, 4);
    lw(ctx, S0, SP, 20);
    lw(ctx, S1, SP, 24);
    lw(ctx, S2, SP, 28);
    lw(ctx, S3, SP, 32);
    lw(ctx, RA, SP, 36);
    addiu(ctx, SP, SP, 48);
    addiu(ctx, T2, ZERO, 0xA0);                  // A(44h), which returns to our caller
    {
        const u32 t = jr(ctx, T2);               // BFC08000
        addiu(ctx, T1, ZERO, 0x44);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC08008):
    PSX_BIOS_BLOCK(BFC08008, 1);
    addiu(ctx, A0, A0, -0x6238);                 // BFC08008 halt: 0xBFC09DC8
PSX_LABEL(BFC0800C):
    PSX_BIOS_BLOCK(BFC0800C, 2);
    move(ctx, A1, S3);                           // BFC0800C
    lw(ctx, A2, SP, 40);
PSX_LABEL(BFC08014):
    PSX_BIOS_BLOCK(BFC08014, 3);
    nop(ctx);                                    // BFC08014
    jal(ctx, 0xBFC08018u);
    nop(ctx);
    PSX_CALL(kPrint);
PSX_LABEL(BFC08020):
    PSX_BIOS_BLOCK(BFC08020, 4);
    addiu(ctx, A0, ZERO, 1);                     // BFC08020 interrupts off
    PSX_BIOS_SYSCALL(0xBFC08024u);
    lui(ctx, T0, 0x1F80);
    sb(ctx, 0xBFC0802Cu, ZERO, T0, 0x2081);      // expansion 2 byte register
    report_halt(ctx);
PSX_LABEL(BFC08030):
    PSX_BIOS_BLOCK(BFC08030, 2);
    j(ctx);                                      // BFC08030 forever
    nop(ctx);
    PSX_GOTO(BFC08030);
PSX_LABEL(BFC08038):
    PSX_BIOS_BLOCK(BFC08038, 8);
    lw(ctx, S0, SP, 20);                         // BFC08038
    lw(ctx, S1, SP, 24);
    lw(ctx, S2, SP, 28);
    lw(ctx, S3, SP, 32);
    lw(ctx, RA, SP, 36);
    nop(ctx);
    nop(ctx);
    nop(ctx);
PSX_LABEL(BFC08058):
    // The way out of the already patched site (ra never changed) and of a
    // routine's answer 2.
    PSX_BIOS_BLOCK(BFC08058, 2);
    {
        const u32 t = jr(ctx, RA);               // BFC08058
        addiu(ctx, SP, SP, 48);
        PSX_JUMP_TO(t);
    }
}
