// The degraded reason as the crash report and diagnostics read it. A file of
// its own, so that a program that supplies its own answer links without the
// background compiler's definition.
#include "overlay/overlay_capture.h"

const char* autocompile_degraded_reason() { return autocompile_degraded_text(); }
