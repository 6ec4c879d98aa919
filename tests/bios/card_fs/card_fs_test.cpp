// The memory-card file system's routines on the BIOS test machine. The card
// requests B(4Dh)-B(4Fh), B(50h), B(58h) and the event calls B(07h), B(20h)
// are a guest double planted in the B0 table: it records every call (number,
// a0, a1, a2) and answers with a result set per call number (0 for a refused
// frame). The test plays the driver: for each accepted frame request it moves
// the frame between a card image (card_image.h) and guest RAM, then makes the
// good-end report A(A7h) with B(58h) answering the request's port.
#include <gtest/gtest.h>

#include "bios/bios_machine.h"
#include "card_image.h"

namespace {

constexpr u32 kBase = 0x80100000u;  // results +4n, refused frame +0x400+4n, count +0x1FC, log +0x1000
constexpr u32 kCode = 0x8010F000u;
constexpr u32 kFcb = 0x80150000u, kBuf = 0x80160000u, kFrame = 0x80170000u;
constexpr u32 kOk = 0x4C00, kFlags = 0xAE9C, kState = 0x4BA4, kPhase = 0x4C80, kIndex = 0x4C78;

struct Call {
    u32 fn, a0, a1, a2;
};

u32 i_lui(u32 rt, u32 imm) { return 0x3C000000u | rt << 16 | (imm & 0xFFFF); }
u32 i_mem(u32 op, u32 rt, u32 rs, u32 off) { return op << 26 | rs << 21 | rt << 16 | (off & 0xFFFF); }
u32 i_r(u32 rd, u32 rs, u32 rt, u32 fn) { return rs << 21 | rt << 16 | rd << 11 | fn; }
u32 i_sll(u32 rd, u32 rt, u32 sa) { return rt << 16 | rd << 11 | sa << 6; }

class CardFs : public bios_test::BiosMachine {
protected:
    void SetUp() override {
        BiosMachine::SetUp();
        enum { V0 = 2, A0 = 4, A1 = 5, A2 = 6, T1 = 9, T3 = 11, T4 = 12, T5 = 13, T6 = 14, RA = 31 };
        const u32 code[] = {
            i_lui(T5, 0x8010), i_mem(0x23, T3, T5, 0x1FC), i_sll(T4, T3, 4), i_mem(0x09, T3, T3, 1),
            i_mem(0x2B, T3, T5, 0x1FC), i_r(T4, T4, T5, 0x21), i_mem(0x2B, T1, T4, 0x1000),
            i_mem(0x2B, A0, T4, 0x1004), i_mem(0x2B, A1, T4, 0x1008), i_mem(0x2B, A2, T4, 0x100C),
            i_sll(T4, T1, 2), i_r(T4, T4, T5, 0x21), i_mem(0x23, T6, T4, 0x400), i_mem(0x23, V0, T4, 0),
            0x14000000u | T6 << 21 | A1 << 16 | 2, 0, i_r(V0, 0, 0, 0x21), (u32)RA << 21 | 8, 0};
        for (u32 i = 0; i < sizeof code / 4; ++i) poke32(kCode + 4 * i, code[i]);
        for (u32 n = 0; n < 0x60; ++n) {
            poke32(kBase + 4 * n, 1);
            poke32(kBase + 0x400 + 4 * n, 0x7FFFFFFFu);
        }
        poke32(kBase + 0x1FC, 0);
        for (u32 n : {0x07u, 0x20u, 0x4Du, 0x4Eu, 0x4Fu, 0x50u, 0x58u}) poke32(0x800049CCu + 4 * n, kCode);
        poke32(kBase + 4 * 0x58, 0);
    }
    void result(u32 fn, u32 v) { poke32(kBase + 4 * fn, v); }
    void refuse(u32 fn, u32 frame) { poke32(kBase + 0x400 + 4 * fn, frame); }
    std::vector<Call> log(u32 fn = 0) const {
        std::vector<Call> out;
        for (u32 i = 0; i < ram32(kBase + 0x1FC); ++i) {
            const u32 e = kBase + 0x1000 + 16 * i;
            const Call c{ram32(e), ram32(e + 4), ram32(e + 8), ram32(e + 12)};
            if (fn == 0 || c.fn == fn) out.push_back(c);
        }
        return out;
    }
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
        size_t seen = 0;
        for (int round = 0; round < 200; ++round) {
            const std::vector<Call> all = log();
            const Call* req = nullptr;
            for (; seen < all.size(); ++seen) {
                const Call& c = all[seen];
                const bool frame_req = c.fn == 0x4E || c.fn == 0x4F;
                if ((frame_req || c.fn == 0x4D) && ram32(kBase + 4 * c.fn) != 0 &&
                    !(frame_req && ram32(kBase + 0x400 + 4 * c.fn) == c.a1))
                    req = &all[seen];
            }
            if (req == nullptr) break;
            const u32 p = req->a0 / 16;
            if (req->fn == 0x4F) {
                reads.push_back(req->a1);
                for (u32 i = 0; i < 128; ++i) poke_bytes(req->a2 + i, {(*cards[p])[req->a1 * 128 + i]});
            } else if (req->fn == 0x4E) {
                for (u32 i = 0; i < 128; ++i) (*cards[p])[req->a1 * 128 + i] = ram8(req->a2 + i);
            }
            result(0x58, req->a0);
            kernel_call(0xA0, 0xA7);
        }
        return reads;
    }
    void set_entry(u32 p, u32 e, u32 state, s32 size, s32 link, u8 name0 = 'F') {
        const u32 a = 0x80004E28u + 0x1E0 * p + 32 * e;
        for (u32 i = 0; i < 32; i += 4) poke32(a + i, 0);
        poke32(a, state);
        poke32(a + 4, (u32)size);
        poke32(a + 8, (u32)(u16)link | (u32)name0 << 16);
    }
    u32 entry_word(u32 p, u32 e, u32 off) const { return ram32(0x80004E28u + 0x1E0 * p + 32 * e + off); }
    s32 link_of(u32 p, u32 e) const { return (s16)(entry_word(p, e, 8) & 0xFFFF); }
};

TEST_F(CardFs, ChecksumsAndSelectors) {
    for (u32 i = 0; i < 128; i += 4) poke32(kFrame + i, 0);
    run(0xBFC0039Cu, kFrame);
    EXPECT_EQ(ram8(kFrame + 127), 0u);
    EXPECT_EQ(run(0xBFC003C4u, kFrame), 1u);
    poke_bytes(kFrame, {0x4D, 0x43});
    run(0xBFC0039Cu, kFrame);
    EXPECT_EQ(ram8(kFrame + 127), 0x0Eu);
    EXPECT_EQ(run(0xBFC003C4u, kFrame), 1u);
    for (u32 at : {0u, 64u, 126u, 127u}) {
        const u8 old = ram8(kFrame + at);
        poke_bytes(kFrame + at, {(u8)(old ^ 0x10)});
        EXPECT_EQ(run(0xBFC003C4u, kFrame), 0u) << at;
        poke_bytes(kFrame + at, {old});
    }
    struct Case {
        u32 mark, first, second;
    };
    for (const Case& c : {Case{0x52, 0, 1}, Case{0x51, 1, 0}, Case{0, 1, 1}, Case{0x152, 1, 1}}) {
        EXPECT_EQ(run(0xBFC00514u, c.mark), c.first) << c.mark;
        EXPECT_EQ(run(0xBFC00520u, c.mark), c.second) << c.mark;
    }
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

    for (u32 j = 0; j < 20; ++j) poke32(0x80004C88u + 4 * j, 0xFFFFFFFFu);
    poke32(0x80004C88u + 4, 300);
    poke32(0x80004C88u + 12, 300);
    for (u32 j = 0; j < 20; ++j) poke32(0x80004CD8u + 4 * j, j == 5 ? 67u : 0xFFFFFFFEu);
    EXPECT_EQ(run(0xBFC025ECu, 0, 300), 37u);
    EXPECT_EQ((s32)run(0xBFC025ECu, 0, 301), -1);
    EXPECT_EQ(run(0xBFC025ECu, 0, 0xFFFFFFFFu), 36u);
    EXPECT_EQ(run(0xBFC025ECu, 1, 67), 41u);
    EXPECT_EQ((s32)run(0xBFC025ECu, 1, 0xFFFFFFFFu), -1);
    EXPECT_EQ((s32)run(0xBFC025ECu, 2, 300), -1);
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
    EXPECT_EQ(run(0xBFC003F8u, 2, 0), 0u);
    EXPECT_EQ(run(0xBFC003F8u, 0, 15), 0u);
}

TEST_F(CardFs, WaitsAndRequestReset) {
    struct Case {
        u32 words[5];
        u32 yes_no, number;
    };
    for (const Case& c : {Case{{1, 0, 1, 0, 0}, 1, 0}, Case{{0, 0, 1, 1, 0}, 0, 2}, Case{{0, 1, 0, 0, 0}, 0, 1},
                          Case{{0, 0, 0, 1, 0}, 0, 3}, Case{{0, 0, 0, 0, 1}, 0, 4}}) {
        for (u32 pass = 0; pass < 2; ++pass) {
            poke32(0x80000000u + kOk, c.words[0]);
            for (u32 k = 0; k < 4; ++k) poke32(0x80000000u + kFlags + 4 * k, c.words[k + 1]);
            poke32(kBase + 0x1FC, 0);
            EXPECT_EQ(run(pass == 0 ? 0xBFC07604u : 0xBFC0767Cu), pass == 0 ? c.yes_no : c.number);
            EXPECT_EQ(ram32(kOk), 0u);
            for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ram32(kFlags + 4 * k), 0u);
            const std::vector<Call> undo = log(0x20);
            ASSERT_EQ(undo.size(), 4u);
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
    for (const Case& c : {Case{0xA8, 0, 0x8000, 0x10, 5, 2, true, 1}, Case{0xA9, 1, 0x0100, 0x10, 5, 0, false, 0},
                          Case{0xAA, 2, 0x2000, 0x0F, 3, 6, true, 0}, Case{0xA8, 0, 0x8000, 0x20, 5, 6, false, 0},
                          Case{0xA9, 1, 0x0100, 0xFFFFFFFFu, 5, 6, false, 0}}) {
        for (u32 k = 0; k < 4; ++k) poke32(0x80000000u + kFlags + 4 * k, 0);
        poke32(0x80000000u + kState, c.state0);
        poke32(0x80000000u + kState + 4, c.state1);
        poke32(0x80000000u + kPhase + 4 * c.finished, 2);
        poke32(0x80000000u + kIndex + 4 * c.finished, 7);
        poke32(kBase + 0x1FC, 0);
        result(0x58, c.port);
        result(0x07, 0x77);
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
    EXPECT_EQ(log(0x4F)[0].a2, 0x4DA8u);
    EXPECT_EQ(ram32(kState + 4), 4u);
    EXPECT_EQ(ram32(kPhase + 4), 1u);
    // A second start on the busy port is refused; the running load keeps on.
    EXPECT_EQ(kernel_call(0xA0, 0xAC, 0x10), 0u);
    EXPECT_EQ(log(0x4F).size(), 1u);
    EXPECT_EQ(ram32(kState + 4), 4u);
    refuse(0x4F, 0);
    EXPECT_EQ(kernel_call(0xA0, 0xAC, 0x00), 0u);
    EXPECT_EQ(ram32(kState), 0u);
    EXPECT_EQ(ram32(kPhase), 0u);
    EXPECT_EQ(kernel_call(0xA0, 0xAC, 0x25), 0u);

    poke32(kFcb + 4, 0x10);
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
        if (c.damage == 3) {
            EXPECT_EQ(ram32(kFlags), 1u);
        }
        // Repaired cache: files kept, the stray and unreachable entries free.
        EXPECT_EQ(entry_word(0, 0, 0), 0x51u) << c.what;
        EXPECT_EQ(link_of(0, 0), 3);
        EXPECT_EQ(entry_word(0, 3, 0), 0x53u);
        EXPECT_EQ(entry_word(0, 6, 0), 0xA0u);
        EXPECT_EQ(ram8(0x80004E28u + 6 * 32 + 10), 'S');  // name kept
        EXPECT_EQ(entry_word(0, 8, 0), 0x51u);
        EXPECT_EQ(entry_word(0, 9, 0), 0x52u);
        EXPECT_EQ(entry_word(0, 10, 0), 0xA0u);
        if (c.damage == 1) {
            EXPECT_EQ(entry_word(0, 4, 0), 0xA0u);
            EXPECT_EQ(entry_word(0, 4, 4), 0u);
            EXPECT_EQ(link_of(0, 4), -1);
            EXPECT_EQ(ram8(0x80004E28u + 4 * 32 + 10), 0u);
        } else {
            EXPECT_EQ(entry_word(0, 4, 0), 0x51u);
        }
        const u32 word2 = c.damage == 3 ? 0xFFFFFFFFu : 300u;
        EXPECT_EQ(ram32(0x4C88 + 8), word2) << c.what;
        EXPECT_EQ(ram32(0x4C88 + 16), 0xFFFFFFFFu) << c.what;
    }
}

TEST_F(CardFs, TransferContinuation) {
    using card_image::Image;
    Image card = card_image::formatted();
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
    poke32(kFcb + 0x28, 3);
    poke32(0x80000000u + kState, 2);
    poke32(0x80004BACu, kFcb);
    poke32(0x80004BB4u, kBuf);
    poke32(0x80004BC4u, 3);
    poke32(0x80004BCCu, 2);
    result(0x58, 0);
    kernel_call(0xA0, 0xA7);  // frame 2 ended
    std::vector<u32> reads = pump(cards);
    EXPECT_EQ(reads, (std::vector<u32>{41, 68}));
    EXPECT_EQ(ram8(kBuf + 128), 41u);
    EXPECT_EQ(ram8(kBuf + 256), 68u);
    EXPECT_EQ(ram32(kFcb + 0x10), 640u);
    EXPECT_EQ(ram32(kState), 0u);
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
