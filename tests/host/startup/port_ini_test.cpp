/*
 * Checks how ZendrelPortConfig turns an INI file into a key map and writes it back. Each test that
 * touches files works in its own TempDir. load() replaces the map and remembers the path, set()
 * changes entries in memory, and save() writes to the remembered path, so it fails on an object
 * that has loaded nothing.
 */
#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "host/startup/port/port_ini.h"

#include <sys/stat.h>

using cfgtest::TempDir;

TEST(PortIni, ReadsKeysVerbatimSkippingCommentsAndBadLines) {
    TempDir dir;
    // Only the first "=" matters and spaces are kept: " =x" stores "x" under a one-space key,
    // while "=skipped" has an empty key and is dropped. The repeated k keeps its last value, 2.
    const std::string lf = "# comment with = sign\n =x\n=skipped\nnoequals\n key = value \nempty=\nk=1\nk=2\n";
    std::string crlf;
    // The CRLF copy must parse the same; a carriage return left in place would turn " value " into
    // " value \r".
    for (char c : lf) crlf += (c == '\n') ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {lf, crlf}) {
        cfgtest::write_file(dir / "p.ini", text);
        ZendrelPortConfig ini;
        ini.load(dir / "p.ini");
        EXPECT_EQ(ini.get(" key ", "?"), " value ");
        EXPECT_EQ(ini.get("key", "fallback"), "fallback");
        EXPECT_EQ(ini.get("empty", "fallback"), "");
        EXPECT_EQ(ini.get("k", ""), "2");
        EXPECT_EQ(ini.get(" ", "?"), "x");
        EXPECT_EQ(ini.entries().size(), 4u);  // " key ", "empty", "k", " "
    }
}

TEST(PortIni, MissingFileGivesEmptyMapAndRemembersPath) {
    TempDir dir;
    ZendrelPortConfig ini;
    // An entry set beforehand shows that a failed load still clears the map.
    ini.set("stale", "1");
    ini.load(dir / "absent.ini");
    EXPECT_TRUE(ini.entries().empty());
    EXPECT_EQ(ini.file_path(), dir / "absent.ini");
    EXPECT_EQ(ini.number("fullscreen", 5), 5);
}

// A FIFO would block the reader and an oversized file is no INI: both are skipped
// with a message and leave the map empty.
TEST(PortIni, FifoAndOversizedFilesAreNotRead) {
    TempDir dir;
    const auto fifo = dir / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ZendrelPortConfig ini;
    ini.set("stale", "1");
    testing::internal::CaptureStderr();
    ini.load(fifo);
    EXPECT_TRUE(cfgtest::has_text(testing::internal::GetCapturedStderr(), "is not a regular file"));
    EXPECT_TRUE(ini.entries().empty());
    EXPECT_EQ(ini.file_path(), fifo);

    const auto big = dir / "big.ini";
    // The text is four bytes over the limit, and its valid entry comes first, so a reader that
    // merely cut the file short would leave k in the map.
    cfgtest::write_file(big, "k=1\n" + std::string(kPortIniSizeLimit, '#'));
    ini.set("stale", "1");
    testing::internal::CaptureStderr();
    ini.load(big);
    EXPECT_TRUE(cfgtest::has_text(testing::internal::GetCapturedStderr(), "is larger than 1048576 bytes"));
    EXPECT_TRUE(ini.entries().empty());
    // A refused load does not spoil the object: the same path loads once the file is small enough.
    cfgtest::write_file(big, "k=1\n");
    ini.load(big);
    EXPECT_EQ(ini.get("k", ""), "1");
}

TEST(PortIni, NumberAcceptsOnlyWholeIntegersInRange) {
    struct Case { const char* text; long expect; };
    // Accepted values run from -1 to 32767. A leading space or plus sign passes, but anything
    // after the digits, even a space, gives the fallback 99, as does a number too long for the
    // type.
    const Case cases[] = {
        {"1", 1}, {"-1", -1}, {"32767", 32767}, {" 7", 7}, {"+3", 3},
        {"32768", 99}, {"-2", 99}, {"5x", 99}, {"", 99}, {"7 ", 99}, {"abc", 99},
        {"99999999999999999999", 99},
    };
    ZendrelPortConfig ini;
    for (const Case& c : cases) {
        ini.set("v", c.text);
        EXPECT_EQ(ini.number("v", 99), c.expect) << "'" << c.text << "'";
    }
    EXPECT_EQ(ini.number("missing", 42), 42);
}

TEST(PortIni, SaveWritesHeaderSortedEntriesAndKeepsBackup) {
    TempDir dir;
    const auto file = dir / "zendrel-port.ini";
    cfgtest::write_file(file, "old=1\n");
    ZendrelPortConfig ini;
    // Loading first supplies both the path for save() and the old=1 entry that must survive among
    // the new keys.
    ini.load(file);
    ini.set("width", "1280");
    ini.set("aa", "on");
    ini.set("fullscreen", "0");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(cfgtest::read_file(file),
              "# Veltrane native port settings\naa=on\nfullscreen=0\nold=1\nwidth=1280\n");
    EXPECT_EQ(cfgtest::read_file(dir / "zendrel-port.ini.bak"), "old=1\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "zendrel-port.ini.tmp"));

    ZendrelPortConfig again;
    again.load(file);
    EXPECT_EQ(again.entries(), ini.entries());
}

TEST(PortIni, FailedSaveKeepsPreviousFile) {
    TempDir dir;
    const auto file = dir / "zendrel-port.ini";
    cfgtest::write_file(file, "keep=yes\n");
    ZendrelPortConfig ini;
    ini.load(file);
    ini.set("keep", "no");
    // A folder in the way of the temporary file makes the write fail.
    std::filesystem::create_directories(dir / "zendrel-port.ini.tmp");
    EXPECT_FALSE(ini.save());
    EXPECT_EQ(cfgtest::read_file(file), "keep=yes\n");
    // A folder in the way of the backup makes the move aside fail; the file stays.
    std::filesystem::remove(dir / "zendrel-port.ini.tmp");
    // The child makes the backup folder non-empty, so neither a rename nor a plain remove can
    // clear it away.
    std::filesystem::create_directories(dir / "zendrel-port.ini.bak" / "child");
    EXPECT_FALSE(ini.save());
    EXPECT_EQ(cfgtest::read_file(file), "keep=yes\n");
}

TEST(PortIni, SaveToMissingFolderFails) {
    TempDir dir;
    ZendrelPortConfig never_loaded;
    never_loaded.set("a", "b");
    EXPECT_FALSE(never_loaded.save());
    ZendrelPortConfig ini;
    // The load finds nothing but still records the path; save() then fails because it does not
    // create the parent folder.
    ini.load(dir / "nope" / "zendrel-port.ini");
    ini.set("a", "b");
    EXPECT_FALSE(ini.save());
}
