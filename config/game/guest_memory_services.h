// What the configuration uses of the guest machine core's memory map: the byte
// a guest load would see at a 32-bit guest address. The core sits on a floor
// above, so it comes through the configuration's guest view in trace/, which
// the core fills as it starts.
#pragma once

#include "trace/config_guest_view.h"
