// What the dynamic-resolution entries fill: the renderer's statistics records
// of the steps and the host ledger.
#pragma once

#include "renderer/effects/renderer_stats.h"
