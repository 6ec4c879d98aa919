// Program entry: hands over to the start-up routine.
#include "host/startup/startup.h"
#include "platform/sdl3/sdl3_core.h"

int main(int argc, char** argv) { return SDL_RunApp(argc, argv, SDL_main, nullptr); }
