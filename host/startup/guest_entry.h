// Pieces of the guest-entry phase that tests reach directly.
#pragma once

#include <cstdint>

// The environment variable's strtoul value (base 0) when set and not empty,
// else `fallback`.
uint32_t env_number_or(const char* name, uint32_t fallback);

// A comma-separated address list: empty items skipped, at most six taken.
int parse_parity_watch(const char* text, uint32_t out[6]);

struct PsxNetplayConfig;
// Completes the netplay configuration before the start: an input player other
// than 0 or 1 is replaced by a player that has an input source, two slots, and
// the guest cycle scale (when not 1) folded into the content fingerprint.
void complete_netplay_config(PsxNetplayConfig& np, bool player1_has_source, bool player2_has_source,
                             uint32_t cycle_scale);
