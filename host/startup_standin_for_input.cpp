// STAND-IN for what the controller set-up needs of the start-up until the
// start-up is built: the executable's folder, and the port INI instance.
// Weak, so that the start-up's definitions take their place.
#include <new>

#include "host/input_neighbours.h"
#include "host/pad_input_neighbours.h"
#include "platform/executable.h"

__attribute__((weak)) std::filesystem::path exe_dir_from_argv(const char* argv0) {
    return std::filesystem::path(platform_executable_dir(argv0));
}

// The port INI instance. A weak object with a constructor would be constructed
// (and destroyed) a second time over the start-up's own object once that
// exists, so the weak symbol names raw storage instead, and the storage is
// constructed only while no other definition took the name. It is never
// destroyed: it lives for the whole run.
extern "C" {
alignas(ZendrelPortConfig) unsigned char zendrel_port_standin_storage[sizeof(ZendrelPortConfig)];
}
extern ZendrelPortConfig zendrel_port __attribute__((weak, alias("zendrel_port_standin_storage")));

__attribute__((constructor(101))) static void construct_standin_port() {
    if (static_cast<void*>(&zendrel_port) == static_cast<void*>(zendrel_port_standin_storage))
        new (zendrel_port_standin_storage) ZendrelPortConfig();
}

// The start-up's settings the pad sampling reads: two pads, a windowed run,
// rewind off.
__attribute__((weak)) std::int32_t g_offline_pad_count = 2;
__attribute__((weak)) bool g_headless = false;
__attribute__((weak)) bool g_rewind_enabled = false;
