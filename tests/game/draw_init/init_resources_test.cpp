// The game initialisation's call sequence, the settings-record defaults with
// the data-name parts (the stand-in's formats, sprintf and the rotation
// matrices run), and the resource loading with the default score table, on
// the harness; each also left at every block end.
#include <sstream>

#include "draw_init/draw_fixture.h"

namespace game_test {
namespace {

// Guest globals are reached as offsets from the MIPS global pointer, so kGp + 0xEC and the like
// each name one guest variable.
constexpr u32 kGp = kDrawGp;
constexpr u32 kInit = 0x800181F0u, kDefaults = 0x800183B8u, kDefaultsBody = 0x800183BCu, kResources = 0x80018AA4u;
constexpr u32 kRecord = 0x8007F748u, kFrameBuffers = 0x800828C0u;
constexpr u32 kSprintf = 0x8002830Cu, kDirLoad = 0x80010698u, kFreeTotal = 0x80013A9Cu, kRotation = 0x8002E558u;
constexpr u32 kUpload = 0x80014FF4u, kBank = 0x800248C4u, kModels = 0x8001B850u;
constexpr u32 kScores = 0x80090C78u;

// Every callee of the initialisation, played.
constexpr u32 kInitCallees[] = {0x8001205Cu, 0x80029018u, 0x8002AB8Cu, 0x8001319Cu, 0x8001322Cu, 0x80013778u,
                                kDefaults,   0x8002ECA8u, 0x80031D88u, 0x80031DC8u, 0x800187ECu, 0x80011648u,
                                0x8001218Cu, 0x80011E68u, 0x80014D08u, 0x80013F84u, 0x80014558u};

// Runs the initialisation with its callees replaced by lambdas. A test therefore sees the order of
// the calls, their arguments and the guest words at the moment of a call, not the callees' own
// effects.
class Init : public DrawMachine {
protected:
    std::vector<std::string> seen;  // what the played callees saw
    // Plants nonzero values in words the routine must clear or copy, so that a store left out
    // shows: gp + 0x124, 0x134 and 0xB6 start at 55, 66 and 77 and must end at 0. cd_audio decides
    // whether 80014d08(2) appears in the trace.
    void fresh(s16 cd_audio) {
        reset_game();
        seen.clear();
        poke32(kGp + 0x120, kRecord);
        poke32(kGp + 0xEC, 1);
        poke16(kRecord + 0x158, 0x1234);
        poke16(kRecord + 0x15A, 0x0056);
        poke32(kRecord + 0xEC, 2);
        // 70 and 90 are 0x46 and 0x5a, the first two arguments expected at 80014558. They survive
        // because the defaults routine, which would store 80 and 100, is played here.
        poke16(kRecord + 0x154, 70);
        poke16(kRecord + 0x156, 90);
        poke16(kRecord + 0x1D4, (u16)cd_audio);
        poke16(kGp + 0x124, 55);
        poke16(kGp + 0x134, 66);
        poke16(kGp + 0xB6, 77);
        // 0x33 is 51, so the first clear reports 515151 for the three bytes. The second reports
        // 000 only if the routine has zeroed them in between.
        for (u32 r = 0; r < 2; ++r)
            for (u32 o : {0x19u, 0x1Au, 0x1Bu}) put_bytes(kFrameBuffers + 160 * r + o, {0x33});
        // Every callee first gets an empty body. The plays below replace some of these with ones
        // that act or record, so this loop has to stay ahead of them.
        for (u32 f : kInitCallees) play(f, [](GameMachine&) {});
        // Leaves 7 in both words and returns 1 in v0. The routine must zero the words before
        // 80031d88 looks at them: the expected text is 00, and a missing clear would give 77.
        play(0x8002ECA8u, [this](GameMachine&) {
            poke32(kGp + 0xA8, 7);
            poke32(kGp + 0x60, 7);
            ctx.gpr[2] = 1;
        });
        play(kDefaults, [this](GameMachine&) { seen.push_back("ready=" + std::to_string(ram32(kGp + 0xEC))); });
        play(0x80031D88u, [this](GameMachine&) {
            seen.push_back("cd words " + std::to_string(ram32(kGp + 0xA8)) + std::to_string(ram32(kGp + 0x60)));
        });
        // Parity 1 must select the second 160-byte record, 0x800828C0 + 160 = 0x80082960. With
        // parity 0 the test could not tell a real selection from a fixed use of the first record.
        play(0x80011648u, [this](GameMachine&) { poke16(0x8007F996u, 1); });  // frame_parity 1
        play(0x80011E68u, [this](GameMachine&) {
            std::ostringstream s;
            for (u32 o : {0x19u, 0x1Au, 0x1Bu}) s << (u32)ram8(kFrameBuffers + o);
            seen.push_back("clear " + s.str());
        });
    }
    // Prints the calls in order, each with as many arguments as the switch gives its callee. A
    // callee that is not listed prints empty brackets, so its argument registers are not compared.
    std::string trace() {
        std::ostringstream s;
        for (const GuestCall& c : calls) {
            int n = 0;
            switch (c.callee) {
            case 0x80029018u: case 0x8002AB8Cu: case 0x80031D88u: case 0x80031DC8u: case 0x8001218Cu:
            case 0x80014D08u: n = 1; break;
            case 0x8001319Cu: n = 2; break;
            case 0x80014558u: n = 4; break;
            default: break;
            }
            s << call_text(c, n) << " ";
        }
        return s.str();
    }
};

TEST_F(Init, CallSequenceAndTheWordsItLeaves) {
    for (s16 cd : {0, 1}) {
        fresh(cd);
        go(kInit);
        std::string want =
            "8001205c() 80029018(0) 8002ab8c(0) 8001319c(8007f748,1) 8001322c() 80013778() 800183b8() 8002eca8() "
            "80031d88(0) 80031dc8(0) 800187ec() 80011648() 8001218c(800828c0) 8001218c(80082960) 80029018(0) "
            "80011e68() 80029018(0) 8002ab8c(1) 8002eca8() 80031d88(0) 80031dc8(0) ";
        if (cd) want += "80014d08(2) ";
        want += "80013f84() 80014558(46,5a,0,0) 80029018(0) 80011e68() 80013778() ";
        EXPECT_EQ(trace(), want) << "CD audio " << cd;
        const std::vector<std::string> saw = {"ready=0", "cd words 00", "clear 515151", "cd words 00", "clear 000"};
        EXPECT_EQ(seen, saw) << "defaults after the flag is cleared, the CD words after each reset, black last";
        EXPECT_EQ(ram32(kGp + 0x138), kFrameBuffers + 160) << "cur_frame_buffers of parity 1";
        // These two halfwords must be copies of the record's 0x158 and 0x15A, planted in fresh.
        EXPECT_EQ(ram16(0x8007F998u), 0x1234u);
        EXPECT_EQ(ram16(0x8007F99Au), 0x0056u);
        EXPECT_EQ(ram16(kGp + 0x104), 1u);
        EXPECT_EQ(ram16(kGp + 0x134), 0u);
        EXPECT_EQ(ram16(kGp + 0xB6), 0u);
        EXPECT_EQ(ram16(kGp + 0x124), 0u);
        EXPECT_EQ(ram32(kGp + 0xEC), 0u) << "frame_buffers_ready 0 at the end";
        for (u32 r = 0; r < 2; ++r)
            for (u32 o : {0x19u, 0x1Au, 0x1Bu}) EXPECT_EQ(ram8(kFrameBuffers + 160 * r + o), 0u);
    }
}

// Here sprintf and the rotation routine run as guest code. The directory load and the free total
// return fixed values, which must reappear at record + 0x108 and gp + 0x13C.
class Defaults : public DrawMachine {
protected:
    std::vector<std::string> loads;
    void fresh() {
        reset_game();
        loads.clear();
        poke32(kGp + 0x120, kRecord);
        poke32(kGp + 0xF4, 1);  // load_extra_file, as main sets it
        let_run(kSprintf);
        let_run(kRotation);
        play(kDirLoad, [this](GameMachine&) {
            loads.push_back(text_at(ctx.gpr[4]));
            ctx.gpr[2] = 0x8007FEB8u;
        });
        play(kFreeTotal, [this](GameMachine&) { ctx.gpr[2] = 0x12340u; });
        // Six different words, so the copy to record + 0xF0 is checked for order as well as
        // content. It ends at 0x108, where the result of the load is kept.
        for (u32 i = 0; i < 6; ++i) poke32(0x8007BDE8u + 4 * i, 0xC0DE0000u + i);
        // Marks entries 4 and 13 of the first control set (0x08 / 2 and 0x1A / 2). The routine
        // leaves these two alone, so the marks must still be there afterwards.
        poke16(kRecord + 0x15C + 0x08, 0x7777);
        poke16(kRecord + 0x15C + 0x1A, 0x8888);
        // Fills four matrices of 0x20 bytes each. The nine halfwords take 18 bytes and the three
        // translation words start at 0x14, so the pattern shows whether a translation was written
        // or left.
        for (u32 m : {0x8007BE00u, 0x8007F970u, 0x80082848u, 0x8007F348u})
            for (u32 i = 0; i < 0x20; i += 4) poke32(m + i, 0x5A5A5A5Au);
        poke32(0x8007FA14u, 9);
    }
    std::string name_parts() { return text_at(kRecord + 0x10C) + "|" + text_at(kRecord + 0x11C); }
    std::string matrix(u32 m) {
        std::ostringstream s;
        for (u32 i = 0; i < 9; ++i) s << (s16)ram16(m + 2 * i) << " ";
        return s.str();
    }
};

TEST_F(Defaults, ScreenPositionVolumesAndNameParts) {
    // The choice is tested against zero: 0 gives 12, 30, while both 1 and 0xFFFFFFFF give 4, 10.
    const struct {
        u32 choice;
        u16 x, y;
    } screen[] = {{0, 12, 30}, {1, 4, 10}, {0xFFFFFFFFu, 4, 10}};
    for (const auto& c : screen) {
        fresh();
        poke32(kRecord + 0xD4, c.choice);
        go(kDefaults);
        EXPECT_EQ(ram16(kRecord + 0x158), c.x) << c.choice;
        EXPECT_EQ(ram16(kRecord + 0x15A), c.y) << c.choice;
        EXPECT_EQ(ram16(kRecord + 0x154), 80u);
        EXPECT_EQ(ram16(kRecord + 0x156), 100u);
    }
    // The CD path: "DAT" keeps two characters; the extra file is the prepared
    // file; then the second suffix.
    fresh();
    go(kDefaults);
    // The suffix supplies two letters and a fixed T follows: GAM and DA give GAME.DAT. The name is
    // built before 01 replaces DA, which is why the parts end as GAM|01.
    EXPECT_EQ(text_at(kRecord + 0x124), "\\DATA\\GAME.DAT;1");
    EXPECT_EQ(loads, std::vector<std::string>{"\\DATA\\GAME.DAT;1"});
    EXPECT_EQ(text_at(0x8007F920u), "\\DATA\\GAME.DAT;1");
    EXPECT_EQ(name_parts(), "GAM|01");
    EXPECT_EQ(ram32(kRecord + 0x108), 0x8007FEB8u);
    for (u32 i = 0; i < 6; ++i) EXPECT_EQ(ram32(kRecord + 0xF0 + 4 * i), 0xC0DE0000u + i);
    // No extra file: the first parts stay.
    fresh();
    poke32(kGp + 0xF4, 0);
    go(kDefaults);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(name_parts(), "GAM|DA");
    // The third character of DAT would stand here; the zero ends the string after two.
    EXPECT_EQ(ram8(kRecord + 0x11E), 0u);
    for (u32 i = 0; i < 6; ++i) EXPECT_EQ(ram32(kRecord + 0xF0 + 4 * i), 0xC0DE0000u + i) << "copied all the same";
    // Host path mode: the host prefix and no suffix name the file; the
    // CD-path prefix afterwards.
    fresh();
    poke32(kGp + 0x180, 1);
    // These bytes would turn up in the path if the routine did not empty the suffix first. With an
    // empty suffix only the fixed T remains, hence HOSE.T.
    put_bytes(kRecord + 0x11C, {'Q', 'Q', 'Q'});
    go(kDefaults);
    EXPECT_EQ(loads, std::vector<std::string>{"\\DATA\\HOSE.T;1"});
    EXPECT_EQ(name_parts(), "GAM|01");
    // A long suffix format keeps two characters, from the record entry too.
    fresh();
    poke32(kGp + 0xF4, 0);
    poke_text(kGp + 0x18, "XYZ");
    // This entry lies one instruction past kDefaults and is handed the record's address as its
    // argument.
    go(kDefaultsBody, {kRecord});
    EXPECT_EQ(name_parts(), "GAM|XY");
}

TEST_F(Defaults, RendererValuesAndControlSets) {
    fresh();
    go(kDefaults);
    EXPECT_EQ(ram16(kGp + 0x178), 0u);
    EXPECT_EQ(ram16(kGp + 0x58), 0u);
    EXPECT_EQ(ram32(kGp + 0x13C), 0x12340u);
    EXPECT_EQ(ram16(kGp + 0x140), 0x100u);
    // The nine characters kept are the three angles. 1024 out of 4096 units is 90 degrees, with
    // cosine 0 and sine 1, so the matrix below has its 4096 (1.0) and -4096 off the diagonal.
    EXPECT_EQ(matrix(0x80082A00u).substr(0, 9), "1024 0 0 ") << "tilt_angles";
    EXPECT_EQ(matrix(0x8007F348u), "4096 0 0 0 0 -4096 0 4096 0 ") << "a quarter turn about x";
    EXPECT_EQ(matrix(0x8007BE00u), "4096 0 0 0 4096 0 0 0 4096 ");
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ram32(0x8007BE00u + 0x14 + 4 * i), 0u);
    // With 4096 as 1.0 these are scales whose fraction is dropped: 2.8 * 4096 = 11468.8 gives
    // 11468, 2.3 gives 9420, and 1.8 gives 7372 in the next matrix.
    EXPECT_EQ(matrix(0x8007F970u), "11468 0 0 0 9420 0 0 0 11468 ");
    EXPECT_EQ(matrix(0x80082848u), "7372 0 0 0 7372 0 0 0 7372 ");
    EXPECT_EQ(ram32(0x80082848u + 0x14), 0x5A5A5A5Au) << "translations of the scale matrices untouched";
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ram32(0x8007FA14u + 4 * i), 0u);
    std::ostringstream set0;
    for (u32 i = 0; i < 15; ++i) set0 << std::hex << ram16(kRecord + 0x15C + 2 * i) << " ";
    EXPECT_EQ(set0.str(), "1000 4000 8000 2000 7777 0 1 2 3 4 5 6 7 8888 0 ");
    // The sets are 30 bytes each without a gap: 0x15C + 30 = 0x17A. Comparing all 30 bytes demands
    // that the marks 7777 and 8888 are copied too, so the later sets must come from the first one,
    // not from constants.
    for (u32 s : {0x17Au, 0x198u, 0x1B6u})
        EXPECT_EQ(bytes_at(kRecord + s, 30), bytes_at(kRecord + 0x15C, 30)) << std::hex << s;
}

class Resources : public DrawMachine {
protected:
    std::vector<std::string> names;
    void fresh() {
        reset_game();
        names.clear();
        poke32(kGp + 0x120, kRecord);
        poke_text(kRecord + 0x10C, "GAM");
        poke_text(kRecord + 0x11C, "01");
        // Nonzero, so that the clearing of this word by the routine can be seen.
        poke32(kGp + 0x2B0, 0x80123456u);
        let_run(kSprintf);
        // Reads the name during the call, because the three uploads share the buffer at 0x8008b9e8
        // and a later name overwrites it. The word at gp + 0x38 is noted beside it: 0 for the
        // images and the bank, 100 by the time the models load.
        auto name = [this](GameMachine&) { names.push_back(text_at(ctx.gpr[5]) + "@" + std::to_string(ram32(kGp + 0x38))); };
        play(kUpload, name);
        play(kBank, [this](GameMachine&) { names.push_back(text_at(ctx.gpr[4]) + "@" + std::to_string(ram32(kGp + 0x38))); });
        play(kModels, [this](GameMachine&) { names.push_back("models@" + std::to_string(ram32(kGp + 0x38))); });
    }
};

TEST_F(Resources, ImagesSoundBankModelsAndTheScoreTable) {
    fresh();
    go(kResources);
    std::ostringstream t;
    // Four arguments come from registers and three from the stack, as the MIPS calling convention
    // passes them.
    for (const GuestCall& c : calls)
        if (c.callee == kUpload) t << call_text(c, 4, 3) << " ";
    EXPECT_EQ(t.str(), "80014ff4(0,8008b9e8,380,100,a,a,80041b88) 80014ff4(0,8008b9e8,280,100,8,8,0) "
                       "80014ff4(0,8008b9e8,300,100,9,9,0) ")
        << "the first image from the executable's data, the others from their files";
    const std::vector<std::string> want = {"GAMIMG1001@0", "GAMIMG0801@0", "GAMIMG0901@0", "GAMSOUND01@0",
                                           "models@100"};
    EXPECT_EQ(names, want);
    const char* n[10] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF", "HOTEL", "INDIA", "JULIETT"};
    const s32 scores[10] = {130200, 64200, 40200, 24600, 15500, 10300, 19400, 19200, 17000, 15000};
    // A row is 12 bytes: up to seven letters and a zero, then the score at offset 8. The rows are
    // not sorted by score (row 5 has 10300, row 6 has 19400), so they are compared by index.
    for (u32 r = 0; r < 10; ++r) {
        EXPECT_EQ(text_at(kScores + 12 * r), n[r]) << r;
        EXPECT_EQ((s32)ram32(kScores + 12 * r + 8), scores[r]) << r;
    }
    EXPECT_EQ(ram32(kGp + 0x2B0), 0u) << "scene_mesh";
    // An empty suffix still goes in as the second string.
    fresh();
    poke_text(kRecord + 0x11C, "");
    go(kResources);
    EXPECT_EQ(names[1], "GAMIMG08@0");
}

TEST_F(Init, EveryBlockEndResumes) {
    // CD audio is on, so the run also passes through the optional 80014d08 call.
    every_block_end("initialisation", [&] { fresh(1); }, [&] { go(kInit); }, [&] {
        std::ostringstream s;
        s << trace() << ram32(kGp + 0x138) << " " << ram16(0x8007F998u) << " " << ram32(kGp + 0xEC) << " " << seen.size();
        return s.str();
    });
}

TEST_F(Defaults, EveryBlockEndResumes) {
    every_block_end("defaults", [&] {
                    fresh();
                    play(kSprintf, [this](GameMachine&) {
                        // sprintf played: the format copied (these formats take at most two strings).
                        std::string f = text_at(ctx.gpr[5]), out;
                        // Register 6 is a2 and register 7 is a3, the arguments after destination
                        // and format. A third %s would read register 8, which holds no argument,
                        // so formats must keep to two.
                        u32 arg = 6;
                        for (size_t i = 0; i < f.size(); ++i) {
                            if (f[i] == '%' && i + 1 < f.size() && f[i + 1] == 's') {
                                out += text_at(ctx.gpr[arg++]);
                                ++i;
                            } else {
                                out += f[i];
                            }
                        }
                        // Written only after the whole text is built, so a destination that
                        // overlaps one of the argument strings cannot spoil it.
                        poke_text(ctx.gpr[4], out);
                    });
                    play(kRotation, [](GameMachine&) {}); },
                    [&] { go(kDefaults); }, [&] {
                        std::ostringstream s;
                        s << name_parts() << " " << text_at(kRecord + 0x124) << " " << loads.size();
                        // Covers the record beyond the fourth control set, which ends at 0x1B6 +
                        // 30 = 0x1D4.
                        for (u32 i = 0; i < 0x1D8; i += 4) s << " " << ram32(kRecord + i);
                        return s.str();
                    });
}

TEST_F(Resources, EveryBlockEndResumes) {
    every_block_end("resources", [&] {
        fresh();
        // Copying the bare format is enough here, since the summary needs the same text from each
        // run and not the finished file names.
        play(kSprintf, [this](GameMachine&) { poke_text(ctx.gpr[4], text_at(ctx.gpr[5])); });
    }, [&] { go(kResources); }, [&] {
        std::ostringstream s;
        for (const std::string& x : names) s << x << " ";
        for (u32 i = 0; i < 120; i += 4) s << ram32(kScores + i) << " ";
        return s.str();
    });
}

}  // namespace
}  // namespace game_test
