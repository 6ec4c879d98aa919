// The active hook tables built from the committed plan's plug-ins, the game's
// own netplay function hooks, and the calls the dispatcher, the BIOS glue and
// the interpreter make into them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mods/plugin_registry.h"
#include "mods/plugins/hook_tables.h"
#include "mods/plugins/plugin_context.h"
#include "gpu/widescreen.h"
#include "mods/psx_mod.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/memory/memory.h"
#include "runtime/services/interp_services.h"
#include "runtime/services/neighbour_services.h"
#include "trace/control.h"
#include "trace/mods_host_view.h"

// The widescreen layer's local-view scope is read through its header; the
// netplay session through the mod runtime's host view.

namespace QuillomarV4 {
namespace {

// Needs a table sorted by address. The result is the first entry at or above the wanted address,
// so callers must still test for the end and for equality. With entries at 0x100, 0x200 and 0x200,
// a search for 0x200 or for 0x180 gives the second one.
template <class T>
typename std::vector<T>::const_iterator first_at(const std::vector<T>& table, uint32_t physical) {
    return std::lower_bound(table.begin(), table.end(), physical,
                            [](const T& h, uint32_t a) { return h.address < a; });
}

// Hooks run only inside a local-view pass under an own-view plan.
bool own_view_gated() { return state().own_view_plan && !ws_local_view_scope; }

// Side-effect-free accessors of the copy a host-output callback gets.
u32 peek_aligned(u32 address) {
    u32 word = 0;
    // An address that cannot be peeked reads as 0.
    if (!psx_peek_word(address & ~3u, &word)) return 0;
    return word;
}
u32 peek_read32(u32 a) { return peek_aligned(a); }
// Guest memory is little-endian, so an address with bit 1 set takes the upper half of the word.
// Likewise a byte address ending in 3 is shifted down by 24.
u32 peek_read16(u32 a) { return (peek_aligned(a) >> ((a & 2u) ? 16 : 0)) & 0xFFFFu; }
u32 peek_read8(u32 a) { return (peek_aligned(a) >> (8 * (a & 3u))) & 0xFFu; }
void drop_write(u32, u32) {}

// Runs the game's own hooks on the real CPU state. A result of 1 means a filter ended the
// function; entry callbacks cannot do so here.
int game_netplay_hooks(CPUState* ctx, uint32_t address) {
    if (netplay_hooks().empty()) return 0;
    // The environment is read once, on the first call that finds a netplay hook; later changes to
    // the variable have no effect.
    static const bool offline_probe = [] {
        const char* v = std::getenv("PSX_GAME_FILTER_OFFLINE_PROBE");
        return v && std::strcmp(v, "1") == 0;
    }();
    const bool netplay = mods_host_netplay_active();
    if (!netplay && !offline_probe) return 0;
    const uint32_t physical = address & 0x1FFFFFFFu;
    for (auto it = first_at(netplay_hooks(), physical); it != netplay_hooks().end() && it->address == physical; ++it) {
        if (it->entry) it->entry(ctx, address);
        if (it->filter && it->filter(ctx, address)) {
            // Continuing at $ra makes the guest see a function that has already returned.
            ctx->pc = ctx->gpr[31];
            return 1;
        }
    }
    return 0;
}

// The path taken when hooks are gated by an own-view plan. Only entry callbacks of plug-ins marked
// netplay_host_output run, each on its own throwaway CPU copy, so their register changes are lost.
// Plug-in filters are not called, and the function can be ended only by the netplay hooks at the
// end, which get the real state.
int host_output_road(CPUState* ctx, uint32_t address) {
    const uint32_t physical = address & 0x1FFFFFFFu;
    for (auto it = first_at(entry_hooks(), physical); it != entry_hooks().end() && it->address == physical; ++it) {
        if (!it->owner || !it->owner->netplay_host_output || !it->entry) continue;
        CPUState copy = *ctx;
        // The copy still carries the real memory accessors, so all six are replaced: reads become
        // peeks and writes are dropped.
        copy.read32 = peek_read32;
        copy.read16 = peek_read16;
        copy.read8 = peek_read8;
        copy.write32 = drop_write;
        copy.write16 = drop_write;
        copy.write8 = drop_write;
        PluginContextScope context(it->owner, &copy);
        // The raised depth is what makes the psx_mod functions refuse changes during the callback.
        // A destructor lowers it, so it is also undone when the callback throws.
        struct Depth {
            Depth() { ++host_output_depth(); }
            ~Depth() { --host_output_depth(); }
        } depth;
        it->entry(&copy, address);
    }
    return game_netplay_hooks(ctx, address);
}

}  // namespace

}  // namespace QuillomarV4

using namespace QuillomarV4;

extern "C" {

int psx_mod_register_function_entry_plugin(const char* id, uint32_t address, PsxModHookFn fn) {
    // The null test on the id must come first, because a std::string cannot be built from a null
    // pointer.
    return id && fn && address != 0 && mod_register_function_entry_plugin(id, address, fn) ? 1 : 0;
}

int psx_mod_register_function_filter_plugin(const char* id, uint32_t address, PsxModFilterFn fn) {
    return id && fn && address != 0 && mod_register_function_filter_plugin(id, address, fn) ? 1 : 0;
}

int psx_mod_register_guest_function_plugin(const char* id, uint32_t address, PsxModHookFn fn) {
    return id && mod_register_guest_function_plugin(id, address, fn) ? 1 : 0;
}

int psx_mod_register_instruction_plugin(const char* id, uint32_t address, uint32_t expected_word, PsxModHookFn fn) {
    return id && mod_register_instruction_plugin(id, address, expected_word, fn) ? 1 : 0;
}

static int register_netplay_hook(uint32_t address, PsxModHookFn entry, PsxModFilterFn filter) {
    if (address == 0 || (!entry && !filter)) return 0;
    const uint32_t physical = address & 0x1FFFFFFFu;
    // Registering the same address and callbacks again counts as success without adding an entry,
    // so the hook does not run twice. An address written through another mirror counts as the
    // same.
    for (const ActiveFunctionEntryHook& h : netplay_hooks())
        if (h.address == physical && h.entry == entry && h.filter == filter) return 1;
    netplay_hooks().push_back({physical, entry, filter, nullptr});
    std::stable_sort(netplay_hooks().begin(), netplay_hooks().end(),
                     [](const ActiveFunctionEntryHook& a, const ActiveFunctionEntryHook& b) {
                         return a.address < b.address;
                     });
    // Without this, the first netplay hook would stay unseen while no plug-in hook is active.
    publish_counts();
    return 1;
}

int psx_game_register_netplay_function_entry(uint32_t address, PsxModHookFn fn) {
    return fn ? register_netplay_hook(address, fn, nullptr) : 0;
}

int psx_game_register_netplay_function_filter(uint32_t address, PsxModFilterFn fn) {
    return fn ? register_netplay_hook(address, nullptr, fn) : 0;
}

// Returns 1 when a hook ended the function, with pc already at the return address, and 0 when the
// guest function should run as usual. At one address the plug-in hooks come first, in table order,
// then the netplay hooks; the first to finish cuts off all that follow.
int psx_mod_function_entry(CPUState* ctx, u32 address) {
    if (!ctx || g_psx_mod_function_entry_hooks == 0) return 0;
    if (own_view_gated()) return host_output_road(ctx, address);
    const uint32_t physical = address & 0x1FFFFFFFu;
    for (auto it = first_at(entry_hooks(), physical); it != entry_hooks().end() && it->address == physical; ++it) {
        PluginContextScope context(it->owner, ctx);
        ++function_entry_depth();
        bool finish = false;
        try {
            if (it->entry) {
                it->entry(ctx, address);
                // A finish request made by the entry callback also skips the filter of the same
                // hook.
                finish = state().finish_requested;
            }
            if (!finish && it->filter) finish = it->filter(ctx, address) != 0;
        } catch (...) {
            // The depth is lowered by hand on both ways out; a missed step would make
            // psx_mod_function_entry_active report a running hook from then on.
            --function_entry_depth();
            throw;
        }
        --function_entry_depth();
        if (finish) {
            ctx->pc = ctx->gpr[31];
            return 1;
        }
    }
    return game_netplay_hooks(ctx, address);
}

// Replaces a guest function with a host callback. Only the first table entry for the address is
// called, and a gated call returns 0, so that the guest's own code runs.
int psx_mod_dispatch_guest_function(CPUState* ctx, u32 address) {
    if (address > 0xBFFFFFFFu || !ctx || g_psx_mod_guest_functions == 0) return 0;
    if (own_view_gated()) return 0;
    const uint32_t physical = address & 0x1FFFFFFFu;
    const auto it = first_at(guest_functions(), physical);
    if (it == guest_functions().end() || it->address != physical) return 0;
    {
        PluginContextScope context(it->owner, ctx);
        it->entry(ctx, address);
    }
    // Read after the callback, so a $ra changed by the callback decides where the guest continues.
    ctx->pc = ctx->gpr[31];
    return 1;
}

void psx_mod_instruction(CPUState* ctx, u32 pc, u32 word) {
    if (pc > 0xBFFFFFFFu || !ctx || g_psx_mod_instruction_hooks == 0 || own_view_gated()) return;
    const uint32_t physical = pc & 0x1FFFFFFCu;
    for (auto it = first_at(instruction_hooks(), physical); it != instruction_hooks().end() && it->address == physical;
         ++it) {
        // The word being executed and the word now in memory must both match. Memory is read again
        // for each hook, so when one callback rewrites the instruction, the later hooks at that
        // address are skipped.
        if (word != it->expected || psx_mod_read_word(pc) != it->expected) continue;
        PluginContextScope context(it->owner, nullptr);
        const u32 before = ctx->pc;
        it->callback(ctx, pc);
        // An instruction hook may change registers but not the flow of control: a changed pc halts
        // the program with the plug-in's id and the address.
        if (ctx->pc != before) {
            char reason[160];
            std::snprintf(reason, sizeof reason, "mod instruction hook of %s changed the program counter at 0x%08X",
                          it->owner ? it->owner->id.c_str() : "?", pc);
            trace_fatal_halt(reason);
        }
        // Register 0 always reads as zero on this CPU, so a value the callback left there is
        // wiped.
        ctx->gpr[0] = 0;
    }
}

// Only records the request; psx_mod_function_entry acts on it once the entry callback has
// returned. The context must be the one the running hook was given, so callbacks run without a CPU
// state, such as VBlank ones, are refused.
int psx_mod_finish_function(CPUState* ctx) {
    RuntimeMods& s = state();
    if (in_host_output_scope()) return 0;
    if (!ctx || ctx != s.current_cpu || !s.current_plugin) return 0;
    s.finish_requested = true;
    return 1;
}

int psx_mod_host_output_scope(void) { return in_host_output_scope() ? 1 : 0; }

}  // extern "C"

// Host-output callbacks and netplay hooks do not raise this depth, so they do not count as active
// here.
int psx_mod_function_entry_active() { return function_entry_depth() != 0 ? 1 : 0; }
