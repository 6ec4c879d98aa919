// The savestate menu's image: a 640x480 ARGB panel drawn in software (title,
// the key that opens the menu, three of the twelve slots with thumbnail, slot
// number and save time, and a footer with pad-button glyphs and keyboard
// help), redrawn only when the open state, the selection or the slots change;
// and its drawing on the SDL renderer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "host/menus/frontend_settings.h"
#include "host/input/host_keys.h"
#include "host/savestate/savestate.h"
#include "platform/sdl3/sdl3_render.h"
#include "host/services/host_services.h"
#include "host/services/input_neighbours.h"

using namespace sdl3;

namespace {

// The layout coordinates below are literals in this 640x480 space; scaling to the window happens
// only when the finished panel is blitted, so drawing code never needs the window size.
constexpr int kW = 640;
constexpr int kH = 480;
// redraw's scroll limit of 10 is this count minus two, written as a literal; the two have to
// change together.
constexpr int kSlots = 12;
constexpr int kThumbW = 128;
constexpr int kThumbH = 96;

// Colours are 0xAARRGGBB with alpha FF. The texture is drawn with blending on, so a lower alpha
// here would let the picture underneath show through the menu.
constexpr uint32_t kBackground = 0xFF0F1118u;
constexpr uint32_t kBand = 0xFF171B25u;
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
constexpr uint32_t kGlyphDpad = 0xFFD7DCE6u;
constexpr uint32_t kGlyphCross = 0xFF5FA8FFu;
constexpr uint32_t kGlyphSquare = 0xFFFF7EB6u;
constexpr uint32_t kGlyphCircle = 0xFFFF6B6Bu;

// The public-domain font8x8 basic set for 0x20..0x5A: 8 rows per glyph, top
// row first, bit 0 the leftmost pixel.
const uint8_t FONT8[59][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // space
    {0x18, 0x3C, 0x3C, 0x18, 0x18, 0x00, 0x18, 0x00},  // !
    {0x36, 0x36, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // "
    {0x36, 0x36, 0x7F, 0x36, 0x7F, 0x36, 0x36, 0x00},  // #
    {0x0C, 0x3E, 0x03, 0x1E, 0x30, 0x1F, 0x0C, 0x00},  // $
    {0x00, 0x63, 0x33, 0x18, 0x0C, 0x66, 0x63, 0x00},  // %
    {0x1C, 0x36, 0x1C, 0x6E, 0x3B, 0x33, 0x6E, 0x00},  // &
    {0x06, 0x06, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00},  // '
    {0x18, 0x0C, 0x06, 0x06, 0x06, 0x0C, 0x18, 0x00},  // (
    {0x06, 0x0C, 0x18, 0x18, 0x18, 0x0C, 0x06, 0x00},  // )
    {0x00, 0x66, 0x3C, 0xFF, 0x3C, 0x66, 0x00, 0x00},  // *
    {0x00, 0x0C, 0x0C, 0x3F, 0x0C, 0x0C, 0x00, 0x00},  // +
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x06},  // ,
    {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00},  // -
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C, 0x00},  // .
    {0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x01, 0x00},  // /
    {0x3E, 0x63, 0x73, 0x7B, 0x6F, 0x67, 0x3E, 0x00},  // 0
    {0x0C, 0x0E, 0x0C, 0x0C, 0x0C, 0x0C, 0x3F, 0x00},  // 1
    {0x1E, 0x33, 0x30, 0x1C, 0x06, 0x33, 0x3F, 0x00},  // 2
    {0x1E, 0x33, 0x30, 0x1C, 0x30, 0x33, 0x1E, 0x00},  // 3
    {0x38, 0x3C, 0x36, 0x33, 0x7F, 0x30, 0x78, 0x00},  // 4
    {0x3F, 0x03, 0x1F, 0x30, 0x30, 0x33, 0x1E, 0x00},  // 5
    {0x1C, 0x06, 0x03, 0x1F, 0x33, 0x33, 0x1E, 0x00},  // 6
    {0x3F, 0x33, 0x30, 0x18, 0x0C, 0x0C, 0x0C, 0x00},  // 7
    {0x1E, 0x33, 0x33, 0x1E, 0x33, 0x33, 0x1E, 0x00},  // 8
    {0x1E, 0x33, 0x33, 0x3E, 0x30, 0x18, 0x0E, 0x00},  // 9
    {0x00, 0x0C, 0x0C, 0x00, 0x00, 0x0C, 0x0C, 0x00},  // :
    {0x00, 0x0C, 0x0C, 0x00, 0x00, 0x0C, 0x0C, 0x06},  // ;
    {0x18, 0x0C, 0x06, 0x03, 0x06, 0x0C, 0x18, 0x00},  // <
    {0x00, 0x00, 0x3F, 0x00, 0x00, 0x3F, 0x00, 0x00},  // =
    {0x06, 0x0C, 0x18, 0x30, 0x18, 0x0C, 0x06, 0x00},  // >
    {0x1E, 0x33, 0x30, 0x18, 0x0C, 0x00, 0x0C, 0x00},  // ?
    {0x3E, 0x63, 0x7B, 0x7B, 0x7B, 0x03, 0x1E, 0x00},  // @
    {0x0C, 0x1E, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x00},  // A
    {0x3F, 0x66, 0x66, 0x3E, 0x66, 0x66, 0x3F, 0x00},  // B
    {0x3C, 0x66, 0x03, 0x03, 0x03, 0x66, 0x3C, 0x00},  // C
    {0x1F, 0x36, 0x66, 0x66, 0x66, 0x36, 0x1F, 0x00},  // D
    {0x7F, 0x46, 0x16, 0x1E, 0x16, 0x46, 0x7F, 0x00},  // E
    {0x7F, 0x46, 0x16, 0x1E, 0x16, 0x06, 0x0F, 0x00},  // F
    {0x3C, 0x66, 0x03, 0x03, 0x73, 0x66, 0x7C, 0x00},  // G
    {0x33, 0x33, 0x33, 0x3F, 0x33, 0x33, 0x33, 0x00},  // H
    {0x1E, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x1E, 0x00},  // I
    {0x78, 0x30, 0x30, 0x30, 0x33, 0x33, 0x1E, 0x00},  // J
    {0x67, 0x66, 0x36, 0x1E, 0x36, 0x66, 0x67, 0x00},  // K
    {0x0F, 0x06, 0x06, 0x06, 0x46, 0x66, 0x7F, 0x00},  // L
    {0x63, 0x77, 0x7F, 0x7F, 0x6B, 0x63, 0x63, 0x00},  // M
    {0x63, 0x67, 0x6F, 0x7B, 0x73, 0x63, 0x63, 0x00},  // N
    {0x1C, 0x36, 0x63, 0x63, 0x63, 0x36, 0x1C, 0x00},  // O
    {0x3F, 0x66, 0x66, 0x3E, 0x06, 0x06, 0x0F, 0x00},  // P
    {0x1E, 0x33, 0x33, 0x33, 0x3B, 0x1E, 0x38, 0x00},  // Q
    {0x3F, 0x66, 0x66, 0x3E, 0x36, 0x66, 0x67, 0x00},  // R
    {0x1E, 0x33, 0x07, 0x0E, 0x38, 0x33, 0x1E, 0x00},  // S
    {0x3F, 0x2D, 0x0C, 0x0C, 0x0C, 0x0C, 0x1E, 0x00},  // T
    {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x3F, 0x00},  // U
    {0x33, 0x33, 0x33, 0x33, 0x33, 0x1E, 0x0C, 0x00},  // V
    {0x63, 0x63, 0x63, 0x6B, 0x7F, 0x77, 0x63, 0x00},  // W
    {0x63, 0x63, 0x36, 0x1C, 0x1C, 0x36, 0x63, 0x00},  // X
    {0x33, 0x33, 0x33, 0x1E, 0x0C, 0x0C, 0x1E, 0x00},  // Y
    {0x7F, 0x63, 0x31, 0x18, 0x4C, 0x66, 0x7F, 0x00},  // Z
};

int32_t s_open = 0;
int32_t s_selected = 0;
// Zero means the panel is stale and must be redrawn; redraw sets it to 1 once the panel matches
// the state. It therefore reads the other way round from its name.
uint8_t s_dirty = 0;
uint32_t s_panel[kW * kH];
// Refilled for every slot at the start of each redraw. A slot's pixels in s_thumbs are used only
// while its flag here is 1, so leftovers from an earlier read are not shown.
int32_t s_have_thumb[kSlots];
uint32_t s_thumbs[kSlots][kThumbW * kThumbH];
uint32_t s_redraws = 0;

// The renderer that the two cached textures below were created on. A texture works only with its
// own renderer, so a change of renderer means dropping both.
SDL_Renderer* s_sdl_ren = nullptr;
// Each overlay keeps its own texture and size. With a shared one, two overlays of different sizes
// would force a new texture at every switch between them.
SDL_Texture* s_sdl_rw_tex = nullptr;
int s_sdl_rw_tw = 0, s_sdl_rw_th = 0;
SDL_Texture* s_sdl_ssm_tex = nullptr;
int s_sdl_ssm_tw = 0, s_sdl_ssm_th = 0;

// Clips a single pixel with one comparison per axis: a negative coordinate cast to unsigned
// becomes huge (-1 turns into 4294967295) and fails the test like one past the right or bottom
// edge.
void put(unsigned x, unsigned y, uint32_t colour) {
    if (x < (unsigned)kW && y < (unsigned)kH) s_panel[y * kW + x] = colour;
}

// Clips the rectangle before looping, so the inner loop writes without checks. With x = -3 and w =
// 5 only columns 0 and 1 are filled; a rectangle wholly outside, or with no size, leaves the loops
// empty.
void fill_rect(int x, int y, int w, int h, uint32_t colour) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, kW), y1 = std::min(y + h, kH);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) s_panel[yy * kW + xx] = colour;
}

// Draws a one-pixel outline inside the given rectangle, so it covers the outer pixels of a
// fill_rect with the same arguments and has to come after that fill.
void stroke_rect(int x, int y, int w, int h, uint32_t colour) {
    if (w <= 0 || h <= 0) return;
    for (int xx = x; xx < x + w; ++xx) {
        put((unsigned)xx, (unsigned)y, colour);
        put((unsigned)xx, (unsigned)(y + h - 1), colour);
    }
    for (int yy = y; yy < y + h; ++yy) {
        put((unsigned)x, (unsigned)yy, colour);
        if (x + w <= kW) put((unsigned)(x + w - 1), (unsigned)yy, colour);
    }
}

// Draws a single line; a newline is not a break but prints as a question mark. The callers use
// scale 1 or 2: a font dot becomes one pixel at scale 1 and a 2x2 block otherwise. Text running
// past the panel edge is cut off by put.
void draw_text(unsigned x, unsigned y, const char* text, uint32_t colour, unsigned scale) {
    if (!text) return;
    for (const char* p = text; *p; ++p) {
        // The cast to unsigned char keeps bytes above 0x7F from turning negative and ending up as
        // a wrong index.
        unsigned c = (unsigned char)*p;
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        // The font ends at Z, so after the upper-casing anything outside 0x20 to 0x5A is replaced.
        // This keeps the index within 0 to 58, the 59 rows of the table; an underscore (0x5F), for
        // example, prints as a question mark.
        if (c < 0x20 || c > 0x5A) c = '?';
        const uint8_t* glyph = FONT8[c - 0x20];
        for (unsigned r = 0; r < 8; ++r) {
            for (unsigned b = 0; b < 8; ++b) {
                if (!(glyph[r] & (1u << b))) continue;
                const unsigned px = x + b * scale, py = y + r * scale;
                put(px, py, colour);
                if (scale != 1) {
                    put(px + 1, py, colour);
                    put(px, py + 1, colour);
                    put(px + 1, py + 1, colour);
                }
            }
        }
        x += 8 * scale;
    }
}

// The vertical position is fixed for the footer row: the shapes are centred near x + 9, 433, and x
// is the left edge of the glyph's cell. Any kind other than o, x or s gives the direction pad.
void draw_psx_button(int x, char kind) {
    switch (kind) {
    case 'o':
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx)
                if (dx * dx + dy * dy <= 64) put((unsigned)(x + 9 + dx), (unsigned)(433 + dy), kGlyphCircle);
        // A smaller disc in the band colour punches out the middle and leaves a ring about three
        // pixels thick. This only looks right on top of the footer band, which must already be
        // filled.
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -5; dx <= 5; ++dx)
                if (dx * dx + dy * dy <= 25) put((unsigned)(x + 9 + dx), (unsigned)(433 + dy), kBand);
        break;
    case 'x':
        // Two diagonals of 2x2 blocks, one running right and one left as i grows; they meet at i =
        // 5, where both blocks start at x + 8, 432.
        for (int i = 0; i <= 10; ++i) {
            fill_rect(x + 3 + i, 427 + i, 2, 2, kGlyphCross);
            fill_rect(x + 13 - i, 427 + i, 2, 2, kGlyphCross);
        }
        break;
    case 's':
        // Paints a 13x13 square but skips its inner 9x9, leaving a border two pixels wide with the
        // background untouched inside.
        for (int yy = 427; yy <= 439; ++yy)
            for (int xx = x + 3; xx <= x + 15; ++xx)
                if (!(xx >= x + 5 && xx <= x + 13 && yy >= 429 && yy <= 437))
                    put((unsigned)xx, (unsigned)yy, kGlyphSquare);
        break;
    default:
        fill_rect(x + 7, 426, 5, 15, kGlyphDpad);
        fill_rect(x + 2, 431, 15, 5, kGlyphDpad);
        break;
    }
}

// Rebuilds the whole panel from the selection, the key map and the slots on disk. Later shapes
// overwrite earlier ones, so backgrounds come before outlines and text.
void redraw() {
    std::fill(s_panel, s_panel + kW * kH, kBackground);
    fill_rect(0, 0, kW, 46, kBand);
    draw_text(24, 14, "SAVE STATES", kAccent, 2);
    char label[32];
    host_keymap_label(HOST_KEY_SAVE_STATE_MENU, label, sizeof label);
    char text[96];
    // An empty label, as for a key without a name, falls back to F7.
    std::snprintf(text, sizeof text, "%s MENU", label[0] ? label : "F7");
    draw_text(432, 18, text, kHint, 1);
    // A failed read only clears the flag, and the slot then gets the placeholder box instead of a
    // picture.
    for (int s = 0; s < kSlots; ++s) s_have_thumb[s] = savestate_read_thumb(s, s_thumbs[s], kThumbW, kThumbH) ? 1 : 0;
    // Keeps the selected slot in the middle of the three shown, except at the ends of the list.
    // Selection 5 gives first = 4 (slots 4 to 6), 0 gives 0, and 11 gives 9, so first + 2 never
    // passes the last index. The range text counts from one: selection 11 shows 10-12 / 12.
    const int first = std::min(std::max(s_selected, 1), 10) - 1;
    std::snprintf(text, sizeof text, "%02d-%02d / %02d", first + 1, first + 3, kSlots);
    draw_text(24, 42, text, kRange, 1);
    for (int k = 0; k < 3; ++k) {
        const int s = first + k;
        // Boxes are 108 high at a pitch of 114, leaving gaps of six; the third ends at 394, above
        // the footer band at 410.
        const int y = 58 + 114 * k;
        const bool selected = s == s_selected;
        fill_rect(28, y, 584, 108, selected ? kBoxSelected : kBoxOther);
        stroke_rect(28, y, 584, 108, selected ? kAccent : kOutlineOther);
        std::snprintf(text, sizeof text, "SLOT %02d", s + 1);
        draw_text(46, (unsigned)(y + 18), text, selected ? kAccent : kLabel, 1);
        if (s_have_thumb[s]) {
            // Nearest-neighbour enlargement from 128x96 to 136x102. The last destination pixel,
            // 135 and 101, maps to 127 and 95, so the source index stays inside the thumbnail. The
            // alpha bits are forced on because the panel is blended.
            for (int dy = 0; dy < 102; ++dy)
                for (int dx = 0; dx < 136; ++dx)
                    put((unsigned)(146 + dx), (unsigned)(y + 3 + dy),
                        s_thumbs[s][(dy * kThumbH / 102) * kThumbW + dx * kThumbW / 136] | 0xFF000000u);
        } else {
            fill_rect(146, y + 3, 136, 102, kEmptyFill);
            stroke_rect(146, y + 3, 136, 102, kEmptyOutline);
            draw_text(197, (unsigned)(y + 46), "NEW", kEmptyText, 1);
        }
        // Asked separately from the thumbnail, so a slot can show the placeholder picture together
        // with a save time.
        int64_t mtime = 0;
        bool have_time = false;
        if (savestate_slot_mtime(s, &mtime)) {
            const std::time_t t = (std::time_t)mtime;
            std::tm local{};
            if (localtime_r(&t, &local) && std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) > 0)
                have_time = true;
        }
        // The buffer still holds the slot label, or unspecified bytes after a failed strftime, so
        // it has to be rewritten whenever no time was produced.
        if (!have_time) std::snprintf(text, sizeof text, "NEW SLOT");
        draw_text(306, (unsigned)(y + 42), text, selected ? kTimeSelected : kTimeOther, 1);
        if (selected) draw_text(524, (unsigned)(y + 82), "SELECT", kAccent, 1);
    }
    fill_rect(0, 410, kW, 70, kBand);
    draw_psx_button(32, 'd');
    draw_text(56, 428, "SLOT", kLabel, 1);
    draw_psx_button(132, 'x');
    draw_text(156, 428, "LOAD", kLabel, 1);
    draw_psx_button(230, 's');
    draw_text(254, 428, "SAVE", kLabel, 1);
    draw_psx_button(328, 'o');
    draw_text(352, 428, "BACK", kLabel, 1);
    draw_text(32, 454, "KEYS: ARROWS SLOT  ENTER/L LOAD  SHIFT+ENTER/S SAVE  ESC BACK", kHint, 1);
    // Marks the panel as current; until the state or the slots change, further image requests
    // return it without reading the slots again.
    s_dirty = 1;
    ++s_redraws;
}

// Clears the pointer and the size along with the texture, so the next blit sees an empty cache and
// creates a new one.
void drop_texture(SDL_Texture** tex, int* w, int* h) {
    SDL_DestroyTexture(*tex);
    *tex = nullptr;
    *w = *h = 0;
}

// Gives the size in the coordinates that drawing uses: the logical presentation size if one is
// set, otherwise the output's pixels. The result is always positive, with 640x480 standing in when
// neither is known.
void target_size(SDL_Renderer* renderer, int* w, int* h) {
    int lw = 0, lh = 0;
    SDL_GetRenderLogicalPresentation(renderer, &lw, &lh, nullptr);
    if (lw > 0 && lh > 0) {
        *w = lw;
        *h = lh;
    } else if (!SDL_GetCurrentRenderOutputSize(renderer, w, h)) {
        *w = *h = 0;
    }
    if (*w <= 0) *w = 640;
    if (*h <= 0) *h = 480;
}

}  // namespace

extern "C" {

// Any nonzero open counts as 1 and the slot is clamped to 0 to 11; the clamped value is returned
// so that the caller can adopt it. Repeating the same state leaves the panel valid.
int psx_savestate_menu_set_state(int open, int slot) {
    const int32_t s = std::clamp(slot, 0, kSlots - 1);
    const int32_t o = open != 0 ? 1 : 0;
    if (o != s_open || s != s_selected) s_dirty = 0;
    s_open = o;
    s_selected = s;
    return s;
}

// Only marks the panel stale. The slots are read again at the next image request made while the
// menu is open.
void psx_savestate_menu_note_slots_changed(void) { s_dirty = 0; }

// Reports the open state, not whether the image changed, so it stays 1 for as long as the menu is
// up.
int psx_savestate_menu_needs_present(void) { return s_open; }

// Redraws lazily, here and nowhere else. The returned pointer refers to the static panel: the
// caller must not free it, and its contents change with the next redraw. While closed it returns 0
// and clears the outputs; any output may be null.
int psx_savestate_menu_overlay_image(const uint32_t** pixels, int* width, int* height) {
    if (!s_open) {
        if (pixels) *pixels = nullptr;
        if (width) *width = 0;
        if (height) *height = 0;
        return 0;
    }
    if (s_dirty == 0) redraw();
    if (pixels) *pixels = s_panel;
    if (width) *width = kW;
    if (height) *height = kH;
    return 1;
}

// Uploads the pixels into the caller's cached texture and draws it at the left edge, dst_top down.
// The source must be tightly packed, width pixels per row; a dst_w or dst_h of zero or less means
// the source size.
void sdl_blit_argb(SDL_Renderer* renderer, SDL_Texture** cache, int* cached_w, int* cached_h, const uint32_t* pixels,
                   int width, int height, int dst_top, int dst_w, int dst_h) {
    if (!renderer || !cache || !cached_w || !cached_h || !pixels || width <= 0 || height <= 0) return;
    // The texture is made anew only when its size changes. If creation fails the pointer stays
    // null, so the next call tries again even though the size was recorded.
    if (!*cache || *cached_w != width || *cached_h != height) {
        SDL_DestroyTexture(*cache);
        *cache = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        *cached_w = width;
        *cached_h = height;
        if (*cache) SDL_SetTextureBlendMode(*cache, SDL_BLENDMODE_BLEND);
    }
    if (!*cache) return;
    void* dst = nullptr;
    int pitch = 0;
    // Copies row by row because the texture's pitch is in bytes and may be larger than width * 4.
    // If the lock fails, the texture is still drawn with what it held before.
    if (SDL_LockTexture(*cache, nullptr, &dst, &pitch) && dst) {
        for (int y = 0; y < height; ++y)
            std::copy(pixels + (std::size_t)y * width, pixels + (std::size_t)(y + 1) * width,
                      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst) + (std::size_t)y * pitch));
        SDL_UnlockTexture(*cache);
    }
    const SDL_FRect rect = {0.0f, (float)dst_top, (float)(dst_w > 0 ? dst_w : width),
                            (float)(dst_h > 0 ? dst_h : height)};
    SDL_RenderTexture(renderer, *cache, nullptr, &rect);
}

// Call this while the renderer still exists: SDL destroys a renderer's textures together with it,
// and the pointers kept here would then dangle.
void host_osd_sdl_release(void) {
    drop_texture(&s_sdl_rw_tex, &s_sdl_rw_tw, &s_sdl_rw_th);
    drop_texture(&s_sdl_ssm_tex, &s_sdl_ssm_tw, &s_sdl_ssm_th);
    s_sdl_ren = nullptr;
}

void host_osd_draw_sdl(SDL_Renderer* renderer) {
    if (!renderer) return;
    if (renderer != s_sdl_ren) {
        drop_texture(&s_sdl_rw_tex, &s_sdl_rw_tw, &s_sdl_rw_th);
        drop_texture(&s_sdl_ssm_tex, &s_sdl_ssm_tw, &s_sdl_ssm_th);
        s_sdl_ren = renderer;
    }
    int tw = 0, th = 0;
    target_size(renderer, &tw, &th);
    const uint32_t* px = nullptr;
    int w = 0, h = 0;
    if (psx_rewind_overlay_image(&px, &w, &h) && px && w > 0 && h > 0) {
        // Scales the strip with the target, as if designed for a height of 480: h = 120 on a
        // target 1080 high gives 270. A result under 8 pixels (3840 / 480) is not used and the
        // strip keeps its own height. The 64-bit product avoids overflow.
        const int g = (int64_t)h * th >= 3840 ? (int)((int64_t)h * th / 480) : h;
        // The slide moves the strip up from the bottom edge: with g = 270 and th = 1080, 0 puts it
        // just below the target, 0.5 gives top = 945 and 1 gives 810. Adding 0.5 rounds to the
        // nearest pixel.
        const int top = th - (int)(psx_rewind_slide() * (float)g + 0.5f);
        sdl_blit_argb(renderer, &s_sdl_rw_tex, &s_sdl_rw_tw, &s_sdl_rw_th, px, w, h, top, tw, g);
    }
    // Drawn after the rewind strip, so the opaque menu covers it. The panel is stretched to the
    // full target, whatever its proportions.
    if (psx_savestate_menu_overlay_image(&px, &w, &h) && px) {
        target_size(renderer, &tw, &th);
        sdl_blit_argb(renderer, &s_sdl_ssm_tex, &s_sdl_ssm_tw, &s_sdl_ssm_th, px, w, h, 0, tw, th);
    }
}

}  // extern "C"

// Counts the redraws actually made since the start, so a caller can tell a reused panel from a
// rebuilt one; closing the menu does not reset it.
uint32_t psx_savestate_menu_redraw_count() { return s_redraws; }
