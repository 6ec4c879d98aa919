// Launch timing: scopes that time one step of the start-up or of the mod
// runtime and append a record to a ring of the last 256 steps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "trace/host_records.h"

namespace QuillomarV4 {

// HostLaunchTimingRecord and HostLaunchTimingEntry: trace/host_records.h (the
// debug commands read the ring).

constexpr std::size_t kHostLaunchTimingCapacity = 256;

struct HostLaunchTimingRing;

// Times one step from construction to destruction. The owner may set
// `record.ok` to 1 while the scope is open.
class HostLaunchTimingScope {
public:
    explicit HostLaunchTimingScope(uint32_t stage, const char* package = nullptr,
                                   const char* feature = nullptr);
    ~HostLaunchTimingScope();
    HostLaunchTimingScope(const HostLaunchTimingScope&) = delete;
    HostLaunchTimingScope& operator=(const HostLaunchTimingScope&) = delete;

    HostLaunchTimingRecord record;

private:
    HostLaunchTimingRing* ring_;
    HostLaunchTimingRing* saved_ring_;
    uint64_t saved_id_;
};

}  // namespace QuillomarV4

// Copies the newest min(wanted, 256, total appended) entries, oldest first,
// under the ring's lock. Returns the number copied; reports the total appended
// and how many were overwritten.
std::size_t host_launch_timing_snapshot(QuillomarV4::HostLaunchTimingEntry* out, std::size_t wanted,
                                        uint64_t* total, uint64_t* overwritten);

// The stage's name for 0..15, "unknown" otherwise.
const char* host_launch_timing_stage_name(uint32_t stage);
