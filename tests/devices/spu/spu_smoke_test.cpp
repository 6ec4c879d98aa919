/*
 * Renders ten frames of 768 cycles with no voice keyed and counts them.
 */
#include <gtest/gtest.h>

#include "devices/spu.h"
#include "spu_test_services.h"

TEST(SpuSmoke, InitAndRenderSilence) {
    spu_test::reset(1000);
    spu_write(0x1F801DAA, 0x8000);
    spu_test::cycles += 768 * 10;
    spu_catch_up();
    EXPECT_EQ(spu_output_available(), 10u);
}
