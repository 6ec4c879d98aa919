// The guest addresses of the C library: memory, string and random routines, decompressor, console print,
// console output, buffer print, as the routines' descriptions give them (not read from the translated
// code): entries, resume points and block starts, code ranges, call sites, other instruction words named,
// words no routine covers and guest data.
#pragma once

#include "harness/layout_check.h"

namespace game_test {

inline const LayoutTable k_layout_sdk_libc = {
    "sdk_libc",
    // Entries: a row of their own each.
    {
        0x80027530u, 0x800276A4u, 0x8002781Cu, 0x8002785Cu, 0x8002788Cu, 0x800278BCu,
        0x800278CCu, 0x8002793Cu, 0x8002797Cu, 0x800279BCu, 0x80027A0Cu, 0x80027A68u,
        0x80027A78u, 0x80027A80u, 0x80027A9Cu, 0x80027AA4u, 0x80027AACu, 0x80027B34u,
        0x80027B3Cu, 0x80027B98u, 0x80027BA0u, 0x80027BA8u, 0x80027BB0u, 0x80027BCCu,
        0x80027BD0u, 0x80027C14u, 0x80027C50u, 0x80027C54u, 0x80027C88u, 0x80027C98u,
        0x80027CF8u, 0x80027CFCu, 0x80027D30u, 0x80027D3Cu, 0x80027E6Cu, 0x80027E9Cu,
        0x80027FECu, 0x80028000u, 0x80028010u, 0x80028018u, 0x80028020u, 0x8002805Cu,
        0x800280ACu, 0x800281A8u, 0x800281E4u, 0x8002830Cu, 0x80028318u, 0x8002836Cu,
        0x800285CCu, 0x800285D8u, 0x800285E4u, 0x80028610u, 0x80028668u, 0x80028788u,
        0x80028888u, 0x8002889Cu, 0x800288A8u, 0x80028968u, 0x8002896Cu, 0x80028984u,
        0x800289B4u, 0x800289D4u, 0x80028A60u, 0x80028A94u, 0x80028AA0u, 0x80028AACu,
        0x80028B38u, 0x80028B58u, 0x80028B8Cu,
    },
    // Resume points and block starts: rows (the return addresses are listed at the end).
    {
        0x80027674u, 0x8002767Cu, 0x80027694u, 0x8002769Cu, 0x800276B8u, 0x800276CCu,
        0x800276D4u, 0x80027700u, 0x8002771Cu, 0x80027724u, 0x80027730u, 0x80027740u,
        0x80027748u, 0x80027758u, 0x8002776Cu, 0x80027774u, 0x800277A0u, 0x800277C0u,
        0x800277D8u, 0x800277E0u, 0x800277FCu, 0x80027814u, 0x80027F70u,
    },
    // Code ranges: first and last byte.
    {
        {0x80027530u, 0x800276A3u}, {0x80027530u, 0x8002781Bu}, {0x800276A4u, 0x8002781Bu},
        {0x8002781Cu, 0x8002784Fu}, {0x8002785Cu, 0x8002788Bu}, {0x8002788Cu, 0x800278BBu},
        {0x800278BCu, 0x800278C7u}, {0x800278CCu, 0x8002792Fu}, {0x8002793Cu, 0x8002796Fu},
        {0x8002797Cu, 0x800279B7u}, {0x800279BCu, 0x8002804Fu}, {0x80027A0Cu, 0x8002804Fu},
        {0x8002805Cu, 0x800280ABu}, {0x800280ACu, 0x800281A7u}, {0x800280ACu, 0x8002830Bu},
        {0x800281A8u, 0x800281E3u}, {0x800281E4u, 0x8002830Bu}, {0x8002830Cu, 0x80028317u},
        {0x8002830Cu, 0x80028BF7u}, {0x80028318u, 0x80028B8Bu}, {0x80028B8Cu, 0x80028BF7u},
        // The console print's pieces under its shared body, each with its own range.
        {0x80027A0Cu, 0x80027E6Bu}, {0x80027E6Cu, 0x80027E9Bu}, {0x80027E9Cu, 0x8002800Fu},
        {0x80028010u, 0x80028017u}, {0x80028018u, 0x8002801Fu}, {0x80028020u, 0x8002804Fu},
    },
    // Guest calls: site and callee (the callee returns to site + 8).
    {},
    // Other instruction words named (stores, branches, jumps, ends of pieces).
    {
        0x80027654u, 0x8002781Cu, 0x8002796Cu, 0x8002797Cu, 0x80027A0Cu, 0x80027A1Cu,
        0x80027E68u, 0x80027E6Cu, 0x80027E98u, 0x80027E9Cu, 0x8002800Cu, 0x8002804Cu,
        0x8002836Cu,
    },
    // Words no routine's range covers.
    {},
    // Guest data.
    {
        0x80070000u, 0x8007244Cu, 0x80072450u, 0x8007245Cu, 0x8007246Du, 0x800724FCu,
        0x8007ABC8u, 0x8007ABDCu, 0x8007ABE4u, 0x8007ABF8u, 0x8007ADE8u, 0x8007ADFCu,
        0x8007AE10u, 0x8007B8D8u, 0x80080000u, 0x80094CA8u, 0x80094CB8u, 0x80094CD8u,
        0x8009EB58u,
    },
    // The uncovered words after the room's routines, with their reasons.
    {
        {0x80027850u, 0x8002785Bu, "padding"},
        {0x800278C8u, 0x800278CBu, "padding"},
        {0x80027930u, 0x8002793Bu, "padding"},
        {0x80027970u, 0x8002797Bu, "padding"},
        {0x800279B8u, 0x800279BBu, "padding"},
        {0x80028050u, 0x8002805Bu, "padding"},
        {0x80028BF8u, 0x80028BFBu, "padding"},
    },
    // Words inside the room's code that the executable holds.
    {
        {0x80027530u, 0x8002762Fu, "data: the decompressor's case table, 16 entries of 16 bytes"},
        {0x80027654u, 0x80027673u, "interpreted: the decompressor's dispatch loop"},
    },
    // Routines: entry and last byte of the code with its pieces (the console print's engine).
    {
        {0x800279BCu, 0x8002804Fu},
    },
    // Spans, resume rows per routine, open addresses: none.
    {},
    {},
    {},
    // Code ranges of exactly these bytes.
    {},
    // Return addresses the descriptions name, with the routine whose call returns there (0: not
    // named, or a call through a register): a row, and that call 8 bytes before it.
    {
        {0x800279A8u, 0x800279BCu}, {0x80027CC8u, 0x8002805Cu}, {0x80027CECu, 0x8002793Cu},
        {0x80027E88u, 0x800280ACu}, {0x80027EACu, 0x00000000u}, {0x80027EC0u, 0x00000000u},
        {0x80027ECCu, 0x00000000u}, {0x80027EF8u, 0x00000000u}, {0x80027F28u, 0x00000000u},
        {0x80027F58u, 0x00000000u}, {0x80027FACu, 0x00000000u}, {0x80027FF4u, 0x00000000u},
        {0x80028018u, 0x800280ACu}, {0x800280E0u, 0x800280ACu}, {0x800280F4u, 0x800280ACu},
        {0x80028170u, 0x80028FF8u}, {0x800281CCu, 0x80028FF8u}, {0x80028218u, 0x800280ACu},
        {0x8002822Cu, 0x800280ACu}, {0x800282A8u, 0x80028FF8u}, {0x800282F4u, 0x80028FF8u},
        {0x80028A38u, 0x8002793Cu}, {0x80028A4Cu, 0x8002805Cu}, {0x80028B08u, 0x80028B8Cu},
    },
};

}  // namespace game_test
