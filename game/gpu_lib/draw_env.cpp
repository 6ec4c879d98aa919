// Graphics library: draw environment.
// Not translated yet: each entry keeps its row and code range and ends in
// the unresolved-target report when reached.
#include "runtime/cpu/translated_kit.h"

PSX_GAME_UNTRANSLATED(8002B288, 0xC0);
PSX_GAME_UNTRANSLATED(8002B344, 0x4);
PSX_GAME_UNTRANSLATED(8002B348, 0xD8);
PSX_GAME_UNTRANSLATED(8002B420, 0x34);
