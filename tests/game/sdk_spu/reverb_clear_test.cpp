// The reverb work-area clear on the harness: the transfer commands and the
// event waits played and recorded, the overlap check translated.
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

constexpr u32 kClear = 0x80035F58u, kControl = 0x800340ACu, kWaitEvent = 0x800360F8u;
constexpr u32 kStarts = 0x8007A260u, kByIo = 0x80079CECu, kCallback = 0x80079D08u, kHandle = 0x80079C58u,
              kTable = 0x80079D38u;

class SpuReverbClear : public SoundMachine {
protected:
    // One transfer as the routine asks for it: the address arrives with command 2 and the size
    // with command 3. by_io and callback are the two guest words as they stood at command 2, so a
    // test can see what the clear had set them to while it worked.
    struct Chunk {
        u32 address, bytes, by_io, callback;
        bool operator==(const Chunk&) const = default;
    };
    std::vector<Chunk> chunks;
    u32 waits = 0;
    void prepare(u32 shift) {
        fresh({kReverbClearFn});
        // The setup is also handed to every_block_end, so records left from an earlier run must go
        // or chunks and waits would add up across runs.
        chunks.clear();
        waits = 0;
        poke32(0x80079CF8u, shift);
        poke32(kHandle, 0xF1000002u);
        play(kControl, [this](GameMachine&) {
            const u32 cmd = ctx.gpr[4];
            // Command 2 opens a chunk and command 3 completes it; chunks.back() relies on that
            // order.
            if (cmd == 2) chunks.push_back({ctx.gpr[5], 0, ram32(kByIo), ram32(kCallback)});
            if (cmd == 3) {
                EXPECT_EQ(ctx.gpr[5], 0x80079D40u) << "every chunk from the buffer's start";
                chunks.back().bytes = ctx.gpr[6];
            }
            ctx.gpr[2] = 0;
        });
        play(kWaitEvent, [this](GameMachine&) {
            EXPECT_EQ(ctx.gpr[4], 0xF1000002u);
            ++waits;
            ctx.gpr[2] = 1;
        });
    }
};

TEST_F(SpuReverbClear, Chunks) {
    struct Case {
        const char* what;
        u32 type, start, shift;
        std::vector<std::pair<u32, u32>> chunks;  // address, bytes
    };
    // An area runs from its start unit up to unit 0x10000, and the shift turns units into bytes.
    // Start 0xFF00 with shift 3 leaves 0x100 units, which is 0x800 bytes in two chunks of 0x400.
    // Shift 0 allows an odd size: 0x10000 - 0xFBFF = 0x401 leaves a second chunk of 1 byte. Type 0
    // does not use its table start 0x1234 and clears from unit 0xFFF0.
    const Case cases[] = {
        {"type 0: the last 16 units", 0, 0x1234, 3, {{0x7FF80, 0x80}}},
        {"0x400 bytes", 3, 0xFF80, 3, {{0x7FC00, 0x400}}},
        {"0x401 bytes", 4, 0xFBFF, 0, {{0xFBFF, 0x400}, {0xFFFF, 1}}},
        {"type 9 from 0xFF00", 9, 0xFF00, 3, {{0x7F800, 0x400}, {0x7FC00, 0x400}}},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            prepare(c.shift);
            poke32(kStarts + 4 * c.type, c.start);
            poke32(kTable, 0);
        };
        auto go = [&] { run(kClear, {c.type}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0u) << c.what;
        std::vector<std::pair<u32, u32>> got;
        for (const Chunk& k : chunks) got.push_back({k.address, k.bytes});
        EXPECT_EQ(got, c.chunks) << c.what;
        EXPECT_EQ(waits, c.chunks.size()) << c.what << ": one wait per chunk";
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
        every_block_end(c.what, setup, go, [&] {
            std::ostringstream s;
            for (const Chunk& k : chunks) s << std::hex << k.address << ":" << k.bytes << " ";
            return s.str() + state_text(0, 0);
        });
    }
}

TEST_F(SpuReverbClear, TransferStateHeldAndRestored) {
    struct Case {
        u32 by_io, callback;
    };
    // A by_io of 1 has to read 0 while chunks are sent and 1 again afterwards; 0 and 2 stay as
    // they are throughout. The callback word is zeroed for the duration whatever by_io holds.
    const Case cases[] = {{2, 0}, {1, 0}, {0, 0x80130000u}, {1, 0x80130000u}};
    for (const Case& c : cases) {
        prepare(3);
        poke32(kStarts + 4 * 5, 0xFF00);
        poke32(kTable, 0);
        poke32(kByIo, c.by_io);
        poke32(kCallback, c.callback);
        EXPECT_EQ(run(kClear, {5}), 0u);
        ASSERT_EQ(chunks.size(), 2u);
        for (const Chunk& k : chunks) {
            EXPECT_EQ(k.by_io, c.by_io == 1 ? 0u : c.by_io) << "during the clear";
            EXPECT_EQ(k.callback, 0u) << "no callback during the clear";
        }
        EXPECT_EQ(ram32(kByIo), c.by_io) << "afterwards";
        EXPECT_EQ(ram32(kCallback), c.callback);
    }
}

TEST_F(SpuReverbClear, Refusals) {
    struct Case {
        const char* what;
        u32 type;
        bool block_in_area;
    };
    const Case cases[] = {{"type 10", 10, false}, {"type -1", (u32)-1, false}, {"allocated memory in the area", 5, true}};
    for (const Case& c : cases) {
        prepare(3);
        poke32(kStarts + 4 * 5, 0xE000);
        // by_io 1 and a nonzero callback are the values a running clear would change, so finding
        // them intact shows that a refusal leaves the transfer state alone.
        poke32(kByIo, 1);
        poke32(kCallback, 0x80130000u);
        // Start 0xE000 with shift 3 puts the area at byte 0x70000, so the used block at 0x72000
        // lies inside it. The second record carries the tail flag 0x40000000 and ends the table.
        if (c.block_in_area) {
            poke32(0x80100000u, 0x72000);
            poke32(0x80100004u, 0x100);
            poke32(0x80100008u, 0x40072100u);
            poke32(0x8010000Cu, 0xDF00);
            poke32(kTable, 0x80100000u);
            poke32(0x80079D30u, 8);
        } else {
            poke32(kTable, 0);
        }
        EXPECT_EQ(run(kClear, {c.type}), 0xFFFFFFFFu) << c.what;
        EXPECT_TRUE(chunks.empty()) << c.what;
        EXPECT_EQ(waits, 0u);
        EXPECT_EQ(ram32(kByIo), 1u) << c.what;
        EXPECT_EQ(ram32(kCallback), 0x80130000u) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    }
}

}  // namespace
}  // namespace game_test
