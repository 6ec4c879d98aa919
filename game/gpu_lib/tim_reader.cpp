// Graphics library: tIM reader.
// Not translated yet: each entry keeps its row and code range and ends in
// the unresolved-target report when reached.
#include "runtime/cpu/translated_kit.h"

PSX_GAME_UNTRANSLATED(8002DD18, 0x10);
PSX_GAME_UNTRANSLATED(8002DD28, 0x64);
PSX_GAME_UNTRANSLATED(8002DD8C, 0x88);
PSX_GAME_UNTRANSLATED(8002DE10, 0x4);
PSX_GAME_UNTRANSLATED(8002DE14, 0x78);
PSX_GAME_UNTRANSLATED(8002DE8C, 0x18);
