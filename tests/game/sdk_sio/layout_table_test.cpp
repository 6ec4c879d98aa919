// The room's guest addresses as its routines' descriptions give them, laid
// in the generated game set (see harness/layout_check.h).
#include "sdk_sio/layout_table.h"

namespace {

using namespace game_test;

TEST(SdkSioLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check_layout(k_layout_sdk_sio), 207u);
}

}  // namespace
