// Replay of a real frame's recorded draws with moved vertices into the
// generated surface, and its composition into the window.
#pragma once

#include "renderer/framegen/fg_state.h"

void fg_replay(const FgFrame* other, const FgFrame* source, double phase, GLuint wide_target);
void fg_compose(const FgFrame* source, GLuint wide_fbo, GLuint wide_tex, int filter_arg, int aspect_arg);
void fg_state_apply(const FgDrawState* state, int wide_target);
// A placed vertex coordinate: the integer it is drawn at (nearest, halves
// up) and its 16.16 sub-pixel position.
void fg_replay_vertex(double v, int* integer, int32_t* fixed);
// The letterbox rectangle of a generated frame in a window of W x H pixels.
void fg_compose_rect(int W, int H, int wide, int aspect_arg, int* x, int* y, int* w, int* h);
