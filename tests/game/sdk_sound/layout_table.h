// The guest addresses of the sound library,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_check.h for what
// each list asserts.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_sdk_sound = {
    "sdk_sound",
    // Entries: a row of their own each.
    {
        0x80032E58u, 0x80032E98u, 0x80032F38u, 0x80032F6Cu, 0x80032FC8u, 0x80033048u,
        0x80033050u, 0x80033054u, 0x80033068u, 0x80033088u, 0x800331DCu, 0x80033230u,
        0x80033240u, 0x80033298u, 0x800332D0u, 0x800332E0u, 0x800332F0u, 0x80033338u,
        0x800333D8u, 0x80033410u, 0x80033420u, 0x800334F0u, 0x80033500u, 0x80033504u,
        0x80033580u, 0x80033584u, 0x80033630u, 0x80033640u, 0x8003365Cu, 0x80033660u,
        0x80033670u, 0x80033680u, 0x8003369Cu, 0x800336B0u, 0x800336C0u, 0x800336CCu,
        0x800336D0u, 0x800336E0u, 0x80033700u, 0x80033790u, 0x800337A0u, 0x80033894u,
        0x800338A8u, 0x800338F0u, 0x80033900u, 0x80033968u, 0x80033988u, 0x800339B0u,
        0x800339B8u, 0x800339C0u, 0x800339C8u, 0x80033A70u, 0x80033AD0u, 0x80033AE0u,
        0x80033AE8u, 0x80033AF8u, 0x80033B08u, 0x80033C90u, 0x80033CA0u, 0x80033D48u,
        0x80033D88u, 0x80033DD0u, 0x80033EA8u, 0x80033EB0u, 0x80033F48u, 0x80034004u,
        0x800340ACu, 0x800340BCu, 0x80034160u, 0x80034170u, 0x8003417Cu, 0x800341A4u,
        0x80034200u, 0x8003420Cu, 0x80034210u, 0x80034220u, 0x80034224u, 0x8003431Cu,
        0x8003432Cu, 0x80034340u, 0x80034350u, 0x8003438Cu, 0x8003439Cu, 0x800343B0u,
        0x80034414u, 0x80034420u, 0x80034430u, 0x80034434u, 0x80034450u,
    },
    // Resume points and block starts: rows inside code (the return addresses are listed at the end).
    {
        0x80032EB4u, 0x80032ED0u, 0x80032EE4u, 0x80032EECu, 0x80032EFCu, 0x80032F0Cu,
        0x800330DCu, 0x800330FCu, 0x80033104u, 0x80033124u, 0x80033134u, 0x80033154u,
        0x80033168u, 0x8003317Cu, 0x80033184u, 0x800331C4u,
    },
    // Code ranges laid exactly.
    {},
    // Guest calls: site (the callee, not named, returns to site + 8).
    {},
    // Other instruction words named: inside code.
    {
        0x800333D4u, 0x800334FCu, 0x80033898u, 0x800338ECu, 0x800338FCu, 0x80033964u,
        0x80033AF4u, 0x80033B04u, 0x80033C54u, 0x80034000u, 0x800340A8u, 0x800340B8u,
        0x8003415Cu, 0x8003416Cu, 0x80034178u, 0x800341A0u, 0x800341FCu, 0x80034208u,
        0x80034318u, 0x80034328u, 0x8003433Cu, 0x8003434Cu, 0x80034388u, 0x80034398u,
        0x800343ACu, 0x80034410u, 0x8003441Cu, 0x8003444Cu, 0x80034454u,
    },
    // Words no routine covers.
    {},
    // Guest data.
    {
        0x80079C2Cu, 0x80079C4Bu, 0x80079C58u, 0x80079C5Cu, 0x80079C60u, 0x80079C64u,
        0x80079C68u, 0x80079C6Cu, 0x80079C74u, 0x80079C78u, 0x80079C7Au, 0x80079C7Cu,
        0x80079C80u, 0x80079C84u, 0x80079C88u, 0x80079C8Cu, 0x80079CBAu, 0x80079CBBu,
        0x80079CBCu, 0x80079CC0u, 0x80079CD0u, 0x80079CD4u, 0x80079CD8u, 0x80079CDCu,
        0x80079CE0u, 0x80079CE4u, 0x80079CE8u, 0x80079CECu, 0x80079CF0u, 0x80079CF4u,
        0x80079CF8u, 0x80079CFCu, 0x80079D00u, 0x80079D04u, 0x80079D08u, 0x80079D0Cu,
        0x80079D10u, 0x80079D20u, 0x80079D24u, 0x80079D28u, 0x80079D30u, 0x80079D34u,
        0x80079D38u, 0x80079D40u, 0x8007A260u, 0x8007B798u, 0x8007B7A8u, 0x8007B7B8u,
        0x8007B7CCu, 0x8009CE94u, 0x8009CE98u, 0x8009CE9Cu, 0x8009CF20u, 0x8009D71Fu,
        0x8009D720u, 0x8009D728u, 0x8009D7C0u, 0x8009D808u, 0x8009D80Au, 0x8009D81Cu,
        0x8009D820u, 0x8009D840u, 0x8009D848u, 0x8009D857u, 0x8009D858u, 0x8009D8A0u,
        0x8009D8F0u, 0x8009D9F7u, 0x8009D9F8u, 0x8009D9FAu, 0x8009D9FCu, 0x8009D9FEu,
        0x8009DA00u, 0x8009DA02u, 0x8009DA08u, 0x8009DF47u, 0x8009DF48u, 0x8009DF5Fu,
        0x8009DF60u, 0x8009DF68u, 0x8009E0E7u, 0x8009E0E8u, 0x8009E0ECu, 0x8009E0F0u,
        0x8009E12Fu, 0x8009E130u, 0x8009E132u, 0x8009E138u, 0x8009E14Bu, 0x81020409u,
    },
    // Uncovered words after the room's routines, with the reason.
    {
        {0x80032E90u, 0x80032E97u, "undescribed: no routine is given here"},
        {0x80032F30u, 0x80032F37u, "undescribed: no routine is given here"},
        {0x80032FC4u, 0x80032FC7u, "undescribed: no routine is given here"},
        {0x80033064u, 0x80033067u, "undescribed: no routine is given here"},
        {0x8003389Cu, 0x800338A7u, "undescribed: no routine is given here"},
        {0x80033A50u, 0x80033A6Fu, "undescribed: no routine is given here"},
        {0x80033D80u, 0x80033D87u, "undescribed: no routine is given here"},
        {0x80033F20u, 0x80033F47u, "undescribed: no routine is given here"},
    },
    // Words inside the room's code that the executable holds.
    {},
    // Routines: entry and last byte of the code with its pieces.
    {
        {0x80033F48u, 0x80034003u}, {0x80034004u, 0x800340ABu}, {0x800340ACu, 0x8003432Bu},
        {0x800340BCu, 0x8003415Fu}, {0x8003432Cu, 0x800343AFu}, {0x800343B0u, 0x80034413u},
        {0x80034414u, 0x80034457u},
    },
    // Spans inside code without a gap: first and last byte.
    {
        {0x80033338u, 0x800333D7u}, {0x800333D8u, 0x8003389Bu}, {0x800338A8u, 0x800338EFu},
        {0x800338F0u, 0x800338FFu}, {0x80033900u, 0x80033967u}, {0x80033A70u, 0x80033ADFu},
        {0x80033C54u, 0x80033D47u}, {0x800340ACu, 0x800340BBu}, {0x80034160u, 0x8003416Fu},
        {0x80034170u, 0x8003417Bu}, {0x8003417Cu, 0x800341A3u}, {0x800341A4u, 0x800341FFu},
        {0x80034200u, 0x8003420Bu}, {0x8003420Cu, 0x80034223u}, {0x80034224u, 0x8003431Bu},
        {0x8003431Cu, 0x8003432Bu}, {0x8003432Cu, 0x8003433Fu}, {0x80034340u, 0x8003434Fu},
        {0x80034350u, 0x8003438Bu}, {0x8003438Cu, 0x8003439Bu}, {0x8003439Cu, 0x800343AFu},
        {0x80034414u, 0x8003441Fu}, {0x80034420u, 0x80034433u}, {0x80034434u, 0x8003444Fu},
        {0x80034450u, 0x80034457u},
    },
    // Resume rows per routine.
    {},
    // Not laid as given yet (each still fails its check).
    {},
    // Code ranges of exactly these bytes: the piece that ends with the delay
    // slot that begins the next piece, and that next piece.
    {
        {0x80034420u, 0x80034433u}, {0x80034430u, 0x80034433u},
    },
    // Return addresses the descriptions name, with the routine whose call returns there (0: not
    // named, or a call through a register): a row, and that call 8 bytes before it.
    {
        {0x80032E68u, 0x800292A8u}, {0x80032E70u, 0x80033968u}, {0x80032E78u, 0x80035F58u},
        {0x80032E80u, 0x80032E98u}, {0x80032ED8u, 0x80033088u}, {0x80032FB4u, 0x80035478u},
        {0x8003303Cu, 0x80035278u}, {0x80033048u, 0x80035478u}, {0x80033078u, 0x80035278u},
        {0x800330B4u, 0x80036478u}, {0x800330CCu, 0x80034678u}, {0x8003330Cu, 0x800364B8u},
        {0x8003331Cu, 0x800338A8u}, {0x800333B4u, 0x800333D8u}, {0x80033460u, 0x80036CB8u},
        {0x80033564u, 0x80034F28u}, {0x800335F4u, 0x00000000u}, {0x80033620u, 0x00000000u},
        {0x80033754u, 0x800364B8u}, {0x800337C0u, 0x80036108u}, {0x800337FCu, 0x80035F28u},
        {0x80033810u, 0x80035EF8u}, {0x80033830u, 0x80035218u}, {0x80033840u, 0x80034F28u},
        {0x80033978u, 0x80033988u}, {0x8003399Cu, 0x800292A8u}, {0x800339A4u, 0x80033B08u},
        {0x800339D0u, 0x80033A70u}, {0x80033A18u, 0x80034414u}, {0x80033A94u, 0x80028FC8u},
        {0x80033AA0u, 0x80034648u}, {0x80033AB8u, 0x80033AE8u}, {0x80033AC8u, 0x80033AF8u},
        {0x80033AD0u, 0x80028FD8u}, {0x80033B64u, 0x800345E0u}, {0x80033BB0u, 0x8002797Cu},
        {0x80033CA0u, 0x80033D88u}, {0x80033CFCu, 0x800345E0u}, {0x80033D04u, 0x800345E0u},
        {0x80033D0Cu, 0x800345E0u}, {0x80033D14u, 0x800345E0u}, {0x80033D2Cu, 0x800345E0u},
        {0x80033D34u, 0x800345E0u}, {0x80033D3Cu, 0x800345E0u}, {0x80033D44u, 0x800345E0u},
        {0x80033DC8u, 0x00000000u}, {0x80033E2Cu, 0x00000000u}, {0x80033E70u, 0x00000000u},
        {0x80033EA0u, 0x00000000u}, {0x80033EA8u, 0x00000000u}, {0x80033F04u, 0x00000000u},
    },
};

}  // namespace game_test
