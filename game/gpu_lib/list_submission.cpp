// Graphics library: primitive-list submission: ordering-table clears, the direct primitive write and the list send.
// Not translated yet: each entry keeps its row and code range and ends in
// the unresolved-target report when reached.
#include "runtime/cpu/translated_kit.h"

PSX_GAME_UNTRANSLATED(8002B044, 0x4);
PSX_GAME_UNTRANSLATED(8002B048, 0xC8);
PSX_GAME_UNTRANSLATED(8002B110, 0xAC);
PSX_GAME_UNTRANSLATED(8002B1BC, 0x5C);
PSX_GAME_UNTRANSLATED(8002B218, 0x70);
