// The FOV scale from a TOML file ([video] fov_scale). Kept apart so that only
// a program that reads the file links the configuration's TOML reader.
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "config/toml/toml_file.h"
#include "runtime/gte/gte_enhance.h"

// ---- FOV-scale file ---------------------------------------------------------------------

double psx_projection_scale_load_config(const char* path) {
    std::string error;
    double value = 1.0;
    try {
        if (!path) throw std::runtime_error("no path");
        const toml::value root = QuillomarV4::parse_toml_file(path);
        if (!root.is_table() || !root.contains("video")) return 1.0;
        const toml::value& video = root.at("video");
        if (!video.is_table() || !video.contains("fov_scale")) return 1.0;
        const toml::value& v = video.at("fov_scale");
        if (v.is_integer()) value = static_cast<double>(v.as_integer());
        else if (v.is_floating()) value = v.as_floating();
        else error = "must be a number";
        if (error.empty() && !(std::isfinite(value) && value > 0.0 && value <= 8.0)) error = "must be > 0 and <= 8";
    } catch (const std::exception& e) {
        // One log line: a parser's message may span several.
        error = e.what();
        error = error.substr(0, error.find('\n'));
    }
    if (error.empty()) return value;
    std::fprintf(stderr, "quillomar: [video] fov_scale ignored (%s); using 1.0 (faithful)\n", error.c_str());
    return 1.0;
}
