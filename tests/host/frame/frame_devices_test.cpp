// The host frame's device services: the automatic FMV skip's decision and
// what a firing does to the guest, the audio step's mute, hangover, fade-in
// and turbo sink, the fade-out ramp, and the frame's present divider while
// the skip fires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/sio/sio.h"
#include "host/audio/audio_output.h"
#include "host/frame/frame_devices.h"
#include "host/frame/host_frame.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "host/present/window_cadence.h"
#include "runtime/gte/mdec.h"
#include "runtime/memory/memory.h"

namespace {

// Runs the decision over a pattern of frames ('D' a new decode, '.' none) with
// or without XA and returns the firing frames as 'F' and '.'.
std::string fmv_pattern(const std::string& frames, bool xa) {
    frame_devices_reset();
    uint32_t count = 1000;
    fmv_skip_decide(count, xa);  // baseline
    std::string out;
    for (char c : frames) {
        if (c == 'D') ++count;
        out += fmv_skip_decide(count, xa) ? 'F' : '.';
    }
    return out;
}

// One decode on the MDEC through its registers: a reset, then a 15-bit
// decode command with two words of end-of-block codes.
void mdec_decode_once() {
    psx_write_word(0x1F801824u, 0x80000000u);
    psx_write_word(0x1F801820u, 0x20000002u);
    psx_write_word(0x1F801820u, 0xFE00FE00u);
    psx_write_word(0x1F801820u, 0xFE00FE00u);
}

}  // namespace

TEST(FmvSkip, DecisionTable) {
    struct Case {
        const char* frames;
        bool xa;
        int32_t no_xa, no_xa_hold;
        const char* want;
    };
    const Case cases[] = {
        // With XA: every decoding frame fires, and 3 more after decoding stops.
        {"DDD......", true, 0, 4, "FFFFFF..."},
        // Without XA and without the no-XA option nothing fires.
        {"DDD......", false, 0, 4, "........."},
        // The no-XA option with its hold of 4 and of 1 (fires on decoding frames only).
        {"DDD......", false, 1, 4, "FFFFFF..."},
        {"DD.D.....", false, 1, 1, "FF.F....."},
        // A hold of 0 never fires without XA.
        {"DDD......", false, 1, 0, "........."},
    };
    for (const Case& c : cases) {
        g_fmv_skip_no_xa = c.no_xa;
        g_fmv_skip_no_xa_hold = c.no_xa_hold;
        EXPECT_EQ(fmv_pattern(c.frames, c.xa), c.want) << c.frames << " xa=" << c.xa;
    }
    g_fmv_skip_no_xa = 0;
    g_fmv_skip_no_xa_hold = 4;
}

// A firing writes the end total into the movie table at the current movie's
// entry; without a table it holds START on pad 0 for the frame.
TEST(FmvSkip, FiringEndsTheMovieThroughTheTableOrStart) {
    g_auto_skip_fmv = 1;
    g_fmv_skip_no_xa = 1;
    g_fmv_skip_no_xa_hold = 4;
    frame_devices_reset();
    EXPECT_FALSE(fmv_skip_frame());  // the MDEC has not decoded since the reset

    const uint32_t table = 0x80010000u, movie = 0x80010100u;
    psx_write_byte(movie, 3);
    psx_write_half(table + 6, 0x1234);
    g_fmv_skip_total_table = table;
    g_fmv_skip_movie_id = movie;
    g_fmv_skip_end_total = 7;
    const uint32_t before = mdec_get_decode_count();
    mdec_decode_once();
    ASSERT_EQ(mdec_get_decode_count(), before + 1);
    EXPECT_TRUE(fmv_skip_frame());
    EXPECT_EQ(psx_read_half(table + 6), 7u);
    EXPECT_EQ(psx_read_half(table + 4), 0u);

    g_fmv_skip_total_table = 0;
    sio_set_pad_state_slot(0, 0xFFFF);
    EXPECT_TRUE(fmv_skip_frame());  // the hold keeps firing
    EXPECT_EQ(sio_get_pad_buttons_slot(0), 0xFFF7);

    g_auto_skip_fmv = 0;
    g_fmv_skip_no_xa = 0;
    g_fmv_skip_movie_id = 0;
    g_fmv_skip_end_total = 3;
    frame_devices_reset();
}

TEST(FrameAudio, FadeOutRampFromTheCurrentLevelToSilence) {
    std::vector<int16_t> buf(8, 10000);
    audio_fade_out_ramp(buf.data(), 4, 100, 0);
    EXPECT_EQ(buf, (std::vector<int16_t>{10000, 10000, 7500, 7500, 5000, 5000, 2500, 2500}));
    // Half volume and half of the fade-in still pending start at a quarter.
    std::vector<int16_t> neg(4, -10000);
    audio_fade_out_ramp(neg.data(), 2, 50, 882);
    EXPECT_EQ(neg, (std::vector<int16_t>{-2500, -2500, -1250, -1250}));
}

// Muted from the first skipped frame, silent until 8 frames after the last
// one, then faded back in; the turbo sink gates while loads are accelerated
// and fades in when it ends.
TEST(FrameAudio, MuteHangoverFadeInAndTurboSink) {
    frame_devices_reset();
    sdl_audio_fadein_left = 0;
    g_audio_unmute_resync = 0;
    uint64_t frame = 0;
    sdl_audio_update(++frame, false, false);
    EXPECT_EQ(s_audio_gate, 0);
    sdl_audio_update(++frame, true, false);
    sdl_audio_update(++frame, true, false);
    EXPECT_EQ(s_audio_gate, 1);
    for (int i = 1; i <= 7; ++i) {
        sdl_audio_update(++frame, false, false);
        EXPECT_EQ(s_audio_gate, 1) << "frame " << i << " after the last skip";
        EXPECT_EQ(sdl_audio_fadein_left, 0);
    }
    sdl_audio_update(++frame, false, false);
    EXPECT_EQ(s_audio_gate, 0);
    EXPECT_EQ(sdl_audio_fadein_left, 1764);
    EXPECT_EQ(g_audio_unmute_resync, 1);

    // The sink: only with the option and an accelerated frame.
    sdl_audio_fadein_left = 0;
    g_audio_unmute_resync = 0;
    sdl_audio_update(++frame, false, true);
    EXPECT_EQ(s_audio_gate, 0);
    g_turbo_audio_sink_enabled = 1;
    sdl_audio_update(++frame, false, true);
    EXPECT_EQ(s_audio_gate, 2);
    EXPECT_EQ(g_turbo_audio_sink_active, 1);
    sdl_audio_update(++frame, false, false);
    EXPECT_EQ(s_audio_gate, 0);
    EXPECT_EQ(g_turbo_audio_sink_active, 0);
    EXPECT_EQ(sdl_audio_fadein_left, 1764);
    EXPECT_EQ(g_audio_unmute_resync, 1);
    g_turbo_audio_sink_enabled = 0;
    frame_devices_reset();
}

// While the skip fires the frame counts as fast-forwarded and one frame in 30
// is presented.
TEST(HostFrame, FmvSkipPresentsOneFrameInThirty) {
    g_headless = false;
    const double period = g_frame_period_ms;
    g_frame_period_ms = 0;
    host_frame_session_reset();
    g_auto_skip_fmv = 1;
    g_fmv_skip_no_xa = 1;
    g_fmv_skip_no_xa_hold = 1;  // fires on decoding frames only
    int presented = 0;
    for (int i = 0; i < 60; ++i) {
        mdec_decode_once();
        sdl_vblank_present();
        EXPECT_EQ(s_presentation_fast_forward, 1);
        presented += g_last_host_frame_outcome.present_skipped == 0;
    }
    EXPECT_EQ(presented, 2);
    g_auto_skip_fmv = 0;
    g_fmv_skip_no_xa = 0;
    g_fmv_skip_no_xa_hold = 4;
    sio_set_pad_state_slot(0, 0xFFFF);
    g_frame_period_ms = period;
    host_frame_session_reset();
}
