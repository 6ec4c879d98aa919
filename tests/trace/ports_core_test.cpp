// The machine core calling the mod runtime, the overlay loader, the renderer
// and the content replacement through their ports (trace/*_port.h). Built
// twice: with the subsystems' fillings linked (PORTS_FILLED 1) and without them
// (0: the program keeps the ports to itself and leaves them empty), on the same
// libraries, so that a guest dispatch shows what an empty and a filled entry do.
#include <gtest/gtest.h>

#include <cstring>

#include "content/text_xlate.h"
#include "host/menus/frontend_settings.h"
#include "host/frame/load_acceleration.h"
#include "host/present/color_lut.h"
#include "host/present/sw_present.h"
#include "host/netplay/netplay.h"
#include "host/savestate/savestate.h"
#include "host/startup/launch_timing.h"
#include "mods/plugins/plugin_context.h"
#include "mods/psx_mod.h"
#include "overlay/overlay_loader.h"
#include "renderer/gl/gl_backend.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/dispatch_arm.h"
#include "runtime/dispatch/dispatch_hooks.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/services/dispatch_trace_services.h"
#include "runtime/services/interp_services.h"  // fntrace_maybe_mark_game_started
#include "trace/content_port.h"
#include "trace/core_host_view.h"
#include "trace/debug_host_view.h"
#include "trace/host_view.h"
#include "trace/mods_host_view.h"
#include "trace/mods_port.h"
#include "trace/overlay_port.h"
#include "trace/renderer_port.h"

#ifndef PORTS_FILLED
#error "PORTS_FILLED must be 0 or 1"
#endif

namespace {

constexpr u32 kGuestFunction = 0x8F000040u;
int s_plugin_calls = 0;
int s_hle_calls = 0;
u32 s_hle_last = 0;

void plugin_function(CPUState* ctx, u32) {
    ++s_plugin_calls;
    ctx->gpr[2] = 0x600D;
}
// Takes every target the plug-in does not: the guest function is seen here when
// the core's call to the mod runtime finds no entry.
int hle_hook(CPUState*, u32 physical) {
    ++s_hle_calls;
    s_hle_last = physical;
    return 1;
}

template <typename T>
bool all_empty(const T& table) {
    static const T zero{};
    return std::memcmp(&table, &zero, sizeof table) == 0;
}

class PortsCore : public testing::Test {
protected:
    void SetUp() override {
        std::memset(g_psx_ram, 0, sizeof g_psx_ram);
        psx_cycles_reset_for_boot();
        psx_irq_set_cause_ptr(&ctx.cop0[PSX_COP0_CAUSE]);
        interrupts_init();
        s_plugin_calls = s_hle_calls = 0;
        s_hle_last = 0;
        g_psx_bios_hle_hook = hle_hook;
    }
    void TearDown() override { g_psx_bios_hle_hook = nullptr; }
    // A plug-in registers a host function at a guest address through the mod
    // runtime's own interface, and the committed plan activates it.
    void register_plugin_function() {
        ASSERT_EQ(psx_mod_register_guest_function_plugin("test.ports", kGuestFunction, plugin_function), 1);
        QuillomarV4::RuntimeMods& s = QuillomarV4::state();
        s.initialized = true;
        s.committed_plan = QuillomarV4::ModResolution();
        s.committed_plan.ok = true;
        s.committed_plan.plugins.push_back({"test.ports", "pkg", "feature", false, false, false});
        clear_function_entry_hooks();
        QuillomarV4::build_function_entry_hooks();
        ASSERT_EQ(g_psx_mod_guest_functions, 1);  // the core asks its port
    }
    CPUState ctx{};
};

#if PORTS_FILLED

TEST_F(PortsCore, TheSubsystemsFillTheirPortsBeforeMain) {
    EXPECT_EQ(g_mods_port.function_entry, &psx_mod_function_entry);
    EXPECT_EQ(g_mods_port.dispatch_guest_function, &psx_mod_dispatch_guest_function);
    EXPECT_EQ(g_overlay_port.dispatch, &overlay_loader_dispatch);
    EXPECT_EQ(g_overlay_port.loader_callbacks, &overlay_loader_callbacks);
    EXPECT_EQ(g_renderer_port.gl_backend, &gl_backend_get);
    EXPECT_EQ(g_content_port.text_xlate_on_dispatch, &text_xlate_on_dispatch);
    EXPECT_EQ(g_dispatch_hooks.dirty_entered, &dirty_ram_dispatch_entered);
    EXPECT_EQ(g_dispatch_hooks.mark_game_started, &fntrace_maybe_mark_game_started);
    // The host view the renderer reads, filled by the host's start-up.
    EXPECT_EQ(g_host_view.netplay_active, &psx_netplay_active);
    EXPECT_EQ(g_host_view.present_shot_take, &present_shot_take);
}

TEST_F(PortsCore, TheDebugAndCoreHostViewsReachTheHost) {
    // Filled by the host's start-up before main.
    EXPECT_EQ(g_debug_host_view.launch_timing_snapshot, &host_launch_timing_snapshot);
    EXPECT_EQ(g_debug_host_view.savestate_request_save, &savestate_request_save);
    EXPECT_EQ(g_debug_host_view.turbo_loads_enabled, &g_turbo_loads_enabled);
    EXPECT_EQ(g_core_host_view.savestate_poll, &savestate_poll);
    EXPECT_EQ(g_core_host_view.selfcheck_enabled, &psx_selfcheck_enabled);
    EXPECT_EQ(g_core_host_view.boot_state_cpu_timing_restored, &g_boot_state_cpu_timing_restored);
    // The calls give the host's answers and write the host's own words.
    EXPECT_STREQ(debug_host_launch_timing_stage_name(0), host_launch_timing_stage_name(0));
    EXPECT_STRNE(debug_host_launch_timing_stage_name(0), "unknown");
    const int32_t was = g_turbo_loads_enabled;
    debug_host_set_turbo_loads_enabled(was ? 0 : 1);
    EXPECT_EQ(g_turbo_loads_enabled, was ? 0 : 1);
    EXPECT_EQ(debug_host_turbo_loads_enabled(), g_turbo_loads_enabled);
    g_turbo_loads_enabled = was;
    // A record the host's present ring takes reads back through the view.
    present_ring_reset();
    present_ring_commit(PRESENT_CANONICAL, 320, 240, 320);
    ASSERT_EQ(debug_host_present_ring_total(), 1u);
    PresentRingRecord r{};
    ASSERT_TRUE(debug_host_present_ring_get(0, &r));
    EXPECT_EQ(r.kind, PRESENT_CANONICAL);
    EXPECT_EQ(r.width, 320);
    EXPECT_EQ(r.height, 240);
    present_ring_reset();
    g_boot_state_cpu_timing_restored = 1;
    EXPECT_EQ(core_host_boot_state_cpu_timing_restored(), 1);
    core_host_boot_state_cpu_timing_clear();
    EXPECT_EQ(g_boot_state_cpu_timing_restored, 0);
}

TEST_F(PortsCore, TheDevicesGpuAndModsViewsReachTheHost) {
    EXPECT_EQ(g_core_host_view.netplay_cd_bisect_active, &psx_netplay_cd_bisect_active);
    EXPECT_EQ(g_core_host_view.netplay_is_resimulating, &psx_netplay_is_resimulating);
    EXPECT_EQ(g_core_host_view.netplay_sim_tick, &psx_netplay_sim_tick);
    EXPECT_EQ(g_core_host_view.netplay_rb_sticky_bb_pc, &psx_netplay_rb_sticky_bb_pc);
    EXPECT_EQ(g_core_host_view.savestate_set_disc_scope, &savestate_set_disc_scope);
    EXPECT_EQ(g_core_host_view.screen_kind_from_name, &screen_kind_from_name);
    EXPECT_EQ(g_core_host_view.color_lut_map555, &color_lut_map555);
    EXPECT_EQ(g_mods_host_view.netplay_active, &psx_netplay_active);
    EXPECT_EQ(g_mods_host_view.lobby_match_caps, &psx_lobby_match_caps);
    // The host's colour table through the view: a named kind, and a table that
    // maps white as the host's own does.
    int kind = -1;
    ASSERT_NE(core_host_screen_kind_from_name("trinitron", &kind), 0);
    const ColorLutParams params{kind, -1.0, 0};
    ColorLut* table = core_host_color_lut_create(&params);
    ASSERT_NE(table, nullptr);
    uint8_t r = 0, g = 0, b = 0, hr = 1, hg = 1, hb = 1;
    core_host_color_lut_map555(table, 0x7FFF, &r, &g, &b);
    color_lut_map555(table, 0x7FFF, &hr, &hg, &hb);
    EXPECT_EQ(r, hr);
    EXPECT_EQ(g, hg);
    EXPECT_EQ(b, hb);
    core_host_color_lut_destroy(table);
    // A step the mod runtime times lands in the host's launch-timing ring with
    // its labels and its result.
    uint64_t before = 0;
    host_launch_timing_snapshot(nullptr, 0, &before, nullptr);
    {
        ModsTimingScope step(9, "ports.pkg", "feature");
        step.ok = 1;
    }
    { ModsTimingScope failed(10); }
    QuillomarV4::HostLaunchTimingEntry e[2]{};
    uint64_t total = 0;
    ASSERT_EQ(host_launch_timing_snapshot(e, 2, &total, nullptr), 2u);
    EXPECT_EQ(total, before + 2);
    EXPECT_EQ(e[0].record.stage, 9u);
    EXPECT_STREQ(e[0].record.package, "ports.pkg");
    EXPECT_STREQ(e[0].record.feature, "feature");
    EXPECT_EQ(e[0].record.ok, 1u);
    EXPECT_EQ(e[1].record.stage, 10u);
    EXPECT_EQ(e[1].record.ok, 0u);
}

TEST_F(PortsCore, AGuestDispatchReachesThePluginsFunction) {
    register_plugin_function();
    psx_dispatch_impl(&ctx, kGuestFunction, 0);
    EXPECT_EQ(s_plugin_calls, 1);
    EXPECT_EQ(ctx.gpr[2], 0x600Du);
    EXPECT_EQ(s_hle_calls, 0);
}

TEST_F(PortsCore, TheArmedTextTranslationIsAskedAtADispatch) {
    g_dispatch_hook_standins = 0;
    psx_dispatch_arm(PSX_DISPATCH_ARM_TEXT_XLATE);
    psx_dispatch_impl(&ctx, 0x80010000u, 0);
    EXPECT_EQ(g_dispatch_hook_standins & PSX_STANDIN_TEXT_XLATE_ON_DISPATCH, 0u);
}

// The mod runtime's entry hook, unpublished, is asked at a dispatch: it
// publishes its flags and stays asked (no stand-in bit).
TEST_F(PortsCore, TheModRuntimesEntryHookIsAskedAndPublishesItsFlags) {
    g_dispatch_hook_standins = 0;
    g_psx_mod_entry_flags = {nullptr, nullptr, nullptr};
    psx_dispatch_impl(&ctx, 0x80010000u, 0);
    EXPECT_NE(g_psx_mod_entry_flags.initialized, nullptr);
    EXPECT_EQ(g_dispatch_hook_standins & PSX_STANDIN_MOD_RUNTIME_ON_DISPATCH, 0u);
}

#else

TEST_F(PortsCore, WithoutTheFillingsEveryPortStaysEmpty) {
    EXPECT_TRUE(all_empty(g_mods_port));
    EXPECT_TRUE(all_empty(g_overlay_port));
    EXPECT_TRUE(all_empty(g_renderer_port));
    EXPECT_TRUE(all_empty(g_content_port));
    EXPECT_TRUE(all_empty(g_host_view));
    EXPECT_TRUE(all_empty(g_debug_host_view));
    EXPECT_TRUE(all_empty(g_core_host_view));
    EXPECT_TRUE(all_empty(g_mods_host_view));
    // The dispatcher's own table is filled by the core's files, linked here.
    EXPECT_EQ(g_dispatch_hooks.dirty_entered, &dirty_ram_dispatch_entered);
}

// Without the host's view a step the mod runtime times reaches no ring.
TEST_F(PortsCore, WithoutTheHostViewNoModStepIsTimed) {
    uint64_t before = 0, after = 0;
    host_launch_timing_snapshot(nullptr, 0, &before, nullptr);
    {
        ModsTimingScope step(9, "ports.pkg", "feature");
        step.ok = 1;
    }
    host_launch_timing_snapshot(nullptr, 0, &after, nullptr);
    EXPECT_EQ(after, before);
}

TEST_F(PortsCore, AGuestDispatchGoesOnWithoutThePlugin) {
    register_plugin_function();
    psx_dispatch_impl(&ctx, kGuestFunction, 0);
    EXPECT_EQ(s_plugin_calls, 0);
    EXPECT_EQ(s_hle_calls, 1);
    EXPECT_EQ(s_hle_last, kGuestFunction & 0x1FFFFFFFu);
}

TEST_F(PortsCore, AnArmedTextTranslationWithoutAnEntryIsDisarmed) {
    g_dispatch_hook_standins = 0;
    psx_dispatch_arm(PSX_DISPATCH_ARM_TEXT_XLATE);
    psx_dispatch_impl(&ctx, 0x80010000u, 0);
    EXPECT_NE(g_dispatch_hook_standins & PSX_STANDIN_TEXT_XLATE_ON_DISPATCH, 0u);
    EXPECT_EQ(psx_dispatch_armed() & PSX_DISPATCH_ARM_TEXT_XLATE, 0u);
}

// Without the mod runtime its entry hook is found absent at the first
// dispatch and not asked again.
TEST_F(PortsCore, WithoutTheModRuntimeItsEntryHookIsNotAskedAgain) {
    g_dispatch_hook_standins = 0;
    psx_dispatch_impl(&ctx, 0x80010000u, 0);
    EXPECT_NE(g_dispatch_hook_standins & PSX_STANDIN_MOD_RUNTIME_ON_DISPATCH, 0u);
    EXPECT_EQ(g_psx_mod_entry_flags.initialized, nullptr);
}

#endif

}  // namespace
