// Console character output: the 32-byte buffer, its writes through the BIOS
// file-write wrapper (played here: the call and the bytes it was given are
// recorded), tab expansion and the newline's carriage return, the flush and
// the output-and-flush routine; every case also left at each block end.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// Characters go in through kPut or kPutFlush, collect in the guest buffer at kBuffer, and come out
// as strings in written when the guest calls the played kWrite. Two guest words, the count and the
// column, carry the state from one call to the next. The tests preset them with start(), run a
// list of characters or steps, and compare the words, the buffer and the writes.
constexpr u32 kPut = 0x800280ACu, kFlush = 0x800281A8u, kPutFlush = 0x800281E4u, kWrite = 0x80028FF8u;
constexpr u32 kColumn = 0x8007244Cu, kCount = 0x80072450u, kBuffer = 0x80094CB8u;

class ConsoleOutput : public GameMachine {
protected:
    std::vector<std::string> written;  // the bytes of each BIOS write
    void play_write() {
        play(kWrite, [this](GameMachine&) {
            std::string s;
            // The length comes from the guest, so it is capped before copying; 64 still shows a
            // write longer than the 32-byte buffer.
            const u32 n = ctx.gpr[6] <= 64 ? ctx.gpr[6] : 64;
            for (u32 i = 0; i < n; ++i) s.push_back((char)ram8(ctx.gpr[5] + i));
            written.push_back(s);
            // Reports the whole request as written.
            ctx.gpr[2] = ctx.gpr[6];
        });
    }
    void start(u32 count, u32 column, const std::string& waiting = "") {
        reset_game();
        // The setup is handed to every_block_end as well, so writes left from an earlier run must
        // not stay in the list.
        written.clear();
        play_write();
        poke32(kCount, count);
        poke32(kColumn, column);
        poke_bytes(kBuffer, std::vector<u8>(waiting.begin(), waiting.end()));
    }
    std::string buffer() const {
        std::string s;
        // A count above 32 gives an empty string here instead of bytes from behind the buffer.
        const u32 n = ram32(kCount) <= 32 ? ram32(kCount) : 0;
        for (u32 i = 0; i < n; ++i) s.push_back((char)ram8(kBuffer + i));
        return s;
    }
    std::string state() {
        std::ostringstream s;
        s << "count=" << ram32(kCount) << " column=" << ram32(kColumn) << " buffer=[" << buffer() << "] writes=";
        for (const std::string& w : written) s << "[" << w << "]";
        s << " s0=" << ctx.gpr[16] << " sp=" << std::hex << ctx.gpr[29];
        return s.str();
    }
};

TEST_F(ConsoleOutput, BufferedOutputCases) {
    struct Case {
        const char* what;
        u32 count, column;
        std::string waiting;
        std::vector<u32> puts;  // characters put through the buffered routine
        u32 count_after, column_after;
        std::string buffer_after;
        std::vector<std::string> writes;
    };
    const std::string full(32, 'x'), thirty_one(31, 'y'), thirty(30, 'z');
    // A full buffer is written when the next byte arrives, not when it fills: a tab at count 30
    // and column 6 stores two spaces, reaches 32 and writes nothing. A newline at count 31 stores
    // the carriage return as byte 32, and the line feed then forces the write and lands at index
    // 0. For A, tab, B, newline the count is 1 + 7 + 1 + 2 = 11.
    const Case cases[] = {
        {"the 33rd byte", 32, 0, full, {'!'}, 1, 1, "!", {full}},
        {"newline at count 31", 31, 4, thirty_one, {'\n'}, 1, 0, "\n", {thirty_one + "\r"}},
        {"tab at count 30, column 6", 30, 6, thirty, {'\t'}, 32, 8, thirty + "  ", {}},
        {"a carriage return keeps the column", 0, 3, "", {'\r'}, 1, 3, "\r", {}},
        {"a zero byte is stored", 0, 0, "", {0}, 1, 0, std::string(1, '\0'), {}},
        {"0x109 is a tab", 0, 5, "", {0x109}, 3, 8, "   ", {}},
        {"0x10A is a newline", 0, 5, "", {0x10A}, 2, 0, "\r\n", {}},
        {"A, tab, B, newline", 0, 0, "", {'A', '\t', 'B', '\n'}, 11, 0, "A       B\r\n", {}},
        {"a tab at a tab stop puts 8 spaces", 0, 8, "", {'\t'}, 8, 16, "        ", {}},
        {"a count above 32 is taken as 0", 40, 0, "", {'q'}, 1, 1, "q", {}},
        {"a negative count is taken as 0", (u32)-5, 0, "", {'q'}, 1, 1, "q", {}},
    };
    for (const Case& c : cases) {
        auto setup = [&] { start(c.count, c.column, c.waiting); };
        auto go = [&] {
            for (u32 ch : c.puts) run(kPut, {ch});
        };
        setup();
        go();
        EXPECT_EQ(ram32(kCount), c.count_after) << c.what;
        // After a tab v0 is 0, otherwise the new count. Only the low byte decides, so 0x109 counts
        // as a tab; with several characters the last call is the one checked.
        EXPECT_EQ(v0(), c.puts.back() == '\t' || (c.puts.back() & 0xFF) == 9 ? 0u : c.count_after) << c.what;
        EXPECT_EQ(ram32(kColumn), c.column_after) << c.what;
        EXPECT_EQ(buffer(), c.buffer_after) << c.what;
        EXPECT_EQ(written, c.writes) << c.what;
        for (const GuestCall& call : calls) {
            EXPECT_EQ(call.a[0], 1u) << c.what << ": descriptor 1";
            EXPECT_EQ(call.a[1], kBuffer) << c.what;
        }
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(ConsoleOutput, FlushAndOutputWithFlush) {
    struct Case {
        const char* what;
        u32 count, column;
        std::string waiting;
        std::vector<std::pair<u32, u32>> steps;  // routine, character
        std::vector<std::string> writes;
        u32 column_after;
    };
    // Into a full buffer, the output first writes the 32 waiting bytes and then the flush writes
    // the new one, giving two writes. A newline's two bytes join the waiting text in a single
    // write.
    const Case cases[] = {
        {"an empty flush makes no call", 0, 0, "", {{kFlush, 0}}, {}, 0},
        {"two flushes write once", 3, 0, "abc", {{kFlush, 0}, {kFlush, 0}}, {"abc"}, 0},
        {"output and flush of a tab at column 0", 0, 0, "", {{kPutFlush, '\t'}}, {"        "}, 8},
        {"output and flush of a newline", 2, 2, "ab", {{kPutFlush, '\n'}}, {"ab\r\n"}, 0},
        {"output and flush of a byte into a full buffer", 32, 1, std::string(32, 'w'), {{kPutFlush, 'e'}},
         {std::string(32, 'w'), "e"}, 2},
    };
    for (const Case& c : cases) {
        auto setup = [&] { start(c.count, c.column, c.waiting); };
        auto go = [&] {
            for (const auto& [fn, ch] : c.steps) run(fn, {ch});
        };
        setup();
        go();
        EXPECT_EQ(written, c.writes) << c.what;
        // Holds for each case, since their last step is a flush or an output with flush.
        EXPECT_EQ(ram32(kCount), 0u) << c.what;
        EXPECT_EQ(ram32(kColumn), c.column_after) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(ConsoleOutput, SavedRegistersAndStackAreKept) {
    start(0, 0);
    // Every register gets its own value, so a swap between two of them would show as well as a
    // loss.
    for (u32 r = 16; r <= 23; ++r) ctx.gpr[r] = 0x5000 + r;
    ctx.gpr[30] = 0x77;
    // Newline and tab are chosen because each stores more than one byte. The last flush finds the
    // buffer already emptied by the call before it, which covers the path without a write.
    run(kPut, {'\n'});
    run(kPutFlush, {'\t'});
    run(kFlush);
    for (u32 r = 16; r <= 23; ++r) EXPECT_EQ(ctx.gpr[r], 0x5000 + r) << "s" << r - 16;
    EXPECT_EQ(ctx.gpr[30], 0x77u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
}

}  // namespace
}  // namespace game_test
