// The memory-card device's test machine: the guest program
// tests/guest/bios/card_device_driver.c runs call records through the
// file-I/O calls on the BIOS test machine with the real card driver, its
// vertical-blank service and the real serial port, on card files written by
// the test; the serial port's card transaction ring shows the frames written.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bios/card_fs/card_image.h"
#include "bios/pad_service/pad_machine.h"
#include "devices/sio/memcard.h"
#include "devices/sio/sio.h"
#include "devices/sio/sio_diag.h"

namespace bios_test {
namespace {

constexpr u32 kRx0 = 0x80170000u, kRx1 = 0x80170100u, kOn = 0x80187A00u;
constexpr u32 kCases = 0x80180000u, kResults = 0x80190000u, kErrnos = 0x80190400u;
constexpr u32 kRunFrames = 0x80187FF0u, kLogWanted = 0x80187FF4u, kDone = 0x80187FFCu;
constexpr u32 kEventList = 0x80188000u, kLog = 0x80188100u;
constexpr u32 kTexts = 0x801A0000u, kRecord = 0x801A1000u, kIn = 0x801B0000u, kOut = 0x801C0000u;
constexpr u32 kDeviceTable = 0x5F18, kCache = 0x4E28, kState = 0x4BA4;
// The device set-up gives descriptors 0 and 1 to the TTY: the first file
// opened is descriptor 2, its control block 0x6238 + 2 * 44.
constexpr u32 kFd = 2, kFcb = 0x6238 + 44 * kFd;

// The pattern of a data frame: unique per frame.
u8 frame_byte(u32 frame, u32 index) { return (u8)(frame * 29u + index * 5u + 3u); }

// A formatted card whose data frames (64-1023) each hold their own pattern.
card_image::Image data_card() {
    card_image::Image img = card_image::formatted();
    for (u32 f = 64; f < 1024; ++f)
        for (u32 i = 0; i < 128; ++i) img[f * 128 + i] = frame_byte(f, i);
    return img;
}

struct Txn {
    u8 command;
    int sector;
    bool operator==(const Txn& o) const { return command == o.command && sector == o.sector; }
};

class CardDevice : public PadMachine {
protected:
    struct Out {
        std::vector<u32> v0, err;
    };

    void insert(const card_image::Image& first, const card_image::Image* second) {
        const std::string p1 = card_dir + "/card1.mcd", p2 = card_dir + "/card2.mcd";
        std::ofstream(p1, std::ios::binary).write(reinterpret_cast<const char*>(first.data()), (std::streamsize)first.size());
        if (second)
            std::ofstream(p2, std::ios::binary)
                .write(reinterpret_cast<const char*>(second->data()), (std::streamsize)second->size());
        const MemcardSlotConfig cfg{p1.c_str(), 1, p2.c_str(), second ? 1 : 0};
        memcard_init_slots(card_dir.c_str(), &cfg);
        sio_init();
    }

    // The calls after interrupts on, the pad buffers, pads and the card
    // service started. Optionally the events (class, spec) opened in handler
    // mode first, and a run with interrupts on until `log_wanted` events came
    // (or `frames` vertical blanks passed).
    Out run(const std::vector<Call>& calls, const std::vector<std::pair<u32, u32>>& events = {}, u32 log_wanted = 0,
            u32 frames = 600) {
        if (!started_) driver_initialised();
        started_ = true;
        const u32 on[4] = {0x24040002u, 0x0000000Cu, 0x03E00008u, 0};  // li a0, 2; syscall; jr ra
        for (u32 i = 0; i < 4; ++i) poke32(kOn + 4 * i, on[i]);
        std::vector<Call> all = {{kOn}, {kcall(0xB0, 0x12), kRx0, 34, kRx1, 34}, {kcall(0xB0, 0x13)},
                                 {kcall(0xB0, 0x4B)}};
        all.insert(all.end(), calls.begin(), calls.end());
        poke32(kCases, (u32)all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            const Call& c = all[i];
            const u32 w[5] = {c.fn, c.a0, c.a1, c.a2, c.a3};
            for (u32 k = 0; k < 5; ++k) poke32(kCases + 4 + 20 * (u32)i + 4 * k, w[k]);
        }
        poke32(kEventList, (u32)events.size());
        for (size_t k = 0; k < events.size(); ++k) {
            poke32(kEventList + 4 + 8 * (u32)k, events[k].first);
            poke32(kEventList + 8 + 8 * (u32)k, events[k].second);
        }
        poke32(kRunFrames, log_wanted);
        poke32(kLogWanted, log_wanted);
        poke32(kDone, 0);
        u32 first = 0;
        g_vblank_hook = [&](u32 n) {
            if (first == 0) first = n;
            if (n - first + 1 > frames) poke32(kDone, 1);
            if (on_vblank_) on_vblank_();
        };
        EXPECT_EQ(run_program(GUEST_PROGRAM_BIOS_CARD_DEVICE_DRIVER_EXE), 0x600Du);
        g_vblank_hook = nullptr;
        Out out;
        for (size_t i = 4; i < all.size(); ++i) {
            out.v0.push_back(ram32(kResults + 4 * (u32)i));
            out.err.push_back(ram32(kErrnos + 4 * (u32)i));
        }
        return out;
    }
    // The device set-up as the boot makes it.
    void boot() { ASSERT_EQ(run({{kcall(0xC0, 0x12), 0}}).v0.size(), 1u); }

    // A text in guest RAM; its address.
    u32 text(const std::string& s) {
        const u32 a = kTexts + texts_;
        poke_text(a, s);
        texts_ += ((u32)s.size() + 4) & ~3u;
        return a;
    }
    static Call open(u32 path, u32 mode) { return {kcall(0xB0, 0x32), path, mode}; }
    static Call seek(u32 fd, u32 to) { return {kcall(0xB0, 0x33), fd, to, 0}; }
    static Call read(u32 fd, u32 buf, u32 n) { return {kcall(0xB0, 0x34), fd, buf, n}; }
    static Call write(u32 fd, u32 buf, u32 n) { return {kcall(0xB0, 0x35), fd, buf, n}; }
    static Call close(u32 fd) { return {kcall(0xB0, 0x36), fd}; }
    static u32 create(u32 blocks) { return blocks << 16 | 0x200 | 3; }

    u32 entry_word(u32 p, u32 e, u32 off) const { return ram32(kCache + 0x1E0 * p + 32 * e + off); }
    std::vector<u8> bytes(u32 a, u32 n) const {
        std::vector<u8> b(n);
        for (u32 i = 0; i < n; ++i) b[i] = ram8(a + i);
        return b;
    }
    static std::vector<u8> pattern(u32 frame) {
        std::vector<u8> b(128);
        for (u32 i = 0; i < 128; ++i) b[i] = frame_byte(frame, i);
        return b;
    }
    // The card's frame-level traffic since `mark` (sio_get_card_txns' sequence).
    static u32 txn_mark() { return sio_get_card_txns(nullptr, nullptr, nullptr); }
    static std::vector<Txn> txns_since(u32 mark, u8 command) {
        const SioCardTxnRecord* buf = nullptr;
        u32 idx = 0;
        sio_get_card_txns(&buf, &idx, nullptr);
        std::vector<const SioCardTxnRecord*> recs;
        for (u32 i = 0; i < SIO_TXN_RING_SIZE; ++i)
            if (buf[i].txn_seq > mark && buf[i].command == command) recs.push_back(&buf[i]);
        std::sort(recs.begin(), recs.end(), [](auto* a, auto* b) { return a->txn_seq < b->txn_seq; });
        std::vector<Txn> out;
        for (auto* r : recs) out.push_back({r->command, r->sector});
        return out;
    }
    static std::vector<int> sectors(const std::vector<Txn>& t) {
        std::vector<int> s;
        for (const Txn& x : t) s.push_back(x.sector);
        return s;
    }

    // A new machine for the next case of a table.
    void fresh_machine() {
        PadMachine::TearDown();
        PadMachine::SetUp();
        started_ = false;
        texts_ = 0;
    }

    bool started_ = false;
    u32 texts_ = 0;
    std::function<void()> on_vblank_;  // also run at every vertical blank of run()
};

}  // namespace
}  // namespace bios_test
