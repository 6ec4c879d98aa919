// The game's file loader with its neighbours played: the sector callback, the
// CD-path load, the front end, the file directory load and the byte sum.
#include <algorithm>
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// Guest addresses of the routines the tests call through run. FrontEnd plays kCdLoad instead of
// running it, so there the front end meets a scripted back end.
constexpr u32 kCallback = 0x8001089Cu, kCdLoad = 0x80010A00u, kFront = 0x8001034Cu, kDirLoad = 0x80010698u,
              kDirLookup = 0x80010834u, kByteSum = 0x80010E7Cu;
// Routines the tests replace through play. In the handlers gpr[4] to gpr[7] are the MIPS argument
// registers a0 to a3 and gpr[2] is the return register v0.
constexpr u32 kSetReady = 0x80031DE8u, kTransfer = 0x800321E8u, kControl = 0x80031D18u, kCommand = 0x80032078u,
              kVsyncFn = 0x80029018u, kDrawSync = 0x8002AC24u, kErrText = 0x80015778u, kSearchFn = 0x8002EE88u,
              kAlloc = 0x8001386Cu, kFree = 0x800139F8u, kReadSetupFn = 0x8002F878u, kHostLoad = 0x80010190u;
// Guest variables the loader's routines share. kDone and kErrByte are neighbouring bytes, and
// kHead and kTail neighbouring little-endian halfwords, so plan can write each pair with one
// poke_bytes; a changed address here breaks that.
constexpr u32 kLastSize = 0x8007B8D8u, kPrepared = 0x8007B8F0u, kExpSum = 0x8007B91Cu, kDecode = 0x8007B924u,
              kCdReady = 0x8007B930u, kCdError = 0x8007B934u, kSource = 0x8007BA08u, kSumResult = 0x8007BA0Cu,
              kDone = 0x8007BA20u, kErrByte = 0x8007BA21u, kHead = 0x8007BA22u, kTail = 0x8007BA24u,
              kWhole = 0x8007BA28u, kDest = 0x8007BA2Cu, kTotal = 0x8007BA30u;
constexpr u32 kSectorBuf = 0x80088BD0u, kCdRec = 0x800828A8u, kPrepRec = 0x8007BDE8u, kDir = 0x8007FEB8u,
              kKey = 0x800721ACu, kName = 0x801A0000u, kBuf = 0x80100000u, kStatusAt = 0x801A0100u;

// The stand-in file the CD-path load reads in these tests.
std::vector<u8> file_bytes(u32 n) {
    std::vector<u8> f(n);
    // 13 * 2048 is a multiple of 256, so without the (i >> 11) * 7 term every sector would hold
    // the same bytes and a swapped or repeated sector would go unseen. With it, sector 0 starts
    // with 1 and sector 1 with 8.
    for (u32 i = 0; i < n; ++i) f[i] = (u8)(i * 13 + (i >> 11) * 7 + 1);
    return f;
}

// Runs the sector callback against a played drive: plan writes the request state and sets the
// drive's position, deliver raises the interrupts, and the played transfer hands out one sector of
// file per call. A test fills file before it delivers anything.
class Loader : public GameMachine {
protected:
    void SetUp() override {
        GameMachine::SetUp();
        play(kSetReady, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kVsyncFn, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kDrawSync, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kErrText, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kControl, [this](GameMachine&) { ctx.gpr[2] = 1; });
        play(kFree, [this](GameMachine&) { ctx.gpr[2] = 0; });
        // A fixed block address, so that a test can tell the release of the load's own block from
        // the release of a caller's buffer.
        play(kAlloc, [this](GameMachine&) { ctx.gpr[2] = 0x80140000u; });
        // Sector transfer: the drive's current sector of the file.
        play(kTransfer, [this](GameMachine&) {
            const u32 at = sector * 2048;
            std::vector<u8> s(2048, 0);
            // Bytes past the end of file stay 0, as in the padded last sector of a file on disc.
            for (u32 i = 0; i < 2048 && at + i < file.size(); ++i) s[i] = file[at + i];
            // a1 counts words, hence the * 4. It must not exceed 512, as the source holds a single
            // sector.
            poke_bytes(ctx.gpr[4], std::vector<u8>(s.begin(), s.begin() + ctx.gpr[5] * 4));
            // The position moves on with each transfer, so a callback that fetched a sector twice
            // or skipped one would place the wrong bytes from there on.
            ++sector;
            ctx.gpr[2] = 1;
        });
    }
    // The CD state for a request of count bytes from offset, as the load sets it.
    void plan(u32 offset, u32 count, u32 dest) {
        // The head is what remains of the first sector from the offset on. The outer % 2048 turns
        // a full 2048 into 0 when the offset lies on a sector boundary. For offset 0x1234 it is
        // 2048 - 0x234 = 0x5CC.
        const u32 head = (2048 - (offset & 0x7FF)) % 2048;
        // Head and tail go in as two halfwords, low byte first. With offset 0x1234 and count
        // 0x2000, 0x1A34 bytes follow the head, which gives a tail of 0x234 and three whole
        // sectors.
        poke_bytes(kHead, {(u8)head, (u8)(head >> 8), (u8)((count - head) & 0x7FF), (u8)(((count - head) & 0x7FF) >> 8)});
        // The shift is done on a signed value so that a request ending inside its first sector
        // gets a negative count: offset 100 and count 50 give 50 - 1948 = -1898, and -1898 >> 11
        // is -1.
        poke32(kWhole, (u32)((s32)(count - head) >> 11));
        poke32(kDest, dest);
        poke32(kTotal, count);
        // Clears the done byte and the error byte together; deliver takes no interrupt while
        // either is set.
        poke_bytes(kDone, {0, 0});
        sector = offset / 2048;
    }
    // Interrupts of type 1 until done (at most limit); how many were taken.
    u32 deliver(u32 limit) {
        u32 n = 0;
        // This status leaves the lid-open bit 0x10 clear, so the callback has no reason to raise
        // the error byte.
        poke_bytes(kStatusAt, {0x22});
        // The limit keeps a callback that never reports done from hanging the test; the count
        // returned then equals the limit and fails the comparison.
        while (n < limit && ram8(kDone) == 0 && ram8(kErrByte) == 0) {
            // The type carries a set bit above its low byte, so a callback that compared the whole
            // argument with 1 would take this interrupt for an error.
            run(kCallback, {0x101, kStatusAt});
            ++n;
        }
        return n;
    }
    std::vector<u8> file;
    // The sector the next transfer hands out, counted from the start of file; plan sets it from
    // the offset.
    u32 sector = 0;
};

TEST_F(Loader, SectorCallbackRequests) {
    file = file_bytes(20000);
    // interrupts is one for a head, one per whole sector and one for a tail: 0x1234+0x2000 takes 1
    // + 3 + 1 = 5. dest_after leaves the tail out, since the callback does not place it. In the
    // last case the pointer moves by the full head of 1948 although just 50 bytes were asked for.
    struct Case {
        u32 offset, count, interrupts, dest_after;
    } cases[] = {
        {0, 3 * 2048, 3, 3 * 2048},
        {0, 5000, 3, 4096},
        {100, 1948 + 2 * 2048 + 500, 4, 1948 + 4096},
        {100, 3000, 2, 1948},
        {0x1234, 0x2000, 5, 0x5CC + 3 * 2048},
        {100, 50, 1, 1948},
    };
    for (const Case& c : cases) {
        poke_bytes(kBuf, std::vector<u8>(0x3000, 0xEE));
        plan(c.offset, c.count, kBuf);
        calls.clear();
        EXPECT_EQ(deliver(10), c.interrupts) << c.offset << "+" << c.count;
        EXPECT_EQ(ram8(kDone), 1u);
        EXPECT_EQ(ram8(kErrByte), 0u);
        EXPECT_EQ(ram32(kDest), kBuf + c.dest_after) << c.offset << "+" << c.count;
        // What the load copies after the read: the tail from the sector buffer.
        const u32 tail = c.count < 2048 - (c.offset & 0x7FF) ? 0 : (c.count - (2048 - (c.offset & 0x7FF)) % 2048) & 0x7FF;
        // The tail is still in the sector buffer when the callback is done, so the test does the
        // load's last copy itself. For 0+5000 the pointer stands at 4096 and 904 bytes complete
        // the request.
        if (tail) poke_bytes(ram32(kDest), bytes_at(kSectorBuf, tail));
        EXPECT_EQ(bytes_at(kBuf, c.count),
                  std::vector<u8>(file.begin() + c.offset, file.begin() + c.offset + c.count))
            << c.offset << "+" << c.count;
        EXPECT_EQ(ram8(kBuf + c.count), 0xEEu) << c.offset << "+" << c.count << ": nothing past the request";
        EXPECT_EQ(calls.back().callee, kSetReady);
        EXPECT_EQ(calls.back().a[0], 0u) << "the callback removed itself";
    }
}

// Calls the callback directly instead of through deliver, because deliver raises just good
// interrupts and stops at the error byte.
TEST_F(Loader, SectorCallbackErrors) {
    file = file_bytes(8192);
    // Any type but 1: error byte, error word, nothing placed.
    for (u32 type : {5u, 2u, 0x305u}) {
        plan(0, 4096, kBuf);
        poke_bytes(kBuf, std::vector<u8>(16, 0xEE));
        // Zeroed on each pass, so that the 1 found afterwards was written by this call and not
        // left by the pass before.
        poke32(kCdError, 0);
        poke_bytes(kStatusAt, {0x02});
        calls.clear();
        run(kCallback, {type, kStatusAt});
        EXPECT_EQ(ram8(kErrByte), 1u) << type;
        EXPECT_EQ(ram32(kCdError), 1u) << type;
        EXPECT_EQ(ram8(kDone), 0u);
        EXPECT_EQ(bytes_at(kBuf, 16), std::vector<u8>(16, 0xEE));
        // A single call, the removal of the callback, also proves that no sector transfer was
        // made.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].callee, kSetReady);
    }
    // The lid-open bit on a data-ready interrupt: error byte, and the sector still placed.
    plan(0, 4096, kBuf);
    // 0x10 is the lid-open bit, here on top of the 0x02 that the passes above used without it. The
    // type is a good 1, so the error byte can come from the status alone.
    poke_bytes(kStatusAt, {0x12});
    run(kCallback, {1, kStatusAt});
    EXPECT_EQ(ram8(kErrByte), 1u);
    EXPECT_EQ(ram32(kDest), kBuf + 2048);
    EXPECT_EQ(bytes_at(kBuf, 2048), std::vector<u8>(file.begin(), file.begin() + 2048));
}

// Runs the CD-path load with commands, search and read set-up played. No sector is delivered: the
// played read set-up records the plan and sets the done byte, so the destination pointer stays at
// the start of the buffer and the tail is the one thing the load copies there.
class CdLoad : public Loader {
protected:
    void SetUp() override {
        Loader::SetUp();
        file = file_bytes(30000);
        // The drive: commands accepted with a good status; a seek sets the
        // sector; the read set-up runs the interrupts.
        play(kCommand, [this](GameMachine&) {
            commands.push_back(ctx.gpr[4]);
            // 0x15 is the seek command; its parameter is a position of three BCD bytes: minute,
            // second, frame.
            if (ctx.gpr[4] == 0x15) seek = bytes_at(ctx.gpr[5], 3);
            poke_bytes(ctx.gpr[6], {status});
            ctx.gpr[2] = accept;
        });
        play(kSearchFn, [this](GameMachine&) {
            ++searches;
            if (!found) {
                ctx.gpr[2] = 0;
                return;
            }
            // The file starts at 00:02:20, so the seek for offset 0x1234, in the file's sector 2,
            // must go to 00:02:22.
            poke_bytes(ctx.gpr[4], {0x00, 0x02, 0x20, 0x00});
            // The size word of the record. A load with count 0 takes its length from here, less
            // the offset.
            poke32(ctx.gpr[4] + 4, (u32)file.size());
            ctx.gpr[2] = 0x8009A988u;
        });
        // The read: the plan as the load left it, then done (the callback's
        // own cases are above; the whole road runs on the real controller).
        play(kReadSetupFn, [this](GameMachine&) {
            EXPECT_EQ(ctx.gpr[4], 0x80u);
            // Read at this moment because it is the state a real read would start from. Head and
            // tail are halfwords put together from their bytes, the whole-sector count a full
            // word.
            plan_seen = {ram8(kHead) | (u32)ram8(kHead + 1) << 8, ram32(kWhole), ram8(kTail) | (u32)ram8(kTail + 1) << 8};
            poke_bytes(kDone, {1});
            ctx.gpr[2] = 1;
        });
    }
    std::vector<u32> commands;
    std::vector<u8> seek;
    // status is what each played command writes to its result buffer and accept what it returns,
    // so that a refusal and a bad status can be told apart.
    u8 status = 0x02;
    u32 accept = 1, searches = 0;
    bool found = true;
    std::vector<u32> plan_seen;
};

// Checks how the load splits a request. For offset 4096 and count 0 it works on 30000 - 4096 =
// 25904 bytes, which make 12 whole sectors and a tail of 1328.
TEST_F(CdLoad, Plans) {
    poke_text(kName, "\\X;1");
    struct Case {
        u32 offset, count;
        std::vector<u32> plan;  // head, whole, tail
        std::vector<u8> seek;
    } cases[] = {
        {0x1234, 0x2000, {0x5CC, 3, 0x234}, {0x00, 0x02, 0x22}},
        {0, 3 * 2048, {0, 3, 0}, {0x00, 0x02, 0x20}},
        {4096, 0, {0, (30000 - 4096) / 2048, (30000 - 4096) % 2048}, {0x00, 0x02, 0x22}},
        {100, 50, {1948, 0xFFFFFFFFu, (u32)(50 - 1948) & 0x7FF}, {0x00, 0x02, 0x20}},
    };
    for (const Case& c : cases) {
        // The filler differs from the 0xEE guard in the destination, so the length of the tail
        // copy can be read off the buffer: 0x234 bytes of 0x3C for the first case, then 0xEE.
        poke_bytes(kSectorBuf, std::vector<u8>(2048, 0x3C));
        poke_bytes(kBuf, std::vector<u8>(0x8000, 0xEE));
        EXPECT_EQ(run(kCdLoad, {kName, c.offset, c.count, kBuf}), kBuf) << c.offset;
        EXPECT_EQ(plan_seen, c.plan) << c.offset;
        EXPECT_EQ(seek, c.seek) << c.offset;
        const u32 count = c.count ? c.count : 30000 - c.offset;
        EXPECT_EQ(ram32(kLastSize), count);
        EXPECT_EQ(ram32(kTotal), count);
        // The tail copied from the sector buffer to where the destination word
        // stands; none when the request ends inside its first sector (whole < 0).
        const u32 copied = (s32)c.plan[1] < 0 ? 0 : c.plan[2];
        EXPECT_EQ(bytes_at(kBuf, copied), std::vector<u8>(copied, 0x3C)) << c.offset;
        EXPECT_EQ(ram8(kBuf + copied), 0xEEu) << c.offset;
    }
}

TEST_F(CdLoad, SeekPositionCarries) {
    poke32(kPrepared, 1);
    // A position of 00:59:74 in BCD, then the size 0x8000 in little-endian order. Three sectors
    // on, frame 74 + 3 = 77 becomes 2 with a second carried, and second 60 becomes 0 with a minute
    // carried: 01:00:02.
    poke_bytes(kPrepRec, {0x00, 0x59, 0x74, 0x00, 0x00, 0x80, 0x00, 0x00});
    poke_text(kName, "");
    EXPECT_EQ(run(kCdLoad, {kName, 3 * 2048, 16, kBuf}), kBuf);
    EXPECT_EQ(seek, (std::vector<u8>{0x01, 0x00, 0x02}));
    EXPECT_EQ(searches, 0u) << "the prepared record, no search";
    // The load works on its own copy of the record, and neither copy takes on the advanced seek
    // position, so the prepared record can serve later loads.
    EXPECT_EQ(bytes_at(kCdRec, 8), bytes_at(kPrepRec, 8));
}

TEST_F(CdLoad, Failures) {
    poke_text(kName, "\\X;1");
    // Six failed searches: 0, no allocation, destination untouched.
    found = false;
    poke_bytes(kBuf, {0xEE, 0xEE});
    calls.clear();
    // Destination 0 asks the load to allocate a block itself, so the missing kAlloc call shows
    // that the search comes before the allocation.
    EXPECT_EQ(run(kCdLoad, {kName, 0, 0, 0}), 0u);
    EXPECT_EQ(searches, 6u);
    for (const GuestCall& c : calls) EXPECT_NE(c.callee, kAlloc);
    EXPECT_EQ(bytes_at(kBuf, 2), (std::vector<u8>{0xEE, 0xEE}));
    found = true;
    // A count of 0 or less after the file's size: 0 before any allocation or seek.
    commands.clear();
    calls.clear();
    // The offset lies past the 30000 bytes of the file, so the count works out as 30000 - 40000 =
    // -10000.
    EXPECT_EQ(run(kCdLoad, {kName, 40000, 0, 0}), 0u);
    for (const GuestCall& c : calls) EXPECT_NE(c.callee, kAlloc);
    // The mode command 0x0E was already sent by then; the seek 0x15 was not.
    EXPECT_EQ(commands, std::vector<u32>{0x0E});
    // A failed seek releases the block the load took, not a caller's.
    accept = 1;
    status = 0x02;
    play(kCommand, [this](GameMachine&) {
        // The seek alone gets a bad status while the mode command passes, so the load fails after
        // it has taken its block.
        poke_bytes(ctx.gpr[6], {(u8)(ctx.gpr[4] == 0x15 ? 0x01 : 0x02)});
        ctx.gpr[2] = 1;
    });
    for (u32 dest : {0u, kBuf}) {
        calls.clear();
        EXPECT_EQ(run(kCdLoad, {kName, 0, 100, dest}), 0u);
        u32 frees = 0;
        // Counts just releases of the address the played allocator returns. With kBuf as
        // destination that must be 0, as the buffer belongs to the caller.
        for (const GuestCall& c : calls) frees += c.callee == kFree && c.a[0] == 0x80140000u;
        EXPECT_EQ(frees, dest == 0 ? 1u : 0u);
    }
    // The mode command: refused or bad status fail; a bad status sets the error word.
    struct Mode {
        // The first row shows that a refusal with a good status fails the load but leaves the
        // error word 0; in the second, the bad status sets the word although the command was
        // refused as well.
        u32 accept;
        u8 status;
        u32 error;
    } modes[] = {{0, 0x02, 0}, {0, 0x10, 1}, {1, 0x04, 1}};
    for (const Mode& m : modes) {
        play(kCommand, [this, m](GameMachine&) {
            poke_bytes(ctx.gpr[6], {m.status});
            ctx.gpr[2] = m.accept;
        });
        EXPECT_EQ(run(kCdLoad, {kName, 0, 100, kBuf}), 0u);
        EXPECT_EQ(ram32(kCdError), m.error);
    }
}

TEST_F(CdLoad, StartUpOnceUntilItSucceeds) {
    u32 tries = 0;
    play(kControl, [&](GameMachine&) {
        ++tries;
        // The error word has to be 1 already while the start-up runs, before its outcome is known.
        EXPECT_EQ(ram32(kCdError), 1u);
        // Fails twice and then succeeds, so the load must repeat the start-up within a single call
        // and set kCdReady once it works.
        ctx.gpr[2] = tries >= 3 ? 1 : 0;
    });
    poke_text(kName, "\\X;1");
    ASSERT_EQ(run(kCdLoad, {kName, 0, 100, kBuf}), kBuf);
    EXPECT_EQ(tries, 3u);
    EXPECT_EQ(ram32(kCdReady), 1u);
    EXPECT_EQ(run(kCdLoad, {kName, 0, 100, kBuf}), kBuf);
    EXPECT_EQ(tries, 3u) << "not again";
}

// Runs the front end, the directory load, the lookup and the byte sum over a played CD-path load.
// That load returns bytes computed from the offset alone, so sum_of can give the matching
// directory sum without any file, and loads keeps the arguments it was called with.
class FrontEnd : public GameMachine {
protected:
    void SetUp() override {
        GameMachine::SetUp();
        for (u32 fn : {kVsyncFn, kDrawSync, kErrText, kFree}) play(fn, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kControl, [this](GameMachine&) { ctx.gpr[2] = 1; });
        play(kSearchFn, [this](GameMachine&) { ctx.gpr[2] = 0x8009A988u; });
        // The back end: data bytes at the destination (or a block), the size
        // (at most 512 bytes; with skew the first load's first byte is off by one).
        play(kCdLoad, [this](GameMachine&) {
            loads.push_back({ctx.gpr[5], ctx.gpr[6], ctx.gpr[7]});
            if (fail) {
                ctx.gpr[2] = 0;
                return;
            }
            // The entry for this call is already in loads, so the first block is 0x80141000 and
            // the 31st 0x8015F000, still below the name at 0x801A0000. Separate blocks keep one
            // try from overwriting another's data.
            const u32 dest = ctx.gpr[7] ? ctx.gpr[7] : 0x80140000u + 0x1000 * (u32)loads.size();
            const u32 n = ctx.gpr[6] ? std::min(ctx.gpr[6], 512u) : 64;
            std::vector<u8> d(n);
            for (u32 i = 0; i < n; ++i) d[i] = (u8)(ctx.gpr[5] + i);
            // Flipping the lowest bit changes the byte sum by exactly 1, enough for the front end
            // to reject the first try.
            if (skew && loads.size() == 1) d[0] ^= 1;
            poke_bytes(dest, d);
            poke32(kLastSize, n);
            ctx.gpr[2] = dest;
        });
    }
    // Builds the directory in guest RAM from 40-byte entries: name at 0, size at 0x1C, offset at
    // 0x20, byte sum at 0x24. A name with its end must fit in 28 bytes, and 0x2990 bytes hold 266
    // entries. Clearing the area first removes entries of an earlier table.
    void directory(const std::vector<std::tuple<std::string, u32, u32, u32>>& entries) {
        poke_bytes(kDir, std::vector<u8>(0x2990, 0));
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& [name, size, offset, sum] = entries[i];
            poke_text(kDir + 40 * (u32)i, name);
            poke32(kDir + 40 * (u32)i + 0x1C, size);
            poke32(kDir + 40 * (u32)i + 0x20, offset);
            poke32(kDir + 40 * (u32)i + 0x24, sum);
        }
        // Makes the front end look names up in the directory; with 0 it passes name, offset and
        // count straight to the load.
        poke32(kPrepared, 1);
    }
    static u32 sum_of(u32 offset, u32 n) {
        u32 s = 0;
        // Each term is cut to a byte before it is added, just as the played load stores it. The
        // result holds for up to 512 bytes, the most that load writes.
        for (u32 i = 0; i < n; ++i) s += (u8)(offset + i);
        return s;
    }
    u32 err_texts() const {
        u32 n = 0;
        for (const GuestCall& c : calls) n += c.callee == kErrText;
        return n;
    }
    std::vector<std::vector<u32>> loads;
    bool fail = false, skew = false;
};

TEST_F(FrontEnd, DirectoryLoads) {
    // B.BIN's sum can never match: 40 bytes add up to at most 40 * 255 = 10200, below 12345. That
    // makes it the entry for the rejected loads further down.
    directory({{"A.BIN", 100, 0x2990, sum_of(0x2990, 100)}, {"B.BIN", 40, 0x3000, 12345},
               {"A.BIN", 7, 0x5000, 0}});
    poke_text(kName, "A.BIN");
    EXPECT_EQ(run(kFront, {kName, kBuf, 0, 0}), kBuf);
    EXPECT_EQ(loads, (std::vector<std::vector<u32>>{{0x2990, 100, kBuf}})) << "the first of two equal names";
    EXPECT_EQ(ram32(kSumResult), 1u);
    // A caller's count: no size, no sum, the offset still moved, the expected sum written.
    loads.clear();
    poke_text(kName, "B.BIN");
    // The caller's offset is added to the entry's, 0x3000 + 4 = 0x3004, and the load succeeds in
    // spite of the wrong sum because a caller's count skips the check.
    EXPECT_EQ(run(kFront, {kName, kBuf, 4, 10}), kBuf);
    EXPECT_EQ(loads, (std::vector<std::vector<u32>>{{0x3004, 10, kBuf}}));
    EXPECT_EQ(ram32(kExpSum), 12345u);
    // A wrong sum: 31 tries, one error text, -1; blocks of rejected tries released.
    loads.clear();
    calls.clear();
    // With destination 0 each try gets a new block, so the 31 rejected tries must give 31
    // releases.
    EXPECT_EQ(run(kFront, {kName, 0, 0, 0}), 0xFFFFFFFFu);
    EXPECT_EQ(loads.size(), 31u);
    EXPECT_EQ(err_texts(), 1u);
    u32 frees = 0;
    for (const GuestCall& c : calls) frees += c.callee == kFree;
    EXPECT_EQ(frees, 31u);
    EXPECT_EQ(ram32(kSumResult), 0u);
    // An unknown name: the error text, -1, no load.
    loads.clear();
    calls.clear();
    // The lookup is case-sensitive, so A.BIN in the directory does not match.
    poke_text(kName, "a.bin");
    EXPECT_EQ(run(kFront, {kName, kBuf, 0, 0}), 0xFFFFFFFFu);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(err_texts(), 1u);
    EXPECT_EQ(calls.back().a[3], kName);
}

TEST_F(FrontEnd, WithoutTheDirectoryAndDeadDrive) {
    poke32(kPrepared, 0);
    poke_text(kName, "\\X;1");
    EXPECT_EQ(run(kFront, {kName, kBuf, 7, 9}), kBuf);
    EXPECT_EQ(loads, (std::vector<std::vector<u32>>{{7, 9, kBuf}}));
    // A dead drive: every failed try counts, the restart failing too.
    play(kControl, [this](GameMachine&) { ctx.gpr[2] = 0; });
    fail = true;
    loads.clear();
    calls.clear();
    EXPECT_EQ(run(kFront, {kName, kBuf, 0, 0}), 0xFFFFFFFFu);
    EXPECT_EQ(loads.size(), 31u);
    EXPECT_EQ(err_texts(), 1u);
    // The development-host path.
    poke32(kSource, 1);
    play(kHostLoad, [this](GameMachine&) { ctx.gpr[2] = 0; });
    calls.clear();
    EXPECT_EQ(run(kFront, {kName, kBuf, 0, 0}), 0xFFFFFFFFu);
    u32 host = 0;
    for (const GuestCall& c : calls) host += c.callee == kHostLoad;
    EXPECT_EQ(host, 31u);
}

TEST_F(FrontEnd, Decoding) {
    // The sum is that of the bytes as loaded, so the load passes only if the front end adds them
    // up before it decodes them.
    directory({{"C.BIN", 301, 0, sum_of(0, 301)}});
    poke32(kDecode, 1);
    poke_text(kName, "C.BIN");
    ASSERT_EQ(run(kFront, {kName, kBuf, 0, 0}), kBuf);
    const std::vector<u8> key = bytes_at(kKey, 32);
    // The loaded byte is the low byte of i, so subtracting i again leaves minus the key byte.
    // Index 33 shows the 32-byte key wrapping round to key[1], and 300 is the last byte of the
    // odd-sized file.
    for (u32 i : {0u, 33u, 300u})
        EXPECT_EQ(ram8(kBuf + i), (u8)((u8)i - key[i & 31] - i)) << i;
}

TEST_F(FrontEnd, FileDirectoryLoad) {
    poke_text(kName, "\\DATA\\GAME.DAT;1");
    u32 failures = 2;
    play(kCdLoad, [&](GameMachine&) {
        // kPrepared is recorded along with the arguments: the test sets it to 1 beforehand, and
        // the 0 expected in each entry shows that the load clears it before its first try and sets
        // it again after success.
        loads.push_back({ctx.gpr[4], ctx.gpr[5], ctx.gpr[6], ctx.gpr[7], ram32(kPrepared)});
        if (failures > 0) {
            --failures;
            ctx.gpr[2] = 0;
            return;
        }
        poke32(kLastSize, ctx.gpr[6]);
        ctx.gpr[2] = ctx.gpr[7];
    });
    poke32(kPrepared, 1);
    EXPECT_EQ(run(kDirLoad, {kName}), kDir);
    ASSERT_EQ(loads.size(), 3u);
    for (const auto& l : loads) EXPECT_EQ(l, (std::vector<u32>{kName, 0, 0x2990, kDir, 0}));
    EXPECT_EQ(ram32(kPrepared), 1u);
    bool searched = false;
    for (const GuestCall& c : calls) searched |= c.callee == kSearchFn && c.a[0] == kPrepRec && c.a[1] == 0x8007F920u;
    EXPECT_TRUE(searched);
    // 33 failures: the error text before the 32nd and 33rd tries.
    failures = 33;
    loads.clear();
    calls.clear();
    EXPECT_EQ(run(kDirLoad, {kName}), kDir);
    // 33 failures and the success. Unlike the front end, the directory load does not give up after
    // 31 tries.
    EXPECT_EQ(loads.size(), 34u);
    EXPECT_EQ(err_texts(), 3u);
    // A failed restart or search shows the load message and does not change the result.
    play(kControl, [this](GameMachine&) { ctx.gpr[2] = 0; });
    play(kSearchFn, [this](GameMachine&) { ctx.gpr[2] = 0; });
    calls.clear();
    EXPECT_EQ(run(kDirLoad, {kName}), kDir);
    u32 msgs = 0;
    for (const GuestCall& c : calls) msgs += c.callee == kErrText && c.a[3] == 0x8007F930u;
    // One message for the failed restart and one for the failed search.
    EXPECT_EQ(msgs, 2u);
}

TEST_F(FrontEnd, ByteSumAndLookup) {
    // v is 0 for a matching sum and 1 otherwise. The count is signed, so -1 adds nothing; bytes
    // are unsigned, so four 0xFF give 1020 and not -4; and the sum is wider than a byte, as 256
    // ones give 256.
    struct Case {
        std::vector<u8> bytes;
        s32 count;
        u32 expected, v;
    } cases[] = {
        {{}, 0, 0, 0},
        {{}, 0, 5, 1},
        {{1, 2}, -1, 0, 0},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 4, 1020, 0},
        {std::vector<u8>(256, 1), 256, 256, 0},
        {std::vector<u8>(256, 1), 256, 0, 1},
    };
    for (const Case& c : cases) {
        poke_bytes(kBuf, c.bytes);
        EXPECT_EQ(run(kByteSum, {c.expected, kBuf, (u32)c.count}), c.v) << c.count << " " << c.expected;
    }
    std::vector<std::tuple<std::string, u32, u32, u32>> entries;
    // Four entries more than the lookup goes through: F255 is found at index 255, while F256 is in
    // the table and still gives -1.
    for (u32 i = 0; i < 260; ++i) entries.push_back({"F" + std::to_string(i), 1, 0, 0});
    directory(entries);
    for (auto [name, want] : std::vector<std::pair<std::string, u32>>{{"F0", 0}, {"F255", 255}, {"F256", 0xFFFFFFFFu},
                                                                       {"f0", 0xFFFFFFFFu}}) {
        poke_text(kName, name);
        EXPECT_EQ(run(kDirLookup, {kName}), want) << name;
    }
}

TEST_F(FrontEnd, ResumeCases) {
    // Gathers the outcome in one string, with the number of loads in it, which is why the set-ups
    // that follow clear loads first.
    auto state = [this] {
        std::ostringstream o;
        o << std::hex << v0() << ' ' << ram32(kLastSize) << ' ' << ram32(kSumResult) << ' ' << ram32(kPrepared) << ' '
          << loads.size() << ' ';
        for (u8 b : bytes_at(kBuf, 40)) o << (int)b << ',';
        return o.str();
    };
    poke_text(kName, "C.BIN");
    for (u32 decode : {0u, 1u}) {
        every_block_end("front end", [&] {
            loads.clear();
            directory({{"X", 1, 0, 0}, {"C.BIN", 40, 0, sum_of(0, 40)}});
            poke32(kDecode, decode);
        }, [&] { run(kFront, {kName, kBuf, 0, 0}); }, state);
    }
    skew = true;  // the first load's sum is wrong, the second's right
    every_block_end("front end, wrong sum once", [&] {
        loads.clear();
        // The sum is 0 + 1 + 2 + 3 = 6. The skewed first load adds up to 7 and is rejected, the
        // second passes. The skew applies just while loads holds one entry, so this set-up depends
        // on the clear above it.
        directory({{"C.BIN", 4, 0, sum_of(0, 4)}});
    }, [&] { run(kFront, {kName, 0, 0, 0}); }, state);
    skew = false;
    every_block_end("directory load", [&] { loads.clear(); poke32(kDecode, 1); },
                    [&] { run(kDirLoad, {kName}); }, state);
    every_block_end("lookup", [&] { directory({{"A", 1, 0, 0}, {"C.BIN", 1, 0, 0}}); },
                    [&] { run(kDirLookup, {kName}); }, state);
    every_block_end("byte sum", [&] { poke_bytes(kBuf, {1, 2, 3}); }, [&] { run(kByteSum, {6, kBuf, 3}); }, state);
}

TEST_F(CdLoad, ResumeCases) {
    auto state = [this] {
        std::ostringstream o;
        o << std::hex << v0() << ' ' << ram32(kDest) << ' ' << ram32(kWhole) << ' ' << (int)ram8(kDone) << ' '
          << ram32(kLastSize) << ' ';
        for (u8 b : bytes_at(kBuf, 0x2100)) o << (int)b << ',';
        return o.str();
    };
    poke_text(kName, "\\X;1");
    // Clearing kCdReady brings the start-up into the run; otherwise a load that had succeeded
    // before would skip it.
    every_block_end("CD load", [&] { poke_bytes(kBuf, std::vector<u8>(0x2100, 0)); poke32(kCdReady, 0); },
                    [&] { run(kCdLoad, {kName, 0x1234, 0x2000, kBuf}); }, state);
    // Both offsets take three interrupts for 5000 bytes by different ways: offset 0 has two whole
    // sectors and a tail, offset 100 a head of 1948, one whole sector and a tail of 1004.
    for (u32 offset : {0u, 100u}) {
        every_block_end("callback", [&] {
            poke_bytes(kBuf, std::vector<u8>(0x2100, 0));
            plan(offset, 5000, kBuf);
        }, [&] { deliver(10); }, state);
    }
    every_block_end("callback error", [&] { plan(0, 5000, kBuf); poke_bytes(kStatusAt, {0x12}); },
                    [&] { run(kCallback, {5, kStatusAt}); }, state);
}

}  // namespace
}  // namespace game_test
