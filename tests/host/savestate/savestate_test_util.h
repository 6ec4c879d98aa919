// Shared pieces of the savestate tests: a machine built in this process, a
// whole-machine capture for byte comparisons, and section editing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "device_set.h"
#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_snapshot.h"
#include "gpu/gpu_state.h"
#include "gpu/vram_dirty.h"
#include "host/launcher/launcher.h"
#include "host/savestate/savestate.h"
#include "runtime/cpu/cycles.h"
#include "runtime/gte/gte.h"
#include "runtime/gte/mdec.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"
#include "runtime/services/dispatch_trace_services.h"
#include "tests/common/process_folder.h"

namespace savestate_test {

using Bytes = std::vector<u8>;
constexpr u32 kBios = 0x12345678u;
constexpr u32 kEntry = 0x80010000u;

inline u32 le32(const Bytes& b, size_t o) {
    return (u32)b[o] | (u32)b[o + 1] << 8 | (u32)b[o + 2] << 16 | (u32)b[o + 3] << 24;
}
inline void put32(Bytes& b, size_t o, u32 v) {
    b[o] = (u8)v, b[o + 1] = (u8)(v >> 8), b[o + 2] = (u8)(v >> 16), b[o + 3] = (u8)(v >> 24);
}

struct SectionView {
    u32 tag, encoding;
    size_t header;  // offset of the section header
    size_t offset;  // offset of the payload
    size_t length;  // stored length
};

inline std::vector<SectionView> sections(const Bytes& s) {
    std::vector<SectionView> out;
    const u32 count = le32(s, 28);
    size_t at = 36;
    for (u32 i = 0; i < count && at + 16 <= s.size(); ++i) {
        SectionView v{le32(s, at), le32(s, at + 4), at, at + 16, (size_t)le32(s, at + 8)};
        out.push_back(v);
        at += 16 + v.length;
    }
    return out;
}
inline SectionView find_section(const Bytes& s, u32 tag) {
    for (const SectionView& v : sections(s))
        if (v.tag == tag) return v;
    ADD_FAILURE() << "no section " << tag;
    return {};
}
inline Bytes drop_section(const Bytes& s, u32 tag) {
    const SectionView v = find_section(s, tag);
    Bytes b(s.begin(), s.begin() + v.header);
    b.insert(b.end(), s.begin() + v.offset + v.length, s.end());
    put32(b, 28, le32(s, 28) - 1);
    return b;
}
inline Bytes duplicate_section(const Bytes& s, u32 tag) {
    const SectionView v = find_section(s, tag);
    Bytes b = s;
    b.insert(b.end(), s.begin() + v.header, s.begin() + v.offset + v.length);
    put32(b, 28, le32(s, 28) + 1);
    return b;
}
inline Bytes append_section(const Bytes& s, u32 tag, const std::vector<u8>& payload) {
    Bytes b = s;
    const size_t at = b.size();
    b.resize(at + 16);
    put32(b, at, tag);
    put32(b, at + 4, 0);
    put32(b, at + 8, (u32)payload.size());
    put32(b, at + 12, 0);
    b.insert(b.end(), payload.begin(), payload.end());
    put32(b, 28, le32(s, 28) + 1);
    return b;
}

inline Bytes save_compressed(CPUState& cpu) {
    u8* d = nullptr;
    size_t n = 0;
    EXPECT_EQ(boot_state_save_buffer(&cpu, kBios, kEntry, &d, &n), 1);
    Bytes b(d, d + n);
    std::free(d);
    return b;
}
inline Bytes save_raw(CPUState& cpu) {
    u8* d = nullptr;
    size_t n = 0;
    EXPECT_EQ(boot_state_save_buffer_raw(&cpu, kBios, kEntry, &d, &n), 1);
    Bytes b(d, d + n);
    std::free(d);
    return b;
}

template <class Bytes_, class Write>
Bytes device_bytes(Bytes_ bytes, Write write) {
    Bytes b((size_t)bytes() + 1);
    write(b.data());
    b.resize((size_t)bytes());
    return b;
}

// Everything a load may change: RAM, scratchpad, the CPU context's saved
// part, VRAM, sound RAM and every device snapshot.
struct Snapshot {
    Bytes ram, spad, cpu, vram, spuram, gpu, spu, cd, dma, sio, mdec, cdaudio;
    u32 istat, imask, csv;
    u64 cycles;
};
inline Snapshot capture_machine(const CPUState& cpu) {
    Snapshot s;
    s.ram.assign(memory_get_ram_ptr(), memory_get_ram_ptr() + memory_get_ram_bytes());
    s.spad.assign(memory_get_scratchpad_ptr(), memory_get_scratchpad_ptr() + 1024);
    const u8* c = reinterpret_cast<const u8*>(&cpu);
    s.cpu.assign(c, c + 524);
    s.cpu.insert(s.cpu.end(), c + offsetof(CPUState, muldiv_ready), c + sizeof(CPUState));
    const u8* v = reinterpret_cast<const u8*>(gpu_get_vram());
    s.vram.assign(v, v + 1024 * 512 * 2);
    s.spuram.assign(spu_get_ram_ptr(), spu_get_ram_ptr() + spu_get_ram_bytes());
    s.gpu = device_bytes(gpu_snapshot_bytes, [](u8* b) { gpu_snapshot_write(b); });
    s.spu = device_bytes(spu_snapshot_bytes, [](u8* b) { spu_snapshot_write(b); });
    s.cd = device_bytes(cdrom_snapshot_bytes, [](u8* b) { cdrom_snapshot_write(b); });
    s.dma = device_bytes(dma_snapshot_bytes, [](u8* b) { dma_snapshot_write(b); });
    s.sio = device_bytes(sio_snapshot_bytes, [](u8* b) { sio_snapshot_write(b); });
    s.mdec = device_bytes(mdec_snapshot_bytes, [](u8* b) { mdec_snapshot_write(b); });
    s.cdaudio = device_bytes(spu_cd_snapshot_bytes, [](u8* b) { spu_cd_snapshot_write(b); });
    s.istat = i_stat;
    s.imask = i_mask;
    s.csv = interrupts_get_cycles_since_vblank();
    s.cycles = psx_cycle_count;
    return s;
}
inline void expect_same_machine(const Snapshot& a, const Snapshot& b) {
    EXPECT_TRUE(a.ram == b.ram) << "RAM";
    EXPECT_TRUE(a.spad == b.spad) << "scratchpad";
    EXPECT_TRUE(a.cpu == b.cpu) << "CPU context";
    EXPECT_TRUE(a.vram == b.vram) << "VRAM";
    EXPECT_TRUE(a.spuram == b.spuram) << "sound RAM";
    EXPECT_TRUE(a.gpu == b.gpu) << "GPU";
    EXPECT_TRUE(a.spu == b.spu) << "SPU";
    EXPECT_TRUE(a.cd == b.cd) << "CD-ROM";
    EXPECT_TRUE(a.dma == b.dma) << "DMA";
    EXPECT_TRUE(a.sio == b.sio) << "SIO";
    EXPECT_TRUE(a.mdec == b.mdec) << "MDEC";
    EXPECT_TRUE(a.cdaudio == b.cdaudio) << "CD audio";
    EXPECT_EQ(a.istat, b.istat);
    EXPECT_EQ(a.imask, b.imask);
    EXPECT_EQ(a.csv, b.csv);
    EXPECT_EQ(a.cycles, b.cycles);
}

// A GP0 fill rectangle through the memory map.
inline void gpu_fill(u32 x, u32 y, u32 w, u32 h, u32 bgr) {
    psx_write_word(0x1F801810u, 0x02000000u | (bgr & 0xFFFFFFu));
    psx_write_word(0x1F801810u, (y << 16) | x);
    psx_write_word(0x1F801810u, (h << 16) | w);
}

// Changes RAM, scratchpad, registers, VRAM, sound RAM and a few device
// registers in a way that depends on `seed`.
inline void scribble_machine(CPUState& cpu, u32 seed) {
    u8* ram = memory_get_ram_ptr();
    for (u32 i = 0; i < 4096; ++i) ram[(i * 509u + seed * 7919u) % memory_get_ram_bytes()] = (u8)(i * seed + 1);
    memory_get_scratchpad_ptr()[seed % 1024] = (u8)(seed * 3);
    for (int r = 1; r < 32; ++r) cpu.gpr[r] = seed * 0x01010101u + (u32)r;
    cpu.pc = 0x80010000u + seed * 16;
    cpu.hi = seed;
    cpu.gte_data[30] = seed << 20;
    gpu_fill(seed * 16 % 1000, seed * 8 % 500, 16, 4, seed * 0x102030u);
    spu_get_ram_ptr()[0x1000 + seed] = (u8)seed;
    psx_write_half(0x1F801C00u + 0x1A6, 0x200 + seed);  // SPU transfer address
    i_mask = seed & 0x7Fu;
    psx_cycle_count += 1000 * seed;
    psx_devices_service_to_now();  // the devices keep up with guest time
    // The GTE registers as a load leaves them (LZCR follows LZCS).
    gte_canonicalize_cpu_state(&cpu);
    const u32 lzcs = cpu.gte_data[30], v = (lzcs & 0x80000000u) ? ~lzcs : lzcs;
    cpu.gte_data[31] = v ? (u32)__builtin_clz(v) : 32u;
    // Interlocks still running (the state keeps them as cycles from now).
    cpu.muldiv_ready = psx_cycle_count + seed;
    cpu.gte_ready = psx_cycle_count + 2 * seed;
}

inline std::filesystem::path fresh_folder(const std::string& name) {
    const std::filesystem::path p = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}
inline Bytes read_file(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class MachineFixture : public ::testing::Test {
protected:
    // A ROM of zeros is all the machine needs here.
    static const std::string& rom_path() {
        static const std::string rom = [] {
            // Tests run in parallel processes: each has its own copy, removed
            // when the process ends.
            static std::string path = (std::filesystem::path(ZENDREL_TEST_BINARY_DIR) /
                                       ("zero_rom." + std::to_string(::getpid()) + ".bin"))
                                          .string();
            std::vector<char> zeros(0x80000, 0);
            {
                std::ofstream out(path, std::ios::binary);
                out.write(zeros.data(), (std::streamsize)zeros.size());
            }
            // Only by this process: a child forked by a test (a death test)
            // runs the exit handlers it inherited when it exits.
            static const pid_t owner = ::getpid();
            std::atexit([] {
                if (::getpid() == owner) std::filesystem::remove(path);
            });
            const std::filesystem::path p = path;
            return p.string();
        }();
        return rom;
    }
    // The titles of the boxes the frontend showed: a failed save or load is
    // told in a box when a display is set, recorded here so that no test
    // waits on one.
    static std::string& boxes() {
        static std::string titles;
        return titles;
    }
    void TearDown() override {
        launcher_reset_services();
        psx_mod_set_main_ram_8mb(0);
    }
    void SetUp() override {
        boxes().clear();
        launcher_set_services({[](uint32_t, const char* title, const char*) {
                                   boxes() += std::string(title) + "\n";
                                   return true;
                               },
                               nullptr});
        psx_mod_set_main_ram_8mb(0);
        memory_init(rom_path().c_str());
        cpu = CPUState{};
        savestate_devices_init(cpu);
        memory_set_sr_ptr(&cpu.cop0[12]);
    }
    CPUState cpu{};
};

}  // namespace savestate_test
