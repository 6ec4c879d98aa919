// Graphics library: library time-out.
// Not translated yet: each entry keeps its row and code range and ends in
// the unresolved-target report when reached.
#include "runtime/cpu/translated_kit.h"

PSX_GAME_UNTRANSLATED(8002D128, 0x34);
PSX_GAME_UNTRANSLATED(8002D15C, 0x144);
