// The window icon (see window_icon.h). This file also holds the PNG decoder
// that the start-up uses for bezel artwork.
#include "host/present/window_icon.h"
#include "host/startup/user_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/executable.h"
#include "platform/sdl3/sdl3_video.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace fs = std::filesystem;

namespace {

// The folder of the absolute form of `path`, or empty.
fs::path folder_of_absolute(const char* path) {
    std::error_code ec;
    const fs::path abs = fs::absolute(fs::path(path), ec);
    if (ec) return {};
    return abs.parent_path();
}

}  // namespace

const std::string& psx_window_icon_path(const char* argv0) {
    static std::string cached;
    static bool resolved = false;
    if (resolved) return cached;

    fs::path base;
    const std::string exe = platform_executable_path();
    if (!exe.empty() && exe.size() <= 259) base = fs::path(exe).parent_path();
    if (base.empty()) {
        const char* appimage = std::getenv("APPIMAGE");
        if (appimage && *appimage) base = folder_of_absolute(appimage);
    }
    if (base.empty() && argv0 && *argv0) base = folder_of_absolute(argv0);
    if (base.empty()) {
        const char* sdl_base = SDL_GetBasePath();
        if (sdl_base && *sdl_base) base = sdl_base;
    }
    if (base.empty()) base = ".";

    const fs::path candidates[3] = {base / "assets" / "quillomar.png", base / "quillomar.png",
                                    base / ".." / "assets" / "quillomar.png"};
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(c, ec)) {
            cached = c.string();
            break;
        }
    }
    resolved = true;
    return cached;
}

void psx_apply_window_icon(SDL_Window* window, const char* argv0) {
    if (!window) return;
    const std::string& path = psx_window_icon_path(argv0);
    if (path.empty()) return;
    // The decoder takes an int length; a larger file is no icon of ours.
    std::vector<unsigned char> bytes;
    if (user_file_read(path, 0x7FFFFFFFu, bytes) != UserFileStatus::ok || bytes.empty()) return;

    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), (int)bytes.size(), &w, &h, &n, 4);
    if (!pixels) return;
    if (w <= 0 || h <= 0) {
        stbi_image_free(pixels);
        return;
    }
    SDL_Surface* surface = SDL_CreateSurfaceFrom(w, h, SDL_PIXELFORMAT_ABGR8888, pixels, w * 4);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_DestroySurface(surface);
    }
    stbi_image_free(pixels);
}
