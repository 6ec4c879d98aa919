// Graphics library: vRAM transfer requests: the rectangle check, fills, loads, stores and moves through the queue.
// Not translated yet: each entry keeps its row and code range and ends in
// the unresolved-target report when reached.
#include "runtime/cpu/translated_kit.h"

PSX_GAME_UNTRANSLATED(8002AC8C, 0x11C);
PSX_GAME_UNTRANSLATED(8002ADA8, 0x90);
PSX_GAME_UNTRANSLATED(8002AE38, 0x98);
PSX_GAME_UNTRANSLATED(8002AED0, 0x60);
PSX_GAME_UNTRANSLATED(8002AF30, 0x60);
PSX_GAME_UNTRANSLATED(8002AF90, 0xB8);
