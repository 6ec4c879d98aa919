// What the disc code uses of the host shell: its path rules.
#pragma once

#include "platform/host_paths.h"
