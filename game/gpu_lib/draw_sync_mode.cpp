// Graphics library: draw sync, display mask and library mode.
// Not translated yet: each entry keeps its row and code range and ends in
// the unresolved-target report when reached.
#include "runtime/cpu/translated_kit.h"

PSX_GAME_UNTRANSLATED(8002AA78, 0xA4);
PSX_GAME_UNTRANSLATED(8002AB2C, 0x60);
PSX_GAME_UNTRANSLATED(8002AB8C, 0x98);
PSX_GAME_UNTRANSLATED(8002AC24, 0x68);
