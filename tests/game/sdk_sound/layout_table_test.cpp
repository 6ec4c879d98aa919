// The room's guest addresses as its routines' descriptions give them, laid
// in the generated game set (see harness/layout_check.h).
#include "sdk_sound/layout_table.h"

namespace {

using namespace game_test;

TEST(SdkSoundLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check_layout(k_layout_sdk_sound), 368u);
}

}  // namespace
