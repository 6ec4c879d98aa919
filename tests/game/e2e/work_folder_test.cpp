// The tests' work folders: one per process, so that two runs of the same
// test at once keep their own files, and removed when the process's run
// passed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/startup/startup_test_util.h"

namespace {

namespace fs = std::filesystem;

TEST(WorkFolder, OnePerProcessAndRemovedAfterAPassingRun) {
    int to_parent[2], to_child[2];
    ASSERT_EQ(pipe(to_parent), 0);
    ASSERT_EQ(pipe(to_child), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A second run of the same test: its folder, a file in it, then a
        // wait until the first run has made its own folder.
        const fs::path mine = startup_test::work_folder("work_folder_shared");
        startup_test::write_text(mine / "child.txt", "child");
        const std::string p = mine.string() + "\n";
        if (write(to_parent[1], p.data(), p.size()) != (ssize_t)p.size()) std::_Exit(3);
        char go = 0;
        if (read(to_child[0], &go, 1) != 1) std::_Exit(4);
        std::exit(startup_test::read_text(mine / "child.txt") == "child" ? 0 : 1);
    }
    std::string theirs;
    char c = 0;
    while (read(to_parent[0], &c, 1) == 1 && c != '\n') theirs += c;
    const fs::path mine = startup_test::work_folder("work_folder_shared");
    startup_test::write_text(mine / "parent.txt", "parent");
    ASSERT_EQ(write(to_child[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other run's file was deleted";
    EXPECT_NE(fs::path(theirs), mine);
    EXPECT_FALSE(fs::exists(theirs)) << "the other run passed: its folder is gone";
    EXPECT_EQ(startup_test::read_text(mine / "parent.txt"), "parent");
    for (int fd : {to_parent[0], to_parent[1], to_child[0], to_child[1]}) close(fd);
}

}  // namespace
