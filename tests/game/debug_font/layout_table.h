// The guest addresses of the debug font: set-up and load, flush, print engine, as the routines'
// descriptions give them (not read from the translated code): entries, resume points and block starts, code
// ranges, call sites, other instruction words named, words no routine covers and guest data.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_debug_font = {
    "debug_font",
    // Entries: a row of their own each.
    {
        0x80029E28u, 0x80029E68u, 0x80029F08u, 0x8002A1C4u, 0x8002A1D8u, 0x8002A4E0u,
        0x8002A4F0u, 0x8002A560u, 0x8002A568u, 0x8002A570u, 0x8002A578u, 0x8002A5A4u,
        0x8002A5CCu, 0x8002A68Cu, 0x8002A70Cu, 0x8002A778u, 0x8002A77Cu, 0x8002A784u,
        0x8002A7A4u, 0x8002A7C4u, 0x8002A7C8u, 0x8002A808u, 0x8002A858u, 0x8002A868u,
        0x8002A880u, 0x8002A898u,
    },
    // Resume points and block starts: rows (the return addresses are listed at the end).
    {},
    // Code ranges: first and last byte.
    {
        {0x80029E28u, 0x80029E67u}, {0x80029E68u, 0x80029F07u}, {0x80029F08u, 0x8002A1C3u},
        {0x8002A1C4u, 0x8002A1D7u}, {0x8002A1C4u, 0x8002A4DFu}, {0x8002A1D8u, 0x8002A4DFu},
        {0x8002A4E0u, 0x8002A8A3u},
    },
    // Guest calls: site and callee (the callee returns to site + 8).
    {},
    // Other instruction words named (stores, branches, jumps, ends of pieces).
    {},
    // Words no routine's range covers.
    {},
    // Guest data.
    {
        0x800736C0u, 0x80073840u, 0x80073844u, 0x8007424Cu, 0x8007A6D8u, 0x8007AFA0u,
        0x8007F930u,
    },
    // The uncovered words after the room's routines, with their reasons.
    {
        {0x8002A8A4u, 0x8002A8A7u, "padding"},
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
        {0x80029E9Cu, 0x8002D918u}, {0x80029ECCu, 0x8002D7B8u}, {0x80029EF0u, 0x8002785Cu},
        {0x80029FE0u, 0x8002DC78u}, {0x8002A008u, 0x8002DC08u}, {0x8002A088u, 0x8002DB48u},
        {0x8002A150u, 0x8002DBC8u}, {0x8002A2ACu, 0x8002DB28u}, {0x8002A3E4u, 0x8002DAE8u},
        {0x8002A46Cu, 0x8002DAE8u}, {0x8002A4A0u, 0x8002B218u}, {0x8002A7C0u, 0x8002793Cu},
    },
};

}  // namespace game_test
