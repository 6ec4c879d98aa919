// Every reader of a user file by name, given a FIFO or a device in the file's
// place: each returns at once without loading anything (a FIFO with no writer
// used to block the start-up or a load for ever; a device never ends). Each
// kind of stand-in runs in a child process with an alarm, so a reader that
// blocks fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/input/host_keys.h"
#include "host/services/host_services.h"
#include "host/input/input_config.h"
#include "host/input/keybinds.h"
#include "host/launcher/launcher.h"
#include "host/startup/port/port_ini.h"
#include "host/startup/presentation_startup.h"
#include "host/savestate/savestate.h"
#include "host/startup/user_file.h"
#include "tests/common/process_folder.h"

namespace fs = std::filesystem;

namespace {

enum class Kind { fifo, device };

fs::path folder_for(const char* name) {
    const fs::path p = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "user_files") / name;
    // Removes a planted link itself, without following it to the device.
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Puts a FIFO or a link to a character device at `path`.
void plant(const fs::path& path, Kind kind) {
    // An entry may name a subfolder that does not exist yet, as states/ in the legacy state's
    // case.
    fs::create_directories(path.parent_path());
    // mkfifo and create_symlink both fail on a name that is taken; removing a missing one is no
    // error.
    fs::remove(path);
    if (kind == Kind::fifo) {
        // 80 is far above the number of table entries, so a failed set-up cannot pass for a count
        // of wrong readers.
        if (::mkfifo(path.c_str(), 0600) != 0) std::_Exit(80);
    } else {
        fs::create_symlink("/dev/zero", path);
    }
}

struct Reader {
    const char* name;
    // Plants the stand-in(s) under `dir` and reads; true when nothing was loaded.
    std::function<bool(const fs::path& dir, Kind kind)> run;
};

const std::vector<Reader>& readers() {
    static const std::vector<Reader> table = {
        {"savestate file", [](const fs::path& d, Kind k) {
             plant(d / "a.pst", k);
             CPUState cpu{};
             return boot_state_load((d / "a.pst").c_str(), 1, 2, &cpu) == 0;
         }},
        {"legacy state found by the slot set-up", [](const fs::path& d, Kind k) {
             plant(d / "states" / "state_80010000_slot01.pst", k);
             savestate_configure((d / "states").string(), 1, 0x80010000u, "openbios", 0);
             // There is no result to check here: coming back before the alarm is the whole test,
             // as in the other entries that simply return true.
             return true;
         }},
        {"savestate slot, thumbnail and texture residency", [](const fs::path& d, Kind k) {
             // Comes before the planting, because the slot's path is asked of the savestate code
             // once its folder is set.
             savestate_configure((d / "slots").string(), 1, 0x80010000u, "", 0);
             char path[600];
             if (!savestate_slot_path(4, path, sizeof path)) return false;
             const fs::path pst = path;
             plant(pst, k);
             // replace_extension changes a path in place, so it works on a copy and pst keeps the
             // slot's own name.
             plant(fs::path(pst).replace_extension(".thumb"), k);
             plant(fs::path(pst).replace_extension(".hdres"), k);
             u8* data = nullptr;
             size_t size = 0;
             std::vector<u32> px(128 * 96);
             // The chain stops at the first read that reports something loaded, so the later ones
             // are then not tried.
             const bool none = savestate_read_slot(4, &data, &size) == 0 &&
                               savestate_read_thumb(4, px.data(), 128, 96) == 0 &&
                               savestate_read_hd_residency(4) == 0;
             // data is still null when the slot read gave no buffer, and free accepts that.
             std::free(data);
             return none;
         }},
        {"input.ini", [](const fs::path& d, Kind k) {
             plant(d / "input.ini", k);
             load_input_config((d / "zendrel").c_str());
             return fs::symlink_status(d / "input.ini").type() != fs::file_type::regular;
         }},
        {"keybinds.ini", [](const fs::path& d, Kind k) {
             plant(d / "keybinds.ini", k);
             psx_keybinds_init((d.string() + "/").c_str());
             // Not replaced by a file of defaults either.
             return fs::symlink_status(d / "keybinds.ini").type() != fs::file_type::regular;
         }},
        {"host key map", [](const fs::path& d, Kind k) {
             plant(d / "config.ini", k);
             host_keymap_load((d / "config.ini").c_str());
             return true;
         }},
        {"port INI", [](const fs::path& d, Kind k) {
             plant(d / "zendrel-port.ini", k);
             ZendrelPortConfig ini;
             ini.load(d / "zendrel-port.ini");
             return ini.entries().empty();
         }},
        {"disc.cfg and bios.cfg", [](const fs::path& d, Kind k) {
             plant(d / "disc.cfg", k);
             plant(d / "bios.cfg", k);
             const std::string argv0 = (d / "zendrel").string();
             return read_cached_path(argv0.c_str(), "disc.cfg").empty() &&
                    read_cached_path(argv0.c_str(), "bios.cfg").empty();
         }},
        {"BIOS image", [](const fs::path& d, Kind k) {
             plant(d / "bios.bin", k);
             return bios_backend_for_file(d / "bios.bin", nullptr, nullptr) == nullptr;
         }},
        {"local game executable of the text guard", [](const fs::path& d, Kind k) {
             plant(d / "game.exe", k);
             arm_text_image_guard((d / "game.exe").string(), 0x80010000u, "");
             return true;
         }},
        {"bezel artwork", [](const fs::path& d, Kind k) {
             plant(d / "bezel.png", k);
             // A relative name, which leads to the planted file only when taken from the folder
             // passed below. The global is emptied afterwards so that it does not name this file
             // any longer.
             g_bezel_path = "bezel.png";
             presentation_load_bezel(d);
             g_bezel_path.clear();
             return true;
         }},
    };
    return table;
}

// In the child: every reader in turn; the exit code counts readers that loaded
// something. A reader that blocks is ended by the alarm.
[[noreturn]] void run_all(Kind kind) {
    ::alarm(20);
    int wrong = 0;
    const fs::path base = folder_for(kind == Kind::fifo ? "fifo" : "device");
    int i = 0;
    for (const Reader& r : readers()) {
        // Printed before the read, so that after an alarm the last such line names the reader that
        // blocked.
        std::fprintf(stderr, "reading: %s\n", r.name);
        const fs::path dir = base / std::to_string(i++);
        fs::create_directories(dir);
        if (!r.run(dir, kind)) {
            std::fprintf(stderr, "loaded something: %s\n", r.name);
            ++wrong;
        }
    }
    std::fflush(stderr);
    // Leaves without running exit handlers or static destructors, and without flushing streams,
    // hence the flush above.
    std::_Exit(wrong);
}

TEST(UserFileReaders, AFifoOrADeviceInAFilesPlaceIsRefusedAtOnce) {
    // In this style the child is a fresh run of the test program up to the death test, not a bare
    // fork of the parent with whatever state it has.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A child ended by the alarm dies of a signal, which is no exit with a code, so a blocked
    // reader fails this as surely as a non-zero count.
    EXPECT_EXIT(run_all(Kind::fifo), ::testing::ExitedWithCode(0), "") << "FIFO";
    EXPECT_EXIT(run_all(Kind::device), ::testing::ExitedWithCode(0), "") << "device";
}

TEST(UserFileReaders, RegularFilesWithinTheLimitAreRead) {
    const fs::path d = folder_for("regular");
    struct Case {
        const char* name;
        std::string text;
        std::uintmax_t limit;
        UserFileStatus want;
    };
    // The limit is inclusive: 16 bytes pass at a limit of 16, and 17 are refused whole, leaving
    // the output empty instead of cut to 16.
    const std::vector<Case> cases = {
        {"small", "a=1\n", 16, UserFileStatus::ok},
        {"at the limit", std::string(16, 'x'), 16, UserFileStatus::ok},
        {"over the limit", std::string(17, 'x'), 16, UserFileStatus::too_large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before it is read; opening it also drops the previous case's text.
        std::ofstream(d / "f.txt", std::ios::binary) << c.text;
        std::string out;
        EXPECT_EQ(user_file_read(d / "f.txt", c.limit, out), c.want);
        EXPECT_EQ(out, c.want == UserFileStatus::ok ? c.text : std::string());
    }
    std::string out;
    EXPECT_EQ(user_file_read(d / "missing.txt", 16, out), UserFileStatus::missing);
    EXPECT_EQ(user_file_read(d, 16, out), UserFileStatus::not_regular);  // a folder
}

}  // namespace
