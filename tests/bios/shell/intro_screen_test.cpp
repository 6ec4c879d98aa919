// The shell drawn by the GPU core and its software rasteriser: after three
// guest seconds the picture has the background colour at its corners and a
// face of the cube, in a colour between the two face colours, at its centre;
// the VSync waits end on the core's own field bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "bios/shell/intro_machine.h"
#include "devices/cdrom/cdrom.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"

namespace bios_test {
namespace {

void count_vblank() { ++g_vblanks; }

// 15-bit VRAM pixel to 8-bit components (top 5 bits kept).
u32 rgb_of(uint16_t p) { return ((p & 31u) << 3) | (((p >> 5) & 31u) << 11) | (((p >> 10) & 31u) << 19); }
u32 rgb5(u32 rgb) { return rgb & 0xF8F8F8u; }

class ShellScreen : public ShellMachine {
protected:
    void SetUp() override {
        intro_gpu_reset();
        ShellMachine::SetUp();
        intro_gpu_reset();
        spu_init();
        cdrom_init(nullptr);
        gpu_init();
        gr_set_backend(0);
        gpu_set_vblank_callback(count_vblank);
    }
    void TearDown() override {
        gpu_set_vblank_callback(nullptr);
        intro_gpu_reset();
    }
};

TEST_F(ShellScreen, ThreeSecondsInTheCubeIsOnTheBackground) {
    g_stop_vblanks = 180;
    ctx.gpr[29] = 0x801FFF00u;
    call(0x80030000u);
    ASSERT_GE(g_vblanks, 180u);
    EXPECT_GE(ram32(0x80044DE0u), 170u) << "a frame per VBlank";
    const uint16_t* vram = gpu_get_vram();
    const u32 background = rgb5(ram32(0x80044DD0u));
    ASSERT_EQ(background, 0x381000u) << "the dark blue the opening fades to";
    for (const auto& [x, y] : {std::pair{2, 2}, {637, 2}, {2, 477}, {637, 477}})
        EXPECT_EQ(rgb_of(vram[y * 1024 + x]), background) << x << "," << y;
    const u32 centre = rgb_of(vram[240 * 1024 + 320]);
    EXPECT_NE(centre, background);
    const u32 shade = ram32(0x80044DC8u), lit = ram32(0x80044DCCu);
    for (u32 s = 0; s < 24; s += 8) {
        const u32 a = (shade >> s) & 0xF8, b = (lit >> s) & 0xF8, c = (centre >> s) & 0xFF;
        EXPECT_GE(c, std::min(a, b)) << s;
        EXPECT_LE(c, std::max(a, b)) << s;
    }
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    EXPECT_EQ(d.width, 640u);
    EXPECT_EQ(d.height, 2u * (255 - 16));  // lines 16..255, both fields
}

}  // namespace
}  // namespace bios_test
