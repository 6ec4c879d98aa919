// Archive install and version removal, with archives made by
// make_mod_zips.py: accepted archives, a table of hostile ones (each must
// leave the mods root exactly as it was), and removals refused or done.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "mod_test_util.h"
#include "mods/package_manager.h"

using namespace QuillomarV4;
using namespace mod_test;

namespace {

// The archives, made once per version of the script. The shared folder is
// named by a hash of the script, so a set in place is never removed: each
// process that finds none writes its own folder and renames it into place,
// and a process that loses that race uses the winner's identical set. (A set
// removed and replaced while another process read it failed tests before.)
const fs::path& zips() {
    static const fs::path dir = [] {
        std::ifstream script(ZENDREL_MAKE_MOD_ZIPS, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(script)), {});
        const fs::path shared = fs::path(ZENDREL_TEST_BINARY_DIR) / "work" /
                                ("mod_zips-" + std::to_string(std::hash<std::string>{}(text)));
        if (fs::exists(shared / "noend.zip")) return shared;
        const fs::path own = shared.string() + "-" + std::to_string(getpid());
        const pid_t pid = fork();
        if (pid == 0) {
            execlp("python3", "python3", ZENDREL_MAKE_MOD_ZIPS, own.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return own;
        std::error_code ec;
        fs::rename(own, shared, ec);
        if (!ec) return shared;
        // Another process put its set in place first.
        if (!fs::exists(shared / "noend.zip")) return own;
        fs::remove_all(own, ec);
        return shared;
    }();
    return dir;
}

// Every entry below `root` (links not followed): type and contents.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_symlink()) out[rel] = "link:" + fs::read_symlink(it->path()).string();
        else if (it->is_directory()) out[rel] = "dir";
        else out[rel] = "file:" + read_text(it->path());
    }
    return out;
}

bool staging_empty(const fs::path& root) {
    return fs::is_empty(root / ".staging");
}

}  // namespace

TEST(ModInstall, AcceptedArchives) {
    ASSERT_TRUE(fs::exists(zips() / "good.zip")) << "archive generator failed";
    const fs::path root = work_folder() / "mods";
    ModPackageManager m(root);
    std::string id, version, error;
    ASSERT_TRUE(m.install_archive(zips() / "good.zip", &id, &version, &error)) << error;
    EXPECT_EQ(id, "demo");
    EXPECT_EQ(version, "1.0.0");
    const fs::path dest = root / "installed" / "demo" / "1.0.0";
    EXPECT_EQ(read_text(dest / "a" / "b"), "ab");
    EXPECT_TRUE(fs::is_directory(dest / "data"));
    EXPECT_EQ(m.packages["demo"]["1.0.0"].directory, dest);
    EXPECT_EQ(m.packages["demo"]["1.0.0"].origin, ModPackageOrigin::installed);
    EXPECT_EQ(fs::status(root / ".staging").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(staging_empty(root));

    for (const char* name : {"comment.zip", "descriptor.zip"}) {
        EXPECT_TRUE(m.install_archive(zips() / name, nullptr, nullptr, &error)) << name << ": " << error;
    }
    EXPECT_EQ(read_text(root / "installed/demo/1.0.2/payload.bin").size(), 1000u);

    // The same archive again.
    const auto before = snapshot(root);
    EXPECT_FALSE(m.install_archive(zips() / "good.zip", &id, &version, &error));
    EXPECT_EQ(error, "package version is already installed");
    EXPECT_EQ(snapshot(root), before);
}

TEST(ModInstall, LeftoverStagingBlocks) {
    const fs::path root = work_folder() / "mods";
    ModPackageManager m(root);
    std::string error;
    ASSERT_TRUE(fs::exists(zips() / "good.zip"));
    // Make the publication fail: the destination's parent is a file.
    write_text(root / "installed" / "demo", "not a folder");
    EXPECT_FALSE(m.install_archive(zips() / "good.zip", nullptr, nullptr, &error));
    EXPECT_EQ(error.rfind("cannot create package directory: ", 0), 0u) << error;
    EXPECT_TRUE(staging_empty(root));
    fs::remove(root / "installed" / "demo");
    // A staging folder left by a crashed run (same archive, same name) blocks.
    std::string name;
    {
        std::ifstream in(zips() / "good.zip", std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        uint32_t crc = 0xFFFFFFFFu;
        for (const unsigned char c : data) {
            crc ^= c;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        name = "install-" + std::to_string(crc ^ 0xFFFFFFFFu);
    }
    fs::create_directories(root / ".staging" / name / "partial");
    EXPECT_FALSE(m.install_archive(zips() / "good.zip", nullptr, nullptr, &error));
    EXPECT_EQ(error, "install staging path already exists; remove " + (root / ".staging" / name).string());
    EXPECT_TRUE(fs::exists(root / ".staging" / name / "partial"));
    fs::remove_all(root / ".staging" / name);
    EXPECT_TRUE(m.install_archive(zips() / "good.zip", nullptr, nullptr, &error)) << error;
}

TEST(ModInstall, HostileArchives) {
    ASSERT_TRUE(fs::exists(zips() / "good.zip"));
    const fs::path root = work_folder() / "mods";
    ModPackageManager m(root);
    std::string error;
    ASSERT_TRUE(m.install_archive(zips() / "comment.zip", nullptr, nullptr, &error)) << error;
    fs::create_directories(root.parent_path() / "outside");
    struct Row {
        const char* archive;
        const char* message;
    } rows[] = {
        {"dotdot.zip", "unsafe ZIP path: ../x"},
        {"climb.zip", "unsafe ZIP path: a/../../x"},
        {"drive.zip", "unsafe ZIP path: C:/x"},
        {"abs.zip", "unsafe ZIP path: /abs"},
        {"link.zip", "ZIP entry is not a regular file: link"},
        {"duplicate.zip", "duplicate ZIP entry: x"},
        {"normalised_duplicate.zip", "duplicate ZIP entry: a/b"},
        {"encrypted.zip", "encrypted ZIP entries are not supported"},
        {"method12.zip", "ZIP compression method is not supported"},
        {"many.zip", "ZIP central directory is invalid"},
        {"badcrc.zip", "ZIP entry checksum failed: x"},
        {"bomb.zip", "cannot inflate ZIP entry: bomb"},
        {"toolarge.zip", "expanded archive exceeds the size limit"},
        {"top.zip", "archive root does not contain manifest.toml"},
        {"slashversion.zip", "package version is not a single folder name: 1.0.0-a/b"},
        {"short.zip", "not a ZIP archive"},
        {"noend.zip", "ZIP end record is missing"},
    };
    for (const Row& r : rows) {
        const auto before = snapshot(root.parent_path());
        const auto packages = m.packages.size();
        std::string id = "unset", version = "unset";
        EXPECT_FALSE(m.install_archive(zips() / r.archive, &id, &version, &error)) << r.archive;
        EXPECT_EQ(error, r.message) << r.archive;
        EXPECT_EQ(id, "unset") << r.archive;
        EXPECT_TRUE(staging_empty(root)) << r.archive;
        EXPECT_EQ(snapshot(root.parent_path()), before) << r.archive;
        EXPECT_EQ(m.packages.size(), packages) << r.archive;
    }
}

TEST(ModInstall, StagingMustBeARealFolder) {
    const fs::path dir = work_folder();
    const fs::path root = dir / "mods";
    fs::create_directories(root);
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", root / ".staging");
    ModPackageManager m(root);
    std::string error;
    EXPECT_FALSE(m.install_archive(zips() / "good.zip", nullptr, nullptr, &error));
    EXPECT_EQ(error.rfind("cannot create install staging root: ", 0), 0u) << error;
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

TEST(ModRemove, Cases) {
    const fs::path root = work_folder() / "mods";
    ModPackageManager m(root);
    std::string error;
    ASSERT_TRUE(m.install_archive(zips() / "good.zip", nullptr, nullptr, &error)) << error;
    ASSERT_TRUE(m.install_archive(zips() / "comment.zip", nullptr, nullptr, &error)) << error;
    // Enabled legacy package: 1.0.1 is the chosen (highest) version.
    m.selections["demo"].enabled = true;
    EXPECT_FALSE(m.remove_version("demo", "1.0.1", &error));
    EXPECT_EQ(error, "cannot remove an active package version");
    // A dependant with ^1.0.0 holds every 1.x version.
    ModPackage b;
    b.id = "b";
    b.version = "1.0.0";
    ModFeature f;
    f.id = "main";
    f.name = "Main";
    f.default_enabled = true;
    b.features = {f};
    b.dependencies = {{"demo", "^1.0.0"}};
    m.packages["b"]["1.0.0"] = b;
    EXPECT_FALSE(m.remove_version("demo", "1.0.0", &error));
    EXPECT_EQ(error, "cannot remove a version required by b");
    m.packages.erase("b");
    EXPECT_FALSE(m.remove_version("demo", "9.9.9", &error));
    EXPECT_EQ(error, "package version is not installed");
    // An older version goes; the folder leaves the catalog and the staging area is empty.
    EXPECT_TRUE(m.remove_version("demo", "1.0.0", &error)) << error;
    EXPECT_FALSE(fs::exists(root / "installed/demo/1.0.0"));
    EXPECT_TRUE(staging_empty(root));
    // The last version with its features off: the id leaves, the selection stays dormant.
    m.selections["demo"].enabled = false;
    EXPECT_TRUE(m.remove_version("demo", "1.0.1", &error)) << error;
    EXPECT_EQ(m.packages.count("demo"), 0u);
    EXPECT_EQ(m.dormant_selections(), std::vector<std::string>{"demo"});

    // A version whose folder cannot be moved changes nothing.
    ASSERT_TRUE(m.install_archive(zips() / "good.zip", nullptr, nullptr, &error)) << error;
    m.packages["demo"]["1.0.0"].directory = root / "installed/demo/missing";
    EXPECT_FALSE(m.remove_version("demo", "1.0.0", &error));
    EXPECT_EQ(error.rfind("cannot remove package version: ", 0), 0u) << error;
    EXPECT_EQ(m.packages["demo"].count("1.0.0"), 1u);

    // Bundled.
    write_text(root / "bundled/demo/2.0.0/manifest.toml",
               "format_version = 1\nid = \"demo\"\nversion = \"2.0.0\"\nname = \"Demo\"\n[[target]]\ngame_id = \"*\"\n");
    ASSERT_TRUE(m.scan(&error)) << error;
    EXPECT_FALSE(m.remove_version("demo", "2.0.0", &error));
    EXPECT_EQ(error, "cannot remove a bundled package; it ships with the game");
}
