// The guest addresses of the game initialisation, title screen and 2D drawing routines,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_check.h for what
// each list asserts.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_draw_init = {
    "draw_init",
    // Entries: a row of their own each.
    {
        0x800168A8u, 0x80016E5Cu, 0x80016E64u, 0x80016FCCu, 0x80017134u, 0x8001713Cu,
        0x800172ACu, 0x8001742Cu, 0x800178F8u, 0x80017AA0u, 0x80017AF8u, 0x80017B48u,
        0x80017C98u, 0x80017E54u, 0x80018028u, 0x800181ACu, 0x800181C8u, 0x800181F0u,
        0x800183B8u, 0x800183BCu, 0x800187ECu, 0x80018838u, 0x8001889Cu, 0x800188D8u,
        0x80018A44u, 0x80018AA4u, 0x80018CF4u, 0x80018D14u,
    },
    // Resume points and block starts: rows inside code (the return addresses are listed at the end).
    {},
    // Code ranges laid exactly.
    {},
    // Guest calls: site (the callee, not named, returns to site + 8).
    {
        {0x80018BA0u, 0x800248C4u},
    },
    // Other instruction words named: inside code.
    {
        0x800178E8u, 0x80017A9Cu, 0x80017AF4u, 0x80017B3Cu,
    },
    // Words no routine covers.
    {
        0x80016FC4u, 0x80016FC8u, 0x800172A4u, 0x800172A8u, 0x80017414u, 0x80017418u,
        0x8001741Cu, 0x80017420u, 0x80017424u, 0x80017428u, 0x800178ECu, 0x800178F0u,
        0x800178F4u, 0x80017B40u, 0x80017B44u,
    },
    // Guest data.
    {
        0x80041B88u, 0x80061FA0u, 0x800723ECu, 0x80072418u, 0x8007241Cu, 0x8007A6F4u,
        0x8007A71Cu, 0x8007A72Cu, 0x8007A740u, 0x8007A754u, 0x8007A768u, 0x8007A7B8u,
        0x8007A7CCu, 0x8007A7E0u, 0x8007A7E8u, 0x8007B888u, 0x8007B8BCu, 0x8007B8C0u,
        0x8007B8C4u, 0x8007B8C8u, 0x8007B8CCu, 0x8007B8D0u, 0x8007B8E0u, 0x8007B8E8u,
        0x8007B8F4u, 0x8007B8F8u, 0x8007B900u, 0x8007B920u, 0x8007B92Cu, 0x8007B930u,
        0x8007B938u, 0x8007B93Au, 0x8007B93Eu, 0x8007B940u, 0x8007B944u, 0x8007B948u,
        0x8007B94Cu, 0x8007B958u, 0x8007B95Cu, 0x8007B964u, 0x8007B970u, 0x8007B974u,
        0x8007B97Cu, 0x8007B980u, 0x8007B988u, 0x8007B98Cu, 0x8007B994u, 0x8007B998u,
        0x8007B99Cu, 0x8007B9A0u, 0x8007B9A8u, 0x8007B9ACu, 0x8007B9BCu, 0x8007B9C0u,
        0x8007B9C4u, 0x8007B9C8u, 0x8007B9F6u, 0x8007B9F8u, 0x8007B9FCu, 0x8007BA00u,
        0x8007BA08u, 0x8007BA14u, 0x8007BA3Cu, 0x8007BA60u, 0x8007BA64u, 0x8007BA68u,
        0x8007BA70u, 0x8007BA8Cu, 0x8007BAA0u, 0x8007BAA4u, 0x8007BAB0u, 0x8007BAB8u,
        0x8007BAC0u, 0x8007BAC8u, 0x8007BAD4u, 0x8007BB0Cu, 0x8007BB1Cu, 0x8007BB20u,
        0x8007BB38u, 0x8007BB40u, 0x8007BB44u, 0x8007BB48u, 0x8007BB4Cu, 0x8007BB6Cu,
        0x8007BB74u, 0x8007BB7Cu, 0x8007BBA8u, 0x8007BDE8u, 0x8007BE00u, 0x8007C140u,
        0x8007F340u, 0x8007F348u, 0x8007F748u, 0x8007F920u, 0x8007F970u, 0x8007F994u,
        0x8007F996u, 0x8007F998u, 0x8007F99Au, 0x8007FA14u, 0x8007FEB8u, 0x80082848u,
        0x800828C0u, 0x800828D8u, 0x80082960u, 0x80082978u, 0x80082A00u, 0x80084F90u,
        0x80085190u, 0x800889D0u, 0x8008B8A0u, 0x8008B8CAu, 0x8008B8E8u, 0x8008B9E8u,
        0x8008BEC0u, 0x8008C0C0u, 0x80090C78u, 0x80091DF8u, 0x80094708u,
    },
    // Uncovered words after the room's routines, with the reason.
    {
        {0x80016E20u, 0x80016E5Bu, "undescribed: no routine is given here"},
        {0x80016F90u, 0x80016FC3u, "undescribed: no routine is given here"},
        {0x80016FC4u, 0x80016FCBu, "interpreted: the two guest words before the body, run by the interpreter"},
        {0x80017104u, 0x80017133u, "undescribed: no routine is given here"},
        {0x80017274u, 0x800172A3u, "undescribed: no routine is given here"},
        {0x800172A4u, 0x800172ABu, "interpreted: the two guest words before the body, run by the interpreter"},
        {0x800173E4u, 0x80017413u, "undescribed: no routine is given here"},
        {0x80017414u, 0x8001742Bu, "interpreted: the routine's guest words ahead of its translated entry, run by the interpreter"},
        {0x800178ECu, 0x800178F7u, "interpreted: the routine's guest words ahead of its translated entry, run by the interpreter"},
        {0x80017B40u, 0x80017B47u, "undescribed: no routine is given here"},
        {0x80017C64u, 0x80017C97u, "undescribed: no routine is given here"},
        {0x80017E28u, 0x80017E53u, "undescribed: no routine is given here"},
        {0x80017FA4u, 0x80018027u, "undescribed: no routine is given here"},
        {0x80018160u, 0x800181ABu, "undescribed: no routine is given here"},
        {0x800183A4u, 0x800183B7u, "undescribed: no routine is given here"},
        {0x80018690u, 0x800187EBu, "undescribed: no routine is given here"},
        {0x80018834u, 0x80018837u, "undescribed: no routine is given here"},
        {0x80018898u, 0x8001889Bu, "undescribed: no routine is given here"},
        {0x800188D0u, 0x800188D7u, "undescribed: no routine is given here"},
        {0x800189F4u, 0x80018A43u, "undescribed: no routine is given here"},
        {0x80018C80u, 0x80018CF3u, "undescribed: no routine is given here"},
        {0x80018D10u, 0x80018D13u, "undescribed: no routine is given here"},
        {0x80019BF0u, 0x80019C9Fu, "undescribed: no routine is given here"},
    },
    // Words inside the room's code that the executable holds.
    {},
    // Routines: entry and last byte of the code with its pieces.
    {
        {0x8001742Cu, 0x800178EBu}, {0x800178F8u, 0x80017A9Fu}, {0x80017AA0u, 0x80017AF7u},
        {0x80017AF8u, 0x80017B3Fu},
    },
    // Spans inside code without a gap: first and last byte.
    {},
    // Resume rows per routine.
    {},
    // Not laid as given yet (each still fails its check).
    {},
    // Code ranges of exactly these bytes.
    {},
    // Return addresses the descriptions name: none.
    {},
};

}  // namespace game_test
