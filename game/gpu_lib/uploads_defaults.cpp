// Graphics library: texture and CLUT upload and default environments.
// Not translated yet: each entry keeps its row and code range and ends in
// the unresolved-target report when reached.
#include "runtime/cpu/translated_kit.h"

PSX_GAME_UNTRANSLATED(8002D7B8, 0xE8);
PSX_GAME_UNTRANSLATED(8002D8A8, 0x64);
PSX_GAME_UNTRANSLATED(8002D918, 0x64);
PSX_GAME_UNTRANSLATED(8002D988, 0xB4);
PSX_GAME_UNTRANSLATED(8002DA48, 0x3C);
