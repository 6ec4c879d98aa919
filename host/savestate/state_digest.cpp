// State digests: CRC-32s over parts of the machine, so that two runs can be
// compared frame by frame without whole savestates. Device snapshots are
// written into scratch buffers that grow on demand and are kept, so steady
// digesting allocates nothing.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_snapshot.h"
#include "host/savestate/savestate.h"
#include "host/services/savestate_neighbours.h"
#include "platform/checksum.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/gte/mdec.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"

namespace {

// Hashes the CPU, clocks, timers, RAM and dirty bitmap directly, and the devices through snapshots
// copied into the buffers below. Wider digests chain narrower ones by feeding each finished 32-bit
// value into a fresh CRC, so the order of additions is part of every result and must match between
// the runs compared. The buffers are file-wide and unlocked, so calls must not overlap.
// s_shared_buf serves several devices in turn: its bytes hold only until the next digest.
std::vector<u8> s_cd_buf, s_gpu_buf, s_sio_buf, s_sio_parts_buf, s_shared_buf;
int s_regs_only = -1;  // -1 not read yet

// A running CRC-32 (initial register all ones, final inversion).
struct Crc {
    u32 r = 0xFFFFFFFFu;
    void add(const void* p, size_t n) { r = crc32_update(r, p, n); }
    // Fed low byte first whatever the host's byte order: 0x12345678 enters as 78 56 34 12. Arrays
    // passed to add() go in as they lie in memory.
    void u32v(u32 v) {
        const u8 b[4] = {(u8)v, (u8)(v >> 8), (u8)(v >> 16), (u8)(v >> 24)};
        add(b, 4);
    }
    void u64v(u64 v) {
        u32v((u32)v);
        u32v((u32)(v >> 32));
    }
    // Leaves r untouched, so adding may continue afterwards. With nothing added the result is 0.
    u32 done() const { return r ^ 0xFFFFFFFFu; }
};

// The device's snapshot in `buf` (grown to exactly its size when short);
// false when it is empty or cannot be held.
template <class Bytes, class Write>
bool snapshot_into(std::vector<u8>& buf, size_t& len, Bytes bytes, Write write) {
    len = (size_t)bytes();
    if (len == 0) return false;
    // The buffer never shrinks, so it may be longer than this snapshot: callers must hash `len`
    // bytes, not buf.size(). When growing fails, `len` is already set, so only the return value
    // tells success.
    if (buf.size() < len) {
        try {
            buf.resize(len);
        } catch (...) {
            return false;
        }
    }
    write(buf.data());
    return true;
}

// An empty or unholdable snapshot gives 0, which callers still chain in as a value.
u32 device_digest(std::vector<u8>& buf, u32 (*bytes)(), void (*write)(u8*)) {
    size_t len = 0;
    if (!snapshot_into(buf, len, bytes, write)) return 0;
    return crc32_compute(buf.data(), len);
}

u32 cd_snap_bytes() { return cdrom_snapshot_bytes(); }
void cd_snap_write(u8* b) { cdrom_snapshot_write(b); }
u32 spu_snap_bytes() { return spu_snapshot_bytes(); }
void spu_snap_write(u8* b) { spu_snapshot_write(b); }
u32 mdec_snap_bytes() { return mdec_snapshot_bytes(); }
void mdec_snap_write(u8* b) { mdec_snapshot_write(b); }
u32 dma_snap_bytes() { return dma_snapshot_bytes(); }
void dma_snap_write(u8* b) { dma_snapshot_write(b); }
u32 sio_snap_bytes() { return sio_snapshot_bytes(); }
void sio_snap_write(u8* b) { sio_snapshot_write(b); }

// The environment is read on the first call only, and just the exact text "1" turns the mode on.
// Both runs need the same setting for their SPU digests to be comparable.
bool regs_only() {
    if (s_regs_only < 0) {
        const char* v = std::getenv("PSX_RB_SPU_DIG_REGS_ONLY");
        s_regs_only = (v && std::strcmp(v, "1") == 0) ? 1 : 0;
        if (s_regs_only) {
            std::fprintf(stderr,
                         "quillomar: rb SPU digest REGS-ONLY (PSX_RB_SPU_DIG_REGS_ONLY=1 \u2014 skip SPU RAM in spu/aux)\n");
            std::fflush(stderr);
        }
    }
    return s_regs_only == 1;
}

}  // namespace

void netplay_digest_test_reset_env() { s_regs_only = -1; }

// `out` is zeroed before `cpu` is tested, so a null `cpu` yields all-zero parts. Only the CPU
// members named here count; a difference in another one goes unseen.
void netplay_core_digest_parts(const CPUState* cpu, NetplayCoreDigest* out) {
    if (!out) return;
    *out = NetplayCoreDigest{};
    if (!cpu) return;
    Crc c;
    c.add(cpu->gpr, sizeof cpu->gpr);
    c.u32v(cpu->pc);
    c.u32v(cpu->hi);
    c.u32v(cpu->lo);
    c.u32v(cpu->cop0[12]);
    c.u32v(cpu->cop0[13]);
    c.u32v(cpu->cop0[14]);
    c.add(cpu->gte_data, sizeof cpu->gte_data);
    c.add(cpu->gte_ctrl, sizeof cpu->gte_ctrl);
    out->cpu = c.done();

    Crc k;
    k.u64v(psx_cycle_count);
    k.u32v(i_stat);
    k.u32v(i_mask);
    k.u32v(interrupts_get_cycles_since_vblank());
    k.add(g_psx_icache_tv, sizeof g_psx_icache_tv);
    out->clk = k.done();

    u16 values[3], targets[3];
    u32 modes[3], toggles[3], fractions[3];
    timers_get_snapshot(values, modes, targets, toggles, fractions);
    Crc t;
    // Separate arrays carry no padding into the hash: 6 + 12 + 6 + 12 + 12 = 48 bytes.
    t.add(values, sizeof values);
    t.add(modes, sizeof modes);
    t.add(targets, sizeof targets);
    t.add(toggles, sizeof toggles);
    t.add(fractions, sizeof fractions);
    out->tim = t.done();

    const u8* ram = memory_get_ram_ptr();
    out->ram = ram ? crc32_compute(ram, memory_get_ram_bytes()) : 0;

    const u32 words = dirty_ram_get_bitmap_word_count();
    // Without bitmap words the part stays 0 from the clearing above, and that 0 still enters the
    // combined value.
    if (words) {
        Crc d;
        for (u32 i = 0; i < words; ++i) d.u32v(dirty_ram_get_bitmap_word(i));
        out->dirty = d.done();
    }
    const bool has_mod = psx_mod_netplay_has_state_digest() != 0;
    out->mod = has_mod ? psx_mod_netplay_state_digest() : 0;
    Crc all;
    all.u32v(out->cpu);
    all.u32v(out->clk);
    all.u32v(out->tim);
    all.u32v(out->ram);
    all.u32v(out->dirty);
    // Added only when a mod supplies a digest, so runs without one combine just five parts. A
    // supplied digest of 0 still changes the result, as four more bytes are hashed.
    if (has_mod) all.u32v(out->mod);
    out->combined = all.done();
}

u32 netplay_core_digest(const CPUState* cpu) {
    NetplayCoreDigest d;
    netplay_core_digest_parts(cpu, &d);
    return d.combined;
}

u32 netplay_master_digest(const CPUState* cpu) {
    if (!cpu) return 0;
    Crc c;
    c.u32v(netplay_core_digest(cpu));
    c.u32v(netplay_cdrom_digest());
    return c.done();
}

u32 netplay_av_digest() {
    Crc c;
    size_t len = 0;
    if (snapshot_into(s_gpu_buf, len, [] { return (u32)gpu_snapshot_bytes(); },
                      [](u8* b) { gpu_snapshot_write(b); })) {
        // The last 12 bytes are presentation state, hashed as zeros.
        if (len > 11) std::memset(s_gpu_buf.data() + len - 12, 0, 12);
        c.add(s_gpu_buf.data(), len);
    }
    // The whole 1024 by 512 picture of 16-bit pixels, 1,048,576 bytes; skipped when there is no
    // VRAM.
    if (const u16* vram = gpu_get_vram()) c.add(vram, 1024 * 512 * 2);
    return c.done();
}

u32 netplay_cdrom_digest() { return device_digest(s_cd_buf, cd_snap_bytes, cd_snap_write); }
// This and the next two can share one buffer because each returns its CRC before another snapshot
// overwrites the bytes.
u32 netplay_spu_regs_digest() { return device_digest(s_shared_buf, spu_snap_bytes, spu_snap_write); }
u32 netplay_mdec_digest() { return device_digest(s_shared_buf, mdec_snap_bytes, mdec_snap_write); }
u32 netplay_dma_digest() { return device_digest(s_shared_buf, dma_snap_bytes, dma_snap_write); }

u32 netplay_spu_digest() {
    Crc c;
    c.u32v(netplay_spu_regs_digest());
    const u8* ram = spu_get_ram_ptr();
    // The register digest is in already, so leaving out the RAM still gives a usable value.
    // netplay_aux_digest and netplay_baseline_ext_digest inherit the choice.
    if (!regs_only() && ram) c.add(ram, spu_get_ram_bytes());
    return c.done();
}

u32 netplay_aux_digest() {
    Crc c;
    c.u32v(netplay_spu_digest());
    c.u32v(netplay_mdec_digest());
    return c.done();
}

u32 netplay_spad_digest() {
    const u8* spad = memory_get_scratchpad_ptr();
    return spad ? crc32_compute(spad, 1024) : 0;
}

u32 netplay_sio_digest() {
    size_t len = 0;
    if (!snapshot_into(s_sio_buf, len, sio_snap_bytes, sio_snap_write)) return 0;
    u32 ends[5] = {};
    sio_snapshot_section_ends(ends);
    // When the section table agrees with the length, the last section is left out: ends of 8, 40,
    // 100, 120, 128 with 128 bytes hash the first 120. Otherwise a second snapshot is taken and
    // hashed whole.
    if (ends[4] == len && ends[3] <= len) return crc32_compute(s_sio_buf.data(), ends[3]);
    size_t again = 0;
    if (!snapshot_into(s_shared_buf, again, sio_snap_bytes, sio_snap_write)) return 0;
    return crc32_compute(s_shared_buf.data(), again);
}

void netplay_sio_digest_parts(NetplaySioDigest* out) {
    if (!out) return;
    *out = NetplaySioDigest{};
    size_t len = 0;
    if (!snapshot_into(s_sio_parts_buf, len, sio_snap_bytes, sio_snap_write)) return;
    u32 e[5] = {};
    sio_snapshot_section_ends(e);
    // Ascending ends keep the unsigned subtractions below from wrapping and each range inside the
    // buffer. A table that fails leaves all parts zero.
    if (e[4] != len || !(e[0] <= e[1] && e[1] <= e[2] && e[2] <= e[3] && e[3] <= len)) return;
    const u8* b = s_sio_parts_buf.data();
    out->header = crc32_compute(b, e[0]);
    out->pads = crc32_compute(b + e[0], e[1] - e[0]);
    out->card = crc32_compute(b + e[1], e[2] - e[1]);
    out->state = crc32_compute(b + e[2], e[3] - e[2]);
    // The section netplay_sio_digest leaves out, so a difference in it alone shows here and not
    // there.
    out->tail = crc32_compute(b + e[3], len - e[3]);
}

// Covers device state outside the core digest. A device without a snapshot contributes its 0
// rather than being skipped, which keeps the others in place.
u32 netplay_baseline_ext_digest() {
    Crc c;
    c.u32v(netplay_aux_digest());
    c.u32v(netplay_cdrom_digest());
    c.u32v(netplay_spad_digest());
    c.u32v(netplay_dma_digest());
    c.u32v(netplay_sio_digest());
    return c.done();
}
