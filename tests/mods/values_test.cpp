// The manifest value helpers: ids, links, versions, package-relative names,
// hex bytes, canonical integers and whole-file reading with its size limit.
#include <fcntl.h>
#include <unistd.h>

#include "mod_test_util.h"
#include "mods/manifest_values.h"

using namespace QuillomarV4;
using namespace mod_test;

// The cases fix a length of 1 to 96 and lower-case letters. A dot may be doubled inside an id but
// may not begin or end it, while a hyphen may come first.
TEST(ModValues, IdRule) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"a", true},
        {std::string(96, 'a'), true},
        {std::string(97, 'a'), false},
        {"", false},
        {".a", false},
        {"a.", false},
        {"a..b", true},
        {"-a_b", true},
        {"Abc", false},
        {"a b", false},
        {"a/b", false},
        {"psx.8mb-ram", true},
    };
    for (const Case& c : cases) EXPECT_EQ(valid_mod_id(c.text), c.valid) << c.text;
}

TEST(ModValues, WebLinks) {
    EXPECT_TRUE(valid_web_url("http://"));
    EXPECT_TRUE(valid_web_url("https://example.org/x"));
    EXPECT_FALSE(valid_web_url("HTTP://example.org"));
    EXPECT_FALSE(valid_web_url("ftp://example.org"));
    EXPECT_FALSE(valid_web_url("https:/example.org"));
}

TEST(ModValues, SemanticVersions) {
    struct Case {
        std::string text;
        bool valid;
        int64_t major, minor, patch;
        std::string prerelease;
    };
    // Leading zeros are accepted, which the Semantic Versioning standard forbids. Everything after
    // the first hyphen is the prerelease, a "+x" included, but "+b" straight after the patch
    // number is refused. Twenty nines exceed int64_t, whose largest value has 19 digits.
    const Case cases[] = {
        {"1.2.3", true, 1, 2, 3, ""},
        {"01.002.0003", true, 1, 2, 3, ""},
        {"1.2.3-rc.1+x", true, 1, 2, 3, "rc.1+x"},
        {"1.2.3-", true, 1, 2, 3, ""},
        {"1.2", false, 0, 0, 0, ""},
        {"1.2.3.4", false, 0, 0, 0, ""},
        {"1.2.3.", false, 0, 0, 0, ""},
        {"1..3", false, 0, 0, 0, ""},
        {"v1.2.3", false, 0, 0, 0, ""},
        {"1.2.3+b", false, 0, 0, 0, ""},
        {"1.2." + std::string(20, '9'), false, 0, 0, 0, ""},
        {"+1.2.3", false, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const auto v = parse_semver(c.text);
        // Stops the test on a mismatch, because the lines below read through v.
        ASSERT_EQ(v.has_value(), c.valid) << c.text;
        if (!v) continue;
        EXPECT_EQ(v->major, c.major) << c.text;
        EXPECT_EQ(v->minor, c.minor) << c.text;
        EXPECT_EQ(v->patch, c.patch) << c.text;
        EXPECT_EQ(v->prerelease, c.prerelease) << c.text;
    }
}

TEST(ModValues, PackageRelativeNames) {
    struct Case {
        std::string text;
        bool valid;
        std::string normalised;
    };
    // Backslashes count as slashes, and "." and ".." are resolved: "a/../b" drops a and leaves
    // "b". A climb above the start is refused, and so is a name that ends as a folder, such as
    // "a/b/..". "x/../C:y" shows that a drive prefix is refused behind other parts too. The
    // explicit length 4 keeps the zero byte and the x, since otherwise the text would end at "..".
    const Case cases[] = {
        {"data/file.bin", true, "data/file.bin"},
        {"a/../b", true, "b"},
        {"a\\..\\b", true, "b"},
        {"data\\file.bin", true, "data/file.bin"},
        {"./a//b", true, "a/b"},
        {"", false, ""},
        {"/x", false, ""},
        {"\\x", false, ""},
        {"C:x", false, ""},
        {"x/../C:y", false, ""},
        {"../x", false, ""},
        {"a\\..\\..\\x", false, ""},
        {"a/", false, ""},
        {"a/b/..", false, ""},
        {".", false, ""},
        {"a/..", false, ""},
        {std::string(512, 'a'), true, std::string(512, 'a')},
        {std::string(513, 'a'), false, ""},
        {std::string("..\0x", 4), false, ""},
    };
    for (const Case& c : cases) {
        // The preset text matches no expected name, so a call that returns true without writing
        // its result is caught.
        std::string out = "unchanged";
        EXPECT_EQ(safe_archive_name(c.text, &out), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(out, c.normalised) << c.text;
        }
    }
}

TEST(ModValues, HexBytesAndIntegers) {
    std::vector<uint8_t> bytes;
    // Underscores and blanks between the digit pairs are skipped, so these eleven characters give
    // four bytes. "abc" fails for its odd digit.
    ASSERT_TRUE(parse_hex_bytes("DE_AD be ef", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_FALSE(parse_hex_bytes("abc", bytes));
    EXPECT_FALSE(parse_hex_bytes("zz", bytes));
    // Separators alone count as a valid text of no bytes.
    ASSERT_TRUE(parse_hex_bytes(" _\t", bytes));
    EXPECT_TRUE(bytes.empty());

    struct Case {
        std::string text;
        bool valid;
        int64_t value;
    };
    // Each number has one accepted spelling, so "+5", "05" and "-0" are refused. INT64_MIN is the
    // edge to watch: its magnitude is one more than INT64_MAX, and reading the digits as a
    // positive int64_t before negating would overflow.
    const Case cases[] = {
        {"9223372036854775807", true, INT64_MAX},
        {"9223372036854775808", false, 0},
        {"-9223372036854775808", true, INT64_MIN},
        {"-5", true, -5},
        {"0", true, 0},
        {"+5", false, 0},
        {"05", false, 0},
        {"-0", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"1e3", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        int64_t v = 12345;
        EXPECT_EQ(parse_canonical_int64(c.text, v), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(ModValues, DigestTexts) {
    EXPECT_EQ(fingerprint_text("HELLO"), "3733cd977ff8eb18b987357e22ced99f46097f31ecb239e878ae63760e83e4d5");
    EXPECT_TRUE(valid_sha256_text(std::string(64, 'a')));
    // Digests are compared as text elsewhere in this test, so case matters: only lower-case digits
    // are valid.
    EXPECT_FALSE(valid_sha256_text(std::string(64, 'A')));
    EXPECT_FALSE(valid_sha256_text(std::string(63, 'a')));
}

// A sparse file of exactly the limit is read; one byte more is refused.
TEST(ModValues, ReadFileSizeLimit) {
    const fs::path dir = work_folder();
    const fs::path file = dir / "big.bin";
    for (const uint64_t size : {kModFileSizeLimit, kModFileSizeLimit + 1}) {
        {
            // resize_file needs an existing file. The inner block closes the stream before the
            // size is changed.
            std::ofstream make(file, std::ios::binary | std::ios::trunc);
        }
        // Growing the file adds zero bytes without writing them, so the big sizes cost little disk
        // space where sparse files are supported.
        fs::resize_file(file, size);
        std::vector<uint8_t> out;
        std::string error;
        const bool ok = read_file(file, out, &error);
        if (size == kModFileSizeLimit) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(out.size(), kModFileSizeLimit);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, "archive is too large");
        }
    }
    fs::remove(file);
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(read_file(dir / "missing.bin", out, &error));
    EXPECT_EQ(error, "cannot open " + (dir / "missing.bin").string());
    write_text(dir / "empty.bin", "");
    // A null error pointer is allowed, and an empty file is a success with no bytes, unlike a
    // missing one.
    EXPECT_TRUE(read_file(dir / "empty.bin", out, nullptr));
    EXPECT_TRUE(out.empty());
}

TEST(ModValues, ChannelNames) {
    // Starts at a value that neither call below asks for, so a refused name that still changed the
    // channel would show.
    ModChannel c = ModChannel::developer;
    EXPECT_FALSE(mod_channel_from_name("Stable", c));
    EXPECT_EQ(c, ModChannel::developer);
    EXPECT_TRUE(mod_channel_from_name("experimental", c));
    EXPECT_EQ(c, ModChannel::experimental);
    // 7 is no named channel, and the name function falls back to "stable" instead of returning
    // null.
    EXPECT_STREQ(mod_channel_name(static_cast<ModChannel>(7)), "stable");
    // An untouched package shows the defaults that hold until something sets these fields.
    const ModPackage p;
    EXPECT_EQ(p.resolver, "declarative");
    EXPECT_EQ(p.save_compatibility, "shared");
    EXPECT_EQ(p.channel, ModChannel::stable);
    EXPECT_EQ(p.origin, ModPackageOrigin::installed);
}
