// Doubles for what the texture-pack session and the text hook use of their
// neighbours: the OpenGL renderer's replacement cache (recorded), the guest
// RAM, the text-image bless, the GPU's VRAM access and the frame counter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace session_doubles {

extern std::vector<std::string> renderer_calls;  // "sync <tag>", "mode <n>", "clear", "cached"
extern int renderer_mode;
// What gl_renderer_hd_texture_cached answers: a held key and its size.
extern uint64_t cached_key;
extern uint32_t cached_width, cached_height;
extern uint8_t ram[0x800000];
extern std::vector<uint16_t> vram;  // what gr_vram_read and gr_vram_write reach
extern std::vector<std::pair<uint32_t, uint32_t>> blessed;  // (address, length)
void reset();

}  // namespace session_doubles
