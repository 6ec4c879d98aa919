// The quad-mesh set-up: a QuadMesh image loaded (or given), its faces,
// vectors and block slots located; when asked to build, the faces turned into
// two arrays of gouraud-textured quads with a corner table of vertex-slot
// addresses and unit copies of the vectors, texture page, CLUT and blend
// mode from the texture number the two flags select. A failed allocation
// releases the blocks already taken and skips the build.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

// Turns one mesh image into data ready for drawing and returns its address. Control runs from the
// optional load, through locating faces and vectors, to the build, and ends at the block slots,
// which are located whether or not a build took place. The build edits the faces first, then makes
// two quad arrays from them, and finally copies one array over the faces, so their original
// records are gone afterwards. Absolute addresses are written into the image, which must therefore
// stay where it is. After a completed build the image refers to three further blocks: corner
// table, second quad array and unit vectors.
PSX_CPS_UNIT_GAME

// a0 = file name (when a2 is 0), a1 = lower-half flag, a2 = image or 0, a3 =
// alternate-texture flag, sp+16 = build flag; returns the image. Frame 120:
// running block address sp+20, rotation matrix sp+24, angles sp+56, the four
// blocks sp+64..76, s0-s7 sp+80..108 (image, lower, alternate, build, N, M,
// index, name / texture number / array), ra sp+112.
PSX_GAME_ROUTINE(800168A8, 0x578) {
    PSX_GAME_ENTRY(800168A8) {
        PSX_RESUME_AT(800168E8);
        PSX_RESUME_AT(800168FC);
        PSX_RESUME_AT(80016908);
        PSX_RESUME_AT(80016948);
        PSX_RESUME_AT(80016950);
        PSX_RESUME_AT(80016958);
        PSX_RESUME_AT(80016974);
        PSX_RESUME_AT(8001697C);
        PSX_RESUME_AT(80016998);
        PSX_RESUME_AT(800169A0);
        PSX_RESUME_AT(800169A8);
        PSX_RESUME_AT(800169B0);
        PSX_RESUME_AT(800169BC);
        PSX_RESUME_AT(800169C8);
        PSX_RESUME_AT(800169D4);
        PSX_RESUME_AT(800169DC);
        PSX_RESUME_AT(80016A14);
        PSX_RESUME_AT(80016A40);
        PSX_RESUME_AT(80016A4C);
        PSX_RESUME_AT(80016A64);
        PSX_RESUME_AT(80016A70);
        PSX_RESUME_AT(80016A7C);
        PSX_RESUME_AT(80016A84);
        PSX_RESUME_AT(80016A90);
        PSX_RESUME_AT(80016A9C);
        PSX_RESUME_AT(80016AA4);
        PSX_RESUME_AT(80016AB0);
        PSX_RESUME_AT(80016AB4);
        PSX_RESUME_AT(80016ABC);
        PSX_RESUME_AT(80016AC8);
        PSX_RESUME_AT(80016BB4);
        PSX_RESUME_AT(80016BC8);
        PSX_RESUME_AT(80016BCC);
        PSX_RESUME_AT(80016BE0);
        PSX_RESUME_AT(80016BE4);
        PSX_RESUME_AT(80016BF8);
        PSX_RESUME_AT(80016BFC);
        PSX_RESUME_AT(80016C10);
        PSX_RESUME_AT(80016C14);
        PSX_RESUME_AT(80016C20);
        PSX_RESUME_AT(80016C34);
        PSX_RESUME_AT(80016C3C);
        PSX_RESUME_AT(80016C48);
        PSX_RESUME_AT(80016C50);
        PSX_RESUME_AT(80016C5C);
        PSX_RESUME_AT(80016C64);
        PSX_RESUME_AT(80016C70);
        PSX_RESUME_AT(80016C74);
        PSX_RESUME_AT(80016C84);
        PSX_RESUME_AT(80016C90);
        PSX_RESUME_AT(80016CA0);
        PSX_RESUME_AT(80016CAC);
        PSX_RESUME_AT(80016CB0);
        PSX_RESUME_AT(80016CB4);
        PSX_RESUME_AT(80016CC0);
        PSX_RESUME_AT(80016CE0);
        PSX_RESUME_AT(80016D4C);
        PSX_RESUME_AT(80016D58);
        PSX_RESUME_AT(80016D60);
        PSX_RESUME_AT(80016D84);
        PSX_RESUME_AT(80016D8C);
        PSX_RESUME_AT(80016D94);
        PSX_RESUME_AT(80016DA0);
        PSX_RESUME_AT(80016DB8);
        PSX_RESUME_AT(80016DDC);
        PSX_RESUME_AT(80016DEC);
        PSX_RESUME_DEFAULT(800168A8);
    }
    PSX_BLOCK(800168A8, 16);
    addiu(ctx, SP, SP, -0x78);
    sw(ctx, 0x800168ACu, S0, SP, 0x50);
    sw(ctx, 0x800168B0u, S1, SP, 0x54);
    sw(ctx, 0x800168B4u, S2, SP, 0x58);
    sw(ctx, 0x800168B8u, S3, SP, 0x5C);
    sw(ctx, 0x800168BCu, S4, SP, 0x60);
    sw(ctx, 0x800168C0u, S5, SP, 0x64);
    sw(ctx, 0x800168C4u, S6, SP, 0x68);
    sw(ctx, 0x800168C8u, S7, SP, 0x6C);
    sw(ctx, 0x800168CCu, RA, SP, 0x70);
    // The arguments move to saved registers because the calls below may change a0 to a3. S7 holds
    // the name only until the load is done; later it holds the texture number and then the address
    // of an array pointer.
    move(ctx, S7, A0);
    move(ctx, S1, A1);
    move(ctx, S2, A3);
    // The frame is 0x78 bytes, so the caller's sp+16 is now sp+0x88.
    lw(ctx, S3, SP, 0x88);                       // build flag (fifth argument)
    {
        const bool t = bne(ctx, A2, ZERO);
        // Runs whether or not the branch is taken: a given image is in S0 at once, and a zero is
        // replaced by the loader's result.
        move(ctx, S0, A2);
        PSX_BRANCH(t, 80016908, 0x800168E8u);
    }
    // The file asked for again for as long as the loader answers -1.
PSX_LABEL(800168E8):
    PSX_BLOCK(800168E8, 5);
    // All four arguments are set again on each pass, since the previous call need not have
    // preserved them.
    move(ctx, A0, S7);
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    jal(ctx, 0x800168F4u);
    move(ctx, A3, ZERO);
    PSX_CALL(0x8001034Cu);
PSX_LABEL(800168FC):
    PSX_BLOCK(800168FC, 3);
    addiu(ctx, T0, ZERO, -1);
    {
        const bool t = beq(ctx, V0, T0);
        move(ctx, S0, V0);
        PSX_BRANCH(t, 800168E8, 0x80016908u);
    }
    // The faces and vectors located; the running block address.
PSX_LABEL(80016908):
    PSX_BLOCK(80016908, 16);
    lh(ctx, S4, S0, 0);                          // N
    lh(ctx, S5, S0, 2);                          // M
    nop(ctx);
    // Faces are 52 bytes each, made as 4N + 16N + 32N; the same three shifts recur wherever a face
    // or quad is addressed. With N = 10 and M = 8 the faces take 520 bytes from +0x37C, the
    // vectors start at +0x584 and the blocks at +0x5C4.
    sll(ctx, T0, S4, 2);
    sll(ctx, T1, S4, 4);
    addu(ctx, T0, T0, T1);
    sll(ctx, T1, S4, 5);
    addu(ctx, T0, T0, T1);
    addiu(ctx, T2, S0, 0x37C);
    sw(ctx, 0x8001692Cu, T2, S0, 0x36C);
    addu(ctx, T3, T2, T0);
    sw(ctx, 0x80016934u, T3, S0, 0x370);
    sll(ctx, T4, S5, 3);
    addu(ctx, T5, T3, T4);
    {
        const bool t = beq(ctx, S3, ZERO);
        // The delay slot stores the running address on both paths, because the slot loop at the
        // end reads it even when the build is skipped.
        sw(ctx, 0x80016944u, T5, SP, 0x14);
        PSX_BRANCH(t, 80016D94, 0x80016948u);
    }
    // B1: the four blocks; a failed one releases those taken and skips the build.
PSX_LABEL(80016948):
    PSX_BLOCK(80016948, 2);
    jal(ctx, 0x80016948u);
    // 16 bytes for each face: four corner addresses of 4 bytes.
    sll(ctx, A0, S4, 4);
    PSX_CALL(0x8001386Cu);
PSX_LABEL(80016950):
    PSX_BLOCK(80016950, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        sw(ctx, 0x80016954u, V0, SP, 0x40);
        PSX_BRANCH(t, 80016D94, 0x80016958u);
    }
PSX_LABEL(80016958):
    PSX_BLOCK(80016958, 7);
    // 52 bytes for each quad. This block is temporary: its contents are later copied over the
    // faces, and the block is released.
    sll(ctx, A0, S4, 2);
    sll(ctx, T1, S4, 4);
    addu(ctx, A0, A0, T1);
    sll(ctx, T1, S4, 5);
    addu(ctx, A0, A0, T1);
    jal(ctx, 0x8001696Cu);
    nop(ctx);
    PSX_CALL(0x8001386Cu);
PSX_LABEL(80016974):
    PSX_BLOCK(80016974, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        sw(ctx, 0x80016978u, V0, SP, 0x44);
        PSX_BRANCH(t, 800169C8, 0x8001697Cu);
    }
PSX_LABEL(8001697C):
    PSX_BLOCK(8001697C, 7);
    sll(ctx, A0, S4, 2);
    sll(ctx, T1, S4, 4);
    addu(ctx, A0, A0, T1);
    sll(ctx, T1, S4, 5);
    addu(ctx, A0, A0, T1);
    jal(ctx, 0x80016990u);
    nop(ctx);
    PSX_CALL(0x8001386Cu);
PSX_LABEL(80016998):
    PSX_BLOCK(80016998, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        sw(ctx, 0x8001699Cu, V0, SP, 0x48);
        PSX_BRANCH(t, 800169BC, 0x800169A0u);
    }
PSX_LABEL(800169A0):
    PSX_BLOCK(800169A0, 2);
    jal(ctx, 0x800169A0u);
    // 8 bytes for each unit vector, the same spacing as the source vectors, so one offset serves
    // both arrays.
    sll(ctx, A0, S5, 3);
    PSX_CALL(0x8001386Cu);
PSX_LABEL(800169A8):
    PSX_BLOCK(800169A8, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        sw(ctx, 0x800169ACu, V0, SP, 0x4C);
        PSX_BRANCH(t, 800169DC, 0x800169B0u);
    }
PSX_LABEL(800169B0):
    PSX_BLOCK(800169B0, 3);
    // The releases fall through in reverse order of allocation, and each failure enters at the
    // point that frees just what was obtained. If the fourth request fails, all three earlier
    // blocks go; if the third fails, entry is one step further down; if the second fails, only the
    // corner table is released.
    lw(ctx, A0, SP, 0x48);
    jal(ctx, 0x800169B4u);
    nop(ctx);
    PSX_CALL(0x800139F8u);
PSX_LABEL(800169BC):
    PSX_BLOCK(800169BC, 3);
    lw(ctx, A0, SP, 0x44);
    jal(ctx, 0x800169C0u);
    nop(ctx);
    PSX_CALL(0x800139F8u);
PSX_LABEL(800169C8):
    PSX_BLOCK(800169C8, 3);
    lw(ctx, A0, SP, 0x40);
    jal(ctx, 0x800169CCu);
    nop(ctx);
    PSX_CALL(0x800139F8u);
PSX_LABEL(800169D4):
    PSX_BLOCK(800169D4, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80016D94);
PSX_LABEL(800169DC):
    PSX_BLOCK(800169DC, 14);
    // The addresses go into the image only after all four requests have succeeded, so a failed
    // build leaves these four fields as they were.
    lw(ctx, T0, SP, 0x40);
    sw(ctx, 0x800169E0u, T0, S0, 0x374);               // quad_corner_table
    lw(ctx, T0, SP, 0x44);
    sw(ctx, 0x800169E8u, T0, S0, 0x35C);               // scratch, for now
    lw(ctx, T0, SP, 0x48);
    sw(ctx, 0x800169F0u, T0, S0, 0x360);               // primitive array 1
    lw(ctx, T0, SP, 0x4C);
    sw(ctx, 0x800169F8u, T0, S0, 0x004);               // unit vectors
    // B2: the rotation of (0, 0, 0) into the GTE.
    sh(ctx, 0x800169FCu, ZERO, SP, 0x38);
    sh(ctx, 0x80016A00u, ZERO, SP, 0x3A);
    sh(ctx, 0x80016A04u, ZERO, SP, 0x3C);
    addiu(ctx, A0, SP, 0x38);
    jal(ctx, 0x80016A0Cu);
    addiu(ctx, A1, SP, 0x18);
    PSX_CALL(0x8002E558u);
PSX_LABEL(80016A14):
    PSX_BLOCK(80016A14, 11);
    // The matrix is nine 16-bit elements, 18 bytes: four full words and one last halfword, which
    // is why the fifth load is lh. Control registers 0 to 4 are the GTE's rotation matrix; this
    // routine does not put the earlier rotation back, so code that relies on one has to load it
    // again.
    lw(ctx, T0, SP, 0x18);
    lw(ctx, T1, SP, 0x1C);
    lw(ctx, T2, SP, 0x20);
    lw(ctx, T3, SP, 0x24);
    lh(ctx, T4, SP, 0x28);
    ctc2(ctx, T0, 0);
    ctc2(ctx, T1, 1);
    ctc2(ctx, T2, 2);
    ctc2(ctx, T3, 3);
    ctc2(ctx, T4, 4);
    // B3: unit copies of the vectors.
    move(ctx, S6, ZERO);
PSX_LABEL(80016A40):
    PSX_BLOCK(80016A40, 3);
    // The comparison is signed and comes before the body, so M = 0 makes no call at all. S6 and S5
    // are saved registers and keep their values across the call.
    slt(ctx, T0, S6, S5);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016A70, 0x80016A4Cu);
    }
PSX_LABEL(80016A4C):
    PSX_BLOCK(80016A4C, 6);
    lw(ctx, A0, S0, 0x370);
    sll(ctx, T1, S6, 3);
    addu(ctx, A0, A0, T1);
    lw(ctx, A1, SP, 0x4C);
    jal(ctx, 0x80016A5Cu);
    addu(ctx, A1, A1, T1);
    PSX_CALL(0x8002E208u);
PSX_LABEL(80016A64):
    PSX_BLOCK(80016A64, 3);
    addiu(ctx, S6, S6, 1);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80016A40);
    // B4: the texture number G by the two flags.
PSX_LABEL(80016A70):
    PSX_BLOCK(80016A70, 3);
    // a1 chooses the pair and a3 the entry within it: the second halfword lies 2 bytes after the
    // first, as in -0x4608 against -0x460A. The number chosen here applies to all faces of the
    // mesh.
    lui(ctx, T0, 0x8008);
    {
        const bool t = beq(ctx, S2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016A9C, 0x80016A7Cu);
    }
PSX_LABEL(80016A7C):
    PSX_BLOCK(80016A7C, 2);
    {
        const bool t = bne(ctx, S1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016A90, 0x80016A84u);
    }
PSX_LABEL(80016A84):
    PSX_BLOCK(80016A84, 3);
    lhu(ctx, S7, T0, -0x4608);                   // second of plain_texture_pair
    j(ctx);
    nop(ctx);
    PSX_GOTO(80016AB4);
PSX_LABEL(80016A90):
    PSX_BLOCK(80016A90, 3);
    lhu(ctx, S7, T0, -0x46C6);                   // second of lower_half_texture_pair
    j(ctx);
    nop(ctx);
    PSX_GOTO(80016AB4);
PSX_LABEL(80016A9C):
    PSX_BLOCK(80016A9C, 2);
    {
        const bool t = bne(ctx, S1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016AB0, 0x80016AA4u);
    }
PSX_LABEL(80016AA4):
    PSX_BLOCK(80016AA4, 3);
    lhu(ctx, S7, T0, -0x460A);                   // first of plain_texture_pair
    j(ctx);
    nop(ctx);
    PSX_GOTO(80016AB4);
PSX_LABEL(80016AB0):
    PSX_BLOCK(80016AB0, 1);
    lhu(ctx, S7, T0, -0x46C8);                   // first of lower_half_texture_pair
PSX_LABEL(80016AB4):
    PSX_BLOCK(80016AB4, 2);
    move(ctx, S6, ZERO);
    // Set once before the loop and not for each face, so the value carries over from one face to
    // the next.
    move(ctx, T9, ZERO);                         // no blend mode chosen yet
PSX_LABEL(80016ABC):
    PSX_BLOCK(80016ABC, 3);
    slt(ctx, T0, S6, S4);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016CAC, 0x80016AC8u);
    }
PSX_LABEL(80016AC8):
    PSX_BLOCK(80016AC8, 59);
    // Face offset for S6 = 3: 12 + 48 + 96 = 156, so the face is at image + 0x37C + 0x9C = +0x418.
    // Its corner entry is at 3 x 16 = 48 in the table.
    sll(ctx, T1, S6, 2);
    sll(ctx, T2, S6, 4);
    addu(ctx, T1, T1, T2);
    sll(ctx, T2, S6, 5);
    addu(ctx, T1, T1, T2);
    addu(ctx, T8, S0, T1);
    addiu(ctx, T8, T8, 0x37C);                   // face f
    lw(ctx, T7, SP, 0x40);
    sll(ctx, T1, S6, 4);
    addu(ctx, T7, T7, T1);                       // its corner entry
    // Each corner index becomes the address of a 12-byte slot: 4i + 8i added to 0x80085190, so
    // index 5 gives 0x800851CC. The table holds finished addresses, not indices, so moving the
    // slot array or changing the slot size means changing these four sequences too.
    lh(ctx, T1, T8, 0x28);
    sll(ctx, T2, T1, 2);
    sll(ctx, T1, T1, 3);
    addu(ctx, T1, T1, T2);
    lui(ctx, T2, 0x8008);
    addiu(ctx, T2, T2, 0x5190);                  // quad_vertex_slots
    addu(ctx, T1, T1, T2);
    sw(ctx, 0x80016B0Cu, T1, T7, 0x0);
    lh(ctx, T1, T8, 0x2A);
    sll(ctx, T2, T1, 2);
    sll(ctx, T1, T1, 3);
    addu(ctx, T1, T1, T2);
    lui(ctx, T2, 0x8008);
    addiu(ctx, T2, T2, 0x5190);                  // quad_vertex_slots
    addu(ctx, T1, T1, T2);
    sw(ctx, 0x80016B2Cu, T1, T7, 0x4);
    lh(ctx, T1, T8, 0x2C);
    sll(ctx, T2, T1, 2);
    sll(ctx, T1, T1, 3);
    addu(ctx, T1, T1, T2);
    lui(ctx, T2, 0x8008);
    addiu(ctx, T2, T2, 0x5190);                  // quad_vertex_slots
    addu(ctx, T1, T1, T2);
    sw(ctx, 0x80016B4Cu, T1, T7, 0x8);
    lh(ctx, T1, T8, 0x2E);
    sll(ctx, T2, T1, 2);
    sll(ctx, T1, T1, 3);
    addu(ctx, T1, T1, T2);
    lui(ctx, T2, 0x8008);
    addiu(ctx, T2, T2, 0x5190);                  // quad_vertex_slots
    addu(ctx, T1, T1, T2);
    sw(ctx, 0x80016B6Cu, T1, T7, 0xC);
    lhu(ctx, T1, T8, 0x1E);                      // old flags
    sh(ctx, 0x80016B74u, S7, T8, 0x26);
    // Only bits 4 to 7 of the old flags survive; the rest comes from the texture number. Old flags
    // 0x43 with number 5 give 0x45. T1 keeps this result for the blend and bit 15 tests further
    // down, so it must not be reused before them.
    andi(ctx, T1, T1, 0xF0);
    or_(ctx, T1, S7, T1);
    sh(ctx, 0x80016B80u, T1, T8, 0x1E);
    // Five bits index the page table, so bit 4 of the old flags takes part: 0x45 selects entry 5,
    // but 0x15 selects entry 21. The CLUT below is indexed by the texture number alone.
    andi(ctx, T2, T1, 0x1F);
    sll(ctx, T2, T2, 1);
    addu(ctx, T2, T2, GP);
    lhu(ctx, T2, T2, 0x320);                     // texture_page_ids[flags & 0x1F]
    sh(ctx, 0x80016B94u, T2, T8, 0x16);
    sll(ctx, T3, S7, 1);
    lui(ctx, T4, 0x8008);
    addu(ctx, T4, T4, T3);
    lhu(ctx, T4, T4, 0x4F90);                    // texture_clut_ids[G]
    sh(ctx, 0x80016BA8u, T4, T8, 0x0E);
    {
        const bool t = beq(ctx, S1, ZERO);
        // In the delay slot, so the byte is cleared for both values of the lower-half flag; only
        // the blend test below can set it to 2 again.
        sb(ctx, 0x80016BB0u, ZERO, T8, 0x07);
        PSX_BRANCH(t, 80016C14, 0x80016BB4u);
    }
    // V byte +0x0D moved into the lower half.
PSX_LABEL(80016BB4):
    PSX_BLOCK(80016BB4, 5);
    lbu(ctx, T3, T8, 0xD);
    nop(ctx);
    // Only values below 0x80 move: 0x20 becomes 0xA0, while 0x90 stays. The sum is computed in the
    // delay slot either way, but stored only on the path that needs it. A coordinate already in
    // the lower half is thus never shifted a second time.
    sltiu(ctx, T4, T3, 0x80);
    {
        const bool t = beq(ctx, T4, ZERO);
        addiu(ctx, T3, T3, 0x80);
        PSX_BRANCH(t, 80016BCC, 0x80016BC8u);
    }
PSX_LABEL(80016BC8):
    PSX_BLOCK(80016BC8, 1);
    sb(ctx, 0x80016BC8u, T3, T8, 0xD);
    // V byte +0x15 moved into the lower half.
PSX_LABEL(80016BCC):
    PSX_BLOCK(80016BCC, 5);
    lbu(ctx, T3, T8, 0x15);
    nop(ctx);
    sltiu(ctx, T4, T3, 0x80);
    {
        const bool t = beq(ctx, T4, ZERO);
        addiu(ctx, T3, T3, 0x80);
        PSX_BRANCH(t, 80016BE4, 0x80016BE0u);
    }
PSX_LABEL(80016BE0):
    PSX_BLOCK(80016BE0, 1);
    sb(ctx, 0x80016BE0u, T3, T8, 0x15);
    // V byte +0x1D moved into the lower half.
PSX_LABEL(80016BE4):
    PSX_BLOCK(80016BE4, 5);
    lbu(ctx, T3, T8, 0x1D);
    nop(ctx);
    sltiu(ctx, T4, T3, 0x80);
    {
        const bool t = beq(ctx, T4, ZERO);
        addiu(ctx, T3, T3, 0x80);
        PSX_BRANCH(t, 80016BFC, 0x80016BF8u);
    }
PSX_LABEL(80016BF8):
    PSX_BLOCK(80016BF8, 1);
    sb(ctx, 0x80016BF8u, T3, T8, 0x1D);
    // V byte +0x25 moved into the lower half.
PSX_LABEL(80016BFC):
    PSX_BLOCK(80016BFC, 5);
    lbu(ctx, T3, T8, 0x25);
    nop(ctx);
    sltiu(ctx, T4, T3, 0x80);
    {
        const bool t = beq(ctx, T4, ZERO);
        addiu(ctx, T3, T3, 0x80);
        PSX_BRANCH(t, 80016C14, 0x80016C10u);
    }
PSX_LABEL(80016C10):
    PSX_BLOCK(80016C10, 1);
    sb(ctx, 0x80016C10u, T3, T8, 0x25);
PSX_LABEL(80016C14):
    PSX_BLOCK(80016C14, 3);
    andi(ctx, T3, T1, 0xF0);
    {
        const bool t = beq(ctx, T3, ZERO);
        // The branch tests the field before this shift takes effect, so flags of 0x10 still count
        // as blended although their code comes out as 0.
        srl(ctx, T3, T3, 5);
        PSX_BRANCH(t, 80016C84, 0x80016C20u);
    }
PSX_LABEL(80016C20):
    PSX_BLOCK(80016C20, 5);
    // Codes 1, 2, 3 and 4 map to GPU blend modes 3, 0, 1 and 2. Flags of 0x20 give code 1 and mode
    // 3 (background plus a quarter of the quad); 0x40 gives code 2 and mode 0 (half of each).
    // Another code leaves T9 as it stood.
    addiu(ctx, T4, ZERO, 2);
    sb(ctx, 0x80016C24u, T4, T8, 0x07);                 // semi-transparent
    addiu(ctx, T4, ZERO, 1);
    {
        const bool t = bne(ctx, T3, T4);
        nop(ctx);
        PSX_BRANCH(t, 80016C3C, 0x80016C34u);
    }
PSX_LABEL(80016C34):
    PSX_BLOCK(80016C34, 2);
    j(ctx);
    addiu(ctx, T9, ZERO, 3);
    PSX_GOTO(80016C74);
PSX_LABEL(80016C3C):
    PSX_BLOCK(80016C3C, 3);
    addiu(ctx, T4, ZERO, 2);
    {
        const bool t = bne(ctx, T3, T4);
        nop(ctx);
        PSX_BRANCH(t, 80016C50, 0x80016C48u);
    }
PSX_LABEL(80016C48):
    PSX_BLOCK(80016C48, 2);
    j(ctx);
    addiu(ctx, T9, ZERO, 0);
    PSX_GOTO(80016C74);
PSX_LABEL(80016C50):
    PSX_BLOCK(80016C50, 3);
    addiu(ctx, T4, ZERO, 3);
    {
        const bool t = bne(ctx, T3, T4);
        nop(ctx);
        PSX_BRANCH(t, 80016C64, 0x80016C5Cu);
    }
PSX_LABEL(80016C5C):
    PSX_BLOCK(80016C5C, 2);
    j(ctx);
    addiu(ctx, T9, ZERO, 1);
    PSX_GOTO(80016C74);
PSX_LABEL(80016C64):
    PSX_BLOCK(80016C64, 3);
    addiu(ctx, T4, ZERO, 4);
    {
        const bool t = bne(ctx, T3, T4);
        nop(ctx);
        PSX_BRANCH(t, 80016C74, 0x80016C70u);
    }
PSX_LABEL(80016C70):
    PSX_BLOCK(80016C70, 1);
    addiu(ctx, T9, ZERO, 2);
PSX_LABEL(80016C74):
    PSX_BLOCK(80016C74, 4);
    // The mode goes into bits 5 and 6 of the texture page, so mode 3 adds 0x60. OR can only set
    // bits: the page id from the table needs both clear for the chosen mode to come out.
    lhu(ctx, T4, T8, 0x16);
    sll(ctx, T5, T9, 5);
    or_(ctx, T4, T4, T5);
    sh(ctx, 0x80016C80u, T4, T8, 0x16);
PSX_LABEL(80016C84):
    PSX_BLOCK(80016C84, 3);
    andi(ctx, T3, T1, 0x8000);
    {
        const bool t = beq(ctx, T3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016CA0, 0x80016C90u);
    }
PSX_LABEL(80016C90):
    PSX_BLOCK(80016C90, 4);
    // The quad loop copies this halfword to the same offset in each quad, so the bit set here
    // reaches both arrays.
    lhu(ctx, T4, T8, 0x32);
    nop(ctx);
    ori(ctx, T4, T4, 4);
    sh(ctx, 0x80016C9Cu, T4, T8, 0x32);
PSX_LABEL(80016CA0):
    PSX_BLOCK(80016CA0, 3);
    addiu(ctx, S6, S6, 1);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80016ABC);
    // B5: the scratch array, then primitive array 1, from the faces.
PSX_LABEL(80016CAC):
    PSX_BLOCK(80016CAC, 1);
    // S7 now points at the stack word holding an array's address, not at the array. The loop runs
    // first with sp+0x44 and then with sp+0x48, which relies on the two words being neighbours.
    addiu(ctx, S7, SP, 0x44);
PSX_LABEL(80016CB0):
    PSX_BLOCK(80016CB0, 1);
    move(ctx, S6, ZERO);
PSX_LABEL(80016CB4):
    PSX_BLOCK(80016CB4, 3);
    slt(ctx, T0, S6, S4);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016D4C, 0x80016CC0u);
    }
PSX_LABEL(80016CC0):
    PSX_BLOCK(80016CC0, 8);
    sll(ctx, T1, S6, 2);
    sll(ctx, T2, S6, 4);
    addu(ctx, T1, T1, T2);
    sll(ctx, T2, S6, 5);
    addu(ctx, T1, T1, T2);
    lw(ctx, A0, S7, 0);
    jal(ctx, 0x80016CD8u);
    addu(ctx, A0, A0, T1);
    PSX_CALL(0x8002DBA8u);
PSX_LABEL(80016CE0):
    PSX_BLOCK(80016CE0, 27);
    // The offset is worked out again because the call need not preserve T1. The call comes before
    // the copies below so that nothing it writes can replace them.
    sll(ctx, T1, S6, 2);
    sll(ctx, T2, S6, 4);
    addu(ctx, T1, T1, T2);
    sll(ctx, T2, S6, 5);
    addu(ctx, T1, T1, T2);
    lw(ctx, T2, S7, 0);
    addu(ctx, T2, T2, T1);                       // p
    addu(ctx, T3, S0, T1);
    addiu(ctx, T3, T3, 0x37C);                   // f
    // Each word carries a texture coordinate pair together with a halfword: the CLUT in the first,
    // the texture page with its blend bits in the second. Both must be final in the face before
    // this loop runs.
    lw(ctx, T4, T3, 0x0C);
    sw(ctx, 0x80016D08u, T4, T2, 0x0C);
    lw(ctx, T4, T3, 0x14);
    sw(ctx, 0x80016D10u, T4, T2, 0x18);
    // The last two corners change places: face +0x24 goes to the quad's third corner and +0x1C to
    // its fourth. The GPU draws a quad as triangles 0-1-2 and 1-2-3, so its corners run in a
    // zigzag, not around the edge. The corner table filled above keeps the face's own order.
    lhu(ctx, T4, T3, 0x24);
    sh(ctx, 0x80016D18u, T4, T2, 0x24);
    lhu(ctx, T4, T3, 0x1C);
    sh(ctx, 0x80016D20u, T4, T2, 0x30);
    lbu(ctx, T4, T3, 0x07);
    nop(ctx);
    // 0x3C is the GPU command for a gouraud-textured quad, and the 2 of a blended face makes it
    // 0x3E. It is kept in the unused halfword after the third corner's coordinates, not in the
    // packet's command byte at +0x07.
    ori(ctx, T4, T4, 0x3C);
    sh(ctx, 0x80016D30u, T4, T2, 0x26);
    lhu(ctx, T4, T3, 0x32);
    nop(ctx);
    sh(ctx, 0x80016D3Cu, T4, T2, 0x32);
    addiu(ctx, S6, S6, 1);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80016CB4);
PSX_LABEL(80016D4C):
    PSX_BLOCK(80016D4C, 3);
    // Equality with sp+0x44 means the first array has just been finished, so S7 steps on by one
    // word; after the second pass the test fails the other way and the loop ends.
    addiu(ctx, T0, SP, 0x44);
    {
        const bool t = bne(ctx, S7, T0);
        nop(ctx);
        PSX_BRANCH(t, 80016D60, 0x80016D58u);
    }
PSX_LABEL(80016D58):
    PSX_BLOCK(80016D58, 2);
    j(ctx);
    addiu(ctx, S7, S7, 4);
    PSX_GOTO(80016CB0);
    // B6, B7: the scratch array over the faces; array 0 lives there.
PSX_LABEL(80016D60):
    PSX_BLOCK(80016D60, 9);
    // Quads and faces have the same 52-byte size, so N quads exactly fill the space of N faces.
    // The copy has to wait until both passes are over, because each reads the faces, and it has to
    // precede the release of its source block.
    addiu(ctx, A0, S0, 0x37C);
    lw(ctx, A1, SP, 0x44);
    sll(ctx, A2, S4, 2);
    sll(ctx, T1, S4, 4);
    addu(ctx, A2, A2, T1);
    sll(ctx, T1, S4, 5);
    addu(ctx, A2, A2, T1);
    jal(ctx, 0x80016D7Cu);
    nop(ctx);
    PSX_CALL(0x8002781Cu);
PSX_LABEL(80016D84):
    PSX_BLOCK(80016D84, 2);
    jal(ctx, 0x80016D84u);
    lw(ctx, A0, SP, 0x44);
    PSX_CALL(0x800139F8u);
PSX_LABEL(80016D8C):
    PSX_BLOCK(80016D8C, 2);
    addiu(ctx, T0, S0, 0x37C);
    // Until here +0x35C held the address of the block just released. It now equals the face
    // address at +0x36C, where quads lie instead of faces, so a second build on the same image
    // would no longer find face records.
    sw(ctx, 0x80016D90u, T0, S0, 0x35C);
    // The block slots with a count, in order, then the end address.
PSX_LABEL(80016D94):
    PSX_BLOCK(80016D94, 3);
    lw(ctx, T5, SP, 0x14);
    lh(ctx, T6, S0, 8);                          // K
    move(ctx, T0, ZERO);
PSX_LABEL(80016DA0):
    PSX_BLOCK(80016DA0, 6);
    sll(ctx, T1, T0, 3);
    addu(ctx, T1, T1, S0);
    // Each of the 100 slots is 8 bytes: address at +0x3C, count at +0x40. A zero count skips the
    // slot, leaving its address field unwritten and the running address unchanged.
    lh(ctx, T2, T1, 0x40);
    nop(ctx);
    {
        const bool t = beq(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016DDC, 0x80016DB8u);
    }
PSX_LABEL(80016DB8):
    PSX_BLOCK(80016DB8, 9);
    sw(ctx, 0x80016DB8u, T5, T1, 0x3C);
    // A block takes count x (12K + 16) bytes. Count 2 with K = 8 gives 192 + 32 = 224, so the next
    // used slot starts 224 bytes further on. Blocks lie back to back in slot order, so a change to
    // one count moves every later address.
    mult(ctx, T2, T6);
    mflo(ctx, T3);
    sll(ctx, T4, T3, 2);
    sll(ctx, T3, T3, 3);
    addu(ctx, T3, T3, T4);                       // count x 12 x K
    sll(ctx, T4, T2, 4);
    addu(ctx, T3, T3, T4);
    addu(ctx, T5, T5, T3);
PSX_LABEL(80016DDC):
    PSX_BLOCK(80016DDC, 4);
    addiu(ctx, T0, T0, 1);
    slti(ctx, T1, T0, 100);
    {
        const bool t = bne(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80016DA0, 0x80016DECu);
    }
PSX_LABEL(80016DEC):
    PSX_BLOCK(80016DEC, 13);
    // The address just past the last block; with all counts zero it is the end of the vectors.
    sw(ctx, 0x80016DECu, T5, S0, 0x378);
    // The result has to be copied out before S0 gets the caller's value back below.
    move(ctx, V0, S0);
    lw(ctx, RA, SP, 0x70);
    lw(ctx, S7, SP, 0x6C);
    lw(ctx, S6, SP, 0x68);
    lw(ctx, S5, SP, 0x64);
    lw(ctx, S4, SP, 0x60);
    lw(ctx, S3, SP, 0x5C);
    lw(ctx, S2, SP, 0x58);
    lw(ctx, S1, SP, 0x54);
    lw(ctx, S0, SP, 0x50);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x78);
        PSX_JUMP_TO(t);
    }
}

