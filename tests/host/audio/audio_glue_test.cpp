// The audio output glue over a fake platform stream (fake_audio_stream.cpp):
// open, the result record, chunked feeding, refused puts, close and reopen.
#include <gtest/gtest.h>

#include <cstring>

#include <vector>

#include "fake_audio_stream.h"
#include "host/audio/audio_glue.h"

namespace {

// Drives the glue's open, queue, lock and close calls against a fake platform stream and checks
// both their results and what reached the stream. Pull-mode tests run the stream callback by hand;
// the glue answers by asking fill for bytes and putting them into the stream. The globals here
// record the byte count of each fill and the user pointer it received. The glue and the fake both
// keep state between tests, so the fixture resets the fake and the record before a test and closes
// the glue after it.
std::vector<int> g_fill_sizes;
void* g_fill_user = nullptr;
void fill(void* user, uint8_t* buffer, int32_t bytes) {
    g_fill_user = user;
    g_fill_sizes.push_back(bytes);
    // Stamps the buffer with the fill's own ordinal, counted from 1, so a test can tell from the
    // stored bytes which fill produced them.
    for (int32_t i = 0; i < bytes; ++i) buffer[i] = (uint8_t)(g_fill_sizes.size());
}
// Closes the stream from inside a fill, as a shutdown racing the audio thread would.
void fill_then_close(void* user, uint8_t* buffer, int32_t bytes) {
    fill(user, buffer, bytes);
    psx_sdl_audio_close();
}

PsxAudioSpec pull_spec(PsxAudioFillCallback cb = fill) {
    PsxAudioSpec s{};
    s.freq = 44100;
    s.format = 0x8010;
    s.channels = 2;
    s.samples = 1024;
    // A null callback turns the same spec into push mode, where data is queued by the caller.
    s.pull_mode = cb ? 1 : 0;
    s.callback = cb;
    // The address serves only as a recognisable pointer; fill never reads through it.
    s.userdata = &g_fill_sizes;
    return s;
}

class AudioGlue : public ::testing::Test {
protected:
    void SetUp() override {
        fake_audio::reset();
        g_fill_sizes.clear();
        g_fill_user = nullptr;
    }
    // A stream left open would make the next test's open return 0, since the glue holds one at a
    // time.
    void TearDown() override { psx_sdl_audio_close(); }
};

}  // namespace

TEST_F(AudioGlue, OpenFillsTheResultRecordAndRejectsASecondOpen) {
    const PsxAudioSpec want = pull_spec();
    PsxAudioSpec have;
    // Filled with a non-zero pattern so that the zero and null fields checked below must have been
    // written by the open.
    std::memset(&have, 0xAB, sizeof have);
    const uint32_t id = psx_sdl_audio_open(&want, &have);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(have.freq, 44100);
    EXPECT_EQ(have.format, 0x8010u);
    EXPECT_EQ(have.channels, 2);
    EXPECT_EQ(have.samples, 1024);
    EXPECT_EQ(have.pull_mode, 0);
    EXPECT_EQ(have.callback, nullptr);
    EXPECT_EQ(have.userdata, nullptr);
    EXPECT_EQ(fake_audio::state().spec.freq, 44100);
    EXPECT_EQ(fake_audio::state().spec.channels, 2);
    EXPECT_TRUE(fake_audio::state().has_callback);
    EXPECT_FALSE(fake_audio::state().resumed);  // starts paused
    EXPECT_EQ(psx_sdl_audio_resume(id), 0);
    EXPECT_TRUE(fake_audio::state().resumed);

    // Asks for push mode on purpose: had this open replaced the first stream's callback, the run
    // below would record no fill.
    PsxAudioSpec second = pull_spec(nullptr);
    EXPECT_EQ(psx_sdl_audio_open(&second, nullptr), 0u);
    EXPECT_EQ(fake_audio::state().opens, 1);
    // The first stream's callback and user data are untouched.
    fake_audio::run_callback(4);
    EXPECT_EQ(g_fill_sizes, (std::vector<int>{4}));
    EXPECT_EQ(g_fill_user, &g_fill_sizes);
    EXPECT_EQ(psx_sdl_audio_open(nullptr, nullptr), 0u);
}

TEST_F(AudioGlue, FeedAsksInChunksOf16KiBAndPutsEachOnce) {
    const PsxAudioSpec want = pull_spec();
    ASSERT_NE(psx_sdl_audio_open(&want, nullptr), 0u);
    fake_audio::run_callback(40000);
    // 40000 = 16384 + 16384 + 7232, so the last chunk is only the remainder.
    EXPECT_EQ(g_fill_sizes, (std::vector<int>{16384, 16384, 7232}));
    ASSERT_EQ(fake_audio::state().puts.size(), 3u);
    EXPECT_EQ(fake_audio::state().puts[0], 16384);
    EXPECT_EQ(fake_audio::state().puts[2], 7232);
    EXPECT_EQ(fake_audio::state().put_bytes.size(), 40000u);
    EXPECT_EQ(fake_audio::state().put_bytes[16384], 2);  // the second fill's bytes follow the first's
    EXPECT_EQ(fake_audio::state().put_bytes[39999], 3);

    g_fill_sizes.clear();
    // A request for zero or fewer bytes must not reach the fill at all.
    fake_audio::run_callback(0);
    fake_audio::run_callback(-5);
    EXPECT_TRUE(g_fill_sizes.empty());
}

TEST_F(AudioGlue, RefusedPutOrACloseDuringAFillEndsTheFeed) {
    const PsxAudioSpec want = pull_spec();
    ASSERT_NE(psx_sdl_audio_open(&want, nullptr), 0u);
    // The first put is accepted and the second refused. Each fill runs before its put, so two
    // fills are recorded and the third chunk is never asked for.
    fake_audio::state().refuse_puts_after = 1;
    fake_audio::run_callback(40000);
    EXPECT_EQ(g_fill_sizes.size(), 2u);  // the second put was refused
    psx_sdl_audio_close();

    // The close above has to come first: the reset makes the fake forget its stream, but a glue
    // that still held one would refuse the next open.
    fake_audio::reset();
    g_fill_sizes.clear();
    const PsxAudioSpec closing = pull_spec(fill_then_close);
    ASSERT_NE(psx_sdl_audio_open(&closing, nullptr), 0u);
    // The callback closes the stream during its first 16384 bytes, so the remaining 23616 are
    // never asked for.
    fake_audio::run_callback_on_last_stream(40000);
    EXPECT_EQ(g_fill_sizes.size(), 1u);
}

TEST_F(AudioGlue, PushModeQueuesAndNeverFeeds) {
    const PsxAudioSpec want = pull_spec(nullptr);
    const uint32_t id = psx_sdl_audio_open(&want, nullptr);
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(fake_audio::state().has_callback);
    const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(psx_sdl_audio_queue(id, data, 8), 0);
    EXPECT_EQ(psx_sdl_audio_queued_size(), 8u);
    // The platform call now returns -1, which the glue must report as 0 and not as a huge unsigned
    // size.
    fake_audio::state().queued_error = true;
    EXPECT_EQ(psx_sdl_audio_queued_size(), 0u);
    fake_audio::state().queued_error = false;
    psx_sdl_audio_clear();
    EXPECT_EQ(psx_sdl_audio_queued_size(), 0u);
    psx_sdl_audio_lock(id);
    psx_sdl_audio_unlock(id);
    EXPECT_EQ(fake_audio::state().locks, 1);
    EXPECT_EQ(fake_audio::state().unlocks, 1);
    EXPECT_TRUE(g_fill_sizes.empty());
}

TEST_F(AudioGlue, AfterCloseEverythingIsANoOpAndANewOpenSucceeds) {
    const PsxAudioSpec want = pull_spec(nullptr);
    const uint32_t id = psx_sdl_audio_open(&want, nullptr);
    ASSERT_NE(id, 0u);
    psx_sdl_audio_close();
    EXPECT_EQ(fake_audio::state().destroys, 1);
    const uint8_t data[4] = {};
    psx_sdl_audio_lock(id);
    psx_sdl_audio_unlock(id);
    psx_sdl_audio_clear();
    // The fake counts each lock and clear it receives, so zeros show that the glue stopped the
    // calls itself.
    EXPECT_EQ(fake_audio::state().locks, 0);
    EXPECT_EQ(fake_audio::state().clears, 0);
    EXPECT_EQ(psx_sdl_audio_queue(id, data, 4), -1);
    EXPECT_EQ(psx_sdl_audio_resume(id), -1);
    EXPECT_EQ(psx_sdl_audio_queued_size(), 0u);
    psx_sdl_audio_close();  // closing twice is harmless
    EXPECT_EQ(fake_audio::state().destroys, 1);
    EXPECT_NE(psx_sdl_audio_open(&want, nullptr), 0u);

    // Affects only later opens; the stream opened above still closes normally.
    fake_audio::state().fail_open = true;
    psx_sdl_audio_close();
    const PsxAudioSpec pull = pull_spec();
    EXPECT_EQ(psx_sdl_audio_open(&pull, nullptr), 0u);
    fake_audio::state().fail_open = false;
    // A failed open leaves the glue closed, without a callback.
    EXPECT_EQ(psx_sdl_audio_resume(1), -1);
    EXPECT_NE(psx_sdl_audio_open(&want, nullptr), 0u);
}
