// Data-shard files (.dss): the checked reader, then applying a shard that it
// takes. The key and the name checksum a file must carry are taken from the
// input itself, so that the fuzzer reaches past them.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "fuzz_runtime_machine.h"
#include "runtime/diagnostics/data_shards.h"

using namespace zendrel_fuzz;

namespace {

CPUState g_ctx;

uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

std::vector<std::vector<uint8_t>> seeds() {
    DsShard s;
    s.key = 0x80040100u;
    s.in_ranges = {{0x1000, 8}, {DS_SCRATCH_INDEX + 0x10, 2}};
    s.in_data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    s.out_ranges = {{0x2000, 4}};
    s.out_data = {0xAA, 0xBB, 0xCC, 0xDD};
    s.regs[1] = 0x1234;
    s.cycles = 5000;
    s.crc = ds_crc32(s.in_data.data(), s.in_data.size());
    DsShard empty;
    empty.key = 0x80010000u;
    empty.cycles = 100;
    empty.crc = ds_crc32(nullptr, 0);
    return {ds_serialise(s), ds_serialise(empty)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 124) return 0;
    const uint32_t key = get32(data + 4);
    const uint64_t ni = get32(data + 16), bi = get32(data + 24);
    uint32_t crc = 0;
    if (124 + 8 * ni + bi <= size) crc = ds_crc32(data + 124 + 8 * ni, static_cast<size_t>(bi));
    std::string error;
    DsShard* s = ds_parse(data, size, key, crc, &error);
    if (!s) return 0;
    fresh_machine(g_ctx);
    g_ctx.gpr[31] = 0x80010000u;
    ds_apply(&g_ctx, s);
    delete s;
    return 0;
}
