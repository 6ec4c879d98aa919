// The debug server's request line reader: an arbitrary byte stream arrives in
// arbitrary receive splits. The first byte gives the number of split sizes (0-15),
// the bytes after it the sizes (1-256 each; 0 stands for a receive that asks for
// all the room), the rest is the stream. The line must be what the rules give for
// the stream alone, whatever the splits: the bytes up to the first line feed (a
// carriage return before it dropped), or the first 8191 bytes without one (a
// carriage return in the last place dropped), or no line when the peer closes
// first; never more than 8191 bytes taken.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "debug/server/debug_server.h"
#include "fuzz_common.h"

namespace {

constexpr size_t kMaxLine = kDebugRequestBytes - 1;

std::vector<uint8_t> with_splits(std::vector<uint8_t> splits, const std::string& stream) {
    std::vector<uint8_t> out;
    out.push_back(static_cast<uint8_t>(splits.size()));
    out.insert(out.end(), splits.begin(), splits.end());
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

std::vector<std::vector<uint8_t>> seeds() {
    return {
        with_splits({}, "{\"cmd\":\"frame\",\"id\":1}\n"),
        with_splits({1}, "frame   \r\n"),
        with_splits({3, 1, 7}, "{\"cmd\":\"ping\"}\r\nrest"),
        with_splits({0}, std::string(8190, 'x') + "\r"),
        with_splits({200, 13}, std::string(8191, 'y') + "\n"),
        with_splits({2}, std::string("a\0b\r\n", 5)),
        with_splits({}, "no line feed before the close"),
    };
}

// What the rules give for the stream: whether a line is complete, and its text.
bool expected(const uint8_t* stream, size_t size, std::string* line) {
    const size_t window = size < kMaxLine ? size : kMaxLine;
    const void* lf = std::memchr(stream, '\n', window);
    size_t n;
    if (lf) {
        n = static_cast<size_t>(static_cast<const uint8_t*>(lf) - stream);
    } else if (size >= kMaxLine) {
        n = kMaxLine;
    } else {
        return false;
    }
    if (n > 0 && stream[n - 1] == '\r') --n;
    line->assign(reinterpret_cast<const char*>(stream), n);
    // The line is a text: it ends at its first NUL.
    line->resize(std::strlen(line->c_str()));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zendrel_fuzz::write_seeds_if_asked(seeds);
    if (size == 0) return 0;
    const size_t count = data[0] % 16;
    if (size < 1 + count) return 0;
    const uint8_t* splits = data + 1;
    const uint8_t* stream = data + 1 + count;
    const size_t length = size - 1 - count;

    static DebugLineReader reader;
    reader.reset();
    size_t at = 0, turn = 0;
    while (!reader.complete() && at < length) {
        const size_t room = reader.room();
        if (room == 0 || room > kMaxLine) std::abort();
        size_t ask = room;
        if (count) {
            const size_t s = splits[turn++ % count];
            if (s != 0 && s < ask) ask = s;
        }
        const size_t n = length - at < ask ? length - at : ask;
        std::memcpy(reader.space(), stream + at, n);
        reader.take(n);
        at += n;
    }
    if (at > kMaxLine) std::abort();
    std::string want;
    const bool complete = expected(stream, length, &want);
    if (reader.complete() != complete) std::abort();
    if (complete) {
        if (reader.room() != 0) std::abort();
        const char* line = reader.line();
        if (std::strlen(line) > kMaxLine || want != line) std::abort();
    }
    return 0;
}
