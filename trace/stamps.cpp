// The stamps' table, empty until the core fills it.
#include "trace/stamps.h"

TraceStamps g_trace_stamps = {};
