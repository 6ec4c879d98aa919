/*
 * Runs one test variable through setting, reading and removal, checks which names and values are
 * refused, and compares the reported program path with the build folder. Reads come back as an
 * optional, which keeps an unset variable apart from an empty one.
 */
#include "platform/environment.h"
#include "platform/executable.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(PlatformEnvironment, SetGetUnsetRoundTrip) {
  const char* name = "ZENDREL_PLATFORM_TEST_VAR";
  // Clears a value inherited from the caller's environment, so the first read starts from an unset
  // variable.
  ASSERT_TRUE(platform_env_unset(name));
  EXPECT_FALSE(platform_env_get(name).has_value());

  ASSERT_TRUE(platform_env_set(name, "first value"));
  EXPECT_EQ(platform_env_get(name), std::optional<std::string>("first value"));
  ASSERT_TRUE(platform_env_set(name, "second"));
  EXPECT_EQ(platform_env_get(name), std::optional<std::string>("second"));

  // An empty value is still a set variable.
  ASSERT_TRUE(platform_env_set(name, ""));
  EXPECT_EQ(platform_env_get(name), std::optional<std::string>(""));

  ASSERT_TRUE(platform_env_unset(name));
  EXPECT_FALSE(platform_env_get(name).has_value());
  EXPECT_TRUE(platform_env_unset(name));  // unsetting twice is fine
}

TEST(PlatformEnvironment, BadNamesAreRefused) {
  // The cast gives the list a single element type; a bare nullptr beside string literals would not
  // let it be deduced.
  for (const char* name : {static_cast<const char*>(nullptr), "", "A=B"}) {
    EXPECT_FALSE(platform_env_set(name, "x"));
    EXPECT_FALSE(platform_env_unset(name));
    EXPECT_FALSE(platform_env_get(name).has_value());
  }
  // A null value is refused even with a good name, unlike the empty string, which is stored.
  EXPECT_FALSE(platform_env_set("ZENDREL_PLATFORM_TEST_VAR", nullptr));
}

TEST(PlatformExecutable, PathAndFolderNameThisTestProgram) {
  namespace fs = std::filesystem;
  const std::string path = platform_executable_path();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(fs::path(path).is_absolute());
  EXPECT_EQ(fs::path(path).filename(), "platform_test");
  // Both sides are made canonical so that symbolic links in either path do not make the same
  // folder compare unequal.
  const fs::path expected = fs::canonical(ZENDREL_TEST_BINARY_DIR);
  EXPECT_EQ(fs::canonical(platform_executable_dir(nullptr)), expected);
  // The program's own file wins over whatever argv[0] claims.
  EXPECT_EQ(fs::canonical(platform_executable_dir("/usr/bin/somewhere-else")), expected);
}
