// What the configuration uses of the guest machine core's memory map: the byte
// a guest load would see at a 32-bit guest address (psx_read_byte).
#pragma once

#include "runtime/memory/memory.h"
