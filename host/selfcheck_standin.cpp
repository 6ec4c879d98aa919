// STAND-IN for the determinism self-check until it is built: with no check
// running, a noted pad sample is not kept. Weak, so that the self-check's
// definition takes its place.
#include "host/input_neighbours.h"

__attribute__((weak)) void psx_selfcheck_note_pad(int, std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t,
                                                  std::uint8_t, int) {}
// No self-check resimulation ever runs.
__attribute__((weak)) bool psx_selfcheck_resim_active() { return false; }
