// The test backend: hand-written translated game and BIOS functions written
// with the authoring kit, and the BIOS backend record that runs them.
#include "guest_test_env.h"
#include "runtime/dispatch/translation_sets.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/translated_kit.h"
#include "test_bios_dispatch.h"
#include "test_game_dispatch.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Caller: v0 = callee(5) + BIOS A0 function 0x44 result.
PSX_GAME_FUNCTION(80010000) {
    PSX_GAME_ENTRY(80010000) {
        PSX_RESUME_AT(80010010);
        PSX_RESUME_AT(8001001C);
        PSX_RESUME_DEFAULT(80010000);
    }
    PSX_BLOCK(80010000, 4);
    addiu(ctx, SP, SP, -24);          // 80010000
    sw(ctx, 0x80010004, RA, SP, 20);  // 80010004
    jal(ctx, 0x80010008);             // 80010008 jal 0x80010100
    li(ctx, A0, 5);                   // 8001000C
    PSX_CALL(0x80010100);
PSX_LABEL(80010010):
    PSX_BLOCK(80010010, 3);
    sw(ctx, 0x80010010, V0, SP, 16);  // 80010010
    jal(ctx, 0x80010014);             // 80010014 jal 0x800000A0
    li(ctx, T1, 0x44);                // 80010018
    PSX_CALL(0x800000A0);
PSX_LABEL(8001001C):
    PSX_BLOCK(8001001C, 5);
    lw(ctx, T0, SP, 16);              // 8001001C
    lw(ctx, RA, SP, 20);              // 80010020
    addu(ctx, V0, V0, T0);            // 80010024
    {
        u32 t = jr(ctx, RA);          // 80010028
        addiu(ctx, SP, SP, 24);       // 8001002C
        PSX_JUMP_TO(t);
    }
}

// Callee: v0 = a0 + 1.
PSX_GAME_FUNCTION(80010100) {
    psx_kit::enter_game(ctx, 0x80010100u);
    PSX_BLOCK(80010100, 2);
    u32 t = jr(ctx, RA);    // 80010100
    addiu(ctx, V0, A0, 1);  // 80010104
    PSX_JUMP_TO(t);
}

// Counts t0 up to a0 (t2 = 1 on the entry path); label 8001021C sets t2 = 2.
PSX_GAME_FUNCTION(80010200) {
    PSX_GAME_ENTRY(80010200) {
        PSX_RESUME_AT(8001021C);
        PSX_RESUME_DEFAULT(80010200);
    }
    PSX_BLOCK(80010200, 2);
    li(ctx, T2, 1);  // 80010200
    li(ctx, T0, 0);  // 80010204
PSX_LABEL(80010208):
    PSX_BLOCK(80010208, 3);
    addiu(ctx, T0, T0, 1);  // 80010208
    {
        bool t = bne(ctx, T0, A0);  // 8001020C
        nop(ctx);                   // 80010210
        PSX_BRANCH(t, 80010208, 0x80010214);
    }
    PSX_BLOCK(80010214, 2);
    {
        u32 t = jr(ctx, RA);  // 80010214
        nop(ctx);             // 80010218
        PSX_JUMP_TO(t);
    }
PSX_LABEL(8001021C):
    PSX_BLOCK(8001021C, 3);
    li(ctx, T2, 2);  // 8001021C
    {
        u32 t = jr(ctx, RA);  // 80010220
        nop(ctx);             // 80010224
        PSX_JUMP_TO(t);
    }
}

// Two entries over one body: t3 = the entry taken; both return through 80010308.
PSX_ALIAS_BODY(80010300) {
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80010308);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80010300);
        PSX_BODY_ENTRY_AT(80010310);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80010300):
    PSX_BLOCK(80010300, 4);
    li(ctx, T3, 0x300);  // 80010300
    li(ctx, T4, 1);      // 80010304
PSX_LABEL(80010308):
    {
        u32 t = jr(ctx, RA);  // 80010308
        nop(ctx);             // 8001030C
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80010310):
    PSX_BLOCK(80010310, 3);
    li(ctx, T3, 0x310);  // 80010310
    j(ctx);              // 80010314 j 0x80010308
    nop(ctx);            // 80010318
    PSX_GOTO(80010308);
}

// Straight fall-through into the next function.
PSX_GAME_FUNCTION(80010500) {
    psx_kit::enter_game(ctx, 0x80010500u);
    PSX_BLOCK(80010500, 4);
    li(ctx, T5, 5);          // 80010500
    addiu(ctx, T5, T5, 1);   // 80010504
    nop(ctx);                // 80010508
    nop(ctx);                // 8001050C
    PSX_FALLTHROUGH_GAME(80010510);
}

PSX_GAME_FUNCTION(80010510) {
    psx_kit::enter_game(ctx, 0x80010510u);
    guest_test::g_probe.nested_defer = g_psx_cyc_bb_defer;
    guest_test::g_probe.nested_batch = g_psx_cyc_batch;
    PSX_BLOCK(80010510, 3);
    li(ctx, T6, 6);  // 80010510
    {
        u32 t = jr(ctx, RA);  // 80010514
        nop(ctx);             // 80010518
        PSX_JUMP_TO(t);
    }
}

// The delay slot of a JAL copies the link register to t1.
PSX_GAME_FUNCTION(80010600) {
    PSX_GAME_ENTRY(80010600) {
        PSX_RESUME_AT(80010608);
        PSX_RESUME_DEFAULT(80010600);
    }
    PSX_BLOCK(80010600, 2);
    jal(ctx, 0x80010600);  // 80010600 jal 0x80010100
    move(ctx, T1, RA);     // 80010604
    PSX_CALL(0x80010100);
PSX_LABEL(80010608):
    PSX_BLOCK(80010608, 1);
    nop(ctx);  // 80010608: the routine ends here with nothing left to run
    PSX_LEAVE();
}

// A jump to address 0: jr zero.
PSX_GAME_FUNCTION(80010700) {
    psx_kit::enter_game(ctx, 0x80010700u);
    PSX_BLOCK(80010700, 2);
    u32 t = jr(ctx, ZERO);  // 80010700
    nop(ctx);               // 80010704
    PSX_JUMP_TO(t);
}

// A word that is no valid instruction at 0x80012344.
PSX_GAME_FUNCTION(80012340) {
    psx_kit::enter_game(ctx, 0x80012340u);
    PSX_BLOCK(80012340, 2);
    li(ctx, T7, 1);  // 80012340
    PSX_RESERVED_INSTRUCTION(0x80012344u);
}

// --- BIOS set ------------------------------------------------------------

// A0 function: v0 = t1 * 2.
PSX_BIOS_FUNCTION(1FC00100) {
    ::psx_kit::enter_bios(ctx, 0x1FC00100u);
    guest_test::g_probe.cycles_at_a0_target = psx_get_cycle_count();
    PSX_BIOS_BLOCK(BFC00100, 2);
    u32 t = jr(ctx, RA);   // BFC00100
    addu(ctx, V0, T1, T1); // BFC00104
    PSX_JUMP_TO(t);
}

// Exception vector with BEV set: notes the exception and ends the handler.
PSX_BIOS_FUNCTION(1FC00180) {
    ::psx_kit::enter_bios(ctx, 0x1FC00180u);
    PSX_BIOS_BLOCK(BFC00180, 1);
    guest_test::g_probe.exc_epc = ctx->cop0[PSX_COP0_EPC];
    guest_test::g_probe.exc_cause = ctx->cop0[PSX_COP0_CAUSE];
    guest_test::g_probe.exc_sr = ctx->cop0[PSX_COP0_SR];
    ++guest_test::g_probe.exception_runs;
    nop(ctx);
    PSX_LEAVE();  // nothing left to run: the nested dispatch ends
}

// Kernel function at RAM 0x540: v0 = callee(41) + 100, resuming at RAM 0x54C
// through its ROM-form label.
PSX_BIOS_FUNCTION(00000540) {
    PSX_BIOS_ENTRY(00000540) {
        PSX_RESUME_AT(BFC1E520);
        PSX_BIOS_RESUME_DEFAULT();
    }
    ++guest_test::g_probe.kernel_runs;
    PSX_BIOS_BLOCK(80000540, 3);
    move(ctx, K1, RA);     // 80000540
    jal(ctx, 0x80000544);  // 80000544 jal 0x80010100
    li(ctx, A0, 41);       // 80000548
    PSX_CALL(0x80010100);
PSX_LABEL(BFC1E520):
    PSX_BIOS_BLOCK(8000054C, 3);
    move(ctx, RA, K1);  // 8000054C
    {
        u32 t = jr(ctx, RA);          // 80000550
        addiu(ctx, V0, V0, 100);      // 80000554
        PSX_JUMP_TO(t);
    }
}

// Boot shell entry: marks that it ran.
PSX_BIOS_FUNCTION(1FC0A500) {
    ::psx_kit::enter_bios(ctx, 0x1FC0A500u);
    ++guest_test::g_probe.shell_runs;
    PSX_BIOS_BLOCK(80030000, 2);
    u32 t = jr(ctx, RA);
    nop(ctx);
    PSX_JUMP_TO(t);
}

namespace {

void test_dispatch(CPUState* ctx, u32 target) { psx_dispatch_impl(ctx, target, 0); }
void test_dispatch_call(CPUState* ctx, u32 target, u32 ret) { psx_dispatch_impl(ctx, target, ret); }

const PsxBiosImage k_test_image = {0x500, 0x4BA0, 0x1E4D4, 0x30000, 0, 0x80000, 0x12345678, 0, "", "TESTBIOS", 1};

}  // namespace

extern "C" {
extern const PsxBiosBackend test_bios_backend;
const PsxBiosBackend test_bios_backend = {&k_test_image, test_dispatch, test_dispatch_call, nullptr, 0, nullptr, 0};
// This program's built-in backend. Its anchor has the name of the BIOS
// library's, so a link line that names that anchor keeps this one.
extern const bool g_psx_bios_builtin_registered;
const bool g_psx_bios_builtin_registered = psx_bios_register_builtin(&test_bios_backend);
}

namespace guest_test {
void install_test_backend() { psx_bios_activate(&test_bios_backend); }
}  // namespace guest_test
