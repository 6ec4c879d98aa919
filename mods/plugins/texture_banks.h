// The texture banks' side the machine core and the renderer reach through the
// mods port (trace/mods_port.h): a bank's pixels, the batching switch, and the
// bank id and precise vertices a texture packet carries.
#pragma once

#include <cstdint>

// The pixels and size of bank `bank` (resolved once when the plug-in has a
// resolver); null when it has none.
const uint16_t* mod_texture_bank_pixels(int bank, int* width, int* height);
// 1 when a draw with a selected bank in this mask state and semi-transparency
// mode may join a batch.
int mod_texture_bank_batchable(int bank_selected, int state, int mode);
// The bank id of the 9-word textured packet at `address` inside a texture-packet
// arena (0: none), and the precise data stored after it.
uint32_t mod_texture_packet_bank(uint32_t address, const uint32_t* words, int count);
bool mod_texture_packet_precision(uint32_t address, float weights[3], float positions[6]);
