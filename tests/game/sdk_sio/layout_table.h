// The guest addresses of the controller library's serial exchange,
// as the routines' descriptions give them (never read from the translated code), against the
// game set's generated dispatch rows and code ranges: entries and code
// ranges, block starts and resume points, call sites and their return
// addresses, delay-slot entries, the untranslated words beside the routines
// and the guest data they own. See harness/layout_check.h for what
// each list asserts.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_sdk_sio = {
    "sdk_sio",
    // Entries: a row of their own each.
    {
        0x80038A68u, 0x80038AD0u, 0x80038BF8u, 0x80038C04u, 0x80038C34u, 0x80038C40u,
        0x80038C50u, 0x80038C60u, 0x80038D7Cu, 0x80038DBCu, 0x80038EC0u, 0x80038F4Cu,
        0x80038F5Cu, 0x80038F7Cu, 0x80038F80u, 0x80038F94u, 0x80038FD4u, 0x80039084u,
        0x800392A8u, 0x800392C4u, 0x80039524u, 0x800395B0u, 0x800395B4u, 0x800395D0u,
        0x800395D4u, 0x800395DCu, 0x800395ECu, 0x80039670u, 0x800397C8u, 0x800397D0u,
        0x800397DCu, 0x800397E4u, 0x800398CCu, 0x800398D0u, 0x800398E0u, 0x80039918u,
        0x80039948u, 0x80039960u, 0x80039968u, 0x800399D8u, 0x800399ECu, 0x80039A94u,
        0x80039B48u, 0x80039B4Cu, 0x80039B50u, 0x80039B74u, 0x80039B78u, 0x80039B80u,
        0x80039CD8u, 0x80039D98u, 0x80039DE4u, 0x80039E04u, 0x80039E14u, 0x80039E74u,
        0x80039E80u, 0x80039E84u, 0x80039E8Cu, 0x80039EACu, 0x80039EC0u, 0x80039EE0u,
        0x80039F00u, 0x80039F20u, 0x80039F34u, 0x80039F54u, 0x80039FF4u, 0x8003A03Cu,
        0x8003A10Cu, 0x8003A114u, 0x8003A1C0u, 0x8003A248u, 0x8003A254u, 0x8003A25Cu,
        0x8003A280u, 0x8003A2DCu, 0x8003A310u, 0x8003A37Cu, 0x8003A398u, 0x8003A3A0u,
        0x8003A3D8u, 0x8003A410u, 0x8003A434u, 0x8003A438u, 0x8003A4A0u, 0x8003A4A4u,
        0x8003A4D4u, 0x8003A4F0u, 0x8003A504u, 0x8003A54Cu, 0x8003A560u, 0x8003A564u,
        0x8003A598u, 0x8003A724u, 0x8003A754u, 0x8003A77Cu, 0x8003A820u, 0x8003A828u,
        0x8003A848u, 0x8003A854u, 0x8003A8A8u,
    },
    // Resume points and block starts: rows inside code (the return addresses are listed at the end).
    {
        0x80038A8Cu, 0x80038AA0u, 0x80038AB4u, 0x80038AC0u, 0x80038CA8u, 0x80038CACu,
        0x80038CCCu, 0x80038CD0u, 0x80038CF0u, 0x80038CF8u, 0x80038CFCu, 0x80038D68u,
        0x80038DDCu, 0x80038E00u, 0x80038E08u, 0x80038E10u, 0x80038E24u, 0x80038E2Cu,
        0x80038E34u, 0x80038E3Cu, 0x80038E54u, 0x80038E5Cu, 0x80038E64u, 0x80038E6Cu,
        0x80038E8Cu, 0x80038EA0u, 0x80038EA8u, 0x80038EB0u, 0x80038EB8u, 0x80038ED0u,
        0x80038ED8u, 0x80038EE0u, 0x80038EE8u, 0x80038F08u, 0x80038F1Cu, 0x80038F24u,
        0x80038F2Cu, 0x80038F34u, 0x80038F6Cu, 0x800395C0u, 0x80039A84u, 0x8003A55Cu,
    },
    // Code ranges laid exactly.
    {},
    // Guest calls: site (the callee, not named, returns to site + 8).
    {},
    // Other instruction words named: inside code.
    {
        0x800397C4u, 0x80039B44u,
    },
    // Words no routine covers.
    {},
    // Guest data.
    {
        0x8007A568u, 0x8007A56Cu, 0x8007A570u, 0x8007A574u, 0x8007A580u, 0x8007A584u,
        0x8007A588u, 0x8007A58Cu, 0x8007A590u, 0x8007A594u, 0x8007A598u, 0x8007A59Cu,
        0x8007A5A0u, 0x8007A5A4u, 0x8007A5A8u, 0x8007A5ACu, 0x8007A5B0u, 0x8007A5B4u,
        0x8007A5B8u, 0x8007A5BCu, 0x8007A5C0u, 0x8007A5C4u, 0x8007A5C8u, 0x8007A5D8u,
        0x8007A5DCu, 0x8007A5E0u, 0x8007A5E4u, 0x8007A5E8u, 0x8007A5ECu, 0x8007A5F0u,
        0x8007A603u, 0x8009EB40u, 0x8009EB44u, 0x8009EB48u, 0x8009EB50u, 0x8009EB54u,
    },
    // Uncovered words after the room's routines, with the reason.
    {},
    // Words inside the room's code that the executable holds.
    {},
    // Routines: entry and last byte of the code with its pieces.
    {},
    // Spans inside code without a gap: first and last byte.
    {},
    // Resume rows per routine.
    {},
    // Not laid as given yet (each still fails its check).
    {},
    // Code ranges of exactly these bytes.
    {},
    // Return addresses the descriptions name, with the routine whose call returns there (0: not
    // named, or a call through a register): a row, and that call 8 bytes before it.
    {
        {0x80038ABCu, 0x00000000u}, {0x80038BC4u, 0x80038C60u}, {0x80038BE0u, 0x00000000u},
        {0x80038C20u, 0x80038F94u}, {0x80038CB4u, 0x80039F34u}, {0x80038D44u, 0x00000000u},
        {0x80038D90u, 0x00000000u}, {0x80038DA8u, 0x00000000u}, {0x80038FD0u, 0x00000000u},
        {0x80039638u, 0x00000000u}, {0x8003964Cu, 0x00000000u}, {0x80039660u, 0x00000000u},
        {0x8003984Cu, 0x800398E0u}, {0x8003986Cu, 0x00000000u}, {0x800398C0u, 0x80039918u},
        {0x80039958u, 0x00000000u}, {0x80039A3Cu, 0x00000000u}, {0x80039A50u, 0x00000000u},
        {0x80039A74u, 0x00000000u}, {0x8003A010u, 0x00000000u}, {0x8003A02Cu, 0x80039084u},
        // The query step's epilogue, where its 4Bh builder call returns straight (its callee is
        // not bound here: that call's word is not among those the guard compares).
        {0x80039A84u, 0u},
    },
};

}  // namespace game_test
