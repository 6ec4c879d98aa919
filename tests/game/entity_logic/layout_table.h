// The guest addresses of the bonus items, score and lives, shadows, texts, the vertical-blank callback, banner, dump and heads-up display,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_check.h for what
// each list asserts.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_entity_logic = {
    "entity_logic",
    // Entries: a row of their own each.
    {
        0x8001EEF0u, 0x8001EF94u, 0x8001F2C8u, 0x8001F2ECu, 0x8001F378u, 0x8001F634u,
        0x8001F7BCu, 0x8001F9FCu, 0x8001FA84u, 0x8001FA88u, 0x80020234u, 0x8002033Cu,
    },
    // Resume points and block starts: rows inside code (the return addresses are listed at the end).
    {},
    // Code ranges laid exactly.
    {},
    // Guest calls: site and callee (the callee returns to site + 8).
    {
        {0x8001F000u, 0x8002DEA8u}, {0x8001F010u, 0x8002DEA8u}, {0x8001F110u, 0x80024818u},
        {0x8001F17Cu, 0x8002DEA8u}, {0x8001F1D4u, 0x80012498u}, {0x8001F1F4u, 0x80012624u},
        {0x8001F210u, 0x800126D0u}, {0x8001F21Cu, 0x8002DEA8u}, {0x8001F254u, 0x80012498u},
        {0x8001F268u, 0x80012624u}, {0x8001F284u, 0x80012794u}, {0x8001F47Cu, 0x8002E558u},
        {0x8001F5DCu, 0x8001255Cu}, {0x8001F5F0u, 0x80012624u}, {0x8001F614u, 0x800126D0u},
    },
    // Other instruction words named: inside code.
    {
        0x8001EF90u, 0x8001F2C4u, 0x8001F2E8u, 0x8001F374u, 0x8001F630u, 0x8001F7B0u,
        0x8001F9F8u, 0x8001FA80u, 0x80020230u, 0x80020338u, 0x800203A8u, 0x800203ACu,
        0x80020508u, 0x8002050Cu, 0x800206A4u, 0x800206A8u, 0x800206E8u, 0x800206ECu,
        0x800207ACu, 0x800207B0u, 0x800208F8u, 0x800208FCu, 0x800209E8u, 0x800209ECu,
        0x80020CFCu, 0x80020D00u, 0x80020E6Cu, 0x80020E70u, 0x80020ED8u, 0x80020EDCu,
        0x80020FFCu, 0x80021000u, 0x800210ECu, 0x800210F0u, 0x80021160u, 0x80021164u,
        0x80021230u, 0x80021234u, 0x8002134Cu, 0x80021350u, 0x800214E4u, 0x800214E8u,
        0x800217E8u, 0x800217ECu, 0x80021818u,
    },
    // Words no routine covers.
    {
        0x8001F7B4u, 0x8001F7B8u,
    },
    // Guest data.
    {
        0x8007A8BCu, 0x8007A8CCu, 0x8007A8ECu, 0x8007A8EFu, 0x8007B888u, 0x8007B8B0u,
        0x8007B8BCu, 0x8007B8C0u, 0x8007B900u, 0x8007B940u, 0x8007B970u, 0x8007B980u,
        0x8007B988u, 0x8007B998u, 0x8007B9A8u, 0x8007B9C8u, 0x8007B9D0u, 0x8007B9FCu,
        0x8007BA60u, 0x8007BA64u, 0x8007BA68u, 0x8007BA70u, 0x8007BA80u, 0x8007BA98u,
        0x8007BAB0u, 0x8007BAB8u, 0x8007BAC8u, 0x8007BAE4u, 0x8007BAECu, 0x8007BB00u,
        0x8007BB0Cu, 0x8007BB20u, 0x8007BB34u, 0x8007BB44u, 0x8007BB48u, 0x8007BB6Cu,
        0x8007BB7Cu, 0x8007BB8Cu, 0x8007BB94u, 0x8007BB98u, 0x8007F748u, 0x8007F91Cu,
        0x8007F994u, 0x8007F996u, 0x8007FA98u, 0x8007FAACu, 0x8007FAB0u, 0x8007FAB4u,
        0x800828C0u, 0x800828D8u, 0x80082960u, 0x80082978u, 0x8008B8A0u, 0x8008B8A2u,
        0x8008B8A4u, 0x8008B8C0u, 0x8008B8C6u, 0x8008B8CAu, 0x8008B8CCu, 0x8008B8CEu,
        0x8008B8D0u, 0x8008B8D4u, 0x8008B8DCu, 0x8008B8E8u, 0x8008B9C7u, 0x8008B9E8u,
        0x8008BEC0u, 0x8008C0BFu,
    },
    // Uncovered words after the room's routines, with the reason.
    {
        {0x8001F7B4u, 0x8001F7BBu, "interpreted: the vertical-blank callback's entry, run by the interpreter up to its body"},
    },
    // Words inside the room's code that the executable holds.
    {},
    // Routines: entry and last byte of the code with its pieces.
    {
        {0x8001EEF0u, 0x8001EF93u}, {0x8001EF94u, 0x8001F2C7u}, {0x8001F378u, 0x8001F633u},
        {0x8001F634u, 0x8001F7B3u}, {0x8001F9FCu, 0x8001FA83u}, {0x8001FA84u, 0x8001FA87u},
        {0x80020234u, 0x8002033Bu},
    },
    // Spans inside code without a gap: first and last byte.
    {
        {0x8001F2C8u, 0x8001F2EBu}, {0x8001F2ECu, 0x8001F377u}, {0x8001F7BCu, 0x8001F9FBu},
        {0x8001FA88u, 0x80020233u}, {0x8002033Cu, 0x800203ABu}, {0x8002033Cu, 0x8002181Bu},
        {0x800203ACu, 0x8002050Bu}, {0x8002050Cu, 0x800206A7u}, {0x800206A8u, 0x800206EBu},
        {0x800206ECu, 0x800207AFu}, {0x800207B0u, 0x800208FBu}, {0x800207B0u, 0x80020FFFu},
        {0x800208FCu, 0x800209EBu}, {0x800209ECu, 0x80020CFFu}, {0x80020D00u, 0x80020E6Fu},
        {0x80020E70u, 0x80020EDBu}, {0x80020EDCu, 0x80020FFFu}, {0x80021000u, 0x800210EFu},
        {0x80021000u, 0x80021233u}, {0x800210F0u, 0x80021163u}, {0x80021164u, 0x80021233u},
        {0x80021234u, 0x8002134Fu}, {0x80021234u, 0x800217EBu}, {0x80021350u, 0x800214E7u},
        {0x800214E8u, 0x800217EBu}, {0x800217ECu, 0x8002181Bu},
    },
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
