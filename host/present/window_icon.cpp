// The window icon (see window_icon.h), decoded by the texture packs' decoder.
#include "host/present/window_icon.h"
#include "host/startup/user_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "content/texture_image.h"
#include "platform/executable.h"
#include "platform/sdl3/sdl3_video.h"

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

// The result is cached on the first call, so a later call with another argv0 gets the same path.
const std::string& psx_window_icon_path(const char* argv0) {
    static std::string cached;
    static bool resolved = false;
    if (resolved) return cached;

    fs::path base;
    const std::string exe = platform_executable_path();
    // An empty path or one over 259 characters leaves base empty, and the next source is tried.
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
    // With no folder from any source, the candidates are relative to the working directory.
    if (base.empty()) base = ".";

    const fs::path candidates[3] = {base / "assets" / "quillomar.png", base / "quillomar.png",
                                    base / ".." / "assets" / "quillomar.png"};
    for (const fs::path& c : candidates) {
        std::error_code ec;
        // The error_code overload makes a candidate that cannot be examined count as absent
        // instead of throwing.
        if (fs::is_regular_file(c, ec)) {
            cached = c.string();
            break;
        }
    }
    // Set after a miss too: the empty path is kept and the disk is not searched again.
    resolved = true;
    return cached;
}

void psx_apply_window_icon(SDL_Window* window, const char* argv0) {
    if (!window) return;
    const std::string& path = psx_window_icon_path(argv0);
    if (path.empty()) return;
    std::vector<unsigned char> bytes;
    if (user_file_read(path, kTextureImageMaxEncodedBytes, bytes) != UserFileStatus::ok || bytes.empty()) return;
    DecodedTextureImage image;
    std::string error;
    if (!texture_image_decode(bytes.data(), bytes.size(), kTextureImageMaxPixels * 4, image, error)) return;
    // The surface borrows the decoded pixels, so image must outlive it. Rows are tightly packed at
    // 4 bytes a pixel: a 64-pixel-wide icon has a pitch of 256.
    SDL_Surface* surface = SDL_CreateSurfaceFrom((int)image.width, (int)image.height, SDL_PIXELFORMAT_ABGR8888,
                                                 image.pixels.data(), (int)image.width * 4);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        // SDL keeps its own copy of the icon, so the surface can go at once.
        SDL_DestroySurface(surface);
    }
}
