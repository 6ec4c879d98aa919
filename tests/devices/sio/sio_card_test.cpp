// Memory-card exchanges through the serial port: identification, sector read
// and write with checksums, end status and flag byte, routing against the
// controller on the same port, parking, and the card-transfer queries.
#include <cstring>

#include "card_fixture.h"
#include "devices/sio/sio_diag.h"
#include "devices/sio/sio_state.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class CardProtocol : public CardFolder {
protected:
    void SetUp() override {
        CardFolder::SetUp();
        bind_default();
        ASSERT_TRUE(memcard_is_present(0));
    }
};

TEST_F(CardProtocol, Identification) {
    const auto a = exchange(0, {0x81, 0x53, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(bytes_of(a), (Bytes{0xFF, 0x08, 0x5A, 0x5D, 0x04, 0x00, 0x00, 0x80}));
    EXPECT_EQ(acks_of(a), acked_but_last(8));
    // Each acknowledged byte raised line 7 once.
    EXPECT_EQ(doubles::irq_raises.size(), 7u);
}

TEST_F(CardProtocol, ReadFormattedSectorZero) {
    const uint32_t reads_before = sio_get_mc_read_done();  // the count runs on across resets
    const auto a = exchange(0, read_script(0));
    ASSERT_EQ(a.size(), 140u);
    Bytes expect = {0xFF, 0x08, 0x5A, 0x5D, 0x00, 0x00, 0x5C, 0x5D, 0x00, 0x00, 'M', 'C'};
    expect.insert(expect.end(), 125, 0x00);
    expect.push_back(0x0E);  // the frame's own XOR byte
    expect.push_back(0x00);  // sector checksum
    expect.push_back(0x47);
    EXPECT_EQ(bytes_of(a), expect);
    EXPECT_EQ(acks_of(a), acked_but_last(140));
    ASSERT_EQ(doubles::read_summaries.size(), 1u);
    EXPECT_EQ(doubles::read_summaries[0].command, 0x52u);
    EXPECT_EQ(sio_get_mc_read_done() - reads_before, 1u);
}

struct WriteCase {
    const char* name;
    std::uint16_t sector;
    int checksum_delta;  // added to the right checksum
    std::uint8_t end_status;
    bool written;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class CardWrite : public CardProtocol, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(CardWrite, EndStatusFlagAndFile) {
    const WriteCase& c = GetParam();
    const Bytes before = read_file(card(1));
    const Bytes data = pattern(0x31);
    const std::uint8_t msb = static_cast<std::uint8_t>(c.sector >> 8), lsb = static_cast<std::uint8_t>(c.sector);
    const std::uint8_t chk = static_cast<std::uint8_t>(xor_checksum(msb, lsb, data) + c.checksum_delta);
    const auto a = exchange(0, write_script(c.sector, data, chk));
    ASSERT_EQ(a.size(), 138u);
    Bytes expect = {0xFF, 0x08, 0x5A, 0x5D, 0x00, msb, lsb};
    expect.insert(expect.end(), 127, 0x00);
    expect.insert(expect.end(), {0x00, 0x5C, 0x5D, c.end_status});
    EXPECT_EQ(bytes_of(a), expect);
    EXPECT_EQ(acks_of(a), acked_but_last(138));

    const Bytes after = read_file(card(1));
    ASSERT_EQ(after.size(), 131072u);
    if (c.written) {
        EXPECT_TRUE(std::equal(data.begin(), data.end(), after.begin() + c.sector * 128));
        int dirty = 1;
        memcard_debug_info(0, nullptr, nullptr, nullptr, &dirty);
        EXPECT_EQ(dirty, 0);
    } else {
        EXPECT_EQ(after, before);
    }
    // The flag byte drops to 0 once a write exchange completed, accepted or not.
    EXPECT_EQ(bytes_of(exchange(0, {0x81, 0x53, 0, 0, 0, 0, 0, 0}))[1], 0x00);
}

INSTANTIATE_TEST_SUITE_P(Cases, CardWrite,
                         ::testing::Values(WriteCase{"accepted", 5, 0, 0x47, true},
                                           WriteCase{"last_sector", 0x3FF, 0, 0x47, true},
                                           WriteCase{"bad_checksum", 5, 1, 0x4E, false},
                                           WriteCase{"sector_out_of_range", 0x400, 0, 0xFF, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardProtocol, ReadSectorOutOfRange) {
    const auto a = exchange(0, read_script(0x0400));
    const Bytes b = bytes_of(a);
    EXPECT_EQ(b[8], 0x04);
    EXPECT_EQ(b[9], 0x00);
    EXPECT_TRUE(std::all_of(b.begin() + 10, b.begin() + 138, [](std::uint8_t x) { return x == 0xFF; }));
    EXPECT_EQ(b[138], 0x04);  // 04 ^ 00 ^ (XOR of 128 0xFF bytes = 0)
    EXPECT_EQ(b[139], 0xFF);
}

TEST_F(CardProtocol, WrittenSectorReadsBack) {
    const Bytes data = pattern(0x90);
    exchange(0, write_script(0x123, data, xor_checksum(0x01, 0x23, data)));
    const Bytes b = bytes_of(exchange(0, read_script(0x123)));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), b.begin() + 10));
    EXPECT_EQ(b[138], xor_checksum(0x01, 0x23, data));
    EXPECT_EQ(b[139], 0x47);
}

TEST_F(CardProtocol, RefusedCommand) {
    const auto a = exchange(0, {0x81, 0x41, 0x00});
    EXPECT_EQ(a[1], (Answer{0xFF, false}));
    EXPECT_EQ(mc_state, 0);
}

TEST_F(CardProtocol, AbsentSlotAndPortRouting) {
    // Slot 1 unbound: no card behind port 1.
    sio_set_pad_connected(1, 1);
    memcard_rebind_path(1, "");
    const auto a = exchange(1, {0x81, 0x01, 0x42}, true);
    EXPECT_EQ(a[0], (Answer{0xFF, false}));
    EXPECT_EQ(mc_state, 0);
    // 0x01 now reaches the controller on that port as its address byte.
    EXPECT_EQ(a[1], (Answer{0xFF, true}));
    EXPECT_EQ(a[2], (Answer{0x41, true}));
    deselect();
    // With a card present the 0x01 is the card's command byte, which it refuses.
    sio_set_pad_connected(0, 1);
    const auto b = exchange(0, {0x81, 0x01});
    EXPECT_EQ(b[0], (Answer{0xFF, true}));
    EXPECT_EQ(b[1], (Answer{0xFF, false}));
}

TEST_F(CardProtocol, DeselectMidReadKeepsFlagAndForgetsTransaction) {
    const Bytes data = pattern(1);
    exchange(0, write_script(7, data, xor_checksum(0, 7, data)));  // flag becomes 0
    Bytes partial = read_script(7);
    partial.resize(20);
    exchange(0, partial);  // deselected inside the data phase
    EXPECT_EQ(sio_card_protocol_active(), 0);
    const auto id = exchange(0, {0x81, 0x53, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(bytes_of(id), (Bytes{0xFF, 0x00, 0x5A, 0x5D, 0x04, 0x00, 0x00, 0x80}));
}

TEST_F(CardProtocol, ParkedTransactionResumesOnItsPort) {
    sio_set_pad_connected(0, 1);
    select_port(0);
    // A read in its data phase (index 5) while nobody owns the exchange.
    mc_state = 10;
    mc_slot = 0;
    mc_data_idx = 5;
    std::memset(mc_data, 0, sizeof mc_data);
    mc_data[5] = 0x66;
    mc_data[6] = 0x77;
    active_device = 0;
    EXPECT_EQ(transfer(0x01), (Answer{0xFF, true}));  // controller address: the card is parked
    EXPECT_EQ(mc_state, 0);
    EXPECT_EQ(mc_slots[0].state, 10);
    EXPECT_EQ(mc_slots[0].data_idx, 5);
    EXPECT_EQ(sio_card_protocol_active(), 1);
    // A byte with nobody owning the exchange resumes the parked read on its port.
    active_device = 0;
    EXPECT_EQ(transfer(0x00), (Answer{0x66, true}));
    EXPECT_EQ(transfer(0x00), (Answer{0x77, true}));
    // A transaction parked for the other port is not resumed here.
    active_device = 0;
    mc_state = 0;
    mc_slots[1].state = 10;
    sio_write(SIO_CTRL, 0x3003);  // port 1, still selected
    EXPECT_EQ(transfer(0x00), (Answer{0xFF, false}));
    EXPECT_EQ(mc_state, 0);
    deselect();
    EXPECT_EQ(sio_card_protocol_active(), 0);
}

TEST_F(CardProtocol, NewAddressAbandonsParkedTransaction) {
    mc_slots[0].state = 14;
    mc_slots[0].data_idx = 9;
    const std::uint32_t aborts = sio_get_mc_abort_count();
    select_port(0);
    EXPECT_EQ(transfer(0x81), (Answer{0xFF, true}));
    EXPECT_EQ(sio_get_mc_abort_count(), aborts + 1);
    EXPECT_EQ(mc_state, 1);
    EXPECT_EQ(transfer(0x53).byte, 0x08);  // starts again from the command byte
    deselect();
}

TEST_F(CardProtocol, PresentHoldFollowsByteProgress) {
    EXPECT_FALSE(sio_hold_present_for_card());
    select_port(0);
    transfer(0x81);
    transfer(0x52);
    EXPECT_TRUE(sio_hold_present_for_card());
    doubles::cycle += 5000000;
    EXPECT_TRUE(sio_hold_present_for_card());
    transfer(0x00);  // progress re-arms the hold at the next query
    EXPECT_TRUE(sio_hold_present_for_card());
    doubles::cycle += 5000000;
    EXPECT_TRUE(sio_hold_present_for_card());
    doubles::cycle += 644800;
    EXPECT_FALSE(sio_hold_present_for_card());
    deselect();
    EXPECT_FALSE(sio_hold_present_for_card());
}

TEST_F(CardProtocol, ControlResetDropsTransaction) {
    select_port(0);
    transfer(0x81);
    transfer(0x52);
    sio_write(SIO_CTRL, 0x0040);
    EXPECT_EQ(sio_card_protocol_active(), 0);
    EXPECT_EQ(sio_read(SIO_STAT), 0x0005u);
}

}  // namespace
