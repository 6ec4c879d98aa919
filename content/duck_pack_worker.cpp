// DuckStation-format pack: decode requests, the cache of decoded images and
// the pack's worker thread (which also writes the texture dumps).
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "content/duck_texture_pack_internal.h"
#include "content/texture_image.h"

namespace duck_pack {
namespace {

// Decodes replacement images on one background thread and keeps the results in a cache bounded by
// bytes. A caller requests an entry, polls until it is ready and then acquires the pixels. A
// record has state 1 while it is being decoded, 2 when ready and 3 when it failed. The worker's
// mutex guards the queues, records and byte counts, and is released during file work. Texture
// dumps share the thread and go ahead of decodes.
constexpr size_t kMaxQueuedDecodes = 32;
constexpr size_t kMaxDecodeRecords = 512;

// Removes the ready image used least recently; false when none is left.
bool evict_one_ready(Worker& w) {
    auto oldest = w.decodes.end();
    for (auto it = w.decodes.begin(); it != w.decodes.end(); ++it)
        if (it->second.state == 2 && (oldest == w.decodes.end() || it->second.last_use < oldest->second.last_use))
            oldest = it;
    if (oldest == w.decodes.end()) return false;
    w.decoded_bytes -= oldest->second.image ? oldest->second.image->rgba.size() : 0;
    w.decodes.erase(oldest);
    ++w.decode_evictions;
    return true;
}

// Makes room for `incoming` bytes. With a budget of 10 MiB, 8 MiB held and 4 MiB incoming, images
// go until at most 6 MiB remain. The loop also ends when no ready image is left, so the caller
// must check the total again.
void evict_for_budget(Worker& w, uint64_t incoming) {
    while (w.decoded_bytes + incoming > w.decode_budget)
        if (!evict_one_ready(w)) break;
}

std::shared_ptr<Image> decode_file(const std::string& path, uint64_t budget, const std::atomic<bool>* stop) {
    // Opened at the end so that tellg gives the size. Empty files and files above 67108864 bytes
    // (64 MiB) are refused before the buffer is allocated.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<uint64_t>(size) > 67108864) return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return nullptr;
    DecodedTextureImage decoded;
    std::string error;
    if (!texture_image_decode(bytes.data(), bytes.size(), budget, decoded, error, stop)) return nullptr;
    auto image = std::make_shared<Image>();
    image->width = decoded.width;
    image->height = decoded.height;
    image->rgba = std::move(decoded.pixels);
    return image;
}

void worker_main(Worker* w) {
    // Below the priority of the thread that runs the GPU commands.
    errno = 0;
    // getpriority can return -1 as a valid priority, so errno, cleared beforehand, tells an error
    // apart. On Linux the thread id limits the change to this thread. A nice value of 0 becomes 5,
    // and 17 is capped at 19.
    const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    if (errno == 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), std::min(own + 5, 19));

    std::unique_lock<std::mutex> lock(w->mutex);
    for (;;) {
        // Dumps are looked at before the stop flag, so queued ones are still written at shutdown,
        // while waiting decodes are abandoned.
        if (!w->dump_queue.empty()) {
            Dump job = std::move(w->dump_queue.front());
            w->dump_queue.pop_front();
            w->writing = true;
            w->wake.notify_all();
            lock.unlock();
            std::string error;
            try {
                error = write_dump(job);
            } catch (...) {
                error = "texture dump allocation failed";
            }
            lock.lock();
            if (!error.empty()) w->error = error;
            // The bytes are given back after the write, so the total includes the dump in
            // progress.
            w->queued_dump_bytes -= job.image ? job.image->rgba.size() : 0;
            w->writing = false;
            w->wake.notify_all();
            continue;
        }
        if (w->stop) return;
        if (w->decode_queue.empty()) {
            // A wakeup may be spurious or meant for another waiter, so the loop starts over and
            // checks both queues and the stop flag again.
            w->wake.wait(lock);
            continue;
        }
        const uint64_t id = w->decode_queue.front();
        w->decode_queue.pop_front();
        auto record = w->decodes.find(id);
        if (record == w->decodes.end()) continue;
        record->second.state = 1;
        // Path and budget are copied because the record and the budget may change once the lock is
        // released.
        const std::string path = record->second.path;
        const uint64_t budget = w->decode_budget;
        lock.unlock();
        std::shared_ptr<Image> image;
        try {
            image = decode_file(path, budget, &w->stop);
        } catch (...) {
            image = nullptr;
        }
        lock.lock();
        record = w->decodes.find(id);
        if (record == w->decodes.end()) continue;
        if (image) {
            const uint64_t bytes = image->rgba.size();
            evict_for_budget(*w, bytes);
            record = w->decodes.find(id);
            // The record is looked up again after the lock was released and after eviction. The
            // total is compared with the current budget, which may have been lowered during the
            // decode; an image that no longer fits is marked as failed.
            if (record != w->decodes.end() && w->decoded_bytes + bytes <= w->decode_budget) {
                record->second.image = std::move(image);
                record->second.state = 2;
                record->second.last_use = ++w->use_clock;
                w->decoded_bytes += bytes;
                ++w->decoded_images;
                w->wake.notify_all();
                continue;
            }
        }
        if (record != w->decodes.end()) record->second.state = 3;
        w->wake.notify_all();
    }
}

}  // namespace

// Starts the thread on first need; a call while it is running does nothing. When called with the
// mutex held, as duck_texture_pack_request_decode does, the new thread waits at its first lock.
void start_worker(DuckTexturePack& pack) {
    if (!pack.worker.thread.joinable()) pack.worker.thread = std::thread(worker_main, &pack.worker);
}

void stop_worker(DuckTexturePack& pack) {
    {
        // Setting the flag under the mutex keeps the worker from missing the wakeup between its
        // check and its wait. The lock is released before the join because the worker needs it to
        // finish.
        std::lock_guard<std::mutex> lock(pack.worker.mutex);
        pack.worker.stop = true;
    }
    pack.worker.wake.notify_all();
    if (pack.worker.thread.joinable()) pack.worker.thread.join();
}

}  // namespace duck_pack

using namespace duck_pack;

// Returns 1 when the image is ready, 0 when the caller should ask again, and -1 when there is
// nothing to wait for. `replacement` is a one-based index into the entries. Asking again also
// refreshes the last use, which protects the image from eviction.
int duck_texture_pack_request_decode(DuckTexturePack* pack, uint64_t replacement) {
    if (!pack || replacement == 0 || replacement > pack->entries.size()) return -1;
    const Entry& entry = pack->entries[replacement - 1];
    if (entry.ambiguous) return -1;
    try {
        Worker& w = pack->worker;
        std::lock_guard<std::mutex> lock(w.mutex);
        auto found = w.decodes.find(replacement);
        if (found != w.decodes.end()) {
            found->second.last_use = ++w.use_clock;
            return found->second.state == 2 ? 1 : found->second.state == 3 ? -1 : 0;
        }
        if (w.decode_budget == 0) return -1;
        // A full queue leaves no record behind, so the caller's next request starts afresh.
        if (w.decode_queue.size() >= kMaxQueuedDecodes) return 0;
        // At the record limit the least recently used finished record goes, failed ones included.
        // A failed entry dropped this way can be tried again.
        if (w.decodes.size() >= kMaxDecodeRecords) {
            auto oldest = w.decodes.end();
            for (auto it = w.decodes.begin(); it != w.decodes.end(); ++it)
                if (it->second.state >= 2 &&
                    (oldest == w.decodes.end() || it->second.last_use < oldest->second.last_use))
                    oldest = it;
            if (oldest == w.decodes.end()) return 0;
            w.decoded_bytes -= oldest->second.image ? oldest->second.image->rgba.size() : 0;
            w.decodes.erase(oldest);
        }
        Decode record;
        record.path = entry.path;
        w.decodes.emplace(replacement, std::move(record));
        w.decode_queue.push_back(replacement);
        start_worker(*pack);
        w.wake.notify_one();
        return 0;
    } catch (...) {
        return -1;
    }
}

// Does not start a decode: an entry that was not requested gives 0, the same as one still in
// progress. The output is cleared first, which also lets go of an image it held before.
int duck_texture_pack_acquire_decoded(DuckTexturePack* pack, uint64_t replacement, DuckTexturePixels* pixels) {
    if (!pixels) return -1;
    *pixels = DuckTexturePixels{};
    if (!pack) return -1;
    Worker& w = pack->worker;
    std::lock_guard<std::mutex> lock(w.mutex);
    auto found = w.decodes.find(replacement);
    if (found == w.decodes.end() || found->second.state < 2) return 0;
    if (found->second.state == 3 || !found->second.image) return -1;
    found->second.last_use = ++w.use_clock;
    const std::shared_ptr<Image>& image = found->second.image;
    pixels->rgba = image->rgba.data();
    pixels->width = image->width;
    pixels->height = image->height;
    pixels->stride = image->width * 4;
    // Shares ownership of the image, so the raw `rgba` pointer stays valid after the cache evicts
    // it, until the holder is released.
    pixels->holder = image;
    return 1;
}

void duck_texture_pixels_release(DuckTexturePixels* pixels) {
    if (!pixels) return;
    pixels->holder.reset();
    *pixels = DuckTexturePixels{};
}

// Lowering the budget evicts ready images at once. A budget of zero also makes
// duck_texture_pack_request_decode refuse entries that have no record yet.
void duck_texture_pack_set_decode_budget(DuckTexturePack* pack, uint64_t bytes) {
    if (!pack) return;
    std::lock_guard<std::mutex> lock(pack->worker.mutex);
    pack->worker.decode_budget = bytes;
    evict_for_budget(pack->worker, 0);
}
