// Texts and decisions around the netplay entry points.
#include <gtest/gtest.h>

#include "host/netplay/netplay.h"

namespace {

// Takes its arguments in a different order from the struct's fields and derives the third field
// from the CRC, so a CRC of 0 describes a member without a dump.
NetplayBiosMember member(uint32_t builtin_ok, uint32_t crc, uint32_t wants_builtin, uint32_t wants_dump,
                         uint32_t present = 1) {
    return {present, builtin_ok, crc != 0, wants_builtin, crc, wants_dump};
}

// The expected kind is 0 for the built-in BIOS, 1 for a shared dump, whose CRC is then reported,
// and 2 for a refusal, which names the two conflicting members by index. Outside a refusal both
// indices are -1.
TEST(NetplayBios, Settlement) {
    struct Case {
        const char* name;
        std::vector<NetplayBiosMember> members;
        int kind;
        uint32_t crc;
        int first, second;
    };
    // With equal dumps, a wish for the dump beats a wish for the built-in BIOS, as the second row
    // shows. In the third row the dumps differ and member 1 lacks the built-in BIOS, so no common
    // choice is left and the pair 0, 1 is reported. An absent member is passed over: its missing
    // built-in BIOS does not block the others.
    const Case cases[] = {
        {"same dump, one wants the built-in BIOS", {member(1, 0x37157331, 1, 0), member(1, 0x37157331, 0, 0)}, 0, 0,
         -1, -1},
        {"same dump, one wants the dump", {member(1, 0x37157331, 0, 1), member(1, 0x37157331, 1, 0)}, 1, 0x37157331,
         -1, -1},
        {"different dumps, one without the built-in BIOS", {member(1, 0x37157331, 0, 0), member(0, 0x8D8CB7E4, 0, 0)},
         2, 0, 0, 1},
        {"an absent member, everyone else has the built-in BIOS",
         {member(1, 0x37157331, 0, 0), member(0, 0, 0, 0, 0), member(1, 0x37157331, 0, 0)}, 0, 0, -1, -1},
        {"no members", {}, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        NetplayBiosSettlement r{};
        // For the empty list data() may be null, so the count of 0 has to keep the function from
        // reading it.
        netplay_bios_settle(&r, c.members.data(), (int)c.members.size());
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.crc, c.crc) << c.name;
        EXPECT_EQ(r.first_index, c.first) << c.name;
        EXPECT_EQ(r.second_index, c.second) << c.name;
    }
}

TEST(NetplayBios, RefusalNamesBothModels) {
    const NetplayBiosMember m[2] = {member(1, 0x37157331, 0, 0), member(0, 0x8D8CB7E4, 0, 0)};
    NetplayBiosSettlement r{};
    netplay_bios_settle(&r, m, 2);
    char text[256];
    netplay_bios_describe_refusal(&r, m, 2, text, sizeof text);
    EXPECT_STREQ(text, "Players use different BIOS images (SCPH-1001 and SCPH-5501), and not everyone has OpenBIOS. "
                       "Use the same BIOS dump.");
    // Index 5 lies outside the two members, so the text falls back to a general sentence instead
    // of naming a model.
    r.second_index = 5;
    netplay_bios_describe_refusal(&r, m, 2, text, sizeof text);
    EXPECT_STREQ(text, "A player has no usable BIOS dump for this game (or an older build), and not everyone has "
                       "OpenBIOS.");
    char d[32];
    // A CRC without a known model is shown as its eight hex digits.
    netplay_bios_describe_crc(0x12345678, d, sizeof d);
    EXPECT_STREQ(d, "BIOS 12345678");
}

// Parsing drops white space at both ends and takes either letter case, but wants exactly eight hex
// digits. Seven digits, nine digits or a trailing letter x give 0, the value for no CRC.
TEST(NetplayBios, CrcTextAndTokens) {
    EXPECT_EQ(netplay_bios_parse_crc(" 37157331 \n"), 0x37157331u);
    EXPECT_EQ(netplay_bios_parse_crc("\t8d8CB7e4\r\n"), 0x8D8CB7E4u);
    EXPECT_EQ(netplay_bios_parse_crc(" 37157331x"), 0u);
    EXPECT_EQ(netplay_bios_parse_crc("371573310"), 0u);
    EXPECT_EQ(netplay_bios_parse_crc("3715733"), 0u);
    char t[16];
    // Formatting pads to eight digits and uses lower case, so 0x00ABCDEF keeps its leading zeros.
    netplay_bios_format_crc(0x00ABCDEF, t, sizeof t);
    EXPECT_STREQ(t, "00abcdef");
    netplay_bios_format_crc(0, t, sizeof t);
    EXPECT_STREQ(t, "");
    EXPECT_STREQ(netplay_bios_token(0), "openbios");
    EXPECT_STREQ(netplay_bios_token(1), "scph1001");
    EXPECT_STREQ(netplay_bios_token(2), "");
}

// The code picks the kind of failure. For -3 the stage picks the sentence, and for a failed bind
// at stage 1 the system error picks the advice that follows.
TEST(NetplayTexts, StartFailure) {
    struct Case {
        int code, library, stage, error;
        const char* bind;
        const char* peer;
        const char* system;
        const char* text;
    };
    // The listen address is split at its colon, and an empty host, as in ":7777", is shown as
    // 0.0.0.0. Error 5 has no advice of its own, so the system's text is added instead; the stage
    // 3 row, whose system text holds a tab, shows the number alone. A stage without its own
    // sentence, such as 9, gets the general one.
    const Case cases[] = {
        {-1, 0, 0, 0, "0.0.0.0:7777", "", "", "This build has no netplay: it was built without the netplay library."},
        {-3, 1, 1, 10048, "0.0.0.0:7777", "", "",
         "Netplay could not open UDP port 7777 on 0.0.0.0 (system error 10048). Another program or the operating "
         "system holds that port. Choose another port and start again."},
        {-3, 1, 1, 13, ":7777", "", "",
         "Netplay could not open UDP port 7777 on 0.0.0.0 (system error 13). The operating system does not allow this "
         "port. Choose another port and start again."},
        {-3, 1, 1, 99, "10.1.1.1:7777", "", "",
         "Netplay could not listen on 10.1.1.1 (system error 99). That address is not one of this computer's "
         "addresses. Check the listen address and start again."},
        {-3, 1, 1, 5, "h:1", "", "I/O error", "Netplay could not open UDP port 1 on h (system error 5: I/O error)."},
        {-3, 1, 3, 5, "h:1", "", "bad\ttext", "Netplay could not open a network socket (system error 5)."},
        {-3, 1, 2, 0, "nonsense", "", "", "Netplay could not start: \"nonsense\" is not an address and a port to listen on."},
        {-3, 1, 4, 0, "", "peer?", "", "Netplay could not start: the other player's address \"peer?\" could not be used."},
        {-3, 1, 9, 0, "b:2", "", "", "Netplay could not start its connection on b:2."},
        {-4, 1, 0, 0, "", "", "", "Netplay could not start the online connection."},
        {-7, 1, 0, 0, "", "", "", "Netplay could not start (code -7)."},
    };
    for (const Case& c : cases) {
        char out[256];
        // The call takes both addresses before the stage and the error, unlike the order of the
        // fields in Case.
        netplay_start_failure_text(c.code, c.library, c.bind, c.peer, c.stage, c.error, c.system, out, sizeof out);
        EXPECT_STREQ(out, c.text);
    }
}

TEST(NetplayTexts, ExitReasonsAndBindErrors) {
    EXPECT_STREQ(netplay_exit_reason_text("netplay_peer_disconnect"),
                 "The match ended: the other player left or stopped responding.");
    EXPECT_STREQ(netplay_exit_reason_text("netplay_admit_stall"),
                 "The match ended: the players' games stopped running in step.");
    // An unknown reason and a null one both give a null pointer, not a text, so callers must test
    // the result before printing it.
    EXPECT_EQ(netplay_exit_reason_text("other"), nullptr);
    EXPECT_EQ(netplay_exit_reason_text(nullptr), nullptr);
    // Error numbers from 10000 up and small ones share one set of kinds; 1 belongs to none of them
    // and gives 0.
    EXPECT_EQ(bind_error_kind(10013), 2);
    EXPECT_EQ(bind_error_kind(98), 1);
    EXPECT_EQ(bind_error_kind(10049), 3);
    EXPECT_EQ(bind_error_kind(1), 0);
    // A start time of 0 means that no mismatch is being timed, so the result is 0 although 5000 is
    // far past the limit of 100. With a start at 1000, 99 ms are too few and 100 are enough.
    EXPECT_EQ(netplay_boot_mismatch_final(0, 5000, 100), 0);
    EXPECT_EQ(netplay_boot_mismatch_final(1000, 1099, 100), 0);
    EXPECT_EQ(netplay_boot_mismatch_final(1000, 1100, 100), 1);
    // Unsigned subtraction carries the elapsed time over the wrap: 0x60 - 0xFFFFFFF0 is 0x70, or
    // 112, which reaches 100.
    EXPECT_EQ(netplay_boot_mismatch_final(0xFFFFFFF0u, 0x60, 100), 1);  // across the wrap
}

TEST(NetplayDecisions, Transport) {
    struct Case {
        int p, b, c, d, e, f, g, result;
    };
    // Several rows differ in a single input to pin down its effect: the second and third change
    // just the last one and go from -1 to 2, and the final two do the same and go from 1 to 0.
    const Case cases[] = {{2, 1, 0, 0, 0, 0, 1, -1}, {0, 1, 0, 0, 0, 0, 0, -1}, {0, 1, 0, 0, 0, 0, 1, 2},
                          {0, 0, 1, 0, 0, 0, 0, 0},  {2, 0, 0, 1, 0, 0, 0, 0},  {0, 0, 0, 1, 0, 0, 0, -1},
                          {0, 0, 0, 0, 1, 1, 0, 0},  {1, 0, 0, 0, 0, 0, 1, 1},  {1, 0, 0, 0, 0, 0, 0, 0}};
    // All seven inputs are plain ints, so a swapped pair would still compile; a failure prints
    // them as a row of digits to identify the case.
    for (const Case& c : cases)
        EXPECT_EQ(psx_transport_decide(c.p, c.b, c.c, c.d, c.e, c.f, c.g), c.result)
            << c.p << c.b << c.c << c.d << c.e << c.f << c.g;
}

// Each wanted seat is mapped to a session slot, and a refusal returns -1 with a code in error. In
// the first call the offset of 1 moves seats 0 and 1 to slots 1 and 2.
TEST(NetplayDecisions, SeatMapping) {
    const int seats[2] = {0, 1};
    int slots[2] = {0, 0}, error = -1;
    EXPECT_EQ(psx_ice_hub_map_seats(nullptr, 0, 3, 1, seats, 2, slots, &error), 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(slots[0], 1);
    EXPECT_EQ(slots[1], 2);
    // With four slots the two seats still cover 1 and 2 alone, so slot 3 has no connection and
    // error is 4.
    EXPECT_EQ(psx_ice_hub_map_seats(nullptr, 0, 4, 1, seats, 2, slots, &error), -1);
    EXPECT_EQ(error, 4);
    // Two entries for the same seat would share a slot, which is refused with error 3.
    const int dup[2] = {1, 1};
    EXPECT_EQ(psx_ice_hub_map_seats(nullptr, 0, 3, 1, dup, 2, slots, &error), -1);
    EXPECT_EQ(error, 3);
    const int ids[3] = {0, 40, 41};
    const int want[2] = {41, 40};
    // With the id table in use, a seat is looked up by value and its position is the slot: 41
    // stands at index 2 and 40 at index 1.
    EXPECT_EQ(psx_ice_hub_map_seats(ids, 1, 3, 0, want, 2, slots, &error), 0);
    EXPECT_EQ(slots[0], 2);
    EXPECT_EQ(slots[1], 1);
    // Asking for the lookup without a table is refused with error 1.
    EXPECT_EQ(psx_ice_hub_map_seats(nullptr, 1, 3, 0, want, 2, slots, &error), -1);
    EXPECT_EQ(error, 1);
    const int neg[1] = {-1};
    EXPECT_EQ(psx_ice_hub_map_seats(nullptr, 0, 2, 0, neg, 1, slots, &error), -1);
    EXPECT_EQ(error, 2);
    EXPECT_STREQ(psx_ice_hub_map_error_text(4), "a session slot has no connection");
    EXPECT_STREQ(psx_ice_hub_map_error_text(9), "unknown");
}

}  // namespace
