// Graphics library: direct VRAM transfers.
// Not translated yet: each entry keeps its row and code range and ends in
// the unresolved-target report when reached.
#include "runtime/cpu/translated_kit.h"

PSX_GAME_UNTRANSLATED(8002D340, 0xEC);
PSX_GAME_UNTRANSLATED(8002D42C, 0xEC);
PSX_GAME_UNTRANSLATED(8002D518, 0x144);
PSX_GAME_UNTRANSLATED(8002D65C, 0xFC);
PSX_GAME_UNTRANSLATED(8002D758, 0x28);
