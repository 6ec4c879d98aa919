// The title screen: the last score placed into the ranking, the glyph and
// backdrop images loaded, CD audio started when it is on, then a frame loop
// of its own (vertical blank, timing words, flip, fade, volume ramp, pads)
// over three views: the two-item menu, the ranking view and the name entry
// of a new ranking record. Leaving starts the loading screen while the leave
// image replaces the glyphs.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

// The routine is a state machine run on emulated registers: s0 selects the view (0 menu, 1
// ranking, 3 name entry, 2 leave) and s1 holds a fade that starts at 255 and locks out input until
// it reaches 0. A pass of the loop takes the time step, reads the buttons, changes the state, then
// draws the backdrop and the current view, so a change made by input shows in the same pass. The
// score table is shared with the resource loader, which fills in its defaults, and name entry
// edits the new record there directly. Menu choice, letter cursor, repeat delay and the confirm
// latch live at gp offsets and are reset on entry, before the loop reads them.
PSX_CPS_UNIT_GAME

// No arguments. Frame 104: outgoing sp+16..24, score_text sp+32, the drawn
// name (8 bytes and a terminator) sp+48, its length sp+60, s0-s7 sp+64..92
// (title_state, fade_level, new_entry, row, -, pulse k, centre x, letter
// count n / sine), ra sp+96.
PSX_GAME_ROUTINE(80018D14, 0xEDC) {
    // The resume addresses match the labels of the body in rising order, with the routine's start
    // as the default. A call returns to the label that follows it, so a label added below belongs
    // in this list as well.
    PSX_GAME_ENTRY(80018D14) {
        PSX_RESUME_AT(80018D58);
        PSX_RESUME_AT(80018D6C);
        PSX_RESUME_AT(80018D7C);
        PSX_RESUME_AT(80018D84);
        PSX_RESUME_AT(80018D8C);
        PSX_RESUME_AT(80018D98);
        PSX_RESUME_AT(80018DD0);
        PSX_RESUME_AT(80018DD4);
        PSX_RESUME_AT(80018DEC);
        PSX_RESUME_AT(80018DF8);
        PSX_RESUME_AT(80018E20);
        PSX_RESUME_AT(80018E48);
        PSX_RESUME_AT(80018E68);
        PSX_RESUME_AT(80018E98);
        PSX_RESUME_AT(80018EB0);
        PSX_RESUME_AT(80018EB8);
        PSX_RESUME_AT(80018EC8);
        PSX_RESUME_AT(80018ED0);
        PSX_RESUME_AT(80018ED8);
        PSX_RESUME_AT(80018EE4);
        PSX_RESUME_AT(80018EEC);
        PSX_RESUME_AT(80018EF4);
        PSX_RESUME_AT(80018EF8);
        PSX_RESUME_AT(80018F10);
        PSX_RESUME_AT(80018F48);
        PSX_RESUME_AT(80018F50);
        PSX_RESUME_AT(80018F58);
        PSX_RESUME_AT(80018F70);
        PSX_RESUME_AT(80018F74);
        PSX_RESUME_AT(80018F88);
        PSX_RESUME_AT(80018F90);
        PSX_RESUME_AT(80018F98);
        PSX_RESUME_AT(80018FA0);
        PSX_RESUME_AT(80018FA8);
        PSX_RESUME_AT(80018FB0);
        PSX_RESUME_AT(80018FBC);
        PSX_RESUME_AT(80018FCC);
        PSX_RESUME_AT(80018FE4);
        PSX_RESUME_AT(80018FF0);
        PSX_RESUME_AT(80018FFC);
        PSX_RESUME_AT(80019004);
        PSX_RESUME_AT(80019014);
        PSX_RESUME_AT(80019020);
        PSX_RESUME_AT(8001902C);
        PSX_RESUME_AT(80019038);
        PSX_RESUME_AT(80019044);
        PSX_RESUME_AT(80019050);
        PSX_RESUME_AT(80019088);
        PSX_RESUME_AT(8001909C);
        PSX_RESUME_AT(800190A8);
        PSX_RESUME_AT(800190E8);
        PSX_RESUME_AT(800190F0);
        PSX_RESUME_AT(800190F8);
        PSX_RESUME_AT(80019100);
        PSX_RESUME_AT(80019124);
        PSX_RESUME_AT(80019128);
        PSX_RESUME_AT(80019138);
        PSX_RESUME_AT(8001914C);
        PSX_RESUME_AT(80019154);
        PSX_RESUME_AT(8001915C);
        PSX_RESUME_AT(80019164);
        PSX_RESUME_AT(80019174);
        PSX_RESUME_AT(80019194);
        PSX_RESUME_AT(8001919C);
        PSX_RESUME_AT(800191A4);
        PSX_RESUME_AT(800191B4);
        PSX_RESUME_AT(800191D4);
        PSX_RESUME_AT(800191DC);
        PSX_RESUME_AT(800191E8);
        PSX_RESUME_AT(800191F4);
        PSX_RESUME_AT(80019200);
        PSX_RESUME_AT(80019208);
        PSX_RESUME_AT(80019218);
        PSX_RESUME_AT(8001921C);
        PSX_RESUME_AT(8001923C);
        PSX_RESUME_AT(80019244);
        PSX_RESUME_AT(8001924C);
        PSX_RESUME_AT(80019280);
        PSX_RESUME_AT(80019294);
        PSX_RESUME_AT(800192A8);
        PSX_RESUME_AT(800192DC);
        PSX_RESUME_AT(80019300);
        PSX_RESUME_AT(80019314);
        PSX_RESUME_AT(80019334);
        PSX_RESUME_AT(80019350);
        PSX_RESUME_AT(80019364);
        PSX_RESUME_AT(80019384);
        PSX_RESUME_AT(80019390);
        PSX_RESUME_AT(80019398);
        PSX_RESUME_AT(800193A4);
        PSX_RESUME_AT(800193AC);
        PSX_RESUME_AT(800193CC);
        PSX_RESUME_AT(800193E0);
        PSX_RESUME_AT(80019414);
        PSX_RESUME_AT(8001941C);
        PSX_RESUME_AT(80019450);
        PSX_RESUME_AT(80019460);
        PSX_RESUME_AT(80019494);
        PSX_RESUME_AT(800194A8);
        PSX_RESUME_AT(800194D0);
        PSX_RESUME_AT(800194E4);
        PSX_RESUME_AT(80019518);
        PSX_RESUME_AT(8001952C);
        PSX_RESUME_AT(8001954C);
        PSX_RESUME_AT(80019554);
        PSX_RESUME_AT(80019560);
        PSX_RESUME_AT(80019584);
        PSX_RESUME_AT(80019598);
        PSX_RESUME_AT(800195C0);
        PSX_RESUME_AT(8001960C);
        PSX_RESUME_AT(80019610);
        PSX_RESUME_AT(80019698);
        PSX_RESUME_AT(800196C4);
        PSX_RESUME_AT(80019718);
        PSX_RESUME_AT(80019728);
        PSX_RESUME_AT(80019730);
        PSX_RESUME_AT(8001973C);
        PSX_RESUME_AT(80019764);
        PSX_RESUME_AT(80019778);
        PSX_RESUME_AT(800197A0);
        PSX_RESUME_AT(800197C4);
        PSX_RESUME_AT(800197D8);
        PSX_RESUME_AT(800197E4);
        PSX_RESUME_AT(80019800);
        PSX_RESUME_AT(8001983C);
        PSX_RESUME_AT(80019888);
        PSX_RESUME_AT(8001988C);
        PSX_RESUME_AT(800198C0);
        PSX_RESUME_AT(8001991C);
        PSX_RESUME_AT(80019948);
        PSX_RESUME_AT(8001999C);
        PSX_RESUME_AT(800199A4);
        PSX_RESUME_AT(800199AC);
        PSX_RESUME_AT(800199BC);
        PSX_RESUME_AT(800199D0);
        PSX_RESUME_AT(800199D8);
        PSX_RESUME_AT(800199E0);
        PSX_RESUME_AT(800199EC);
        PSX_RESUME_AT(80019A14);
        PSX_RESUME_AT(80019A18);
        PSX_RESUME_AT(80019A34);
        PSX_RESUME_AT(80019A40);
        PSX_RESUME_AT(80019A44);
        PSX_RESUME_AT(80019A78);
        PSX_RESUME_AT(80019ABC);
        PSX_RESUME_AT(80019AE8);
        PSX_RESUME_AT(80019B44);
        PSX_RESUME_AT(80019B54);
        PSX_RESUME_AT(80019B60);
        PSX_RESUME_AT(80019B94);
        PSX_RESUME_AT(80019BBC);
        PSX_RESUME_DEFAULT(80018D14);
    }
    // The second argument of a block is the number of translated instructions up to the next
    // label, delay slots included. Here it is ten for the frame and saves plus seven of set-up, 17
    // in all. Adding or removing an instruction changes that count and the addresses passed to the
    // stores and calls that follow.
    PSX_BLOCK(80018D14, 17);
    addiu(ctx, SP, SP, -0x68);
    sw(ctx, 0x80018D18u, S0, SP, 0x40);
    sw(ctx, 0x80018D1Cu, S1, SP, 0x44);
    sw(ctx, 0x80018D20u, S2, SP, 0x48);
    sw(ctx, 0x80018D24u, S3, SP, 0x4C);
    sw(ctx, 0x80018D28u, S4, SP, 0x50);
    sw(ctx, 0x80018D2Cu, S5, SP, 0x54);
    sw(ctx, 0x80018D30u, S6, SP, 0x58);
    sw(ctx, 0x80018D34u, S7, SP, 0x5C);
    sw(ctx, 0x80018D38u, RA, SP, 0x60);
    // Score insertion: below every equal score, the old record 9 dropped.
    addiu(ctx, S0, ZERO, 0);
    // The fade starts at full, so the first view slides in and ignores the buttons until the fade
    // has run down.
    addiu(ctx, S1, ZERO, 255);
    // -1 means that the score earned no row. It can't clash with a real row, which is 0 to 9.
    addiu(ctx, S2, ZERO, -1);
    lw(ctx, T0, GP, 0x1DC);                       // score
    move(ctx, T1, ZERO);
    lui(ctx, T2, 0x8009);
    // t2 walks the score table at 0x80090C78. A record is 12 bytes: eight name bytes, then the
    // score word at offset 8.
    addiu(ctx, T2, T2, 3192);
PSX_LABEL(80018D58):
    PSX_BLOCK(80018D58, 5);
    lw(ctx, T3, T2, 8);
    nop(ctx);
    // The test is a strict, signed "record lower than score", which is what puts a tie below the
    // older record. With the default table, 24600 passes rows 0 to 3, since row 3 is equal, and
    // stops at row 4 (15500). A score of 10300 or less finds no row there, as 10300 is the lowest
    // default.
    slt(ctx, T4, T3, T0);
    {
        const bool t = bne(ctx, T4, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80018D84, 0x80018D6Cu);
    }
PSX_LABEL(80018D6C):
    PSX_BLOCK(80018D6C, 4);
    addiu(ctx, T1, T1, 1);
    slti(ctx, T4, T1, 10);
    {
        const bool t = bne(ctx, T4, ZERO);
        // The step to the next record sits in the delay slot, so it also runs on the last, untaken
        // branch and leaves t2 just past the table. That does no harm, because s2 is then still -1
        // and the later use of t2 is skipped.
        addiu(ctx, T2, T2, 12);
        PSX_BRANCH(t, 80018D58, 0x80018D7Cu);
    }
PSX_LABEL(80018D7C):
    PSX_BLOCK(80018D7C, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80018DD4);
PSX_LABEL(80018D84):
    PSX_BLOCK(80018D84, 2);
    // The search left by a branch whose delay slot is empty, so t1 and t2 still name the found
    // record. t5 starts at 8, the last record that has a successor to move into.
    move(ctx, S2, T1);                            // new_entry
    addiu(ctx, T5, ZERO, 8);
PSX_LABEL(80018D8C):
    PSX_BLOCK(80018D8C, 3);
    // The shift runs from the bottom up, so a record is copied on before its own place is
    // overwritten. For new row 4 the copies are 8 to 9, 7 to 8, 6 to 7, 5 to 6 and 4 to 5. For new
    // row 9 the test ends the loop at once and record 9 is simply overwritten.
    slt(ctx, T4, T5, T1);
    {
        const bool t = bne(ctx, T4, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80018DD0, 0x80018D98u);
    }
PSX_LABEL(80018D98):
    PSX_BLOCK(80018D98, 14);
    // The byte offset is index times 12, built as index x 8 plus index x 4. The same pair of
    // shifts finds a record throughout the routine.
    sll(ctx, T6, T5, 3);
    sll(ctx, T7, T5, 2);
    addu(ctx, T6, T6, T7);
    lui(ctx, T7, 0x8009);
    addiu(ctx, T7, T7, 3192);
    addu(ctx, T6, T6, T7);
    // All three words are loaded before any is stored; the stores go 12 bytes further on, into the
    // next record.
    lw(ctx, T7, T6, 0);
    lw(ctx, T8, T6, 4);
    lw(ctx, T9, T6, 8);
    sw(ctx, 0x80018DBCu, T7, T6, 12);
    sw(ctx, 0x80018DC0u, T8, T6, 16);
    sw(ctx, 0x80018DC4u, T9, T6, 20);
    j(ctx);
    addiu(ctx, T5, T5, -1);
    PSX_GOTO(80018D8C);
PSX_LABEL(80018DD0):
    PSX_BLOCK(80018DD0, 1);
    // Only the score is written here. The name bytes are still those of the record that stood in
    // this row until the name is emptied below.
    sw(ctx, 0x80018DD0u, T0, T2, 8);
PSX_LABEL(80018DD4):
    PSX_BLOCK(80018DD4, 6);
    // These three are cleared on each entry. Clearing the latch matters most: a Cross button still
    // held from an earlier screen is ignored until it has been seen released.
    sw(ctx, 0x80018DD4u, ZERO, GP, 0x21C);               // entry_cursor
    sw(ctx, 0x80018DD8u, ZERO, GP, 0x40);                // confirm_armed
    sw(ctx, 0x80018DDCu, ZERO, GP, 0x3C);                // menu_choice
    addiu(ctx, T0, ZERO, -1);
    {
        // Without a new row the routine keeps s0 at 0 and opens on the menu.
        const bool t = beq(ctx, S2, T0);
        nop(ctx);
        PSX_BRANCH(t, 80018DF8, 0x80018DECu);
    }
PSX_LABEL(80018DEC):
    PSX_BLOCK(80018DEC, 3);
    addiu(ctx, S0, ZERO, 3);
    // The cursor letter is drawn as a one-character string. Its terminator is set once here,
    // because the drawing code later writes only the first byte.
    sb(ctx, 0x80018DF0u, ZERO, GP, 0x239);               // cursor_letter[1]
    // Zeroing the first byte is enough to empty the name. The other seven bytes keep old letters,
    // which stay hidden because the terminator moves along with the letters as they are typed.
    sb(ctx, 0x80018DF4u, ZERO, T2, 0);                   // the new record's name empty
    // Set-up: the glyph and backdrop images, CD audio when it is on.
PSX_LABEL(80018DF8):
    PSX_BLOCK(80018DF8, 10);
    sw(ctx, 0x80018DF8u, ZERO, GP, 0x2B8);               // input_delay
    sw(ctx, 0x80018DFCu, ZERO, GP, 0x34);                // loading_screen_on
    // The first file name is formatted into the buffer at 0x8008B9E8, with the prefix and suffix
    // taken from the settings record at offsets 0x10C and 0x11C. Both images go through this one
    // buffer, so the first upload has to be made before the second name is formatted.
    lui(ctx, A0, 0x8009);
    addiu(ctx, A0, A0, -17944);
    lui(ctx, A1, 0x8008);
    addiu(ctx, A1, A1, -22600);
    lw(ctx, T0, GP, 0x120);
    addiu(ctx, A2, T0, 0x10C);
    jal(ctx, 0x80018E18u);
    addiu(ctx, A3, T0, 0x11C);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80018E20):
    PSX_BLOCK(80018E20, 10);
    // The glyph image goes to slot 15 in both tables, at VRAM (576, 256). The zero at sp+24 is the
    // data address, which makes the upload read the named file.
    addiu(ctx, T0, ZERO, 15);
    sw(ctx, 0x80018E24u, T0, SP, 0x10);
    sw(ctx, 0x80018E28u, T0, SP, 0x14);
    sw(ctx, 0x80018E2Cu, ZERO, SP, 0x18);
    addiu(ctx, A0, ZERO, 1);
    lui(ctx, A1, 0x8009);
    addiu(ctx, A1, A1, -17944);
    addiu(ctx, A2, ZERO, 576);
    jal(ctx, 0x80018E40u);
    addiu(ctx, A3, ZERO, 256);
    PSX_CALL(0x80014FF4u);
PSX_LABEL(80018E48):
    PSX_BLOCK(80018E48, 8);
    lui(ctx, A0, 0x8009);
    addiu(ctx, A0, A0, -17944);
    lui(ctx, A1, 0x8008);
    addiu(ctx, A1, A1, -22580);
    lw(ctx, T0, GP, 0x120);
    addiu(ctx, A2, T0, 0x10C);
    jal(ctx, 0x80018E60u);
    addiu(ctx, A3, T0, 0x11C);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80018E68):
    PSX_BLOCK(80018E68, 12);
    addiu(ctx, T0, ZERO, 1);
    sw(ctx, 0x80018E6Cu, T0, SP, 0x10);
    sw(ctx, 0x80018E70u, T0, SP, 0x14);
    // For the backdrop the data address is not zero: it points at 0x80061FA0, so the image comes
    // from memory. It takes slot 1 at VRAM (384, 0), and slot 1 is the texture the backdrop
    // rectangle asks for later.
    lui(ctx, T1, 0x8006);
    addiu(ctx, T1, T1, 8096);
    sw(ctx, 0x80018E7Cu, T1, SP, 0x18);
    addiu(ctx, A0, ZERO, 0);
    lui(ctx, A1, 0x8009);
    addiu(ctx, A1, A1, -17944);
    addiu(ctx, A2, ZERO, 384);
    jal(ctx, 0x80018E90u);
    addiu(ctx, A3, ZERO, 0);
    PSX_CALL(0x80014FF4u);
PSX_LABEL(80018E98):
    PSX_BLOCK(80018E98, 6);
    lw(ctx, T0, GP, 0x120);
    nop(ctx);
    // The switch is a halfword in the settings record. When it is zero the whole start-up sequence
    // below is stepped over, including the clearing of cd_volume.
    lh(ctx, T0, T0, 0x1D4);                       // CD-audio switch
    nop(ctx);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80018EF4, 0x80018EB0u);
    }
PSX_LABEL(80018EB0):
    PSX_BLOCK(80018EB0, 2);
    jal(ctx, 0x80018EB0u);
    nop(ctx);
    PSX_CALL(0x8002ECA8u);
PSX_LABEL(80018EB8):
    PSX_BLOCK(80018EB8, 4);
    sw(ctx, 0x80018EB8u, ZERO, GP, 0xA8);
    sw(ctx, 0x80018EBCu, ZERO, GP, 0x60);
    jal(ctx, 0x80018EC0u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80031D88u);
PSX_LABEL(80018EC8):
    PSX_BLOCK(80018EC8, 2);
    jal(ctx, 0x80018EC8u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80031DC8u);
PSX_LABEL(80018ED0):
    PSX_BLOCK(80018ED0, 2);
    jal(ctx, 0x80018ED0u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80029018u);
PSX_LABEL(80018ED8):
    PSX_BLOCK(80018ED8, 3);
    // The volume is zeroed before the two calls that follow it, so they begin with cd_volume at 0.
    sh(ctx, 0x80018ED8u, ZERO, GP, 0x134);               // cd_volume
    jal(ctx, 0x80018EDCu);
    nop(ctx);
    PSX_CALL(0x80013EFCu);
PSX_LABEL(80018EE4):
    PSX_BLOCK(80018EE4, 2);
    jal(ctx, 0x80018EE4u);
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(0x800148E8u);
PSX_LABEL(80018EEC):
    PSX_BLOCK(80018EEC, 2);
    jal(ctx, 0x80018EECu);
    // This is the routine that the frame loop calls with 0 for its vertical blank; here it is
    // given 50.
    addiu(ctx, A0, ZERO, 50);
    PSX_CALL(0x80029018u);
PSX_LABEL(80018EF4):
    PSX_BLOCK(80018EF4, 1);
    // Any count built up while the images loaded is dropped here. Otherwise it would become the
    // first frame_step, and a count of 50 would take 300 off the fade and end it in a single
    // frame.
    sw(ctx, 0x80018EF4u, ZERO, GP, 0x100);               // pending_vblanks
    // One frame: clear flags, the vertical blank, timing words, the flip.
PSX_LABEL(80018EF8):
    PSX_BLOCK(80018EF8, 6);
    // The two flag bytes, 0xA0 apart at 0x800828D8 and 0x80082978, are set again on each pass,
    // whichever view is showing.
    addiu(ctx, T0, ZERO, 1);
    lui(ctx, T1, 0x8008);
    sb(ctx, 0x80018F00u, T0, T1, 0x28D8);
    sb(ctx, 0x80018F04u, T0, T1, 0x2978);
    jal(ctx, 0x80018F08u);
    move(ctx, A0, ZERO);
    PSX_CALL(0x80029018u);
PSX_LABEL(80018F10):
    PSX_BLOCK(80018F10, 14);
    // The vertical blanks counted since the last pass become this frame's step, and the counter is
    // zeroed straight after, so a blank is charged to one frame only. The fade and the repeat
    // delay both use this step, which keeps their speed steady when a frame takes longer than one
    // blank.
    lw(ctx, T0, GP, 0x100);
    nop(ctx);
    sw(ctx, 0x80018F18u, T0, GP, 0x174);                 // frame_step
    sw(ctx, 0x80018F1Cu, ZERO, GP, 0x100);
    addiu(ctx, T1, ZERO, 256);
    sh(ctx, 0x80018F24u, T1, GP, 0x140);                 // proj_distance
    lui(ctx, AT, 0x8008);
    sh(ctx, 0x80018F2Cu, T1, AT, -0x066C);               // display_proj_distance
    // frame_counter goes up by one per pass, not per vertical blank. The blink of the menu marker
    // is taken from it, so that blink slows down when frames take longer.
    lw(ctx, T2, GP, 0x298);
    nop(ctx);
    addiu(ctx, T2, T2, 1);
    sw(ctx, 0x80018F3Cu, T2, GP, 0x298);                 // frame_counter
    jal(ctx, 0x80018F40u);
    addiu(ctx, A0, ZERO, 256);
    PSX_CALL(0x8002E548u);
PSX_LABEL(80018F48):
    PSX_BLOCK(80018F48, 2);
    jal(ctx, 0x80018F48u);
    nop(ctx);
    PSX_CALL(0x8001206Cu);
    // The fade: 6 per vertical blank of the frame, not below 0.
PSX_LABEL(80018F50):
    PSX_BLOCK(80018F50, 2);
    {
        // The branch tests s1, while its delay slot loads frame_step whichever way the branch
        // goes. The block below relies on finding the step in t0.
        const bool t = blez(ctx, S1);
        lw(ctx, T0, GP, 0x174);
        PSX_BRANCH(t, 80018F74, 0x80018F58u);
    }
PSX_LABEL(80018F58):
    PSX_BLOCK(80018F58, 6);
    // The step is multiplied by 6 as step x 2 plus step x 4. At one blank per frame, 42 frames
    // take 252 off the starting 255, and the 43rd goes from 3 to -3 and is clamped. At two blanks
    // per frame the fade ends on the 22nd frame.
    sll(ctx, T1, T0, 1);
    sll(ctx, T0, T0, 2);
    addu(ctx, T0, T0, T1);
    subu(ctx, S1, S1, T0);
    {
        const bool t = bgez(ctx, S1);
        nop(ctx);
        PSX_BRANCH(t, 80018F74, 0x80018F70u);
    }
PSX_LABEL(80018F70):
    PSX_BLOCK(80018F70, 1);
    // The clamp matters because s1 is added straight into screen positions and shifted into
    // brightness; a negative rest would leave the picture slightly displaced.
    move(ctx, S1, ZERO);
PSX_LABEL(80018F74):
    PSX_BLOCK(80018F74, 5);
    lh(ctx, T0, GP, 0x124);                       // sound_volume
    nop(ctx);
    // The volume rises by 4 per frame while it is below 100, whatever the frame step is. The test
    // comes before the addition, so a value that isn't a multiple of 4 can end a little above 100:
    // 99 becomes 103 and then stays there.
    slti(ctx, T1, T0, 100);
    {
        const bool t = beq(ctx, T1, ZERO);
        addiu(ctx, T0, T0, 4);
        PSX_BRANCH(t, 80018F90, 0x80018F88u);
    }
PSX_LABEL(80018F88):
    PSX_BLOCK(80018F88, 2);
    jal(ctx, 0x80018F88u);
    // The raised volume is stored in the delay slot, so it is already in place when the call
    // begins.
    sh(ctx, 0x80018F8Cu, T0, GP, 0x124);
    PSX_CALL(0x80013F84u);
PSX_LABEL(80018F90):
    PSX_BLOCK(80018F90, 2);
    // The pads are read on every pass, even while the fade holds input back, so the button queries
    // below work on this frame's state.
    jal(ctx, 0x80018F90u);
    nop(ctx);
    PSX_CALL(0x8001889Cu);
PSX_LABEL(80018F98):
    PSX_BLOCK(80018F98, 2);
    {
        // While the fade is above 0, control goes straight to the drawing. A view change that sets
        // s1 back to 255 therefore also blocks the buttons until the new view has settled.
        const bool t = bgtz(ctx, S1);
        nop(ctx);
        PSX_BRANCH(t, 80019280, 0x80018FA0u);
    }
    // Cross: armed once seen released; a press confirms.
PSX_LABEL(80018FA0):
    PSX_BLOCK(80018FA0, 2);
    // The query takes a pad mask and returns non-zero when the button is down. The masks follow
    // the platform's usual layout: 0x40 Cross, 0x1000 up, 0x2000 right, 0x4000 down, 0x8000 left.
    jal(ctx, 0x80018FA0u);
    ori(ctx, A0, ZERO, 0x40);
    PSX_CALL(0x800135FCu);
PSX_LABEL(80018FA8):
    PSX_BLOCK(80018FA8, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80018FBC, 0x80018FB0u);
    }
PSX_LABEL(80018FB0):
    PSX_BLOCK(80018FB0, 3);
    addiu(ctx, T0, ZERO, 1);
    j(ctx);
    // Cross is up, so the latch is armed. The next frame that finds it down will count as a press.
    sw(ctx, 0x80018FB8u, T0, GP, 0x40);
    PSX_GOTO(80019128);
PSX_LABEL(80018FBC):
    PSX_BLOCK(80018FBC, 4);
    // Cross is down but the latch is clear, which means that this press was already used or began
    // before the screen did. It is ignored, and only the directions are looked at.
    lw(ctx, T0, GP, 0x40);
    nop(ctx);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80019128, 0x80018FCCu);
    }
PSX_LABEL(80018FCC):
    PSX_BLOCK(80018FCC, 6);
    // The latch is cleared as the press is taken, so holding Cross confirms once rather than on
    // every frame. This is what stops one press from opening the ranking and closing it again, or
    // from typing a run of letters.
    sw(ctx, 0x80018FCCu, ZERO, GP, 0x40);
    // The confirm call passes 7 as its first argument; cursor moves make the same call with 9.
    addiu(ctx, A0, ZERO, 7);
    addiu(ctx, A1, ZERO, -1);
    move(ctx, A2, ZERO);
    jal(ctx, 0x80018FDCu);
    move(ctx, A3, ZERO);
    PSX_CALL(0x800141B0u);
PSX_LABEL(80018FE4):
    PSX_BLOCK(80018FE4, 3);
    addiu(ctx, T0, ZERO, 1);
    {
        const bool t = bne(ctx, S0, T0);
        nop(ctx);
        PSX_BRANCH(t, 80018FFC, 0x80018FF0u);
    }
PSX_LABEL(80018FF0):
    PSX_BLOCK(80018FF0, 3);
    move(ctx, S0, ZERO);                          // ranking view: back to the menu
    j(ctx);
    // Setting s1 to 255 in the delay slot restarts the fade together with the change of view, and
    // with it the slide and the input lock.
    addiu(ctx, S1, ZERO, 255);
    PSX_GOTO(80019128);
PSX_LABEL(80018FFC):
    PSX_BLOCK(80018FFC, 2);
    {
        const bool t = bne(ctx, S0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80019038, 0x80019004u);
    }
PSX_LABEL(80019004):
    PSX_BLOCK(80019004, 4);
    lw(ctx, T0, GP, 0x3C);                        // menu: by the chosen item
    nop(ctx);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80019020, 0x80019014u);
    }
PSX_LABEL(80019014):
    PSX_BLOCK(80019014, 3);
    // State 2 doesn't leave at once. The rest of this pass still runs: the directions are passed
    // over, the backdrop is drawn, no view is drawn on it, and the test at the foot of the loop
    // then ends it.
    addiu(ctx, S0, ZERO, 2);
    j(ctx);
    addiu(ctx, S1, ZERO, 255);
    PSX_GOTO(80019128);
PSX_LABEL(80019020):
    PSX_BLOCK(80019020, 3);
    addiu(ctx, T1, ZERO, 1);
    {
        const bool t = bne(ctx, T0, T1);
        nop(ctx);
        PSX_BRANCH(t, 80019128, 0x8001902Cu);
    }
PSX_LABEL(8001902C):
    PSX_BLOCK(8001902C, 3);
    addiu(ctx, S0, ZERO, 1);
    j(ctx);
    addiu(ctx, S1, ZERO, 255);
    PSX_GOTO(80019128);
PSX_LABEL(80019038):
    PSX_BLOCK(80019038, 3);
    addiu(ctx, T0, ZERO, 3);
    {
        const bool t = bne(ctx, S0, T0);
        nop(ctx);
        PSX_BRANCH(t, 80019128, 0x80019044u);
    }
    // Name entry: a letter, delete or end; lengths over at most 8 bytes.
PSX_LABEL(80019044):
    PSX_BLOCK(80019044, 3);
    // The string at 0x800723EC holds the letters on offer, and the call returns its length n. The
    // cursor counts past it: 0 to n-1 are letters, n is delete and n+1 is end.
    lui(ctx, A0, 0x8007);
    jal(ctx, 0x80019048u);
    addiu(ctx, A0, A0, 0x23EC);
    PSX_CALL(0x8002793Cu);
PSX_LABEL(80019050):
    PSX_BLOCK(80019050, 14);
    move(ctx, S7, V0);                            // n
    sll(ctx, T0, S2, 3);
    sll(ctx, T9, S2, 2);
    addu(ctx, T0, T0, T9);
    lui(ctx, T9, 0x8009);
    addiu(ctx, T9, T9, 3192);
    addu(ctx, T0, T0, T9);
    // The name is copied to the stack and given a ninth, zero byte before it is measured. A full
    // name fills all eight bytes of its record with no terminator, so measuring it in place would
    // run on into the score.
    lw(ctx, T1, T0, 0);
    lw(ctx, T2, T0, 4);
    sw(ctx, 0x80019074u, T1, SP, 0x30);
    sw(ctx, 0x80019078u, T2, SP, 0x34);
    sb(ctx, 0x8001907Cu, ZERO, SP, 0x38);
    jal(ctx, 0x80019080u);
    addiu(ctx, A0, SP, 0x30);
    PSX_CALL(0x8002793Cu);
PSX_LABEL(80019088):
    PSX_BLOCK(80019088, 5);
    lw(ctx, T0, GP, 0x21C);                       // c
    nop(ctx);
    // The comparison is unsigned. From here v0 is the present length of the name and t0 is the
    // cursor.
    sltu(ctx, T1, T0, S7);
    {
        const bool t = beq(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800190F0, 0x8001909Cu);
    }
PSX_LABEL(8001909C):
    PSX_BLOCK(8001909C, 3);
    // With eight letters already in place the press does nothing, since a ninth would land on the
    // first byte of the score.
    slti(ctx, T1, V0, 8);
    {
        const bool t = beq(ctx, T1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80019128, 0x800190A8u);
    }
PSX_LABEL(800190A8):
    PSX_BLOCK(800190A8, 16);
    lui(ctx, T2, 0x8007);
    addiu(ctx, T2, T2, 9196);
    addu(ctx, T2, T2, T0);
    lbu(ctx, T3, T2, 0);
    sll(ctx, T4, S2, 3);
    sll(ctx, T9, S2, 2);
    addu(ctx, T4, T4, T9);
    lui(ctx, T9, 0x8009);
    addiu(ctx, T9, T9, 3192);
    addu(ctx, T4, T4, T9);
    addu(ctx, T5, T4, V0);
    sb(ctx, 0x800190D4u, T3, T5, 0);                     // the letter appended
    // The terminator is written only if it still fits inside the name. With 3 letters before the
    // press, the new one goes to byte 3 and the zero to byte 4. With 7 before it, the new letter
    // fills byte 7 and no zero follows, because byte 8 belongs to the score.
    addiu(ctx, T6, V0, 1);
    slti(ctx, T6, T6, 8);
    {
        const bool t = beq(ctx, T6, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80019128, 0x800190E8u);
    }
PSX_LABEL(800190E8):
    PSX_BLOCK(800190E8, 2);
    j(ctx);
    sb(ctx, 0x800190ECu, ZERO, T5, 1);
    PSX_GOTO(80019128);
PSX_LABEL(800190F0):
    PSX_BLOCK(800190F0, 2);
    {
        const bool t = bne(ctx, T0, S7);
        nop(ctx);
        PSX_BRANCH(t, 80019124, 0x800190F8u);
    }
PSX_LABEL(800190F8):
    PSX_BLOCK(800190F8, 2);
    {
        // Deleting from an empty name is refused. Without this test the store at offset -1 would
        // hit the last byte of the record before it, which is part of that record's score.
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80019128, 0x80019100u);
    }
PSX_LABEL(80019100):
    PSX_BLOCK(80019100, 9);
    sll(ctx, T4, S2, 3);
    sll(ctx, T9, S2, 2);
    addu(ctx, T4, T4, T9);
    lui(ctx, T9, 0x8009);
    addiu(ctx, T9, T9, 3192);
    addu(ctx, T4, T4, T9);
    addu(ctx, T5, T4, V0);
    j(ctx);
    // The last letter is replaced by a zero, which shortens the name by one: for three letters,
    // byte 2 is cleared.
    sb(ctx, 0x80019120u, ZERO, T5, -1);
    PSX_GOTO(80019128);
PSX_LABEL(80019124):
    PSX_BLOCK(80019124, 1);
    // The end item switches to the ranking view without touching s1, so the fade stays at 0 and
    // the table brightens in place instead of sliding in again. The length isn't tested, so an
    // empty name is accepted.
    addiu(ctx, S0, ZERO, 1);
    // Directions, once the repeat delay has run out.
PSX_LABEL(80019128):
    PSX_BLOCK(80019128, 4);
    lw(ctx, T0, GP, 0x2B8);
    nop(ctx);
    {
        const bool t = blez(ctx, T0);
        nop(ctx);
        PSX_BRANCH(t, 8001914C, 0x80019138u);
    }
PSX_LABEL(80019138):
    PSX_BLOCK(80019138, 5);
    lw(ctx, T1, GP, 0x174);
    nop(ctx);
    // While the delay is above 0 it is only counted down, by vertical blanks, and the directions
    // are skipped for this frame, even when it reaches 0 now. At a step of 2, a delay of 15 runs
    // 13, 11 and so on to 1 and -1, which takes eight frames; the ninth reads the directions.
    subu(ctx, T0, T0, T1);
    j(ctx);
    sw(ctx, 0x80019148u, T0, GP, 0x2B8);
    PSX_GOTO(80019280);
PSX_LABEL(8001914C):
    PSX_BLOCK(8001914C, 2);
    {
        // View 0 is handled just below. The other views go on to a test that lets name entry
        // through and sends the rest to the drawing.
        const bool t = bne(ctx, S0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800191DC, 0x80019154u);
    }
PSX_LABEL(80019154):
    PSX_BLOCK(80019154, 2);
    jal(ctx, 0x80019154u);
    ori(ctx, A0, ZERO, 0x1000);
    PSX_CALL(0x800135FCu);
PSX_LABEL(8001915C):
    PSX_BLOCK(8001915C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80019194, 0x80019164u);
    }
PSX_LABEL(80019164):
    PSX_BLOCK(80019164, 4);
    lw(ctx, T0, GP, 0x3C);
    nop(ctx);
    {
        // The branch judges the old choice, while the delay slot already holds the lowered one,
        // which is stored only if the branch isn't taken. Up therefore stops at item 0 and doesn't
        // wrap.
        const bool t = blez(ctx, T0);
        addiu(ctx, T0, T0, -1);
        PSX_BRANCH(t, 80019194, 0x80019174u);
    }
PSX_LABEL(80019174):
    PSX_BLOCK(80019174, 8);
    sw(ctx, 0x80019174u, T0, GP, 0x3C);
    // A move sets a repeat delay of 15 vertical blanks, so a held direction doesn't act again on
    // the next frame.
    addiu(ctx, T1, ZERO, 15);
    sw(ctx, 0x8001917Cu, T1, GP, 0x2B8);
    addiu(ctx, A0, ZERO, 9);
    addiu(ctx, A1, ZERO, -1);
    move(ctx, A2, ZERO);
    jal(ctx, 0x8001918Cu);
    move(ctx, A3, ZERO);
    PSX_CALL(0x800141B0u);
PSX_LABEL(80019194):
    PSX_BLOCK(80019194, 2);
    // Down is asked for even when up has just been handled. Both paths meet here.
    jal(ctx, 0x80019194u);
    ori(ctx, A0, ZERO, 0x4000);
    PSX_CALL(0x800135FCu);
PSX_LABEL(8001919C):
    PSX_BLOCK(8001919C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80019280, 0x800191A4u);
    }
PSX_LABEL(800191A4):
    PSX_BLOCK(800191A4, 4);
    lw(ctx, T0, GP, 0x3C);
    nop(ctx);
    {
        // The mirror of the test for up: the choice goes from 0 to 1 and stops there. Together the
        // two tests keep menu_choice at 0 or 1, the two rows that the menu draws.
        const bool t = bgtz(ctx, T0);
        addiu(ctx, T0, T0, 1);
        PSX_BRANCH(t, 80019280, 0x800191B4u);
    }
PSX_LABEL(800191B4):
    PSX_BLOCK(800191B4, 8);
    sw(ctx, 0x800191B4u, T0, GP, 0x3C);
    addiu(ctx, T1, ZERO, 15);
    sw(ctx, 0x800191BCu, T1, GP, 0x2B8);
    addiu(ctx, A0, ZERO, 9);
    addiu(ctx, A1, ZERO, -1);
    move(ctx, A2, ZERO);
    jal(ctx, 0x800191CCu);
    move(ctx, A3, ZERO);
    PSX_CALL(0x800141B0u);
PSX_LABEL(800191D4):
    PSX_BLOCK(800191D4, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80019280);
PSX_LABEL(800191DC):
    PSX_BLOCK(800191DC, 3);
    addiu(ctx, T0, ZERO, 3);
    {
        const bool t = bne(ctx, S0, T0);
        nop(ctx);
        PSX_BRANCH(t, 80019280, 0x800191E8u);
    }
PSX_LABEL(800191E8):
    PSX_BLOCK(800191E8, 3);
    // The letter count is fetched again, because the confirm path that also sets s7 runs only on a
    // press, and the drawing of this view reuses s7 for a sine value.
    lui(ctx, A0, 0x8007);
    jal(ctx, 0x800191ECu);
    addiu(ctx, A0, A0, 0x23EC);
    PSX_CALL(0x8002793Cu);
PSX_LABEL(800191F4):
    PSX_BLOCK(800191F4, 3);
    move(ctx, S7, V0);                            // n
    jal(ctx, 0x800191F8u);
    ori(ctx, A0, ZERO, 0x8000);
    PSX_CALL(0x800135FCu);
PSX_LABEL(80019200):
    PSX_BLOCK(80019200, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8001923C, 0x80019208u);
    }
PSX_LABEL(80019208):
    PSX_BLOCK(80019208, 4);
    lw(ctx, T0, GP, 0x21C);
    nop(ctx);
    {
        // The lowered cursor is computed in the delay slot and kept unless the cursor was 0, in
        // which case the next block replaces it with n+1.
        const bool t = bne(ctx, T0, ZERO);
        addiu(ctx, T1, T0, -1);
        PSX_BRANCH(t, 8001921C, 0x80019218u);
    }
PSX_LABEL(80019218):
    PSX_BLOCK(80019218, 1);
    addiu(ctx, T1, S7, 1);                        // from the first letter to the end item
PSX_LABEL(8001921C):
    PSX_BLOCK(8001921C, 8);
    sw(ctx, 0x8001921Cu, T1, GP, 0x21C);
    // The letter cursor repeats after 7 blanks, about twice as fast as the menu, as it has many
    // more stops to cross.
    addiu(ctx, T2, ZERO, 7);
    sw(ctx, 0x80019224u, T2, GP, 0x2B8);
    addiu(ctx, A0, ZERO, 9);
    addiu(ctx, A1, ZERO, -1);
    move(ctx, A2, ZERO);
    jal(ctx, 0x80019234u);
    move(ctx, A3, ZERO);
    PSX_CALL(0x800141B0u);
PSX_LABEL(8001923C):
    PSX_BLOCK(8001923C, 2);
    jal(ctx, 0x8001923Cu);
    ori(ctx, A0, ZERO, 0x2000);
    PSX_CALL(0x800135FCu);
PSX_LABEL(80019244):
    PSX_BLOCK(80019244, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80019280, 0x8001924Cu);
    }
PSX_LABEL(8001924C):
    PSX_BLOCK(8001924C, 13);
    lw(ctx, T0, GP, 0x21C);
    // There are n+2 stops: the letters, delete and end. Right takes the remainder of cursor + 1
    // over that number, so the end item goes back to the first letter. If n were 26, stop 27 would
    // give 28 mod 28 = 0.
    addiu(ctx, T1, S7, 2);
    addiu(ctx, T0, T0, 1);
    divu(ctx, T0, T1);
    mfhi(ctx, T0);
    sw(ctx, 0x80019260u, T0, GP, 0x21C);
    addiu(ctx, T2, ZERO, 7);
    sw(ctx, 0x80019268u, T2, GP, 0x2B8);
    addiu(ctx, A0, ZERO, 9);
    addiu(ctx, A1, ZERO, -1);
    move(ctx, A2, ZERO);
    jal(ctx, 0x80019278u);
    move(ctx, A3, ZERO);
    PSX_CALL(0x800141B0u);
    // Backdrop: the image at grey L, the two shade bands subtracted.
PSX_LABEL(80019280):
    PSX_BLOCK(80019280, 5);
    // A textured rectangle is drawn with three calls in a row: screen x, y, width and height
    // first, then its place in the texture, then texture, blend mode, colour and GPU code. The
    // first two return nothing that is used here, so the three belong together in this order.
    move(ctx, A0, ZERO);
    move(ctx, A1, ZERO);
    lh(ctx, A2, GP, 0xF8);
    jal(ctx, 0x8001928Cu);
    lh(ctx, A3, GP, 0xE8);
    PSX_CALL(0x80012498u);
PSX_LABEL(80019294):
    PSX_BLOCK(80019294, 5);
    addiu(ctx, A0, ZERO, 0);
    addiu(ctx, A1, ZERO, 0);
    addiu(ctx, A2, ZERO, 255);
    jal(ctx, 0x800192A0u);
    addiu(ctx, A3, ZERO, 255);
    PSX_CALL(0x80012624u);
PSX_LABEL(800192A8):
    PSX_BLOCK(800192A8, 13);
    // L is 96 minus a quarter of the fade: 96 - 63 = 33 at the start and 96 once the fade is over.
    // It serves both as the backdrop's brightness and as the height of the two bands.
    sra(ctx, T0, S1, 2);
    addiu(ctx, T1, ZERO, 96);
    subu(ctx, T1, T1, T0);                        // L
    // L is repeated in all three colour bytes to make a grey, from 0x212121 at the start to
    // 0x606060 at rest. The bytes can't overlap, since L stays between 33 and 96.
    sll(ctx, T2, T1, 8);
    or_(ctx, T2, T2, T1);
    sll(ctx, T1, T1, 16);
    or_(ctx, A2, T2, T1);
    addiu(ctx, T0, ZERO, 20);
    sw(ctx, 0x800192C8u, T0, SP, 0x10);
    addiu(ctx, A0, ZERO, 1);
    addiu(ctx, A1, ZERO, 0);
    jal(ctx, 0x800192D4u);
    // 0x2C is the GPU code for an opaque textured four-point polygon. The bands, the bar and the
    // marker use 0x2E, its semi-transparent form, where the second argument picks the blend: 2
    // subtracts, 1 adds and 3 adds a quarter.
    addiu(ctx, A3, ZERO, 0x2C);
    PSX_CALL(0x80012794u);
PSX_LABEL(800192DC):
    PSX_BLOCK(800192DC, 9);
    move(ctx, A0, ZERO);
    lh(ctx, A1, GP, 0xE8);
    lh(ctx, A2, GP, 0xF8);
    addiu(ctx, A1, A1, 20);
    sra(ctx, T0, S1, 2);
    addiu(ctx, T1, ZERO, 96);
    subu(ctx, T1, T1, T0);
    jal(ctx, 0x800192F8u);
    // The lower band starts 20 lines below the screen and has a negative height, so it reaches
    // upwards and its texture is mirrored. Its edge goes from 13 lines above the bottom at the
    // start (33 - 20) to 76 lines at rest (96 - 20).
    subu(ctx, A3, ZERO, T1);
    PSX_CALL(0x80012498u);
PSX_LABEL(80019300):
    PSX_BLOCK(80019300, 5);
    addiu(ctx, A0, ZERO, 168);
    addiu(ctx, A1, ZERO, 160);
    addiu(ctx, A2, ZERO, 0);
    jal(ctx, 0x8001930Cu);
    addiu(ctx, A3, ZERO, 24);
    PSX_CALL(0x80012624u);
PSX_LABEL(80019314):
    PSX_BLOCK(80019314, 8);
    // 0x808080 is the neutral colour for a modulated texture: the band's shading is used as it is.
    lui(ctx, A2, 0x80);
    ori(ctx, A2, A2, 0x8080);
    addiu(ctx, T0, ZERO, 19);
    sw(ctx, 0x80019320u, T0, SP, 0x10);
    addiu(ctx, A0, ZERO, 6);
    addiu(ctx, A1, ZERO, 2);
    jal(ctx, 0x8001932Cu);
    addiu(ctx, A3, ZERO, 0x2E);
    PSX_CALL(0x80012794u);
PSX_LABEL(80019334):
    PSX_BLOCK(80019334, 7);
    move(ctx, A0, ZERO);
    addiu(ctx, A1, ZERO, -20);
    lh(ctx, A2, GP, 0xF8);
    sra(ctx, T0, S1, 2);
    addiu(ctx, T1, ZERO, 96);
    jal(ctx, 0x80019348u);
    subu(ctx, A3, T1, T0);
    PSX_CALL(0x80012498u);
PSX_LABEL(80019350):
    PSX_BLOCK(80019350, 5);
    addiu(ctx, A0, ZERO, 168);
    addiu(ctx, A1, ZERO, 160);
    addiu(ctx, A2, ZERO, 0);
    jal(ctx, 0x8001935Cu);
    addiu(ctx, A3, ZERO, 24);
    PSX_CALL(0x80012624u);
PSX_LABEL(80019364):
    PSX_BLOCK(80019364, 8);
    lui(ctx, A2, 0x80);
    ori(ctx, A2, A2, 0x8080);
    addiu(ctx, T0, ZERO, 19);
    sw(ctx, 0x80019370u, T0, SP, 0x10);
    addiu(ctx, A0, ZERO, 6);
    addiu(ctx, A1, ZERO, 2);
    jal(ctx, 0x8001937Cu);
    addiu(ctx, A3, ZERO, 0x2E);
    PSX_CALL(0x80012794u);
PSX_LABEL(80019384):
    PSX_BLOCK(80019384, 3);
    // One view is drawn per pass, chosen after the input has been handled. State 2 matches none of
    // the three tests and goes on to the end of the loop with the backdrop alone.
    addiu(ctx, T0, ZERO, 1);
    {
        const bool t = beq(ctx, S0, T0);
        nop(ctx);
        PSX_BRANCH(t, 80019554, 0x80019390u);
    }
PSX_LABEL(80019390):
    PSX_BLOCK(80019390, 2);
    {
        const bool t = beq(ctx, S0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800193AC, 0x80019398u);
    }
PSX_LABEL(80019398):
    PSX_BLOCK(80019398, 3);
    addiu(ctx, T0, ZERO, 3);
    {
        const bool t = beq(ctx, S0, T0);
        nop(ctx);
        PSX_BRANCH(t, 80019730, 0x800193A4u);
    }
PSX_LABEL(800193A4):
    PSX_BLOCK(800193A4, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80019B54);
    // Menu: the two items, the pulsing bar and the blinking marker.
PSX_LABEL(800193AC):
    PSX_BLOCK(800193AC, 8);
    lh(ctx, T0, GP, 0xF8);                        // display_width
    nop(ctx);
    // Adding the sign bit before the shift makes the halving round towards zero. For a positive
    // width it changes nothing: 320 gives 160.
    srl(ctx, T1, T0, 31);
    addu(ctx, T0, T0, T1);
    sra(ctx, S6, T0, 1);                          // cx
    lw(ctx, A0, GP, 0x78);                        // vblank_clock
    jal(ctx, 0x800193C4u);
    // The clock times 128 is the angle. With the platform's usual 4096 units to a turn, the pulse
    // repeats every 32 counts.
    sll(ctx, A0, A0, 7);
    PSX_CALL(0x8002DEA8u);
PSX_LABEL(800193CC):
    PSX_BLOCK(800193CC, 5);
    // The sine, scaled so that 4096 is one, is multiplied by 48 as 32 + 16 and shifted back down.
    // The arithmetic shift keeps the sign, so k swings between -48 and 48.
    sll(ctx, T0, V0, 5);
    sll(ctx, T1, V0, 4);
    addu(ctx, T0, T0, T1);
    sra(ctx, S5, T0, 12);                         // k = 48 s >> 12
    move(ctx, S3, ZERO);
PSX_LABEL(800193E0):
    PSX_BLOCK(800193E0, 13);
    lh(ctx, T0, GP, 0xE8);
    // A row is 20 lines high (row x 4 plus row x 16). Item 0 rests 60 lines above the bottom, and
    // an eighth of the fade is added, so the text begins 31 lines lower and rises into place.
    sll(ctx, T1, S3, 2);
    sll(ctx, T2, S3, 4);
    addu(ctx, T1, T1, T2);
    addu(ctx, T0, T0, T1);
    addiu(ctx, T0, T0, -60);
    sra(ctx, T1, S1, 3);
    addu(ctx, A2, T0, T1);
    lw(ctx, T3, GP, 0x3C);
    lui(ctx, T4, 0x80);
    ori(ctx, T4, T4, 0xF080);
    {
        // The bright colour 0x80F080 is loaded first and kept for the chosen item; any other row
        // falls into the block that replaces it with the dim 0x204020.
        const bool t = beq(ctx, T3, S3);
        nop(ctx);
        PSX_BRANCH(t, 8001941C, 0x80019414u);
    }
PSX_LABEL(80019414):
    PSX_BLOCK(80019414, 2);
    lui(ctx, T4, 0x20);
    ori(ctx, T4, T4, 0x4020);
PSX_LABEL(8001941C):
    PSX_BLOCK(8001941C, 13);
    lui(ctx, T7, 0x8007);
    // The item texts are found through a table of 4-byte pointers at 0x80072418, indexed by row.
    // Its second entry is also used as the title of the ranking.
    addiu(ctx, T7, T7, 9240);
    sll(ctx, T8, S3, 2);
    addu(ctx, T7, T7, T8);
    lw(ctx, A3, T7, 0);
    move(ctx, A1, S6);
    sw(ctx, 0x80019434u, T4, SP, 0x14);
    lw(ctx, T5, GP, 0x210);                       // glyph_widths_ptr
    sw(ctx, 0x8001943Cu, T5, SP, 0x10);
    addiu(ctx, T6, ZERO, 4);
    sw(ctx, 0x80019444u, T6, SP, 0x18);
    jal(ctx, 0x80019448u);
    // The first argument of the text call sets how the text lies on its x: 1 centres it, 2 ends it
    // there and 0 starts it there. The glyph widths, the colour and a 4 go on the stack.
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(0x8001F634u);
PSX_LABEL(80019450):
    PSX_BLOCK(80019450, 4);
    addiu(ctx, S3, S3, 1);
    slti(ctx, T0, S3, 2);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800193E0, 0x80019460u);
    }
PSX_LABEL(80019460):
    PSX_BLOCK(80019460, 13);
    lw(ctx, T0, GP, 0x3C);
    lh(ctx, T1, GP, 0xE8);
    sll(ctx, T2, T0, 2);
    sll(ctx, T0, T0, 4);
    addu(ctx, T0, T0, T2);
    addu(ctx, T1, T1, T0);
    addiu(ctx, T1, T1, -54);
    // The bar is offset by a quarter of the fade where the text uses an eighth, so it starts 63
    // lines low against 31. It catches up as the fade ends and rests 6 lines below the chosen
    // item's y.
    sra(ctx, T2, S1, 2);
    addu(ctx, A1, T1, T2);
    move(ctx, A0, ZERO);
    lh(ctx, A2, GP, 0xF8);
    jal(ctx, 0x8001948Cu);
    addiu(ctx, A3, ZERO, 4);
    PSX_CALL(0x80012498u);
PSX_LABEL(80019494):
    PSX_BLOCK(80019494, 5);
    addiu(ctx, A0, ZERO, 168);
    addiu(ctx, A1, ZERO, 136);
    addiu(ctx, A2, ZERO, 0);
    jal(ctx, 0x800194A0u);
    addiu(ctx, A3, ZERO, 47);
    PSX_CALL(0x80012624u);
PSX_LABEL(800194A8):
    PSX_BLOCK(800194A8, 10);
    lui(ctx, T0, 0x20);
    ori(ctx, T0, T0, 0x5020);
    // The pulse goes into the green byte of 0x205020. That byte is 80 and k lies between -48 and
    // 48, so it moves between 32 and 128 and neither carries nor borrows into its neighbours. It
    // has to be added rather than or-ed, because k can be negative.
    sll(ctx, T1, S5, 8);
    addu(ctx, A2, T0, T1);
    addiu(ctx, T0, ZERO, 6);
    sw(ctx, 0x800194BCu, T0, SP, 0x10);
    addiu(ctx, A0, ZERO, 6);
    addiu(ctx, A1, ZERO, 3);
    jal(ctx, 0x800194C8u);
    addiu(ctx, A3, ZERO, 0x2E);
    PSX_CALL(0x80012794u);
PSX_LABEL(800194D0):
    PSX_BLOCK(800194D0, 5);
    lw(ctx, T0, GP, 0x298);
    nop(ctx);
    // Bit 3 of the frame counter hides the marker for eight frames and shows it for the next
    // eight.
    andi(ctx, T0, T0, 8);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80019B54, 0x800194E4u);
    }
PSX_LABEL(800194E4):
    PSX_BLOCK(800194E4, 13);
    lw(ctx, T0, GP, 0x3C);
    lh(ctx, T1, GP, 0xE8);
    sll(ctx, T2, T0, 2);
    sll(ctx, T0, T0, 4);
    addu(ctx, T0, T0, T2);
    addu(ctx, T1, T1, T0);
    addiu(ctx, T1, T1, -60);
    sra(ctx, T2, S1, 2);
    addu(ctx, A1, T1, T2);
    // The marker is a 16 by 16 square starting 80 pixels left of the centre, level with the chosen
    // item's text once the fade is over.
    addiu(ctx, A0, S6, -80);
    addiu(ctx, A2, ZERO, 16);
    jal(ctx, 0x80019510u);
    addiu(ctx, A3, ZERO, 16);
    PSX_CALL(0x80012498u);
PSX_LABEL(80019518):
    PSX_BLOCK(80019518, 5);
    addiu(ctx, A0, ZERO, 0);
    addiu(ctx, A1, ZERO, 180);
    addiu(ctx, A2, ZERO, 0);
    jal(ctx, 0x80019524u);
    addiu(ctx, A3, ZERO, 0);
    PSX_CALL(0x80012624u);
PSX_LABEL(8001952C):
    PSX_BLOCK(8001952C, 8);
    lui(ctx, A2, 0x0);
    ori(ctx, A2, A2, 0x8000);
    addiu(ctx, T0, ZERO, 5);
    sw(ctx, 0x80019538u, T0, SP, 0x10);
    addiu(ctx, A0, ZERO, 6);
    addiu(ctx, A1, ZERO, 1);
    jal(ctx, 0x80019544u);
    addiu(ctx, A3, ZERO, 0x2E);
    PSX_CALL(0x80012794u);
PSX_LABEL(8001954C):
    PSX_BLOCK(8001954C, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80019B54);
    // Ranking: title bar and title, names right-aligned, scores left-aligned.
PSX_LABEL(80019554):
    PSX_BLOCK(80019554, 3);
    lw(ctx, A0, GP, 0x78);                        // vblank_clock
    jal(ctx, 0x80019558u);
    sll(ctx, A0, A0, 7);
    PSX_CALL(0x8002DEA8u);
PSX_LABEL(80019560):
    PSX_BLOCK(80019560, 9);
    sll(ctx, T0, V0, 5);
    sll(ctx, T1, V0, 4);
    addu(ctx, T0, T0, T1);
    sra(ctx, S5, T0, 12);                         // k = 48 s >> 12
    move(ctx, A0, ZERO);
    // In this view the fade is added whole, so the title and the rows start 255 lines down and
    // rise by 6 per vertical blank. The title bar and the title share the same y.
    addiu(ctx, A1, S1, 10);
    lh(ctx, A2, GP, 0xF8);
    jal(ctx, 0x8001957Cu);
    addiu(ctx, A3, ZERO, 20);
    PSX_CALL(0x80012498u);
PSX_LABEL(80019584):
    PSX_BLOCK(80019584, 5);
    addiu(ctx, A0, ZERO, 168);
    addiu(ctx, A1, ZERO, 136);
    addiu(ctx, A2, ZERO, 0);
    jal(ctx, 0x80019590u);
    addiu(ctx, A3, ZERO, 47);
    PSX_CALL(0x80012624u);
PSX_LABEL(80019598):
    PSX_BLOCK(80019598, 10);
    lui(ctx, T0, 0x20);
    ori(ctx, T0, T0, 0x5020);
    sll(ctx, T1, S5, 8);
    addu(ctx, A2, T0, T1);
    addiu(ctx, T0, ZERO, 6);
    sw(ctx, 0x800195ACu, T0, SP, 0x10);
    addiu(ctx, A0, ZERO, 6);
    addiu(ctx, A1, ZERO, 3);
    jal(ctx, 0x800195B8u);
    addiu(ctx, A3, ZERO, 0x2E);
    PSX_CALL(0x80012794u);
PSX_LABEL(800195C0):
    PSX_BLOCK(800195C0, 19);
    lh(ctx, T0, GP, 0xF8);                        // display_width
    nop(ctx);
    srl(ctx, T1, T0, 31);
    addu(ctx, T0, T0, T1);
    sra(ctx, S6, T0, 1);                          // cx
    addiu(ctx, A2, S1, 10);
    lui(ctx, T0, 0x8007);
    addiu(ctx, T0, T0, 9240);
    // The title takes its text from the same place as the menu item that opens this view, so
    // changing that entry changes both.
    lw(ctx, A3, T0, 4);                           // menu item 1's text
    lui(ctx, T4, 0x80);
    ori(ctx, T4, T4, 0xF080);
    move(ctx, A1, S6);
    sw(ctx, 0x800195F0u, T4, SP, 0x14);
    lw(ctx, T5, GP, 0x210);                       // glyph_widths_ptr
    sw(ctx, 0x800195F8u, T5, SP, 0x10);
    addiu(ctx, T6, ZERO, 4);
    sw(ctx, 0x80019600u, T6, SP, 0x18);
    jal(ctx, 0x80019604u);
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(0x8001F634u);
PSX_LABEL(8001960C):
    PSX_BLOCK(8001960C, 1);
    move(ctx, S3, ZERO);
PSX_LABEL(80019610):
    PSX_BLOCK(80019610, 34);
    sll(ctx, T0, S3, 3);
    sll(ctx, T9, S3, 2);
    addu(ctx, T0, T0, T9);
    lui(ctx, T9, 0x8009);
    addiu(ctx, T9, T9, 3192);
    addu(ctx, T0, T0, T9);
    // The name goes through the stack copy here too, so that a full eight-letter name gets a
    // terminator before it is drawn.
    lw(ctx, T1, T0, 0);
    lw(ctx, T2, T0, 4);
    sw(ctx, 0x80019630u, T1, SP, 0x30);
    sw(ctx, 0x80019634u, T2, SP, 0x34);
    sb(ctx, 0x80019638u, ZERO, SP, 0x38);
    sll(ctx, T0, S3, 2);
    sll(ctx, T1, S3, 4);
    addu(ctx, T0, T0, T1);
    addu(ctx, T0, T0, S1);
    addiu(ctx, A2, T0, 30);
    // Names end 10 pixels left of the centre and scores start 10 pixels right of it, which leaves
    // a 20-pixel gap down the middle.
    addiu(ctx, A1, S6, -10);
    addiu(ctx, A3, SP, 0x30);
    addiu(ctx, T0, ZERO, 10);
    subu(ctx, T0, T0, S3);
    addiu(ctx, T1, ZERO, 20);
    subu(ctx, T1, T1, S3);
    // The row colour darkens downwards: red and blue are 8 x (10 - row) and green is 8 x (20 -
    // row). Row 0 gives 0x50A050 and row 9 gives 0x085808. The largest byte is 160, so the or-ed
    // parts don't overlap.
    sll(ctx, T4, T0, 19);
    sll(ctx, T2, T1, 11);
    or_(ctx, T4, T4, T2);
    sll(ctx, T2, T0, 3);
    or_(ctx, T4, T4, T2);
    sw(ctx, 0x8001967Cu, T4, SP, 0x14);
    lw(ctx, T5, GP, 0x210);                       // glyph_widths_ptr
    sw(ctx, 0x80019684u, T5, SP, 0x10);
    addiu(ctx, T6, ZERO, 4);
    sw(ctx, 0x8001968Cu, T6, SP, 0x18);
    jal(ctx, 0x80019690u);
    addiu(ctx, A0, ZERO, 2);
    PSX_CALL(0x8001F634u);
PSX_LABEL(80019698):
    PSX_BLOCK(80019698, 11);
    sll(ctx, T0, S3, 3);
    sll(ctx, T9, S3, 2);
    addu(ctx, T0, T0, T9);
    lui(ctx, T9, 0x8009);
    addiu(ctx, T9, T9, 3192);
    addu(ctx, T0, T0, T9);
    // The score is formatted into the 16 bytes at sp+32. The name copy starts right behind them at
    // sp+48, so a changed format has to keep the text and its terminator within 16 bytes.
    addiu(ctx, A0, SP, 0x20);                     // score_text
    lui(ctx, A1, 0x8008);
    addiu(ctx, A1, A1, -22560);
    jal(ctx, 0x800196BCu);
    // The delay slot loads the score itself as the value to format, so t0 must still point at the
    // record here.
    lw(ctx, A2, T0, 8);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(800196C4):
    PSX_BLOCK(800196C4, 21);
    sll(ctx, T0, S3, 2);
    sll(ctx, T1, S3, 4);
    addu(ctx, T0, T0, T1);
    addu(ctx, T0, T0, S1);
    addiu(ctx, A2, T0, 30);
    addiu(ctx, A1, S6, 10);
    addiu(ctx, A3, SP, 0x20);
    addiu(ctx, T1, ZERO, 20);
    subu(ctx, T1, T1, S3);
    // Scores are grey, 8 x (20 - row) in all three bytes: 160 for row 0 down to 88 for row 9.
    sll(ctx, T1, T1, 3);
    sll(ctx, T4, T1, 8);
    or_(ctx, T4, T4, T1);
    sll(ctx, T2, T1, 16);
    or_(ctx, T4, T4, T2);
    sw(ctx, 0x800196FCu, T4, SP, 0x14);
    lw(ctx, T5, GP, 0x210);                       // glyph_widths_ptr
    sw(ctx, 0x80019704u, T5, SP, 0x10);
    addiu(ctx, T6, ZERO, 4);
    sw(ctx, 0x8001970Cu, T6, SP, 0x18);
    jal(ctx, 0x80019710u);
    addiu(ctx, A0, ZERO, 0);
    PSX_CALL(0x8001F634u);
PSX_LABEL(80019718):
    PSX_BLOCK(80019718, 4);
    addiu(ctx, S3, S3, 1);
    slti(ctx, T0, S3, 10);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80019610, 0x80019728u);
    }
PSX_LABEL(80019728):
    PSX_BLOCK(80019728, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80019B54);
    // Name entry: the ranking at half brightness, the new row being typed.
PSX_LABEL(80019730):
    PSX_BLOCK(80019730, 3);
    lw(ctx, A0, GP, 0x78);                        // vblank_clock
    jal(ctx, 0x80019734u);
    sll(ctx, A0, A0, 7);
    PSX_CALL(0x8002DEA8u);
PSX_LABEL(8001973C):
    PSX_BLOCK(8001973C, 10);
    // The raw sine is kept in s7 for the whole view, in place of the letter count. The cursor
    // letter and the new row's score take their own pulses from it.
    move(ctx, S7, V0);
    sll(ctx, T0, V0, 5);
    sll(ctx, T1, V0, 4);
    addu(ctx, T0, T0, T1);
    sra(ctx, S5, T0, 12);                         // k = 48 s >> 12
    move(ctx, A0, ZERO);
    addiu(ctx, A1, S1, 10);
    lh(ctx, A2, GP, 0xF8);
    jal(ctx, 0x8001975Cu);
    addiu(ctx, A3, ZERO, 20);
    PSX_CALL(0x80012498u);
PSX_LABEL(80019764):
    PSX_BLOCK(80019764, 5);
    addiu(ctx, A0, ZERO, 168);
    addiu(ctx, A1, ZERO, 136);
    addiu(ctx, A2, ZERO, 0);
    jal(ctx, 0x80019770u);
    addiu(ctx, A3, ZERO, 47);
    PSX_CALL(0x80012624u);
PSX_LABEL(80019778):
    PSX_BLOCK(80019778, 10);
    lui(ctx, T0, 0x20);
    ori(ctx, T0, T0, 0x5020);
    sll(ctx, T1, S5, 8);
    addu(ctx, A2, T0, T1);
    addiu(ctx, T0, ZERO, 6);
    sw(ctx, 0x8001978Cu, T0, SP, 0x10);
    addiu(ctx, A0, ZERO, 6);
    addiu(ctx, A1, ZERO, 3);
    jal(ctx, 0x80019798u);
    addiu(ctx, A3, ZERO, 0x2E);
    PSX_CALL(0x80012794u);
PSX_LABEL(800197A0):
    PSX_BLOCK(800197A0, 9);
    move(ctx, A0, ZERO);
    // A second bar marks the row being typed. Its y is the same 20 x row + fade + 30 that the rows
    // use, so it stays behind its text while the view slides.
    sll(ctx, T0, S2, 2);
    sll(ctx, T1, S2, 4);
    addu(ctx, T0, T0, T1);
    addu(ctx, T0, T0, S1);
    addiu(ctx, A1, T0, 30);
    lh(ctx, A2, GP, 0xF8);
    jal(ctx, 0x800197BCu);
    addiu(ctx, A3, ZERO, 20);
    PSX_CALL(0x80012498u);
PSX_LABEL(800197C4):
    PSX_BLOCK(800197C4, 5);
    addiu(ctx, A0, ZERO, 168);
    addiu(ctx, A1, ZERO, 136);
    addiu(ctx, A2, ZERO, 0);
    jal(ctx, 0x800197D0u);
    addiu(ctx, A3, ZERO, 47);
    PSX_CALL(0x80012624u);
PSX_LABEL(800197D8):
    PSX_BLOCK(800197D8, 3);
    lw(ctx, A0, GP, 0x78);
    jal(ctx, 0x800197DCu);
    sll(ctx, A0, A0, 7);
    PSX_CALL(0x8002DEA8u);
PSX_LABEL(800197E4):
    PSX_BLOCK(800197E4, 7);
    sll(ctx, T0, V0, 5);
    sll(ctx, T1, V0, 4);
    addu(ctx, T0, T0, T1);
    // The first pulse has to be kept in s3, because the second sine call returns its result in the
    // same register. s3 is free at this point; the row loop clears it before using it as its
    // counter.
    sra(ctx, S3, T0, 12);                         // k1
    lw(ctx, A0, GP, 0x78);
    jal(ctx, 0x800197F8u);
    sll(ctx, A0, A0, 7);
    PSX_CALL(0x8002DEA8u);
PSX_LABEL(80019800):
    PSX_BLOCK(80019800, 15);
    sll(ctx, T0, V0, 5);
    sll(ctx, T1, V0, 4);
    addu(ctx, T0, T0, T1);
    sra(ctx, T0, T0, 12);                         // k2
    lui(ctx, T1, 0x20);
    ori(ctx, T1, T1, 0x5050);
    // Both pulses go into 0x205050, one into green and one into red, so this bar swings in yellow
    // where the title bar swings in green. Both bytes stay between 32 and 128, so a negative pulse
    // doesn't borrow from the next byte.
    sll(ctx, T2, S3, 8);
    addu(ctx, T1, T1, T2);
    addu(ctx, A2, T1, T0);
    addiu(ctx, T0, ZERO, 6);
    sw(ctx, 0x80019828u, T0, SP, 0x10);
    addiu(ctx, A0, ZERO, 6);
    addiu(ctx, A1, ZERO, 3);
    jal(ctx, 0x80019834u);
    addiu(ctx, A3, ZERO, 0x2E);
    PSX_CALL(0x80012794u);
PSX_LABEL(8001983C):
    PSX_BLOCK(8001983C, 19);
    lh(ctx, T0, GP, 0xF8);                        // display_width
    nop(ctx);
    srl(ctx, T1, T0, 31);
    addu(ctx, T0, T0, T1);
    sra(ctx, S6, T0, 1);                          // cx
    addiu(ctx, A2, S1, 10);
    lui(ctx, T0, 0x8007);
    addiu(ctx, T0, T0, 9240);
    lw(ctx, A3, T0, 4);                           // menu item 1's text
    lui(ctx, T4, 0x80);
    ori(ctx, T4, T4, 0xF0F0);
    move(ctx, A1, S6);
    sw(ctx, 0x8001986Cu, T4, SP, 0x14);
    lw(ctx, T5, GP, 0x210);                       // glyph_widths_ptr
    sw(ctx, 0x80019874u, T5, SP, 0x10);
    addiu(ctx, T6, ZERO, 4);
    sw(ctx, 0x8001987Cu, T6, SP, 0x18);
    jal(ctx, 0x80019880u);
    addiu(ctx, A0, ZERO, 1);
    PSX_CALL(0x8001F634u);
PSX_LABEL(80019888):
    PSX_BLOCK(80019888, 1);
    move(ctx, S3, ZERO);
PSX_LABEL(8001988C):
    PSX_BLOCK(8001988C, 13);
    sll(ctx, T0, S3, 3);
    sll(ctx, T9, S3, 2);
    addu(ctx, T0, T0, T9);
    lui(ctx, T9, 0x8009);
    addiu(ctx, T9, T9, 3192);
    addu(ctx, T0, T0, T9);
    lw(ctx, T1, T0, 0);
    lw(ctx, T2, T0, 4);
    sw(ctx, 0x800198ACu, T1, SP, 0x30);
    sw(ctx, 0x800198B0u, T2, SP, 0x34);
    sb(ctx, 0x800198B4u, ZERO, SP, 0x38);
    {
        // The name copy on the stack is made before this branch, so the path for the new row also
        // finds it there.
        const bool t = beq(ctx, S3, S2);
        nop(ctx);
        PSX_BRANCH(t, 800199A4, 0x800198C0u);
    }
PSX_LABEL(800198C0):
    PSX_BLOCK(800198C0, 23);
    sll(ctx, T0, S3, 2);
    sll(ctx, T1, S3, 4);
    addu(ctx, T0, T0, T1);
    addu(ctx, T0, T0, S1);
    addiu(ctx, A2, T0, 30);
    addiu(ctx, A1, S6, -10);
    addiu(ctx, A3, SP, 0x30);
    addiu(ctx, T0, ZERO, 10);
    subu(ctx, T0, T0, S3);
    addiu(ctx, T1, ZERO, 20);
    subu(ctx, T1, T1, S3);
    // The shifts are one less than in the ranking view, which halves the colours: row 0 is
    // 0x285028 instead of 0x50A050. The scores use 4 x (20 - row) in the same way.
    sll(ctx, T4, T0, 18);
    sll(ctx, T2, T1, 10);
    or_(ctx, T4, T4, T2);
    sll(ctx, T2, T0, 2);
    or_(ctx, T4, T4, T2);
    sw(ctx, 0x80019900u, T4, SP, 0x14);
    lw(ctx, T5, GP, 0x210);                       // glyph_widths_ptr
    sw(ctx, 0x80019908u, T5, SP, 0x10);
    addiu(ctx, T6, ZERO, 4);
    sw(ctx, 0x80019910u, T6, SP, 0x18);
    jal(ctx, 0x80019914u);
    addiu(ctx, A0, ZERO, 2);
    PSX_CALL(0x8001F634u);
PSX_LABEL(8001991C):
    PSX_BLOCK(8001991C, 11);
    sll(ctx, T0, S3, 3);
    sll(ctx, T9, S3, 2);
    addu(ctx, T0, T0, T9);
    lui(ctx, T9, 0x8009);
    addiu(ctx, T9, T9, 3192);
    addu(ctx, T0, T0, T9);
    addiu(ctx, A0, SP, 0x20);                     // score_text
    lui(ctx, A1, 0x8008);
    addiu(ctx, A1, A1, -22560);
    jal(ctx, 0x80019940u);
    lw(ctx, A2, T0, 8);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80019948):
    PSX_BLOCK(80019948, 21);
    sll(ctx, T0, S3, 2);
    sll(ctx, T1, S3, 4);
    addu(ctx, T0, T0, T1);
    addu(ctx, T0, T0, S1);
    addiu(ctx, A2, T0, 30);
    addiu(ctx, A1, S6, 10);
    addiu(ctx, A3, SP, 0x20);
    addiu(ctx, T1, ZERO, 20);
    subu(ctx, T1, T1, S3);
    sll(ctx, T1, T1, 2);
    sll(ctx, T4, T1, 8);
    or_(ctx, T4, T4, T1);
    sll(ctx, T2, T1, 16);
    or_(ctx, T4, T4, T2);
    sw(ctx, 0x80019980u, T4, SP, 0x14);
    lw(ctx, T5, GP, 0x210);                       // glyph_widths_ptr
    sw(ctx, 0x80019988u, T5, SP, 0x10);
    addiu(ctx, T6, ZERO, 4);
    sw(ctx, 0x80019990u, T6, SP, 0x18);
    jal(ctx, 0x80019994u);
    addiu(ctx, A0, ZERO, 0);
    PSX_CALL(0x8001F634u);
PSX_LABEL(8001999C):
    PSX_BLOCK(8001999C, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80019B44);
PSX_LABEL(800199A4):
    PSX_BLOCK(800199A4, 2);
    jal(ctx, 0x800199A4u);
    addiu(ctx, A0, SP, 0x30);
    PSX_CALL(0x8002793Cu);
PSX_LABEL(800199AC):
    PSX_BLOCK(800199AC, 4);
    // The name's length is put on the stack because the next call returns the letter count in the
    // same register.
    sw(ctx, 0x800199ACu, V0, SP, 0x3C);                  // L (at most 8)
    lui(ctx, A0, 0x8007);
    jal(ctx, 0x800199B4u);
    addiu(ctx, A0, A0, 0x23EC);
    PSX_CALL(0x8002793Cu);
PSX_LABEL(800199BC):
    PSX_BLOCK(800199BC, 5);
    lw(ctx, T0, SP, 0x3C);
    lw(ctx, T1, GP, 0x21C);
    slti(ctx, T2, T0, 8);
    {
        const bool t = bne(ctx, T2, ZERO);
        // The delay slot works out whether the cursor is on a letter, and the next block uses that
        // result only when the name is full.
        sltu(ctx, T3, T1, V0);
        PSX_BRANCH(t, 800199E0, 0x800199D0u);
    }
PSX_LABEL(800199D0):
    PSX_BLOCK(800199D0, 2);
    {
        const bool t = beq(ctx, T3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800199E0, 0x800199D8u);
    }
PSX_LABEL(800199D8):
    PSX_BLOCK(800199D8, 2);
    // With eight letters typed no further letter can be added, so a cursor on a letter is moved to
    // the delete item. A step from delete or end onto a letter is pulled back the same way before
    // it is drawn, which leaves just those two stops until something is deleted.
    sw(ctx, 0x800199D8u, V0, GP, 0x21C);                 // 8 letters: onto the delete item
    move(ctx, T1, V0);
PSX_LABEL(800199E0):
    PSX_BLOCK(800199E0, 3);
    // The comparison is made again because the cursor may just have been moved.
    sltu(ctx, T3, T1, V0);
    {
        const bool t = beq(ctx, T3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80019A34, 0x800199ECu);
    }
PSX_LABEL(800199EC):
    PSX_BLOCK(800199EC, 10);
    lui(ctx, T2, 0x8007);
    addiu(ctx, T2, T2, 9196);
    addu(ctx, T2, T2, T1);
    lbu(ctx, T3, T2, 0);
    nop(ctx);
    sb(ctx, 0x80019A00u, T3, GP, 0x238);                 // cursor_letter
    // The sine is scaled to 128 and made positive, so this pulse runs from 0 to 128 and peaks
    // twice per turn. Added to the green byte of 0x404040, it gives 64 to 192.
    sll(ctx, T0, S7, 7);
    sra(ctx, T0, T0, 12);
    {
        const bool t = bgez(ctx, T0);
        nop(ctx);
        PSX_BRANCH(t, 80019A18, 0x80019A14u);
    }
PSX_LABEL(80019A14):
    PSX_BLOCK(80019A14, 1);
    subu(ctx, T0, ZERO, T0);
PSX_LABEL(80019A18):
    PSX_BLOCK(80019A18, 7);
    sll(ctx, T0, T0, 8);
    lui(ctx, T4, 0x40);
    ori(ctx, T4, T4, 0x4040);
    addu(ctx, T4, T4, T0);
    addiu(ctx, A3, GP, 0x238);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80019A44);
PSX_LABEL(80019A34):
    PSX_BLOCK(80019A34, 3);
    addiu(ctx, A3, GP, 0x44);                     // delete_label
    {
        const bool t = beq(ctx, T1, V0);
        // Both labels share the plain red 0x0000C0, set in the delay slot so that it holds
        // whichever way the branch goes.
        addiu(ctx, T4, ZERO, 0xC0);
        PSX_BRANCH(t, 80019A44, 0x80019A40u);
    }
PSX_LABEL(80019A40):
    PSX_BLOCK(80019A40, 1);
    addiu(ctx, A3, GP, 0x48);                     // end_label
PSX_LABEL(80019A44):
    PSX_BLOCK(80019A44, 13);
    // The letter or label under the cursor is drawn first, ending 10 pixels left of the centre,
    // because its drawn width decides where the name goes.
    sll(ctx, T0, S3, 2);
    sll(ctx, T1, S3, 4);
    addu(ctx, T0, T0, T1);
    addu(ctx, T0, T0, S1);
    addiu(ctx, A2, T0, 30);
    addiu(ctx, A1, S6, -10);
    sw(ctx, 0x80019A5Cu, T4, SP, 0x14);
    lw(ctx, T5, GP, 0x210);                       // glyph_widths_ptr
    sw(ctx, 0x80019A64u, T5, SP, 0x10);
    addiu(ctx, T6, ZERO, 4);
    sw(ctx, 0x80019A6Cu, T6, SP, 0x18);
    jal(ctx, 0x80019A70u);
    addiu(ctx, A0, ZERO, 2);
    PSX_CALL(0x8001F634u);
PSX_LABEL(80019A78):
    PSX_BLOCK(80019A78, 17);
    // The text call returns the width that it drew. With a width of 8 the name ends at the centre
    // minus 18, just where the cursor item starts, so the name shifts sideways as the cursor
    // passes over items of different widths.
    addiu(ctx, T0, V0, 10);
    subu(ctx, A1, S6, T0);                        // the name ends where the cursor begins
    sll(ctx, T0, S3, 2);
    sll(ctx, T1, S3, 4);
    addu(ctx, T0, T0, T1);
    addu(ctx, T0, T0, S1);
    addiu(ctx, A2, T0, 30);
    addiu(ctx, A3, SP, 0x30);
    lui(ctx, T4, 0x40);
    ori(ctx, T4, T4, 0x80C0);
    sw(ctx, 0x80019AA0u, T4, SP, 0x14);
    lw(ctx, T5, GP, 0x210);                       // glyph_widths_ptr
    sw(ctx, 0x80019AA8u, T5, SP, 0x10);
    addiu(ctx, T6, ZERO, 4);
    sw(ctx, 0x80019AB0u, T6, SP, 0x18);
    jal(ctx, 0x80019AB4u);
    addiu(ctx, A0, ZERO, 2);
    PSX_CALL(0x8001F634u);
PSX_LABEL(80019ABC):
    PSX_BLOCK(80019ABC, 11);
    sll(ctx, T0, S3, 3);
    sll(ctx, T9, S3, 2);
    addu(ctx, T0, T0, T9);
    lui(ctx, T9, 0x8009);
    addiu(ctx, T9, T9, 3192);
    addu(ctx, T0, T0, T9);
    addiu(ctx, A0, SP, 0x20);                     // score_text
    lui(ctx, A1, 0x8008);
    addiu(ctx, A1, A1, -22560);
    jal(ctx, 0x80019AE0u);
    lw(ctx, A2, T0, 8);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80019AE8):
    PSX_BLOCK(80019AE8, 23);
    sll(ctx, T0, S3, 2);
    sll(ctx, T1, S3, 4);
    addu(ctx, T0, T0, T1);
    addu(ctx, T0, T0, S1);
    addiu(ctx, A2, T0, 30);
    addiu(ctx, A1, S6, 10);
    addiu(ctx, A3, SP, 0x20);
    // The new row's score pulses as a grey of 159 plus 80 times the sine, from 79 to 239. The
    // value has to stay within 0 to 255, since it is or-ed into all three bytes.
    sll(ctx, T0, S7, 6);
    sll(ctx, T1, S7, 4);
    addu(ctx, T0, T0, T1);
    sra(ctx, T0, T0, 12);
    addiu(ctx, T1, T0, 159);                      // G
    sll(ctx, T4, T1, 8);
    or_(ctx, T4, T4, T1);
    sll(ctx, T2, T1, 16);
    or_(ctx, T4, T4, T2);
    sw(ctx, 0x80019B28u, T4, SP, 0x14);
    lw(ctx, T5, GP, 0x210);                       // glyph_widths_ptr
    sw(ctx, 0x80019B30u, T5, SP, 0x10);
    addiu(ctx, T6, ZERO, 4);
    sw(ctx, 0x80019B38u, T6, SP, 0x18);
    jal(ctx, 0x80019B3Cu);
    addiu(ctx, A0, ZERO, 0);
    PSX_CALL(0x8001F634u);
PSX_LABEL(80019B44):
    PSX_BLOCK(80019B44, 4);
    addiu(ctx, S3, S3, 1);
    slti(ctx, T0, S3, 10);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8001988C, 0x80019B54u);
    }
PSX_LABEL(80019B54):
    PSX_BLOCK(80019B54, 3);
    // The menu's first item is the one way to reach state 2; in any other state the loop goes
    // round again.
    addiu(ctx, T0, ZERO, 2);
    {
        const bool t = bne(ctx, S0, T0);
        nop(ctx);
        PSX_BRANCH(t, 80018EF8, 0x80019B60u);
    }
    // Leaving: the loading screen on while the leave image replaces texture 15.
PSX_LABEL(80019B60):
    PSX_BLOCK(80019B60, 13);
    addiu(ctx, T0, ZERO, 1);
    // The loading screen is switched on, with a first target of 2, before the upload begins, so
    // these values are in place while the image is being read.
    sw(ctx, 0x80019B64u, T0, GP, 0x34);
    addiu(ctx, T1, ZERO, 2);
    sw(ctx, 0x80019B6Cu, T1, GP, 0x38);
    sw(ctx, 0x80019B70u, T1, GP, 0x2C0);
    lui(ctx, A0, 0x8009);
    addiu(ctx, A0, A0, -17944);
    lui(ctx, A1, 0x8008);
    addiu(ctx, A1, A1, -22552);
    lw(ctx, T0, GP, 0x120);
    addiu(ctx, A2, T0, 0x10C);
    jal(ctx, 0x80019B8Cu);
    addiu(ctx, A3, T0, 0x11C);
    PSX_CALL(0x8002830Cu);
PSX_LABEL(80019B94):
    PSX_BLOCK(80019B94, 10);
    // The leave image takes the same slot, depth and VRAM position that the glyphs had. Text drawn
    // from slot 15 would no longer find its letters after this, which is why it happens once the
    // loop has ended.
    addiu(ctx, T0, ZERO, 15);
    sw(ctx, 0x80019B98u, T0, SP, 0x10);
    sw(ctx, 0x80019B9Cu, T0, SP, 0x14);
    sw(ctx, 0x80019BA0u, ZERO, SP, 0x18);
    addiu(ctx, A0, ZERO, 1);
    lui(ctx, A1, 0x8009);
    addiu(ctx, A1, A1, -17944);
    addiu(ctx, A2, ZERO, 576);
    jal(ctx, 0x80019BB4u);
    addiu(ctx, A3, ZERO, 256);
    PSX_CALL(0x80014FF4u);
PSX_LABEL(80019BBC):
    PSX_BLOCK(80019BBC, 13);
    addiu(ctx, T0, ZERO, 20);
    // The target is raised to 20 only after the upload has returned.
    sw(ctx, 0x80019BC0u, T0, GP, 0x38);                  // loading_target
    lw(ctx, RA, SP, 0x60);
    lw(ctx, S7, SP, 0x5C);
    lw(ctx, S6, SP, 0x58);
    lw(ctx, S5, SP, 0x54);
    lw(ctx, S4, SP, 0x50);
    lw(ctx, S3, SP, 0x4C);
    lw(ctx, S2, SP, 0x48);
    lw(ctx, S1, SP, 0x44);
    lw(ctx, S0, SP, 0x40);
    {
        const u32 t = jr(ctx, RA);
        // The frame is released in the delay slot of the return, after the saved registers and the
        // return address have been read back from it.
        addiu(ctx, SP, SP, 0x68);
        PSX_JUMP_TO(t);
    }
}

