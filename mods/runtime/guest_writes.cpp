// The plan's writes into the game's executable: checked and applied at the
// first dispatch of the executable's entry point, and again after every
// savestate restore; and the switch that lets disc patches reach the CD-ROM.
#include <cstdio>
#include <map>

#include "mods/plugin_registry.h"
#include "mods/plugins/plugin_context.h"
#include "mods/runtime/runtime_state.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch_arm.h"
#include "runtime/memory/memory.h"
#include "trace/mods_host_view.h"

namespace QuillomarV4 {

namespace {

bool is_main(const ModResolution::Write& w) { return w.target == ModPatchTarget::main_exe; }

void apply_main_write(const ModResolution::Write& w) {
    const uint32_t address = (uint32_t)w.address;
    if (w.fields.empty()) {
        for (size_t i = 0; i < w.replace.size(); ++i) psx_host_write_byte(address + (uint32_t)i, w.replace[i]);
        dirty_ram_mark_executable_range(address & 0x1FFFFFFFu, (uint32_t)w.replace.size());
        return;
    }
    for (const ModResolution::Write::Field& f : w.fields) {
        const uint32_t start = address + (uint32_t)f.offset;
        for (size_t j = 0; j < f.replace.size(); ++j) psx_host_write_byte(start + (uint32_t)j, f.replace[j]);
        dirty_ram_mark_executable_range(start & 0x1FFFFFFFu, (uint32_t)f.replace.size());
    }
}

// The plan's savestate callbacks, each in its plug-in's context.
void run_savestate_plugins(const ModResolution& plan) {
    for (const ModResolution::Plugin& p : plan.plugins) {
        PluginContextScope context(&p, nullptr);
        mod_invoke_savestate_plugin(p.id);
    }
}

[[gnu::noinline]] void apply_at_entry(RuntimeMods& s) {
    const ModResolution& plan = s.committed_plan;
    for (const ModResolution::Write& w : plan.writes) {
        if (!is_main(w)) continue;
        for (size_t i = 0; i < w.expected.size(); ++i) {
            const uint32_t at = (uint32_t)w.address + (uint32_t)i;
            if ((psx_read_byte(at) & 0xFFu) != w.expected[i]) {
                std::fprintf(stderr,
                             "quillomar: mod plan %s rejected at 0x%08X (expected-byte guard failed; booting "
                             "unmodified)\n",
                             plan.fingerprint.c_str(), at);
                char text[256];
                std::snprintf(text, sizeof text,
                              "The selected mods were not applied: the game's program in memory differs from the one "
                              "they were made for (at 0x%08X). The game runs unmodified.",
                              at);
                mods_host_outcome_box("Mods Not Applied", text);
                s.main_writes_done = true;
                s.main_writes_rejected = true;
                return;
            }
        }
    }
    s.main_writes_done = true;
    if (plan.writes.empty()) return;
    for (const ModResolution::Write& w : plan.writes)
        if (is_main(w)) apply_main_write(w);
    std::printf("quillomar: applied mod plan %s\n", plan.fingerprint.c_str());
    std::fflush(stdout);
}

}  // namespace

}  // namespace QuillomarV4

using QuillomarV4::RuntimeMods;

extern "C" void mod_runtime_on_dispatch(uint32_t pc) {
    RuntimeMods& s = QuillomarV4::state();
    // The values that decide, read by the dispatcher in place of this call
    // while they say that nothing is pending (runtime/dispatch/dispatch_arm.h).
    g_psx_mod_entry_flags = {&s.initialized, &s.main_writes_done, &s.exe_entry};
    if (!s.initialized || s.main_writes_done || (pc & 0x1FFFFFFFu) != s.exe_entry) return;
    QuillomarV4::apply_at_entry(s);
}

extern "C" void mod_runtime_on_savestate_loaded(void) {
    using namespace QuillomarV4;
    RuntimeMods& s = state();
    if (!s.initialized || !s.committed_plan.ok || s.own_view_plan) return;
    const ModResolution& plan = s.committed_plan;
    // A plan refused at the entry point stays unwritten: the executable in
    // memory is not the one it was made for.
    if (s.main_writes_done && s.main_writes_rejected) {
        run_savestate_plugins(plan);
        return;
    }
    // The guards are checked also when the entry point was passed under this
    // plan: a state saved before the executable was loaded holds other bytes
    // there, which must not be overwritten; the entry point, which the
    // restored machine reaches again, applies the plan then.
    {
        std::map<uint32_t, uint8_t> own;
        for (const ModResolution::Write& w : plan.writes) {
            if (!is_main(w)) continue;
            const uint32_t address = (uint32_t)w.address;
            if (w.fields.empty()) {
                for (size_t i = 0; i < w.replace.size(); ++i) own[address + (uint32_t)i] = w.replace[i];
            } else {
                for (const ModResolution::Write::Field& f : w.fields)
                    for (size_t j = 0; j < f.replace.size(); ++j)
                        own[address + (uint32_t)f.offset + (uint32_t)j] = f.replace[j];
            }
        }
        for (const ModResolution::Write& w : plan.writes) {
            if (!is_main(w)) continue;
            for (size_t i = 0; i < w.expected.size(); ++i) {
                const uint32_t at = (uint32_t)w.address + (uint32_t)i;
                const uint8_t found = (uint8_t)psx_read_byte(at);
                if (found == w.expected[i]) continue;
                const auto it = own.find(at);
                if (it != own.end() && it->second == found) continue;
                std::fprintf(stderr,
                             "quillomar: mod plan %s rejected after savestate restore at 0x%08X (expected-byte guard "
                             "failed; the restored game runs unmodified until its program is loaded again)\n",
                             plan.fingerprint.c_str(), at);
                if (!s.restore_refusal_told) {
                    s.restore_refusal_told = true;
                    char text[320];
                    std::snprintf(text, sizeof text,
                                  "The selected mods were not applied to the restored savestate: the game's program "
                                  "in it differs from the one they were made for (at 0x%08X). The game runs "
                                  "unmodified until its program is loaded again.",
                                  at);
                    mods_host_outcome_box("Mods Not Applied", text);
                }
                s.main_writes_done = false;
                return;
            }
        }
    }
    bool applied = false;
    for (const ModResolution::Write& w : plan.writes)
        if (is_main(w)) {
            apply_main_write(w);
            applied = true;
        }
    s.main_writes_done = true;
    run_savestate_plugins(plan);
    if (applied) {
        std::printf("quillomar: reapplied mod plan %s after savestate restore\n", plan.fingerprint.c_str());
        std::fflush(stdout);
    }
}

extern "C" void mod_runtime_enable_disc_patches(void) { QuillomarV4::state().disc_patches_enabled = true; }
