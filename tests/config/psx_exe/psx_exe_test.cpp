#include <gtest/gtest.h>

#include <cstring>

#include "config/common/test_support.h"
#include "config/game/psx_exe.h"

using namespace Quillomar;
using cfgtest::TempDir;

namespace {

struct ExeFields {
    uint32_t entry = 0x80010000;
    uint32_t load = 0x80010000;
    uint32_t text_size = 0x800;
    uint32_t bss = 0;
    uint32_t bss_size = 0;
    bool guard = false;
    uint32_t guard_count = 0;
    const char* magic = "PS-X EXE";
};

std::vector<uint8_t> make_exe(const ExeFields& s, std::size_t payload_bytes = SIZE_MAX, uint8_t fill = 0x11) {
    const std::size_t n = payload_bytes == SIZE_MAX ? s.text_size : payload_bytes;
    std::vector<uint8_t> b(2048 + n, fill);
    std::memset(b.data(), 0, 2048);
    std::memcpy(b.data(), s.magic, 8);
    auto put = [&](std::size_t off, uint32_t v) { std::memcpy(b.data() + off, &v, 4); };
    put(0x10, s.entry);
    put(0x18, s.load);
    put(0x1C, s.text_size);
    put(0x28, s.bss);
    put(0x2C, s.bss_size);
    if (s.guard) std::memcpy(b.data() + 0x7E0, "QLMRGRD1", 8);
    put(0x7E8, s.guard_count);
    return b;
}

std::string refusal(const std::vector<uint8_t>& bytes) {
    std::string err;
    auto r = PS1ExeParser::parse_buffer(bytes, err);
    EXPECT_FALSE(r.has_value());
    return err;
}

}  // namespace

TEST(PsxExe, SmallestImageParsesAndHeaderFieldsArePlaced) {
    ExeFields s;
    s.text_size = 4;
    std::string err;
    auto exe = PS1ExeParser::parse_buffer(make_exe(s), err);
    ASSERT_TRUE(exe.has_value()) << err;
    EXPECT_TRUE(err.empty());
    EXPECT_EQ(exe->payload.size(), 4u);
    EXPECT_EQ(exe->header.entry_pc, 0x80010000u);
    EXPECT_EQ(refusal(std::vector<uint8_t>(2051, 0)), "Buffer too small: 2051 bytes (minimum 2052 bytes)");
}

TEST(PsxExe, HeaderRefusals) {
    struct Case { ExeFields fields; const char* message; };
    ExeFields bad_magic; bad_magic.magic = "PS-Y EXE";
    ExeFields kseg2; kseg2.load = 0xC0000000; kseg2.entry = 0xC0000000;
    ExeFields bit23; bit23.load = 0x80800000;
    ExeFields zero; zero.text_size = 0;
    ExeFields huge; huge.load = 0x80000000; huge.text_size = 0x800004;
    ExeFields over; over.load = 0x80000004; over.text_size = 0x800000; over.entry = 0x80000004;
    ExeFields entry_bad; entry_bad.entry = 0x80800000;
    ExeFields segs; segs.entry = 0xA0010000;
    const Case cases[] = {
        {bad_magic, "Invalid magic identifier. Expected 'PS-X EXE', got 'PS-Y EXE'"},
        {kseg2, "Invalid load address 0xC0000000. Must be in main RAM: KUSEG 0x00000000-0x007FFFFF, KSEG0 "
                "0x80000000-0x807FFFFF or KSEG1 0xA0000000-0xA07FFFFF"},
        {bit23, "Invalid load address 0x80800000. Must be in main RAM: KUSEG 0x00000000-0x007FFFFF, KSEG0 "
                "0x80000000-0x807FFFFF or KSEG1 0xA0000000-0xA07FFFFF"},
        {zero, "Invalid file size: 0 bytes"},
        {huge, "Suspicious file size: 8388612 bytes (> 8 MiB main-RAM window)"},
        {over, "Load region overflows RAM: 0x80000004-0x80800004 (beyond 0x80800000)"},
        {entry_bad, "Invalid entry point 0x80800000. Must be in main RAM (KUSEG, KSEG0 or KSEG1)"},
        {segs, "Entry point 0xA0010000 (KSEG1) and load address 0x80010000 (KSEG0) are in different segments; an "
               "image has one link segment"},
    };
    for (const Case& c : cases) {
        std::string err;
        PS1ExeHeader h;
        std::memcpy(&h, make_exe(c.fields, 4).data(), 2048);
        EXPECT_FALSE(PS1ExeParser::validate_header(h, err));
        EXPECT_EQ(err, c.message);
    }
}

TEST(PsxExe, FullRamImageAndOverlayWarning) {
    ExeFields full; full.load = 0x80000000; full.entry = 0x80000000; full.text_size = 0x800000;
    std::string err;
    EXPECT_TRUE(PS1ExeParser::parse_buffer(make_exe(full), err).has_value()) << err;
    EXPECT_TRUE(err.empty());

    ExeFields edge; edge.entry = 0x80010000 + 0x800;
    auto exe = PS1ExeParser::parse_buffer(make_exe(edge), err);
    ASSERT_TRUE(exe.has_value());
    EXPECT_EQ(err,
              "Warning: Entry point 0x80010800 is outside loaded range [0x80010000, 0x80010800). This may indicate "
              "overlay-based loading.");
}

TEST(PsxExe, SizeMismatchAndBss) {
    ExeFields s;
    EXPECT_EQ(refusal(make_exe(s, s.text_size + 1)),
              "File size mismatch: header specifies 4096 bytes total (2048 + 2048), got 4097");

    ExeFields bss_zero; bss_zero.bss = 0x80010010; bss_zero.bss_size = 0;
    std::string err;
    EXPECT_TRUE(PS1ExeParser::parse_buffer(make_exe(bss_zero), err).has_value());

    ExeFields before; before.bss = 0x8000F000; before.bss_size = 0x100;
    EXPECT_EQ(refusal(make_exe(before)),
              "BSS section [0x8000F000, 0x8000F100) begins before code [0x80010000, 0x80010800)");

    ExeFields inside; inside.bss = 0x80010400; inside.bss_size = 0x1000;
    EXPECT_EQ(refusal(make_exe(inside)),
              "BSS section [0x80010400, 0x80011400) overlaps non-zero code/data [0x80010000, 0x80010800)");
    auto bytes = make_exe(inside);
    std::fill(bytes.begin() + 2048 + 0x400, bytes.end(), 0);
    EXPECT_TRUE(PS1ExeParser::parse_buffer(bytes, err).has_value()) << err;

    ExeFields after; after.bss = 0x00010800; after.bss_size = 0x100;  // KUSEG alias of the payload end
    EXPECT_TRUE(PS1ExeParser::parse_buffer(make_exe(after), err).has_value()) << err;
}

TEST(PsxExe, AnalysisGuard) {
    struct Case { bool tag; uint32_t count; uint32_t payload; uint32_t expect; };
    const Case cases[] = {
        {true, 4096, 4100, 4096}, {true, 4096, 4099, 0}, {true, 6, 4100, 0}, {true, 0, 4100, 0},
        {true, 4100, 8192, 0},    {false, 4096, 8192, 0}, {true, 4, 8, 4},
    };
    for (const Case& c : cases) {
        ExeFields s; s.guard = c.tag; s.guard_count = c.count; s.text_size = c.payload;
        PS1ExeHeader h;
        std::memcpy(&h, make_exe(s, 0).data(), 2048);
        EXPECT_EQ(decode_analysis_guard_bytes(h, c.payload), c.expect) << c.count << "/" << c.payload;
    }
    ExeFields s; s.guard = true; s.guard_count = 8; s.text_size = 0x800;
    std::string err;
    auto exe = PS1ExeParser::parse_buffer(make_exe(s), err);
    ASSERT_TRUE(exe.has_value());
    EXPECT_EQ(exe->analysis_guard_bytes, 8u);
}

TEST(PsxExe, ParseFileFromDisk) {
    TempDir dir;
    ExeFields s;
    const auto bytes = make_exe(s);
    cfgtest::write_file(dir / "ok.exe", std::string(bytes.begin(), bytes.end()));
    cfgtest::write_file(dir / "small.exe", std::string(2051, 'x'));
    auto longer = bytes;
    longer.push_back(0);
    cfgtest::write_file(dir / "long.exe", std::string(longer.begin(), longer.end()));
    auto bad = bytes;
    bad[0] = 'Q';
    cfgtest::write_file(dir / "bad.exe", std::string(bad.begin(), bad.end()));

    std::string err;
    auto exe = PS1ExeParser::parse_file(dir / "ok.exe", err);
    ASSERT_TRUE(exe.has_value()) << err;
    EXPECT_EQ(exe->payload, std::vector<uint8_t>(bytes.begin() + 2048, bytes.end()));
    EXPECT_FALSE(PS1ExeParser::parse_file(dir / "missing.exe", err));
    EXPECT_EQ(err, "Failed to open file: " + (dir / "missing.exe").string());
    EXPECT_FALSE(PS1ExeParser::parse_file(dir.path(), err));
    EXPECT_EQ(err, "Failed to open file: " + dir.path().string());
    EXPECT_FALSE(PS1ExeParser::parse_file(dir / "small.exe", err));
    EXPECT_EQ(err, "File too small: 2051 bytes (minimum 2052 bytes)");
    EXPECT_FALSE(PS1ExeParser::parse_file(dir / "long.exe", err));
    EXPECT_EQ(err, "File size mismatch: header specifies 4096 bytes total (2048 + 2048), got 4097");
    EXPECT_FALSE(PS1ExeParser::parse_file(dir / "bad.exe", err));
    EXPECT_EQ(err, "Invalid magic identifier. Expected 'PS-X EXE', got 'QS-X EXE'");
}

TEST(PsxExe, StaticAnalysisBound) {
    ExeFields s; s.text_size = 0x12344; s.guard = true; s.guard_count = 16;
    std::string err;
    const auto base = PS1ExeParser::parse_buffer(make_exe(s), err);
    ASSERT_TRUE(base.has_value()) << err;
    ASSERT_EQ(base->analysis_guard_bytes, 16u);
    struct Case { uint32_t bound; bool ok; uint32_t size_after; const char* message; };
    const Case cases[] = {
        {0x13000, true, 0x12344, ""},
        {0x14000, false, 0x12344, "game.text_size 0x14000 exceeds PS-X EXE size 0x12344 and is not its canonical page-rounded reservation"},
        {0x12344, true, 0x12344, ""},
        {0x12000, true, 0x12000, ""},
        {0x12004, false, 0x12344, "truncated game.text_size 0x12004 must be 4 KiB page-aligned"},
        {0, false, 0x12344, "game.text_size must be nonzero"},
        {0x12345, false, 0x12344, "game.text_size 0x12345 is not instruction-aligned"},
        {0x800000, false, 0x12344, "game.text_size 0x800000 extends past PS1 RAM"},
    };
    for (const Case& c : cases) {
        PS1Executable exe = *base;
        std::string e;
        EXPECT_EQ(apply_static_analysis_bound(exe, c.bound, e), c.ok) << std::hex << c.bound;
        EXPECT_EQ(e, c.message);
        EXPECT_EQ(exe.header.text_size, c.size_after);
        EXPECT_EQ(exe.payload.size(), c.size_after);
        EXPECT_EQ(exe.analysis_guard_bytes, c.size_after == 0x12000 ? 0u : 16u);
    }
    PS1Executable exe = *base;
    exe.header.entry_pc = 0x80010000 + 0x1000;
    EXPECT_FALSE(apply_static_analysis_bound(exe, 0x1000, err));
    EXPECT_EQ(err, "game.text_size 0x1000 excludes entry_pc 0x80011000");
}
