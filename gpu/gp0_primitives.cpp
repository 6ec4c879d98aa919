// Decoding of the drawing primitives (opcodes 0x20-0x7F).
#include <cstdint>

void gp0_draw_primitive(uint32_t) {}
