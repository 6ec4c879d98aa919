// The guest addresses of the CD library's interface layer: control, positions, command issue, sector
// transfers, read start, callbacks, getters, read control, as the routines' descriptions give them (not
// read from the translated code): entries, resume points and block starts, code ranges, call sites, other
// instruction words named, words no routine covers and guest data.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_sdk_cd_read = {
    "sdk_cd_read",
    // Entries: a row of their own each.
    {
        0x80031C08u, 0x80031CC0u, 0x80031CF0u, 0x80031D18u, 0x80031D30u, 0x80031D40u,
        0x80031D74u, 0x80031D80u, 0x80031D88u, 0x80031DA8u, 0x80031DB0u, 0x80031DC8u,
        0x80031DE8u, 0x80031E08u, 0x80031E30u, 0x80031E50u, 0x80031F44u, 0x80032078u,
        0x800320D8u, 0x80032130u, 0x80032134u, 0x8003213Cu, 0x80032160u, 0x80032174u,
        0x800321C8u, 0x800321E8u, 0x80032208u, 0x80032238u, 0x80032308u, 0x80032330u,
        0x80032338u, 0x80032340u, 0x80032360u, 0x8003236Cu, 0x8003237Cu, 0x80032380u,
        0x80032390u, 0x800323A0u, 0x800323B0u, 0x80032430u, 0x80032444u, 0x800324B0u,
        0x800324C0u, 0x800324D0u, 0x800324D4u, 0x800324E0u, 0x800325A0u, 0x800325B0u,
        0x800325CCu, 0x800325E0u, 0x80032660u, 0x80032668u, 0x80032670u, 0x80032674u,
        0x800326A0u, 0x800326B0u, 0x800326E0u, 0x800326F0u, 0x800326F8u, 0x80032730u,
        0x80032760u, 0x800327A0u, 0x800327A4u, 0x800327B0u, 0x800327ECu, 0x80032808u,
        0x80032880u, 0x80032890u, 0x80032898u, 0x800328D0u, 0x800328E4u, 0x80032904u,
        0x80032924u, 0x80032940u, 0x80032968u, 0x8003296Cu, 0x80032990u, 0x800329A0u,
        0x800329ACu, 0x800329B0u, 0x800329C0u, 0x800329C4u, 0x800329D0u, 0x800329D8u,
        0x800329FCu, 0x80032A00u, 0x80032A04u, 0x80032A24u, 0x80032A38u, 0x80032A60u,
        0x80032A70u, 0x80032A74u, 0x80032A80u, 0x80032A8Cu, 0x80032A90u, 0x80032A94u,
        0x80032AB4u, 0x80032AC0u, 0x80032AD0u, 0x80032AD4u, 0x80032AE4u, 0x80032B04u,
        0x80032B10u, 0x80032B1Cu, 0x80032B28u, 0x80032B90u, 0x80032BC0u, 0x80032BD0u,
        0x80032BD4u, 0x80032C04u, 0x80032C80u, 0x80032C84u, 0x80032C8Cu, 0x80032C90u,
        0x80032C94u, 0x80032CD8u, 0x80032CE8u, 0x80032CF8u, 0x80032D00u, 0x80032D08u,
        0x80032D20u, 0x80032D28u, 0x80032D30u, 0x80032D48u, 0x80032D80u, 0x80032DA0u,
        0x80032DB0u, 0x80032DD0u, 0x80032E38u,
    },
    // Resume points and block starts: rows (the return addresses are listed at the end).
    {
        0x80032BD4u,
    },
    // Code ranges: first and last byte.
    {},
    // Guest calls: site and callee (the callee returns to site + 8).
    {},
    // Other instruction words named (stores, branches, jumps, ends of pieces).
    {
        0x80032BD4u,
    },
    // Words no routine's range covers.
    {
        0x80031D84u, 0x80032D04u,
    },
    // Guest data.
    {
        0x800725AAu, 0x80079740u, 0x80079744u, 0x80079750u, 0x80079754u, 0x800797C0u,
        0x800797F0u, 0x80079808u, 0x80079818u, 0x8007981Cu, 0x80079820u, 0x80079824u,
        0x80079828u, 0x8007982Cu, 0x80079830u, 0x80079833u, 0x80079834u, 0x80079835u,
        0x8007983Cu, 0x800798BCu, 0x800798DCu, 0x8007995Cu, 0x800799DCu, 0x80079A5Cu,
        0x80079AC0u, 0x80079ADCu, 0x80079AE0u, 0x80079AE4u, 0x80079AE8u, 0x80079AECu,
        0x80079AF0u, 0x80079AF4u, 0x80079AF5u, 0x80079AF6u, 0x80079B10u, 0x80079B20u,
        0x80079BA0u, 0x80079BA4u, 0x80079BA8u, 0x80079BACu, 0x80079BB0u, 0x80079BB4u,
        0x80079BB8u, 0x80079BBCu, 0x80079BC0u, 0x80079BDCu, 0x80079BE4u, 0x80079BE8u,
        0x80079C00u, 0x80079C04u, 0x80079C08u, 0x80079C0Cu, 0x80079C10u, 0x80079C14u,
        0x80079C18u, 0x80079C1Cu, 0x8007B624u, 0x8007B634u, 0x8007B6ACu, 0x8007B6B4u,
        0x8007B6C0u, 0x8007B6C8u, 0x8007B6D8u, 0x8007B748u, 0x8007B760u, 0x8007B778u,
        0x8007B888u, 0x8007B8D8u, 0x8007B934u, 0x8007BA20u, 0x8007BA21u, 0x8007BA22u,
        0x8007BA24u, 0x8007BA28u, 0x8007BA2Cu, 0x8007BA30u, 0x80088BD0u, 0x8009A948u,
        0x8009A958u, 0x8009C558u, 0x8009CD58u, 0x8009CDB8u, 0x8009CDC8u, 0x8009CDD0u,
        0x8009CDD8u, 0x8009CDE0u, 0x8009CDE4u, 0x8009CDE8u, 0x8009CDF8u,
    },
    // The uncovered words after the room's routines, with their reasons.
    {
        {0x80031D84u, 0x80031D87u, "padding: the word after the delay-slot block, which no routine enters"},
        {0x80031D98u, 0x80031DA7u, "padding"},
        {0x80031DD8u, 0x80031DE7u, "padding"},
        {0x80031DF8u, 0x80031E07u, "padding"},
        {0x800322D8u, 0x80032307u, "undescribed: no routine is given here"},
        {0x80032D04u, 0x80032D07u, "padding: the word after the delay-slot entry, which belongs to no routine"},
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
    // Return addresses the descriptions name: a row, and a call 8 bytes before it (the callee is
    // not bound here: these calls' words are not among those the guard compares). The position
    // command's result; the pieces after the delay slot of a call that are their own entries: the
    // sync callback's installation at the end of a read, the vertical-blank count of the pause
    // wait's loop, the pause command of the read stop and the count of its second wait. (The
    // pieces after a branch's delay slot, 0x80032A74 and 0x80032AD4, and the read wait's entry
    // after the return's delay slot, 0x80032BD4, are no returns.)
    {
        {0x80032134u, 0u}, {0x80032674u, 0u}, {0x80032A94u, 0u}, {0x800329C4u, 0u}, {0x80032A04u, 0u},
    },
};

}  // namespace game_test
