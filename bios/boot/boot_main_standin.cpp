// Stand-in for the boot main until it is translated: its entry 0xBFC06C7C,
// which the boot-path builder calls, ends in the unresolved-target report
// naming that address (its code bytes hold trap words), so a boot stops there
// with a clear report. The change that translates the boot main deletes this
// file.
#include "runtime/cpu/translated_kit.h"

PSX_BIOS_UNTRANSLATED(1FC06C7C, 0x714);
