// CD-ROM sector error codes: the EDC checksum and the P/Q Reed-Solomon parity of a
// Mode 1 sector (2352 bytes).
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t cd_edc_compute(const uint8_t* data, size_t size);
// Writes the P parity (172 bytes at 2076) and Q parity (104 bytes at 2248) of a raw
// sector, computed over the sector from its header at byte 12.
void cd_ecc_generate(uint8_t* sector);
