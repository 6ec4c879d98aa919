// The geometry transformation engine (coprocessor 2): the unpacked register
// set the operations work on, the register accessors used by translated code
// and the interpreter, command execution and the operations themselves.
#pragma once

#include "runtime/cpu/cpu_state.h"

namespace Quillomar::GTE {

struct GTEVector {
    s16 x, y, z;
};

// Unpacked registers for the duration of one command. A command unpacks only
// the registers it reads (and those the enhancement hooks read during it) and
// packs back only those it writes; the table in gte.cpp names them.
struct GTEState {
    GTEVector V0, V1, V2;
    u32 SXY0, SXY1, SXY2, SXYP;
    u16 SZ0, SZ1, SZ2, SZ3;
    u8 RGBC[4];
    u32 RGB0, RGB1, RGB2, RES1;
    s16 RT[9];
    s32 TRX, TRY, TRZ;
    s16 LLM[9];
    s32 RBK, GBK, BBK;
    s16 LCM[9];
    s32 RFC, GFC, BFC;
    s32 OFX, OFY;
    u16 H;
    s16 DQA;
    s32 DQB;
    s16 ZSF3, ZSF4;
    s16 IR0, IR1, IR2, IR3;
    s32 MAC0, MAC1, MAC2, MAC3;
    u16 OTZ;
    u32 LZCS, LZCR;
    u32 FLAG;
};

// FLAG bits.
enum : u32 {
    GTE_FLAG_ERROR = 1u << 31,
    GTE_FLAG_MAC1_POS = 1u << 30,
    GTE_FLAG_MAC2_POS = 1u << 29,
    GTE_FLAG_MAC3_POS = 1u << 28,
    GTE_FLAG_MAC1_NEG = 1u << 27,
    GTE_FLAG_MAC2_NEG = 1u << 26,
    GTE_FLAG_MAC3_NEG = 1u << 25,
    GTE_FLAG_IR1_SAT = 1u << 24,
    GTE_FLAG_IR2_SAT = 1u << 23,
    GTE_FLAG_IR3_SAT = 1u << 22,
    GTE_FLAG_COLOR_R = 1u << 21,
    GTE_FLAG_COLOR_G = 1u << 20,
    GTE_FLAG_COLOR_B = 1u << 19,
    GTE_FLAG_SZ_OTZ = 1u << 18,
    GTE_FLAG_DIVIDE = 1u << 17,
    GTE_FLAG_MAC0_POS = 1u << 16,
    GTE_FLAG_MAC0_NEG = 1u << 15,
    GTE_FLAG_SX2_SAT = 1u << 14,
    GTE_FLAG_SY2_SAT = 1u << 13,
    GTE_FLAG_IR0_SAT = 1u << 12,
};
constexpr u32 GTE_FLAG_SUMMARY_MASK = 0x7F87E000u;
constexpr u32 GTE_FLAG_WRITABLE_MASK = 0x7FFFF000u;

// Function numbers (command & 0x3F).
enum : u32 {
    GTE_OP_RTPS = 0x01, GTE_OP_NCLIP = 0x06, GTE_OP_OP = 0x0C, GTE_OP_DPCS = 0x10,
    GTE_OP_INTPL = 0x11, GTE_OP_MVMVA = 0x12, GTE_OP_NCDS = 0x13, GTE_OP_CDP = 0x14,
    GTE_OP_NCDT = 0x16, GTE_OP_NCCS = 0x1B, GTE_OP_CC = 0x1C, GTE_OP_NCS = 0x1E,
    GTE_OP_NCT = 0x20, GTE_OP_SQR = 0x28, GTE_OP_DCPL = 0x29, GTE_OP_DPCT = 0x2A,
    GTE_OP_AVSZ3 = 0x2D, GTE_OP_AVSZ4 = 0x2E, GTE_OP_RTPT = 0x30, GTE_OP_GPF = 0x3D,
    GTE_OP_GPL = 0x3E, GTE_OP_NCCT = 0x3F,
};

// Register rules on the unpacked form.
u32 gte_mfc2(GTEState* s, u32 n);
void gte_mtc2(GTEState* s, u32 n, u32 value);
u32 gte_cfc2(GTEState* s, u32 n);
void gte_ctc2(GTEState* s, u32 n, u32 value);

// Packing between CPUState and GTEState.
void gte_unpack(const CPUState* cpu, GTEState* s);
void gte_pack(const GTEState* s, CPUState* cpu);

// Shared steps.
void gte_store_mac_ir(GTEState* s, int n, s64 value, int shift, int lm);
void light_transform(GTEState* s, const GTEVector& v, int shift, int lm);
void light_color(GTEState* s, int shift, int lm);
void color_output(GTEState* s, int shift, int lm);
void depth_cue_from_mac(GTEState* s, s64 a1, s64 a2, s64 a3, int shift, int lm);
void gte_push_color(GTEState* s);

// Operations: each clears FLAG first and sets the summary bit at its end.
u32 gte_rtps(GTEState* s, u32 command);
u32 gte_rtpt(GTEState* s, u32 command);
void gte_nclip(GTEState* s, u32 command);
void gte_op(GTEState* s, u32 command);
void gte_dpcs(GTEState* s, u32 command);
void gte_intpl(GTEState* s, u32 command);
void gte_mvmva(GTEState* s, u32 command);
u32 gte_ncds(GTEState* s, u32 command);
void gte_cdp(GTEState* s, u32 command);
u32 gte_ncdt(GTEState* s, u32 command);
u32 gte_nccs(GTEState* s, u32 command);
u32 gte_cc(GTEState* s, u32 command);
u32 gte_ncs(GTEState* s, u32 command);
u32 gte_nct(GTEState* s, u32 command);
void gte_sqr(GTEState* s, u32 command);
void gte_dpcl(GTEState* s, u32 command);
void gte_dpct(GTEState* s, u32 command);
u32 gte_avsz3(GTEState* s, u32 command);
u32 gte_avsz4(GTEState* s, u32 command);
void gte_gpf(GTEState* s, u32 command);
void gte_gpl(GTEState* s, u32 command);
u32 gte_ncct(GTEState* s, u32 command);

// Per-vertex steps.
void gte_rtps_internal(GTEState* s, int vertex, bool last, u32 command);
void gte_ncs_internal(GTEState* s, int vertex, u32 command);
void gte_ncds_internal(GTEState* s, int vertex, u32 command);
void gte_nccs_internal(GTEState* s, int vertex, u32 command);

// Unsigned Newton-Raphson division of the perspective transform: the quotient
// of h by sz3 (h < 2 * sz3), saturated to 0x1FFFF.
u32 gte_divide(u32 h, u32 sz3);
// The 257-entry reciprocal seed table (built on first use).
const u8* gte_division_table();

// Packed 15-bit colour of IR1-IR3 and the leading-sign count of a word.
u32 gte_pack_ir_color(s32 ir1, s32 ir2, s32 ir3);
u32 gte_leading_sign_count(u32 v);

}  // namespace Quillomar::GTE

extern "C" {

void gte_execute(CPUState* cpu, u32 command);
// The same with the guest address of the COP2 instruction, which a command that
// is no GTE command names in its crash report (translated and interpreted code
// run with pc 0, so the context cannot tell it).
void gte_execute_at(CPUState* cpu, u32 command, u32 instruction_pc);
void psx_hle_gte_execute(CPUState* cpu, u32 command);
u32 gte_read_data(CPUState* cpu, u32 n);
u32 gte_read_ctrl(CPUState* cpu, u32 n);
void gte_write_data(CPUState* cpu, u32 n, u32 value);
void gte_write_ctrl(CPUState* cpu, u32 n, u32 value);
void gte_canonicalize_cpu_state(CPUState* cpu);
void gte_cpu_canonicalize_backing(CPUState* cpu);
// The moves and commands for a caller that knows every register word is in
// its canonical form already (as a write or a command leaves them, with no
// word stored raw since): the same results without converting the words
// first. Each leaves the words canonical.
void gte_write_data_canonical(CPUState* cpu, u32 n, u32 value);
void gte_write_ctrl_canonical(CPUState* cpu, u32 n, u32 value);
void gte_execute_at_canonical(CPUState* cpu, u32 command, u32 instruction_pc);
u64 gte_get_exec_count(void);
int gte_replay_side_effects_begin(void);
void gte_replay_side_effects_end(void);
// Whether the side-effect switch is set (read by the enhancement hooks).
int gte_replay_side_effects_active(void);

// Projection capture hook: called for RTPS and RTPT with the context and the
// command; a non-zero answer means RT/TR may have been rewritten for this
// command and are restored afterwards.
typedef int (*PsxProjectionCommandFn)(CPUState* cpu, u32 command);
extern PsxProjectionCommandFn g_psx_projection_command;

}  // extern "C"
