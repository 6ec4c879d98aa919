// GTE register model, packing between CPUState and GTEState, command dispatch
// and the side-effect switch for replayed execution.
#include "runtime/gte/gte.h"

#include <cstdio>
#include <cstring>

#include "runtime/gte/gte_hooks.h"
#include "runtime/services/gte_services.h"
#include "runtime/cpu/guest_hooks.h"

// Emulates the PS1's geometry coprocessor on the 32 data and 32 control words held in CPUState. A
// command word is dispatched on its low six bits to a run_command instance, which unpacks the
// register groups that command needs into a GTEState, runs the operation and packs the written
// groups back. Single register moves work on the words directly. Both paths keep the words in one
// canonical form, which the _canonical entry points take for granted and the others establish
// first. Optional hooks observe the work; they start null and are tested before each call.
GteHooks g_gte_hooks = {};

extern "C" {
// Null means no capture. When set, run_command calls it before unpacking RTPS or RTPT, so a matrix
// it rewrites is the one the projection uses.
PsxProjectionCommandFn g_psx_projection_command = nullptr;
}

namespace {

// While set, reg_written, note_projections and projection_done are not called. Register results
// are the same either way.
bool s_gte_replay_sandbox = false;

// Drops the upper half and repeats bit 15 through it: 0x00018000 becomes 0xFFFF8000.
inline u32 sext16(u32 v) { return static_cast<u32>(static_cast<s32>(static_cast<s16>(v))); }
inline u32 zext16(u32 v) { return v & 0xFFFFu; }

// Control registers that hold one signed 16-bit value: RT33, L33, LB3, H, DQA,
// ZSF3, ZSF4.
constexpr u32 kCtrlSigned16 = 0x6C101010u;

// Bit n of the mask stands for control register n. Bit 31 is clear, so FLAG never counts as a
// signed half.
inline bool ctrl_is_signed16(u32 n) { return (kCtrlSigned16 >> n) & 1u; }

// Only the low halves of data 9-11 are used, so the result is right even when those words have not
// been sign-extended yet.
inline u32 pack_ir_from_cpu(const CPUState* cpu) {
    return Quillomar::GTE::gte_pack_ir_color(static_cast<s16>(cpu->gte_data[9]),
                                              static_cast<s16>(cpu->gte_data[10]),
                                              static_cast<s16>(cpu->gte_data[11]));
}

// The casts to u16 stop a negative low half from spreading its sign over the high one: lo = -1, hi
// = 2 gives 0x0002FFFF.
inline u32 pack_pair(s16 lo, s16 hi) {
    return static_cast<u16>(lo) | (static_cast<u32>(static_cast<u16>(hi)) << 16);
}

// Nine elements sit in five words, low half first. The ninth has a word to itself, whose upper
// half is ignored.
inline void unpack_matrix(const u32* c, s16* m) {
    m[0] = static_cast<s16>(c[0]);
    m[1] = static_cast<s16>(c[0] >> 16);
    m[2] = static_cast<s16>(c[1]);
    m[3] = static_cast<s16>(c[1] >> 16);
    m[4] = static_cast<s16>(c[2]);
    m[5] = static_cast<s16>(c[2] >> 16);
    m[6] = static_cast<s16>(c[3]);
    m[7] = static_cast<s16>(c[3] >> 16);
    m[8] = static_cast<s16>(c[4]);
}

// The fifth word is stored sign-extended, which is the canonical form canonicalize_groups gives
// control 4, 12 and 20.
inline void pack_matrix(const s16* m, u32* c) {
    c[0] = pack_pair(m[0], m[1]);
    c[1] = pack_pair(m[2], m[3]);
    c[2] = pack_pair(m[4], m[5]);
    c[3] = pack_pair(m[6], m[7]);
    c[4] = static_cast<u32>(static_cast<s32>(m[8]));
}

inline Quillomar::GTE::GTEVector unpack_vector(u32 xy, u32 z) {
    return {static_cast<s16>(xy), static_cast<s16>(xy >> 16), static_cast<s16>(z)};
}

// Bit 31 is derived and not taken from the value, and bits 0-11 read as zero. Writing 0x00020000
// (divide) stores 0x80020000, while 0x00001000 (IR0 saturation) stays 0x00001000 because the
// summary mask leaves that bit out. Writing 0x80000000 alone stores 0.
inline u32 flag_with_summary(u32 value) {
    u32 f = value & Quillomar::GTE::GTE_FLAG_WRITABLE_MASK;
    if (value & Quillomar::GTE::GTE_FLAG_SUMMARY_MASK) f |= Quillomar::GTE::GTE_FLAG_ERROR;
    return f;
}

}  // namespace

namespace Quillomar::GTE {

// For example, 0x1000, -5 and 0x80 become 31, 0 and 1, which pack to 0x041F.
u32 gte_pack_ir_color(s32 ir1, s32 ir2, s32 ir3) {
    // Each channel clamped to 0..0xF80 and scaled to 5 bits (no branches: the
    // three are packed on every IR write).
    auto c = [](s32 v) -> u32 {
        v = v < 0 ? 0 : v;
        v = v > 0xF80 ? 0xF80 : v;
        return static_cast<u32>(v) >> 7;
    };
    return c(ir1) | (c(ir2) << 5) | (c(ir3) << 10);
}

u32 gte_leading_sign_count(u32 v) {
    // Both values consist of sign bits only. They must be caught here because __builtin_clz is
    // undefined for 0, and inverting all ones also gives 0.
    if (v == 0 || v == 0xFFFFFFFFu) return 32;
    // Inverting a negative word turns its leading ones into zeros, so one count serves both signs:
    // 0xFFFF0000 becomes 0x0000FFFF and gives 16.
    u32 x = (v & 0x80000000u) ? ~v : v;
    return static_cast<u32>(__builtin_clz(x));
}

namespace {

// The registers fall into groups that the commands read or write as a whole;
// a command converts only the groups it uses.
enum : u32 {
    kGroupVectors = 1u << 0,    // V0-V2 (data 0-5)
    kGroupRgbc = 1u << 1,       // RGBC (data 6)
    kGroupOtz = 1u << 2,        // OTZ (data 7)
    kGroupIr = 1u << 3,         // IR0-IR3 (data 8-11; data 28-29 follow IR1-IR3)
    kGroupSxy = 1u << 4,        // SXY0-SXY2, SXYP (data 12-15)
    kGroupSz = 1u << 5,         // SZ0-SZ3 (data 16-19)
    kGroupRgb = 1u << 6,        // RGB0-RGB2 (data 20-22)
    kGroupRes1 = 1u << 7,       // RES1 (data 23)
    kGroupMac = 1u << 8,        // MAC0-MAC3 (data 24-27)
    kGroupLzc = 1u << 9,        // LZCS, LZCR (data 30-31)
    kGroupRotation = 1u << 10,  // RT, TRX-TRZ (control 0-7)
    kGroupLight = 1u << 11,     // LLM (control 8-12)
    kGroupBack = 1u << 12,      // RBK-BBK (control 13-15)
    kGroupColor = 1u << 13,     // LCM (control 16-20)
    kGroupFar = 1u << 14,       // RFC-BFC (control 21-23)
    kGroupScreen = 1u << 15,    // OFX, OFY, H, DQA, DQB (control 24-28)
    kGroupZsf = 1u << 16,       // ZSF3, ZSF4 (control 29-30)
    kGroupFlag = 1u << 17,      // FLAG (control 31)
    // Covers bits 0-17. A new group needs a larger shift here, or the full pack, unpack and
    // canonicalize would pass over it.
    kGroupAll = (1u << 18) - 1,
};

// The group set is a template argument, so each instance contains just the conversions it names.
// Fields of groups left out are not touched and stay uninitialised in a fresh GTEState. Every half
// is truncated from its word, so raw and canonical words unpack alike.
template <u32 groups>
[[gnu::always_inline]] inline void unpack_groups(const CPUState* cpu, GTEState* s) {
    const u32* d = cpu->gte_data;
    const u32* c = cpu->gte_ctrl;
    if constexpr ((groups & kGroupVectors) != 0) {
        s->V0 = unpack_vector(d[0], d[1]);
        s->V1 = unpack_vector(d[2], d[3]);
        s->V2 = unpack_vector(d[4], d[5]);
    }
    if constexpr ((groups & kGroupRgbc) != 0) {
        s->RGBC[0] = static_cast<u8>(d[6]);
        s->RGBC[1] = static_cast<u8>(d[6] >> 8);
        s->RGBC[2] = static_cast<u8>(d[6] >> 16);
        s->RGBC[3] = static_cast<u8>(d[6] >> 24);
    }
    if constexpr ((groups & kGroupOtz) != 0) s->OTZ = static_cast<u16>(d[7]);
    if constexpr ((groups & kGroupIr) != 0) {
        s->IR0 = static_cast<s16>(d[8]);
        s->IR1 = static_cast<s16>(d[9]);
        s->IR2 = static_cast<s16>(d[10]);
        s->IR3 = static_cast<s16>(d[11]);
    }
    if constexpr ((groups & kGroupSxy) != 0) {
        s->SXY0 = d[12];
        s->SXY1 = d[13];
        s->SXY2 = d[14];
        // Taken from data 14 because SXYP mirrors SXY2; the stored word 15 is not consulted.
        s->SXYP = d[14];
    }
    if constexpr ((groups & kGroupSz) != 0) {
        s->SZ0 = static_cast<u16>(d[16]);
        s->SZ1 = static_cast<u16>(d[17]);
        s->SZ2 = static_cast<u16>(d[18]);
        s->SZ3 = static_cast<u16>(d[19]);
    }
    if constexpr ((groups & kGroupRgb) != 0) {
        s->RGB0 = d[20];
        s->RGB1 = d[21];
        s->RGB2 = d[22];
    }
    if constexpr ((groups & kGroupRes1) != 0) s->RES1 = d[23];
    if constexpr ((groups & kGroupMac) != 0) {
        s->MAC0 = static_cast<s32>(d[24]);
        s->MAC1 = static_cast<s32>(d[25]);
        s->MAC2 = static_cast<s32>(d[26]);
        s->MAC3 = static_cast<s32>(d[27]);
    }
    if constexpr ((groups & kGroupLzc) != 0) {
        s->LZCS = d[30];
        // Recomputed from LZCS, so a stale data 31 has no effect.
        s->LZCR = gte_leading_sign_count(d[30]);
    }
    if constexpr ((groups & kGroupRotation) != 0) {
        unpack_matrix(c + 0, s->RT);
        s->TRX = static_cast<s32>(c[5]);
        s->TRY = static_cast<s32>(c[6]);
        s->TRZ = static_cast<s32>(c[7]);
    }
    if constexpr ((groups & kGroupLight) != 0) unpack_matrix(c + 8, s->LLM);
    if constexpr ((groups & kGroupBack) != 0) {
        s->RBK = static_cast<s32>(c[13]);
        s->GBK = static_cast<s32>(c[14]);
        s->BBK = static_cast<s32>(c[15]);
    }
    if constexpr ((groups & kGroupColor) != 0) unpack_matrix(c + 16, s->LCM);
    if constexpr ((groups & kGroupFar) != 0) {
        s->RFC = static_cast<s32>(c[21]);
        s->GFC = static_cast<s32>(c[22]);
        s->BFC = static_cast<s32>(c[23]);
    }
    if constexpr ((groups & kGroupScreen) != 0) {
        s->OFX = static_cast<s32>(c[24]);
        s->OFY = static_cast<s32>(c[25]);
        // H is unsigned in calculations although its register reads back sign-extended: a stored
        // 0x8000 is used as 32768 here, and pack_groups writes it back as 0xFFFF8000.
        s->H = static_cast<u16>(c[26]);
        s->DQA = static_cast<s16>(c[27]);
        s->DQB = static_cast<s32>(c[28]);
    }
    if constexpr ((groups & kGroupZsf) != 0) {
        s->ZSF3 = static_cast<s16>(c[29]);
        s->ZSF4 = static_cast<s16>(c[30]);
    }
    // Only the full unpack comes here, since no command lists FLAG among the groups it reads.
    if constexpr ((groups & kGroupFlag) != 0) s->FLAG = c[31] & Quillomar::GTE::GTE_FLAG_WRITABLE_MASK;
}

// Writes every word of each chosen group, so all fields of that group must have been loaded or set
// beforehand. The words come out canonical, which is why run_command canonicalizes only the groups
// it does not pack.
template <u32 groups>
[[gnu::always_inline]] inline void pack_groups(const GTEState* s, CPUState* cpu) {
    u32* d = cpu->gte_data;
    u32* c = cpu->gte_ctrl;
    if constexpr ((groups & kGroupVectors) != 0) {
        d[0] = pack_pair(s->V0.x, s->V0.y);
        d[1] = static_cast<u32>(static_cast<s32>(s->V0.z));
        d[2] = pack_pair(s->V1.x, s->V1.y);
        d[3] = static_cast<u32>(static_cast<s32>(s->V1.z));
        d[4] = pack_pair(s->V2.x, s->V2.y);
        d[5] = static_cast<u32>(static_cast<s32>(s->V2.z));
    }
    if constexpr ((groups & kGroupRgbc) != 0)
        d[6] = s->RGBC[0] | (static_cast<u32>(s->RGBC[1]) << 8) | (static_cast<u32>(s->RGBC[2]) << 16) |
               (static_cast<u32>(s->RGBC[3]) << 24);
    if constexpr ((groups & kGroupOtz) != 0) d[7] = s->OTZ;
    if constexpr ((groups & kGroupIr) != 0) {
        d[8] = static_cast<u32>(static_cast<s32>(s->IR0));
        d[9] = static_cast<u32>(static_cast<s32>(s->IR1));
        d[10] = static_cast<u32>(static_cast<s32>(s->IR2));
        d[11] = static_cast<u32>(static_cast<s32>(s->IR3));
        // IRGB and ORGB have no field in GTEState; they are rebuilt from IR1-IR3 whenever the IR
        // group is packed.
        const u32 rgb = Quillomar::GTE::gte_pack_ir_color(s->IR1, s->IR2, s->IR3);
        d[28] = rgb;
        d[29] = rgb;
    }
    if constexpr ((groups & kGroupSxy) != 0) {
        d[12] = s->SXY0;
        d[13] = s->SXY1;
        d[14] = s->SXY2;
        // The mirror is written from SXY2, so a differing SXYP field is dropped.
        d[15] = s->SXY2;
    }
    if constexpr ((groups & kGroupSz) != 0) {
        d[16] = s->SZ0;
        d[17] = s->SZ1;
        d[18] = s->SZ2;
        d[19] = s->SZ3;
    }
    if constexpr ((groups & kGroupRgb) != 0) {
        d[20] = s->RGB0;
        d[21] = s->RGB1;
        d[22] = s->RGB2;
    }
    if constexpr ((groups & kGroupRes1) != 0) d[23] = s->RES1;
    if constexpr ((groups & kGroupMac) != 0) {
        d[24] = static_cast<u32>(s->MAC0);
        d[25] = static_cast<u32>(s->MAC1);
        d[26] = static_cast<u32>(s->MAC2);
        d[27] = static_cast<u32>(s->MAC3);
    }
    if constexpr ((groups & kGroupLzc) != 0) {
        d[30] = s->LZCS;
        d[31] = s->LZCR;
    }
    if constexpr ((groups & kGroupRotation) != 0) {
        pack_matrix(s->RT, c + 0);
        c[5] = static_cast<u32>(s->TRX);
        c[6] = static_cast<u32>(s->TRY);
        c[7] = static_cast<u32>(s->TRZ);
    }
    if constexpr ((groups & kGroupLight) != 0) pack_matrix(s->LLM, c + 8);
    if constexpr ((groups & kGroupBack) != 0) {
        c[13] = static_cast<u32>(s->RBK);
        c[14] = static_cast<u32>(s->GBK);
        c[15] = static_cast<u32>(s->BBK);
    }
    if constexpr ((groups & kGroupColor) != 0) pack_matrix(s->LCM, c + 16);
    if constexpr ((groups & kGroupFar) != 0) {
        c[21] = static_cast<u32>(s->RFC);
        c[22] = static_cast<u32>(s->GFC);
        c[23] = static_cast<u32>(s->BFC);
    }
    if constexpr ((groups & kGroupScreen) != 0) {
        c[24] = static_cast<u32>(s->OFX);
        c[25] = static_cast<u32>(s->OFY);
        // A plain widening would zero-extend the u16 and break the canonical form for H of 0x8000
        // and above.
        c[26] = sext16(s->H);
        c[27] = static_cast<u32>(static_cast<s32>(s->DQA));
        c[28] = static_cast<u32>(s->DQB);
    }
    if constexpr ((groups & kGroupZsf) != 0) {
        c[29] = static_cast<u32>(static_cast<s32>(s->ZSF3));
        c[30] = static_cast<u32>(static_cast<s32>(s->ZSF4));
    }
    if constexpr ((groups & kGroupFlag) != 0) c[31] = s->FLAG;
}

// The canonical backing of a group: halves sign- or zero-extended as the
// register reads them, SXYP mirroring SXY2, IRGB/ORGB following IR1-IR3 and
// LZCR following LZCS.
template <u32 groups>
[[gnu::always_inline]] inline void canonicalize_groups(CPUState* cpu) {
    // Groups with no branch here (RGBC, RGB0-RGB2, RES1, MAC, the back and far colours) hold full
    // words that read back as stored. Running this twice changes nothing more.
    u32* d = cpu->gte_data;
    u32* c = cpu->gte_ctrl;
    if constexpr ((groups & kGroupVectors) != 0) {
        d[1] = sext16(d[1]);
        d[3] = sext16(d[3]);
        d[5] = sext16(d[5]);
    }
    if constexpr ((groups & kGroupOtz) != 0) d[7] = zext16(d[7]);
    if constexpr ((groups & kGroupIr) != 0) {
        for (int i = 8; i <= 11; ++i) d[i] = sext16(d[i]);
        const u32 rgb = pack_ir_from_cpu(cpu);
        d[28] = rgb;
        d[29] = rgb;
    }
    if constexpr ((groups & kGroupSxy) != 0) d[15] = d[14];
    if constexpr ((groups & kGroupSz) != 0)
        for (int i = 16; i <= 19; ++i) d[i] = zext16(d[i]);
    if constexpr ((groups & kGroupLzc) != 0) d[31] = gte_leading_sign_count(d[30]);
    if constexpr ((groups & kGroupRotation) != 0) c[4] = sext16(c[4]);
    if constexpr ((groups & kGroupLight) != 0) c[12] = sext16(c[12]);
    if constexpr ((groups & kGroupColor) != 0) c[20] = sext16(c[20]);
    if constexpr ((groups & kGroupScreen) != 0) {
        c[26] = sext16(c[26]);
        c[27] = sext16(c[27]);
    }
    if constexpr ((groups & kGroupZsf) != 0) {
        c[29] = sext16(c[29]);
        c[30] = sext16(c[30]);
    }
}

}  // namespace

// Fills every field, unlike the per-command unpacking in run_command.
void gte_unpack(const CPUState* cpu, GTEState* s) { unpack_groups<kGroupAll>(cpu, s); }

// Writes all 64 GTE words and nothing else in the CPUState.
void gte_pack(const GTEState* s, CPUState* cpu) { pack_groups<kGroupAll>(s, cpu); }

// The same register rules on the unpacked form: a round trip through a
// scratch CPUState keeps one set of rules.
u32 gte_mfc2(GTEState* s, u32 n) {
    // The full pack fills every GTE word of the scratch state, so the accessor never reads one
    // that was not set.
    CPUState tmp;
    gte_pack(s, &tmp);
    return gte_read_data(&tmp, n);
}

// Going through gte_write_data brings its side effects along: a write to 15 shifts the SXY
// entries, a write to 28 replaces IR1-IR3, and writes to 12-15 reach the reg_written hook. The
// full unpack then carries all changed registers back.
void gte_mtc2(GTEState* s, u32 n, u32 value) {
    CPUState tmp;
    gte_pack(s, &tmp);
    gte_write_data(&tmp, n, value);
    gte_unpack(&tmp, s);
}

u32 gte_cfc2(GTEState* s, u32 n) {
    CPUState tmp;
    gte_pack(s, &tmp);
    return gte_read_ctrl(&tmp, n);
}

void gte_ctc2(GTEState* s, u32 n, u32 value) {
    CPUState tmp;
    gte_pack(s, &tmp);
    gte_write_ctrl(&tmp, n, value);
    gte_unpack(&tmp, s);
}

}  // namespace Quillomar::GTE

using namespace Quillomar::GTE;

extern "C" {

// Every group except FLAG, which a command or CTC2 sets whole.
void gte_cpu_canonicalize_backing(CPUState* cpu) { canonicalize_groups<kGroupAll & ~kGroupFlag>(cpu); }

// Applies the register rules while reading and leaves the backing as it is, so raw words give
// correct answers too. Only the low 8 bits of n count, and numbers from 32 to 255 read as 0.
u32 gte_read_data(CPUState* cpu, u32 n) {
    n &= 0xFFu;
    if (n >= 32) return 0;
    const u32 v = cpu->gte_data[n];
    switch (n) {
        case 1: case 3: case 5: case 8: case 9: case 10: case 11:
            return sext16(v);
        case 7: case 16: case 17: case 18: case 19:
            return zext16(v);
        // Registers 15, 28, 29 and 31 are views of others, so they are derived from their sources
        // instead of trusting the stored word.
        case 15:
            return cpu->gte_data[14];
        case 28: case 29:
            return pack_ir_from_cpu(cpu);
        case 31:
            return gte_leading_sign_count(cpu->gte_data[30]);
        default:
            return v;
    }
}

u32 gte_read_ctrl(CPUState* cpu, u32 n) {
    n &= 0xFFu;
    if (n > 31) return 0;
    const u32 v = cpu->gte_ctrl[n];
    return ctrl_is_signed16(n) ? sext16(v) : v;
}

// Canonicalizing first meets the precondition of the canonical write, which updates only the words
// tied to register n. An out-of-range number returns before anything changes.
void gte_write_data(CPUState* cpu, u32 n, u32 value) {
    if ((n & 0xFFu) >= 32) return;
    gte_cpu_canonicalize_backing(cpu);
    gte_write_data_canonical(cpu, n, value);
}

// Requires canonical words on entry and keeps them so: each case also refreshes whatever words are
// derived from the register written.
void gte_write_data_canonical(CPUState* cpu, u32 n, u32 value) {
    n &= 0xFFu;
    if (n >= 32) return;
    u32* d = cpu->gte_data;
    switch (n) {
        // IR0 is handled with the vector Z values because IRGB and ORGB depend on IR1-IR3 only.
        case 1: case 3: case 5: case 8:
            d[n] = sext16(value);
            break;
        case 9: case 10: case 11: {
            d[n] = sext16(value);
            // Must follow the store above, since the colour is packed from the words in cpu.
            const u32 rgb = pack_ir_from_cpu(cpu);
            d[28] = rgb;
            d[29] = rgb;
            break;
        }
        // The value is ignored: ORGB is read-only and keeps showing the colour of IR1-IR3.
        case 29: {
            const u32 rgb = pack_ir_from_cpu(cpu);
            d[28] = rgb;
            d[29] = rgb;
            break;
        }
        case 7: case 16: case 17: case 18: case 19:
            d[n] = zext16(value);
            break;
        case 12: case 13:
            d[n] = value;
            if (!s_gte_replay_sandbox && g_gte_hooks.reg_written) g_gte_hooks.reg_written(n, value);
            break;
        case 14:
            d[14] = value;
            // Keeps the SXYP mirror equal to SXY2. Unlike a write to 15, this does not move the
            // older entries.
            d[15] = value;
            if (!s_gte_replay_sandbox && g_gte_hooks.reg_written) g_gte_hooks.reg_written(14, value);
            break;
        // Pushes onto the three-entry screen coordinate FIFO. The copies must run oldest first:
        // with A, B, C stored, writing D leaves B, C, D. The hook receives 15, so it can tell a
        // push from a plain write to 14.
        case 15:
            d[12] = d[13];
            d[13] = d[14];
            d[14] = value;
            d[15] = value;
            if (!s_gte_replay_sandbox && g_gte_hooks.reg_written) g_gte_hooks.reg_written(15, value);
            break;
        // Each 5-bit channel is expanded to an IR value in steps of 0x80. Writing 0x0C41 (channels
        // 1, 2, 3) sets IR1 = 0x80, IR2 = 0x100 and IR3 = 0x180. Packing these gives the same 15
        // bits again, so the masked value can be stored directly in 28 and 29.
        case 28:
            d[9] = (value & 0x1Fu) << 7;
            d[10] = (value << 2) & 0xF80u;
            d[11] = (value >> 3) & 0xF80u;
            d[28] = value & 0x7FFFu;
            d[29] = value & 0x7FFFu;
            break;
        case 30:
            d[30] = value;
            d[31] = gte_leading_sign_count(value);
            break;
        // LZCR cannot be set by a write; the count of LZCS is stored again whatever the value.
        case 31:
            d[31] = gte_leading_sign_count(d[30]);
            break;
        default:
            d[n] = value;
            break;
    }
}

void gte_write_ctrl(CPUState* cpu, u32 n, u32 value) {
    if ((n & 0xFFu) > 31) return;
    gte_cpu_canonicalize_backing(cpu);
    gte_write_ctrl_canonical(cpu, n, value);
}

// Expects canonical words and changes only control n, as no other word is derived from a control
// register.
void gte_write_ctrl_canonical(CPUState* cpu, u32 n, u32 value) {
    n &= 0xFFu;
    if (n > 31) return;
    if (n == 31) {
        cpu->gte_ctrl[31] = flag_with_summary(value);
    } else if (ctrl_is_signed16(n)) {
        cpu->gte_ctrl[n] = sext16(value);
    } else {
        cpu->gte_ctrl[n] = value;
    }
}

}  // extern "C"

namespace {

// The register groups each command writes, and those it unpacks: the groups
// it reads (with the fields the enhancement hooks read during it) and the
// groups it writes only in part. Every command sets FLAG whole; RTPS and RTPT
// set IR0-IR3 and MAC0-MAC3 whole as well.
struct CommandGroups {
    // A group that is written but not read must be set whole by the operation. Otherwise
    // pack_groups would store uninitialised GTEState fields into the guest's registers.
    u32 read, write;
};

constexpr u32 kColorFifo = kGroupRgbc | kGroupIr | kGroupMac | kGroupRgb;
// RGB0-RGB2 appear among both reads and writes because pushing a colour moves the older entries
// along. RES1 is a group of its own, so these commands leave it alone.
constexpr u32 kColorWrite = kGroupIr | kGroupMac | kGroupRgb | kGroupFlag;
constexpr u32 kLighting = kGroupVectors | kGroupLight | kGroupBack | kGroupColor;

// Evaluated at compile time, because run_command passes the results on as template arguments.
constexpr CommandGroups command_groups(u32 f) {
    switch (f) {
        case GTE_OP_RTPS: case GTE_OP_RTPT:
            return {kGroupVectors | kGroupSxy | kGroupSz | kGroupRotation | kGroupScreen,
                    kGroupIr | kGroupSxy | kGroupSz | kGroupMac | kGroupFlag};
        case GTE_OP_NCLIP:
            // MAC is on both sides: NCLIP produces MAC0 only, yet the pack stores all four words,
            // so MAC1-MAC3 have to be loaded first.
            return {kGroupSxy | kGroupSz | kGroupMac | kGroupScreen, kGroupMac | kGroupFlag};
        case GTE_OP_OP:
            return {kGroupIr | kGroupMac | kGroupRotation, kGroupIr | kGroupMac | kGroupFlag};
        case GTE_OP_SQR:
            return {kGroupIr | kGroupMac, kGroupIr | kGroupMac | kGroupFlag};
        case GTE_OP_AVSZ3: case GTE_OP_AVSZ4:
            return {kGroupSz | kGroupMac | kGroupZsf, kGroupOtz | kGroupMac | kGroupFlag};
        case GTE_OP_MVMVA:
            // run_command uses only the write set of this entry; unpack_mvmva_operands picks the
            // operands from the command word at run time.
            return {kGroupVectors | kGroupRgbc | kGroupIr | kGroupMac | kGroupRotation | kGroupLight | kGroupBack |
                        kGroupColor | kGroupFar,
                    kGroupIr | kGroupMac | kGroupFlag};
        case GTE_OP_NCS: case GTE_OP_NCT: case GTE_OP_NCCS: case GTE_OP_NCCT:
            return {kColorFifo | kLighting, kColorWrite};
        case GTE_OP_NCDS: case GTE_OP_NCDT:
            return {kColorFifo | kLighting | kGroupFar, kColorWrite};
        case GTE_OP_CC:
            return {kColorFifo | kGroupBack | kGroupColor, kColorWrite};
        case GTE_OP_CDP:
            return {kColorFifo | kGroupBack | kGroupColor | kGroupFar, kColorWrite};
        case GTE_OP_DPCS: case GTE_OP_INTPL: case GTE_OP_DCPL: case GTE_OP_DPCT:
            return {kColorFifo | kGroupFar, kColorWrite};
        case GTE_OP_GPF: case GTE_OP_GPL:
            return {kColorFifo | kGroupFar, kColorWrite};
        default:
            return {0, 0};
    }
}

// MVMVA reads one matrix, one vector and one translation, named by the
// command's bits; IR and MAC are read too (IR0 and MAC0 are kept).
void unpack_mvmva_operands(const CPUState* cpu, GTEState* s, u32 command) {
    unpack_groups<kGroupIr | kGroupMac>(cpu, s);
    // For command 0x0049E012, mx is 0, v is 3 and cv is 3: the rotation matrix times IR1-IR3 with
    // no translation. Only the IR, MAC and rotation groups are then unpacked.
    const u32 mx = (command >> 17) & 3, v = (command >> 15) & 3, cv = (command >> 13) & 3;
    switch (mx) {
        case 0: unpack_groups<kGroupRotation>(cpu, s); break;
        case 1: unpack_groups<kGroupLight>(cpu, s); break;
        case 2: unpack_groups<kGroupColor>(cpu, s); break;
        default: unpack_groups<kGroupRgbc | kGroupRotation>(cpu, s); break;
    }
    // Selector 3 names IR1-IR3 as the vector, which the first line has already loaded.
    if (v != 3) unpack_groups<kGroupVectors>(cpu, s);
    switch (cv) {
        // The rotation group also holds TRX-TRZ, so this is needed even when mx chose another
        // matrix.
        case 0: unpack_groups<kGroupRotation>(cpu, s); break;
        case 1: unpack_groups<kGroupBack>(cpu, s); break;
        case 2: unpack_groups<kGroupFar>(cpu, s); break;
        default: break;
    }
}

// Runs one command on an unpacked copy of the registers it uses.
template <u32 F, auto Op, bool Canonical>
bool run_command(CPUState* cpu, u32 command) {
    constexpr CommandGroups groups = command_groups(F);
    constexpr bool projects = F == GTE_OP_RTPS || F == GTE_OP_RTPT;
    // Room for control 0-7, the rotation matrix and translation. They are saved before the hook
    // runs because it may overwrite them in cpu.
    u32 saved_rt_tr[8];
    bool restore_rt_tr = false;
    if (projects && g_psx_projection_command) {
        std::memcpy(saved_rt_tr, cpu->gte_ctrl, sizeof(saved_rt_tr));
        restore_rt_tr = g_psx_projection_command(cpu, command) != 0;
    }

    // The registers a command leaves alone still end in their canonical form,
    // as a write-back of every register would leave them (nothing to do when
    // the caller knows the backing is canonical already).
    if constexpr (!Canonical) canonicalize_groups<kGroupAll & ~kGroupFlag & ~groups.write>(cpu);
    // Left uninitialised on purpose of cost: only the groups unpacked below may be read by the
    // operation.
    GTEState s;
    if constexpr (F == GTE_OP_MVMVA) {
        unpack_mvmva_operands(cpu, &s, command);
    } else {
        unpack_groups<groups.read>(cpu, &s);
    }

    // The argument is the number of vertices projected, one for RTPS and three for RTPT.
    if (projects && !s_gte_replay_sandbox && g_gte_hooks.note_projections)
        g_gte_hooks.note_projections(F == GTE_OP_RTPS ? 1u : 3u);

    // Some operations return a u32 and others nothing; the result is dropped so that one template
    // fits both.
    Op(&s, command);

    // Called during replay as well, unlike the projection hooks around it.
    if (g_gte_hooks.op_end) g_gte_hooks.op_end(F);
    // Runs before the pack and the restore: s holds the new results, while cpu still has the
    // earlier SXY, SZ, IR and MAC words and any matrix the capture hook put in.
    if (projects && !s_gte_replay_sandbox && g_gte_hooks.projection_done)
        g_gte_hooks.projection_done(cpu, &s, F);

    pack_groups<groups.write>(&s, cpu);
    // No projection result is lost, because the write set of RTPS and RTPT does not include the
    // rotation group.
    if (restore_rt_tr) std::memcpy(cpu->gte_ctrl, saved_rt_tr, sizeof(saved_rt_tr));
    return true;
}

// Returns false for a function number that is not a GTE command (the
// registers are untouched).
template <bool C>
bool gte_execute_impl(CPUState* cpu, u32 command) {
    // Only the low six bits choose the operation; the whole word is handed on because its upper
    // bits carry options such as the MVMVA selectors.
    switch (command & 0x3Fu) {
        case GTE_OP_RTPS: return run_command<GTE_OP_RTPS, gte_rtps, C>(cpu, command);
        case GTE_OP_NCLIP: return run_command<GTE_OP_NCLIP, gte_nclip, C>(cpu, command);
        case GTE_OP_OP: return run_command<GTE_OP_OP, gte_op, C>(cpu, command);
        case GTE_OP_DPCS: return run_command<GTE_OP_DPCS, gte_dpcs, C>(cpu, command);
        case GTE_OP_INTPL: return run_command<GTE_OP_INTPL, gte_intpl, C>(cpu, command);
        case GTE_OP_MVMVA: return run_command<GTE_OP_MVMVA, gte_mvmva, C>(cpu, command);
        case GTE_OP_NCDS: return run_command<GTE_OP_NCDS, gte_ncds, C>(cpu, command);
        case GTE_OP_CDP: return run_command<GTE_OP_CDP, gte_cdp, C>(cpu, command);
        case GTE_OP_NCDT: return run_command<GTE_OP_NCDT, gte_ncdt, C>(cpu, command);
        case GTE_OP_NCCS: return run_command<GTE_OP_NCCS, gte_nccs, C>(cpu, command);
        case GTE_OP_CC: return run_command<GTE_OP_CC, gte_cc, C>(cpu, command);
        case GTE_OP_NCS: return run_command<GTE_OP_NCS, gte_ncs, C>(cpu, command);
        case GTE_OP_NCT: return run_command<GTE_OP_NCT, gte_nct, C>(cpu, command);
        case GTE_OP_SQR: return run_command<GTE_OP_SQR, gte_sqr, C>(cpu, command);
        case GTE_OP_DCPL: return run_command<GTE_OP_DCPL, gte_dpcl, C>(cpu, command);
        case GTE_OP_DPCT: return run_command<GTE_OP_DPCT, gte_dpct, C>(cpu, command);
        case GTE_OP_AVSZ3: return run_command<GTE_OP_AVSZ3, gte_avsz3, C>(cpu, command);
        case GTE_OP_AVSZ4: return run_command<GTE_OP_AVSZ4, gte_avsz4, C>(cpu, command);
        case GTE_OP_RTPT: return run_command<GTE_OP_RTPT, gte_rtpt, C>(cpu, command);
        case GTE_OP_GPF: return run_command<GTE_OP_GPF, gte_gpf, C>(cpu, command);
        case GTE_OP_GPL: return run_command<GTE_OP_GPL, gte_gpl, C>(cpu, command);
        case GTE_OP_NCCT: return run_command<GTE_OP_NCCT, gte_ncct, C>(cpu, command);
        default: return false;
    }
}

// A COP2 word whose function number is no GTE command does nothing: every GTE
// register keeps its value and the guest goes on. Each such function number is
// reported once on standard error, with the word and the instruction's address,
// so that a developer still sees it.
u64 s_unknown_reported = 0;  // bit f: function number f reported

void gte_unknown_command(u32 command, u32 instruction_pc) {
    // The 64-bit one is required: function numbers go up to 63, and shifting a 32-bit value that
    // far is undefined.
    const u64 bit = u64{1} << (command & 0x3Fu);
    if (s_unknown_reported & bit) return;
    s_unknown_reported |= bit;
    std::fprintf(stderr, "GTE: unknown command 0x%08X (function 0x%02X) @ PC=0x%08X\n", command, command & 0x3Fu,
                 instruction_pc);
}

}  // namespace

extern "C" {

// An unknown command returns before psx_gte_set, so no latency is recorded for it. Its report uses
// cpu->pc as the address.
void gte_execute(CPUState* cpu, u32 command) {
    if (!gte_execute_impl<false>(cpu, command)) {
        gte_unknown_command(command, cpu->pc);
        return;
    }
    psx_gte_set(cpu, psx_gte_cmd_latency(command));
}

void gte_execute_at(CPUState* cpu, u32 command, u32 instruction_pc) {
    if (!gte_execute_impl<false>(cpu, command)) {
        gte_unknown_command(command, instruction_pc);
        return;
    }
    psx_gte_set(cpu, psx_gte_cmd_latency(command));
}

// Skips the conversion of groups the command does not write. A raw word in one of those groups
// would therefore stay raw, so the caller must guarantee canonical words.
void gte_execute_at_canonical(CPUState* cpu, u32 command, u32 instruction_pc) {
    if (!gte_execute_impl<true>(cpu, command)) {
        gte_unknown_command(command, instruction_pc);
        return;
    }
    psx_gte_set(cpu, psx_gte_cmd_latency(command));
}

// Runs the command without passing any latency to psx_gte_set, unlike the other execute functions.
void psx_hle_gte_execute(CPUState* cpu, u32 command) {
    if (!gte_execute_impl<false>(cpu, command)) gte_unknown_command(command, cpu->pc);
}

// The words are converted before state_loaded is called, so a hook that looks at the registers
// finds them canonical.
void gte_canonicalize_cpu_state(CPUState* cpu) {
    gte_cpu_canonicalize_backing(cpu);
    if (g_gte_hooks.state_loaded) g_gte_hooks.state_loaded();
}

u64 gte_get_exec_count(void) { return 0; }

// Returns 1 only to the call that turned the switch on; a nested call gets 0 and must not call the
// end function, because there is no nesting count and the first end clears the switch. The flag is
// set before suppress_begin, so the hook already sees it active.
int gte_replay_side_effects_begin(void) {
    if (s_gte_replay_sandbox) return 0;
    s_gte_replay_sandbox = true;
    if (g_gte_hooks.suppress_begin) g_gte_hooks.suppress_begin();
    return 1;
}

// Does nothing when the switch is off. suppress_end runs while the flag is still set, mirroring
// the order in the begin function.
void gte_replay_side_effects_end(void) {
    if (!s_gte_replay_sandbox) return;
    if (g_gte_hooks.suppress_end) g_gte_hooks.suppress_end();
    s_gte_replay_sandbox = false;
}

int gte_replay_side_effects_active(void) { return s_gte_replay_sandbox ? 1 : 0; }

}  // extern "C"
