// Rows whose v stays along them and whose u moves about one texel per pixel:
// a plain 8-bit draw reads such a row's texels that follow each other in VRAM
// at fixed offsets. Random triangles of that shape, in every texture depth,
// blend mode, mask setting, texture window (which breaks the runs), clip and
// place (some on the texture page they read), at 1x and 2x, must leave VRAM
// and the hi-res surface as the one-pixel-at-a-time reference does; so must
// rows of a texture stretched over them, a texel over two to eight pixels.
#include "tests/gpu/raster/span_reference.h"

namespace {

TEST_F(SpanReference, TrianglesOfTexelRunsMatchTheReference) {
    texel_runs = true;
    for_each_span_path([&] {
        run(1, 1500, false);
        run(2, 300, false);
    });
}

TEST_F(SpanReference, TrianglesOfStretchedTexelsMatchTheReference) {
    texel_runs = true;
    texel_stretch = true;
    for_each_span_path([&] {
        run(1, 1500, false);
        run(2, 300, false);
    });
}

}  // namespace
