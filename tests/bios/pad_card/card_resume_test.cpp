// Every card routine with loops or calls, left at each of its block ends (as
// when an interrupt or a thread switch is taken there) and re-entered through
// the dispatcher at the continuation's resume point, ends with the same
// driver words, buffer, registers and bytes on the wire as an uninterrupted
// run. The routines that run at interrupt time are called directly here, one
// call per acknowledge as the kernel's dispatch makes them, so that a block
// end can leave them outside an exception.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "card_machine.h"
#include "runtime/irq/interrupts.h"
#include "scripted_sio0.h"

namespace card_test {
namespace {

namespace ss = scripted_sio0;

// What A(A7h)-A(AAh) lead to here: the SIO0 verifier, a translated routine
// without arguments or side effects (interpreted guest code would poll a
// varying number of block ends from run to run).
constexpr u32 kReturn = 0x36D8u;

struct Whole {
    std::vector<u8> words, buffer, sent;
    std::vector<u32> v0;
};

class CardResume : public CardDriverMachine {
protected:
    // Runs `body` on a fresh machine with the driver initialised, leaving at
    // block end `leave_at` (0: never); returns the continuation left at.
    Whole run_left_at(const std::function<void(std::vector<u32>&)>& body, u32 leave_at) {
        reset();
        EXPECT_EQ(kernel_call(0xB0, 0x4A, 0), 0u);
        for (u32 n = 0xA7; n <= 0xAA; ++n) poke32(0x200 + 4 * n, kReturn);
        for (u32 i = 0; i < 128; ++i) poke_bytes(kBuffer + i, {(u8)(i * 3 + 1)});
        bios_test::g_block_ends = bios_test::BlockEnds{};
        bios_test::g_block_ends.leave_at = leave_at;
        Whole w;
        body(w.v0);
        for (u32 a = 0x4BFC; a < 0x4C68; ++a) w.words.push_back(ram8(a));
        for (u32 a = 0xAE94; a < 0xAF3E; ++a) w.words.push_back(ram8(a));
        w.buffer = buffer();
        w.sent = ss::g_sent;
        return w;
    }

    // A transfer driven as the interrupts drive it: the step driver once per
    // acknowledge, the fast data path once per data byte while it is on.
    void drive(const ss::Script& script, const Request& r, std::vector<u32>& v0,
               const std::function<void()>& at_fast_path = {}) {
        ss::load(script);
        ss::g_end_byte_at_once = true;
        const u32 p = r.port;
        poke32(0x4C10 + 4 * p, r.device);
        poke32(0x4C28 + 4 * p, r.buffer);
        poke32(0x4C18 + 4 * p, r.routine);
        poke32(0x4C08 + 4 * p, r.sector);
        poke_bytes(0x4C4C + p, {(u8)r.status});
        poke32(0x4C44, r.pardon);
        poke32(0x4C04, r.busy_wait);
        poke32(0x4C58, p);
        poke32(0x4C38, r.buffer);
        poke32(0x4C3C, 0x4C4C + p);
        poke32(0x4C34, 0x4C20 + 4 * p);
        const u32 tcb = ram32(ram32(0x108u));
        for (u32 n = 0; n < 40; ++n) {
            ctx.gpr[4] = 1;
            ctx.gpr[29] = 0x801FFF00u;
            call(0x3834);
            v0.push_back(ctx.gpr[2]);
            if (ram32(0x4C5C) == 0 && ram32(0x4C48) == 0) return;  // the transfer ended
            if (ram32(0x4C40) != 0 && at_fast_path) at_fast_path();
            for (u32 k = 0; k < 200 && ram32(0x4C40) != 0; ++k) {
                poke32(tcb + 0x88, 0);  // the fast path's return from the exception ends the call
                psx_irq_raise(7, 0);
                call(0x3554);
            }
        }
        ADD_FAILURE() << "the transfer did not end";
    }
    void TearDown() override { ss::g_end_byte_at_once = false; }
};

void expect_same(const Whole& a, const Whole& b) {
    EXPECT_EQ(a.words, b.words) << "driver words";
    EXPECT_EQ(a.buffer, b.buffer);
    EXPECT_EQ(a.sent, b.sent);
    EXPECT_EQ(a.v0, b.v0);
}

TEST_F(CardResume, RoutinesLeftAtEveryBlockEndEndAlike) {
    std::vector<u8> data(128);
    for (u32 i = 0; i < 128; ++i) data[i] = (u8)(0x40 + i);
    Request read;
    read.sector = 0x0102;
    read.busy_wait = 2;
    Request write = read;
    write.routine = kWrite;
    write.status = 4;
    Request info;
    info.routine = kInfo;
    info.status = 0;
    ss::Script bad_end = ss::read_script(0x0102, data, 0x00);
    bad_end.answers[ss::kReadEnd] = 0x4E;
    struct Scenario {
        const char* name;
        std::function<void(std::vector<u32>&)> body;
    };
    const Scenario scenarios[] = {
        {"read", [&, this](std::vector<u32>& v) { drive(ss::read_script(0x0102, data, 0), read, v); }},
        {"read of a new card",
         [&, this](std::vector<u32>& v) { drive(ss::read_script(0x0102, data, 0x08), read, v); }},
        {"read with a bad end byte", [&, this](std::vector<u32>& v) { drive(bad_end, read, v); }},
        {"write with a failing-card flag",
         [&, this](std::vector<u32>& v) { drive(ss::write_script(0x04), write, v); }},
        {"write of a new card",
         [&, this](std::vector<u32>& v) { drive(ss::write_script(0x08), write, v); }},
        {"information", [&, this](std::vector<u32>& v) { drive(ss::info_script(0x00), info, v); }},
        {"information of a failing card",
         [&, this](std::vector<u32>& v) { drive(ss::info_script(0x04), info, v); }},
        {"initialisation",
         [&, this](std::vector<u32>& v) {
             ctx.gpr[4] = 1;
             call(0x4278);
             v.push_back(ctx.gpr[2]);
         }},
        {"delay loop",
         [&, this](std::vector<u32>& v) {
             ctx.gpr[4] = 3;
             ctx.gpr[29] = 0x801FFF00u;
             call(0x2B20);
             v.push_back(ram32(0x801FFF00u));
         }},
        {"status wait",
         [&, this](std::vector<u32>& v) {
             poke_bytes(0x4C4D, {0x21});
             ctx.gpr[4] = 1;
             call(0x3524);
             v.push_back(ctx.gpr[2]);
         }},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        const auto& body = s.body;
        const Whole whole = run_left_at(body, 0);
        std::map<u32, u32> first;  // the first block end at each continuation in the card routines
        const auto continuations = bios_test::g_block_ends.continuations;
        for (size_t i = 0; i < continuations.size(); ++i) {
            const u32 c = continuations[i];
            if (((c >= 0x2B20u && c < 0x3A4Cu) || (c >= 0x4278u && c < 0x4358u)) && !first.count(c))
                first[c] = (u32)i + 1;
        }
        EXPECT_FALSE(first.empty());
        for (const auto& [continuation, count] : first) {
            SCOPED_TRACE(testing::Message() << "left at " << std::hex << continuation);
            const Whole left = run_left_at(body, count);
            EXPECT_EQ(bios_test::g_block_ends.left_at, continuation);
            expect_same(whole, left);
        }
    }
}

// Step 12 stores the last data byte through the request's buffer address,
// not through the fast data path's cursor.
TEST_F(CardResume, LastDataByteGoesToTheRequestsBufferWhereverTheCursorIs) {
    std::vector<u8> data(128);
    for (u32 i = 0; i < 128; ++i) data[i] = (u8)(0x90 ^ i);
    Request read;
    read.sector = 0x0044;
    std::vector<u32> v0;
    run_left_at([&](std::vector<u32>& v) {
        drive(ss::read_script(0x0044, data, 0), read, v, [this] { poke32(0x4C38, kBuffer + 0x400); });
    }, 0);
    EXPECT_EQ(ram8(kBuffer + 0x7F), data[127]);
    for (u32 i = 0; i < 127; ++i) EXPECT_EQ(ram8(kBuffer + 0x400 + i), data[i]) << i;
    EXPECT_EQ(ram8(kBuffer), 1) << "the buffer's first bytes keep their old values";
    EXPECT_EQ(ram8(0x4C4Cu), 1) << "the checksum still matches: success";
}

}  // namespace
}  // namespace card_test
