// The display variables unset while a child starts (it inherits the
// environment), put back afterwards.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace true_test {

class NoDisplay {
public:
    NoDisplay() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            const char* v = std::getenv(name);
            saved_.push_back({name, v ? v : "", v != nullptr});
            unsetenv(name);
        }
    }
    ~NoDisplay() {
        for (const Saved& s : saved_)
            if (s.set) setenv(s.name, s.value.c_str(), 1);
    }

private:
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved_;
};

}  // namespace true_test
