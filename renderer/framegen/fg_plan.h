// Frame generation's planning arithmetic: the captured triangle records and
// their list, the FNV-1a hash, display slots per real-frame interval, the
// frame count within a cost budget, step and due times, the circuit breaker,
// the cost model of one generated frame, the guest pacing watch and the
// ceiling on frames per interval. Pure functions over records; time is
// passed in (seconds as double, or nanoseconds as u64).
#pragma once

#include <cstdint>

// One captured triangle of a real frame, coordinates relative to the origin
// of the displayed buffer (28 words, copied whole).
struct FgPrim {
    uint32_t cmd_index;
    uint32_t key;
    uint32_t area_key;
    float area[4];
    uint32_t src_id[3];
    float x[3];
    float y[3];
    float pos[3][3];
    float scale[3];
};
static_assert(sizeof(FgPrim) == 28 * 4, "a captured triangle is 28 words");

struct FgPrimList {
    FgPrim* items;
    uint32_t count;
    uint32_t capacity;
};

struct FgBreaker {
    double open_until;
    double backoff;
    double last_end;
    double base, max, window;
    uint32_t trips;
    const char* reason;
};

struct FgCostModel {
    double estimate;
    uint32_t samples;
    uint32_t cold_skipped;
    uint32_t probes;
    int32_t cold_left;
    int32_t probing;
    double over_since;
    double probe_start;
    double probe_interval, probe_base, probe_max;
    int32_t clamp;
};

struct FgCeiling {
    int32_t current;
    int32_t max;
    double last_step;
    double step;
};

struct FgPace {
    double expected;
    int32_t started;
};

void fg_prims_reset(FgPrimList* list);
void fg_prims_free(FgPrimList* list);
int fg_prims_add(FgPrimList* list, const FgPrim* record);

uint32_t fg_hash(uint32_t seed, const uint32_t* words, int n);

int fg_slots(double interval, double refresh_hz);
double fg_plan_hz(double interval, double refresh_hz);
int fg_plan(double interval, double plan_hz, double real_cost, double gen_cost, double share, int ceiling);
double fg_step_s(double interval, double refresh_hz, int n);
uint64_t fg_next_due(uint64_t due_ns, uint64_t now_ns, uint64_t step_ns);
double fg_clock_phase(uint64_t elapsed_ns, uint64_t step_ns, uint64_t interval_ns);

void fg_breaker_init(FgBreaker* b, double base, double max, double window);
void fg_breaker_trip(FgBreaker* b, double now, const char* reason);
int fg_breaker_open(const FgBreaker* b, double now);

void fg_cost_init(FgCostModel* m, double probe_base, double probe_max);
void fg_cost_cold(FgCostModel* m, int k);
void fg_cost_add(FgCostModel* m, double sample, double budget);
double fg_cost_estimate(FgCostModel* m, double now, double budget);

int fg_pace_note(FgPace* pace, double now, double period, double tolerance);

void fg_ceiling_init(FgCeiling* c, int max, double step);
void fg_ceiling_trip(FgCeiling* c, int n, double now);
int fg_ceiling_get(FgCeiling* c, double now);
