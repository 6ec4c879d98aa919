// Plug-ins on the demo disc as a user runs them: the program's start-up
// routine (the one main calls) with packages in the mods folder beside this
// program (a folder of its own). The built-in disc-speed plug-in refuses an
// instant budget of 300 and the demo still passes; the 8 MiB plug-in boots
// the demo with 8 MiB of RAM; a test plug-in registered here hooks the demo's
// entry point and counts VBlanks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "demo_run.h"
#include "mods/psx_mod.h"
#include "platform/executable.h"
#include "host/savestate/savestate.h"
#include "mods/plugins/plugin_context.h"
#include "runtime/memory/memory.h"

using namespace demo_test;
using startup_test::write_text;

namespace {

// The probe plug-in: prints one line at each call of the demo's entry and the
// VBlank counter's value at each VBlank.
void probe_entry(CPUState*, uint32_t address) {
    std::printf("probe: entry 0x%08X ram 0x%X\n", address, g_psx_ram_size);
}
void probe_savestate() { std::printf("probe: savestate loaded\n"); }
void probe_vblank() {
    psx_mod_counter_add("probe.frames", 1);
    // Asked to, the probe saves slot 1 at its fifth VBlank.
    if (std::getenv("PROBE_SAVE_SLOT") && g_mod_vblanks == 5) savestate_request_save(1);
    const char* names[128];
    uint64_t values[128];
    const int n = psx_mod_counters_snapshot(names, values, nullptr, 128, nullptr);
    for (int i = 0; i < n && i < 128; ++i)
        if (std::string(names[i]) == "probe.frames") std::printf("probe: frames %llu\n", (unsigned long long)values[i]);
}
const bool g_probe_registered = [] {
    psx_mod_register_function_entry_plugin("test.demo-probe", 0x80010000u, probe_entry);
    psx_mod_register_vblank_plugin("test.demo-probe", probe_vblank);
    psx_mod_register_savestate_plugin("test.demo-probe", probe_savestate);
    return true;
}();

struct Boot {
    std::string out, err;
    std::vector<uint8_t> result;
    uint32_t verdict() const { return word_at(result, kVerdict); }
    std::string log() const { return "stdout:\n" + out + "\nstderr:\n" + err; }
};

// `cards`: the writable folder (memory cards and savestate slots), by default
// one inside the run's folder.
Boot boot(const std::string& name, fs::path cards = {}) {
    const fs::path folder = work_folder("DemoPlugins." + name);
    if (cards.empty()) cards = folder / "cards";
    const fs::path dir = ZENDREL_DEMO_DIR;
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(run_demo(folder,
                         {"--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (dir / "game.toml").string(),
                          "--disc", (dir / "zendrel-demo.cue").string(), "--memcard-dir",
                          cards.string()},
                         1800),
                ::testing::ExitedWithCode(0), "");
    Boot b;
    b.out = read_text(folder / "stdout.txt");
    b.err = read_text(folder / "stderr.txt");
    const auto bytes = read_bytes(folder / "result.bin");
    b.result.assign(bytes.begin(), bytes.end());
    return b;
}

// The mods folder beside this program holding one package whose one feature
// (default on) names `plugin` and carries `options`.
void one_package(const std::string& package, const std::string& feature, const std::string& plugin,
                 const std::string& options = "") {
    const fs::path root = fs::path(platform_executable_path()).parent_path() / "mods";
    fs::remove_all(root);
    const fs::path folder = root / "installed" / package / "1.0.0";
    fs::create_directories(folder);
    write_text(folder / "manifest.toml", "format_version = 9\nid = \"" + package +
                                             "\"\nversion = \"1.0.0\"\nname = \"P\"\n\n[[target]]\ngame_id = \"*\"\n\n"
                                             "[[feature]]\nid = \"" + feature +
                                             "\"\nname = \"F\"\ndefault_enabled = true\n\n[[plugin]]\nfeature = \"" +
                                             feature + "\"\nid = \"" + plugin + "\"\n" + options);
}

unsigned count_lines(const std::string& text, const std::string& start) {
    unsigned n = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(start, 0) == 0) ++n;
    return n;
}

}  // namespace

TEST(DemoPlugins, DiscSpeedRefusalEightMegabytesAndAProbe) {
    one_package("psx.enhancement.cd-speed", "cd-speed", "psx.cd-speed",
                "\n[[option]]\nfeature = \"cd-speed\"\nid = \"instant\"\nlabel = \"I\"\ntype = \"boolean\"\n"
                "default = \"true\"\n\n[[option]]\nfeature = \"cd-speed\"\nid = \"instant_budget\"\nlabel = \"B\"\n"
                "type = \"integer\"\nmin = 1\nmax = 1000\ndefault = 300\n");
    Boot b = boot("DiscSpeed");
    EXPECT_NE(b.err.find("quillomar: mod rejected disc speed (divisor 0, instant budget 300)\n"), std::string::npos)
        << b.log();
    EXPECT_EQ(b.verdict(), 1u) << b.log();

    // The probe beside the 8 MiB plug-in sees 8 MiB at the entry; alone, 2 MiB.
    one_package("ram", "big", "psx.8mb-ram", "\n[[plugin]]\nfeature = \"big\"\nid = \"test.demo-probe\"\n");
    b = boot("EightMegabytes");
    EXPECT_EQ(b.verdict(), 1u) << b.log();
    EXPECT_EQ(count_lines(b.out, "probe: entry 0x80010000 ram 0x800000"), 1u) << b.log();

    one_package("probe", "watch", "test.demo-probe");
    b = boot("Probe");
    EXPECT_EQ(b.verdict(), 1u) << b.log();
    EXPECT_EQ(count_lines(b.out, "probe: entry 0x80010000 ram 0x200000"), 1u) << b.log();
    // The counter advances by one each VBlank.
    std::istringstream lines(b.out);
    unsigned long long expected = 1;
    unsigned frames = 0;
    for (std::string line; std::getline(lines, line);) {
        unsigned long long n = 0;
        if (std::sscanf(line.c_str(), "probe: frames %llu", &n) != 1) continue;
        EXPECT_EQ(n, expected++);
        ++frames;
    }
    EXPECT_GT(frames, 10u) << b.log();
    EXPECT_EQ(b.out.find("probe: savestate loaded"), std::string::npos) << b.log();

    // A state saved by the probe, loaded at the next start: the savestate
    // callback runs after the load and the demo passes.
    const fs::path cards = work_folder("DemoPlugins.Cards");
    setenv("PROBE_SAVE_SLOT", "1", 1);
    b = boot("ProbeSaves", cards);
    unsetenv("PROBE_SAVE_SLOT");
    ASSERT_EQ(b.verdict(), 1u) << b.log();
    setenv("PSX_LOAD_SLOT", "1", 1);
    b = boot("ProbeLoads", cards);
    unsetenv("PSX_LOAD_SLOT");
    EXPECT_NE(b.out.find("quillomar: PSX_LOAD_SLOT=1 staged"), std::string::npos) << b.log();
    EXPECT_EQ(count_lines(b.out, "probe: savestate loaded"), 1u) << b.log();
    EXPECT_EQ(b.verdict(), 1u) << b.log();
    fs::remove_all(fs::path(platform_executable_path()).parent_path() / "mods");
}
