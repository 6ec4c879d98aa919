// The MDEC video decoder: run-length coded 8x8 blocks, dequantisation, inverse
// DCT and colour conversion into 16x16 macroblocks. Commands and data arrive
// through 0x1F801820 (data) and 0x1F801824 (control/status), usually by DMA
// channels 0 (in) and 1 (out). Decoding is instantaneous.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

// Counters and the guest cycle of the last colour decode (-1000 = none).
extern u32 g_mdec_decode_count;
extern s64 mdec_last_color_decode_cycle;

struct MdecDebugState {
    u32 command, expected_halfwords, input_count, output_size, output_pos, output_depth,
        output_signed, output_bit15, busy, input_full, enable_dma_in, enable_dma_out, last_status,
        decode_macroblocks, decode_blocks, decode_stop_reason, decode_input_pos, decode_input_end,
        dma_in_words, dma_out_words, dma_read_underflows;
};

void mdec_init(void);
u32 mdec_read(u32 addr);
void mdec_write(u32 addr, u32 value);
// Device stepping: decoding takes no time and the MDEC raises no interrupt, so
// advancing does nothing and no interrupt is ever due (0xFFFFFFFF).
void mdec_advance(u32 cycles);
u32 mdec_cycles_to_irq(u32 i_mask);

// DMA side (channel 0 into the MDEC, channel 1 out of it).
int mdec_dma_write_ready(void);
int mdec_dma_read_ready(void);
void mdec_dma_write_word(u32 word);
u32 mdec_dma_write_words(const u32* src, u32 count);
u32 mdec_dma_read_word(void);
u32 mdec_dma_read_words(u32* dst, u32 count);

u32 mdec_get_decode_count(void);
int mdec_recently_active(unsigned frames);
s64 mdec_color_age_cycles(void);

// Snapshot (version 2, little-endian).
u32 mdec_snapshot_bytes(void);
int mdec_snapshot_write(u8* buf);
int mdec_snapshot_validate(const u8* buf, u32 size);
int mdec_snapshot_read(const u8* buf, u32 size);

// Debug.
void mdec_debug_get_state(MdecDebugState* out);
u64 mdec_debug_get_event_total(void);
u32 mdec_debug_copy_events(u64 seq_lo, u64 seq_hi, void* out, u32 max);
void mdec_debug_clear(void);
// DMA transfer notes from the DMA controller; only the end of a DMA-in
// transfer is counted.
void mdec_debug_dma_in_start(u32 address);
void mdec_debug_dma_in_end(u32 words);
void mdec_debug_dma_out_start(u32 address);
void mdec_debug_dma_out_end(u32 words);

}  // extern "C"

// Plain reference forms of the inverse transform and the colour conversion,
// and the fast forms the decoder uses (exposed for the self-tests and tests).
namespace Quillomar::MDEC {

// coef: 64 coefficients in natural order; scale: the stored (transposed)
// scale table; out: 64 samples in row-major order.
void idct_reference(const s16* coef, const s16* scale, s8* out);
void idct_fast(const s16* coef, const s16* scale, s8* out);
// One 16-pixel row: y (16 luma), cb and cr (8 chroma values each, one per
// two pixels); writes 48 bytes R, G, B (unsigned or signed form).
void rgb_row_reference(const s8* y, const s8* cb, const s8* cr, bool is_signed, u8* out);
void rgb_row_fast(const s8* y, const s8* cb, const s8* cr, bool is_signed, u8* out);

}  // namespace Quillomar::MDEC
