// The dispatcher's "nothing armed" word: one bit per hook that the per-call
// path (the function-entry trace fed at every dispatch) would otherwise ask one
// by one, each with a call into its owner. The per-call path tests the word
// and calls a hook only while its bit is set.
//
// A set bit means "ask the hook"; a clear bit means the hook would do nothing.
// Every bit starts set. A hook that finds itself disarmed when asked clears its
// bit, then looks at its state once more and sets the bit again if it was armed
// in between (an arming on another thread is never lost); every arming of the
// hook sets its bit after the state that arms it. So the word only skips calls
// whose answer is "nothing", and what the hooks do stays exactly as it was.
//
// A hook whose state others may write directly (the mod runtime's, which tests
// set up field by field) has no bit: it publishes the flags that decide, and
// the per-call path reads them in place of the call.
//
// These are inline variables (one definition for the whole program), so the
// owners of the hooks set them without a link dependency on the dispatcher.
#pragma once

#include "runtime/cpu/cpu_state.h"

enum : u32 {
    PSX_DISPATCH_ARM_TEXT_XLATE = 1u,  // text translation captures or applies at dispatch
    PSX_DISPATCH_ARM_ALL = 1u,
};

inline u32 g_psx_dispatch_armed = PSX_DISPATCH_ARM_ALL;

inline u32 psx_dispatch_armed() { return __atomic_load_n(&g_psx_dispatch_armed, __ATOMIC_RELAXED); }
inline void psx_dispatch_arm(u32 bits) { __atomic_fetch_or(&g_psx_dispatch_armed, bits, __ATOMIC_SEQ_CST); }
inline void psx_dispatch_disarm(u32 bits) { __atomic_fetch_and(&g_psx_dispatch_armed, ~bits, __ATOMIC_SEQ_CST); }

// The mod runtime's writes at the executable's entry: its hook acts only while
// the runtime is set up and the writes are not done, and only at a dispatch of
// the entry point. The hook publishes where those three values live at its
// first call; until then (null) it is asked.
struct PsxModEntryFlags {
    const bool* initialized;
    const bool* writes_done;
    const u32* entry;  // physical address of the executable's entry
};
inline PsxModEntryFlags g_psx_mod_entry_flags = {nullptr, nullptr, nullptr};

// Whether the mod runtime's hook would act at a dispatch of target (1: ask it).
inline bool psx_mod_entry_hook_pending(u32 target) {
    const PsxModEntryFlags f = g_psx_mod_entry_flags;
    // The writes done is the usual answer once the runtime ran: it is read first.
    return f.initialized == nullptr || (!*f.writes_done && *f.initialized && (target & 0x1FFFFFFFu) == *f.entry);
}
