// The controller's next event as the devices' scheduler asks it: an interrupt
// that only waits for the guest's acknowledge is no event.
#include <gtest/gtest.h>

#include "devices/cdrom/cdrom.h"
#include "tests/devices/cdrom/cdrom_session.h"
#include "tests/devices/cdrom/cdrom_test_services.h"

using namespace cdrom_test;

namespace {

const std::string& image() {
    static const std::string path = write_raw_image("ev300", 300);
    return path;
}

}  // namespace

// Once presented, an interrupt only waits for the guest's acknowledge: no
// event of the controller lies ahead, until the acknowledge ends the wait.
TEST(CdromEvents, APresentedInterruptWaitingForItsAcknowledgeIsNoEvent) {
    fresh(image().c_str());
    EXPECT_EQ(cdrom_step_is_idle(), 1) << "nothing commanded";
    command(0x01);
    EXPECT_EQ(cdrom_presented_irq_waits(), 0) << "not presented yet";
    EXPECT_EQ(cdrom_step_is_idle(), 0) << "a command in flight";
    EXPECT_LE(cdrom_cycles_to_irq(255), 5000u) << "the presentation is an event";
    run_for(5000);
    ASSERT_EQ(irqs.size(), 1u);
    EXPECT_EQ(cdrom_presented_irq_waits(), 1);
    // The device service neither asks nor steps an idle drive: idle holds only
    // with no event ahead.
    EXPECT_EQ(cdrom_step_is_idle(), 1) << "waiting for the acknowledge";
    EXPECT_EQ(cdrom_cycles_to_irq(255), 0xFFFFFFFFu);
    run_for(20000);
    EXPECT_EQ(irqs.size(), 1u);
    ack();
    EXPECT_EQ(cdrom_presented_irq_waits(), 0);
    EXPECT_EQ(cdrom_step_is_idle(), 1) << "acknowledged";
    EXPECT_EQ(cdrom_cycles_to_irq(255), 0xFFFFFFFFu) << "acknowledged: nothing owed";
}
