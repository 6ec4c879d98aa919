#pragma once
// The freeze heartbeat: a thread of its own samples the emulation's progress every
// 100 ms, rewrites "psx_freeze_heartbeat.json", recognises a wedged emulation by
// comparing the newest sample with the one 19 ticks older, and writes freeze dumps
// under a small policy. The fatal paths write one dump of kind "fatal".

#include <cstddef>
#include <cstdint>

struct HeartbeatSample {
    uint64_t frame, cycle, reentry_blocks, interp_insns;
    uint32_t func, store_pc, istat;
    uint16_t sio_stat, sio_ctrl;
    uint8_t in_exception, mc_max_state;
    int64_t wall;
    uint64_t tcp_ms;
    uint16_t t1_count;
    uint64_t t1_irq_fired;
    // Progress of a guest whose code looks the same from tick to tick: words it sent
    // to the GPU (the frames it presents) and interrupts delivered to it (its
    // handlers ran).
    uint64_t gp0_writes, irq_delivered;
};

// Wedge kinds (the numbers are those the dumps and the heartbeat file show).
enum WedgeKind : uint32_t {
    kWedgeNone = 0,
    kWedgeHardFreeze = 1,
    kWedgeReentryStorm = 2,
    kWedgeSlowFrames = 3,
    kWedgeFatal = 4,
    kWedgeSpinFreeze = 5,
};
const char* wedge_kind_name(uint32_t kind);

struct FreezeDumpPolicy {
    uint32_t dumps_written, dumps_failed, events_suppressed, quiet_samples, episode_kind, pending_class,
        other_failures, hard_failures, other_exhausted, hard_exhausted, in_episode;
};
int freeze_dump_policy_observe(FreezeDumpPolicy* policy, uint32_t kind, int fatal);
void freeze_dump_policy_record_result(FreezeDumpPolicy* policy, int ok);

// What a tick reads, replaceable for tests (null members keep the real source).
struct HeartbeatSources {
    void (*sample)(HeartbeatSample* out);  // the ring sample's values
    int64_t (*clock)();                    // seconds since the epoch
    int (*mdec_active)(unsigned frames);   // video decoding within the last frames
};
void freeze_heartbeat_set_sources(const HeartbeatSources* sources);

// One tick as the thread runs it; the kind classified (0 when none or paused).
uint32_t freeze_heartbeat_tick();
// Forgets the samples, the policy, the dump sequence and the published record (tests).
void freeze_heartbeat_reset();
const FreezeDumpPolicy& freeze_heartbeat_policy();

// The heartbeat's ticks read the emulation only through a record that the
// emulation thread publishes with this call: once a vertical blank (the host
// frame), at the fatal halt and as the heartbeat starts.
void freeze_heartbeat_publish();

void freeze_heartbeat_start(const char* name);
void freeze_heartbeat_stop();  // stops and joins the thread (shutdown)
void freeze_heartbeat_set_paused(int paused);
void freeze_heartbeat_fatal_dump(const char* reason);
// Test seam: called on the publishing thread while it holds the record's lock
// (null, the default, calls nothing). The crash tests fault there, or hold the
// lock from another thread, to show that the fatal paths do not wait for it.
void freeze_heartbeat_set_publish_hold(void (*hold)());

int freeze_dump_write(int64_t wall, uint64_t frame, uint64_t cycle, uint64_t reentry_blocks, uint32_t func,
                      uint32_t store_pc, uint32_t istat, uint32_t imask, uint32_t in_exception, uint64_t total_checks,
                      uint32_t dispatch_count, uint64_t exception_entries, uint16_t sio_stat, uint16_t sio_ctrl,
                      uint32_t card_active, uint32_t mc_max_state, uint32_t tx_writes);
int freeze_dump_format_path(char* buffer, size_t size, const char* name, int64_t wall, uint32_t sequence);
size_t hb_format_cpu_scratchpad(char* buffer, size_t size);
