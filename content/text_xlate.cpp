// Text translation: the tables (translation files, records, the language
// switch, the debug JSON) and the text hook (argument redirection, RAM patch
// passes, capture of candidate strings, VRAM patches). All tables and records
// live here under one mutex; the hook reads the atomic flags first and takes
// the mutex only for a candidate string or a patch pass.
#include "content/text_xlate.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "config/toml/toml_file.h"
#include "content/content_services.h"
#include "gpu/gr_backend.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch_arm.h"
#include "runtime/memory/memory.h"
#include "runtime/services/dispatch_trace_services.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kRamLimit = 0x800000;  // 8 MiB
constexpr uintmax_t kMaxTranslationFileBytes = 16u * 1024 * 1024;
// Caps the number of distinct strings kept in g_inv. Once it is reached new strings are dropped,
// while those already held still have their counts raised.
constexpr size_t kMaxCaptured = 60000;
// Only this many leading bytes of a captured string are stored; its len field still tells the full
// length, which scan_string limits to 512.
constexpr size_t kCaptureBytes = 96;

struct TableEntry {
    std::string text;
    uint32_t term = 1;  // 0 none, 1 NUL, 2 FF FF
};
// A text at a fixed RAM address that is overwritten where it stands, once its source bytes are
// seen there. It comes from a table entry with a nonzero ram_addr, so the same text can also be
// redirected as an argument. The applied flag stays set until the tables are loaded again.
struct MsgInplace {
    uint32_t addr = 0;
    std::vector<uint8_t> src;
    std::string text;
    uint32_t term = 1;
    bool applied = false;
};
// A fixed-width field in RAM: src is what must be found at addr, and width is the whole space that
// the text and its blank padding may fill, so it is at least as long as src.
struct GlyphLabel {
    uint32_t addr = 0, width = 0;
    std::vector<uint8_t> src;
    std::string text;
    bool patched = false;
};
// A rectangle of VRAM halfwords, with src and dst both holding w * h values row by row. Here
// applied is a count and not a flag, because the patch may match again whenever its source picture
// is uploaded again.
struct VramPatch {
    int32_t x = 0, y = 0, w = 0, h = 0;
    std::vector<uint16_t> src, dst;
    uint64_t applied = 0;
};
struct NulSep {
    uint32_t addr = 0;
    bool applied = false;
};
struct CapturedString {
    uint8_t bytes[kCaptureBytes] = {};
    uint16_t stored = 0, len = 0;
    uint32_t addr = 0, pc = 0, ra = 0, frame = 0;
    uint64_t count = 0;
    uint32_t term = 1;
    bool translated = false;
};

// Functions ending in _locked, and the loading helpers below them, expect the caller to hold this
// mutex. It is not recursive, so none of them may take it again.
std::mutex g_mtx;
std::string g_dir;
std::string g_lang = "en";
std::atomic<bool> g_capture_on{false};
// True only while the language applies translations and at least one table has content. The hook
// reads it without the mutex, so a change must go with an arming of the dispatcher where it turns
// true.
std::atomic<bool> g_apply_armed{false};
std::unordered_map<uint64_t, TableEntry> g_table;
std::vector<MsgInplace> g_msg_inplace;
std::vector<GlyphLabel> g_glyph_labels;
std::vector<VramPatch> g_vram_patches;
std::vector<NulSep> g_msg_seps;
// Captured strings keyed by the same source_hash as g_table, which lets a reload mark the
// translated ones by key alone. A reload does not empty it.
std::unordered_map<uint64_t, CapturedString> g_inv;
// Lock-free mirrors of the lists, so that the hook and the upload path can skip the mutex when
// there is nothing to do. The first three fall as patches succeed; g_vram_patch_n stays at the
// number of loaded patches.
std::atomic<int> g_glyph_pending{0}, g_msg_inplace_pending{0}, g_msg_sep_pending{0}, g_vram_patch_n{0};
std::atomic<uint64_t> g_calls{0}, g_hits{0};

// Compares the first character only, so "1" and "1x" both match '1'. An unset variable matches
// nothing.
bool env_digit(const char* name, char digit) {
    const char* v = std::getenv(name);
    return v && v[0] == digit;
}

// Xor then multiply for each byte, in the manner of FNV-1a with its 64-bit prime. Table keys are
// made from src_hex and lookup keys from the scanned bytes, so both must cover the same bytes: the
// string without its ending.
uint64_t source_hash(const uint8_t* p, size_t n) {
    uint64_t h = 0x14650FB0739D0383ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

std::vector<uint8_t> hex_to_bytes(const std::string& hex) {
    std::vector<uint8_t> out;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int a = digit(hex[i]), b = digit(hex[i + 1]);
        // One bad digit voids the whole string instead of giving a shorter one, and the callers
        // treat an empty result as a reason to skip the element.
        if (a < 0 || b < 0) return {};
        out.push_back(uint8_t(a * 16 + b));
    }
    if (hex.size() % 2 && digit(hex.back()) < 0) return {};
    return out;
}

std::vector<uint16_t> hex_to_halfwords(const std::string& hex) {
    const std::vector<uint8_t> b = hex_to_bytes(hex);
    std::vector<uint16_t> out;
    if (b.empty() || b.size() % 2) return out;
    // The low byte comes first: the text "4081" gives the bytes 40 81 and then the halfword
    // 0x8140.
    for (size_t i = 0; i < b.size(); i += 2) out.push_back(uint16_t(b[i] | (b[i + 1] << 8)));
    return out;
}

// For these values nothing is applied, but the entries are still loaded, so the capture list can
// show which strings have a translation.
bool language_applies(const std::string& lang) { return !lang.empty() && lang != "off" && lang != "jp"; }

// The value of `key` when it is a string, else empty.
std::string str_or(const toml::value& t, const std::string& key, const std::string& fallback) {
    if (!t.contains(key)) return fallback;
    // A key that holds another type does not give the fallback: toml::find throws, and
    // each_element then skips the whole element.
    return toml::find<std::string>(t, key);
}

int64_t int_or(const toml::value& t, const std::string& key, int64_t fallback) {
    if (!t.contains(key)) return fallback;
    return toml::find<int64_t>(t, key);
}

// The translation text of an element: the language key, else "en", else none.
std::string translation_of(const toml::value& t) {
    std::string text = str_or(t, g_lang, "");
    if (text.empty()) text = str_or(t, "en", "");
    return text;
}

struct LoadCounts {
    size_t entries = 0;
};

// Runs `read` on each element of the array `name`; an element that is not a
// table or fails a check is skipped.
template <typename F>
void each_element(const toml::value& doc, const char* name, F&& read) {
    if (!doc.is_table() || !doc.contains(name)) return;
    const toml::value& arr = doc.at(name);
    if (!arr.is_array()) return;
    for (const toml::value& el : arr.as_array()) {
        // The try block stands inside the loop so that a missing key or a wrong type costs one
        // element and the rest of the array is still read.
        try {
            if (el.is_table()) read(el);
        } catch (const std::exception&) {
        }
    }
}

void load_file(const toml::value& doc, LoadCounts& counts, bool extras) {
    each_element(doc, "entry", [&](const toml::value& t) {
        const std::vector<uint8_t> src = hex_to_bytes(toml::find<std::string>(t, "src_hex"));
        if (src.empty()) return;
        const std::string text = translation_of(t);
        if (text.empty()) return;
        const std::string term_text = str_or(t, "term", "nul");
        // Only these two spellings of "ffff" and the word "none" are recognised; a missing key or
        // any other word means NUL.
        const uint32_t term = (term_text == "ffff" || term_text == "FFFF") ? 2 : (term_text == "none" ? 0 : 1);
        const int64_t ram_addr = int_or(t, "ram_addr", 0);
        // Assignment replaces an earlier entry with the same source bytes, which is how a later
        // file wins. The count below rises for replaced entries too, so it can exceed the size of
        // the table.
        g_table[source_hash(src.data(), src.size())] = TableEntry{text, term};
        ++counts.entries;
        if (ram_addr != 0) g_msg_inplace.push_back(MsgInplace{uint32_t(ram_addr), src, text, term, false});
    });
    if (!extras) return;
    each_element(doc, "glyph_label", [&](const toml::value& t) {
        if (!t.contains("addr") || !t.contains("src_hex")) return;
        const int64_t addr = toml::find<int64_t>(t, "addr");
        const std::vector<uint8_t> src = hex_to_bytes(toml::find<std::string>(t, "src_hex"));
        const std::string text = translation_of(t);
        if (src.empty() || text.empty()) return;
        // Without a width the field is taken to be as long as the source. A smaller width is
        // refused below, since the pass compares all of src inside the field.
        const int64_t width = int_or(t, "width", int64_t(src.size()));
        if (addr == 0 || width == 0 || width < int64_t(src.size()) || width > 0xFFFFFFFFll) return;
        g_glyph_labels.push_back(GlyphLabel{uint32_t(addr), uint32_t(width), src, text, false});
    });
    each_element(doc, "vram_patch", [&](const toml::value& t) {
        const std::vector<uint16_t> src = hex_to_halfwords(toml::find<std::string>(t, "src_hex"));
        const int64_t x = int_or(t, "x", -1), y = int_or(t, "y", -1), w = int_or(t, "w", 0), h = int_or(t, "h", 0);
        std::string dst_hex = str_or(t, g_lang + "_hex", "");
        if (dst_hex.empty()) dst_hex = str_or(t, "en_hex", "");
        const std::vector<uint16_t> dst = hex_to_halfwords(dst_hex);
        // VRAM is 1024 by 512 halfwords and the patch must lie wholly inside it, because the patch
        // loops read and write without a further range check.
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > 1024 || y + h > 512) return;
        // Both pictures must fill the rectangle exactly: a patch of 16 by 2 needs 32 halfwords,
        // which is 128 hex digits, in each of the two strings.
        if (src.size() != size_t(w * h) || dst.size() != size_t(w * h)) return;
        g_vram_patches.push_back(VramPatch{int32_t(x), int32_t(y), int32_t(w), int32_t(h), src, dst, 0});
    });
    each_element(doc, "msg_sep", [&](const toml::value& t) {
        const int64_t addr = toml::find<int64_t>(t, "addr");
        if (addr != 0) g_msg_seps.push_back(NulSep{uint32_t(addr), false});
    });
}

// Reads a translation file of at most 16 MiB; false when it cannot be read or parsed.
bool parse_file(const fs::path& path, toml::value& doc) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    // The size is tested before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > kMaxTranslationFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text(size_t(size), '\0');
    if (size && !in.read(text.data(), std::streamsize(size))) return false;
    try {
        doc = QuillomarV4::parse_toml_text(text, path.string());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Rebuilds everything from the files, so each patch starts as not applied. The counters are set to
// zero first and filled at the end, when the lists are complete. Needs g_mtx held.
void load_tables_locked() {
    g_table.clear();
    g_msg_inplace.clear();
    g_glyph_labels.clear();
    g_vram_patches.clear();
    g_msg_seps.clear();
    g_glyph_pending = g_msg_inplace_pending = g_msg_sep_pending = g_vram_patch_n = 0;
    // Cleared up front so that the early return for a missing folder leaves no captured string
    // marked as translated.
    for (auto& kv : g_inv) kv.second.translated = false;
    std::error_code ec;
    if (g_dir.empty() || !fs::is_directory(g_dir, ec)) {
        g_apply_armed = false;
        return;
    }
    std::vector<fs::path> files;
    fs::directory_iterator it(g_dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (it->path().extension() == ".toml" && it->is_regular_file(fe) && !fe) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());  // the later file wins, whatever the file system lists first
    LoadCounts counts;
    size_t read = 0;
    const bool extras = language_applies(g_lang);
    for (const fs::path& path : files) {
        toml::value doc;
        if (!parse_file(path, doc)) continue;
        ++read;
        try {
            load_file(doc, counts, extras);
        } catch (const std::exception&) {
        }
    }
    g_glyph_pending = int(g_glyph_labels.size());
    g_vram_patch_n = int(g_vram_patches.size());
    g_msg_inplace_pending = int(g_msg_inplace.size());
    g_msg_sep_pending = int(g_msg_seps.size());
    const bool any = !g_table.empty() || !g_glyph_labels.empty() || !g_vram_patches.empty() ||
                     !g_msg_inplace.empty() || !g_msg_seps.empty();
    g_apply_armed = extras && any;
    // The flag is set before the dispatcher is armed. In the other order the hook could run in
    // between, find both flags off and clear the bit again, and the translation would then never
    // be asked for.
    if (g_apply_armed) psx_dispatch_arm(PSX_DISPATCH_ARM_TEXT_XLATE);
    for (auto& kv : g_inv) kv.second.translated = g_table.count(kv.first) != 0;
    std::fprintf(stderr,
                 "[xlate] loaded %zu entries + %zu glyph-labels + %zu vram-patches + %zu msg-inplace from %zu file(s) "
                 "in %s (lang=%s apply=%s)\n",
                 counts.entries, g_glyph_labels.size(), g_vram_patches.size(), g_msg_inplace.size(), read,
                 g_dir.c_str(), g_lang.c_str(), g_apply_armed ? "on" : "off");
}

// An exception can leave the lists half filled, so applying is switched off; the tables stay as
// they are until the next load.
void load_tables_guarded() {
    try {
        load_tables_locked();
    } catch (const std::exception&) {
        g_apply_armed = false;
    }
}

// ---- Shift-JIS output ----

uint16_t fw_sjis_for_ascii(uint32_t cp) {
    // Full-width forms are folded onto ASCII first: U+FF21 less 0xFEE0 is 0x41, the letter 'A',
    // which then gives 0x8260.
    if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;
    else if (cp == 0x3000 || cp >= 127) cp = ' ';
    if (cp >= '0' && cp <= '9') return uint16_t(0x824F + (cp - '0'));
    if (cp >= 'A' && cp <= 'Z') return uint16_t(0x8260 + (cp - 'A'));
    if (cp >= 'a' && cp <= 'z') return uint16_t(0x8281 + (cp - 'a'));
    switch (cp) {
    case '!': return 0x8149;
    case '"': return 0x8168;
    case '$': return 0x8190;
    case '%': return 0x8193;
    case '&': return 0x8195;
    case '\'': return 0x8166;
    case '(': return 0x8169;
    case ')': return 0x816A;
    case '*': return 0x8196;
    case '+': return 0x817B;
    case ',': return 0x8143;
    case '-': return 0x817C;
    case '.': return 0x8144;
    case '/': return 0x815E;
    case ':': return 0x8146;
    case ';': return 0x8147;
    case '<': return 0x8183;
    case '=': return 0x8181;
    case '>': return 0x8184;
    case '?': return 0x8148;
    case '@': return 0x8197;
    case '[': return 0x816D;
    case ']': return 0x816E;
    case '_': return 0x8151;
    default: return 0x8140;
    }
}

// The code points of UTF-8 text; malformed leads count as one blank.
std::vector<uint32_t> utf8_code_points(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const uint8_t b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
        } else if (b >= 0xC0 && b <= 0xDF && i + 1 < n) {
            out.push_back((uint32_t(b & 0x1F) << 6) | (s[i + 1] & 0x3F));
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF && i + 2 < n) {
            out.push_back((uint32_t(b & 0x0F) << 12) | (uint32_t(s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
            i += 3;
        } else {
            out.push_back(' ');
            ++i;
        }
    }
    return out;
}

// With low_first the blank 0x8140 is stored as 40 81, otherwise as 81 40. The RAM passes use low
// first throughout; redirected arguments follow little_endian_output.
void put_code(std::vector<uint8_t>& out, uint16_t code, bool low_first) {
    if (low_first) {
        out.push_back(uint8_t(code));
        out.push_back(uint8_t(code >> 8));
    } else {
        out.push_back(uint8_t(code >> 8));
        out.push_back(uint8_t(code));
    }
}

bool little_endian_output() {
    // Read from the environment once, at the first use; a later change of the variable has no
    // effect. The same holds for allow_nul.
    static const bool le = env_digit("PSX_XLATE_LE", '1');
    return le;
}

bool allow_nul() {
    static const bool allow = env_digit("PSX_XLATE_ALLOW_NUL", '1');
    return allow;
}

// The copy of a translated argument: full-width characters, with line feed,
// carriage return and form feed as the control codes of the string's ending.
std::vector<uint8_t> argument_bytes(const std::string& text, uint32_t term) {
    std::vector<uint8_t> out;
    const bool le = little_endian_output();
    for (uint32_t cp : utf8_code_points(text)) {
        if (cp == '\n') {
            // A line feed has a code only in strings that end in FF FF; with the other endings it
            // is left out. These control bytes are written in a fixed order, whatever the byte
            // order of the characters.
            if (term == 2) {
                out.push_back(0xFE);
                out.push_back(0xFF);
            }
        } else if (cp == '\r') {
            out.push_back(0x10);
            out.push_back(0xFC);
        } else if (cp == '\f') {
            out.push_back(0x30);
            out.push_back(0xFC);
        } else {
            put_code(out, fw_sjis_for_ascii(cp), le);
        }
    }
    return out;
}

// ---- Guest RAM ----

bool phys(uint32_t addr, uint32_t len, uint32_t& out) {
    // Drops the segment bits, so 0x80012340 and 0xA0012340 both become 0x00012340. The length is
    // compared with the space left instead of being added to p, which rules out a wrap-around.
    const uint32_t p = addr & 0x1FFFFFFFu;
    if (p >= kRamLimit || len > kRamLimit - p) return false;
    out = p;
    return true;
}

// Patches a label once its source bytes are in RAM. Until then it counts as pending, which makes
// the hook come back for it, since the game may load that data much later.
void glyph_pass_locked(uint8_t* ram) {
    int pending = 0;
    for (GlyphLabel& g : g_glyph_labels) {
        if (g.patched || g.text.empty()) continue;
        uint32_t p = 0;
        bool ok = phys(g.addr, g.width, p) && g.width >= g.src.size() && std::memcmp(ram + p, g.src.data(), g.src.size()) == 0;
        std::vector<uint8_t> out;
        if (ok) {
            // Characters take two bytes, so an odd last byte of the field is left alone: a width
            // of 7 gives room for three. Longer text is cut, shorter text is filled with blanks to
            // cover the rest of the old label.
            const uint32_t even = g.width & ~1u;
            for (uint32_t cp : utf8_code_points(g.text)) {
                if (out.size() + 2 > even) break;
                put_code(out, fw_sjis_for_ascii(cp), true);
            }
            while (out.size() + 2 <= even) put_code(out, 0x8140, true);
            ok = !out.empty() && out.size() <= g.width;
        }
        if (!ok) {
            ++pending;
            continue;
        }
        std::memcpy(ram + p, out.data(), out.size());
        // Must follow the copy, because the pointer it gets is into RAM and has to show the new
        // bytes.
        dirty_ram_text_bless(p, ram + p, uint32_t(out.size()));
        g.patched = true;
    }
    g_glyph_pending = pending;
}

// Writes a translation over its source and never grows past it, apart from the ending. A message
// whose source is not there yet, or for which no text fits, stays pending.
void inplace_pass_locked(uint8_t* ram) {
    int pending = 0;
    for (MsgInplace& m : g_msg_inplace) {
        if (m.applied || m.src.empty() || m.text.empty()) continue;
        uint32_t p = 0;
        // The source range and the ending written after it must lie in RAM.
        if (!phys(m.addr, uint32_t(m.src.size()) + 2, p) || std::memcmp(ram + p, m.src.data(), m.src.size()) != 0) {
            ++pending;
            continue;
        }
        std::vector<uint8_t> out;
        for (uint32_t cp : utf8_code_points(m.text)) {
            if (cp == '\r') out.insert(out.end(), {0x10, 0xFC});
            else if (cp == '\f') out.insert(out.end(), {0x30, 0xFC});
            else if (cp == '\n') out.insert(out.end(), {0xFE, 0xFF});
            else put_code(out, fw_sjis_for_ascii(cp), true);
        }
        // Every character and control code is two bytes long, so cutting two at a time never
        // splits one. For a 7-byte source, 10 bytes of text shrink to 8 and then 6. A source
        // shorter than two bytes has no room at all, hence the clear.
        while (out.size() > m.src.size()) {
            if (out.size() <= 2) {
                out.clear();
                break;
            }
            out.resize(out.size() - 2);
        }
        if (out.empty()) {
            ++pending;
            continue;
        }
        // Blanks cover what is left of the source so that the ending falls at its old end, or one
        // byte before it when the length is odd. With term 0 neither blanks nor an ending are
        // written, and the tail of the source remains.
        if (m.term == 1 || m.term == 2)
            while (out.size() + 2 <= m.src.size()) put_code(out, 0x8140, true);
        std::memcpy(ram + p, out.data(), out.size());
        size_t end = p + out.size();
        if (m.term == 1) ram[end] = 0;
        else if (m.term == 2) ram[end] = ram[end + 1] = 0xFF;
        dirty_ram_text_bless(p, ram + p, uint32_t(out.size() + 2));
        m.applied = true;
    }
    g_msg_inplace_pending = pending;
}

void separator_pass_locked(uint8_t* ram) {
    int pending = 0;
    for (NulSep& s : g_msg_seps) {
        if (s.applied) continue;
        uint32_t p = 0;
        // Acts only on a blank stored low byte first, 40 81, and turns it into FF FF, which
        // scan_string takes as the end of a string. Anything else at the address leaves the entry
        // pending.
        if (!phys(s.addr, 2, p) || ram[p] != 0x40 || ram[p + 1] != 0x81) {
            ++pending;
            continue;
        }
        ram[p] = ram[p + 1] = 0xFF;
        dirty_ram_text_bless(p, ram + p, 2);
        s.applied = true;
    }
    g_msg_sep_pending = pending;
}

int vram_patches_apply_locked(int x, int y, int w, int h, bool force) {
    int applied = 0;
    for (VramPatch& v : g_vram_patches) {
        // Unless forced, the upload must cover the whole patch. An upload of 64 by 64 at (640, 0)
        // covers a patch of 16 by 2 at (650, 10), since 666 <= 704 and 12 <= 64.
        if (!force && !(v.x >= x && v.y >= y && v.x + v.w <= x + w && v.y + v.h <= y + h)) continue;
        // VRAM must equal the source halfword for halfword, even when forced. This keeps a patch
        // off other pictures that use the same place.
        bool match = true;
        for (int r = 0; r < v.h && match; ++r)
            for (int c = 0; c < v.w; ++c)
                if (gr_vram_read(v.x + c, v.y + r) != v.src[size_t(r) * v.w + c]) {
                    match = false;
                    break;
                }
        if (!match) continue;
        for (int r = 0; r < v.h; ++r)
            for (int c = 0; c < v.w; ++c) gr_vram_write(v.x + c, v.y + r, v.dst[size_t(r) * v.w + c]);
        ++v.applied;
        ++applied;
    }
    return applied;
}

// ---- The string scan ----

bool lead_byte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool trail_byte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
bool single_char(uint8_t b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF); }

struct ScannedString {
    uint8_t bytes[512];
    size_t len = 0;
    uint32_t term = 1;
    size_t double_chars = 0, chars = 0;
    bool unsafe = false;  // a single byte below 0x20 other than a line feed or 0x10
    std::vector<std::pair<uint8_t, uint8_t>> doubles;
};

// Fills s up to, but not including, the ending. It fails only when the string does not fit in 512
// bytes; reaching the end of RAM counts as a NUL ending. The caller must pass a fresh s, as
// nothing is reset here.
bool scan_string(const uint8_t* ram, uint32_t p, ScannedString& s) {
    uint32_t a = p;
    for (;;) {
        if (a >= kRamLimit) {
            s.term = 1;
            return true;
        }
        const uint8_t b = ram[a];
        if (b == 0) {
            s.term = 1;
            return true;
        }
        if (b == 0xFF && a + 1 < kRamLimit && ram[a + 1] == 0xFF) {
            s.term = 2;
            return true;
        }
        // A pair is taken whole, so a trail byte in the ASCII range is not counted as a character
        // of its own: 83 5C is one double character and not a backslash after a stray byte.
        if (lead_byte(b) && a + 1 < kRamLimit && trail_byte(ram[a + 1])) {
            if (s.len + 2 > sizeof s.bytes) return false;
            s.bytes[s.len++] = b;
            s.bytes[s.len++] = ram[a + 1];
            ++s.double_chars;
            ++s.chars;
            s.doubles.emplace_back(b, ram[a + 1]);
            a += 2;
            continue;
        }
        if (s.len + 1 > sizeof s.bytes) return false;
        s.bytes[s.len++] = b;
        if (single_char(b)) ++s.chars;
        if (b < 0x20 && b != 0x0A && b != 0x10) s.unsafe = true;
        ++a;
    }
}

bool looks_japanese(const ScannedString& s) {
    if (s.double_chars < 1) return false;
    size_t kana = 0, common = 0;
    for (const auto& [lead, trail] : s.doubles) {
        // Lead 0x82 counts from trail 0x4F on, which takes in the full-width digits and letters as
        // well as hiragana.
        if (lead == 0x83 || (lead == 0x82 && trail > 0x4E)) ++kana;
        if ((lead >= 0x81 && lead <= 0x83) || (lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA))
            ++common;
    }
    // Three tests in whole numbers: at least two kana, at least 80% of the pairs common, and the
    // common pairs making up at least half of the bytes. Two common pairs among 9 bytes fail the
    // last one, as 8 < 9.
    return kana >= 2 && common * 10 >= s.double_chars * 8 && common * 2 * 2 >= s.len;
}

// Takes g_mtx itself, so it must be called without it. Repeated strings update the count and the
// latest place of use, while the frame stays that of the first sighting.
void capture(const uint8_t* ram, uint32_t p, uint32_t arg, const ScannedString& s, uint64_t hash, CPUState* cpu,
             uint32_t target) {
    // The string must start right after the ending of another, which keeps pointers into the
    // middle of a text out of the list.
    const bool after_nul = (p == 0 || ram[p - 1] == 0) && s.len > 3;
    const bool after_ffff = p >= 2 && ram[p - 1] == 0xFF && ram[p - 2] == 0xFF && s.len >= 4;
    if (!(after_nul || after_ffff) || !looks_japanese(s)) return;
    std::lock_guard<std::mutex> lock(g_mtx);
    auto it = g_inv.find(hash);
    if (it != g_inv.end()) {
        ++it->second.count;
        it->second.addr = arg;
        it->second.pc = target;
        it->second.ra = cpu->gpr[31];
        return;
    }
    if (g_inv.size() >= kMaxCaptured) return;
    CapturedString c;
    c.stored = uint16_t(std::min(s.len, kCaptureBytes));
    std::memcpy(c.bytes, s.bytes, c.stored);
    c.len = uint16_t(s.len);
    c.addr = arg;
    c.pc = target;
    c.ra = cpu->gpr[31];
    c.frame = uint32_t(s_frame_count);
    c.count = 1;
    c.term = s.term;
    c.translated = g_table.count(hash) != 0;
    g_inv.emplace(hash, c);
}

// Appends formatted text to a JSON buffer, never past its end.
__attribute__((format(printf, 4, 5))) void appendf(char* buf, size_t size, size_t& len, const char* fmt, ...) {
    if (len + 1 >= size) return;
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buf + len, size - len, fmt, args);
    va_end(args);
    // vsnprintf returns the length it wanted, so len is held at size - 1. With size 100 and len
    // 90, a 30-byte piece leaves len at 99, and later calls then return at once.
    if (n > 0) len = std::min(size - 1, len + size_t(n));
}

}  // namespace

// ---- Interfaces ----

void text_xlate_init(const std::string& base_dir, const std::string& lang) {
    std::lock_guard<std::mutex> lock(g_mtx);
    // PSX_LANG goes before the argument, here and in text_xlate_set_language; an empty argument
    // keeps the language already set.
    const char* env = std::getenv("PSX_LANG");
    if (env && *env) g_lang = env;
    else if (!lang.empty()) g_lang = lang;
    if (!base_dir.empty()) {
        fs::path base(base_dir);
        std::error_code ec;
        // The base may be a file, in which case its folder is used: "game/a.toml" leads to
        // "game/translations".
        if (fs::is_regular_file(base, ec)) base = base.parent_path();
        g_dir = (base / "translations").string();
    }
    if (env_digit("PSX_XLATE_CAPTURE", '0')) g_capture_on = false;
    else if (env_digit("PSX_XLATE_CAPTURE", '1')) g_capture_on = true;
    if (g_capture_on) psx_dispatch_arm(PSX_DISPATCH_ARM_TEXT_XLATE);
    load_tables_guarded();
}

void text_xlate_set_language(const std::string& language) {
    std::string lang = language;
    const char* env = std::getenv("PSX_LANG");
    if (env && *env) lang = env;
    std::lock_guard<std::mutex> lock(g_mtx);
    // The same language does not read the files again; the "reload" debug command does that.
    if (lang == g_lang) return;
    g_lang = lang;
    load_tables_guarded();
}

// The patches are compared with VRAM itself, so the uploaded halfwords must already be there when
// this is called. The two atomic reads spare an upload the mutex while no patch can apply.
void text_xlate_vram_upload(int x, int y, int w, int h) {
    if (g_vram_patch_n.load() <= 0 || !g_apply_armed.load()) return;
    std::lock_guard<std::mutex> lock(g_mtx);
    vram_patches_apply_locked(x, y, w, h, false);
}

extern "C" void text_xlate_on_dispatch(CPUState* cpu, u32 target) {
    if (!g_capture_on.load(std::memory_order_relaxed) && !g_apply_armed.load(std::memory_order_relaxed)) {
        // Disarmed: the dispatcher stops asking until an arming sets the bit
        // again (a look after the clear keeps an arming made meanwhile).
        psx_dispatch_disarm(PSX_DISPATCH_ARM_TEXT_XLATE);
        if (g_capture_on.load() || g_apply_armed.load()) psx_dispatch_arm(PSX_DISPATCH_ARM_TEXT_XLATE);
        return;
    }
    uint8_t* ram = memory_get_ram_ptr();
    if (!ram || !cpu) return;
    const uint64_t n = g_calls.fetch_add(1);
    // The count starts at 0, so the passes run on the first counted call and then once in 512,
    // which keeps the byte comparisons off the common path.
    if (g_apply_armed && n % 512 == 0) {
        if (g_glyph_pending > 0) {
            std::lock_guard<std::mutex> lock(g_mtx);
            glyph_pass_locked(ram);
        }
        if (g_msg_inplace_pending > 0) {
            std::lock_guard<std::mutex> lock(g_mtx);
            inplace_pass_locked(ram);
        }
        if (g_msg_sep_pending > 0) {
            std::lock_guard<std::mutex> lock(g_mtx);
            separator_pass_locked(ram);
        }
    }
    unsigned placed = 0;  // translated arguments of this call: each gets its own slot
    // Registers 4 to 7 are a0 to a3, the argument registers of the MIPS calling convention.
    for (int reg = 4; reg <= 7; ++reg) {
        const uint32_t arg = cpu->gpr[reg];
        // Accepts addresses in the first 8 MiB of a segment: 0x80012340 passes and 0x1F800010, in
        // the scratchpad, does not. Plain numbers such as 5 pass as well, so the tests on the
        // content below must sort them out.
        if (arg & 0x1F800000u) continue;
        const uint32_t p = arg & 0x7FFFFFu;
        const uint8_t first = ram[p];
        if (!single_char(first) && !lead_byte(first)) continue;
        ScannedString s;
        if (!scan_string(ram, p, s)) continue;
        if (!(s.double_chars > 1 || s.chars > 2)) continue;
        const uint64_t hash = source_hash(s.bytes, s.len);
        // Stands before the test of g_apply_armed and before the table lookup, so strings are
        // recorded with applying off and also when they have no translation.
        if (g_capture_on) capture(ram, p, arg, s, hash, cpu, target);
        if (!g_apply_armed) continue;
        TableEntry entry;
        {
            std::lock_guard<std::mutex> lock(g_mtx);
            auto it = g_table.find(hash);
            if (it == g_table.end()) continue;
            // The entry is copied so that the mutex can be released; a reload on another thread
            // could otherwise free the text while it is being converted.
            entry = it->second;
        }
        // Strings with odd control bytes are often not text, so they are left alone unless they
        // end in FF FF or PSX_XLATE_ALLOW_NUL permits them.
        if (s.term != 2 && !allow_nul() && s.unsafe) continue;
        // An entry with the default ending takes the one found in RAM: a "nul" entry whose string
        // ends in FF FF is written with FF FF. The other values override it.
        const uint32_t term = entry.term == 1 ? s.term : entry.term;
        const std::vector<uint8_t> out = argument_bytes(entry.text, term);
        if (out.empty() || out.size() >= 513) continue;
        const uint32_t sp = cpu->gpr[29];
        // The copy goes below the guest stack pointer, rounded down to 8. With sp 0x801FFF00 the
        // first slot is 0x801FF600 and the second 0x801FF3F8. A slot of 520 bytes holds the
        // longest text, 512 bytes, and its ending, so two arguments never overlap.
        const uint32_t d = (sp & ~7u) - 2304u - 520u * placed;
        if ((d & 0x1F800000u) || sp < 0x80001000u || ((d + uint32_t(out.size()) + 2) & 0x1800000u)) continue;
        const uint32_t dp = d & 0x7FFFFFu;
        const size_t ending = term == 2 ? 2 : 1;
        if (size_t(dp) + out.size() + ending > kRamLimit) continue;
        std::memcpy(ram + dp, out.data(), out.size());
        if (term == 2) ram[dp + out.size()] = ram[dp + out.size() + 1] = 0xFF;
        else ram[dp + out.size()] = 0;
        // Only the register changes; the source string stays as it was, so the next call with it
        // is hashed and looked up afresh.
        cpu->gpr[reg] = d;
        ++placed;
        ++g_hits;
    }
}

// Writes the answer for one sub-command, "stats" by default, and returns its length without the
// final NUL. The mutex is held throughout, so the figures from the lists agree with each other.
int text_xlate_debug_json(const char* sub_arg, char* buf, size_t size) {
    if (!buf || size < 1) return 0;
    const std::string sub = sub_arg && *sub_arg ? sub_arg : "stats";
    std::lock_guard<std::mutex> lock(g_mtx);
    size_t len = 0;
    buf[0] = '\0';
    if (sub == "stats") {
        size_t glyph_patched = 0, inplace_patched = 0;
        unsigned long long vram_applied = 0;
        for (const auto& g : g_glyph_labels) glyph_patched += g.patched;
        for (const auto& m : g_msg_inplace) inplace_patched += m.applied;
        for (const auto& v : g_vram_patches) vram_applied += v.applied;
        appendf(buf, size, len, "{\"lang\":\"%s\",\"apply\":%s,\"capture\":%s,\"table_entries\":%zu,\"distinct_captured\":%zu,"
            "\"calls\":%llu,\"hits\":%llu,\"glyph_labels\":%zu,\"glyph_patched\":%zu,\"glyph_pending\":%d,"
            "\"vram_patches\":%zu,\"vram_applied\":%llu,\"msg_inplace\":%zu,\"msg_inplace_patched\":%zu,"
            "\"msg_inplace_pending\":%d}",
            g_lang.c_str(), g_apply_armed ? "true" : "false", g_capture_on ? "true" : "false", g_table.size(),
            g_inv.size(), (unsigned long long)g_calls.load(), (unsigned long long)g_hits.load(),
            g_glyph_labels.size(), glyph_patched, g_glyph_pending.load(), g_vram_patches.size(), vram_applied,
            g_msg_inplace.size(), inplace_patched, g_msg_inplace_pending.load());
    } else if (sub == "glyph") {
        appendf(buf, size, len, "[");
        bool first = true;
        for (const auto& g : g_glyph_labels) {
            // Stops early to leave room for the closing bracket. The subtraction cannot wrap,
            // since appendf keeps len below size.
            if (size - len < 256) break;
            appendf(buf, size, len, "%s{\"addr\":\"%08x\",\"width\":%u,\"patched\":%s,\"en\":\"%s\"}", first ? "" : ",", g.addr, g.width,
                g.patched ? "true" : "false", g.text.c_str());
            first = false;
        }
        appendf(buf, size, len, "]");
    } else if (sub == "reload") {
        load_tables_guarded();
        appendf(buf, size, len, "{\"reloaded\":true,\"entries\":%zu}", g_table.size());
    } else if (sub == "vpatch") {
        int now = 0;
        // Forced over all of VRAM, this catches pictures uploaded before the patches were loaded;
        // each must still match its source.
        if (g_apply_armed) now = vram_patches_apply_locked(0, 0, 1024, 512, true);
        appendf(buf, size, len, "{\"applied_now\":%d,\"patches\":[", now);
        bool first = true;
        for (const auto& v : g_vram_patches) {
            if (size - len < 160) break;
            appendf(buf, size, len, "%s{\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"applied\":%llu}", first ? "" : ",", v.x, v.y, v.w, v.h,
                (unsigned long long)v.applied);
            first = false;
        }
        appendf(buf, size, len, "]}");
    } else {
        const bool todo = sub == "todo";
        appendf(buf, size, len, "[");
        bool first = true;
        for (const auto& [hash, c] : g_inv) {
            if (todo && c.translated) continue;
            // A record needs its fixed fields plus up to 192 hex digits for the 96 stored bytes,
            // so one is begun only with 512 bytes left.
            if (size - len < 512) break;
            appendf(buf, size, len, "%s{\"hash\":\"%016llx\",\"addr\":\"%08x\",\"pc\":\"%08x\",\"ra\":\"%08x\",\"len\":%u,\"count\":%llu,"
                "\"term\":\"%s\",\"xl\":%s,\"hex\":\"",
                first ? "" : ",", (unsigned long long)hash, c.addr, c.pc, c.ra, unsigned(c.len),
                (unsigned long long)c.count, c.term == 2 ? "ffff" : "nul", c.translated ? "true" : "false");
            for (uint16_t i = 0; i < c.stored && size - len > 4; ++i) appendf(buf, size, len, "%02x", c.bytes[i]);
            appendf(buf, size, len, "\"}");
            first = false;
        }
        appendf(buf, size, len, "]");
    }
    return int(len);
}
