// The render thread's executor: runs every ring record as the GL backend
// operation it stands for, skips presents while the thread is two frames
// behind, and measures what each real frame costs on the CPU and, with
// timer queries, on the GPU.
#pragma once

#include <atomic>
#include <cstdint>

#include "renderer/thread/rt_ring.h"

void gl_rth_exec(void* user, const RtRecordHeader* header, const void* payload);

// Measurement state (render thread) and totals (read from any thread).
extern std::atomic<int> s_rthf_want;
extern int s_rthf_qok;
extern uint8_t s_rthf_open, s_rthf_taint, s_rthf_paused;
extern uint64_t s_rthf_swap_ns;
extern uint64_t s_rthf_pause_t0, s_rthf_pause_swap;
extern std::atomic<uint64_t> s_rthf_frames, s_rthf_cost_ns, s_rthf_cpu_ns, s_rthf_gpu_ns, s_rthf_gpu_frames,
    s_rthf_dropped;
extern double s_fg_real_ema, s_fg_real_gpu_ema;
// Pauses and resumes the open frame's measurement (the frame-generation
// tick's time is not the frame's).
void rthf_pause(uint64_t now_ns);
void rthf_resume(uint64_t now_ns);
// Forgets the GPU timing decision (tests).
void rthf_reset_for_test();
