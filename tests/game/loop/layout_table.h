// The guest addresses of the top-level loop, overlays, cursor, sort, model set and stage loads, entity
// pass, targets, shots, pickups, panorama, as the routines' descriptions give them (not read from the
// translated code): entries, resume points and block starts, code ranges, call sites, other instruction
// words named, words no routine covers and guest data.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_loop = {
    "loop",
    // Entries: a row of their own each.
    {
        0x80019CA0u, 0x8001A648u, 0x8001A64Cu, 0x8001AA44u, 0x8001AB90u, 0x8001AB94u,
        0x8001B294u, 0x8001B29Cu, 0x8001B2C4u, 0x8001B664u, 0x8001B668u, 0x8001B850u,
        0x8001B9CCu, 0x8001BB24u, 0x8001BB28u, 0x8001BBB0u, 0x8001BC74u, 0x8001BF88u,
        0x8001C124u,
    },
    // Resume points and block starts: rows (the return addresses are listed at the end).
    {
        0x80019EC4u, 0x80019FA8u, 0x8001A25Cu,
    },
    // Code ranges: first and last byte.
    {
        {0x8001C124u, 0x8001D0EBu},
    },
    // Guest calls: site and callee (the callee returns to site + 8).
    {
        {0x8001A38Cu, 0x8001D158u}, {0x8001A5E8u, 0x8001DF24u}, {0x8001A614u, 0x8002497Cu},
        {0x8001B6C4u, 0x80024234u}, {0x8001B6E0u, 0x800242F0u},
    },
    // Other instruction words named (stores, branches, jumps, ends of pieces).
    {
        0x80019FA4u, 0x8001A61Cu,
    },
    // Words no routine's range covers.
    {},
    // Guest data.
    {
        0x80072420u, 0x8007B888u, 0x8007B8F8u, 0x8007B900u, 0x8007B940u, 0x8007B970u,
        0x8007B980u, 0x8007B998u, 0x8007B9C8u, 0x8007B9FCu, 0x8007BA80u, 0x8007BA94u,
        0x8007BA9Cu, 0x8007BAACu, 0x8007BAB0u, 0x8007BAD4u, 0x8007BADCu, 0x8007BB18u,
        0x8007BB1Cu, 0x8007BB20u, 0x8007BB24u, 0x8007BB38u, 0x8007BB44u, 0x8007BB4Cu,
        0x8007BB68u, 0x8007BB7Cu, 0x8007F994u, 0x8007F9B0u, 0x8008B8A0u, 0x8008B8A2u,
        0x8008B8A4u, 0x8008B8A8u, 0x8008B8BCu, 0x8008B8BEu, 0x8008B8C2u, 0x8008B8C6u,
        0x8008B8CEu, 0x8008B8DCu, 0x8008B8E0u, 0x8008BA70u, 0x8008BEC0u, 0x80090000u,
        0x80090CF8u, 0x80091DF8u,
    },
    // The uncovered words after the room's routines, with their reasons.
    {
        {0x8001A624u, 0x8001A647u, "undescribed: no routine is given here"},
        {0x8001AA3Cu, 0x8001AA43u, "padding"},
        {0x8001AB84u, 0x8001AB8Fu, "padding"},
        {0x8001AF5Cu, 0x8001B293u, "undescribed: no routine is given here"},
        {0x8001B2C0u, 0x8001B2C3u, "padding"},
        {0x8001B598u, 0x8001B663u, "undescribed: no routine is given here"},
        {0x8001BC68u, 0x8001BC73u, "padding"},
        {0x8001BED0u, 0x8001BF87u, "undescribed: no routine is given here"},
        {0x8001C100u, 0x8001C123u, "undescribed: no routine is given here"},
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
        {0x8001A394u, 0x8001D158u}, {0x8001A5F0u, 0x8001DF24u},
    },
};

}  // namespace game_test
