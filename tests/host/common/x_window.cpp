#include "host/common/x_window.h"

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <fstream>

#include "host/common/child_program.h"
#include "platform/process.h"

namespace host_test {

namespace {

// The pid a display's lock names, 0 while there is no readable lock.
long lock_owner(int n) {
    std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
    long pid = 0;
    return lock >> pid ? pid : 0;
}

// No lock file and no socket, or a lock of a server that is gone (the server
// replaces such a lock).
bool display_free(int n) {
    if (!fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) return !fs::exists("/tmp/.X11-unix/X" + std::to_string(n));
    const long pid = lock_owner(n);
    return pid > 0 && ::kill((pid_t)pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

bool PrivateXServer::start(const std::string& xvfb, const fs::path& folder, int first, int last, std::string* error) {
    bool tried = false;
    for (int n = first; n <= last; ++n) {
        if (!display_free(n)) continue;
        tried = true;
        // -noreset: a server resetting after its last client left can refuse
        // the next one (a test's programs come and go one after another).
        if (!server_.start(xvfb, {":" + std::to_string(n), "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"},
                           folder, {}, error))
            return false;
        // The display is ours once its lock names our server: a server that
        // lost the number to another one started at the same moment runs on for
        // a while beside the winner's socket.
        const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
        const long ours = platform_process_id(server_.p);
        const auto claimed = [&] { return lock_owner(n) == ours && fs::exists(socket); };
        for (int i = 0; i < 100 && server_.running() && !claimed(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (server_.running() && claimed()) {
            display_ = ":" + std::to_string(n);
            return true;
        }
        server_.stop(5000);  // another server took the number first: try the next free one
    }
    *error = tried ? "Xvfb did not start:\n" + server_.output_now() : "no free display number";
    return false;
}

bool read_ppm(const fs::path& path, Picture* picture) {
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    f >> magic >> w >> h >> max;
    f.get();
    if (!f || magic != "P6" || w <= 0 || h <= 0 || w > 8192 || h > 8192 || max != 255) return false;
    picture->rgb.resize((std::size_t)w * (std::size_t)h * 3);
    f.read(reinterpret_cast<char*>(picture->rgb.data()), (std::streamsize)picture->rgb.size());
    if (f.gcount() != (std::streamsize)picture->rgb.size()) return false;
    picture->width = w;
    picture->height = h;
    return true;
}

bool capture_window(const std::string& xcapture, const std::string& display, const std::string& name,
                    const fs::path& out, int seconds, std::string* report) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    do {
        std::string output;
        const int code =
            run_child(xcapture, {"--name", name, "--timeout", "5", out.string()}, out.parent_path(), &output,
                      {{"DISPLAY", display}});
        if (code == 0) return true;
        *report = "xcapture exit " + std::to_string(code) + ": " + output;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

bool window_shown(const std::string& xcapture, const std::string& display, const std::string& name,
                  const fs::path& out, int seconds, std::string* report) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool shown = false;
    do {
        std::string output;
        const int code = run_child(xcapture, {"--name", name, "--timeout", "5", out.string()}, out.parent_path(),
                                   &output, {{"DISPLAY", display}});
        // 0: captured; 3: the window was found but its pixels could not be read.
        shown = code == 0 || code == 3;
        if (!shown) {
            *report = "xcapture exit " + std::to_string(code) + ": " + output;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    } while (!shown && std::chrono::steady_clock::now() < until);
    return shown;
}

bool press_keys(const std::string& xkey, const std::string& display, const std::string& name,
                const std::vector<std::string>& keys, int hold_ms, std::string* report) {
    std::vector<std::string> args = {"--name", name, "--timeout", "5", "--hold", std::to_string(hold_ms)};
    args.insert(args.end(), keys.begin(), keys.end());
    std::string output;
    const int code = run_child(xkey, args, fs::temp_directory_path(), &output, {{"DISPLAY", display}});
    if (code != 0) *report = "xkey exit " + std::to_string(code) + ": " + output;
    return code == 0;
}

}  // namespace host_test
