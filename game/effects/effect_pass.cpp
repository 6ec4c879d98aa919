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
#define EP_GOTO(tgt) EP_BR(true, tgt, 0u)
// Call, computed jump or return: block end, pc = the target, back.
#define EP_LEAVE_TO(target)                        \
    do {                                           \
        const u32 ep_target_ = (target);           \
        ::psx_kit::block_end(ctx, ep_target_);     \
        ctx->pc = ep_target_;                      \
        return;                                    \
    } while (0)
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

constexpr u32 kBodyStart = 0x80024A14u, kBodyEnd = 0x8002719Cu;

// The pass's code from 0x80024A14, started at the block `at`, kept within
// lo..hi (a section function's range, or the body's).
void pass_run(CPUState* ctx, u32 at, bool body, u32 lo, u32 hi) {
    switch (at) {
        case 0x80024A14u: goto L_80024A14;
        case 0x80024A24u: goto L_80024A24;
        case 0x80024A40u: goto L_80024A40;
        case 0x80024BB4u: goto L_80024BB4;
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
        case 0x80027130u: goto L_80027130;
        case 0x80027134u: goto L_80027134;
        case 0x80027168u: goto L_80027168;
        default:
            psx_unknown_dispatch(ctx, at, at & 0x1FFFFFFFu);
            return;
    }

L_80024A14:
    EP_BLOCK(80024A14, 4, 4);
    lh(ctx, V0, FP, -0x0A);                     // 80024A14 life
    nop(ctx);                                   // 80024A18
    {
        const bool t = blez(ctx, V0);           // 80024A1C spent: free ending, v0 = -1
        addiu(ctx, V0, ZERO, -1);               // 80024A20
        EP_BR(t, 80027130, 0x80024A24u);
    }
L_80024A24:
    EP_BLOCK(80024A24, 7, 7);
    lui(ctx, V0, 0x1F80);                       // 80024A24
    lw(ctx, V1, V0, 0x60);                      // 80024A28 packet pointer
    lw(ctx, V0, V0, 0x64);                      // 80024A2C packet limit
    nop(ctx);                                   // 80024A30
    sltu(ctx, V0, V1, V0);                      // 80024A34
    {
        const bool t = beq(ctx, V0, ZERO);      // 80024A38 buffer full: epilogue
        nop(ctx);                               // 80024A3C
        EP_BR(t, 80027168, 0x80024A40u);
    }
L_80024A40:
    EP_BLOCK(80024A40, 93, 93);
    lui(ctx, V0, 0x8008);                       // 80024A40
    lw(ctx, V0, V0, -0x4484);                   // 80024A44 view pointer
    lw(ctx, V1, SP, 0x90);                      // 80024A48 slot_ptr
    lw(ctx, A0, V0, 0x18);                      // 80024A4C eye_ix
    lw(ctx, A1, V1, 0);                         // 80024A50 pos_x
    nop(ctx);                                   // 80024A54
    subu(ctx, A1, A1, A0);                      // 80024A58
    sh(ctx, 0x80024A5Cu, A1, SP, 0x60);         // 80024A5C
    lw(ctx, A0, V0, 0x1C);                      // 80024A60 eye_iy
    lw(ctx, A1, FP, -0x12);                     // 80024A64 pos_y
    nop(ctx);                                   // 80024A68
    subu(ctx, A1, A1, A0);                      // 80024A6C
    sh(ctx, 0x80024A70u, A1, SP, 0x62);         // 80024A70
    lw(ctx, A0, V0, 0x20);                      // 80024A74 eye_iz
    lw(ctx, A1, FP, -0x0E);                     // 80024A78 pos_z
    nop(ctx);                                   // 80024A7C
    subu(ctx, A1, A1, A0);                      // 80024A80
    sh(ctx, 0x80024A84u, A1, SP, 0x64);         // 80024A84
    lw(ctx, T0, V0, 0x3C);                      // 80024A88 view_matrix
    lw(ctx, T1, V0, 0x40);                      // 80024A8C
    lw(ctx, T2, V0, 0x44);                      // 80024A90
    lw(ctx, T3, V0, 0x48);                      // 80024A94
    lw(ctx, T4, V0, 0x4C);                      // 80024A98
    ctc2(ctx, T0, 0);                           // 80024A9C RT
    ctc2(ctx, T1, 1);                           // 80024AA0
    ctc2(ctx, T2, 2);                           // 80024AA4
    ctc2(ctx, T3, 3);                           // 80024AA8
    ctc2(ctx, T4, 4);                           // 80024AAC
    lwc2(ctx, 0, SP, 0x60);                     // 80024AB0 V0 := rel
    lwc2(ctx, 1, SP, 0x64);                     // 80024AB4
    nop(ctx);                                   // 80024AB8
    nop(ctx);                                   // 80024ABC
    cop2(ctx, 0x80024AC0u, 0x4A486012u);        // 80024AC0 MVMVA rt x v0
    mfc2(ctx, V1, 9);                           // 80024AC4 IR1
    sh(ctx, 0x80024AC8u, V1, SP, 0x60);         // 80024AC8
    mfc2(ctx, V1, 10);                          // 80024ACC IR2
    sh(ctx, 0x80024AD0u, V1, SP, 0x62);         // 80024AD0
    mfc2(ctx, V1, 11);                          // 80024AD4 IR3
    sh(ctx, 0x80024AD8u, V1, SP, 0x64);         // 80024AD8
    lui(ctx, V0, 0x8008);                       // 80024ADC
    lw(ctx, T0, V0, -0x200);                    // 80024AE0 the matrix at 0x8007BE00
    lw(ctx, T1, V0, -0x1FC);                    // 80024AE4
    lw(ctx, T2, V0, -0x1F8);                    // 80024AE8
    lw(ctx, T3, V0, -0x1F4);                    // 80024AEC
    lw(ctx, T4, V0, -0x1F0);                    // 80024AF0
    ctc2(ctx, T0, 0);                           // 80024AF4
    ctc2(ctx, T1, 1);                           // 80024AF8
    ctc2(ctx, T2, 2);                           // 80024AFC
    ctc2(ctx, T3, 3);                           // 80024B00
    ctc2(ctx, T4, 4);                           // 80024B04
    lh(ctx, V1, SP, 0x60);                      // 80024B08
    nop(ctx);                                   // 80024B0C
    sw(ctx, 0x80024B10u, V1, V0, -0x554);       // 80024B10 work matrix translation
    lh(ctx, V1, SP, 0x62);                      // 80024B14
    nop(ctx);                                   // 80024B18
    sw(ctx, 0x80024B1Cu, V1, V0, -0x550);       // 80024B1C
    lh(ctx, V1, SP, 0x64);                      // 80024B20
    nop(ctx);                                   // 80024B24
    sw(ctx, 0x80024B28u, V1, V0, -0x54C);       // 80024B28
    lw(ctx, T0, V0, -0x554);                    // 80024B2C
    lw(ctx, T1, V0, -0x550);                    // 80024B30
    lw(ctx, T2, V0, -0x54C);                    // 80024B34
    nop(ctx);                                   // 80024B38
    ctc2(ctx, T0, 5);                           // 80024B3C TR
    ctc2(ctx, T1, 6);                           // 80024B40
    ctc2(ctx, T2, 7);                           // 80024B44
    lw(ctx, V1, SP, 0x98);                      // 80024B48 vertex_ptr
    nop(ctx);                                   // 80024B4C
    sh(ctx, 0x80024B50u, ZERO, V1, 0);          // 80024B50
    sh(ctx, 0x80024B54u, ZERO, V1, 2);          // 80024B54
    sh(ctx, 0x80024B58u, ZERO, V1, 4);          // 80024B58
    lwc2(ctx, 0, V1, 0);                        // 80024B5C
    lwc2(ctx, 1, V1, 4);                        // 80024B60
    nop(ctx);                                   // 80024B64
    nop(ctx);                                   // 80024B68
    cop2(ctx, 0x80024B6Cu, 0x4A180001u);        // 80024B6C RTPS
    swc2(ctx, 0x80024B70u, 14, SP, 0x20);       // 80024B70 scr_x, scr_y := SXY2
    swc2(ctx, 0x80024B74u, 19, SP, 0x78);       // 80024B74 depth_word := SZ3
    lw(ctx, V0, SP, 0x78);                      // 80024B78
    nop(ctx);                                   // 80024B7C
    sh(ctx, 0x80024B80u, V0, SP, 0x24);         // 80024B80 scr_z
    lhu(ctx, V0, FP, 0);                        // 80024B84 kind
    nop(ctx);                                   // 80024B88
    andi(ctx, V0, V0, 0x7FFF);                  // 80024B8C
    addiu(ctx, V1, V0, -1);                     // 80024B90
    sltiu(ctx, V0, V1, 84);                     // 80024B94
    nop(ctx);                                   // 80024B98
    nop(ctx);                                   // 80024B9C
    nop(ctx);                                   // 80024BA0
    nop(ctx);                                   // 80024BA4
    nop(ctx);                                   // 80024BA8
    {
        const bool t = beq(ctx, V0, ZERO);      // 80024BAC no such kind: next slot
        sll(ctx, V1, V1, 2);                    // 80024BB0
        EP_BR(t, 80027134, 0x80024BB4u);
    }
L_80024BB4:
    EP_BLOCK(80024BB4, 6, 6);
    lui(ctx, AT, 0x8008);                       // 80024BB4
    addu(ctx, AT, AT, V1);                      // 80024BB8
    lw(ctx, V0, AT, -0x56D8);                   // 80024BBC kind handler table 0x8007A928
    nop(ctx);                                   // 80024BC0
    {
        const u32 t = jr(ctx, V0);              // 80024BC4 kind dispatch
        nop(ctx);                               // 80024BC8
        EP_LEAVE_TO(t);
    }
L_80024BCC:
    EP_BLOCK(80024BCC, 5, 5);
    lh(ctx, V1, SP, 0x20);                      // 80024BCC scr_x
    nop(ctx);                                   // 80024BD0
    slti(ctx, V0, V1, -20);                     // 80024BD4
    {
        const bool t = bne(ctx, V0, ZERO);      // 80024BD8 off the screen: kill ending
        addiu(ctx, V0, ZERO, -1);               // 80024BDC
        EP_BR(t, 80024E14, 0x80024BE0u);
    }
L_80024BE0:
    EP_BLOCK(80024BE0, 6, 6);
    lh(ctx, V0, GP, 0xF8);                      // 80024BE0 screen width
    nop(ctx);                                   // 80024BE4
    addiu(ctx, V0, V0, 20);                     // 80024BE8
    slt(ctx, V0, V0, V1);                       // 80024BEC
    {
        const bool t = bne(ctx, V0, ZERO);      // 80024BF0
        addiu(ctx, V0, ZERO, -1);               // 80024BF4
        EP_BR(t, 80024E14, 0x80024BF8u);
    }
L_80024BF8:
    EP_BLOCK(80024BF8, 5, 5);
    lh(ctx, V1, SP, 0x22);                      // 80024BF8 scr_y
    nop(ctx);                                   // 80024BFC
    slti(ctx, V0, V1, -20);                     // 80024C00
    {
        const bool t = bne(ctx, V0, ZERO);      // 80024C04
        addiu(ctx, V0, ZERO, -1);               // 80024C08
        EP_BR(t, 80024E14, 0x80024C0Cu);
    }
L_80024C0C:
    EP_BLOCK(80024C0C, 6, 6);
    lh(ctx, V0, GP, 0xE8);                      // 80024C0C screen height
    nop(ctx);                                   // 80024C10
    addiu(ctx, V0, V0, 20);                     // 80024C14
    slt(ctx, V0, V0, V1);                       // 80024C18
    {
        const bool t = bne(ctx, V0, ZERO);      // 80024C1C
        addiu(ctx, V0, ZERO, -1);               // 80024C20
        EP_BR(t, 80024E14, 0x80024C24u);
    }
L_80024C24:
    EP_BLOCK(80024C24, 10, 10);
    lhu(ctx, V0, SP, 0x24);                     // 80024C24
    nop(ctx);                                   // 80024C28
    addiu(ctx, V0, V0, -500);                   // 80024C2C scr_z - 500
    sh(ctx, 0x80024C30u, V0, SP, 0x24);         // 80024C30
    lh(ctx, A1, SP, 0x24);                      // 80024C34 d
    lui(ctx, V0, 0x1F80);                       // 80024C38
    sw(ctx, 0x80024C3Cu, A1, SP, 0x78);         // 80024C3C depth_word
    slti(ctx, V1, A1, 101);                     // 80024C40
    {
        const bool t = bne(ctx, V1, ZERO);      // 80024C44 too near: not drawn
        lh(ctx, V0, V0, 0xB4);                  // 80024C48
        EP_BR(t, 80024F90, 0x80024C4Cu);
    }
L_80024C4C:
    EP_BLOCK(80024C4C, 5, 5);
    nop(ctx);                                   // 80024C4C
    sll(ctx, V0, V0, 2);                        // 80024C50 ordering table length x factor
    slt(ctx, V0, A1, V0);                       // 80024C54
    {
        const bool t = beq(ctx, V0, ZERO);      // 80024C58 too far: not drawn
        lh(ctx, V1, GP, 0x140);                 // 80024C5C
        EP_BR(t, 80024F90, 0x80024C60u);
    }
L_80024C60:
    EP_BLOCK(80024C60, 6, 6);
    addiu(ctx, A0, ZERO, 1280);                 // 80024C60
    mult(ctx, V1, A0);                          // 80024C64
    mflo(ctx, V0);                              // 80024C68
    div(ctx, V0, A1);                           // 80024C6C P x 1280 / d
    {
        const bool t = bne(ctx, A1, ZERO);      // 80024C70
        nop(ctx);                               // 80024C74
        EP_BR(t, 80024C7C, 0x80024C78u);
    }
L_80024C78:
    EP_BLOCK(80024C78, 1, 1);
    nop(ctx);                                   // 80024C78 guard (zero divisor): never taken, runs on
L_80024C7C:
    EP_BLOCK(80024C7C, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80024C7C
    {
        const bool t = bne(ctx, A1, AT);        // 80024C80
        lui(ctx, AT, 0x8000);                   // 80024C84
        EP_BR(t, 80024C94, 0x80024C88u);
    }
L_80024C88:
    EP_BLOCK(80024C88, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 80024C88
        nop(ctx);                               // 80024C8C
        EP_BR(t, 80024C94, 0x80024C90u);
    }
L_80024C90:
    EP_BLOCK(80024C90, 1, 1);
    nop(ctx);                                   // 80024C90 guard (overflow): never taken, runs on
L_80024C94:
    EP_BLOCK(80024C94, 9, 9);
    mflo(ctx, V0);                              // 80024C94
    sll(ctx, V0, V0, 16);                       // 80024C98
    sra(ctx, S0, V0, 20);                       // 80024C9C hw = (w >> 3) >> 1
    addiu(ctx, A0, ZERO, 960);                  // 80024CA0
    mult(ctx, V1, A0);                          // 80024CA4
    mflo(ctx, V0);                              // 80024CA8
    div(ctx, V0, A1);                           // 80024CAC P x 960 / d
    {
        const bool t = bne(ctx, A1, ZERO);      // 80024CB0
        nop(ctx);                               // 80024CB4
        EP_BR(t, 80024CBC, 0x80024CB8u);
    }
L_80024CB8:
    EP_BLOCK(80024CB8, 1, 1);
    nop(ctx);                                   // 80024CB8 guard (zero divisor): never taken, runs on
L_80024CBC:
    EP_BLOCK(80024CBC, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80024CBC
    {
        const bool t = bne(ctx, A1, AT);        // 80024CC0
        lui(ctx, AT, 0x8000);                   // 80024CC4
        EP_BR(t, 80024CD4, 0x80024CC8u);
    }
L_80024CC8:
    EP_BLOCK(80024CC8, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 80024CC8
        nop(ctx);                               // 80024CCC
        EP_BR(t, 80024CD4, 0x80024CD0u);
    }
L_80024CD0:
    EP_BLOCK(80024CD0, 1, 1);
    nop(ctx);                                   // 80024CD0 guard (overflow): never taken, runs on
L_80024CD4:
    EP_BLOCK(80024CD4, 7, 7);
    mflo(ctx, V0);                              // 80024CD4
    sll(ctx, V0, V0, 16);                       // 80024CD8
    sra(ctx, S1, V0, 19);                       // 80024CDC hh = (h >> 2) >> 1
    nop(ctx);                                   // 80024CE0
    nop(ctx);                                   // 80024CE4
    {
        jal(ctx, 0x80024CE8u);                  // 80024CE8 rand: the lean
        nop(ctx);                               // 80024CEC
        EP_CALL(0x8002788Cu);
    }
L_80024CF0:
    EP_BLOCK(80024CF0, 4, 4);
    andi(ctx, V0, V0, 3);                       // 80024CF0
    addiu(ctx, V1, ZERO, 2);                    // 80024CF4
    {
        const bool t = beq(ctx, V0, V1);        // 80024CF8 2: lean left
        addiu(ctx, V1, ZERO, 3);                // 80024CFC
        EP_BR(t, 80024D10, 0x80024D00u);
    }
L_80024D00:
    EP_BLOCK(80024D00, 2, 2);
    {
        const bool t = beq(ctx, V0, V1);        // 80024D00 3: lean right
        nop(ctx);                               // 80024D04
        EP_BR(t, 80024D18, 0x80024D08u);
    }
L_80024D08:
    EP_BLOCK(80024D08, 2, 2);
    {
        j(ctx);                                 // 80024D08 0, 1: upright
        move(ctx, S2, ZERO);                    // 80024D0C
        EP_GOTO(80024D1C);
    }
L_80024D10:
    EP_BLOCK(80024D10, 2, 2);
    {
        j(ctx);                                 // 80024D10
        addiu(ctx, S2, ZERO, -40);              // 80024D14
        EP_GOTO(80024D1C);
    }
L_80024D18:
    EP_BLOCK(80024D18, 1, 1);
    addiu(ctx, S2, ZERO, 40);                   // 80024D18
L_80024D1C:
    EP_BLOCK(80024D1C, 16, 16);
    lh(ctx, V0, FP, -0x08);                     // 80024D1C cx = param_a
    lh(ctx, V1, FP, -0x06);                     // 80024D20 cy = param_b
    subu(ctx, A0, V0, S0);                      // 80024D24
    addu(ctx, A0, A0, S2);                      // 80024D28 P0.x
    subu(ctx, A1, V1, S1);                      // 80024D2C P0.y
    addu(ctx, A2, V0, S0);                      // 80024D30
    addu(ctx, A2, A2, S2);                      // 80024D34 P1.x
    move(ctx, A3, A1);                          // 80024D38 P1.y
    addu(ctx, T0, V0, S0);                      // 80024D3C
    sw(ctx, 0x80024D40u, T0, SP, 0x10);         // 80024D40 P2.x
    addu(ctx, T0, V1, S1);                      // 80024D44
    sw(ctx, 0x80024D48u, T0, SP, 0x14);         // 80024D48 P2.y
    subu(ctx, T1, V0, S0);                      // 80024D4C
    sw(ctx, 0x80024D50u, T1, SP, 0x18);         // 80024D50 P3.x
    {
        jal(ctx, 0x80024D54u);                  // 80024D54 P3.y
        sw(ctx, 0x80024D58u, T0, SP, 0x1C);     // 80024D58
        EP_CALL(0x8001255Cu);
    }
L_80024D5C:
    EP_BLOCK(80024D5C, 8, 8);
    lh(ctx, V0, FP, -0x04);                     // 80024D5C age
    nop(ctx);                                   // 80024D60
    sra(ctx, V0, V0, 2);                        // 80024D64 texture frame
    sll(ctx, A0, V0, 6);                        // 80024D68 U = frame x 64
    addiu(ctx, A1, ZERO, 0x20);                 // 80024D6C
    addiu(ctx, A2, ZERO, 0x3F);                 // 80024D70
    {
        jal(ctx, 0x80024D74u);                  // 80024D74
        addiu(ctx, A3, ZERO, 0x2F);             // 80024D78
        EP_CALL(0x80012624u);
    }
L_80024D7C:
    EP_BLOCK(80024D7C, 38, 38);
    lw(ctx, V0, SP, 0x78);                      // 80024D7C depth_word
    addiu(ctx, A0, ZERO, 7);                    // 80024D80
    addiu(ctx, A1, ZERO, 1);                    // 80024D84
    lui(ctx, A2, 0x00C0);                       // 80024D88
    ori(ctx, A2, A2, 0xC0C0);                   // 80024D8C colour 0x00C0C0C0
    addiu(ctx, A3, ZERO, 0x2C);                 // 80024D90
    nop(ctx);                                   // 80024D94
    nop(ctx);                                   // 80024D98
    nop(ctx);                                   // 80024D9C
    nop(ctx);                                   // 80024DA0
    nop(ctx);                                   // 80024DA4
    nop(ctx);                                   // 80024DA8
    nop(ctx);                                   // 80024DAC
    nop(ctx);                                   // 80024DB0
    nop(ctx);                                   // 80024DB4
    nop(ctx);                                   // 80024DB8
    nop(ctx);                                   // 80024DBC
    nop(ctx);                                   // 80024DC0
    nop(ctx);                                   // 80024DC4
    nop(ctx);                                   // 80024DC8
    nop(ctx);                                   // 80024DCC
    nop(ctx);                                   // 80024DD0
    nop(ctx);                                   // 80024DD4
    nop(ctx);                                   // 80024DD8
    nop(ctx);                                   // 80024DDC
    nop(ctx);                                   // 80024DE0
    nop(ctx);                                   // 80024DE4
    nop(ctx);                                   // 80024DE8
    nop(ctx);                                   // 80024DEC
    nop(ctx);                                   // 80024DF0
    nop(ctx);                                   // 80024DF4
    nop(ctx);                                   // 80024DF8
    nop(ctx);                                   // 80024DFC
    nop(ctx);                                   // 80024E00
    nop(ctx);                                   // 80024E04
    nop(ctx);                                   // 80024E08
    {
        j(ctx);                                 // 80024E0C link step
        sra(ctx, V0, V0, 3);                    // 80024E10
        EP_GOTO(80024F84);
    }
L_80024E14:
    EP_BLOCK(80024E14, 2, 2);
    {
        j(ctx);                                 // 80024E14 off the screen: kill ending
        addiu(ctx, V0, ZERO, -1);               // 80024E18
        EP_GOTO(800257B0);
    }
L_80024E1C:
    EP_BLOCK(80024E1C, 5, 5);
    lh(ctx, V1, SP, 0x20);                      // 80024E1C scr_x
    nop(ctx);                                   // 80024E20
    slti(ctx, V0, V1, -20);                     // 80024E24
    {
        const bool t = bne(ctx, V0, ZERO);      // 80024E28 off the screen: kill ending
        addiu(ctx, V0, ZERO, -1);               // 80024E2C
        EP_BR(t, 80024F7C, 0x80024E30u);
    }
L_80024E30:
    EP_BLOCK(80024E30, 6, 6);
    lh(ctx, V0, GP, 0xF8);                      // 80024E30 screen width
    nop(ctx);                                   // 80024E34
    addiu(ctx, V0, V0, 20);                     // 80024E38
    slt(ctx, V0, V0, V1);                       // 80024E3C
    {
        const bool t = bne(ctx, V0, ZERO);      // 80024E40
        addiu(ctx, V0, ZERO, -1);               // 80024E44
        EP_BR(t, 80024F7C, 0x80024E48u);
    }
L_80024E48:
    EP_BLOCK(80024E48, 5, 5);
    lh(ctx, V1, SP, 0x22);                      // 80024E48 scr_y
    nop(ctx);                                   // 80024E4C
    slti(ctx, V0, V1, -20);                     // 80024E50
    {
        const bool t = bne(ctx, V0, ZERO);      // 80024E54
        addiu(ctx, V0, ZERO, -1);               // 80024E58
        EP_BR(t, 80024F7C, 0x80024E5Cu);
    }
L_80024E5C:
    EP_BLOCK(80024E5C, 6, 6);
    lh(ctx, V0, GP, 0xE8);                      // 80024E5C screen height
    nop(ctx);                                   // 80024E60
    addiu(ctx, V0, V0, 20);                     // 80024E64
    slt(ctx, V0, V0, V1);                       // 80024E68
    {
        const bool t = bne(ctx, V0, ZERO);      // 80024E6C
        addiu(ctx, V0, ZERO, -1);               // 80024E70
        EP_BR(t, 80024F7C, 0x80024E74u);
    }
L_80024E74:
    EP_BLOCK(80024E74, 6, 6);
    lh(ctx, A1, SP, 0x24);                      // 80024E74 d
    lui(ctx, V0, 0x1F80);                       // 80024E78
    sw(ctx, 0x80024E7Cu, A1, SP, 0x78);         // 80024E7C depth_word
    slti(ctx, V1, A1, 101);                     // 80024E80
    {
        const bool t = bne(ctx, V1, ZERO);      // 80024E84 too near: not drawn
        lh(ctx, V0, V0, 0xB4);                  // 80024E88
        EP_BR(t, 80024F90, 0x80024E8Cu);
    }
L_80024E8C:
    EP_BLOCK(80024E8C, 5, 5);
    nop(ctx);                                   // 80024E8C
    sll(ctx, V0, V0, 3);                        // 80024E90 ordering table length x factor
    slt(ctx, V0, A1, V0);                       // 80024E94
    {
        const bool t = beq(ctx, V0, ZERO);      // 80024E98 too far: not drawn
        lh(ctx, V1, GP, 0x140);                 // 80024E9C
        EP_BR(t, 80024F90, 0x80024EA0u);
    }
L_80024EA0:
    EP_BLOCK(80024EA0, 6, 6);
    addiu(ctx, A0, ZERO, 600);                  // 80024EA0
    mult(ctx, V1, A0);                          // 80024EA4
    mflo(ctx, V0);                              // 80024EA8
    div(ctx, V0, A1);                           // 80024EAC P x 600 / d
    {
        const bool t = bne(ctx, A1, ZERO);      // 80024EB0
        nop(ctx);                               // 80024EB4
        EP_BR(t, 80024EBC, 0x80024EB8u);
    }
L_80024EB8:
    EP_BLOCK(80024EB8, 1, 1);
    nop(ctx);                                   // 80024EB8 guard (zero divisor): never taken, runs on
L_80024EBC:
    EP_BLOCK(80024EBC, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80024EBC
    {
        const bool t = bne(ctx, A1, AT);        // 80024EC0
        lui(ctx, AT, 0x8000);                   // 80024EC4
        EP_BR(t, 80024ED4, 0x80024EC8u);
    }
L_80024EC8:
    EP_BLOCK(80024EC8, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 80024EC8
        nop(ctx);                               // 80024ECC
        EP_BR(t, 80024ED4, 0x80024ED0u);
    }
L_80024ED0:
    EP_BLOCK(80024ED0, 1, 1);
    nop(ctx);                                   // 80024ED0 guard (overflow): never taken, runs on
L_80024ED4:
    EP_BLOCK(80024ED4, 9, 9);
    mflo(ctx, V0);                              // 80024ED4
    sll(ctx, V0, V0, 16);                       // 80024ED8
    sra(ctx, S0, V0, 16);                       // 80024EDC w
    addiu(ctx, A0, ZERO, 800);                  // 80024EE0
    mult(ctx, V1, A0);                          // 80024EE4
    mflo(ctx, V0);                              // 80024EE8
    div(ctx, V0, A1);                           // 80024EEC P x 800 / d
    {
        const bool t = bne(ctx, A1, ZERO);      // 80024EF0
        nop(ctx);                               // 80024EF4
        EP_BR(t, 80024EFC, 0x80024EF8u);
    }
L_80024EF8:
    EP_BLOCK(80024EF8, 1, 1);
    nop(ctx);                                   // 80024EF8 guard (zero divisor): never taken, runs on
L_80024EFC:
    EP_BLOCK(80024EFC, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80024EFC
    {
        const bool t = bne(ctx, A1, AT);        // 80024F00
        lui(ctx, AT, 0x8000);                   // 80024F04
        EP_BR(t, 80024F14, 0x80024F08u);
    }
L_80024F08:
    EP_BLOCK(80024F08, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 80024F08
        nop(ctx);                               // 80024F0C
        EP_BR(t, 80024F14, 0x80024F10u);
    }
L_80024F10:
    EP_BLOCK(80024F10, 1, 1);
    nop(ctx);                                   // 80024F10 guard (overflow): never taken, runs on
L_80024F14:
    EP_BLOCK(80024F14, 11, 11);
    mflo(ctx, V0);                              // 80024F14
    sll(ctx, V0, V0, 16);                       // 80024F18
    sra(ctx, S1, V0, 16);                       // 80024F1C h
    lh(ctx, V0, SP, 0x20);                      // 80024F20 scr_x
    lh(ctx, V1, SP, 0x22);                      // 80024F24 scr_y
    sra(ctx, A0, S0, 1);                        // 80024F28
    subu(ctx, A0, V0, A0);                      // 80024F2C x = scr_x - w / 2
    subu(ctx, A1, V1, S1);                      // 80024F30 y = scr_y - h
    move(ctx, A2, S0);                          // 80024F34
    {
        jal(ctx, 0x80024F38u);                  // 80024F38 rectangle
        move(ctx, A3, S1);                      // 80024F3C
        EP_CALL(0x80012498u);
    }
L_80024F40:
    EP_BLOCK(80024F40, 7, 7);
    lh(ctx, V0, FP, -0x04);                     // 80024F40 age
    addiu(ctx, A1, ZERO, 0x20);                 // 80024F44
    sra(ctx, V0, V0, 2);                        // 80024F48
    sll(ctx, A0, V0, 6);                        // 80024F4C U = frame x 64
    addiu(ctx, A2, ZERO, 0x3F);                 // 80024F50
    {
        jal(ctx, 0x80024F54u);                  // 80024F54
        addiu(ctx, A3, ZERO, 0x2F);             // 80024F58
        EP_CALL(0x80012624u);
    }
L_80024F5C:
    EP_BLOCK(80024F5C, 8, 8);
    lw(ctx, V0, SP, 0x78);                      // 80024F5C
    addiu(ctx, A0, ZERO, 7);                    // 80024F60
    addiu(ctx, A1, ZERO, 1);                    // 80024F64
    lui(ctx, A2, 0x0060);                       // 80024F68
    ori(ctx, A2, A2, 0x6060);                   // 80024F6C colour 0x00606060
    addiu(ctx, A3, ZERO, 0x2E);                 // 80024F70
    {
        j(ctx);                                 // 80024F74
        sra(ctx, V0, V0, 3);                    // 80024F78
        EP_GOTO(80024F84);
    }
L_80024F7C:
    EP_BLOCK(80024F7C, 2, 2);
    {
        j(ctx);                                 // 80024F7C off the screen: kill ending
        addiu(ctx, V0, ZERO, -1);               // 80024F80
        EP_GOTO(800257B0);
    }
L_80024F84:
    EP_BLOCK(80024F84, 3, 3);
    sw(ctx, 0x80024F84u, V0, SP, 0x10);         // 80024F84 link step: depth_word >> 3
    {
        jal(ctx, 0x80024F88u);                  // 80024F88 finish and link
        nop(ctx);                               // 80024F8C
        EP_CALL(0x80012794u);
    }
L_80024F90:
    EP_BLOCK(80024F90, 4, 4);
    lw(ctx, V0, GP, 0x70);                      // 80024F90 update step: pause flag
    nop(ctx);                                   // 80024F94
    {
        const bool t = bne(ctx, V0, ZERO);      // 80024F98
        nop(ctx);                               // 80024F9C
        EP_BR(t, 80027134, 0x80024FA0u);
    }
L_80024FA0:
    EP_BLOCK(80024FA0, 8, 8);
    lw(ctx, V1, GP, 0x174);                     // 80024FA0 frame step
    lhu(ctx, V0, FP, -0x0A);                    // 80024FA4
    lhu(ctx, A0, FP, -0x04);                    // 80024FA8
    subu(ctx, V0, V0, V1);                      // 80024FAC life - step
    sh(ctx, 0x80024FB0u, V0, FP, -0x0A);        // 80024FB0
    addu(ctx, A0, A0, V1);                      // 80024FB4 age + step
    {
        j(ctx);                                 // 80024FB8
        sh(ctx, 0x80024FBCu, A0, FP, -0x04);    // 80024FBC
        EP_GOTO(80027134);
    }
L_80024FC0:
    EP_BLOCK(80024FC0, 5, 5);
    lh(ctx, V1, SP, 0x20);                      // 80024FC0 scr_x
    nop(ctx);                                   // 80024FC4
    slti(ctx, V0, V1, -20);                     // 80024FC8
    {
        const bool t = bne(ctx, V0, ZERO);      // 80024FCC off the screen: kill ending
        addiu(ctx, V0, ZERO, -1);               // 80024FD0
        EP_BR(t, 800251B8, 0x80024FD4u);
    }
L_80024FD4:
    EP_BLOCK(80024FD4, 6, 6);
    lh(ctx, V0, GP, 0xF8);                      // 80024FD4 screen width
    nop(ctx);                                   // 80024FD8
    addiu(ctx, V0, V0, 20);                     // 80024FDC
    slt(ctx, V0, V0, V1);                       // 80024FE0
    {
        const bool t = bne(ctx, V0, ZERO);      // 80024FE4
        addiu(ctx, V0, ZERO, -1);               // 80024FE8
        EP_BR(t, 800251B8, 0x80024FECu);
    }
L_80024FEC:
    EP_BLOCK(80024FEC, 5, 5);
    lh(ctx, V1, SP, 0x22);                      // 80024FEC scr_y
    nop(ctx);                                   // 80024FF0
    slti(ctx, V0, V1, -20);                     // 80024FF4
    {
        const bool t = bne(ctx, V0, ZERO);      // 80024FF8
        addiu(ctx, V0, ZERO, -1);               // 80024FFC
        EP_BR(t, 800251B8, 0x80025000u);
    }
L_80025000:
    EP_BLOCK(80025000, 6, 6);
    lh(ctx, V0, GP, 0xE8);                      // 80025000 screen height
    nop(ctx);                                   // 80025004
    addiu(ctx, V0, V0, 20);                     // 80025008
    slt(ctx, V0, V0, V1);                       // 8002500C
    {
        const bool t = bne(ctx, V0, ZERO);      // 80025010
        addiu(ctx, V0, ZERO, -1);               // 80025014
        EP_BR(t, 800251B8, 0x80025018u);
    }
L_80025018:
    EP_BLOCK(80025018, 6, 6);
    lh(ctx, A1, SP, 0x24);                      // 80025018 d
    lui(ctx, V0, 0x1F80);                       // 8002501C
    sw(ctx, 0x80025020u, A1, SP, 0x78);         // 80025020 depth_word
    slti(ctx, V1, A1, 101);                     // 80025024
    {
        const bool t = bne(ctx, V1, ZERO);      // 80025028 too near: not drawn
        lh(ctx, V0, V0, 0xB4);                  // 8002502C
        EP_BR(t, 80025144, 0x80025030u);
    }
L_80025030:
    EP_BLOCK(80025030, 5, 5);
    nop(ctx);                                   // 80025030
    sll(ctx, V0, V0, 3);                        // 80025034 ordering table length x factor
    slt(ctx, V0, A1, V0);                       // 80025038
    {
        const bool t = beq(ctx, V0, ZERO);      // 8002503C too far: not drawn
        lh(ctx, V1, GP, 0x140);                 // 80025040
        EP_BR(t, 80025144, 0x80025044u);
    }
L_80025044:
    EP_BLOCK(80025044, 6, 6);
    addiu(ctx, A0, ZERO, 480);                  // 80025044
    mult(ctx, V1, A0);                          // 80025048
    mflo(ctx, V0);                              // 8002504C
    div(ctx, V0, A1);                           // 80025050 P x 480 / d
    {
        const bool t = bne(ctx, A1, ZERO);      // 80025054
        nop(ctx);                               // 80025058
        EP_BR(t, 80025060, 0x8002505Cu);
    }
L_8002505C:
    EP_BLOCK(8002505C, 1, 1);
    nop(ctx);                                   // 8002505C guard (zero divisor): never taken, runs on
L_80025060:
    EP_BLOCK(80025060, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80025060
    {
        const bool t = bne(ctx, A1, AT);        // 80025064
        lui(ctx, AT, 0x8000);                   // 80025068
        EP_BR(t, 80025078, 0x8002506Cu);
    }
L_8002506C:
    EP_BLOCK(8002506C, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 8002506C
        nop(ctx);                               // 80025070
        EP_BR(t, 80025078, 0x80025074u);
    }
L_80025074:
    EP_BLOCK(80025074, 1, 1);
    nop(ctx);                                   // 80025074 guard (overflow): never taken, runs on
L_80025078:
    EP_BLOCK(80025078, 9, 9);
    mflo(ctx, V0);                              // 80025078
    sll(ctx, V0, V0, 16);                       // 8002507C
    sra(ctx, S0, V0, 16);                       // 80025080 w
    addiu(ctx, A0, ZERO, 320);                  // 80025084
    mult(ctx, V1, A0);                          // 80025088
    mflo(ctx, V0);                              // 8002508C
    div(ctx, V0, A1);                           // 80025090 P x 320 / d
    {
        const bool t = bne(ctx, A1, ZERO);      // 80025094
        nop(ctx);                               // 80025098
        EP_BR(t, 800250A0, 0x8002509Cu);
    }
L_8002509C:
    EP_BLOCK(8002509C, 1, 1);
    nop(ctx);                                   // 8002509C guard (zero divisor): never taken, runs on
L_800250A0:
    EP_BLOCK(800250A0, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 800250A0
    {
        const bool t = bne(ctx, A1, AT);        // 800250A4
        lui(ctx, AT, 0x8000);                   // 800250A8
        EP_BR(t, 800250B8, 0x800250ACu);
    }
L_800250AC:
    EP_BLOCK(800250AC, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 800250AC
        nop(ctx);                               // 800250B0
        EP_BR(t, 800250B8, 0x800250B4u);
    }
L_800250B4:
    EP_BLOCK(800250B4, 1, 1);
    nop(ctx);                                   // 800250B4 guard (overflow): never taken, runs on
L_800250B8:
    EP_BLOCK(800250B8, 7, 7);
    mflo(ctx, V0);                              // 800250B8
    sll(ctx, V0, V0, 16);                       // 800250BC
    sra(ctx, S1, V0, 16);                       // 800250C0 h
    lh(ctx, V0, FP, -0x08);                     // 800250C4 param_a
    nop(ctx);                                   // 800250C8
    {
        const bool t = beq(ctx, V0, ZERO);      // 800250CC
        nop(ctx);                               // 800250D0
        EP_BR(t, 800250D8, 0x800250D4u);
    }
L_800250D4:
    EP_BLOCK(800250D4, 1, 1);
    subu(ctx, S0, ZERO, S0);                    // 800250D4 mirrored: w = -w
L_800250D8:
    EP_BLOCK(800250D8, 8, 8);
    lh(ctx, V0, SP, 0x20);                      // 800250D8 scr_x
    lh(ctx, V1, SP, 0x22);                      // 800250DC scr_y
    sra(ctx, A0, S0, 1);                        // 800250E0
    subu(ctx, A0, V0, A0);                      // 800250E4 x = scr_x - w / 2
    subu(ctx, A1, V1, S1);                      // 800250E8 y = scr_y - h
    move(ctx, A2, S0);                          // 800250EC
    {
        jal(ctx, 0x800250F0u);                  // 800250F0 rectangle
        move(ctx, A3, S1);                      // 800250F4
        EP_CALL(0x80012498u);
    }
L_800250F8:
    EP_BLOCK(800250F8, 10, 10);
    lh(ctx, V0, FP, -0x04);                     // 800250F8 age
    nop(ctx);                                   // 800250FC
    sra(ctx, V0, V0, 2);                        // 80025100
    sll(ctx, A0, V0, 4);                        // 80025104
    sll(ctx, V0, V0, 5);                        // 80025108
    addu(ctx, A0, A0, V0);                      // 8002510C U = frame x 48
    move(ctx, A1, ZERO);                        // 80025110
    addiu(ctx, A2, ZERO, 0x2F);                 // 80025114
    {
        jal(ctx, 0x80025118u);                  // 80025118
        addiu(ctx, A3, ZERO, 0x1F);             // 8002511C
        EP_CALL(0x80012624u);
    }
L_80025120:
    EP_BLOCK(80025120, 9, 9);
    lw(ctx, V0, SP, 0x78);                      // 80025120
    addiu(ctx, A0, ZERO, 7);                    // 80025124
    addiu(ctx, A1, ZERO, 3);                    // 80025128
    lui(ctx, A2, 0x00C0);                       // 8002512C
    ori(ctx, A2, A2, 0xC0C0);                   // 80025130 colour 0x00C0C0C0
    sra(ctx, V0, V0, 3);                        // 80025134
    sw(ctx, 0x80025138u, V0, SP, 0x10);         // 80025138
    {
        jal(ctx, 0x8002513Cu);                  // 8002513C finish and link
        addiu(ctx, A3, ZERO, 0x2E);             // 80025140
        EP_CALL(0x80012794u);
    }
L_80025144:
    EP_BLOCK(80025144, 4, 4);
    lw(ctx, V0, GP, 0x70);                      // 80025144 update step: pause flag
    nop(ctx);                                   // 80025148
    {
        const bool t = bne(ctx, V0, ZERO);      // 8002514C
        nop(ctx);                               // 80025150
        EP_BR(t, 80027134, 0x80025154u);
    }
L_80025154:
    EP_BLOCK(80025154, 20, 20);
    lw(ctx, V1, GP, 0x174);                     // 80025154 frame step
    lhu(ctx, V0, FP, -0x0A);                    // 80025158
    lhu(ctx, A0, FP, -0x04);                    // 8002515C
    subu(ctx, V0, V0, V1);                      // 80025160 life - step
    sh(ctx, 0x80025164u, V0, FP, -0x0A);        // 80025164
    addu(ctx, A0, A0, V1);                      // 80025168 age + step
    sh(ctx, 0x8002516Cu, A0, FP, -0x04);        // 8002516C
    sll(ctx, V0, V1, 2);                        // 80025170
    addu(ctx, V0, V0, V1);                      // 80025174
    sll(ctx, V1, V0, 2);                        // 80025178 20 x step
    lh(ctx, V0, FP, -0x08);                     // 8002517C param_a
    lw(ctx, A0, SP, 0x90);                      // 80025180 slot_ptr
    nop(ctx);                                   // 80025184
    lw(ctx, A1, A0, 0);                         // 80025188 pos_x
    nop(ctx);                                   // 8002518C
    nop(ctx);                                   // 80025190
    nop(ctx);                                   // 80025194
    nop(ctx);                                   // 80025198
    {
        const bool t = bne(ctx, V0, ZERO);      // 8002519C mirrored: towards +X
        nop(ctx);                               // 800251A0
        EP_BR(t, 800251AC, 0x800251A4u);
    }
L_800251A4:
    EP_BLOCK(800251A4, 2, 2);
    {
        j(ctx);                                 // 800251A4 else towards -X
        subu(ctx, A1, A1, V1);                  // 800251A8
        EP_GOTO(800251B0);
    }
L_800251AC:
    EP_BLOCK(800251AC, 1, 1);
    addu(ctx, A1, A1, V1);                      // 800251AC
L_800251B0:
    EP_BLOCK(800251B0, 2, 2);
    {
        j(ctx);                                 // 800251B0 pos_x +/- 20 x step
        sw(ctx, 0x800251B4u, A1, A0, 0);        // 800251B4
        EP_GOTO(80027134);
    }
L_800251B8:
    EP_BLOCK(800251B8, 2, 2);
    {
        j(ctx);                                 // 800251B8 off the screen: kill ending
        addiu(ctx, V0, ZERO, -1);               // 800251BC
        EP_GOTO(800257B0);
    }
L_800251C0:
    EP_BLOCK(800251C0, 5, 5);
    lh(ctx, V1, SP, 0x20);                      // 800251C0 scr_x
    nop(ctx);                                   // 800251C4
    slti(ctx, V0, V1, -20);                     // 800251C8
    {
        const bool t = bne(ctx, V0, ZERO);      // 800251CC off the screen: kill ending
        addiu(ctx, V0, ZERO, -1);               // 800251D0
        EP_BR(t, 800257B0, 0x800251D4u);
    }
L_800251D4:
    EP_BLOCK(800251D4, 6, 6);
    lh(ctx, V0, GP, 0xF8);                      // 800251D4 screen width
    nop(ctx);                                   // 800251D8
    addiu(ctx, V0, V0, 20);                     // 800251DC
    slt(ctx, V0, V0, V1);                       // 800251E0
    {
        const bool t = bne(ctx, V0, ZERO);      // 800251E4
        addiu(ctx, V0, ZERO, -1);               // 800251E8
        EP_BR(t, 800257B0, 0x800251ECu);
    }
L_800251EC:
    EP_BLOCK(800251EC, 5, 5);
    lh(ctx, V1, SP, 0x22);                      // 800251EC scr_y
    nop(ctx);                                   // 800251F0
    slti(ctx, V0, V1, -20);                     // 800251F4
    {
        const bool t = bne(ctx, V0, ZERO);      // 800251F8
        addiu(ctx, V0, ZERO, -1);               // 800251FC
        EP_BR(t, 800257B0, 0x80025200u);
    }
L_80025200:
    EP_BLOCK(80025200, 6, 6);
    lh(ctx, V0, GP, 0xE8);                      // 80025200 screen height
    nop(ctx);                                   // 80025204
    addiu(ctx, V0, V0, 20);                     // 80025208
    slt(ctx, V0, V0, V1);                       // 8002520C
    {
        const bool t = bne(ctx, V0, ZERO);      // 80025210
        addiu(ctx, V0, ZERO, -1);               // 80025214
        EP_BR(t, 800257B0, 0x80025218u);
    }
L_80025218:
    EP_BLOCK(80025218, 9, 9);
    nop(ctx);                                   // 80025218
    nop(ctx);                                   // 8002521C
    nop(ctx);                                   // 80025220
    lh(ctx, A1, SP, 0x24);                      // 80025224 d
    lui(ctx, V0, 0x1F80);                       // 80025228
    sw(ctx, 0x8002522Cu, A1, SP, 0x78);         // 8002522C depth_word
    slti(ctx, V1, A1, 101);                     // 80025230
    {
        const bool t = bne(ctx, V1, ZERO);      // 80025234 too near: not drawn
        lh(ctx, V0, V0, 0xB4);                  // 80025238
        EP_BR(t, 80025A3C, 0x8002523Cu);
    }
L_8002523C:
    EP_BLOCK(8002523C, 5, 5);
    nop(ctx);                                   // 8002523C
    sll(ctx, V0, V0, 3);                        // 80025240 ordering table length x factor
    slt(ctx, V0, A1, V0);                       // 80025244
    {
        const bool t = beq(ctx, V0, ZERO);      // 80025248 too far: not drawn
        nop(ctx);                               // 8002524C
        EP_BR(t, 80025A3C, 0x80025250u);
    }
L_80025250:
    EP_BLOCK(80025250, 11, 24);
    lh(ctx, T2, FP, -0x0A);                     // 80025250 life
    lh(ctx, V1, FP, -0x02);                     // 80025254 param_c
    sra(ctx, V0, T2, 1);                        // 80025258
    addiu(ctx, V0, V0, 40);                     // 8002525C
    mult(ctx, V0, V1);                          // 80025260
    mflo(ctx, V0);                              // 80025264
    lui(ctx, A0, 0x51EB);                       // 80025268
    ori(ctx, A0, A0, 0x851F);                   // 8002526C
    mult(ctx, V0, A0);                          // 80025270 / 100
    sra(ctx, V1, V0, 31);                       // 80025274
    mfhi(ctx, A0);                              // 80025278
    EP_CUT(8002527C);
L_8002527C:
    EP_SECTION_BLOCK(8002527C, 13);
    sra(ctx, A0, A0, 5);                        // 8002527C
    subu(ctx, A0, A0, V1);                      // 80025280
    lh(ctx, V1, GP, 0x140);                     // 80025284 P
    lh(ctx, A1, SP, 0x24);                      // 80025288 d
    mult(ctx, A0, V1);                          // 8002528C
    mflo(ctx, V0);                              // 80025290
    nop(ctx);                                   // 80025294
    nop(ctx);                                   // 80025298
    nop(ctx);                                   // 8002529C
    nop(ctx);                                   // 800252A0
    div(ctx, V0, A1);                           // 800252A4 q = t / d
    {
        const bool t = bne(ctx, A1, ZERO);      // 800252A8
        nop(ctx);                               // 800252AC
        EP_BR(t, 800252B4, 0x800252B0u);
    }
L_800252B0:
    EP_BLOCK(800252B0, 1, 1);
    nop(ctx);                                   // 800252B0 guard (zero divisor): never taken, runs on
L_800252B4:
    EP_BLOCK(800252B4, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 800252B4
    {
        const bool t = bne(ctx, A1, AT);        // 800252B8
        lui(ctx, AT, 0x8000);                   // 800252BC
        EP_BR(t, 800252CC, 0x800252C0u);
    }
L_800252C0:
    EP_BLOCK(800252C0, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 800252C0
        nop(ctx);                               // 800252C4
        EP_BR(t, 800252CC, 0x800252C8u);
    }
L_800252C8:
    EP_BLOCK(800252C8, 1, 1);
    nop(ctx);                                   // 800252C8 guard (overflow): never taken, runs on
L_800252CC:
    EP_BLOCK(800252CC, 5, 5);
    mflo(ctx, V0);                              // 800252CC
    sll(ctx, V0, V0, 16);                       // 800252D0
    sra(ctx, V0, V0, 16);                       // 800252D4
    {
        const bool t = bgez(ctx, V0);           // 800252D8 r: a negative quotient gives 0
        move(ctx, S1, V0);                      // 800252DC
        EP_BR(t, 800252E4, 0x800252E0u);
    }
L_800252E0:
    EP_BLOCK(800252E0, 1, 1);
    move(ctx, S1, ZERO);                        // 800252E0
L_800252E4:
    EP_BLOCK(800252E4, 21, 21);
    sw(ctx, 0x800252E4u, T2, SP, 0x80);         // 800252E4 life
    sll(ctx, V1, T2, 16);                       // 800252E8
    sw(ctx, 0x800252ECu, V1, SP, 0xA0);         // 800252EC life << 16
    sra(ctx, V1, T2, 1);                        // 800252F0
    sll(ctx, V1, V1, 16);                       // 800252F4
    sw(ctx, 0x800252F8u, V1, SP, 0xB0);         // 800252F8 (life >> 1) << 16
    lw(ctx, V0, SP, 0x78);                      // 800252FC depth_word
    lw(ctx, A0, SP, 0xB8);                      // 80025300 div360
    sll(ctx, V1, T2, 12);                       // 80025304 u = life << 12
    mult(ctx, V1, A0);                          // 80025308
    sra(ctx, A1, V1, 31);                       // 8002530C
    mfhi(ctx, A0);                              // 80025310
    addu(ctx, A0, A0, V1);                      // 80025314
    sra(ctx, A0, A0, 8);                        // 80025318
    subu(ctx, A0, A0, A1);                      // 8002531C
    sll(ctx, A0, A0, 16);                       // 80025320
    sra(ctx, S0, A0, 16);                       // 80025324 a = u / 360, 16 bits
    sra(ctx, V0, V0, 3);                        // 80025328
    sw(ctx, 0x8002532Cu, V0, SP, 0x78);         // 8002532C depth_word := d >> 3
    {
        jal(ctx, 0x80025330u);                  // 80025330
        move(ctx, A0, S0);                      // 80025334
        EP_CALL(0x8002DF78u);
    }
L_80025338:
    EP_BLOCK(80025338, 6, 9);
    mult(ctx, V0, S1);                          // 80025338
    lh(ctx, V1, SP, 0x20);                      // 8002533C scr_x
    mflo(ctx, V0);                              // 80025340
    sra(ctx, V0, V0, 12);                       // 80025344
    addu(ctx, S2, V1, V0);                      // 80025348 x0
    nop(ctx);                                   // 8002534C
    EP_CUT(80025350);
L_80025350:
    EP_SECTION_BLOCK(80025350, 3);
    nop(ctx);                                   // 80025350
    {
        jal(ctx, 0x80025354u);                  // 80025354
        move(ctx, A0, S0);                      // 80025358
        EP_CALL(0x8002DEA8u);
    }
L_8002535C:
    EP_BLOCK(8002535C, 7, 7);
    mult(ctx, V0, S1);                          // 8002535C
    lh(ctx, V1, SP, 0x22);                      // 80025360 scr_y
    mflo(ctx, V0);                              // 80025364
    sra(ctx, V0, V0, 12);                       // 80025368
    addu(ctx, S3, V1, V0);                      // 8002536C y0
    {
        jal(ctx, 0x80025370u);                  // 80025370
        addiu(ctx, A0, S0, -1024);              // 80025374
        EP_CALL(0x8002DF78u);
    }
L_80025378:
    EP_BLOCK(80025378, 7, 7);
    mult(ctx, V0, S1);                          // 80025378
    lh(ctx, V1, SP, 0x20);                      // 8002537C scr_x
    mflo(ctx, V0);                              // 80025380
    sra(ctx, V0, V0, 12);                       // 80025384
    addu(ctx, S4, V1, V0);                      // 80025388 x1
    {
        jal(ctx, 0x8002538Cu);                  // 8002538C
        addiu(ctx, A0, S0, -1024);              // 80025390
        EP_CALL(0x8002DEA8u);
    }
L_80025394:
    EP_BLOCK(80025394, 7, 7);
    mult(ctx, V0, S1);                          // 80025394
    lh(ctx, V1, SP, 0x22);                      // 80025398 scr_y
    mflo(ctx, V0);                              // 8002539C
    sra(ctx, V0, V0, 12);                       // 800253A0
    addu(ctx, S5, V1, V0);                      // 800253A4 y1
    {
        jal(ctx, 0x800253A8u);                  // 800253A8
        addiu(ctx, A0, S0, 1024);               // 800253AC
        EP_CALL(0x8002DF78u);
    }
L_800253B0:
    EP_BLOCK(800253B0, 7, 7);
    mult(ctx, V0, S1);                          // 800253B0
    lh(ctx, V1, SP, 0x20);                      // 800253B4 scr_x
    mflo(ctx, V0);                              // 800253B8
    sra(ctx, V0, V0, 12);                       // 800253BC
    addu(ctx, S6, V1, V0);                      // 800253C0 x2
    {
        jal(ctx, 0x800253C4u);                  // 800253C4
        addiu(ctx, A0, S0, 1024);               // 800253C8
        EP_CALL(0x8002DEA8u);
    }
L_800253CC:
    EP_BLOCK(800253CC, 8, 8);
    mult(ctx, V0, S1);                          // 800253CC
    lh(ctx, V1, SP, 0x22);                      // 800253D0 scr_y
    mflo(ctx, V0);                              // 800253D4
    sra(ctx, V0, V0, 12);                       // 800253D8
    addu(ctx, S7, V1, V0);                      // 800253DC y2
    sw(ctx, 0x800253E0u, S6, SP, 0x10);         // 800253E0 x2
    {
        jal(ctx, 0x800253E4u);                  // 800253E4
        addiu(ctx, A0, S0, 2048);               // 800253E8
        EP_CALL(0x8002DF78u);
    }
L_800253EC:
    EP_BLOCK(800253EC, 7, 7);
    mult(ctx, V0, S1);                          // 800253EC
    lh(ctx, V1, SP, 0x20);                      // 800253F0 scr_x
    mflo(ctx, V0);                              // 800253F4
    sra(ctx, V0, V0, 12);                       // 800253F8
    addu(ctx, S6, V1, V0);                      // 800253FC x3
    {
        jal(ctx, 0x80025400u);                  // 80025400
        addiu(ctx, A0, S0, 2048);               // 80025404
        EP_CALL(0x8002DEA8u);
    }
L_80025408:
    EP_BLOCK(80025408, 13, 13);
    mult(ctx, V0, S1);                          // 80025408
    lh(ctx, V1, SP, 0x22);                      // 8002540C scr_y
    mflo(ctx, V0);                              // 80025410
    sra(ctx, V0, V0, 12);                       // 80025414
    addu(ctx, V0, V1, V0);                      // 80025418 y3
    sw(ctx, 0x8002541Cu, V0, SP, 0x1C);         // 8002541C
    sw(ctx, 0x80025420u, S6, SP, 0x18);         // 80025420 x3
    sw(ctx, 0x80025424u, S7, SP, 0x14);         // 80025424 y2
    move(ctx, A0, S2);                          // 80025428
    move(ctx, A1, S3);                          // 8002542C
    move(ctx, A2, S4);                          // 80025430
    {
        jal(ctx, 0x80025434u);                  // 80025434 four corners
        move(ctx, A3, S5);                      // 80025438
        EP_CALL(0x8001255Cu);
    }
L_8002543C:
    EP_BLOCK(8002543C, 5, 5);
    addiu(ctx, A0, ZERO, 0x54);                 // 8002543C
    addiu(ctx, A1, ZERO, 0x2E);                 // 80025440
    addiu(ctx, A2, ZERO, 0x2F);                 // 80025444
    {
        jal(ctx, 0x80025448u);                  // 80025448 texture rectangle (84, 46) 47 x 39
        addiu(ctx, A3, ZERO, 0x27);             // 8002544C
        EP_CALL(0x80012624u);
    }
L_80025450:
    EP_BLOCK(80025450, 15, 15);
    lw(ctx, V0, SP, 0xA0);                      // 80025450 life << 16
    lw(ctx, V1, SP, 0xB0);                      // 80025454 (life >> 1) << 16
    sra(ctx, A2, V0, 19);                       // 80025458 R = life >> 3
    sra(ctx, A0, V0, 18);                       // 8002545C G = life >> 2
    sll(ctx, A0, A0, 8);                        // 80025460
    or_(ctx, A2, A2, A0);                       // 80025464
    sra(ctx, V1, V1, 16);                       // 80025468 B = life >> 1
    sll(ctx, V1, V1, 16);                       // 8002546C
    or_(ctx, A2, A2, V1);                       // 80025470
    addiu(ctx, A0, ZERO, 6);                    // 80025474
    addiu(ctx, A1, ZERO, 2);                    // 80025478
    addiu(ctx, A3, ZERO, 0x2E);                 // 8002547C
    lw(ctx, V0, SP, 0x78);                      // 80025480 d >> 3
    {
        j(ctx);                                 // 80025484 link call
        nop(ctx);                               // 80025488
        EP_GOTO(80025A30);
    }
L_8002548C:
    EP_BLOCK(8002548C, 5, 5);
    lh(ctx, V1, SP, 0x20);                      // 8002548C scr_x
    nop(ctx);                                   // 80025490
    slti(ctx, V0, V1, -20);                     // 80025494
    {
        const bool t = bne(ctx, V0, ZERO);      // 80025498 off the screen: kill ending
        addiu(ctx, V0, ZERO, -1);               // 8002549C
        EP_BR(t, 800257B0, 0x800254A0u);
    }
L_800254A0:
    EP_BLOCK(800254A0, 6, 6);
    lh(ctx, V0, GP, 0xF8);                      // 800254A0 screen width
    nop(ctx);                                   // 800254A4
    addiu(ctx, V0, V0, 20);                     // 800254A8
    slt(ctx, V0, V0, V1);                       // 800254AC
    {
        const bool t = bne(ctx, V0, ZERO);      // 800254B0
        addiu(ctx, V0, ZERO, -1);               // 800254B4
        EP_BR(t, 800257B0, 0x800254B8u);
    }
L_800254B8:
    EP_BLOCK(800254B8, 5, 5);
    lh(ctx, V1, SP, 0x22);                      // 800254B8 scr_y
    nop(ctx);                                   // 800254BC
    slti(ctx, V0, V1, -20);                     // 800254C0
    {
        const bool t = bne(ctx, V0, ZERO);      // 800254C4
        addiu(ctx, V0, ZERO, -1);               // 800254C8
        EP_BR(t, 800257B0, 0x800254CCu);
    }
L_800254CC:
    EP_BLOCK(800254CC, 6, 6);
    lh(ctx, V0, GP, 0xE8);                      // 800254CC screen height
    nop(ctx);                                   // 800254D0
    addiu(ctx, V0, V0, 20);                     // 800254D4
    slt(ctx, V0, V0, V1);                       // 800254D8
    {
        const bool t = bne(ctx, V0, ZERO);      // 800254DC
        addiu(ctx, V0, ZERO, -1);               // 800254E0
        EP_BR(t, 800257B0, 0x800254E4u);
    }
L_800254E4:
    EP_BLOCK(800254E4, 6, 6);
    lh(ctx, A1, SP, 0x24);                      // 800254E4 d
    lui(ctx, V0, 0x1F80);                       // 800254E8
    sw(ctx, 0x800254ECu, A1, SP, 0x78);         // 800254EC depth_word
    slti(ctx, V1, A1, 101);                     // 800254F0
    {
        const bool t = bne(ctx, V1, ZERO);      // 800254F4 too near: not drawn
        lh(ctx, V0, V0, 0xB4);                  // 800254F8
        EP_BR(t, 80025A3C, 0x800254FCu);
    }
L_800254FC:
    EP_BLOCK(800254FC, 5, 5);
    nop(ctx);                                   // 800254FC
    sll(ctx, V0, V0, 3);                        // 80025500 ordering table length x factor
    slt(ctx, V0, A1, V0);                       // 80025504
    {
        const bool t = beq(ctx, V0, ZERO);      // 80025508 too far: not drawn
        nop(ctx);                               // 8002550C
        EP_BR(t, 80025A3C, 0x80025510u);
    }
L_80025510:
    EP_BLOCK(80025510, 26, 26);
    lh(ctx, T2, FP, -0x0A);                     // 80025510 life
    lh(ctx, V1, FP, -0x02);                     // 80025514 param_c
    sra(ctx, V0, T2, 1);                        // 80025518
    addiu(ctx, V0, V0, 40);                     // 8002551C
    mult(ctx, V0, V1);                          // 80025520
    mflo(ctx, V0);                              // 80025524
    lui(ctx, A0, 0x51EB);                       // 80025528
    ori(ctx, A0, A0, 0x851F);                   // 8002552C
    mult(ctx, V0, A0);                          // 80025530 / 100
    sra(ctx, V1, V0, 31);                       // 80025534
    mfhi(ctx, A0);                              // 80025538
    sra(ctx, A0, A0, 5);                        // 8002553C
    subu(ctx, A0, A0, V1);                      // 80025540
    lh(ctx, V1, GP, 0x140);                     // 80025544 P
    lh(ctx, A1, SP, 0x24);                      // 80025548 d
    mult(ctx, A0, V1);                          // 8002554C
    mflo(ctx, V0);                              // 80025550
    sw(ctx, 0x80025554u, T2, SP, 0x80);         // 80025554 life
    sll(ctx, V1, T2, 16);                       // 80025558
    sw(ctx, 0x8002555Cu, V1, SP, 0xC0);         // 8002555C life << 16
    sra(ctx, V1, T2, 1);                        // 80025560
    sll(ctx, V1, V1, 16);                       // 80025564
    sw(ctx, 0x80025568u, V1, SP, 0xD0);         // 80025568 (life >> 1) << 16
    div(ctx, V0, A1);                           // 8002556C q = t / d
    {
        const bool t = bne(ctx, A1, ZERO);      // 80025570
        nop(ctx);                               // 80025574
        EP_BR(t, 8002557C, 0x80025578u);
    }
L_80025578:
    EP_BLOCK(80025578, 1, 1);
    nop(ctx);                                   // 80025578 guard (zero divisor): never taken, runs on
L_8002557C:
    EP_BLOCK(8002557C, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 8002557C
    {
        const bool t = bne(ctx, A1, AT);        // 80025580
        lui(ctx, AT, 0x8000);                   // 80025584
        EP_BR(t, 80025594, 0x80025588u);
    }
L_80025588:
    EP_BLOCK(80025588, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 80025588
        nop(ctx);                               // 8002558C
        EP_BR(t, 80025594, 0x80025590u);
    }
L_80025590:
    EP_BLOCK(80025590, 1, 1);
    nop(ctx);                                   // 80025590 guard (overflow): never taken, runs on
L_80025594:
    EP_BLOCK(80025594, 5, 5);
    mflo(ctx, V0);                              // 80025594
    sll(ctx, V0, V0, 16);                       // 80025598
    sra(ctx, V0, V0, 16);                       // 8002559C
    {
        const bool t = bltz(ctx, V0);           // 800255A0 r: a negative quotient gives 0
        nop(ctx);                               // 800255A4
        EP_BR(t, 800255B0, 0x800255A8u);
    }
L_800255A8:
    EP_BLOCK(800255A8, 2, 2);
    {
        j(ctx);                                 // 800255A8
        move(ctx, S1, V0);                      // 800255AC
        EP_GOTO(800255B4);
    }
L_800255B0:
    EP_BLOCK(800255B0, 1, 1);
    move(ctx, S1, ZERO);                        // 800255B0
L_800255B4:
    EP_BLOCK(800255B4, 15, 15);
    lw(ctx, V0, SP, 0x78);                      // 800255B4 depth_word
    lw(ctx, A0, SP, 0xB8);                      // 800255B8 div360
    sll(ctx, V1, T2, 12);                       // 800255BC u = life << 12
    mult(ctx, V1, A0);                          // 800255C0
    sra(ctx, A1, V1, 31);                       // 800255C4
    mfhi(ctx, A0);                              // 800255C8
    addu(ctx, A0, A0, V1);                      // 800255CC
    sra(ctx, A0, A0, 8);                        // 800255D0
    subu(ctx, A0, A0, A1);                      // 800255D4
    sll(ctx, A0, A0, 16);                       // 800255D8
    sra(ctx, S0, A0, 16);                       // 800255DC a = u / 360, 16 bits
    sra(ctx, V0, V0, 3);                        // 800255E0
    sw(ctx, 0x800255E4u, V0, SP, 0x78);         // 800255E4 depth_word := d >> 3
    {
        jal(ctx, 0x800255E8u);                  // 800255E8
        move(ctx, A0, S0);                      // 800255EC
        EP_CALL(0x8002DF78u);
    }
L_800255F0:
    EP_BLOCK(800255F0, 7, 7);
    mult(ctx, V0, S1);                          // 800255F0
    lh(ctx, V1, SP, 0x20);                      // 800255F4 scr_x
    mflo(ctx, V0);                              // 800255F8
    sra(ctx, V0, V0, 12);                       // 800255FC
    addu(ctx, S2, V1, V0);                      // 80025600 x0
    {
        jal(ctx, 0x80025604u);                  // 80025604
        move(ctx, A0, S0);                      // 80025608
        EP_CALL(0x8002DEA8u);
    }
L_8002560C:
    EP_BLOCK(8002560C, 7, 7);
    mult(ctx, V0, S1);                          // 8002560C
    lh(ctx, V1, SP, 0x22);                      // 80025610 scr_y
    mflo(ctx, V0);                              // 80025614
    sra(ctx, V0, V0, 12);                       // 80025618
    addu(ctx, S3, V1, V0);                      // 8002561C y0
    {
        jal(ctx, 0x80025620u);                  // 80025620
        addiu(ctx, A0, S0, -1024);              // 80025624
        EP_CALL(0x8002DF78u);
    }
L_80025628:
    EP_BLOCK(80025628, 7, 7);
    mult(ctx, V0, S1);                          // 80025628
    lh(ctx, V1, SP, 0x20);                      // 8002562C scr_x
    mflo(ctx, V0);                              // 80025630
    sra(ctx, V0, V0, 12);                       // 80025634
    addu(ctx, S4, V1, V0);                      // 80025638 x1
    {
        jal(ctx, 0x8002563Cu);                  // 8002563C
        addiu(ctx, A0, S0, -1024);              // 80025640
        EP_CALL(0x8002DEA8u);
    }
L_80025644:
    EP_BLOCK(80025644, 7, 7);
    mult(ctx, V0, S1);                          // 80025644
    lh(ctx, V1, SP, 0x22);                      // 80025648 scr_y
    mflo(ctx, V0);                              // 8002564C
    sra(ctx, V0, V0, 12);                       // 80025650
    addu(ctx, S5, V1, V0);                      // 80025654 y1
    {
        jal(ctx, 0x80025658u);                  // 80025658
        addiu(ctx, A0, S0, 1024);               // 8002565C
        EP_CALL(0x8002DF78u);
    }
L_80025660:
    EP_BLOCK(80025660, 7, 7);
    mult(ctx, V0, S1);                          // 80025660
    lh(ctx, V1, SP, 0x20);                      // 80025664 scr_x
    mflo(ctx, V0);                              // 80025668
    sra(ctx, V0, V0, 12);                       // 8002566C
    addu(ctx, S6, V1, V0);                      // 80025670 x2
    {
        jal(ctx, 0x80025674u);                  // 80025674
        addiu(ctx, A0, S0, 1024);               // 80025678
        EP_CALL(0x8002DEA8u);
    }
L_8002567C:
    EP_BLOCK(8002567C, 8, 8);
    mult(ctx, V0, S1);                          // 8002567C
    lh(ctx, V1, SP, 0x22);                      // 80025680 scr_y
    mflo(ctx, V0);                              // 80025684
    sra(ctx, V0, V0, 12);                       // 80025688
    addu(ctx, S7, V1, V0);                      // 8002568C y2
    sw(ctx, 0x80025690u, S6, SP, 0x10);         // 80025690 x2
    {
        jal(ctx, 0x80025694u);                  // 80025694
        addiu(ctx, A0, S0, 2048);               // 80025698
        EP_CALL(0x8002DF78u);
    }
L_8002569C:
    EP_BLOCK(8002569C, 7, 7);
    mult(ctx, V0, S1);                          // 8002569C
    lh(ctx, V1, SP, 0x20);                      // 800256A0 scr_x
    mflo(ctx, V0);                              // 800256A4
    sra(ctx, V0, V0, 12);                       // 800256A8
    addu(ctx, S6, V1, V0);                      // 800256AC x3
    {
        jal(ctx, 0x800256B0u);                  // 800256B0
        addiu(ctx, A0, S0, 2048);               // 800256B4
        EP_CALL(0x8002DEA8u);
    }
L_800256B8:
    EP_BLOCK(800256B8, 13, 13);
    mult(ctx, V0, S1);                          // 800256B8
    lh(ctx, V1, SP, 0x22);                      // 800256BC scr_y
    mflo(ctx, V0);                              // 800256C0
    sra(ctx, V0, V0, 12);                       // 800256C4
    addu(ctx, V0, V1, V0);                      // 800256C8 y3
    sw(ctx, 0x800256CCu, V0, SP, 0x1C);         // 800256CC
    sw(ctx, 0x800256D0u, S6, SP, 0x18);         // 800256D0 x3
    sw(ctx, 0x800256D4u, S7, SP, 0x14);         // 800256D4 y2
    move(ctx, A0, S2);                          // 800256D8
    move(ctx, A1, S3);                          // 800256DC
    move(ctx, A2, S4);                          // 800256E0
    {
        jal(ctx, 0x800256E4u);                  // 800256E4 four corners
        move(ctx, A3, S5);                      // 800256E8
        EP_CALL(0x8001255Cu);
    }
L_800256EC:
    EP_BLOCK(800256EC, 5, 5);
    addiu(ctx, A0, ZERO, 0x54);                 // 800256EC
    addiu(ctx, A1, ZERO, 0x2E);                 // 800256F0
    addiu(ctx, A2, ZERO, 0x2F);                 // 800256F4
    {
        jal(ctx, 0x800256F8u);                  // 800256F8 texture rectangle (84, 46) 47 x 39
        addiu(ctx, A3, ZERO, 0x27);             // 800256FC
        EP_CALL(0x80012624u);
    }
L_80025700:
    EP_BLOCK(80025700, 22, 22);
    lw(ctx, V0, SP, 0xC0);                      // 80025700 life << 16
    lw(ctx, V1, SP, 0xD0);                      // 80025704 (life >> 1) << 16
    sra(ctx, A2, V0, 19);                       // 80025708 R = life >> 3
    sra(ctx, A0, V0, 18);                       // 8002570C G = life >> 2
    sll(ctx, A0, A0, 8);                        // 80025710
    or_(ctx, A2, A2, A0);                       // 80025714
    sra(ctx, V1, V1, 16);                       // 80025718 B = life >> 1
    sll(ctx, V1, V1, 16);                       // 8002571C
    or_(ctx, A2, A2, V1);                       // 80025720
    addiu(ctx, A0, ZERO, 6);                    // 80025724
    addiu(ctx, A1, ZERO, 1);                    // 80025728
    addiu(ctx, A3, ZERO, 0x2E);                 // 8002572C
    lw(ctx, V0, SP, 0x78);                      // 80025730 d >> 3
    nop(ctx);                                   // 80025734
    nop(ctx);                                   // 80025738
    nop(ctx);                                   // 8002573C
    nop(ctx);                                   // 80025740
    nop(ctx);                                   // 80025744
    nop(ctx);                                   // 80025748
    nop(ctx);                                   // 8002574C
    {
        j(ctx);                                 // 80025750 link call
        nop(ctx);                               // 80025754
        EP_GOTO(80025A30);
    }
L_80025758:
    EP_BLOCK(80025758, 5, 5);
    lh(ctx, V1, SP, 0x20);                      // 80025758 scr_x
    nop(ctx);                                   // 8002575C
    slti(ctx, V0, V1, -20);                     // 80025760
    {
        const bool t = bne(ctx, V0, ZERO);      // 80025764 off the screen: kill ending
        addiu(ctx, V0, ZERO, -1);               // 80025768
        EP_BR(t, 800257B0, 0x8002576Cu);
    }
L_8002576C:
    EP_BLOCK(8002576C, 6, 6);
    lh(ctx, V0, GP, 0xF8);                      // 8002576C screen width
    nop(ctx);                                   // 80025770
    addiu(ctx, V0, V0, 20);                     // 80025774
    slt(ctx, V0, V0, V1);                       // 80025778
    {
        const bool t = bne(ctx, V0, ZERO);      // 8002577C
        addiu(ctx, V0, ZERO, -1);               // 80025780
        EP_BR(t, 800257B0, 0x80025784u);
    }
L_80025784:
    EP_BLOCK(80025784, 5, 5);
    lh(ctx, V1, SP, 0x22);                      // 80025784 scr_y
    nop(ctx);                                   // 80025788
    slti(ctx, V0, V1, -20);                     // 8002578C
    {
        const bool t = bne(ctx, V0, ZERO);      // 80025790
        addiu(ctx, V0, ZERO, -1);               // 80025794
        EP_BR(t, 800257B0, 0x80025798u);
    }
L_80025798:
    EP_BLOCK(80025798, 6, 6);
    lh(ctx, V0, GP, 0xE8);                      // 80025798 screen height
    nop(ctx);                                   // 8002579C
    addiu(ctx, V0, V0, 20);                     // 800257A0
    slt(ctx, V0, V0, V1);                       // 800257A4
    {
        const bool t = beq(ctx, V0, ZERO);      // 800257A8 on screen: over the kill ending
        addiu(ctx, V0, ZERO, -1);               // 800257AC
        EP_BR(t, 800257B8, 0x800257B0u);
    }
    EP_CUT(800257B0);
L_800257B0:
    EP_BLOCK(800257B0, 2, 2);
    {
        j(ctx);                                 // 800257B0 kill ending: life := v0 (-1)
        sh(ctx, 0x800257B4u, V0, FP, -0x0A);    // 800257B4
        EP_GOTO(80027134);
    }
    EP_CUT(800257B8);
L_800257B8:
    EP_BLOCK(800257B8, 6, 6);
    lh(ctx, A1, SP, 0x24);                      // 800257B8 d
    lui(ctx, V0, 0x1F80);                       // 800257BC
    sw(ctx, 0x800257C0u, A1, SP, 0x78);         // 800257C0 depth_word
    slti(ctx, V1, A1, 101);                     // 800257C4
    {
        const bool t = bne(ctx, V1, ZERO);      // 800257C8 too near: not drawn
        lh(ctx, V0, V0, 0xB4);                  // 800257CC
        EP_BR(t, 80025A3C, 0x800257D0u);
    }
L_800257D0:
    EP_BLOCK(800257D0, 5, 5);
    nop(ctx);                                   // 800257D0
    sll(ctx, V0, V0, 3);                        // 800257D4 ordering table length x factor
    slt(ctx, V0, A1, V0);                       // 800257D8
    {
        const bool t = beq(ctx, V0, ZERO);      // 800257DC too far: not drawn
        nop(ctx);                               // 800257E0
        EP_BR(t, 80025A3C, 0x800257E4u);
    }
L_800257E4:
    EP_BLOCK(800257E4, 26, 26);
    lh(ctx, T2, FP, -0x0A);                     // 800257E4 life
    lh(ctx, V1, FP, -0x02);                     // 800257E8 param_c
    sra(ctx, V0, T2, 1);                        // 800257EC
    addiu(ctx, V0, V0, 40);                     // 800257F0
    mult(ctx, V0, V1);                          // 800257F4
    mflo(ctx, V0);                              // 800257F8
    lui(ctx, A0, 0x51EB);                       // 800257FC
    ori(ctx, A0, A0, 0x851F);                   // 80025800
    mult(ctx, V0, A0);                          // 80025804 / 100
    sra(ctx, V1, V0, 31);                       // 80025808
    mfhi(ctx, A0);                              // 8002580C
    sra(ctx, A0, A0, 5);                        // 80025810
    subu(ctx, A0, A0, V1);                      // 80025814
    lh(ctx, V1, GP, 0x140);                     // 80025818 P
    lh(ctx, A1, SP, 0x24);                      // 8002581C d
    mult(ctx, A0, V1);                          // 80025820
    mflo(ctx, V0);                              // 80025824
    sw(ctx, 0x80025828u, T2, SP, 0x80);         // 80025828 life
    sll(ctx, V1, T2, 16);                       // 8002582C
    sw(ctx, 0x80025830u, V1, SP, 0xD8);         // 80025830 life << 16
    sra(ctx, V1, T2, 1);                        // 80025834
    sw(ctx, 0x80025838u, V1, SP, 0xE0);         // 80025838 life >> 1
    nop(ctx);                                   // 8002583C
    div(ctx, V0, A1);                           // 80025840 q = t / d
    {
        const bool t = bne(ctx, A1, ZERO);      // 80025844
        nop(ctx);                               // 80025848
        EP_BR(t, 80025850, 0x8002584Cu);
    }
L_8002584C:
    EP_BLOCK(8002584C, 1, 1);
    nop(ctx);                                   // 8002584C guard (zero divisor): never taken, runs on
L_80025850:
    EP_BLOCK(80025850, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80025850
    {
        const bool t = bne(ctx, A1, AT);        // 80025854
        lui(ctx, AT, 0x8000);                   // 80025858
        EP_BR(t, 80025868, 0x8002585Cu);
    }
L_8002585C:
    EP_BLOCK(8002585C, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 8002585C
        nop(ctx);                               // 80025860
        EP_BR(t, 80025868, 0x80025864u);
    }
L_80025864:
    EP_BLOCK(80025864, 1, 1);
    nop(ctx);                                   // 80025864 guard (overflow): never taken, runs on
L_80025868:
    EP_BLOCK(80025868, 5, 5);
    mflo(ctx, V0);                              // 80025868
    sll(ctx, V0, V0, 16);                       // 8002586C
    sra(ctx, V0, V0, 16);                       // 80025870
    {
        const bool t = bgez(ctx, V0);           // 80025874 r: a negative quotient gives 0
        move(ctx, S1, V0);                      // 80025878
        EP_BR(t, 80025894, 0x8002587Cu);
    }
L_8002587C:
    EP_BLOCK(8002587C, 6, 6);
    move(ctx, S1, ZERO);                        // 8002587C
    nop(ctx);                                   // 80025880
    nop(ctx);                                   // 80025884
    nop(ctx);                                   // 80025888
    nop(ctx);                                   // 8002588C
    nop(ctx);                                   // 80025890
L_80025894:
    EP_BLOCK(80025894, 1, 17);
    lh(ctx, T2, FP, -0x0A);                     // 80025894 life
    EP_CUT(80025898);
L_80025898:
    EP_SECTION_BLOCK(80025898, 16);
    lw(ctx, A0, SP, 0xB8);                      // 80025898 div360
    nop(ctx);                                   // 8002589C
    sll(ctx, V1, T2, 12);                       // 800258A0 u = life << 12
    mult(ctx, V1, A0);                          // 800258A4
    sra(ctx, A1, V1, 31);                       // 800258A8
    mfhi(ctx, A0);                              // 800258AC
    addu(ctx, A0, A0, V1);                      // 800258B0
    sra(ctx, A0, A0, 8);                        // 800258B4
    subu(ctx, A0, A0, A1);                      // 800258B8
    sll(ctx, A0, A0, 16);                       // 800258BC
    sra(ctx, S0, A0, 16);                       // 800258C0 a = u / 360, 16 bits
    lw(ctx, V0, SP, 0x78);                      // 800258C4
    sra(ctx, V0, V0, 3);                        // 800258C8
    sw(ctx, 0x800258CCu, V0, SP, 0x78);         // 800258CC depth_word := d >> 3
    {
        jal(ctx, 0x800258D0u);                  // 800258D0
        move(ctx, A0, S0);                      // 800258D4
        EP_CALL(0x8002DF78u);
    }
L_800258D8:
    EP_BLOCK(800258D8, 9, 9);
    mult(ctx, V0, S1);                          // 800258D8
    lh(ctx, V1, SP, 0x20);                      // 800258DC scr_x
    mflo(ctx, V0);                              // 800258E0
    sra(ctx, V0, V0, 12);                       // 800258E4
    addu(ctx, S2, V1, V0);                      // 800258E8 x0
    nop(ctx);                                   // 800258EC
    nop(ctx);                                   // 800258F0
    {
        jal(ctx, 0x800258F4u);                  // 800258F4
        move(ctx, A0, S0);                      // 800258F8
        EP_CALL(0x8002DEA8u);
    }
L_800258FC:
    EP_BLOCK(800258FC, 7, 7);
    mult(ctx, V0, S1);                          // 800258FC
    lh(ctx, V1, SP, 0x22);                      // 80025900 scr_y
    mflo(ctx, V0);                              // 80025904
    sra(ctx, V0, V0, 12);                       // 80025908
    addu(ctx, S3, V1, V0);                      // 8002590C y0
    {
        jal(ctx, 0x80025910u);                  // 80025910
        addiu(ctx, A0, S0, -1024);              // 80025914
        EP_CALL(0x8002DF78u);
    }
L_80025918:
    EP_BLOCK(80025918, 7, 7);
    mult(ctx, V0, S1);                          // 80025918
    lh(ctx, V1, SP, 0x20);                      // 8002591C scr_x
    mflo(ctx, V0);                              // 80025920
    sra(ctx, V0, V0, 12);                       // 80025924
    addu(ctx, S4, V1, V0);                      // 80025928 x1
    {
        jal(ctx, 0x8002592Cu);                  // 8002592C
        addiu(ctx, A0, S0, -1024);              // 80025930
        EP_CALL(0x8002DEA8u);
    }
L_80025934:
    EP_BLOCK(80025934, 7, 7);
    mult(ctx, V0, S1);                          // 80025934
    lh(ctx, V1, SP, 0x22);                      // 80025938 scr_y
    mflo(ctx, V0);                              // 8002593C
    sra(ctx, V0, V0, 12);                       // 80025940
    addu(ctx, S5, V1, V0);                      // 80025944 y1
    {
        jal(ctx, 0x80025948u);                  // 80025948
        addiu(ctx, A0, S0, 1024);               // 8002594C
        EP_CALL(0x8002DF78u);
    }
L_80025950:
    EP_BLOCK(80025950, 7, 7);
    mult(ctx, V0, S1);                          // 80025950
    lh(ctx, V1, SP, 0x20);                      // 80025954 scr_x
    mflo(ctx, V0);                              // 80025958
    sra(ctx, V0, V0, 12);                       // 8002595C
    addu(ctx, S6, V1, V0);                      // 80025960 x2
    {
        jal(ctx, 0x80025964u);                  // 80025964
        addiu(ctx, A0, S0, 1024);               // 80025968
        EP_CALL(0x8002DEA8u);
    }
L_8002596C:
    EP_BLOCK(8002596C, 8, 8);
    mult(ctx, V0, S1);                          // 8002596C
    lh(ctx, V1, SP, 0x22);                      // 80025970 scr_y
    mflo(ctx, V0);                              // 80025974
    sra(ctx, V0, V0, 12);                       // 80025978
    addu(ctx, S7, V1, V0);                      // 8002597C y2
    sw(ctx, 0x80025980u, S6, SP, 0x10);         // 80025980 x2
    {
        jal(ctx, 0x80025984u);                  // 80025984
        addiu(ctx, A0, S0, 2048);               // 80025988
        EP_CALL(0x8002DF78u);
    }
L_8002598C:
    EP_BLOCK(8002598C, 7, 7);
    mult(ctx, V0, S1);                          // 8002598C
    lh(ctx, V1, SP, 0x20);                      // 80025990 scr_x
    mflo(ctx, V0);                              // 80025994
    sra(ctx, V0, V0, 12);                       // 80025998
    addu(ctx, S6, V1, V0);                      // 8002599C x3
    {
        jal(ctx, 0x800259A0u);                  // 800259A0
        addiu(ctx, A0, S0, 2048);               // 800259A4
        EP_CALL(0x8002DEA8u);
    }
L_800259A8:
    EP_BLOCK(800259A8, 13, 13);
    mult(ctx, V0, S1);                          // 800259A8
    lh(ctx, V1, SP, 0x22);                      // 800259AC scr_y
    mflo(ctx, V0);                              // 800259B0
    sra(ctx, V0, V0, 12);                       // 800259B4
    addu(ctx, V0, V1, V0);                      // 800259B8 y3
    sw(ctx, 0x800259BCu, V0, SP, 0x1C);         // 800259BC
    sw(ctx, 0x800259C0u, S6, SP, 0x18);         // 800259C0 x3
    sw(ctx, 0x800259C4u, S7, SP, 0x14);         // 800259C4 y2
    move(ctx, A0, S2);                          // 800259C8
    move(ctx, A1, S3);                          // 800259CC
    move(ctx, A2, S4);                          // 800259D0
    {
        jal(ctx, 0x800259D4u);                  // 800259D4 four corners
        move(ctx, A3, S5);                      // 800259D8
        EP_CALL(0x8001255Cu);
    }
L_800259DC:
    EP_BLOCK(800259DC, 5, 5);
    addiu(ctx, A0, ZERO, 0x54);                 // 800259DC
    addiu(ctx, A1, ZERO, 0x2E);                 // 800259E0
    addiu(ctx, A2, ZERO, 0x2F);                 // 800259E4
    {
        jal(ctx, 0x800259E8u);                  // 800259E8 texture rectangle (84, 46) 47 x 39
        addiu(ctx, A3, ZERO, 0x27);             // 800259EC
        EP_CALL(0x80012624u);
    }
L_800259F0:
    EP_BLOCK(800259F0, 16, 16);
    lw(ctx, V0, SP, 0xD8);                      // 800259F0 life << 16
    lw(ctx, A2, SP, 0xE0);                      // 800259F4 R = life >> 1
    sra(ctx, A0, V0, 18);                       // 800259F8 G = life >> 2
    sll(ctx, A0, A0, 8);                        // 800259FC
    or_(ctx, A2, A2, A0);                       // 80025A00
    sra(ctx, V1, V0, 20);                       // 80025A04 B = life >> 4
    sll(ctx, V1, V1, 16);                       // 80025A08
    or_(ctx, A2, A2, V1);                       // 80025A0C
    addiu(ctx, A0, ZERO, 6);                    // 80025A10
    addiu(ctx, A1, ZERO, 1);                    // 80025A14
    addiu(ctx, A3, ZERO, 0x2E);                 // 80025A18
    nop(ctx);                                   // 80025A1C
    nop(ctx);                                   // 80025A20
    nop(ctx);                                   // 80025A24
    nop(ctx);                                   // 80025A28
    lw(ctx, V0, SP, 0x78);                      // 80025A2C d >> 3; on into the link call
    EP_CUT(80025A30);
L_80025A30:
    EP_BLOCK(80025A30, 3, 3);
    sra(ctx, V0, V0, 3);                        // 80025A30 link call: ordering-table index d >> 6
    {
        jal(ctx, 0x80025A34u);                  // 80025A34 finish and link
        sw(ctx, 0x80025A38u, V0, SP, 0x10);     // 80025A38
        EP_CALL(0x80012794u);
    }
    EP_CUT(80025A3C);
L_80025A3C:
    EP_BLOCK(80025A3C, 4, 4);
    lw(ctx, V0, GP, 0x70);                      // 80025A3C pause flag
    nop(ctx);                                   // 80025A40
    {
        const bool t = bne(ctx, V0, ZERO);      // 80025A44 paused: next slot
        nop(ctx);                               // 80025A48
        EP_BR(t, 80027134, 0x80025A4Cu);
    }
L_80025A4C:
    EP_BLOCK(80025A4C, 13, 13);
    lh(ctx, V1, FP, -0x06);                     // 80025A4C param_b
    lw(ctx, V0, FP, -0x12);                     // 80025A50 pos_y
    nop(ctx);                                   // 80025A54
    addu(ctx, V0, V0, V1);                      // 80025A58
    sw(ctx, 0x80025A5Cu, V0, FP, -0x12);        // 80025A5C
    lw(ctx, V1, GP, 0x174);                     // 80025A60 frame step
    lh(ctx, V0, FP, -0x08);                     // 80025A64 param_a
    lhu(ctx, A0, FP, -0x0A);                    // 80025A68 life
    mult(ctx, V0, V1);                          // 80025A6C
    mflo(ctx, V0);                              // 80025A70
    subu(ctx, V0, A0, V0);                      // 80025A74
    {
        j(ctx);                                 // 80025A78 life -= param_a x frame step
        sh(ctx, 0x80025A7Cu, V0, FP, -0x0A);    // 80025A7C
        EP_GOTO(80027134);
    }
L_80025A80:
    EP_BLOCK(80025A80, 4, 4);
    lw(ctx, V0, GP, 0x70);                      // 80025A80 pause flag
    nop(ctx);                                   // 80025A84
    {
        const bool t = bne(ctx, V0, ZERO);      // 80025A88
        nop(ctx);                               // 80025A8C
        EP_BR(t, 80025AA0, 0x80025A90u);
    }
L_80025A90:
    EP_BLOCK(80025A90, 4, 4);
    lhu(ctx, V0, FP, -0x0A);                    // 80025A90 life - 1
    nop(ctx);                                   // 80025A94
    addiu(ctx, V0, V0, -1);                     // 80025A98
    sh(ctx, 0x80025A9Cu, V0, FP, -0x0A);        // 80025A9C
L_80025AA0:
    EP_BLOCK(80025AA0, 4, 4);
    lh(ctx, V0, FP, -0x0A);                     // 80025AA0
    nop(ctx);                                   // 80025AA4
    {
        const bool t = bltz(ctx, V0);           // 80025AA8
        lhu(ctx, V0, SP, 0x24);                 // 80025AAC
        EP_BR(t, 80027134, 0x80025AB0u);
    }
L_80025AB0:
    EP_BLOCK(80025AB0, 7, 7);
    nop(ctx);                                   // 80025AB0
    addiu(ctx, V0, V0, -60);                    // 80025AB4 z' = scr_z - 60
    lh(ctx, V1, SP, 0x20);                      // 80025AB8 scr_x
    sh(ctx, 0x80025ABCu, V0, SP, 0x24);         // 80025ABC
    slti(ctx, V0, V1, -39);                     // 80025AC0
    {
        const bool t = bne(ctx, V0, ZERO);      // 80025AC4
        nop(ctx);                               // 80025AC8
        EP_BR(t, 80027134, 0x80025ACCu);
    }
L_80025ACC:
    EP_BLOCK(80025ACC, 6, 6);
    lh(ctx, V0, GP, 0xF8);                      // 80025ACC screen width
    nop(ctx);                                   // 80025AD0
    addiu(ctx, V0, V0, 40);                     // 80025AD4
    slt(ctx, V0, V1, V0);                       // 80025AD8
    {
        const bool t = beq(ctx, V0, ZERO);      // 80025ADC
        nop(ctx);                               // 80025AE0
        EP_BR(t, 80027134, 0x80025AE4u);
    }
L_80025AE4:
    EP_BLOCK(80025AE4, 5, 5);
    lh(ctx, V1, SP, 0x22);                      // 80025AE4 scr_y
    nop(ctx);                                   // 80025AE8
    slti(ctx, V0, V1, -39);                     // 80025AEC
    {
        const bool t = bne(ctx, V0, ZERO);      // 80025AF0
        nop(ctx);                               // 80025AF4
        EP_BR(t, 80027134, 0x80025AF8u);
    }
L_80025AF8:
    EP_BLOCK(80025AF8, 6, 6);
    lh(ctx, V0, GP, 0xE8);                      // 80025AF8 screen height
    nop(ctx);                                   // 80025AFC
    addiu(ctx, V0, V0, 40);                     // 80025B00
    slt(ctx, V0, V1, V0);                       // 80025B04
    {
        const bool t = beq(ctx, V0, ZERO);      // 80025B08
        nop(ctx);                               // 80025B0C
        EP_BR(t, 80027134, 0x80025B10u);
    }
L_80025B10:
    EP_BLOCK(80025B10, 5, 5);
    lh(ctx, V1, SP, 0x24);                      // 80025B10 z'
    nop(ctx);                                   // 80025B14
    slti(ctx, V0, V1, 11);                      // 80025B18
    {
        const bool t = bne(ctx, V0, ZERO);      // 80025B1C
        nop(ctx);                               // 80025B20
        EP_BR(t, 80027134, 0x80025B24u);
    }
L_80025B24:
    EP_BLOCK(80025B24, 8, 8);
    lui(ctx, V0, 0x1F80);                       // 80025B24
    lh(ctx, V0, V0, 0xB4);                      // 80025B28 ordering table length
    nop(ctx);                                   // 80025B2C
    addiu(ctx, V0, V0, -4);                     // 80025B30
    sll(ctx, V0, V0, 3);                        // 80025B34
    slt(ctx, V0, V1, V0);                       // 80025B38
    {
        const bool t = beq(ctx, V0, ZERO);      // 80025B3C
        lui(ctx, V0, 0x1F80);                   // 80025B40
        EP_BR(t, 80027134, 0x80025B44u);
    }
L_80025B44:
    EP_BLOCK(80025B44, 6, 6);
    lw(ctx, V1, V0, 0x60);                      // 80025B44 packet pointer
    lw(ctx, V0, V0, 0x64);                      // 80025B48 packet limit
    nop(ctx);                                   // 80025B4C
    sltu(ctx, V0, V1, V0);                      // 80025B50
    {
        const bool t = beq(ctx, V0, ZERO);      // 80025B54
        nop(ctx);                               // 80025B58
        EP_BR(t, 80027134, 0x80025B5Cu);
    }
L_80025B5C:
    EP_BLOCK(80025B5C, 5, 5);
    lh(ctx, V0, FP, -0x0A);                     // 80025B5C L
    nop(ctx);                                   // 80025B60
    sll(ctx, V0, V0, 21);                       // 80025B64
    {
        jal(ctx, 0x80025B68u);                  // 80025B68 cosine(32 L)
        sra(ctx, A0, V0, 16);                   // 80025B6C
        EP_CALL(0x8002DF78u);
    }
L_80025B70:
    EP_BLOCK(80025B70, 15, 15);
    addiu(ctx, V1, ZERO, 700);                  // 80025B70 pulse
    mult(ctx, V0, V1);                          // 80025B74
    mflo(ctx, V0);                              // 80025B78
    sra(ctx, V0, V0, 12);                       // 80025B7C
    lh(ctx, V1, GP, 0x140);                     // 80025B80 projection distance
    addiu(ctx, V0, V0, 200);                    // 80025B84 m
    mult(ctx, V0, V1);                          // 80025B88
    lh(ctx, A1, SP, 0x24);                      // 80025B8C z'
    lh(ctx, V1, FP, -0x0A);                     // 80025B90 L
    mflo(ctx, V0);                              // 80025B94
    sll(ctx, V1, V1, 3);                        // 80025B98
    sw(ctx, 0x80025B9Cu, V1, SP, 0x80);         // 80025B9C grey level
    div(ctx, V0, A1);                           // 80025BA0 r = m H / z'
    {
        const bool t = bne(ctx, A1, ZERO);      // 80025BA4
        nop(ctx);                               // 80025BA8
        EP_BR(t, 80025BB0, 0x80025BACu);
    }
L_80025BAC:
    EP_BLOCK(80025BAC, 1, 1);
    nop(ctx);                                   // 80025BAC guard (zero divisor): never taken, runs on
L_80025BB0:
    EP_BLOCK(80025BB0, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80025BB0
    {
        const bool t = bne(ctx, A1, AT);        // 80025BB4
        lui(ctx, AT, 0x8000);                   // 80025BB8
        EP_BR(t, 80025BC8, 0x80025BBCu);
    }
L_80025BBC:
    EP_BLOCK(80025BBC, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 80025BBC
        nop(ctx);                               // 80025BC0
        EP_BR(t, 80025BC8, 0x80025BC4u);
    }
L_80025BC4:
    EP_BLOCK(80025BC4, 1, 1);
    nop(ctx);                                   // 80025BC4 guard (overflow): never taken, runs on
L_80025BC8:
    EP_BLOCK(80025BC8, 3, 3);
    mflo(ctx, V0);                              // 80025BC8
    {
        const bool t = blez(ctx, V1);           // 80025BCC grey level 0 or less: not drawn
        sll(ctx, V0, V0, 16);                   // 80025BD0
        EP_BR(t, 80025D40, 0x80025BD4u);
    }
L_80025BD4:
    EP_BLOCK(80025BD4, 14, 14);
    sra(ctx, S1, V0, 16);                       // 80025BD4 r16
    lh(ctx, V0, FP, -0x0A);                     // 80025BD8 L
    lw(ctx, V1, SP, 0xB8);                      // 80025BDC div360
    sll(ctx, V0, V0, 12);                       // 80025BE0
    mult(ctx, V0, V1);                          // 80025BE4
    sra(ctx, A0, V0, 31);                       // 80025BE8
    mfhi(ctx, V1);                              // 80025BEC
    addu(ctx, V1, V1, V0);                      // 80025BF0
    sra(ctx, V1, V1, 8);                        // 80025BF4
    subu(ctx, V1, V1, A0);                      // 80025BF8
    sll(ctx, V0, V1, 16);                       // 80025BFC
    sra(ctx, S0, V0, 16);                       // 80025C00 a
    {
        jal(ctx, 0x80025C04u);                  // 80025C04
        move(ctx, A0, S0);                      // 80025C08
        EP_CALL(0x8002DF78u);
    }
L_80025C0C:
    EP_BLOCK(80025C0C, 7, 7);
    mult(ctx, V0, S1);                          // 80025C0C
    lh(ctx, V1, SP, 0x20);                      // 80025C10 scr_x
    mflo(ctx, V0);                              // 80025C14
    sra(ctx, V0, V0, 12);                       // 80025C18
    addu(ctx, S2, V1, V0);                      // 80025C1C x0
    {
        jal(ctx, 0x80025C20u);                  // 80025C20
        move(ctx, A0, S0);                      // 80025C24
        EP_CALL(0x8002DEA8u);
    }
L_80025C28:
    EP_BLOCK(80025C28, 7, 7);
    mult(ctx, V0, S1);                          // 80025C28
    lh(ctx, V1, SP, 0x22);                      // 80025C2C scr_y
    mflo(ctx, V0);                              // 80025C30
    sra(ctx, V0, V0, 12);                       // 80025C34
    addu(ctx, S3, V1, V0);                      // 80025C38 y0
    {
        jal(ctx, 0x80025C3Cu);                  // 80025C3C
        addiu(ctx, A0, S0, -1024);              // 80025C40
        EP_CALL(0x8002DF78u);
    }
L_80025C44:
    EP_BLOCK(80025C44, 7, 7);
    mult(ctx, V0, S1);                          // 80025C44
    lh(ctx, V1, SP, 0x20);                      // 80025C48 scr_x
    mflo(ctx, V0);                              // 80025C4C
    sra(ctx, V0, V0, 12);                       // 80025C50
    addu(ctx, S4, V1, V0);                      // 80025C54 x1
    {
        jal(ctx, 0x80025C58u);                  // 80025C58
        addiu(ctx, A0, S0, -1024);              // 80025C5C
        EP_CALL(0x8002DEA8u);
    }
L_80025C60:
    EP_BLOCK(80025C60, 7, 7);
    mult(ctx, V0, S1);                          // 80025C60
    lh(ctx, V1, SP, 0x22);                      // 80025C64 scr_y
    mflo(ctx, V0);                              // 80025C68
    sra(ctx, V0, V0, 12);                       // 80025C6C
    addu(ctx, S5, V1, V0);                      // 80025C70 y1
    {
        jal(ctx, 0x80025C74u);                  // 80025C74
        addiu(ctx, A0, S0, 1024);               // 80025C78
        EP_CALL(0x8002DF78u);
    }
L_80025C7C:
    EP_BLOCK(80025C7C, 7, 7);
    mult(ctx, V0, S1);                          // 80025C7C
    lh(ctx, V1, SP, 0x20);                      // 80025C80 scr_x
    mflo(ctx, V0);                              // 80025C84
    sra(ctx, V0, V0, 12);                       // 80025C88
    addu(ctx, S6, V1, V0);                      // 80025C8C x2
    {
        jal(ctx, 0x80025C90u);                  // 80025C90
        addiu(ctx, A0, S0, 1024);               // 80025C94
        EP_CALL(0x8002DEA8u);
    }
L_80025C98:
    EP_BLOCK(80025C98, 8, 8);
    mult(ctx, V0, S1);                          // 80025C98
    lh(ctx, V1, SP, 0x22);                      // 80025C9C scr_y
    mflo(ctx, V0);                              // 80025CA0
    sra(ctx, V0, V0, 12);                       // 80025CA4
    addu(ctx, S7, V1, V0);                      // 80025CA8 y2
    sw(ctx, 0x80025CACu, S6, SP, 0x10);         // 80025CAC x2
    {
        jal(ctx, 0x80025CB0u);                  // 80025CB0
        addiu(ctx, A0, S0, 2048);               // 80025CB4
        EP_CALL(0x8002DF78u);
    }
L_80025CB8:
    EP_BLOCK(80025CB8, 7, 7);
    mult(ctx, V0, S1);                          // 80025CB8
    lh(ctx, V1, SP, 0x20);                      // 80025CBC scr_x
    mflo(ctx, V0);                              // 80025CC0
    sra(ctx, V0, V0, 12);                       // 80025CC4
    addu(ctx, S6, V1, V0);                      // 80025CC8 x3
    {
        jal(ctx, 0x80025CCCu);                  // 80025CCC
        addiu(ctx, A0, S0, 2048);               // 80025CD0
        EP_CALL(0x8002DEA8u);
    }
L_80025CD4:
    EP_BLOCK(80025CD4, 14, 14);
    mult(ctx, V0, S1);                          // 80025CD4
    lh(ctx, V1, SP, 0x22);                      // 80025CD8 scr_y
    mflo(ctx, V0);                              // 80025CDC
    sra(ctx, V0, V0, 12);                       // 80025CE0
    addu(ctx, V0, V1, V0);                      // 80025CE4 y3
    nop(ctx);                                   // 80025CE8
    sw(ctx, 0x80025CECu, V0, SP, 0x1C);         // 80025CEC
    sw(ctx, 0x80025CF0u, S6, SP, 0x18);         // 80025CF0 x3
    sw(ctx, 0x80025CF4u, S7, SP, 0x14);         // 80025CF4 y2
    move(ctx, A0, S2);                          // 80025CF8
    move(ctx, A1, S3);                          // 80025CFC
    move(ctx, A2, S4);                          // 80025D00
    {
        jal(ctx, 0x80025D04u);                  // 80025D04 four corners
        move(ctx, A3, S5);                      // 80025D08
        EP_CALL(0x8001255Cu);
    }
L_80025D0C:
    EP_BLOCK(80025D0C, 5, 5);
    addiu(ctx, A0, ZERO, 0x29);                 // 80025D0C
    addiu(ctx, A1, ZERO, 0x51);                 // 80025D10
    addiu(ctx, A2, ZERO, 0x2F);                 // 80025D14
    {
        jal(ctx, 0x80025D18u);                  // 80025D18 texture square (41, 81) 47 x 47
        addiu(ctx, A3, ZERO, 0x2F);             // 80025D1C
        EP_CALL(0x80012624u);
    }
L_80025D20:
    EP_BLOCK(80025D20, 8, 8);
    lh(ctx, V0, SP, 0x24);                      // 80025D20 z'
    lw(ctx, A2, SP, 0x80);                      // 80025D24 grey level
    sra(ctx, V0, V0, 3);                        // 80025D28
    sw(ctx, 0x80025D2Cu, V0, SP, 0x10);         // 80025D2C depth z' >> 3
    addiu(ctx, A0, ZERO, 6);                    // 80025D30
    addiu(ctx, A1, ZERO, 1);                    // 80025D34
    {
        jal(ctx, 0x80025D38u);                  // 80025D38 finish and link
        addiu(ctx, A3, ZERO, 0x2E);             // 80025D3C
        EP_CALL(0x800126D0u);
    }
L_80025D40:
    EP_BLOCK(80025D40, 7, 7);
    lui(ctx, V0, 0x1F80);                       // 80025D40
    lw(ctx, V1, V0, 0x60);                      // 80025D44 packet pointer
    lw(ctx, V0, V0, 0x64);                      // 80025D48 packet limit
    nop(ctx);                                   // 80025D4C
    sltu(ctx, V0, V1, V0);                      // 80025D50
    {
        const bool t = beq(ctx, V0, ZERO);      // 80025D54 buffer full: next slot
        nop(ctx);                               // 80025D58
        EP_BR(t, 80027134, 0x80025D5Cu);
    }
L_80025D5C:
    EP_BLOCK(80025D5C, 5, 5);
    lh(ctx, V0, FP, -0x0A);                     // 80025D5C L
    nop(ctx);                                   // 80025D60
    sll(ctx, V0, V0, 21);                       // 80025D64
    {
        jal(ctx, 0x80025D68u);                  // 80025D68 cosine(32 L)
        sra(ctx, A0, V0, 16);                   // 80025D6C
        EP_CALL(0x8002DF78u);
    }
L_80025D70:
    EP_BLOCK(80025D70, 19, 19);
    addiu(ctx, V1, ZERO, 900);                  // 80025D70 pulse
    mult(ctx, V0, V1);                          // 80025D74
    mflo(ctx, V0);                              // 80025D78
    sra(ctx, V0, V0, 12);                       // 80025D7C
    lh(ctx, V1, GP, 0x140);                     // 80025D80 projection distance
    addiu(ctx, V0, V0, 150);                    // 80025D84 m
    mult(ctx, V0, V1);                          // 80025D88
    lh(ctx, A1, SP, 0x24);                      // 80025D8C z'
    lh(ctx, V1, FP, -0x0A);                     // 80025D90 L
    mflo(ctx, V0);                              // 80025D94
    sll(ctx, V1, V1, 2);                        // 80025D98
    addiu(ctx, V1, V1, -32);                    // 80025D9C
    sw(ctx, 0x80025DA0u, V1, SP, 0x80);         // 80025DA0 grey level
    nop(ctx);                                   // 80025DA4
    nop(ctx);                                   // 80025DA8
    nop(ctx);                                   // 80025DAC
    div(ctx, V0, A1);                           // 80025DB0 r = m H / z'
    {
        const bool t = bne(ctx, A1, ZERO);      // 80025DB4
        nop(ctx);                               // 80025DB8
        EP_BR(t, 80025DC0, 0x80025DBCu);
    }
L_80025DBC:
    EP_BLOCK(80025DBC, 1, 1);
    nop(ctx);                                   // 80025DBC guard (zero divisor): never taken, runs on
L_80025DC0:
    EP_BLOCK(80025DC0, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80025DC0
    {
        const bool t = bne(ctx, A1, AT);        // 80025DC4
        lui(ctx, AT, 0x8000);                   // 80025DC8
        EP_BR(t, 80025DD8, 0x80025DCCu);
    }
L_80025DCC:
    EP_BLOCK(80025DCC, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 80025DCC
        nop(ctx);                               // 80025DD0
        EP_BR(t, 80025DD8, 0x80025DD4u);
    }
L_80025DD4:
    EP_BLOCK(80025DD4, 1, 1);
    nop(ctx);                                   // 80025DD4 guard (overflow): never taken, runs on
L_80025DD8:
    EP_BLOCK(80025DD8, 3, 3);
    mflo(ctx, V0);                              // 80025DD8
    {
        const bool t = blez(ctx, V1);           // 80025DDC grey level 0 or less: not drawn
        sll(ctx, V0, V0, 16);                   // 80025DE0
        EP_BR(t, 80025F60, 0x80025DE4u);
    }
L_80025DE4:
    EP_BLOCK(80025DE4, 15, 15);
    sra(ctx, S1, V0, 16);                       // 80025DE4 r16
    lh(ctx, V0, FP, -0x0A);                     // 80025DE8 L
    lw(ctx, V1, SP, 0xB8);                      // 80025DEC div360
    sll(ctx, V0, V0, 12);                       // 80025DF0
    mult(ctx, V0, V1);                          // 80025DF4
    sra(ctx, A0, V0, 31);                       // 80025DF8
    mfhi(ctx, V1);                              // 80025DFC
    addu(ctx, V1, V1, V0);                      // 80025E00
    sra(ctx, V1, V1, 8);                        // 80025E04
    subu(ctx, V1, V1, A0);                      // 80025E08
    addiu(ctx, V0, V1, 0x400);                  // 80025E0C
    sll(ctx, V0, V0, 16);                       // 80025E10
    sra(ctx, S0, V0, 16);                       // 80025E14 a
    {
        jal(ctx, 0x80025E18u);                  // 80025E18
        move(ctx, A0, S0);                      // 80025E1C
        EP_CALL(0x8002DF78u);
    }
L_80025E20:
    EP_BLOCK(80025E20, 9, 9);
    mult(ctx, V0, S1);                          // 80025E20
    lh(ctx, V1, SP, 0x20);                      // 80025E24 scr_x
    mflo(ctx, V0);                              // 80025E28
    sra(ctx, V0, V0, 12);                       // 80025E2C
    addu(ctx, S2, V1, V0);                      // 80025E30 x0
    nop(ctx);                                   // 80025E34
    nop(ctx);                                   // 80025E38
    {
        jal(ctx, 0x80025E3Cu);                  // 80025E3C
        move(ctx, A0, S0);                      // 80025E40
        EP_CALL(0x8002DEA8u);
    }
L_80025E44:
    EP_BLOCK(80025E44, 8, 8);
    mult(ctx, V0, S1);                          // 80025E44
    lh(ctx, V1, SP, 0x22);                      // 80025E48 scr_y
    mflo(ctx, V0);                              // 80025E4C
    sra(ctx, V0, V0, 12);                       // 80025E50
    addu(ctx, S3, V1, V0);                      // 80025E54 y0
    nop(ctx);                                   // 80025E58
    {
        jal(ctx, 0x80025E5Cu);                  // 80025E5C
        addiu(ctx, A0, S0, -1024);              // 80025E60
        EP_CALL(0x8002DF78u);
    }
L_80025E64:
    EP_BLOCK(80025E64, 7, 7);
    mult(ctx, V0, S1);                          // 80025E64
    lh(ctx, V1, SP, 0x20);                      // 80025E68 scr_x
    mflo(ctx, V0);                              // 80025E6C
    sra(ctx, V0, V0, 12);                       // 80025E70
    addu(ctx, S4, V1, V0);                      // 80025E74 x1
    {
        jal(ctx, 0x80025E78u);                  // 80025E78
        addiu(ctx, A0, S0, -1024);              // 80025E7C
        EP_CALL(0x8002DEA8u);
    }
L_80025E80:
    EP_BLOCK(80025E80, 7, 7);
    mult(ctx, V0, S1);                          // 80025E80
    lh(ctx, V1, SP, 0x22);                      // 80025E84 scr_y
    mflo(ctx, V0);                              // 80025E88
    sra(ctx, V0, V0, 12);                       // 80025E8C
    addu(ctx, S5, V1, V0);                      // 80025E90 y1
    {
        jal(ctx, 0x80025E94u);                  // 80025E94
        addiu(ctx, A0, S0, 1024);               // 80025E98
        EP_CALL(0x8002DF78u);
    }
L_80025E9C:
    EP_BLOCK(80025E9C, 7, 7);
    mult(ctx, V0, S1);                          // 80025E9C
    lh(ctx, V1, SP, 0x20);                      // 80025EA0 scr_x
    mflo(ctx, V0);                              // 80025EA4
    sra(ctx, V0, V0, 12);                       // 80025EA8
    addu(ctx, S6, V1, V0);                      // 80025EAC x2
    {
        jal(ctx, 0x80025EB0u);                  // 80025EB0
        addiu(ctx, A0, S0, 1024);               // 80025EB4
        EP_CALL(0x8002DEA8u);
    }
L_80025EB8:
    EP_BLOCK(80025EB8, 8, 8);
    mult(ctx, V0, S1);                          // 80025EB8
    lh(ctx, V1, SP, 0x22);                      // 80025EBC scr_y
    mflo(ctx, V0);                              // 80025EC0
    sra(ctx, V0, V0, 12);                       // 80025EC4
    addu(ctx, S7, V1, V0);                      // 80025EC8 y2
    sw(ctx, 0x80025ECCu, S6, SP, 0x10);         // 80025ECC x2
    {
        jal(ctx, 0x80025ED0u);                  // 80025ED0
        addiu(ctx, A0, S0, 2048);               // 80025ED4
        EP_CALL(0x8002DF78u);
    }
L_80025ED8:
    EP_BLOCK(80025ED8, 7, 7);
    mult(ctx, V0, S1);                          // 80025ED8
    lh(ctx, V1, SP, 0x20);                      // 80025EDC scr_x
    mflo(ctx, V0);                              // 80025EE0
    sra(ctx, V0, V0, 12);                       // 80025EE4
    addu(ctx, S6, V1, V0);                      // 80025EE8 x3
    {
        jal(ctx, 0x80025EECu);                  // 80025EEC
        addiu(ctx, A0, S0, 2048);               // 80025EF0
        EP_CALL(0x8002DEA8u);
    }
L_80025EF4:
    EP_BLOCK(80025EF4, 14, 14);
    mult(ctx, V0, S1);                          // 80025EF4
    lh(ctx, V1, SP, 0x22);                      // 80025EF8 scr_y
    mflo(ctx, V0);                              // 80025EFC
    sra(ctx, V0, V0, 12);                       // 80025F00
    addu(ctx, V0, V1, V0);                      // 80025F04 y3
    nop(ctx);                                   // 80025F08
    sw(ctx, 0x80025F0Cu, V0, SP, 0x1C);         // 80025F0C
    sw(ctx, 0x80025F10u, S6, SP, 0x18);         // 80025F10 x3
    sw(ctx, 0x80025F14u, S7, SP, 0x14);         // 80025F14 y2
    move(ctx, A0, S2);                          // 80025F18
    move(ctx, A1, S3);                          // 80025F1C
    move(ctx, A2, S4);                          // 80025F20
    {
        jal(ctx, 0x80025F24u);                  // 80025F24 four corners
        move(ctx, A3, S5);                      // 80025F28
        EP_CALL(0x8001255Cu);
    }
L_80025F2C:
    EP_BLOCK(80025F2C, 5, 5);
    addiu(ctx, A0, ZERO, 0x29);                 // 80025F2C
    addiu(ctx, A1, ZERO, 0x51);                 // 80025F30
    addiu(ctx, A2, ZERO, 0x2F);                 // 80025F34
    {
        jal(ctx, 0x80025F38u);                  // 80025F38 texture square (41, 81) 47 x 47
        addiu(ctx, A3, ZERO, 0x2F);             // 80025F3C
        EP_CALL(0x80012624u);
    }
L_80025F40:
    EP_BLOCK(80025F40, 8, 8);
    lh(ctx, V0, SP, 0x24);                      // 80025F40 z'
    lw(ctx, A2, SP, 0x80);                      // 80025F44 grey level
    sra(ctx, V0, V0, 3);                        // 80025F48
    sw(ctx, 0x80025F4Cu, V0, SP, 0x10);         // 80025F4C depth z' >> 3
    addiu(ctx, A0, ZERO, 6);                    // 80025F50
    addiu(ctx, A1, ZERO, 1);                    // 80025F54
    {
        jal(ctx, 0x80025F58u);                  // 80025F58 finish and link
        addiu(ctx, A3, ZERO, 0x2E);             // 80025F5C
        EP_CALL(0x800126D0u);
    }
L_80025F60:
    EP_BLOCK(80025F60, 8, 8);
    lui(ctx, V0, 0x1F80);                       // 80025F60
    lw(ctx, V1, V0, 0x60);                      // 80025F64 packet pointer
    lw(ctx, V0, V0, 0x64);                      // 80025F68 packet limit
    nop(ctx);                                   // 80025F6C
    sltu(ctx, V0, V1, V0);                      // 80025F70
    nop(ctx);                                   // 80025F74
    {
        const bool t = beq(ctx, V0, ZERO);      // 80025F78 buffer full: next slot
        nop(ctx);                               // 80025F7C
        EP_BR(t, 80027134, 0x80025F80u);
    }
L_80025F80:
    EP_BLOCK(80025F80, 5, 5);
    lh(ctx, V0, FP, -0x0A);                     // 80025F80 L
    nop(ctx);                                   // 80025F84
    sll(ctx, V0, V0, 21);                       // 80025F88
    {
        jal(ctx, 0x80025F8Cu);                  // 80025F8C cosine(32 L)
        sra(ctx, A0, V0, 16);                   // 80025F90
        EP_CALL(0x8002DF78u);
    }
L_80025F94:
    EP_BLOCK(80025F94, 21, 21);
    addiu(ctx, V1, ZERO, 1100);                 // 80025F94 pulse
    mult(ctx, V0, V1);                          // 80025F98
    mflo(ctx, V0);                              // 80025F9C
    sra(ctx, V0, V0, 12);                       // 80025FA0
    lh(ctx, V1, GP, 0x140);                     // 80025FA4 projection distance
    addiu(ctx, V0, V0, 300);                    // 80025FA8 m
    mult(ctx, V0, V1);                          // 80025FAC
    lh(ctx, A1, SP, 0x24);                      // 80025FB0 z'
    lh(ctx, V1, FP, -0x0A);                     // 80025FB4 L
    mflo(ctx, V0);                              // 80025FB8
    sll(ctx, V1, V1, 3);                        // 80025FBC
    addiu(ctx, V1, V1, -64);                    // 80025FC0
    sw(ctx, 0x80025FC4u, V1, SP, 0x80);         // 80025FC4 grey level
    nop(ctx);                                   // 80025FC8
    nop(ctx);                                   // 80025FCC
    nop(ctx);                                   // 80025FD0
    nop(ctx);                                   // 80025FD4
    nop(ctx);                                   // 80025FD8
    div(ctx, V0, A1);                           // 80025FDC r = m H / z'
    {
        const bool t = bne(ctx, A1, ZERO);      // 80025FE0
        nop(ctx);                               // 80025FE4
        EP_BR(t, 80025FEC, 0x80025FE8u);
    }
L_80025FE8:
    EP_BLOCK(80025FE8, 1, 1);
    nop(ctx);                                   // 80025FE8 guard (zero divisor): never taken, runs on
L_80025FEC:
    EP_BLOCK(80025FEC, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80025FEC
    {
        const bool t = bne(ctx, A1, AT);        // 80025FF0
        lui(ctx, AT, 0x8000);                   // 80025FF4
        EP_BR(t, 80026004, 0x80025FF8u);
    }
L_80025FF8:
    EP_BLOCK(80025FF8, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 80025FF8
        nop(ctx);                               // 80025FFC
        EP_BR(t, 80026004, 0x80026000u);
    }
L_80026000:
    EP_BLOCK(80026000, 1, 1);
    nop(ctx);                                   // 80026000 guard (overflow): never taken, runs on
L_80026004:
    EP_BLOCK(80026004, 3, 3);
    mflo(ctx, V0);                              // 80026004
    {
        const bool t = blez(ctx, V1);           // 80026008 grey level 0 or less: not drawn
        sll(ctx, V0, V0, 16);                   // 8002600C
        EP_BR(t, 80026190, 0x80026010u);
    }
L_80026010:
    EP_BLOCK(80026010, 15, 15);
    sra(ctx, S1, V0, 16);                       // 80026010 r16
    lh(ctx, V0, FP, -0x0A);                     // 80026014 L
    lw(ctx, V1, SP, 0xB8);                      // 80026018 div360
    sll(ctx, V0, V0, 12);                       // 8002601C
    mult(ctx, V0, V1);                          // 80026020
    sra(ctx, A0, V0, 31);                       // 80026024
    mfhi(ctx, V1);                              // 80026028
    addu(ctx, V1, V1, V0);                      // 8002602C
    sra(ctx, V1, V1, 8);                        // 80026030
    subu(ctx, V1, A0, V1);                      // 80026034
    addiu(ctx, V0, V1, 0x800);                  // 80026038
    sll(ctx, V0, V0, 16);                       // 8002603C
    sra(ctx, S0, V0, 16);                       // 80026040 a
    {
        jal(ctx, 0x80026044u);                  // 80026044
        move(ctx, A0, S0);                      // 80026048
        EP_CALL(0x8002DF78u);
    }
L_8002604C:
    EP_BLOCK(8002604C, 9, 9);
    mult(ctx, V0, S1);                          // 8002604C
    lh(ctx, V1, SP, 0x20);                      // 80026050 scr_x
    mflo(ctx, V0);                              // 80026054
    sra(ctx, V0, V0, 12);                       // 80026058
    addu(ctx, S2, V1, V0);                      // 8002605C x0
    nop(ctx);                                   // 80026060
    nop(ctx);                                   // 80026064
    {
        jal(ctx, 0x80026068u);                  // 80026068
        move(ctx, A0, S0);                      // 8002606C
        EP_CALL(0x8002DEA8u);
    }
L_80026070:
    EP_BLOCK(80026070, 8, 8);
    mult(ctx, V0, S1);                          // 80026070
    lh(ctx, V1, SP, 0x22);                      // 80026074 scr_y
    mflo(ctx, V0);                              // 80026078
    sra(ctx, V0, V0, 12);                       // 8002607C
    addu(ctx, S3, V1, V0);                      // 80026080 y0
    nop(ctx);                                   // 80026084
    {
        jal(ctx, 0x80026088u);                  // 80026088
        addiu(ctx, A0, S0, -1024);              // 8002608C
        EP_CALL(0x8002DF78u);
    }
L_80026090:
    EP_BLOCK(80026090, 7, 7);
    mult(ctx, V0, S1);                          // 80026090
    lh(ctx, V1, SP, 0x20);                      // 80026094 scr_x
    mflo(ctx, V0);                              // 80026098
    sra(ctx, V0, V0, 12);                       // 8002609C
    addu(ctx, S4, V1, V0);                      // 800260A0 x1
    {
        jal(ctx, 0x800260A4u);                  // 800260A4
        addiu(ctx, A0, S0, -1024);              // 800260A8
        EP_CALL(0x8002DEA8u);
    }
L_800260AC:
    EP_BLOCK(800260AC, 7, 7);
    mult(ctx, V0, S1);                          // 800260AC
    lh(ctx, V1, SP, 0x22);                      // 800260B0 scr_y
    mflo(ctx, V0);                              // 800260B4
    sra(ctx, V0, V0, 12);                       // 800260B8
    addu(ctx, S5, V1, V0);                      // 800260BC y1
    {
        jal(ctx, 0x800260C0u);                  // 800260C0
        addiu(ctx, A0, S0, 1024);               // 800260C4
        EP_CALL(0x8002DF78u);
    }
L_800260C8:
    EP_BLOCK(800260C8, 7, 7);
    mult(ctx, V0, S1);                          // 800260C8
    lh(ctx, V1, SP, 0x20);                      // 800260CC scr_x
    mflo(ctx, V0);                              // 800260D0
    sra(ctx, V0, V0, 12);                       // 800260D4
    addu(ctx, S6, V1, V0);                      // 800260D8 x2
    {
        jal(ctx, 0x800260DCu);                  // 800260DC
        addiu(ctx, A0, S0, 1024);               // 800260E0
        EP_CALL(0x8002DEA8u);
    }
L_800260E4:
    EP_BLOCK(800260E4, 8, 8);
    mult(ctx, V0, S1);                          // 800260E4
    lh(ctx, V1, SP, 0x22);                      // 800260E8 scr_y
    mflo(ctx, V0);                              // 800260EC
    sra(ctx, V0, V0, 12);                       // 800260F0
    addu(ctx, S7, V1, V0);                      // 800260F4 y2
    sw(ctx, 0x800260F8u, S6, SP, 0x10);         // 800260F8 x2
    {
        jal(ctx, 0x800260FCu);                  // 800260FC
        addiu(ctx, A0, S0, 2048);               // 80026100
        EP_CALL(0x8002DF78u);
    }
L_80026104:
    EP_BLOCK(80026104, 7, 7);
    mult(ctx, V0, S1);                          // 80026104
    lh(ctx, V1, SP, 0x20);                      // 80026108 scr_x
    mflo(ctx, V0);                              // 8002610C
    sra(ctx, V0, V0, 12);                       // 80026110
    addu(ctx, S6, V1, V0);                      // 80026114 x3
    {
        jal(ctx, 0x80026118u);                  // 80026118
        addiu(ctx, A0, S0, 2048);               // 8002611C
        EP_CALL(0x8002DEA8u);
    }
L_80026120:
    EP_BLOCK(80026120, 14, 14);
    mult(ctx, V0, S1);                          // 80026120
    lh(ctx, V1, SP, 0x22);                      // 80026124 scr_y
    mflo(ctx, V0);                              // 80026128
    sra(ctx, V0, V0, 12);                       // 8002612C
    addu(ctx, V0, V1, V0);                      // 80026130 y3
    nop(ctx);                                   // 80026134
    sw(ctx, 0x80026138u, V0, SP, 0x1C);         // 80026138
    sw(ctx, 0x8002613Cu, S6, SP, 0x18);         // 8002613C x3
    sw(ctx, 0x80026140u, S7, SP, 0x14);         // 80026140 y2
    move(ctx, A0, S2);                          // 80026144
    move(ctx, A1, S3);                          // 80026148
    move(ctx, A2, S4);                          // 8002614C
    {
        jal(ctx, 0x80026150u);                  // 80026150 four corners
        move(ctx, A3, S5);                      // 80026154
        EP_CALL(0x8001255Cu);
    }
L_80026158:
    EP_BLOCK(80026158, 5, 5);
    addiu(ctx, A0, ZERO, 0x29);                 // 80026158
    addiu(ctx, A1, ZERO, 0x51);                 // 8002615C
    addiu(ctx, A2, ZERO, 0x2F);                 // 80026160
    {
        jal(ctx, 0x80026164u);                  // 80026164 texture square (41, 81) 47 x 47
        addiu(ctx, A3, ZERO, 0x2F);             // 80026168
        EP_CALL(0x80012624u);
    }
L_8002616C:
    EP_BLOCK(8002616C, 9, 9);
    lh(ctx, V0, SP, 0x24);                      // 8002616C z'
    lw(ctx, A2, SP, 0x80);                      // 80026170 grey level
    nop(ctx);                                   // 80026174
    sra(ctx, V0, V0, 3);                        // 80026178
    sw(ctx, 0x8002617Cu, V0, SP, 0x10);         // 8002617C depth z' >> 3
    addiu(ctx, A0, ZERO, 6);                    // 80026180
    addiu(ctx, A1, ZERO, 1);                    // 80026184
    {
        jal(ctx, 0x80026188u);                  // 80026188 finish and link
        addiu(ctx, A3, ZERO, 0x2E);             // 8002618C
        EP_CALL(0x800126D0u);
    }
L_80026190:
    EP_BLOCK(80026190, 8, 8);
    lui(ctx, V0, 0x1F80);                       // 80026190
    lw(ctx, V1, V0, 0x60);                      // 80026194 packet pointer
    lw(ctx, V0, V0, 0x64);                      // 80026198 packet limit
    nop(ctx);                                   // 8002619C
    sltu(ctx, V0, V1, V0);                      // 800261A0
    nop(ctx);                                   // 800261A4
    {
        const bool t = beq(ctx, V0, ZERO);      // 800261A8 buffer full: next slot
        nop(ctx);                               // 800261AC
        EP_BR(t, 80027134, 0x800261B0u);
    }
L_800261B0:
    EP_BLOCK(800261B0, 5, 5);
    lh(ctx, V0, FP, -0x0A);                     // 800261B0 L
    nop(ctx);                                   // 800261B4
    sll(ctx, V0, V0, 21);                       // 800261B8
    {
        jal(ctx, 0x800261BCu);                  // 800261BC cosine(32 L)
        sra(ctx, A0, V0, 16);                   // 800261C0
        EP_CALL(0x8002DF78u);
    }
L_800261C4:
    EP_BLOCK(800261C4, 25, 25);
    addiu(ctx, V1, ZERO, 900);                  // 800261C4 pulse
    mult(ctx, V0, V1);                          // 800261C8
    mflo(ctx, V0);                              // 800261CC
    sra(ctx, V0, V0, 12);                       // 800261D0
    lh(ctx, V1, GP, 0x140);                     // 800261D4 projection distance
    addiu(ctx, V0, V0, 450);                    // 800261D8 m
    mult(ctx, V0, V1);                          // 800261DC
    lh(ctx, A1, SP, 0x24);                      // 800261E0 z'
    lh(ctx, V1, FP, -0x0A);                     // 800261E4 L
    mflo(ctx, V0);                              // 800261E8
    sll(ctx, V1, V1, 2);                        // 800261EC
    sw(ctx, 0x800261F0u, V1, SP, 0x80);         // 800261F0 grey level
    nop(ctx);                                   // 800261F4
    nop(ctx);                                   // 800261F8
    nop(ctx);                                   // 800261FC
    nop(ctx);                                   // 80026200
    nop(ctx);                                   // 80026204
    nop(ctx);                                   // 80026208
    nop(ctx);                                   // 8002620C
    nop(ctx);                                   // 80026210
    nop(ctx);                                   // 80026214
    nop(ctx);                                   // 80026218
    div(ctx, V0, A1);                           // 8002621C r = m H / z'
    {
        const bool t = bne(ctx, A1, ZERO);      // 80026220
        nop(ctx);                               // 80026224
        EP_BR(t, 8002622C, 0x80026228u);
    }
L_80026228:
    EP_BLOCK(80026228, 1, 1);
    nop(ctx);                                   // 80026228 guard (zero divisor): never taken, runs on
L_8002622C:
    EP_BLOCK(8002622C, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 8002622C
    {
        const bool t = bne(ctx, A1, AT);        // 80026230
        lui(ctx, AT, 0x8000);                   // 80026234
        EP_BR(t, 80026244, 0x80026238u);
    }
L_80026238:
    EP_BLOCK(80026238, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 80026238
        nop(ctx);                               // 8002623C
        EP_BR(t, 80026244, 0x80026240u);
    }
L_80026240:
    EP_BLOCK(80026240, 1, 1);
    nop(ctx);                                   // 80026240 guard (overflow): never taken, runs on
L_80026244:
    EP_BLOCK(80026244, 1, 3);
    mflo(ctx, V0);                              // 80026244
    EP_CUT(80026248);
L_80026248:
    EP_SECTION_BLOCK(80026248, 2);
    {
        const bool t = blez(ctx, V1);           // 80026248 grey level 0 or less: not drawn
        sll(ctx, S1, V0, 16);                   // 8002624C
        EP_BR(t, 80027134, 0x80026250u);
    }
L_80026250:
    EP_BLOCK(80026250, 8, 14);
    lh(ctx, V0, FP, -0x0A);                     // 80026250 L
    lw(ctx, V1, SP, 0xB8);                      // 80026254 div360
    sll(ctx, V0, V0, 12);                       // 80026258
    mult(ctx, V0, V1);                          // 8002625C
    sra(ctx, A0, V0, 31);                       // 80026260
    mfhi(ctx, V1);                              // 80026264
    addu(ctx, V1, V1, V0);                      // 80026268
    sra(ctx, V1, V1, 8);                        // 8002626C
    EP_CUT(80026270);
L_80026270:
    EP_SECTION_BLOCK(80026270, 6);
    subu(ctx, V1, A0, V1);                      // 80026270
    addiu(ctx, V0, V1, 0x800);                  // 80026274
    sll(ctx, V0, V0, 16);                       // 80026278
    sra(ctx, S0, V0, 16);                       // 8002627C a
    {
        jal(ctx, 0x80026280u);                  // 80026280
        move(ctx, A0, S0);                      // 80026284
        EP_CALL(0x8002DF78u);
    }
L_80026288:
    EP_BLOCK(80026288, 8, 8);
    sra(ctx, S1, S1, 16);                       // 80026288 r16
    mult(ctx, V0, S1);                          // 8002628C
    lh(ctx, V1, SP, 0x20);                      // 80026290 scr_x
    mflo(ctx, V0);                              // 80026294
    sra(ctx, V0, V0, 12);                       // 80026298
    addu(ctx, S2, V1, V0);                      // 8002629C x0
    {
        jal(ctx, 0x800262A0u);                  // 800262A0
        move(ctx, A0, S0);                      // 800262A4
        EP_CALL(0x8002DEA8u);
    }
L_800262A8:
    EP_BLOCK(800262A8, 7, 7);
    mult(ctx, V0, S1);                          // 800262A8
    lh(ctx, V1, SP, 0x22);                      // 800262AC scr_y
    mflo(ctx, V0);                              // 800262B0
    sra(ctx, V0, V0, 12);                       // 800262B4
    addu(ctx, S3, V1, V0);                      // 800262B8 y0
    {
        jal(ctx, 0x800262BCu);                  // 800262BC
        addiu(ctx, A0, S0, -1024);              // 800262C0
        EP_CALL(0x8002DF78u);
    }
L_800262C4:
    EP_BLOCK(800262C4, 7, 7);
    mult(ctx, V0, S1);                          // 800262C4
    lh(ctx, V1, SP, 0x20);                      // 800262C8 scr_x
    mflo(ctx, V0);                              // 800262CC
    sra(ctx, V0, V0, 12);                       // 800262D0
    addu(ctx, S4, V1, V0);                      // 800262D4 x1
    {
        jal(ctx, 0x800262D8u);                  // 800262D8
        addiu(ctx, A0, S0, -1024);              // 800262DC
        EP_CALL(0x8002DEA8u);
    }
L_800262E0:
    EP_BLOCK(800262E0, 7, 7);
    mult(ctx, V0, S1);                          // 800262E0
    lh(ctx, V1, SP, 0x22);                      // 800262E4 scr_y
    mflo(ctx, V0);                              // 800262E8
    sra(ctx, V0, V0, 12);                       // 800262EC
    addu(ctx, S5, V1, V0);                      // 800262F0 y1
    {
        jal(ctx, 0x800262F4u);                  // 800262F4
        addiu(ctx, A0, S0, 1024);               // 800262F8
        EP_CALL(0x8002DF78u);
    }
L_800262FC:
    EP_BLOCK(800262FC, 7, 7);
    mult(ctx, V0, S1);                          // 800262FC
    lh(ctx, V1, SP, 0x20);                      // 80026300 scr_x
    mflo(ctx, V0);                              // 80026304
    sra(ctx, V0, V0, 12);                       // 80026308
    addu(ctx, S6, V1, V0);                      // 8002630C x2
    {
        jal(ctx, 0x80026310u);                  // 80026310
        addiu(ctx, A0, S0, 1024);               // 80026314
        EP_CALL(0x8002DEA8u);
    }
L_80026318:
    EP_BLOCK(80026318, 8, 8);
    mult(ctx, V0, S1);                          // 80026318
    lh(ctx, V1, SP, 0x22);                      // 8002631C scr_y
    mflo(ctx, V0);                              // 80026320
    sra(ctx, V0, V0, 12);                       // 80026324
    addu(ctx, S7, V1, V0);                      // 80026328 y2
    sw(ctx, 0x8002632Cu, S6, SP, 0x10);         // 8002632C x2
    {
        jal(ctx, 0x80026330u);                  // 80026330
        addiu(ctx, A0, S0, 2048);               // 80026334
        EP_CALL(0x8002DF78u);
    }
L_80026338:
    EP_BLOCK(80026338, 7, 7);
    mult(ctx, V0, S1);                          // 80026338
    lh(ctx, V1, SP, 0x20);                      // 8002633C scr_x
    mflo(ctx, V0);                              // 80026340
    sra(ctx, V0, V0, 12);                       // 80026344
    addu(ctx, S6, V1, V0);                      // 80026348 x3
    {
        jal(ctx, 0x8002634Cu);                  // 8002634C
        addiu(ctx, A0, S0, 2048);               // 80026350
        EP_CALL(0x8002DEA8u);
    }
L_80026354:
    EP_BLOCK(80026354, 14, 14);
    mult(ctx, V0, S1);                          // 80026354
    lh(ctx, V1, SP, 0x22);                      // 80026358 scr_y
    mflo(ctx, V0);                              // 8002635C
    sra(ctx, V0, V0, 12);                       // 80026360
    addu(ctx, V0, V1, V0);                      // 80026364 y3
    nop(ctx);                                   // 80026368
    sw(ctx, 0x8002636Cu, V0, SP, 0x1C);         // 8002636C
    sw(ctx, 0x80026370u, S6, SP, 0x18);         // 80026370 x3
    sw(ctx, 0x80026374u, S7, SP, 0x14);         // 80026374 y2
    move(ctx, A0, S2);                          // 80026378
    move(ctx, A1, S3);                          // 8002637C
    move(ctx, A2, S4);                          // 80026380
    {
        jal(ctx, 0x80026384u);                  // 80026384 four corners
        move(ctx, A3, S5);                      // 80026388
        EP_CALL(0x8001255Cu);
    }
L_8002638C:
    EP_BLOCK(8002638C, 5, 5);
    addiu(ctx, A0, ZERO, 0x29);                 // 8002638C
    addiu(ctx, A1, ZERO, 0x51);                 // 80026390
    addiu(ctx, A2, ZERO, 0x2F);                 // 80026394
    {
        jal(ctx, 0x80026398u);                  // 80026398 texture square (41, 81) 47 x 47
        addiu(ctx, A3, ZERO, 0x2F);             // 8002639C
        EP_CALL(0x80012624u);
    }
L_800263A0:
    EP_BLOCK(800263A0, 12, 12);
    lh(ctx, V0, SP, 0x24);                      // 800263A0 z'
    lw(ctx, A2, SP, 0x80);                      // 800263A4 grey level
    addiu(ctx, A0, ZERO, 6);                    // 800263A8
    sra(ctx, V0, V0, 3);                        // 800263AC
    addiu(ctx, A1, ZERO, 2);                    // 800263B0
    addiu(ctx, A3, ZERO, 0x2E);                 // 800263B4
    nop(ctx);                                   // 800263B8
    nop(ctx);                                   // 800263BC
    nop(ctx);                                   // 800263C0
    nop(ctx);                                   // 800263C4
    {
        j(ctx);                                 // 800263C8 to the ring link ending
        addiu(ctx, V0, V0, 4);                  // 800263CC
        EP_GOTO(80026D14);
    }
L_800263D0:
    EP_BLOCK(800263D0, 4, 4);
    lw(ctx, V0, GP, 0x70);                      // 800263D0 pause flag
    nop(ctx);                                   // 800263D4
    {
        const bool t = bne(ctx, V0, ZERO);      // 800263D8
        nop(ctx);                               // 800263DC
        EP_BR(t, 800263F0, 0x800263E0u);
    }
L_800263E0:
    EP_BLOCK(800263E0, 4, 4);
    lhu(ctx, V0, FP, -0x0A);                    // 800263E0 life - 1
    nop(ctx);                                   // 800263E4
    addiu(ctx, V0, V0, -1);                     // 800263E8
    sh(ctx, 0x800263ECu, V0, FP, -0x0A);        // 800263EC
L_800263F0:
    EP_BLOCK(800263F0, 4, 4);
    lh(ctx, V0, FP, -0x0A);                     // 800263F0
    nop(ctx);                                   // 800263F4
    {
        const bool t = bltz(ctx, V0);           // 800263F8
        lhu(ctx, V0, SP, 0x24);                 // 800263FC
        EP_BR(t, 80027134, 0x80026400u);
    }
L_80026400:
    EP_BLOCK(80026400, 7, 7);
    nop(ctx);                                   // 80026400
    addiu(ctx, V0, V0, -60);                    // 80026404 z' = scr_z - 60
    lh(ctx, V1, SP, 0x20);                      // 80026408 scr_x
    sh(ctx, 0x8002640Cu, V0, SP, 0x24);         // 8002640C
    slti(ctx, V0, V1, -39);                     // 80026410
    {
        const bool t = bne(ctx, V0, ZERO);      // 80026414
        nop(ctx);                               // 80026418
        EP_BR(t, 80027134, 0x8002641Cu);
    }
L_8002641C:
    EP_BLOCK(8002641C, 6, 6);
    lh(ctx, V0, GP, 0xF8);                      // 8002641C screen width
    nop(ctx);                                   // 80026420
    addiu(ctx, V0, V0, 40);                     // 80026424
    slt(ctx, V0, V1, V0);                       // 80026428
    {
        const bool t = beq(ctx, V0, ZERO);      // 8002642C
        nop(ctx);                               // 80026430
        EP_BR(t, 80027134, 0x80026434u);
    }
L_80026434:
    EP_BLOCK(80026434, 5, 5);
    lh(ctx, V1, SP, 0x22);                      // 80026434 scr_y
    nop(ctx);                                   // 80026438
    slti(ctx, V0, V1, -39);                     // 8002643C
    {
        const bool t = bne(ctx, V0, ZERO);      // 80026440
        nop(ctx);                               // 80026444
        EP_BR(t, 80027134, 0x80026448u);
    }
L_80026448:
    EP_BLOCK(80026448, 6, 6);
    lh(ctx, V0, GP, 0xE8);                      // 80026448 screen height
    nop(ctx);                                   // 8002644C
    addiu(ctx, V0, V0, 40);                     // 80026450
    slt(ctx, V0, V1, V0);                       // 80026454
    {
        const bool t = beq(ctx, V0, ZERO);      // 80026458
        nop(ctx);                               // 8002645C
        EP_BR(t, 80027134, 0x80026460u);
    }
L_80026460:
    EP_BLOCK(80026460, 5, 5);
    lh(ctx, V1, SP, 0x24);                      // 80026460 z'
    nop(ctx);                                   // 80026464
    slti(ctx, V0, V1, 11);                      // 80026468
    {
        const bool t = bne(ctx, V0, ZERO);      // 8002646C
        nop(ctx);                               // 80026470
        EP_BR(t, 80027134, 0x80026474u);
    }
L_80026474:
    EP_BLOCK(80026474, 8, 8);
    lui(ctx, V0, 0x1F80);                       // 80026474
    lh(ctx, V0, V0, 0xB4);                      // 80026478 ordering table length
    nop(ctx);                                   // 8002647C
    addiu(ctx, V0, V0, -4);                     // 80026480
    sll(ctx, V0, V0, 2);                        // 80026484
    slt(ctx, V0, V1, V0);                       // 80026488
    {
        const bool t = beq(ctx, V0, ZERO);      // 8002648C
        lui(ctx, V0, 0x1F80);                   // 80026490
        EP_BR(t, 80027134, 0x80026494u);
    }
L_80026494:
    EP_BLOCK(80026494, 6, 6);
    lw(ctx, V1, V0, 0x60);                      // 80026494 packet pointer
    lw(ctx, V0, V0, 0x64);                      // 80026498 packet limit
    nop(ctx);                                   // 8002649C
    sltu(ctx, V0, V1, V0);                      // 800264A0
    {
        const bool t = beq(ctx, V0, ZERO);      // 800264A4
        nop(ctx);                               // 800264A8
        EP_BR(t, 80027134, 0x800264ACu);
    }
L_800264AC:
    EP_BLOCK(800264AC, 5, 5);
    lh(ctx, V0, FP, -0x0A);                     // 800264AC L
    nop(ctx);                                   // 800264B0
    sll(ctx, V0, V0, 21);                       // 800264B4
    {
        jal(ctx, 0x800264B8u);                  // 800264B8 cosine(32 L)
        sra(ctx, A0, V0, 16);                   // 800264BC
        EP_CALL(0x8002DF78u);
    }
L_800264C0:
    EP_BLOCK(800264C0, 17, 17);
    addiu(ctx, V1, ZERO, 200);                  // 800264C0 pulse
    mult(ctx, V0, V1);                          // 800264C4
    mflo(ctx, V0);                              // 800264C8
    sra(ctx, V0, V0, 12);                       // 800264CC
    lh(ctx, V1, GP, 0x140);                     // 800264D0 projection distance
    addiu(ctx, V0, V0, 100);                    // 800264D4 m
    mult(ctx, V0, V1);                          // 800264D8
    lh(ctx, A1, SP, 0x24);                      // 800264DC z'
    lh(ctx, V1, FP, -0x0A);                     // 800264E0 L
    mflo(ctx, V0);                              // 800264E4
    sll(ctx, V1, V1, 3);                        // 800264E8
    sw(ctx, 0x800264ECu, V1, SP, 0x80);         // 800264EC grey level
    nop(ctx);                                   // 800264F0
    nop(ctx);                                   // 800264F4
    div(ctx, V0, A1);                           // 800264F8 r = m H / z'
    {
        const bool t = bne(ctx, A1, ZERO);      // 800264FC
        nop(ctx);                               // 80026500
        EP_BR(t, 80026508, 0x80026504u);
    }
L_80026504:
    EP_BLOCK(80026504, 1, 1);
    nop(ctx);                                   // 80026504 guard (zero divisor): never taken, runs on
L_80026508:
    EP_BLOCK(80026508, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80026508
    {
        const bool t = bne(ctx, A1, AT);        // 8002650C
        lui(ctx, AT, 0x8000);                   // 80026510
        EP_BR(t, 80026520, 0x80026514u);
    }
L_80026514:
    EP_BLOCK(80026514, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 80026514
        nop(ctx);                               // 80026518
        EP_BR(t, 80026520, 0x8002651Cu);
    }
L_8002651C:
    EP_BLOCK(8002651C, 1, 1);
    nop(ctx);                                   // 8002651C guard (overflow): never taken, runs on
L_80026520:
    EP_BLOCK(80026520, 3, 3);
    mflo(ctx, V0);                              // 80026520
    {
        const bool t = blez(ctx, V1);           // 80026524 grey level 0 or less: not drawn
        sll(ctx, V0, V0, 16);                   // 80026528
        EP_BR(t, 800266A4, 0x8002652Cu);
    }
L_8002652C:
    EP_BLOCK(8002652C, 14, 14);
    sra(ctx, S1, V0, 16);                       // 8002652C r16
    lh(ctx, V0, FP, -0x0A);                     // 80026530 L
    lw(ctx, V1, SP, 0xB8);                      // 80026534 div360
    sll(ctx, V0, V0, 12);                       // 80026538
    mult(ctx, V0, V1);                          // 8002653C
    sra(ctx, A0, V0, 31);                       // 80026540
    mfhi(ctx, V1);                              // 80026544
    addu(ctx, V1, V1, V0);                      // 80026548
    sra(ctx, V1, V1, 8);                        // 8002654C
    subu(ctx, V1, V1, A0);                      // 80026550
    sll(ctx, V0, V1, 16);                       // 80026554
    sra(ctx, S0, V0, 16);                       // 80026558 a
    {
        jal(ctx, 0x8002655Cu);                  // 8002655C
        move(ctx, A0, S0);                      // 80026560
        EP_CALL(0x8002DF78u);
    }
L_80026564:
    EP_BLOCK(80026564, 9, 9);
    mult(ctx, V0, S1);                          // 80026564
    lh(ctx, V1, SP, 0x20);                      // 80026568 scr_x
    mflo(ctx, V0);                              // 8002656C
    sra(ctx, V0, V0, 12);                       // 80026570
    addu(ctx, S2, V1, V0);                      // 80026574 x0
    nop(ctx);                                   // 80026578
    nop(ctx);                                   // 8002657C
    {
        jal(ctx, 0x80026580u);                  // 80026580
        move(ctx, A0, S0);                      // 80026584
        EP_CALL(0x8002DEA8u);
    }
L_80026588:
    EP_BLOCK(80026588, 8, 8);
    mult(ctx, V0, S1);                          // 80026588
    lh(ctx, V1, SP, 0x22);                      // 8002658C scr_y
    mflo(ctx, V0);                              // 80026590
    sra(ctx, V0, V0, 12);                       // 80026594
    addu(ctx, S3, V1, V0);                      // 80026598 y0
    nop(ctx);                                   // 8002659C
    {
        jal(ctx, 0x800265A0u);                  // 800265A0
        addiu(ctx, A0, S0, -1024);              // 800265A4
        EP_CALL(0x8002DF78u);
    }
L_800265A8:
    EP_BLOCK(800265A8, 7, 7);
    mult(ctx, V0, S1);                          // 800265A8
    lh(ctx, V1, SP, 0x20);                      // 800265AC scr_x
    mflo(ctx, V0);                              // 800265B0
    sra(ctx, V0, V0, 12);                       // 800265B4
    addu(ctx, S4, V1, V0);                      // 800265B8 x1
    {
        jal(ctx, 0x800265BCu);                  // 800265BC
        addiu(ctx, A0, S0, -1024);              // 800265C0
        EP_CALL(0x8002DEA8u);
    }
L_800265C4:
    EP_BLOCK(800265C4, 7, 7);
    mult(ctx, V0, S1);                          // 800265C4
    lh(ctx, V1, SP, 0x22);                      // 800265C8 scr_y
    mflo(ctx, V0);                              // 800265CC
    sra(ctx, V0, V0, 12);                       // 800265D0
    addu(ctx, S5, V1, V0);                      // 800265D4 y1
    {
        jal(ctx, 0x800265D8u);                  // 800265D8
        addiu(ctx, A0, S0, 1024);               // 800265DC
        EP_CALL(0x8002DF78u);
    }
L_800265E0:
    EP_BLOCK(800265E0, 7, 7);
    mult(ctx, V0, S1);                          // 800265E0
    lh(ctx, V1, SP, 0x20);                      // 800265E4 scr_x
    mflo(ctx, V0);                              // 800265E8
    sra(ctx, V0, V0, 12);                       // 800265EC
    addu(ctx, S6, V1, V0);                      // 800265F0 x2
    {
        jal(ctx, 0x800265F4u);                  // 800265F4
        addiu(ctx, A0, S0, 1024);               // 800265F8
        EP_CALL(0x8002DEA8u);
    }
L_800265FC:
    EP_BLOCK(800265FC, 8, 8);
    mult(ctx, V0, S1);                          // 800265FC
    lh(ctx, V1, SP, 0x22);                      // 80026600 scr_y
    mflo(ctx, V0);                              // 80026604
    sra(ctx, V0, V0, 12);                       // 80026608
    addu(ctx, S7, V1, V0);                      // 8002660C y2
    sw(ctx, 0x80026610u, S6, SP, 0x10);         // 80026610 x2
    {
        jal(ctx, 0x80026614u);                  // 80026614
        addiu(ctx, A0, S0, 2048);               // 80026618
        EP_CALL(0x8002DF78u);
    }
L_8002661C:
    EP_BLOCK(8002661C, 7, 7);
    mult(ctx, V0, S1);                          // 8002661C
    lh(ctx, V1, SP, 0x20);                      // 80026620 scr_x
    mflo(ctx, V0);                              // 80026624
    sra(ctx, V0, V0, 12);                       // 80026628
    addu(ctx, S6, V1, V0);                      // 8002662C x3
    {
        jal(ctx, 0x80026630u);                  // 80026630
        addiu(ctx, A0, S0, 2048);               // 80026634
        EP_CALL(0x8002DEA8u);
    }
L_80026638:
    EP_BLOCK(80026638, 14, 14);
    mult(ctx, V0, S1);                          // 80026638
    lh(ctx, V1, SP, 0x22);                      // 8002663C scr_y
    mflo(ctx, V0);                              // 80026640
    sra(ctx, V0, V0, 12);                       // 80026644
    addu(ctx, V0, V1, V0);                      // 80026648 y3
    nop(ctx);                                   // 8002664C
    sw(ctx, 0x80026650u, V0, SP, 0x1C);         // 80026650
    sw(ctx, 0x80026654u, S6, SP, 0x18);         // 80026654 x3
    sw(ctx, 0x80026658u, S7, SP, 0x14);         // 80026658 y2
    move(ctx, A0, S2);                          // 8002665C
    move(ctx, A1, S3);                          // 80026660
    move(ctx, A2, S4);                          // 80026664
    {
        jal(ctx, 0x80026668u);                  // 80026668 four corners
        move(ctx, A3, S5);                      // 8002666C
        EP_CALL(0x8001255Cu);
    }
L_80026670:
    EP_BLOCK(80026670, 5, 5);
    addiu(ctx, A0, ZERO, 0x29);                 // 80026670
    addiu(ctx, A1, ZERO, 0x51);                 // 80026674
    addiu(ctx, A2, ZERO, 0x2F);                 // 80026678
    {
        jal(ctx, 0x8002667Cu);                  // 8002667C texture square (41, 81) 47 x 47
        addiu(ctx, A3, ZERO, 0x2F);             // 80026680
        EP_CALL(0x80012624u);
    }
L_80026684:
    EP_BLOCK(80026684, 8, 8);
    lh(ctx, V0, SP, 0x24);                      // 80026684 z'
    lw(ctx, A2, SP, 0x80);                      // 80026688 grey level
    sra(ctx, V0, V0, 2);                        // 8002668C
    sw(ctx, 0x80026690u, V0, SP, 0x10);         // 80026690 depth z' >> 2
    addiu(ctx, A0, ZERO, 6);                    // 80026694
    addiu(ctx, A1, ZERO, 0);                    // 80026698
    {
        jal(ctx, 0x8002669Cu);                  // 8002669C finish and link
        addiu(ctx, A3, ZERO, 0x2E);             // 800266A0
        EP_CALL(0x800126D0u);
    }
L_800266A4:
    EP_BLOCK(800266A4, 8, 8);
    lui(ctx, V0, 0x1F80);                       // 800266A4
    lw(ctx, V1, V0, 0x60);                      // 800266A8 packet pointer
    lw(ctx, V0, V0, 0x64);                      // 800266AC packet limit
    nop(ctx);                                   // 800266B0
    sltu(ctx, V0, V1, V0);                      // 800266B4
    nop(ctx);                                   // 800266B8
    {
        const bool t = beq(ctx, V0, ZERO);      // 800266BC buffer full: next slot
        nop(ctx);                               // 800266C0
        EP_BR(t, 80027134, 0x800266C4u);
    }
L_800266C4:
    EP_BLOCK(800266C4, 5, 5);
    lh(ctx, V0, FP, -0x0A);                     // 800266C4 L
    nop(ctx);                                   // 800266C8
    sll(ctx, V0, V0, 21);                       // 800266CC
    {
        jal(ctx, 0x800266D0u);                  // 800266D0 cosine(32 L)
        sra(ctx, A0, V0, 16);                   // 800266D4
        EP_CALL(0x8002DF78u);
    }
L_800266D8:
    EP_BLOCK(800266D8, 12, 19);
    addiu(ctx, V1, ZERO, 300);                  // 800266D8 pulse
    mult(ctx, V0, V1);                          // 800266DC
    mflo(ctx, V0);                              // 800266E0
    sra(ctx, V0, V0, 12);                       // 800266E4
    lh(ctx, V1, GP, 0x140);                     // 800266E8 projection distance
    addiu(ctx, V0, V0, 50);                     // 800266EC m
    mult(ctx, V0, V1);                          // 800266F0
    lh(ctx, A1, SP, 0x24);                      // 800266F4 z'
    lh(ctx, V1, FP, -0x0A);                     // 800266F8 L
    mflo(ctx, V0);                              // 800266FC
    sll(ctx, V1, V1, 2);                        // 80026700
    addiu(ctx, V1, V1, -32);                    // 80026704
    EP_CUT(80026708);
L_80026708:
    EP_SECTION_BLOCK(80026708, 7);
    sw(ctx, 0x80026708u, V1, SP, 0x80);         // 80026708 grey level
    nop(ctx);                                   // 8002670C
    nop(ctx);                                   // 80026710
    nop(ctx);                                   // 80026714
    div(ctx, V0, A1);                           // 80026718 r = m H / z'
    {
        const bool t = bne(ctx, A1, ZERO);      // 8002671C
        nop(ctx);                               // 80026720
        EP_BR(t, 80026728, 0x80026724u);
    }
L_80026724:
    EP_BLOCK(80026724, 1, 1);
    nop(ctx);                                   // 80026724 guard (zero divisor): never taken, runs on
L_80026728:
    EP_BLOCK(80026728, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80026728
    {
        const bool t = bne(ctx, A1, AT);        // 8002672C
        lui(ctx, AT, 0x8000);                   // 80026730
        EP_BR(t, 80026740, 0x80026734u);
    }
L_80026734:
    EP_BLOCK(80026734, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 80026734
        nop(ctx);                               // 80026738
        EP_BR(t, 80026740, 0x8002673Cu);
    }
L_8002673C:
    EP_BLOCK(8002673C, 1, 1);
    nop(ctx);                                   // 8002673C guard (overflow): never taken, runs on
L_80026740:
    EP_BLOCK(80026740, 3, 3);
    mflo(ctx, V0);                              // 80026740
    {
        const bool t = blez(ctx, V1);           // 80026744 grey level 0 or less: not drawn
        sll(ctx, V0, V0, 16);                   // 80026748
        EP_BR(t, 800268C8, 0x8002674Cu);
    }
L_8002674C:
    EP_BLOCK(8002674C, 15, 15);
    sra(ctx, S1, V0, 16);                       // 8002674C r16
    lh(ctx, V0, FP, -0x0A);                     // 80026750 L
    lw(ctx, V1, SP, 0xB8);                      // 80026754 div360
    sll(ctx, V0, V0, 12);                       // 80026758
    mult(ctx, V0, V1);                          // 8002675C
    sra(ctx, A0, V0, 31);                       // 80026760
    mfhi(ctx, V1);                              // 80026764
    addu(ctx, V1, V1, V0);                      // 80026768
    sra(ctx, V1, V1, 8);                        // 8002676C
    subu(ctx, V1, V1, A0);                      // 80026770
    addiu(ctx, V0, V1, 0x400);                  // 80026774
    sll(ctx, V0, V0, 16);                       // 80026778
    sra(ctx, S0, V0, 16);                       // 8002677C a
    {
        jal(ctx, 0x80026780u);                  // 80026780
        move(ctx, A0, S0);                      // 80026784
        EP_CALL(0x8002DF78u);
    }
L_80026788:
    EP_BLOCK(80026788, 9, 9);
    mult(ctx, V0, S1);                          // 80026788
    lh(ctx, V1, SP, 0x20);                      // 8002678C scr_x
    mflo(ctx, V0);                              // 80026790
    sra(ctx, V0, V0, 12);                       // 80026794
    addu(ctx, S2, V1, V0);                      // 80026798 x0
    nop(ctx);                                   // 8002679C
    nop(ctx);                                   // 800267A0
    {
        jal(ctx, 0x800267A4u);                  // 800267A4
        move(ctx, A0, S0);                      // 800267A8
        EP_CALL(0x8002DEA8u);
    }
L_800267AC:
    EP_BLOCK(800267AC, 8, 8);
    mult(ctx, V0, S1);                          // 800267AC
    lh(ctx, V1, SP, 0x22);                      // 800267B0 scr_y
    mflo(ctx, V0);                              // 800267B4
    sra(ctx, V0, V0, 12);                       // 800267B8
    addu(ctx, S3, V1, V0);                      // 800267BC y0
    nop(ctx);                                   // 800267C0
    {
        jal(ctx, 0x800267C4u);                  // 800267C4
        addiu(ctx, A0, S0, -1024);              // 800267C8
        EP_CALL(0x8002DF78u);
    }
L_800267CC:
    EP_BLOCK(800267CC, 7, 7);
    mult(ctx, V0, S1);                          // 800267CC
    lh(ctx, V1, SP, 0x20);                      // 800267D0 scr_x
    mflo(ctx, V0);                              // 800267D4
    sra(ctx, V0, V0, 12);                       // 800267D8
    addu(ctx, S4, V1, V0);                      // 800267DC x1
    {
        jal(ctx, 0x800267E0u);                  // 800267E0
        addiu(ctx, A0, S0, -1024);              // 800267E4
        EP_CALL(0x8002DEA8u);
    }
L_800267E8:
    EP_BLOCK(800267E8, 7, 7);
    mult(ctx, V0, S1);                          // 800267E8
    lh(ctx, V1, SP, 0x22);                      // 800267EC scr_y
    mflo(ctx, V0);                              // 800267F0
    sra(ctx, V0, V0, 12);                       // 800267F4
    addu(ctx, S5, V1, V0);                      // 800267F8 y1
    {
        jal(ctx, 0x800267FCu);                  // 800267FC
        addiu(ctx, A0, S0, 1024);               // 80026800
        EP_CALL(0x8002DF78u);
    }
L_80026804:
    EP_BLOCK(80026804, 7, 7);
    mult(ctx, V0, S1);                          // 80026804
    lh(ctx, V1, SP, 0x20);                      // 80026808 scr_x
    mflo(ctx, V0);                              // 8002680C
    sra(ctx, V0, V0, 12);                       // 80026810
    addu(ctx, S6, V1, V0);                      // 80026814 x2
    {
        jal(ctx, 0x80026818u);                  // 80026818
        addiu(ctx, A0, S0, 1024);               // 8002681C
        EP_CALL(0x8002DEA8u);
    }
L_80026820:
    EP_BLOCK(80026820, 8, 8);
    mult(ctx, V0, S1);                          // 80026820
    lh(ctx, V1, SP, 0x22);                      // 80026824 scr_y
    mflo(ctx, V0);                              // 80026828
    sra(ctx, V0, V0, 12);                       // 8002682C
    addu(ctx, S7, V1, V0);                      // 80026830 y2
    sw(ctx, 0x80026834u, S6, SP, 0x10);         // 80026834 x2
    {
        jal(ctx, 0x80026838u);                  // 80026838
        addiu(ctx, A0, S0, 2048);               // 8002683C
        EP_CALL(0x8002DF78u);
    }
L_80026840:
    EP_BLOCK(80026840, 7, 7);
    mult(ctx, V0, S1);                          // 80026840
    lh(ctx, V1, SP, 0x20);                      // 80026844 scr_x
    mflo(ctx, V0);                              // 80026848
    sra(ctx, V0, V0, 12);                       // 8002684C
    addu(ctx, S6, V1, V0);                      // 80026850 x3
    {
        jal(ctx, 0x80026854u);                  // 80026854
        addiu(ctx, A0, S0, 2048);               // 80026858
        EP_CALL(0x8002DEA8u);
    }
L_8002685C:
    EP_BLOCK(8002685C, 14, 14);
    mult(ctx, V0, S1);                          // 8002685C
    lh(ctx, V1, SP, 0x22);                      // 80026860 scr_y
    mflo(ctx, V0);                              // 80026864
    sra(ctx, V0, V0, 12);                       // 80026868
    addu(ctx, V0, V1, V0);                      // 8002686C y3
    nop(ctx);                                   // 80026870
    sw(ctx, 0x80026874u, V0, SP, 0x1C);         // 80026874
    sw(ctx, 0x80026878u, S6, SP, 0x18);         // 80026878 x3
    sw(ctx, 0x8002687Cu, S7, SP, 0x14);         // 8002687C y2
    move(ctx, A0, S2);                          // 80026880
    move(ctx, A1, S3);                          // 80026884
    move(ctx, A2, S4);                          // 80026888
    {
        jal(ctx, 0x8002688Cu);                  // 8002688C four corners
        move(ctx, A3, S5);                      // 80026890
        EP_CALL(0x8001255Cu);
    }
L_80026894:
    EP_BLOCK(80026894, 5, 5);
    addiu(ctx, A0, ZERO, 0x29);                 // 80026894
    addiu(ctx, A1, ZERO, 0x51);                 // 80026898
    addiu(ctx, A2, ZERO, 0x2F);                 // 8002689C
    {
        jal(ctx, 0x800268A0u);                  // 800268A0 texture square (41, 81) 47 x 47
        addiu(ctx, A3, ZERO, 0x2F);             // 800268A4
        EP_CALL(0x80012624u);
    }
L_800268A8:
    EP_BLOCK(800268A8, 8, 8);
    lh(ctx, V0, SP, 0x24);                      // 800268A8 z'
    lw(ctx, A2, SP, 0x80);                      // 800268AC grey level
    sra(ctx, V0, V0, 2);                        // 800268B0
    sw(ctx, 0x800268B4u, V0, SP, 0x10);         // 800268B4 depth z' >> 2
    addiu(ctx, A0, ZERO, 6);                    // 800268B8
    addiu(ctx, A1, ZERO, 0);                    // 800268BC
    {
        jal(ctx, 0x800268C0u);                  // 800268C0 finish and link
        addiu(ctx, A3, ZERO, 0x2E);             // 800268C4
        EP_CALL(0x800126D0u);
    }
L_800268C8:
    EP_BLOCK(800268C8, 8, 8);
    lui(ctx, V0, 0x1F80);                       // 800268C8
    lw(ctx, V1, V0, 0x60);                      // 800268CC packet pointer
    lw(ctx, V0, V0, 0x64);                      // 800268D0 packet limit
    nop(ctx);                                   // 800268D4
    sltu(ctx, V0, V1, V0);                      // 800268D8
    nop(ctx);                                   // 800268DC
    {
        const bool t = beq(ctx, V0, ZERO);      // 800268E0 buffer full: next slot
        nop(ctx);                               // 800268E4
        EP_BR(t, 80027134, 0x800268E8u);
    }
L_800268E8:
    EP_BLOCK(800268E8, 5, 5);
    lh(ctx, V0, FP, -0x0A);                     // 800268E8 L
    nop(ctx);                                   // 800268EC
    sll(ctx, V0, V0, 21);                       // 800268F0
    {
        jal(ctx, 0x800268F4u);                  // 800268F4 cosine(32 L)
        sra(ctx, A0, V0, 16);                   // 800268F8
        EP_CALL(0x8002DF78u);
    }
L_800268FC:
    EP_BLOCK(800268FC, 21, 21);
    addiu(ctx, V1, ZERO, 350);                  // 800268FC pulse
    mult(ctx, V0, V1);                          // 80026900
    mflo(ctx, V0);                              // 80026904
    sra(ctx, V0, V0, 12);                       // 80026908
    lh(ctx, V1, GP, 0x140);                     // 8002690C projection distance
    addiu(ctx, V0, V0, 100);                    // 80026910 m
    mult(ctx, V0, V1);                          // 80026914
    lh(ctx, A1, SP, 0x24);                      // 80026918 z'
    lh(ctx, V1, FP, -0x0A);                     // 8002691C L
    mflo(ctx, V0);                              // 80026920
    sll(ctx, V1, V1, 3);                        // 80026924
    addiu(ctx, V1, V1, -64);                    // 80026928
    sw(ctx, 0x8002692Cu, V1, SP, 0x80);         // 8002692C grey level
    nop(ctx);                                   // 80026930
    nop(ctx);                                   // 80026934
    nop(ctx);                                   // 80026938
    nop(ctx);                                   // 8002693C
    nop(ctx);                                   // 80026940
    div(ctx, V0, A1);                           // 80026944 r = m H / z'
    {
        const bool t = bne(ctx, A1, ZERO);      // 80026948
        nop(ctx);                               // 8002694C
        EP_BR(t, 80026954, 0x80026950u);
    }
L_80026950:
    EP_BLOCK(80026950, 1, 1);
    nop(ctx);                                   // 80026950 guard (zero divisor): never taken, runs on
L_80026954:
    EP_BLOCK(80026954, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80026954
    {
        const bool t = bne(ctx, A1, AT);        // 80026958
        lui(ctx, AT, 0x8000);                   // 8002695C
        EP_BR(t, 8002696C, 0x80026960u);
    }
L_80026960:
    EP_BLOCK(80026960, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 80026960
        nop(ctx);                               // 80026964
        EP_BR(t, 8002696C, 0x80026968u);
    }
L_80026968:
    EP_BLOCK(80026968, 1, 1);
    nop(ctx);                                   // 80026968 guard (overflow): never taken, runs on
L_8002696C:
    EP_BLOCK(8002696C, 3, 3);
    mflo(ctx, V0);                              // 8002696C
    {
        const bool t = blez(ctx, V1);           // 80026970 grey level 0 or less: not drawn
        sll(ctx, V0, V0, 16);                   // 80026974
        EP_BR(t, 80026AF8, 0x80026978u);
    }
L_80026978:
    EP_BLOCK(80026978, 15, 15);
    sra(ctx, S1, V0, 16);                       // 80026978 r16
    lh(ctx, V0, FP, -0x0A);                     // 8002697C L
    lw(ctx, V1, SP, 0xB8);                      // 80026980 div360
    sll(ctx, V0, V0, 12);                       // 80026984
    mult(ctx, V0, V1);                          // 80026988
    sra(ctx, A0, V0, 31);                       // 8002698C
    mfhi(ctx, V1);                              // 80026990
    addu(ctx, V1, V1, V0);                      // 80026994
    sra(ctx, V1, V1, 8);                        // 80026998
    subu(ctx, V1, A0, V1);                      // 8002699C
    addiu(ctx, V0, V1, 0x800);                  // 800269A0
    sll(ctx, V0, V0, 16);                       // 800269A4
    sra(ctx, S0, V0, 16);                       // 800269A8 a
    {
        jal(ctx, 0x800269ACu);                  // 800269AC
        move(ctx, A0, S0);                      // 800269B0
        EP_CALL(0x8002DF78u);
    }
L_800269B4:
    EP_BLOCK(800269B4, 9, 9);
    mult(ctx, V0, S1);                          // 800269B4
    lh(ctx, V1, SP, 0x20);                      // 800269B8 scr_x
    mflo(ctx, V0);                              // 800269BC
    sra(ctx, V0, V0, 12);                       // 800269C0
    addu(ctx, S2, V1, V0);                      // 800269C4 x0
    nop(ctx);                                   // 800269C8
    nop(ctx);                                   // 800269CC
    {
        jal(ctx, 0x800269D0u);                  // 800269D0
        move(ctx, A0, S0);                      // 800269D4
        EP_CALL(0x8002DEA8u);
    }
L_800269D8:
    EP_BLOCK(800269D8, 8, 8);
    mult(ctx, V0, S1);                          // 800269D8
    lh(ctx, V1, SP, 0x22);                      // 800269DC scr_y
    mflo(ctx, V0);                              // 800269E0
    sra(ctx, V0, V0, 12);                       // 800269E4
    addu(ctx, S3, V1, V0);                      // 800269E8 y0
    nop(ctx);                                   // 800269EC
    {
        jal(ctx, 0x800269F0u);                  // 800269F0
        addiu(ctx, A0, S0, -1024);              // 800269F4
        EP_CALL(0x8002DF78u);
    }
L_800269F8:
    EP_BLOCK(800269F8, 7, 7);
    mult(ctx, V0, S1);                          // 800269F8
    lh(ctx, V1, SP, 0x20);                      // 800269FC scr_x
    mflo(ctx, V0);                              // 80026A00
    sra(ctx, V0, V0, 12);                       // 80026A04
    addu(ctx, S4, V1, V0);                      // 80026A08 x1
    {
        jal(ctx, 0x80026A0Cu);                  // 80026A0C
        addiu(ctx, A0, S0, -1024);              // 80026A10
        EP_CALL(0x8002DEA8u);
    }
L_80026A14:
    EP_BLOCK(80026A14, 7, 7);
    mult(ctx, V0, S1);                          // 80026A14
    lh(ctx, V1, SP, 0x22);                      // 80026A18 scr_y
    mflo(ctx, V0);                              // 80026A1C
    sra(ctx, V0, V0, 12);                       // 80026A20
    addu(ctx, S5, V1, V0);                      // 80026A24 y1
    {
        jal(ctx, 0x80026A28u);                  // 80026A28
        addiu(ctx, A0, S0, 1024);               // 80026A2C
        EP_CALL(0x8002DF78u);
    }
L_80026A30:
    EP_BLOCK(80026A30, 7, 7);
    mult(ctx, V0, S1);                          // 80026A30
    lh(ctx, V1, SP, 0x20);                      // 80026A34 scr_x
    mflo(ctx, V0);                              // 80026A38
    sra(ctx, V0, V0, 12);                       // 80026A3C
    addu(ctx, S6, V1, V0);                      // 80026A40 x2
    {
        jal(ctx, 0x80026A44u);                  // 80026A44
        addiu(ctx, A0, S0, 1024);               // 80026A48
        EP_CALL(0x8002DEA8u);
    }
L_80026A4C:
    EP_BLOCK(80026A4C, 8, 8);
    mult(ctx, V0, S1);                          // 80026A4C
    lh(ctx, V1, SP, 0x22);                      // 80026A50 scr_y
    mflo(ctx, V0);                              // 80026A54
    sra(ctx, V0, V0, 12);                       // 80026A58
    addu(ctx, S7, V1, V0);                      // 80026A5C y2
    sw(ctx, 0x80026A60u, S6, SP, 0x10);         // 80026A60 x2
    {
        jal(ctx, 0x80026A64u);                  // 80026A64
        addiu(ctx, A0, S0, 2048);               // 80026A68
        EP_CALL(0x8002DF78u);
    }
L_80026A6C:
    EP_BLOCK(80026A6C, 7, 7);
    mult(ctx, V0, S1);                          // 80026A6C
    lh(ctx, V1, SP, 0x20);                      // 80026A70 scr_x
    mflo(ctx, V0);                              // 80026A74
    sra(ctx, V0, V0, 12);                       // 80026A78
    addu(ctx, S6, V1, V0);                      // 80026A7C x3
    {
        jal(ctx, 0x80026A80u);                  // 80026A80
        addiu(ctx, A0, S0, 2048);               // 80026A84
        EP_CALL(0x8002DEA8u);
    }
L_80026A88:
    EP_BLOCK(80026A88, 2, 14);
    mult(ctx, V0, S1);                          // 80026A88
    lh(ctx, V1, SP, 0x22);                      // 80026A8C scr_y
    EP_CUT(80026A90);
L_80026A90:
    EP_SECTION_BLOCK(80026A90, 12);
    mflo(ctx, V0);                              // 80026A90
    sra(ctx, V0, V0, 12);                       // 80026A94
    addu(ctx, V0, V1, V0);                      // 80026A98 y3
    nop(ctx);                                   // 80026A9C
    sw(ctx, 0x80026AA0u, V0, SP, 0x1C);         // 80026AA0
    sw(ctx, 0x80026AA4u, S6, SP, 0x18);         // 80026AA4 x3
    sw(ctx, 0x80026AA8u, S7, SP, 0x14);         // 80026AA8 y2
    move(ctx, A0, S2);                          // 80026AAC
    move(ctx, A1, S3);                          // 80026AB0
    move(ctx, A2, S4);                          // 80026AB4
    {
        jal(ctx, 0x80026AB8u);                  // 80026AB8 four corners
        move(ctx, A3, S5);                      // 80026ABC
        EP_CALL(0x8001255Cu);
    }
L_80026AC0:
    EP_BLOCK(80026AC0, 5, 5);
    addiu(ctx, A0, ZERO, 0x29);                 // 80026AC0
    addiu(ctx, A1, ZERO, 0x51);                 // 80026AC4
    addiu(ctx, A2, ZERO, 0x2F);                 // 80026AC8
    {
        jal(ctx, 0x80026ACCu);                  // 80026ACC texture square (41, 81) 47 x 47
        addiu(ctx, A3, ZERO, 0x2F);             // 80026AD0
        EP_CALL(0x80012624u);
    }
L_80026AD4:
    EP_BLOCK(80026AD4, 9, 9);
    lh(ctx, V0, SP, 0x24);                      // 80026AD4 z'
    lw(ctx, A2, SP, 0x80);                      // 80026AD8 grey level
    nop(ctx);                                   // 80026ADC
    sra(ctx, V0, V0, 2);                        // 80026AE0
    sw(ctx, 0x80026AE4u, V0, SP, 0x10);         // 80026AE4 depth z' >> 2
    addiu(ctx, A0, ZERO, 6);                    // 80026AE8
    addiu(ctx, A1, ZERO, 3);                    // 80026AEC
    {
        jal(ctx, 0x80026AF0u);                  // 80026AF0 finish and link
        addiu(ctx, A3, ZERO, 0x2E);             // 80026AF4
        EP_CALL(0x800126D0u);
    }
    EP_CUT(80026AF8);
L_80026AF8:
    EP_BLOCK(80026AF8, 8, 8);
    lui(ctx, V0, 0x1F80);                       // 80026AF8
    lw(ctx, V1, V0, 0x60);                      // 80026AFC packet pointer
    lw(ctx, V0, V0, 0x64);                      // 80026B00 packet limit
    nop(ctx);                                   // 80026B04
    sltu(ctx, V0, V1, V0);                      // 80026B08
    nop(ctx);                                   // 80026B0C
    {
        const bool t = beq(ctx, V0, ZERO);      // 80026B10 buffer full: next slot
        nop(ctx);                               // 80026B14
        EP_BR(t, 80027134, 0x80026B18u);
    }
L_80026B18:
    EP_BLOCK(80026B18, 5, 5);
    lh(ctx, V0, FP, -0x0A);                     // 80026B18 L
    nop(ctx);                                   // 80026B1C
    sll(ctx, V0, V0, 21);                       // 80026B20
    {
        jal(ctx, 0x80026B24u);                  // 80026B24 cosine(32 L)
        sra(ctx, A0, V0, 16);                   // 80026B28
        EP_CALL(0x8002DF78u);
    }
L_80026B2C:
    EP_BLOCK(80026B2C, 16, 16);
    addiu(ctx, V1, ZERO, 250);                  // 80026B2C pulse
    mult(ctx, V0, V1);                          // 80026B30
    mflo(ctx, V0);                              // 80026B34
    sra(ctx, V0, V0, 12);                       // 80026B38
    lh(ctx, V1, GP, 0x140);                     // 80026B3C projection distance
    addiu(ctx, V0, V0, 40);                     // 80026B40 m
    mult(ctx, V0, V1);                          // 80026B44
    lh(ctx, A1, SP, 0x24);                      // 80026B48 z'
    lh(ctx, V1, FP, -0x0A);                     // 80026B4C L
    mflo(ctx, V0);                              // 80026B50
    sll(ctx, V1, V1, 2);                        // 80026B54
    sw(ctx, 0x80026B58u, V1, SP, 0x80);         // 80026B58 grey level
    nop(ctx);                                   // 80026B5C
    div(ctx, V0, A1);                           // 80026B60 r = m H / z'
    {
        const bool t = bne(ctx, A1, ZERO);      // 80026B64
        nop(ctx);                               // 80026B68
        EP_BR(t, 80026B70, 0x80026B6Cu);
    }
L_80026B6C:
    EP_BLOCK(80026B6C, 1, 1);
    nop(ctx);                                   // 80026B6C guard (zero divisor): never taken, runs on
L_80026B70:
    EP_BLOCK(80026B70, 3, 3);
    addiu(ctx, AT, ZERO, -1);                   // 80026B70
    {
        const bool t = bne(ctx, A1, AT);        // 80026B74
        lui(ctx, AT, 0x8000);                   // 80026B78
        EP_BR(t, 80026B88, 0x80026B7Cu);
    }
L_80026B7C:
    EP_BLOCK(80026B7C, 2, 2);
    {
        const bool t = bne(ctx, V0, AT);        // 80026B7C
        nop(ctx);                               // 80026B80
        EP_BR(t, 80026B88, 0x80026B84u);
    }
L_80026B84:
    EP_BLOCK(80026B84, 1, 1);
    nop(ctx);                                   // 80026B84 guard (overflow): never taken, runs on
L_80026B88:
    EP_BLOCK(80026B88, 4, 4);
    mflo(ctx, V0);                              // 80026B88
    sll(ctx, V0, V0, 16);                       // 80026B8C
    {
        const bool t = blez(ctx, V1);           // 80026B90 grey level 0 or less: not drawn
        sra(ctx, S1, V0, 16);                   // 80026B94
        EP_BR(t, 80027134, 0x80026B98u);
    }
L_80026B98:
    EP_BLOCK(80026B98, 8, 14);
    lh(ctx, V0, FP, -0x0A);                     // 80026B98 L
    lw(ctx, V1, SP, 0xB8);                      // 80026B9C div360
    sll(ctx, V0, V0, 12);                       // 80026BA0
    mult(ctx, V0, V1);                          // 80026BA4
    sra(ctx, A0, V0, 31);                       // 80026BA8
    mfhi(ctx, V1);                              // 80026BAC
    addu(ctx, V1, V1, V0);                      // 80026BB0
    sra(ctx, V1, V1, 8);                        // 80026BB4
    EP_CUT(80026BB8);
L_80026BB8:
    EP_SECTION_BLOCK(80026BB8, 6);
    subu(ctx, V1, A0, V1);                      // 80026BB8
    addiu(ctx, V0, V1, 0x800);                  // 80026BBC
    sll(ctx, V0, V0, 16);                       // 80026BC0
    sra(ctx, S0, V0, 16);                       // 80026BC4 a
    {
        jal(ctx, 0x80026BC8u);                  // 80026BC8
        move(ctx, A0, S0);                      // 80026BCC
        EP_CALL(0x8002DF78u);
    }
L_80026BD0:
    EP_BLOCK(80026BD0, 9, 9);
    mult(ctx, V0, S1);                          // 80026BD0
    lh(ctx, V1, SP, 0x20);                      // 80026BD4 scr_x
    mflo(ctx, V0);                              // 80026BD8
    sra(ctx, V0, V0, 12);                       // 80026BDC
    addu(ctx, S2, V1, V0);                      // 80026BE0 x0
    nop(ctx);                                   // 80026BE4
    nop(ctx);                                   // 80026BE8
    {
        jal(ctx, 0x80026BECu);                  // 80026BEC
        move(ctx, A0, S0);                      // 80026BF0
        EP_CALL(0x8002DEA8u);
    }
L_80026BF4:
    EP_BLOCK(80026BF4, 8, 8);
    mult(ctx, V0, S1);                          // 80026BF4
    lh(ctx, V1, SP, 0x22);                      // 80026BF8 scr_y
    mflo(ctx, V0);                              // 80026BFC
    sra(ctx, V0, V0, 12);                       // 80026C00
    addu(ctx, S3, V1, V0);                      // 80026C04 y0
    nop(ctx);                                   // 80026C08
    {
        jal(ctx, 0x80026C0Cu);                  // 80026C0C
        addiu(ctx, A0, S0, -1024);              // 80026C10
        EP_CALL(0x8002DF78u);
    }
L_80026C14:
    EP_BLOCK(80026C14, 7, 7);
    mult(ctx, V0, S1);                          // 80026C14
    lh(ctx, V1, SP, 0x20);                      // 80026C18 scr_x
    mflo(ctx, V0);                              // 80026C1C
    sra(ctx, V0, V0, 12);                       // 80026C20
    addu(ctx, S4, V1, V0);                      // 80026C24 x1
    {
        jal(ctx, 0x80026C28u);                  // 80026C28
        addiu(ctx, A0, S0, -1024);              // 80026C2C
        EP_CALL(0x8002DEA8u);
    }
L_80026C30:
    EP_BLOCK(80026C30, 8, 8);
    mult(ctx, V0, S1);                          // 80026C30
    lh(ctx, V1, SP, 0x22);                      // 80026C34 scr_y
    mflo(ctx, V0);                              // 80026C38
    sra(ctx, V0, V0, 12);                       // 80026C3C
    addu(ctx, S5, V1, V0);                      // 80026C40 y1
    nop(ctx);                                   // 80026C44
    {
        jal(ctx, 0x80026C48u);                  // 80026C48
        addiu(ctx, A0, S0, 1024);               // 80026C4C
        EP_CALL(0x8002DF78u);
    }
L_80026C50:
    EP_BLOCK(80026C50, 7, 7);
    mult(ctx, V0, S1);                          // 80026C50
    lh(ctx, V1, SP, 0x20);                      // 80026C54 scr_x
    mflo(ctx, V0);                              // 80026C58
    sra(ctx, V0, V0, 12);                       // 80026C5C
    addu(ctx, S6, V1, V0);                      // 80026C60 x2
    {
        jal(ctx, 0x80026C64u);                  // 80026C64
        addiu(ctx, A0, S0, 1024);               // 80026C68
        EP_CALL(0x8002DEA8u);
    }
L_80026C6C:
    EP_BLOCK(80026C6C, 8, 8);
    mult(ctx, V0, S1);                          // 80026C6C
    lh(ctx, V1, SP, 0x22);                      // 80026C70 scr_y
    mflo(ctx, V0);                              // 80026C74
    sra(ctx, V0, V0, 12);                       // 80026C78
    addu(ctx, S7, V1, V0);                      // 80026C7C y2
    sw(ctx, 0x80026C80u, S6, SP, 0x10);         // 80026C80 x2
    {
        jal(ctx, 0x80026C84u);                  // 80026C84
        addiu(ctx, A0, S0, 2048);               // 80026C88
        EP_CALL(0x8002DF78u);
    }
L_80026C8C:
    EP_BLOCK(80026C8C, 7, 7);
    mult(ctx, V0, S1);                          // 80026C8C
    lh(ctx, V1, SP, 0x20);                      // 80026C90 scr_x
    mflo(ctx, V0);                              // 80026C94
    sra(ctx, V0, V0, 12);                       // 80026C98
    addu(ctx, S6, V1, V0);                      // 80026C9C x3
    {
        jal(ctx, 0x80026CA0u);                  // 80026CA0
        addiu(ctx, A0, S0, 2048);               // 80026CA4
        EP_CALL(0x8002DEA8u);
    }
L_80026CA8:
    EP_BLOCK(80026CA8, 14, 14);
    mult(ctx, V0, S1);                          // 80026CA8
    lh(ctx, V1, SP, 0x22);                      // 80026CAC scr_y
    mflo(ctx, V0);                              // 80026CB0
    sra(ctx, V0, V0, 12);                       // 80026CB4
    addu(ctx, V0, V1, V0);                      // 80026CB8 y3
    nop(ctx);                                   // 80026CBC
    sw(ctx, 0x80026CC0u, V0, SP, 0x1C);         // 80026CC0
    sw(ctx, 0x80026CC4u, S6, SP, 0x18);         // 80026CC4 x3
    sw(ctx, 0x80026CC8u, S7, SP, 0x14);         // 80026CC8 y2
    move(ctx, A0, S2);                          // 80026CCC
    move(ctx, A1, S3);                          // 80026CD0
    move(ctx, A2, S4);                          // 80026CD4
    {
        jal(ctx, 0x80026CD8u);                  // 80026CD8 four corners
        move(ctx, A3, S5);                      // 80026CDC
        EP_CALL(0x8001255Cu);
    }
L_80026CE0:
    EP_BLOCK(80026CE0, 5, 5);
    addiu(ctx, A0, ZERO, 0x29);                 // 80026CE0
    addiu(ctx, A1, ZERO, 0x51);                 // 80026CE4
    addiu(ctx, A2, ZERO, 0x2F);                 // 80026CE8
    {
        jal(ctx, 0x80026CECu);                  // 80026CEC texture square (41, 81) 47 x 47
        addiu(ctx, A3, ZERO, 0x2F);             // 80026CF0
        EP_CALL(0x80012624u);
    }
L_80026CF4:
    EP_BLOCK(80026CF4, 8, 8);
    lh(ctx, V0, SP, 0x24);                      // 80026CF4 z'
    lw(ctx, A2, SP, 0x80);                      // 80026CF8 grey level
    addiu(ctx, A0, ZERO, 6);                    // 80026CFC
    sra(ctx, V0, V0, 2);                        // 80026D00
    addiu(ctx, A1, ZERO, 2);                    // 80026D04
    addiu(ctx, A3, ZERO, 0x2E);                 // 80026D08
    addiu(ctx, V0, V0, 2);                      // 80026D0C depth (z' >> 2) + 2
    nop(ctx);                                   // 80026D10
    EP_CUT(80026D14);
L_80026D14:
    EP_BLOCK(80026D14, 2, 2);
    {
        jal(ctx, 0x80026D14u);                  // 80026D14 ring link ending: finish and link
        sw(ctx, 0x80026D18u, V0, SP, 0x10);     // 80026D18
        EP_CALL(0x800126D0u);
    }
L_80026D1C:
    EP_BLOCK(80026D1C, 2, 2);
    {
        j(ctx);                                 // 80026D1C
        nop(ctx);                               // 80026D20
        EP_GOTO(80027134);
    }
L_80026D24:
    EP_BLOCK(80026D24, 28, 28);
    lw(ctx, V1, GP, 0x148);                     // 80026D24 g = frame clock
    lh(ctx, V0, FP, -0x04);                     // 80026D28 s = param2
    nop(ctx);                                   // 80026D2C
    sll(ctx, T0, V0, 3);                        // 80026D30 8s
    sll(ctx, T1, V1, 1);                        // 80026D34
    addu(ctx, T1, T1, T0);                      // 80026D38 2g + 8s
    sll(ctx, T2, T1, 4);                        // 80026D3C
    addu(ctx, T2, T2, T1);                      // 80026D40 ax = 17 (2g + 8s)
    sh(ctx, 0x80026D44u, T2, SP, 0x28);         // 80026D44
    sll(ctx, T1, V1, 2);                        // 80026D48
    addu(ctx, T1, T1, V1);                      // 80026D4C
    addu(ctx, T1, T1, T0);                      // 80026D50 5g + 8s
    sll(ctx, T1, T1, 2);                        // 80026D54 ay = 4 (5g + 8s)
    sh(ctx, 0x80026D58u, T1, SP, 0x2A);         // 80026D58
    sll(ctx, T1, V1, 1);                        // 80026D5C
    addu(ctx, T1, T1, V1);                      // 80026D60
    addu(ctx, T1, T1, T0);                      // 80026D64 3g + 8s
    sll(ctx, T2, T1, 1);                        // 80026D68
    addu(ctx, T2, T2, T1);                      // 80026D6C
    sll(ctx, T2, T2, 2);                        // 80026D70
    addu(ctx, T2, T2, T1);                      // 80026D74 az = 13 (3g + 8s)
    sh(ctx, 0x80026D78u, T2, SP, 0x2C);         // 80026D78
    lw(ctx, A0, SP, 0x98);                      // 80026D7C the three angles
    lui(ctx, A1, 0x8008);                       // 80026D80
    nop(ctx);                                   // 80026D84
    nop(ctx);                                   // 80026D88
    {
        jal(ctx, 0x80026D8Cu);                  // 80026D8C rotation into the work matrix
        addiu(ctx, A1, A1, -0x568);             // 80026D90
        EP_CALL(0x8002E558u);
    }
L_80026D94:
    EP_BLOCK(80026D94, 90, 90);
    lui(ctx, V0, 0x8008);                       // 80026D94
    lw(ctx, V0, V0, -0x4484);                   // 80026D98 camera
    lw(ctx, V1, SP, 0x90);                      // 80026D9C slot_ptr
    lw(ctx, A0, V0, 0x18);                      // 80026DA0
    lw(ctx, A1, V1, 0);                         // 80026DA4 pos_x
    nop(ctx);                                   // 80026DA8
    subu(ctx, A1, A1, A0);                      // 80026DAC
    sh(ctx, 0x80026DB0u, A1, SP, 0x60);         // 80026DB0
    lw(ctx, A0, V0, 0x20);                      // 80026DB4
    lw(ctx, A1, FP, -0x0E);                     // 80026DB8 pos_z
    nop(ctx);                                   // 80026DBC
    subu(ctx, A1, A1, A0);                      // 80026DC0
    sh(ctx, 0x80026DC4u, A1, SP, 0x64);         // 80026DC4 frame 0x62 keeps the slot head's value
    lw(ctx, T0, V0, 0x3C);                      // 80026DC8 camera matrix
    lw(ctx, T1, V0, 0x40);                      // 80026DCC
    lw(ctx, T2, V0, 0x44);                      // 80026DD0
    lw(ctx, T3, V0, 0x48);                      // 80026DD4
    lw(ctx, T4, V0, 0x4C);                      // 80026DD8
    ctc2(ctx, T0, 0);                           // 80026DDC
    ctc2(ctx, T1, 1);                           // 80026DE0
    ctc2(ctx, T2, 2);                           // 80026DE4
    ctc2(ctx, T3, 3);                           // 80026DE8
    ctc2(ctx, T4, 4);                           // 80026DEC
    lwc2(ctx, 0, SP, 0x60);                     // 80026DF0
    lwc2(ctx, 1, SP, 0x64);                     // 80026DF4
    nop(ctx);                                   // 80026DF8
    nop(ctx);                                   // 80026DFC
    cop2(ctx, 0x80026E00u, 0x4A486012u);        // 80026E00 MVMVA
    mfc2(ctx, V1, 9);                           // 80026E04
    sh(ctx, 0x80026E08u, V1, SP, 0x60);         // 80026E08
    mfc2(ctx, V1, 10);                          // 80026E0C
    sh(ctx, 0x80026E10u, V1, SP, 0x62);         // 80026E10
    mfc2(ctx, V1, 11);                          // 80026E14
    sh(ctx, 0x80026E18u, V1, SP, 0x64);         // 80026E18
    lui(ctx, V0, 0x8008);                       // 80026E1C
    lw(ctx, T0, V0, -0x568);                    // 80026E20 work matrix rotation
    lw(ctx, T1, V0, -0x564);                    // 80026E24
    lw(ctx, T2, V0, -0x560);                    // 80026E28
    lw(ctx, T3, V0, -0x55C);                    // 80026E2C
    lw(ctx, T4, V0, -0x558);                    // 80026E30
    ctc2(ctx, T0, 0);                           // 80026E34
    ctc2(ctx, T1, 1);                           // 80026E38
    ctc2(ctx, T2, 2);                           // 80026E3C
    ctc2(ctx, T3, 3);                           // 80026E40
    ctc2(ctx, T4, 4);                           // 80026E44
    lh(ctx, V1, SP, 0x60);                      // 80026E48
    nop(ctx);                                   // 80026E4C
    sw(ctx, 0x80026E50u, V1, V0, -0x554);       // 80026E50 its translation
    lh(ctx, V1, SP, 0x62);                      // 80026E54
    nop(ctx);                                   // 80026E58
    sw(ctx, 0x80026E5Cu, V1, V0, -0x550);       // 80026E5C
    lh(ctx, V1, SP, 0x64);                      // 80026E60
    nop(ctx);                                   // 80026E64
    sw(ctx, 0x80026E68u, V1, V0, -0x54C);       // 80026E68
    lw(ctx, T0, V0, -0x554);                    // 80026E6C
    lw(ctx, T1, V0, -0x550);                    // 80026E70
    lw(ctx, T2, V0, -0x54C);                    // 80026E74
    nop(ctx);                                   // 80026E78
    ctc2(ctx, T0, 5);                           // 80026E7C TR
    ctc2(ctx, T1, 6);                           // 80026E80
    ctc2(ctx, T2, 7);                           // 80026E84
    lhu(ctx, S0, FP, -0x04);                    // 80026E88 s, unsigned
    lw(ctx, S1, SP, 0x98);                      // 80026E8C vertex
    sll(ctx, S2, S0, 3);                        // 80026E90 8s
    sll(ctx, S3, S0, 1);                        // 80026E94 2s
    subu(ctx, V0, ZERO, S2);                    // 80026E98
    sh(ctx, 0x80026E9Cu, V0, S1, 0);            // 80026E9C
    subu(ctx, V0, ZERO, S3);                    // 80026EA0
    sh(ctx, 0x80026EA4u, V0, S1, 2);            // 80026EA4
    sh(ctx, 0x80026EA8u, ZERO, S1, 4);          // 80026EA8
    lwc2(ctx, 0, S1, 0);                        // 80026EAC
    lwc2(ctx, 1, S1, 4);                        // 80026EB0
    nop(ctx);                                   // 80026EB4
    nop(ctx);                                   // 80026EB8
    cop2(ctx, 0x80026EBCu, 0x4A180001u);        // 80026EBC RTPS
    lui(ctx, S4, 0x8009);                       // 80026EC0
    addiu(ctx, S4, S4, 0x3768);                 // 80026EC4 screen points
    swc2(ctx, 0x80026EC8u, 14, S4, 0);          // 80026EC8 entry 0 := SXY2
    swc2(ctx, 0x80026ECCu, 19, SP, 0x78);       // 80026ECC
    lw(ctx, V0, SP, 0x78);                      // 80026ED0
    nop(ctx);                                   // 80026ED4
    sra(ctx, V0, V0, 3);                        // 80026ED8
    addiu(ctx, V0, V0, 2);                      // 80026EDC d = (SZ3 >> 3) + 2
    sw(ctx, 0x80026EE0u, V0, SP, 0x78);         // 80026EE0
    lui(ctx, V1, 0x1F80);                       // 80026EE4
    lh(ctx, V1, V1, 0xB4);                      // 80026EE8 ordering table length
    nop(ctx);                                   // 80026EEC
    slt(ctx, V0, V0, V1);                       // 80026EF0
    {
        const bool t = beq(ctx, V0, ZERO);      // 80026EF4 too far: not drawn
        nop(ctx);                               // 80026EF8
        EP_BR(t, 80027048, 0x80026EFCu);
    }
L_80026EFC:
    EP_BLOCK(80026EFC, 70, 70);
    subu(ctx, V0, ZERO, S2);                    // 80026EFC
    sh(ctx, 0x80026F00u, V0, S1, 0);            // 80026F00 vertex 1
    move(ctx, V0, S3);                          // 80026F04
    sh(ctx, 0x80026F08u, V0, S1, 2);            // 80026F08
    lwc2(ctx, 0, S1, 0);                        // 80026F0C
    lwc2(ctx, 1, S1, 4);                        // 80026F10
    nop(ctx);                                   // 80026F14
    nop(ctx);                                   // 80026F18
    cop2(ctx, 0x80026F1Cu, 0x4A180001u);        // 80026F1C RTPS
    swc2(ctx, 0x80026F20u, 14, S4, 8);          // 80026F20
    move(ctx, V0, S2);                          // 80026F24
    sh(ctx, 0x80026F28u, V0, S1, 0);            // 80026F28 vertex 2
    subu(ctx, V0, ZERO, S3);                    // 80026F2C
    sh(ctx, 0x80026F30u, V0, S1, 2);            // 80026F30
    lwc2(ctx, 0, S1, 0);                        // 80026F34
    lwc2(ctx, 1, S1, 4);                        // 80026F38
    nop(ctx);                                   // 80026F3C
    nop(ctx);                                   // 80026F40
    cop2(ctx, 0x80026F44u, 0x4A180001u);        // 80026F44 RTPS
    swc2(ctx, 0x80026F48u, 14, S4, 16);         // 80026F48
    move(ctx, V0, S2);                          // 80026F4C
    sh(ctx, 0x80026F50u, V0, S1, 0);            // 80026F50 vertex 3
    move(ctx, V0, S3);                          // 80026F54
    sh(ctx, 0x80026F58u, V0, S1, 2);            // 80026F58
    lwc2(ctx, 0, S1, 0);                        // 80026F5C
    lwc2(ctx, 1, S1, 4);                        // 80026F60
    nop(ctx);                                   // 80026F64
    nop(ctx);                                   // 80026F68
    cop2(ctx, 0x80026F6Cu, 0x4A180001u);        // 80026F6C RTPS
    swc2(ctx, 0x80026F70u, 14, S4, 24);         // 80026F70
    lh(ctx, A0, S4, 0);                         // 80026F74
    lh(ctx, A1, S4, 2);                         // 80026F78
    lh(ctx, A2, S4, 8);                         // 80026F7C
    lh(ctx, A3, S4, 10);                        // 80026F80
    lh(ctx, V0, S4, 16);                        // 80026F84
    nop(ctx);                                   // 80026F88
    sw(ctx, 0x80026F8Cu, V0, SP, 0x10);         // 80026F8C
    lh(ctx, V0, S4, 18);                        // 80026F90
    nop(ctx);                                   // 80026F94
    sw(ctx, 0x80026F98u, V0, SP, 0x14);         // 80026F98
    lh(ctx, V0, S4, 24);                        // 80026F9C
    nop(ctx);                                   // 80026FA0
    sw(ctx, 0x80026FA4u, V0, SP, 0x18);         // 80026FA4
    lh(ctx, V0, S4, 26);                        // 80026FA8
    nop(ctx);                                   // 80026FAC
    sw(ctx, 0x80026FB0u, V0, SP, 0x1C);         // 80026FB0
    nop(ctx);                                   // 80026FB4
    nop(ctx);                                   // 80026FB8
    nop(ctx);                                   // 80026FBC
    nop(ctx);                                   // 80026FC0
    nop(ctx);                                   // 80026FC4
    nop(ctx);                                   // 80026FC8
    nop(ctx);                                   // 80026FCC
    nop(ctx);                                   // 80026FD0
    nop(ctx);                                   // 80026FD4
    nop(ctx);                                   // 80026FD8
    nop(ctx);                                   // 80026FDC
    nop(ctx);                                   // 80026FE0
    nop(ctx);                                   // 80026FE4
    nop(ctx);                                   // 80026FE8
    nop(ctx);                                   // 80026FEC
    nop(ctx);                                   // 80026FF0
    nop(ctx);                                   // 80026FF4
    nop(ctx);                                   // 80026FF8
    nop(ctx);                                   // 80026FFC
    nop(ctx);                                   // 80027000
    nop(ctx);                                   // 80027004
    nop(ctx);                                   // 80027008
    {
        jal(ctx, 0x8002700Cu);                  // 8002700C four points
        nop(ctx);                               // 80027010
        EP_CALL(0x8001255Cu);
    }
L_80027014:
    EP_BLOCK(80027014, 5, 5);
    addiu(ctx, A0, ZERO, 0xC4);                 // 80027014
    addiu(ctx, A1, ZERO, 0x90);                 // 80027018
    addiu(ctx, A2, ZERO, 0x1D);                 // 8002701C
    {
        jal(ctx, 0x80027020u);                  // 80027020 texture (0xC4, 0x90) 29 x 15
        addiu(ctx, A3, ZERO, 0x0F);             // 80027024
        EP_CALL(0x80012624u);
    }
L_80027028:
    EP_BLOCK(80027028, 8, 8);
    lw(ctx, V0, SP, 0x78);                      // 80027028 d
    addiu(ctx, A0, ZERO, 6);                    // 8002702C
    addiu(ctx, A1, ZERO, 1);                    // 80027030
    lui(ctx, A2, 0x0050);                       // 80027034
    ori(ctx, A2, A2, 0x5050);                   // 80027038 colour 0x505050
    sw(ctx, 0x8002703Cu, V0, SP, 0x10);         // 8002703C
    {
        jal(ctx, 0x80027040u);                  // 80027040 finish and link
        addiu(ctx, A3, ZERO, 0x2C);             // 80027044
        EP_CALL(0x80012794u);
    }
L_80027048:
    EP_BLOCK(80027048, 4, 4);
    lw(ctx, V0, FP, -0x12);                     // 80027048 pos_y
    nop(ctx);                                   // 8002704C
    {
        const bool t = blez(ctx, V0);           // 80027050 above the ground
        nop(ctx);                               // 80027054
        EP_BR(t, 8002705C, 0x80027058u);
    }
L_80027058:
    EP_BLOCK(80027058, 1, 1);
    sh(ctx, 0x80027058u, ZERO, FP, -0x0A);      // 80027058 below: life := 0
L_8002705C:
    EP_BLOCK(8002705C, 4, 4);
    lw(ctx, V0, GP, 0x70);                      // 8002705C pause flag
    nop(ctx);                                   // 80027060
    {
        const bool t = bne(ctx, V0, ZERO);      // 80027064 paused: neither ages nor moves
        nop(ctx);                               // 80027068
        EP_BR(t, 80027134, 0x8002706Cu);
    }
L_8002706C:
    EP_BLOCK(8002706C, 6, 6);
    lhu(ctx, V0, FP, -0x0A);                    // 8002706C
    lw(ctx, V1, GP, 0x174);                     // 80027070 frame step
    lh(ctx, A0, FP, -0x08);                     // 80027074 heading param0
    subu(ctx, V0, V0, V1);                      // 80027078
    {
        jal(ctx, 0x8002707Cu);                  // 8002707C life -= frame step; sine of the heading
        sh(ctx, 0x80027080u, V0, FP, -0x0A);    // 80027080
        EP_CALL(0x8002DEA8u);
    }
L_80027084:
    EP_BLOCK(80027084, 19, 19);
    lh(ctx, V1, FP, -0x04);                     // 80027084 param2
    nop(ctx);                                   // 80027088
    mult(ctx, V0, V1);                          // 8002708C
    lw(ctx, A0, GP, 0x174);                     // 80027090
    mflo(ctx, V0);                              // 80027094
    sra(ctx, V0, V0, 12);                       // 80027098
    sll(ctx, A0, A0, 1);                        // 8002709C 2 x frame step
    mult(ctx, V0, A0);                          // 800270A0
    lw(ctx, V1, SP, 0x90);                      // 800270A4
    mflo(ctx, V0);                              // 800270A8
    lw(ctx, A1, V1, 0);                         // 800270AC
    nop(ctx);                                   // 800270B0
    addu(ctx, A1, A1, V0);                      // 800270B4
    sw(ctx, 0x800270B8u, A1, V1, 0);            // 800270B8 pos_x
    lh(ctx, A0, FP, -0x08);                     // 800270BC
    nop(ctx);                                   // 800270C0
    nop(ctx);                                   // 800270C4
    {
        jal(ctx, 0x800270C8u);                  // 800270C8 cosine of the heading
        nop(ctx);                               // 800270CC
        EP_CALL(0x8002DF78u);
    }
L_800270D0:
    EP_BLOCK(800270D0, 24, 24);
    lh(ctx, V1, FP, -0x04);                     // 800270D0 param2
    nop(ctx);                                   // 800270D4
    mult(ctx, V0, V1);                          // 800270D8
    lw(ctx, A0, GP, 0x174);                     // 800270DC
    mflo(ctx, V0);                              // 800270E0
    sra(ctx, V0, V0, 12);                       // 800270E4
    sll(ctx, A0, A0, 1);                        // 800270E8
    mult(ctx, V0, A0);                          // 800270EC
    lw(ctx, A1, FP, -0x0E);                     // 800270F0
    mflo(ctx, V0);                              // 800270F4
    addu(ctx, A1, A1, V0);                      // 800270F8
    sw(ctx, 0x800270FCu, A1, FP, -0x0E);        // 800270FC pos_z
    lh(ctx, V0, FP, -0x06);                     // 80027100 param1
    lw(ctx, V1, FP, -0x12);                     // 80027104
    lhu(ctx, A0, FP, -0x02);                    // 80027108 param3
    addu(ctx, V1, V1, V0);                      // 8002710C
    sw(ctx, 0x80027110u, V1, FP, -0x12);        // 80027110 pos_y += param1
    addu(ctx, V0, V0, A0);                      // 80027114
    sh(ctx, 0x80027118u, V0, FP, -0x06);        // 80027118 param1 += param3
    addiu(ctx, A0, A0, 1);                      // 8002711C
    nop(ctx);                                   // 80027120
    nop(ctx);                                   // 80027124
    {
        j(ctx);                                 // 80027128 param3 + 1
        sh(ctx, 0x8002712Cu, A0, FP, -0x02);    // 8002712C
        EP_GOTO(80027134);
    }
    EP_CUT(80027130);
L_80027130:
    EP_BLOCK(80027130, 14, 1);
    sh(ctx, 0x80027130u, V0, FP, 0);            // 80027130 kind := v0 (-1)
L_80027134:
    EP_BODY_BLOCK(80027134, 13);
    lw(ctx, V0, SP, 0x88);                      // 80027134 slot_index
    nop(ctx);                                   // 80027138
    addiu(ctx, V0, V0, 1);                      // 8002713C
    sw(ctx, 0x80027140u, V0, SP, 0x88);         // 80027140
    lw(ctx, V1, SP, 0x90);                      // 80027144 slot_ptr
    nop(ctx);                                   // 80027148
    addiu(ctx, V1, V1, 0x18);                   // 8002714C
    sw(ctx, 0x80027150u, V1, SP, 0x90);         // 80027150
    lw(ctx, V0, SP, 0x88);                      // 80027154
    nop(ctx);                                   // 80027158
    slti(ctx, V0, V0, 40);                      // 8002715C
    {
        const bool t = bne(ctx, V0, ZERO);      // 80027160 next slot's head
        addiu(ctx, FP, FP, 0x18);               // 80027164
        EP_BR(t, 80024A14, 0x80027168u);
    }
    EP_CUT(80027168);
L_80027168:
    EP_BLOCK(80027168, 13, 13);
    lw(ctx, RA, SP, 0x10C);                     // 80027168
    lw(ctx, FP, SP, 0x108);                     // 8002716C
    lw(ctx, S7, SP, 0x104);                     // 80027170
    lw(ctx, S6, SP, 0x100);                     // 80027174
    lw(ctx, S5, SP, 0xFC);                      // 80027178
    lw(ctx, S4, SP, 0xF8);                      // 8002717C
    lw(ctx, S3, SP, 0xF4);                      // 80027180
    lw(ctx, S2, SP, 0xF0);                      // 80027184
    lw(ctx, S1, SP, 0xEC);                      // 80027188
    lw(ctx, S0, SP, 0xE8);                      // 8002718C
    addiu(ctx, SP, SP, 0x110);                  // 80027190
    {
        const u32 t = jr(ctx, RA);              // 80027194 return
        nop(ctx);                               // 80027198
        EP_LEAVE_TO(t);
    }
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
    PSX_GAME_ENTRY(8002497C) { PSX_RESUME_DEFAULT(8002497C); }
    PSX_BLOCK(8002497C, 38);
    addiu(ctx, SP, SP, -0x110);                     // 8002497C
    sw(ctx, 0x80024980u, RA, SP, 0x10C);
    sw(ctx, 0x80024984u, FP, SP, 0x108);
    sw(ctx, 0x80024988u, S7, SP, 0x104);
    sw(ctx, 0x8002498Cu, S6, SP, 0x100);
    sw(ctx, 0x80024990u, S5, SP, 0xFC);
    sw(ctx, 0x80024994u, S4, SP, 0xF8);
    sw(ctx, 0x80024998u, S3, SP, 0xF4);
    sw(ctx, 0x8002499Cu, S2, SP, 0xF0);
    sw(ctx, 0x800249A0u, S1, SP, 0xEC);
    sw(ctx, 0x800249A4u, S0, SP, 0xE8);
    lui(ctx, V0, 0x8008);                           // 800249A8
    lw(ctx, V0, V0, -0x4484);                       // 800249AC view pointer
    nop(ctx);
    lw(ctx, T0, V0, 0x3C);                          // 800249B4 view_matrix
    lw(ctx, T1, V0, 0x40);
    lw(ctx, T2, V0, 0x44);
    lw(ctx, T3, V0, 0x48);
    lw(ctx, T4, V0, 0x4C);                          // 800249C4
    ctc2(ctx, T0, 0);                               // 800249C8 RT
    ctc2(ctx, T1, 1);
    ctc2(ctx, T2, 2);
    ctc2(ctx, T3, 3);
    ctc2(ctx, T4, 4);                               // 800249D8
    lui(ctx, V0, 0x8009);                           // 800249DC
    addiu(ctx, V0, V0, 0x4708);
    sw(ctx, 0x800249E4u, V0, SP, 0x90);             // slot_ptr
    addiu(ctx, V1, SP, 0x28);                       // 800249E8
    sw(ctx, 0x800249ECu, V1, SP, 0x98);             // vertex_ptr
    lui(ctx, V1, 0xB60B);                           // 800249F0
    ori(ctx, V1, V1, 0x60B7);
    sw(ctx, 0x800249F8u, V1, SP, 0xB8);             // div360
    sw(ctx, 0x800249FCu, ZERO, SP, 0x88);           // slot_index
    lui(ctx, V1, 0x8008);                           // 80024A00
    addiu(ctx, V1, V1, -0x0C98);                    // 0x8007F368
    sw(ctx, 0x80024A08u, V1, GP, 0x7C);             // 0x8007B904
    lui(ctx, FP, 0x8009);                           // 80024A0C
    addiu(ctx, FP, FP, 0x471E);                     // 80024A10 slot 0 + 0x16
    PSX_FALLTHROUGH_GAME(80024A14);
}

// Slot head: spent slots to the free ending, a full buffer to the epilogue,
// projection of the slot through the view, kind dispatch; then section A's
// handlers, which run only in the body: the swaying quad (0x80024BCC), the
// standing quad (0x80024E1C) with the link and update steps they share, the
// drifting standing quad (0x80024FC0). The rotating quad at 0x800251C0
// begins here too: visibility, depth window, the start of the radius.
PSX_GAME_ROUTINE(80024A14, 0x868) {
    u32 at = 0x80024A14u;
    PSX_GAME_ENTRY(80024A14) {
        PSX_RESUME_IN_BODY(80024A24);
        PSX_RESUME_IN_BODY(80024A40);
        PSX_RESUME_IN_BODY(80024BB4);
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
        PSX_RESUME_IN_BODY(800251D4);
        PSX_RESUME_IN_BODY(800251EC);
        PSX_RESUME_IN_BODY(80025200);
        PSX_RESUME_IN_BODY(80025218);
        PSX_RESUME_IN_BODY(8002523C);
        PSX_RESUME_IN_BODY(80025250);
        PSX_RESUME_DEFAULT(80024A14);
    }
    pass_run(ctx, at, false, 0x80024A14u, 0x8002527Cu);
    PSX_LEAVE();
}

// Section B: the first rotating quad's radius, spin angle, first cosine.
PSX_GAME_ROUTINE(8002527C, 0xD4) {
    u32 at = 0x8002527Cu;
    PSX_GAME_ENTRY(8002527C) {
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
    pass_run(ctx, at, false, 0x8002527Cu, 0x80025350u);
    PSX_LEAVE();
}

// The first rotating quad's corners, texture rectangle and colour; the
// second rotating quad (0x8002548C) whole; the third's (0x80025758)
// visibility test.
PSX_GAME_ROUTINE(80025350, 0x460) {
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
        PSX_RESUME_DEFAULT(80025350);
    }
    pass_run(ctx, at, false, 0x80025350u, 0x800257B0u);
    PSX_LEAVE();
}

// Kill ending: life := v0 (-1), then the next-slot ending.
PSX_GAME_ROUTINE(800257B0, 0x8) {
    u32 at = 0x800257B0u;
    PSX_GAME_ENTRY(800257B0) {
        PSX_RESUME_DEFAULT(800257B0);
    }
    pass_run(ctx, at, false, 0x800257B0u, 0x800257B8u);
    PSX_LEAVE();
}

// The third rotating quad's depth window and radius.
PSX_GAME_ROUTINE(800257B8, 0xE0) {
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
    pass_run(ctx, at, false, 0x800257B8u, 0x80025898u);
    PSX_LEAVE();
}

// The third rotating quad's spin angle, corners, texture rectangle and
// colour, on into the link call.
PSX_GAME_ROUTINE(80025898, 0x198) {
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
    pass_run(ctx, at, false, 0x80025898u, 0x80025A30u);
    PSX_LEAVE();
}

// Link call of the rotating quads: ordering-table index d >> 6, finish and
// link; its return is the update step.
PSX_GAME_ROUTINE(80025A30, 0xC) {
    u32 at = 0x80025A30u;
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
    u32 at = 0x80025A3Cu;
    PSX_GAME_ENTRY(80025A3C) {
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
        PSX_RESUME_DEFAULT(80025A3C);
    }
    pass_run(ctx, at, false, 0x80025A3Cu, 0x80026248u);
    PSX_LEAVE();
}

// Section D: the first ring kind's layer 4, its grey-level test and angle.
PSX_GAME_ROUTINE(80026248, 0x28) {
    u32 at = 0x80026248u;
    PSX_GAME_ENTRY(80026248) {
        PSX_RESUME_AT(80026250);
        PSX_RESUME_DEFAULT(80026248);
    }
    pass_run(ctx, at, false, 0x80026248u, 0x80026270u);
    PSX_LEAVE();
}

// The rest of the first ring kind's layer 4 up to its jump to the ring link
// ending, then the second ring kind: gates, layer 1 and the start of layer 2.
PSX_GAME_ROUTINE(80026270, 0x498) {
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
    pass_run(ctx, at, false, 0x80026270u, 0x80026708u);
    PSX_LEAVE();
}

// The second ring kind: the rest of layer 2 and most of layer 3.
PSX_GAME_ROUTINE(80026708, 0x388) {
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
    pass_run(ctx, at, false, 0x80026708u, 0x80026A90u);
    PSX_LEAVE();
}

// The end of layer 3: corners, texture square, finishing call.
PSX_GAME_ROUTINE(80026A90, 0x68) {
    u32 at = 0x80026A90u;
    PSX_GAME_ENTRY(80026A90) {
        PSX_RESUME_AT(80026AC0);
        PSX_RESUME_AT(80026AD4);
        PSX_RESUME_DEFAULT(80026A90);
    }
    pass_run(ctx, at, false, 0x80026A90u, 0x80026AF8u);
    PSX_LEAVE();
}

// Layer 4: buffer test, pulse, radius, grey level, the start of the angle.
PSX_GAME_ROUTINE(80026AF8, 0xC0) {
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
    pass_run(ctx, at, false, 0x80026AF8u, 0x80026BB8u);
    PSX_LEAVE();
}

// Layer 4: the corners, points and texture square, on into the ring link
// ending.
PSX_GAME_ROUTINE(80026BB8, 0x15C) {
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
    pass_run(ctx, at, false, 0x80026BB8u, 0x80026D14u);
    PSX_LEAVE();
}

// The ring link ending, then the rotated-corner quad from its first call's
// return (0x80026D94): camera-space position, the spun rectangle's four
// corners projected, the quad, the ground test and the thrown motion.
PSX_GAME_ROUTINE(80026D14, 0x41C) {
    u32 at = 0x80026D14u;
    PSX_GAME_ENTRY(80026D14) {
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
        PSX_RESUME_DEFAULT(80026D14);
    }
    pass_run(ctx, at, false, 0x80026D14u, 0x80027130u);
    PSX_LEAVE();
}

// Free ending and loop step: kind = v0 (-1 from the slot head's delay slot);
// index + 1, address + 24, fp + 24; below 40 back to the slot head, else on
// into the epilogue. 0x80027134, one word in, is the shared body's entry.
PSX_GAME_ROUTINE(80027130, 0x38) {
    u32 at = 0x80027130u;
    PSX_GAME_ENTRY(80027130) {
        PSX_RESUME_DEFAULT(80027130);
    }
    pass_run(ctx, at, false, 0x80027130u, 0x80027168u);
    PSX_LEAVE();
}

// Epilogue: the saved registers back, the frame released, return.
PSX_GAME_ROUTINE(80027168, 0x34) {
    u32 at = 0x80027168u;
    PSX_GAME_ENTRY(80027168) {
        PSX_RESUME_DEFAULT(80027168);
    }
    pass_run(ctx, at, false, 0x80027168u, 0x8002719Cu);
    PSX_LEAVE();
}

// The shared body over the whole routine, entered at the kind handlers and
// the next-slot ending; it does not count itself in the nesting depth (its
// stubs record their address).
PSX_GAME_ALIAS_BODY(8002497C, 8002497C, 0x2820) {
    PSX_GAME_ALIAS_ENTRY(80024BCC);
    PSX_GAME_ALIAS_ENTRY(80024E1C);
    PSX_GAME_ALIAS_ENTRY(80024FC0);
    PSX_GAME_ALIAS_ENTRY(800251C0);
    PSX_GAME_ALIAS_ENTRY(8002548C);
    PSX_GAME_ALIAS_ENTRY(80025758);
    PSX_GAME_ALIAS_ENTRY(80025A80);
    PSX_GAME_ALIAS_ENTRY(800263D0);
    PSX_GAME_ALIAS_ENTRY(80026D24);
    PSX_GAME_ALIAS_ENTRY(80027134);
    u32 at = 0;
    const u32 resume = ctx->pc;
    ctx->pc = 0;
    switch (resume) {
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
        PSX_RESUME_AT(800252B0);
        PSX_RESUME_AT(800252B4);
        PSX_RESUME_AT(800252C0);
        PSX_RESUME_AT(800252C8);
        PSX_RESUME_AT(800252CC);
        PSX_RESUME_AT(800252E0);
        PSX_RESUME_AT(800252E4);
        PSX_RESUME_AT(80025338);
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
        PSX_RESUME_AT(80027130);
        PSX_RESUME_AT(80027168);
        default:
            break;
    }
    if (at == 0) {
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
            default:
                return;
        }
    }
    pass_run(ctx, at, true, 0x80024A14u, 0x8002719Cu);
}

// The reset is an ordinary routine: its resume points jump to its labels.
#define EP_RESUME_LABEL(hex) \
    case 0x##hex##u:         \
        goto L_##hex
#undef PSX_RESUME_AT
#define PSX_RESUME_AT EP_RESUME_LABEL

// Effect table reset: life = -1 in 50 records from 0x80094708 (the 40 the
// pass and the spawner use and the ten after them); v0 = -1, v1 =
// 0x80094BB8, a0 = -1 on return.
PSX_GAME_ROUTINE(8002719C, 0x28) {
    PSX_GAME_ENTRY(8002719C) {
        PSX_RESUME_AT(800271AC);
        PSX_RESUME_AT(800271BC);
        PSX_RESUME_DEFAULT(8002719C);
    }
    PSX_BLOCK(8002719C, 4);
    lui(ctx, V1, 0x8009);                           // 8002719C
    addiu(ctx, V1, V1, 0x4708);
    li(ctx, A0, -1);                                // 800271A4
    li(ctx, V0, 0x31);                              // 800271A8 49
PSX_LABEL(800271AC):
    PSX_BLOCK(800271AC, 4);
    sh(ctx, 0x800271ACu, A0, V1, 0x0C);             // life
    addiu(ctx, V0, V0, -1);                         // 800271B0
    {
        const bool t = bgez(ctx, V0);               // 800271B4
        addiu(ctx, V1, V1, 0x18);                   // 800271B8
        PSX_BRANCH(t, 800271AC, 0x800271BCu);
    }
PSX_LABEL(800271BC):
    PSX_BLOCK(800271BC, 2);
    {
        const u32 t = jr(ctx, RA);                  // 800271BC
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
