// The file search on the real controller with the stand-in disc (BIN/CUE and
// ISO): the record it fills, the sectors it reads, a disc change.
#include "loader/iso_fixture.h"
#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

// Runs the guest's file search on the real controller through one shared scenario: a first search,
// the same search again, and a search after a disc change. The guest call fills the record at
// kRecAt, which is compared with the ISO's own directory records. The CD library has to be started
// before the first search, and the recorded writes are cleared before each search so that a
// command count belongs to that search alone.
constexpr u32 kInit = 0x8002ECA8u;

class SearchReal : public RealController {
protected:
    u32 search(const std::string& path) {
        poke_text(kPathAt, path);
        return run(kSearch, {kRecAt, kPathAt});
    }
    static u32 count(const std::string& cmds, const std::string& what) {
        u32 n = 0;
        for (size_t at = cmds.find(what); at != std::string::npos; at = cmds.find(what, at + 1)) ++n;
        return n;
    }
    void check_found(const std::vector<u8>& iso) {
        const size_t dir = find_record(iso, root_lba(iso), "DATA");
        ASSERT_NE(dir, 0u);
        const size_t r = find_record(iso, le32(iso, dir + 2), "GAME.DAT;1");
        ASSERT_NE(r, 0u);
        // The 150 sectors ahead of sector 0 are added before the split into minute, second and
        // frame, each stored in BCD. Sector 4366 gives s = 4516, which splits into 1, 0 and 16 and
        // is stored as 01h 00h 16h.
        const u32 s = le32(iso, r + 2) + 150;
        auto b = [](u32 v) { return (u8)(v / 10 * 16 + v % 10); };
        EXPECT_EQ(bytes_at(kRecAt, 3), (std::vector<u8>{b(s / 4500), b(s / 75 % 60), b(s % 75)}));
        EXPECT_EQ(ram32(kRecAt + 4), le32(iso, r + 10));
        // The prepared file: its head, then the files its entries list.
        const size_t at = (size_t)le32(iso, r + 2) * 2048;
        u32 listed = 0x2990u;
        for (size_t e = at; iso[e] != 0; e += 40) listed += le32(iso, e + 0x1C);
        EXPECT_EQ(ram32(kRecAt + 4), listed) << "the prepared file's size";
    }
    void search_twice_and_after_a_change() {
        const std::vector<u8> iso = disc_test::read_all(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.iso");
        ASSERT_EQ(run(kInit), 1u);
        g_mmio.writes.clear();
        const u32 v = search("\\DATA\\GAME.DAT;1");
        ASSERT_NE(v, 0u);
        EXPECT_EQ(bytes_at(v, 24), bytes_at(kRecAt, 24));
        check_found(iso);
        EXPECT_EQ(count(commands(), "02 "), 3u) << commands();
        g_mmio.writes.clear();
        ASSERT_EQ(search("\\DATA\\GAME.DAT;1"), v);
        EXPECT_EQ(commands(), "") << "the same directory again reads nothing";
        // A disc change through the roster: the lid opens and closes.
        ASSERT_EQ(cdrom_disc_select(2), 1);
        run(kVWait, {150});
        const u32 shell = ram32(kShellCount);
        ASSERT_NE(shell, ram32(kStamp)) << "the library saw the lid open";
        g_mmio.writes.clear();
        // Clearing the record shows that the search after the change fills it anew; with the old
        // contents left in place, check_found would pass either way.
        poke_bytes(kRecAt, std::vector<u8>(24, 0));
        ASSERT_EQ(search("\\DATA\\GAME.DAT;1"), v);
        EXPECT_EQ(count(commands(), "02 "), 3u) << commands();
        EXPECT_EQ(ram32(kStamp), shell);
        check_found(iso);
    }
};

TEST_F(SearchReal, BinCue) { search_twice_and_after_a_change(); }

TEST_F(SearchReal, Iso) {
    const std::string iso = std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.iso";
    const char* roster[2] = {iso.c_str(), iso.c_str()};
    cdrom_disc_roster_set(roster, 2, 1);
    cdrom_init(iso.c_str());
    ASSERT_EQ(cdrom_has_disc(), 1);
    search_twice_and_after_a_change();
}

}  // namespace
}  // namespace game_test
