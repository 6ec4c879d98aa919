// Sound banks run through the dispatcher over the stand-in text: the SPU
// library's allocation, release and table set-up run (on an allocation table
// of 128 records), its transfer routines, the data-file loader, the heap
// release, printf and the silencing played and recorded; every case also left
// at every block end.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// Runs the guest routines that upload, load and release SPU sounds, then checks the sound table,
// the recorded calls and the transferred bytes. A case calls fresh(), builds a bank in guest
// memory with entry() and counted(), starts a routine through go() and reads log, written,
// calls_to() or word(). The allocator executes for real, so the expected SPU addresses depend on
// what was loaded before. Guest state lasts from one go() to the next until fresh() is called
// again, which makes the order of loads within a scenario significant.
constexpr u32 kUpload = 0x800144B0u, kLoad = 0x80014688u, kRelease = 0x80014838u;
constexpr u32 kLoader = 0x8001034Cu, kHeapRelease = 0x800139F8u, kPrintf = 0x8002797Cu, kSilence = 0x800145D4u,
              kSpuAlloc = 0x800346D8u, kSpuFree = 0x80034CA8u, kAllocInit = 0x80034678u, kMode = 0x80036388u,
              kStart = 0x80036328u, kWrite = 0x800362C8u, kWait = 0x800363B8u, kMemset = 0x8002785Cu;
// kTable has one 32-bit word per sound id: 0 for no sound, otherwise its SPU address, with bit 31
// added for a resident sound.
constexpr u32 kGp = 0x8007B888u, kTable = 0x8007FAB8u, kMessage = 0x8007A6BCu, kUnitMask = 0x80079D00u;
constexpr u32 kBank = 0x80110000u;

// Two call lists are in use. log is filled by the recorders that fresh() installs, so it knows the
// played callees; calls also covers callees that execute, which is why kSpuFree is looked up
// there.
class SoundBank : public GameMachine {
protected:
    std::vector<GuestCall> log;
    std::vector<u32> loader_results;  // the loader's answers in turn (the last repeats)
    size_t loads = 0;
    std::vector<std::vector<u8>> written;  // the bytes of each data write

    // Starts a new scenario and may be called several times in a test. Banks, table words and
    // loader answers must be set after it. The ASSERT inside returns from this function, not from
    // the calling test.
    void fresh() {
        reset_game();
        log.clear();
        written.clear();
        loader_results = {kBank};
        loads = 0;
        poke32(kUnitMask, 7);
        let_run(kMemset);
        ctx.gpr[28] = kGp;
        // Called with run() directly, so gpr[28] has to be set on the line above; later runs get
        // it from go().
        ASSERT_EQ(run(kAllocInit, {128, 0x8008B498u}), 128u);
        auto rec = [this](u32 callee) {
            play(callee, [this, callee](GameMachine&) {
                log.push_back(GuestCall{callee, {ctx.gpr[4], ctx.gpr[5], ctx.gpr[6], ctx.gpr[7]}, {}});
                // The source bytes are copied during the call, because a later put_bytes may
                // overwrite the bank they came from.
                if (callee == kWrite) written.push_back(bytes_at(ctx.gpr[4], ctx.gpr[5]));
                ctx.gpr[2] = callee == kWrite ? ctx.gpr[5] : 0;
                // loads keeps counting while the index stops at the last answer: with four answers
                // the fourth call and later ones get the fourth. loader_results must hold at least
                // one element.
                if (callee == kLoader) ctx.gpr[2] = loader_results[std::min(loads++, loader_results.size() - 1)];
            });
        };
        for (u32 f : {kLoader, kHeapRelease, kPrintf, kSilence, kMode, kStart, kWrite, kWait}) rec(f);
        let_run(kSpuAlloc);
        let_run(kSpuFree);
        // Runs for real so that a load gets through to the allocator and the recorded transfer
        // calls.
        let_run(kUpload);
    }
    u32 go(u32 entry, std::vector<u32> args = {}) {
        ctx.gpr[28] = kGp;
        return run(entry, std::move(args));
    }
    // A bank entry: id, size, a 48-byte header of 0xHH and sample bytes.
    static std::vector<u8> entry(u32 id, u32 size, u8 fill) {
        std::vector<u8> e;
        for (u32 v : {id, size})
            for (int i = 0; i < 4; ++i) e.push_back((u8)(v >> (8 * i)));
        // size covers the header and the sample but not the id and size words, so an entry takes 8
        // + size bytes. Sample bytes wrap at 256: with fill 0x10 the first one, at i = 48, is
        // 0x40. A size below 48 gives header bytes alone.
        for (u32 i = 0; i < size; ++i) e.push_back(i < 48 ? 0xEE : (u8)(fill + i));
        return e;
    }
    // The count word is written as given and not taken from the entries, so a test can put a 0 in
    // front of a real entry.
    static std::vector<u8> counted(u32 count, std::vector<std::vector<u8>> entries) {
        std::vector<u8> b = {(u8)count, (u8)(count >> 8), (u8)(count >> 16), (u8)(count >> 24)};
        for (auto& e : entries) b.insert(b.end(), e.begin(), e.end());
        return b;
    }
    // Searches log, so a callee that executes instead of being played gives an empty result here.
    std::vector<GuestCall> of(u32 callee) const {
        std::vector<GuestCall> out;
        for (const GuestCall& c : log)
            if (c.callee == callee) out.push_back(c);
        return out;
    }
    std::vector<GuestCall> calls_to(u32 callee) const {
        std::vector<GuestCall> out;
        for (const GuestCall& c : calls)
            if (c.callee == callee) out.push_back(c);
        return out;
    }
    u32 word(u32 id) const { return ram32(kTable + 4 * id); }
    std::string trace() const {
        std::ostringstream s;
        s << std::hex;
        for (const GuestCall& c : log) s << c.callee << "(" << c.a[0] << "," << c.a[1] << "," << c.a[2] << ") ";
        return s.str();
    }
};

TEST_F(SoundBank, UploadWritesTheSampleAfterItsHeader) {
    fresh();
    put_bytes(kBank, entry(1, 48 + 32, 0x10));
    EXPECT_EQ(go(kUpload, {kBank + 8, 48 + 32}), 0x1010u);
    ASSERT_EQ(log.size(), 4u) << trace();
    EXPECT_EQ(log[0].callee, kMode);
    EXPECT_EQ(log[0].a[0], 1u) << "by the CPU through the data port";
    EXPECT_EQ(log[1].callee, kStart);
    EXPECT_EQ(log[1].a[0], 0x1010u);
    EXPECT_EQ(log[3].callee, kWait);
    ASSERT_EQ(of(kWrite).size(), 1u);
    EXPECT_EQ(of(kWrite)[0].a[0], kBank + 8 + 48);
    EXPECT_EQ(of(kWrite)[0].a[1], 32u);
    EXPECT_EQ(written[0], bytes_at(kBank + 8 + 48, 32));
    EXPECT_EQ(of(kWait).at(0).a[0], 1u);
    // Space is taken for the sample without its 48-byte header: 0x1010 + 32 is 0x1030.
    EXPECT_EQ(go(kUpload, {kBank + 8, 48 + 32}), 0x1030u) << "the next block";
    log.clear();
    // Less the header this asks for 0x7FFD0 bytes, more than the 0x80000 bytes of SPU memory have
    // left above the two earlier blocks.
    EXPECT_EQ(go(kUpload, {kBank + 8, 0x80000}), 0u) << "no SPU memory free";
    EXPECT_TRUE(log.empty()) << "nothing transferred";
}

TEST_F(SoundBank, CountWordAndCountArgument) {
    // Count word 0 from a file: nothing uploaded, the file's block released.
    fresh();
    put_bytes(kBank, counted(0, {entry(5, 64, 1)}));
    go(kLoad, {0x8007A000u, 0, 0, 0});
    ASSERT_EQ(of(kLoader).size(), 1u);
    EXPECT_EQ(of(kLoader)[0].a[0], 0x8007A000u);
    // The OR is 0 only if all three arguments are 0.
    EXPECT_EQ(of(kLoader)[0].a[1] | of(kLoader)[0].a[2] | of(kLoader)[0].a[3], 0u);
    EXPECT_TRUE(of(kWrite).empty());
    ASSERT_EQ(of(kHeapRelease).size(), 1u);
    EXPECT_EQ(of(kHeapRelease)[0].a[0], kBank);
    // The same bank as a buffer: not released.
    fresh();
    put_bytes(kBank, counted(0, {entry(5, 64, 1)}));
    go(kLoad, {0, kBank, 0, 0});
    EXPECT_TRUE(of(kLoader).empty());
    EXPECT_TRUE(of(kHeapRelease).empty());
    EXPECT_EQ(word(5), 0u);
    // A count argument of 2: two entries from the buffer's start, no count word.
    fresh();
    std::vector<u8> b = entry(20, 48 + 16, 0x30);
    for (auto& e : {entry(21, 48 + 16, 0x40), entry(22, 48 + 16, 0x50)}) b.insert(b.end(), e.begin(), e.end());
    put_bytes(kBank, b);
    // The arguments are the file name or 0, the buffer, the resident flag and the count. Here the
    // bank has no count word, so the first entry starts at kBank itself.
    go(kLoad, {0, kBank, 0, 2});
    EXPECT_EQ(word(20), 0x1010u);
    EXPECT_EQ(word(21), 0x1020u);
    EXPECT_EQ(word(22), 0u) << "only two";
    ASSERT_EQ(written.size(), 2u);
    // The offset skips the first entry (8 + 64), the second one's id and size (8) and its header
    // (48).
    EXPECT_EQ(written[1], bytes_at(kBank + 8 + 64 + 8 + 48, 16));
    // A negative count loads nothing.
    fresh();
    put_bytes(kBank, b);
    go(kLoad, {0, kBank, 0, 0xFFFFFFFFu});
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(word(20), 0u);
}

TEST_F(SoundBank, OddSizedEntryAndReplacedId) {
    fresh();
    put_bytes(kBank, counted(2, {entry(9, 0x1001, 0x60), entry(10, 48 + 8, 0x70)}));
    go(kLoad, {0, kBank, 1, 0});
    EXPECT_EQ(word(9), 0x80001010u) << "resident";
    // The first sample has 0x1001 - 48 = 0xFD1 bytes, which take up 0xFD8 when rounded up to a
    // multiple of 8; 0x1010 + 0xFD8 is 0x1FE8.
    EXPECT_EQ(word(10), 0x80001FE8u) << "the entry at an odd address read, behind 0xFD8 bytes";
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1], bytes_at(kBank + 4 + 8 + 0x1001 + 8 + 48, 8));

    // Id 7 twice: the first sound freed before the second upload, bit 31 dropped.
    fresh();
    put_bytes(kBank, counted(1, {entry(7, 48 + 0x100, 1)}));
    go(kLoad, {0, kBank, 1, 0});
    EXPECT_EQ(word(7), 0x80001010u);
    put_bytes(kBank, counted(1, {entry(7, 48 + 0x40, 2)}));
    // Drops the calls of the first load, so that the one release counted below belongs to the
    // second.
    calls.clear();
    go(kLoad, {0, kBank, 0, 0});
    const std::vector<GuestCall> frees = calls_to(kSpuFree);
    ASSERT_EQ(frees.size(), 1u);
    EXPECT_EQ(frees[0].a[0], 0x1010u) << "the address without its resident bit";
    EXPECT_EQ(word(7), 0x1010u) << "the freed memory reused, not resident";
}

TEST_F(SoundBank, GuardedEntries) {
    fresh();
    poke32(kTable + 4 * 300, 0x5A5A5A5Au);  // the word an id of 300 would index, past the table
    // A nonzero word beforehand lets the check below show that the short entry sets it to 0 and
    // does not merely leave it alone.
    poke32(kTable + 4 * 12, 0x1010u);
    put_bytes(kBank, counted(3, {entry(300, 48 + 16, 1), entry(12, 40, 2), entry(13, 48 + 16, 3)}));
    go(kLoad, {0, kBank, 0, 0});
    EXPECT_EQ(ram32(kTable + 4 * 300), 0x5A5A5A5Au) << "id 300: no table word written";
    EXPECT_EQ(word(12), 0u) << "size 40: no sample, the word 0";
    EXPECT_EQ(word(13), 0x1010u) << "the walk goes on with the next entry";
    ASSERT_EQ(written.size(), 1u) << "only id 13 uploaded";
    // Skipped entries still count in full: 4 for the count word, 72 for id 300, 48 for id 12, then
    // 8 and 48 to reach the sample of id 13.
    EXPECT_EQ(written[0], bytes_at(kBank + 4 + (8 + 64) + (8 + 40) + 8 + 48, 16));
}

TEST_F(SoundBank, FailedReads) {
    fresh();
    loader_results = {0xFFFFFFFFu};
    go(kLoad, {0x8007A000u, 0, 0, 0});
    // One first read and eight repeats, all answered with the failure value.
    EXPECT_EQ(of(kLoader).size(), 9u) << "eight more tries";
    ASSERT_EQ(of(kPrintf).size(), 1u);
    EXPECT_EQ(of(kPrintf)[0].a[0], kMessage);
    EXPECT_EQ(text_at(kMessage), "sound: no bank loaded\n");
    EXPECT_TRUE(of(kHeapRelease).empty());
    // A result of 0: the message at once; three failures then a bank: loaded.
    fresh();
    loader_results = {0};
    go(kLoad, {0x8007A000u, 0, 0, 0});
    EXPECT_EQ(of(kLoader).size(), 1u);
    EXPECT_EQ(of(kPrintf).size(), 1u);
    fresh();
    loader_results = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, kBank};
    put_bytes(kBank, counted(1, {entry(4, 48 + 16, 1)}));
    go(kLoad, {0x8007A000u, 0, 0, 0});
    EXPECT_EQ(of(kLoader).size(), 4u);
    EXPECT_TRUE(of(kPrintf).empty());
    EXPECT_EQ(word(4), 0x1010u);
    EXPECT_EQ(of(kHeapRelease).size(), 1u);
    // A buffer address of 0: the message.
    fresh();
    go(kLoad, {0, 0, 0, 0});
    EXPECT_EQ(of(kPrintf).size(), 1u);
}

TEST_F(SoundBank, ReleaseKeepsResidentSounds) {
    fresh();
    put_bytes(kBank, counted(1, {entry(3, 48 + 0x20, 1)}));
    go(kLoad, {0, kBank, 1, 0});
    put_bytes(kBank, counted(1, {entry(4, 48 + 0x20, 2)}));
    go(kLoad, {0, kBank, 0, 0});
    EXPECT_EQ(word(3), 0x80001010u);
    EXPECT_EQ(word(4), 0x1030u);
    log.clear();
    // Both lists are emptied, so log[0] and the release count below describe kRelease and not the
    // two loads before it.
    calls.clear();
    go(kRelease);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].callee, kSilence) << "silenced first";
    const std::vector<GuestCall> frees = calls_to(kSpuFree);
    ASSERT_EQ(frees.size(), 1u);
    EXPECT_EQ(frees[0].a[0], 0x1030u);
    EXPECT_EQ(word(3), 0x80001010u);
    EXPECT_EQ(word(4), 0u);
    put_bytes(kBank, counted(1, {entry(5, 48 + 0x20, 3)}));
    go(kLoad, {0, kBank, 0, 0});
    // The new sound has the size of the released one and gets the same address, while the resident
    // sound still occupies 0x1010.
    EXPECT_EQ(word(5), 0x1030u) << "its memory handed out again";
}

TEST_F(SoundBank, EveryBlockEndResumes) {
    const struct {
        const char* what;
        u32 entry;
        std::vector<u32> args;
        std::vector<u32> results;
    } cases[] = {
        {"load from a file", kLoad, {0x8007A000u, 0, 1, 0}, {0xFFFFFFFFu, kBank}},
        {"load, count 3", kLoad, {0, kBank + 4, 0, 3}, {kBank}},
        {"load failing", kLoad, {0x8007A000u, 0, 0, 0}, {0xFFFFFFFFu}},
        {"upload", kUpload, {kBank + 12, 64}, {kBank}},
        {"release", kRelease, {}, {kBank}},
    };
    for (const auto& c : cases) {
        auto setup = [&] {
            fresh();
            loader_results = c.results;
            // Covers three paths in one walk: a normal entry, an id past the table, and id 3 again
            // with a single sample byte (0x31 - 48), which replaces the first sound.
            put_bytes(kBank, counted(3, {entry(3, 64, 1), entry(300, 50, 2), entry(3, 0x31, 3)}));
            // One resident and one ordinary word, so that the release case meets both kinds.
            poke32(kTable + 4 * 8, 0x80001800u);
            poke32(kTable + 4 * 9, 0x1400u);
        };
        every_block_end(c.what, setup, [&] { go(c.entry, c.args); }, [&] {
            std::ostringstream s;
            s << trace() << std::hex;
            for (u32 id : {3u, 8u, 9u}) s << " " << word(id);
            // The stack pointer is part of the compared text, so a stack frame left unbalanced by
            // a resumed run would show.
            s << " sp=" << ctx.gpr[29];
            return s.str();
        });
    }
}

}  // namespace
}  // namespace game_test
