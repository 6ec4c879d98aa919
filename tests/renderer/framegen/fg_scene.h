// A scripted scene for frame generation: a textured mesh with projection
// sources drawn as real frames through the executor, with the camera moved
// by a known step, into a double-buffered 320 x 240 display.
#pragma once

#include <cstdint>
#include <vector>

#include "renderer/gl/gl_api.h"

namespace fg_scene {

constexpr int k_w = 320, k_h = 240;

// The host frame the records exec runs are stamped with (their guest cycle
// is 0).
extern uint64_t g_record_frame;
// Runs one record through the render thread's executor.
void exec(uint16_t op, const std::vector<uint32_t>& words);
// A VRAM present of the buffer at row y.
void present(int y);
// One real frame of the mesh seen with the scene moved by shift_x in view
// space, into the buffer at row by.
void draw_frame(int by, int shift_x);
// The mesh's 15-bit texture at (640, 256).
void upload_texture();
// `rows` rows of the display rectangle from row y of a framebuffer as RGB
// (batches flushed first).
std::vector<uint8_t> read_rgb(GLuint fbo, int y, int rows = k_h);

}  // namespace fg_scene
