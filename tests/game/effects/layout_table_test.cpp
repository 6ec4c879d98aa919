// The room's guest addresses as its routines' descriptions give them, laid
// in the generated game set (see harness/layout_check.h).
#include "effects/layout_table.h"

namespace {

using namespace game_test;

TEST(EffectsLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check_layout(k_layout_effects), 204u);
}

}  // namespace
