// The context of a running plug-in callback (which plan entry it serves, the
// CPU state of a hook, the finish request) and the state the plug-in
// interface shares between its parts.
#pragma once

#include <cstdint>

#include "mods/runtime/runtime_state.h"

namespace QuillomarV4 {

// Sets the plug-in context for one callback and puts the previous one back
// when it ends, also when an exception leaves the callback.
class PluginContextScope {
public:
    PluginContextScope(const ModResolution::Plugin* plugin, CPUState* cpu) : s_(state()) {
        saved_plugin_ = s_.current_plugin;
        saved_cpu_ = s_.current_cpu;
        saved_finish_ = s_.finish_requested;
        s_.current_plugin = plugin;
        s_.current_cpu = cpu;
        s_.finish_requested = false;
    }
    ~PluginContextScope() {
        s_.current_plugin = saved_plugin_;
        s_.current_cpu = saved_cpu_;
        s_.finish_requested = saved_finish_;
    }
    PluginContextScope(const PluginContextScope&) = delete;
    PluginContextScope& operator=(const PluginContextScope&) = delete;

private:
    RuntimeMods& s_;
    const ModResolution::Plugin* saved_plugin_;
    CPUState* saved_cpu_;
    bool saved_finish_;
};

// A plan is committed: the runtime is initialised and the plan succeeded.
inline bool plan_committed() {
    const RuntimeMods& s = state();
    return s.initialized && s.committed_plan.ok;
}

// The work of each VBlank: counts it and runs the planned plug-ins' VBlank
// callbacks (none under an own-view plan).
void run_vblank_plugins();

// Builds the three hook tables from the committed plan's plug-ins.
void build_function_entry_hooks();

// Host-output callbacks running now (above 0 inside one).
int32_t& host_output_depth();
// The host-output scope is open: a host-output callback runs under an
// own-view plan.
bool in_host_output_scope();
// Guest and device state may not be changed: inside the host-output scope,
// or by a plug-in of the host-output role under an own-view plan whichever
// callback it is in.
bool host_output_blocked();

}  // namespace QuillomarV4

// VBlanks seen since start; the plug-in counters stamp it.
extern uint64_t g_mod_vblanks;
