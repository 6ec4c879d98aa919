// A copy of the program folder as a user makes it, in a private root of the
// running test, and headless runs of it on a disc with a home of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "host/common/child_program.h"
#include "host/launcher/launcher_test_util.h"

namespace host_test {

class ProgramCopyTest : public ::testing::Test {
protected:
    // <tmp>/<prefix><test>_<pid>: the copy in zendrel-copy/ with `binary` as
    // its program, a work folder (the run's home) and a folder for discs.
    void make_copy(const std::string& prefix, const std::filesystem::path& build,
                   const std::filesystem::path& binary) {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() /
               (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                std::to_string(::getpid()));
        fs::remove_all(root);
        program = root / "zendrel-copy";
        fs::create_directories(root / "work");
        fs::create_directories(root / "discs");
        launcher_test::copy_program_folder(build, binary, program);
    }
    void TearDown() override {
        child.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void start(const std::filesystem::path& disc) {
        child = std::make_unique<Child>();
        std::string error;
        ASSERT_TRUE(child->start((program / "zendrel").string(), {"--headless", "--disc", disc.string()}, root / "work",
                                 {{"HOME", (root / "work").string()},
                                  {"XDG_CONFIG_HOME", (root / "work" / ".config").string()},
                                  {"XDG_STATE_HOME", (root / "work" / ".state").string()},
                                  {"SDL_AUDIODRIVER", "dummy"},
                                  {"SDL_VIDEODRIVER", "dummy"}},
                                 &error))
            << error;
    }
    bool wait_output(const std::string& text, int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (child->running() && std::chrono::steady_clock::now() < until &&
               child->output_now().find(text) == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return child->output_now().find(text) != std::string::npos;
    }
    std::string stop() {
        child->stop(5000);
        return child->output_now();
    }
    std::filesystem::path root, program;
    std::unique_ptr<Child> child;
};

}  // namespace host_test
