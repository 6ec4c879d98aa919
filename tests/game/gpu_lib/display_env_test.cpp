// Display environment on the harness: the driver's write_gp1 slot, the video
// mode word and the trace routine played and recorded, the byte copy and the
// status read run translated. Cases as tables: the width classes, the
// heights, the change rules, the ranges and their clamps, the all-0xFF
// record, the trace, the get and the field parity; each case is re-entered
// at every block end.
#include <sstream>

#include "game_dispatch.h"
#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kPut = 0x8002B454u, kGet = 0x8002B94Cu, kParity = 0x8002B980u;
constexpr u32 kWriteGp1 = 0x8002C8A8u, kVideoMode = 0x80029E0Cu, kTrace = 0x80180000u;
constexpr u32 kLevel = 0x800742A2u, kTraceRoutine = 0x8007429Cu, kDispEnv = 0x8007430Cu;
constexpr u32 kRangeTable = 0x80074374u;
constexpr u32 kRec = 0x80100000u, kOut = 0x80100100u;

// Host-side picture of the guest record. The defaults describe a 320 by 240 display with a zero
// output area, which selects the standard ranges, so a case sets only the fields it is about.
struct Rec {
    s16 x = 0, y = 0, w = 320, h = 240;
    s16 ox = 0, oy = 0, ow = 0, oh = 0;
    u8 interlace = 0, depth24 = 0, vm = 0, spare = 0;
    // Serialises by hand, low byte first, so host padding and byte order play no part. Eight
    // halfwords fill offsets 0 to 15 and the four bytes follow, which puts vm at 0x12, where the
    // tests read it back.
    std::vector<u8> bytes() const {
        std::vector<u8> b;
        for (s16 v : {x, y, w, h, ox, oy, ow, oh}) b.push_back((u8)v), b.push_back((u8)((u16)v >> 8));
        for (u8 v : {interlace, depth24, vm, spare}) b.push_back(v);
        return b;
    }
};

// Start in bits 0 to 11, end in bits 12 to 23: 608 and 3168 (0x260 and 0xC60) give 0x06C60260.
u32 gp1_06(u32 x1, u32 x2) { return 0x06000000u | (x2 & 0xFFF) << 12 | (x1 & 0xFFF); }
// The vertical fields are 10 bits wide: 16 and 256 give 0x07040010.
u32 gp1_07(u32 y1, u32 y2) { return 0x07000000u | (y2 & 0x3FF) << 10 | (y1 & 0x3FF); }

class DispEnv : public GameMachine {
protected:
    u32 video_mode = 0;
    std::vector<u32> gp1;  // the words the write_gp1 slot was handed
    void start(u32 mode, u32 level = 0, u8 flag = 0) {
        reset_game();
        video_mode = mode;
        gp1.clear();
        // Register 4 is a0, the guest's first argument, which holds the complete command word.
        play(kWriteGp1, [this](GameMachine&) { gp1.push_back(ctx.gpr[4]); });
        play(kVideoMode, [this](GameMachine&) { ctx.gpr[2] = video_mode; });
        play(kTrace, [](GameMachine&) {});
        poke32(kTraceRoutine, kTrace);
        // Two neighbouring bytes: the trace level, and right after it the display flag that sets
        // 0x80 in the 08h word.
        poke_bytes(kLevel, {(u8)level, flag});
        put_bytes(kDispEnv, std::vector<u8>(20, 0xFF));  // as the library reset leaves it
        calls.clear();
    }
    // Clears gp1 and calls first, so that both describe this put alone even if setup has already
    // made another. Returns the guest's v0, which should be the record's address.
    u32 put(const Rec& r) {
        put_bytes(kRec, r.bytes());
        gp1.clear();
        calls.clear();
        return run(kPut, {kRec});
    }
    // Includes the record and the stored environment as well as the words written, since a put
    // changes all three.
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s2=" << ctx.gpr[16] << "," << ctx.gpr[17]
          << "," << ctx.gpr[18] << " gp1=";
        for (u32 w : gp1) s << w << ",";
        s << " rec=";
        for (u8 b : bytes_at(kRec, 20)) s << (u32)b << ",";
        s << " env=";
        for (u8 b : bytes_at(kDispEnv, 20)) s << (u32)b << ",";
        return s.str();
    }
};

TEST_F(DispEnv, WidthClassesPickTheModeBitsAndTheRangeEntry) {
    // Entries with their own values show which one the index picks; the
    // output area is zero, so x1 and x2 are the entry's first and last.
    struct Case {
        s16 w;
        u32 bits, index;
    };
    // Each pair straddles a limit: up to 280, 352, 400 and 560 the width belongs to the lower
    // class. The bits do not rise with the index, as class 2 has 0x40 and class 3 has 0x02. A
    // negative width falls into class 0, so the comparison is signed.
    const Case cases[] = {{280, 0x00, 0}, {281, 0x01, 1}, {352, 0x01, 1}, {353, 0x40, 2}, {400, 0x40, 2},
                          {401, 0x02, 3}, {560, 0x02, 3}, {561, 0x03, 4}, {-5, 0x00, 0}};
    for (const Case& c : cases) {
        for (u32 mode : {0u, 1u}) {
            auto setup = [&] {
                start(mode);
                // Ten entries, five for each video mode, with the first position in the low
                // halfword and the last in the high one.
                for (u32 e = 0; e < 10; ++e) poke32(kRangeTable + 4 * e, (700 + 10 * e) | (3000 + 10 * e) << 16);
            };
            Rec r;
            r.w = c.w;
            auto go = [&] { put(r); };
            setup();
            go();
            // Width 353 in mode 1 has class 2, so entry 1 * 5 + 2 = 7 applies, with the range 770
            // to 3070; its mode word is 0x08000048.
            const u32 e = mode * 5 + c.index;
            const std::string what = "w " + std::to_string(c.w) + " mode " + std::to_string(mode);
            const std::vector<u32> want = {0x05000000u, 0x08000000u | c.bits | (mode ? 0x08u : 0u),
                                           gp1_06(700 + 10 * e, 3000 + 10 * e), gp1_07(mode ? 19 : 16, mode ? 259 : 256)};
            EXPECT_EQ(gp1, want) << what;
            EXPECT_EQ(v0(), kRec) << what;
            // The put writes the video mode back into the caller's record, not only into the
            // stored environment.
            EXPECT_EQ(ram8(kRec + 0x12), mode) << what << ": video_mode as asked, never the marker";
            every_block_end(what, setup, go, [&] { return state(); });
        }
    }
}

TEST_F(DispEnv, HeightsFlagsAndVideoModeByte) {
    struct Case {
        const char* what;
        u32 mode;
        s16 h;
        u8 interlace, depth24, flag;
        u32 word;
    };
    // All rows keep the width of 320, so 0x01 is in every word. Too many lines add 0x24: 257 lines
    // on NTSC give 0x25, and 289 on PAL give 0x2D with the PAL bit 0x08. Interlace alone adds just
    // 0x20. Mode 2 shows two separate tests: any non-zero mode byte raises the limit to 288, but
    // only 1 sets the PAL bit. A depth24 of 7 still sets the single bit 0x10.
    const Case cases[] = {
        {"NTSC 256 lines", 0, 256, 0, 0, 0, 0x08000001u},
        {"NTSC 257 lines", 0, 257, 0, 0, 0, 0x08000025u},
        {"PAL 288 lines", 1, 288, 0, 0, 0, 0x08000009u},
        {"PAL 289 lines", 1, 289, 0, 0, 0, 0x0800002Du},
        {"mode word 0x101: its low byte 1 is PAL", 0x101, 289, 0, 0, 0, 0x0800002Du},
        {"mode byte 2: PAL limit without PAL timing", 2, 288, 0, 0, 0, 0x08000001u},
        {"interlace alone sets 0x20", 0, 240, 1, 0, 0, 0x08000021u},
        {"24-bit colour", 0, 240, 0, 7, 0, 0x08000011u},
        {"display flag", 0, 240, 0, 0, 1, 0x08000081u},
    };
    for (const Case& c : cases) {
        auto setup = [&] { start(c.mode, 0, c.flag); };
        Rec r;
        r.h = c.h;
        r.interlace = c.interlace;
        r.depth24 = c.depth24;
        auto go = [&] { put(r); };
        setup();
        go();
        // An assertion rather than an expectation, because the next line indexes gp1.
        ASSERT_EQ(gp1.size(), 4u) << c.what;
        EXPECT_EQ(gp1[1], c.word) << c.what;
        // Only the low byte of the mode word is kept, so 0x101 is stored as 1.
        EXPECT_EQ(ram8(kRec + 0x12), c.mode & 0xFF) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(DispEnv, RangesAndTheirClamps) {
    // 320 pixels (8 clocks a pixel), the stand-in's standard range: NTSC
    // 608-3168, PAL 628-3188.
    struct Case {
        const char* what;
        u32 mode;
        s16 ox, oy, ow, oh, w;
        u32 x1, x2, y1, y2;
    };
    // The offsets ox and oy shift the start, while ow is a scale in 256ths of the standard width
    // and oh a number of lines. Zero stands for the full width or for 240 lines.
    const Case cases[] = {
        {"NTSC zero output area", 0, 0, 0, 0, 0, 320, 608, 3168, 16, 256},
        {"PAL zero output area", 1, 0, 0, 0, 0, 320, 628, 3188, 19, 259},
        {"x 10 pixels right", 0, 10, 0, 0, 0, 320, 688, 3248, 16, 256},
        {"x2 clamped, NTSC", 0, 100, 0, 0, 0, 320, 1408, 3290, 16, 256},
        {"x2 clamped, PAL", 1, 100, 0, 0, 0, 320, 1428, 3260, 19, 259},
        {"x1 and x2 clamped, NTSC", 0, 400, 0, 0, 0, 320, 3250, 3290, 16, 256},
        {"x1 and x2 clamped, PAL", 1, 400, 0, 0, 0, 320, 3220, 3260, 19, 259},
        {"x1 below the minimum; x2 from x1 unclamped", 0, -20, 0, 0, 0, 320, 500, 3008, 16, 256},
        {"half the standard width", 0, 0, 0, 128, 0, 320, 608, 1888, 16, 256},
        {"width 1/256: x2 = x1 + 4c", 0, 0, 0, 1, 0, 320, 608, 640, 16, 256},
        {"width 1/256 at 256 pixels: 4c = 40", 1, 0, 0, 1, 0, 256, 628, 668, 19, 259},
        {"negative width scale", 0, 0, 0, -256, 0, 320, 608, 640, 16, 256},
        {"h 1: y2 = y1 + 2", 0, 0, 0, 0, 1, 320, 608, 3168, 16, 18},
        {"y -100: y1 clamped, y2 not", 0, 0, -100, 0, 0, 320, 608, 3168, 16, 156},
        {"y 300 NTSC: both clamped", 0, 0, 300, 0, 0, 320, 608, 3168, 257, 258},
        {"y 300 PAL: both clamped", 1, 0, 300, 0, 0, 320, 628, 3188, 303, 305},
        {"y2 = y1 + 2 past the maximum, no further clamp", 0, 0, 241, 0, 1, 320, 608, 3168, 257, 259},
        {"h 20", 1, 0, 4, 0, 20, 320, 628, 3188, 23, 43},
    };
    for (const Case& c : cases) {
        auto setup = [&] { start(c.mode); };
        Rec r;
        r.w = c.w;
        r.ox = c.ox, r.oy = c.oy, r.ow = c.ow, r.oh = c.oh;
        auto go = [&] { put(r); };
        setup();
        go();
        ASSERT_EQ(gp1.size(), 4u) << c.what;
        // With ox 10, x1 is 608 + 10 * 8 = 688 and x2 is 688 + 2560 = 3248. x2 is taken from x1
        // before its clamp: for ox -20, 448 is raised to 500, but x2 is 448 + 2560 = 3008. An end
        // too close to x1, or before it, becomes x1 + 4 clocks-per-pixel: a scale of 1 gives only
        // 10 clocks, so x2 is 608 + 32 = 640.
        EXPECT_EQ(gp1[2], gp1_06(c.x1, c.x2)) << c.what << std::hex << ": got " << gp1[2];
        // For oy -100 on NTSC, y1 would be -84 and is raised to 16, while y2 stays at -84 + 240 =
        // 156. The y1 + 2 minimum and the upper limit exclude each other: oy 241 with one line
        // gives 258, below 257 + 2, so y2 becomes 259 although the limit is 258; oy 300 gives 556,
        // which is cut to 258.
        EXPECT_EQ(gp1[3], gp1_07(c.y1, c.y2)) << c.what << std::hex << ": got " << gp1[3];
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

// The display start is written on every put. A change in the output area adds the two range words;
// a change in the display area or the trailing bytes adds the mode word too.
TEST_F(DispEnv, ChangeRulesAgainstTheLastRecordPut) {
    // A first put programs everything; the second put of each case shows
    // which words the change brings.
    struct Case {
        const char* what;
        std::function<void(Rec&)> change;
        std::vector<u32> kinds;  // the command bytes written by the second put
    };
    const Case cases[] = {
        {"the same record again", [](Rec&) {}, {0x05}},
        {"display_area.x", [](Rec& r) { r.x = 320; }, {0x05, 0x08, 0x06, 0x07}},
        {"display_area.y", [](Rec& r) { r.y = 256; }, {0x05, 0x08, 0x06, 0x07}},
        {"display_area.h", [](Rec& r) { r.h = 480; }, {0x05, 0x08, 0x06, 0x07}},
        {"interlace", [](Rec& r) { r.interlace = 1; }, {0x05, 0x08, 0x06, 0x07}},
        {"the spare byte", [](Rec& r) { r.spare = 9; }, {0x05, 0x08, 0x06, 0x07}},
        {"output_area.x", [](Rec& r) { r.ox = 4; }, {0x05, 0x06, 0x07}},
        {"output_area.h", [](Rec& r) { r.oh = 200; }, {0x05, 0x06, 0x07}},
    };
    for (const Case& c : cases) {
        Rec first;
        first.x = 0, first.y = 0;
        Rec second = first;
        second.vm = 0;  // as the first put leaves it in the record (NTSC)
        c.change(second);
        auto setup = [&] {
            // Resets the stored environment before the first put; otherwise the second put of an
            // earlier pass would still be the record compared against.
            start(0);
            put(first);
        };
        auto go = [&] { put(second); };
        setup();
        go();
        std::vector<u32> kinds;
        for (u32 w : gp1) kinds.push_back(w >> 24);
        EXPECT_EQ(kinds, c.kinds) << c.what;
        // The display start has y in bits 10 to 19 and x below it: y 256 gives 0x05040000, x 320
        // gives 0x05000140.
        EXPECT_EQ(gp1[0], 0x05000000u | ((u32)second.y & 0x3FF) << 10 | ((u32)second.x & 0x3FF)) << c.what;
        EXPECT_EQ(bytes_at(kDispEnv, 20), bytes_at(kRec, 20)) << c.what << ": disp_env is the record put";
        u32 mode_calls = 0;
        for (const GuestCall& k : calls) mode_calls += k.callee == kVideoMode;
        // The ranges and the mode word each ask for the video mode once: two calls when both are
        // written, one for the ranges alone, none for an unchanged record.
        EXPECT_EQ(mode_calls, c.kinds.size() == 4 ? 2u : c.kinds.size() == 3 ? 1u : 0u) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

// The stored environment is also all 0xFF after start(), so the record counts as unchanged and
// neither the mode nor the ranges are written.
TEST_F(DispEnv, AllFfRecordAfterTheResetWritesOnlyTheDisplayStart) {
    auto setup = [&] {
        start(1);
        put_bytes(kRec, std::vector<u8>(20, 0xFF));
        gp1.clear();
    };
    auto go = [&] { run(kPut, {kRec}); };
    setup();
    go();
    // Both coordinates are cut to 10 bits: 0x3FF << 10 | 0x3FF is 0xFFFFF.
    EXPECT_EQ(gp1, std::vector<u32>{0x050FFFFFu});
    EXPECT_EQ(bytes_at(kDispEnv, 20), std::vector<u8>(20, 0xFF));
    EXPECT_EQ(bytes_at(kRec, 20), std::vector<u8>(20, 0xFF)) << "the record's video_mode not written";
    for (const GuestCall& k : calls) EXPECT_NE(k.callee, kVideoMode);
    every_block_end("all 0xFF", setup, go, [&] { return state(); });
}

TEST_F(DispEnv, TraceComesFirstFromLevelTwo) {
    // As the level is a byte, 255 also proves an unsigned comparison with 2.
    for (u32 level : {0u, 1u, 2u, 255u}) {
        start(0, level);
        Rec r;
        put(r);
        ASSERT_FALSE(calls.empty());
        if (level >= 2) {
            EXPECT_EQ(calls[0].callee, kTrace) << level;
            EXPECT_EQ(calls[0].a[0], 0x8007B1F0u) << level;
            EXPECT_EQ(calls[0].a[1], kRec) << level;
            EXPECT_EQ(calls[1].callee, kWriteGp1) << level << ": the trace before GP1 05h";
        }
        u32 traces = 0;
        for (const GuestCall& k : calls) traces += k.callee == kTrace;
        EXPECT_EQ(traces, level >= 2 ? 1u : 0u) << level;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << "frame released";
    }
}

TEST_F(DispEnv, GetCopiesTheCurrentEnvironment) {
    start(0);
    // Four bytes more than the record, so that a copy running past its 20 bytes would overwrite
    // the 0x11 at offset 20.
    put_bytes(kOut, std::vector<u8>(24, 0x11));
    EXPECT_EQ(run(kGet, {kOut}), kOut);
    EXPECT_EQ(bytes_at(kOut, 20), std::vector<u8>(20, 0xFF)) << "before any put";
    Rec r;
    r.x = 64, r.oy = 8;
    put(r);
    // Only the output buffer is refilled: calling start() here would wipe the environment that the
    // put above has stored.
    auto setup = [&] { put_bytes(kOut, std::vector<u8>(24, 0x11)); };
    auto go = [&] { run(kGet, {kOut}); };
    setup();
    go();
    EXPECT_EQ(v0(), kOut);
    EXPECT_EQ(bytes_at(kOut, 20), bytes_at(kRec, 20));
    EXPECT_EQ(ram8(kOut + 20), 0x11u) << "20 bytes only";
    every_block_end("get", setup, go, [&] { return state() + " out=" + std::to_string(ram32(kOut)); });
}

TEST_F(DispEnv, FieldParityIsStatusBit31) {
    struct Case {
        u32 status, want;
    };
    // 0x7FFFFFFF sets every bit except 31 and must give 0, while 0x80000000 sets that bit alone
    // and must give exactly 1.
    for (const Case& c : {Case{0x80000000u, 1}, Case{0x7FFFFFFFu, 0}, Case{0x9C000000u, 1}, Case{0, 0}}) {
        auto setup = [&] {
            start(0);
            // Scripted again in each setup, so that every pass has its own status answer to read.
            g_mmio.answers[0x1F801814u] = {c.status};
        };
        auto go = [&] { run(kParity); };
        setup();
        go();
        EXPECT_EQ(v0(), c.want) << std::hex << c.status;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
        every_block_end("parity", setup, go, [&] { return state(); });
    }
}

}  // namespace
}  // namespace game_test
