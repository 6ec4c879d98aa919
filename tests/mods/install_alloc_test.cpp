// Archive install's memory: an entry is inflated into a buffer that grows with
// its bytes, so a small archive whose entry declares a large size is refused
// without that size being allocated, and a real multi-megabyte entry still
// installs whole. The largest single allocation is recorded by this test
// program's own operator new.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "mods/package_manager.h"

namespace fs = std::filesystem;
using namespace QuillomarV4;

namespace {
std::atomic<bool> g_armed{false};
std::atomic<size_t> g_largest{0};
// The heap behind this program's operator new and delete, out of line so that
// the compiler pairs each allocation with its own release.
[[gnu::noinline]] void* take(size_t n) { return std::malloc(n); }
[[gnu::noinline]] void give_back(void* p) { std::free(p); }
}  // namespace

void* operator new(size_t n) {
    if (g_armed.load(std::memory_order_relaxed)) {
        size_t seen = g_largest.load(std::memory_order_relaxed);
        while (n > seen && !g_largest.compare_exchange_weak(seen, n)) {
        }
    }
    if (void* p = take(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { give_back(p); }
void operator delete(void* p, size_t) noexcept { give_back(p); }

namespace {

// A folder of this process, removed when the test passes.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("zendrel-install-alloc-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() {
        if (!::testing::Test::HasFailure()) fs::remove_all(path);
    }
};

void put16(std::string& b, unsigned v) { b += char(v & 0xFF), b += char(v >> 8); }
void put32(std::string& b, unsigned long v) { put16(b, v & 0xFFFF), put16(b, (v >> 16) & 0xFFFF); }

// A ZIP of stored entries.
std::string stored_zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out, central;
    for (const auto& [name, data] : entries) {
        const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), (uInt)data.size());
        const size_t offset = out.size();
        put32(out, 0x04034B50), put16(out, 20), put16(out, 0), put16(out, 0), put16(out, 0), put16(out, 0x21);
        put32(out, crc), put32(out, data.size()), put32(out, data.size()), put16(out, name.size()), put16(out, 0);
        out += name + data;
        put32(central, 0x02014B50), put16(central, (3 << 8) | 20), put16(central, 20), put16(central, 0);
        put16(central, 0), put16(central, 0), put16(central, 0x21), put32(central, crc), put32(central, data.size());
        put32(central, data.size()), put16(central, name.size()), put16(central, 0), put16(central, 0);
        put16(central, 0), put16(central, 0), put32(central, 0100644ul << 16), put32(central, offset);
        central += name;
    }
    const size_t cd = out.size();
    out += central;
    put32(out, 0x06054B50), put16(out, 0), put16(out, 0), put16(out, entries.size()), put16(out, entries.size());
    put32(out, central.size()), put32(out, cd), put16(out, 0);
    return out;
}

size_t largest_allocation_of(const std::function<void()>& work) {
    g_largest = 0;
    g_armed = true;
    work();
    g_armed = false;
    return g_largest;
}

}  // namespace

TEST(ModInstallAllocation, AnEntryDeclaringMoreThanItsStreamHoldsIsRefusedWithoutItsSizeAllocated) {
    const Folder work;
    ModPackageManager m(work.path / "mods");
    std::string error;
    bool ok = true;
    // 257 bytes: a manifest and an empty deflate stream declared as 256 MiB less the manifest.
    const fs::path archive = fs::path(ZENDREL_SOURCE_DIR) / "tests/fuzz/corpus/mod_zip/declared-size-alloc.zip";
    ASSERT_TRUE(fs::exists(archive));
    const size_t largest =
        largest_allocation_of([&] { ok = m.install_archive(archive, nullptr, nullptr, &error); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "cannot inflate ZIP entry: x");
    EXPECT_LT(largest, size_t(16) << 20);
    EXPECT_TRUE(fs::is_empty(work.path / "mods" / ".staging"));
}

TEST(ModInstallAllocation, AnEntryLargerThanTheFirstBufferInstallsWhole) {
    const Folder work;
    std::string payload(5u << 20 | 12345u, '\0');
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = char((i * 2654435761u) >> 24);
    const std::string manifest =
        "format_version = 1\nid = \"big\"\nversion = \"1.0.0\"\nname = \"Big\"\n[[target]]\ngame_id = \"*\"\n";
    {
        std::ofstream(work.path / "big.zip", std::ios::binary) << stored_zip({{"manifest.toml", manifest}, {"p.bin", payload}});
    }
    ModPackageManager m(work.path / "mods");
    std::string error;
    ASSERT_TRUE(m.install_archive(work.path / "big.zip", nullptr, nullptr, &error)) << error;
    std::ifstream in(work.path / "mods" / "installed" / "big" / "1.0.0" / "p.bin", std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got.size(), payload.size());
    EXPECT_TRUE(got == payload);
}
