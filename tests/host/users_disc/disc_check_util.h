// The program folder copied as a user copies it (the launcher tests' probe as
// the program, with only the built-in BIOS registered and its message boxes
// recorded in boxes.txt), discs made in the test from guest programs with the
// demo disc's maker, and runs of the program that end by themselves or are
// ended once they showed what the test waits for.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/common/child_program.h"
#include "host/launcher/launcher_test_util.h"

namespace disc_check {

using namespace launcher_test;

const fs::path kBuild = ZENDREL_BUILD_DIR;

// The program, its built-in BIOS and, when asked, the game's description with
// its root marker: the visible files of the program folder the build makes.
inline void copy_program(const fs::path& to, bool with_description) {
    fs::create_directories(to / "bios");
    fs::create_hard_link(LAUNCHER_PROBE, to / "zendrel");
    fs::copy_file(kBuild / "bios" / "openbios.bin", to / "bios" / "openbios.bin");
    if (!with_description) return;
    fs::copy_file(kBuild / "game.toml", to / "game.toml");
    fs::create_directories(to / "licenses");
    fs::copy_file(kBuild / "licenses" / "quillomar-LICENSE", to / "licenses" / "quillomar-LICENSE");
}

// A disc of the guest program (ISO, BIN/CUE, its own game.toml with fast
// boot and the root marker) made by the demo disc's maker in `out`; returns
// the ISO.
inline fs::path make_program_disc(const fs::path& exe, const fs::path& out, const std::string& stem) {
    std::string log;
    const int rc = host_test::run_child(
        "/usr/bin/python3",
        {ZENDREL_SOURCE_DIR "/tools/demo_disc/make_demo_disc.py", "--exe", exe.string(), "--out", out.string(),
         "--stem", stem, "--xorriso", "/usr/bin/xorriso", "--mkdisc", ZENDREL_MKDISC},
        out.parent_path(), &log);
    if (rc != 0) throw std::runtime_error("make_demo_disc failed: " + log);
    // The folder is its description's project root, as the build's demo folder is.
    fs::create_directories(out / "licenses");
    fs::copy_file(kBuild / "licenses" / "quillomar-LICENSE", out / "licenses" / "quillomar-LICENSE");
    return out / (stem + ".iso");
}

struct ProgramRun {
    bool ended = false;  // the program ended by itself (else the test ended it)
    int exit_code = -1;
    std::string output, boxes;
};

// The program in `program` started in `cwd`; ended by the test once its
// output holds `until` (or after `seconds`), unless it ends first.
inline ProgramRun run_program(const fs::path& program, const fs::path& cwd, std::vector<std::string> args,
                       const std::string& until, int seconds = 60) {
    args.insert(args.end(), {"--renderer", "software"});
    host_test::Child child;
    std::string error;
    ProgramRun r;
    if (!child.start((program / "zendrel").string(), args, cwd,
                     {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}, &error)) {
        r.output = error;
        return r;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (child.running() && std::chrono::steady_clock::now() < deadline &&
           (until.empty() || child.output_now().find(until) == std::string::npos))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (child.running()) {
        child.stop(5000);
    } else {
        r.ended = true;
        r.exit_code = child.wait();
    }
    r.output = child.output_now();
    r.boxes = read_text(cwd / "boxes.txt");
    std::error_code ec;
    fs::remove(cwd / "boxes.txt", ec);
    return r;
}

}  // namespace disc_check
