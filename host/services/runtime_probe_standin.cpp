// STAND-IN for guest-core diagnostics the core does not keep yet: the
// interrupt-check path counters and the freeze diagnostics answer from the
// interrupt statistics the core has, the cycle-advance counters are zero.
#include <cstdint>

#include "runtime/irq/interrupts.h"

#define PSX_STANDIN __attribute__((weak))

namespace {
template <typename T>
void put(T* p, T v) {
    if (p) *p = v;
}
}  // namespace

PSX_STANDIN void psx_cycle_advance_stats(uint64_t* count, uint64_t* sum, uint32_t* max, uint64_t* serviced) {
    put<uint64_t>(count, 0), put<uint64_t>(sum, 0), put<uint32_t>(max, 0), put<uint64_t>(serviced, 0);
}

PSX_STANDIN void psx_irq_check_path_counters(uint64_t* entries, uint64_t* fast, uint64_t* function_entry,
                                             uint64_t* mid_block, uint64_t* evaluating, uint64_t* delivering) {
    PsxIrqStats s{};
    psx_irq_get_stats(&s);
    put<uint64_t>(entries, psx_interrupt_total_checks());
    put<uint64_t>(fast, s.fast_checks);
    put<uint64_t>(function_entry, 0);
    put<uint64_t>(mid_block, 0);
    put<uint64_t>(evaluating, s.evaluating_checks);
    put<uint64_t>(delivering, s.deliveries);
}

PSX_STANDIN void psx_get_freeze_diag(uint64_t* total_checks, uint32_t* dispatch_count, int* in_exception,
                                     int* post_exception_cooldown, uint64_t* exception_entries,
                                     uint64_t* reentry_blocks) {
    PsxIrqStats s{};
    psx_irq_get_stats(&s);
    put<uint64_t>(total_checks, psx_interrupt_total_checks());
    put<uint32_t>(dispatch_count, 0);
    put<int>(in_exception, psx_get_in_exception());
    put<int>(post_exception_cooldown, 0);
    put<uint64_t>(exception_entries, s.deliveries);
    put<uint64_t>(reentry_blocks, s.blocked_reentries);
}
