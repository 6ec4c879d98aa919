// Development VRAM dump: the frame buffer selected by the buffer index copied
// out of VRAM, eight rows at a time, into a development-host file named from
// the dump counter. The host file routines are inert here, so what remains is
// the formatted name and the counter. A band buffer the heap could not give
// (0) stores no band; the name, the file calls, the release and the counter
// go on.
#include "game/entity_logic/entity_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace entity_logic;

PSX_CPS_UNIT_GAME

namespace {

constexpr u32 kDumpCounter = 0x8007B8B0u, kTextBuffer = 0x8008B9E8u, kDumpNameFormat = 0x8007A8BCu,
              kFrameBufferIndex = 0x8007F996u;
constexpr u32 kBufferPrint = 0x8002830Cu, kHostInit = 0x80028D88u, kHostCreate = 0x80028C50u,
              kHostWrite = 0x80028EC4u, kHostClose = 0x80028C1Cu, kHeapAlloc = 0x8001386Cu,
              kHeapRelease = 0x800139F8u, kStoreImage = 0x8002AF30u, kDrawSync = 0x8002AC24u;

}  // namespace

PSX_GAME_ROUTINE(80020234, 0x108) {
    PSX_GAME_ENTRY(80020234) {
        PSX_RESUME_AT(80020264);
        PSX_RESUME_AT(8002026C);
        PSX_RESUME_AT(8002027C);
        PSX_RESUME_AT(8002028C);
        PSX_RESUME_AT(80020298);
        PSX_RESUME_AT(800202A4);
        PSX_RESUME_AT(800202D8);
        PSX_RESUME_AT(800202E0);
        PSX_RESUME_AT(800202F4);
        PSX_RESUME_AT(80020308);
        PSX_RESUME_AT(80020310);
        PSX_RESUME_AT(80020318);
        PSX_RESUME_DEFAULT(80020234);
    }
    // s0 the file handle, s1 the band buffer, s2 the row.
    PSX_BLOCK(80020234, 12);
    addiu(ctx, SP, SP, -48);                        // 80020234
    sw(ctx, 0x80020238u, S0, SP, 32);               // 80020238
    sw(ctx, 0x8002023Cu, S1, SP, 36);               // 8002023C
    sw(ctx, 0x80020240u, S2, SP, 40);               // 80020240
    sw(ctx, 0x80020244u, RA, SP, 44);               // 80020244
    lui(ctx, A0, hi(kTextBuffer));                  // 80020248
    addiu(ctx, A0, A0, lo(kTextBuffer));            // 8002024C
    lui(ctx, A1, hi(kDumpNameFormat));              // 80020250
    addiu(ctx, A1, A1, lo(kDumpNameFormat));        // 80020254
    lw(ctx, A2, GP, gp_off(kDumpCounter));          // 80020258
    jal(ctx, 0x8002025Cu);                          // 8002025C the file name
    nop(ctx);                                       // 80020260
    PSX_CALL(kBufferPrint);
PSX_LABEL(80020264):
    PSX_BLOCK(80020264, 2);
    jal(ctx, 0x80020264u);                          // 80020264
    nop(ctx);                                       // 80020268
    PSX_CALL(kHostInit);
PSX_LABEL(8002026C):
    PSX_BLOCK(8002026C, 4);
    lui(ctx, A0, hi(kTextBuffer));                  // 8002026C
    addiu(ctx, A0, A0, lo(kTextBuffer));            // 80020270
    jal(ctx, 0x80020274u);                          // 80020274
    move(ctx, A1, ZERO);                            // 80020278
    PSX_CALL(kHostCreate);
PSX_LABEL(8002027C):
    PSX_BLOCK(8002027C, 4);
    move(ctx, S0, V0);                              // 8002027C the handle, never tested
    lh(ctx, A0, GP, gp_off(kDisplayWidth));         // 80020280
    jal(ctx, 0x80020284u);                          // 80020284
    sll(ctx, A0, A0, 4);                            // 80020288 eight rows of 16-bit pixels
    PSX_CALL(kHeapAlloc);
PSX_LABEL(8002028C):
    PSX_BLOCK(8002028C, 3);
    move(ctx, S1, V0);                              // 8002028C
    {
        const bool t = beq(ctx, S1, ZERO);          // 80020290 no buffer: no band
        lh(ctx, V0, GP, gp_off(kDisplayHeight));    // 80020294
        PSX_BRANCH(t, 80020308, 0x80020298u);
    }
PSX_LABEL(80020298):
    PSX_BLOCK(80020298, 3);
    nop(ctx);                                       // 80020298
    {
        const bool t = blez(ctx, V0);               // 8002029C
        move(ctx, S2, ZERO);                        // 800202A0
        PSX_BRANCH(t, 80020308, 0x800202A4u);
    }
PSX_LABEL(800202A4):
    // The band's rectangle at sp+16: (0, index x 256 + row, width, 8).
    PSX_BLOCK(800202A4, 13);
    lui(ctx, V1, hi(kFrameBufferIndex));            // 800202A4
    lhu(ctx, V0, V1, lo(kFrameBufferIndex));        // 800202A8
    lh(ctx, V1, GP, gp_off(kDisplayWidth));         // 800202AC
    sll(ctx, V0, V0, 8);                            // 800202B0
    addu(ctx, V0, V0, S2);                          // 800202B4
    sh(ctx, 0x800202B8u, ZERO, SP, 16);             // 800202B8
    sh(ctx, 0x800202BCu, V0, SP, 18);               // 800202BC
    sh(ctx, 0x800202C0u, V1, SP, 20);               // 800202C0
    addiu(ctx, V0, ZERO, 8);                        // 800202C4
    sh(ctx, 0x800202C8u, V0, SP, 22);               // 800202C8
    addiu(ctx, A0, SP, 16);                         // 800202CC
    jal(ctx, 0x800202D0u);                          // 800202D0 VRAM to the band buffer
    move(ctx, A1, S1);                              // 800202D4
    PSX_CALL(kStoreImage);
PSX_LABEL(800202D8):
    PSX_BLOCK(800202D8, 2);
    jal(ctx, 0x800202D8u);                          // 800202D8 the store completed
    move(ctx, A0, ZERO);                            // 800202DC
    PSX_CALL(kDrawSync);
PSX_LABEL(800202E0):
    PSX_BLOCK(800202E0, 5);
    lh(ctx, A2, GP, gp_off(kDisplayWidth));         // 800202E0
    move(ctx, A0, S0);                              // 800202E4
    move(ctx, A1, S1);                              // 800202E8
    jal(ctx, 0x800202ECu);                          // 800202EC the band to the file
    sll(ctx, A2, A2, 4);                            // 800202F0
    PSX_CALL(kHostWrite);
PSX_LABEL(800202F4):
    PSX_BLOCK(800202F4, 5);
    lh(ctx, V0, GP, gp_off(kDisplayHeight));        // 800202F4
    addiu(ctx, S2, S2, 8);                          // 800202F8
    slt(ctx, V0, S2, V0);                           // 800202FC
    {
        const bool t = bne(ctx, V0, ZERO);          // 80020300
        nop(ctx);                                   // 80020304
        PSX_BRANCH(t, 800202A4, 0x80020308u);
    }
PSX_LABEL(80020308):
    PSX_BLOCK(80020308, 2);
    jal(ctx, 0x80020308u);                          // 80020308
    move(ctx, A0, S0);                              // 8002030C
    PSX_CALL(kHostClose);
PSX_LABEL(80020310):
    PSX_BLOCK(80020310, 2);
    jal(ctx, 0x80020310u);                          // 80020310
    move(ctx, A0, S1);                              // 80020314
    PSX_CALL(kHeapRelease);
PSX_LABEL(80020318):
    PSX_BLOCK(80020318, 9);
    lw(ctx, V0, GP, gp_off(kDumpCounter));          // 80020318
    lw(ctx, RA, SP, 44);                            // 8002031C
    addiu(ctx, V0, V0, 1);                          // 80020320
    sw(ctx, 0x80020324u, V0, GP, gp_off(kDumpCounter));    // 80020324
    lw(ctx, S2, SP, 40);                            // 80020328
    lw(ctx, S1, SP, 36);                            // 8002032C
    lw(ctx, S0, SP, 32);                            // 80020330
    {
        const u32 t = jr(ctx, RA);                  // 80020334
        addiu(ctx, SP, SP, 48);                     // 80020338
        PSX_JUMP_TO(t);
    }
}
