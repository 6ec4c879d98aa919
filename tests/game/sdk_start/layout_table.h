// The guest addresses of the start-up library: entry, kernel-call wrappers, host files, interrupt manager,
// contexts, VSync, DMA callbacks, video mode, as the routines' descriptions give them (not read from the
// translated code): entries, resume points and block starts, code ranges, call sites, other instruction
// words named, words no routine covers and guest data.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_sdk_start = {
    "sdk_start",
    // Entries: a row of their own each.
    {
        0x80028BFCu, 0x80028C1Cu, 0x80028C2Cu, 0x80028C50u, 0x80028C70u, 0x80028D30u,
        0x80028D88u, 0x80028D94u, 0x80028DF0u, 0x80028E34u, 0x80028E70u, 0x80028E80u,
        0x80028E84u, 0x80028EACu, 0x80028EB4u, 0x80028EB8u, 0x80028EBCu, 0x80028EC4u,
        0x80028EE0u, 0x80028F80u, 0x80028F98u, 0x80028FA8u, 0x80028FB8u, 0x80028FC8u,
        0x80028FD8u, 0x80028FE8u, 0x80028FF8u, 0x80029008u, 0x80029018u, 0x80029078u,
        0x80029088u, 0x8002917Cu, 0x80029190u, 0x800291B8u, 0x800291C8u, 0x80029218u,
        0x80029228u, 0x80029288u, 0x80029298u, 0x800292A8u, 0x800292D8u, 0x80029308u,
        0x80029338u, 0x80029364u, 0x8002936Cu, 0x8002939Cu, 0x800293CCu, 0x800293FCu,
        0x8002940Cu, 0x80029424u, 0x8002943Cu, 0x800294A4u, 0x80029504u, 0x80029514u,
        0x800295A8u, 0x800295B4u, 0x800295C8u, 0x800295F0u, 0x80029604u, 0x80029634u,
        0x800296E4u, 0x8002982Cu, 0x800298CCu, 0x80029944u, 0x80029968u, 0x800299A4u,
        0x800299F0u, 0x80029A08u, 0x80029A18u, 0x80029A28u, 0x80029A38u, 0x80029A90u,
        0x80029AFCu, 0x80029B28u, 0x80029B58u, 0x80029BA4u, 0x80029D24u, 0x80029DD0u,
        0x80029DF8u, 0x80029E0Cu,
    },
    // Resume points and block starts: rows (the return addresses are listed at the end).
    {
        0x80028C10u, 0x80028C14u, 0x80028C44u, 0x80028C48u, 0x80028C64u, 0x80028C68u,
        0x80028C80u, 0x80028C94u, 0x80028D50u, 0x80028DB4u, 0x80028DC4u, 0x80028DDCu,
        0x80028E28u, 0x80028E3Cu, 0x80028E40u, 0x80028E5Cu, 0x80028E64u, 0x80028E78u,
        0x80028EFCu, 0x80028F08u, 0x80028F10u, 0x80028F14u, 0x80028F30u, 0x80028F38u,
        0x80028F4Cu, 0x80028F54u, 0x80028F58u, 0x80028F8Cu, 0x80028F90u, 0x80028FA4u,
        0x80028FB4u, 0x80028FC4u, 0x80029004u, 0x80029294u, 0x800292A4u, 0x800299FCu,
        0x80029A14u, 0x80029A24u, 0x80029A34u,
    },
    // Code ranges: first and last byte.
    {
        {0x80028F98u, 0x80028FA7u}, {0x80028FA8u, 0x80028FB7u}, {0x80028FB8u, 0x80028FC7u},
        {0x80028FC8u, 0x80028FD7u}, {0x80028FD8u, 0x80028FE7u}, {0x80028FF8u, 0x80029007u},
        {0x80029288u, 0x80029297u}, {0x80029298u, 0x800292A7u}, {0x800299F0u, 0x80029A07u},
        {0x80029A08u, 0x80029A17u}, {0x80029A18u, 0x80029A27u}, {0x80029A28u, 0x80029A37u},
    },
    // Guest calls: site and callee (the callee returns to site + 8).
    {},
    // Other instruction words named (stores, branches, jumps, ends of pieces).
    {
        0x80029308u,
    },
    // Words no routine's range covers.
    {},
    // Guest data.
    {
        0x800724FCu, 0x80072500u, 0x80072504u, 0x80072528u, 0x8007252Cu, 0x80072530u,
        0x80072534u, 0x800725A8u, 0x800725AAu, 0x800725ACu, 0x800725D8u, 0x800725DAu,
        0x800725DCu, 0x800725E0u, 0x800725E4u, 0x80072610u, 0x800735C0u, 0x8007360Fu,
        0x80073630u, 0x80073634u, 0x80073638u, 0x8007363Cu, 0x80073640u, 0x80073650u,
        0x80073670u, 0x80073674u, 0x80073680u, 0x80073684u, 0x800736A4u, 0x8007A610u,
        0x8007AEC8u, 0x8007AED8u, 0x8007AF1Cu, 0x8007AF38u, 0x8007AF58u, 0x8007AF74u,
        0x8007B888u, 0x8007B88Cu, 0x8007B8D8u, 0x8007B8F0u, 0x8007B910u, 0x8007B924u,
        0x8007B97Cu, 0x8007B9A8u, 0x8007BA08u, 0x8007BA1Cu, 0x8007BBA0u, 0x8007F748u,
        0x8007F920u, 0x8007F930u, 0x8007F99Cu, 0x8007F99Eu, 0x80082A08u, 0x80094CB8u,
        0x8009EB54u, 0x8009EB58u, 0x8009EB5Cu, 0x801FF000u,
    },
    // The uncovered words after the room's routines, with their reasons.
    {
        {0x80029E1Cu, 0x80029E27u, "padding"},
    },
    // Words inside the room's code that the executable holds.
    {},
    // Routines laid as pieces, spans, resume rows per routine, open addresses: none.
    {},
    {},
    {},
    {},
    // Code ranges of exactly these bytes.
    {},
    // Return addresses the descriptions name, with the routine whose call returns there (0: a
    // call through a register): a row, and that call 8 bytes before it.
    {
        {0x80028D00u, 0x80028F98u}, {0x80028D14u, 0x80010000u}, {0x80028D2Cu, 0x80028D94u},
        {0x80028D70u, 0x80028D94u}, {0x80028DCCu, 0x00000000u}, {0x80028E54u, 0x80028EACu},
        {0x80028F28u, 0x80028F80u}, {0x800290D0u, 0x80029190u}, {0x800290F4u, 0x80029190u},
        {0x800291E4u, 0x80029228u}, {0x800291ECu, 0x80029288u}, {0x800291F8u, 0x80029298u},
        {0x80029250u, 0x800280ACu}, {0x8002926Cu, 0x800281A8u}, {0x800294A4u, 0x80029968u},
        {0x800295F0u, 0x00000000u}, {0x80029A68u, 0x80029B28u}, {0x80029A78u, 0x800292D8u},
        {0x80029AD8u, 0x00000000u}, {0x80029B70u, 0x80029DD0u}, {0x80029B8Cu, 0x800292D8u},
        {0x80029C4Cu, 0x00000000u}, {0x80029CCCu, 0x8002797Cu}, {0x80029CF4u, 0x8002797Cu},
    },
};

}  // namespace game_test
