// Device interrupt handler: the verifier of the record at 0x462C. For each of
// the eleven interrupt sources, in the order 2, 9, 1, 10, 8, 0, 4, 5, 6, 7, 3,
// an enabled and pending source delivers its event (spec 0x1000) and, when its
// flag in DeviceInterruptAckFlags (0x650C) is set, is acknowledged in I_STAT.
// It always answers 0. The code from 0x1800 to 0x187F is carried by small
// pieces, each entered by its own address.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

PSX_BIOS_ROUTINE(000016E4, 0x11C) {
    PSX_BIOS_ENTRY(000016E4) {
        PSX_RESUME_AT(BFC1F6E4);
        PSX_RESUME_AT(BFC1F704);
        PSX_RESUME_AT(BFC1F714);
        PSX_RESUME_AT(BFC1F718);
        PSX_RESUME_AT(BFC1F734);
        PSX_RESUME_AT(BFC1F754);
        PSX_RESUME_AT(BFC1F764);
        PSX_RESUME_AT(BFC1F784);
        PSX_RESUME_AT(BFC1F7A4);
        PSX_RESUME_AT(BFC1F7B4);
        PSX_RESUME_AT(BFC1F7B8);
        PSX_RESUME_AT(BFC1F6F0);
        PSX_RESUME_AT(BFC1F740);
        PSX_RESUME_AT(BFC1F790);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x16E4u, 3);
    addiu(ctx, SP, SP, -24);                    // 16E4
    sw(ctx, 0x16E8u, S0, SP, 16);
    sw(ctx, 0x16ECu, RA, SP, 20);
    // CD-ROM: bit 2, class 0xF0000003, flag 0x6514
    PSX_KERNEL_BLOCK(0x16F0u, 1);
    lui(ctx, S0, 0xBF80);                       // 16F0
    PSX_KERNEL_BLOCK(0x16F4u, 7);
    lw(ctx, V0, S0, 0x1074);                    // 16F4 I_MASK
    lw(ctx, V1, S0, 0x1070);                    // 16F8 I_STAT
    nop(ctx);
    and_(ctx, V0, V0, V1);
    andi(ctx, V0, V0, 0x0004);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1708 not enabled and pending
        addiu(ctx, A1, ZERO, 0x1000);           // 170C
        PSX_BRANCH_AT(t, BFC1F718, 0x1744u, 0x1710u);
    }
PSX_LABEL(BFC1F6E4):
    PSX_KERNEL_BLOCK(0x1710u, 3);
    lui(ctx, A0, 0xF000);                       // 1710
    jal(ctx, 0x1714u);                          // 1714 deliver
    addiu(ctx, A0, A0, 0x3);                    // 1718
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1F6F0):
    PSX_KERNEL_BLOCK(0x171Cu, 5);
    lui(ctx, V0, 0);                            // 171C
    lw(ctx, V0, V0, 0x6514);                    // 1720 the flag
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1728 leave the bit pending
        nop(ctx);
        PSX_BRANCH_AT(t, BFC1F714, 0x1740u, 0x1730u);
    }
PSX_LABEL(BFC1F704):
    PSX_KERNEL_BLOCK(0x1730u, 4);
    lw(ctx, V0, S0, 0x1070);                    // 1730 acknowledge
    addiu(ctx, V1, ZERO, -5);
    and_(ctx, V0, V0, V1);
    sw(ctx, 0x173Cu, V0, S0, 0x1070);
    // SPU: bit 9, class 0xF0000009, flag 0x6530
PSX_LABEL(BFC1F714):
    PSX_KERNEL_BLOCK(0x1740u, 1);
    lui(ctx, S0, 0xBF80);                       // 1740
PSX_LABEL(BFC1F718):
    PSX_KERNEL_BLOCK(0x1744u, 7);
    lw(ctx, V0, S0, 0x1074);                    // 1744 I_MASK
    lw(ctx, V1, S0, 0x1070);                    // 1748 I_STAT
    nop(ctx);
    and_(ctx, V0, V0, V1);
    andi(ctx, V0, V0, 0x0200);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1758 not enabled and pending
        addiu(ctx, A1, ZERO, 0x1000);           // 175C
        PSX_BRANCH_AT(t, BFC1F764, 0x1790u, 0x1760u);
    }
PSX_LABEL(BFC1F734):
    PSX_KERNEL_BLOCK(0x1760u, 3);
    lui(ctx, A0, 0xF000);                       // 1760
    jal(ctx, 0x1764u);                          // 1764 deliver
    addiu(ctx, A0, A0, 0x9);                    // 1768
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1F740):
    PSX_KERNEL_BLOCK(0x176Cu, 5);
    lui(ctx, V0, 0);                            // 176C
    lw(ctx, V0, V0, 0x6530);                    // 1770 the flag
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1778 leave the bit pending
        nop(ctx);
        PSX_BRANCH_AT(t, BFC1F764, 0x1790u, 0x1780u);
    }
PSX_LABEL(BFC1F754):
    PSX_KERNEL_BLOCK(0x1780u, 4);
    lw(ctx, V0, S0, 0x1070);                    // 1780 acknowledge
    addiu(ctx, V1, ZERO, -513);
    and_(ctx, V0, V0, V1);
    sw(ctx, 0x178Cu, V0, S0, 0x1070);
    // GPU: bit 1, class 0xF0000002, flag 0x6510
PSX_LABEL(BFC1F764):
    PSX_KERNEL_BLOCK(0x1790u, 1);
    lui(ctx, S0, 0xBF80);                       // 1790
    PSX_KERNEL_BLOCK(0x1794u, 7);
    lw(ctx, V0, S0, 0x1074);                    // 1794 I_MASK
    lw(ctx, V1, S0, 0x1070);                    // 1798 I_STAT
    nop(ctx);
    and_(ctx, V0, V0, V1);
    andi(ctx, V0, V0, 0x0002);
    {
        const bool t = beq(ctx, V0, ZERO);      // 17A8 not enabled and pending
        addiu(ctx, A1, ZERO, 0x1000);           // 17AC
        PSX_BRANCH_AT(t, BFC1F7B8, 0x17E4u, 0x17B0u);
    }
PSX_LABEL(BFC1F784):
    PSX_KERNEL_BLOCK(0x17B0u, 3);
    lui(ctx, A0, 0xF000);                       // 17B0
    jal(ctx, 0x17B4u);                          // 17B4 deliver
    addiu(ctx, A0, A0, 0x2);                    // 17B8
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1F790):
    PSX_KERNEL_BLOCK(0x17BCu, 5);
    lui(ctx, V0, 0);                            // 17BC
    lw(ctx, V0, V0, 0x6510);                    // 17C0 the flag
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);      // 17C8 leave the bit pending
        nop(ctx);
        PSX_BRANCH_AT(t, BFC1F7B4, 0x17E0u, 0x17D0u);
    }
PSX_LABEL(BFC1F7A4):
    PSX_KERNEL_BLOCK(0x17D0u, 4);
    lw(ctx, V0, S0, 0x1070);                    // 17D0 acknowledge
    addiu(ctx, V1, ZERO, -3);
    and_(ctx, V0, V0, V1);
    sw(ctx, 0x17DCu, V0, S0, 0x1070);
PSX_LABEL(BFC1F7B4):
    PSX_KERNEL_BLOCK(0x17E0u, 1);
    lui(ctx, S0, 0xBF80);                       // 17E0
PSX_LABEL(BFC1F7B8):
    PSX_KERNEL_BLOCK(0x17E4u, 7);
    lw(ctx, V0, S0, 0x1074);                    // 17E4 I_MASK
    lw(ctx, V1, S0, 0x1070);                    // 17E8 I_STAT
    nop(ctx);
    and_(ctx, V0, V0, V1);
    andi(ctx, V0, V0, 0x0400);
    {
        const bool t = beq(ctx, V0, ZERO);      // 17F8 PIO not enabled and pending
        addiu(ctx, A1, ZERO, 0x1000);           // 17FC
        PSX_JUMP_TO(t ? 0x1830u : 0x1800u);
    }
}

PSX_BIOS_ROUTINE(00001800, 0x4) {
    enter_bios(ctx, 0x1800u);
    PSX_KERNEL_BLOCK(0x1800u, 1);
    lui(ctx, A0, 0xF000);
    PSX_FALLTHROUGH_BIOS(0x1804u);
}

PSX_BIOS_ROUTINE(00001804, 0x4) {
    enter_bios(ctx, 0x1804u);
    PSX_KERNEL_BLOCK(0x1804u, 2);               // the call and its delay slot at 1808
    jal(ctx, 0x1804u);
    addiu(ctx, A0, A0, 0xA);
    PSX_CALL(0x2610u);
}

PSX_BIOS_ROUTINE(00001808, 0x4) {
    enter_bios(ctx, 0x1808u);
    PSX_KERNEL_BLOCK(0x1808u, 1);
    addiu(ctx, A0, A0, 0xA);
    PSX_FALLTHROUGH_BIOS(0x180Cu);
}

PSX_BIOS_ROUTINE(0000180C, 0x4) {
    enter_bios(ctx, 0x180Cu);
    PSX_KERNEL_BLOCK(0x180Cu, 1);
    lui(ctx, V0, 0);
    PSX_FALLTHROUGH_BIOS(0x1810u);
}

PSX_BIOS_ROUTINE(00001810, 0x4) {
    enter_bios(ctx, 0x1810u);
    PSX_KERNEL_BLOCK(0x1810u, 1);
    lw(ctx, V0, V0, 0x6534);
    PSX_FALLTHROUGH_BIOS(0x1814u);
}

PSX_BIOS_ROUTINE(00001814, 0x4) {
    enter_bios(ctx, 0x1814u);
    PSX_KERNEL_BLOCK(0x1814u, 1);
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x1818u);
}

PSX_BIOS_ROUTINE(00001818, 0x8) {
    enter_bios(ctx, 0x1818u);
    PSX_KERNEL_BLOCK(0x1818u, 2);
    const bool t = beq(ctx, V0, ZERO);
    nop(ctx);
    PSX_JUMP_TO(t ? 0x1830u : 0x1820u);
}

PSX_BIOS_ROUTINE(00001820, 0x10) {
    enter_bios(ctx, 0x1820u);
    PSX_KERNEL_BLOCK(0x1820u, 4);
    lw(ctx, V0, S0, 0x1070);
    addiu(ctx, V1, ZERO, -0x401);
    and_(ctx, V0, V0, V1);
    sw(ctx, 0x182Cu, V0, S0, 0x1070);
    PSX_FALLTHROUGH_BIOS(0x1830u);
}

PSX_BIOS_ROUTINE(00001830, 0x4) {
    enter_bios(ctx, 0x1830u);
    PSX_KERNEL_BLOCK(0x1830u, 1);
    lui(ctx, S0, 0xBF80);
    PSX_FALLTHROUGH_BIOS(0x1834u);
}

PSX_BIOS_ROUTINE(00001834, 0x4) {
    enter_bios(ctx, 0x1834u);
    PSX_KERNEL_BLOCK(0x1834u, 1);
    lw(ctx, V0, S0, 0x1074);
    PSX_FALLTHROUGH_BIOS(0x1838u);
}

PSX_BIOS_ROUTINE(00001838, 0x8) {
    enter_bios(ctx, 0x1838u);
    PSX_KERNEL_BLOCK(0x1838u, 2);
    lw(ctx, V1, S0, 0x1070);
    nop(ctx);
    PSX_FALLTHROUGH_BIOS(0x1840u);
}

PSX_BIOS_ROUTINE(00001840, 0x4) {
    enter_bios(ctx, 0x1840u);
    PSX_KERNEL_BLOCK(0x1840u, 1);
    and_(ctx, V0, V0, V1);
    PSX_FALLTHROUGH_BIOS(0x1844u);
}

PSX_BIOS_ROUTINE(00001844, 0x4) {
    enter_bios(ctx, 0x1844u);
    PSX_KERNEL_BLOCK(0x1844u, 1);
    andi(ctx, V0, V0, 0x100);
    PSX_FALLTHROUGH_BIOS(0x1848u);
}

PSX_BIOS_ROUTINE(00001848, 0x8) {
    enter_bios(ctx, 0x1848u);
    PSX_KERNEL_BLOCK(0x1848u, 2);
    const bool t = beq(ctx, V0, ZERO);
    addiu(ctx, A1, ZERO, 0x1000);
    PSX_JUMP_TO(t ? 0x1884u : 0x1850u);
}

PSX_BIOS_ROUTINE(00001850, 0x10) {
    PSX_BIOS_ENTRY(00001850) {
        PSX_RESUME_AT(BFC1F830);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1850u, 3);
    lui(ctx, A0, 0xF000);
    jal(ctx, 0x1854u);
    ori(ctx, A0, A0, 0xB);
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1F830):
    PSX_KERNEL_BLOCK(0x185Cu, 1);
    move(ctx, V0, ZERO);
    PSX_FALLTHROUGH_BIOS(0x1860u);
}

PSX_BIOS_ROUTINE(00001860, 0x10) {
    enter_bios(ctx, 0x1860u);
    PSX_KERNEL_BLOCK(0x1860u, 4);
    lw(ctx, V0, ZERO, 0x652C);
    nop(ctx);
    const bool t = beq(ctx, V0, ZERO);
    nop(ctx);
    PSX_JUMP_TO(t ? 0x1880u : 0x1870u);
}

PSX_BIOS_ROUTINE(00001870, 0x8) {
    enter_bios(ctx, 0x1870u);
    PSX_KERNEL_BLOCK(0x1870u, 2);
    lw(ctx, V0, S0, 0x1070);
    addiu(ctx, V1, ZERO, -0x101);
    PSX_FALLTHROUGH_BIOS(0x1878u);
}

PSX_BIOS_ROUTINE(00001878, 0x8) {
    enter_bios(ctx, 0x1878u);
    PSX_KERNEL_BLOCK(0x1878u, 2);
    and_(ctx, V0, V0, V1);
    sw(ctx, 0x187Cu, V0, S0, 0x1070);
    PSX_FALLTHROUGH_BIOS(0x1880u);
}

PSX_BIOS_ROUTINE(00001880, 0x1F4) {
    PSX_BIOS_ENTRY(00001880) {
        PSX_RESUME_AT(BFC1F858);
        PSX_RESUME_AT(BFC1F874);
        PSX_RESUME_AT(BFC1F880);
        PSX_RESUME_AT(BFC1F894);
        PSX_RESUME_AT(BFC1F8A4);
        PSX_RESUME_AT(BFC1F8C4);
        PSX_RESUME_AT(BFC1F8D0);
        PSX_RESUME_AT(BFC1F8E4);
        PSX_RESUME_AT(BFC1F8F4);
        PSX_RESUME_AT(BFC1F8F8);
        PSX_RESUME_AT(BFC1F914);
        PSX_RESUME_AT(BFC1F920);
        PSX_RESUME_AT(BFC1F934);
        PSX_RESUME_AT(BFC1F944);
        PSX_RESUME_AT(BFC1F964);
        PSX_RESUME_AT(BFC1F970);
        PSX_RESUME_AT(BFC1F984);
        PSX_RESUME_AT(BFC1F994);
        PSX_RESUME_AT(BFC1F998);
        PSX_RESUME_AT(BFC1F9B4);
        PSX_RESUME_AT(BFC1F9C0);
        PSX_RESUME_AT(BFC1F9D4);
        PSX_RESUME_AT(BFC1F9E4);
        PSX_RESUME_AT(BFC1FA04);
        PSX_RESUME_AT(BFC1FA10);
        PSX_RESUME_AT(BFC1FA24);
        PSX_RESUME_AT(BFC1FA34);
        PSX_BIOS_RESUME_DEFAULT();
    }
    // VBlank: bit 0, class 0xF0000001, flag 0x650C
    PSX_KERNEL_BLOCK(0x1880u, 1);
    lui(ctx, S0, 0xBF80);                       // 1880
PSX_LABEL(BFC1F858):
    PSX_KERNEL_BLOCK(0x1884u, 7);
    lw(ctx, V0, S0, 0x1074);                    // 1884 I_MASK
    lw(ctx, V1, S0, 0x1070);                    // 1888 I_STAT
    nop(ctx);
    and_(ctx, V0, V0, V1);
    andi(ctx, V0, V0, 0x0001);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1898 not enabled and pending
        addiu(ctx, A1, ZERO, 0x1000);           // 189C
        PSX_BRANCH_AT(t, BFC1F8A4, 0x18D0u, 0x18A0u);
    }
PSX_LABEL(BFC1F874):
    PSX_KERNEL_BLOCK(0x18A0u, 3);
    lui(ctx, A0, 0xF000);                       // 18A0
    jal(ctx, 0x18A4u);                          // 18A4 deliver
    addiu(ctx, A0, A0, 0x1);                    // 18A8
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1F880):
    PSX_KERNEL_BLOCK(0x18ACu, 5);
    lui(ctx, V0, 0);                            // 18AC
    lw(ctx, V0, V0, 0x650C);                    // 18B0 the flag
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);      // 18B8 leave the bit pending
        nop(ctx);
        PSX_BRANCH_AT(t, BFC1F8A4, 0x18D0u, 0x18C0u);
    }
PSX_LABEL(BFC1F894):
    PSX_KERNEL_BLOCK(0x18C0u, 4);
    lw(ctx, V0, S0, 0x1070);                    // 18C0 acknowledge
    addiu(ctx, V1, ZERO, -2);
    and_(ctx, V0, V0, V1);
    sw(ctx, 0x18CCu, V0, S0, 0x1070);
    // timer 0: bit 4, class 0xF0000005, flag 0x651C
PSX_LABEL(BFC1F8A4):
    PSX_KERNEL_BLOCK(0x18D0u, 1);
    lui(ctx, S0, 0xBF80);                       // 18D0
    PSX_KERNEL_BLOCK(0x18D4u, 7);
    lw(ctx, V0, S0, 0x1074);                    // 18D4 I_MASK
    lw(ctx, V1, S0, 0x1070);                    // 18D8 I_STAT
    nop(ctx);
    and_(ctx, V0, V0, V1);
    andi(ctx, V0, V0, 0x0010);
    {
        const bool t = beq(ctx, V0, ZERO);      // 18E8 not enabled and pending
        addiu(ctx, A1, ZERO, 0x1000);           // 18EC
        PSX_BRANCH_AT(t, BFC1F8F8, 0x1924u, 0x18F0u);
    }
PSX_LABEL(BFC1F8C4):
    PSX_KERNEL_BLOCK(0x18F0u, 3);
    lui(ctx, A0, 0xF000);                       // 18F0
    jal(ctx, 0x18F4u);                          // 18F4 deliver
    addiu(ctx, A0, A0, 0x5);                    // 18F8
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1F8D0):
    PSX_KERNEL_BLOCK(0x18FCu, 5);
    lui(ctx, V0, 0);                            // 18FC
    lw(ctx, V0, V0, 0x651C);                    // 1900 the flag
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1908 leave the bit pending
        nop(ctx);
        PSX_BRANCH_AT(t, BFC1F8F4, 0x1920u, 0x1910u);
    }
PSX_LABEL(BFC1F8E4):
    PSX_KERNEL_BLOCK(0x1910u, 4);
    lw(ctx, V0, S0, 0x1070);                    // 1910 acknowledge
    addiu(ctx, V1, ZERO, -17);
    and_(ctx, V0, V0, V1);
    sw(ctx, 0x191Cu, V0, S0, 0x1070);
    // timer 1: bit 5, class 0xF0000006, flag 0x6520
PSX_LABEL(BFC1F8F4):
    PSX_KERNEL_BLOCK(0x1920u, 1);
    lui(ctx, S0, 0xBF80);                       // 1920
PSX_LABEL(BFC1F8F8):
    PSX_KERNEL_BLOCK(0x1924u, 7);
    lw(ctx, V0, S0, 0x1074);                    // 1924 I_MASK
    lw(ctx, V1, S0, 0x1070);                    // 1928 I_STAT
    nop(ctx);
    and_(ctx, V0, V0, V1);
    andi(ctx, V0, V0, 0x0020);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1938 not enabled and pending
        addiu(ctx, A1, ZERO, 0x1000);           // 193C
        PSX_BRANCH_AT(t, BFC1F944, 0x1970u, 0x1940u);
    }
PSX_LABEL(BFC1F914):
    PSX_KERNEL_BLOCK(0x1940u, 3);
    lui(ctx, A0, 0xF000);                       // 1940
    jal(ctx, 0x1944u);                          // 1944 deliver
    addiu(ctx, A0, A0, 0x6);                    // 1948
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1F920):
    PSX_KERNEL_BLOCK(0x194Cu, 5);
    lui(ctx, V0, 0);                            // 194C
    lw(ctx, V0, V0, 0x6520);                    // 1950 the flag
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1958 leave the bit pending
        nop(ctx);
        PSX_BRANCH_AT(t, BFC1F944, 0x1970u, 0x1960u);
    }
PSX_LABEL(BFC1F934):
    PSX_KERNEL_BLOCK(0x1960u, 4);
    lw(ctx, V0, S0, 0x1070);                    // 1960 acknowledge
    addiu(ctx, V1, ZERO, -33);
    and_(ctx, V0, V0, V1);
    sw(ctx, 0x196Cu, V0, S0, 0x1070);
    // timer 2: bit 6, class 0xF0000006, flag 0x6524
PSX_LABEL(BFC1F944):
    PSX_KERNEL_BLOCK(0x1970u, 1);
    lui(ctx, S0, 0xBF80);                       // 1970
    PSX_KERNEL_BLOCK(0x1974u, 7);
    lw(ctx, V0, S0, 0x1074);                    // 1974 I_MASK
    lw(ctx, V1, S0, 0x1070);                    // 1978 I_STAT
    nop(ctx);
    and_(ctx, V0, V0, V1);
    andi(ctx, V0, V0, 0x0040);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1988 not enabled and pending
        addiu(ctx, A1, ZERO, 0x1000);           // 198C
        PSX_BRANCH_AT(t, BFC1F998, 0x19C4u, 0x1990u);
    }
PSX_LABEL(BFC1F964):
    PSX_KERNEL_BLOCK(0x1990u, 3);
    lui(ctx, A0, 0xF000);                       // 1990
    jal(ctx, 0x1994u);                          // 1994 deliver
    addiu(ctx, A0, A0, 0x6);                    // 1998
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1F970):
    PSX_KERNEL_BLOCK(0x199Cu, 5);
    lui(ctx, V0, 0);                            // 199C
    lw(ctx, V0, V0, 0x6524);                    // 19A0 the flag
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);      // 19A8 leave the bit pending
        nop(ctx);
        PSX_BRANCH_AT(t, BFC1F994, 0x19C0u, 0x19B0u);
    }
PSX_LABEL(BFC1F984):
    PSX_KERNEL_BLOCK(0x19B0u, 4);
    lw(ctx, V0, S0, 0x1070);                    // 19B0 acknowledge
    addiu(ctx, V1, ZERO, -65);
    and_(ctx, V0, V0, V1);
    sw(ctx, 0x19BCu, V0, S0, 0x1070);
    // SIO0: bit 7, class 0xF0000008, flag 0x6528
PSX_LABEL(BFC1F994):
    PSX_KERNEL_BLOCK(0x19C0u, 1);
    lui(ctx, S0, 0xBF80);                       // 19C0
PSX_LABEL(BFC1F998):
    PSX_KERNEL_BLOCK(0x19C4u, 7);
    lw(ctx, V0, S0, 0x1074);                    // 19C4 I_MASK
    lw(ctx, V1, S0, 0x1070);                    // 19C8 I_STAT
    nop(ctx);
    and_(ctx, V0, V0, V1);
    andi(ctx, V0, V0, 0x0080);
    {
        const bool t = beq(ctx, V0, ZERO);      // 19D8 not enabled and pending
        addiu(ctx, A1, ZERO, 0x1000);           // 19DC
        PSX_BRANCH_AT(t, BFC1F9E4, 0x1A10u, 0x19E0u);
    }
PSX_LABEL(BFC1F9B4):
    PSX_KERNEL_BLOCK(0x19E0u, 3);
    lui(ctx, A0, 0xF000);                       // 19E0
    jal(ctx, 0x19E4u);                          // 19E4 deliver
    addiu(ctx, A0, A0, 0x8);                    // 19E8
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1F9C0):
    PSX_KERNEL_BLOCK(0x19ECu, 5);
    lui(ctx, V0, 0);                            // 19EC
    lw(ctx, V0, V0, 0x6528);                    // 19F0 the flag
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);      // 19F8 leave the bit pending
        nop(ctx);
        PSX_BRANCH_AT(t, BFC1F9E4, 0x1A10u, 0x1A00u);
    }
PSX_LABEL(BFC1F9D4):
    PSX_KERNEL_BLOCK(0x1A00u, 4);
    lw(ctx, V0, S0, 0x1070);                    // 1A00 acknowledge
    addiu(ctx, V1, ZERO, -129);
    and_(ctx, V0, V0, V1);
    sw(ctx, 0x1A0Cu, V0, S0, 0x1070);
    // DMA: bit 3, class 0xF0000004, flag 0x6518
PSX_LABEL(BFC1F9E4):
    PSX_KERNEL_BLOCK(0x1A10u, 1);
    lui(ctx, S0, 0xBF80);                       // 1A10
    PSX_KERNEL_BLOCK(0x1A14u, 7);
    lw(ctx, V0, S0, 0x1074);                    // 1A14 I_MASK
    lw(ctx, V1, S0, 0x1070);                    // 1A18 I_STAT
    nop(ctx);
    and_(ctx, V0, V0, V1);
    andi(ctx, V0, V0, 0x0008);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1A28 not enabled and pending
        addiu(ctx, A1, ZERO, 0x1000);           // 1A2C
        PSX_BRANCH_AT(t, BFC1FA34, 0x1A60u, 0x1A30u);
    }
PSX_LABEL(BFC1FA04):
    PSX_KERNEL_BLOCK(0x1A30u, 3);
    lui(ctx, A0, 0xF000);                       // 1A30
    jal(ctx, 0x1A34u);                          // 1A34 deliver
    addiu(ctx, A0, A0, 0x4);                    // 1A38
    PSX_CALL(0x2610u);
PSX_LABEL(BFC1FA10):
    PSX_KERNEL_BLOCK(0x1A3Cu, 5);
    lui(ctx, V0, 0);                            // 1A3C
    lw(ctx, V0, V0, 0x6518);                    // 1A40 the flag
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);      // 1A48 leave the bit pending
        nop(ctx);
        PSX_BRANCH_AT(t, BFC1FA34, 0x1A60u, 0x1A50u);
    }
PSX_LABEL(BFC1FA24):
    PSX_KERNEL_BLOCK(0x1A50u, 4);
    lw(ctx, V0, S0, 0x1070);                    // 1A50 acknowledge
    addiu(ctx, V1, ZERO, -9);
    and_(ctx, V0, V0, V1);
    sw(ctx, 0x1A5Cu, V0, S0, 0x1070);
PSX_LABEL(BFC1FA34):
    PSX_KERNEL_BLOCK(0x1A60u, 5);
    lw(ctx, RA, SP, 20);                        // 1A60
    lw(ctx, S0, SP, 16);
    move(ctx, V0, ZERO);
    const u32 t = jr(ctx, RA);                  // 1A6C
    addiu(ctx, SP, SP, 24);                     // 1A70
    PSX_JUMP_TO(t);
}

// Clears DeviceInterruptAckFlags byte by byte and links the device handler's
// record (0x462C) into chain a0.
PSX_BIOS_ROUTINE(00001CA0, 0x28) {
    PSX_BIOS_ENTRY(00001CA0) {
        PSX_RESUME_AT(BFC1FC84);
        PSX_RESUME_AT(BFC1FC94);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_KERNEL_BLOCK(0x1CA0u, 4);
    addiu(ctx, V0, ZERO, 0x650C);                // 1CA0
    addiu(ctx, V1, ZERO, 0x6538);                // 1CA4
    nop(ctx);                                    // 1CA8
    nop(ctx);                                    // 1CAC
PSX_LABEL(BFC1FC84):
    PSX_KERNEL_BLOCK(0x1CB0u, 4);
    sb(ctx, 0x1CB0u, ZERO, V0, 0);               // 1CB0 loop head
    addiu(ctx, V0, V0, 1);                       // 1CB4
    {
        const bool t = bne(ctx, V0, V1);         // 1CB8
        move(ctx, A1, ZERO);                     // 1CBC
        PSX_BRANCH_AT(t, BFC1FC84, 0x1CB0u, 0x1CC0u);
    }
PSX_LABEL(BFC1FC94):
    PSX_KERNEL_BLOCK(0x1CC0u, 2);
    j(ctx);                                      // 1CC0 insert
    addiu(ctx, A1, A1, 0x462C);                  // 1CC4
    PSX_JUMP_TO(0x1EB8u);
}
PSX_BIOS_SLOT(C, 0x0C);

// Sets the acknowledge flag of interrupt bit a0 to a1. A bit past the eleven
// flags changes nothing.
PSX_BIOS_ROUTINE(00001CC8, 0x18) {
    enter_bios(ctx, 0x1CC8u);
    PSX_KERNEL_BLOCK(0x1CC8u, 5);
    addiu(ctx, V0, ZERO, 0x650C);                // 1CC8
    const bool known = ctx->gpr[A0] <= 10u;
    sll(ctx, A0, A0, 2);                         // 1CCC
    addu(ctx, A0, A0, V0);                       // 1CD0
    const u32 t = jr(ctx, RA);                   // 1CD4
    if (known) sw(ctx, 0x1CD8u, A1, A0, 0);      // 1CD8 (delay slot)
    else psx_cyc_step(ctx, 0);
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(C, 0x0D);
