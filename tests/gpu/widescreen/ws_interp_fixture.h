// The widescreen site probe on the interpreter: a cross-compiled MIPS program
// (guest/ws_sites.S) run by the real interpreter, with every one of its sites
// listed in the GPU layer's tables on request, and the results it stores.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/memory/memory.h"
#include "tests/runtime/common/guest_context.h"
#include "trace/frame_counter.h"

namespace ws_interp {

// Strips the segment bits, wraps to the RAM size and aligns down to size, which must be a power of
// two: 0x80180102 with size 4 gives offset 0x180100.
inline u8* ram(u32 a, u32 size) { return g_psx_ram + ((a & 0x1FFFFFFFu) & g_psx_ram_mask & ~(size - 1)); }
// The window is the 2 MB of main RAM. Outside it the accessors below read 0 and drop writes, so a
// stray guest access cannot leave the array.
inline bool in_ram(u32 a) { return (a & 0x1FFFFFFFu) < 0x200000u; }
inline u32 read32(u32 a) {
    u32 v = 0;
    if (in_ram(a)) std::memcpy(&v, ram(a, 4), 4);
    return v;
}
inline void write32(u32 a, u32 v) {
    if (in_ram(a)) std::memcpy(ram(a, 4), &v, 4);
}
// The halfword is zero-extended, so sign extension for signed loads is up to the caller.
inline u32 read16(u32 a) {
    u16 v = 0;
    if (in_ram(a)) std::memcpy(&v, ram(a, 2), 2);
    return v;
}
inline void write16(u32 a, u32 v) {
    const u16 h = static_cast<u16>(v);
    if (in_ram(a)) std::memcpy(ram(a, 2), &h, 2);
}
inline u32 read8(u32 a) { return in_ram(a) ? *ram(a, 1) : 0; }
inline void write8(u32 a, u32 v) {
    if (in_ram(a)) *ram(a, 1) = static_cast<u8>(v);
}

// Copies the program text behind the 0x800-byte header to its load address and returns the entry
// point, or 0 when the file is absent, too short, wrongly marked or too large for RAM.
inline u32 load_program() {
    std::ifstream f(GUEST_PROGRAM_WS_SITES_GUEST_EXE, std::ios::binary);
    const std::vector<u8> exe((std::istreambuf_iterator<char>(f)), {});
    if (exe.size() < 0x800 || std::memcmp(exe.data(), "PS-X EXE", 8) != 0) return 0;
    u32 pc, text, size;
    std::memcpy(&pc, exe.data() + 0x10, 4);
    std::memcpy(&text, exe.data() + 0x18, 4);
    std::memcpy(&size, exe.data() + 0x1C, 4);
    // The size is held against the file and then against RAM. The sum is 64-bit so that a huge
    // size cannot wrap around and pass.
    if (size > exe.size() - 0x800 || (text & 0x1FFFFFu) + static_cast<u64>(size) > 0x200000u) return 0;
    std::memcpy(g_psx_ram + (text & 0x1FFFFFu), exe.data() + 0x800, size);
    return pc;
}

// The probe's result slots, its site list and the two expected vectors share this count and the
// same index order.
constexpr int k_sites = 15;

class WsInterp : public ::testing::Test {
protected:
    // RAM is cleared before the program is loaded, since the other order would erase it. The frame
    // count of 2000 is the base for the stamps that tests compare against.
    void SetUp() override {
        g_psx_ram_mask = 0x1FFFFF;
        g_psx_ram_size = 0x200000;
        std::memset(g_psx_ram, 0, 0x200000);
        gpu_init();
        gpu_write_gp1(0x08000001u);  // a 320-wide display
        gpu_write_gp1(0x03000000u);
        gte_enhance_install();
        psx_bios_activate(psx_bios_bundled());
        s_frame_count = 2000;
        entry_ = load_program();
        ASSERT_NE(entry_, 0u) << "guest program missing";
    }
    // The tables and settings are global to the GPU layer, so they are emptied here to keep one
    // test's sites out of the next.
    void TearDown() override {
        gpu_ws_configure(4, 3, 0, 0, 0);
        gpu_ws_set_full_2d(0);
        gpu_ws_set_explicit_cull_sites(nullptr, 0, nullptr, 0, nullptr, 0);
        gpu_ws_set_negsub_cull_sites(nullptr, 0);
        gpu_ws_set_plane_nx_sites(nullptr, 0);
        gpu_ws_set_branch_cull_sites(nullptr, 0, nullptr, 0, nullptr, 0);
        gpu_ws_set_clip_edge_x_load_sites(nullptr, 0, 0);
        gpu_ws_set_cull_keep_sites(nullptr, nullptr, nullptr, 0);
        gpu_ws_set_cull_scale_sites(nullptr, nullptr, nullptr, nullptr, 0);
        gpu_ws_set_signed_x_bound_sites(nullptr, nullptr, 0);
        psx_ws_set_backdrop_sites(nullptr, 0);
        gpu_ws_set_angle_sites(nullptr, nullptr, 0);
        gpu_ws_set_adaptive_backdrop_preload(0);
    }
    // Each run starts from a fresh CPU context but keeps the tables. The result block is zeroed
    // first, so what is read back was stored by this run.
    std::vector<s32> run() {
        CPUState ctx;
        fresh_guest_context(ctx, read32, write32, read16, write16, read8, write8);
        ctx.gpr[29] = 0x801FFF00u;
        ctx.cop0[PSX_COP0_SR] = 1u << 30;  // the GTE is usable
        std::memset(g_psx_ram + 0x180000, 0, 0x200);
        psx_dispatch(&ctx, entry_);
        std::vector<s32> out;
        for (int i = 0; i < k_sites; ++i) out.push_back(static_cast<s32>(read32(0x80180000u + 4u * i)));
        return out;
    }
    // The probe writes the addresses of its sites at 0x80180100 while it runs, so before the first
    // run() this gives 0.
    u32 site(int i) const { return read32(0x80180100u + 4u * static_cast<u32>(i)); }
    u32 word_at(int i) const { return read32(site(i)); }
    // Lists every site of the probe in its table.
    void load_tables() {
        // Needs a completed run(), because both the addresses and the instruction words come from
        // guest memory. The index here is also the position of the site's result in k_plain and
        // k_widened.
        u32 s[k_sites], w[k_sites];
        for (int i = 0; i < k_sites; ++i) {
            s[i] = site(i);
            w[i] = word_at(i);
        }
        gpu_ws_set_explicit_cull_sites(&s[6], 1, &s[0], 1, &s[1], 1);
        gpu_ws_set_branch_cull_sites(&s[2], 1, &s[3], 1, &s[4], 1);
        gpu_ws_set_negsub_cull_sites(&s[5], 1);
        const u32 angle_words[1] = {w[7]};
        gpu_ws_set_angle_sites(&s[7], angle_words, 1);
        const u32 bound_sites[2] = {s[8], s[14]}, bound_words[2] = {w[8], w[14]};
        gpu_ws_set_signed_x_bound_sites(bound_sites, bound_words, 2);
        gpu_ws_set_clip_edge_x_load_sites(&s[9], 1, 320);
        gpu_ws_set_plane_nx_sites(&s[10], 1);
        psx_ws_set_backdrop_sites(&s[11], 1);
        const u32 operand = 0, keep = 1;
        const s32 half = 160;
        gpu_ws_set_cull_scale_sites(&s[12], &w[12], &operand, &half, 1);
        gpu_ws_set_cull_keep_sites(&s[13], &w[13], &keep, 1);
    }
    u32 entry_ = 0;
};

// What the probe stores without a margin, and with its sites listed at M 53.
inline const std::vector<s32> k_plain = {0, 0, 1, 0, 1, -10, 105, 512, -10, 0, 1000, 0, 1, 0, 10};
// At index 5, -10 moves out by 53 to -63, at index 6, 105 becomes 158, and at index 10 the plane
// component 1000 shrinks by 3/4 to 750.
inline const std::vector<s32> k_widened = {1, 1, 0, 1, 0, -63, 158, 604, -63, -53, 750, 40, 0, 1, 63};

}  // namespace ws_interp
