// The port tables of the mod runtime, the overlay loader, the renderer and the
// content replacement, the host views and the configuration's guest view,
// empty until their subsystems fill them, and the words those subsystems write
// for the core's hot paths.
#include "trace/config_guest_view.h"
#include "trace/content_port.h"
#include "trace/core_host_view.h"
#include "trace/debug_host_view.h"
#include "trace/host_view.h"
#include "trace/mods_host_view.h"
#include "trace/mods_port.h"
#include "trace/overlay_port.h"
#include "trace/renderer_port.h"

ModsPort g_mods_port{};
OverlayPort g_overlay_port{};
RendererPort g_renderer_port{};
ContentPort g_content_port{};
HostView g_host_view{};
DebugHostView g_debug_host_view{};
CoreHostView g_core_host_view{};
ModsHostView g_mods_host_view{};
ConfigGuestView g_config_guest_view{};

extern "C" {
int g_psx_mod_function_entry_hooks = 0;
int g_psx_mod_instruction_hooks = 0;
int g_psx_mod_guest_functions = 0;
int g_call_unit_depth = 0;
void (*g_overlay_flush_pending_cycles)(void) = nullptr;
uint64_t g_shadow_mmio_watch = 0;
uint64_t g_shadow_mmio_hits = 0;
}
