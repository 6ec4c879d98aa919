// The demo's verdict as the window shows it: the program started in a window
// of `display`, run to the demo's verdict (a frame that stays as it is: the
// demo waits for vertical blanks for ever after drawing it) and its window
// captured.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/common/x_window.h"

namespace told_test {

struct VerdictShot {
    bool captured = false;
    std::string output;  // the whole output of the run, which is ended after the capture
    std::string report;  // what went wrong when nothing was captured
    host_test::Picture picture;
};

inline VerdictShot verdict_shot(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& folder, host_test::Environment env,
                                const std::string& display, const std::filesystem::path& shot) {
    VerdictShot out;
    env.push_back({"DISPLAY", display});
    env.push_back({"SDL_AUDIODRIVER", "dummy"});
    host_test::Child run;
    if (!run.start(program, args, folder, env, &out.report)) return out;
    if (!run.wait_for_output("TEST.EXE verdict", 30)) {
        run.stop(2000);
        out.output = run.output_now();
        out.report = "no verdict";
        return out;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the verdict on screen
    out.captured = host_test::capture_window(ZENDREL_XCAPTURE, display, "zendrel", shot, 20, &out.report) &&
                   host_test::read_ppm(shot, &out.picture);
    run.stop(2000);
    out.output = run.output_now();
    return out;
}

}  // namespace told_test
