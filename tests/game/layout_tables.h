// Every room's table of guest addresses, for the checks over the whole set.
#pragma once

#include <vector>

#include "cd_audio_tex/layout_table.h"
#include "debug_font/layout_table.h"
#include "geometry/layout_table.h"
#include "gpu_lib/layout_table.h"
#include "loop/layout_table.h"
#include "main/layout_table.h"
#include "prims/layout_table.h"
#include "sdk_cd/layout_table.h"
#include "sdk_cd_read/layout_table.h"
#include "sdk_libc/layout_table.h"
#include "sdk_start/layout_table.h"

namespace game_test {

// The game set has nineteen rooms; the checks over gaps are exact once all
// nineteen tables are listed here.
constexpr size_t kLayoutRooms = 19;

inline const std::vector<const LayoutTable*>& layout_tables() {
    static const std::vector<const LayoutTable*> tables = {
        &k_layout_sdk_start, &k_layout_sdk_libc, &k_layout_geometry,    &k_layout_debug_font,
        &k_layout_gpu_lib,   &k_layout_prims,    &k_layout_main,        &k_layout_loop,
        &k_layout_sdk_cd,    &k_layout_sdk_cd_read, &k_layout_cd_audio_tex,
    };
    return tables;
}

}  // namespace game_test
