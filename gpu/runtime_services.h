// Services of the guest machine core that the GPU calls. Declared here only;
// the runtime library defines them (tests link doubles from tests/gpu/).
#pragma once

#include <cstdint>

#include "runtime/cpu_state.h"

// Interrupt controller: sets bit `line` of the status word and notes `detail`.
void psx_irq_raise(int line, uint32_t detail);
// Selects NTSC (0) or PAL (1) video timing; 1 when it changed.
int psx_video_timing_set_pal(int pal);
// 1 while the guest exception handler entered from the interrupt check runs.
int psx_get_in_exception();
// Guest PC where compiled code resumes after the running interrupt check, and
// guest PC of the last interrupt check.
uint32_t psx_compiled_irq_resume_pc();
uint32_t psx_last_irq_check_pc();
// Guest reads through the memory map.
uint32_t psx_read_word(uint32_t address);
uint32_t psx_read_half(uint32_t address);
// Canonical key of a GPU packet address.
uint32_t psx_gpu_packet_key(uint32_t address);
// Precise-geometry shadows.
int pgxp_get_precise_vertex(uint32_t address, uint32_t word, int x, int y, int32_t* px, int32_t* py,
                            uint16_t* depth);
bool pgxp_load_projection(uint32_t address, uint32_t word, float record[4]);
bool pgxp_projection_tracking();
void pgxp_note_triangle(int n);
void pgxp_note_triangle_detail(const uint8_t record[80]);
bool gte_precision_load_word(uint32_t address, uint32_t word, int32_t* x, int32_t* y, uint16_t* flags);
bool gte_geometry_correction_enabled();
bool gte_fg_source_enabled();
void gte_fg_source_set(bool on);
int gte_fg_source_lookup(uint32_t word, uint32_t candidates[2][6]);

// Execution-phase word: 4 while a GP0 word is processed.
extern uint32_t g_exec_phase;
// Diagnostics: current CPU context (may be null), running guest function.
extern CPUState* debug_cpu_ptr;
extern uint32_t g_debug_current_func_addr;
// Guest main RAM size in bytes.
extern uint32_t g_psx_ram_size;
