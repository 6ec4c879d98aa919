// The render-pass checkpoint: what a restore brings back and tells the
// backend, that it is consumed, and what the state hash does and does not see.
#include <string>
#include <vector>

#include "gpu/gpu_internal.h"
#include "gpu/gpu_snapshot.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "tests/gpu/common/gpu_test_util.h"

namespace {

using Checkpoint = RecordingGpu;

// Serialises the GPU state into a buffer of exactly the size the GPU reports. The tests compare
// two such buffers to tell whether the state is the same.
std::vector<uint8_t> snapshot() {
    std::vector<uint8_t> s(static_cast<size_t>(gpu_snapshot_bytes()));
    gpu_snapshot_write(s.data());
    return s;
}

// Sets distinctive values, saves, overwrites them, restores, and then checks three things: the
// state itself, the calls the restore made to the backend, and that a half-received command can
// still be finished.
TEST_F(Checkpoint, RestoreBringsBackTheGpuAndDetectionStateAndRetellsTheBackend) {
    gp0({0xE2012345, 0xE3000000 | 8 | 4 << 10, 0xE4000000 | 300 | 200 << 10, 0xE5000000 | 5 | (7u << 11),
         0xE6000002, 0xE1000200, 0x20FF0000, 0x00000000});  // a triangle left half-sent
    // Seven status reads give the poll count a value that the restore must bring back.
    for (int i = 0; i < 7; ++i) gpu_read_gpustat();
    ws_tags[3] = WsScreenTag{0xABCD, 9, 1, 2, 3, 1, 4, 5, 6, 7, 8, 9};
    ws_background_tags[5].key = 0x1234;
    ws_ui_prepass_count = 2;
    ws_ui_prepass[1].key = 0x5555;
    ws_ui_prepass_rank = 4;
    ws_shared_ui_copy = 1;
    ws_gte_count = 33;
    ws_ovh_prev = 12;
    ws_bdx.rect_count = 6;
    ws_scene_latch.held = 1;
    s_ws_fmv_cached = 1;
    s_bg_phase_over = 1;
    g_doff_cnt_this = 3;
    // Taken right before the save, so it describes the same state as the checkpoint.
    const std::vector<uint8_t> stream = snapshot();
    ASSERT_EQ(gpu_pass_checkpoint_save(), 1);

    // The pass runs and changes everything.
    gp0({0x00000040, 0x00400000, 0xE2000000, 0xE3000000, 0xE5000000, 0xE6000000, 0xE1000000});
    // Further polls move the count away from the saved 7.
    for (int i = 0; i < 5; ++i) gpu_read_gpustat();
    ws_tags[3].key = 0;
    ws_background_tags[5].key = 0;
    ws_ui_prepass_count = 0;
    ws_ui_prepass[1].key = 0;
    ws_ui_prepass_rank = 0xFFFF;
    ws_shared_ui_copy = -1;
    ws_gte_count = 0;
    ws_ovh_prev = 0;
    ws_bdx.rect_count = 0;
    ws_scene_latch.held = 0;
    s_ws_fmv_cached = 0;
    s_bg_phase_over = 0;
    g_doff_cnt_this = 9;
    // Cleared just before the restore, so that the log holds only what the restore tells the
    // backend.
    recording::log.clear();

    ASSERT_EQ(gpu_pass_checkpoint_restore(), 1);
    EXPECT_EQ(snapshot(), stream);
    // The poll count and the detection fields are checked one by one, besides the comparison of
    // the serialised bytes.
    EXPECT_EQ(gpustat_poll_count, 7u);
    EXPECT_EQ(g_doff_cnt_this, 3);
    EXPECT_EQ(ws_tags[3].key, 0xABCDu);
    EXPECT_EQ(ws_tags[3].dst_right, 9);
    EXPECT_EQ(ws_background_tags[5].key, 0x1234u);
    EXPECT_EQ(ws_ui_prepass_count, 2u);
    EXPECT_EQ(ws_ui_prepass[1].key, 0x5555u);
    EXPECT_EQ(ws_ui_prepass_rank, 4);
    EXPECT_EQ(ws_shared_ui_copy, 1);
    EXPECT_EQ(ws_gte_count, 33u);
    EXPECT_EQ(ws_ovh_prev, 12u);
    EXPECT_EQ(ws_bdx.rect_count, 6u);
    EXPECT_EQ(ws_scene_latch.held, 1);
    EXPECT_EQ(s_ws_fmv_cached, 1);
    EXPECT_EQ(s_bg_phase_over, 1);
    const std::vector<std::string> told = {"set_texture_window 0x12345", "set_draw_area 8 4 300 200",
                                           "set_draw_offset 5 7", "set_mask_bits 0 1", "set_dither 1"};
    // This has to be an assertion that stops the test: the next line takes the first five entries
    // and would run past the end of a shorter log. The extra entry is the wide-target call at the
    // end.
    ASSERT_GE(recording::log.size(), told.size() + 1);
    EXPECT_EQ(std::vector<std::string>(recording::log.begin(), recording::log.begin() + 5), told);
    EXPECT_EQ(recording::log.back(), "wide_disable_target") << "the wide target is synced after";

    // The restored half-sent triangle completes with the restored offset.
    recording::log.clear();
    // A flat triangle takes a command word and three vertices, and two words were sent before the
    // save. These two vertices complete it only if the pending words came back too; otherwise they
    // would be taken as new commands.
    gp0({0x00000040, 0x00400000});
    EXPECT_EQ(recording::named("draw_flat_triangle").size(), 1u);
    EXPECT_EQ(gpu_pass_checkpoint_restore(), 0) << "a checkpoint is restored once";
}

TEST_F(Checkpoint, RestoreWithoutASaveDoesNothing) {
    gpu_pass_checkpoint_restore();  // consume any checkpoint a previous test left
    // A non-zero draw offset, so that a restore which wrongly reset the registers would change the
    // bytes.
    gp0({0xE5000000 | 5});
    const std::vector<uint8_t> before = snapshot();
    recording::log.clear();
    EXPECT_EQ(gpu_pass_checkpoint_restore(), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(recording::log.empty());
}

TEST_F(Checkpoint, HashSeesThePollCountAndTheRegistersButNotVram) {
    // Hashing twice without a change in between must give the same value, so taking the hash does
    // not itself alter what is hashed.
    const uint64_t base = gpu_pass_state_hash();
    EXPECT_NE(base, 0u);
    EXPECT_EQ(gpu_pass_state_hash(), base);
    // Reading the status register has a side effect, the poll count, and that alone must change
    // the hash.
    gpu_read_gpustat();
    const uint64_t polled = gpu_pass_state_hash();
    EXPECT_NE(polled, base);
    // Written straight into the array, past the GPU's commands, so no register or counter moves
    // along with the pixels.
    for (int i = 0; i < VRAM_WIDTH * VRAM_HEIGHT; i += 7) vram[i] = static_cast<uint16_t>(i);
    EXPECT_EQ(gpu_pass_state_hash(), polled);
    gp0({0xE5000001});
    EXPECT_NE(gpu_pass_state_hash(), polled);
}

}  // namespace
