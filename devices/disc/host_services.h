// What the disc code uses of the host's path rules (kept below every product
// library, in platform/).
#pragma once

#include "platform/host_paths.h"
