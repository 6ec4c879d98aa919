// Aspect cone and angle widening.
#include <cstring>

#include "tests/gpu/widescreen/ws_util.h"

using namespace ws_test;

namespace {

void margin_53() {
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, 1);
    ASSERT_EQ(psx_ws_x_margin(), 53);
}

TEST_F(WsTest, AngleWidening) {
    EXPECT_EQ(psx_ws_angle_widen(512), 512);  // no margin
    EXPECT_EQ(ws_angle_43_identity, 1u);
    margin_53();
    EXPECT_EQ(psx_ws_angle_widen(512), 604);
    EXPECT_EQ(psx_ws_angle_widen(0), 0);
    EXPECT_EQ(psx_ws_angle_widen(2000), 1023);
    EXPECT_EQ(psx_ws_angle_widen(-1), 1023);  // above 1023 as unsigned
    EXPECT_EQ(psx_ws_angle_widen(1023), 1023);
    EXPECT_EQ(ws_angle_calls, 6u);
    EXPECT_EQ(ws_angle_max_widened, 1023u);
    // Sites: the instruction's immediate is the angle.
    const uint32_t addr = 0x80010000u, word = 0x24020200u;  // ADDIU v0, zero, 512
    gpu_ws_set_angle_sites(&addr, &word, 1);
    EXPECT_EQ(ws_angle_calls, 0u);
    u32 out = 0;
    EXPECT_EQ(psx_ws_angle_site(0x00010000u, word, &out), 1);
    EXPECT_EQ(out, 604u);
    EXPECT_EQ(psx_ws_angle_site(addr, 0x24020201u, &out), 0);
}

// A camera looking along +y (Q12) with z up: depth is y, lateral offset x.
constexpr uint32_t k_forward = 0x80040000u, k_count = 0x80040010u, k_site = 0x80012340u;
constexpr uint32_t k_object = 0x80041000u;

class WsCone : public WsTest {
protected:
    void SetUp() override {
        WsTest::SetUp();
        poke_half(k_forward, 0);
        poke_half(k_forward + 2, 4096);
        poke_half(k_forward + 4, 0);
        poke_byte(k_object + 4, 3);  // object type 3
        gpu_ws_set_full_2d(1);
        gpu_ws_set_cull_guard_pixels(20);  // M = 73, visible band at 53
        gpu_ws_configure(16, 9, 0, 0, 1);
        configure(1);
    }
    static void configure(uint32_t queue_check) {
        const uint32_t addr = k_site, instr = 0x0085102Au, obj = 16, x = 8, y = 9, z = 10;
        const int32_t cos = 724;  // 45 degrees
        const uint32_t counts[3] = {k_count, 0, 0}, caps[3] = {10, 0, 0}, masks[3] = {1u << 3, 0, 0};
        gpu_ws_set_aspect_cone(&addr, &instr, &cos, &obj, &x, &y, &z, &queue_check, 1, k_forward, 4, 40, 2, counts,
                               caps, masks);
    }
    static int decide(int x, int plain = 1, uint32_t object = k_object) {
        return psx_ws_aspect_cone_result(k_site, plain, object, x, 1000, 0);
    }
};

TEST_F(WsCone, GuardBandObjectsRespectTheQueueReserve) {
    poke_half(k_count, 8);  // 8 >= 10 - 2: full
    EXPECT_EQ(decide(1400), 1);
    EXPECT_EQ(ws_aspect_cone_queue_reject, 1u);
    poke_half(k_count, 7);
    EXPECT_EQ(decide(1400), 0);
    EXPECT_EQ(ws_aspect_cone_guard_keep, 1u);
    EXPECT_EQ(ws_aspect_cone_queue_highwater[0], 8u);
    // Visible inside M - guard: the queue does not matter.
    poke_half(k_count, 9);
    EXPECT_EQ(decide(1000), 0);
    EXPECT_EQ(ws_aspect_cone_visible_keep, 1u);
    // A null object is rejected by the queue check; without the check kept.
    EXPECT_EQ(decide(1400, 1, 0), 1);
    configure(0);
    EXPECT_EQ(decide(1400), 0);
    // The game's own keep stands.
    EXPECT_EQ(decide(5000, 0), 0);
    EXPECT_EQ(ws_aspect_cone_vanilla_keep, 1u);
    EXPECT_EQ(decide(5000), 1);
    EXPECT_EQ(ws_aspect_cone_outside_reject, 1u);
}

TEST_F(WsCone, HysteresisAndAgeing) {
    poke_half(k_count, 0);
    EXPECT_EQ(decide(1600), 1);  // never seen: outside the widened cone
    EXPECT_EQ(decide(1000), 0);  // seen
    EXPECT_EQ(decide(1600), 0);  // inside the hysteresis band
    EXPECT_EQ(ws_aspect_cone_hysteresis_keep, 1u);
    EXPECT_EQ(decide(1800), 1);  // left the band
    EXPECT_EQ(decide(1600), 1);  // no longer visible
    // Ageing: an object whose entry shares the slot (its address 0x800 on)
    // takes the slot over only once the first entry is more than 120 frames old.
    const uint32_t other = k_object + 0x800;
    poke_byte(other + 4, 3);
    EXPECT_EQ(decide(1000), 0);
    s_frame_count += 120;
    EXPECT_EQ(decide(1000, 1, other), 0);
    EXPECT_EQ(decide(1600), 0);  // still remembered
    s_frame_count += 121;
    EXPECT_EQ(decide(1000, 1, other), 0);
    EXPECT_EQ(decide(1600), 1);  // forgotten
    // Widening stops: plain answers, and the memory is cleared.
    EXPECT_EQ(decide(1000), 0);
    gpu_ws_set_margin_override(0);
    EXPECT_EQ(decide(1000), 1);
    EXPECT_EQ(ws_aspect_cone_43_identity, 1u);
    gpu_ws_set_margin_override(-1);
    EXPECT_EQ(decide(1600), 1);
    unsigned char debug[4 + 8 * 8];
    ASSERT_EQ(gpu_ws_get_aspect_cone_site_debug(k_site & 0x1FFFFFFFu, debug), 1);
    uint32_t word;
    uint64_t counters[8];
    std::memcpy(&word, debug, 4);
    std::memcpy(counters, debug + 4, sizeof counters);
    EXPECT_EQ(word, (k_site & 0x1FFFFFFFu) | 0x80000000u);
    EXPECT_EQ(counters[0], ws_aspect_cone_calls);
    EXPECT_EQ(counters[1], 1u);
    EXPECT_EQ(gpu_ws_get_aspect_cone_site_debug(k_site + 4, debug), 0);
}

TEST_F(WsCone, DegenerateConesRejectWhatTheGameRejects) {
    EXPECT_EQ(psx_ws_aspect_cone_contains(0, 1000, 0, 0, 4096, 0, 724, 53), 1);
    EXPECT_EQ(psx_ws_aspect_cone_contains(0, 1000, 0, 0, 4096, 0, 0, 53), 0);
    EXPECT_EQ(psx_ws_aspect_cone_contains(0, 1000, 0, 0, 4096, 0, 1024, 53), 0);
    EXPECT_EQ(psx_ws_aspect_cone_contains(0, 1000, 0, 0, 4096, 0, 724, -1), 0);
    EXPECT_EQ(psx_ws_aspect_cone_contains(0, -1000, 0, 0, 4096, 0, 724, 53), 0);  // behind
    // Only the horizontal extent widens: high above stays outside.
    EXPECT_EQ(psx_ws_aspect_cone_contains(0, 1000, 1100, 0, 4096, 0, 724, 200), 0);
    // Looking straight up: no horizontal direction.
    poke_half(k_forward + 2, 0);
    poke_half(k_forward + 4, 4096);
    EXPECT_EQ(decide(0), 1);
    EXPECT_EQ(decide(0, 0), 0);
}

TEST_F(WsCone, SiteLookupReadsTheGuestRegisters) {
    CPUState ctx{};
    ctx.gpr[16] = k_object;
    ctx.gpr[8] = 0xFFFF0000u | 1000u;  // low 16 bits only
    ctx.gpr[9] = 1000;
    ctx.gpr[10] = 0;
    u32 out = 9;
    EXPECT_EQ(psx_ws_aspect_cone_site(&ctx, k_site, 0x0085102Au, 1, &out), 1);
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(psx_ws_aspect_cone_site(&ctx, k_site, 0, 1, &out), 1);  // by address alone
    EXPECT_EQ(psx_ws_aspect_cone_site(&ctx, k_site, 0x0085102Bu, 1, &out), 0);
}

}  // namespace
