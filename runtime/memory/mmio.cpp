// MMIO register decode: memory control, RAM_SIZE, I_STAT and I_MASK kept here;
// every other register forwarded to its device.
#include "runtime/memory/mmio.h"

#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/traps.h"
#include "runtime/cpu/device_sync.h"
#include "runtime/diagnostics/tty.h"
#include "runtime/memory/devices.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/services/memory_services.h"
#include "trace/hooks.h"
#include "runtime/memory/mod_arenas.h"
#include "runtime/services/guest_services.h"

extern "C" {
u64 g_mmio_access_count = 0, g_io_openbus_reads = 0, g_io_openbus_writes = 0, g_vblank_ack_count = 0;
u8 g_mmio_read_quiet = 0;
}

namespace {

PsxImaskTraceRecord s_imask_trace[4096];
u32 s_imask_trace_idx = 0, s_imask_trace_count = 0;
u32 s_imask_bit7_set = 0, s_imask_bit7_clear = 0;

inline bool in(u32 a, u32 lo, u32 hi) { return a - lo <= hi - lo; }

enum Row : u8 { kOpen, kMemCtrl, kSio, kRamSize, kIrq, kDma, kTimers, kCdrom, kGpu, kMdec, kSpu, kExp2 };
Row row_of(u32 addr);

// An access that moves no device's next event but the ones
// psx_devices_access_end follows (the answer: kPsxAccessMoves* bits) and, for
// the root counters, their own; or one after which the next service asks
// every device (kMovesAny). Besides the serial port, the interrupt
// controller, the root counters, memory control and RAM size: the DMA
// register reads, the GPU status read (its poll count may raise the VBlank
// interrupt in I_STAT), the CD-ROM's status, response and interrupt flag
// reads and its index write (which may present a due interrupt), and the
// expansion console, which reaches no device.
constexpr u32 kMovesAny = ~0u;
inline u32 access_moves(Row r, u32 addr, bool read) {
    switch (r) {
    case kSio:
    case kIrq: return kPsxAccessMovesSio;
    case kTimers:
    case kMemCtrl:
    case kRamSize:
    case kExp2: return 0;
    case kDma: return read ? 0u : kMovesAny;
    case kGpu: return read && addr == 0x1F801814u ? static_cast<u32>(kPsxAccessMovesSio) : kMovesAny;
    case kCdrom:
        if (read && addr == 0x1F801801u) return kPsxAccessMovesCdrom;
        if (read) return addr == 0x1F801800u || addr == 0x1F801803u ? 0u : kMovesAny;
        return addr == 0x1F801800u ? kPsxAccessMovesSio | kPsxAccessMovesCdrom : kMovesAny;
    default: return kMovesAny;
    }
}

// Every access is counted, and so is a hit of the shadow's watch.
inline void count_access() {
    ++g_mmio_access_count;
    g_shadow_mmio_hits += g_shadow_mmio_watch;
}

// Steps 2-3 shared by every access. A service may leave the root counters and
// the VBlank counter behind (their own readers bring them); an access that may
// move any device's next event brings both first, as its device may read them.
inline PsxAccessEvents access_prologue(u32 moves) {
    PsxAccessEvents before{};
    if (moves != kMovesAny) {
        before = psx_devices_access_begin(moves);
    } else {
        psx_devices_mmio_sync();
        psx_devices_settle();
    }
    count_access();
    return before;
}

// Every access: the devices brought to now first. While the devices' deadline
// was taken with a CD-ROM interrupt that only waits for its acknowledge (no
// event), the access may end that wait or start something: the deadline is
// taken again once the access is done. An access that may move any device's
// next event makes the next service ask every device (forgotten before the
// decode, so that no way out of it keeps the old answers) and, once the
// access is done, asks them again at its cycle; the root counters' next event
// is taken again once their write is done (a read moves it not).
struct Access {
    Row row;
    bool recheck, read, quiet = false;
    u32 moves;
    PsxAccessEvents before;
    Access(u32 addr, bool is_read) : row(row_of(addr)), read(is_read), moves(access_moves(row, addr, is_read)) {
        // A read of the serial port or the interrupt controller whose sync
        // would change nothing but the synced cycle and the serial port's
        // step takes only that (no CD-ROM interrupt waits then: no recheck).
        if (is_read && (row == kSio || row == kIrq) && psx_devices_sync_quietly()) {
            before = psx_devices_access_events(moves);
            count_access();
            recheck = false;
            quiet = true;
            return;
        }
        before = access_prologue(moves);
        recheck = !psx_in_device_service && !g_psx_guest_time_frozen && device_cdrom_presented_irq_waits();
        if (moves == kMovesAny) psx_devices_forget_events();
    }
    ~Access() {
        if (recheck) {
            psx_devices_recompute_deadline();
            return;
        }
        if (moves == kMovesAny) psx_devices_access_moved_events();
        else if (moves != 0) psx_devices_access_end(moves, before);
        // A root counter read moves no counter's next event.
        if (row == kTimers && !(read && psx_devices_timers_event_known())) psx_devices_note_timers_event();
    }
};

// Reads only: a render pass may refuse the read (then 0 and nothing else).
inline bool read_refused(u32 addr, u32 size) {
    return g_psx_render_pass_active && !renderer_port_render_pass_mmio_read_allowed(addr, size);
}

inline void tick_sio_for_istat() {
    if (!g_psx_render_pass_active) device_sio_tick(0);
}

// Expansion region 2: the serial console the BIOS's TTY device drives (status
// byte 0x1F802000, data byte 0x1F802002) and the debug console byte 0x1F802080.
// Bytes written to either (the low byte of a halfword or word store) go to
// the guest TTY capture (not during a render pass, which replays guest code);
// the status reads transmitter ready (bit 3) with nothing received (bit 4
// clear). The byte beside the debug console, 0x1F802081, is the BIOS's stop
// byte: written just before it loops for ever after a fatal report.
inline u32 exp2_read8(u32 addr) { return addr == 0x1F802000u ? 0x08u : 0u; }
inline void exp2_write8(u32 addr, u32 value) {
    if (g_psx_render_pass_active) return;
    if (addr == 0x1F802002u) psx_guest_tty_port_byte((int)value);
    else if (addr == 0x1F802080u) psx_guest_tty_putchar((int)value);
    else if (addr == 0x1F802081u) psx_guest_halt_note(value);  // the BIOS's stop byte
}

u32& mem_ctrl_word(u32 addr) { return mem_ctrl[((addr - 0x1F801000u) >> 2) & 15u]; }

void istat_ack(u32 w, u32 m) {
    u32 old = i_stat;
    i_stat = old & (w | ~m | 0xFFFFF800u);
    if ((old & 1u) && !(i_stat & 1u)) ++g_vblank_ack_count;
    psx_irq_refresh_cause_ip2();
}

// The GP0 source address of a direct CPU write (see gpu_set_gp0_source).
u32 gp0_source() {
    if (debug_cpu_ptr && g_debug_last_store_pc == 0x80050B1Cu && psx_bios_image.crc32 == 0x37157331u) {
        u32 ram = 0, rom = 0;
        if (psx_peek_word(0x80050B1Cu, &ram) && psx_peek_word(0xBFC38B1Cu, &rom) && ram == rom)
            return psx_gpu_packet_key(debug_cpu_ptr->gpr[4] - 4);
    }
    return 0x1F801810u;
}

// The mode, control and baud registers of both serial ports are halfwords (port
// offsets 0x8-0xF): a byte access reaches the halfword that holds that byte.
inline bool sio_halfword_reg(u32 addr) { return in(addr, 0x1F801040u, 0x1F80105Fu) && (addr & 8u); }

// The SPU registers are halfwords: a 32-bit access is two halfword accesses,
// the low halfword at the address and the high one at address + 2.
inline u32 spu_read32(u32 addr) { return (device_spu_read(addr) & 0xFFFFu) | (device_spu_read(addr + 2) & 0xFFFFu) << 16; }
inline void spu_write32(u32 addr, u32 value) {
    device_spu_write(addr, value & 0xFFFFu);
    device_spu_write(addr + 2, value >> 16);
}

inline u32 lane16(u32 word, u32 addr) { return (addr & 2u) ? word >> 16 : word & 0xFFFFu; }
inline u32 lane8(u32 word, u32 addr) { return (word >> (8 * (addr & 3u))) & 0xFFu; }

// The register window decoded by table: one entry per 16-byte row of
// 0x1F801000-0x1F802FFF names the device or register group of the row; each
// access width then takes the row's group (looked up once, by the access) and
// checks the addresses within it.
// Rows the table does not name, and addresses outside it, are open bus.
constexpr u32 kWindow = 0x1F801000u, kWindowRows = 0x200u;

struct RowTable {
    u8 row[kWindowRows];
    constexpr RowTable() : row{} {
        auto set = [this](u32 lo, u32 hi, Row r) {
            for (u32 a = lo; a <= hi; a += 16) row[(a - kWindow) >> 4] = r;
        };
        set(0x1F801000u, 0x1F80103Fu, kMemCtrl);
        set(0x1F801040u, 0x1F80105Fu, kSio);
        set(0x1F801060u, 0x1F80106Fu, kRamSize);
        set(0x1F801070u, 0x1F80107Fu, kIrq);
        set(0x1F801080u, 0x1F8010FFu, kDma);
        set(0x1F801100u, 0x1F80112Fu, kTimers);
        set(0x1F801800u, 0x1F80180Fu, kCdrom);
        set(0x1F801810u, 0x1F80181Fu, kGpu);
        set(0x1F801820u, 0x1F80182Fu, kMdec);
        set(0x1F801C00u, 0x1F801FFFu, kSpu);
        set(0x1F802000u, 0x1F802FFFu, kExp2);
    }
};
constexpr RowTable kRows;

Row row_of(u32 addr) {
    const u32 o = addr - kWindow;
    return o < kWindowRows * 16 ? (Row)kRows.row[o >> 4] : kOpen;
}

inline u32 open_read() {
    ++g_io_openbus_reads;
    return 0;
}
inline void open_write() { ++g_io_openbus_writes; }

u32 decode_read32(Row row, u32 addr) {
    switch (row) {
    case kMemCtrl: return addr <= 0x1F80103Cu ? mem_ctrl_word(addr) : open_read();
    case kSio: return device_sio_read(addr);
    case kRamSize: return addr == 0x1F801060u ? ram_size_reg : open_read();
    case kIrq:
        if (addr == 0x1F801074u) return i_mask;
        if (addr != 0x1F801070u) return open_read();
        tick_sio_for_istat();
        return i_stat;
    case kDma: return dma_read(addr);
    case kTimers: return timers_read(addr);
    case kCdrom: return addr <= 0x1F801803u ? (u32)device_cdrom_read(addr) : open_read();
    case kGpu:
        if (addr == 0x1F801814u) return gpu_core_read_gpustat();
        return addr == 0x1F801810u ? gpu_core_read_gpuread() : open_read();
    case kMdec: return addr == 0x1F801820u || addr == 0x1F801824u ? mdec_read(addr) : open_read();
    case kSpu: return spu_read32(addr);
    case kExp2: return 0;
    default: return open_read();
    }
}

u32 decode_read16(Row row, u32 addr) {
    switch (row) {
    case kMemCtrl: return lane16(mem_ctrl_word(addr), addr);
    case kRamSize: return addr <= 0x1F801063u ? lane16(ram_size_reg, addr) : open_read();
    case kSio: return device_sio_read(addr);
    case kIrq:
        if (addr <= 0x1F801072u) {
            tick_sio_for_istat();
            return lane16(i_stat, addr);
        }
        return in(addr, 0x1F801074u, 0x1F801076u) ? lane16(i_mask, addr) : open_read();
    case kTimers: return timers_read(addr);
    case kDma: return lane16(dma_read(addr & 0x1F8010FCu), addr);
    case kMdec: return addr <= 0x1F801827u ? lane16(mdec_read(addr & 0x1F801824u), addr) : open_read();
    case kSpu: return device_spu_read(addr);
    default: return open_read();  // no CD-ROM, GPU or expansion register answers a halfword
    }
}

u32 decode_read8(Row row, u32 addr) {
    switch (row) {
    case kMemCtrl: return lane8(mem_ctrl_word(addr), addr);
    case kRamSize: return addr <= 0x1F801063u ? lane8(ram_size_reg, addr) : open_read();
    case kIrq:
        if (addr <= 0x1F801073u) {
            tick_sio_for_istat();
            return lane8(i_stat, addr);
        }
        return addr <= 0x1F801077u ? lane8(i_mask, addr) : open_read();
    case kSio:
        if (sio_halfword_reg(addr)) return (device_sio_read(addr & ~1u) >> (8 * (addr & 1u))) & 0xFFu;
        // The data register holds one received byte: its upper bytes read 0, and
        // only a read of its low byte takes that byte (clearing the receive flag).
        if (in(addr, 0x1F801041u, 0x1F801043u)) return 0;
        return addr <= 0x1F80104Fu ? lane8(device_sio_read(addr & ~3u), addr) : open_read();
    case kDma: return lane8(dma_read(addr & 0x1F8010FCu), addr);
    case kMdec: return addr <= 0x1F801827u ? lane8(mdec_read(addr & 0x1F801824u), addr) : open_read();
    case kCdrom: return addr <= 0x1F801803u ? (u32)device_cdrom_read(addr) & 0xFFu : open_read();
    case kExp2: return exp2_read8(addr);
    default: return open_read();  // no root counter, GPU or SPU register answers a byte
    }
}

void decode_write32(Row row, u32 addr, u32 value) {
    switch (row) {
    case kMemCtrl:
        if (addr <= 0x1F80103Cu) mem_ctrl_word(addr) = value;
        else open_write();
        return;
    case kSio: device_sio_write(addr, value); return;
    case kIrq:
        if (addr == 0x1F801074u) interrupt_write_mask_masked(value, 0xFFFFFFFFu, 32);
        else if (addr == 0x1F801070u) istat_ack(value, 0xFFFFFFFFu);
        else open_write();
        return;
    case kRamSize:
        if (addr == 0x1F801060u) ram_size_reg = value;
        else open_write();
        return;
    case kDma: dma_write(addr, value); return;
    case kTimers: timers_write(addr, value); return;
    case kCdrom:
        if (addr <= 0x1F801803u) device_cdrom_write(addr, value);
        else open_write();
        return;
    case kGpu:
        if (addr == 0x1F801814u) {
            gpu_core_write_gp1(value);
        } else if (addr == 0x1F801810u) {
            gpu_core_set_gp0_source(gp0_source());
            gpu_core_write_gp0(value);
        } else {
            open_write();
        }
        return;
    case kMdec:
        if (addr == 0x1F801820u || addr == 0x1F801824u) mdec_write(addr, value);
        else open_write();
        return;
    case kSpu: spu_write32(addr, value); return;
    case kExp2: exp2_write8(addr, value & 0xFFu); return;  // the console takes the low byte
    default: open_write(); return;
    }
}

// A store into the lanes `m` of a word register (the value shifted by `sh`).
inline void merge_lanes(u32& w, u32 value, u32 sh, u32 m) { w = (w & ~m) | (value << sh); }
inline void mdec_lanes_write(u32 addr, u32 value, u32 sh, u32 m) {
    if (addr > 0x1F801827u) return open_write();
    const u32 a = addr & 0x1F801824u;
    mdec_write(a, (mdec_read(a) & ~m) | (value << sh));
}

void decode_write16(Row row, u32 addr, u32 value) {
    const u32 sh = (addr & 2u) ? 16 : 0, m = 0xFFFFu << sh;
    switch (row) {
    case kMemCtrl: merge_lanes(mem_ctrl_word(addr), value, sh, m); return;
    case kRamSize:
        if (addr <= 0x1F801063u) merge_lanes(ram_size_reg, value, sh, m);
        else open_write();
        return;
    case kSio: device_sio_write(addr, value); return;
    case kIrq:
        if (addr <= 0x1F801072u) istat_ack(value << sh, m);
        else if (in(addr, 0x1F801074u, 0x1F801076u)) interrupt_write_mask_masked(value << sh, m, 16);
        else open_write();
        return;
    case kTimers: timers_write(addr, value); return;
    case kDma: dma_write_masked(addr & 0x1F8010FCu, value << sh, m); return;
    case kMdec: mdec_lanes_write(addr, value, sh, m); return;
    case kSpu: device_spu_write(addr, value); return;
    case kExp2: exp2_write8(addr, value & 0xFFu); return;
    default: open_write(); return;  // no CD-ROM or GPU register takes a halfword
    }
}

void decode_write8(Row row, u32 addr, u32 value) {
    const u32 sh = 8 * (addr & 3u), m = 0xFFu << sh;
    switch (row) {
    case kMemCtrl: merge_lanes(mem_ctrl_word(addr), value, sh, m); return;
    case kIrq:
        if (addr <= 0x1F801073u) istat_ack(value << sh, m);
        else if (addr <= 0x1F801077u) interrupt_write_mask_masked(value << sh, m, 8);
        else open_write();
        return;
    case kRamSize:
        if (addr <= 0x1F801063u) merge_lanes(ram_size_reg, value, sh, m);
        else open_write();
        return;
    case kSio:
        if (sio_halfword_reg(addr)) {
            const u32 a = addr & ~1u, lane = 8 * (addr & 1u);
            device_sio_write(a, (device_sio_read(a) & ~(0xFFu << lane) & 0xFFFFu) | (value << lane));
        } else {
            device_sio_write(addr & ~3u, value);
        }
        return;
    case kDma: dma_write_masked(addr & 0x1F8010FCu, value << sh, m); return;
    case kTimers: {
        const u32 a = addr & ~3u;
        timers_write(a, (timers_read(a) & ~m) | (value << sh));
        return;
    }
    case kMdec: mdec_lanes_write(addr, value, sh, m); return;
    case kCdrom:
        if (addr <= 0x1F801803u) device_cdrom_write(addr, value);
        else open_write();
        return;
    case kExp2: exp2_write8(addr, value); return;
    default: open_write(); return;  // no GPU or SPU register takes a byte
    }
}

// A root counter's register read that needs no sync (see
// psx_devices_read_timer_quietly): the access counted, nothing else done.
inline bool timer_read_quietly(u32 addr, u32& v) {
    if (addr - 0x1F801100u > 0x2Fu || !psx_devices_read_timer_quietly(addr, &v)) return false;
    count_access();
    return true;
}

// A read of the serial port or the interrupt controller whose sync was the
// quiet one (psx_devices_sync_quietly): Access's quiet way for these rows
// without its decode of the row's moves, the serial port's next event asked
// before and after the read (the read's `decode`).
template <typename Decode>
inline u32 quiet_read(u32 addr, u32 bits, Decode decode) {
    const u32 sio_before = device_sio_cycles_to_irq(0xFFFFFFFFu);
    count_access();
    const u32 v = decode();
    trace_mmio_read(addr, v, bits);
    g_mmio_read_quiet = 1;
    const u32 sio_after = device_sio_cycles_to_irq(0xFFFFFFFFu);
    if (sio_after != sio_before) psx_devices_sio_event_moved(sio_before, sio_after);
    return v;
}

// A halfword read other than a root counter's quiet one: a refused read, or
// the access with its sync (out of line, so that the quiet read saves no
// registers).
__attribute__((noinline)) u32 read16_synced(u32 addr) {
    if (read_refused(addr, 2)) {
        g_mmio_read_quiet = 0;
        return 0;
    }
    const Row row = row_of(addr);
    if ((row == kSio || row == kIrq) && psx_devices_sync_quietly())
        return quiet_read(addr, 16, [row, addr] {
            return (row == kSio ? device_sio_read(addr) : decode_read16(row, addr)) & 0xFFFFu;
        });
    const Access access(addr, true);
    const u32 v = decode_read16(access.row, addr) & 0xFFFFu;
    trace_mmio_read(addr, v, 16);
    g_mmio_read_quiet = access.quiet;
    return v;
}

}  // namespace

extern "C" {

u32 mmio_read32(u32 addr) {
    if (read_refused(addr, 4)) {
        g_mmio_read_quiet = 0;
        return 0;
    }
    if (u32 v; timer_read_quietly(addr, v)) {
        trace_mmio_read(addr, v, 32);
        g_mmio_read_quiet = 1;
        return v;
    }
    const Row row = row_of(addr);
    if ((row == kSio || row == kIrq) && psx_devices_sync_quietly())
        return quiet_read(addr, 32, [row, addr] { return decode_read32(row, addr); });
    const Access access(addr, true);
    const u32 v = decode_read32(access.row, addr);
    trace_mmio_read(addr, v, 32);
    g_mmio_read_quiet = access.quiet;
    return v;
}

u32 mmio_read16(u32 addr) {
    if (u32 v; !read_refused(addr, 2) && timer_read_quietly(addr, v)) {
        trace_mmio_read(addr, v, 16);
        g_mmio_read_quiet = 1;
        return v;
    }
    return read16_synced(addr);
}

u32 mmio_read8(u32 addr) {
    if (read_refused(addr, 1)) return 0;
    const Access access(addr, true);
    const u32 v = decode_read8(access.row, addr);
    trace_mmio_read(addr, v, 8);
    return v;
}

void mmio_write32(u32 addr, u32 value) {
    const Access access(addr, false);
    trace_mmio_write(addr, value, 32);
    decode_write32(access.row, addr, value);
}

void mmio_write16(u32 addr, u32 value) {
    const Access access(addr, false);
    value &= 0xFFFFu;
    trace_mmio_write(addr, value, 16);
    decode_write16(access.row, addr, value);
}

void mmio_write8(u32 addr, u32 value) {
    const Access access(addr, false);
    value &= 0xFFu;
    trace_mmio_write(addr, value, 8);
    decode_write8(access.row, addr, value);
}

void interrupt_write_mask_masked(u32 value, u32 mask, u32 width) {
    const u32 old = i_mask;
    const u32 now = ((old & ~mask) | (value & mask)) & 0x7FFu;
    i_mask = now;
    PsxImaskTraceRecord& r = s_imask_trace[s_imask_trace_idx];
    r.old_mask = old;
    r.new_mask = now;
    r.func_addr = g_debug_current_func_addr;
    r.store_pc = g_debug_last_store_pc;
    r.width = (u8)width;
    r.bit7_set = !(old & 0x80u) && (now & 0x80u);
    r.bit7_clear = (old & 0x80u) && !(now & 0x80u);
    r.in_exception = (u8)(psx_get_in_exception() != 0);
    if (r.bit7_set) ++s_imask_bit7_set;
    if (r.bit7_clear) ++s_imask_bit7_clear;
    s_imask_trace_idx = (s_imask_trace_idx + 1) % 4096;
    ++s_imask_trace_count;
    device_sio_card_handoff_on_imask(old, now);
    psx_irq_refresh_cause_ip2();
}

void render_pass_mmio_write(u32 addr, u32 value, u32 size) {
    if (size == 2)
        mmio_write16(addr, value);
    else if (size == 4)
        mmio_write32(addr, value);
    else
        mmio_write8(addr, value);
}

u32 memory_get_imask_bit7_set_count(void) { return s_imask_bit7_set; }
u32 memory_get_imask_bit7_clear_count(void) { return s_imask_bit7_clear; }
const PsxImaskTraceRecord* memory_get_imask_trace(u32* index, u32* count) {
    if (index) *index = s_imask_trace_idx;
    if (count) *count = s_imask_trace_count;
    return s_imask_trace;
}

}  // extern "C"
