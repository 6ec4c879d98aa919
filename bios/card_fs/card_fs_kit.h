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
