// The wrapped host entry points of the programs that play the stand-in road
// in a process of their own (the play benchmarks and drivers): a fatal halt
// ends the run with an error, and after the host's vertical-blank callback
// the road's pad word comes from the program's standin_road_step(). A run that
// never ends its road ends after 20000 vertical blanks.
#include <cstdint>
#include <cstdlib>

#include "devices/sio/sio.h"

uint16_t standin_road_step();

extern "C" void __wrap_psx_fatal_halt(const char*) { std::_Exit(2); }

extern "C" void __real__Z18sdl_vblank_presentv();
extern "C" void __wrap__Z18sdl_vblank_presentv() {
    __real__Z18sdl_vblank_presentv();
    sio_set_pad_state_slot(0, standin_road_step());
    static int vblanks = 0;
    if (++vblanks > 20000) std::_Exit(5);
}
