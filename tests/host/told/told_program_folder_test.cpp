// The program folder the run command stages (build/program/): it holds
// exactly what runs, each file the one it was made from, and a copy of it in
// a folder of the test plays the demo to its verdict without the build
// folder: nothing in the copy and nothing the run prints names it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "host/common/child_program.h"

namespace fs = std::filesystem;

namespace {

std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file and link under `root`, relative to it, with the folders that
// hold them named by their first element.
std::set<std::string> files_under(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_directory()) out.insert(fs::relative(e.path(), root).generic_string());
    return out;
}

std::string first_element(const std::string& relative) { return relative.substr(0, relative.find('/')); }

TEST(ToldProgramFolder, HoldsWhatRunsAndACopyPlaysTheDemoWithoutTheBuild) {
    const fs::path staged = ZENDREL_PROGRAM_FOLDER, source = ZENDREL_SOURCE_DIR;
    // What the folder is made of, each beside the file it comes from.
    const std::map<std::string, fs::path> made_of = {
        {"zendrel", ZENDREL_PROGRAM},
        {"bios/openbios.bin", ZENDREL_OPENBIOS_IMAGE},
        {"assets/quillomar.png", source / "assets" / "quillomar.png"},
        {"zendrel-postfx/vibrant.pfx", source / "assets" / "zendrel-postfx" / "vibrant.pfx"},
        {"zendrel-postfx/vibrant.glsl", source / "assets" / "zendrel-postfx" / "vibrant.glsl"},
        {"zendrel-postfx/neutral.pfx", source / "assets" / "zendrel-postfx" / "neutral.pfx"},
        {"zendrel-postfx/neutral.glsl", source / "assets" / "zendrel-postfx" / "neutral.glsl"},
        {"game.toml", source / "game" / "game.toml"},
        {"licenses/quillomar-LICENSE", fs::path(ZENDREL_BUILD_DIR) / "program_folder_marker.txt"},
    };
    ASSERT_TRUE(fs::is_directory(staged)) << staged;
    for (const auto& [name, from] : made_of) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::is_regular_file(staged / name));
        EXPECT_EQ(bytes_of(staged / name), bytes_of(from)) << "not the file it is made of: " << from;
    }

    // The copy: the staged files only, and the demo disc's image beside them.
    // (A temporary folder outside the build folder, so that a path the run
    // prints of it cannot be taken for one of the build.)
    std::string pattern = (fs::temp_directory_path() / "zendrel-program-folder-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern, copy = folder / "copy";
    for (const auto& [name, from] : made_of) {
        fs::create_directories((copy / name).parent_path());
        fs::copy_file(staged / name, copy / name, fs::copy_options::overwrite_existing);
    }
    fs::permissions(copy / "zendrel", fs::perms::owner_all, fs::perm_options::add);
    fs::create_directories(folder / "disc");
    for (const char* f : {"zendrel-demo.cue", "zendrel-demo.bin"})
        fs::copy_file(fs::path(ZENDREL_DEMO_DIR) / f, folder / "disc" / f, fs::copy_options::overwrite_existing);
    const std::string build = fs::path(ZENDREL_BUILD_DIR).lexically_normal().string();
    for (const auto& [name, from] : made_of) {
        if (name == "zendrel" || name == "bios/openbios.bin" || name == "assets/quillomar.png") continue;
        EXPECT_EQ(bytes_of(copy / name).find(build), std::string::npos) << name << " names the build folder";
    }

    host_test::Child run;
    std::string error;
    ASSERT_TRUE(run.start((copy / "zendrel").string(),
                          {"--headless", "--disc", (folder / "disc" / "zendrel-demo.cue").string()}, folder,
                          {{"SDL_AUDIODRIVER", "dummy"}}, &error))
        << error;
    const bool passed = run.wait_for_output("TEST.EXE verdict: PASS", 60);
    run.stop(2000);
    EXPECT_TRUE(passed) << run.output_now();
    EXPECT_NE(run.output_now().find("loading BIOS from " + (copy / "bios" / "openbios.bin").string()), std::string::npos)
        << run.output_now();
    std::istringstream lines(run.output_now());
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.find(build + "/"), std::string::npos) << "a line names the build folder: " << line;

    // Beside what was staged the folder holds only what the program writes
    // beside itself when it runs (a run from the staged folder leaves its
    // cards and reports there): what the copy's run wrote.
    std::set<std::string> written;
    for (const std::string& f : files_under(copy))
        if (!made_of.count(f)) written.insert(first_element(f));
    ASSERT_FALSE(written.empty()) << "the run wrote nothing beside the program";
    for (const std::string& f : files_under(staged)) {
        if (made_of.count(f)) continue;
        EXPECT_EQ(written.count(first_element(f)), 1u) << f << " in the staged folder is not something that runs";
    }

    std::error_code ec;
    if (!HasFailure()) fs::remove_all(folder, ec);
}

}  // namespace
