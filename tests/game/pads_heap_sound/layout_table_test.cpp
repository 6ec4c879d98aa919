// The room's guest addresses as its routines' descriptions give them, laid
// in the generated game set (see harness/layout_check.h).
#include "pads_heap_sound/layout_table.h"

namespace {

using namespace game_test;

TEST(PadsHeapSoundLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check_layout(k_layout_pads_heap_sound), 373u);
}

}  // namespace
