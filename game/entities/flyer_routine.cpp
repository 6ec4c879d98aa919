// The flyer state machine 0x8001C128 and its attack handlers and tail
// 0x8001CB48-0x8001D0EB, not translated yet: their rows and code ranges, so
// that the attack handler table names dispatch rows and a call ends in the
// unresolved-target report.
#include "runtime/cpu/translated_kit.h"

PSX_GAME_UNTRANSLATED(8001C128, 0xA20);
PSX_GAME_UNTRANSLATED(8001CB48, 0x44);
PSX_GAME_UNTRANSLATED(8001CB8C, 0x98);
PSX_GAME_UNTRANSLATED(8001CC24, 0x12C);
PSX_GAME_UNTRANSLATED(8001CD50, 0x10);
PSX_GAME_UNTRANSLATED(8001CD60, 0x38C);
