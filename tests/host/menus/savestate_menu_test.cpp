// The savestate menu image: the panel's texts, boxes, thumbnails and glyphs at
// their places, the redraw only on a change, the state clamping, and the image
// stretched over an SDL software renderer's target. The images of selections
// 0, 5 and 11 are also written as PNG beside the test for a reviewer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/menus/frontend_settings.h"
#include "host/input/host_keys.h"
#include "platform/png_writer.h"
#include "host/savestate/savestate.h"
#include "platform/png_writer.h"
#include "platform/sdl3/sdl3_render.h"
#include "tests/common/process_folder.h"

namespace {

// Colours are 0xAARRGGBB words with alpha 0xFF, the layout of the image's own pixels. The checks
// compare the whole word, so a pixel with the right shade but another alpha fails too.
constexpr uint32_t kBand = 0xFF171B25u;
constexpr uint32_t kBackground = 0xFF0F1118u;
constexpr uint32_t kAccent = 0xFFFFD24Du;
constexpr uint32_t kHint = 0xFFB8BDC8u;
constexpr uint32_t kRange = 0xFF7F8796u;
constexpr uint32_t kBoxSelected = 0xFF2B2830u;
constexpr uint32_t kBoxOther = 0xFF191D27u;
constexpr uint32_t kOutlineOther = 0xFF303746u;
constexpr uint32_t kLabel = 0xFFE2E5EBu;
constexpr uint32_t kTimeSelected = 0xFFFFFFFFu;
constexpr uint32_t kTimeOther = 0xFFB2B8C2u;
constexpr uint32_t kEmptyFill = 0xFF242A35u;
constexpr uint32_t kEmptyOutline = 0xFF3A4352u;
constexpr uint32_t kEmptyText = 0xFF707887u;

// The reference glyphs of the characters the checks read (font8x8 basic).
const std::map<char, std::vector<uint8_t>>& glyphs() {
    // Each glyph is eight rows from the top down, and bit 0 of a row is its leftmost pixel: the
    // first row of 'L', 0x0F, lights the four left columns. The map is built once, at the first
    // call, and lives to the end of the process, so references into it stay valid. A new character
    // in a checked text needs an entry here first.
    static const std::map<char, std::vector<uint8_t>> g = {
        {' ', {0, 0, 0, 0, 0, 0, 0, 0}},
        {'?', {0x1E, 0x33, 0x30, 0x18, 0x0C, 0x00, 0x0C, 0x00}},
        {'A', {0x0C, 0x1E, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x00}},
        {'0', {0x3E, 0x63, 0x73, 0x7B, 0x6F, 0x67, 0x3E, 0x00}},
        {'1', {0x0C, 0x0E, 0x0C, 0x0C, 0x0C, 0x0C, 0x3F, 0x00}},
        {'2', {0x1E, 0x33, 0x30, 0x1C, 0x06, 0x33, 0x3F, 0x00}},
        {'3', {0x1E, 0x33, 0x30, 0x1C, 0x30, 0x33, 0x1E, 0x00}},
        {'4', {0x38, 0x3C, 0x36, 0x33, 0x7F, 0x30, 0x78, 0x00}},
        {'5', {0x3F, 0x03, 0x1F, 0x30, 0x30, 0x33, 0x1E, 0x00}},
        {'6', {0x1C, 0x06, 0x03, 0x1F, 0x33, 0x33, 0x1E, 0x00}},
        {'7', {0x3F, 0x33, 0x30, 0x18, 0x0C, 0x0C, 0x0C, 0x00}},
        {'8', {0x1E, 0x33, 0x33, 0x1E, 0x33, 0x33, 0x1E, 0x00}},
        {'9', {0x1E, 0x33, 0x33, 0x3E, 0x30, 0x18, 0x0E, 0x00}},
        {'-', {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00}},
        {'/', {0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x01, 0x00}},
        {'+', {0x00, 0x0C, 0x0C, 0x3F, 0x0C, 0x0C, 0x00, 0x00}},
        {':', {0x00, 0x0C, 0x0C, 0x00, 0x00, 0x0C, 0x0C, 0x00}},
        {'B', {0x3F, 0x66, 0x66, 0x3E, 0x66, 0x66, 0x3F, 0x00}},
        {'C', {0x3C, 0x66, 0x03, 0x03, 0x03, 0x66, 0x3C, 0x00}},
        {'D', {0x1F, 0x36, 0x66, 0x66, 0x66, 0x36, 0x1F, 0x00}},
        {'E', {0x7F, 0x46, 0x16, 0x1E, 0x16, 0x46, 0x7F, 0x00}},
        {'F', {0x7F, 0x46, 0x16, 0x1E, 0x16, 0x06, 0x0F, 0x00}},
        {'K', {0x67, 0x66, 0x36, 0x1E, 0x36, 0x66, 0x67, 0x00}},
        {'L', {0x0F, 0x06, 0x06, 0x06, 0x46, 0x66, 0x7F, 0x00}},
        {'M', {0x63, 0x77, 0x7F, 0x7F, 0x6B, 0x63, 0x63, 0x00}},
        {'N', {0x63, 0x67, 0x6F, 0x7B, 0x73, 0x63, 0x63, 0x00}},
        {'O', {0x1C, 0x36, 0x63, 0x63, 0x63, 0x36, 0x1C, 0x00}},
        {'P', {0x3F, 0x66, 0x66, 0x3E, 0x06, 0x06, 0x0F, 0x00}},
        {'R', {0x3F, 0x66, 0x66, 0x3E, 0x36, 0x66, 0x67, 0x00}},
        {'S', {0x1E, 0x33, 0x07, 0x0E, 0x38, 0x33, 0x1E, 0x00}},
        {'T', {0x3F, 0x2D, 0x0C, 0x0C, 0x0C, 0x0C, 0x1E, 0x00}},
        {'U', {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x3F, 0x00}},
        {'V', {0x33, 0x33, 0x33, 0x33, 0x33, 0x1E, 0x0C, 0x00}},
        {'W', {0x63, 0x63, 0x63, 0x6B, 0x7F, 0x77, 0x63, 0x00}},
        {'Y', {0x33, 0x33, 0x33, 0x1E, 0x0C, 0x0C, 0x1E, 0x00}},
    };
    return g;
}

// A borrowed view of the menu's image: nothing here copies or frees the pixels. Rows are taken to
// be 640 pixels apart with no padding, so (0, 1) is index 640, and there is no bounds check.
struct Panel {
    const uint32_t* px = nullptr;
    uint32_t at(int x, int y) const { return px[y * 640 + x]; }
};

// Opens the menu on a 0-based slot and asks for its image, which is drawn at that request if it is
// stale. A function that returns a value cannot use the ASSERT macros, so a failed request is
// recorded but the Panel still goes back to the caller.
Panel open_image(int slot) {
    psx_savestate_menu_set_state(1, slot);
    Panel p;
    int w = 0, h = 0;
    EXPECT_EQ(psx_savestate_menu_overlay_image(&p.px, &w, &h), 1);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    return p;
}

// Whether `text` is drawn at (x, y) at scale 1 in `colour`: inside each 8x8
// cell exactly the glyph's pixels have that colour.
::testing::AssertionResult text_at(const Panel& p, int x, int y, const std::string& text, uint32_t colour) {
    // Character i starts at x + 8 * i. Unlit pixels are checked as well as lit ones: they must not
    // have the text colour, so a wrong glyph with extra pixels fails just as one with missing
    // pixels does.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto g = glyphs().find(text[i]);
        // A character without a reference fails the check instead of being skipped, so a gap in
        // the table cannot pass as a correct drawing.
        if (g == glyphs().end()) return ::testing::AssertionFailure() << "no reference glyph for '" << text[i] << "'";
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b) {
                const int px = x + 8 * (int)i + b, py = y + r;
                // Columns beyond the right edge are left out, because at() would wrap there: x =
                // 640 on one row is x = 0 of the next.
                if (px >= 640) continue;
                // Bit b is column b counted from the left. Row 6 of '1' is 0x3F, so columns 0 to 5
                // must be lit and 6 and 7 must not.
                const bool want = (g->second[(std::size_t)r] >> b) & 1;
                if ((p.at(px, py) == colour) != want)
                    return ::testing::AssertionFailure()
                           << "'" << text << "' char " << i << " row " << r << " bit " << b << " pixel " << std::hex
                           << p.at(px, py);
            }
    }
    return ::testing::AssertionSuccess();
}

// Drops the alpha and stores three bytes for each pixel in the order red, green, blue. The ASSERT
// inside leaves just this helper, so the calling test records the failure and goes on with its own
// checks.
void write_png(const Panel& p, const std::string& name) {
    std::vector<uint8_t> rgb(640 * 480 * 3);
    for (int i = 0; i < 640 * 480; ++i) {
        rgb[(std::size_t)i * 3] = (uint8_t)(p.px[i] >> 16);
        rgb[(std::size_t)i * 3 + 1] = (uint8_t)(p.px[i] >> 8);
        rgb[(std::size_t)i * 3 + 2] = (uint8_t)p.px[i];
    }
    const std::string path = (test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "pictures") / name).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    // An EXPECT, so that the file is still closed when the writing fails.
    EXPECT_TRUE(png_write_rgb(f, rgb.data(), 640, 480));
    std::fclose(f);
}

// The menu state and the key map belong to the whole process, so both are put back before and
// after each test. The folder name joins the process id and the test name, which keeps tests that
// run at the same time out of each other's slot files.
class SavestateMenuImage : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("zendrel_menu_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, since a stray state file
        // would change which rows show as new.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Points the savestate code at the empty folder. That is why a row shows NEW SLOT unless
        // the test has called make_slot for it.
        savestate_configure(folder.string(), 0, 0, nullptr, 0);
        host_keymap_load(nullptr);
        psx_savestate_menu_set_state(0, 0);
    }
    void TearDown() override {
        psx_savestate_menu_set_state(0, 0);
        host_keymap_load(nullptr);
        std::filesystem::remove_all(folder);
    }
    // Replaces the key map with one read from a one-entry INI. The stream is a temporary, so it is
    // flushed and closed at the end of its statement, before the loader opens the file. An image
    // that is already drawn keeps its old label until it is marked stale.
    void bind_menu_key(const std::string& value) {
        const std::filesystem::path ini = folder / "config.ini";
        std::ofstream(ini) << "[KeyMap]\nSaveStateMenu = " << value << "\n";
        host_keymap_load(ini.string().c_str());
    }
    // A state file for `slot` with the given modification time, and a
    // thumbnail whose pixel (x, y) is 0x00RRGGBB with R = x, G = y, B = 0x40.
    void make_slot(int slot, std::time_t mtime) {
        // savestate_slot_path gives the file name, so the test does not repeat the naming rule.
        // The slot number is 0-based here, as in the menu state.
        char path[600];
        ASSERT_EQ(savestate_slot_path(slot, path, sizeof path), 1);
        std::ofstream(path, std::ios::binary) << "state";
        // The file clock's epoch need not be that of time_t, so mtime cannot be used directly. Its
        // distance from the present is added to the file clock's own present instead: with now at
        // 1000 and mtime at 400, the file is dated 600 seconds back.
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() +
                      std::chrono::seconds(mtime - std::time(nullptr)));
        std::string thumb = path;
        // Takes for granted that the path ends in a dot and three letters, and puts .thumb in
        // their place.
        thumb.replace(thumb.size() - 4, 4, ".thumb");
        // Three 32-bit header words, then the pixels row by row with four bytes each: 12 + 49152 =
        // 49164 bytes. The second and third words hold the width and the height.
        std::vector<uint8_t> file(12 + 128 * 96 * 4);
        // Writes the low byte first whatever the host's byte order is: 128 becomes 80 00 00 00.
        auto put = [&](std::size_t o, uint32_t v) {
            for (int i = 0; i < 4; ++i) file[o + (std::size_t)i] = (uint8_t)(v >> (8 * i));
        };
        put(0, 0x48545350u);
        put(4, 128);
        put(8, 96);
        // Each pixel carries its own coordinates, so a check can tell which source pixel was
        // drawn. Pixel (5, 3) is 0x00050340. Both coordinates fit in a byte, and the top byte
        // stays 0.
        for (uint32_t y = 0; y < 96; ++y)
            for (uint32_t x = 0; x < 128; ++x) put(12 + 4 * (y * 128 + x), x << 16 | y << 8 | 0x40);
        std::ofstream(thumb, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), (long)file.size());
    }
    std::filesystem::path folder;
};

}  // namespace

TEST_F(SavestateMenuImage, SelectionsShowTheirRangeRowsAndOutline) {
    struct Case {
        int selected;
        const char* range;
        int first_slot;    // 1-based number of the top row
        int selected_row;  // 0..2
        const char* png;
    };
    // The selection is 0-based while the texts count from 1. The selected slot sits in the middle
    // row except at the two ends: selection 5 is slot 06 between 05 and 07, selection 0 stays in
    // the top row, and selection 11 in the bottom one.
    const Case cases[] = {
        {0, "01-03 / 12", 1, 0, "savestate_menu_selection_00.png"},
        {5, "05-07 / 12", 5, 1, "savestate_menu_selection_05.png"},
        {11, "10-12 / 12", 10, 2, "savestate_menu_selection_11.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        const Panel p = open_image(c.selected);
        // Written before the checks, so the picture is there to look at when one of them fails.
        write_png(p, c.png);
        EXPECT_EQ(p.at(0, 0), kBand);
        EXPECT_EQ(p.at(0, 46), kBackground);
        EXPECT_TRUE(text_at(p, 24, 42, c.range, kRange));
        EXPECT_TRUE(text_at(p, 432, 18, "F7 MENU", kHint));
        for (int k = 0; k < 3; ++k) {
            // The rows are 114 pixels apart, with tops at 58, 172 and 286. A box spans x 28 to 611
            // and 108 lines, so the last one ends at 393, above the footer.
            const int y = 58 + 114 * k;
            const bool sel = k == c.selected_row;
            char slot[16];
            std::snprintf(slot, sizeof slot, "SLOT %02d", c.first_slot + k);
            EXPECT_TRUE(text_at(p, 46, y + 18, slot, sel ? kAccent : kLabel)) << k;
            // Outline on all four sides, fill inside.
            const uint32_t outline = sel ? kAccent : kOutlineOther;
            EXPECT_EQ(p.at(28, y), outline);
            EXPECT_EQ(p.at(611, y + 107), outline);
            EXPECT_EQ(p.at(300, y), outline);
            EXPECT_EQ(p.at(28, y + 50), outline);
            // Two pixels in from the corner the fill must already show, which limits how thick the
            // outline may be.
            EXPECT_EQ(p.at(30, y + 2), sel ? kBoxSelected : kBoxOther);
            // No state file: the grey thumbnail box with NEW, and NEW SLOT.
            EXPECT_EQ(p.at(146, y + 3), kEmptyOutline);
            // With the corner at (146, y + 3) this fixes the thumbnail box at 136 by 102 pixels,
            // the size the saved slot's test scales by.
            EXPECT_EQ(p.at(281, y + 104), kEmptyOutline);
            EXPECT_EQ(p.at(150, y + 8), kEmptyFill);
            EXPECT_TRUE(text_at(p, 197, y + 46, "NEW", kEmptyText));
            EXPECT_TRUE(text_at(p, 306, y + 42, "NEW SLOT", sel ? kTimeSelected : kTimeOther));
            // For the other rows one pixel is enough: x = 525 is column 1 of the first cell, which
            // the top row of 'S' (0x1E) lights, so it would have the accent colour if SELECT were
            // drawn.
            if (sel) EXPECT_TRUE(text_at(p, 524, y + 82, "SELECT", kAccent));
            else EXPECT_NE(p.at(525, y + 82), kAccent);
        }
        // Footer: band, labels and the four glyphs' colours at their centres.
        EXPECT_EQ(p.at(0, 410), kBand);
        EXPECT_TRUE(text_at(p, 56, 428, "SLOT", kLabel));
        EXPECT_TRUE(text_at(p, 156, 428, "LOAD", kLabel));
        EXPECT_TRUE(text_at(p, 254, 428, "SAVE", kLabel));
        EXPECT_TRUE(text_at(p, 352, 428, "BACK", kLabel));
        EXPECT_EQ(p.at(32 + 9, 433), 0xFFD7DCE6u);   // d-pad centre
        EXPECT_EQ(p.at(132 + 8, 432), 0xFF5FA8FFu);  // cross centre block
        EXPECT_EQ(p.at(230 + 3, 433), 0xFFFF7EB6u);  // square's left edge
        EXPECT_EQ(p.at(230 + 9, 433), kBand);        // hollow square
        // The centre is (337, 433) and the ring is met seven pixels to its right, at x = 344.
        EXPECT_EQ(p.at(328 + 9 + 7, 433), 0xFFFF6B6Bu);  // circle ring
        EXPECT_EQ(p.at(328 + 9, 433), kBand);            // inside of the circle
        // The space at the end is checked too, so the cell after the colon must hold no pixel of
        // the text colour.
        EXPECT_TRUE(text_at(p, 32, 454, "KEYS: ", kHint));
    }
}

TEST_F(SavestateMenuImage, TheQuotedGlyphsAndTheMenuKeyLabel) {
    // 'A' and space through a binding of the A key; lower case is folded.
    bind_menu_key("a");
    Panel p = open_image(3);
    EXPECT_TRUE(text_at(p, 432, 18, "A MENU", kHint));
    psx_savestate_menu_set_state(0, 3);
    // Ctrl+F8: the label in the font's upper case.
    bind_menu_key("ctrl+F8");
    // The new binding changes the label but not the slot state, so the image is marked stale
    // before it is asked for again.
    psx_savestate_menu_note_slots_changed();
    p = open_image(3);
    EXPECT_TRUE(text_at(p, 432, 18, "CTRL+F8 MENU", kHint));
    psx_savestate_menu_set_state(0, 3);
    // A key name with characters outside the font is drawn with '?'.
    bind_menu_key("Keypad {");
    psx_savestate_menu_note_slots_changed();
    p = open_image(3);
    EXPECT_TRUE(text_at(p, 432, 18, "KEYPAD ? MENU", kHint));
    psx_savestate_menu_set_state(0, 3);
    // Unbound: the label falls back to F7.
    bind_menu_key("none");
    psx_savestate_menu_note_slots_changed();
    p = open_image(3);
    EXPECT_TRUE(text_at(p, 432, 18, "F7 MENU", kHint));
    // The title at scale 2: the 'S' of SAVE as 2x2 blocks.
    const std::vector<uint8_t>& s = glyphs().at('S');
    for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b) {
            const bool want = (s[(std::size_t)r] >> b) & 1;
            // Each font bit covers four pixels; d & 1 gives the column and d >> 1 the line within
            // the block. Bit 1 of the top row of 'S' is set, so (26, 14), (27, 14), (26, 15) and
            // (27, 15) must all have the accent colour.
            for (int d = 0; d < 4; ++d)
                EXPECT_EQ(p.at(24 + 2 * b + (d & 1), 14 + 2 * r + (d >> 1)) == kAccent, want) << r << "," << b;
        }
}

TEST_F(SavestateMenuImage, ASavedSlotShowsItsThumbnailAndTime) {
    // The time below is built as UTC, so the zone is fixed to UTC for the text to read the same on
    // a machine in any zone.
    setenv("TZ", "UTC", 1);
    tzset();
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is March and shows as 03.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 4;
    when.tm_hour = 5;
    when.tm_min = 6;
    // Slot 1 is the second row. The files must exist before open_image, because the image is drawn
    // at that request.
    make_slot(1, timegm(&when));
    const Panel p = open_image(0);  // rows: slots 1, 2 (saved), 3
    write_png(p, "savestate_menu_saved_slot.png");
    const int y = 58 + 114;
    EXPECT_TRUE(text_at(p, 306, y + 42, "2026-03-04 05:06", kTimeOther));
    // Box pixel (dx, dy) shows thumbnail pixel (dx*128/136, dy*96/102), opaque.
    for (int dy : {0, 50, 101})
        for (int dx : {0, 67, 135}) {
            // The division rounds down. For dx = 67 and dy = 50 the source pixel is (63, 47), so
            // 0xFF3F2F40 is wanted. The last box pixel (135, 101) reaches (127, 95), the last one
            // of the thumbnail.
            const uint32_t want = 0xFF000000u | (uint32_t)(dx * 128 / 136) << 16 | (uint32_t)(dy * 96 / 102) << 8 | 0x40;
            EXPECT_EQ(p.at(146 + dx, y + 3 + dy), want) << dx << "," << dy;
        }
    EXPECT_TRUE(text_at(p, 306, 58 + 42, "NEW SLOT", kTimeSelected));
}

TEST_F(SavestateMenuImage, StateIsClampedAndRedrawnOnlyOnAChange) {
    // The return value is the slot after clamping; 11 is the last of the twelve.
    EXPECT_EQ(psx_savestate_menu_set_state(1, 20), 11);
    EXPECT_EQ(psx_savestate_menu_needs_present(), 1);
    const uint32_t* px = nullptr;
    ASSERT_EQ(psx_savestate_menu_overlay_image(&px, nullptr, nullptr), 1);
    // The counter runs on through the process, so the later checks are relative to its value after
    // this first drawing.
    const uint32_t after_first = psx_savestate_menu_redraw_count();
    Panel p{px};
    EXPECT_TRUE(text_at(p, 24, 42, "10-12 / 12", kRange));
    // The same values again: no redraw at the next request.
    EXPECT_EQ(psx_savestate_menu_set_state(1, 11), 11);
    ASSERT_EQ(psx_savestate_menu_overlay_image(&px, nullptr, nullptr), 1);
    EXPECT_EQ(psx_savestate_menu_redraw_count(), after_first);
    // The clamped slot goes from 11 to 0, which is a real change. The drawing itself is counted
    // after the next image request.
    EXPECT_EQ(psx_savestate_menu_set_state(1, -3), 0);
    ASSERT_EQ(psx_savestate_menu_overlay_image(&px, nullptr, nullptr), 1);
    EXPECT_EQ(psx_savestate_menu_redraw_count(), after_first + 1);
    EXPECT_TRUE(text_at(Panel{px}, 24, 42, "01-03 / 12", kRange));
    EXPECT_EQ(psx_savestate_menu_set_state(1, 0), 0);
    ASSERT_EQ(psx_savestate_menu_overlay_image(&px, nullptr, nullptr), 1);
    EXPECT_EQ(psx_savestate_menu_redraw_count(), after_first + 1);
    // A saved slot marks the image stale.
    psx_savestate_menu_note_slots_changed();
    ASSERT_EQ(psx_savestate_menu_overlay_image(&px, nullptr, nullptr), 1);
    EXPECT_EQ(psx_savestate_menu_redraw_count(), after_first + 2);
    // Closed: no image, and null, 0, 0 through the outputs.
    EXPECT_EQ(psx_savestate_menu_set_state(0, 0), 0);
    EXPECT_EQ(psx_savestate_menu_needs_present(), 0);
    // The outputs start with values other than those expected, so the checks show that the call
    // wrote them.
    int w = 7, h = 7;
    // Any address that is not null will do here; it is not read through.
    px = reinterpret_cast<const uint32_t*>(&w);
    EXPECT_EQ(psx_savestate_menu_overlay_image(&px, &w, &h), 0);
    EXPECT_EQ(px, nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(psx_savestate_menu_overlay_image(nullptr, nullptr, nullptr), 0);
}

// The menu stretched over a 1920x1080 software renderer without a logical
// presentation (SDL's dummy video driver).
TEST_F(SavestateMenuImage, FillsA1920x1080SoftwareTarget) {
    // Must come before SDL_Init, which picks the video driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(sdl3::SDL_Init(sdl3::SDL_INIT_VIDEO)) << sdl3::SDL_GetError();
    SDL_Window* window = sdl3::SDL_CreateWindow("menu target", 1920, 1080, 0);
    ASSERT_NE(window, nullptr) << sdl3::SDL_GetError();
    SDL_Renderer* renderer = sdl3::SDL_CreateRenderer(window, "software");
    ASSERT_NE(renderer, nullptr) << sdl3::SDL_GetError();
    int ow = 0, oh = 0;
    // out() and the scale factors below hold for exactly this size, so the test stops here if the
    // target has another.
    ASSERT_TRUE(sdl3::SDL_GetCurrentRenderOutputSize(renderer, &ow, &oh));
    ASSERT_EQ(ow, 1920);
    ASSERT_EQ(oh, 1080);
    const Panel p = open_image(5);
    // Magenta is none of the panel's colours checked here, so a part of the target that the menu
    // leaves uncovered can be recognised.
    sdl3::SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
    sdl3::SDL_RenderClear(renderer);
    host_osd_draw_sdl(renderer);
    host_osd_draw_sdl(renderer);  // the cached texture serves the second draw
    // The surface is a new copy that the caller owns; it is destroyed below.
    SDL_Surface* shot = sdl3::SDL_RenderReadPixels(renderer, nullptr);
    ASSERT_NE(shot, nullptr);
    int w = 0, h = 0, pitch = 0;
    const void* pixels = nullptr;
    ASSERT_TRUE(sdl3::SDL_GetSurfaceLayout(shot, &w, &h, &pitch, &pixels));
    ASSERT_EQ(w, 1920);
    ASSERT_EQ(h, 1080);
    // The pitch is in bytes, so a quarter of it steps over one line of 32-bit pixels. The alpha
    // bits are set because the surface may leave them at 0, while the panel's colours are opaque.
    auto out = [&](int x, int y) {
        return static_cast<const uint32_t*>(pixels)[(std::size_t)y * (pitch / 4) + x] | 0xFF000000u;
    };
    // Every corner is the panel's, none of the magenta clear shows, and the
    // inside of uniform areas matches the panel 3x wide and 2.25x high.
    EXPECT_EQ(out(0, 0), kBand);
    EXPECT_EQ(out(1919, 0), kBand);
    EXPECT_EQ(out(0, 1079), kBand);
    EXPECT_EQ(out(1919, 1079), kBand);
    int magenta = 0;
    // Samples each seventh pixel both ways, which keeps the loop short. The comparison adds 1 for
    // a magenta pixel and 0 otherwise.
    for (int y = 0; y < 1080; y += 7)
        for (int x = 0; x < 1920; x += 7) magenta += out(x, y) == 0xFFFF00FFu;
    EXPECT_EQ(magenta, 0);
    const int points[][2] = {{5, 5}, {600, 50}, {100, 200}, {40, 180}, {500, 300}, {10, 470}, {620, 400}};
    // The points are in panel coordinates. (600, 50) is read at (1801, 113): 50 * 2.25 is 112.5,
    // cut to 112, and the added 1 steps off the edge of the stretched pixel.
    for (const auto& pt : points)
        EXPECT_EQ(out(pt[0] * 3 + 1, (int)(pt[1] * 2.25) + 1), p.at(pt[0], pt[1])) << pt[0] << "," << pt[1];
    sdl3::SDL_DestroySurface(shot);
    // The cached texture belongs to this renderer, so it has to be given up while the renderer
    // still exists.
    host_osd_sdl_release();
    sdl3::SDL_DestroyRenderer(renderer);
    sdl3::SDL_DestroyWindow(window);
    sdl3::SDL_Quit();
}
