// The file layer: device installation and removal, the path parser, and the
// descriptor calls open, lseek, read, write, close and ioctl through the B0
// vector, on test devices whose operations are small MIPS routines placed in
// RAM by the test. Each operation logs its call (id, a0, a1, a2) and returns
// the word the test set for it; the formatted print A(3Fh) and A(B2h) are
// replaced in the RAM call table by logging routines of the same kind, so
// that each message's format and arguments are checked exactly (the real print
// is exercised in formatted_output_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bios/bios_machine.h"

namespace bios_test {
namespace {

// Guest addresses of the fixture.
constexpr u32 kCtl = 0x80170000u;      // results per operation id (4 x id), error word at +0x40
constexpr u32 kLogCount = kCtl + 0x1FC;
constexpr u32 kLog = kCtl + 0x200;     // 16-byte entries: id, a0, a1, a2
constexpr u32 kCode = 0x80171000u;     // operation routines, 0x80 bytes apart
constexpr u32 kRecords = 0x80160000u;  // device records, 0x60 apart
constexpr u32 kNames = 0x80161000u;    // texts, 0x40 apart
constexpr u32 kErrno = 0x4BF0, kDesc = 0x6238, kDev = 0x5F18;

enum Op : u32 { kInit = 1, kOpen, kXfer, kClose, kIoctl, kRead, kWrite, kDeinit, kPrint, kFatal };

// MIPS encodings for the fixture routines.
constexpr u32 T0 = 8, T1 = 9, T2 = 10, T3 = 11;
u32 I(u32 op, u32 rs, u32 rt, u32 imm) { return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFFu); }
u32 lui(u32 rt, u32 imm) { return I(0x0F, 0, rt, imm); }
u32 lw(u32 rt, u32 off, u32 base) { return I(0x23, base, rt, off); }
u32 sw(u32 rt, u32 off, u32 base) { return I(0x2B, base, rt, off); }
u32 addiu(u32 rt, u32 rs, u32 imm) { return I(0x09, rs, rt, imm); }
u32 sll(u32 rd, u32 rt, u32 sa) { return rt << 16 | rd << 11 | sa << 6; }
u32 addu(u32 rd, u32 rs, u32 rt) { return rs << 21 | rt << 16 | rd << 11 | 0x21; }
constexpr u32 kJrRa = 31u << 21 | 8u;

class FileLayer : public BiosMachine {
protected:
    void SetUp() override {
        BiosMachine::SetUp();
        for (u32 id = kInit; id <= kFatal; ++id) place_op(id);
        poke32(0x200 + 4 * 0x3F, op_addr(kPrint));  // A(3Fh)
        poke32(0x200 + 4 * 0xB2, op_addr(kFatal));  // A(B2h)
    }
    static u32 op_addr(u32 id) { return kCode + 0x80 * id; }
    // Logs (id, a0, a1, a2; for the transfer a2 = the descriptor's count),
    // sets the descriptor's error word from kCtl+0x40 for operations on a
    // descriptor and returns the word at kCtl + 4 id.
    void place_op(u32 id) {
        const bool on_desc = id >= kOpen && id <= kWrite;
        std::vector<u32> w = {lui(T0, kCtl >> 16), lw(T1, 0x1FC, T0), sll(T2, T1, 4), addu(T2, T2, T0),
                              addiu(T3, 0, id), sw(T3, 0x200, T2), sw(4, 0x204, T2), sw(5, 0x208, T2),
                              sw(6, 0x20C, T2)};
        if (id == kXfer) w.insert(w.end(), {lw(T3, 0x0C, 4), sw(T3, 0x20C, T2)});
        w.insert(w.end(), {addiu(T1, T1, 1), sw(T1, 0x1FC, T0), lw(2, 4 * id, T0)});
        if (on_desc) w.insert(w.end(), {lw(T3, 0x40, T0), sw(T3, 0x18, 4)});
        w.insert(w.end(), {kJrRa, 0});
        for (size_t i = 0; i < w.size(); ++i) poke32(op_addr(id) + 4 * (u32)i, w[i]);
    }
    // A device record named name with the test operations.
    u32 make_device(int k, const std::string& name, u32 flags = 0, u32 block = 0, bool hooks = true) {
        const u32 rec = kRecords + 0x60u * (u32)k, nm = kNames + 0x40u * (u32)k;
        poke_text(nm, name);
        const u32 words[20] = {nm, flags, block, 0, hooks ? op_addr(kInit) : 0, op_addr(kOpen), op_addr(kXfer),
                               op_addr(kClose), op_addr(kIoctl), op_addr(kRead), op_addr(kWrite), 0, 0, 0, 0,
                               0, 0, 0, hooks ? op_addr(kDeinit) : 0, 0};
        for (u32 i = 0; i < 20; ++i) poke32(rec + 4 * i, words[i]);
        return rec;
    }
    void set_result(u32 id, u32 v) { poke32(kCtl + 4 * id, v); }
    void set_error(u32 v) { poke32(kCtl + 0x40, v); }
    struct Call {
        u32 id, a0, a1, a2;
    };
    std::vector<Call> log() {
        std::vector<Call> out;
        for (u32 i = 0; i < ram32(kLogCount); ++i) {
            const u32 e = kLog + 16 * i;
            out.push_back({ram32(e), ram32(e + 4), ram32(e + 8), ram32(e + 12)});
        }
        return out;
    }
    std::vector<Call> log_of(u32 id) {
        std::vector<Call> out;
        for (const Call& c : log())
            if (c.id == id) out.push_back(c);
        return out;
    }
    void clear_log() { poke32(kLogCount, 0); }
    // One routine called directly with a0-a2.
    u32 direct(u32 target, u32 a0, u32 a1 = 0, u32 a2 = 0) {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
        ctx.gpr[29] = 0x801FFF00u;
        call(target);
        EXPECT_EQ(ctx.pc, 0u) << std::hex << "routine " << target << " did not return";
        return ctx.gpr[2];
    }
    u32 install(u32 record) { return direct(0xBFC045E0u, record); }
    static u32 desc(u32 n) { return kDesc + 44 * n; }
    // Descriptor numbers as a fresh start-up leaves them.
    void number_descriptors() {
        for (u32 n = 0; n < 16; ++n) poke32(desc(n) + 0x28, n);
    }
};

TEST_F(FileLayer, InstallationFillsTheFirstFreeSlotAndRefusesAnEleventh) {
    for (int k = 0; k < 10; ++k) {
        const u32 rec = make_device(k, "dev" + std::to_string(k), 0x16, 0x800, k != 3);
        EXPECT_EQ(install(rec), 1u) << k;
        EXPECT_EQ(ram32(kDev + 80 * (u32)k), kNames + 0x40u * (u32)k) << "slot " << k << " holds the copy";
        EXPECT_EQ(ram32(kDev + 80 * (u32)k + 8), 0x800u);
    }
    // Init ran once per record that has one; the record with init 0 was not called.
    EXPECT_EQ(log_of(kInit).size(), 9u);
    const u32 eleventh = make_device(10, "dev10");
    clear_log();
    EXPECT_EQ(install(eleventh), 0u);
    EXPECT_TRUE(log().empty());
    for (int k = 0; k < 10; ++k) EXPECT_EQ(ram32(kDev + 80 * (u32)k), kNames + 0x40u * (u32)k);

    // Removal calls deinit with the name it was given, frees the slot by its
    // name word; the freed slot 2 takes the next installation.
    poke_text(0x80162000u, "dev2");
    EXPECT_EQ(direct(0xBFC04270u, 0x80162000u), 1u);
    ASSERT_EQ(log_of(kDeinit).size(), 1u);
    EXPECT_EQ(log_of(kDeinit)[0].a0, 0x80162000u);
    EXPECT_EQ(ram32(kDev + 160), 0u);
    EXPECT_EQ(ram32(kDev + 160 + 4), 0x16u) << "the other words stay";
    EXPECT_EQ(direct(0xBFC04270u, 0x80162000u), 0u);
    EXPECT_EQ(log_of(kDeinit).size(), 1u) << "a second removal calls no deinit";
    // A record without a deinit is removed without a call.
    poke_text(0x80162000u, "dev3");
    EXPECT_EQ(direct(0xBFC04270u, 0x80162000u), 1u);
    EXPECT_EQ(log_of(kDeinit).size(), 1u);
    EXPECT_EQ(install(eleventh), 1u);
    EXPECT_EQ(ram32(kDev + 160), kNames + 0x40u * 10);
}

struct ParseRow {
    const char* path;
    u32 result_offset;  // into the path; 0xFFFFFFFF: -1
    u32 unit;
    int device;  // slot, -1: none
};

TEST_F(FileLayer, PathParser) {
    install(make_device(0, "tdev"));
    install(make_device(1, "td"));
    install(make_device(2, "t"));
    const u32 P = 0x80162000u, kDevWord = 0x80163000u, kUnitWord = 0x80163004u;
    const std::string long_part(40, 'a');
    const ParseRow rows[] = {
        {"tdev:abc", 5, 0, 0},
        {"td10:x", 5, 0x10, 1},
        {"td1:", 4, 1, 1},
        {"t1x2:", 5, 0x102, 2},
        {"tdev", 4, 0, 0},          // no colon: the whole text, the terminating 0
        {"  tdev:q", 7, 0, 0},      // leading blanks skipped
        {"\ttdev:q", 0xFFFFFFFFu, 0, -1},  // a TAB stays part of the name
        {"nope:x", 0xFFFFFFFFu, 0, -1},
    };
    for (const ParseRow& r : rows) {
        poke_text(P, r.path);
        poke32(kDevWord, 0xEEEEEEEEu);
        poke32(kUnitWord, 0xEEEEEEEEu);
        const u32 v = direct(0xBFC043D0u, P, kDevWord, kUnitWord);
        EXPECT_EQ(v, r.result_offset == 0xFFFFFFFFu ? 0xFFFFFFFFu : P + r.result_offset) << r.path;
        EXPECT_EQ(ram32(kUnitWord), r.unit) << r.path;
        EXPECT_EQ(ram32(kDevWord), r.device < 0 ? 0u : kDev + 80u * (u32)r.device) << r.path;
    }
    // A device part longer than the 32-byte buffer fails the parse and
    // writes nothing past the buffer (the frame's saved words survive: the
    // routine returns to its caller).
    poke_text(P, long_part + ":f");
    poke32(kDevWord, 0xEEEEEEEEu);
    poke32(kUnitWord, 0xEEEEEEEEu);
    EXPECT_EQ(direct(0xBFC043D0u, P, kDevWord, kUnitWord), 0xFFFFFFFFu);
    EXPECT_EQ(ram32(kDevWord), 0u);
    EXPECT_EQ(ram32(kUnitWord), 0u);
    // The unknown name printed its messages through A(3Fh).
    const auto prints = log_of(kPrint);
    ASSERT_GE(prints.size(), 2u);
    EXPECT_EQ(prints[0].a0, 0xBFC09710u);
}

// The buffer's bound falls between 31 and 32 bytes of device part: 31 are
// parsed (the unit is read, the name looked up), 32 fail before any lookup.
// A byte of 0x80 or more after the first digit counts 0 like any non-digit.
TEST_F(FileLayer, PathParserBufferBoundAndHighBytes) {
    install(make_device(0, "tdev"));
    install(make_device(1, "td"));
    const u32 P = 0x80162000u, kDevWord = 0x80163000u, kUnitWord = 0x80163004u;
    const auto parse = [&](const std::string& path) {
        poke_text(P, path);
        poke32(kDevWord, 0xEEEEEEEEu);
        poke32(kUnitWord, 0xEEEEEEEEu);
        return direct(0xBFC043D0u, P, kDevWord, kUnitWord);
    };
    EXPECT_EQ(parse(std::string(30, 'a') + "1:f"), 0xFFFFFFFFu);
    EXPECT_EQ(ram32(kUnitWord), 1u);
    EXPECT_EQ(ram32(kDevWord), 0u);
    const size_t printed = log_of(kPrint).size();
    EXPECT_GE(printed, 2u);  // the unknown name's messages and the device list
    EXPECT_EQ(parse(std::string(31, 'a') + "2:f"), 0xFFFFFFFFu);
    EXPECT_EQ(ram32(kUnitWord), 0u);
    EXPECT_EQ(ram32(kDevWord), 0u);
    EXPECT_EQ(log_of(kPrint).size(), printed);  // no lookup
    EXPECT_EQ(parse("td1\xB0:x"), P + 5);
    EXPECT_EQ(ram32(kUnitWord), 0x10u);
    EXPECT_EQ(ram32(kDevWord), kDev + 80u);
    EXPECT_EQ(parse("td\xB0" "1:x"), 0xFFFFFFFFu);  // "td\xB0" names no device
    EXPECT_EQ(ram32(kUnitWord), 1u);
}

// The descriptor calls through B(32h)-B(37h) from the MIPS driver. A store
// record changes an operation's result or clears errno between calls; the
// errno reader is a RAM routine called by address.
class FileCalls : public FileLayer {
protected:
    static constexpr u32 kErrnoFn = kCode + 0x80 * 12;
    static constexpr u32 kStore = 0xFF000001u;
    static constexpr u32 P_TDEV = 0x80162000u, P_NOPE = 0x80162040u, P_BLK = 0x80162080u, P_OWN = 0x801620C0u;
    static constexpr u32 BUF = 0x80164000u;
    void SetUp() override {
        FileLayer::SetUp();
        const u32 w[] = {0x8C024BF0u /* lw v0,0x4BF0(zero) */, kJrRa, 0};
        for (u32 i = 0; i < 3; ++i) poke32(kErrnoFn + 4 * i, w[i]);
        number_descriptors();
        install(make_device(0, "tdev"));
        install(make_device(1, "blk", 0x4, 2048));
        install(make_device(2, "own", 0x10));
        poke_text(P_TDEV, "tdev:file");
        poke_text(P_NOPE, "nope:x");
        poke_text(P_BLK, "blk:");
        poke_text(P_OWN, "own:");
        set_result(kXfer, 7);
        set_result(kRead, 11);
        set_result(kWrite, 12);
        clear_log();
    }
    static Case b0(u32 n, u32 a0, u32 a1 = 0, u32 a2 = 0) { return {kcall(0xB0, n), a0, a1, a2, 0}; }
    static Case store(u32 addr, u32 v) { return {kStore, addr, v, 0, 0}; }
    static Case get_errno() { return {kErrnoFn, 0, 0, 0, 0}; }
};

TEST_F(FileCalls, OpenSeekTransferIoctlClose) {
    const std::vector<Case> cases = {
        b0(0x32, P_TDEV, 3),                 // 0 open -> 0
        b0(0x32, P_NOPE, 1),                 // 1 no such device
        get_errno(),                         // 2
        b0(0x33, 0, 100, 0),                 // 3 lseek -> 100
        b0(0x33, 0, (u32)-40, 1),            // 4 -> 60
        b0(0x33, 0, 0, 2),                   // 5 -> 60, unchanged
        b0(0x33, 0, 0, 3),                   // 6 bad whence
        get_errno(),                         // 7
        b0(0x34, 0, BUF, 50),                // 8 read -> 7, position 67
        b0(0x35, 0, BUF, 5),                 // 9 write -> 7, position 74
        store(kCtl + 4 * kXfer, 0),          // 10
        store(kErrno, 0),                    // 11
        b0(0x34, 0, BUF, 5),                 // 12 -> 0, no errno
        get_errno(),                         // 13
        store(kCtl + 4 * kXfer, (u32)-5),    // 14
        store(kCtl + 0x40, 5),               // 15 the device's error
        b0(0x34, 0, BUF, 5),                 // 16 -> -5
        get_errno(),                         // 17
        b0(0x37, 0, 0x6601, 7),              // 18 non-blocking -> 1
        b0(0x33, 0, 0, 1),                   // 19 position still 74
        b0(0x37, 0, 0x1234, 9),              // 20 to the device, result 0 -> 1
        store(kCtl + 4 * kIoctl, (u32)-1),   // 21
        store(kCtl + 0x40, 22),              // 22
        b0(0x37, 0, 0x4321, 0),              // 23 refused -> 0
        get_errno(),                         // 24
        b0(0x36, 0),                         // 25 close -> 0
        b0(0x36, 0),                         // 26 again -> -1
        get_errno(),                         // 27
        store(kCtl + 4 * kOpen, 1),          // 28 the device's open fails
        store(kCtl + 0x40, 16),              // 29
        b0(0x32, P_TDEV, 1),                 // 30 -> -1
        get_errno(),                         // 31
        store(kCtl + 4 * kOpen, 0),          // 32
        store(kCtl + 4 * kClose, 3),         // 33 the device's close fails
        store(kCtl + 0x40, 2),               // 34
        b0(0x32, P_TDEV, 2),                 // 35 -> 0
        b0(0x36, 0),                         // 36 -> -1
        get_errno(),                         // 37
        b0(0x33, 0, 0, 0),                   // 38 the descriptor is free: -1
        get_errno(),                         // 39
        b0(0x32, P_TDEV, 0),                 // 40 mode 0: a number, but the status stays 0
        b0(0x33, 0, 5, 0),                   // 41 -> -1
    };
    const auto r = run_driver(cases);
    EXPECT_EQ(r[0].v0, 0u);
    EXPECT_EQ(r[1].v0, 0xFFFFFFFFu);
    EXPECT_EQ(r[2].v0, 19u);
    EXPECT_EQ(r[3].v0, 100u);
    EXPECT_EQ(r[4].v0, 60u);
    EXPECT_EQ(r[5].v0, 60u);
    EXPECT_EQ(r[6].v0, 0xFFFFFFFFu);
    EXPECT_EQ(r[7].v0, 22u);
    EXPECT_EQ(r[8].v0, 7u);
    EXPECT_EQ(r[9].v0, 7u);
    EXPECT_EQ(r[12].v0, 0u);
    EXPECT_EQ(r[13].v0, 0u);
    EXPECT_EQ(r[16].v0, (u32)-5);
    EXPECT_EQ(r[17].v0, 5u);
    EXPECT_EQ(r[18].v0, 1u);
    EXPECT_EQ(r[19].v0, 74u);
    EXPECT_EQ(r[20].v0, 1u);
    EXPECT_EQ(r[23].v0, 0u);
    EXPECT_EQ(r[24].v0, 22u);
    EXPECT_EQ(r[25].v0, 0u);
    EXPECT_EQ(r[26].v0, 0xFFFFFFFFu);
    EXPECT_EQ(r[27].v0, 9u);
    EXPECT_EQ(r[30].v0, 0xFFFFFFFFu);
    EXPECT_EQ(r[31].v0, 16u);
    EXPECT_EQ(r[35].v0, 0u);
    EXPECT_EQ(r[36].v0, 0xFFFFFFFFu);
    EXPECT_EQ(r[37].v0, 2u);
    EXPECT_EQ(r[38].v0, 0xFFFFFFFFu);
    EXPECT_EQ(r[39].v0, 9u);
    EXPECT_EQ(r[40].v0, 0u);
    EXPECT_EQ(r[41].v0, 0xFFFFFFFFu);
    EXPECT_EQ(ram32(desc(0)), 0u);
    EXPECT_EQ(ram32(desc(1)), 0u) << "the descriptor of the failed open is free";

    // What the devices saw: the open got the file name and the mode; the
    // transfers got the count and direction; 0x6601 never reached the device.
    const auto opens = log_of(kOpen);
    ASSERT_GE(opens.size(), 1u);
    EXPECT_EQ(opens[0].a0, desc(0));
    EXPECT_EQ(opens[0].a1, P_TDEV + 5);
    EXPECT_EQ(opens[0].a2, 3u);
    const auto xfers = log_of(kXfer);
    ASSERT_EQ(xfers.size(), 4u);
    EXPECT_EQ(xfers[0].a1, 1u);
    EXPECT_EQ(xfers[0].a2, 50u);
    EXPECT_EQ(xfers[1].a1, 2u);
    EXPECT_EQ(xfers[1].a2, 5u);
    const auto ioctls = log_of(kIoctl);
    ASSERT_EQ(ioctls.size(), 2u);
    EXPECT_EQ(ioctls[0].a1, 0x1234u);
    EXPECT_EQ(ioctls[0].a2, 9u);
    ASSERT_GE(log_of(kPrint).size(), 1u);
    bool whence_text = false;
    for (const Call& c : log_of(kPrint)) whence_text |= c.a0 == 0xBFC0976Cu && c.a1 == 0 && c.a2 == 3;
    EXPECT_TRUE(whence_text) << "the bad whence printed its text with offset and whence";
}

TEST_F(FileCalls, BadDescriptorNumbers) {
    std::vector<Case> cases;
    const u32 numbers[] = {16, 100, 0xFFFFFFFFu, 5 /* free */};
    const u32 calls[] = {0x33, 0x34, 0x35, 0x36, 0x37};
    for (u32 n : numbers)
        for (u32 c : calls) {
            cases.push_back(store(kErrno, 0));
            cases.push_back(b0(c, n, BUF, 1));
            cases.push_back(get_errno());
        }
    const auto r = run_driver(cases);
    for (size_t i = 0; i < cases.size(); i += 3) {
        EXPECT_EQ(r[i + 1].v0, 0xFFFFFFFFu) << i;
        EXPECT_EQ(r[i + 2].v0, 9u) << i;
    }
    EXPECT_TRUE(log().empty()) << "no device operation ran";
}

TEST_F(FileCalls, BlockDeviceOwnOperationsAndThePoll) {
    const std::vector<Case> cases = {
        store(kCtl + 4 * kXfer, 0),   // 0 block transfers leave the position
        b0(0x32, P_BLK, 1),           // 1 -> 0
        b0(0x34, 0, BUF, 5000),       // 2 two blocks
        b0(0x34, 0, BUF, 1000),       // 3 no whole block
        b0(0x33, 0, 100, 0),          // 4
        store(kErrno, 0x77),          // 5
        b0(0x34, 0, BUF, 2048),       // 6 off a block: -1
        get_errno(),                  // 7 unchanged
        b0(0x32, P_OWN, 1),           // 8 -> 1
        b0(0x33, 1, 10, 0),           // 9
        b0(0x34, 1, BUF, 9),          // 10 the device's read: 11
        b0(0x35, 1, BUF, 4),          // 11 the device's write: 12
        b0(0x33, 1, 0, 1),            // 12 position still 10
        b0(0x32, P_TDEV, 0x1003),     // 13 a character-device file -> 2
        b0(0x34, 1, BUF, 1),          // 14 the poll reaches descriptor 2 only
    };
    const auto r = run_driver(cases);
    EXPECT_EQ(r[1].v0, 0u);
    EXPECT_EQ(r[6].v0, 0xFFFFFFFFu);
    EXPECT_EQ(r[7].v0, 0x77u);
    EXPECT_EQ(r[8].v0, 1u);
    EXPECT_EQ(r[10].v0, 11u);
    EXPECT_EQ(r[11].v0, 12u);
    EXPECT_EQ(r[12].v0, 10u);
    EXPECT_EQ(r[13].v0, 2u);
    const auto xfers = log_of(kXfer);
    ASSERT_EQ(xfers.size(), 2u);
    EXPECT_EQ(xfers[0].a2, 2u);
    EXPECT_EQ(xfers[1].a2, 0u);
    EXPECT_EQ(ram32(desc(0) + 0x08), BUF) << "buffer and count stay from the refused read";
    EXPECT_EQ(ram32(desc(0) + 0x0C), 2048u);
    const auto reads = log_of(kRead);
    ASSERT_EQ(reads.size(), 2u);  // cases 10 and 14
    EXPECT_EQ(reads[0].a0, desc(1));
    EXPECT_EQ(reads[0].a1, BUF);
    EXPECT_EQ(reads[0].a2, 9u);
    const auto writes = log_of(kWrite);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].a2, 4u);
    const auto ioctls = log_of(kIoctl);
    ASSERT_EQ(ioctls.size(), 1u);
    EXPECT_EQ(ioctls[0].a0, desc(2));
    EXPECT_EQ(ioctls[0].a1, 0x6602u);
    EXPECT_EQ(ioctls[0].a2, 0u);
    bool block_text = false;
    for (const Call& c : log_of(kPrint)) block_text |= c.a0 == 0xBFC09780u;
    EXPECT_TRUE(block_text);
}

TEST_F(FileCalls, NoFreeDescriptorAndTheFlagQuery) {
    for (u32 n = 0; n < 16; ++n) poke32(desc(n), 1);
    const auto r = run_driver({b0(0x32, P_TDEV, 1), get_errno()});
    EXPECT_EQ(r[0].v0, 0xFFFFFFFFu);
    EXPECT_EQ(r[1].v0, 24u);
    const auto fatal = log_of(kFatal);
    ASSERT_EQ(fatal.size(), 1u);
    EXPECT_EQ(fatal[0].a0, 1u);
    const auto prints = log_of(kPrint);
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].a0, 0xBFC0973Cu);
    EXPECT_EQ(prints[0].a1, 0xBFC09D04u);

    // Flag query: bit 0x2 of the device's flags; 0 for no device and for 16.
    poke32(desc(3) + 0x1C, kDev);
    poke32(kDev + 4, 0x16);
    EXPECT_EQ(direct(0xBFC0459Cu, 3), 1u);
    poke32(kDev + 4, 0x14);
    EXPECT_EQ(direct(0xBFC0459Cu, 3), 0u);
    EXPECT_EQ(direct(0xBFC0459Cu, 4), 0u) << "a descriptor without a device";
    EXPECT_EQ(direct(0xBFC0459Cu, 16), 0u);
    // The cookie word.
    direct(0xBFC0415Cu, 0x1234);
    EXPECT_EQ(direct(0xBFC0414Cu, 0), 0x1234u);
    EXPECT_EQ(ram32(0x5F14), 0x1234u);
}


// Every routine of the file layer left at each of its block ends and resumed
// through the dispatcher ends as an uninterrupted run does: registers, the
// kernel's file words and tables, the stack and the operations' log.
class FileResume : public FileLayer {
protected:
    struct Scenario {
        const char* name;
        u32 entry;
        std::function<void(FileResume&)> setup;
    };
    struct Outcome {
        Snapshot kernel, stack, fixture;
        std::vector<std::pair<u32, u8>> console;
    };
    void prepare() {
        number_descriptors();
        // Devices as installed: "tdev" in slot 0, "blk" in slot 2 (slot 1 free).
        const u32 a = make_device(0, "tdev"), b = make_device(1, "blk", 0x4, 2048), c = make_device(2, "own", 0x10);
        for (u32 i = 0; i < 80; i += 4) {
            poke32(kDev + i, ram32(a + i));
            poke32(kDev + 160 + i, ram32(b + i));
            poke32(kDev + 240 + i, ram32(c + i));
        }
        set_result(kXfer, 7);
        set_result(kIoctl, (u32)-1);
        set_error(13);
        poke_text(0x80162000u, "td10:x");
        poke_text(0x80162040u, "nope");
        poke_text(0x80162080u, "tdev:f");
        poke_text(0x801620C0u, "  blk:");
    }
public:
    void open_as(u32 n, u32 status, u32 slot) {
        poke32(desc(n), status);
        poke32(desc(n) + 0x1C, kDev + 80 * slot);
        poke32(desc(n) + 0x14, ram32(kDev + 80 * slot + 4));
    }
protected:
    // Left at block end `leave_at` (0: never), or at the passing number
    // `occurrence` of the block end continuing at `continuation`.
    Outcome run(const Scenario& s, u32 leave_at, u32 continuation = 0, u32 occurrence = 0) {
        reset();
        SetUpOps();
        prepare();
        ctx.gpr[29] = 0x801FFF00u;
        for (u32 r = 8; r < 26; ++r) ctx.gpr[r] = 0x1000u * r + 0x77;
        s.setup(*this);
        g_block_ends = BlockEnds{};
        g_block_ends.leave_at = leave_at;
        g_block_ends.leave_at_continuation = continuation;
        g_block_ends.leave_at_occurrence = occurrence;
        call(s.entry);
        EXPECT_EQ(ctx.pc, 0u);
        std::vector<std::pair<u32, u8>> stores;
        for (const ConsoleByte& b : g_expansion2) stores.emplace_back(b.address, b.value);
        return {snapshot(0x4BF0, 0xB060), snapshot(0x801FFE00u, 0x801FFF80u), snapshot(kCtl, kCtl + 0x400), stores};
    }
    void SetUpOps() {
        for (u32 id = kInit; id <= kFatal; ++id) place_op(id);
        poke32(0x200 + 4 * 0x3F, op_addr(kPrint));
        poke32(0x200 + 4 * 0xB2, op_addr(kFatal));
    }
public:
    void duart() {
        poke32(0xB050, 0x1F802000u);
        poke32(0xB04C, 0x1F802030u);
    }
    void regs(u32 a0, u32 a1 = 0, u32 a2 = 0) {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
    }
    void word(u32 a, u32 v) { poke32(a, v); }
};

TEST_F(FileResume, EveryBlockEndIsAResumePointWithTheSameResult) {
    constexpr u32 W = 0x80163000u, R = kRecords + 0x60 * 1;
    const std::vector<Scenario> list = {
        {"installation", 0xBFC045E0u, [](FileResume& m) { m.regs(R); }},
        {"installation, table full", 0xBFC045E0u,
         [](FileResume& m) {
             for (u32 k = 0; k < 10; ++k) m.word(kDev + 80 * k, 0x80161000u);
             m.regs(R);
         }},
        {"removal", 0xBFC04270u, [](FileResume& m) { m.regs(0x80161080u /* "own" */); }},
        {"removal, unknown", 0xBFC04270u, [](FileResume& m) { m.regs(0x80162040u); }},
        {"path parser", 0xBFC043D0u, [](FileResume& m) { m.regs(0x80162000u, W, W + 4); }},
        {"path parser, blanks", 0xBFC043D0u, [](FileResume& m) { m.regs(0x801620C0u, W, W + 4); }},
        {"path parser, unknown", 0xBFC043D0u, [](FileResume& m) { m.regs(0x80162040u, W, W + 4); }},
        {"open", 0xBFC046C0u, [](FileResume& m) { m.regs(0x80162080u, 3); }},
        {"open, no device", 0xBFC046C0u, [](FileResume& m) { m.regs(0x80162040u, 3); }},
        {"open, none free", 0xBFC046C0u,
         [](FileResume& m) {
             for (u32 n = 0; n < 16; ++n) m.word(desc(n), 1);
             m.regs(0x80162080u, 3);
         }},
        {"lseek", 0xBFC04790u, [](FileResume& m) { m.open_as(1, 3, 0); m.regs(1, 40, 1); }},
        {"lseek, bad whence", 0xBFC04790u, [](FileResume& m) { m.open_as(1, 3, 0); m.regs(1, 40, 7); }},
        {"read with the poll", 0xBFC04840u,
         [](FileResume& m) {
             m.open_as(0, 0x1001, 0);
             m.open_as(4, 3, 0);
             m.regs(4, 0x80164000u, 9);
         }},
        {"read, block", 0xBFC04840u, [](FileResume& m) { m.open_as(2, 1, 2); m.regs(2, 0x80164000u, 5000); }},
        {"read, off a block", 0xBFC04840u,
         [](FileResume& m) {
             m.open_as(2, 1, 2);
             m.word(desc(2) + 0x10, 100);
             m.regs(2, 0x80164000u, 5000);
         }},
        {"write, own operation", 0xBFC04974u, [](FileResume& m) { m.open_as(3, 2, 3); m.regs(3, 0x80164000u, 4); }},
        {"write, bad", 0xBFC04974u, [](FileResume& m) { m.regs(3, 0x80164000u, 4); }},
        {"close", 0xBFC04AA8u, [](FileResume& m) { m.open_as(5, 2, 0); m.regs(5); }},
        {"ioctl 0x6601", 0xBFC04C0Cu, [](FileResume& m) { m.open_as(5, 2, 0); m.regs(5, 0x6601, 1); }},
        {"ioctl, refused", 0xBFC04C0Cu, [](FileResume& m) { m.open_as(5, 2, 0); m.regs(5, 0x7777, 1); }},
        {"poll", 0xBFC044D0u, [](FileResume& m) { m.open_as(0, 0x1001, 0); m.open_as(1, 0x1002, 0); }},
        {"flag query", 0xBFC0459Cu, [](FileResume& m) { m.open_as(6, 2, 0); m.regs(6); }},
        {"device list", 0xBFC04168u, [](FileResume&) {}},
        {"tty write", 0xBFC07A74u,
         [](FileResume& m) {
             m.duart();
             m.open_as(7, 2, 0);
             m.word(desc(7) + 8, kNames);
             m.word(desc(7) + 0xC, 2);
             m.regs(desc(7), 2);
         }},
        {"tty read", 0xBFC07A74u,
         [](FileResume& m) {
             m.duart();
             m.open_as(7, 1, 0);
             m.word(desc(7) + 8, 0x80166000u);
             m.word(desc(7) + 0xC, 2);
             m.word(0xAF44, 0xAF4C);
             m.word(0xAF48, 0xAF4E);
             m.regs(desc(7), 1);
         }},
        {"tty read, non-blocking and empty", 0xBFC07A74u,
         [](FileResume& m) {
             m.duart();
             m.open_as(7, 5, 0);
             m.word(desc(7) + 0xC, 2);
             m.regs(desc(7), 1);
         }},
        {"tty ioctl scan", 0xBFC07CA4u, [](FileResume& m) { m.duart(); m.regs(desc(7), 0x6602); }},
        {"tty ioctl 0x7401", 0xBFC07CA4u, [](FileResume& m) { m.regs(desc(7), 0x7401, 1); }},
        {"tty ioctl 0x7403", 0xBFC07CA4u, [](FileResume& m) { m.regs(desc(7), 0x7403); }},
        {"tty ioctl, refused", 0xBFC07CA4u, [](FileResume& m) { m.regs(desc(7), 0x1234); }},
        {"file-I/O start-up", 0xBFC04080u, [](FileResume& m) { m.regs(0); }},
        {"stream reset", 0xBFC04538u, [](FileResume& m) { m.word(0x4C6C, 1); m.open_as(3, 2, 0); m.regs(0); }},
        {"TTY set-up, flag 2", 0xBFC04B84u, [](FileResume& m) { m.regs(2); }},
        {"character writer, TAB", 0xBFC04D1Cu, [](FileResume& m) { m.open_as(1, 2, 0); m.word(0x64F8, 5); m.regs(9); }},
        {"character writer, LF", 0xBFC04D1Cu, [](FileResume& m) { m.open_as(1, 2, 0); m.regs(10); }},
        {"string writer, null", 0xBFC04F1Cu, [](FileResume& m) { m.open_as(1, 2, 0); m.regs(0); }},
        {"print callback", 0xBFC04668u, [](FileResume& m) { m.open_as(1, 2, 0); m.regs(kNames, 3); }},
        {"byte reader", 0xBFC04CBCu, [](FileResume& m) { m.open_as(2, 1, 0); m.regs(2); }},
        {"byte writer", 0xBFC04CF0u, [](FileResume& m) { m.open_as(2, 2, 0); m.regs('k', 2); }},
        {"character reader", 0xBFC04DA0u, [](FileResume& m) { m.open_as(0, 1, 0); }},
    };
    for (const Scenario& s : list) {
        SCOPED_TRACE(s.name);
        const Outcome whole = run(s, 0);
        const std::vector<u32> ends = g_block_ends.continuations;
        ASSERT_FALSE(ends.empty());
        for (u32 k = 1; k <= ends.size(); ++k) {
            // The file layer's own block ends (the vectors and the test's
            // RAM routines are interpreted code).
            const u32 e = ends[k - 1];
            if ((e < 0xBFC04000u || e >= 0xBFC05000u) && (e < 0xBFC07900u || e >= 0xBFC07E00u)) continue;
            SCOPED_TRACE(testing::Message() << "left at block end " << k << std::hex << " (0x" << ends[k - 1] << ")");
            // The interpreted code's polls may fall differently from run to
            // run, so block end k is found by its continuation and the
            // number of times the run passed it before.
            const u32 passes = (u32)std::count(ends.begin(), ends.begin() + (k - 1), e);
            const Outcome part = run(s, 0, e, passes);
            ASSERT_EQ(g_block_ends.left_at, e);
            for (u32 r = 1; r < 32; ++r) EXPECT_EQ(whole.kernel.gpr[r], part.kernel.gpr[r]) << "register " << r;
            EXPECT_TRUE(whole.kernel.ram == part.kernel.ram) << "kernel words";
            EXPECT_TRUE(whole.stack.ram == part.stack.ram) << "stack";
            EXPECT_TRUE(whole.fixture.ram == part.fixture.ram) << "operations' log";
            EXPECT_TRUE(whole.console == part.console) << "DUART stores";
        }
    }
}


// The TTY device through its registration A(99h) and the file calls: the
// DUART's data port receives exactly the bytes written (the core's DUART never
// reports ready, so every byte goes out after the bounded wait).
class Tty : public FileCalls {
protected:
    static constexpr u32 P_TTY = 0x80162100u, P_TTY1 = 0x80162140u, P_TTY2 = 0x80162180u, TEXT = 0x80165000u;
    std::vector<u8> sent() const {
        std::vector<u8> out;
        for (const ConsoleByte& b : g_expansion2)
            if (b.address == 0x1F802002u) out.push_back(b.value);
        return out;
    }
    static u32 ring(u32 off) { return 0xAF40 + off; }
};

TEST_F(Tty, RegistrationOpenWriteReadAndIoctl) {
    poke_text(P_TTY, "tty:");
    poke_text(P_TTY1, "tty1:");
    poke_text(P_TTY2, "tty2:");
    poke_text(TEXT, "ab\n\tc");
    const std::vector<Case> cases = {
        {kcall(0xA0, 0x99), 0, 0, 0, 0},   // 0 installs the record at 0xBFC0A380
        b0(0x32, P_TTY, 2),                // 1 -> 0
        b0(0x35, 0, TEXT, 5),              // 2 five bytes, unchanged
        b0(0x32, P_TTY2, 2),               // 3 unit 2
        get_errno(),                       // 4
        b0(0x32, P_TTY1, 1),               // 5 unit 1, read only -> 1
        b0(0x35, 1, TEXT, 2),              // 6 no write permission: C(19h)
        b0(0x37, 1, 0x7401, 5),            // 7
        b0(0x37, 1, 0x6601, 1),            // 8 non-blocking
        b0(0x34, 1, 0x80166000u, 4),       // 9 empty ring: nothing
        b0(0x37, 1, 0x9999, 0),            // 10 refused: 0
        get_errno(),                       // 11
    };
    const auto r = run_driver(cases);
    EXPECT_EQ(r[0].v0, 1u) << "installed";
    // The record went to the first free slot (slots 0-2 hold the test devices).
    EXPECT_EQ(ram32(kDev + 3 * 80), 0xBFC097A8u);
    EXPECT_EQ(ram32(0xB050), 0x1F802000u) << "the DUART initialisation ran";
    EXPECT_EQ(ram32(0xB04C), 0x1F802030u);
    const u32 fd = r[1].v0;
    EXPECT_EQ(fd, 0u);
    EXPECT_EQ(r[5].v0, 1u);
    EXPECT_EQ(r[2].v0, 5u);
    EXPECT_EQ(sent(), (std::vector<u8>{'a', 'b', '\n', '\t', 'c'}));
    EXPECT_EQ(r[3].v0, 0xFFFFFFFFu);
    EXPECT_EQ(r[4].v0, 6u);
    EXPECT_EQ(r[6].v0, 0u) << "the stand-in C(19h) returns 0";
    EXPECT_EQ(r[7].v0, 1u);
    EXPECT_EQ(ram32(ring(0)) & 1u, 1u);
    EXPECT_EQ(r[8].v0, 1u);
    EXPECT_EQ(r[9].v0, 0u);
    EXPECT_EQ(r[10].v0, 0u);
    EXPECT_EQ(r[11].v0, 22u);
    EXPECT_EQ(ram32(ring(4)), 0xAF4Cu);
    EXPECT_EQ(ram32(ring(8)), 0xAF4Cu);
    EXPECT_EQ(ram32(desc(fd)) & 0x1000u, 0x1000u) << "a character-device file";
}

TEST_F(Tty, TransferAndIoctlDirectly) {
    const u32 d = desc(7), buf = 0x80166000u;
    poke32(0xB050, 0x1F802000u);
    poke32(0xB04C, 0x1F802030u);
    // A read of 3 with a non-empty ring moves 3 (the ring's own take is the
    // kernel's; its stand-in gives 0 bytes).
    poke32(d, 1);
    poke32(d + 8, buf);
    poke32(d + 0xC, 3);
    poke32(ring(4), 0xAF4C);
    poke32(ring(8), 0xAF50);
    EXPECT_EQ(direct(0xBFC07A74u, d, 1), 3u);
    EXPECT_EQ(ram32(d + 8), buf + 3);
    EXPECT_EQ(ram32(d + 0xC), 0u);
    // A count of 0 moves nothing.
    EXPECT_EQ(direct(0xBFC07A74u, d, 1), 0u);
    // A write of 2 sends exactly 2 bytes.
    poke_text(buf, "xy");
    poke32(d, 2);
    poke32(d + 8, buf);
    poke32(d + 0xC, 2);
    g_expansion2.clear();
    EXPECT_EQ(direct(0xBFC07A74u, d, 2), 2u);
    EXPECT_EQ(sent(), (std::vector<u8>{'x', 'y'}));
    // ioctl: 0x6601 is not the device's; 0x7402 empties the ring; 0x7403
    // reopens (unit 2 fails with 6).
    EXPECT_EQ(direct(0xBFC07CA4u, d, 0x6601, 0), 0xFFFFFFFFu);
    EXPECT_EQ(ram32(d + 0x18), 22u);
    EXPECT_EQ(direct(0xBFC07CA4u, d, 0x7402, 0), 0u);
    EXPECT_EQ(ram32(ring(4)), 0xAF4Cu);
    EXPECT_EQ(ram32(ring(8)), 0xAF4Cu);
    EXPECT_EQ(direct(0xBFC07CA4u, d, 0x7401, 0), 0u);
    EXPECT_EQ(ram32(ring(0)) & 1u, 0u);
    EXPECT_EQ(direct(0xBFC07CA4u, d, 0x6602, 0), 0u) << "nothing waits at the DUART";
    poke32(d + 4, 2);
    EXPECT_EQ(direct(0xBFC07CA4u, d, 0x7403, 0), 0xFFFFFFFFu);
    EXPECT_EQ(ram32(d + 0x18), 6u);
    // The receive poll finds nothing on this machine.
    EXPECT_EQ(direct(0xBFC07A24u, 0), 0u);
}

// A boot-length text goes out completely: the wait for the transmitter is
// bounded, so 4000 bytes through the write call end.
TEST_F(Tty, ALongWriteCompletes) {
    const u32 d = desc(9), buf = 0x80170800u - 0x10000u;
    poke32(0xB050, 0x1F802000u);
    poke32(0xB04C, 0x1F802030u);
    std::vector<u8> text(4000);
    for (size_t i = 0; i < text.size(); ++i) text[i] = (u8)('a' + i % 26);
    poke_bytes(buf, text);
    poke32(d, 2);
    poke32(d + 8, buf);
    poke32(d + 0xC, (u32)text.size());
    g_expansion2.clear();
    EXPECT_EQ(direct(0xBFC07A74u, d, 2), 4000u);
    EXPECT_EQ(sent(), text);
}


// The console through the start-up C(12h) and the B0 console calls: the TTY
// flag selects the device, descriptors 0 and 1 are the TTY, and the
// character writer expands TAB and sends LF as a lone CR.
class Console : public Tty {
protected:
    std::vector<u8> post() const {
        std::vector<u8> out;
        for (const ConsoleByte& b : g_expansion2)
            if (b.address == 0x1F802041u) out.push_back(b.value);
        return out;
    }
};

TEST_F(Console, StartUpOpensTheStandardStreamsOnTheTty) {
    poke32(0x4BF4, 7);
    poke32(0x5F14, 7);
    poke_text(TEXT, "ab\tc\n");
    poke_text(TEXT + 0x20, "\t");
    poke_text(TEXT + 0x40, "");
    const std::vector<Case> cases = {
        {kcall(0xC0, 0x12), 0, 0, 0, 0},  // 0 start-up, flag 0
        b0(0x3F, TEXT),                   // 1 string writer
        b0(0x3D, 'x'), b0(0x3D, 'y'), b0(0x3D, 'z'), b0(0x3D, 'w'), b0(0x3D, 'v'),  // 2-6 column 5
        b0(0x3D, 9),                      // 7 three spaces
        b0(0x3D, 0x109),                  // 8 the byte 9, no expansion
        b0(0x3D, '\r'),                   // 9 CR advances the column
        b0(0x3B, 'Z', 1),                 // 10 byte writer: no column
        b0(0x3F, 0),                      // 11 the null pointer's text
        b0(0x3F, TEXT + 0x40),            // 12 empty: nothing
    };
    g_expansion2.clear();
    const auto r = run_driver(cases);
    EXPECT_EQ(post(), (std::vector<u8>{1, 3, 4, 5, 0x0C, 0x0C, 6, 2}));
    EXPECT_EQ(ram32(0x4C6C), 0u);
    EXPECT_EQ(ram32(0x4BF4), 0u);
    EXPECT_EQ(ram32(0x5F14), 0u);
    EXPECT_EQ(ram32(0x140), 0x6238u);
    EXPECT_EQ(ram32(0x144), 0x2C0u);
    EXPECT_EQ(ram32(0x150), 0x5F18u);
    EXPECT_EQ(ram32(0x154), 0x6238u);
    EXPECT_EQ(ram32(desc(0)), 0x1001u);
    EXPECT_EQ(ram32(desc(1)), 0x1002u);
    for (u32 n = 2; n < 16; ++n) {
        EXPECT_EQ(ram32(desc(n)), 0u) << n;
        EXPECT_EQ(ram32(desc(n) + 0x28), n) << n;
    }
    EXPECT_EQ(ram32(kDev + 3 * 80), 0xBFC097A8u) << "the TTY device in the first free slot";
    std::vector<u8> want = {'a', 'b', ' ', ' ', ' ', ' ', ' ', ' ', 'c', '\r'};  // ten bytes
    for (char c : std::string("xyzwv   ")) want.push_back((u8)c);
    want.push_back(9);
    want.push_back('\r');
    want.push_back('Z');
    for (char c : std::string("<NULL>")) want.push_back((u8)c);
    EXPECT_EQ(sent(), want);
    EXPECT_EQ(r[7].v0, 0u) << "TAB gives 0";
    EXPECT_EQ(r[8].v0, 1u) << "one byte written";
    EXPECT_EQ(ram32(0x64F8), 10u + 6u) << "8 after the TAB, then 0x109, CR and the null text";
}

TEST_F(Console, AnotherTtyFlagInstallsNoDevice) {
    g_expansion2.clear();
    const auto r = run_driver({{kcall(0xC0, 0x12), 2, 0, 0, 0}, b0(0x3D, 'q'), get_errno()});
    EXPECT_EQ(post(), (std::vector<u8>{1, 3, 4, 2}));
    EXPECT_EQ(ram32(desc(0)), 0u);
    EXPECT_EQ(ram32(desc(1)), 0u);
    EXPECT_EQ(r[1].v0, 0xFFFFFFFFu) << "no standard output";
    EXPECT_EQ(r[2].v0, 9u);
    EXPECT_TRUE(sent().empty());
}

TEST_F(Console, StreamResetReopensAndRemovalCallsNoDeinitOfZero) {
    run_driver({{kcall(0xC0, 0x12), 1, 0, 0, 0}});  // flag 1: the other record
    EXPECT_EQ(ram32(kDev + 3 * 80), 0xBFC097A8u);
    poke32(desc(5), 3);  // a file open on some device
    poke32(desc(5) + 0x1C, kDev);
    g_expansion2.clear();
    clear_log();
    EXPECT_EQ(direct(0xBFC04538u, 0), 0u) << "A(3Ah)'s result";
    EXPECT_EQ(ram32(desc(5)), 0u) << "every descriptor closed";
    EXPECT_EQ(log_of(kClose).size(), 1u);
    EXPECT_EQ(ram32(desc(0)), 0x1001u);
    EXPECT_EQ(ram32(desc(1)), 0x1002u);
    EXPECT_EQ(post(), (std::vector<u8>{3, 4, 5, 0x0C, 0x0C, 6}));
}


// The line reader on a scripted input device on descriptor 0 (each transfer
// delivers the next script byte) with an output device on descriptor 1 that
// collects every byte written.
class LineReader : public FileCalls {
protected:
    static constexpr u32 kScript = 0x80167000u, kOut = 0x80168000u, kLine = 0x80169000u;
    void SetUp() override {
        FileCalls::SetUp();
        const u32 in[] = {lui(T0, kCtl >> 16), lw(T1, 0x60, T0), I(0x24, T1, T2, 0), addiu(T1, T1, 1),
                          sw(T1, 0x60, T0), lw(T3, 8, 4), I(0x28, T3, T2, 0), kJrRa, addiu(2, 0, 1)};
        const u32 out[] = {lui(T0, kCtl >> 16), lw(T1, 0x64, T0), lw(T3, 8, 4), I(0x24, T3, T2, 0),
                           I(0x28, T1, T2, 0), addiu(T1, T1, 1), sw(T1, 0x64, T0), kJrRa, addiu(2, 0, 1)};
        for (u32 i = 0; i < 9; ++i) {
            poke32(op_addr(13) + 4 * i, in[i]);
            poke32(op_addr(14) + 4 * i, out[i]);
        }
        const u32 rin = make_device(5, "in"), rout = make_device(6, "out");
        poke32(rin + 0x18, op_addr(13));
        poke32(rout + 0x18, op_addr(14));
        install(rin);   // slot 3
        install(rout);  // slot 4
        poke32(desc(0), 1);
        poke32(desc(0) + 0x1C, kDev + 3 * 80);
        poke32(desc(1), 2);
        poke32(desc(1) + 0x1C, kDev + 4 * 80);
    }
    // Runs the line reader on the script; returns what was echoed.
    std::string read_line(const std::string& script) {
        poke_bytes(kScript, std::vector<u8>(script.begin(), script.end()));
        poke32(kCtl + 0x60, kScript);
        poke32(kCtl + 0x64, kOut);
        poke32(0x64F8, 0);
        poke_bytes(kLine, std::vector<u8>(0x100, 0xEE));
        EXPECT_EQ(direct(0xBFC04DCCu, kLine), kLine);
        EXPECT_EQ(ram32(kCtl + 0x60), kScript + (u32)script.size()) << "the whole script was read";
        EXPECT_EQ(ram32(0x64F8), 0u) << "column 0 at the end of a line";
        std::string echo;
        for (u32 a = kOut; a < ram32(kCtl + 0x64); ++a) echo.push_back((char)ram8(a));
        return echo;
    }
    std::string line() const {
        std::string out;
        for (u32 a = kLine; ram8(a) != 0; ++a) out.push_back((char)ram8(a));
        return out;
    }
};

struct LineRow {
    const char* what;
    std::string script, stored, echo;
};

TEST_F(LineReader, EditingScripts) {
    const LineRow rows[] = {
        {"backspace", "ab\bc\r", "ac", "ab\b \bc\r"},
        {"BS on an empty line rings", "\bx\r", "x", "\ax\r"},
        {"DEL on an empty line is stored", "\x7f\r", "\x7f", "\x7f\r"},
        {"DEL erases", "a\x7f\r", "", "a\b \b\r"},
        {"quoted CR is stored", std::string("\x16\ra\r"), "\ra", "\ra\r"},
        {"quoted TAB is echoed as spaces", "\x16\t\r", "\t", "        \r"},
        {"TAB is stored as a space", "\t\r", " ", " \r"},
        {"LF ends the line", "ok\n", "ok", "ok\r"},
        {"bit 7 is cleared", "\xC1\r", "A", "A\r"},
        {"other control bytes ring", "\x01z\r", "z", "\az\r"},
    };
    for (const LineRow& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(read_line(r.script), r.echo);
        EXPECT_EQ(line(), r.stored);
    }
}

// The byte 0xC1 arriving on descriptor 0: the character reader gives it with
// bit 7 cleared, the descriptor byte reader sign-extended.
TEST_F(LineReader, AByteWithBit7ThroughTheCharacterAndDescriptorByteReaders) {
    const struct {
        const char* what;
        u32 routine, a0, result;
    } rows[] = {
        {"character reader", 0xBFC04DA0u, 0, 0x41u},
        {"descriptor byte reader", 0xBFC04CBCu, 0, 0xFFFFFFC1u},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        poke_bytes(kScript, {0xC1});
        poke32(kCtl + 0x60, kScript);
        EXPECT_EQ(direct(r.routine, r.a0), r.result);
        EXPECT_EQ(ram32(kCtl + 0x60), kScript + 1) << "one byte read from descriptor 0";
    }
}

TEST_F(LineReader, TheLimitIs125Bytes) {
    const std::string echo = read_line(std::string(130, 'x') + "\b\r");
    EXPECT_EQ(echo, std::string(125, 'x') + std::string(5, '\a') + "\b \b\r");
    EXPECT_EQ(line(), std::string(124, 'x'));
    const std::string full = read_line(std::string(127, 'y') + "\r");
    EXPECT_EQ(ram8(kLine + 125), 0u) << "the 0 at offset 125";
    EXPECT_EQ(full.substr(125, 2), "\a\a");
    // Through B(3Eh) from the driver too.
    poke_text(kScript, "hi\r");
    poke32(kCtl + 0x60, kScript);
    const auto r = run_driver({b0(0x3E, kLine)});
    EXPECT_EQ(r[0].v0, kLine);
    EXPECT_EQ(line(), "hi");
}

}  // namespace
}  // namespace bios_test
