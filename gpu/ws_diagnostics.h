// Widescreen diagnostics: the auto-UI grouping as a JSON fragment and the
// primitive census as CSV.
#pragma once

#include <cstdint>

// The fragment in buf (never more than size bytes, NUL included); the result
// is the length of the text in the buffer.
extern "C" int psx_ws_ui_groups_json(char* buf, int size);

int gpu_ws_census_set(int flag);
uint64_t gpu_ws_census_seq();
// Rows written; -1 when path is not a plain file name (written in the
// working folder) or the file cannot be opened; 0 when no census exists.
int gpu_ws_census_dump(uint32_t first_frame, uint32_t last_frame, const char* path);
