// A progressive JPEG costs a walk over the blocks of its components for every
// scan, however few bytes the scan holds: a 4096 x 4096 bezel of 499 tiny scans
// held the start-up for seconds. Pictures are written here with libjpeg's own
// scan scripts; the many-scan picture is refused with the "not loaded" line,
// already within its first 40 scans, and the usual ten-scan progression of the
// largest picture the decoder takes still loads.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/services/host_services.h"
#include "host/startup/presentation_startup.h"
#include "tests/common/process_folder.h"

namespace fs = std::filesystem;

// The OpenGL renderer's bezel receiver: records what it was handed.
namespace {
int g_calls = 0, g_w = 0, g_h = 0;
}  // namespace
int gl_renderer_set_bezel(const unsigned char*, int width, int height) {
    ++g_calls;
    g_w = width;
    g_h = height;
    return 1;
}

namespace {

// A side x side picture of soft colour bands. `scans` 0 takes libjpeg's
// simple progression (ten scans for colour) with full-resolution chroma;
// otherwise the first `scans` scans of a script that codes the DC of all three
// components, then each AC coefficient of one component at a time in three
// successive-approximation steps, with chroma at half resolution.
std::vector<unsigned char> progressive_jpeg(int side, int scans) {
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = (JDIMENSION)side;
    c.image_height = (JDIMENSION)side;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    std::vector<jpeg_scan_info> script;
    if (scans == 0) {
        c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
        jpeg_simple_progression(&c);
    } else {
        jpeg_scan_info dc{};
        dc.comps_in_scan = 3;
        for (int i = 0; i < 3; ++i) dc.component_index[i] = i;
        script.push_back(dc);
        const int steps[3][2] = {{0, 2}, {2, 1}, {1, 0}};  // Ah, Al
        for (int comp = 0; comp < 3; ++comp)
            for (int k = 1; k <= 63; ++k)
                for (const auto& s : steps) {
                    jpeg_scan_info ac{};
                    ac.comps_in_scan = 1;
                    ac.component_index[0] = comp;
                    ac.Ss = ac.Se = k;
                    ac.Ah = s[0];
                    ac.Al = s[1];
                    script.push_back(ac);
                }
        script.resize((size_t)scans);
        c.scan_info = script.data();
        c.num_scans = scans;
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row((size_t)side * 3);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            row[(size_t)x * 3] = (unsigned char)(x / 64 * 4);
            row[(size_t)x * 3 + 1] = (unsigned char)(y / 64 * 4);
            row[(size_t)x * 3 + 2] = 128;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<unsigned char> bytes(out, out + size);
    std::free(out);
    return bytes;
}

TEST(BezelBudget, ManyScanPictureIsRefusedAndTheUsualProgressionStillLoads) {
    const fs::path folder = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "bezel_budget");
    struct Case {
        const char* name;
        int scans;  // 0: the simple progression
        bool loads;
    };
    const Case cases[] = {
        {"ten scans, 4096 x 4096, full chroma", 0, true},
        {"499 scans, 4096 x 4096", 499, false},
        {"the first 40 scans of the same script", 40, false},
        {"the first 12 scans of the same script", 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> jpeg = progressive_jpeg(4096, c.scans);
        const fs::path path = folder / "bezel.jpg";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), (std::streamsize)jpeg.size());
        g_calls = 0;
        g_bezel_path = path.string();  // absolute: the program folder is not used
        testing::internal::CaptureStdout();
        presentation_load_bezel("/nonexistent");
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.loads) {
            EXPECT_EQ(g_calls, 1);
            EXPECT_EQ(g_w, 4096);
            EXPECT_EQ(g_h, 4096);
            EXPECT_EQ(out, "quillomar: bezel artwork 4096x4096 from " + path.string() + "\n");
        } else {
            EXPECT_EQ(g_calls, 0);
            EXPECT_EQ(out, "quillomar: bezel artwork not loaded: " + path.string() + "\n");
        }
    }
    g_bezel_path.clear();
}

}  // namespace
