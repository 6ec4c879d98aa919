// Text translation tables: one translations/*.toml file, loaded for a
// language that applies, then a hooked call over a string in guest RAM, a
// patch pass and the debug JSON.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/text_xlate.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/services/dispatch_trace_services.h"
#include "fuzz_common.h"
#include "tests/content/session_doubles.h"

using namespace zendrel_fuzz;

namespace {

// Writes the input as the only translation file, loads it, and drives the translator through
// dispatches, a VRAM upload and its debug output. The guest RAM is given the source string at the
// addresses the first seed names, so that its entry, glyph label and hooked call have text to
// meet.
std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    for (const char* s :
         {"[[entry]]\nsrc_hex = \"82a082a2\"\nen = \"Hello\\nthere\"\nterm = \"ffff\"\nram_addr = 0x80030000\n"
          "[[glyph_label]]\naddr = 0x80032000\nsrc_hex = \"82a082a2\"\nen = \"A\"\nwidth = 7\n"
          "[[msg_sep]]\naddr = 0x80031000\n",
          "[[vram_patch]]\nx = 10\ny = 10\nw = 2\nh = 1\nsrc_hex = \"01000200\"\nen_hex = \"0300ffff\"\n"
          "entry = [1, { src_hex = \"616263\", en = \"\\u00e9t\\u00e9\" }]\n"})
        out.emplace_back(s, s + std::strlen(s));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_seeds_if_asked(seeds);
    const std::filesystem::path base = std::filesystem::path(scratch_dir()) / "xl";
    std::filesystem::create_directories(base / "translations");
    // The file has to be in place before text_xlate_init is given the directory.
    put_file("xl/translations/a.toml", data, size);
    text_xlate_init(base.string(), "en");
    uint8_t* ram = session_doubles::ram;
    // The same bytes as src_hex in the first seed, with a terminating zero.
    const uint8_t text[] = {0x82, 0xA0, 0x82, 0xA2, 0};
    std::memcpy(ram + 0x10000, text, sizeof text);
    // RAM offsets of the seed's ram_addr 0x80030000 and, on the next line, its label address
    // 0x80032000.
    std::memcpy(ram + 0x30000, text, sizeof text);
    std::memcpy(ram + 0x32000, text, sizeof text);
    for (int i = 0; i < 513; ++i) {
        CPUState cpu{};
        // a0 points at the copy at 0x10000; register 29 is the stack pointer.
        cpu.gpr[4] = 0x80010000u;
        cpu.gpr[29] = 0x801FFF00u;
        text_xlate_on_dispatch(&cpu, 0x80020000u);
    }
    // Covers the whole 1024 x 512 VRAM, so a patch at any position in it lies inside the upload.
    text_xlate_vram_upload(0, 0, 1024, 512);
    char json[4096];
    for (const char* sub : {"stats", "glyph", "vpatch", "todo", "all"}) text_xlate_debug_json(sub, json, sizeof json);
    return 0;
}
