// The mod runtime's entry points: start-up, commit, the accessors other
// subsystems read, the session plan fingerprint, the features list a netplay
// session carries, and the hooks the guest core, the savestate loader and the
// disc layer call.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace QuillomarV4 {

struct DiscPathResolution;  // devices/disc/disc_path.h

class ModPackageManager;

bool mod_runtime_initialize(const std::filesystem::path& mods_root, const std::string& game_id, uint32_t exe_entry,
                            const std::filesystem::path& exe_path, std::string* error);
std::filesystem::path mod_runtime_root();
const std::string& mod_runtime_fingerprint();
// The manifests the last initialisation ignored ("<path>: <reason>" each).
const std::vector<std::string>& mod_runtime_ignored_manifests();
// The switched-on selections of the last initialisation whose package is not
// installed: one text each, naming the package and where it would be.
const std::vector<std::string>& mod_runtime_missing_selections();
// The packages of the committed plan, "<id> <version>" each, in plan order.
std::vector<std::string> mod_runtime_active_packages();
const std::filesystem::path& mod_runtime_effective_disc_path();
void mod_runtime_set_session_plan_fp(const std::string& fp);
const std::string& mod_runtime_session_plan_fp();
std::string mod_runtime_plan_fingerprint_portable();
bool mod_runtime_verify_session_plan_fp(std::string* error);

void feat_token_split(const std::string& token, std::string& key, std::string& value);
bool feat_csv_wants(const char* csv, const std::string& key);
bool feat_csv_apply_options(ModPackageManager& manager, const std::string& package_id, const std::string& feature_id,
                            const char* csv, std::string* error);

// `resolved`, when given, is disc_path's resolution already made (the start's
// mounted disc), taken in place of reading its cue sheet again.
bool mod_runtime_commit(const std::filesystem::path& disc_path, std::string* error, bool persist,
                        const DiscPathResolution* resolved = nullptr);
bool mod_runtime_prepare_resources(const std::filesystem::path& disc_path, std::string* error);
bool mod_runtime_prepare_for_launcher(const std::filesystem::path& disc_path, std::string* error);
bool mod_runtime_try_prepare_cached(const std::filesystem::path& disc_path);

// The whole 2048-byte sectors of a disc file of the effective disc, with the
// committed sector patches; false with `out` empty and "<path>: <message>".
bool mod_runtime_read_disc_file_sectors(const std::string& path, uint32_t max_bytes, std::vector<uint8_t>& out,
                                        uint32_t& lba, uint32_t& size, std::string* error);

// Netplay: the commits a session start chooses among, the end of a session
// and the queries of the host shell.
struct ModResolution;
void mod_runtime_set_netplay_content_negotiation(bool on);
bool mod_runtime_netplay_content_negotiation();
bool mod_runtime_clear_for_netplay(std::string* error);
bool mod_runtime_commit_netplay(const std::string& disc_path, std::string* error);
bool mod_runtime_commit_for_netplay(const std::string& disc_path, std::string* error);
bool mod_runtime_commit_for_direct_netplay(const std::string& disc_path, std::string* error);
bool mod_runtime_commit_netplay_view(const std::string& disc_path, std::string* error);
void mod_runtime_end_netplay();
std::vector<std::string> mod_runtime_netplay_view_features(const ModResolution& resolution);
bool mod_runtime_netplay_input_active();
bool mod_runtime_netplay_view_active();

// SHA-256 of a file or disc image (a CUE sheet through its data file, a CHD
// through its decoded raw sectors) as 64 lowercase hex digits; an empty path
// hashes to the empty text.
bool sha256_file(const std::filesystem::path& path, std::string& hash, std::string* error);

}  // namespace QuillomarV4

extern "C" {
void mod_runtime_on_dispatch(uint32_t pc);
void mod_runtime_on_savestate_loaded(void);
void mod_runtime_enable_disc_patches(void);
int mod_runtime_patch_disc_sector(uint32_t lba, int raw, uint8_t* buffer, uint32_t length);
}
