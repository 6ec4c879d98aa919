// The controller library's records: init, start, stop and the record reset on
// the built-in kernel; the port check and byte clear; the record lookup; the
// command store, builders and default query step.
#include "sdk_pad/pad_fixture.h"

namespace game_test {
namespace {

using namespace pad;

// Adds views of the kernel's own tables, so that start and stop are judged by what the kernel will
// act on and not just by the library's words.
class PadRecords : public PadMachine {
protected:
    // Records of the kernel's priority-2 list, from its head along word 0.
    std::vector<u32> priority2() const {
        std::vector<u32> out;
        // The word at 0x100 points to the kernel's table of interrupt lists, 8 bytes per priority
        // with the head first, so priority 2 is at offset 16.
        u32 r = ram32(ram32(0x100) + 2 * 8);
        // The limit of 16 ends the walk if the list loops back on itself; a longer list would be
        // cut off there.
        for (int i = 0; r != 0 && i < 16; ++i) {
            out.push_back(r);
            r = ram32(r);
        }
        return out;
    }
    // Word 3 of the kernel's flags at 0x64FC, that is 0x6508. It reads 0 after start and 1 after
    // stop.
    u32 vblank_flag() const { return ram32(0x64FCu + 12); }
};

TEST_F(PadRecords, InitLaysOutRecordsBuffersAndHooks) {
    // The set-up skips init, which is the routine under test. Set-up and run are kept as separate
    // lambdas because the re-entry driver takes both and repeats the case.
    auto setup = [&] {
        fresh(false);
        // 0xAA is neither of the values init writes to the buffers, so a byte it leaves alone can
        // be told apart.
        for (u32 i = 0; i < 34; ++i) poke_bytes(0x80100000u + i, {0xAA}), poke_bytes(0x80100100u + i, {0xAA});
        // Both words are zeroed first, so the 1s found later must come from init.
        poke32(kRunning, 0);
        poke32(kMultitapEnabled, 0);
    };
    auto go = [&] { run(kInit, {0x80100000u, 0x80100100u}); };
    setup();
    go();
    EXPECT_EQ(ram32(kRunning), 1u);
    EXPECT_EQ(ram32(kMultitapEnabled), 1u);
    EXPECT_EQ(ram32(kRecordBase), kRecord0);
    // Literal values of the first nine hook words. The 0 at index 4 marks a word the loop below
    // skips, so nothing is claimed about its content.
    const u32 hooks[9] = {0x80037A84u, 0x80037A10u, 0x80037BE0u, 0x80037CF0u, 0,
                          0x80037F6Cu, 0x80037FDCu, 0x80038980u, 0x8003824Cu};
    for (u32 i = 0; i < 9; ++i) {
        if (hooks[i] != 0) {
            EXPECT_EQ(ram32(kHooks + 4 * i), hooks[i]) << "hook word " << i;
        }
    }
    // The tenth word, checked apart from the table, holds the command shift routine.
    EXPECT_EQ(ram32(kHooks + 36), 0x80037B9Cu);
    for (u32 c = 0; c < 2; ++c) {
        const u32 buf = 0x80100000u + 0x100 * c;
        EXPECT_EQ(ram32(rec(c) + kReceiveBuffer), buf);
        // A connector record is its own parent, while a slot record points to its connector, so
        // following kParent from either kind ends at the connector record.
        EXPECT_EQ(ram32(rec(c) + kParent), rec(c));
        EXPECT_EQ(ram32(rec(c) + kSlotRecords), slot(c, 0));
        EXPECT_EQ(ram32(rec(c) + kReplyBuffer), kReplyArea0 + 0x23 * c);
        EXPECT_EQ(ram32(rec(c) + kTransmitBuffer), kTransmitArea0 + 0x23 * c);
        EXPECT_EQ(byte(rec(c) + kLastCommand), 0u) << "only slot records get 0xFF";
        EXPECT_EQ(ram32(kConnectorStatus + 4 * c), 0u);
        for (u32 i = 0; i < 34; ++i) {
            // A buffer is a two-byte header and four slot windows of 8 bytes, 34 in all. Init
            // writes FF 00 at the start of each part: FF at 0, 2, 10, 18 and 26, and 00 at the
            // byte after. The others must keep 0xAA.
            const bool head = i == 0 || (i >= 2 && (i - 2) % 8 == 0);
            const bool second = i == 1 || (i >= 3 && (i - 3) % 8 == 0);
            EXPECT_EQ(byte(buf + i), head ? 0xFFu : second ? 0x00u : 0xAAu) << "buffer " << c << " byte " << i;
        }
        for (u32 s = 0; s < 4; ++s) {
            const u32 r = slot(c, s);
            EXPECT_EQ(ram32(r + kParent), rec(c));
            EXPECT_EQ(ram32(r + kSlotRecords), 0u);
            EXPECT_EQ(ram32(r + kReceiveBuffer), buf + 2 + 8 * s);
            EXPECT_EQ(ram32(r + kReplyBuffer), kReplyArea0 + 0x23 * c + 2 + 8 * s);
            // Transmit windows start at 3, one byte later than the receive and reply windows,
            // which start at 2.
            EXPECT_EQ(ram32(r + kTransmitBuffer), kTransmitArea0 + 0x23 * c + 3 + 8 * s);
            EXPECT_EQ(byte(r + kLastCommand), 0xFFu);
            // 0xFF marks an actuator slot with nothing mapped to it; 0 would be a valid index.
            for (u32 k = 0; k < 6; ++k) EXPECT_EQ(byte(r + kActuatorSlots + k), 0xFFu);
        }
    }
    // Connector 1's areas written out as plain addresses, which checks the 0x23 stride
    // independently of the sums above. Both are odd, so the areas are only fit for byte access.
    EXPECT_EQ(ram32(rec(1) + kReplyBuffer), 0x8009EAD3u);
    EXPECT_EQ(ram32(rec(1) + kTransmitBuffer), 0x8009EB1Bu);
    // 0x960 bytes are all ten records of 0xF0. Of the buffers, only the first is compared here.
    every_block_end("init", setup, go, [&] { return bytes_text(kRecord0, 0x960) + bytes_text(0x80100000u, 34); });
}

TEST_F(PadRecords, StartHooksUpOnceAndStopUndoes) {
    auto setup = [&] {
        fresh();
        // Bit 3 is set beforehand to show that start adds VBlank's bit 0 to the mask: 0x8 becomes
        // 0x9, not 0x1.
        ctx.write32(kIMask, 0x8);
        // Non-zero counts, so that the zeros checked below are start's doing.
        poke32(kSkipCount, 7);
        poke32(kSkipCount + 4, 9);
    };
    auto go = [&] { run(kStart); };
    setup();
    go();
    std::vector<u32> list = priority2();
    // Must stop the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), kIrqRecord) << "at the head of priority 2";
    EXPECT_EQ(std::count(list.begin(), list.end(), kIrqRecord), 1);
    EXPECT_EQ(ctx.read32(kIMask) & 0x9u, 0x9u) << "VBlank enabled, the rest kept";
    EXPECT_EQ(vblank_flag(), 0u) << "the kernel no longer acknowledges VBlank";
    EXPECT_EQ(ram32(kSkipCount), 0u);
    EXPECT_EQ(ram32(kSkipCount + 4), 0u);
    EXPECT_EQ(ram32(kRunning), 1u);
    // Start again with no stop between. Linking the record in while it is already the head would
    // make its word 0 point to itself, and priority2() would then list it sixteen times.
    run(kStart);
    list = priority2();
    EXPECT_EQ(std::count(list.begin(), list.end(), kIrqRecord), 1) << "a second start keeps one entry";
    EXPECT_EQ(list.front(), kIrqRecord);
    run(kStop);
    list = priority2();
    EXPECT_EQ(std::count(list.begin(), list.end(), kIrqRecord), 0);
    EXPECT_EQ(vblank_flag(), 1u);
    EXPECT_EQ(ctx.read32(kIMask) & 1u, 1u) << "stop leaves I_MASK";
    // kRunning stays 1 after stop, and init had already set it, so it does not tell whether the
    // handler is installed.
    EXPECT_EQ(ram32(kRunning), 1u);
    every_block_end("start", setup, go, [&] {
        // Only state that a single start touches goes into the text, as the driver repeats setup
        // and go, not the second start or the stop.
        std::ostringstream s;
        s << std::hex << priority2().size() << " " << ram32(kIrqRecord) << " " << (ctx.read32(kIMask) & 1) << " "
          << vblank_flag() << " " << ram32(kRunning) << " " << ram32(kSkipCount);
        return s.str();
    });
}

TEST_F(PadRecords, StopWithoutStartOnlyTurnsTheKernelAcknowledgementOn) {
    auto setup = [&] {
        fresh();
        // Brings the kernel's VBlank flag to 0, so that the 1 after stop is a real change.
        run(kC0A, {3, 0});
    };
    auto go = [&] { run(kStop); };
    setup();
    // The list head is noted before the call: taking out a record that was never put in must leave
    // the list as it was.
    const u32 head = ram32(ram32(0x100) + 16);
    go();
    EXPECT_EQ(vblank_flag(), 1u);
    EXPECT_EQ(ram32(ram32(0x100) + 16), head);
    every_block_end("stop", setup, go, [&] { return std::to_string(vblank_flag()) + std::to_string(priority2().size()); });
}

TEST_F(PadRecords, RecordResetClearsInformationKeepsLinks) {
    const u32 r = rec(0);
    auto setup = [&] {
        fresh();
        // The reset acts only on a record whose phase is not 0; the end of this test covers the
        // other case.
        put8(r + kPhase, 6);
        put8(r + kState, 0xFF);
        // Both bytes are non-zero, so clearing just one of them would be noticed.
        put16(r + kCurrentModeId, 0x0107);
        // 0x8009E1B4 is rec(0) + 0x64, inside the record. Any non-zero value would do, as the test
        // only looks for the change to 0.
        for (u32 o : {kModeTable, kActuatorInfo, kComboTable, kStepFn, kDoneFn}) poke32(r + o, 0x8009E1B4u);
        for (u32 o : {kModeCount, kCurrentMode, kActuatorCount, kComboCount, kCommand, kLastCommand, kPrevCommand})
            put8(r + o, 3);
        for (u32 k = 0; k < 6; ++k) put8(r + kActuatorSlots + k, (u8)k);
        // Offsets 0x4A and 0x4C and the type are given values because the reset must not touch
        // them.
        put8(r + 0x4A, 5);
        poke32(r + 0x4C, 9);
        put8(r + kType, 7);
    };
    auto go = [&] { run(kReset, {r}); };
    setup();
    go();
    for (u32 o : {kModeTable, kActuatorInfo, kComboTable, kStepFn, kDoneFn}) EXPECT_EQ(ram32(r + o), 0u) << o;
    for (u32 o : {kPhase, kState, kModeCount, kCurrentMode, kActuatorCount, kComboCount, kCommand, kLastCommand,
                  kPrevCommand})
        EXPECT_EQ(byte(r + o), 0u) << o;
    EXPECT_EQ(half(r + kCurrentModeId), 0u);
    for (u32 k = 0; k < 6; ++k) EXPECT_EQ(byte(r + kActuatorSlots + k), 0xFFu);
    EXPECT_EQ(byte(r + 0x4A), 5u);
    EXPECT_EQ(ram32(r + 0x4C), 9u);
    EXPECT_EQ(byte(r + kType), 7u);
    // These links were written by init through fresh(). A reset that cleared them would leave the
    // record without buffers, and nothing but init is shown to set them.
    for (u32 o : {kReceiveBuffer, kReplyBuffer, kTransmitBuffer, kSlotRecords, kParent})
        EXPECT_NE(ram32(r + o), 0u) << "link kept " << o;
    // Phase 0: nothing is written.
    fresh();
    // fresh() leaves the phase at 0, so these two values must survive the reset.
    put8(r + kState, 0xFF);
    put8(r + kCommand, 0x44);
    run(kReset, {r});
    EXPECT_EQ(byte(r + kState), 0xFFu);
    EXPECT_EQ(byte(r + kCommand), 0x44u);
    every_block_end("record reset", setup, go, [&] { return bytes_text(r, 0xF0); });
}

TEST_F(PadRecords, PortCheck) {
    // The result is 0 when the port is ready and 1 when it is not. The state field is used for
    // slot cases only; a connector case takes its state from connector_state.
    struct Case {
        const char* what;
        bool on_slot;  // check slot record 1 of connector 0, else the connector record
        u16 mode_id;
        u8 state, connector_state;
        u8 slots[4];
        u32 result;
    };
    // Ready needs a non-zero mode id and 0xFF in the record's own state. A connector also accepts
    // slots at 0 or 0xFF but not at 1, and a slot also needs its connector at 0xFF. Each refusing
    // row breaks one of these conditions.
    const Case cases[] = {
        {"no current mode", false, 0, 0xFF, 0xFF, {0xFF, 0xFF, 0xFF, 0xFF}, 1},
        {"idle, slots FF 0 0 FF", false, 1, 0xFF, 0xFF, {0xFF, 0, 0, 0xFF}, 0},
        {"a slot in state 1", false, 1, 0xFF, 0xFF, {0xFF, 0, 1, 0xFF}, 1},
        {"connector at 0xFE", false, 1, 0xFE, 0xFE, {0xFF, 0xFF, 0xFF, 0xFF}, 1},
        {"slot idle, connector at 2", true, 1, 0xFF, 2, {0, 0xFF, 0, 0}, 1},
        {"slot at 0, connector idle", true, 1, 0, 0xFF, {0, 0, 0, 0}, 1},
        {"slot and connector idle", true, 1, 0xFF, 0xFF, {0, 0xFF, 0, 0}, 0},
        {"slot without mode", true, 0, 0xFF, 0xFF, {0, 0xFF, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        const u32 r = c.on_slot ? slot(0, 1) : rec(0);
        auto setup = [&] {
            fresh();
            put8(rec(0) + kState, c.connector_state);
            for (u32 s = 0; s < 4; ++s) put8(slot(0, s) + kState, c.slots[s]);
            // Comes after the loop on purpose: r is slot 1 here, so this overwrites the value the
            // loop stored from slots[1].
            if (c.on_slot) put8(r + kState, c.state);
            put16(r + kCurrentModeId, c.mode_id);
        };
        auto go = [&] { run(kPortCheck, {r}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        every_block_end(c.what, setup, go, [&] { return std::to_string(v0()); });
    }
}

TEST_F(PadRecords, ByteClear) {
    struct Case {
        const char* what;
        u32 a0, a1, result, cleared_from, cleared_bytes;
    };
    // The count is signed, so -5 clears nothing, just like 0. The return value is the start
    // address, or 0 when nothing was cleared. 0x780 is eight records of 0xF0.
    const Case cases[] = {
        {"count 0", 0x80110000u, 0, 0, 0, 0},
        {"negative count", 0x80110000u, (u32)-5, 0, 0, 0},
        {"address 0", 0, 16, 0, 0, 0},
        {"sixteen bytes", 0x8009E400u, 16, 0x8009E400u, 0x8009E400u, 16},
        {"all eight slot records", 0x8009E330u, 0x780, 0x8009E330u, 0x8009E330u, 0x780},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh(false);
            // The pattern reaches 16 bytes past both ends of the slot records (0x8009E330 to
            // 0x8009EAB0), so a clear that runs over on either side shows up.
            for (u32 a = 0x8009E320u; a < 0x8009EAC0u; a += 4) poke32(a, 0x5A5A5A5Au);
            for (u32 a = 0x80110000u; a < 0x80110020u; a += 4) poke32(a, 0x5A5A5A5Au);
        };
        // Low memory is sampled after a reset of its own, before the set-up and the run, for
        // comparison with what the case leaves there.
        const std::vector<u8> low_before = [&] { fresh(false); return bytes_at(0x80000000u, 32); }();
        auto go = [&] { run(kByteClear, {c.a0, c.a1}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what;
        for (u32 a = 0x8009E320u; a < 0x8009EAC0u; ++a) {
            // With cleared_bytes at 0 the range is empty, so the whole area must still hold 0x5A.
            const bool cleared = a >= c.cleared_from && a < c.cleared_from + c.cleared_bytes;
            ASSERT_EQ(byte(a), cleared ? 0u : 0x5Au) << c.what << " at " << std::hex << a;
        }
        for (u32 a = 0x80110000u; a < 0x80110020u; ++a) ASSERT_EQ(byte(a), 0x5Au) << c.what;
        EXPECT_EQ(bytes_at(0x80000000u, 32), low_before) << c.what << ": nothing at address 0";
        // The long clear is left and resumed in the set-up's test (init).
        if (c.cleared_bytes <= 16)
            every_block_end(c.what, setup, go, [&] { return std::to_string(v0()) + bytes_text(0x8009E3F0u, 48); });
    }
}

TEST_F(PadRecords, RecordLookup) {
    struct Case {
        u32 port;
        u8 type0, type1;
        u32 multitap_enabled, result;
    };
    // Bits 4 to 7 choose the connector, any non-zero value meaning 1, and higher bits are ignored:
    // 0x100 acts as 0x00. A non-zero low digit selects a slot modulo 4, so 0x0E gives slot 2, but
    // 0x04 gives the connector record. Low digit 0 gives slot 0 only for type 8. With multitap off
    // the connector record is always returned.
    const Case cases[] = {
        {0x00, 8, 0, 1, 0x8009E330u},  {0x00, 4, 0, 1, 0x8009E150u},  {0x10, 0, 8, 1, 0x8009E6F0u},
        {0x10, 0, 4, 1, 0x8009E240u},  {0x13, 0, 8, 1, 0x8009E9C0u},  {0x13, 0, 4, 1, 0x8009E9C0u},
        {0x01, 4, 0, 1, 0x8009E420u},  {0x04, 8, 0, 1, 0x8009E150u},  {0x20, 0, 4, 1, 0x8009E240u},
        {0xF0, 0, 8, 1, 0x8009E6F0u},  {0x100, 8, 0, 1, 0x8009E330u}, {0x100, 4, 0, 1, 0x8009E150u},
        {0x13, 0, 8, 0, 0x8009E240u},  {0x00, 8, 0, 0, 0x8009E150u},  {0x0E, 4, 0, 1, 0x8009E510u},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            put8(rec(0) + kType, c.type0);
            put8(rec(1) + kType, c.type1);
            // Has to follow fresh(), because init sets this word to 1.
            poke32(kMultitapEnabled, c.multitap_enabled);
        };
        auto go = [&] { run(kLookup, {c.port}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << std::hex << "port " << c.port << " types " << (u32)c.type0 << "," << (u32)c.type1
                                  << " multitap " << c.multitap_enabled;
        every_block_end("lookup", setup, go, [&] { return std::to_string(v0()); });
    }
}

TEST_F(PadRecords, CommandStoreBuildersAndDefaultQueryStep) {
    const u32 r = rec(0);
    struct Case {
        const char* what;
        u32 fn, a1, a2, a3;
        u8 state, mode, index;
        u8 command, arg, len;
        u32 data;
    };
    // r + 0x24 is the address of kCommandArg: a one-byte command keeps its data inside the record
    // and points there. The query step sends 45h in state 2, 4Ch with the current mode in state 3
    // and 47h with the query index in state 4; in the other states listed it writes nothing.
    const Case cases[] = {
        {"store 4Dh with a map", kStore, 0x4D, 0x800721D8u, 6, 0, 0, 0, 0x4D, 0x99, 6, 0x800721D8u},
        {"store without data", kStore, 0x45, 0, 0, 0, 0, 0, 0x45, 0x99, 0, 0},
        {"43h leave", kBuild43, 0, 0, 0, 0, 0, 0, 0x43, 0, 1, r + 0x24},
        {"43h enter", kBuild43, 1, 0, 0, 0, 0, 0, 0x43, 1, 1, r + 0x24},
        {"45h keeps the argument", kBuild45, 7, 0, 0, 0, 0, 0, 0x45, 0x99, 0, 0},
        {"4Ch", kBuild4C, 2, 0, 0, 0, 0, 0, 0x4C, 2, 1, r + 0x24},
        {"46h", kBuild46, 3, 0, 0, 0, 0, 0, 0x46, 3, 1, r + 0x24},
        {"47h", kBuild47, 4, 0, 0, 0, 0, 0, 0x47, 4, 1, r + 0x24},
        {"4Bh", kBuild4B, 5, 0, 0, 0, 0, 0, 0x4B, 0x99, 0, 0},
        {"query step state 2", kQueryStep, 0, 0, 0, 2, 1, 0, 0x45, 0x99, 0, 0},
        {"query step state 3", kQueryStep, 0, 0, 0, 3, 2, 0, 0x4C, 2, 1, r + 0x24},
        {"query step state 4", kQueryStep, 0, 0, 0, 4, 1, 5, 0x47, 5, 1, r + 0x24},
        {"query step state 1", kQueryStep, 0, 0, 0, 1, 1, 5, 0x11, 0x99, 7, 0x1234},
        {"query step state 5", kQueryStep, 0, 0, 0, 5, 1, 5, 0x11, 0x99, 7, 0x1234},
        {"query step state 0xFE", kQueryStep, 0, 0, 0, 0xFE, 1, 5, 0x11, 0x99, 7, 0x1234},
        {"query step state 0xFF", kQueryStep, 0, 0, 0, 0xFF, 1, 5, 0x11, 0x99, 7, 0x1234},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            // Marker values: where a row still expects 0x11, 0x99, 7 or 0x1234, the routine must
            // not have written that field. 45h, for one, is passed 7 but leaves the argument at
            // 0x99.
            put8(r + kCommand, 0x11);
            put8(r + kCommandArg, 0x99);
            put8(r + kCommandDataLen, 7);
            poke32(r + kCommandData, 0x1234);
            put8(r + kState, c.state);
            put8(r + kCurrentMode, c.mode);
            put8(r + kQueryIndex, c.index);
        };
        auto go = [&] { run(c.fn, {r, c.a1, c.a2, c.a3}); };
        setup();
        go();
        EXPECT_EQ(byte(r + kCommand), c.command) << c.what;
        EXPECT_EQ(byte(r + kCommandArg), c.arg) << c.what;
        EXPECT_EQ(byte(r + kCommandDataLen), c.len) << c.what;
        EXPECT_EQ(ram32(r + kCommandData), c.data) << c.what;
        // The 0x14 bytes from 0x24 run up to and including kCommand at 0x37, which covers all four
        // fields checked above.
        every_block_end(c.what, setup, go, [&] { return bytes_text(r + 0x24, 0x14); });
    }
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

using namespace pad;

// A receive buffer of 0 is no buffer: init leaves low memory (the kernel's
// vectors) alone and gives that connector's slots no window.
TEST_F(PadMachine, InitWithoutASecondBufferLeavesAddressZeroAlone) {
    fresh(false);
    // Taken after the reset and before init, so any write through the null buffer would show as a
    // difference.
    const std::vector<u8> low = bytes_at(0x80000000u, 0x40);
    run(kInit, {0x80100000u, 0});
    EXPECT_EQ(bytes_at(0x80000000u, 0x40), low);
    EXPECT_EQ(ram32(rec(1) + kReceiveBuffer), 0u);
    // The windows must be 0 themselves, not 0 + 2 + 8 * s, which would look like a usable address
    // in low memory.
    for (u32 s = 0; s < 4; ++s) EXPECT_EQ(ram32(slot(1, s) + kReceiveBuffer), 0u) << "slot " << s;
    EXPECT_EQ(byte(0x80100000u), 0xFFu) << "the first buffer is laid out";
    // Slot 3's window is at 2 + 8 * 3 = 26, so connector 0 is laid out in full despite the other's
    // missing buffer.
    EXPECT_EQ(ram32(slot(0, 3) + kReceiveBuffer), 0x80100000u + 26);
    EXPECT_EQ(byte(slot(1, 2) + kLastCommand), 0xFFu) << "the slot records are set up all the same";
}

}  // namespace
}  // namespace game_test
