// The guest addresses of the entity state machines: flyers, player, projectiles and the spawner,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_check.h for what
// each list asserts.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_entities = {
    "entities",
    // Entries: a row of their own each.
    {
        0x8001C128u, 0x8001CB48u, 0x8001CB8Cu, 0x8001CC24u, 0x8001CD50u, 0x8001CD60u,
        0x8001D0ECu, 0x8001D0F0u, 0x8001D158u, 0x8001DF24u, 0x8001EC80u, 0x8001EE24u,
        0x8001EE2Cu, 0x8001EE34u, 0x8001EE3Cu,
    },
    // Resume points and block starts: rows inside code (the player routine's and the projectile
    // pass's are the blocks their descriptions name as jump and branch targets: the phases
    // skipped to, the frame end, the loop head and tail, the kind test, the hit step; the return
    // addresses are listed at the end).
    {
        0x8001C124u, 0x8001C194u, 0x8001C548u, 0x8001C5B0u, 0x8001C5C0u, 0x8001C664u,
        0x8001C790u, 0x8001C9E8u, 0x8001CA8Cu, 0x8001CD04u, 0x8001CDB0u, 0x8001CE88u,
        0x8001CE9Cu, 0x8001D0B8u, 0x8001D210u, 0x8001D294u, 0x8001D8F4u, 0x8001DB68u,
        0x8001DB90u, 0x8001DC04u, 0x8001DE7Cu, 0x8001DF04u, 0x8001DF68u, 0x8001E5BCu,
        0x8001E74Cu, 0x8001EC18u, 0x8001EC4Cu, 0x8001EE40u,
    },
    // Code ranges laid exactly.
    {},
    // Guest calls: site and callee (the callee returns to site + 8).
    {
        {0x8001A5E8u, 0x8001DF24u},
    },
    // Other instruction words named: inside code.
    {
        0x8001C164u, 0x8001C278u, 0x8001C27Cu, 0x8001C544u, 0x8001C5ACu, 0x8001CA88u,
        0x8001CB44u, 0x8001CD98u, 0x8001CDACu, 0x8001CE84u, 0x8001CE98u, 0x8001D0E8u,
        0x8001D154u, 0x8001D194u, 0x8001D20Cu, 0x8001D290u, 0x8001D2A4u, 0x8001D2A8u,
        0x8001D904u, 0x8001D908u, 0x8001DB64u, 0x8001DC00u, 0x8001DE78u, 0x8001DF20u,
        0x8001E768u, 0x8001EC14u, 0x8001EC7Cu, 0x8001EEECu,
    },
    // Words no routine covers.
    {},
    // Guest data.
    {
        0x800721E8u, 0x800721F0u, 0x80072248u, 0x8007A8F0u, 0x8007A908u, 0x8007B8F8u,
        0x8007B940u, 0x8007B970u, 0x8007B980u, 0x8007B998u, 0x8007B9A8u, 0x8007B9C8u,
        0x8007B9FCu, 0x8007BA60u, 0x8007BA70u, 0x8007BA80u, 0x8007BA8Cu, 0x8007BAA0u,
        0x8007BAB0u, 0x8007BAB8u, 0x8007BAC4u, 0x8007BAE4u, 0x8007BB00u, 0x8007BB18u,
        0x8007BB20u, 0x8007BB30u, 0x8007BB34u, 0x8007BB44u, 0x8007BB4Cu, 0x8007BB60u,
        0x8007BB68u, 0x8007BB78u, 0x8007F748u, 0x8008B8A0u, 0x8008B8A2u, 0x8008B8A4u,
        0x8008B8A7u, 0x8008B8A8u, 0x8008B8AAu, 0x8008B8ACu, 0x8008B8B0u, 0x8008B8B2u,
        0x8008B8B4u, 0x8008B8B8u, 0x8008B8BAu, 0x8008B8BCu, 0x8008B8BEu, 0x8008B8C0u,
        0x8008B8C2u, 0x8008B8C4u, 0x8008B8C6u, 0x8008B8C8u, 0x8008B8CAu, 0x8008B8CCu,
        0x8008B8CEu, 0x8008B8D0u, 0x8008B8D4u, 0x8008B8DCu, 0x8008BEC0u, 0x8008BEC4u,
        0x8008C0C0u, 0x800906BFu, 0x80091FF8u,
    },
    // Uncovered words after the room's routines, with the reason.
    {},
    // Words inside the room's code that the executable holds.
    {},
    // Routines: entry and last byte of the code with its pieces.
    {
        {0x8001C128u, 0x8001D0EBu}, {0x8001D158u, 0x8001DF23u}, {0x8001DF24u, 0x8001EC7Fu},
    },
    // Spans inside code without a gap: first and last byte.
    {
        {0x8001C124u, 0x8001D0EBu}, {0x8001C128u, 0x8001C167u}, {0x8001C128u, 0x8001C27Bu},
        {0x8001C27Cu, 0x8001C547u}, {0x8001C548u, 0x8001C5AFu}, {0x8001C5B0u, 0x8001CA8Bu},
        {0x8001CA8Cu, 0x8001CB47u}, {0x8001CB48u, 0x8001CDAFu}, {0x8001CB48u, 0x8001D0EBu},
        {0x8001CDB0u, 0x8001CE87u}, {0x8001CDB0u, 0x8001CE9Bu}, {0x8001CE9Cu, 0x8001D0EBu},
        {0x8001D0ECu, 0x8001D157u}, {0x8001D0F0u, 0x8001D157u}, {0x8001D158u, 0x8001D2A7u},
        {0x8001D194u, 0x8001D20Fu}, {0x8001D210u, 0x8001D293u}, {0x8001D294u, 0x8001D2A7u},
        {0x8001D2A8u, 0x8001D907u}, {0x8001D908u, 0x8001DB67u}, {0x8001DB68u, 0x8001DE7Bu},
        {0x8001DB90u, 0x8001DC03u}, {0x8001DC04u, 0x8001DE7Bu}, {0x8001DE7Cu, 0x8001DF23u},
        {0x8001E5BCu, 0x8001EC17u}, {0x8001E74Cu, 0x8001E76Bu}, {0x8001EC80u, 0x8001EEEFu},
    },
    // Resume rows per routine.
    {
        {0x8001D158u, 192}, {0x8001DF24u, 159},
    },
    // Not laid as given yet (each still fails its check).
    {
        0x8001D158u, 0x8001DF24u,
    },
    // Code ranges of exactly these bytes.
    {},
    // Return addresses the descriptions name, with the routine whose call returns there (0: a
    // call through a register): a row, and that call 8 bytes before it. The flyer routine's
    // seven shots: the burst's kind-1 shot, the kind-5 pair, then the attack handlers' four.
    // The burst step fires a fourth shot no site list names, the kind-4 burst's single
    // projectile of kind 4 (the burst's patterns give it, and nothing else fires kind 4); it sits
    // between the kind-1 shot's sound and the kind-5 pair, at a return address of its own, so it
    // has no row here.
    {
        {0x8001A5F0u, 0x8001DF24u}, {0x8001C348u, 0x8001EC80u}, {0x8001C474u, 0x8001EC80u},
        {0x8001C510u, 0x8001EC80u}, {0x8001CBD8u, 0x8001EC80u}, {0x8001CC70u, 0x8001EC80u},
        {0x8001CCBCu, 0x8001EC80u}, {0x8001CD0Cu, 0x8001EC80u},
    },
};

}  // namespace game_test
