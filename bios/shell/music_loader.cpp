// The music module loader: the signature check (channel count), the loader
// that builds the sample table, uploads the samples to SPU RAM and resets the
// player, its entry with the default sample source, and the set-tempo step
// that turns a BPM into horizontal blanks per sequencer tick.
#include "bios/shell/shell_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Set tempo: a0 = BPM. music_tick_interval := C / BPM, C by the video mode
// (GPUSTAT bit 20) and the ROM region byte at 0xBFC7FF52 ('E': PAL console).
// A BPM of 0 leaves the interval as it is (no division). Uses v0, v1, a1,
// HI and LO.
PSX_BIOS_ROUTINE(1FC0CFC0, 0x64) {
    PSX_BIOS_ENTRY(1FC0CFC0) {
        PSX_RESUME_AT(BFC0CFE4);
        PSX_RESUME_AT(BFC0CFEC);
        PSX_RESUME_AT(BFC0CFF4);
        PSX_RESUME_AT(BFC0CFFC);
        PSX_RESUME_AT(BFC0D000);
        PSX_RESUME_AT(BFC0D008);
        PSX_RESUME_AT(BFC0D018);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0CFC0, 9);
    lui(ctx, V1, 0x1F80);                       // 80032AC0
    lw(ctx, V0, V1, 0x1814);                    // 80032AC4 GPUSTAT
    lui(ctx, V1, 0xBFC8);                       // 80032AC8
    lb(ctx, V1, V1, -0xAE);                     // 80032ACC region byte 0xBFC7FF52
    lui(ctx, A1, 0x0010);                       // 80032AD0
    and_(ctx, V0, V0, A1);                      // 80032AD4 PAL video
    addiu(ctx, V1, V1, -0x45);                  // 80032AD8 0: 'E'
    {
        const bool t = beq(ctx, V0, ZERO);      // 80032ADC
        ori(ctx, A1, ZERO, 0x99A8);             // 80032AE0
        SHELL_BRANCH(t, BFC0CFF4, BFC0CFE4);
    }
PSX_LABEL(BFC0CFE4):
    SHELL_BLOCK(BFC0CFE4, 2);                   // PAL video
    {
        const bool t = bne(ctx, V1, ZERO);      // 80032AE4
        ori(ctx, A1, ZERO, 0x99FE);             // 80032AE8
        SHELL_BRANCH(t, BFC0D000, BFC0CFEC);
    }
PSX_LABEL(BFC0CFEC):
    SHELL_BLOCK(BFC0CFEC, 2);
    j(ctx);                                     // 80032AEC
    ori(ctx, A1, ZERO, 0x9896);                 // 80032AF0
    SHELL_GOTO(BFC0D000);
PSX_LABEL(BFC0CFF4):
    SHELL_BLOCK(BFC0CFF4, 2);                   // NTSC video
    {
        const bool t = bne(ctx, V1, ZERO);      // 80032AF4
        nop(ctx);                               // 80032AF8
        SHELL_BRANCH(t, BFC0D000, BFC0CFFC);
    }
PSX_LABEL(BFC0CFFC):
    SHELL_BLOCK(BFC0CFFC, 1);
    ori(ctx, A1, ZERO, 0x9841);                 // 80032AFC
    SHELL_GOTO(BFC0D000);
PSX_LABEL(BFC0D000):
    SHELL_BLOCK(BFC0D000, 2);
    {
        const bool t = beq(ctx, A0, ZERO);      // 80032B00 no division by 0
        nop(ctx);                               // 80032B04
        SHELL_BRANCH(t, BFC0D018, BFC0D008);
    }
PSX_LABEL(BFC0D008):
    SHELL_BLOCK(BFC0D008, 4);
    divu(ctx, A1, A0);                          // 80032B08
    mflo(ctx, V0);                              // 80032B0C
    lui(ctx, V1, 0x8004);                       // 80032B10
    bios_sw(ctx, 0x80032B14u, V0, V1, 0x3D44);  // 80032B14 music_tick_interval
    SHELL_GOTO(BFC0D018);
PSX_LABEL(BFC0D018):
    SHELL_BLOCK(BFC0D018, 2);
    {
        const u32 t = jr(ctx, RA);              // 80032B18
        nop(ctx);                               // 80032B1C
        PSX_JUMP_TO(t);
    }
}

// Signature check: a0 = module -> v0 = channel count ("HIT" + one character,
// "HM" + two, each less '0'), 0 when not recognised. Uses v0, v1.
PSX_BIOS_ROUTINE(1FC0D624, 0x74) {
    PSX_BIOS_ENTRY(1FC0D624) {
        PSX_RESUME_AT(BFC0D634);
        PSX_RESUME_AT(BFC0D644);
        PSX_RESUME_AT(BFC0D654);
        PSX_RESUME_AT(BFC0D660);
        PSX_RESUME_AT(BFC0D668);
        PSX_RESUME_AT(BFC0D68C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D624, 4);
    lb(ctx, V0, A0, 1080);                      // 80033124
    ori(ctx, V1, ZERO, 0x48);                   // 80033128 'H'
    {
        const bool t = bne(ctx, V0, V1);        // 8003312C
        nop(ctx);                               // 80033130
        SHELL_BRANCH(t, BFC0D68C, BFC0D634);
    }
PSX_LABEL(BFC0D634):
    SHELL_BLOCK(BFC0D634, 4);
    lb(ctx, V0, A0, 1081);                      // 80033134
    ori(ctx, V1, ZERO, 0x49);                   // 80033138 'I'
    {
        const bool t = bne(ctx, V0, V1);        // 8003313C
        ori(ctx, V1, ZERO, 0x4D);               // 80033140 'M'
        SHELL_BRANCH(t, BFC0D660, BFC0D644);
    }
PSX_LABEL(BFC0D644):
    SHELL_BLOCK(BFC0D644, 4);
    lb(ctx, V0, A0, 1082);                      // 80033144
    ori(ctx, V1, ZERO, 0x54);                   // 80033148 'T'
    {
        const bool t = bne(ctx, V0, V1);        // 8003314C
        nop(ctx);                               // 80033150
        SHELL_BRANCH(t, BFC0D68C, BFC0D654);
    }
PSX_LABEL(BFC0D654):
    SHELL_BLOCK(BFC0D654, 3);
    lbu(ctx, V0, A0, 1083);                     // 80033154
    {
        const u32 t = jr(ctx, RA);              // 80033158
        addiu(ctx, V0, V0, -0x30);              // 8003315C
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0D660):
    SHELL_BLOCK(BFC0D660, 2);
    {
        const bool t = bne(ctx, V0, V1);        // 80033160
        nop(ctx);                               // 80033164
        SHELL_BRANCH(t, BFC0D68C, BFC0D668);
    }
PSX_LABEL(BFC0D668):
    SHELL_BLOCK(BFC0D668, 9);
    lbu(ctx, V0, A0, 1082);                     // 80033168
    lbu(ctx, V1, A0, 1083);                     // 8003316C
    addiu(ctx, V0, V0, -0x30);                  // 80033170 tens
    addiu(ctx, V1, V1, -0x30);                  // 80033174 units
    sll(ctx, V0, V0, 1);                        // 80033178
    addu(ctx, V1, V1, V0);                      // 8003317C
    sll(ctx, V0, V0, 2);                        // 80033180
    {
        const u32 t = jr(ctx, RA);              // 80033184
        addu(ctx, V0, V1, V0);                  // 80033188 units + 2 x tens + 8 x tens
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0D68C):
    SHELL_BLOCK(BFC0D68C, 2);
    {
        const u32 t = jr(ctx, RA);              // 8003318C
        move(ctx, V0, ZERO);                    // 80033190
        PSX_JUMP_TO(t);
    }
}

// Loader: a0 = module, a1 = sample source (0: behind the patterns,
// 0xFFFFFFFF: no upload) -> v0 = 132 + 256 x channels x patterns, or 0 when
// the signature gives no positive channel count. The song length counts as
// at most 128, the upload stops at the end of SPU RAM (at most 0x7EFC0
// bytes from 0x1010). A 32-byte frame keeps
// s0, s1 and ra at 20, 24, 28. Uses v0, v1, a0-a3, t0-t2, HI and LO.
PSX_BIOS_ROUTINE(1FC0D698, 0x1EC) {
    PSX_BIOS_ENTRY(1FC0D698) {
        PSX_RESUME_AT(BFC0D6B4);
        PSX_RESUME_AT(BFC0D6BC);
        PSX_RESUME_AT(BFC0D6C4);
        PSX_RESUME_AT(BFC0D6D0);
        PSX_RESUME_AT(BFC0D6EC);
        PSX_RESUME_AT(BFC0D728);
        PSX_RESUME_AT(BFC0D738);
        PSX_RESUME_AT(BFC0D73C);
        PSX_RESUME_AT(BFC0D750);
        PSX_RESUME_AT(BFC0D764);
        PSX_RESUME_AT(BFC0D768);
        PSX_RESUME_AT(BFC0D770);
        PSX_RESUME_AT(BFC0D7A8);
        PSX_RESUME_AT(BFC0D7AC);
        PSX_RESUME_AT(BFC0D7B4);
        PSX_RESUME_AT(BFC0D7BC);
        PSX_RESUME_AT(BFC0D7C4);
        PSX_RESUME_AT(BFC0D7CC);
        PSX_RESUME_AT(BFC0D810);
        PSX_RESUME_AT(BFC0D818);
        PSX_RESUME_AT(BFC0D828);
        PSX_RESUME_AT(BFC0D850);
        PSX_RESUME_AT(BFC0D864);
        PSX_RESUME_AT(BFC0D868);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0D698, 7);
    addiu(ctx, SP, SP, -32);                    // 80033198
    bios_sw(ctx, 0x8003319Cu, S0, SP, 20);      // 8003319C
    bios_sw(ctx, 0x800331A0u, S1, SP, 24);      // 800331A0
    bios_sw(ctx, 0x800331A4u, RA, SP, 28);      // 800331A4
    move(ctx, S0, A0);                          // 800331A8 module
    jal(ctx, 0x800331ACu);                      // 800331AC SPU reset
    move(ctx, S1, A1);                          // 800331B0 sample source
    PSX_CALL(0x8003299Cu);
PSX_LABEL(BFC0D6B4):
    SHELL_BLOCK(BFC0D6B4, 2);
    jal(ctx, 0x800331B4u);                      // 800331B4 signature check
    move(ctx, A0, S0);                          // 800331B8
    PSX_CALL(0x80033124u);
PSX_LABEL(BFC0D6BC):
    SHELL_BLOCK(BFC0D6BC, 2);
    {
        const bool t = bgtz(ctx, V0);           // 800331BC a positive count
        lui(ctx, V1, 0x8004);                   // 800331C0
        SHELL_BRANCH(t, BFC0D6D0, BFC0D6C4);
    }
PSX_LABEL(BFC0D6C4):
    SHELL_BLOCK(BFC0D6C4, 3);                   // not recognised
    bios_sw(ctx, 0x800331C4u, ZERO, V1, 0x3D88);  // 800331C4 music_channel_count
    j(ctx);                                     // 800331C8
    move(ctx, V0, ZERO);                        // 800331CC
    SHELL_GOTO(BFC0D868);
PSX_LABEL(BFC0D6D0):
    SHELL_BLOCK(BFC0D6D0, 7);
    bios_sw(ctx, 0x800331D0u, V0, V1, 0x3D88);  // 800331D0 music_channel_count
    ori(ctx, T0, ZERO, 0x1010);                 // 800331D4 u: SPU RAM address
    addiu(ctx, A3, S0, 20);                     // 800331D8 sample record 1
    lui(ctx, T2, 0x8004);                       // 800331DC
    ori(ctx, T2, T2, 0x500C);                   // 800331E0 music_sample_table
    addiu(ctx, T1, ZERO, 31);                   // 800331E4
    nop(ctx);                                   // 800331E8
    SHELL_GOTO(BFC0D6EC);
PSX_LABEL(BFC0D6EC):
    SHELL_BLOCK(BFC0D6EC, 15);
    srl(ctx, V0, T0, 4);                        // 800331EC
    sh(ctx, 0x800331F0u, V0, T2, 0);            // 800331F0 spu_block
    lbu(ctx, V0, A3, 24);                       // 800331F4
    lbu(ctx, V1, A3, 25);                       // 800331F8
    sb(ctx, 0x800331FCu, V0, T2, 2);            // 800331FC finetune
    sb(ctx, 0x80033200u, V1, T2, 3);            // 80033200 default_volume
    lbu(ctx, V0, A3, 22);                       // 80033204 length, big-endian
    lbu(ctx, V1, A3, 23);                       // 80033208
    sll(ctx, V0, V0, 8);                        // 8003320C
    or_(ctx, V0, V0, V1);                       // 80033210
    addu(ctx, T0, T0, V0);                      // 80033214
    addiu(ctx, T1, T1, -1);                     // 80033218
    addiu(ctx, A3, A3, 30);                     // 8003321C
    {
        const bool t = bne(ctx, T1, ZERO);      // 80033220
        addiu(ctx, T2, T2, 4);                  // 80033224
        SHELL_BRANCH(t, BFC0D6EC, BFC0D728);
    }
PSX_LABEL(BFC0D728):
    SHELL_BLOCK(BFC0D728, 4);
    lbu(ctx, V0, S0, 950);                      // 80033228 song length
    sltiu(ctx, V1, V0, 129);                    // 8003322C
    {
        const bool t = bne(ctx, V1, ZERO);      // 80033230
        lui(ctx, V1, 0x8004);                   // 80033234
        SHELL_BRANCH(t, BFC0D73C, BFC0D738);
    }
PSX_LABEL(BFC0D738):
    SHELL_BLOCK(BFC0D738, 1);
    ori(ctx, V0, ZERO, 128);                    // 80033238 at most the table's 128
    SHELL_GOTO(BFC0D73C);
PSX_LABEL(BFC0D73C):
    SHELL_BLOCK(BFC0D73C, 5);
    bios_sw(ctx, 0x8003323Cu, V0, V1, 0x3D84);  // 8003323C music_song_length
    addiu(ctx, A3, S0, 952);                    // 80033240 order table
    bios_sw(ctx, 0x80033244u, A3, V1, 0x5008);  // 80033244 music_order_table
    addiu(ctx, T1, A3, 128);                    // 80033248
    move(ctx, T2, ZERO);                        // 8003324C largest entry
    SHELL_GOTO(BFC0D750);
PSX_LABEL(BFC0D750):
    SHELL_BLOCK(BFC0D750, 5);
    lbu(ctx, V0, A3, 0);                        // 80033250
    addiu(ctx, A3, A3, 1);                      // 80033254
    sltu(ctx, V1, T2, V0);                      // 80033258
    {
        const bool t = beq(ctx, V1, ZERO);      // 8003325C
        nop(ctx);                               // 80033260
        SHELL_BRANCH(t, BFC0D768, BFC0D764);
    }
PSX_LABEL(BFC0D764):
    SHELL_BLOCK(BFC0D764, 1);
    move(ctx, T2, V0);                          // 80033264
    SHELL_GOTO(BFC0D768);
PSX_LABEL(BFC0D768):
    SHELL_BLOCK(BFC0D768, 2);
    {
        const bool t = bne(ctx, A3, T1);        // 80033268
        nop(ctx);                               // 8003326C
        SHELL_BRANCH(t, BFC0D750, BFC0D770);
    }
PSX_LABEL(BFC0D770):
    SHELL_BLOCK(BFC0D770, 14);
    addiu(ctx, T2, T2, 1);                      // 80033270 patterns
    lui(ctx, V1, 0x8004);                       // 80033274
    bios_lw(ctx, 0x80033278u, V0, V1, 0x3D88);  // 80033278 channels
    nop(ctx);                                   // 8003327C
    mult(ctx, V0, T2);                          // 80033280
    mflo(ctx, V0);                              // 80033284
    sll(ctx, V0, V0, 8);                        // 80033288 pattern bytes
    addiu(ctx, T1, V0, 132);                    // 8003328C the result
    addiu(ctx, A1, T0, -0x1010);                // 80033290 sample bytes
    lui(ctx, V0, 0x0007);                       // 80033294
    ori(ctx, V0, V0, 0xEFC0);                   // 80033298 whole blocks up to the end of SPU RAM
    sltu(ctx, V1, V0, A1);                      // 8003329C
    {
        const bool t = beq(ctx, V1, ZERO);      // 800332A0
        addiu(ctx, V1, ZERO, -1);               // 800332A4
        SHELL_BRANCH(t, BFC0D7AC, BFC0D7A8);
    }
PSX_LABEL(BFC0D7A8):
    SHELL_BLOCK(BFC0D7A8, 1);
    move(ctx, A1, V0);                          // 800332A8
    SHELL_GOTO(BFC0D7AC);
PSX_LABEL(BFC0D7AC):
    SHELL_BLOCK(BFC0D7AC, 2);
    {
        const bool t = beq(ctx, S1, V1);        // 800332AC no upload
        move(ctx, A0, S1);                      // 800332B0
        SHELL_BRANCH(t, BFC0D7CC, BFC0D7B4);
    }
PSX_LABEL(BFC0D7B4):
    SHELL_BLOCK(BFC0D7B4, 2);
    {
        const bool t = bne(ctx, S1, ZERO);      // 800332B4 a source given
        nop(ctx);                               // 800332B8
        SHELL_BRANCH(t, BFC0D7C4, BFC0D7BC);
    }
PSX_LABEL(BFC0D7BC):
    SHELL_BLOCK(BFC0D7BC, 2);
    addu(ctx, A0, S0, T1);                      // 800332BC behind the patterns
    addiu(ctx, A0, A0, 952);                    // 800332C0 module + 1084 + pattern bytes
    SHELL_GOTO(BFC0D7C4);
PSX_LABEL(BFC0D7C4):
    SHELL_BLOCK(BFC0D7C4, 2);
    jal(ctx, 0x800332C4u);                      // 800332C4 sample upload
    nop(ctx);                                   // 800332C8
    PSX_CALL(0x80033088u);
PSX_LABEL(BFC0D7CC):
    SHELL_BLOCK(BFC0D7CC, 17);
    lui(ctx, V1, 0x8004);                       // 800332CC
    bios_sw(ctx, 0x800332D0u, ZERO, V1, 0x3D80);  // 800332D0 music_position
    lbu(ctx, V0, S0, 952);                      // 800332D4 order[0]
    bios_sw(ctx, 0x800332D8u, ZERO, V1, 0x3D78);  // 800332D8 music_row
    bios_sw(ctx, 0x800332DCu, V0, V1, 0x3D7C);  // 800332DC music_pattern
    ori(ctx, A0, ZERO, 6);                      // 800332E0
    bios_sw(ctx, 0x800332E4u, A0, V1, 0x3D74);  // 800332E4 music_speed
    bios_sw(ctx, 0x800332E8u, A0, V1, 0x3D70);  // 800332E8 music_tick
    bios_lw(ctx, 0x800332ECu, A0, V1, 0x3D88);  // 800332EC
    nop(ctx);                                   // 800332F0
    mult(ctx, A0, V0);                          // 800332F4
    mflo(ctx, V0);                              // 800332F8
    sll(ctx, V0, V0, 8);                        // 800332FC
    addu(ctx, V0, V0, S0);                      // 80033300
    addiu(ctx, V0, V0, 1084);                   // 80033304
    bios_sw(ctx, 0x80033308u, V0, V1, 0x3D68);  // 80033308 music_row_pointer
    move(ctx, A3, ZERO);                        // 8003330C voice 0
    SHELL_GOTO(BFC0D810);
PSX_LABEL(BFC0D810):
    SHELL_BLOCK(BFC0D810, 2);
    jal(ctx, 0x80033310u);                      // 80033310 voice silence
    move(ctx, A0, A3);                          // 80033314
    PSX_CALL(0x80032A14u);
PSX_LABEL(BFC0D818):
    SHELL_BLOCK(BFC0D818, 4);
    addiu(ctx, A3, A3, 1);                      // 80033318
    slti(ctx, V0, A3, 24);                      // 8003331C
    {
        const bool t = bne(ctx, V0, ZERO);      // 80033320
        lui(ctx, V1, 0x8004);                   // 80033324
        SHELL_BRANCH(t, BFC0D810, BFC0D828);
    }
PSX_LABEL(BFC0D828):
    SHELL_BLOCK(BFC0D828, 10);
    bios_sw(ctx, 0x80033328u, ZERO, V1, 0x3D64);  // 80033328 music_break_pending
    bios_sw(ctx, 0x8003332Cu, ZERO, V1, 0x3D5C);  // 8003332C music_jump_pending
    bios_sw(ctx, 0x80033330u, ZERO, V1, 0x3D50);  // 80033330 music_loop_row
    bios_sw(ctx, 0x80033334u, ZERO, V1, 0x3D4C);  // 80033334 music_loop_count
    sb(ctx, 0x80033338u, ZERO, V1, 0x3D54);     // 80033338 music_pattern_delay
    lui(ctx, A0, 0x8004);                       // 8003333C
    ori(ctx, A0, A0, 0x4E88);                   // 80033340 music_channels
    move(ctx, A1, ZERO);                        // 80033344
    jal(ctx, 0x80033348u);                      // 80033348 byte fill
    ori(ctx, A2, ZERO, 384);                    // 8003334C
    PSX_CALL(0x80030C60u);
PSX_LABEL(BFC0D850):
    SHELL_BLOCK(BFC0D850, 5);
    lui(ctx, V1, 0x1F80);                       // 80033350
    ori(ctx, V0, ZERO, 0xC000);                 // 80033354
    sh(ctx, 0x80033358u, V0, V1, 0x1DAA);       // 80033358 SPUCNT: on, unmuted
    jal(ctx, 0x8003335Cu);                      // 8003335C set tempo
    ori(ctx, A0, ZERO, 125);                    // 80033360
    PSX_CALL(0x80032AC0u);
PSX_LABEL(BFC0D864):
    SHELL_BLOCK(BFC0D864, 1);
    move(ctx, V0, T1);                          // 80033364
    SHELL_GOTO(BFC0D868);
PSX_LABEL(BFC0D868):
    SHELL_BLOCK(BFC0D868, 5);
    bios_lw(ctx, 0x80033368u, RA, SP, 28);      // 80033368
    bios_lw(ctx, 0x8003336Cu, S1, SP, 24);      // 8003336C
    bios_lw(ctx, 0x80033370u, S0, SP, 20);      // 80033370
    {
        const u32 t = jr(ctx, RA);              // 80033374
        addiu(ctx, SP, SP, 32);                 // 80033378
        PSX_JUMP_TO(t);
    }
}

// Load entry: a0 = module; the samples follow the patterns.
PSX_BIOS_ROUTINE(1FC0D884, 0x8) {
    PSX_BIOS_ENTRY(1FC0D884) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0D884, 2);
    j(ctx);                                     // 80033384 loader
    move(ctx, A1, ZERO);                        // 80033388
    PSX_JUMP_TO(0x80033198u);
}
