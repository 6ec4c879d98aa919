// The game's one-time initialisation (controllers, heap, settings-record
// defaults, CD library, display and frame buffers, sound volumes; the heap
// and the pools released again at the end), and the settings-record defaults
// with the choice of the data-name prefix and suffix and the extra data file.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

// Brings the machine up in a fixed sequence of guest calls and fills the settings record that
// later steps of the same sequence read. Initialisation reaches the defaults through 800183B8,
// which loads the record pointer from GP+0x120 and falls through into 800183BC. The defaults must
// run after the first heap reset, because they ask for the free heap total, and before the screen
// position and sound volumes are read back from the record. All state that outlives a call sits in
// guest registers or guest memory, since a routine is left at each PSX_CALL and continues at the
// label that follows.
PSX_CPS_UNIT_GAME

// Initialisation. Frame 32: s0 sp+16 (the settings record), ra sp+24.
PSX_GAME_ROUTINE(800181F0, 0x1B4) {
    // Each PSX_LABEL in the body needs its entry here, whether it is a call's return point or a
    // branch target. A return point is the jal address plus 8: the jal at 800181FC comes back at
    // 80018204.
    PSX_GAME_ENTRY(800181F0) {
        PSX_RESUME_AT(80018204);
        PSX_RESUME_AT(8001820C);
        PSX_RESUME_AT(80018214);
        PSX_RESUME_AT(80018220);
        PSX_RESUME_AT(80018228);
        PSX_RESUME_AT(80018230);
        PSX_RESUME_AT(8001823C);
        PSX_RESUME_AT(80018244);
        PSX_RESUME_AT(80018254);
        PSX_RESUME_AT(8001825C);
        PSX_RESUME_AT(80018264);
        PSX_RESUME_AT(8001826C);
        PSX_RESUME_AT(8001829C);
        PSX_RESUME_AT(800182A8);
        PSX_RESUME_AT(800182CC);
        PSX_RESUME_AT(800182D4);
        PSX_RESUME_AT(800182DC);
        PSX_RESUME_AT(800182E4);
        PSX_RESUME_AT(800182FC);
        PSX_RESUME_AT(8001830C);
        PSX_RESUME_AT(80018314);
        PSX_RESUME_AT(8001832C);
        PSX_RESUME_AT(80018334);
        PSX_RESUME_AT(80018340);
        PSX_RESUME_AT(80018358);
        PSX_RESUME_AT(80018380);
        PSX_RESUME_AT(80018388);
        PSX_RESUME_AT(80018390);
        PSX_RESUME_DEFAULT(800181F0);
    }
    PSX_BLOCK(800181F0, 5);
    addiu(ctx, SP, SP, -0x20);
    // The constant given to a store or jal is that instruction's own guest address, and the number
    // in PSX_BLOCK counts the block's instructions, here five from 800181F0 to 80018200. Adding or
    // removing an instruction means adjusting both.
    sw(ctx, 0x800181F4u, S0, SP, 0x10);
    sw(ctx, 0x800181F8u, RA, SP, 0x18);
    jal(ctx, 0x800181FCu);
    nop(ctx);
    PSX_CALL(0x8001205Cu);
PSX_LABEL(80018204):
    PSX_BLOCK(80018204, 2);
    // The instruction between jal and PSX_CALL is the delay slot: it takes effect before the
    // callee starts, so an argument set there arrives in time. Moving it below PSX_CALL would hand
    // the callee the old A0.
    jal(ctx, 0x80018204u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80029018u);                          // vertical blank
PSX_LABEL(8001820C):
    PSX_BLOCK(8001820C, 2);
    // The display stays off from here until the call with A0 = 1 at 800182DC, so the record set-up
    // and the clearing of VRAM in between are not shown.
    jal(ctx, 0x8001820Cu);
    move(ctx, A0, ZERO);
    PSX_CALL(0x8002AB8Cu);                          // display off
PSX_LABEL(80018214):
    PSX_BLOCK(80018214, 3);
    lw(ctx, A0, GP, 0x120);
    jal(ctx, 0x80018218u);
    addiu(ctx, A1, ZERO, 1);
    PSX_CALL(0x8001319Cu);                          // controller block in the record
PSX_LABEL(80018220):
    PSX_BLOCK(80018220, 2);
    jal(ctx, 0x80018220u);
    nop(ctx);
    PSX_CALL(0x8001322Cu);
PSX_LABEL(80018228):
    PSX_BLOCK(80018228, 2);
    // Has to precede the defaults at 800183B8, which store the free heap total in GP+0x13C; taken
    // before this reset, that figure would describe the old heap.
    jal(ctx, 0x80018228u);
    nop(ctx);
    PSX_CALL(0x80013778u);                          // heap reset
PSX_LABEL(80018230):
    PSX_BLOCK(80018230, 3);
    sw(ctx, 0x80018230u, ZERO, GP, 0xEC);           // frame_buffers_ready
    jal(ctx, 0x80018234u);
    nop(ctx);
    PSX_CALL(0x800183B8u);                          // settings-record defaults
PSX_LABEL(8001823C):
    PSX_BLOCK(8001823C, 2);
    jal(ctx, 0x8001823Cu);
    nop(ctx);
    PSX_CALL(0x8002ECA8u);                          // CD library reset
PSX_LABEL(80018244):
    PSX_BLOCK(80018244, 4);
    // These two words are cleared after both CD library resets, here and at 800182FC, and the same
    // two calls with A0 = 0 follow each time. Keep the two sequences in step.
    sw(ctx, 0x80018244u, ZERO, GP, 0xA8);
    sw(ctx, 0x80018248u, ZERO, GP, 0x60);
    jal(ctx, 0x8001824Cu);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80031D88u);
PSX_LABEL(80018254):
    PSX_BLOCK(80018254, 2);
    jal(ctx, 0x80018254u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80031DC8u);
PSX_LABEL(8001825C):
    PSX_BLOCK(8001825C, 2);
    jal(ctx, 0x8001825Cu);
    nop(ctx);
    PSX_CALL(0x800187ECu);                          // start-up packet limits
PSX_LABEL(80018264):
    PSX_BLOCK(80018264, 2);
    jal(ctx, 0x80018264u);
    nop(ctx);
    PSX_CALL(0x80011648u);                          // display set-up
PSX_LABEL(8001826C):
    PSX_BLOCK(8001826C, 12);
    // Selects one of two adjacent 0xA0-byte records at 800828C0: parity * 128 + parity * 32 is
    // parity * 160. Parity 0 gives 800828C0 and parity 1 gives 80082960, the two addresses passed
    // to 8001218C below. A parity other than 0 or 1 would point outside the pair.
    lui(ctx, V0, 0x8008);
    lh(ctx, V0, V0, -0x066A);                       // frame_parity
    lui(ctx, V1, 0x8008);
    addiu(ctx, V1, V1, 0x28C0);
    sll(ctx, A1, V0, 7);
    sll(ctx, A0, V0, 5);
    addu(ctx, A0, A0, A1);
    addu(ctx, V1, V1, A0);
    sw(ctx, 0x8001828Cu, V1, GP, 0x138);            // cur_frame_buffers
    lui(ctx, A0, 0x8008);
    jal(ctx, 0x80018294u);
    addiu(ctx, A0, A0, 0x28C0);
    PSX_CALL(0x8001218Cu);
PSX_LABEL(8001829C):
    PSX_BLOCK(8001829C, 3);
    lui(ctx, A0, 0x8008);
    jal(ctx, 0x800182A0u);
    addiu(ctx, A0, A0, 0x2960);
    PSX_CALL(0x8001218Cu);
PSX_LABEL(800182A8):
    PSX_BLOCK(800182A8, 9);
    // The record pointer is fetched afresh from GP+0x120 rather than carried over from the
    // defaults routine, which restores the caller's S0 on return. The nop covers the load delay:
    // S0 may not be used in the instruction right after its lw.
    lw(ctx, S0, GP, 0x120);
    nop(ctx);
    // Reads back the position the defaults stored at +0x158 and +0x15A: 12 and 30 when the choice
    // at +0xD4 is zero, otherwise 4 and 10.
    lhu(ctx, V0, S0, 0x158);
    lhu(ctx, V1, S0, 0x15A);
    lui(ctx, AT, 0x8008);
    sh(ctx, 0x800182BCu, V0, AT, -0x0668);          // screen_x
    sh(ctx, 0x800182C0u, V1, AT, -0x0666);          // screen_y
    jal(ctx, 0x800182C4u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80029018u);
PSX_LABEL(800182CC):
    PSX_BLOCK(800182CC, 2);
    jal(ctx, 0x800182CCu);
    nop(ctx);
    PSX_CALL(0x80011E68u);                          // VRAM cleared
PSX_LABEL(800182D4):
    PSX_BLOCK(800182D4, 2);
    jal(ctx, 0x800182D4u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80029018u);
PSX_LABEL(800182DC):
    PSX_BLOCK(800182DC, 2);
    jal(ctx, 0x800182DCu);
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(0x8002AB8Cu);                          // display on
PSX_LABEL(800182E4):
    PSX_BLOCK(800182E4, 6);
    addiu(ctx, V0, ZERO, 1);
    sh(ctx, 0x800182E8u, V0, GP, 0x104);            // init_flag
    sh(ctx, 0x800182ECu, ZERO, GP, 0x134);          // cd_volume
    sh(ctx, 0x800182F0u, ZERO, GP, 0xB6);           // sfx_volume
    jal(ctx, 0x800182F4u);
    nop(ctx);
    PSX_CALL(0x8002ECA8u);                          // CD library reset again
PSX_LABEL(800182FC):
    PSX_BLOCK(800182FC, 4);
    sw(ctx, 0x800182FCu, ZERO, GP, 0xA8);
    sw(ctx, 0x80018300u, ZERO, GP, 0x60);
    jal(ctx, 0x80018304u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80031D88u);
PSX_LABEL(8001830C):
    PSX_BLOCK(8001830C, 2);
    jal(ctx, 0x8001830Cu);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80031DC8u);
PSX_LABEL(80018314):
    PSX_BLOCK(80018314, 6);
    lw(ctx, S0, GP, 0x120);
    nop(ctx);
    // The defaults routine writes neither this switch nor the word at +0xEC passed below, so both
    // keep what the record held before. Zero skips the call entirely.
    lh(ctx, V0, S0, 0x1D4);                         // CD-audio switch
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80018334, 0x8001832Cu);
    }
PSX_LABEL(8001832C):
    PSX_BLOCK(8001832C, 2);
    jal(ctx, 0x8001832Cu);
    lw(ctx, A0, S0, 0xEC);
    PSX_CALL(0x80014D08u);                          // table of contents
PSX_LABEL(80018334):
    PSX_BLOCK(80018334, 3);
    sh(ctx, 0x80018334u, ZERO, GP, 0x124);          // sound_volume
    jal(ctx, 0x80018338u);
    nop(ctx);
    PSX_CALL(0x80013F84u);
PSX_LABEL(80018340):
    PSX_BLOCK(80018340, 6);
    // Passes the stored volumes, 80 and 100 after the defaults, with zero third and fourth
    // arguments; A3 is cleared in the delay slot.
    lw(ctx, S0, GP, 0x120);
    move(ctx, A2, ZERO);
    lh(ctx, A0, S0, 0x154);
    lh(ctx, A1, S0, 0x156);
    jal(ctx, 0x80018350u);
    move(ctx, A3, ZERO);
    PSX_CALL(0x80014558u);                          // sound manager set-up
PSX_LABEL(80018358):
    PSX_BLOCK(80018358, 10);
    // Offsets 0x19 to 0x1B are the three colour bytes of the first record; 0xB9 to 0xBB are the
    // same bytes 0xA0 further on, in the second. Both must be set before the clear at 80018380,
    // and a change to the record size has to be carried into these offsets too.
    lui(ctx, V0, 0x8008);
    addiu(ctx, V0, V0, 0x28C0);
    sb(ctx, 0x80018360u, ZERO, V0, 0xB9);           // background colours black
    sb(ctx, 0x80018364u, ZERO, V0, 0x19);
    sb(ctx, 0x80018368u, ZERO, V0, 0xBA);
    sb(ctx, 0x8001836Cu, ZERO, V0, 0x1A);
    sb(ctx, 0x80018370u, ZERO, V0, 0xBB);
    sb(ctx, 0x80018374u, ZERO, V0, 0x1B);
    jal(ctx, 0x80018378u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80029018u);
PSX_LABEL(80018380):
    PSX_BLOCK(80018380, 2);
    jal(ctx, 0x80018380u);
    nop(ctx);
    PSX_CALL(0x80011E68u);
PSX_LABEL(80018388):
    PSX_BLOCK(80018388, 2);
    jal(ctx, 0x80018388u);
    nop(ctx);
    PSX_CALL(0x80013778u);                          // heap reset: the pools go too
PSX_LABEL(80018390):
    PSX_BLOCK(80018390, 5);
    // Cleared a second time because the heap has just been reset again, so the flag returns to the
    // value it had after the first reset.
    sw(ctx, 0x80018390u, ZERO, GP, 0xEC);
    lw(ctx, RA, SP, 0x18);
    // S0 and RA are reloaded while SP still points at the frame; the delay slot of jr then frees
    // the 32 bytes. Releasing the frame earlier would shift both offsets.
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

// Entry of the defaults: a0 = setup_record_ptr.
PSX_GAME_ROUTINE(800183B8, 0x4) {
    PSX_GAME_ENTRY(800183B8) { PSX_RESUME_DEFAULT(800183B8); }
    PSX_BLOCK(800183B8, 1);
    // A caller may also enter at 800183BC with its own A0. That record then receives only the
    // volumes and the screen position, because everything after them goes through the pointer in
    // GP+0x120.
    lw(ctx, A0, GP, 0x120);
    PSX_FALLTHROUGH_GAME(800183BC);
}

// Defaults of the settings record a0 (later accesses through
// setup_record_ptr). Frame 32: s0 sp+16, ra sp+24.
PSX_GAME_ROUTINE(800183BC, 0x2D4) {
    PSX_GAME_ENTRY(800183BC) {
        PSX_RESUME_AT(800183F0);
        PSX_RESUME_AT(800183F8);
        PSX_RESUME_AT(80018410);
        PSX_RESUME_AT(80018420);
        PSX_RESUME_AT(80018434);
        PSX_RESUME_AT(80018444);
        PSX_RESUME_AT(80018454);
        PSX_RESUME_AT(80018470);
        PSX_RESUME_AT(8001848C);
        PSX_RESUME_AT(800184A0);
        PSX_RESUME_AT(800184AC);
        PSX_RESUME_AT(800184BC);
        PSX_RESUME_AT(800184CC);
        PSX_RESUME_AT(800184D8);
        PSX_RESUME_AT(80018528);
        PSX_RESUME_AT(80018558);
        PSX_RESUME_AT(8001857C);
        PSX_RESUME_AT(8001858C);
        PSX_RESUME_AT(8001859C);
        PSX_RESUME_AT(80018660);
        PSX_RESUME_AT(80018680);
        PSX_RESUME_DEFAULT(800183BC);
    }
    PSX_BLOCK(800183BC, 13);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x800183C0u, S0, SP, 0x10);
    sw(ctx, 0x800183C4u, RA, SP, 0x18);
    sh(ctx, 0x800183C8u, ZERO, GP, 0x178);          // display_x_factor
    sh(ctx, 0x800183CCu, ZERO, GP, 0x58);           // display_x_step
    addiu(ctx, V0, ZERO, 80);
    sh(ctx, 0x800183D4u, V0, A0, 0x154);            // sound-effect volume
    addiu(ctx, V0, ZERO, 100);
    sh(ctx, 0x800183DCu, V0, A0, 0x156);            // CD-audio volume
    lw(ctx, V0, A0, 0xD4);                          // screen-position choice
    // Loads the first of the default pair 12, 30. The second is set in the branch's delay slot and
    // so on both paths; the fall-through block then replaces both with 4 and 10.
    addiu(ctx, V1, ZERO, 12);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, T0, ZERO, 30);
        PSX_BRANCH(t, 800183F8, 0x800183F0u);
    }
PSX_LABEL(800183F0):
    PSX_BLOCK(800183F0, 2);
    addiu(ctx, V1, ZERO, 4);
    addiu(ctx, T0, ZERO, 10);
PSX_LABEL(800183F8):
    PSX_BLOCK(800183F8, 6);
    sh(ctx, 0x800183F8u, V1, A0, 0x158);
    sh(ctx, 0x800183FCu, T0, A0, 0x15A);
    // A non-zero mode takes the host strings, zero the CD ones. From here A0 is reloaded from
    // GP+0x120, so the record passed in is no longer used.
    lw(ctx, V0, GP, 0x180);                         // host_path_mode
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80018434, 0x80018410u);
    }
PSX_LABEL(80018410):
    PSX_BLOCK(80018410, 4);                         // host: its prefix, no suffix
    lw(ctx, A0, GP, 0x120);
    addiu(ctx, A1, GP, 0x10);
    jal(ctx, 0x80018418u);
    addiu(ctx, A0, A0, 0x10C);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80018420):
    PSX_BLOCK(80018420, 5);
    // Writes zero to both suffix bytes, making the suffix an empty string. The second store is the
    // delay slot of the jump and still happens before control moves to 80018454.
    lw(ctx, V0, GP, 0x120);
    nop(ctx);
    sb(ctx, 0x80018428u, ZERO, V0, 0x11C);
    j(ctx);
    sb(ctx, 0x80018430u, ZERO, V0, 0x11D);
    PSX_GOTO(80018454);
PSX_LABEL(80018434):
    PSX_BLOCK(80018434, 4);                         // CD: prefix and suffix
    lw(ctx, A0, GP, 0x120);
    addiu(ctx, A1, GP, 0x14);
    jal(ctx, 0x8001843Cu);
    addiu(ctx, A0, A0, 0x10C);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80018444):
    PSX_BLOCK(80018444, 4);
    lw(ctx, A0, GP, 0x120);
    addiu(ctx, A1, GP, 0x18);
    jal(ctx, 0x8001844Cu);
    addiu(ctx, A0, A0, 0x11C);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80018454):
    PSX_BLOCK(80018454, 7);
    lw(ctx, V0, GP, 0x120);
    nop(ctx);
    // Both paths meet here. With the terminator at +0x11E, the suffix occupies +0x11C and +0x11D
    // at most, whatever the string copied there was.
    sb(ctx, 0x8001845Cu, ZERO, V0, 0x11E);          // at most 2 suffix characters
    lw(ctx, V0, GP, 0xF4);                          // load_extra_file
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800184D8, 0x80018470u);
    }
PSX_LABEL(80018470):
    PSX_BLOCK(80018470, 7);                         // the extra file's path and name
    // The path is built at +0x124 from the prefix at +0x10C and the suffix at +0x11C as they stand
    // now. This must come before 800184AC, which overwrites both; S0 keeps the record address for
    // the next call, which takes +0x124 as its input.
    lw(ctx, S0, GP, 0x120);
    lui(ctx, A1, 0x8008);
    addiu(ctx, A1, A1, -0x590C);
    addiu(ctx, A0, S0, 0x124);
    addiu(ctx, A2, S0, 0x10C);
    jal(ctx, 0x80018484u);
    addiu(ctx, A3, S0, 0x11C);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(8001848C):
    PSX_BLOCK(8001848C, 5);
    lui(ctx, A0, 0x8008);
    addiu(ctx, A0, A0, -0x06E0);
    addiu(ctx, A1, GP, 0x1C);
    jal(ctx, 0x80018498u);
    addiu(ctx, A2, S0, 0x124);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(800184A0):
    PSX_BLOCK(800184A0, 3);
    lui(ctx, A0, 0x8008);
    jal(ctx, 0x800184A4u);
    addiu(ctx, A0, A0, -0x06E0);
    PSX_CALL(0x80010698u);                          // loaded into extra_file_data
PSX_LABEL(800184AC):
    PSX_BLOCK(800184AC, 4);                         // the CD-path prefix and the second suffix
    // After the extra file is loaded, the prefix is the CD one even if host mode chose another
    // above, and the suffix comes from GP+0x20. Names built later from the record therefore differ
    // from the one just used.
    lw(ctx, A0, GP, 0x120);
    addiu(ctx, A1, GP, 0x14);
    jal(ctx, 0x800184B4u);
    addiu(ctx, A0, A0, 0x10C);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(800184BC):
    PSX_BLOCK(800184BC, 4);
    lw(ctx, A0, GP, 0x120);
    addiu(ctx, A1, GP, 0x20);
    jal(ctx, 0x800184C4u);
    addiu(ctx, A0, A0, 0x11C);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(800184CC):
    PSX_BLOCK(800184CC, 3);
    lw(ctx, V0, GP, 0x120);
    nop(ctx);
    sb(ctx, 0x800184D4u, ZERO, V0, 0x11E);
PSX_LABEL(800184D8):
    PSX_BLOCK(800184D8, 20);                        // the file record copied
    // Six words, 24 bytes, go from 8007BDE8 to +0xF0 through +0x107, directly below the pointer
    // stored at +0x108. All six are loaded before the first store, so T1 to T6 must stay untouched
    // in between.
    lw(ctx, V0, GP, 0x120);
    lui(ctx, V1, 0x8008);
    addiu(ctx, V1, V1, -0x0148);
    sw(ctx, 0x800184E4u, V1, V0, 0x108);
    lui(ctx, T0, 0x8008);
    addiu(ctx, T0, T0, -0x4218);
    lw(ctx, T1, T0, 0x00);
    lw(ctx, T2, T0, 0x04);
    lw(ctx, T3, T0, 0x08);
    lw(ctx, T4, T0, 0x0C);
    lw(ctx, T5, T0, 0x10);
    lw(ctx, T6, T0, 0x14);
    sw(ctx, 0x80018508u, T1, V0, 0xF0);
    sw(ctx, 0x8001850Cu, T2, V0, 0xF4);
    sw(ctx, 0x80018510u, T3, V0, 0xF8);
    sw(ctx, 0x80018514u, T4, V0, 0xFC);
    sw(ctx, 0x80018518u, T5, V0, 0x100);
    sw(ctx, 0x8001851Cu, T6, V0, 0x104);
    jal(ctx, 0x80018520u);
    nop(ctx);
    PSX_CALL(0x80013A9Cu);                          // free heap total
PSX_LABEL(80018528):
    PSX_BLOCK(80018528, 12);
    // V0 still holds the result of the call at this point and is reused by the next instruction,
    // so this store has to come first.
    sw(ctx, 0x80018528u, V0, GP, 0x13C);
    addiu(ctx, V0, ZERO, 0x100);
    sh(ctx, 0x80018530u, V0, GP, 0x140);            // proj_distance
    lui(ctx, A0, 0x8008);
    addiu(ctx, A0, A0, 0x2A00);                     // tilt_angles
    // 0x400 is a quarter turn where 4096 units make a full one, so the matrix built from these
    // angles is a 90 degree rotation about the first axis.
    addiu(ctx, V0, ZERO, 0x400);
    sh(ctx, 0x80018540u, V0, A0, 0);
    sh(ctx, 0x80018544u, ZERO, A0, 2);
    sh(ctx, 0x80018548u, ZERO, A0, 4);
    lui(ctx, A1, 0x8008);
    jal(ctx, 0x80018550u);
    addiu(ctx, A1, A1, -0x0CB8);                    // tilt_matrix
    PSX_CALL(0x8002E558u);
PSX_LABEL(80018558):
    PSX_BLOCK(80018558, 9);
    // One zero angle triple serves three calls, giving three unrotated matrices. S0 keeps its
    // address because A0 need not survive a call.
    lui(ctx, S0, 0x8008);
    addiu(ctx, S0, S0, -0x0CC0);                    // zero_angles
    sh(ctx, 0x80018560u, ZERO, S0, 0);
    sh(ctx, 0x80018564u, ZERO, S0, 2);
    sh(ctx, 0x80018568u, ZERO, S0, 4);
    move(ctx, A0, S0);
    lui(ctx, A1, 0x8008);
    jal(ctx, 0x80018574u);
    addiu(ctx, A1, A1, -0x4200);                    // identity_matrix
    PSX_CALL(0x8002E558u);
PSX_LABEL(8001857C):
    PSX_BLOCK(8001857C, 4);
    move(ctx, A0, S0);
    lui(ctx, A1, 0x8008);
    jal(ctx, 0x80018584u);
    addiu(ctx, A1, A1, -0x0690);                    // scale_matrix_a
    PSX_CALL(0x8002E558u);
PSX_LABEL(8001858C):
    PSX_BLOCK(8001858C, 4);
    move(ctx, A0, S0);
    lui(ctx, A1, 0x8008);
    jal(ctx, 0x80018594u);
    addiu(ctx, A1, A1, 0x2848);                     // scale_matrix_b
    PSX_CALL(0x8002E558u);
PSX_LABEL(8001859C):
    PSX_BLOCK(8001859C, 49);
    // Must follow the three matrix calls, which would otherwise overwrite the scales. The diagonal
    // of a matrix of halfwords lies at +0, +8 and +0x10; with 4096 as 1.0, 0x2CCC is about 2.8,
    // 0x24CC about 2.3 and 0x1CCC about 1.8. The words at +0x14 to +0x1C are the translation,
    // cleared here for the identity matrix.
    lui(ctx, V0, 0x8008);
    addiu(ctx, V0, V0, -0x4200);
    sw(ctx, 0x800185A4u, ZERO, V0, 0x14);
    sw(ctx, 0x800185A8u, ZERO, V0, 0x18);
    sw(ctx, 0x800185ACu, ZERO, V0, 0x1C);
    lui(ctx, V0, 0x8008);
    addiu(ctx, V0, V0, -0x0690);
    addiu(ctx, V1, ZERO, 0x2CCC);
    sh(ctx, 0x800185BCu, V1, V0, 0x00);
    addiu(ctx, T0, ZERO, 0x24CC);
    sh(ctx, 0x800185C4u, T0, V0, 0x08);
    sh(ctx, 0x800185C8u, V1, V0, 0x10);
    lui(ctx, V0, 0x8008);
    addiu(ctx, V0, V0, 0x2848);
    addiu(ctx, V1, ZERO, 0x1CCC);
    sh(ctx, 0x800185D8u, V1, V0, 0x00);
    sh(ctx, 0x800185DCu, V1, V0, 0x08);
    sh(ctx, 0x800185E0u, V1, V0, 0x10);
    lui(ctx, V0, 0x8008);
    addiu(ctx, V0, V0, -0x05EC);                    // view_offset
    sw(ctx, 0x800185ECu, ZERO, V0, 0);
    sw(ctx, 0x800185F0u, ZERO, V0, 4);
    sw(ctx, 0x800185F4u, ZERO, V0, 8);
    // Control set 0: directions up, down, left, right, then 0, 1..7, 0.
    lw(ctx, V0, GP, 0x120);
    // The directions are single button bits. The halfwords at +0x164 and +0x176 are not written
    // here; they keep their contents and are copied along with the rest of the set.
    addiu(ctx, V1, ZERO, 0x1000);
    sh(ctx, 0x80018600u, V1, V0, 0x15C);
    addiu(ctx, V1, ZERO, 0x4000);
    sh(ctx, 0x80018608u, V1, V0, 0x15E);
    ori(ctx, V1, ZERO, 0x8000);
    sh(ctx, 0x80018610u, V1, V0, 0x160);
    addiu(ctx, V1, ZERO, 0x2000);
    sh(ctx, 0x80018618u, V1, V0, 0x162);
    sh(ctx, 0x8001861Cu, ZERO, V0, 0x166);
    addiu(ctx, V1, ZERO, 1);
    sh(ctx, 0x80018624u, V1, V0, 0x168);
    addiu(ctx, V1, ZERO, 2);
    sh(ctx, 0x8001862Cu, V1, V0, 0x16A);
    addiu(ctx, V1, ZERO, 3);
    sh(ctx, 0x80018634u, V1, V0, 0x16C);
    addiu(ctx, V1, ZERO, 4);
    sh(ctx, 0x8001863Cu, V1, V0, 0x16E);
    addiu(ctx, V1, ZERO, 5);
    sh(ctx, 0x80018644u, V1, V0, 0x170);
    addiu(ctx, V1, ZERO, 6);
    sh(ctx, 0x8001864Cu, V1, V0, 0x172);
    addiu(ctx, V1, ZERO, 7);
    sh(ctx, 0x80018654u, V1, V0, 0x174);
    sh(ctx, 0x80018658u, ZERO, V0, 0x178);
    move(ctx, T0, ZERO);
PSX_LABEL(80018660):
    PSX_BLOCK(80018660, 8);                         // set 0 copied to sets 1, 2, 3
    // A set is 15 halfwords, 30 bytes, so the sets start at +0x15C, +0x17A, +0x198 and +0x1B6. T0
    // = 0 copies +0x15C to the other three starts; the last pass, T0 = 28, copies +0x178 to
    // +0x196, +0x1B4 and +0x1D2. A higher limit would overwrite the CD-audio switch at +0x1D4.
    addu(ctx, T1, V0, T0);
    lh(ctx, T2, T1, 0x15C);
    addiu(ctx, T0, T0, 2);
    sh(ctx, 0x8001866Cu, T2, T1, 0x17A);
    sh(ctx, 0x80018670u, T2, T1, 0x198);
    slti(ctx, T3, T0, 30);
    {
        const bool t = bne(ctx, T3, ZERO);
        // The store into set 3 is the delay slot, so it also runs on the final pass when the
        // branch is not taken.
        sh(ctx, 0x8001867Cu, T2, T1, 0x1B6);
        PSX_BRANCH(t, 80018660, 0x80018680u);
    }
PSX_LABEL(80018680):
    PSX_BLOCK(80018680, 4);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}
