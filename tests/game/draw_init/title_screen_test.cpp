// The title screen through the dispatcher over the stand-in text, frame by
// frame: the vertical blank, flip, pads, sounds, image uploads, quad helpers
// and the text drawer played (pads from a script of held buttons per frame),
// sprintf, strlen and the sine run. A frame limit ends a run that does not
// leave by itself (the vertical-blank wait returns to address 0).
#include <map>
#include <sstream>

#include "draw_init/draw_fixture.h"

namespace game_test {
namespace {

// Drives the guest routine at kTitle against scripted input and checks what it draws, plays,
// uploads and leaves in guest RAM. The fixture answers the routine's calls with host handlers that
// log their arguments, and the flip handler advances the frame number by which input is looked up
// and output is filed. A case calls fresh, then sets limit, step and held buttons, runs
// go(kTitle), and reads the logs back per frame. The order matters because fresh wipes the script
// and puts limit and step back to their defaults.
constexpr u32 kGp = kDrawGp;
constexpr u32 kTitle = 0x80018D14u, kRecord = 0x8007F748u, kScores = 0x80090C78u;
constexpr u32 kVsync = 0x80029018u, kFlip = 0x8001206Cu, kPads = 0x8001889Cu, kButton = 0x800135FCu,
              kSound = 0x800141B0u, kUpload = 0x80014FF4u, kQuad = 0x80012498u, kUv = 0x80012624u,
              kFinish = 0x80012794u, kText = 0x8001F634u;
constexpr u32 kCross = 0x40, kUp = 0x1000, kDown = 0x4000, kLeft = 0x8000, kRight = 0x2000;
constexpr s32 kW = 368, kH = 240;

// One call of the text drawer, filed under the frame it was made in. Colour and depth come from
// the guest stack, the other values from the argument registers.
struct Text {
    int frame;
    u32 flags;
    s32 x, y;
    std::string s;
    u32 colour, depth;
};

class Title : public DrawMachine {
protected:
    // Frame counts flips since fresh, so frame 1 is whatever happens after the first flip. The run
    // can end only at a wait that finds frame at or past limit.
    int frame = 0, limit = 400;
    // The number of vertical blanks that each wait appears to take. Raising it makes fades and
    // delays pass in fewer frames without touching the routine.
    u32 step = 1;
    std::map<int, u32> held;
    std::vector<Text> texts;
    std::vector<std::pair<int, u32>> sounds;
    std::vector<std::string> quads;  // "frame: quad | uv | finish"
    std::vector<std::string> uploads;
    // The quad being described, between the call that gives its rectangle and the one that files
    // it.
    std::string pending;

    // Puts the guest state, the logs and all handlers back to a known start. Several cases run the
    // routine more than once in one test, so anything a run changes must be set again here.
    void fresh(s32 score, s16 cd_audio = 0) {
        reset_game();
        frame = 0;
        limit = 400;
        step = 1;
        held.clear();
        texts.clear();
        sounds.clear();
        quads.clear();
        uploads.clear();
        poke32(kGp + 0x120, kRecord);
        poke_text(kRecord + 0x10C, "GAM");
        poke_text(kRecord + 0x11C, "01");
        poke16(kRecord + 0x1D4, (u16)cd_audio);
        poke16(kGp + 0xF8, kW);
        poke16(kGp + 0xE8, kH);
        poke32(kGp + 0x210, 0x80150000u);
        poke32(kGp + 0x1DC, (u32)score);
        poke16(kGp + 0x124, 0);
        const char* names[10] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF", "HOTEL", "INDIA", "JULIETT"};
        const s32 scores[10] = {130200, 64200, 40200, 24600, 15500, 10300, 9400, 9200, 7000, 5000};
        for (u32 r = 0; r < 10; ++r) {
            // A record is 12 bytes: 8 of name, then the score at offset 8. The name field is
            // zeroed first so that a short name such as "ECHO" has zeros up to the score.
            put_bytes(kScores + 12 * r, std::vector<u8>(8, 0));
            poke_text(kScores + 12 * r, names[r]);
            poke32(kScores + 12 * r + 8, (u32)scores[r]);
        }
        play(kVsync, [this](GameMachine&) {
            // Only a wait with argument 0 may end the run; the routine also waits with other
            // arguments, such as 32, and those pass through. A zero return address makes the wait
            // return to address 0 instead of to the routine.
            if (ctx.gpr[4] == 0 && frame >= limit) ctx.gpr[31] = 0;  // the run ends here
            poke32(kGp + 0x100, ram32(kGp + 0x100) + step);
            poke32(kGp + 0x78, ram32(kGp + 0x78) + step);
        });
        play(kFlip, [this](GameMachine&) { ++frame; });
        // These calls need no effect here, but still have to be answered. The pad read is among
        // them because the button handler takes its answer straight from the script.
        for (u32 f : {0x8002E548u, 0x80013F84u, kPads, 0x8002ECA8u, 0x80031D88u, 0x80031DC8u, 0x80013EFCu,
                      0x800148E8u})
            play(f, [](GameMachine&) {});
        // The answer is the held state, not a press: a button held over ten frames reads as 1 in
        // all ten. Ignoring a held button is therefore left to the routine under test. A frame
        // without a script entry reads as nothing held.
        play(kButton, [this](GameMachine&) { ctx.gpr[2] = (held[frame] & ctx.gpr[4]) ? 1 : 0; });
        play(kSound, [this](GameMachine&) {
            EXPECT_EQ(ctx.gpr[5], 0xFFFFFFFFu);
            sounds.push_back({frame, ctx.gpr[4]});
        });
        // Logs the four register arguments, the three stack arguments that follow them from sp+16,
        // and three loading words as they stand at the moment of the call. Those three are printed
        // without separators, so "122" means 1, 2 and 2.
        play(kUpload, [this](GameMachine&) {
            std::ostringstream s;
            s << ctx.gpr[4] << " " << text_at(ctx.gpr[5]) << " " << std::hex << ctx.gpr[6] << "," << ctx.gpr[7] << " "
              << ram32(ctx.gpr[29] + 16) << "," << ram32(ctx.gpr[29] + 20) << "," << ram32(ctx.gpr[29] + 24)
              << " loading " << std::dec << ram32(kGp + 0x34) << ram32(kGp + 0x38) << ram32(kGp + 0x2C0);
            uploads.push_back(s.str());
        });
        // A quad is logged over three calls: this one starts the string afresh, kUv appends to it
        // and kFinish appends and files it. The entry is complete only if the guest makes them in
        // that order.
        play(kQuad, [this](GameMachine&) {
            std::ostringstream s;
            s << frame << ": " << (s32)ctx.gpr[4] << "," << (s32)ctx.gpr[5] << "," << (s32)ctx.gpr[6] << ","
              << (s32)ctx.gpr[7];
            pending = s.str();
        });
        play(kUv, [this](GameMachine&) {
            std::ostringstream s;
            s << " | " << ctx.gpr[4] << "," << ctx.gpr[5] << "," << ctx.gpr[6] << "," << ctx.gpr[7];
            pending += s.str();
        });
        play(kFinish, [this](GameMachine&) {
            std::ostringstream s;
            s << " | " << ctx.gpr[4] << "," << ctx.gpr[5] << "," << std::hex << ctx.gpr[6] << "," << ctx.gpr[7]
              << std::dec << "," << ram32(ctx.gpr[29] + 16);
            quads.push_back(pending + s.str());
        });
        play(kText, [this](GameMachine&) {
            const u32 sp = ctx.gpr[29];
            EXPECT_EQ(ram32(sp + 16), 0x80150000u) << "glyph widths";
            texts.push_back(Text{frame, ctx.gpr[4], (s32)ctx.gpr[5], (s32)ctx.gpr[6], text_at(ctx.gpr[7]),
                                 ram32(sp + 20), ram32(sp + 24)});
            // Returns a width of 8 per character, so positions derived from a text's width are
            // predictable: "DEL" gives 24.
            ctx.gpr[2] = 8 * (u32)text_at(ctx.gpr[7]).size();
        });
    }
    // Both ends are included. Masks are merged, so overlapping calls hold several buttons in the
    // same frame.
    void hold(int from, int to, u32 mask) {
        for (int f = from; f <= to; ++f) held[f] |= mask;
    }
    std::vector<Text> texts_of(int f) {
        std::vector<Text> out;
        for (const Text& t : texts)
            if (t.frame == f) out.push_back(t);
        return out;
    }
    std::vector<std::string> quads_of(int f) {
        std::vector<std::string> out;
        const std::string p = std::to_string(f) + ": ";
        // The match is anchored at the start and includes the colon, so asking for frame 5 finds
        // neither "50: " nor "15: ".
        for (const std::string& q : quads)
            if (q.rfind(p, 0) == 0) out.push_back(q.substr(p.size()));
        return out;
    }
    std::string table() {
        std::ostringstream s;
        // The name is cut at 8 characters because a full name leaves no room for a terminator, and
        // reading on would take in bytes of the score.
        for (u32 r = 0; r < 10; ++r) s << text_at(kScores + 12 * r).substr(0, 8) << "=" << (s32)ram32(kScores + 12 * r + 8) << " ";
        return s.str();
    }
    std::string sound_list() {
        std::ostringstream s;
        for (auto& [f, id] : sounds) s << f << ":" << id << " ";
        return s.str();
    }
};

// One frame is enough, as the table is already updated when the first screen is drawn. A score
// enters only if it is above record 9, goes below an equal one, and pushes the last record out.
// The new row's name is still empty, hence entries such as "=15500".
TEST_F(Title, ScoreInsertion) {
    const struct {
        const char* what;
        s32 score;
        const char* table;
        // Used only as zero or not zero, to choose which screen's first text is expected.
        u32 state;
    } cases[] = {
        {"equal goes below", 15500,
         "ALPHA=130200 BRAVO=64200 CHARLIE=40200 DELTA=24600 ECHO=15500 =15500 FOXTROT=10300 GOLF=9400 HOTEL=9200 INDIA=7000 ",
         3},
        {"not above record 9", 5000,
         "ALPHA=130200 BRAVO=64200 CHARLIE=40200 DELTA=24600 ECHO=15500 FOXTROT=10300 GOLF=9400 HOTEL=9200 INDIA=7000 JULIETT=5000 ",
         0},
        {"above record 0", 200000,
         "=200000 ALPHA=130200 BRAVO=64200 CHARLIE=40200 DELTA=24600 ECHO=15500 FOXTROT=10300 GOLF=9400 HOTEL=9200 INDIA=7000 ",
         3},
    };
    for (const auto& c : cases) {
        fresh(c.score);
        limit = 1;
        go(kTitle);
        EXPECT_EQ(table(), c.table) << c.what;
        const std::vector<Text> t = texts_of(1);
        ASSERT_FALSE(t.empty()) << c.what;
        if (c.state == 0) {
            EXPECT_EQ(t[0].s, "START") << c.what << ": the menu";
        } else {
            EXPECT_EQ(t[0].s, "RANKING") << c.what << ": the name entry's title";
            EXPECT_EQ(t[0].colour, 0x80F0F0u) << c.what;
        }
    }
}

TEST_F(Title, SetUpUploadsAndTheFadeGatesInput) {
    // Down held from the start: taken first in the 43rd frame (255 - 6 x 42 = 3).
    fresh(0);
    limit = 44;
    hold(1, 44, kDown);
    go(kTitle);
    ASSERT_GE(uploads.size(), 2u);
    EXPECT_EQ(uploads[0], "1 GAMGLYPH01 240,100 f,f,0 loading 000");
    EXPECT_EQ(uploads[1], "0 GAMBACK01 180,0 1,1,80061fa0 loading 000");
    // Down is held in all 44 frames but sounds once: the fade blocks it up to frame 42, and the
    // delay set by the move blocks it in frame 44.
    EXPECT_EQ(sound_list(), "43:9 ");
    EXPECT_EQ(ram32(kGp + 0x3C), 1u);
    EXPECT_EQ(ram32(kGp + 0x2B8), 14u) << "the delay set in frame 43 run down once";
    // Two vertical blanks per frame: 12 per frame, so from the 22nd frame.
    fresh(0);
    step = 2;
    limit = 23;
    hold(1, 23, kDown);
    go(kTitle);
    EXPECT_EQ(sound_list(), "22:9 ");
    EXPECT_EQ(ram32(kGp + 0x2B8), 13u) << "run down by 2";
    // The volume ramp: +4 per frame while below 100.
    EXPECT_EQ(ram16(kGp + 0x124), 92u);
}

TEST_F(Title, CrossHeldAtEntryIsIgnoredUntilReleased) {
    fresh(0);
    // The hold runs well past the end of the fade in frame 43, so the fade alone can't explain the
    // silence. Frame 61 is the one released frame that lets the press in frame 62 count.
    hold(1, 60, kCross);
    hold(62, 62, kCross);
    go(kTitle);  // item 0 confirmed in frame 62: the routine leaves
    EXPECT_EQ(frame, 62);
    EXPECT_EQ(sound_list(), "62:7 ");
    EXPECT_TRUE(texts_of(62).empty()) << "the leaving frame draws only the backdrop";
    EXPECT_EQ(quads_of(62).size(), 3u);
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[2], "1 GAMLEAVE01 240,100 f,f,0 loading 122") << "the loading screen on, target and progress 2";
    // The word was 2 during the last upload and is 20 once the routine has returned, so both
    // moments are checked.
    EXPECT_EQ(ram32(kGp + 0x38), 20u);
    EXPECT_EQ(ram32(kGp + 0x34), 1u);
}

TEST_F(Title, MenuDirectionsDelayAndBothHeld) {
    fresh(0);
    limit = 60;
    hold(43, 43, kDown);
    // Up is held from the frame after the move. The delay of 15 falls to 14 in frame 44 and to 0
    // in frame 58, so frame 59 is the first to accept it.
    hold(44, 60, kUp);
    go(kTitle);
    EXPECT_EQ(sound_list(), "43:9 59:9 ") << "back up in the 16th frame after the move";
    EXPECT_EQ(ram32(kGp + 0x3C), 0u);
    // Up and Down together on item 1: to 0 and back, two sounds, delay 15.
    fresh(0);
    limit = 60;
    hold(43, 43, kDown);
    // Frame 59 is the first one free of the delay from frame 43. Up is handled before Down, so the
    // choice goes 1, 0, 1 and each step makes its sound.
    hold(59, 59, kUp | kDown);
    go(kTitle);
    EXPECT_EQ(sound_list(), "43:9 59:9 59:9 ");
    EXPECT_EQ(ram32(kGp + 0x3C), 1u);
    // The view: texts, the bar through the selected item, the blinking marker.
    fresh(0);
    limit = 60;
    hold(43, 43, kDown);
    go(kTitle);
    const std::vector<Text> t = texts_of(50);
    ASSERT_EQ(t.size(), 2u);
    // 184 is the middle of the 368-wide screen, and the menu items are 20 lines apart.
    EXPECT_EQ(t[0].s + " " + std::to_string(t[0].x) + "," + std::to_string(t[0].y), "START 184,180");
    EXPECT_EQ(t[0].colour, 0x204020u);
    EXPECT_EQ(t[1].s + " " + std::to_string(t[1].y), "RANKING 200");
    EXPECT_EQ(t[1].colour, 0x80F080u);
    EXPECT_EQ(t[1].flags, 1u);
    const std::vector<std::string> q50 = quads_of(50), q56 = quads_of(56);
    ASSERT_GE(q50.size(), 4u);
    EXPECT_EQ(q50[0], "0,0,368,240 | 0,0,255,255 | 1,0,606060,2c,20") << "the backdrop at grey 96";
    EXPECT_EQ(q50[1], "0,260,368,-96 | 168,160,0,24 | 6,2,808080,2e,19");
    EXPECT_EQ(q50[2], "0,-20,368,96 | 168,160,0,24 | 6,2,808080,2e,19");
    // The bar lies 6 below the selected item's y of 200. Only the first 30 characters are
    // compared, which ends at the first finishing argument; the rest, colour included, is not
    // checked.
    EXPECT_EQ(q50[3].substr(0, 30), "0,206,368,4 | 168,136,0,47 | 6") << q50[3];
    // frame_counter & 8 hides the marker for 8 frames of 16.
    const size_t with_marker = (q50.size() == 5 ? 1 : 0) + (q56.size() == 5 ? 1 : 0);
    EXPECT_EQ(with_marker, 1u);
    const std::string marker = q50.size() == 5 ? q50[4] : q56[4];
    EXPECT_EQ(marker, "104,200,16,16 | 0,180,0,0 | 6,1,8000,2e,5");
}

TEST_F(Title, RankingRowsStandTwentyApart) {
    fresh(0);
    limit = 100;
    hold(43, 43, kDown);
    // Cross is accepted two frames after the move, so the direction delay does not hold it back.
    hold(45, 45, kCross);
    go(kTitle);
    // Frame 45 confirmed item 1 with a new fade; frame 90 has it run out.
    const std::vector<Text> t = texts_of(90);
    // The title plus a name and a score for each of the ten records, drawn in pairs: row r has its
    // name at 1 + 2r and its score at 2 + 2r.
    ASSERT_EQ(t.size(), 21u);
    EXPECT_EQ(t[0].s + " " + std::to_string(t[0].y), "RANKING 10");
    for (u32 r = 0; r < 10; ++r) {
        const Text& n = t[1 + 2 * r];
        const Text& s = t[2 + 2 * r];
        EXPECT_EQ(n.flags, 2u);
        EXPECT_EQ(n.x, 184 - 10);
        EXPECT_EQ(n.y, (s32)(30 + 20 * r));
        // Each channel is a multiple of 8 that shrinks down the list. Row 0 gives 80, 160, 80
        // (0x50A050) and row 9 gives 8, 88, 8 (0x085808). Scores are grey with the middle
        // channel's value, from 0xA0A0A0 to 0x585858.
        EXPECT_EQ(n.colour, ((10 - r) << 19) | ((20 - r) << 11) | ((10 - r) << 3)) << r;
        EXPECT_EQ(s.flags, 0u);
        EXPECT_EQ(s.x, 184 + 10);
        EXPECT_EQ(s.y, n.y);
        EXPECT_EQ(s.colour, (20 - r) * 8 * 0x010101u) << r;
    }
    EXPECT_EQ(t[1].s, "ALPHA");
    // The remaining fade is added to each row's y, so the list slides up into place: one frame
    // after the confirm it is 255 - 6 = 249.
    EXPECT_EQ(t[2].s, "130200");
    // The list entered from 249 below its place in the frame after the confirm.
    EXPECT_EQ(texts_of(46)[1].y, 249 + 30);
}

TEST_F(Title, NameEntryLettersDeleteEndAndWrapAround) {
    fresh(200000);
    limit = 80;
    // Eight letters: 'A', then 'B' (Right once), ... pressed one frame in two.
    int f = 44;
    // Only Cross is held, in frames 44, 46 and so on to 58, so the cursor stays on the first
    // letter and the name becomes eight A's. The frame between two presses releases the button.
    for (int i = 0; i < 8; ++i, f += 2) hold(f, f, kCross);
    go(kTitle);
    // Read as exactly 8 bytes, since a full name has no terminator before the score.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes_at(kScores, 8).data()), 8), "AAAAAAAA");
    EXPECT_EQ((s32)ram32(kScores + 8), 200000) << "the score after an 8-letter name";
    EXPECT_EQ(ram32(kGp + 0x21C), 26u) << "the cursor on the delete item";
    const std::vector<Text> t = texts_of(70);
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[1].s, "DEL");
    EXPECT_EQ(t[1].colour, 0xC0u);
    EXPECT_EQ(t[2].s, "AAAAAAAA") << "drawn from a terminated copy";
    // The 24 is the width returned for "DEL", so the name's place depends on the text drawn before
    // it.
    EXPECT_EQ(t[2].x, 184 - (24 + 10));
    EXPECT_EQ(t[2].colour, 0x4080C0u);
    EXPECT_EQ(t[3].s, "200000");
    // Delete, Right onto the end item, end: the ranking at once (no fade).
    fresh(200000);
    limit = 70;
    // Three presses make "AAA", and the delete in frame 60 leaves the "AA" checked below. Cross
    // sets no direction delay, so Left is taken in frame 50. After a move, the delay of 7 frees
    // the directions 8 frames later: 50 to 58, and 58 to 66. In the sound list, 7 goes with Cross
    // and 9 with a move.
    hold(44, 44, kCross);
    hold(46, 46, kCross);
    hold(48, 48, kCross);  // cursor 0: "AA" then deleted below
    hold(50, 50, kLeft);   // to the end item (27), delay 7
    hold(58, 58, kLeft);   // to delete (26)
    hold(60, 60, kCross);  // "A"
    hold(62, 62, kRight);  // ignored: the delay of the move in frame 58 runs until 65
    hold(66, 66, kRight);  // to the end item
    hold(70, 70, kCross);
    go(kTitle);
    EXPECT_EQ(text_at(kScores), "AA");
    EXPECT_EQ(sound_list(), "44:7 46:7 48:7 50:9 58:9 60:7 66:9 70:7 ");
    const std::vector<Text> e = texts_of(70);
    ASSERT_EQ(e.size(), 21u) << "the ranking view in the same frame";
    EXPECT_EQ(e[1].s + " " + std::to_string(e[1].y), "AA 30");
    EXPECT_EQ(e[1].colour, (10u << 19) | (20u << 11) | (10u << 3));
    // Wrap-around: Left on the first letter to the end item, Right back.
    fresh(200000);
    limit = 52;
    hold(43, 43, kLeft);
    go(kTitle);
    // The cursor runs from 0 to 27, with delete at 26 and end at 27, so Left from 0 lands on the
    // end item.
    EXPECT_EQ(ram32(kGp + 0x21C), 27u);
    fresh(200000);
    limit = 52;
    hold(43, 43, kLeft);
    // Frame 51 is the first one free of the delay set in frame 43.
    hold(51, 51, kRight);
    go(kTitle);
    EXPECT_EQ(ram32(kGp + 0x21C), 0u);
    EXPECT_EQ(sound_list(), "43:9 51:9 ");
    // Left and Right together: the cursor stays, two sounds, delay 7.
    fresh(200000);
    limit = 44;
    hold(43, 43, kLeft | kRight);
    go(kTitle);
    EXPECT_EQ(ram32(kGp + 0x21C), 0u);
    EXPECT_EQ(sound_list(), "43:9 43:9 ");
    // The delay of 7 has run down once, in frame 44.
    EXPECT_EQ(ram32(kGp + 0x2B8), 6u);
}

TEST_F(Title, CdAudioStartsTrackOne) {
    fresh(0, 1);
    limit = 1;
    go(kTitle);
    std::ostringstream s;
    // Leaves out the drawing calls, sprintf, the sine and the button queries, so what remains is
    // the order of set-up calls with their first argument.
    for (const GuestCall& c : calls)
        if (c.callee != kText && c.callee != kQuad && c.callee != kUv && c.callee != kFinish && c.callee != 0x8002830Cu &&
            c.callee != 0x8002DEA8u && c.callee != kButton)
            s << call_text(c, 1) << " ";
    const std::string want =
        "80014ff4(1) 80014ff4(0) 8002eca8(0) 80031d88(0) 80031dc8(0) 80029018(0) 80013efc(0) 800148e8(1) 80029018(32) ";
    // Only the start of the list is compared; calls made after the wait with 32 do not matter
    // here.
    EXPECT_EQ(s.str().substr(0, want.size()), want);
    EXPECT_EQ(ram16(kGp + 0x134), 0u) << "cd_volume";
}

TEST_F(Title, EveryBlockEndResumes) {
    // Fifty vertical blanks per frame: every fade is over within its frame.
    const struct {
        const char* what;
        s32 score;
        // Pairs of frame and button mask. Frames can be this close together because a step of 50
        // also outlasts the direction delays of 15 and 7.
        std::vector<std::pair<int, u32>> script;
    } cases[] = {
        {"menu, ranking, menu, leave", 0, {{1, kDown}, {3, kCross}, {5, kCross}, {6, kUp}, {8, kCross}}},
        {"name entry", 200000, {{2, kCross}, {3, kRight}, {5, kCross}, {6, kLeft}, {7, kLeft}, {9, kCross},
                                {10, kRight}, {12, kCross}, {14, kCross}, {16, kCross}}},
    };
    for (const auto& c : cases) {
        every_block_end(c.what, [&] {
            // Has to come before the lines below it: it empties the script, sets step and limit,
            // and installs the handlers that this case adds to.
            fresh(c.score);
            step = 50;
            limit = 20;
            // sprintf and the sine played here: their own block ends are not the case's.
            play(0x8002830Cu, [this](GameMachine&) {
                // Knows only single-character conversions: %s reads a guest string, and any other
                // letter prints a signed number. Arguments come from the registers after the
                // format, which in the MIPS calling convention leaves room for two.
                const std::string f = text_at(ctx.gpr[5]);
                std::string out;
                u32 arg = 6;
                for (size_t i = 0; i < f.size(); ++i) {
                    if (f[i] == '%' && i + 1 < f.size()) {
                        out += f[i + 1] == 's' ? text_at(ctx.gpr[arg]) : std::to_string((s32)ctx.gpr[arg]);
                        ++arg;
                        ++i;
                    } else {
                        out += f[i];
                    }
                }
                poke_text(ctx.gpr[4], out);
            });
            // Not a sine, just a repeatable value from 0 to 4095 that depends on the angle: 80
            // gives 10.
            play(0x8002DEA8u, [this](GameMachine&) { ctx.gpr[2] = (ctx.gpr[4] >> 3) & 0xFFF; });
            for (auto& [f, m] : c.script) hold(f, f, m);
        }, [&] { go(kTitle); }, [&] {
            // The result by which runs of a case are compared: the last frame, sounds, score table
            // and every text with its position. Quads and uploads enter only by their number.
            std::ostringstream s;
            s << frame << " " << sound_list() << table() << texts.size() << " " << quads.size() << " " << uploads.size();
            for (const Text& t : texts) s << t.s << t.x << "," << t.y << ";";
            return s.str();
        });
    }
}

}  // namespace
}  // namespace game_test
