// The camera fit of frame generation (see fg_fit.h).
#include "renderer/framegen/fg_fit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A malloc'd working array freed on scope exit; null when allocation failed.
template <typename T>
struct Work {
    T* p = nullptr;
    explicit Work(size_t n) {
        // An empty request still allocates one element, so a null p means failure and not an empty
        // list.
        if (n == 0) n = 1;
        // The division guards the byte count against overflow. calloc also zeroes the array, which
        // the hash tables and the displacement arrays rely on.
        if (n <= SIZE_MAX / sizeof(T)) p = static_cast<T*>(std::calloc(n, sizeof(T)));
    }
    ~Work() { std::free(p); }
    // A copy would free the same block twice.
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    T& operator[](size_t i) { return p[i]; }
};

// A NaN operand gives 1 in both directions, so the order is not consistent for NaN; the sort below
// has to stay in bounds regardless.
int fcmp(float a, float b) {
    if (a < b) return -1;
    if (a > b) return 1;
    if (a == b) return 0;
    return 1;  // unordered: a after b
}

// Stable merge sort that stays inside its arrays whatever the comparator says.
void sort_entries(FgSrcEntry* v, uint32_t n, FgSrcEntry* tmp) {
    for (uint32_t width = 1; width < n; width *= 2) {
        for (uint32_t lo = 0; lo < n; lo += 2 * width) {
            // Both ends are clamped to n, so a short last run is merged, or just copied when it
            // has no partner. On ties the left run goes first, which keeps the sort stable.
            const uint32_t mid = lo + width < n ? lo + width : n;
            const uint32_t hi = lo + 2 * width < n ? lo + 2 * width : n;
            uint32_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) tmp[k++] = src_cmp(&v[j], &v[i]) < 0 ? v[j++] : v[i++];
            while (i < mid) tmp[k++] = v[i++];
            while (j < hi) tmp[k++] = v[j++];
        }
        std::memcpy(v, tmp, (size_t)n * sizeof *v);
        // Doubling a width of 2^31 would wrap to 0 and the loop would never end.
        if (width > UINT32_MAX / 2) break;
    }
}

uint32_t gather_into(const FgPrimList* list, uint32_t key, FgSrcEntry* out, FgSrcEntry* tmp);

// A source id of 0 means the vertex has no 3D source; a triangle with none is treated as flat
// screen content.
bool has_source(const FgPrim& p) { return p.src_id[0] || p.src_id[1] || p.src_id[2]; }

// Takes a unit quaternion in the order w, x, y, z and writes a row-major matrix. A quarter turn
// about z, with w = z = 0.7071, sends (1, 0, 0) to (0, 1, 0).
void quat_matrix(const double q[4], double r[9]) {
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    r[0] = 1 - 2 * (y * y + z * z);
    r[1] = 2 * (x * y - w * z);
    r[2] = 2 * (x * z + w * y);
    r[3] = 2 * (x * y + w * z);
    r[4] = 1 - 2 * (x * x + z * z);
    r[5] = 2 * (y * z - w * x);
    r[6] = 2 * (x * z - w * y);
    r[7] = 2 * (y * z + w * x);
    r[8] = 1 - 2 * (x * x + y * y);
}

// out must not be v, since each row reads the whole input after earlier results were written.
void mat_vec(const double m[9], const double v[3], double out[3]) {
    for (int r = 0; r < 3; ++r) out[r] = m[3 * r] * v[0] + m[3 * r + 1] * v[1] + m[3 * r + 2] * v[2];
}

// Row-major product a b, which applies b first. out must not overlap either input.
void mat_mul(const double a[9], const double b[9], double out[9]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
}

void transpose(const double m[9], double out[9]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[3 * c + r] = m[3 * r + c];
}

// R(x): the rotation of the view's quaternion scaled to x times its angle.
void partial_rotation(const double q[4], double x, double out[9]) {
    const double w = q[0];
    // q and -q are the same rotation, so |w| gives the angle in 0..pi. The clamp keeps a w rounded
    // above 1 from making acos return NaN.
    const double theta = 2 * std::acos(std::fmin(std::fabs(w), 1.0));
    const double s = std::sin(theta / 2);
    // Close to no rotation the axis is undefined and the divisions below would blow up, so the
    // identity is returned.
    if (s <= 1e-9) {
        const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::memcpy(out, id, sizeof id);
        return;
    }
    double ax = q[1] / s, ay = q[2] / s, az = q[3] / s;
    // The angle was taken from |w|, so a negative w needs the axis flipped to describe the same
    // turn.
    if (w < 0) ax = -ax, ay = -ay, az = -az;
    // A quaternion holds half its angle: for a turn of 0.2 rad and x = 0.5, h is 0.05.
    const double h = x * theta / 2;
    const double pq[4] = {std::cos(h), ax * std::sin(h), ay * std::sin(h), az * std::sin(h)};
    quat_matrix(pq, out);
}

// M = R(x) R^-1 of a view.
void view_motion(const FgView& v, double x, double m[9]) {
    // At x = 1 the product is the identity, and at x = 0 it is the inverse rotation, which turns
    // list-2 positions back to the list-1 orientation.
    double r[9], rt[9], rx[9];
    quat_matrix(v.rot, r);
    transpose(r, rt);
    partial_rotation(v.rot, x, rx);
    mat_mul(rx, rt, m);
}

// One source seen in both lists: a is its list-1 position, b its list-2 position. The pair array
// keeps the sorted order of the list-2 sources, which find_pair depends on.
struct Pair {
    float a[3], b[3];
    float scale;
    uint32_t id;
    uint32_t index;
    uint8_t inlier;
};

// Pairs of a view: list-1 and list-2 positions in two float3 arrays for the rigid fit.
uint32_t count_inliers(const double model[7], const Pair* pairs, uint32_t n, float tolerance, uint8_t* flags) {
    // The model is a quaternion followed by a translation, and a pair fits when R a + t lands
    // close to b. flags may be null when just the count is wanted.
    double r[9];
    quat_matrix(model, r);
    uint32_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const Pair& p = pairs[i];
        const double a[3] = {p.a[0], p.a[1], p.a[2]};
        double ra[3];
        mat_vec(r, a, ra);
        double e2 = 0;
        for (int k = 0; k < 3; ++k) {
            const double d = ra[k] + model[4 + k] - p.b[k];
            e2 += d * d;
        }
        // The tolerance is a projected distance turned into a 3D one at the point's depth:
        // tolerance 1, depth 1000 and scale 500 allow 2 units. The floors of 1 keep tiny depths
        // and scales from distorting the limit.
        const double d = tolerance * std::fmax(std::fabs((double)p.b[2]), 1.0) / std::fmax((double)p.scale, 1.0);
        const bool in = e2 < d * d;
        if (flags) flags[i] = in ? 1 : 0;
        count += in ? 1 : 0;
    }
    return count;
}

// Approximates the median with a 64-bin histogram instead of a sort, returning the centre of the
// bin where half the entries are reached. With depths 100 to 740 and bin 9 this gives 100 + 640 x
// 9.5 / 64 = 195. An empty list gives 0, which turns off the caller's move limit.
double median_depth(const FgSrcEntry* s, uint32_t n) {
    if (n == 0) return 0;
    float lo = s[0].z, hi = s[0].z;
    for (uint32_t i = 1; i < n; ++i) {
        if (s[i].z < lo) lo = s[i].z;
        if (s[i].z > hi) hi = s[i].z;
    }
    // Equal depths would make the bin division 0 / 0.
    if (!(hi > lo)) return lo;
    uint32_t bins[64] = {};
    for (uint32_t i = 0; i < n; ++i) {
        // The factor just under 64 keeps the largest depth in bin 63.
        int b = (int)((s[i].z - lo) / (hi - lo) * 63.999);
        if (b < 0) b = 0;
        if (b > 63) b = 63;
        ++bins[b];
    }
    uint32_t run = 0;
    int bin = 63;
    for (int b = 0; b < 64; ++b) {
        run += bins[b];
        if (2 * (uint64_t)run >= n) {
            bin = b;
            break;
        }
    }
    return lo + ((double)hi - lo) * (bin + 0.5) / 64;
}

// Scale is left out, so lookups may pass 0 for it.
bool same_entry(const FgSrcEntry& a, const FgSrcEntry& b) {
    return a.id == b.id && a.x == b.x && a.y == b.y && a.z == b.z;
}

// Fits one view; returns the failure text or null when accepted.
const char* fit_view(const FgPrimList* l1, const FgPrimList* l2, const FgCamParams* prm, FgView& view,
                     Pair** pairs_out, uint32_t* npairs_out) {
    // Each triangle can contribute three sources, hence the capacity. The steps are pairing by id,
    // random three-point trials, refitting on the inliers, and then the acceptance limits.
    const size_t cap1 = (size_t)l1->count * 3, cap2 = (size_t)l2->count * 3;
    Work<FgSrcEntry> s1(cap1), s2(cap2), tmp(cap1 > cap2 ? cap1 : cap2);
    if (!s1.p || !s2.p || !tmp.p) return "out of memory";
    // Both source lists come back sorted by id and without duplicates, as the binary search and
    // the pair order below need.
    const uint32_t n1 = gather_into(l1, view.key, s1.p, tmp.p);
    const uint32_t n2 = gather_into(l2, view.key, s2.p, tmp.p);
    view.sources = n2;
    Pair* pairs = static_cast<Pair*>(std::calloc(n2 ? n2 : 1, sizeof(Pair)));
    Work<float[3]> fa(n2), fb(n2);
    Work<uint32_t> idx(n2);
    Work<uint8_t> flags(n2);
    if (!pairs || !fa.p || !fb.p || !idx.p || !flags.p) {
        // pairs_out is not set yet, so the block has to be freed here. Once it is handed over, the
        // caller frees it, also when the fit fails later.
        std::free(pairs);
        return "out of memory";
    }
    *pairs_out = pairs;
    uint32_t np = 0;
    for (uint32_t i = 0; i < n2; ++i) {
        const FgSrcEntry& b = s2[i];
        uint32_t lo = 0, hi = n1;
        // Finds the first list-1 entry whose id is not below b.id; candidates with the same id
        // follow it directly.
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (s1[mid].id < b.id) lo = mid + 1;
            else hi = mid;
        }
        // One id may occur at several positions, so the nearest and the second nearest distance
        // are both tracked.
        double best = INFINITY, second = INFINITY;
        int found = 0;
        uint32_t best_i = 0;
        for (uint32_t j = lo; j < n1 && s1[j].id == b.id; ++j) {
            const double dx = (double)s1[j].x - b.x, dy = (double)s1[j].y - b.y, dz = (double)s1[j].z - b.z;
            const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
            ++found;
            if (d < best) {
                second = best;
                best = d;
                best_i = j;
            } else if (d < second) {
                second = d;
            }
        }
        // A lone candidate is taken as it is; among several, the nearest must be at most half as
        // far as the next. Distances 3 and 10 make a pair, 6 and 10 are too ambiguous.
        if (!found || !(found == 1 || best <= 0.5 * second)) continue;
        Pair& p = pairs[np];
        p.a[0] = s1[best_i].x, p.a[1] = s1[best_i].y, p.a[2] = s1[best_i].z;
        p.b[0] = b.x, p.b[1] = b.y, p.b[2] = b.z;
        p.scale = b.scale;
        p.id = b.id;
        p.index = i;
        // fit_rigid reads plain float3 arrays, so the positions are stored a second time under the
        // same index.
        fa[np][0] = p.a[0], fa[np][1] = p.a[1], fa[np][2] = p.a[2];
        fb[np][0] = p.b[0], fb[np][1] = p.b[1], fb[np][2] = p.b[2];
        ++np;
    }
    *npairs_out = np;
    view.pairs = np;
    if ((int64_t)np < prm->min_pairs) return "few pairs";
    // The np test matters when min_pairs is 0 or less, since the trials take a remainder by np.
    if (prm->trials < 1 || np == 0) return "no consistent camera";

    // Seeding from the pair count makes the trials repeatable: the same input gives the same
    // camera.
    uint32_t s = np ^ 0x9E3779B9u;
    double best_model[7] = {};
    uint32_t best_in = 0;
    bool have = false;
    for (int t = 0; t < prm->trials; ++t) {
        uint32_t tri[3];
        for (int k = 0; k < 3; ++k) {
            s = 1664525u * s + 1013904223u;
            // The low bits of such a generator repeat after short cycles, so they are shifted out
            // before the remainder.
            tri[k] = (s >> 8) % np;
        }
        // A repeated index cannot fix a rotation. The trial is spent, not redrawn, so with fewer
        // than three pairs all trials are skipped and the fit fails.
        if (tri[0] == tri[1] || tri[0] == tri[2] || tri[1] == tri[2]) continue;
        double model[7];
        if (!fit_rigid(fa.p, fb.p, tri, 3, model)) continue;
        const uint32_t in = count_inliers(model, pairs, np, prm->tolerance, nullptr);
        // On a tie the earlier model stays.
        if (!have || in > best_in) {
            have = true;
            best_in = in;
            std::memcpy(best_model, model, sizeof model);
        }
    }
    if (!have || best_in < 3) return "no consistent camera";
    // Three points make a noisy model, so it is refitted twice on all pairs that agree with it,
    // with the inliers chosen anew each round.
    for (int round = 0; round < 2; ++round) {
        const uint32_t in = count_inliers(best_model, pairs, np, prm->tolerance, flags.p);
        if (in < 3) break;
        uint32_t m = 0;
        for (uint32_t i = 0; i < np; ++i)
            if (flags[i]) idx[m++] = i;
        double model[7];
        if (fit_rigid(fa.p, fb.p, idx.p, m, model)) std::memcpy(best_model, model, sizeof model);
    }
    // The last refit may have changed which pairs agree, so flags and count are taken again from
    // the final model before they are stored.
    const uint32_t inliers = count_inliers(best_model, pairs, np, prm->tolerance, flags.p);
    for (uint32_t i = 0; i < np; ++i) pairs[i].inlier = flags[i];
    view.inliers = inliers;

    const double med = median_depth(s2.p, n2);
    // With a share of 0.5, 100 pairs need 50 inliers, and min_pairs applies to the inliers as well
    // as to the pairs.
    if ((double)np * prm->inlier_share > inliers || (int64_t)inliers < prm->min_pairs) return "few inliers";
    // The rotation angle in radians, with |w| because the sign of a quaternion carries no meaning.
    if (2 * std::acos(std::fmin(std::fabs(best_model[0]), 1.0)) > prm->max_angle) return "camera turned too far";
    const double tl = std::sqrt(best_model[4] * best_model[4] + best_model[5] * best_model[5] +
                                best_model[6] * best_model[6]);
    // The allowed move grows with the scene's depth: median 800 and max_move 0.5 allow 400 units.
    if (med > 0 && tl > med * prm->max_move) return "camera moved too far";
    // The pose is stored after the last limit, so a rejected view keeps the zeros set by
    // fg_cam_fit.
    for (int k = 0; k < 4; ++k) view.rot[k] = best_model[k];
    for (int k = 0; k < 3; ++k) view.trans[k] = best_model[4 + k];
    return nullptr;
}

// Binary search of a vertex's source among the pairs (ordered as the view's
// list-2 sources); -1 when absent.
int64_t find_pair(const Pair* pairs, uint32_t n, const FgSrcEntry& e) {
    uint32_t lo = 0, hi = n;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        // The probe is rebuilt from the list-2 position because the array is sorted by it. A
        // source that fit_view left unpaired ends in -1.
        const FgSrcEntry b{pairs[mid].id, pairs[mid].b[0], pairs[mid].b[1], pairs[mid].b[2], 0};
        const int c = src_cmp(&b, &e);
        if (c == 0 && same_entry(b, e)) return mid;
        if (c < 0) lo = mid + 1;
        else hi = mid;
    }
    return -1;
}

// Collects the sources of one view, sorted and without duplicates. out and tmp each need room for
// three entries per triangle, and tmp is overwritten by the sort.
uint32_t gather_into(const FgPrimList* list, uint32_t key, FgSrcEntry* out, FgSrcEntry* tmp) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < list->count; ++i) {
        const FgPrim& p = list->items[i];
        if (p.area_key != key) continue;
        for (int k = 0; k < 3; ++k)
            if (p.src_id[k]) out[n++] = FgSrcEntry{p.src_id[k], p.pos[k][0], p.pos[k][1], p.pos[k][2], p.scale[k]};
    }
    if (n > 1) sort_entries(out, n, tmp);
    uint32_t kept = 0;
    // Comparing with the last kept entry is enough because sorting put equal entries side by side.
    // Of equal ones the first in list order stays, along with its scale.
    for (uint32_t i = 0; i < n; ++i)
        if (kept == 0 || !same_entry(out[kept - 1], out[i])) out[kept++] = out[i];
    return kept;
}

}  // namespace

// max_angle is in radians, about 20 degrees here. max_move is a fraction of the median depth and
// object_tol a fraction of a point's own depth.
void fg_cam_defaults(FgCamParams* p) {
    p->trials = 64;
    p->tolerance = 1.0f;
    p->inlier_share = 0.5f;
    p->min_pairs = 24;
    p->max_angle = 0.35f;
    p->max_move = 0.5f;
    p->object_tol = 0.25f;
    p->partial_ok = 0;
    p->small_views = 0;
}

// The id decides first, so entries of one id form a block that fit_view can scan; the position
// then orders the block. Scale takes no part.
int src_cmp(const FgSrcEntry* a, const FgSrcEntry* b) {
    if (a->id != b->id) return a->id < b->id ? -1 : 1;
    int c = fcmp(a->x, b->x);
    if (c) return c;
    c = fcmp(a->y, b->y);
    if (c) return c;
    return fcmp(a->z, b->z);
}

// out needs three entries per triangle. A failed allocation returns 0, the same as a view without
// sources.
uint32_t gather(const FgPrimList* list, uint32_t key, FgSrcEntry* out) {
    Work<FgSrcEntry> tmp((size_t)list->count * 3);
    if (!tmp.p) return 0;
    return gather_into(list, key, out, tmp.p);
}

// Least-squares rotation and translation with tgt = R src + t, by the quaternion method: the best
// rotation is the eigenvector with the largest eigenvalue of a symmetric 4x4 matrix. out receives
// w, x, y, z and then t, and is left untouched when 0 is returned.
int fit_rigid(const float (*src)[3], const float (*tgt)[3], const uint32_t* idx, uint32_t count, double out[7]) {
    if (count == 0) return 0;
    double cs[3] = {}, ct[3] = {};
    for (uint32_t i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k) {
            cs[k] += src[idx[i]][k];
            ct[k] += tgt[idx[i]][k];
        }
    for (int k = 0; k < 3; ++k) {
        cs[k] /= count;
        ct[k] /= count;
    }
    double S[3][3] = {};
    for (uint32_t i = 0; i < count; ++i) {
        double a[3], b[3];
        for (int k = 0; k < 3; ++k) {
            // With the centroids removed the rotation can be solved on its own; the translation
            // follows at the end.
            a[k] = src[idx[i]][k] - cs[k];
            b[k] = tgt[idx[i]][k] - ct[k];
        }
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) S[r][c] += a[r] * b[c];
    }
    const double sxx = S[0][0], sxy = S[0][1], sxz = S[0][2], syx = S[1][0], syy = S[1][1], syz = S[1][2],
                 szx = S[2][0], szy = S[2][1], szz = S[2][2];
    // Built from sums and differences of the correlation terms. It must stay symmetric, because
    // the Jacobi rotations below assume it.
    double A[4][4] = {{sxx + syy + szz, syz - szy, szx - sxz, sxy - syx},
                      {syz - szy, sxx - syy - szz, sxy + syx, szx + sxz},
                      {szx - sxz, sxy + syx, -sxx + syy - szz, syz + szy},
                      {sxy - syx, szx + sxz, syz + szy, -sxx - syy + szz}};
    double V[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static const int k_pq[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (int sweep = 0; sweep < 50; ++sweep) {
        double off = 0;
        for (const auto& e : k_pq) off += A[e[0]][e[1]] * A[e[0]][e[1]];
        // Stops once the off-diagonal part has practically vanished. The negated test also leaves
        // the loop when the sum is NaN.
        if (!(off >= 1e-30)) break;
        for (const auto& e : k_pq) {
            const int p = e[0], q = e[1];
            const double apq = A[p][q];
            if (std::fabs(apq) < 1e-300) continue;
            const double theta = (A[q][q] - A[p][p]) / (2 * apq);
            const double sg = theta < 0 ? -1.0 : 1.0;
            // Of the two tangents that zero A[p][q] this is the smaller, so a step turns by at
            // most 45 degrees; theta = 0 gives t = 1.
            const double t = sg / (std::fabs(theta) + std::sqrt(theta * theta + 1));
            const double c = 1 / std::sqrt(t * t + 1), s = t * c;
            // A' = P^T A P with P the rotation in the (p, q) plane.
            for (int r = 0; r < 4; ++r) {
                const double arp = A[r][p], arq = A[r][q];
                A[r][p] = c * arp - s * arq;
                A[r][q] = s * arp + c * arq;
            }
            for (int r = 0; r < 4; ++r) {
                const double apr = A[p][r], aqr = A[q][r];
                A[p][r] = c * apr - s * aqr;
                A[q][r] = s * apr + c * aqr;
            }
            // V gathers the same rotations, so its columns end up as the eigenvectors matching the
            // diagonal of A.
            for (int r = 0; r < 4; ++r) {
                const double vrp = V[r][p], vrq = V[r][q];
                V[r][p] = c * vrp - s * vrq;
                V[r][q] = s * vrp + c * vrq;
            }
        }
    }
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (A[i][i] > A[best][best]) best = i;
    double q[4] = {V[0][best], V[1][best], V[2][best], V[3][best]};
    const double len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (!(len > 0) || !std::isfinite(len)) return 0;
    for (double& v : q) v /= len;
    // Picks the form with w >= 0 of the two that mean the same rotation.
    if (q[0] < 0)
        for (double& v : q) v = -v;
    double r[9], rc[3];
    quat_matrix(q, r);
    mat_vec(r, cs, rc);
    for (int k = 0; k < 4; ++k) out[k] = q[k];
    // The source centroid has to land on the target centroid, which fixes the translation.
    for (int k = 0; k < 3; ++k) out[4 + k] = ct[k] - rc[k];
    return 1;
}

// Lists the views found in l2, fits each one and decides per vertex how it will move. pl needs
// three entries per l2 triangle. A return of 0 comes with fit->ok 0 and every vertex at FG_KEEP,
// and fg_cam_place then leaves the picture as it is.
int fg_cam_fit(const FgPrimList* l1, const FgPrimList* l2, const FgCamParams* prm, FgCamFit* fit,
               FgVertPlace* pl) {
    std::memset(fit, 0, sizeof *fit);
    fit->small_views = prm->small_views;
    fit->prims = l2->count;
    const uint32_t nv = l2->count * 3;
    // View 0xFF means that the vertex belongs to no fitted view; later steps test for it.
    for (uint32_t i = 0; i < nv; ++i) pl[i] = FgVertPlace{FG_KEEP, 0xFF, 0, {0, 0, 0}};
    uint32_t tris[FG_MAX_VIEWS] = {};
    for (uint32_t i = 0; i < l2->count; ++i) {
        const FgPrim& p = l2->items[i];
        if (!has_source(p)) continue;
        uint32_t v = 0;
        while (v < fit->views && fit->view[v].key != p.area_key) ++v;
        // Views are told apart by area_key and numbered in order of first appearance; pl stores
        // that number.
        if (v == fit->views) {
            if (fit->views == FG_MAX_VIEWS) {
                fit->reason = "too many views";
                return 0;
            }
            fit->view[v].key = p.area_key;
            std::memcpy(fit->view[v].area, p.area, sizeof p.area);
            fit->views += 1;
        }
        tris[v] += 1;
    }
    if (fit->views == 0) {
        fit->reason = "no projections";
        return 0;
    }
    int verdict = 1;
    for (uint32_t v = 0; v < fit->views; ++v) {
        FgView& view = fit->view[v];
        Pair* pairs = nullptr;
        uint32_t np = 0;
        const char* why = fit_view(l1, l2, prm, view, &pairs, &np);
        if (why) {
            view.reason = why;
            // A failed view spoils the whole fit when it has at least min_pairs triangles. With
            // 24, a failed view of 10 triangles just stays where it is. The first such failure
            // supplies the reason.
            if ((int64_t)tris[v] >= prm->min_pairs && verdict) {
                verdict = 0;
                fit->reason = why;
            }
            std::free(pairs);
            continue;
        }
        view.ok = 1;
        for (uint32_t i = 0; i < l2->count; ++i) {
            const FgPrim& p = l2->items[i];
            if (p.area_key != view.key) continue;
            for (int k = 0; k < 3; ++k) {
                if (!p.src_id[k]) continue;
                FgVertPlace& vp = pl[3 * i + k];
                vp.view = (uint8_t)v;
                // A vertex with a source follows the camera unless shown otherwise below, even
                // when it has no counterpart in list 1.
                vp.kind = FG_CAMERA;
                const FgSrcEntry e{p.src_id[k], p.pos[k][0], p.pos[k][1], p.pos[k][2], 0};
                const int64_t j = find_pair(pairs, np, e);
                if (j < 0) continue;
                vp.matched = 1;
                const Pair& pr = pairs[j];
                if (pr.inlier) continue;
                double d2 = 0;
                for (int c = 0; c < 3; ++c) d2 += ((double)pr.a[c] - pr.b[c]) * ((double)pr.a[c] - pr.b[c]);
                // An outlier that moved little is taken as a moving object and keeps its list-1
                // position for interpolation. With object_tol 0.25 and depth 1000 the limit is 251
                // units; beyond that it stays with the camera.
                if (std::sqrt(d2) < prm->object_tol * std::fabs((double)pr.b[2]) + 1) {
                    vp.kind = FG_OBJECT;
                    std::memcpy(vp.pos, pr.a, sizeof vp.pos);
                }
            }
        }
        std::free(pairs);
    }
    int any_ok = 0;
    for (uint32_t v = 0; v < fit->views; ++v) any_ok |= fit->view[v].ok;
    if (!verdict) {
        // With partial_ok one accepted view is enough, and the vertices of failed views remain
        // unmoved.
        if (prm->partial_ok && any_ok) {
            for (uint32_t i = 0; i < nv; ++i)
                if (pl[i].view != 0xFF && !fit->view[pl[i].view].ok) {
                    pl[i].kind = FG_KEEP;
                    pl[i].view = 0xFF;
                }
            verdict = 1;
        } else {
            for (uint32_t i = 0; i < nv; ++i) pl[i].kind = FG_KEEP;
            fit->ok = 0;
            return 0;
        }
    }
    fit->ok = 1;
    for (uint32_t i = 0; i < l2->count; ++i) {
        FgVertPlace* t = &pl[3 * i];
        const FgPrim& p = l2->items[i];
        // In a triangle with an object vertex, a camera vertex without a match more likely belongs
        // to the object, so it takes its motion from its neighbours.
        if (t[0].kind == FG_OBJECT || t[1].kind == FG_OBJECT || t[2].kind == FG_OBJECT)
            for (int k = 0; k < 3; ++k)
                if (t[k].kind == FG_CAMERA && !t[k].matched) t[k].kind = FG_NEIGHBOUR;
        int placed = 0;
        for (int k = 0; k < 3; ++k) placed += t[k].kind != FG_KEEP;
        // A partly placed triangle would tear if its vertices without a source stood still, so
        // these follow as neighbours. A triangle with nothing placed stays put as a whole.
        if (placed == 1 || placed == 2) {
            // At least one vertex is placed here, so one of the three has a real view.
            const uint8_t view = t[2].view != 0xFF ? t[2].view : t[1].view != 0xFF ? t[1].view : t[0].view;
            for (int k = 0; k < 3; ++k)
                if (t[k].kind == FG_KEEP && !p.src_id[k]) {
                    t[k].kind = FG_NEIGHBOUR;
                    t[k].view = view;
                }
        }
    }
    for (uint32_t i = 0; i < nv; ++i) {
        switch (pl[i].kind) {
            case FG_CAMERA: ++fit->place_camera; break;
            case FG_OBJECT: ++fit->place_object; break;
            case FG_NEIGHBOUR: ++fit->place_neighbour; break;
            default: ++fit->place_unchanged; break;
        }
    }
    return 1;
}

namespace {

// Rounds up to a power of two from 64 on, because slot_find masks with size - 1. A request for 80
// gives 128.
uint32_t table_size(uint64_t want) {
    uint64_t n = 64;
    while (n < want && n < (1ull << 31)) n <<= 1;
    return (uint32_t)n;
}

// Keyed sums of displacements: open addressing, linear probing.
struct Slot {
    // Sums and a count, from which the callers form a mean. The key is a screen position in
    // sixteenths.
    int32_t kx, ky;
    double dx, dy;
    uint32_t n;
    uint8_t used;
};

bool sixteenths(float x, float y, int32_t* kx, int32_t* ky) {
    const double fx = std::nearbyint((double)x * 16), fy = std::nearbyint((double)y * 16);
    // Rejects values that would overflow the int32 casts, and NaN through the negated comparison.
    // 10.03 becomes 160, the same key as 10.0.
    if (!(std::fabs(fx) < 2e9) || !(std::fabs(fy) < 2e9)) return false;
    *kx = (int32_t)fx;
    *ky = (int32_t)fy;
    return true;
}

// Looks a key up and claims an empty slot when it is new, so a caller must check n before
// dividing. The table must start zeroed; a full one returns null.
Slot* slot_find(Slot* t, uint32_t size, int32_t kx, int32_t ky) {
    uint32_t i = ((uint32_t)kx * 73856093u ^ (uint32_t)ky * 19349663u) & (size - 1);
    for (uint32_t probes = 0; probes < size; ++probes, i = (i + 1) & (size - 1)) {
        if (!t[i].used) {
            t[i].used = 1;
            t[i].kx = kx;
            t[i].ky = ky;
            return &t[i];
        }
        if (t[i].kx == kx && t[i].ky == ky) return &t[i];
    }
    return nullptr;
}

double view_area(const FgView& v) { return ((double)v.area[2] - v.area[0]) * ((double)v.area[3] - v.area[1]); }

}  // namespace

// Works out a screen displacement for each vertex and adds it to the list's own positions at the
// end. First come camera and object vertices, then neighbours, then welding, each step using the
// displacements before it. Position 1 stands for the list itself and 0 for the earlier one. The
// entries of pl must line up with the list's triangles.
void fg_cam_place(const FgPrimList* list, FgCamFit* fit, const FgVertPlace* pl, double position, float* out_x,
                  float* out_y, float* gaps) {
    const uint32_t nt = list->count, nv = nt * 3;
    if (gaps) std::memset(gaps, 0, 16 * sizeof(float));
    for (uint32_t i = 0; i < nt; ++i)
        for (int k = 0; k < 3; ++k) {
            // The outputs hold the unmoved picture from the start, so each early return below
            // leaves something drawable.
            out_x[3 * i + k] = list->items[i].x[k];
            out_y[3 * i + k] = list->items[i].y[k];
        }
    if (!(position < 1) || !fit || !fit->ok) return;
    const double x = position > 0 ? position : 0.0;
    Work<float> dx(nv), dy(nv);
    Work<uint8_t> snapped(nv);
    if (!dx.p || !dy.p || !snapped.p) return;
    double M[FG_MAX_VIEWS][9], T[FG_MAX_VIEWS][3];
    for (uint32_t v = 0; v < fit->views && v < FG_MAX_VIEWS; ++v) {
        view_motion(fit->view[v], x, M[v]);
        for (int k = 0; k < 3; ++k) T[v][k] = fit->view[v].trans[k];
    }
    uint32_t clamped = 0, guessed = 0;
    for (uint32_t i = 0; i < nt; ++i) {
        const FgPrim& p = list->items[i];
        for (int k = 0; k < 3; ++k) {
            const FgVertPlace& vp = pl[3 * i + k];
            const double P[3] = {p.pos[k][0], p.pos[k][1], p.pos[k][2]};
            // The depth is a divisor further down, so a vertex nearer than 1 keeps a displacement
            // of 0.
            if ((vp.kind != FG_CAMERA && vp.kind != FG_OBJECT) || !(P[2] >= 1)) continue;
            double Q[3];
            if (vp.kind == FG_CAMERA) {
                if (vp.view >= fit->views || vp.view >= FG_MAX_VIEWS) continue;
                const double* m = M[vp.view];
                const double* t = T[vp.view];
                // The inverse of the fit comes first and then the share x of the motion. At x = 0
                // this gives the list-1 position, at x = 1 the vertex itself.
                const double d[3] = {P[0] - t[0], P[1] - t[1], P[2] - t[2]};
                mat_vec(m, d, Q);
                for (int c = 0; c < 3; ++c) Q[c] += x * t[c];
            } else {
                for (int c = 0; c < 3; ++c) Q[c] = vp.pos[c] + (P[c] - vp.pos[c]) * x;
            }
            // Keeps a point from passing behind or right up to the camera, where the projection
            // explodes. Depth 1000 gives a floor of 250, depth 40 a floor of 16.
            const double zmin = std::fmax(0.25 * P[2], 16.0);
            if (Q[2] < zmin) {
                Q[2] = zmin;
                ++clamped;
            }
            const double s = p.scale[k];
            // Storing the difference of two projections cancels any fixed screen offset. With
            // scale 500, moving from (100, z 1000) to (100, z 800) gives 62.5 - 50 = 12.5.
            dx[3 * i + k] = (float)(Q[0] * s / Q[2] - P[0] * s / P[2]);
            dy[3 * i + k] = (float)(Q[1] * s / Q[2] - P[1] * s / P[2]);
        }
    }
    auto placed = [&](uint32_t v) { return pl[v].kind == FG_CAMERA || pl[v].kind == FG_OBJECT; };
    auto sx = [&](uint32_t v) { return list->items[v / 3].x[v % 3]; };
    auto sy = [&](uint32_t v) { return list->items[v / 3].y[v % 3]; };

    // Edge snapping of neighbour vertices onto nearby placed edges.
    uint32_t n3 = 0;
    for (uint32_t v = 0; v < nv; ++v) n3 += pl[v].kind == FG_NEIGHBOUR;
    if (n3) {
        // Grid cells are 16 units wide, so 40 falls in cell 2. The clamp bounds the grid's size
        // for far-off vertices, and NaN goes to cell 0.
        auto cell = [](float c) {
            const double f = std::floor((double)c * 0.0625);
            return (int)std::fmax(-64.0, std::fmin(128.0, std::isnan(f) ? 0.0 : f));
        };
        int cx0 = 128, cy0 = 128, cx1 = -64, cy1 = -64;
        for (uint32_t v = 0; v < nv; ++v) {
            const int a = cell(sx(v)), b = cell(sy(v));
            if (a < cx0) cx0 = a;
            if (a > cx1) cx1 = a;
            if (b < cy0) cy0 = b;
            if (b > cy1) cy1 = b;
        }
        const int gw = cx1 - cx0 + 1, gh = cy1 - cy0 + 1;
        // Each cell heads a linked list of its neighbour vertices, chained through next, with
        // UINT32_MAX as the end.
        Work<uint32_t> head((size_t)gw * gh), next(nv);
        Work<float> best(nv);
        if (head.p && next.p && best.p) {
            for (size_t c = 0; c < (size_t)gw * gh; ++c) head[c] = UINT32_MAX;
            for (uint32_t v = 0; v < nv; ++v) {
                // Doubles as the snapping distance: an edge must pass closer than 0.75, and each
                // closer edge lowers the bar.
                best[v] = 0.75f;
                if (pl[v].kind != FG_NEIGHBOUR || !std::isfinite(sx(v)) || !std::isfinite(sy(v))) continue;
                const size_t c = (size_t)(cell(sy(v)) - cy0) * gw + (cell(sx(v)) - cx0);
                next[v] = head[c];
                head[c] = v;
            }
            for (uint32_t i = 0; i < nt; ++i)
                for (int e = 0; e < 3; ++e) {
                    const uint32_t a = 3 * i + e, b = 3 * i + (e + 1) % 3;
                    if (!placed(a) || !placed(b)) continue;
                    const double ax = sx(a), ay = sy(a), ex = (double)sx(b) - ax, ey = (double)sy(b) - ay;
                    const double len2 = ex * ex + ey * ey;
                    // Drops edges too short to give a direction and keeps len2 usable as a
                    // divisor.
                    if (!(len2 >= 1)) continue;
                    const int x0 = cell((float)std::fmin(ax, ax + ex)), x1 = cell((float)std::fmax(ax, ax + ex));
                    const int y0 = cell((float)std::fmin(ay, ay + ey)), y1 = cell((float)std::fmax(ay, ay + ey));
                    // Caps the work for one huge edge; its vertices are left to the neighbour
                    // guess.
                    if ((int64_t)(x1 - x0 + 1) * (y1 - y0 + 1) > 4096) continue;
                    for (int cy = y0; cy <= y1; ++cy)
                        for (int cx = x0; cx <= x1; ++cx)
                            for (uint32_t v = head[(size_t)(cy - cy0) * gw + (cx - cx0)]; v != UINT32_MAX;
                                 v = next[v]) {
                                const double px = (double)sx(v) - ax, py = (double)sy(v) - ay;
                                const double t = (px * ex + py * ey) / len2;
                                if (!(t > 0 && t < 1)) continue;
                                const double qx = px - t * ex, qy = py - t * ey;
                                const double d = std::sqrt(qx * qx + qy * qy);
                                if (!(d < best[v])) continue;
                                best[v] = (float)d;
                                // The vertex moves as the edge does at that point, so no crack
                                // opens: with end displacements 4 and 8 and t = 0.25 it moves by
                                // 5.
                                dx[v] = (float)(dx[a] + (dx[b] - dx[a]) * t);
                                dy[v] = (float)(dy[a] + (dy[b] - dy[a]) * t);
                                snapped[v] = 1;
                            }
                }
        }
        // Neighbour guess for the vertices no edge took.
        const uint32_t size = table_size(2ull * n3);
        Work<Slot> slots(size);
        if (slots.p) {
            for (uint32_t i = 0; i < nt; ++i) {
                double mx = 0, my = 0;
                int n = 0;
                for (int k = 0; k < 3; ++k) {
                    const uint32_t v = 3 * i + k;
                    if (placed(v) && std::isfinite(dx[v]) && std::isfinite(dy[v])) {
                        mx += dx[v];
                        my += dy[v];
                        ++n;
                    }
                }
                if (!n) continue;
                // The mean motion of the triangle's placed vertices is its suggestion for the
                // others.
                mx /= n;
                my /= n;
                bool spread = false;
                for (int k = 0; k < 3; ++k) {
                    const uint32_t v = 3 * i + k;
                    // Placed vertices more than one unit from their mean make it a rough guess,
                    // which is reported through fit->guessed.
                    if (placed(v) && std::isfinite(dx[v]) && std::isfinite(dy[v]) &&
                        std::hypot(dx[v] - mx, dy[v] - my) > 1.0)
                        spread = true;
                }
                for (int k = 0; k < 3; ++k) {
                    const uint32_t v = 3 * i + k;
                    int32_t kx, ky;
                    if (pl[v].kind != FG_NEIGHBOUR || snapped[v] || !sixteenths(sx(v), sy(v), &kx, &ky)) continue;
                    // Keyed by screen position, so a corner shared by several triangles collects a
                    // suggestion from each.
                    Slot* s = slot_find(slots.p, size, kx, ky);
                    if (!s) continue;
                    s->dx += mx;
                    s->dy += my;
                    s->n += 1;
                    if (spread) ++guessed;
                }
            }
            for (uint32_t v = 0; v < nv; ++v) {
                int32_t kx, ky;
                if (pl[v].kind != FG_NEIGHBOUR || snapped[v] || !sixteenths(sx(v), sy(v), &kx, &ky)) continue;
                Slot* s = slot_find(slots.p, size, kx, ky);
                // n is 0 when no triangle had anything to suggest; the displacement then stays 0.
                if (s && s->n) {
                    dx[v] = (float)(s->dx / s->n);
                    dy[v] = (float)(s->dy / s->n);
                }
            }
        }
    }
    // Welding: vertices at one screen position of one view move as one.
    {
        const uint32_t size = table_size(6ull * nt);
        Work<Slot> slots(size);
        if (slots.p) {
            auto key = [&](uint32_t v, int32_t* kx, int32_t* ky) {
                // Unmoved vertices take no part. The view number goes into the key's top byte, so
                // views that touch on screen are not welded together.
                if (pl[v].kind == FG_KEEP || !sixteenths(sx(v), sy(v), kx, ky)) return false;
                *kx = (int32_t)(((uint32_t)*kx & 0x00FFFFFFu) | (uint32_t)pl[v].view << 24);
                return true;
            };
            for (uint32_t v = 0; v < nv; ++v) {
                int32_t kx, ky;
                if (!key(v, &kx, &ky) || !std::isfinite(dx[v]) || !std::isfinite(dy[v])) continue;
                if (Slot* s = slot_find(slots.p, size, kx, ky)) {
                    s->dx += dx[v];
                    s->dy += dy[v];
                    s->n += 1;
                }
            }
            // A second pass, because writing means while still summing would feed them back into
            // the sums. A vertex left out for a non-finite displacement gets its group's mean
            // here, if there is one.
            for (uint32_t v = 0; v < nv; ++v) {
                int32_t kx, ky;
                if (!key(v, &kx, &ky)) continue;
                Slot* s = slot_find(slots.p, size, kx, ky);
                if (s && s->n) {
                    dx[v] = (float)(s->dx / s->n);
                    dy[v] = (float)(s->dy / s->n);
                }
            }
        }
    }
    if (fit->small_views) {
        double largest = 0;
        for (uint32_t v = 0; v < fit->views; ++v) largest = std::fmax(largest, view_area(fit->view[v]));
        for (uint32_t v = 0; v < nv; ++v) {
            const uint8_t w = pl[v].view;
            // Views below 15 percent of the largest area stand still: beside one of 320 x 240 that
            // means under 11520 square units. View 0xFF fails the first test.
            if (w < fit->views && view_area(fit->view[w]) < 0.15 * largest) dx[v] = dy[v] = 0;
        }
    }
    for (uint32_t v = 0; v < nv; ++v) {
        out_x[v] += dx[v];
        out_y[v] += dy[v];
    }
    if (gaps) {
        for (uint32_t v = 0; v < nv; ++v) {
            const uint8_t w = pl[v].view;
            if (w >= fit->views || w >= FG_MAX_VIEWS || !std::isfinite(dx[v]) || !std::isfinite(dy[v])) continue;
            const float* a = fit->view[w].area;
            float* g = gaps + 4 * w;
            const float px = sx(v), py = sy(v);
            // Just vertices within one unit of the view's border count. If the left border is at 0
            // and a vertex there moves by 3, the left gap is 3; outward motion leaves it at 0. The
            // order is left, top, right, bottom.
            if (px <= a[0] + 1) g[0] = std::fmax(g[0], px + dx[v] - a[0]);
            if (py <= a[1] + 1) g[1] = std::fmax(g[1], py + dy[v] - a[1]);
            if (px >= a[2] - 1) g[2] = std::fmax(g[2], a[2] - (px + dx[v]));
            if (py >= a[3] - 1) g[3] = std::fmax(g[3], a[3] - (py + dy[v]));
        }
    }
    fit->clamped = clamped;
    fit->guessed = guessed;
}

// The camera motion of fg_cam_place as one matrix and offset: M (P - t) + x t becomes M P + (x t -
// M t). The position is not clamped here, and an invalid view returns 0 with the outputs
// untouched.
int fg_view_affine(const FgCamFit* fit, int view, double position, float m[9], float offset[3]) {
    if (!fit || view < 0 || (uint32_t)view >= fit->views || view >= FG_MAX_VIEWS) return 0;
    const FgView& v = fit->view[view];
    double M[9], mt[3];
    view_motion(v, position, M);
    mat_vec(M, v.trans, mt);
    for (int i = 0; i < 9; ++i) m[i] = (float)M[i];
    for (int k = 0; k < 3; ++k) offset[k] = (float)(position * v.trans[k] - mt[k]);
    return 1;
}

// Moves flat triangles of a towards their partner in b. Just matched triangles that moved are
// written, so the caller must fill xs and ys with a's positions beforehand. The result is a's
// triangle count, not the number moved.
uint32_t fg_hud_lerp(const FgPrimList* a, const FgPrimList* b, double position, float* xs, float* ys,
                     float tolerance) {
    if (!a || !b || !(position > 0 && position < 1)) return 0;
    uint32_t cursor = 0;
    for (uint32_t i = 0; i < a->count; ++i) {
        const FgPrim& p = a->items[i];
        if (has_source(p)) continue;
        uint32_t seen = 0;
        // Both lists are assumed to run in a similar order: the search starts behind the last
        // match and looks at no more than eight flat triangles, so a partner is never used twice.
        for (uint32_t j = cursor; j < b->count && seen < 8; ++j) {
            const FgPrim& q = b->items[j];
            if (has_source(q)) continue;
            ++seen;
            if (q.key != p.key || q.area_key != p.area_key) continue;
            // The partner is used up even if it turns out too far away below.
            cursor = j + 1;
            bool close = true, moved = false;
            for (int k = 0; k < 3; ++k) {
                const float ex = std::fabs(q.x[k] - p.x[k]), ey = std::fabs(q.y[k] - p.y[k]);
                // Written negated so that a NaN coordinate counts as too far.
                if (!(ex <= tolerance) || !(ey <= tolerance)) close = false;
                if (ex > 0 || ey > 0) moved = true;
            }
            if (close && moved)
                for (int k = 0; k < 3; ++k) {
                    xs[3 * i + k] = (float)(p.x[k] + ((double)q.x[k] - p.x[k]) * position);
                    ys[3 * i + k] = (float)(p.y[k] + ((double)q.y[k] - p.y[k]) * position);
                }
            break;
        }
    }
    return a->count;
}

// Flags small flat triangles that fg_hud_lerp would move, by running it on a copy and looking for
// changed positions. flags needs one byte per triangle of a and stays zero if memory runs out.
void fg_hud_match(const FgPrimList* a, const FgPrimList* b, float tolerance, uint8_t* flags) {
    std::memset(flags, 0, a->count);
    if (!b || a->count == 0) return;
    Work<float> xs((size_t)a->count * 3), ys((size_t)a->count * 3);
    if (!xs.p || !ys.p) return;
    for (uint32_t i = 0; i < a->count; ++i)
        for (int k = 0; k < 3; ++k) {
            xs[3 * i + k] = a->items[i].x[k];
            ys[3 * i + k] = a->items[i].y[k];
        }
    // Any position strictly between 0 and 1 would show the motion; the halfway point does so
    // clearly.
    fg_hud_lerp(a, b, 0.5, xs.p, ys.p, tolerance);
    for (uint32_t i = 0; i < a->count; ++i) {
        const FgPrim& p = a->items[i];
        float x0 = p.x[0], x1 = p.x[0], y0 = p.y[0], y1 = p.y[0];
        bool moved = false;
        for (int k = 0; k < 3; ++k) {
            x0 = std::fmin(x0, p.x[k]);
            x1 = std::fmax(x1, p.x[k]);
            y0 = std::fmin(y0, p.y[k]);
            y1 = std::fmax(y1, p.y[k]);
            if (xs[3 * i + k] != p.x[k] || ys[3 * i + k] != p.y[k]) moved = true;
        }
        // The box is measured on the original positions, and a triangle wider or taller than 48
        // units is never flagged.
        if (x1 - x0 <= 48 && y1 - y0 <= 48 && moved) flags[i] = 1;
    }
}
