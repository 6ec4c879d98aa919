// Encoders for the few MIPS instructions the hand-written test code needs.
#pragma once

#include "runtime/cpu/cpu_state.h"

namespace mips {

// The u32 base lets the names serve both as encoder arguments and as indices into ctx.gpr.
enum : u32 { ZERO = 0, V0 = 2, V1 = 3, A0 = 4, A1 = 5, T0 = 8, T1 = 9, T2 = 10, T3 = 11, S0 = 16, K0 = 26, K1 = 27, SP = 29, RA = 31 };

// Arguments come in field order, with opcode 0 implied. Nothing is masked, so a register or shift
// above 31 would spill into the next field. addu(V0, T0, ZERO) gives 0x01001021.
constexpr u32 r_type(u32 rs, u32 rt, u32 rd, u32 sa, u32 fn) { return rs << 21 | rt << 16 | rd << 11 | sa << 6 | fn; }
// The mask keeps a negative immediate, sign-extended to 32 bits by the callers' casts, out of the
// register fields: -1 becomes 0xFFFF.
constexpr u32 i_type(u32 op, u32 rs, u32 rt, u32 imm) { return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFFu); }

constexpr u32 nop() { return 0; }
constexpr u32 addu(u32 rd, u32 rs, u32 rt) { return r_type(rs, rt, rd, 0, 0x21); }
constexpr u32 subu(u32 rd, u32 rs, u32 rt) { return r_type(rs, rt, rd, 0, 0x23); }
constexpr u32 sra(u32 rd, u32 rt, u32 sa) { return r_type(0, rt, rd, sa, 0x03); }
constexpr u32 mult(u32 rs, u32 rt) { return r_type(rs, rt, 0, 0, 0x18); }
constexpr u32 mfhi(u32 rd) { return r_type(0, 0, rd, 0, 0x10); }
constexpr u32 jr(u32 rs) { return r_type(rs, 0, 0, 0, 0x08); }
constexpr u32 jalr(u32 rd, u32 rs) { return r_type(rs, 0, rd, 0, 0x09); }
constexpr u32 brk(u32 code) { return code << 6 | 0x0D; }
constexpr u32 addiu(u32 rt, u32 rs, s32 imm) { return i_type(0x09, rs, rt, (u32)imm); }
constexpr u32 ori(u32 rt, u32 rs, u32 imm) { return i_type(0x0D, rs, rt, imm); }
constexpr u32 lui(u32 rt, u32 imm) { return i_type(0x0F, 0, rt, imm); }
constexpr u32 lw(u32 rt, u32 base, s32 off) { return i_type(0x23, base, rt, (u32)off); }
constexpr u32 lh(u32 rt, u32 base, s32 off) { return i_type(0x21, base, rt, (u32)off); }
constexpr u32 lwl(u32 rt, u32 base, s32 off) { return i_type(0x22, base, rt, (u32)off); }
constexpr u32 sw(u32 rt, u32 base, s32 off) { return i_type(0x2B, base, rt, (u32)off); }
// Branch offsets count instructions from the delay slot, not bytes as in the loads: off 3 at 0x100
// goes to 0x104 + 12 = 0x110.
constexpr u32 beq(u32 rs, u32 rt, s32 off) { return i_type(0x04, rs, rt, (u32)off); }
constexpr u32 bgez(u32 rs, s32 off) { return i_type(0x01, rs, 1, (u32)off); }
// Only bits 2-27 of the target are encoded; the CPU takes the top four from the delay slot's
// address, so both must share a 256 MB region. j(0x80010000) gives 0x08004000.
constexpr u32 j(u32 target) { return 2u << 26 | ((target >> 2) & 0x3FFFFFFu); }
constexpr u32 jal(u32 target) { return 3u << 26 | ((target >> 2) & 0x3FFFFFFu); }
constexpr u32 mfc0(u32 rt, u32 rd) { return 0x10u << 26 | rt << 16 | rd << 11; }
constexpr u32 mtc0(u32 rt, u32 rd) { return 0x10u << 26 | 4u << 21 | rt << 16 | rd << 11; }

}  // namespace mips
