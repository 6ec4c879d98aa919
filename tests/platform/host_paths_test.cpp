/*
 * Checks which path spellings count as absolute, Windows forms included, and that resolving puts
 * the base only before relative paths.
 */
#include <gtest/gtest.h>

#include "platform/host_paths.h"

using QuillomarV4::host_path_is_absolute;
using QuillomarV4::host_resolve;

TEST(HostPaths, AbsoluteRules) {
    struct Case { const char* path; bool absolute; };
    // A drive letter needs a separator after it, so "C:games" is relative; two leading backslashes
    // make a share, but one or three do not.
    const Case cases[] = {
        {"C:\\games\\x.bin", true}, {"c:/games/x.bin", true}, {"\\\\server\\share", true},
        {"//server/share", true},   {"C:games", false},        {"C:", false},
        {"\\games", false},         {"games/x.bin", false},    {"x.bin", false},
        {"\\\\\\triple", false},    {"", false},
        // This platform's own rule: a path rooted at '/' is absolute.
        {"/usr/share", true},       {"///triple", true},
    };
    for (const Case& c : cases) EXPECT_EQ(host_path_is_absolute(c.path), c.absolute) << c.path;
}

TEST(HostPaths, ResolveJoinsRelativeAndKeepsAbsolute) {
    EXPECT_EQ(host_resolve("/base/dir", "sub/f.bin"), std::filesystem::path("/base/dir/sub/f.bin"));
    EXPECT_EQ(host_resolve("/base/dir", "/abs/f.bin"), std::filesystem::path("/abs/f.bin"));
    // A drive path is kept whole here too: it gets no "/base" in front and its backslash is not
    // converted.
    EXPECT_EQ(host_resolve("/base", "C:\\x.bin"), std::filesystem::path("C:\\x.bin"));
    // A relative base is completed against the current folder.
    EXPECT_EQ(host_resolve("rel", "f.bin"), std::filesystem::current_path() / "rel" / "f.bin");
}
