// Stand-in for the linked-list UI prepass until it is built: the prepass
// records no item (so the automatic UI transforms find nothing listed) and the
// header check of the walk has nothing to compare.
#include "gpu/ws_prims.h"

__attribute__((weak)) void gpu_ws_prepass_linked_list(uint32_t) {}
__attribute__((weak)) void gpu_ws_validate_linked_list_header(uint32_t, uint32_t) {}
