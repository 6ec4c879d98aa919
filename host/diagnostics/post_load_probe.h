// The post-load probe: after a savestate load (with PSX_POST_LOAD_PROBE=1)
// it watches the next 300 host frames on stderr to find loads after which the
// game stalls (no GP0 progress): a probe line per frame of interest, the
// stall's end with the program-counter tables, and a summary.
#pragma once

#include <cstdint>

extern int32_t s_post_load_probe_left;  // probes still to run (0 = off)
extern int32_t s_post_load_probe_i;     // probe number
extern bool s_post_load_probe_in_stall;
extern int32_t s_post_load_probe_stall_run;
extern int g_plp_cycle_diag;  // per-load cycle diagnostic, on while a probe runs

// Called by the savestate-load notice: when PSX_POST_LOAD_PROBE begins with
// "1" (read once) arms the probe for 300 frames with fresh baselines and says
// so on stderr; otherwise leaves it disarmed. Returns 1 when armed.
int post_load_probe_arm();
// The end-of-frame step: one probe when armed (turbo: load acceleration was
// active this frame; reached: the frame reached a present).
void post_load_probe_step(bool turbo, bool reached);
// Forgets the environment reading and disarms (a new run; the tests).
void post_load_probe_reset();

// Runs the probe step when the host frame's body is left, normally or by an
// exception. The frame sets the two flags as it goes.
class PostLoadProbeScope {
public:
    PostLoadProbeScope() = default;
    ~PostLoadProbeScope() { post_load_probe_step(turbo, reached); }
    PostLoadProbeScope(const PostLoadProbeScope&) = delete;
    PostLoadProbeScope& operator=(const PostLoadProbeScope&) = delete;
    bool turbo = false;
    bool reached = false;
};

// The program-counter tables: eight entries each, dumped on stderr.
extern uint32_t s_stall_pc[8], s_stall_pc_n[8];
extern int s_stall_pc_used;
extern uint32_t s_live_pc[8], s_live_pc_n[8];
extern int s_live_pc_used;
void post_load_probe_stall_pc_dump(const char* tag);
void post_load_probe_live_pc_dump(const char* tag);
