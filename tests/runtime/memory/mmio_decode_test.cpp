// The device-register decode, access by access, against the decode it
// replaced: every aligned address from just below the register window to just
// past expansion region 2 is read and written at each width, and what the
// access did is folded into a digest per width, direction and 256-byte block
// (the value read, the device calls it made with their addresses and values,
// the open-bus counts, the registers kept in the memory map, the DMA and
// root-counter registers behind it). The golden digests
// (tests/fixtures/mmio_decode.txt) were taken from the compare-chain decode;
// the failure names the width, direction and block that differ.
//
// Taking them again after a deliberate change of a register's behaviour:
//   MMIO_DECODE_WRITE=1 build/tests/runtime/memory/core_memory_decode_tests
// (writes the file instead of comparing; the test then fails on purpose).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "memory_test_env.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mmio.h"

namespace {

u32 s_digest = 2166136261u;
void mix(u32 v) {
    for (int i = 0; i < 4; ++i) s_digest = (s_digest ^ ((v >> (8 * i)) & 0xFFu)) * 16777619u;
}
void call(char device, u32 addr, u32 value) {
    mix((u32)device);
    mix(addr);
    mix(value);
}
// A device's read answer: distinct in every byte lane and per address.
u32 answer(char device, u32 addr) { return (addr * 0x9E3779B1u) ^ ((u32)device << 24) ^ 0x00A5C300u; }

}  // namespace

// The devices that are neighbours of the memory map: every call noted.
std::uint32_t sio_read(std::uint32_t addr) {
    call('s', addr, 0);
    return answer('s', addr);
}
void sio_write(std::uint32_t addr, std::uint32_t value) { call('S', addr, value); }
std::uint32_t sio_tick(std::int32_t n) {
    call('t', (u32)n, 0);
    return 0;
}
int cdrom_read(uint32_t addr) {
    call('c', addr, 0);
    return (int)(answer('c', addr) & 0xFFFFu);
}
void cdrom_write(uint32_t addr, uint32_t value) { call('C', addr, value); }
uint32_t gpu_read_gpustat() {
    call('g', 0, 0);
    return answer('g', 4);
}
uint32_t gpu_read_gpuread() {
    call('r', 0, 0);
    return answer('r', 0);
}
void gpu_write_gp0(uint32_t value) { call('0', 0, value); }
void gpu_write_gp1(uint32_t value) { call('1', 0, value); }
void gpu_set_gp0_source(uint32_t source) { call('G', source, 0); }
uint32_t spu_read(uint32_t addr) {
    call('p', addr, 0);
    return answer('p', addr) & 0xFFFFu;
}
void spu_write(uint32_t addr, uint32_t value) { call('P', addr, value); }

namespace memory_test {
namespace {

class MmioDecode : public MemoryTest {};

// What the registers behind the access hold now.
void mix_state() {
    mix(i_stat);
    mix(i_mask);
    mix(ram_size_reg);
    for (u32 w : mem_ctrl) mix(w);
    mix((u32)g_io_openbus_reads);
    mix((u32)g_io_openbus_writes);
    for (u32 a = 0x1F801080u; a < 0x1F801100u; a += 4) mix(dma_read(a));
    u16 values[3], targets[3];
    u32 modes[3], toggles[3], rest[3];
    timers_get_snapshot(values, modes, targets, toggles, rest);
    for (int n = 0; n < 3; ++n) mix(values[n] | (u32)targets[n] << 16), mix(modes[n]);
}

TEST_F(MmioDecode, EveryAddressAndWidthDoesWhatTheCompareChainDid) {
    g_io_openbus_reads = g_io_openbus_writes = 0;  // the digests count from none
    std::map<std::string, u32> got;
    for (const u32 width : {1u, 2u, 4u}) {
        for (const bool write : {false, true}) {
            i_stat = 0x7FFu;
            for (u32 block = 0x1F800F00u; block < 0x1F803100u; block += 0x100u) {
                s_digest = 2166136261u;
                for (u32 a = block; a < block + 0x100u; a += width) {
                    mix(a);
                    if (!write) {
                        mix(width == 4 ? mmio_read32(a) : width == 2 ? mmio_read16(a) : mmio_read8(a));
                    } else {
                        // No start or trigger bit of a DMA channel: a store starts no transfer.
                        const u32 lane = width == 4 ? 0 : 8 * (a & (4 - width));
                        const u32 v = answer('w', a) & (0xEEFFFFFFu >> lane);
                        if (width == 4) mmio_write32(a, v);
                        else if (width == 2) mmio_write16(a, v);
                        else mmio_write8(a, v);
                    }
                    mix_state();
                }
                char key[64];
                std::snprintf(key, sizeof key, "%s%u %08X", write ? "write" : "read", 8 * width, block);
                got[key] = s_digest;
            }
        }
    }
    const std::string path = std::string(ZENDREL_SOURCE_DIR) + "/tests/fixtures/mmio_decode.txt";
    if (const char* w = std::getenv("MMIO_DECODE_WRITE"); w && w[0] == '1') {
        std::ofstream out(path);
        for (const auto& [k, v] : got) out << k << " " << std::hex << v << "\n";
        FAIL() << "wrote " << path << " (not compared)";
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << "missing golden " << path;
    std::map<std::string, u32> want;
    for (std::string op, block, digest; in >> op >> block >> digest;)
        want[op + " " + block] = (u32)std::stoul(digest, nullptr, 16);
    ASSERT_EQ(want.size(), got.size()) << path;
    for (const auto& [k, v] : want)
        EXPECT_EQ(got[k], v) << "the " << k.substr(0, k.find(' ')) << " accesses of the block at 0x"
                             << k.substr(k.find(' ') + 1) << " do not do what they did";
}

}  // namespace
}  // namespace memory_test
