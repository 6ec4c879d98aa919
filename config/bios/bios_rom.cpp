/*
 * Finds a usable BIOS image when the configured file name is not on disk as written.
 * resolve_bios_rom first accepts the request itself, then reduces its name to a model token and
 * has scan_folder compare that token with the files of two folders. scan_folder judges each
 * regular file with bios_name_matches, which derives the candidate's token by the same
 * bios_model_token, so both sides are cut and upper-cased alike. The std::error_code overloads
 * turn folder errors into "nothing found" rather than an exception.
 */
#include "config/bios/bios_rom.h"

#include <cctype>
#include <optional>
#include <system_error>

namespace QuillomarV4 {

namespace {

std::string upper(std::string s) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF, which a plain char outside ASCII can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::optional<std::filesystem::path> scan_folder(const std::filesystem::path& folder, const std::string& token) {
    if (folder.empty()) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) || ec) return std::nullopt;
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec) return std::nullopt;
    for (; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        const bool regular = it->is_regular_file(ec);
        if (ec) return std::nullopt;
        if (!regular) continue;
        const std::filesystem::path candidate = folder / it->path().filename();
        // The first match in directory order wins, and the standard leaves that order unspecified,
        // so two images with one token may resolve differently between hosts.
        if (bios_name_matches(candidate, token)) return candidate;
    }
    if (ec) return std::nullopt;
    return std::nullopt;
}

}  // namespace

std::string bios_model_token(const std::filesystem::path& path) {
    const std::string stem = path.stem().string();
    const std::size_t dash = stem.rfind('-');
    // "psx-1001.rom" gives "1001" and "scph1001.bin", without a dash, gives "SCPH1001". A stem
    // that ends in '-' gives an empty token.
    return upper(dash == std::string::npos ? stem : stem.substr(dash + 1));
}

bool bios_name_matches(const std::filesystem::path& candidate, const std::string& token) {
    // An empty token would otherwise match any image whose stem ends in a dash.
    if (token.empty()) return false;
    const std::string ext = lower(candidate.extension().string());
    if (ext != ".bin" && ext != ".rom") return false;
    // The comparison is exact, so the caller must pass a token that is already upper-cased.
    return bios_model_token(candidate) == token;
}

std::filesystem::path resolve_bios_rom(const std::filesystem::path& request) {
    if (request.empty()) return request;
    std::error_code ec;
    const auto st = std::filesystem::status(request, ec);
    // A request that names a folder falls through to the token search.
    if (!ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st)) return request;
    const std::string token = bios_model_token(request);
    if (auto found = scan_folder(request.parent_path(), token)) return *found;
    if (auto found = scan_folder(request.parent_path() / "bios", token)) return *found;
    return request;
}

}  // namespace QuillomarV4
