// Resolution of the effective selections into a plan for one game image:
// which packages take part and in which order, what each contributes, the
// consolidation of the lists and the plan's fingerprint. Nothing here throws
// for bad packages or selections; every problem becomes an error text.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>

#include "mods/manifest_values.h"
#include "mods/mod_media.h"
#include "mods/package_manager.h"
#include "mods/plugin_registry.h"
#include "mods/selection_rules.h"

namespace QuillomarV4 {

namespace fs = std::filesystem;

namespace {

using Included = std::map<std::string, const ModPackage*>;
using Selections = std::map<std::string, ModSelection>;

// Decides which installed packages take part for one game image and merges what they contribute
// into a single plan. The resolve method gathers the matching packages, checks them against each
// other, orders them with dependencies first, builds each one's writes, overlays, plug-ins and
// resources, then consolidates the lists and fingerprints the result. The phases share one
// ModResolution, whose error list steers control: errors from the checks stop before anything is
// built, and later errors clear the plan. Selections and packages are referred to by pointer or
// reference during the work, so they must stay in place until it ends.
const ModSelection& selection_of(const Selections& s, const std::string& id) {
    const auto it = s.find(id);
    return it == s.end() ? empty_mod_selection() : it->second;
}

// The game and both hashes must all match; "*" accepts any game, and an empty hash in the target
// accepts any image.
bool target_matches(const ModTarget& t, const std::string& game_id, const std::string& exe_sha256,
                    const std::string& disc_sha256) {
    return (t.game_id == "*" || t.game_id == game_id) && (t.exe_sha256.empty() || t.exe_sha256 == exe_sha256) &&
           (t.disc_sha256.empty() || t.disc_sha256 == disc_sha256);
}

// A record is active when its feature exists and is on.
bool active(const ModPackage& p, const ModSelection& sel, const std::string& feature) {
    const ModFeature* f = find_feature(p, feature);
    return f && feature_on(*f, p, sel);
}

// ---- Phase 3: checks between packages ------------------------------------

void check_package(const ModPackage& p, const ModSelection& sel, bool has_entry, const Included& included,
                   std::vector<std::string>& errors) {
    for (const ModRequirement& d : p.dependencies) {
        const auto it = included.find(d.id);
        if (it == included.end()) errors.push_back(p.id + " requires enabled package " + d.id);
        else if (!version_satisfies(it->second->version, d.version))
            errors.push_back(p.id + " requires " + d.id + " " + d.version);
    }
    for (const std::string& c : p.conflicts)
        if (included.count(c)) errors.push_back(p.id + " conflicts with " + c);
    std::string failing, message;
    if (!package_constraints_satisfied(p, sel, failing, message)) errors.push_back(p.id + "/" + failing + ": " + message);
    // Only values from an existing selection entry are checked, and only where they take effect:
    // legacy features read the package-wide values, others their own. A bad value under a feature
    // that is off raises no error.
    if (has_entry) {
        for (const ModOption& o : p.options) {
            const ModFeature* f = find_feature(p, o.feature);
            if (!f) continue;
            const std::string* value = nullptr;
            if (f->legacy) {
                const auto v = sel.values.find(o.id);
                if (sel.enabled && v != sel.values.end()) value = &v->second;
            } else if (feature_on(*f, p, sel)) {
                const auto fs_it = sel.features.find(f->id);
                if (fs_it != sel.features.end()) {
                    const auto v = fs_it->second.values.find(o.id);
                    if (v != fs_it->second.values.end()) value = &v->second;
                }
            }
            if (value && !valid_option_value(o, *value))
                errors.push_back(p.id + "/" + f->id + ": invalid value for " + o.id);
        }
    }
    // rfind with position 0 is a prefix test, and 8 is the length of "builtin:". Reporting an
    // unknown resolver here stops the plan before build_package would look it up.
    if (p.resolver.rfind("builtin:", 0) == 0) {
        const std::string id = p.resolver.substr(8);
        if (!builtin_resolvers().count(id)) errors.push_back(p.id + ": built-in resolver is unavailable: " + id);
    }
}

// ---- Phase 6: the plan of one package ------------------------------------

// The bytes of v in the encoding, or false when v is out of its range. For
// mips_lui_ori_u32: the upper immediate then the lower one, two bytes each.
bool encode_value(ModValueEncoding encoding, int64_t v, std::vector<uint8_t>& out) {
    // The sign is tested before the cast, since a negative number would turn into a huge unsigned
    // one.
    if (v < 0 || static_cast<uint64_t>(v) > mod_encoding_max_value(encoding)) return false;
    const uint64_t u = static_cast<uint64_t>(v);
    out.clear();
    switch (encoding) {
        case ModValueEncoding::u8: out = {uint8_t(u)}; break;
        case ModValueEncoding::u16le: out = {uint8_t(u), uint8_t(u >> 8)}; break;
        case ModValueEncoding::u32le: out = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)}; break;
        case ModValueEncoding::mips_lui_ori_u32:
            // For 0x80123456 this gives 12 80 56 34: the immediates 0x8012 and 0x3456, each
            // little-endian. ORI zero-extends its immediate, so the upper half needs no carry
            // correction.
            out = {uint8_t(u >> 16), uint8_t(u >> 24), uint8_t(u), uint8_t(u >> 8)};
            break;
    }
    return true;
}

// The option's canonical integer value plus the addend, without overflow.
bool value_plus(const std::string& text, int64_t addend, int64_t& v) {
    int64_t value = 0;
    if (!parse_canonical_int64(text, value)) return false;
    return !__builtin_add_overflow(value, addend, &v);
}

bool integer_predicate(const ModPatch& m, const ModPackage& p, const ModSelection& sel) {
    int64_t v = 0;
    // A value that is not a canonical integer makes the patch inactive for each operator,
    // including ne.
    if (!parse_canonical_int64(effective_option_value(p, sel, m.feature, m.when_integer_option), v)) return false;
    const int64_t w = m.when_integer_value;
    switch (m.when_integer_op) {
        case ModIntegerPredicateOp::eq: return v == w;
        case ModIntegerPredicateOp::ne: return v != w;
        case ModIntegerPredicateOp::lt: return v < w;
        case ModIntegerPredicateOp::le: return v <= w;
        case ModIntegerPredicateOp::gt: return v > w;
        case ModIntegerPredicateOp::ge: return v >= w;
    }
    return false;
}

// The sort is stable, so records with equal order stay in manifest order and the plan comes out
// the same on each run. It sorts pointers in its own copy, leaving the package untouched.
template <typename T>
std::vector<const T*> sorted_by_order(std::vector<const T*> records) {
    std::stable_sort(records.begin(), records.end(), [](const T* a, const T* b) { return a->order < b->order; });
    return records;
}

// Each active patch gives at most one write, from fixed bytes, from one option value, or from a
// list of sparse fields, tested in that order. Fixed bytes are kept even if they equal the guard,
// while the other two forms can drop out when they change nothing.
void build_patches(const ModPackage& p, const ModSelection& sel, ModResolution& r) {
    std::vector<const ModPatch*> chosen;
    for (const ModPatch& m : p.patches) {
        if (!active(p, sel, m.feature) || !conditions_match(p, sel, m.feature, m.when)) continue;
        if (m.has_when_integer && !integer_predicate(m, p, sel)) continue;
        chosen.push_back(&m);
    }
    for (const ModPatch* m : sorted_by_order(chosen)) {
        ModResolution::Write w;
        w.target = m->target;
        w.address = m->address;
        w.expected = m->expected;
        w.package = p.id;
        w.feature = m->feature;
        if (!m->replace.empty()) {
            w.replace = m->replace;
            r.writes.push_back(std::move(w));
        } else if (!m->replace_from_option.empty()) {
            const std::string value = effective_option_value(p, sel, m->feature, m->replace_from_option);
            const ModOption* o = find_option(p, m->feature, m->replace_from_option);
            // Compares the option's text with its default before any encoding, so a patch marked
            // this way leaves no write at the default, whatever bytes it would produce.
            if (m->omit_when_default && o && value == o->default_value) continue;
            int64_t v = 0;
            std::vector<uint8_t> bytes;
            // Starts from the guard bytes, so everything outside the encoded value is written back
            // unchanged and the replacement keeps the guard's length, as valid_shape demands.
            w.replace = m->expected;
            const bool mips = m->replace_from_encoding == ModValueEncoding::mips_lui_ori_u32;
            // The instruction pair starts at the beginning of the guard, so its offset is taken as
            // 0 and at least 6 bytes are needed to reach the second immediate.
            const uint64_t at = mips ? 0 : static_cast<uint64_t>(m->replace_from_offset);
            bool ok = value_plus(value, m->replace_from_addend, v) && encode_value(m->replace_from_encoding, v, bytes);
            // The reader keeps the encoded bytes inside the guard; checked again here.
            ok = ok && m->replace_from_offset >= 0 && at + (mips ? 6 : bytes.size()) <= w.replace.size();
            if (!ok) {
                r.errors.push_back(p.id + "/" + m->feature + ": could not encode replace_from option " +
                                   m->replace_from_option);
                continue;
            }
            if (mips) {
                // In little-endian MIPS code the immediate is the low half of each 4-byte
                // instruction. Bytes 0-1 and 4-5 are replaced, while 2-3 and 6-7 keep the opcodes
                // and registers.
                w.replace[0] = bytes[0];
                w.replace[1] = bytes[1];
                w.replace[4] = bytes[2];
                w.replace[5] = bytes[3];
            } else {
                std::copy(bytes.begin(), bytes.end(), w.replace.begin() + static_cast<std::ptrdiff_t>(at));
            }
            // A write that changes nothing is dropped here. With omit_when_default, a value other
            // than the default that encodes to the original bytes stays, so it still claims those
            // bytes when writes are compared.
            if (w.replace == w.expected && !m->omit_when_default) continue;
            r.writes.push_back(std::move(w));
        } else if (!m->fields.empty()) {
            bool dropped = false;
            const auto add_piece = [&](uint64_t offset, std::vector<uint8_t> bytes) {
                // A piece equal to the guard is left out, so the write does not own bytes it
                // leaves alone. A piece reaching past the guard counts as different, which skips
                // the byte loop and lets valid_shape reject the write.
                bool differs = offset + bytes.size() > w.expected.size();
                for (std::size_t i = 0; !differs && i < bytes.size(); ++i)
                    differs = bytes[i] != w.expected[offset + i];
                if (differs) w.fields.push_back({offset, std::move(bytes)});
            };
            for (const ModPatchField& f : m->fields) {
                const uint64_t offset = static_cast<uint64_t>(f.offset);
                if (!f.replace.empty()) {
                    add_piece(offset, f.replace);
                    continue;
                }
                int64_t v = 0;
                std::vector<uint8_t> bytes;
                if (!value_plus(effective_option_value(p, sel, m->feature, f.option), f.addend, v) ||
                    !encode_value(f.encoding, v, bytes)) {
                    r.errors.push_back(p.id + "/" + m->feature + ": could not encode sparse field option " + f.option);
                    // One field that cannot be encoded discards the whole patch, so a partly
                    // filled write never reaches the plan.
                    dropped = true;
                    break;
                }
                if (f.encoding == ModValueEncoding::mips_lui_ori_u32) {
                    // The two immediates become separate pieces, 4 bytes apart. If a new value
                    // changes just the lower half, the upper piece equals the guard and is
                    // dropped.
                    add_piece(offset, {bytes[0], bytes[1]});
                    add_piece(offset + 4, {bytes[2], bytes[3]});
                } else {
                    add_piece(offset, std::move(bytes));
                }
            }
            if (dropped || w.fields.empty()) continue;
            // Fields may be listed in any order, but valid_shape accepts them only in ascending
            // order without overlap.
            std::stable_sort(w.fields.begin(), w.fields.end(),
                             [](const auto& a, const auto& b) { return a.offset < b.offset; });
            r.writes.push_back(std::move(w));
        }
    }
}

// Appends one package's contributions to the shared lists. The resolver decides the disc writes,
// while overlays, plug-ins and resources are handled the same way for each resolver. Errors do not
// end the work early, so the remaining records are still examined.
void build_package(const ModPackage& p, const ModSelection& sel, const Included& included, const Selections& s,
                   bool skip_prepared_resources, ModResolution& r) {
    if (p.resolver.rfind("builtin:", 0) == 0) {
        const auto it = builtin_resolvers().find(p.resolver.substr(8));
        if (it != builtin_resolvers().end()) {
            const ModBuiltinResolverContext context{&included, &s};
            bool ok = false;
            try {
                ok = it->second(p, sel, context, r.writes, r.errors);
            } catch (const std::exception& e) {
                r.errors.push_back(p.id + ": " + e.what());
            }
            // The general message is added only if the list is empty. A message from an earlier
            // package also suppresses it, which is enough, because any error fails the plan.
            if (!ok && r.errors.empty()) r.errors.push_back(p.id + ": built-in resolver failed");
        }
    } else if (p.resolver == "declarative") {
        for (const ModDerivedDisc& d : p.derived_discs) {
            // Derived discs have no feature field of their own here: they count only when the
            // package's first feature is a legacy one and the package is enabled.
            if (!p.features.empty() && p.features[0].legacy && sel.enabled &&
                conditions_match(p, sel, "legacy", d.when))
                r.derived_discs.push_back({d.kind, d.patch, d.patch_sha256, d.output_size, d.output_sha256, p.id});
        }
        build_patches(p, sel, r);
    }

    // Overlays.
    std::vector<const ModOverlay*> overlays;
    for (const ModOverlay& o : p.overlays) {
        if (!active(p, sel, o.feature) || !conditions_match(p, sel, o.feature, o.when)) continue;
        if (o.has_when_feature) {
            // A package that takes no part counts as having the feature off. An overlay that asks
            // for the feature to be disabled is therefore used when the other package is absent.
            bool state = false;
            const auto inc = included.find(o.when_feature_package);
            if (inc != included.end()) {
                const ModFeature* f = find_feature(*inc->second, o.when_feature_feature);
                state = f && feature_on(*f, *inc->second, selection_of(s, o.when_feature_package));
            }
            if (state != o.when_feature_enabled) continue;
        }
        overlays.push_back(&o);
    }
    // One read, one hash and one buffer per payload file, shared by every
    // overlay that names it.
    struct Payload {
        std::shared_ptr<const std::vector<uint8_t>> bytes;
        std::string sha256, error;
    };
    std::map<fs::path, Payload> payloads;
    for (const ModOverlay* o : sorted_by_order(overlays)) {
        auto known = payloads.find(o->file);
        if (known == payloads.end()) {
            Payload loaded;
            std::vector<uint8_t> bytes;
            // A failed read is stored as well, with null bytes and its error text, so the file is
            // not tried again and each overlay naming it reports the same cause.
            if (read_file(o->file, bytes, &loaded.error)) {
                // The hash has to be taken before the next line moves the bytes away.
                loaded.sha256 = fingerprint_bytes(bytes);
                loaded.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
            }
            known = payloads.emplace(o->file, std::move(loaded)).first;
        }
        const Payload& payload = known->second;
        if (!payload.bytes) {
            r.errors.push_back(p.id + "/" + o->feature + ": " + payload.error);
            continue;
        }
        // Size and hash are compared for each overlay, since two records can name the same file
        // but state different values.
        if (payload.bytes->size() != o->size || payload.sha256 != o->sha256) {
            r.errors.push_back(p.id + "/" + o->feature + ": overlay payload changed after installation");
            continue;
        }
        r.overlays.push_back({o->target, o->offset, payload.bytes, o->sha256, o->expected_sha256, p.id, o->feature});
    }

    // Plug-ins.
    std::vector<const ModPlugin*> plugins;
    for (const ModPlugin& l : p.plugins)
        if (active(p, sel, l.feature) && conditions_match(p, sel, l.feature, l.when)) plugins.push_back(&l);
    for (const ModPlugin* l : sorted_by_order(plugins)) {
        if (mod_plugin_registered(l->id))
            r.plugins.push_back(
                {l->id, p.id, l->feature, l->netplay_local_view, l->netplay_input, l->netplay_host_output});
        else
            r.errors.push_back(p.id + "/" + l->feature + ": trusted plugin is unavailable: " + l->id);
    }

    // Resources, in manifest order.
    for (const ModResource& res : p.resources) {
        // With skip_prepared_resources, packages that have a prepare step contribute no resources,
        // so a missing required resource in them raises no error.
        if (res.input_only || (skip_prepared_resources && !p.prepare.empty())) continue;
        if (!active(p, sel, res.feature)) continue;
        const fs::path path = effective_resource_path(p, sel, res.feature, res.id);
        if (path.empty()) {
            if (res.required)
                r.errors.push_back(p.id + "/" + res.feature + ": required resource not selected: " + res.id);
            continue;
        }
        ModResolution::Resource out{p.id, res.feature, res.id, path, res.format, res.sha256, nullptr};
        // With a hash, the file is loaded and checked now and its bytes travel in the plan.
        // Without one, data stays null and the plan carries only the path.
        if (!res.sha256.empty()) {
            std::string text;
            if (!load_mod_media(path, res.format, res.size, res.sha256, out.data, &text)) {
                r.errors.push_back(p.id + "/" + res.feature + ": " + res.id + ": " + text);
                continue;
            }
        }
        r.resources.push_back(std::move(out));
    }
}

// ---- Phase 7: consolidation ----------------------------------------------

const char* target_name(ModPatchTarget t) {
    switch (t) {
        case ModPatchTarget::main_exe: return "main_exe";
        case ModPatchTarget::disc_raw: return "disc_raw";
        case ModPatchTarget::disc_user: return "disc_user";
    }
    return "main_exe";
}

std::string hex(uint64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(v));
    return buf;
}

// Names a single byte as a range with an exclusive end, such as main_exe:0x80010000-0x80010001.
// The addition cannot wrap for writes that passed valid_shape.
std::string byte_resource(ModPatchTarget t, uint64_t address) {
    return std::string(target_name(t)) + ":0x" + hex(address) + "-0x" + hex(address + 1);
}

std::string hex_bytes(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string owner(const std::string& package, const std::string& feature) { return package + "/" + feature; }

// Points into the bytes of a write without copying them, so the write must neither move nor change
// while the span is in use.
struct Span {
    uint64_t start;
    const std::vector<uint8_t>* bytes;
    uint64_t end() const { return start + bytes->size(); }
};

// A sparse write owns just its fields; the rest of its guard is checked but may be changed by
// another write. A dense write owns its full replacement.
std::vector<Span> owned(const ModResolution::Write& w) {
    if (w.fields.empty()) return {{w.address, &w.replace}};
    std::vector<Span> out;
    for (const auto& f : w.fields) out.push_back({w.address + f.offset, &f.replace});
    return out;
}

// Establishes what the comparisons below rely on: a guard that is not empty, an end address that
// does not wrap, and owned bytes inside the guard. It must therefore run before guard_conflict or
// collision sees the write.
bool valid_shape(const ModResolution::Write& w) {
    if (w.expected.empty() || w.address > UINT64_MAX - w.expected.size()) return false;
    if (w.fields.empty()) return w.replace.size() == w.expected.size();
    if (!w.replace.empty()) return false;
    uint64_t previous_end = 0;
    for (const auto& f : w.fields) {
        // The offset is compared with the guard size before the subtraction, which would otherwise
        // wrap. A 2-byte field at 0 followed by one at 1 fails, because 1 is below the previous
        // end of 2.
        if (f.replace.empty() || f.offset < previous_end || f.offset > w.expected.size() ||
            f.replace.size() > w.expected.size() - f.offset)
            return false;
        previous_end = f.offset + f.replace.size();
    }
    return true;
}

// Leaves out the target, which the caller has already compared, and ignores the owners, so two
// packages may ask for the same change.
bool duplicate(const ModResolution::Write& a, const ModResolution::Write& b) {
    if (a.address != b.address || a.expected != b.expected || a.replace != b.replace ||
        a.fields.size() != b.fields.size())
        return false;
    for (std::size_t i = 0; i < a.fields.size(); ++i)
        if (a.fields[i].offset != b.fields[i].offset || a.fields[i].replace != b.fields[i].replace) return false;
    return true;
}

// The address must lie inside the write's guard; callers pass only addresses from an overlap with
// it.
uint8_t guard_at(const ModResolution::Write& w, uint64_t a) { return w.expected[a - w.address]; }

// The lowest address of the two guards' overlap where they differ.
bool guard_conflict(const ModResolution::Write& w, const ModResolution::Write& y, uint64_t& at) {
    // For guards that do not overlap, lo is not below hi and the loop never runs. Guards at 0x100
    // and 0x102, 4 bytes each, are compared at 0x102 and 0x103.
    const uint64_t lo = std::max(w.address, y.address);
    const uint64_t hi = std::min(w.address + w.expected.size(), y.address + y.expected.size());
    for (uint64_t a = lo; a < hi; ++a)
        if (guard_at(w, a) != guard_at(y, a)) {
            at = a;
            return true;
        }
    return false;
}

// The lowest shared owned address where the guards or the new bytes differ.
bool collision(const ModResolution::Write& w, const ModResolution::Write& y, uint64_t& at) {
    bool found = false;
    for (const Span& sw : owned(w))
        for (const Span& sy : owned(y)) {
            const uint64_t lo = std::max(sw.start, sy.start), hi = std::min(sw.end(), sy.end());
            // Once a difference is found, later pairs of spans are searched only below it, so the
            // result is the lowest address whatever the order of the spans.
            for (uint64_t a = lo; a < hi && (!found || a < at); ++a) {
                if (guard_at(w, a) != guard_at(y, a) || (*sw.bytes)[a - sw.start] != (*sy.bytes)[a - sy.start]) {
                    at = a;
                    found = true;
                    break;
                }
            }
        }
    return found;
}

// Records the clash twice: as a diagnostic that names both owners, and as an error, which makes
// the plan fail.
void report(ModResolution& r, const std::string& message, const std::string& resource, const std::string& package,
            const std::string& feature, const std::string& other_package, const std::string& other_feature) {
    r.diagnostics.push_back({message, resource, package, feature, other_package, other_feature});
    r.errors.push_back(message);
}

// Removes repeats and reports contradictions between packages. Entries are taken in plan order and
// compared with those already accepted, so the first claim stays and the later one is named as the
// offender.
void consolidate(ModResolution& r) {
    if (r.derived_discs.size() > 1) {
        std::string text = "more than one derived-disc provider is active: ";
        for (std::size_t i = 0; i < r.derived_discs.size(); ++i) text += (i ? ", " : "") + r.derived_discs[i].package;
        r.errors.push_back(text);
    }

    std::vector<ModResolution::Plugin> plugins;
    for (ModResolution::Plugin& x : r.plugins) {
        // The same plug-in listed again by the same package and feature is dropped quietly; a
        // different owner is a collision.
        const auto y = std::find_if(plugins.begin(), plugins.end(), [&](const auto& k) { return k.id == x.id; });
        if (y == plugins.end()) {
            plugins.push_back(std::move(x));
        } else if (y->package != x.package || y->feature != x.feature) {
            const std::string resource = "plugin:" + x.id;
            report(r, owner(x.package, x.feature) + " collides at " + resource + " with " + owner(y->package, y->feature),
                   resource, x.package, x.feature, y->package, y->feature);
        }
    }
    r.plugins = std::move(plugins);

    std::vector<ModResolution::Write> writes;
    for (ModResolution::Write& w : r.writes) {
        if (!valid_shape(w)) {
            r.errors.push_back(owner(w.package, w.feature) + ": resolver emitted invalid write");
            continue;
        }
        bool keep = true;
        for (const ModResolution::Write& y : writes) {
            if (y.target != w.target) continue;
            // The order of the three tests matters: an exact repeat is dropped without an error,
            // then disagreeing guards are reported, and only then differing new bytes. Guards are
            // compared over their full overlap, including bytes that neither write changes.
            if (duplicate(w, y)) {
                keep = false;
                break;
            }
            uint64_t at = 0;
            if (guard_conflict(w, y, at)) {
                const std::string resource = byte_resource(w.target, at);
                report(r,
                       owner(w.package, w.feature) + " has an incompatible guard at " + resource + " with " +
                           owner(y.package, y.feature),
                       resource, w.package, w.feature, y.package, y.feature);
                keep = false;
                break;
            }
            // Overlapping writes that put the same bytes in the shared places do not collide, and
            // both are kept.
            if (collision(w, y, at)) {
                const std::string resource = byte_resource(w.target, at);
                report(r,
                       owner(w.package, w.feature) + " collides at " + resource + " with " + owner(y.package, y.feature),
                       resource, w.package, w.feature, y.package, y.feature);
                keep = false;
                break;
            }
        }
        if (keep) writes.push_back(std::move(w));
    }
    // Must happen before the overlays are compared: accepted writes were moved out of the old
    // list, so its entries no longer hold their bytes.
    r.writes = std::move(writes);

    std::vector<ModResolution::Overlay> overlays;
    for (ModResolution::Overlay& o : r.overlays) {
        bool keep = true;
        for (const ModResolution::Write& w : r.writes) {
            if (w.target != o.target) continue;
            bool found = false;
            uint64_t at = 0;
            const std::vector<uint8_t>& payload = *o.payload;
            // The end stops at the largest address instead of wrapping to a small one, which would
            // hide an overlap.
            const uint64_t o_end =
                o.offset > UINT64_MAX - payload.size() ? UINT64_MAX : o.offset + payload.size();
            for (const Span& s : owned(w)) {
                const uint64_t lo = std::max(o.offset, s.start), hi = std::min(o_end, s.end());
                for (uint64_t a = lo; a < hi && (!found || a < at); ++a)
                    if ((*s.bytes)[a - s.start] != payload[a - o.offset]) {
                        at = a;
                        found = true;
                        break;
                    }
            }
            if (found) {
                const std::string resource = byte_resource(o.target, at);
                report(r,
                       owner(o.package, o.feature) + " collides at " + resource + " with " + owner(w.package, w.feature),
                       resource, o.package, o.feature, w.package, w.feature);
                keep = false;
                break;
            }
        }
        if (keep) overlays.push_back(std::move(o));
    }
    r.overlays = std::move(overlays);
}

// ---- Phase 8: plan text ----------------------------------------------------

std::string plan_text(const ModResolution& r, const Selections& s, const std::string& disc_sha256) {
    std::string t = "source_disc=" + disc_sha256 + "\n";
    for (const ModPackage* p : r.packages) {
        const ModSelection& sel = selection_of(s, p->id);
        t += p->id + "@" + p->version + "\n";
        for (const ModFeature& f : p->features) {
            t += "feature:" + f.id + "=" + (feature_on(f, *p, sel) ? "enabled" : "disabled") + "\n";
            for (const ModOption& o : p->options)
                if (o.feature == f.id)
                    t += "feature:" + f.id + ":" + o.id + "=" + effective_option_value(*p, sel, f.id, o.id) + "\n";
        }
    }
    for (const ModResolution::Write& w : r.writes) {
        if (w.fields.empty()) {
            // Writes one line per dense write. The value 4660 (0x1234) as u16le over two zero
            // bytes at 0x80010000 gives main_exe@80010000:0000>3412, then the package and feature.
            t += std::string(target_name(w.target)) + "@" + hex(w.address) + ":" + hex_bytes(w.expected) + ">" +
                 hex_bytes(w.replace) + ":" + w.package + ":" + w.feature + "\n";
        } else {
            t += "sparse_" + std::string(target_name(w.target)) + "@" + hex(w.address) +
                 ":guard=" + hex_bytes(w.expected) + ":owned=";
            for (const auto& f : w.fields) t += hex(f.offset) + "=" + hex_bytes(f.replace) + ",";
            t += ":" + w.package + ":" + w.feature + "\n";
        }
    }
    for (const ModResolution::Overlay& o : r.overlays)
        t += std::string(o.target == ModPatchTarget::disc_raw ? "disc_raw_overlay" : "disc_user_overlay") + "@" +
             hex(o.offset) + ":" + o.sha256 + ":" + o.expected_sha256 + ":" + o.package + ":" + o.feature + "\n";
    for (const ModResolution::DerivedDisc& d : r.derived_discs)
        t += "derived_disc:" + d.kind + ":" + d.patch_sha256 + ":" + std::to_string(d.output_size) + ":" +
             d.output_sha256 + ":" + d.package + "\n";
    for (const ModResolution::Plugin& l : r.plugins) t += "plugin:" + l.id + ":" + l.package + ":" + l.feature + "\n";
    for (const ModResolution::Resource& res : r.resources) {
        t += "resource:" + res.package + ":" + res.feature + ":" + res.id + "=";
        // A loaded resource is identified by format, size and hash, so moving the file leaves the
        // fingerprint alone. An unverified one is identified by its path, written as UTF-8.
        if (res.data) {
            t += res.format + ":" + std::to_string(res.data->size()) + ":" + res.sha256;
        } else {
            const std::u8string p = res.path.u8string();
            t += std::string(p.begin(), p.end());
        }
        t += "\n";
    }
    return t;
}

// Empties the contributed lists but keeps errors, diagnostics and implicit features, which the
// caller needs to explain the failure.
void clear_plan(ModResolution& r) {
    r.packages.clear();
    r.writes.clear();
    r.overlays.clear();
    r.derived_discs.clear();
    r.plugins.clear();
    r.resources.clear();
}

}  // namespace

// Gives either a complete plan with ok set or empty lists with the reasons in errors. Exceptions
// derived from std::exception become error texts as well.
ModResolution ModPackageManager::resolve(const std::string& game_id, const std::string& exe_sha256,
                                         const std::string& disc_sha256, bool skip_prepared_resources) const {
    ModResolution r;
    try {
        const Selections s = effective_selections(&r.implicit_features, &r.diagnostics, &r.errors);

        Included included;
        for (const auto& [id, versions] : packages) {
            (void)versions;
            const ModSelection& sel = selection_of(s, id);
            const ModPackage* p = find_selected(packages, id, sel);
            if (!p) {
                // An uninstalled package is an error only if the selections mention it; otherwise
                // it is passed over.
                if (s.count(id)) r.errors.push_back("selected package/version is not installed: " + id);
                continue;
            }
            // A package with no feature on is skipped before its targets are looked at, so an idle
            // package for another game causes no error.
            if (!first_feature_on(*p, sel)) continue;
            // A package with an empty target list matches nothing and is reported, because any_of
            // over an empty list is false.
            const bool matches = std::any_of(p->targets.begin(), p->targets.end(), [&](const ModTarget& t) {
                return target_matches(t, game_id, exe_sha256, disc_sha256);
            });
            if (matches) included[id] = p;
            else r.errors.push_back("package does not target this game/image: " + id);
        }

        // Runs after the full set is known, since dependencies and conflicts are looked up in it.
        for (const auto& [id, p] : included) check_package(*p, selection_of(s, id), s.count(id) > 0, included, r.errors);

        enum class Visit { unvisited, visiting, done };
        std::map<std::string, Visit> state;
        // Visits depth first and appends a package after its dependencies, so dependencies come
        // first in the plan. If a needs b and b needs a, the second arrival at a finds it still
        // being visited and reports the cycle.
        std::function<void(const std::string&)> visit = [&](const std::string& id) {
            Visit& v = state[id];
            if (v == Visit::done) return;
            if (v == Visit::visiting) {
                r.errors.push_back("dependency cycle includes " + id);
                return;
            }
            v = Visit::visiting;
            const ModPackage* p = included.at(id);
            std::vector<std::string> deps;
            // Dependencies that take no part are left out, because included.at would throw for
            // them; check_package has already reported them.
            for (const ModRequirement& d : p->dependencies)
                if (included.count(d.id)) deps.push_back(d.id);
            // Sorting by id makes the order independent of how the manifest lists its
            // dependencies, and with it the order of writes and the fingerprint.
            std::sort(deps.begin(), deps.end());
            for (const std::string& d : deps) visit(d);
            state[id] = Visit::done;
            r.packages.push_back(p);
        };
        for (const auto& [id, p] : included) {
            (void)p;
            visit(id);
        }

        // Building starts only from a set without errors; with a cycle, for example, the package
        // order would not be dependable.
        if (!r.errors.empty()) {
            r.packages.clear();
            return r;
        }

        for (const ModPackage* p : r.packages)
            build_package(*p, selection_of(s, p->id), included, s, skip_prepared_resources, r);
        // Has to come before the fingerprint, which is taken from the merged lists and not from
        // the raw contributions.
        consolidate(r);

        if (r.errors.empty()) {
            r.fingerprint = fingerprint_text(plan_text(r, s, disc_sha256));
            r.selections = s;
            r.ok = true;
        } else {
            clear_plan(r);
        }
    } catch (const std::exception& e) {
        // Allocation failures and the like: the plan fails with the text.
        r.errors.push_back(e.what());
        // An exception can strike with the lists half filled or the selections already copied, so
        // each part of the result is reset.
        clear_plan(r);
        r.fingerprint.clear();
        r.selections.clear();
        r.ok = false;
    }
    return r;
}

}  // namespace QuillomarV4
