// The heads-up display pass on the harness: every element of a frame against
// the element tables, the sections' edge cases, the state words it changes,
// a full packet area and the re-entry at every block end.
#include <array>
#include <cmath>
#include <cstdio>

#include "entity_logic/hud_machine.h"

namespace game_test {
namespace {

constexpr u32 kPass = 0x8002033Cu;
constexpr u32 kRand = 0x8002788Cu, kSine = 0x8002DEA8u, kCosine = 0x8002DF78u, kSound = 0x800141B0u,
              kEffect = 0x800271C4u, kProject = 0x80024818u, kRect = 0x80012498u, kPoints = 0x8001255Cu,
              kTexRect = 0x80012624u, kLinkColour = 0x80012794u;
// The names do not show the access size. plant() below tells which are halfwords (poke16) and
// which are words (poke32), and a new constant must be written with the size the game reads.
constexpr u32 kWidth = 0x8007B980u, kHeight = 0x8007B970u, kStep = 0x8007B9FCu, kShakeCounter = 0x8007B940u,
              kShakeOffset = 0x8007BAECu, kDivisors = 0x8007A8CCu, kEnergy = 0x8008B8CCu, kPlayer = 0x8008B8A0u,
              kVblanks = 0x8007B900u, kFrames = 0x8007BB20u, kAlarm = 0x8007BA68u, kEffectWords = 0x8007BB8Cu,
              kHitFlash = 0x8008B8D0u, kReserve = 0x8008B8D4u, kSelection = 0x8008B8DCu, kPanelFlash = 0x8007BAC8u,
              kQuotaLeft = 0x8007BAB8u, kQuota = 0x8007BA70u, kLevelBanner = 0x8007BB0Cu, kMsgBanner = 0x8007BB34u,
              kMsgIndex = 0x8007BB00u, kFiring = 0x8008B8C6u, kGlow = 0x8007B998u, kDown = 0x8008B8CEu,
              kLivesCopy = 0x8007BB6Cu, kScore = 0x8007BA64u, kHeat = 0x8008B8C0u, kRecords = 0x8008BEC0u,
              kCameraPtr = 0x8007BB7Cu, kCamera = 0x80100000u;

// A full turn is 4096 units and 1.0 is 4096, so sine(1024) is 4096 and sine(512) is 2896. The
// stubs and expected() share these two functions, so both sides round alike.
s32 sine(s32 a) { return (s32)std::lround(4096.0 * std::sin(a * 2.0 * M_PI / 4096.0)); }
s32 cosine(s32 a) { return (s32)std::lround(4096.0 * std::cos(a * 2.0 * M_PI / 4096.0)); }

// One element as the three calls gave it: the points (four numbers for a
// rectangle, eight for four points), the texture rectangle, then slot, mode,
// colour, code and depth of the finishing call.
struct Quad {
    std::vector<s32> at;
    s32 u, v, tw, th;
    u32 slot, mode, colour, code, depth;
    bool operator==(const Quad&) const = default;
};

// The number of coordinates tells the two shapes apart: four for a rectangle, eight for a
// four-point quad.
std::string text(const Quad& q) {
    std::string s = q.at.size() == 4 ? "rect(" : "points(";
    for (s32 v : q.at) s += std::to_string(v) + " ";
    char b[128];
    std::snprintf(b, sizeof b, ") tex(%d %d %d %d) slot %u mode %u colour %06X code %02X depth %u", q.u, q.v, q.tw,
                  q.th, q.slot, q.mode, q.colour, q.code, q.depth);
    return s + b;
}

std::string text(const std::vector<Quad>& qs) {
    std::string s;
    for (const Quad& q : qs) s += text(q) + "\n";
    return s;
}

Quad rect(s32 x, s32 y, s32 w, s32 h, s32 u, s32 v, s32 tw, s32 th, u32 slot, u32 mode, u32 colour, u32 code,
          u32 depth) {
    return {{x, y, w, h}, u, v, tw, th, slot, mode, colour, code, depth};
}

// The state a frame starts from; the expected elements follow from it.
struct Scene {
    s32 W = 320, H = 240, step = 2;
    s32 shake = 0, rand = 0;  // shake counter, the random value every rand call returns
    s32 energy = 40, vblanks = 0, frames = 1, alarm = 10;
    s32 left_sx = -1000, right_sx = 1000;  // projected screen x of the limit points
    s32 hit = 0, reserve = 37, selection = 1, panel_flash = 0, quota_left = 10, quota = 15;
    s32 level_banner = 0, msg_banner = 0, msg_index = 0;
    s32 firing = 0, glow = 0, down = 0, lives = 3, score = 1234;
    s32 heat = 30, roll = 0;
    std::vector<std::array<s32, 3>> dots;  // x, z, shown flag of records 0..7
    s32 player[3] = {100, -200, 300};
};

// Takes the counter as it was before this frame lowered it. Counter 12 with random 5 gives (1 x
// 12) >> 2 = 3. Counter 1 with random 3 gives -1 >> 2 = -1, since the shift rounds down. A counter
// of 0 or less gives no offset.
s32 shake_offset(const Scene& p) { return p.shake > 0 ? (((p.rand & 7) - 4) * p.shake) >> 2 : 0; }

// Digit k counted from the units, for k up to 7, as T[k + 1] is read. The remainder drops the
// higher digits first: for 987654321 and k 7, 87654321 / 10000000 = 8. Signs are kept, so -37
// gives -7 and -3.
s32 digit(s32 n, u32 k) {
    static const s32 T[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    return k == 0 ? n - 10 * (n / 10) : (n % T[k + 1]) / T[k];
}

// The element tables applied to a play state.
std::vector<Quad> expected(const Scene& p) {
    // The order of the pushes is part of the expectation, because expect_frame() compares the
    // whole list in call order. An element moved here must match a move in the pass.
    std::vector<Quad> q;
    const s32 W = p.W, H = p.H, cx = W / 2, cy = H / 2, s = shake_offset(p);
    // Three strips 255 wide scroll sideways by 8 per vblank and wrap at 256. With vblanks 5 they
    // start at -215, 40 and 295, so the leftmost starts at or before column 0 and no gap opens in
    // a 320-wide screen.
    if (p.energy < 17)
        for (s32 k = 0; k < 3; ++k)
            q.push_back(rect(((p.vblanks * 8) & 0xFF) - 255 + 255 * k, 0, 255, H, 144, 160, 47, 0, 6, 3, 0x80, 0x2E, 1));
    const s32 dl = std::abs(p.left_sx - cx), dr = std::abs(p.right_sx - cx);
    // The marker brightens as its limit point nears the centre. A distance of 200 gives green 55,
    // and 255 gives green 0 but is still drawn. The width of -40 makes the left marker extend to
    // the left of its point.
    if (dl <= 255) q.push_back(rect(p.left_sx, 0, -40, H, 168, 160, 24, 0, 6, 3, (u32)(255 - dl) << 8, 0x2E, 4));
    if (dr <= 255) q.push_back(rect(p.right_sx, 0, 40, H, 168, 160, 24, 0, 6, 3, (u32)(255 - dr) << 8, 0x2E, 4));
    if (p.hit > 0) {
        // The flash is lowered before it is drawn, so the frame in which it reaches 0 still gets
        // its quad. From 64 at step 2 it becomes 60, and the shifts place 4 x 60 = 240 in the
        // second and third colour bytes.
        const s32 g = std::max(p.hit - 2 * p.step, 0);
        q.push_back(rect(cx - 40, cy - 40, 80, 80, 144, 132, 47, 47, 6, 2, (u32)(g << 18 | g << 10), 0x2E, 2));
    }
    for (u32 k = 0; k < 2; ++k)
        q.push_back(rect(W - 88 - 6 * (s32)k, cy + 13 + s, 6, 8, 20 * digit(p.reserve, k), 138, 20, 24, 15, 1, 0x208020,
                         0x2C, 1));
    // A selection outside 0 to 2 matches no row, so all three icons get the unselected colour.
    for (s32 k = 0; k < 3; ++k) {
        q.push_back(rect(W - 80, cy - 39 + 26 * k, 40, 16, 168, 136, 0, 47, 6, 2, 0x303030, 0x2E, 3));
        q.push_back(rect(W - 80, cy - 39 + 26 * k, 40, 24, 215, 150 + 24 * k, 40, 24, 7, 1,
                         p.selection == k ? 0x808080u : 0x005000u, 0x2E, 2));
    }
    // The panel gives way to either banner, except that message 6 leaves it on screen.
    if (p.level_banner <= 0 && (p.msg_banner <= 0 || p.msg_index == 6)) {
        // The bar is 2 pixels per energy unit, so 64 fills the 128-wide backing. The energy is
        // also added to the second colour byte: 40 gives width 80 and colour 0x1038C0.
        q.push_back(rect(cx - 64, cy + s + 53, 2 * p.energy, 4, 168, 136, 0, 47, 6, 1, 0x1010C0u + (u32)(p.energy << 8),
                         0x2E, 2));
        q.push_back(rect(cx - 64, cy + s + 50, 128, 10, 168, 136, 0, 47, 6, 2, 0x505050, 0x2E, 3));
        if (p.panel_flash > 0)
            q.push_back(rect(cx - 64, cy + s + 40, 128, 30, 168, 136, 0, 47, 6, 1, (u32)(p.panel_flash + 32), 0x2E, 2));
        // Scales the remaining quota to 128 pixels, so 14 of 15 gives 1792 / 15 = 119. Zero is
        // handled apart because a division by zero is undefined in C++, while the emulated
        // processor yields -1 here.
        const s32 bar = p.quota ? (p.quota_left << 7) / p.quota : -1;
        q.push_back(rect(cx - 64, cy + s - 57, bar, 4, 168, 136, 0, 47, 6, 1, 0x00C000, 0x2E, 2));
        q.push_back(rect(cx - 64, cy + s - 60, 128, 10, 168, 136, 0, 47, 6, 2, 0x505050, 0x2E, 3));
    }
    // Later tests override earlier ones, so the order sets the priority: firing, then glow or
    // shake, then player down on top.
    u32 frame = 0xA0A0A0;
    if (p.firing) frame = 0xB0B0B0;
    const s32 counter = p.shake > 0 ? p.shake - p.step : p.shake;  // as the shake section left it
    // The shake counter makes the frame flicker through bit 2 of its lowered value: 6 becomes 4
    // and sets the bit, 4 becomes 2 and does not. A counter left at -1 has the bit set too.
    if (p.glow > 0 || (counter & 4)) frame = 0xC0E0F0;
    if (p.down) frame = 0x001030;
    // The negative height makes this strip reach upward from the shaken top edge, and the next one
    // reaches down from the bottom edge. Together they cover the rows that the offset s uncovers.
    q.push_back(rect(0, s, W, -20, 0, 180, 0, 0, 6, 0, 0, 0x2C, 2));
    q.push_back(rect(0, H + s, W, 20, 0, 180, 0, 0, 6, 0, 0, 0x2C, 2));
    q.push_back(rect(0, s, 256, 240, 0, 0, 255, 239, 8, 1, frame, 0x2C, 2));
    q.push_back(rect(256, s, W - 256, 240, 0, 0, W - 255, 239, 9, 1, frame, 0x2C, 2));
    q.push_back(rect(cx, s + 8, 20, 20, 20 * p.lives, 138, 20, 24, 15, 1, 0x2080C0, 0x2C, 1));
    // Units come first at x 188 and each higher digit sits 10 pixels further left, so the eighth
    // is at 118. Leading zeros are drawn.
    for (u32 k = 0; k < 8; ++k)
        q.push_back(rect(188 - 10 * (s32)k, s + 40, 10, 12, 20 * digit(p.score, k), 138, 20, 24, 15, 1, 0x208020, 0x2C, 1));
    q.push_back(rect(190, H + s - 45, 50, 45, 0, 180, 0, 0, 6, 3, 0x40F040, 0x2E, 1));
    q.push_back(rect(190, H + s + p.frames % 45 - 45, 50, 1, 0, 180, 0, 0, 6, 3, 0x40F040, 0x2E, 1));
    const s32 h = p.heat;
    // The bar grows upward through its negative height. Heat 100 gives a low byte of 128 + 100 =
    // 228 and a second byte of 64 - 50 = 14, that is 0x0EE4.
    q.push_back(rect(70, H + s - 90, 10, -h, 168, 168, 0, -20, 6, 1, (u32)(h - ((h >> 1) << 8) + 0x4080), 0x2E, 2));
    for (const auto& d : p.dots)
        if (d[2]) q.push_back(rect(215 + d[0] / 100 - 1, H - 25 - d[1] / 200 - 1, 2, 2, 0, 180, 0, 0, 6, 3, 0x40F040, 0x2E, 1));
    const s32 theta = -p.roll;
    s32 px[4], py[4];
    for (s32 k = 0; k < 4; ++k) {
        const s32 a = theta + 512 + 1024 * k;
        // The dial's corners lie 64 pixels from the centre, a quarter turn apart. The right shift
        // rounds down, so opposite corners are not symmetric: 2896 gives +45 and -2896 gives -46.
        px[k] = cx + ((sine(a) << 6) >> 12);
        py[k] = cy + s + ((cosine(a) << 6) >> 12);
    }
    // The last two corners are swapped. The angles go round the circle, but the console draws four
    // points as two triangles sharing the middle pair, so the order must zigzag.
    q.push_back({{px[0], py[0], px[1], py[1], px[3], py[3], px[2], py[2]}, 0, 144, 95, 95, 7, 0, 0xFFFFFF, 0x2E, 2});
    const s32 r = W / 4;
    // The horizon turns with the roll but leaves out the shake offset s. Its second pair of points
    // is the first moved one row down, which makes a line one pixel high.
    const s32 ax = cx + ((sine(theta + 1024) * r) >> 12), ay = cy + ((cosine(theta + 1024) * r) >> 12);
    const s32 bx = cx + ((sine(theta + 3072) * r) >> 12), by = cy + ((cosine(theta + 3072) * r) >> 12);
    q.push_back({{ax, ay, bx, by, ax, ay + 1, bx, by + 1}, 0, 180, 0, 0, 6, 0, 0xFF, 0x2E, 2});
    for (s32 i = 0; i < 10; ++i) {
        const s32 a = 682 + 68 * i;
        // Each angle gives a right tick and then its reflection through the centre on the left.
        // Only the right one takes the shake offset. Rounding down also shifts the left side: at
        // angle 682 the inner ends are at 160 + 60 and 160 - 61.
        for (s32 side : {1, -1}) {
            const s32 t = side > 0 ? s : 0;
            const s32 x1 = cx + ((side * 70 * sine(a)) >> 12), y1 = cy + t + ((side * 70 * cosine(a)) >> 12);
            const s32 x2 = cx + ((side * 80 * sine(a)) >> 12), y2 = cy + t + ((side * 80 * cosine(a)) >> 12);
            q.push_back({{x1, y1, x2, y2, x1, y1 + 1, x2, y2 + 1}, 0, 180, 0, 0, 6, 0, 0xFFFF, 0x2E, 2});
        }
    }
    return q;
}

// Sets the game memory from a Scene, runs the pass with its callees stubbed, and turns the
// recorded calls back into Quads to hold against expected() for the same Scene.
class HudPass : public HudMachine {
protected:
    u32 rand_calls = 0;
    std::vector<s32> angles;  // sine angles, then cosine angles marked by +0x100000
    // Must run before any test changes memory or stubs of its own, since it resets the game and
    // installs the default ones. With real_helpers set, the four primitive routines run for real
    // instead of returning at once.
    void plant(const Scene& p, bool real_helpers = false) {
        fresh();
        poke16(kWidth, (u32)p.W);
        poke16(kHeight, (u32)p.H);
        poke32(kStep, (u32)p.step);
        poke16(kShakeCounter, (u32)p.shake);
        // A filler that is not a valid offset, so a test sees whether the pass stores the offset
        // even when it is 0.
        poke32(kShakeOffset, 0x5555);
        poke16(kEnergy, (u32)p.energy);
        for (u32 i = 0; i < 3; ++i) poke16(kPlayer + 2 * i, (u32)p.player[i]);
        poke32(kVblanks, (u32)p.vblanks);
        poke32(kFrames, (u32)p.frames);
        poke32(kAlarm, (u32)p.alarm);
        // Each effect word gets its own filler, which shows exactly which of the four the pass
        // writes.
        for (u32 i = 0; i < 4; ++i) poke32(kEffectWords + 4 * i, 0x77770000u + i);
        poke16(kHitFlash, (u32)p.hit);
        poke32(kReserve, (u32)p.reserve);
        poke32(kSelection, (u32)p.selection);
        poke32(kPanelFlash, (u32)p.panel_flash);
        poke32(kQuotaLeft, (u32)p.quota_left);
        poke32(kQuota, (u32)p.quota);
        poke32(kLevelBanner, (u32)p.level_banner);
        poke32(kMsgBanner, (u32)p.msg_banner);
        poke32(kMsgIndex, (u32)p.msg_index);
        poke16(kFiring, (u32)p.firing);
        poke16(kGlow, (u32)p.glow);
        poke16(kDown, (u32)p.down);
        poke32(kLivesCopy, (u32)p.lives);
        poke32(kScore, (u32)p.score);
        poke16(kHeat, (u32)p.heat);
        // All eight records are written. Those without a dot get flag 0 but coordinates that are
        // not zero, so a pass that ignored the flag would draw extra dots.
        for (u32 i = 0; i < 8; ++i) {
            const u32 r = kRecords + 64 * i;
            const bool have = i < p.dots.size();
            poke16(r + 0, have ? (u32)p.dots[i][0] : 0x111);
            poke16(r + 4, have ? (u32)p.dots[i][1] : 0x222);
            poke16(r + 36, have ? (u32)p.dots[i][2] : 0);
        }
        poke32(kCameraPtr, kCamera);
        poke16(kCamera + 52, (u32)p.roll);
        rand_calls = 0;
        angles.clear();
        // Copied out of the Scene because the stubs run later, in pass(). A caller may hand over a
        // temporary, as EveryBlockEndResumes does, and a captured reference to it would dangle by
        // then.
        const s32 rv = p.rand, lsx = p.left_sx, rsx = p.right_sx;
        play(kRand, [this, rv](GameMachine&) {
            ++rand_calls;
            ctx.gpr[2] = (u32)rv;
        });
        play(kSine, [this](GameMachine&) {
            angles.push_back((s32)ctx.gpr[4]);
            ctx.gpr[2] = (u32)sine((s32)ctx.gpr[4]);
        });
        play(kCosine, [this](GameMachine&) {
            // Adding 0x100000 lifts cosine angles clear of the sine angles used here, so one list
            // records both the angles and the order of the calls.
            angles.push_back((s32)ctx.gpr[4] + 0x100000);
            ctx.gpr[2] = (u32)cosine((s32)ctx.gpr[4]);
        });
        // The sign of the input point's x tells the left limit from the right one, so the stub can
        // answer with the planted screen x. The other output fields get junk values.
        play(kProject, [this, lsx, rsx](GameMachine&) {
            const u32 o = ctx.gpr[5];
            const s16 x = (s16)half(ctx.gpr[4]);
            poke16(o, (u32)(x < 0 ? lsx : rsx));
            poke16(o + 2, 0x4444);
            poke32(o + 4, 0x12345678u);
        });
        for (u32 f : {kSound, kEffect}) play(f, [](GameMachine&) {});
        for (u32 f : {kRect, kPoints, kTexRect, kLinkColour})
            if (real_helpers)
                let_run(f);
            else
                play(f, [](GameMachine&) {});
        for (u32 r = 16; r < 24; ++r) ctx.gpr[r] = 0x55550000u + r;
    }
    void pass() { go_at(kPass); }
    // Relies on the link call coming last for each element: it stores the gathered Quad and starts
    // an empty one. A skipped rectangle or texture call thus leaves blanks, not values from the
    // element before.
    std::vector<Quad> quads() const {
        std::vector<Quad> out;
        Quad q{};
        for (const GuestCall& c : calls) {
            if (c.callee == kRect) q.at = {(s32)c.a[0], (s32)c.a[1], (s32)c.a[2], (s32)c.a[3]};
            if (c.callee == kPoints)
                q.at = {(s32)c.a[0], (s32)c.a[1], (s32)c.a[2], (s32)c.a[3],
                        (s32)c.stack[0], (s32)c.stack[1], (s32)c.stack[2], (s32)c.stack[3]};
            if (c.callee == kTexRect) {
                q.u = (s32)c.a[0];
                q.v = (s32)c.a[1];
                q.tw = (s32)c.a[2];
                q.th = (s32)c.a[3];
            }
            if (c.callee == kLinkColour) {
                q.slot = c.a[0];
                q.mode = c.a[1];
                q.colour = c.a[2];
                q.code = c.a[3];
                q.depth = c.stack[0];
                out.push_back(q);
                q = Quad{};
            }
        }
        return out;
    }
    void expect_frame(const Scene& p) {
        const std::vector<Quad> want = expected(p), got = quads();
        // Comparing the text form makes a failed frame print its elements field by field.
        EXPECT_EQ(text(got), text(want));
    }
    void saved_kept() {
        for (u32 r = 16; r < 24; ++r) EXPECT_EQ(ctx.gpr[r], 0x55550000u + r) << "s" << r - 16;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    }
    std::string state() const {
        return state_text({kShakeOffset, kAlarm, kEffectWords, kEffectWords + 8, kEffectWords + 12, kPanelFlash},
                          {kShakeCounter, kHitFlash});
    }
};

// Takes every optional element at once: 46 fixed quads, 3 warning strips, 2 markers, the hit
// flash, 5 panel quads and 8 dots make 65. Several values sit on a limit, such as energy 16 and a
// right marker at distance 255.
Scene everything() {
    Scene p;
    p.energy = 16;
    p.vblanks = 5;
    p.frames = 8;
    p.alarm = 0;
    p.left_sx = 160 - 200;
    p.right_sx = 160 + 255;
    p.hit = 64;
    p.panel_flash = 60;
    p.shake = 12;
    p.rand = 3;
    p.dots = {{0, 0, 1}, {-150, 400, 1}, {2500, -200, 2}, {-2500, 4000, 1},
              {99, 199, 1}, {-99, -199, 1}, {1000, 1000, 1}, {30000, -30000, 1}};
    return p;
}

// The counterpart, just past the same limits: energy 17 and a left marker at distance 256. The
// level banner hides the panel, which leaves the 46 fixed quads.
Scene nothing_optional() {
    Scene p;
    p.energy = 17;
    p.left_sx = 160 - 256;
    p.right_sx = 160 + 300;
    p.hit = 0;
    p.level_banner = 100;
    p.dots = {{0, 0, 0}, {5, 5, 0}};
    return p;
}

TEST_F(HudPass, EveryElementOfAFrameFrom46To65Quads) {
    struct Case {
        const char* what;
        Scene p;
        size_t quads;
    };
    Scene wide = everything();
    wide.W = 368;
    wide.H = 216;
    wide.roll = 300;
    wide.firing = 1;
    wide.shake = 0;
    Scene odd = nothing_optional();
    odd.W = -7;  // negative halves truncate toward zero
    odd.H = 239;
    odd.left_sx = -3 - 256;
    odd.right_sx = -3 + 300;
    const Case cases[] = {
        {"everything drawn", everything(), 65},
        {"no warning, marker, flash, panel or dot", nothing_optional(), 46},
        {"wide display, rolled camera", wide, 65},
        {"odd and negative sizes", odd, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plant(c.p);
        pass();
        // The count is written out by hand per case, so it also guards against expected() and the
        // pass dropping the same element.
        EXPECT_EQ(quads().size(), c.quads);
        expect_frame(c.p);
        EXPECT_EQ((s32)ram32(kShakeOffset), shake_offset(c.p));
        saved_kept();
    }
}

TEST_F(HudPass, ScreenShake) {
    struct Case {
        s32 counter, step, rand, offset, after;
        u32 rands;
    };
    // The offset uses the counter before it is lowered, and the counter may end below zero: 1 at
    // step 2 becomes -1. A counter of 0 or less draws no random number and is not lowered further.
    const Case cases[] = {
        {0, 2, 7, 0, 0, 0},    {-3, 2, 7, 0, -3, 0},  {1, 2, 0, -1, -1, 1}, {1, 2, 3, -1, -1, 1},
        {1, 2, 4, 0, -1, 1},   {1, 2, 7, 0, -1, 1},   {12, 1, 5, 3, 11, 1}, {12, 1, 0x7FF8, -12, 11, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter * 1000 + c.rand);
        Scene p;
        p.shake = c.counter;
        p.step = c.step;
        p.rand = c.rand;
        plant(p);
        pass();
        EXPECT_EQ((s32)ram32(kShakeOffset), c.offset);
        EXPECT_EQ((s16)half(kShakeCounter), c.after);
        EXPECT_EQ(rand_calls, c.rands);
    }
    // The offset moves the dial and the right ticks; the horizon and the
    // left ticks stay.
    Scene still, shaken;
    shaken.shake = 4;
    shaken.rand = 7;
    plant(still);
    pass();
    const std::vector<Quad> a = quads();
    plant(shaken);
    pass();
    const std::vector<Quad> b = quads();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(ram32(kShakeOffset), 3u);
    // The last 22 quads are the dial, the horizon and 20 ticks, right before left. Counted from
    // the dial, 0 and the even places from 2 on move with the shake. Only the odd values of a quad
    // are y coordinates, and they move by (3 x 4) >> 2 = 3.
    const size_t dial = a.size() - 22;
    for (size_t i = dial; i < a.size(); ++i) {
        const bool moves = i == dial || (i > dial + 1 && (i - dial) % 2 == 0);
        for (size_t k = 0; k < a[i].at.size(); ++k)
            EXPECT_EQ(b[i].at[k] - a[i].at[k], (k % 2 == 1 && moves) ? 3 : 0) << "element " << i - dial << " value " << k;
    }
}

TEST_F(HudPass, LowEnergyWarningEffectsAndAlarm) {
    struct Case {
        const char* what;
        s32 energy, frames, alarm, step;
        u32 effects, sounds;
        s32 alarm_after;
    };
    // The cases fit effects on frames divisible by four. The alarm sounds when its timer is 0 or
    // less on entry and restarts at 60; otherwise the timer just loses the frame step, so 1 at
    // step 2 ends at -1 without a sound.
    const Case cases[] = {
        {"energy 16, frame 4, timer 0", 16, 4, 0, 2, 2, 1, 60},
        {"energy 16, frame 5, timer 1 at step 2", 16, 5, 1, 2, 0, 0, -1},
        {"energy 16, frame 3, timer -1", 16, 3, -1, 2, 0, 1, 60},
        {"energy -5, frame 0, timer 30", -5, 0, 30, 1, 2, 0, 29},
        {"energy 17 does nothing", 17, 4, 0, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene p;
        p.energy = c.energy;
        p.frames = c.frames;
        p.alarm = c.alarm;
        p.step = c.step;
        p.rand = 0x1237;  // & 31 = 23
        plant(p);
        pass();
        const bool warn = c.energy < 17;
        EXPECT_EQ(rand_calls, warn ? 1u : 0u);
        // The word is -20 less the random value's low five bits: -20 - 23 = -43.
        EXPECT_EQ(ram32(kEffectWords), warn ? (u32)-43 : 0x77770000u);
        EXPECT_EQ(ram32(kEffectWords + 8), warn ? 1u : 0x77770002u);
        EXPECT_EQ(ram32(kEffectWords + 12), warn ? 150u : 0x77770003u);
        EXPECT_EQ(ram32(kEffectWords + 4), 0x77770001u) << "the word between is not touched";
        EXPECT_EQ((s32)ram32(kAlarm), c.alarm_after);
        const std::vector<GuestCall> fx = calls_to(kEffect);
        ASSERT_EQ(fx.size(), c.effects);
        if (c.effects) {
            // The two effects stand 550 to either side of the player's x of 100, with y negated
            // and 150 added to z: -200 becomes 200 and 300 becomes 450.
            EXPECT_EQ(std::vector<u32>(fx[0].a, fx[0].a + 4), (std::vector<u32>{(u32)(100 - 550), 200, 450, 1}));
            EXPECT_EQ(fx[0].stack[0], 6u);
            EXPECT_EQ(fx[1].a[0], 650u);
            EXPECT_EQ(fx[1].a[3], 1u);
            EXPECT_EQ(fx[1].stack[0], 6u);
        }
        const std::vector<GuestCall> snd = calls_to(kSound);
        ASSERT_EQ(snd.size(), c.sounds);
        if (c.sounds) {
            EXPECT_EQ(snd[0].a[0], 10u);
            EXPECT_EQ(snd[0].a[1], 0xFFFFFFFFu);
            EXPECT_EQ(snd[0].a[2], 0u);
            EXPECT_EQ(snd[0].a[3], 0u);
        }
        expect_frame(p);
    }
}

TEST_F(HudPass, LimitPointsAndMarkers) {
    // The limit points handed to the projection, with z + 1000 wrapping at
    // 16 bits.
    Scene p;
    p.player[2] = 32000;
    plant(p);
    std::vector<std::vector<u32>> points;
    // Replaces the projection stub that plant() installed, so it has to come after plant().
    // Addresses are kept relative to the stack pointer, which pins down where the pass builds its
    // points and results.
    play(kProject, [&](GameMachine&) {
        const u32 a = ctx.gpr[4];
        points.push_back({ctx.gpr[4] - ctx.gpr[29], ctx.gpr[5] - ctx.gpr[29], half(a), half(a + 2), half(a + 4)});
        poke16(ctx.gpr[5], 0);
    });
    pass();
    EXPECT_EQ(points, (std::vector<std::vector<u32>>{{104, 120, (u16)-2500, (u16)-200, (u16)(33000 - 65536)},
                                                     {112, 136, 2500, (u16)-200, (u16)(33000 - 65536)}}));
    // Distance from the centre (160) to the green level.
    const s32 offsets[] = {0, 1, -255, 255, 256, -256, 1000};
    for (s32 d : offsets) {
        SCOPED_TRACE(d);
        Scene m;
        // The two points mirror each other, so both markers appear or neither does: 52 quads or
        // 50.
        m.left_sx = 160 + d;
        m.right_sx = 160 - d;
        plant(m);
        pass();
        expect_frame(m);
        EXPECT_EQ(quads().size(), std::abs(d) <= 255 ? 52u : 50u);
    }
}

TEST_F(HudPass, HitFlashFadesByTwiceTheFrameStep) {
    Scene p;
    p.hit = 64;
    plant(p);
    std::vector<u32> colours, stored;
    for (int i = 0; i < 3; ++i) {
        // Without this, quads()[0] would keep returning the first frame's flash. The flash is the
        // first quad here because this scene has no warning strips or markers before it.
        calls.clear();
        pass();
        colours.push_back(quads()[0].colour);
        stored.push_back(half(kHitFlash));
    }
    EXPECT_EQ(colours, (std::vector<u32>{60u << 18 | 60u << 10, 56u << 18 | 56u << 10, 52u << 18 | 52u << 10}));
    EXPECT_EQ(stored, (std::vector<u32>{60, 56, 52}));
    // 1 is stored as 0 and drawn once with colour 0, then nothing.
    p.hit = 1;
    plant(p);
    pass();
    expect_frame(p);
    EXPECT_EQ(half(kHitFlash), 0u);
    calls.clear();
    pass();
    EXPECT_EQ(quads().size(), 46u + 4u);
}

TEST_F(HudPass, EnergyPanelQuotaAndPanelFlash) {
    struct Case {
        const char* what;
        s32 level, msg, index, energy, quota_left, quota, flash;
        bool shown;
        s32 flash_after, energy_width, quota_width;
    };
    // A hidden panel also stops its flash from counting down: 10 stays 10 under message 5 but
    // falls to 6 under message 6.
    const Case cases[] = {
        {"energy 64 fills the backing", 0, 0, 0, 64, 15, 15, 0, true, 0, 128, 128},
        {"energy 0, quota 14 of 15 gives 119", 0, -5, 2, 0, 14, 15, 0, true, 0, 0, 119},
        {"panel flash 60 at step 2", 0, 0, 0, 30, 1, 27, 60, true, 56, 60, 4},
        {"message 6 keeps the panel", 0, 900, 6, 30, 3, 3, 10, true, 6, 60, 128},
        {"message 5 hides it and freezes the flash", 0, 900, 5, 30, 3, 3, 10, false, 10, 0, 0},
        {"level banner hides it", 1, 0, 6, 30, 3, 3, 10, false, 10, 0, 0},
        {"quota 0: the processor's quotient, drawing goes on", 0, 0, 0, 30, 5, 0, 0, true, 0, 60, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene p;
        p.level_banner = c.level;
        p.msg_banner = c.msg;
        p.msg_index = c.index;
        p.energy = c.energy;
        p.quota_left = c.quota_left;
        p.quota = c.quota;
        p.panel_flash = c.flash;
        plant(p);
        pass();
        expect_frame(p);
        EXPECT_EQ((s32)ram32(kPanelFlash), c.flash_after);
        // The bars: the energy bar 4 rows high at cy + 53, the quota bar at cy - 57.
        std::vector<s32> widths;
        for (const Quad& q : quads())
            if (q.at.size() == 4 && q.at[3] == 4 && (q.at[1] == 173 || q.at[1] == 63)) widths.push_back(q.at[2]);
        EXPECT_EQ(widths, c.shown ? (std::vector<s32>{c.energy_width, c.quota_width}) : std::vector<s32>{});
        if (c.flash == 60) {
            bool seen = false;
            for (const Quad& q : quads()) seen |= q.at.size() == 4 && q.at[3] == 30 && q.colour == 0x00005Cu;
            EXPECT_TRUE(seen) << "the panel flash in red 92";
        }
    }
}

TEST_F(HudPass, FrameColourDigitsAndIcons) {
    struct Case {
        const char* what;
        s32 firing, glow, shake, down, reserve, score, lives, selection;
    };
    const Case cases[] = {
        {"plain frame", 0, 0, 0, 0, 100, 987654321, 3, 0},
        {"firing", 1, 0, 0, 0, 7, 0, 9, 2},
        {"glow overrides firing", 1, 3, 0, 0, 42, 100000000, 0, 1},
        {"shake counter 6, lowered to 4: bit 2", 0, -1, 6, 0, 5, 99999999, 1, 3},
        {"shake counter 4, lowered to 2: no bit 2", 0, 0, 4, 0, 5, 12345678, 1, -1},
        {"player down wins", 1, 5, 6, 1, 99, -5, 2, 0},
        {"negative digits", 0, 0, 0, 0, -37, -123456789, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene p;
        p.firing = c.firing;
        p.glow = c.glow;
        p.shake = c.shake;
        // Random 4 gives an offset of 0, so the shake cases change only the frame colour and move
        // nothing.
        p.rand = 4;
        p.down = c.down;
        p.reserve = c.reserve;
        p.score = c.score;
        p.lives = c.lives;
        p.selection = c.selection;
        plant(p);
        pass();
        expect_frame(p);
    }
    // 987654321 shows 87654321: cells 20 x (1, 2, ..., 8) units first.
    Scene p;
    p.score = 987654321;
    plant(p);
    pass();
    std::vector<s32> us;
    for (const Quad& q : quads())
        if (q.slot == 15 && q.at[2] == 10) us.push_back(q.u / 20);
    EXPECT_EQ(us, (std::vector<s32>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(HudPass, TheDivisorTableIsCopiedOnEveryCall) {
    // A zero divisor in the table gives the processor's quotient (-1 for a
    // non-negative dividend) and the drawing goes on.
    Scene p;
    p.score = 1234;
    p.reserve = 37;
    plant(p);
    poke32(kDivisors + 4, 0);  // T[1]
    pass();
    std::vector<u32> us;
    for (const Quad& q : quads())
        if (q.slot == 15) us.push_back((u32)q.u);
    // reserve units 7, tens (37 mod 100) / 0; lives 3; score units 4, then
    // (1234 mod 100) / 0, (1234 mod 1000) / 100, ...
    EXPECT_EQ(us, (std::vector<u32>{140, (u32)-20, 60, 80, (u32)-20, 40, 20, 0, 0, 0, 0}));
    EXPECT_EQ(quads().size(), 46u + 4u);
    // Only the table word is put back, with no new plant(). The next frame comes out right only if
    // the pass reads the table again instead of keeping the earlier copy.
    poke32(kDivisors + 4, 10);
    calls.clear();
    pass();
    expect_frame(p);
}

TEST_F(HudPass, RadarScanLineHeatAndDots) {
    struct Case {
        s32 frames, heat;
    };
    // The frame counters sit around multiples of 45: 4095 is 91 x 45 and gives row 0, 4094 gives
    // row 44. Heat 127 brings the low colour byte to 255 without a carry, and heat -4 turns the
    // bar's height positive.
    const Case cases[] = {{0, 0}, {44, 100}, {45, 127}, {4095, -4}, {4094, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Scene p;
        p.frames = c.frames;
        p.heat = c.heat;
        p.shake = 8;
        p.rand = 6;
        p.dots = {{0, 0, 1}, {-150, 0, 1}, {150, -250, 0}, {-2500, 199, 1}, {2500, 200, 1}, {0, -32768, 1},
                  {32767, 0, -1}, {7, 7, 0}};
        plant(p);
        pass();
        expect_frame(p);
    }
    // The scan line on the box's top row at frame counters 4095 and 0, on
    // its bottom row at 44.
    for (const auto& [frames, row] : {std::pair<s32, s32>{4095, 195}, {0, 195}, {44, 239}, {45, 195}}) {
        Scene p;
        p.frames = frames;
        plant(p);
        pass();
        bool seen = false;
        for (const Quad& q : quads())
            if (q.at.size() == 4 && q.at[0] == 190 && q.at[3] == 1) seen = q.at[1] == row;
        EXPECT_TRUE(seen) << frames;
    }
    // The worked values: heat 0 and 100, the dot of (0, 0) and of x -150.
    Scene p;
    p.heat = 100;
    p.dots = {{0, 0, 1}, {-150, 0, 1}};
    plant(p);
    pass();
    const std::vector<Quad> q = quads();
    bool heat = false;
    for (const Quad& e : q)
        if (e.v == 168) heat = e.colour == 0x000EE4u && e.at[3] == -100;
    EXPECT_TRUE(heat);
    p.heat = 0;
    plant(p);
    pass();
    heat = false;
    for (const Quad& e : quads())
        if (e.v == 168) heat = e.colour == 0x004080u && e.at[3] == 0;
    EXPECT_TRUE(heat) << "heat 0: height 0, colour 0x004080";
    // The dots come right before the dial, which is 22nd from the end, so two dots are at 24 and
    // 23 from the end.
    EXPECT_EQ(q[q.size() - 24].at, (std::vector<s32>{214, 240 - 26, 2, 2}));
    EXPECT_EQ(q[q.size() - 23].at, (std::vector<s32>{213, 240 - 26, 2, 2}));
}

TEST_F(HudPass, RollDialHorizonAndBankScale) {
    // Roll 0: the horizon from (cx + W/4, cy) to (cx - W/4, cy); roll 1024
    // makes it vertical. The calls go sine, cosine per point.
    const std::pair<s32, std::vector<s32>> cases[] = {
        {0, {240, 120, 80, 120, 240, 121, 80, 121}},
        {1024, {160, 200, 160, 40, 160, 201, 160, 41}},
    };
    for (const auto& [roll, horizon] : cases) {
        SCOPED_TRACE(roll);
        Scene p;
        p.roll = roll;
        plant(p);
        pass();
        expect_frame(p);
        const std::vector<Quad> q = quads();
        EXPECT_EQ(q[q.size() - 21].at, horizon);
        std::vector<s32> want;
        for (s32 k = 0; k < 4; ++k) want.insert(want.end(), {512 + 1024 * k - roll, 0x100000 + 512 + 1024 * k - roll});
        // The dial and horizon angles have the roll subtracted, while the tick angles below do
        // not. Each tick angle is looked up four times, for two ends on two sides.
        for (s32 a : {1024, 3072}) want.insert(want.end(), {a - roll, 0x100000 + a - roll});
        for (s32 i = 0; i < 10; ++i)
            for (int t = 0; t < 4; ++t) want.insert(want.end(), {682 + 68 * i, 0x100000 + 682 + 68 * i});
        EXPECT_EQ(angles, want);
    }
    // Roll 0: vertex 0 of the dial at angle 512 (below right), arithmetic
    // shifts taking negative offsets toward minus infinity.
    Scene p;
    plant(p);
    pass();
    const std::vector<Quad> q = quads();
    EXPECT_EQ(q[q.size() - 22].at, (std::vector<s32>{205, 165, 205, 74, 114, 165, 114, 74}));
}

TEST_F(HudPass, AFullPacketAreaLinksNothingYetUpdatesEveryStateWord) {
    // The real primitive helpers with the packet pointer at the limit.
    constexpr u32 kPacketPtr = 0x1F800060u, kPacketLimit = 0x1F800064u, kOtEnd = 0x1F8000B0u, kOtLength = 0x1F8000B4u;
    constexpr u32 kPackets = 0x80120000u, kOt = 0x80110000u;
    Scene p = everything();
    plant(p, true);
    ctx.write32(kPacketPtr, kPackets);
    // The limit equals the packet pointer, so there is no room for even one packet. These writes
    // follow plant() because its reset comes first.
    ctx.write32(kPacketLimit, kPackets);
    ctx.write32(kOtEnd, kOt + 4 * 16);
    ctx.write16(kOtLength, 16);
    // Every table entry gets the same known value, so a single linked packet would show as a
    // changed entry.
    for (u32 i = 0; i <= 16; ++i) poke32(kOt + 4 * i, 0x00FFFFFFu);
    pass();
    EXPECT_EQ(ctx.read32(kPacketPtr), kPackets);
    for (u32 i = 0; i <= 16; ++i) EXPECT_EQ(ram32(kOt + 4 * i), 0x00FFFFFFu) << i;
    EXPECT_EQ(calls_to(kLinkColour).size(), 65u);
    // Every element was still written into the one packet: the last, a left
    // bank tick, yellow and semi-transparent.
    EXPECT_EQ(ram32(kPackets + 4), 0x2E00FFFFu);
    // The drawing helpers' lack of room must not reach the game state: the counter goes from 12 to
    // 10, the offset is (-1 x 12) >> 2 = -3, and both flashes lose 4.
    EXPECT_EQ((s16)half(kShakeCounter), 10);
    EXPECT_EQ((s32)ram32(kShakeOffset), -3);
    EXPECT_EQ(ram32(kAlarm), 60u);
    EXPECT_EQ(ram32(kEffectWords), (u32)-23);
    EXPECT_EQ(half(kHitFlash), 60u);
    EXPECT_EQ(ram32(kPanelFlash), 56u);
    // With room the same frame links 65 quads of 52 bytes.
    plant(p, true);
    ctx.write32(kPacketPtr, kPackets);
    // Room for exactly 65 packets: the last one may end right at the limit.
    ctx.write32(kPacketLimit, kPackets + 65 * 52);
    ctx.write32(kOtEnd, kOt + 4 * 16);
    ctx.write16(kOtLength, 16);
    pass();
    EXPECT_EQ(ctx.read32(kPacketPtr), kPackets + 65 * 52);
    // Packets 0 to 2 are the warning strips and 3 and 4 the markers. A new packet goes to the head
    // of its depth's chain, so the entry at depth 4 points to packet 4.
    EXPECT_EQ(ram32(kOt + 64 - 4 * 4) & 0x00FFFFFFu, (kPackets + 4 * 52) & 0x00FFFFFFu) << "the two markers at depth 4";
}

TEST_F(HudPass, EveryBlockEndResumes) {
    // The full scene is used because it runs through the optional sections as well; the Scene is
    // built anew for each planting, so no run inherits changed state.
    every_block_end("everything drawn", [&] { plant(everything()); }, [&] { pass(); }, [&] { return state(); });
}

}  // namespace
}  // namespace game_test
