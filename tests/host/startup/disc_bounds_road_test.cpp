// Disc files without a bound, on the whole start-up road: a cue sheet too
// large to be one, an image larger than a CD, and a start with no mods. Each
// run happens in a child process, which writes the bytes it read (the
// kernel's count of read calls, /proc/self/io) when its start-up ends: what is
// read shows that nothing read the whole file, without a timer.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "rom_program.h"
#include "startup_test_util.h"
#include "tests/common/bytes_read.h"

using namespace startup_test;

namespace {

std::uint64_t g_read_at_start = 0;

void write_bytes_read() { std::ofstream("bytes_read.txt") << test_io::bytes_read_so_far() - g_read_at_start << "\n"; }

// A sparse file of `size` bytes (no disc space taken).
void sparse_file(const fs::path& p, std::uint64_t size) {
    { std::ofstream out(p, std::ios::binary); }
    fs::resize_file(p, size);
}

class DiscBoundsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        folder = work_folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        rom = write_rom_with_program(folder, GUEST_PROGRAM_STARTUP_ROAD_GUEST_EXE);
    }
    // Starts the program headless on `disc`; the bytes the start read.
    std::uint64_t start_with(const fs::path& disc) {
        fs::remove(folder / "bytes_read.txt");
        EXPECT_EXIT(
            {
                g_read_at_start = test_io::bytes_read_so_far();
                run_startup(folder,
                            {"--headless", "--bios", rom.string(), "--disc", disc.string(), "--memcard-dir",
                             (folder / "cards").string()},
                            {}, write_bytes_read);
            },
            ::testing::ExitedWithCode(0), "");
        std::uint64_t read = 0;
        std::ifstream(folder / "bytes_read.txt") >> read;
        EXPECT_GT(read, 0u) << "the child wrote its count";
        return read;
    }
    fs::path folder, rom;
};

// A 2 MiB sheet without line breaks is refused with the reason, before
// anything of it is read (it was read whole at each of its parses).
TEST_F(DiscBoundsRoad, ACueSheetAboveOneMebibyteIsRefusedUnread) {
    const fs::path cue = folder / "big.cue";
    sparse_file(cue, 2u << 20);
    const std::uint64_t read = start_with(cue);
    const std::string err = read_text(folder / "stderr.txt");
    EXPECT_NE(err.find("Disc Image Not Found: The file is not a disc image the drive can mount: The cue sheet "
                       "\"big.cue\" could not be read: it is larger than a cue sheet can be (2097152 bytes, more than "
                       "1 MiB).\n\nSelected path:\n" +
                       cue.string()),
              std::string::npos)
        << err;
    EXPECT_LT(read, 2u << 20) << "less than the sheet once";
}

// A 2 GiB image is refused as larger than a CD, unread (it was hashed whole).
TEST_F(DiscBoundsRoad, AnImageLargerThanACdIsRefusedUnread) {
    const fs::path iso = folder / "big.iso";
    sparse_file(iso, 2ull << 30);
    const std::uint64_t read = start_with(iso);
    const std::string err = read_text(folder / "stderr.txt");
    EXPECT_NE(err.find("Disc Image Not Found: The disc image is larger than a CD can hold: 2147483648 bytes, where 99 "
                       "minutes of 2,352-byte sectors are 1047816000 bytes.\n\nSelected path:\n" +
                       iso.string()),
              std::string::npos)
        << err;
    EXPECT_LT(read, 16u << 20);
}

// A start with no mods reads what booting needs of the image (the disc check
// scans its first 16 MiB for the boot serial, the guest reads the volume
// descriptor), not the whole image for a digest no mod needs.
TEST_F(DiscBoundsRoad, AStartWithoutModsReadsOnlyWhatBootingNeeds) {
    const fs::path iso = make_iso(folder, "ZENDREL_ROAD");
    const std::uint64_t image = 128u << 20;
    fs::resize_file(iso, image);
    const std::uint64_t read = start_with(iso);
    const std::string out = read_text(folder / "stdout.txt");
    const std::string err = read_text(folder / "stderr.txt");
    EXPECT_NE(out.find("quillomar: mods active: none\n"), std::string::npos) << out;
    const std::vector<unsigned char> result = read_bytes(folder / "result.bin");
    ASSERT_EQ(result.size(), 256u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(result.data() + 0x40 + 1), 5), "CD001")
        << "the guest read the volume descriptor: " << err;
    EXPECT_LT(read, image / 2) << "the image was not read whole";
}

}  // namespace
