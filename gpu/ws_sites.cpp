// Widescreen guest-code site tables and hooks: the lists of guest code sites
// (physical addresses, some keyed by the instruction word expected there) that
// the interpreter asks about, and the value hooks that widen the comparison,
// bound or branch decision computed at such a site by the current margin.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "runtime/gte/gte_enhance.h"

// A coarse filter over all registered addresses, rebuilt whole by ws_interp_sites_refresh. The
// lookups ask ws_site_maybe first, and a positive answer still has to be confirmed against the
// exact list.
uint64_t ws_site_filter[64] = {};

namespace {
constexpr int k_list_cap = 256;
// Drops the top three address bits so that the cached and uncached mirrors of one instruction
// compare equal: 0x80012340 and 0xA0012340 both become 0x00012340.
constexpr uint32_t k_phys = 0x1FFFFFFFu;

// The first n entries are masked with k_phys and kept in ascending order, because list_has
// searches them by bisection.
struct AddrList {
    uint32_t a[k_list_cap];
    int n;
};
AddrList ws_explicit_bias_sites, ws_explicit_slti_sites, ws_explicit_range_sites, ws_explicit_bias_lower_sites,
    ws_explicit_slti_lower_sites, ws_explicit_negsub_sites, ws_explicit_vxrange_sites, ws_explicit_depth_sites,
    ws_explicit_plane_nx_sites, ws_explicit_xclip_load_sites, ws_explicit_bltz_sites, ws_explicit_bgez_sites,
    ws_explicit_branch_keep_sites, ws_explicit_clip_edge_x_load_sites;
// ws_interp_sites_refresh walks this array to fill the filter, so a new AddrList has to be entered
// here as well as declared.
AddrList* const k_lists[] = {&ws_explicit_bias_sites,        &ws_explicit_slti_sites,
                             &ws_explicit_range_sites,       &ws_explicit_bias_lower_sites,
                             &ws_explicit_slti_lower_sites,  &ws_explicit_negsub_sites,
                             &ws_explicit_vxrange_sites,     &ws_explicit_depth_sites,
                             &ws_explicit_plane_nx_sites,    &ws_explicit_xclip_load_sites,
                             &ws_explicit_bltz_sites,        &ws_explicit_bgez_sites,
                             &ws_explicit_branch_keep_sites, &ws_explicit_clip_edge_x_load_sites};
int ws_clip_edge_width = 320;

// A branch site whose register test is narrowed to the bits in mask while a margin is in force.
struct MaskedRejectSite {
    uint32_t addr, instr, mask;
};
// keep is stored as 0 or 1, since it directly replaces the result of a comparison.
struct CullKeepSite {
    uint32_t addr, instr;
    int keep;
};
// operand 0 scales the first comparand and 1 the second; half_extent is the unwidened half size
// that the scaling is relative to.
struct CullScaleSite {
    uint32_t addr, instr;
    int operand;
    int32_t half_extent;
};
struct KeyedSite {
    uint32_t addr, instr;
};
MaskedRejectSite ws_masked_reject_sites[256];
int ws_masked_reject_n = 0;
CullKeepSite ws_cull_keep_sites[256];
int ws_cull_keep_n = 0;
CullScaleSite ws_cull_scale_sites[256];
int ws_cull_scale_n = 0;
KeyedSite ws_nclip_sites[256];
// Runs parallel to ws_nclip_sites: a 1 makes psx_ws_nclip_branch ask for the previous sign instead
// of the current one.
uint8_t ws_nclip_previous[256];
int ws_nclip_n = 0;
uint32_t ws_signed_bound_addr[64], ws_signed_bound_expected[64];
int ws_signed_bound_n = 0;
uint32_t ws_local_width_sites[16];
int ws_local_width_n = 0;
uint32_t ws_backdrop_sites[16];
int ws_backdrop_n = 0;
// The immediates that mark a comparison as a screen width test, and below them those for height.
// Automatic recognition looks for these values in SLTI and SLTIU instructions.
uint32_t ws_cull_w_imms[8] = {320, 321};
int ws_cull_w_n = 2;
uint32_t ws_cull_h_imms[8] = {224, 241};
int ws_cull_h_n = 2;
// Counts the branch decisions psx_ws_nclip_branch has reversed since the site list was last
// replaced.
uint32_t ws_nclip_rescues = 0;

// The common store routine: caps at 256 (with a message), masks, sorts and
// removes duplicates; returns the count kept.
int ws_explicit_store(AddrList& list, const uint32_t* values, int count, const char* label) {
    // A null list or negative count empties the list, which is how a caller removes its sites.
    if (!values || count < 0) count = 0;
    if (count > k_list_cap) {
        std::fprintf(stderr,
                     "[widescreen] %s: %d sites exceed the interpreter cap of %d; sites past the cap stay vanilla "
                     "in interpreted code\n",
                     label, count, k_list_cap);
        count = k_list_cap;
    }
    // The cap applies before sorting, so the first 256 entries in the caller's order survive, not
    // the lowest addresses.
    for (int i = 0; i < count; ++i) list.a[i] = values[i] & k_phys;
    std::sort(list.a, list.a + count);
    list.n = static_cast<int>(std::unique(list.a, list.a + count) - list.a);
    ws_interp_sites_refresh();
    return list.n;
}

bool list_has(const AddrList& list, uint32_t pc) {
    if (!ws_site_maybe(pc)) return false;
    const uint32_t p = pc & k_phys;
    const uint32_t* it = std::lower_bound(list.a, list.a + list.n, p);
    return it != list.a + list.n && *it == p;
}

int clamp_count(int count, int cap) { return count < 0 ? 0 : count > cap ? cap : count; }

// Accepts BLTZ and BGEZ (opcode 1 with rt 0 or 1) and BLEZ and BGTZ (opcodes 6 and 7 with rt 0).
// The linking forms, with rt 16 or 17, are refused. 0x04400005 has opcode 1 and rt 0, so it passes
// as BLTZ.
bool is_nclip_branch_word(uint32_t w) {
    const uint32_t op = w >> 26, rt = (w >> 16) & 31u;
    return (op == 1 && rt <= 1) || ((op == 6 || op == 7) && rt == 0);
}

// Opcode 0x0A is SLTI and 0x0B is SLTIU.
bool slt_imm_kind(uint32_t w) { return (w >> 26) == 0x0A || (w >> 26) == 0x0B; }
bool in_list(const uint32_t* v, int n, uint32_t x) { return std::find(v, v + n, x) != v + n; }
bool slt_against_width(uint32_t w) { return slt_imm_kind(w) && in_list(ws_cull_w_imms, ws_cull_w_n, w & 0xFFFFu); }
// Reads the low half as a signed immediate: 0xFFF0 becomes -16.
int32_t sext16(uint32_t w) { return static_cast<int16_t>(w & 0xFFFFu); }
// Asked anew by each hook, so a change of margin takes effect without registering the sites again.
int margin() { return psx_ws_x_margin(); }
}  // namespace

// Has to run after any change to a site table. Otherwise the filter may deny a newly added
// address, and the interpreter flag may not reflect the tables.
void ws_interp_sites_refresh() {
    // The filter is cleared and refilled because one bit may stand for several addresses, so a
    // single site cannot be taken out.
    std::fill(ws_site_filter, ws_site_filter + 64, 0);
    // The automatic modes have no registered addresses, yet they need the interpreter to ask, so
    // they raise the flag by themselves.
    int any = ws_auto_cull_on_cfg || ws_auto_backdrop_on_cfg;
    for (const AddrList* l : k_lists) {
        any |= l->n > 0;
        for (int i = 0; i < l->n; ++i) ws_site_filter_add(l->a[i]);
    }
    for (int i = 0; i < ws_masked_reject_n; ++i) ws_site_filter_add(ws_masked_reject_sites[i].addr);
    for (int i = 0; i < ws_cull_keep_n; ++i) ws_site_filter_add(ws_cull_keep_sites[i].addr);
    for (int i = 0; i < ws_cull_scale_n; ++i) ws_site_filter_add(ws_cull_scale_sites[i].addr);
    for (int i = 0; i < ws_nclip_n; ++i) ws_site_filter_add(ws_nclip_sites[i].addr);
    for (int i = 0; i < ws_signed_bound_n; ++i) ws_site_filter_add(ws_signed_bound_addr[i]);
    for (int i = 0; i < ws_local_width_n; ++i) ws_site_filter_add(ws_local_width_sites[i]);
    for (int i = 0; i < ws_backdrop_n; ++i) ws_site_filter_add(ws_backdrop_sites[i]);
    any |= ws_masked_reject_n > 0 || ws_cull_keep_n > 0 || ws_cull_scale_n > 0 || ws_nclip_n > 0 ||
           ws_signed_bound_n > 0 || ws_local_width_n > 0 || ws_backdrop_n > 0;
    // The compound assignment makes this call even when the flag is already set.
    any |= ws_interp_cone_angle_sites();
    g_psx_ws_interp_sites = any ? 1 : 0;
}

extern "C" {

// ---- Setters ----

int gpu_ws_set_explicit_cull_sites(const uint32_t* bias, int bias_count, const uint32_t* slti, int slti_count,
                                   const uint32_t* range, int range_count) {
    ws_explicit_store(ws_explicit_bias_sites, bias, bias_count, "bias_sites");
    ws_explicit_store(ws_explicit_slti_sites, slti, slti_count, "slti_sites");
    // Only the count of the range list is returned; the counts kept for the other two lists are
    // dropped.
    return ws_explicit_store(ws_explicit_range_sites, range, range_count, "range_sites");
}

// Unlike ws_explicit_store, this caps without a message and keeps duplicates, so the returned
// value is the clamped input count. Duplicates do not disturb the bisection in list_has.
int gpu_ws_set_bias_lower_cull_sites(const uint32_t* list, int n) {
    n = list ? clamp_count(n, k_list_cap) : 0;
    AddrList& l = ws_explicit_bias_lower_sites;
    for (int i = 0; i < n; ++i) l.a[i] = list[i] & k_phys;
    std::sort(l.a, l.a + n);
    l.n = n;
    ws_interp_sites_refresh();
    return n;
}

int gpu_ws_set_slti_lower_cull_sites(const uint32_t* list, int n) {
    return ws_explicit_store(ws_explicit_slti_lower_sites, list, n, "slti_lower_sites");
}
int gpu_ws_set_negsub_cull_sites(const uint32_t* list, int n) {
    return ws_explicit_store(ws_explicit_negsub_sites, list, n, "negsub_sites");
}
int gpu_ws_set_vxrange_cull_sites(const uint32_t* list, int n) {
    return ws_explicit_store(ws_explicit_vxrange_sites, list, n, "vxrange_sites");
}
int gpu_ws_set_depth_cull_sites(const uint32_t* list, int n) {
    return ws_explicit_store(ws_explicit_depth_sites, list, n, "depth_sites");
}
int gpu_ws_set_plane_nx_sites(const uint32_t* list, int n) {
    return ws_explicit_store(ws_explicit_plane_nx_sites, list, n, "plane_nx_sites");
}
int gpu_ws_set_xclip_load_sites(const uint32_t* list, int n) {
    return ws_explicit_store(ws_explicit_xclip_load_sites, list, n, "xclip_load_sites");
}
int gpu_ws_set_branch_cull_sites(const uint32_t* bltz, int bltz_count, const uint32_t* bgez, int bgez_count,
                                 const uint32_t* keep, int keep_count) {
    ws_explicit_store(ws_explicit_bltz_sites, bltz, bltz_count, "bltz_sites");
    ws_explicit_store(ws_explicit_bgez_sites, bgez, bgez_count, "bgez_sites");
    // As with the explicit cull sites, the returned count covers the last list only.
    return ws_explicit_store(ws_explicit_branch_keep_sites, keep, keep_count, "branch_keep_sites");
}
// Returns the width in force rather than a site count; a width of 0 selects 320.
int gpu_ws_set_clip_edge_x_load_sites(const uint32_t* list, int n, int width) {
    ws_explicit_store(ws_explicit_clip_edge_x_load_sites, list, n, "clip_edge_x_load_sites");
    ws_clip_edge_width = width == 0 ? 320 : width;
    return ws_clip_edge_width;
}

void gpu_ws_set_masked_reject_sites(const uint32_t* addrs, const uint32_t* instrs, const uint32_t* masks, int count) {
    // Too many masked reject sites end the process, even when the lists are null, whereas the keep
    // and scale setters below clamp the count.
    if (count > 256) {
        std::fprintf(stderr, "quillomar: invalid masked reject site count %d\n", count);
        std::exit(EXIT_FAILURE);
    }
    // The upper limit was enforced above, so the clamp matters only for negative counts, which
    // clear the table like a null list.
    count = (addrs && instrs && masks) ? clamp_count(count, 256) : 0;
    for (int i = 0; i < count; ++i) ws_masked_reject_sites[i] = {addrs[i] & k_phys, instrs[i], masks[i]};
    ws_masked_reject_n = count;
    ws_interp_sites_refresh();
}

// A null list or a count of 0 or less clears the table, and entries past 256 are dropped silently.
void gpu_ws_set_cull_keep_sites(const uint32_t* addrs, const uint32_t* instrs, const uint32_t* keeps, int count) {
    count = (addrs && instrs && keeps) ? clamp_count(count, 256) : 0;
    for (int i = 0; i < count; ++i) ws_cull_keep_sites[i] = {addrs[i] & k_phys, instrs[i], keeps[i] != 0};
    ws_cull_keep_n = count;
    ws_interp_sites_refresh();
}

// Same count rules as the keep sites. Any nonzero operand selector means the second comparand, and
// half extents are stored unchecked because psx_ws_cull_scale ignores those of 0 or less.
void gpu_ws_set_cull_scale_sites(const uint32_t* addrs, const uint32_t* instrs, const uint32_t* operands,
                                 const int32_t* half_extents, int count) {
    count = (addrs && instrs && operands && half_extents) ? clamp_count(count, 256) : 0;
    for (int i = 0; i < count; ++i)
        ws_cull_scale_sites[i] = {addrs[i] & k_phys, instrs[i], operands[i] != 0, half_extents[i]};
    ws_cull_scale_n = count;
    ws_interp_sites_refresh();
}

// A plug-in call outside the limits is refused whole with one line on
// standard error; the sites registered before stay. Returns 1 when stored.
int psx_mod_set_native_wide_nclip_sites(const uint32_t* addrs, const uint32_t* instrs, int count) {
    if (count < 0 || count > 256 || (count > 0 && (!addrs || !instrs))) {
        std::fprintf(stderr, "quillomar: native-wide NCLIP sites refused: %d sites (0..256 with both lists)\n", count);
        return 0;
    }
    // All words are checked before the first one is stored, so a refusal cannot leave a
    // half-replaced table.
    for (int i = 0; i < count; ++i)
        if (!is_nclip_branch_word(instrs[i])) {
            std::fprintf(stderr,
                         "quillomar: native-wide NCLIP sites refused: site %d (0x%08X) holds 0x%08X, not BLTZ, BGEZ, "
                         "BLEZ or BGTZ\n",
                         i, addrs[i], instrs[i]);
            return 0;
        }
    for (int i = 0; i < count; ++i) {
        ws_nclip_sites[i] = {addrs[i] & k_phys, instrs[i]};
        // Registration clears the previous-sign marks, so
        // psx_mod_set_native_wide_nclip_previous_site has to be called after this and repeated for
        // each new list.
        ws_nclip_previous[i] = 0;
    }
    ws_nclip_n = count;
    ws_nclip_rescues = 0;
    ws_interp_sites_refresh();
    return 1;
}

// Marks a site that is already registered; both the address and the instruction word must match.
// Marking it twice has no further effect.
int psx_mod_set_native_wide_nclip_previous_site(uint32_t addr, uint32_t instr) {
    for (int i = 0; i < ws_nclip_n; ++i)
        if (ws_nclip_sites[i].addr == (addr & k_phys) && ws_nclip_sites[i].instr == instr) {
            ws_nclip_previous[i] = 1;
            return 1;
        }
    std::fprintf(stderr, "quillomar: native-wide NCLIP previous site 0x%08X (0x%08X) refused: not a registered site\n",
                 addr, instr);
    return 0;
}

void gpu_ws_set_signed_x_bound_sites(const uint32_t* addrs, const uint32_t* instrs, int count) {
    count = (addrs && instrs) ? clamp_count(count, 64) : 0;
    for (int i = 0; i < count; ++i) {
        ws_signed_bound_addr[i] = addrs[i] & k_phys;
        // The word is kept so that the lookup ignores the address when other code has been loaded
        // there.
        ws_signed_bound_expected[i] = instrs[i];
    }
    ws_signed_bound_n = count;
    ws_interp_sites_refresh();
}

// These sites carry no instruction word, so a match rests on the address alone.
void gpu_ws_set_local_viewport_width_sites(const uint32_t* addrs, int count) {
    count = addrs ? clamp_count(count, 16) : 0;
    for (int i = 0; i < count; ++i) ws_local_width_sites[i] = addrs[i] & k_phys;
    ws_local_width_n = count;
    ws_interp_sites_refresh();
}

void psx_ws_set_backdrop_sites(const uint32_t* addrs, int count) {
    count = addrs ? clamp_count(count, 16) : 0;
    for (int i = 0; i < count; ++i) ws_backdrop_sites[i] = addrs[i] & k_phys;
    ws_backdrop_n = count;
    ws_interp_sites_refresh();
}

// Widths and heights are replaced independently, and a null or empty list leaves the current
// values. No refresh is needed because immediates are not addresses.
void gpu_ws_set_cull_imms(const uint32_t* widths, int nw, const uint32_t* heights, int nh) {
    if (widths && nw > 0) {
        ws_cull_w_n = std::min(nw, 8);
        std::copy(widths, widths + ws_cull_w_n, ws_cull_w_imms);
    }
    if (heights && nh > 0) {
        ws_cull_h_n = std::min(nh, 8);
        std::copy(heights, heights + ws_cull_h_n, ws_cull_h_imms);
    }
}

uint32_t gpu_ws_native_wide_nclip_rescues(void) { return ws_nclip_rescues; }

// ---- Lookups ----

int psx_ws_is_cull_bias_site(u32 pc) { return list_has(ws_explicit_bias_sites, pc); }
int psx_ws_is_cull_bias_lower_site(u32 pc) { return list_has(ws_explicit_bias_lower_sites, pc); }
int psx_ws_is_cull_slti_site(u32 pc) { return list_has(ws_explicit_slti_sites, pc); }
int psx_ws_is_cull_slti_lower_site(u32 pc) { return list_has(ws_explicit_slti_lower_sites, pc); }
int psx_ws_is_cull_negsub_site(u32 pc) { return list_has(ws_explicit_negsub_sites, pc); }
int psx_ws_is_cull_vxrange_site(u32 pc) { return list_has(ws_explicit_vxrange_sites, pc); }
int psx_ws_is_cull_depth_site(u32 pc) { return list_has(ws_explicit_depth_sites, pc); }
int psx_ws_is_cull_range_site(u32 pc) { return list_has(ws_explicit_range_sites, pc); }
int psx_ws_is_cull_plane_nx_site(u32 pc) { return list_has(ws_explicit_plane_nx_sites, pc); }
int psx_ws_is_cull_xclip_load_site(u32 pc) { return list_has(ws_explicit_xclip_load_sites, pc); }
int psx_ws_is_cull_bltz_site(u32 pc) { return list_has(ws_explicit_bltz_sites, pc); }
int psx_ws_is_cull_bgez_site(u32 pc) { return list_has(ws_explicit_bgez_sites, pc); }
int psx_ws_is_cull_branch_keep_site(u32 pc) { return list_has(ws_explicit_branch_keep_sites, pc); }
int psx_ws_is_cull_clip_edge_x_load_site(u32 pc) { return list_has(ws_explicit_clip_edge_x_load_sites, pc); }
// With at most 16 entries, left in the caller's order, a linear search is used instead of
// list_has.
int psx_ws_is_local_viewport_width_site(u32 pc) {
    return ws_site_maybe(pc) && in_list(ws_local_width_sites, ws_local_width_n, pc & k_phys);
}
int psx_ws_is_backdrop_site(u32 pc) { return ws_site_maybe(pc) && in_list(ws_backdrop_sites, ws_backdrop_n, pc & k_phys); }
// Requires the executing word as well as the address, so an overlay with different code at that
// address does not match.
int psx_ws_is_signed_x_bound_site(u32 pc, u32 word) {
    if (!ws_site_maybe(pc)) return 0;
    const uint32_t p = pc & k_phys;
    for (int i = 0; i < ws_signed_bound_n; ++i)
        if (ws_signed_bound_addr[i] == p && ws_signed_bound_expected[i] == word) return 1;
    return 0;
}
// Compares all 32 bits, so a sign-extended negative immediate does not match the default widths;
// slt_against_width compares the low half only.
int psx_ws_is_cull_w_imm(s32 imm) { return in_list(ws_cull_w_imms, ws_cull_w_n, static_cast<uint32_t>(imm)); }
s32 psx_ws_clip_edge_width(void) { return ws_clip_edge_width; }
int psx_ws_auto_cull_on(void) { return ws_auto_cull_on_cfg; }

// ---- Value hooks ----

int psx_ws_cull_slti(s32 x, s32 bound) {
    const int m = margin();
    // The sum is taken in 64 bits so that a bound near the largest integer cannot wrap. With bound
    // 320 and margin 53, x = 372 still passes and 373 does not.
    return m > 0 ? static_cast<int64_t>(x) < static_cast<int64_t>(bound) + m : x < bound;
}
// Moves a left-hand bound outwards, hence the minus. With immediate 0 and margin 53, x = -53 is no
// longer below the bound but -54 is.
int psx_ws_cull_slti_lower(s32 x, s32 word) {
    const int32_t b = sext16(static_cast<uint32_t>(word));
    const int m = margin();
    return m > 0 ? static_cast<int64_t>(x) < static_cast<int64_t>(b) - m : x < b;
}
int psx_ws_cull_sltiu(u32 x, s32 bound) {
    const int m = std::max(margin(), 0);
    // One unsigned comparison tests both ends: shifting by m moves the left edge to 0, and the
    // bound grows by a margin per side. With bound 320 and margin 53, -53 gives 0 < 426, 372 gives
    // 425 and passes, and 373 fails; -54 wraps to a huge value and fails.
    return static_cast<uint32_t>(sext16(x) + m) < static_cast<uint32_t>(bound + 2 * m);
}
int psx_ws_cull_vxrange(u32 x, s32 word) {
    const int m = std::max(margin(), 0);
    const int32_t r = sext16(static_cast<uint32_t>(word));
    // The same two-sided test, done modulo 65536 for coordinates held in a halfword: 0xFFCB (-53)
    // plus 53 wraps to 0, while -54 becomes 65535 and fails.
    return ((x + static_cast<uint32_t>(m)) & 0xFFFFu) < static_cast<uint32_t>(r + 2 * m);
}
// The branch is taken only beyond the left margin: with margin 53, x = -53 stays and -54 is
// rejected. psx_ws_cull_bgez is the exact opposite.
int psx_ws_cull_bltz(s32 x) {
    const int m = margin();
    return m > 0 ? x < -m : x < 0;
}
int psx_ws_cull_bgez(s32 x) {
    const int m = margin();
    return m > 0 ? x >= -m : x >= 0;
}
int psx_ws_cull_bltz_hi(s32 x) {
    const int m = margin();
    // Here the coordinate sits in the upper half of the register, so the margin is scaled by
    // 65536: 53 becomes a threshold of -3473408.
    return m > 0 ? static_cast<int64_t>(x) < -static_cast<int64_t>(m) * 65536 : x < 0;
}
s32 psx_ws_cull_lui_hi(s32 imm) {
    const int m = margin();
    int32_t v = static_cast<int16_t>(imm);
    // Pushes the immediate away from zero on its own side and leaves 0 alone. With margin 53, 320
    // becomes 373, returned as 0x01750000.
    if (m > 0) v = v > 0 ? v + m : v < 0 ? v - m : 0;
    return static_cast<s32>(static_cast<uint32_t>(v & 0xFFFF) << 16);
}
s32 psx_ws_screen_x_bound(s32 v) {
    const int m = margin();
    if (m <= 0) return v;
    // A bound of 0 has no side to widen towards, so it stays.
    return v < 0 ? v - m : v > 0 ? v + m : 0;
}
s32 psx_ws_player_x_bound(s32 v) {
    const int m = margin();
    if (m <= 0) return v;
    // Scales in proportion to a picture 320 wide instead of adding the margin: with margin 53, 160
    // becomes 426 * 160 / 320 = 213.
    return static_cast<s32>(static_cast<uint32_t>((320 + 2 * static_cast<int64_t>(m)) * v / 320));
}
// Only values exactly on an edge move: 0 goes to -m and width to width + m. A coordinate inside
// the picture is a real position and stays.
s32 psx_ws_clip_edge_x(s32 v, s32 width) {
    const int m = margin();
    if (m <= 0) return v;
    if (v == 0) return -m;
    if (v == width) return width + m;
    return v;
}
// The largest signed value makes an upper bound that no 32-bit coordinate can exceed.
s32 psx_ws_xclip_bound(s32 v) { return margin() > 0 ? 0x7FFFFFFF : v; }

namespace {
// v * num / den rounded to nearest, halves away from zero.
s32 scale_round(int64_t v, int64_t num, int64_t den) {
    // den must be positive, since the half added for rounding takes its sign from the product
    // alone.
    const int64_t p = v * num;
    const int64_t q = (p >= 0 ? p + den / 2 : p - den / 2) / den;
    return static_cast<s32>(q);
}
}  // namespace

s32 psx_ws_depth_bound(s32 v) {
    if (margin() <= 0 || ws_cfg_den <= 0) return v;
    // Multiplies by the configured aspect relative to 4:3. For 16:9 that is 48 / 36, so 3000
    // becomes 4000.
    return scale_round(v, static_cast<int64_t>(ws_cfg_num) * 3, static_cast<int64_t>(ws_cfg_den) * 4);
}
// The inverse of the depth scaling: at 16:9 the normal's x component shrinks by 36 / 48, so 4096
// becomes 3072.
s32 psx_ws_plane_nx(s32 v) {
    if (margin() <= 0) return v;
    int half = 0, full = 0;
    // With a local viewport the ratio comes from its own layout, and the quotient is truncated
    // rather than rounded.
    if (ws_local_viewport_layout(nullptr, &half, &full, nullptr))
        return full <= 0 ? v : static_cast<s32>(static_cast<int64_t>(v) * half / full);
    if (ws_cfg_num <= 0) return v;
    return scale_round(v, static_cast<int64_t>(ws_cfg_den) * 4, static_cast<int64_t>(ws_cfg_num) * 3);
}
s32 psx_ws_cull_scale(s32 v, s32 half) {
    const int m = margin();
    if (m <= 0 || half <= 0) return v;
    // Grows a value as its half extent grows: with half 160 and margin 53, 160 becomes 213. The
    // product is taken in 64 bits and then saturated, so an overflow cannot change the sign.
    const int64_t r = static_cast<int64_t>(v) * (static_cast<int64_t>(half) + m) / half;
    return static_cast<s32>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}
int psx_ws_cull_keep_result(int result, int keep) { return margin() > 0 ? keep != 0 : result; }
// With a margin only the masked bits can reject: value 1 with mask 4 rejects in the normal picture
// but not in the wide one.
int psx_ws_masked_reject(u32 value, u32 mask) { return margin() > 0 ? (value & mask) != 0 : value != 0; }

s32 psx_ws_local_viewport_width(s32 w) {
    if (ws_mode != 1 || !ws_local_viewport_cfg || !ws_vertical_split_active()) return w;
    // Only a viewport of exactly half the display width is changed, so other widths read at the
    // same site pass through.
    if (w <= 0 || 2 * w != ws_disp_w()) return w;
    const int64_t n = static_cast<int64_t>(w) * ws_xden;
    // Rounds up so that the widened area does not fall a pixel short: with ratio 3/4, 160 gives
    // (640 + 2) / 3 = 214.
    return static_cast<s32>((n + ws_xnum - 1) / ws_xnum);
}

// ---- Site-keyed forms ----

int psx_ws_cull_keep_site(u32 pc, u32 word, u32 result, u32* out) {
    if (!ws_site_maybe(pc)) return 0;
    const uint32_t p = pc & k_phys;
    for (int i = 0; i < ws_cull_keep_n; ++i)
        if (ws_cull_keep_sites[i].addr == p && ws_cull_keep_sites[i].instr == word) {
            // The return value says that the site matched, not that the result changed: without a
            // margin the original result is passed on. On no match, out is left unwritten.
            if (out) *out = margin() > 0 ? static_cast<u32>(ws_cull_keep_sites[i].keep) : result;
            return 1;
        }
    return 0;
}

// Scales one comparand and then performs the comparison itself, so the caller has to use out in
// place of the instruction's own result. A match returns 1 even without a margin, when both
// operands are compared unscaled.
int psx_ws_cull_scale_site(u32 pc, u32 word, u32 a, u32 b, u32* out) {
    if (!ws_site_maybe(pc)) return 0;
    const uint32_t p = pc & k_phys;
    for (int i = 0; i < ws_cull_scale_n; ++i) {
        const CullScaleSite& s = ws_cull_scale_sites[i];
        if (s.addr != p || s.instr != word) continue;
        if (s.operand == 0)
            a = static_cast<u32>(psx_ws_cull_scale(static_cast<s32>(a), s.half_extent));
        else
            b = static_cast<u32>(psx_ws_cull_scale(static_cast<s32>(b), s.half_extent));
        // Function code 0x2A is SLT, compared signed; any other registered word is compared
        // unsigned.
        const bool slt = (word & 63u) == 0x2A;
        if (out) *out = slt ? static_cast<s32>(a) < static_cast<s32>(b) : a < b;
        return 1;
    }
    return 0;
}

// The interpreter's own decision passes through when nothing matches. At a registered site taken
// is ignored and the decision is made again from rs_value, even without a margin.
int psx_ws_masked_reject_site(u32 pc, u32 word, u32 rs_value, int taken) {
    if (!ws_site_maybe(pc)) return taken;
    const uint32_t p = pc & k_phys;
    for (int i = 0; i < ws_masked_reject_n; ++i)
        if (ws_masked_reject_sites[i].addr == p && ws_masked_reject_sites[i].instr == word)
            return psx_ws_masked_reject(rs_value, ws_masked_reject_sites[i].mask);
    return taken;
}

int psx_ws_nclip_branch(u32 pc, u32 word, u32 rs_value, int taken) {
    if (!ws_site_maybe(pc)) return taken;
    const uint32_t p = pc & k_phys;
    for (int i = 0; i < ws_nclip_n; ++i) {
        if (ws_nclip_sites[i].addr != p || ws_nclip_sites[i].instr != word) continue;
        if (!gpu_ws_precise_nclip_enabled()) return taken;  // also needs M > 0
        s32 s = 0;
        const int have = ws_nclip_previous[i] ? gte_nclip_native_wide_previous_sign(static_cast<s32>(rs_value), &s)
                                              : gte_nclip_native_wide_sign(static_cast<s32>(rs_value), &s);
        // No sign could be supplied for this value, so the guest's own decision stands.
        if (!have) return taken;
        const uint32_t op = word >> 26;
        int d;
        // Repeats the branch condition on the supplied sign: opcode 7 is BGTZ, 6 is BLEZ, and for
        // opcode 1 bit 16 separates BGEZ from BLTZ.
        if (op == 7)
            d = s > 0;
        else if (op == 6)
            d = s <= 0;
        else
            d = (word & (1u << 16)) ? s >= 0 : s < 0;
        // Only a reversed decision counts as a rescue. For BLEZ with a register value of 0 and a
        // supplied sign of 1, taken was 1 and d is 0, so the branch is not taken and the counter
        // rises.
        if (d != (taken != 0)) {
            ++ws_nclip_rescues;
            return d;
        }
        return taken;
    }
    return taken;
}

// ---- Automatic cull recognition ----

int psx_ws_func_has_screen_cull(const u32* words, u32 count) {
    // The signed cast also refuses counts above 0x7FFFFFFF.
    if (!words || static_cast<int32_t>(count) <= 0) return 0;
    bool width = false, height = false;
    // Both a width and a height comparison must occur, in either order; one alone is too common to
    // identify a screen cull. The scan stops once both are found.
    for (u32 i = 0; i < count && !(width && height); ++i) {
        const uint32_t w = words[i];
        if (!slt_imm_kind(w)) continue;
        const uint32_t imm = w & 0xFFFFu;
        // Width is tried first, so an immediate present in both lists counts as width only.
        if (in_list(ws_cull_w_imms, ws_cull_w_n, imm))
            width = true;
        else if (in_list(ws_cull_h_imms, ws_cull_h_n, imm))
            height = true;
    }
    return width && height;
}

// Tells whether the BLTZ at index n is the left half of a screen test, judged by the instructions
// around it. Looking ahead is bounded by count and looking back by n.
int psx_ws_cull_bltz_at(const u32* words, u32 count, u32 n) {
    if (!words || n >= count) return 0;
    const uint32_t w = words[n];
    // The mask keeps the opcode and the rt field, so only BLTZ passes, with any register and
    // offset.
    if ((w & 0xFC1F0000u) != 0x04000000u) return 0;
    // The short form: the word after the branch, its delay slot, compares against a screen width.
    if (n + 1 < count && slt_against_width(words[n + 1])) return 1;
    if (n == 0) return 0;
    const uint32_t addu = words[n - 1];
    // The long form starts with an ADDU whose destination is the register the branch tests, as in
    // centre + half extent < 0.
    if ((addu & 0xFC00003Fu) != 0x21u || ((addu >> 11) & 31u) != ((w >> 21) & 31u)) return 0;
    for (u32 k = n + 1; k <= n + 3 && k < count; ++k) {
        const uint32_t sub = words[k];
        // The matching SUBU must have the same two source registers, giving centre - half extent.
        // Other instructions may stand between, as the search covers three words.
        if ((sub & 0xFC00003Fu) != 0x23u || (sub >> 16) != (addu >> 16)) continue;
        // The width comparison has to follow within two words of the SUBU. A full match is ADDU
        // r,c,h; BLTZ r; SUBU l,c,h; SLTI t,l,320.
        for (u32 j = k + 1; j <= k + 2 && j < count; ++j)
            if (slt_against_width(words[j])) return 1;
    }
    return 0;
}

}  // extern "C"
