// Guest memory as the host's enhancement code (the frame generator's motion
// tracking) reads and writes it, under the mod runtime's host-output rule
// (trace/mods_port.h): inside the host-output scope a read sees RAM as it is,
// with no device read behind it, and while guest state may not change a write
// is dropped. A write goes through the host store path and marks its bytes as
// host-written code, so translated code over them is checked again before it
// runs. Without the mod runtime nothing is in scope and nothing is blocked.
#pragma once

#include <cstdint>

uint32_t psx_scoped_read_half(uint32_t address);
uint32_t psx_scoped_read_word(uint32_t address);
void psx_scoped_write_half(uint32_t address, uint32_t value);
void psx_scoped_write_word(uint32_t address, uint32_t value);
