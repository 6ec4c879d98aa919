// The generated-frame surfaces, the framebuffer blit of frame generation and
// the reprojection of the newer real frame by its depth to the camera of a
// phase.
#pragma once

#include "renderer/framegen/fg_state.h"

int fg_surfaces_ensure(int wide);
void fg_surface_warm(GLuint framebuffer);
void fg_blit2(GLuint src_fbo, GLuint dst_fbo, int sx, int sy, int dx, int dy, int width, int height);
int rp_resources();
int fg_reproject(const FgFrame* newer, const FgFrame* older, double phase, GLuint dst_fbo, int dest_x, int dest_y,
                 int w, int h, float off, int S);
int rp_is_car(const FgPrimList* prims, uint32_t index);
int rp_push_quad(uint32_t* count, float x0, float y0, float x1, float y1);
