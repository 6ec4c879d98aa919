/*
 * Keeps guest RAM, VRAM and renderer answers in plain globals that tests set and read directly.
 * The renderer port is filled once, during static initialisation, while the memory and VRAM
 * functions at the end are reached by ordinary linking. All of them share these globals, so a test
 * calls reset() first to drop what an earlier one left.
 */
#include "tests/content/session_doubles.h"

#include <cstring>

#include "content/content_services.h"
#include "gpu/gr_backend.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/memory/memory.h"

namespace session_doubles {
std::vector<std::string> renderer_calls;
int renderer_mode = 0;
uint64_t cached_key = 0;
uint32_t cached_width = 0, cached_height = 0;
uint8_t ram[0x800000];
std::vector<uint16_t> vram(524288, 0);
std::vector<std::pair<uint32_t, uint32_t>> blessed;

// The renderer port is not touched: its pointers are set once and have to outlast each reset.
void reset() {
    renderer_calls.clear();
    renderer_mode = 0;
    cached_key = 0;
    cached_width = cached_height = 0;
    std::memset(ram, 0, sizeof ram);
    vram.assign(524288, 0);
    blessed.clear();
}
}  // namespace session_doubles

using namespace session_doubles;

// The renderer's side of the session, recorded: the doubles fill the renderer
// port before main, as the renderer does in the program.
namespace {
void render_thread_sync(const char* tag) { renderer_calls.push_back(std::string("sync ") + tag); }
void set_hd_texture_mode(int mode) {
    renderer_mode = mode;
    renderer_calls.push_back("mode " + std::to_string(mode));
}
void clear_hd_texture_cache() { renderer_calls.push_back("clear"); }
// Key 0 means an empty cache, so even a lookup of key 0 misses. A miss is still recorded but
// leaves width and height unwritten.
int hd_texture_cached(uint64_t key, uint64_t, uint32_t* width, uint32_t* height) {
    renderer_calls.push_back("cached");
    if (!cached_key || key != cached_key) return 0;
    *width = cached_width;
    *height = cached_height;
    return 1;
}
const bool s_renderer_doubles = [] {
    g_renderer_port.render_thread_sync = render_thread_sync;
    g_renderer_port.set_hd_texture_mode = set_hd_texture_mode;
    g_renderer_port.clear_hd_texture_cache = clear_hd_texture_cache;
    g_renderer_port.hd_texture_cached = hd_texture_cached;
    return true;
}();
}  // namespace

extern "C" {
u8* memory_get_ram_ptr(void) { return ram; }
void dirty_ram_text_bless(u32 addr, const u8*, u32 len) { blessed.emplace_back(addr, len); }
}

// Rows are 1024 pixels long, so (10, 10) is index 10250; x must stay below 1024 and y below 512.
uint16_t gr_vram_read(int x, int y) { return vram[size_t(y) * 1024 + size_t(x)]; }
void gr_vram_write(int x, int y, uint16_t pixel) { vram[size_t(y) * 1024 + size_t(x)] = pixel; }
