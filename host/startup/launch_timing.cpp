/*
 * Times nested steps and keeps the finished ones in one ring shared by the whole process. A
 * scope's constructor draws an id, links itself to the scope open on the same thread and starts
 * the clock; its destructor restores that link and appends the record. Ids and entries change
 * under the ring's lock, while the parent link is thread-local and needs none. The snapshot copies
 * the newest entries out under the same lock.
 */
#include "host/startup/launch_timing.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

namespace QuillomarV4 {

struct HostLaunchTimingRing {
    std::mutex lock;
    HostLaunchTimingEntry entries[kHostLaunchTimingCapacity] = {};
    uint64_t next_scope_id = 0;
    uint64_t appended = 0;
};

namespace {

// Created on first use and kept for the whole run.
HostLaunchTimingRing& host_launch_timing_ring() {
    // Never deleted, so a scope that ends during static destruction still finds its ring.
    static HostLaunchTimingRing* ring = new HostLaunchTimingRing();
    return *ring;
}

struct ParentScope {
    HostLaunchTimingRing* ring = nullptr;
    uint64_t id = 0;
};
thread_local ParentScope host_launch_timing_parent;

uint64_t steady_us() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count()) /
           1000u;
}

// Keeps at most 63 characters and returns 1 when it cut: a 64-character label loses its last one,
// a 63-character label fits whole. A null label leaves dst as the constructor's memset zeroed it.
uint32_t copy_label(char (&dst)[64], const char* src) {
    if (!src) return 0;
    const std::size_t n = std::strlen(src);
    const std::size_t keep = std::min<std::size_t>(n, 63);
    std::memcpy(dst, src, keep);
    dst[keep] = '\0';
    return n >= 64 ? 1u : 0u;
}

}  // namespace

HostLaunchTimingScope::HostLaunchTimingScope(uint32_t stage, const char* package,
                                             const char* feature) {
    ring_ = &host_launch_timing_ring();
    std::memset(&record, 0, sizeof record);
    // Scopes on one thread must end in the reverse order of their opening, since each destructor
    // puts back the parent saved here.
    saved_ring_ = host_launch_timing_parent.ring;
    saved_id_ = host_launch_timing_parent.id;
    {
        std::lock_guard<std::mutex> g(ring_->lock);
        // Ids start at 1, which leaves 0 free to mean no parent.
        record.scope_id = ++ring_->next_scope_id;
    }
    record.parent_id = saved_ring_ == ring_ ? saved_id_ : 0;
    record.stage = stage;
    uint32_t cut = copy_label(record.package, package);
    cut |= copy_label(record.feature, feature);
    record.labels_truncated = cut;
    record.start_us = steady_us();
    host_launch_timing_parent.ring = ring_;
    host_launch_timing_parent.id = record.scope_id;
}

HostLaunchTimingScope::~HostLaunchTimingScope() {
    record.duration_us = steady_us() - record.start_us;
    host_launch_timing_parent.ring = saved_ring_;
    host_launch_timing_parent.id = saved_id_;
    const HostLaunchTimingRecord copy = record;
    std::lock_guard<std::mutex> g(ring_->lock);
    const uint64_t n = ++ring_->appended;
    // Entry 1 goes to slot 0, and entry 257 replaces it there.
    HostLaunchTimingEntry& e = ring_->entries[(n - 1) % kHostLaunchTimingCapacity];
    e.seq = n;
    e.record = copy;
}

}  // namespace QuillomarV4

std::size_t host_launch_timing_snapshot(QuillomarV4::HostLaunchTimingEntry* out, std::size_t wanted,
                                        uint64_t* total, uint64_t* overwritten) {
    using namespace QuillomarV4;
    HostLaunchTimingRing& ring = host_launch_timing_ring();
    std::lock_guard<std::mutex> g(ring.lock);
    const uint64_t appended = ring.appended;
    uint64_t count = std::min<uint64_t>(std::min<uint64_t>(wanted, kHostLaunchTimingCapacity), appended);
    if (!out) count = 0;
    for (uint64_t i = 0; i < count; ++i) {
        // With 300 appended and 256 copied, seq runs from 45 to 300, starting at slot 44.
        const uint64_t seq = appended - count + 1 + i;
        out[i] = ring.entries[(seq - 1) % kHostLaunchTimingCapacity];
    }
    if (total) *total = appended;
    if (overwritten) *overwritten = appended > kHostLaunchTimingCapacity ? appended - kHostLaunchTimingCapacity : 0;
    return static_cast<std::size_t>(count);
}

const char* host_launch_timing_stage_name(uint32_t stage) {
    static const char* const names[16] = {
        "provider_commit", "runtime_commit", "commit",          "disc_hash",
        "prepare_resources", "media_provider", "resolve",       "overlay_verify",
        "derived_disc",    "save_state",     "build_disc_index", "overlay_worker",
        "overlay_join",    "plugin_activation", "plugin_callback", "provider_netplay_commit"};
    return stage < 16 ? names[stage] : "unknown";
}
