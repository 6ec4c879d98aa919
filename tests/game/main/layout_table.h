// The guest addresses of the game's main, host and CD file loads, executables, packet buffers, display set-
// ups and VRAM clears, as the routines' descriptions give them (not read from the translated code):
// entries, resume points and block starts, code ranges, call sites, other instruction words named, words no
// routine covers and guest data.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_main = {
    "main",
    // Entries: a row of their own each.
    {
        0x80010000u, 0x80010190u, 0x800102E4u, 0x8001034Cu, 0x800105A4u, 0x8001060Cu,
        0x80010698u, 0x80010834u, 0x8001089Cu, 0x80010A00u, 0x80010A04u, 0x80010E7Cu,
        0x80010EB8u, 0x80010EC0u, 0x8001113Cu, 0x80011168u, 0x80011334u, 0x80011530u,
        0x80011648u, 0x80011880u, 0x80011AC0u, 0x80011BF8u, 0x80011D30u, 0x80011E68u,
        0x80011F04u,
    },
    // Resume points and block starts: rows (the return addresses are listed at the end).
    {},
    // Code ranges: first and last byte.
    {},
    // Guest calls: site and callee (the callee returns to site + 8).
    {},
    // Other instruction words named (stores, branches, jumps, ends of pieces).
    {},
    // Words no routine's range covers.
    {
        0x8001F7B4u,
    },
    // Guest data.
    {
        0x80051D94u, 0x80061FA0u, 0x800721ACu, 0x800721D0u, 0x800736B0u, 0x8007A7CCu,
        0x8007A7FCu, 0x8007A80Cu, 0x8007B888u, 0x8007B8BCu, 0x8007B8C0u, 0x8007B8D8u,
        0x8007B8E8u, 0x8007B8F0u, 0x8007B8F8u, 0x8007B924u, 0x8007B930u, 0x8007B934u,
        0x8007B93Eu, 0x8007B940u, 0x8007B970u, 0x8007B980u, 0x8007B988u, 0x8007B9A8u,
        0x8007B9ACu, 0x8007B9BCu, 0x8007B9C0u, 0x8007B9C8u, 0x8007B9FAu, 0x8007B9FCu,
        0x8007BA08u, 0x8007BA18u, 0x8007BA20u, 0x8007BA21u, 0x8007BA22u, 0x8007BA24u,
        0x8007BA28u, 0x8007BA2Cu, 0x8007BA30u, 0x8007BA60u, 0x8007BA80u, 0x8007BA9Cu,
        0x8007BAACu, 0x8007BAB0u, 0x8007BAD0u, 0x8007BADCu, 0x8007BAFCu, 0x8007BB00u,
        0x8007BB0Cu, 0x8007BB18u, 0x8007BB20u, 0x8007BB34u, 0x8007BB38u, 0x8007BB44u,
        0x8007BB48u, 0x8007BB74u, 0x8007BB7Cu, 0x8007BB80u, 0x8007BB84u, 0x8007BDE8u,
        0x8007F748u, 0x8007F920u, 0x8007F930u, 0x8007F990u, 0x8007F992u, 0x8007F994u,
        0x8007F996u, 0x8007F998u, 0x8007F99Au, 0x8007F99Cu, 0x8007F9A0u, 0x8007F9A4u,
        0x8007F9A8u, 0x8007F9B0u, 0x8007F9F8u, 0x8007FEB8u, 0x800828A8u, 0x800828C0u,
        0x800828C2u, 0x800828C4u, 0x800828C6u, 0x800828D8u, 0x800828D9u, 0x800828DAu,
        0x800828DBu, 0x8008291Cu, 0x80082924u, 0x80082926u, 0x80082960u, 0x80082962u,
        0x80082964u, 0x80082966u, 0x80082978u, 0x800829C4u, 0x800829C6u, 0x80088BD0u,
        0x800893D0u, 0x800893E0u, 0x8008B8A0u, 0x8008B8A2u, 0x8008B8A4u, 0x8008B8CEu,
        0x8008B9E8u, 0x8008BA70u, 0x8008BE90u, 0x80090758u, 0x80091DF8u, 0x801FEF00u,
    },
    // The uncovered words after the room's routines, with their reasons.
    {
        {0x80010150u, 0x8001018Fu, "undescribed: no routine is given here"},
        {0x80010D04u, 0x80010E7Bu, "undescribed: no routine is given here"},
        {0x80011160u, 0x80011167u, "padding"},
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
    // Return addresses the descriptions name: none.
    {},
};

}  // namespace game_test
