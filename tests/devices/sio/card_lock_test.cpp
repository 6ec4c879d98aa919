// Two programs on one card folder: the one that binds a card first holds it;
// the second says so once and keeps its saves in memory, rescued at exit, so
// that neither program's saves are lost. Once the first lets the card go, the
// second's saves reach the card again.
#include <algorithm>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "host/common/child_program.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

Bytes sector_of(const Bytes& image, std::uint32_t sector) {
    if (image.size() != MEMCARD_SIZE) return {};
    return Bytes(image.begin() + sector * 128, image.begin() + (sector + 1) * 128);
}

std::vector<fs::path> rescue_files(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("card1.mcd.unsaved-", 0) == 0) found.push_back(e.path());
    return found;
}

class CardLock : public CardFolder {};

TEST_F(CardLock, TheSecondProgramIsToldAndItsSavesAreRescued) {
    bind_default();  // this process holds both cards
    const Bytes ours = pattern(0x11);
    exchange(0, write_script(5, ours, xor_checksum(0, 5, ours)));
    ASSERT_EQ(sector_of(read_file(card(1)), 5), ours) << "this program's save reached the card";

    std::string output;
    ASSERT_EQ(host_test::run_child(CARD_LOCK_CHILD, {dir.string(), "34"}, dir, &output), 0) << output;
    const std::string notice = "NOTICE: Memory card 1 (" + card(1).string() + ") is in use by another running program.";
    EXPECT_EQ(count(output, notice), 1u) << output;
    EXPECT_EQ(count(output, "quillomar: memory card 1 file " + card(1).string() + " is in use by another running program"),
              1u)
        << output;
    EXPECT_EQ(count(output, "NOTICE: Memory card 2 ("), 1u) << "card 2 is held as well: " << output;
    EXPECT_EQ(output.find("could not be written"), std::string::npos) << "no write was tried: " << output;

    // Both saves survive: ours in the card, the other program's in its rescue file.
    EXPECT_EQ(sector_of(read_file(card(1)), 5), ours);
    const std::vector<fs::path> rescued = rescue_files(dir);
    ASSERT_EQ(rescued.size(), 1u) << output;
    EXPECT_EQ(sector_of(read_file(rescued[0]), 5), pattern(34));
    EXPECT_NE(output.find(rescued[0].string()), std::string::npos) << "the rescue path is printed: " << output;

    // This program goes on saving to its card.
    const Bytes later = pattern(0x55);
    exchange(0, write_script(6, later, xor_checksum(0, 6, later)));
    EXPECT_EQ(sector_of(read_file(card(1)), 6), later);
    EXPECT_EQ(sector_of(read_file(card(1)), 5), ours);

    // Once this program lets the cards go, the other's saves reach them.
    memcard_rebind_path(0, "");
    memcard_rebind_path(1, "");
    fs::remove(rescued[0]);
    output.clear();
    ASSERT_EQ(host_test::run_child(CARD_LOCK_CHILD, {dir.string(), "77"}, dir, &output), 0) << output;
    EXPECT_EQ(output.find("NOTICE:"), std::string::npos) << output;
    EXPECT_EQ(sector_of(read_file(card(1)), 5), pattern(77));
    EXPECT_TRUE(rescue_files(dir).empty());
}

std::string g_notices;
void record_notice(const char* text) { g_notices += std::string(text) + "\n--\n"; }

// Both slots bound to one file in this program: told in words of their own
// (not as another program's), once, and card 2's saves never reach the file.
TEST_F(CardLock, TwoSlotsNamingOneFileAreToldAndTheSecondIsLeftUnwritten) {
    g_notices.clear();
    memcard_set_notice(record_notice);
    bind_default();
    memcard_rebind_path(1, card(1).c_str());
    memcard_rebind_path(1, card(1).c_str());  // bound again: told once
    const Bytes first = pattern(0x21), second = pattern(0x42);
    exchange(0, write_script(5, first, xor_checksum(0, 5, first)));
    exchange(1, write_script(6, second, xor_checksum(0, 6, second)));
    memcard_flush_all();
    memcard_set_notice(nullptr);
    EXPECT_EQ(sector_of(read_file(card(1)), 5), first) << "card 1 is written";
    EXPECT_NE(sector_of(read_file(card(1)), 6), second) << "card 2 is not written to card 1's file";
    EXPECT_EQ(count(g_notices, "Memory cards 1 and 2 are both set to the same file:\n" + card(1).string() +
                                   "\n\nCard 2 is not written to it."),
              1u)
        << g_notices;
    EXPECT_EQ(g_notices.find("another running program"), std::string::npos) << g_notices;
    memcard_rebind_path(0, "");
    memcard_rebind_path(1, "");
}

}  // namespace
