// The sound manager's volumes, start-up, set-up, voice refresh, effect
// requests and silencing run through the dispatcher over the stand-in text,
// the SPU library and the CD attenuation played and recorded (the records
// they are handed copied at the call), memset run; every case also left at
// every block end.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// Sets the guest's volume settings, scales and voice counters, runs a sound manager routine and
// checks the calls it makes to the SPU and CD routines. fresh() replaces those callees with
// recorders that append to log, go() starts a routine, and of(), attenuation(), h() and w() pick
// calls and record fields out of log. Records are copied at the moment of the call, because the
// guest can refill the same record for the next voice. Settings and counters live in guest memory
// and carry over between go() calls, so the order of requests in a test matters.
constexpr u32 kCdVolume = 0x80013EFCu, kSoundVolume = 0x80013F84u, kSetUp = 0x80013CF8u, kRefresh = 0x8001404Cu,
              kStartUp = 0x80014558u, kRequest = 0x800141B0u, kLowRequest = 0x80014330u, kSilence = 0x800145D4u;
constexpr u32 kMemset = 0x8002785Cu, kAttenuation = 0x800321C8u, kReset = 0x80033968u, kAllocInit = 0x80034678u,
              kCommon = 0x80036CD8u, kFlush = 0x80034D28u, kReverbAttr = 0x80035478u, kDepth = 0x80035E78u,
              kReserve = 0x80035E28u, kSwitch = 0x80035278u, kFill = 0x80014528u, kClear = 0x80035F58u,
              kVoiceAttr = 0x800364B8u, kReverbBits = 0x80035EF8u, kKey = 0x80036108u;
// The settings and scales are signed 16-bit values, written with poke16 and read with half; the
// two counters are full words. A counter holds the voice used last, so its rest value of 5 or 0
// makes the next automatic voice 6 or 1.
constexpr u32 kGp = 0x8007B888u, kSoundSetting = kGp + 0x124, kCdSetting = kGp + 0x134, kEffectSetting = kGp + 0xB6,
              kEffectScale = kGp + 0x16C, kCdScale = kGp + 0x172, kEffectCounter = kGp + 0x108,
              kLowCounter = kGp + 0x11C;
constexpr u32 kTable = 0x8007FAB8u, kCommonRec = 0x8008B418u, kReverbRec = 0x8008B440u, kVoiceRec = 0x8008B458u;

class SoundManager : public GameMachine {
protected:
    // One played call: callee, a0-a1 and a copy of the bytes a0 named.
    struct Call {
        // rec stays empty for callees whose a0 is a plain value and not the address of a record.
        u32 callee, a0, a1;
        std::vector<u8> rec;
    };
    std::vector<Call> log;

    // Begins a new scenario, so settings, scales, counters and table words have to be poked after
    // it.
    void fresh() {
        reset_game();
        log.clear();
        // bytes is the length of the record at a0. With 0 nothing is read from guest memory, which
        // matters for callees that take a number there, such as the key call with a0 = 0.
        auto keep = [this](u32 callee, u32 bytes) {
            play(callee, [this, callee, bytes](GameMachine&) {
                log.push_back({callee, ctx.gpr[4], ctx.gpr[5], bytes ? bytes_at(ctx.gpr[4], bytes) : std::vector<u8>{}});
                // The attenuation call answers 1 and the others 0, so a test can tell that a
                // volume routine hands back the result of the CD call.
                ctx.gpr[2] = callee == kAttenuation ? 1 : 0;
            });
        };
        keep(kAttenuation, 4);
        keep(kCommon, 40);
        keep(kReverbAttr, 20);
        keep(kDepth, 20);
        keep(kVoiceAttr, 64);
        for (u32 f : {kReset, kAllocInit, kFlush, kReserve, kSwitch, kClear, kReverbBits, kKey}) keep(f, 0);
        let_run(kMemset);
        // Runs for real, so the flush, clear and flush it makes appear in log and can be checked
        // in order.
        let_run(kFill);
        // Runs for real because the sound volume routine ends by applying the CD volume, which
        // must then reach the recorded attenuation call.
        let_run(kCdVolume);
    }
    u32 go(u32 entry, std::vector<u32> args = {}) {
        ctx.gpr[28] = kGp;
        return run(entry, std::move(args));
    }
    // Keeps the low 16 bits, low byte first: -5 is stored as FB FF.
    void poke16(u32 a, u32 v) { put_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    // The cast back to s16 restores the sign, so FB FF reads as -5 and not 65531.
    s16 half(u32 a) const { return (s16)(ram8(a) | ram8(a + 1) << 8); }
    // Same reading as half, but from a copied record. off is a byte offset, and off + 1 must lie
    // inside the copy.
    static s16 h(const std::vector<u8>& r, u32 off) { return (s16)(r[off] | r[off + 1] << 8); }
    // The top byte is made unsigned before the shift, so a value with bit 31 set, such as
    // 0x80012380, is not shifted into the sign of an int.
    static u32 w(const std::vector<u8>& r, u32 off) { return r[off] | r[off + 1] << 8 | r[off + 2] << 16 | (u32)r[off + 3] << 24; }
    std::vector<Call> of(u32 callee) const {
        std::vector<Call> out;
        for (const Call& c : log)
            if (c.callee == callee) out.push_back(c);
        return out;
    }
    // The calls as "callee(a0,a1)" with the records they were given.
    std::string trace() const {
        std::ostringstream s;
        s << std::hex;
        for (const Call& c : log) {
            s << c.callee << "(" << c.a0 << "," << c.a1;
            // The cast prints the byte as a number; a u8 would go to the stream as a character.
            for (u8 b : c.rec) s << "," << (int)b;
            s << ") ";
        }
        return s.str();
    }
    // The attenuation bytes of the last CD volume call.
    std::vector<u8> attenuation() const {
        const std::vector<Call> a = of(kAttenuation);
        // Without a CD call the result is empty, so a comparison fails instead of reading a
        // missing element.
        return a.empty() ? std::vector<u8>{} : a.back().rec;
    }
};

// The setting is clamped to 0..100 and written back. The level is setting * scale / 100, then
// divided by 128, both truncated: 50 * 16383 / 100 is 8191, and 8191 / 128 is 63.
TEST_F(SoundManager, CdVolume) {
    const struct {
        s32 setting;
        s32 scale;
        s32 stored;
        u8 v;
    } cases[] = {{-5, 16383, 0, 0}, {250, 16383, 100, 127}, {100, 16383, 100, 127}, {50, 16383, 50, 63},
                 {100, 0, 100, 0}, {1, 16383, 1, 1}, {100, 8192, 100, 64}};
    for (const auto& c : cases) {
        fresh();
        poke16(kCdSetting, (u32)c.setting);
        poke16(kCdScale, (u32)c.scale);
        EXPECT_EQ(go(kCdVolume), 1u);
        EXPECT_EQ(half(kCdSetting), c.stored) << c.setting;
        EXPECT_EQ(attenuation(), (std::vector<u8>{c.v, 0, c.v, 0})) << c.setting << " " << c.scale;
    }
}

// The volume is the clamped setting * 16383 / 100, truncated: 1 gives 163, 50 gives 8191 and 100
// the full 0x3FFF.
TEST_F(SoundManager, SoundVolume) {
    const struct {
        s32 setting, stored, volume;
    } cases[] = {{100, 100, 0x3FFF}, {0, 0, 0}, {50, 50, 8191}, {1, 1, 163}, {-3, 0, 0}, {140, 100, 0x3FFF}};
    for (const auto& c : cases) {
        fresh();
        // Filler in the record shows that the routine clears it first: all bytes outside the mask
        // and the two volumes are expected to be 0.
        put_bytes(kCommonRec, std::vector<u8>(40, 0xEE));
        poke16(kSoundSetting, (u32)c.setting);
        // A full CD setting and scale give the fixed level 127 below, whatever sound setting the
        // case uses.
        poke16(kCdSetting, 100);
        poke16(kCdScale, 16383);
        EXPECT_EQ(go(kSoundVolume), 1u) << "the CD volume routine's result";
        EXPECT_EQ(half(kSoundSetting), c.stored);
        ASSERT_EQ(log.size(), 3u) << trace();
        EXPECT_EQ(log[0].callee, kCommon);
        EXPECT_EQ(log[0].a0, kCommonRec);
        std::vector<u8> want(40, 0);
        want[0] = 0xF;
        for (u32 off : {4u, 6u}) want[off] = (u8)c.volume, want[off + 1] = (u8)(c.volume >> 8);
        EXPECT_EQ(log[0].rec, want) << c.setting;
        EXPECT_EQ(log[1].callee, kFlush);
        EXPECT_EQ(log[1].a0, 0u);
        EXPECT_EQ(log[2].callee, kAttenuation) << "the CD volume applied again";
        EXPECT_EQ(attenuation(), (std::vector<u8>{127, 0, 127, 0}));
    }
}

// The effect scale is effect * 16383 / 150 and the CD scale is cd * 16383 / 100, truncated. For 80
// and 100 that gives 8737 and 16383. The voices start at half the effect scale, here 4368.
TEST_F(SoundManager, StartUpScalesAndSetUp) {
    const struct {
        s32 effect, cd;
        s16 effect_scale, cd_scale, voice_volume;
    } cases[] = {{80, 100, 8737, 16383, 4368}, {0, 0, 0, 0, 0}, {150, 100, 16383, 16383, 8191}, {100, 50, 10922, 8191, 5461}};
    for (const auto& c : cases) {
        fresh();
        for (u32 a = kTable; a < kTable + 0x400; a += 4) poke32(a, 0x80001234u);
        // The last two arguments are keep and reverb, in the opposite order to kSetUp, which takes
        // reverb first and then keep.
        go(kStartUp, {(u32)c.effect, (u32)c.cd, 0, 0});
        EXPECT_EQ(half(kSoundSetting), 100);
        EXPECT_EQ(half(kEffectScale), c.effect_scale) << c.effect;
        EXPECT_EQ(half(kCdScale), c.cd_scale) << c.cd;
        const std::vector<Call> voices = of(kVoiceAttr);
        ASSERT_EQ(voices.size(), 24u);
        for (u32 v = 0; v < 24; ++v) {
            EXPECT_EQ(w(voices[v].rec, 0), 1u << v);
            EXPECT_EQ(w(voices[v].rec, 4), 0xFu);
            EXPECT_EQ(h(voices[v].rec, 8), c.voice_volume);
            EXPECT_EQ(h(voices[v].rec, 10), c.voice_volume);
            EXPECT_EQ(h(voices[v].rec, 12), 0);
            EXPECT_EQ(h(voices[v].rec, 14), 0);
        }
        for (u32 a = kTable; a < kTable + 0x400; a += 4) ASSERT_EQ(ram32(a), 0u) << std::hex << a;
    }
}

// Compares the whole sequence of callees as text, so a call that is added, dropped or moved fails
// even when its arguments are right. The two cases take opposite sides of both flags.
TEST_F(SoundManager, SetUpOrder) {
    const struct {
        const char* what;
        u32 reverb, keep;
        s16 scale;
    } cases[] = {{"reverb, table handed over", 1, 0, 10923}, {"no reverb, kept", 0, 1, -5}};
    for (const auto& c : cases) {
        fresh();
        for (u32 a = kTable; a < kTable + 0x400; a += 4) poke32(a, 0x1234u);
        poke16(kEffectScale, (u32)c.scale);
        poke16(kCdSetting, 100);
        poke16(kCdScale, 16383);
        poke32(kEffectCounter, 17);
        poke32(kLowCounter, 2);
        go(kSetUp, {c.reverb, c.keep});
        std::ostringstream s;
        s << std::hex;
        for (const Call& x : log) s << x.callee << " ";
        std::ostringstream want;
        want << std::hex << kReset << " ";
        if (!c.keep) want << kAllocInit << " ";
        want << kCommon << " ";
        if (c.reverb)  // type, depth, work area marked, reverb on, then the fill (flush, clear, flush)
            want << kReverbAttr << " " << kDepth << " " << kReserve << " " << kSwitch << " " << kFlush << " " << kClear
                 << " " << kFlush << " ";
        // The three calls alternate per voice: attributes, reverb bit, key off. Grouping them by
        // kind would change the text.
        for (u32 v = 0; v < 24; ++v) want << kVoiceAttr << " " << kReverbBits << " " << kKey << " ";
        want << kAttenuation << " " << kFlush << " ";
        EXPECT_EQ(s.str(), want.str()) << c.what;
        if (!c.keep) {
            const Call a = of(kAllocInit)[0];
            EXPECT_EQ(a.a0, 128u);
            EXPECT_EQ(a.a1, 0x8008B498u);
            for (u32 x = kTable; x < kTable + 0x400; x += 4) ASSERT_EQ(ram32(x), 0u);
        } else {
            for (u32 x = kTable; x < kTable + 0x400; x += 4) ASSERT_EQ(ram32(x), 0x1234u) << "the keep flag leaves the table";
        }
        std::vector<u8> common(40, 0);
        common[0] = 0xF;
        // 0x3FFF with its low byte first, at offsets 4 and 6: the full volume on both sides.
        common[4] = common[6] = 0xFF;
        common[5] = common[7] = 0x3F;
        EXPECT_EQ(of(kCommon)[0].rec, common);
        if (c.reverb) {
            const std::vector<u8> rev = of(kReverbAttr)[0].rec;
            EXPECT_EQ(w(rev, 0), 0x1Fu);
            EXPECT_EQ(w(rev, 4), 0x105u);
            EXPECT_EQ(h(rev, 8), 0x7000);
            EXPECT_EQ(h(rev, 10), 0x7000);
            EXPECT_EQ(w(rev, 12), 0x7FFFu);
            EXPECT_EQ(w(rev, 16), 0x3FFFu);
            EXPECT_EQ(of(kDepth)[0].a0, kReverbRec);
            EXPECT_EQ(of(kReserve)[0].a0, 1u);
            EXPECT_EQ(of(kSwitch)[0].a0, 1u);
            EXPECT_EQ(of(kClear)[0].a0, 5u);
        }
        const std::vector<Call> bits = of(kReverbBits), keys = of(kKey);
        for (u32 v = 0; v < 24; ++v) {
            EXPECT_EQ(bits[v].a0, c.reverb);
            EXPECT_EQ(bits[v].a1, 1u << v);
            EXPECT_EQ(keys[v].a0, 0u) << "key off";
            EXPECT_EQ(keys[v].a1, 1u << v);
            // The scale is halved towards zero: -5 gives -2, where an arithmetic shift would give
            // -3. 10923 gives 5461.
            EXPECT_EQ(h(of(kVoiceAttr)[v].rec, 8), c.scale == -5 ? -2 : 5461);
        }
        // The counters were set to 17 and 2 above, so 5 and 0 prove a reset in both cases, with
        // the keep flag too.
        EXPECT_EQ(ram32(kEffectCounter), 5u);
        EXPECT_EQ(ram32(kLowCounter), 0u);
        EXPECT_EQ(log.back().a0, 0u) << "flush all";
    }
}

TEST_F(SoundManager, VoiceRefresh) {
    for (u32 reverb : {0u, 1u}) {
        fresh();
        poke16(kEffectSetting, 100);
        poke16(kEffectScale, 10922);
        poke32(kEffectCounter, 9);
        go(kRefresh, {reverb});
        const std::vector<Call> voices = of(kVoiceAttr), bits = of(kReverbBits);
        ASSERT_EQ(voices.size(), 24u);
        for (u32 v = 0; v < 24; ++v) {
            EXPECT_EQ(w(voices[v].rec, 0), 1u << v);
            EXPECT_EQ(w(voices[v].rec, 4), 3u) << "volumes only";
            // 7281 is 100 * 10922 / 150, truncated. It differs from the 5461 that a centred
            // request gets from the same setting and scale.
            EXPECT_EQ(h(voices[v].rec, 8), 7281);
            EXPECT_EQ(h(voices[v].rec, 10), 7281);
            EXPECT_EQ(bits[v].a0, reverb);
        }
        EXPECT_TRUE(of(kKey).empty()) << "voices are not keyed off";
        // The flag is 0 or 1 and so doubles as the expected number of calls.
        EXPECT_EQ(of(kReverbAttr).size(), reverb) << "reverb attributes only with reverb";
        // The switch call is made in both cases and carries the flag, so a refresh without reverb
        // turns it off explicitly.
        ASSERT_EQ(of(kSwitch).size(), 1u);
        EXPECT_EQ(of(kSwitch)[0].a0, reverb);
        EXPECT_EQ(of(kReserve).size(), reverb);
        EXPECT_EQ(log.back().callee, kFlush);
        EXPECT_EQ(ram32(kEffectCounter), 9u) << "no counter changes";
    }
}

TEST_F(SoundManager, EffectRequests) {
    fresh();
    poke16(kEffectSetting, 100);
    poke16(kEffectScale, 10922);
    poke32(kEffectCounter, 5);
    poke32(kLowCounter, 0);
    poke32(kTable + 4 * 10, 0x00012340u);
    poke32(kTable + 4 * 11, 0x80012380u);
    // Sends one request and gives the voice it chose, or -1 if no attributes were set. The voice
    // mask has a single bit, so counting its trailing zeros yields the number: 0x40 is voice 6.
    // log is emptied first and afterwards holds this one request.
    auto voice_of = [&](u32 entry, u32 id, u32 voice) {
        log.clear();
        go(entry, {id, voice, 0, 0});
        const std::vector<Call> v = of(kVoiceAttr);
        if (v.empty()) return -1;
        return (int)__builtin_ctz(w(v[0].rec, 0));
    };
    std::vector<int> seen, want;
    // 0xFFFFFFFF as the voice asks for an automatic choice. Nineteen requests use the 17 voices 6
    // to 22, wrap to 5 and reach 6 again, which leaves the counter at 6.
    for (u32 i = 0; i < 19; ++i) seen.push_back(voice_of(kRequest, 10, 0xFFFFFFFFu));
    for (int v = 6; v <= 22; ++v) want.push_back(v);
    want.insert(want.end(), {5, 6});
    EXPECT_EQ(seen, want) << "effect voices 6..22, then 5";
    seen.clear();
    // The low requests have a counter of their own, which wraps after voice 3 to voice 0.
    for (u32 i = 0; i < 5; ++i) seen.push_back(voice_of(kLowRequest, 11, 0xFFu));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1})) << "low voices, 255 counting as automatic";
    // Saved so that the checks below can show that requests without a sound and requests for a
    // stated voice do not use up a turn.
    const u32 effect = ram32(kEffectCounter), low = ram32(kLowCounter);
    EXPECT_EQ(voice_of(kRequest, 12, 0xFFFFFFFFu), -1) << "no sound for id 12";
    EXPECT_TRUE(log.empty()) << "nothing called";
    EXPECT_EQ(voice_of(kLowRequest, 200, 0xFFFFFFFFu), -1);
    EXPECT_EQ(ram32(kEffectCounter), effect);
    EXPECT_EQ(ram32(kLowCounter), low);
    EXPECT_EQ(voice_of(kRequest, 10, 4), 4) << "explicit voice";
    EXPECT_EQ(voice_of(kRequest, 10, 23), 23);
    EXPECT_EQ(ram32(kEffectCounter), effect) << "explicit voices leave the counter";
    // The counter still stood at 6 from the nineteenth request, so the turn goes on with 7, and
    // the request after this one gets voice 8.
    EXPECT_EQ(voice_of(kRequest, 10, 0xFFFFFFFFu), 7);

    // The record, the key on and the flush of one request.
    log.clear();
    go(kRequest, {11, 0xFFFFFFFFu, 0x7F, 0});
    ASSERT_EQ(log.size(), 3u) << trace();
    const std::vector<u8> r = log[0].rec;
    EXPECT_EQ(w(r, 0), 1u << 8);
    EXPECT_EQ(w(r, 4), 0x93u);
    // The third argument is added to a base of 0x44E: 0x44E + 0x7F is 0x4CD. The request at the
    // end of this test passes 0 and gets the base itself.
    EXPECT_EQ((u16)h(r, 0x14), 0x4CDu);
    EXPECT_EQ(w(r, 0x1C), 0x80012380u) << "the table word as it stands";
    EXPECT_EQ(h(r, 8), 5461);
    EXPECT_EQ(h(r, 10), 5461);
    EXPECT_EQ(log[1].callee, kKey);
    EXPECT_EQ(log[1].a0, 1u);
    EXPECT_EQ(log[1].a1, 1u << 8);
    EXPECT_EQ(log[2].callee, kFlush);
    log.clear();
    go(kRequest, {10, 3, 0, 0});
    EXPECT_EQ((u16)h(of(kVoiceAttr)[0].rec, 0x14), 0x44Eu);
}

// The right share is (pan + 100) / 2 percent, truncated, and the left share is the rest up to 100.
// Pan -1 gives 49 and 51, so 10922 becomes 5351 and 5570. Pan 1 gives 50 and 50, the same as the
// centre.
TEST_F(SoundManager, PanAndVolume) {
    const struct {
        s32 pan;
        s16 setting;
        s16 scale;
        s16 left, right;
    } cases[] = {
        {0, 100, 10922, 5461, 5461},   {-100, 100, 10922, 10922, 0}, {100, 100, 10922, 0, 10922},
        {-1, 100, 10922, 5570, 5351},  {1, 100, 10922, 5461, 5461},  {0, 0, 10922, 0, 0},
        {0, 100, 16383, 8191, 8191},
    };
    for (const auto& c : cases) {
        fresh();
        poke16(kEffectSetting, (u32)c.setting);
        poke16(kEffectScale, (u32)c.scale);
        poke32(kTable + 4 * 3, 0x1000u);
        go(kRequest, {3, 2, 0, (u32)c.pan});
        const std::vector<u8> r = of(kVoiceAttr)[0].rec;
        EXPECT_EQ(h(r, 8), c.left) << "pan " << c.pan;
        EXPECT_EQ(h(r, 10), c.right) << "pan " << c.pan;
    }
}

TEST_F(SoundManager, SilenceAll) {
    fresh();
    // Fills the shared voice record beforehand; the byte at 0x14 still being 0x77 shows that
    // silencing sets the mask and volume fields and leaves the rest as found.
    put_bytes(kVoiceRec, std::vector<u8>(64, 0x77));
    poke32(kEffectCounter, 12);
    poke32(kLowCounter, 3);
    go(kSilence);
    const std::vector<Call> voices = of(kVoiceAttr), bits = of(kReverbBits), keys = of(kKey);
    ASSERT_EQ(voices.size(), 24u);
    for (u32 v = 0; v < 24; ++v) {
        EXPECT_EQ(w(voices[v].rec, 0), 1u << v);
        EXPECT_EQ(w(voices[v].rec, 4), 0xFu);
        for (u32 off : {8u, 10u, 12u, 14u}) EXPECT_EQ(h(voices[v].rec, off), 0) << v << " " << off;
        EXPECT_EQ(voices[v].rec[0x14], 0x77) << "no clear of the record";
        EXPECT_EQ(bits[v].a0, 0u);
        EXPECT_EQ(bits[v].a1, 1u << v);
        EXPECT_EQ(keys[v].a0, 0u);
        EXPECT_EQ(keys[v].a1, 1u << v);
    }
    EXPECT_EQ(ram32(kEffectCounter), 5u);
    EXPECT_EQ(ram32(kLowCounter), 0u);
    EXPECT_EQ(log.back().callee, kFlush);
    poke32(kTable + 4 * 10, 0x2000u);
    // Without this, element 0 below would be the silencing call for voice 0 and not the new
    // request.
    log.clear();
    go(kRequest, {10, 0xFFFFFFFFu, 0, 0});
    EXPECT_EQ(w(of(kVoiceAttr)[0].rec, 0), 1u << 6) << "the next request on voice 6";
}

// The cases cover both values of the reverb and keep flags, automatic and explicit voices, and an
// id without a sound, so that the block ends on these different paths are reached.
TEST_F(SoundManager, EveryBlockEndResumes) {
    const struct {
        const char* what;
        u32 entry;
        std::vector<u32> args;
    } cases[] = {
        {"CD volume", kCdVolume, {}},         {"sound volume", kSoundVolume, {}},
        {"start-up with reverb", kStartUp, {80, 100, 0, 1}}, {"start-up kept", kStartUp, {80, 100, 1, 0}},
        {"refresh with reverb", kRefresh, {1}}, {"refresh", kRefresh, {0}},
        {"request", kRequest, {10, 0xFFFFFFFFu, 5, 30}}, {"request explicit", kRequest, {10, 9, 5, 30}},
        {"low request", kLowRequest, {10, 0xFFFFFFFFu, 5, 0xFFFFFFC0u}}, {"request without sound", kRequest, {99, 1, 0, 0}},
        {"silence", kSilence, {}},
    };
    for (const auto& c : cases) {
        auto setup = [&] {
            fresh();
            // 140 and 0xFFF0, which is -16, lie outside 0..100 on either side, so both clamps are
            // taken.
            poke16(kSoundSetting, 140);
            poke16(kCdSetting, 0xFFF0);
            poke16(kCdScale, 16383);
            poke16(kEffectSetting, 90);
            poke16(kEffectScale, 10922);
            // Both counters stand at their last voice, so the next automatic request has to wrap,
            // to voice 5 and to voice 0.
            poke32(kEffectCounter, 22);
            poke32(kLowCounter, 3);
            // Byte offset 40 is the word of id 10, the one the request cases ask for; id 99 has no
            // sound.
            poke32(kTable + 40, 0x3000u);
        };
        every_block_end(c.what, setup, [&] { go(c.entry, c.args); }, [&] {
            std::ostringstream s;
            // Joins the calls with their record bytes, the clamped settings, scales, counters, one
            // table word and the stack pointer, so a difference in any of them changes the text.
            s << trace() << std::hex << " " << half(kSoundSetting) << " " << half(kCdSetting) << " "
              << half(kEffectScale) << " " << half(kCdScale) << " " << ram32(kEffectCounter) << " "
              << ram32(kLowCounter) << " " << ram32(kTable + 40) << " sp=" << ctx.gpr[29];
            return s.str();
        });
    }
}

}  // namespace
}  // namespace game_test
