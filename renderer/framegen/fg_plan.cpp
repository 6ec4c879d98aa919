// Frame generation's planning arithmetic (see fg_plan.h).
#include "renderer/framegen/fg_plan.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Rejects NaN as well as infinities. NaN fails every ordered comparison, so a test such as
// "interval <= 0" alone would let it through.
bool usable(double v) { return std::isfinite(v); }
}  // namespace

// Keeps the allocation, so the next frame's records reuse it; fg_prims_free is what gives the
// memory back.
void fg_prims_reset(FgPrimList* list) { list->count = 0; }

void fg_prims_free(FgPrimList* list) {
    std::free(list->items);
    list->items = nullptr;
    list->count = list->capacity = 0;
}

// Returns 0 when the list can't grow. The old items, count and capacity then still hold, because
// they are replaced only after realloc succeeds.
int fg_prims_add(FgPrimList* list, const FgPrim* record) {
    if (list->count == list->capacity) {
        // Doubling a larger count would wrap in 32 bits and give a capacity smaller than the
        // count.
        if (list->count > UINT32_MAX / 2) return 0;
        const uint32_t cap = list->count ? list->count * 2 : 1024;
        void* grown = std::realloc(list->items, (size_t)cap * sizeof(FgPrim));
        if (!grown) return 0;
        list->items = static_cast<FgPrim*>(grown);
        list->capacity = cap;
    }
    std::memcpy(&list->items[list->count++], record, sizeof(FgPrim));
    return 1;
}

uint32_t fg_hash(uint32_t seed, const uint32_t* words, int n) {
    uint32_t h = seed;
    // Bytes are taken low first by shifting, so the result doesn't depend on host byte order. A
    // previous result can be passed as seed to continue a hash.
    for (int i = 0; i < n; ++i)
        for (int b = 0; b < 4; ++b) h = (h ^ ((words[i] >> (8 * b)) & 0xFFu)) * 16777619u;
    return h;
}

// Finds the smallest n whose n refresh periods cover 98.5% of the interval. At 1/60 s and 60.5 Hz
// one period covers 0.992, which counts as 1 slot; without the slack it would be 2. Unusable input
// gives 0, and 64 is the cap.
int fg_slots(double interval, double refresh_hz) {
    if (!usable(interval) || !usable(refresh_hz) || interval <= 0 || refresh_hz <= 0) return 0;
    const double r = 1.0 / (interval * refresh_hz);
    for (int n = 1; n <= 63; ++n)
        if (n * r >= 0.985) return n;
    return 64;
}

// Returns the rate at which the interval holds a whole number of slots: 1/30 s on a 59.5 Hz
// display has 2 slots, so 60 Hz. fg_plan's rounding then lands on that same slot count.
double fg_plan_hz(double interval, double refresh_hz) {
    if (interval <= 0 || refresh_hz <= 0) return refresh_hz;
    const int n = fg_slots(interval, refresh_hz);
    return n > 0 ? n / interval : refresh_hz;
}

// Returns how many generated frames fit between two real ones. With 50 ms, 60 Hz, a share of 0.85,
// 10 ms real and 12 ms generated cost, g is 3, room is 32.5 ms and the result is 2, if the ceiling
// allows it.
int fg_plan(double interval, double plan_hz, double real_cost, double gen_cost, double share, int ceiling) {
    if (!usable(interval) || !usable(plan_hz) || !usable(share) || !usable(real_cost) || std::isnan(gen_cost))
        return 0;
    if (plan_hz <= 0 || interval <= 0 || ceiling <= 0) return 0;
    const double g = std::floor(plan_hz * interval + 0.5);
    if (g < 2) return 0;
    // One of the g display slots belongs to the real frame, hence g - 1.
    const double limit = std::fmin(g - 1, (double)ceiling);
    const double room = share * interval - std::fmax(real_cost, 0.0);
    if (room <= 0) return 0;
    // A cost of 0 means not yet known. One frame is tried if at least a third of the share is
    // still free, which yields a first sample.
    if (gen_cost <= 0) return room >= share * interval / 3 ? 1 : 0;
    const double h = std::floor(room / gen_cost);
    // Compared as doubles, because a tiny cost can make h too large to convert to int.
    if (h >= limit) return (int)limit;
    return h > 0 ? (int)h : 0;
}

double fg_step_s(double interval, double refresh_hz, int n) {
    if (refresh_hz > 0) return 1.0 / refresh_hz;
    if (interval > 0 && n > 0) return interval / (n + 1);
    return interval > 0 ? interval : 0.0;
}

// Lateness under half a step is absorbed by counting from the due time; otherwise the schedule
// restarts from now. With step 16 and due 100, now 105 gives 116 and now 110 gives 126. A due time
// of 0 means no schedule.
uint64_t fg_next_due(uint64_t due_ns, uint64_t now_ns, uint64_t step_ns) {
    if (due_ns != 0 && due_ns <= now_ns && now_ns - due_ns < step_ns / 2) return due_ns + step_ns;
    return now_ns + step_ns;
}

// Gives the position one step ahead of the elapsed time. A result of 0 means no position is left
// before the interval ends: with step 16 and interval 50, elapsed 0 gives 0.32 and elapsed 34
// gives 0.
double fg_clock_phase(uint64_t elapsed_ns, uint64_t step_ns, uint64_t interval_ns) {
    if (interval_ns == 0) return 0.0;
    const double x = ((double)elapsed_ns + (double)step_ns) / (double)interval_ns;
    return x < 0.985 ? x : 0.0;
}

void fg_breaker_init(FgBreaker* b, double base, double max, double window) {
    std::memset(b, 0, sizeof *b);
    b->base = base;
    b->max = max;
    b->window = window;
    // Far in the past, so fg_breaker_open returns 1 from the start.
    b->open_until = -1e30;
    b->last_end = -1e30;
}

// With base 0.5, max 8 and window 2, a trip at 10 waits until 10.5, and another at 11 falls within
// the window and waits 1.0, until 12. A trip during a wait is counted but doesn't lengthen it.
void fg_breaker_trip(FgBreaker* b, double now, const char* reason) {
    b->trips += 1;
    b->reason = reason;
    if (now < b->open_until) return;
    if (b->backoff > 0 && now - b->last_end <= b->window)
        b->backoff = std::fmin(2 * b->backoff, b->max);
    else
        b->backoff = b->base;
    b->open_until = b->last_end = now + b->backoff;
}

// A result of 1 means the wait is over and work may go on; 0 means still waiting.
int fg_breaker_open(const FgBreaker* b, double now) { return now >= b->open_until ? 1 : 0; }

void fg_cost_init(FgCostModel* m, double probe_base, double probe_max) {
    std::memset(m, 0, sizeof *m);
    m->probe_base = probe_base;
    m->probe_max = probe_max;
    m->probe_interval = probe_base;
    // A negative value means that no over-budget stretch is being timed.
    m->over_since = -1;
}

// Makes the next k samples be skipped. A smaller k never shortens a skip already running.
void fg_cost_cold(FgCostModel* m, int k) {
    if (k > m->cold_left) m->cold_left = k;
}

void fg_cost_add(FgCostModel* m, double sample, double budget) {
    if (!usable(sample) || sample <= 0) return;
    if (m->cold_left > 0) {
        m->cold_left -= 1;
        m->cold_skipped += 1;
        return;
    }
    m->samples += 1;
    // A probe's sample replaces the estimate outright, since averaging would keep most of the old
    // high value. If it is still over budget, the wait before the next probe doubles, up to
    // probe_max.
    if (m->probing) {
        m->estimate = sample;
        m->probing = 0;
        if (budget > 0 && sample > budget)
            m->probe_interval = std::fmin(2 * m->probe_interval, m->probe_max);
        else
            m->probe_interval = m->probe_base;
    } else if (m->estimate > 0) {
        // With clamp set, an estimate of 2 ms and a sample of 20 ms, the sample counts as 8 ms and
        // the estimate becomes 3.2 ms.
        if (m->clamp && sample > 4 * m->estimate) sample = 4 * m->estimate;
        m->estimate = 0.2 * sample + 0.8 * m->estimate;
    } else {
        m->estimate = sample;
    }
    if (budget <= 0 || budget >= m->estimate) m->over_since = -1;
}

// Returns 0 for an unknown cost, which lets fg_plan try one frame. After the estimate has stayed
// over budget for probe_interval, it returns 0 once to start a probe; fg_cost_add ends the probe
// with the next counted sample.
double fg_cost_estimate(FgCostModel* m, double now, double budget) {
    const double e = m->estimate;
    if (e <= 0) return 0;
    if (m->probing) {
        // While the probe's sample is awaited the old estimate stands. If none comes within
        // probe_interval, the probe is dropped and the over-budget wait starts again.
        if (now - m->probe_start < m->probe_interval) return e;
        m->probing = 0;
        m->over_since = now;
    }
    if (budget > 0 && e > budget) {
        if (m->over_since < 0) {
            m->over_since = now;
            return e;
        }
        if (now - m->over_since >= m->probe_interval) {
            m->over_since = m->probe_start = now;
            m->probing = 1;
            m->probes += 1;
            return 0;
        }
        return e;
    }
    m->over_since = -1;
    return e;
}

// Returns 1 when a call comes later than expected plus tolerance. The first call only sets the
// expectation.
int fg_pace_note(FgPace* pace, double now, double period, double tolerance) {
    if (!(period > 0)) return 0;
    if (!pace->started) {
        pace->started = 1;
        pace->expected = now + period;
        return 0;
    }
    if (now > pace->expected + tolerance) {
        pace->expected = now + period;
        return 1;
    }
    // Normally moves on by exactly one period, so small jitter doesn't shift the schedule. A call
    // more than a period early restarts it from now.
    pace->expected = now < pace->expected - period ? now + period : pace->expected + period;
    return 0;
}

void fg_ceiling_init(FgCeiling* c, int max, double step) {
    c->current = c->max = max;
    c->last_step = -1e30;
    c->step = step;
}

void fg_ceiling_trip(FgCeiling* c, int n, double now) {
    if (n <= 0) return;
    // The ceiling drops to one below the count that failed, but a trip never takes it below 1: n =
    // 4 gives 3, and n = 1 or 2 gives 1.
    const int m = n >= 3 ? n : 2;
    if (m <= c->current) c->current = m - 1;
    // Set even if the ceiling didn't drop, so each trip postpones the next rise.
    c->last_step = now;
}

// The ceiling rises by one per elapsed step, computed when asked, so a long gap between calls can
// raise it several times.
int fg_ceiling_get(FgCeiling* c, double now) {
    if (c->current < c->max) {
        while (c->current < c->max && now - c->last_step >= c->step) {
            c->current += 1;
            // Adding the step instead of taking now keeps the leftover time. The starting value is
            // replaced by now, because a step added to -1e30 would be lost in rounding.
            c->last_step = c->last_step < -1e29 ? now : c->last_step + c->step;
        }
    }
    return c->current;
}
