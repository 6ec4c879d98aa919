// Voice key on and off by a 24-bit voice mask: written to the kon or koff
// pair at once, or (deferred mode) held in the pending key pairs for the
// flush, a voice never left pending in both; the keyed-on record kept.
#include "game/sdk_sound/sound_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace sdk_sound;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kKeyedOnPending = 0x80079C84u, kWriteFlags = 0x80079C88u, kDeferred = 0x80079CBCu,
              kPendKonLo = 0x8009E138u, kPendKonHi = 0x8009E13Au, kPendKoffLo = 0x8009E13Cu,
              kPendKoffHi = 0x8009E13Eu;
}

// a0 = mode (1 key on, 0 key off, else nothing), a1 = voice mask.
PSX_GAME_ROUTINE(80036108, 0x1BC) {
    PSX_GAME_ENTRY(80036108) {
        PSX_RESUME_AT(8003611C);
        PSX_RESUME_AT(80036128);
        PSX_RESUME_AT(80036140);
        PSX_RESUME_AT(80036194);
        PSX_RESUME_AT(800361A4);
        PSX_RESUME_AT(800361B8);
        PSX_RESUME_AT(800361CC);
        PSX_RESUME_AT(800361EC);
        PSX_RESUME_AT(80036204);
        PSX_RESUME_AT(80036258);
        PSX_RESUME_AT(80036268);
        PSX_RESUME_AT(8003627C);
        PSX_RESUME_AT(80036290);
        PSX_RESUME_AT(800362B4);
        PSX_RESUME_AT(800362BC);
        PSX_RESUME_DEFAULT(80036108);
    }
    PSX_BLOCK(80036108, 5);
    lui(ctx, AT, 0xFF);                             // 80036108
    ori(ctx, AT, AT, 0xFFFF);                       // 8003610C
    and_(ctx, A1, A1, AT);                          // 80036110 voices 0-23 only
    {
        const bool t = beq(ctx, A0, ZERO);          // 80036114 key off
        srl(ctx, A2, A1, 16);                       // 80036118 high part
        PSX_BRANCH(t, 800361EC, 0x8003611Cu);
    }
PSX_LABEL(8003611C):
    PSX_BLOCK(8003611C, 3);
    addiu(ctx, V0, ZERO, 1);                        // 8003611C
    {
        const bool t = bne(ctx, A0, V0);            // 80036120 neither on nor off
        nop(ctx);                                   // 80036124
        PSX_BRANCH(t, 800362BC, 0x80036128u);
    }
PSX_LABEL(80036128):
    PSX_BLOCK(80036128, 6);
    lui(ctx, V0, hi(kDeferred));                    // 80036128
    lw(ctx, V0, V0, lo(kDeferred));                 // 8003612C
    nop(ctx);                                       // 80036130
    andi(ctx, V0, V0, 1);                           // 80036134
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036138 immediate
        nop(ctx);                                   // 8003613C
        PSX_BRANCH(t, 800361CC, 0x80036140u);
    }
PSX_LABEL(80036140):
    PSX_BLOCK(80036140, 21);
    lui(ctx, V1, hi(kPendKonLo));                   // 80036140 deferred key on: the pending kon pair
    sh(ctx, 0x80036144u, A1, V1, lo(kPendKonLo));   // 80036144
    sh(ctx, 0x80036148u, A2, V1, lo(kPendKonHi));   // 80036148
    lui(ctx, V0, hi(kWriteFlags));                // 8003614C
    lw(ctx, V0, V0, lo(kWriteFlags));             // 80036150
    nop(ctx);                                       // 80036154
    ori(ctx, V0, V0, 1);                            // 80036158 keys waiting
    lui(ctx, AT, hi(kWriteFlags));                // 8003615C
    sw(ctx, 0x80036160u, V0, AT, lo(kWriteFlags));  // 80036160
    lui(ctx, V0, hi(kKeyedOnPending));              // 80036164
    lw(ctx, V0, V0, lo(kKeyedOnPending));           // 80036168
    nop(ctx);                                       // 8003616C
    or_(ctx, V0, V0, A1);                           // 80036170
    lui(ctx, AT, hi(kKeyedOnPending));              // 80036174
    sw(ctx, 0x80036178u, V0, AT, lo(kKeyedOnPending));  // 80036178
    lui(ctx, V0, hi(kPendKoffLo));                  // 8003617C
    lhu(ctx, V0, V0, lo(kPendKoffLo));              // 80036180
    nop(ctx);                                       // 80036184
    and_(ctx, V0, V0, A1);                          // 80036188
    {
        const bool t = beq(ctx, V0, ZERO);          // 8003618C no voice pending off
        nop(ctx);                                   // 80036190
        PSX_BRANCH(t, 800361A4, 0x80036194u);
    }
PSX_LABEL(80036194):
    PSX_BLOCK(80036194, 4);
    lhu(ctx, V0, V1, lo(kPendKoffLo));              // 80036194
    nor(ctx, T0, A1, ZERO);                         // 80036198
    and_(ctx, V0, V0, T0);                          // 8003619C
    sh(ctx, 0x800361A0u, V0, V1, lo(kPendKoffLo));  // 800361A0 out of the pending koff
PSX_LABEL(800361A4):
    PSX_BLOCK(800361A4, 5);
    lhu(ctx, V0, V1, lo(kPendKoffHi));              // 800361A4
    nop(ctx);                                       // 800361A8
    and_(ctx, V0, V0, A2);                          // 800361AC
    {
        const bool t = beq(ctx, V0, ZERO);          // 800361B0
        nop(ctx);                                   // 800361B4
        PSX_BRANCH(t, 800362BC, 0x800361B8u);
    }
PSX_LABEL(800361B8):
    PSX_BLOCK(800361B8, 5);
    lhu(ctx, V0, V1, lo(kPendKoffHi));              // 800361B8
    nor(ctx, T0, A2, ZERO);                         // 800361BC
    and_(ctx, V0, V0, T0);                          // 800361C0
    j(ctx);                                         // 800361C4
    sh(ctx, 0x800361C8u, V0, V1, lo(kPendKoffHi));  // 800361C8
    PSX_GOTO(800362BC);
PSX_LABEL(800361CC):
    PSX_BLOCK(800361CC, 8);
    lui(ctx, V0, hi(kKeyedOn));                     // 800361CC immediate key on
    lw(ctx, T0, V0, lo(kKeyedOn));                  // 800361D0
    lw(ctx, V1, V0, lo(kSpuBasePtr));               // 800361D4
    or_(ctx, T0, T0, A1);                           // 800361D8
    sh(ctx, 0x800361DCu, A1, V1, 0x188);            // 800361DC kon low
    sh(ctx, 0x800361E0u, A2, V1, 0x18A);            // 800361E0 kon high
    j(ctx);                                         // 800361E4
    sw(ctx, 0x800361E8u, T0, V0, lo(kKeyedOn));     // 800361E8
    PSX_GOTO(800362BC);
PSX_LABEL(800361EC):
    PSX_BLOCK(800361EC, 6);
    lui(ctx, V0, hi(kDeferred));                    // 800361EC key off
    lw(ctx, V0, V0, lo(kDeferred));                 // 800361F0
    nop(ctx);                                       // 800361F4
    andi(ctx, V0, V0, 1);                           // 800361F8
    {
        const bool t = beq(ctx, V0, ZERO);          // 800361FC immediate
        nop(ctx);                                   // 80036200
        PSX_BRANCH(t, 80036290, 0x80036204u);
    }
PSX_LABEL(80036204):
    PSX_BLOCK(80036204, 21);
    lui(ctx, V1, hi(kPendKoffLo));                  // 80036204 deferred key off: the pending koff pair
    sh(ctx, 0x80036208u, A1, V1, lo(kPendKoffLo));  // 80036208
    sh(ctx, 0x8003620Cu, A2, V1, lo(kPendKoffHi));  // 8003620C
    lui(ctx, V0, hi(kWriteFlags));                // 80036210
    lw(ctx, V0, V0, lo(kWriteFlags));             // 80036214
    nop(ctx);                                       // 80036218
    ori(ctx, V0, V0, 1);                            // 8003621C
    lui(ctx, AT, hi(kWriteFlags));                // 80036220
    sw(ctx, 0x80036224u, V0, AT, lo(kWriteFlags));  // 80036224
    lui(ctx, V0, hi(kKeyedOnPending));              // 80036228
    lw(ctx, V0, V0, lo(kKeyedOnPending));           // 8003622C
    nor(ctx, T0, A1, ZERO);                         // 80036230
    and_(ctx, V0, V0, T0);                          // 80036234
    lui(ctx, AT, hi(kKeyedOnPending));              // 80036238
    sw(ctx, 0x8003623Cu, V0, AT, lo(kKeyedOnPending));  // 8003623C
    lui(ctx, V0, hi(kPendKonLo));                   // 80036240
    lhu(ctx, V0, V0, lo(kPendKonLo));               // 80036244
    nop(ctx);                                       // 80036248
    and_(ctx, V0, V0, A1);                          // 8003624C
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036250
        nop(ctx);                                   // 80036254
        PSX_BRANCH(t, 80036268, 0x80036258u);
    }
PSX_LABEL(80036258):
    PSX_BLOCK(80036258, 4);
    lhu(ctx, V0, V1, lo(kPendKonLo));               // 80036258
    nor(ctx, T0, A1, ZERO);                         // 8003625C
    and_(ctx, V0, V0, T0);                          // 80036260
    sh(ctx, 0x80036264u, V0, V1, lo(kPendKonLo));   // 80036264 out of the pending kon
PSX_LABEL(80036268):
    PSX_BLOCK(80036268, 5);
    lhu(ctx, V0, V1, lo(kPendKonHi));               // 80036268
    nop(ctx);                                       // 8003626C
    and_(ctx, V0, V0, A2);                          // 80036270
    {
        const bool t = beq(ctx, V0, ZERO);          // 80036274
        nop(ctx);                                   // 80036278
        PSX_BRANCH(t, 800362B4, 0x8003627Cu);
    }
PSX_LABEL(8003627C):
    PSX_BLOCK(8003627C, 5);
    lhu(ctx, V0, V1, lo(kPendKonHi));               // 8003627C
    nor(ctx, T0, A2, ZERO);                         // 80036280
    and_(ctx, V0, V0, T0);                          // 80036284
    j(ctx);                                         // 80036288
    sh(ctx, 0x8003628Cu, V0, V1, lo(kPendKonHi));   // 8003628C
    PSX_GOTO(800362BC);
PSX_LABEL(80036290):
    PSX_BLOCK(80036290, 9);
    lui(ctx, V0, hi(kSpuBasePtr));                  // 80036290 immediate key off
    lw(ctx, V1, V0, lo(kSpuBasePtr));               // 80036294
    nor(ctx, T1, A1, ZERO);                         // 80036298
    sh(ctx, 0x8003629Cu, A1, V1, 0x18C);            // 8003629C koff low
    sh(ctx, 0x800362A0u, A2, V1, 0x18E);            // 800362A0 koff high
    lw(ctx, T0, V0, lo(kKeyedOn));                  // 800362A4 read after the writes
    and_(ctx, T0, T0, T1);                          // 800362A8
    j(ctx);                                         // 800362AC
    sw(ctx, 0x800362B0u, T0, V0, lo(kKeyedOn));     // 800362B0
    PSX_GOTO(800362BC);
PSX_LABEL(800362B4):
    PSX_BLOCK(800362B4, 2);
    j(ctx);                                         // 800362B4
    nop(ctx);                                       // 800362B8
    PSX_GOTO(800362BC);
PSX_LABEL(800362BC):
    PSX_BLOCK(800362BC, 2);
    {
        const u32 t = jr(ctx, RA);                  // 800362BC
        nop(ctx);                                   // 800362C0
        PSX_JUMP_TO(t);
    }
}
