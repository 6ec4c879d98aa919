// The room's guest addresses as its routines' descriptions give them, laid
// in the generated game set (see harness/layout_check.h).
#include "entities/layout_table.h"

namespace {

using namespace game_test;

TEST(EntitiesLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check_layout(k_layout_entities), 184u);
}

}  // namespace
