// Kernel entries that the image names but whose routines are not translated
// yet. The generator gives each a dispatch row that ends in the
// unresolved-target report naming the address, so that a table word or buffer
// of the image never names an address without a row.
#include "runtime/cpu/translated_kit.h"

