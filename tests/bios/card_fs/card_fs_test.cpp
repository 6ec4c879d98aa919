// The memory-card file system's routines on the BIOS test machine. The card
// requests B(4Dh)-B(4Fh), B(50h), B(58h) and the event calls B(07h), B(20h)
// are the guest double of guest/card_fs_driver.c planted in the B0 table: it
// records every call (number, a0, a1, a2) and answers with a result set per
// call number (0 for a refused frame). Either the test plays the driver (for
// each accepted request it moves the frame between a card image and guest RAM
// and makes the good-end report A(A7h) with B(58h) answering the request's
// port), or the double does so at once from card images in guest RAM.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "bios/bios_machine.h"
#include "card_image.h"

namespace {

// Calls file-system routines by their ROM addresses and checks what they return, which requests
// they make and what they leave in kernel words and card frames. A test sets answers, refusals and
// one-time failures in the block at kBase, starts a routine with run() or kernel_call(), and reads
// the planted calls back from the log in the same block. SetUp() rewrites those settings, so a
// test that rebuilds the machine must set them afterwards. The log grows until its count word is
// cleared. The last tests leave an operation midway, resume it and compare the final memory with
// that of an unbroken run.
constexpr u32 kBase = 0x80100000u;  // results +4n, refused frame +0x400+4n, count +0x1FC, log +0x1000
// kFrame is scratch space with several uses: a 128-byte frame in the checksum test, the fifteen
// mark words of the commit, and from +0x200 on the names for open, delete, rename and listing.
constexpr u32 kFcb = 0x801A0000u, kBuf = 0x801A1000u, kFrame = 0x801A2000u;
// These lack the 0x80000000 segment: ram32 takes them as they are, while poke32 gets the segment
// added, and both reach the same word. kState, kPhase and kIndex are the first of two words, port
// index 1 being at +4. kOk is one word shared by both ports, and kFlags is the first of four.
constexpr u32 kOk = 0x4C00, kFlags = 0xAE9C, kState = 0x4BA4, kPhase = 0x4C80, kIndex = 0x4C78;

// One log record, with its words in the order they have in guest RAM. It takes 16 bytes, so record
// i starts at kBase + 0x1000 + 16 * i.
struct Call {
    u32 fn, a0, a1, a2;
};

// The helpers read guest RAM at the moment they are called and keep no copy on the host. A test
// that compares two points in time must therefore save the first vector before it goes on.
class CardFs : public bios_test::BiosMachine {
protected:
    void SetUp() override {
        BiosMachine::SetUp();
        // Call numbers below 0x60 start as accepted, with no refusal and no planned failure:
        // 0x7FFFFFFF is no frame of a card, whose frames run from 0 to 1023. The last result word
        // written here is at +0x17C, so the control words higher up, such as +0x1EC and +0x1FC,
        // are not touched.
        for (u32 n = 0; n < 0x60; ++n) {
            poke32(kBase + 4 * n, 1);
            poke32(kBase + 0x400 + 4 * n, 0x7FFFFFFFu);
            poke32(kBase + 0x800 + 4 * n, 0x7FFFFFFFu);
        }
        // Must be read before the program runs, because the program plants the double over these
        // two table entries. LoadStartFromAGuestProgram puts the saved values back.
        kernel_events_[0] = ram32(0x800049CCu + 4 * 0x07);
        kernel_events_[1] = ram32(0x800049CCu + 4 * 0x20);
        // B(58h) answers with a port and not with success, so its default is 0 (port 0x00) and not
        // the 1 of the other calls.
        poke32(kBase + 4 * 0x58, 0);
        EXPECT_EQ(run_program(GUEST_PROGRAM_BIOS_CARD_FS_DRIVER_EXE), 0x600Du);
        // Drops whatever was logged while the program ran, so that index 0 is the first call of
        // the test itself.
        poke32(kBase + 0x1FC, 0);
    }
    // Sets the answer to call fn until it is set again. A 0 for a request call refuses the request
    // whatever its frame; for B(58h) the value names the port that a report is taken for.
    void result(u32 fn, u32 v) { poke32(kBase + 4 * fn, v); }
    // The double moves frames of the card images in guest RAM and reports at
    // once; present: bit per port index.
    void inline_cards(u32 present) {
        // The argument is a bit mask, not a port: 1 is a card in port 0x00, 2 a card in port 0x10
        // and 3 a card in both. A load on a port whose bit is clear ends as with no card inserted.
        poke32(kBase + 0x1F8, 1);
        poke32(kBase + 0x1EC, present);
    }
    // Unlike a refusal, the request is accepted here and then ends with the A0 call `report` in
    // place of A(A7h). The key is the frame for B(4Eh) and B(4Fh), but for B(4Dh) it is the
    // running number of the information request: fail_once(0x4D, 1, 0xA8) fails the second one.
    void fail_once(u32 fn, u32 key, u32 report) {
        poke32(kBase + 0x800 + 4 * fn, key);
        poke32(kBase + 0xA00 + 4 * fn, report);
    }
    // A card is 1024 frames of 128 bytes, 0x20000 bytes in all, so the image of port index 1 lies
    // at 0x80140000. The double works on this copy. Writes do not reach the host image passed in
    // and must be checked with card_frame().
    void card_to_ram(u32 p, const card_image::Image& img) { poke_bytes(0x80120000u + 0x20000u * p, img); }
    std::vector<u8> card_frame(u32 p, u32 frame) const {
        std::vector<u8> b(128);
        for (u32 i = 0; i < 128; ++i) b[i] = ram8(0x80120000u + 0x20000u * p + 128 * frame + i);
        return b;
    }
    std::vector<u8> bytes(u32 a, u32 n) const {
        std::vector<u8> b(n);
        for (u32 i = 0; i < n; ++i) b[i] = ram8(a + i);
        return b;
    }
    // Frame requests (call number, frame) of a port, in order.
    std::vector<std::pair<u32, u32>> requests(u32 port) const {
        // B(50h) is taken without a look at its a0, so it is listed whichever port is asked for.
        // That is why the list for port 0x00 after a start-up ends with one more {0x50, 0}, made
        // by the load of port 0x10. Calls that have no frame get 0 as their second value.
        std::vector<std::pair<u32, u32>> out;
        for (const Call& c : log())
            if ((c.fn == 0x4E || c.fn == 0x4F || c.fn == 0x4D || c.fn == 0x50) && (c.fn == 0x50 || c.a0 == port))
                out.push_back({c.fn, c.fn == 0x4E || c.fn == 0x4F ? c.a1 : 0});
        return out;
    }
    u32 kernel_events_[2] = {0, 0};
    // Holds one frame for each call number, so a second refuse() for the same fn replaces the
    // first, and 0x7FFFFFFF lifts it. A refused request is answered with 0 but still logged: a
    // format refused at frame 5 shows six writes, 0 to 5.
    void refuse(u32 fn, u32 frame) { poke32(kBase + 0x400 + 4 * fn, frame); }
    // With fn = 0 the whole log is returned. The count word alone decides how many records are
    // valid, so setting it to 0 empties the log although the old records stay in RAM.
    std::vector<Call> log(u32 fn = 0) const {
        std::vector<Call> out;
        for (u32 i = 0; i < ram32(kBase + 0x1FC); ++i) {
            const u32 e = kBase + 0x1000 + 16 * i;
            const Call c{ram32(e), ram32(e + 4), ram32(e + 8), ram32(e + 12)};
            if (fn == 0 || c.fn == fn) out.push_back(c);
        }
        return out;
    }
    // Arguments go into r4 to r6 and the result comes from r2. r7 is not set here, so a routine
    // with a fourth argument needs it set just before this call, as the rename scenario does. r29
    // goes in as 0, and the commit tests expect 0x801FFF00 there after the return.
    u32 run(u32 target, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0) {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
        ctx.gpr[29] = 0;
        call(target);
        return ctx.gpr[2];
    }
    // Plays the driver: every accepted frame request is carried out on the
    // card image of its port and reported good through A(A7h). Returns the
    // frames read, in order.
    std::vector<u32> pump(card_image::Image* cards[2]) {
        std::vector<u32> reads;
        // Starts at the beginning of the log in each call of pump(). Requests left there from an
        // earlier part would count as new, so a test with several parts clears the count word
        // first.
        size_t seen = 0;
        for (int round = 0; round < 200; ++round) {
            // Read anew in each round, because the report at the end of a round lets the file
            // system make its next request, and that request shows up only in the log. req points
            // into this copy and is used within the same round.
            const std::vector<Call> all = log();
            const Call* req = nullptr;
            // Walks over the new calls and keeps the last request that was accepted, leaving out
            // refused ones, which get no report. It relies on one request being under way at a
            // time: of two accepted in one round, the earlier would get neither its transfer nor
            // its report.
            for (; seen < all.size(); ++seen) {
                const Call& c = all[seen];
                const bool frame_req = c.fn == 0x4E || c.fn == 0x4F;
                if ((frame_req || c.fn == 0x4D) && ram32(kBase + 4 * c.fn) != 0 &&
                    !(frame_req && ram32(kBase + 0x400 + 4 * c.fn) == c.a1))
                    req = &all[seen];
            }
            // With nothing accepted since the last report, the operation has ended or its request
            // was refused. The limit of 200 rounds is far above the 36 of a whole directory load
            // and stops a chain of requests that would not end.
            if (req == nullptr) break;
            const u32 p = req->a0 / 16;
            if (req->fn == 0x4F) {
                reads.push_back(req->a1);
                for (u32 i = 0; i < 128; ++i) poke_bytes(req->a2 + i, {(*cards[p])[req->a1 * 128 + i]});
            } else if (req->fn == 0x4E) {
                for (u32 i = 0; i < 128; ++i) (*cards[p])[req->a1 * 128 + i] = ram8(req->a2 + i);
            }
            // The port must be in place before the report is made, since A(A7h) asks B(58h) whose
            // operation to continue. The value stays set after pump() returns.
            result(0x58, req->a0);
            kernel_call(0xA0, 0xA7);
        }
        return reads;
    }
    void set_entry(u32 p, u32 e, u32 state, s32 size, s32 link, u8 name0 = 'F') {
        // Fifteen entries of 32 bytes make 0x1E0 bytes for a port, so entry 0 of port index 1 lies
        // at 0x80005008. The link and the first name byte share the word at +8: link -1 with 'F'
        // gives 0x0046FFFF. The cache alone changes here; the card keeps its own directory frame.
        const u32 a = 0x80004E28u + 0x1E0 * p + 32 * e;
        for (u32 i = 0; i < 32; i += 4) poke32(a + i, 0);
        poke32(a, state);
        poke32(a + 4, (u32)size);
        poke32(a + 8, (u32)(u16)link | (u32)name0 << 16);
    }
    u32 entry_word(u32 p, u32 e, u32 off) const { return ram32(0x80004E28u + 0x1E0 * p + 32 * e + off); }
    // The cast through s16 restores the sign, so the stored 0xFFFF reads as -1, the end of a
    // chain.
    s32 link_of(u32 p, u32 e) const { return (s16)(entry_word(p, e, 8) & 0xFFFF); }
    // A file control block of the memory-card device for port 0x00: the
    // file's first entry, length and position.
    void device_fcb(u32 first_entry, u32 length, u32 position) {
        // Clearing all 44 bytes leaves the port at +4 as 0x00 and the word at +0 without 0x8000,
        // the bit the asynchronous scenarios use. Those scenarios must therefore set +0 after this
        // call.
        for (u32 i = 0; i < 44; i += 4) poke32(kFcb + i, 0);
        poke32(kFcb + 0x10, position);
        poke32(kFcb + 0x20, length);
        poke32(kFcb + 0x24, first_entry);
    }
};

TEST_F(CardFs, ChecksumsAndSelectors) {
    // The checksum is the XOR of bytes 0 to 126, stored in byte 127. A frame of zeros has checksum
    // 0 and so passes the check, which means that a blank frame cannot be told from a valid one
    // this way.
    for (u32 i = 0; i < 128; i += 4) poke32(kFrame + i, 0);
    run(0xBFC0039Cu, kFrame);
    EXPECT_EQ(ram8(kFrame + 127), 0u);
    EXPECT_EQ(run(0xBFC003C4u, kFrame), 1u);
    // With the rest of the frame 0, the checksum is 0x4D ^ 0x43 = 0x0E, the value the format test
    // expects at the end of the header frame.
    poke_bytes(kFrame, {0x4D, 0x43});
    run(0xBFC0039Cu, kFrame);
    EXPECT_EQ(ram8(kFrame + 127), 0x0Eu);
    EXPECT_EQ(run(0xBFC003C4u, kFrame), 1u);
    // These are the first byte, one in the middle, the last byte covered and the checksum byte
    // itself. Each is put back after its check, so a single flipped bit is what makes the frame
    // fail.
    for (u32 at : {0u, 64u, 126u, 127u}) {
        const u8 old = ram8(kFrame + at);
        poke_bytes(kFrame + at, {(u8)(old ^ 0x10)});
        EXPECT_EQ(run(0xBFC003C4u, kFrame), 0u) << at;
        poke_bytes(kFrame + at, {old});
    }
    struct Case {
        u32 mark, first, second;
    };
    // A selector returns 0 for the mark it selects and 1 for other values: the first selects 0x52,
    // the second 0x51. 0x152 has the same low byte as 0x52 and still gives 1, so the whole word is
    // compared. The same two marks decide in which pass the directory commit writes an entry.
    for (const Case& c : {Case{0x52, 0, 1}, Case{0x51, 1, 0}, Case{0, 1, 1}, Case{0x152, 1, 1}}) {
        EXPECT_EQ(run(0xBFC00514u, c.mark), c.first) << c.mark;
        EXPECT_EQ(run(0xBFC00520u, c.mark), c.second) << c.mark;
    }
    // A(ADh) stores its argument in the automatic-format word at 0x4BA0 and returns the value it
    // replaces: 0 on the first call, then the 5 stored by it.
    EXPECT_EQ(kernel_call(0xA0, 0xAD, 5), 0u);
    EXPECT_EQ(ram32(0x80004BA0u), 5u);
    EXPECT_EQ(kernel_call(0xA0, 0xAD, 0), 5u);
}

TEST_F(CardFs, BlockMappingAndBrokenSectorLookup) {
    for (u32 e = 0; e < 15; ++e) set_entry(0, e, 0xA0, 0, -1);
    set_entry(0, 2, 0x51, 16384, 5);
    set_entry(0, 7, 0x51, 16384, 20);  // crafted link: ends the chain
    set_entry(1, 0, 0x51, 16384, 1);
    struct Case {
        u32 p, e;
        s32 f, frame;
    };
    // The chain 2 -> 5 -> end: f = 66 lies in entry 5's block (the algorithm).
    for (const Case& c : {Case{0, 0, 5, 69}, Case{0, 14, 63, 1023}, Case{0, 2, 66, 386}, Case{0, 2, 130, -1},
                          Case{0, 2, 200, -1}, Case{0, 0, -1, 63}, Case{0, 3, 64, -1}, Case{0, 7, 64, -1},
                          Case{0, 7, 10, 522}, Case{1, 0, 64, 128}, Case{2, 0, 5, -1}, Case{0, 15, 64, -1}})
        EXPECT_EQ((s32)run(0xBFC02594u, c.p, c.e, (u32)c.f), c.frame) << c.p << " " << c.e << " " << c.f;

    // Slot j of the list stands for replacement frame 36 + j. Frame 300 is in slots 1 and 3, and
    // the lookup must return the first match, 37; 777 in slot 19 must give 55, which shows that
    // the last slot is searched too.
    for (u32 j = 0; j < 20; ++j) poke32(0x80004C88u + 4 * j, 0xFFFFFFFFu);
    poke32(0x80004C88u + 4, 300);
    poke32(0x80004C88u + 12, 300);
    poke32(0x80004C88u + 76, 777);  // the last slot
    for (u32 j = 0; j < 20; ++j) poke32(0x80004CD8u + 4 * j, j == 5 ? 67u : 0xFFFFFFFEu);
    poke32(0x80004CD8u + 80, 301);  // the word past port 1's list is not a slot
    struct Lookup {
        u32 p, frame;
        s32 result;
    };
    // The lookup compares plain words and gives the fill values no special meaning: 0xFFFFFFFF
    // matches slot 0 of port 0 and 0xFFFFFFFE slot 0 of port 1, both giving 36. A caller must
    // therefore pass real frame numbers. A port index of 2 gives -1.
    for (const Lookup& c : {Lookup{0, 300, 37}, Lookup{0, 301, -1}, Lookup{0, 0xFFFFFFFFu, 36}, Lookup{0, 777, 55},
                            Lookup{1, 67, 41}, Lookup{1, 0xFFFFFFFFu, -1}, Lookup{1, 0xFFFFFFFEu, 36},
                            Lookup{1, 301, -1}, Lookup{1, 777, -1}, Lookup{2, 300, -1}})
        EXPECT_EQ((s32)run(0xBFC025ECu, c.p, c.frame), c.result) << c.p << " " << c.frame;
}

TEST_F(CardFs, ChainCheck) {
    struct E {
        u32 state;
        s32 size, link;
    };
    struct Case {
        const char* what;
        std::vector<E> entries;  // entries 0.. of port 1
        u32 result;
        std::vector<E> after;
    };
    // Sizes count in blocks of 8192, so 24576 means three entries. From two blocks on, the check
    // also looks at the entry the last block links to: 16384 bytes end with entry 1, yet its link
    // to the free entry 2 breaks the chain. A one-block file, a negative size and an entry that
    // starts with state 0x52 give 0 with their links unfollowed.
    const std::vector<Case> cases = {
        {"in use into free", {{0x51, 24576, 1}, {0x52, 0, 2}, {0xA0, 0, -1}}, 1,
         {{0xA0, 0, -1}, {0xA0, 0, -1}, {0xA0, 0, -1}}},
        {"one beyond the size", {{0x51, 16384, 1}, {0x53, 0, 2}, {0xA0, 0, -1}}, 1,
         {{0xA0, 0, -1}, {0xA0, 0, -1}, {0xA0, 0, -1}}},
        {"deleted intact", {{0xA1, 16384, 1}, {0xA3, 0, -1}}, 0, {{0xA1, 16384, 1}, {0xA3, 0, -1}}},
        {"one block with a link", {{0x51, 8192, 1}, {0xA0, 0, -1}}, 0, {{0x51, 8192, 1}, {0xA0, 0, -1}}},
        {"negative size", {{0x51, -20000, 1}, {0xA0, 0, -1}}, 0, {{0x51, -20000, 1}, {0xA0, 0, -1}}},
        {"middle state", {{0x52, 16384, 1}, {0xA0, 0, -1}}, 0, {{0x52, 16384, 1}, {0xA0, 0, -1}}},
        {"crafted link", {{0x51, 16384, 99}}, 0, {{0x51, 16384, 99}}},
        {"looping links", {{0x51, 24576, 1}, {0x52, 0, 0}}, 0, {{0x51, 24576, 1}, {0x52, 0, 0}}},
        // A deleted chain running into another file's entry frees its own
        // entries and stops before that file's.
        {"deleted into a file in use", {{0xA1, 24576, 1}, {0xA2, 0, 2}, {0x51, 8192, -1}}, 1,
         {{0xA0, 0, -1}, {0xA0, 0, -1}, {0x51, 8192, -1}}},
        {"in use past the free entry", {{0x51, 24576, 1}, {0xA0, 0, 2}, {0x52, 0, -1}}, 1,
         {{0xA0, 0, -1}, {0xA0, 0, -1}, {0x52, 0, -1}}},
    };
    for (const Case& c : cases) {
        for (u32 e = 0; e < 15; ++e) set_entry(1, e, 0xA0, 0, -1, 0);
        // The listed entries get the name byte 'F' and the others 0, so that the checks below can
        // tell a cleared name from a kept one.
        for (u32 e = 0; e < c.entries.size(); ++e) set_entry(1, e, c.entries[e].state, c.entries[e].size, c.entries[e].link);
        EXPECT_EQ(run(0xBFC003F8u, 1, 0), c.result) << c.what;
        for (u32 e = 0; e < c.after.size(); ++e) {
            EXPECT_EQ(entry_word(1, e, 0), c.after[e].state) << c.what << " " << e;
            EXPECT_EQ((s32)entry_word(1, e, 4), c.after[e].size) << c.what << " " << e;
            EXPECT_EQ(link_of(1, e), c.after[e].link) << c.what << " " << e;
        }
        if (c.result == 1) {
            EXPECT_EQ(ram8(0x80004E28u + 0x1E0 + 10), 0u) << c.what;  // first name byte cleared
            EXPECT_EQ(ram8(0x80004E28u + 0x1E0 + 32 + 10), 'F') << c.what;  // linked names stay
        }
    }
    // A port index or an entry number out of range gives 0, the same answer as a chain with
    // nothing to release.
    EXPECT_EQ(run(0xBFC003F8u, 2, 0), 0u);
    EXPECT_EQ(run(0xBFC003F8u, 0, 15), 0u);
}

TEST_F(CardFs, WaitsAndRequestReset) {
    struct Case {
        u32 words[5];
        u32 yes_no, number;
    };
    // The five words are kOk and then the four flags. Success wins over a raised flag (first
    // case), and of two raised flags the lower one counts: flags 1 and 2 give number 2, because
    // flag k is reported as k + 1.
    for (const Case& c : {Case{{1, 0, 1, 0, 0}, 1, 0}, Case{{0, 0, 1, 1, 0}, 0, 2}, Case{{0, 1, 0, 0, 0}, 0, 1},
                          Case{{0, 0, 0, 1, 0}, 0, 3}, Case{{0, 0, 0, 0, 1}, 0, 4}}) {
        for (u32 pass = 0; pass < 2; ++pass) {
            // Both waits clear what they find, so the words must be set again before the second
            // routine runs.
            poke32(0x80000000u + kOk, c.words[0]);
            for (u32 k = 0; k < 4; ++k) poke32(0x80000000u + kFlags + 4 * k, c.words[k + 1]);
            poke32(kBase + 0x1FC, 0);
            EXPECT_EQ(run(pass == 0 ? 0xBFC07604u : 0xBFC0767Cu), pass == 0 ? c.yes_no : c.number);
            EXPECT_EQ(ram32(kOk), 0u);
            for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ram32(kFlags + 4 * k), 0u);
            const std::vector<Call> undo = log(0x20);
            ASSERT_EQ(undo.size(), 4u);
            // Whichever word ended the wait, the four card events are taken back through B(20h),
            // in this order.
            const u32 specs[4] = {0x0004, 0x8000, 0x2000, 0x0100};
            for (u32 k = 0; k < 4; ++k) {
                EXPECT_EQ(undo[k].a0, 0xF4000001u);
                EXPECT_EQ(undo[k].a1, specs[k]);
            }
        }
    }
}

TEST_F(CardFs, FailureReportsAndInformationRequest) {
    struct Case {
        u32 slot, flag, spec, port, state0, state1;
        bool finishes;
        u32 finished;  // port index whose words end at 0
    };
    // The port index is the port divided by 16, so 0x0F still means index 0. The flag is raised in
    // each case, but an event and the clearing of the state follow only for a known port with an
    // operation under way. State 0 on port 0x10, the port 0x20 and the answer 0xFFFFFFFF leave
    // both states as they are.
    for (const Case& c : {Case{0xA8, 0, 0x8000, 0x10, 5, 2, true, 1}, Case{0xA9, 1, 0x0100, 0x10, 5, 0, false, 0},
                          Case{0xAA, 2, 0x2000, 0x0F, 3, 6, true, 0}, Case{0xA8, 0, 0x8000, 0x20, 5, 6, false, 0},
                          Case{0xA9, 1, 0x0100, 0xFFFFFFFFu, 5, 6, false, 0}}) {
        for (u32 k = 0; k < 4; ++k) poke32(0x80000000u + kFlags + 4 * k, 0);
        poke32(0x80000000u + kState, c.state0);
        poke32(0x80000000u + kState + 4, c.state1);
        // Phase and index are given values as of a running load, so the zeros expected below can
        // come only from the report itself.
        poke32(0x80000000u + kPhase + 4 * c.finished, 2);
        poke32(0x80000000u + kIndex + 4 * c.finished, 7);
        poke32(kBase + 0x1FC, 0);
        result(0x58, c.port);
        result(0x07, 0x77);
        // When the report ends an operation, its result is whatever B(07h) returned, here 0x77;
        // when there is nothing to end, it is 0.
        const u32 v = kernel_call(0xA0, c.slot);
        EXPECT_EQ(ram32(kFlags + 4 * c.flag), 1u) << c.slot;
        const std::vector<Call> ev = log(0x07);
        if (c.finishes) {
            EXPECT_EQ(v, 0x77u);
            ASSERT_EQ(ev.size(), 1u);
            EXPECT_EQ(ev[0].a0, 0xF4000001u);
            EXPECT_EQ(ev[0].a1, c.spec);
            EXPECT_EQ(ram32(kState + 4 * c.finished), 0u);
            EXPECT_EQ(ram32(kPhase + 4 * c.finished), 0u);
            EXPECT_EQ(ram32(kIndex + 4 * c.finished), 0u);
            EXPECT_EQ(ram32(kState + 4 * (1 - c.finished)), c.finished ? c.state0 : c.state1);
        } else {
            EXPECT_EQ(v, 0u);
            EXPECT_TRUE(ev.empty());
            EXPECT_EQ(ram32(kState), c.state0);
            EXPECT_EQ(ram32(kState + 4), c.state1);
        }
    }
    poke32(0x80000000u + kState, 0);
    poke32(0x80000000u + kState + 4, 0);
    // The port becomes busy only if B(4Dh) accepts the request: after a 0 the state must stay 0.
    // Another answer than 0 counts as accepted and comes back as 1, which is why the second try
    // uses 2.
    result(0x4D, 0);
    EXPECT_EQ(kernel_call(0xA0, 0xAB, 0x10), 0u);
    EXPECT_EQ(ram32(kState + 4), 0u);
    result(0x4D, 2);
    EXPECT_EQ(kernel_call(0xA0, 0xAB, 0x10), 1u);
    EXPECT_EQ(ram32(kState + 4), 1u);
    EXPECT_EQ(log(0x4D).back().a0, 0x10u);
    EXPECT_EQ(kernel_call(0xA0, 0xAB, 0x30), 0u);
}

TEST_F(CardFs, LoadStartAndBusyCheck) {
    EXPECT_EQ(kernel_call(0xA0, 0xAC, 0x10), 1u);
    ASSERT_EQ(log(0x4F).size(), 1u);
    EXPECT_EQ(log(0x4F)[0].a0, 0x10u);
    EXPECT_EQ(log(0x4F)[0].a1, 0u);
    // Each port has its own 128-byte frame buffer: 0x4DA8 for port 0x10, and 0x4D28 for port 0x00,
    // as the commit test shows.
    EXPECT_EQ(log(0x4F)[0].a2, 0x4DA8u);
    // State 4 with phase 1 is a directory load that waits for frame 0. The state is what makes the
    // second start below fail.
    EXPECT_EQ(ram32(kState + 4), 4u);
    EXPECT_EQ(ram32(kPhase + 4), 1u);
    // A second start on the busy port is refused; the running load keeps on.
    EXPECT_EQ(kernel_call(0xA0, 0xAC, 0x10), 0u);
    EXPECT_EQ(log(0x4F).size(), 1u);
    EXPECT_EQ(ram32(kState + 4), 4u);
    // If the first read is refused, state and phase must return to 0. A port left at 4 would count
    // as busy and refuse each later start.
    refuse(0x4F, 0);
    EXPECT_EQ(kernel_call(0xA0, 0xAC, 0x00), 0u);
    EXPECT_EQ(ram32(kState), 0u);
    EXPECT_EQ(ram32(kPhase), 0u);
    EXPECT_EQ(kernel_call(0xA0, 0xAC, 0x25), 0u);

    poke32(kFcb + 4, 0x10);
    // The check takes its port from +4 of the control block. For a busy port it returns 1 and must
    // leave kOk alone, since the running operation still needs it. For an idle port it returns 0,
    // clears kOk and the flags and takes back the four events, so the next request starts with no
    // old result.
    poke32(0x80000000u + kState + 4, 3);
    poke32(0x80000000u + kOk, 1);
    EXPECT_EQ(run(0xBFC017D0u, kFcb), 1u);
    EXPECT_EQ(ram32(kOk), 1u);
    poke32(kFcb + 4, 0x00);
    poke32(0x80000000u + kFlags + 8, 1);
    poke32(kBase + 0x1FC, 0);
    EXPECT_EQ(run(0xBFC017D0u, kFcb), 0u);
    EXPECT_EQ(ram32(kOk), 0u);
    EXPECT_EQ(ram32(kFlags + 8), 0u);
    EXPECT_EQ(log(0x20).size(), 4u);
}

TEST_F(CardFs, AsynchronousDirectoryLoad) {
    using card_image::Image;
    // Directory entry n is in frame n + 1 and list slot j in frame 16 + j. So the damaged frame 5
    // is entry 4 (GAME2), the damaged frame 20 is slot 4, and slot 2, in frame 18, names the bad
    // frame 300.
    Image good = card_image::formatted();
    card_image::entry(good, 0, 0x51, 16384, 3, "GAME1");
    card_image::entry(good, 3, 0x53, 0, -1, "");
    card_image::entry(good, 4, 0x51, 8192, -1, "GAME2");
    card_image::entry(good, 6, 0x52, 0, -1, "STRAY");       // no chain reaches it
    card_image::entry(good, 8, 0x51, 24576, 9, "LOOPY");
    card_image::entry(good, 9, 0x52, 0, 77, "");           // crafted link
    card_image::broken(good, 2, 300);

    struct Case {
        const char* what;
        int damage;  // 0 none, 1 frame 5 checksum, 2 no "MC", 3 frame 16 refused, 4 list frame 20 checksum
        size_t reads;
        u32 spec;
    };
    // The 36 reads are the header, 15 directory frames and 20 list frames. A bad checksum in a
    // directory or list frame does not stop this load. A missing "MC" stops it after one read, and
    // the refusal of frame 16 after the 16 reads of frames 0 to 15.
    for (const Case& c : {Case{"good", 0, 36, 0x0004}, Case{"bad frame 5", 1, 36, 0x0004},
                          Case{"no MC", 2, 1, 0x2000}, Case{"frame 16 refused", 3, 16, 0x8000},
                          Case{"bad list frame", 4, 36, 0x0004}}) {
        reset();
        SetUp();
        Image card = good;
        if (c.damage == 1) card[5 * 128 + 20] ^= 1;
        if (c.damage == 2) card[0] = 0;
        if (c.damage == 3) refuse(0x4F, 16);
        if (c.damage == 4) card[20 * 128 + 3] ^= 1;
        for (u32 e = 0; e < 15; ++e) set_entry(0, e, 0x51, 0x1234, 2);  // what an earlier load left
        Image* cards[2] = {&card, &card};
        EXPECT_EQ(kernel_call(0xA0, 0xAC, 0x00), 1u) << c.what;
        const std::vector<u32> reads = pump(cards);
        ASSERT_EQ(reads.size(), c.reads) << c.what;
        for (u32 i = 0; i < reads.size(); ++i) EXPECT_EQ(reads[i], i) << c.what;
        const std::vector<Call> ev = log(0x07);
        ASSERT_EQ(ev.size(), 1u) << c.what;
        EXPECT_EQ(ev[0].a0, 0xF4000001u);
        EXPECT_EQ(ev[0].a1, c.spec) << c.what;
        EXPECT_EQ(ram32(kState), 0u);
        EXPECT_EQ(ram32(kPhase), 0u);
        EXPECT_EQ(ram32(kIndex), 0u);
        EXPECT_EQ(ram32(kOk), c.spec == 0x0004 ? 1u : 0u) << c.what;
        if (c.damage == 2) {
            EXPECT_EQ(ram32(kFlags + 8), 1u);
            EXPECT_EQ(entry_word(0, 7, 4), 0x1234u);  // cache untouched
            continue;
        }
        // The directory is repaired before the list is read, so the cache checks below hold for
        // this failed load as well.
        if (c.damage == 3) {
            EXPECT_EQ(ram32(kFlags), 1u);
        }
        // Repaired cache: files kept, the stray and unreachable entries free.
        EXPECT_EQ(entry_word(0, 0, 0), 0x51u) << c.what;
        EXPECT_EQ(link_of(0, 0), 3);
        EXPECT_EQ(entry_word(0, 3, 0), 0x53u);
        // A middle entry no chain reaches is kept while the port holds an
        // unusable entry (a chain may run through it), else freed.
        EXPECT_EQ(entry_word(0, 6, 0), c.damage == 1 ? 0x52u : 0xA0u) << c.what;
        EXPECT_EQ(ram8(0x80004E28u + 6 * 32 + 10), 'S');  // name kept
        EXPECT_EQ(entry_word(0, 8, 0), 0x51u);
        EXPECT_EQ(entry_word(0, 9, 0), 0x52u);
        EXPECT_EQ(entry_word(0, 10, 0), 0xA0u);
        if (c.damage == 1) {  // its frame failed the checksum: held unusable
            EXPECT_EQ(entry_word(0, 4, 0), 0xFFu);
            EXPECT_EQ(entry_word(0, 4, 4), 0u);
            EXPECT_EQ(link_of(0, 4), -1);
            EXPECT_EQ(ram8(0x80004E28u + 4 * 32 + 10), 0u);
        } else {
            EXPECT_EQ(entry_word(0, 4, 0), 0x51u);
        }
        // The 300 comes from frame 18, which a load refused at frame 16 does not reach, so slot 2
        // is then still -1. Slot 4 is -1 in each case that gets here, whether its frame was good,
        // failed the checksum or was not read.
        const u32 word2 = c.damage == 3 ? 0xFFFFFFFFu : 300u;
        EXPECT_EQ(ram32(0x4C88 + 8), word2) << c.what;
        EXPECT_EQ(ram32(0x4C88 + 16), 0xFFFFFFFFu) << c.what;
    }
}

TEST_F(CardFs, TransferContinuation) {
    using card_image::Image;
    Image card = card_image::formatted();
    // From frame 36 on, each byte is the low byte of its frame number, so one byte in the buffer
    // tells which frame was read.
    for (u32 i = 0; i < 131072; ++i)
        if (i >= 36 * 128) card[i] = (u8)(i / 128);
    for (u32 e = 0; e < 15; ++e) set_entry(0, e, 0xA0, 0, -1);
    set_entry(0, 0, 0x51, 16384, 1);
    set_entry(0, 1, 0x53, 0, -1);
    for (u32 j = 0; j < 20; ++j) poke32(0x80004C88u + 4 * j, j == 5 ? 67u : 0xFFFFFFFEu);
    Image* cards[2] = {&card, &card};

    // A three-frame read from position 256: frames 2, 3, 4 of the file; frame
    // 67 (file frame 3) comes from its replacement frame 41.
    poke32(kFcb + 0x10, 256);
    poke32(kFcb + 0x24, 0);
    // The word at +0x28 is the class of the descriptor event. It is 3 by chance equal to the
    // number of frames here; the one-frame write further down still signals class 3.
    poke32(kFcb + 0x28, 3);
    // Builds by hand a read whose first frame is already under way: state 2, the control block at
    // 0x4BAC, the buffer at 0x4BB4, three frames left at 0x4BC4 and the current file frame 2 at
    // 0x4BCC. The first A(A7h) then stands for the end of frame 2, so that frame is not among the
    // reads.
    poke32(0x80000000u + kState, 2);
    poke32(0x80004BACu, kFcb);
    poke32(0x80004BB4u, kBuf);
    poke32(0x80004BC4u, 3);
    poke32(0x80004BCCu, 2);
    result(0x58, 0);
    kernel_call(0xA0, 0xA7);  // frame 2 ended
    std::vector<u32> reads = pump(cards);
    // File frame 3 is card frame 64 + 3 = 67. It is in slot 5 of the list, so frame 36 + 5 = 41 is
    // read in its place. File frame 4 is card frame 68 and has no replacement. The buffer moves on
    // by 128 for each frame, and the position ends at 256 + 3 * 128 = 640.
    EXPECT_EQ(reads, (std::vector<u32>{41, 68}));
    EXPECT_EQ(ram8(kBuf + 128), 41u);
    EXPECT_EQ(ram8(kBuf + 256), 68u);
    EXPECT_EQ(ram32(kFcb + 0x10), 640u);
    EXPECT_EQ(ram32(kState), 0u);
    // A read signals the card event first and the descriptor event second. The write below does it
    // the other way round.
    std::vector<Call> ev = log(0x07);
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].a0, 0xF4000001u);
    EXPECT_EQ(ev[0].a1, 4u);
    EXPECT_EQ(ev[1].a0, 3u);
    EXPECT_EQ(ev[1].a1, 4u);

    // A write whose next frame lies past the file's chain: the error exit.
    poke32(kBase + 0x1FC, 0);
    poke32(0x80000000u + kState, 3);
    poke32(0x80004BC4u, 2);
    // The next file frame would be 128 = 2 * 64, the first of a third block, but the chain 0 -> 1
    // has two blocks. The mapping fails, so no write is requested.
    poke32(0x80004BCCu, 127);
    kernel_call(0xA0, 0xA7);
    EXPECT_TRUE(log(0x4E).empty());
    EXPECT_EQ(ram32(kOk), 0u);
    EXPECT_EQ(ram32(kFlags), 1u);
    EXPECT_EQ(ram32(kState), 0u);
    ev = log(0x07);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].a1, 0x8000u);

    // A one-frame write: the closing information request, then state 7 and
    // the descriptor event before the memory-card event.
    poke32(kBase + 0x1FC, 0);
    poke32(0x80000000u + kFlags, 0);
    poke32(0x80000000u + kState, 3);
    poke32(0x80004BC4u, 1);
    poke32(kFcb + 0x10, 0);
    kernel_call(0xA0, 0xA7);
    EXPECT_EQ(log(0x4D).size(), 1u);
    EXPECT_EQ(ram32(kState), 7u);
    // The last data frame does not complete a write: kOk stays 0 until the information request has
    // been answered, which pump() does next.
    EXPECT_EQ(ram32(kOk), 0u);
    pump(cards);
    ev = log(0x07);
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].a0, 3u);
    EXPECT_EQ(ev[1].a0, 0xF4000001u);
    EXPECT_EQ(ram32(kFcb + 0x10), 128u);
    EXPECT_EQ(ram32(kState), 0u);

    // State 9 and up: error exit; a state-0 report only raises card_done_ok.
    poke32(kBase + 0x1FC, 0);
    poke32(0x80000000u + kState, 9);
    kernel_call(0xA0, 0xA7);
    EXPECT_EQ(log(0x07).back().a1, 0x8000u);
    poke32(0x80000000u + kOk, 0);
    kernel_call(0xA0, 0xA7);
    EXPECT_EQ(ram32(kOk), 1u);
    EXPECT_EQ(ram32(kState), 0u);
}

}  // namespace

namespace more {

using card_image::Image;
using Req = std::pair<u32, u32>;

// Entry 13 keeps its link to 14 through the repair while entry 14 itself is freed: with a negative
// size no link is followed, so no chain holds 14. The bad frame 500 sits in list slot 3, the word
// at 0x4C88 + 12.
Image sample_card() {
    Image img = card_image::formatted();
    card_image::entry(img, 0, 0x51, 16384, 1, "SAVE1");
    card_image::entry(img, 1, 0x53, 0, -1, "");
    card_image::entry(img, 5, 0x52, 0, -1, "STRAY");
    card_image::entry(img, 9, 0x51, 16384, 99, "CRAFTED");   // link out of range
    card_image::entry(img, 11, 0x51, 24576, 12, "LOOP");
    card_image::entry(img, 12, 0x52, 0, 11, "");               // links back: the link is cut
    card_image::entry(img, 13, 0x51, -8192, 14, "NEGATIVE");
    card_image::entry(img, 14, 0x52, 0, -1, "");
    card_image::broken(img, 3, 500);
    return img;
}

// The requests of the synchronous load in order: B(50h), the header read, B(50h) again, the copy
// of the header to frame 63, then the directory and list frames one at a time. The arguments are
// the last frames asked for. The list starts at 16, so last_list = 15 means that none of it is
// read.
std::vector<Req> load_requests(u32 last_dir, u32 last_list) {
    std::vector<Req> r = {{0x50, 0}, {0x4F, 0}, {0x50, 0}, {0x4E, 63}};
    for (u32 n = 1; n <= last_dir; ++n) r.push_back({0x4F, n});
    for (u32 n = 16; n <= last_list; ++n) r.push_back({0x4F, n});
    return r;
}

}  // namespace more

TEST_F(CardFs, StartUpWithOneCard) {
    using more::Req;
    const card_image::Image img = more::sample_card();
    card_to_ram(0, img);
    inline_cards(1);
    // The 7 and the filled cache of port index 1 stand for old contents. The start-up must clear
    // both, even though the second port has no card.
    poke32(0x80004BA0u, 7);
    for (u32 e = 0; e < 15; ++e) set_entry(1, e, 0x51, 0x1234, 3);
    EXPECT_EQ(run(0xBFC00C48u), 0u);
    EXPECT_EQ(ram32(0x4BA0), 0u);
    EXPECT_EQ(ram32(kState), 0u);
    EXPECT_EQ(ram32(kState + 4), 0u);
    // Port 0x00: the repaired directory.
    struct Kept {
        u32 e, state;
        s32 link;
    };
    for (const Kept& k : {Kept{0, 0x51, 1}, Kept{1, 0x53, -1}, Kept{5, 0xA0, -1}, Kept{9, 0x51, 99},
                          Kept{11, 0x51, 12}, Kept{12, 0x52, -1}, Kept{13, 0x51, 14}, Kept{14, 0xA0, -1},
                          Kept{2, 0xA0, -1}}) {
        EXPECT_EQ(entry_word(0, k.e, 0), k.state) << k.e;
        EXPECT_EQ(link_of(0, k.e), k.link) << k.e;
    }
    EXPECT_EQ(ram8(0x80004E28u + 5 * 32 + 10), 'S');
    EXPECT_EQ(ram32(0x4C88 + 12), 500u);
    EXPECT_EQ(ram32(0x4C88 + 16), 0xFFFFFFFFu);
    EXPECT_EQ(card_frame(0, 63), card_frame(0, 0));
    std::vector<Req> expect = more::load_requests(15, 35);
    expect.push_back({0x50, 0});
    EXPECT_EQ(requests(0x00), expect);
    // Port 0x10: no card (time-out report): zeroed cache, list -1, one read.
    std::vector<Req> second;
    for (const Call& c : log())
        if (c.a0 == 0x10 && (c.fn == 0x4F || c.fn == 0x4E)) second.push_back({c.fn, c.a1});
    EXPECT_EQ(second, (std::vector<Req>{{0x4F, 0}}));
    // A port without a card gets entries of state 0, not the 0xA0 of a free entry. The cache of an
    // empty port is thus unlike that of a formatted card.
    for (u32 i = 0; i < 480; i += 4) EXPECT_EQ(ram32(0x5008 + i), 0u) << i;
    for (u32 j = 0; j < 20; ++j) EXPECT_EQ(ram32(0x4CD8 + 4 * j), 0xFFFFFFFFu);
}

TEST_F(CardFs, DirectoryLoadResults) {
    using more::Req;
    struct Case {
        const char* what;
        int damage;  // 1 frame 7 checksum, 2 list frame 20 checksum, 3 no "MC", 4 no "MC" with the
                     // automatic format, 5 frame 63 refused, 6 frame 3 ends in an error, 7 port 0x20
        u32 result;
        std::vector<Req> reqs;
    };
    // With automatic format the load's own B(50h) and header read come first, then the B(50h) and
    // the 36 writes of the format. No directory frame is read afterwards, since the format fills
    // the cache as it goes.
    std::vector<Req> formatted_after = {{0x50, 0}, {0x4F, 0}, {0x50, 0}};
    for (u32 n = 0; n < 36; ++n) formatted_after.push_back({0x4E, n});
    // Unlike the asynchronous load, this one gives up at the first bad checksum: with frame 7
    // damaged the requests end there and the result is 0. The refused write of frame 63 is no
    // failure, and the load reads on to frame 35 and returns 1.
    const std::vector<Case> cases = {
        {"frame 7 bad", 1, 0, more::load_requests(7, 15)},
        {"list frame 20 bad", 2, 0, more::load_requests(15, 20)},
        {"no MC", 3, 0, {{0x50, 0}, {0x4F, 0}}},
        {"no MC, automatic format", 4, 1, formatted_after},
        {"frame 63 refused", 5, 1, more::load_requests(15, 35)},
        {"frame 3 error", 6, 0, more::load_requests(3, 15)},
        {"port 0x20", 7, 0, {}},
    };
    for (const Case& c : cases) {
        reset();
        SetUp();
        card_image::Image img = more::sample_card();
        if (c.damage == 1) img[7 * 128 + 40] ^= 4;
        if (c.damage == 2) img[20 * 128 + 1] ^= 4;
        if (c.damage == 3 || c.damage == 4) img[1] = 0x44;
        if (c.damage == 4) poke32(0x80004BA0u, 1);
        if (c.damage == 5) refuse(0x4E, 63);
        if (c.damage == 6) fail_once(0x4F, 3, 0xA8);
        card_to_ram(0, img);
        inline_cards(1);
        for (u32 e = 0; e < 15; ++e) set_entry(0, e, 0x51, 0x1234, 3);
        for (u32 j = 0; j < 20; ++j) poke32(0x80004C88u + 4 * j, 5);
        EXPECT_EQ(run(0xBFC00894u, c.damage == 7 ? 0x20 : 0), c.result) << c.what;
        std::vector<Req> got = requests(c.damage == 7 ? 0x20 : 0);
        EXPECT_EQ(got, c.reqs) << c.what;
        if (c.damage == 7) {
            EXPECT_TRUE(log().empty());
            EXPECT_EQ(entry_word(0, 0, 4), 0x1234u);
            continue;
        }
        // A failed load leaves nothing half read: entries taken over before the failure are zeroed
        // as well, and the whole list is back at -1.
        if (c.result == 0) {
            for (u32 i = 0; i < 480; i += 4) EXPECT_EQ(ram32(0x4E28 + i), 0u) << c.what << " " << i;
            for (u32 j = 0; j < 20; ++j) EXPECT_EQ(ram32(0x4C88 + 4 * j), 0xFFFFFFFFu) << c.what;
        } else if (c.damage == 4) {
            EXPECT_EQ(card_frame(0, 0)[0], 0x4Du);
            EXPECT_EQ(card_frame(0, 0)[127], 0x0Eu);
            EXPECT_EQ(entry_word(0, 0, 0), 0xA0u);
        } else {
            EXPECT_EQ(entry_word(0, 0, 0), 0x51u) << c.what;
            EXPECT_EQ(ram32(0x4C88 + 12), 500u) << c.what;
        }
    }
}

TEST_F(CardFs, FormatAndDeviceFormat) {
    using more::Req;
    // The filler 0x55 shows how far the format writes: frames 0 to 35 are replaced, and frame 36
    // must still hold it.
    card_image::Image img(131072, 0x55);
    card_to_ram(1, img);
    inline_cards(2);
    EXPECT_EQ(run(0xBFC006C8u, 0x10), 1u);
    std::vector<Req> expect = {{0x50, 0}};
    for (u32 n = 0; n < 36; ++n) expect.push_back({0x4E, n});
    EXPECT_EQ(requests(0x10), expect);
    for (const Call& c : log(0x4E)) EXPECT_EQ(c.a2, 0x4DA8u);
    std::vector<u8> header(128, 0), dir(128, 0), list(128, 0);
    // The last bytes follow from the XOR. In a directory frame 0xA0 ^ 0xFF ^ 0xFF = 0xA0. In a
    // list frame the six 0xFF bytes cancel out, so byte 127 stays 0.
    header[0] = 0x4D, header[1] = 0x43, header[127] = 0x0E;
    dir[0] = 0xA0, dir[8] = dir[9] = 0xFF, dir[127] = 0xA0;
    for (int i : {0, 1, 2, 3, 8, 9}) list[i] = 0xFF;
    EXPECT_EQ(card_frame(1, 0), header);
    for (u32 n = 1; n <= 15; ++n) EXPECT_EQ(card_frame(1, n), dir) << n;
    for (u32 n = 16; n < 36; ++n) EXPECT_EQ(card_frame(1, n), list) << n;
    EXPECT_EQ(card_frame(1, 36), std::vector<u8>(128, 0x55));
    for (u32 e = 0; e < 15; ++e) {
        EXPECT_EQ(entry_word(1, e, 0), 0xA0u);
        EXPECT_EQ(entry_word(1, e, 4), 0u);
        EXPECT_EQ(entry_word(1, e, 8), 0xFFFFu);
    }
    for (u32 j = 0; j < 20; ++j) EXPECT_EQ(ram32(0x4CD8 + 4 * j), 0xFFFFFFFFu);
    EXPECT_EQ(bytes(0x80004DA8u, 128), list);

    // Frame 5 refused: 0; entries 0-4 reset, the rest and the list as before.
    reset();
    SetUp();
    card_to_ram(1, img);
    inline_cards(2);
    refuse(0x4E, 5);
    for (u32 e = 0; e < 15; ++e) set_entry(1, e, 0x51, 0x1234, 3);
    for (u32 j = 0; j < 20; ++j) poke32(0x80004CD8u + 4 * j, 5);
    EXPECT_EQ(run(0xBFC006C8u, 0x10), 0u);
    EXPECT_EQ(log(0x4E).size(), 6u);
    // Entry 4 belongs to the refused frame 5 and is reset all the same, because the cache entry is
    // changed before its frame is written. After a failed format the cache can thus be ahead of
    // the card.
    for (u32 e = 0; e < 15; ++e) EXPECT_EQ(entry_word(1, e, 0), e < 5 ? 0xA0u : 0x51u) << e;
    for (u32 j = 0; j < 20; ++j) EXPECT_EQ(ram32(0x4CD8 + 4 * j), 5u);

    // The device operation: a busy port gives 16 and 1 without a request.
    poke32(kFcb + 4, 0x10);
    // Neither outcome leaves 99 at +0x18, so the checks show that the operation wrote the word
    // itself: 16 when it cannot start, 0 on success.
    poke32(kFcb + 0x18, 99);
    poke32(0x80000000u + kState + 4, 2);
    poke32(kBase + 0x1FC, 0);
    EXPECT_EQ(run(0xBFC019B4u, kFcb), 1u);
    EXPECT_EQ(ram32(kFcb + 0x18), 16u);
    EXPECT_TRUE(log().empty());
    poke32(0x80000000u + kState + 4, 0);
    refuse(0x4E, 0x7FFFFFFFu);
    EXPECT_EQ(run(0xBFC019B4u, kFcb), 0u);
    EXPECT_EQ(ram32(kFcb + 0x18), 0u);
    ASSERT_GE(log().size(), 5u);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(log()[i].fn, 0x20u);  // the request reset first
    EXPECT_EQ(log()[4].fn, 0x50u);
    EXPECT_EQ(log(0x4E).size(), 36u);
    poke32(kFcb + 4, 0x30);
    EXPECT_EQ(run(0xBFC019B4u, kFcb), 1u);
    EXPECT_EQ(ram32(kFcb + 0x18), 16u);
}

TEST_F(CardFs, DirectoryCommit) {
    using more::Req;
    card_to_ram(0, card_image::formatted());
    inline_cards(1);
    for (u32 e = 0; e < 15; ++e) set_entry(0, e, 0xA0, 0, -1, 0);
    set_entry(0, 3, 0x51, 24576, 7, 'A');
    set_entry(0, 7, 0x52, 0, 9, 'B');
    set_entry(0, 9, 0x53, 0, -1, 'C');
    // There is one mark word for each entry. 0x52 is written in the first pass, 0x51 in the
    // second, and 0x53 selects nothing. Here frames 8 and 10 with the linked entries 7 and 9 go
    // out and are confirmed by an information request before frame 4 with the first entry 3. The
    // chain's later entries are thus on the card before the entry that leads to them.
    for (u32 i = 0; i < 15; ++i) poke32(kFrame + 4 * i, i == 3 ? 0x51u : (i == 7 || i == 9) ? 0x52u : 0x53u);
    for (u32 i = 32; i < 127; ++i) poke_bytes(0x80004D28u + i, {(u8)i});  // what the buffer held
    EXPECT_EQ(run(0xBFC0175Cu, 0, kFrame), 0u);
    EXPECT_EQ(requests(0), (std::vector<Req>{{0x4E, 8}, {0x4E, 10}, {0x4D, 0}, {0x4E, 4}, {0x4D, 0}}));
    const std::vector<u8> f8 = card_frame(0, 8);
    EXPECT_EQ(f8[0], 0x52u);
    EXPECT_EQ(f8[10], 'B');
    EXPECT_EQ(f8[40], 40u);
    u8 x = 0;
    // The entry fills bytes 0 to 31, and bytes 32 to 126 go out as the buffer held them. The
    // checksum must therefore cover the whole frame and not the entry alone.
    for (int i = 0; i < 127; ++i) x ^= f8[i];
    EXPECT_EQ(f8[127], x);
    EXPECT_EQ(card_frame(0, 4)[0], 0x51u);

    struct Case {
        const char* what;
        u32 fn, key, report;
        std::vector<Req> reqs;
    };
    // A failure ends the commit on the spot. When frame 8 fails, neither frame 10 nor the
    // information request follows, and in the first two cases frame 4 with the first entry is not
    // written.
    for (const Case& c : {Case{"frame 8 ends in an error", 0x4E, 8, 0xA8, {{0x4E, 8}}},
                          Case{"first information request fails", 0x4D, 0, 0xA9, {{0x4E, 8}, {0x4E, 10}, {0x4D, 0}}},
                          Case{"second information request fails", 0x4D, 1, 0xA8,
                               {{0x4E, 8}, {0x4E, 10}, {0x4D, 0}, {0x4E, 4}, {0x4D, 0}}}}) {
        poke32(kBase + 0x1FC, 0);
        poke32(kBase + 0x1C8, 0);
        fail_once(c.fn, c.key, c.report);
        poke32(0x801FFE00u, 0);
        // A failing commit returns by way of a setjmp's second return and not through the normal
        // end of the calls. The marked values in s0 to s7 and the check of r29 prove that this
        // road restores the caller's registers too.
        for (u32 r = 16; r < 24; ++r) ctx.gpr[r] = 0x5EED0000u + r;
        EXPECT_EQ(run(0xBFC0175Cu, 0, kFrame), 1u) << c.what;
        EXPECT_EQ(requests(0), c.reqs) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;  // the stack as before the call
        for (u32 r = 16; r < 24; ++r) EXPECT_EQ(ctx.gpr[r], 0x5EED0000u + r) << c.what << " s" << r - 16;
    }
    // All marks 0: no frame, two information requests.
    for (u32 i = 0; i < 15; ++i) poke32(kFrame + 4 * i, 0);
    poke32(kBase + 0x1FC, 0);
    for (u32 r = 16; r < 24; ++r) ctx.gpr[r] = 0x5EED0000u + r;
    EXPECT_EQ(run(0xBFC0175Cu, 0, kFrame), 0u);
    EXPECT_EQ(requests(0), (std::vector<Req>{{0x4D, 0}, {0x4D, 0}}));
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    for (u32 r = 16; r < 24; ++r) EXPECT_EQ(ctx.gpr[r], 0x5EED0000u + r) << "s" << r - 16;
    // A port byte of neither slot: refused before any request.
    for (u32 i = 0; i < 15; ++i) poke32(kFrame + 4 * i, 0x52);
    poke32(kBase + 0x1FC, 0);
    EXPECT_EQ(run(0xBFC0175Cu, 0x20, kFrame), 1u);
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
}

TEST_F(CardFs, BadFrameReplacement) {
    using more::Req;
    card_to_ram(0, card_image::formatted());
    inline_cards(1);
    for (u32 i = 0; i < 128; ++i) poke_bytes(kBuf + i, {(u8)(i * 3)});
    for (u32 j = 0; j < 20; ++j) poke32(0x80004C88u + 4 * j, 0xFFFFFFFFu);
    // Slot 0 is the first free one, so the data goes to frame 36 + 0 and then the list entry to
    // frame 16 + 0. In this order the card's list does not name a replacement frame before the
    // frame has been written.
    EXPECT_EQ(run(0xBFC0052Cu, 0, 300, kBuf), 1u);
    EXPECT_EQ(requests(0), (std::vector<Req>{{0x4E, 36}, {0x4E, 16}}));
    EXPECT_EQ(card_frame(0, 36), bytes(kBuf, 128));
    EXPECT_EQ(ram32(0x4C88), 300u);
    std::vector<u8> f16(128, 0);
    // 300 is 0x012C, stored with the low byte first, and 0x2C ^ 0x01 = 0x2D is the checksum. The
    // other bytes are 0, unlike the frames of a format, which have 0xFF at 8 and 9.
    f16[0] = 0x2C, f16[1] = 0x01, f16[127] = 0x2D;
    EXPECT_EQ(card_frame(0, 16), f16);

    // The write to frame 37 ends badly: slot 1 is spent, slot 2 takes F.
    poke32(kBase + 0x1FC, 0);
    // The write is accepted but ends in an error, so the slot becomes 0xFFFFFFFE: neither free nor
    // naming a frame. Its list frame 17 is not written. The search goes on to slot 2, with data
    // frame 38 and list frame 18.
    fail_once(0x4E, 37, 0xA8);
    EXPECT_EQ(run(0xBFC0052Cu, 0, 301, kBuf), 1u);
    EXPECT_EQ(requests(0), (std::vector<Req>{{0x4E, 37}, {0x4E, 38}, {0x4E, 18}}));
    EXPECT_EQ(ram32(0x4C88 + 4), 0xFFFFFFFEu);
    EXPECT_EQ(ram32(0x4C88 + 8), 301u);

    // The list frame's write refused: 0, the slot keeps F.
    poke32(kBase + 0x1FC, 0);
    refuse(0x4E, 19);
    // Slot 3 was used: the data went to frame 39, but list frame 19 was refused. The routine
    // reports failure while the cache still sends frame 302 to its replacement, which the card's
    // own list does not name.
    EXPECT_EQ(run(0xBFC0052Cu, 0, 302, kBuf), 0u);
    EXPECT_EQ(ram32(0x4C88 + 12), 302u);

    // No free slot: 0 and no request.
    for (u32 j = 0; j < 20; ++j) poke32(0x80004C88u + 4 * j, j % 2 ? 0xFFFFFFFEu : 7u);
    poke32(kBase + 0x1FC, 0);
    EXPECT_EQ(run(0xBFC0052Cu, 0, 303, kBuf), 0u);
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(run(0xBFC0052Cu, 0x40, 303, kBuf), 0u);
    EXPECT_TRUE(log().empty());
}

TEST_F(CardFs, HeaderCheck) {
    struct Case {
        const char* what;
        int how;  // 0 "MC", 1 refused, 2 error report, 3 new card, 4 no "MC", 5 no "MC" + automatic format
        u32 result;
        int cache;  // 0 unchanged, 1 zeroed, 2 loaded, 3 formatted
    };
    // Two failures that both return 0 differ in the cache: a refused request zeroes it, while an
    // accepted read that ends in an error leaves it as it was.
    for (const Case& c : {Case{"MC", 0, 1, 0}, Case{"refused", 1, 0, 1}, Case{"error", 2, 0, 0},
                          Case{"new card", 3, 1, 2}, Case{"no MC", 4, 0, 0}, Case{"no MC, format", 5, 1, 3}}) {
        reset();
        SetUp();
        card_image::Image img = more::sample_card();
        if (c.how >= 4) img[0] = 0;
        if (c.how == 5) poke32(0x80004BA0u, 1);
        if (c.how == 1) refuse(0x4F, 0);
        if (c.how == 2) fail_once(0x4F, 0, 0xA8);
        // The 0xAA report comes for the first read of frame 0 only. The directory load that
        // follows reads frame 0 again and succeeds, so the result is 1 and the cache holds the
        // card's directory.
        if (c.how == 3) fail_once(0x4F, 0, 0xAA);
        card_to_ram(0, img);
        inline_cards(1);
        for (u32 e = 0; e < 15; ++e) set_entry(0, e, 0x53, 0x1234, 3);
        EXPECT_EQ(run(0xBFC01830u, 0), c.result) << c.what;
        const u32 state = entry_word(0, 0, 0), size = entry_word(0, 0, 4);
        // The four states of entry 0, indexed by c.cache. The old contents (0x53, 0x1234) differ
        // from both the sample card's entry (0x51, 16384) and a free one, so the states cannot be
        // taken for one another.
        const bool expected[4] = {state == 0x53 && size == 0x1234,
                                  state == 0 && size == 0 && ram32(0x4C88) == 0xFFFFFFFFu,
                                  state == 0x51 && size == 16384, state == 0xA0 && size == 0};
        EXPECT_TRUE(expected[c.cache]) << c.what << ": state " << state << " size " << size;
    }
}

TEST_F(CardFs, LoadStartFromAGuestProgram) {
    struct Case {
        const char* what;
        int damage;  // 1 directory frame 5, 2 no "MC", 3 frame 16 refused
        u32 reads, ev4, ev8000, ev2000;
    };
    for (const Case& c : {Case{"good", 0, 36, 1, 0, 0}, Case{"bad frame 5", 1, 36, 1, 0, 0},
                          Case{"no MC", 2, 1, 0, 0, 1}, Case{"frame 16 refused", 3, 16, 0, 1, 0}}) {
        reset();
        SetUp();
        // SetUp() has just planted the double over these calls again. Here the kernel's own event
        // calls must run, so that the program sees events delivered for real.
        poke32(0x800049CCu + 4 * 0x07, kernel_events_[0]);
        poke32(0x800049CCu + 4 * 0x20, kernel_events_[1]);
        for (u32 i = 0; i < kEventCount * 28; i += 4) poke32(0x80000000u + kEvents + i, 0);
        card_image::Image img = more::sample_card();
        card_image::entry(img, 4, 0x51, 8192, -1, "FOUR");
        if (c.damage == 1) img[5 * 128 + 100] ^= 1;
        if (c.damage == 2) img[0] = 0;
        if (c.damage == 3) refuse(0x4F, 16);
        card_to_ram(0, img);
        poke32(kBase + 0x1EC, 1);
        poke32(kBase + 0x1E0, 1);
        poke32(kBase + 0x1E4, 1);
        poke32(kBase + 0x1E8, 0x00);
        // The second run of the same program: the one in SetUp() planted the double, and with
        // +0x1E0 to +0x1E8 set it now performs a load. It leaves its findings from 0x801B0000 on:
        // the number of reads at +4, then the counts of the events 0x0004, 0x8000 and 0x2000.
        EXPECT_EQ(run_program(GUEST_PROGRAM_BIOS_CARD_FS_DRIVER_EXE), 0x600Du) << c.what;
        EXPECT_EQ(ram32(0x801B0000u), 1u) << c.what;
        EXPECT_EQ(ram32(0x801B0004u), c.reads) << c.what;
        EXPECT_EQ(ram32(0x801B0008u), c.ev4) << c.what;
        EXPECT_EQ(ram32(0x801B000Cu), c.ev8000) << c.what;
        EXPECT_EQ(ram32(0x801B0010u), c.ev2000) << c.what;
        EXPECT_EQ(ram32(0x801B0014u), 0u) << c.what;
        EXPECT_EQ(ram32(kState), 0u) << c.what;
        if (c.damage == 0) {
            EXPECT_EQ(entry_word(0, 4, 0), 0x51u);
        }
        if (c.damage == 1) {  // held unusable
            EXPECT_EQ(entry_word(0, 4, 0), 0xFFu);
            EXPECT_EQ(entry_word(0, 0, 0), 0x51u);
        }
    }
}

// The directory repair of both loads on damaged directories, through the
// loads themselves: a chain into another file's block, a chain into another
// file's first entry and a chain that links back to its own first entry are
// cut there; entries no chain holds end free, but an unusable entry and,
// while the port holds one, the middle and last entries in use. Every road of
// the repair is taken, and a load left at any block end of the repair (as
// when an interrupt is taken there) and resumed there ends as a whole load.
TEST_F(CardFs, DirectoryRepairOnEveryRoad) {
    using card_image::entry;
    using card_image::Image;
    Image damaged = card_image::formatted();
    entry(damaged, 0, 0x51, 3 * 8192, 1, "KEEP");
    entry(damaged, 1, 0x52, 0, 2, "");
    entry(damaged, 2, 0x53, 0, -1, "");
    entry(damaged, 3, 0x51, 3 * 8192, 1, "OTHER");    // into KEEP's second block
    entry(damaged, 4, 0x51, 2 * 8192, 0, "INTO");     // into KEEP's first entry
    entry(damaged, 5, 0xA1, 3 * 8192, 6, "DELETED");
    entry(damaged, 6, 0xA2, 0, 5, "");                // back to its own first entry
    entry(damaged, 7, 0x52, 0, -1, "STRAY");          // no chain reaches it
    entry(damaged, 8, 0x51, 8192, 9, "ONE");          // one block: its link is not followed
    entry(damaged, 9, 0x53, 0, -1, "");
    entry(damaged, 10, 0x51, -2 * 8192, 11, "NEG");   // negative size: no link followed
    entry(damaged, 11, 0x52, 0, -1, "");
    entry(damaged, 12, 0x00, 0, -1, "ODD");           // a state of no kind
    entry(damaged, 13, 0x51, 2 * 8192, 14, "TWO");
    entry(damaged, 14, 0x53, 0, -1, "");
    struct Row {
        u32 state;
        s32 link;
    };
    using Rows = std::vector<Row>;
    // KEEP, entry 0, holds 0, 1 and 2, so the links of entries 3 and 4 into it become -1. The
    // chain 5 -> 6 loses its link back to 5. Entries 8 and 10 keep their links, but since these
    // are not followed, nothing holds 9 and 11, and they are freed along with 7 and 12.
    const Rows repaired = {{0x51, 1},  {0x52, 2},  {0x53, -1}, {0x51, -1}, {0x51, -1},
                           {0xA1, 6},  {0xA2, -1}, {0xA0, -1}, {0x51, 9},  {0xA0, -1},
                           {0x51, 11}, {0xA0, -1}, {0xA0, -1}, {0x51, 14}, {0x53, -1}};
    Rows kept = repaired;  // with entry 12 unusable
    kept[7] = {0x52, -1}, kept[9] = {0x53, -1}, kept[11] = {0x52, -1}, kept[12] = {0xFF, -1};
    struct Case {
        const char* name;
        bool async;
        int unusable;  // 0 none, 1 entry 12 read as 0xFF, 2 frame 13 fails its checksum
        // Refers to `repaired` or `kept` above, so those tables must live as long as the cases do.
        const Rows& expect;
    };
    // Entry 12 is made unusable in two ways. The synchronous load would give up at a bad checksum,
    // so it reads a good frame with state 0xFF. The asynchronous load gets a damaged frame 13,
    // which is entry 12, and marks the entry 0xFF itself.
    const std::vector<Case> cases = {{"synchronous", false, 0, repaired},
                                     {"synchronous, an unusable entry read", false, 1, kept},
                                     {"asynchronous", true, 0, repaired},
                                     {"asynchronous, frame 13 bad", true, 2, kept}};
    // The repair's block starts, each a continuation of some block end.
    const std::vector<u32> sync_roads = {
        0xBFC009FCu, 0xBFC00A00u, 0xBFC00A10u, 0xBFC00A44u, 0xBFC00A4Cu, 0xBFC00A60u, 0xBFC00A68u, 0xBFC00A84u,
        0xBFC00A8Cu, 0xBFC00A94u, 0xBFC00AA8u, 0xBFC00ABCu, 0xBFC00AC4u, 0xBFC00AD0u, 0xBFC00AD8u, 0xBFC00AE0u,
        0xBFC00AF0u, 0xBFC00AF8u, 0xBFC00B08u, 0xBFC00B18u, 0xBFC00B24u, 0xBFC00BB8u, 0xBFC00BC4u, 0xBFC00BD4u};
    const std::vector<u32> async_roads = {
        0xBFC01260u, 0xBFC012F4u, 0xBFC013E0u, 0xBFC013F4u, 0xBFC01404u, 0xBFC01438u, 0xBFC01440u,
        0xBFC01454u, 0xBFC0145Cu, 0xBFC01478u, 0xBFC01480u, 0xBFC01488u, 0xBFC0149Cu, 0xBFC014B0u,
        0xBFC014BCu, 0xBFC014C4u, 0xBFC014CCu, 0xBFC014DCu, 0xBFC014E4u, 0xBFC014F4u, 0xBFC01504u,
        0xBFC01510u, 0xBFC01518u, 0xBFC01524u, 0xBFC01534u};
    std::set<u32> passed_sync, passed_async;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image card = damaged;
        if (c.unusable == 1) entry(card, 12, 0xFF, 0, -1, "");
        if (c.unusable == 2) card[13 * 128 + 40] ^= 1;
        const std::vector<u32>& roads = c.async ? async_roads : sync_roads;
        // Runs one whole load on a new machine and returns all that must not depend on where it
        // was left. With leave_at = 0 the load runs through without a break.
        auto outcome = [&](u32 leave_at, u32 occurrence) {
            reset();
            SetUp();
            // Reset after SetUp(), which runs a guest program of its own. The record then covers
            // the load alone, and the numbers of the passings count from its start.
            bios_test::g_block_ends = bios_test::BlockEnds{};
            bios_test::g_block_ends.leave_at_continuation = leave_at;
            bios_test::g_block_ends.leave_at_occurrence = occurrence;
            u32 v = 0;
            if (c.async) {
                Image copy = card;
                Image* cards[2] = {&copy, &copy};
                v = kernel_call(0xA0, 0xAC, 0x00);
                pump(cards);
            } else {
                card_to_ram(0, card);
                inline_cards(1);
                v = run(0xBFC00894u, 0);
            }
            std::vector<u8> out;
            for (int i = 0; i < 4; ++i) out.push_back((u8)(v >> (8 * i)));
            // These 0x710 bytes end at 0x80005210. They take in the states, kOk, the bad-frame
            // lists, the frame buffers and both directory caches, the last of which ends at
            // 0x800051E8.
            for (u8 b : bytes(0x80004B00u, 0x710)) out.push_back(b);
            for (u8 b : bytes(0x8000AE9Cu, 16)) out.push_back(b);
            for (u8 b : bytes(kBase + 0x1000, 16 * ram32(kBase + 0x1FC))) out.push_back(b);
            return out;
        };
        // The checks that follow read RAM as this run left it. They must come before the next
        // outcome(), which resets the machine.
        const std::vector<u8> whole = outcome(0, 0);
        EXPECT_EQ(ram32(0x4C80), 0u) << "the load ended";
        for (u32 e = 0; e < 15; ++e) {
            EXPECT_EQ(entry_word(0, e, 0), c.expect[e].state) << "entry " << e;
            EXPECT_EQ(link_of(0, e), c.expect[e].link) << "entry " << e;
            if (c.expect[e].state == 0xA0) {
                EXPECT_EQ(entry_word(0, e, 4), 0u) << "entry " << e;
            }
        }
        EXPECT_EQ(ram8(0x80004E28u + 7 * 32 + 10), 'S') << "a freed entry keeps its name";
        EXPECT_EQ(entry_word(0, 10, 4), (u32)(-2 * 8192)) << "a first entry keeps its size";
        // Every block end of the repair, at its first and its last passing.
        std::map<u32, u32> passes;
        // A copy is needed, because each later outcome() replaces g_block_ends while this list
        // decides where to leave.
        const std::vector<u32> seen = bios_test::g_block_ends.continuations;
        for (u32 at : seen)
            if (std::find(roads.begin(), roads.end(), at) != roads.end()) ++passes[at];
        for (const auto& [at, n] : passes) {
            (c.async ? passed_async : passed_sync).insert(at);
            // Passings count from 0, so a block end passed 15 times is left at passings 0 and 14.
            // One passed a single time gives 0 twice and is simply run again.
            for (u32 k : {0u, n - 1}) {
                const std::vector<u8> left = outcome(at, k);
                // Without this check, a run that was not left at all would equal `whole` and the
                // comparison would prove nothing.
                EXPECT_EQ(bios_test::g_block_ends.left_at, at) << std::hex << at << " passing " << k;
                EXPECT_TRUE(left == whole) << "left at " << std::hex << at << ", passing " << std::dec << k;
            }
        }
    }
    // Each set gathers its addresses over the two cases of its load, and together they must cover
    // the whole list. An address in the list that is no longer a block start of the repair fails
    // here as well.
    EXPECT_EQ(passed_sync, std::set<u32>(sync_roads.begin(), sync_roads.end())) << "a road of the repair not taken";
    EXPECT_EQ(passed_async, std::set<u32>(async_roads.begin(), async_roads.end())) << "a road of the repair not taken";
}

// Every routine with loops or calls, left at block ends (as when an interrupt
// is taken there) and re-entered at its resume points, ends as a whole run.
TEST_F(CardFs, ResumeAtBlockEnds) {
    struct Scenario {
        const char* name;
        std::function<u32()> go;
    };
    auto prepare_cards = [this] {
        card_to_ram(0, more::sample_card());
        card_to_ram(1, card_image::formatted());
        inline_cards(3);
    };
    // Each scenario must set up its own cards, cache and failures inside go(), since outcome()
    // rebuilds the machine before each run and nothing set outside would last.
    const std::vector<Scenario> scenarios = {
        {"start-up", [&] { prepare_cards(); return run(0xBFC00C48u); }},
        {"header check, new card", [&] {
             prepare_cards();
             fail_once(0x4F, 0, 0xAA);
             return run(0xBFC01830u, 0);
         }},
        {"format", [&] { prepare_cards(); return run(0xBFC006C8u, 0x10); }},
        {"commit", [&] {
             prepare_cards();
             set_entry(0, 3, 0x51, 16384, 7);
             set_entry(0, 7, 0x53, 0, -1);
             poke32(kFrame + 12, 0x51);
             poke32(kFrame + 28, 0x52);
             return run(0xBFC0175Cu, 0, kFrame);
         }},
        {"commit failing", [&] {
             prepare_cards();
             poke32(kFrame + 28, 0x52);
             fail_once(0x4E, 8, 0xA8);
             return run(0xBFC0175Cu, 0, kFrame);
         }},
        {"bad-frame replacement", [&] {
             prepare_cards();
             // Slots 0 to 2 are taken, so the search starts at slot 3. Its data frame is 36 + 3 =
             // 39, whose write fails, and the routine has to go round its loop once more for slot
             // 4.
             for (u32 j = 0; j < 20; ++j) poke32(0x80004C88u + 4 * j, j < 3 ? 9u : 0xFFFFFFFFu);
             fail_once(0x4E, 39, 0xA8);
             return run(0xBFC0052Cu, 0, 300, kFrame);
         }},
        {"chain check", [&] {
             set_entry(0, 0, 0x51, 32768, 1);
             set_entry(0, 1, 0x52, 0, 2);
             set_entry(0, 2, 0x52, 0, 3);
             set_entry(0, 3, 0xA0, 0, -1);
             return run(0xBFC003F8u, 0, 0);
         }},
        {"block mapping", [&] {
             set_entry(0, 0, 0x51, 32768, 4);
             set_entry(0, 4, 0x52, 0, 6);
             set_entry(0, 6, 0x53, 0, -1);
             // 150 = 2 * 64 + 22, so two links are followed, 0 -> 4 -> 6, and the loop is left and
             // resumed in the middle of a chain.
             return run(0xBFC02594u, 0, 0, 150);
         }},
        {"broken-sector lookup, the last slot", [&] {
             for (u32 j = 0; j < 20; ++j) poke32(0x80004CD8u + 4 * j, j == 19 ? 300u : 0xFFFFFFFFu);
             const u32 r = run(0xBFC025ECu, 1, 300);
             EXPECT_EQ(r, 55u);
             return r;
         }},
        {"broken-sector lookup, no slot", [&] {
             for (u32 j = 0; j < 20; ++j) poke32(0x80004CD8u + 4 * j, 0xFFFFFFFFu);
             const u32 r = run(0xBFC025ECu, 1, 300);
             EXPECT_EQ(r, 0xFFFFFFFFu);
             return r;
         }},
        {"checksum", [&] {
             for (u32 i = 0; i < 128; ++i) poke_bytes(kFrame + i, {(u8)(i * 5)});
             run(0xBFC0039Cu, kFrame);
             return run(0xBFC003C4u, kFrame);
         }},
        {"wait", [&] {
             poke32(0x80000000u + kFlags + 8, 1);
             return run(0xBFC0767Cu);
         }},
        // The memory-card device's operations, from a loaded directory.
        {"open and create", [&] {
             prepare_cards();
             run(0xBFC00C48u);
             device_fcb(0, 0, 0);
             poke_text(kFrame + 0x200, "NEW");
             // The upper half of the third argument is the number of blocks, here 2, and 0x200
             // asks for the file to be created.
             return run(0xBFC01BC4u, kFcb, kFrame + 0x200, 2u << 16 | 0x200);
         }},
        {"delete", [&] {
             prepare_cards();
             run(0xBFC00C48u);
             device_fcb(0, 0, 0);
             poke_text(kFrame + 0x200, "SAVE1");
             return run(0xBFC01EECu, kFcb, kFrame + 0x200);
         }},
        {"rename", [&] {
             prepare_cards();
             run(0xBFC00C48u);
             device_fcb(0, 0, 0);
             poke_text(kFrame + 0x200, "SAVE?");
             poke_text(kFrame + 0x240, "RENAMED");
             // The new name is the fourth argument, which run() does not pass. It is set after the
             // start-up call, since that call may change r7.
             ctx.gpr[7] = kFrame + 0x240;
             return run(0xBFC023C8u, kFcb, kFrame + 0x200, 0);
         }},
        {"listing", [&] {
             prepare_cards();
             run(0xBFC00C48u);
             device_fcb(0, 0, 0);
             poke_text(kFrame + 0x200, "*");
             const u32 first = run(0xBFC02258u, kFcb, kFrame + 0x200, kFrame + 0x300);
             // The sum brings the results of both the first and the next call into the compared
             // outcome.
             return first + run(0xBFC02144u, kFcb, kFrame + 0x300);
         }},
        {"read across blocks", [&] {
             prepare_cards();
             run(0xBFC00C48u);
             // Eight frames from file frame 60 on cross a block border: 60 to 63 are card frames
             // 124 to 127, and 64 to 67 lie in entry 1's block, frames 128 to 131.
             device_fcb(0, 16384, 60 * 128);
             return run(0xBFC02640u, kFcb, kBuf, 1024);
         }},
        {"write", [&] {
             prepare_cards();
             run(0xBFC00C48u);
             // Four frames from file frame 62 on: two end the first block (card frames 126 and
             // 127) and two begin the second (128 and 129).
             device_fcb(0, 16384, 62 * 128);
             for (u32 i = 0; i < 512; i += 4) poke32(kBuf + i, i * 0x01010101u);
             return run(0xBFC029A4u, kFcb, kBuf, 512);
         }},
        {"read whose second frame fails", [&] {
             prepare_cards();
             run(0xBFC00C48u);
             device_fcb(0, 16384, 60 * 128);
             // The read starts at file frame 60, which is card frame 124, so frame 125 is its
             // second one. The first has been transferred by the time the failure arrives.
             fail_once(0x4F, 125, 0xA8);
             const u32 r = run(0xBFC02640u, kFcb, kBuf, 512);
             EXPECT_EQ(r, 0xFFFFFFFFu);  // the wait's failure number 1
             return r;
         }},
        {"asynchronous read", [&] {
             prepare_cards();
             run(0xBFC00C48u);
             device_fcb(0, 16384, 128);
             poke32(kFcb, 0x8000);
             const u32 r = run(0xBFC02640u, kFcb, kBuf, 384);
             EXPECT_EQ(r, 0u);
             return r;
         }},
        {"asynchronous write of no frame", [&] {
             prepare_cards();
             run(0xBFC00C48u);
             device_fcb(0, 16384, 128);
             poke32(kFcb, 0x8000);
             // 100 bytes are less than one frame of 128, so there is nothing to transfer, and kOk
             // is raised without the end of a frame.
             const u32 r = run(0xBFC029A4u, kFcb, kBuf, 100);
             EXPECT_EQ(r, 0u);
             EXPECT_EQ(ram32(kOk), 1u);
             return r;
         }},
        {"chain check, releases that stop at a file in use", [&] {
             // The first entry is in use but its link leads to a deleted one, which breaks the
             // chain. The release passes entry 1 and must stop at entry 2, whose state 0x52 says
             // it is in use.
             set_entry(0, 0, 0x51, 32768, 1);
             set_entry(0, 1, 0xA2, 0, 2);
             set_entry(0, 2, 0x52, 0, -1);
             const u32 r = run(0xBFC003F8u, 0, 0);
             EXPECT_EQ(entry_word(0, 1, 0), 0xA0u);  // passed by the release
             EXPECT_EQ(entry_word(0, 2, 0), 0x52u);  // kept
             return r;
         }},
        {"chain check, deleted chain into a file in use", [&] {
             // A deleted chain whose second entry is in use: only entry 3 is its own to free, and
             // the walk may go no further than entry 4.
             set_entry(0, 3, 0xA1, 24576, 4);
             set_entry(0, 4, 0x53, 0, 2);
             set_entry(0, 2, 0x52, 0, -1);
             const u32 r = run(0xBFC003F8u, 0, 3);
             EXPECT_EQ(entry_word(0, 3, 0), 0xA0u);
             EXPECT_EQ(entry_word(0, 4, 0), 0x53u);
             return r;
         }},
        {"asynchronous load", [&] {
             prepare_cards();
             // Turns the double's own transfers off again, which prepare_cards() had turned on,
             // because pump() plays the driver here. With both at work, frames would be reported
             // twice.
             poke32(kBase + 0x1F8, 0);
             card_image::Image card = more::sample_card();
             card_image::Image* cards[2] = {&card, &card};
             const u32 r = kernel_call(0xA0, 0xAC, 0);
             pump(cards);
             return r;
         }},
    };
    for (const Scenario& s : scenarios) {
        // leave_at is the number of the block end to leave at, and 0 means none. On top of the
        // kernel words, the result takes in frames 0 to 63 of both cards: the header, the
        // directory, the lists, the replacement frames and the header's copy.
        auto outcome = [&](u32 leave_at) {
            reset();
            SetUp();
            bios_test::g_block_ends = bios_test::BlockEnds{};
            bios_test::g_block_ends.leave_at = leave_at;
            std::vector<u8> out;
            const u32 v = s.go();
            for (int i = 0; i < 4; ++i) out.push_back((u8)(v >> (8 * i)));
            for (u8 b : bytes(0x80004B00u, 0x710)) out.push_back(b);
            for (u8 b : bytes(0x8000AE9Cu, 16)) out.push_back(b);
            for (u8 b : bytes(0x80120000u, 64 * 128)) out.push_back(b);
            for (u8 b : bytes(0x80140000u, 64 * 128)) out.push_back(b);
            for (u8 b : bytes(kBase + 0x1000, 16 * ram32(kBase + 0x1FC))) out.push_back(b);
            return out;
        };
        const std::vector<u8> whole = outcome(0);
        // Must be read before the next outcome(), which starts the count again.
        const u32 ends = bios_test::g_block_ends.count;
        ASSERT_GT(ends, 3u) << s.name;
        // The last block end is the return to the caller (ra = 0): nothing to resume.
        const u32 step = ends > 60 ? ends / 60 : 1;
        for (u32 k = 1; k < ends; k += step) {
            const std::vector<u8> left = outcome(k);
            EXPECT_NE(bios_test::g_block_ends.left_at, 0u) << s.name << " " << k;
            EXPECT_TRUE(left == whole) << s.name << ": left at block end " << k;
        }
    }
}

// The directory commit and the broken-sector lookup, left at each of their
// resume points where a block end polls on every road that passes it (the
// guard, the setjmp's second return, both passes, the loop's match, its last
// pass and its end; a block entered by falling through is no poll) and
// re-entered there, end as a whole run: the same result, memory, requests
// and saved registers.
TEST_F(CardFs, CommitAndLookupResumeAtTheirResumePoints) {
    struct Scenario {
        const char* name;
        std::function<u32()> go;
        std::vector<std::pair<u32, u32>> at;  // continuation, passing (0 the first)
    };
    // Sets the cache by hand over a formatted card and marks entry 7 for the first pass and entry
    // 3 for the second. With `failing`, the write of frame 8 (entry 7) ends in an error, so the
    // routine takes its failure exit in the first pass.
    auto commit = [this](u32 port, bool failing) {
        card_to_ram(0, card_image::formatted());
        inline_cards(1);
        for (u32 e = 0; e < 15; ++e) set_entry(0, e, 0xA0, 0, -1, 0);
        set_entry(0, 3, 0x51, 16384, 7);
        set_entry(0, 7, 0x53, 0, -1);
        poke32(kFrame + 12, 0x51);
        poke32(kFrame + 28, 0x52);
        if (failing) fail_once(0x4E, 8, 0xA8);
        return run(0xBFC0175Cu, port, kFrame);
    };
    // 300 is in the last slot alone, so a search for it goes through the whole list before it
    // matches, and one for 301 goes through the whole list in vain.
    auto lookup = [this](u32 p, u32 frame) {
        for (u32 j = 0; j < 20; ++j) poke32(0x80004CD8u + 4 * j, j == 19 ? 300u : 0xFFFFFFFFu);
        return run(0xBFC025ECu, p, frame);
    };
    // The passings follow from the 20 slots. In the search for 300, the block at 0xBFC02618 is
    // passed for the 19 slots that do not match, so its last passing is number 18; the search for
    // 301 passes it 20 times, up to number 19.
    const std::vector<Scenario> scenarios = {
        {"commit", [&] { return commit(0, false); },
         {{0xBFC01774u, 0}, {0xBFC01780u, 0}, {0xBFC01788u, 0}, {0xBFC01798u, 0}, {0xBFC017ACu, 0}}},
        {"commit failing", [&] { return commit(0, true); }, {{0xBFC01780u, 1}, {0xBFC017B0u, 0}}},
        {"commit of a port of neither slot", [&] { return commit(0x20, false); }, {{0xBFC017B0u, 0}}},
        {"lookup, the last slot", [&] { return lookup(1, 300); },
         {{0xBFC025F8u, 0}, {0xBFC02608u, 0}, {0xBFC02608u, 18}, {0xBFC02618u, 18}, {0xBFC02624u, 0}}},
        {"lookup, no slot", [&] { return lookup(1, 301); }, {{0xBFC02618u, 19}, {0xBFC02620u, 0}}},
        {"lookup of a port of neither slot", [&] { return lookup(2, 300); }, {{0xBFC02620u, 0}}},
    };
    for (const Scenario& s : scenarios) {
        auto outcome = [&](u32 continuation, u32 passing) {
            reset();
            SetUp();
            // Set before the run and compared after it, because a routine that is left and
            // re-entered must still hand the saved registers back as it found them.
            for (u32 r = 16; r < 24; ++r) ctx.gpr[r] = 0x5EED0000u + r;
            bios_test::g_block_ends = bios_test::BlockEnds{};
            bios_test::g_block_ends.leave_at_continuation = continuation;
            bios_test::g_block_ends.leave_at_occurrence = passing;
            // The entries of a braced list are evaluated from left to right, so r29 is read after
            // go() has returned.
            std::vector<u32> out = {s.go(), ctx.gpr[29]};
            for (u32 r = 16; r < 24; ++r) out.push_back(ctx.gpr[r]);
            for (u32 a = 0x80004B00u; a < 0x80005210u; a += 4) out.push_back(ram32(a));
            for (u32 a = 0x80120000u; a < 0x80120000u + 64 * 128; a += 4) out.push_back(ram32(a));
            // A record is four words, hence four times the number of calls.
            for (u32 i = 0; i < 4 * ram32(kBase + 0x1FC); ++i) out.push_back(ram32(kBase + 0x1000 + 4 * i));
            return out;
        };
        const std::vector<u32> whole = outcome(0, 0);
        for (const auto& [continuation, passing] : s.at) {
            const std::vector<u32> left = outcome(continuation, passing);
            EXPECT_EQ(bios_test::g_block_ends.left_at, continuation) << s.name << " " << std::hex << continuation;
            EXPECT_TRUE(left == whole) << s.name << ": left at " << std::hex << continuation << " pass " << passing;
        }
    }
}
