// The GPU's register and command state as one fixed 288-byte stream (VRAM is
// saved by the savestate writer itself): the savestate section, the
// co-simulation snapshot and its text dump, and the render-pass checkpoint.
#pragma once

#include <cstddef>
#include <cstdint>

int gpu_snapshot_bytes();
int gpu_snapshot_write(uint8_t* buf);
// 1 when the stream was applied; 0 when its size is not 288 or any field is
// out of the range the commands produce (the state is then left unchanged).
int gpu_snapshot_read(const uint8_t* buf, size_t size);
// The same checks as the read without changing anything: 1 when the read
// would accept the stream.
int gpu_snapshot_validate(const uint8_t* buf, size_t size);

int gpu_cosim_snapshot_bytes();
int gpu_cosim_snapshot_write(uint8_t* buf);
void gpu_cosim_dump(char* buf, size_t size);

int gpu_pass_checkpoint_save();
int gpu_pass_checkpoint_restore();
uint64_t gpu_pass_state_hash();

uint16_t* gpu_get_vram_ptr();
int gpu_get_vram_bytes();

// For the render-pass checkpoint: the stream into a buffer of the given size
// (0 when it does not fit) and a stream applied without any message or
// backend call (0 when refused).
int gpu_snapshot_write_sized(uint8_t* buf, size_t size);
int gpu_snapshot_apply_quiet(const uint8_t* buf, size_t size);
