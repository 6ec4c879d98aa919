// Texture and CLUT uploads and default environments on the harness: the VRAM
// image load played (it records the rectangle and the data address it is
// handed), the id routines and the video mode word run translated or played.
// Each case is re-entered at every block end.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kTexture = 0x8002D7B8u, kClut256 = 0x8002D8A8u, kClut16 = 0x8002D918u;
constexpr u32 kDrawDefaults = 0x8002D988u, kDispDefaults = 0x8002DA48u;
constexpr u32 kLoad = 0x8002AED0u, kTpage = 0x8002DA88u, kClutId = 0x8002DAC8u, kVideoMode = 0x80029E0Cu;
constexpr u32 kData = 0x80120000u, kRec = 0x80100000u;
// The 0x100 bytes from here end exactly at 0x801FFF00, the sp a run starts and ends with.
constexpr u32 kStackBelow = 0x801FFE00u;  // the frames the routines open below the harness's sp

class Uploads : public GameMachine {
protected:
    std::vector<u8> rect;  // the 8 bytes the load was handed
    u32 loaded_from = 0;

    // The stack below sp holds old bytes, as a real stack would.
    void start(u32 load_result) {
        reset_game();
        rect.clear();
        loaded_from = 0;
        put_bytes(kStackBelow, std::vector<u8>(0x100, 0xA5));
        // The rectangle is copied during the call, as it lies in the caller's stack frame, which
        // is closed once the routine returns.
        play(kLoad, [this, load_result](GameMachine&) {
            rect = bytes_at(ctx.gpr[4], 8);
            loaded_from = ctx.gpr[5];
            ctx.gpr[2] = load_result;
        });
        let_run(kTpage);
        let_run(kClutId);
        calls.clear();
    }
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s4=" << ctx.gpr[16] << "," << ctx.gpr[17] << ","
          << ctx.gpr[18] << "," << ctx.gpr[19] << "," << ctx.gpr[20] << " from=" << loaded_from << " rect=";
        for (u8 b : rect) s << (u32)b << ",";
        return s.str();
    }
    // Halfwords go low byte first, as the guest stores them. The parameters cut values to 16 bits,
    // so a width of -1 becomes 0xFF, 0xFF.
    static std::vector<u8> rect_bytes(u16 x, u16 y, u16 w, u16 h) {
        return {(u8)x, (u8)(x >> 8), (u8)y, (u8)(y >> 8), (u8)w, (u8)(w >> 8), (u8)h, (u8)(h >> 8)};
    }
};

// x goes in steps of 64 to bits 0 to 3, y's bit 8 to bit 4 and its bit 9 to bit 11, the rate to
// bits 5 and 6, the mode to bits 7 and 8. For mode 2, rate 3, x 960, y 768: 0x100 + 0x60 + 0x0F +
// 0x10 + 0x800 = 0x97F.
u32 tpage_id(u32 mode, u32 rate, u32 x, u32 y) {
    return ((mode & 3) << 7 | (rate & 3) << 5 | (y & 0x100) >> 4 | (x & 0x3FF) >> 6 | (y & 0x200) << 2) & 0xFFFF;
}

TEST_F(Uploads, TextureLoad) {
    struct Case {
        const char* what;
        u32 mode, rate, x, y, w, h;
        u16 vram_w;
        u32 load_result;
    };
    // The rectangle counts 16-bit VRAM units, so a 4-bit width is divided by 4 and an 8-bit one by
    // 2. Division rounds toward zero: -5 gives -1 and -2, where an arithmetic shift would give -2
    // and -3.
    const Case cases[] = {
        {"4-bit, 256 wide: 64", 0, 1, 640, 0, 256, 256, 64, 0},
        {"8-bit, 255 wide: 127", 1, 0, 704, 256, 255, 64, 127, 0},
        {"4-bit, 6 wide: truncated to 1", 0, 2, 320, 512, 6, 1, 1, 0},
        {"16-bit: width unchanged", 2, 3, 960, 768, 77, 5, 77, 0},
        {"4-bit, -5 wide: toward zero", 0, 0, 0, 0, (u32)-5, 2, (u16)-1, 0},
        {"8-bit, -5 wide: toward zero", 1, 0, 0, 0, (u32)-5, 2, (u16)-2, 0},
        {"the load's failure is ignored", 1, 1, 64, 0, 16, 16, 8, 0xFFFFFFFFu},
        // No such colour mode: a rectangle of width 0, never the stack's old bytes.
        {"mode 3 loads nothing", 3, 0, 0, 0, 64, 64, 0, 0},
        {"mode -1 loads nothing", 0xFFFFFFFFu, 0, 0, 0, 64, 64, 0, 0},
    };
    for (const Case& c : cases) {
        auto setup = [&] { start(c.load_result); };
        // The arguments from the fifth on, y, w and h, go on the stack.
        auto go = [&] { run(kTexture, {kData, c.mode, c.rate, c.x}, {c.y, c.w, c.h}); };
        setup();
        go();
        // The page id is built from the arguments as passed and is v0 even when the load returned
        // 0xFFFFFFFF. Mode -1 is cut to its low two bits there, so it gives the same bits as mode
        // 3.
        EXPECT_EQ(v0(), tpage_id(c.mode, c.rate, c.x, c.y)) << c.what;
        EXPECT_EQ(rect, rect_bytes((u16)c.x, (u16)c.y, c.vram_w, (u16)c.h)) << c.what;
        EXPECT_EQ(loaded_from, kData) << c.what;
        ASSERT_EQ(calls.size(), 2u) << c.what;
        EXPECT_EQ(calls[0].callee, kLoad) << c.what;
        EXPECT_EQ(calls[1].callee, kTpage) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(Uploads, ClutLoads) {
    struct Case {
        const char* what;
        u32 routine, x, y;
        u16 w;
        u32 id;
    };
    // The id is y << 6 | x >> 4: 496 << 6 = 0x7C00, and 32 << 6 | 1 = 0x0801. At y 1024 the shift
    // gives 0x10000, which the cut drops, leaving 48 >> 4 = 3.
    const Case cases[] = {
        {"256 entries at 0, 496", kClut256, 0, 496, 256, 0x7C00u},
        {"16 entries at 0, 496", kClut16, 0, 496, 16, 0x7C00u},
        {"16 entries at 16, 32", kClut16, 16, 32, 16, 0x0801u},
        {"256 entries at y 1024: id cut to 16 bits", kClut256, 48, 1024, 256, 3u},
    };
    for (const Case& c : cases) {
        // The load reports failure in each case here, and the id must come back all the same.
        auto setup = [&] { start(0xFFFFFFFFu); };
        auto go = [&] { run(c.routine, {kData, c.x, c.y}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.id) << c.what;
        EXPECT_EQ(rect, rect_bytes((u16)c.x, (u16)c.y, c.w, 1)) << c.what;
        EXPECT_EQ(loaded_from, kData) << c.what;
        ASSERT_EQ(calls.size(), 2u) << c.what;
        EXPECT_EQ(calls[1].callee, kClutId) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(Uploads, DefaultDrawEnvironment) {
    struct Case {
        u32 video_mode, h;
        u8 on_display;
    };
    // The flag is 1 up to a height of 256 in video mode 0 and 288 in mode 1, both inclusive. The
    // comparison is signed: -1 gives 1, where 0xFFFFFFFF unsigned would give 0.
    const Case cases[] = {
        {0, 240, 1}, {1, 240, 1}, {0, 256, 1}, {1, 256, 1}, {0, 288, 0}, {1, 288, 1},
        {0, 480, 0}, {1, 480, 0}, {0, 257, 0}, {1, 289, 0}, {0, (u32)-1, 1},
    };
    for (const Case& c : cases) {
        const std::string what = "video mode " + std::to_string(c.video_mode) + ", h " + std::to_string((int)c.h);
        auto setup = [&] {
            reset_game();
            play(kVideoMode, [&](GameMachine&) {
                // Nothing may be written before the mode word is read.
                EXPECT_EQ(bytes_at(kRec, 92), std::vector<u8>(92, 0x5A)) << what;
                ctx.gpr[2] = c.video_mode;
            });
            put_bytes(kRec, std::vector<u8>(92, 0x5A));
            calls.clear();
        };
        auto go = [&] { run(kDrawDefaults, {kRec, 0x12345140u, 0x000000F0u, 320}, {c.h}); };
        setup();
        go();
        // x comes in as 0x12345140 and only its low halfword is stored, here and again in the draw
        // offset.
        std::vector<u8> want = rect_bytes(0x5140, 0xF0, 320, (u16)c.h);
        for (u8 b : std::initializer_list<u8>{0x40, 0x51, 0xF0, 0x00}) want.push_back(b);           // draw offset
        for (int i = 0; i < 8; ++i) want.push_back(0);                    // texture window
        // Page 10 is the id of x 640, y 0 at mode and rate 0, since 640 >> 6 = 10.
        for (u8 b : std::initializer_list<u8>{10, 0, 1, c.on_display, 0, 0, 0, 0}) want.push_back(b);  // page, dither .. fill colour
        for (int i = 0x1C; i < 92; ++i) want.push_back(0x5A);             // the packet area is kept
        EXPECT_EQ(bytes_at(kRec, 92), want) << what;
        EXPECT_EQ(v0(), kRec) << what;
        ASSERT_EQ(calls.size(), 1u) << what;
        every_block_end(what, setup, go, [&] {
            std::ostringstream s;
            s << std::hex << v0() << " " << ctx.gpr[29] << " " << ctx.gpr[16] << " " << ctx.gpr[20] << " ";
            for (u8 b : bytes_at(kRec, 92)) s << (u32)b << ",";
            return s.str();
        });
    }
}

TEST_F(Uploads, DefaultDisplayEnvironment) {
    auto setup = [&] {
        reset_game();
        put_bytes(kRec, std::vector<u8>(24, 0xEE));
    };
    auto go = [&] { run(kDispDefaults, {kRec, 0x10000280u, 256, 0x140}, {0x1F0}); };
    setup();
    go();
    // The record is 8 + 12 = 20 bytes; the four fill bytes after it would show a write that ran
    // past its end. x is again cut to its low halfword, 0x280.
    std::vector<u8> want = rect_bytes(0x280, 256, 0x140, 0x1F0);
    for (int i = 0; i < 12; ++i) want.push_back(0);  // output area, interlace .. spare
    for (int i = 0; i < 4; ++i) want.push_back(0xEE);  // past the record
    EXPECT_EQ(bytes_at(kRec, 24), want);
    EXPECT_EQ(v0(), kRec);
    every_block_end("display defaults", setup, go, [&] {
        std::ostringstream s;
        s << std::hex << v0() << " ";
        for (u8 b : bytes_at(kRec, 24)) s << (u32)b << ",";
        return s.str();
    });
}

}  // namespace
}  // namespace game_test
