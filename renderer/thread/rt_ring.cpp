// The render thread's command ring and loop (see rt_ring.h).
#include "renderer/thread/rt_ring.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "platform/sdl3/sdl3_core.h"
#include "platform/sdl3/sdl3_video.h"

namespace {

// State of a ring with one recording thread and one render thread. The positions are byte counts
// that keep growing and are masked only when the buffer is accessed, so write_pos - read_pos is
// the amount in use and equal positions mean empty. The recorder fills space beyond write_pos and
// then advances it; the render thread advances read_pos once a record has run. The atomics and the
// lock carry everything both threads touch while running; the plain counters, the open record and
// held belong to the recording side.
struct RtRingState {
    uint8_t* buf = nullptr;
    uint64_t size = 0, mask = 0;
    int32_t max_ahead = 1;
    RtExecFn exec = nullptr;
    RtCtxFn ctx = nullptr;
    void* user = nullptr;
    RtTickFn tick = nullptr;
    // Time of the next tick in nanoseconds; 0 means none is wanted.
    std::atomic<uint64_t> tick_at{0};
    std::atomic<uint64_t> write_pos{0}, read_pos{0};
    std::atomic<uint64_t> frames_submitted{0}, frames_completed{0};
    std::atomic<int> consumer_sleeping{0}, producer_waiting{0};
    std::atomic<int> running{0};
    std::mutex lock;
    std::condition_variable cv_work, cv_space;
    std::atomic<int> acquire_req{0}, stop_req{0}, parked{0};
    uint64_t open_pos = 0, open_size = 0;
    int open = 0;
    uint64_t batch_bytes = 0, batch_records = 0;
    uint32_t seq = 0;
    int held = 0;
    uint64_t records = 0, bytes = 0, acquires = 0, releases = 0, oversize = 0, backpressure_waits = 0,
             ring_full_waits = 0, backpressure_ns = 0, ring_full_ns = 0, acquire_ns = 0, ring_high_water = 0;
    std::atomic<uint64_t> render_busy_ns{0}, render_idle_ns{0}, backpressure_events{0};
    RtAcquireEvent events[RT_EVENT_LOG] = {};
    uint64_t event_count = 0;
    std::thread thread;
};

RtRingState R;
thread_local int t_render_thread = 0;

// Commits wake a sleeping render thread only after 128 KiB or 256 records, so small records don't
// each cost a wake-up.
constexpr uint64_t k_batch_bytes = 0x20000;
constexpr uint64_t k_batch_records = 256;
constexpr int k_spin_polls = 4096;

void cpu_pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

void reset_batch() { R.batch_bytes = R.batch_records = 0; }

void wake_consumer() {
    // The flag is read after write_pos was stored, while the sleeper sets it before checking
    // write_pos, so at least one side notices the other. Notifying under the lock keeps the signal
    // from falling between the sleeper's check and its wait.
    if (R.consumer_sleeping.load()) {
        std::lock_guard<std::mutex> l(R.lock);
        R.cv_work.notify_all();
    }
}

void wake_producer() {
    if (R.producer_waiting.load()) {
        std::lock_guard<std::mutex> l(R.lock);
        R.cv_space.notify_all();
    }
}

// Sleeps on the space condition until done() holds.
template <class Done>
void producer_wait(Done&& done) {
    std::unique_lock<std::mutex> l(R.lock);
    // Raised before done() is first tested, so progress made by the render thread after a failed
    // test is followed by a wake-up.
    R.producer_waiting.store(1);
    while (!done()) R.cv_space.wait(l);
    R.producer_waiting.store(0);
}

// A record may end exactly one ring size past read_pos; that fills the ring completely.
bool ring_full(uint64_t end) { return end - R.read_pos.load() > R.size; }

// Waits until a record ending at `end` fits; counted unless `quiet`.
void wait_for_space(uint64_t end, bool quiet) {
    if (!ring_full(end)) return;
    const uint64_t t0 = quiet ? 0 : rt_now_ns();
    if (!quiet) ++R.ring_full_waits;
    // The render thread may be asleep on a batch too small to have woken it. Without this wake
    // both threads would wait for each other.
    reset_batch();
    wake_consumer();
    producer_wait([&] { return !ring_full(end); });
    if (!quiet) {
        R.ring_full_ns += rt_now_ns() - t0;
        R.backpressure_events.fetch_add(1);
    }
}

RtRecordHeader* header_at(uint64_t pos) { return reinterpret_cast<RtRecordHeader*>(R.buf + (pos & R.mask)); }

bool pending(uint64_t pos) { return R.write_pos.load() != pos; }

void run_tick() {
    if (!R.tick) return;
    const uint64_t at = R.tick_at.load();
    if (at == 0) return;
    const uint64_t now = rt_now_ns();
    if (now < at) return;
    // Cleared before the callback, which may ask for a time itself through rt_tick_at. The earlier
    // request wins: if that asks for 300 and the callback returns 500, 300 stays.
    R.tick_at.store(0);
    const uint64_t t = R.tick(R.user, now);
    const uint64_t cur = R.tick_at.load();
    if (t != 0 && (cur == 0 || t < cur)) R.tick_at.store(t);
    R.render_busy_ns.fetch_add(rt_now_ns() - now);
}

void render_main() {
    t_render_thread = 1;
    R.ctx(R.user, 1);
    bool own_ctx = true;
    uint64_t pos = R.read_pos.load();
    for (;;) {
        run_tick();
        if (pending(pos)) {
            const uint64_t t0 = rt_now_ns();
            const RtRecordHeader* h = header_at(pos);
            // Op 0 is never executed: it is either padding, which is skipped, or, with tag bit
            // 0x8000, the end of a frame.
            if (h->op != 0)
                R.exec(R.user, h, h + 1);
            else if (h->tag & 0x8000)
                R.frames_completed.fetch_add(1);
            pos += h->size;
            // Advanced only after exec returns. From here the recorder may overwrite the record,
            // and rt_drain takes the position as proof that the work was done.
            R.read_pos.store(pos);
            R.render_busy_ns.fetch_add(rt_now_ns() - t0);
            wake_producer();
            continue;
        }
        bool changed = false;
        // Polls briefly first, so that a short gap between records doesn't cost a sleep and a
        // wake-up.
        for (int i = 0; i < k_spin_polls && !changed; ++i) {
            cpu_pause();
            changed = pending(pos);
        }
        if (changed) continue;
        const uint64_t t0 = rt_now_ns();
        std::unique_lock<std::mutex> l(R.lock);
        R.consumer_sleeping.store(1);
        while (!pending(pos) && !R.stop_req.load() && !R.acquire_req.load()) {
            const uint64_t at = R.tick ? R.tick_at.load() : 0;
            if (at == 0) {
                R.cv_work.wait(l);
                continue;
            }
            const uint64_t now = rt_now_ns();
            if (now >= at) break;
            // Rounds up to whole milliseconds, so 1.2 ms waits 2 ms instead of waking too early.
            const uint64_t ms = (at - now + 999999) / 1000000;
            R.cv_work.wait_for(l, std::chrono::milliseconds(ms < 1 ? 1 : ms));
            if (rt_now_ns() >= at) break;
        }
        R.consumer_sleeping.store(0);
        // An acquire is honoured only with the ring empty. The context is given up before parked
        // is set, because the acquiring thread takes it as soon as it sees parked.
        if (R.acquire_req.load() && !pending(pos)) {
            l.unlock();
            R.ctx(R.user, 0);
            own_ctx = false;
            l.lock();
            R.parked.store(1);
            R.cv_space.notify_all();
            while (R.acquire_req.load() && !R.stop_req.load()) R.cv_work.wait(l);
            R.parked.store(0);
            // On a stop while parked the context stays with the thread that holds it; own_ctx is
            // then false and the exit below doesn't release it again.
            if (!R.stop_req.load()) {
                l.unlock();
                R.ctx(R.user, 1);
                own_ctx = true;
                l.lock();
            }
        }
        l.unlock();
        R.render_idle_ns.fetch_add(rt_now_ns() - t0);
        // Records still queued are run before the thread leaves.
        if (R.stop_req.load() && !pending(pos)) break;
    }
    if (own_ctx) R.ctx(R.user, 0);
    t_render_thread = 0;
    // SDL didn't create this thread, so its thread-local data has to be released explicitly.
    sdl3::SDL_CleanupTLS();
}

}  // namespace

uint64_t rt_now_ns() {
    const double f = (double)sdl3::SDL_GetPerformanceFrequency();
    if (f <= 0) return 0;
    return (uint64_t)((double)sdl3::SDL_GetPerformanceCounter() * 1e9 / f);
}

int rt_start(const RtConfig* cfg) {
    if (!cfg || R.running.load() || !cfg->exec || !cfg->ctx) return 0;
    const uint64_t n = cfg->ring_bytes;
    // The size must be a power of two, at least 1 MiB, because positions are wrapped with size -
    // 1. 0x180000 fails: ANDed with 0x17FFFF it leaves 0x100000.
    if (n < 0x100000 || (n & (n - 1)) != 0) return 0;
    uint8_t* buf = static_cast<uint8_t*>(std::malloc((size_t)n));
    if (!buf) return 0;
    R.buf = buf;
    R.size = n;
    R.mask = n - 1;
    R.max_ahead = cfg->max_frames_ahead < 2 ? 1 : cfg->max_frames_ahead;
    R.exec = cfg->exec;
    R.ctx = cfg->ctx;
    R.user = cfg->user;
    R.tick = cfg->tick;
    R.tick_at.store(0);
    R.write_pos.store(0);
    R.read_pos.store(0);
    R.frames_submitted.store(0);
    R.frames_completed.store(0);
    R.consumer_sleeping.store(0);
    R.producer_waiting.store(0);
    R.acquire_req.store(0);
    R.stop_req.store(0);
    R.parked.store(0);
    R.open_pos = R.open_size = 0;
    R.open = 0;
    reset_batch();
    R.seq = 0;
    R.held = 0;
    R.records = R.bytes = R.acquires = R.releases = R.oversize = R.backpressure_waits = R.ring_full_waits = 0;
    R.backpressure_ns = R.ring_full_ns = R.acquire_ns = R.ring_high_water = 0;
    R.render_busy_ns.store(0);
    R.render_idle_ns.store(0);
    R.backpressure_events.store(0);
    std::memset(R.events, 0, sizeof R.events);
    R.event_count = 0;
    // A GL context can be current on one thread at a time, so the caller lets go before the new
    // thread takes it. If the thread can't be created, the caller takes it back.
    R.ctx(R.user, 0);
    R.running.store(1);
    try {
        R.thread = std::thread(render_main);
    } catch (...) {
        R.running.store(0);
        R.ctx(R.user, 1);
        std::free(R.buf);
        R.buf = nullptr;
        return 0;
    }
    return 1;
}

// Drains first unless the caller holds the context, in which case the thread is already parked.
// The join must precede the free, since the thread reads the buffer until it exits.
void rt_stop() {
    if (!R.running.load()) return;
    const bool was_held = R.held != 0;
    if (!was_held) rt_drain();
    {
        std::lock_guard<std::mutex> l(R.lock);
        R.acquire_req.store(0);
        R.stop_req.store(1);
        R.cv_work.notify_all();
        R.cv_space.notify_all();
    }
    if (R.thread.joinable()) R.thread.join();
    R.running.store(0);
    R.held = 0;
    if (!was_held) R.ctx(R.user, 1);
    std::free(R.buf);
    R.buf = nullptr;
}

int rt_running() { return R.running.load(); }
int rt_on_render_thread() { return t_render_thread; }
int rt_held() { return R.held; }

void* rt_cmd_begin(uint16_t op, uint16_t tag, uint32_t payload_bytes) {
    if (op == 0 || !R.running.load() || R.open) return nullptr;
    // Adds the 16-byte header and rounds up to 16: a payload of 28 bytes takes 48.
    const uint64_t s = ((uint64_t)payload_bytes + 31) & ~(uint64_t)15;
    // The padding below is always shorter than the record, so with this limit both together fit an
    // empty ring and the wait for space can end.
    if (s > R.size / 2) {
        ++R.oversize;
        return nullptr;
    }
    const uint64_t w = R.write_pos.load(), off = w & R.mask;
    // A record is never split across the end of the buffer. With 32 bytes left, a 48-byte record
    // is preceded by 32 bytes of padding and starts at the beginning. Positions are multiples of
    // 16, so the padding has room for its header.
    const uint64_t pad = off + s > R.size ? R.size - off : 0;
    const uint64_t start = w + pad, end = start + s;
    wait_for_space(end, false);
    if (pad > 0) {
        RtRecordHeader* f = header_at(w);
        *f = RtRecordHeader{(uint32_t)pad, 0, 0, 0, 0};
    }
    RtRecordHeader* h = header_at(start);
    *h = RtRecordHeader{(uint32_t)s, op, tag, payload_bytes, R.seq++};
    R.open_pos = start;
    R.open_size = s;
    R.open = 1;
    return h + 1;
}

void rt_cmd_commit() {
    if (!R.open) return;
    R.open = 0;
    // The filler (if any) and the record become visible together.
    R.write_pos.store(R.open_pos + R.open_size);
    ++R.records;
    R.bytes += R.open_size;
    const uint64_t used = R.write_pos.load() - R.read_pos.load();
    if (used > R.ring_high_water) R.ring_high_water = used;
    R.batch_bytes += R.open_size;
    ++R.batch_records;
    if (R.batch_bytes >= k_batch_bytes || R.batch_records >= k_batch_records) {
        reset_batch();
        wake_consumer();
    }
}

// Marks the end of a frame and holds the recorder back while too many are unfinished. The marker
// goes at write_pos, so no record may be open.
void rt_frame_end() {
    if (!R.running.load()) return;
    R.frames_submitted.fetch_add(1);
    // While the context is held there is nothing to wait for, so the frame counts as completed at
    // once and needs no marker.
    if (R.held) {
        R.frames_completed.fetch_add(1);
        return;
    }
    const uint64_t w = R.write_pos.load();
    wait_for_space(w + 16, true);
    *header_at(w) = RtRecordHeader{16, 0, 0x8000, 0, R.seq++};
    R.write_pos.store(w + 16);
    reset_batch();
    wake_consumer();
    auto behind = [] {
        // With max_ahead 1, five submitted and three completed frames wait until the fourth
        // completes.
        return R.frames_submitted.load() - R.frames_completed.load() <= (uint64_t)R.max_ahead;
    };
    if (!behind()) {
        const uint64_t t0 = rt_now_ns();
        ++R.backpressure_waits;
        reset_batch();
        wake_consumer();
        producer_wait(behind);
        R.backpressure_ns += rt_now_ns() - t0;
        R.backpressure_events.fetch_add(1);
    }
}

uint64_t rt_frames_ahead() {
    const uint64_t s = R.frames_submitted.load(), c = R.frames_completed.load();
    // The oldest unfinished frame isn't counted: five submitted and three completed give 1. The
    // comparison also keeps the subtraction from wrapping.
    return s > c + 1 ? s - c - 1 : 0;
}

void rt_drain() {
    if (!R.running.load() || R.held) return;
    const uint64_t w = R.write_pos.load();
    if (R.read_pos.load() == w) return;
    reset_batch();
    wake_consumer();
    producer_wait([w] { return R.read_pos.load() == w; });
}

// Runs everything queued, waits until the render thread has parked without the context, then takes
// it for the calling thread. Does nothing when already held, so calls don't nest and one
// rt_release ends them.
void rt_acquire(const char* reason) {
    if (!R.running.load() || R.held) return;
    const uint64_t t0 = rt_now_ns();
    rt_drain();
    {
        std::unique_lock<std::mutex> l(R.lock);
        R.acquire_req.store(1);
        R.cv_work.notify_all();
        if (!R.parked.load()) {
            reset_batch();
            R.producer_waiting.store(1);
            while (!R.parked.load()) R.cv_space.wait(l);
            R.producer_waiting.store(0);
        }
    }
    R.ctx(R.user, 1);
    R.held = 1;
    ++R.acquires;
    const uint64_t waited = rt_now_ns() - t0;
    R.acquire_ns += waited;
    R.events[R.event_count % RT_EVENT_LOG] = RtAcquireEvent{R.frames_submitted.load(), waited, reason ? reason : "?"};
    ++R.event_count;
}

void rt_release() {
    if (!R.running.load() || !R.held) return;
    // Let go before acquire_req is cleared, because the render thread takes the context as soon as
    // it wakes.
    R.ctx(R.user, 0);
    {
        std::lock_guard<std::mutex> l(R.lock);
        R.acquire_req.store(0);
        R.cv_work.notify_all();
    }
    R.held = 0;
    ++R.releases;
}

void rt_tick_at(uint64_t ns) {
    // Accepted from the render thread alone, and a later time never replaces an earlier one.
    if (!t_render_thread || ns == 0) return;
    const uint64_t cur = R.tick_at.load();
    if (cur == 0 || ns < cur) R.tick_at.store(ns);
}

uint64_t rt_render_idle_ns() { return R.render_idle_ns.load(); }
uint64_t rt_backpressure_events() { return R.backpressure_events.load(); }

// The plain counters are read without a lock, so call this from the recording thread.
void rt_stats_snapshot(RtStats* s) {
    if (!s) return;
    *s = RtStats{};
    s->records = R.records;
    s->bytes = R.bytes;
    s->frames_produced = R.frames_submitted.load();
    s->frames_consumed = R.frames_completed.load();
    s->acquires = R.acquires;
    s->releases = R.releases;
    s->oversize = R.oversize;
    s->backpressure_waits = R.backpressure_waits;
    s->ring_full_waits = R.ring_full_waits;
    s->backpressure_ns = R.backpressure_ns;
    s->ring_full_ns = R.ring_full_ns;
    s->acquire_ns = R.acquire_ns;
    s->render_busy_ns = R.render_busy_ns.load();
    s->render_idle_ns = R.render_idle_ns.load();
    s->ring_high_water = R.ring_high_water;
    s->max_frames = R.max_ahead;
    s->active = R.running.load();
    s->held = R.held;
}

int rt_acquire_events(RtAcquireEvent* out, int max) {
    if (R.event_count == 0 || max <= 0 || !out) return 0;
    int n = 0;
    // Newest first: with five events and max 2 it returns the fifth and the fourth. Older events
    // than the log holds have been overwritten.
    for (uint64_t i = R.event_count; i > 0 && n < max && n < RT_EVENT_LOG; --i) out[n++] = R.events[(i - 1) % RT_EVENT_LOG];
    return n;
}
