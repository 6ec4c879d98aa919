// The function-call fingerprint log: with PSX_OVERLAY_FP_LOG set, every native
// run of an overlay function entered at its exact entry is kept in a ring of
// 65536 records with the registers before and after and a CRC-32 of each, so
// that two runs' logs can be compared call by call.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "overlay/overlay_internal.h"
#include "platform/checksum.h"
#include "runtime/cpu/cycles.h"

namespace {

struct FpRecord {
    u64 seq, cycle;
    u32 address, in_crc, out_crc;
    int native;
    OverlayRegSnapshot in, out;
};

constexpr u32 kRing = 65536;
FpRecord s_fp[kRing];
u64 s_fp_count = 0;

// CRC-32 over r1-r31, HI, LO (r0 is left out).
u32 snap_crc(const OverlayRegSnapshot& s) {
    static_assert(sizeof(OverlayRegSnapshot) == 34 * 4, "r0-r31, HI, LO");
    return ~crc32_update(0xFFFFFFFFu, &s.r[1], 33 * 4);
}

void write_regs(FILE* f, const OverlayRegSnapshot& s) {
    for (int i = 0; i < 32; ++i) std::fprintf(f, "%s\"0x%08X\"", i ? "," : "", s.r[i]);
    std::fprintf(f, ",\"0x%08X\",\"0x%08X\"", s.hi, s.lo);
}

}  // namespace

int overlay_fp_enabled(void) {
    static const int on = [] {
        const char* v = std::getenv("PSX_OVERLAY_FP_LOG");
        return v && v[0] && v[0] != '0' ? 1 : 0;
    }();
    return on;
}

void overlay_regs_snap(OverlayRegSnapshot* snapshot, const CPUState* ctx) {
    std::memcpy(snapshot->r, ctx->gpr, sizeof snapshot->r);
    snapshot->hi = ctx->hi;
    snapshot->lo = ctx->lo;
}

u32 overlay_regs_crc(const CPUState* ctx) {
    OverlayRegSnapshot s;
    overlay_regs_snap(&s, ctx);
    return snap_crc(s);
}

u32 overlay_fp_log(u32 address, const OverlayRegSnapshot* in, const CPUState* ctx, int native) {
    FpRecord& r = s_fp[s_fp_count & (kRing - 1)];
    r.seq = s_fp_count++;
    r.cycle = psx_get_cycle_count();
    r.address = address & 0x1FFFFFFFu;
    r.native = native;
    r.in = *in;
    overlay_regs_snap(&r.out, ctx);
    r.in_crc = snap_crc(r.in);
    r.out_crc = snap_crc(r.out);
    return r.out_crc;
}

int overlay_loader_write_fp_file(const char* path) {
    FILE* f = path ? std::fopen(path, "wb") : nullptr;
    if (!f) return -1;
    const u64 n = s_fp_count < kRing ? s_fp_count : kRing;
    std::fputc('[', f);
    for (u64 k = 0; k < n; ++k) {
        const FpRecord& r = s_fp[(s_fp_count - n + k) & (kRing - 1)];
        std::fprintf(f, "%s{\"seq\":%llu,\"cycle\":%llu,\"addr\":\"0x%08X\",\"in\":\"0x%08X\",\"out\":\"0x%08X\",\"native\":%d,"
                     "\"in_regs\":[", k ? ",\n" : "", (unsigned long long)r.seq, (unsigned long long)r.cycle, r.address,
                     r.in_crc, r.out_crc, r.native);
        write_regs(f, r.in);
        std::fputs("],\"out_regs\":[", f);
        write_regs(f, r.out);
        std::fputs("]}", f);
    }
    std::fputs("]\n", f);
    const bool ok = std::fflush(f) == 0 && !std::ferror(f);
    std::fclose(f);
    return ok ? (int)n : -1;
}
