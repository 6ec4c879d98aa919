// Pad hotkey claims: only single-button hotkeys with their direct-shortcut bit
// are claimed, and a claimed button stays hidden from the game until released.
#include <gtest/gtest.h>

#include "host/frame/host_frame.h"
#include "host/services/pad_input_neighbours.h"
#include "host/startup/startup_settings.h"

TEST(HotkeyClaims, SingleButtonsWithTheirBitAreClaimedCombinationsNever) {
    const int32_t saved[4] = {g_hotkey_pad_rewind, g_hotkey_pad_save_state_menu, g_hotkey_pad_fast_forward,
                              g_hotkey_pad_fast_forward_toggle};
    const uint32_t saved_allowed = g_direct_shortcut_allowed;
    const bool saved_rewind = g_rewind_enabled;
    g_hotkey_pad_rewind = 1000 + (1 << 4);
    g_hotkey_pad_save_state_menu = 1000 + (1 << 9) + (1 << 10);  // a combination
    g_hotkey_pad_fast_forward = 1000 + (1 << 6);
    g_hotkey_pad_fast_forward_toggle = 12;                        // a key code, not a pad hotkey
    g_rewind_enabled = false;
    g_direct_shortcut_allowed = 0xF;
    EXPECT_EQ(hotkey_claim_mask(), 1u << 6);  // rewind off: not claimed
    g_rewind_enabled = true;
    EXPECT_EQ(hotkey_claim_mask(), (1u << 6) | (1u << 4));
    g_direct_shortcut_allowed = 0x1;
    EXPECT_EQ(hotkey_claim_mask(), 1u << 4);
    g_direct_shortcut_allowed = 0;
    EXPECT_EQ(hotkey_claim_mask(), 0u);

    g_hotkey_pad_rewind = saved[0];
    g_hotkey_pad_save_state_menu = saved[1];
    g_hotkey_pad_fast_forward = saved[2];
    g_hotkey_pad_fast_forward_toggle = saved[3];
    g_direct_shortcut_allowed = saved_allowed;
    g_rewind_enabled = saved_rewind;
}

TEST(HotkeyClaims, AClaimedButtonStaysHiddenUntilReleasedEvenWhenTheClaimEnds) {
    g_p1_claim_latched = 0;
    struct Step {
        uint32_t claim, held, want_claimed;
    };
    const Step steps[] = {
        {0x40, 0x00, 0x40},  // claimed, not held: hidden
        {0x40, 0x41, 0x40},  // held: latched; the other button reaches the game
        {0x00, 0x41, 0x40},  // the claim ends mid-press: still hidden
        {0x00, 0x01, 0x00},  // released: free again
        {0x00, 0x40, 0x00},  // pressed without a claim: the game has it
    };
    for (const Step& s : steps) {
        hotkey_claims_apply(s.claim, s.held);
        EXPECT_EQ(g_p1_claimed_buttons, s.want_claimed) << s.claim << " " << s.held;
    }
}
