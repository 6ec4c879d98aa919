// The guest addresses of the geometry library: sine and cosine, start-up and square roots, vectors and
// matrices, screen and rotation, angles, as the routines' descriptions give them (not read from the
// translated code): entries, resume points and block starts, code ranges, call sites, other instruction
// words named, words no routine covers and guest data.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_geometry = {
    "geometry",
    // Entries: a row of their own each.
    {
        0x8002DEA8u, 0x8002DEE4u, 0x8002DF78u, 0x8002E018u, 0x8002E020u, 0x8002E0A8u,
        0x8002E124u, 0x8002E138u, 0x8002E1BCu, 0x8002E1C4u, 0x8002E1D8u, 0x8002E1DCu,
        0x8002E208u, 0x8002E214u, 0x8002E238u, 0x8002E2F8u, 0x8002E330u, 0x8002E3E8u,
        0x8002E528u, 0x8002E548u, 0x8002E558u, 0x8002E610u, 0x8002E624u, 0x8002E7E8u,
    },
    // Resume points and block starts: rows (the return addresses are listed at the end).
    {
        0x8002DEA8u,
    },
    // Code ranges: first and last byte.
    {
        {0x8002DEA8u, 0x8002DEE3u}, {0x8002DEE4u, 0x8002DF73u}, {0x8002DF78u, 0x8002E017u},
        {0x8002E020u, 0x8002E09Fu}, {0x8002E0A8u, 0x8002E12Bu}, {0x8002E138u, 0x8002E1C3u},
        {0x8002E1C4u, 0x8002E51Fu}, {0x8002E528u, 0x8002E7E3u}, {0x8002E7E8u, 0x8002E95Bu},
    },
    // Guest calls: site and callee (the callee returns to site + 8).
    {},
    // Other instruction words named (stores, branches, jumps, ends of pieces).
    {
        0x8002DEA8u,
    },
    // Words no routine's range covers.
    {},
    // Guest data.
    {
        0x800743F0u, 0x80074C00u, 0x80074C10u, 0x80074DA4u, 0x80074F30u, 0x80078F30u,
    },
    // The uncovered words after the room's routines, with their reasons.
    {
        {0x8002DF74u, 0x8002DF77u, "padding"},
        {0x8002E0A0u, 0x8002E0A7u, "padding"},
        {0x8002E12Cu, 0x8002E137u, "padding"},
        {0x8002E520u, 0x8002E527u, "padding"},
        {0x8002E7E4u, 0x8002E7E7u, "padding"},
        {0x8002E95Cu, 0x8002E967u, "padding"},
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
        {0x8002DEBCu, 0x8002DEE4u}, {0x8002DED0u, 0x8002DEE4u}, {0x8002E030u, 0x8002E968u},
        {0x8002E1F0u, 0x8002E238u}, {0x8002E220u, 0x8002E238u}, {0x8002E38Cu, 0x8002E238u},
        {0x8002E3ACu, 0x8002E238u}, {0x8002E3C8u, 0x8002E238u},
    },
};

}  // namespace game_test
