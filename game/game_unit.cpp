// The game translation set as a unit of the program: linking it marks the
// program as running resume-switch code.
#include "runtime/cpu/translated_kit.h"

PSX_CPS_UNIT_GAME
