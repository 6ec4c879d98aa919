// The render-pass engine: a span of guest code (as a rule the game's drawing
// code) run against a checkpoint of the whole guest machine with guest time
// frozen, its picture kept by the GL side, and the machine put back exactly.
// Plug-ins reach it through the psx_mod_* calls of pass_plugin.h; the guest
// core asks it about every device read and store while a pass runs.
#pragma once

#include <cstdint>

#include "renderer/passes/pass_plugin.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/services/memory_services.h"

// The sandbox the runtime's store path hands over for every guest store made
// during a pass (RAM, its size, the scratchpad, its length, the
// cache-isolated flag and the forwarding MMIO write).
using RenderPassSandbox = PsxRenderPassStoreTarget;

// Journal of VRAM rectangles saved before a pass overwrote them.
struct RenderPassJournal {
    int32_t count;
    int32_t x[64], y[64], w[64], h[64];
    uint16_t* pixels[64];
    uint64_t capacity[64];
};

// The GL side's record of its last begin.
struct PassBeginDiag {
    const char* reason;
    const char* stage;
    uint32_t gl_code;
    uint32_t fbo_status;
    uint32_t gl_error_before, gl_error_after;
    uint32_t already_active, opens_generation, write_slot;
    uint32_t slot_open, slot_sealed;
    uint32_t hr_scale, out_scale, source_path;
    uint32_t wide_capture, capture_w, capture_h;
    uint32_t interp_w, interp_h;
    uint32_t slot_rect[4];
};

namespace render_pass {

// The transaction being attempted; copied whole into the statistics on a refusal.
struct RenderPassAttempt {
    const char* reason;
    uint64_t attempt;
    uint64_t plan_serial;
    uint64_t guest_cycle;
    uint32_t status;
    uint32_t argument;
    uint32_t request_size;
    uint16_t x, y, w, h;
    PassBeginDiag gl;
};

struct RenderPassStats {
    uint64_t plans, planned, candidates, empty_plans;
    uint64_t attempts, argument_refusals, status_refusals, gl_begin_refusals, checkpoint_failures;
    RenderPassAttempt last_refusal;
    uint64_t committed, local_commits, local_requests;
    uint64_t faults, callback_failures, watchdog_overruns, refused_vram_writes, refused_device_reads;
    uint32_t last_device_read, last_device_read_size;
    uint64_t unbalanced_aborts;
    char abort_detail[192];
    uint64_t verifications, verify_mismatches;
    uint64_t spans, span_failures;
    uint64_t dropped[6];
    double last_ms, avg_ms, avg_prepare_ms, avg_run_ms, avg_end_ms, avg_restore_ms;
    uint64_t last_span_cycles;
    uint32_t disabled;
    uint32_t watchdog_fired;
};

}  // namespace render_pass

// What a pass callback is: (ctx, user, argument) -> non-zero when it drew.
typedef int (*RenderPassCallback)(CPUState* ctx, void* user, uint32_t argument);

// Transactions: type -1 render pass, -2 local view, 0 and 1 the eyes.
int render_transaction(CPUState* ctx, const PSXModRenderPassRequest* request, RenderPassCallback callback, void* user,
                       int type);
uint32_t transaction_status(int kind);  // 0 render pass, 1 stereo, 2 local view
int verify_on();
uint64_t state_hash(const CPUState* ctx);
// The checkpoint of the whole guest machine (1, or 0 with the reason kept)
// and its restore; render_transaction brackets every pass with them.
namespace render_pass {
int checkpoint_save(CPUState* ctx);
void checkpoint_restore(CPUState* ctx);
}  // namespace render_pass
uint64_t watchdog_cycles();
int nesting_balanced();

extern "C" {
int render_pass_mmio_read_allowed(u32 address, u32 size);
int render_pass_store_to(const RenderPassSandbox* sandbox, u32 address, u32 value, u32 size);
}
int render_pass_mmio_class(uint32_t address, uint32_t value, uint32_t size);

int render_pass_vram_policy(const RenderPassJournal* journal, int pass_x, int pass_y, int pass_w, int pass_h,
                            int vram_w, int vram_h, int journal_allowed, int* x, int* y, int* w, int* h);
int render_pass_journal_add(RenderPassJournal* journal, const uint16_t* vram, int stride, int x, int y, int w, int h);
void render_pass_journal_rollback(RenderPassJournal* journal, uint16_t* vram, int stride);
void render_pass_journal_free(RenderPassJournal* journal);

int render_pass_stereo_pair_fresh(uint64_t pair_cycle, uint64_t now_cycle, uint64_t cycles_per_frame);
void render_pass_get_stats(render_pass::RenderPassStats* out);
void render_pass_reset_session();
int render_pass_netplay_enabled();

// The 64-bit word hash shared by the state hash and the GL side's CPU VRAM
// check: h = (h ^ w) * 0x100000001B3 over 8-byte words, the tail byte by byte.
constexpr uint64_t kRenderPassHashStart = 0x14650FB0739D0383ull;
uint64_t render_pass_hash_bytes(uint64_t h, const void* data, uint64_t size);

// Engine state the plug-in calls share (pass_plugin.cpp).
namespace render_pass {
extern uint64_t s_plan_serial;
extern uint32_t s_plan_period;
extern int s_open_generation;
extern int s_local_scope;
extern int s_netplay_allowed;
extern RenderPassStats s_stats;
extern RenderPassAttempt s_attempt;
void copy_refusal();
// Stereo record hooks: the eye's start cycle and hash, its view after the
// callback, and the reason the engine gives a failed eye.
void stereo_note_eye_start(int eye, uint64_t cycle, uint64_t hash);
void stereo_note_eye_view(int eye, const int32_t view[3]);
void stereo_set_reason(const char* reason);
void stereo_reset();
}  // namespace render_pass
