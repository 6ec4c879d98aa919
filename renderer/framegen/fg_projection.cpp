// Projection histories: capture of the perspective transforms of a real
// frame, matching against the previous frame, and replay with a blended
// matrix through the GTE's projection hook.
#include "renderer/framegen/fg_projection.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "runtime/cpu/cycles.h"
#include "runtime/gte/gte.h"

namespace {

// The one history the GTE hook feeds. It is set and cleared together with the hook pointer.
PSXProjectionHistory* active = nullptr;
// Head of a linked list of the live histories, needed by psx_projection_reset_session.
PSXProjectionHistory* histories = nullptr;

// Takes the hook over from whichever history had it.
void take_hook(PSXProjectionHistory* h) {
    active = h;
    g_psx_projection_command = psx_projection_command;
}

// Does nothing for a history that has lost the hook to another, so ending the old one can't cut
// off the new one.
void release_if_active(PSXProjectionHistory* h) {
    if (active == h) {
        active = nullptr;
        g_psx_projection_command = nullptr;
    }
}

uint64_t mix(uint64_t h, uint32_t w) { return (h ^ w) * 0x100000001B3ull; }

// The matrix is left out on purpose: the same vertices from the same call site must get the same
// key in both frames even though the transform moved. Different inputs can share a key, so users
// of the index also call same_inputs.
uint64_t key_of(const Projection& p) {
    uint64_t h = 0x14650FB0739D0383ull;
    h = mix(h, p.site);
    h = mix(h, p.cmd);
    h = mix(h, p.vxy0);
    h = mix(h, p.vz0);
    // Operation 0x30 transforms three vectors, 0x01 only one.
    if ((p.cmd & 0x3Fu) == 0x30u) {
        h = mix(h, p.vxy1);
        h = mix(h, p.vz1);
        h = mix(h, p.vxy2);
        h = mix(h, p.vz2);
    }
    return h;
}

// The rotation is packed two elements per control register, low half first, with the ninth alone
// in register 4; registers 5 to 7 hold the translation. A first word of 0x00001000 gives m[0] =
// 4096 and m[1] = 0. The write-back in psx_projection_command must use the same layout.
PSXMotionMatrix matrix_of(const CPUState* cpu) {
    const u32* c = cpu->gte_ctrl;
    PSXMotionMatrix m{};
    m.m[0] = (int16_t)c[0];
    m.m[1] = (int16_t)(c[0] >> 16);
    m.m[2] = (int16_t)c[1];
    m.m[3] = (int16_t)(c[1] >> 16);
    m.m[4] = (int16_t)c[2];
    m.m[5] = (int16_t)(c[2] >> 16);
    m.m[6] = (int16_t)c[3];
    m.m[7] = (int16_t)(c[3] >> 16);
    m.m[8] = (int16_t)c[4];
    for (int i = 0; i < 3; ++i) m.t[i] = (int32_t)c[5 + i];
    return m;
}

// Compares element by element and leaves the padding out.
bool same_matrix(const PSXMotionMatrix& a, const PSXMotionMatrix& b) {
    for (int i = 0; i < 9; ++i)
        if (a.m[i] != b.m[i]) return false;
    for (int i = 0; i < 3; ++i)
        if (a.t[i] != b.t[i]) return false;
    return true;
}

bool same_inputs(const Projection& a, const Projection& b) {
    return a.site == b.site && a.cmd == b.cmd && a.vxy0 == b.vxy0 && a.vz0 == b.vz0 && a.vxy1 == b.vxy1 &&
           a.vz1 == b.vz1 && a.vxy2 == b.vxy2 && a.vz2 == b.vz2;
}

Projection record_of(const CPUState* cpu, u32 command) {
    Projection p{};
    const u32* d = cpu->gte_data;
    p.vxy0 = d[0];
    // Only the low 16 bits are the coordinate; masking keeps differing upper bits from spoiling a
    // match.
    p.vz0 = d[1] & 0xFFFFu;
    if ((command & 0x3Fu) == 0x30u) {
        p.vxy1 = d[2];
        p.vz1 = d[3] & 0xFFFFu;
        p.vxy2 = d[4];
        p.vz2 = d[5] & 0xFFFFu;
    }
    // The return address register identifies the calling code. The mask drops the segment bits, so
    // 0x80010000 and 0x00010000 count as the same place.
    p.site = cpu->gpr[31] & 0x1FFFFFFFu;
    p.cmd = command;
    p.cur = matrix_of(cpu);
    // Must come after the inputs are filled in, since the key is computed from them.
    p.key = key_of(p);
    return p;
}

// Records with equal keys are listed in capture order, so replay hands out identical ones in that
// order. The positions are valid only as long as the indexed vector isn't changed.
void index_records(PSXProjectionHistory* h, const std::vector<Projection>& recs) {
    h->index.clear();
    for (uint32_t i = 0; i < recs.size(); ++i) h->index[recs[i].key].push_back(i);
}

void clear_stats(PSXProjectionHistory* h) {
    h->captured = h->matched = h->moved = h->unmatched = h->rejected = h->overflow = h->replayed = 0;
}

}  // namespace

extern "C" {

// Accepts a capacity of 1 to 262144 and reserves both record lists up front. Returns null on
// failure; the catch keeps an exception from leaving a C interface.
PSXProjectionHistory* psx_projection_create(uint32_t capacity) {
    if (capacity == 0 || capacity > 262144) return nullptr;
    PSXProjectionHistory* h = new (std::nothrow) PSXProjectionHistory{};
    if (!h) return nullptr;
    try {
        h->records.reserve(capacity);
        h->prev_records.reserve(capacity);
    } catch (...) {
        delete h;
        return nullptr;
    }
    h->capacity = capacity;
    h->replay_pos = 1.0;
    h->next = histories;
    histories = h;
    return h;
}

// Forgets both frames and lets go of the hook, but the history stays registered and usable. The
// next capture has nothing to match against.
void psx_projection_invalidate(PSXProjectionHistory* h) {
    if (!h) return;
    release_if_active(h);
    h->records.clear();
    h->prev_records.clear();
    h->index.clear();
    h->used.clear();
    clear_stats(h);
    h->capturing = h->replaying = h->has_prev = 0;
}

void psx_projection_destroy(PSXProjectionHistory* h) {
    if (!h) return;
    psx_projection_invalidate(h);
    // Walking the links themselves, not the nodes, lets the head be removed like any other entry.
    for (PSXProjectionHistory** p = &histories; *p; p = &(*p)->next)
        if (*p == h) {
            *p = h->next;
            break;
        }
    delete h;
}

// Starts a frame: the last capture becomes the previous one by a swap, which also reuses its
// storage. Ignored during a render pass, when commands belong to replay.
void psx_projection_capture_begin(PSXProjectionHistory* h) {
    if (!h || g_psx_render_pass_active) return;
    h->records.swap(h->prev_records);
    h->records.clear();
    clear_stats(h);
    h->capturing = 1;
    h->replaying = 0;
    take_hook(h);
}

// Pairs each captured record with the nearest unused previous one of equal inputs, then decides
// whether the pair may be blended. The index serves twice: first over the previous frame for this
// search, then over the current one for replay.
void psx_projection_capture_end(PSXProjectionHistory* h, uint32_t frames, double max_move) {
    if (!h) return;
    h->capturing = 0;
    release_if_active(h);
    h->captured = (uint32_t)h->records.size();
    h->index.clear();
    // After an overflow the capture is incomplete, so no pairing is attempted and the whole frame
    // counts as unmatched.
    if (frames < 1 || frames > 8 || !h->has_prev || h->overflow != 0) {
        h->unmatched = h->captured;
    } else {
        index_records(h, h->prev_records);
        h->used.assign(h->prev_records.size(), 0);
        // The allowance grows with the frames elapsed: 100 per frame over 2 frames permits 200 on
        // each axis.
        const double limit = max_move * frames;
        for (Projection& r : h->records) {
            auto it = h->index.find(r.key);
            int64_t best = -1;
            double best_d = 0;
            if (it != h->index.end())
                for (uint32_t idx : it->second) {
                    const Projection& c = h->prev_records[idx];
                    if (h->used[idx] || !same_inputs(c, r)) continue;
                    double d = 0;
                    for (int i = 0; i < 9; ++i) {
                        // Scales rotation down so it can be summed with translation: a difference
                        // of 160 in an element weighs as much as a move of 10 units.
                        const double e = ((double)r.cur.m[i] - c.cur.m[i]) / 16.0;
                        d += e * e;
                    }
                    for (int i = 0; i < 3; ++i) {
                        const double e = (double)r.cur.t[i] - c.cur.t[i];
                        d += e * e;
                    }
                    // The strict comparison lets the earliest candidate win a tie.
                    if (best < 0 || d < best_d) {
                        best = idx;
                        best_d = d;
                    }
                }
            if (best < 0) {
                ++h->unmatched;
                continue;
            }
            // Taken even if the pair is rejected below, so no other record can claim the same
            // predecessor.
            h->used[best] = 1;
            r.prev = h->prev_records[best].cur;
            bool jump = false;
            for (int i = 0; i < 3; ++i)
                if (std::fabs((double)r.cur.t[i] - r.prev.t[i]) > limit) jump = true;
            if (jump) {
                r.blend_ok = 0;
                ++h->rejected;
                continue;
            }
            PSXMotionMatrix trial;
            // A trial at the midpoint, with the same angle limit as replay. Only its success is
            // kept, which lets replay blend without checking again.
            r.blend_ok = psx_motion_blend_matrix(&r.prev, &r.cur, 0.5, 1.2, &trial) ? 1 : 0;
            if (!r.blend_ok) {
                ++h->rejected;
            } else {
                ++h->matched;
                if (!same_matrix(r.cur, r.prev)) ++h->moved;
            }
        }
    }
    // An empty or overflowed frame can't serve as the previous one for the next capture.
    h->has_prev = (h->overflow == 0 && h->captured > 0) ? 1 : 0;
    index_records(h, h->records);
}

// Works only inside a render pass. Position is a fraction of 65536, so 16384 gives 0.25, and
// larger values are held at 1.0. Clearing the used marks lets one capture be replayed several
// times at different positions.
void psx_projection_replay_begin(PSXProjectionHistory* h, uint32_t position) {
    if (!h || !g_psx_render_pass_active) return;
    h->capturing = 0;
    h->replaying = 1;
    h->used.assign(h->records.size(), 0);
    h->replay_pos = (position < 65536 ? position : 65536) / 65536.0;
    h->replayed = 0;
    take_hook(h);
}

void psx_projection_replay_end(PSXProjectionHistory* h) {
    if (!h) return;
    h->replaying = 0;
    release_if_active(h);
}

void psx_projection_stats(const PSXProjectionHistory* h, PSXProjectionStats* out) {
    if (!out) return;
    // A null history reports all zeros.
    if (!h) {
        *out = PSXProjectionStats{};
        return;
    }
    *out = PSXProjectionStats{h->captured, h->matched, h->moved, h->unmatched, h->rejected, h->overflow, h->replayed};
}

// The hook itself: records commands outside a render pass, and inside one swaps in the blended
// matrix. Returns 1 only when it has changed the control registers.
int psx_projection_command(CPUState* cpu, u32 command) {
    PSXProjectionHistory* h = active;
    const u32 op = command & 0x3Fu;
    if (!h || !cpu || (op != 0x01u && op != 0x30u)) return 0;
    // A replay still on after its render pass has ended is stopped here, so ordinary guest
    // commands never get a blended matrix.
    if (h->replaying && !g_psx_render_pass_active) {
        release_if_active(h);
        h->replaying = 0;
        return 0;
    }
    const Projection rec = record_of(cpu, command);
    if (!g_psx_render_pass_active && h->capturing) {
        // When full, records are counted, not stored; the count then stops matching for this frame
        // and the next.
        if (h->records.size() >= h->capacity)
            ++h->overflow;
        else
            h->records.push_back(rec);
        return 0;
    }
    if (!h->replaying || !g_psx_render_pass_active) return 0;
    auto it = h->index.find(rec.key);
    if (it == h->index.end()) return 0;
    for (uint32_t idx : it->second) {
        if (idx >= h->used.size() || h->used[idx]) continue;
        const Projection& c = h->records[idx];
        // Replay must present exactly the captured transform as well, which tells apart equal
        // vertices drawn with different matrices.
        if (!same_inputs(c, rec) || !same_matrix(c.cur, rec.cur)) continue;
        // Marked before the blend test, so repeated identical commands step through their records
        // one by one even when some aren't blended.
        h->used[idx] = 1;
        // An unblendable or unmoved record leaves the registers as the guest set them.
        if (!c.blend_ok || same_matrix(c.prev, c.cur)) return 0;
        PSXMotionMatrix m;
        psx_motion_blend_matrix(&c.prev, &c.cur, h->replay_pos, 1.2, &m);
        u32* r = cpu->gte_ctrl;
        // The cast to 16 bits stops a negative low element from filling the upper half with sign
        // bits: -1 becomes 0x0000FFFF, leaving room for its neighbour. The ninth element has a
        // register to itself and is sign-extended.
        r[0] = (u32)(uint16_t)m.m[0] | ((u32)(uint16_t)m.m[1] << 16);
        r[1] = (u32)(uint16_t)m.m[2] | ((u32)(uint16_t)m.m[3] << 16);
        r[2] = (u32)(uint16_t)m.m[4] | ((u32)(uint16_t)m.m[5] << 16);
        r[3] = (u32)(uint16_t)m.m[6] | ((u32)(uint16_t)m.m[7] << 16);
        r[4] = (u32)(int32_t)m.m[8];
        for (int i = 0; i < 3; ++i) r[5 + i] = (u32)m.t[i];
        ++h->replayed;
        return 1;
    }
    return 0;
}

}  // extern "C"

// Empties the histories without freeing them, so pointers held by callers stay valid.
void psx_projection_reset_session() {
    for (PSXProjectionHistory* h = histories; h; h = h->next) psx_projection_invalidate(h);
    active = nullptr;
    g_psx_projection_command = nullptr;
}
