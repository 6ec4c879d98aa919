// Reading a prepared pack, the guest-memory hash check, the served-read event
// ring and the two JSON reports.
#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "mods/psx_mod.h"
#include "mods/resident/resident_status.h"
#include "platform/checksum.h"
#include "runtime/cpu/cycles.h"
#include "trace/frame_counter.h"

namespace resident {
namespace {

// Answers questions about a prepared pack, compares guest memory with a hash, and logs served
// reads for reporting. Lookups return pointers into the pack's own data, valid while the pack
// lives, and null when nothing fits. psx_resident_record writes into a fixed ring shared with the
// events report, where the newest entry replaces the oldest once the ring is full. Both reports
// build their whole text first and hand it over complete or not at all.
constexpr uint32_t kEvents = 8192;

struct Event {
    uint64_t seq;
    uint64_t frame;
    uint64_t cycle;
    // The pointer is stored, not the text, so the string passed to psx_resident_record must
    // outlive the event; a string literal does.
    const char* op;
    int32_t file;
    uint32_t lba;
    uint32_t bytes;
    uint32_t served;
};

Event g_events[kEvents];
// Counts events since the start and is also the next sequence number. Modulo kEvents it gives the
// slot, so event 8192 lands in slot 0 again.
uint64_t g_event_total = 0;

void json_string(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            if (c == '"' || c == '\\') out += '\\';
            out += (char)c;
        }
    }
    out += '"';
}

void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& out, const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length it wanted, so the append is capped at the 255 characters the
    // buffer can hold. Text of unknown length goes through json_string instead, which has no such
    // limit.
    if (n > 0) out.append(buffer, std::min<size_t>((size_t)n, sizeof buffer - 1));
}

// Copies the text with its NUL only when it fits.
int deliver(const std::string& text, char* buffer, uint32_t size) {
    // The size has to exceed the text length to leave room for the NUL: "[]" needs a size of 3. On
    // failure the buffer is left untouched.
    if (!buffer || text.size() >= size) return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

}  // namespace
}  // namespace resident

using namespace resident;

extern "C" {

uint32_t psx_resident_file_count(const PSXResidentPack* pack) { return pack ? (uint32_t)pack->files.size() : 0; }

// size gives the file's own length and stored the bytes held, which run to whole sectors. Both are
// zeroed first, so they are defined when null is returned.
const uint8_t* psx_resident_file(const PSXResidentPack* pack, uint32_t index, uint32_t* size, uint32_t* stored) {
    if (size) *size = 0;
    if (stored) *stored = 0;
    if (!pack || index >= pack->files.size()) return nullptr;
    const auto& f = pack->files[index];
    if (size) *size = f.size;
    if (stored) *stored = f.stored_bytes;
    return pack->data.data() + pack->blobs[f.blob].offset;
}

uint32_t psx_resident_file_lba(const PSXResidentPack* pack, uint32_t index) {
    return pack && index < pack->files.size() ? pack->files[index].lba : 0;
}

uint32_t psx_resident_file_stock(const PSXResidentPack* pack, uint32_t index) {
    return pack && index < pack->files.size() ? pack->files[index].stock : 0;
}

uint32_t psx_resident_modified_files(const PSXResidentPack* pack) { return pack ? pack->modified_files : 0; }

// Succeeds only when the whole request lies inside one file's stored bytes; a read that runs on
// into the next file gives null. A file result of 0 can mean the first file or a miss, so the
// returned pointer decides.
const uint8_t* psx_resident_find_lba(const PSXResidentPack* pack, uint32_t lba, uint32_t bytes, uint32_t* file) {
    if (file) *file = 0;
    if (!pack || pack->lba_index.empty()) return nullptr;
    const auto& index = pack->lba_index;
    // Finds the first file starting after lba, so the entry before it is the last one starting at
    // or before lba. With files at 100 and 150, LBA 120 selects the first, at offset 20 * 2048 =
    // 40960.
    const auto after = std::upper_bound(index.begin(), index.end(), lba,
                                        [&](uint32_t l, uint32_t i) { return l < pack->files[i].lba; });
    if (after == index.begin()) return nullptr;
    const uint32_t i = *(after - 1);
    const auto& f = pack->files[i];
    const uint64_t offset = (uint64_t)(lba - f.lba) * 2048;
    // Testing the offset first keeps the subtraction from wrapping when lba lies past the end of
    // the file.
    if (offset > f.stored_bytes || f.stored_bytes - offset < bytes) return nullptr;
    if (file) *file = i;
    return pack->data.data() + pack->blobs[f.blob].offset + offset;
}

uint32_t psx_resident_derived_count(const PSXResidentPack* pack) {
    return pack ? (uint32_t)pack->derived.size() : 0;
}

const uint8_t* psx_resident_derived(const PSXResidentPack* pack, uint32_t index, uint32_t* file, uint32_t* kind,
                                    uint8_t key[16], uint32_t* size) {
    if (file) *file = 0;
    if (kind) *kind = 0;
    if (key) std::memset(key, 0, 16);
    if (size) *size = 0;
    if (!pack || index >= pack->derived.size()) return nullptr;
    const auto& d = pack->derived[index];
    if (file) *file = d.file;
    if (kind) *kind = d.kind;
    if (key) std::memcpy(key, d.key.data(), 16);
    if (size) *size = pack->blobs[d.blob].size;
    return pack->data.data() + pack->blobs[d.blob].offset;
}

// Hashes the ranges as one stream in the order given, so reordering them changes the result. An
// empty range adds nothing, and a reversed one fails the match.
int psx_resident_guest_ranges_match(const PSXResidentGuestRange* ranges, uint32_t count, const char* sha256) {
    if (!ranges || !sha256 || count == 0) return 0;
    PsxSha256Context ctx;
    psx_sha256_init(&ctx);
    for (uint32_t r = 0; r < count; ++r) {
        if (ranges[r].end < ranges[r].start) return 0;
        uint8_t chunk[256];
        for (uint32_t at = ranges[r].start; at < ranges[r].end;) {
            // A range of 600 bytes is read as 256, 256 and 88, so at stops exactly on the end.
            const uint32_t n = std::min<uint32_t>(256, ranges[r].end - at);
            for (uint32_t i = 0; i < n; ++i) chunk[i] = (uint8_t)psx_mod_read_byte(at + i);
            psx_sha256_update(&ctx, chunk, n);
            at += n;
        }
    }
    uint8_t digest[32];
    psx_sha256_final(&ctx, digest);
    char text[65];
    // Each call writes two digits and a NUL that the next one overwrites; the last NUL goes into
    // text[64]. The digits are lowercase, so the expected hash has to be too.
    for (int i = 0; i < 32; ++i) std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return std::strcmp(text, sha256) == 0 ? 1 : 0;
}

int psx_resident_record(const char* op, int32_t file, uint32_t lba, uint32_t bytes, uint32_t served) {
    Event& e = g_events[g_event_total % kEvents];
    e.seq = g_event_total;
    e.frame = s_frame_count;
    e.cycle = psx_get_cycle_count();
    e.op = op && *op ? op : "?";
    e.file = file;
    e.lba = lba;
    e.bytes = bytes;
    e.served = served ? 1 : 0;
    ++g_event_total;
    return served ? 1 : 0;
}

int psx_resident_status_json(char* buffer, uint32_t size) {
    std::string out = "[";
    bool first = true;
    for (const Record& r : records()) {
        if (!first) out += ',';
        first = false;
        out += "{\"title\":";
        json_string(out, r.title);
        out += ",\"format\":";
        json_string(out, r.format);
        out += ",\"state\":";
        json_string(out, r.state);
        out += ",\"error\":";
        json_string(out, r.error);
        out += ",\"path\":";
        json_string(out, r.path);
        // A failed record has no pack, so its counts are reported as zero.
        const PSXResidentPack* p = r.pack.get();
        appendf(out, ",\"files\":%u,\"modified\":%u,\"derived\":%u,\"blobs\":%u,\"bytes\":%" PRIu64 ",\"ms\":%.1f}",
                p ? (unsigned)p->files.size() : 0u, p ? p->modified_files : 0u, p ? (unsigned)p->derived.size() : 0u,
                p ? (unsigned)p->blobs.size() : 0u, p ? (uint64_t)p->data.size() : uint64_t(0), r.ms);
    }
    out += ']';
    return deliver(out, buffer, size);
}

int psx_resident_events_json(char* buffer, uint32_t size, uint64_t first_frame, uint64_t last_frame,
                             uint32_t limit) {
    std::vector<const Event*> picked;
    const uint64_t available = std::min<uint64_t>(g_event_total, kEvents);
    // Walks from the newest event back, so the limit drops the oldest matches. With 10000 events
    // recorded, 8192 remain, starting at slot 1807 and reaching back to sequence number 1808.
    for (uint64_t k = 0; k < available && picked.size() < limit; ++k) {
        const Event& e = g_events[(g_event_total - 1 - k) % kEvents];
        if (e.frame >= first_frame && e.frame <= last_frame) picked.push_back(&e);
    }
    std::string out;
    appendf(out, "{\"total\":%" PRIu64 ",\"capacity\":%u,\"entries\":[", g_event_total, kEvents);
    // Reverses the picked list so the entries come out oldest first; the comma is left off after k
    // reaches 0.
    for (size_t k = picked.size(); k-- > 0;) {
        const Event& e = *picked[k];
        appendf(out, "{\"seq\":%" PRIu64 ",\"frame\":%" PRIu64 ",\"cycle\":%" PRIu64 ",\"op\":", e.seq, e.frame,
                e.cycle);
        json_string(out, e.op);
        appendf(out, ",\"file\":%d,\"lba\":%u,\"bytes\":%u,\"served\":%u}", e.file, e.lba, e.bytes, e.served);
        if (k != 0) out += ',';
    }
    out += "]}";
    return deliver(out, buffer, size);
}

}  // extern "C"
