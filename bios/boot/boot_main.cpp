// The boot main: kernel installation, a first bring-up of the kernel's
// services with the ROM defaults, the boot shell, the CD-ROM device, the
// configuration file (SYSTEM.CNF) and its boot line, a second bring-up with
// the configured counts, the clearing of user RAM, the load of the boot
// executable and its start. Every stage after the first bring-up is armed in
// the boot error context at 0xAE58; a failure that leaves through it ends in
// the system error with the stage's code. Never returns.
//
// Safe forms beside the plain reading of the boot: before parsing only the
// stack word is cleared, so that a configuration text without TCB or EVENT
// keeps the ROM default of that count (with 0 it would set up no thread block
// or no event blocks; a count written as 0 in the text stays 0); a read count
// below 1 counts as an empty file; a boot path of more than 127
// characters ends in the system error 0x38A before it reaches the error
// context behind the path buffer; a text that ends right after the boot key
// gives an empty boot path instead of reading past the text's end.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kSpuMute = 0xBFC069F4u, kKernelCopy = 0xBFC05E10u, kA0Copy = 0xBFC05E54u, kStubCopy = 0xBFC05B24u;
constexpr u32 kMemcpy = 0xBFC085D8u, kMemset = 0xBFC086C4u, kPrintf = 0xBFC04F64u, kChainArray = 0xBFC06A38u;
constexpr u32 kEventTable = 0xBFC05578u, kThreadTables = 0xBFC06728u, kSetjmp = 0xBFC066B0u;
constexpr u32 kShellLaunch = 0xBFC074DCu, kCdInit = 0xBFC02FB8u, kPreBootHook = 0xBFC07484u;
constexpr u32 kStrcpy = 0xBFC06A8Cu, kKeyParser = 0xBFC06AE4u, kStrncmp = 0xBFC069B8u, kIsSpace = 0xBFC0699Cu;
constexpr u32 kCdEvents = 0xBFC02E70u, kLoader = 0xBFC063E4u, kStart = 0xBFC06C54u;
constexpr u32 kSystemError = 0xBFC06A10u;

// Boot data in RAM.
constexpr u32 kArgs = 0x180, kHeader = 0x8598, kRecord = 0x8D98, kBootPath = 0xADD8, kErrorContext = 0xAE58;
constexpr u32 kConfig = 0xAE88;
// ROM data.
constexpr u32 kDefaults = 0xBFC095F8u, kIdentifier = 0xBFC09C14u, kNoteBounds = 0xBFC00080u;
constexpr u32 kKeyThreads = 0xBFC09B38u, kKeyEvents = 0xBFC09B3Cu, kKeyStack = 0xBFC09B44u, kKeyBoot = 0xBFC09B4Cu;
constexpr u32 kFmtIdentifier = 0xBFC09AA4u, kFmtKernelSetup = 0xBFC09B00u, kFmtCdReady = 0xBFC09B10u;
constexpr u32 kFmtReading = 0xBFC09B24u, kFmtBootPath = 0xBFC09B54u, kFmtArgs = 0xBFC09B60u;
constexpr u32 kFmtBooting = 0xBFC09B70u, kFmtHeader = 0xBFC09B8Cu, kFmtStart = 0xBFC09BB0u;
constexpr u32 kFmtStack = 0xBFC09BD8u, kFmtReturned = 0xBFC09C04u;

// lui + addiu of a full address.
inline void la(CPUState* c, u32 r, u32 v) {
    lui(c, r, (v + 0x8000u) >> 16);
    addiu(c, r, r, (s32)(s16)(v & 0xFFFFu));
}
// POST code through the uncached mirror (s0 = 0xBF800000 until the boot line).
inline void post(CPUState* c, u32 at, s32 code) {
    addiu(c, V0, ZERO, code);
    sb(c, at, V0, S0, 0x2041);
}
}  // namespace

PSX_BIOS_ROUTINE(1FC06C7C, 0x714) {
    PSX_BIOS_ENTRY(1FC06C7C) {
        PSX_RESUME_AT(BFC06CC4);
        PSX_RESUME_AT(BFC06CD0);
        PSX_RESUME_AT(BFC06CDC);
        PSX_RESUME_AT(BFC06CE4);
        PSX_RESUME_AT(BFC06CF4);
        PSX_RESUME_AT(BFC06CFC);
        PSX_RESUME_AT(BFC06D0C);
        PSX_RESUME_AT(BFC06D18);
        PSX_RESUME_AT(BFC06D30);
        PSX_RESUME_AT(BFC06D50);
        PSX_RESUME_AT(BFC06D60);
        PSX_RESUME_AT(BFC06D78);
        PSX_RESUME_AT(BFC06D8C);
        PSX_RESUME_AT(BFC06D90);
        PSX_RESUME_AT(BFC06DB4);
        PSX_RESUME_AT(BFC06DBC);
        PSX_RESUME_AT(BFC06DC8);
        PSX_RESUME_AT(BFC06DD8);
        PSX_RESUME_AT(BFC06DEC);
        PSX_RESUME_AT(BFC06E1C);
        PSX_RESUME_AT(BFC06E34);
        PSX_RESUME_AT(BFC06E3C);
        PSX_RESUME_AT(BFC06E48);
        PSX_RESUME_AT(BFC06E54);
        PSX_RESUME_AT(BFC06E60);
        PSX_RESUME_AT(BFC06E6C);
        PSX_RESUME_AT(BFC06E78);
        PSX_RESUME_AT(BFC06E84);
        PSX_RESUME_AT(BFC06E8C);
        PSX_RESUME_AT(BFC06E94);
        PSX_RESUME_AT(BFC06EA8);
        PSX_RESUME_AT(BFC06EBC);
        PSX_RESUME_AT(BFC06EC8);
        PSX_RESUME_AT(BFC06ED0);
        PSX_RESUME_AT(BFC06ED8);
        PSX_RESUME_AT(BFC06F0C);
        PSX_RESUME_AT(BFC06F14);
        PSX_RESUME_AT(BFC06F20);
        PSX_RESUME_AT(BFC06F2C);
        PSX_RESUME_AT(BFC06F34);
        PSX_RESUME_AT(BFC06F4C);
        PSX_RESUME_AT(BFC06F54);
        PSX_RESUME_AT(BFC06F68);
        PSX_RESUME_AT(BFC06F70);
        PSX_RESUME_AT(BFC06F7C);
        PSX_RESUME_AT(BFC06F84);
        PSX_RESUME_AT(BFC06F88);
        PSX_RESUME_AT(BFC06FC0);
        PSX_RESUME_AT(BFC06FC4);
        PSX_RESUME_AT(BFC06FCC);
        PSX_RESUME_AT(BFC06FD4);
        PSX_RESUME_AT(BFC06FE0);
        PSX_RESUME_AT(BFC06FF8);
        PSX_RESUME_AT(BFC07000);
        PSX_RESUME_AT(BFC0700C);
        PSX_RESUME_AT(BFC0701C);
        PSX_RESUME_AT(BFC0702C);
        PSX_RESUME_AT(BFC07038);
        PSX_RESUME_AT(BFC07044);
        PSX_RESUME_AT(BFC0704C);
        PSX_RESUME_AT(BFC07060);
        PSX_RESUME_AT(BFC0706C);
        PSX_RESUME_AT(BFC07074);
        PSX_RESUME_AT(BFC070A0);
        PSX_RESUME_AT(BFC070B4);
        PSX_RESUME_AT(BFC070BC);
        PSX_RESUME_AT(BFC070E0);
        PSX_RESUME_AT(BFC070F4);
        PSX_RESUME_AT(BFC07110);
        PSX_RESUME_AT(BFC07124);
        PSX_RESUME_AT(BFC0712C);
        PSX_RESUME_AT(BFC07140);
        PSX_RESUME_AT(BFC0714C);
        PSX_RESUME_AT(BFC07154);
        PSX_RESUME_AT(BFC07164);
        PSX_RESUME_AT(BFC07170);
        PSX_RESUME_AT(BFC07178);
        PSX_RESUME_AT(BFC07194);
        PSX_RESUME_AT(BFC0719C);
        PSX_RESUME_AT(BFC071B4);
        PSX_RESUME_AT(BFC071C0);
        PSX_RESUME_AT(BFC071C8);
        PSX_RESUME_AT(BFC071DC);
        PSX_RESUME_AT(BFC071F8);
        PSX_RESUME_AT(BFC0720C);
        PSX_RESUME_AT(BFC07220);
        PSX_RESUME_AT(BFC07238);
        PSX_RESUME_AT(BFC07240);
        PSX_RESUME_AT(BFC07248);
        PSX_RESUME_AT(BFC07250);
        PSX_RESUME_AT(BFC07260);
        PSX_RESUME_AT(BFC0726C);
        PSX_RESUME_AT(BFC0727C);
        PSX_RESUME_AT(BFC07284);
        PSX_RESUME_AT(BFC0728C);
        PSX_RESUME_AT(BFC07294);
        PSX_RESUME_AT(BFC0729C);
        PSX_RESUME_AT(BFC072A4);
        PSX_RESUME_AT(BFC072AC);
        PSX_RESUME_AT(BFC072B8);
        PSX_RESUME_AT(BFC072C0);
        PSX_RESUME_AT(BFC072C8);
        PSX_RESUME_AT(BFC072D8);
        PSX_RESUME_AT(BFC072E0);
        PSX_RESUME_AT(BFC072E8);
        PSX_RESUME_AT(BFC072F0);
        PSX_RESUME_AT(BFC072F8);
        PSX_RESUME_AT(BFC07300);
        PSX_RESUME_AT(BFC0730C);
        PSX_RESUME_AT(BFC07314);
        PSX_RESUME_AT(BFC0732C);
        PSX_RESUME_AT(BFC0733C);
        PSX_RESUME_AT(BFC07344);
        PSX_RESUME_AT(BFC07354);
        PSX_RESUME_AT(BFC07370);
        PSX_RESUME_AT(BFC0737C);
        PSX_RESUME_AT(BFC07384);
        PSX_BIOS_RESUME_DEFAULT();
    }
    // Frame; POST 1; interrupts off (SR bits 0 and 10); SPU mute.
    PSX_BIOS_BLOCK(BFC06C7C, 18);
    addiu(ctx, SP, SP, -0x70);                   // BFC06C7C
    bios_sw(ctx, 0xBFC06C80u, S0, SP, 0x60);
    bios_sw(ctx, 0xBFC06C84u, S1, SP, 0x64);
    bios_sw(ctx, 0xBFC06C88u, S2, SP, 0x68);
    bios_sw(ctx, 0xBFC06C8Cu, RA, SP, 0x6C);
    bios_sw(ctx, 0xBFC06C90u, A0, SP, 0x70);
    bios_sw(ctx, 0xBFC06C94u, A1, SP, 0x74);
    lui(ctx, S0, 0xBF80);                        // s0: the uncached I/O base until the boot line
    post(ctx, 0xBFC06CA0u, 1);
    mfc0(ctx, V0, 12);
    lui(ctx, V1, 0xFFFF);
    ori(ctx, V1, V1, 0xFBFE);
    and_(ctx, V0, V0, V1);
    mtc0(ctx, V0, 12);
    nop(ctx);
    jal(ctx, 0xBFC06CBCu);
    nop(ctx);
    PSX_CALL(kSpuMute);
PSX_LABEL(BFC06CC4):                             // kernel installation
    PSX_BIOS_BLOCK(BFC06CC4, 3);
    addiu(ctx, V0, ZERO, 2);
    jal(ctx, 0xBFC06CC8u);
    sb(ctx, 0xBFC06CCCu, V0, S0, 0x2041);        // POST 2
    PSX_CALL(kKernelCopy);
PSX_LABEL(BFC06CD0):
    PSX_BIOS_BLOCK(BFC06CD0, 3);
    addiu(ctx, V0, ZERO, 3);
    jal(ctx, 0xBFC06CD4u);
    sb(ctx, 0xBFC06CD8u, V0, S0, 0x2041);        // POST 3
    PSX_CALL(kA0Copy);
PSX_LABEL(BFC06CDC):
    PSX_BIOS_BLOCK(BFC06CDC, 2);
    jal(ctx, 0xBFC06CDCu);
    nop(ctx);
    PSX_CALL(kStubCopy);
PSX_LABEL(BFC06CE4):                             // s1: the C0 vector for the C calls of the bring-up
    PSX_BIOS_BLOCK(BFC06CE4, 4);
    addiu(ctx, S1, ZERO, 0xC0);
    addiu(ctx, T1, ZERO, 0x1C);
    {
        const u32 t = jalr(ctx, 0xBFC06CECu, RA, S1);  // C(1Ch)
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06CF4):
    PSX_BIOS_BLOCK(BFC06CF4, 2);
    {
        const u32 t = jalr(ctx, 0xBFC06CF4u, RA, S1);  // C(07h)
        addiu(ctx, T1, ZERO, 0x07);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06CFC):
    PSX_BIOS_BLOCK(BFC06CFC, 4);
    addiu(ctx, T2, ZERO, 0xB0);
    addiu(ctx, T1, ZERO, 0x18);
    {
        const u32 t = jalr(ctx, 0xBFC06D04u, RA, T2);  // B(18h)
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06D0C):
    PSX_BIOS_BLOCK(BFC06D0C, 3);
    addiu(ctx, V0, ZERO, 4);
    jal(ctx, 0xBFC06D10u);
    sb(ctx, 0xBFC06D14u, V0, S0, 0x2041);        // POST 4
    PSX_CALL(kSpuMute);
PSX_LABEL(BFC06D18):                             // mask, then every pending interrupt off
    PSX_BIOS_BLOCK(BFC06D18, 6);
    sw(ctx, 0xBFC06D18u, ZERO, S0, 0x1074);
    sw(ctx, 0xBFC06D1Cu, ZERO, S0, 0x1070);
    lw(ctx, A0, ZERO, 0x4C68);
    addiu(ctx, T1, ZERO, 0x12);
    {
        const u32 t = jalr(ctx, 0xBFC06D28u, RA, S1);  // C(12h)
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06D30):                             // identifier text: 8 bytes from ROM, 57 zero
    PSX_BIOS_BLOCK(BFC06D30, 8);
    post(ctx, 0xBFC06D34u, 5);
    addiu(ctx, A0, SP, 0x10);
    la(ctx, A1, kIdentifier);
    addiu(ctx, A2, ZERO, 8);
    jal(ctx, 0xBFC06D48u);
    nop(ctx);
    PSX_CALL(kMemcpy);
PSX_LABEL(BFC06D50):
    PSX_BIOS_BLOCK(BFC06D50, 4);
    addiu(ctx, A0, SP, 0x18);
    move(ctx, A1, ZERO);
    jal(ctx, 0xBFC06D58u);
    addiu(ctx, A2, ZERO, 57);
    PSX_CALL(kMemset);
PSX_LABEL(BFC06D60):                             // the build-identifier note as hexadecimal text
    PSX_BIOS_BLOCK(BFC06D60, 6);
    lui(ctx, V0, kNoteBounds >> 16);
    addiu(ctx, T4, V0, (s32)(kNoteBounds & 0xFFFFu));    // start
    addiu(ctx, T5, V0, (s32)(kNoteBounds & 0xFFFFu));    // end
    addiu(ctx, T3, SP, 0x18);                    // text position
    {
        const bool t = beq(ctx, T4, T5);         // an empty note: the copied text stays
        addiu(ctx, T8, SP, 0x4F);                // a pair starts below it, the terminator stays
        PSX_BRANCH(t, BFC06DC8, 0xBFC06D78u);
    }
PSX_LABEL(BFC06D78):                             // high digit
    PSX_BIOS_BLOCK(BFC06D78, 5);
    lbu(ctx, T6, T4, 0);
    srl(ctx, T7, T6, 4);
    sltiu(ctx, V0, T7, 10);
    {
        const bool t = beq(ctx, V0, ZERO);       // a letter digit: the pair is made out of line
        addiu(ctx, T7, T7, 0x30);
        PSX_BRANCH(t, BFC06ED8, 0xBFC06D8Cu);
    }
PSX_LABEL(BFC06D8C):
    PSX_BIOS_BLOCK(BFC06D8C, 1);
    sb(ctx, 0xBFC06D8Cu, T7, T3, 0);
PSX_LABEL(BFC06D90):                             // low digit ('A'-'F' by 7 more), pair stored
    PSX_BIOS_BLOCK(BFC06D90, 9);
    andi(ctx, T7, T6, 0xF);
    sltiu(ctx, V0, T7, 10);
    addiu(ctx, V0, V0, -1);
    andi(ctx, V0, V0, 7);
    addu(ctx, T7, T7, V0);
    addiu(ctx, T7, T7, 0x30);
    sb(ctx, 0xBFC06DA8u, T7, T3, 1);
    addiu(ctx, T3, T3, 2);
    sltu(ctx, V1, T3, T8);                       // room for another pair
PSX_LABEL(BFC06DB4):
    PSX_BIOS_BLOCK(BFC06DB4, 2);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC06DC8, 0xBFC06DBCu);
    }
PSX_LABEL(BFC06DBC):                             // on while bytes are left
    PSX_BIOS_BLOCK(BFC06DBC, 3);
    addiu(ctx, T4, T4, 1);
    {
        const bool t = bne(ctx, T4, T5);
        nop(ctx);
        PSX_BRANCH(t, BFC06D78, 0xBFC06DC8u);
    }
PSX_LABEL(BFC06DC8):
    PSX_BIOS_BLOCK(BFC06DC8, 4);
    la(ctx, A0, kFmtIdentifier);
    jal(ctx, 0xBFC06DD0u);
    addiu(ctx, A1, SP, 0x10);
    PSX_CALL(kPrintf);
PSX_LABEL(BFC06DD8):                             // s2: 0x10000, the base of the boot data
    PSX_BIOS_BLOCK(BFC06DD8, 5);
    post(ctx, 0xBFC06DDCu, 6);
    lui(ctx, S2, 1);
    jal(ctx, 0xBFC06DE4u);
    nop(ctx);
    PSX_CALL(kSpuMute);
PSX_LABEL(BFC06DEC):                             // default configuration
    PSX_BIOS_BLOCK(BFC06DEC, 12);
    la(ctx, V0, kDefaults);
    lw(ctx, T0, V0, 0);
    lw(ctx, T1, V0, 4);
    lw(ctx, T2, V0, 8);
    sw(ctx, 0xBFC06E00u, T0, S2, (s32)kConfig - 0x10000);
    sw(ctx, 0xBFC06E04u, T1, S2, (s32)kConfig + 4 - 0x10000);
    sw(ctx, 0xBFC06E08u, T2, S2, (s32)kConfig + 8 - 0x10000);
    la(ctx, A0, kFmtKernelSetup);
    jal(ctx, 0xBFC06E14u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(BFC06E1C):                             // first kernel bring-up
    PSX_BIOS_BLOCK(BFC06E1C, 6);
    la(ctx, A0, 0x8DD8);
    addiu(ctx, A1, ZERO, 0x2000);
    addiu(ctx, S1, ZERO, 0xC0);
    {
        const u32 t = jalr(ctx, 0xBFC06E2Cu, RA, S1);  // C(08h)
        addiu(ctx, T1, ZERO, 0x08);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06E34):
    PSX_BIOS_BLOCK(BFC06E34, 2);
    jal(ctx, 0xBFC06E34u);
    nop(ctx);
    PSX_CALL(kChainArray);
PSX_LABEL(BFC06E3C):
    PSX_BIOS_BLOCK(BFC06E3C, 3);
    move(ctx, A0, ZERO);
    {
        const u32 t = jalr(ctx, 0xBFC06E40u, RA, S1);  // C(01h)
        addiu(ctx, T1, ZERO, 0x01);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06E48):
    PSX_BIOS_BLOCK(BFC06E48, 3);
    addiu(ctx, A0, ZERO, 3);
    {
        const u32 t = jalr(ctx, 0xBFC06E4Cu, RA, S1);  // C(0Ch)
        addiu(ctx, T1, ZERO, 0x0C);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06E54):
    PSX_BIOS_BLOCK(BFC06E54, 3);
    lw(ctx, A0, S2, (s32)kConfig + 4 - 0x10000);  // events
    jal(ctx, 0xBFC06E58u);
    nop(ctx);
    PSX_CALL(kEventTable);
PSX_LABEL(BFC06E60):
    PSX_BIOS_BLOCK(BFC06E60, 3);
    lw(ctx, A1, S2, (s32)kConfig - 0x10000);     // threads
    jal(ctx, 0xBFC06E64u);
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(kThreadTables);
PSX_LABEL(BFC06E6C):
    PSX_BIOS_BLOCK(BFC06E6C, 3);
    addiu(ctx, A0, ZERO, 1);
    {
        const u32 t = jalr(ctx, 0xBFC06E70u, RA, S1);  // C(00h)
        addiu(ctx, T1, ZERO, 0x00);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06E78):
    PSX_BIOS_BLOCK(BFC06E78, 3);
    nop(ctx);
    jal(ctx, 0xBFC06E7Cu);
    nop(ctx);
    PSX_CALL(kSpuMute);
PSX_LABEL(BFC06E84):                             // arm 0x385
    PSX_BIOS_BLOCK(BFC06E84, 2);
    jal(ctx, 0xBFC06E84u);
    addiu(ctx, A0, S2, (s32)kErrorContext - 0x10000);
    PSX_CALL(kSetjmp);
PSX_LABEL(BFC06E8C):
    PSX_BIOS_BLOCK(BFC06E8C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, A0, ZERO, 0x385);
        PSX_BRANCH(t, BFC06ED0, 0xBFC06E94u);
    }
PSX_LABEL(BFC06E94):                             // the boot shell; it returns here
    PSX_BIOS_BLOCK(BFC06E94, 5);
    addiu(ctx, V0, ZERO, 7);
    addiu(ctx, A0, ZERO, 7);
    nop(ctx);
    jal(ctx, 0xBFC06EA0u);
    sb(ctx, 0xBFC06EA4u, V0, S0, 0x2041);        // POST 7
    PSX_CALL(kShellLaunch);
PSX_LABEL(BFC06EA8):
    PSX_BIOS_BLOCK(BFC06EA8, 5);
    post(ctx, 0xBFC06EACu, 8);
    sw(ctx, 0xBFC06EB0u, ZERO, S0, 0x1074);
    jal(ctx, 0xBFC06EB4u);
    sw(ctx, 0xBFC06EB8u, ZERO, S0, 0x1070);
    PSX_CALL(kCdInit);
PSX_LABEL(BFC06EBC):                             // arm 0x399
    PSX_BIOS_BLOCK(BFC06EBC, 3);
    lui(ctx, A0, 1);
    jal(ctx, 0xBFC06EC0u);
    addiu(ctx, A0, A0, (s32)kErrorContext - 0x10000);
    PSX_CALL(kSetjmp);
PSX_LABEL(BFC06EC8):
    PSX_BIOS_BLOCK(BFC06EC8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, A0, ZERO, 0x399);
        PSX_BRANCH(t, BFC06F0C, 0xBFC06ED0u);
    }
PSX_LABEL(BFC06ED0):                             // error path: a0 = stage code
    PSX_BIOS_BLOCK(BFC06ED0, 2);
    jal(ctx, 0xBFC06ED0u);
    nop(ctx);
    PSX_CALL(kSystemError);
PSX_LABEL(BFC06ED8):                             // a pair whose high digit is 'A'-'F'
    PSX_BIOS_BLOCK(BFC06ED8, 13);
    addiu(ctx, T7, T7, 7);
    sb(ctx, 0xBFC06EDCu, T7, T3, 0);
    andi(ctx, T7, T6, 0xF);
    sltiu(ctx, V0, T7, 10);
    addiu(ctx, V0, V0, -1);
    andi(ctx, V0, V0, 7);
    addu(ctx, T7, T7, V0);
    addiu(ctx, T7, T7, 0x30);
    sb(ctx, 0xBFC06EF8u, T7, T3, 1);
    addiu(ctx, T3, T3, 2);
    sltu(ctx, V1, T3, T8);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC06DB4);
PSX_LABEL(BFC06F0C):
    PSX_BIOS_BLOCK(BFC06F0C, 2);
    jal(ctx, 0xBFC06F0Cu);
    nop(ctx);
    PSX_CALL(kPreBootHook);
PSX_LABEL(BFC06F14):
    PSX_BIOS_BLOCK(BFC06F14, 3);
    lui(ctx, A0, (kFmtCdReady + 0x8000u) >> 16);
    jal(ctx, 0xBFC06F18u);
    addiu(ctx, A0, A0, (s32)(s16)(kFmtCdReady & 0xFFFFu));
    PSX_CALL(kPrintf);
PSX_LABEL(BFC06F20):                             // arm 0x386
    PSX_BIOS_BLOCK(BFC06F20, 3);
    lui(ctx, A0, 1);
    jal(ctx, 0xBFC06F24u);
    addiu(ctx, A0, A0, (s32)kErrorContext - 0x10000);
    PSX_CALL(kSetjmp);
PSX_LABEL(BFC06F2C):
    PSX_BIOS_BLOCK(BFC06F2C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, A0, ZERO, 0x386);
        PSX_BRANCH(t, BFC06ED0, 0xBFC06F34u);
    }
PSX_LABEL(BFC06F34):                             // POST 9, arm 0x387
    PSX_BIOS_BLOCK(BFC06F34, 6);
    post(ctx, 0xBFC06F38u, 9);
    la(ctx, A0, kErrorContext);
    jal(ctx, 0xBFC06F44u);
    nop(ctx);
    PSX_CALL(kSetjmp);
PSX_LABEL(BFC06F4C):
    PSX_BIOS_BLOCK(BFC06F4C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, A0, ZERO, 0x387);
        PSX_BRANCH(t, BFC06ED0, 0xBFC06F54u);
    }
PSX_LABEL(BFC06F54):                             // open the configuration file
    PSX_BIOS_BLOCK(BFC06F54, 5);
    bios_lw(ctx, 0xBFC06F54u, A0, SP, 0x70);
    addiu(ctx, A1, ZERO, 1);
    addiu(ctx, T2, ZERO, 0xB0);
    {
        const u32 t = jalr(ctx, 0xBFC06F60u, RA, T2);  // B(32h)
        addiu(ctx, T1, ZERO, 0x32);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06F68):
    PSX_BIOS_BLOCK(BFC06F68, 2);
    {
        const bool t = bgez(ctx, V0);            // opened
        bios_sw(ctx, 0xBFC06F6Cu, V0, SP, 0x58);
        PSX_BRANCH(t, BFC07154, 0xBFC06F70u);
    }
PSX_LABEL(BFC06F70):                             // no file: arm 0x391
    PSX_BIOS_BLOCK(BFC06F70, 3);
    lui(ctx, A0, 1);
    jal(ctx, 0xBFC06F74u);
    addiu(ctx, A0, A0, (s32)kErrorContext - 0x10000);
    PSX_CALL(kSetjmp);
PSX_LABEL(BFC06F7C):
    PSX_BIOS_BLOCK(BFC06F7C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, A0, ZERO, 0x391);
        PSX_BRANCH(t, BFC06ED0, 0xBFC06F84u);
    }
PSX_LABEL(BFC06F84):
    PSX_BIOS_BLOCK(BFC06F84, 1);
    sw(ctx, 0xBFC06F84u, ZERO, ZERO, (s32)kArgs);
PSX_LABEL(BFC06F88):                             // defaults and the default executable path
    PSX_BIOS_BLOCK(BFC06F88, 14);
    la(ctx, V0, kDefaults);
    lui(ctx, V1, 1);
    lw(ctx, T0, V0, 0);
    lw(ctx, T1, V0, 4);
    lw(ctx, T2, V0, 8);
    sw(ctx, 0xBFC06FA0u, T0, V1, (s32)kConfig - 0x10000);
    sw(ctx, 0xBFC06FA4u, T1, V1, (s32)kConfig + 4 - 0x10000);
    sw(ctx, 0xBFC06FA8u, T2, V1, (s32)kConfig + 8 - 0x10000);
    bios_lw(ctx, 0xBFC06FACu, A1, SP, 0x74);
    la(ctx, A0, kBootPath);
    jal(ctx, 0xBFC06FB8u);
    nop(ctx);
    PSX_CALL(kStrcpy);
PSX_LABEL(BFC06FC0):                             // the error context's high half (taken in the
    PSX_BIOS_BLOCK(BFC06FC0, 1);                 // jumps' delay slots by the other roads here)
    lui(ctx, A0, 1);
PSX_LABEL(BFC06FC4):                             // arm 0x388
    PSX_BIOS_BLOCK(BFC06FC4, 2);
    jal(ctx, 0xBFC06FC4u);
    addiu(ctx, A0, A0, (s32)kErrorContext - 0x10000);
    PSX_CALL(kSetjmp);
PSX_LABEL(BFC06FCC):
    PSX_BIOS_BLOCK(BFC06FCC, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, A0, ZERO, 0x388);
        PSX_BRANCH(t, BFC06ED0, 0xBFC06FD4u);
    }
PSX_LABEL(BFC06FD4):
    PSX_BIOS_BLOCK(BFC06FD4, 3);
    lui(ctx, A0, (kFmtKernelSetup + 0x8000u) >> 16);
    jal(ctx, 0xBFC06FD8u);
    addiu(ctx, A0, A0, (s32)(s16)(kFmtKernelSetup & 0xFFFFu));
    PSX_CALL(kPrintf);
PSX_LABEL(BFC06FE0):                             // second kernel bring-up, configured counts
    PSX_BIOS_BLOCK(BFC06FE0, 6);
    la(ctx, A0, 0x8DD8);
    addiu(ctx, A1, ZERO, 0x2000);
    addiu(ctx, S1, ZERO, 0xC0);
    {
        const u32 t = jalr(ctx, 0xBFC06FF0u, RA, S1);  // C(08h)
        addiu(ctx, T1, ZERO, 0x08);
        PSX_CALL(t);
    }
PSX_LABEL(BFC06FF8):
    PSX_BIOS_BLOCK(BFC06FF8, 2);
    jal(ctx, 0xBFC06FF8u);
    nop(ctx);
    PSX_CALL(kChainArray);
PSX_LABEL(BFC07000):
    PSX_BIOS_BLOCK(BFC07000, 3);
    move(ctx, A0, ZERO);
    {
        const u32 t = jalr(ctx, 0xBFC07004u, RA, S1);  // C(01h)
        addiu(ctx, T1, ZERO, 0x01);
        PSX_CALL(t);
    }
PSX_LABEL(BFC0700C):
    PSX_BIOS_BLOCK(BFC0700C, 4);
    addiu(ctx, A0, ZERO, 3);
    addiu(ctx, T1, ZERO, 0x0C);
    {
        const u32 t = jalr(ctx, 0xBFC07014u, RA, S1);  // C(0Ch)
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC0701C):
    PSX_BIOS_BLOCK(BFC0701C, 4);
    lui(ctx, S2, 1);
    lw(ctx, A0, S2, (s32)kConfig + 4 - 0x10000);  // events
    jal(ctx, 0xBFC07024u);
    nop(ctx);
    PSX_CALL(kEventTable);
PSX_LABEL(BFC0702C):
    PSX_BIOS_BLOCK(BFC0702C, 3);
    lw(ctx, A1, S2, (s32)kConfig - 0x10000);     // threads
    jal(ctx, 0xBFC07030u);
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(kThreadTables);
PSX_LABEL(BFC07038):
    PSX_BIOS_BLOCK(BFC07038, 3);
    addiu(ctx, A0, ZERO, 1);
    {
        const u32 t = jalr(ctx, 0xBFC0703Cu, RA, S1);  // C(00h)
        addiu(ctx, T1, ZERO, 0x00);
        PSX_CALL(t);
    }
PSX_LABEL(BFC07044):
    PSX_BIOS_BLOCK(BFC07044, 2);
    jal(ctx, 0xBFC07044u);
    nop(ctx);
    PSX_CALL(kCdEvents);
PSX_LABEL(BFC0704C):
    PSX_BIOS_BLOCK(BFC0704C, 5);
    la(ctx, A0, kFmtBooting);
    lui(ctx, A1, 1);
    jal(ctx, 0xBFC07058u);
    addiu(ctx, A1, A1, (s32)kBootPath - 0x10000);
    PSX_CALL(kPrintf);
PSX_LABEL(BFC07060):                             // arm 0x389
    PSX_BIOS_BLOCK(BFC07060, 3);
    lui(ctx, A0, 1);
    jal(ctx, 0xBFC07064u);
    addiu(ctx, A0, A0, (s32)kErrorContext - 0x10000);
    PSX_CALL(kSetjmp);
PSX_LABEL(BFC0706C):
    PSX_BIOS_BLOCK(BFC0706C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, A0, ZERO, 0x389);
        PSX_BRANCH(t, BFC06ED0, 0xBFC07074u);
    }
PSX_LABEL(BFC07074):                             // user RAM from 0x10000 to below the stack
    PSX_BIOS_BLOCK(BFC07074, 11);
    lui(ctx, V0, 0x3FFF);
    ori(ctx, V0, V0, 0xFFFF);
    and_(ctx, A2, SP, V0);
    lui(ctx, V1, 1);
    subu(ctx, A2, A2, V1);
    lui(ctx, A0, 0xA001);
    move(ctx, A1, ZERO);
    lui(ctx, T0, 0);
    addiu(ctx, T0, T0, 0x540);
    {
        const u32 t = jalr(ctx, 0xBFC07098u, RA, T0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(BFC070A0):                             // load
    PSX_BIOS_BLOCK(BFC070A0, 5);
    la(ctx, A0, kBootPath);
    lui(ctx, A1, 1);
    jal(ctx, 0xBFC070ACu);
    addiu(ctx, A1, A1, (s32)kRecord - 0x10000);
    PSX_CALL(kLoader);
PSX_LABEL(BFC070B4):
    PSX_BIOS_BLOCK(BFC070B4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, A0, ZERO, 0x38A);
        PSX_BRANCH(t, BFC06ED0, 0xBFC070BCu);
    }
PSX_LABEL(BFC070BC):                             // report: entry, text address, text size
    PSX_BIOS_BLOCK(BFC070BC, 9);
    la(ctx, V0, kRecord);
    lw(ctx, A1, V0, 0x00);
    lw(ctx, A2, V0, 0x08);
    lw(ctx, A3, V0, 0x0C);
    la(ctx, A0, kFmtHeader);
    jal(ctx, 0xBFC070D8u);
    nop(ctx);
    PSX_CALL(kPrintf);
PSX_LABEL(BFC070E0):                             // entry and stack
    PSX_BIOS_BLOCK(BFC070E0, 5);
    lw(ctx, A1, S2, (s32)kRecord - 0x10000);
    lw(ctx, A2, S2, (s32)kConfig + 8 - 0x10000);
    lui(ctx, A0, (kFmtStart + 0x8000u) >> 16);
    jal(ctx, 0xBFC070ECu);
    addiu(ctx, A0, A0, (s32)(s16)(kFmtStart & 0xFFFFu));
    PSX_CALL(kPrintf);
PSX_LABEL(BFC070F4):                             // the record's stack: the configured one, size 0
    PSX_BIOS_BLOCK(BFC070F4, 7);
    lw(ctx, A1, S2, (s32)kConfig + 8 - 0x10000);
    move(ctx, A2, ZERO);
    sw(ctx, 0xBFC070FCu, A1, S2, (s32)kRecord + 0x20 - 0x10000);
    sw(ctx, 0xBFC07100u, ZERO, S2, (s32)kRecord + 0x24 - 0x10000);
    lui(ctx, A0, (kFmtStack + 0x8000u) >> 16);
    jal(ctx, 0xBFC07108u);
    addiu(ctx, A0, A0, (s32)(s16)(kFmtStack & 0xFFFFu));
    PSX_CALL(kPrintf);
PSX_LABEL(BFC07110):                             // enter the critical section, arm 0x38B
    PSX_BIOS_BLOCK(BFC07110, 5);
    addiu(ctx, A0, ZERO, 1);
    PSX_BIOS_SYSCALL(0xBFC07114u);
    lui(ctx, A0, 1);
    jal(ctx, 0xBFC0711Cu);
    addiu(ctx, A0, A0, (s32)kErrorContext - 0x10000);
    PSX_CALL(kSetjmp);
PSX_LABEL(BFC07124):
    PSX_BIOS_BLOCK(BFC07124, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, A0, ZERO, 0x38B);
        PSX_BRANCH(t, BFC06ED0, 0xBFC0712Cu);
    }
PSX_LABEL(BFC0712C):                             // start the executable
    PSX_BIOS_BLOCK(BFC0712C, 5);
    la(ctx, A0, kRecord);
    addiu(ctx, A1, ZERO, 1);
    jal(ctx, 0xBFC07138u);
    move(ctx, A2, ZERO);
    PSX_CALL(kStart);
PSX_LABEL(BFC07140):
    PSX_BIOS_BLOCK(BFC07140, 3);
    lui(ctx, A0, (kFmtReturned + 0x8000u) >> 16);
    jal(ctx, 0xBFC07144u);
    addiu(ctx, A0, A0, (s32)(s16)(kFmtReturned & 0xFFFFu));
    PSX_CALL(kPrintf);
PSX_LABEL(BFC0714C):
    PSX_BIOS_BLOCK(BFC0714C, 2);
    j(ctx);
    addiu(ctx, A0, ZERO, 0x38C);
    PSX_GOTO(BFC06ED0);
PSX_LABEL(BFC07154):                             // the file opened
    PSX_BIOS_BLOCK(BFC07154, 4);
    bios_lw(ctx, 0xBFC07154u, A1, SP, 0x70);
    lui(ctx, A0, (kFmtReading + 0x8000u) >> 16);
    jal(ctx, 0xBFC0715Cu);
    addiu(ctx, A0, A0, (s32)(s16)(kFmtReading & 0xFFFFu));
    PSX_CALL(kPrintf);
PSX_LABEL(BFC07164):                             // arm 0x38F
    PSX_BIOS_BLOCK(BFC07164, 3);
    lui(ctx, A0, 1);
    jal(ctx, 0xBFC07168u);
    addiu(ctx, A0, A0, (s32)kErrorContext - 0x10000);
    PSX_CALL(kSetjmp);
PSX_LABEL(BFC07170):
    PSX_BIOS_BLOCK(BFC07170, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, A0, ZERO, 0x38F);
        PSX_BRANCH(t, BFC06ED0, 0xBFC07178u);
    }
PSX_LABEL(BFC07178):
    PSX_BIOS_BLOCK(BFC07178, 7);
    bios_lw(ctx, 0xBFC07178u, A0, SP, 0x58);
    la(ctx, A1, kHeader);
    addiu(ctx, A2, ZERO, 0x800);
    addiu(ctx, T2, ZERO, 0xB0);
    {
        const u32 t = jalr(ctx, 0xBFC0718Cu, RA, T2);  // B(34h)
        addiu(ctx, T1, ZERO, 0x34);
        PSX_CALL(t);
    }
PSX_LABEL(BFC07194):
    PSX_BIOS_BLOCK(BFC07194, 2);
    {
        const bool t = blez(ctx, V0);            // nothing read (or a failed read): the defaults
        lui(ctx, V1, 1);
        PSX_BRANCH(t, BFC06F88, 0xBFC0719Cu);
    }
PSX_LABEL(BFC0719C):                             // terminator, close
    PSX_BIOS_BLOCK(BFC0719C, 6);
    addu(ctx, V1, V1, V0);
    sb(ctx, 0xBFC071A0u, ZERO, V1, (s32)kHeader - 0x10000);
    bios_lw(ctx, 0xBFC071A4u, A0, SP, 0x58);
    addiu(ctx, T2, ZERO, 0xB0);
    {
        const u32 t = jalr(ctx, 0xBFC071ACu, RA, T2);  // B(36h)
        addiu(ctx, T1, ZERO, 0x36);
        PSX_CALL(t);
    }
PSX_LABEL(BFC071B4):                             // arm 0x390
    PSX_BIOS_BLOCK(BFC071B4, 3);
    lui(ctx, A0, 1);
    jal(ctx, 0xBFC071B8u);
    addiu(ctx, A0, A0, (s32)kErrorContext - 0x10000);
    PSX_CALL(kSetjmp);
PSX_LABEL(BFC071C0):
    PSX_BIOS_BLOCK(BFC071C0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, A0, ZERO, 0x390);
        PSX_BRANCH(t, BFC06ED0, 0xBFC071C8u);
    }
PSX_LABEL(BFC071C8):                             // the stack word 0 before parsing; the counts keep
    PSX_BIOS_BLOCK(BFC071C8, 5);                 // their defaults unless their keys set them
    la(ctx, A0, kConfig + 8);
    move(ctx, A1, ZERO);
    jal(ctx, 0xBFC071D4u);
    addiu(ctx, A2, ZERO, 4);
    PSX_CALL(kMemset);
PSX_LABEL(BFC071DC):
    PSX_BIOS_BLOCK(BFC071DC, 7);
    lui(ctx, V0, 1);
    sb(ctx, 0xBFC071E0u, ZERO, V0, (s32)kBootPath - 0x10000);
    sb(ctx, 0xBFC071E4u, ZERO, ZERO, (s32)kArgs);
    addiu(ctx, A0, V0, (s32)kConfig - 0x10000);
    lui(ctx, A1, (kKeyThreads + 0x8000u) >> 16);
    jal(ctx, 0xBFC071F0u);
    addiu(ctx, A1, A1, (s32)(s16)(kKeyThreads & 0xFFFFu));
    PSX_CALL(kKeyParser);
PSX_LABEL(BFC071F8):
    PSX_BIOS_BLOCK(BFC071F8, 5);
    la(ctx, A0, kConfig + 4);
    lui(ctx, A1, (kKeyEvents + 0x8000u) >> 16);
    jal(ctx, 0xBFC07204u);
    addiu(ctx, A1, A1, (s32)(s16)(kKeyEvents & 0xFFFFu));
    PSX_CALL(kKeyParser);
PSX_LABEL(BFC0720C):
    PSX_BIOS_BLOCK(BFC0720C, 5);
    la(ctx, A0, kConfig + 8);
    lui(ctx, A1, (kKeyStack + 0x8000u) >> 16);
    jal(ctx, 0xBFC07218u);
    addiu(ctx, A1, A1, (s32)(s16)(kKeyStack & 0xFFFFu));
    PSX_CALL(kKeyParser);
PSX_LABEL(BFC07220):                             // the line search: s0 = p, t1 = LF, t2 = CR
    PSX_BIOS_BLOCK(BFC07220, 6);
    ori(ctx, S0, ZERO, kHeader);
    addiu(ctx, T1, ZERO, 0x0A);
    addiu(ctx, T2, ZERO, 0x0D);
    la(ctx, A1, kKeyBoot);
    addiu(ctx, A2, ZERO, 4);
PSX_LABEL(BFC07238):                             // a line start: the boot key?
    PSX_BIOS_BLOCK(BFC07238, 2);
    jal(ctx, 0xBFC07238u);
    move(ctx, A0, S0);
    PSX_CALL(kStrncmp);
PSX_LABEL(BFC07240):
    PSX_BIOS_BLOCK(BFC07240, 2);
    {
        const bool t = beq(ctx, V0, ZERO);       // the key: t0 = q past it
        addiu(ctx, T0, S0, 4);
        PSX_BRANCH(t, BFC0726C, 0xBFC07248u);
    }
PSX_LABEL(BFC07248):                             // not the key: on to the next line start
    PSX_BIOS_BLOCK(BFC07248, 2);
    lb(ctx, V0, S0, 0);
    addiu(ctx, S0, S0, 1);
PSX_LABEL(BFC07250):
    PSX_BIOS_BLOCK(BFC07250, 4);
    xor_(ctx, V1, V0, T1);
    sltiu(ctx, V1, V1, 1);
    {
        const bool t = beq(ctx, V0, ZERO);       // the text's end: no boot line
        xor_(ctx, A3, V0, T2);
        PSX_BRANCH(t, BFC06FC0, 0xBFC07260u);
    }
PSX_LABEL(BFC07260):
    PSX_BIOS_BLOCK(BFC07260, 3);
    sltiu(ctx, A3, A3, 1);
    j(ctx);
    or_(ctx, V1, V1, A3);                        // a line end
    PSX_GOTO(BFC0737C);
PSX_LABEL(BFC0726C):                             // blanks, then '=' (anything else, the text's
    PSX_BIOS_BLOCK(BFC0726C, 4);                 // end too, gives up)
    lb(ctx, T3, T0, 0);
    addiu(ctx, T0, T0, 1);
    jal(ctx, 0xBFC07274u);
    move(ctx, A0, T3);
    PSX_CALL(kIsSpace);
PSX_LABEL(BFC0727C):
    PSX_BIOS_BLOCK(BFC0727C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, V0, ZERO, 0x3D);
        PSX_BRANCH(t, BFC0726C, 0xBFC07284u);
    }
PSX_LABEL(BFC07284):
    PSX_BIOS_BLOCK(BFC07284, 2);
    {
        const bool t = bne(ctx, T3, V0);         // give up: empty path and arguments
        ori(ctx, T6, ZERO, 0x2401);              // the mask of 0x00, 0x0A and 0x0D
        PSX_BRANCH(t, BFC06FC0, 0xBFC0728Cu);
    }
PSX_LABEL(BFC0728C):                             // the path into 0xADD8: t4 = position, t5 = stored
    PSX_BIOS_BLOCK(BFC0728C, 2);
    ori(ctx, T4, ZERO, kBootPath);
    move(ctx, T5, ZERO);
PSX_LABEL(BFC07294):
    PSX_BIOS_BLOCK(BFC07294, 2);
    lb(ctx, T3, T0, 0);
    addiu(ctx, T0, T0, 1);
PSX_LABEL(BFC0729C):
    PSX_BIOS_BLOCK(BFC0729C, 2);
    {
        const bool t = beq(ctx, T5, ZERO);       // nothing stored yet: white space is skipped
        move(ctx, A0, T3);
        PSX_BRANCH(t, BFC072E8, 0xBFC072A4u);
    }
PSX_LABEL(BFC072A4):
    PSX_BIOS_BLOCK(BFC072A4, 2);
    {
        const bool t = beq(ctx, T3, T1);         // 0x0A: the path ends, no arguments
        ori(ctx, V1, ZERO, kBootPath + 127);
        PSX_BRANCH(t, BFC07300, 0xBFC072ACu);
    }
PSX_LABEL(BFC072AC):
    PSX_BIOS_BLOCK(BFC072AC, 3);
    addiu(ctx, V0, ZERO, 0x09);
    {
        const bool t = beq(ctx, T3, T2);         // 0x0D
        addiu(ctx, A0, ZERO, 0x38A);
        PSX_BRANCH(t, BFC07300, 0xBFC072B8u);
    }
PSX_LABEL(BFC072B8):
    PSX_BIOS_BLOCK(BFC072B8, 2);
    {
        const bool t = beq(ctx, T3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC07300, 0xBFC072C0u);
    }
PSX_LABEL(BFC072C0):
    PSX_BIOS_BLOCK(BFC072C0, 2);
    {
        const bool t = beq(ctx, T3, V0);         // tab: the arguments follow
        sb(ctx, 0xBFC072C4u, ZERO, T4, 0);       // the terminator (an appended byte replaces it)
        PSX_BRANCH(t, BFC0730C, 0xBFC072C8u);
    }
PSX_LABEL(BFC072C8):
    PSX_BIOS_BLOCK(BFC072C8, 4);
    addiu(ctx, V0, ZERO, 0x20);
    addiu(ctx, T5, ZERO, 1);                     // stored (white space here follows a stored byte)
    {
        const bool t = beq(ctx, T3, V0);         // space
        nop(ctx);
        PSX_BRANCH(t, BFC0730C, 0xBFC072D8u);
    }
PSX_LABEL(BFC072D8):                             // a 128th character: the path does not fit
    PSX_BIOS_BLOCK(BFC072D8, 2);
    {
        const bool t = beq(ctx, T4, V1);
        addiu(ctx, T4, T4, 1);
        PSX_BRANCH(t, BFC06ED0, 0xBFC072E0u);
    }
PSX_LABEL(BFC072E0):                             // append
    PSX_BIOS_BLOCK(BFC072E0, 2);
    j(ctx);
    sb(ctx, 0xBFC072E4u, T3, T4, -1);
    PSX_GOTO(BFC07294);
PSX_LABEL(BFC072E8):                             // white space before the first character?
    PSX_BIOS_BLOCK(BFC072E8, 2);
    jal(ctx, 0xBFC072E8u);
    nop(ctx);
    PSX_CALL(kIsSpace);
PSX_LABEL(BFC072F0):
    PSX_BIOS_BLOCK(BFC072F0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC07294, 0xBFC072F8u);
    }
PSX_LABEL(BFC072F8):
    PSX_BIOS_BLOCK(BFC072F8, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC072A4);
PSX_LABEL(BFC07300):                             // path end without arguments
    PSX_BIOS_BLOCK(BFC07300, 3);
    sb(ctx, 0xBFC07300u, ZERO, T4, 0);
    j(ctx);
    ori(ctx, T4, ZERO, kArgs);
    PSX_GOTO(BFC07314);
PSX_LABEL(BFC0730C):                             // path end, the arguments follow
    PSX_BIOS_BLOCK(BFC0730C, 2);
    j(ctx);
    ori(ctx, T4, ZERO, kArgs);
    PSX_GOTO(BFC07344);
PSX_LABEL(BFC07314):                             // the arguments' terminator, then the two reports
    PSX_BIOS_BLOCK(BFC07314, 6);
    sb(ctx, 0xBFC07314u, ZERO, T4, 0);
    la(ctx, A0, kFmtBootPath);
    lui(ctx, A1, 1);
    jal(ctx, 0xBFC07324u);
    addiu(ctx, A1, A1, (s32)kBootPath - 0x10000);
    PSX_CALL(kPrintf);
PSX_LABEL(BFC0732C):
    PSX_BIOS_BLOCK(BFC0732C, 4);
    la(ctx, A0, kFmtArgs);
    jal(ctx, 0xBFC07334u);
    ori(ctx, A1, ZERO, kArgs);
    PSX_CALL(kPrintf);
PSX_LABEL(BFC0733C):
    PSX_BIOS_BLOCK(BFC0733C, 2);
    j(ctx);
    lui(ctx, A0, 1);
    PSX_GOTO(BFC06FC4);
PSX_LABEL(BFC07344):                             // arguments: to 0x00, 0x0A or 0x0D, at most 127 bytes
    PSX_BIOS_BLOCK(BFC07344, 4);
    lb(ctx, T3, T0, 0);
    addiu(ctx, T0, T0, 1);
    andi(ctx, V0, T3, 0xFF);
    sltiu(ctx, V1, V0, 14);
PSX_LABEL(BFC07354):
    PSX_BIOS_BLOCK(BFC07354, 7);
    srlv(ctx, A3, T6, V0);
    and_(ctx, V1, V1, A3);                       // a line end or the text's end
    xori(ctx, V0, T4, 0x1FF);
    sltiu(ctx, V0, V0, 1);                       // the last position
    or_(ctx, V1, V1, V0);
    {
        const bool t = bne(ctx, V1, ZERO);
        sb(ctx, 0xBFC0736Cu, T3, T4, 0);         // replaced by the terminator at the end
        PSX_BRANCH(t, BFC07314, 0xBFC07370u);
    }
PSX_LABEL(BFC07370):
    PSX_BIOS_BLOCK(BFC07370, 3);
    nop(ctx);
    j(ctx);
    addiu(ctx, T4, T4, 1);
    PSX_GOTO(BFC07344);
PSX_LABEL(BFC0737C):                             // the line search on: a line end starts a line
    PSX_BIOS_BLOCK(BFC0737C, 2);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, BFC07248, 0xBFC07384u);
    }
PSX_LABEL(BFC07384):
    PSX_BIOS_BLOCK(BFC07384, 3);
    nop(ctx);
    j(ctx);
    nop(ctx);
    PSX_GOTO(BFC07238);
}
