// The texture-pack session: opening and reopening the packs, the two switches,
// the diagnostics, the VRAM hooks the GPU core calls, the texture residency
// block of savestates, draw acquisition and the composition of DuckStation
// replacement parts into one image per draw.
#include "content/gpu_hd_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "content/content_services.h"
#include "content/duck_texture_pack.h"
#include "content/hd_texture_pack.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kVramWords = 524288;

// One built image and what identifies it. The signature describes the draw, its texels, palette
// and parts, and part_mask tells which parts were decoded at build time; find_composition needs
// both to agree. last_use orders eviction.
struct Composition {
    std::vector<uint64_t> signature;
    std::vector<uint8_t> rgba;
    uint32_t width = 0, height = 0;
    uint64_t key = 0;
    uint64_t last_use = 0;
    uint64_t part_mask = 0;
};

struct HashPackDeleter {
    void operator()(HdTexturePack* p) const { hd_texture_pack_destroy(p); }
};
struct DuckPackDeleter {
    void operator()(DuckTexturePack* p) const { duck_texture_pack_destroy(p); }
};

struct RestageRect {
    uint16_t x, y, width, height;
};

// State of one opened pack folder. duck_pack is set in every session that configure installs,
// because it also does the dumping; a null hash_pack is what sends acquire down the DuckStation
// path.
struct Session {
    std::string root;
    std::unique_ptr<HdTexturePack, HashPackDeleter> hash_pack;
    std::unique_ptr<DuckTexturePack, DuckPackDeleter> duck_pack;
    bool replacements = false, dumps = false;
    // Latched by the first dump error, so later draws stop trying. Only a change of the dump
    // switch clears it again within a session.
    bool dump_failed = false;
    bool copy_pending = false;
    // Shared pointers let an image outlive its place here: clearing or evicting drops this
    // reference, while a lease still out keeps the pixels alive.
    std::vector<std::shared_ptr<Composition>> compositions;
    uint64_t composition_bytes = 0;
    uint64_t use_counter = 0;
    std::string dump_error;
    // get_diag hands out c_str() pointers into these strings. Appending to a deque leaves existing
    // elements where they are, so earlier pointers stay good until the session goes; a vector
    // could move them.
    std::deque<std::string> diagnostic_texts;
    // Rectangles of past uploads whose CRC the hash-named pack has a file for. tracking_reset
    // leaves this list alone, since gpu_hd_textures_restage needs it right after a reset.
    std::vector<RestageRect> restage_rects;
    GpuHdTexturesDiag counters{};
    std::filesystem::path dumps_folder;  // made when dumps are switched on (empty: the pack's writer makes it)
};

// The pixels of one handed-out image: whichever record is in use holds them.
struct Lease {
    HdTexturePixels hash{};
    DuckTexturePixels duck{};
    std::shared_ptr<Composition> composition;
    // Both records are released without asking which was filled: an unused hash record carries a
    // null lease, and deleting null does nothing.
    ~Lease() {
        hd_texture_pixels_release(&hash);
        duck_texture_pixels_release(&duck);
    }
};

std::unique_ptr<Session> session;
// Borrowed from the GPU core, not owned here. The hooks that read VRAM return early while it is
// null.
uint16_t* native_vram = nullptr;
bool dumps_suppressed = false;
// Kept outside the session so that composition keys go on counting across a reload instead of
// starting over and repeating.
uint64_t composition_serial = 0;
// Raised whenever a session is installed or shut down. It travels with each handed-out image and
// with the renderer cache query, which tells textures of an earlier session apart from current
// ones.
uint64_t generation = 1;

void put_error(char* error, std::size_t size, const std::string& message) {
    if (error && size) std::snprintf(error, size, "%s", message.c_str());
}

// Forgets what was derived from VRAM contents: renderer textures, compositions, a half-done copy
// and both packs' upload records. The open packs, the switches and restage_rects stay. A null
// hash_pack is accepted by the pack functions.
void tracking_reset(Session& s) {
    renderer_port_clear_hd_texture_cache();
    s.compositions.clear();
    s.composition_bytes = 0;
    s.copy_pending = false;
    hd_texture_pack_reset_tracking(s.hash_pack.get());
    duck_texture_pack_reset_tracking(s.duck_pack.get());
}

// Copies a rectangle of native VRAM (wrapping at its edges) into `out`.
bool copy_vram_rect(int x, int y, int w, int h, std::vector<uint16_t>& out) {
    try {
        out.resize(size_t(w) * size_t(h));
    } catch (const std::exception&) {
        return false;
    }
    // The remainders wrap each word on its own: x = 1020 with w = 8 reads columns 1020 to 1023,
    // then 0 to 3. They work only for x and y that are not negative, so callers normalise those
    // first.
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) out[size_t(i) * w + j] = native_vram[size_t((y + i) % 512) * 1024 + (x + j) % 1024];
    return true;
}

// Remainder that is never negative for a positive m, unlike plain %, which keeps the sign of v:
// mod(-3, 1024) is 1021.
int mod(int v, int m) { return ((v % m) + m) % m; }

bool path_exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec) && !ec;
}

bool ends_with(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Makes the dumps folder of a session whose dumps are on; one that cannot be
// made stops the dumps (told through the diagnostic) and leaves the pack's
// replacements working.
void make_dumps_folder(Session& s) {
    // A hash-named session leaves dumps_folder empty, so nothing is made for it here.
    if (!s.dumps || s.dumps_folder.empty()) return;
    std::error_code ec;
    fs::create_directories(s.dumps_folder, ec);
    // The directory test also catches a plain file in the folder's place. In that case ec holds no
    // error, and the message below falls back to not_a_directory.
    if (!ec && fs::is_directory(s.dumps_folder, ec)) return;
    s.dump_failed = true;
    s.dump_error = "texture dumps are not written: the folder " + s.dumps_folder.string() + " cannot be made (" +
                   (ec ? ec : std::make_error_code(std::errc::not_a_directory)).message() + ")";
}

// Builds the next session completely on the side and installs it only near the end, so every
// failing return, and an exception thrown before that point, leaves the open session in place.
// Returns 1 on success, 0 with a message in `error`.
int configure(const char* root, int replacements, int dumps, char* error, std::size_t error_size) {
    // 2. The new session.
    auto next = std::make_unique<Session>();
    next->root = root;
    next->replacements = replacements != 0;
    next->dumps = dumps != 0;

    // 3. The hash-named pack.
    std::error_code ec;
    fs::path abs = fs::absolute(fs::path(next->root), ec);
    if (ec) abs = fs::path(next->root);
    abs = abs.lexically_normal();
    // A trailing slash leaves an empty file name after normalising: "/packs/game/" becomes
    // "/packs/game", so that `last` is the folder's real name.
    if (!abs.has_filename() && abs.has_parent_path()) abs = abs.parent_path();
    const std::string last = abs.filename().string();
    // Matters only when no hash-named pack could be opened. With these signs of one, the error is
    // reported to the caller; without them the folder is tried in the DuckStation format instead.
    const bool hash_mode = path_exists(abs / "Hashes.ini") || path_exists(abs.parent_path() / "Hashes.ini") ||
                           ends_with(last, "-texture-replacements");
    char message[512] = {0};
    HdTexturePack* hash_pack = nullptr;
    if (hd_texture_pack_create(next->root.c_str(), &hash_pack, message, sizeof message))
        next->hash_pack.reset(hash_pack);
    else if (hash_mode) {
        put_error(error, error_size, message);
        return 0;
    }

    // 4. The DuckStation folders. The pack may lie in a folder the player
    // cannot write (a shared or system folder): "replacements" is made where
    // the folder takes it (a pack without one has nothing to read), and
    // "dumps" only when dumps are on.
    if (!next->hash_pack) {
        // The root may name the "replacements" folder itself. For "/packs/game/replacements" the
        // base is "/packs/game", which puts the dumps in "/packs/game/dumps" beside it rather than
        // inside.
        const fs::path folder = last == "replacements" ? abs.parent_path() : abs;
        std::error_code ignored;
        fs::create_directories(folder / "replacements", ignored);
        next->dumps_folder = folder / "dumps";
        make_dumps_folder(*next);
    }

    // 5. The DuckStation-format pack.
    DuckTexturePack* duck_pack = nullptr;
    // Made for a hash-named pack too, since dumping and its own upload tracking run through this
    // object in either format.
    if (!duck_texture_pack_create(next->root.c_str(), &duck_pack, message, sizeof message)) {
        put_error(error, error_size, message);
        return 0;
    }
    next->duck_pack.reset(duck_pack);

    // 6-7. Hand-over from the open session.
    if (Session* old = session.get()) {
        renderer_port_clear_hd_texture_cache();
        char flush_error[256] = {0};
        // Dumps still pending belong to the old pack, which is destroyed at the swap, so they are
        // written out first. If that fails, the old session stays open and shows the error in its
        // diagnostic.
        if (duck_texture_pack_flush_dumps(old->duck_pack.get(), flush_error, sizeof flush_error) < 0) {
            old->dump_error = flush_error;
            put_error(error, error_size, flush_error);
            return 0;
        }
        // Upload records describe what lies in VRAM now, and the game may not upload those
        // textures again. They are carried over only for the same folder and only from a session
        // that had a switch on.
        if ((old->replacements || old->dumps) && old->root == next->root) {
            if (duck_texture_pack_copy_tracking(next->duck_pack.get(), old->duck_pack.get()) != 1) {
                put_error(error, error_size, "Could not preserve texture-upload tracking during reload.");
                return 0;
            }
            if (old->hash_pack && next->hash_pack) {
                uint8_t* block = nullptr;
                size_t size = 0;
                if (!hd_texture_pack_tracking_state_save(old->hash_pack.get(), &block, &size)) {
                    put_error(error, error_size, "Could not save Beetle texture-upload tracking during reload.");
                    return 0;
                }
                const int loaded = hd_texture_pack_tracking_state_load(next->hash_pack.get(), block, size);
                // The block came from malloc inside the pack, so it is freed here as soon as the
                // load has read it, before the result is examined.
                std::free(block);
                if (!loaded) {
                    put_error(error, error_size, "Could not restore Beetle texture-upload tracking during reload.");
                    return 0;
                }
                next->restage_rects = old->restage_rects;
            }
        }
    }

    // 8. The renderer follows; the new session replaces the old one.
    renderer_port_set_hd_texture_mode(next->replacements ? 1 : (next->dumps ? 1 : 0));
    // Textures made for the old session go before it does. Raising the generation after the swap
    // then marks images handed out earlier as belonging to a former session.
    renderer_port_clear_hd_texture_cache();
    session = std::move(next);
    ++generation;

    // 9. The summary.
    DuckTexturePackInfo duck{};
    duck_texture_pack_get_info(session->duck_pack.get(), &duck);
    // The DuckStation counts stand unless a hash-named pack is open, whose own counts then replace
    // them. The ignored count in the summary comes from the DuckStation object either way.
    uint64_t count = duck.replacements, ambiguous = duck.ambiguous;
    if (session->hash_pack) {
        HdTexturePackInfo info{};
        hd_texture_pack_get_info(session->hash_pack.get(), &info);
        count = info.replacements;
        ambiguous = info.ambiguous;
    }
    std::printf("quillomar: texture pack '%s': %zu replacements, %zu ambiguous, %zu ignored\n",
                session->root.c_str(), size_t(count), size_t(ambiguous), size_t(duck.ignored));
    std::fflush(stdout);
    if (duck.notes && *duck.notes) std::fprintf(stderr, "quillomar: texture pack: %s\n", duck.notes);
    return 1;
}

}  // namespace

// ---- Lifecycle and switches ----

int gpu_hd_textures_configure(const char* root, int replacements, int dumps, char* error, std::size_t error_size) {
    if (error && error_size) error[0] = '\0';
    if (!root || !*root) {
        // No folder and both switches off is a request to close the session, which counts as
        // success. No folder with a switch on is an error.
        if (!replacements && !dumps) {
            gpu_hd_textures_shutdown();
            return 1;
        }
        put_error(error, error_size, "Select an external texture-pack directory.");
        return 0;
    }
    // Allocation and path errors inside configure arrive as exceptions; they become a 0 and a
    // message here, so none of them reaches the caller.
    try {
        return configure(root, replacements, dumps, error, error_size);
    } catch (const std::exception& e) {
        put_error(error, error_size, e.what());
        return 0;
    }
}

int gpu_hd_textures_reload(char* error, std::size_t error_size) {
    if (error && error_size) error[0] = '\0';
    if (!session) {
        put_error(error, error_size, "No texture-pack session is active.");
        return 0;
    }
    std::string root;
    try {
        // configure destroys the session that owns this string when it swaps, so the path is
        // copied first to keep the pointer passed below valid for the whole call.
        root = session->root;
    } catch (const std::exception& e) {
        put_error(error, error_size, e.what());
        return 0;
    }
    return gpu_hd_textures_configure(root.c_str(), session->replacements, session->dumps, error, error_size);
}

// The renderer leaves replacement mode and drops its textures before the packs are destroyed.
// Calling this with no session open is harmless, though the generation still goes up.
void gpu_hd_textures_shutdown() {
    renderer_port_set_hd_texture_mode(0);
    renderer_port_clear_hd_texture_cache();
    session.reset();
    ++generation;
}

void gpu_hd_textures_set_dump_enabled(int on) {
    if (!session || session->dumps == (on != 0)) return;
    renderer_port_render_thread_sync("hd_set_dump");
    Session& s = *session;
    if (!on) {
        char message[256] = {0};
        // Switching off writes the pending dumps first. On failure the switch stays on with
        // dump_failed set: no more draws are dumped, get_diag reports dumping as off, and a later
        // call may try again.
        if (duck_texture_pack_flush_dumps(s.duck_pack.get(), message, sizeof message) < 0) {
            s.dump_error = message;
            s.dump_failed = true;
            return;
        }
    } else if (!s.replacements) {
        // Both switches were off until now, so tracking starts empty rather than relying on
        // records from the inactive time. With replacements on, the records are in use and are
        // kept.
        tracking_reset(s);
    }
    renderer_port_set_hd_texture_mode((on || s.replacements) ? 1 : 0);
    s.dumps = on != 0;
    // A new switch position gives dumping a fresh chance. This must come before make_dumps_folder,
    // which sets the flag again if the folder cannot be made.
    s.dump_failed = false;
    make_dumps_folder(s);
}

void gpu_hd_textures_reset_tracking() {
    if (session) tracking_reset(*session);
}

int gpu_hd_textures_replacements_enabled() { return session && session->replacements ? 1 : 0; }
int gpu_hd_textures_dump_enabled() { return session && session->dumps ? 1 : 0; }
int gpu_hd_textures_active() { return session && (session->replacements || session->dumps) ? 1 : 0; }

// Fills a snapshot for display. The string pointers in it belong to the session, apart from the
// empty literals, so they must not be used after a reload or shutdown.
void gpu_hd_textures_get_diag(GpuHdTexturesDiag* diag) {
    if (!diag) return;
    *diag = GpuHdTexturesDiag{};
    diag->root = "";
    diag->diagnostic = "";
    if (!session) return;
    renderer_port_render_thread_sync("hd_diag");
    Session& s = *session;
    *diag = s.counters;
    // Copying the counters just above also overwrote both string pointers, so they have to be set
    // a second time.
    diag->root = s.root.c_str();
    diag->active = s.replacements ? 1 : (s.dumps ? 1 : 0);
    diag->replacements = s.replacements ? 1 : 0;
    // Reports whether dumps are really being written, not the position of the switch: after a
    // failure this is 0 while s.dumps is still true.
    diag->dump = s.dumps && !s.dump_failed ? 1 : 0;
    diag->format = s.hash_pack ? 1 : 2;
    DuckTexturePackInfo duck{};
    duck_texture_pack_get_info(s.duck_pack.get(), &duck);
    diag->dumped_textures = duck.dumped_textures;
    diag->pending_dump_sources = duck.pending_sources;
    diag->decoded_images = duck.decoded_images;
    diag->decode_evictions = duck.decode_evictions;
    diag->decoded_bytes = duck.decoded_bytes;
    diag->replacement_count = duck.replacements;
    if (s.hash_pack) {
        HdTexturePackInfo info{};
        hd_texture_pack_get_info(s.hash_pack.get(), &info);
        diag->replacement_count = info.replacements;
    }
    diag->diagnostic = "";
    try {
        std::string text = duck.notes ? duck.notes : "";
        if (!s.dump_error.empty()) text += (text.empty() ? "" : "; ") + s.dump_error;
        // An unchanged text is not stored again, so repeated polling does not grow the deque.
        // Notes and a dump error are joined with "; " when both exist.
        if (s.diagnostic_texts.empty() || s.diagnostic_texts.back() != text) s.diagnostic_texts.push_back(text);
        diag->diagnostic = s.diagnostic_texts.back().c_str();
    } catch (const std::exception&) {
        diag->diagnostic = "";
    }
}

void gpu_hd_textures_note_applied() {
    if (session) ++session->counters.applied_draws;
}

void gpu_hd_textures_note_gl_cache(int evicted) {
    if (!session) return;
    if (evicted)
        ++session->counters.gl_evictions;
    else
        ++session->counters.gl_uploads;
}

// Changes only the pointer and keeps all tracking, so it suits a buffer with the same contents.
// gpu_hd_textures_set_vram is the one for different contents, as it also resets the tracking.
void gpu_hd_textures_bind_vram(uint16_t* words) { native_vram = words; }

void gpu_hd_textures_set_vram(uint16_t* words) {
    native_vram = words;
    if (session) tracking_reset(*session);
}

void gpu_hd_textures_suppress_dumps(int flag) { dumps_suppressed = flag != 0; }

// ---- VRAM hooks ----

void gpu_hd_textures_invalidate(int x, int y, int width, int height) {
    if (!session || width <= 0 || height <= 0) return;
    // A rectangle larger than VRAM cannot be described to the packs, so everything tracked is
    // dropped instead. Exactly 1024 x 512 still goes through the normal path.
    if (width > 1024 || height > 512) {
        tracking_reset(*session);
        return;
    }
    // Only the origin is brought into VRAM, for example x = -16 becomes 1008. The far edge may
    // still lie beyond 1024 or 512 when it is passed on.
    const unsigned ux = unsigned(mod(x, 1024)), uy = unsigned(mod(y, 512));
    hd_texture_pack_invalidate(session->hash_pack.get(), ux, uy, unsigned(width), unsigned(height));
    duck_texture_pack_invalidate(session->duck_pack.get(), ux, uy, unsigned(width), unsigned(height));
}

void gpu_hd_textures_begin_upload(int x, int y, int width, int height) {
    gpu_hd_textures_invalidate(x, y, width, height);
}

// Runs before the words move, since the DuckStation pack is given VRAM as it stands before the
// copy. The hash-named pack does not follow copies and just loses what it knew about the
// destination.
void gpu_hd_textures_begin_copy(int src_x, int src_y, int dst_x, int dst_y, int width, int height) {
    if (!session || !native_vram) return;
    Session& s = *session;
    // Drops a copy that was begun but not ended, so that end_copy cannot complete the wrong one.
    s.copy_pending = false;
    if (width < 1 || width > 1024 || height < 1 || height > 512) {
        tracking_reset(s);
        return;
    }
    const unsigned sx = unsigned(mod(src_x, 1024)), sy = unsigned(mod(src_y, 512));
    const unsigned dx = unsigned(mod(dst_x, 1024)), dy = unsigned(mod(dst_y, 512));
    hd_texture_pack_invalidate(s.hash_pack.get(), dx, dy, unsigned(width), unsigned(height));
    // A positive answer means the pack took the copy and expects end_copy once the words have
    // moved. Otherwise the destination is invalidated, as its old records no longer describe it.
    if (duck_texture_pack_begin_copy(s.duck_pack.get(), sx, sy, dx, dy, unsigned(width), unsigned(height),
                                     native_vram, kVramWords) > 0)
        s.copy_pending = true;
    else
        duck_texture_pack_invalidate(s.duck_pack.get(), dx, dy, unsigned(width), unsigned(height));
}

void gpu_hd_textures_end_copy() {
    if (!session || !session->copy_pending) return;
    // Cleared before the call so that a second end_copy without a new begin_copy does nothing.
    session->copy_pending = false;
    duck_texture_pack_end_copy(session->duck_pack.get(), native_vram, kVramWords);
}

// Records an upload that is already in VRAM. The words are read back from native_vram, so calling
// this before they are written would hash the old contents.
void gpu_hd_textures_track_upload(int x, int y, int width, int height) {
    if (height < 1 || height > 512 || width < 1 || width > 1024 || !session || !native_vram) return;
    Session& s = *session;
    // An upload of all of VRAM replaces everything that was tracked and is not recorded as a
    // texture itself.
    if (width == 1024 && height == 512) {
        tracking_reset(s);
        return;
    }
    const int ux = mod(x, 1024), uy = mod(y, 512);
    std::vector<uint16_t> words;
    // Without a copy of the words there is no CRC to record, so all tracking is dropped rather
    // than left incomplete.
    if (!copy_vram_rect(ux, uy, width, height, words)) {
        tracking_reset(s);
        return;
    }
    uint32_t crc = 0;
    // The hash-named pack gets the rectangle as consecutive words with the wrapping already
    // undone, while the DuckStation pack below reads the same rectangle from VRAM itself.
    hd_texture_pack_track_upload(s.hash_pack.get(), unsigned(ux), unsigned(uy), unsigned(width), unsigned(height),
                                 words.data(), words.size(), &crc);
    duck_texture_pack_track_upload(s.duck_pack.get(), unsigned(ux), unsigned(uy), unsigned(width), unsigned(height),
                                   native_vram, kVramWords);
    if (!hd_texture_pack_has_texture(s.hash_pack.get(), crc)) return;
    try {
        const RestageRect r{uint16_t(ux), uint16_t(uy), uint16_t(width), uint16_t(height)};
        // The same rectangle is listed once, however often it is uploaded. Its contents are not
        // stored, because restaging hashes whatever VRAM holds by then.
        for (const RestageRect& e : s.restage_rects)
            if (e.x == r.x && e.y == r.y && e.width == r.width && e.height == r.height) return;
        s.restage_rects.push_back(r);
        auto area = [&] {
            uint64_t a = 0;
            for (const RestageRect& e : s.restage_rects) a += uint64_t(e.width) * e.height;
            return a;
        };
        // Drops the oldest rectangles beyond 256 entries or one VRAM's worth of words, but keeps
        // at least one. Eight uploads of 256 x 256 words fill the limit exactly (8 x 65536 =
        // 524288); a ninth pushes out the first.
        while (s.restage_rects.size() > 1 && (s.restage_rects.size() > 256 || area() > kVramWords))
            s.restage_rects.erase(s.restage_rects.begin());
    } catch (const std::exception&) {
        // The list only helps restaging; a failed append leaves it as it was.
    }
}

// Rebuilds the hash-named pack's tracking from the present VRAM, for when VRAM changed without the
// upload hooks. Each remembered rectangle is hashed again and registered only if the pack has a
// file for that CRC, so overwritten areas normally drop out. DuckStation tracking is only emptied.
void gpu_hd_textures_restage() {
    if (!session) return;
    Session& s = *session;
    tracking_reset(s);
    if (!s.hash_pack || !native_vram) return;
    std::vector<uint16_t> words;
    for (const RestageRect& r : s.restage_rects) {
        if (!copy_vram_rect(r.x, r.y, r.width, r.height, words)) continue;
        const uint32_t crc = hd_texture_crc32_words_le(words.data(), words.size());
        if (hd_texture_pack_has_texture(s.hash_pack.get(), crc))
            hd_texture_pack_track_upload(s.hash_pack.get(), r.x, r.y, r.width, r.height, words.data(), words.size(),
                                         nullptr);
    }
}

// ---- Texture residency block ----

namespace {
void put32(uint8_t* p, uint32_t v) {
    // Low byte first whatever the machine's byte order: 0x01020304 is stored as 04 03 02 01. get32
    // reads it back the same way.
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
}  // namespace

// Packs the hash-named tracking behind a 16-byte header: the tag, the number 2, the CRC of native
// VRAM and the pack's identity, four bytes each. The block comes from malloc and passes to the
// caller. On failure the outputs stay null and 0.
int gpu_hd_textures_residency_save(uint8_t** out_data, size_t* out_size) {
    if (out_data) *out_data = nullptr;
    if (out_size) *out_size = 0;
    if (!out_data || !out_size || !session || !session->hash_pack || !native_vram) return 0;
    uint8_t* tracking = nullptr;
    size_t tracking_size = 0;
    if (!hd_texture_pack_tracking_state_save(session->hash_pack.get(), &tracking, &tracking_size)) return 0;
    auto* block = static_cast<uint8_t*>(std::malloc(tracking_size + 16));
    if (!block) {
        std::free(tracking);
        return 0;
    }
    std::memcpy(block, "PHDR", 4);
    put32(block + 4, 2);
    put32(block + 8, hd_texture_crc32_words_le(native_vram, kVramWords));
    put32(block + 12, hd_texture_pack_identity(session->hash_pack.get()));
    std::memcpy(block + 16, tracking, tracking_size);
    std::free(tracking);
    *out_data = block;
    *out_size = tracking_size + 16;
    return 1;
}

// Accepts a block only for the same pack and the same VRAM contents it was saved with, since its
// records mean nothing for others. VRAM must therefore be restored before this call, or the CRC
// will not match.
int gpu_hd_textures_residency_load(const uint8_t* data, size_t size) {
    if (!data || size < 16 || !session || !session->hash_pack || !native_vram) return 0;
    if (std::memcmp(data, "PHDR", 4) != 0 || get32(data + 4) != 2) return 0;
    // Compared before the VRAM CRC because it is cheap, while the next test has to hash a whole
    // mebibyte.
    if (get32(data + 12) != hd_texture_pack_identity(session->hash_pack.get())) return 0;
    if (get32(data + 8) != hd_texture_crc32_words_le(native_vram, kVramWords)) return 0;
    if (!hd_texture_pack_tracking_state_check(data + 16, size - 16)) return 0;
    return hd_texture_pack_tracking_state_load(session->hash_pack.get(), data + 16, size - 16);
}

// ---- Composition of replacement parts ----

namespace {

// Holds the decoded parts while compose reads them and releases all 64 slots on every way out,
// exceptions included. The size matches the 64 parts acquire asks for and the 64 bits of a part
// mask.
struct DecodedParts {
    DuckTexturePixels parts[64] = {};
    ~DecodedParts() {
        for (DuckTexturePixels& p : parts) duck_texture_pixels_release(&p);
    }
};

// Shift from a texel column to its VRAM word: 2 for 4-bit texels (four per word), 1 for 8-bit, 0
// for direct colour. Depth 3 would underflow; build_query refuses it.
unsigned texel_shift(unsigned depth) { return 2u - depth; }

// Starts the cache signature and fills `palette` for compose. Texels and palette enter as hashes
// of their present contents, so a change in VRAM gives another signature and the old image simply
// stops matching.
std::vector<uint64_t> composition_signature(const HdTextureDrawQuery& q, size_t count,
                                            uint16_t palette[256]) {
    const unsigned shift = texel_shift(q.depth);
    std::vector<uint64_t> sig;
    // Four values are pushed here, then append_parts adds the filter flag and ten values per part:
    // 5 + 10 x count.
    sig.reserve(5 + 10 * count);
    sig.push_back((uint64_t(q.depth) << 32) | q.page_x | (uint64_t(q.page_y) << 16));
    sig.push_back(uint64_t(q.u_min) | (uint64_t(q.v_min) << 8) | (uint64_t(q.u_max) << 16) |
                  (uint64_t(q.v_max) << 24));
    // The width counts VRAM words, not texels: with 4-bit texels, u 5 to 18 lies in words 1 to 4,
    // so it is 4.
    sig.push_back(duck_texture_hash_rect(q.vram, kVramWords, q.page_x + (q.u_min >> shift), q.page_y + q.v_min,
                                         (q.u_max >> shift) - (q.u_min >> shift) + 1, q.v_max - q.v_min + 1));
    const unsigned n = q.depth == 0 ? 16 : (q.depth == 1 ? 256 : 0);
    for (unsigned i = 0; i < 256; ++i) palette[i] = 0;
    // The palette wraps within its row of VRAM: with clut_x = 1016, a 16-entry palette is read
    // from columns 1016 to 1023 and then 0 to 7.
    for (unsigned i = 0; i < n; ++i) palette[i] = q.vram[size_t(q.clut_y % 512) * 1024 + (q.clut_x + i) % 1024];
    sig.push_back(duck_texture_hash_words_le(palette, n));
    return sig;
}

// Adds the part values that affect the composed picture. If compose comes to depend on another
// property of a part, it has to be added here too, or find_composition will return a stale image.
void append_parts(std::vector<uint64_t>& sig, const DuckTexturePack* duck, const DuckTextureMatch* parts,
                  size_t count) {
    sig.push_back(duck_texture_pack_linear_filter(duck) ? 1 : 0);
    for (size_t i = 0; i < count; ++i) {
        const DuckTextureMatch& p = parts[i];
        sig.push_back(p.replacement);
        sig.push_back(uint64_t(uint32_t(p.part_x)));
        sig.push_back(uint64_t(uint32_t(p.part_y)));
        sig.push_back(p.part_width);
        sig.push_back(p.part_height);
        sig.push_back(uint64_t(uint32_t(p.visible_x)));
        sig.push_back(uint64_t(uint32_t(p.visible_y)));
        sig.push_back(p.visible_width);
        sig.push_back(p.visible_height);
        sig.push_back(p.key.semi_transparent);
    }
}

// A hit also refreshes last_use, which protects the image from eviction. An image built while some
// parts were still undecoded has another mask and so is not mistaken for the complete one.
std::shared_ptr<Composition> find_composition(Session& s, const std::vector<uint64_t>& signature, uint64_t mask) {
    for (const auto& c : s.compositions)
        if (c->part_mask == mask && c->signature == signature) {
            ++s.counters.composition_hits;
            c->last_use = ++s.use_counter;
            return c;
        }
    return nullptr;
}

// Widens a 5-bit colour channel to 8 bits, rounded, without a division: the factor over 2^19 is
// about 255 / 31. 0 gives 0, 1 gives 8, 16 gives 132 and 31 gives 255.
uint8_t expand5(uint32_t c) { return uint8_t((c * 4312815u + 253695u) >> 19); }

// Alpha class of a part's sample: 255 opaque, 128 semi-transparent, 0 transparent.
int sample_class(const uint8_t* px, bool semi) {
    // For semi-transparent parts alpha alone does not decide. Alpha above 242 is opaque unless the
    // colour is black, which counts as transparent. Anything lower is semi-transparent, even alpha
    // 0, as long as one colour channel is set.
    if (semi) {
        if (!px[0] && !px[1] && !px[2] && !px[3]) return 0;
        if (px[3] > 242) return (px[0] || px[1] || px[2]) ? 255 : 0;
        return 128;
    }
    return px[3] >= 128 ? 255 : 0;
}

// Draws the native texels at the enlarged size, then lays the decoded parts over them. Returns a
// cached image if one exists for the same parts, or null when the rectangle leaves VRAM or the
// result would be too large.
std::shared_ptr<Composition> compose(Session& s, const HdTextureDrawQuery& q, const DuckTextureMatch* parts,
                                     const DuckTexturePixels* decoded, size_t count,
                                     const std::vector<uint64_t>& signature, const uint16_t palette[256]) {
    const unsigned shift = texel_shift(q.depth);
    // The base layer below reads VRAM without wrapping, so a rectangle running past column 1023 or
    // row 511 has to be refused here.
    if (q.page_x + (q.u_max >> shift) > 1023 || q.page_y + q.v_max > 511) return nullptr;
    uint64_t mask = 0;
    // The output takes the largest scale of any decoded part and never goes below native size, so
    // no part loses detail. A 256-pixel image for a 64-texel part gives 4, and a draw 100 texels
    // wide becomes 400 pixels.
    double sx = 1.0, sy = 1.0;
    for (size_t i = 0; i < count; ++i) {
        if (!decoded[i].rgba) continue;
        mask |= uint64_t(1) << i;
        if (parts[i].part_width) sx = std::max(sx, double(decoded[i].width) / parts[i].part_width);
        if (parts[i].part_height) sy = std::max(sy, double(decoded[i].height) / parts[i].part_height);
    }
    if (auto hit = find_composition(s, signature, mask)) return hit;
    const uint32_t Us = uint32_t(q.u_max) - q.u_min + 1, Vs = uint32_t(q.v_max) - q.v_min + 1;
    const double wd = std::ceil(sx * Us), hd = std::ceil(sy * Vs);
    // Checked in floating point before the sizes become integers. The limit of 67108864 bytes is
    // the same as the whole cache's, so an accepted image fits once enough others are evicted.
    if (wd > 8192 || hd > 8192 || wd * hd * 4 > 67108864.0) return nullptr;
    const uint32_t W = uint32_t(wd), H = uint32_t(hd);
    const uint64_t bytes = uint64_t(W) * H * 4;
    // Evicts the least recently used images until the new one fits, leaving at most 256 with it.
    // One that is still leased stops counting towards the total but stays in memory until
    // released.
    while (!s.compositions.empty() && (s.compositions.size() > 255 || s.composition_bytes + bytes > 67108864)) {
        size_t oldest = 0;
        for (size_t i = 1; i < s.compositions.size(); ++i)
            if (s.compositions[i]->last_use < s.compositions[oldest]->last_use) oldest = i;
        s.composition_bytes -= s.compositions[oldest]->rgba.size();
        s.compositions.erase(s.compositions.begin() + long(oldest));
    }
    auto c = std::make_shared<Composition>();
    c->signature = signature;
    c->rgba.assign(bytes, 0);
    c->width = W;
    c->height = H;
    c->part_mask = mask;
    ++s.counters.composition_builds;
    s.counters.composition_pixels += uint64_t(W) * H;

    // Base layer: the draw's own texels.
    for (uint32_t Y = 0; Y < H; ++Y) {
        // Picks the texel under the centre of the output pixel in whole numbers. With two texel
        // rows over four pixel rows, rows 0 and 1 take the first and rows 2 and 3 the second.
        const uint32_t r = q.page_y + q.v_min + uint32_t((uint64_t(2 * Y + 1) * Vs) / (2 * uint64_t(H)));
        for (uint32_t X = 0; X < W; ++X) {
            const uint32_t u = q.u_min + uint32_t((uint64_t(2 * X + 1) * Us) / (2 * uint64_t(W)));
            const uint16_t word = q.vram[size_t(r) * 1024 + q.page_x + (u >> shift)];
            uint16_t colour = word;
            // The lowest bits of a word hold its leftmost texel. For 4-bit texels, u = 6 is in
            // word 1 at bits 8 to 11.
            if (q.depth == 0) colour = palette[(word >> (4 * (u & 3))) & 15];
            else if (q.depth == 1) colour = palette[(word >> (8 * (u & 1))) & 255];
            uint8_t* px = &c->rgba[(size_t(Y) * W + X) * 4];
            px[0] = expand5(colour & 31);
            px[1] = expand5((colour >> 5) & 31);
            px[2] = expand5((colour >> 10) & 31);
            // Uses the same three alpha classes as sample_class: an all-zero colour is
            // transparent, bit 15 means semi-transparent, and the rest is opaque.
            px[3] = colour == 0 ? 0 : ((colour & 0x8000) ? 128 : 255);
        }
    }

    // The decoded parts over their own areas.
    const bool linear = duck_texture_pack_linear_filter(s.duck_pack.get()) != 0;
    // Clamps while the value is still a double, because converting one that does not fit an
    // int64_t is undefined.
    auto clampi = [](double v, int64_t lo, int64_t hi) {
        if (v < double(lo)) return lo;
        if (v > double(hi)) return hi;
        return int64_t(v);
    };
    for (size_t i = 0; i < count; ++i) {
        const DuckTexturePixels& img = decoded[i];
        if (!img.rgba || !img.width || !img.height) continue;
        const DuckTextureMatch& p = parts[i];
        const bool semi = p.key.semi_transparent != 0;
        // Output pixels the visible area may touch, rounded outwards and cut to the image. With
        // u_min 16, 32 texels over 128 pixels and a visible area of 24 to 31, the columns run from
        // 32 up to but not including 64.
        const int64_t x0 = clampi(std::floor(double(p.visible_x - int(q.u_min)) * W / Us), 0, W);
        const int64_t x1 = clampi(std::ceil(double(p.visible_x - int(q.u_min) + p.visible_width) * W / Us), 0, W);
        const int64_t y0 = clampi(std::floor(double(p.visible_y - int(q.v_min)) * H / Vs), 0, H);
        const int64_t y1 = clampi(std::ceil(double(p.visible_y + p.visible_height - int(q.v_min)) * H / Vs), 0, H);
        const int64_t iw = img.width, ih = img.height;
        auto at = [&](int64_t x, int64_t y) {
            // Repeats the image's border pixels, since the filter below may ask for a neighbour
            // one step outside.
            x = std::clamp<int64_t>(x, 0, iw - 1);
            y = std::clamp<int64_t>(y, 0, ih - 1);
            return img.rgba + size_t(y) * img.stride + size_t(x) * 4;
        };
        for (int64_t Y = y0; Y < y1; ++Y)
            for (int64_t X = x0; X < x1; ++X) {
                const double tu = (X + 0.5) * Us / W + q.u_min;
                const double tv = q.v_min + (Y + 0.5) * Vs / H;
                // Rounding outwards can include pixels whose centre lies outside the visible area.
                // The far edge is exclusive, so a centre on the border of two adjacent parts
                // belongs to just one of them.
                if (!(p.visible_x <= tu && tu < p.visible_x + p.visible_width && p.visible_y <= tv &&
                      tv < p.visible_y + p.visible_height))
                    continue;
                // Measured from the whole part rather than its visible area, because the image
                // covers the full part. An empty part would divide by zero, hence the test.
                const double fx = p.part_width ? iw * (tu - p.part_x) / p.part_width : 0.0;
                const double fy = p.part_height ? ih * (tv - p.part_y) / p.part_height : 0.0;
                const uint8_t* nearest = at(clampi(std::floor(fx), 0, iw - 1), clampi(std::floor(fy), 0, ih - 1));
                uint8_t* out = &c->rgba[(size_t(Y) * W + size_t(X)) * 4];
                const int cls = sample_class(nearest, semi);
                // A transparent sample erases the native texel beneath it; the original texture
                // must not show through holes in the replacement.
                if (cls == 0) {
                    out[0] = out[1] = out[2] = out[3] = 0;
                    continue;
                }
                // Alpha comes from the nearest sample's class and is not filtered, so smoothing
                // cannot create values other than 0, 128 and 255.
                out[3] = uint8_t(cls);
                if (!linear) {
                    out[0] = nearest[0];
                    out[1] = nearest[1];
                    out[2] = nearest[2];
                    continue;
                }
                // Pixel centres lie at halves, hence the shift. For fx = 2.25, gx is 1.75: pixel 1
                // gets weight 0.25 and pixel 2 gets 0.75.
                const double gx = fx - 0.5, gy = fy - 0.5;
                const double bx = std::floor(gx), by = std::floor(gy);
                const double ax = gx - bx, ay = gy - by;
                double sum[3] = {0, 0, 0}, weight = 0;
                for (int k = 0; k < 4; ++k) {
                    const int64_t nx = int64_t(bx) + (k & 1), ny = int64_t(by) + (k >> 1);
                    const double w = ((k & 1) ? ax : 1 - ax) * ((k >> 1) ? ay : 1 - ay);
                    const uint8_t* n = at(nx, ny);
                    // Neighbours of another alpha class are left out and the sum is divided by the
                    // remaining weight. Otherwise the hidden colour of transparent pixels would
                    // bleed into the edges.
                    if (sample_class(n, semi) != cls) continue;
                    for (int ch = 0; ch < 3; ++ch) sum[ch] += w * n[ch];
                    weight += w;
                }
                for (int ch = 0; ch < 3; ++ch) {
                    if (weight > 0) {
                        const double v = sum[ch] / weight + 0.5;
                        out[ch] = uint8_t(std::clamp(v, 0.0, 255.0));
                    } else {
                        out[ch] = nearest[ch];
                    }
                }
            }
    }
    // A fresh number for each build, with the top bit set. Cache hits hand out the same key again,
    // while rebuilding an evicted picture yields a new one.
    c->key = (++composition_serial) | (uint64_t(1) << 63);
    c->last_use = ++s.use_counter;
    s.compositions.push_back(c);
    s.composition_bytes += bytes;
    return c;
}

// Looks for the complete image first, which saves fetching the parts at all. Failing that, it
// composes from whatever is decoded already, and later draws get fuller images as more parts
// become ready.
std::shared_ptr<Composition> acquire_composition(Session& s, const HdTextureDrawQuery& q,
                                                 const DuckTextureMatch* parts, size_t count) {
    uint16_t palette[256];
    std::vector<uint64_t> signature = composition_signature(q, count, palette);
    append_parts(signature, s.duck_pack.get(), parts, count);
    // One bit per part, so 3 parts give 7. Shifting a 64-bit value by 64 is undefined, which is
    // why 64 parts are handled apart.
    const uint64_t all = count >= 64 ? ~uint64_t(0) : ((uint64_t(1) << count) - 1);
    if (auto hit = find_composition(s, signature, all)) return hit;
    DecodedParts decoded;
    bool any = false;
    for (size_t i = 0; i < count; ++i) {
        duck_texture_pack_request_decode(s.duck_pack.get(), parts[i].replacement);
        if (duck_texture_pack_acquire_decoded(s.duck_pack.get(), parts[i].replacement, &decoded.parts[i]) == 1)
            any = true;
    }
    // With nothing decoded the result would only repeat the native texels, so the draw goes on
    // without a replacement.
    if (!any) return nullptr;
    return compose(s, q, parts, decoded.parts, count, signature, palette);
}

// ---- Draw acquisition ----

// The query of a draw, or false when the draw cannot be asked about.
bool build_query(int texpage, int clut_x, int clut_y, const int bounds[4], uint32_t texture_window,
                 HdTextureDrawQuery& q) {
    // Bits 0 to 3 of texpage select the page column, bit 4 the row and bits 7 and 8 the depth:
    // 0x9A means x 640, y 256 and 8-bit texels. Depth 3 is refused.
    const unsigned depth = (unsigned(texpage) >> 7) & 3;
    if (!native_vram || !bounds || depth == 3) return false;
    const int u0 = bounds[0], v0 = bounds[1], u1 = bounds[2], v1 = bounds[3];
    if (!(0 <= u0 && u0 <= u1 && u1 <= 255 && 0 <= v0 && v0 <= v1 && v1 <= 255)) return false;
    const unsigned mask_x = texture_window & 31, mask_y = (texture_window >> 5) & 31;
    const unsigned off_x = (texture_window >> 10) & 31, off_y = (texture_window >> 15) & 31;
    auto window = [](int lo, int hi, unsigned mask, unsigned off, uint8_t& out_min, uint8_t& out_max) {
        unsigned mn = 255, mx = 0;
        // The window makes coordinates jump, so the two ends are not enough and every texel is
        // tried. With mask 1 and offset 0, 6 to 9 become 6, 7, 0, 1: the bounds are 0 and 7, where
        // the ends alone would suggest 1 and 6.
        for (int t = lo; t <= hi; ++t) {
            const unsigned w = (unsigned(t) & ~(mask * 8)) | ((off & mask) * 8);
            mn = std::min(mn, w & 255);
            mx = std::max(mx, w & 255);
        }
        out_min = uint8_t(mn);
        out_max = uint8_t(mx);
    };
    q = HdTextureDrawQuery{};
    window(u0, u1, mask_x, off_x, q.u_min, q.u_max);
    window(v0, v1, mask_y, off_y, q.v_min, q.v_max);
    q.page_x = uint16_t((texpage & 15) * 64);
    q.page_y = uint16_t(((texpage >> 4) & 1) * 256);
    q.depth = uint8_t(depth);
    q.clut_x = uint16_t(clut_x);
    q.clut_y = uint16_t(clut_y);
    q.vram = native_vram;
    q.vram_words = kVramWords;
    return true;
}

void dump_draw(Session& s, const HdTextureDrawQuery& q, int semi_transparent) {
    if (!s.dumps || s.dump_failed || dumps_suppressed) return;
    char text[256] = {0};
    if (duck_texture_pack_dump_draw(s.duck_pack.get(), &q, semi_transparent, text, sizeof text) < 0) {
        s.dump_failed = true;
        s.dump_error = text;
    }
}

// Common path of both acquire functions. Returns 1 with an image whose owner must go back through
// gpu_hd_textures_release_image, or 0 with a blank image, meaning the draw uses its native
// texture. It starts decodes but does not wait for them.
int acquire(int texpage, int clut_x, int clut_y, const int bounds[4], uint32_t texture_window, int semi_transparent,
            GpuHdTextureImage* image, bool gl) {
    if (!image) return 0;
    *image = GpuHdTextureImage{};
    if (!session) return 0;
    Session& s = *session;
    ++s.counters.draw_queries;
    HdTextureDrawQuery q{};
    if (!build_query(texpage, clut_x, clut_y, bounds, texture_window, q)) return 0;
    // Dumping is a side job: an exception from it is swallowed so that the draw can still get its
    // replacement.
    try {
        dump_draw(s, q, semi_transparent);
    } catch (const std::exception&) {
    }
    if (!s.replacements) return 0;
    auto* lease = new (std::nothrow) Lease;
    if (!lease) return 0;
    bool replaced = false;
    try {
        if (s.hash_pack) {
            HdTextureMatch m{};
            if (hd_texture_pack_match(s.hash_pack.get(), &q, &m) == 1) {
                ++s.counters.matched_draws;
                // Asked on every matching draw: this queues the file the first time, or again
                // after eviction, and otherwise marks it as recently used.
                hd_texture_pack_request_decode(s.hash_pack.get(), m.texture_hash, m.clut_hash);
                if (hd_texture_pack_acquire_decoded(s.hash_pack.get(), m.texture_hash, m.clut_hash, &lease->hash) ==
                    1) {
                    const int t = 4 >> q.depth;
                    image->pixels = lease->hash.rgba;
                    image->width = lease->hash.width;
                    image->height = lease->hash.height;
                    image->stride = lease->hash.stride;
                    // Page coordinate of the matched upload's left edge. With 4-bit texels, u_min
                    // 18 and src_x 1, the draw's word starts at 16 and the upload one word
                    // earlier, at 12. It can be negative when the upload starts left of the page.
                    image->origin_u = (q.u_min / t) * t - t * int(m.src_x);
                    image->origin_v = int(q.v_min) - int(m.src_y);
                    image->span_u = uint32_t(t) * m.upload_width;
                    image->span_v = m.upload_height;
                    image->key = (uint64_t(m.texture_hash) << 32) | m.clut_hash;
                    image->kind = 1;
                    replaced = true;
                }
            }
        } else {
            DuckTextureMatch parts[64] = {};
            size_t count = 0;
            if (duck_texture_pack_match_parts(s.duck_pack.get(), &q, semi_transparent, parts, 64, &count) == 1 &&
                count > 0) {
                ++s.counters.matched_draws;
                const DuckTextureMatch& p = parts[0];
                // A single part that covers the whole sampled area is handed out as it is, sparing
                // a composition. The bounds are inclusive, so the far edges have to lie beyond
                // u_max and v_max.
                if (count == 1 && p.visible_x <= q.u_min && p.visible_y <= q.v_min &&
                    p.visible_x + p.visible_width > q.u_max && p.visible_y + p.visible_height > q.v_max) {
                    uint32_t cw = 0, ch = 0;
                    bool ready = false;
                    // When the renderer already holds this texture, only its size is filled in and
                    // pixels is not set, so GL callers must expect that. No decoded copy is needed
                    // then, even if it was evicted.
                    if (gl && renderer_port_hd_texture_cached(p.replacement, generation, &cw, &ch)) {
                        image->width = cw;
                        image->height = ch;
                        image->stride = cw * 4;
                        ready = true;
                    } else {
                        duck_texture_pack_request_decode(s.duck_pack.get(), p.replacement);
                        if (duck_texture_pack_acquire_decoded(s.duck_pack.get(), p.replacement, &lease->duck) == 1) {
                            image->pixels = lease->duck.rgba;
                            image->width = lease->duck.width;
                            image->height = lease->duck.height;
                            image->stride = lease->duck.stride;
                            ready = true;
                        }
                    }
                    if (ready) {
                        image->origin_u = p.part_x;
                        image->origin_v = p.part_y;
                        image->span_u = p.part_width;
                        image->span_v = p.part_height;
                        image->key = p.replacement;
                        image->kind = p.key.semi_transparent ? 3 : 2;
                        replaced = true;
                    }
                } else if (auto c = acquire_composition(s, q, parts, count)) {
                    // The lease takes its own reference, so the pixels remain valid even if the
                    // composition is evicted or the tracking reset before the image is released.
                    lease->composition = c;
                    image->pixels = c->rgba.data();
                    image->width = c->width;
                    image->height = c->height;
                    image->stride = c->width * 4;
                    image->origin_u = q.u_min;
                    image->origin_v = q.v_min;
                    image->span_u = uint32_t(q.u_max) - q.u_min + 1;
                    image->span_v = uint32_t(q.v_max) - q.v_min + 1;
                    image->key = c->key;
                    image->kind = 4;
                    replaced = true;
                }
            }
        }
    } catch (const std::exception&) {
        replaced = false;
    }
    if (!replaced) {
        // Deleting the lease may free pixels the image already points to, for instance after an
        // exception midway, so the image is blanked as well.
        delete lease;
        *image = GpuHdTextureImage{};
        return 0;
    }
    image->generation = generation;
    image->owner = lease;
    ++s.counters.ready_draws;
    return 1;
}

}  // namespace

int gpu_hd_textures_acquire_gl_draw(int texpage, int clut_x, int clut_y, const int bounds[4],
                                    uint32_t texture_window, int semi_transparent, GpuHdTextureImage* image) {
    return acquire(texpage, clut_x, clut_y, bounds, texture_window, semi_transparent, image, true);
}

int gpu_hd_textures_acquire_draw(int texpage, int clut_x, int clut_y, const int bounds[4], uint32_t texture_window,
                                 int semi_transparent, GpuHdTextureImage* image) {
    return acquire(texpage, clut_x, clut_y, bounds, texture_window, semi_transparent, image, false);
}

// Ends the life of the pixels the image points to. The image is blanked afterwards, so releasing
// it twice, or releasing one that was never filled, does nothing.
void gpu_hd_textures_release_image(GpuHdTextureImage* image) {
    if (!image) return;
    delete static_cast<Lease*>(image->owner);
    *image = GpuHdTextureImage{};
}

// Lets a draw be dumped without asking for a replacement. It is counted as a query even while
// dumps are suppressed, but not once dumping has failed.
void gpu_hd_textures_observe_draw(int texpage, int clut_x, int clut_y, const int bounds[4], uint32_t texture_window,
                                  int semi_transparent) {
    if (!session || !session->dumps || session->dump_failed) return;
    HdTextureDrawQuery q{};
    if (!build_query(texpage, clut_x, clut_y, bounds, texture_window, q)) return;
    ++session->counters.draw_queries;
    if (dumps_suppressed) return;
    try {
        dump_draw(*session, q, semi_transparent);
    } catch (const std::exception&) {
    }
}
