// DuckStation-format pack: decode requests, the worker thread and the cache
// of decoded images.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "content/duck_texture_pack_internal.h"
#include "tests/content/content_test_util.h"

using namespace content_test;

namespace {

// Keys differ only in the hash, 0x1000 + n, so each n gets a file name and a replacement of its
// own. The geometry stays 64 x 32 whatever the size of the image stored under it.
DuckTextureKey key_n(unsigned n) { return make_key(0, 2, 0x1000 + n, 0, 64, 32, 0, 0, 64, 32); }

// A test stores its files with put, then calls open, and only after that id and settle, which both
// go through pack.
class DuckDecode : public ScratchDir {
protected:
    void TearDown() override {
        // The pack goes first, so nothing of it is still using the files when the base class
        // removes the folder.
        duck_texture_pack_destroy(pack);
        ScratchDir::TearDown();
    }
    // A second put for the same n overwrites the file, unless `ext` differs: then two files share
    // one stem.
    void put(unsigned n, const std::string& bytes, const char* ext = ".png") {
        write_file(dir / "replacements" / (key_stem(key_n(n)) + ext), bytes);
    }
    void open(const std::string& config = "") {
        write_file(dir / "config.yaml", config);
        pack = open_pack(dir);
    }
    // The replacement identifier of key n.
    uint64_t id(unsigned n) { return pack->names.at(key_stem(key_n(n))) + 1; }
    // Asks until the answer is no longer "not yet".
    int settle(uint64_t replacement) {
        // The deadline turns a stuck worker into a failed expectation, with 0 returned after 20
        // seconds, instead of a test that hangs.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int r;
        // Repeating the request, not just polling, also gets a replacement queued that found the
        // queue full the first time.
        while ((r = duck_texture_pack_request_decode(pack, replacement)) == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return r;
    }
    DuckTexturePack* pack = nullptr;
};

}  // namespace

TEST_F(DuckDecode, RequestDecodeAcquire) {
    const std::vector<uint8_t> rgba = rgba_pattern(20, 10);
    put(0, encode_png(20, 10, rgba));
    put(1, encode_webp(20, 10, rgba), ".webp");
    put(2, "");                       // 0 bytes
    put(3, "not an image at all");    // refused by the probe
    put(4, encode_png(20, 10, rgba));
    put(4, encode_png(20, 10, rgba), ".jpg");  // ambiguous
    open();
    for (unsigned n : {0u, 1u}) {
        EXPECT_EQ(duck_texture_pack_request_decode(pack, id(n)), 0) << "first request queues";
        // Before the worker is done the answer is "not yet"; a fast worker may
        // already have finished, which hands out the pixels (released again).
        DuckTexturePixels early{};
        const int early_answer = duck_texture_pack_acquire_decoded(pack, id(n), &early);
        EXPECT_TRUE(early_answer == 0 || early_answer == 1) << early_answer;
        if (early_answer == 1) duck_texture_pixels_release(&early);
        ASSERT_EQ(settle(id(n)), 1) << n;
        DuckTexturePixels pixels{};
        ASSERT_EQ(duck_texture_pack_acquire_decoded(pack, id(n), &pixels), 1);
        EXPECT_EQ(pixels.width, 20u);
        EXPECT_EQ(pixels.height, 10u);
        // 20 pixels of 4 bytes each, with no padding between rows.
        EXPECT_EQ(pixels.stride, 80u);
        // The comparison is byte for byte, so both encoders have to be lossless.
        EXPECT_EQ(std::vector<uint8_t>(pixels.rgba, pixels.rgba + rgba.size()), rgba);
        duck_texture_pixels_release(&pixels);
        EXPECT_EQ(pixels.rgba, nullptr);
        duck_texture_pixels_release(&pixels);  // a zeroed record is harmless
    }
    for (unsigned n : {2u, 3u}) {
        // A file that cannot be decoded is still accepted for the queue; the failure shows up in a
        // later answer. It is remembered, so acquiring gives -1 and not the 0 of an image that was
        // never requested.
        EXPECT_EQ(settle(id(n)), -1) << n;
        DuckTexturePixels pixels{};
        EXPECT_EQ(duck_texture_pack_acquire_decoded(pack, id(n), &pixels), -1);
    }
    EXPECT_EQ(duck_texture_pack_request_decode(pack, id(4)), -1) << "ambiguous";
    EXPECT_EQ(pack->worker.decodes.count(id(4)), 0u) << "not queued";
    // Identifiers are the index into entries plus one, so 0 and size + 1 are the nearest values
    // outside the valid range.
    EXPECT_EQ(duck_texture_pack_request_decode(pack, 0), -1);
    EXPECT_EQ(duck_texture_pack_request_decode(pack, pack->entries.size() + 1), -1);
    EXPECT_EQ(duck_texture_pack_request_decode(nullptr, 1), -1);
    DuckTexturePixels pixels{};
    // Unlike a request, acquiring does not refuse an identifier beyond the entries: what was never
    // asked for is simply "not yet".
    EXPECT_EQ(duck_texture_pack_acquire_decoded(pack, 99, &pixels), 0) << "never requested";
    EXPECT_EQ(duck_texture_pack_acquire_decoded(pack, id(0), nullptr), -1);
    DuckTexturePackInfo info{};
    duck_texture_pack_get_info(pack, &info);
    // Only the two good images count, each 20 x 10 x 4 = 800 bytes; failed decodes add nothing.
    EXPECT_EQ(info.decoded_images, 2u);
    EXPECT_EQ(info.decoded_bytes, 2u * 800);
}

TEST_F(DuckDecode, FileOverTheEncodedLimitFails) {
    // One byte more than 64 MiB (67108864).
    put(0, std::string(67108865, '\0'));
    open();
    // The request itself does not refuse the file; the failure comes once the worker has dealt
    // with it.
    EXPECT_EQ(duck_texture_pack_request_decode(pack, id(0)), 0);
    EXPECT_EQ(settle(id(0)), -1);
}

TEST_F(DuckDecode, ZeroBudgetRefusesEveryRequest) {
    put(0, encode_png(4, 4, rgba_pattern(4, 4)));
    open("MaxReplacementCacheVRAMUsage: 0\n");
    // With no budget the refusal is immediate, without a queue entry, and the thread is only
    // started when there is work.
    EXPECT_EQ(duck_texture_pack_request_decode(pack, id(0)), -1);
    EXPECT_FALSE(pack->worker.thread.joinable()) << "no worker was started";
}

TEST_F(DuckDecode, ByteBudgetEvictsLeastRecentlyUsed) {
    // 1 MiB holds two 512 x 256 images.
    for (unsigned n = 0; n < 3; ++n) {
        // Each image takes 512 x 256 x 4 = 524288 bytes, so two fill the budget exactly. The fill
        // values 1, 41 and 81 tell the images apart.
        std::vector<uint8_t> rgba(512 * 256 * 4, static_cast<uint8_t>(40 * n + 1));
        put(n, encode_png(512, 256, rgba));
    }
    // Decoded, this would take 1024 x 257 x 4 = 1052672 bytes, 4096 more than the budget, so
    // evicting others could not make room.
    put(3, png_header_only(1024, 257) + std::string(16, '\0'));  // over the whole budget
    open("MaxReplacementCacheVRAMUsage: 1\n");
    ASSERT_EQ(settle(id(0)), 1);
    ASSERT_EQ(settle(id(1)), 1);
    DuckTexturePixels held{};
    // Acquiring counts as a use. Without it image 0 would be the oldest and be evicted in place of
    // image 1.
    ASSERT_EQ(duck_texture_pack_acquire_decoded(pack, id(0), &held), 1);  // 0 is now the most recent
    ASSERT_EQ(settle(id(2)), 1);
    DuckTexturePackInfo info{};
    duck_texture_pack_get_info(pack, &info);
    EXPECT_EQ(info.decode_evictions, 1u);
    EXPECT_EQ(info.decoded_bytes, 1048576u);
    DuckTexturePixels pixels{};
    EXPECT_EQ(duck_texture_pack_acquire_decoded(pack, id(1), &pixels), 0) << "1 was the least recently used";
    EXPECT_EQ(duck_texture_pack_request_decode(pack, id(1)), 0) << "and is queued again";
    EXPECT_EQ(settle(id(3)), -1);

    // Pixels acquired before an eviction stay readable until released.
    duck_texture_pack_set_decode_budget(pack, 0);
    // A budget of 0 empties the cache at once, yet `held` still owns its pixels; the first and
    // last bytes must keep the fill value 1.
    EXPECT_EQ(pack->worker.decoded_bytes, 0u);
    EXPECT_EQ(held.rgba[0], 1);
    EXPECT_EQ(held.rgba[512 * 256 * 4 - 1], 1);
    duck_texture_pixels_release(&held);
}

TEST_F(DuckDecode, QueueOf32) {
    // Empty files are enough, as only the queueing matters here and each decode ends in -1.
    for (unsigned n = 0; n < 34; ++n) put(n, "");
    open();
    // The first replacement is a pipe that blocks the worker until written.
    const fs::path fifo = dir / "pipe.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The path is swapped before the first request, so the worker cannot have opened the original
    // file.
    pack->entries[id(0) - 1].path = fifo.string();
    ASSERT_EQ(duck_texture_pack_request_decode(pack, id(0)), 0);
    // Wait until the worker has taken the pipe off the queue; otherwise it would fill one of the
    // 32 places counted below.
    for (int i = 0; i < 20000; ++i) {
        {
            // The lock covers only the look at the queue and is released before sleeping, so the
            // worker can get at it.
            std::lock_guard<std::mutex> lock(pack->worker.mutex);
            if (pack->worker.decode_queue.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (unsigned n = 1; n <= 32; ++n) ASSERT_EQ(duck_texture_pack_request_decode(pack, id(n)), 0);
    // A full queue also answers 0, so the caller cannot tell it from "queued" and has to ask
    // again.
    EXPECT_EQ(duck_texture_pack_request_decode(pack, id(33)), 0);
    {
        std::lock_guard<std::mutex> lock(pack->worker.mutex);
        EXPECT_EQ(pack->worker.decode_queue.size(), 32u);
        EXPECT_EQ(pack->worker.decodes.count(id(33)), 0u) << "the 33rd is not queued";
    }
    // Opening the write end lets the worker's blocked open return, and closing it without writing
    // gives the worker an empty file.
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Once this one is settled it has left the queue, so there is room for replacement 33.
    EXPECT_EQ(settle(id(32)), -1);
    EXPECT_EQ(duck_texture_pack_request_decode(pack, id(33)), 0) << "asked again, it is queued";
    EXPECT_EQ(settle(id(33)), -1);
}
