// Helpers of the mod package tests: a fresh folder per test and small files.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include "tests/common/process_folder.h"

namespace mod_test {

namespace fs = std::filesystem;

// A fresh, empty folder of the test process below the test binary's folder,
// named after the test.
inline fs::path work_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const fs::path p = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

inline void write_text(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline fs::path fixture(const std::string& relative) {
    return fs::path(ZENDREL_SOURCE_DIR) / "tests" / "fixtures" / "mods" / relative;
}

// `expect`: empty for success, "=text" for exactly that message, "~text" for
// a message containing it.
inline void expect_result(const std::string& got, const std::string& expect, const std::string& name) {
    if (expect.empty()) {
        EXPECT_EQ(got, "") << name;
    } else if (expect[0] == '=') {
        EXPECT_EQ(got, expect.substr(1)) << name;
    } else {
        EXPECT_NE(got.find(expect.substr(1)), std::string::npos) << name << ": " << got;
    }
}

}  // namespace mod_test
