// A card file that cannot be written: the guest's write is still answered as
// before, the failure is reported once on standard error and through the
// on-screen notice (naming the file and the reason), the save is retried at
// the next flush, the start-up warns about the file, and at exit the unsaved
// card goes to a rescue file whose path is printed.
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "card_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<std::string> g_notices;
void record_notice(const char* text) { g_notices.push_back(text); }

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class MemcardSaveFailure : public CardFolder {
protected:
    void SetUp() override {
        CardFolder::SetUp();
        g_notices.clear();
        memcard_set_notice(record_notice);
    }
    void TearDown() override {
        memcard_set_notice(nullptr);
        CardFolder::TearDown();
    }
};

enum class Block { None, ReadOnlyFile, ReadOnlyFolder };

TEST_F(MemcardSaveFailure, ReportedOnceRetriedAndRescuedAtExit) {
    struct Case {
        const char* what;
        Block block;
        const char* reason;  // in every message about card 1
    } cases[] = {
        {"read-only card file", Block::ReadOnlyFile, "the file is read-only"},
        {"folder that takes no new file", Block::ReadOnlyFolder, ""},
        {"writable card (control)", Block::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        bind_default();  // makes both card files
        const Bytes before = read_file(card(1));
        if (c.block == Block::ReadOnlyFile) fs::permissions(card(1), fs::perms::owner_read | fs::perms::group_read);
        if (c.block == Block::ReadOnlyFolder) {
            fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
            // The super-user writes into any folder: a folder in the temporary
            // file's place refuses the file all the same.
            if (geteuid() == 0) {
                fs::permissions(dir, fs::perms::owner_all);
                fs::create_directory(card(1).string() + ".tmp");
                fs::create_directory(card(2).string() + ".tmp");
                fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
            }
        }

        // Start-up: the bound file is taken, with a warning when it cannot be written.
        testing::internal::CaptureStderr();
        bind_default();
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(memcard_is_present(0), 1);
        const std::string warning = "memory card 1 file " + card(1).string() + " cannot be written";
        EXPECT_EQ(count(err, warning), c.reason ? 1u : 0u) << err;

        // Two saves of the guest: both answered as before; one report.
        testing::internal::CaptureStderr();
        const Bytes data = pattern(0x5A);
        for (int i = 0; i < 2; ++i) {
            const auto a = exchange(0, write_script(9, data, xor_checksum(0, 9, data)));
            EXPECT_EQ(a.back().byte, 0x47);
        }
        memcard_flush_all();
        err = testing::internal::GetCapturedStderr();
        const std::string failed = "memory card 1 file " + card(1).string() + " could not be written (";
        EXPECT_EQ(count(err, failed), c.reason ? 1u : 0u) << err;
        size_t notices = 0;
        for (const std::string& n : g_notices)
            if (n.find(card(1).string()) != std::string::npos) {
                ++notices;
                if (c.reason) {
                    EXPECT_NE(n.find(c.reason), std::string::npos) << n;
                }
            }
        EXPECT_EQ(notices, c.reason ? 1u : 0u);
        if (c.reason && *c.reason) {
            EXPECT_NE(err.find(std::string(c.reason) + ")"), std::string::npos) << err;
        }
        int dirty = 0;
        memcard_debug_info(0, nullptr, nullptr, nullptr, &dirty);
        EXPECT_EQ(dirty, c.reason ? 1 : 0) << "kept for the next flush";
        EXPECT_EQ(read_file(card(1)) == before, c.reason != nullptr);

        // Exit: the unsaved card goes to a rescue file, its path printed.
        Bytes image(131072);
        ASSERT_EQ(memcard_export_raw(0, image.data()), 0);
        testing::internal::CaptureStderr();
        const int rescued = memcard_rescue_unsaved();
        err = testing::internal::GetCapturedStderr();
        if (!c.reason) {
            EXPECT_EQ(rescued, 0);
            EXPECT_EQ(err.find("rescue"), std::string::npos) << err;
            EXPECT_EQ(err.find("were written to"), std::string::npos) << err;
            continue;
        }
        EXPECT_EQ(rescued, 1);
        const std::string said = "its contents were written to ";
        const size_t at = err.find(said);
        ASSERT_NE(at, std::string::npos) << err;
        const std::string path = err.substr(at + said.size(), err.find('\n', at) - at - said.size());
        EXPECT_NE(path.find(card(1).filename().string() + ".unsaved-"), std::string::npos) << path;
        EXPECT_EQ(path.substr(path.size() - 4), ".mcd");
        EXPECT_EQ(read_file(path), image) << "the rescue file holds the card's bytes";
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        EXPECT_EQ(memcard_rescue_unsaved(), 0) << "rescued once";
        if (fs::path(path).parent_path() != dir) fs::remove(path);
    }
}

}  // namespace
