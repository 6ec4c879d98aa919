// A service whose span holds no device event (at a register access or a
// deadline) steps the devices once, asking only the devices whose next event
// may have moved since the last full ask; with every next event known it steps
// only the devices with work in the span and leaves the root counters and the
// VBlank counter behind until something reads them. A cross-compiled program makes
// the accesses in the interpreter; every value it reads, and every device event
// with its cycle, must equal what the same program gives with every device
// stepped one cycle at a time (no deadline, no stored next event), and the
// reads that follow a device's event must show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "debug/server/event_ring.h"
#include "devices/disc/disc_fixtures.h"
#include "devices/sio/sio.h"
#include "runtime/memory/mmio.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "guest_machine.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/device_sync.h"
#include "trace/hooks.h"

// This program records MMIO accesses: the MMIO paths call its recorders.
namespace {
[[maybe_unused]] const bool s_mmio_recorder_armed = (g_mmio_trace_armed = 1, true);
}  // namespace

namespace {

constexpr u32 kTable = 0x80180000u, kResults = 0x80190000u;
enum Kind : u32 { SB = 1, SH, SW, LBU, LHU, LW, PAUSE };
constexpr u32 kIstat = 0x1F801070u, kImask = 0x1F801074u;
constexpr u32 kSioData = 0x1F801040u, kSioStat = 0x1F801044u, kSioCtrl = 0x1F80104Au;
constexpr u32 kT2Count = 0x1F801120u, kT2Mode = 0x1F801124u, kT2Target = 0x1F801128u;
constexpr u32 kT1Count = 0x1F801110u, kT1Mode = 0x1F801114u, kT1Target = 0x1F801118u;
constexpr u32 kMemCtrl = 0x1F801010u, kRamSize = 0x1F801060u, kGpuStat = 0x1F801814u;
constexpr u32 kDpcr = 0x1F8010F0u, kDicr = 0x1F8010F4u;
constexpr u32 kSpuMadr = 0x1F8010C0u, kSpuBcr = 0x1F8010C4u, kSpuChcr = 0x1F8010C8u;
constexpr u32 kCdStat = 0x1F801800u, kCdCmd = 0x1F801801u, kCdResponse = 0x1F801801u, kCdFlag = 0x1F801803u;
constexpr u32 kExp2Stat = 0x1F802000u;
constexpr u32 kGp0 = 0x1F801810u, kGpuRead = 0x1F801810u, kGp1 = 0x1F801814u;
constexpr u32 kCdData = 0x1F801802u, kCdReg3 = 0x1F801803u;
constexpr u32 kSpuVoice0Left = 0x1F801C00u, kSpuCnt = 0x1F801DAAu, kSpuStat = 0x1F801DAEu;
constexpr u32 kMdecData = 0x1F801820u, kMdecCtrl = 0x1F801824u;
constexpr u32 kCdromLine = 1u << 2, kDmaLine = 1u << 3;
constexpr u32 kTimer2Line = 1u << 6, kSioLine = 1u << 7;
// Root counter mode: reset and interrupt at the target, system clock.
constexpr u32 kAtTarget = 0x0018u;

struct Access {
    Kind kind;
    u32 address, value;
};

// A read whose value must show a device event that fell after the previous
// access: `mask` set in it, and clear in the read `before` (an index).
struct Sees {
    size_t read, before;
    u32 mask;
    const char* what;
};

struct Case {
    const char* name;
    std::vector<Access> accesses;
    std::vector<Sees> sees;
};

const Case kCases[] = {
    {"a root counter's interrupt between the last sync and an I_STAT read",
     {{SW, kImask, 0},
      {SH, kT2Target, 1000},
      {SH, kT2Mode, kAtTarget},
      {LW, kIstat, 0},
      {LHU, kT2Count, 0},
      {PAUSE, 0, 100},
      {LW, kIstat, 0},
      {LHU, kT2Count, 0},
      {LHU, kT2Mode, 0}},
     {{6, 3, kTimer2Line, "the counter reached its target in the pause"}}},
    {"a target write that moves the counter's interrupt earlier than the deadline taken before it",
     {{SW, kImask, 0},
      {SH, kT2Target, 0xF000},
      {SH, kT2Mode, kAtTarget},
      {LW, kIstat, 0},  // the deadline is taken with the far target
      {SH, kT2Target, 1024},
      {PAUSE, 0, 100},
      {LHU, kSioStat, 0},  // another device's register: the counter's event must be stepped first
      {LW, kIstat, 0},
      {LHU, kT2Count, 0}},
     {{7, 3, kTimer2Line, "the earlier target was reached in the pause"}}},
    {"a serial byte's shift and the pad's acknowledge after the deadline taken before the byte",
     {{SW, kImask, 0},
      {SH, kSioCtrl, 0x1003},  // transmit, select, interrupt on acknowledge
      {LHU, kSioStat, 0},
      {LW, kIstat, 0},
      {SB, kSioData, 0x01},  // a pad's address byte: the shift starts
      {PAUSE, 0, 120},
      {LHU, kSioStat, 0},
      {LW, kIstat, 0},
      {LBU, kSioData, 0},
      {LHU, kSioStat, 0}},
     {{6, 2, 0x0002, "the received byte after the shift"}, {7, 3, kSioLine, "the acknowledge's interrupt"}}},
    {"an I_STAT read sees a root counter's interrupt while only the serial port is accessed",
     {{SW, kImask, 0},
      {SH, kT1Target, 1500},
      {SH, kT1Mode, kAtTarget},
      {LW, kIstat, 0},
      {LHU, kSioStat, 0},
      {PAUSE, 0, 10},
      {LHU, kSioStat, 0},
      {PAUSE, 0, 10},
      {LHU, kSioStat, 0},
      {PAUSE, 0, 150},
      {LHU, kSioStat, 0},
      {LW, kIstat, 0},
      {LW, kIstat, 0}},
     {{11, 3, 1u << 5, "root counter 1's interrupt"}}},
    {"a root counter and GPUSTAT read after a long span of accesses that step no device",
     {{SW, kImask, 0},
      {SH, kT2Target, 0xFFFF},
      {SH, kT2Mode, 0},  // free running, no interrupt
      {LHU, kT2Count, 0},
      {LW, kIstat, 0},
      {PAUSE, 0, 200},
      {LW, kMemCtrl, 0},
      {PAUSE, 0, 200},
      {LW, kRamSize, 0},
      {PAUSE, 0, 200},
      {LW, kIstat, 0},
      {PAUSE, 0, 200},
      {LHU, kSioStat, 0},
      {LHU, kT2Count, 0},
      {LW, kGpuStat, 0},
      {LHU, kT2Count, 0}},
     {}},
    {"a root counter's interrupt while only memory control and RAM size are accessed",
     {{SW, kImask, 0},
      {SH, kT1Target, 2000},
      {SH, kT1Mode, kAtTarget},
      {LW, kIstat, 0},
      {LW, kMemCtrl, 0},
      {PAUSE, 0, 60},
      {LW, kRamSize, 0},
      {PAUSE, 0, 60},
      {LW, kMemCtrl, 0},
      {PAUSE, 0, 200},
      {LW, kRamSize, 0},
      {LW, kIstat, 0},
      {LHU, kT1Count, 0}},
     {{11, 3, 1u << 5, "root counter 1's interrupt"}}},
    {"a DMA transfer completing between syncs of other devices",
     {{SW, kImask, 0},
      {SW, kDpcr, 0x076D4321u},  // the SPU channel (4) enabled
      {SW, kDicr, 0x00900000u},  // its interrupt and the master enable
      {SW, kSpuMadr, 0x80160000u},
      {SW, kSpuBcr, 0x00010010u},      // one block of 16 words: the completion comes later
      {SW, kSpuChcr, 0x01000201u},     // from RAM, in blocks, started
      {LW, kIstat, 0},
      {LHU, kSioStat, 0},
      {PAUSE, 0, 100},
      {LW, kMemCtrl, 0},
      {PAUSE, 0, 300},
      {LW, kIstat, 0},
      {LW, kDicr, 0},
      {LW, kSpuChcr, 0}},
     {{11, 6, kDmaLine, "the transfer's interrupt"}}},
};

// The service and step counts at a read, taken by the read hook after the
// read's sync.
struct ReadCounts {
    u32 address;
    u64 services, access_syncs, steps[kPsxDevCount];
};
std::vector<ReadCounts> g_read_counts;

}  // namespace

// The read hook of the register decode: this program's recorder.
extern "C" void debug_server_trace_mmio_read(uint32_t address, uint32_t, uint32_t) {
    ReadCounts n{address, g_psx_device_services + g_psx_device_one_step_services, g_psx_device_kept_event_syncs, {}};
    for (int d = 0; d < kPsxDevCount; ++d) n.steps[d] = g_psx_device_steps[d];
    g_read_counts.push_back(n);
}

namespace {

// A device event as the ring holds it: cycle, kind, detail, value, I_STAT.
using Event = std::tuple<u64, u32, u32, u32, u32>;

class DeviceSyncGuest : public guest_machine::GuestMachine {
protected:
    // The program's loads and the device events of its run; `conservative`:
    // every device stepped each cycle.
    // `one_step` counts the services taken in one step and the register
    // accesses synced from the devices' kept next event (neither asks every
    // device); `lazy` those of them that left devices behind.
    // `disc` (a CUE sheet; empty: none) is in the drive.
    std::vector<u32> run_case(const Case& c, bool conservative, u64* one_step, u64* lazy, std::vector<Event>* events,
                              const std::string& disc = "") {
        reset(disc);
        sio_connect_pad(0);
        event_ring_clear();
        poke32(kTable, (u32)c.accesses.size());
        for (size_t i = 0; i < c.accesses.size(); ++i)
            poke_words(kTable + 4 + 12 * (u32)i, {c.accesses[i].kind, c.accesses[i].address, c.accesses[i].value});
        const u64 one_step0 = g_psx_device_one_step_services, lazy0 = g_psx_device_lazy_services,
                  access0 = g_psx_device_kept_event_syncs;
        g_event_step_conservative = conservative ? 1 : 0;
        const u32 rc = run(GUEST_PROGRAM_IO_ACCESS_GUEST_EXE);
        g_event_step_conservative = 0;
        EXPECT_EQ(rc, 0x600Du) << c.name;
        const u64 access = g_psx_device_kept_event_syncs - access0;
        *one_step = g_psx_device_one_step_services - one_step0 + access;
        *lazy = g_psx_device_lazy_services - lazy0 + access;
        events->clear();
        for (uint64_t q = 0; q < event_ring_seq(); ++q) {
            EventRecord r{};
            if (event_ring_get(q, &r)) events->emplace_back(r.cycle, r.kind, r.detail, r.aux, r.istat);
        }
        std::vector<u32> loads(c.accesses.size());
        for (size_t i = 0; i < c.accesses.size(); ++i) loads[i] = ram32(kResults + 4 * (u32)i);
        return loads;
    }
};

TEST_F(DeviceSyncGuest, ReadsAfterOneStepServicesSeeEveryEventAsCycleByCycleStepping) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        u64 one_step = 0, one_step_reference = 0, lazy = 0, lazy_reference = 0;
        std::vector<Event> events, events_reference;
        const std::vector<u32> got = run_case(c, false, &one_step, &lazy, &events);
        const std::vector<u32> want = run_case(c, true, &one_step_reference, &lazy_reference, &events_reference);
        EXPECT_GT(one_step, 0u) << "no service was taken in one step";
        EXPECT_GT(lazy, 0u) << "no service left a device behind";
        EXPECT_EQ(one_step_reference, 0u);
        EXPECT_FALSE(events.empty());
        ASSERT_EQ(events.size(), events_reference.size());
        for (size_t i = 0; i < events.size(); ++i)
            EXPECT_EQ(events[i], events_reference[i]) << "device event " << i << " (cycle, kind, detail, value, I_STAT)";
        for (size_t i = 0; i < c.accesses.size(); ++i)
            EXPECT_EQ(got[i], want[i]) << "access " << i << " at " << std::hex << c.accesses[i].address;
        for (const Sees& s : c.sees) {
            EXPECT_EQ(got[s.read] & s.mask, s.mask) << s.what << " (access " << s.read << ")";
            EXPECT_EQ(got[s.before] & s.mask, 0u) << s.what << ": already in access " << s.before;
        }
    }
}

// A register access of one device, with no device's event due since the last
// sync, is synced from the devices' kept next event: no service, and no other
// device stepped. The read hook takes the service and step counts at every
// read, after its sync: at each read of the touched device before the pause,
// no service may have run and no other device may have been stepped since the
// read before it, and the read is one sync from the kept event. An interrupt
// that falls due before a read must be seen by it (and not by the read before
// the pause), and every value and device event must equal the run with every
// device stepped each cycle. A write that may start a device's work (GP0,
// GP1, DMA, CD-ROM, SPU, MDEC) asks the devices again at its cycle: it and
// the reads after it are syncs from the kept next event too.
TEST_F(DeviceSyncGuest, AnAccessStepsOnlyItsDeviceAndReadsSeeTheInterruptsDueBeforeThem) {
    constexpr u32 kT1Line = 1u << 5;
    struct OneDevice {
        const char* name;
        int device;  // the touched device's step count (kPsxDevCount: none of its own)
        std::vector<Access> accesses;
        // Its reads that follow a read, each synced from the kept next event.
        std::vector<size_t> checked;
        Sees sees;
        // Devices the accesses up to a checked read may bring to the synced
        // cycle (bits by device): an access that may start its device's work
        // first brings the root counters and the VBlank counter, which its
        // device may read.
        u32 brought = 0;
    };
    constexpr u32 kCounters = 1u << kPsxDevTimers | 1u << kPsxDevVblank;
    // Root counter 1 interrupts at its target; nothing else has an event.
    const std::vector<Access> kSetUp = {
        {SW, kImask, 0}, {SH, kT1Target, 3000}, {SH, kT1Mode, kAtTarget}, {LW, kIstat, 0}, {LHU, kT1Count, 0}};
    auto with_set_up = [&](std::vector<Access> body) {
        std::vector<Access> all = kSetUp;
        all.insert(all.end(), body.begin(), body.end());
        return all;
    };
    const OneDevice kCases[] = {
        {"serial port reads, then an I_STAT read after the target",
         kPsxDevSio,
         with_set_up({{LHU, kSioStat, 0}, {PAUSE, 0, 5}, {LHU, kSioStat, 0}, {PAUSE, 0, 5}, {LHU, kSioStat, 0},
                      {LHU, kSioCtrl, 0}, {LW, kIstat, 0}, {PAUSE, 0, 300}, {LW, kIstat, 0}}),
         {5, 7, 9, 10},
         {13, 11, kT1Line, "root counter 1's interrupt, read at I_STAT"}},
        {"serial port reads, the first after the target brings the interrupt to I_STAT",
         kPsxDevSio,
         with_set_up({{LHU, kSioStat, 0}, {PAUSE, 0, 5}, {LHU, kSioStat, 0}, {LW, kIstat, 0}, {PAUSE, 0, 300},
                      {LHU, kSioStat, 0}, {LW, kIstat, 0}}),
         {5, 7},
         {11, 8, kT1Line, "root counter 1's interrupt, read after a serial port read"}},
        {"I_STAT and I_MASK reads",
         kPsxDevCount,
         with_set_up({{LW, kIstat, 0}, {PAUSE, 0, 5}, {LW, kImask, 0}, {PAUSE, 0, 5}, {LW, kIstat, 0},
                      {PAUSE, 0, 300}, {LW, kIstat, 0}}),
         {5, 7, 9},
         {11, 9, kT1Line, "root counter 1's interrupt"}},
        {"root counter 2 reads, then I_STAT after counter 1's target",
         kPsxDevTimers,
         with_set_up({{LHU, kT2Count, 0}, {PAUSE, 0, 5}, {LHU, kT2Count, 0}, {PAUSE, 0, 5}, {LHU, kT2Mode, 0},
                      {LW, kIstat, 0}, {PAUSE, 0, 300}, {LW, kIstat, 0}}),
         {5, 7, 9},
         {12, 10, kT1Line, "root counter 1's interrupt"}},
        // The deadline is taken with the far target; the near one falls due
        // before it, in the pause, and only the access after the pause finds it.
        {"a target write moves the interrupt before the deadline; the serial port read after it services",
         kPsxDevSio,
         with_set_up({{SH, kT1Target, 0xF000}, {LHU, kSioStat, 0}, {PAUSE, 0, 5}, {LHU, kSioStat, 0}, {LW, kIstat, 0},
                      {SH, kT1Target, 2000}, {PAUSE, 0, 400}, {LHU, kSioStat, 0}, {LW, kIstat, 0}}),
         {8},
         {13, 9, kT1Line, "root counter 1's interrupt, read after a serial port read"}},
        {"GPU status reads, then I_STAT after the target",
         kPsxDevCount,
         with_set_up({{LW, kGpuStat, 0}, {PAUSE, 0, 5}, {LW, kGpuStat, 0}, {PAUSE, 0, 5}, {LW, kGpuStat, 0},
                      {LW, kIstat, 0}, {PAUSE, 0, 300}, {LW, kGpuStat, 0}, {LW, kIstat, 0}}),
         {5, 7, 9, 10},
         {13, 10, kT1Line, "root counter 1's interrupt, read after a GPU status read"}},
        {"CD-ROM status, response and interrupt flag reads around an index write, then I_STAT after the target",
         kPsxDevCdrom,
         with_set_up({{LBU, kCdStat, 0}, {PAUSE, 0, 5}, {LBU, kCdResponse, 0}, {PAUSE, 0, 5}, {LBU, kCdStat, 0},
                      {SB, kCdStat, 1}, {LBU, kCdFlag, 0}, {LW, kIstat, 0}, {PAUSE, 0, 300}, {LBU, kCdStat, 0},
                      {LW, kIstat, 0}}),
         {5, 7, 9, 12},
         {15, 12, kT1Line, "root counter 1's interrupt, read after a CD-ROM status read"}},
        {"DMA register reads, then I_STAT after the target",
         kPsxDevDma,
         with_set_up({{LW, kDpcr, 0}, {PAUSE, 0, 5}, {LW, kDicr, 0}, {PAUSE, 0, 5}, {LW, kSpuChcr, 0},
                      {LHU, kSpuBcr, 0}, {LBU, kDicr + 2, 0}, {LW, kIstat, 0}, {PAUSE, 0, 300}, {LW, kDicr, 0},
                      {LW, kIstat, 0}}),
         {5, 7, 9, 10, 11, 12},
         {15, 12, kT1Line, "root counter 1's interrupt, read after a DMA register read"}},
        {"expansion console status reads, then I_STAT after the target",
         kPsxDevCount,
         with_set_up({{LBU, kExp2Stat, 0}, {PAUSE, 0, 5}, {LBU, kExp2Stat, 0}, {LW, kIstat, 0}, {PAUSE, 0, 300},
                      {LBU, kExp2Stat, 0}, {LW, kIstat, 0}}),
         {5, 7, 8},
         {11, 8, kT1Line, "root counter 1's interrupt, read after a console status read"}},
        // A command keeps the CD-ROM busy until its response: its status reads
        // step it from the kept next event, which holds the response's cycle.
        {"CD-ROM status reads while a command's response is due, then its interrupt at I_STAT",
         kPsxDevCdrom,
         with_set_up({{SB, kCdStat, 0}, {SB, kCdCmd, 0x01}, {LBU, kCdStat, 0}, {PAUSE, 0, 5}, {LBU, kCdStat, 0},
                      {PAUSE, 0, 5}, {LBU, kCdStat, 0}, {LBU, kCdFlag, 0}, {LW, kIstat, 0}, {PAUSE, 0, 6000},
                      {LBU, kCdStat, 0}, {LW, kIstat, 0}, {LBU, kCdFlag, 0}}),
         {9, 11, 12, 13},
         {16, 13, kCdromLine, "the command's response interrupt"}},
        // Writes that may start a device's work ask the devices again at
        // their cycle: the reads after them are synced from the kept event.
        {"GP1 and GP0 writes and GPUREAD reads, then I_STAT after the target",
         kPsxDevCount,
         with_set_up({{SW, kGp1, 0x04000000u}, {LW, kGpuStat, 0}, {PAUSE, 0, 5}, {SW, kGp0, 0xE1000000u},
                      {LW, kGpuRead, 0}, {PAUSE, 0, 5}, {SW, kGp1, 0x08000000u}, {SW, kGp0, 0xE3000000u},
                      {LW, kGpuStat, 0}, {LW, kIstat, 0}, {PAUSE, 0, 300}, {LW, kGpuRead, 0}, {LW, kIstat, 0}}),
         {6, 9, 13, 14},
         {17, 14, kT1Line, "root counter 1's interrupt, read after GPUREAD"},
         kCounters},
        {"DMA address, count, control and interrupt writes, a transfer started, then I_STAT after the target",
         kPsxDevDma,
         with_set_up({{SW, kSpuMadr, 0x80160000u}, {LW, kDicr, 0}, {PAUSE, 0, 5}, {SW, kDpcr, 0x076D4321u},
                      {SB, kDicr + 2, 0x90}, {LW, kDpcr, 0}, {SW, kSpuBcr, 0x00010010u}, {SW, kSpuChcr, 0x01000201u},
                      {LW, kSpuChcr, 0}, {PAUSE, 0, 5}, {LW, kDicr, 0}, {LW, kIstat, 0}, {PAUSE, 0, 300},
                      {LW, kDicr, 0}, {LW, kIstat, 0}}),
         {6, 10, 13, 15, 16},
         {19, 16, kDmaLine, "the started transfer's interrupt, read after a DMA register read"},
         kCounters},
        {"CD-ROM register-3 writes and data reads, then I_STAT after the target",
         kPsxDevCdrom,
         with_set_up({{SB, kCdStat, 1}, {SB, kCdReg3, 0x1F}, {LBU, kCdStat, 0}, {PAUSE, 0, 5}, {SB, kCdStat, 0},
                      {SB, kCdReg3, 0x00}, {LBU, kCdData, 0}, {PAUSE, 0, 5}, {LBU, kCdData, 0}, {LBU, kCdStat, 0},
                      {LW, kIstat, 0}, {PAUSE, 0, 300}, {LBU, kCdData, 0}, {LW, kIstat, 0}}),
         {7, 11, 13, 14, 15},
         {18, 15, kT1Line, "root counter 1's interrupt, read after a CD-ROM data read"},
         kCounters},
        {"SPU control, status and voice register writes and reads, then I_STAT after the target",
         kPsxDevCount,
         with_set_up({{SH, kSpuCnt, 0xC000}, {LHU, kSpuStat, 0}, {PAUSE, 0, 5}, {SH, kSpuVoice0Left, 0x3FFF},
                      {LHU, kSpuVoice0Left, 0}, {PAUSE, 0, 5}, {LHU, kSpuCnt, 0}, {LHU, kSpuStat, 0},
                      {LW, kIstat, 0}, {PAUSE, 0, 300}, {LHU, kSpuStat, 0}, {LW, kIstat, 0}}),
         {6, 9, 11, 12, 13},
         {16, 13, kT1Line, "root counter 1's interrupt, read after an SPU status read"},
         kCounters},
        {"MDEC control writes and status and data reads, then I_STAT after the target",
         kPsxDevCount,
         with_set_up({{SW, kMdecCtrl, 0x80000000u}, {LW, kMdecCtrl, 0}, {PAUSE, 0, 5}, {SW, kMdecCtrl, 0x60000000u},
                      {LW, kMdecData, 0}, {PAUSE, 0, 5}, {LW, kMdecCtrl, 0}, {LW, kIstat, 0}, {PAUSE, 0, 300},
                      {LW, kMdecCtrl, 0}, {LW, kIstat, 0}}),
         {6, 9, 11, 12},
         {15, 12, kT1Line, "root counter 1's interrupt, read after an MDEC status read"},
         kCounters},
    };
    for (const OneDevice& o : kCases) {
        SCOPED_TRACE(o.name);
        const Case c{o.name, o.accesses, {o.sees}};
        g_read_counts.clear();
        u64 one_step = 0, lazy = 0;
        std::vector<Event> events, events_reference;
        const std::vector<u32> got = run_case(c, false, &one_step, &lazy, &events);
        const std::vector<ReadCounts> reads = g_read_counts;
        const std::vector<u32> want = run_case(c, true, &one_step, &lazy, &events_reference);
        EXPECT_EQ(events, events_reference) << "device events (cycle, kind, detail, value, I_STAT)";
        EXPECT_EQ(got, want);
        EXPECT_EQ(got[o.sees.read] & o.sees.mask, o.sees.mask) << o.sees.what;
        EXPECT_EQ(got[o.sees.before] & o.sees.mask, 0u) << o.sees.what << ": already before the pause";
        // The program's reads in table order, each with its counts; every
        // access since the read before (the writes and this read) is one sync
        // from the kept next event.
        size_t r = 0, checked = 0, since_read = 0;
        for (size_t i = 0; i < o.accesses.size(); ++i) {
            const Access& a = o.accesses[i];
            if (a.kind == PAUSE) continue;
            ++since_read;
            if (a.kind != LBU && a.kind != LHU && a.kind != LW) continue;
            ASSERT_LT(r, reads.size());
            ASSERT_EQ(reads[r].address, a.address) << "read " << i;
            if (std::find(o.checked.begin(), o.checked.end(), i) != o.checked.end()) {
                SCOPED_TRACE("access " + std::to_string(i));
                const ReadCounts &now = reads[r], &last = reads[r - 1];
                EXPECT_EQ(now.services, last.services) << "a service ran for the access";
                EXPECT_EQ(now.access_syncs, last.access_syncs + since_read) << "not synced from the kept next event";
                for (int d = 0; d < kPsxDevCount; ++d) {
                    if (d == o.device || (o.brought >> d & 1u)) continue;
                    EXPECT_EQ(now.steps[d], last.steps[d]) << "device " << d << " was stepped";
                }
                ++checked;
            }
            since_read = 0;
            ++r;
        }
        EXPECT_EQ(checked, o.checked.size()) << "a checked access is no read";
    }
}

// A service may leave the root counters and the VBlank counter behind and
// step them later in one piece: that is only sound if stepping them in parts
// leaves them as one step of the whole span does, in every counter clock and
// mode (a span may cross a target, a wrap or a VBlank).
TEST_F(DeviceSyncGuest, RootCounterAndVblankStepsInPartsEqualOneStep) {
    struct Mode {
        const char* name;
        u32 mode[3];
        u16 target[3];
        std::vector<u32> parts;
        bool interrupts;  // a counter interrupt falls in the span
    };
    constexpr u32 kHblankClock = 0x100u, kDiv8 = 0x200u, kReset = 0x8u, kIrqTarget = 0x10u, kRepeat = 0x40u;
    const Mode kModes[] = {
        {"system clock, free running", {0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF}, {1, 2, 3, 500, 7, 12000, 1}, false},
        {"targets reset the counters, interrupts repeat",
         {kReset | kIrqTarget | kRepeat, kReset | kIrqTarget | kRepeat, kReset | kIrqTarget | kRepeat},
         {100, 3, 77},
         {99, 1, 1, 250, 3000, 5, 40000},
         true},
        {"scan-line and divided clocks across wraps",
         {0, kHblankClock | kIrqTarget, kDiv8 | kIrqTarget},
         {0xFFFF, 40, 9000},
         {2156, 1, 2, 70000, 300000, 13, 1},
         true},
        {"a span across a VBlank", {0, kHblankClock, kDiv8}, {0xFFFF, 0xFFFF, 0xFFFF}, {300000, 1, 299999, 40000}, false},
    };
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        u64 total = 0;
        for (u32 p : m.parts) total += p;
        struct State {
            u16 values[3], targets[3];
            u32 modes[3], toggles[3], remainders[3], since_vblank, istat;
            u64 vblanks;
        };
        auto stepped = [&](bool in_parts) {
            reset();
            i_stat = 0;
            for (u32 n = 0; n < 3; ++n) {
                timers_write(0x1F801108u + 16 * n, m.target[n]);
                timers_write(0x1F801104u + 16 * n, m.mode[n]);
            }
            if (in_parts) {
                for (u32 p : m.parts) {
                    timers_advance(p);
                    interrupts_advance_cycles(p);
                }
            } else {
                timers_advance((u32)total);
                interrupts_advance_cycles((u32)total);
            }
            State st{};
            timers_get_snapshot(st.values, st.modes, st.targets, st.toggles, st.remainders);
            st.since_vblank = interrupts_get_cycles_since_vblank();
            st.istat = i_stat;
            st.vblanks = g_vblank_count;
            return st;
        };
        const State parts = stepped(true), whole = stepped(false);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(parts.values[n], whole.values[n]) << "counter " << n;
            EXPECT_EQ(parts.modes[n], whole.modes[n]) << "counter " << n;
            EXPECT_EQ(parts.toggles[n], whole.toggles[n]) << "counter " << n;
            EXPECT_EQ(parts.remainders[n], whole.remainders[n]) << "counter " << n;
        }
        EXPECT_EQ(parts.since_vblank, whole.since_vblank);
        EXPECT_EQ(parts.istat, whole.istat);
        EXPECT_EQ(parts.vblanks, whole.vblanks);
        EXPECT_EQ((whole.istat & 0x70u) != 0, m.interrupts) << "a counter interrupt in the span";
        EXPECT_EQ((whole.istat & 1u) != 0, total >= g_psx_vblank_cycles) << "a VBlank in the span";
    }
}

// A root counter read between syncs, while no device has work and no event
// or sample falls due, is answered without a sync (the counters' deferred
// cycles counted up to the read, nothing stepped): every value read, the
// reached flags a mode read clears and every device event must equal the run
// with every device stepped each cycle, in each counter clock, up to and
// across the target and the wrap, and the quiet reads must be taken.
TEST_F(DeviceSyncGuest, RootCounterReadsWithoutASyncEqualCycleByCycleStepping) {
    constexpr u32 kT0Count = 0x1F801100u, kT0Mode = 0x1F801104u, kT0Target = 0x1F801108u;
    constexpr u32 kDotClock = 0x100u, kHblankClock = 0x100u, kDiv8 = 0x200u, kSystemToo = 0x100u;
    constexpr u32 kReset = 0x8u, kIrqWrap = 0x20u, kRepeat = 0x40u;
    struct Counter {
        const char* name;
        u32 count, mode_reg, target_reg, mode;
        u16 target, start;  // start: the count written after the mode (0: none)
        u32 line;           // the counter's interrupt line, when it interrupts in the run
        bool with_t0 = false;  // counter 0 interrupts at a near target all along
    };
    const Counter kCounters[] = {
        // No event within the deadline's cap: each read's sync moves the
        // capped deadline, so none is answered without it.
        {"counter 2, system clock, free running", kT2Count, kT2Mode, kT2Target, 0, 0xFFFF, 0, 0},
        {"counter 2, system clock, free running, counter 0 interrupting", kT2Count, kT2Mode, kT2Target, 0, 0xFFFF, 0,
         0, true},
        // Targets reached with no interrupt (no event): reads past them sync.
        {"counter 2, system clock, reset at the target, no interrupt", kT2Count, kT2Mode, kT2Target, kReset, 300, 0, 0,
         true},
        {"counter 2, system clock / 8, reset at the target, no interrupt", kT2Count, kT2Mode, kT2Target, kDiv8 | kReset,
         40, 0, 0, true},
        {"counter 2, system clock (bit 8), reset at the target", kT2Count, kT2Mode, kT2Target,
         kSystemToo | kAtTarget | kRepeat, 600, 0, kTimer2Line},
        {"counter 2, system clock / 8, reset at the target", kT2Count, kT2Mode, kT2Target, kDiv8 | kAtTarget, 90, 0,
         kTimer2Line},
        {"counter 2, system clock / 8 and bit 8, across the wrap", kT2Count, kT2Mode, kT2Target,
         kDiv8 | kSystemToo | kIrqWrap | kRepeat, 0, 0xFF40, kTimer2Line},
        {"counter 1, scan-line clock", kT1Count, kT1Mode, kT1Target, kHblankClock | kAtTarget, 2, 0, 1u << 5},
        {"counter 0, dot clock, reset at the target", kT0Count, kT0Mode, kT0Target, kDotClock | kAtTarget | kRepeat,
         150, 0, 1u << 4},
    };
    for (const Counter& t : kCounters) {
        SCOPED_TRACE(t.name);
        // Reads of the count, mode and target at short and long distances:
        // some fall before the target, some after it (the reached flags and
        // the interrupt), the mode read twice (its flags cleared).
        std::vector<Access> a = {{SW, kImask, 0}, {SH, t.target_reg, t.target}, {SH, t.mode_reg, t.mode}};
        if (t.start != 0) a.push_back({SH, t.count, t.start});
        if (t.with_t0) {
            a.push_back({SH, kT0Target, 500});
            a.push_back({SH, kT0Mode, kAtTarget | kRepeat});
        }
        a.push_back({LW, kIstat, 0});
        for (u32 pause : {3u, 1u, 20u, 7u, 60u, 2u, 150u, 5u, 400u, 1u, 90u}) {
            a.push_back({PAUSE, 0, pause});
            a.push_back({LHU, t.count, 0});
            if (pause >= 60u) a.push_back({LHU, t.mode_reg, 0});
            if (pause == 150u) a.push_back({LW, t.mode_reg, 0});
            if (pause == 7u) a.push_back({LHU, t.target_reg, 0});
            if (pause == 1u) a.push_back({LW, t.count, 0});
        }
        a.push_back({LW, kIstat, 0});
        const Case c{t.name, a, {}};
        u64 one_step = 0, lazy = 0;
        std::vector<Event> events, events_reference;
        const u64 quiet0 = g_psx_device_quiet_timer_reads;
        const std::vector<u32> got = run_case(c, false, &one_step, &lazy, &events);
        const u64 quiet = g_psx_device_quiet_timer_reads - quiet0;
        const std::vector<u32> want = run_case(c, true, &one_step, &lazy, &events_reference);
        EXPECT_EQ(events, events_reference) << "device events (cycle, kind, detail, value, I_STAT)";
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(got[i], want[i]) << "access " << i << " at " << std::hex << a[i].address;
        EXPECT_EQ(quiet != 0, t.line != 0 || t.with_t0) << "counter reads answered without a sync: " << quiet;
        EXPECT_EQ(want.back() & 0x70u, t.line | (t.with_t0 ? 1u << 4 : 0u))
            << "the counters' interrupts within the run (I_STAT at the end)";
    }
}

}  // namespace

// A read of the serial port, the interrupt controller or a root counter
// between syncs, while no device but the serial port has work and no event or
// sample falls due, takes only the sync's own effect (the serial port stepped
// to the read, the synced cycle moved): every value read and every device
// event must equal the run with every device stepped each cycle, through a
// pad exchange's shift and acknowledge, a counter interrupting among the
// reads, a CD-ROM command and a DMA transfer under way (which take the
// sync), and the quiet syncs must be taken where the rule allows them.
TEST_F(DeviceSyncGuest, SerialPortAndInterruptReadsWithoutASyncEqualCycleByCycleStepping) {
    struct Row {
        const char* name;
        std::vector<Access> set_up;
        // Whether some serial port or interrupt register read (some counter
        // read) is answered so; -1: either may be (a CD-ROM or DMA's work
        // ends within the run).
        int quiet_reads, quiet_counter_reads;
        // The polls also read I_STAT's low halfword (the mask set up holds
        // bits that no device raises, so that its reads are not all zeros).
        bool half_istat = false;
    };
    const Row kRows[] = {
        // Counter 2 free running has no event: its reads move the capped deadline.
        {"a pad exchange's bytes", {}, 1, 0},
        {"a pad exchange with counter 2 interrupting among the reads",
         {{SH, kT2Target, 700}, {SH, kT2Mode, kAtTarget | 0x40u}},
         1,
         1},
        {"a pad exchange with a CD-ROM command's response due", {{SB, kCdStat, 0}, {SB, kCdCmd, 0x01}}, -1, -1},
        {"a pad exchange with an SPU transfer under way",
         {{SW, kDpcr, 0x076D4321u},
          {SW, kDicr, 0x00900000u},
          {SW, kSpuMadr, 0x80160000u},
          {SW, kSpuBcr, 0x00010010u},
          {SW, kSpuChcr, 0x01000201u}},
         -1,
         -1},
        {"a pad exchange with I_MASK bits set and I_STAT halfword reads", {{SW, kImask, 0x600u}}, 1, 0, true},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        std::vector<Access> a = {{SW, kImask, 0}};
        a.insert(a.end(), row.set_up.begin(), row.set_up.end());
        a.push_back({LW, kIstat, 0});
        a.push_back({SH, kSioCtrl, 0x1003});  // transmit, select, interrupt on acknowledge
        std::vector<size_t> after_byte;  // the I_STAT reads after each byte's exchange
        for (u32 byte : {0x01u, 0x42u, 0x00u}) {
            a.push_back({SB, kSioData, byte});
            // The status polled through the shift and the acknowledge, with
            // I_STAT, I_MASK and a counter read among the polls.
            for (u32 pause : {1u, 3u, 2u, 9u, 20u, 5u, 40u, 1u, 70u, 11u, 150u}) {
                a.push_back({PAUSE, 0, pause});
                a.push_back({LHU, kSioStat, 0});
                if (pause == 3u || pause == 40u) a.push_back({LW, kIstat, 0});
                if (pause == 9u) a.push_back({LHU, kImask, 0});
                if (pause == 5u || pause == 70u) a.push_back({LHU, kT2Count, 0});
                if (pause == 1u) a.push_back({LBU, kSioStat, 0});
                if (row.half_istat && (pause == 2u || pause == 20u)) a.push_back({LHU, kIstat, 0});
            }
            a.push_back({LBU, kSioData, 0});
            after_byte.push_back(a.size());
            a.push_back({LW, kIstat, 0});
            a.push_back({SH, kIstat, 0xFF7Fu});  // the acknowledge's interrupt taken
            a.push_back({SH, kSioCtrl, 0x1013});  // and the port's
        }
        a.push_back({LW, kIstat, 0});
        const Case c{row.name, a, {}};
        u64 one_step = 0, lazy = 0;
        std::vector<Event> events, events_reference;
        const u64 quiet0 = g_psx_device_quiet_syncs, timer0 = g_psx_device_quiet_timer_reads;
        const u64 sio0 = g_psx_device_steps[kPsxDevSio];
        const u64 accesses0 = g_mmio_access_count;
        const std::vector<u32> got = run_case(c, false, &one_step, &lazy, &events);
        const u64 quiet = g_psx_device_quiet_syncs - quiet0, timer = g_psx_device_quiet_timer_reads - timer0;
        const u64 sio_steps = g_psx_device_steps[kPsxDevSio] - sio0;
        const u64 accesses1 = g_mmio_access_count;
        const std::vector<u32> want = run_case(c, true, &one_step, &lazy, &events_reference);
        EXPECT_EQ(events, events_reference) << "device events (cycle, kind, detail, value, I_STAT)";
        // Each register access counted once, whichever way its sync went.
        EXPECT_EQ(accesses1 - accesses0, g_mmio_access_count - accesses1) << "register accesses counted";
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(got[i], want[i]) << "access " << i << " at " << std::hex << a[i].address;
        for (size_t i : after_byte) EXPECT_NE(want[i] & kSioLine, 0u) << "no acknowledge at access " << i;
        EXPECT_GT(sio_steps, 0u);
        if (row.quiet_reads >= 0) {
            EXPECT_EQ(quiet > timer, row.quiet_reads != 0) << "quiet syncs: " << quiet - timer;
        }
        if (row.quiet_counter_reads >= 0) {
            EXPECT_EQ(timer != 0, row.quiet_counter_reads != 0) << "quiet counter reads: " << timer;
        }
    }
}

// The serial port, I_STAT and a root counter polled while the drive reads:
// each poll's sync is the quiet one only while the CD-ROM has nothing to step,
// and the CD-ROM's answer to that is asked again after every register access
// that may start its work (here the Setloc and the ReadN), so the sector's
// delay keeps counting through the polls and its interrupt comes at the cycle
// it comes at with every device stepped one cycle at a time.
TEST_F(DeviceSyncGuest, PollsWhileTheDriveReadsSeeItsSectorAsCycleByCycleStepping) {
    constexpr u32 kCdParam = 0x1F801802u;
    // Root counter 1 interrupts at its target every 3000 cycles: the kept
    // next event stays near, so the polls' syncs are quiet ones when the
    // drive allows.
    std::vector<Access> a = {{SW, kImask, 0},      {SH, kT1Target, 3000}, {SH, kT1Mode, kAtTarget},
                             {LW, kIstat, 0},      {LHU, kSioStat, 0},    {LHU, kT2Count, 0},
                             {LHU, kSioStat, 0},   {LW, kIstat, 0}};
    auto ack = [&a] {
        a.push_back({SB, kCdStat, 1});
        a.push_back({SB, kCdFlag, 0x1F});
        a.push_back({SB, kCdStat, 0});
    };
    // Every interrupt of the drive enabled, then Setloc 00:02:20 and its answer taken.
    a.insert(a.end(), {{SB, kCdStat, 1}, {SB, kCdParam, 0x1F}, {SB, kCdStat, 0}, {SB, kCdParam, 0x00},
                       {SB, kCdParam, 0x02}, {SB, kCdParam, 0x20}, {SB, kCdCmd, 0x02}});
    for (int i = 0; i < 4; ++i) a.insert(a.end(), {{PAUSE, 0, 300}, {LHU, kSioStat, 0}, {LW, kIstat, 0}});
    ack();
    // ReadN, its first answer taken, then the polls through the seek and the first sector.
    a.push_back({SB, kCdCmd, 0x06});
    for (int i = 0; i < 4; ++i) a.insert(a.end(), {{PAUSE, 0, 300}, {LHU, kSioStat, 0}, {LW, kIstat, 0}});
    ack();
    const size_t polls = a.size();
    for (int i = 0; i < 160; ++i)
        a.insert(a.end(), {{PAUSE, 0, 400}, {LHU, kSioStat, 0}, {LW, kIstat, 0}, {LHU, kT2Count, 0}});
    const Case c{"polls while the drive reads", a, {}};
    u64 one_step = 0, lazy = 0;
    std::vector<Event> events, events_reference;
    const u64 quiet0 = g_psx_device_quiet_syncs;
    const std::vector<u32> got = run_case(c, false, &one_step, &lazy, &events, disc_test::mode2_cue());
    const u64 quiet = g_psx_device_quiet_syncs - quiet0;
    const std::vector<u32> want = run_case(c, true, &one_step, &lazy, &events_reference, disc_test::mode2_cue());
    EXPECT_EQ(events, events_reference) << "device events (cycle, kind, detail, value, I_STAT)";
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "access " << i << " at " << std::hex << a[i].address;
    // The polls reached the sector: an I_STAT read after the ReadN's answer shows the drive's line.
    bool sector = false;
    for (size_t i = polls; i < a.size(); ++i) sector |= a[i].address == kIstat && (want[i] & kCdromLine) != 0;
    EXPECT_TRUE(sector) << "no interrupt of the drive among the polls";
    EXPECT_GT(quiet, 0u) << "the polls before the drive's work took no quiet sync";
}
