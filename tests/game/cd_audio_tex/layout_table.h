// The guest addresses of the CD audio player, image and font uploads, error screen, text drawer, still
// image, as the routines' descriptions give them (not read from the translated code): entries, resume
// points and block starts, code ranges, call sites, other instruction words named, words no routine covers
// and guest data.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_cd_audio_tex = {
    "cd_audio_tex",
    // Entries: a row of their own each.
    {
        0x800148C8u, 0x800148E8u, 0x800149D4u, 0x80014B14u, 0x80014BA0u, 0x80014BE0u,
        0x80014C2Cu, 0x80014CC0u, 0x80014D08u, 0x80014DA4u, 0x80014DACu, 0x80014E5Cu,
        0x80014E60u, 0x80014FF4u, 0x80015388u, 0x80015778u, 0x80015834u, 0x80015C90u,
        0x80016510u, 0x80016778u,
    },
    // Resume points and block starts: rows (the return addresses are listed at the end).
    {},
    // Code ranges: first and last byte.
    {
        {0x80015C90u, 0x8001650Fu}, {0x80016510u, 0x80016777u}, {0x80016778u, 0x800168A7u},
    },
    // Guest calls: site and callee (the callee returns to site + 8).
    {},
    // Other instruction words named (stores, branches, jumps, ends of pieces).
    {
        0x80014DACu,
    },
    // Words no routine's range covers.
    {
        0x800149D0u, 0x80014C28u, 0x80014CBCu, 0x8001F7B4u,
    },
    // Guest data.
    {
        0x80061FA0u, 0x8007981Cu, 0x8007A7CCu, 0x8007A80Cu, 0x8007B888u, 0x8007B8DCu,
        0x8007B8DEu, 0x8007B8EEu, 0x8007B8F8u, 0x8007B8FCu, 0x8007B8FEu, 0x8007B90Cu,
        0x8007B928u, 0x8007B92Au, 0x8007B954u, 0x8007B960u, 0x8007B978u, 0x8007B97Au,
        0x8007B984u, 0x8007B988u, 0x8007B9A8u, 0x8007B9B0u, 0x8007B9B4u, 0x8007B9BCu,
        0x8007B9D8u, 0x8007B9DCu, 0x8007B9E0u, 0x8007B9E4u, 0x8007B9E6u, 0x8007B9E8u,
        0x8007B9ECu, 0x8007B9FCu, 0x8007BA40u, 0x8007BA44u, 0x8007BA48u, 0x8007BA4Cu,
        0x8007BA50u, 0x8007BA54u, 0x8007BA58u, 0x8007BA60u, 0x8007BAB0u, 0x8007BB20u,
        0x8007BB34u, 0x8007BB44u, 0x8007BE20u, 0x8007BFB0u, 0x8007FA20u, 0x8007FA98u,
        0x800828D8u, 0x80082978u, 0x8008B8CAu, 0x8008B9E8u,
    },
    // The uncovered words after the room's routines, with their reasons.
    {
        {0x800149D0u, 0x800149D3u, "interpreted: the first word of the fade change"},
        {0x80014C28u, 0x80014C2Bu, "interpreted: the first word of the fade-out and stop"},
        {0x80014CBCu, 0x80014CBFu, "interpreted: the first word of the latched end handling"},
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
    // Return addresses the descriptions name, with the routine whose call returns there (0: not
    // named, or a call through a register): a row, and that call 8 bytes before it.
    {
        {0x80015050u, 0x8001034Cu}, {0x80015090u, 0x8002AC24u}, {0x80015278u, 0x8002AC24u},
        {0x80015290u, 0x8002D8A8u}, {0x800152E0u, 0x8002AC24u}, {0x800152ECu, 0x8002AED0u},
        {0x800152F4u, 0x8002AC24u}, {0x80015314u, 0x8002DA88u}, {0x80015340u, 0x8002DA88u},
        {0x80015354u, 0x800139F8u}, {0x800153D8u, 0x8001034Cu}, {0x80015454u, 0x8001386Cu},
        {0x800156A8u, 0x8002AC24u}, {0x800156BCu, 0x8002D8A8u}, {0x800156F4u, 0x8002AC24u},
        {0x80015700u, 0x8002AED0u}, {0x80015708u, 0x8002AC24u}, {0x8001571Cu, 0x8002DA88u},
        {0x8001573Cu, 0x800139F8u}, {0x80015744u, 0x800139F8u}, {0x80015790u, 0x00000000u},
        {0x80015798u, 0x00000000u}, {0x80015820u, 0x00000000u}, {0x80015894u, 0x8001386Cu},
        {0x800158F0u, 0x8001034Cu}, {0x80015918u, 0x80015778u}, {0x80015928u, 0x8002AC24u},
        {0x80015930u, 0x8002DD18u}, {0x80015938u, 0x8002DD28u}, {0x80015A00u, 0x8002AC24u},
        {0x80015A2Cu, 0x8002D8A8u}, {0x80015A50u, 0x8002AC24u}, {0x80015A8Cu, 0x8002D7B8u},
        {0x80015AACu, 0x8002AC24u}, {0x80015C48u, 0x800139F8u}, {0x80015C50u, 0x800139F8u},
        {0x80015C58u, 0x8002AC24u}, {0x80015DA0u, 0x80016510u}, {0x80015EF8u, 0x80016510u},
    },
};

}  // namespace game_test
