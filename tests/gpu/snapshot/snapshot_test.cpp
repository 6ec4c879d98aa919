// The GPU snapshot stream: a round trip through the software rasteriser, an
// upload interrupted and resumed, the sizes and field ranges a reader
// refuses, and the co-simulation text.
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "gpu/gpu_snapshot.h"
#include "tests/gpu/raster/raster_util.h"

namespace {

// Saves the GPU's state as bytes, loads them into a GPU that gpu_init has reset, and checks that
// interrupted work then finishes as it would have without the break. The stream holds registers,
// the partly filled command buffer and transfer counters but no pixels, so the test that compares
// drawing carries VRAM across by hand. Bad streams are judged by comparing a snapshot taken before
// the refused read with one taken after it. The GPU state is global, so gpu_init has to stand
// between saving and loading for the load to prove anything.
std::vector<uint8_t> snapshot() {
    std::vector<uint8_t> s(static_cast<size_t>(gpu_snapshot_bytes()));
    EXPECT_EQ(gpu_snapshot_write(s.data()), static_cast<int>(s.size()));
    return s;
}

std::vector<uint16_t> vram_copy() { return std::vector<uint16_t>(vram, vram + VRAM_WIDTH * VRAM_HEIGHT); }

// Drawing environment and a triangle left half-collected.
const std::vector<uint32_t> k_setup = {
    0xE1000208,              // texture page 8, dither on
    0xE3000000 | 8 | 4 << 10,  // drawing area from (8, 4)
    0xE4000000 | 200 | 150 << 10,
    0xE5000000 | 16 | (12u << 11),  // offset (16, 12)
    0xE6000001,              // set the mask bit
    0x20 << 24 | 0x3060F0,   // flat triangle, first vertex follows
    0x00000000,
};
// The rest of the triangle and more drawing that depends on the environment.
const std::vector<uint32_t> k_continue = {
    0x00000064,              // (100, 0)
    0x00500000,              // (0, 80)
    0x02FF00FF,              // fill (255, 0) with a colour
    0x00000000, 0x00200020,
    0x60 << 24 | 0x40C020,   // flat rectangle at (-20, 60), 300 x 40
    0x003CFFEC, 0x0028012C,
};

void run(const std::vector<uint32_t>& words) {
    for (uint32_t w : words) gpu_write_gp0(w);
}

using Snapshot = SoftwareGpu;

TEST_F(Snapshot, StreamIs288BytesAndARoundTripDrawsTheSamePixels) {
    EXPECT_EQ(gpu_snapshot_bytes(), 288);
    EXPECT_EQ(gpu_cosim_snapshot_bytes(), 288);
    gpu_write_gp1(0x08000008);  // PAL
    run(k_setup);
    // A flat triangle takes four words, the command and three vertices, and k_setup ends after
    // two. The stream therefore has to carry the buffered words as well as the drawing
    // environment.
    ASSERT_EQ(gp0_state, GP0_COLLECTING);
    const std::vector<uint8_t> stream = snapshot();
    const std::vector<uint16_t> before = vram_copy();
    run(k_continue);
    const std::vector<uint16_t> expected = vram_copy();
    ASSERT_NE(expected, before) << "the script draws something";

    // Without the state the same words draw differently.
    gpu_init();
    // VRAM is put back so that only the lost state can make a difference. With no triangle
    // pending, 0x00000064 is read as a command word instead of the second vertex.
    std::memcpy(vram, before.data(), before.size() * 2);
    run(k_continue);
    ASSERT_NE(vram_copy(), expected);

    gpu_init();
    // gpu_init clears the PAL flag, so the 1 seen after the read comes from the stream and not
    // from the earlier GP1 word.
    EXPECT_EQ(doubles::last_pal, 0);
    std::memcpy(vram, before.data(), before.size() * 2);
    ASSERT_EQ(gpu_snapshot_read(stream.data(), stream.size()), 1);
    EXPECT_EQ(doubles::last_pal, 1);
    // This comparison has to come before more words are sent, since k_continue completes the
    // triangle and moves the state on.
    EXPECT_EQ(snapshot(), stream);
    run(k_continue);
    EXPECT_EQ(vram_copy(), expected);
}

TEST_F(Snapshot, WrongSizesAreRefusedAndChangeNothing) {
    run(k_setup);
    std::vector<uint8_t> stream = snapshot();
    gpu_init();
    const std::vector<uint8_t> fresh = snapshot();
    // The extra byte gives the 289-byte read real memory behind it, so the size alone is wrong.
    // k_setup makes the stream differ from the reset state, so a partial load would show.
    stream.push_back(0);
    for (size_t size : {size_t{287}, size_t{289}, size_t{0}}) {
        EXPECT_EQ(gpu_snapshot_read(stream.data(), size), 0) << size;
        EXPECT_EQ(snapshot(), fresh) << size;
    }
    EXPECT_EQ(gpu_snapshot_read(nullptr, 288), 0);
}

using SnapshotBackend = RecordingGpu;

TEST_F(SnapshotBackend, AStreamTakenDuringAnUploadReopensItAndTheUploadFinishes) {
    // Eight pixels at two per word need four words, low half first: this one fills (3, 5) and (4,
    // 5) and leaves three to send.
    gp0({0xA0000000, 0x00050003, 0x00020004, 0x22221111});  // 4 x 2 at (3, 5), one word sent
    const std::vector<uint8_t> stream = snapshot();
    gpu_init();
    // Drops whatever the first open and gpu_init logged, so the calls checked below come from the
    // read and the resumed upload.
    recording::log.clear();
    ASSERT_EQ(gpu_snapshot_read(stream.data(), stream.size()), 1);
    EXPECT_EQ(gp0_state, GP0_CPU_TO_VRAM);
    EXPECT_EQ(recording::named("vram_upload_open"), std::vector<std::string>{"vram_upload_open 1"});
    EXPECT_FALSE(recording::named("set_draw_area").empty());
    // The upload goes on at column 2 of its first row: 0x3333 lands at (5, 5), the second word
    // starts row 6 at x 3, and the last high half ends at (6, 6).
    gp0({0x44443333, 0x66665555, 0x88887777});
    EXPECT_EQ(gp0_state, GP0_IDLE);
    EXPECT_EQ(vram_at(5, 5), 0x3333);
    EXPECT_EQ(vram_at(6, 6), 0x8888);
    EXPECT_EQ(recording::named("vram_transfer_in").size(), 1u);
}

struct Patch {
    int offset, size;
    uint32_t value;
};
struct BadCase {
    const char* field;
    std::vector<Patch> patches;
};

// Stores the value low byte first whatever the host's byte order: {250, 2, 513} puts 0x01 at 250
// and 0x02 at 251.
void patch(std::vector<uint8_t>& s, const Patch& p) {
    for (int i = 0; i < p.size; ++i) s[static_cast<size_t>(p.offset + i)] = static_cast<uint8_t>(p.value >> (8 * i));
}

TEST_F(SnapshotBackend, FieldsOutsideTheirRangesAreRefusedWithTheirNameAndChangeNothing) {
    gp0({0xE1000208, 0xE3000000 | 8 | 4 << 10, 0xE5000000 | 16 | (12u << 11)});
    const std::vector<uint8_t> good = snapshot();
    // Offsets of the stream: words 0-35, the command buffer at 144, the
    // assembly counters at 208, uploads at 244, reads at 260.
    const Patch collecting = {140, 4, 1}, tri = {144, 4, 0x20000000};
    const Patch uploading = {140, 4, 2}, up_w = {248, 2, 4}, up_h = {250, 2, 2}, up_left = {256, 4, 4};
    const Patch reading = {260, 4, 1}, rd_w = {268, 2, 4}, rd_h = {270, 2, 2};
    // Many cases first make the neighbouring fields valid so that the reader gets as far as the
    // named one. A 4 x 2 upload is 8 pixels or 4 words, so 5 left is refused; from column 2 only 6
    // pixels or 3 words remain, so 4 is refused too. A triangle being collected needs 4 words and
    // may hold 1 to 3 of them.
    const std::vector<BadCase> cases = {
        {"texpage_x", {{0, 4, 16}}},
        {"semi_transparency", {{8, 4, 4}}},
        {"dither_enabled", {{16, 4, 2}}},
        {"draw_area_left", {{48, 4, 1024}}},
        {"draw_area_bottom", {{60, 4, 0xFFFFFFFF}}},
        {"draw_offset_x", {{64, 4, static_cast<uint32_t>(-1025)}}},
        {"draw_offset_y", {{68, 4, 1024}}},
        {"display_area_y", {{116, 4, 512}}},
        {"gp0_state", {{140, 4, 5}}},
        {"gp0_words_collected", {collecting, tri, {212, 4, 4}, {208, 4, 4}}},
        {"gp0_words_collected", {collecting, tri, {212, 4, 4}, {208, 4, 0}}},
        {"gp0_words_needed", {collecting, tri, {212, 4, 3}, {208, 4, 1}}},
        {"gp0_words_needed", {collecting, {144, 4, 0xE1000000}, {212, 4, 1}, {208, 4, 0}}},
        {"gp0_words_collected", {{208, 4, 17}}},
        {"vram_write_w", {uploading, {248, 2, 65535}, {250, 2, 65535}, up_left}},
        {"vram_write_w", {uploading, {248, 2, 0}, up_h, up_left}},
        {"vram_write_h", {uploading, up_w, {250, 2, 513}, up_left}},
        {"vram_write_col", {uploading, up_w, up_h, up_left, {252, 2, 4}}},
        {"vram_write_row", {uploading, up_w, up_h, up_left, {254, 2, 2}}},
        {"vram_write_x", {uploading, up_w, up_h, up_left, {244, 2, 1024}}},
        {"vram_write_y", {uploading, up_w, up_h, up_left, {246, 2, 512}}},
        {"vram_write_remaining", {uploading, up_w, up_h, {256, 4, 5}}},
        {"vram_write_remaining", {uploading, up_w, up_h, {252, 2, 2}, {256, 4, 4}}},
        {"vram_write_remaining", {uploading, up_w, up_h, {256, 4, 0}}},
        {"vram_read_active", {{260, 4, 2}}},
        {"vram_read_h", {reading, rd_w, {270, 2, 0}}},
        {"vram_read_col", {reading, rd_w, rd_h, {272, 2, 9}}},
        {"s_d24_upload_x1", {{276, 4, 1025}}},
        {"s_d24_present_hold", {{280, 4, 4}}},
    };
    for (const BadCase& c : cases) {
        std::vector<uint8_t> bad = good;
        for (const Patch& p : c.patches) patch(bad, p);
        gpu_init();
        const std::vector<uint8_t> fresh = snapshot();
        // Emptied after gpu_init, so that the empty log checked below proves a refused read made
        // no backend call.
        recording::log.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(gpu_snapshot_read(bad.data(), bad.size()), 0) << c.field;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, std::string("quillomar: GPU snapshot section refused: bad ") + c.field + "\n");
        EXPECT_EQ(snapshot(), fresh) << c.field;
        EXPECT_TRUE(recording::log.empty()) << c.field;
    }
    // The same patches that make a consistent state are accepted.
    std::vector<uint8_t> ok = good;
    for (const Patch& p : {uploading, up_w, up_h, up_left}) patch(ok, p);
    EXPECT_EQ(gpu_snapshot_read(ok.data(), ok.size()), 1);
    ok = good;
    // Three of four words is the fullest a pending triangle can be; the fourth would have
    // completed it.
    for (const Patch& p : {collecting, tri, Patch{212, 4, 4}, Patch{208, 4, 3}}) patch(ok, p);
    EXPECT_EQ(gpu_snapshot_read(ok.data(), ok.size()), 1);
}

TEST_F(SnapshotBackend, CosimTextNamesEveryFieldAndCutsAtTheBufferEnd) {
    // All eleven bits of the x offset are set, which sign-extends to -1 and prints as ffffffff.
    gp0({0xE5000000 | 0x7FF, 0x20123456, 0xABCDEF01});  // offset x = -1, a triangle half-sent
    char text[4096];
    gpu_cosim_dump(text, sizeof text);
    const std::string s(text);
    EXPECT_NE(s.find(" draw_offset_x ffffffff "), std::string::npos) << s;
    EXPECT_NE(s.find(" texpage_x 0 "), std::string::npos);
    EXPECT_NE(s.find(" gp0_state 1 "), std::string::npos);
    EXPECT_NE(s.find(" vram_read_row 0\n"), std::string::npos) << "the 24-bit values are left out";
    EXPECT_EQ(s.find("s_d24"), std::string::npos);
    const std::regex item(" gp0_cmd_buf([0-9]+) ([0-9a-f]{8})");
    std::vector<std::string> items;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), item); it != std::sregex_iterator(); ++it)
        items.push_back((*it)[1].str() + "=" + (*it)[2].str());
    ASSERT_EQ(items.size(), 16u);
    EXPECT_EQ(items[0], "0=20123456");
    EXPECT_EQ(items[1], "1=abcdef01");
    EXPECT_EQ(items[15], "15=00000000");

    char small[12];
    // The filler would expose a missing terminator: 12 bytes hold 11 characters and the zero.
    std::memset(small, 'x', sizeof small);
    gpu_cosim_dump(small, sizeof small);
    EXPECT_EQ(std::string(small), s.substr(0, 11));
    char tiny[1] = {'x'};
    gpu_cosim_dump(tiny, 1);
    // With room for no character the buffer is left alone, without even a terminator.
    EXPECT_EQ(tiny[0], 'x');
    EXPECT_EQ(gpu_get_vram_ptr(), vram);
    EXPECT_EQ(gpu_get_vram_bytes(), 0x100000);
}

}  // namespace
