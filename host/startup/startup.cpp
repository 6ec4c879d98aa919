// The start-up routine: the preamble (information switches, port INI and its
// environment export, banner, plug-in audit, crash handlers, netplay
// defaults), the command line, and the later phases in their fixed order; the
// guest entry; the shutdown when the guest loop returns.
#include "host/startup/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/build_hash.h"
#include "host/services/host_services.h"
#include "host/services/mods_services.h"
#include "debug/crash/crash_report.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/dispatch/dispatch.h"
#include "host/services/input_neighbours.h"
#include "host/services/pad_input_neighbours.h"

// The port INI ("zendrel-port.ini" beside the program), loaded once at start.
ZendrelPortConfig zendrel_port;

bool g_headless = false;
bool g_headless_opengl = false;
bool g_hidden_window = false;
const char* g_active_config_path = nullptr;

bool startup_env_flag(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] != '\0' && v[0] != '0';
}

namespace {

bool has_argument(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], option) == 0) return true;
    return false;
}

// The plug-in audit: the manifest paths follow the switch up to the next
// argument beginning with "--".
int run_plugin_audit(int argc, char** argv) {
    std::vector<std::filesystem::path> paths;
    int i = 1;
    while (i < argc && std::strcmp(argv[i], "--audit-mod-plugins") != 0) ++i;
    for (++i; i < argc && std::strncmp(argv[i], "--", 2) != 0; ++i) paths.emplace_back(argv[i]);
    const QuillomarV4::ModPluginAudit audit = QuillomarV4::mod_audit_registered_plugins(paths);
    const std::vector<std::string> registered = QuillomarV4::mod_registered_plugin_ids();
    std::printf("mod plugin audit: %zu manifest(s), %zu declared id(s), %zu registered id(s)\n",
                static_cast<size_t>(audit.manifest_count), audit.declared_ids.size(), registered.size());
    for (const std::string& e : audit.errors) std::printf("  manifest error: %s\n", e.c_str());
    for (const std::string& u : audit.undeclared_ids) std::printf("  UNDECLARED (can never run): %s\n", u.c_str());
    const bool pass = !paths.empty() && audit.errors.empty() && audit.undeclared_ids.empty();
    std::printf("mod plugin audit: %s\n", pass ? "PASS" : "FAIL");
    std::fflush(stdout);
    return pass ? 0 : 1;
}

// Stream buffers of the line-buffered standard streams.
char s_stdout_buffer[512];
char s_stderr_buffer[512];

}  // namespace

extern "C" int SDL_main(int argc, char** argv) {
    // Phase 1: the preamble.
    if (has_argument(argc, argv, "--zendrel-runtime-info")) {
        std::printf("PS1_ZENDREL_BUILD:%s\n", ZENDREL_BUILD_HASH);
        std::fflush(stdout);
        return 0;
    }
    std::printf("PS1_ZENDREL_BUILD:%s\n", ZENDREL_BUILD_HASH);
    std::printf("PS1_PGXP_HOOKS:1\n");
    std::fflush(stdout);

    StartupValues v;
    v.exe_dir = exe_dir_from_argv(argc > 0 ? argv[0] : nullptr);
    v.writable_dir = v.exe_dir;
    zendrel_port.load(v.exe_dir / "zendrel-port.ini");
    zendrel_port_environment();
    std::printf("PS1_NATIVE_SETTINGS:1\n");

    if (has_argument(argc, argv, "--zendrel-settings-info")) {
        for (const auto& [key, value] : zendrel_port.entries()) std::printf("%s=%s\n", key.c_str(), value.c_str());
        const char* fill = std::getenv("PS1_ZENDREL_FILL_SCREEN");
        std::printf("effective_fill=%s\n", fill ? fill : "");
        std::fflush(stdout);
        return 0;
    }

    std::fflush(stdout);
    std::setvbuf(stdout, s_stdout_buffer, _IOLBF, sizeof s_stdout_buffer);
    std::setvbuf(stderr, s_stderr_buffer, _IOLBF, sizeof s_stderr_buffer);
    std::fprintf(stderr, "quillomar: main() entered\n");
    std::fprintf(stderr, "quillomar: execution=%s identity=%s\n", "ENHANCED", ZENDREL_IDENTITY_HASH);
    std::fflush(stderr);

    if (has_argument(argc, argv, "--audit-mod-plugins")) return run_plugin_audit(argc, argv);

    psx_crash_trace_install_handlers();
    crash_trace_set_shutdown(shutdown_after_halt);
    v.owned_args.reserve((size_t)(argc > 0 ? argc : 0));
    psx_netplay_config_defaults(&v.netplay_config);
    psx_netplay_apply_env(&v.netplay_config);

    // Phase 2: the command line.
    read_command_line(argc, argv, v);
    if (!startup_display_found()) return 1;
    tell_last_run_crash();

    // Phases 3 and 4: game configuration, user settings and overrides.
    if (!startup_game_config(v, argv)) return v.exit_code;
    if (!startup_user_settings(v, argv)) return v.exit_code;

    // Phases 5 to 7: mods, disc, BIOS.
    if (!startup_launch_selection(v, argv)) return v.exit_code;

    // Phases 8 to 10: memory, renderer, devices.
    if (!startup_machine(v)) return v.exit_code;

    // Phase 11: window, audio and presentation.
    if (!startup_presentation(v, argv)) return v.exit_code;

    // Phases 12 and 13: netplay start, guest context.
    static CPUState context;
    if (!startup_guest_entry(v, &context)) return v.exit_code;

    // Phase 14: the guest runs on this thread until its loop returns.
    netplay_barrier_admit(0);
    psx_scheduler_run(&context);
    shutdown_after_guest(&context);
    return 0;
}
