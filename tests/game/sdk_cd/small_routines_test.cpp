// The CD library's smaller routines: BCD position to sector, the event
// routines against the kernel's events, the exception hook, the interrupt
// clear, the attenuation write, the volume reset, the library reset and the
// interrupt handler.
#include "sdk_cd/cd_fixture.h"

namespace game_test {
namespace {

// Runs the CD library's smaller guest routines one at a time on the game test machine and checks
// what each leaves behind: return value, state bytes, register writes and calls made. A test sets
// up a fresh machine, then pokes state and queues register answers, and only then runs the
// routine. Callees are either let run or played by a lambda that puts their result in gpr[2]. The
// Handler tests add two logging callbacks, and the block-end tests repeat the routines while
// leaving and resuming them, comparing a text dump of the outcome.
class CdSmall : public CdLib {};

constexpr u32 kBcd = 0x8002EE08u;

TEST_F(CdSmall, BcdPositionToSector) {
    struct Case {
        u8 m, s, f;
        s32 sector;
    };
    // The expected value is (minutes * 60 + seconds) * 75 + frames - 150, so 00:02:00 gives 0 and
    // 00:00:00 gives -150. Digits are not range-checked: 99:99:99 gives 6039 * 75 + 99 - 150 =
    // 452874, and minute byte 0x0A counts as 0 * 10 + 10 = 10, giving 45000 - 150 = 44850.
    const Case cases[] = {{0x00, 0x02, 0x00, 0},      {0x00, 0x00, 0x00, -150},   {0x01, 0x00, 0x00, 4350},
                          {0x79, 0x59, 0x74, 359849}, {0x99, 0x99, 0x99, 452874}, {0x0A, 0x00, 0x00, 44850},
                          {0x00, 0x02, 0x16, 16}};
    setup_cd();
    for (const Case& c : cases) {
        // The fourth byte is filler: the position is three bytes long, and 0xEE must not show up
        // in the result.
        poke_bytes(0x80100000u, {c.m, c.s, c.f, 0xEE});
        EXPECT_EQ((s32)run(kBcd, {0x80100000u}), c.sector) << std::hex << (int)c.m << ":" << (int)c.s << ":" << (int)c.f;
    }
}

// Each event routine delivers its event to the kernel: an event a guest
// opened for (class, spec) in ready-on-delivery mode is then ready.
TEST_F(CdSmall, EventRoutinesDeliverTheirEvents) {
    struct Case {
        u32 routine, spec;
    };
    for (const Case c : {Case{0x8002ED74u, 0x20}, Case{0x8002ED9Cu, 0x40}, Case{0x8002EDC4u, 0x40}}) {
        reset_game();
        const u32 mine = kernel_call(0xB0, 0x08, 0xF0000003u, c.spec, 0x2000, 0);
        // XOR with 0x60 swaps 0x20 and 0x40, so this event has the same class but the other spec.
        // It must stay unready, which shows that the routine delivers its own spec and not the
        // whole class.
        const u32 other = kernel_call(0xB0, 0x08, 0xF0000003u, c.spec ^ 0x60, 0x2000, 0);
        ASSERT_NE(mine, 0xFFFFFFFFu);
        kernel_call(0xB0, 0x0C, mine);
        kernel_call(0xB0, 0x0C, other);
        let_run(0x8002EDF8u);
        // The two arguments look like those a library callback gets. The call recorded below
        // carries the event class and spec instead, so neither argument is passed on.
        run(c.routine, {5, 0x8009CDC8u});
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].a[0], 0xF0000003u);
        EXPECT_EQ(calls[0].a[1], c.spec);
        EXPECT_EQ(kernel_call(0xB0, 0x0B, mine), 1u) << std::hex << c.routine;
        EXPECT_EQ(kernel_call(0xB0, 0x0B, other), 0u) << std::hex << c.routine;
    }
}

// The hook on a synthetic handler: the patch only when all six words match.
TEST_F(CdSmall, ExceptionHookPatchesOnlyAMatchingHandler) {
    constexpr u32 kTable = 0x80100400u, kHandlerAt = 0x80100500u, kExpected = 0x8002EA14u, kRepl = 0x8002EA2Cu;
    struct Case {
        const char* what;
        int differ;  // word that differs (-1 none)
    };
    // The first and the last word are the ones made to differ, so a comparison that starts one
    // word late or stops one word early would fail here.
    for (const Case c : {Case{"match", -1}, Case{"word 1 differs", 0}, Case{"word 6 differs", 5}}) {
        reset_game();
        for (u32 k = 0; k < 6; ++k) poke32(kRepl + 4 * k, 0x24000000u + k);  // our replacement for this case
        poke32(kTable + 0x18, kHandlerAt);
        // The comparison yields 0 or 1, so the XOR flips the lowest bit of the one word whose
        // index is c.differ. With -1 no index matches and all six words equal the expected ones.
        for (u32 k = 0; k < 6; ++k) poke32(kHandlerAt + 0x28 + 4 * k, ram32(kExpected + 4 * k) ^ (int(k) == c.differ));
        play(0xB0, [&](GameMachine&) { ctx.gpr[2] = kTable; });
        let_run(0x80028FC8u);
        let_run(0x8002EA48u);
        let_run(0x80028FD8u);
        // Interrupts start out disabled, so finding the bit set after the run proves that the hook
        // itself turned them on, whether or not it patched.
        ctx.cop0[PSX_COP0_SR] &= ~1u;
        ctx.gpr[31] = 0;
        run(kHook);
        for (u32 k = 0; k < 6; ++k) {
            const u32 want = c.differ < 0 ? 0x24000000u + k : ram32(kExpected + 4 * k) ^ (int(k) == c.differ);
            EXPECT_EQ(ram32(kHandlerAt + 0x28 + 4 * k), want) << c.what << " word " << k;
        }
        // The call sequence is the same for a match and a mismatch: the comparison decides only
        // about the patch and skips none of these calls.
        EXPECT_EQ(callees(), "28fc8 b0 2ea48 28fd8 ") << c.what;
        EXPECT_EQ(ctx.cop0[PSX_COP0_SR] & 1u, 1u) << c.what << ": interrupts on";
    }
}

// On the built-in BIOS image the hook's expected words are the handler's own.
TEST_F(CdSmall, ExceptionHookMatchesTheBuiltInHandler) {
    reset_game();
    // B0 function 56h returns the kernel's C0 table. Offset 0x18 is entry 6 of its four-byte
    // pointers, the exception handler, the same slot the synthetic table above fills.
    const u32 c0 = kernel_call(0xB0, 0x56);
    const u32 handler = ram32(c0 + 0x18);
    std::vector<u32> before;
    for (u32 k = 0; k < 6; ++k) {
        before.push_back(ram32(handler + 0x28 + 4 * k));
        EXPECT_EQ(ram32(0x8002EA14u + 4 * k), before[k]) << "expected word " << k;
    }
    run(kHook);
    // The words match here and yet must read the same afterwards, so this test cannot show a patch
    // being written. The synthetic handler does that, with replacement words that differ from the
    // expected ones.
    for (u32 k = 0; k < 6; ++k) EXPECT_EQ(ram32(handler + 0x28 + 4 * k), before[k]);
    EXPECT_EQ(ram32(0x8009A948u), 0u) << "the caller's ra (0) kept there";
}

TEST_F(CdSmall, InterruptClear) {
    struct Case {
        std::deque<u32> flags;
        const char* writes;
    };
    // Each nonzero flag costs one round of 0=1 3=7 2=7, and a zero ends the loop. The answers 3,
    // 4, 0 therefore give two rounds between the opening 0=1 and the closing 0=0 3=0.
    const Case cases[] = {
        {{0}, "0=1 0=0 3=0 "},
        {{3, 4, 0}, "0=1 0=1 3=7 2=7 0=1 3=7 2=7 0=0 3=0 "},
    };
    for (const Case& c : cases) {
        setup_cd();
        poke_bytes(kSync, {3, 1, 4});
        g_mmio.answers[kReg3] = c.flags;
        EXPECT_EQ(run(kClear), 0x1325u);
        EXPECT_EQ(writes_text(cd_writes()), c.writes);
        EXPECT_EQ(bytes_text(kSync, 3), "020000");
        // This write goes to a memory-control register outside the CD-ROM range, so it is looked
        // up in the full log. It must come last, and its value is also the routine's return value.
        const IoWrite& last = g_mmio.writes.back();
        EXPECT_EQ(last, (IoWrite{0x1F801020u, 0x1325u, 32}));
    }
}

TEST_F(CdSmall, AttenuationWrite) {
    setup_cd();
    poke_bytes(0x80100000u, {0x11, 0x22, 0x33, 0x44});
    EXPECT_EQ(run(kAtten, {0x80100000u}), 0u);
    // Bytes 0 and 1 go to registers 2 and 3 under index 2, bytes 2 and 3 to registers 1 and 2
    // under index 3. The final 0x20 to register 3 makes the drive apply them, so it has to follow
    // all four.
    EXPECT_EQ(writes_text(cd_writes()), "0=2 2=11 3=22 0=3 1=33 2=44 3=20 ");
}

TEST_F(CdSmall, VolumeReset) {
    struct Case {
        u32 left, right;
        bool main_written;
    };
    // The two values are the SPU's current main volume, left and right. The main volume is set
    // only if both read 0; one nonzero side is enough to leave it alone.
    for (const Case c : {Case{0, 0, true}, Case{0x100, 0, false}, Case{0, 0x100, false}}) {
        setup_cd();
        g_mmio.answers[0x1F801DB8u] = {c.left};
        g_mmio.answers[0x1F801DBAu] = {c.right};
        EXPECT_EQ(run(kVolume), 0u);
        std::string spu;
        for (const IoWrite& w : g_mmio.writes)
            if (w.address >= 0x1F801C00u && w.address < 0x1F802000u)
                spu += std::to_string(w.address - 0x1F801C00u) + "=" + std::to_string(w.value) + " ";
        // Keys are decimal offsets from 0x1F801C00: 432 and 434 are the CD input volume, 426 is
        // the SPU control register, and 384 and 386 are the main volume. The tail is written in
        // every case.
        const std::string tail = "432=16383 434=16383 426=49153 ";
        EXPECT_EQ(spu, c.main_written ? "384=16383 386=16383 " + tail : tail);
        EXPECT_EQ(writes_text(cd_writes()), "0=2 2=80 3=0 0=3 1=80 2=0 3=20 ") << "index left at 3";
    }
}

TEST_F(CdSmall, LibraryResetClearsCallbacksAndInstalls) {
    setup_cd();
    play(0x800292A8u, [](GameMachine&) {});
    play(0x800292D8u, [this](GameMachine&) { ctx.gpr[2] = 0x77; });
    // Nonzero filler, so that a word the reset fails to clear is noticed.
    for (u32 a : {kSyncCb, kReadyCb, kStatus, kSecond}) poke32(a, 0x1234);
    poke_bytes(kLastMode, {0x80, 0x06});
    poke_bytes(kSync, {3, 1, 4});
    // The reset hands back what its last callee, the handler installation, returned; 0x77 is just
    // a recognisable value.
    EXPECT_EQ(run(kReset), 0x77u);
    for (u32 a : {kSyncCb, kReadyCb, kStatus, kSecond}) EXPECT_EQ(ram32(a), 0u);
    // The reset leaves these bytes and the three at kSync as they were. The library start does
    // clear the two at kLastMode, as LibraryStartByAnswers checks.
    EXPECT_EQ(bytes_text(kLastMode, 2), "8006");
    EXPECT_EQ(bytes_text(kSync, 3), "030104");
    EXPECT_EQ(callees(), "292a8 292d8 ");
    EXPECT_EQ(calls.back().a[0], 2u);
    EXPECT_EQ(calls.back().a[1], 0x80031B2Cu);
    EXPECT_TRUE(cd_writes().empty());
}

class Handler : public CdLib {
protected:
    std::string log;
    // Installs played ready and sync callbacks that log a letter, the first argument and whether
    // the second points at the matching result buffer, so "R5:1" is ready with code 5 and the
    // right buffer. The options let a callback disturb the handler: clear_sync removes the sync
    // callback during its own call, and set_index moves the controller's index register. Call it
    // after setup_cd().
    void callbacks(bool clear_sync = false, u32 set_index = 0xFF) {
        play(0x80100200u, [this, set_index](GameMachine&) {
            log += "R" + std::to_string(ctx.gpr[4]) + ":" + std::to_string(ctx.gpr[5] == kReadyRes) + " ";
            if (set_index != 0xFF) ctx.write8(kReg0, set_index);
        });
        play(0x80100300u, [this, clear_sync](GameMachine&) {
            log += "S" + std::to_string(ctx.gpr[4]) + ":" + std::to_string(ctx.gpr[5] == kSyncRes) + " ";
            if (clear_sync) poke32(kSyncCb, 0);
        });
        poke32(kReadyCb, 0x80100200u);
        poke32(kSyncCb, 0x80100300u);
    }
};

TEST_F(Handler, Cases) {
    struct Case {
        const char* what;
        std::deque<u32> flags, status;
        std::deque<u32> fifo;
        bool clear_sync;
        u32 set_index;
        const char* log;
    };
    // Each event's flag is queued twice and a 0 ends the handler's loop. The first status answer,
    // 3, is the index to be restored at the end; after it, 0x20 says a response byte is waiting
    // and 0 that there are no more. With clear_sync two events of type 2 log a single S2:1,
    // because the handler reads the callback word again for each event.
    const Case cases[] = {
        {"spurious", {0}, {3}, {}, false, 0xFF, ""},
        {"error: ready then sync", {5, 5, 0}, {3, 0x20, 0}, {0x01}, false, 0xFF, "R5:1 S5:1 "},
        {"two queued", {1, 1, 2, 2, 0}, {3, 0x20, 0, 0x20, 0}, {0x02, 0x02}, false, 0xFF, "R1:1 S2:1 "},
        {"sync callback clears its word", {2, 2, 2, 2, 0}, {3, 0x20, 0, 0x20, 0}, {0x02, 0x02}, true, 0xFF, "S2:1 "},
        {"callback sets another index", {1, 1, 0}, {3, 0x20, 0}, {0x02}, false, 2, "R1:1 "},
        {"acknowledge with completion: nothing called", {3, 3, 0}, {3, 0x20, 0}, {0x02}, false, 0xFF, ""},
    };
    for (const Case& c : cases) {
        setup_cd();
        log.clear();
        callbacks(c.clear_sync, c.set_index);
        poke_bytes(kLastCmd, {0x09});
        g_mmio.answers[kReg3] = c.flags;
        g_mmio.answers[kReg0] = c.status;
        g_mmio.answers[kReg1] = c.fifo;
        EXPECT_EQ(run(kHandler), 0u) << c.what;
        EXPECT_EQ(log, c.log) << c.what;
        EXPECT_EQ(cd_writes().back(), (IoWrite{kReg0, 3, 8})) << c.what << ": the index restored";
    }
}

// Inside the interrupt dispatcher a ready callback (guest code) issues a
// command: the hub serves the controller itself and puts the index back.
TEST_F(Handler, CallbackIssuesACommandInsideTheDispatcher) {
    setup_cd();
    flag_answer = nullptr;  // the start-up library's flag routine reads 0x800725AA
    const u32 cb = 0x80100600u;
    // Real guest instructions rather than a played callback, so the nested call to the hub runs as
    // translated code inside the handler. The call word is built from kHub: a MIPS jal holds the
    // target's word address in its low 26 bits.
    const u32 code[] = {0x27BDFFE8u, 0xAFBF0010u, 0x24040001u, 0x00002821u, 0x00003021u,
                        0x0C000000u | ((kHub >> 2) & 0x3FFFFFFu), 0x24070000u, 0x8FBF0010u, 0x03E00008u, 0x27BD0018u};
    for (u32 i = 0; i < 10; ++i) poke32(cb + 4 * i, code[i]);
    poke32(kReadyCb, cb);
    ctx.write16(0x800725AAu, 1);
    poke_bytes(kSync, {2});
    poke_bytes(kLastCmd, {0x06});
    // The 1s are the event that leads the handler into the callback. The 3s, after a 0,
    // acknowledge the command that the callback sends.
    g_mmio.answers[kReg3] = {1, 1, 0, 3, 3, 0};
    // The leading 0x02 is the index the handler finds on entry and must write back last, even
    // though the hub has changed the index in between.
    g_mmio.answers[kReg0] = {0x02, 0x20, 0x00, 0x01, 0x01, 0x20, 0x00};
    g_mmio.answers[kReg1] = {0x02, 0x02};
    EXPECT_EQ(run(kHandler), 0u);
    const std::string w = writes_text(cd_writes());
    EXPECT_NE(w.find("0=0 1=1 "), std::string::npos) << w;
    EXPECT_EQ(ram8(kLastCmd), 1u);
    EXPECT_EQ(ram8(kSync), 2u) << "the acknowledge of 01h was taken by the hub's own poll";
    EXPECT_EQ(ram8(kReady), 1u);
    const auto all = cd_writes();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all.back(), (IoWrite{kReg0, 2, 8})) << "the handler's index last";
    EXPECT_EQ(ram32(kLabel), 0x8007B6D8u) << "the hub's wait ran";
}

TEST_F(Handler, EveryBlockEnd) {
    every_block_end(
        "two events, both callbacks",
        [&] {
            // The setup restores what a run uses up, the log and the answer queues, so that every
            // pass starts from the same state.
            setup_cd();
            log.clear();
            callbacks();
            poke_bytes(kLastCmd, {0x09});
            g_mmio.answers[kReg3] = {5, 5, 2, 2, 0};
            g_mmio.answers[kReg0] = {1, 0x20, 0, 0x20, 0};
            g_mmio.answers[kReg1] = {0x01, 0x02};
        },
        [&] { run(kHandler); },
        [&] { return log + bytes_text(kSync, 3) + " " + writes_text(cd_writes()); });
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// The library start with the hub and the completion wait played: the command
// sequence and the result by their answers.
TEST_F(CdSmall, LibraryStartByAnswers) {
    struct Case {
        const char* what;
        u32 status;                // what the first 01h leaves in the status word
        u32 fail_cmd;              // the command the hub refuses (0: none)
        u32 wait;                  // the completion wait's result
        const char* cmds;
        u32 v0;
    };
    // The start succeeds only if the hub accepts 0Ah and 0Ch and the completion wait returns 2; a
    // wait result of 5 or -1 becomes -1. Status 0x12 is motor on (0x02) plus lid open (0x10),
    // which earns one extra 01h.
    const Case cases[] = {
        {"all accepted", 0x02, 0, 2, "1 a c ", 0},
        {"lid open: one more 01h", 0x12, 0, 2, "1 1 a c ", 0},
        {"0Ah fails: no 0Ch", 0x02, 0xA, 2, "1 a ", (u32)-1},
        {"0Ch fails", 0x02, 0xC, 2, "1 a c ", (u32)-1},
        {"the wait reports an error", 0x02, 0, 5, "1 a c ", (u32)-1},
        {"the wait times out", 0x02, 0, (u32)-1, "1 a c ", (u32)-1},
    };
    for (const Case& c : cases) {
        setup_cd();
        std::string cmds;
        play(0x800292A8u, [](GameMachine&) {});
        play(0x800292D8u, [](GameMachine&) {});
        play(kHub, [&](GameMachine&) {
            char b[8];
            std::snprintf(b, sizeof b, "%x ", ctx.gpr[4]);
            cmds += b;
            // Only the first command leaves the case's status; later ones report a plain running
            // motor. The string equals "1 " during the first call alone, since every call appends
            // to it.
            poke32(kStatus, cmds == "1 " ? c.status : 0x02);
            ctx.gpr[2] = ctx.gpr[4] == c.fail_cmd ? (u32)-1 : 0;
        });
        play(kCmdWait, [&](GameMachine&) { ctx.gpr[2] = c.wait; });
        for (u32 a : {kSyncCb, kReadyCb, kStatus, kSecond}) poke32(a, 0x1234);
        poke_bytes(kLastMode, {0x80, 0x06});
        EXPECT_EQ(run(kStart), c.v0) << c.what;
        EXPECT_EQ(cmds, c.cmds) << c.what;
        // kStatus is left out of this check because the played hub rewrites it after the start has
        // cleared it.
        EXPECT_EQ(ram32(kSyncCb) | ram32(kReadyCb) | ram32(kSecond), 0u) << c.what;
        EXPECT_EQ(bytes_text(kLastMode, 2), "0000") << c.what;
        for (const GuestCall& g : calls) {
            if (g.callee != kHub) continue;
            // Whatever the command, the hub's other three arguments must be 0; OR-ing them catches
            // any that is not.
            EXPECT_EQ(g.a[1] | g.a[2] | g.a[3], 0u) << c.what;
        }
    }
}

// Every routine with calls or loops, left at each block end and resumed.
TEST_F(CdSmall, EveryBlockEnd) {
    every_block_end(
        "library start",
        [&] {
            setup_cd();
            play(0x800292A8u, [](GameMachine&) {});
            play(0x800292D8u, [](GameMachine&) {});
            play(kHub, [&](GameMachine&) {
                // The lid bit stays set on every query here, so the run ends only because the
                // start does not wait for it to clear.
                poke32(kStatus, 0x12);
                ctx.gpr[2] = 0;
            });
            play(kCmdWait, [&](GameMachine&) { ctx.gpr[2] = 2; });
            // Two pending interrupts make the acknowledge loop go round twice, so its block ends
            // are covered as well.
            g_mmio.answers[kReg3] = {1, 2, 0};
        },
        [&] { run(kStart); },
        [&] { return std::to_string(v0()) + " " + bytes_text(kSync, 3) + " " + writes_text(cd_writes()) + callees(); });
    every_block_end(
        "library reset",
        [&] {
            setup_cd();
            play(0x800292A8u, [](GameMachine&) {});
            play(0x800292D8u, [](GameMachine&) {});
            poke32(kSyncCb, 5);
        },
        [&] { run(kReset); },
        [&] { return std::to_string(ram32(kSyncCb)) + callees(); });
    every_block_end(
        "volume reset",
        [&] { setup_cd(); },
        [&] { run(kVolume); },
        [&] { return std::to_string(v0()) + " " + std::to_string(g_mmio.writes.size()) + writes_text(cd_writes()); });
    every_block_end(
        "interrupt clear",
        [&] {
            setup_cd();
            g_mmio.answers[kReg3] = {5, 3, 0};
        },
        [&] { run(kClear); },
        [&] { return std::to_string(v0()) + " " + bytes_text(kSync, 3) + " " + writes_text(cd_writes()); });
    every_block_end(
        "exception hook",
        [&] {
            setup_cd();
            poke32(0x80100400u + 0x18, 0x80100500u);
            // The handler at 0x80100500 has its compared words at +0x28, hence 0x80100528. All six
            // match, so both the comparison and the patch run to their end while being
            // interrupted.
            for (u32 k = 0; k < 6; ++k) {
                poke32(0x80100528u + 4 * k, ram32(0x8002EA14u + 4 * k));
                poke32(0x8002EA2Cu + 4 * k, 0x1000u + k);
            }
            play(0xB0, [&](GameMachine&) { ctx.gpr[2] = 0x80100400u; });
        },
        [&] { run(kHook); },
        [&] { return bytes_text(0x80100528u, 24) + " " + std::to_string(ctx.cop0[PSX_COP0_SR] & 1u); });
    for (u32 routine : {0x8002ED74u, 0x8002ED9Cu, 0x8002EDC4u}) {
        every_block_end(
            "event routine",
            [&] {
                setup_cd();
                // The answer mixes both arguments with the function number in gpr[9], so a
                // register lost across a resume changes v0. The stack pointer in the dump shows
                // whether the routine's frame was released.
                play(0xB0, [&](GameMachine&) { ctx.gpr[2] = ctx.gpr[4] ^ ctx.gpr[5] ^ ctx.gpr[9]; });
            },
            [&] { run(routine); },
            [&] { return std::to_string(v0()) + " " + std::to_string(ctx.gpr[29]); });
    }
}

}  // namespace
}  // namespace game_test
