// The program run in a window of a private X server (see window_run.h).
#include "window_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <signal.h>

#include "platform/png_writer.h"
#include "platform/process.h"

namespace window_run {

namespace fs = std::filesystem;
using host_test::capture_window;
using host_test::Child;
using host_test::Picture;
using host_test::read_ppm;

namespace {

// Captures of the program's window are reduced to colour counts and horizontal extents, and those
// decide whether a run has passed. run_windowed prepares a folder, starts the program there and
// polls its window; look scans each capture and shows_pass judges the totals. close_box clears
// dialogs that hold up the start, and keep_png stores the last picture after the program has been
// stopped. differing_pixels then lets a test compare the pictures of two runs.
struct Verdict {
    long green = 0, ink = 0, red = 0;
    int ink_x0 = 1 << 30, ink_x1 = -1;
    int green_x0 = 1 << 30, green_x1 = -1;
};

// The extents start inverted (1 << 30 and -1), so the first matching pixel sets both ends. The
// colour bands leave gaps, so blended edge pixels such as 120,200,120 count as nothing.
Verdict look(const Picture& pic) {
    Verdict v;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const Picture::Rgb p = pic.at(x, y);
            if (p.g > 150 && p.r < 60 && p.b < 60) {
                ++v.green;
                v.green_x0 = std::min(v.green_x0, x), v.green_x1 = std::max(v.green_x1, x);
            }
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                ++v.ink;
                v.ink_x0 = std::min(v.ink_x0, x), v.ink_x1 = std::max(v.ink_x1, x);
            }
            if (p.r > 150 && p.g < 60 && p.b < 60) ++v.red;
        }
    return v;
}

}  // namespace

bool shows_pass(const Picture& pic) {
    const Verdict v = look(pic);
    // At 640 x 480 the green field needs more than 76800 pixels. The ink is held inside the green
    // by columns, not by rows. An empty picture fails because 0 > 0 is false.
    return v.green > (long)pic.width * pic.height / 4 && v.ink > 100 && v.red == 0 && v.ink_x0 >= v.green_x0 &&
           v.ink_x1 <= v.green_x1;
}

namespace {

// Closes a box of the program's: the dialog program SDL started for it (a
// child of the program) is ended, and a box SDL draws itself takes Return.
void close_box(const std::string& display, const std::string& title, int pid) {
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        std::ifstream stat(it->path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // The name in parentheses may itself contain parentheses or spaces, hence the last ')'. In
        // "812 (zenity) S 640" it is at index 11, and 4 further on, past the state letter, starts
        // the parent id 640.
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 > line.size()) continue;
        const int parent = std::atoi(line.c_str() + close + 4);
        if (parent == pid && line.substr(open + 1, close - open - 1) == "zenity")
            ::kill(std::atoi(it->path().filename().c_str()), SIGTERM);
    }
    std::string report;
    host_test::press_keys(ZENDREL_XKEY, display, title, {"Return"}, 60, &report);
}

void keep_png(const fs::path& path, const Picture& pic) {
    // No capture was ever read, so there are no pixels to write.
    if (pic.rgb.empty()) return;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        png_write_rgb(f, pic.rgb.data(), pic.width, pic.height);
        std::fclose(f);
    }
}

}  // namespace

WindowRun run_windowed(const std::string& display, const fs::path& folder, const std::string& video,
                       const host_test::Environment& extra_env, const std::string& png_name,
                       const std::vector<std::string>& boxes) {
    WindowRun r;
    // Results of an earlier run in this folder are lost, so runs whose captures are compared on
    // disk need folders of their own.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path program = folder / "zendrel";
    fs::copy_file(ZENDREL_PROGRAM, program);
    {
        // The inner scope closes the stream, so the settings are on disk before the program
        // starts.
        std::ofstream s(folder / "settings.toml");
        s << "[video]\n" << video;
    }
    const fs::path demo(ZENDREL_DEMO_DIR);
    Child child;
    std::string error;
    host_test::Environment env = {{"DISPLAY", display},
                                  {"SDL_AUDIODRIVER", "dummy"},
                                  {"PS1_ZENDREL_WINDOW_WIDTH", "640"},
                                  {"PS1_ZENDREL_WINDOW_HEIGHT", "480"}};
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    if (!child.start(program.string(),
                     {"--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (demo / "game.toml").string(), "--memcard-dir",
                      (folder / "cards").string()},
                     folder, env, &error)) {
        r.output = error;
        return r;
    }
    const fs::path shot = folder / "window.ppm";
    // The deadline is tested between rounds, so a slow capture can carry the wait past 90 seconds.
    // A program that exits ends the loop early.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!r.shown && std::chrono::steady_clock::now() < until && child.running()) {
        for (const std::string& title : boxes) {
            std::string seen;
            // A title already in boxes_closed is skipped before any capture is tried, so each box
            // is closed once.
            if (std::find(r.boxes_closed.begin(), r.boxes_closed.end(), title) == r.boxes_closed.end() &&
                capture_window(ZENDREL_XCAPTURE, display, title, folder / "box.ppm", 1, &seen)) {
                close_box(display, title, platform_process_id(child.p));
                r.boxes_closed.push_back(title);
            }
        }
        if (capture_window(ZENDREL_XCAPTURE, display, "zendrel", shot, 20, &r.capture) && read_ppm(shot, &r.picture))
            r.shown = shows_pass(r.picture);
        if (!r.shown) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    if (r.shown) {  // the verdict screen stays; the picture of a settled frame
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Picture settled;
        // If this second capture fails, the earlier passing picture stays and is judged again; if
        // it succeeds without PASS, shown goes back to false.
        if (capture_window(ZENDREL_XCAPTURE, display, "zendrel", shot, 20, &r.capture) && read_ppm(shot, &settled))
            r.picture = settled;
        r.shown = shows_pass(r.picture);
    }
    r.ended = child.stop(10000);
    // Read after the stop, so that messages printed while shutting down are included.
    r.output = child.output_now();
    fs::remove(program);  // the copy is large; the captures are what is kept
    keep_png(folder / png_name, r.picture);
    return r;
}

long differing_pixels(const Picture& a, const Picture& b, std::string* first) {
    if (a.width != b.width || a.height != b.height) return -1;
    long differ = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Picture::Rgb p = a.at(x, y), q = b.at(x, y);
            // The colour test comes first, so differ++ runs for differing pixels alone, and it
            // counts them even when first is null. The text is written once, at count 0, and stays
            // untouched for equal pictures.
            if ((p.r != q.r || p.g != q.g || p.b != q.b) && differ++ == 0 && first)
                *first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(p.r) + "," +
                         std::to_string(p.g) + "," + std::to_string(p.b) + " against " + std::to_string(q.r) + "," +
                         std::to_string(q.g) + "," + std::to_string(q.b);
        }
    return differ;
}

}  // namespace window_run
