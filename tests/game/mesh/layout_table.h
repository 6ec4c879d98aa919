// The guest addresses of the 3D renderer, its loaders, part placement, view and sound bank loader,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_check.h for what
// each list asserts.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_mesh = {
    "mesh",
    // Entries: a row of their own each.
    {
        0x8002181Cu, 0x80021A80u, 0x80021C1Cu, 0x80021D48u, 0x80021DF8u, 0x80021F38u,
        0x80022794u, 0x80022864u, 0x800228BCu, 0x80022964u, 0x800229A8u, 0x800229ECu,
        0x80022A30u, 0x80022A54u, 0x80022B34u, 0x80022BBCu, 0x80022C5Cu, 0x80022C80u,
        0x80022D74u, 0x80022DC0u, 0x80022E00u, 0x80023040u, 0x80023044u, 0x800230A8u,
        0x80023E24u, 0x80023E8Cu, 0x8002409Cu, 0x80024158u, 0x8002417Cu, 0x80024210u,
        0x80024234u, 0x80024288u, 0x800242E0u, 0x800242F0u, 0x80024548u, 0x80024764u,
        0x80024818u, 0x80024824u, 0x800248C4u,
    },
    // Resume points and block starts: rows inside code (the return addresses are listed at the end).
    {},
    // Code ranges laid exactly.
    {},
    // Guest calls: site (the callee, not named, returns to site + 8).
    {},
    // Other instruction words named: inside code.
    {},
    // Words no routine covers.
    {},
    // Guest data.
    {
        0x8003A8D8u, 0x80074F30u, 0x8007A754u, 0x8007A8A0u, 0x8007A920u, 0x8007B8F8u,
        0x8007B940u, 0x8007B9A8u, 0x8007B9C8u, 0x8007BA80u, 0x8007BAACu, 0x8007BB38u,
        0x8007BB7Cu, 0x8007BB80u, 0x8007BB84u, 0x8007BB88u, 0x8007BBA8u, 0x8007F9B0u,
        0x8007F9F0u, 0x8007F9F2u, 0x8007F9F4u, 0x8007FAB8u, 0x80084F90u, 0x8008B8A0u,
        0x8008B8A2u, 0x8008B8A4u, 0x8008B9E8u, 0x8008BA70u, 0x80090758u, 0x80090CF8u,
        0x80091DF8u, 0x80091FF8u, 0x80093768u,
    },
    // Uncovered words after the room's routines, with the reason.
    {
        {0x800246CCu, 0x80024763u, "undescribed: no routine is given here"},
        {0x800248BCu, 0x800248C3u, "undescribed: no routine is given here"},
    },
    // Words inside the room's code that the executable holds.
    {},
    // Routines: entry and last byte of the code with its pieces.
    {
        {0x800230A8u, 0x80023E23u}, {0x80023E24u, 0x80023E8Bu}, {0x80023E8Cu, 0x8002409Bu},
        {0x80024234u, 0x80024287u}, {0x800242F0u, 0x80024547u}, {0x800248C4u, 0x8002497Bu},
    },
    // Spans inside code without a gap: first and last byte.
    {
        {0x80022E00u, 0x800230A7u},
    },
    // Resume rows per routine.
    {},
    // Not laid as given yet (each still fails its check).
    {},
    // Code ranges of exactly these bytes.
    {},
    // Return addresses the descriptions name, with the routine whose call returns there (0: a
    // call through a register): a row, and that call 8 bytes before it.
    {
        {0x80023044u, 0x80022D74u}, {0x800243FCu, 0x80022BBCu}, {0x80024428u, 0x80022C5Cu},
        {0x80024434u, 0x80022D74u}, {0x80024444u, 0x80022C80u},
    },
};

}  // namespace game_test
