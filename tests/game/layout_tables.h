// Every room's table of guest addresses, for the checks over the whole set.
#pragma once

#include <vector>

#include "cd_audio_tex/layout_table.h"
#include "debug_font/layout_table.h"
#include "draw_init/layout_table.h"
#include "effects/layout_table.h"
#include "entities/layout_table.h"
#include "entity_logic/layout_table.h"
#include "geometry/layout_table.h"
#include "gpu_lib/layout_table.h"
#include "loop/layout_table.h"
#include "main/layout_table.h"
#include "mesh/layout_table.h"
#include "pads_heap_sound/layout_table.h"
#include "prims/layout_table.h"
#include "sdk_cd/layout_table.h"
#include "sdk_cd_read/layout_table.h"
#include "sdk_libc/layout_table.h"
#include "sdk_pad/layout_table.h"
#include "sdk_sio/layout_table.h"
#include "sdk_sound/layout_table.h"
#include "sdk_spu/layout_table.h"
#include "sdk_start/layout_table.h"

namespace game_test {

// The game set has twenty-one rooms; the checks over gaps are exact once all
// twenty-one tables are listed here.
constexpr size_t kLayoutRooms = 21;

inline const std::vector<const LayoutTable*>& layout_tables() {
    static const std::vector<const LayoutTable*> tables = {
        &k_layout_sdk_start, &k_layout_sdk_libc, &k_layout_geometry,    &k_layout_debug_font,
        &k_layout_gpu_lib,   &k_layout_prims,    &k_layout_main,        &k_layout_loop,
        &k_layout_sdk_cd,    &k_layout_sdk_cd_read, &k_layout_cd_audio_tex, &k_layout_draw_init,
        &k_layout_mesh,      &k_layout_effects,  &k_layout_entities,    &k_layout_entity_logic,
        &k_layout_sdk_sound, &k_layout_sdk_spu,  &k_layout_sdk_pad,     &k_layout_sdk_sio,
        &k_layout_pads_heap_sound,
    };
    return tables;
}

}  // namespace game_test
