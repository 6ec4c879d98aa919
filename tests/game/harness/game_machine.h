// The machine the game's translated routines are tested on: the BIOS test
// machine (real memory map, built-in BIOS image, kernel installed, the core's
// dispatcher and run loop) with the stand-in game executable's text loaded at
// 0x80010000 and registered as the text guard's reference, so that the
// translated routines run through the dispatcher over the same bytes the
// stand-in disc carries. On top of it:
//   - a guest-call stepper: every guest call to a callee the test names is
//     recorded (callee, a0-a3, stack words from sp+16); the callee is either
//     played by the test (its v0 and memory effects) or run (its translation,
//     or whatever code is there);
//   - scripted MMIO: answers for device register reads, and a log of every
//     I/O register write with its width;
//   - a re-entry driver: runs a case once, then once for every block end k,
//     leaving the routine at the k-th block-end poll and resuming it at the
//     continuation address, and compares the results.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bios/bios_machine.h"
#include "harness/layout_check.h"

namespace game_test {

using bios_test::BiosMachine;

// One guest call seen by the stepper.
struct GuestCall {
    u32 callee;    // KSEG0 address called
    u32 a[4];      // a0-a3 at the call
    u32 stack[4];  // the words at sp+16 .. sp+31 (stack arguments)
    bool operator==(const GuestCall&) const = default;
};

// An I/O register write: address, value and width in bits.
struct IoWrite {
    u32 address, value, bits;
    bool operator==(const IoWrite&) const = default;
};

// What the scripted MMIO answers and saw. A read of an address with queued
// answers takes the first (the last one stays for further reads); others read 0.
struct MmioScript {
    std::map<u32, std::deque<u32>> answers;
    std::vector<IoWrite> writes;  // 0x1F801000-0x1F802FFF, in order
    u32 read(u32 address);
};
extern MmioScript g_mmio;

// The stand-in executable as the build wrote it (build/standin/MAIN.EXE).
const std::vector<u8>& standin_exe();

class GameMachine : public BiosMachine {
public:
    using Play = std::function<void(GameMachine&)>;
    std::vector<GuestCall> calls;  // the stepper's record, in order
    // Each watched callee's entry with the return address it was given (kept
    // when a test clears calls; emptied by reset_game).
    std::vector<EnteredCall> entered;

protected:
    void SetUp() override;
    void TearDown() override;
    // Fresh machine with the stand-in text loaded and registered, the
    // executable's zero-initialised data cleared, the stepper and script empty.
    void reset_game();

    // Stepper: a callee the test plays (the function sets v0 and memory; the
    // call returns to ra) or lets run; both are recorded.
    void play(u32 callee, Play fn);
    void let_run(u32 callee);

    // Runs the routine at entry with the registers given (a0-a3, and stack
    // words stored from sp+16); ra = 0 ends the run. Returns v0.
    u32 run(u32 entry, std::vector<u32> args = {}, std::vector<u32> stack = {});

    // Re-entry driver: setup() prepares a case, go() runs it, result() reads
    // what the case produced. The case runs once straight, then once for
    // every block end k of that run, left at the k-th block end and resumed;
    // each result must equal the first. Returns the number of block ends.
    u32 every_block_end(const std::string& what, const std::function<void()>& setup,
                        const std::function<void()>& go, const std::function<std::string()>& result);

    // Guest memory helpers.
    void put_bytes(u32 a, const std::vector<u8>& bytes) { poke_bytes(a, bytes); }
    std::vector<u8> bytes_at(u32 a, u32 n) const;
    std::string text_at(u32 a) const;  // up to the first zero byte (at most 4096 bytes)
    u32 v0() const { return ctx.gpr[2]; }
};

}  // namespace game_test
