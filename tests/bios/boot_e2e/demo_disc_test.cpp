// The demo disc end to end, as a user boots it: the program's start-up routine
// (the one main calls) with the game.toml the build writes beside the disc
// (fast boot on, TEST.EXE named), the built-in BIOS image from 0xBFC00000 and
// each disc format the build makes. TEST.EXE checks the BIOS through its calls
// and shows its verdict through the BIOS's GPU routines and ROM font; the test
// reads its result block and finds the field's colour and the glyphs in VRAM.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "demo_run.h"

using namespace demo_test;

namespace {

enum class Format { Iso, BinCue, Chd };

struct Shown {
    std::string out, err;
    std::vector<uint8_t> result, vram, card;  // card: the first slot's card file after the run
    unsigned frames = 0, shell_skipped = 0;
    uint16_t pixel(uint32_t x, uint32_t y) const {
        const size_t o = 2 * ((size_t)y * 1024 + x);
        return o + 2 <= vram.size() ? (uint16_t)(vram[o] | vram[o + 1] << 8) : 0xFFFFu;
    }
    std::string line(int n) const {
        const size_t at = kLines + 24 * (size_t)n;
        if (result.size() < at + 24) return "?";
        return std::string(reinterpret_cast<const char*>(result.data() + at), strnlen((const char*)&result[at], 24));
    }
};

fs::path disc_of(const fs::path& dir, const std::string& stem, Format f) {
    return dir / (stem + (f == Format::Iso ? ".iso" : f == Format::BinCue ? ".cue" : ".chd"));
}

const unsigned kFrameLimit = 1800;  // 30 s of guest time

Shown boot(const std::string& name, const fs::path& game, const fs::path& disc) {
    const fs::path folder = work_folder(name);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(run_demo(folder,
                         {"--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game", game.string(), "--disc",
                          disc.string(), "--memcard-dir", (folder / "cards").string()},
                         kFrameLimit),
                ::testing::ExitedWithCode(0), "");
    Shown s;
    s.out = read_text(folder / "stdout.txt");
    s.err = read_text(folder / "stderr.txt");
    s.result = read_bytes(folder / "result.bin");
    s.vram = read_bytes(folder / "vram.bin");
    s.card = read_bytes(folder / "cards" / "card1.mcd");
    std::istringstream(read_text(folder / "frames.txt")) >> s.frames >> s.shell_skipped;
    return s;
}

// The field's 15-bit colour: green 0xC0 or red 0xC0, as the fill gives them.
constexpr uint16_t kGreen = (0xC0 >> 3) << 5, kRed = 0xC0 >> 3, kInk = 0x7FFF;

// The field covers the 320x240 display area: every pixel outside the text
// boxes has its colour, and none beyond the area does.
void expect_field(const Shown& s, uint16_t field) {
    unsigned wrong = 0;
    for (uint32_t y = 0; y < 240; ++y)
        for (uint32_t x = 0; x < 320; ++x) {
            const bool text_rows = (y >= 80 && y < 110) || (y >= 140 && y < 155);
            if (!text_rows && s.pixel(x, y) != field) ++wrong;
        }
    EXPECT_EQ(wrong, 0u) << "pixels of the field without its colour";
    EXPECT_NE(s.pixel(320, 0), field);
    EXPECT_NE(s.pixel(0, 240), field);
}

// `text` drawn at (x, y), each glyph of the ROM scaled by `scale`: every
// pixel is ink where the glyph's bit is set and the field elsewhere. Returns
// the count of ink pixels.
unsigned expect_text(const Shown& s, const std::vector<uint8_t>& rom, const std::string& text, uint32_t x,
                     uint32_t y, uint32_t scale, uint16_t field) {
    unsigned ink = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(std::string("glyph '") + text[i] + "'");
        const uint32_t address = rom_glyph_address(rom, full_width_code(text[i]));
        const std::vector<uint8_t> glyph = rom_glyph(rom, address);
        if (glyph.size() != 30u) {
            ADD_FAILURE() << "no glyph in the image at 0x" << std::hex << address;
            continue;
        }
        unsigned mismatches = 0;
        for (uint32_t gy = 0; gy < 15 * scale; ++gy)
            for (uint32_t gx = 0; gx < 16 * scale; ++gx) {
                const uint32_t row = (uint32_t)glyph[2 * (gy / scale)] << 8 | glyph[2 * (gy / scale) + 1];
                const bool set = (row >> (15 - gx / scale)) & 1u;
                const uint16_t want = set ? kInk : field;
                const uint16_t got = s.pixel(x + 16 * scale * (uint32_t)i + gx, y + gy);
                if (got != want) ++mismatches;
                if (set && got == kInk) ++ink;
            }
        EXPECT_EQ(mismatches, 0u);
    }
    return ink;
}

std::string diagnostics(const Shown& s) {
    char words[160];
    std::snprintf(words, sizeof words, "ran 0x%X held 0x%X verdict %u failing %d glyphs %u frames %u",
                  word_at(s.result, kRan), word_at(s.result, kHeld), word_at(s.result, kVerdict),
                  (int)word_at(s.result, kFailing), word_at(s.result, kGlyphs), s.frames);
    return std::string(words) + "\nstdout:\n" + s.out + "\nstderr:\n" + s.err;
}

// The log lines that show how the program booted the demo: game.toml read,
// the built-in BIOS, fast boot passing the shell.
void expect_booted_as_configured(const Shown& s, const fs::path& game) {
    EXPECT_NE(s.out.find("quillomar: loaded game config " + game.string() + " (zendrel demo"), std::string::npos)
        << s.out;
    EXPECT_NE(s.out.find("bios_boot=HLE (shell skipped)  image=OPENBIOS"), std::string::npos) << s.out;
    EXPECT_NE(s.out.find("quillomar runtime: executing from PC=0xBFC00000"), std::string::npos) << s.out;
    EXPECT_EQ(s.shell_skipped, 1u) << "the boot's call of the shell, passed once";
}

std::string format_name(const ::testing::TestParamInfo<Format>& i) {
    return i.param == Format::Iso ? "Iso" : i.param == Format::BinCue ? "BinCue" : "Chd";
}

// The demo's folder and disc stem, and the test's work folder.
struct Variant {
    fs::path dir;
    std::string stem;
};

class DemoDisc : public ::testing::TestWithParam<Format> {
protected:
    // Boots the variant's disc in the format of the test; false when the build
    // made no CHD.
    bool boot_variant(const Variant& v, Shown* s) {
        const fs::path disc = disc_of(v.dir, v.stem, GetParam());
        if (!fs::exists(disc)) {
            if (GetParam() != Format::Chd) ADD_FAILURE() << "the build did not make " << disc;
            return false;
        }
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        *s = boot(std::string(info->test_suite_name()) + "." + info->name(), v.dir / "game.toml", disc);
        return true;
    }
    const Variant good{ZENDREL_DEMO_DIR, "zendrel-demo"};
    const Variant broken{fs::path(ZENDREL_DEMO_DIR) / "broken", "zendrel-demo-broken"};
};

constexpr const char* kNoChd = "the build made no CHD (chdman was not found; scripts/setup.sh installs it)";

TEST_P(DemoDisc, BootsToAGreenScreenWithPassInTheRomFont) {
    Shown s;
    if (!boot_variant(good, &s)) GTEST_SKIP() << kNoChd;
    ASSERT_EQ(word_at(s.result, kVerdict), 1u) << diagnostics(s);
    expect_booted_as_configured(s, good.dir / "game.toml");
    EXPECT_EQ(word_at(s.result, kRan), 0x600Du);
    EXPECT_EQ(word_at(s.result, kHeld), kAllChecks);
    EXPECT_EQ(word_at(s.result, kFailing), 0xFFFFFFFFu);
    EXPECT_EQ(s.line(0), "PASS");
    EXPECT_EQ(s.line(1), "");
    EXPECT_EQ(word_at(s.result, kGlyphs), 4u);
    const std::vector<uint8_t> rom = read_bytes(ZENDREL_OPENBIOS_IMAGE);
    EXPECT_EQ(word_at(s.result, 0x6C), rom_glyph_address(rom, full_width_code('P'))) << "the glyph 0xBFC03E70 found";
    expect_field(s, kGreen);
    // "PASS" at twice the glyphs' size, centred, from row 80.
    EXPECT_GT(expect_text(s, rom, "PASS", (320 - 4 * 32) / 2, 80, 2, kGreen), 4u * 40u);
    // The memory-card step's file on the card the program made: created in
    // the first directory entry, written, then deleted (state 0xA1), its
    // block holding the 256 bytes written.
    ASSERT_EQ(s.card.size(), 131072u);
    EXPECT_EQ(s.card[128], 0xA1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s.card[128 + 10])), "ZENDREL");
    for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(s.card[64 * 128 + i], (uint8_t)(i * 13u + 7u)) << i;
}

// The broken demo's formatted-output check expects another text.
TEST_P(DemoDisc, TheBrokenDemoShowsARedScreenWithFailAndTheFailingChecksName) {
    Shown s;
    if (!boot_variant(broken, &s)) GTEST_SKIP() << kNoChd;
    ASSERT_EQ(word_at(s.result, kVerdict), 2u) << diagnostics(s);
    expect_booted_as_configured(s, broken.dir / "game.toml");
    EXPECT_EQ(word_at(s.result, kRan), 0x600Du);
    EXPECT_EQ(word_at(s.result, kHeld), kAllChecks & ~(1u << kPrintfCheck));
    EXPECT_EQ(word_at(s.result, kFailing), kPrintfCheck);
    EXPECT_EQ(s.line(0), "FAIL");
    EXPECT_EQ(s.line(1), "PRINTF");
    EXPECT_EQ(word_at(s.result, kGlyphs), 10u);
    const std::vector<uint8_t> rom = read_bytes(ZENDREL_OPENBIOS_IMAGE);
    expect_field(s, kRed);
    EXPECT_GT(expect_text(s, rom, "FAIL", (320 - 4 * 32) / 2, 80, 2, kRed), 4u * 40u);
    EXPECT_GT(expect_text(s, rom, "PRINTF", (320 - 6 * 16) / 2, 140, 1, kRed), 6u * 10u);
}

INSTANTIATE_TEST_SUITE_P(Formats, DemoDisc, ::testing::Values(Format::Iso, Format::BinCue, Format::Chd), format_name);

}  // namespace
