// The demo disc through the program's start-up routine: the run records interrupt
// deliveries and DMA completions in the event ring with the ring's own kinds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bios/boot_e2e/demo_run.h"
#include "debug/server/event_ring.h"

using namespace demo_test;

namespace {

void dump_events() { event_ring_dump_file("events.json"); }

}  // namespace

TEST(DemoEvents, InterruptDeliveriesAndDmaCompletions) {
    const fs::path folder = work_folder("demo_events");
    const fs::path demo = ZENDREL_DEMO_DIR;
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            std::atexit(dump_events);
            run_demo(folder,
                     {"--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (demo / "game.toml").string(), "--disc",
                      (demo / "zendrel-demo.iso").string(), "--memcard-dir", (folder / "cards").string()},
                     600);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string events = read_text(folder / "events.json");
    ASSERT_FALSE(events.empty());
    EXPECT_NE(events.find("\"kind\":\"IRQ_DELIVER\""), std::string::npos);
    EXPECT_NE(events.find("\"kind\":\"DMA_DONE\""), std::string::npos);
    EXPECT_NE(events.find("\"kind\":\"DMA_KICK\""), std::string::npos);
    EXPECT_EQ(events.find("\"kind\":\"NONE\""), std::string::npos);  // no kind outside the list
}
