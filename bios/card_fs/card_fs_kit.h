// Shorthands of the memory-card file system's translated routines: calls by
// address and kernel calls the guest way, and the port test every routine
// makes before it indexes a per-port word.
#pragma once

#include "runtime/cpu/translated_kit.h"

// jal target at `at` with a nop in the delay slot; the call returns to at + 8.
#define CARD_JAL(at, target)      \
    do {                          \
        ::psx_kit::jal(ctx, (at)); \
        ::psx_kit::nop(ctx);      \
        PSX_CALL((target));       \
    } while (0)

// Kernel call: t2 = the vector at at - 4, jalr t2 at `at`, t1 = the number in
// the delay slot; the call returns to at + 8.
#define CARD_KCALL(at, vector, number)                                            \
    do {                                                                          \
        ::psx_kit::addiu(ctx, ::psx_kit::T2, ::psx_kit::ZERO, (vector));           \
        const u32 card_t_ = ::psx_kit::jalr(ctx, (at), ::psx_kit::RA, ::psx_kit::T2); \
        ::psx_kit::addiu(ctx, ::psx_kit::T1, ::psx_kit::ZERO, (number));           \
        PSX_CALL(card_t_);                                                        \
    } while (0)

// Tail kernel call: the callee returns to the caller's ra.
#define CARD_KJUMP(vector, number)                                                \
    do {                                                                          \
        ::psx_kit::addiu(ctx, ::psx_kit::T2, ::psx_kit::ZERO, (vector));           \
        const u32 card_t_ = ::psx_kit::jr(ctx, ::psx_kit::T2);                     \
        ::psx_kit::addiu(ctx, ::psx_kit::T1, ::psx_kit::ZERO, (number));           \
        PSX_JUMP_TO(card_t_);                                                     \
    } while (0)

// The port byte's index, 0 for 0x00-0x0F and 1 for 0x10-0x1F, into rd, and the
// range test into rt (1 when the port is one of the two slots). Every routine
// that takes a port byte refuses one outside 0x00-0x1F before it touches a
// per-port word.
inline void card_port_index(CPUState* ctx, u32 rd, u32 rt, u32 port) {
    ::psx_kit::sltiu(ctx, rt, port, 0x20);
    ::psx_kit::srl(ctx, rd, port, 4);
}

// rd = 0x1E0 * p, the offset of port p's directory cache (p in rp, 0 or 1).
inline void card_cache_offset(CPUState* ctx, u32 rd, u32 rp, u32 tmp) {
    ::psx_kit::sll(ctx, rd, rp, 9);
    ::psx_kit::sll(ctx, tmp, rp, 5);
    ::psx_kit::subu(ctx, rd, rd, tmp);
}

// rd = 80 * p, the offset of port p's broken-sector list.
inline void card_list_offset(CPUState* ctx, u32 rd, u32 rp, u32 tmp) {
    ::psx_kit::sll(ctx, rd, rp, 6);
    ::psx_kit::sll(ctx, tmp, rp, 4);
    ::psx_kit::addu(ctx, rd, rd, tmp);
}

// The directory state of an entry held as unusable: its directory frame
// failed its checksum in the asynchronous load, so its size, link and owner
// are unknown. Its kind (state & 0xF0 = 0xF0) is neither in use (0x50) nor
// free or deleted (0xA0): the name search and the listing never report it,
// create never takes it (nor counts it as free space), delete and the chain
// check pass it by as an entry of another kind, and the repair keeps it.
constexpr u32 kCardDirUnusable = 0xFF;

// The link half of the directory repair, run before the chain checks: every
// first entry (0x51, 0xA1) holds itself; then, first entries in index order,
// each chain holds the entries within its first (block count - 1) links. A
// link that reaches an entry already held (another file's first entry, an
// entry of an earlier chain, or an entry of its own chain) is cut to -1 in
// the cache, so that the block mapping, the read and write, the delete and
// the chain check all end the file there instead of running into another
// file's blocks. A sound directory has no such link and is left unchanged.
// rc holds the port's cache, sp + held the 15 scratch words (the counters);
// t0, t1, t3, t4, t6-t9 are used. A link other than 0-14 ends a chain.
// Straight code of one block: every step holds a new entry, so a chain takes
// at most 15 steps whatever its size word says.
inline void card_repair_links(CPUState* ctx, u32 rc, s32 held, u32 at) {
    using namespace ::psx_kit;
    for (u32 e = 0; e < 15; ++e) {
        lw(ctx, T4, rc, (s32)(32 * e));
        const bool first = ctx->gpr[T4] == 0x51u || ctx->gpr[T4] == 0xA1u;
        addiu(ctx, T0, ZERO, first ? 1 : 0);
        sw(ctx, at, T0, SP, held + 4 * (s32)e);
    }
    for (u32 e = 0; e < 15; ++e) {
        addiu(ctx, T3, rc, (s32)(32 * e));
        lw(ctx, T4, T3, 0);
        if (ctx->gpr[T4] != 0x51u && ctx->gpr[T4] != 0xA1u) continue;
        lw(ctx, T6, T3, 4);
        if ((s32)ctx->gpr[T6] < 0) addiu(ctx, T6, T6, 0x1FFF);
        sra(ctx, T6, T6, 13);
        addiu(ctx, T6, T6, -1);                 // n
        move(ctx, T1, T3);                      // the entry whose link is followed
        lh(ctx, T7, T1, 8);                     // L
        while ((s32)ctx->gpr[T6] > 0 && ctx->gpr[T7] < 15u) {
            sll(ctx, T8, T7, 2);
            addu(ctx, T8, T8, SP);
            lw(ctx, T0, T8, held);
            if (ctx->gpr[T0] != 0) {            // held already: the chain ends here
                addiu(ctx, T0, ZERO, -1);
                sh(ctx, at, T0, T1, 8);
                break;
            }
            addiu(ctx, T0, ZERO, 1);
            sw(ctx, at, T0, T8, held);
            sll(ctx, T9, T7, 5);
            addu(ctx, T1, T9, rc);
            lh(ctx, T7, T1, 8);
            addiu(ctx, T6, T6, -1);
        }
    }
}

// The counting half of the directory repair (the link pass and the chain
// checks have run): every first entry (0x51, 0xA1) counts itself and the
// entries within its first (block count - 1) links; every entry left
// uncounted becomes free (size 0, state 0xA0, link -1; its name stays),
// except an unusable entry (kCardDirUnusable), which stays as it is, and,
// while the port holds an unusable entry, a middle or last entry in use (0x52,
// 0x53): its chain may run through the unusable entry, so its blocks are kept
// from a create. rc holds the port's cache, sp + counters the 15 counter
// words; t0, t2-t4, t6-t9 are used. A link other than 0-14 ends a chain.
// Straight code of one block: the loops are bounded (15 entries; after the
// link pass no chain reaches an entry twice).
inline void card_repair_counts(CPUState* ctx, u32 rc, s32 counters, u32 at) {
    using namespace ::psx_kit;
    move(ctx, T2, ZERO);                        // an unusable entry seen
    for (u32 e = 0; e < 15; ++e) {
        sw(ctx, at, ZERO, SP, counters + 4 * (s32)e);
        lw(ctx, T4, rc, (s32)(32 * e));
        if (ctx->gpr[T4] == kCardDirUnusable) addiu(ctx, T2, ZERO, 1);
    }
    for (u32 e = 0; e < 15; ++e) {
        addiu(ctx, T3, rc, (s32)(32 * e));
        lw(ctx, T4, T3, 0);
        if (ctx->gpr[T4] != 0x51u && ctx->gpr[T4] != 0xA1u) continue;
        addiu(ctx, T0, ZERO, 1);
        sw(ctx, at, T0, SP, counters + 4 * (s32)e);
        lw(ctx, T6, T3, 4);
        if ((s32)ctx->gpr[T6] < 0) addiu(ctx, T6, T6, 0x1FFF);
        sra(ctx, T6, T6, 13);
        addiu(ctx, T6, T6, -1);                 // n
        lh(ctx, T7, T3, 8);                     // L
        while ((s32)ctx->gpr[T6] > 0 && ctx->gpr[T7] < 15u) {
            sll(ctx, T8, T7, 2);
            addu(ctx, T8, T8, SP);
            lw(ctx, T0, T8, counters);
            addiu(ctx, T0, T0, 1);
            sw(ctx, at, T0, T8, counters);
            sll(ctx, T9, T7, 5);
            addu(ctx, T9, T9, rc);
            lh(ctx, T7, T9, 8);
            addiu(ctx, T6, T6, -1);
        }
    }
    for (u32 e = 0; e < 15; ++e) {
        lw(ctx, T0, SP, counters + 4 * (s32)e);
        if (ctx->gpr[T0] != 0) continue;
        addiu(ctx, T3, rc, (s32)(32 * e));
        lw(ctx, T4, T3, 0);
        if (ctx->gpr[T4] == kCardDirUnusable) continue;
        if (ctx->gpr[T2] != 0 && (ctx->gpr[T4] == 0x52u || ctx->gpr[T4] == 0x53u)) continue;
        sw(ctx, at, ZERO, T3, 4);
        addiu(ctx, T0, ZERO, 0xA0);
        sw(ctx, at, T0, T3, 0);
        addiu(ctx, T0, ZERO, -1);
        sh(ctx, at, T0, T3, 8);
    }
}

// A failed directory load of port p (in rp): the 15 cache entries all zero,
// the 20 broken-sector words -1. Straight code of one block.
inline void card_clear_port(CPUState* ctx, u32 rp, u32 at) {
    using namespace ::psx_kit;
    card_cache_offset(ctx, T5, rp, T0);
    addiu(ctx, T5, T5, 0x4E28);
    for (s32 i = 0; i < 15 * 32; i += 4) sw(ctx, at, ZERO, T5, i);
    card_list_offset(ctx, T5, rp, T0);
    addiu(ctx, T5, T5, 0x4C88);
    addiu(ctx, T0, ZERO, -1);
    for (s32 j = 0; j < 20; ++j) sw(ctx, at, T0, T5, 4 * j);
}
