// The camera fit of frame generation: matches the projection sources of two
// captured frames, fits one rigid camera motion per view (draw area) with a
// seeded random-sample consensus over a closed-form rigid fit, classifies
// every vertex of the second frame (moves with the camera, moves by itself,
// follows its neighbours, stays), and places vertices, views and small
// overlays at any position between the two frames (0 = list 1, 1 = list 2).
#pragma once

#include <cstdint>

#include "renderer/framegen/fg_plan.h"

struct FgCamParams {
    int trials;
    float tolerance;
    float inlier_share;
    int min_pairs;
    float max_angle;
    float max_move;
    float object_tol;
    int partial_ok;
    int small_views;
};

struct FgView {
    uint32_t key;
    uint32_t sources;
    uint32_t pairs;
    uint32_t inliers;
    int ok;
    float area[4];
    double rot[4];  // unit quaternion w, x, y, z with w >= 0
    double trans[3];
    const char* reason;
};

constexpr int FG_MAX_VIEWS = 4;

struct FgCamFit {
    int ok;
    int small_views;
    const char* reason;
    uint32_t views;
    uint32_t prims;
    uint32_t place_camera, place_object, place_neighbour, place_unchanged;
    uint32_t clamped;
    uint32_t guessed;
    FgView view[FG_MAX_VIEWS];
};

// Placement kinds of a vertex.
enum : uint8_t { FG_KEEP = 0, FG_CAMERA = 1, FG_OBJECT = 2, FG_NEIGHBOUR = 3 };

struct FgVertPlace {
    uint8_t kind;
    uint8_t view;     // 0xFF none
    uint8_t matched;  // the vertex's source was one of its view's pairs
    float pos[3];     // object vertices: the list-1 position of the same source
};
static_assert(sizeof(FgVertPlace) == 16, "a vertex placement is 16 bytes");

// Working record of the fit: one projection source.
struct FgSrcEntry {
    uint32_t id;
    float x, y, z;
    float scale;
};

void fg_cam_defaults(FgCamParams* params);
int fg_cam_fit(const FgPrimList* list1, const FgPrimList* list2, const FgCamParams* params, FgCamFit* fit,
               FgVertPlace* placements);
// Distinct sources of one view of a list, sorted with src_cmp; `out` holds
// three entries per triangle of the list. Returns their number.
uint32_t gather(const FgPrimList* list, uint32_t key, FgSrcEntry* out);
int src_cmp(const FgSrcEntry* a, const FgSrcEntry* b);
// Closed-form absolute orientation (unit quaternions): out = w, x, y, z,
// tx, ty, tz with targets ~ R sources + T. 0 when no rotation can be found.
int fit_rigid(const float (*sources)[3], const float (*targets)[3], const uint32_t* indices, uint32_t count,
              double out[7]);
void fg_cam_place(const FgPrimList* list, FgCamFit* fit, const FgVertPlace* placements, double position,
                  float* out_x, float* out_y, float* edge_gaps);
int fg_view_affine(const FgCamFit* fit, int view, double position, float m[9], float offset[3]);
void fg_hud_match(const FgPrimList* a, const FgPrimList* b, float tolerance, uint8_t* flags);
uint32_t fg_hud_lerp(const FgPrimList* a, const FgPrimList* b, double position, float* xs, float* ys,
                     float tolerance);
