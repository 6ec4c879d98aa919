// The six plug-ins that come with the program: they turn ordinary settings
// (faster loading, disc speed, precise geometry, a bezel picture, 8 MiB of
// RAM, HD texture packs) into features of mod packages. Each registers only an
// activation callback, which reads its feature's options and forwards them to
// the host shell (through the mod runtime's host view) or the core.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mods/psx_mod.h"
#include "runtime/gte/pgxp.h"
#include "runtime/memory/memory.h"
#include "trace/mods_host_view.h"

namespace {

// Exactly "true" switches on.
bool option_on(const char* package, const char* feature, const char* option) {
    char value[16];
    return psx_mod_option_value(package, feature, option, value, sizeof value) && std::strcmp(value, "true") == 0;
}

// A positive base-10 number using the whole text, else the default.
unsigned option_number(const char* package, const char* feature, const char* option, unsigned fallback) {
    char value[32];
    if (!psx_mod_option_value(package, feature, option, value, sizeof value)) return fallback;
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(value, &end, 10);
    if (end == value || *end != 0 || errno != 0 || n <= 0 || n > 0xFFFFFFFFll) return fallback;
    return (unsigned)n;
}

void fast_loading_activate() {
    const char* package = "psx.enhancement.fast-loading";
    if (option_on(package, "fast-loading", "uncapped")) {
        mods_host_set_load_acceleration(0, 0);
        return;
    }
    mods_host_set_load_acceleration(option_number(package, "fast-loading", "multiplier", 4), 0);
}

void cd_speed_activate() {
    const char* package = "psx.enhancement.cd-speed";
    if (option_on(package, "cd-speed", "instant")) {
        mods_host_set_disc_speed(0, option_number(package, "cd-speed", "instant_budget", 32));
        return;
    }
    mods_host_set_disc_speed(option_number(package, "cd-speed", "multiplier", 4), 0);
}

void pgxp_activate() {
    const char* package = "psx.enhancement.pgxp";
    pgxp_mod_request(1, option_on(package, "pgxp", "cpu_mode") ? 1 : 0, option_on(package, "pgxp", "culling") ? 1 : 0);
}

void bezel_activate() {
    char path[1024];
    if (psx_mod_current_resource_path("artwork", path, sizeof path))
        mods_host_set_bezel_artwork(path);
    else
        std::printf("quillomar: bezel artwork enabled with no image selected\n");
}

void ram_8mb_activate() { psx_mod_set_main_ram_8mb(1); }

void hd_textures_activate() {
    char value[16];
    const bool replacements =
        !psx_mod_current_option_value("replacements", value, sizeof value) || std::strcmp(value, "true") == 0;
    const bool dump = psx_mod_current_option_value("dump", value, sizeof value) && std::strcmp(value, "true") == 0;
    psx_mod_set_hd_texture_pack("pack", replacements ? 1 : 0, dump ? 1 : 0);
}

}  // namespace

void psx_register_builtin_speed_plugins() {
    psx_mod_register_activation_plugin("psx.fast-loading", fast_loading_activate);
    psx_mod_register_activation_plugin("psx.cd-speed", cd_speed_activate);
}
void psx_register_builtin_pgxp_plugin() { psx_mod_register_activation_plugin("psx.pgxp", pgxp_activate); }
void psx_register_builtin_bezel_plugin() { psx_mod_register_activation_plugin("psx.bezel", bezel_activate); }
void psx_register_builtin_ram_plugins() { psx_mod_register_activation_plugin("psx.8mb-ram", ram_8mb_activate); }
void psx_register_builtin_hd_textures_plugin() {
    psx_mod_register_activation_plugin("psx.hd-textures", hd_textures_activate);
}

// Five static constructors register the six callbacks before the program's
// main runs, in this order.
namespace {
struct Register {
    explicit Register(void (*fn)()) { fn(); }
};
const Register s_speed(psx_register_builtin_speed_plugins);
const Register s_pgxp(psx_register_builtin_pgxp_plugin);
const Register s_bezel(psx_register_builtin_bezel_plugin);
const Register s_ram(psx_register_builtin_ram_plugins);
const Register s_hd_textures(psx_register_builtin_hd_textures_plugin);
}  // namespace
