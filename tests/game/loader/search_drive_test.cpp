// The file search's edge cases (loader/search_cases.h) on the real
// controller: ISO images made by xorriso in the test (and patched copies) in
// the drive, the path table and directory sectors read through the CD
// library's sector read, unplayed; the shell opened and closed through the
// drive's lid.
#include <algorithm>

#include "loader/search_cases.h"
#include "runtime/cpu/cycles.h"
#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

constexpr u32 kCdInit = 0x8002ECA8u;

class SearchOnTheDrive : public SearchCases<RealController> {
protected:
    // The image in the drive alone, the CD library started on it, the
    // sector reads recorded from here on.
    void use_disc(const std::string& name, const std::vector<u8>& image) override {
        disc = image;
        const std::string path = disc_test::work_dir() + "/drive-" + name + ".iso";
        disc_test::write_all(path, image);
        const char* roster[1] = {path.c_str()};
        cdrom_disc_roster_set(roster, 1, 1);
        cdrom_init(path.c_str());
        ASSERT_EQ(cdrom_has_disc(), 1) << path;
        ASSERT_EQ(run(kCdInit), 1u) << path;
        let_run(kSectorRead);
        calls.clear();
    }
    u32 reads() const override {
        return (u32)std::count_if(calls.begin(), calls.end(), [](const GuestCall& c) { return c.callee == kSectorRead; });
    }
    void clear_reads() override { calls.clear(); }
    // The lid opened, then guest time passing (half a second at a time; the
    // harness has no vertical blanks) until it has closed; the drive keeps
    // the shell-open bit for the library's next status.
    void open_and_close_the_shell() override {
        debug_force_cd_reinsert();
        for (u32 n = 0; n < 8 && !cdrom_has_disc(); ++n) psx_advance_cycles_slow(16934400);
        ASSERT_EQ(cdrom_has_disc(), 1);
    }
};

TEST_F(SearchOnTheDrive, PathsOfTheTree) { paths_of_the_tree(); }
TEST_F(SearchOnTheDrive, SevenDirectoriesAreTooDeep) { seven_directories_are_too_deep(); }
TEST_F(SearchOnTheDrive, MessagesOfTheFailures) { messages_of_the_failures(); }
TEST_F(SearchOnTheDrive, TheSameDirectoryTwiceReadsNothingAndTheLidReloads) {
    the_same_directory_twice_reads_nothing();
}
TEST_F(SearchOnTheDrive, RootOnlyPathTable) { root_only_path_table(); }
TEST_F(SearchOnTheDrive, NotAnIsoDiscReadsOneSector) { not_an_iso_disc_reads_one_sector(); }
TEST_F(SearchOnTheDrive, PatchedDirectoryRecords) { patched_directory_records(); }
TEST_F(SearchOnTheDrive, PathTableIdentifierCutAndCrossingRecord) { path_table_identifier_cut_and_crossing_record(); }

}  // namespace
}  // namespace game_test
