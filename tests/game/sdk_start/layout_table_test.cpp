// The room's guest addresses as its routines' descriptions give them, laid
// in the generated game set: rows, resume rows, code ranges, call sites,
// uncovered words and data.
#include "sdk_start/layout_table.h"

namespace game_test {
namespace {

TEST(SdkStartLayout, TheDescribedAddressesAreLaidAsGiven) { EXPECT_GT(check_layout(k_layout_sdk_start), 0u); }

}  // namespace
}  // namespace game_test
