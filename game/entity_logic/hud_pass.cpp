// The heads-up display pass of the play screen, once per frame of play: the
// divisor table copied to the frame, then in a fixed order the low-energy
// warning (scrolling band, two effects every fourth frame, the alarm), the
// side-limit markers, the screen shake, the hit flash, the reserve digits,
// the selection icons, the energy panel, the view frame with its letterbox
// bars, the lives digit, the score, the radar with its scan line, the heat
// bar, the radar dots, the roll dial, the horizon line and the bank scale.
// Every element is one textured quad of three calls (points, texture
// rectangle, finish and link); the pass changes only the shake counter and
// offset, the alarm timer, the effect parameter words, the hit flash and the
// panel flash. Each section starts at its guest address; words a section has
// beyond this translation's instructions are passed as no-ops. Divisions keep
// the compiler's checks, whose break words do nothing, so a zero divisor gives
// the processor's result and the drawing goes on.
//
// Frame (208 bytes): sp+16.. outgoing arguments, sp+32/sp+48 the x and y
// words of up to four points, sp+64 the divisor table T[0..8], sp+104 and
// sp+112 the limit points, sp+120 and sp+136 their projections, s0-s7 and ra
// at sp+168..sp+200. From the warning on s2 holds 0x80090000, the base of
// the player fields at 0x8008B8A0-0x8008B8DC.
#include "game/entity_logic/entity_data.h"
#include "game_dispatch.h"

using namespace psx_kit;
using namespace entity_logic;

PSX_CPS_UNIT_GAME

namespace {

// The callees take their first four arguments in A0 to A3 and any further ones from sp+16 upward,
// which is why this routine leaves the sixteen bytes below sp+16 alone. kRand, kSine and kCosine
// give their result in V0. kProject takes a pointer to a point in A0 and a pointer for the result
// in A1.
constexpr u32 kRand = 0x8002788Cu, kSine = 0x8002DEA8u, kCosine = 0x8002DF78u, kSound = 0x800141B0u,
              kEffect = 0x800271C4u, kProject = 0x80024818u, kQuadPoints = 0x8001255Cu;

// A texture rectangle of constants: one block of five words from at.
#define TEXTURE_RECT(at, tu, tv, tw, th)                                       \
    PSX_BLOCK(at, 5);                                                          \
    addiu(ctx, A0, ZERO, (tu));                                                \
    addiu(ctx, A1, ZERO, (tv));                                                \
    addiu(ctx, A2, ZERO, (tw));                                                \
    jal(ctx, 0x##at##u + 12);                                                  \
    addiu(ctx, A3, ZERO, (th));                                                \
    PSX_CALL(kQuadTexRect)

// The finishing call's arguments for a fixed colour, from at: the depth
// index to sp+16, slot, mode and the colour in one word (li or ori) or two
// (lui, ori). Returns the words used.
inline u32 link_args(CPUState* ctx, u32 at, s32 depth, s32 slot, s32 mode, u32 colour) {
    // The depth index is the fifth argument, so it travels on the stack and V0 merely carries it
    // there. The store is given at + 4 because it is the second word of the block; a word put in
    // front of it would make that address wrong.
    addiu(ctx, V0, ZERO, depth);
    sw(ctx, at + 4, V0, SP, 16);
    addiu(ctx, A0, ZERO, slot);
    addiu(ctx, A1, ZERO, mode);
    // addiu sign-extends its 16-bit immediate, so it can carry colours up to 0x7FFF. 0x000080 and
    // 0x0000FF take this form, whereas 0x00C000 would arrive as 0xFFFFC000 and needs the next one.
    if (colour < 0x8000u) {
        addiu(ctx, A2, ZERO, (s32)colour);
        return 5;
    }
    // ori zero-extends its immediate, so colours from 0x8000 to 0xFFFF still fit in one word.
    // 0x00C000 and 0x00FFFF take this path.
    if (colour < 0x10000u) {
        ori(ctx, A2, ZERO, colour);
        return 5;
    }
    // A wider colour is built from two halves: 0x2080C0 becomes lui 0x0020 followed by ori 0x80C0.
    lui(ctx, A2, colour >> 16);
    // With a zero low half the lui alone is the whole colour, and the count stays at five words.
    if ((colour & 0xFFFFu) == 0) return 5;
    ori(ctx, A2, A2, colour & 0xFFFFu);
    return 6;
}
// This must agree with the count that link_args returns for the same colour: LINK_QUAD takes its
// block length and the address of its jal from here and drops the result of link_args. 0x000080
// gives 5, so the block has 7 words and the jal stands at +20; 0x208020 gives 6, so 8 words and
// +24. A new colour form has to be added in both places.
constexpr u32 link_words(u32 colour) { return (colour >= 0x10000u && (colour & 0xFFFFu) != 0) ? 6 : 5; }

// The finishing call of an element of fixed colour: one block from at, the
// call after the argument words (its site a constant of the colour).
#define LINK_QUAD(at, slot, mode, colour, code, depth)                                              \
    PSX_BLOCK(at, link_words(colour) + 2);                                                          \
    link_args(ctx, 0x##at##u, (depth), (slot), (mode), (colour));                                   \
    jal(ctx, 0x##at##u + 4 * link_words(colour));                                                   \
    addiu(ctx, A3, ZERO, (code));                                                                   \
    PSX_CALL(kQuadLinkColour)

}  // namespace

// A call leaves the body at PSX_CALL and the work goes on at the label after it, so nothing is
// kept in a C++ local across a call: values live in guest registers and in the guest frame. S0 to
// S7 hold what must outlast a call, while the A and T registers are loaded afresh afterwards and
// V0 brings back a result. Each bool t is used up within its own block.
PSX_GAME_ROUTINE(8002033C, 0x14E0) {
    PSX_GAME_ENTRY(8002033C) {
        // These lines carry the same addresses as the PSX_LABELs of the body, in the same rising
        // order. That takes in the return points of calls as well as branch targets and
        // fall-through points, so a label added to the body needs its line here too.
        PSX_RESUME_AT(80020374);
        PSX_RESUME_AT(800203A0);
        PSX_RESUME_AT(800203AC);
        PSX_RESUME_AT(800203C4);
        PSX_RESUME_AT(800203CC);
        PSX_RESUME_AT(800203F4);
        PSX_RESUME_AT(8002041C);
        PSX_RESUME_AT(80020430);
        PSX_RESUME_AT(8002044C);
        PSX_RESUME_AT(8002045C);
        PSX_RESUME_AT(80020470);
        PSX_RESUME_AT(80020498);
        PSX_RESUME_AT(800204C0);
        PSX_RESUME_AT(800204D0);
        PSX_RESUME_AT(800204E4);
        PSX_RESUME_AT(800204F8);
        PSX_RESUME_AT(8002050C);
        PSX_RESUME_AT(80020548);
        PSX_RESUME_AT(80020554);
        PSX_RESUME_AT(8002057C);
        PSX_RESUME_AT(80020580);
        PSX_RESUME_AT(8002058C);
        PSX_RESUME_AT(800205A0);
        PSX_RESUME_AT(800205B4);
        PSX_RESUME_AT(800205D8);
        PSX_RESUME_AT(80020600);
        PSX_RESUME_AT(80020604);
        PSX_RESUME_AT(80020610);
        PSX_RESUME_AT(80020624);
        PSX_RESUME_AT(80020638);
        PSX_RESUME_AT(8002065C);
        PSX_RESUME_AT(800206A8);
        PSX_RESUME_AT(800206BC);
        PSX_RESUME_AT(800206C4);
        PSX_RESUME_AT(800206EC);
        PSX_RESUME_AT(800206FC);
        PSX_RESUME_AT(80020720);
        PSX_RESUME_AT(80020724);
        PSX_RESUME_AT(80020760);
        PSX_RESUME_AT(80020774);
        PSX_RESUME_AT(8002079C);
        PSX_RESUME_AT(800207B0);
        PSX_RESUME_AT(800207C0);
        PSX_RESUME_AT(800207C8);
        PSX_RESUME_AT(800207F8);
        PSX_RESUME_AT(8002080C);
        PSX_RESUME_AT(80020810);
        PSX_RESUME_AT(8002081C);
        PSX_RESUME_AT(80020824);
        PSX_RESUME_AT(80020828);
        PSX_RESUME_AT(80020840);
        PSX_RESUME_AT(80020844);
        PSX_RESUME_AT(80020850);
        PSX_RESUME_AT(80020858);
        PSX_RESUME_AT(8002085C);
        PSX_RESUME_AT(80020860);
        PSX_RESUME_AT(800208A4);
        PSX_RESUME_AT(800208C0);
        PSX_RESUME_AT(800208E0);
        PSX_RESUME_AT(800208F0);
        PSX_RESUME_AT(800208FC);
        PSX_RESUME_AT(8002090C);
        PSX_RESUME_AT(80020944);
        PSX_RESUME_AT(80020958);
        PSX_RESUME_AT(80020978);
        PSX_RESUME_AT(8002098C);
        PSX_RESUME_AT(800209AC);
        PSX_RESUME_AT(800209C0);
        PSX_RESUME_AT(800209C8);
        PSX_RESUME_AT(800209D4);
        PSX_RESUME_AT(800209E4);
        PSX_RESUME_AT(800209EC);
        PSX_RESUME_AT(800209FC);
        PSX_RESUME_AT(80020A0C);
        PSX_RESUME_AT(80020A1C);
        PSX_RESUME_AT(80020A6C);
        PSX_RESUME_AT(80020A80);
        PSX_RESUME_AT(80020AAC);
        PSX_RESUME_AT(80020AC8);
        PSX_RESUME_AT(80020ADC);
        PSX_RESUME_AT(80020AFC);
        PSX_RESUME_AT(80020B0C);
        PSX_RESUME_AT(80020B28);
        PSX_RESUME_AT(80020B3C);
        PSX_RESUME_AT(80020B60);
        PSX_RESUME_AT(80020B78);
        PSX_RESUME_AT(80020B90);
        PSX_RESUME_AT(80020B94);
        PSX_RESUME_AT(80020BA0);
        PSX_RESUME_AT(80020BA8);
        PSX_RESUME_AT(80020BAC);
        PSX_RESUME_AT(80020BCC);
        PSX_RESUME_AT(80020BE0);
        PSX_RESUME_AT(80020BFC);
        PSX_RESUME_AT(80020C18);
        PSX_RESUME_AT(80020C2C);
        PSX_RESUME_AT(80020C4C);
        PSX_RESUME_AT(80020D00);
        PSX_RESUME_AT(80020D14);
        PSX_RESUME_AT(80020D1C);
        PSX_RESUME_AT(80020D28);
        PSX_RESUME_AT(80020D30);
        PSX_RESUME_AT(80020D38);
        PSX_RESUME_AT(80020D48);
        PSX_RESUME_AT(80020D4C);
        PSX_RESUME_AT(80020D5C);
        PSX_RESUME_AT(80020D70);
        PSX_RESUME_AT(80020D8C);
        PSX_RESUME_AT(80020DA8);
        PSX_RESUME_AT(80020DBC);
        PSX_RESUME_AT(80020DD8);
        PSX_RESUME_AT(80020DEC);
        PSX_RESUME_AT(80020E00);
        PSX_RESUME_AT(80020E1C);
        PSX_RESUME_AT(80020E34);
        PSX_RESUME_AT(80020E4C);
        PSX_RESUME_AT(80020E68);
        PSX_RESUME_AT(80020E70);
        PSX_RESUME_AT(80020E98);
        PSX_RESUME_AT(80020EB8);
        PSX_RESUME_AT(80020ED8);
        PSX_RESUME_AT(80020EDC);
        PSX_RESUME_AT(80020EEC);
        PSX_RESUME_AT(80020EF4);
        PSX_RESUME_AT(80020F24);
        PSX_RESUME_AT(80020F38);
        PSX_RESUME_AT(80020F3C);
        PSX_RESUME_AT(80020F48);
        PSX_RESUME_AT(80020F50);
        PSX_RESUME_AT(80020F54);
        PSX_RESUME_AT(80020F6C);
        PSX_RESUME_AT(80020F70);
        PSX_RESUME_AT(80020F7C);
        PSX_RESUME_AT(80020F84);
        PSX_RESUME_AT(80020F88);
        PSX_RESUME_AT(80020F8C);
        PSX_RESUME_AT(80020FA4);
        PSX_RESUME_AT(80020FC0);
        PSX_RESUME_AT(80020FE0);
        PSX_RESUME_AT(80020FF4);
        PSX_RESUME_AT(80021000);
        PSX_RESUME_AT(80021020);
        PSX_RESUME_AT(80021034);
        PSX_RESUME_AT(80021054);
        PSX_RESUME_AT(800210B0);
        PSX_RESUME_AT(800210C4);
        PSX_RESUME_AT(800210E4);
        PSX_RESUME_AT(800210F0);
        PSX_RESUME_AT(80021114);
        PSX_RESUME_AT(80021128);
        PSX_RESUME_AT(80021150);
        PSX_RESUME_AT(80021164);
        PSX_RESUME_AT(80021174);
        PSX_RESUME_AT(80021184);
        PSX_RESUME_AT(800211E8);
        PSX_RESUME_AT(800211FC);
        PSX_RESUME_AT(8002121C);
        PSX_RESUME_AT(8002122C);
        PSX_RESUME_AT(80021234);
        PSX_RESUME_AT(8002124C);
        PSX_RESUME_AT(80021260);
        PSX_RESUME_AT(8002128C);
        PSX_RESUME_AT(800212C8);
        PSX_RESUME_AT(800212FC);
        PSX_RESUME_AT(80021310);
        PSX_RESUME_AT(80021330);
        PSX_RESUME_AT(80021350);
        PSX_RESUME_AT(80021358);
        PSX_RESUME_AT(80021398);
        PSX_RESUME_AT(800213D8);
        PSX_RESUME_AT(80021418);
        PSX_RESUME_AT(8002147C);
        PSX_RESUME_AT(80021490);
        PSX_RESUME_AT(800214AC);
        PSX_RESUME_AT(800214E8);
        PSX_RESUME_AT(800214F0);
        PSX_RESUME_AT(800214F8);
        PSX_RESUME_AT(80021534);
        PSX_RESUME_AT(8002157C);
        PSX_RESUME_AT(800215B0);
        PSX_RESUME_AT(80021614);
        PSX_RESUME_AT(80021628);
        PSX_RESUME_AT(80021644);
        PSX_RESUME_AT(8002164C);
        PSX_RESUME_AT(8002168C);
        PSX_RESUME_AT(800216CC);
        PSX_RESUME_AT(80021704);
        PSX_RESUME_AT(80021760);
        PSX_RESUME_AT(80021774);
        PSX_RESUME_AT(80021790);
        PSX_RESUME_AT(800217A0);
        PSX_RESUME_AT(800217EC);
        PSX_RESUME_DEFAULT(8002033C);
    }
    // Prologue: the frame and the copy of the divisor table.
    PSX_BLOCK(8002033C, 14);
    // The second number of PSX_BLOCK is the count of guest words up to the next label: 14 words
    // from 8002033C end at 80020374. No-op words count as well, so block lengths and label
    // addresses have to change together.
    addiu(ctx, SP, SP, -208);                   // 8002033C
    // Stores and jal are passed their own guest address, which is why it stands both in the call
    // and in the margin. The two have to stay equal when a line is moved.
    sw(ctx, 0x80020340u, RA, SP, 200);          // 80020340
    sw(ctx, 0x80020344u, S7, SP, 196);          // 80020344
    sw(ctx, 0x80020348u, S6, SP, 192);          // 80020348
    sw(ctx, 0x8002034Cu, S5, SP, 188);          // 8002034C
    sw(ctx, 0x80020350u, S4, SP, 184);          // 80020350
    sw(ctx, 0x80020354u, S3, SP, 180);          // 80020354
    sw(ctx, 0x80020358u, S2, SP, 176);          // 80020358
    sw(ctx, 0x8002035Cu, S1, SP, 172);          // 8002035C
    sw(ctx, 0x80020360u, S0, SP, 168);          // 80020360
    lui(ctx, V0, 0x8008);                       // 80020364
    // The low half is signed, so the upper half is one higher than the address suggests:
    // 0x80080000 - 0x5734 is 0x8007A8CC.
    addiu(ctx, V0, V0, -0x5734);                // 80020368 divisor table
    // A0 is the end mark of the copy loop. Two rounds of four words bring V0 up to it, and the
    // ninth word is copied after the loop.
    addiu(ctx, A0, V0, 32);                     // 8002036C its ninth word
    // The copy puts T[0] at sp+64 and T[8] at sp+96. The reserve and score sections both walk it
    // with S3, and nine entries are needed because the last score digit, k = 7, reads T[8].
    addiu(ctx, V1, SP, 64);                     // 80020370
PSX_LABEL(80020374):
    PSX_BLOCK(80020374, 11);
    lw(ctx, A1, V0, 0);                         // 80020374
    lw<kLoadWalk>(ctx, A2, V0, 4);              // 80020378
    lw<kLoadWalk>(ctx, A3, V0, 8);              // 8002037C
    lw<kLoadWalk>(ctx, T0, V0, 12);             // 80020380
    sw<kLoadWalk>(ctx, 0x80020384u, A1, V1, 0); // 80020384
    sw<kLoadWalk>(ctx, 0x80020388u, A2, V1, 4); // 80020388
    sw<kLoadWalk>(ctx, 0x8002038Cu, A3, V1, 8); // 8002038C
    sw<kLoadWalk>(ctx, 0x80020390u, T0, V1, 12); // 80020390
    addiu(ctx, V0, V0, 16);                     // 80020394
    {
        // The condition is taken before the next line because that line is the branch's delay
        // slot, which runs whether or not the branch is taken. The same pattern is used at the
        // branches below. Here it leaves V1 at sp+96 when the loop ends, ready for the ninth word.
        const bool t = bne(ctx, V0, A0);            // 80020398
        addiu(ctx, V1, V1, 16);                     // 8002039C
        PSX_BRANCH(t, 80020374, 0x800203A0u);
    }
PSX_LABEL(800203A0):
    PSX_BLOCK(800203A0, 3);
    lw(ctx, A1, V0, 0);                         // 800203A0
    nop(ctx);                                   // 800203A4
    sw(ctx, 0x800203A8u, A1, V1, 0);            // 800203A8
    // Low-energy warning: the band, two effects every fourth frame, the alarm.
PSX_LABEL(800203AC):
    PSX_BLOCK(800203AC, 6);
    // S2 is loaded ahead of the energy test, whose own address is built on it.
    lui(ctx, S2, 0x8009);                       // 800203AC
    lh(ctx, V0, S2, -0x4734);                   // 800203B0 energy
    nop(ctx);                                   // 800203B4
    // The comparison is signed, so the warning runs for an energy of 16 or less, with zero and
    // negative values included. From 17 up the whole section is skipped and the alarm timer keeps
    // the value it had.
    slti(ctx, V0, V0, 17);                      // 800203B8
    {
        const bool t = beq(ctx, V0, ZERO);          // 800203BC
        nop(ctx);                                   // 800203C0
        PSX_BRANCH(t, 8002050C, 0x800203C4u);
    }
PSX_LABEL(800203C4):
    PSX_BLOCK(800203C4, 2);
    jal(ctx, 0x800203C4u);                      // 800203C4
    nop(ctx);                                   // 800203C8
    PSX_CALL(kRand);
PSX_LABEL(800203CC):
    PSX_BLOCK(800203CC, 10);
    // The low five bits of the random number give 0 to 31, so the stored word lies between -51 and
    // -20: a draw of 5 gives -25. The three words are set ahead of the two kEffect calls, and are
    // rewritten in a low-energy frame even when those calls are skipped.
    andi(ctx, V0, V0, 0x1F);                    // 800203CC
    addiu(ctx, V1, ZERO, -20);                  // 800203D0
    subu(ctx, V0, V1, V0);                      // 800203D4
    sw(ctx, 0x800203D8u, V0, GP, 0x304);        // 800203D8 effect parameter words
    addiu(ctx, V0, ZERO, 1);                    // 800203DC
    sw(ctx, 0x800203E0u, V0, GP, 0x30c);        // 800203E0
    addiu(ctx, V0, ZERO, 150);                  // 800203E4
    sw(ctx, 0x800203E8u, V0, GP, 0x310);        // 800203E8
    // S0 counts the three tiles of the band and S1 holds 255 times that count. Both are saved
    // registers because the loop body makes three calls.
    addiu(ctx, S0, ZERO, 0);                    // 800203EC
    addiu(ctx, S1, ZERO, 0);                    // 800203F0
PSX_LABEL(800203F4):
    PSX_BLOCK(800203F4, 10);
    lw(ctx, V0, GP, 120);                       // 800203F4 VBlank counter
    nop(ctx);                                   // 800203F8
    // The band moves 8 pixels per count, wrapped at 256, and starts 255 to the left: counts 0, 1
    // and 31 put the first tile at -255, -247 and -7, and count 32 starts over. The first tile
    // therefore begins left of the screen at any count, and the three tiles together reach at
    // least x = 510.
    sll(ctx, V0, V0, 3);                        // 800203FC
    andi(ctx, V0, V0, 0xFF);                    // 80020400
    addiu(ctx, V0, V0, -255);                   // 80020404
    addu(ctx, A0, V0, S1);                      // 80020408 x + 255 k
    addiu(ctx, A1, ZERO, 0);                    // 8002040C
    lh(ctx, A3, GP, 232);                       // 80020410 display height
    jal(ctx, 0x80020414u);                      // 80020414
    addiu(ctx, A2, ZERO, 255);                  // 80020418
    PSX_CALL(kQuadRect);
PSX_LABEL(8002041C):
    TEXTURE_RECT(8002041C, 144, 160, 47, 0);
PSX_LABEL(80020430):
    LINK_QUAD(80020430, 6, 3, 0x000080, 0x2e, 1);  // band
PSX_LABEL(8002044C):
    PSX_BLOCK(8002044C, 4);
    addiu(ctx, S0, S0, 1);                      // 8002044C
    slti(ctx, V0, S0, 3);                       // 80020450
    {
        // S1 moves on in the delay slot, so the tiles get the offsets 0, 255 and 510. The counter
        // is read again for each tile and not kept from the first.
        const bool t = bne(ctx, V0, ZERO);          // 80020454
        addiu(ctx, S1, S1, 255);                    // 80020458
        PSX_BRANCH(t, 800203F4, 0x8002045Cu);
    }
PSX_LABEL(8002045C):
    PSX_BLOCK(8002045C, 5);
    lw(ctx, V0, GP, 0x298);                     // 8002045C frame counter
    nop(ctx);                                   // 80020460
    // The low two bits are zero on one count in four, for instance at 8 and 12 but not at 9, 10 or
    // 11. On the other frames control goes straight to the alarm.
    andi(ctx, V0, V0, 0x3);                     // 80020464
    {
        const bool t = bne(ctx, V0, ZERO);          // 80020468
        nop(ctx);                                   // 8002046C
        PSX_BRANCH(t, 800204C0, 0x80020470u);
    }
PSX_LABEL(80020470):
    PSX_BLOCK(80020470, 10);
    // The two effects stand 550 to either side of the player's x, with 400 added to y and 150 to
    // z. The position is read as three signed halfwords. The kind, 6, is the fifth argument and so
    // goes to sp+16.
    lh(ctx, A0, S2, -0x4760);                   // 80020470 player x
    lh(ctx, A1, S2, -0x475e);                   // 80020474 player y
    lh(ctx, A2, S2, -0x475c);                   // 80020478 player z
    addiu(ctx, V0, ZERO, 6);                    // 8002047C
    sw(ctx, 0x80020480u, V0, SP, 16);           // 80020480 kind
    addiu(ctx, A0, A0, -0x226);                 // 80020484
    addiu(ctx, A1, A1, 0x190);                  // 80020488
    addiu(ctx, A2, A2, 150);                    // 8002048C
    jal(ctx, 0x80020490u);                      // 80020490
    addiu(ctx, A3, ZERO, 1);                    // 80020494
    PSX_CALL(kEffect);
PSX_LABEL(80020498):
    PSX_BLOCK(80020498, 10);
    // The argument registers and the outgoing words on the stack belong to the callee during a
    // call, so the position and the kind are set up again here and not taken over from the first
    // effect.
    lh(ctx, A0, S2, -0x4760);                   // 80020498
    lh(ctx, A1, S2, -0x475e);                   // 8002049C
    lh(ctx, A2, S2, -0x475c);                   // 800204A0
    addiu(ctx, V0, ZERO, 6);                    // 800204A4
    sw(ctx, 0x800204A8u, V0, SP, 16);           // 800204A8
    addiu(ctx, A0, A0, 0x226);                  // 800204AC
    addiu(ctx, A1, A1, 0x190);                  // 800204B0
    addiu(ctx, A2, A2, 150);                    // 800204B4
    jal(ctx, 0x800204B8u);                      // 800204B8
    addiu(ctx, A3, ZERO, 1);                    // 800204BC
    PSX_CALL(kEffect);
PSX_LABEL(800204C0):
    PSX_BLOCK(800204C0, 4);
    lw(ctx, V0, GP, 0x1e0);                     // 800204C0 alarm timer
    nop(ctx);                                   // 800204C4
    {
        // A positive timer is lowered and no sound is made; at zero or below the sound is started
        // and the timer set to 60. With a frame step of 2 the timer needs 30 frames to come down
        // to 0, and the sound comes again on the 31st.
        const bool t = blez(ctx, V0);               // 800204C8
        nop(ctx);                                   // 800204CC
        PSX_BRANCH(t, 800204E4, 0x800204D0u);
    }
PSX_LABEL(800204D0):
    PSX_BLOCK(800204D0, 5);
    lw(ctx, V1, GP, 0x174);                     // 800204D0 frame step
    nop(ctx);                                   // 800204D4
    subu(ctx, V0, V0, V1);                      // 800204D8
    j(ctx);                                     // 800204DC
    // The store is in the delay slot of the jump, so it is done before control leaves the section.
    // The result may drop below zero, as with 1 - 2, and the blez above treats that like zero.
    sw(ctx, 0x800204E0u, V0, GP, 0x1e0);        // 800204E0
    PSX_GOTO(8002050C);
PSX_LABEL(800204E4):
    PSX_BLOCK(800204E4, 5);
    addiu(ctx, A0, ZERO, 10);                   // 800204E4
    addiu(ctx, A1, ZERO, -1);                   // 800204E8
    addiu(ctx, A2, ZERO, 0);                    // 800204EC
    jal(ctx, 0x800204F0u);                      // 800204F0
    addiu(ctx, A3, ZERO, 0);                    // 800204F4
    PSX_CALL(kSound);
PSX_LABEL(800204F8):
    PSX_BLOCK(800204F8, 5);
    // The timer is set after the sound call because V0 does not outlast it.
    addiu(ctx, V0, ZERO, 60);                   // 800204F8
    sw(ctx, 0x800204FCu, V0, GP, 0x1e0);        // 800204FC
    for (int k = 0; k < 3; ++k) nop(ctx);       // 80020500-80020508 words this translation leaves unused
    // Side-limit markers: x = -2500 and +2500 at the player's y, 1000 beyond its z.
PSX_LABEL(8002050C):
    PSX_BLOCK(8002050C, 15);
    lui(ctx, S2, 0x8009);                       // 8002050C
    lh(ctx, V0, S2, -0x475e);                   // 80020510 player y
    lh(ctx, V1, S2, -0x475c);                   // 80020514 player z
    // Both limit points are built in one go from the same y and z, as three halfwords each. The
    // second one has to outlast the first kProject call, so it lies in the frame and not in
    // registers.
    addiu(ctx, A0, ZERO, -0x9c4);               // 80020518
    sh(ctx, 0x8002051Cu, A0, SP, 104);          // 8002051C
    sh(ctx, 0x80020520u, V0, SP, 106);          // 80020520
    addiu(ctx, V1, V1, 0x3e8);                  // 80020524
    sh(ctx, 0x80020528u, V1, SP, 108);          // 80020528
    addiu(ctx, A0, ZERO, 0x9c4);                // 8002052C
    sh(ctx, 0x80020530u, A0, SP, 112);          // 80020530
    sh(ctx, 0x80020534u, V0, SP, 114);          // 80020534
    sh(ctx, 0x80020538u, V1, SP, 116);          // 80020538
    addiu(ctx, A0, SP, 104);                    // 8002053C
    jal(ctx, 0x80020540u);                      // 80020540
    addiu(ctx, A1, SP, 120);                    // 80020544
    PSX_CALL(kProject);
PSX_LABEL(80020548):
    PSX_BLOCK(80020548, 3);
    // The result goes to a separate place, sp+136, because the first projection at sp+120 is still
    // to be read: both calls are made before either marker is drawn.
    addiu(ctx, A0, SP, 112);                    // 80020548
    jal(ctx, 0x8002054Cu);                      // 8002054C
    addiu(ctx, A1, SP, 136);                    // 80020550
    PSX_CALL(kProject);
PSX_LABEL(80020554):
    PSX_BLOCK(80020554, 10);
    lh(ctx, V1, GP, 248);                       // 80020554 display width
    nop(ctx);                                   // 80020558
    // Adding the sign bit before the arithmetic shift makes the halving round toward zero, as a C
    // division does: 320 gives 160, and -3 would give -1 where the bare shift gives -2. The same
    // steps halve the width and the height in the sections below.
    srl(ctx, T0, V1, 31);                       // 8002055C
    addu(ctx, V1, V1, T0);                      // 80020560
    sra(ctx, V1, V1, 1);                        // 80020564 cx
    lh(ctx, V0, SP, 120);                       // 80020568 projected x
    nop(ctx);                                   // 8002056C
    // S3 is to become the distance of the marker from the centre column; the block after the
    // branch takes the sign off. A projected x of 100 on a display 320 wide gives -60 here and 60
    // in the end.
    subu(ctx, S3, V0, V1);                      // 80020570
    {
        const bool t = bgez(ctx, S3);               // 80020574
        nop(ctx);                                   // 80020578
        PSX_BRANCH(t, 80020580, 0x8002057Cu);
    }
PSX_LABEL(8002057C):
    PSX_BLOCK(8002057C, 1);
    subu(ctx, S3, ZERO, S3);                    // 8002057C
PSX_LABEL(80020580):
    PSX_BLOCK(80020580, 3);
    // The limit of 256 does two jobs. A marker further out than that is not drawn, and 255 - S3 in
    // the colour below stays between 0 and 255, so the shifted value remains within one byte.
    slti(ctx, V0, S3, 0x100);                   // 80020580
    {
        const bool t = beq(ctx, V0, ZERO);          // 80020584
        nop(ctx);                                   // 80020588
        PSX_BRANCH(t, 800205D8, 0x8002058Cu);
    }
PSX_LABEL(8002058C):
    PSX_BLOCK(8002058C, 5);
    lh(ctx, A0, SP, 120);                       // 8002058C
    addiu(ctx, A1, ZERO, 0);                    // 80020590
    // The negative width makes the quad run from the projected x to 40 pixels left of it. The
    // marker of the other limit uses +40 and runs to the right.
    addiu(ctx, A2, ZERO, -40);                  // 80020594
    jal(ctx, 0x80020598u);                      // 80020598
    lh(ctx, A3, GP, 232);                       // 8002059C
    PSX_CALL(kQuadRect);
PSX_LABEL(800205A0):
    TEXTURE_RECT(800205A0, 168, 160, 24, 0);
PSX_LABEL(800205B4):
    PSX_BLOCK(800205B4, 9);
    addiu(ctx, V0, ZERO, 4);                    // 800205B4
    sw(ctx, 0x800205B8u, V0, SP, 16);           // 800205B8 depth index
    addiu(ctx, A0, ZERO, 6);                    // 800205BC
    addiu(ctx, A1, ZERO, 3);                    // 800205C0
    // The brightness goes into the middle byte of the colour and falls as the marker moves away
    // from the centre: S3 = 60 gives 195, so 0xC300, and S3 = 255 gives 0.
    addiu(ctx, A2, ZERO, 255);                  // 800205C4
    subu(ctx, A2, A2, S3);                      // 800205C8
    sll(ctx, A2, A2, 8);                        // 800205CC
    jal(ctx, 0x800205D0u);                      // 800205D0 marker
    addiu(ctx, A3, ZERO, 46);                   // 800205D4
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(800205D8):
    PSX_BLOCK(800205D8, 10);
    // The second limit goes through the same steps with its own projection at sp+136. The centre
    // is worked out anew because V1 does not outlast the calls above, and because the branch that
    // skips the first marker comes in here.
    lh(ctx, V1, GP, 248);                       // 800205D8 display width
    nop(ctx);                                   // 800205DC
    srl(ctx, T0, V1, 31);                       // 800205E0
    addu(ctx, V1, V1, T0);                      // 800205E4
    sra(ctx, V1, V1, 1);                        // 800205E8 cx
    lh(ctx, V0, SP, 136);                       // 800205EC projected x
    nop(ctx);                                   // 800205F0
    subu(ctx, S3, V0, V1);                      // 800205F4
    {
        const bool t = bgez(ctx, S3);               // 800205F8
        nop(ctx);                                   // 800205FC
        PSX_BRANCH(t, 80020604, 0x80020600u);
    }
PSX_LABEL(80020600):
    PSX_BLOCK(80020600, 1);
    subu(ctx, S3, ZERO, S3);                    // 80020600
PSX_LABEL(80020604):
    PSX_BLOCK(80020604, 3);
    // This is the same limit of 256 as for the first marker, tested on its own, so one marker may
    // show without the other.
    slti(ctx, V0, S3, 0x100);                   // 80020604
    {
        const bool t = beq(ctx, V0, ZERO);          // 80020608
        nop(ctx);                                   // 8002060C
        PSX_BRANCH(t, 800206A8, 0x80020610u);
    }
PSX_LABEL(80020610):
    PSX_BLOCK(80020610, 5);
    lh(ctx, A0, SP, 136);                       // 80020610
    addiu(ctx, A1, ZERO, 0);                    // 80020614
    addiu(ctx, A2, ZERO, 40);                   // 80020618
    jal(ctx, 0x8002061Cu);                      // 8002061C
    lh(ctx, A3, GP, 232);                       // 80020620
    PSX_CALL(kQuadRect);
PSX_LABEL(80020624):
    TEXTURE_RECT(80020624, 168, 160, 24, 0);
PSX_LABEL(80020638):
    PSX_BLOCK(80020638, 9);
    addiu(ctx, V0, ZERO, 4);                    // 80020638
    sw(ctx, 0x8002063Cu, V0, SP, 16);           // 8002063C depth index
    addiu(ctx, A0, ZERO, 6);                    // 80020640
    addiu(ctx, A1, ZERO, 3);                    // 80020644
    addiu(ctx, A2, ZERO, 255);                  // 80020648
    subu(ctx, A2, A2, S3);                      // 8002064C
    sll(ctx, A2, A2, 8);                        // 80020650
    jal(ctx, 0x80020654u);                      // 80020654 marker
    addiu(ctx, A3, ZERO, 46);                   // 80020658
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(8002065C):
    PSX_BLOCK(8002065C, 19);
    // These words fill the distance to 800206A8, where the branch that skips the second marker
    // lands directly.
    for (int k = 0; k < 19; ++k) nop(ctx);      // 8002065C-800206A4 words this translation leaves unused
    // Screen shake: a random offset while the counter is positive.
PSX_LABEL(800206A8):
    PSX_BLOCK(800206A8, 5);
    // The offset is cleared first, so a frame without shake draws at rest. Sections from the
    // reserve digits on read this word, so it has to be settled before them; the band, the markers
    // and the hit flash do not use it.
    sw(ctx, 0x800206A8u, ZERO, GP, 0x264);      // 800206A8 shake offset
    lh(ctx, S0, GP, 184);                       // 800206AC shake counter
    nop(ctx);                                   // 800206B0
    {
        const bool t = blez(ctx, S0);               // 800206B4
        nop(ctx);                                   // 800206B8
        PSX_BRANCH(t, 800206EC, 0x800206BCu);
    }
PSX_LABEL(800206BC):
    PSX_BLOCK(800206BC, 2);
    jal(ctx, 0x800206BCu);                      // 800206BC
    nop(ctx);                                   // 800206C0
    PSX_CALL(kRand);
PSX_LABEL(800206C4):
    PSX_BLOCK(800206C4, 10);
    lw(ctx, V1, GP, 0x174);                     // 800206C4
    // The low three bits less 4 give a factor from -4 to 3, and the offset is that factor times
    // the counter, over 4. A counter of 8 gives offsets from -8 to 6, and a counter of 4 from -4
    // to 3, so the swing dies down with the counter.
    andi(ctx, V0, V0, 0x7);                     // 800206C8
    addiu(ctx, V0, V0, -4);                     // 800206CC
    mult(ctx, V0, S0);                          // 800206D0
    // S0 kept the counter across the kRand call. The multiply uses the value from before this
    // frame's step, while the lowered value is stored for the next frame and for the view frame
    // section, which reads the counter again.
    subu(ctx, V1, S0, V1);                      // 800206D4
    sh(ctx, 0x800206D8u, V1, GP, 184);          // 800206D8
    mflo(ctx, V0);                              // 800206DC
    // The arithmetic shift rounds down, not toward zero: a product of -1 gives -1, while 3 gives
    // 0.
    sra(ctx, V0, V0, 2);                        // 800206E0
    sw(ctx, 0x800206E4u, V0, GP, 0x264);        // 800206E4
    for (int k = 0; k < 1; ++k) nop(ctx);       // 800206E8-800206E8 words this translation leaves unused
    // Hit flash: lowered by twice the frame step, floored at 0, drawn.
PSX_LABEL(800206EC):
    PSX_BLOCK(800206EC, 4);
    lh(ctx, V0, S2, -0x4730);                   // 800206EC hit flash
    nop(ctx);                                   // 800206F0
    {
        // A flash of zero or less skips both the lowering and the quad.
        const bool t = blez(ctx, V0);               // 800206F4
        nop(ctx);                                   // 800206F8
        PSX_BRANCH(t, 800207B0, 0x800206FCu);
    }
PSX_LABEL(800206FC):
    PSX_BLOCK(800206FC, 9);
    lw(ctx, V1, GP, 0x174);                     // 800206FC
    nop(ctx);                                   // 80020700
    sll(ctx, V1, V1, 1);                        // 80020704
    subu(ctx, V0, V0, V1);                      // 80020708
    sh(ctx, 0x8002070Cu, V0, S2, -0x4730);      // 8002070C
    // The field is read back after the store, so the test below sees it as the signed halfword
    // that is actually kept.
    lh(ctx, V0, S2, -0x4730);                   // 80020710
    nop(ctx);                                   // 80020714
    {
        const bool t = bgez(ctx, V0);               // 80020718
        nop(ctx);                                   // 8002071C
        PSX_BRANCH(t, 80020724, 0x80020720u);
    }
PSX_LABEL(80020720):
    PSX_BLOCK(80020720, 1);
    // With a flash of 3 and a frame step of 2 the subtraction gives -1, which becomes 0 here. The
    // quad still goes out in that frame, with colour 0; from the next frame on the section is
    // skipped until the field is set again.
    sh(ctx, 0x80020720u, ZERO, S2, -0x4730);    // 80020720
PSX_LABEL(80020724):
    PSX_BLOCK(80020724, 15);
    lh(ctx, V1, GP, 248);                       // 80020724 display width
    nop(ctx);                                   // 80020728
    srl(ctx, T0, V1, 31);                       // 8002072C
    addu(ctx, V1, V1, T0);                      // 80020730
    sra(ctx, A0, V1, 1);                        // 80020734 cx
    // The quad is 80 by 80, and half of that is taken off the centre on both axes. At 320 by 240
    // it covers 120 to 200 across and 80 to 160 down.
    addiu(ctx, A0, A0, -40);                    // 80020738
    lh(ctx, V1, GP, 232);                       // 8002073C display height
    nop(ctx);                                   // 80020740
    srl(ctx, T0, V1, 31);                       // 80020744
    addu(ctx, V1, V1, T0);                      // 80020748
    sra(ctx, A1, V1, 1);                        // 8002074C cy
    addiu(ctx, A1, A1, -40);                    // 80020750
    addiu(ctx, A2, ZERO, 80);                   // 80020754
    jal(ctx, 0x80020758u);                      // 80020758
    addiu(ctx, A3, ZERO, 80);                   // 8002075C
    PSX_CALL(kQuadRect);
PSX_LABEL(80020760):
    TEXTURE_RECT(80020760, 144, 132, 47, 47);
PSX_LABEL(80020774):
    PSX_BLOCK(80020774, 10);
    addiu(ctx, V0, ZERO, 2);                    // 80020774
    sw(ctx, 0x80020778u, V0, SP, 16);           // 80020778
    lh(ctx, V0, S2, -0x4730);                   // 8002077C g
    addiu(ctx, A0, ZERO, 6);                    // 80020780
    // The shifts by 18 and by 10 put four times the flash into the top and the middle byte of the
    // colour: 36 gives 0x909000. A byte has room for flash values up to 63; a larger one would run
    // into the bits above.
    sll(ctx, A2, V0, 18);                       // 80020784
    sll(ctx, V0, V0, 10);                       // 80020788
    or_(ctx, A2, A2, V0);                       // 8002078C
    addiu(ctx, A1, ZERO, 2);                    // 80020790
    jal(ctx, 0x80020794u);                      // 80020794 flash
    addiu(ctx, A3, ZERO, 46);                   // 80020798
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(8002079C):
    PSX_BLOCK(8002079C, 5);
    for (int k = 0; k < 5; ++k) nop(ctx);       // 8002079C-800207AC words this translation leaves unused
    // Reserve count: two digits right of the centre, units first.
PSX_LABEL(800207B0):
    PSX_BLOCK(800207B0, 4);
    lui(ctx, V0, 0x8009);                       // 800207B0
    lw(ctx, S4, V0, -0x472c);                   // 800207B4 reserve count
    // S0 is the digit index k and S3 points at T[k], so T[k] and T[k + 1] are found at offsets 0
    // and 4. S4 keeps the whole number throughout, as the digits are worked out independently and
    // not by dividing it down.
    addiu(ctx, S0, ZERO, 0);                    // 800207B8
    addiu(ctx, S3, SP, 64);                     // 800207BC
PSX_LABEL(800207C0):
    PSX_BLOCK(800207C0, 2);
    {
        // The units take a path of their own that does not use the table, so T[0] is copied to the
        // frame but not read here. The later digits go through two divisions.
        const bool t = bne(ctx, S0, ZERO);          // 800207C0
        nop(ctx);                                   // 800207C4
        PSX_BRANCH(t, 800207F8, 0x800207C8u);
    }
PSX_LABEL(800207C8):
    PSX_BLOCK(800207C8, 12);
    // Multiplying by 0x66666667, taking the high word and shifting it right by 2 divides by 10;
    // subtracting the sign word makes it round toward zero. For 37 the high word is 14 and the
    // quotient 3.
    lui(ctx, V1, 0x6666);                       // 800207C8
    ori(ctx, V1, V1, 0x6667);                   // 800207CC
    mult(ctx, S4, V1);                          // 800207D0
    sra(ctx, A0, S4, 31);                       // 800207D4
    mfhi(ctx, V1);                              // 800207D8
    sra(ctx, V1, V1, 2);                        // 800207DC
    subu(ctx, V1, V1, A0);                      // 800207E0 n / 10
    // The quotient is multiplied back as (4 q + q) * 2, and the difference is taken in the delay
    // slot of the jump. For 37 this is 37 - 30, so S7 is 7.
    sll(ctx, A0, V1, 2);                        // 800207E4
    addu(ctx, A0, A0, V1);                      // 800207E8
    sll(ctx, A0, A0, 1);                        // 800207EC
    j(ctx);                                     // 800207F0
    subu(ctx, S7, S4, A0);                      // 800207F4 units
    PSX_GOTO(80020860);
PSX_LABEL(800207F8):
    PSX_BLOCK(800207F8, 5);
    // Digit k is the remainder by T[k + 1], divided by T[k]. With 10 and 100 in T[1] and T[2], 37
    // gives the remainder 37 and the digit 3. 437 gives the same, so anything above the tens is
    // dropped.
    lw(ctx, V1, S3, 4);                         // 800207F8 T[k + 1]
    nop(ctx);                                   // 800207FC
    div(ctx, S4, V1);                           // 80020800
    {
        const bool t = bne(ctx, V1, ZERO);          // 80020804
        nop(ctx);                                   // 80020808
        PSX_BRANCH(t, 80020810, 0x8002080Cu);
    }
PSX_LABEL(8002080C):
    PSX_BLOCK(8002080C, 1);
    nop(ctx);                                   // 8002080C divide check: no operation
PSX_LABEL(80020810):
    PSX_BLOCK(80020810, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80020810
    {
        // AT is compared as -1 and then, in the delay slot, loaded with 0x80000000 for the next
        // test. The comparison therefore has to be taken before that line runs; the other division
        // checks below depend on the same order.
        const bool t = bne(ctx, V1, AT);            // 80020814
        lui(ctx, AT, 0x8000);                       // 80020818
        PSX_BRANCH(t, 80020828, 0x8002081Cu);
    }
PSX_LABEL(8002081C):
    PSX_BLOCK(8002081C, 2);
    {
        // The lowest 32-bit integer over -1 is the one signed quotient that does not fit in 32
        // bits. The two tests single it out, and it then goes on to the same place as the other
        // cases.
        const bool t = bne(ctx, S4, AT);            // 8002081C
        nop(ctx);                                   // 80020820
        PSX_BRANCH(t, 80020828, 0x80020824u);
    }
PSX_LABEL(80020824):
    PSX_BLOCK(80020824, 1);
    nop(ctx);                                   // 80020824 divide check: no operation
PSX_LABEL(80020828):
    PSX_BLOCK(80020828, 6);
    // The remainder has to be fetched before the second div, which overwrites both hi and lo. The
    // paths of the check meet here, and none of them touches either register.
    mfhi(ctx, V0);                              // 80020828
    lw(ctx, V1, S3, 0);                         // 8002082C T[k]
    nop(ctx);                                   // 80020830
    div(ctx, V0, V1);                           // 80020834
    {
        const bool t = bne(ctx, V1, ZERO);          // 80020838
        nop(ctx);                                   // 8002083C
        PSX_BRANCH(t, 80020844, 0x80020840u);
    }
PSX_LABEL(80020840):
    PSX_BLOCK(80020840, 1);
    nop(ctx);                                   // 80020840 divide check: no operation
PSX_LABEL(80020844):
    PSX_BLOCK(80020844, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80020844
    {
        const bool t = bne(ctx, V1, AT);            // 80020848
        lui(ctx, AT, 0x8000);                       // 8002084C
        PSX_BRANCH(t, 8002085C, 0x80020850u);
    }
PSX_LABEL(80020850):
    PSX_BLOCK(80020850, 2);
    {
        const bool t = bne(ctx, V0, AT);            // 80020850
        nop(ctx);                                   // 80020854
        PSX_BRANCH(t, 8002085C, 0x80020858u);
    }
PSX_LABEL(80020858):
    PSX_BLOCK(80020858, 1);
    nop(ctx);                                   // 80020858 divide check: no operation
PSX_LABEL(8002085C):
    PSX_BLOCK(8002085C, 1);
    // Both ways of finding a digit leave it in S7. It has to be a saved register, because the
    // position call comes before the digit is used to pick the texture cell.
    mflo(ctx, S7);                              // 8002085C
PSX_LABEL(80020860):
    PSX_BLOCK(80020860, 17);
    lh(ctx, A0, GP, 248);                       // 80020860 display width
    // x is W - 88 - 6 k, with 6 k made as (2 k + k) * 2. On a display 320 wide the units stand at
    // 232 and the tens at 226, and as a digit is 6 wide the two touch without overlapping.
    sll<kLoadWalk>(ctx, V0, S0, 1);             // 80020864
    addu<kLoadWalk>(ctx, V0, V0, S0);           // 80020868
    sll<kLoadWalk>(ctx, V0, V0, 1);             // 8002086C
    subu<kLoadWalk>(ctx, A0, A0, V0);           // 80020870
    addiu(ctx, A0, A0, -88);                    // 80020874
    lh(ctx, V1, GP, 232);                       // 80020878 display height
    nop<kLoadWalk>(ctx);                        // 8002087C
    srl<kLoadWalk>(ctx, T0, V1, 31);            // 80020880
    addu(ctx, V1, V1, T0);                      // 80020884
    sra(ctx, A1, V1, 1);                        // 80020888 cy
    lw(ctx, V0, GP, 0x264);                     // 8002088C shake offset
    addiu<kLoadWalk>(ctx, A1, A1, 13);          // 80020890
    addu<kLoadWalk>(ctx, A1, A1, V0);           // 80020894
    addiu(ctx, A2, ZERO, 6);                    // 80020898
    jal(ctx, 0x8002089Cu);                      // 8002089C
    addiu(ctx, A3, ZERO, 8);                    // 800208A0
    PSX_CALL(kQuadRect);
PSX_LABEL(800208A4):
    PSX_BLOCK(800208A4, 7);
    // The digit cells lie side by side from u = 0, 20 texels apart, so a 7 starts at u = 140. 20 d
    // is made as 16 d + 4 d. The lives digit and the score take their cells from the same row at v
    // = 138.
    sll(ctx, A0, S7, 4);                        // 800208A4
    sll(ctx, V0, S7, 2);                        // 800208A8
    addu(ctx, A0, A0, V0);                      // 800208AC 20 d
    addiu(ctx, A1, ZERO, 138);                  // 800208B0
    addiu(ctx, A2, ZERO, 20);                   // 800208B4
    jal(ctx, 0x800208B8u);                      // 800208B8
    addiu(ctx, A3, ZERO, 24);                   // 800208BC
    PSX_CALL(kQuadTexRect);
PSX_LABEL(800208C0):
    LINK_QUAD(800208C0, 15, 1, 0x208020, 0x2c, 1);  // reserve digit
PSX_LABEL(800208E0):
    PSX_BLOCK(800208E0, 4);
    addiu(ctx, S0, S0, 1);                      // 800208E0
    slti(ctx, V0, S0, 2);                       // 800208E4
    {
        // S3 steps to the next table entry in the delay slot, which keeps it in line with the new
        // S0.
        const bool t = bne(ctx, V0, ZERO);          // 800208E8
        addiu(ctx, S3, S3, 4);                      // 800208EC
        PSX_BRANCH(t, 800207C0, 0x800208F0u);
    }
PSX_LABEL(800208F0):
    PSX_BLOCK(800208F0, 3);
    for (int k = 0; k < 3; ++k) nop(ctx);       // 800208F0-800208F8 words this translation leaves unused
    // Selection icons: three icons with their backings, the selected one bright.
PSX_LABEL(800208FC):
    PSX_BLOCK(800208FC, 4);
    // S0 is the icon index and S1 its row offset, 26 pixels to an icon.
    addiu(ctx, S0, ZERO, 0);                    // 800208FC
    addiu(ctx, S1, ZERO, 0);                    // 80020900
    lui(ctx, V0, 0x8009);                       // 80020904
    // The index is read once for all three rounds. S4 can be taken over here because the reserve
    // count is finished with.
    lw(ctx, S4, V0, -0x4724);                   // 80020908 selection index
PSX_LABEL(8002090C):
    PSX_BLOCK(8002090C, 14);
    lh(ctx, A0, GP, 248);                       // 8002090C
    lh<kLoadWalk>(ctx, V1, GP, 232);            // 80020910 display height
    nop<kLoadWalk>(ctx);                        // 80020914
    srl<kLoadWalk>(ctx, T0, V1, 31);            // 80020918
    addu(ctx, V1, V1, T0);                      // 8002091C
    sra(ctx, A1, V1, 1);                        // 80020920 cy
    // At a display height of 240 the icons start at y = 81, 107 and 133. The position is kept in
    // S5 and S6 because two quads, the backing and the icon, are placed on it with calls in
    // between.
    addiu(ctx, A1, A1, -39);                    // 80020924
    addu(ctx, S5, A1, S1);                      // 80020928 y
    addiu(ctx, S6, A0, -80);                    // 8002092C x
    move(ctx, A0, S6);                          // 80020930
    move(ctx, A1, S5);                          // 80020934
    addiu(ctx, A2, ZERO, 40);                   // 80020938
    jal(ctx, 0x8002093Cu);                      // 8002093C
    addiu(ctx, A3, ZERO, 16);                   // 80020940
    PSX_CALL(kQuadRect);
PSX_LABEL(80020944):
    TEXTURE_RECT(80020944, 168, 136, 0, 47);
PSX_LABEL(80020958):
    LINK_QUAD(80020958, 6, 2, 0x303030, 0x2e, 3);  // icon backing
PSX_LABEL(80020978):
    PSX_BLOCK(80020978, 5);
    // The icon starts at the same corner as its backing but is 24 high where the backing is 16.
    // The backing is passed depth index 3 and the icon 2.
    move(ctx, A0, S6);                          // 80020978
    move(ctx, A1, S5);                          // 8002097C
    addiu(ctx, A2, ZERO, 40);                   // 80020980
    jal(ctx, 0x80020984u);                      // 80020984
    addiu(ctx, A3, ZERO, 24);                   // 80020988
    PSX_CALL(kQuadRect);
PSX_LABEL(8002098C):
    PSX_BLOCK(8002098C, 8);
    addiu(ctx, A0, ZERO, 215);                  // 8002098C
    // The icon images are stacked 24 texels apart from v = 150, so the indices 0, 1 and 2 give
    // 150, 174 and 198. 24 k is made as 8 k + 16 k.
    sll(ctx, A1, S0, 3);                        // 80020990
    sll(ctx, V0, S0, 4);                        // 80020994
    addu(ctx, A1, A1, V0);                      // 80020998
    addiu(ctx, A1, A1, 150);                    // 8002099C
    addiu(ctx, A2, ZERO, 40);                   // 800209A0
    jal(ctx, 0x800209A4u);                      // 800209A4
    addiu(ctx, A3, ZERO, 24);                   // 800209A8
    PSX_CALL(kQuadTexRect);
PSX_LABEL(800209AC):
    PSX_BLOCK(800209AC, 5);
    addiu(ctx, V0, ZERO, 2);                    // 800209AC
    sw(ctx, 0x800209B0u, V0, SP, 16);           // 800209B0
    // The dim colour is set first and replaced by 0x808080 when the index matches. The slot in A0
    // is loaded in the delay slot, so both ways have it. A selection index outside 0 to 2 matches
    // no icon, and all three stay dim.
    addiu(ctx, A2, ZERO, 0x5000);               // 800209B4
    {
        const bool t = bne(ctx, S4, S0);            // 800209B8
        addiu(ctx, A0, ZERO, 7);                    // 800209BC
        PSX_BRANCH(t, 800209C8, 0x800209C0u);
    }
PSX_LABEL(800209C0):
    PSX_BLOCK(800209C0, 2);
    lui(ctx, A2, 0x0080);                       // 800209C0
    ori(ctx, A2, A2, 0x8080);                   // 800209C4
PSX_LABEL(800209C8):
    PSX_BLOCK(800209C8, 3);
    addiu(ctx, A1, ZERO, 1);                    // 800209C8
    jal(ctx, 0x800209CCu);                      // 800209CC icon
    addiu(ctx, A3, ZERO, 46);                   // 800209D0
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(800209D4):
    PSX_BLOCK(800209D4, 4);
    addiu(ctx, S0, S0, 1);                      // 800209D4
    slti(ctx, V0, S0, 3);                       // 800209D8
    {
        const bool t = bne(ctx, V0, ZERO);          // 800209DC
        addiu(ctx, S1, S1, 26);                     // 800209E0
        PSX_BRANCH(t, 8002090C, 0x800209E4u);
    }
PSX_LABEL(800209E4):
    PSX_BLOCK(800209E4, 2);
    for (int k = 0; k < 2; ++k) nop(ctx);       // 800209E4-800209E8 words this translation leaves unused
    // Energy panel: energy bar, panel flash, quota bar and their backings.
PSX_LABEL(800209EC):
    PSX_BLOCK(800209EC, 4);
    // While this countdown is above zero the whole section is skipped. That includes the lowering
    // of the panel flash, which holds its value until the panel is shown again.
    lw(ctx, V0, GP, 0x284);                     // 800209EC level banner countdown
    nop(ctx);                                   // 800209F0
    {
        const bool t = bgtz(ctx, V0);               // 800209F4
        nop(ctx);                                   // 800209F8
        PSX_BRANCH(t, 80020D00, 0x800209FCu);
    }
PSX_LABEL(800209FC):
    PSX_BLOCK(800209FC, 4);
    lw(ctx, V0, GP, 0x2ac);                     // 800209FC message banner countdown
    nop(ctx);                                   // 80020A00
    {
        // A running message hides the panel too, except for message 6: with the countdown above
        // zero and an index of 6 control falls through to the drawing. When no message is running
        // the index is not looked at.
        const bool t = blez(ctx, V0);               // 80020A04
        nop(ctx);                                   // 80020A08
        PSX_BRANCH(t, 80020A1C, 0x80020A0Cu);
    }
PSX_LABEL(80020A0C):
    PSX_BLOCK(80020A0C, 4);
    lw(ctx, V0, GP, 0x278);                     // 80020A0C message banner index
    addiu(ctx, V1, ZERO, 6);                    // 80020A10
    {
        const bool t = bne(ctx, V0, V1);            // 80020A14
        nop(ctx);                                   // 80020A18
        PSX_BRANCH(t, 80020D00, 0x80020A1Cu);
    }
PSX_LABEL(80020A1C):
    PSX_BLOCK(80020A1C, 20);
    lh(ctx, V1, GP, 248);                       // 80020A1C display width
    nop(ctx);                                   // 80020A20
    srl(ctx, T0, V1, 31);                       // 80020A24
    addu(ctx, V1, V1, T0);                      // 80020A28
    sra(ctx, S5, V1, 1);                        // 80020A2C cx
    // S5 keeps the left edge and S6 the centre row for the five quads of the panel. The edge is 64
    // left of the centre because the backings are 128 wide.
    addiu(ctx, S5, S5, -64);                    // 80020A30
    lh(ctx, V1, GP, 232);                       // 80020A34 display height
    nop(ctx);                                   // 80020A38
    srl(ctx, T0, V1, 31);                       // 80020A3C
    addu(ctx, V1, V1, T0);                      // 80020A40
    sra(ctx, S6, V1, 1);                        // 80020A44 cy
    lh(ctx, A2, S2, -0x4734);                   // 80020A48 energy
    nop(ctx);                                   // 80020A4C
    // A point of energy is two pixels wide, so 64 fills the 128 pixel backing. The bar is 4 high
    // at cy + 53 and its backing 10 high at cy + 50, which leaves 3 pixels above and 3 below.
    sll(ctx, A2, A2, 1);                        // 80020A50
    move(ctx, A0, S5);                          // 80020A54
    lw(ctx, V0, GP, 0x264);                     // 80020A58 shake offset
    addiu(ctx, A1, S6, 53);                     // 80020A5C
    addu(ctx, A1, A1, V0);                      // 80020A60
    jal(ctx, 0x80020A64u);                      // 80020A64
    addiu(ctx, A3, ZERO, 4);                    // 80020A68
    PSX_CALL(kQuadRect);
PSX_LABEL(80020A6C):
    TEXTURE_RECT(80020A6C, 168, 136, 0, 47);
PSX_LABEL(80020A80):
    PSX_BLOCK(80020A80, 11);
    addiu(ctx, V0, ZERO, 2);                    // 80020A80
    sw(ctx, 0x80020A84u, V0, SP, 16);           // 80020A84 depth index
    addiu(ctx, A0, ZERO, 6);                    // 80020A88
    addiu(ctx, A1, ZERO, 1);                    // 80020A8C
    lh(ctx, V0, S2, -0x4734);                   // 80020A90
    lui(ctx, A2, 0x0010);                       // 80020A94
    ori(ctx, A2, A2, 0x10C0);                   // 80020A98
    // The energy is added to the middle byte of 0x1010C0, so the colour changes with the level: 64
    // gives 0x1050C0 and 8 gives 0x1018C0. The byte has room for energies up to 239.
    sll(ctx, V0, V0, 8);                        // 80020A9C
    addu(ctx, A2, A2, V0);                      // 80020AA0
    jal(ctx, 0x80020AA4u);                      // 80020AA4 energy bar
    addiu(ctx, A3, ZERO, 46);                   // 80020AA8
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(80020AAC):
    PSX_BLOCK(80020AAC, 7);
    // The backing comes after its bar in call order and is passed depth index 3 against the bar's
    // 2. The icons use the same pair of indices although their backing comes first, so the indices
    // have to be kept when calls are moved.
    move(ctx, A0, S5);                          // 80020AAC
    lw(ctx, V0, GP, 0x264);                     // 80020AB0 shake offset
    addiu(ctx, A1, S6, 50);                     // 80020AB4
    addu(ctx, A1, A1, V0);                      // 80020AB8
    addiu(ctx, A2, ZERO, 128);                  // 80020ABC
    jal(ctx, 0x80020AC0u);                      // 80020AC0
    addiu(ctx, A3, ZERO, 10);                   // 80020AC4
    PSX_CALL(kQuadRect);
PSX_LABEL(80020AC8):
    TEXTURE_RECT(80020AC8, 168, 136, 0, 47);
PSX_LABEL(80020ADC):
    LINK_QUAD(80020ADC, 6, 2, 0x505050, 0x2e, 3);  // energy backing
PSX_LABEL(80020AFC):
    PSX_BLOCK(80020AFC, 4);
    lw(ctx, V0, GP, 0x240);                     // 80020AFC panel flash
    nop(ctx);                                   // 80020B00
    {
        // A value of zero or less skips the quad and the lowering alike. The flash covers cy + 40
        // to cy + 70, which is ten pixels beyond the energy backing on either side.
        const bool t = blez(ctx, V0);               // 80020B04
        nop(ctx);                                   // 80020B08
        PSX_BRANCH(t, 80020B78, 0x80020B0Cu);
    }
PSX_LABEL(80020B0C):
    PSX_BLOCK(80020B0C, 7);
    move(ctx, A0, S5);                          // 80020B0C
    lw(ctx, V0, GP, 0x264);                     // 80020B10 shake offset
    addiu(ctx, A1, S6, 40);                     // 80020B14
    addu(ctx, A1, A1, V0);                      // 80020B18
    addiu(ctx, A2, ZERO, 128);                  // 80020B1C
    jal(ctx, 0x80020B20u);                      // 80020B20
    addiu(ctx, A3, ZERO, 30);                   // 80020B24
    PSX_CALL(kQuadRect);
PSX_LABEL(80020B28):
    TEXTURE_RECT(80020B28, 168, 136, 0, 47);
PSX_LABEL(80020B3C):
    PSX_BLOCK(80020B3C, 9);
    addiu(ctx, V0, ZERO, 2);                    // 80020B3C
    sw(ctx, 0x80020B40u, V0, SP, 16);           // 80020B40 depth index
    addiu(ctx, A0, ZERO, 6);                    // 80020B44
    addiu(ctx, A1, ZERO, 1);                    // 80020B48
    lw(ctx, A2, GP, 0x240);                     // 80020B4C
    nop(ctx);                                   // 80020B50
    // The added 32 gives the flash a base brightness in the low byte that stays until it ends: 40
    // gives 72, and 1 still gives 33. The byte has room for flash values up to 223.
    addiu(ctx, A2, A2, 32);                     // 80020B54
    jal(ctx, 0x80020B58u);                      // 80020B58 panel flash
    addiu(ctx, A3, ZERO, 46);                   // 80020B5C
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(80020B60):
    PSX_BLOCK(80020B60, 6);
    // The value is lowered after the drawing, so a newly set flash is shown once in full, whereas
    // the hit flash is lowered first. There is no floor: 1 with a frame step of 2 leaves -3, which
    // the blez above takes as ended.
    lw(ctx, V0, GP, 0x240);                     // 80020B60
    lw(ctx, V1, GP, 0x174);                     // 80020B64
    nop(ctx);                                   // 80020B68
    sll(ctx, V1, V1, 1);                        // 80020B6C
    subu(ctx, V0, V0, V1);                      // 80020B70
    sw(ctx, 0x80020B74u, V0, GP, 0x240);        // 80020B74
PSX_LABEL(80020B78):
    PSX_BLOCK(80020B78, 6);
    lw(ctx, V0, GP, 0x230);                     // 80020B78 quota remaining
    lw(ctx, V1, GP, 0x1e8);                     // 80020B7C level quota
    // Scaling by 128 before the division keeps the fraction: 5 left of 20 gives 640 / 20 = 32
    // pixels, a quarter of the backing, where 5 / 20 alone would give 0. A full quota gives the
    // whole 128.
    sll(ctx, V0, V0, 7);                        // 80020B80
    div(ctx, V0, V1);                           // 80020B84
    {
        const bool t = bne(ctx, V1, ZERO);          // 80020B88
        nop(ctx);                                   // 80020B8C
        PSX_BRANCH(t, 80020B94, 0x80020B90u);
    }
PSX_LABEL(80020B90):
    PSX_BLOCK(80020B90, 1);
    nop(ctx);                                   // 80020B90 divide check: no operation
PSX_LABEL(80020B94):
    PSX_BLOCK(80020B94, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80020B94
    {
        const bool t = bne(ctx, V1, AT);            // 80020B98
        lui(ctx, AT, 0x8000);                       // 80020B9C
        PSX_BRANCH(t, 80020BAC, 0x80020BA0u);
    }
PSX_LABEL(80020BA0):
    PSX_BLOCK(80020BA0, 2);
    {
        const bool t = bne(ctx, V0, AT);            // 80020BA0
        nop(ctx);                                   // 80020BA4
        PSX_BRANCH(t, 80020BAC, 0x80020BA8u);
    }
PSX_LABEL(80020BA8):
    PSX_BLOCK(80020BA8, 1);
    nop(ctx);                                   // 80020BA8 divide check: no operation
PSX_LABEL(80020BAC):
    PSX_BLOCK(80020BAC, 8);
    // The width goes to S3, which is free between the two digit sections: the score sets it to the
    // table again before using it.
    mflo(ctx, S3);                              // 80020BAC
    move(ctx, A0, S5);                          // 80020BB0
    lw(ctx, V0, GP, 0x264);                     // 80020BB4 shake offset
    // The quota bar repeats the layout of the energy bar above the centre: 4 high at cy - 57 in a
    // backing 10 high at cy - 60, again with 3 pixels above and below. It starts at the left edge,
    // so it shortens from the right.
    addiu(ctx, A1, S6, -57);                    // 80020BB8
    addu(ctx, A1, A1, V0);                      // 80020BBC
    move(ctx, A2, S3);                          // 80020BC0
    jal(ctx, 0x80020BC4u);                      // 80020BC4
    addiu(ctx, A3, ZERO, 4);                    // 80020BC8
    PSX_CALL(kQuadRect);
PSX_LABEL(80020BCC):
    TEXTURE_RECT(80020BCC, 168, 136, 0, 47);
PSX_LABEL(80020BE0):
    LINK_QUAD(80020BE0, 6, 1, 0x00C000, 0x2e, 2);  // quota bar
PSX_LABEL(80020BFC):
    PSX_BLOCK(80020BFC, 7);
    move(ctx, A0, S5);                          // 80020BFC
    lw(ctx, V0, GP, 0x264);                     // 80020C00 shake offset
    addiu(ctx, A1, S6, -60);                    // 80020C04
    addu(ctx, A1, A1, V0);                      // 80020C08
    addiu(ctx, A2, ZERO, 128);                  // 80020C0C
    jal(ctx, 0x80020C10u);                      // 80020C10
    addiu(ctx, A3, ZERO, 10);                   // 80020C14
    PSX_CALL(kQuadRect);
PSX_LABEL(80020C18):
    TEXTURE_RECT(80020C18, 168, 136, 0, 47);
PSX_LABEL(80020C2C):
    LINK_QUAD(80020C2C, 6, 2, 0x505050, 0x2e, 3);  // quota backing
PSX_LABEL(80020C4C):
    PSX_BLOCK(80020C4C, 45);
    // The ways that skip the panel go straight to 80020D00, past these words. S2 still holds the
    // player base on either way, and the view frame relies on that.
    for (int k = 0; k < 45; ++k) nop(ctx);      // 80020C4C-80020CFC words this translation leaves unused
    // View frame: its colour, the letterbox bars and the two frame quads.
PSX_LABEL(80020D00):
    PSX_BLOCK(80020D00, 5);
    // S3 collects the colour for both frame quads. The tests run from the weakest to the strongest
    // state and each overwrites what came before: 0xA0A0A0 at rest, 0xB0B0B0 while firing,
    // 0xC0E0F0 for glow or shake, 0x001030 when the player is down. Moving a test changes which
    // state wins.
    lui(ctx, S3, 0x00A0);                       // 80020D00
    lh(ctx, V0, S2, -0x473a);                   // 80020D04 firing flag
    ori(ctx, S3, S3, 0xA0A0);                   // 80020D08
    {
        const bool t = beq(ctx, V0, ZERO);          // 80020D0C
        // This load is in the delay slot of the firing test, so V0 holds the glow countdown on
        // both ways. The branch has already taken its condition from the firing flag that was in
        // V0 before.
        lh(ctx, V0, GP, 0x110);                     // 80020D10 frame glow countdown
        PSX_BRANCH(t, 80020D1C, 0x80020D14u);
    }
PSX_LABEL(80020D14):
    PSX_BLOCK(80020D14, 2);
    lui(ctx, S3, 0x00B0);                       // 80020D14
    ori(ctx, S3, S3, 0xB0B0);                   // 80020D18
PSX_LABEL(80020D1C):
    PSX_BLOCK(80020D1C, 3);
    lh(ctx, V1, GP, 184);                       // 80020D1C shake counter
    {
        const bool t = bgtz(ctx, V0);               // 80020D20
        // Bit 2 of the shake counter decides, not its size: 12 to 15 light the frame and 8 to 11
        // do not, so the frame blinks as the counter falls. The counter read here has already been
        // lowered in this frame. The mask is in the delay slot and is simply left unused when the
        // glow branch is taken.
        andi(ctx, V1, V1, 0x4);                     // 80020D24
        PSX_BRANCH(t, 80020D30, 0x80020D28u);
    }
PSX_LABEL(80020D28):
    PSX_BLOCK(80020D28, 2);
    {
        const bool t = beq(ctx, V1, ZERO);          // 80020D28
        nop(ctx);                                   // 80020D2C
        PSX_BRANCH(t, 80020D38, 0x80020D30u);
    }
PSX_LABEL(80020D30):
    PSX_BLOCK(80020D30, 2);
    lui(ctx, S3, 0x00C0);                       // 80020D30
    ori(ctx, S3, S3, 0xE0F0);                   // 80020D34
PSX_LABEL(80020D38):
    PSX_BLOCK(80020D38, 4);
    // The player-down test comes last, so its dark colour replaces firing, glow and shake.
    lh(ctx, V0, S2, -0x4732);                   // 80020D38 player-down flag
    // A0 is the x of the top bar. It is set ahead of the branch, since both ways go on to the call
    // without touching it.
    addiu(ctx, A0, ZERO, 0);                    // 80020D3C
    {
        const bool t = beq(ctx, V0, ZERO);          // 80020D40
        nop(ctx);                                   // 80020D44
        PSX_BRANCH(t, 80020D4C, 0x80020D48u);
    }
PSX_LABEL(80020D48):
    PSX_BLOCK(80020D48, 1);
    addiu(ctx, S3, ZERO, 0x1030);               // 80020D48
PSX_LABEL(80020D4C):
    PSX_BLOCK(80020D4C, 4);
    // The bar reaches 20 pixels upward from the shake offset. With an offset of 6 it covers -14 to
    // 6, the strip that opens at the top when the frame quads move down by the same amount. Its
    // height covers offsets of up to 20.
    lw(ctx, A1, GP, 0x264);                     // 80020D4C shake offset
    lh(ctx, A2, GP, 248);                       // 80020D50
    jal(ctx, 0x80020D54u);                      // 80020D54
    addiu(ctx, A3, ZERO, -20);                  // 80020D58
    PSX_CALL(kQuadRect);
PSX_LABEL(80020D5C):
    TEXTURE_RECT(80020D5C, 0, 180, 0, 0);
PSX_LABEL(80020D70):
    LINK_QUAD(80020D70, 6, 0, 0x000000, 0x2c, 2);  // top bar
PSX_LABEL(80020D8C):
    PSX_BLOCK(80020D8C, 7);
    lh(ctx, V0, GP, 232);                       // 80020D8C
    lw(ctx, A1, GP, 0x264);                     // 80020D90
    lh(ctx, A2, GP, 248);                       // 80020D94
    addiu(ctx, A0, ZERO, 0);                    // 80020D98
    // The bottom bar starts at the display height plus the offset and runs 20 down. At a height of
    // 240 and an offset of -8 it covers 232 to 252, which closes the gap below a frame that has
    // moved up.
    addu(ctx, A1, A1, V0);                      // 80020D9C
    jal(ctx, 0x80020DA0u);                      // 80020DA0
    addiu(ctx, A3, ZERO, 20);                   // 80020DA4
    PSX_CALL(kQuadRect);
PSX_LABEL(80020DA8):
    TEXTURE_RECT(80020DA8, 0, 180, 0, 0);
PSX_LABEL(80020DBC):
    LINK_QUAD(80020DBC, 6, 0, 0x000000, 0x2c, 2);  // bottom bar
PSX_LABEL(80020DD8):
    PSX_BLOCK(80020DD8, 5);
    // The frame takes two quads that meet at x = 256, because a texture coordinate on this
    // hardware is a single byte and one quad cannot reach past u = 255. The height is a fixed 240
    // here and is not read from the display height.
    addiu(ctx, A0, ZERO, 0);                    // 80020DD8
    lw(ctx, A1, GP, 0x264);                     // 80020DDC
    addiu(ctx, A2, ZERO, 0x100);                // 80020DE0
    jal(ctx, 0x80020DE4u);                      // 80020DE4
    addiu(ctx, A3, ZERO, 240);                  // 80020DE8
    PSX_CALL(kQuadRect);
PSX_LABEL(80020DEC):
    TEXTURE_RECT(80020DEC, 0, 0, 255, 239);
PSX_LABEL(80020E00):
    PSX_BLOCK(80020E00, 7);
    addiu(ctx, V0, ZERO, 2);                    // 80020E00
    sw(ctx, 0x80020E04u, V0, SP, 16);           // 80020E04 depth index
    addiu(ctx, A0, ZERO, 8);                    // 80020E08
    addiu(ctx, A1, ZERO, 1);                    // 80020E0C
    // S3 has lasted through the calls since its colour was settled, and the right half uses it
    // again, so both halves have the same tint.
    move(ctx, A2, S3);                          // 80020E10
    jal(ctx, 0x80020E14u);                      // 80020E14 left frame
    addiu(ctx, A3, ZERO, 44);                   // 80020E18
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(80020E1C):
    PSX_BLOCK(80020E1C, 6);
    lh(ctx, A2, GP, 248);                       // 80020E1C
    addiu(ctx, A0, ZERO, 0x100);                // 80020E20
    lw(ctx, A1, GP, 0x264);                     // 80020E24
    // The right half takes what is left of the width, 64 pixels on a display 320 wide. The display
    // has to be wider than 256 for this quad to have a positive width.
    addiu(ctx, A2, A2, -0x100);                 // 80020E28
    jal(ctx, 0x80020E2Cu);                      // 80020E2C
    addiu(ctx, A3, ZERO, 240);                  // 80020E30
    PSX_CALL(kQuadRect);
PSX_LABEL(80020E34):
    PSX_BLOCK(80020E34, 6);
    lh(ctx, A2, GP, 248);                       // 80020E34
    addiu(ctx, A0, ZERO, 0);                    // 80020E38
    addiu(ctx, A1, ZERO, 0);                    // 80020E3C
    addiu(ctx, A2, A2, -255);                   // 80020E40
    jal(ctx, 0x80020E44u);                      // 80020E44
    addiu(ctx, A3, ZERO, 239);                  // 80020E48
    PSX_CALL(kQuadTexRect);
PSX_LABEL(80020E4C):
    PSX_BLOCK(80020E4C, 7);
    addiu(ctx, V0, ZERO, 2);                    // 80020E4C
    sw(ctx, 0x80020E50u, V0, SP, 16);           // 80020E50 depth index
    addiu(ctx, A0, ZERO, 9);                    // 80020E54
    addiu(ctx, A1, ZERO, 1);                    // 80020E58
    move(ctx, A2, S3);                          // 80020E5C
    jal(ctx, 0x80020E60u);                      // 80020E60 right frame
    addiu(ctx, A3, ZERO, 44);                   // 80020E64
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(80020E68):
    PSX_BLOCK(80020E68, 2);
    for (int k = 0; k < 2; ++k) nop(ctx);       // 80020E68-80020E6C words this translation leaves unused
    // Lives digit.
PSX_LABEL(80020E70):
    PSX_BLOCK(80020E70, 10);
    lh(ctx, V1, GP, 248);                       // 80020E70 display width
    nop(ctx);                                   // 80020E74
    srl(ctx, T0, V1, 31);                       // 80020E78
    addu(ctx, V1, V1, T0);                      // 80020E7C
    // The digit starts at the centre column and is not centred on it: on a display 320 wide it
    // covers 160 to 180.
    sra(ctx, A0, V1, 1);                        // 80020E80 cx
    lw(ctx, A1, GP, 0x264);                     // 80020E84
    addiu(ctx, A2, ZERO, 20);                   // 80020E88
    addiu(ctx, A1, A1, 8);                      // 80020E8C
    jal(ctx, 0x80020E90u);                      // 80020E90
    addiu(ctx, A3, ZERO, 20);                   // 80020E94
    PSX_CALL(kQuadRect);
PSX_LABEL(80020E98):
    PSX_BLOCK(80020E98, 8);
    // A single digit is drawn without any division, so the count has to be 0 to 9 to land in the
    // row of digit cells: 3 gives u = 60, and 9 gives the last cell at 180.
    lw(ctx, V0, GP, 0x2e4);                     // 80020E98 lives copy
    addiu(ctx, A1, ZERO, 138);                  // 80020E9C
    sll(ctx, A0, V0, 4);                        // 80020EA0
    sll(ctx, V0, V0, 2);                        // 80020EA4
    addu(ctx, A0, A0, V0);                      // 80020EA8
    addiu(ctx, A2, ZERO, 20);                   // 80020EAC
    jal(ctx, 0x80020EB0u);                      // 80020EB0
    addiu(ctx, A3, ZERO, 24);                   // 80020EB4
    PSX_CALL(kQuadTexRect);
PSX_LABEL(80020EB8):
    LINK_QUAD(80020EB8, 15, 1, 0x2080C0, 0x2c, 1);  // lives digit
PSX_LABEL(80020ED8):
    PSX_BLOCK(80020ED8, 1);
    for (int k = 0; k < 1; ++k) nop(ctx);       // 80020ED8-80020ED8 words this translation leaves unused
    // Score: eight digits, units first, at the top left.
PSX_LABEL(80020EDC):
    PSX_BLOCK(80020EDC, 4);
    // The digits are found as for the reserve count, over eight rounds. With powers of ten in the
    // table a score of 1250 gives 0, 5, 2, 1 and then four zeros, so leading zeros are drawn. A
    // score above 99999999 shows its last eight digits.
    lw(ctx, S4, GP, 0x1dc);                     // 80020EDC score
    addiu(ctx, S0, ZERO, 0);                    // 80020EE0
    addiu(ctx, S3, SP, 64);                     // 80020EE4
    // S1 is the x of the digit. It starts at 188 for the units and drops by 10 a round to 118 for
    // the eighth digit. The step equals the width of a digit, so they touch.
    addiu(ctx, S1, ZERO, 188);                  // 80020EE8
PSX_LABEL(80020EEC):
    PSX_BLOCK(80020EEC, 2);
    {
        const bool t = bne(ctx, S0, ZERO);          // 80020EEC
        nop(ctx);                                   // 80020EF0
        PSX_BRANCH(t, 80020F24, 0x80020EF4u);
    }
PSX_LABEL(80020EF4):
    PSX_BLOCK(80020EF4, 12);
    // The units come from the reciprocal of 10 again: for 1250 the high word is 500, the shift
    // makes it 125, and 1250 - 1250 leaves the digit 0.
    lui(ctx, V1, 0x6666);                       // 80020EF4
    ori(ctx, V1, V1, 0x6667);                   // 80020EF8
    mult(ctx, S4, V1);                          // 80020EFC
    sra(ctx, A0, S4, 31);                       // 80020F00
    mfhi(ctx, V1);                              // 80020F04
    sra(ctx, V1, V1, 2);                        // 80020F08
    subu(ctx, V1, V1, A0);                      // 80020F0C n / 10
    sll(ctx, A0, V1, 2);                        // 80020F10
    addu(ctx, A0, A0, V1);                      // 80020F14
    sll(ctx, A0, A0, 1);                        // 80020F18
    j(ctx);                                     // 80020F1C
    subu(ctx, S7, S4, A0);                      // 80020F20 units
    PSX_GOTO(80020F8C);
PSX_LABEL(80020F24):
    PSX_BLOCK(80020F24, 5);
    // In the last round S3 stands at sp+92, so this load takes T[8] from sp+96, the last word the
    // prologue copied. A ninth digit would need a longer table and a larger frame area.
    lw(ctx, V1, S3, 4);                         // 80020F24 T[k + 1]
    nop<kLoadWalk>(ctx);                        // 80020F28
    div<kLoadWalk>(ctx, S4, V1);                // 80020F2C
    {
        const bool t = bne(ctx, V1, ZERO);          // 80020F30
        nop(ctx);                                   // 80020F34
        PSX_BRANCH(t, 80020F3C, 0x80020F38u);
    }
PSX_LABEL(80020F38):
    PSX_BLOCK(80020F38, 1);
    nop(ctx);                                   // 80020F38 divide check: no operation
PSX_LABEL(80020F3C):
    PSX_BLOCK(80020F3C, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80020F3C
    {
        const bool t = bne(ctx, V1, AT);            // 80020F40
        lui(ctx, AT, 0x8000);                       // 80020F44
        PSX_BRANCH(t, 80020F54, 0x80020F48u);
    }
PSX_LABEL(80020F48):
    PSX_BLOCK(80020F48, 2);
    {
        const bool t = bne(ctx, S4, AT);            // 80020F48
        nop(ctx);                                   // 80020F4C
        PSX_BRANCH(t, 80020F54, 0x80020F50u);
    }
PSX_LABEL(80020F50):
    PSX_BLOCK(80020F50, 1);
    nop(ctx);                                   // 80020F50 divide check: no operation
PSX_LABEL(80020F54):
    PSX_BLOCK(80020F54, 6);
    // The remainder is taken before the next div replaces it. For 1250 and k = 2, with powers of
    // ten in the table, the remainder by 1000 is 250, and 250 / 100 gives the digit 2.
    mfhi(ctx, V0);                              // 80020F54
    lw(ctx, V1, S3, 0);                         // 80020F58 T[k]
    nop<kLoadWalk>(ctx);                        // 80020F5C
    div<kLoadWalk>(ctx, V0, V1);                // 80020F60
    {
        const bool t = bne(ctx, V1, ZERO);          // 80020F64
        nop(ctx);                                   // 80020F68
        PSX_BRANCH(t, 80020F70, 0x80020F6Cu);
    }
PSX_LABEL(80020F6C):
    PSX_BLOCK(80020F6C, 1);
    nop(ctx);                                   // 80020F6C divide check: no operation
PSX_LABEL(80020F70):
    PSX_BLOCK(80020F70, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80020F70
    {
        const bool t = bne(ctx, V1, AT);            // 80020F74
        lui(ctx, AT, 0x8000);                       // 80020F78
        PSX_BRANCH(t, 80020F88, 0x80020F7Cu);
    }
PSX_LABEL(80020F7C):
    PSX_BLOCK(80020F7C, 2);
    {
        const bool t = bne(ctx, V0, AT);            // 80020F7C
        nop(ctx);                                   // 80020F80
        PSX_BRANCH(t, 80020F88, 0x80020F84u);
    }
PSX_LABEL(80020F84):
    PSX_BLOCK(80020F84, 1);
    nop(ctx);                                   // 80020F84 divide check: no operation
PSX_LABEL(80020F88):
    PSX_BLOCK(80020F88, 1);
    // From here on both paths agree: the digit is in S7, as the texture step after the next call
    // expects.
    mflo(ctx, S7);                              // 80020F88
PSX_LABEL(80020F8C):
    PSX_BLOCK(80020F8C, 6);
    move(ctx, A0, S1);                          // 80020F8C
    lw(ctx, A1, GP, 0x264);                     // 80020F90
    // A score digit is 10 by 12 pixels from a cell of 20 by 24 texels, so it is drawn at half
    // size. The lives digit stretches the same cell to 20 by 20 and the reserve count to 6 by 8.
    addiu<kLoadWalk>(ctx, A2, ZERO, 10);        // 80020F94
    addiu<kLoadWalk>(ctx, A1, A1, 40);          // 80020F98
    jal(ctx, 0x80020F9Cu);                      // 80020F9C
    addiu(ctx, A3, ZERO, 12);                   // 80020FA0
    PSX_CALL(kQuadRect);
PSX_LABEL(80020FA4):
    PSX_BLOCK(80020FA4, 7);
    sll(ctx, A0, S7, 4);                        // 80020FA4
    sll(ctx, V0, S7, 2);                        // 80020FA8
    addu(ctx, A0, A0, V0);                      // 80020FAC
    addiu(ctx, A1, ZERO, 138);                  // 80020FB0
    addiu(ctx, A2, ZERO, 20);                   // 80020FB4
    jal(ctx, 0x80020FB8u);                      // 80020FB8
    addiu(ctx, A3, ZERO, 24);                   // 80020FBC
    PSX_CALL(kQuadTexRect);
PSX_LABEL(80020FC0):
    LINK_QUAD(80020FC0, 15, 1, 0x208020, 0x2c, 1);  // score digit
PSX_LABEL(80020FE0):
    PSX_BLOCK(80020FE0, 5);
    addiu(ctx, S0, S0, 1);                      // 80020FE0
    // The x moves left while k goes up, which is what puts the units on the right although they
    // are drawn first.
    addiu(ctx, S1, S1, -10);                    // 80020FE4
    slti(ctx, V0, S0, 8);                       // 80020FE8
    {
        const bool t = bne(ctx, V0, ZERO);          // 80020FEC
        addiu(ctx, S3, S3, 4);                      // 80020FF0
        PSX_BRANCH(t, 80020EEC, 0x80020FF4u);
    }
PSX_LABEL(80020FF4):
    PSX_BLOCK(80020FF4, 3);
    for (int k = 0; k < 3; ++k) nop(ctx);       // 80020FF4-80020FFC words this translation leaves unused
    // Radar box and its scan line.
PSX_LABEL(80021000):
    PSX_BLOCK(80021000, 8);
    // The box is fixed across and hangs from the bottom edge down the screen: at a display height
    // of 240 and no shake it covers x 190 to 240 and y 195 to 240.
    addiu(ctx, A0, ZERO, 190);                  // 80021000
    lh(ctx, V0, GP, 232);                       // 80021004
    lw(ctx, A1, GP, 0x264);                     // 80021008
    addiu(ctx, A1, A1, -45);                    // 8002100C
    addu(ctx, A1, A1, V0);                      // 80021010
    addiu(ctx, A2, ZERO, 50);                   // 80021014
    jal(ctx, 0x80021018u);                      // 80021018
    addiu(ctx, A3, ZERO, 45);                   // 8002101C
    PSX_CALL(kQuadRect);
PSX_LABEL(80021020):
    TEXTURE_RECT(80021020, 0, 180, 0, 0);
PSX_LABEL(80021034):
    LINK_QUAD(80021034, 6, 3, 0x40F040, 0x2e, 1);  // radar box
PSX_LABEL(80021054):
    PSX_BLOCK(80021054, 23);
    lw(ctx, V0, GP, 0x298);                     // 80021054 frame counter
    // 0xB60B60B7 is the reciprocal of 45 scaled by 2 to the 37th. Read as a signed word it is
    // negative, which makes the high word of the product too small by the counter itself. Adding
    // the counter back corrects this before the shift by 5.
    lui(ctx, V1, 0xB60B);                       // 80021058
    ori(ctx, V1, V1, 0x60B7);                   // 8002105C
    mult(ctx, V0, V1);                          // 80021060
    sra(ctx, A0, V0, 31);                       // 80021064
    mfhi(ctx, V1);                              // 80021068
    addu(ctx, V1, V1, V0);                      // 8002106C
    sra(ctx, V1, V1, 5);                        // 80021070
    subu(ctx, V1, V1, A0);                      // 80021074 t / 45
    // 45 q is made as 15 q + 30 q and taken off the counter, which leaves the remainder. A counter
    // of 100 gives q = 2 and m = 10.
    sll(ctx, A0, V1, 4);                        // 80021078
    subu(ctx, A0, A0, V1);                      // 8002107C
    sll(ctx, A1, A0, 1);                        // 80021080
    addu(ctx, A0, A0, A1);                      // 80021084
    subu(ctx, S3, V0, A0);                      // 80021088 m
    addiu(ctx, A0, ZERO, 190);                  // 8002108C
    lh(ctx, V0, GP, 232);                       // 80021090
    lw(ctx, A1, GP, 0x264);                     // 80021094
    addu(ctx, A1, A1, V0);                      // 80021098
    // For a counter of zero or more m runs from 0 to 44. The line thus moves down one row per
    // count and stays inside the box, which is 45 high, before it starts again at the top.
    addu(ctx, A1, A1, S3);                      // 8002109C
    addiu(ctx, A1, A1, -45);                    // 800210A0
    addiu(ctx, A2, ZERO, 50);                   // 800210A4
    jal(ctx, 0x800210A8u);                      // 800210A8
    addiu(ctx, A3, ZERO, 1);                    // 800210AC
    PSX_CALL(kQuadRect);
PSX_LABEL(800210B0):
    TEXTURE_RECT(800210B0, 0, 180, 0, 0);
PSX_LABEL(800210C4):
    LINK_QUAD(800210C4, 6, 3, 0x40F040, 0x2e, 1);  // scan line
PSX_LABEL(800210E4):
    PSX_BLOCK(800210E4, 3);
    for (int k = 0; k < 3; ++k) nop(ctx);       // 800210E4-800210EC words this translation leaves unused
    // Heat bar.
PSX_LABEL(800210F0):
    PSX_BLOCK(800210F0, 9);
    // The heat goes to S3 because it is needed twice, as the height here and in the colour after
    // two calls.
    lh(ctx, S3, S2, -0x4740);                   // 800210F0 heat
    lh(ctx, V0, GP, 232);                       // 800210F4
    lw(ctx, A1, GP, 0x264);                     // 800210F8
    addiu(ctx, A0, ZERO, 70);                   // 800210FC
    addu(ctx, A1, A1, V0);                      // 80021100
    addiu(ctx, A1, A1, -90);                    // 80021104
    addiu(ctx, A2, ZERO, 10);                   // 80021108
    jal(ctx, 0x8002110Cu);                      // 8002110C
    // The height is negated so that the bar grows upward from a fixed base at H - 90. At a display
    // height of 240 without shake, a heat of 60 covers y 90 to 150, and a heat of 0 has no height.
    // The texture height of -20 below runs upward in the same way.
    subu(ctx, A3, ZERO, S3);                    // 80021110
    PSX_CALL(kQuadRect);
PSX_LABEL(80021114):
    TEXTURE_RECT(80021114, 168, 168, 0, -20);
PSX_LABEL(80021128):
    PSX_BLOCK(80021128, 10);
    addiu(ctx, V0, ZERO, 2);                    // 80021128
    sw(ctx, 0x8002112Cu, V0, SP, 16);           // 8002112C depth index
    addiu(ctx, A0, ZERO, 6);                    // 80021130
    addiu(ctx, A1, ZERO, 1);                    // 80021134
    // Heat raises the low byte of the colour from 0x80 and lowers the middle byte from 0x40 by
    // half as much: 60 gives 0x4080 + 0x3C - 0x1E00 = 0x22BC. Both bytes stay in range for heats
    // from 0 to 127.
    sra(ctx, A2, S3, 1);                        // 80021138
    sll(ctx, A2, A2, 8);                        // 8002113C
    subu(ctx, A2, S3, A2);                      // 80021140
    addiu(ctx, A2, A2, 0x4080);                 // 80021144
    jal(ctx, 0x80021148u);                      // 80021148 heat bar
    addiu(ctx, A3, ZERO, 46);                   // 8002114C
    PSX_CALL(kQuadLinkColour);
PSX_LABEL(80021150):
    PSX_BLOCK(80021150, 5);
    for (int k = 0; k < 5; ++k) nop(ctx);       // 80021150-80021160 words this translation leaves unused
    // Radar dots: one per shown entity record.
PSX_LABEL(80021164):
    PSX_BLOCK(80021164, 4);
    // The height is kept in S6 for the whole loop, so the dots of one frame share the same base
    // row.
    lh(ctx, S6, GP, 232);                       // 80021164 display height, once
    lui(ctx, S4, 0x8009);                       // 80021168
    // The records start at 0x8008BEC0. The loop reads eight of them, 64 bytes apart, with the
    // halfwords x at +0, z at +4 and the shown flag at +36.
    addiu(ctx, S4, S4, -0x4140);                // 8002116C entity records
    addiu(ctx, S0, ZERO, 0);                    // 80021170
PSX_LABEL(80021174):
    PSX_BLOCK(80021174, 4);
    lh(ctx, V0, S4, 36);                        // 80021174 shown flag
    nop<kLoadWalk>(ctx);                        // 80021178
    {
        // A record that is not shown is passed over without ending the loop, so shown records may
        // stand anywhere among the eight.
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO); // 8002117C
        nop(ctx);                                   // 80021180
        PSX_BRANCH(t, 8002121C, 0x80021184u);
    }
PSX_LABEL(80021184):
    PSX_BLOCK(80021184, 25);
    lh(ctx, V0, S4, 0);                         // 80021184 x
    // 0x51EB851F is 2 to the 37th over 100, rounded up. The high word shifted right by 5 divides
    // by 100, and shifted by 6, further down, it divides by 200. V1 serves both because no call
    // comes between them.
    lui<kLoadWalk>(ctx, V1, 0x51EB);            // 80021188
    ori<kLoadWalk>(ctx, V1, V1, 0x851F);        // 8002118C
    mult<kLoadWalk>(ctx, V0, V1);               // 80021190
    sra(ctx, A0, V0, 31);                       // 80021194
    mfhi(ctx, A1);                              // 80021198
    sra(ctx, A1, A1, 5);                        // 8002119C
    subu(ctx, A1, A1, A0);                      // 800211A0
    // This pair of shifts cuts the quotient to a signed halfword. As x is itself a halfword, x /
    // 100 lies between -327 and 327 and comes through unchanged.
    sll(ctx, A1, A1, 16);                       // 800211A4
    sra(ctx, A1, A1, 16);                       // 800211A8 x / 100
    lh(ctx, V0, S4, 4);                         // 800211AC z
    // 214 is the column for x = 0. The side limits of -2500 and 2500 give 189 and 239, about the
    // edges of the radar box, so 100 units of the world are one pixel across.
    addiu<kLoadWalk>(ctx, S5, A1, 214);         // 800211B0
    mult<kLoadWalk>(ctx, V0, V1);               // 800211B4
    sra(ctx, A0, V0, 31);                       // 800211B8
    mfhi(ctx, A1);                              // 800211BC
    sra(ctx, A1, A1, 6);                        // 800211C0
    subu(ctx, A1, A1, A0);                      // 800211C4
    sll(ctx, A1, A1, 16);                       // 800211C8
    sra(ctx, A1, A1, 16);                       // 800211CC z / 200
    addiu(ctx, A0, S6, -26);                    // 800211D0
    // The quotient is subtracted, so a larger z moves the dot up. At a display height of 240 a z
    // of 3000 gives 240 - 26 - 15 = 199. One pixel down the radar is 200 units, twice the scale
    // across.
    subu(ctx, A1, A0, A1);                      // 800211D4
    move(ctx, A0, S5);                          // 800211D8
    addiu(ctx, A2, ZERO, 2);                    // 800211DC
    jal(ctx, 0x800211E0u);                      // 800211E0
    addiu(ctx, A3, ZERO, 2);                    // 800211E4
    PSX_CALL(kQuadRect);
PSX_LABEL(800211E8):
    TEXTURE_RECT(800211E8, 0, 180, 0, 0);
PSX_LABEL(800211FC):
    LINK_QUAD(800211FC, 6, 3, 0x40F040, 0x2e, 1);  // radar dot
PSX_LABEL(8002121C):
    PSX_BLOCK(8002121C, 4);
    addiu(ctx, S0, S0, 1);                      // 8002121C
    slti(ctx, V0, S0, 8);                       // 80021220
    {
        const bool t = bne(ctx, V0, ZERO);          // 80021224
        // The record pointer moves on in the delay slot. Records that are not shown branch to this
        // block too, so S4 and S0 stay in step for them as well.
        addiu(ctx, S4, S4, 64);                     // 80021228
        PSX_BRANCH(t, 80021174, 0x8002122Cu);
    }
PSX_LABEL(8002122C):
    PSX_BLOCK(8002122C, 2);
    for (int k = 0; k < 2; ++k) nop(ctx);       // 8002122C-80021230 words this translation leaves unused
    // Roll dial: a square of half-diagonal 64 turned against the camera's roll.
PSX_LABEL(80021234):
    PSX_BLOCK(80021234, 6);
    lw(ctx, V0, GP, 0x2f4);                     // 80021234 camera pointer
    nop(ctx);                                   // 80021238
    // The pointer is followed without a test, so a camera has to be set before this pass runs.
    lh(ctx, S3, V0, 52);                        // 8002123C roll angle
    addiu(ctx, S0, ZERO, 0);                    // 80021240
    // With the roll negated the dial turns against the camera. S3 keeps this angle for the horizon
    // line too, so nothing between here and there may change it.
    subu(ctx, S3, ZERO, S3);                    // 80021244 theta
    // S4 walks the four x words from sp+32. The y of the same corner lies 16 bytes higher, from
    // sp+48.
    addiu(ctx, S4, SP, 32);                     // 80021248
PSX_LABEL(8002124C):
    PSX_BLOCK(8002124C, 5);
    // A full turn is 0x1000, so the corners stand a quarter turn apart. The extra 0x200 starts
    // them at an eighth of a turn, so without roll the sides of the square are level and upright.
    sll(ctx, V0, S0, 10);                       // 8002124C
    addu(ctx, S5, S3, V0);                      // 80021250
    addiu(ctx, S5, S5, 0x200);                  // 80021254 a
    jal(ctx, 0x80021258u);                      // 80021258
    move(ctx, A0, S5);                          // 8002125C
    PSX_CALL(kSine);
PSX_LABEL(80021260):
    PSX_BLOCK(80021260, 11);
    lh(ctx, V1, GP, 248);                       // 80021260 display width
    nop<kLoadWalk>(ctx);                        // 80021264
    srl<kLoadWalk>(ctx, T0, V1, 31);            // 80021268
    addu(ctx, V1, V1, T0);                      // 8002126C
    sra(ctx, V1, V1, 1);                        // 80021270 cx
    // The sine has 12 fraction bits, 4096 standing for 1, so the shifts by 6 and 12 scale it to a
    // radius of 64. At an eighth of a turn that is 64 * 0.707, about 45 pixels from the centre.
    sll(ctx, V0, V0, 6);                        // 80021274
    sra(ctx, V0, V0, 12);                       // 80021278
    addu(ctx, V0, V1, V0);                      // 8002127C
    sw(ctx, 0x80021280u, V0, S4, 0);            // 80021280 x_k
    jal(ctx, 0x80021284u);                      // 80021284
    move(ctx, A0, S5);                          // 80021288
    PSX_CALL(kCosine);
PSX_LABEL(8002128C):
    PSX_BLOCK(8002128C, 15);
    lh<kLoadWalk>(ctx, V1, GP, 232);            // 8002128C display height
    nop<kLoadWalk>(ctx);                        // 80021290
    srl<kLoadWalk>(ctx, T0, V1, 31);            // 80021294
    addu(ctx, V1, V1, T0);                      // 80021298
    sra(ctx, V1, V1, 1);                        // 8002129C cy
    // The shake offset goes into y and not into x, as shaking moves the picture up and down.
    lw(ctx, A0, GP, 0x264);                     // 800212A0
    sll<kLoadWalk>(ctx, V0, V0, 6);             // 800212A4
    sra<kLoadWalk>(ctx, V0, V0, 12);            // 800212A8
    addu<kLoadWalk>(ctx, V1, V1, A0);           // 800212AC
    addu(ctx, V0, V1, V0);                      // 800212B0
    sw(ctx, 0x800212B4u, V0, S4, 16);           // 800212B4 y_k
    addiu(ctx, S0, S0, 1);                      // 800212B8
    slti(ctx, V0, S0, 4);                       // 800212BC
    {
        const bool t = bne(ctx, V0, ZERO);          // 800212C0
        addiu(ctx, S4, S4, 4);                      // 800212C4
        PSX_BRANCH(t, 8002124C, 0x800212C8u);
    }
PSX_LABEL(800212C8):
    PSX_BLOCK(800212C8, 13);
    // The hardware draws a four-point polygon as two triangles, over the points 1, 2, 3 and 2, 3,
    // 4, so the corners have to come in a Z pattern. The loop made them going round the square,
    // hence P3 ahead of P2. In round order the triangles would overlap and leave a side of the
    // square open.
    lw(ctx, A0, SP, 32);                        // 800212C8
    lw(ctx, A1, SP, 48);                        // 800212CC
    lw(ctx, A2, SP, 36);                        // 800212D0
    lw(ctx, A3, SP, 52);                        // 800212D4
    lw(ctx, V0, SP, 44);                        // 800212D8
    lw(ctx, V1, SP, 60);                        // 800212DC
    sw(ctx, 0x800212E0u, V0, SP, 16);           // 800212E0
    sw(ctx, 0x800212E4u, V1, SP, 20);           // 800212E4
    lw(ctx, V0, SP, 40);                        // 800212E8
    lw(ctx, V1, SP, 56);                        // 800212EC
    sw(ctx, 0x800212F0u, V0, SP, 24);           // 800212F0
    jal(ctx, 0x800212F4u);                      // 800212F4 P0, P1, P3, P2
    sw(ctx, 0x800212F8u, V1, SP, 28);           // 800212F8
    PSX_CALL(kQuadPoints);
PSX_LABEL(800212FC):
    TEXTURE_RECT(800212FC, 0, 144, 95, 95);
PSX_LABEL(80021310):
    LINK_QUAD(80021310, 7, 0, 0xFFFFFF, 0x2e, 2);  // roll dial
PSX_LABEL(80021330):
    PSX_BLOCK(80021330, 8);
    for (int k = 0; k < 8; ++k) nop(ctx);       // 80021330-8002134C words this translation leaves unused
    // Horizon line through the centre, radius W / 4, turned with the dial.
PSX_LABEL(80021350):
    PSX_BLOCK(80021350, 2);
    jal(ctx, 0x80021350u);                      // 80021350
    // The ends of the line lie a quarter and three quarters of a turn from theta, so they are
    // opposite each other. With theta at 0 they are level, W / 4 to the right and to the left of
    // the centre.
    addiu(ctx, A0, S3, 0x400);                  // 80021354
    PSX_CALL(kSine);
PSX_LABEL(80021358):
    PSX_BLOCK(80021358, 16);
    lh(ctx, V1, GP, 248);                       // 80021358
    lh(ctx, T1, GP, 248);                       // 8002135C
    srl(ctx, T0, V1, 31);                       // 80021360
    addu(ctx, V1, V1, T0);                      // 80021364
    sra(ctx, V1, V1, 1);                        // 80021368
    // A quarter that rounds toward zero: for a negative value the sign word shifted right by 30
    // adds 3, otherwise 0. A width of 320 gives a radius of 80. The four blocks of this section
    // each work it out again, because T1 does not last across the calls.
    sra(ctx, T0, T1, 31);                       // 8002136C
    srl(ctx, T0, T0, 30);                       // 80021370
    addu(ctx, T1, T1, T0);                      // 80021374
    sra(ctx, T1, T1, 2);                        // 80021378 r = W / 4
    // The radius depends on the display, so it takes a real multiply where the dial manages with
    // shifts. The low word is enough: a quarter of a halfword times 4096 stays far below 2 to the
    // 31st.
    mult(ctx, V0, T1);                          // 8002137C
    mflo(ctx, V0);                              // 80021380
    sra(ctx, V0, V0, 12);                       // 80021384
    addu(ctx, V0, V1, V0);                      // 80021388
    // End A uses sp+32 and sp+48, end B sp+36 and sp+52. These are the words of the dial's first
    // two corners, which are free because the dial's quad has already been handed over.
    sw(ctx, 0x8002138Cu, V0, SP, 32);           // 8002138C
    jal(ctx, 0x80021390u);                      // 80021390
    addiu(ctx, A0, S3, 0x400);                  // 80021394
    PSX_CALL(kCosine);
PSX_LABEL(80021398):
    PSX_BLOCK(80021398, 16);
    lh(ctx, V1, GP, 232);                       // 80021398
    lh(ctx, T1, GP, 248);                       // 8002139C
    srl(ctx, T0, V1, 31);                       // 800213A0
    addu(ctx, V1, V1, T0);                      // 800213A4
    sra(ctx, V1, V1, 1);                        // 800213A8
    sra(ctx, T0, T1, 31);                       // 800213AC
    srl(ctx, T0, T0, 30);                       // 800213B0
    addu(ctx, T1, T1, T0);                      // 800213B4
    sra(ctx, T1, T1, 2);                        // 800213B8 r = W / 4
    // The radius is a quarter of the width for y as well, not of the height, so the line keeps its
    // length as it turns.
    mult(ctx, V0, T1);                          // 800213BC
    mflo(ctx, V0);                              // 800213C0
    sra(ctx, V0, V0, 12);                       // 800213C4
    addu(ctx, V0, V1, V0);                      // 800213C8
    sw(ctx, 0x800213CCu, V0, SP, 48);           // 800213CC
    jal(ctx, 0x800213D0u);                      // 800213D0
    addiu(ctx, A0, S3, 0xc00);                  // 800213D4
    PSX_CALL(kSine);
PSX_LABEL(800213D8):
    PSX_BLOCK(800213D8, 16);
    lh(ctx, V1, GP, 248);                       // 800213D8
    lh(ctx, T1, GP, 248);                       // 800213DC
    srl(ctx, T0, V1, 31);                       // 800213E0
    addu(ctx, V1, V1, T0);                      // 800213E4
    sra(ctx, V1, V1, 1);                        // 800213E8
    sra(ctx, T0, T1, 31);                       // 800213EC
    srl(ctx, T0, T0, 30);                       // 800213F0
    addu(ctx, T1, T1, T0);                      // 800213F4
    sra(ctx, T1, T1, 2);                        // 800213F8 r = W / 4
    mult(ctx, V0, T1);                          // 800213FC
    mflo(ctx, V0);                              // 80021400
    sra(ctx, V0, V0, 12);                       // 80021404
    addu(ctx, V0, V1, V0);                      // 80021408
    sw(ctx, 0x8002140Cu, V0, SP, 36);           // 8002140C
    jal(ctx, 0x80021410u);                      // 80021410
    addiu(ctx, A0, S3, 0xc00);                  // 80021414
    PSX_CALL(kCosine);
PSX_LABEL(80021418):
    PSX_BLOCK(80021418, 25);
    lh(ctx, V1, GP, 232);                       // 80021418
    lh(ctx, T1, GP, 248);                       // 8002141C
    srl(ctx, T0, V1, 31);                       // 80021420
    addu(ctx, V1, V1, T0);                      // 80021424
    sra(ctx, V1, V1, 1);                        // 80021428
    sra(ctx, T0, T1, 31);                       // 8002142C
    srl(ctx, T0, T0, 30);                       // 80021430
    addu(ctx, T1, T1, T0);                      // 80021434
    sra(ctx, T1, T1, 2);                        // 80021438 r = W / 4
    mult(ctx, V0, T1);                          // 8002143C
    mflo(ctx, V0);                              // 80021440
    sra(ctx, V0, V0, 12);                       // 80021444
    addu(ctx, V0, V1, V0);                      // 80021448
    sw(ctx, 0x8002144Cu, V0, SP, 52);           // 8002144C
    lw(ctx, A0, SP, 32);                        // 80021450
    lw(ctx, A1, SP, 48);                        // 80021454
    lw(ctx, A2, SP, 36);                        // 80021458
    lw(ctx, A3, SP, 52);                        // 8002145C
    sw(ctx, 0x80021460u, A0, SP, 16);           // 80021460
    // The third and fourth points are the two ends moved down by one row, which makes a strip one
    // pixel high along the line. A, B, A below, B below is already the Z pattern that the polygon
    // needs.
    addiu(ctx, V0, A1, 1);                      // 80021464
    sw(ctx, 0x80021468u, V0, SP, 20);           // 80021468
    sw(ctx, 0x8002146Cu, A2, SP, 24);           // 8002146C
    addiu(ctx, V0, A3, 1);                      // 80021470
    jal(ctx, 0x80021474u);                      // 80021474 A, B, A + (0, 1), B + (0, 1)
    sw(ctx, 0x80021478u, V0, SP, 28);           // 80021478
    PSX_CALL(kQuadPoints);
PSX_LABEL(8002147C):
    TEXTURE_RECT(8002147C, 0, 180, 0, 0);
PSX_LABEL(80021490):
    LINK_QUAD(80021490, 6, 0, 0x0000FF, 0x2e, 2);  // horizon line
PSX_LABEL(800214AC):
    PSX_BLOCK(800214AC, 15);
    for (int k = 0; k < 15; ++k) nop(ctx);      // 800214AC-800214E4 words this translation leaves unused
    // Bank scale: ten ticks each side, radius 70 to 80.
PSX_LABEL(800214E8):
    PSX_BLOCK(800214E8, 2);
    addiu(ctx, S0, ZERO, 0);                    // 800214E8
    // 0x2AA is 682 of 4096, about 60 degrees, and nine steps of 68 take the tenth tick to 1294,
    // about 114 degrees. The roll in S3 is not added, so the scale stands still while the horizon
    // line turns against it.
    addiu(ctx, S5, ZERO, 0x2aa);                // 800214EC
PSX_LABEL(800214F0):
    PSX_BLOCK(800214F0, 2);
    jal(ctx, 0x800214F0u);                      // 800214F0
    move(ctx, A0, S5);                          // 800214F4
    PSX_CALL(kSine);
PSX_LABEL(800214F8):
    PSX_BLOCK(800214F8, 15);
    // 70 v is made by shifts as 9 v, 36 v, 35 v and then 70 v. For the first tick the sine is
    // about 0.866, so the inner end lies 60 pixels from the centre column.
    sll(ctx, T0, V0, 3);                        // 800214F8
    addu(ctx, T0, T0, V0);                      // 800214FC
    sll(ctx, T0, T0, 2);                        // 80021500
    subu(ctx, T0, T0, V0);                      // 80021504
    sll(ctx, T0, T0, 1);                        // 80021508 70 v
    sra(ctx, T0, T0, 12);                       // 8002150C
    lh(ctx, V1, GP, 248);                       // 80021510
    nop<kLoadWalk>(ctx);                        // 80021514
    srl<kLoadWalk>(ctx, T1, V1, 31);            // 80021518
    addu(ctx, V1, V1, T1);                      // 8002151C
    sra(ctx, V1, V1, 1);                        // 80021520
    addu(ctx, V1, V1, T0);                      // 80021524
    // The inner end, at radius 70, goes to sp+32 and sp+48, and the outer one, at radius 80, to
    // sp+36 and sp+52, so a tick is a stroke of 10 pixels pointing away from the centre.
    sw(ctx, 0x80021528u, V1, SP, 32);           // 80021528
    jal(ctx, 0x8002152Cu);                      // 8002152C
    move(ctx, A0, S5);                          // 80021530
    PSX_CALL(kCosine);
PSX_LABEL(80021534):
    PSX_BLOCK(80021534, 18);
    // The cosine gives the height: positive is below the centre. It falls from about 0.5 at the
    // first tick to almost 0 at the sixth, whose angle is 1022, and is negative for the last four,
    // which lie above.
    sll<kLoadWalk>(ctx, T0, V0, 3);             // 80021534
    addu(ctx, T0, T0, V0);                      // 80021538
    sll(ctx, T0, T0, 2);                        // 8002153C
    subu(ctx, T0, T0, V0);                      // 80021540
    sll(ctx, T0, T0, 1);                        // 80021544 70 v
    sra(ctx, T0, T0, 12);                       // 80021548
    lh(ctx, V1, GP, 232);                       // 8002154C
    nop<kLoadWalk>(ctx);                        // 80021550
    srl<kLoadWalk>(ctx, T1, V1, 31);            // 80021554
    addu(ctx, V1, V1, T1);                      // 80021558
    sra(ctx, V1, V1, 1);                        // 8002155C
    lw(ctx, T1, GP, 0x264);                     // 80021560
    nop<kLoadWalk>(ctx);                        // 80021564
    addu<kLoadWalk>(ctx, V1, V1, T1);           // 80021568
    addu(ctx, V1, V1, T0);                      // 8002156C
    sw(ctx, 0x80021570u, V1, SP, 48);           // 80021570
    jal(ctx, 0x80021574u);                      // 80021574
    move(ctx, A0, S5);                          // 80021578
    // The sine of the same angle is asked for again, because V0 has since been replaced by the
    // cosine and the T registers do not last across calls.
    PSX_CALL(kSine);
PSX_LABEL(8002157C):
    PSX_BLOCK(8002157C, 13);
    // 80 v is made as 5 v times 16. The shift by 12 then takes out the fraction bits, as for the
    // inner end.
    sll(ctx, T0, V0, 2);                        // 8002157C
    addu(ctx, T0, T0, V0);                      // 80021580
    sll(ctx, T0, T0, 4);                        // 80021584 80 v
    sra(ctx, T0, T0, 12);                       // 80021588
    lh(ctx, V1, GP, 248);                       // 8002158C
    nop<kLoadWalk>(ctx);                        // 80021590
    srl<kLoadWalk>(ctx, T1, V1, 31);            // 80021594
    addu(ctx, V1, V1, T1);                      // 80021598
    sra(ctx, V1, V1, 1);                        // 8002159C
    addu(ctx, V1, V1, T0);                      // 800215A0
    sw(ctx, 0x800215A4u, V1, SP, 36);           // 800215A4
    jal(ctx, 0x800215A8u);                      // 800215A8
    move(ctx, A0, S5);                          // 800215AC
    PSX_CALL(kCosine);
PSX_LABEL(800215B0):
    PSX_BLOCK(800215B0, 25);
    sll<kLoadWalk>(ctx, T0, V0, 2);             // 800215B0
    addu(ctx, T0, T0, V0);                      // 800215B4
    sll(ctx, T0, T0, 4);                        // 800215B8 80 v
    sra(ctx, T0, T0, 12);                       // 800215BC
    lh(ctx, V1, GP, 232);                       // 800215C0
    nop<kLoadWalk>(ctx);                        // 800215C4
    srl<kLoadWalk>(ctx, T1, V1, 31);            // 800215C8
    addu(ctx, V1, V1, T1);                      // 800215CC
    sra(ctx, V1, V1, 1);                        // 800215D0
    lw(ctx, T1, GP, 0x264);                     // 800215D4
    nop<kLoadWalk>(ctx);                        // 800215D8
    addu<kLoadWalk>(ctx, V1, V1, T1);           // 800215DC
    addu(ctx, V1, V1, T0);                      // 800215E0
    sw(ctx, 0x800215E4u, V1, SP, 52);           // 800215E4
    lw(ctx, A0, SP, 32);                        // 800215E8
    lw<kLoadWalk>(ctx, A1, SP, 48);             // 800215EC
    lw<kLoadWalk>(ctx, A2, SP, 36);             // 800215F0
    lw<kLoadWalk>(ctx, A3, SP, 52);             // 800215F4
    // sp+16 is the third point's x for kQuadPoints and the depth index for the finishing call, so
    // the outgoing words have to be filled anew for each quad, after the finishing call of the one
    // before.
    sw<kLoadWalk>(ctx, 0x800215F8u, A0, SP, 16); // 800215F8
    // A strip one row high works for the ticks because their angles stay between about 60 and 114
    // degrees, nearer to level than to upright, so moving the ends down in y gives the quad some
    // body.
    addiu<kLoadWalk>(ctx, V0, A1, 1);           // 800215FC
    sw<kLoadWalk>(ctx, 0x80021600u, V0, SP, 20); // 80021600
    sw<kLoadWalk>(ctx, 0x80021604u, A2, SP, 24); // 80021604
    addiu<kLoadWalk>(ctx, V0, A3, 1);           // 80021608
    jal(ctx, 0x8002160Cu);                      // 8002160C
    sw(ctx, 0x80021610u, V0, SP, 28);           // 80021610
    PSX_CALL(kQuadPoints);
PSX_LABEL(80021614):
    TEXTURE_RECT(80021614, 0, 180, 0, 0);
PSX_LABEL(80021628):
    LINK_QUAD(80021628, 6, 0, 0x00FFFF, 0x2e, 2);  // right tick
PSX_LABEL(80021644):
    PSX_BLOCK(80021644, 2);
    jal(ctx, 0x80021644u);                      // 80021644
    // The left tick starts from the same angle in S5. Its sine and cosine terms are negated below,
    // which puts it on the opposite side of the centre: when the right tick is below the centre
    // the left one is above.
    move(ctx, A0, S5);                          // 80021648
    PSX_CALL(kSine);
PSX_LABEL(8002164C):
    PSX_BLOCK(8002164C, 16);
    sll(ctx, T0, V0, 3);                        // 8002164C
    addu(ctx, T0, T0, V0);                      // 80021650
    sll(ctx, T0, T0, 2);                        // 80021654
    subu(ctx, T0, T0, V0);                      // 80021658
    sll(ctx, T0, T0, 1);                        // 8002165C 70 v
    // The negation comes before the shift, and the shift rounds down: -140000 becomes -35 where
    // 140000 becomes 34. An offset on the left can therefore be one pixel longer than its partner
    // on the right.
    subu(ctx, T0, ZERO, T0);                    // 80021660
    sra(ctx, T0, T0, 12);                       // 80021664
    lh(ctx, V1, GP, 248);                       // 80021668
    nop<kLoadWalk>(ctx);                        // 8002166C
    srl<kLoadWalk>(ctx, T1, V1, 31);            // 80021670
    addu(ctx, V1, V1, T1);                      // 80021674
    sra(ctx, V1, V1, 1);                        // 80021678
    addu(ctx, V1, V1, T0);                      // 8002167C
    sw(ctx, 0x80021680u, V1, SP, 32);           // 80021680
    jal(ctx, 0x80021684u);                      // 80021684
    move(ctx, A0, S5);                          // 80021688
    PSX_CALL(kCosine);
PSX_LABEL(8002168C):
    PSX_BLOCK(8002168C, 16);
    sll<kLoadWalk>(ctx, T0, V0, 3);             // 8002168C
    addu(ctx, T0, T0, V0);                      // 80021690
    sll(ctx, T0, T0, 2);                        // 80021694
    subu(ctx, T0, T0, V0);                      // 80021698
    sll(ctx, T0, T0, 1);                        // 8002169C 70 v
    // The cosine term is negated in the same way, ahead of the shift, so x and y round alike.
    subu(ctx, T0, ZERO, T0);                    // 800216A0
    sra(ctx, T0, T0, 12);                       // 800216A4
    lh(ctx, V1, GP, 232);                       // 800216A8
    nop<kLoadWalk>(ctx);                        // 800216AC
    srl<kLoadWalk>(ctx, T1, V1, 31);            // 800216B0
    addu(ctx, V1, V1, T1);                      // 800216B4
    sra(ctx, V1, V1, 1);                        // 800216B8
    addu(ctx, V1, V1, T0);                      // 800216BC
    sw(ctx, 0x800216C0u, V1, SP, 48);           // 800216C0
    jal(ctx, 0x800216C4u);                      // 800216C4
    move(ctx, A0, S5);                          // 800216C8
    PSX_CALL(kSine);
PSX_LABEL(800216CC):
    PSX_BLOCK(800216CC, 14);
    sll(ctx, T0, V0, 2);                        // 800216CC
    addu(ctx, T0, T0, V0);                      // 800216D0
    sll(ctx, T0, T0, 4);                        // 800216D4 80 v
    // The outer end follows the inner one: 80 v, then the sign, then the shift.
    subu(ctx, T0, ZERO, T0);                    // 800216D8
    sra(ctx, T0, T0, 12);                       // 800216DC
    lh(ctx, V1, GP, 248);                       // 800216E0
    nop<kLoadWalk>(ctx);                        // 800216E4
    srl<kLoadWalk>(ctx, T1, V1, 31);            // 800216E8
    addu(ctx, V1, V1, T1);                      // 800216EC
    sra(ctx, V1, V1, 1);                        // 800216F0
    addu(ctx, V1, V1, T0);                      // 800216F4
    sw(ctx, 0x800216F8u, V1, SP, 36);           // 800216F8
    jal(ctx, 0x800216FCu);                      // 800216FC
    move(ctx, A0, S5);                          // 80021700
    PSX_CALL(kCosine);
PSX_LABEL(80021704):
    PSX_BLOCK(80021704, 23);
    sll<kLoadWalk>(ctx, T0, V0, 2);             // 80021704
    addu(ctx, T0, T0, V0);                      // 80021708
    sll(ctx, T0, T0, 4);                        // 8002170C 80 v
    subu(ctx, T0, ZERO, T0);                    // 80021710
    sra(ctx, T0, T0, 12);                       // 80021714
    lh(ctx, V1, GP, 232);                       // 80021718
    nop<kLoadWalk>(ctx);                        // 8002171C
    srl<kLoadWalk>(ctx, T1, V1, 31);            // 80021720
    addu(ctx, V1, V1, T1);                      // 80021724
    sra(ctx, V1, V1, 1);                        // 80021728
    addu(ctx, V1, V1, T0);                      // 8002172C
    sw(ctx, 0x80021730u, V1, SP, 52);           // 80021730
    // The left tick has been built over the frame words of the right one, which is possible
    // because the right quad was handed over before the first of them was overwritten.
    lw(ctx, A0, SP, 32);                        // 80021734
    lw<kLoadWalk>(ctx, A1, SP, 48);             // 80021738
    lw<kLoadWalk>(ctx, A2, SP, 36);             // 8002173C
    lw<kLoadWalk>(ctx, A3, SP, 52);             // 80021740
    sw<kLoadWalk>(ctx, 0x80021744u, A0, SP, 16); // 80021744
    addiu<kLoadWalk>(ctx, V0, A1, 1);           // 80021748
    sw<kLoadWalk>(ctx, 0x8002174Cu, V0, SP, 20); // 8002174C
    sw<kLoadWalk>(ctx, 0x80021750u, A2, SP, 24); // 80021750
    addiu<kLoadWalk>(ctx, V0, A3, 1);           // 80021754
    jal(ctx, 0x80021758u);                      // 80021758
    sw(ctx, 0x8002175Cu, V0, SP, 28);           // 8002175C
    PSX_CALL(kQuadPoints);
PSX_LABEL(80021760):
    TEXTURE_RECT(80021760, 0, 180, 0, 0);
PSX_LABEL(80021774):
    LINK_QUAD(80021774, 6, 0, 0x00FFFF, 0x2e, 2);  // left tick
PSX_LABEL(80021790):
    PSX_BLOCK(80021790, 4);
    addiu(ctx, S0, S0, 1);                      // 80021790
    // Ten rounds draw twenty quads. S5 has to be a saved register, as eight sine and cosine calls
    // in a round start from it.
    slti(ctx, V0, S0, 10);                      // 80021794
    {
        const bool t = bne(ctx, V0, ZERO);          // 80021798
        // A step of 68 is about six degrees, taken in the delay slot so that the next round starts
        // with the new angle.
        addiu(ctx, S5, S5, 68);                     // 8002179C
        PSX_BRANCH(t, 800214F0, 0x800217A0u);
    }
PSX_LABEL(800217A0):
    PSX_BLOCK(800217A0, 19);
    for (int k = 0; k < 19; ++k) nop(ctx);      // 800217A0-800217E8 words this translation leaves unused
    // Epilogue.
PSX_LABEL(800217EC):
    PSX_BLOCK(800217EC, 11);
    // The registers come back from the offsets at which the prologue put them, so a change to the
    // frame layout has to be made in both places. The loads are addressed from SP and so come
    // before it is moved back.
    lw(ctx, RA, SP, 200);                       // 800217EC
    lw(ctx, S7, SP, 196);                       // 800217F0
    lw(ctx, S6, SP, 192);                       // 800217F4
    lw(ctx, S5, SP, 188);                       // 800217F8
    lw(ctx, S4, SP, 184);                       // 800217FC
    lw(ctx, S3, SP, 180);                       // 80021800
    lw(ctx, S2, SP, 176);                       // 80021804
    lw(ctx, S1, SP, 172);                       // 80021808
    lw(ctx, S0, SP, 168);                       // 8002180C
    {
        // The return address is taken first, then SP is moved back in the delay slot, and the jump
        // comes last, so the caller finds its own stack pointer. The 208 has to match the amount
        // taken off at entry.
        const u32 t = jr(ctx, RA);                  // 80021810
        addiu(ctx, SP, SP, 208);                    // 80021814
        PSX_JUMP_TO(t);
    }
}
