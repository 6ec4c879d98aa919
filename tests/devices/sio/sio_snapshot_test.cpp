// Serial port snapshot section: layout, round trip, older lengths, and the
// refusal of corrupt sections without any change to the port.
#include <cstring>

#include "card_fixture.h"
#include "devices/sio/sio_diag.h"
#include "devices/sio/sio_state.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Sizes the buffer from the port itself, so each test edits or compares a complete section in the
// current layout.
Bytes snapshot() {
    Bytes b(sio_snapshot_bytes());
    sio_snapshot_write(b.data());
    return b;
}

// Stores the lowest byte first, the order the section uses: 1234 (0x4D2) becomes D2 04 00 00. The
// caller must leave four bytes of room after off, since nothing checks it.
void put32(Bytes& b, std::size_t off, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

class SioSnapshot : public CardFolder {
protected:
    // The two ports get different pad types, 2 and 1, so a test can tell them apart and a load
    // that swaps or drops a port shows up. The default analog device kinds expected further down
    // follow from these types.
    void SetUp() override {
        CardFolder::SetUp();
        bind_default();
        sio_set_pad_connected(0, 1);
        sio_set_pad_connected(1, 1);
        sio_set_pad_type(0, 2, 0x90, 0x80, 0x80, 0x80);
        sio_set_pad_type(1, 1, 0x80, 0x80, 0x80, 0x80);
    }
};

TEST_F(SioSnapshot, SizeAndSectionEnds) {
    EXPECT_EQ(sio_snapshot_bytes(), 565u);
    std::uint32_t ends[5];
    sio_snapshot_section_ends(ends);
    // The ends are running totals, so the five sections are 10, 28, 437, 58 and 32 bytes long.
    // Every fixed offset in these tests depends on them.
    EXPECT_EQ(std::vector<std::uint32_t>(ends, ends + 5), (std::vector<std::uint32_t>{10, 38, 475, 533, 565}));
}

// Gives chosen fields distinctive values and looks for them at fixed offsets, because a field that
// moves would still survive a round trip but break sections already saved.
TEST_F(SioSnapshot, FieldOffsets) {
    sio_write(SIO_MODE, 0x1234);
    pad_rumble_map[1][5] = 0x01;
    analog_mode_locked[1] = 1;
    mc_slots[1].flag = 0x5E;
    sio_irq_countdown = 0x01020304;
    const Bytes b = snapshot();
    EXPECT_EQ(b[4], 0x34);
    EXPECT_EQ(b[5], 0x12);
    EXPECT_EQ(b[10], 2);     // port 0 JogCon
    EXPECT_EQ(b[11], 1);     // port 1 analog
    EXPECT_EQ(b[12], 0x03);  // both connected
    EXPECT_EQ(b[34], 0xFF);  // no type request, sign-extended
    EXPECT_EQ(b[35], 0xFF);
    EXPECT_EQ(b[184], 0x08);             // mc_flag
    // The per-slot card records are 143 bytes each: slot 0 starts at 185 and slot 1 at 328. The
    // flag is the last byte of a record.
    EXPECT_EQ(b[328 + 142], 0x5E);       // slot 1 flag byte
    EXPECT_EQ(b[525], 0x04);             // countdown, little-endian
    EXPECT_EQ(b[528], 0x01);
    EXPECT_EQ(b[541 + 11], 0x01);        // port 1 map entry 5
    EXPECT_EQ(b[562], 1);                // port 1 lock
    EXPECT_EQ(b[563], 2);                // port 0 analog device kind: JogCon
}

// A section saved in the middle of a card write resumes at the same index.
TEST_F(SioSnapshot, RoundTripResumesCardWrite) {
    const Bytes data = pattern(0x21);
    Bytes script = write_script(0x10, data, xor_checksum(0x00, 0x10, data));
    select_port(0);
    // Fifty bytes take the exchange past the command and address into the sector data, so the card
    // state and data index both hold values worth restoring.
    for (int i = 0; i < 50; ++i) transfer(script[i]);
    ASSERT_EQ(mc_state, 14);
    const std::int32_t idx = mc_data_idx;
    sio_write(SIO_DATA, script[50]);  // a byte in flight
    // A byte shifts for 1088 cycles, so stopping after 300 saves the port with the transfer still
    // running.
    run_cycles(300);
    const Bytes saved = snapshot();

    sio_init();
    // Makes port 0 differ from the saved pad type. Without this the check for type 2 after the
    // load could pass on a leftover value.
    sio_set_pad_type(0, 0, 0x80, 0x80, 0x80, 0x80);
    ASSERT_EQ(sio_snapshot_read(saved.data(), static_cast<std::uint32_t>(saved.size())), 1);
    EXPECT_EQ(snapshot(), saved);
    EXPECT_EQ(mc_state, 14);
    EXPECT_EQ(mc_data_idx, idx);
    EXPECT_EQ(sio_get_pad_analog(0), 2);

    // Runs out the 788 cycles left of the shift and the 170 up to the acknowledge pulse. The
    // restored countdown must carry on from 300, not start again.
    run_cycles(1088 - 300 + 170);
    if (sio_peek_stat() & 0x80) sio_write(SIO_CTRL, sio_peek_ctrl() | 0x10);
    std::vector<Answer> rest;
    // Starts at 51 because byte 50 was written before the save and finished after the load;
    // sending it again would shift the sector data by one.
    for (std::size_t i = 51; i < script.size(); ++i) rest.push_back(transfer(script[i]));
    deselect();
    // 0x47 is the card's status for a good write, so the checksum gathered across the save and
    // load matched too.
    EXPECT_EQ(rest.back(), (Answer{0x47, false}));
    const Bytes file = read_file(card(1));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin() + 0x10 * 128));
}

TEST_F(SioSnapshot, AcceptedLengths) {
    const Bytes b = snapshot();
    // The shorter lengths are the older layouts, each ending where a later group of fields was
    // appended. The refused lengths sit between or beside them, so a plain range check would not
    // pass.
    for (std::uint32_t len : {565u, 561u, 557u, 541u}) EXPECT_EQ(sio_snapshot_validate(b.data(), len), 1) << len;
    for (std::uint32_t len : {0u, 540u, 542u, 560u, 564u, 566u}) EXPECT_EQ(sio_snapshot_validate(b.data(), len), 0) << len;
    EXPECT_EQ(sio_snapshot_validate(nullptr, 565), 0);
}

TEST_F(SioSnapshot, WrongLengthChangesNothing) {
    Bytes b = snapshot();
    b[10] = 0;  // would make port 0 digital
    // Taken from the live port, not from the edited buffer, so it still holds port 0 as type 2.
    const Bytes before = snapshot();
    testing::internal::CaptureStderr();
    EXPECT_EQ(sio_snapshot_read(b.data(), 560), 0);
    EXPECT_EQ(sio_snapshot_read(nullptr, 565), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SioSnapshot, OldLayoutsGetDefaults) {
    pad_rumble_map[0][0] = 0x05;
    pad_rumble_small[0] = 0x40;
    analog_mode_locked[0] = 1;
    pad_jogcon_motor_command[0] = 3;
    const Bytes b = snapshot();
    // The buffer holds all 565 bytes, but the length says 541. Whatever lies beyond must be
    // ignored, so the maps, motor command and lock set above come back as defaults.
    ASSERT_EQ(sio_snapshot_read(b.data(), 541), 1);
    const std::uint8_t expect_map[6] = {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(pad_rumble_map[0], expect_map, 6), 0);
    EXPECT_EQ(std::memcmp(pad_rumble_map[1], expect_map, 6), 0);
    EXPECT_EQ(pad_rumble_small[0], 0);
    EXPECT_EQ(pad_jogcon_motor_command[0], 0);
    EXPECT_EQ(analog_mode_locked[0], 0);
    EXPECT_EQ(pad_analog_device[0], 2);  // JogCon pad
    EXPECT_EQ(pad_analog_device[1], 1);

    // The previous load cleared both fields, so they are set again; otherwise a default could not
    // be told from a stored value.
    pad_jogcon_motor_command[0] = 3;
    analog_mode_locked[0] = 1;
    const Bytes c = snapshot();
    ASSERT_EQ(sio_snapshot_read(c.data(), 557), 1);
    EXPECT_EQ(pad_rumble_map[0][0], 0x00);  // stored map kept
    EXPECT_EQ(pad_jogcon_motor_command[0], 0);
    EXPECT_EQ(analog_mode_locked[0], 0);

    pad_jogcon_motor_command[0] = 3;
    analog_mode_locked[0] = 1;
    const Bytes d = snapshot();
    // Length 561 includes the motor commands at 557 to 560 but stops before the lock bytes, so
    // only the motor command survives.
    ASSERT_EQ(sio_snapshot_read(d.data(), 561), 1);
    EXPECT_EQ(pad_jogcon_motor_command[0], 3);
    EXPECT_EQ(analog_mode_locked[0], 0);
}

// These odd values are repaired and the load still succeeds, unlike the corrupt indexes and
// selectors below, which refuse the whole section.
TEST_F(SioSnapshot, LoadNormalisesStoredValues) {
    Bytes b = snapshot();
    b[29] = 9;     // reply length above 8
    b[13] = 2;     // pad state replying
    b[563] = 7;    // analog device kind
    b[561] = 5;    // lock byte
    put32(b, 537, 1234);
    ASSERT_EQ(sio_snapshot_read(b.data(), 565), 1);
    EXPECT_EQ(pad_state, 0u);
    EXPECT_EQ(pad_response_len, 0);
    EXPECT_EQ(pad_analog_device[0], 1);
    EXPECT_EQ(analog_mode_locked[0], 1);
    EXPECT_EQ(sio_get_seq(), 1234u);
}

TEST_F(SioSnapshot, DeferredInterruptCountdownResumes) {
    Bytes b = snapshot();
    put32(b, 521, 1);  // pending
    put32(b, 525, 2);  // countdown
    ASSERT_EQ(sio_snapshot_read(b.data(), 565), 1);
    // The argument selects interrupt lines: 0x80 is the controller and card bit, and with no line
    // selected the answer is 0xFFFFFFFF, meaning none is due.
    EXPECT_EQ(sio_cycles_to_irq(0x80), 2u);
    EXPECT_EQ(sio_cycles_to_irq(0x00), 0xFFFFFFFFu);
    // A tick of zero cycles still takes one step, from 2 to 1, so nothing is raised yet.
    sio_tick(0);
    EXPECT_TRUE(doubles::irq_raises.empty());
    sio_read(SIO_MODE);  // any register access steps it once more
    ASSERT_EQ(doubles::irq_raises.size(), 1u);
    EXPECT_EQ(doubles::irq_raises[0].tag, 1u);
    EXPECT_EQ(sio_peek_stat() & 0x0285, 0x0285);
    EXPECT_EQ(sio_peek_ack_visible_reads(), 2);
}

struct Corruption {
    const char* name;
    std::size_t offset;
    std::uint32_t value;
    int width;  // 1 or 4 bytes
    std::int32_t state;  // card state to store with it, -1 = leave
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const Corruption& c, std::ostream* os) { *os << c.name; }

class SioSnapshotCorrupt : public SioSnapshot, public ::testing::WithParamInterface<Corruption> {};

TEST_P(SioSnapshotCorrupt, RefusedWithoutChange) {
    const Corruption& c = GetParam();
    Bytes b = snapshot();
    b[10] = 0;  // a valid change that must not be applied either
    if (c.width == 1) b[c.offset] = static_cast<std::uint8_t>(c.value);
    else put32(b, c.offset, c.value);
    // The state belongs to the same record as the index being damaged: offset 38 for the live
    // card, 185 for slot 0's parked copy.
    if (c.state >= 0) put32(b, c.offset == 179 ? 38 : 185, static_cast<std::uint32_t>(c.state));
    const Bytes before = snapshot();
    testing::internal::CaptureStderr();
    EXPECT_EQ(sio_snapshot_read(b.data(), 565), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("refused"), std::string::npos);
    EXPECT_EQ(snapshot(), before);
}

// Index 129 is refused in any state, while 128 is paired with states that handle sector data,
// where it would point one past a 128-byte sector. 0xFFFFFFFF reads as -1, which an upper bound
// alone would let through.
INSTANTIATE_TEST_SUITE_P(
    Cases, SioSnapshotCorrupt,
    ::testing::Values(Corruption{"selected_port", 17, 2, 4, -1}, Corruption{"card_slot", 42, 5, 4, -1},
                      Corruption{"card_index_high", 179, 129, 4, -1},
                      Corruption{"card_index_negative", 179, 0xFFFFFFFF, 4, -1},
                      Corruption{"card_index_in_data_state", 179, 128, 4, 10},
                      Corruption{"parked_index", 185 + 137, 200, 4, -1},
                      Corruption{"parked_index_in_write_state", 185 + 137, 128, 4, 14},
                      Corruption{"owning_device", 471, 3, 4, -1}, Corruption{"bus_owner", 513, 9, 4, -1},
                      Corruption{"pad_type", 10, 4, 1, -1}, Corruption{"pad_type_request", 34, 5, 1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
