// Packet tag tables and the classifiers built on them: tags live three frames,
// a changed command fails the guard, colliding keys take the slot the table
// rules give, bad tag requests record nothing, roles combine within a frame.
#include <cmath>
#include <limits>

#include "gpu/gpu_snapshot.h"
#include "gpu/gpu_state.h"
#include "tests/gpu/ws_prims/prims_util.h"

using namespace prims_test;

namespace {

// Each test writes GP0 packets into the emulated RAM, tags them by address, sends them through the
// decoder, then reads the recorded draw lines, the tag tables and the counters. A tag is found by
// the key of the packet's first command word, at address + 4 behind the header. It then counts
// only if its frame stamp is recent and, for guarded tags, if the stored word count and hash still
// match. Order therefore matters: a packet must be complete before it is tagged, and the
// widescreen mode must be set before the request. The mode, frame counter and tables are globals
// that the tests change directly.
constexpr uint32_t kPacket = 0x80010000u;
// A 16 x 16 flat sprite at (x, 100).
void put_sprite(uint32_t addr, int x) { put_packet(addr, {0x78FF0000u, vertex(x, 100)}); }
// The draw line expected for a put_sprite() packet: pure blue 0xFF0000 in the command word becomes
// 0x7C00 in 15-bit colour.
std::string flat_rect_at(int x) {
    return "draw_flat_rect " + std::to_string(x) + " 100 16 16 0x7C00";
}
// Overloads of one count, chosen by the tag type. This table and the radial one have
// WS_SMALL_TAG_SLOTS entries, while the anchor tables have WS_TAG_SLOTS, so the loop bound must
// follow the type. A stale tag still counts, because the frame stamp is not looked at.
int used_slots(const WsRepeatTag* t) {
    int n = 0;
    for (int i = 0; i < WS_SMALL_TAG_SLOTS; ++i) n += t[i].used;
    return n;
}
int used_slots(const WsRadialTag* t) {
    int n = 0;
    for (int i = 0; i < WS_SMALL_TAG_SLOTS; ++i) n += t[i].used;
    return n;
}
int used_slots(const WsAnchorTag* t) {
    int n = 0;
    for (int i = 0; i < WS_TAG_SLOTS; ++i) n += t[i].used;
    return n;
}

// Adds nothing to PrimsTest; it names the group and gives Collisions a base whose SetUp() it can
// extend.
class Tags : public PrimsTest {};

TEST_F(Tags, EmptyGuardHashAndGuardOfWords) {
    // The hash of no words is pinned to an exact value, and a null pointer is allowed when the
    // count is 0.
    EXPECT_EQ(ws_words_hash(nullptr, 0), 0x44BD2BD473CCF799ull);
    // The two commands differ in the lowest byte of the vertex word, 0x64 against 0x65, which is a
    // sprite moved by one pixel.
    const uint32_t a[2] = {0x78FF0000u, 0x00640064u}, b[2] = {0x78FF0000u, 0x00640065u};
    WsPacketGuard ga, gb;
    ws_prepass_packet_guard(&ga, a, 2);
    ws_prepass_packet_guard(&gb, b, 2);
    EXPECT_EQ(ga.words, 2u);
    EXPECT_NE(ga.hash, gb.hash) << "one changed byte changes the hash";
    EXPECT_NE(ga.hash, ws_words_hash(a, 1)) << "the word count is part of the hash";
}

TEST_F(Tags, HudTagHoldsForItsFrameAndTheTwoFollowing) {
    native_wide();
    put_sprite(kPacket, 150);
    WsTagStats before;
    // Counters are compared as differences from this snapshot, so the test does not depend on what
    // they held before. Either output pointer may be null when that half is not wanted.
    gpu_ws_get_tag_stats(&before, nullptr);
    ASSERT_EQ(gpu_ws_tag_hud_prim(kPacket, 1), 1);
    // In native-wide the 320-pixel view gains 53 pixels on each side, so side +1 draws the sprite
    // at 150 + 53 = 203. At age 3 the tag no longer acts and the sprite stays at 150.
    struct Case {
        int age;
        int x;
    } cases[] = {{0, 203}, {1, 203}, {2, 203}, {3, 150}};
    const uint64_t f = s_frame_count;
    for (const Case& c : cases) {
        // The frame counter is set directly, so the tag written at frame f is seen at ages 0 to 3
        // without being renewed.
        s_frame_count = f + static_cast<uint64_t>(c.age);
        recording::log.clear();
        send_packet(kPacket);
        ASSERT_EQ(draws().size(), 1u);
        EXPECT_EQ(draws()[0], flat_rect_at(c.x)) << "age " << c.age;
    }
    WsTagStats hud;
    gpu_ws_get_tag_stats(&hud, nullptr);
    // Ages 0, 1 and 2 are the three hits and age 3 is the one stale lookup, which leaves
    // last_hit_frame at f + 2. The single request keeps last_tag_frame at f: using a tag does not
    // refresh its age.
    EXPECT_EQ(hud.hits - before.hits, 3u);
    EXPECT_EQ(hud.stale - before.stale, 1u);
    EXPECT_EQ(hud.last_hit_frame, static_cast<uint32_t>(f + 2));
    EXPECT_EQ(hud.requests - before.requests, 1u);
    EXPECT_EQ(hud.last_tag_frame, static_cast<uint32_t>(f));
}

TEST_F(Tags, OneChangedByteFailsTheGuard) {
    native_wide();
    put_sprite(kPacket, 150);
    WsTagStats before;
    gpu_ws_get_tag_stats(&before, nullptr);
    ASSERT_EQ(gpu_ws_tag_hud_prim(kPacket, -1), 1);
    // The vertex is the second command word: the header is at + 0, the colour and opcode at + 4,
    // the position at + 8.
    poke_word(kPacket + 8, vertex(151, 100));  // the game reuses the slot
    send_packet(kPacket);
    EXPECT_EQ(draws(), std::vector<std::string>{flat_rect_at(151)});
    // The lookup tells its failures apart: 0 for no tag under this key, -1 for a tag that is too
    // old, -2 for one whose guard does not match. Here the key and the age are good and only the
    // words differ.
    EXPECT_EQ(ws_hud_anchor_lookup_result(ws_hud_anchor_tags, psx_gpu_packet_key(kPacket + 4), 2,
                                          static_cast<uint32_t>(s_frame_count), nullptr),
              -2);
    WsTagStats hud;
    gpu_ws_get_tag_stats(&hud, nullptr);
    // The key was looked up twice, once by the send and once directly with a null last argument,
    // yet the counter moved by one.
    EXPECT_EQ(hud.guard_misses - before.guard_misses, 1u);
    EXPECT_EQ(hud.hits, before.hits);
}

// Nine packets whose keys share a slot (addresses 0x4000 apart).
class Collisions : public Tags {
protected:
    static uint32_t packet(int i) { return kPacket + 0x4000u * static_cast<uint32_t>(i); }
    // The packets must be in RAM before a test tags them, since the guard is taken from their
    // words. Native-wide is needed too, because HUD requests are refused with widescreen off.
    void SetUp() override {
        Tags::SetUp();
        native_wide();
        for (int i = 0; i < 9; ++i) put_sprite(packet(i), 150);
    }
    // Asks for the tag with a word count of 0, which cannot match the 2 words of a sprite. A fresh
    // tag that is present therefore reads -2, an old one -1 and a missing one 0, so presence and
    // age can be told without sending the packet.
    int lookup(int i) {
        return ws_hud_anchor_lookup_result(ws_hud_anchor_tags, psx_gpu_packet_key(packet(i) + 4), 0,
                                           static_cast<uint32_t>(s_frame_count), nullptr);
    }
};

TEST_F(Collisions, NinthFreshTagTakesTheFirstProbedSlot) {
    // The first eight tags fill the eight slots that this key group can probe. With all of them
    // fresh there is nothing old to reuse, so packet 8 evicts the tag in the first probed slot,
    // that of packet 0, and packets 1 to 7 keep theirs.
    for (int i = 0; i < 9; ++i) ASSERT_EQ(gpu_ws_tag_hud_prim(packet(i), 1), 1);
    EXPECT_EQ(lookup(0), 0) << "replaced";
    EXPECT_EQ(lookup(8), -2) << "found (a guard of 0 words mismatches)";
    for (int i = 1; i < 8; ++i) EXPECT_EQ(lookup(i), -2) << i;
}

TEST_F(Collisions, NinthTagTakesTheLastProbedSlotThreeFramesOld) {
    for (int i = 0; i < 8; ++i) ASSERT_EQ(gpu_ws_tag_hud_prim(packet(i), 1), 1);
    // Three frames make all eight tags old. Renewing packets 0 to 5 leaves two old slots, those of
    // packets 6 and 7, for packet 8 to choose from.
    next_frames(3);
    // A matching key has to win over an old slot here. If packet 0 took the last old slot instead
    // of its own, it would push out packet 7 and leave a second entry behind.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(gpu_ws_tag_hud_prim(packet(i), 1), 1);  // rewritten in place
    ASSERT_EQ(gpu_ws_tag_hud_prim(packet(8), 1), 1);
    EXPECT_EQ(lookup(7), 0) << "the highest old slot was taken";
    EXPECT_EQ(lookup(6), -1) << "the other old slot stays, stale";
    EXPECT_EQ(lookup(8), -2);
    EXPECT_EQ(lookup(0), -2);
}

TEST_F(Tags, RepeatAndRadialRequestsOutsideTheirLimitsRecordNothing) {
    native_wide();
    // Each limit is tested on both sides: period 1 to 4096, width 1 to 256, height 1 to 511. The
    // texture span must also end by 256: u 240 + width 16 = 256 is recorded, while 241 + 16 = 257
    // is refused.
    struct Repeat {
        int period;
        uint32_t width, height, u;
        bool recorded;
    } repeats[] = {
        {0, 16, 16, 0, false},    {4097, 16, 16, 0, false}, {1, 16, 16, 0, true},  {4096, 16, 16, 0, true},
        {64, 0, 16, 0, false},    {64, 257, 16, 0, false},  {64, 256, 16, 0, true}, {64, 16, 0, 0, false},
        {64, 16, 512, 0, false},  {64, 16, 511, 0, true},   {64, 16, 16, 241, false}, {64, 16, 16, 240, true},
    };
    int expected = 0;
    for (size_t i = 0; i < std::size(repeats); ++i) {
        const Repeat& r = repeats[i];
        // A separate address for each case gives it a key of its own, so an accepted request has
        // to take a new slot and cannot rewrite an earlier one.
        const uint32_t addr = kPacket + 0x40u * static_cast<uint32_t>(i);
        // A variable-size textured rectangle: colour, position, texture coordinates, then height
        // in the high half and width in the low half. Here r.u fills the whole texture word, so v
        // and the palette are 0.
        put_packet(addr, {0x64808080u, vertex(10, 10), r.u, r.height << 16 | r.width});
        EXPECT_EQ(gpu_ws_tag_repeat_rect(addr, r.period), r.recorded ? 1 : 0) << i;
        expected += r.recorded;
        // The running total must stay put after a refusal, which shows that a request returning 0
        // has not claimed a slot either.
        EXPECT_EQ(used_slots(ws_repeat_rect_tags), expected) << i;
    }
    // The scale must lie in 1 to 64, both ends included. NaN is worth its own case because every
    // ordered comparison with it is false, so a test written as "below 1 or above 64" would let it
    // through.
    struct Radial {
        float scale;
        bool recorded;
    } radials[] = {{0.5f, false}, {65.0f, false}, {std::numeric_limits<float>::quiet_NaN(), false},
                   {std::numeric_limits<float>::infinity(), false}, {1.0f, true}, {64.0f, true}};
    expected = 0;
    for (size_t i = 0; i < std::size(radials); ++i) {
        // The offset 0x1000 keeps these quads clear of the rectangles written above. The count
        // restarts at 0 because radial tags have a table of their own.
        const uint32_t addr = kPacket + 0x1000u + 0x40u * static_cast<uint32_t>(i);
        put_packet(addr, {0x28000000u, vertex(0, 0), vertex(320, 0), vertex(0, 240), vertex(320, 240)});
        EXPECT_EQ(gpu_ws_tag_radial_screen_mask_quad(addr, radials[i].scale), radials[i].recorded ? 1 : 0) << i;
        expected += radials[i].recorded;
        EXPECT_EQ(used_slots(ws_radial_screen_mask_tags), expected) << i;
    }
    put_packet(kPacket + 0x2000u, {0x60000000u, vertex(0, 0), 0x00100010u});
    EXPECT_EQ(gpu_ws_tag_radial_screen_mask_quad(kPacket + 0x2000u, 2.0f), 0) << "not a quad";
    // A shaded quad puts a colour word before each vertex after the first, so its corners lie two
    // words apart, not one as in the flat quad. It is accepted all the same.
    put_packet(kPacket + 0x2040u, {0x38000000u, vertex(0, 0), 0, vertex(320, 0), 0, vertex(0, 240), 0,
                                   vertex(320, 240)});
    EXPECT_EQ(gpu_ws_tag_radial_screen_mask_quad(kPacket + 0x2040u, 2.0f), 1) << "a shaded quad";
}

TEST_F(Tags, BadRequestsRecordNothingAndCountARejection) {
    native_wide();
    put_sprite(kPacket, 150);
    put_packet(kPacket + 0x100, {0xE1000000u});          // not a drawing command
    // The header sits at 0x1FFFF8 and the command word at 0x1FFFFC, the last word of the 2 MB RAM,
    // so the four vertices of this quad would lie beyond it.
    put_packet(0x801FFFF8u, {0x28000000u, 0, 0, 0, 0});  // runs past the end of RAM
    // Each address fails for a different reason. For 0xFFFFFFFC, stepping over the header wraps
    // the 32-bit address to 0, so the sum alone would look like a valid low address.
    struct Case {
        const char* what;
        uint32_t addr;
    } cases[] = {{"misaligned", kPacket + 2},
                 {"top of the address space", 0xFFFFFFFCu},
                 {"not a drawing command", kPacket + 0x100},
                 {"command past RAM", 0x801FFFF8u},
                 {"outside RAM", 0x1F800000u}};
    WsTagStats hud0, bg0;
    gpu_ws_get_tag_stats(&hud0, &bg0);
    uint64_t n = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(gpu_ws_tag_hud_prim(c.addr, 1), 0) << c.what;
        EXPECT_EQ(gpu_ws_tag_background_prim(c.addr), 0) << c.what;
        EXPECT_EQ(gpu_ws_tag_screen_mask_quad(c.addr), 0) << c.what;
        EXPECT_EQ(gpu_ws_tag_screen_prim(c.addr, 0), 0) << c.what;
        // Each round makes four refused requests, but the HUD and background counters must each
        // rise by exactly one. After the third case, for example, both differences are 3.
        ++n;
        WsTagStats hud, bg;
        gpu_ws_get_tag_stats(&hud, &bg);
        EXPECT_EQ(hud.rejected - hud0.rejected, n) << c.what;
        EXPECT_EQ(bg.rejected - bg0.rejected, n) << c.what;
    }
    // The packet at kPacket is a valid sprite, so it is the mode that causes these two refusals.
    gpu_ws_configure(4, 3, 0, 0, 0);
    EXPECT_EQ(gpu_ws_tag_hud_prim(kPacket, 1), 0) << "widescreen off";
    EXPECT_EQ(gpu_ws_tag_background_prim(kPacket), 0) << "not wide";
    // The slots are counted before native-wide returns, so the sum covers every refusal so far.
    // The flag must stay false as well as the table empty.
    EXPECT_EQ(used_slots(ws_hud_anchor_tags) + used_slots(ws_background_tags) + used_slots(ws_screen_mask_tags), 0);
    EXPECT_FALSE(ws_background_tags_used);
    native_wide();
    EXPECT_EQ(gpu_ws_tag_background_prim(kPacket), 0) << "a sprite is not an opaque polygon";
    // The arguments after the address are anchor, period and tile width. A period of 8 is shorter
    // than a 16-pixel tile, 4097 is over the limit, and a tile width of 0 is no tile.
    EXPECT_EQ(gpu_ws_tag_tiled_strip(kPacket, 0, 8, 16), 0) << "period below the tile width";
    EXPECT_EQ(gpu_ws_tag_tiled_strip(kPacket, 0, 4097, 16), 0);
    EXPECT_EQ(gpu_ws_tag_tiled_strip(kPacket, 0, 16, 0), 0);
    // The source span runs from 10 to 10. It has no width, so no scale can be derived from it.
    EXPECT_EQ(gpu_ws_tag_stretched_prim(kPacket, 10, 10, 0, 0), 0);
    EXPECT_EQ(gpu_ws_tag_hud_primitive(0, 1), 0) << "key 0 is no packet";
}

TEST_F(Tags, HudAndWorldRolesInOneFrameBothHoldALaterWorldTagDropsHud) {
    native_wide();
    put_sprite(kPacket, 150);
    // The side is taken by its sign: 5 moves the sprite by the same 53 pixels as 1 would.
    ASSERT_EQ(gpu_ws_tag_hud_primitive(kPacket, 5), 1);
    ASSERT_EQ(gpu_ws_tag_world_primitive(kPacket, 1), 1);
    send_packet(kPacket);
    EXPECT_EQ(draws(), std::vector<std::string>{flat_rect_at(203)}) << "HUD side +1 moves by +R";
    EXPECT_TRUE(ws_tagged_world_primitive());
    next_frames(1);
    // The HUD role is one frame old and would still hold by age. It is the world tag written in a
    // later frame that removes it, so the sprite returns to 150.
    ASSERT_EQ(gpu_ws_tag_world_primitive(kPacket, 1), 1);
    recording::log.clear();
    send_packet(kPacket);
    EXPECT_EQ(draws(), std::vector<std::string>{flat_rect_at(150)});
    EXPECT_TRUE(ws_tagged_world_primitive());
    next_frames(3);
    send_packet(kPacket);
    EXPECT_FALSE(ws_tagged_world_primitive()) << "three frames old";
}

TEST_F(Tags, GuardedScreenTagCountsOnlyInSquashWithMatchingWords) {
    put_sprite(kPacket, 150);
    native_wide();
    // The request succeeds in native-wide, yet the tag does not count there. Recording a tag and
    // acting on it are separate checks.
    ASSERT_EQ(gpu_ws_tag_screen_prim(kPacket, 160), 1);
    send_packet(kPacket);
    EXPECT_FALSE(psx_ws_prim_is_tagged()) << "native-wide";
    squash();
    ASSERT_EQ(gpu_ws_tag_screen_prim(kPacket, 160), 1);
    send_packet(kPacket);
    EXPECT_TRUE(psx_ws_prim_is_tagged());
    // The tag is still fresh and the mode is right, so the moved vertex alone makes the guard
    // fail.
    poke_word(kPacket + 8, vertex(152, 100));
    send_packet(kPacket);
    EXPECT_FALSE(psx_ws_prim_is_tagged()) << "words changed";
}

// Stands in for the CPU's memory read. The mask drops the segment bits, so 0x80020000 and
// 0x00020000 reach the same word, and the shift turns the byte address into a word index.
u32 read_double_ram(u32 addr) { return doubles::ram[(addr & 0x1FFFFF) >> 2]; }

TEST_F(Tags, SpriteTagAnchorsTheSpriteInEveryMode) {
    constexpr uint32_t kAnchor = 0x80020000u;
    squash(0, kAnchor);
    // The high half is filled with a nonzero pattern so that reading the wrong half, or the whole
    // word, would give a different anchor.
    poke_word(kAnchor, 0xABCD0000u);  // anchor x 0 in the low half
    put_packet(kPacket, {0x7C808080u, vertex(100, 50), 0});
    CPUState cpu{};
    cpu.read32 = read_double_ram;
    // Register 4 is a0, the first argument in the MIPS calling convention; the hook takes the
    // packet address from it.
    cpu.gpr[4] = kPacket;
    psx_ws_sprite_tag(&cpu);
    EXPECT_EQ(ws_last_tag_stamp, static_cast<uint32_t>(s_frame_count));
    send_packet(kPacket);
    EXPECT_TRUE(psx_ws_prim_is_tagged());
    ASSERT_EQ(draws().size(), 1u);
    // Only the start of the line is compared, since the rest describes the texture. About anchor 0
    // the x becomes 100 * 3/4 = 75 and the width 16 * 3/4 = 12, while y and height keep their
    // values.
    EXPECT_EQ(draws()[0].rfind("draw_textured_rect_scaled 75 50 12 16 ", 0), 0u) << draws()[0];
    gpu_ws_configure(16, 9, kAnchor, 0, 2);
    send_packet(kPacket);
    EXPECT_TRUE(psx_ws_prim_is_tagged()) << "an unguarded tag counts in native-wide too";
    gpu_ws_configure(16, 9, 0, 0, 0);
    // With widescreen off, calling the hook again must not make the last command count as tagged.
    psx_ws_sprite_tag(&cpu);
    EXPECT_FALSE(psx_ws_prim_is_tagged()) << "widescreen off";
}

TEST_F(Tags, BackdropClassifierRules) {
    native_wide();
    constexpr uint32_t kBg = kPacket, kOther = kPacket + 0x100;
    put_packet(kBg, {0x20000000u, vertex(0, 0), vertex(300, 0), vertex(0, 200)});
    // A small triangle that is never given a background tag; it shows what the other rules decide
    // without one.
    put_packet(kOther, {0x20000000u, vertex(0, 0), vertex(10, 0), vertex(0, 10)});
    WsTagStats bg0;
    gpu_ws_get_tag_stats(nullptr, &bg0);
    ASSERT_EQ(gpu_ws_tag_background_prim(kBg), 1);
    EXPECT_TRUE(gpu_ws_background_stretch_active());
    EXPECT_TRUE(gpu_ws_background_requires_full_composite());
    send_packet(kBg);
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 1);
    send_packet(kOther);
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 0) << "untagged, phase rule off";
    // Moving a vertex breaks the guard, so the same address is no longer backdrop. This gives the
    // one guard miss counted below, next to the one hit from the first send.
    poke_word(kBg + 8, vertex(1, 0));
    send_packet(kBg);
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 0);
    WsTagStats bg;
    gpu_ws_get_tag_stats(nullptr, &bg);
    EXPECT_EQ(bg.hits - bg0.hits, 1u);
    EXPECT_EQ(bg.guard_misses - bg0.guard_misses, 1u);
    next_frames(3);
    EXPECT_FALSE(gpu_ws_background_stretch_active()) << "the last background tag is 3 frames old";

    // Under the phase rule, commands count as backdrop from the start of a frame until a shaded
    // polygon arrives. The first check runs before anything is sent in the new frame, and kOther
    // then passes without a tag.
    gpu_ws_set_nw_phase_backdrop(1);
    next_frames(1);
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 1) << "a new frame starts the backdrop phase";
    send_packet(kOther);
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 1);
    put_packet(kOther + 0x40, {0x30000000u, vertex(0, 0), 0, vertex(10, 0), 0, vertex(0, 10)});
    send_packet(kOther + 0x40);
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 0) << "a shaded polygon ends the phase";
    EXPECT_EQ(ws_last_3d_stamp, static_cast<uint32_t>(s_frame_count));
    next_frames(1);
    // The new frame has opened the phase again, so kOther would pass as it did before. The world
    // role overrides that.
    ASSERT_EQ(gpu_ws_tag_world_primitive(kOther, 1), 1);
    send_packet(kOther);
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 0) << "world primitives are never backdrop";
    gpu_ws_set_nw_textured_edges(1, 10);
    // Its left corners lie on x = 0. The result 2 keeps this case apart from plain backdrop, which
    // is 1, so callers must not treat the value as a simple flag.
    put_packet(kOther + 0x80, {0x24808080u, vertex(0, 0), 0, vertex(10, 0), 0, vertex(0, 10), 0});
    send_packet(kOther + 0x80);
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 2) << "textured edge polygon";

    // The debug modes come before the normal rules: kOther still has its world role in this frame,
    // yet mode 7 answers 1 for it.
    g_dbg_mode = 7;
    s_dbg_match_n = s_dbg_match_tagged = 0;
    send_packet(kOther);
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 1) << "debug gate: every command";
    g_dbg_mode = 8;
    send_packet(kOther + 0x80);
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 0) << "debug gate: untextured only";
    // The snapshot moves the running count into g_dbg_match_n and sets it back to zero. The count
    // is 1 because mode 7 matched kOther and mode 8 did not match the textured triangle.
    EXPECT_EQ(psx_ws_dbg_gate_frame_snapshot(), 0u);
    EXPECT_EQ(g_dbg_match_n, 1u);
    EXPECT_EQ(s_dbg_match_n, 0u);
}

TEST_F(Tags, RevealClearAndScreenMaskTagsTakeTheirShapesOnly) {
    native_wide();
    // Opaque textured rectangles, blended or raw (0x64, 0x65), take the reveal tag and the
    // semi-transparent 0x66 does not. Flat quads take the mask tag whether opaque or not (0x28,
    // 0x2A), while the textured quad 0x2C takes neither.
    struct Case {
        uint32_t w0;
        int words;
        bool reveal, mask;
    } cases[] = {{0x64808080u, 4, true, false}, {0x65808080u, 4, true, false}, {0x66808080u, 4, false, false},
                 {0x28FF0000u, 5, false, true}, {0x2AFF0000u, 5, false, true}, {0x2C808080u, 9, false, false}};
    uint32_t addr = kPacket;
    for (const Case& c : cases) {
        // One nine-word pattern is cut to the length of each command, so the cases differ in
        // opcode and word count, not in chosen geometry.
        uint32_t words[9] = {c.w0, vertex(0, 0), 0x00100010u, vertex(16, 0), 0, vertex(0, 16), 0, vertex(16, 16), 0};
        poke_word(addr, static_cast<uint32_t>(c.words) << 24 | 0xFFFFFFu);
        for (int i = 0; i < c.words; ++i) poke_word(addr + 4 + 4 * static_cast<uint32_t>(i), words[i]);
        EXPECT_EQ(gpu_ws_tag_black_reveal_rect(addr), c.reveal ? 1 : 0) << std::hex << c.w0;
        EXPECT_EQ(gpu_ws_tag_screen_mask_quad(addr), c.mask ? 1 : 0) << std::hex << c.w0;
        send_packet(addr);  // latches the command; the lookups use its words
        const uint32_t key = psx_gpu_packet_key(addr + 4), frame = static_cast<uint32_t>(s_frame_count);
        // Here the real word count is passed, so a recorded tag passes its guard and returns its
        // side, 1. A refused request must read 0, no entry, and not a guard failure.
        EXPECT_EQ(ws_hud_anchor_lookup_result(ws_reveal_clear_tags, key, gp0_words_needed, frame, nullptr),
                  c.reveal ? 1 : 0);
        EXPECT_EQ(ws_hud_anchor_lookup_result(ws_screen_mask_tags, key, gp0_words_needed, frame, nullptr),
                  c.mask ? 1 : 0);
        addr += 0x40;
    }
}

TEST_F(Tags, TiledStripTagKeepsItsPeriodForTheSquashDecoder) {
    squash();
    put_packet(kPacket, {0x64808080u, vertex(0, 200), 0, 0x00100010u});
    ASSERT_EQ(gpu_ws_tag_tiled_strip(kPacket, 160, 32, 16), 1);
    send_packet(kPacket);
    // The tag is looked up for the command latched by the last send, so a packet has to be sent
    // before each call.
    const WsScreenTag* t = ws_screen_tag();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->anchor_x, 160);
    EXPECT_EQ(t->period, 32);
    EXPECT_EQ(t->tile_width, 16);
    next_frames(3);
    send_packet(kPacket);
    EXPECT_EQ(ws_screen_tag(), nullptr) << "three frames old";
}

TEST_F(Tags, LinkedListRankCountsEmptyNodes) {
    // The rank starts at -1 and rises by one for each node that has 0 words. The three nodes here
    // have 0, 3 and 0 words, which gives -1, 0, 0, 1.
    gpu_ws_begin_linked_list();
    EXPECT_EQ(gp0_ot_rank, -1);
    gpu_set_gp0_linked_list_node(0x1000, 0);
    gpu_set_gp0_linked_list_node(0x1004, 3);
    gpu_set_gp0_linked_list_node(0x1010, 0);
    EXPECT_EQ(gp0_ot_rank, 1);
    // Restoring sets the rank outright instead of adding to it; ending the list returns it to -1.
    gpu_ws_restore_linked_list_rank(7);
    EXPECT_EQ(gp0_ot_rank, 7);
    gpu_ws_end_linked_list();
    EXPECT_EQ(gp0_ot_rank, -1);
}


// Bytes of every tag table that are not zero.
size_t tag_bytes_set() {
    size_t n = 0;
    // The table is taken by reference so that it stays an array and sizeof covers all of it; by
    // value it would decay to a pointer. A tag table that is not passed to this lambda below goes
    // unchecked by the reset test.
    auto count = [&n](const auto& table) {
        const auto* b = reinterpret_cast<const unsigned char*>(&table);
        for (size_t i = 0; i < sizeof table; ++i) n += b[i] != 0;
    };
    count(ws_hud_anchor_tags);
    count(ws_background_tags);
    count(ws_reveal_clear_tags);
    count(ws_screen_mask_tags);
    count(ws_repeat_rect_tags);
    count(ws_radial_screen_mask_tags);
    count(ws_tags);
    count(ws_primitive_roles);
    return n;
}

// A GPU reset clears whatever tag any entry point wrote, and the tags a pass
// checkpoint brings back; a reset with nothing written leaves them empty.
TEST_F(Tags, GpuResetClearsTagsWrittenOrRestored) {
    native_wide();
    const uint32_t sprite = kPacket, rect = kPacket + 0x100u, quad = kPacket + 0x200u;
    put_sprite(sprite, 150);
    put_packet(rect, {0x64808080u, vertex(10, 10), 0, 0x00100010u});
    put_packet(quad, {0x28000000u, vertex(0, 0), vertex(320, 0), vertex(0, 240), vertex(320, 240)});
    // The lambdas capture nothing and so convert to plain function pointers. All take the same
    // three addresses and use the one whose shape their request accepts.
    struct Entry {
        const char* what;
        int (*tag)(uint32_t sprite, uint32_t rect, uint32_t quad);
    } entries[] = {
        {"hud", [](uint32_t s, uint32_t, uint32_t) { return gpu_ws_tag_hud_prim(s, 1); }},
        {"reveal", [](uint32_t, uint32_t r, uint32_t) { return gpu_ws_tag_black_reveal_rect(r); }},
        {"repeat", [](uint32_t, uint32_t r, uint32_t) { return gpu_ws_tag_repeat_rect(r, 64); }},
        {"screen mask", [](uint32_t, uint32_t, uint32_t q) { return gpu_ws_tag_screen_mask_quad(q); }},
        {"radial", [](uint32_t, uint32_t, uint32_t q) { return gpu_ws_tag_radial_screen_mask_quad(q, 2.0f); }},
        {"screen", [](uint32_t s, uint32_t, uint32_t) { return gpu_ws_tag_screen_prim(s, 160); }},
        {"role", [](uint32_t s, uint32_t, uint32_t) { return gpu_ws_tag_world_primitive(s, 1); }},
    };
    for (const Entry& e : entries) {
        ASSERT_EQ(e.tag(sprite, rect, quad), 1) << e.what;
        EXPECT_NE(tag_bytes_set(), 0u) << e.what;
        // Each entry point is tried alone, so one that writes a tag without the reset noticing
        // cannot hide behind another that does.
        gpu_reset_state(0);
        EXPECT_EQ(tag_bytes_set(), 0u) << e.what << ": reset after the tag";
        // The mode is set again before the next entry because tag requests are refused while
        // widescreen is off.
        native_wide();
        gpu_reset_state(0);
        EXPECT_EQ(tag_bytes_set(), 0u) << e.what << ": reset with nothing written";
        native_wide();
    }
    for (const Entry& e : entries) ASSERT_EQ(e.tag(sprite, rect, quad), 1) << e.what;
    // The number itself depends on hashes and keys, so it is not fixed here; it is compared with
    // the count after the restore.
    const size_t tagged = tag_bytes_set();
    ASSERT_EQ(gpu_pass_checkpoint_save(), 1);
    gpu_reset_state(0);
    ASSERT_EQ(tag_bytes_set(), 0u);
    ASSERT_EQ(gpu_pass_checkpoint_restore(), 1);
    EXPECT_EQ(tag_bytes_set(), tagged) << "the checkpoint brings the tags back";
    // No tag request was made since the previous reset. The reset must still clear the tables, so
    // it cannot rely on the entry points alone to learn that they hold something.
    gpu_reset_state(0);
    EXPECT_EQ(tag_bytes_set(), 0u) << "reset after a restore";
}

}  // namespace
