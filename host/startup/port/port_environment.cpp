// The directory the program runs from, and the export of the port INI into
// the process environment so that every component reading its setting from
// the environment sees the INI's value.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/host_paths.h"
#include "host/startup/startup.h"
#include "platform/environment.h"
#include "platform/executable.h"
#include "host/services/input_neighbours.h"

namespace {

// Parent of the path made absolute against the current folder; empty when
// the absolute form cannot be made.
std::filesystem::path parent_of_absolute(const std::string& text) {
    std::filesystem::path p(text);
    if (!QuillomarV4::host_path_is_absolute(p)) {
        std::error_code ec;
        p = std::filesystem::absolute(p, ec);
        if (ec) return {};
    }
    return p.parent_path();
}

struct ExportRow {
    const char* key;
    const char* variable;
    bool original;  // still exported when the original presentation is tested
};

const ExportRow k_export_rows[17] = {
    {"fill", "PS1_ZENDREL_FILL_SCREEN", true},
    {"aspect", "PS1_ZENDREL_OUTPUT_ASPECT", true},
    {"width", "PS1_ZENDREL_WINDOW_WIDTH", true},
    {"height", "PS1_ZENDREL_WINDOW_HEIGHT", true},
    {"refresh", "PS1_ZENDREL_REFRESH_HZ", true},
    {"resolution", "PSX_INTERNAL_RESOLUTION", false},
    {"aa", "PSX_AA_MODE", false},
    {"filter", "PSX_TEXTURE_FILTER", false},
    {"geometry", "PSX_GEOMETRY_CORRECTION", false},
    {"perspective", "PSX_PERSPECTIVE_TEXTURING", false},
    {"cpu", "PSX_PGXP_CPU_MODE", false},
    {"color", "PSX_PGXP_COLOR", false},
    {"lod", "PSX_TEXTURE_LOD", false},
    {"aniso", "PSX_ANISO", false},
    {"fmv", "PSX_FMV_CHROMA", false},
    {"vsync", "PSX_VSYNC", false},
    {"bloom", "PSX_BLOOM", false},
};

bool testing_original() {
    const char* v = std::getenv("PS1_ZENDREL_TEST_ORIGINAL");
    return v && v[0] == '1';
}

}  // namespace

std::filesystem::path exe_dir_from_argv(const char* argv0) {
    const std::string self = platform_executable_path();
    if (!self.empty() && self.size() < 1040) return std::filesystem::path(self).parent_path();
    const char* appimage = std::getenv("APPIMAGE");
    if (appimage && appimage[0] != '\0') return parent_of_absolute(appimage);
    if (argv0 && argv0[0] != '\0') return parent_of_absolute(argv0);
    return ".";
}

void zendrel_port_environment() {
    for (const ExportRow& row : k_export_rows) {
        if (testing_original() && !row.original) continue;
        const std::string value = zendrel_port.get(row.key, std::string());
        if (!value.empty()) platform_env_set(row.variable, value.c_str());
    }
    if (!testing_original()) {
        const std::string style = zendrel_port.get("style", std::string());
        if (style == "vibrant" || style == "neutral") {
            const std::filesystem::path shader =
                zendrel_port.file_path().parent_path() / "zendrel-postfx" / (style + ".pfx");
            platform_env_set("PSX_POST_SHADER", shader.string().c_str());
        }
    }
    if (!platform_env_get("PS1_ZENDREL_FILL_SCREEN")) platform_env_set("PS1_ZENDREL_FILL_SCREEN", "1");
}
