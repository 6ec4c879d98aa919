// Play on the stand-in disc: the start-up routine in a child process boots
// the disc, leaves the title with Cross and, once the start countdown is
// over, plays 600 vertical blanks. Through the OpenGL backend with the
// program's hidden context (--headless-opengl, where the host presents
// nothing) at internal scale 1 and 4; and in a hidden window of 640 x 480 or
// 1280 x 960 (the present on: display quad, swaps, copies) with either
// renderer, paced at the console's rate or with fast forward held
// (llvmpipe under the test command's X server). Reported for the play part
// only: "realtime_ratio" (guest seconds over wall-clock seconds),
// "cpu_per_guest_s" (processor seconds of all the program's threads per
// guest second) and, per vertical blank, the calls the OpenGL backend counted
// itself: draws, framebuffer, program and texture binds, buffer and texture
// uploads, read-backs, and the VRAM rectangles uploaded (with their rows and
// bytes) and packed (with their words), and the VRAM uploads and packs from
// the start to play. The runs with gpu_timed:1 also report the GPU time per
// pass kind in milliseconds per vertical blank ("gpu_ms_<kind>", "gpu_ms" in
// all; the present's passes are "present", "copy", "clear" and "effects";
// from the backend's timer queries, skipped with a line when the driver has
// none); the queries cost time of their own, so the real-time figures are
// those of gpu_timed:0. The machine may be shared: compare renderers by runs
// alternated in one sitting, e.g. (one line)
//   for i in 1 2 3; do for r in 0 1; do build/bench/renderer/renderer_play_gl_bench
//   --benchmark_filter="BM_StandinPlay/renderer:$r/scale:1/window:640/ff:0/gpu_timed:0"; done; done
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/standin_child.h"
#include "host/frame/host_frame.h"
#include "host/startup/startup_test_util.h"
#include "renderer/gl/gl_api.h"
#include "renderer/vram/vram_track.h"
#include "runtime/memory/memory.h"

extern "C" int SDL_main(int argc, char** argv);

namespace {

namespace fs = std::filesystem;
constexpr unsigned kPlayVblanks = 600;
constexpr double kVblankHz = 50.0;  // the stand-in disc is PAL
constexpr int kCounts = 14;         // the counts of play.txt

standin_child::RoadPads g_pads;
bool g_fast_forward = false;  // fast forward latched for the play part
std::chrono::steady_clock::time_point g_t0;
double g_cpu0 = 0;
GlCallCounts g_c0{};
GlVramCounts g_v0{};
GlPassTimes g_p0{};

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double)u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + (double)u.ru_stime.tv_sec +
           u.ru_stime.tv_usec * 1e-6;
}

u16 step() {
    const u16 pad = g_pads.next();
    if (g_pads.play_began()) {
        g_t0 = std::chrono::steady_clock::now();
        g_cpu0 = cpu_seconds();
        g_c0 = g_gl_counts;
        g_v0 = g_vram_counts;
        gl_pass_times_collect(true);
        g_p0 = g_gl_pass_times;
        if (g_fast_forward) g_manual_turbo_latched = 1;
    } else if (g_pads.phase() == standin_child::RoadPads::kPlay && g_pads.since() == kPlayVblanks) {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_t0).count();
        const GlCallCounts& c = g_gl_counts;
        std::ofstream out("play.txt");
        out << kPlayVblanks << " " << s << " " << cpu_seconds() - g_cpu0 << " " << c.draws - g_c0.draws << " "
            << c.fb_binds - g_c0.fb_binds << " " << c.program_binds - g_c0.program_binds << " "
            << c.texture_binds - g_c0.texture_binds << " " << c.uploads - g_c0.uploads << " "
            << c.readbacks - g_c0.readbacks;
        const GlVramCounts& v = g_vram_counts;
        out << " " << v.uploads - g_v0.uploads << " " << v.upload_rows - g_v0.upload_rows << " "
            << v.upload_bytes - g_v0.upload_bytes << " " << v.packs - g_v0.packs << " "
            << v.packed_words - g_v0.packed_words << " " << g_v0.uploads << " " << g_v0.upload_bytes << " "
            << g_v0.packed_words;
        // GPU time of the play part: every query issued in it collected.
        gl_pass_times_collect(true);
        const GlPassTimes& t = g_gl_pass_times;
        out << " " << (t.available ? 1 : 0) << " " << t.untimed - g_p0.untimed;
        for (int k = 0; k < kGlPassKinds; ++k) out << " " << t.ns[k] - g_p0.ns[k];
        out << "\n";
        out.close();
        std::_Exit(0);
    }
    return pad;
}

void BM_StandinPlay(benchmark::State& state) {
    const bool opengl = state.range(0) != 0;
    const int scale = (int)state.range(1);
    const int window = (int)state.range(2);  // window width, 0 headless
    const bool fast_forward = state.range(3) != 0;
    const bool gpu_timed = state.range(4) != 0;
    const fs::path folder = startup_test::work_folder("renderer_play_gl_bench_r" + std::to_string(opengl) + "_s" +
                                                      std::to_string(scale) + "_w" + std::to_string(window));
    double guest = 0, host = 0, cpu = 0;
    double sums[kCounts] = {}, gpu_ns[kGlPassKinds] = {}, untimed = 0;
    bool timed = true;
    int vblanks = 0;
    for (auto _ : state) {
        fs::remove(folder / "play.txt");
        const pid_t child = fork();
        if (child == 0) {
            setenv("PSX_INTERNAL_RESOLUTION", std::to_string(240 * scale).c_str(), 1);
            if (window > 0) {
                setenv("PS1_ZENDREL_WINDOW_WIDTH", std::to_string(window).c_str(), 1);
                setenv("PS1_ZENDREL_WINDOW_HEIGHT", std::to_string(window * 3 / 4).c_str(), 1);
            }
            g_fast_forward = fast_forward;
            gl_count_calls(true);
            gl_time_passes(gpu_timed);
            if (chdir(folder.c_str()) != 0) std::_Exit(90);
            std::freopen("stdout.txt", "w", stdout);
            std::freopen("stderr.txt", "w", stderr);
            const fs::path dir(ZENDREL_STANDIN_DIR);
            std::vector<std::string> args = {"zendrel"};
            if (window > 0)
                args.insert(args.end(), {"--no-launcher", "--hidden-window", "--renderer", opengl ? "opengl" : "software"});
            else
                args.push_back("--headless-opengl");
            args.insert(args.end(), {"--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (dir / "game.toml").string(), "--disc",
                                     (dir / "zendrel-standin.iso").string(), "--memcard-dir",
                                     (folder / "cards").string()});
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            SDL_main((int)args.size(), argv.data());
            std::_Exit(3);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return state.SkipWithError("the play run failed");
        unsigned n = 0;
        double s = 0, c = 0, k[kCounts] = {};
        std::ifstream in(folder / "play.txt");
        in >> n >> s >> c;
        for (double& v : k) in >> v;
        int available = 0;
        double u = 0, ns[kGlPassKinds] = {};
        in >> available >> u;
        for (double& v : ns) in >> v;
        timed = timed && available == 1 && in;
        if (n != kPlayVblanks || s <= 0) return state.SkipWithError("the play run did not reach play");
        guest += n / kVblankHz;
        host += s;
        cpu += c;
        vblanks += n;
        for (int i = 0; i < kCounts; ++i) sums[i] += k[i];
        for (int i = 0; i < kGlPassKinds; ++i) gpu_ns[i] += ns[i];
        untimed += u;
        state.SetIterationTime(s);
    }
    state.counters["realtime_ratio"] = guest / host;
    state.counters["cpu_per_guest_s"] = cpu / guest;
    const char* names[kCounts] = {"draws",        "fb_binds",        "program_binds",     "texture_binds",
                                  "uploads",      "readbacks",       "vram_uploads",      "vram_upload_rows",
                                  "vram_upload_bytes", "vram_packs", "vram_packed_words",
                                  "start_vram_uploads", "start_vram_upload_bytes", "start_vram_packed_words"};
    // Per vertical blank of play; the last three are the totals from the
    // program's start to the start of play.
    for (int i = 0; i < kCounts; ++i) state.counters[names[i]] = i < 11 ? sums[i] / vblanks : sums[i];
    if (!gpu_timed) return;
    if (!timed) {
        std::printf("GPU time per pass kind skipped at scale %d: the driver has no timer queries\n", scale);
        return;
    }
    double total = 0;
    for (int i = 0; i < kGlPassKinds; ++i) {
        state.counters[std::string("gpu_ms_") + gl_pass_kind_name(i)] = gpu_ns[i] * 1e-6 / vblanks;
        total += gpu_ns[i];
    }
    state.counters["gpu_ms"] = total * 1e-6 / vblanks;
    state.counters["untimed_calls"] = untimed / vblanks;
}
// Headless OpenGL at 1x and 4x; in windows both renderers at 1x (and
// OpenGL at 4x in the small window), paced and with fast forward.
BENCHMARK(BM_StandinPlay)
    ->ArgNames({"renderer", "scale", "window", "ff", "gpu_timed"})
    ->Args({1, 1, 0, 0, 0})
    ->Args({1, 1, 0, 0, 1})
    ->Args({1, 4, 0, 0, 0})
    ->Args({1, 4, 0, 0, 1})
    ->Args({0, 1, 640, 0, 0})
    ->Args({1, 1, 640, 0, 0})
    ->Args({1, 1, 640, 0, 1})
    ->Args({0, 1, 1280, 0, 0})
    ->Args({1, 1, 1280, 0, 0})
    ->Args({1, 1, 1280, 0, 1})
    ->Args({1, 4, 640, 0, 0})
    ->Args({1, 4, 640, 0, 1})
    ->Args({0, 1, 640, 1, 0})
    ->Args({1, 1, 640, 1, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

// The road's pad word of the next frame (tests/game/standin_road_wraps.cpp).
uint16_t standin_road_step() { return step(); }
