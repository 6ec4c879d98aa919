// A snapshot load resets the widescreen detection in full: stamps, frame and
// counts left by the frames drawn before the load are gone afterwards.
#include <vector>

#include "gpu/gpu_snapshot.h"
#include "gpu/ws_prims.h"
#include "tests/gpu/raster/raster_util.h"

namespace {

using SnapshotDetection = SoftwareGpu;

TEST_F(SnapshotDetection, LoadForgetsTheLast3dAndOverhangStampsOfEarlierFrames) {
    std::vector<uint8_t> stream(static_cast<size_t>(gpu_snapshot_bytes()));
    ASSERT_EQ(gpu_snapshot_write(stream.data()), static_cast<int>(stream.size()));
    s_frame_count = 5000;
    // A shaded triangle (a 3D frame) and five flat triangles reaching far past
    // the left edge (overhang).
    for (uint32_t w : {0x30FF0000u, 0x00100010u, 0x0000FF00u, 0x00100060u, 0x000000FFu, 0x00600030u})
        gpu_write_gp0(w);
    for (int i = 0; i < 5; ++i)
        for (uint32_t w : {0x20808080u, 0x0010FF00u, 0x00100040u, 0x00400020u}) gpu_write_gp0(w);
    ASSERT_EQ(ws_last_3d_stamp, 5000u);
    ASSERT_EQ(ws_ovh_frame, 5000);
    ASSERT_GE(ws_ovh_count, 4u);
    ASSERT_EQ(ws_last_ovh_stamp, 5000u);

    s_frame_count = 5001;
    ASSERT_EQ(gpu_snapshot_read(stream.data(), stream.size()), 1);
    const uint32_t never = 5001u - 1000u;
    EXPECT_EQ(ws_last_3d_stamp, never);
    EXPECT_EQ(ws_last_ovh_stamp, never);
    EXPECT_EQ(ws_sust_ovh_stamp, never);
    EXPECT_EQ(ws_ovh_frame, -1);
    EXPECT_EQ(ws_ovh_count, 0u);
    EXPECT_EQ(ws_ovh_prev, 0u);
    EXPECT_EQ(ws_last_gte_stamp, never);
}

}  // namespace
