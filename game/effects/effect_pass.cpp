// The effect pass (0x8002497C-0x8002719B, one 0x110-byte frame) and the
// effect table reset (0x8002719C).
//
// The pass is cut into section functions where the image starts a function;
// its ten jump targets (the nine kind handlers the kind table at 0x8007A928
// names, and the next-slot ending 0x80027134) are entries of the shared body
// psx_alias_body_8002497C over the whole routine, so their rows carry the
// whole routine's code range. Both carry one instruction stream, pass_run:
// a section function runs it within its own range (a branch out of the range
// returns to the dispatcher, a run past its end falls into the next section
// function), the body within 0x80024A14-0x8002719B (every branch stays
// inside). They differ only where a section function starts inside one of
// the body's blocks, and at 0x80027130, where the body starts a block at the
// next-slot ending one word in.
//
// In guest order: the entry part, the slot head with the kind dispatch, the
// three quads of section A, the three rotating quads with the kill ending,
// their link call and update step, the two ring kinds (0x80025A80 and
// 0x800263D0, four layers each) and their ring link ending, the
// rotated-corner quad (0x80026D24), the free ending, loop step and epilogue.
//
// Frame words: +0x20/+0x22 scr_x/scr_y, +0x24 scr_z, +0x28 vertex, +0x60 rel,
// +0x78 depth_word, +0x80 grey level, +0x88 slot index, +0x90 slot address,
// +0x98 vertex pointer, +0xB8 the divide-by-360 multiplier; fp = slot + 0x16;
// saved s0-s7 at +0xE8..+0x104, fp at +0x108, ra at +0x10C. The handlers keep
// a layer's angle in s0, its radius in s1 and corners 0-2 in s2-s7.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

// Runs a game's effect pass and its effect table reset as guest instructions on a CPU state.
// Control comes in through a section routine, which is held to its own address range, or through
// the shared body, which covers the slot loop from 0x80024A14 to the end. Both turn a resume point
// or entry into a start address and give it, with a range, to pass_run, which jumps to the
// matching label. Calls, returns and branches out of the range store the guest pc and go back to
// the dispatcher. State lives in guest registers, the stack frame and the slot table, so the entry
// part has to build that frame before the loop's code runs.
PSX_CPS_UNIT_GAME

// A resume point hands its address to pass_run, which holds the labels.
#define EP_ACCEPT(hex)   \
    case 0x##hex##u:     \
        at = 0x##hex##u; \
        break
#undef PSX_RESUME_AT
#define PSX_RESUME_AT EP_ACCEPT
#undef PSX_RESUME_IN_BODY
#define PSX_RESUME_IN_BODY EP_ACCEPT

namespace {

// Block start: n instructions in this carrier; a precise slice may stop it.
#define EP_START(hex, n)                                                                          \
    do {                                                                                          \
        const u32 ep_n_ = (n);                                                                    \
        ::psx_kit::block_fetch(ctx, 0x##hex##u, ep_n_);                                           \
        if (g_psx_precise_slice != 0 && psx_slice_block_impl(ctx, 0x##hex##u, ep_n_, 0)) return;  \
    } while (0)
// A block of both carriers (its length in a section function, in the body).
#define EP_BLOCK(hex, nsec, nbody) EP_START(hex, body ? (nbody) : (nsec))
// A section function's first block inside one of the body's blocks.
#define EP_SECTION_BLOCK(hex, n) \
    do {                         \
        if (!body) EP_START(hex, n); \
    } while (0)
// A block the body starts inside a section function's block.
#define EP_BODY_BLOCK(hex, n) \
    do {                      \
        if (body) EP_START(hex, n); \
    } while (0)
// Branch after its delay slot: inside the carrier's range a host jump, else
// back to the dispatcher with pc = the target.
#define EP_BR(taken, tgt, next)                                     \
    do {                                                            \
        const bool ep_t_ = (taken);                                 \
        const u32 ep_to_ = ep_t_ ? 0x##tgt##u : (u32)(next);        \
        ::psx_kit::block_end(ctx, ep_to_);                          \
        if (ep_t_) {                                                \
            if (ep_to_ >= lo && ep_to_ < hi) goto L_##tgt;          \
            ctx->pc = ep_to_;                                       \
            return;                                                 \
        }                                                           \
    } while (0)
// The zero for the fall-through address is a filler: with the condition fixed at true, the target
// is what reaches block_end. The jump still goes through the range test, so in a section function
// it may return instead of jumping.
#define EP_GOTO(tgt) EP_BR(true, tgt, 0u)
// Call, computed jump or return: block end, pc = the target, back.
#define EP_LEAVE_TO(target)                        \
    do {                                           \
        const u32 ep_target_ = (target);           \
        ::psx_kit::block_end(ctx, ep_target_);     \
        psx_note_jump_target(ep_target_);          \
        ctx->pc = ep_target_;                      \
        return;                                    \
    } while (0)
// A guest call is no host call here. The host function returns with pc at the callee, and control
// comes back later at the guest return address, so the address after each call has to be a resume
// point or the start of a section.
#define EP_CALL(target) EP_LEAVE_TO(target)
// Where a section function ends, it falls into the next one (directly while
// that one's code is intact); the body runs on.
#define EP_CUT(hex)                                                        \
    do {                                                                   \
        if (!body) {                                                       \
            if (psx_game_text_native_ok(0x##hex##u))                       \
                func_##hex(ctx);                                           \
            else                                                           \
                ctx->pc = 0x##hex##u;                                      \
            return;                                                        \
        }                                                                  \
    } while (0)

// The pass's code from 0x80024A14, started at the block `at`, kept within
// lo..hi (a section function's range, or the body's).
void pass_run(CPUState* ctx, u32 at, bool body, u32 lo, u32 hi) {
    // The labels are local to this function, so a start address can only be turned into a jump
    // here. An address accepted by a resume list further down needs a case here and a label in the
    // included streams; without the case it ends in the default. The streams are included in guest
    // order because the body runs from the end of one into the next.
    switch (at) {
        // The slot head, where each turn of the loop begins. For the body a branch here stays a
        // host jump, since 0x80024A14 is its lower bound. A section function that starts higher
        // has to return to the dispatcher to get here.
        case 0x80024A14u: goto L_80024A14;
        case 0x80024A24u: goto L_80024A24;
        case 0x80024A40u: goto L_80024A40;
        case 0x80024BB4u: goto L_80024BB4;
        // First of the ten addresses that only the shared body passes in. No section function
        // lists it as a resume point, so the code at this label starts with body set to true.
        case 0x80024BCCu: goto L_80024BCC;
        case 0x80024BE0u: goto L_80024BE0;
        case 0x80024BF8u: goto L_80024BF8;
        case 0x80024C0Cu: goto L_80024C0C;
        case 0x80024C24u: goto L_80024C24;
        case 0x80024C4Cu: goto L_80024C4C;
        case 0x80024C60u: goto L_80024C60;
        case 0x80024C78u: goto L_80024C78;
        case 0x80024C7Cu: goto L_80024C7C;
        case 0x80024C88u: goto L_80024C88;
        case 0x80024C90u: goto L_80024C90;
        case 0x80024C94u: goto L_80024C94;
        case 0x80024CB8u: goto L_80024CB8;
        case 0x80024CBCu: goto L_80024CBC;
        case 0x80024CC8u: goto L_80024CC8;
        case 0x80024CD0u: goto L_80024CD0;
        case 0x80024CD4u: goto L_80024CD4;
        case 0x80024CF0u: goto L_80024CF0;
        case 0x80024D00u: goto L_80024D00;
        case 0x80024D08u: goto L_80024D08;
        case 0x80024D10u: goto L_80024D10;
        case 0x80024D18u: goto L_80024D18;
        case 0x80024D1Cu: goto L_80024D1C;
        case 0x80024D5Cu: goto L_80024D5C;
        case 0x80024D7Cu: goto L_80024D7C;
        case 0x80024E14u: goto L_80024E14;
        case 0x80024E1Cu: goto L_80024E1C;
        case 0x80024E30u: goto L_80024E30;
        case 0x80024E48u: goto L_80024E48;
        case 0x80024E5Cu: goto L_80024E5C;
        case 0x80024E74u: goto L_80024E74;
        case 0x80024E8Cu: goto L_80024E8C;
        case 0x80024EA0u: goto L_80024EA0;
        case 0x80024EB8u: goto L_80024EB8;
        case 0x80024EBCu: goto L_80024EBC;
        case 0x80024EC8u: goto L_80024EC8;
        case 0x80024ED0u: goto L_80024ED0;
        case 0x80024ED4u: goto L_80024ED4;
        case 0x80024EF8u: goto L_80024EF8;
        case 0x80024EFCu: goto L_80024EFC;
        case 0x80024F08u: goto L_80024F08;
        case 0x80024F10u: goto L_80024F10;
        case 0x80024F14u: goto L_80024F14;
        case 0x80024F40u: goto L_80024F40;
        case 0x80024F5Cu: goto L_80024F5C;
        case 0x80024F7Cu: goto L_80024F7C;
        case 0x80024F84u: goto L_80024F84;
        case 0x80024F90u: goto L_80024F90;
        case 0x80024FA0u: goto L_80024FA0;
        case 0x80024FC0u: goto L_80024FC0;
        case 0x80024FD4u: goto L_80024FD4;
        case 0x80024FECu: goto L_80024FEC;
        case 0x80025000u: goto L_80025000;
        case 0x80025018u: goto L_80025018;
        case 0x80025030u: goto L_80025030;
        case 0x80025044u: goto L_80025044;
        case 0x8002505Cu: goto L_8002505C;
        case 0x80025060u: goto L_80025060;
        case 0x8002506Cu: goto L_8002506C;
        case 0x80025074u: goto L_80025074;
        case 0x80025078u: goto L_80025078;
        case 0x8002509Cu: goto L_8002509C;
        case 0x800250A0u: goto L_800250A0;
        case 0x800250ACu: goto L_800250AC;
        case 0x800250B4u: goto L_800250B4;
        case 0x800250B8u: goto L_800250B8;
        case 0x800250D4u: goto L_800250D4;
        case 0x800250D8u: goto L_800250D8;
        case 0x800250F8u: goto L_800250F8;
        case 0x80025120u: goto L_80025120;
        case 0x80025144u: goto L_80025144;
        case 0x80025154u: goto L_80025154;
        case 0x800251A4u: goto L_800251A4;
        case 0x800251ACu: goto L_800251AC;
        case 0x800251B0u: goto L_800251B0;
        case 0x800251B8u: goto L_800251B8;
        case 0x800251C0u: goto L_800251C0;
        case 0x800251D4u: goto L_800251D4;
        case 0x800251ECu: goto L_800251EC;
        case 0x80025200u: goto L_80025200;
        case 0x80025218u: goto L_80025218;
        case 0x8002523Cu: goto L_8002523C;
        case 0x80025250u: goto L_80025250;
        // A section start that the body's resume list leaves out, so this case is taken with body
        // false. The same holds for 0x80025350, 0x80025898, 0x80026248, 0x80026270, 0x80026708,
        // 0x80026A90 and 0x80026BB8.
        case 0x8002527Cu: goto L_8002527C;
        case 0x800252B0u: goto L_800252B0;
        case 0x800252B4u: goto L_800252B4;
        case 0x800252C0u: goto L_800252C0;
        case 0x800252C8u: goto L_800252C8;
        case 0x800252CCu: goto L_800252CC;
        case 0x800252E0u: goto L_800252E0;
        case 0x800252E4u: goto L_800252E4;
        case 0x80025338u: goto L_80025338;
        case 0x80025350u: goto L_80025350;
        case 0x8002535Cu: goto L_8002535C;
        case 0x80025378u: goto L_80025378;
        case 0x80025394u: goto L_80025394;
        case 0x800253B0u: goto L_800253B0;
        case 0x800253CCu: goto L_800253CC;
        case 0x800253ECu: goto L_800253EC;
        case 0x80025408u: goto L_80025408;
        case 0x8002543Cu: goto L_8002543C;
        case 0x80025450u: goto L_80025450;
        case 0x8002548Cu: goto L_8002548C;
        case 0x800254A0u: goto L_800254A0;
        case 0x800254B8u: goto L_800254B8;
        case 0x800254CCu: goto L_800254CC;
        case 0x800254E4u: goto L_800254E4;
        case 0x800254FCu: goto L_800254FC;
        case 0x80025510u: goto L_80025510;
        case 0x80025578u: goto L_80025578;
        case 0x8002557Cu: goto L_8002557C;
        case 0x80025588u: goto L_80025588;
        case 0x80025590u: goto L_80025590;
        case 0x80025594u: goto L_80025594;
        case 0x800255A8u: goto L_800255A8;
        case 0x800255B0u: goto L_800255B0;
        case 0x800255B4u: goto L_800255B4;
        case 0x800255F0u: goto L_800255F0;
        case 0x8002560Cu: goto L_8002560C;
        case 0x80025628u: goto L_80025628;
        case 0x80025644u: goto L_80025644;
        case 0x80025660u: goto L_80025660;
        case 0x8002567Cu: goto L_8002567C;
        case 0x8002569Cu: goto L_8002569C;
        case 0x800256B8u: goto L_800256B8;
        case 0x800256ECu: goto L_800256EC;
        case 0x80025700u: goto L_80025700;
        case 0x80025758u: goto L_80025758;
        case 0x8002576Cu: goto L_8002576C;
        case 0x80025784u: goto L_80025784;
        case 0x80025798u: goto L_80025798;
        // Unlike the section starts inside body blocks, this one is reached from both carriers: it
        // is the default start of its section function and also stands in the body's resume list.
        case 0x800257B0u: goto L_800257B0;
        case 0x800257B8u: goto L_800257B8;
        case 0x800257D0u: goto L_800257D0;
        case 0x800257E4u: goto L_800257E4;
        case 0x8002584Cu: goto L_8002584C;
        case 0x80025850u: goto L_80025850;
        case 0x8002585Cu: goto L_8002585C;
        case 0x80025864u: goto L_80025864;
        case 0x80025868u: goto L_80025868;
        case 0x8002587Cu: goto L_8002587C;
        case 0x80025894u: goto L_80025894;
        case 0x80025898u: goto L_80025898;
        case 0x800258D8u: goto L_800258D8;
        case 0x800258FCu: goto L_800258FC;
        case 0x80025918u: goto L_80025918;
        case 0x80025934u: goto L_80025934;
        case 0x80025950u: goto L_80025950;
        case 0x8002596Cu: goto L_8002596C;
        case 0x8002598Cu: goto L_8002598C;
        case 0x800259A8u: goto L_800259A8;
        case 0x800259DCu: goto L_800259DC;
        case 0x800259F0u: goto L_800259F0;
        case 0x80025A30u: goto L_80025A30;
        // Reached when the link call of the rotating quads returns. The address is both the first
        // block of its section function and a resume point of the body, so the return can land in
        // either carrier.
        case 0x80025A3Cu: goto L_80025A3C;
        case 0x80025A4Cu: goto L_80025A4C;
        case 0x80025A80u: goto L_80025A80;
        case 0x80025A90u: goto L_80025A90;
        case 0x80025AA0u: goto L_80025AA0;
        case 0x80025AB0u: goto L_80025AB0;
        case 0x80025ACCu: goto L_80025ACC;
        case 0x80025AE4u: goto L_80025AE4;
        case 0x80025AF8u: goto L_80025AF8;
        case 0x80025B10u: goto L_80025B10;
        case 0x80025B24u: goto L_80025B24;
        case 0x80025B44u: goto L_80025B44;
        case 0x80025B5Cu: goto L_80025B5C;
        case 0x80025B70u: goto L_80025B70;
        case 0x80025BACu: goto L_80025BAC;
        case 0x80025BB0u: goto L_80025BB0;
        case 0x80025BBCu: goto L_80025BBC;
        case 0x80025BC4u: goto L_80025BC4;
        case 0x80025BC8u: goto L_80025BC8;
        case 0x80025BD4u: goto L_80025BD4;
        case 0x80025C0Cu: goto L_80025C0C;
        case 0x80025C28u: goto L_80025C28;
        case 0x80025C44u: goto L_80025C44;
        case 0x80025C60u: goto L_80025C60;
        case 0x80025C7Cu: goto L_80025C7C;
        case 0x80025C98u: goto L_80025C98;
        case 0x80025CB8u: goto L_80025CB8;
        case 0x80025CD4u: goto L_80025CD4;
        case 0x80025D0Cu: goto L_80025D0C;
        case 0x80025D20u: goto L_80025D20;
        case 0x80025D40u: goto L_80025D40;
        case 0x80025D5Cu: goto L_80025D5C;
        case 0x80025D70u: goto L_80025D70;
        case 0x80025DBCu: goto L_80025DBC;
        case 0x80025DC0u: goto L_80025DC0;
        case 0x80025DCCu: goto L_80025DCC;
        case 0x80025DD4u: goto L_80025DD4;
        case 0x80025DD8u: goto L_80025DD8;
        case 0x80025DE4u: goto L_80025DE4;
        case 0x80025E20u: goto L_80025E20;
        case 0x80025E44u: goto L_80025E44;
        case 0x80025E64u: goto L_80025E64;
        case 0x80025E80u: goto L_80025E80;
        case 0x80025E9Cu: goto L_80025E9C;
        case 0x80025EB8u: goto L_80025EB8;
        case 0x80025ED8u: goto L_80025ED8;
        case 0x80025EF4u: goto L_80025EF4;
        case 0x80025F2Cu: goto L_80025F2C;
        case 0x80025F40u: goto L_80025F40;
        case 0x80025F60u: goto L_80025F60;
        case 0x80025F80u: goto L_80025F80;
        case 0x80025F94u: goto L_80025F94;
        case 0x80025FE8u: goto L_80025FE8;
        case 0x80025FECu: goto L_80025FEC;
        case 0x80025FF8u: goto L_80025FF8;
        case 0x80026000u: goto L_80026000;
        case 0x80026004u: goto L_80026004;
        case 0x80026010u: goto L_80026010;
        case 0x8002604Cu: goto L_8002604C;
        case 0x80026070u: goto L_80026070;
        case 0x80026090u: goto L_80026090;
        case 0x800260ACu: goto L_800260AC;
        case 0x800260C8u: goto L_800260C8;
        case 0x800260E4u: goto L_800260E4;
        case 0x80026104u: goto L_80026104;
        case 0x80026120u: goto L_80026120;
        case 0x80026158u: goto L_80026158;
        case 0x8002616Cu: goto L_8002616C;
        case 0x80026190u: goto L_80026190;
        case 0x800261B0u: goto L_800261B0;
        case 0x800261C4u: goto L_800261C4;
        case 0x80026228u: goto L_80026228;
        case 0x8002622Cu: goto L_8002622C;
        case 0x80026238u: goto L_80026238;
        case 0x80026240u: goto L_80026240;
        case 0x80026244u: goto L_80026244;
        case 0x80026248u: goto L_80026248;
        case 0x80026250u: goto L_80026250;
        case 0x80026270u: goto L_80026270;
        case 0x80026288u: goto L_80026288;
        case 0x800262A8u: goto L_800262A8;
        case 0x800262C4u: goto L_800262C4;
        case 0x800262E0u: goto L_800262E0;
        case 0x800262FCu: goto L_800262FC;
        case 0x80026318u: goto L_80026318;
        case 0x80026338u: goto L_80026338;
        case 0x80026354u: goto L_80026354;
        case 0x8002638Cu: goto L_8002638C;
        case 0x800263A0u: goto L_800263A0;
        case 0x800263D0u: goto L_800263D0;
        case 0x800263E0u: goto L_800263E0;
        case 0x800263F0u: goto L_800263F0;
        case 0x80026400u: goto L_80026400;
        case 0x8002641Cu: goto L_8002641C;
        case 0x80026434u: goto L_80026434;
        case 0x80026448u: goto L_80026448;
        case 0x80026460u: goto L_80026460;
        case 0x80026474u: goto L_80026474;
        case 0x80026494u: goto L_80026494;
        case 0x800264ACu: goto L_800264AC;
        case 0x800264C0u: goto L_800264C0;
        case 0x80026504u: goto L_80026504;
        case 0x80026508u: goto L_80026508;
        case 0x80026514u: goto L_80026514;
        case 0x8002651Cu: goto L_8002651C;
        case 0x80026520u: goto L_80026520;
        case 0x8002652Cu: goto L_8002652C;
        case 0x80026564u: goto L_80026564;
        case 0x80026588u: goto L_80026588;
        case 0x800265A8u: goto L_800265A8;
        case 0x800265C4u: goto L_800265C4;
        case 0x800265E0u: goto L_800265E0;
        case 0x800265FCu: goto L_800265FC;
        case 0x8002661Cu: goto L_8002661C;
        case 0x80026638u: goto L_80026638;
        case 0x80026670u: goto L_80026670;
        case 0x80026684u: goto L_80026684;
        case 0x800266A4u: goto L_800266A4;
        case 0x800266C4u: goto L_800266C4;
        case 0x800266D8u: goto L_800266D8;
        case 0x80026708u: goto L_80026708;
        case 0x80026724u: goto L_80026724;
        case 0x80026728u: goto L_80026728;
        case 0x80026734u: goto L_80026734;
        case 0x8002673Cu: goto L_8002673C;
        case 0x80026740u: goto L_80026740;
        case 0x8002674Cu: goto L_8002674C;
        case 0x80026788u: goto L_80026788;
        case 0x800267ACu: goto L_800267AC;
        case 0x800267CCu: goto L_800267CC;
        case 0x800267E8u: goto L_800267E8;
        case 0x80026804u: goto L_80026804;
        case 0x80026820u: goto L_80026820;
        case 0x80026840u: goto L_80026840;
        case 0x8002685Cu: goto L_8002685C;
        case 0x80026894u: goto L_80026894;
        case 0x800268A8u: goto L_800268A8;
        case 0x800268C8u: goto L_800268C8;
        case 0x800268E8u: goto L_800268E8;
        case 0x800268FCu: goto L_800268FC;
        case 0x80026950u: goto L_80026950;
        case 0x80026954u: goto L_80026954;
        case 0x80026960u: goto L_80026960;
        case 0x80026968u: goto L_80026968;
        case 0x8002696Cu: goto L_8002696C;
        case 0x80026978u: goto L_80026978;
        case 0x800269B4u: goto L_800269B4;
        case 0x800269D8u: goto L_800269D8;
        case 0x800269F8u: goto L_800269F8;
        case 0x80026A14u: goto L_80026A14;
        case 0x80026A30u: goto L_80026A30;
        case 0x80026A4Cu: goto L_80026A4C;
        case 0x80026A6Cu: goto L_80026A6C;
        case 0x80026A88u: goto L_80026A88;
        case 0x80026A90u: goto L_80026A90;
        case 0x80026AC0u: goto L_80026AC0;
        case 0x80026AD4u: goto L_80026AD4;
        case 0x80026AF8u: goto L_80026AF8;
        case 0x80026B18u: goto L_80026B18;
        case 0x80026B2Cu: goto L_80026B2C;
        case 0x80026B6Cu: goto L_80026B6C;
        case 0x80026B70u: goto L_80026B70;
        case 0x80026B7Cu: goto L_80026B7C;
        case 0x80026B84u: goto L_80026B84;
        case 0x80026B88u: goto L_80026B88;
        case 0x80026B98u: goto L_80026B98;
        case 0x80026BB8u: goto L_80026BB8;
        case 0x80026BD0u: goto L_80026BD0;
        case 0x80026BF4u: goto L_80026BF4;
        case 0x80026C14u: goto L_80026C14;
        case 0x80026C30u: goto L_80026C30;
        case 0x80026C50u: goto L_80026C50;
        case 0x80026C6Cu: goto L_80026C6C;
        case 0x80026C8Cu: goto L_80026C8C;
        case 0x80026CA8u: goto L_80026CA8;
        case 0x80026CE0u: goto L_80026CE0;
        case 0x80026CF4u: goto L_80026CF4;
        case 0x80026D14u: goto L_80026D14;
        case 0x80026D1Cu: goto L_80026D1C;
        // Start of the rotated-corner quad, passed in by the body alone. The section function
        // whose range includes this address picks the handler up at 0x80026D94, after its first
        // call.
        case 0x80026D24u: goto L_80026D24;
        case 0x80026D94u: goto L_80026D94;
        case 0x80026EFCu: goto L_80026EFC;
        case 0x80027014u: goto L_80027014;
        case 0x80027028u: goto L_80027028;
        case 0x80027048u: goto L_80027048;
        case 0x80027058u: goto L_80027058;
        case 0x8002705Cu: goto L_8002705C;
        case 0x8002706Cu: goto L_8002706C;
        case 0x80027084u: goto L_80027084;
        case 0x800270D0u: goto L_800270D0;
        // The free ending, with the store of the kind as its first word. Arriving here frees the
        // slot; arriving one word later, at the next case, steps on and leaves the kind as it was.
        case 0x80027130u: goto L_80027130;
        // Passed in by the body alone. The section function for this stretch accepts 0x80027130
        // and nothing else, so a jump here from a section goes through the dispatcher to the
        // shared body.
        case 0x80027134u: goto L_80027134;
        case 0x80027168u: goto L_80027168;
        // An address with no label runs no guest code at all. The mask drops the top three bits,
        // which turns a cached-segment address into its physical one: 0x80024A18 becomes
        // 0x00024A18.
        default:
            psx_unknown_dispatch(ctx, at, at & 0x1FFFFFFFu);
            return;
    }

#include "effect_pass_a.inc"
#include "effect_pass_b.inc"
#include "effect_pass_c.inc"
#include "effect_pass_d.inc"
#include "effect_pass_e.inc"
}

#undef EP_START
#undef EP_BLOCK
#undef EP_SECTION_BLOCK
#undef EP_BODY_BLOCK
#undef EP_BR
#undef EP_GOTO
#undef EP_LEAVE_TO
#undef EP_CALL
#undef EP_CUT

}  // namespace

// Entry part: frame of 0x110 with s0-s7, fp, ra saved; RT := the current
// view's matrix (view pointer 0x8007BB7C, matrix at +0x3C); slot address
// 0x80094708, vertex pointer sp + 0x28, the divide-by-360 multiplier, slot
// index 0; the word at 0x8007B904 := 0x8007F368; fp := slot 0 + 0x16. On into
// the slot head.
PSX_GAME_ROUTINE(8002497C, 0x98) {
    // There is no resume point to list, because the routine is one straight block without a call
    // or branch. It either starts at the top or does not run.
    PSX_GAME_ENTRY(8002497C) { PSX_RESUME_DEFAULT(8002497C); }
    // The count has to match the instructions below: 0x98 bytes at four bytes each is 38, the
    // delay nop included. Adding or dropping a line without changing it would put the block's
    // accounting out of step.
    PSX_BLOCK(8002497C, 38);
    // The frame is opened before the saves, whose offsets are relative to the new stack pointer.
    // Ten saved words from +0xE8 up to +0x10C fill the top of the frame exactly, as 0x10C + 4 =
    // 0x110.
    addiu(ctx, SP, SP, -0x110);                     // 8002497C
    // Stores take their own guest address as the second argument, four more for each instruction:
    // this is the second one, so 0x8002497C + 4. A line moved or inserted here means renumbering
    // the stores after it.
    sw(ctx, 0x80024980u, RA, SP, 0x10C);
    // The handlers overwrite fp and s0 to s7, which the MIPS calling convention says a routine
    // must preserve. They are saved once for the whole pass, so the epilogue has to read them from
    // these same offsets.
    sw(ctx, 0x80024984u, FP, SP, 0x108);
    sw(ctx, 0x80024988u, S7, SP, 0x104);
    sw(ctx, 0x8002498Cu, S6, SP, 0x100);
    sw(ctx, 0x80024990u, S5, SP, 0xFC);
    sw(ctx, 0x80024994u, S4, SP, 0xF8);
    sw(ctx, 0x80024998u, S3, SP, 0xF4);
    sw(ctx, 0x8002499Cu, S2, SP, 0xF0);
    sw(ctx, 0x800249A0u, S1, SP, 0xEC);
    sw(ctx, 0x800249A4u, S0, SP, 0xE8);
    // The low half of an address is added as a signed number, so the high half is one larger when
    // the low half is 0x8000 or more: 0x80080000 - 0x4484 = 0x8007BB7C.
    lui(ctx, V0, 0x8008);                           // 800249A8
    lw(ctx, V0, V0, -0x4484);                       // 800249AC view pointer
    // The R3000 delivers a loaded value one instruction late. Without this gap the next load would
    // still use the old V0, which is 0x80080000, as the view pointer.
    nop(ctx);
    // Nine 16-bit matrix elements are packed two to a word, so five words hold them and the fifth
    // carries the last one. All five are loaded before the first move, which keeps each move clear
    // of its own load's delay.
    lw(ctx, T0, V0, 0x3C);                          // 800249B4 view_matrix
    lw(ctx, T1, V0, 0x40);
    lw(ctx, T2, V0, 0x44);
    lw(ctx, T3, V0, 0x48);
    lw(ctx, T4, V0, 0x4C);                          // 800249C4
    // Control registers 0 to 4 of the geometry coprocessor are the rotation matrix. The
    // translation, registers 5 to 7, is not written in this routine, so code that depends on it
    // has to set it separately.
    ctc2(ctx, T0, 0);                               // 800249C8 RT
    ctc2(ctx, T1, 1);
    ctc2(ctx, T2, 2);
    ctc2(ctx, T3, 3);
    ctc2(ctx, T4, 4);                               // 800249D8
    // Here the low half, 0x4708, is below 0x8000, so no correction of the high half is needed:
    // 0x80090000 + 0x4708 = 0x80094708, the first slot.
    lui(ctx, V0, 0x8009);                           // 800249DC
    addiu(ctx, V0, V0, 0x4708);
    sw(ctx, 0x800249E4u, V0, SP, 0x90);             // slot_ptr
    // A pointer into this frame, kept in the frame itself. It stays right only while sp does not
    // move, which holds from the frame's opening until the epilogue releases it.
    addiu(ctx, V1, SP, 0x28);                       // 800249E8
    sw(ctx, 0x800249ECu, V1, SP, 0x98);             // vertex_ptr
    // 2^40 / 360 is 3054198966.04, and rounded up it is 3054198967 = 0xB60B60B7. The high word of
    // a product with it, shifted right by 8 more, is the quotient: 720 gives 2. As a signed word
    // the constant is negative, so a signed multiply also needs the dividend added back.
    lui(ctx, V1, 0xB60B);                           // 800249F0
    ori(ctx, V1, V1, 0x60B7);
    sw(ctx, 0x800249F8u, V1, SP, 0xB8);             // div360
    // The index starts at 0 together with the slot address above and fp below. The three describe
    // the same slot, and the loop step has to move them together.
    sw(ctx, 0x800249FCu, ZERO, SP, 0x88);           // slot_index
    // Again a low half that counts as negative: 0x80080000 - 0x0C98 = 0x8007F368. V1 is reused
    // here, which is harmless because the multiplier it held is already in the frame.
    lui(ctx, V1, 0x8008);                           // 80024A00
    addiu(ctx, V1, V1, -0x0C98);                    // 0x8007F368
    // The address is relative to gp. For +0x7C to reach 0x8007B904, gp has to be 0x8007B888 on
    // entry, as this routine does not set it.
    sw(ctx, 0x80024A08u, V1, GP, 0x7C);             // 0x8007B904
    // fp points 0x16 bytes into the slot, not at its start: 0x80094708 + 0x16 = 0x8009471E.
    // Offsets taken from fp to earlier fields of the slot are therefore negative.
    lui(ctx, FP, 0x8009);                           // 80024A0C
    addiu(ctx, FP, FP, 0x471E);                     // 80024A10 slot 0 + 0x16
    // The entry part ends without a guest jump, at 0x8002497C + 0x98 = 0x80024A14. From there on
    // the frame words set above are taken as given, and neither the sections nor the body set them
    // up again.
    PSX_FALLTHROUGH_GAME(80024A14);
}

// Slot head: spent slots to the free ending, a full buffer to the epilogue,
// projection of the slot through the view, kind dispatch; then section A's
// handlers, which run only in the body: the swaying quad (0x80024BCC), the
// standing quad (0x80024E1C) with the link and update steps they share, the
// drifting standing quad (0x80024FC0). The rotating quad at 0x800251C0
// begins here too: visibility, depth window, the start of the radius.
PSX_GAME_ROUTINE(80024A14, 0x868) {
    // An ordinary call starts at the section's first block, so that is the value set beforehand. A
    // matching resume case below replaces it; the other section functions work the same way.
    u32 at = 0x80024A14u;
    // This list holds the places inside the range where the section can be picked up again. The
    // range also contains the starts of four handlers, and those are left out: they are entries of
    // the shared body.
    PSX_GAME_ENTRY(80024A14) {
        // Both resume macros expand to EP_ACCEPT at this point, so this form acts just like
        // PSX_RESUME_AT: it stores the address in the local variable and leaves the switch.
        PSX_RESUME_IN_BODY(80024A24);
        PSX_RESUME_IN_BODY(80024A40);
        PSX_RESUME_IN_BODY(80024BB4);
        // The step from 0x80024BB4 to 0x80024BE0 passes over 0x80024BCC, the start of the swaying
        // quad, which belongs to the body's entries.
        PSX_RESUME_IN_BODY(80024BE0);
        PSX_RESUME_IN_BODY(80024BF8);
        PSX_RESUME_IN_BODY(80024C0C);
        PSX_RESUME_IN_BODY(80024C24);
        PSX_RESUME_IN_BODY(80024C4C);
        PSX_RESUME_IN_BODY(80024C60);
        PSX_RESUME_IN_BODY(80024C78);
        PSX_RESUME_IN_BODY(80024C7C);
        PSX_RESUME_IN_BODY(80024C88);
        PSX_RESUME_IN_BODY(80024C90);
        PSX_RESUME_IN_BODY(80024C94);
        PSX_RESUME_IN_BODY(80024CB8);
        PSX_RESUME_IN_BODY(80024CBC);
        PSX_RESUME_IN_BODY(80024CC8);
        PSX_RESUME_IN_BODY(80024CD0);
        PSX_RESUME_IN_BODY(80024CD4);
        PSX_RESUME_IN_BODY(80024CF0);
        PSX_RESUME_IN_BODY(80024D00);
        PSX_RESUME_IN_BODY(80024D08);
        PSX_RESUME_IN_BODY(80024D10);
        PSX_RESUME_IN_BODY(80024D18);
        PSX_RESUME_IN_BODY(80024D1C);
        PSX_RESUME_IN_BODY(80024D5C);
        PSX_RESUME_IN_BODY(80024D7C);
        PSX_RESUME_IN_BODY(80024E14);
        // 0x80024E1C, the start of the standing quad, is passed over here for the same reason.
        PSX_RESUME_IN_BODY(80024E30);
        PSX_RESUME_IN_BODY(80024E48);
        PSX_RESUME_IN_BODY(80024E5C);
        PSX_RESUME_IN_BODY(80024E74);
        PSX_RESUME_IN_BODY(80024E8C);
        PSX_RESUME_IN_BODY(80024EA0);
        PSX_RESUME_IN_BODY(80024EB8);
        PSX_RESUME_IN_BODY(80024EBC);
        PSX_RESUME_IN_BODY(80024EC8);
        PSX_RESUME_IN_BODY(80024ED0);
        PSX_RESUME_IN_BODY(80024ED4);
        PSX_RESUME_IN_BODY(80024EF8);
        PSX_RESUME_IN_BODY(80024EFC);
        PSX_RESUME_IN_BODY(80024F08);
        PSX_RESUME_IN_BODY(80024F10);
        PSX_RESUME_IN_BODY(80024F14);
        PSX_RESUME_IN_BODY(80024F40);
        PSX_RESUME_IN_BODY(80024F5C);
        PSX_RESUME_IN_BODY(80024F7C);
        PSX_RESUME_IN_BODY(80024F84);
        PSX_RESUME_IN_BODY(80024F90);
        PSX_RESUME_IN_BODY(80024FA0);
        PSX_RESUME_IN_BODY(80024FD4);
        // 0x80024FC0, the start of the drifting standing quad, has no line here either. Its later
        // blocks do, since a range test or a resume works on single blocks and not on whole
        // handlers.
        PSX_RESUME_IN_BODY(80024FEC);
        PSX_RESUME_IN_BODY(80025000);
        PSX_RESUME_IN_BODY(80025018);
        PSX_RESUME_IN_BODY(80025030);
        PSX_RESUME_IN_BODY(80025044);
        PSX_RESUME_IN_BODY(8002505C);
        PSX_RESUME_IN_BODY(80025060);
        PSX_RESUME_IN_BODY(8002506C);
        PSX_RESUME_IN_BODY(80025074);
        PSX_RESUME_IN_BODY(80025078);
        PSX_RESUME_IN_BODY(8002509C);
        PSX_RESUME_IN_BODY(800250A0);
        PSX_RESUME_IN_BODY(800250AC);
        PSX_RESUME_IN_BODY(800250B4);
        PSX_RESUME_IN_BODY(800250B8);
        PSX_RESUME_IN_BODY(800250D4);
        PSX_RESUME_IN_BODY(800250D8);
        PSX_RESUME_IN_BODY(800250F8);
        PSX_RESUME_IN_BODY(80025120);
        PSX_RESUME_IN_BODY(80025144);
        PSX_RESUME_IN_BODY(80025154);
        PSX_RESUME_IN_BODY(800251A4);
        PSX_RESUME_IN_BODY(800251AC);
        PSX_RESUME_IN_BODY(800251B0);
        PSX_RESUME_IN_BODY(800251B8);
        // 0x800251C0 is left to the body as well. The rotating quad that starts there runs past
        // this section's end, so its remaining blocks are listed by the next two section
        // functions.
        PSX_RESUME_IN_BODY(800251D4);
        PSX_RESUME_IN_BODY(800251EC);
        PSX_RESUME_IN_BODY(80025200);
        PSX_RESUME_IN_BODY(80025218);
        PSX_RESUME_IN_BODY(8002523C);
        PSX_RESUME_IN_BODY(80025250);
        PSX_RESUME_DEFAULT(80024A14);
    }
    // The range is half open: 0x80024A14 + 0x868 = 0x8002527C is the first address that is not in
    // it. A branch to exactly that address therefore leaves through the dispatcher, while plain
    // running reaches the next section through the cut.
    pass_run(ctx, at, false, 0x80024A14u, 0x8002527Cu);
    // pass_run returns nothing, so this line is reached in the same way after a branch out, a
    // call, a stop by a precise slice or a completed next section. The guest state alone tells
    // what comes next.
    PSX_LEAVE();
}

// Section B: the first rotating quad's radius, spin angle, first cosine.
PSX_GAME_ROUTINE(8002527C, 0xD4) {
    // This start lies in the middle of a handler. It counts on the registers and frame words left
    // by the blocks before it, so the function is a continuation and not a routine that can be
    // called alone.
    u32 at = 0x8002527Cu;
    PSX_GAME_ENTRY(8002527C) {
        // The first resume point is 0x34 bytes in, or thirteen instructions after the section's
        // start. The start itself needs no line, because the variable already holds it.
        PSX_RESUME_AT(800252B0);
        PSX_RESUME_AT(800252B4);
        PSX_RESUME_AT(800252C0);
        PSX_RESUME_AT(800252C8);
        PSX_RESUME_AT(800252CC);
        PSX_RESUME_AT(800252E0);
        PSX_RESUME_AT(800252E4);
        PSX_RESUME_AT(80025338);
        PSX_RESUME_DEFAULT(8002527C);
    }
    // The upper bound is the next section's start, 0x8002527C + 0xD4 = 0x80025350. The bounds of
    // neighbouring sections have to meet exactly: a gap would leave blocks that no section
    // function runs.
    pass_run(ctx, at, false, 0x8002527Cu, 0x80025350u);
    PSX_LEAVE();
}

// The first rotating quad's corners, texture rectangle and colour; the
// second rotating quad (0x8002548C) whole; the third's (0x80025758)
// visibility test.
PSX_GAME_ROUTINE(80025350, 0x460) {
    // The section takes over in the first rotating quad after its cosine is known, and its range
    // spans parts of three handlers.
    u32 at = 0x80025350u;
    PSX_GAME_ENTRY(80025350) {
        PSX_RESUME_AT(8002535C);
        PSX_RESUME_AT(80025378);
        PSX_RESUME_AT(80025394);
        PSX_RESUME_AT(800253B0);
        PSX_RESUME_AT(800253CC);
        PSX_RESUME_AT(800253EC);
        PSX_RESUME_AT(80025408);
        PSX_RESUME_AT(8002543C);
        PSX_RESUME_AT(80025450);
        // The list goes from 0x80025450 to 0x800254A0 without 0x8002548C, where the second
        // rotating quad starts. A kind dispatch to that address is served by the shared body.
        PSX_RESUME_AT(800254A0);
        PSX_RESUME_AT(800254B8);
        PSX_RESUME_AT(800254CC);
        PSX_RESUME_AT(800254E4);
        PSX_RESUME_AT(800254FC);
        PSX_RESUME_AT(80025510);
        PSX_RESUME_AT(80025578);
        PSX_RESUME_AT(8002557C);
        PSX_RESUME_AT(80025588);
        PSX_RESUME_AT(80025590);
        PSX_RESUME_AT(80025594);
        PSX_RESUME_AT(800255A8);
        PSX_RESUME_AT(800255B0);
        PSX_RESUME_AT(800255B4);
        PSX_RESUME_AT(800255F0);
        PSX_RESUME_AT(8002560C);
        PSX_RESUME_AT(80025628);
        PSX_RESUME_AT(80025644);
        PSX_RESUME_AT(80025660);
        PSX_RESUME_AT(8002567C);
        PSX_RESUME_AT(8002569C);
        PSX_RESUME_AT(800256B8);
        PSX_RESUME_AT(800256EC);
        PSX_RESUME_AT(80025700);
        // 0x80025758, the third rotating quad's start, is left out in the same way. Only its
        // blocks from 0x8002576C on can be resumed in this section.
        PSX_RESUME_AT(8002576C);
        PSX_RESUME_AT(80025784);
        PSX_RESUME_AT(80025798);
        PSX_RESUME_DEFAULT(80025350);
    }
    // This range stops at 0x800257B0, right before the kill ending. A jump over that ending to
    // 0x800257B8 is out of range here and goes through the dispatcher, although the body makes it
    // as a host jump.
    pass_run(ctx, at, false, 0x80025350u, 0x800257B0u);
    PSX_LEAVE();
}

// Kill ending: life := v0 (-1), then the next-slot ending.
PSX_GAME_ROUTINE(800257B0, 0x8) {
    // The value to be stored as the life comes in v0, so a jump here is only right once v0 holds
    // -1. Nothing in this function sets it.
    u32 at = 0x800257B0u;
    PSX_GAME_ENTRY(800257B0) {
        PSX_RESUME_DEFAULT(800257B0);
    }
    // Eight bytes are two instructions. The next-slot ending at 0x80027134 is far outside this
    // range, so the section returns with that pc, and the shared body, which has it as an entry,
    // goes on with the loop.
    pass_run(ctx, at, false, 0x800257B0u, 0x800257B8u);
    PSX_LEAVE();
}

// The third rotating quad's depth window and radius.
PSX_GAME_ROUTINE(800257B8, 0xE0) {
    // A separate section because the kill ending sits between the visibility test and this depth
    // window. In guest order the third rotating quad is interrupted by those two instructions.
    u32 at = 0x800257B8u;
    PSX_GAME_ENTRY(800257B8) {
        PSX_RESUME_AT(800257D0);
        PSX_RESUME_AT(800257E4);
        PSX_RESUME_AT(8002584C);
        PSX_RESUME_AT(80025850);
        PSX_RESUME_AT(8002585C);
        PSX_RESUME_AT(80025864);
        PSX_RESUME_AT(80025868);
        PSX_RESUME_AT(8002587C);
        PSX_RESUME_AT(80025894);
        PSX_RESUME_DEFAULT(800257B8);
    }
    // The range ends at 0x80025898, which is inside a body block. Here the section opens a new
    // block on the far side of the cut, while the body simply carries on with the one it has.
    pass_run(ctx, at, false, 0x800257B8u, 0x80025898u);
    PSX_LEAVE();
}

// The third rotating quad's spin angle, corners, texture rectangle and
// colour, on into the link call.
PSX_GAME_ROUTINE(80025898, 0x198) {
    // The radius worked out by the section before is still in a saved register at this point.
    // Splitting or reordering the sections is possible only if such registers pass through
    // untouched.
    u32 at = 0x80025898u;
    PSX_GAME_ENTRY(80025898) {
        PSX_RESUME_AT(800258D8);
        PSX_RESUME_AT(800258FC);
        PSX_RESUME_AT(80025918);
        PSX_RESUME_AT(80025934);
        PSX_RESUME_AT(80025950);
        PSX_RESUME_AT(8002596C);
        PSX_RESUME_AT(8002598C);
        PSX_RESUME_AT(800259A8);
        PSX_RESUME_AT(800259DC);
        PSX_RESUME_AT(800259F0);
        PSX_RESUME_DEFAULT(80025898);
    }
    // The section ends at 0x80025A30 by running on into the link call. The step into the next
    // function is a direct host call only while that function's code is intact; otherwise pc is
    // set and the dispatcher takes over.
    pass_run(ctx, at, false, 0x80025898u, 0x80025A30u);
    PSX_LEAVE();
}

// Link call of the rotating quads: ordering-table index d >> 6, finish and
// link; its return is the update step.
PSX_GAME_ROUTINE(80025A30, 0xC) {
    // Shared by the rotating quads, which arrive with the depth still to be scaled. Shifting right
    // by 6 puts 64 neighbouring depths into one ordering-table entry: 640 to 703 all give 10.
    u32 at = 0x80025A30u;
    // No resume point is needed inside: the range is three instructions, and the call's return
    // address, 0x80025A3C, is already the start of the next section.
    PSX_GAME_ENTRY(80025A30) {
        PSX_RESUME_DEFAULT(80025A30);
    }
    pass_run(ctx, at, false, 0x80025A30u, 0x80025A3Cu);
    PSX_LEAVE();
}

// Section C: the update step of the rotating-quad handlers (pos_y +=
// param_b, life -= param_a x frame step), then the first ring kind: gates,
// layers 1-3 and the start of layer 4.
PSX_GAME_ROUTINE(80025A3C, 0x80C) {
    // As the return point of the link call, this is normally reached from the dispatcher and not
    // by falling in from the section above.
    u32 at = 0x80025A3Cu;
    PSX_GAME_ENTRY(80025A3C) {
        PSX_RESUME_AT(80025A4C);
        // 0x80025A80, the start of the first ring kind, is missing between 0x80025A4C and this
        // line. It is one of the body's entries, and the section holds only the handler's later
        // blocks.
        PSX_RESUME_AT(80025A90);
        PSX_RESUME_AT(80025AA0);
        PSX_RESUME_AT(80025AB0);
        PSX_RESUME_AT(80025ACC);
        PSX_RESUME_AT(80025AE4);
        PSX_RESUME_AT(80025AF8);
        PSX_RESUME_AT(80025B10);
        PSX_RESUME_AT(80025B24);
        PSX_RESUME_AT(80025B44);
        PSX_RESUME_AT(80025B5C);
        PSX_RESUME_AT(80025B70);
        PSX_RESUME_AT(80025BAC);
        PSX_RESUME_AT(80025BB0);
        PSX_RESUME_AT(80025BBC);
        PSX_RESUME_AT(80025BC4);
        PSX_RESUME_AT(80025BC8);
        PSX_RESUME_AT(80025BD4);
        PSX_RESUME_AT(80025C0C);
        PSX_RESUME_AT(80025C28);
        PSX_RESUME_AT(80025C44);
        PSX_RESUME_AT(80025C60);
        PSX_RESUME_AT(80025C7C);
        PSX_RESUME_AT(80025C98);
        PSX_RESUME_AT(80025CB8);
        PSX_RESUME_AT(80025CD4);
        PSX_RESUME_AT(80025D0C);
        PSX_RESUME_AT(80025D20);
        PSX_RESUME_AT(80025D40);
        PSX_RESUME_AT(80025D5C);
        PSX_RESUME_AT(80025D70);
        PSX_RESUME_AT(80025DBC);
        PSX_RESUME_AT(80025DC0);
        PSX_RESUME_AT(80025DCC);
        PSX_RESUME_AT(80025DD4);
        PSX_RESUME_AT(80025DD8);
        PSX_RESUME_AT(80025DE4);
        PSX_RESUME_AT(80025E20);
        PSX_RESUME_AT(80025E44);
        PSX_RESUME_AT(80025E64);
        PSX_RESUME_AT(80025E80);
        PSX_RESUME_AT(80025E9C);
        PSX_RESUME_AT(80025EB8);
        PSX_RESUME_AT(80025ED8);
        PSX_RESUME_AT(80025EF4);
        PSX_RESUME_AT(80025F2C);
        PSX_RESUME_AT(80025F40);
        PSX_RESUME_AT(80025F60);
        PSX_RESUME_AT(80025F80);
        PSX_RESUME_AT(80025F94);
        PSX_RESUME_AT(80025FE8);
        PSX_RESUME_AT(80025FEC);
        PSX_RESUME_AT(80025FF8);
        PSX_RESUME_AT(80026000);
        PSX_RESUME_AT(80026004);
        PSX_RESUME_AT(80026010);
        PSX_RESUME_AT(8002604C);
        PSX_RESUME_AT(80026070);
        PSX_RESUME_AT(80026090);
        PSX_RESUME_AT(800260AC);
        PSX_RESUME_AT(800260C8);
        PSX_RESUME_AT(800260E4);
        PSX_RESUME_AT(80026104);
        PSX_RESUME_AT(80026120);
        PSX_RESUME_AT(80026158);
        PSX_RESUME_AT(8002616C);
        PSX_RESUME_AT(80026190);
        PSX_RESUME_AT(800261B0);
        PSX_RESUME_AT(800261C4);
        PSX_RESUME_AT(80026228);
        PSX_RESUME_AT(8002622C);
        PSX_RESUME_AT(80026238);
        PSX_RESUME_AT(80026240);
        PSX_RESUME_AT(80026244);
        PSX_RESUME_DEFAULT(80025A3C);
    }
    // The range is 0x80C bytes, 515 instructions, and covers nearly four layers without a cut.
    // Branches between those layers stay host jumps; the jump from layer 4 to the ring link ending
    // does not, as 0x80026D14 lies beyond the bound.
    pass_run(ctx, at, false, 0x80025A3Cu, 0x80026248u);
    PSX_LEAVE();
}

// Section D: the first ring kind's layer 4, its grey-level test and angle.
PSX_GAME_ROUTINE(80026248, 0x28) {
    // The section begins inside layer 4, at a block start the body does not have. Its one inner
    // resume point, 0x80026250, is a block start in both carriers.
    u32 at = 0x80026248u;
    PSX_GAME_ENTRY(80026248) {
        PSX_RESUME_AT(80026250);
        PSX_RESUME_DEFAULT(80026248);
    }
    // Ten instructions in all, 0x28 bytes. A branch to an earlier or later layer can hardly stay
    // inside such a short range, so control mostly leaves by running off the end or by the
    // dispatcher.
    pass_run(ctx, at, false, 0x80026248u, 0x80026270u);
    PSX_LEAVE();
}

// The rest of the first ring kind's layer 4 up to its jump to the ring link
// ending, then the second ring kind: gates, layer 1 and the start of layer 2.
PSX_GAME_ROUTINE(80026270, 0x498) {
    // Two handlers share this range: the tail of the first ring kind, which jumps away at its end,
    // and the opening of the second, which is not entered by falling through from that tail.
    u32 at = 0x80026270u;
    PSX_GAME_ENTRY(80026270) {
        PSX_RESUME_AT(80026288);
        PSX_RESUME_AT(800262A8);
        PSX_RESUME_AT(800262C4);
        PSX_RESUME_AT(800262E0);
        PSX_RESUME_AT(800262FC);
        PSX_RESUME_AT(80026318);
        PSX_RESUME_AT(80026338);
        PSX_RESUME_AT(80026354);
        PSX_RESUME_AT(8002638C);
        PSX_RESUME_AT(800263A0);
        // 0x800263D0 is passed over between 0x800263A0 and this line, since the second ring kind's
        // start is an entry of the body. After its first block the handler can be resumed here
        // too.
        PSX_RESUME_AT(800263E0);
        PSX_RESUME_AT(800263F0);
        PSX_RESUME_AT(80026400);
        PSX_RESUME_AT(8002641C);
        PSX_RESUME_AT(80026434);
        PSX_RESUME_AT(80026448);
        PSX_RESUME_AT(80026460);
        PSX_RESUME_AT(80026474);
        PSX_RESUME_AT(80026494);
        PSX_RESUME_AT(800264AC);
        PSX_RESUME_AT(800264C0);
        PSX_RESUME_AT(80026504);
        PSX_RESUME_AT(80026508);
        PSX_RESUME_AT(80026514);
        PSX_RESUME_AT(8002651C);
        PSX_RESUME_AT(80026520);
        PSX_RESUME_AT(8002652C);
        PSX_RESUME_AT(80026564);
        PSX_RESUME_AT(80026588);
        PSX_RESUME_AT(800265A8);
        PSX_RESUME_AT(800265C4);
        PSX_RESUME_AT(800265E0);
        PSX_RESUME_AT(800265FC);
        PSX_RESUME_AT(8002661C);
        PSX_RESUME_AT(80026638);
        PSX_RESUME_AT(80026670);
        PSX_RESUME_AT(80026684);
        PSX_RESUME_AT(800266A4);
        PSX_RESUME_AT(800266C4);
        PSX_RESUME_AT(800266D8);
        PSX_RESUME_DEFAULT(80026270);
    }
    // The cut at 0x80026708 falls within layer 2. Angle, radius and corner registers of a
    // half-built layer have to survive the step into the next section function.
    pass_run(ctx, at, false, 0x80026270u, 0x80026708u);
    PSX_LEAVE();
}

// The second ring kind: the rest of layer 2 and most of layer 3.
PSX_GAME_ROUTINE(80026708, 0x388) {
    // Starts with layer 2 half done, so the primitive being filled and the registers that describe
    // the layer come from the section before.
    u32 at = 0x80026708u;
    PSX_GAME_ENTRY(80026708) {
        PSX_RESUME_AT(80026724);
        PSX_RESUME_AT(80026728);
        PSX_RESUME_AT(80026734);
        PSX_RESUME_AT(8002673C);
        PSX_RESUME_AT(80026740);
        PSX_RESUME_AT(8002674C);
        PSX_RESUME_AT(80026788);
        PSX_RESUME_AT(800267AC);
        PSX_RESUME_AT(800267CC);
        PSX_RESUME_AT(800267E8);
        PSX_RESUME_AT(80026804);
        PSX_RESUME_AT(80026820);
        PSX_RESUME_AT(80026840);
        PSX_RESUME_AT(8002685C);
        PSX_RESUME_AT(80026894);
        PSX_RESUME_AT(800268A8);
        PSX_RESUME_AT(800268C8);
        PSX_RESUME_AT(800268E8);
        PSX_RESUME_AT(800268FC);
        PSX_RESUME_AT(80026950);
        PSX_RESUME_AT(80026954);
        PSX_RESUME_AT(80026960);
        PSX_RESUME_AT(80026968);
        PSX_RESUME_AT(8002696C);
        PSX_RESUME_AT(80026978);
        PSX_RESUME_AT(800269B4);
        PSX_RESUME_AT(800269D8);
        PSX_RESUME_AT(800269F8);
        PSX_RESUME_AT(80026A14);
        PSX_RESUME_AT(80026A30);
        PSX_RESUME_AT(80026A4C);
        PSX_RESUME_AT(80026A6C);
        PSX_RESUME_AT(80026A88);
        PSX_RESUME_DEFAULT(80026708);
    }
    // 0x80026708 + 0x388 = 0x80026A90, which cuts layer 3 just before its last corners are
    // written. The layer is complete only after the next section has run.
    pass_run(ctx, at, false, 0x80026708u, 0x80026A90u);
    PSX_LEAVE();
}

// The end of layer 3: corners, texture square, finishing call.
PSX_GAME_ROUTINE(80026A90, 0x68) {
    // Finishes the primitive that the section above began. Both the corners and the texture square
    // go into the same packet before the finishing call is made.
    u32 at = 0x80026A90u;
    PSX_GAME_ENTRY(80026A90) {
        PSX_RESUME_AT(80026AC0);
        PSX_RESUME_AT(80026AD4);
        PSX_RESUME_DEFAULT(80026A90);
    }
    // The bound, 0x80026AF8, is where layer 4 begins. That address is also in the body's resume
    // list, so the work after the finishing call can go on in either carrier.
    pass_run(ctx, at, false, 0x80026A90u, 0x80026AF8u);
    PSX_LEAVE();
}

// Layer 4: buffer test, pulse, radius, grey level, the start of the angle.
PSX_GAME_ROUTINE(80026AF8, 0xC0) {
    // The buffer test comes first for every layer because each one takes new primitive space; a
    // layer that finds none must not start filling a packet.
    u32 at = 0x80026AF8u;
    PSX_GAME_ENTRY(80026AF8) {
        PSX_RESUME_AT(80026B18);
        PSX_RESUME_AT(80026B2C);
        PSX_RESUME_AT(80026B6C);
        PSX_RESUME_AT(80026B70);
        PSX_RESUME_AT(80026B7C);
        PSX_RESUME_AT(80026B84);
        PSX_RESUME_AT(80026B88);
        PSX_RESUME_AT(80026B98);
        PSX_RESUME_DEFAULT(80026AF8);
    }
    // The angle is only begun when this range ends at 0x80026BB8. The next section goes on from a
    // partial result held in registers.
    pass_run(ctx, at, false, 0x80026AF8u, 0x80026BB8u);
    PSX_LEAVE();
}

// Layer 4: the corners, points and texture square, on into the ring link
// ending.
PSX_GAME_ROUTINE(80026BB8, 0x15C) {
    // The last layer needs no jump to the ring link ending: that ending follows it directly in
    // guest order, so running off the end is enough.
    u32 at = 0x80026BB8u;
    PSX_GAME_ENTRY(80026BB8) {
        PSX_RESUME_AT(80026BD0);
        PSX_RESUME_AT(80026BF4);
        PSX_RESUME_AT(80026C14);
        PSX_RESUME_AT(80026C30);
        PSX_RESUME_AT(80026C50);
        PSX_RESUME_AT(80026C6C);
        PSX_RESUME_AT(80026C8C);
        PSX_RESUME_AT(80026CA8);
        PSX_RESUME_AT(80026CE0);
        PSX_RESUME_AT(80026CF4);
        PSX_RESUME_DEFAULT(80026BB8);
    }
    // The bound is the ring link ending itself, 0x80026D14. The first ring kind reaches that
    // address by a jump, this one through the cut, and both find the same register contract there.
    pass_run(ctx, at, false, 0x80026BB8u, 0x80026D14u);
    PSX_LEAVE();
}

// The ring link ending, then the rotated-corner quad from its first call's
// return (0x80026D94): camera-space position, the spun rectangle's four
// corners projected, the quad, the ground test and the thrown motion.
PSX_GAME_ROUTINE(80026D14, 0x41C) {
    // By default this runs the ring link ending. The rotated-corner quad lies in the same range
    // but is reached here only through its resume points.
    u32 at = 0x80026D14u;
    PSX_GAME_ENTRY(80026D14) {
        PSX_RESUME_AT(80026D1C);
        // The return address of the quad's first call. The handler's opening at 0x80026D24 is
        // missing from the list, so a fresh dispatch to that kind starts in the body and not in
        // this function.
        PSX_RESUME_AT(80026D94);
        PSX_RESUME_AT(80026EFC);
        PSX_RESUME_AT(80027014);
        PSX_RESUME_AT(80027028);
        PSX_RESUME_AT(80027048);
        PSX_RESUME_AT(80027058);
        PSX_RESUME_AT(8002705C);
        PSX_RESUME_AT(8002706C);
        PSX_RESUME_AT(80027084);
        PSX_RESUME_AT(800270D0);
        PSX_RESUME_DEFAULT(80026D14);
    }
    // The range runs up to the free ending and stops before it. A jump to 0x80027134 from here is
    // out of range, and it enters the shared body one word behind the section start at 0x80027130.
    pass_run(ctx, at, false, 0x80026D14u, 0x80027130u);
    PSX_LEAVE();
}

// Free ending and loop step: kind = v0 (-1 from the slot head's delay slot);
// index + 1, address + 24, fp + 24; below 40 back to the slot head, else on
// into the epilogue. 0x80027134, one word in, is the shared body's entry.
PSX_GAME_ROUTINE(80027130, 0x38) {
    // v0 has to hold the value for the kind on arrival. Because the store is unconditional in this
    // ending, code that wants to keep the slot has to enter one word later.
    u32 at = 0x80027130u;
    PSX_GAME_ENTRY(80027130) {
        PSX_RESUME_DEFAULT(80027130);
    }
    // The branch back to 0x80024A14 lies below this range, so in a section function each new turn
    // of the loop goes through the dispatcher. Slots 0 to 39 are visited; after slot 39 the index
    // is 40 and control runs on to the epilogue.
    pass_run(ctx, at, false, 0x80027130u, 0x80027168u);
    PSX_LEAVE();
}

// Epilogue: the saved registers back, the frame released, return.
PSX_GAME_ROUTINE(80027168, 0x34) {
    // Reached from the loop's end and also straight from the slot head when the buffer is full.
    // Both ways need sp to be where the entry part left it, or the saved registers would be read
    // from the wrong words.
    u32 at = 0x80027168u;
    PSX_GAME_ENTRY(80027168) {
        PSX_RESUME_DEFAULT(80027168);
    }
    // The last section: its bound, 0x80027168 + 0x34 = 0x8002719C, is the start of the table
    // reset. The routine ends with a guest return, so it does not run on into that code.
    pass_run(ctx, at, false, 0x80027168u, 0x8002719Cu);
    PSX_LEAVE();
}

// The shared body over the whole routine, entered at the kind handlers and
// the next-slot ending (its stubs record their address). Like every other
// body it counts itself in the nesting depth and leaves through leave(), so
// that its charges are the kit's plain additions to the batch, as in the
// section functions that carry the same stream.
PSX_GAME_ALIAS_BODY(8002497C, 8002497C, 0x2820) {
    // Each of these ten lines gives the dispatcher an address that leads into this one body. The
    // same ten have to appear in the entry switch below, or the body would leave without running
    // anything.
    PSX_GAME_ALIAS_ENTRY(80024BCC);
    PSX_GAME_ALIAS_ENTRY(80024E1C);
    PSX_GAME_ALIAS_ENTRY(80024FC0);
    PSX_GAME_ALIAS_ENTRY(800251C0);
    PSX_GAME_ALIAS_ENTRY(8002548C);
    PSX_GAME_ALIAS_ENTRY(80025758);
    PSX_GAME_ALIAS_ENTRY(80025A80);
    PSX_GAME_ALIAS_ENTRY(800263D0);
    PSX_GAME_ALIAS_ENTRY(80026D24);
    // Not a handler but the place where a handler is done with its slot. Being an entry lets a
    // section function leave its own range and have the rest of the table processed in the body.
    PSX_GAME_ALIAS_ENTRY(80027134);
    // Zero serves as the mark for no resume point. It cannot clash with a real start, as the block
    // addresses here all begin with 0x8002.
    u32 at = 0;
    // This raises the nesting depth, so it runs once and before any way out. Each path below ends
    // in PSX_LEAVE, including the one for an unknown entry, to keep the depth balanced.
    const u32 resume = ::psx_kit::enter_body(ctx);
    // A resume point takes precedence over the entry: when one matches, the start address is set
    // and the entry switch is skipped. That way a body stopped in the middle does not begin its
    // handler again.
    switch (resume) {
        // The slot head is a resume point but not an entry. The body loops back to it by a host
        // jump, and a stop at that block can be taken up here.
        PSX_RESUME_AT(80024A14);
        PSX_RESUME_AT(80024A24);
        PSX_RESUME_AT(80024A40);
        PSX_RESUME_AT(80024BB4);
        PSX_RESUME_AT(80024BE0);
        PSX_RESUME_AT(80024BF8);
        PSX_RESUME_AT(80024C0C);
        PSX_RESUME_AT(80024C24);
        PSX_RESUME_AT(80024C4C);
        PSX_RESUME_AT(80024C60);
        PSX_RESUME_AT(80024C78);
        PSX_RESUME_AT(80024C7C);
        PSX_RESUME_AT(80024C88);
        PSX_RESUME_AT(80024C90);
        PSX_RESUME_AT(80024C94);
        PSX_RESUME_AT(80024CB8);
        PSX_RESUME_AT(80024CBC);
        PSX_RESUME_AT(80024CC8);
        PSX_RESUME_AT(80024CD0);
        PSX_RESUME_AT(80024CD4);
        PSX_RESUME_AT(80024CF0);
        PSX_RESUME_AT(80024D00);
        PSX_RESUME_AT(80024D08);
        PSX_RESUME_AT(80024D10);
        PSX_RESUME_AT(80024D18);
        PSX_RESUME_AT(80024D1C);
        PSX_RESUME_AT(80024D5C);
        PSX_RESUME_AT(80024D7C);
        PSX_RESUME_AT(80024E14);
        PSX_RESUME_AT(80024E30);
        PSX_RESUME_AT(80024E48);
        PSX_RESUME_AT(80024E5C);
        PSX_RESUME_AT(80024E74);
        PSX_RESUME_AT(80024E8C);
        PSX_RESUME_AT(80024EA0);
        PSX_RESUME_AT(80024EB8);
        PSX_RESUME_AT(80024EBC);
        PSX_RESUME_AT(80024EC8);
        PSX_RESUME_AT(80024ED0);
        PSX_RESUME_AT(80024ED4);
        PSX_RESUME_AT(80024EF8);
        PSX_RESUME_AT(80024EFC);
        PSX_RESUME_AT(80024F08);
        PSX_RESUME_AT(80024F10);
        PSX_RESUME_AT(80024F14);
        PSX_RESUME_AT(80024F40);
        PSX_RESUME_AT(80024F5C);
        PSX_RESUME_AT(80024F7C);
        PSX_RESUME_AT(80024F84);
        PSX_RESUME_AT(80024F90);
        PSX_RESUME_AT(80024FA0);
        PSX_RESUME_AT(80024FD4);
        PSX_RESUME_AT(80024FEC);
        PSX_RESUME_AT(80025000);
        PSX_RESUME_AT(80025018);
        PSX_RESUME_AT(80025030);
        PSX_RESUME_AT(80025044);
        PSX_RESUME_AT(8002505C);
        PSX_RESUME_AT(80025060);
        PSX_RESUME_AT(8002506C);
        PSX_RESUME_AT(80025074);
        PSX_RESUME_AT(80025078);
        PSX_RESUME_AT(8002509C);
        PSX_RESUME_AT(800250A0);
        PSX_RESUME_AT(800250AC);
        PSX_RESUME_AT(800250B4);
        PSX_RESUME_AT(800250B8);
        PSX_RESUME_AT(800250D4);
        PSX_RESUME_AT(800250D8);
        PSX_RESUME_AT(800250F8);
        PSX_RESUME_AT(80025120);
        PSX_RESUME_AT(80025144);
        PSX_RESUME_AT(80025154);
        PSX_RESUME_AT(800251A4);
        PSX_RESUME_AT(800251AC);
        PSX_RESUME_AT(800251B0);
        PSX_RESUME_AT(800251B8);
        PSX_RESUME_AT(800251D4);
        PSX_RESUME_AT(800251EC);
        PSX_RESUME_AT(80025200);
        PSX_RESUME_AT(80025218);
        PSX_RESUME_AT(8002523C);
        PSX_RESUME_AT(80025250);
        // 0x8002527C is absent before this line although a section function starts there. In the
        // body that address is in the middle of a block, so no stop or return can happen on it.
        PSX_RESUME_AT(800252B0);
        PSX_RESUME_AT(800252B4);
        PSX_RESUME_AT(800252C0);
        PSX_RESUME_AT(800252C8);
        PSX_RESUME_AT(800252CC);
        PSX_RESUME_AT(800252E0);
        PSX_RESUME_AT(800252E4);
        PSX_RESUME_AT(80025338);
        // 0x80025350 is left out for the same reason: it is a section's start but no block start
        // in the body.
        PSX_RESUME_AT(8002535C);
        PSX_RESUME_AT(80025378);
        PSX_RESUME_AT(80025394);
        PSX_RESUME_AT(800253B0);
        PSX_RESUME_AT(800253CC);
        PSX_RESUME_AT(800253EC);
        PSX_RESUME_AT(80025408);
        PSX_RESUME_AT(8002543C);
        PSX_RESUME_AT(80025450);
        PSX_RESUME_AT(800254A0);
        PSX_RESUME_AT(800254B8);
        PSX_RESUME_AT(800254CC);
        PSX_RESUME_AT(800254E4);
        PSX_RESUME_AT(800254FC);
        PSX_RESUME_AT(80025510);
        PSX_RESUME_AT(80025578);
        PSX_RESUME_AT(8002557C);
        PSX_RESUME_AT(80025588);
        PSX_RESUME_AT(80025590);
        PSX_RESUME_AT(80025594);
        PSX_RESUME_AT(800255A8);
        PSX_RESUME_AT(800255B0);
        PSX_RESUME_AT(800255B4);
        PSX_RESUME_AT(800255F0);
        PSX_RESUME_AT(8002560C);
        PSX_RESUME_AT(80025628);
        PSX_RESUME_AT(80025644);
        PSX_RESUME_AT(80025660);
        PSX_RESUME_AT(8002567C);
        PSX_RESUME_AT(8002569C);
        PSX_RESUME_AT(800256B8);
        PSX_RESUME_AT(800256EC);
        PSX_RESUME_AT(80025700);
        PSX_RESUME_AT(8002576C);
        PSX_RESUME_AT(80025784);
        PSX_RESUME_AT(80025798);
        // This section start and the next one are listed, because the body also starts a block at
        // each of them.
        PSX_RESUME_AT(800257B0);
        PSX_RESUME_AT(800257B8);
        PSX_RESUME_AT(800257D0);
        PSX_RESUME_AT(800257E4);
        PSX_RESUME_AT(8002584C);
        PSX_RESUME_AT(80025850);
        PSX_RESUME_AT(8002585C);
        PSX_RESUME_AT(80025864);
        PSX_RESUME_AT(80025868);
        PSX_RESUME_AT(8002587C);
        PSX_RESUME_AT(80025894);
        // 0x80025898 is passed over between the radius and this block, another address that only
        // begins a block in a section function.
        PSX_RESUME_AT(800258D8);
        PSX_RESUME_AT(800258FC);
        PSX_RESUME_AT(80025918);
        PSX_RESUME_AT(80025934);
        PSX_RESUME_AT(80025950);
        PSX_RESUME_AT(8002596C);
        PSX_RESUME_AT(8002598C);
        PSX_RESUME_AT(800259A8);
        PSX_RESUME_AT(800259DC);
        PSX_RESUME_AT(800259F0);
        PSX_RESUME_AT(80025A30);
        PSX_RESUME_AT(80025A3C);
        PSX_RESUME_AT(80025A4C);
        PSX_RESUME_AT(80025A90);
        PSX_RESUME_AT(80025AA0);
        PSX_RESUME_AT(80025AB0);
        PSX_RESUME_AT(80025ACC);
        PSX_RESUME_AT(80025AE4);
        PSX_RESUME_AT(80025AF8);
        PSX_RESUME_AT(80025B10);
        PSX_RESUME_AT(80025B24);
        PSX_RESUME_AT(80025B44);
        PSX_RESUME_AT(80025B5C);
        PSX_RESUME_AT(80025B70);
        PSX_RESUME_AT(80025BAC);
        PSX_RESUME_AT(80025BB0);
        PSX_RESUME_AT(80025BBC);
        PSX_RESUME_AT(80025BC4);
        PSX_RESUME_AT(80025BC8);
        PSX_RESUME_AT(80025BD4);
        PSX_RESUME_AT(80025C0C);
        PSX_RESUME_AT(80025C28);
        PSX_RESUME_AT(80025C44);
        PSX_RESUME_AT(80025C60);
        PSX_RESUME_AT(80025C7C);
        PSX_RESUME_AT(80025C98);
        PSX_RESUME_AT(80025CB8);
        PSX_RESUME_AT(80025CD4);
        PSX_RESUME_AT(80025D0C);
        PSX_RESUME_AT(80025D20);
        PSX_RESUME_AT(80025D40);
        PSX_RESUME_AT(80025D5C);
        PSX_RESUME_AT(80025D70);
        PSX_RESUME_AT(80025DBC);
        PSX_RESUME_AT(80025DC0);
        PSX_RESUME_AT(80025DCC);
        PSX_RESUME_AT(80025DD4);
        PSX_RESUME_AT(80025DD8);
        PSX_RESUME_AT(80025DE4);
        PSX_RESUME_AT(80025E20);
        PSX_RESUME_AT(80025E44);
        PSX_RESUME_AT(80025E64);
        PSX_RESUME_AT(80025E80);
        PSX_RESUME_AT(80025E9C);
        PSX_RESUME_AT(80025EB8);
        PSX_RESUME_AT(80025ED8);
        PSX_RESUME_AT(80025EF4);
        PSX_RESUME_AT(80025F2C);
        PSX_RESUME_AT(80025F40);
        PSX_RESUME_AT(80025F60);
        PSX_RESUME_AT(80025F80);
        PSX_RESUME_AT(80025F94);
        PSX_RESUME_AT(80025FE8);
        PSX_RESUME_AT(80025FEC);
        PSX_RESUME_AT(80025FF8);
        PSX_RESUME_AT(80026000);
        PSX_RESUME_AT(80026004);
        PSX_RESUME_AT(80026010);
        PSX_RESUME_AT(8002604C);
        PSX_RESUME_AT(80026070);
        PSX_RESUME_AT(80026090);
        PSX_RESUME_AT(800260AC);
        PSX_RESUME_AT(800260C8);
        PSX_RESUME_AT(800260E4);
        PSX_RESUME_AT(80026104);
        PSX_RESUME_AT(80026120);
        PSX_RESUME_AT(80026158);
        PSX_RESUME_AT(8002616C);
        PSX_RESUME_AT(80026190);
        PSX_RESUME_AT(800261B0);
        PSX_RESUME_AT(800261C4);
        PSX_RESUME_AT(80026228);
        PSX_RESUME_AT(8002622C);
        PSX_RESUME_AT(80026238);
        PSX_RESUME_AT(80026240);
        PSX_RESUME_AT(80026244);
        // Two section starts lie close together here, 0x80026248 and 0x80026270, and neither is a
        // resume point of the body. Only the block between them, 0x80026250, is common to both
        // carriers.
        PSX_RESUME_AT(80026250);
        PSX_RESUME_AT(80026288);
        PSX_RESUME_AT(800262A8);
        PSX_RESUME_AT(800262C4);
        PSX_RESUME_AT(800262E0);
        PSX_RESUME_AT(800262FC);
        PSX_RESUME_AT(80026318);
        PSX_RESUME_AT(80026338);
        PSX_RESUME_AT(80026354);
        PSX_RESUME_AT(8002638C);
        PSX_RESUME_AT(800263A0);
        PSX_RESUME_AT(800263E0);
        PSX_RESUME_AT(800263F0);
        PSX_RESUME_AT(80026400);
        PSX_RESUME_AT(8002641C);
        PSX_RESUME_AT(80026434);
        PSX_RESUME_AT(80026448);
        PSX_RESUME_AT(80026460);
        PSX_RESUME_AT(80026474);
        PSX_RESUME_AT(80026494);
        PSX_RESUME_AT(800264AC);
        PSX_RESUME_AT(800264C0);
        PSX_RESUME_AT(80026504);
        PSX_RESUME_AT(80026508);
        PSX_RESUME_AT(80026514);
        PSX_RESUME_AT(8002651C);
        PSX_RESUME_AT(80026520);
        PSX_RESUME_AT(8002652C);
        PSX_RESUME_AT(80026564);
        PSX_RESUME_AT(80026588);
        PSX_RESUME_AT(800265A8);
        PSX_RESUME_AT(800265C4);
        PSX_RESUME_AT(800265E0);
        PSX_RESUME_AT(800265FC);
        PSX_RESUME_AT(8002661C);
        PSX_RESUME_AT(80026638);
        PSX_RESUME_AT(80026670);
        PSX_RESUME_AT(80026684);
        PSX_RESUME_AT(800266A4);
        PSX_RESUME_AT(800266C4);
        PSX_RESUME_AT(800266D8);
        // 0x80026708 is left out before this line, and further down so are 0x80026A90 and
        // 0x80026BB8. When a section boundary moves, this list changes only if the body's own
        // blocks change.
        PSX_RESUME_AT(80026724);
        PSX_RESUME_AT(80026728);
        PSX_RESUME_AT(80026734);
        PSX_RESUME_AT(8002673C);
        PSX_RESUME_AT(80026740);
        PSX_RESUME_AT(8002674C);
        PSX_RESUME_AT(80026788);
        PSX_RESUME_AT(800267AC);
        PSX_RESUME_AT(800267CC);
        PSX_RESUME_AT(800267E8);
        PSX_RESUME_AT(80026804);
        PSX_RESUME_AT(80026820);
        PSX_RESUME_AT(80026840);
        PSX_RESUME_AT(8002685C);
        PSX_RESUME_AT(80026894);
        PSX_RESUME_AT(800268A8);
        PSX_RESUME_AT(800268C8);
        PSX_RESUME_AT(800268E8);
        PSX_RESUME_AT(800268FC);
        PSX_RESUME_AT(80026950);
        PSX_RESUME_AT(80026954);
        PSX_RESUME_AT(80026960);
        PSX_RESUME_AT(80026968);
        PSX_RESUME_AT(8002696C);
        PSX_RESUME_AT(80026978);
        PSX_RESUME_AT(800269B4);
        PSX_RESUME_AT(800269D8);
        PSX_RESUME_AT(800269F8);
        PSX_RESUME_AT(80026A14);
        PSX_RESUME_AT(80026A30);
        PSX_RESUME_AT(80026A4C);
        PSX_RESUME_AT(80026A6C);
        PSX_RESUME_AT(80026A88);
        PSX_RESUME_AT(80026AC0);
        PSX_RESUME_AT(80026AD4);
        PSX_RESUME_AT(80026AF8);
        PSX_RESUME_AT(80026B18);
        PSX_RESUME_AT(80026B2C);
        PSX_RESUME_AT(80026B6C);
        PSX_RESUME_AT(80026B70);
        PSX_RESUME_AT(80026B7C);
        PSX_RESUME_AT(80026B84);
        PSX_RESUME_AT(80026B88);
        PSX_RESUME_AT(80026B98);
        PSX_RESUME_AT(80026BD0);
        PSX_RESUME_AT(80026BF4);
        PSX_RESUME_AT(80026C14);
        PSX_RESUME_AT(80026C30);
        PSX_RESUME_AT(80026C50);
        PSX_RESUME_AT(80026C6C);
        PSX_RESUME_AT(80026C8C);
        PSX_RESUME_AT(80026CA8);
        PSX_RESUME_AT(80026CE0);
        PSX_RESUME_AT(80026CF4);
        PSX_RESUME_AT(80026D14);
        PSX_RESUME_AT(80026D1C);
        PSX_RESUME_AT(80026D94);
        PSX_RESUME_AT(80026EFC);
        PSX_RESUME_AT(80027014);
        PSX_RESUME_AT(80027028);
        PSX_RESUME_AT(80027048);
        PSX_RESUME_AT(80027058);
        PSX_RESUME_AT(8002705C);
        PSX_RESUME_AT(8002706C);
        PSX_RESUME_AT(80027084);
        PSX_RESUME_AT(800270D0);
        // The free ending is a resume point, while 0x80027134, one word later, is an entry. The
        // two lists together cover both ways into the loop step.
        PSX_RESUME_AT(80027130);
        PSX_RESUME_AT(80027168);
        // No match is the normal case for a fresh start. The variable stays 0 and the entry
        // decides below.
        default:
            break;
    }
    if (at == 0) {
        // The entry is checked against the list and not passed on as it is, so pass_run is called
        // with one of the ten known starts or a resume point.
        switch (entry) {
            case 0x80024BCCu:
            case 0x80024E1Cu:
            case 0x80024FC0u:
            case 0x800251C0u:
            case 0x8002548Cu:
            case 0x80025758u:
            case 0x80025A80u:
            case 0x800263D0u:
            case 0x80026D24u:
            case 0x80027134u:
                at = entry;
                break;
            // An entry outside the ten leaves with the guest state as it was, since pass_run has
            // not been called and no instruction has been carried out.
            default:
                PSX_LEAVE();
        }
    }
    // The range begins at the slot head and not at 0x8002497C: the body does not build the frame,
    // it works in the one already there. Up to 0x8002719C the loop, the handlers and the epilogue
    // are all inside, so branches among them are host jumps.
    pass_run(ctx, at, true, 0x80024A14u, 0x8002719Cu);
    PSX_LEAVE();
}

// The reset is an ordinary routine: its resume points jump to its labels.
#define EP_RESUME_LABEL(hex) \
    case 0x##hex##u:         \
        goto L_##hex
#undef PSX_RESUME_AT
// From here on a resume point jumps at once instead of storing an address. The routine below holds
// its own labels and does not use pass_run, so there is no start address to hand over.
#define PSX_RESUME_AT EP_RESUME_LABEL

// Effect table reset: life = -1 in 50 records from 0x80094708 (the 40 the
// pass and the spawner use and the ten after them); v0 = -1, v1 =
// 0x80094BB8, a0 = -1 on return.
PSX_GAME_ROUTINE(8002719C, 0x28) {
    // Both later blocks are resume points, so a stop in the middle of the loop goes on with the
    // count in v0 and the address in v1. No host variable has to be kept.
    PSX_GAME_ENTRY(8002719C) {
        PSX_RESUME_AT(800271AC);
        PSX_RESUME_AT(800271BC);
        PSX_RESUME_DEFAULT(8002719C);
    }
    // Four instructions set up the loop, and the next block starts right after them at 0x8002719C
    // + 16 = 0x800271AC.
    PSX_BLOCK(8002719C, 4);
    lui(ctx, V1, 0x8009);                           // 8002719C
    addiu(ctx, V1, V1, 0x4708);
    // One register holds -1 for all the stores. The loop does not change it, which is why a0 is
    // still -1 when the routine returns.
    li(ctx, A0, -1);                                // 800271A4
    // The count is one less than the number of records, because the loop tests after the decrement
    // and goes on while the result is not negative: 49 down to 0 makes 50 turns.
    li(ctx, V0, 0x31);                              // 800271A8 49
PSX_LABEL(800271AC):
    PSX_BLOCK(800271AC, 4);
    // A halfword store, so each record gets 0xFFFF at +0x0C and its other 22 bytes keep their old
    // contents. The first store goes to 0x80094714 and the last to 0x80094BAC.
    sh(ctx, 0x800271ACu, A0, V1, 0x0C);             // life
    // The decrement comes before the test, so v0 is 48 at the first test. On the last turn it goes
    // from 0 to -1, and the branch is not taken.
    addiu(ctx, V0, V0, -1);                         // 800271B0
    {
        // The condition is read before the delay slot is carried out, as on the real processor. It
        // is kept in a host variable so that the next instruction cannot influence it.
        const bool t = bgez(ctx, V0);               // 800271B4
        // In the delay slot, so it is carried out on the last turn too. That is why v1 ends one
        // record past the last: 0x80094708 + 50 x 24 = 0x80094BB8.
        addiu(ctx, V1, V1, 0x18);                   // 800271B8
        // Has to come after the delay slot's line. The last argument is the address that follows
        // when the branch is not taken, 0x800271B4 + 8 = 0x800271BC.
        PSX_BRANCH(t, 800271AC, 0x800271BCu);
    }
PSX_LABEL(800271BC):
    PSX_BLOCK(800271BC, 2);
    {
        // The return address is taken before the delay slot, the order a jump through a register
        // has on this processor. The routine opens no frame and makes no call, so ra still holds
        // the caller's address.
        const u32 t = jr(ctx, RA);                  // 800271BC
        // An empty delay slot, but it is counted: the block is two instructions long, and with the
        // two blocks of four above it makes ten, the 0x28 bytes of the routine.
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
