// The room's guest addresses as its routines' descriptions give them, laid
// in the generated game set: rows, resume rows, code ranges, call sites,
// uncovered words and data.
#include "debug_font/layout_table.h"

namespace game_test {
namespace {

TEST(DebugFontLayout, TheDescribedAddressesAreLaidAsGiven) { EXPECT_GT(check_layout(k_layout_debug_font), 0u); }

}  // namespace
}  // namespace game_test
