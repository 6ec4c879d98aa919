// The memory-card device through the file-I/O calls, as a guest program uses
// it: the device set-up C(12h) registers the card device (A(97h) -> B(47h))
// and its start-up loads both directories; open, read, write, close, delete,
// rename and the directory listing then reach the device's routines through
// the device table. The card driver, its vertical-blank service and the real
// serial port move every frame to and from card files written by the test;
// the serial port's card transaction ring shows which frames went to the card
// and in which order.
#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bios/card_device/card_device_fixture.h"
#include "bios/card_fs/card_image.h"
#include "bios/pad_service/pad_machine.h"
#include "devices/sio/memcard.h"
#include "devices/sio/sio.h"
#include "devices/sio/sio_diag.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"

namespace bios_test {
namespace {

// ---------------------------------------------------------------------------
// Registration at boot.

TEST_F(CardDevice, RegistrationTakesTheFirstFreeSlotAndLoadsBothDirectories) {
    // The files sit at different entries, 4 on the first card and 6 on the second, so a directory
    // loaded into the wrong port's half of the cache would fail the entry checks below.
    card_image::Image a = data_card(), b = data_card();
    card_image::entry(a, 4, 0x51, 8192, -1, "ONE");
    card_image::entry(b, 6, 0x51, 8192, -1, "TWO");
    insert(a, &b);
    struct Case {
        u32 taken;
        u32 result;
    };
    // With slots 0-8 taken the device lands in slot 9, at 0x5F18 + 80 * 9 = 0x61E8, the address
    // checked below. With all ten taken there is no slot left and the call answers 0.
    for (const Case c : {Case{9, 1}, Case{10, 0}}) {
        SCOPED_TRACE(c.taken);
        for (u32 s = 0; s < 10; ++s) poke32(0x80000000u + kDeviceTable + 80 * s, s < c.taken ? 0xBFC097A8u : 0);
        // 0x3C0 bytes cover both ports: 2 * 15 entries * 32 bytes. The filler 0x77 is neither 0x51
        // nor 0xA0, so an entry's first word tells whether the start-up has loaded it.
        for (u32 i = 0; i < 0x3C0; i += 4) poke32(0x80000000u + kCache + i, 0x77);
        const Out o = run({{kcall(0xA0, 0x97)}});
        EXPECT_EQ(o.v0[0], c.result);
        if (c.result) {
            // The slot's first word is the address of the name "bu", the one a caller passes to
            // remove the device; the 128 at +8 is the size of a card frame.
            EXPECT_EQ(ram32(0x61E8), 0xBFC09F20u);
            EXPECT_EQ(ram32(0x61E8 + 4), 0x14u);
            EXPECT_EQ(ram32(0x61E8 + 8), 128u);
            EXPECT_EQ(ram32(0x61E8 + 0x14), 0xBFC01BC4u);
            EXPECT_EQ(entry_word(0, 4, 0), 0x51u);
            EXPECT_EQ(entry_word(0, 3, 0), 0xA0u);
            EXPECT_EQ(entry_word(1, 6, 0), 0x51u);
            // Entry 4 holds a file on the first card only, so 0xA0 here shows that the second port
            // got its own directory.
            EXPECT_EQ(entry_word(1, 4, 0), 0xA0u);
        } else {
            EXPECT_EQ(entry_word(0, 4, 0), 0x77u) << "the start-up did not run";
            EXPECT_EQ(entry_word(1, 6, 0), 0x77u);
        }
    }
}

// The digits between "bu" and the colon are read as a hexadecimal unit: 00 and 10 are the two
// slots, and each file name exists on one card only, so an open that succeeds also proves which
// card was searched.
TEST_F(CardDevice, DeviceSetUpRegistersTheCardsUnderTheirUnits) {
    card_image::Image a = data_card(), b = data_card();
    card_image::entry(a, 0, 0x51, 8192, -1, "SLOT1");
    card_image::entry(b, 0, 0x51, 8192, -1, "SLOT2");
    insert(a, &b);
    boot();
    const u32 p1 = text("bu00:SLOT1"), p2 = text("bu10:SLOT2"), cross = text("bu10:SLOT1"), wide = text("bu20:SLOT1"),
              one = text("bu1:SLOT1");
    // Unit 0x01 without the header check (mode 0x8000): the cache of port index 0.
    const Out o = run({open(p1, 1), open(p2, 1), open(cross, 1), open(wide, 1), open(one, 0x8001)});
    // The files stay open, so descriptors count up: 2, then 3. The two refused opens keep none,
    // which is why the fifth call gets 4.
    EXPECT_EQ(o.v0[0], kFd);
    EXPECT_EQ(o.v0[1], kFd + 1);
    EXPECT_EQ(o.v0[2], 0xFFFFFFFFu);
    // Error 2: the second slot exists but its card has no SLOT1. Unit 0x20 below fails with 16
    // instead, before any name could match.
    EXPECT_EQ(o.err[2], 2u);
    EXPECT_EQ(o.v0[3], 0xFFFFFFFFu) << "unit 0x20 is no card slot";
    EXPECT_EQ(o.err[3], 16u);
    EXPECT_EQ(o.v0[4], kFd + 2) << "unit 0x01 is the first slot";
    // The control block's word at +4 keeps the unit; the next descriptor's block follows 44 bytes
    // later.
    EXPECT_EQ(ram32(kFcb + 4), 0x00u);
    EXPECT_EQ(ram32(kFcb + 44 + 4), 0x10u);
}

// ---------------------------------------------------------------------------
// Open and create.

TEST_F(CardDevice, CreateTakesTheFreeEntriesAndCommitsTheChainFirst) {
    // Only entries 2, 5 and 9 stay free, so a file of three blocks has to take exactly these, in
    // this order.
    card_image::Image a = data_card();
    for (u32 e = 0; e < 15; ++e)
        if (e != 2 && e != 5 && e != 9) card_image::entry(a, e, 0x51, 8192, -1, "F" + std::to_string(e));
    insert(a, nullptr);
    boot();
    const u32 mark = txn_mark();
    const Out o = run({open(text("bu00:NEW"), create(3))});
    EXPECT_EQ(o.v0[0], kFd);
    // Entry e is stored in frame e + 1, so the frames 6, 10, 3 are entries 5, 9 and 2. The first
    // block's entry goes last: until it is written, the card shows no 0x51 entry that leads into a
    // half-written chain.
    EXPECT_EQ(sectors(txns_since(mark, 'W')), (std::vector<int>{6, 10, 3}));
    const std::vector<u8> f3 = card_frame(0, 3), f6 = card_frame(0, 6), f10 = card_frame(0, 10);
    EXPECT_EQ(f3[0], 0x51);
    // 3 blocks * 8192 = 24576 bytes, stored low byte first. The size stands in the first entry.
    EXPECT_EQ(f3[4] | f3[5] << 8, 24576);
    // Links are entry indexes, not frame numbers: 2 -> 5 -> 9, and 0xFFFF ends the chain. The
    // states follow the position in the chain: 0x51 first, 0x52 middle, 0x53 last.
    EXPECT_EQ(f3[8], 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f3[10])), "NEW");
    EXPECT_EQ(f6[0], 0x52);
    EXPECT_EQ(f6[8], 9);
    EXPECT_EQ(f10[0], 0x53);
    EXPECT_EQ(f10[8] | f10[9] << 8, 0xFFFF);
    // The control block holds the first entry's index at +0x24, the size at +0x20 and the position
    // at +0x10.
    EXPECT_EQ(ram32(kFcb + 0x24), 2u);
    EXPECT_EQ(ram32(kFcb + 0x20), 24576u);
    EXPECT_EQ(ram32(kFcb + 0x10), 0u);
}

// Each refusal has to leave the card and the cached directory as they were, so all cases can share
// one machine and the same single file in entry 0.
TEST_F(CardDevice, CreateRefusals) {
    card_image::Image a = data_card();
    card_image::entry(a, 0, 0x51, 8192, -1, "HAVE");
    insert(a, nullptr);
    boot();
    struct Case {
        const char* name;
        std::string path;
        u32 mode;
        u32 busy;
        u32 err;
    };
    // A directory has 15 entries, so 16 blocks cannot fit even an empty card: error 28. Wildcards
    // count when the new name is compared with the live ones, so HA?E collides with HAVE. The last
    // case has no create bit in its mode and looks for an existing file only.
    const std::vector<Case> cases = {
        {"16 blocks", "bu00:BIG", create(16), 0, 28},
        {"existing name", "bu00:HAVE", create(1), 0, 17},
        {"wildcard over a live name", "bu00:HA?E", create(1), 0, 17},
        {"busy port", "bu00:LATER", create(1), 2, 16},
        {"open of a missing file", "bu00:NONE", 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-zero state word marks the port as busy. It is set back to 0 right after the run,
        // as the next case would otherwise be refused with 16 whatever it asks for.
        poke32(0x80000000u + kState, c.busy);
        const u32 mark = txn_mark();
        const Out o = run({open(text(c.path), c.mode)});
        poke32(0x80000000u + kState, 0);
        EXPECT_EQ(o.v0[0], 0xFFFFFFFFu);
        EXPECT_EQ(o.err[0], c.err);
        EXPECT_TRUE(txns_since(mark, 'W').empty());
        // Entry 0 belongs to HAVE; the other 14 must still be free in the cache, so no refused
        // create leaves a reserved entry behind.
        for (u32 e = 1; e < 15; ++e) EXPECT_EQ(entry_word(0, e, 0), 0xA0u) << e;
    }
}

// A create of zero blocks still needs one directory entry: it fails with 28 on a full directory
// and takes the last entry when one is free.
TEST_F(CardDevice, CreateOfZeroBlocks) {
    struct Case {
        u32 used;  // entries 0 .. used - 1 hold files
        u32 result, err;
    };
    for (const Case c : {Case{15, 0xFFFFFFFFu, 28}, Case{14, kFd, 0}}) {
        SCOPED_TRACE(c.used);
        // Each case needs its own card and a directory loaded from it, so the machine is rebuilt
        // before the card goes in and the device set-up runs.
        fresh_machine();
        card_image::Image a = data_card();
        for (u32 e = 0; e < c.used; ++e) card_image::entry(a, e, 0x51, 8192, -1, "F" + std::to_string(e));
        insert(a, nullptr);
        boot();
        const Out o = run({open(text("bu00:EMPTY"), create(0))});
        EXPECT_EQ(o.v0[0], c.result);
        if (c.err) {
            EXPECT_EQ(o.err[0], c.err);
        }
        if (c.used == 14) {  // the free entry taken as a file of size 0
            // Entry 14 is stored in frame 15. It is a first entry like that of any file, with size
            // 0 and the end mark as its link.
            EXPECT_EQ(card_frame(0, 15)[0], 0x51);
            EXPECT_EQ(card_frame(0, 15)[4], 0);
            EXPECT_EQ(card_frame(0, 15)[8], 0xFF);
            EXPECT_EQ(ram32(kFcb + 0x24), 14u);
        }
    }
}

// Create cuts the name to 20 characters, while a later open compares the name as given. The same
// 25 characters that made the file therefore do not find it again.
TEST_F(CardDevice, ALongNameKeepsTwentyCharacters) {
    insert(data_card(), nullptr);
    boot();
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25
    // Each close frees descriptor 2 again, so both successful opens return the same number.
    const Out o = run({open(text("bu00:" + name), create(1)), close(kFd), open(text("bu00:" + name.substr(0, 20)), 1),
                       close(kFd), open(text("bu00:" + name), 1)});
    EXPECT_EQ(o.v0[0], kFd);
    EXPECT_EQ(o.v0[2], kFd) << "the first 20 characters find it";
    EXPECT_EQ(o.v0[4], 0xFFFFFFFFu) << "the whole name does not";
    EXPECT_EQ(o.err[4], 2u);
    // The name starts at byte 10 of the entry: 20 characters fill bytes 10-29 and leave 30 and 31
    // zero.
    const std::vector<u8> f = card_frame(0, 1);
    EXPECT_EQ(std::string(f.begin() + 10, f.begin() + 30), name.substr(0, 20));
    EXPECT_EQ(f[30], 0);
    EXPECT_EQ(f[31], 0);
}

// ---------------------------------------------------------------------------
// Read and write.

TEST_F(CardDevice, SynchronousReads) {
    card_image::Image a = data_card();
    // Entry e owns the 64 frames from 64 * (e + 1) on. CHAIN thus lies in frames 64-127 and
    // 256-319, MOVED in 192-255 and SHORT in 448-511.
    card_image::entry(a, 0, 0x51, 16384, 3, "CHAIN");  // entry 0 -> entry 3
    card_image::entry(a, 3, 0x53, 0, -1, "");
    card_image::entry(a, 2, 0x51, 8192, -1, "MOVED");
    // Frame 193 is MOVED's second frame. Number 5 of the broken-frame list names it, which sends
    // its reads to frame 41; that frame lies below the data area and needs its pattern written by
    // hand.
    card_image::broken(a, 5, 193);
    for (u32 i = 0; i < 128; ++i) a[41 * 128 + i] = frame_byte(41, i);  // its replacement
    card_image::entry(a, 6, 0x51, 16384, -1, "SHORT");  // its size claims a second block
    insert(a, nullptr);
    boot();
    struct Case {
        const char* name;
        std::string file;
        u32 position, count, result;
        std::vector<int> frames;  // read from the card, in order (0: the open's header check)
        u32 position_after;
    };
    // Position 60 * 128 is file frame 60. CHAIN reads card frames 124-127, then follows the link
    // to 256-259, and ends at 68 * 128. A count of 200 moves one whole frame and returns 0 with
    // the position at 128. SHORT moves its last four frames, 508-511, then finds no next block:
    // again 0, with the position past the frames that did move. A position that is no multiple of
    // 128, or one equal to the length, is refused with -1 and error 22 before any data frame is
    // read.
    const std::vector<Case> cases = {
        {"across blocks", "CHAIN", 60 * 128, 1024, 1024, {0, 124, 125, 126, 127, 256, 257, 258, 259}, 68 * 128},
        {"a broken frame", "MOVED", 0, 384, 384, {0, 192, 41, 194}, 384},
        {"a partial frame", "MOVED", 0, 200, 0, {0, 192}, 128},
        {"past the chain", "SHORT", 60 * 128, 1024, 0, {0, 508, 509, 510, 511}, 64 * 128},
        {"position 100", "MOVED", 100, 128, 0xFFFFFFFFu, {0}, 100},
        {"at the length", "MOVED", 8192, 128, 0xFFFFFFFFu, {0}, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler marks the buffer, so the checks below can tell where the read stopped
        // writing.
        for (u32 i = 0; i < 0x800; i += 4) poke32(kIn + i, 0xEEEEEEEEu);
        const u32 mark = txn_mark();
        // The fourth call is a seek by 0 from the current position, which returns the position the
        // read left. The close keeps descriptor 2 free for the next case.
        const Out o = run({open(text("bu00:" + c.file), 1), seek(kFd, c.position), read(kFd, kIn, c.count),
                           {kcall(0xB0, 0x33), kFd, 0, 1}, close(kFd)});
        EXPECT_EQ(o.v0[0], kFd);
        EXPECT_EQ(o.v0[2], c.result);
        if (c.result == 0xFFFFFFFFu) {
            EXPECT_EQ(o.err[2], 22u);
        }
        EXPECT_EQ(o.v0[3], c.position_after) << "the position after the read";
        EXPECT_EQ(sectors(txns_since(mark, 'R')), c.frames);
        const u32 file_frame0 = c.position / 128;
        // The expected frames start with the open's frame 0, which never reaches the buffer, so
        // there is one data frame fewer than list items. For the refused reads the loop does not
        // run.
        for (size_t k = 0; k + 1 < c.frames.size(); ++k) {
            const u32 f = file_frame0 + (u32)k;
            // This repeats the walk along the chain: frame 64 of CHAIN is the first of entry 3's
            // block, 256 + 64 - 64 = 256. The broken frame 193 must arrive with the contents of
            // 41.
            const u32 logical = c.file == "CHAIN" ? (f < 64 ? 64 + f : 256 + f - 64) : c.file == "SHORT" ? 448 + f : 192 + f;
            EXPECT_EQ(bytes(kIn + 128 * (u32)k, 128), pattern(logical == 193 ? 41 : logical)) << k;
        }
        // The word after the last frame moved still holds the filler. For the partial read that is
        // kIn + 128, although 200 bytes were asked for.
        if (c.frames.size() * 128 < 0x800) {
            EXPECT_EQ(ram32(kIn + 128 * (u32)(c.frames.size() - 1)), 0xEEEEEEEEu) << "nothing more";
        }
    }
}

// The runs share one machine: kernel RAM lasts from one run to the next, so a descriptor opened in
// one run can be read or closed in a later one.
TEST_F(CardDevice, SynchronousWriteAndFailures) {
    card_image::Image a = data_card(), b = data_card();
    card_image::entry(a, 1, 0x51, 8192, -1, "DATA");
    card_image::entry(b, 1, 0x51, 8192, -1, "GONE");
    insert(a, &b);
    boot();
    // 128 * 3 = 384 leaves 128 modulo 256, so each byte of the second frame differs from its
    // counterpart in the first and exchanged frames would be noticed.
    for (u32 i = 0; i < 256; ++i) poke_bytes(kOut + i, {(u8)(i * 3 + 1)});
    u32 mark = txn_mark();
    // DATA is entry 1 and starts at frame 128. From position 128 on, 256 bytes go to frames 129
    // and 130; the frames on both sides must keep their patterns.
    Out o = run({open(text("bu00:DATA"), 2), seek(kFd, 128), write(kFd, kOut, 256), close(kFd)});
    EXPECT_EQ(o.v0[2], 256u);
    EXPECT_EQ(sectors(txns_since(mark, 'W')), (std::vector<int>{129, 130}));
    EXPECT_EQ(card_frame(0, 129), bytes(kOut, 128));
    EXPECT_EQ(card_frame(0, 130), bytes(kOut + 128, 128));
    EXPECT_EQ(card_frame(0, 128), pattern(128));
    EXPECT_EQ(card_frame(0, 131), pattern(131));

    // A busy port: -1, the error number untouched.
    poke32(0x80000000u + kState + 4, 2);
    o = run({open(text("bu10:GONE"), 0x8001)});  // no header check: the cache alone
    // The 5 is only a mark in the descriptor's error word: it must survive the refused read.
    poke32(0x80000000u + kFcb + 0x18, 5);
    o = run({read(kFd, kIn, 128)});
    poke32(0x80000000u + kState + 4, 0);
    EXPECT_EQ(o.v0[0], 0xFFFFFFFFu);
    EXPECT_EQ(ram32(kFcb + 0x18), 5u);
    run({close(kFd)});

    // The second card pulled after the open: the driver's time-out ends the read with -2.
    o = run({open(text("bu10:GONE"), 1)});
    ASSERT_EQ(o.v0[0], kFd);
    // The card goes only after the open, whose header check and directory search still need it.
    // The read then meets an empty slot.
    memcard_rebind_path(1, nullptr);
    o = run({read(kFd, kIn, 256)});
    EXPECT_EQ(o.v0[0], 0xFFFFFFFEu);
    EXPECT_EQ(ram32(0x51EC), 2u);
    EXPECT_EQ(ram32(kFcb + 0x10), 0u) << "no run completed";
}

// With 0x8000 in the open mode, read and write return 0 once the transfer is started, and its end
// is told by two events: one of the card's class and one whose class is the descriptor's number.
TEST_F(CardDevice, AsynchronousTransfersEndWithTheirEvents) {
    card_image::Image a = data_card();
    card_image::entry(a, 0, 0x51, 8192, -1, "ASYNC");
    struct Case {
        const char* name;
        bool write;
        // The numbers are places in the event list given to run(), counted from 1. A read reports
        // the card event first, a write the descriptor's.
        std::vector<u32> order;  // 1: the card event, 2: the descriptor's
    };
    for (const Case& c : {Case{"read", false, {1, 2}}, Case{"write", true, {2, 1}}}) {
        SCOPED_TRACE(c.name);
        fresh_machine();
        insert(a, nullptr);
        boot();
        for (u32 i = 0; i < 384; ++i) poke_bytes(kOut + i, {(u8)(i ^ 0x5A)});
        const u32 mark = txn_mark();
        // The run goes on until both events are logged or 600 vertical blanks have passed, so a
        // lost event fails the count check below and does not hang the test.
        const Out o = run({open(text("bu00:ASYNC"), 0x8003), seek(kFd, 128),
                           c.write ? write(kFd, kOut, 384) : read(kFd, kIn, 384)},
                          {{0xF4000001u, 0x0004}, {kFd, 0x0004}}, 2);
        EXPECT_EQ(o.v0[0], kFd);
        EXPECT_EQ(o.v0[2], 0u) << "started";
        ASSERT_EQ(ram32(kLog), 2u) << "both events came";
        EXPECT_EQ((std::vector<u32>{ram32(kLog + 4), ram32(kLog + 8)}), c.order);
        EXPECT_EQ(ram32(kState), 0u);
        // The position starts at 128 and moves by 3 * 128 to 512. The transfer covers frames 65-67
        // of the card, and no frame 0 comes before them because mode 0x8000 leaves out the header
        // check.
        EXPECT_EQ(ram32(kFcb + 0x10), 512u) << "the position moved frame by frame";
        EXPECT_EQ(sectors(txns_since(mark, c.write ? 'W' : 'R')), (std::vector<int>{65, 66, 67}));
        for (u32 k = 0; k < 3; ++k) {
            if (c.write) {
                EXPECT_EQ(card_frame(0, 65 + k), bytes(kOut + 128 * k, 128));
            } else {
                EXPECT_EQ(bytes(kIn + 128 * k, 128), pattern(65 + k));
            }
        }
    }
}

// An asynchronous start whose first frame lies past the file's chain (a size
// that claims a second block, link -1) ends as a refused frame does: -1 with
// error 16, the port idle, no frame moved, no event.
TEST_F(CardDevice, AsynchronousStartPastTheChainIsRefused) {
    card_image::Image a = data_card();
    card_image::entry(a, 6, 0x51, 16384, -1, "SHORT");
    for (const bool write_it : {false, true}) {
        SCOPED_TRACE(write_it ? "write" : "read");
        fresh_machine();
        insert(a, nullptr);
        boot();
        const u32 mark = txn_mark();
        // Position 8192 lies inside the claimed size of 16384, so the length does not stop it;
        // only the missing link does. No event is expected, so the run waits its 30 vertical
        // blanks, in which a stray one would still be logged.
        const Out o = run({open(text("bu00:SHORT"), 0x8003), seek(kFd, 8192),
                           write_it ? write(kFd, kOut, 128) : read(kFd, kIn, 128), close(kFd)},
                          {{0xF4000001u, 0x0004}, {kFd, 0x0004}}, 1, 30);
        EXPECT_EQ(o.v0[0], kFd);
        EXPECT_EQ(o.v0[2], 0xFFFFFFFFu);
        EXPECT_EQ(o.err[2], 16u);
        EXPECT_EQ(ram32(kState), 0u) << "the port is free again";
        EXPECT_EQ(ram32(kFcb + 0x10), 8192u);
        EXPECT_TRUE(txns_since(mark, 'R').empty());
        EXPECT_TRUE(txns_since(mark, 'W').empty());
        EXPECT_EQ(ram32(kLog), 0u) << "no event";
    }
}

// ---------------------------------------------------------------------------
// The directory listing.

TEST_F(CardDevice, Listing) {
    // The files' first frames identify them in the record: ALPHA 192, the long name 640, GONE 384.
    // Entry 10 only continues entry 9 and must not be listed as a file.
    card_image::Image a = data_card();
    card_image::entry(a, 2, 0x51, 8192, -1, "ALPHA");
    card_image::entry(a, 9, 0x51, 16384, 10, "ABCDEFGHIJKLMNOPQRST");  // 20 characters
    card_image::entry(a, 10, 0x53, 0, -1, "");
    card_image::entry(a, 5, 0xA1, 8192, -1, "GONE");
    insert(a, nullptr);
    boot();
    const u32 star = text("bu00:*"), rec = kRecord;
    // The filler shows which words of the record the listing leaves alone, here those at +0x1C and
    // +0x24.
    for (u32 i = 0; i < 0x40; i += 4) poke32(rec + i, 0xCCCCCCCCu);
    Out o = run({{kcall(0xB0, 0x42), star, rec}});
    EXPECT_EQ(o.v0[0], rec);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes(rec, 20).data())), "ALPHA");
    // The attributes are the upper half of the state byte: 0x51 gives 0x50, and the deleted 0xA1
    // gives 0xA0 further down.
    EXPECT_EQ(ram32(rec + 0x14), 0x50u);
    EXPECT_EQ(ram32(rec + 0x18), 8192u);
    EXPECT_EQ(ram32(rec + 0x1C), 0xCCCCCCCCu);
    EXPECT_EQ(ram32(rec + 0x20), 192u);
    EXPECT_EQ(ram32(rec + 0x24), 0xCCCCCCCCu);
    // B(43h) goes on with the pattern and cursor of the last B(42h). It finds the second file,
    // then returns 0 however often it is called.
    o = run({{kcall(0xB0, 0x43), rec}, {kcall(0xB0, 0x43), rec}, {kcall(0xB0, 0x43), rec}});
    EXPECT_EQ(o.v0, (std::vector<u32>{rec, 0, 0}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes(rec, 24).data())), "ABCDEFGHIJKLMNOPQRST");
    // Twenty characters fill bytes 0-19, so their closing zero falls on byte 0x14, the low byte
    // that held 0x50.
    EXPECT_EQ(ram32(rec + 0x14), 0u) << "the name's end lands on the attributes";
    EXPECT_EQ(ram32(rec + 0x18), 16384u);
    EXPECT_EQ(ram32(rec + 0x20), 640u);
    EXPECT_EQ(ram32(0x64CC + 0x18), 2u);  // the search's own descriptor (number 15)
    // Deleted files in a non-zero search mode.
    o = run({{kcall(0xC0, 0x1A), 1}, {kcall(0xB0, 0x42), text("bu00:G*"), rec}, {kcall(0xC0, 0x1A), 0}});
    EXPECT_EQ(o.v0[1], rec);
    EXPECT_EQ(ram32(rec + 0x14), 0xA0u);
    EXPECT_EQ(ram32(rec + 0x20), 384u);
    // A busy port: 0 with the listing block's error word 16; cursor and
    // pattern stay, so the listing goes on where it was once the port is free.
    o = run({{kcall(0xB0, 0x42), star, rec}});
    ASSERT_EQ(o.v0[0], rec);
    poke32(0x80000000u + kState, 3);
    o = run({{kcall(0xB0, 0x42), text("bu00:Z*"), rec}, {kcall(0xB0, 0x43), rec}});
    poke32(0x80000000u + kState, 0);
    EXPECT_EQ(o.v0, (std::vector<u32>{0, 0}));
    EXPECT_EQ(ram32(0x64CC + 0x18), 16u);
    EXPECT_EQ(ram32(0x51F0), 2u);
    o = run({{kcall(0xB0, 0x43), rec}});
    EXPECT_EQ(o.v0[0], rec);
    // Frame 640 is the second match of "*". Had the refused call stored Z*, nothing would match;
    // had the cursor moved on, this file would have been skipped.
    EXPECT_EQ(ram32(rec + 0x20), 640u);
    // Patterns: the empty one (19 wildcards) misses the 20-character name.
    struct Pat {
        std::string pattern;
        std::vector<u32> frames;
    };
    for (const Pat& p : {Pat{"", {192}}, Pat{"A?????", {192}}, Pat{"AB*", {640}}, Pat{"a*", {}},
                         Pat{"ABCDEFGHIJKLMNOPQRST", {640}}}) {
        SCOPED_TRACE(p.pattern);
        o = run({{kcall(0xB0, 0x42), text("bu00:" + p.pattern), rec}, {kcall(0xB0, 0x43), rec}});
        std::vector<u32> got;
        // The record is read after both calls have run, so two matches would add the later frame
        // twice. The expected lists hold at most one frame, and a second match of either kind
        // fails the comparison.
        if (o.v0[0]) got.push_back(ram32(rec + 0x20));
        if (o.v0[0] && o.v0[1]) got.push_back(ram32(rec + 0x20));
        EXPECT_EQ(got, p.frames);
    }
}

// Neither a pattern longer than a name nor a name field without a closing zero may make the
// listing write or compare beyond its own buffers.
TEST_F(CardDevice, ListingKeepsToItsBuffers) {
    card_image::Image a = data_card();
    card_image::entry(a, 0, 0x51, 8192, -1, "ABCDEFGHIJKLMNOPQRST");
    a[1 * 128 + 30] = 'U';  // bytes 30 and 31 set, as other software may write them
    a[1 * 128 + 31] = 'V';
    // The bytes were changed after the entry was built, so the frame is sealed once more before
    // the card is inserted.
    card_image::seal(a, 1);
    insert(a, nullptr);
    boot();
    // The CD-ROM file I/O's path buffer from 0x5209 on: a '?' and a zero that
    // a name of 22 characters meets, then marks.
    std::vector<u8> path_buffer(0x30, 0x5A);
    path_buffer[0] = '?';
    path_buffer[1] = 0;
    poke_bytes(0x80005209u, path_buffer);
    for (u32 i = 0; i < 0x40; i += 4) poke32(kRecord + i, 0xCCCCCCCCu);
    // Forty wildcards exceed the 22 bytes that a directory entry has for its name, bytes 10-31.
    const std::string forty(40, '?');
    const Out o = run({{kcall(0xB0, 0x42), text("bu00:" + forty), kRecord}});
    EXPECT_EQ(bytes(0x80005209u, 0x30), path_buffer) << "nothing from 0x5209 on is written";
    EXPECT_EQ(o.v0[0], kRecord);
    // All 22 bytes of the name field are returned. The last two overwrite the low half of the
    // attributes word at +0x14, whose zero byte at +0x16 then ends the text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes(kRecord, 40).data())), "ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(ram8(kRecord + 0x16), 0u) << "the attributes word ends the name";
    EXPECT_EQ(ram32(kRecord + 0x18), 8192u);
    EXPECT_EQ(ram32(kRecord + 0x1C), 0xCCCCCCCCu);
}

// The search mode has a kernel word of its own: a full exit-handler list
// (32 handlers at 0xB0D4-0xB153, count byte 0xB154) neither steers the
// listing nor loses its last handler to the search mode that open sets.
TEST_F(CardDevice, SearchModeKeepsClearOfTheExitHandlerList) {
    card_image::Image a = data_card();
    card_image::entry(a, 3, 0x51, 8192, -1, "LIVE");
    insert(a, nullptr);
    boot();
    // 32 words from 0xB0D4 end just below the count byte at 0xB154. The addresses differ by 16, so
    // a change to one handler is seen as such.
    for (u32 i = 0; i < 32; ++i) poke32(0x80000000u + 0xB0D4 + 4 * i, 0x80120000u + 16 * i);
    poke_bytes(0x8000B154u, {32});
    // The open between the two listings sets the search mode. The second listing and the list
    // check afterwards show that neither disturbs the other.
    const Out o = run({{kcall(0xB0, 0x42), text("bu00:*"), kRecord}, open(text("bu00:LIVE"), 1), close(kFd),
                       {kcall(0xB0, 0x42), text("bu00:*"), kRecord}});
    EXPECT_EQ(o.v0[0], kRecord) << "the listing looks at live files";
    EXPECT_EQ(ram32(kRecord + 0x20), 256u);
    EXPECT_EQ(o.v0[1], kFd);
    EXPECT_EQ(o.v0[3], kRecord);
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(ram32(0xB0D4 + 4 * i), 0x80120000u + 16 * i) << i;
    EXPECT_EQ(ram8(0xB154), 32u);
}

// ---------------------------------------------------------------------------
// Delete and rename.

TEST_F(CardDevice, DeleteMarksTheChainAndWritesItFirstBlockLast) {
    // The chain runs 3 -> 7 -> 1, so its order differs from the order of the entries.
    card_image::Image a = data_card();
    card_image::entry(a, 3, 0x51, 3 * 8192, 7, "THREE");
    card_image::entry(a, 7, 0x52, 0, 1, "");
    card_image::entry(a, 1, 0x53, 0, -1, "");
    insert(a, nullptr);
    boot();
    const u32 mark = txn_mark();
    const Out o = run({{kcall(0xB0, 0x45), text("bu00:THREE")}, {kcall(0xB0, 0x45), text("bu00:THREE")}});
    EXPECT_EQ(o.v0[0], 1u);
    // Frames 2 and 8 are entries 1 and 7, in the directory's order and not the chain's; the first
    // entry, in frame 4, follows last. Each state keeps its place in the chain: 0x51 becomes 0xA1,
    // 0x52 becomes 0xA2 and 0x53 becomes 0xA3.
    EXPECT_EQ(sectors(txns_since(mark, 'W')), (std::vector<int>{2, 8, 4}));
    EXPECT_EQ(card_frame(0, 4)[0], 0xA1);
    EXPECT_EQ(card_frame(0, 8)[0], 0xA2);
    EXPECT_EQ(card_frame(0, 2)[0], 0xA3);
    EXPECT_EQ(card_frame(0, 4)[10], 'T') << "the name stays";
    EXPECT_EQ(o.v0[1], 0u) << "a deleted file is not found again";
    EXPECT_EQ(o.err[1], 2u);
}

// A link outside 0-14 (a directory written by other software) ends the walk:
// only the first entry is deleted and nothing outside the port's entries read.
TEST_F(CardDevice, DeleteEndsAtALinkOutsideTheDirectory) {
    card_image::Image a = data_card();
    card_image::entry(a, 9, 0x51, 2 * 8192, 99, "CRAFTED");
    insert(a, nullptr);
    boot();
    // The test rests on this: if the load replaced the link, the delete would not meet a value
    // outside the directory.
    ASSERT_EQ(entry_word(0, 9, 8) & 0xFFFF, 99u) << "the load kept the link";
    const u32 mark = txn_mark();
    const Out o = run({{kcall(0xB0, 0x45), text("bu00:CRAFTED")}});
    EXPECT_EQ(o.v0[0], 1u);
    EXPECT_EQ(sectors(txns_since(mark, 'W')), (std::vector<int>{10}));
    EXPECT_EQ(card_frame(0, 10)[0], 0xA1);
}

// The calls build on each other: the second rename starts from the name XY that the first one
// made. The refused ones return 0 and write no frame.
TEST_F(CardDevice, Rename) {
    card_image::Image a = data_card();
    card_image::entry(a, 0, 0x51, 8192, -1, "ABCDEFGH");
    card_image::entry(a, 1, 0x51, 8192, -1, "TAKEN");
    card_image::entry(a, 2, 0x51, 8192, -1, "LONG");
    insert(a, nullptr);
    boot();
    u32 mark = txn_mark();
    const std::string long_name(30, 'L');
    const Out o = run({{kcall(0xB0, 0x44), text("bu00:ABCDEFGH"), text("bu00:XY")},
                       {kcall(0xB0, 0x44), text("bu00:XY"), text("bu00:TAKEN")},
                       {kcall(0xB0, 0x44), text("bu00:LONG"), text("bu00:" + long_name)},
                       {kcall(0xB0, 0x44), text("bu00:NOPE"), text("bu00:ANY")}});
    EXPECT_EQ(o.v0, (std::vector<u32>{1, 0, 1, 0}));
    EXPECT_EQ(o.err[1], 17u);
    EXPECT_EQ(o.err[3], 2u);
    EXPECT_EQ(sectors(txns_since(mark, 'W')), (std::vector<int>{1, 3}));
    const std::vector<u8> f1 = card_frame(0, 1);
    // Only the new name and its zero are written, three bytes here, so the tail DEFGH of the old
    // name stays behind the zero.
    EXPECT_EQ(std::vector<u8>(f1.begin() + 10, f1.begin() + 18), (std::vector<u8>{'X', 'Y', 0, 'D', 'E', 'F', 'G', 'H'}));
    // Over 21 characters: cut to 21, the zero at entry byte 31, the next entry untouched.
    const std::vector<u8> f3 = card_frame(0, 3);
    EXPECT_EQ(std::string(f3.begin() + 10, f3.begin() + 31), long_name.substr(0, 21));
    EXPECT_EQ(f3[31], 0);
    // The renamed file is entry 2. A longer copy would run into entry 3, whose state and link must
    // still be those of a free entry.
    EXPECT_EQ(entry_word(0, 3, 0), 0xA0u);
    EXPECT_EQ(entry_word(0, 3, 8) & 0xFFFF, 0xFFFFu);
}

// ---------------------------------------------------------------------------
// A directory commit that fails: the card is pulled from its slot once the
// operation has changed the cache, so the commit's frame writes time out.

TEST_F(CardDevice, OperationsWhoseCommitFails) {
    // The call and the checks are stored as functions because fresh_machine() comes first: the
    // paths must be placed in the RAM of the machine that the case runs on.
    struct Case {
        const char* name;
        std::function<bool()> changed;  // the operation has changed the cache
        std::function<Call()> call;
        u32 failed;  // the call's failure result
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"create", [this] { return entry_word(0, 1, 0) == 0x51u; },
         [this] { return open(text("bu00:NEW"), create(2) | 0x8000); }, 0xFFFFFFFFu,
         [this] {
             // KEEP and THREE occupy entries 0, 3, 4 and 7, so the two blocks go to 1 and 2. After
             // the failure both are free again, with size 0 and no link.
             for (u32 e : {1u, 2u}) {
                 EXPECT_EQ(entry_word(0, e, 0), 0xA0u) << e;
                 EXPECT_EQ(entry_word(0, e, 4), 0u) << e;
                 EXPECT_EQ(entry_word(0, e, 8) & 0xFFFF, 0xFFFFu) << e;
             }
         }},
        {"delete", [this] { return entry_word(0, 3, 0) == 0xA1u; },
         [this] { return Call{kcall(0xB0, 0x45), text("bu00:THREE")}; }, 0,
         [this] {
             // A failed delete does not bring the file back: all three entries of the chain 3 -> 7
             // -> 4 end as free ones in the cache. A failed rename, in contrast, restores the old
             // name and leaves the file live.
             for (u32 e : {3u, 7u, 4u}) {
                 EXPECT_EQ(entry_word(0, e, 0), 0xA0u) << e;
                 EXPECT_EQ(entry_word(0, e, 4), 0u) << e;
                 EXPECT_EQ(entry_word(0, e, 8) & 0xFFFF, 0xFFFFu) << e;
             }
             EXPECT_EQ(ram8(kCache + 32 * 3 + 10), 'T') << "the name stays";
         }},
        {"rename", [this] { return ram8(kCache + 32 * 3 + 10) == 'X'; },
         [this] { return Call{kcall(0xB0, 0x44), text("bu00:THREE"), text("bu00:XY")}; }, 0,
         [this] {
             EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes(kCache + 32 * 3 + 10, 20).data())), "THREE")
                 << "the old name back";
             EXPECT_EQ(entry_word(0, 3, 0), 0x51u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_machine();
        card_image::Image a = data_card();
        card_image::entry(a, 0, 0x51, 8192, -1, "KEEP");
        card_image::entry(a, 3, 0x51, 3 * 8192, 7, "THREE");
        card_image::entry(a, 7, 0x52, 0, 4, "");
        card_image::entry(a, 4, 0x53, 0, -1, "");
        insert(a, nullptr);
        boot();
        bool pulled = false;
        // Polled at each vertical blank, the hook pulls the card at the first one that finds the
        // cache changed, while the commit is still under way. It is set after boot(), which needs
        // the card to load the directory.
        on_vblank_ = [&] {
            if (!pulled && c.changed()) {
                pulled = true;
                memcard_rebind_path(0, nullptr);
            }
        };
        const Out o = run({c.call()});
        // The hook refers to variables of this loop pass, so it has to go before the pass ends.
        on_vblank_ = nullptr;
        // If the change was never seen, the card stayed in its slot and the failure checks would
        // judge an operation that could succeed.
        ASSERT_TRUE(pulled);
        EXPECT_EQ(o.v0[0], c.failed);
        EXPECT_EQ(o.err[0], 16u);
        c.check();
    }
}

// ---------------------------------------------------------------------------
// The halting routines behind the slots the device does not serve.

TEST_F(CardDevice, HaltingRoutinesReachTheirLoops) {
    // Each case gives the routine's entry and the address it must loop at. The return addresses
    // differ, so the two messages that print the caller show the value of their own case.
    struct Case {
        u32 entry, loop, ra;
        s32 frame;  // stack bytes the routine takes
        const char* console;
        const char* announced;
    };
    const std::vector<Case> cases = {
        {0xBFC0153Cu, 0xBFC01568u, 0x80123450u, 0, "memory card: block transfer is not served (5)\nsystem halted\n",
         "block transfer"},
        {0xBFC01A44u, 0xBFC01A7Cu, 0x80123458u, 24, "memory card: removal called from 80123458\nsystem halted\n",
         "removal"},
        {0xBFC02554u, 0xBFC0258Cu, 0x8012345Cu, 24,
         "memory card: operation of an unused slot called from 8012345c\nsystem halted\n", "an unused slot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.console);
        reset();
        g_block_ends = BlockEnds{};
        // The routines never return, so the run is cut off after 4000 block ends.
        g_block_ends.stop_at = 4000;
        ctx.gpr[31] = c.ra;
        ctx.gpr[29] = 0x801FFF00u;
        ctx.gpr[6] = 0x12345678u;
        ctx.pc = c.entry;
        testing::internal::CaptureStderr();
        psx_scheduler_run(&ctx);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(console_text(), c.console);
        ASSERT_FALSE(g_expansion2.empty());
        EXPECT_EQ(g_expansion2.back().address, 0x1F802081u) << "the stop byte, last";
        EXPECT_EQ(g_expansion2.back().value, 0u);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u - (u32)c.frame);
        if (c.frame) {
            // The frame of 24 bytes puts sp at 0x801FFEE8, and sp + 20 is 0x801FFEFC.
            EXPECT_EQ(ram32(0x801FFEFCu), c.ra) << "ra saved at sp + 20";
        }
        // At least 100 entries are needed before the subtraction below, which would wrap around on
        // a shorter list.
        ASSERT_GE(g_block_ends.continuations.size(), 100u);
        for (size_t i = g_block_ends.continuations.size() - 50; i < g_block_ends.continuations.size(); ++i)
            EXPECT_EQ(g_block_ends.continuations[i], c.loop);
        // One line of the host; the console's lines come as the TTY echo.
        size_t lines = 0, echoed = 0;
        for (size_t at = 0; at < err.size(); at = err.find('\n', at) + 1) {
            if (err.compare(at, 5, "tty: ") == 0) ++echoed;
            else ++lines;
            // Without a further newline, find() gives npos and the step of the loop would wrap to
            // 0 and start over; the break prevents that after the last line has been counted.
            if (err.find('\n', at) == std::string::npos) break;
        }
        EXPECT_EQ(lines, 1u) << err;
        EXPECT_EQ(echoed, 2u) << err;
        // The text up to and including the first newline, as the echo puts its prefix before every
        // line.
        const std::string first(c.console, std::strchr(c.console, '\n') + 1);
        EXPECT_NE(err.find("tty: " + first), std::string::npos) << err;
        EXPECT_NE(err.find("tty: system halted\n"), std::string::npos) << err;
        EXPECT_NE(err.find(c.announced), std::string::npos) << err;
    }
}

// Interrupts that the guest enabled are still taken in the loop, and come
// back to it.
TEST_F(CardDevice, AnInterruptTakenInTheHaltingLoopReturnsToIt) {
    g_block_ends = BlockEnds{};
    g_block_ends.stop_at = 3000;
    g_block_ends.raise_at = 1000;
    // 0x401 sets the current interrupt enable, bit 0, and the mask bit of the hardware interrupt
    // line, bit 10. Bit 0 of i_mask lets the vertical blank through.
    ctx.cop0[12] = 0x401;
    i_mask |= 1;
    i_stat = 0;
    ctx.gpr[31] = 0x80123450u;
    ctx.gpr[29] = 0x801FFF00u;
    ctx.pc = 0xBFC01A44u;
    testing::internal::CaptureStderr();
    psx_scheduler_run(&ctx);
    testing::internal::GetCapturedStderr();
    const std::vector<u32>& c = g_block_ends.continuations;
    ASSERT_EQ(c.size(), 3000u);
    // Just before the interrupt is raised at 1000, the routine already sits in its loop, so
    // whatever runs elsewhere after that comes from the interrupt.
    EXPECT_EQ(c[998], 0xBFC01A7Cu);
    u32 elsewhere = 0;
    for (size_t i = 1000; i < c.size(); ++i) elsewhere += c[i] != 0xBFC01A7Cu;
    EXPECT_GT(elsewhere, 0u) << "the interrupt's handlers ran";
    for (size_t i = c.size() - 50; i < c.size(); ++i) EXPECT_EQ(c[i], 0xBFC01A7Cu);
    EXPECT_EQ(i_stat & 1u, 0u) << "the kernel acknowledged it";
    // Still one frame of 24 bytes deep: the interrupt's handlers gave the stack pointer back
    // unchanged.
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u - 24);
}

TEST_F(CardDevice, RemovingTheDeviceHaltsInItsRemovalSlot) {
    insert(data_card(), nullptr);
    boot();
    // The device set-up has run blocks of its own, so the record starts afresh and the limit
    // counts from the removal call only.
    g_block_ends = BlockEnds{};
    g_block_ends.stop_at = 4000;
    ctx.gpr[4] = 0xBFC09F20u;  // "bu"
    ctx.gpr[29] = 0x801FFF00u;
    ctx.gpr[31] = 0;
    ctx.pc = 0xBFC04270u;  // remove device
    testing::internal::CaptureStderr();
    psx_scheduler_run(&ctx);
    testing::internal::GetCapturedStderr();
    // The printed address lies 0x60 bytes into the routine entered at 0xBFC04270: the removal slot
    // was called from there, not from the test's own return address of 0.
    EXPECT_NE(console_text().find("memory card: removal called from bfc042d0\n"), std::string::npos) << console_text();
    EXPECT_EQ(g_block_ends.continuations.back(), 0xBFC01A7Cu);
}

}  // namespace
}  // namespace bios_test
