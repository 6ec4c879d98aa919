// Helpers shared by the CD library's translated routines: absolute loads and
// stores (the lui/offset pairs the guest uses), the 8-byte result copies, the
// shared wait bookkeeping and the arguments of the time-out details line.
// Each expands to guest instructions run through the kit; none makes a call.
#pragma once

#include "runtime/cpu/translated_kit.h"

namespace psx_kit {

// Library words and texts used by more than one routine.
constexpr u32 kCdIndexPtr = 0x80079ADCu, kCdReg3Ptr = 0x80079AE0u, kCdDelayPtr = 0x80079AE4u,
              kCdReg1Ptr = 0x80079AE8u, kCdReg2Ptr = 0x80079AECu, kCdSpuPtr = 0x80079AF0u;
constexpr u32 kCdSyncCb = 0x80079818u, kCdReadyCb = 0x8007981Cu, kCdDebug = 0x80079820u,
              kCdStatus = 0x80079824u, kCdSecond = 0x80079828u, kCdShellCount = 0x8007982Cu,
              kCdLastPos = 0x80079830u, kCdLastMode = 0x80079834u, kCdLastCmd = 0x80079835u;
constexpr u32 kCdNames = 0x8007983Cu, kCdStateNames = 0x800798BCu, kCdSecondIrq = 0x800798DCu,
              kCdReadyClear = 0x8007995Cu, kCdStatusTable = 0x800799DCu, kCdParamCount = 0x80079A5Cu;
constexpr u32 kCdSyncState = 0x80079AF4u, kCdReadyState = 0x80079AF5u, kCdDataEnd = 0x80079AF6u;
constexpr u32 kCdSyncResult = 0x8009CDC8u, kCdReadyResult = 0x8009CDD0u, kCdEndResult = 0x8009CDD8u;
constexpr u32 kCdDeadline = 0x8009CDE0u, kCdPasses = 0x8009CDE4u, kCdLabel = 0x8009CDE8u;
constexpr u32 kCdBanner = 0x8007B624u, kCdDetails = 0x8007B634u;

inline u32 hi_adj(u32 a) { return (a + 0x8000u) >> 16; }
inline s32 lo16(u32 a) { return (s32)(s16)(a & 0xFFFFu); }

inline void li32(CPUState* c, u32 r, u32 v) {
    lui(c, r, v >> 16);
    ori(c, r, r, v & 0xFFFFu);
}
inline void lw_abs(CPUState* c, u32 r, u32 a) {
    lui(c, r, hi_adj(a));
    lw(c, r, r, lo16(a));
}
inline void lbu_abs(CPUState* c, u32 r, u32 a) {
    lui(c, r, hi_adj(a));
    lbu(c, r, r, lo16(a));
}
inline void sw_abs(CPUState* c, u32 pc, u32 rt, u32 a) {
    lui(c, AT, hi_adj(a));
    sw(c, pc, rt, AT, lo16(a));
}
inline void sb_abs(CPUState* c, u32 pc, u32 rt, u32 a) {
    lui(c, AT, hi_adj(a));
    sb(c, pc, rt, AT, lo16(a));
}
// A byte written to a controller register through its pointer word (t8).
inline void cd_out(CPUState* c, u32 pc, u32 ptr_word, u32 rt) {
    lw_abs(c, T8, ptr_word);
    sb(c, pc, rt, T8, 0);
}
// A byte read from a controller register through its pointer word.
inline void cd_in(CPUState* c, u32 rt, u32 ptr_word) {
    lw_abs(c, T8, ptr_word);
    lbu(c, rt, T8, 0);
}
// Table entry (word) of the byte in rt, from the table at table: into rd.
inline void table_word(CPUState* c, u32 rd, u32 table, u32 rt) {
    sll(c, T8, rt, 2);
    lui(c, AT, hi_adj(table));
    addu(c, AT, AT, T8);
    lw(c, rd, AT, lo16(table));
}
// 8 bytes from src_base+src_off to the guest address in dst (ascending).
inline void copy8(CPUState* c, u32 pc, u32 src_base, s32 src_off, u32 dst) {
    for (s32 i = 0; i < 8; ++i) {
        lbu(c, T8, src_base, src_off + i);
        sb(c, pc, T8, dst, i);
    }
}
// 8 bytes from a fixed guest address to the address in dst.
inline void copy8_from(CPUState* c, u32 pc, u32 src, u32 dst) {
    li32(c, T9, src);
    copy8(c, pc, T9, 0, dst);
}
// 8 bytes from the stack buffer at sp+off to a fixed guest address.
inline void copy8_to(CPUState* c, u32 pc, s32 off, u32 dst) {
    li32(c, T9, dst);
    copy8(c, pc, SP, off, T9);
}
// Start of a wait: deadline = v0 + 960, pass counter 0, label.
inline void wait_start(CPUState* c, u32 pc, u32 label) {
    addiu(c, V0, V0, 960);
    sw_abs(c, pc, V0, kCdDeadline);
    sw_abs(c, pc, ZERO, kCdPasses);
    li32(c, V0, label);
    sw_abs(c, pc, V0, kCdLabel);
}
// The deadline test of a pass against the count in v0: t9 = 1 when it passed.
inline void wait_deadline_passed(CPUState* c) {
    lw_abs(c, T8, kCdDeadline);
    slt(c, T9, T8, V0);
}
// The pass test: counter read, stored + 1; t9 = 1 when the value read is above
// 0x3C0000.
inline void wait_pass_exceeded(CPUState* c, u32 pc) {
    lw_abs(c, T8, kCdPasses);
    addiu(c, T9, T8, 1);
    sw_abs(c, pc, T9, kCdPasses);
    lui(c, T9, 0x3C);
    slt(c, T9, T9, T8);
}
// a0-a3 and sp+16 of the time-out details line: format, wait label, name of
// the last command, names of the sync and ready states. In two parts for a
// routine whose second part is a piece of its own: a1-a3, then sp+16 and a0.
inline void timeout_details_regs(CPUState* c) {
    lw_abs(c, A1, kCdLabel);
    lbu_abs(c, T0, kCdLastCmd);
    table_word(c, A2, kCdNames, T0);
    lbu_abs(c, T0, kCdSyncState);
    table_word(c, A3, kCdStateNames, T0);
}
inline void timeout_details_stack(CPUState* c, u32 pc) {
    lbu_abs(c, T0, kCdReadyState);
    table_word(c, T0, kCdStateNames, T0);
    sw(c, pc, T0, SP, 0x10);
    li32(c, A0, kCdDetails);
}
inline void timeout_details_args(CPUState* c, u32 pc) {
    timeout_details_regs(c);
    timeout_details_stack(c, pc);
}

}  // namespace psx_kit
