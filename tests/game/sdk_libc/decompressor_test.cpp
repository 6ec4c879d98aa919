// The control-byte decompressor: the dispatch loop's words run in the
// interpreter and hand each command to its case through the case's row; the
// edge cases of the stream format as a table, each also left at every block
// end and resumed.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// The two areas sit 0x30000 bytes apart, because history is also placed below kOut: the longest
// back reference reaches down 8194 bytes, to 0x8012DFFE, which is still well above the stream.
constexpr u32 kStream = 0x80100000u, kOut = 0x80130000u;

class Decompressor : public GameMachine {};

TEST_F(Decompressor, StreamFormat) {
    struct Case {
        // Expected output follows from the command byte: 0x01 to 0x3F copy that many literals, and
        // 0x6F repeats the last byte 0x0F + 3 = 18 times, which with the one literal gives 19
        // bytes.
        const char* what;
        std::vector<u8> stream;
        std::vector<u8> before;  // bytes just before the destination
        std::vector<u8> out;
    };
    std::vector<u8> lit63 = {0x3F};
    std::vector<u8> out63;
    for (int i = 0; i < 63; ++i) {
        // The values run from 1 to 187 without wrapping, so they all differ and a dropped or
        // doubled literal changes the output.
        lit63.push_back((u8)(i * 3 + 1));
        out63.push_back((u8)(i * 3 + 1));
    }
    lit63.push_back(0);
    const Case cases[] = {
        {"empty stream", {0x00}, {}, {}},
        {"one literal", {0x01, 0x41, 0x00}, {}, {0x41}},
        {"63 literals", lit63, {}, out63},
        {"byte progression", {0x02, 0x10, 0x20, 0x40, 0x00}, {}, {0x10, 0x20, 0x30, 0x40, 0x50}},
        {"byte progression wraps", {0x02, 0xF0, 0x00, 0x40, 0x00}, {}, {0xF0, 0x00, 0x10, 0x20, 0x30}},
        {"halfword progression", {0x04, 0x00, 0x01, 0x00, 0x02, 0x50, 0x00}, {},
         {0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04}},
        {"repeat the last byte 18 times", {0x01, 0x58, 0x6F, 0x00}, {}, std::vector<u8>(19, 0x58)},
        {"repeat the last pair", {0x02, 0x58, 0x59, 0x70, 0x00}, {}, {0x58, 0x59, 0x58, 0x59, 0x58, 0x59}},
        {"short back reference", {0x03, 'A', 'B', 'C', 0x80, 0x00}, {}, {'A', 'B', 'C', 'A', 'B', 'C'}},
        {"overlapping medium reference", {0x03, 'A', 'B', 'C', 0xC0, 0x00, 0x00}, {},
         {'A', 'B', 'C', 'A', 'B', 'C', 'A'}},
        {"repeat reads the byte before the destination", {0x62, 0x00}, {0x77}, {0x77, 0x77, 0x77, 0x77, 0x77}},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            reset_game();
            put_bytes(kStream, c.stream);
            // The bytes end right below the destination, so a repeat as the very first command has
            // a last byte to read.
            put_bytes(kOut - (u32)c.before.size(), c.before);
        };
        auto go = [&] { run(0x80027530u, {kStream, kOut}); };
        setup();
        go();
        EXPECT_EQ(v0(), (u32)c.out.size()) << c.what;
        // One byte more than the output is compared, and it must be 0, so a copy that runs one
        // byte too far is noticed.
        EXPECT_EQ(bytes_at(kOut, (u32)c.out.size() + 1), [&] {
            std::vector<u8> v = c.out;
            v.push_back(0);
            return v;
        }()) << c.what;
        EXPECT_EQ(ctx.gpr[4], kStream + (u32)c.stream.size() - 1) << c.what << ": a0 stays on the zero byte";
        EXPECT_EQ(ctx.gpr[5], kOut + (u32)c.out.size()) << c.what;
        every_block_end(c.what, setup, go, [&] {
            std::ostringstream s;
            s << std::hex << v0() << " " << ctx.gpr[4] << " " << ctx.gpr[5];
            // 300 bytes are more than the longest output of 63, so a resumed run that writes past
            // its end differs as well.
            for (u8 b : bytes_at(kOut, 300)) s << "," << (int)b;
            return s.str();
        });
    }
}

TEST_F(Decompressor, LongBackReferenceCopies260BytesFromDistance8194) {
    std::vector<u8> history(8194);
    // The step 7 is odd, so 256 neighbouring bytes all differ and a distance off by one gives
    // other data.
    for (size_t i = 0; i < history.size(); ++i) history[i] = (u8)(i * 7 + 3);
    put_bytes(kOut - 8194, history);
    // The last operand is the length less 5: 0xFF gives 260, where the 0 in the next test's 0xE0
    // command gives 5.
    put_bytes(kStream, {0xFF, 0xFF, 0xFF, 0x00});
    EXPECT_EQ(run(0x80027530u, {kStream, kOut}), 260u);
    EXPECT_EQ(ctx.gpr[4], kStream + 3) << "three stream bytes consumed";
    EXPECT_EQ(bytes_at(kOut, 260), std::vector<u8>(history.begin(), history.begin() + 260));
    EXPECT_EQ(ram8(kOut + 260), 0u);
}

TEST_F(Decompressor, EveryCaseIsEnteredThroughItsRow) {
    // One command of each case kind in one stream: the count covers them all.
    put_bytes(kStream, {0x04, 1, 2, 3, 4, 0x40, 0x50, 0x60, 0x70, 0x80, 0xC0, 0x02, 0xE0, 0x03, 0x00, 0x00});
    const u32 n = run(0x80027530u, {kStream, kOut});
    EXPECT_EQ(n, 4u + 3 + 4 + 3 + 4 + 3 + 4 + 5);
    // The byte progression 0x40 continues 1 2 3 4 with 5 6 7; the halfword progression 0x50 then
    // takes 0x0504 and 0x0706, a step of 0x0202, and adds 0x0908 and 0x0B0A, the bytes 8 to 11.
    EXPECT_EQ(bytes_at(kOut, 11), (std::vector<u8>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

}  // namespace
}  // namespace game_test
