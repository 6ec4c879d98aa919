// Slot loads of states whose guest clock is far ahead or whose program counter
// cannot be resumed. Such a state is refused before anything is applied, so
// the machine as it was stays, and nothing brings the devices up to the
// state's clock on the way (which took hours at 2^50 cycles). A far clock that
// a run can still reach loads and the guest goes on from it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../startup/rom_program.h"
#include "../startup/startup_test_util.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "savestate_test_util.h"

namespace {

constexpr u64 kFarClock = 1ull << 47;      // about seven weeks of guest time
constexpr u64 kTooFarClock = 1ull << 50;  // beyond any run

void put64(savestate_test::Bytes& b, size_t o, u64 v) {
    savestate_test::put32(b, o, (u32)v);
    savestate_test::put32(b, o + 4, (u32)(v >> 32));
}

// The clock section is always stored raw: its payload is the count itself.
void set_clock(savestate_test::Bytes& state, u64 clock) {
    const savestate_test::SectionView s = savestate_test::find_section(state, 6);
    ASSERT_EQ(s.encoding, 0u);
    put64(state, s.offset, clock);
}

}  // namespace

// The mod runtime's VBlank entry, taken by the whole-road test: slot 3 is
// saved at frame 10, its clock moved to `g_clock` at frame 30 and loaded.
namespace {
struct FarHook {
    bool active = false;
    std::string dir;
    u64 clock = 0;
    int vblanks = 0;
    bool save_asked = false, load_asked = false, after_seen = false;
    u32 saved_pc = 0, save_frame = 0, load_frame = 0, after_frame = 0;
} g_far;
u32* far_result_block() { return reinterpret_cast<u32*>(g_psx_ram + startup_test::kResultBlock); }
}  // namespace

void mod_runtime_on_vblank() {
    if (!g_far.active) return;
    u32* r = far_result_block();
    if (++g_far.vblanks == 1) {
        r[5] = 60;  // frames the guest counts before it returns
        fntrace_restore_game_started(1);  // the test program counts as the game
        savestate_configure(g_far.dir, memory_get_bios_checksum(), 0x80010000u, "openbios", 0);
    }
    const u32 frame = r[1];
    if (!g_far.save_asked && frame >= 10) {
        g_far.save_asked = savestate_request_save(3) != 0;
    } else if (g_far.save_asked && !g_far.saved_pc && savestate_last_save_pc()) {
        g_far.saved_pc = savestate_last_save_pc();
        g_far.save_frame = frame;
    } else if (g_far.saved_pc && !g_far.load_asked && frame >= 30) {
        u8* data = nullptr;
        size_t size = 0;
        if (savestate_read_slot(3, &data, &size) != 1) return;
        savestate_test::Bytes state(data, data + size);
        std::free(data);
        set_clock(state, g_far.clock);
        savestate_write_slot(3, state.data(), state.size());
        g_far.load_frame = frame;
        g_far.load_asked = savestate_request_load(3) != 0;
    } else if (g_far.load_asked && !g_far.after_seen) {
        g_far.after_seen = true;
        g_far.after_frame = frame;
    }
}

namespace {

using namespace savestate_test;

class FarClockSlots : public MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        savestate_test_reset();
        root = fresh_folder(std::string("far_clock_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        savestate_configure(root.string(), kBios, kEntry, "openbios", kBios);
    }
    void TearDown() override {
        savestate_test_reset();
        MachineFixture::TearDown();
    }
    std::filesystem::path root;
};

TEST_F(FarClockSlots, AStateThatCannotResumeOrRunsTooFarIsRefusedAndThePreviousMachineStays) {
    struct Case {
        const char* name;
        u64 clock;
        bool pc_usable;
        bool names_pc;  // refused for its program counter (else by the section checks)
    };
    const Case cases[] = {
        {"clock 2^50, pc 0", kTooFarClock, false, false},
        {"clock 2^50, usable pc", kTooFarClock, true, false},
        {"clock 2^47, pc 0", kFarClock, false, true},
        {"clock 2^48 - 1, pc 0", (1ull << 48) - 1, false, true},
    };
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scribble_machine(cpu, 21);
        if (!c.pc_usable) cpu.pc = 0;
        Bytes state = save_compressed(cpu);
        set_clock(state, c.clock);
        ASSERT_EQ(savestate_write_slot(slot, state.data(), state.size()), 1);
        char path[600];
        ASSERT_EQ(savestate_slot_path(slot, path, sizeof path), 1);

        scribble_machine(cpu, 22);
        const Snapshot before = capture_machine(cpu);
        ASSERT_EQ(savestate_request_load(slot), 1);
        testing::internal::CaptureStderr();
        savestate_poll(&cpu, 0x80012340u);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string line =
            c.names_pc ? "savestate: LOAD FAILED slot " + std::to_string(slot + 1) +
                             " \u2014 resume pc=0x00000000 (null/undispatchable) \u2014 the saved program counter "
                             "0x00000000 cannot be resumed\n"
                       : "savestate: LOAD FAILED slot " + std::to_string(slot + 1) + " " + path +
                             " \u2014 its guest clock is beyond any run\n";
        EXPECT_NE(err.find(line), std::string::npos) << err;
        EXPECT_EQ(err.find("LOAD FAILED"), err.rfind("LOAD FAILED")) << "one failure line: " << err;
        EXPECT_EQ(err.find("load_timing"), std::string::npos) << "nothing was applied: " << err;
        EXPECT_EQ(savestate_take_load_failed(), 1);
        EXPECT_EQ(boxes(), "Savestate Not Loaded\n") << "the failure told in one box";
        boxes().clear();
        EXPECT_EQ(savestate_pending(), 0);
        expect_same_machine(before, capture_machine(cpu));
        // The devices were never brought towards the state's clock.
        EXPECT_LE(psx_devices_synced_cycle(), before.cycles);
        ++slot;
    }
}

// One refused slot load per case, each a real slot file loaded through the
// slot request and the poll: the check that refused it is named on stderr
// after the failure line and in the box, the slot counted from 1 in both, and
// the machine stays as it was.
struct Refusal {
    const char* name;
    void (*change)(CPUState& cpu, Bytes& state);  // the state before it is written; may change the CPU saved
    const char* check;                           // the named check
    bool names_pc;                               // told on the resume-point line
    u32 pc = 0;                                  // that line's program counter
    bool no_file = false;                        // the slot's file is removed
};

void expect_refusals(CPUState& cpu, const Refusal* cases, size_t count) {
    static std::string box_texts;
    launcher_set_services({[](uint32_t, const char* title, const char* text) {
                               box_texts += std::string(title) + ": " + text + "\n";
                               return true;
                           },
                           nullptr});
    for (size_t slot = 0; slot < count; ++slot) {
        const Refusal& c = cases[slot];
        SCOPED_TRACE(c.name);
        scribble_machine(cpu, 31);
        Bytes none;
        c.change(cpu, none);  // with no state yet: a change of the CPU, saved with it
        Bytes state = save_compressed(cpu);
        c.change(cpu, state);
        ASSERT_EQ(savestate_write_slot((int)slot, state.data(), state.size()), 1);
        char path[600];
        ASSERT_EQ(savestate_slot_path((int)slot, path, sizeof path), 1);
        if (c.no_file) std::filesystem::remove(path);

        scribble_machine(cpu, 32);
        const Snapshot before = capture_machine(cpu);
        box_texts.clear();
        ASSERT_EQ(savestate_request_load((int)slot), 1);
        testing::internal::CaptureStderr();
        savestate_poll(&cpu, 0x80012340u);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string check = std::string(" \u2014 ") + c.check;
        char pc_line[128];
        std::snprintf(pc_line, sizeof pc_line,
                      "savestate: LOAD FAILED slot %d \u2014 resume pc=0x%08X (null/undispatchable)", (int)slot + 1,
                      c.pc);
        const std::string line = c.names_pc ? pc_line + check + "\n"
                                            : "savestate: LOAD FAILED slot " + std::to_string(slot + 1) + " " + path +
                                                  check + "\n";
        EXPECT_NE(err.find(line), std::string::npos) << err;
        EXPECT_EQ(err.find("LOAD FAILED"), err.rfind("LOAD FAILED")) << "one failure line: " << err;
        EXPECT_EQ(savestate_last_load_refusal(), std::string(c.check));
        const std::string box = "Savestate Not Loaded: Slot " + std::to_string(slot + 1) +
                                " could not be loaded from " + savestate_dir() + ": " + c.check +
                                ".\nThe game goes on where it was.\n";
        EXPECT_EQ(box_texts, box) << "the check told in one box";
        EXPECT_EQ(savestate_take_load_failed(), 1);
        expect_same_machine(before, capture_machine(cpu));
    }
}

void flip_header_word(Bytes& state, size_t at) {
    if (!state.empty()) put32(state, at, le32(state, at) ^ 0x100u);
}

// A state refused by its build, its clock or its program counter names the
// check on stderr and in the box (not only "could not be loaded").
TEST_F(FarClockSlots, ARefusedStateNamesTheCheckOnStderrAndInTheBox) {
    const Refusal cases[] = {
        {"clock 2^50", [](CPUState&, Bytes& s) { if (!s.empty()) set_clock(s, kTooFarClock); },
         "its guest clock is beyond any run", false},
        {"program counter 0", [](CPUState& cpu, Bytes&) { cpu.pc = 0; },
         "the saved program counter 0x00000000 cannot be resumed", true, 0},
        {"the exception vector", [](CPUState& cpu, Bytes&) { cpu.pc = 0x80000080u; },
         "the saved program counter 0x80000080 cannot be resumed", true, 0x80000080u},
        {"another codegen hash", [](CPUState&, Bytes& s) { flip_header_word(s, 16); },
         "made by a build with other translated code", false},
        {"another codegen hash and another BIOS", [](CPUState&, Bytes& s) { flip_header_word(s, 16), flip_header_word(s, 8); },
         "made by a build with other translated code", false},
        {"another ABI tag", [](CPUState&, Bytes& s) { flip_header_word(s, 20); }, "made by another build", false},
        {"another generator version", [](CPUState&, Bytes& s) { flip_header_word(s, 24); }, "made by another build",
         false},
        {"another BIOS", [](CPUState&, Bytes& s) { flip_header_word(s, 8); }, "taken with another BIOS", false},
    };
    expect_refusals(cpu, cases, std::size(cases));
}

// Every other refusal of a slot's state names its reason too: another game,
// another size of main RAM or memory layout, and a file that is cut short,
// damaged, of another kind, too short to hold a header or not there.
TEST_F(FarClockSlots, EveryRefusedStateSaysWhy) {
    const Refusal cases[] = {
        {"another game", [](CPUState&, Bytes& s) { flip_header_word(s, 12); }, "taken in another game", false},
        {"taken with 8 MB of RAM",
         [](CPUState&, Bytes& s) { if (!s.empty()) put32(s, 32, le32(s, 32) ^ 0x384D4252u); },
         "taken with 8 MB of main RAM where this run has 2 MB", false},
        {"another memory layout", [](CPUState&, Bytes& s) { flip_header_word(s, 32); },
         "taken with another memory layout or execution profile", false},
        {"another BIOS and another game", [](CPUState&, Bytes& s) { flip_header_word(s, 8), flip_header_word(s, 12); },
         "taken with another BIOS", false},
        {"cut in the RAM section", [](CPUState&, Bytes& s) { if (!s.empty()) s.resize(s.size() / 2); },
         "the file is cut short or damaged", false},
        {"a bad CD-ROM payload", [](CPUState&, Bytes& s) { if (!s.empty()) s[find_section(s, 11).offset] = 9; },
         "the file is cut short or damaged", false},
        {"not a state", [](CPUState&, Bytes& s) { flip_header_word(s, 0); }, "the file is cut short or damaged", false},
        {"35 bytes", [](CPUState&, Bytes& s) { if (!s.empty()) s.resize(35); }, "the file is cut short or damaged",
         false},
        {"no file", [](CPUState&, Bytes&) {}, "the slot has no file", false, 0, true},
    };
    expect_refusals(cpu, cases, std::size(cases));
}

// The whole road: a state whose clock is far ahead but within reach of a run
// resumes at its saved frame and the guest counts on to its end; the same state
// with a clock beyond any run is refused and the guest goes on where it was.
TEST(FarClockRoad, AFarClockWithinReachResumesAndOneBeyondIsRefused) {
    GTEST_FLAG_SET(death_test_style, "fast");
    using namespace startup_test;
    struct Case {
        const char* name;
        u64 clock;
        bool resumes;
    };
    for (const Case& c : {Case{"2^47", kFarClock, true}, Case{"2^50", kTooFarClock, false}}) {
        SCOPED_TRACE(c.name);
        const fs::path folder = work_folder(std::string("far_clock_road_") + (c.resumes ? "resumes" : "refused"));
        const fs::path rom = write_rom_with_program(folder, GUEST_PROGRAM_SAVESTATE_FRAMES_GUEST_EXE);
        const fs::path iso = make_iso(folder, "ZENDREL_FAR");
        EXPECT_EXIT(
            {
                g_far = FarHook{};
                g_far.active = true;
                g_far.dir = (folder / "states").string();
                g_far.clock = c.clock;
                run_startup(folder,
                            {"--headless", "--bios", rom.string(), "--disc", iso.string(), "--memcard-dir",
                             (folder / "cards").string()},
                            {}, [] {
                                std::ofstream("hook.txt") << g_far.save_frame << " " << g_far.saved_pc << " "
                                                          << g_far.load_frame << " " << g_far.after_frame << " "
                                                          << (g_far.after_seen ? 1 : 0) << "\n";
                            });
            },
            ::testing::ExitedWithCode(0), "");
        const std::string err = read_text(folder / "stderr.txt");
        u32 save_frame = 0, saved_pc = 0, load_frame = 0, after_frame = 0, after_seen = 0;
        std::ifstream(folder / "hook.txt") >> save_frame >> saved_pc >> load_frame >> after_frame >> after_seen;
        ASSERT_NE(saved_pc, 0u) << err;
        ASSERT_EQ(after_seen, 1u) << err;
        const std::vector<unsigned char> r = read_bytes(folder / "result.bin");
        ASSERT_GE(r.size(), 8u);
        EXPECT_EQ((u32)r[4] | (u32)r[5] << 8 | (u32)r[6] << 16 | (u32)r[7] << 24, 60u) << "the guest counted to its end";
        char pc[16];
        std::snprintf(pc, sizeof pc, "0x%08X", saved_pc);
        if (c.resumes) {
            EXPECT_NE(err.find("savestate: LOADED slot 4 -> resuming pc=" + std::string(pc) + " ("), std::string::npos)
                << err;
            EXPECT_EQ(after_frame, save_frame) << "the counter went back to the saved frame";
        } else {
            EXPECT_NE(err.find("savestate: LOAD FAILED slot 4 "), std::string::npos) << err;
            EXPECT_EQ(err.find("savestate: LOADED"), std::string::npos) << err;
            EXPECT_GE(after_frame, load_frame) << "the guest went on where it was";
        }
    }
}

}  // namespace
