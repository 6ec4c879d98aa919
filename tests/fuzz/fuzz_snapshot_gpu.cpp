// The GPU snapshot section: the input is offered to the section reader on the
// software rasteriser; a section that is taken is followed by port traffic
// (the rest of an upload or a read, commands, status polls), which must stay
// inside VRAM and the command and staging buffers.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_common.h"
#include "gpu/gpu_snapshot.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/neighbour_services.h"
#include "tests/gpu/common/gpu_doubles.h"

using namespace zendrel_fuzz;

namespace {

void fresh() {
    doubles::reset();
    s_frame_count = 0;
    doubles::gl_table = nullptr;
    gr_set_backend(0);
    ws_fb_n = 0;
    gpu_init();
}

std::vector<uint8_t> section() {
    std::vector<uint8_t> b(static_cast<size_t>(gpu_snapshot_bytes()));
    gpu_snapshot_write(b.data());
    return b;
}

void run() {
    for (uint32_t i = 0; i < 64; ++i) gpu_write_gp0(0x12345678u * (i + 1));
    for (int i = 0; i < 64; ++i) gpu_read_gpuread();
    gpu_read_gpustat();
    gpu_write_gp1(0x01000000);
    const uint32_t tri[] = {0x280000FF, 0x00000000, 0x00000040, 0x00400000, 0x00400040};
    for (uint32_t w : tri) gpu_write_gp0(w);
    char text[2048];
    gpu_cosim_dump(text, sizeof text);
}

std::vector<std::vector<uint8_t>> seeds() {
    fresh();
    std::vector<std::vector<uint8_t>> s = {section()};
    const uint32_t env[] = {0xE1000208, 0xE3000000 | 8 | 4 << 10, 0xE4000000 | 200 | 150 << 10,
                            0xE5000000 | 0x7FF, 0xE6000003, 0x2C808080, 0x00000000};
    for (uint32_t w : env) gpu_write_gp0(w);
    s.push_back(section());  // a textured quad half-collected
    const uint32_t upload[] = {0xA0000000, 0x00100020, 0x00030005, 0x11112222};
    for (uint32_t w : upload) gpu_write_gp0(w);
    s.push_back(section());  // an upload open
    gpu_write_gp1(0x01000000);
    const uint32_t read[] = {0xC0000000, 0x00200010, 0x00020003};
    for (uint32_t w : read) gpu_write_gp0(w);
    gpu_read_gpuread();
    s.push_back(section());  // a read in progress
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fresh();
    if (gpu_snapshot_read(data, size)) run();
    return 0;
}
