// Doubles for what the input code reaches beyond the host shell in these
// tests: the start-up's port INI instance, and the guest-core and diagnostics
// services the serial port's pad emulation calls.
#include "devices/sio/sio_runtime_services.h"
#include "host/services/input_neighbours.h"
#include "platform/executable.h"

std::uint32_t i_stat;
std::uint32_t i_mask;
std::uint32_t g_debug_current_func_addr;
std::uint32_t g_debug_last_store_pc;

extern "C" {
void psx_irq_raise(std::uint32_t line, std::uint32_t) { i_stat |= 1u << line; }
std::uint64_t psx_get_cycle_count(void) { return 0; }
void event_ring_record_aux(std::uint32_t, std::uint32_t, std::uint32_t) {}
void card_read_summary_record(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                              const std::uint8_t*) {}
void card_data_writes_arm(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
}

// The start-up's executable folder and port INI instance, and netplay (never
// active), which the start-up library defines in the program.
std::filesystem::path exe_dir_from_argv(const char* argv0) {
    return std::filesystem::path(platform_executable_dir(argv0));
}
ZendrelPortConfig zendrel_port;
int psx_netplay_active() { return 0; }

// The determinism self-check is off: input is never locked or replayed.
__attribute__((weak)) bool psx_selfcheck_input_locked() { return false; }
__attribute__((weak)) bool psx_selfcheck_resim_active() { return false; }
__attribute__((weak)) void psx_selfcheck_note_pad(int, std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t,
                                                  std::uint8_t, int) {}
__attribute__((weak)) int psx_selfcheck_mash_override(std::uint16_t*) { return 0; }

// The savestate slots, which the savestate menu image (reached through the key
// map's on-screen entry points) reads: no slot holds a state or a thumbnail.
int savestate_read_thumb(int, std::uint32_t*, int, int) { return 0; }
int savestate_slot_mtime(int, std::int64_t*) { return 0; }
