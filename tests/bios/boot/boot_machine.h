// The boot tests' machine: the BIOS test machine with a file service in
// place of B(32h) open, B(34h) read and B(36h) close (MIPS routines placed in
// RAM that serve one file image from RAM and log what they are asked), a
// small MIPS assembler for such routines, PS-X EXE images made by the test,
// and a recorder program that logs the registers it is entered with.
#pragma once

#include <string>
#include <vector>

#include "bios/bios_machine.h"

namespace bios_test {

// MIPS encodings.
namespace mips {
enum : u32 { ZR, AT, V0, V1, A0, A1, A2, A3, T0, T1, T2, T3, T4, T5, T6, T7, S0, S1 };
constexpr u32 GP = 28, SP = 29, FP = 30, RA = 31;
inline u32 I(u32 op, u32 rs, u32 rt, u32 imm) { return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFFu); }
inline u32 R(u32 rs, u32 rt, u32 rd, u32 sa, u32 fn) { return rs << 21 | rt << 16 | rd << 11 | sa << 6 | fn; }
inline u32 addiu(u32 rt, u32 rs, s32 imm) { return I(0x09, rs, rt, (u32)imm); }
inline u32 ori(u32 rt, u32 rs, u32 imm) { return I(0x0D, rs, rt, imm); }
inline u32 lui(u32 rt, u32 imm) { return I(0x0F, 0, rt, imm); }
inline u32 lw(u32 rt, s32 off, u32 base) { return I(0x23, base, rt, (u32)off); }
inline u32 sw(u32 rt, s32 off, u32 base) { return I(0x2B, base, rt, (u32)off); }
inline u32 lb(u32 rt, s32 off, u32 base) { return I(0x20, base, rt, (u32)off); }
inline u32 sb(u32 rt, s32 off, u32 base) { return I(0x28, base, rt, (u32)off); }
inline u32 beq(u32 rs, u32 rt, s32 off) { return I(0x04, rs, rt, (u32)off); }
inline u32 bne(u32 rs, u32 rt, s32 off) { return I(0x05, rs, rt, (u32)off); }
inline u32 addu(u32 rd, u32 rs, u32 rt) { return R(rs, rt, rd, 0, 0x21); }
inline u32 subu(u32 rd, u32 rs, u32 rt) { return R(rs, rt, rd, 0, 0x23); }
inline u32 sltu(u32 rd, u32 rs, u32 rt) { return R(rs, rt, rd, 0, 0x2B); }
inline u32 sll(u32 rd, u32 rt, u32 sa) { return R(0, rt, rd, sa, 0); }
inline u32 jr(u32 rs) { return R(rs, 0, 0, 0, 8); }
inline u32 jalr(u32 rs) { return R(rs, 0, RA, 0, 9); }
constexpr u32 NOP = 0;
}  // namespace mips

struct ExeFields {
    u32 entry = 0x80100000u, gp = 0x80108000u, text = 0x80100000u, text_size = 0;
    u32 bss = 0, bss_size = 0, stack = 0, stack_size = 0;
};

class BootMachine : public BiosMachine {
protected:
    // The file service's control block: +0 open's result, +4 file image
    // address, +8 its size, +0xC position, +0x10 closes, +0x14 a forced
    // result for reads other than 2,048 bytes (0: none), +0x18 opens, the
    // paths opened from +0x20 (0x40 bytes each, the pointer at +0x3C).
    static constexpr u32 kFs = 0x80170000u, kFsCode = 0x80171000u, kFileData = 0x80120000u;
    // The recorder program's log: +0x100 the number of runs; run i at 0x20 i:
    // a0, a1, sp, fp, gp, ra, s0, t2.
    static constexpr u32 kLog = 0x80180000u;

    void SetUp() override;
    void place_words(u32 at, const std::vector<u32>& words);
    // The file service in the B0 table; the file opens with descriptor 3.
    void place_file_service();
    void put_file(const std::vector<u8>& bytes);
    u32 opens() { return ram32(kFs + 0x18); }
    u32 closes() { return ram32(kFs + 0x10); }
    std::string opened_path(u32 i);
    u32 opened_pointer(u32 i) { return ram32(kFs + 0x20 + 0x40 * i + 0x3C); }
    // A PS-X EXE: the header with these fields, then the body.
    static std::vector<u8> exe(const ExeFields& f, const std::vector<u32>& body);
    static std::vector<u32> recorder();
    struct Run {
        u32 a0, a1, sp, fp, gp, ra, s0, t2;
    };
    Run run_log(u32 i);
    // A routine called with a0-a2 (ra = 0 ends the run).
    u32 direct(u32 target, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0);
    // A routine that never returns, run for a bounded number of block ends.
    void bounded(u32 target, u32 block_ends, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0);
    // The block-end continuations since the last reset contain these, in order.
    bool visited_in_order(const std::vector<u32>& addresses) const;
    std::string guest_text(u32 a) const;
};

}  // namespace bios_test
