// Derived discs built by the xdelta3 decoder into the cache under the mods
// root, reused by size and sidecar, rebuilt when wrong.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mod_test_util.h"
#include "mods/runtime/runtime_state.h"
#include "platform/checksum.h"
#include "platform/environment.h"

using namespace QuillomarV4;
using namespace mod_test;

namespace {

// Lower-case hex with the high nibble first, so the byte 0x4F becomes "4f" and a digest becomes 64
// characters.
std::string sha(const std::vector<uint8_t>& bytes) {
    uint8_t d[32];
    psx_sha256_compute(bytes.data(), bytes.size(), d);
    std::string s;
    for (uint8_t b : d) {
        s += "0123456789abcdef"[b >> 4];
        s += "0123456789abcdef"[b & 15];
    }
    return s;
}

// Replaces the whole file: the stream opens truncating, so putting three bytes over a 65536-byte
// image leaves a file of three.
void put(const fs::path& p, const std::vector<uint8_t>& b) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
}

struct Derived {
    fs::path dir, stock, patch;
    std::vector<uint8_t> modified;
    ModResolution plan;
};

// `stock_name` sets only the path the runtime is given as its source; the image bytes go to
// stock.bin whatever the name. A test passing "game.cue" must write that sheet itself before it
// installs.
Derived make(const std::string& stock_name = "stock.bin") {
    Derived d;
    d.dir = work_folder();
    std::vector<uint8_t> stock(64 * 1024);
    for (size_t i = 0; i < stock.size(); ++i) stock[i] = (uint8_t)(i * 13 + i / 7);
    d.modified = stock;
    // A hundred bytes change and the length stays 65536, so size alone cannot tell the derived
    // image from the stock one.
    for (size_t i = 100; i < 200; ++i) d.modified[i] = 0x42;
    d.stock = d.dir / stock_name;
    put(d.dir / "stock.bin", stock);
    put(d.dir / "modified.bin", d.modified);
    d.patch = d.dir / "p.vcdiff";
    const std::string cmd = "xdelta3 -e -f -s '" + (d.dir / "stock.bin").string() + "' '" +
                            (d.dir / "modified.bin").string() + "' '" + d.patch.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(d.patch, std::ios::binary);
    std::vector<uint8_t> pb((std::istreambuf_iterator<char>(in)), {});
    d.plan.ok = true;
    d.plan.fingerprint = "f00d";
    // The first hash covers the patch, the second the finished image. "pkg" comes back as the
    // prefix of messages, and the fingerprint "f00d" as the cached file's name.
    d.plan.derived_discs.push_back({"vcdiff", d.patch, sha(pb), d.modified.size(), sha(d.modified), "pkg"});
    std::string error;
    EXPECT_TRUE(mod_runtime_initialize(d.dir / "mods", "GAME", 0, "", &error)) << error;
    state().source_disc_path = d.stock;
    platform_env_unset("QUILLOMAR_XDELTA3");
    // The limit outlives a test in the same process: FailingDecoders leaves it at 2000 ms, so it
    // is put back here to 30 * 60 * 1000 = 1800000 ms.
    mod_runtime_set_decoder_time_limit_ms(30u * 60u * 1000u);
    return d;
}

// Gives "" on success and the runtime's error otherwise, so a test compares one string. The
// capture ends on both paths, since gtest allows one stdout capture at a time.
std::string install(const Derived& d, std::string* out = nullptr) {
    std::string error;
    testing::internal::CaptureStdout();
    const bool ok = install_plan(d.plan, false, false, &error);
    const std::string text = testing::internal::GetCapturedStdout();
    if (out) *out = text;
    return ok ? "" : error;
}

}  // namespace

TEST(ModRuntimeDerivedDisc, BuildReuseAndRebuild) {
    Derived d = make();
    std::string out;
    ASSERT_EQ(install(d, &out), "");
    const fs::path target = d.dir / "mods" / "cache" / "f00d.bin";
    EXPECT_NE(out.find("building derived disc for pkg"), std::string::npos);
    EXPECT_NE(out.find("cached derived disc " + target.string()), std::string::npos);
    EXPECT_EQ(mod_runtime_effective_disc_path(), target);

    // With a decoder path that leads nowhere a rebuild would fail, so success here shows the
    // cached image was used.
    platform_env_set("QUILLOMAR_XDELTA3", "/nonexistent");
    ASSERT_EQ(install(d, &out), "");
    EXPECT_EQ(out.find("building"), std::string::npos);

    // A wrong sidecar over a good image: hashed once and kept.
    write_text(target.string() + ".sha256", "junk");
    ASSERT_EQ(install(d, &out), "");
    EXPECT_EQ(out.find("building"), std::string::npos);

    // Same size, wrong bytes, stale sidecar: rebuilt (which needs the decoder).
    std::vector<uint8_t> bad = d.modified;
    // Byte 5 lies outside the patched range 100..199 and the size stays right, so only the
    // contents can give the change away.
    bad[5] ^= 1;
    put(target, bad);
    EXPECT_NE(install(d).find("trusted xdelta3 decoder, but it is missing: /nonexistent"), std::string::npos);
    platform_env_set("QUILLOMAR_XDELTA3", "");
    ASSERT_EQ(install(d, &out), "");
    EXPECT_NE(out.find("building"), std::string::npos);

    // A wrong-size cached file is rebuilt too.
    put(target, {1, 2, 3});
    ASSERT_EQ(install(d, &out), "");
    EXPECT_NE(out.find("building"), std::string::npos);
    EXPECT_EQ(fs::file_size(target), d.modified.size());
}

TEST(ModRuntimeDerivedDisc, FailingDecoders) {
    Derived d = make();
    const fs::path shortout = d.dir / "short.sh", sleeper = d.dir / "sleep.sh";
    // The script writes three bytes to its seventh argument, so it depends on the place of the
    // output path in the decoder's command line. Three bytes against the declared 65536 give the
    // size error.
    write_text(shortout, "#!/bin/sh\nprintf abc > \"$7\"\n");
    write_text(sleeper, "#!/bin/sh\nexec sleep 30\n");
    fs::permissions(shortout, fs::perms::owner_all);
    fs::permissions(sleeper, fs::perms::owner_all);
    platform_env_set("QUILLOMAR_XDELTA3", shortout.c_str());
    EXPECT_EQ(install(d), "pkg: derived disc has the wrong output size");
    for (const auto& e : fs::directory_iterator(d.dir / "mods" / "cache"))
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
    platform_env_set("QUILLOMAR_XDELTA3", sleeper.c_str());
    mod_runtime_set_decoder_time_limit_ms(2000);
    EXPECT_EQ(install(d), "trusted xdelta3 decoder timed out");
    platform_env_unset("QUILLOMAR_XDELTA3");
}

TEST(ModRuntimeDerivedDisc, CueSources) {
    // The accepted sheets differ in keyword case, quoting, indent and line ending; the refused one
    // opens a quote and does not close it, and its error ends with the sheet's path.
    struct Case {
        const char* sheet;
        const char* result;
    } cases[] = {
        {"file stock.bin BINARY\n", ""},
        {"  FILE \"stock.bin\" BINARY\r\n", ""},
        {"FILE \"stock.bin BINARY\n", "disc CUE has no source file: "},
    };
    for (const Case& c : cases) {
        Derived d = make("game.cue");
        write_text(d.stock, c.sheet);
        const std::string error = install(d);
        if (c.result[0] == 0)
            EXPECT_EQ(error, "") << c.sheet;
        else
            EXPECT_EQ(error, c.result + d.stock.string()) << c.sheet;
    }
}

// A stock "cue sheet" above 1 MiB is no cue sheet: refused by its size,
// before anything of it is read.
TEST(ModRuntimeDerivedDisc, AStockCueAboveOneMebibyteIsRefusedUnread) {
    Derived d = make("game.cue");
    write_text(d.stock, "");
    // 2u << 20 is 2097152 bytes, twice the limit. The file must exist before it can be resized,
    // hence the empty write above.
    fs::resize_file(d.stock, 2u << 20);  // sparse, no line breaks
    EXPECT_EQ(install(d), "disc CUE is larger than a cue sheet can be (2097152 bytes, more than 1 MiB): " +
                              d.stock.string());
}
