// The file layer's tables and their small routines: descriptor lookup and
// allocation, device lookup by name and the device list, the path parser, the
// fatal report of an exhausted descriptor table and the error exit.
// Descriptors: 16 x 44 bytes from 0x6238; devices: 10 x 80 bytes from 0x5F18.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Descriptor lookup: a0 below 16 (unsigned) gives 0x6238 + 44 x a0, else 0.
PSX_BIOS_ROUTINE(1FC04304, 0x2C) {
    PSX_BIOS_ENTRY(1FC04304) {
        PSX_RESUME_AT(BFC04310);
        PSX_RESUME_AT(BFC04328);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04304, 3);
    sltiu(ctx, V1, A0, 16);                     // BFC04304
    {
        const bool t = beq(ctx, V1, ZERO);      // BFC04308
        move(ctx, V0, ZERO);                    // BFC0430C
        PSX_BRANCH(t, BFC04328, 0xBFC04310u);
    }
PSX_LABEL(BFC04310):
    PSX_BIOS_BLOCK(BFC04310, 6);
    sll(ctx, V1, A0, 5);                        // BFC04310 32 n
    sll(ctx, V0, A0, 3);                        // BFC04314
    addu(ctx, V1, V1, V0);                      // BFC04318 40 n
    sll(ctx, V0, A0, 2);                        // BFC0431C
    addu(ctx, V1, V1, V0);                      // BFC04320 44 n
    addiu(ctx, V0, V1, 0x6238);                 // BFC04324
PSX_LABEL(BFC04328):
    PSX_BIOS_BLOCK(BFC04328, 2);
    const u32 t = jr(ctx, RA);                  // BFC04328
    nop(ctx);                                   // BFC0432C
    PSX_JUMP_TO(t);
}

// Error exit: the context restore of the boot with the save area 0xAE58 and
// a1 = the value handed back to the saved context; never returns here.
PSX_BIOS_ROUTINE(1FC04330, 0x18) {
    enter_bios(ctx, 0x1FC04330u);
    PSX_BIOS_BLOCK(BFC04330, 6);
    addiu(ctx, SP, SP, -24);                    // BFC04330
    bios_sw(ctx, 0xBFC04334u, RA, SP, 20);      // BFC04334
    move(ctx, A1, A0);                          // BFC04338
    ori(ctx, A0, ZERO, 0xAE58);                 // BFC0433C
    jal(ctx, 0xBFC04340u);                      // BFC04340
    nop(ctx);                                   // BFC04344
    PSX_CALL(0xBFC066ECu);
}

// Fatal report: the ROM message with the caller's a1, then A(B2h) with a0 = 1
// as a tail call.
PSX_BIOS_ROUTINE(1FC04348, 0x2C) {
    PSX_BIOS_ENTRY(1FC04348) {
        PSX_RESUME_AT(BFC0435C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04348, 5);
    addiu(ctx, SP, SP, -24);                    // BFC04348
    bios_sw(ctx, 0xBFC0434Cu, RA, SP, 20);      // BFC0434C
    lui(ctx, A0, 0xBFC1);                       // BFC04350
    jal(ctx, 0xBFC04354u);                      // BFC04354 print forwarder
    addiu(ctx, A0, A0, -0x68C4);                // BFC04358 0xBFC0973C
    PSX_CALL(0xBFC06990u);
PSX_LABEL(BFC0435C):
    PSX_BIOS_BLOCK(BFC0435C, 6);
    bios_lw(ctx, 0xBFC0435Cu, RA, SP, 20);      // BFC0435C
    addiu(ctx, A0, ZERO, 1);                    // BFC04360
    addiu(ctx, T2, ZERO, 0xA0);                 // BFC04364
    addiu(ctx, SP, SP, 24);                     // BFC04368
    const u32 t = jr(ctx, T2);                  // BFC0436C
    addiu(ctx, T1, ZERO, 0xB2);                 // BFC04370
    PSX_JUMP_TO(t);
}

// Descriptor allocation: the first of the sixteen descriptors whose status
// word is 0 (left unmarked), passing over descriptor 15 while a listing (first
// and next file) holds it in 0x4BF4. None free: the fatal report, and 0 if it
// returns.
PSX_BIOS_ROUTINE(1FC04374, 0x5C) {
    PSX_BIOS_ENTRY(1FC04374) {
        PSX_RESUME_AT(BFC04384);
        PSX_RESUME_AT(BFC04394);
        PSX_RESUME_AT(BFC0439C);
        PSX_RESUME_AT(BFC043A8);
        PSX_RESUME_AT(BFC043BC);
        PSX_RESUME_AT(BFC043C0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04374, 4);
    addiu(ctx, SP, SP, -24);                    // BFC04374
    bios_sw(ctx, 0xBFC04378u, RA, SP, 20);      // BFC04378
    addiu(ctx, V0, ZERO, 0x6238);               // BFC0437C
    addiu(ctx, V1, ZERO, 0x64F8);               // BFC04380 the end of the table
PSX_LABEL(BFC04384):
    PSX_BIOS_BLOCK(BFC04384, 4);
    bios_lw(ctx, 0xBFC04384u, T0, V0, 0);       // BFC04384 status
    bios_lw(ctx, 0xBFC04388u, T1, ZERO, 0x4BF4);  // BFC04388 the listing's descriptor
    {
        const bool t = bne(ctx, T0, ZERO);      // BFC0438C in use
        nop(ctx);                               // BFC04390
        PSX_BRANCH(t, BFC0439C, 0xBFC04394u);
    }
PSX_LABEL(BFC04394):
    PSX_BIOS_BLOCK(BFC04394, 2);
    {
        const bool t = bne(ctx, T1, V0);        // BFC04394 free, and not the listing's
        nop(ctx);                               // BFC04398
        PSX_BRANCH(t, BFC043C0, 0xBFC0439Cu);
    }
PSX_LABEL(BFC0439C):
    PSX_BIOS_BLOCK(BFC0439C, 3);
    addiu(ctx, V0, V0, 44);                     // BFC0439C
    {
        const bool t = bne(ctx, V0, V1);        // BFC043A0
        nop(ctx);                               // BFC043A4
        PSX_BRANCH(t, BFC04384, 0xBFC043A8u);
    }
PSX_LABEL(BFC043A8):
    PSX_BIOS_BLOCK(BFC043A8, 5);
    lui(ctx, A0, 0xBFC1);                       // BFC043A8
    addiu(ctx, A0, A0, -0x68AC);                // BFC043AC 0xBFC09754
    lui(ctx, A1, 0xBFC1);                       // BFC043B0
    jal(ctx, 0xBFC043B4u);                      // BFC043B4 fatal report
    addiu(ctx, A1, A1, -0x62FC);                // BFC043B8 0xBFC09D04
    PSX_CALL(0xBFC04348u);
PSX_LABEL(BFC043BC):
    PSX_BIOS_BLOCK(BFC043BC, 1);
    move(ctx, V0, ZERO);                        // BFC043BC
PSX_LABEL(BFC043C0):
    PSX_BIOS_BLOCK(BFC043C0, 3);
    bios_lw(ctx, 0xBFC043C0u, RA, SP, 20);      // BFC043C0
    const u32 t = jr(ctx, RA);                  // BFC043C4
    addiu(ctx, SP, SP, 24);                     // BFC043C8
    PSX_JUMP_TO(t);
}

// Device list: "name description" through A(3Fh) for every used slot.
PSX_BIOS_ROUTINE(1FC04168, 0x58) {
    PSX_BIOS_ENTRY(1FC04168) {
        PSX_RESUME_AT(BFC04180);
        PSX_RESUME_AT(BFC04190);
        PSX_RESUME_AT(BFC041A0);
        PSX_RESUME_AT(BFC041AC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC04168, 6);
    addiu(ctx, SP, SP, -32);                    // BFC04168
    bios_sw(ctx, 0xBFC0416Cu, S0, SP, 16);      // BFC0416C
    bios_sw(ctx, 0xBFC04170u, S1, SP, 20);      // BFC04170
    bios_sw(ctx, 0xBFC04174u, RA, SP, 24);      // BFC04174
    addiu(ctx, S0, ZERO, 0x5F18);               // BFC04178
    addiu(ctx, S1, ZERO, 0x6238);               // BFC0417C
PSX_LABEL(BFC04180):
    PSX_BIOS_BLOCK(BFC04180, 4);
    bios_lw(ctx, 0xBFC04180u, A1, S0, 0);       // BFC04180 name
    nop(ctx);                                   // BFC04184
    {
        const bool t = beq(ctx, A1, ZERO);      // BFC04188
        nop(ctx);                               // BFC0418C
        PSX_BRANCH(t, BFC041A0, 0xBFC04190u);
    }
PSX_LABEL(BFC04190):
    PSX_BIOS_BLOCK(BFC04190, 4);
    lui(ctx, A0, 0xBFC1);                       // BFC04190
    bios_lw(ctx, 0xBFC04194u, A2, S0, 12);      // BFC04194 description
    jal(ctx, 0xBFC04198u);                      // BFC04198
    addiu(ctx, A0, A0, -0x68FC);                // BFC0419C 0xBFC09704
    PSX_CALL(0xBFC06990u);
PSX_LABEL(BFC041A0):
    PSX_BIOS_BLOCK(BFC041A0, 3);
    addiu(ctx, S0, S0, 80);                     // BFC041A0
    {
        const bool t = bne(ctx, S0, S1);        // BFC041A4
        nop(ctx);                               // BFC041A8
        PSX_BRANCH(t, BFC04180, 0xBFC041ACu);
    }
PSX_LABEL(BFC041AC):
    PSX_BIOS_BLOCK(BFC041AC, 5);
    bios_lw(ctx, 0xBFC041ACu, RA, SP, 24);      // BFC041AC
    bios_lw(ctx, 0xBFC041B0u, S1, SP, 20);      // BFC041B0
    bios_lw(ctx, 0xBFC041B4u, S0, SP, 16);      // BFC041B4
    const u32 t = jr(ctx, RA);                  // BFC041B8
    addiu(ctx, SP, SP, 32);                     // BFC041BC
    PSX_JUMP_TO(t);
}

// Device lookup by name: the first used slot whose name compares equal
// (A(17h)); none: two messages, the device list and 0.
PSX_BIOS_ROUTINE(1FC041D0, 0x94) {
    PSX_BIOS_ENTRY(1FC041D0) {
        PSX_RESUME_AT(BFC041F0);
        PSX_RESUME_AT(BFC04200);
        PSX_RESUME_AT(BFC04210);
        PSX_RESUME_AT(BFC04218);
        PSX_RESUME_AT(BFC04224);
        PSX_RESUME_AT(BFC04234);
        PSX_RESUME_AT(BFC04240);
        PSX_RESUME_AT(BFC04248);
        PSX_RESUME_AT(BFC0424C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC041D0, 8);
    addiu(ctx, SP, SP, -32);                    // BFC041D0
    bios_sw(ctx, 0xBFC041D4u, S0, SP, 16);      // BFC041D4
    bios_sw(ctx, 0xBFC041D8u, S1, SP, 20);      // BFC041D8
    bios_sw(ctx, 0xBFC041DCu, S2, SP, 24);      // BFC041DC
    bios_sw(ctx, 0xBFC041E0u, RA, SP, 28);      // BFC041E0
    move(ctx, S1, A0);                          // BFC041E4 the wanted name
    addiu(ctx, S0, ZERO, 0x5F18);               // BFC041E8
    addiu(ctx, S2, ZERO, 0x6238);               // BFC041EC
PSX_LABEL(BFC041F0):
    PSX_BIOS_BLOCK(BFC041F0, 4);
    bios_lw(ctx, 0xBFC041F0u, A0, S0, 0);       // BFC041F0
    nop(ctx);                                   // BFC041F4
    {
        const bool t = beq(ctx, A0, ZERO);      // BFC041F8
        nop(ctx);                               // BFC041FC
        PSX_BRANCH(t, BFC04218, 0xBFC04200u);
    }
PSX_LABEL(BFC04200):
    PSX_BIOS_BLOCK(BFC04200, 4);
    move(ctx, A1, S1);                          // BFC04200
    addiu(ctx, T2, ZERO, 0xA0);                 // BFC04204
    {
        const u32 t = jalr(ctx, 0xBFC04208u, RA, T2);  // BFC04208 A(17h)
        addiu(ctx, T1, ZERO, 0x17);             // BFC0420C
        PSX_CALL(t);
    }
PSX_LABEL(BFC04210):
    PSX_BIOS_BLOCK(BFC04210, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // BFC04210
        move(ctx, V0, S0);                      // BFC04214
        PSX_BRANCH(t, BFC0424C, 0xBFC04218u);
    }
PSX_LABEL(BFC04218):
    PSX_BIOS_BLOCK(BFC04218, 3);
    addiu(ctx, S0, S0, 80);                     // BFC04218
    {
        const bool t = bne(ctx, S0, S2);        // BFC0421C
        nop(ctx);                               // BFC04220
        PSX_BRANCH(t, BFC041F0, 0xBFC04224u);
    }
PSX_LABEL(BFC04224):
    PSX_BIOS_BLOCK(BFC04224, 4);
    lui(ctx, A0, 0xBFC1);                       // BFC04224
    move(ctx, A1, S1);                          // BFC04228
    jal(ctx, 0xBFC0422Cu);                      // BFC0422C
    addiu(ctx, A0, A0, -0x68F0);                // BFC04230 0xBFC09710
    PSX_CALL(0xBFC06990u);
PSX_LABEL(BFC04234):
    PSX_BIOS_BLOCK(BFC04234, 3);
    lui(ctx, A0, 0xBFC1);                       // BFC04234
    jal(ctx, 0xBFC04238u);                      // BFC04238
    addiu(ctx, A0, A0, -0x68D8);                // BFC0423C 0xBFC09728
    PSX_CALL(0xBFC06990u);
PSX_LABEL(BFC04240):
    PSX_BIOS_BLOCK(BFC04240, 2);
    jal(ctx, 0xBFC04240u);                      // BFC04240 device list
    nop(ctx);                                   // BFC04244
    PSX_CALL(0xBFC04168u);
PSX_LABEL(BFC04248):
    PSX_BIOS_BLOCK(BFC04248, 1);
    move(ctx, V0, ZERO);                        // BFC04248
PSX_LABEL(BFC0424C):
    PSX_BIOS_BLOCK(BFC0424C, 6);
    bios_lw(ctx, 0xBFC0424Cu, RA, SP, 28);      // BFC0424C
    bios_lw(ctx, 0xBFC04250u, S2, SP, 24);      // BFC04250
    bios_lw(ctx, 0xBFC04254u, S1, SP, 20);      // BFC04254
    bios_lw(ctx, 0xBFC04258u, S0, SP, 16);      // BFC04258
    const u32 t = jr(ctx, RA);                  // BFC0425C
    addiu(ctx, SP, SP, 32);                     // BFC04260
    PSX_JUMP_TO(t);
}

// Path parser: leading blanks skipped, the device part copied to a 32-byte
// buffer in the frame up to the colon, unit digits read as hexadecimal nibbles
// from its first digit on (a non-digit counts 0), the device looked up by the
// name before that digit. The unit goes to *a2 and the device slot (or 0) to
// *a1; the result is the file name after the colon (the path's terminating 0
// without one), or -1 when no device has that name. A device part longer than
// 31 bytes fails the parse: unit 0, device 0, -1.
// Frame 64: the buffer at sp+16, s0 at sp+48, ra at sp+52; a1 and a2 in the
// caller's home slots sp+68 and sp+72. s0 walks the path, t2 the copy, t7 the
// digit scan; t6 is the unit.
PSX_BIOS_ROUTINE(1FC043D0, 0x100) {
    PSX_BIOS_ENTRY(1FC043D0) {
        PSX_RESUME_AT(BFC043EC);
        PSX_RESUME_AT(BFC043FC);
        PSX_RESUME_AT(BFC0440C);
        PSX_RESUME_AT(BFC04414);
        PSX_RESUME_AT(BFC0441C);
        PSX_RESUME_AT(BFC04428);
        PSX_RESUME_AT(BFC04438);
        PSX_RESUME_AT(BFC04448);
        PSX_RESUME_AT(BFC04450);
        PSX_RESUME_AT(BFC04458);
        PSX_RESUME_AT(BFC04460);
        PSX_RESUME_AT(BFC04470);
        PSX_RESUME_AT(BFC0447C);
        PSX_RESUME_AT(BFC04480);
        PSX_RESUME_AT(BFC04488);
        PSX_RESUME_AT(BFC0449C);
        PSX_RESUME_AT(BFC044A8);
        PSX_RESUME_AT(BFC044B0);
        PSX_RESUME_AT(BFC044B4);
        PSX_RESUME_AT(BFC044C4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    PSX_BIOS_BLOCK(BFC043D0, 7);
    addiu(ctx, SP, SP, -64);                    // BFC043D0
    bios_sw(ctx, 0xBFC043D4u, S0, SP, 48);      // BFC043D4
    bios_sw(ctx, 0xBFC043D8u, RA, SP, 52);      // BFC043D8
    bios_sw(ctx, 0xBFC043DCu, A1, SP, 68);      // BFC043DC
    bios_sw(ctx, 0xBFC043E0u, A2, SP, 72);      // BFC043E0
    addiu(ctx, T1, ZERO, 0x20);                 // BFC043E4 ' '
    addiu(ctx, S0, A0, -1);                     // BFC043E8
PSX_LABEL(BFC043EC):
    PSX_BIOS_BLOCK(BFC043EC, 4);
    lb(ctx, T0, S0, 1);                         // BFC043EC the next byte
    addiu(ctx, S0, S0, 1);                      // BFC043F0 s0 at it
    {
        const bool t = beq(ctx, T0, T1);        // BFC043F4 a blank
        addiu(ctx, T2, SP, 16);                 // BFC043F8 the buffer
        PSX_BRANCH(t, BFC043EC, 0xBFC043FCu);
    }
PSX_LABEL(BFC043FC):
    PSX_BIOS_BLOCK(BFC043FC, 4);
    addiu(ctx, T3, SP, 47);                     // BFC043FC its last byte
    addiu(ctx, T4, ZERO, 0x3A);                 // BFC04400 ':'
    move(ctx, T7, T2);                          // BFC04404
    move(ctx, T6, ZERO);                        // BFC04408 unit 0
PSX_LABEL(BFC0440C):
    PSX_BIOS_BLOCK(BFC0440C, 2);
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC0440C no colon
        sb(ctx, 0xBFC04410u, ZERO, T2, 0);      // BFC04410 the copy ends here so far
        PSX_BRANCH(t, BFC04488, 0xBFC04414u);
    }
PSX_LABEL(BFC04414):
    PSX_BIOS_BLOCK(BFC04414, 2);
    {
        const bool t = beq(ctx, T0, T4);        // BFC04414 the colon
        addiu(ctx, S0, S0, 1);                  // BFC04418 past it: the file name
        PSX_BRANCH(t, BFC04438, 0xBFC0441Cu);
    }
PSX_LABEL(BFC0441C):
    PSX_BIOS_BLOCK(BFC0441C, 3);
    sltu(ctx, T5, T2, T3);                      // BFC0441C room left
    {
        const bool t = beq(ctx, T5, ZERO);      // BFC04420 too long
        move(ctx, V0, ZERO);                    // BFC04424 no device
        PSX_BRANCH(t, BFC044C4, 0xBFC04428u);
    }
PSX_LABEL(BFC04428):
    PSX_BIOS_BLOCK(BFC04428, 4);
    sb(ctx, 0xBFC04428u, T0, T2, 0);            // BFC04428
    lb(ctx, T0, S0, 0);                         // BFC0442C
    j(ctx);                                     // BFC04430
    addiu(ctx, T2, T2, 1);                      // BFC04434
    PSX_GOTO(BFC0440C);
PSX_LABEL(BFC04438):
    PSX_BIOS_BLOCK(BFC04438, 4);
    lb(ctx, T0, T7, 0);                         // BFC04438 the first digit
    addiu(ctx, T7, T7, 1);                      // BFC0443C
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC04440 none: unit 0
        slti(ctx, T5, T0, 0x30);                // BFC04444
        PSX_BRANCH(t, BFC04488, 0xBFC04448u);
    }
PSX_LABEL(BFC04448):
    PSX_BIOS_BLOCK(BFC04448, 2);
    {
        const bool t = bne(ctx, T5, ZERO);      // BFC04448 below '0'
        slti(ctx, T5, T0, 0x3A);                // BFC0444C
        PSX_BRANCH(t, BFC04438, 0xBFC04450u);
    }
PSX_LABEL(BFC04450):
    PSX_BIOS_BLOCK(BFC04450, 2);
    {
        const bool t = beq(ctx, T5, ZERO);      // BFC04450 above '9'
        addiu(ctx, T1, T0, -0x30);              // BFC04454 its value
        PSX_BRANCH(t, BFC04438, 0xBFC04458u);
    }
PSX_LABEL(BFC04458):
    PSX_BIOS_BLOCK(BFC04458, 2);
    sb(ctx, 0xBFC04458u, ZERO, T7, -1);         // BFC04458 the name ends at it
    move(ctx, T6, T1);                          // BFC0445C
PSX_LABEL(BFC04460):
    PSX_BIOS_BLOCK(BFC04460, 4);
    lb(ctx, T0, T7, 0);                         // BFC04460 the unit digits
    addiu(ctx, T7, T7, 1);                      // BFC04464
    {
        const bool t = beq(ctx, T0, ZERO);      // BFC04468
        addiu(ctx, T1, T0, -0x30);              // BFC0446C
        PSX_BRANCH(t, BFC04488, 0xBFC04470u);
    }
PSX_LABEL(BFC04470):
    PSX_BIOS_BLOCK(BFC04470, 3);
    sltiu(ctx, T5, T1, 10);                     // BFC04470
    {
        const bool t = bne(ctx, T5, ZERO);      // BFC04474 a digit
        sll(ctx, T6, T6, 4);                    // BFC04478
        PSX_BRANCH(t, BFC04480, 0xBFC0447Cu);
    }
PSX_LABEL(BFC0447C):
    PSX_BIOS_BLOCK(BFC0447C, 1);
    move(ctx, T1, ZERO);                        // BFC0447C a non-digit counts 0
PSX_LABEL(BFC04480):
    PSX_BIOS_BLOCK(BFC04480, 2);
    j(ctx);                                     // BFC04480
    addu(ctx, T6, T6, T1);                      // BFC04484
    PSX_GOTO(BFC04460);
PSX_LABEL(BFC04488):
    PSX_BIOS_BLOCK(BFC04488, 5);
    bios_lw(ctx, 0xBFC04488u, T0, SP, 72);      // BFC04488
    addiu(ctx, A0, SP, 16);                     // BFC0448C
    bios_sw(ctx, 0xBFC04490u, T6, T0, 0);       // BFC04490 the unit
    jal(ctx, 0xBFC04494u);                      // BFC04494 device lookup
    nop(ctx);                                   // BFC04498
    PSX_CALL(0xBFC041D0u);
PSX_LABEL(BFC0449C):
    PSX_BIOS_BLOCK(BFC0449C, 3);
    bios_lw(ctx, 0xBFC0449Cu, T0, SP, 68);      // BFC0449C
    {
        const bool t = beq(ctx, V0, ZERO);      // BFC044A0
        bios_sw(ctx, 0xBFC044A4u, V0, T0, 0);   // BFC044A4 the device
        PSX_BRANCH(t, BFC044B0, 0xBFC044A8u);
    }
PSX_LABEL(BFC044A8):
    PSX_BIOS_BLOCK(BFC044A8, 2);
    j(ctx);                                     // BFC044A8
    move(ctx, V0, S0);                          // BFC044AC the file name
    PSX_GOTO(BFC044B4);
PSX_LABEL(BFC044B0):
    PSX_BIOS_BLOCK(BFC044B0, 1);
    addiu(ctx, V0, ZERO, -1);                   // BFC044B0 no such device
PSX_LABEL(BFC044B4):
    PSX_BIOS_BLOCK(BFC044B4, 4);
    bios_lw(ctx, 0xBFC044B4u, RA, SP, 52);      // BFC044B4
    bios_lw(ctx, 0xBFC044B8u, S0, SP, 48);      // BFC044B8
    {
        const u32 t = jr(ctx, RA);              // BFC044BC
        addiu(ctx, SP, SP, 64);                 // BFC044C0
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC044C4):
    // A device part too long for the buffer: unit 0 (t6) and, with v0 = 0,
    // device 0 and the -1 result on the lookup's own return path.
    PSX_BIOS_BLOCK(BFC044C4, 3);
    bios_lw(ctx, 0xBFC044C4u, T0, SP, 72);      // BFC044C4
    j(ctx);                                     // BFC044C8
    bios_sw(ctx, 0xBFC044CCu, T6, T0, 0);       // BFC044CC
    PSX_GOTO(BFC0449C);
}
