// What the in-process stand-in disc tests share: the program's start-up
// routine run headless on the stand-in ISO inside a child process, the bytes
// the game sends to the TTY, and the crash handlers installed as the program
// installs them with the diagnostics in the child's own folder. A test
// program that links standin_child.cpp wraps the crash handlers' installer
// (-Wl,--wrap=_Z32psx_crash_trace_install_handlersv).
#pragma once

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace standin_child {

// Bytes the BIOS and the game sent to the TTY (the DUART's data port).
extern std::string tty;

// Runs the program's start-up routine with `folder` as the working folder
// (stdout.txt and stderr.txt there) on the stand-in disc `disc` of `dir` (the
// ISO, the CUE sheet or the CHD), headless or in a window; returns its exit
// code, which the road's own ending usually pre-empts.
int run_startup(const std::filesystem::path& folder, const std::filesystem::path& dir,
                const std::string& disc = "zendrel-standin.iso", bool headless = true);

// The stand-in road's pads, one word per vertical blank: nothing while the
// disc boots, Cross for the first four blanks once the title is armed (the CD
// library has spoken, the frame counter runs and the confirm is armed), then
// nothing; the title's loading ends in the start countdown, and play begins
// when the start and event countdowns are over.
class RoadPads {
public:
    enum Phase { kBoot, kTitle, kCountdown, kPlay };

    // The pad word for this blank; the phase moves on first where its
    // condition holds. next() counts the blanks since the phase began.
    uint16_t next();

    Phase phase() const { return phase_; }
    unsigned since() const { return since_; }
    // Whether play began at this blank's next().
    bool play_began() const { return phase_ == kPlay && since_ == 0; }

private:
    Phase phase_ = kBoot;
    unsigned since_ = 0;
};

// The lines of a road's log (one "key value" line per finding) that start
// with `key`, without the key.
inline std::vector<std::string> lines_of(const std::string& log, const std::string& key) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);)
        if (l.rfind(key + " ", 0) == 0) out.push_back(l.substr(key.size() + 1));
    return out;
}

// The numbers of one such line, in order.
inline std::vector<long> numbers(const std::string& s) {
    std::vector<long> v;
    std::istringstream in(s);
    for (long n; in >> n;) v.push_back(n);
    return v;
}

}  // namespace standin_child
