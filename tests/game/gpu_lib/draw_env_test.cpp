// Draw environment on the harness: the packet builder, the driver's enqueue
// slot and the trace routine played and recorded (the enqueue also keeps the
// 64 bytes it is handed), the byte copy run translated. Each case is
// re-entered at every block end.
#include <sstream>

#include "game_dispatch.h"
#include "harness/game_machine.h"

namespace game_test {
namespace {

// Plays the two routines that put a 92-byte draw environment record and the one that reads the
// installed copy back. start() rebuilds the machine, the record and the destination. The test then
// runs one put and compares registers, guest memory and the ordered call list. Setup and run are
// passed on as lambdas so that every_block_end can repeat the same case, with state() flattening
// the outcome into one string. The fixture's call list and handed bytes describe the latest run
// only, so they are checked before that repetition.
constexpr u32 kPut = 0x8002B288u, kPutLinked = 0x8002B348u, kGet = 0x8002B420u, kBuilder = 0x8002BC68u;
constexpr u32 kEnqueue = 0x8002C9A0u, kSendList = 0x8002C904u, kTrace = 0x80180000u;
constexpr u32 kLevel = 0x800742A2u, kTraceRoutine = 0x8007429Cu, kDrawEnv = 0x800742B0u;
constexpr u32 kRec = 0x80100000u, kOut = 0x80100100u;

class DrawEnv : public GameMachine {
protected:
    std::vector<u8> handed;  // the 64 bytes the enqueue received
    // The level goes to the trace level byte and fill to byte 0x18 of the record, which selects
    // the packet length. The other record bytes are 0x30 + i, at most 0x8B, so each one is
    // distinct and none equals the 0xFF of the destination: a skipped or shifted copy shows.
    void start(u32 level, u32 fill) {
        reset_game();
        handed.clear();
        play(kBuilder, [this](GameMachine&) {
            // Count byte 6 or 9 by fill_enable; the link left as it is.
            const u32 p = ctx.gpr[4], rec = ctx.gpr[5];
            // Nine words after the tag end at 0x1C + 4 + 36 = 0x44, which is why Puts expects the
            // bytes from 0x44 on to stay as they were.
            const u32 n = ram8(rec + 0x18) ? 9 : 6;
            poke32(p, (ram32(p) & 0xFFFFFFu) | n << 24);
            for (u32 i = 0; i < n; ++i) poke32(p + 4 + 4 * i, 0xE0000000u + i);
        });
        // Copied at the moment of the call, so a link written only after the enqueue would not be
        // in it. 0x1C + 64 = 92: the 64 bytes run to the end of the record.
        play(kEnqueue, [this](GameMachine&) { handed = bytes_at(ctx.gpr[5], 64); });
        play(kTrace, [](GameMachine&) {});
        // The trace routine is reached through this pointer in guest memory, so the played address
        // has to be stored here as well.
        poke32(kTraceRoutine, kTrace);
        poke_bytes(kLevel, {(u8)level});
        std::vector<u8> rec(92);
        for (u32 i = 0; i < 92; ++i) rec[i] = (u8)(0x30 + i);
        // Replaces the pattern's 0x48, which would otherwise turn the fill on in every case.
        rec[0x18] = (u8)fill;
        put_bytes(kRec, rec);
        put_bytes(kDrawEnv, std::vector<u8>(92, 0xFF));
        calls.clear();
    }
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s3=" << ctx.gpr[16] << "," << ctx.gpr[17]
          << "," << ctx.gpr[18] << "," << ctx.gpr[19] << " rec=";
        for (u8 b : bytes_at(kRec, 92)) s << (int)b << ",";
        s << " env=";
        for (u8 b : bytes_at(kDrawEnv, 92)) s << (int)b << ",";
        s << " calls=";
        for (const GuestCall& c : calls) s << c.callee << "(" << c.a[0] << "," << c.a[1] << "," << c.a[2] << "," << c.a[3] << "),";
        return s.str();
    }
};

TEST_F(DrawEnv, Puts) {
    struct Case {
        const char* what;
        bool linked;
        u32 level, fill, link;
        u32 count;
    };
    const Case cases[] = {
        {"put, fill off, level 0", false, 0, 0, 0, 6},
        {"put, fill on, level 2", false, 2, 1, 0, 9},
        {"put, level 1: no trace", false, 1, 0x80, 0, 9},
        {"linked put, level 1", true, 1, 0, 0x80012340u, 6},
        {"linked put, fill on, level 3", true, 3, 1, 0x80012340u, 9},
    };
    for (const Case& c : cases) {
        // The tail is read from a freshly built record before any put runs; setup() below then
        // builds the same record again.
        const std::vector<u8> tail_before = [&] {
            start(c.level, c.fill);
            return bytes_at(kRec + 0x44, 0x18);
        }();
        auto setup = [&] { start(c.level, c.fill); };
        auto go = [&] {
            if (c.linked)
                run(kPutLinked, {c.link, kRec});
            else
                run(kPut, {kRec});
        };
        setup();
        go();
        // Only the low 24 bits of an address fit beside the count: link 0x80012340 with six words
        // gives the tag 0x06012340. The plain put ends the list with 0xFFFFFF, so nine words give
        // 0x09FFFFFF.
        const u32 link = c.linked ? c.link & 0xFFFFFFu : 0xFFFFFFu;
        EXPECT_EQ(ram32(kRec + 0x1C), c.count << 24 | link) << c.what;
        EXPECT_EQ(v0(), c.linked ? kDrawEnv : kRec) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        EXPECT_EQ(bytes_at(kRec + 0x44, 0x18), tail_before) << c.what << ": bytes 0x44-0x5B untouched";
        // The record is read back after the put, so the copy must already contain the built packet
        // and its final link.
        EXPECT_EQ(bytes_at(kDrawEnv, 92), bytes_at(kRec, 92)) << c.what << ": the copy";
        EXPECT_EQ(handed, bytes_at(kRec + 0x1C, 64)) << c.what << ": handed over linked";
        std::vector<GuestCall> want;
        if (c.level >= 2) {
            GuestCall t{kTrace, {c.linked ? 0x8007B1D4u : 0x8007B1BCu, c.linked ? c.link : kRec, 0, 0}, {}};
            want.push_back(t);
        }
        want.push_back(GuestCall{kBuilder, {kRec + 0x1C, kRec, 0, 0}, {}});
        want.push_back(GuestCall{kEnqueue, {kSendList, kRec + 0x1C, 64, 0}, {}});
        // Stops the test before the loop could index past the end of the list.
        ASSERT_GE(calls.size(), want.size()) << c.what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(calls[i].callee, want[i].callee) << c.what << " call " << i;
            // Only registers that carry an argument are compared; the rest hold leftovers. The
            // linked put's trace has a third one, the record, which the next lines supply because
            // want holds 0 there.
            const u32 args = want[i].callee == kTrace ? (c.linked ? 3 : 2) : (want[i].callee == kBuilder ? 2 : 4);
            for (u32 k = 0; k < args; ++k) {
                const u32 w = want[i].callee == kTrace && k == 2 ? kRec : want[i].a[k];
                EXPECT_EQ(calls[i].a[k], w) << c.what << " call " << i << " a" << k;
            }
        }
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(DrawEnv, Get) {
    // Before any put: the reset's 0xFF bytes; after one: the record put; to 0:
    // nothing copied and 0.
    start(0, 0);
    put_bytes(kOut, std::vector<u8>(92, 0x11));
    EXPECT_EQ(run(kGet, {kOut}), kOut);
    EXPECT_EQ(bytes_at(kOut, 92), std::vector<u8>(92, 0xFF));
    run(kPut, {kRec});
    // Four bytes more than a record are marked, so that byte 92 tells whether the copy ran too
    // far.
    auto setup = [&] { put_bytes(kOut, std::vector<u8>(96, 0x11)); };
    auto go = [&] { run(kGet, {kOut}); };
    setup();
    go();
    EXPECT_EQ(v0(), kOut);
    EXPECT_EQ(bytes_at(kOut, 92), bytes_at(kRec, 92));
    EXPECT_EQ(ram8(kOut + 92), 0x11u) << "92 bytes only";
    every_block_end("get", setup, go, [&] { return state() + " out=" + std::to_string(ram32(kOut + 0x1C)); });
    EXPECT_EQ(run(kGet, {0}), 0u);
}

TEST_F(DrawEnv, FrameReleaseEntryRunsOnIntoTheLinkedPut) {
    start(0, 0);
    // This entry lies 4 bytes before the linked put and first releases a 32-byte frame, so sp
    // starts 32 lower. It rises to 0x801FFF00, then the put opens its own 40 bytes and leaves
    // 0x801FFED8.
    ctx.gpr[29] = 0x801FFF00u - 32;
    ctx.gpr[4] = 0x80055550u;
    ctx.gpr[5] = kRec;
    ctx.gpr[31] = 0;
    ctx.pc = 0;
    // Called directly instead of through run(), so control returns at the first guest call with pc
    // naming the callee. Level 0 matters here: a trace would come before the builder.
    func_8002B344(&ctx);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u - 40) << "sp + 32, then the linked put's frame";
    EXPECT_EQ(ctx.pc, kBuilder) << "left for the packet builder";
    EXPECT_EQ(ctx.gpr[19], 0x80055550u) << "s3 = the link";
    EXPECT_EQ(ctx.gpr[17], kRec + 0x1C);
}

}  // namespace
}  // namespace game_test
