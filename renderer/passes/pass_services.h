// What the render passes ask of the host shell: the netplay, rewind,
// self-check and fast-forward queries, the frame-blending setters of the
// plug-in interface and the host frame counter; beyond those headers, the
// netplay entry points that shed and clear local views.
#pragma once

#include "trace/frame_counter.h"
#include "host/input/host_keys.h"
#include "host/menus/frontend_settings.h"
#include "host/netplay/netplay.h"

int psx_netplay_local_view_shed();
void psx_netplay_local_view_clear();
bool psx_selfcheck_resim_active();
