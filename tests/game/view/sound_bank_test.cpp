// The sound bank loader on the harness: the file loader, the SPU-memory
// release, the sample upload, VSync and the heap block release played; the
// calls in order, the sound address table, and the refusals (a failed load,
// an entry below its header's size or past the loaded length).
#include <array>
#include <cstring>

#include "view/view_fixture.h"

namespace game_test {
namespace {

constexpr u32 NAME = 0x801A0000u, HEAP = 0x80140000u, kTable = 0x8007FAB8u;
constexpr u32 kSpuFree = 0x80034CA8u, kUpload = 0x800144B0u, kVSync = 0x80029018u, kHeapFree = 0x800139F8u;

using Bytes = std::vector<u8>;

// A bank: entries (slot, offset, size) over a file of the given length.
Bytes bank(const std::vector<std::array<u32, 3>>& entries, u32 length) {
    Bytes b(length, 0x77);
    std::fill(b.begin(), b.begin() + 0x1200, 0);
    for (const auto& e : entries) {
        std::memcpy(&b[0x1000 + 8 * e[0]], &e[1], 4);
        std::memcpy(&b[0x1004 + 8 * e[0]], &e[2], 4);
    }
    return b;
}

class SoundBank : public ViewMachine {
protected:
    // The doubles: the load copies the file to HEAP (or gives -1), the upload
    // answers SPU addresses from `spu` in turn (0: no SPU memory).
    void doubles(const Bytes& file, bool fails = false, std::vector<u32> spu = {}) {
        fresh();
        answers = std::move(spu);
        play(kFileLoad, [this, file, fails](GameMachine&) {
            if (fails) {
                ctx.gpr[2] = 0xFFFFFFFFu;
                return;
            }
            put_bytes(HEAP, file);
            poke32(kLastSize, (u32)file.size());
            ctx.gpr[2] = HEAP;
        });
        play(kSpuFree, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kUpload, [this](GameMachine&) {
            ctx.gpr[2] = next < answers.size() ? answers[next] : 0x1010u * (next + 1);
            ++next;
        });
        play(kVSync, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kHeapFree, [this](GameMachine&) { ctx.gpr[2] = 0; });
        next = 0;
        for (u32 i = 0; i < 65; ++i) poke32(kTable + 4 * i, i == 5 ? 0x1234u : i == 9 ? 0x80005000u : 0);
    }
    std::string trace() const {
        std::string s;
        char b[64];
        for (const GuestCall& c : calls) {
            if (c.callee == kFileLoad || c.callee == kUpload)
                std::snprintf(b, sizeof b, "%08X(%X,%X) ", c.callee, c.a[0], c.a[1]);
            else
                std::snprintf(b, sizeof b, "%08X(%X) ", c.callee, c.a[0]);
            s += b;
        }
        return s;
    }
    std::vector<u32> answers;
    size_t next = 0;
};

TEST_F(SoundBank, EntriesUploadedReleasedAndRecorded) {
    // Slot 2 empty before; slot 5 holds a block; slot 9 a resident word.
    const Bytes file = bank({{2, 0x1200, 0x40}, {5, 0x1240, 0x30}, {9, 0x1270, 0x90}}, 0x1300);
    auto setup = [&] { doubles(file, false, {0x2000, 0, 0x3000}); };
    setup();
    poke_text(NAME, "SOUND.BNK");
    mark_saved();
    run(kSoundBank, {NAME, 0});
    EXPECT_TRUE(kept()) << "s0-s7, fp and sp kept";
    EXPECT_EQ(trace(),
              "8001034C(801A0000,0) 800144B0(80141200,40) 80029018(0) "
              "80034CA8(1234) 800144B0(80141240,30) 80029018(0) "
              "80034CA8(80005000) 800144B0(80141270,90) 80029018(0) 800139F8(80140000) ");
    EXPECT_EQ(ram32(kTable + 8), 0x2000u);
    EXPECT_EQ(ram32(kTable + 20), 0u) << "no SPU memory: 0";
    EXPECT_EQ(ram32(kTable + 36), 0x3000u) << "stored without bit 31";
    EXPECT_EQ(ram32(kTable + 4 * 64), 0u) << "only words 0-63";
    EXPECT_EQ(calls[0].a[2], 0u);
    EXPECT_EQ(calls[0].a[3], 0u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    every_block_end("sound bank", setup, [&] { run(kSoundBank, {NAME, 0}); },
                    [&] { return trace() + hex_bytes(kTable, 256); });
}

TEST_F(SoundBank, EmptyFailedAndOutOfFileEntries) {
    struct Case {
        Bytes file;
        bool fails;
        const char* want;
        const char* what;
    } cases[] = {
        {bank({}, 0x1200), false, "8001034C(801A0000,80150000) 800139F8(80140000) ", "all sizes 0: the file released"},
        {bank({}, 0x1200), true, "8001034C(801A0000,80150000) ", "a failed load: nothing more"},
        {bank({{3, 0x1200, 47}}, 0x1300), false, "8001034C(801A0000,80150000) 800139F8(80140000) ",
         "a size below the header"},
        {bank({{3, 0x1200, 0x101}}, 0x1300), false, "8001034C(801A0000,80150000) 800139F8(80140000) ",
         "one byte past the loaded length"},
        {bank({{3, 0xFFFFFF00u, 0x200}}, 0x1300), false, "8001034C(801A0000,80150000) 800139F8(80140000) ",
         "an offset that wraps"},
        {bank({{3, 0x1200, 0x100}}, 0x1300), false,
         "8001034C(801A0000,80150000) 800144B0(80141200,100) 80029018(0) 800139F8(80140000) ", "exactly to the end"},
    };
    for (const Case& c : cases) {
        doubles(c.file, c.fails);
        const auto before = bytes_at(kTable, 260);
        run(kSoundBank, {NAME, 0x80150000u});
        EXPECT_EQ(trace(), c.want) << c.what;
        if (std::string(c.want).find("800144B0") == std::string::npos)
            EXPECT_EQ(bytes_at(kTable, 260), before) << c.what << ": the table unchanged";
        else
            EXPECT_EQ(ram32(kTable + 12), 0x1010u) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
    }
}

}  // namespace
}  // namespace game_test
