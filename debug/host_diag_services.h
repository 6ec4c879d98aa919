#pragma once
// The host shell's records that the debug commands read: the launch timing ring, the
// software presentation's present ring and the load-transition ring.
#include "host/frame/load_acceleration.h"
#include "host/present/sw_present.h"
#include "host/startup/launch_timing.h"
