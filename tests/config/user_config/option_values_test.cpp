/*
 * Drives the persistent option values through their whole life: configuring reads the values file,
 * a store to an option's address may be answered with the loaded value, and saving writes what
 * guest memory holds at that moment. The option table and the fake guest memory are both global,
 * so a test clears the memory and configures its own table before it checks anything. The debug
 * JSON shows the counters that the store results alone cannot tell apart.
 */
#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "config/game/game_options.h"
#include "config/user_config/guest_memory_double.h"

#include <sys/stat.h>

using cfgtest::TempDir;

namespace {

// Installs two options: "mode" (one byte at 0x800A0000, range 0..3) and
// "speed" (two bytes at 0x800A0010, no range).
void install(const std::filesystem::path& file) {
    // Static storage keeps the arrays valid after install returns, so a pointer held beyond the
    // call would still be good.
    static const uint32_t addrs[] = {0x800A0000u, 0x800A0010u};
    static const uint8_t sizes[] = {1, 2};
    static const char* const names[] = {"mode", "speed"};
    // The full int32 limits stand for "no range"; passing null range arrays reports the same
    // limits in the debug JSON.
    static const int32_t mins[] = {0, INT32_MIN};
    static const int32_t maxs[] = {3, INT32_MAX};
    game_options_configure(file.c_str(), addrs, sizes, names, mins, maxs, 2);
}

std::string json() {
    char buf[3072];
    game_options_debug_json(buf, sizeof buf);
    return buf;
}

}  // namespace

TEST(OptionValues, FirstRunWritesNothingUntilAValueIsSet) {
    TempDir dir;
    const auto file = dir / "g.options";
    guest_memory_double_clear();
    install(file);
    // No file was loaded and both options read 0 from the cleared memory, so there is nothing
    // worth saving yet.
    game_options_save_now();
    EXPECT_FALSE(std::filesystem::exists(file));
    // The lower address holds the low byte: 0x34 + 0x12 * 256 = 0x1234 = 4660. One non-zero option
    // is enough to write the file, and mode is then written too, as 0.
    guest_memory_double_set(0x800A0010, 0x34);
    guest_memory_double_set(0x800A0011, 0x12);
    game_options_save_now();
    EXPECT_EQ(cfgtest::read_file(file),
              "# Persistent game options (issue #5). Written by the runtime on exit.\nformat_version=1\nmode=0\nspeed=4660\n");
}

TEST(OptionValues, LoadingAcceptsRangesBasesAndExactKeys) {
    TempDir dir;
    const auto file = dir / "g.options";
    cfgtest::write_file(file, "# c\n\nformat_version=1\nmode =2\nmode=010\nspeed=0x10\nnoequals\nother=4\n");
    guest_memory_double_clear();
    install(file);
    // "mode =2" names no option; 010 is octal 8, outside 0..3.
    const std::string j = json();
    // Only speed matches and only mode=010 is rejected. Lines with no "=" or an unknown key count
    // in neither number.
    EXPECT_TRUE(cfgtest::has_text(j, "\"matched\":1,\"rejected\":1")) << j;
    EXPECT_EQ(psx_game_option_store(0x000A0010, 99), 16u);  // segment bits ignored
    EXPECT_EQ(psx_game_option_store(0xA00A0000, 99), 99u);  // mode not valid
    EXPECT_EQ(psx_game_option_store(0x800B0000, 5), 5u);

    cfgtest::write_file(file, "format_version=1\nmode=9\n");
    install(file);
    // The file was opened, so fopen is 1, but its only value, 9, lies outside 0..3, so have_file
    // stays 0. Configuring again starts the counters afresh.
    EXPECT_TRUE(cfgtest::has_text(json(), "\"have_file\":0,\"fopen\":1,\"matched\":0,\"rejected\":1"));
    EXPECT_EQ(psx_game_option_store(0x800A0010, 7), 7u);
}

// Each value line alone: the number a loaded option gives its first store
// (an option loaded from no line gives the stored value back).
TEST(OptionValues, ValueLinesReadWithTheirBaseAndExactKey) {
    const struct {
        const char* line;
        // 99 serves as the marker for "nothing loaded", as no line here holds that number.
        uint32_t loaded;  // what store(0x800A0010, 99) gives
    } cases[] = {
        {"speed=010", 8},    {"speed=0x10", 16}, {"speed=10", 10}, {"speed=-0", 0},
        {"speed =5", 99},    {" speed=5", 99},   {"Speed=5", 99},
    };
    TempDir dir;
    const auto file = dir / "g.options";
    for (const auto& c : cases) {
        cfgtest::write_file(file, std::string("format_version=1\n") + c.line + "\n");
        guest_memory_double_clear();
        install(file);
        EXPECT_EQ(psx_game_option_store(0x800A0010, 99), c.loaded) << c.line;
    }
}

TEST(OptionValues, LoadedFileIsRewrittenEvenWhenAllZero) {
    TempDir dir;
    const auto file = dir / "g.options";
    cfgtest::write_file(file, "format_version=1\nspeed=5\n");
    guest_memory_double_clear();
    install(file);
    // Zeros are written here, unlike on a first run, because a file was loaded. The 5 is not kept:
    // the save takes guest memory, where speed is 0.
    game_options_save_now();
    EXPECT_TRUE(cfgtest::has_text(cfgtest::read_file(file), "mode=0\nspeed=0\n"));
}

TEST(OptionValues, NewerFormatIsKeptAndReported) {
    TempDir dir;
    const auto file = dir / "g.options";
    const std::string newer = "format_version=2\nmode=1\n";
    cfgtest::write_file(file, newer);
    guest_memory_double_clear();
    install(file);
    EXPECT_TRUE(cfgtest::has_text(json(), "\"version_rejected\":1"));
    // A newer version rejects the whole file, so even the well-formed mode=1 is not applied.
    EXPECT_EQ(psx_game_option_store(0x800A0000, 3), 3u);
    // A non-zero value would normally cause a write, so the unchanged file below shows that the
    // version check stopped it.
    guest_memory_double_set(0x800A0000, 2);
    testing::internal::CaptureStderr();
    game_options_save_now();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(cfgtest::read_file(file), newer);
    EXPECT_EQ(err, "quillomar: " + file.string() + " has format_version 2, newer than 1; left unchanged\n");
}

TEST(OptionValues, DebugJsonShapeEscapingAndCut) {
    TempDir dir;
    const auto file = dir / "q\"uote.options";
    static const uint32_t addrs[] = {0x80001000u};
    static const uint8_t sizes[] = {2};
    static const char* const names[] = {nullptr};
    guest_memory_double_clear();
    guest_memory_double_set(0x80001000, 7);
    // The null name is reported as "f", and the quote in the file name must come out escaped.
    game_options_configure(file.c_str(), addrs, sizes, names, nullptr, nullptr, 1);
    const std::string expect =
        "{\"count\":1,\"have_file\":0,\"fopen\":0,\"matched\":0,\"rejected\":0,\"version_rejected\":0,"
        "\"format_version\":1,\"path\":\"" + dir.path().string() + "/q\\\"uote.options\",\"fields\":[{\"name\":\"f\","
        "\"addr\":\"0x80001000\",\"size\":2,\"min\":-2147483648,\"max\":2147483647,\"loaded\":";
    const std::string j = json();
    EXPECT_TRUE(cfgtest::starts_with(j, expect)) << j;
    EXPECT_TRUE(cfgtest::has_text(j, "\"valid\":0,\"cur\":7}]}"));
    char small[16];
    std::memset(small, 'x', sizeof small);
    // A limit of 10 leaves nine characters and the terminator, while the result is the full
    // length, as with snprintf. The 'x' at index 10 shows that nothing was written past the limit.
    const int n = game_options_debug_json(small, 10);
    EXPECT_EQ(n, static_cast<int>(j.size()));
    EXPECT_EQ(std::string(small), j.substr(0, 9));
    EXPECT_EQ(small[10], 'x');
}

TEST(OptionValues, ManyOptionsKeepTheFirst32) {
    TempDir dir;
    std::vector<uint32_t> addrs(40);
    std::vector<uint8_t> sizes(40, 1);
    std::vector<std::string> name_text(40);
    std::vector<const char*> names(40);
    for (int i = 0; i < 40; ++i) {
        addrs[i] = 0x80002000u + i;
        name_text[i] = "o" + std::to_string(i);
        // The pointers stay valid because name_text got its full size up front and never
        // reallocates.
        names[i] = name_text[i].c_str();
    }
    guest_memory_double_clear();
    // Index 39 lies past the 32 kept options, and index 31 is the last one kept. Both bytes are
    // non-zero, so the save has a value to write for o31.
    guest_memory_double_set(0x80002000u + 39, 1);
    guest_memory_double_set(0x80002000u + 31, 5);
    game_options_configure((dir / "g.options").c_str(), addrs.data(), sizes.data(), names.data(), nullptr, nullptr, 40);
    EXPECT_TRUE(cfgtest::starts_with(json(), "{\"count\":32,"));
    game_options_save_now();
    const std::string text = cfgtest::read_file(dir / "g.options");
    EXPECT_TRUE(cfgtest::has_text(text, "o31=5\n"));
    EXPECT_FALSE(cfgtest::has_text(text, "o32="));
}

// A values path that is a FIFO is not opened (opening it would block the start-up).
TEST(OptionValues, FifoIsNotRead) {
    TempDir dir;
    const auto file = dir / "g.options";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    guest_memory_double_clear();
    install(file);
    // fopen is 0 here, unlike for a file that was opened but gave no usable value.
    EXPECT_TRUE(cfgtest::has_text(json(), "\"have_file\":0,\"fopen\":0")) << json();
    EXPECT_EQ(psx_game_option_store(0x800A0010, 7), 7u);
}
