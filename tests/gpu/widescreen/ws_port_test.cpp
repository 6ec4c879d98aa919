// The machine core calling the GPU's widescreen and precise-geometry layer
// through the widescreen port (trace/widescreen_port.h). Built twice on the
// same libraries: with the GPU library's filling linked (WS_PORT_FILLED 1) and
// without it (0), so that the guest site probe, with its sites listed at M 53,
// shows what a filled and an empty entry do.
#include "gpu/gpu_diagnostics.h"
#include "runtime/gte/pgxp.h"
#include "trace/widescreen_port.h"
#include "ws_interp_fixture.h"

#ifndef WS_PORT_FILLED
#error "WS_PORT_FILLED must be 0 or 1"
#endif

namespace {
using namespace ws_interp;

// The entries of a table that hold their empty answer.
int empty_entries(const WidescreenPort& port) {
    constexpr size_t n = sizeof(WidescreenPort) / sizeof(void*);
    static_assert(n * sizeof(void*) == sizeof(WidescreenPort), "a table of function pointers");
    int count = 0;
    for (size_t i = 0; i < n; ++i)
        count += std::memcmp(reinterpret_cast<const char*>(&port) + i * sizeof(void*),
                             reinterpret_cast<const char*>(&k_widescreen_port_empty) + i * sizeof(void*),
                             sizeof(void*)) == 0;
    return count;
}

class WsPort : public WsInterp {
protected:
    void TearDown() override {
        WsInterp::TearDown();
        gte_geometry_correction_set(0);
        gpu_texture_correction_set(0);
        pgxp_set_enabled(0);
    }
    // The probe with every site listed and widescreen on at M 53.
    std::vector<s32> run_widened() {
        EXPECT_EQ(run(), k_plain);  // a first run stores the addresses of the sites
        load_tables();
        EXPECT_EQ(g_psx_ws_interp_sites, 1);
        gpu_ws_set_full_2d(1);
        gpu_ws_configure(16, 9, 0, 0, 1);
        EXPECT_EQ(psx_ws_x_margin(), 53);
        return run();
    }
    // Arms a session that asks for perspective-correct texturing alone.
    void arm_perspective_texturing() {
        PgxpSessionRequest request{};
        request.perspective_texturing = 1;
        request.tolerance = -1.0f;
        PgxpSessionResult result{};
        psx_pgxp_session_arm(&result, &request, nullptr);
        ASSERT_EQ(result.perspective_texturing, 1);
    }
};

#if WS_PORT_FILLED

TEST_F(WsPort, TheGpuLayerFillsEveryEntryBeforeMain) {
    EXPECT_EQ(empty_entries(g_widescreen_port), 0);
    EXPECT_EQ(g_widescreen_port.x_margin, &psx_ws_x_margin);
    EXPECT_EQ(g_widescreen_port.nclip_branch, &psx_ws_nclip_branch);
    EXPECT_EQ(g_widescreen_port.texture_correction_set, &gpu_texture_correction_set);
}

TEST_F(WsPort, TheGuestProbeIsWidenedAndItsProjectionsCounted) {
    s_frame_count = 2100;
    EXPECT_EQ(run_widened(), k_widened);
    s_frame_count = 2101;  // the count is per frame
    run();
    EXPECT_EQ(ws_gte_count, 48u);  // the probe's RTPTs, reported through the port
}

TEST_F(WsPort, PrecisionSettingsReachTheGpuLayer) {
    arm_perspective_texturing();
    EXPECT_EQ(gpu_texture_correction_enabled(), 1);
    EXPECT_EQ(pgxp_enabled(), 1);
    // With no user left the GPU layer switches the precise vertices off.
    gpu_texture_correction_set(0);
    gte_geometry_correction_set(1);
    EXPECT_EQ(pgxp_enabled(), 1);
    gte_geometry_correction_set(0);
    EXPECT_EQ(pgxp_enabled(), 0);
}

#else

TEST_F(WsPort, EveryEntryHoldsItsEmptyAnswer) {
    EXPECT_EQ(empty_entries(g_widescreen_port), static_cast<int>(sizeof(WidescreenPort) / sizeof(void*)));
    EXPECT_EQ(g_widescreen_port.pgxp_rederive_enable, nullptr);
    EXPECT_EQ(g_widescreen_port.texture_correction_set, nullptr);
}

TEST_F(WsPort, TheEmptyAnswersAreThoseOfAMachineWithoutWidescreen) {
    u32 out = 7;
    const struct {
        const char* entry;
        int got, want;
    } cases[] = {
        {"x_margin", ws_port_x_margin(), 0},
        {"activation_margin", ws_port_activation_margin(), 0},
        {"cull_bltz", ws_port_cull_bltz(-1) * 10 + ws_port_cull_bltz(0), 10},
        {"cull_bgez", ws_port_cull_bgez(-1) * 10 + ws_port_cull_bgez(0), 1},
        {"cull_slti", ws_port_cull_slti(319, 320) * 10 + ws_port_cull_slti(320, 320), 10},
        {"cull_sltiu", ws_port_cull_sltiu(0xFFFFFFFFu, 320), 0},
        {"screen_x_bound", ws_port_screen_x_bound(-10), -10},
        {"clip_edge_x", ws_port_clip_edge_x(320, 320), 320},
        {"clip_edge_width", ws_port_clip_edge_width(), 320},
        {"backdrop_value", ws_port_backdrop_value(0x1234u, 1, 320), 0x1234},
        {"cull_keep_site", ws_port_cull_keep_site(0x80010000u, 0, 1, &out), 0},
        {"is_cull_slti_site", ws_port_is_cull_slti_site(0x80010000u), 0},
        {"nclip_branch", ws_port_nclip_branch(0x80010000u, 0x04000000u, 5, 1), 1},
        {"masked_reject_site", ws_port_masked_reject_site(0x80010000u, 0, 5, 0), 0},
        {"present_native_43", ws_port_present_native_43(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.entry;
    EXPECT_EQ(out, 7u);  // a site-keyed query that finds no site writes nothing
}

TEST_F(WsPort, TheGuestProbeKeepsItsOwnResultsAndNoProjectionIsCounted) {
    // The GPU layer holds the tables and the margin, but the core does not reach it.
    EXPECT_EQ(run_widened(), k_plain);
    EXPECT_EQ(ws_gte_count, 0u);
}

TEST_F(WsPort, PrecisionSettingsStayInTheCore) {
    arm_perspective_texturing();
    EXPECT_EQ(gpu_texture_correction_enabled(), 0);
    // Geometry correction alone switches the precise vertices on.
    pgxp_set_enabled(0);
    gte_geometry_correction_set(1);
    EXPECT_EQ(pgxp_enabled(), 1);
}

#endif

}  // namespace
