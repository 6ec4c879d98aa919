// Graphics library: gP0 environment command words.
// Not translated yet: each entry keeps its row and code range and ends in
// the unresolved-target report when reached.
#include "runtime/cpu/translated_kit.h"

PSX_GAME_UNTRANSLATED(8002BED8, 0x20);
PSX_GAME_UNTRANSLATED(8002BEF8, 0x98);
PSX_GAME_UNTRANSLATED(8002BF90, 0x98);
PSX_GAME_UNTRANSLATED(8002C028, 0x1C);
PSX_GAME_UNTRANSLATED(8002C044, 0x80);
