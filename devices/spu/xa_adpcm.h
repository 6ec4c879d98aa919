// The CD-ROM drive's audio output: XA-ADPCM sectors decoded, resampled to
// 44,100 Hz and pushed into the SPU's CD-audio input, and CD-DA play that pushes
// one 588-frame sector per single-speed sector time. The CD-ROM controller calls
// these functions; the state below is part of its audio state.
#pragma once

#include "devices/disc/iso_interface.h"

#include <cstdint>

// ---- Decoder and play state ----
extern int32_t xa_stream_active;
extern uint8_t xa_stream_file;
extern uint8_t xa_stream_channel;
extern uint8_t xa_stream_coding;
extern int32_t xa_hist_l[2];  // last, second-last sample
extern int32_t xa_hist_r[2];
extern int32_t xa_data_end_pending;
extern int32_t cdda_playing;
extern int32_t cdda_track;
extern int32_t cdda_lba;
extern int32_t cdda_delay;
extern int32_t cdda_data_end_pending;
extern uint64_t cdda_sectors_played;
extern uint8_t cd_decode_vol[4];  // L->L, L->R, R->L, R->R; 0x80 = unity
extern uint8_t cd_muted;

constexpr int kXaMaxOutputFrames = 9408;
constexpr int32_t kCddaSectorCycles = 451584;

int cdrom_xa_stream_active();

// Zeroes both histories, stores 255 as stream file, channel and coding and marks
// the stream inactive.
void xa_decoder_reset();

// Decodes the 18 sound groups of a raw 2,352-byte sector. Mono: 4,032 frames with
// equal left and right; stereo: 2,016 frames. `out` holds interleaved stereo.
// The histories are {last, second-last}. Returns the frame count.
int xa_decode_sector_4bit_mono(const uint8_t* sector, int32_t hist[2], int16_t* out);
int xa_decode_sector_4bit_stereo(const uint8_t* sector, int32_t hist_l[2], int32_t hist_r[2],
                                 int16_t* out);

// Resamples `n` stereo frames at `rate` (37,800 or 18,900) to 44,100 Hz, at most
// 9,408 output frames. Returns the output frame count.
int xa_resample(const int16_t* in, int n, int rate, int16_t* out);

// Applies `cd_decode_vol` to interleaved stereo frames unless it is the identity.
void cd_apply_volume_matrix(int16_t* frames, int count);

// Decodes one qualifying XA audio sector (stream tracking, decoding, resampling,
// volume matrix) and pushes it into the SPU. Returns the number of frames pushed
// and the value of the sector's 'A' trace record, or -1 (nothing changed) for a
// coding that is not decoded: 8-bit samples or a rate field of 2 or 3.
int xa_decode_and_push(const uint8_t* raw_sector, uint32_t lba, uint32_t* trace_value);

// What CD-DA play needs of the CD-ROM controller.
struct CddaController {
    void* user;
    IsoHandle* disc;  // disc image handle; null without an image
    uint8_t mode;   // mode register: bit 1 auto pause, bit 2 report
    uint8_t* stat;  // status byte
    int (*irq_flag)(void* user);                                     // 0 = no interrupt pending
    void (*report)(void* user, const uint8_t* response, int length);  // response + INT1
    void (*data_end)(void* user);                                    // response [stat] + INT4
    void (*trace)(void* user, char kind, uint32_t a, uint32_t b);    // may be null
};

// Starts CD-DA play of `track` at `lba`, first sector one sector time later.
void cdda_play_start(int32_t track, int32_t lba);

// One advance of CD-DA play by `elapsed` cycles, then the owed INT4 delivery.
void cdda_step(uint32_t elapsed, const CddaController& c);

// Raises the INT4 owed for the end of play when no interrupt is pending.
void deliver_cdda_data_end(const CddaController& c);
