// The README's enhancement lines as a user takes them: the program started in
// a window with exactly one line (in settings.toml, zendrel-port.ini, the
// environment, the command line or the mods' selections file) runs the demo to
// its verdict without a refusal the run without it does not print, says it
// took the line where it says so, and where the line promises a picture
// change the verdict's frame differs from the one without it; a line that
// promises files (texture dumps) writes them as the stand-in game disc runs.
// The lines are those of the README's Playing section: a line edited there
// without the table here, or the other way round, fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/common/capture_measures.h"
#include "host/common/x_window.h"
#include "staged_program.h"
#include "tests/common/process_folder.h"
#include "verdict_shot.h"

namespace fs = std::filesystem;

namespace {

enum class Where { settings, port_ini, environment, command_line, mods_state };

struct Line {
    const char* name;
    std::vector<std::string> readme;  // the README's text of the line, each part as written there
    Where where;
    bool picture;       // the line promises a change of the verdict's frame
    std::string taken;  // what the run prints when it took the line ({program}: the program's folder)
    // The folder (in the run's) where the line promises files: such a line
    // runs the stand-in game disc, whose textures are the game's kind, until
    // a file shows there.
    std::string writes = "";
};

// Where a line shows nothing on the demo's verdict frame, the reason is
// given.
const std::vector<Line> kLines = {
    // The other renderer draws the same frame in its own way; no change is
    // promised.
    {"renderer", {"[video] renderer = \"software\""}, Where::settings, false,
     "quillomar: renderer backend requested: software"},
    {"renderer_switch", {"--renderer software"}, Where::command_line, false,
     "quillomar: renderer backend requested: software"},
    {"internal_resolution", {"[video] internal_resolution = \"1080p\""}, Where::settings, true, "effective_scale=5"},
    {"supersampling", {"supersampling = 2"}, Where::settings, true, "effective_scale=2"},
    // Precise geometry moves 3D vertices (visible from supersampling 2 on);
    // the frame is drawn in 2D.
    {"geometry_correction", {"[video] geometry_correction = true"}, Where::settings, false, "geometry correction on"},
    {"perspective_texturing", {"perspective_texturing = true"}, Where::settings, false, "perspective texturing on"},
    {"crt_filter", {"[video] crt_filter = \"crt\""}, Where::settings, true, "quillomar: screen-colour model crt"},
    {"scanlines", {"scanlines = true"}, Where::settings, true, ""},
    {"antialiasing", {"antialiasing = false"}, Where::settings, true, ""},
    {"style", {"style=vibrant"}, Where::port_ini, true, "quillomar: post shader '{program}/zendrel-postfx/vibrant.pfx'"},
    // Bloom glows over the draws it marks only (additive and precise-depth
    // 3D ones); the frame has none.
    {"bloom", {"bloom=0.25"}, Where::port_ini, false, "quillomar: bloom on (strength 0.25)"},
    {"fxaa", {"aa=fxaa"}, Where::port_ini, true, ""},
    // An empty pack: a pack's own pictures are what change the frame.
    {"texture_pack",
     {"PS1_ZENDREL_HD_TEXTURE_ROOT=<pack folder>", "PS1_ZENDREL_HD_REPLACEMENTS=1"},
     Where::environment,
     false,
     "hd_active=1 replacements=1"},
    {"texture_dump",
     {"PS1_ZENDREL_HD_TEXTURE_ROOT=<pack folder>", "PS1_ZENDREL_HD_DUMP=1"},
     Where::environment,
     false,
     "dump=1",
     "pack/dumps"},
    {"mods", {"format_version = 2", "enabled = true"}, Where::mods_state, false, "quillomar: mods active: told-readme 1.0.0"},
};

std::string text_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The README's enhancement list: the lines beginning with "- " that follow the
// Playing section's "Enhancements" line.
std::vector<std::string> readme_enhancements() {
    const std::string readme = text_of(fs::path(ZENDREL_SOURCE_DIR) / "README.md");
    const size_t from = readme.find("\n## Playing\n");
    if (from == std::string::npos) return {};
    const size_t to = readme.find("\n## ", from + 1);
    std::istringstream section(readme.substr(from, to == std::string::npos ? std::string::npos : to - from));
    std::vector<std::string> out;
    bool in_list = false;
    for (std::string line; std::getline(section, line);) {
        if (line.rfind("Enhancements", 0) == 0) in_list = true;
        else if (in_list && line.rfind("- ", 0) == 0) out.push_back(line);
        else if (in_list) break;
    }
    return out;
}

// The `quoted` parts of a README line.
std::vector<std::string> quoted(const std::string& line) {
    std::vector<std::string> out;
    for (size_t open = line.find('`'); open != std::string::npos;) {
        const size_t close = line.find('`', open + 1);
        if (close == std::string::npos) break;
        out.push_back(line.substr(open + 1, close - open - 1));
        open = line.find('`', close + 1);
    }
    return out;
}

// The lines of `output` that tell of something refused or not taken, with the
// run's own folder written as <folder>; a pack's count of zero ignored
// replacements refuses nothing.
std::vector<std::string> refusals(const std::string& output, const fs::path& folder) {
    static const char* const kWords[] = {"ignored",    "skipped",     "refused",   "not loaded",     "not a value",
                                         "not a setting", "not a switch", "cannot", "could not",   "failed",
                                         "not recognised", "unavailable", "switched off", "Not Applied"};
    std::vector<std::string> out;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        for (size_t at; (at = line.find(folder.string())) != std::string::npos;)
            line.replace(at, folder.string().size(), "<folder>");
        std::string words = line;
        for (size_t at; (at = words.find(" 0 ignored")) != std::string::npos;) words.erase(at, 10);
        for (const char* w : kWords)
            if (words.find(w) != std::string::npos) {
                out.push_back(line);
                break;
            }
    }
    return out;
}

struct LineRun {
    told_test::VerdictShot shot;
    fs::path folder, program_dir;
};

// Starts the staged program in `folder` with `line` (none for the run to
// compare with) on `display`.
LineRun run_with(const Line* line, const fs::path& folder, const std::string& display) {
    LineRun r;
    r.folder = folder;
    const fs::path program = told_test::stage_program(folder);
    r.program_dir = program.parent_path();
    std::ofstream(folder / "game.toml") << told_test::demo_game_toml("");
    std::vector<std::string> args = {"--game", (folder / "game.toml").string(), "--memcard-dir",
                                     (folder / "cards").string()};
    host_test::Environment env;
    if (line) {
        std::string text;
        for (const std::string& part : line->readme) {
            std::string s = part;
            switch (line->where) {
            case Where::settings:
                if (s.rfind("[video] ", 0) == 0) s = s.substr(8);
                text += (text.empty() ? "[video]\n" : "") + s + "\n";
                break;
            case Where::port_ini: text += s + "\n"; break;
            case Where::environment: {
                const size_t pack = s.find("<pack folder>");
                if (pack != std::string::npos) {
                    fs::create_directories(folder / "pack");
                    s.replace(pack, 13, (folder / "pack").string());
                }
                const size_t eq = s.find('=');
                env.push_back({s.substr(0, eq), s.substr(eq + 1)});
                break;
            }
            case Where::command_line: {
                std::istringstream words(s);
                for (std::string w; words >> w;) args.push_back(w);
                break;
            }
            case Where::mods_state:
                // The selections file as the README describes it: its version
                // line, then a package's table with its id and the switch.
                text += s.rfind("format_version", 0) == 0 ? s + "\n\n[[package]]\nid = \"told-readme\"\n" : s + "\n";
                break;
            }
        }
        if (line->where == Where::settings) std::ofstream(r.program_dir / "settings.toml") << text;
        if (line->where == Where::port_ini) std::ofstream(r.program_dir / "zendrel-port.ini") << text;
        if (line->where == Where::mods_state) {
            const fs::path package = r.program_dir / "mods" / "installed" / "told-readme" / "1.0.0";
            fs::create_directories(package);
            std::ofstream(package / "manifest.toml")
                << "format_version = 9\nid = \"told-readme\"\nversion = \"1.0.0\"\nname = \"README example\"\n\n"
                   "[[target]]\ngame_id = \"*\"\n";
            std::ofstream(r.program_dir / "mods" / "state.toml") << text;
        }
    }
    if (line && !line->writes.empty()) {
        std::ofstream(r.program_dir / "game.toml") << text_of(fs::path(ZENDREL_STANDIN_DIR) / "game.toml");
        args = {"--disc", (fs::path(ZENDREL_STANDIN_DIR) / "zendrel-standin.iso").string(), "--memcard-dir",
                (folder / "cards").string()};
        env.push_back({"DISPLAY", display});
        env.push_back({"SDL_AUDIODRIVER", "dummy"});
        host_test::Child run;
        if (!run.start(program.string(), args, folder, env, &r.shot.report)) return r;
        std::error_code ec;
        for (int i = 0; i < 600 && run.running() && !r.shot.captured; ++i) {
            r.shot.captured = fs::exists(folder / line->writes, ec) && !fs::is_empty(folder / line->writes, ec);
            if (!r.shot.captured) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!r.shot.captured) r.shot.report = "nothing was written in " + line->writes;
        run.stop(2000);
        r.shot.output = run.output_now();
        return r;
    }
    r.shot = told_test::verdict_shot(program.string(), args, folder, env, display, folder / "shot.ppm");
    return r;
}

TEST(ToldReadme, EachEnhancementLineIsTakenAndChangesThePictureItPromises) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";

    // The table and the README hold the same lines.
    const std::vector<std::string> bullets = readme_enhancements();
    ASSERT_GE(bullets.size(), 5u) << "the README's enhancement list";
    std::vector<std::string> written;
    for (const std::string& b : bullets)
        for (const std::string& q : quoted(b)) written.push_back(q);
    // Each part in the list, in a line that names where it goes (settings.toml,
    // which the list's heading names, unless the line names another place).
    const auto place = [](Where w) -> std::string {
        switch (w) {
        case Where::port_ini: return "`zendrel-port.ini`";
        case Where::environment: return "in the environment";
        case Where::command_line: return "on the command line";
        case Where::mods_state: return "`mods/state.toml`";
        case Where::settings: break;
        }
        return "";
    };
    for (const Line& l : kLines)
        for (const std::string& part : l.readme) {
            const auto in = std::find_if(bullets.begin(), bullets.end(), [&](const std::string& b) {
                return b.find("`" + part + "`") != std::string::npos;
            });
            if (in == bullets.end()) {
                ADD_FAILURE() << "not in the README's enhancement list: `" << part << "`";
                continue;
            }
            EXPECT_NE(in->find(place(l.where)), std::string::npos)
                << "`" << part << "` is not said to go " << place(l.where) << ": " << *in;
        }
    for (const std::string& q : written) {
        if (q.find('=') == std::string::npos && q.rfind("--", 0) != 0) continue;  // a file, a value, a name
        bool tested = false;
        for (const Line& l : kLines)
            tested = tested || std::find(l.readme.begin(), l.readme.end(), q) != l.readme.end();
        EXPECT_TRUE(tested) << "the README's line `" << q << "` has no row here";
    }

    // Each run in a folder and on an X server of its own, a few at once; the
    // run without a line first.
    const fs::path folder = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "ToldReadme");
    std::vector<LineRun> runs(kLines.size() + 1);
    std::atomic<size_t> next{0};
    std::vector<std::string> server_errors(4);
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&, w] {
            host_test::PrivateXServer x;
            const fs::path server_folder = folder / ("x" + std::to_string(w));
            fs::create_directories(server_folder);
            if (!x.start(ZENDREL_XVFB, server_folder, 780 + 20 * w, 799 + 20 * w,
                         &server_errors[w]))
                return;
            for (size_t i; (i = next++) < runs.size();) {
                const Line* line = i == 0 ? nullptr : &kLines[i - 1];
                runs[i] = run_with(line, folder / (line ? line->name : "without"), x.display());
            }
        });
    for (std::thread& t : workers) t.join();
    for (const std::string& e : server_errors) ASSERT_TRUE(e.empty()) << e;

    const LineRun& without = runs[0];
    ASSERT_TRUE(without.shot.captured) << without.shot.report << "\n" << without.shot.output;
    const std::vector<std::string> usual = refusals(without.shot.output, without.folder);
    for (size_t i = 1; i < runs.size(); ++i) {
        const Line& line = kLines[i - 1];
        const LineRun& r = runs[i];
        SCOPED_TRACE(line.name);
        ASSERT_TRUE(r.shot.captured) << r.shot.report << "\n" << r.shot.output;
        if (line.writes.empty()) {
            EXPECT_NE(r.shot.output.find("TEST.EXE verdict: PASS"), std::string::npos) << r.shot.output;
        }
        for (const std::string& refused : refusals(r.shot.output, r.folder))
            EXPECT_NE(std::find(usual.begin(), usual.end(), refused), usual.end())
                << "refused with the line: " << refused;
        std::string taken = line.taken;
        if (const size_t at = taken.find("{program}"); at != std::string::npos)
            taken.replace(at, 9, r.program_dir.string());
        if (!taken.empty()) {
            EXPECT_NE(r.shot.output.find(taken), std::string::npos) << taken << "\n" << r.shot.output;
        }
        if (!line.writes.empty()) continue;  // no picture of the stand-in's to compare
        const double differing = host_test::differing(without.shot.picture, r.shot.picture);
        std::printf("%-22s %.5f of the frame differs\n", line.name, differing);
        // The verdict's frame is the same picture in every run without a
        // change: any share above a few dozen pixels is the line's.
        if (line.picture) {
            EXPECT_GT(differing, 0.0001) << "the picture did not change";
        }
    }
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(folder, ec);
}

}  // namespace
