// Minimal read-only ISO9660 directory reader on top of the disc image reader.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "devices/disc/iso_reader.h"

namespace PS1 {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

uint32_t ISOReader::Read733(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// `record` must hold at least as many bytes as its length byte says; the identifier is
// taken only when it fits inside the record.
bool ISOReader::ParseDirectoryRecord(const uint8_t* record, ISOFileEntry& entry) {
    const uint32_t length = record[0];
    if (length <= 32) return false;
    entry.lba = Read733(record + 2);
    entry.size = Read733(record + 10);
    entry.is_directory = (record[25] & 0x02) != 0;
    const uint32_t idlen = record[32];
    if (idlen == 0 || 33 + idlen > length) return false;
    const uint8_t* id = record + 33;
    if (idlen == 1 && id[0] == 0) {
        entry.name = ".";
    } else if (idlen == 1 && id[0] == 1) {
        entry.name = "..";
    } else {
        uint32_t n = 0;
        while (n < idlen && id[n] != ';') ++n;
        entry.name.assign(reinterpret_cast<const char*>(id), n);
    }
    return true;
}

std::vector<ISOFileEntry> ISOReader::ListFilesByLBA(uint32_t lba, uint32_t size) {
    std::vector<ISOFileEntry> out;
    last_error.clear();
    if (size == 0 || lba == 0 || !is_open) return out;
    const uint64_t sectors = (uint64_t(size) + 2047) / 2048;
    // The directory must lie inside the image.
    if (uint64_t(lba) + sectors > GetSectorCount()) {
        last_error = "its record names sectors " + std::to_string(lba) + " to " + std::to_string(lba + sectors - 1) +
                     ", outside the image, which holds " + std::to_string(GetSectorCount()) + " sectors";
        // Inside the volume the image is cut short there.
        if (lba < volume_sectors && GetSectorCount() < volume_sectors)
            last_error += ", fewer than the " + std::to_string(volume_sectors) +
                          " its file system gives: the image is cut short";
        return out;
    }
    // Read one sector at a time: the size on the disc never decides how much is
    // allocated, and the walk ends at the first sector that starts with no record
    // (as every gap does), so it stays linear in what the image stores. Records do
    // not cross sector boundaries.
    uint8_t sec[2048];
    uint64_t loaded = UINT64_MAX;
    uint64_t off = 0;
    while (off < size) {
        const uint64_t index = off / 2048;
        const uint32_t in = static_cast<uint32_t>(off % 2048);
        if (index != loaded) {
            if (!ReadSector(static_cast<uint32_t>(lba + index), sec)) return {};
            loaded = index;
        }
        const uint32_t len = sec[in];
        if (len == 0) {
            if (in == 0) break;
            off = (index + 1) * 2048;
            continue;
        }
        if (in + len > 2048) break;
        const uint8_t* rec = sec + in;
        off += len;
        if (len <= 32 || rec[32] == 0) continue;
        ISOFileEntry e;
        if (!ParseDirectoryRecord(rec, e)) continue;
        if (e.name == "." || e.name == "..") continue;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<ISOFileEntry> ISOReader::ListFiles(const std::string& path) {
    if (!is_open) return {};
    if (path.empty()) return ListFilesByLBA(root_lba, root_size);
    const std::string want = upper(path);
    for (const ISOFileEntry& e : ListFilesByLBA(root_lba, root_size))
        if (e.is_directory && upper(e.name) == want) return ListFilesByLBA(e.lba, e.size ? e.size : 2048);
    return {};
}

bool ISOReader::FindFile(const std::string& path, ISOFileEntry& entry) {
    if (!is_open) return false;
    size_t c = path.find('/');
    if (c == std::string::npos) c = path.find('\\');
    std::vector<ISOFileEntry> list;
    std::string name;
    if (c == std::string::npos) {
        list = ListFilesByLBA(root_lba, root_size);
        name = path;
    } else {
        const std::string dir = path.substr(0, c);
        list = dir.empty() ? ListFilesByLBA(root_lba, root_size) : ListFiles(dir);
        name = path.substr(c + 1);
    }
    const std::string want = upper(name);
    for (const ISOFileEntry& e : list)
        if (upper(e.name) == want) {
            entry = e;
            return true;
        }
    return false;
}

uint64_t ISOReader::ReadFile(const std::string& path, uint8_t* buffer, uint64_t max) {
    last_error.clear();
    if (!buffer) return 0;
    ISOFileEntry e;
    if (!FindFile(path, e)) return 0;
    const uint64_t n = std::min<uint64_t>(max, e.size);
    uint64_t copied = 0;
    uint8_t sec[2048];
    for (uint64_t i = 0; copied < n; ++i) {
        if (uint64_t(e.lba) + i > 0xFFFFFFFFull || !ReadSector(static_cast<uint32_t>(e.lba + i), sec)) break;
        const uint64_t take = std::min<uint64_t>(2048, n - copied);
        std::memcpy(buffer + copied, sec, take);
        copied += take;
    }
    return copied;
}

uint32_t ISOReader::GetFileSize(const std::string& path) {
    ISOFileEntry e;
    return FindFile(path, e) ? e.size : 0;
}

}  // namespace PS1
