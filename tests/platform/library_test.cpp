/*
 * Loads a small plugin, uses a function and a string from it, and then goes through the ways that
 * opening or lookup can fail. Failures are reported as a null result, with the reason read
 * separately from platform_library_error.
 */
#include "platform/library.h"

#include <gtest/gtest.h>

TEST(PlatformLibrary, OpensCallsAndCloses) {
  PlatformLibrary* library = platform_library_open(PLATFORM_TEST_PLUGIN);
  ASSERT_NE(library, nullptr) << platform_library_error();

  // The symbol comes back as an untyped pointer, so the signature given here has to match the
  // plugin's own function.
  auto answer = reinterpret_cast<int (*)(int)>(platform_library_symbol(library, "platform_test_plugin_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(20), 41);
  auto name = static_cast<const char*>(platform_library_symbol(library, "platform_test_plugin_name"));
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "test plugin");

  EXPECT_EQ(platform_library_symbol(library, "no_such_symbol_here"), nullptr);
  EXPECT_NE(platform_library_error().find("no_such_symbol_here"), std::string::npos) << platform_library_error();
  EXPECT_EQ(platform_library_symbol(library, nullptr), nullptr);
  EXPECT_EQ(platform_library_symbol(nullptr, "platform_test_plugin_answer"), nullptr);
  // Closing comes after the last use of answer and name, since both point into the loaded library.
  platform_library_close(library);
  platform_library_close(nullptr);
}

TEST(PlatformLibrary, FailuresGiveATextAndNoSearchPathIsUsed) {
  const char* missing = "/nonexistent-zendrel-folder/libmissing.so";
  EXPECT_EQ(platform_library_open(missing), nullptr);
  EXPECT_NE(platform_library_error().find(missing), std::string::npos) << platform_library_error();

  // A bare name means a file in the current folder, not the system's libraries.
  EXPECT_EQ(platform_library_open("libc.so.6"), nullptr);
  // The "./" in the text shows that the bare name was turned into a path in the current folder
  // before opening.
  EXPECT_NE(platform_library_error().find("./libc.so.6"), std::string::npos) << platform_library_error();

  EXPECT_EQ(platform_library_open(""), nullptr);
  EXPECT_FALSE(platform_library_error().empty());
  EXPECT_EQ(platform_library_open(nullptr), nullptr);
}
