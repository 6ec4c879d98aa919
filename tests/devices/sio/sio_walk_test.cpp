// The serial port's transfer pacing stepped in chunks of any size leaves the
// port as stepping it one cycle at a time does: status, receive byte, bytes
// done, interrupt raises and the cycles to its next interrupt, at every chunk
// end, for exchanges whose shifts, buffered bytes and pulses end inside a
// chunk, on its last cycle or just past it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "devices/sio/memcard.h"
#include "devices/sio/sio_diag.h"
#include "sio_harness.h"

namespace {

struct Write {
    std::uint32_t cycle, addr, value;
};

struct Script {
    const char* name;
    std::vector<Write> writes;
    std::uint32_t end;
    std::uint32_t first_done, first_raise;  // cycles of the first byte's end and first raise (0: none)
};

// Guest writes at fixed cycles: a controller exchange with the acknowledge
// interrupt on, a byte buffered behind a shift, and one with the interrupt off.
const Script kScripts[] = {
    {"PadExchange",
     {{0, SIO_CTRL, 0x1003}, {0, SIO_DATA, 0x01}, {1258, SIO_CTRL, 0x1013}, {1300, SIO_DATA, 0x42},
      {2600, SIO_CTRL, 0x1013}, {2650, SIO_DATA, 0x00}, {4000, SIO_CTRL, 0x0000}},
     5200, 1088, 1258},
    {"BufferedByte", {{0, SIO_CTRL, 0x1003}, {0, SIO_DATA, 0x01}, {10, SIO_DATA, 0x42}, {2400, SIO_CTRL, 0x1013}}, 4800, 1088, 1258},
    {"NoAcknowledgeInterrupt", {{0, SIO_CTRL, 0x0003}, {0, SIO_DATA, 0x01}, {1500, SIO_DATA, 0x42}}, 3600, 1088, 0},
};

// Chunk sizes, taken in turn (and cut at the script's writes).
const std::vector<std::uint32_t> kChunkings[] = {
    {7}, {170}, {1087}, {1088}, {1089}, {1087, 1, 169, 1}, {1258}, {333, 1000, 2}, {5000},
};

struct Snap {
    std::uint32_t cycle;
    std::uint16_t stat;
    std::uint8_t rx;
    std::uint32_t seq, to_irq;
    std::size_t raises;
    bool operator==(const Snap&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Snap& s) {
    return o << "cycle " << s.cycle << " stat " << std::hex << s.stat << " rx " << unsigned(s.rx) << std::dec
             << " seq " << s.seq << " to_irq " << s.to_irq << " raises " << s.raises;
}

// seq0: the byte sequence number at the run's start (it runs on across resets).
Snap snap(std::uint32_t cycle, std::uint32_t seq0) {
    return {cycle, sio_peek_stat(), sio_peek_rx_data(), sio_get_seq() - seq0, sio_cycles_to_irq(0xFFFFFFFFu),
            doubles::irq_raises.size()};
}

void reset_port() {
    doubles::reset();
    sio_set_legacy_cfg(0);
    sio_init();
    memcard_init_slots(nullptr, nullptr);
    sio_set_pad_connected(0, 1);
}

// The script run with the given chunks; a snapshot after every chunk.
std::vector<Snap> run(const Script& s, const std::vector<std::uint32_t>& chunks) {
    reset_port();
    const std::uint32_t seq0 = sio_get_seq();
    std::vector<Snap> out;
    std::uint32_t now = 0;
    std::size_t w = 0, k = 0;
    while (now < s.end) {
        for (; w < s.writes.size() && s.writes[w].cycle == now; ++w) sio_write(s.writes[w].addr, s.writes[w].value);
        std::uint32_t n = chunks[k++ % chunks.size()];
        if (w < s.writes.size() && now + n > s.writes[w].cycle) n = s.writes[w].cycle - now;
        if (now + n > s.end) n = s.end - now;
        run_cycles(n);
        now += n;
        out.push_back(snap(now, seq0));
    }
    return out;
}

TEST(SioWalk, ChunksLeaveThePortAsSingleCycles) {
    for (const Script& s : kScripts) {
        const std::vector<Snap> one = run(s, {1});
        ASSERT_EQ(one.size(), s.end);
        // Cycle by cycle, a byte shifts for 1088 cycles and its pulse comes 170
        // after; the script's bytes are done (the comparison is not of an
        // idle port).
        std::uint32_t done = 0, raise = 0;
        for (const Snap& x : one) {
            if (!done && x.seq > 0) done = x.cycle;
            if (!raise && x.raises > 0) raise = x.cycle;
        }
        ASSERT_EQ(done, s.first_done) << s.name;
        ASSERT_EQ(raise, s.first_raise) << s.name;
        ASSERT_GE(one.back().seq, 2u) << s.name;
        for (const auto& chunks : kChunkings) {
            const std::vector<Snap> got = run(s, chunks);
            for (const Snap& g : got) {
                ASSERT_EQ(g, one[g.cycle - 1]) << s.name << " chunks from " << chunks.front();
            }
        }
    }
}

}  // namespace
