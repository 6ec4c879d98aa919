// The boot main with doubles at its callees: the shell launch, the CD-ROM
// device's start and event set-up, the RAM clear, the loader and the system
// error are dispatch hooks; the configuration file comes from the RAM file
// service. Tables of configuration texts give the boot path, the argument
// text and the kernel configuration the load is reached with; a failure
// injected at each stage gives that stage's code.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "boot_machine.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/diagnostics/bios_hle.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

using namespace mips;

constexpr u32 kCfgPath = 0x801FFE80u, kExePath = 0x801FFEC0u, kBootSp = 0x801FFE18u;
constexpr u32 kLongjmp = 0xBFC066ECu;

// What the doubles saw.
struct Seen {
    bool loaded = false, error = false;
    u32 error_code = 0;
    std::string path, args;
    u32 threads = 0, events = 0, stack = 0;
    u32 fill_a0 = 0, fill_a2 = 0, sp_at_load = 0;
    u32 fail_at = 0;    // physical address whose call leaves through the error context
    bool loader_fails = false, start_returns = false;
    u32 read_routine = 0;  // a replacement B(34h), 0: the file service's
    bool mark_before_buffer = false;  // a marker word below the configuration buffer
};
Seen g_seen;
PsxBiosHleHook g_previous = nullptr;

std::string text_at(CPUState* ctx, u32 a, u32 max = 256) {
    std::string s;
    for (u32 i = 0; i < max; ++i) {
        const u8 c = (u8)ctx->read8(a + i);
        if (c == 0) break;
        s.push_back((char)c);
    }
    return s;
}

constexpr u32 kFsCode = 0x80171000u;

int boot_doubles(CPUState* ctx, u32 physical) {
    if (physical == g_seen.fail_at) {  // a guest longjmp through the boot error context
        ctx->gpr[4] = 0xAE58u;
        ctx->gpr[5] = 1;
        ctx->gpr[31] = kLongjmp;
        return 1;
    }
    switch (physical) {
    case 0x1FC074DCu:  // the shell returns at once; the kernel copy has replaced the B0 table
        ctx->write32(0x49CCu + 4 * 0x32, kFsCode);
        ctx->write32(0x49CCu + 4 * 0x34, g_seen.read_routine ? g_seen.read_routine : kFsCode + 0x100);
        ctx->write32(0x49CCu + 4 * 0x36, kFsCode + 0x200);
        if (g_seen.mark_before_buffer) ctx->write32(0x8590u, 0x66666666u);
        return 1;
    case 0x1FC02FB8u:  // CD-ROM device start
    case 0x1FC02E70u:  // its event set-up
        return 1;
    case 0x00000540u:  // the RAM clear: recorded, the doubles kept
        g_seen.fill_a0 = ctx->gpr[4];
        g_seen.fill_a2 = ctx->gpr[6];
        g_seen.sp_at_load = ctx->gpr[29];
        return 1;
    case 0x1FC063E4u:  // the loader
        if (g_seen.loader_fails) {
            ctx->gpr[2] = 0;
            return 1;
        }
        g_seen.loaded = true;
        g_seen.path = text_at(ctx, ctx->gpr[4]);
        g_seen.args = text_at(ctx, 0x180);
        g_seen.threads = ctx->read32(0xAE88);
        g_seen.events = ctx->read32(0xAE8C);
        g_seen.stack = ctx->read32(0xAE90);
        if (!g_seen.start_returns && g_seen.fail_at == 0) psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
        ctx->gpr[2] = 1;
        return 1;
    case 0x1FC06C54u:  // the start of the executable comes back
        if (g_seen.start_returns) return 1;
        break;
    case 0x1FC06A10u:
        g_seen.error = true;
        g_seen.error_code = ctx->gpr[4];
        psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
    default:
        break;
    }
    return g_previous ? g_previous(ctx, physical) : 0;
}

class BootMain : public BootMachine {
protected:
    void SetUp() override {
        BootMachine::SetUp();
        place_file_service();
        g_seen = Seen{};
        if (g_psx_bios_hle_hook != boot_doubles) g_previous = g_psx_bios_hle_hook;
        g_psx_bios_hle_hook = boot_doubles;
        poke_bytes(kCfgPath, bytes("cdrom:\\SYSTEM.CNF;1"));
        poke_bytes(kExePath, bytes("cdrom:\\PSX.EXE;1"));
        place_words(kFsCode + 0x300, {jr(RA), addiu(V0, ZR, -5)});  // a read that fails
    }
    void TearDown() override { g_psx_bios_hle_hook = g_previous; }
    static std::vector<u8> bytes(const std::string& s) {
        std::vector<u8> v(s.begin(), s.end());
        v.push_back(0);
        return v;
    }
    void boot() {
        g_expansion2.clear();
        ctx.gpr[29] = kBootSp;
        ctx.gpr[4] = kCfgPath;
        ctx.gpr[5] = kExePath;
        ctx.cop0[12] = 0x40000401u;
        call(0xBFC06C7Cu);
    }
    std::vector<u8> post_codes() const {
        std::vector<u8> out;
        for (const ConsoleByte& b : g_expansion2)
            if (b.address == 0x1F802041u) out.push_back(b.value);
        return out;
    }
    // Boots with the case's text and holds the load to the path, arguments
    // and configuration it gives, the POST codes, the RAM clear and SR.
    template <class Case>
    void expect_load(const Case& c) {
        if (c.file)
            put_file(std::vector<u8>(c.text.begin(), c.text.end()));
        else
            poke32(0x80170000u, 0xFFFFFFFFu);  // the open fails
        poke_bytes(0x180, bytes("old"));
        boot();
        ASSERT_TRUE(g_seen.loaded) << "system error 0x" << std::hex << g_seen.error_code;
        EXPECT_EQ(g_seen.path, c.path);
        EXPECT_EQ(g_seen.args, c.args);
        EXPECT_EQ(g_seen.threads, c.threads);
        EXPECT_EQ(g_seen.events, c.events);
        EXPECT_EQ(g_seen.stack, c.stack);
        EXPECT_EQ(ram8(0x1FF), 0u);
        EXPECT_EQ(opened_path(0), "cdrom:\\SYSTEM.CNF;1");
        EXPECT_EQ(closes(), c.file && !c.text.empty() ? 1u : 0u) << "an empty file stays open";
        // POST codes 1-9 in order among those of the callees, 9 the last; user RAM cleared from 0x10000 to below the stack.
        const std::vector<u8> posts = post_codes();
        size_t k = 0;
        for (u8 p : posts)
            if (k < 9 && p == k + 1) ++k;
        EXPECT_EQ(k, 9u);
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(posts.back(), 9u);
        EXPECT_EQ(posts.front(), 1u);
        EXPECT_EQ(g_seen.fill_a0, 0xA0010000u);
        EXPECT_EQ(g_seen.fill_a2, (g_seen.sp_at_load & 0x3FFFFFFFu) - 0x10000u);
        EXPECT_EQ(g_seen.sp_at_load, kBootSp - 0x70);
        // Interrupt enable and mask bit 2 cleared; the rest of SR kept.
        EXPECT_EQ(ctx.cop0[12] & 0x401u, 0u);
    }
};

struct CnfCase {
    const char* name;
    bool file;
    std::string text;
    std::string path, args;
    u32 threads, events, stack;
};

const std::string kA200(200, 'a');

const std::vector<CnfCase> kCases = {
    {"NoFile", false, "", "cdrom:\\PSX.EXE;1", "", 4, 0x10, 0x801FFF00u},
    {"EmptyFile", true, "", "cdrom:\\PSX.EXE;1", "old", 4, 0x10, 0x801FFF00u},
    {"FullCrLf", true, "BOOT = cdrom:\\GAME.EXE;1 arg1\r\nTCB = 2\r\nEVENT = 8\r\nSTACK = 80180000\r\n",
     "cdrom:\\GAME.EXE;1", "arg1", 2, 8, 0x80180000u},
    {"TabBeforeArguments", true, "BOOT=cdrom:\\A.EXE;1\targ x\n", "cdrom:\\A.EXE;1", "arg x", 4, 0x10, 0},
    {"BlanksAroundEqualsPathOnNextLine", true, "TCB=3\nBOOT \t=\r\n  cdrom:\\B.EXE;1\r\nEVENT=5\n", "cdrom:\\B.EXE;1",
     "", 3, 5, 0},
    {"OneCharacterPathCrLf", true, "BOOT=X\r\nSTACK=801F0000\r\n", "X", "", 4, 0x10, 0x801F0000u},
    {"TwoBlanksKeepOneInTheArguments", true, "BOOT = P.EXE  arg", "P.EXE", " arg", 4, 0x10, 0},
    {"LongArgumentsCutAt127", true, "BOOT = cdrom:\\D.EXE;1 " + kA200 + "\n", "cdrom:\\D.EXE;1",
     std::string(127, 'a'), 4, 0x10, 0},
    {"KeyFollowedByALetter", true, "BOOTX = cdrom:\\C.EXE\n", "", "", 4, 0x10, 0},
    {"KeyNotAtALineStart", true, "xBOOT = cdrom:\\E.EXE\nTCB=6\n", "", "", 6, 0x10, 0},
    {"TextEndsAfterTheKey", true, "TCB = 2\nBOOT", "", "", 2, 0x10, 0},
    {"NoBootLine", true, "TCB = 2\nEVENT = 3\n", "", "", 2, 3, 0},
};

class BootMainTexts : public BootMain, public ::testing::WithParamInterface<CnfCase> {};

TEST_P(BootMainTexts, GiveThePathArgumentsAndConfigurationOfTheLoad) { expect_load(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cnf, BootMainTexts, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CnfCase>& i) { return std::string(i.param.name); });

// The boot line's roads one by one: line starts after CR alone, blank lines
// and a key cut by the text's end; a path ended by the text's end; vertical
// tab and form feed kept in a path; a character between the key and '='. The
// counts that the text does not set keep their defaults; one written as 0 is 0.
TEST_F(BootMain, EveryRoadOfTheBootLineGivesItsPathArgumentsAndCounts) {
    const std::vector<CnfCase> cases = {
        {"CrOnlyLineEnds", true, "TCB=3\rxBOOT=cdrom:\\N.EXE\rBOOT=cdrom:\\K.EXE;1 k\rEVENT=9\r", "cdrom:\\K.EXE;1",
         "k", 3, 9, 0},
        {"BlankLinesBeforeTheKey", true, "\n\r\n\rBOOT=W\n", "W", "", 4, 0x10, 0},
        {"KeyCutByTheTextEnd", true, "TCB=1\nBOO", "", "", 1, 0x10, 0},
        {"PathEndedByTheTextEnd", true, "STACK=80100000\nBOOT=cdrom:\\Q.EXE;1", "cdrom:\\Q.EXE;1", "", 4, 0x10,
         0x80100000u},
        {"VerticalTabAndFormFeedStayInThePath", true, "BOOT = A\vB\fC x\n", "A\vB\fC", "x", 4, 0x10, 0},
        {"ACharacterBeforeTheEquals", true, "BOOT  x=Y\n", "", "", 4, 0x10, 0},
        {"CountsWrittenAsZeroStayZero", true, "TCB = 0\nEVENT = 0\nBOOT = cdrom:\\Z.EXE;1\n", "cdrom:\\Z.EXE;1", "",
         0, 0, 0},
    };
    for (const CnfCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        expect_load(c);
    }
}

TEST_F(BootMain, ATextOfExactly2048BytesIsTerminatedAtTheExecutionRecord) {
    std::string t = "BOOT = cdrom:\\F.EXE;1\n";
    t.resize(0x800, 'x');
    put_file(std::vector<u8>(t.begin(), t.end()));
    poke32(0x8D98, 0x55555555u);
    boot();
    ASSERT_TRUE(g_seen.loaded);
    EXPECT_EQ(g_seen.path, "cdrom:\\F.EXE;1");
    EXPECT_EQ(ram8(0x8D98), 0u);
    EXPECT_EQ(ram8(0x8D97), (u8)'x');
}

TEST_F(BootMain, AFailedReadCountsAsAnEmptyFile) {
    g_seen.read_routine = kFsCode + 0x300;
    put_file(bytes("BOOT = cdrom:\\G.EXE;1\n"));
    g_seen.mark_before_buffer = true;
    boot();
    ASSERT_TRUE(g_seen.loaded);
    EXPECT_EQ(g_seen.path, "cdrom:\\PSX.EXE;1");
    EXPECT_EQ(g_seen.threads, 4u);
    EXPECT_EQ(g_seen.events, 0x10u);
    EXPECT_EQ(g_seen.stack, 0x801FFF00u);
    EXPECT_EQ(ram32(0x8598 - 8), 0x66666666u) << "nothing stored before the buffer";
}

TEST_F(BootMain, BootPathOf127CharactersLoadsAnd128FailWith38AKeepingTheErrorContext) {
    const std::string p127(127, 'p');
    put_file(bytes("BOOT = " + p127 + " x\n"));
    boot();
    ASSERT_TRUE(g_seen.loaded);
    EXPECT_EQ(g_seen.path, p127);
    EXPECT_EQ(g_seen.args, "x");

    SetUp();
    put_file(bytes("BOOT = " + p127 + "q x\n"));
    boot();
    EXPECT_FALSE(g_seen.loaded);
    ASSERT_TRUE(g_seen.error);
    EXPECT_EQ(g_seen.error_code, 0x38Au);
    EXPECT_EQ(ram32(0xAE58), 0xBFC071C0u) << "the error context keeps the ra of its arming";
    EXPECT_EQ(ram8(0xAE57), 0u) << "the 128th character is not stored";
}

struct StageCase {
    const char* name;
    u32 fail_at;
    bool open_fails, loader_fails, start_returns;
    u32 code;
};

const std::vector<StageCase> kStages = {
    {"Shell", 0x1FC074DCu, false, false, false, 0x385},
    {"CdStart", 0x1FC02FB8u, false, false, false, 0x385},
    {"PreBootHook", 0x1FC07484u, false, false, false, 0x399},
    {"DefaultPath", 0x1FC06A8Cu, true, false, false, 0x391},
    {"Parser", 0x1FC06AE4u, false, false, false, 0x390},
    {"CdEvents", 0x1FC02E70u, false, false, false, 0x388},
    {"RamClear", 0x00000540u, false, false, false, 0x389},
    {"LoaderRefuses", 0, false, true, false, 0x38A},
    {"Start", 0x1FC06C54u, false, false, false, 0x38B},
    {"StartReturns", 0, false, false, true, 0x38C},
};

class BootMainStages : public BootMain, public ::testing::WithParamInterface<StageCase> {};

TEST_P(BootMainStages, AFailureIsReportedWithTheArmedStage) {
    const StageCase& c = GetParam();
    put_file(bytes("BOOT = cdrom:\\H.EXE;1\n"));
    if (c.open_fails) poke32(0x80170000u, 0xFFFFFFFFu);
    g_seen.fail_at = c.fail_at;
    g_seen.loader_fails = c.loader_fails;
    g_seen.start_returns = c.start_returns;
    boot();
    ASSERT_TRUE(g_seen.error);
    EXPECT_EQ(g_seen.error_code, c.code);
}

INSTANTIATE_TEST_SUITE_P(Stages, BootMainStages, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<StageCase>& i) { return std::string(i.param.name); });

// The open and the read leave through the error context from guest code.
TEST_F(BootMain, OpenAndReadThatLeaveThroughTheContextGive387And38F) {
    const std::vector<u32> leave = {ori(A0, ZR, 0xAE58), addiu(A1, ZR, 1), lui(T0, 0xBFC0), ori(T0, T0, 0x66EC),
                                    jr(T0), NOP};
    place_words(kFsCode + 0x400, leave);
    put_file(bytes("BOOT = cdrom:\\I.EXE;1\n"));
    g_seen.read_routine = kFsCode + 0x400;
    boot();
    ASSERT_TRUE(g_seen.error);
    EXPECT_EQ(g_seen.error_code, 0x38Fu);

    SetUp();
    place_words(kFsCode + 0x400, leave);
    place_words(kFsCode, leave);  // the open itself
    boot();
    ASSERT_TRUE(g_seen.error);
    EXPECT_EQ(g_seen.error_code, 0x387u);
}

// Left at each of its own block ends (an interrupt check that leaves the
// routine) and re-entered at the continuation, the boot main reaches the load
// with the same path, arguments, configuration and boot data as a whole run.
// run(c) boots, leaving at the first block end continuing at c (0: never).
template <class Run>
void expect_every_own_block_end_resumes(Run run, size_t at_least) {
    const Snapshot whole = run(0);
    ASSERT_TRUE(g_seen.loaded);
    const Seen first = g_seen;
    std::set<u32> own;
    for (u32 c : g_block_ends.continuations)
        if (c - 0xBFC06C7Cu < 0x714u) own.insert(c);
    ASSERT_GT(own.size(), at_least);
    for (u32 c : own) {
        SCOPED_TRACE(testing::Message() << std::hex << "left at 0x" << c);
        const Snapshot part = run(c);
        ASSERT_EQ(g_block_ends.left_at, c);
        ASSERT_TRUE(g_seen.loaded);
        EXPECT_EQ(g_seen.path, first.path);
        EXPECT_EQ(g_seen.args, first.args);
        EXPECT_EQ(g_seen.threads, first.threads);
        EXPECT_EQ(g_seen.events, first.events);
        EXPECT_EQ(g_seen.stack, first.stack);
        EXPECT_EQ(g_seen.fill_a2, first.fill_a2);
        EXPECT_TRUE(part.ram == whole.ram) << "boot data";
    }
}

TEST_F(BootMain, EveryBlockEndOfTheRoutineIsAResumePointWithTheSameResult) {
    const std::string cnf = "TCB = 2\r\nxBOOT\r\nBOOT =\r\n\tcdrom:\\R.EXE;1  a b\r\nEVENT = 7\r\n";
    auto run = [&](u32 leave_at) {
        SetUp();
        put_file(std::vector<u8>(cnf.begin(), cnf.end()));
        g_block_ends = BlockEnds{};
        g_block_ends.leave_at_continuation = leave_at;
        boot();
        return snapshot(0x8598, 0xAE94);
    };
    run(0);
    EXPECT_EQ(g_seen.path, "cdrom:\\R.EXE;1");
    EXPECT_EQ(g_seen.args, " a b");
    expect_every_own_block_end_resumes(run, 60);
}

// The same on the roads the text above does not take: no file, an empty
// file, a key line after a line ended by CR alone with arguments cut at 127,
// a path ended by LF, and a line given up at a character before '='.
TEST_F(BootMain, EveryBlockEndOnTheOtherRoadsIsAResumePointWithTheSameResult) {
    struct Road {
        const char* name;
        bool file;
        std::string text;
    };
    const std::vector<Road> roads = {
        {"NoFile", false, ""},
        {"EmptyFile", true, ""},
        {"CrLineStartAndLongArguments", true, "TCB=3\rxBOOT\rBOOT = P.EXE " + kA200 + "\r"},
        {"PathEndedByLf", true, "BOOT=Q\nEVENT=5\n"},
        {"GivenUpBeforeTheEquals", true, "BOOT x=R\n"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        auto run = [&](u32 leave_at) {
            SetUp();
            if (road.file)
                put_file(std::vector<u8>(road.text.begin(), road.text.end()));
            else
                poke32(0x80170000u, 0xFFFFFFFFu);  // the open fails
            g_block_ends = BlockEnds{};
            g_block_ends.leave_at_continuation = leave_at;
            boot();
            return snapshot(0x8598, 0xAE94);
        };
        expect_every_own_block_end_resumes(run, 40);
    }
}

}  // namespace
}  // namespace bios_test
