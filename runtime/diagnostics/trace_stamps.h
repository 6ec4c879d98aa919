#pragma once
// Puts the core's state into the recorders' stamps (trace/stamps.h).
void runtime_trace_stamps_install();
