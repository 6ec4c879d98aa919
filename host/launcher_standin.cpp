// STAND-IN for the game configuration and user-settings phases, the launcher's
// disc and BIOS choice and the text image guard (not built yet): no game.toml
// or settings.toml is read, the disc is the --disc path as given, and the BIOS
// is the --bios image (else the built-in image, "bios/openbios.bin" beside the
// executable) matched
// to a registered backend by its size and CRC-32.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "devices/checksum.h"
#include "host/host_services.h"
#include "host/startup.h"
#include "platform/sdl3/sdl3_core.h"
#include "runtime/dispatch/bios_registry.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN bool startup_game_config(StartupValues&, char**) { return true; }
PSX_STANDIN bool startup_user_settings(StartupValues&, char**) { return true; }

PSX_STANDIN void launcher_warning(const char* title, const char* message) {
    std::fprintf(stderr, "%s: %s\n", title, message);
    std::fflush(stderr);
    if (!g_headless && !g_hidden_window) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title, message, nullptr);
}

PSX_STANDIN bool launcher_select_disc(StartupValues& v) {
    if (v.disc_arg) v.disc_path = v.disc_arg;
    return !v.disc_path.empty();
}

PSX_STANDIN std::filesystem::path session_disc_path(const std::filesystem::path& disc_path) { return disc_path; }

PSX_STANDIN std::string normalize_disc_path_for_launch(const std::filesystem::path& path) {
    return path.lexically_normal().string();
}

PSX_STANDIN bool launcher_choose_bios(StartupValues& v) {
    if (v.bios_chosen) return true;
    // The built-in image, beside the executable.
    static std::string builtin;
    builtin = (v.exe_dir / "bios" / "openbios.bin").string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(builtin, ec)) return false;
    v.bios_path = builtin.c_str();
    return true;
}

PSX_STANDIN bool validate_bios_for_launch(const char* bios_path) {
    // Only a regular file of exactly 512 KiB can be a BIOS image.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(bios_path, ec) || std::filesystem::file_size(bios_path, ec) != 0x80000u ||
        ec)
        return false;
    std::ifstream in(bios_path, std::ios::binary);
    if (!in) return false;
    std::vector<char> data(0x80000u);
    if (!in.read(data.data(), (std::streamsize)data.size())) return false;
    const uint32_t crc = crc32_compute(data.data(), data.size());
    psx_bios_registry_ctor();
    for (uint32_t i = 0; i < psx_bios_registry_count; ++i) {
        const PsxBiosBackend* b = psx_bios_registry[i];
        if (b && b->image && b->image->size == data.size() && b->image->crc32 == crc)
            return psx_bios_activate(b) != 0;
    }
    return false;
}

PSX_STANDIN void arm_text_image_guard(const std::string&, uint32_t, const std::string&) {}
