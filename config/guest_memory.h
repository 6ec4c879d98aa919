// What the configuration uses of the guest machine core's memory map; the
// core provides the definition.
#pragma once

#include <cstdint>

// The byte a guest load would see at the 32-bit guest address.
uint8_t psx_read_byte(uint32_t addr);
