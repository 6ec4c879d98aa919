// The room's guest addresses as its routines' descriptions give them, laid
// in the generated game set (see harness/layout_check.h).
#include "entity_logic/layout_table.h"

namespace {

using namespace game_test;

TEST(EntityLogicLayoutTable, EveryGivenAddressMatchesTheGeneratedRows) {
    EXPECT_EQ(check_layout(k_layout_entity_logic), 192u);
}

}  // namespace
