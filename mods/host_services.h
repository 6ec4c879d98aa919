// What the mod packages use of the host shell: the launch-timing scope that
// times each media preparer run.
#pragma once

#include "host/startup/launch_timing.h"
