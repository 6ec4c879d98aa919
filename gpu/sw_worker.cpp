// The software rasteriser's worker thread and the recording backend table
// that feeds it (see sw_worker.h).
#include "gpu/sw_worker.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <thread>
#include <type_traits>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "gpu/sw_internal.h"
#include "trace/content_port.h"

namespace sw_worker_detail {
// Each on its own cache line: one is written by the emulation thread, the
// other by the worker.
alignas(64) std::atomic<uint32_t> g_written{0};
alignas(64) std::atomic<uint32_t> g_done{0};
}  // namespace sw_worker_detail

using sw_worker_detail::g_done;
using sw_worker_detail::g_written;

namespace {

// One queued operation: the function that runs it and its argument words.
constexpr int kRecordWords = 19;
// Whole cache lines: the emulation thread writing one record and the worker
// reading the one before never share a line.
struct alignas(64) Record {
    void (*run)(const int32_t* words);
    int32_t a[kRecordWords];
};
// A frame of the game gives about a hundred records; the ring holds many
// frames', so the emulation thread waits for room only behind a long backlog.
constexpr uint32_t kSlots = 4096;
static_assert((kSlots & (kSlots - 1)) == 0, "the ring's slot count is a power of two");
Record g_ring[kSlots];

// On the heap: a program that ends without stopping the worker leaves it
// (destroying a running std::thread would end the program abnormally).
std::thread* g_thread = nullptr;
std::atomic<bool> g_stop{false};
// The worker's sleep: it sleeps on the bell after saying so; a writer that
// sees it asleep rings (changes the bell and wakes it).
alignas(64) std::atomic<uint32_t> g_bell{0};
alignas(64) std::atomic<bool> g_worker_asleep{false};
// Threads waiting in wait_until_idle or for room sleep on their own bell;
// the worker rings it when g_done reaches the count of records the last of
// them waits for (a waiter woken short of its own count sets it again).
alignas(64) std::atomic<uint32_t> g_waiters{0};
std::atomic<uint32_t> g_wake_at{0};
std::atomic<uint32_t> g_waiter_bell{0};
thread_local bool t_on_worker = false;

// Whether the wide surfaces are in use (see run_now), read after every
// operation run on the calling thread (only those can change it).
bool g_wide_engaged = false;

// Short waits are common (a queue emptied within microseconds); a waiter
// spins about this long before it sleeps.
constexpr auto kSpin = std::chrono::microseconds(50);
// The guest's GPU commands arrive spread over its frame, as its DMA runs:
// a sleeping worker is woken once this many records wait (or when someone
// waits for it), not for each one, since each wake costs a system call.
constexpr uint32_t kWakeBacklog = 16;

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins while pred() holds, for at most kSpin; true when it stopped holding.
template <class Pred>
bool spin_while(Pred pred) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (!pred()) return true;
            cpu_relax();
        }
        if (std::chrono::steady_clock::now() >= until) return !pred();
    }
}

// Wakes the worker when it sleeps. The fence orders the caller's records
// before its look at the worker's sleep, as the worker orders its "asleep"
// before its look at g_written: one of the two sees the other.
void ring_if_asleep() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // Taking the flag: the records given while the woken worker gets going
    // do not ring again.
    if (g_worker_asleep.load(std::memory_order_seq_cst) &&
        g_worker_asleep.exchange(false, std::memory_order_seq_cst)) {
        g_bell.fetch_add(1, std::memory_order_seq_cst);
        g_bell.notify_one();
    }
}

// Waits until at most `backlog` of the first `written` records are left to
// run (0: the worker is idle).
void wait_for_done(uint32_t written, uint32_t backlog) {
    ring_if_asleep();
    const auto pending = [&] { return written - g_done.load(std::memory_order_acquire) > backlog; };
    if (spin_while(pending)) return;
    g_waiters.fetch_add(1, std::memory_order_seq_cst);
    for (;;) {
        const uint32_t bell = g_waiter_bell.load(std::memory_order_seq_cst);
        g_wake_at.store(written - backlog, std::memory_order_seq_cst);
        if (written - g_done.load(std::memory_order_seq_cst) <= backlog) break;
        g_waiter_bell.wait(bell, std::memory_order_seq_cst);
    }
    g_waiters.fetch_sub(1, std::memory_order_relaxed);
}

// The argument words of a record: integers as they are, floats by their bits.
template <class T>
int32_t to_word(T v) {
    if constexpr (std::is_same_v<T, float>)
        return std::bit_cast<int32_t>(v);
    else
        return static_cast<int32_t>(v);
}

template <class T>
T from_word(int32_t w) {
    if constexpr (std::is_same_v<T, float>)
        return std::bit_cast<float>(w);
    else
        return static_cast<T>(w);
}

// After every operation run here: the wide surfaces' use, and the repeats
// (see kRepeat) counted from now on.
uint32_t g_state_epoch = 1;
void after_direct() {
    g_wide_engaged = swr::g_wide_cur != nullptr;
    ++g_state_epoch;
}

// Setters a record of which changes nothing when it repeats the last of its
// kind: kSame, the setters whose state is their arguments and nothing else;
// kInvalid, the precise and perspective values of the next triangle, whose
// records with the first argument (valid) 0 leave nothing the next draw
// reads (a draw takes valid values and leaves them invalid), so one repeats
// the last of its kind when both say invalid. Everything run on the calling
// thread (the reset, the scale, the authority of the console's rules) may
// change that state: repeats count only since the last such operation.
enum class Repeat { kNo, kSame, kInvalid };
template <auto Slot>
constexpr Repeat kRepeat = Repeat::kNo;
template <>
constexpr Repeat kRepeat<&GrBackend::set_semi_transparency> = Repeat::kSame;
template <>
constexpr Repeat kRepeat<&GrBackend::set_mask_bits> = Repeat::kSame;
template <>
constexpr Repeat kRepeat<&GrBackend::set_texture_window> = Repeat::kSame;
template <>
constexpr Repeat kRepeat<&GrBackend::set_color_modulation> = Repeat::kSame;
template <>
constexpr Repeat kRepeat<&GrBackend::set_draw_area> = Repeat::kSame;
template <>
constexpr Repeat kRepeat<&GrBackend::set_draw_offset> = Repeat::kSame;
template <>
constexpr Repeat kRepeat<&GrBackend::wide_set_view> = Repeat::kSame;
template <>
constexpr Repeat kRepeat<&GrBackend::set_precise_triangle> = Repeat::kInvalid;
template <>
constexpr Repeat kRepeat<&GrBackend::set_perspective_triangle> = Repeat::kInvalid;

// Whether a queued operation must be run before the caller goes on: while the
// wide surfaces are in use (their paths read the widescreen layer's state of
// the current primitive) and while the texture-pack session is on (it reads
// VRAM as each draw is given).
inline bool run_now() { return g_wide_engaged || content_port_hd_textures_active(); }

// The emulation thread's last look at g_done: the ring has room while
// written - done_seen < kSlots, so g_done (the worker's line) is read again
// only when that says it is full. A full ring is waited on until a batch of
// records is free, so the two threads do not meet at every record.
constexpr uint32_t kRoomBatch = 256;
uint32_t g_done_seen = 0;

// The next free record (after waiting for room when the ring is full).
Record& claim() {
    const uint32_t w = g_written.load(std::memory_order_relaxed);
    if (w - g_done_seen >= kSlots) {
        g_done_seen = g_done.load(std::memory_order_acquire);
        if (w - g_done_seen >= kSlots) {
            wait_for_done(w, kSlots - kRoomBatch);
            g_done_seen = g_done.load(std::memory_order_acquire);
        }
    }
    return g_ring[w & (kSlots - 1)];
}

// Hands the claimed record to the worker, waking it when it sleeps behind
// enough records (see kWakeBacklog). A plain release store: the look at the
// worker's sleep may miss that it just fell asleep, which only leaves the
// records to the next publish or to the next wait (which rings after a fence).
void publish() {
    const uint32_t written = g_written.load(std::memory_order_relaxed) + 1;
    g_written.store(written, std::memory_order_release);
    if (g_worker_asleep.load(std::memory_order_relaxed) &&
        written - g_done.load(std::memory_order_relaxed) >= kWakeBacklog)
        ring_if_asleep();
}

// The table's entries for one slot of SW_BACKEND (a pointer to the member):
// run on the calling thread once the ring ran dry, or queued as a record
// whose runner unpacks the words into the same call.
template <auto Slot>
struct Entry;
template <class R, class... A, R (*GrBackend::*Slot)(A...)>
struct Entry<Slot> {
    static R direct(A... args) {
        gpu_raster_sync();
        if constexpr (std::is_void_v<R>) {
            (SW_BACKEND.*Slot)(args...);
            after_direct();
        } else {
            const R r = (SW_BACKEND.*Slot)(args...);
            after_direct();
            return r;
        }
    }

    static void queued(A... args) {
        static_assert(std::is_void_v<R> && sizeof...(A) <= kRecordWords, "a queued operation fits a record");
        const int32_t words[] = {to_word(args)...};
        if constexpr (kRepeat<Slot> != Repeat::kNo) {
            static uint32_t last_epoch = 0;
            static int32_t last[sizeof...(A)];
            const bool repeat = last_epoch == g_state_epoch &&
                                (kRepeat<Slot> == Repeat::kSame ? std::equal(words, words + sizeof...(A), last)
                                                                : words[0] == 0 && last[0] == 0);
            if (repeat) return;
            last_epoch = g_state_epoch;
            std::copy(words, words + sizeof...(A), last);
        }
        Record& r = claim();
        r.run = &run;
        std::copy(words, words + sizeof...(A), r.a);
        publish();
        if (run_now()) gpu_raster_sync();
    }

    static void run(const int32_t* words) { unpack(words, std::index_sequence_for<A...>{}); }

    template <size_t... I>
    static void unpack(const int32_t* words, std::index_sequence<I...>) {
        (SW_BACKEND.*Slot)(from_word<A>(words[I])...);
    }
};

template <auto Slot>
constexpr auto kDirect = &Entry<Slot>::direct;
template <auto Slot>
constexpr auto kQueued = &Entry<Slot>::queued;

void worker_main() {
    t_on_worker = true;
    uint32_t done = g_done.load(std::memory_order_relaxed);
    for (;;) {
        uint32_t written = g_written.load(std::memory_order_acquire);
        if (written == done) {
            if (g_stop.load(std::memory_order_acquire)) return;
            const auto idle = [&] {
                return g_written.load(std::memory_order_acquire) == done && !g_stop.load(std::memory_order_relaxed);
            };
            if (spin_while(idle)) continue;
            const uint32_t bell = g_bell.load(std::memory_order_seq_cst);
            g_worker_asleep.store(true, std::memory_order_seq_cst);
            std::atomic_thread_fence(std::memory_order_seq_cst);  // pairs with ring_if_asleep's
            if (g_written.load(std::memory_order_seq_cst) == done && !g_stop.load(std::memory_order_seq_cst))
                g_bell.wait(bell, std::memory_order_seq_cst);
            g_worker_asleep.store(false, std::memory_order_relaxed);
            continue;
        }
        while (done != written) {
            const Record& r = g_ring[done & (kSlots - 1)];
            r.run(r.a);
            ++done;
            g_done.store(done, std::memory_order_seq_cst);
            if (g_waiters.load(std::memory_order_seq_cst) != 0 &&
                static_cast<int32_t>(done - g_wake_at.load(std::memory_order_seq_cst)) >= 0) {
                g_waiter_bell.fetch_add(1, std::memory_order_seq_cst);
                g_waiter_bell.notify_all();
            }
        }
    }
}

// The GPU core leaves the wide surfaces at every drawing-area change, mostly
// when none is current: that needs no wait (only operations run here make
// one current).
void disable_wide_target() {
    if (g_wide_engaged) Entry<&GrBackend::wide_disable_target>::direct();
}

}  // namespace

void sw_worker_detail::wait_until_idle() {
    // The worker's own operations never wait for it.
    if (t_on_worker) return;
    wait_for_done(g_written.load(std::memory_order_acquire), 0);
}

bool sw_worker_running() { return g_thread != nullptr; }

bool sw_worker_start() {
    if (g_thread) return true;
    if (std::thread::hardware_concurrency() < 2) return false;
    g_stop.store(false, std::memory_order_relaxed);
    after_direct();
    try {
        g_thread = new std::thread(worker_main);
    } catch (...) {
        g_thread = nullptr;
        return false;
    }
    return true;
}

void sw_worker_stop() {
    if (!g_thread) return;
    gpu_raster_sync();
    g_stop.store(true, std::memory_order_seq_cst);
    g_bell.fetch_add(1, std::memory_order_seq_cst);
    g_bell.notify_one();
    g_thread->join();
    delete g_thread;
    g_thread = nullptr;
}

extern const GrBackend SW_WORKER_BACKEND = {
    "software",
    kDirect<&GrBackend::init>,
    kDirect<&GrBackend::set_scale>,
    kDirect<&GrBackend::scale>,
    kDirect<&GrBackend::set_texture_filter>,
    kDirect<&GrBackend::texture_filter>,
    kQueued<&GrBackend::set_semi_transparency>,
    kQueued<&GrBackend::set_mask_bits>,
    kQueued<&GrBackend::set_texture_window>,
    kQueued<&GrBackend::set_color_modulation>,
    kQueued<&GrBackend::set_precise_triangle>,
    kQueued<&GrBackend::set_perspective_triangle>,
    nullptr,  // set_dither: the software rasteriser never dithers
    kQueued<&GrBackend::fill_rect>,
    kQueued<&GrBackend::copy_rect>,
    kQueued<&GrBackend::draw_flat_triangle>,
    kQueued<&GrBackend::draw_gouraud_triangle>,
    kQueued<&GrBackend::draw_textured_triangle>,
    kQueued<&GrBackend::draw_shaded_textured_triangle>,
    kQueued<&GrBackend::draw_flat_rect>,
    kQueued<&GrBackend::draw_textured_rect>,
    kQueued<&GrBackend::draw_textured_rect_scaled>,
    kQueued<&GrBackend::draw_line>,
    kQueued<&GrBackend::draw_shaded_line>,
    kDirect<&GrBackend::render_display>,
    kDirect<&GrBackend::render_display_hires>,
    kQueued<&GrBackend::vram_write>,
    kDirect<&GrBackend::vram_read>,
    kDirect<&GrBackend::vram_transfer_in>,  // the pixels are the caller's
    kDirect<&GrBackend::vram_transfer_out>,
    kQueued<&GrBackend::set_draw_area>,
    kDirect<&GrBackend::get_draw_area>,
    kQueued<&GrBackend::set_draw_offset>,
    kDirect<&GrBackend::wide_configure>,
    kQueued<&GrBackend::wide_set_view>,
    kDirect<&GrBackend::wide_set_target>,
    disable_wide_target,
    kDirect<&GrBackend::wide_clear>,
    kDirect<&GrBackend::wide_clear_margins>,
    kDirect<&GrBackend::render_wide_display>,
    kDirect<&GrBackend::wide_dump_full>,
    nullptr,  // set_depth_triangle
    nullptr,  // hd_texture_note
    nullptr,  // vram_upload_open
};
