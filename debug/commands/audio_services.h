#pragma once
// What the audio trace shares with the host shell: the statistics record it fills
// (the host's frame diagnostics read the same record).
#include "host/services/frame_diag_neighbours.h"
