// gpu_vram_png <in.vram> <out.png> [scale]
// Converts a VRAM image ("ZVR1", 16-bit width and height, then BGR555
// pixels, all little-endian) into an RGB PNG, each pixel enlarged to
// scale x scale (default 4) so that small scenes are easy to look at.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// PNG stores its integers most significant byte first, so the shift runs from 24 down to 0:
// 0x00000140 is appended as 00 00 01 40.
void put32be(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length field counts only the data, while the CRC covers the type and the data. That is why
// `start` is taken after the length has been written. `type` must hold at least four characters.
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    put32be(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32be(png, static_cast<uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

int fail(const std::string& message) {
    std::fprintf(stderr, "gpu_vram_png: %s\n", message.c_str());
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return fail("usage: gpu_vram_png <in.vram> <out.png> [scale 1-16]");
    // atoi gives 0 for text without a number, which the range check below turns into an error.
    const int scale = argc == 4 ? std::atoi(argv[3]) : 4;
    if (scale < 1 || scale > 16) return fail("scale must be 1 to 16");
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return fail(std::string("cannot open ") + argv[1]);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 8 || std::string(file.begin(), file.begin() + 4) != "ZVR1")
        return fail(std::string(argv[1]) + ": not a VRAM image");
    const int w = file[4] | file[5] << 8, h = file[6] | file[7] << 8;
    // These limits also keep the later int arithmetic small: at scale 16 the output is at most
    // 16384 x 8192.
    if (w < 1 || w > 1024 || h < 1 || h > 512) return fail(std::string(argv[1]) + ": size out of range");
    // An exact size match is what lets the pixel loop index `file` without further checks.
    if (file.size() != 8 + static_cast<size_t>(w) * h * 2)
        return fail(std::string(argv[1]) + ": file size does not match " + std::to_string(w) + " x " + std::to_string(h));

    const int ow = w * scale, oh = h * scale;
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(oh) * (1 + ow * 3));
    for (int y = 0; y < oh; ++y) {
        // Each PNG row begins with a filter byte, 0 meaning unfiltered; it is the 1 in the reserve
        // above.
        raw.push_back(0);
        for (int x = 0; x < ow; ++x) {
            // The integer divisions repeat source pixels: at scale 4, output columns 0 to 3 all
            // read column 0, and rows work the same way.
            const size_t at = 8 + 2 * (static_cast<size_t>(y / scale) * w + x / scale);
            const uint16_t p = static_cast<uint16_t>(file[at] | file[at + 1] << 8);
            // Red sits in the lowest five bits, so this shift order yields the R, G, B order PNG
            // expects.
            for (int shift : {0, 5, 10}) {
                const int c = (p >> shift) & 31;
                // Refilling the low bits from the top ones spans the full range: 31 becomes 248 |
                // 7 = 255, and 16 becomes 128 | 4 = 132.
                raw.push_back(static_cast<uint8_t>(c << 3 | c >> 2));
            }
        }
    }
    // compress2 reads this as the buffer's capacity and overwrites it with the length used, hence
    // the resize afterwards.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return fail("compression failed");
    packed.resize(packed_size);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32be(header, static_cast<uint32_t>(ow));
    put32be(header, static_cast<uint32_t>(oh));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});

    const std::string out_path = argv[2], tmp = out_path + ".tmp";
    {
        // The block closes the stream before the file is renamed.
        std::ofstream out(tmp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) return fail("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), out_path.c_str()) != 0) return fail("cannot rename " + tmp);
    return 0;
}
