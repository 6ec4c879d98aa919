// One guest program run on the interpreter's three paths (the general path,
// the fast path word by word and decoded blocks) from the same start, and the
// machines they leave compared with the general path's.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "interp_env.h"
#include "machine_snapshot.h"
#include "test_doubles.h"
#include "runtime/dispatch/code_sites.h"
#include "runtime/interp/interp_run.h"

namespace interp_test {

enum Path { GENERAL, WORDS, BLOCKS };
inline const char* const kPathName[] = {"general path", "fast path word by word", "decoded blocks"};

struct PathRun {
    Machine m;
    u32 cop0[4];  // BadVAddr, SR, Cause, EPC
    std::vector<u32> check_resume;
};

class PathRunTest : public InterpTest {
protected:
    void TearDown() override {
        g_psx_draw_distance_clamp_live = 0;
        g_interp_decoded_blocks = 1;
    }

    // Runs from entry until the code returns to 0 (or an exception vector is
    // reached with the check double's continuation) on one path, the device
    // deadline at the given distance so that services happen along the way.
    // The instruction cache is left as the caller has it.
    PathRun run(Path path, u32 entry, u64 deadline) {
        g_psx_draw_distance_clamp_live = path == GENERAL ? 1 : 0;  // (the general executor only)
        g_interp_decoded_blocks = path == BLOCKS ? 1 : 0;
        psx_next_service_cycle = psx_cycle_count + deadline;
        dirty_ram_irq_ambient_resync_after_restore();  // the pumps' phase starts afresh
        const u64 insns0 = g_dirty_ram_insns_run, blocks0 = g_dirty_ram_blocks_run;
        ctx.gpr[29] = 0x801FFF00u;
        ctx.gpr[31] = 0;
        ctx.pc = entry;
        psx_scheduler_run(&ctx);
        g_psx_draw_distance_clamp_live = 0;
        g_interp_decoded_blocks = 1;
        PathRun r;
        r.m = snapshot(ctx, insns0, blocks0);
        r.cop0[0] = ctx.cop0[8];
        r.cop0[1] = ctx.cop0[PSX_COP0_SR];
        r.cop0[2] = ctx.cop0[PSX_COP0_CAUSE];
        r.cop0[3] = ctx.cop0[PSX_COP0_EPC];
        r.check_resume = g_doubles.check_resume;
        return r;
    }

    // The program on all three paths, each from a reset machine that
    // `prepare` sets up and an empty instruction cache; the runs are compared
    // with the general path's.
    template <class Prepare>
    std::vector<PathRun> run_all(u32 entry, u64 deadline, Prepare prepare) {
        std::vector<PathRun> runs;
        for (Path path : {GENERAL, WORDS, BLOCKS}) {
            reset_machine();
            g_doubles = Doubles{};
            prepare();
            psx_icache_reset();
            runs.push_back(run(path, entry, deadline));
        }
        for (size_t i = 1; i < runs.size(); ++i) {
            SCOPED_TRACE(kPathName[i]);
            expect_same(runs[0].m, runs[i].m);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(runs[0].cop0[k], runs[i].cop0[k]) << "Cop0 word " << k;
            EXPECT_EQ(runs[0].check_resume, runs[i].check_resume) << "interrupt checks";
        }
        return runs;
    }
};

}  // namespace interp_test
