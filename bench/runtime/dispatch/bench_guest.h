// Guest set-up shared by the dispatch benchmark and its fixed-count driver.
#pragma once

#include "runtime/cpu/cpu_state.h"

namespace bench_guest {

// Prepares RAM, the context and the backend; unresolved targets are survived.
void init(CPUState& ctx);
// n guest call-and-return round trips between two translated functions.
void call_round_trips(CPUState& ctx, u32 n);
// One dispatch of an address that nothing serves (ends with pc = 0).
void dispatch_unknown(CPUState& ctx);
// One dispatch of such an address whose RAM holds a jump stub to a function.
void dispatch_via_stub(CPUState& ctx);

}  // namespace bench_guest
