// DuckStation-format pack: observing textured draws and dumping the textures
// they used as PNG files named like replacements, written by the worker under
// a temporary name and published without ever replacing a file.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "content/duck_texture_pack_internal.h"
#include "platform/png_writer.h"

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

namespace fs = std::filesystem;

namespace duck_pack {
namespace {

// Limits on what may wait for the worker. finalize_source holds its caller until at most 7 dumps
// are queued and the queued pixels, with the new image added, come to no more than 32 MiB.
constexpr size_t kMaxQueuedDumps = 7;
constexpr uint64_t kMaxQueuedDumpBytes = 33554432;

// Numbers the temporary files. Starting from the clock instead of zero makes it unlikely that a
// run meets names left behind by an earlier one.
std::atomic<uint64_t> s_dump_sequence{
    static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
// Lets one thread at a time into png_write_channels, whichever pack it writes for.
std::mutex s_png_writer_mutex;
std::atomic<bool> s_fail_create{false};

// Scales 0 to 31 onto 0 to 255, rounded to the nearest value: 16 gives (4080 + 15) / 31 = 132, and
// 31 gives exactly 255.
uint8_t expand5(unsigned v) { return static_cast<uint8_t>((v * 255 + 15) / 31); }

// XXH3-64 of a rectangle of snapshot words, row by row, little-endian.
uint64_t hash_area(const Source& source, const Rect& area) {
    XXH3_state_t state;
    XXH3_64bits_reset(&state);
    uint8_t buffer[2048];
    for (uint32_t row = 0; row < area.height; ++row) {
        // Rows are source.width words apart but only area.width words of each are hashed, so words
        // beside the rectangle do not affect the result.
        const uint16_t* line = source.words.data() + static_cast<size_t>(area.y + row) * source.width + area.x;
        for (uint32_t done = 0; done < area.width;) {
            // The buffer holds 1024 words, so a wider row goes in pieces. The streamed digest does
            // not depend on where the pieces are cut.
            const uint32_t step = std::min<uint32_t>(1024, area.width - done);
            for (uint32_t i = 0; i < step; ++i) {
                buffer[2 * i] = static_cast<uint8_t>(line[done + i]);
                buffer[2 * i + 1] = static_cast<uint8_t>(line[done + i] >> 8);
            }
            XXH3_64bits_update(&state, buffer, step * 2);
            done += step;
        }
    }
    return XXH3_64bits_digest(&state);
}

// Texels are packed from the low bits up: in word 0x4321 with format 0, texel 2 is (0x4321 >> 8) &
// 0xF = 3. Format 2 has no index, and callers do not ask for one.
unsigned texel_index(uint16_t word, unsigned format, unsigned texel) {
    return format == 0 ? (word >> (4 * texel)) & 0xF : (word >> (8 * texel)) & 0xFF;
}

// Publishes `tmp` as `final_path` unless that name exists already.
int publish_no_replace(const std::string& tmp, const std::string& final_path) {
    // Returns 0 or an errno value. Only EINVAL and ENOSYS lead to the fallback; any other error,
    // EEXIST included, goes to the caller, who still has to remove tmp.
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, final_path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the no-replace rename: a hard link refuses an existing name too.
    if (::link(tmp.c_str(), final_path.c_str()) != 0) return errno;
    ::unlink(tmp.c_str());
    return 0;
}

// Queues what has changed since the last time but keeps the observations, so later draws can still
// enlarge them. One failure does not stop the loop; the remaining sources are tried as well.
int checkpoint(DuckTexturePack& pack, std::string& error) {
    bool ok = true;
    for (const auto& source : pack.sources)
        if (source->dump_pending && !finalize_source(pack, source, true)) ok = false;
    if (!ok) {
        error = pack.dump_error.empty() ? "texture dump could not be finalized" : pack.dump_error;
        return -1;
    }
    return 1;
}

}  // namespace

// While set, write_dump behaves as if the temporary file could not be opened.
void inject_dump_create_failure_for_test(bool fail) { s_fail_create = fail; }

// Writes one image and returns an empty string on success or the error text. A file already
// present under the final name counts as success and is left as it is.
std::string write_dump(const Dump& dump) {
    const std::string final_path = dump.path.string();
    const std::string tmp = final_path + ".partial-" + std::to_string(++s_dump_sequence);
    std::error_code ec;
    fs::create_directories(dump.path.parent_path(), ec);
    if (ec) return "cannot create texture dump directory: " + ec.message();
    if (fs::exists(dump.path, ec)) return std::string();
    // O_EXCL refuses a temporary name that already exists, so two writers cannot share one file.
    const int fd = s_fail_create ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create temporary texture dump PNG";
    // After a successful fdopen the stream owns the descriptor and fclose closes it. When fdopen
    // fails, the descriptor must be closed by hand.
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return "cannot create temporary texture dump PNG";
    }
    bool ok;
    {
        std::lock_guard<std::mutex> lock(s_png_writer_mutex);
        ok = png_write_channels(file, dump.image->rgba.data(), static_cast<int>(dump.image->width),
                                static_cast<int>(dump.image->height), 4);
    }
    // The data is forced to disk before the file gets its final name, so a crash should not leave
    // a published name with incomplete contents.
    ok = ok && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // fclose stands first in the expression so that the stream is closed even after an earlier
    // failure, and its own error still counts.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        ::unlink(tmp.c_str());
        return "cannot write texture dump PNG";
    }
    const int rename_error = publish_no_replace(tmp, final_path);
    if (rename_error == 0) return std::string();
    ::unlink(tmp.c_str());
    if (rename_error == EEXIST) return std::string();  // published meanwhile by someone else
    return "cannot publish texture dump PNG";
}

// Turns each observation of a source into a named image and hands it to the worker. Returns false
// only when the worker has reported an error; the source then stays pending with its observations
// intact. Observations that the settings filter out count as done. With keep_observations false
// they are dropped at the end, which gives their share of the pack's budget back.
bool finalize_source(DuckTexturePack& pack, const std::shared_ptr<Source>& source, bool keep_observations) {
    if (source->owner != &pack) return true;
    for (const Observation& obs : source->observations) {
        const unsigned shift = duck_texel_shift(obs.format);
        // Areas are measured in 16-bit words, while keys, thresholds and images count texels, t of
        // them to a word. With 4-bit texels t is 4, so an area 64 words wide gives an image 256
        // wide.
        const uint32_t t = 1u << shift;
        Rect area{obs.x, obs.y, obs.width, obs.height};
        // Kind 1 is a captured texture page, which can be dumped whole instead of just the part
        // that was drawn.
        if (source->kind == 1 && pack.dump_full_texture_pages) area = Rect{0, 0, source->width, source->height};
        if (obs.format == 2 && !pack.dump_c16_textures) continue;
        if (area.width * t < pack.dump_texture_width_threshold || area.height < pack.dump_texture_height_threshold)
            continue;
        DuckTextureKey key{};
        key.kind = source->kind;
        key.format = obs.format;
        // With alpha forced, every pixel is written opaque, so semi-transparency does not change
        // the image and is kept out of the key. Otherwise the same picture would be queued under
        // two names.
        key.semi_transparent = pack.dump_texture_force_alpha_channel ? 0 : obs.semi_transparent;
        key.source_width = static_cast<uint16_t>(source->width);
        key.source_height = static_cast<uint16_t>(source->height);
        key.offset_x = static_cast<uint16_t>(area.x * t);
        key.offset_y = static_cast<uint16_t>(area.y);
        key.width = static_cast<uint16_t>(area.width * t);
        key.height = static_cast<uint16_t>(area.height);
        // Sources of kind 0 carry a hash already; for the others it is computed over the area
        // being dumped.
        key.hash = source->kind == 0 ? source->hash : hash_area(*source, area);
        if (obs.format != 2) {
            if (!pack.reduce_palette_range) {
                key.palette_min = 0;
                key.palette_max = obs.format == 0 ? 15 : 255;
                key.palette_hash = obs.palette_hash;
            } else {
                // Starts with an inverted range so that the first index sets both ends. Indices 3,
                // 9 and 5 give lo = 3 and hi = 9.
                unsigned lo = 255, hi = 0;
                for (uint32_t r = 0; r < area.height; ++r)
                    for (uint32_t c = 0; c < area.width; ++c) {
                        const uint16_t word = source->words[static_cast<size_t>(area.y + r) * source->width + area.x + c];
                        for (uint32_t i = 0; i < t; ++i) {
                            const unsigned index = texel_index(word, obs.format, i);
                            lo = std::min(lo, index);
                            hi = std::max(hi, index);
                        }
                    }
                // A palette can be shorter than its format allows, so the range is cut to the
                // entries it has: with 16 entries an index of 200 becomes 15.
                const unsigned cap = obs.palette_count ? obs.palette_count - 1u : 0u;
                lo = std::min(lo, cap);
                hi = std::min(hi, cap);
                key.palette_min = static_cast<uint8_t>(lo);
                key.palette_max = static_cast<uint8_t>(hi);
                key.palette_hash = duck_texture_hash_words_le(obs.palette, hi - lo + 1);
            }
        }
        const std::string name = stem(key);
        // A key without a name cannot be dumped, and a stem in the history has been queued before.
        // Testing here avoids decoding the image for nothing.
        if (name.empty() || pack.dump_history->stems.count(name)) continue;

        auto image = std::make_shared<Image>();
        image->width = area.width * t;
        image->height = area.height;
        image->rgba.resize(static_cast<size_t>(image->width) * image->height * 4);
        uint8_t* out = image->rgba.data();
        for (uint32_t r = 0; r < area.height; ++r)
            for (uint32_t c = 0; c < image->width; ++c) {
                // Column c lies in word c / t at texel c % t: with t = 4, column 5 is texel 1 of
                // word 1. The word is the colour itself in format 2 and an index into the palette
                // otherwise. Unless alpha is forced to 255, colour 0 becomes fully transparent,
                // and a colour with bit 15 set gets alpha 143 if the draw was semi-transparent.
                const uint16_t word = source->words[static_cast<size_t>(area.y + r) * source->width + area.x + c / t];
                const uint16_t colour = obs.format == 2 ? word : obs.palette[texel_index(word, obs.format, c % t)];
                *out++ = expand5(colour & 31);
                *out++ = expand5((colour >> 5) & 31);
                *out++ = expand5((colour >> 10) & 31);
                *out++ = pack.dump_texture_force_alpha_channel   ? 255
                         : colour == 0                           ? 0
                         : (colour & 0x8000) && obs.semi_transparent ? 143
                                                                 : 255;
            }

        Worker& w = pack.worker;
        std::unique_lock<std::mutex> lock(w.mutex);
        start_worker(pack);
        // Taken before the image is moved into the queue, because the total is updated after the
        // move.
        const uint64_t bytes = image->rgba.size();
        // A full queue blocks the calling thread here, which bounds the memory held by waiting
        // images. The error is part of the condition so that a failed worker cannot leave the
        // caller waiting for room.
        w.wake.wait(lock, [&] {
            return !w.error.empty() ||
                   (w.dump_queue.size() <= kMaxQueuedDumps && w.queued_dump_bytes + bytes <= kMaxQueuedDumpBytes);
        });
        if (!w.error.empty()) {
            pack.dump_error = w.error;
            return false;
        }
        DumpHistory& history = *pack.dump_history;
        // The history is a bounded first-in, first-out list; order and stems hold the same names
        // and must change together. A name that has dropped out may be queued again, but
        // write_dump then finds the file and leaves it.
        if (history.order.size() >= kMaxDumpHistory) {
            history.stems.erase(history.order.front());
            history.order.pop_front();
        }
        history.stems.insert(name);
        history.order.push_back(name);
        w.dump_queue.push_back(Dump{pack.dumps_dir / (name + ".png"), std::move(image)});
        w.queued_dump_bytes += bytes;
        ++pack.dumps_queued;
        // Wakes all waiters because callers waiting with different conditions share this variable.
        w.wake.notify_all();
    }
    source->dump_pending = false;
    if (!keep_observations) {
        pack.observation_count -= source->observations.size();
        source->observations.clear();
    }
    return true;
}

// Notes that a draw read rect from source with the query's format and palette. Returns 1 when this
// adds something to dump, and 0 when it is known already or cannot be recorded. Draws with the
// same format and palette are merged into one observation, so a texture drawn in pieces ends up as
// one image.
int record_usage(DuckTexturePack& pack, const std::shared_ptr<Source>& source, const Rect& rect,
                 const HdTextureDrawQuery& q, int semi_transparent) {
    // Set before the palette check, so a draw whose palette position is refused still marks the
    // source.
    source->sampled = true;
    const Rect rel{rect.x - source->x, rect.y - source->y, rect.width, rect.height};
    const bool semi = semi_transparent != 0;
    Observation fresh;
    fresh.x = rel.x;
    fresh.y = rel.y;
    fresh.width = rel.width;
    fresh.height = rel.height;
    fresh.format = q.depth;
    fresh.semi_transparent = semi;
    fresh.clut_x = q.clut_x;
    fresh.clut_y = q.clut_y;
    fresh.page_x = q.page_x;
    fresh.page_y = q.page_y;
    if (q.depth != 2) {
        // A palette must start on a multiple of 16 inside the 1024 by 512 word video memory; other
        // draws are not recorded.
        if (q.clut_x % 16 != 0 || q.clut_x >= 1024 || q.clut_y > 511) return 0;
        // A palette is cut at the right edge of video memory: with 8-bit texels and clut_x 896,
        // only 1024 - 896 = 128 entries are taken.
        fresh.palette_count = static_cast<uint16_t>(std::min<unsigned>(q.depth == 0 ? 16 : 256, 1024u - q.clut_x));
        std::copy_n(q.vram + static_cast<size_t>(q.clut_y) * 1024 + q.clut_x, fresh.palette_count, fresh.palette);
        fresh.palette_hash = duck_texture_hash_words_le(fresh.palette, fresh.palette_count);
    }
    for (Observation& obs : source->observations) {
        bool same;
        // The palette contents are compared as well as the hash, so two palettes that happen to
        // share a hash stay apart. Direct colour has no palette, so a source has at most one such
        // observation at a time.
        if (q.depth != 2)
            same = obs.format == q.depth && obs.palette_hash == fresh.palette_hash &&
                   obs.palette_count == fresh.palette_count && obs.clut_x == q.clut_x && obs.clut_y == q.clut_y &&
                   std::memcmp(obs.palette, fresh.palette, sizeof obs.palette) == 0;
        else
            same = obs.format == 2;
        if (!same) continue;
        Rect merged = rel;
        // The merged area is the smallest rectangle around both. Words 0 to 7 and 16 to 19 become
        // 0 to 19, including the gap. An observation without an area is simply replaced.
        if (obs.width && obs.height) {
            const uint32_t x0 = std::min(obs.x, rel.x), y0 = std::min(obs.y, rel.y);
            const uint32_t x1 = std::max(obs.x + obs.width, rel.x + rel.width);
            const uint32_t y1 = std::max(obs.y + obs.height, rel.y + rel.height);
            merged = Rect{x0, y0, x1 - x0, y1 - y0};
        }
        // Semi-transparency only ever turns on, so a later opaque draw changes nothing. A repeated
        // draw inside the known area returns 0 and does not make the source pending again.
        const bool changed = merged.x != obs.x || merged.y != obs.y || merged.width != obs.width ||
                             merged.height != obs.height || (semi && !obs.semi_transparent);
        obs.x = merged.x;
        obs.y = merged.y;
        obs.width = merged.width;
        obs.height = merged.height;
        obs.semi_transparent = obs.semi_transparent || semi;
        if (changed) source->dump_pending = true;
        return changed ? 1 : 0;
    }
    // At the limit, the first source in the list that holds observations is written out and
    // emptied, until there is room. If that fails, the new observation is not stored, and the text
    // in dump_error makes the draw report the failure.
    while (pack.observation_count >= kMaxObservations) {
        std::shared_ptr<Source> oldest;
        for (const auto& s : pack.sources)
            if (s->owner == &pack && !s->observations.empty()) {
                oldest = s;
                break;
            }
        if (!oldest) {
            pack.dump_error = "palette record budget exhausted";
            return 0;
        }
        if (!finalize_source(pack, oldest, false)) return 0;
    }
    source->observations.push_back(fresh);
    ++pack.observation_count;
    source->dump_pending = true;
    return 1;
}

// Finalizes all sources, drops their observations and waits for the worker, so the files are dealt
// with on return. An error from the worker is reported ahead of one from finalizing.
int flush_dumps(DuckTexturePack& pack, std::string& error) {
    bool ok = true;
    for (const auto& source : pack.sources)
        if (!finalize_source(pack, source, false)) ok = false;
    Worker& w = pack.worker;
    std::unique_lock<std::mutex> lock(w.mutex);
    // Both conditions are needed: an empty queue alone would not show that the last image has been
    // written.
    w.wake.wait(lock, [&] { return w.dump_queue.empty() && !w.writing; });
    if (!w.error.empty()) {
        error = w.error;
        return -1;
    }
    if (!ok) {
        error = pack.dump_error.empty() ? "texture dump could not be finalized" : pack.dump_error;
        return -1;
    }
    return 1;
}

}  // namespace duck_pack

using namespace duck_pack;

// Returns 1 if the draw added something to dump, 0 if not and -1 with a message on failure.
// Exceptions are turned into -1 here and do not reach the caller.
int duck_texture_pack_dump_draw(DuckTexturePack* pack, const HdTextureDrawQuery* query, int semi_transparent,
                                char* error, size_t error_size) {
    if (!pack || !query) return -1;
    try {
        Rect draw;
        if (!query_rect(query, draw)) return 0;
        {
            // The worker fails on its own thread, so its error is picked up at the next draw. It
            // is read under the worker's mutex, which is released before any dump work takes that
            // mutex again.
            std::lock_guard<std::mutex> lock(pack->worker.mutex);
            if (!pack->worker.error.empty()) {
                put_error(error, error_size, pack->worker.error);
                return -1;
            }
        }
        // Uploads touched by the draw are marked even when direct colour dumping is off, hence
        // before that test.
        for (const Upload& u : pack->uploads)
            if (rects_intersect(Rect{u.x, u.y, u.width, u.height}, draw)) u.source->sampled = true;
        if (query->depth == 2 && !pack->dump_c16_textures) return 0;
        int result = 0;
        if (pack->dump_texture_pages) {
            std::shared_ptr<Source> page;
            for (const PageSource& p : pack->page_sources)
                if (p.format == query->depth && p.source->x == query->page_x && p.source->y == query->page_y &&
                    (query->depth == 2 || (p.clut_x == query->clut_x && p.clut_y == query->clut_y))) {
                    page = p.source;
                    break;
                }
            if (!page) {
                // Widths in words that give 256 texels in each format: 64 * 4, 128 * 2 and 256 *
                // 1.
                const uint32_t width = query->depth == 0 ? 64 : query->depth == 1 ? 128 : 256;
                page = capture_source(*pack, Rect{query->page_x, query->page_y, width, 256}, query->vram, 1);
                if (page) pack->page_sources.push_back(PageSource{page, query->depth, query->clut_x, query->clut_y});
            }
            if (page) result = record_usage(*pack, page, draw, *query, semi_transparent);
        } else {
            // A draw may span several uploads; each gets the part that falls on it, and one change
            // among them is enough for a result of 1.
            for (size_t i = 0; i < pack->uploads.size(); ++i) {
                const Upload& u = pack->uploads[i];
                const Rect part = rect_intersection(Rect{u.x, u.y, u.width, u.height}, draw);
                if (!part.width) continue;
                const std::shared_ptr<Source> source = u.source;
                if (record_usage(*pack, source, part, *query, semi_transparent) == 1) result = 1;
            }
        }
        // The error stays set after this report, so later draws that get this far fail too until
        // duck_texture_pack_reset_dump clears it.
        if (!pack->dump_error.empty()) {
            put_error(error, error_size, pack->dump_error);
            return -1;
        }
        // The clock is read only on every 256th draw, and a checkpoint follows if the last one
        // that succeeded is at least a second old. After a failure the time is not moved on, so
        // the next 256th draw tries again.
        if (++pack->draw_counter % 256 == 0) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= pack->next_checkpoint) {
                std::string message;
                if (checkpoint(*pack, message) != 1) {
                    put_error(error, error_size, message);
                    return -1;
                }
                pack->next_checkpoint = now + std::chrono::seconds(1);
            }
        }
        return result;
    } catch (const std::exception& e) {
        put_error(error, error_size, *e.what() ? e.what() : "texture dump allocation failed");
        return -1;
    } catch (...) {
        put_error(error, error_size, "texture dump allocation failed");
        return -1;
    }
}

// Queues pending dumps without waiting for them to be written, though it can block while the queue
// is full. Use duck_texture_pack_flush_dumps when the files must be finished.
int duck_texture_pack_checkpoint_dumps(DuckTexturePack* pack, char* error, size_t error_size) {
    if (!pack) return -1;
    try {
        std::string message;
        const int result = checkpoint(*pack, message);
        if (result != 1) put_error(error, error_size, message);
        return result;
    } catch (const std::exception& e) {
        put_error(error, error_size, *e.what() ? e.what() : "texture dump checkpoint allocation failed");
        return -1;
    } catch (...) {
        put_error(error, error_size, "texture dump checkpoint allocation failed");
        return -1;
    }
}

// Unlike a checkpoint, this forgets the observations, so a texture drawn afterwards is recorded
// afresh.
int duck_texture_pack_flush_dumps(DuckTexturePack* pack, char* error, size_t error_size) {
    if (!pack) return -1;
    try {
        std::string message;
        const int result = flush_dumps(*pack, message);
        if (result != 1) put_error(error, error_size, message);
        return result;
    } catch (const std::exception& e) {
        put_error(error, error_size, *e.what() ? e.what() : "texture dump finalization allocation failed");
        return -1;
    } catch (...) {
        put_error(error, error_size, "texture dump finalization allocation failed");
        return -1;
    }
}

// Flushes first, while the old history still filters out repeats, then starts an empty one so that
// names can be queued again. The result of the flush is ignored, since the errors are cleared
// right after.
void duck_texture_pack_reset_dump(DuckTexturePack* pack) {
    if (!pack) return;
    try {
        std::string ignored;
        flush_dumps(*pack, ignored);
        pack->dump_history = std::make_shared<DumpHistory>();
    } catch (...) {
    }
    pack->dump_error.clear();
    // The worker's error is shared with its thread and is cleared under the mutex. dump_error is
    // handled by the calling side only and needs no lock here.
    std::lock_guard<std::mutex> lock(pack->worker.mutex);
    pack->worker.error.clear();
}
