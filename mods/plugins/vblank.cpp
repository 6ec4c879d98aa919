// The VBlank entry of the mod runtime. In a file of its own, so that a
// program may put its own VBlank entry in its place (and call the work below
// from it).
#include "mods/plugins/plugin_context.h"
#include "mods/psx_mod.h"

void mod_runtime_on_vblank() { QuillomarV4::run_vblank_plugins(); }
