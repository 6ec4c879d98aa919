// Motion sets: two frame buffers of tracked guest values, sorted and merged
// per frame, paired across frames, and blended. All guest memory goes
// through runtime/memory/scoped_access.h, under the mod runtime's host-output
// rule.
#include "renderer/framegen/fg_motion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "runtime/memory/scoped_access.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Exact halves move outward on both sides: 2.5 gives 3 and -2.5 gives -3, so a value and its
// mirror image round alike. A plain floor(v + 0.5) would turn -2.5 into -2.
int64_t round_half_away(double v) { return v < 0 ? -(int64_t)std::floor(-v + 0.5) : (int64_t)std::floor(v + 0.5); }

// Works in double, so the difference of two far-apart 32-bit values cannot overflow. With x = 0
// the result is exactly a, with x = 1 exactly b.
int32_t lerp_round(int32_t a, int32_t b, double x) {
    return (int32_t)round_half_away((double)a + ((double)b - (double)a) * x);
}

int32_t sext16(uint32_t v) { return (int32_t)(int16_t)(uint16_t)v; }

// A 12-bit angle difference wrapped into -2048..2048.
int32_t wrap12(int32_t prev, int32_t cur) {
    // The mask keeps the difference modulo one full turn of 4096 units, so stepping over the wrap
    // point stays short: from 4090 to 10 gives 16, and from 10 to 4090 gives 4080, which becomes
    // -16. An exact half turn comes out as +2048.
    const int32_t d = (cur - prev) & 0xFFF;
    return d <= 2048 ? d : d - 4096;
}

// Tests whether the rows form a rotation or a mirrored rotation in fixed point, where 4096 stands
// for 1.0. Row lengths may be off by 4 percent (163.84 of 4096), and the dot product of two rows
// by 0.04 of 4096 squared (671088.64). Mirrored matrices pass too, which is why callers run
// proper_pair afterwards.
bool orthonormal(const double m[9]) {
    for (int r = 0; r < 3; ++r) {
        const double len = std::sqrt(m[r * 3] * m[r * 3] + m[r * 3 + 1] * m[r * 3 + 1] + m[r * 3 + 2] * m[r * 3 + 2]);
        if (std::fabs(len - 4096.0) > 163.84) return false;
    }
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            const double dot = m[a * 3] * m[b * 3] + m[a * 3 + 1] * m[b * 3 + 1] + m[a * 3 + 2] * m[b * 3 + 2];
            if (std::fabs(dot) > 671088.64) return false;
        }
    return true;
}

double det(const double m[9]) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// Negates the third row of each matrix with a negative determinant; the count negated.
int proper_pair(double a[9], double b[9], bool* na, bool* nb) {
    *na = det(a) < 0;
    *nb = det(b) < 0;
    // Flipping one row changes the sign of the determinant, turning a mirrored matrix into a true
    // rotation that to_quat can convert. A returned 1 means only one of the two is mirrored, and
    // no rotation leads from one to the other. After a 2, the caller has to flip the row back in
    // its result.
    if (*na)
        for (int i = 6; i < 9; ++i) a[i] = -a[i];
    if (*nb)
        for (int i = 6; i < 9; ++i) b[i] = -b[i];
    return (*na ? 1 : 0) + (*nb ? 1 : 0);
}

// Unit quaternion (w, x, y, z) of a rotation matrix scaled by 4096.
void to_quat(const double s[9], double q[4]) {
    double m[9];
    for (int i = 0; i < 9; ++i) m[i] = s[i] / 4096.0;
    const double tr = m[0] + m[4] + m[8];
    double w, x, y, z;
    // Each branch takes the square root for a component that is large enough, so the divisions by
    // k stay well away from zero. The identity has trace 3, so k = 4, w = 1 and x = y = z = 0.
    if (tr > 0) {
        const double k = std::sqrt(tr + 1.0) * 2;
        w = 0.25 * k;
        x = (m[7] - m[5]) / k;
        y = (m[2] - m[6]) / k;
        z = (m[3] - m[1]) / k;
    } else if (m[0] > m[4] && m[0] > m[8]) {
        const double k = std::sqrt(1.0 + m[0] - m[4] - m[8]) * 2;
        w = (m[7] - m[5]) / k;
        x = 0.25 * k;
        y = (m[1] + m[3]) / k;
        z = (m[2] + m[6]) / k;
    } else if (m[4] > m[8]) {
        const double k = std::sqrt(1.0 + m[4] - m[0] - m[8]) * 2;
        w = (m[2] - m[6]) / k;
        x = (m[1] + m[3]) / k;
        y = 0.25 * k;
        z = (m[5] + m[7]) / k;
    } else {
        const double k = std::sqrt(1.0 + m[8] - m[0] - m[4]) * 2;
        w = (m[3] - m[1]) / k;
        x = (m[2] + m[6]) / k;
        y = (m[5] + m[7]) / k;
        z = 0.25 * k;
    }
    // The input may miss orthonormality by a few percent, so the quaternion is rescaled to length
    // one; the dot products taken later rely on that.
    const double n = std::sqrt(w * w + x * x + y * y + z * z);
    q[0] = w / n;
    q[1] = x / n;
    q[2] = y / n;
    q[3] = z / n;
}

int32_t clamp16(int64_t v) { return (int32_t)std::clamp<int64_t>(v, -32768, 32767); }

// The angle in radians between two rotations: 2 pi for an improper pair.
double rotation_angle(const int32_t a[9], const int32_t b[9], bool* both_orthonormal) {
    double ma[9], mb[9];
    for (int i = 0; i < 9; ++i) ma[i] = a[i], mb[i] = b[i];
    *both_orthonormal = orthonormal(ma) && orthonormal(mb);
    // This 0 is no angle: callers must look at both_orthonormal before they use the result.
    if (!*both_orthonormal) return 0;
    bool na, nb;
    if (proper_pair(ma, mb, &na, &nb) == 1) return 2 * kPi;
    double qa[4], qb[4];
    to_quat(ma, qa);
    to_quat(mb, qb);
    // The dot product of two unit quaternions is the cosine of half the angle between them. q and
    // -q are the same rotation, hence the absolute value, and the cap at 1.0 keeps rounding from
    // pushing acos out of its domain. For a quarter turn d is 0.7071, and 2 * acos(d) gives
    // 1.5708.
    const double d = qa[0] * qb[0] + qa[1] * qb[1] + qa[2] * qb[2] + qa[3] * qb[3];
    return 2 * std::acos(std::min(std::fabs(d), 1.0));
}

// Returns 1 with a blend in out, or 0 with a plain copy of b when the two cannot be blended.
// Near-orthonormal inputs are interpolated as quaternions and rebuilt from a unit quaternion, so
// even x = 0 or x = 1 can differ slightly from an input whose rows were not exactly 4096 long.
int blend_rotation(const int32_t a[9], const int32_t b[9], double x, double limit, int32_t out[9]) {
    double ma[9], mb[9];
    for (int i = 0; i < 9; ++i) ma[i] = a[i], mb[i] = b[i];
    if (orthonormal(ma) && orthonormal(mb)) {
        bool na, nb;
        const int negated = proper_pair(ma, mb, &na, &nb);
        if (negated == 1) {
            for (int i = 0; i < 9; ++i) out[i] = b[i];
            return 0;
        }
        double qa[4], qb[4];
        to_quat(ma, qa);
        to_quat(mb, qb);
        const double d = qa[0] * qb[0] + qa[1] * qb[1] + qa[2] * qb[2] + qa[3] * qb[3];
        const double theta = std::acos(std::min(std::fabs(d), 1.0));
        // A limit of zero or less becomes pi, the largest angle two rotations can have between
        // them, so it refuses nothing.
        const double lim = limit <= 0 ? kPi : limit;
        if (2 * theta > lim) {
            for (int i = 0; i < 9; ++i) out[i] = b[i];
            return 0;
        }
        // Of the two signs that describe the same rotation, the one nearer to qa is used;
        // otherwise the blend would take the long way round. theta was computed from the absolute
        // value and already fits this choice.
        if (d < 0)
            for (double& c : qb) c = -c;
        double wa, wb;
        // For nearly equal rotations sin(theta) approaches zero and the division below would break
        // down, so plain linear weights take over. Otherwise the weights follow the arc: a quarter
        // turn has theta = pi / 4, and x = 0.5 gives both sides 0.5412.
        if (theta <= 1e-6) {
            wa = 1 - x;
            wb = x;
        } else {
            wa = std::sin((1 - x) * theta) / std::sin(theta);
            wb = std::sin(x * theta) / std::sin(theta);
        }
        const double w = wa * qa[0] + wb * qb[0], qx = wa * qa[1] + wb * qb[1], qy = wa * qa[2] + wb * qb[2],
                     qz = wa * qa[3] + wb * qb[3];
        const double m[9] = {1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy - qz * w),      2 * (qx * qz + qy * w),
                             2 * (qx * qy + qz * w),      1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz - qx * w),
                             2 * (qx * qz - qy * w),      2 * (qy * qz + qx * w),      1 - 2 * (qx * qx + qy * qy)};
        for (int i = 0; i < 9; ++i) out[i] = clamp16(round_half_away(m[i] * 4096.0));
        // Both inputs were mirrored and had their third row negated, so the mirror is put back
        // here.
        if (negated == 2)
            for (int i = 6; i < 9; ++i) out[i] = clamp16(-(int64_t)out[i]);
        return 1;
    }
    // Scaled, sheared or otherwise non-orthonormal matrices are blended element by element. The
    // angle limit plays no part here; instead a change of more than 4096 (1.0) in one element
    // refuses the blend and yields b.
    for (int i = 0; i < 9; ++i)
        if (std::llabs((int64_t)a[i] - b[i]) > 4096) {
            for (int k = 0; k < 9; ++k) out[k] = b[k];
            return 0;
        }
    for (int i = 0; i < 9; ++i) out[i] = lerp_round(a[i], b[i], x);
    return 1;
}

// std::sort leaves equal elements in no particular order, so seq decides between duplicates.
// sort_merge depends on the highest seq coming last in its run.
bool entry_less(const PSXMotionEntry& a, const PSXMotionEntry& b) {
    if (a.addr != b.addr) return a.addr < b.addr;
    if (a.type != b.type) return a.type < b.type;
    return a.seq < b.seq;
}

// Sorts a buffer by (addr, type, seq) and keeps the last tracked of each (addr, type).
void sort_merge(PSXMotionSet* s, int buf) {
    PSXMotionEntry* e = s->entries[buf];
    const uint32_t n = s->count[buf];
    std::sort(e, e + n, entry_less);
    uint32_t w = 0;
    // Compacts in place: w never passes i, so no unread entry is overwritten. Of duplicates with
    // seq 0 and 3, the second replaces the first in the same slot.
    for (uint32_t i = 0; i < n; ++i) {
        if (w > 0 && e[w - 1].addr == e[i].addr && e[w - 1].type == e[i].type)
            e[w - 1] = e[i];
        else
            e[w++] = e[i];
    }
    s->count[buf] = w;
    s->prepared[buf] = 1;
}

double dist3(const int32_t a[3], const int32_t b[3]) {
    const double dx = (double)a[0] - b[0], dy = (double)a[1] - b[1], dz = (double)a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void blend_entry(const PSXMotionEntry& p, const PSXMotionEntry& c, double x, int32_t v[9], int32_t t[3]) {
    // Starts from the current entry, so whatever a type does not blend keeps its current value;
    // type 2, for example, leaves the rotation in v as it was captured.
    std::memcpy(v, c.v, sizeof c.v);
    std::memcpy(t, c.t, sizeof c.t);
    switch (c.type) {
        case 1:
        case 7:
            // The limit of a full turn never refuses an angle, because psx_motion_prepare has
            // already applied the caller's limit. The return value can be ignored: on refusal v
            // holds the current rotation.
            blend_rotation(p.v, c.v, x, 2 * kPi, v);
            for (int i = 0; i < 3; ++i) t[i] = lerp_round(p.t[i], c.t[i], x);
            break;
        case 2:
            for (int i = 0; i < 3; ++i) t[i] = lerp_round(p.t[i], c.t[i], x);
            break;
        case 5:
            // Moves from the previous angle along the short way, so the result may leave the
            // 12-bit range: 4090 to 10 at x = 0.5 gives 4098. write_value masks that to 2.
            for (int i = 0; i < 3; ++i) v[i] = (int32_t)round_half_away(p.v[i] + wrap12(p.v[i], c.v[i]) * x);
            break;
        case 3:
        case 4:
            for (int i = 0; i < 3; ++i) v[i] = lerp_round(p.v[i], c.v[i], x);
            break;
        case 6:
            v[0] = lerp_round(p.v[0], c.v[0], x);
            break;
        default:
            break;
    }
}

void write_value(const PSXMotionEntry& e, const int32_t v[9], const int32_t t[3]) {
    switch (e.type) {
        case 1:
        case 2: {
            PSXMotionMatrix m{};
            for (int i = 0; i < 9; ++i) m.m[i] = (int16_t)v[i];
            for (int i = 0; i < 3; ++i) m.t[i] = t[i];
            // Type 2 passes zero for the rotation flag, so only the translation words in guest
            // memory change.
            psx_motion_write_matrix(e.addr, &m, e.type == 1);
            break;
        }
        case 3:
            for (int i = 0; i < 3; ++i) psx_scoped_write_word(e.addr + 4 * i, (uint32_t)v[i]);
            break;
        case 4:
            for (int i = 0; i < 3; ++i) psx_scoped_write_half(e.addr + 2 * i, (uint32_t)v[i] & 0xFFFFu);
            break;
        case 5:
            for (int i = 0; i < 3; ++i) psx_scoped_write_half(e.addr + 2 * i, (uint32_t)v[i] & 0xFFFu);
            break;
        case 6:
            psx_scoped_write_word(e.addr, (uint32_t)v[0]);
            break;
        case 7:
            for (int i = 0; i < 9; ++i) psx_scoped_write_half(e.addr + 2 * i, (uint32_t)v[i] & 0xFFFFu);
            break;
        default:
            break;
    }
}

// The type decides how much is written, and the caller's buffer must have that room: a whole
// PSXMotionMatrix for types 1, 2 and 7, 4 bytes for type 6, and 12 bytes for the rest. Types 4 and
// 5 come out as three 32-bit values although the guest holds halfwords, and blended angles are not
// masked to 12 bits as in write_value.
void value_out(const PSXMotionEntry& e, const int32_t v[9], const int32_t t[3], void* out) {
    if (e.type == 1 || e.type == 2 || e.type == 7) {
        PSXMotionMatrix m{};
        for (int i = 0; i < 9; ++i) m.m[i] = (int16_t)v[i];
        for (int i = 0; i < 3; ++i) m.t[i] = t[i];
        std::memcpy(out, &m, sizeof m);
    } else if (e.type == 6) {
        std::memcpy(out, v, 4);
    } else {
        std::memcpy(out, v, 12);
    }
}

}  // namespace

extern "C" {

// FNV-1a over the twelve bytes of the three words. Bytes are taken by shifting, lowest first, so
// the result does not depend on host byte order; the order of the arguments does matter.
uint32_t psx_motion_identity(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = 0x811C9DC5u;
    for (uint32_t w : {a, b, c})
        for (int i = 0; i < 4; ++i) h = (h ^ ((w >> (8 * i)) & 0xFFu)) * 16777619u;
    return h;
}

PSXMotionSet* psx_motion_set_create(uint32_t capacity) {
    if (capacity == 0) return nullptr;
    PSXMotionSet* s = static_cast<PSXMotionSet*>(std::calloc(1, sizeof(PSXMotionSet)));
    if (!s) return nullptr;
    s->capacity = capacity;
    s->entries[0] = static_cast<PSXMotionEntry*>(std::calloc(capacity, sizeof(PSXMotionEntry)));
    s->entries[1] = static_cast<PSXMotionEntry*>(std::calloc(capacity, sizeof(PSXMotionEntry)));
    // One pair slot per entry is enough, since psx_motion_prepare stores at most one pair for each
    // current entry.
    s->pairs = static_cast<uint32_t(*)[2]>(std::calloc(capacity, sizeof(uint32_t[2])));
    // The set was zeroed by calloc and free accepts null, so a half-built set can go straight to
    // the destroy function.
    if (!s->entries[0] || !s->entries[1] || !s->pairs) {
        psx_motion_set_destroy(s);
        return nullptr;
    }
    return s;
}

void psx_motion_set_destroy(PSXMotionSet* s) {
    if (!s) return;
    std::free(s->entries[0]);
    std::free(s->entries[1]);
    std::free(s->pairs);
    std::free(s);
}

// Forgets both frames but keeps the memory. Tracking is refused until the next psx_motion_begin,
// and the frame opened there has no predecessor, so pairing resumes with the second frame after
// this call.
void psx_motion_invalidate(PSXMotionSet* s) {
    if (!s) return;
    s->prev_valid = 0;
    s->open[0] = s->open[1] = 0;
    s->count[0] = s->count[1] = 0;
    s->pair_count = 0;
    s->gap = 0;
}

void psx_motion_begin(PSXMotionSet* s, uint32_t frame_id) {
    if (!s) return;
    // Must be read before the switch of buffers: the buffer that is current now becomes the
    // previous frame. Its entries are kept, while the older buffer is emptied and reused. Pairs
    // are dropped because they are indices into the buffers' former contents.
    s->prev_valid = s->open[s->cur];
    s->cur ^= 1;
    s->count[s->cur] = 0;
    s->frame_id[s->cur] = frame_id;
    s->open[s->cur] = 1;
    s->prepared[s->cur] = 0;
    s->pair_count = 0;
    s->gap = 0;
}

void psx_motion_read_matrix(uint32_t addr, PSXMotionMatrix* out) {
    if (!out) return;
    for (int i = 0; i < 9; ++i) out->m[i] = (int16_t)psx_scoped_read_half(addr + 2 * i);
    out->pad = 0;
    // The nine halfwords end at byte 18 and the translation words begin at byte 20. The two bytes
    // between are not read here, nor touched by the write function.
    for (int i = 0; i < 3; ++i) out->t[i] = (int32_t)psx_scoped_read_word(addr + 20 + 4 * i);
}

void psx_motion_write_matrix(uint32_t addr, const PSXMotionMatrix* m, int write_rotation) {
    if (!m) return;
    if (write_rotation)
        for (int i = 0; i < 9; ++i) psx_scoped_write_half(addr + 2 * i, (uint16_t)m->m[i]);
    for (int i = 0; i < 3; ++i) psx_scoped_write_word(addr + 20 + 4 * i, (uint32_t)m->t[i]);
}

// Captures the value as it stands in guest memory at the time of the call. Returns 1 when stored,
// and 0 for a null set, a type outside 1..7, a frame that is not open or a full buffer.
int psx_motion_track(PSXMotionSet* s, uint32_t type, uint32_t addr, uint32_t key) {
    if (!s || type < 1 || type > 7 || !s->open[s->cur] || s->count[s->cur] >= s->capacity) return 0;
    PSXMotionEntry& e = s->entries[s->cur][s->count[s->cur]];
    e = PSXMotionEntry{};
    e.addr = addr;
    e.key = key;
    e.type = (uint8_t)type;
    e.seq = s->count[s->cur]++;
    // The new entry is appended out of order, so the buffer counts as unsorted until the next
    // psx_motion_prepare.
    s->prepared[s->cur] = 0;
    switch (type) {
        case 1:
        case 2: {
            PSXMotionMatrix m;
            psx_motion_read_matrix(addr, &m);
            for (int i = 0; i < 9; ++i) e.v[i] = m.m[i];
            for (int i = 0; i < 3; ++i) e.t[i] = m.t[i];
            break;
        }
        case 3:
            for (int i = 0; i < 3; ++i) e.v[i] = (int32_t)psx_scoped_read_word(addr + 4 * i);
            break;
        case 4:
        case 5:
            for (int i = 0; i < 3; ++i) e.v[i] = sext16(psx_scoped_read_half(addr + 2 * i));
            break;
        case 6:
            e.v[0] = (int32_t)psx_scoped_read_word(addr);
            break;
        case 7:
            for (int i = 0; i < 9; ++i) e.v[i] = sext16(psx_scoped_read_half(addr + 2 * i));
            break;
    }
    return 1;
}

// Sorts what was tracked and finds the entries of the previous frame that may be blended with it.
// psx_motion_apply uses the pairs left here, so it has to run afterwards; before that it finds
// none and does nothing.
uint32_t psx_motion_prepare(PSXMotionSet* s, const PSXMotionLimits* limits, PSXMotionStats* stats) {
    if (stats) *stats = PSXMotionStats{};
    if (!s || !s->open[s->cur]) return 0;
    const int cur = s->cur, oth = cur ^ 1;
    if (!s->prepared[cur]) sort_merge(s, cur);
    s->pair_count = 0;
    uint32_t rejected = 0, unmatched = 0;
    // Unsigned subtraction survives a wrap of the frame counter: from 0xFFFFFFFF to 0 is a gap of
    // 1. An id that runs backwards becomes a huge gap and, like a repeated id, prevents pairing.
    const uint32_t gap = s->frame_id[cur] - s->frame_id[oth];
    const bool pairing = s->prev_valid && s->open[oth] && gap >= 1 && gap <= 8;
    if (!pairing) {
        unmatched = s->count[cur];
    } else {
        if (!s->prepared[oth]) sort_merge(s, oth);
        s->gap = gap;
        // The move limit grows with the frames between the captures: a max_move of 100 over a gap
        // of 2 allows 200. The angle limits are not scaled. A missing or non-positive limit means
        // unlimited movement.
        const double move = (limits && limits->max_move > 0) ? gap * limits->max_move
                                                             : std::numeric_limits<double>::infinity();
        const double max_angle = (limits && limits->max_angle > 0) ? limits->max_angle : kPi;
        // The same limit in 12-bit units, 4096 to the turn: pi / 2 becomes 1024. The default of
        // 2048 cannot be exceeded by a wrapped difference.
        const double angle_limit12 = (limits && limits->max_angle > 0) ? limits->max_angle * 4096.0 / (2 * kPi) : 2048;
        const PSXMotionEntry* pe = s->entries[oth];
        const uint32_t pn = s->count[oth];
        // Both buffers are sorted by address and type and hold no duplicates, so j only moves
        // forward and one pass over the two lists finds the matches.
        uint32_t j = 0;
        for (uint32_t i = 0; i < s->count[cur]; ++i) {
            const PSXMotionEntry& c = s->entries[cur][i];
            while (j < pn && (pe[j].addr < c.addr || (pe[j].addr == c.addr && pe[j].type < c.type))) ++j;
            // The same address and type are not enough: a different key also leaves the entry
            // unmatched, and it keeps its current value.
            if (j >= pn || pe[j].addr != c.addr || pe[j].type != c.type || pe[j].key != c.key) {
                ++unmatched;
                continue;
            }
            const PSXMotionEntry& p = pe[j];
            bool ok = true;
            // A pair with only one mirrored matrix measures 2 pi and so fails the default limit of
            // pi. Matrices that are not orthonormal get the same element test as in
            // blend_rotation, so a pair accepted that way is not refused when it is blended.
            auto rotation_ok = [&]() {
                bool ortho = false;
                const double angle = rotation_angle(p.v, c.v, &ortho);
                if (ortho) return angle <= max_angle;
                for (int k = 0; k < 9; ++k)
                    if (std::llabs((int64_t)p.v[k] - c.v[k]) > 4096) return false;
                return true;
            };
            switch (c.type) {
                case 1:
                    ok = dist3(p.t, c.t) <= move && rotation_ok();
                    break;
                case 7:
                    ok = rotation_ok();
                    break;
                case 2:
                    ok = dist3(p.t, c.t) <= move;
                    break;
                case 3:
                case 4:
                    ok = dist3(p.v, c.v) <= move;
                    break;
                case 6:
                    ok = std::fabs((double)c.v[0] - p.v[0]) <= move;
                    break;
                case 5:
                    for (int k = 0; k < 3; ++k)
                        if (std::abs(wrap12(p.v[k], c.v[k])) > angle_limit12) ok = false;
                    break;
            }
            if (ok) {
                // Previous index first, current index second; both are valid only for the buffers
                // as sorted here.
                s->pairs[s->pair_count][0] = j;
                s->pairs[s->pair_count][1] = i;
                ++s->pair_count;
            } else {
                ++rejected;
            }
        }
    }
    // The first figure is the count after merging, so values tracked twice count once.
    if (stats) *stats = PSXMotionStats{s->count[cur], s->pair_count, rejected, unmatched, s->gap};
    return s->pair_count;
}

// Writes blended values over the guest's current ones; unpaired entries are left alone. Each blend
// starts from the captured entries and not from guest memory, so calls with different x do not
// build on each other.
void psx_motion_apply(PSXMotionSet* s, double x) {
    if (!s || s->pair_count == 0) return;
    const int cur = s->cur, oth = cur ^ 1;
    for (uint32_t k = 0; k < s->pair_count; ++k) {
        const PSXMotionEntry& p = s->entries[oth][s->pairs[k][0]];
        const PSXMotionEntry& c = s->entries[cur][s->pairs[k][1]];
        int32_t v[9], t[3];
        blend_entry(p, c, x, v, t);
        write_value(c, v, t);
    }
}

// Returns 1 when out holds a blend, 0 when it holds the current value because there is no pair,
// and 0xFFFFFFFF with out untouched when nothing was found.
uint32_t psx_motion_blend_at(PSXMotionSet* s, uint32_t type, uint32_t addr, double x, void* out) {
    if (!s || !out || !s->open[s->cur]) return 0xFFFFFFFFu;
    const int cur = s->cur;
    const PSXMotionEntry* e = s->entries[cur];
    const uint32_t n = s->count[cur];
    if (s->prepared[cur]) {
        // The lower-bound search depends on the order made by sort_merge, so it is used only on a
        // prepared buffer.
        uint32_t lo = 0, hi = n;
        while (lo < hi) {
            const uint32_t mid = (lo + hi) / 2;
            if (e[mid].addr < addr || (e[mid].addr == addr && e[mid].type < type))
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo >= n || e[lo].addr != addr || e[lo].type != type) return 0xFFFFFFFFu;
        for (uint32_t k = 0; k < s->pair_count; ++k)
            if (s->pairs[k][1] == lo) {
                int32_t v[9], t[3];
                blend_entry(s->entries[cur ^ 1][s->pairs[k][0]], e[lo], x, v, t);
                value_out(e[lo], v, t, out);
                return 1;
            }
        value_out(e[lo], e[lo].v, e[lo].t, out);
        return 0;
    }
    // An unprepared buffer may still hold duplicates, so it is searched from the end to find the
    // latest one.
    for (uint32_t i = n; i-- > 0;)
        if (e[i].addr == addr && e[i].type == type) {
            value_out(e[i], e[i].v, e[i].t, out);
            return 0;
        }
    return 0xFFFFFFFFu;
}

int psx_motion_blend_matrix(const PSXMotionMatrix* a, const PSXMotionMatrix* b, double x, double max_angle,
                            PSXMotionMatrix* out) {
    if (!a || !b || !out) return 0;
    int32_t ra[9], rb[9], r[9];
    for (int i = 0; i < 9; ++i) ra[i] = a->m[i], rb[i] = b->m[i];
    // When the rotation is refused, the translation is not blended either: out becomes b as a
    // whole, so the two parts stay consistent.
    if (!blend_rotation(ra, rb, x, max_angle, r)) {
        *out = *b;
        return 0;
    }
    // The result is built in a local and copied last, so out may be the same matrix as a or b.
    PSXMotionMatrix m{};
    for (int i = 0; i < 9; ++i) m.m[i] = (int16_t)r[i];
    for (int i = 0; i < 3; ++i) m.t[i] = lerp_round(a->t[i], b->t[i], x);
    *out = m;
    return 1;
}

}  // extern "C"
