// Graphics library state and reset on the harness: the GPU's registers
// scripted (GPUREAD and GPUSTAT answers, every I/O write logged with its
// width), printf, the interrupt manager's entry +12 and the BIOS wrapper
// played, the interrupt mask routine and the driver table's reset slot run
// translated. Each case is also re-entered at every block end.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// Runs the library's reset, driver reset, GPU probe, debug level and byte fill routines as
// translated code and checks what they leave in registers, RAM and the I/O log. Most tests follow
// one pattern: a setup closure builds a fresh machine and clears the logs, a go closure makes the
// guest call, and after the checks every_block_end repeats both and compares a text form of the
// result. The shared state lives in the guest's RAM block around 0x800742A0 and in the fixture's
// logs of calls and writes. The logs therefore have to be cleared after any preparing run and
// before the call under test.
constexpr u32 kReset = 0x8002A8A8u, kSetLevel = 0x8002AA1Cu, kGetLevel = 0x8002AB1Cu, kDriverReset = 0x8002CEB0u;
// kProbeSlot is the word directly before kProbe, so a call through it runs one instruction and
// goes on into the probe.
constexpr u32 kProbe = 0x8002D2A0u, kProbeSlot = 0x8002D29Cu, kFill = 0x8002D780u, kBios49 = 0x8002D7A8u;
constexpr u32 kPrintf = 0x8002797Cu, kManager12 = 0x800292A8u, kMask = 0x80029424u;
// The two GPU ports mean different things by direction: a read of kGp0 is GPUREAD and a read of
// kGp1 is GPUSTAT, which is why answers and writes share these addresses.
constexpr u32 kGp0 = 0x1F801810u, kGp1 = 0x1F801814u, kChcr2 = 0x1F8010A8u, kDpcr = 0x1F8010F0u;
// Four neighbouring bytes, so a store wider than a byte to one of them would change the others.
constexpr u32 kType = 0x800742A0u, kQueueMode = 0x800742A1u, kLevel = 0x800742A2u, kFlag = 0x800742A3u;
// The width and height are halfwords. The two environment copies lie back to back: 0x800742B0 plus
// 92 bytes is 0x8007430C, where the 20-byte one starts.
constexpr u32 kWidth = 0x800742A4u, kHeight = 0x800742A6u, kDrawEnv = 0x800742B0u, kDispEnv = 0x8007430Cu;
constexpr u32 kQueueWrite = 0x800743C8u, kQueueRead = 0x800743CCu, kMaskReset = 0x800743D8u;

// Holds the scripted start of a machine and the views of its logs that the tests compare.
class GpuLibReset : public GameMachine {
protected:
    // Joins two bytes in the guest's little-endian order; the shift binds tighter than the or.
    u32 ram16(u32 a) const { return ram8(a) | ram8(a + 1) << 8; }
    // Keeps only the low byte of v.
    void poke8(u32 a, u32 v) { poke_bytes(a, {(u8)v}); }
    // Fresh machine. The fill is played (its effect written at once) when
    // asked, so that re-entry runs stay short.
    void start(bool play_fill = false) {
        // Comes first, so that the scripts below are set on the fresh machine.
        reset_game();
        play(kPrintf, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kManager12, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kBios49, [this](GameMachine&) { ctx.gpr[2] = 0; });
        // The mask routine runs for real, because its writes and its calls are part of what the
        // reset tests check.
        let_run(kMask);
        if (play_fill) {
            // Has the effect on memory and v0 that ByteFill checks for the translated routine: a2
            // bytes of value a1 from a0 on, and -1 in v0. It leaves a0 and v1 alone, which the
            // real fill changes.
            play(kFill, [this](GameMachine&) {
                for (u32 i = 0; i < ctx.gpr[6]; ++i) poke8(ctx.gpr[4] + i, ctx.gpr[5]);
                ctx.gpr[2] = 0xFFFFFFFFu;
            });
        } else {
            let_run(kFill);
        }
    }
    // The GPU answers the version query with v (and any further GPUREAD too).
    void gpu_answers(u32 v) { g_mmio.answers[kGp0] = {v}; }
    // Keeps the writes in the order they were made and drops those to other ports, such as the
    // interrupt mask.
    std::vector<IoWrite> gpu_writes() const {
        std::vector<IoWrite> w;
        for (const IoWrite& x : g_mmio.writes)
            if (x.address == kGp0 || x.address == kGp1 || x.address == kChcr2 || x.address == kDpcr) w.push_back(x);
        return w;
    }
    std::vector<u32> callees() const {
        std::vector<u32> c;
        for (const GuestCall& k : calls) c.push_back(k.callee);
        return c;
    }
    // A text form of what a run left behind, for comparing an uninterrupted run with re-entered
    // ones. It covers v0, sp, s0, the RAM from 0x80074298 up to 0x800743E4, the GPU and DMA writes
    // and the played calls with three arguments. A new effect outside these needs its own entry to
    // be compared.
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0=" << ctx.gpr[16] << " block=";
        // The cast to int prints a number; a u8 would go into the stream as a character.
        for (u8 b : bytes_at(0x80074298u, 0x800743E4u - 0x80074298u)) s << (int)b << ",";
        s << " io=";
        for (const IoWrite& w : gpu_writes()) s << w.address << ":" << w.value << "/" << w.bits << ",";
        // The played calls (a routine that runs translated is entered again
        // when the caller is left at the block end of its call).
        s << " calls=";
        for (const GuestCall& k : calls)
            if (k.callee != kMask && k.callee != kFill)
                s << k.callee << "(" << k.a[0] << "," << k.a[1] << "," << k.a[2] << "),";
        return s.str();
    }
};

// Checks the resets that rebuild the whole state, modes 0, 3 and 5 in the low three bits. Only
// these clear the level, refill the environment copies with 0xFF and choose limits by GPU type.
TEST_F(GpuLibReset, ModesAndGpuTypes) {
    struct Case {
        const char* what;
        // The earlier modes leave behind the type of a previous reset, so that a case such as 8
        // then 3 shows the type going from 2 back to 0.
        std::vector<u32> modes;  // run in order; the last one is checked
        // Only the low 24 bits are meant to count: 0x01000002 gives the same result as 2.
        u32 answer;              // GPUREAD after the version query
        u32 result, type;
        std::vector<IoWrite> last_gpu;  // GP0/GP1/CHCR2 writes of the last reset (DPCR apart)
        bool banner;
    };
    // 0x401 stops the GPU's DMA channel, GP1 command 00h resets the GPU, and command 10h with
    // index 7 asks for its version.
    const IoWrite stop{kChcr2, 0x401, 32}, gp1_reset{kGp1, 0, 32}, query{kGp1, 0x10000007u, 32};
    // 0x13 & 7 = 3 and 0x0D & 7 = 5. Bit 3 matters only where the GPU is probed: mode 8 gives type
    // 2 and a further GP1 write, while 0x0D probes nothing and keeps type 0.
    const Case cases[] = {
        {"mode 0, version 2", {0}, 2, 1, 1, {stop, gp1_reset, query}, true},
        {"mode 8, version 2", {8}, 0x00000002u, 2, 2, {stop, gp1_reset, query, {kGp1, 0x09000001u, 32}}, true},
        {"mode 0, stale answer 0x01000002", {0}, 0x01000002u, 1, 1, {stop, gp1_reset, query}, true},
        {"mode 3 after mode 8", {8, 3}, 2, 0, 0, {stop, {kGp1, 0x02000000u, 32}, {kGp1, 0x01000000u, 32}}, true},
        {"mode 5 after mode 8", {8, 5}, 2, 0, 0, {stop, gp1_reset}, false},
        {"0x13 acts as 3", {8, 0x13}, 2, 0, 0, {stop, {kGp1, 0x02000000u, 32}, {kGp1, 0x01000000u, 32}}, true},
        {"0x0D acts as 5 (no probe)", {0x0D}, 2, 0, 0, {stop, gp1_reset}, false},
        {"start-up sequence 0, 1, 3", {0, 1, 3}, 2, 0, 0, {stop, {kGp1, 0x02000000u, 32}, {kGp1, 0x01000000u, 32}},
         true},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start(true);
            gpu_answers(c.answer);
            // Distinct limits per GPU type show which entry was taken.
            for (u32 i = 0; i < 3; ++i) poke32(0x80074320u + 4 * i, 1000 + i), poke32(0x8007432Cu + 4 * i, 500 + i);
            // Runs each mode but the last; with a single mode the loop does nothing.
            for (size_t i = 0; i + 1 < c.modes.size(); ++i) run(kReset, {c.modes[i]});
            // Drops the calls and writes of the preparing resets, since the checks below count and
            // order those of the last one.
            calls.clear();
            g_mmio.writes.clear();
            // A level other than 0, so that its clearing can be seen.
            poke8(kLevel, 3);
        };
        auto go = [&] { run(kReset, {c.modes.back()}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        EXPECT_EQ(ram8(kType), c.type) << c.what;
        // The limits come from tables of words indexed by the type: type 2 must give 1002 and 502,
        // type 0 gives 1000 and 500.
        EXPECT_EQ(ram16(kWidth), 1000 + c.type) << c.what;
        EXPECT_EQ(ram16(kHeight), 500 + c.type) << c.what;
        EXPECT_EQ(ram8(kQueueMode), 1u) << c.what;
        EXPECT_EQ(ram8(kLevel), 0u) << c.what << ": the level cleared";
        EXPECT_EQ(bytes_at(kDrawEnv, 92), std::vector<u8>(92, 0xFF)) << c.what;
        EXPECT_EQ(bytes_at(kDispEnv, 20), std::vector<u8>(20, 0xFF)) << c.what;
        EXPECT_EQ(ram32(0x800742A8u), 0u) << c.what << ": sync_pending";
        EXPECT_EQ(ram32(0x800742ACu), 0u) << c.what << ": sync_callback";
        std::vector<IoWrite> w;
        for (const IoWrite& x : gpu_writes())
            if (x.address != kDpcr) w.push_back(x);
        EXPECT_EQ(w, c.last_gpu) << c.what;
        // DPCR is judged by bit 0x800 alone, the enable of DMA channel 2, and not by its whole
        // value, which also holds the settings of the other channels.
        u32 dpcr_writes = 0;
        for (const IoWrite& x : gpu_writes()) {
            if (x.address != kDpcr) continue;
            EXPECT_NE(x.value & 0x800u, 0u) << c.what;
            ++dpcr_writes;
        }
        EXPECT_EQ(dpcr_writes, 1u) << c.what;
        EXPECT_EQ(ctx.read32(kDpcr) & 0x800u, 0x800u) << c.what;
        // Stops the test before calls[0] is read from an empty list.
        ASSERT_GE(calls.size(), 1u) << c.what;
        // The banner, where there is one, is the very first call; otherwise some other routine
        // comes first.
        EXPECT_EQ(calls[0].callee == kPrintf, c.banner) << c.what;
        if (c.banner) {
            EXPECT_EQ((std::vector<u32>{calls[0].a[0], calls[0].a[1], calls[0].a[2]}),
                      (std::vector<u32>{0x8007B060u, 0x80074258u, 0x800742A0u}))
                << c.what;
        }
        // The BIOS wrapper gets the driver table's address, low 24 bits.
        bool bios = false;
        for (const GuestCall& k : calls) {
            if (k.callee != kBios49) continue;
            bios = true;
            // The top byte of the address is cut off before the call, so a table at 0x80xxxxxx is
            // passed without its segment bits.
            EXPECT_EQ(k.a[0], ram32(0x80074298u) & 0xFFFFFFu) << c.what;
        }
        EXPECT_TRUE(bios) << c.what;
        EXPECT_EQ(ram32(kQueueWrite), 0u) << c.what;
        EXPECT_EQ(ram32(kQueueRead), 0u) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        // Setup builds the machine anew for each repetition, so a run does not inherit the state
        // left by an earlier one.
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

// The remaining modes only pass on to the driver's reset and leave the library's own state as it
// was. The trace appears at levels 2 and 3 and not at 0 and 1.
TEST_F(GpuLibReset, OtherModesCallTheDriverResetSlot) {
    struct Case {
        const char* what;
        u32 mode, level;
        bool trace;
        std::vector<IoWrite> gpu;
    };
    const IoWrite stop{kChcr2, 0x401, 32};
    // GP1 command 02h acknowledges the GPU interrupt and 01h empties its command buffer; the full
    // reset command 00h must not appear.
    const std::vector<IoWrite> soft{stop, {kGp1, 0x02000000u, 32}, {kGp1, 0x01000000u, 32}};
    const Case cases[] = {
        {"mode 1 at level 0", 1, 0, false, soft},
        {"mode 1 at level 2", 1, 2, true, soft},
        {"mode 2 at level 1", 2, 1, false, soft},
        {"mode 0x16 at level 3", 0x16, 3, true, soft},
        {"mode 7 at level 2", 7, 2, true, soft},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start(true);
            gpu_answers(2);
            // A full reset first gives the state block its regular contents; the level, type and
            // callback set after it are values that a second full reset would change.
            run(kReset, {0});
            poke8(kLevel, c.level);
            poke8(kType, 1);
            poke32(0x800742ACu, 0x80100000u);
            calls.clear();
            g_mmio.writes.clear();
        };
        auto go = [&] { run(kReset, {c.mode}); };
        setup();
        // 128 bytes from 0x800742A0 end at 0x80074320, just past the 20-byte environment copy, so
        // the type, level, limits and both copies are compared.
        const std::vector<u8> block_before = bytes_at(0x800742A0u, 128);
        go();
        EXPECT_EQ(v0(), 0u) << c.what << ": the slot's result (a soft driver reset)";
        EXPECT_EQ(bytes_at(0x800742A0u, 128), block_before) << c.what << ": the state block untouched";
        std::vector<u32> want;
        if (c.trace) want.push_back(kPrintf);
        // The mask routine is called twice, once to write 0 and once to restore the old value.
        want.push_back(kMask);
        want.push_back(kMask);
        EXPECT_EQ(callees(), want) << c.what;
        if (c.trace) {
            // The trace prints the mode as it was passed: 0x16 stays 0x16 although it acts as 6.
            EXPECT_EQ((std::vector<u32>{calls[0].a[0], calls[0].a[1]}), (std::vector<u32>{0x8007B080u, c.mode}))
                << c.what;
        }
        std::vector<IoWrite> w;
        for (const IoWrite& x : gpu_writes())
            if (x.address != kDpcr) w.push_back(x);
        EXPECT_EQ(w, c.gpu) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

// Calls the driver reset directly, without the library's reset around it. Modes 0 and 5 are the
// hard ones here, and only mode 0 probes and so returns a type.
TEST_F(GpuLibReset, DriverResetQueueAndMask) {
    // The queue emptied, the mask written 0 and then restored, the queue
    // entries cleared by a hard reset only.
    struct Case {
        u32 mode;
        bool cleared;
        u32 result;
    };
    const Case cases[] = {{0, true, 1}, {5, true, 0}, {1, false, 0}, {3, false, 0}, {2, false, 0}, {6, false, 0}};
    for (const Case& c : cases) {
        start();
        gpu_answers(2);
        // Two different positions other than 0, so that each index must be cleared by itself.
        poke32(kQueueWrite, 17);
        poke32(kQueueRead, 9);
        // A pattern over the whole queue of 0x1800 bytes; the first word and the last, at
        // 0x8009A934, stand for the rest below.
        for (u32 a = 0x80099138u; a < 0x8009A938u; a += 4) poke32(a, 0x5A5A5A5Au);
        // Bits 0 and 3 of the interrupt mask, a value to be recognised both in the saved copy and
        // in the register afterwards.
        ctx.write16(0x1F801074u, 0x9);
        g_mmio.writes.clear();
        EXPECT_EQ(run(kDriverReset, {c.mode}), c.result) << c.mode;
        EXPECT_EQ(ram32(kQueueWrite), 0u) << c.mode;
        EXPECT_EQ(ram32(kQueueRead), 0u) << c.mode;
        EXPECT_EQ(ram32(kMaskReset), 0x9u) << c.mode;
        EXPECT_EQ(ctx.read16(0x1F801074u), 0x9u) << c.mode << ": the mask restored";
        u32 mask_writes = 0;
        for (const IoWrite& w : g_mmio.writes)
            if (w.address == 0x1F801074u) ++mask_writes;
        // Exactly one write of 0 and one to restore; the final value alone would not show that the
        // interrupts were masked in between.
        EXPECT_EQ(mask_writes, 2u) << c.mode;
        EXPECT_EQ(ram32(0x80099138u), c.cleared ? 0u : 0x5A5A5A5Au) << c.mode;
        EXPECT_EQ(ram32(0x8009A934u), c.cleared ? 0u : 0x5A5A5A5Au) << c.mode;
        EXPECT_EQ(ram32(0x8009A938u), 0u) << c.mode << ": nothing past the entries";
    }
}

// Both entries must give the same result, so they share one body.
TEST_F(GpuLibReset, ProbeOfAnotherGpu) {
    // Any answer other than 2: one E1h word from GPUSTAT bits 0-13 and one
    // further GPUREAD; the probe entered by its one-word entry too.
    for (u32 entry : {kProbe, kProbeSlot}) {
        auto setup = [&] {
            start();
            g_mmio.answers[kGp0] = {0x00000003u, 0x12345678u};
            // The low 14 bits of 0x1400F2A5 are 0x32A5, so the word sent to GP0 is 0xE10032A5.
            g_mmio.answers[kGp1] = {0x1400F2A5u};
            g_mmio.writes.clear();
        };
        auto go = [&] { run(entry, {8}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0u);
        EXPECT_EQ(gpu_writes(), (std::vector<IoWrite>{{kGp1, 0x10000007u, 32}, {kGp0, 0xE1001000u | 0x32A5u, 32}}));
        EXPECT_TRUE(g_mmio.answers[kGp0].size() == 1 && g_mmio.answers[kGp0].front() == 0x12345678u)
            << "GPUREAD read twice";
        every_block_end("probe", setup, go, [&] { return state(); });
    }
}

// The level is stored as a byte, and the trace goes by the stored byte and not by the argument:
// 0x100 stores 0 and prints nothing, 0x1FF stores 0xFF and prints that.
TEST_F(GpuLibReset, DebugLevel) {
    struct Case {
        const char* what;
        u32 old_level, arg;
        u32 stored;
        bool trace;
    };
    const Case cases[] = {
        {"0x100 stores 0", 2, 0x100, 0, false},
        {"1 traces", 0, 1, 1, true},
        {"0 from 3", 3, 0, 0, false},
        {"0x1FF stores 0xFF", 1, 0x1FF, 0xFF, true},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start();
            poke8(kLevel, c.old_level);
            // The type and the flag are the last two values the trace prints; 2 and 7 tell them
            // apart from each other and from the level.
            poke8(kType, 2);
            poke8(kFlag, 7);
        };
        auto go = [&] { run(kSetLevel, {c.arg}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.old_level) << c.what;
        EXPECT_EQ(ram8(kLevel), c.stored) << c.what;
        ASSERT_EQ(calls.size(), c.trace ? 1u : 0u) << c.what;
        if (c.trace) {
            EXPECT_EQ((std::vector<u32>{calls[0].callee, calls[0].a[0], calls[0].a[1], calls[0].a[2], calls[0].a[3]}),
                      (std::vector<u32>{kPrintf, 0x8007B094u, c.stored, 2, 7}))
                << c.what;
        }
        every_block_end(c.what, setup, go, [&] { return state(); });
        // The level comes back without sign extension: 0xFF is read as 255 and not as -1.
        EXPECT_EQ(run(kGetLevel), c.stored) << c.what;
    }
    // A level set before a full reset reads back as 0.
    start(true);
    gpu_answers(2);
    run(kSetLevel, {2});
    // Mode 3 rebuilds the state and so clears the level; the modes that only call the driver slot
    // would leave it at 2.
    run(kReset, {3});
    EXPECT_EQ(run(kGetLevel), 0u);
}

// Covers a count of 0, a value wider than a byte (0x1FF writes 0xFF) and a run of several bytes.
TEST_F(GpuLibReset, ByteFill) {
    struct Case {
        u32 count, value;
    };
    const Case cases[] = {{0, 0x12}, {1, 0x1FF}, {5, 0xAB}};
    for (const Case& c : cases) {
        // An odd address, so the fill may not rely on word alignment.
        const u32 dst = 0x80100001u;
        auto setup = [&] {
            start();
            // Twelve bytes from one before the target act as guards: with a count of 5, bytes 1 to
            // 5 become 0xAB, while byte 0 and bytes 6 to 11 must stay 0x77.
            for (u32 i = 0; i < 12; ++i) poke8(dst - 1 + i, 0x77);
            // A marker in v1, which the fill uses as its counter.
            ctx.gpr[3] = 0x3333u;
        };
        auto go = [&] { run(kFill, {dst, c.value, c.count}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0xFFFFFFFFu);
        EXPECT_EQ(ctx.gpr[4], dst + c.count);
        // The counter ends at -1 after at least one byte. With a count of 0 the fill leaves before
        // loading it, so the marker remains, though v0 is -1 all the same.
        EXPECT_EQ(ctx.gpr[3], c.count ? 0xFFFFFFFFu : 0x3333u) << c.count;
        std::vector<u8> want(12, 0x77);
        for (u32 i = 0; i < c.count; ++i) want[1 + i] = (u8)c.value;
        EXPECT_EQ(bytes_at(dst - 1, 12), want) << c.count;
        // A text of its own, because state() holds neither v1 and a0 nor the target bytes.
        every_block_end("fill", setup, go, [&] {
            std::ostringstream s;
            s << std::hex << v0() << "," << ctx.gpr[3] << "," << ctx.gpr[4];
            for (u8 b : bytes_at(dst - 1, 12)) s << "," << (int)b;
            return s.str();
        });
    }
}

// Uses reset_game and not start, which would play the wrapper instead of running it.
TEST_F(GpuLibReset, BiosCallWrapper) {
    // Through the BIOS's A0h vector with t1 = 0x49: the BIOS routine waits
    // for the GPU and writes the word to GP0, then returns to the caller.
    reset_game();
    // The ready bits of GPUSTAT are set, so the wait in the BIOS routine can end.
    g_mmio.answers[kGp1] = {0x1C000000u};
    g_mmio.writes.clear();
    run(kBios49, {0xE1000123u});
    // One GP0 write and nothing else on the GPU and DMA ports, with the argument unchanged.
    EXPECT_EQ(gpu_writes(), (std::vector<IoWrite>{{kGp0, 0xE1000123u, 32}}));
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
}

}  // namespace
}  // namespace game_test
