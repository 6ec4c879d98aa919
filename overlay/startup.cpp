// The start-up overlay task: where the capture store lives (environment,
// environment files, beside the executable), durable history, the loader and
// its blocklist, the backend, the toolchain beside the executable and the
// background compiler's command.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "overlay/overlay_capture.h"
#include "overlay/overlay_loader.h"
#include "platform/host_paths.h"
#include "runtime/cpu/translated_kit.h"  // g_psx_cps_mode

namespace fs = std::filesystem;

namespace {

const char* env_value(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] ? v : nullptr;
}

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace((unsigned char)s[a])) ++a;
    while (b > a && std::isspace((unsigned char)s[b - 1])) --b;
    return s.substr(a, b - a);
}

// Reads one environment file; true when it set either key to a non-empty value.
bool read_env_file(const fs::path& file, OverlayEnvValues* out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    overlay_env_parse(s.data(), s.size(), out);
    return (out->has_captures && !out->captures.empty()) || (out->has_capture_root && !out->capture_root.empty());
}

fs::path resolve_against(const fs::path& base, const std::string& value) {
    if (QuillomarV4::host_path_is_absolute(value)) return fs::path(value);
    return base / value;
}

// A game id used as one path element: anything else keeps the store beside the executable.
bool plain_path_element(const std::string& id) {
    return !id.empty() && id != "." && id != ".." && id.find('/') == std::string::npos &&
           id.find('\\') == std::string::npos && id.find('\0') == std::string::npos;
}

std::string first_line_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "";
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return line;
}

bool present(const fs::path& p) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    return st.type() != fs::file_type::not_found && st.type() != fs::file_type::none;
}

}  // namespace

void overlay_env_parse(const char* text, size_t size, OverlayEnvValues* out) {
    if (!text || !out) return;
    size_t pos = 0;
    while (pos < size) {
        size_t end = pos;
        while (end < size && text[end] != '\n') ++end;
        const std::string line = trim(std::string(text + pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        if (value.size() >= 2 && (value[0] == '\'' || value[0] == '"') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        if (key == "PSX_OVERLAY_CAPTURES") {
            out->captures = value;
            out->has_captures = true;
        } else if (key == "PSX_OVERLAY_CAPTURE_ROOT") {
            out->capture_root = value;
            out->has_capture_root = true;
        }
    }
}

fs::path resolve_overlay_capture_path(const fs::path& exe_dir, const fs::path& project_root,
                                      const std::string& game_id) {
    std::string captures, root;
    fs::path base = project_root;
    const char* c = env_value("PSX_OVERLAY_CAPTURES");
    const char* r = env_value("PSX_OVERLAY_CAPTURE_ROOT");
    if (c) captures = c;
    if (r) root = r;
    if (!c && !r) {
        // The project root's files first, then exe_dir's; never exe_dir's parents.
        std::vector<fs::path> files;
        if (!project_root.empty()) {
            files.push_back(project_root / ".quillomar.env");
            files.push_back(project_root / ".env");
        }
        files.push_back(exe_dir / ".quillomar.env");
        files.push_back(exe_dir / ".env");
        for (const fs::path& file : files) {
            OverlayEnvValues v;
            if (!read_env_file(file, &v)) continue;
            captures = v.captures;
            root = v.capture_root;
            base = file.parent_path();
            std::printf("quillomar: overlay capture location set by %s\n", file.string().c_str());
            break;
        }
    }
    fs::path store;
    if (!captures.empty()) {
        store = resolve_against(base, captures);
    } else if (!root.empty() && plain_path_element(game_id)) {
        store = resolve_against(base, root) / game_id / "overlay_captures.json";
    } else {
        store = exe_dir / "overlay_captures.json";
    }
    std::error_code ec;
    fs::create_directories(store.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "quillomar: cannot create overlay capture store %s: %s\n",
                     store.parent_path().string().c_str(), ec.message().c_str());
        return exe_dir / "overlay_captures.json";
    }
    return store.lexically_normal();
}

std::vector<std::string> build_overlay_compile_command(const fs::path& exe_dir, const fs::path& store,
                                                       const char* game_toml, const char* compiler,
                                                       const std::string& toolchain_compiler) {
    const fs::path tc = exe_dir / "overlay_toolchain";
    std::vector<std::string> a = {
        (tc / "python" / "python").string(),
        (tc / "compile_overlays.py").string(),
        "--captures",
        store.string(),
        "--game-toml",
        game_toml ? game_toml : "game.toml",
        "--recompiler",
        (tc / "quillomar-game").string(),
        "--runtime-include",
        (tc / "include").string(),
        "--project-root",
        tc.string(),
        "--out-dir",
        (exe_dir / "cache").string(),
    };
    if (g_psx_cps_mode) a.push_back("--cps");
    a.push_back("--compiler");
    a.push_back(compiler);
    if (std::strcmp(compiler, "gcc") == 0 && !toolchain_compiler.empty()) {
        a.push_back("--gcc");
        a.push_back(toolchain_compiler);
    } else if (std::strcmp(compiler, "tcc") == 0) {
        a.push_back("--tcc");
        a.push_back((tc / "tcc" / "tcc").string());
    }
    return a;
}

void overlay_startup_task(const OverlayStartupInputs& in) {
    const fs::path& exe_dir = in.exe_dir;
    const fs::path cache_dir = exe_dir / "cache";
    const fs::path toolchain = exe_dir / "overlay_toolchain";
    const fs::path interpreter = toolchain / "python" / "python";
    const fs::path fallback = exe_dir / "overlay_captures.json";

    // 1. The capture store.
    fs::path store = resolve_overlay_capture_path(exe_dir, in.project_root, in.game_id);
    if (!overlay_capture_set_path(store.string().c_str())) {
        store = fallback;
        if (!overlay_capture_set_path(store.string().c_str()))
            throw std::runtime_error("overlay capture path exceeds runtime limit");
    }
    overlay_capture_set_enabled(1);
    std::printf("quillomar: additive overlay capture store = %s (+ .d history)\n", store.string().c_str());

    // 2. Durable history.
    std::string history_dir;
    if (in.capture_history && !in.persist_dir.empty()) {
        const fs::path dir = in.project_root / in.persist_dir;
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec)
            std::fprintf(stderr, "quillomar: cannot create overlay capture history %s: %s\n", dir.string().c_str(),
                         ec.message().c_str());
        else
            history_dir = dir.string();
    }
    overlay_capture_configure_history(in.capture_history ? 1 : 0, history_dir.empty() ? nullptr : history_dir.c_str(),
                                      in.game_id.c_str());

    // 3-4. Loader and blocklist.
    overlay_loader_init(cache_dir.string().c_str(), in.game_id.c_str(), in.codegen_hash);
    for (uint32_t address : in.native_block) overlay_loader_native_block_add(address);
    if (!in.native_block.empty())
        std::printf("quillomar: overlay native blocklist seeded with %zu entr%s\n", in.native_block.size(),
                    in.native_block.size() == 1 ? "y" : "ies");

    // 5. Automatic capture stays off unless the compiler is configured below.
    overlay_autocapture_set_enabled(0);

    // 6-7. Toolchain and gcc availability.
    const bool have_interpreter = present(interpreter);
    std::string toolchain_compiler = first_line_of(toolchain / "compiler.txt");
    {
        std::error_code ec;
        if (!toolchain_compiler.empty() && !fs::exists(toolchain_compiler, ec)) toolchain_compiler.clear();
    }
    const bool gcc_usable =
        (have_interpreter || in.has_gcc_cmd) && (autocompile_toolchain_available() || !toolchain_compiler.empty());

    // 8. Backend.
    const char* preference = in.backend_preference.empty() ? nullptr : in.backend_preference.c_str();
    const int backend = overlay_backend_resolve(preference, gcc_usable ? 1 : 0);

    // 9. The compile command.
    std::vector<std::string> command;
    if (backend == 3) {
        if (in.has_tcc_cmd) {
            command = autocompile_split_command(in.tcc_cmd);
        } else if (have_interpreter) {
            command = build_overlay_compile_command(exe_dir, store, in.game_toml_path, "tcc", toolchain_compiler);
            std::printf("quillomar: tcc tier using bundled toolchain (%s)\n", toolchain.string().c_str());
        } else {
            std::printf("quillomar: tcc tier active but no bundled toolchain at %s (overlay gaps -> interpreter)\n",
                        toolchain.string().c_str());
        }
    } else {
        if (in.has_gcc_cmd) {
            command = autocompile_split_command(in.gcc_cmd);
        } else if (have_interpreter) {
            command = build_overlay_compile_command(exe_dir, store, in.game_toml_path, "gcc", toolchain_compiler);
            std::printf("quillomar: gcc tier using bundled toolchain (%s) with %s\n", toolchain.string().c_str(),
                        toolchain_compiler.empty() ? "gcc from PATH" : toolchain_compiler.c_str());
        }
    }
    if (const char* cmd = env_value("PSX_OVERLAY_AUTOCOMPILE_CMD")) {
        command = autocompile_split_command(cmd);
        std::printf("quillomar: overlay autocompile command overridden by environment\n");
    }

    // 10. The background compiler.
    const char* off = env_value("PSX_OVERLAY_AUTOCOMPILE_OFF");
    if (off && off[0] != '0') {
        std::printf("quillomar: overlay autocompile disabled by environment\n");
    } else if (!command.empty()) {
        autocompile_set_cache_paths(cache_dir.string().c_str(), store.string().c_str());
        std::string cwd = in.project_root.string();
        if (const char* w = env_value("PSX_OVERLAY_AUTOCOMPILE_CWD")) cwd = w;
        autocompile_configure_args(command, cwd.c_str());
        overlay_autocapture_set_enabled(1);
        std::printf("quillomar: overlay autocompile enabled (%s); cache=%s; captures=%s\n",
                    overlay_backend_name(backend), cache_dir.string().c_str(), store.string().c_str());
    }

    // 11. The code provider.
    code_provider_init(preference, gcc_usable ? 1 : 0);
    std::fflush(stdout);
}
