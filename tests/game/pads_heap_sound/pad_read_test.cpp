// The controller update, the pad read and the button tests run through the
// dispatcher over the stand-in text, the controller library's queries played
// per port; every case also left at every block end.
#include <map>
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// Checks how the controller update turns the library's answers and raw pad buffers into four
// 32-byte records, and how the button tests read the result. Each test fills the ports map, which
// the played library calls look up by port number, and writes the pad answers into the two buffers
// before running the update. The update reads each connector, and the four slots behind a
// multitap, then stores presence, buttons, kind and actuator state. The button tests work on the
// words it leaves, so those can also be poked directly.
constexpr u32 kUpdate = 0x80013638u, kRead = 0x800133ACu, kFirstTest = 0x800135FCu, kRecordTest = 0x80013618u;
constexpr u32 kMultitap = 0x80037368u, kState = 0x800373B8u, kRegister = 0x80037058u, kMap = 0x80037098u,
              kCount = 0x80037588u, kKind = 0x80037488u;
constexpr u32 kGp = 0x8007B888u, kPointer = kGp + 0x1B4, kBlock = 0x8007F748u, kActuatorMap = 0x800721D8u;
// Each buffer is 0x22 = 34 bytes: a status byte, an identifier and room for four multitap slots of
// 8 bytes.
constexpr u32 kBuf1 = kBlock + 0x90, kBuf2 = kBlock + 0xB2;

// What the library answers for one port.
struct Port {
    // The defaults describe an empty port: state 0, no kind, no actuators and no multitap.
    u32 state = 0, kind = 0, actuators = 0, multitap = 0;
};

class PadRead : public GameMachine {
protected:
    std::map<u32, Port> ports;
    // The answer of the played map call; 0 makes the update try again on its next run.
    u32 map_taken = 1;

    void fresh() {
        reset_game();
        ports.clear();
        put_bytes(kBlock, std::vector<u8>(0xD4, 0));
        poke32(kPointer, kBlock);
        // The buffers lie inside the block just zeroed, so this has to come second. A status of
        // 0xFF is no valid answer, which makes a port absent until answer() fills its buffer.
        for (u32 a = kBuf1; a < kBlock + 0xD4; ++a) put_bytes(a, {0xFF});
        // The port number arrives in a0. Indexing the map adds a default entry for a port the test
        // did not list, so such a port answers 0 to every query.
        play(kMultitap, [this](GameMachine&) { ctx.gpr[2] = ports[ctx.gpr[4]].multitap; });
        play(kState, [this](GameMachine&) { ctx.gpr[2] = ports[ctx.gpr[4]].state; });
        play(kRegister, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kMap, [this](GameMachine&) { ctx.gpr[2] = map_taken; });
        play(kCount, [this](GameMachine&) { ctx.gpr[2] = ports[ctx.gpr[4]].actuators; });
        play(kKind, [this](GameMachine&) { ctx.gpr[2] = ports[ctx.gpr[4]].kind; });
    }
    u32 go(u32 entry, std::vector<u32> args = {}) {
        ctx.gpr[28] = kGp;
        return run(entry, std::move(args));
    }
    // A valid answer (status 0) with an identifier and the two button bytes.
    void answer(u32 at, u8 id, u16 buttons) { put_bytes(at, {0x00, id, (u8)(buttons >> 8), (u8)buttons}); }
    u32 rec(u32 i, u32 off) const { return ram32(kBlock + 32 * i + off); }
    // Puts the halfword together from two bytes, low byte first as the guest stores it.
    u16 half(u32 i, u32 off) const { return (u16)(ram8(kBlock + 32 * i + off) | ram8(kBlock + 32 * i + off + 1) << 8); }
    u8 byte(u32 i, u32 off) const { return ram8(kBlock + 32 * i + off); }
    // The pad reads made, as "port:buffer" (the buffer as its block offset).
    std::string reads() const {
        // Keeps the order of the calls, so a connector read twice or a slot read out of turn
        // changes the text.
        std::ostringstream s;
        s << std::hex;
        for (const GuestCall& c : calls)
            if (c.callee == kRead) s << c.a[0] << ":" << c.a[1] - kBlock << " ";
        return s.str();
    }
    std::string records() const {
        // The request word at +0x0C is not part of this text.
        std::ostringstream s;
        s << std::hex;
        for (u32 i = 0; i < 4; ++i)
            s << "[" << rec(i, 0) << " " << rec(i, 4) << " " << rec(i, 8) << " " << rec(i, 0x10) << " " << half(i, 0x14)
              << " " << half(i, 0x18) << " " << (int)byte(i, 0x1B) << " " << (int)byte(i, 0x1C) << " "
              << (int)byte(i, 0x1D) << "]";
        s << " 80=" << ram32(kBlock + 0x80) << " 84=" << ram32(kBlock + 0x84) << " 8c=" << ram32(kBlock + 0x8C);
        return s.str();
    }
};

TEST_F(PadRead, OnePadOnConnectorOne) {
    fresh();
    let_run(kRead);
    ports[0x00] = {2, 4, 2, 0};
    // A button is held when its bit is 0, so 0xFFBF is one button held, stored as the bytes FF BF
    // after the status and identifier.
    answer(kBuf1, 0x41, 0xFFBF);
    // A nonzero start value shows that the update itself clears this word.
    poke32(kBlock + 0x80, 0x1234);
    go(kUpdate);
    EXPECT_EQ(reads(), "0:90 10:b2 ");
    EXPECT_EQ(rec(0, 0), 1u);
    EXPECT_EQ(rec(0, 4), 1u) << "actuators reported";
    EXPECT_EQ(rec(0, 8), 0xFFFFFFBFu) << "the buttons, sign-extended";
    EXPECT_EQ(rec(0, 0x10), 0u) << "port code";
    EXPECT_EQ(half(0, 0x18), 4u);
    EXPECT_EQ(byte(0, 0x1D), 1u) << "state 2 completes the actuator set-up";
    // The word at +0x8C repeats record 0's test word, and the first-player button test reads it
    // from there.
    EXPECT_EQ(ram32(kBlock + 0x8C), 0xFFFFFFBFu);
    EXPECT_EQ(ram32(kBlock + 0x80), 0u) << "a button held";
    // Connector 2: nothing connected, record 1 absent.
    EXPECT_EQ(rec(1, 0), 0u);
    EXPECT_EQ(rec(1, 8), 0xFFFFFFFFu);
    EXPECT_EQ(half(1, 0x14), 0xFFFFu);
    EXPECT_EQ(half(1, 0x18), 0u);
    // The actuator bytes registered once for port 0 with their address.
    std::vector<GuestCall> regs;
    for (const GuestCall& c : calls)
        if (c.callee == kRegister) regs.push_back(c);
    // Registration needs a valid answer as well as a state, and passes the address of the two
    // actuator bytes with their count.
    ASSERT_EQ(regs.size(), 1u) << "the empty port 0x10 has no valid answer";
    EXPECT_EQ(regs[0].a[0], 0u);
    EXPECT_EQ(regs[0].a[1], kBlock + 0x1B);
    EXPECT_EQ(regs[0].a[2], 2u);
}

TEST_F(PadRead, LibraryStatesAndKinds) {
    const struct {
        const char* what;
        Port port;
        u16 buttons;
        u8 status;
        // The test word is the button halfword sign-extended: 0xFFF7 gives 0xFFFFFFF7, but 0x7FFF
        // gives 0x00007FFF because its top bit is clear. An absent pad reads 0xFFFFFFFF, nothing
        // held.
        u32 present, test, kind, setup;
        u16 buttons_after;
    } cases[] = {
        {"state 0, digital kind: present through its handler", {0, 4, 0, 0}, 0xFFF7, 0, 1, 0xFFFFFFF7u, 4, 0, 0xFFF7},
        {"state 0, analog kind: buttons but absent", {0, 7, 0, 0}, 0xFFF7, 0, 0, 0xFFFFFFFFu, 7, 0, 0xFFF7},
        {"state 0, no answer", {0, 4, 0, 0}, 0xFFF7, 0xFF, 0, 0xFFFFFFFFu, 0, 0, 0xFFFF},
        {"state 3, analog", {3, 7, 0, 0}, 0x7FFF, 0, 1, 0x00007FFFu, 7, 0, 0x7FFF},
        {"state 6, map taken", {6, 7, 0, 0}, 0xFFFE, 0, 1, 0xFFFFFFFEu, 7, 1, 0xFFFE},
        {"state 5, kind 9 outside the table", {5, 9, 0, 0}, 0x1234, 0, 1, 0u, 9, 0, 0x0000},
        {"state 4, kind 1 reads as nothing held", {4, 1, 0, 0}, 0x0000, 0, 1, 0xFFFFFFFFu, 0, 0, 0xFFFF},
        {"state 2 with no valid answer", {2, 4, 0, 0}, 0x0000, 0xFF, 0, 0xFFFFFFFFu, 0xAAAA, 0, 0xAAAA},
    };
    for (const auto& c : cases) {
        fresh();
        let_run(kRead);
        ports[0x00] = c.port;
        answer(kBuf1, 0x41, c.buttons);
        // answer() has just written status 0, so the case's own status must be put in afterwards.
        put_bytes(kBuf1, {c.status});
        // Marks the button and kind halfwords, so a path that leaves them alone shows 0xAAAA, as
        // in the last case.
        put_bytes(kBlock + 0x14, {0xAA, 0xAA, 0, 0, 0xAA, 0xAA});
        go(kUpdate);
        EXPECT_EQ(rec(0, 0), c.present) << c.what;
        EXPECT_EQ(rec(0, 8), c.test) << c.what;
        EXPECT_EQ(half(0, 0x18), c.kind) << c.what;
        EXPECT_EQ(byte(0, 0x1D), c.setup) << c.what;
        EXPECT_EQ(half(0, 0x14), c.buttons_after) << c.what;
    }
}

TEST_F(PadRead, StateOneKeepsThePreviousButtons) {
    fresh();
    let_run(kRead);
    ports[0x00] = {2, 4, 0, 0};
    answer(kBuf1, 0x41, 0xEFFF);
    go(kUpdate);
    EXPECT_EQ(byte(0, 0x1D), 1u);
    ports[0x00].state = 1;
    // All buttons held in the new answer: a refresh would turn the stored halfword into 0.
    answer(kBuf1, 0x41, 0x0000);
    calls.clear();
    go(kUpdate);
    EXPECT_EQ(rec(0, 0), 1u);
    EXPECT_EQ(half(0, 0x14), 0xEFFFu) << "not refreshed";
    EXPECT_EQ(rec(0, 8), 0xFFFFEFFFu) << "the previous halfword becomes the test word";
    // Clearing the flag makes the update repeat the actuator set-up once the pad reaches a later
    // state.
    EXPECT_EQ(byte(0, 0x1D), 0u) << "the set-up starts again";
}

TEST_F(PadRead, TheActuatorMapIsRetriedUntilTaken) {
    fresh();
    let_run(kRead);
    ports[0x00] = {6, 7, 2, 0};
    answer(kBuf1, 0x73, 0xFFFF);
    // A refused map leaves the set-up flag at 0, so two updates make two map calls.
    map_taken = 0;
    go(kUpdate);
    go(kUpdate);
    u32 maps = 0;
    for (const GuestCall& c : calls)
        if (c.callee == kMap) {
            ++maps;
            EXPECT_EQ(c.a[0], 0u);
            EXPECT_EQ(c.a[1], kActuatorMap);
        }
    EXPECT_EQ(maps, 2u);
    EXPECT_EQ(byte(0, 0x1D), 0u);
    map_taken = 1;
    go(kUpdate);
    EXPECT_EQ(byte(0, 0x1D), 1u);
    // Drops the earlier calls so the loop below sees just the update made after the set-up
    // completed.
    calls.clear();
    go(kUpdate);
    for (const GuestCall& c : calls) EXPECT_NE(c.callee, kRegister) << "the set-up is complete";
    EXPECT_EQ(std::vector<u8>(bytes_at(kActuatorMap, 6)), (std::vector<u8>{0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(PadRead, VibrationRequestAndFirstPlayerWord) {
    fresh();
    let_run(kRead);
    ports[0x00] = {2, 4, 2, 0};
    answer(kBuf1, 0x41, 0xFFFF);
    poke32(kBlock + 0x0C, 7);
    // Record 1 has no pad, yet its request must be cleared too, or it would still be waiting when
    // a pad is plugged in.
    poke32(kBlock + 32 + 0x0C, 9);
    put_bytes(kBlock + 32 + 0x1B, {0x55, 0x66});
    poke32(kBlock + 0x80, 0x1234);
    go(kUpdate);
    EXPECT_EQ(byte(0, 0x1B), 1u);
    EXPECT_EQ(byte(0, 0x1C), 0xFFu);
    EXPECT_EQ(byte(1, 0x1B), 0x55u) << "an absent record keeps its actuator bytes";
    EXPECT_EQ(byte(1, 0x1C), 0x66u);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(rec(i, 0x0C), 0u) << "request " << i << " cleared";
    EXPECT_EQ(ram32(kBlock + 0x8C), 0xFFFFFFFFu) << "present, nothing held";
    // This word is cleared when the first player holds a button, and here none is held.
    EXPECT_EQ(ram32(kBlock + 0x80), 0x1234u) << "left as it was";
    // The request was used up by the first update, so without a new one both actuator bytes return
    // to 0.
    go(kUpdate);
    EXPECT_EQ(byte(0, 0x1B), 0u);
    EXPECT_EQ(byte(0, 0x1C), 0u);
}

TEST_F(PadRead, Multitaps) {
    // On connector 1: connector 2 not read, the four slots fill records 0-3.
    fresh();
    let_run(kRead);
    ports[0x00] = {2, 8, 0, 1};
    // Port 0 stands for the connector and also for slot A, so its entry carries the multitap
    // answer while the other three slots answer 0.
    for (u32 s = 0; s < 4; ++s) ports[s] = {2, 4, 0, s == 0 ? 1u : 0u};
    ports[0x00].kind = 4;  // slot A's pad, through the same port number
    put_bytes(kBuf1, {0x00, 0x80});
    // The slot blocks follow the two header bytes at steps of 8, at block offsets 0x92, 0x9A, 0xA2
    // and 0xAA.
    for (u32 s = 0; s < 4; ++s) answer(kBuf1 + 2 + 8 * s, 0x41, (u16)(0xFFF0 | s));
    go(kUpdate);
    EXPECT_EQ(reads(), "0:90 0:92 1:9a 2:a2 3:aa ");
    for (u32 s = 0; s < 4; ++s) {
        EXPECT_EQ(rec(s, 0), 1u) << s;
        EXPECT_EQ(rec(s, 8), 0xFFFFFFF0u | s) << s;
        EXPECT_EQ(rec(s, 0x10), 0x80u + s) << "port code with the multitap flag";
    }
    EXPECT_EQ(ram32(kBlock + 0x84), 1u);

    // On connector 2 only: record 0 first from connector 1, then replaced.
    fresh();
    let_run(kRead);
    ports[0x00] = {2, 4, 0, 0};
    answer(kBuf1, 0x41, 0xFFFE);
    ports[0x10] = {2, 4, 0, 1};
    for (u32 s = 0; s < 4; ++s) ports[0x10 + s] = {2, 4, 0, s == 0 ? 1u : 0u};
    put_bytes(kBuf2, {0x00, 0x80});
    for (u32 s = 0; s < 4; ++s) answer(kBuf2 + 2 + 8 * s, 0x41, (u16)(0xFF00 | s));
    go(kUpdate);
    // Connector 1 is read into record 0 before the multitap is found on connector 2, whose slot A
    // then overwrites that record.
    EXPECT_EQ(reads(), "0:90 10:b2 10:b4 11:bc 12:c4 13:cc ");
    for (u32 s = 0; s < 4; ++s) EXPECT_EQ(rec(s, 8), 0xFFFFFF00u | s) << s;
    // The port code is 0x80 for the multitap plus port 0x10.
    EXPECT_EQ(rec(0, 0x10), 0x90u);

    // A slot block that again names a multitap does not descend.
    fresh();
    let_run(kRead);
    ports[0x00] = {2, 4, 0, 1};
    for (u32 s = 1; s < 4; ++s) ports[s] = {2, 4, 0, 0};
    put_bytes(kBuf1, {0x00, 0x80});
    // Slot A carries the multitap identifier itself; its button bytes FF FD are still taken as a
    // pad's.
    put_bytes(kBuf1 + 2, {0x00, 0x80, 0xFF, 0xFD});
    for (u32 s = 1; s < 4; ++s) answer(kBuf1 + 2 + 8 * s, 0x41, 0xFFFF);
    go(kUpdate);
    EXPECT_EQ(reads(), "0:90 0:92 1:9a 2:a2 3:aa ") << "one level only";
    EXPECT_EQ(rec(0, 8), 0xFFFFFFFDu);
}

TEST_F(PadRead, ButtonTests) {
    fresh();
    // A test returns 1 when every bit of the mask is 0 in the word. Here only bit 14 is clear, so
    // 0x4000 passes and 0x4040 fails on bit 6. A mask of 0 asks for nothing and passes.
    poke32(kBlock + 0x8C, 0xFFFFBFFFu);
    poke32(kBlock + 32 * 2 + 8, 0x00007FFFu);
    const struct {
        u32 entry, mask, record, want;
    } cases[] = {
        {kFirstTest, 0x4000, 0, 1}, {kFirstTest, 0x0040, 0, 0}, {kFirstTest, 0, 0, 1}, {kFirstTest, 0x4040, 0, 0},
        {kRecordTest, 0x8000, 2, 1}, {kRecordTest, 0x4000, 2, 0}, {kRecordTest, 0, 3, 1}, {kRecordTest, 0x8000, 1, 1},
    };
    // A word of 0 means every button held, so the 0x8000 test on record 1 passes.
    poke32(kBlock + 32 + 8, 0);
    for (const auto& c : cases)
        EXPECT_EQ(go(c.entry, {c.mask, c.record}), c.want) << std::hex << c.entry << " " << c.mask << " " << c.record;
    poke32(kBlock + 0x8C, 0xFFFFFFFFu);
    EXPECT_EQ(go(kFirstTest, {0x0800}), 0u) << "holding nothing";
}

TEST_F(PadRead, EveryBlockEndResumes) {
    const struct {
        const char* what;
        bool multitap;
        Port port;
    } cases[] = {{"one pad, map", false, {6, 7, 2, 0}}, {"state 1", false, {1, 4, 0, 0}},
                 {"multitap", true, {2, 4, 0, 1}}, {"state 0", false, {0, 5, 0, 0}}};
    for (const auto& c : cases) {
        auto setup = [&] {
            // Everything is rebuilt for each replay, the ports map included, because the update
            // changes the records that the next replay starts from.
            fresh();
            ports[0x00] = c.port;
            if (c.multitap) {
                for (u32 s = 1; s < 4; ++s) ports[s] = {2, 7, 1, 0};
                put_bytes(kBuf1, {0x00, 0x80});
                for (u32 s = 0; s < 4; ++s) answer(kBuf1 + 2 + 8 * s, 0x73, (u16)(0xFFF0 | s));
            } else {
                answer(kBuf1, 0x41, 0xFF7F);
            }
            // A pending request brings the actuator bytes into the compared text.
            poke32(kBlock + 0x0C, 1);
            calls.clear();
        };
        every_block_end(c.what, setup, [&] { go(kUpdate); }, [&] { return records() + " " + reads(); });
    }
}

}  // namespace
}  // namespace game_test
