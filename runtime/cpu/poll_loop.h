// Polling loops of translated code run in bulk, with the effect of running
// them one iteration at a time.
//
// A loop that waits for an interrupt handler to change a word (the vertical-
// blank wait) spends most of the guest's time turning over. Between two device
// deadlines nothing it reads can change: no device is stepped, no interrupt is
// raised, and the loop's own stores go to one word. Such a loop calls
// psx_poll_loop_ahead at its head with a test of how many iterations its own
// exit tests allow; the answer n is the number of whole iterations whose effects
// were just made at once, after which the loop's code runs on as usual (so the
// iteration that reaches the deadline, the exit or the host poll is an
// ordinary one). n is 0 until the head has seen two whole ordinary iterations
// in a row that each took exactly the loop's declared polls and stores, began
// with every instruction fetch a cache hit, ended with the load scoreboard as
// it began, and took the same guest cycles: that is then the cost of each
// iteration run in bulk (each one starts from the same state). Any other
// change seen at the head (an interrupt delivered, the scoreboard moved, the
// host poll's turn) starts the observation again.
//
// Bulk n iterations: the guest clock moves by n times the cost, staying short
// of the device deadline; the interrupt polls' counts move by n times the
// polls, short of the host poll; the guest store count by n times the stores.
// The loop's register and memory values are the caller's part (its word store
// through psx_ram_word_store_run). Nothing runs in bulk while anything that
// watches single instructions or stores is on: precise geometry, precise
// slices, lockstep, data shards, conservative stepping, the cycle scale, idle
// skip, frozen time, an instruction fetch that misses the cache.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

extern int g_psx_poll_loop_bulk;        // 1 (the default): loops run in bulk where they can
extern u64 g_psx_poll_loop_bulk_turns;  // iterations run in bulk so far

}  // extern "C"

// What one iteration of a loop is: its blocks (start address and instruction
// count, for the fetches they report), its interrupt polls (block ends) and
// its stores; the pc its last store records.
struct PsxPollLoopShape {
    struct Block {
        u32 address, count;
    };
    const Block* blocks;
    u32 block_count;
    u32 polls;
    u32 stores;
    u32 store_pc;
};

// The head's record of one loop invocation (a host local of the translated
// function: it holds only within one run of the loop).
struct PsxPollLoop {
    u8 stall[33];
    u8 stall_cur, load_prev, load_pending;
    u32 load_latency;
    u64 cycle, fast_checks, stores;
    u32 maintenance;
    u32 learned;     // guest cycles of the last ordinary iteration seen whole; 0 for none
    u32 cost;        // the cost of an iteration once two in a row agreed; 0 until then
    u8 seen;         // a head state is recorded
    u8 fetch_hits;   // the loop's fetches all hit the cache at the recorded head
};

inline void psx_poll_loop_begin(PsxPollLoop* loop) {
    loop->seen = 0;
    loop->learned = 0;
    loop->cost = 0;
}

// At the loop head: how many whole iterations were run in bulk just now (0:
// none; run the iteration as usual). turns_allowed gives the most the loop's
// own tests allow from here; it is asked only when a bulk run may be made.
u32 psx_poll_loop_ahead(CPUState* ctx, PsxPollLoop* loop, const PsxPollLoopShape& shape,
                        u32 (*turns_allowed)(CPUState*));

// A polling loop that reads device registers: one whose turn leaves its
// function, calling other routines through the dispatcher (the BIOS's
// vertical-blank wait with its idle work), keeps its head's record static,
// since the function is entered again after every call; one whose turn stays
// in its function (the pad acknowledge wait) keeps it local. n turns are run
// in bulk once two ordinary turns in a row took the same guest cycles, each
// with exactly the shape's dispatches (every one a table hit whose recent-dispatch record
// repeats the turn before's, cost cycles later), polls, stores and device
// accesses, and ended with the cache tags of the lines it fetches from, the
// registers outside the loop's own, the load scoreboard and the last store
// pc as they began: each further turn from there misses and hits the cache
// as the last one did and leaves it the same. The devices' last sync in a
// turn came at the same point of it each time (its last device read).
//
// Bulk n turns: the guest clock moves as n turns move it, staying short of
// the devices' next event and the cycle sampler's next sample (asked without
// effect), and so of any deadline: no sync but the reads' would have come;
// the devices are synced once, at the last turn's last read (a quiet span
// stepped at once leaves them as its parts stepped one by one); the counts
// of polls, stores, device accesses and table hits move by n turns; the
// recent-dispatch ring gets the last turns' records. The reads' own effects
// and the registers the loop changes are the caller's part (apply, called
// with the devices synced at the last read and the clock still there).
struct PsxPollTurnsShape {
    const PsxPollLoopShape::Block* blocks;
    u32 block_count;
    u32 kept_gprs;   // registers a turn leaves as it found them (bit n: register n)
    u32 dispatches;  // per turn, each a hit in the BIOS tables
    u32 polls;
    u32 stores;      // each a plain RAM store of the value the word holds
    u32 mmio;        // device-register accesses
    u32 store_pc;    // the pc the turn's last store records (none for a turn without stores)
};

constexpr u32 PSX_POLL_TURN_TAGS = 128;  // cache tags of up to 32 lines

struct PsxPollTurns {
    u64 cycle, synced, fast_checks, stores, mmio, hits, dispatches;
    u32 maintenance;
    u32 gpr[32], hi, lo;
    u8 stall[33];
    u8 stall_cur, load_prev, load_pending;
    u32 load_latency;
    u32 learned, learned_sync;  // cycles and last-sync point of the last whole turn seen; 0 for none
    u32 cost, sync_at;          // the same once two turns in a row agreed; 0 until then
    u8 seen;
    u8 tags_kept;  // tags holds the cache tags of the turn's lines
    u32 tags[PSX_POLL_TURN_TAGS];
};

// The loop's own part. turns_allowed: the most turns its own exit tests allow
// when turn k (from 1) has its last read sync_ahead + (k - 1) * cost cycles
// after the devices' synced cycle. apply: the effects of n turns that are
// the loop's own (its reads' device effects and the registers it changes).
struct PsxPollTurnsLoop {
    u32 (*turns_allowed)(CPUState*, u64 sync_ahead, u32 cost);
    void (*apply)(CPUState*, u32 n);
};

// At the loop head: how many whole turns were run in bulk just now (0: none;
// run the turn as usual).
u32 psx_poll_turns_ahead(CPUState* ctx, PsxPollTurns* turns, const PsxPollTurnsShape& shape,
                         const PsxPollTurnsLoop& loop);
