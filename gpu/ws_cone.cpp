// Aspect cone and angle widening: a listed guest instruction that loads a view
// half-angle gets the angle whose tangent is (160 + M) / 160 times larger, and
// a listed compare that decides whether an object lies in the view cone is
// re-decided against a cone widened horizontally, with a visibility memory
// (hysteresis), a guard band and object-queue reservations.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gpu/neighbour_services.h"
#include "gpu/widescreen.h"
#include "runtime/memory/memory.h"

// Re-decides two kinds of listed guest instruction while the picture is wider than 4:3. The
// setters fill fixed tables and then refresh the interpreter's sites; the site hooks ask an
// address filter first and search a table only when it says maybe. The angle hook replaces a
// loaded constant, while the cone hook reads guest registers and tests the object against cones of
// growing width. The cone path remembers its last answer per site and object, and forgets all of
// them on a new set-up or once the margin falls to zero. Without a margin both paths hand back the
// guest's own value.
uint64_t ws_angle_calls = 0, ws_angle_43_identity = 0;
uint32_t ws_angle_max_vanilla = 0, ws_angle_max_widened = 0;
uint64_t ws_aspect_cone_calls = 0, ws_aspect_cone_43_identity = 0, ws_aspect_cone_vanilla_keep = 0,
         ws_aspect_cone_visible_keep = 0, ws_aspect_cone_guard_keep = 0, ws_aspect_cone_hysteresis_keep = 0,
         ws_aspect_cone_outside_reject = 0, ws_aspect_cone_queue_reject = 0;
uint32_t ws_aspect_cone_queue_highwater[3] = {};

namespace {
// Dropping the top three bits makes segment mirrors compare equal: 0x80010000 and 0x00010000 both
// become 0x00010000.
constexpr uint32_t k_phys = 0x1FFFFFFFu;
constexpr double k_pi = 3.14159265358979323846;

// The whole instruction word is kept beside the address, so other code loaded at the same address
// is not mistaken for the site.
struct AngleSite {
    uint32_t addr, instr;
};
AngleSite ws_angle_sites[256];
int ws_angle_n = 0;

// Counter slots of a site record and of the global statistics.
enum ConeCounter { C_CALLS, C_UNCHANGED, C_VANILLA, C_VISIBLE, C_GUARD, C_HYST, C_OUTSIDE, C_QUEUE };
struct ConeSite {
    uint32_t addr, instr;
    // Cosine of the half-angle times 1024; 724 stands for about 45 degrees.
    int32_t cos_q10;
    uint8_t object_reg, x_reg, y_reg, z_reg, queue_check;
    uint64_t counters[8];
};
ConeSite ws_aspect_cone_sites[256];
int ws_aspect_cone_n = 0;
uint32_t ws_aspect_cone_forward_addr = 0;
int ws_aspect_cone_object_type_offset = 0, ws_aspect_cone_hysteresis_pixels = 0, ws_aspect_cone_queue_reserve = 0;
uint32_t ws_aspect_cone_queue_count_addrs[3] = {}, ws_aspect_cone_queue_capacities[3] = {},
         ws_aspect_cone_queue_type_masks[3] = {};

// One remembered decision. An object of 0 marks a free slot, and frame holds the last use, from
// which the slot's age is worked out.
struct ConeEntry {
    uint32_t site, object, frame;
    uint8_t visible;
};
ConeEntry ws_aspect_cone_state[512];
// Set while a positive margin is in force, so the change back to no margin wipes the memory once
// and not on every call.
uint8_t ws_aspect_cone_wide_latched = 0;

// Indexed by ConeCounter, so the order here must follow that enum exactly.
uint64_t* const k_global[8] = {&ws_aspect_cone_calls,          &ws_aspect_cone_43_identity,
                               &ws_aspect_cone_vanilla_keep,   &ws_aspect_cone_visible_keep,
                               &ws_aspect_cone_guard_keep,     &ws_aspect_cone_hysteresis_keep,
                               &ws_aspect_cone_outside_reject, &ws_aspect_cone_queue_reject};

// Each decision adds to C_CALLS and to exactly one outcome slot, so the other seven counters add
// up to the calls.
void count(ConeSite& s, ConeCounter c) {
    ++*k_global[c];
    ++s.counters[c];
}

// Reads the aligned word and shifts the wanted byte down; an address ending in 2 takes bits 16 to
// 23.
uint8_t guest_u8(uint32_t addr) { return static_cast<uint8_t>(psx_read_word(addr & ~3u) >> (8 * (addr & 3))); }
int16_t guest_s16(uint32_t addr) { return static_cast<int16_t>(psx_read_half(addr)); }

// Finds or creates the memory for a site and object pair by probing eight slots from a hash. A new
// or recycled slot starts as not visible, so hysteresis can't keep an object that was not seen
// before.
ConeEntry& visibility_entry(uint32_t site, uint32_t object) {
    const uint32_t f = s_frame_count;
    const uint32_t h = (((object >> 2) * 433u) ^ ((site >> 2) * 119u)) & 511u;
    ConeEntry* oldest = nullptr;
    for (uint32_t k = 0; k < 8; ++k) {
        ConeEntry& e = ws_aspect_cone_state[(h + k) & 511u];
        if (e.site == site && e.object == object && e.object != 0) {
            e.frame = f;
            return e;
        }
        // A slot unused for more than 120 frames counts as free. The unsigned subtraction stays
        // right when the frame counter wraps.
        if (e.object == 0 || f - e.frame > 120) {
            e = {site, object, f, 0};
            return e;
        }
        // Reached only for live slots of other pairs, so after eight of them oldest is set and the
        // longest unused one is evicted.
        if (!oldest || f - e.frame > f - oldest->frame) oldest = &e;
    }
    *oldest = {site, object, f, 0};
    return *oldest;
}

// The queue reservation: true when the object must be rejected.
bool queue_rejects(uint32_t object) {
    if (object == 0) return true;
    const uint32_t t = guest_u8(object + static_cast<uint32_t>(ws_aspect_cone_object_type_offset));
    // The masks have 32 bits, so a larger type belongs to no queue and is never held back;
    // shifting by it would be undefined.
    if (t > 31) return false;
    for (int q = 0; q < 3; ++q) {
        // The first queue whose mask holds the type decides alone; later queues are not looked at.
        if (!(ws_aspect_cone_queue_type_masks[q] & (1u << t))) continue;
        const uint32_t cap = ws_aspect_cone_queue_capacities[q], addr = ws_aspect_cone_queue_count_addrs[q];
        if (cap == 0 || addr == 0) return false;
        const uint32_t reserve = static_cast<uint32_t>(std::max(ws_aspect_cone_queue_reserve, 0));
        // With a capacity of 64 and a reserve of 8 the limit is 56: a count of 55 still accepts,
        // 56 rejects. A reserve above the capacity gives limit 0, which rejects everything instead
        // of wrapping.
        const uint32_t limit = reserve > cap ? 0 : cap - reserve;
        return psx_read_half(addr) >= limit;
    }
    return false;
}
}  // namespace

int ws_interp_cone_angle_sites() {
    for (int i = 0; i < ws_angle_n; ++i) ws_site_filter_add(ws_angle_sites[i].addr);
    for (int i = 0; i < ws_aspect_cone_n; ++i) ws_site_filter_add(ws_aspect_cone_sites[i].addr);
    return ws_angle_n > 0 || ws_aspect_cone_n > 0;
}

extern "C" {

void gpu_ws_set_angle_sites(const uint32_t* addrs, const uint32_t* instrs, int count) {
    // If either array is missing the list becomes empty, which switches angle widening off.
    count = (addrs && instrs) ? std::clamp(count, 0, 256) : 0;
    for (int i = 0; i < count; ++i) ws_angle_sites[i] = {addrs[i] & k_phys, instrs[i]};
    ws_angle_n = count;
    ws_angle_calls = ws_angle_43_identity = 0;
    ws_angle_max_vanilla = ws_angle_max_widened = 0;
    ws_interp_sites_refresh();
}

// Angles are in units of 4096 per turn, so 1023 is the last step below a right angle, where the
// tangent would blow up. Negative input turns into a large unsigned number and also gives 1023.
// For angle 512 (45 degrees) and margin 160 the tangent doubles from 1 to 2, and the result is
// 722.
s32 psx_ws_widen_angle_q12(s32 angle, s32 margin) {
    if (angle == 0) return 0;
    if (static_cast<uint32_t>(angle) > 1023) return 1023;
    const double a = angle * 2.0 * k_pi / 4096.0;
    const double w = std::atan(std::tan(a) * (margin + 160) / 160.0) * 4096.0 / (2.0 * k_pi);
    return static_cast<s32>(std::clamp(std::lround(w), 1L, 1023L));
}

s32 psx_ws_angle_widen(s32 angle) {
    ++ws_angle_calls;
    const int m = psx_ws_x_margin();
    if (m <= 0) {
        ++ws_angle_43_identity;
        return angle;
    }
    const s32 w = psx_ws_widen_angle_q12(angle, m);
    ws_angle_max_vanilla = std::max(ws_angle_max_vanilla, static_cast<uint32_t>(angle));
    ws_angle_max_widened = std::max(ws_angle_max_widened, static_cast<uint32_t>(w));
    return w;
}

int psx_ws_angle_site(u32 pc, u32 word, u32* out) {
    if (!ws_site_maybe(pc)) return 0;
    const uint32_t p = pc & k_phys;
    for (int i = 0; i < ws_angle_n; ++i)
        if (ws_angle_sites[i].addr == p && ws_angle_sites[i].instr == word) {
            // The guest constant is the sign-extended low half of the instruction word. With a
            // null out the match is reported but nothing is counted.
            if (out) *out = static_cast<u32>(psx_ws_angle_widen(static_cast<int16_t>(word & 0xFFFFu)));
            return 1;
        }
    return 0;
}

void gpu_ws_set_aspect_cone(const uint32_t* addrs, const uint32_t* instrs, const int32_t* cos_values,
                            const uint32_t* object_regs, const uint32_t* x_regs, const uint32_t* y_regs,
                            const uint32_t* z_regs, const uint32_t* queue_checks, int count, uint32_t forward_addr,
                            int type_offset, int hysteresis_pixels, int queue_reserve,
                            const uint32_t* queue_count_addrs, const uint32_t* queue_capacities,
                            const uint32_t* queue_type_masks) {
    count = std::clamp(count, 0, 256);
    for (int i = 0; i < count; ++i) {
        ConeSite& s = ws_aspect_cone_sites[i];
        // Clearing the record first also resets its counters, which the lines below don't touch.
        s = {};
        s.addr = addrs ? addrs[i] & k_phys : 0;
        s.instr = instrs ? instrs[i] : 0;
        s.cos_q10 = cos_values ? cos_values[i] : 0;
        s.object_reg = static_cast<uint8_t>(object_regs ? object_regs[i] & 31u : 0);
        s.x_reg = static_cast<uint8_t>(x_regs ? x_regs[i] & 31u : 0);
        s.y_reg = static_cast<uint8_t>(y_regs ? y_regs[i] & 31u : 0);
        s.z_reg = static_cast<uint8_t>(z_regs ? z_regs[i] & 31u : 0);
        // Without an array the queue check is on, unlike the other fields, which fall back to 0.
        s.queue_check = static_cast<uint8_t>(queue_checks ? queue_checks[i] != 0 : 1);
    }
    ws_aspect_cone_n = count;
    ws_aspect_cone_forward_addr = forward_addr;
    ws_aspect_cone_object_type_offset = type_offset;
    ws_aspect_cone_hysteresis_pixels = hysteresis_pixels;
    ws_aspect_cone_queue_reserve = queue_reserve;
    for (int q = 0; q < 3; ++q) {
        ws_aspect_cone_queue_count_addrs[q] = queue_count_addrs ? queue_count_addrs[q] : 0;
        ws_aspect_cone_queue_capacities[q] = queue_capacities ? queue_capacities[q] : 0;
        ws_aspect_cone_queue_type_masks[q] = queue_type_masks ? queue_type_masks[q] : 0;
        ws_aspect_cone_queue_highwater[q] = 0;
    }
    for (uint64_t* c : k_global) *c = 0;
    std::memset(ws_aspect_cone_state, 0, sizeof ws_aspect_cone_state);
    ws_aspect_cone_wide_latched = 0;
    ws_interp_sites_refresh();
}

// The test is a pyramid, not a round cone: height is held to the plain half-angle and only the
// sideways limit grows with the margin. Looking along x with forward (4096, 0, 0) and cos_q10 724,
// the point (1000, 1500, 0) has depth 1000 and lateral -1500. Margin 0 allows about 1000 and
// fails; margin 160 allows about 2000 and passes.
int psx_ws_aspect_cone_contains(s32 x, s32 y, s32 z, s32 fx, s32 fy, s32 fz, s32 cos_q10, s32 margin) {
    if (cos_q10 < 1 || cos_q10 > 1023 || margin < 0) return 0;
    const double px = x, py = y, pz = z, ffx = fx, ffy = fy, ffz = fz;
    const double o = std::hypot(ffx, ffy);
    // A view straight along z has no sideways direction, and the divisions by o below would fail.
    if (o < 1) return 0;
    const double depth = (px * ffx + py * ffy + pz * ffz) / 4096.0;
    if (depth <= 0) return 0;
    const double k = cos_q10 / 1024.0;
    const double t = std::sqrt((1 - k * k) / (k * k));
    // Distance along the axis at right angles to both the view direction and the sideways axis;
    // its sign doesn't matter here.
    const double vertical = (ffx * ffz * px + ffy * ffz * py - o * o * pz) / (4096.0 * o);
    if (std::fabs(vertical) > depth * t) return 0;
    const double lateral = (px * ffy - py * ffx) / o;
    return std::fabs(lateral) <= (margin + 160) / 160.0 * depth * t ? 1 : 0;
}

// Returns 0 to keep the object and 1 to reject it, the same sense as the guest compare. The margin
// can only turn a rejection into a keep, never the reverse.
int psx_ws_aspect_cone_result(u32 addr, int plain, u32 object, s32 x, s32 y, s32 z) {
    const uint32_t p = addr & k_phys;
    ConeSite* site = nullptr;
    for (int i = 0; i < ws_aspect_cone_n && !site; ++i)
        if (ws_aspect_cone_sites[i].addr == p) site = &ws_aspect_cone_sites[i];
    if (!site) return plain;
    count(*site, C_CALLS);
    const int m = psx_ws_x_margin();
    if (m <= 0) {
        count(*site, C_UNCHANGED);
        if (ws_aspect_cone_wide_latched) {
            std::memset(ws_aspect_cone_state, 0, sizeof ws_aspect_cone_state);
            ws_aspect_cone_wide_latched = 0;
        }
        return plain;
    }
    ws_aspect_cone_wide_latched = 1;
    for (int q = 0; q < 3; ++q)
        if (ws_aspect_cone_queue_count_addrs[q])
            ws_aspect_cone_queue_highwater[q] =
                std::max<uint32_t>(ws_aspect_cone_queue_highwater[q], psx_read_half(ws_aspect_cone_queue_count_addrs[q]));
    ConeEntry& e = visibility_entry(p, object);
    // An object the guest itself accepts skips the cone and queue tests, but is remembered so that
    // hysteresis can hold it when it leaves the plain cone.
    if (plain == 0) {
        e.visible = 1;
        count(*site, C_VANILLA);
        return 0;
    }
    const uint32_t fa = ws_aspect_cone_forward_addr;
    const s32 fx = guest_s16(fa), fy = guest_s16(fa + 2), fz = guest_s16(fa + 4);
    const s32 c = site->cos_q10;
    // Taking the guard off the margin leaves the inner cone. With margin 61 and guard 8 it uses
    // 53, and objects inside it are kept without asking the queues.
    if (psx_ws_aspect_cone_contains(x, y, z, fx, fy, fz, c, std::max(m - ws_cull_guard_pixels, 0))) {
        e.visible = 1;
        count(*site, C_VISIBLE);
        return 0;
    }
    ConeCounter keep;
    if (psx_ws_aspect_cone_contains(x, y, z, fx, fy, fz, c, m))
        keep = C_GUARD;
    else if (e.visible && psx_ws_aspect_cone_contains(x, y, z, fx, fy, fz, c, m + ws_aspect_cone_hysteresis_pixels))
        keep = C_HYST;
    else {
        e.visible = 0;
        count(*site, C_OUTSIDE);
        return 1;
    }
    // Only objects kept by the guard band or by hysteresis must leave the reserved queue places
    // free.
    if (site->queue_check && queue_rejects(object)) {
        e.visible = 0;
        count(*site, C_QUEUE);
        return 1;
    }
    e.visible = 1;
    count(*site, keep);
    return 0;
}

int psx_ws_aspect_cone_site(CPUState* ctx, u32 pc, u32 word, u32 plain, u32* out) {
    if (!ws_site_maybe(pc)) return 0;
    const uint32_t p = pc & k_phys;
    for (int i = 0; i < ws_aspect_cone_n; ++i) {
        const ConeSite& s = ws_aspect_cone_sites[i];
        // A word of 0 means the caller has no instruction to compare, so the address alone
        // decides.
        if (s.addr != p || (word != 0 && s.instr != word)) continue;
        if (out) {
            const u32* r = ctx->gpr;
            *out = static_cast<u32>(psx_ws_aspect_cone_result(pc, plain != 0, r[s.object_reg],
                                                              static_cast<int16_t>(r[s.x_reg] & 0xFFFFu),
                                                              static_cast<int16_t>(r[s.y_reg] & 0xFFFFu),
                                                              static_cast<int16_t>(r[s.z_reg] & 0xFFFFu)));
        }
        return 1;
    }
    return 0;
}

int gpu_ws_get_aspect_cone_site_debug(u32 addr, void* out) {
    if (!out) return 0;
    const uint32_t p = addr & k_phys;
    for (int i = 0; i < ws_aspect_cone_n; ++i)
        if (ws_aspect_cone_sites[i].addr == p) {
            // The caller's buffer must hold 68 bytes: the address with its top bit set, then eight
            // 64-bit counters. Copying bytewise puts no alignment demand on it.
            auto* bytes = static_cast<unsigned char*>(out);
            const uint32_t word = p | 0x80000000u;
            std::memcpy(bytes, &word, 4);
            std::memcpy(bytes + 4, ws_aspect_cone_sites[i].counters, sizeof ws_aspect_cone_sites[i].counters);
            return 1;
        }
    return 0;
}

}  // extern "C"
