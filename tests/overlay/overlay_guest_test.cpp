// The whole road on the real core: a cross-compiled guest program copies a
// routine into RAM and calls it; a published module serves those calls
// natively until the guest rewrites the routine.
#include "overlay_env.h"

namespace overlay_test {
namespace {

class OverlayGuest : public OverlayCache {
protected:
    std::vector<u32> results() const {
        std::vector<u32> r;
        for (u32 i = 0; i < 110; ++i) r.push_back(ram32(0x801F0000u + 4 * i));
        return r;
    }
};

TEST_F(OverlayGuest, PublishedModuleServesTheRoutineUntilTheGuestRewritesIt) {
    in_own_process([&] {
        // The interpreter-only run.
        init();
        run(GUEST_PROGRAM_OVERLAY_ROUTINE_GUEST_EXE);
        const std::vector<u32> interpreted = results();
        for (u32 i = 0; i < 100; ++i) ASSERT_EQ(interpreted[i], i * 3 + 7) << i;
        for (u32 i = 0; i < 10; ++i) ASSERT_EQ(interpreted[100 + i], i * 5 + 7) << i;
        ASSERT_EQ(counters().native, 0u);

        // With the module published for the routine's bytes.
        reset();
        put_routine();
        const std::string so = tier_dir() + "/000A0000_00000000.so";
        build(so, {}, manifest_for({{kRoutine, {{kRoutine, 16}}}}));
        ASSERT_EQ(publish(so), 1) << overlay_loader_last_msg();
        run(GUEST_PROGRAM_OVERLAY_ROUTINE_GUEST_EXE);
        EXPECT_EQ(results(), interpreted);
        const OverlayDispatchCounters c = counters();
        EXPECT_EQ(c.native, 100u) << "interp " << c.interpreted << " calls " << c.native_calls << " inval "
                                  << c.invalidations << " rehash " << c.rehash << " fast " << c.gen_fast;
    }, [this] { TearDown(); });
}

}  // namespace
}  // namespace overlay_test
