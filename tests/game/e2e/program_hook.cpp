// The program as the window test starts it while kEffectPassDouble is on:
// host/main.cpp with the road's hook put in at the first vertical blank (the
// host's own vertical-blank callback runs first, unchanged).
#include "road_hook.h"

extern "C" void __real__Z18sdl_vblank_presentv();
extern "C" void __wrap__Z18sdl_vblank_presentv() {
    __real__Z18sdl_vblank_presentv();
    e2e::install_road_hook();
}
