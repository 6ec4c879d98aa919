// A small program the crash tests run as a child process: it installs the handlers,
// uses the folder given as its second argument for the diagnostics, and ends the way
// its first argument names.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "debug/crash/crash_report.h"
#include "debug/crash/freeze_heartbeat.h"
#include "debug/commands/trace_hooks.h"
#include "runtime/cpu/traps.h"

namespace {

std::string g_folder;
CPUState g_cpu{};

void shutdown_marker() {
    if (FILE* f = std::fopen((g_folder + "/shutdown_ran").c_str(), "w")) std::fclose(f);
}

[[noreturn]] void fault() {
    volatile uintptr_t address = 0x10;
    *reinterpret_cast<volatile int*>(address) = 1;
    std::abort();  // not reached: the write faults
}

// Set by the publishing thread while it holds the heartbeat record's lock.
std::atomic<bool> g_record_held{false};

[[noreturn]] void hold_record_for_ever() {
    g_record_held.store(true);
    for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 64;
    const std::string mode = argv[1];
    g_folder = argv[2];
    if (mode == "trap_unset") {
        // No start-up ran: the guest core's fatal path picks the folder itself.
        trap_crash("GPU GP0 unknown command 0xE7 (word 0xE7000000)");
    }
    psx_crash_trace_install_handlers();
    if (!diagnostics_set_folder(g_folder.c_str())) return 65;
    crash_trace_set_shutdown(shutdown_marker);
    if (mode != "no_cpu") {
        for (int i = 0; i < 32; ++i) g_cpu.gpr[i] = 0x11110000u + (uint32_t)i;
        g_cpu.gpr[0] = 0;
        g_cpu.pc = 0x80012340u;
        debug_server_set_cpu(&g_cpu);
    }
    if (mode == "fatal") psx_fatal_halt("GPU GP0 unknown command 0xE7 (word 0xE7000000)");
    if (mode == "fatal_thread") {
        std::thread([] { psx_fatal_halt("DMA ch2 insane transfer length 0x90000 words (from a thread)"); }).detach();
        for (int i = 0; i < 60000; ++i) {  // a stuck guard of 60 s
            crash_trace_poll();
            usleep(1000);
        }
        return 66;  // the halt never arrived
    }
    if (mode == "segv") fault();
    if (mode == "segv_holding_record") {
        // The fault comes while this thread publishes, inside the record's lock.
        freeze_heartbeat_set_publish_hold(fault);
        freeze_heartbeat_publish();
        return 71;
    }
    if (mode == "segv_record_held_elsewhere") {
        // Another thread publishes and stays inside the record's lock; this one
        // faults once the lock is held.
        freeze_heartbeat_set_publish_hold(hold_record_for_ever);
        std::thread([] { freeze_heartbeat_publish(); }).detach();
        for (int i = 0; i < 60000 && !g_record_held.load(); ++i) usleep(1000);
        if (!g_record_held.load()) return 72;  // stuck: the publishing thread never took the lock
        fault();
    }
    if (mode == "sent_segv") {
        // A fault signal sent with kill(): nothing faulted. The pid goes to a file
        // first, so the test knows the sender.
        if (FILE* f = std::fopen((g_folder + "/pid").c_str(), "w")) {
            std::fprintf(f, "%d", static_cast<int>(getpid()));
            std::fclose(f);
        }
        kill(getpid(), SIGSEGV);
        usleep(1000000);
        return 68;
    }
    if (mode == "abort") std::abort();
    if (mode == "trap") trap_crash("DMA ch2 insane transfer length 0x90000 words (MADR=0x00000000)");
    if (mode == "exit" || mode == "no_cpu") std::exit(0);
    if (mode == "origin") {
        crash_trace_set_exit_origin("sdl_window_close");
        std::exit(0);
    }
    if (mode == "end_request") {
        // Waits for SIGTERM at its polling point, then ends as the host does.
        // The marker tells the test that the handlers are in place.
        if (FILE* f = std::fopen((g_folder + "/waiting").c_str(), "w")) std::fclose(f);
        for (int i = 0; i < 60000; ++i) {  // a stuck guard of 60 s
            if (crash_trace_poll()) {
                shutdown_marker();
                std::exit(0);
            }
            usleep(1000);
        }
        return 67;
    }
    if (mode == "heartbeat") {
        // The first tick writes the file (awaited with a stuck guard of 60 s).
        freeze_heartbeat_start("psx-runtime");
        const std::string file = g_folder + "/psx_freeze_heartbeat.json";
        for (int i = 0; i < 60000 && access(file.c_str(), F_OK) != 0; ++i) usleep(1000);
        const bool present = access(file.c_str(), F_OK) == 0;
        freeze_heartbeat_stop();
        std::_Exit(present ? 0 : 2);
    }
    return 70;
}
