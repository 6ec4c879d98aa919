// Finding a BIOS image by its model token when the requested file name does
// not exist as given (scph1001.bin, SCPH-1001.BIN, psx-1001.rom ...).
#pragma once

#include <filesystem>
#include <string>

namespace QuillomarV4 {

// The request itself when it names an existing non-folder; else the first
// image with the same model token in the request's folder, then in that
// folder's "bios" subfolder; else the request unchanged.
std::filesystem::path resolve_bios_rom(const std::filesystem::path& request);

// The upper-cased text after the last '-' of the file stem (the whole stem
// when it has none).
std::string bios_model_token(const std::filesystem::path& path);

// True when the candidate ends in .bin or .rom (any case) and has the token.
bool bios_name_matches(const std::filesystem::path& candidate, const std::string& token);

}  // namespace QuillomarV4
