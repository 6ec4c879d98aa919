#pragma once
// Fills the recorders' stamps (trace/stamps.h): the core's entries and the overlay
// runtime's running function. The read halves of the rings whose records carry
// stamps call it as the program starts, so that any program able to read a stamp
// has the stamps filled before its first record.
void debug_stamps_install();
