// The netplay profile interface and the netplay commits. A profile, once
// registered, stays for the process: the cases without one run in a process
// of their own.
#include <cstring>

#include <gtest/gtest.h>

#include "mods/psx_mod.h"
#include "mods/runtime/netplay_internal.h"
#include "mods/runtime/runtime_state.h"
#include "platform/checksum.h"
#include "tests/common/own_process.h"
#include "tests/mods/mod_test_util.h"

using namespace QuillomarV4;
using namespace mod_test;

namespace {

// Does nothing because the netplay tests look at which plug-ins a commit puts into the plan, not
// at what a callback does.
void nothing() {}
// Registration runs with the static initialisation, so the ids are known before a test body
// initialises the runtime. The manifest of mods_root names "test.view" and "test.core" but not
// "test.sim", so that one can enter a plan here through the registered profile alone.
const bool registered = [] {
    psx_mod_register_activation_plugin("test.view", nothing);
    psx_mod_register_activation_plugin("test.core", nothing);
    psx_mod_register_activation_plugin("test.sim", nothing);
    return true;
}();

// Package "vw": feature "look" has a local-view plug-in, "core" a plug-in
// without a netplay role; `extra` is appended to the manifest.
void mods_root(const fs::path& dir, const std::string& extra = "") {
    // The folder names repeat the id and version of the manifest. `extra` lands after the last
    // [[plugin]] table, so it has to open with a table header of its own: bare keys would become
    // part of the "test.core" entry.
    write_text(dir / "mods" / "installed" / "vw" / "1.0.0" / "manifest.toml",
               "format_version = 9\nid = \"vw\"\nversion = \"1.0.0\"\nname = \"View\"\n\n[[target]]\n"
               "game_id = \"GAME\"\n\n[[feature]]\nid = \"look\"\nname = \"Look\"\ndefault_enabled = true\n\n"
               "[[feature]]\nid = \"core\"\nname = \"Core\"\ndefault_enabled = true\n\n"
               "[[plugin]]\nfeature = \"look\"\nid = \"test.view\"\nnetplay = \"local_view\"\n\n"
               "[[plugin]]\nfeature = \"core\"\nid = \"test.core\"\n" +
                   extra);
    // The base manifest has no resource naming this file; the resource case of
    // DirectOfferedAndLanFailure adds one.
    write_text(dir / "mods" / "installed" / "vw" / "1.0.0" / "art.png", "png");
    // DirectOfferedAndLanFailure hashes the same 4096 bytes to bind a target to this disc, so size
    // and filler must be changed in both places.
    write_text(dir / "disc.iso", std::string(4096, 'x'));
    std::string error;
    // A failed ASSERT leaves this helper but not its caller, so the calling test would run on with
    // the runtime not initialised.
    ASSERT_TRUE(mod_runtime_initialize(dir / "mods", "GAME", 0, "", &error)) << error;
}

// The id is the same for every record and the last role stays false, so a verdict can differ only
// by package, feature and the two flags given.
ModResolution::Plugin plugin(const char* package, const char* feature, bool view, bool input) {
    return {"test.view", package, feature, view, input, false};
}

}  // namespace

TEST(ModNetplayNoProfile, QueriesAnswerForAnUnrestrictedGame) {
    test_process::in_own_process([&] {
        EXPECT_EQ(psx_mod_netplay_profile(), nullptr);
        // Without a profile the id comes back unchanged; with one it is mixed with a hash of
        // version and aspect, as the registration test works out.
        EXPECT_EQ(psx_mod_netplay_session_id(1234), 1234u);
        EXPECT_EQ(psx_mod_netplay_rollback_supported(), 1);
        EXPECT_EQ(psx_mod_netplay_savestates_supported(), 1);
        EXPECT_STREQ(psx_mod_netplay_version("fallback"), "fallback");
        for (int r : {0, 1, 2, 7}) EXPECT_EQ(psx_mod_netplay_renderer_allowed(r), 1) << r;
        // The request has to come before the query, or the 0 below would merely show the starting
        // state.
        psx_mod_netplay_set_active(1);
        EXPECT_EQ(psx_mod_netplay_is_active(), 0) << "no profile: never active";
        EXPECT_EQ(psx_mod_netplay_set_aspect(0), 0);
        EXPECT_EQ(psx_mod_netplay_set_options_identity(std::string(64, 'a').c_str()), 0) << "no settings package";
        EXPECT_EQ(psx_mod_netplay_set_options_identity(""), 1);

        // Room for 64 hex digits and the NUL.
        char out[65] = "?";
        const std::string upper = "ABCDEF0123456789" + std::string(48, 'E');
        // A null `written` skips the text comparison in the loop. The upper-case input is compared
        // further down, where its lower-cased form is spelled out.
        struct Case {
            const char* input;
            int result;
            const char* written;
        } cases[] = {{upper.c_str(), 1, nullptr}, {nullptr, 1, ""}, {"", 1, ""}};
        for (const Case& c : cases) {
            // The marker shows that an empty result was written by the call: a call that leaves
            // the buffer alone would leave "?" and fail the comparison with "".
            std::strcpy(out, "?");
            EXPECT_EQ(psx_mod_netplay_content_identity(c.input, out), c.result);
            if (c.written) {
                EXPECT_STREQ(out, c.written);
            }
        }
        // The last round of the loop left an empty text in `out`, so the digits compared next can
        // only come from this call. 16 characters and 48 more make the required 64.
        ASSERT_EQ(psx_mod_netplay_content_identity(upper.c_str(), out), 1);
        EXPECT_EQ(std::string(out), "abcdef0123456789" + std::string(48, 'e'));
        // Each text breaks one rule: the first is a digit short, the second has the right length
        // of 64 but ends in a letter that is no hex digit.
        const std::string short63(63, 'a'), bad = std::string(63, 'a') + "g";
        EXPECT_EQ(psx_mod_netplay_content_identity(short63.c_str(), out), 0);
        EXPECT_EQ(psx_mod_netplay_content_identity(bad.c_str(), out), 0);
        // The input was accepted above, so the refusal is due to the missing buffer.
        EXPECT_EQ(psx_mod_netplay_content_identity(upper.c_str(), nullptr), 0);
    });
}

// The parts run in sequence on one process state: a direct commit and its end, two failing direct
// commits, then the offers. The offers meet the manager as the last failing case left it, with
// "look" switched off.
TEST(ModNetplayNoProfile, DirectOfferedAndLanFailure) {
    test_process::in_own_process([&] {
        const fs::path dir = work_folder();
        mods_root(dir);
        std::string error;
        // A marker no commit could produce, since a portable fingerprint has 64 digits. It tells a
        // replaced value from one that was put back.
        mod_runtime_set_session_plan_fp("before");
        // No profile and no offer: the direct commit.
        ASSERT_TRUE(mod_runtime_commit_for_netplay_with(NetplayOffer(), (dir / "disc.iso").string(), &error)) << error;
        EXPECT_EQ(mod_runtime_session_plan_fp().size(), 64u);
        EXPECT_EQ(mod_runtime_session_plan_fp(), mod_runtime_plan_fingerprint_portable());
        // The offline manager is held aside from the commit until mod_runtime_end_netplay, which
        // is what allows the selections to be put back.
        EXPECT_TRUE(offline_manager_before_netplay().has_value());
        // Both default-enabled features are in the plan: a direct commit keeps "test.core"
        // although it declares no netplay role.
        EXPECT_EQ(state().committed_plan.plugins.size(), 2u);
        mod_runtime_end_netplay();
        EXPECT_FALSE(offline_manager_before_netplay().has_value());
        // Ending a session clears the fingerprint. It does not bring back "before"; a failed
        // commit does that.
        EXPECT_EQ(mod_runtime_session_plan_fp(), "");
        EXPECT_FALSE(state().committed_plan.ok);

        // A file-only resource fails the commit's netplay checks; a target bound
        // to this disc's hash gives no portable fingerprint (it is resolved
        // without the disc). Both put the manager and the session fingerprint back.
        uint8_t disc_hash[32];
        const std::string disc_bytes(4096, 'x');
        psx_sha256_compute(disc_bytes.data(), disc_bytes.size(), disc_hash);
        std::string hex;
        for (uint8_t b : disc_hash) {
            // Two digits and the NUL. The zero padding matters: without it a byte such as 0x0A
            // would give one digit and the hash fewer than 64.
            char t[3];
            std::snprintf(t, sizeof t, "%02x", b);
            hex += t;
        }
        // `extra` starts with a newline so that it can follow the manifest's last line. The target
        // case is put in the place of an existing table instead and loses that newline.
        struct Case {
            std::string extra;
            const char* message;
        } cases[] = {{"\n[[resource]]\nfeature = \"core\"\nid = \"art\"\nlabel = \"Art\"\ndefault = \"art.png\"\n",
                      "vw/core: netplay requires a verified size and SHA-256 for resource art"},
                     {"\n[[target]]\ngame_id = \"GAME\"\ndisc_sha256 = \"" + hex + "\"\n",
                      "LAN mods did not produce a verified content fingerprint."}};
        for (const Case& c : cases) {
            // Writes the base manifest afresh, so the second case does not inherit the resource
            // table of the first.
            mods_root(dir, "");
            std::string manifest = read_text(dir / "mods" / "installed" / "vw" / "1.0.0" / "manifest.toml");
            const size_t target = manifest.find("[[target]]\ngame_id = \"GAME\"\n");
            // A match with rfind from position 0 is a prefix test. The unbound [[target]] is
            // replaced, not joined by a second one, because left in place it would still match the
            // game without a disc hash.
            if (c.extra.rfind("\n[[target]]", 0) == 0)
                manifest.replace(target, std::strlen("[[target]]\ngame_id = \"GAME\"\n"), c.extra.substr(1));
            else
                manifest += c.extra;
            write_text(dir / "mods" / "installed" / "vw" / "1.0.0" / "manifest.toml", manifest);
            // mods_root has already initialised on the base manifest, so the runtime is
            // initialised again after the edit to take up the tables of this case.
            ASSERT_TRUE(mod_runtime_initialize(dir / "mods", "GAME", 0, "", &error)) << error;
            // The manifest enables "look" by default. Switching it off makes the manager differ
            // from a newly built one, so the check after the failure can tell a restored manager
            // from a default one.
            state().manager.set_feature_enabled("vw", "look", false, nullptr);
            mod_runtime_set_session_plan_fp("before");
            EXPECT_FALSE(mod_runtime_commit_for_direct_netplay((dir / "disc.iso").string(), &error));
            EXPECT_EQ(error, c.message);
            EXPECT_EQ(mod_runtime_session_plan_fp(), "before");
            // No offline manager may stay behind after a failed commit, since there is no session
            // whose end would use it.
            EXPECT_FALSE(offline_manager_before_netplay().has_value());
            EXPECT_FALSE(state().manager.selections.at("vw").features.at("look").enabled) << "the manager as it was";
        }

        // An offer with no packages clears; one without a fingerprint or with
        // oversized peer texts fails.
        NetplayOffer offer;
        // Unlike the default offer at the top, which led to a direct commit, this one is marked
        // valid and lists no packages: the call succeeds and leaves no committed plan.
        offer.valid = true;
        EXPECT_TRUE(mod_runtime_commit_for_netplay_with(offer, (dir / "disc.iso").string(), &error));
        EXPECT_FALSE(state().committed_plan.ok);
        // Set again after the clearing offer, because the three refusals below share this marker
        // and it is compared once, after the last of them.
        mod_runtime_set_session_plan_fp("before");
        offer.packages.push_back({"vw", "1.0.0", "look"});
        EXPECT_FALSE(mod_runtime_commit_for_netplay_with(offer, (dir / "disc.iso").string(), &error));
        EXPECT_EQ(error, "Netplay mod plan is missing its fingerprint.");
        // One digit more than a portable fingerprint has.
        offer.plan_fingerprint = std::string(65, 'a');
        EXPECT_FALSE(mod_runtime_commit_for_netplay_with(offer, (dir / "disc.iso").string(), &error));
        offer.plan_fingerprint = std::string(64, 'a');
        // With a fingerprint of the right length the commit gets as far as the feature list, which
        // is split at the comma: "look" is known, so the message names the second entry alone. In
        // the literal the '[' ends the hex escape, giving the single byte 0x1B.
        offer.packages[0].features = "look,\x1b[2Jbad";
        EXPECT_FALSE(mod_runtime_commit_for_netplay_with(offer, (dir / "disc.iso").string(), &error));
        EXPECT_EQ(error, "vw: unknown netplay feature \\x1B[2Jbad") << "a peer's text is escaped";
        EXPECT_EQ(mod_runtime_session_plan_fp(), "before");
    });
}

TEST(ModNetplayNoProfile, AnOfferedPlanIsCommittedAndTheSessionEndPutsTheSelectionsBack) {
    test_process::in_own_process([&] {
        const fs::path dir = work_folder();
        mods_root(dir);
        // The host's plan: "vw" with only "look"; its fingerprint as the host
        // computes it.
        ASSERT_TRUE(state().manager.set_feature_enabled("vw", "core", false, nullptr));
        // The fingerprint follows the current selections, so the local installation is made to
        // look like the host's for a moment: "core" goes off, the value is read, "core" goes on
        // again. Reading it outside the two switches would give the fingerprint of both features.
        const std::string fingerprint = mod_runtime_plan_fingerprint_portable();
        ASSERT_EQ(fingerprint.size(), 64u);
        ASSERT_TRUE(state().manager.set_feature_enabled("vw", "core", true, nullptr));

        NetplayOffer offer;
        offer.valid = true;
        offer.plan_fingerprint = fingerprint;
        offer.packages.push_back({"vw", "1.0.0", "look"});
        std::string error;
        ASSERT_TRUE(mod_runtime_commit_for_netplay_with(offer, (dir / "disc.iso").string(), &error)) << error;
        // "core" is enabled locally when the offer arrives, yet one plug-in is committed: the
        // offer's feature list decides, not the local selections.
        ASSERT_EQ(state().committed_plan.plugins.size(), 1u);
        EXPECT_EQ(state().committed_plan.plugins[0].id, "test.view");
        EXPECT_EQ(mod_runtime_session_plan_fp(), fingerprint);
        // The manager itself carries the host's choice during the session, which is why the user's
        // own has to be kept aside.
        EXPECT_FALSE(state().manager.feature_enabled("vw", "core"));
        mod_runtime_end_netplay();
        EXPECT_TRUE(state().manager.feature_enabled("vw", "core")) << "the offline selections are back";
        EXPECT_EQ(mod_runtime_session_plan_fp(), "");

        // Another fingerprint: the installation's check refuses the plan, and the
        // manager and the session fingerprint are put back.
        offer.plan_fingerprint = std::string(64, 'b');
        // The value is 64 digits long, so it cannot be turned down for its length like the
        // 65-digit one in the test before.
        mod_runtime_set_session_plan_fp("before");
        EXPECT_FALSE(mod_runtime_commit_for_netplay_with(offer, (dir / "disc.iso").string(), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(mod_runtime_session_plan_fp(), "before");
        EXPECT_TRUE(state().manager.feature_enabled("vw", "core"));
        EXPECT_FALSE(offline_manager_before_netplay().has_value());
        // A version that is not installed.
        offer.packages[0].version = "9.9.9";
        EXPECT_FALSE(mod_runtime_commit_for_netplay_with(offer, (dir / "disc.iso").string(), &error));
        EXPECT_TRUE(state().manager.feature_enabled("vw", "core"));
    });
}

TEST(ModNetplayNoProfile, ViewFeaturesAndTheOwnViewCommit) {
    test_process::in_own_process([&] {
        // Verdicts: an input plug-in whose feature writes memory is no view
        // feature; a package with a derived disc gives none.
        ModResolution r;
        // Filled by hand, as the verdict works from the resolution passed in; the runtime is not
        // initialised yet. "a/mixed" has two plug-ins, one with the view role and one with none,
        // and the second keeps the whole feature out of the result.
        r.plugins = {plugin("a", "in", false, true), plugin("a", "view", true, false), plugin("a", "mixed", true, false),
                     plugin("a", "mixed", false, false), plugin("b", "view", true, false)};
        ModResolution::Write w;
        w.package = "a";
        w.feature = "in";
        r.writes.push_back(w);
        EXPECT_EQ(mod_runtime_netplay_view_features(r), (std::vector<std::string>{"a/view", "b/view"}));
        // A derived disc counts against its whole package, not one feature: "b/view" was in the
        // list a moment ago and is gone now.
        ModResolution::DerivedDisc d;
        d.package = "b";
        r.derived_discs.push_back(d);
        EXPECT_EQ(mod_runtime_netplay_view_features(r), std::vector<std::string>{"a/view"});

        const fs::path dir = work_folder();
        mods_root(dir);
        // Starts with a marker so that the empty text after the commit shows that success clears
        // the message.
        std::string error = "?";
        ASSERT_TRUE(mod_runtime_commit_netplay_view((dir / "disc.iso").string(), &error));
        EXPECT_EQ(error, "");
        // "core" is enabled as well, but its plug-in has no view role and is left out of the plan.
        ASSERT_EQ(state().committed_plan.plugins.size(), 1u);
        EXPECT_EQ(state().committed_plan.plugins[0].id, "test.view");
        EXPECT_TRUE(mod_runtime_netplay_view_active());
        EXPECT_FALSE(mod_runtime_netplay_input_active());
        // The offered commit switches "core" off in the manager; this one narrows the plan and
        // leaves the manager alone.
        EXPECT_TRUE(state().manager.feature_enabled("vw", "core")) << "the user's selections stay";

        // Nothing to keep: still true, nothing committed.
        state().manager.set_feature_enabled("vw", "look", false, nullptr);
        // True does not mean that a plan exists: the caller has to look at committed_plan.ok or
        // ask mod_runtime_netplay_view_active.
        EXPECT_TRUE(mod_runtime_commit_netplay_view((dir / "disc.iso").string(), &error));
        EXPECT_FALSE(state().committed_plan.ok);
        EXPECT_FALSE(mod_runtime_netplay_view_active());

        mod_runtime_set_netplay_content_negotiation(true);
        EXPECT_TRUE(mod_runtime_netplay_content_negotiation());
        mod_runtime_set_netplay_content_negotiation(false);
    });
}

namespace {

// Eight different bytes, so a value cut to 32 bits or with swapped halves would not compare equal.
uint64_t digest() { return 0x1122334455667788ull; }

// The record is filled by position, so a member added or moved in the struct shifts these values.
// Aspect modes 6 is binary 110: modes 1 and 2 are allowed and 0 is not.
PSXModNetplayProfile make_profile() {
    return {"test.sim", "v2", 0, 0, 1, 6, nullptr, digest, 1, "vw", "look", nullptr, nullptr};
}

}  // namespace

// Runs in the test process itself, where the registration stays, so the body can succeed once per
// process. The refused records have to come first: they expect that no profile is registered yet.
TEST(ModNetplayProfile, RegistrationAspectIdentityAndCommit) {
    // Refused records change nothing.
    PSXModNetplayProfile bad[7];
    // Each record starts out valid and then gets one defect, so a refusal points at one rule. The
    // last sets a renderer switch and its value while the profile names no renderer plug-in.
    for (auto& b : bad) b = make_profile();
    bad[0].simulation_plugin_id = "";
    bad[1].version = nullptr;
    static const std::string long_version(64, 'v');
    bad[2].version = long_version.c_str();
    // Binary 1000 is bit 3, beyond the modes 0 to 2.
    bad[3].aspect_modes = 8;
    bad[4].settings_feature_id = nullptr;
    bad[5].renderer_plugin_id = "";
    bad[6].renderer_switch_option = "opt";
    bad[6].renderer_switch_value = "on";
    for (const auto& b : bad) EXPECT_EQ(psx_mod_register_netplay_profile(&b), 0);
    EXPECT_EQ(psx_mod_register_netplay_profile(nullptr), 0);
    EXPECT_EQ(psx_mod_netplay_profile(), nullptr);

    // Static because the registry hands back this very address, as the comparison below shows; the
    // record must live as long as the registration does.
    static const PSXModNetplayProfile profile = make_profile();
    // Equal in content to the first but at another address. Its refusal shows that "the same
    // record" is decided by address.
    static const PSXModNetplayProfile other = make_profile();
    ASSERT_EQ(psx_mod_register_netplay_profile(&profile), 1);
    EXPECT_EQ(psx_mod_register_netplay_profile(&profile), 1) << "the same record again";
    EXPECT_EQ(psx_mod_register_netplay_profile(&other), 0);
    EXPECT_EQ(psx_mod_netplay_profile(), &profile);
    EXPECT_STREQ(psx_mod_netplay_version("x"), "v2");
    EXPECT_EQ(psx_mod_netplay_aspect(), 1u) << "aspect modes 6 start at 16:9";
    // Mode 0 is refused because bit 0 of the mask 6 is clear and mode 3 lies past its highest bit,
    // while mode 2 has its bit set. The aspect stays at 2 from here on and enters the session id
    // and the identities below.
    EXPECT_EQ(psx_mod_netplay_set_aspect(0), 0);
    EXPECT_EQ(psx_mod_netplay_set_aspect(3), 0);
    EXPECT_EQ(psx_mod_netplay_set_aspect(2), 1);
    EXPECT_EQ(psx_mod_netplay_aspect(), 2u);
    EXPECT_EQ(psx_mod_netplay_rollback_supported(), 0);
    EXPECT_EQ(psx_mod_netplay_renderer_allowed(1), 1);
    for (int r : {0, 2, -1}) EXPECT_EQ(psx_mod_netplay_renderer_allowed(r), 0) << r;
    EXPECT_EQ(psx_mod_netplay_requires_texture_banks(), 1);

    // Session id: FNV-1a of the version, then the aspect.
    uint32_t h = 0x811C9DC5u;
    // The cast keeps a char above 0x7F from being sign-extended before the xor. The product wraps
    // modulo 2 to the 32nd, as FNV requires.
    for (char c : std::string("v2")) h = (h ^ (uint8_t)c) * 16777619u;
    h = (h ^ 2u) * 16777619u;
    EXPECT_EQ(psx_mod_netplay_session_id(0xABCD), 0xABCDu ^ h);

    // Content identity over the domain text, the input, ids, switches and
    // the settings texts with the stored options identity.
    const std::string options(64, 'c'), upper_options(64, 'C');
    EXPECT_EQ(psx_mod_netplay_set_options_identity(std::string(63, 'c').c_str()), 0);
    // Given in upper case, while the expected identity below is built from the lower-case text:
    // the digits are normalised when stored.
    ASSERT_EQ(psx_mod_netplay_set_options_identity(upper_options.c_str()), 1);
    auto expected_identity = [&](const std::string& input) {
        std::string text;
        // size() + 1 takes the terminating NUL along, so "vw" adds three bytes and an empty text
        // one. Neighbouring texts cannot run together, and an empty one still holds its place.
        auto add = [&](const std::string& t) { text.append(t.c_str(), t.size() + 1); };
        add(kContentIdentityDomain);
        add(input);
        add("test.sim");
        add("v2");
        // The length is given because the text contains zero bytes, at which a plain C string
        // would end. The leading 6 and 2 are the aspect modes and the chosen aspect, so peers with
        // different aspects get different identities.
        text += std::string("\x06\x02\x00\x00\x01\x01", 6);
        for (const char* t : {"", "vw", "look"}) add(t);
        add(options);
        for (int i = 0; i < 3; ++i) add("");
        uint8_t d[32];
        psx_sha256_compute(text.data(), text.size(), d);
        char expect[65];
        // Each round writes two digits and a NUL, and the next round overwrites that NUL. The last
        // one starts at offset 62 and ends at 64, which fills the 65 bytes exactly.
        for (int i = 0; i < 32; ++i) std::snprintf(expect + 2 * i, 3, "%02x", d[i]);
        return std::string(expect);
    };
    // The expected identities use the constant itself and would follow an edit of it; this check
    // pins at least its length.
    EXPECT_EQ(std::strlen(kContentIdentityDomain), 30u);
    char out[65];
    ASSERT_EQ(psx_mod_netplay_content_identity(std::string(64, 'D').c_str(), out), 1);
    EXPECT_EQ(std::string(out), expected_identity(std::string(64, 'd')));

    // The profile commit: only the simulation plug-in (no renderer id), with
    // the settings package; the session switches savestates off and gives
    // the digest. The settings fingerprint covers the package, its version
    // and the feature (which has no options).
    const fs::path dir = work_folder();
    mods_root(dir);
    std::string error;
    ASSERT_TRUE(mod_runtime_commit_netplay_with(NetplayOffer(), (dir / "disc.iso").string(), &error)) << error;
    ASSERT_EQ(state().committed_plan.plugins.size(), 1u);
    EXPECT_EQ(state().committed_plan.plugins[0].id, "test.sim");
    EXPECT_EQ(state().committed_plan.plugins[0].package, "vw");
    // Here each text ends in a newline, not in a NUL as in the content identity.
    const std::string settings_text = "zendrel netplay cfg v01\nvw\n1.0.0\nlook\n";
    uint8_t sd[32];
    psx_sha256_compute(settings_text.data(), settings_text.size(), sd);
    char settings[65];
    for (int i = 0; i < 32; ++i) std::snprintf(settings + 2 * i, 3, "%02x", sd[i]);
    NetplayOffer offer;
    offer.valid = true;
    offer.plan_fingerprint = settings;
    offer.packages.push_back({"vw", "1.0.0", "look"});
    std::string computed;
    ASSERT_TRUE(mod_runtime_netplay_settings_fingerprint(offer, computed, &error)) << error;
    EXPECT_EQ(computed, settings);
    // Built like expected_identity, with an empty input and with `settings` where `options` stood:
    // the commit has replaced the options identity set by hand with the one computed from the
    // package.
    EXPECT_EQ(state().committed_plan.fingerprint, [&] {
        std::string text;
        auto add = [&](const std::string& t) { text.append(t.c_str(), t.size() + 1); };
        add(kContentIdentityDomain);
        add("");
        add("test.sim");
        add("v2");
        text += std::string("\x06\x02\x00\x00\x01\x01", 6);
        for (const char* t : {"", "vw", "look"}) add(t);
        add(settings);
        for (int i = 0; i < 3; ++i) add("");
        uint8_t d[32];
        psx_sha256_compute(text.data(), text.size(), d);
        char hex[65];
        for (int i = 0; i < 32; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
        return std::string(hex);
    }());
    EXPECT_EQ(psx_mod_netplay_is_active(), 1);
    EXPECT_EQ(psx_mod_netplay_savestates_supported(), 0);
    EXPECT_EQ(psx_mod_netplay_has_state_digest(), 1);
    EXPECT_EQ(psx_mod_netplay_state_digest(), 0x1122334455667788ull);
    // A host offer that matches the local settings is accepted, even while the session of the
    // previous commit is still active.
    ASSERT_TRUE(mod_runtime_commit_netplay_with(offer, (dir / "disc.iso").string(), &error)) << error;
    // Each case departs from the offer accepted above in one respect: the fingerprint, an
    // additional feature, another feature, another version or another package.
    struct Case {
        NetplayOffer::Package package;
        std::string fingerprint;
        const char* error;
    } cases[] = {{{"vw", "1.0.0", "look"}, std::string(64, 'e'),
                  "Title netplay settings fingerprint does not match the host offer"},
                 {{"vw", "1.0.0", "look,core"}, settings, "Title netplay profile accepts only its declared settings feature"},
                 {{"vw", "1.0.0", "core"}, settings, "Title netplay profile accepts only its declared settings feature"},
                 {{"vw", "2.0.0", "look"}, settings, "Title netplay profile accepts only its declared settings package"},
                 {{"other", "1.0.0", "look"}, settings, "Title netplay profile accepts only its declared settings package"}};
    for (const Case& c : cases) {
        NetplayOffer bad_offer;
        bad_offer.valid = true;
        bad_offer.plan_fingerprint = c.fingerprint;
        bad_offer.packages.push_back(c.package);
        EXPECT_FALSE(mod_runtime_commit_netplay_with(bad_offer, (dir / "disc.iso").string(), &error)) << c.error;
        EXPECT_EQ(error, c.error);
        // The first refusal already ends the session started before the loop: a failed profile
        // commit leaves netplay inactive.
        EXPECT_EQ(psx_mod_netplay_is_active(), 0) << c.error;
    }
    // `computed` still holds the digits from the successful call, so the empty text below shows
    // that a failure clears it.
    offer.valid = false;
    EXPECT_FALSE(mod_runtime_netplay_settings_fingerprint(offer, computed, &error));
    EXPECT_EQ(error, "Title netplay settings offer is missing");
    EXPECT_EQ(computed, "");
    // The refused offers left no active session, so a new one is started to give
    // mod_runtime_end_netplay something to end.
    ASSERT_TRUE(mod_runtime_commit_netplay_with(NetplayOffer(), (dir / "disc.iso").string(), &error)) << error;
    mod_runtime_end_netplay();
    EXPECT_EQ(psx_mod_netplay_is_active(), 0);
    EXPECT_EQ(psx_mod_netplay_savestates_supported(), 1);
}
