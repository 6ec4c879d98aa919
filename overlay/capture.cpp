// When the capture store is written and from which thread: code about to be
// overwritten by CD-ROM DMA is preserved first, a periodic snapshot is taken
// while the game runs code outside the translated image (and a compile is
// asked for once it is written), and the whole RAM is written at shutdown.
// The guest thread only copies memory; two low-priority threads write.
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "devices/cdrom/cdrom.h"
#include "overlay/overlay_capture.h"
#include "overlay/overlay_loader.h"
#include "platform/checksum.h"
#include "platform/clock.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/interp/interpreter.h"
#include "runtime/memory/memory.h"
#include "trace/frame_counter.h"

namespace {

// One bit stands for each 4-byte instruction slot: 65536 words of 32 bits cover 8 MiB, and 32
// words cover one 4096-byte page.
constexpr u32 kBitmapWords = 65536;
constexpr int kRegionCap = 4096;

// A private copy of RAM and of the execution evidence, so a writer thread can work while the guest
// goes on running. It owns its five arrays, and snapshot_free releases them with it.
struct CaptureSnapshot {
    u8* ram = nullptr;
    u32* dispatch_pc_bits = nullptr;
    u32* dispatch_seg_bits = nullptr;
    u32* exec_pc_bits = nullptr;
    u32* pages = nullptr;
    u32 page_words = 0;
    u32 ram_size = 0;
    // Holds 0 until a write succeeds, then the nonzero signature of the committed snapshot.
    std::atomic<u64> result{0};
    u64 seq = 0;
    u64 retry_frame = 0;
    // Counts failed writes of the periodic job; retries below does the same in the preserve queue.
    u32 attempts = 0;
    CaptureSnapshot* next = nullptr;
    u32 retries = 0;
};

void snapshot_free(CaptureSnapshot* s) {
    if (!s) return;
    delete[] s->ram;
    delete[] s->dispatch_pc_bits;
    delete[] s->dispatch_seg_bits;
    delete[] s->exec_pc_bits;
    delete[] s->pages;
    delete s;
}

CaptureSnapshot* capture_snapshot_create(u32 start, u32 end) {
    auto* s = new (std::nothrow) CaptureSnapshot();
    if (!s) return nullptr;
    s->page_words = dirty_ram_get_bitmap_word_count();
    s->ram_size = g_psx_ram_size;
    // A size of zero still allocates one element, so a null pointer here can only mean that memory
    // ran out.
    s->ram = new (std::nothrow) u8[s->ram_size ? s->ram_size : 1];
    s->dispatch_pc_bits = new (std::nothrow) u32[kBitmapWords];
    s->dispatch_seg_bits = new (std::nothrow) u32[3 * kBitmapWords];
    s->exec_pc_bits = new (std::nothrow) u32[kBitmapWords];
    s->pages = new (std::nothrow) u32[s->page_words ? s->page_words : 1];
    if (!s->ram || !s->dispatch_pc_bits || !s->dispatch_seg_bits || !s->exec_pc_bits || !s->pages) {
        // Works on a half-built snapshot, as the pointers not yet allocated are null and deleting
        // null does nothing.
        snapshot_free(s);
        return nullptr;
    }
    std::memcpy(s->ram, g_psx_ram, s->ram_size);
    std::memcpy(s->dispatch_pc_bits, g_dirty_ram_dispatch_pc_bitmap, sizeof g_dirty_ram_dispatch_pc_bitmap);
    std::memcpy(s->dispatch_seg_bits, g_dirty_ram_dispatch_seg_bitmap, sizeof g_dirty_ram_dispatch_seg_bitmap);
    std::memcpy(s->exec_pc_bits, g_dirty_ram_exec_pc_bitmap, sizeof g_dirty_ram_exec_pc_bitmap);
    // Derived from the copied bits rather than the live ones, so the page list agrees with the
    // rest of the snapshot.
    capture_executed_pages(s->pages, s->page_words, s->exec_pc_bits, start, end, 1);
    // Taken when the memory is copied, not when it is written, so the numbers follow the order of
    // the copies even if the two writer threads finish the other way round.
    s->seq = overlay_capture_next_seq();
    return s;
}

u64 snapshot_write(CaptureSnapshot* s, const char* reason) {
    return write_and_commit_snapshot(s->page_words, s->pages, s->dispatch_pc_bits, s->dispatch_seg_bits,
                                     s->exec_pc_bits, s->ram, reason, s->seq);
}

void lower_thread_priority(const char* name) {
    // Linux allows 15 characters and a terminator for a thread name and refuses longer ones, so
    // "overlay-preserve-write" is cut to "overlay-preserv".
    char shown[16];
    std::snprintf(shown, sizeof shown, "%s", name);
    pthread_setname_np(pthread_self(), shown);
    // On Linux the nice value belongs to a thread, so passing the thread id lowers this writer
    // alone and not the game.
    setpriority(PRIO_PROCESS, (id_t)syscall(SYS_gettid), 10);
}

// ---- Captured regions -------------------------------------------------------------
struct Region {
    u32 addr, len;
    // Owned by the table; overlay_capture_on_dma frees it when the region's content is replaced.
    u8* bytes;
};
Region s_entries[kRegionCap];
std::atomic<int> s_count{0};

// ---- Preserve writer ---------------------------------------------------------------
std::mutex* s_preserve_mutex = nullptr;
// Created with the mutex by preserve_writer_start and not freed again. A null mutex tells
// overlay_capture_wait_pending that there is no writer to stop.
std::condition_variable* s_preserve_cond = nullptr;
// A first-in, first-out list. Head, tail and the stop flag may be touched only with the mutex
// held.
CaptureSnapshot* s_preserve_head = nullptr;
CaptureSnapshot* s_preserve_tail = nullptr;
bool s_preserve_stop = false;
std::thread s_preserve_thread;

// The caller holds the mutex and gives up ownership of the snapshot.
void preserve_push(CaptureSnapshot* s) {
    s->next = nullptr;
    if (s_preserve_tail)
        s_preserve_tail->next = s;
    else
        s_preserve_head = s;
    s_preserve_tail = s;
}

void preserve_write_thread_main() {
    lower_thread_priority("overlay-preserve-write");
    std::unique_lock<std::mutex> lock(*s_preserve_mutex);
    for (;;) {
        // The predicate is tested before sleeping as well, so a snapshot queued before the thread
        // got here is not missed.
        s_preserve_cond->wait(lock, [] { return s_preserve_head || s_preserve_stop; });
        if (!s_preserve_head) return;  // stop with an empty queue
        CaptureSnapshot* s = s_preserve_head;
        s_preserve_head = s->next;
        // Otherwise the next push would link onto a snapshot that has already left the queue and
        // may be freed.
        if (!s_preserve_head) s_preserve_tail = nullptr;
        // The file write happens without the mutex, so the guest thread can queue another snapshot
        // without waiting for the disk.
        lock.unlock();
        const u64 sig = snapshot_write(s, "preserve-outgoing");
        lock.lock();
        if (sig) {
            snapshot_free(s);
            continue;
        }
        ++s->retries;
        // While running, a failed snapshot is retried without limit. Once a stop is requested it
        // is dropped at its fifth or any later failure, so that shutdown comes to an end.
        if (!s_preserve_stop || s->retries <= 4) {
            preserve_push(s);
            // Waits 100, 200 and 300 ms after the first three failures, then 1000 ms each time.
            // The snapshot went to the back of the queue, so others get their turn first.
            const u32 ms = s->retries >= 4 ? 1000u : s->retries * 100u;
            lock.unlock();
            platform_sleep_ms(ms);
            lock.lock();
        } else {
            std::fprintf(stderr,
                         "quillomar: ERROR: outgoing overlay snapshot could not be retained after shutdown retries\n");
            snapshot_free(s);
        }
    }
}

// ---- Autocapture ------------------------------------------------------------------
std::atomic<bool> s_autocap_enabled{false};
// 0 is idle, 1 means the writer thread is running, and 2 means it has finished and waits to be
// joined by the tick.
std::atomic<int> s_autocap_write_state{0};
// Stays set after a failed write, so the same copy can be tried again. No new periodic snapshot is
// taken while it is set.
CaptureSnapshot* s_autocap_write_job = nullptr;
std::thread s_autocap_write_thread;
// Signature of a written snapshot for which no compile has been accepted yet; 0 means none is
// waiting.
std::atomic<u64> s_autocap_provider_sig_pending{0};
u64 s_autocap_provider_retry_frame = 0;
std::atomic<u32> s_autocap_provider_attempts{0};
u64 s_autocap_sig_at_req = 0;
// Together with the signature above, the state at the last accepted compile request. If both are
// unchanged, asking again would bring nothing new.
int s_autocap_reg_at_req = -1;
std::atomic<u32> s_autocap_backoff{1};
std::atomic<u32> s_autocap_futile{0};
std::atomic<u32> s_autocap_triggers{0};
u64 s_autocap_last_check = 0;
u64 s_autocap_last_check_ms = 0;
std::atomic<u64> s_autocap_last_sample_ms{0};
u64 s_autocap_last_disp = 0;
std::atomic<u64> s_autocap_last_delta{0};
u64 s_autocap_last_insns = 0;
std::atomic<u64> s_autocap_last_insns_delta{0};
u64 s_autocap_next_ok = 0, s_autocap_next_ok_ms = 0;
std::atomic<int> s_autocap_gate_hit{0};

u64 frame_now() { return s_frame_count; }
u64 ms_now() { return platform_mono_ms(); }

void autocap_write_thread_main(CaptureSnapshot* job) {
    lower_thread_priority("overlay-capture-write");
    job->result.store(snapshot_write(job, "autocap"));
    // Stored after the result, so a tick that sees 2 also sees the finished result.
    s_autocap_write_state.store(2);
}

bool start_writer(CaptureSnapshot* job) {
    // Set before the thread exists. Set afterwards, it could overwrite a 2 the thread had already
    // stored, and the job would never be collected.
    s_autocap_write_state.store(1);
    try {
        s_autocap_write_thread = std::thread(autocap_write_thread_main, job);
    } catch (...) {
        s_autocap_write_state.store(0);
        return false;
    }
    return true;
}

// Clears the pages from first_page up to but not including end_page. Page 16, for example, owns
// bitmap words 512 to 543, for execution, for dispatch and for each of the three segments.
void clear_live_evidence(u32 first_page, u32 end_page) {
    for (u32 p = first_page; p < end_page; ++p) {
        for (u32 w = p * 32u; w < p * 32u + 32u; ++w) {
            g_dirty_ram_exec_pc_bitmap[w] = 0;
            g_dirty_ram_dispatch_pc_bitmap[w] = 0;
            for (int s = 0; s < 3; ++s) g_dirty_ram_dispatch_seg_bitmap[s][w] = 0;
        }
        // The page bitmap has one bit per page, and the bound keeps the index within 64 words, or
        // 2048 pages.
        if (p / 32u < 64u) g_dirty_ram_exec_page_bitmap[p / 32u] &= ~(1u << (p & 31));
    }
}

void autocap_write_start() {
    CaptureSnapshot* job = capture_snapshot_create(0, g_psx_ram_size);
    if (!job) return;
    s_autocap_write_job = job;
    if (!start_writer(job)) {
        s_autocap_write_job = nullptr;
        snapshot_free(job);
        return;
    }
    // Cleared only once a writer has the copy, so a failed start leaves the evidence for a later
    // snapshot. If the write itself fails, the job still holds the evidence and is retried.
    clear_live_evidence(0, g_psx_ram_size / 4096u);
}

void note_write_failure(CaptureSnapshot* job, u64 frame) {
    ++job->attempts;
    // The wait grows by 6 frames per failure, so 6, 12, 18, and stays at 60 from the tenth on.
    const u64 wait = 6ull * job->attempts;
    job->retry_frame = frame + (wait < 60 ? wait : 60);
}

// Settles the pending signature in one of three ways: drop it as futile, hand it to the provider,
// or keep it and try again later.
void autocap_provider_request_try(const CodeProvider* provider, u64 frame) {
    const u64 pending = s_autocap_provider_sig_pending.load(std::memory_order_relaxed);
    if (!pending || frame < s_autocap_provider_retry_frame) return;
    // A busy provider is not a failure: the signature stays pending, no attempt is counted and the
    // next tick asks again.
    if (provider && provider->busy && provider->busy()) return;
    const int registered = overlay_loader_registered_count();
    bool done = false;
    // The code is the same as at the last accepted request and no module was registered since, so
    // another compile is taken to be pointless.
    if (pending == s_autocap_sig_at_req && registered == s_autocap_reg_at_req) {
        s_autocap_futile.fetch_add(1, std::memory_order_relaxed);
        u32 backoff = s_autocap_backoff.load(std::memory_order_relaxed);
        // Doubles from 1 up to 64. The first futile round gives 2, which means 600 frames or 10
        // seconds; the limit gives 19200 frames or 320 seconds.
        if (backoff <= 63) backoff *= 2;
        s_autocap_backoff.store(backoff, std::memory_order_relaxed);
        s_autocap_next_ok = frame + (u64)backoff * 300u;
        s_autocap_next_ok_ms = ms_now() + (u64)backoff * 5000u;
        done = true;
    } else if (provider && provider->request && provider->request()) {
        // An accepted request resets the penalty, so new code is captured at the normal pace
        // again.
        s_autocap_backoff.store(1, std::memory_order_relaxed);
        s_autocap_sig_at_req = pending;
        s_autocap_reg_at_req = registered;
        s_autocap_triggers.fetch_add(1, std::memory_order_relaxed);
        done = true;
    } else {
        // Reached when there is no provider or it declined. The wait grows as in
        // note_write_failure, up to 60 frames.
        const u32 attempts = s_autocap_provider_attempts.fetch_add(1, std::memory_order_relaxed) + 1;
        const u64 wait = 6ull * attempts;
        s_autocap_provider_retry_frame = frame + (wait < 60 ? wait : 60);
    }
    if (done) {
        s_autocap_provider_sig_pending.store(0, std::memory_order_relaxed);
        s_autocap_provider_retry_frame = 0;
        s_autocap_provider_attempts.store(0, std::memory_order_relaxed);
    }
}

}  // namespace

// Can be called repeatedly: a running thread is kept, and one that was stopped and joined is
// replaced by a new one. The mutex is itself created without a lock, so first calls must not
// overlap. Returns false if no thread could be started.
bool preserve_writer_start() {
    if (!s_preserve_mutex) {
        s_preserve_mutex = new std::mutex();
        s_preserve_cond = new std::condition_variable();
    }
    std::lock_guard<std::mutex> lock(*s_preserve_mutex);
    if (!s_preserve_thread.joinable()) {
        s_preserve_stop = false;
        try {
            s_preserve_thread = std::thread(preserve_write_thread_main);
        } catch (...) {
            return false;
        }
    }
    return true;
}

// Keeps one entry per start address, holding the latest content. Identical data is recognised and
// costs no allocation.
void overlay_capture_on_dma(u32 addr, u32 len, const void* bytes) {
    if (len == 0 || !bytes || !overlay_capture_enabled() || !overlay_capture_activate()) return;
    const int count = s_count.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i) {
        Region& r = s_entries[i];
        if (r.addr != addr) continue;
        if (r.len == len && std::memcmp(r.bytes, bytes, len) == 0) return;
        // Allocated before the old bytes are freed, so running out of memory leaves the previous
        // content in place.
        u8* copy = new (std::nothrow) u8[len];
        if (!copy) return;
        std::memcpy(copy, bytes, len);
        delete[] r.bytes;
        r.bytes = copy;
        r.len = len;
        return;
    }
    // When the table is full, new addresses are ignored while known ones can still be updated.
    if (count >= kRegionCap) return;
    u8* copy = new (std::nothrow) u8[len];
    if (!copy) return;
    std::memcpy(copy, bytes, len);
    s_entries[count] = Region{addr, len, copy};
    s_count.store(count + 1, std::memory_order_relaxed);
}

// Checksums the window as the captured regions fill it. Bytes that no region covers count as zero,
// and where regions overlap the later entry wins. Failure to allocate also returns 0.
u32 overlay_capture_get_region_crc(u32 addr, u32 size) {
    u8* buf = new (std::nothrow) u8[size ? size : 1]();
    if (!buf) return 0;
    const int count = s_count.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i) {
        const Region& r = s_entries[i];
        // Only regions that start inside the window take part. Subtracting, rather than adding
        // size to addr, avoids overflow near the top of the address space.
        if (r.addr < addr || r.addr - addr >= size) continue;
        const u32 off = r.addr - addr;
        // Cuts a region at the window's end: with addr 0x80010000 and size 0x1000, a region at
        // 0x80010F00 of length 0x200 gives offset 0xF00 and 0x100 bytes.
        const u32 n = r.len < size - off ? r.len : size - off;
        std::memcpy(buf + off, r.bytes, n);
    }
    const u32 crc = ~crc32_update(0xFFFFFFFFu, buf, size);
    delete[] buf;
    return crc;
}

int overlay_capture_count() { return s_count.load(std::memory_order_relaxed); }

// Has to run before the transfer changes RAM, because the snapshot copies what is there now.
void overlay_capture_before_dma(u32 addr, u32 len) {
    if (len == 0 || !overlay_capture_enabled() || !overlay_capture_active()) return;
    // Strips the segment bits and stays within the 8 MiB that the bitmaps cover.
    const u32 a = addr & g_psx_ram_mask & 0x7FFFFFu;
    if (a >= g_psx_ram_size) return;
    // The sum is made in 64 bits so a huge length cannot wrap, and the range is cut at the end of
    // RAM.
    const u32 end = (u64)a + len < g_psx_ram_size ? a + len : g_psx_ram_size;
    // The last page comes from the last byte, not the end address. For a = 0x10800 and len =
    // 0x1000 the last byte is 0x117FF, giving pages 16 and 17.
    const u32 first_page = a / 4096u, last_page = (end - 1) / 4096u;
    bool executed = false;
    // Looks at whole pages, the same unit that is saved and cleared below. Pages where nothing ran
    // need no snapshot, which spares most of the cost of plain data loads.
    for (u32 w = first_page * 32u; w < (last_page + 1) * 32u && !executed; ++w)
        executed = g_dirty_ram_exec_pc_bitmap[w] != 0;
    if (!executed) return;
    const u32 range_start = first_page * 4096u, range_end = (last_page + 1) * 4096u;
    bool queued = false;
    if (preserve_writer_start()) {
        if (CaptureSnapshot* s = capture_snapshot_create(range_start, range_end)) {
            {
                std::lock_guard<std::mutex> lock(*s_preserve_mutex);
                preserve_push(s);
            }
            s_preserve_cond->notify_all();
            queued = true;
        }
    }
    // Without a thread or memory for the copy, the write is done here, and the guest waits for it.
    if (!queued && overlay_capture_write_current("preserve-sync-fallback", range_start, range_end, 1) == 0)
        std::fprintf(stderr, "quillomar: ERROR: could not preserve outgoing overlay evidence; discarding stale epoch\n");
    // Done even if saving failed: the memory is about to change, and old bits would mark the
    // incoming bytes as code that has run.
    clear_live_evidence(first_page, last_page + 1);
}

void overlay_autocapture_set_enabled(int on) { s_autocap_enabled.store(on != 0); }

// Moves the periodic capture on by at most one stage per call: collect a finished write, settle a
// pending compile request, sample activity and perhaps start a snapshot, or retry a failed write.
// The gate value records which stage or condition was met.
void overlay_autocapture_tick() {
    const CodeProvider* provider = code_provider_active();
    const u64 frame = frame_now();
    CaptureSnapshot* job = s_autocap_write_job;
    if (s_autocap_write_state.load() == 2) {
        s_autocap_gate_hit.store(1, std::memory_order_relaxed);
        if (s_autocap_write_thread.joinable()) s_autocap_write_thread.join();
        s_autocap_write_state.store(0);
        if (!job) return;
        const u64 result = job->result.load();
        if (result) {
            s_autocap_write_job = nullptr;
            s_autocap_provider_sig_pending.store(result, std::memory_order_relaxed);
            // Makes the request due at once, so the call below can already be made in this tick.
            s_autocap_provider_retry_frame = frame;
            s_autocap_provider_attempts.store(0, std::memory_order_relaxed);
            autocap_provider_request_try(provider, frame);
            snapshot_free(job);
            return;
        }
        // The job and its copy are kept, and the last branch of this function writes them again
        // once retry_frame is reached.
        note_write_failure(job, frame);
        return;
    }
    if (!job) {
        // Sampling waits until the earlier snapshot's request is settled, so only one signature is
        // ever pending.
        if (s_autocap_provider_sig_pending.load(std::memory_order_relaxed)) {
            s_autocap_gate_hit.store(3, std::memory_order_relaxed);
            autocap_provider_request_try(provider, frame);
            return;
        }
        if (!s_autocap_enabled.load() || !overlay_capture_active()) {
            s_autocap_gate_hit.store(4, std::memory_order_relaxed);
            return;
        }
        if (s_autocap_write_state.load() != 0) {
            s_autocap_gate_hit.store(5, std::memory_order_relaxed);
            return;
        }
        const u64 now = ms_now();
        const u64 last_ms = s_autocap_last_check_ms;
        // Skips only while both limits are unmet, so a sample is due after 120 frames or 2
        // seconds, whichever comes first, even when frames are slow.
        if (frame - s_autocap_last_check < 120 && now - last_ms < 2000) {
            s_autocap_gate_hit.store(6, std::memory_order_relaxed);
            return;
        }
        s_autocap_last_check = frame;
        s_autocap_last_check_ms = now;
        // Zero is reserved for "no sample yet", so a clock reading of 0 is stored as 1.
        s_autocap_last_sample_ms.store(now ? now : 1);
        s_autocap_gate_hit.store(0, std::memory_order_relaxed);
        const u64 disp_delta = g_dirty_window_dispatches - s_autocap_last_disp;
        const u64 insn_delta = g_dirty_ram_insns_run - s_autocap_last_insns;
        // The baselines move on even if a test below stops the capture, so each sample judges only
        // the activity since the previous one.
        s_autocap_last_disp = g_dirty_window_dispatches;
        s_autocap_last_insns = g_dirty_ram_insns_run;
        s_autocap_last_delta.store(disp_delta, std::memory_order_relaxed);
        s_autocap_last_insns_delta.store(insn_delta, std::memory_order_relaxed);
        // Either measure is enough: 128 dispatches, or 100000 instructions for code that loops
        // without dispatching much.
        if (disp_delta < 128 && insn_delta < 100000) return;
        // During a disc load RAM may hold only part of an overlay, so the capture waits for a
        // later sample.
        if (cdrom_load_in_progress()) return;
        if (provider && provider->busy && provider->busy()) return;
        // Again whichever limit is reached first opens the gate. A futile request pushes both
        // further out.
        if (frame < s_autocap_next_ok && now < s_autocap_next_ok_ms) return;
        // Set before the attempt, so a snapshot that cannot be allocated also waits 300 frames or
        // 5 seconds instead of being tried at the next sample.
        s_autocap_next_ok = frame + 300;
        s_autocap_next_ok_ms = now + 5000;
        autocap_write_start();
        return;
    }
    s_autocap_gate_hit.store(2, std::memory_order_relaxed);
    // With a job present, state 0 means its last write or thread start failed.
    if (s_autocap_write_state.load() != 0 || frame < job->retry_frame) return;
    job->result.store(0);
    if (start_writer(job)) return;
    note_write_failure(job, frame);
}

// Acts only while a writer runs or waits to be joined. A job waiting for its retry has state 0 and
// is left to overlay_capture_wait_pending.
void overlay_autocapture_shutdown() {
    if (s_autocap_write_state.load() == 0) return;
    if (s_autocap_write_thread.joinable()) s_autocap_write_thread.join();
    snapshot_free(s_autocap_write_job);
    s_autocap_write_job = nullptr;
    s_autocap_write_state.store(0);
}

// Brings both writers to rest and blocks until they are done. A periodic snapshot that was not
// written moves to the preserve queue, whose thread gives it further tries.
void overlay_capture_wait_pending() {
    if (CaptureSnapshot* job = s_autocap_write_job) {
        if (s_autocap_write_thread.joinable()) s_autocap_write_thread.join();
        s_autocap_write_state.store(0);
        s_autocap_write_job = nullptr;
        if (job->result.load()) {
            snapshot_free(job);
        } else if (preserve_writer_start()) {
            std::lock_guard<std::mutex> lock(*s_preserve_mutex);
            preserve_push(job);
        } else {
            std::fprintf(stderr,
                         "quillomar: ERROR: periodic overlay snapshot could not be queued for shutdown retry\n");
            snapshot_free(job);
        }
    }
    if (!s_preserve_mutex) return;
    {
        std::lock_guard<std::mutex> lock(*s_preserve_mutex);
        // Set after the push above. The thread leaves only when the queue is empty, so what is
        // already queued is still written or given its last retries.
        s_preserve_stop = true;
    }
    s_preserve_cond->notify_all();
    if (s_preserve_thread.joinable()) s_preserve_thread.join();
}

void overlay_autocapture_get_status(int* enabled, uint32_t* triggers, uint64_t* last_delta) {
    if (enabled) *enabled = s_autocap_enabled.load(std::memory_order_relaxed) ? 1 : 0;
    if (triggers) *triggers = s_autocap_triggers.load(std::memory_order_relaxed);
    if (last_delta) *last_delta = s_autocap_last_delta.load(std::memory_order_relaxed);
}

uint64_t overlay_autocapture_last_insns_delta() { return s_autocap_last_insns_delta.load(std::memory_order_relaxed); }

void overlay_autocapture_get_futility(uint32_t* backoff, uint32_t* futile) {
    if (backoff) *backoff = s_autocap_backoff.load(std::memory_order_relaxed);
    if (futile) *futile = s_autocap_futile.load(std::memory_order_relaxed);
}

// Names the stage that the latest tick stopped at. "none" means it got as far as sampling, even if
// no snapshot followed.
const char* overlay_autocapture_gate_name() {
    switch (s_autocap_gate_hit.load(std::memory_order_relaxed)) {
    case 1: return "write-join";
    case 2: return "write-retry";
    case 3: return "provider-pending";
    case 4: return "disabled";
    case 5: return "write-busy";
    case 6: return "interval";
    default: return "none";
    }
}

uint64_t overlay_autocapture_ms_since_sample() {
    const u64 last = s_autocap_last_sample_ms.load(std::memory_order_relaxed);
    const u64 now = ms_now();
    // Gives 0 both before the first sample and if the clock reads earlier than the stored time,
    // which would otherwise wrap to a huge value.
    return last == 0 || now < last ? 0 : now - last;
}

// Reads the job through a plain pointer that the tick may free, so it must not run at the same
// time as the tick. Null arguments are skipped.
void overlay_autocapture_get_gates(int* active, int* write_state, int* job_pending, uint32_t* job_attempts,
                                   int* provider_pending, uint32_t* provider_attempts) {
    CaptureSnapshot* job = s_autocap_write_job;
    if (active) *active = overlay_capture_active() ? 1 : 0;
    if (write_state) *write_state = s_autocap_write_state.load(std::memory_order_relaxed);
    if (job_pending) *job_pending = job ? 1 : 0;
    if (job_attempts) *job_attempts = job ? job->attempts : 0;
    if (provider_pending) *provider_pending = s_autocap_provider_sig_pending.load(std::memory_order_relaxed) ? 1 : 0;
    if (provider_attempts) *provider_attempts = s_autocap_provider_attempts.load(std::memory_order_relaxed);
}
