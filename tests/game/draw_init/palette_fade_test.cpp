// The palette fades through the dispatcher over the stand-in text with the
// GTE of the core: the work row at each upload (draw sync and the upload
// played) against the blend computed here, the lines uploaded, and every
// block end re-entered.
#include <sstream>

#include "draw_init/draw_fixture.h"

namespace game_test {
namespace {

constexpr u32 kAll = 0x80017E54u, kOne = 0x80018028u, kSync = 0x8002AC24u, kClut = 0x8002D8A8u;
constexpr u32 kMaster = 0x8007C140u, kWork = 0x800889D0u;

// Plays the draw sync and the palette upload, and keeps a copy of the row at each upload. The copy
// is needed because all rows pass through the one work row at kWork.
class Fade : public DrawMachine {
protected:
    struct Upload {
        u32 x, y;
        std::vector<u16> row;
    };
    std::vector<Upload> uploads;
    u32 syncs = 0;
    void fresh() {
        reset_game();
        uploads.clear();
        syncs = 0;
        for (u32 r = 0; r < 16; ++r)
            for (u32 i = 0; i < 256; ++i) poke16(kMaster + 0x200 * r + 2 * i, master(r, i));
        play(kSync, [this](GameMachine&) {
            ++syncs;
            ctx.gpr[2] = 0;
        });
        play(kClut, [this](GameMachine&) {
            // The current upload is not in the list yet, so the nth upload needs exactly n syncs;
            // a missing or a doubled sync both fail.
            EXPECT_EQ(syncs, uploads.size() + 1) << "a draw sync before every upload";
            Upload u{ctx.gpr[5], ctx.gpr[6], {}};
            for (u32 i = 0; i < 256; ++i) u.row.push_back(ram16(ctx.gpr[4] + 2 * i));
            EXPECT_EQ(ctx.gpr[4], kWork);
            uploads.push_back(u);
            // The palette id as the GPU takes it, y * 64 + x / 16: x 0 and y 0x1F5 give 0x7D40.
            ctx.gpr[2] = (ctx.gpr[6] << 6) | (ctx.gpr[5] >> 4);
        });
    }
    // Master colours: every channel value, bit 15 on every third entry.
    static u16 master(u32 r, u32 i) {
        const u32 c = (i * 0x1357u + r * 0x0BADu) & 0x7FFFu;
        return (u16)(c | (i % 3 == 0 ? 0x8000u : 0));
    }
    static u16 blend(u16 c, u32 target, s32 t) {
        // Widens the 5-bit channels to 8 bits with the low three bits zero. Red is the lowest
        // channel both here and in the 24-bit target, whose top byte is ignored.
        const s32 src[3] = {(c & 0x1F) << 3, (c >> 2) & 0xF8, (c >> 7) & 0xF8};
        const s32 tgt[3] = {(s32)(target & 0xFF), (s32)(target >> 8 & 0xFF), (s32)(target >> 16 & 0xFF)};
        u32 out[3];
        for (int k = 0; k < 3; ++k) {
            // The two products are shifted down separately, and this order matters. With t = 1000
            // and source and target both 8, the parts are 6 and 1, so 7 becomes 5-bit 0; adding
            // first would give 8 and then 1.
            s32 v = (((4096 - t) * src[k]) >> 12) + ((t * tgt[k]) >> 12);
            v = v > 32767 ? 32767 : v < -32768 ? -32768 : v;
            out[k] = (u32)v & 0xFF;
        }
        return (u16)((out[0] >> 3) | ((out[1] & 0xF8) << 2) | ((out[2] & 0xF8) << 7) | (c & 0x8000));
    }
    static std::vector<u16> expected(u32 r, u32 target, s32 t) {
        std::vector<u16> row;
        // Entry 0 is always 0, even though its master has bit 15 set.
        for (u32 i = 0; i < 256; ++i) row.push_back(i == 0 ? 0 : blend(master(r, i), target, t));
        return row;
    }
};

TEST_F(Fade, OneRowAtTheFactorsOfTheBlend) {
    const struct {
        u32 target;
        s32 t;
    } cases[] = {{0x00123456u, 0}, {0x00F8F8F8u, 4096}, {0xFF123456u, 4096}, {0x00405060u, 2048}, {0x0000FF00u, 1000}};
    for (const auto& c : cases) {
        fresh();
        go(kOne, {c.target, (u32)c.t, 5});
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(uploads[0].x, 0u);
        EXPECT_EQ(uploads[0].y, 0x1F5u);
        EXPECT_EQ(uploads[0].row, expected(5, c.target, c.t)) << std::hex << c.target << " " << std::dec << c.t;
    }
    // t = 0 reproduces the master (entry 0 becomes 0); t = 4096 gives the
    // target in 5 bits with each master's bit 15.
    fresh();
    go(kOne, {0x00ABCDEFu, 0, 9});
    for (u32 i = 1; i < 256; ++i) ASSERT_EQ(uploads[0].row[i], master(9, i)) << i;
    EXPECT_EQ(uploads[0].row[0], 0u);
    fresh();
    // F8, C8 and 18 shifted down by three give 0x1F, 0x19 and 0x03; the 7F on top must have no
    // effect.
    go(kOne, {0x7F18C8F8u, 4096, 9});
    for (u32 i = 1; i < 256; ++i)
        ASSERT_EQ(uploads[0].row[i], (u16)(0x1F | 0x19 << 5 | 0x03 << 10 | (master(9, i) & 0x8000))) << i;
    EXPECT_EQ(ram16(kMaster + 0x200 * 9 + 2), master(9, 1)) << "the master row only read";
}

TEST_F(Fade, AllRowsButZeroAndEleven) {
    fresh();
    go(kAll, {0x00204080u, 1500});
    std::ostringstream lines;
    for (const Upload& u : uploads) lines << std::hex << u.y << " ";
    // A line is 0x1F0 plus the master row, so these are the 13 rows 1 to 14 without 11. Neither
    // 1f0 nor 1ff is uploaded.
    EXPECT_EQ(lines.str(), "1f1 1f2 1f3 1f4 1f5 1f6 1f7 1f8 1f9 1fa 1fc 1fd 1fe ");
    for (const Upload& u : uploads) EXPECT_EQ(u.row, expected(u.y - 0x1F0, 0x00204080u, 1500)) << std::hex << u.y;
}

TEST_F(Fade, EveryBlockEndResumes) {
    // The stack pointer is included, so a run that leaves the stack unbalanced differs even when
    // its rows agree.
    auto rows = [&] {
        std::ostringstream s;
        for (const Upload& u : uploads) {
            s << u.y << ":";
            for (u16 v : u.row) s << v << ",";
        }
        return s.str() + " sp=" + std::to_string(ctx.gpr[29]);
    };
    every_block_end("one row", [&] { fresh(); }, [&] { go(kOne, {0x00336699u, 3000, 14}); }, rows);
    every_block_end("all rows", [&] { fresh(); }, [&] { go(kAll, {0x00336699u, 3000}); }, rows);
}

}  // namespace
}  // namespace game_test
