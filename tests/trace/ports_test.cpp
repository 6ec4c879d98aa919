// The machine core's ports (trace/*_port.h) and the host view (trace/host_view.h)
// in a program of the trace library alone: no subsystem fills them, and each call the core makes gives the
// answer of an absent subsystem.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "trace/content_port.h"
#include "trace/host_view.h"
#include "trace/mods_port.h"
#include "trace/overlay_port.h"
#include "trace/renderer_port.h"

namespace {

// The whole table is compared with a zeroed one of its own type, so the tests need not name the
// entries. It suits plain tables of pointers and numbers; a type with a member whose empty state
// is not all zero bytes would be reported as filled.
template <typename T>
bool all_empty(const T& table) {
    // Static storage is zeroed first, padding included, which a byte comparison depends on.
    static const T zero{};
    return std::memcmp(&table, &zero, sizeof table) == 0;
}

TEST(TracePorts, NothingFillsThePortsOfAbsentSubsystems) {
    EXPECT_TRUE(all_empty(g_mods_port));
    EXPECT_TRUE(all_empty(g_overlay_port));
    EXPECT_TRUE(all_empty(g_renderer_port));
    EXPECT_TRUE(all_empty(g_content_port));
    EXPECT_TRUE(all_empty(g_host_view));
    // These globals stand outside the port tables, so all_empty does not reach them. The three
    // hook words are joined with OR, so a bit set in one of them is enough to fail; a registered
    // guest function, for instance, sets the third to 1.
    EXPECT_EQ(g_psx_mod_function_entry_hooks | g_psx_mod_instruction_hooks | g_psx_mod_guest_functions, 0);
    EXPECT_EQ(g_call_unit_depth, 0);
    EXPECT_EQ(g_overlay_flush_pending_cycles, nullptr);
}

TEST(TracePorts, EmptyEntriesAnswerAsAnAbsentSubsystem) {
    // One buffer serves the read cases and the patch and capture calls below. The non-zero pattern
    // makes a cleared sector as visible as a filled one.
    uint8_t sector[2352];
    std::memset(sector, 0x5A, sizeof sector);
    // The odd starting values differ from the 0 that an absent subsystem answers, so an
    // out-argument wrongly set to that answer is noticed.
    uint32_t redirect = 7;
    uint8_t flag = 9;
    float weights[3] = {}, positions[6] = {};
    const uint32_t* pixels = nullptr;
    int width = -1, height = -1;
    char name[16] = "unchanged";
    struct Case {
        const char* call;
        // Pointer answers are reduced to a comparison with null inside the lambda, so that a
        // single integer check fits all cases.
        std::function<long long()> run;
        long long expected;
    };
    // Zero is not the answer everywhere. The sector count must come back as it went in, 1234 for
    // 1234, so that a disc keeps its size without the mod runtime. The rewind slide is compared
    // with 0.0f before the cast, because casting a value such as 0.4 to an integer would give 0
    // and hide it.
    const std::vector<Case> cases = {
        {"mods function entry", [] { return mods_port_function_entry(nullptr, 0x80010000u); }, 0},
        {"mods guest function", [] { return mods_port_dispatch_guest_function(nullptr, 0x8F000040u); }, 0},
        {"mods host output scope", [] { return mods_port_host_output_scope(); }, 0},
        {"mods texture bank", [] { return (long long)mods_port_texture_packet_bank(0x80100000u, nullptr, 9); }, 0},
        {"mods texture precision",
         [&] { return (long long)mods_port_texture_packet_precision(0x80100000u, weights, positions); }, 0},
        {"mods disc extent read", [&] { return mods_port_read_disc_extent(200, 0, sector, 2048); }, 0},
        {"mods sector count kept", [] { return (long long)mods_port_disc_sector_count(1234); }, 1234},
        {"mods extent start", [] { return (long long)mods_port_disc_extent_start(); }, 0},
        {"mods audio tracks", [] { return mods_port_cdda_track_count(); }, 0},
        {"mods audio read", [&] { return mods_port_read_cdda_sector(150, sector, 2352, &redirect); }, 0},
        {"overlay dispatch", [] { return overlay_port_dispatch(nullptr, 0x80010000u); }, 0},
        {"overlay native call", [] { return overlay_port_call_native(nullptr, 0x80010000u); }, 0},
        {"overlay candidate", [] { return overlay_port_is_candidate(0x10000u); }, 0},
        {"overlay resident CRC", [&] { return (long long)overlay_port_resident_crc_at(0x10000u, &flag); }, 0},
        {"overlay thread-switch bail", [] { return overlay_port_shadow_native_thread_switch_bail(); }, 0},
        {"overlay shadow diff", [] { return overlay_port_shadow_diff_active(); }, 0},
        {"overlay module callbacks", [] { return (long long)(overlay_port_loader_callbacks() != nullptr); }, 0},
        {"renderer GL backend", [] { return (long long)(renderer_port_gl_backend() != nullptr); }, 0},
        {"renderer Vulkan backend", [] { return (long long)(renderer_port_vk_backend() != nullptr); }, 0},
        {"renderer texture banks", [] { return (long long)renderer_port_texture_banks_supported(); }, 0},
        {"renderer bank select", [] { return (long long)renderer_port_select_texture_bank(1); }, 0},
        {"renderer frame generation", [] { return (long long)renderer_port_frame_generation(); }, 0},
        {"renderer projective", [] { return (long long)renderer_port_projective_supported(); }, 0},
        {"render pass store dropped", [] { return renderer_port_render_pass_store_to(nullptr, 0x80000000u, 1, 4); }, 5},
        {"render pass read refused", [] { return renderer_port_render_pass_mmio_read_allowed(0x1F801070u, 4); }, 0},
        {"content pack active", [] { return content_port_hd_textures_active(); }, 0},
        {"content pack dumping", [] { return content_port_hd_textures_dump_enabled(); }, 0},
        {"host OSD image", [&] { return host_view_osd_image(&pixels, &width, &height); }, 0},
        {"host rewind overlay", [&] { return host_view_rewind_overlay_image(&pixels, &width, &height); }, 0},
        {"host screenshot asked", [&] { return (long long)host_view_present_shot_take(name, sizeof name); }, 0},
        {"host netplay", [] { return host_view_netplay_active(); }, 0},
        {"host re-simulating", [] { return host_view_netplay_is_resimulating(); }, 0},
        {"host local view shed", [] { return host_view_netplay_local_view_shed(); }, 0},
        {"host fast-forward", [] { return host_view_presentation_fast_forward(); }, 0},
        {"host frame blending taken", [] { return host_view_set_frame_interpolation(60); }, 0},
        {"host rewind slide at rest", [] { return (long long)(host_view_rewind_slide() != 0.0f); }, 0},
    };
    // The cases have to run before the checks on the locals below, which look for traces that
    // these calls left behind.
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.call;
    // The calls without an answer leave what they were given alone.
    mods_port_instruction(nullptr, 0x80010000u, 0);
    // The patch call gets the buffer as writable data with its full length, so a stray patch would
    // break the pattern.
    mods_port_patch_disc_sector(16, 1, sector, sizeof sector);
    overlay_port_capture_on_dma(0x10000u, sizeof sector, sector);
    content_port_hd_textures_set_vram(nullptr);
    // ASSERT stops at the first changed byte; EXPECT could print a failure for each of the 2352.
    for (uint8_t b : sector) ASSERT_EQ(b, 0x5A);
    // The audio read received redirect and the resident CRC call received flag. Both answered 0,
    // and the caller must be able to rely on its own values after that.
    EXPECT_EQ(redirect, 7u);
    EXPECT_EQ(flag, 9);
    // Two image calls, the OSD and the rewind overlay, were given these same variables, so the
    // pointer must still be null after both.
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(width, -1);
    // The screenshot call was given the buffer and its size; an answer of 0 must leave the old
    // name in place, not an empty one.
    EXPECT_STREQ(name, "unchanged");
}

}  // namespace
