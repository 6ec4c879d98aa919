// Texture banks (replacement textures a plug-in defines once and the OpenGL
// renderer draws in place of game textures), their resolver and batching
// switch, and the texture-packet blocks whose packets carry a bank id and,
// optionally, precise vertices.
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "mods/plugins/texture_banks.h"

#include "mods/plugins/plugin_context.h"
#include "mods/psx_mod.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mod_arenas.h"

namespace {

// One replacement texture of 16-bit pixels. A slot is defined exactly when `pixels` is set.
// Nothing here clears or replaces a defined slot, so a pointer handed out by
// mod_texture_bank_pixels stays valid.
struct TextureBank {
    std::unique_ptr<uint16_t[]> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Ceiling for the pixel bytes of all banks together. The largest bank, 1024 by 512, takes 1 MiB,
// so 256 of those fill it.
constexpr uint64_t kBankBytesLimit = 0x10000000u;
TextureBank s_banks[65536];
uint64_t s_bank_bytes = 0;
PsxModTextureBankResolver s_resolver = nullptr;
// Set while the resolver runs, so that a lookup made from inside the resolver does not call it
// again.
bool s_resolving = false;
bool s_batching = false;

struct PacketArena {
    uint32_t start;
    uint32_t length;
};
// Address ranges with the segment bits removed, in order of allocation; entries are not removed.
PacketArena s_arenas[16];
int s_arena_count = 0;

// The arena holding `physical` with at least `room` bytes of it from there.
bool in_arena(uint32_t physical, uint32_t room, uint32_t min_length) {
    for (int i = 0; i < s_arena_count; ++i) {
        const PacketArena& a = s_arenas[i];
        // Subtracting the start first avoids computing start + length, which could wrap. With
        // length 100, offset 70 leaves 30 bytes, too few for a 36-byte packet.
        if (a.length < min_length || physical < a.start || physical - a.start >= a.length) continue;
        if (a.length - (physical - a.start) >= room) return true;
    }
    return false;
}

bool read_float(uint32_t address, float& out) {
    const uint32_t word = psx_mod_read_word(address);
    std::memcpy(&out, &word, 4);
    // Refuses infinities and NaN, so the range checks of the caller work on ordinary numbers.
    return std::isfinite(out);
}

}  // namespace

extern "C" {

void psx_mod_set_texture_bank_batching(int on) { s_batching = on != 0; }

void psx_mod_set_texture_bank_resolver(PsxModTextureBankResolver resolver) { s_resolver = resolver; }

int psx_mod_define_texture_bank(uint32_t bank, const uint16_t* pixels, uint32_t width, uint32_t height) {
    // A host-output callback never changes what the game draws.
    if (QuillomarV4::host_output_blocked()) return 0;
    // Only the low 16 bits choose the slot: 0x10001 defines bank 1. Id 0 stands for no bank and is
    // refused below.
    const uint32_t id = bank & 0xFFFFu;
    if (height == 0 || height > 512 || width == 0 || width > 1024 || id == 0 || !pixels) return 0;
    const uint64_t bytes = (uint64_t)width * height * 2;
    TextureBank& slot = s_banks[id];
    // Defining a bank again succeeds only with the same size and pixels; a different image is
    // refused and the first one stays.
    if (slot.pixels)
        return slot.width == width && slot.height == height && std::memcmp(slot.pixels.get(), pixels, bytes) == 0;
    if (s_bank_bytes + bytes > kBankBytesLimit) return 0;
    // The slot and the byte total change only after this allocation succeeds, so a refusal leaves
    // both as they were.
    std::unique_ptr<uint16_t[]> copy(new (std::nothrow) uint16_t[(size_t)width * height]);
    if (!copy) return 0;
    std::memcpy(copy.get(), pixels, bytes);
    slot.pixels = std::move(copy);
    slot.width = width;
    slot.height = height;
    s_bank_bytes += bytes;
    return 1;
}

uint32_t psx_mod_alloc_texture_packet_memory(uint32_t length, uint32_t alignment) {
    // A full table is refused before guest memory is allocated, since a block that is not recorded
    // would never be recognised as an arena.
    if (QuillomarV4::host_output_blocked() || length < 40 || s_arena_count == 16) return 0;
    const uint32_t address = psx_mod_gpu_dma_memory_alloc(length, alignment);
    if (address == 0) return 0;
    s_arenas[s_arena_count++] = {address & 0x1FFFFFFFu, length};
    return address;
}

}  // extern "C"

const uint16_t* mod_texture_bank_pixels(int bank, int* width, int* height) {
    if (!width || !height || bank == 0) return nullptr;
    TextureBank& slot = s_banks[(uint32_t)bank & 0xFFFFu];
    // The resolver is expected to call psx_mod_define_texture_bank, which fills this same slot. If
    // it does not, the result is null with size 0 by 0, and the next lookup asks again.
    if (!slot.pixels && s_resolver && !s_resolving) {
        s_resolving = true;
        int32_t w = 0, h = 0;
        // Gets the whole 32-bit value, not just the slot number. The size it reports is ignored;
        // the slot's own size counts.
        s_resolver((uint64_t)(uint32_t)bank, &w, &h);
        s_resolving = false;
    }
    *width = (int)slot.width;
    *height = (int)slot.height;
    return slot.pixels.get();
}

int mod_texture_bank_batchable(int bank_selected, int state, int mode) {
    return s_batching && bank_selected && state == 0 && (mode == 0 || mode == 1 || mode == 3) ? 1 : 0;
}

uint32_t mod_texture_packet_bank(uint32_t address, const uint32_t* words, int count) {
    if (!words || count != 9) return 0;
    const uint32_t command = words[0] >> 24;
    // Commands 0x34 to 0x37 are the shaded textured triangles, nine words long.
    if (command < 0x34 || command > 0x37) return 0;
    if (!in_arena(address & 0x1FFFFFFFu, 36, 0)) return 0;
    // The id sits in the unused top bytes of the second and third colour words: 0x12 in word 6 and
    // 0x34 in word 3 give bank 0x1234.
    return (words[6] >> 24) << 8 | (words[3] >> 24);
}

bool mod_texture_packet_precision(uint32_t address, float weights[3], float positions[6]) {
    // 76 bytes are the 36-byte packet, a marker word, three weights and six coordinates (36 + 4 +
    // 12 + 24).
    if (!in_arena(address & 0x1FFFFFFFu, 76, 80)) return false;
    if (psx_mod_read_word(address + 36) != 0x48545031u) return false;
    float w[3], p[6];
    for (int i = 0; i < 3; ++i)
        if (!read_float(address + 40 + 4 * (uint32_t)i, w[i]) || !(w[i] > 0.0f && w[i] <= 1.0f)) return false;
    for (int i = 0; i < 6; ++i)
        if (!read_float(address + 52 + 4 * (uint32_t)i, p[i]) || std::fabs(p[i]) > 2048.0f) return false;
    // Copied only once every value has passed, so the caller's arrays are untouched on failure.
    std::memcpy(weights, w, sizeof w);
    std::memcpy(positions, p, sizeof p);
    return true;
}
