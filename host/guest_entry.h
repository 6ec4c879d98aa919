// Pieces of the guest-entry phase that tests reach directly.
#pragma once

#include <cstdint>

// The environment variable's strtoul value (base 0) when set and not empty,
// else `fallback`.
uint32_t env_number_or(const char* name, uint32_t fallback);

// A comma-separated address list: empty pieces skipped, at most six taken.
int parse_parity_watch(const char* text, uint32_t out[6]);
