// How the process ends once the guest ran: the exit trace, the orderly
// shutdown shared with the window-close and netplay-exit roads, and the
// session teardown a netplay session would use to return to its lobby.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "devices/sio/memcard.h"
#include "host/launcher/launcher.h"
#include "host/menus/frontend_settings.h"
#include "host/services/host_services.h"
#include "host/netplay/netplay.h"
#include "host/startup/startup.h"
#include "debug/crash/crash_report.h"
#include "debug/crash/freeze_heartbeat.h"
#include "platform/atomic_file.h"
#include "platform/sdl3/sdl3_core.h"
#include "runtime/cpu/cpu_state.h"
#include "gpu/gr_backend.h"
#include "gpu/sw_raster.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/interp/interpreter.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/dispatch/precise_slice.h"
#include "renderer/passes/vr_hooks.h"

void write_exit_trace(const CPUState* ctx, const char* path) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return;
    std::fprintf(f,
                 "{\n  \"final_pc\": \"0x%08X\",\n  \"final_ra\": \"0x%08X\",\n  \"final_sp\": \"0x%08X\",\n"
                 "  \"fntrace_seq\": %llu,\n  \"tail\": [\n",
                 ctx->pc, ctx->gpr[31], ctx->gpr[29], (unsigned long long)g_fntrace_seq);
    const uint64_t n = g_fntrace_seq < 128 ? g_fntrace_seq : 128;
    for (uint64_t i = 0; i < n; ++i) {
        const uint64_t seq = g_fntrace_seq - n + i;
        const PsxFntraceRecord& r = g_fntrace_ring[seq % PSX_FNTRACE_SIZE];
        std::fprintf(f,
                     "    {\"seq\":%llu,\"frame\":%u,\"target\":\"0x%08X\",\"ra\":\"0x%08X\",\"sp\":\"0x%08X\","
                     "\"a0\":\"0x%08X\",\"a1\":\"0x%08X\"}%s\n",
                     (unsigned long long)seq, r.frame, r.target, r.r31, r.r29, r.r4, r.r5, i + 1 < n ? "," : "");
    }
    std::fprintf(f, "  ],\n  \"stack\": [\n");
    const uint32_t sp = ctx->gpr[29] & ~3u;
    for (int k = 0; k < 40; ++k) {
        const uint32_t addr = sp + (uint32_t)(-64 + 4 * k);
        const uint32_t val = ctx->read32 ? ctx->read32(addr) : 0;
        std::fprintf(f, "    {\"addr\":\"0x%08X\",\"val\":\"0x%08X\"}%s\n", addr, val, k < 39 ? "," : "");
    }
    std::fprintf(f, "  ]\n}\n");
    std::fclose(f);
}

void shutdown_runtime() {
    psx_local_mouse_clear();
    psx_netplay_shutdown();
    psx_rewind_shutdown();
    memcard_flush_all();
    memcard_rescue_unsaved();  // a card that still could not be written goes to a rescue file
    autocompile_shutdown();
    overlay_autocapture_shutdown();
    overlay_capture_wait_pending();
    overlay_capture_write_json();
    if (sdl_audio_device != 0) {
        psx_sdl_audio_clear();
        psx_sdl_audio_close();
        sdl_audio_device = 0;
    }
    audio_release_resampler();
    close_controller();
    debug_server_shutdown();
    freeze_heartbeat_stop();
    // The window-close road exits right after this while render threads may
    // still run: the active OpenGL renderer is shut down here as well.
    if (g_gl_active) {
        gl_renderer_shutdown();
        g_gl_active = false;
    }
}

void shutdown_after_halt() {
    shutdown_runtime();
    const char* reason = g_psx_fatal_reason;
    if (!reason || g_headless || g_hidden_window) return;
    // The boot's system error after the start-up told why the disc's program
    // cannot be loaded: that notice was the player's one word on it.
    if (text_guard_told_boot_failure() && std::string(reason).rfind("BIOS system error: stage ", 0) == 0) return;
    // A windowed user would only see the window vanish: say why, in the
    // report's words, and where the report is.
    std::string text = std::string("The game stopped: ") + reason;
    char path[4352];
    if (diagnostics_path("psx_last_run_report.json", path, sizeof path))
        text += std::string("\n\nThe crash report was written to:\n") + path;
    launcher_warning("Game Stopped", text.c_str());
}

namespace {

void release_presentation() {
    SDL_DestroyTexture(sdl_texture);
    sdl_texture = nullptr;
    host_osd_sdl_release();
    SDL_DestroyRenderer(sdl_renderer);
    sdl_renderer = nullptr;
    SDL_DestroyWindow(sdl_window);
    sdl_window = nullptr;
    SDL_DestroyWindow(s_headless_gl_window);
    s_headless_gl_window = nullptr;
}

}  // namespace

void shutdown_after_guest(CPUState* ctx) {
    write_exit_trace(ctx, "psx_cps_exit_trace.json");
    if (startup_env_flag("PSX_EXIT_HALT"))
        psx_fatal_halt("top-level dispatch returned PC=0 (abnormal boot exit \u2014 inspect live)");
    end_run_if_guest_returned_to_zero(ctx);
    std::printf("quillomar runtime: execution completed, PC=0x%08X\n", ctx->pc);
    std::printf("quillomar runtime: [slice diag] slice_fired=%llu slice_irq_taken=%llu dirty_insns=%llu "
                "exit_pc=0x%08X reason=%u iter=%u dispatchable=%u dirty=%u in_text=%u want=%u\n",
                (unsigned long long)g_slice_fired, (unsigned long long)g_slice_irq_taken,
                (unsigned long long)g_dirty_ram_insns_run, g_slice_diag.exit_pc, g_slice_diag.exit_reason,
                g_slice_diag.exit_iteration, g_slice_diag.exit_dispatchable, g_slice_diag.exit_dirty,
                g_slice_diag.exit_in_text, g_slice_diag.exit_wanted);
    std::fflush(stdout);
    shutdown_runtime();  // also shuts an active OpenGL renderer down
    if (g_vk_active) {
        vk_renderer_shutdown();
        g_vk_active = false;
    }
    release_presentation();
    SDL_Quit();
}

void teardown_game_session_keep_lobby() {
    if (g_netplay_vsync_forced_off) {
        g_netplay_vsync_forced_off = 0;
        apply_present_cadence();
    }
    psx_netplay_shutdown();
    psx_rewind_shutdown();
    memcard_flush_all();
    if (sdl_audio_device != 0) {
        psx_sdl_audio_clear();
        psx_sdl_audio_close();
        sdl_audio_device = 0;
    }
    audio_release_resampler();
    close_controller();
    if (g_vk_active) {
        vk_renderer_shutdown();
        g_vk_active = false;
    }
    if (g_gl_active) {
        gl_renderer_shutdown();
        g_gl_active = false;
    }
    release_presentation();
    sdl_texture_width = sdl_texture_height = 0;
    std::free(sdl_pixel_buf);
    sdl_pixel_buf = nullptr;
    sdl_pixel_buf_capacity = 0;
    s_netplay_sw_gpu_locked = s_netplay_gl_present = s_netplay_sim_native_scale = false;
    gl_renderer_set_cpu_auth_dual(0);
    gr_set_software_worker(0);
    sw_set_faithful_authority(0);
    psx_lobby_set_ready(nullptr);
    psx_lobby_clear_launch_pending();
    psx_clear_return_to_lobby();
}

namespace {

// A member "name": "text" of the program's own report, read only when it is
// a plain word (letters, digits, '_', '-', ':' and '.'), else "".
std::string report_word(const std::string& report, const char* name) {
    const std::string key = std::string("\"") + name + "\": \"";
    const size_t at = report.find(key);
    if (at == std::string::npos) return {};
    std::string word;
    for (size_t i = at + key.size(); i < report.size() && report[i] != '"'; ++i) {
        const char c = report[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == ':' || c == '.';
        if (!plain || word.size() >= 64) return {};
        word += c;
    }
    return word;
}

// A member "name": <digits> of the report, or -1.
long long report_number(const std::string& report, const char* name) {
    const std::string key = std::string("\"") + name + "\": ";
    const size_t at = report.find(key);
    if (at == std::string::npos) return -1;
    long long n = -1;
    for (size_t i = at + key.size(); i < report.size() && report[i] >= '0' && report[i] <= '9' && n < (1ll << 40); ++i)
        n = (n < 0 ? 0 : n * 10) + (report[i] - '0');
    return n;
}

// The signal of the report's fault part ("code": "0x0000000B") with its name.
std::string fault_signal_text(const std::string& report) {
    const std::string code = report_word(report, "code");
    const long n = code.rfind("0x", 0) == 0 ? std::strtol(code.c_str() + 2, nullptr, 16) : 0;
    const char* name = n == 11 ? "SIGSEGV" : n == 7 ? "SIGBUS" : n == 4 ? "SIGILL" : n == 8 ? "SIGFPE" : nullptr;
    if (n <= 0) return "a fault signal";
    return "signal " + std::to_string(n) + (name ? std::string(" (") + name + ")" : std::string());
}

}  // namespace

void tell_last_run_crash() {
    if (g_headless || g_hidden_window) return;  // told at the next windowed start
    char path[4352];
    if (!diagnostics_path("psx_last_run_report.json", path, sizeof path)) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::string report(64 * 1024, '\0');
    in.read(report.data(), (std::streamsize)report.size());
    report.resize((size_t)in.gcount());
    const std::string reason = report_word(report, "reason");
    // A fault ("seh") or a fatal signal ("signal_N") ends a run in a crash;
    // an orderly end writes "atexit", a halt of the guest its own reason (told
    // in the run itself).
    const bool fault = reason == "seh";
    if (!fault && reason.rfind("signal_", 0) != 0) return;
    // Once per crashed run: the report's time stamp is kept beside it once told.
    const std::string stamp = report_word(report, "timestamp");
    const std::string told_path = std::string(path) + ".told";
    std::string told;
    std::ifstream(told_path) >> told;
    if (!stamp.empty() && told == stamp) return;
    platform_write_file_atomically(told_path, stamp.data(), stamp.size());
    // A fault signal another process sent (the report names its sender) is
    // no fault of the program: the sender ended the run.
    const long long sender = fault ? report_number(report, "sender_pid") : -1;
    const long long own = report_number(report, "process_id");
    if (sender > 0 && sender != own) {
        const std::string text = "The last run of the program was ended by " + fault_signal_text(report) +
                                 ", sent by another process (pid " + std::to_string(sender) +
                                 "); it was not a fault of the program.\n\nIts report was written to:\n" + path;
        launcher_notice(0x20, "Last Run Ended by a Signal", text.c_str());
        return;
    }
    const std::string what = fault ? "a fault of the program (a bad memory access or another processor fault)"
                                   : "fatal signal " + reason.substr(7);
    const std::string text = "The last run of the program ended in a crash: " + what +
                             ".\n\nIts report was written to:\n" + path +
                             "\n\nThe report says where the program was; keep it when you report the crash.";
    launcher_notice(0x20, "Last Run Crashed", text.c_str());
}

