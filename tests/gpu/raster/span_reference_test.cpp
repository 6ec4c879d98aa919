// The batched textured spans against the one-pixel-at-a-time reference:
// random textured, shaded-textured and perspective triangles and sprites in
// every texture depth, blend mode, mask setting, texture window, modulation
// and clip, at 1x and 2x, must leave VRAM and the hi-res surface identical
// to the reference's.
#include "tests/gpu/raster/span_reference.h"

namespace {

TEST_F(SpanReference, TrianglesAtNativeScaleMatchTheReference) {
    for_each_span_path([&] { run(1, 1500, false); });
}
TEST_F(SpanReference, TrianglesAtDoubleScaleMatchTheReference) {
    for_each_span_path([&] { run(2, 300, false); });
}
TEST_F(SpanReference, SpritesAtNativeScaleMatchTheReference) { run(1, 1500, true); }
TEST_F(SpanReference, SpritesAtDoubleScaleMatchTheReference) { run(2, 300, true); }

}  // namespace
