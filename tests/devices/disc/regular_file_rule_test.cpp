// A FIFO in place of a memory-card file, a disc image, a cue sheet or a track
// file is refused at once with a clear message: no reader waits for a writer.
// Should a reader block, a watchdog opens the FIFO's other end after a while,
// so that the reader ends and the case fails instead of hanging.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "devices/disc/cue_sheet.h"
#include "devices/disc/disc_fixtures.h"
#include "devices/disc/disc_identity.h"
#include "devices/disc/disc_path.h"
#include "devices/disc/iso_reader.h"
#include "devices/sio/memcard.h"

namespace {

// Runs each disc and memory-card reader against a FIFO and checks that it refuses promptly, with a
// message naming the file. Each case builds its fixture in its own folder, then calls the reader
// on the test's thread while a Watchdog runs beside it. The watchdog's blocked flag separates a
// reader that refused by itself from one that had to be released. The FIFO must exist before the
// watchdog starts, and the flag must be read before it is destroyed.
struct Watchdog {
    explicit Watchdog(const std::string& fifo) : path(fifo), thread([this] { watch(); }) {}
    // Setting done ends either loop of watch() at its next check, about 10 ms later at most, so a
    // prompt reader does not cost the full three seconds.
    ~Watchdog() {
        done = true;
        thread.join();
    }
    void watch() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done) return;
        blocked = true;
        // A blocked reader waits for a writer: be one and leave again, so it reads the end.
        while (!done) {
            // Opening a FIFO for writing with O_NONBLOCK fails at once when nobody is reading, so
            // the watchdog cannot hang here itself. The loop keeps trying because a reader may
            // open the FIFO again after its first release.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::string path;
    std::atomic<bool> done{false}, blocked{false};
    // Declared last because members are initialised in declaration order: the thread starts
    // running watch() at once and uses path, done and blocked.
    std::thread thread;
};

// An existing folder is reused, since the result of mkdir is not checked.
std::string fresh_folder(const std::string& name) {
    const std::string dir = disc_test::work_dir() + "/fifo_" + name;
    ::mkdir(dir.c_str(), 0755);
    return dir;
}

// Removes a leftover from an earlier run first, because mkfifo fails when the path exists.
std::string make_fifo(const std::string& path) {
    ::unlink(path.c_str());
    EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
    return path;
}

void write_text(const std::string& path, const std::string& text) {
    disc_test::write_all(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// One reader under test. make runs before the watchdog starts, and read gets the same folder
// afterwards, so both must agree on the file names.
struct Case {
    const char* reader;
    // Makes the fixture in `dir`; the FIFO's path is returned.
    std::function<std::string(const std::string& dir)> make;
    // Runs the reader; its message (or what it printed).
    std::function<std::string(const std::string& dir, bool* refused)> read;
    const char* wanted;  // a part of the message
};

TEST(RegularFileRule, ReadersRefuseAFifoAtOnce) {
    const Case cases[] = {
        {"memory card",
         [](const std::string& dir) { return make_fifo(dir + "/card1.mcd"); },
         [](const std::string& dir, bool* refused) {
             // This reader's message is taken from stderr, so the capture has to begin before the
             // slots are set up and end after the presence check.
             testing::internal::CaptureStderr();
             // Kept in a named string because the config holds only a pointer to its characters.
             const std::string card = dir + "/card1.mcd";
             const MemcardSlotConfig config{card.c_str(), 1, nullptr, 0};
             memcard_init_slots(dir.c_str(), &config);
             *refused = memcard_is_present(0) == 0;
             return testing::internal::GetCapturedStderr();
         },
         "is not a regular file"},
        {"ISO image (reader)",
         [](const std::string& dir) { return make_fifo(dir + "/game.iso"); },
         [](const std::string& dir, bool* refused) {
             PS1::ISOReader reader;
             *refused = !reader.Open(dir + "/game.iso");
             return reader.GetLastError();
         },
         "not a regular file"},
        {"ISO image (identity)",
         [](const std::string& dir) { return make_fifo(dir + "/game.iso"); },
         [](const std::string& dir, bool* refused) {
             const QuillomarV4::DiscIdentity id = QuillomarV4::identify_disc(dir + "/game.iso", "", 0, false, false, nullptr);
             *refused = !id.opened;
             return id.message;
         },
         "is not a regular file"},
        {"CUE sheet (path resolution)",
         [](const std::string& dir) { return make_fifo(dir + "/game.cue"); },
         [](const std::string& dir, bool* refused) {
             const QuillomarV4::DiscPathResolution r = QuillomarV4::resolve_disc_path(dir + "/game.cue");
             *refused = !r.mounts_cue;
             return r.message;
         },
         "could not be read: not a regular file"},
        {"CUE sheet (identity)",
         [](const std::string& dir) { return make_fifo(dir + "/game.cue"); },
         [](const std::string& dir, bool* refused) {
             const QuillomarV4::DiscIdentity id = QuillomarV4::identify_disc(dir + "/game.cue", "", 0, false, false, nullptr);
             *refused = !id.opened;
             return id.message;
         },
         "not a regular file"},
        {"BIN named by a cue sheet",
         [](const std::string& dir) {
             // The cue sheet is an ordinary file here and only the track file is a FIFO, so the
             // refusal has to come from opening the BIN.
             write_text(dir + "/game.cue", "FILE \"game.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
             return make_fifo(dir + "/game.bin");
         },
         [](const std::string& dir, bool* refused) {
             PS1::ISOReader reader;
             *refused = !reader.Open(dir + "/game.cue");
             return reader.GetLastError();
         },
         "not a regular file"},
        {"BIN image (identity)",
         [](const std::string& dir) { return make_fifo(dir + "/game.bin"); },
         [](const std::string& dir, bool* refused) {
             const QuillomarV4::DiscIdentity id = QuillomarV4::identify_disc(dir + "/game.bin", "", 0, false, false, nullptr);
             *refused = !id.opened;
             return id.message;
         },
         "is not a regular file"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        // Several cases use the same file names, such as game.iso, so the index gives each its own
        // folder: fifo_0, fifo_1 and so on.
        const std::string dir = fresh_folder(std::to_string(index++));
        const std::string fifo = c.make(dir);
        bool refused = false;
        std::string message;
        bool blocked;
        {
            Watchdog watchdog(fifo);
            message = c.read(dir, &refused);
            // Copied while the watchdog still exists. The end of this scope joins its thread, so
            // nothing touches the FIFO once the checks begin.
            blocked = watchdog.blocked;
        }
        EXPECT_FALSE(blocked) << "the reader waited for a writer of the FIFO";
        EXPECT_TRUE(refused);
        EXPECT_NE(message.find(c.wanted), std::string::npos) << message;
        // Only the last path component is looked for: a FIFO at fifo_5/game.bin needs "game.bin"
        // in the message.
        EXPECT_NE(message.find(fifo.substr(fifo.rfind('/') + 1)), std::string::npos) << "names the file: " << message;
    }
}

}  // namespace
