// Widescreen code sites the interpreter recognises in the guest code (cull
// sites, clip-edge loads, backdrop sites) and the draw-distance clamp. Site
// analyses read at most about 1 KB of RAM around the PC and are cached per PC,
// code generation and instruction word.
#include "runtime/dispatch/code_sites.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/services/interp_services.h"
#include "runtime/memory/memory.h"

extern "C" {
// Decides whether a guest instruction address belongs to a widescreen or draw-distance site and
// adjusts the register value there. The cull and backdrop tests copy a window of RAM around the
// address, analyse it and keep the answer in a direct-mapped cache until the code generation or
// the instruction word changes. The backdrop test leaves its window in s_bd_words, which the two
// backward data-flow walkers read, so they work on the window loaded last. The draw-distance clamp
// analyses nothing: it searches a sorted table handed in by the caller.
int g_ws_bd_from_interp = 0;
u32 g_ws_backdrop_lo = 0, g_ws_backdrop_hi = 0;
int g_psx_draw_distance_clamp = 0;
int g_psx_draw_distance_clamp_live = 0;
}

namespace {

// The word vouches only for the instruction at pc itself. A change elsewhere in the analysed
// window is noticed through gen, so both belong to the key.
struct SiteCacheEntry {
    u32 pc, gen, word;
    u8 result;  // cull tests: the answer; backdrop: the kind
    u8 pad;
    s16 param;  // backdrop parameter
};
static_assert(sizeof(SiteCacheEntry) == 16, "site cache entries are 16 bytes");

// Masking wraps the address into RAM and clears the low two bits, so the read starts on a word
// boundary.
inline u32 ram_word(u32 phys) {
    u32 w;
    std::memcpy(&w, g_psx_ram + (phys & g_psx_ram_mask & ~3u), 4);
    return w;
}

// Copies the words of [p - before, p + after) clipped to RAM; returns the
// count and the window's first address.
u32 copy_window(u32 p, u32 before, u32 after, u32* words, u32 cap, u32* start) {
    // Near the bottom of RAM the window is cut, not wrapped: p = 0x40 with before = 512 starts at
    // 0, so p is word 16 instead of word 128. Callers must compute indices from the returned
    // start.
    const u32 lo = p > before ? (p - before) & ~3u : 0;
    u32 hi = p + after;
    if (hi > g_psx_ram_size) hi = g_psx_ram_size;
    u32 n = 0;
    for (u32 a = lo; a < hi && n < cap; a += 4) words[n++] = ram_word(a);
    *start = lo;
    return n;
}

// On a miss the returned slot may hold another address's answer, which the caller overwrites after
// its analysis.
SiteCacheEntry* cache_probe(SiteCacheEntry* cache, u32 pc, u32 word, bool* hit) {
    // The slot is the word address modulo 8192, so 0x80010000 and 0x80018000 share one and evict
    // each other.
    SiteCacheEntry* e = &cache[(pc >> 2) & 0x1FFFu];
    *hit = e->pc == pc && e->gen == g_dirty_ram_code_gen && e->word == word;
    return e;
}

// --- Instruction fields ------------------------------------------------------
inline u32 op_of(u32 w) { return w >> 26; }
inline u32 rs_of(u32 w) { return (w >> 21) & 31u; }
inline u32 rt_of(u32 w) { return (w >> 16) & 31u; }
inline u32 rd_of(u32 w) { return (w >> 11) & 31u; }
inline u32 fn_of(u32 w) { return w & 63u; }
// Sign-extends the low halfword: 0xFFFC becomes -4.
inline s32 simm(u32 w) { return (s32)(s16)(w & 0xFFFFu); }
inline bool is_j(u32 w) { return op_of(w) == 2; }
inline bool is_jal(u32 w) { return op_of(w) == 3; }
inline bool is_jr(u32 w) { return op_of(w) == 0 && fn_of(w) == 8; }
inline bool is_jalr(u32 w) { return op_of(w) == 0 && fn_of(w) == 9; }
// Opcode 1 is the BLTZ/BGEZ family; 4 to 7 are BEQ, BNE, BLEZ and BGTZ.
inline bool is_cond_branch(u32 w) { return op_of(w) == 1 || (op_of(w) >= 4 && op_of(w) <= 7); }
inline bool is_transfer(u32 w) { return is_cond_branch(w) || is_j(w) || is_jal(w) || is_jr(w) || is_jalr(w); }
inline bool is_move(u32 w) {  // ADDU or OR with one operand r0
    return op_of(w) == 0 && (fn_of(w) == 0x21 || fn_of(w) == 0x25) && (rs_of(w) == 0 || rt_of(w) == 0);
}
inline u32 move_src(u32 w) { return rs_of(w) == 0 ? rt_of(w) : rs_of(w); }

// Register the instruction writes, or 32 when none.
u32 dest_of(u32 w) {
    const u32 op = op_of(w);
    // Immediate operations and loads name their target in rt, register forms in rd. A NOP is an
    // SLL into r0 and so reports 0, a register the walkers never search for.
    if (op >= 8 && op <= 15) return rt_of(w);
    if (op >= 0x20 && op <= 0x26) return rt_of(w);
    if ((op == 0x10 || op == 0x12) && (rs_of(w) == 0 || rs_of(w) == 2)) return rt_of(w);
    if (op == 3) return 31;
    if (op == 0) {
        const u32 fn = fn_of(w);
        if (fn == 0x10 || fn == 0x12 || fn <= 0x07 || fn == 0x09 || (fn >= 0x20 && fn <= 0x2B)) return rd_of(w);
    }
    // 32 is no register number, so stores, branches and JR can never match a wanted register.
    return 32;
}

// --- Backdrop scan window (shared with the data-flow tests) -------------------
u32 s_bd_words[258];
// A window that is not cut at an end of RAM has 257 words: 128 before the pc, its own, and 128
// after.
u32 s_bd_count = 0;

// The J-join of the backward walks: at index i whose predecessor is a J, the
// walk continues at the delay slot of the one branch that lands after i.
// Returns false when no single branch does.
bool j_join(u32& i, u32 floor) {
    // Nothing falls through a J, so the path to i + 1 must come from a branch. With the J at word
    // 10 and i = 11, a branch at word 5 with offset 6 lands on 5 + 1 + 6 = 12, and the walk
    // resumes at its delay slot, word 6.
    const u32 after = i + 1;
    int found = -1, matches = 0;
    for (u32 b = i; b-- > floor + 1;) {
        const u32 w = s_bd_words[b];
        if (!(op_of(w) == 1 || (op_of(w) >= 4 && op_of(w) <= 7))) continue;
        if ((s64)b + 1 + simm(w) == (s64)after) {
            found = (int)b;
            ++matches;
        }
    }
    // Two branches landing there would mean two possible register histories, so the walk gives up.
    if (matches != 1) return false;
    i = (u32)found + 1;
    return true;
}

}  // namespace

extern "C" {

// The answer describes the window as a whole, since the port function is not told where pc lies in
// it.
bool ws_cull_site(u32 pc) {
    static SiteCacheEntry cache[8192];
    static u32 words[257];
    const u32 p = pc & 0x1FFFFFFFu;
    if (p >= g_psx_ram_size) return false;
    const u32 word = ram_word(p);
    bool hit;
    SiteCacheEntry* e = cache_probe(cache, pc, word, &hit);
    if (hit) return e->result != 0;
    u32 start;
    const u32 n = copy_window(p, 512, 512, words, 257, &start);
    const bool r = ws_port_func_has_screen_cull(words, n) != 0;
    *e = {pc, g_dirty_ram_code_gen, word, (u8)r, 0, 0};
    return r;
}

// Also tests one position: (p - start) / 4 is the index of pc in the window, 128 unless the low
// end was cut. The separate cache is needed because this test and ws_cull_site can disagree about
// the same pc.
bool ws_cull_bltz_site(u32 pc) {
    static SiteCacheEntry cache[8192];
    static u32 words[257];
    const u32 p = pc & 0x1FFFFFFFu;
    if (p >= g_psx_ram_size) return false;
    const u32 word = ram_word(p);
    bool hit;
    SiteCacheEntry* e = cache_probe(cache, pc, word, &hit);
    if (hit) return e->result != 0;
    u32 start;
    const u32 n = copy_window(p, 512, 512, words, 257, &start);
    const bool r = ws_port_func_has_screen_cull(words, n) && ws_port_cull_bltz_at(words, n, (p - start) / 4);
    *e = {pc, g_dirty_ram_code_gen, word, (u8)r, 0, 0};
    return r;
}

// At an address that is not a clip-edge site the loaded value comes back unchanged.
u32 ws_clip_edge_load(u32 pc, u32 value) {
    if (!ws_port_is_cull_clip_edge_x_load_site(pc)) return value;
    return (u32)ws_port_clip_edge_x((s32)value, ws_port_clip_edge_width());
}

// Walks back from the word before index to the last write of reg and evaluates it if it is built
// from LUI, ORI, ADDIU and moves: LUI 0x6666 then ORI 0x6667 gives 0x66666667. out may be null and
// is written only on success. depth limits both recursion and J joins, and the word at floor is
// not examined.
bool psx_ws_bd_constant(u32 index, u32 floor, u32 reg, u32 depth, u32* out) {
    if (reg == 0) {
        if (out) *out = 0;
        return true;
    }
    if (depth == 0 || index > s_bd_count) return false;
    u32 i = index;
    while (i-- > 0) {
        if (i <= floor) return false;
        if (i >= 1 && is_j(s_bd_words[i - 1])) {
            if (!j_join(i, floor) || --depth == 0) return false;
        }
        const u32 w = s_bd_words[i];
        if (is_jal(w) || is_jalr(w)) {
            // The MIPS calling convention preserves registers 16 to 23 across calls; the search
            // for another register cannot see past one.
            if (reg < 16 || reg > 23) return false;
            continue;
        }
        if (dest_of(w) != reg) continue;
        const u32 op = op_of(w);
        u32 c;
        if (op == 0x0F) {
            if (out) *out = (w & 0xFFFFu) << 16;
            return true;
        }
        if (op == 0x0D) {
            if (!psx_ws_bd_constant(i, floor, rs_of(w), depth - 1, &c)) return false;
            if (out) *out = c | (w & 0xFFFFu);
            return true;
        }
        if (op == 0x09) {
            if (!psx_ws_bd_constant(i, floor, rs_of(w), depth - 1, &c)) return false;
            if (out) *out = c + (u32)simm(w);
            return true;
        }
        if (is_move(w)) return psx_ws_bd_constant(i, floor, move_src(w), depth - 1, out);
        // The latest write decides. If it is some other operation the value is unknown, and an
        // older write must not be used instead.
        return false;
    }
    return false;
}

// Follows reg back through additions, subtractions and moves to a halfword load from 0x1F800176.
// It answers only yes or no, so offsets added on the way are not reported.
bool psx_ws_bd_camera(u32 index, u32 floor, u32 reg, u32 depth) {
    if (reg == 0 || depth == 0 || index > s_bd_count) return false;
    u32 i = index;
    while (i-- > 0) {
        if (i <= floor) return false;
        if (i >= 1 && is_j(s_bd_words[i - 1])) {
            if (!j_join(i, floor) || --depth == 0) return false;
        }
        const u32 w = s_bd_words[i];
        if (is_jal(w) || is_jalr(w)) {
            if (reg < 16 || reg > 23) return false;
            continue;
        }
        if (dest_of(w) != reg) continue;
        const u32 op = op_of(w);
        if (op == 0x21 || op == 0x25) {  // LH, LHU
            u32 c;
            // The base must itself resolve to a constant: LUI 0x1F80 plus a load offset of 0x176
            // gives the address.
            return psx_ws_bd_constant(i, floor, rs_of(w), 4, &c) && c + (u32)simm(w) == 0x1F800176u;
        }
        if (op == 0x08 || op == 0x09) return psx_ws_bd_camera(i, floor, rs_of(w), depth - 1);
        if (op == 0) {
            const u32 fn = fn_of(w);
            const bool addu = fn == 0x21, subu = fn == 0x23, or_move = fn == 0x25 && (rs_of(w) == 0 || rt_of(w) == 0);
            if (addu || subu || or_move) {
                if (psx_ws_bd_camera(i, floor, rs_of(w), depth - 1)) return true;
                // In a SUBU only the left operand counts, because the right one enters with its
                // sign reversed. In a move the r0 side fails at once and the other side decides.
                return !subu && psx_ws_bd_camera(i, floor, rt_of(w), depth - 1);
            }
        }
        return false;
    }
    return false;
}

// Collects the sites of the whole window, then reports the one at pc: 0 for none, 1 for the use
// with the smaller offset, 2 for the larger.
u32 ws_backdrop_site_kind(u32 pc, u32 word, s32* param) {
    static SiteCacheEntry cache[8192];
    const u32 p = pc & 0x1FFFFFFFu;
    *param = 0;
    if (p >= g_psx_ram_size) return 0;
    bool hit;
    SiteCacheEntry* e = cache_probe(cache, pc, word, &hit);
    if (hit) {
        *param = e->param;
        return e->result;
    }
    u32 start;
    // The shared window must be loaded before the walkers run, as their indices refer to it.
    s_bd_count = copy_window(p, 0x200, 0x204, s_bd_words, 258, &start);
    const u32 n = s_bd_count;
    struct Site {
        u32 pc, kind;
        s32 param;
    } sites[32];
    u32 count = 0;
    // Several multiplications can lead to the same address; the first one found keeps it, and
    // sites beyond 32 are dropped.
    auto add_site = [&](u32 at, u32 kind, s32 prm) {
        for (u32 s = 0; s < count; ++s)
            if (sites[s].pc == at) return;
        if (count < 32) sites[count++] = {at, kind, prm};
    };
    for (u32 i = 0; i < n; ++i) {
        const u32 w = s_bd_words[i];
        if (op_of(w) != 0 || fn_of(w) != 0x18 || rs_of(w) == rt_of(w)) continue;
        // Limits the walks to the 47 words before the MULT, as the floor word itself is excluded.
        const u32 fl = i > 48 ? i - 48 : 0;
        bool found = false;
        // Either operand of the MULT may hold the constant, so both orders are tried.
        const u32 regs[2][2] = {{rs_of(w), rt_of(w)}, {rt_of(w), rs_of(w)}};
        for (const auto& pair : regs) {
            u32 c;
            // The constant is 2^37 / 80 rounded up, so the high word shifted right by 5 divides by
            // 80: 800 gives a high word of 320 and a quotient of 10.
            if (psx_ws_bd_constant(i, fl, pair[0], 4, &c) && c == 0x66666667u && psx_ws_bd_camera(i, fl, pair[1], 8)) {
                found = true;
                break;
            }
        }
        if (!found) continue;
        // The quotient: MFHI, then SRA by 5 of the high register.
        u32 hi_reg = 32, q = 32, j = i + 1;
        for (; j < n && j <= i + 16; ++j) {
            const u32 wj = s_bd_words[j];
            if (is_transfer(wj)) break;
            if (op_of(wj) == 0 && fn_of(wj) == 0x10) hi_reg = rd_of(wj);
            if (op_of(wj) == 0 && fn_of(wj) == 0x03 && ((wj >> 6) & 31u) == 5 && rt_of(wj) == hi_reg && hi_reg != 32) {
                q = rd_of(wj);
                break;
            }
        }
        if (q == 32) continue;
        // Uses of the quotient.
        u32 end = j + 1 + 8;
        u32 dest1 = 32, pc1 = 0, pc2 = 0;
        s32 d1 = 0, d2 = 0;
        bool have1 = false, have2 = false, abandon = false, stop_next = false;
        for (u32 k = j + 1; k < n && k < end; ++k) {
            const u32 wk = s_bd_words[k];
            if (is_jal(wk) || is_cond_branch(wk) || is_jr(wk) || is_jalr(wk)) break;
            // The word after a J still executes as its delay slot, so the scan handles that word
            // and then stops.
            const bool last = stop_next;
            if (is_j(wk)) stop_next = true;
            const u32 op = op_of(wk);
            const bool move = is_move(wk);
            const bool imm_use = (op == 0x08 || op == 0x09) && rs_of(wk) == q;
            if (move && move_src(wk) == q && rd_of(wk) == q) break;  // move of q into q
            // The skipped sign-fix sequence before the first use.
            if (!have1 && move && move_src(wk) == q && k + 7 <= n && n - k >= 8) {
                // Expected from k: the move of q to rd, one word that is not compared, SLL of q by
                // 16, BGEZ on q, ADDIU from rd into q, a clear of rd, and the same ADDIU again.
                const u32 rd = rd_of(wk);
                const u32 w2 = s_bd_words[k + 2], w3 = s_bd_words[k + 3], w4 = s_bd_words[k + 4],
                          w5 = s_bd_words[k + 5], w6 = s_bd_words[k + 6];
                const bool sll = w2 == ((q << 16) | (q << 11) | (16u << 6));
                // Offset 3 counts from k + 4, so a taken BGEZ lands on k + 7; the clear and the
                // second ADDIU run only when bit 15 of the unshifted q was set.
                const bool bgez = w3 == ((1u << 26) | (q << 21) | (1u << 16) | 3u);
                const bool addiu = op_of(w4) == 0x09 && rs_of(w4) == rd && rt_of(w4) == q;
                const bool clear = w5 == ((rd << 11) | 0x21u);
                if (sll && bgez && addiu && clear && w6 == w4) {
                    // With the loop's own increment the scan resumes at k + 7, and the new end
                    // allows eight words from there.
                    end = k + 15;
                    k += 6;
                    continue;
                }
            }
            u32 dest = 32;
            s32 delta = 0;
            if (move && move_src(wk) == q) {
                dest = rd_of(wk);
            } else if (imm_use) {
                dest = rt_of(wk);
                delta = simm(wk);
            }
            if (dest != 32) {
                if (!have1) {
                    // Writing the sum back into q loses the quotient before a use was recorded, so
                    // this MULT yields no sites.
                    if (imm_use && dest == q) {
                        abandon = true;
                        break;
                    }
                    have1 = true;
                    dest1 = dest;
                    d1 = delta;
                    pc1 = start + 4 * k;
                } else if (dest != dest1) {
                    have2 = true;
                    d2 = delta;
                    pc2 = start + 4 * k;
                    break;
                } else if (imm_use) {
                    break;
                }
                if (last) break;
                continue;
            }
            if (op == 0 && ((fn_of(wk) == 0x21 && rs_of(wk) != 0 && rt_of(wk) != 0) || fn_of(wk) == 0x23) &&
                (rs_of(wk) == q || rt_of(wk) == q)) {
                if (have1) break;
                // Before the first use, a sum or difference involving q becomes the value to
                // follow.
                q = rd_of(wk);
                if (last) break;
                continue;
            }
            const u32 wd = dest_of(wk);
            // Once q or the first target is overwritten, later words no longer speak of the same
            // quotient.
            if ((op == 0 || (op >= 8 && op <= 15)) && wd != 32 && (wd == q || (have1 && wd == dest1))) break;
            if (last) break;
        }
        if (abandon || !have1 || !have2 || d1 == d2) continue;
        // A move (offset 0) followed by an ADDIU of 5 gives a distance of 5; the move becomes kind
        // 1 and the ADDIU kind 2. Equal offsets were rejected above because neither end would be
        // the lower.
        const s32 prm = d1 > d2 ? d1 - d2 : d2 - d1;
        add_site(pc1, d1 < d2 ? 1u : 2u, prm);
        add_site(pc2, d2 < d1 ? 1u : 2u, prm);
    }
    u32 kind = 0;
    s32 prm = 0;
    for (u32 s = 0; s < count; ++s)
        if (sites[s].pc == p) {
            kind = sites[s].kind;
            prm = sites[s].param;
        }
    *e = {pc, g_dirty_ram_code_gen, word, (u8)kind, 0, (s16)prm};
    *param = prm;
    return kind;
}

// True means the instruction has been carried out here, destination included; false means no
// register was written.
bool ws_backdrop_apply(CPUState* ctx, u32 pc, u32 word) {
    s32 prm;
    const u32 kind = ws_backdrop_site_kind(pc, word, &prm);
    if (kind == 0) return false;
    const u32 op = op_of(word);
    const bool imm_form = op == 0x08 || op == 0x09;
    u32 operand;
    if (imm_form)
        operand = ctx->gpr[rs_of(word)] + (u32)simm(word);
    else
        operand = rt_of(word) != 0 ? ctx->gpr[rt_of(word)] : ctx->gpr[rs_of(word)];
    g_ws_bd_from_interp = 1;
    const u32 dest = imm_form ? rt_of(word) : rd_of(word);
    const u32 result = ws_port_backdrop_value(operand, kind == 2, prm);
    ctx->gpr[dest] = result;
    // The destination may have been r0, which has to read as zero again.
    ctx->gpr[0] = 0;
    const s32 r23 = (s32)(s16)(ctx->gpr[23] & 0xFFFFu);
    ws_port_backdrop_ring_note(pc, kind, prm, operand, result, r23, (s32)(s16)ctx->read16(0x1F800176u),
                               ctx->read8(ctx->gpr[16] + 3) & 0xFFu, ctx->gpr[20], ctx->gpr[16]);
    // With r20 = 0x80100000, r23 = 2 and 0x1200 stored at 0x80100008, the upper bound becomes
    // 0x80100000 + 0x400 + 0x1200 = 0x80101600. Outside 1 to 256 the previous bounds stay.
    if (r23 >= 1 && r23 <= 256) {
        g_ws_backdrop_lo = ctx->gpr[20];
        g_ws_backdrop_hi = ctx->gpr[20] + 0x400u + ctx->read32(ctx->gpr[20] + 4u * (u32)r23);
    }
    return true;
}

// --- Draw-distance clamp ---------------------------------------------------------

namespace {
PsxDrawDistanceSite s_sites[256];
u32 s_site_count = 0;
// Must run after a change to the switch or to the table, because the apply function tests only
// this combined flag before searching.
void recompute_live() { g_psx_draw_distance_clamp_live = g_psx_draw_distance_clamp && s_site_count > 0; }
}  // namespace

// Compares instead of subtracting, since the difference of two u32 values may not fit an int.
int site_cmp(const void* a, const void* b) {
    const u32 x = static_cast<const PsxDrawDistanceSite*>(a)->pc, y = static_cast<const PsxDrawDistanceSite*>(b)->pc;
    return x < y ? -1 : x > y ? 1 : 0;
}

// Replaces the whole table and returns the number stored; a null list or a count of zero or less
// empties it.
int psx_draw_distance_set_clamp_sites(const PsxDrawDistanceSite* sites, int count) {
    if (!sites || count <= 0) {
        s_site_count = 0;
        recompute_live();
        return 0;
    }
    // The cut comes before the sort, so the first 256 in the caller's order survive, not the
    // lowest addresses.
    if (count > 256) {
        std::fprintf(stderr, "quillomar: [[draw_distance.clamp]] lists %d sites; keeping the first %d\n", count, 256);
        count = 256;
    }
    for (int i = 0; i < count; ++i) {
        s_sites[i] = sites[i];
        // The lookup strips the same segment bits, so a site listed as 0x80012340 also matches
        // 0xA0012340.
        s_sites[i].pc &= 0x1FFFFFFFu;
    }
    // The binary search needs ascending masked addresses, so sorting has to follow the masking.
    std::qsort(s_sites, (size_t)count, sizeof s_sites[0], site_cmp);
    s_site_count = (u32)count;
    recompute_live();
    return count;
}

u32 psx_draw_distance_clamp_site_count(void) { return s_site_count; }

// The word must match too, so a site stays inert while other code occupies its address. The result
// points into the table, whose contents the next psx_draw_distance_set_clamp_sites call may
// replace.
const PsxDrawDistanceSite* psx_draw_distance_clamp_find(u32 pc, u32 word) {
    const u32 p = pc & 0x1FFFFFFFu;
    u32 lo = 0, hi = s_site_count;
    // Ends at the first entry not below p, which can be one past the last, hence the bound test
    // afterwards.
    while (lo < hi) {
        const u32 mid = (lo + hi) / 2;
        if (s_sites[mid].pc < p)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < s_site_count && s_sites[lo].pc == p && s_sites[lo].word == word) return &s_sites[lo];
    return nullptr;
}

void psx_mod_set_draw_distance_clamp(int enabled) {
    g_psx_draw_distance_clamp = enabled != 0;
    recompute_live();
}

bool psx_mod_draw_distance_clamp_enabled(void) { return g_psx_draw_distance_clamp != 0; }

void psx_draw_distance_clamp_apply(CPUState* ctx, u32 pc, u32 word) {
    if (!g_psx_draw_distance_clamp_live) return;
    const PsxDrawDistanceSite* s = psx_draw_distance_clamp_find(pc, word);
    // reg indexes gpr, so a table entry above 31 must be turned away before the access.
    if (!s || s->reg > 31 || !psx_game_address_in_text(pc)) return;
    // Only an upper limit: with max 4096, a register holding 6000 becomes 4096 and one holding 300
    // stays.
    if ((s32)ctx->gpr[s->reg] > s->max) ctx->gpr[s->reg] = (u32)s->max;
    ctx->gpr[0] = 0;
}

}  // extern "C"
