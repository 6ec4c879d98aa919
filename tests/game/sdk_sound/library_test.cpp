// The sound library's start-up, initialisation, transfer event set-up, reverb
// requests, voice table, voice release and voice update on the harness, the
// SPU voice routines played as their interfaces state.
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

// Runs the sound library's guest routines on the simulated machine and checks the guest calls they
// make, the RAM they leave and the SPU registers they write. The tests share one pattern: a setup
// step resets the machine, plants guest memory and replaces some callees with played ones, then a
// go step runs one routine, and the checks read the recorded calls and memory. Where
// every_block_end follows, it gets the same two steps and a text of the state to compare, so setup
// must rebuild all it needs by itself. The voice update tests add played envelope, reverb and
// noise reads, whose answers come from fixture fields.
constexpr u32 kStartUp = 0x80032E58u, kSpuStartUp = 0x80032E98u, kDepth = 0x80032F38u, kType = 0x80032FC8u,
              kOff = 0x80033068u, kVoiceTable = 0x80033088u, kUpdate = 0x800333D8u, kRelease = 0x800338A8u,
              kLibInit = 0x80033968u, kLibInitMode = 0x80033988u, kEventSetUp = 0x80033A70u, kSpuInit = 0x80033B08u;
// Several of these areas touch. The 24 records of 56 bytes from kTable end at kFlags, the 24 flag
// bytes end at kSecondHook, the 24 images of 16 bytes from kImage end at kFirstHook, and the 16
// history words from kIdle end at kKeyOff. A loop that runs one entry too far therefore lands in
// another live variable.
constexpr u32 kRecord = 0x8009D728u, kTable = 0x8009DA08u, kCount = 0x8009D81Cu, kCurrent = 0x8009D840u,
              kKeyOn = 0x8009D9F8u, kReverbReq = 0x8009D9FCu, kNoise = 0x8009DA00u, kKeyOff = 0x8009E130u,
              kFlags = 0x8009DF48u, kImage = 0x8009DF68u, kIdleIndex = 0x8009E0ECu, kIdle = 0x8009E0F0u,
              kIdleOff = 0x8009D858u, kFirstHook = 0x8009E0E8u, kSecondHook = 0x8009DF60u;
// A nonzero kEventFlag means the transfer event has been set up; kHandle then holds whatever the
// open call returned, 0xFFFFFFFF included.
constexpr u32 kHandle = 0x80079C58u, kEventFlag = 0x80079CC0u;

// Adds halfword access and a recorder for the voice attribute routine. The recorder only appends,
// so a test that counts entries has to clear attrs before its run.
class SoundLibrary : public SoundMachine {
protected:
    // Guest memory is little-endian, so the byte at the lower address is the low half: bytes 0x34,
    // 0x12 read as 0x1234.
    u16 half(u32 a) const { return (u16)(ram8(a) | ram8(a + 1) << 8); }
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    void poke8(u32 a, u32 v) { poke_bytes(a, {(u8)v}); }
    // The voice attribute records the played attribute routine was given.
    struct Attr {
        // The field order here is the order of the initialiser in record_attrs and in the expected
        // values, not the order in guest memory.
        u32 voices, mask, start;
        u16 left, right, pitch, adsr1, adsr2;
        bool operator==(const Attr&) const = default;
    };
    std::vector<Attr> attrs;
    // Copies the fields out of guest memory while the call is being played, so what the guest does
    // with the record afterwards cannot change what the test sees.
    void record_attrs() {
        play(kVoiceAttrFn, [this](GameMachine&) {
            // Register 4 is a0, the first argument: the address of the guest's attribute record.
            const u32 r = ctx.gpr[4];
            attrs.push_back({ram32(r), ram32(r + 4), ram32(r + 28), half(r + 8), half(r + 10), half(r + 20),
                             half(r + 58), half(r + 60)});
            // Register 2 is v0, the return value; the played routine reports 0.
            ctx.gpr[2] = 0;
        });
    }
};

TEST_F(SoundLibrary, StartUpRunsItsFourStepsInOrder) {
    // Only these two callees are played here, with empty bodies, so they leave the argument
    // registers as they found them and the expected text below can name all four.
    auto setup = [&] { fresh(); for (u32 f : {kLibInit, kSpuStartUp}) play(f, [](GameMachine&) {}); };
    auto go = [&] { run(kStartUp, {0x11, 0x22, 0x33, 0x44}); };
    setup();
    go();
    // The third call replaces only a0, with 7, the reverb type whose work area is cleared. The
    // other arguments are the caller's own, still sitting in their registers.
    EXPECT_EQ(distinct_calls_text(calls),
              "800292a8(11,22,33,44) 80033968(11,22,33,44) 80035f58(7,22,33,44) 80032e98(7,22,33,44) ");
    // Register 29 is the stack pointer; ending on this value shows that the routine gave back the
    // frame it took.
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    every_block_end("start-up", setup, go, [&] { return state_text(0, 0); });
}

TEST_F(SoundLibrary, SpuStartUpLoadsTheRegistersAndClearsTheRecords) {
    auto setup = [&] {
        fresh();
        play(kVoiceTable, [](GameMachine&) {});
        // The fill goes one word past the 0x800-byte table. That last word, at 0x8009D720, is the
        // sentinel that shows where the clear stops.
        for (u32 a = 0x8009CF20u; a < 0x8009D724u; a += 4) poke32(a, 0xA5A5A5A5u);
        // A nonzero pattern in these three words tells a real store of 0 from a word that was
        // never written.
        for (u32 a = 0x8009CE94u; a < 0x8009CEA0u; a += 4) poke32(a, 0x77u);
    };
    auto go = [&] { run(kSpuStartUp); };
    setup();
    go();
    EXPECT_EQ(v0(), 60u);
    std::vector<IoWrite> want;
    // Register n sits at 0x1F801D80 + 2n, so the run covers 0x1F801D80 to 0x1F801D9E. The first
    // two, the left and right main volume, get 0x3FFF and the other 14 get 0.
    for (u32 n = 0; n < 16; ++n) want.push_back({0x1F801D80u + 2 * n, n < 2 ? 0x3FFFu : 0u, 16});
    EXPECT_EQ(g_mmio.writes, want) << "16 halfwords from the table, in register order";
    ASSERT_EQ(calls_to(kVoiceTable).size(), 1u);
    // Start-up asks for all 24 hardware voices.
    EXPECT_EQ(calls_to(kVoiceTable)[0].a[0], 24u);
    for (u32 a = 0x8009CF20u; a < 0x8009D720u; a += 4) ASSERT_EQ(ram32(a), 0u) << std::hex << a;
    EXPECT_EQ(ram32(0x8009D720u), 0xA5A5A5A5u) << "the word after the table is untouched";
    EXPECT_EQ(ram32(0x8009CE94u), 0u);
    EXPECT_EQ(ram32(0x8009CE98u), 0u);
    EXPECT_EQ(ram32(0x8009CE9Cu), 60u);
    every_block_end("SPU start-up", setup, go, [&] { return state_text(0x8009CF00u, 0x8009CF80u); });
}

TEST_F(SoundLibrary, InitialisationModes) {
    // Mode 0 and mode 1 leave the same library data except the 24 base notes.
    std::vector<u8> after[2];
    // Each mode starts from a fresh machine with the same planted pattern, which is what makes the
    // two snapshots comparable after the loop.
    for (u32 mode : {0u, 1u}) {
        auto setup = [&] {
            fresh();
            play(kSpuInit, [this](GameMachine&) { ctx.gpr[2] = 0; });
            play(kEventSetUp, [](GameMachine&) {});
            // The pattern marks words the routine leaves alone; the mode 1 check on the base notes
            // depends on finding it still there.
            for (u32 a = 0x80079C58u; a < 0x80079CC0u; a += 4) poke32(a, 0x5A5A5A5Au);
            for (u32 a = 0x80079D20u; a < 0x80079D40u; a += 4) poke32(a, 0x5A5A5A5Au);
            // This word lies between the two filled ranges, so it needs a nonzero value of its own
            // for the zero check below to mean anything.
            poke32(0x80079CECu, 9);
        };
        auto go = [&] { run(kLibInitMode, {mode}); };
        setup();
        go();
        SCOPED_TRACE(mode);
        after[mode] = bytes_at(0x80079C00u, 0x140);
        // The base notes are 24 halfwords from 0x80079C8C up to 0x80079CBC. Mode 0 sets them to
        // 0xC000, while mode 1 must leave the planted 0x5A5A.
        for (u32 n = 0; n < 24; ++n) EXPECT_EQ(half(0x80079C8Cu + 2 * n), mode == 0 ? 0xC000u : 0x5A5Au) << n;
        for (u32 a : {0x80079C64u, 0x80079C68u, 0x80079C74u, 0x80079C7Cu, 0x80079C80u, 0x80079D30u, 0x80079D34u,
                      0x80079D38u, 0x80079C60u, 0x80079CECu, 0x80079C5Cu, 0x80079C88u, 0x80079C84u, 0x80079CBCu})
            EXPECT_EQ(ram32(a), 0u) << std::hex << a;
        EXPECT_EQ(half(0x80079C78u), 0u);
        EXPECT_EQ(half(0x80079C7Au), 0u);
        // The work-area start is kept as a full word in RAM, but only its low 16 bits go to the
        // SPU register at offset 0x1A2. That is the single register write of the whole routine,
        // since the SPU set-up is played.
        EXPECT_EQ(ram32(0x80079C6Cu), ram32(0x8007A260u));
        EXPECT_EQ(g_mmio.writes, (std::vector<IoWrite>{{kSpu + 0x1A2, ram32(0x8007A260u) & 0xFFFF, 16}}));
        ASSERT_EQ(calls_to(kIntrStartFn).size(), 1u);
        EXPECT_EQ(calls_to(kIntrStartFn)[0].a[0], mode) << "the mode passed on";
        ASSERT_EQ(calls_to(kSpuInit).size(), 1u);
        EXPECT_EQ(calls_to(kSpuInit)[0].a[0], mode);
        EXPECT_EQ(calls_to(kEventSetUp).size(), 1u);
        every_block_end("initialisation", setup, go, [&] { return state_text(0x80079C58u, 0x80079D40u); });
    }
    for (u32 i = 0; i < 0x140; ++i) {
        const u32 a = 0x80079C00u + i;
        // Skips the base notes, the one range where the modes are meant to differ; all other bytes
        // of the 0x140 must agree.
        if (a >= 0x80079C8Cu && a < 0x80079CBCu) continue;
        EXPECT_EQ(after[0][i], after[1][i]) << std::hex << a;
    }
}

TEST_F(SoundLibrary, LibraryInitialisationRunsTwiceWithOneEvent) {
    fresh();
    u32 opens = 0;
    // Each open returns a new handle, 0xF1000001 and then 0xF1000002, so a second open would show
    // both in the counter and in the stored handle.
    play(kOpenEventFn, [&](GameMachine&) { ctx.gpr[2] = 0xF1000000u + ++opens; });
    play(kEnableEventFn, [this](GameMachine&) { ctx.gpr[2] = 1; });
    // The SPU set-up runs as guest code here instead of being played, so its register writes come
    // before the one checked with back().
    let_run(kSpuInit);
    let_run(0x80033D88u);
    run(kLibInit);
    EXPECT_EQ(ram32(kHandle), 0xF1000001u);
    EXPECT_EQ(ram32(kEventFlag), 1u);
    for (u32 n = 0; n < 24; ++n) EXPECT_EQ(half(0x80079C8Cu + 2 * n), 0xC000u);
    EXPECT_EQ(spu_writes().back(), std::make_pair(0x1A2u, ram32(0x8007A260u) & 0xFFFF));
    run(kLibInit);
    // The second run finds kEventFlag set and skips the event set-up, yet the SPU set-up is done
    // again, as the count of 2 below shows.
    EXPECT_EQ(opens, 1u) << "no second event";
    EXPECT_EQ(ram32(kHandle), 0xF1000001u);
    EXPECT_EQ(calls_to(kSpuInit).size(), 2u);
    // The mode-0 entry resumed at its block ends.
    auto setup = [&] { fresh(); play(kLibInitMode, [](GameMachine&) {}); };
    auto go = [&] { run(kLibInit); };
    setup();
    go();
    ASSERT_EQ(calls_to(kLibInitMode).size(), 1u);
    // The plain entry takes no mode of its own; it passes 0 on.
    EXPECT_EQ(calls_to(kLibInitMode)[0].a[0], 0u);
    every_block_end("mode-0 entry", setup, go, [&] { return state_text(0, 0); });
}

TEST_F(SoundLibrary, TransferEventSetUp) {
    struct Case {
        const char* what;
        u32 flag, handle;
        std::string calls;
        u32 stored;
    };
    // A failed open returns 0xFFFFFFFF. The enable call is then skipped, but the handle is still
    // stored and the flag still set, so a later call takes the third case and does nothing.
    const Case cases[] = {
        {"first call", 0, 0xF1000004u,
         "80028fc8(0,0,0,0) 80034648(80033f48,0,0,0) 80033ae8(f0000009,20,2000,0) 80033af8(f1000004,20,2000,0) "
         "80028fd8(0,0,0,0) ",
         0xF1000004u},
        {"no free event block", 0, 0xFFFFFFFFu,
         "80028fc8(0,0,0,0) 80034648(80033f48,0,0,0) 80033ae8(f0000009,20,2000,0) 80028fd8(0,0,0,0) ", 0xFFFFFFFFu},
        {"set up already", 1, 0, "", 0x12345678u},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            poke32(kEventFlag, c.flag);
            poke32(kHandle, 0x12345678u);
            // Bit 0 of the status register is the current interrupt enable and bit 10 the mask bit
            // of the hardware interrupt line. Starting with both set lets the check at the end see
            // whether the enable was restored.
            ctx.cop0[PSX_COP0_SR] |= 0x401u;
            // These two routines run for real because they change the status register, which an
            // empty played body would leave alone.
            let_run(0x80028FC8u);
            let_run(0x80028FD8u);
            play(kOpenEventFn, [&](GameMachine&) { ctx.gpr[2] = c.handle; });
            play(kEnableEventFn, [this](GameMachine&) { ctx.gpr[2] = 1; });
            // Arguments a routine does not set show up as leftovers in the call text, so the
            // registers start at 0 to keep that text fixed.
            for (u32 r = 4; r < 8; ++r) ctx.gpr[r] = 0;
        };
        auto go = [&] { run(kEventSetUp); };
        setup();
        go();
        std::string made;
        for (size_t i = 0; i < calls.size(); ++i) {
            // A call identical to the one just before it is counted once.
            if (i > 0 && calls[i] == calls[i - 1]) continue;
            GuestCall k = calls[i];
            // These two callees are compared by address and order only, so whatever their argument
            // registers hold is blanked.
            if (k.callee == 0x80028FC8u || k.callee == 0x80028FD8u) k.a[0] = k.a[1] = k.a[2] = k.a[3] = 0;
            // Only the first argument counts here: the address of the completion routine being
            // installed.
            if (k.callee == kSetDmaRoutineFn) k.a[1] = k.a[2] = k.a[3] = 0;
            std::ostringstream s;
            s << std::hex << k.callee << "(" << k.a[0] << "," << k.a[1] << "," << k.a[2] << "," << k.a[3] << ") ";
            made += s.str();
        }
        EXPECT_EQ(made, c.calls) << c.what;
        EXPECT_EQ(ram32(kHandle), c.stored) << c.what;
        EXPECT_EQ(ram32(kEventFlag), 1u) << c.what;
        EXPECT_EQ(ctx.cop0[PSX_COP0_SR] & 1u, 1u) << c.what << ": interrupts enabled again";
        every_block_end(c.what, setup, go, [&] { return state_text(kHandle, kHandle + 4); });
    }
}

TEST_F(SoundLibrary, DepthRequests) {
    struct Case {
        s32 left, right;
        u16 depth_left, depth_right;
    };
    // The expected depths follow the low 16 bits of the request, taken as signed, times 32767 /
    // 127 and cut toward zero. So 64 gives 16512, 0x10040 gives the same, and 0xFFFF counts as -1
    // and gives -258. Nothing is clamped: 128 gives 33025, stored as 0x8101.
    const Case cases[] = {
        {0, 127, 0, 0x7FFF}, {1, 64, 258, 16512}, {100, -1, 25800, (u16)-258}, {127, 0, 0x7FFF, 0},
        {128, 0x10040, 0x8101, 16512}, {-127, 0xFFFF, (u16)-0x7FFF, (u16)-258},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            poke32(kRecord + 4, 0x55);
            poke32(kRecord + 12, 0x66);
        };
        auto go = [&] { run(kDepth, {(u32)c.left, (u32)c.right}); };
        setup();
        go();
        // The first word says which fields of the record to apply: 6 is bits 1 and 2, the two
        // depths. The type requests use bit 0 for the mode.
        EXPECT_EQ(ram32(kRecord), 6u);
        EXPECT_EQ(half(kRecord + 8), c.depth_left) << c.left;
        EXPECT_EQ(half(kRecord + 10), c.depth_right) << c.right;
        EXPECT_EQ(ram32(kRecord + 4), 0x55u) << "mode untouched";
        EXPECT_EQ(ram32(kRecord + 12), 0x66u);
        // The prefix is 18 characters long, the callee and its first argument; the remaining
        // arguments are not compared.
        EXPECT_EQ(distinct_calls_text(calls).substr(0, 18), "80035478(8009d728,");
        every_block_end("depth", setup, go, [&] { return state_text(kRecord, kRecord + 20); });
    }
}

TEST_F(SoundLibrary, TypeAndOffRequests) {
    struct Case {
        u32 request, result, mode;
        bool off_first, applied;
    };
    // The low 16 bits, taken as signed, give the type; magnitudes 0 to 9 are accepted. A negative
    // request returns the magnitude and sets 0x100 in the mode, so -3 returns 3 with mode 0x103.
    // 0x8000 is -32768, whose magnitude does not fit a signed halfword, and it is refused like 10
    // and -10.
    const Case cases[] = {
        {0, 0, 0, true, true},           {(u32)-3, 3, 0x103, false, true}, {9, 9, 9, false, true},
        {0x10005, 5, 5, false, true},    {(u32)-9, 9, 0x109, false, true}, {10, (u32)-1, 0x77, false, false},
        {(u32)-10, (u32)-1, 0x77, false, false}, {0x8000, (u32)-1, 0x77, false, false},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            // The planted 6 differs from the 1 that an accepted type request stores, so a refused
            // request can be seen to leave the record alone.
            poke32(kRecord, 6);
            poke32(kRecord + 4, 0x77);
            poke32(kRecord + 8, 0x12341234u);
        };
        auto go = [&] { run(kType, {c.request}); };
        setup();
        go();
        SCOPED_TRACE(c.request);
        EXPECT_EQ(v0(), c.result);
        EXPECT_EQ(ram32(kRecord), c.applied ? 1u : 6u);
        EXPECT_EQ(ram32(kRecord + 4), c.mode);
        EXPECT_EQ(ram32(kRecord + 8), 0x12341234u) << "depths unchanged";
        std::string want;
        // Type 0 switches reverb off before the record is applied; the refused requests make no
        // call at all.
        if (c.off_first) want += "80035278(0,";
        if (c.applied) want += "80035478(8009d728,";
        std::string got;
        for (const GuestCall& k : calls) {
            std::ostringstream s;
            s << std::hex << k.callee << "(" << k.a[0] << ",";
            got += s.str();
        }
        EXPECT_EQ(got, want);
        every_block_end("type", setup, go, [&] { return state_text(kRecord, kRecord + 20); });
    }
    auto setup = [&] {
        fresh();
        play(kReverbSwitchFn, [this](GameMachine&) { ctx.gpr[2] = 0; });
    };
    auto go = [&] { run(kOff); };
    setup();
    go();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].callee, kReverbSwitchFn);
    EXPECT_EQ(calls[0].a[0], 0u);
    EXPECT_EQ(v0(), 0u);
    every_block_end("off", setup, go, [&] { return state_text(0, 0); });
}

TEST_F(SoundLibrary, VoiceTableCounts) {
    struct Case {
        u32 request, count;
    };
    // Only the low byte of the request counts, unsigned, with 24 as the ceiling. So 0x105 gives 5,
    // 0x118 gives 24, and both 0x80 and -1 (byte 0xFF) give 24.
    const Case cases[] = {{24, 24}, {25, 24}, {(u32)-1, 24}, {0x118, 24}, {0x105, 5}, {0, 0}, {23, 23}, {0x80, 24}};
    for (const Case& c : cases) {
        fresh();
        attrs.clear();
        record_attrs();
        // The release routine runs for real: the key-off bits checked below are the ones it queues
        // for each voice.
        let_run(kRelease);
        for (u32 a = kTable; a < kTable + 24 * 56; a += 4) poke32(a, 0xEEEEEEEEu);
        // Voices 16-23 queued earlier stay queued through the reset.
        const u32 queued = c.request == 0x105 ? 0x00120000u : 0;
        // The low 16 bits are planted set in every case, so the check further down can show that
        // the reset discards them.
        poke32(kKeyOff, queued | 0xFFFFu);
        run(kVoiceTable, {c.request});
        SCOPED_TRACE(c.request);
        EXPECT_EQ(ram8(kCount), c.count);
        ASSERT_EQ(attrs.size(), c.count);
        std::vector<u32> released;
        for (const GuestCall& k : calls)
            if (k.callee == kRelease) released.push_back(k.a[0]);
        EXPECT_EQ(released.size(), c.count);
        for (u32 n = 0; n < c.count; ++n) {
            // The mask 0x60093 joins the four groups the voice update knows: volumes 0x3, pitch
            // 0x10, start address 0x80 and the two envelope words 0x60000. Each voice gets a call
            // of its own, with one bit in the voice word.
            EXPECT_EQ(attrs[n], (Attr{1u << n, 0x00060093u, 0x1000u, 0, 0, 0x1000, 0x80FF, 0x4000})) << n;
            const u32 r = kTable + 56 * n;
            EXPECT_EQ(half(r + 0), 0u);
            EXPECT_EQ(half(r + 2), 24u);
            EXPECT_EQ(half(r + 4), 0u);
            EXPECT_EQ(ram8(r + 10), 64u);
            EXPECT_EQ(half(r + 16), 0xFFFFu);
            EXPECT_EQ(half(r + 22), 255u);
            EXPECT_EQ(ram8(r + 0x1D), 0u);
            for (u32 o : {6u, 8u, 12u, 18u, 20u, 0x1Eu, 32u, 34u, 36u, 38u, 0x2Au, 44u, 46u, 48u, 50u, 54u})
                EXPECT_EQ(half(r + o), 0u) << n << " +" << o;
            EXPECT_EQ(ram8(r + 11), 0xEEu) << "bytes not written keep their value";
        }
        for (u32 a = kTable + 56 * c.count; a < kTable + 24 * 56; a += 4)
            ASSERT_EQ(ram32(a), 0xEEEEEEEEu) << "records past the count untouched";
        // The reset and the first update: key off of voices 16-23 only when
        // they were set up.
        ASSERT_EQ(calls_to(kKeyFn).size(), 2u);
        // For 23 voices this is 0x007FFFFF & 0x00FF0000 = 0x007F0000, voices 16 to 22. For 16 or
        // fewer nothing of the high half is set up. The count of 24 is given directly.
        const u32 high = c.count == 24 ? 0x00FF0000u : c.count > 16 ? ((1u << c.count) - 1) & 0xFF0000u : 0;
        // The first key call is the key off (a0 = 0); after it the pending mask must be empty.
        EXPECT_EQ(calls_to(kKeyFn)[0].a[0], 0u);
        EXPECT_EQ(calls_to(kKeyFn)[0].a[1], high | queued) << "low half dropped by the reset";
        EXPECT_EQ(ram32(kKeyOff), 0u);
        EXPECT_EQ(ram32(kRecord), 0u);
        EXPECT_EQ(ram32(kRecord + 4), 0u);
        EXPECT_EQ(ram32(kRecord + 8), 0x3FFF3FFFu);
        ASSERT_EQ(calls_to(kAllocInitFn).size(), 1u);
        EXPECT_EQ(calls_to(kAllocInitFn)[0].a[0], 32u);
        EXPECT_EQ(calls_to(kAllocInitFn)[0].a[1], 0x8009D8F0u);
        EXPECT_EQ(calls_to(kTransferWaitFn).size(), 1u);
    }
}

TEST_F(SoundLibrary, VoiceTableResumedAtItsBlockEnds) {
    // Three voices take the set-up loop through a few passes, and 0 takes the path where it has
    // none.
    for (u32 request : {3u, 0u}) {
        auto setup = [&] {
            fresh();
            attrs.clear();
            record_attrs();
            for (u32 a = 0x8009DF48u; a < 0x8009DF60u; a += 4) poke32(a, 0x12121212u);
            for (u32 a = 0x8009DF68u; a < 0x8009E0E8u; a += 4) poke32(a, 0x12121212u);
            poke32(0x8009D848u, 0x34343434u);
        };
        auto go = [&] { run(kVoiceTable, {request}); };
        setup();
        go();
        for (u32 a = 0x8009DF48u; a < 0x8009DF60u; a += 4) ASSERT_EQ(ram32(a), 0u) << std::hex << a;
        for (u32 a = 0x8009DF68u; a < 0x8009E0E8u; a += 4) ASSERT_EQ(ram32(a), 0u) << std::hex << a;
        EXPECT_EQ(ram32(0x8009D848u), 0u);
        // The text covers four table records, one more than the larger request sets up, so a write
        // past the count would change it.
        every_block_end("voice table", setup, go, [&] {
            return state_text(0x8009D728u, 0x8009D860u) + state_text(kTable, kTable + 4 * 56) +
                   state_text(0x8009DF48u, 0x8009E134u);
        });
    }
}

// The pending areas are cleared to their ends and not a byte further: words
// planted right after each keep their values.
TEST_F(SoundLibrary, VoiceTableClearsStopAtTheirEnds) {
    fresh();
    attrs.clear();
    record_attrs();
    struct Area {
        u32 start, end, kept;  // the cleared bytes; kept bytes planted from end
    } areas[] = {{0x8009DF48u, 0x8009DF60u, 4}, {0x8009DF68u, 0x8009E0E8u, 4}, {0x8009D848u, 0x8009D858u, 0}};
    for (const Area& a : areas) {
        poke_bytes(a.start, std::vector<u8>(a.end - a.start, 0x12));
        // The words after the first two areas are the hook pointers kSecondHook and kFirstHook, so
        // here they hold a value that is no routine's address.
        poke32(a.end, 0x5A5A5A5Au);
    }
    // The byte after the third area is the idle-release disable flag, which
    // the voice-manager reset clears; the three after it are planted.
    areas[2].kept = 3;
    // All 24 records are reset, which zeroes the fields at +0x1E and +0x2A that ask for the hooks.
    // The update at the end of the reset therefore does not call through the planted pointers.
    run(kVoiceTable, {24});
    for (const Area& a : areas) {
        EXPECT_EQ(bytes_at(a.start, a.end - a.start), std::vector<u8>(a.end - a.start, 0)) << std::hex << a.start;
        // The kept bytes are the last ones of the planted word: with kept 4 the check starts at
        // end, with kept 3 at end + 1, past the flag byte.
        EXPECT_EQ(bytes_at(a.end + 4 - a.kept, a.kept), std::vector<u8>(a.kept, 0x5A)) << std::hex << a.end;
    }
}

TEST_F(SoundLibrary, VoiceRelease) {
    struct Case {
        u32 voice, off_before, on_before, off_after, on_after;
    };
    // The voice's bit is added to key off, then the whole key-off mask is removed from key on. For
    // voice 4, off 0x00200001 becomes 0x00200011, and on 0x00210003 loses voices 0 and 21 to leave
    // 0x00010002. Voices 15 and 16 sit on either side of the split between the two halfwords.
    // Numbers from 24 up change nothing, not even bits present in both masks.
    const Case cases[] = {
        {15, 0, 0x00FF8000u, 0x00008000u, 0x00FF0000u},
        {16, 0, 0x0001FFFFu, 0x00010000u, 0x0000FFFFu},
        {23, 0, 0xFFFFFFFFu, 0x00800000u, 0xFF7FFFFFu},
        {3, 0x00000008u, 0x00000008u, 0x00000008u, 0},
        {4, 0x00200001u, 0x00210003u, 0x00200011u, 0x00010002u},
        {24, 0x5u, 0x7u, 0x5u, 0x7u},
        {0xFFFF, 0x5u, 0x7u, 0x5u, 0x7u},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            // Fills 25 records, though there are 24: the extra one overlies the flags and the
            // start of the images, and shows a store made for voice 24.
            for (u32 a = kTable; a < kTable + 25 * 56; a += 4) poke32(a, 0xABABABABu);
            // The routine takes its voice from this halfword, not from an argument.
            poke16(kCurrent, c.voice);
            poke32(kKeyOff, c.off_before);
            poke32(kKeyOn, c.on_before);
        };
        auto go = [&] { run(kRelease); };
        setup();
        go();
        SCOPED_TRACE(c.voice);
        EXPECT_EQ(ram32(kKeyOff), c.off_after);
        EXPECT_EQ(ram32(kKeyOn), c.on_after);
        for (u32 n = 0; n < 25; ++n) {
            const u32 r = kTable + 56 * n;
            // Only the halfwords at +0 and +4 and the byte at +0x1D of the released voice go to 0;
            // the rest of its record keeps the pattern.
            const bool mine = n == c.voice && c.voice < 24;
            EXPECT_EQ(half(r), mine ? 0u : 0xABABu) << n;
            EXPECT_EQ(half(r + 4), mine ? 0u : 0xABABu) << n;
            EXPECT_EQ(ram8(r + 0x1D), mine ? 0u : 0xABu) << n;
            EXPECT_EQ(half(r + 2), 0xABABu) << n;
        }
        every_block_end("release", setup, go, [&] { return state_text(kKeyOn, kKeyOn + 4) + state_text(kKeyOff, kKeyOff + 4); });
    }
    // Twice is the same as once.
    fresh();
    poke16(kCurrent, 9);
    run(kRelease);
    const auto once = bytes_at(kTable, 24 * 56);
    const u32 off = ram32(kKeyOff);
    run(kRelease);
    EXPECT_EQ(bytes_at(kTable, 24 * 56), once);
    EXPECT_EQ(ram32(kKeyOff), off);
}

// One voice update, with the played envelope read answering levels[v].
class VoiceUpdate : public SoundLibrary {
protected:
    // Nonzero means audible, so by default no voice counts as silent.
    std::vector<u16> levels = std::vector<u16>(24, 0x100);
    u32 reverb_now = 0, noise_now = 0;
    // Does not reset levels, reverb_now or noise_now. The played routines read them when called,
    // so a test may set them after this and before the run.
    void prepare(u32 count) {
        fresh();
        attrs.clear();
        record_attrs();
        poke8(kCount, count);
        // The level is returned both ways: stored through the pointer in a1 and left in v0.
        play(kEnvelopeFn, [this](GameMachine&) {
            const u32 v = ctx.gpr[4];
            poke16(ctx.gpr[5], levels[v]);
            ctx.gpr[2] = levels[v];
        });
        play(kReverbGetFn, [this](GameMachine&) { ctx.gpr[2] = reverb_now; });
        play(kNoiseGetFn, [this](GameMachine&) { ctx.gpr[2] = noise_now; });
    }
    u32 key_mask(u32 mode) {
        for (const GuestCall& k : calls_to(kKeyFn))
            if (k.a[0] == mode) return k.a[1];
        // The marker has bits above 23, so it cannot be mistaken for a voice mask; it means that
        // no such call was made.
        return 0xDEADDEADu;
    }
    u32 mode_mask(u32 fn) {
        const auto k = calls_to(fn);
        // Searches from the last call back for a0 = 8, the form that carries a mask for all
        // voices. Idle release calls the noise routine with a0 = 0, and those calls must not be
        // picked up.
        for (auto it = k.rbegin(); it != k.rend(); ++it)
            if (it->a[0] == 8) return it->a[1];
        return 0xDEADDEADu;
    }
};

TEST_F(VoiceUpdate, MasksOfTheVoicesInUse) {
    struct Case {
        u32 count, reverb_req, noise_req, reverb_now, noise_now, reverb_out, noise_out;
    };
    // Voices below the count take the request and the others keep the current SPU setting. With 16
    // in use, reverb is 0x00AB0000 from the current mask joined with 0xF0F0 from the request. With
    // 0 in use the current masks pass through unchanged.
    const Case cases[] = {
        {24, 0x00F0F0F0u, 0x000F0F0Fu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00F0F0F0u, 0x000F0F0Fu},
        {16, 0x00F0F0F0u, 0x000F0F0Fu, 0x00AB0000u, 0x00CD1111u, 0x00ABF0F0u, 0x00CD0F0Fu},
        {0, 0x00F0F0F0u, 0x000F0F0Fu, 0x00123456u, 0x00654321u, 0x00123456u, 0x00654321u},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            prepare(c.count);
            reverb_now = c.reverb_now;
            noise_now = c.noise_now;
            poke32(kReverbReq, c.reverb_req);
            poke32(kNoise, c.noise_req);
            poke32(kKeyOn, 0x00050003u);
            poke32(kKeyOff, 0x00040001u);
        };
        auto go = [&] { run(kUpdate); };
        setup();
        go();
        SCOPED_TRACE(c.count);
        EXPECT_EQ(mode_mask(kReverbModeFn), c.reverb_out);
        EXPECT_EQ(mode_mask(kNoiseModeFn), c.noise_out);
        EXPECT_EQ(key_mask(0), 0x00040001u);
        // Voices 0 and 18 are in both masks: 0x00050003 without 0x00040001 leaves 0x00010002,
        // voices 1 and 16.
        EXPECT_EQ(key_mask(1), 0x00010002u) << "a voice queued for both is only keyed off";
        std::vector<u32> keys;
        for (const GuestCall& k : calls_to(kKeyFn)) keys.push_back(k.a[0]);
        EXPECT_EQ(keys, (std::vector<u32>{0, 1})) << "key off before key on";
        EXPECT_EQ(calls_to(kEnvelopeFn).size(), c.count);
        EXPECT_EQ(ram32(kKeyOn), 0u);
        EXPECT_EQ(ram32(kKeyOff), 0u);
        // The noise request lasts for one update and must be made again each time, unlike the
        // reverb request below.
        EXPECT_EQ(ram32(kNoise), 0u);
        EXPECT_EQ(ram32(kReverbReq), c.reverb_req) << "the requested reverb mask stays";
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
        every_block_end("update masks", setup, go, [&] { return state_text(0x8009D9F8u, 0x8009DA04u); });
    }
}

TEST_F(VoiceUpdate, PendingAttributes) {
    struct Case {
        u8 flags;
        bool call;
        u32 mask;
    };
    // Flag 0x01 selects the volumes, 0x04 the pitch, 0x08 the start address and 0x10 the envelope
    // words. The other bits cause no call, but they are cleared along with the rest.
    const Case cases[] = {
        {0x01, true, 0x3},     {0x04, true, 0x10},   {0x08, true, 0x80},         {0x10, true, 0x60000},
        {0x1D, true, 0x60093}, {0x02, false, 0},     {0xE0, false, 0},           {0xE2, false, 0},
    };
    for (const Case& c : cases) {
        prepare(24);
        const u32 v = 6, e = kImage + 16 * v;
        poke8(kFlags + v, c.flags);
        // Little-endian halfwords in image order: left, right, pitch, start address in units of 8
        // bytes, then the two envelope words. The start 0x0200 thus becomes 0x0200 * 8 = 0x1000.
        poke_bytes(e, {0x34, 0x12, 0x78, 0x56, 0x00, 0x10, 0x00, 0x02, 0xFF, 0x80, 0x00, 0x40});
        run(kUpdate);
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(ram8(kFlags + v), 0u) << "the flags byte is cleared";
        ASSERT_EQ(attrs.size(), c.call ? 1u : 0u);
        if (!c.call) continue;
        const Attr& a = attrs[0];
        EXPECT_EQ(a.voices, 1u << v);
        EXPECT_EQ(a.mask, c.mask);
        // A field is compared only when the mask selects it; the others carry no promise.
        if (c.mask & 1) {
            EXPECT_EQ(a.left, 0x1234u);
            EXPECT_EQ(a.right, 0x5678u);
        }
        if (c.mask & 0x10) {
            EXPECT_EQ(a.pitch, 0x1000u);
        }
        if (c.mask & 0x80) {
            EXPECT_EQ(a.start, 0x1000u) << "image 0x0200 is byte address 0x1000";
        }
        if (c.mask & 0x20000) {
            EXPECT_EQ(a.adsr1, 0x80FFu);
            EXPECT_EQ(a.adsr2, 0x4000u);
        }
    }
    // Two voices are served in voice order.
    prepare(24);
    // Voice 20 is planted before voice 2, so the order seen below comes from the scan and not from
    // the planting.
    poke8(kFlags + 20, 0x04);
    poke8(kFlags + 2, 0x04);
    run(kUpdate);
    ASSERT_EQ(attrs.size(), 2u);
    EXPECT_EQ(attrs[0].voices, 1u << 2);
    EXPECT_EQ(attrs[1].voices, 1u << 20);
}

TEST_F(VoiceUpdate, HooksRunForAll24Voices) {
    const u32 hook1 = 0x80140000u, hook2 = 0x80140100u;
    struct Case {
        const char* what;
        u32 first, second;
        std::vector<u32> want;  // callee << 8 | voice
    };
    const Case cases[] = {
        {"both hooks", hook1, hook2, {hook1 << 8 | 1, hook1 << 8 | 23, hook2 << 8 | 23}},
        {"first hook word 0", 0, hook2, {hook2 << 8 | 23}},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            // Two voices are in use, yet voice 23 must still get its hooks: this pass does not
            // stop at the voice count.
            prepare(2);
            play(hook1, [this](GameMachine&) { ctx.gpr[2] = 0; });
            play(hook2, [this](GameMachine&) { ctx.gpr[2] = 0; });
            poke32(kFirstHook, c.first);
            poke32(kSecondHook, c.second);
            poke16(kTable + 56 * 1 + 0x1E, 1);
            // 0x8000 checks that the whole halfword is tested: its low byte is 0.
            poke16(kTable + 56 * 23 + 0x1E, 0x8000);
            poke16(kTable + 56 * 23 + 0x2A, 2);
        };
        auto go = [&] { run(kUpdate); };
        setup();
        go();
        std::vector<u32> got;
        // The shift pushes the top byte of the address out of the 32-bit value, in the expected
        // list as well; the two hooks still differ in the bits that remain.
        for (const GuestCall& k : calls)
            if (k.callee == hook1 || k.callee == hook2) got.push_back(k.callee << 8 | k.a[0]);
        EXPECT_EQ(got, c.want) << c.what;
        every_block_end(c.what, setup, go, [&] { return state_text(0, 0); });
    }
}

TEST_F(VoiceUpdate, IdleRelease) {
    // Voice 2 (state 2, a noise voice) and voice 17 fall silent; voice 5
    // stays audible. The first silent update uses slot 1, so slot 0 joins
    // at the 16th and the release comes then.
    prepare(24);
    levels[2] = 0;
    levels[17] = 0;
    poke8(kTable + 56 * 2 + 0x1D, 2);
    poke8(kTable + 56 * 17 + 0x1D, 2);
    poke8(kTable + 56 * 5 + 0x1D, 2);
    for (u32 a = kIdle; a < kIdle + 64; a += 4) poke32(a, 0xFFFFFFFFu);  // earlier history
    // A set bit in a history word means the voice was silent in that update, so zeros say that
    // every voice was sounding throughout.
    for (u32 k = 0; k < 16; ++k) poke32(kIdle + 4 * k, 0);
    poke32(kIdleIndex, 0);
    // The index moves on before the slot is written: updates 1 to 15 fill slots 1 to 15 and update
    // 16 wraps to slot 0. Until then slot 0 still says the voices sounded, which holds the release
    // back.
    for (int u = 1; u <= 16; ++u) {
        // Keeps the recorded calls to one update, so the noise calls at the 16th are its own.
        calls.clear();
        run(kUpdate);
        const bool released = ram8(kTable + 56 * 2 + 0x1D) == 0;
        EXPECT_EQ(released, u >= 16) << "update " << u;
        if (u == 16) {
            std::vector<u32> noise_off;
            for (const GuestCall& k : calls_to(kNoiseModeFn))
                if (k.a[0] == 0) noise_off.push_back(k.a[1]);
            EXPECT_EQ(noise_off, (std::vector<u32>{1u << 2, 1u << 17})) << "each idle voice alone";
        }
    }
    EXPECT_EQ(ram8(kTable + 56 * 5 + 0x1D), 2u) << "an audible voice keeps its state";
    EXPECT_EQ(ram32(kIdleIndex), 0u) << "sixteen updates later the index is back at 0";
    EXPECT_EQ(half(kTable + 56 * 2 + 6), 0u);
    EXPECT_EQ(half(kTable + 56 * 5 + 6), 0x100u) << "the envelope level copy";
    // With the disable flag set, the history still runs and no state changes.
    poke8(kTable + 56 * 2 + 0x1D, 2);
    poke8(kIdleOff, 1);
    calls.clear();
    run(kUpdate);
    EXPECT_EQ(ram8(kTable + 56 * 2 + 0x1D), 2u);
    // The 17th update moves the index from 0 to 1 and records both silent voices there, so the
    // flag stops the release but not the bookkeeping.
    EXPECT_EQ(ram32(kIdle + 4), (1u << 2) | (1u << 17));
    EXPECT_EQ(calls_to(kEnvelopeFn).size(), 24u);
}

// Slots 0-14 decide, slot 15 takes no part: with voice 2 silent in slots 0-13
// and the update filling slot 14, voice 2 is released although slot 15 says
// it sounded; voice 9, silent in slots 1-15 but not in slot 0, is kept.
TEST_F(VoiceUpdate, IdleReleaseLooksAtFifteenSlots) {
    prepare(24);
    levels[2] = 0;
    levels[9] = 0;
    poke8(kTable + 56 * 2 + 0x1D, 2);
    poke8(kTable + 56 * 9 + 0x1D, 1);
    // Voice 2 is marked silent everywhere but in slot 15 and voice 9 everywhere but in slot 0, so
    // each has exactly one sounding slot and only its position differs.
    for (u32 k = 0; k < 16; ++k)
        poke32(kIdle + 4 * k, (k == 15 ? 0 : 1u << 2) | (k == 0 ? 0 : 1u << 9));
    // With the index at 13 the update writes slot 14, leaving slots 0 and 15, which tell the two
    // voices apart, as planted.
    poke32(kIdleIndex, 13);
    run(kUpdate);
    EXPECT_EQ(ram32(kIdleIndex), 14u);
    EXPECT_EQ(ram32(kIdle + 4 * 14), (1u << 2) | (1u << 9));
    EXPECT_EQ(ram8(kTable + 56 * 2 + 0x1D), 0u) << "silent in slots 0-14: released";
    EXPECT_EQ(ram8(kTable + 56 * 9 + 0x1D), 1u) << "sounding in slot 0: kept";
}

}  // namespace
}  // namespace game_test
