// Backdrop hooks and the backdrop debug ring.
#include <cstring>
#include <string>

#include "runtime/dispatch/code_sites.h"
#include "tests/gpu/widescreen/ws_util.h"

using namespace ws_test;

namespace {

// Checks how backdrop extents and x positions change when a 320-pixel picture is widened to 16:9,
// and how the ring that logs the extent calls is written out as JSON text. The shared setup gives
// a margin of 53 pixels on each side. The extent test switches one margin source after another on
// global state, so its steps depend on their order. The listing test adds entries straight to the
// process-wide ring and counts from the sequence number it finds there.
class WsBackdrop : public WsTest {
protected:
    void SetUp() override {
        WsTest::SetUp();
        gpu_ws_set_full_2d(1);
        gpu_ws_configure(16, 9, 0, 0, 2);
        gpu_ws_set_auto_hooks(0, 1);
        gpu_ws_set_adaptive_backdrop_preload(1);
    }
};

TEST_F(WsBackdrop, AdaptiveExtentIsWidenedByTheMarginShare) {
    ASSERT_EQ(psx_ws_backdrop_preload(), 1);
    // The later checks are relative to this number, because other tests in the same process may
    // have logged entries already.
    const uint32_t before = s_bd_ring_seq;
    EXPECT_EQ(psx_ws_backdrop_value(100, 1, 16), 103);  // ceil(53 * 16 / 320) = 3
    // The second argument picks the end that moves: 1 adds the share, 0 subtracts it. The sign of
    // the step does not matter, so -16 also gives 3.
    EXPECT_EQ(psx_ws_backdrop_value(100, 0, -16), 97);
    // 2 - 3 would fall below zero and is held at 0. Likewise 0x7FFE + 3 is held at 0x7FFF, the
    // largest signed 16-bit value.
    EXPECT_EQ(psx_ws_backdrop_value(2, 0, 16), 0);
    EXPECT_EQ(psx_ws_backdrop_value(0x7FFE, 1, 16), 0x7FFF);
    EXPECT_EQ(psx_ws_backdrop_value(100, 1, 0), 100);  // unchanged, still logged
    EXPECT_EQ(s_bd_ring_seq, before + 5);
    // The interpreter logs its own entry.
    g_ws_bd_from_interp = 1;
    EXPECT_EQ(psx_ws_backdrop_value(100, 1, 16), 103);
    // The call clears the flag itself, so one setting suppresses one log entry; the returned
    // extent is not affected.
    EXPECT_EQ(g_ws_bd_from_interp, 0);
    EXPECT_EQ(s_bd_ring_seq, before + 5);
    g_ws_bd_margin = -1;  // full extent
    EXPECT_EQ(psx_ws_backdrop_value(100, 1, 16), 0x7FFF);
    EXPECT_EQ(psx_ws_backdrop_value(100, 0, 16), 0);
    g_ws_bd_margin = 10;
    EXPECT_EQ(psx_ws_backdrop_value(100, 1, 16), 110);
    EXPECT_EQ(psx_ws_backdrop_value(100, 0, 16), 90);
    gpu_ws_set_margin_override(0);  // no margin: every form leaves the extent
    EXPECT_EQ(psx_ws_backdrop_value(100, 1, 16), 100);
    g_ws_bd_margin = -1;
    EXPECT_EQ(psx_ws_backdrop_value(100, 1, 16), 100);
    gpu_ws_set_margin_override(-1);
    gpu_ws_set_adaptive_backdrop_preload(0);
    EXPECT_EQ(psx_ws_backdrop_value(100, 1, 16), 100);  // fixed margin 0
    gpu_ws_set_auto_hooks(0, 0);
    // A nonzero margin is set so that an unchanged 100 points to the switched-off hooks and not to
    // a margin of 0.
    g_ws_bd_margin = 10;
    const uint32_t off = s_bd_ring_seq;
    EXPECT_EQ(psx_ws_backdrop_value(100, 1, 16), 100);  // hooks off: unchanged, not logged
    EXPECT_EQ(s_bd_ring_seq, off);
}

TEST_F(WsBackdrop, BackdropXMapsOntoTheWidenedScreen) {
    // The picture grows about its centre from 320 to 426 pixels: 160 * 426 / 320 = 213, so 0 lands
    // on 160 - 213 and 320 on 160 + 213.
    EXPECT_EQ(psx_ws_backdrop_x(0), -53);
    EXPECT_EQ(psx_ws_backdrop_x(320), 373);
    EXPECT_EQ(psx_ws_backdrop_x(160), 160);
    EXPECT_EQ(psx_ws_backdrop_x(0x10000 + 160), 160);  // taken as 16 bits
    gpu_ws_configure(16, 9, 0, 0, 1);  // x-squash: toward the centre
    // The distance from the centre shrinks to 3/4: 160 - 120 = 40 and 160 + 120 = 280.
    EXPECT_EQ(psx_ws_backdrop_x(0), 40);
    EXPECT_EQ(psx_ws_backdrop_x(320), 280);
    gpu_ws_set_margin_override(0);
    EXPECT_EQ(psx_ws_backdrop_x(0), 0);
}

std::string ring_json(int size) {
    std::string buf(static_cast<size_t>(size), '\0');
    const int n = psx_ws_backdrop_ring_json(buf.data(), size);
    buf.resize(static_cast<size_t>(n));
    return buf;
}

TEST_F(WsTest, RingJsonListsTheLast512OldestFirst) {
    // The ring is process-wide: start from an exact multiple of its size.
    while (s_bd_ring_seq % 512 != 0) psx_ws_backdrop_ring_note(0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    const uint32_t base = s_bd_ring_seq;
    // The empty form can be checked only if nothing in this process has logged an entry before.
    if (base == 0) {
        EXPECT_EQ(ring_json(4096), "\"seq\":0,\"n\":0,\"ents\":[]");
    }
    // 600 entries in 512 slots push out the first 88. The arguments also test formatting: -3 must
    // print signed, and 70000 is cut to 16 bits, 70000 - 65536 = 4464.
    for (uint32_t i = 0; i < 600; ++i)
        psx_ws_backdrop_ring_note(i, 2, 16, static_cast<u32>(-3), 70000, 1, 2, 3, 0x80010000u, 0x80020000u);
    const std::string json = ring_json(1 << 20);
    const std::string head = "\"seq\":" + std::to_string(base + 600) + ",\"n\":512,\"ents\":[";
    ASSERT_EQ(json.rfind(head, 0), 0u);
    EXPECT_EQ(json.compare(head.size(), 10, "{\"f\":1000,"), 0);
    EXPECT_NE(json.find("\"pc\":\"00000058\",\"k\":2,\"wc\":16,\"o\":-3,\"fin\":4464,\"ext\":1,\"cam\":2,\"cnt\":3,"
                        "\"base\":\"80010000\",\"dl\":\"80020000\"}"),
              std::string::npos);
    EXPECT_EQ(json.find("\"pc\":\"00000057\""), std::string::npos);  // entry 87 overwritten
    EXPECT_EQ(json.find("\"pc\":\"00000058\""), head.size() + 10);   // entry 88 first
    EXPECT_EQ(json.substr(json.size() - 3), "\"}]");
    size_t entries = 0;
    for (size_t p = json.find("{\"f\""); p != std::string::npos; p = json.find("{\"f\"", p + 1)) ++entries;
    EXPECT_EQ(entries, 512u);
}

// The buffer is never written past its size, even when it is smaller than
// the header; the result is the length of the text in the buffer.
TEST_F(WsTest, RingJsonNeverWritesPastTheBuffer) {
    // At over 100 characters an entry, 20 entries do not fit even the largest size below, so every
    // size has to cut the text short.
    for (int i = 0; i < 20; ++i) psx_ws_backdrop_ring_note(static_cast<u32>(i), 1, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int size : {1, 5, 12, 30, 199, 250, 400, 1000}) {
        std::vector<char> buf(static_cast<size_t>(size) + 64, '#');
        const int n = psx_ws_backdrop_ring_json(buf.data(), size);
        ASSERT_GE(n, 0) << size;
        // The length stays below the size because the terminating zero needs a place too.
        ASSERT_LT(n, size) << size;
        EXPECT_EQ(std::strlen(buf.data()), static_cast<size_t>(n)) << size;
        for (size_t i = static_cast<size_t>(size); i < buf.size(); ++i) ASSERT_EQ(buf[i], '#') << size;
    }
    EXPECT_EQ(psx_ws_backdrop_ring_json(nullptr, 100), 0);
    char one = 'x';
    EXPECT_EQ(psx_ws_backdrop_ring_json(&one, 0), 0);
    EXPECT_EQ(one, 'x');
}

}  // namespace
