// The hash-named pack's folder scans are bounded: a folder with more
// replacement files, or more entries of any kind, than the limits refuses the
// pack with a message naming it (the limits are lowered for the test).
#include <gtest/gtest.h>

#include "content/hd_texture_pack.h"
#include "content/hd_texture_pack_internal.h"
#include "tests/content/content_test_util.h"

using namespace content_test;

namespace {

class HdPackLimits : public ScratchDir {
protected:
    void TearDown() override {
        hd_texture_pack_destroy(pack);
        hd_pack::set_scan_limits_for_test(0, 0);
        ScratchDir::TearDown();
    }
    int open(const fs::path& root) {
        hd_texture_pack_destroy(pack);
        pack = nullptr;
        error[0] = '\0';
        return hd_texture_pack_create(root.string().c_str(), &pack, error, sizeof error);
    }
    HdTexturePack* pack = nullptr;
    char error[512];
};

TEST_F(HdPackLimits, ScansStopAtTheirLimitsWithTheFolderNamed) {
    const std::string png = encode_png(2, 2, rgba_pattern(2, 2));
    // A root with Hashes.ini and its replacement folder of five files and
    // three other entries.
    write_file(dir / "Hashes.ini", "");
    const fs::path folder = dir / "game-texture-replacements";
    for (int i = 0; i < 5; ++i) write_file(folder / ("a" + std::to_string(i) + "-0.png"), png);
    for (int i = 0; i < 3; ++i) write_file(folder / ("note" + std::to_string(i) + ".txt"), "x");

    struct Case {
        uint64_t entries, files;
        bool opens;
        std::string message;
    };
    const std::string root = dir.string();
    const Case cases[] = {
        {0, 0, true, ""},
        {0, 5, true, ""},
        {0, 4, false, "hash-named pack " + root + ": replacement file limit (4) exceeded"},
        // The root's two scans visit its two entries each, the folder eight.
        {12, 0, true, ""},
        {11, 0, false, "hash-named pack " + root + ": directory scan limit (11 entries) exceeded"},
        {1, 0, false, "hash-named pack " + root + ": directory scan limit (1 entries) exceeded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + "/" + std::to_string(c.files));
        hd_pack::set_scan_limits_for_test(c.entries, c.files);
        EXPECT_EQ(open(dir), c.opens ? 1 : 0) << error;
        EXPECT_EQ(std::string(error), c.message);
        if (c.opens) {
            HdTexturePackInfo info{};
            hd_texture_pack_get_info(pack, &info);
            EXPECT_EQ(info.png_files, 5u);
        } else {
            EXPECT_EQ(pack, nullptr);
        }
    }
}

}  // namespace
