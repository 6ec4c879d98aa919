#include "bench_guest.h"

#include <cstdlib>
#include <cstring>

#include "bench_game_dispatch.h"
#include "runtime/dispatch/translation_sets.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/memory/memory.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/cpu/cpu_step.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Caller: s0 times { jal callee }, then return through the saved link.
PSX_GAME_FUNCTION(80010000) {
    PSX_GAME_ENTRY(80010000) {
        PSX_RESUME_AT(8001000C);
        PSX_RESUME_DEFAULT(80010000);
    }
    PSX_BLOCK(80010000, 1);
    move(ctx, S1, RA);            // 80010000
PSX_LABEL(80010004):
    PSX_BLOCK(80010004, 2);
    jal(ctx, 0x80010004);         // 80010004 jal 0x80010100
    addiu(ctx, S0, S0, -1);       // 80010008
    PSX_CALL(0x80010100);
PSX_LABEL(8001000C):
    PSX_BLOCK(8001000C, 2);
    {
        bool t = bne(ctx, S0, ZERO);  // 8001000C
        nop(ctx);                     // 80010010
        PSX_BRANCH(t, 80010004, 0x80010014);
    }
    PSX_BLOCK(80010014, 2);
    {
        u32 t = jr(ctx, S1);  // 80010014
        nop(ctx);             // 80010018
        PSX_JUMP_TO(t);
    }
}

// Callee: v0 = a0 + 1.
PSX_GAME_FUNCTION(80010100) {
    psx_kit::enter_game(ctx, 0x80010100u);
    PSX_BLOCK(80010100, 2);
    u32 t = jr(ctx, RA);
    addiu(ctx, V0, A0, 1);
    PSX_JUMP_TO(t);
}

namespace {

u32 read32(u32 a) {
    u32 v;
    std::memcpy(&v, g_psx_ram + (a & g_psx_ram_mask), 4);
    return v;
}
void write32(u32 a, u32 v) { std::memcpy(g_psx_ram + (a & g_psx_ram_mask), &v, 4); }
u32 read16(u32 a) {
    u16 v;
    std::memcpy(&v, g_psx_ram + (a & g_psx_ram_mask), 2);
    return v;
}
void write16(u32 a, u32 v) {
    u16 h = (u16)v;
    std::memcpy(g_psx_ram + (a & g_psx_ram_mask), &h, 2);
}
u32 read8(u32 a) { return g_psx_ram[a & g_psx_ram_mask]; }
void write8(u32 a, u32 v) { g_psx_ram[a & g_psx_ram_mask] = (u8)v; }

void dispatch(CPUState* ctx, u32 target) { psx_dispatch_impl(ctx, target, 0); }
void dispatch_call(CPUState* ctx, u32 target, u32 ret) { psx_dispatch_impl(ctx, target, ret); }
const PsxBiosImage k_image = {0x500, 0x4BA0, 0x1E4D4, 0x30000, 0, 0x80000, 0, 0, "", "BENCH", 1};

}  // namespace

extern "C" {
extern const PsxBiosBackend bench_backend;
const PsxBiosBackend bench_backend = {&k_image, dispatch, dispatch_call, nullptr, 0, nullptr, 0};
// This program's built-in backend. Its anchor has the name of the BIOS
// library's, so a link line that names that anchor keeps this one.
extern const bool g_psx_bios_builtin_registered;
const bool g_psx_bios_builtin_registered = psx_bios_register_builtin(&bench_backend);
}

namespace bench_guest {

void init(CPUState& ctx) {
    setenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH", "0", 1);
    ctx = CPUState{};
    ctx.load_pending = 32;
    ctx.read32 = read32;
    ctx.write32 = write32;
    ctx.read16 = read16;
    ctx.write16 = write16;
    ctx.read8 = read8;
    ctx.write8 = write8;
    psx_bios_activate(&bench_backend);
    // A program's first load reads the load-delay switch, and the kit's plain
    // charges wait for it; this guest makes no load, so it is read here as in
    // a run of any real program.
    psx_load_delay_enabled();
    // The reference text of the set (zeros, like the fresh RAM): without it the
    // text guard keeps translated game code off and the text is interpreted.
    static u8 text_image[0x2400];
    dirty_ram_register_text_image(0x10000, text_image, sizeof text_image);
    // Jump stub at 0x80020000: j 0x80010100 ; nop
    write32(0x20000, 0x08000000u | ((0x80010100u >> 2) & 0x3FFFFFFu));
    write32(0x20004, 0);
}

void call_round_trips(CPUState& ctx, u32 n) {
    ctx.gpr[S0] = n;
    ctx.gpr[RA] = 0;
    psx_dispatch(&ctx, 0x80010000);
}

void dispatch_unknown(CPUState& ctx) {
    ctx.gpr[RA] = 0;
    // Expansion region: no table row, no RAM and no game text, so every try of
    // the chain misses and the target reaches the unknown-target handling. (A
    // game-text address without a row would be interpreted instead.)
    psx_dispatch(&ctx, 0x9F000000);
}

void dispatch_via_stub(CPUState& ctx) {
    ctx.gpr[RA] = 0;
    psx_dispatch(&ctx, 0x80020000);
}

}  // namespace bench_guest
