// The render thread's command ring: one producer (the emulation thread, or
// whoever holds the renderer) records operations into a byte ring that the
// render thread executes in order, ending each emulated frame with a marker
// and running at most a set number of frames ahead. An acquirer drains the
// ring and parks the render thread to work on the GL state itself until it
// releases it. One mutex and two condition variables; every wake-up wakes
// all waiters; positions are monotonic 64-bit byte counts.
#pragma once

#include <cstdint>

struct RtRecordHeader {
    uint32_t size;           // header included, a multiple of 16
    uint16_t op;             // 0: wrap filler or frame marker
    uint16_t tag;            // op 0: bit 15 marks a frame marker
    uint32_t payload_bytes;  // as requested
    uint32_t seq;
};
static_assert(sizeof(RtRecordHeader) == 16, "ring records start with a 16-byte header");

using RtExecFn = void (*)(void* user, const RtRecordHeader* header, const void* payload);
using RtCtxFn = void (*)(void* user, int acquire);
using RtTickFn = uint64_t (*)(void* user, uint64_t now_ns);

struct RtConfig {
    uint64_t ring_bytes;
    int32_t max_frames_ahead;
    RtExecFn exec;
    RtCtxFn ctx;
    void* user;
    RtTickFn tick;
};

struct RtStats {
    uint64_t records, bytes, frames_produced, frames_consumed, acquires, releases, oversize, backpressure_waits,
        ring_full_waits, backpressure_ns, ring_full_ns, acquire_ns, render_busy_ns, render_idle_ns, ring_high_water;
    int32_t max_frames, active, held;
};

struct RtAcquireEvent {
    uint64_t frame;
    uint64_t wait_ns;
    const char* reason;
};

constexpr int RT_EVENT_LOG = 64;

int rt_start(const RtConfig* cfg);
void rt_stop();
int rt_running();
int rt_on_render_thread();
int rt_held();
void* rt_cmd_begin(uint16_t op, uint16_t tag, uint32_t payload_bytes);
void rt_cmd_commit();
void rt_frame_end();
uint64_t rt_frames_ahead();
void rt_drain();
void rt_acquire(const char* reason);
void rt_release();
void rt_tick_at(uint64_t ns);
uint64_t rt_now_ns();
uint64_t rt_render_idle_ns();
uint64_t rt_backpressure_events();
void rt_get_stats(RtStats* stats);
// What rt_get_stats reports (its own file holds the reports, so that a test
// double can stand for them).
void rt_stats_snapshot(RtStats* stats);
int rt_acquire_events(RtAcquireEvent* out, int max);
