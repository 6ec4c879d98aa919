/*
 * Prepares guest RAM for boot tests and reads back what the booted code did. Setup installs only
 * the base machine, so a test places the file service itself, then hands it an image, usually one
 * built from header fields and a body such as the recorder. Routines are then run to their return
 * or for a bounded number of block ends. The results come from logs that the guest routines keep
 * in RAM and from the block-end continuations the base machine records.
 */
#include "boot_machine.h"

#include <cstring>

#include "runtime/memory/memory.h"

namespace bios_test {

using namespace mips;

void BootMachine::SetUp() { BiosMachine::SetUp(); }

void BootMachine::place_words(u32 at, const std::vector<u32>& words) {
    for (size_t i = 0; i < words.size(); ++i) poke32(at + 4 * (u32)i, words[i]);
}

// A nonzero word at kFs + 0x14 is returned by read as it stands, without copying or moving the
// position, unless the count is 0x800. Otherwise, a 0x900-byte file at position 0x800 asked for
// 0x800 bytes yields 0x100, and the next read yields 0.
void BootMachine::place_file_service() {
    // open(path): the path logged (63 bytes at most), position 0, count + 1.
    const std::vector<u32> open = {
        lui(T0, kFs >> 16),       lw(T5, 0x18, T0), NOP,               sll(T6, T5, 6),
        addu(T1, T0, T6),         sw(A0, 0x5C, T1), addiu(T1, T1, 0x20), addiu(T3, ZR, 63),
        lb(T2, 0, A0),            sb(T2, 0, T1),    addiu(A0, A0, 1),   addiu(T1, T1, 1),
        beq(T2, ZR, 4),           addiu(T3, T3, -1), bne(T3, ZR, -7),    NOP,
        sb(ZR, 0, T1),            sw(ZR, 0xC, T0),  addiu(T5, T5, 1),   sw(T5, 0x18, T0),
        lw(V0, 0, T0),            jr(RA),           NOP};
    // read(fd, buffer, count): min(count, size - position) bytes copied on.
    const std::vector<u32> read = {
        lui(T0, kFs >> 16),   lw(V0, 0x14, T0),  addiu(T6, ZR, 0x800), beq(V0, ZR, 3),
        NOP,                  bne(A2, T6, 22),   NOP,                  lw(T1, 8, T0),
        lw(T2, 0xC, T0),      lw(T3, 4, T0),     NOP,                  subu(T4, T1, T2),
        sltu(T5, A2, T4),     beq(T5, ZR, 2),    NOP,                  addu(T4, A2, ZR),
        addu(V0, T4, ZR),     addu(T3, T3, T2),  addu(T2, T2, T4),     sw(T2, 0xC, T0),
        beq(T4, ZR, 6),       NOP,               lb(T5, 0, T3),        addiu(T3, T3, 1),
        sb(T5, 0, A1),        addiu(T4, T4, -1), bne(T4, ZR, -5),      addiu(A1, A1, 1),
        jr(RA),               NOP};
    const std::vector<u32> close = {lui(T0, kFs >> 16), lw(T1, 0x10, T0), NOP, addiu(T1, T1, 1),
                                    sw(T1, 0x10, T0),   jr(RA),           addu(V0, ZR, ZR)};
    place_words(kFsCode, open);
    place_words(kFsCode + 0x100, read);
    place_words(kFsCode + 0x200, close);
    poke32(0x49CC + 4 * 0x32, kFsCode);
    poke32(0x49CC + 4 * 0x34, kFsCode + 0x100);
    poke32(0x49CC + 4 * 0x36, kFsCode + 0x200);
    // This also clears the image address and size, so put_file has to come after
    // place_file_service.
    for (u32 a = kFs; a < kFs + 0x200; a += 4) poke32(a, 0);
    poke32(kFs, 3);
}

// The position is not reset here; open does that. The image has 0x50000 bytes of room before it
// would run into the control block at kFs.
void BootMachine::put_file(const std::vector<u8>& bytes) {
    poke_bytes(kFileData, bytes);
    poke32(kFs + 4, kFileData);
    poke32(kFs + 8, (u32)bytes.size());
}

std::string BootMachine::opened_path(u32 i) { return guest_text(kFs + 0x20 + 0x40 * i); }

std::vector<u8> BootMachine::exe(const ExeFields& f, const std::vector<u32>& body) {
    std::vector<u8> out(0x800, 0);
    std::memcpy(out.data(), "PS-X EXE", 8);
    auto put = [&](u32 off, u32 v) { std::memcpy(&out[off], &v, 4); };
    put(0x10, f.entry);
    put(0x14, f.gp);
    put(0x18, f.text);
    // A text_size of 0 means the body's own size, 12 for three words; any other value goes into
    // the header even if it disagrees with the body.
    put(0x1C, f.text_size ? f.text_size : 4 * (u32)body.size());
    put(0x28, f.bss);
    put(0x2C, f.bss_size);
    put(0x30, f.stack);
    put(0x34, f.stack_size);
    for (u32 w : body)
        for (int k = 0; k < 4; ++k) out.push_back((u8)(w >> (8 * k)));
    return out;
}

// Each run takes 0x20 bytes, so eight fit before the run counter at +0x100. After logging, sp, fp
// and gp are overwritten on purpose-visible values, which shows whether the caller restores its
// own; v0 returns 7 from the delay slot.
std::vector<u32> BootMachine::recorder() {
    return {lui(T0, kLog >> 16), lw(T1, 0x100, T0), NOP, sll(T3, T1, 5), addu(T3, T3, T0),
            sw(A0, 0, T3),        sw(A1, 4, T3),      sw(SP, 8, T3), sw(FP, 0xC, T3), sw(GP, 0x10, T3),
            sw(RA, 0x14, T3),     sw(S0, 0x18, T3),   sw(T2, 0x1C, T3), addiu(T1, T1, 1), sw(T1, 0x100, T0),
            addiu(SP, ZR, 0x1234), addiu(FP, ZR, 0x5678), addiu(GP, ZR, 0x1ABC), jr(RA), addiu(V0, ZR, 7)};
}

BootMachine::Run BootMachine::run_log(u32 i) {
    const u32 r = kLog + 0x20 * i;
    return {ram32(r), ram32(r + 4), ram32(r + 8), ram32(r + 12), ram32(r + 16), ram32(r + 20), ram32(r + 24),
            ram32(r + 28)};
}

u32 BootMachine::direct(u32 target, u32 a0, u32 a1, u32 a2) {
    ctx.gpr[4] = a0;
    ctx.gpr[5] = a1;
    ctx.gpr[6] = a2;
    if (ctx.gpr[29] == 0) ctx.gpr[29] = 0x801FFF00u;
    call(target);
    EXPECT_EQ(ctx.pc, 0u) << std::hex << "routine 0x" << target << " did not return";
    return ctx.gpr[2];
}

void BootMachine::bounded(u32 target, u32 block_ends, u32 a0, u32 a1, u32 a2) {
    ctx.gpr[4] = a0;
    ctx.gpr[5] = a1;
    ctx.gpr[6] = a2;
    // The poll increments its count first and then tests for equality, so block_ends must be at
    // least 1. With 40 block ends already counted, a bound of 25 stops the run at 65.
    g_block_ends.stop_at = g_block_ends.count + block_ends;
    call(target);
    g_block_ends.stop_at = 0;
}

// Other continuations may lie in between: after A, B, A, C the list {A, C} is found but {C, A} is
// not. A repeated address needs as many separate polls, and an empty list is true.
bool BootMachine::visited_in_order(const std::vector<u32>& addresses) const {
    size_t k = 0;
    for (u32 c : g_block_ends.continuations)
        if (k < addresses.size() && c == addresses[k]) ++k;
    return k == addresses.size();
}

std::string BootMachine::guest_text(u32 a) const {
    std::string s;
    // The cap of 256 bytes ends the read when the text has no terminating zero.
    for (u32 i = 0; i < 256; ++i) {
        const u8 c = ram8(a + i);
        if (c == 0) break;
        s.push_back((char)c);
    }
    return s;
}

}  // namespace bios_test
