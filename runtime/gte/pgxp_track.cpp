// Precise-geometry value tracking: the shadows follow guest words through
// loads, stores, register moves, logical operations and (in CPU mode) the
// arithmetic, so that a vertex word that reaches the GPU still carries its
// sub-pixel position. Every hook returns at once unless tracking is active.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/gte/gte_hooks.h"
#include "runtime/gte/pgxp_internal.h"

namespace pgxp {

// Owned here and allocated by pgxp_set_enabled. While it is null, shadow_index gives RAM and the
// arenas no shadow, and only the scratchpad has one.
PGXPValue* s_ram = nullptr;
PGXPValue s_scratch[kScratchEntries];
// Entries 0 to 31 are the CPU registers, 32 is HI and 33 is LO. Register 0 is constant, so the
// hooks treat it as having no shadow.
PGXPValue s_gpr[34];
PGXPValue s_gte[32];
PGXPValue s_gtc[32];
PGXPScalar s_gpr_s[34];
PGXPScalar s_gte_s[32];
PGXPScalar s_gtc_s[32];
// Starts at 1 so that the zero-filled tables, with their generation 0, do not count as current.
u32 s_gen = 1;

PGXPStoreRecord* s_store_ring = nullptr;
u64 s_store_seq = 0;
const u32* s_trace_pc = nullptr;
const u32* s_trace_frame = nullptr;

// Invalidates every shadow and scalar at once by changing the number their stamps are compared
// with. Only after 0xFFFFFFFF does it clear the tables, because old stamps could then match again,
// and it restarts at 1 since 0 marks a dropped entry.
void advance_generation() {
    if (++s_gen != 0) return;
    if (s_ram) std::memset(s_ram, 0, sizeof(PGXPValue) * kRamEntries);
    std::memset(s_scratch, 0, sizeof(s_scratch));
    std::memset(s_gpr, 0, sizeof(s_gpr));
    std::memset(s_gte, 0, sizeof(s_gte));
    std::memset(s_gtc, 0, sizeof(s_gtc));
    std::memset(s_gpr_s, 0, sizeof(s_gpr_s));
    std::memset(s_gte_s, 0, sizeof(s_gte_s));
    std::memset(s_gtc_s, 0, sizeof(s_gtc_s));
    s_gen = 1;
    // The clearing above bypassed the journal, so an open checkpoint can no longer restore its
    // shadows exactly.
    if (s_ck_depth > 0) s_ck_lossy = 1;
}

// Call it after the memory shadow has been updated, as the record shows the state the store left
// behind. source and mem may be null.
void store_ring_note(u32 address, u32 value, u8 opcode, u8 rt, const PGXPValue* source, const PGXPValue* mem) {
    if (!s_store_ring) return;
    PGXPStoreRecord& r = s_store_ring[s_store_seq & (kStoreRingSize - 1)];
    r.sequence = s_store_seq++;
    r.frame = s_trace_frame ? *s_trace_frame : 0;
    r.pc = s_trace_pc ? *s_trace_pc : 0;
    r.address = address;
    r.value = value;
    r.opcode = opcode;
    r.rt = rt;
    r.source_current = source && current(*source) ? 1 : 0;
    r.reserved = 0;
    r.source_flags = source ? source->flags : 0;
    r.memory_flags = mem && current(*mem) ? mem->flags : 0;
    // x goes through u32 first, because a negative x would otherwise sign-extend over the y half.
    r.memory_xy = mem ? (static_cast<u64>(static_cast<u32>(mem->y)) << 32) | static_cast<u32>(mem->x) : 0;
}

}  // namespace pgxp

using namespace pgxp;

namespace {

// Throughout this file half 0 is the low halfword with x, and half 1 the high halfword with y.
inline u32 half_of(u32 v, int half) { return half ? v >> 16 : v & 0xFFFFu; }
inline s32 shalf_of(u32 v, int half) { return static_cast<s16>(half_of(v, half)); }
inline u16 valid_bit(int half) { return half ? PGXP_Y_VALID : PGXP_X_VALID; }
inline u16 loose_bit(int half) { return half ? PGXP_Y_LOOSE : PGXP_X_LOOSE; }
inline s32& coord(PGXPValue& v, int half) { return half ? v.y : v.x; }
inline s32 coord(const PGXPValue& v, int half) { return half ? v.y : v.x; }

// Whether the shadow's half is valid and belongs to the integer's half.
inline bool half_matches(const PGXPValue& s, u32 integer, int half) {
    // The shadow's own integer may lag behind the register or word, so it has to be compared
    // before the coordinate is used.
    return current(s) && (s.flags & valid_bit(half)) && half_of(s.value, half) == half_of(integer, half);
}

inline bool has_depth(const PGXPValue* s) {
    return s && current(*s) && (s->flags & PGXP_Z_VALID) && s->z != 0;
}

inline bool fits_s16(u32 v) {
    const s32 s = static_cast<s32>(v);
    return s >= -32768 && s <= 32767;
}

// Rounds down, so that shifting the result right by 16 gives the floor: -1.5 becomes -98304, whose
// integer part is -2.
inline s32 floor_16_16(double s) { return static_cast<s32>(std::floor(s * 65536.0)); }

// Carries one precise half from a source operand into the destination when
// the operation kept the half's coordinate bits.
bool carry_field(PGXPValue& dst, const PGXPValue& src, u32 src_int, u32 result, int half) {
    // Returns false and leaves dst untouched when the half cannot be carried, so the caller can
    // try the other operand.
    if (!half_matches(src, src_int, half)) return false;
    const s32 h = shalf_of(src_int, half);
    const s64 p = coord(src, half);
    const s64 lo = static_cast<s64>(h) << 16;
    if (src.flags & loose_bit(half)) {
        // A loose coordinate need not floor to its integer, but has to lie between h - 1 and h +
        // 2: for h = 100, above 99 and below 102.
        if (!(p > lo - 0x10000 && p < lo + 0x20000)) return false;
    } else if (s_preserve_projection &&
               preservable(static_cast<s32>(static_cast<u32>(h) << 21) >> 21, half_of(src_int, half))) {
        // Projection preservation widens the window to between h - 4 and h + 5 for halves that
        // pass preservable on their sign-extended low 11 bits.
        if (!(p > lo - 0x40000 && p < lo + 0x50000)) return false;
    } else if ((p >> 16) != h) {
        return false;
    }
    // GPU vertex coordinates have 11 bits; if the operation changed one of them, the result is a
    // different position.
    if ((half_of(result, half) & 0x7FFu) != (half_of(src_int, half) & 0x7FFu)) return false;
    const s64 diff = static_cast<s64>(shalf_of(result, half)) - h;
    // Higher bits may change, and the coordinate moves by the same whole amount. With h = 100 and
    // a coordinate of 100.25, an XOR with 0x800 gives 2148, and the coordinate becomes 2148.25.
    coord(dst, half) = static_cast<s32>(p + diff * 65536);
    dst.flags |= valid_bit(half) | (src.flags & loose_bit(half));
    return true;
}

// The depth of an operand survives into a result with both halves valid when
// the other operand has none.
void keep_depth(PGXPValue& dst, const PGXPValue* from, const PGXPValue* other) {
    // Depth describes a whole vertex, so a result with only one precise half gets none.
    if ((dst.flags & (PGXP_X_VALID | PGXP_Y_VALID)) != (PGXP_X_VALID | PGXP_Y_VALID)) return;
    if (!has_depth(from) || has_depth(other)) return;
    dst.z = from->z;
    dst.flags |= PGXP_Z_VALID;
}

// AND, OR, XOR, NOR and their immediate forms.
void alu_bitwise(PGXPValue& dst, u32 result, const PGXPValue* a, u32 ai, const PGXPValue* b, u32 bi) {
    // This resets dst before the operands are read, so a and b must not point at it; psx_pgxp_alu
    // passes copies. A null operand stands for register 0 or an immediate.
    make_plain(dst, result);
    // The operand with depth is tried first.
    const bool swap = has_depth(b) && !has_depth(a);
    const PGXPValue* ops[2] = {swap ? b : a, swap ? a : b};
    const u32 oi[2] = {swap ? bi : ai, swap ? ai : bi};
    int from[2] = {-1, -1};
    for (int half = 0; half < 2; ++half) {
        for (int k = 0; k < 2 && from[half] < 0; ++k)
            if (ops[k] && carry_field(dst, *ops[k], oi[k], result, half)) from[half] = k;
        if (from[half] < 0) {
            // A half that no operand explains but that came out as zero is exactly zero. ANDI of
            // 0x00500064 with 0xFFFF carries x and gets an exact y of 0.
            const bool exact_zero = half ? result <= 0xFFFFu : (result & 0xFFFFu) == 0;
            if (exact_zero) {
                coord(dst, half) = 0;
                dst.flags |= valid_bit(half);
            }
        }
    }
    // Halves taken from different operands do not form one vertex, so neither operand's depth
    // applies.
    if (from[0] >= 0 && from[0] == from[1]) keep_depth(dst, ops[from[0]], ops[1 - from[0]]);
}

// Precise scalar of a register: its own scalar when it belongs to the value,
// else one derived from a whole 16-bit shadow.
bool gpr_scalar(u32 r, u32 value, double* out) {
    // A false return does not mean the value is unknown, only that no precise scalar exists;
    // callers may fall back to the integer.
    if (r == 0) return false;
    const PGXPScalar& s = s_gpr_s[r];
    if (scalar_current(s) && s.ivalue == value) {
        *out = s.value;
        return true;
    }
    const PGXPValue& v = s_gpr[r];
    if (!current(v) || v.value != value) return false;
    if ((v.flags & (PGXP_X_VALID | PGXP_Y_VALID)) != (PGXP_X_VALID | PGXP_Y_VALID)) return false;
    // Only a sign- or zero-extended halfword can be read as one number; in a packed pair x is just
    // a part of the value.
    if (!fits_s16(value) && value >= 0x10000u) return false;
    // y has to be exactly the extension bits, with no fraction of its own.
    if (v.y != static_cast<s32>(value & 0xFFFF0000u)) return false;
    double d = v.x / 65536.0;
    // x is kept as a signed halfword, so a zero-extended value needs 65536 added: for 0x0000FFFE
    // and x = -1.5 the scalar is 65534.5.
    if (value < 0x10000u && (value & 0x8000u)) d += 65536.0;
    *out = d;
    return true;
}

void copy_reg(u32 dst, u32 src, u32 value) {
    if (src == 0) make_plain(s_gpr[dst], value);
    else copy_or_plain(s_gpr[dst], s_gpr[src], value);
}

// ADD, ADDU, SUB, SUBU in CPU mode: halves that combine without carry or
// borrow keep their precision.
void alu_add_sub(PGXPValue& dst, u32 rs, u32 rt, u32 a, u32 b, u32 result, bool sub, bool sub_op) {
    make_plain(dst, result);
    const u32 alo = a & 0xFFFFu, blo = b & 0xFFFFu;
    // The halves are combined separately, which holds only if nothing passes between them.
    // 0x00010064 plus 0x0001FFFF carries out of the low half, so the result stays plain.
    if (sub ? alo < blo : alo + blo > 0xFFFFu) return;
    const PGXPValue* sa = rs ? &s_gpr[rs] : nullptr;
    const PGXPValue* sb = rt ? &s_gpr[rt] : nullptr;
    bool any = false;
    u16 loose = 0;
    for (int half = 0; half < 2; ++half) {
        // An operand half without a precise value contributes its integer, so one precise operand
        // is enough.
        s64 pa = static_cast<s64>(shalf_of(a, half)) << 16;
        s64 pb = static_cast<s64>(shalf_of(b, half)) << 16;
        if (sa && half_matches(*sa, a, half)) {
            pa = coord(*sa, half);
            loose |= sa->flags & loose_bit(half);
            any = true;
        }
        if (sb && half_matches(*sb, b, half)) {
            pb = coord(*sb, half);
            loose |= sb->flags & loose_bit(half);
            any = true;
        }
        coord(dst, half) = static_cast<s32>(sub ? pa - pb : pa + pb);
    }
    // With no precise half on either side the result is an ordinary integer and must not be marked
    // valid.
    if (!any) {
        make_plain(dst, result);
        return;
    }
    dst.flags = PGXP_X_VALID | PGXP_Y_VALID | loose;
    auto whole = [](const PGXPValue* s, u32 v) {
        return s && current(*s) && s->value == v &&
               (s->flags & (PGXP_X_VALID | PGXP_Y_VALID)) == (PGXP_X_VALID | PGXP_Y_VALID);
    };
    // Depth comes from an operand whose shadow matches its whole word, the first one by
    // preference. In a subtraction the second operand's depth is not used.
    const PGXPValue* from = nullptr;
    if (whole(sa, a) && has_depth(sa)) from = sa;
    else if (!sub_op && whole(sb, b) && has_depth(sb)) from = sb;
    if (from) {
        dst.z = from->z;
        dst.flags |= PGXP_Z_VALID;
    }
}

}  // namespace

extern "C" {

void psx_pgxp_load(CPUState* /*ctx*/, u32 instr, u32 address, u32 value) {
    if (!g_pgxp_active) return;
    const u32 op = instr >> 26;
    const u32 rt = (instr >> 16) & 31u;
    if (rt == 0) return;
    // The old scalar describes the value being overwritten, so it goes whatever kind of load this
    // is.
    drop_scalar(s_gpr_s[rt]);
    PGXPValue& d = s_gpr[rt];
    // LW, and also LWL at byte 3 or LWR at byte 0, which on this little-endian machine fill the
    // whole register.
    const bool whole = op == 0x23 || (op == 0x22 && (address & 3u) == 3u) || (op == 0x26 && (address & 3u) == 0);
    if (whole) {
        PGXPValue* m = mem_shadow(address);
        if (m && current(*m)) {
            // validate may change the entry, so it is looked up again in the write form, which
            // journals it. The read form above keeps words without a current shadow out of the
            // journal.
            m = mem_shadow_w(address);
            validate(*m, value);
            d = *m;
        } else {
            make_plain(d, value);
        }
        return;
    }
    // Byte loads and partial LWL or LWR end here with a plain shadow.
    make_plain(d, value);
    if (op == 0x21 || op == 0x25) {
        // For LH and LHU the high half is pure extension and thus exact: loading 0xFFFE with LH
        // gives y = -1.0. gpr_scalar relies on this form to read x as a number.
        d.y = static_cast<s32>(value & 0xFFFF0000u);
        d.flags = PGXP_Y_VALID;
        const int half = (address & 2u) ? 1 : 0;
        const PGXPValue* m = mem_shadow(address);
        if (m && current(*m) && (m->flags & valid_bit(half)) && half_of(m->value, half) == (value & 0xFFFFu)) {
            d.x = coord(*m, half);
            // The loose mark follows the coordinate: taken from the high half of memory, it
            // becomes the register's x mark.
            d.flags = PGXP_X_VALID | PGXP_Y_VALID | ((m->flags & loose_bit(half)) ? PGXP_X_LOOSE : 0);
        }
    }
}

void psx_pgxp_store(CPUState* /*ctx*/, u32 instr, u32 address, u32 value) {
    if (!g_pgxp_active) return;
    const u32 op = instr >> 26;
    const u32 rt = (instr >> 16) & 31u;
    if (!mem_shadow(address)) return;
    PGXPValue& m = *mem_shadow_w(address);
    const int half = (address & 2u) ? 1 : 0;
    // Writing part of a word ends the precision of its half, and also the depth and projection,
    // which belong to the whole word.
    const u16 half_bits = static_cast<u16>(valid_bit(half) | PGXP_Z_VALID | PGXP_PROJ_VALID | loose_bit(half));
    switch (op) {
        case 0x28: {  // SB
            // A stale shadow stays stale: one byte does not tell what the rest of the word holds.
            if (!current(m)) return;
            const u32 sh = (address & 3u) * 8u;
            m.value = (m.value & ~(0xFFu << sh)) | ((value & 0xFFu) << sh);
            m.flags &= static_cast<u16>(~half_bits);
            m.z = 0;
            return;
        }
        case 0x29: {  // SH
            const u32 h16 = value & 0xFFFFu;
            // A stale shadow starts afresh here. The other half has no valid flag and reads as 0
            // until a later store or load supplies the real word.
            if (!current(m)) make_plain(m, h16 << (half * 16));
            m.value = half ? (m.value & 0xFFFFu) | (h16 << 16) : (m.value & 0xFFFF0000u) | h16;
            m.flags &= static_cast<u16>(~half_bits);
            m.z = 0;
            const s32 h = static_cast<s16>(h16);
            double s;
            const PGXPScalar& rs = s_gpr_s[rt];
            const PGXPValue& src = s_gpr[rt];
            // The scalar is preferred while it lies between h - 1 and h + 2. For h = 100, 100.5 is
            // stored as it is, 101.5 is stored and marked loose, and 102 is refused in favour of
            // the register's x. The comma assigns s only after the scalar has proved current.
            if (s_cpu_mode && rt != 0 && scalar_current(rs) && (rs.ivalue & 0xFFFFu) == h16 &&
                (s = rs.value, s > h - 1 && s < h + 2)) {
                coord(m, half) = floor_16_16(s);
                m.flags |= valid_bit(half);
                if (std::floor(s) != h) m.flags |= loose_bit(half);
            } else if (rt != 0 && current(src) && (src.flags & PGXP_X_VALID) && (src.value & 0xFFFFu) == h16) {
                coord(m, half) = src.x;
                m.flags |= valid_bit(half);
                if (src.flags & PGXP_X_LOOSE) m.flags |= loose_bit(half);
            }
            store_ring_note(address, value, 41, static_cast<u8>(rt), &src, &m);
            return;
        }
        case 0x2B: case 0x2A: case 0x2E: {
            // Like the loads, SWL at byte 3 and SWR at byte 0 write the whole word.
            const bool whole = op == 0x2B || (op == 0x2A && (address & 3u) == 3u) || (op == 0x2E && (address & 3u) == 0);
            if (!whole) {
                // A partial SWL or SWR changes bytes in both halves or beside them, so the whole
                // shadow is dropped.
                m.generation = 0;
                return;
            }
            PGXPValue& src = s_gpr[rt];
            if (rt != 0 && current(src)) {
                // The register's own shadow is brought in line with the stored integer too, not
                // just the copy.
                validate(src, value);
                m = src;
            } else {
                make_plain(m, value);
            }
            const PGXPScalar& rs = s_gpr_s[rt];
            // A scalar that is a sign-extended halfword overrides the copied shadow: x takes its
            // fraction and y the exact extension bits. Depth and projection go, since the word is
            // now a single number.
            if (s_cpu_mode && rt != 0 && scalar_current(rs) && fits_s16(value) && rs.ivalue == value) {
                const s32 n = static_cast<s32>(value);
                const double s = rs.value;
                if (s > n - 1 && s < n + 2) {
                    m.x = floor_16_16(s);
                    m.y = static_cast<s32>(value & 0xFFFF0000u);
                    m.z = 0;
                    m.flags = PGXP_X_VALID | PGXP_Y_VALID | (std::floor(s) != n ? PGXP_X_LOOSE : 0);
                    m.value = value;
                    m.generation = s_gen;
                }
            }
            store_ring_note(address, value, 43, static_cast<u8>(rt), &src, &m);
            return;
        }
        default:
            return;
    }
}

void psx_pgxp_alu(CPUState* /*ctx*/, u32 instr, u32 result, u32 op1, u32 op2) {
    if (!g_pgxp_active) return;
    const u32 op = instr >> 26;
    const u32 rs = (instr >> 21) & 31u;
    const u32 rt = (instr >> 16) & 31u;
    const u32 rd = (instr >> 11) & 31u;
    const u32 funct = instr & 0x3Fu;
    const bool cpu = s_cpu_mode != 0;

    // Handled before the destination check, as these write HI or LO and have no general
    // destination register.
    if (op == 0 && (funct == 0x11 || funct == 0x13)) {  // MTHI, MTLO
        const u32 hl = funct == 0x11 ? 32u : 33u;
        drop_scalar(s_gpr_s[hl]);
        if (cpu) {
            copy_reg(hl, rs, result);
            double s;
            if (gpr_scalar(rs, op1, &s)) set_scalar(s_gpr_s[hl], s, result);
        } else {
            make_plain(s_gpr[hl], result);
        }
        return;
    }

    // Register-form instructions (op 0) write rd, immediate forms rt. A write to register 0 has no
    // effect and leaves the shadows alone.
    const u32 dst = op == 0 ? rd : rt;
    if (dst == 0) return;
    PGXPValue& d = s_gpr[dst];
    PGXPScalar& ds = s_gpr_s[dst];
    // Operand scalars are read before the destination's scalar is dropped.
    double sa = 0, sb = 0;
    // op1 is the value of rs here, except for shifts, where it is the value of rt and op2 the
    // amount.
    const bool has_sa = cpu && gpr_scalar(rs, op1, &sa);

    if (op != 0) {
        const s32 imm = static_cast<s16>(instr & 0xFFFFu);
        switch (op) {
            case 0x0F:  // LUI
                drop_scalar(ds);
                make_plain(d, result);
                // Both halves of a LUI constant are exact: y is the immediate and x is zero.
                d.y = static_cast<s32>((instr & 0xFFFFu) << 16);
                d.flags = PGXP_X_VALID | PGXP_Y_VALID;
                return;
            case 0x0C: case 0x0D: case 0x0E: {  // ANDI, ORI, XORI
                // Copied because rs and rt may be the same register and alu_bitwise resets its
                // destination first.
                PGXPValue src_copy = s_gpr[rs];
                drop_scalar(ds);
                alu_bitwise(d, result, rs ? &src_copy : nullptr, op1, nullptr, op2);
                // With a zero low half in the source, ORI simply places the immediate there. LUI
                // followed by ORI therefore gives a constant with two exact halves.
                if (op == 0x0D && (op1 & 0xFFFFu) == 0 && !(d.flags & PGXP_X_VALID)) {
                    d.x = static_cast<s32>((instr & 0xFFFFu) << 16);
                    d.flags |= PGXP_X_VALID;
                }
                return;
            }
            case 0x08: case 0x09: {  // ADDI, ADDIU
                const PGXPValue src = s_gpr[rs];
                drop_scalar(ds);
                // Adding zero is a register move and keeps the whole shadow, even without CPU
                // mode.
                if (imm == 0) {
                    if (rs == 0) make_plain(d, result);
                    else copy_or_plain(d, src, result);
                } else {
                    make_plain(d, result);
                    // An unchanged high half shows that the addition stayed in the low one.
                    // 0x00500064 with x = 100.25 plus -4 gives x = 96.25, but 0x00500002 plus -4
                    // borrows from the high half and stays plain.
                    if (cpu && rs != 0 && current(src) && (result >> 16) == (op1 >> 16)) {
                        const bool xm = half_matches(src, op1, 0);
                        const bool ym = half_matches(src, op1, 1);
                        const s64 bx = xm ? src.x : static_cast<s64>(shalf_of(op1, 0)) << 16;
                        d.x = static_cast<s32>(bx + static_cast<s64>(imm) * 65536);
                        d.y = ym ? src.y : static_cast<s32>(op1 & 0xFFFF0000u);
                        d.flags = PGXP_X_VALID | PGXP_Y_VALID | (xm ? (src.flags & PGXP_X_LOOSE) : 0) |
                                  (ym ? (src.flags & PGXP_Y_LOOSE) : 0);
                        // Depth is kept only when the shadow matches the whole source word, not
                        // just one half.
                        if (src.value == op1 && (src.flags & PGXP_Z_VALID)) {
                            d.z = src.z;
                            d.flags |= PGXP_Z_VALID;
                        }
                    }
                }
                if (has_sa && result == op1 + static_cast<u32>(imm)) set_scalar(ds, sa + imm, result);
                return;
            }
            default:  // SLTI, SLTIU and anything else
                drop_scalar(ds);
                make_plain(d, result);
                return;
        }
    }

    const bool has_sb = cpu && gpr_scalar(rt, op2, &sb);
    switch (funct) {
        case 0x24: case 0x25: case 0x26: case 0x27: {  // AND, OR, XOR, NOR
            const PGXPValue a = s_gpr[rs], b = s_gpr[rt];
            drop_scalar(ds);
            // OR with register 0 is a move, so shadow, depth and scalar all go across, unlike in a
            // real bitwise operation.
            if (funct == 0x25 && (rs == 0 || rt == 0)) {
                const u32 other = rs == 0 ? rt : rs;
                const PGXPValue& o = rs == 0 ? b : a;
                if (other == 0) make_plain(d, result);
                else copy_or_plain(d, o, result);
                if (cpu) {
                    if (rs == 0 ? has_sb : has_sa) set_scalar(ds, rs == 0 ? sb : sa, result);
                }
                return;
            }
            alu_bitwise(d, result, rs ? &a : nullptr, op1, rt ? &b : nullptr, op2);
            return;
        }
        case 0x20: case 0x21: case 0x22: case 0x23: {  // ADD, ADDU, SUB, SUBU
            const bool sub = funct >= 0x22;
            drop_scalar(ds);
            // Subtracting from register 0 is a negation, not a move, so it is left out of this
            // shortcut.
            if ((!sub && rs == 0) || rt == 0) {
                const u32 other = rt == 0 ? rs : rt;
                const PGXPValue o = s_gpr[other];
                if (other == 0) make_plain(d, result);
                else copy_or_plain(d, o, result);
            } else if (cpu) {
                alu_add_sub(d, rs, rt, op1, op2, result, sub, sub);
            } else {
                make_plain(d, result);
            }
            if (cpu && (has_sa || has_sb)) {
                const double a = rs == 0 ? 0.0 : (has_sa ? sa : static_cast<s32>(op1));
                const double b = rt == 0 ? 0.0 : (has_sb ? sb : static_cast<s32>(op2));
                const s64 ia = static_cast<s32>(op1), ib = static_cast<s32>(op2);
                const s64 ir = sub ? ia - ib : ia + ib;
                // The scalar is kept only if the signed result fits 32 bits: 0x7FFFFFFF + 1 wraps
                // to a negative integer that the precise sum would contradict.
                if (ir == static_cast<s32>(result)) set_scalar(ds, sub ? a - b : a + b, result);
            }
            return;
        }
        case 0x00: case 0x02: case 0x03: case 0x04: case 0x06: case 0x07: {  // shifts
            const PGXPValue src = s_gpr[rt];
            double st = 0;
            const bool has_st = cpu && gpr_scalar(rt, op1, &st);
            drop_scalar(ds);
            make_plain(d, result);
            const bool left = funct == 0x00 || funct == 0x04;
            const u32 amount = op2 & 31u;
            // A shift by 16 moves one halfword into the other's place, and its coordinate with it:
            // 0x00000064 with x = 100.25 shifted left gives y = 100.25 and x = 0.
            if (cpu && amount == 16 && rt != 0 && current(src)) {
                if (left) {
                    if (half_matches(src, op1, 0)) {
                        d.y = src.x;
                        d.x = 0;
                        d.flags = PGXP_X_VALID | PGXP_Y_VALID | ((src.flags & PGXP_X_LOOSE) ? PGXP_Y_LOOSE : 0);
                    } else {
                        d.x = 0;
                        d.flags = PGXP_X_VALID;
                    }
                } else {
                    // The high half now holds only the shift's fill bits, which the result already
                    // shows, so one rule serves logical and arithmetic shifts.
                    d.y = static_cast<s32>(result & 0xFFFF0000u);
                    if (half_matches(src, op1, 1)) {
                        d.x = src.y;
                        d.flags = PGXP_X_VALID | PGXP_Y_VALID | ((src.flags & PGXP_Y_LOOSE) ? PGXP_X_LOOSE : 0);
                    } else {
                        d.flags = PGXP_Y_VALID;
                    }
                }
            }
            if (has_st) {
                const bool logical_right = funct == 0x02 || funct == 0x06;
                if (left) {
                    // Shifting back must return the operand, or significant bits were lost:
                    // 0x40000000 shifted left by 1 comes back as 0xC0000000, so no scalar is set.
                    if ((static_cast<s32>(result) >> amount) == static_cast<s32>(op1))
                        set_scalar(ds, std::ldexp(st, static_cast<int>(amount)), result);
                } else if (!(logical_right && static_cast<s32>(op1) < 0)) {
                    // The scalar keeps what the integer drops: 5 shifted right by 1 is 2, while
                    // the scalar becomes 2.5.
                    set_scalar(ds, std::ldexp(st, -static_cast<int>(amount)), result);
                }
            }
            return;
        }
        case 0x10: case 0x12: {  // MFHI, MFLO
            const u32 hl = funct == 0x10 ? 32u : 33u;
            drop_scalar(ds);
            if (cpu) {
                copy_or_plain(d, s_gpr[hl], result);
                const PGXPScalar& hs = s_gpr_s[hl];
                // HI and LO hand on a scalar only while it still belongs to the integer being
                // read.
                if (scalar_current(hs) && hs.ivalue == result) set_scalar(ds, hs.value, result);
            } else {
                make_plain(d, result);
            }
            return;
        }
        default:  // SLT, SLTU and everything else
            drop_scalar(ds);
            make_plain(d, result);
            return;
    }
}

void psx_pgxp_muldiv(CPUState* /*ctx*/, u32 instr, u32 hi, u32 lo, u32 rs_value, u32 rt_value) {
    if (!g_pgxp_active) return;
    const u32 rs = (instr >> 21) & 31u;
    const u32 rt = (instr >> 16) & 31u;
    const u32 funct = instr & 0x3Fu;
    double a = 0, b = 0;
    const bool has_a = s_cpu_mode && gpr_scalar(rs, rs_value, &a);
    const bool has_b = s_cpu_mode && gpr_scalar(rt, rt_value, &b);
    // Both results start out plain; only LO can gain a scalar below, HI never does.
    make_plain(s_gpr[32], hi);
    make_plain(s_gpr[33], lo);
    drop_scalar(s_gpr_s[32]);
    drop_scalar(s_gpr_s[33]);
    if (!s_cpu_mode || !(has_a || has_b)) return;
    const bool is_signed = funct == 0x18 || funct == 0x1A;
    const s32 srs = static_cast<s32>(rs_value), srt = static_cast<s32>(rt_value);
    // The scalars rest on signed readings, which agree with an unsigned operation only while both
    // operands have a clear top bit.
    if (!is_signed && (srs < 0 || srt < 0)) return;
    if (!has_a) a = srs;
    if (!has_b) b = srt;
    if (funct == 0x18 || funct == 0x19) {
        // LO must hold the full product: 65536 times 65536 leaves 0 in LO, so no scalar is set.
        if (static_cast<s64>(srs) * srt == static_cast<s32>(lo)) set_scalar(s_gpr_s[33], a * b, lo);
    } else if (funct == 0x1A || funct == 0x1B) {
        // Leaves out a zero divisor, integer or precise, and the quotient 0x80000000 / -1, which
        // does not fit. Otherwise the fraction survives: 7 / 2 leaves 3 in LO and 3.5 in the
        // scalar.
        if (srt != 0 && b != 0 && !(srt == -1 && rs_value == 0x80000000u)) set_scalar(s_gpr_s[33], a / b, lo);
    }
}

void psx_pgxp_cop2(CPUState* /*ctx*/, u32 instr, u32 value, u32 address) {
    if (!g_pgxp_active) return;
    const u32 op = instr >> 26;
    const u32 rt = (instr >> 16) & 31u;
    const u32 rd = (instr >> 11) & 31u;
    const bool cpu = s_cpu_mode != 0;
    // Register 15 (SXYP) reads back as register 14 (SXY2), so a write to either must leave the two
    // shadows equal.
    auto fifo_copy = [](u32 n) {
        if (n == 14) s_gte[15] = s_gte[14];
        else if (n == 15) s_gte[14] = s_gte[15];
    };
    if (op == 0x12) {
        switch ((instr >> 21) & 31u) {
            case 0:  // MFC2
                if (rt == 0) return;
                copy_or_plain(s_gpr[rt], s_gte[rd], value);
                if (cpu && scalar_current(s_gte_s[rd]) && s_gte_s[rd].ivalue == value) s_gpr_s[rt] = s_gte_s[rd];
                else drop_scalar(s_gpr_s[rt]);
                return;
            case 2:  // CFC2
                if (rt == 0) return;
                // Control registers carry shadows only in CPU mode, both here and in CTC2.
                if (cpu) {
                    copy_or_plain(s_gpr[rt], s_gtc[rd], value);
                    if (scalar_current(s_gtc_s[rd]) && s_gtc_s[rd].ivalue == value) s_gpr_s[rt] = s_gtc_s[rd];
                    else drop_scalar(s_gpr_s[rt]);
                } else {
                    make_plain(s_gpr[rt], value);
                    drop_scalar(s_gpr_s[rt]);
                }
                return;
            case 4: {  // MTC2
                if (rt != 0) copy_or_plain(s_gte[rd], s_gpr[rt], value);
                else make_plain(s_gte[rd], value);
                drop_scalar(s_gte_s[rd]);
                const PGXPScalar& s = s_gpr_s[rt];
                // Only IR0 to IR3 (8 to 11) take a scalar, and only for a value within their
                // signed 16 bits, so that the register's integer and the scalar agree.
                if (rt != 0 && rd >= 8 && rd <= 11 && cpu && scalar_current(s) && s.ivalue == value && fits_s16(value))
                    s_gte_s[rd] = s;
                fifo_copy(rd);
                return;
            }
            case 6:  // CTC2
                if (cpu && rt != 0) {
                    copy_or_plain(s_gtc[rd], s_gpr[rt], value);
                    const PGXPScalar& s = s_gpr_s[rt];
                    if (scalar_current(s) && s.ivalue == value) s_gtc_s[rd] = s;
                    else drop_scalar(s_gtc_s[rd]);
                } else {
                    make_plain(s_gtc[rd], value);
                    drop_scalar(s_gtc_s[rd]);
                }
                return;
            default:
                return;
        }
    }
    if (op == 0x32) {  // LWC2
        const PGXPValue* m = mem_shadow(address);
        // Validation works on the GTE copy, so unlike a CPU load this leaves the memory shadow
        // alone and needs no journal entry.
        if (m) copy_or_plain(s_gte[rt], *m, value);
        else make_plain(s_gte[rt], value);
        drop_scalar(s_gte_s[rt]);
        fifo_copy(rt);
        return;
    }
    if (op == 0x3A) {  // SWC2
        if (!mem_shadow(address)) return;
        PGXPValue& m = *mem_shadow_w(address);
        // Replaces the whole memory shadow, so a projected vertex keeps depth and projection while
        // its word is unchanged.
        copy_or_plain(m, s_gte[rt], value);
        store_ring_note(address, value, 58, static_cast<u8>(rt), &s_gte[rt], &m);
    }
}

}  // extern "C"

void pgxp_invalidate_word(u32 address) {
    if (!g_pgxp_active) return;
    // Goes through the write form so that a rollback can bring the dropped shadow back.
    PGXPValue* v = mem_shadow_w(address);
    if (v) v->generation = 0;
}

void pgxp_invalidate_all() {
    // While suspended the hooks do nothing, so the invalidation can wait for the outermost
    // pgxp_suppress_end.
    if (s_suppress > 0) {
        s_deferred_invalidate = 1;
        return;
    }
    advance_generation();
}

// Drops scalars an operation may have made obsolete: MAC0 (24) every time, IR0 to IR3 and MAC1 to
// MAC3 (25 to 27) unless the function is exempt. NCLIP (0x06), AVSZ3 (0x2D) and AVSZ4 (0x2E) do
// not write those registers.
void pgxp_gte_op_end(u32 function) {
    drop_scalar(s_gte_s[24]);
    if (function == 0x06 || function == 0x12 || function == 0x2D || function == 0x2E) return;
    for (int n = 8; n <= 11; ++n) drop_scalar(s_gte_s[n]);
    for (int n = 25; n <= 27; ++n) drop_scalar(s_gte_s[n]);
}

// Before the ring is allocated this yields a null pointer and capacity 0. Afterwards, sequence n
// is found in slot n modulo the capacity.
u64 pgxp_store_ring(PGXPStoreRecord** ring, u32* capacity) {
    if (ring) *ring = s_store_ring;
    if (capacity) *capacity = s_store_ring ? kStoreRingSize : 0;
    return s_store_seq;
}

// Filled by position, so the order has to follow the fields of PgxpHookTable.
const PgxpHookTable g_pgxp_hook_table = {psx_pgxp_load, psx_pgxp_store, psx_pgxp_alu, psx_pgxp_muldiv,
                                         psx_pgxp_cop2};
