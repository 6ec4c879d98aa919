// What the render-pass engine asks of the host shell's netplay entry points
// beyond netplay.h: local views shed while netplay is busy, and the clear
// after a committed local view.
#pragma once

int psx_netplay_local_view_shed();
void psx_netplay_local_view_clear();
