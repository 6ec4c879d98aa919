// The executable image load and launch, and the development-host file
// routines (played stubs, and the system's inert stubs).
#include <filesystem>
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// Runs the image load, the launch and the development-host load and write as guest code and checks
// what each returns, writes to RAM and calls, in order. The base fixture lists the recorded
// callees, and the one derived from it answers the host calls from a few fields that a test
// changes between runs. Arguments are read from the recorded calls, so a test clears them before
// it counts or indexes again. The last tests use the system's inert stubs and stop each routine at
// its block ends.
constexpr u32 kImageLoad = 0x800105A4u, kLaunch = 0x8001060Cu, kHostLoad = 0x80010190u, kHostWrite = 0x800102E4u;
constexpr u32 kFront = 0x8001034Cu, kGpuReset = 0x8002A8A8u, kVsyncFn = 0x80029018u, kDrawSync = 0x8002AC24u,
              kInt10 = 0x8002939Cu, kInt18 = 0x800293CCu, kEnterCs = 0x80028FC8u, kLeaveCs = 0x80028FD8u,
              kExec = 0x80028FA8u, kHostInit = 0x80028D88u, kOpen = 0x80028BFCu, kSeek = 0x80028C2Cu,
              kRead = 0x80028DF0u, kClose = 0x80028C1Cu, kCreate = 0x80028C50u, kWrite = 0x80028EC4u,
              kAlloc = 0x8001386Cu, kFree = 0x800139F8u, kSprintf = 0x8002830Cu;
constexpr u32 kHdrWord = 0x8007BA18u, kImgWord = 0x8007BA1Cu, kPrepared = 0x8007B8F0u, kLastSize = 0x8007B8D8u,
              kName = 0x801A0000u, kHdr = 0x80140000u, kBuf = 0x80100000u;

class ExecHost : public GameMachine {
protected:
    // Only the callee addresses, in call order, so a whole sequence can be compared at once.
    std::vector<u32> callees() const {
        std::vector<u32> out;
        for (const GuestCall& c : calls) out.push_back(c.callee);
        return out;
    }
};

TEST_F(ExecHost, ImageLoad) {
    // Plays both loads of the image: a zero destination is the header load and gives a block with
    // load address 0x80180000 in it, and the second load gives back its own destination.
    play(kFront, [this](GameMachine&) {
        if (ctx.gpr[5] == 0) {
            poke32(kHdr + 0x18, 0x80180000u);
            poke32(kHdr + 0x1C, 0x800);
            ctx.gpr[2] = kHdr;
        } else {
            ctx.gpr[2] = ctx.gpr[5];
        }
    });
    poke_text(kName, "EXE2.BIN");
    // The result is the block of the first load, not the second load's destination.
    EXPECT_EQ(run(kImageLoad, {kName}), kHdr);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(std::vector<u32>(calls[0].a, calls[0].a + 4), (std::vector<u32>{kName, 0, 0, 0x1000}));
    // The destination is the load address less the 0x800-byte header, 0x80180000 - 0x800 =
    // 0x8017F800, so the text behind the header falls on its load address.
    EXPECT_EQ(std::vector<u32>(calls[1].a, calls[1].a + 4), (std::vector<u32>{kName, 0x8017F800u, 0, 0x800}));
    EXPECT_EQ(ram32(kHdrWord), kHdr);
    // The played load leaves these two words alone, so the routine itself sets the stack's base
    // and size; its top is 0x801FEF00 + 0x1000 = 0x801FFF00.
    EXPECT_EQ(ram32(kHdr + 0x30), 0x801FEF00u);
    EXPECT_EQ(ram32(kHdr + 0x34), 0x1000u);
    // A failed first load: -1 at once, no second load, the header word kept.
    play(kFront, [this](GameMachine&) { ctx.gpr[2] = 0xFFFFFFFFu; });
    // A marker value, so that any write to the header word by the failed load would show.
    poke32(kHdrWord, 0x12345678u);
    calls.clear();
    EXPECT_EQ(run(kImageLoad, {kName}), 0xFFFFFFFFu);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(ram32(kHdrWord), 0x12345678u);
}

TEST_F(ExecHost, Launch) {
    // Only the draw sync gives a nonzero value, so the 0x77 returned below can come from no other
    // call.
    for (u32 fn : {kGpuReset, kVsyncFn, kDrawSync, kInt10, kInt18, kEnterCs, kLeaveCs, kExec})
        play(fn, [this, fn](GameMachine&) { ctx.gpr[2] = fn == kDrawSync ? 0x77 : 0; });
    EXPECT_EQ(run(kLaunch, {kHdr, 0xABCD}), 0x77u);
    // The executable runs inside the critical section, between the interrupt stop and restart, and
    // the graphics calls are made again after it comes back.
    EXPECT_EQ(callees(), (std::vector<u32>{kGpuReset, kVsyncFn, kDrawSync, kInt10, kEnterCs, kExec, kLeaveCs, kInt18,
                                           kGpuReset, kVsyncFn, kDrawSync}));
    EXPECT_EQ(calls[0].a[0], 3u);
    EXPECT_EQ(calls[1].a[0], 0u);
    // The BIOS takes the header from offset 0x10, where the entry point is, then the argument
    // count and the argument pointer.
    EXPECT_EQ(std::vector<u32>(calls[5].a, calls[5].a + 3), (std::vector<u32>{kHdr + 0x10, 1, 0xABCD}));
    EXPECT_EQ(calls[8].a[0], 3u);
    EXPECT_EQ(ram32(kImgWord), kHdr);
}

class HostPlayed : public ExecHost {
protected:
    void SetUp() override {
        ExecHost::SetUp();
        // Counts down to 0 and stays there: from 2 the first load sees 2, 1, 0, and later loads
        // see 0 at once.
        play(kHostInit, [this](GameMachine&) { ctx.gpr[2] = init_left ? init_left-- : 0; });
        play(kOpen, [this](GameMachine&) { ctx.gpr[2] = handle; });
        // Origin 2, the file's end, answers with the size; any other origin answers with the
        // offset asked for.
        play(kSeek, [this](GameMachine&) { ctx.gpr[2] = ctx.gpr[6] == 2 ? size : ctx.gpr[5]; });
        // A short read is one byte less than asked.
        play(kRead, [this](GameMachine&) { ctx.gpr[2] = short_read ? ctx.gpr[6] - 1 : ctx.gpr[6]; });
        play(kClose, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kAlloc, [this](GameMachine&) { ctx.gpr[2] = alloc; });
        play(kFree, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kSprintf, [this](GameMachine&) { ctx.gpr[2] = 0; });
        poke_text(kName, "HOST.BIN");
    }
    u32 count_of(u32 fn) const {
        u32 n = 0;
        for (const GuestCall& c : calls) n += c.callee == fn;
        return n;
    }
    u32 init_left = 2, handle = 5, size = 1000, alloc = 0x80150000u;
    bool short_read = false;
};

TEST_F(HostPlayed, Loads) {
    EXPECT_EQ(run(kHostLoad, {kName, 100, 0, kBuf}), kBuf);
    EXPECT_EQ(count_of(kHostInit), 3u) << "until it gives 0";
    // Count 0 means up to the file's end: 1000 bytes less the offset of 100.
    EXPECT_EQ(ram32(kLastSize), 900u);
    // The open follows the three host-init calls, so it is the fourth call.
    EXPECT_EQ(calls[3].a[0], kName);
    // The prepared-file flag: its name, no size measured, the count as given.
    poke32(kPrepared, 1);
    calls.clear();
    EXPECT_EQ(run(kHostLoad, {kName, 0, 0, kBuf}), kBuf);
    // The init countdown is used up by now, so one init call comes before the open.
    EXPECT_EQ(calls[1].a[0], 0x8007F920u);
    EXPECT_EQ(count_of(kSeek), 1u);
    EXPECT_EQ(ram32(kLastSize), 0u);
    poke32(kPrepared, 0);
    // An empty file: 0, left open.
    size = 0;
    calls.clear();
    EXPECT_EQ(run(kHostLoad, {kName, 0, 0, kBuf}), 0u);
    EXPECT_EQ(count_of(kClose), 0u);
    size = 1000;
    // A failed size query: 0, left open, nothing read.
    size = 0xFFFFFFFFu;
    calls.clear();
    EXPECT_EQ(run(kHostLoad, {kName, 0, 0, kBuf}), 0u);
    // The size query and the positioning are both made, one seek more than with the prepared file,
    // yet no read follows.
    EXPECT_EQ(count_of(kSeek), 2u);
    EXPECT_EQ(count_of(kRead), 0u);
    EXPECT_EQ(count_of(kClose), 0u);
    size = 1000;
    // Open failed.
    handle = 0xFFFFFFFFu;
    EXPECT_EQ(run(kHostLoad, {kName, 0, 0, kBuf}), 0u);
    handle = 5;
    // No block: the message formatted, 0, left open.
    alloc = 0;
    calls.clear();
    // A destination of 0 makes the load take its own block, which the played allocator refuses
    // here.
    EXPECT_EQ(run(kHostLoad, {kName, 0, 0, 0}), 0u);
    EXPECT_EQ(count_of(kSprintf), 1u);
    EXPECT_EQ(calls.back().a[0], 0x8007F930u);
    EXPECT_EQ(calls.back().a[1], 0x8007A610u);
    EXPECT_EQ(count_of(kClose), 0u);
    alloc = 0x80150000u;
    // A short read: closed, 0, a block taken here released; a caller's kept.
    short_read = true;
    // Destination 0 takes a block from the allocator, while kBuf belongs to the caller.
    for (u32 dest : {0u, kBuf}) {
        calls.clear();
        EXPECT_EQ(run(kHostLoad, {kName, 0, 0, dest}), 0u);
        EXPECT_EQ(count_of(kClose), 1u);
        EXPECT_EQ(count_of(kFree), dest == 0 ? 1u : 0u);
    }
}

TEST_F(HostPlayed, Write) {
    play(kCreate, [this](GameMachine&) { ctx.gpr[2] = 9; });
    play(kWrite, [this](GameMachine&) { ctx.gpr[2] = ctx.gpr[6]; });
    // A value of its own for the close shows that the write routine returns the close's result.
    play(kClose, [this](GameMachine&) { ctx.gpr[2] = 0x42; });
    EXPECT_EQ(run(kHostWrite, {kName, kBuf, 77}), 0x42u);
    // One init call although it answered 2: unlike the load, the write does not wait for 0.
    EXPECT_EQ(callees(), (std::vector<u32>{kHostInit, kCreate, kWrite, kClose}));
    EXPECT_EQ(std::vector<u32>(calls[2].a, calls[2].a + 3), (std::vector<u32>{9, kBuf, 77}));
    EXPECT_EQ(calls[3].a[0], 9u);
}

// The system's own stubs: no development host, nothing opened or created.
// They answer from the registers they find: the wait ends at once, the open
// gives the caller's v1 and the size query -1, which the load takes as a
// failure, whatever v0 and v1 held at the call.
TEST_F(ExecHost, InertStubsReachNoHostFile) {
    namespace fs = std::filesystem;
    const fs::path probe = fs::current_path() / "INERT.BIN";
    // A file left by an earlier run would make the last check fail.
    fs::remove(probe);
    poke_text(kName, "INERT.BIN");
    for (u32 a = kBuf; a < kBuf + 64; a += 4) poke32(a, 0xA5A5A5A5u);
    for (const auto& [v0, v1] : std::vector<std::pair<u32, u32>>{{0, 0}, {5, 7}, {1, 0xFFFFFFFFu}, {0, 3}}) {
        for (u32 dest : {kBuf, 0u}) {
            calls.clear();
            // Set again before every run, since the stubs answer from these registers and the run
            // before has changed them.
            ctx.gpr[2] = v0;
            ctx.gpr[3] = v1;
            EXPECT_EQ(run(kHostLoad, {kName, 0, 0, dest}), 0u) << v0 << ' ' << v1 << ' ' << dest;
        }
    }
    EXPECT_EQ(ram32(kBuf), 0xA5A5A5A5u) << "nothing read";
    run(kHostWrite, {kName, kBuf, 16});
    EXPECT_FALSE(fs::exists(probe));
}

TEST_F(HostPlayed, ResumeCases) {
    // The number of calls is part of the state, so a call lost or made twice on resuming shows;
    // each setup must therefore clear the list.
    auto state = [this] {
        std::ostringstream o;
        o << std::hex << v0() << ' ' << ram32(kLastSize) << ' ' << ram32(kHdrWord) << ' ' << ram32(kImgWord) << ' '
          << ram32(kHdr + 0x30) << ' ' << calls.size();
        return o.str();
    };
    // The init countdown is rewound in the setup, because the stub uses it up in every pass.
    for (u32 dest : {0u, kBuf})
        every_block_end("host load", [&] { calls.clear(); init_left = 1; }, [&] { run(kHostLoad, {kName, 10, 0, dest}); },
                        state);
    every_block_end("host write", [&] { calls.clear(); }, [&] { run(kHostWrite, {kName, kBuf, 4}); }, state);
    // This stub writes no header, so the setup below pokes the load address itself.
    play(kFront, [this](GameMachine&) { ctx.gpr[2] = ctx.gpr[5] ? ctx.gpr[5] : kHdr; });
    every_block_end("image load", [&] { calls.clear(); poke32(kHdr + 0x18, 0x80180000u); },
                    [&] { run(kImageLoad, {kName}); }, state);
    for (u32 fn : {kGpuReset, kVsyncFn, kDrawSync, kInt10, kInt18, kEnterCs, kLeaveCs, kExec})
        play(fn, [this](GameMachine&) { ctx.gpr[2] = 0; });
    every_block_end("launch", [&] { calls.clear(); }, [&] { run(kLaunch, {kHdr, 1}); }, state);
}

}  // namespace
}  // namespace game_test
