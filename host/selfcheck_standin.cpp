// STAND-IN for the determinism self-check until it is built: no check runs, so
// input is never locked or forced and a noted pad sample is not kept. Weak, so
// that the self-check's definitions take their place.
#include "host/input_neighbours.h"
#include "host/pad_input_neighbours.h"

__attribute__((weak)) void psx_selfcheck_note_pad(int, std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t,
                                                  std::uint8_t, int) {}
__attribute__((weak)) bool psx_selfcheck_input_locked() { return false; }
__attribute__((weak)) bool psx_selfcheck_resim_active() { return false; }
__attribute__((weak)) int psx_selfcheck_mash_override(std::uint16_t*) { return 0; }
__attribute__((weak)) bool psx_selfcheck_replay_input() { return false; }
__attribute__((weak)) void psx_selfcheck_finish_frame(bool) {}
