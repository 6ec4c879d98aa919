// Kernel entries that the image names but whose routines are not translated
// yet. The generator gives each a dispatch row that ends in the
// unresolved-target report naming the address, so that a table word or buffer
// of the image never names an address without a row.
#include "runtime/cpu/translated_kit.h"

// The game-library patch dispatcher that the B0 and C0 table-address routines
// call: a call of either ends in a report naming it.
PSX_BIOS_UNTRANSLATED(1FC07E84, 4);
