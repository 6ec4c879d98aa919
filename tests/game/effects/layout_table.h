// The guest addresses of the effect pass and the effect spawner,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_check.h for what
// each list asserts.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_effects = {
    "effects",
    // Entries: a row of their own each.
    {
        0x8002497Cu, 0x80024A14u, 0x80024BCCu, 0x80024E1Cu, 0x80024FC0u, 0x800251C0u,
        0x8002527Cu, 0x80025350u, 0x8002548Cu, 0x80025758u, 0x800257B0u, 0x800257B8u,
        0x80025898u, 0x80025A30u, 0x80025A3Cu, 0x80025A80u, 0x80026248u, 0x80026270u,
        0x800263D0u, 0x80026708u, 0x80026A90u, 0x80026AF8u, 0x80026BB8u, 0x80026D14u,
        0x80026D24u, 0x80027130u, 0x80027134u, 0x80027168u, 0x8002719Cu, 0x800271C4u,
        0x800271C8u, 0x800272F4u, 0x80027318u, 0x8002732Cu, 0x80027348u, 0x80027374u,
        0x80027478u, 0x800274ECu,
    },
    // Resume points and block starts: rows inside code (the return addresses are listed at the end).
    {
        0x80024A24u, 0x80024BB4u, 0x80024F84u, 0x80024F90u, 0x80025250u, 0x800252B0u,
        0x80025338u, 0x80025798u, 0x80025894u, 0x80025B5Cu, 0x80025D5Cu, 0x80025F80u,
        0x800261B0u, 0x80026244u, 0x80026250u, 0x800264ACu, 0x80026504u, 0x8002651Cu,
        0x800266A4u, 0x800266C4u, 0x800266D8u, 0x80026724u, 0x8002673Cu, 0x800268C8u,
        0x800268E8u, 0x80026950u, 0x80026968u, 0x80026A88u, 0x80026AD4u, 0x80026B18u,
        0x80026B98u,
    },
    // Code ranges laid exactly.
    {},
    // Guest calls: site and callee (the callee returns to site + 8).
    {
        {0x80026AF0u, 0x800126D0u},
    },
    // Other instruction words named: inside code.
    {
        0x80024A1Cu, 0x80026970u, 0x80026BB4u, 0x80026D10u, 0x80026D20u, 0x80026D90u,
        0x8002712Cu, 0x80027164u, 0x80027198u, 0x800271C0u, 0x8002752Cu,
    },
    // Words no routine covers.
    {},
    // Guest data.
    {
        0x8007A928u, 0x8007AA78u, 0x8007B888u, 0x8007B8F8u, 0x8007B904u, 0x8007B970u,
        0x8007B980u, 0x8007B9C8u, 0x8007B9D0u, 0x8007B9FCu, 0x8007BB20u, 0x8007BB7Cu,
        0x8007BB8Cu, 0x8007BB90u, 0x8007BB94u, 0x8007BB98u, 0x8007BE00u, 0x8007F368u,
        0x8007FA98u, 0x8008B8A0u, 0x8008BEC0u, 0x80093768u, 0x80094708u, 0x80094714u,
        0x8009472Cu, 0x80094AC7u, 0x80094BACu, 0x80094BB7u, 0x80094BB8u, 0x80094BC4u,
    },
    // Uncovered words after the room's routines, with the reason.
    {},
    // Words inside the room's code that the executable holds.
    {},
    // Routines: entry and last byte of the code with its pieces.
    {
        {0x8002497Cu, 0x80024A13u}, {0x80024A14u, 0x8002527Bu}, {0x8002527Cu, 0x8002534Fu},
        {0x8002527Cu, 0x80025A3Bu}, {0x800257B0u, 0x800257B7u}, {0x800257B8u, 0x80025897u},
        {0x80025898u, 0x80025A2Fu}, {0x80025A30u, 0x80025A3Bu}, {0x80025A3Cu, 0x80026247u},
        {0x80026248u, 0x80026AF7u}, {0x80026A90u, 0x80026AF7u}, {0x80026AF8u, 0x8002712Fu},
        {0x80027130u, 0x80027167u}, {0x80027168u, 0x8002719Bu},
    },
    // Spans inside code without a gap: first and last byte.
    {
        {0x8002497Cu, 0x8002719Bu}, {0x80024A14u, 0x80024BCBu}, {0x80024A14u, 0x8002719Bu},
        {0x80024A24u, 0x8002524Fu}, {0x80024A24u, 0x800270CFu}, {0x80024BCCu, 0x80024E1Bu},
        {0x80024BCCu, 0x80025757u}, {0x80024E1Cu, 0x80024FBFu}, {0x80024F90u, 0x80024FBFu},
        {0x80024FC0u, 0x800251BFu}, {0x800251C0u, 0x8002527Bu}, {0x80025250u, 0x800252AFu},
        {0x800252B0u, 0x800270CFu}, {0x80025338u, 0x8002535Bu}, {0x80025350u, 0x8002548Bu},
        {0x8002548Cu, 0x80025757u}, {0x80025758u, 0x800257AFu}, {0x80025894u, 0x800258D7u},
        {0x80026244u, 0x8002624Fu}, {0x80026248u, 0x800263CFu}, {0x80026248u, 0x80026AF7u},
        {0x80026250u, 0x80026287u}, {0x800266D8u, 0x80026723u}, {0x80026A88u, 0x80026ABFu},
        {0x80026AF8u, 0x80026BB7u}, {0x80026AF8u, 0x80026D23u}, {0x80026B98u, 0x80026BCFu},
        {0x80026BB8u, 0x80026D13u}, {0x80026D14u, 0x80026D23u}, {0x80026D24u, 0x80026D93u},
        {0x80026D24u, 0x8002712Fu}, {0x80027130u, 0x80027167u}, {0x80027168u, 0x8002719Bu},
        {0x8002719Cu, 0x800271C3u}, {0x800271C4u, 0x8002752Fu}, {0x800271C8u, 0x8002752Fu},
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
        {0x80024CF0u, 0x8002788Cu}, {0x80025A3Cu, 0x80012794u}, {0x80026AF8u, 0x800126D0u},
        {0x80026B2Cu, 0x8002DF78u}, {0x80026BD0u, 0x8002DF78u}, {0x80026BF4u, 0x8002DEA8u},
        {0x80026C14u, 0x8002DF78u}, {0x80026C30u, 0x8002DEA8u}, {0x80026C50u, 0x8002DF78u},
        {0x80026C6Cu, 0x8002DEA8u}, {0x80026C8Cu, 0x8002DF78u}, {0x80026CA8u, 0x8002DEA8u},
        {0x80026CE0u, 0x8001255Cu}, {0x80026CF4u, 0x80012624u}, {0x80026D1Cu, 0x800126D0u},
        {0x80026D94u, 0x8002E558u}, {0x80027014u, 0x8001255Cu}, {0x80027028u, 0x80012624u},
        {0x80027048u, 0x80012794u}, {0x80027084u, 0x8002DEA8u}, {0x800270D0u, 0x8002DF78u},
    },
};

}  // namespace game_test
