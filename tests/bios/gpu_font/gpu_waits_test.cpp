// The GPU access routines against a GPU double whose GPUSTAT bits 26 and 28
// read clear for a set number of reads: the CPU upload's time-out report and
// its upload after it, the wait routine's results, and the single word sent
// after a failed wait. Every routine is also left at its block ends and
// re-entered there (interrupts at those points), with the same outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "bios/gpu_font/gpu_font_hooks.h"
#include "bios/gpu_font/gpu_status_double.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

constexpr u32 kUpload = 0xBFC051F8u, kWait = 0xBFC052F4u, kDmaUpload = 0xBFC053C4u, kWord = 0xBFC05474u,
              kList = 0xBFC054A0u, kLinked = 0xBFC054F4u, kIndex = 0xBFC03DE0u, kAddress = 0xBFC03E70u;
constexpr u32 kData = 0x80100000u, kSp = 0x801FFF00u;
const std::vector<IoWrite> kResetWrites = {{kChcr, 0x401}, {kGp1, 0x04000000}, {kGp1, 0x02000000}, {kGp1, 0x01000000}};

class GpuWaits : public BiosMachine {
protected:
    void SetUp() override {
        BiosMachine::SetUp();
        kernel_call(0xC0, 0x12);  // standard output on the DUART
        clear();
    }
    void clear() {
        g_gpu = GpuDouble{};
        g_io_writes.clear();
        g_gpustat_reads = 0;
        g_expansion2.clear();
    }
    u32 run(u32 entry, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0, u32 fifth = 0) {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
        ctx.gpr[7] = a3;
        ctx.gpr[29] = kSp;
        poke32(kSp + 16, fifth);
        call(entry);
        return ctx.gpr[2];
    }
    std::vector<IoWrite> without_dpcr() const {
        std::vector<IoWrite> out;
        for (const IoWrite& w : g_io_writes)
            if (w.address != kDpcr) out.push_back(w);
        return out;
    }
};

TEST_F(GpuWaits, TheUploadReportsAfter1048577NotReadyPollsThenUploads) {
    poke32(kData, 0x11112222u);
    poke32(kData + 4, 0x33334444u);
    g_gpu.cmd_not_ready = 1048577;
    EXPECT_EQ(run(kUpload, 5, 6, 2, 2, kData), 0u);
    EXPECT_EQ(g_gpustat_reads, 1048577u + 1 + 1) << "the polls, the report's read, the poll that sees it ready";
    std::vector<IoWrite> want = kResetWrites;
    for (u32 v : {0xA0000000u, 0x00060005u, 0x00020002u, 0x11112222u, 0x33334444u}) want.push_back({kGp0, v});
    EXPECT_EQ(g_io_writes, want);
    const std::string text = duart_text();
    EXPECT_NE(text.find("GPU timeout: upload 14000000\r"), std::string::npos) << text;
    EXPECT_EQ(ram32(kSp - 48 + 16), 0xBFC097CCu) << "the label at sp+16 of the frame";
    EXPECT_EQ(ram32(kSp + 4), 6u) << "a1-a3 in the caller's home area";
    EXPECT_EQ(ram32(kSp + 12), 2u);
    for (u32 r : {16u, 17u, 18u, 19u}) EXPECT_EQ(ctx.gpr[r], 0u) << "s registers restored";
}

TEST_F(GpuWaits, OneReportPerBudgetAndNoReportAtTheLastPollOfIt) {
    g_gpu.cmd_not_ready = 1048576;  // ready at the budget's last poll: no report
    EXPECT_EQ(run(kUpload, 0, 0, 0, 0, kData), 0u);
    EXPECT_EQ(g_gpustat_reads, 1048577u);
    EXPECT_EQ(g_io_writes.size(), 3u);
    EXPECT_EQ(duart_text(), "");
}

TEST_F(GpuWaits, TheWaitReturnsZeroWhenReadyAndClearsASetDirection) {
    // Direction off: bit 28 polled until set.
    g_gpu.dma_not_ready = 1000;
    EXPECT_EQ(run(kWait), 0u);
    EXPECT_TRUE(g_io_writes.empty());
    EXPECT_EQ(g_gpustat_reads, 1001u) << "the direction read (the first not ready) and 1000 polls";
    // Direction set, channel 2 idle: bit 26 with no limit, then the direction off.
    clear();
    g_gpu.direction = 2;
    g_gpu.cmd_not_ready = 2000;
    EXPECT_EQ(run(kWait), 0u);
    EXPECT_EQ(g_io_writes, (std::vector<IoWrite>{{kGp1, 0x04000000}}));
    EXPECT_EQ(g_gpu.direction, 0u);
    EXPECT_EQ(duart_text(), "");
}

TEST_F(GpuWaits, TheCallTablesNameTheRoutines) {
    // Through the vectors as a program calls them.
    EXPECT_EQ(kernel_call(0xA0, 0x48, 0x04000002u), 0x1F800000u);
    EXPECT_EQ(kernel_call(0xA0, 0x4D), 0x54000000u) << "GPUSTAT with the direction just set";
    EXPECT_EQ(kernel_call(0xA0, 0x4E), 0u);
    EXPECT_EQ(kernel_call(0xA0, 0x49, 0xE1000005u), 0u);
    kernel_call(0xA0, 0x4C);
    EXPECT_EQ(g_io_writes, (std::vector<IoWrite>{{kGp1, 0x04000002u}, {kGp1, 0x04000000u}, {kGp0, 0xE1000005u},
                                                 {kChcr, 0x401}, {kGp1, 0x04000000u}, {kGp1, 0x02000000u},
                                                 {kGp1, 0x01000000u}}));
    poke32(kData, 0xE2000006u);
    g_io_writes.clear();
    kernel_call(0xA0, 0x4A, kData, 1);
    EXPECT_EQ(g_io_writes, (std::vector<IoWrite>{{kGp0, 0xE2000006u}}));
    EXPECT_EQ(kernel_call(0xB0, 0x51, 0x889F), 0xBFC69D68u);
    EXPECT_EQ(kernel_call(0xB0, 0x53, 0x824F), run(kIndex, 0x824F));
    EXPECT_EQ(kernel_call(0xB0, 0x51, 0x0041), 0xFFFFFFFFu);
    // The uploads' slots hold their entries (they take a fifth argument on the stack).
    EXPECT_EQ(psx_read_word(0x200 + 4 * 0x46), kUpload);
    EXPECT_EQ(psx_read_word(0x200 + 4 * 0x47), kDmaUpload);
    EXPECT_EQ(psx_read_word(0x200 + 4 * 0x4B), kLinked);
}

// The budgets of 0x10000001 polls are entered with one poll left (direct
// dispatch at the budget test, the frame laid out as the callers make it).
TEST_F(GpuWaits, TheWordIsSentAfterAFailedWait) {
    const struct {
        u32 at;
        const char* label;
        u32 direction;
        const char* status;
    } cases[] = {{0xBFC05338u, "wait idle", 0, "14000000"}, {0xBFC05378u, "wait dma end", 2, "54000000"}};
    for (const auto& [at, label, direction, status] : cases) {
        SCOPED_TRACE(label);
        clear();
        g_gpu.direction = direction;
        poke32(kSp, 0xE1000042u);             // the word's home slot
        poke32(kSp - 24 + 20, 0);             // the single-word routine's ra: end of the run
        poke32(kSp - 48 + 20, 0xBFC05484u);   // the wait's ra: back into the single-word routine
        ctx.gpr[29] = kSp - 48;
        ctx.gpr[8] = 0x1F800000u;
        ctx.gpr[9] = 0x10000000u;
        ctx.gpr[10] = 1;  // the last unit of the budget
        call(at);
        EXPECT_EQ(ctx.gpr[2], 0xFFFFFFFFu);
        std::vector<IoWrite> want = kResetWrites;
        want.push_back({kGp0, 0xE1000042u});
        EXPECT_EQ(g_io_writes, want);
        EXPECT_EQ(duart_text(), std::string("GPU timeout: ") + label + " " + status + "\r");
        EXPECT_EQ(ctx.gpr[29], kSp);
    }
}

// ---- Resume: each routine left at every block end and re-entered there.

struct Outcome {
    u32 gpr[32];
    std::vector<IoWrite> io;
    std::vector<u32> gp0, gp1;
    Snapshot stack;
    std::string console;
};

struct Scenario {
    const char* name;
    u32 entry;
    std::function<void(GpuWaits&)> setup;
};

class GpuResume : public GpuWaits {
public:
    void regs(u32 a0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0, u32 fifth = 0) {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
        ctx.gpr[7] = a3;
        poke32(kSp + 16, fifth);
    }
    void words(u32 a, std::initializer_list<u32> ws) {
        for (u32 w : ws) poke32(a, w), a += 4;
    }
    CPUState& cpu() { return ctx; }
    Outcome go(const Scenario& s, u32 leave_at, u32 leave_at_continuation = 0) {
        reset();
        kernel_call(0xC0, 0x12);
        clear();
        ctx.gpr[29] = kSp;
        for (u32 r = 8; r < 26; ++r) ctx.gpr[r] = 0x1000u * r + 0x77;
        s.setup(*this);
        g_block_ends.leave_at = leave_at;
        g_block_ends.leave_at_continuation = leave_at_continuation;
        call(s.entry);
        Outcome o{};
        for (u32 r = 0; r < 32; ++r) o.gpr[r] = ctx.gpr[r];
        o.io = g_io_writes;
        o.gp0 = g_gpu.gp0;
        o.gp1 = g_gpu.gp1;
        o.stack = snapshot(kSp - 0x80, kSp + 0x20);
        o.console = duart_text();
        return o;
    }
};

TEST_F(GpuResume, EveryBlockEndIsAResumePoint) {
    const Scenario scenarios[] = {
        {"upload, odd size, three polls", kUpload, [](GpuWaits& m) {
             auto& r = static_cast<GpuResume&>(m);
             g_gpu.cmd_not_ready = 3;
             r.words(kData, {1, 2, 3, 4});
             r.regs(0x10020, 7, 5, 1, kData);
         }},
        {"upload after its report", 0xBFC05298u, [](GpuWaits& m) {
             auto& r = static_cast<GpuResume&>(m);
             r.words(kData, {0xAAAA5555u, 0x12345678u});
             r.words(kSp - 48 + 16, {0xBFC097CCu, 0, 0, 0x1111, 0x2222, 0x3333, 0x4444, 0});  // label .. ra
             r.regs(0, 9, 2, 2);
             CPUState& c = r.cpu();
             c.gpr[29] = kSp - 48;
             c.gpr[16] = kData;
             c.gpr[17] = 3;
             c.gpr[18] = 0xBFC097CCu;
             c.gpr[19] = 0;  // budget spent
         }},
        {"wait, direction set", kWait, [](GpuWaits&) {
             g_gpu.direction = 2;
             g_gpu.cmd_not_ready = 3;
         }},
        {"wait, direction off", kWait, [](GpuWaits&) { g_gpu.dma_not_ready = 3; }},
        {"wait, budget spent", 0xBFC05338u, [](GpuWaits& m) {
             auto& r = static_cast<GpuResume&>(m);
             CPUState& c = r.cpu();
             c.gpr[29] = kSp - 24;
             c.gpr[8] = 0x1F800000u;
             c.gpr[9] = 0x10000000u;
             c.gpr[10] = 1;
         }},
        {"wait, channel 2 never ends", 0xBFC05384u, [](GpuWaits& m) {
             // Started with its DPCR enable bit clear, the channel reads busy
             // and moves nothing.
             auto& r = static_cast<GpuResume&>(m);
             g_gpu.direction = 2;
             psx_write_word(kDpcr, 0);
             psx_write_word(kChcr, 0x01000401u);
             g_io_writes.clear();
             CPUState& c = r.cpu();
             c.gpr[29] = kSp - 24;
             c.gpr[8] = 0x1F800000u;
             c.gpr[10] = 2;  // two busy polls left in the budget
         }},
        {"DMA upload", kDmaUpload, [](GpuWaits& m) {
             auto& r = static_cast<GpuResume&>(m);
             g_gpu.dma_not_ready = 2;
             for (u32 i = 0; i < 24; ++i) r.words(kData + 4 * i, {0x01010101u * i});
             r.regs(16, 32, 8, 5, kData);  // 40 pixels: one block of 16 words
         }},
        {"one word", kWord, [](GpuWaits& m) {
             g_gpu.dma_not_ready = 2;
             static_cast<GpuResume&>(m).regs(0xE1000123u);
         }},
        {"word list", kList, [](GpuWaits& m) {
             auto& r = static_cast<GpuResume&>(m);
             r.words(kData, {0x02000010u, 0x00100020u, 0x00080010u});
             r.regs(kData, 3);
         }},
        {"linked list", kLinked, [](GpuWaits& m) {
             auto& r = static_cast<GpuResume&>(m);
             r.words(kData, {0x02100100u, 0xE1000001u, 0xE2000002u});
             r.words(kData + 0x100, {0x01FFFFFFu, 0xE3000003u});
             r.regs(kData);
         }},
        {"glyph address, non-kanji", kAddress, [](GpuWaits& m) { static_cast<GpuResume&>(m).regs(0x8260); }},
        {"glyph address, kanji", kAddress, [](GpuWaits& m) { static_cast<GpuResume&>(m).regs(0x9000); }},
        {"glyph address, refused", kAddress, [](GpuWaits& m) { static_cast<GpuResume&>(m).regs(0x0041); }},
        {"glyph number", kIndex, [](GpuWaits& m) { static_cast<GpuResume&>(m).regs(0x9872); }},
    };
    // Left once at each continuation inside these routines (the printf and
    // kernel code they call have resume tests of their own).
    auto ours = [](u32 a) { return (a >= 0xBFC03DE0u && a < 0xBFC03F00u) || (a >= 0xBFC05190u && a < 0xBFC05578u); };
    std::vector<u32> left;
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        const Outcome whole = go(s, 0);
        std::vector<u32> points;
        for (u32 c : g_block_ends.continuations)
            if (ours(c) && std::find(points.begin(), points.end(), c) == points.end()) points.push_back(c);
        ASSERT_FALSE(points.empty());
        for (u32 c : points) {
            SCOPED_TRACE(testing::Message() << std::hex << c);
            const Outcome o = go(s, 0, c);
            EXPECT_EQ(g_block_ends.left_at, c);
            left.push_back(c);
            for (u32 r = 1; r < 32; ++r) {
                if (r != 26 && r != 27) {
                    EXPECT_EQ(o.gpr[r], whole.gpr[r]) << "register " << r;
                }
            }
            EXPECT_EQ(o.io, whole.io);
            EXPECT_EQ(o.gp0, whole.gp0);
            EXPECT_EQ(o.gp1, whole.gp1);
            EXPECT_TRUE(o.stack.ram == whole.stack.ram);
            EXPECT_EQ(o.console, whole.console);
        }
    }
    // Every resume point that a block end of these routines continues at.
    const u32 all[] = {0xBFC03DF0, 0xBFC03DF8, 0xBFC03E0C, 0xBFC03E10, 0xBFC03E2C, 0xBFC03E54, 0xBFC03E68,
                       0xBFC03E84, 0xBFC03E94, 0xBFC03EA4, 0xBFC03EC0, 0xBFC03ED0, 0xBFC03EF8,
                       0xBFC051EC, 0xBFC0522C, 0xBFC05240, 0xBFC05274, 0xBFC0527C, 0xBFC05298, 0xBFC052A0,
                       0xBFC052B4, 0xBFC052CC, 0xBFC05320, 0xBFC05324, 0xBFC05338, 0xBFC05344, 0xBFC0534C,
                       0xBFC05354, 0xBFC0535C, 0xBFC05360, 0xBFC05370, 0xBFC05378, 0xBFC05384, 0xBFC05398,
                       0xBFC053A4, 0xBFC053B8, 0xBFC053E0, 0xBFC05484, 0xBFC054B8, 0xBFC054C4, 0xBFC054CC,
                       0xBFC054DC, 0xBFC05514, 0xBFC0551C, 0xBFC05554};
    for (u32 a : all) EXPECT_NE(std::find(left.begin(), left.end(), a), left.end()) << std::hex << a;
}

}  // namespace
}  // namespace bios_test
