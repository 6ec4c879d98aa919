// Pickup collection under the cursor (0x8001BC74): for each of the eight
// pickup records at 0x8008B8E8 that is active, the position at its flight
// progress t (x and z between start and target, y a bob of 80 around -1000
// less an arc of up to 2500); a landed pickup (t = 256) with life left is
// projected, and a square of 400 world units at its depth (a depth of 0
// taken as 1) around its screen point is tested against the cursor. The
// first pickup hit gives 100, 200 or 500 points or 10 health (at most 64,
// with the health-pickup countdown 60), plays the pickup sound five times and
// is freed; then the routine returns.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(8001BC74, 0x25C) {
    PSX_GAME_ENTRY(8001BC74) {
        PSX_RESUME_AT(8001BC9C);
        PSX_RESUME_AT(8001BCAC);
        PSX_RESUME_AT(8001BCD8);
        PSX_RESUME_AT(8001BCE8);
        PSX_RESUME_AT(8001BD4C);
        PSX_RESUME_AT(8001BD60);
        PSX_RESUME_AT(8001BD6C);
        PSX_RESUME_AT(8001BD7C);
        PSX_RESUME_AT(8001BD84);
        PSX_RESUME_AT(8001BDD4);
        PSX_RESUME_AT(8001BDE0);
        PSX_RESUME_AT(8001BDEC);
        PSX_RESUME_AT(8001BDF8);
        PSX_RESUME_AT(8001BE08);
        PSX_RESUME_AT(8001BE10);
        PSX_RESUME_AT(8001BE18);
        PSX_RESUME_AT(8001BE20);
        PSX_RESUME_AT(8001BE48);
        PSX_RESUME_AT(8001BE4C);
        PSX_RESUME_AT(8001BE58);
        PSX_RESUME_AT(8001BE60);
        PSX_RESUME_AT(8001BE68);
        PSX_RESUME_AT(8001BE6C);
        PSX_RESUME_AT(8001BE74);
        PSX_RESUME_AT(8001BE78);
        PSX_RESUME_AT(8001BE8C);
        PSX_RESUME_AT(8001BE98);
        PSX_RESUME_AT(8001BEA0);
        PSX_RESUME_AT(8001BEB0);
        PSX_RESUME_DEFAULT(8001BC74);
    }
    PSX_BLOCK(8001BC74, 10);
    addiu(ctx, SP, SP, -80);                        // 8001BC74
    sw(ctx, 0x8001BC78u, S1, SP, 0x3C);             // 8001BC78
    move(ctx, S1, ZERO);                            // 8001BC7C record index
    sw(ctx, 0x8001BC80u, S0, SP, 0x38);             // 8001BC80
    lui(ctx, S0, 0x8009);                           // 8001BC84
    addiu(ctx, S0, S0, -0x4718);                    // 8001BC88 pickup record 0
    sw(ctx, 0x8001BC8Cu, RA, SP, 0x4C);             // 8001BC8C
    sw(ctx, 0x8001BC90u, S4, SP, 0x48);             // 8001BC90
    sw(ctx, 0x8001BC94u, S3, SP, 0x44);             // 8001BC94
    sw(ctx, 0x8001BC98u, S2, SP, 0x40);             // 8001BC98
PSX_LABEL(8001BC9C):
    PSX_BLOCK(8001BC9C, 4);
    lh(ctx, V0, S0, 0x10);                          // 8001BC9C active flag
    nop(ctx);                                       // 8001BCA0
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001BCA4 a free record
        nop(ctx);                                   // 8001BCA8
        PSX_BRANCH(t, 8001BEA0, 0x8001BCACu);
    }
PSX_LABEL(8001BCAC):
    PSX_BLOCK(8001BCAC, 11);
    lh(ctx, V0, S0, 0);                             // 8001BCAC start x
    lh(ctx, V1, S0, 8);                             // 8001BCB0 target x
    lh(ctx, A0, S0, 0x12);                          // 8001BCB4 progress t
    subu(ctx, V1, V1, V0);                          // 8001BCB8
    mult(ctx, V1, A0);                              // 8001BCBC
    mflo(ctx, V1);                                  // 8001BCC0
    sra(ctx, V1, V1, 8);                            // 8001BCC4
    addu(ctx, S2, V0, V1);                          // 8001BCC8 x
    lw(ctx, A0, GP, 0x78);                          // 8001BCCC vertical-blank counter
    jal(ctx, 0x8001BCD0u);                          // 8001BCD0 sine of the bob
    sll(ctx, A0, A0, 6);                            // 8001BCD4
    PSX_CALL(0x8002DEA8u);
PSX_LABEL(8001BCD8):
    PSX_BLOCK(8001BCD8, 4);
    move(ctx, S3, V0);                              // 8001BCD8 s
    lh(ctx, A0, S0, 0x12);                          // 8001BCDC
    jal(ctx, 0x8001BCE0u);                          // 8001BCE0 sine of the arc
    sll(ctx, A0, A0, 3);                            // 8001BCE4 t * 8
    PSX_CALL(0x8002DEA8u);
PSX_LABEL(8001BCE8):
    PSX_BLOCK(8001BCE8, 25);
    sll(ctx, V1, S3, 4);                            // 8001BCE8
    sll(ctx, A0, S3, 6);                            // 8001BCEC
    addu(ctx, V1, V1, A0);                          // 8001BCF0 s * 80
    sra(ctx, V1, V1, 12);                           // 8001BCF4
    addiu(ctx, A0, ZERO, 2500);                     // 8001BCF8
    mult(ctx, V0, A0);                              // 8001BCFC r * 2500
    mflo(ctx, A0);                                  // 8001BD00
    sra(ctx, A0, A0, 12);                           // 8001BD04
    addiu(ctx, V1, V1, -1000);                      // 8001BD08
    subu(ctx, V1, V1, A0);                          // 8001BD0C y
    lh(ctx, V0, S0, 4);                             // 8001BD10 start z
    lh(ctx, A0, S0, 0xC);                           // 8001BD14 target z
    lh(ctx, A1, S0, 0x12);                          // 8001BD18 t
    subu(ctx, A0, A0, V0);                          // 8001BD1C
    mult(ctx, A0, A1);                              // 8001BD20
    mflo(ctx, A0);                                  // 8001BD24
    sra(ctx, A0, A0, 8);                            // 8001BD28
    addu(ctx, V0, V0, A0);                          // 8001BD2C z
    sh(ctx, 0x8001BD30u, S2, SP, 0x10);             // 8001BD30
    sh(ctx, 0x8001BD34u, V1, SP, 0x12);             // 8001BD34
    sh(ctx, 0x8001BD38u, V0, SP, 0x14);             // 8001BD38
    lh(ctx, V0, S0, 0x16);                          // 8001BD3C life
    nop(ctx);                                       // 8001BD40
    {
        const bool t = blez(ctx, V0);               // 8001BD44 no life left
        nop(ctx);                                   // 8001BD48
        PSX_BRANCH(t, 8001BEA0, 0x8001BD4Cu);
    }
PSX_LABEL(8001BD4C):
    PSX_BLOCK(8001BD4C, 5);
    lh(ctx, V0, S0, 0x12);                          // 8001BD4C
    nop(ctx);                                       // 8001BD50
    slti(ctx, V0, V0, 256);                         // 8001BD54
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001BD58 still in flight
        nop(ctx);                                   // 8001BD5C
        PSX_BRANCH(t, 8001BEA0, 0x8001BD60u);
    }
PSX_LABEL(8001BD60):
    PSX_BLOCK(8001BD60, 3);
    addiu(ctx, A0, SP, 0x10);                       // 8001BD60 the position
    jal(ctx, 0x8001BD64u);                          // 8001BD64 project it
    addiu(ctx, A1, SP, 0x18);                       // 8001BD68
    PSX_CALL(0x80024818u);
PSX_LABEL(8001BD6C):
    PSX_BLOCK(8001BD6C, 4);
    lw(ctx, V0, SP, 0x1C);                          // 8001BD6C depth
    nop(ctx);                                       // 8001BD70
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001BD74
        nop(ctx);                                   // 8001BD78
        PSX_BRANCH(t, 8001BD84, 0x8001BD7Cu);
    }
PSX_LABEL(8001BD7C):
    PSX_BLOCK(8001BD7C, 2);
    addiu(ctx, V0, ZERO, 1);                        // 8001BD7C depth 0 taken as 1
    sw(ctx, 0x8001BD80u, V0, SP, 0x1C);             // 8001BD80
PSX_LABEL(8001BD84):
    PSX_BLOCK(8001BD84, 20);
    lh(ctx, V1, GP, 0x140);                         // 8001BD84 projection distance
    nop(ctx);                                       // 8001BD88
    addiu(ctx, A0, ZERO, 400);                      // 8001BD8C
    mult(ctx, V1, A0);                              // 8001BD90
    mflo(ctx, A0);                                  // 8001BD94
    div(ctx, A0, V0);                               // 8001BD98
    mflo(ctx, A0);                                  // 8001BD9C side q
    srl(ctx, V1, A0, 31);                           // 8001BDA0
    addu(ctx, A0, A0, V1);                          // 8001BDA4
    sra(ctx, A0, A0, 1);                            // 8001BDA8 half = q / 2
    lh(ctx, V0, SP, 0x18);                          // 8001BDAC screen x
    lh(ctx, V1, SP, 0x1A);                          // 8001BDB0 screen y
    lui(ctx, AT, 0x8009);                           // 8001BDB4
    lh(ctx, A1, AT, -0x4744);                       // 8001BDB8 cursor x
    lui(ctx, AT, 0x8009);                           // 8001BDBC
    lh(ctx, A2, AT, -0x4742);                       // 8001BDC0 cursor y
    subu(ctx, A3, V0, A0);                          // 8001BDC4
    slt(ctx, T0, A1, A3);                           // 8001BDC8
    {
        const bool t = bne(ctx, T0, ZERO);          // 8001BDCC left of the square
        addu(ctx, A3, V0, A0);                      // 8001BDD0
        PSX_BRANCH(t, 8001BEA0, 0x8001BDD4u);
    }
PSX_LABEL(8001BDD4):
    PSX_BLOCK(8001BDD4, 3);
    slt(ctx, T0, A3, A1);                           // 8001BDD4
    {
        const bool t = bne(ctx, T0, ZERO);          // 8001BDD8 right of it
        subu(ctx, A3, V1, A0);                      // 8001BDDC
        PSX_BRANCH(t, 8001BEA0, 0x8001BDE0u);
    }
PSX_LABEL(8001BDE0):
    PSX_BLOCK(8001BDE0, 3);
    slt(ctx, T0, A2, A3);                           // 8001BDE0
    {
        const bool t = bne(ctx, T0, ZERO);          // 8001BDE4 above it
        addu(ctx, A3, V1, A0);                      // 8001BDE8
        PSX_BRANCH(t, 8001BEA0, 0x8001BDECu);
    }
PSX_LABEL(8001BDEC):
    PSX_BLOCK(8001BDEC, 3);
    slt(ctx, T0, A3, A2);                           // 8001BDEC
    {
        const bool t = bne(ctx, T0, ZERO);          // 8001BDF0 below it
        nop(ctx);                                   // 8001BDF4
        PSX_BRANCH(t, 8001BEA0, 0x8001BDF8u);
    }
PSX_LABEL(8001BDF8):
    PSX_BLOCK(8001BDF8, 4);
    lh(ctx, V0, S0, 0x14);                          // 8001BDF8 collected: its kind
    nop(ctx);                                       // 8001BDFC
    {
        const bool t = beq(ctx, V0, ZERO);          // 8001BE00
        addiu(ctx, V1, ZERO, 1);                    // 8001BE04
        PSX_BRANCH(t, 8001BE58, 0x8001BE08u);
    }
PSX_LABEL(8001BE08):
    PSX_BLOCK(8001BE08, 2);
    {
        const bool t = beq(ctx, V0, V1);            // 8001BE08
        addiu(ctx, V1, ZERO, 2);                    // 8001BE0C
        PSX_BRANCH(t, 8001BE60, 0x8001BE10u);
    }
PSX_LABEL(8001BE10):
    PSX_BLOCK(8001BE10, 2);
    {
        const bool t = beq(ctx, V0, V1);            // 8001BE10
        addiu(ctx, V1, ZERO, 3);                    // 8001BE14
        PSX_BRANCH(t, 8001BE68, 0x8001BE18u);
    }
PSX_LABEL(8001BE18):
    PSX_BLOCK(8001BE18, 2);
    {
        const bool t = bne(ctx, V0, V1);            // 8001BE18 no kind of its own: sounds only
        nop(ctx);                                   // 8001BE1C
        PSX_BRANCH(t, 8001BE74, 0x8001BE20u);
    }
PSX_LABEL(8001BE20):
    PSX_BLOCK(8001BE20, 10);
    lui(ctx, V1, 0x8009);                           // 8001BE20
    lhu(ctx, V0, V1, -0x4734);                      // 8001BE24 health
    nop(ctx);                                       // 8001BE28
    addiu(ctx, V0, V0, 10);                         // 8001BE2C
    sh(ctx, 0x8001BE30u, V0, V1, -0x4734);          // 8001BE30
    sll(ctx, V0, V0, 16);                           // 8001BE34
    sra(ctx, V0, V0, 16);                           // 8001BE38
    slti(ctx, V0, V0, 64);                          // 8001BE3C
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001BE40
        addiu(ctx, V0, ZERO, 64);                   // 8001BE44
        PSX_BRANCH(t, 8001BE4C, 0x8001BE48u);
    }
PSX_LABEL(8001BE48):
    PSX_BLOCK(8001BE48, 1);
    sh(ctx, 0x8001BE48u, V0, V1, -0x4734);          // 8001BE48 at most 64
PSX_LABEL(8001BE4C):
    PSX_BLOCK(8001BE4C, 3);
    addiu(ctx, V0, ZERO, 60);                       // 8001BE4C
    j(ctx);                                         // 8001BE50
    sw(ctx, 0x8001BE54u, V0, GP, 0x240);            // 8001BE54 health-pickup countdown
    PSX_GOTO(8001BE74);
PSX_LABEL(8001BE58):
    PSX_BLOCK(8001BE58, 2);
    j(ctx);                                         // 8001BE58
    addiu(ctx, A0, ZERO, 100);                      // 8001BE5C kind 0
    PSX_GOTO(8001BE6C);
PSX_LABEL(8001BE60):
    PSX_BLOCK(8001BE60, 2);
    j(ctx);                                         // 8001BE60
    addiu(ctx, A0, ZERO, 200);                      // 8001BE64 kind 1
    PSX_GOTO(8001BE6C);
PSX_LABEL(8001BE68):
    PSX_BLOCK(8001BE68, 1);
    addiu(ctx, A0, ZERO, 500);                      // 8001BE68 kind 2
PSX_LABEL(8001BE6C):
    PSX_BLOCK(8001BE6C, 2);
    jal(ctx, 0x8001BE6Cu);                          // 8001BE6C score award
    nop(ctx);                                       // 8001BE70
    PSX_CALL(0x8001F2C8u);
PSX_LABEL(8001BE74):
    PSX_BLOCK(8001BE74, 1);
    addiu(ctx, S4, ZERO, 5);                        // 8001BE74 five pickup sounds
PSX_LABEL(8001BE78):
    PSX_BLOCK(8001BE78, 5);
    addiu(ctx, A0, ZERO, 9);                        // 8001BE78 the pickup sound
    addiu(ctx, A1, ZERO, -1);                       // 8001BE7C next voice
    move(ctx, A2, ZERO);                            // 8001BE80
    jal(ctx, 0x8001BE84u);                          // 8001BE84 sound-effect request
    move(ctx, A3, ZERO);                            // 8001BE88
    PSX_CALL(0x800141B0u);
PSX_LABEL(8001BE8C):
    PSX_BLOCK(8001BE8C, 3);
    addiu(ctx, S4, S4, -1);                         // 8001BE8C
    {
        const bool t = bne(ctx, S4, ZERO);          // 8001BE90
        nop(ctx);                                   // 8001BE94
        PSX_BRANCH(t, 8001BE78, 0x8001BE98u);
    }
PSX_LABEL(8001BE98):
    PSX_BLOCK(8001BE98, 2);
    j(ctx);                                         // 8001BE98
    sh(ctx, 0x8001BE9Cu, ZERO, S0, 0x10);           // 8001BE9C the record freed
    PSX_GOTO(8001BEB0);
PSX_LABEL(8001BEA0):
    PSX_BLOCK(8001BEA0, 4);
    addiu(ctx, S1, S1, 1);                          // 8001BEA0 next record
    slti(ctx, V0, S1, 8);                           // 8001BEA4
    {
        const bool t = bne(ctx, V0, ZERO);          // 8001BEA8
        addiu(ctx, S0, S0, 28);                     // 8001BEAC
        PSX_BRANCH(t, 8001BC9C, 0x8001BEB0u);
    }
PSX_LABEL(8001BEB0):
    PSX_BLOCK(8001BEB0, 8);
    lw(ctx, RA, SP, 0x4C);                          // 8001BEB0
    lw(ctx, S4, SP, 0x48);                          // 8001BEB4
    lw(ctx, S3, SP, 0x44);                          // 8001BEB8
    lw(ctx, S2, SP, 0x40);                          // 8001BEBC
    lw(ctx, S1, SP, 0x3C);                          // 8001BEC0
    lw(ctx, S0, SP, 0x38);                          // 8001BEC4
    {
        const u32 t = jr(ctx, RA);                  // 8001BEC8
        addiu(ctx, SP, SP, 80);                     // 8001BECC
        PSX_JUMP_TO(t);
    }
}
