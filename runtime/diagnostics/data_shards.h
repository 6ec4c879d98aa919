// Data shards: memoised guest calls. A shard records the bytes one call of a
// guest function read and wrote, its registers at return and its cycles; a
// later call with the same arguments and unchanged inputs applies the shard
// instead of running the function. Shards live in memory and in ".dss" files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/cpu/cpu_state.h"

extern "C" {

extern int g_ds_recording;  // a data-shard capture records

void ds_init(const char* root, const char* game_id);
void ds_set_enabled(int flag);
size_t ds_stats_json(char* buf, size_t size);

int psx_datashard_enter(CPUState* ctx, u32 key);
void psx_datashard_ret(CPUState* ctx);

void ds_note_read(u32 addr, u32 len);
void ds_note_write(u32 addr, u32 len);
void ds_note_store(u32 addr, u32 len);  // the guest store paths' name for a write note
void ds_note_dma_write(void);
void ds_note_thread_switch(void);
void ds_note_mmio(void);

}  // extern "C"

// Address index: RAM offsets 0-0x7FFFFF, the scratchpad from 0x800000.
constexpr u32 DS_SCRATCH_INDEX = 0x800000u;
constexpr u32 DS_INDEX_END = 0x800400u;

struct DsRange {
    u32 index;
    u32 length;
};

struct DsShard {
    u32 key = 0;
    u32 args[4] = {};
    u32 crc = 0;
    std::vector<DsRange> in_ranges;
    std::vector<u8> in_data;
    std::vector<DsRange> out_ranges;
    std::vector<u8> out_data;
    u32 regs[19] = {};  // r1-r15, r24, r25, HI, LO
    u64 cycles = 0;
    u64 hits = 0;
    DsShard* next = nullptr;
};

void ds_apply(CPUState* ctx, DsShard* shard);
u32 ds_build_ranges(const u8* flags, std::vector<DsRange>& ranges_out, std::vector<u8>& data_out,
                    const u8* saved_bytes, int from_memory, u64* bytes_out);

// Shard files: the name of a shard's file, its bytes, and the checked reader.
// The reader refuses (null, with the reason in *error) a file whose sizes,
// counts, ranges or sums do not hold together, or whose key differs.
std::string ds_file_name(const char* dir, u32 key, u32 crc);
std::vector<u8> ds_serialise(const DsShard& shard);
DsShard* ds_parse(const u8* data, size_t size, u32 key, u32 name_crc, std::string* error);
u32 ds_crc32(const u8* data, size_t size);
