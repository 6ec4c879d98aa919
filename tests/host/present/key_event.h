// A key press put on SDL's event queue, as the window would deliver it.
#pragma once

// F9 without modifiers; false when SDL's queue refused it.
bool push_f9_press();
