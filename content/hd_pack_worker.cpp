// Decoding of the hash-named pack's PNG files on a worker thread of its own,
// with a cache of decoded images bounded by a byte budget (least recently used
// evicted first). Drawing never waits: a replacement not decoded yet is
// simply not used for that draw.
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <new>

#include "content/hd_texture_pack_internal.h"
#include "content/texture_image.h"

using namespace hd_pack;

namespace {

// Removes ready images, least recently used first, until `size` more bytes fit
// the budget or no ready image is left. Called with the lock held.
void evict_for(DecodeCache& c, uint64_t size) {
    while (c.used + size > c.budget) {
        auto oldest = c.items.end();
        for (auto it = c.items.begin(); it != c.items.end(); ++it)
            if (it->second.state == 2 && (oldest == c.items.end() || it->second.last_use < oldest->second.last_use))
                oldest = it;
        if (oldest == c.items.end()) return;
        c.used -= oldest->second.bytes;
        c.items.erase(oldest);
    }
}

// The whole file, or nothing when it cannot be read or is empty or too large.
bool read_file(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || uint64_t(size) > kTextureImageMaxEncodedBytes) return false;
    out.resize(size_t(size));
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(out.data()), size));
}

// A PNG file decoded within `budget` bytes of RGBA; the header is checked
// before any pixel memory is taken, so a small file that declares huge
// dimensions fails there.
std::shared_ptr<DecodedImage> decode_png(const std::string& path, uint64_t budget, const std::atomic<bool>* stop) {
    std::vector<uint8_t> bytes;
    if (!read_file(path, bytes)) return nullptr;
    TextureImageProbe probe{};
    std::string error;
    if (!texture_image_probe(bytes.data(), bytes.size(), budget, probe, error) || probe.kind != 0) return nullptr;
    DecodedTextureImage decoded;
    if (!texture_image_decode(bytes.data(), bytes.size(), budget, decoded, error, stop)) return nullptr;
    if (!decoded.width || !decoded.height) return nullptr;
    auto image = std::make_shared<DecodedImage>();
    image->width = decoded.width;
    image->height = decoded.height;
    image->rgba = std::move(decoded.pixels);
    return image;
}

void decode_worker(HdTexturePack* pack) {
    // Below the priority of the thread that runs the GPU commands.
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    if (errno == 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), std::min(own + 5, 19));
    DecodeCache& c = pack->decode_cache;
    std::unique_lock<std::mutex> lock(c.mutex);
    for (;;) {
        c.wake.wait(lock, [&] { return c.stop || !c.queue.empty(); });
        if (c.stop) return;
        const uint64_t key = c.queue.front();
        c.queue.pop_front();
        auto it = c.items.find(key);
        if (it == c.items.end()) continue;
        it->second.state = 1;
        const std::string path = it->second.path;
        const uint64_t budget = c.budget;
        lock.unlock();
        std::shared_ptr<DecodedImage> image;
        try {
            image = decode_png(path, budget, &c.stop);
        } catch (const std::exception&) {
            image = nullptr;
        }
        lock.lock();
        it = c.items.find(key);
        if (it == c.items.end()) continue;
        const uint64_t size = image ? uint64_t(image->width) * image->height * 4 : 0;
        if (image && size <= c.budget) {
            evict_for(c, size);
            it = c.items.find(key);  // eviction erases only ready items, never this one
            if (c.used + size <= c.budget) {
                it->second.image = std::move(image);
                it->second.bytes = size;
                it->second.last_use = ++c.use_counter;
                c.used += size;
                it->second.state = 2;
                continue;
            }
        }
        it->second.state = 3;
    }
}

struct Lease {
    std::shared_ptr<DecodedImage> image;
};

}  // namespace

namespace hd_pack {

void stop_worker(HdTexturePack* pack) {
    DecodeCache& c = pack->decode_cache;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        c.stop = true;
    }
    c.wake.notify_all();
    if (c.worker.joinable()) c.worker.join();
    c.queue.clear();
    c.items.clear();
}

}  // namespace hd_pack

int hd_texture_pack_request_decode(HdTexturePack* pack, uint32_t texture_hash, uint32_t clut_hash) {
    if (!pack) return -1;
    const uint64_t key = make_key(texture_hash, clut_hash);
    auto entry = pack->entries.find(key);
    if (entry == pack->entries.end() || entry->second.ambiguous) return -1;
    DecodeCache& c = pack->decode_cache;
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.items.find(key);
    if (it != c.items.end()) {
        if (it->second.state == 3) return -1;
        if (it->second.state == 2) {
            it->second.last_use = ++c.use_counter;
            return 1;
        }
        return 0;
    }
    if (c.budget == 0) return -1;
    if (c.queue.size() >= kMaxQueuedDecodes) return 0;
    try {
        if (!c.started) {
            c.worker = std::thread(decode_worker, pack);
            c.started = true;
        }
        DecodeItem item;
        item.path = entry->second.path;
        c.items.emplace(key, std::move(item));
        try {
            c.queue.push_back(key);
        } catch (...) {
            c.items.erase(key);
            throw;
        }
    } catch (const std::exception&) {
        return 0;  // could not be queued yet
    }
    c.wake.notify_one();
    return 0;
}

int hd_texture_pack_acquire_decoded(HdTexturePack* pack, uint32_t texture_hash, uint32_t clut_hash,
                                    HdTexturePixels* pixels) {
    if (pixels) *pixels = HdTexturePixels{};
    if (!pack || !pixels) return -1;
    DecodeCache& c = pack->decode_cache;
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.items.find(make_key(texture_hash, clut_hash));
    if (it == c.items.end()) return 0;
    if (it->second.state == 3) return -1;
    if (it->second.state != 2 || !it->second.image) return 0;
    auto* lease = new (std::nothrow) Lease;
    if (!lease) return -1;
    lease->image = it->second.image;
    it->second.last_use = ++c.use_counter;
    const DecodedImage& img = *lease->image;
    pixels->rgba = img.rgba.data();
    pixels->width = img.width;
    pixels->height = img.height;
    pixels->stride = img.width * 4;
    pixels->lease = lease;
    return 1;
}

void hd_texture_pixels_release(HdTexturePixels* pixels) {
    if (!pixels) return;
    delete static_cast<Lease*>(pixels->lease);
    *pixels = HdTexturePixels{};
}

void hd_texture_pack_set_decode_budget(HdTexturePack* pack, uint64_t budget) {
    if (!pack) return;
    std::lock_guard<std::mutex> lock(pack->decode_cache.mutex);
    pack->decode_cache.budget = budget;
    evict_for(pack->decode_cache, 0);
}
