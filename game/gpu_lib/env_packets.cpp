// Graphics library: environment packet builders.
// Not translated yet: each entry keeps its row and code range and ends in
// the unresolved-target report when reached.
#include "runtime/cpu/translated_kit.h"

PSX_GAME_UNTRANSLATED(8002B9B0, 0x80);
PSX_GAME_UNTRANSLATED(8002BA30, 0x34);
PSX_GAME_UNTRANSLATED(8002BA64, 0xC);
PSX_GAME_UNTRANSLATED(8002BA70, 0xD4);
PSX_GAME_UNTRANSLATED(8002BB44, 0x108);
PSX_GAME_UNTRANSLATED(8002BC4C, 0x1C);
PSX_GAME_UNTRANSLATED(8002BC68, 0x84);
PSX_GAME_UNTRANSLATED(8002BCEC, 0x1EC);
