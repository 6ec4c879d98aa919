// Reading the [[patch]] section: guarded byte writes into the main executable
// or the disc image, in literal, replace_from and sparse form, with their
// value encodings and the integer predicate.
#include <string>
#include <vector>

#include "mods/manifest_internal.h"
#include "mods/manifest_values.h"

namespace QuillomarV4::mod_manifest {

namespace {

// Writes `out` only when the name matches, so callers must refuse on false and not use the value.
bool parse_encoding(const std::string& name, ModValueEncoding& out) {
    if (name == "u8") out = ModValueEncoding::u8;
    else if (name == "u16le") out = ModValueEncoding::u16le;
    else if (name == "u32le") out = ModValueEncoding::u32le;
    else if (name == "mips_lui_ori_u32") out = ModValueEncoding::mips_lui_ori_u32;
    else return false;
    return true;
}

// The position in the table becomes the enumerator's value, so "gt", the fifth name, yields 4. The
// names must therefore stand in the order in which `ModIntegerPredicateOp` declares its values,
// and the loop bound must follow the table's length.
bool parse_op(const std::string& name, ModIntegerPredicateOp& out) {
    static const char* const names[] = {"eq", "ne", "lt", "le", "gt", "ge"};
    for (uint32_t i = 0; i < 6; ++i)
        if (name == names[i]) {
            out = static_cast<ModIntegerPredicateOp>(i);
            return true;
        }
    return false;
}

// Every value of the option plus the addend fits the encoding.
bool range_fits(const ModOption& option, int64_t addend, ModValueEncoding encoding) {
    // Testing the two ends is enough, since `read_options` has made sure that min is not above
    // max. An option from 10 to 200 with addend -11 gives a low end of -1 and is refused. The
    // overflow builtins catch sums outside 64 bits, and once the low end is not negative the cast
    // of the high end cannot wrap.
    int64_t lo = 0, hi = 0;
    if (__builtin_add_overflow(option.min, addend, &lo) || __builtin_add_overflow(option.max, addend, &hi))
        return false;
    return lo >= 0 && static_cast<uint64_t>(hi) <= mod_encoding_max_value(encoding);
}

// Bytes 78 56 34 12 give 0x12345678. There is no bounds check, so callers must first make sure
// that four bytes lie at `at`.
uint32_t word_le(const std::vector<uint8_t>& b, std::size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// A LUI into a register followed by an ORI of that register into itself,
// read little-endian from the guard at `at` (8 bytes must be there).
bool linked_lui_ori(const std::vector<uint8_t>& guard, std::size_t at) {
    // As an example, 0x3C048001 followed by 0x34842340 is accepted: the first has 0x0F in its top
    // six bits, a zero source field and target register 4, the second has 0x0D on top and register
    // 4 as both source and target.
    const uint32_t lui = word_le(guard, at), ori = word_le(guard, at + 4);
    const uint32_t rt = (lui >> 16) & 31;
    // Register 0 is refused because on MIPS it always reads as zero, so a pair built on it could
    // not carry a value.
    if ((lui >> 26) != 0x0F || ((lui >> 21) & 31) != 0 || rt == 0) return false;
    return (ori >> 26) == 0x0D && ((ori >> 21) & 31) == rt && ((ori >> 16) & 31) == rt;
}

// `offset` + `count` bytes lie inside a guard of `size` bytes.
bool inside(int64_t offset, uint64_t count, std::size_t size) {
    // Subtracting after the bound check, rather than adding offset and count, leaves no sum that
    // could overflow. For offset 6 and count 4 in a guard of 8 bytes, 8 - 6 = 2 is less than 4, so
    // the answer is no.
    return offset >= 0 && static_cast<uint64_t>(offset) <= size && size - static_cast<uint64_t>(offset) >= count;
}

// Bytes from `start` up to but not including `start + length`, counted from the start of the
// guard.
struct Range {
    uint64_t start, length;
};

// Expects the patch's feature, target, address and guard to be filled in already. The replacement
// settings are stored only after every check has passed.
void read_replace_from(const TomlValue& e, const ModPackage& p, ModPatch& patch) {
    if (p.format_version < 2) refuse("replace_from requires format_version 2");
    const TomlValue& rf = e.at("replace_from");
    refuse_unknown_keys(rf, {"option", "encoding", "offset", "addend", "omit_when_default"},
                        "replace_from has unknown field: ");
    const std::string option = req_str(rf, "option");
    const std::string encoding = req_str(rf, "encoding");
    const int64_t offset = fb_int(rf, "offset", 0);
    const int64_t addend = fb_int(rf, "addend", 0);
    const bool omit = fb_bool(rf, "omit_when_default", false);
    if (offset < 0) refuse("replace_from offset must not be negative");
    ModValueEncoding enc{};
    if (!parse_encoding(encoding, enc)) refuse("replace_from encoding is unsupported");
    if ((enc == ModValueEncoding::mips_lui_ori_u32 || omit) && p.format_version < 3)
        refuse("typed MIPS encodings and omit_when_default require format_version 3");
    const ModOption* o = integer_option(p, patch.feature, option);
    if (!o) refuse("replace_from must reference a same-feature integer option");
    // The guard may be longer than the value: a value of 4 bytes fits a 6-byte guard at offset 2
    // but not at offset 3.
    if (!inside(offset, mod_encoding_guard_bytes(enc), patch.expected.size()))
        refuse("replace_from value exceeds expected byte range");
    if (!range_fits(*o, addend, enc)) refuse("replace_from option range/addend does not fit encoding");
    if (enc == ModValueEncoding::mips_lui_ori_u32) {
        // The value is split over two instructions, so the guard must be exactly that pair. With
        // the offset fixed at zero, testing the patch address alone settles the alignment.
        if (patch.target != ModPatchTarget::main_exe || patch.expected.size() != 8 || offset != 0 || addend != 0 ||
            patch.address % 4 != 0)
            refuse("typed MIPS LUI/ORI encoding requires one aligned complete main_exe instruction pair at offset "
                   "zero without an addend");
        // Must come after the size check above, which guarantees the eight bytes this call reads.
        if (!linked_lui_ori(patch.expected, 0))
            refuse("typed MIPS encoding guard is not a linked LUI/ORI register pair");
    }
    patch.replace_from_option = option;
    patch.replace_from_encoding = enc;
    patch.replace_from_offset = offset;
    patch.replace_from_addend = addend;
    patch.omit_when_default = omit;
}

// Reads a patch that changes several separate parts of one guard. Each field is bounded by the
// guard, and `taken` collects the ranges of the fields so far so that no two write the same byte.
void read_fields(const TomlValue& e, const ModPackage& p, ModPatch& patch) {
    if (p.format_version < 4) refuse("sparse patch fields require format_version 4");
    const auto& entries = array_of(e, "fields");
    // Called only for its type error: an entry that is not a table is reported before any field is
    // examined.
    for (const TomlValue& f : entries) (void)f.as_table();
    if (entries.empty()) refuse("sparse patch fields must not be empty");
    std::vector<Range> taken;
    for (const TomlValue& f : entries) {
        refuse_unknown_keys(f, {"offset", "replace", "option", "encoding", "addend"},
                            "sparse patch field has unknown field: ");
        ModPatchField field;
        // Counted from the start of the guard, not from the patch target, and zero when absent.
        field.offset = fb_int(f, "offset", 0);
        if (field.offset < 0) refuse("sparse patch field offset must not be negative");
        const bool has_option = has(f, "option"), has_replace = has(f, "replace");
        const bool has_encoding_or_addend = has(f, "encoding") || has(f, "addend");
        // Refuses an option beside a literal, a literal beside an encoding or addend, and a field
        // with none of these. A field with an encoding but no option passes here and is stopped in
        // the dynamic branch below.
        if ((has_option && has_replace) || (!has_option && has_replace == has_encoding_or_addend))
            refuse("sparse patch field requires exactly one of literal replace or option encoding");
        uint64_t size = 0;
        std::vector<Range> ranges;
        if (has_replace) {
            if (!parse_hex_bytes(req_str(f, "replace"), field.replace) || field.replace.empty())
                refuse("sparse patch literal field must be non-empty hex");
            size = field.replace.size();
            ranges.push_back({static_cast<uint64_t>(field.offset), size});
        } else {
            if (!has_option || !has(f, "encoding")) refuse("sparse dynamic field requires option and encoding");
            field.option = req_str(f, "option");
            if (!parse_encoding(req_str(f, "encoding"), field.encoding))
                refuse("sparse dynamic field encoding is unsupported");
            field.addend = fb_int(f, "addend", 0);
            const ModOption* o = integer_option(p, patch.feature, field.option);
            if (!o) refuse("sparse dynamic field must reference a same-feature integer option");
            if (!range_fits(*o, field.addend, field.encoding))
                refuse("sparse dynamic field option range/addend does not fit encoding");
            size = mod_encoding_guard_bytes(field.encoding);
            // Alignment is tested on the sum of patch address and field offset, so a patch at
            // address 2 may hold such a field at offset 2. The bounds test stands before
            // `linked_lui_ori`, which reads eight bytes unchecked.
            const uint64_t at = static_cast<uint64_t>(field.offset);
            if (field.encoding == ModValueEncoding::mips_lui_ori_u32) {
                if (field.addend != 0 || patch.target != ModPatchTarget::main_exe || (patch.address + at) % 4 != 0 ||
                    !inside(field.offset, 8, patch.expected.size()) || !linked_lui_ori(patch.expected, at))
                    refuse("sparse typed MIPS field requires an aligned linked main_exe LUI/ORI guard without an "
                           "addend");
                // Only the two immediate halves change.
                ranges.push_back({at, 2});
                // In a little-endian word the immediate is the lower two bytes. A field at offset
                // 0 thus claims bytes 0-1 and 4-5, and another field may still claim bytes 2-3 or
                // 6-7.
                ranges.push_back({at + 4, 2});
            } else {
                ranges.push_back({at, size});
            }
        }
        // For literals and plain encodings this is the only bounds check. It also keeps the sums
        // in the overlap test below within the guard's length, so they cannot wrap.
        if (!inside(field.offset, size, patch.expected.size())) refuse("sparse patch field exceeds expected guard");
        // Ranges that only touch are allowed: 0-1 and 2-3 pass, because 2 < 2 is false, while 1-2
        // and 2-3 share byte 2 and are refused.
        for (const Range& r : ranges)
            for (const Range& t : taken)
                if (r.start < t.start + t.length && t.start < r.start + r.length) refuse("sparse patch fields overlap");
        taken.insert(taken.end(), ranges.begin(), ranges.end());
        patch.fields.push_back(std::move(field));
    }
}

// Adds a comparison of one integer option with a fixed value, beside any text conditions in
// `when`. The option must belong to the patch's own feature.
void read_when_integer(const TomlValue& e, const ModPackage& p, ModPatch& patch) {
    if (p.format_version < 4) refuse("when_integer requires format_version 4");
    const TomlValue& w = e.at("when_integer");
    refuse_unknown_keys(w, {"option", "op", "value"}, "when_integer has unknown field: ");
    patch.has_when_integer = true;
    patch.when_integer_option = req_str(w, "option");
    if (!parse_op(req_str(w, "op"), patch.when_integer_op)) refuse("when_integer op must be eq, ne, lt, le, gt, or ge");
    patch.when_integer_value = req_int(w, "value");
    const ModOption* o = integer_option(p, patch.feature, patch.when_integer_option);
    if (!o) refuse("when_integer must reference a same-feature integer option");
    const int64_t v = patch.when_integer_value;
    if (v < o->min || v > o->max) refuse("when_integer value is outside option bounds");
    // Equality is useful only for a value the option can take. With min 10 and step 5, 25 lies 15
    // above min and passes, while 27 lies 17 above and is refused. The ordering operators accept
    // any value within the bounds.
    if (patch.when_integer_op == ModIntegerPredicateOp::eq || patch.when_integer_op == ModIntegerPredicateOp::ne) {
        // Unsigned subtraction gives the true distance even where the signed difference would
        // overflow, as from the lowest to the highest 64-bit integer. The step is tested before
        // the division, so it is never a zero divisor.
        const uint64_t distance = static_cast<uint64_t>(v) - static_cast<uint64_t>(o->min);
        if (o->step <= 0 || distance % static_cast<uint64_t>(o->step) != 0)
            refuse("when_integer equality value is not selectable");
    }
}

}  // namespace

// Within an entry the target, the address and the guard are read before the replacement, because
// the helpers check the replacement against them. Features and options must have been read
// earlier.
void read_patches(const TomlValue& root, ModPackage& p, bool feature_style) {
    if (!has(root, "patch")) return;
    int64_t index = 0;
    for (const TomlValue& e : array_of(root, "patch")) {
        ModPatch patch;
        patch.feature = feature_style ? req_str(e, "feature") : "legacy";
        if (!find_feature(p, patch.feature)) refuse("patch references unknown feature");
        const std::string target = req_str(e, "target");
        // "disc" is accepted as a second spelling of "disc_raw".
        if (target == "main_exe") patch.target = ModPatchTarget::main_exe;
        else if (target == "disc_raw" || target == "disc") patch.target = ModPatchTarget::disc_raw;
        else if (target == "disc_user") patch.target = ModPatchTarget::disc_user;
        else refuse("patch target must be main_exe, disc_raw, or disc_user");
        // The key is called `address` for the executable and `offset` for the disc, but both land
        // in `patch.address`; what the number counts depends on the target.
        if (patch.target == ModPatchTarget::main_exe) {
            const int64_t address = req_int(e, "address");
            if (address < 0) refuse("patch address is negative");
            patch.address = static_cast<uint64_t>(address);
        } else {
            const int64_t offset = req_int(e, "offset");
            if (offset < 0) refuse("patch offset is negative");
            patch.address = static_cast<uint64_t>(offset);
        }
        if (!parse_hex_bytes(req_str(e, "expected"), patch.expected) || patch.expected.empty())
            refuse("patch expected must be non-empty hex");
        const int forms = int(has(e, "replace")) + int(has(e, "replace_from")) + int(has(e, "fields"));
        if (forms != 1) refuse("patch requires exactly one of replace, replace_from, or fields");
        if (has(e, "replace")) {
            // The guard is known to be non-empty here, so equal length also rules out an empty
            // replacement.
            if (!parse_hex_bytes(req_str(e, "replace"), patch.replace) || patch.replace.size() != patch.expected.size())
                refuse("patch expected/replace must be equal-length non-empty hex");
        } else if (has(e, "replace_from")) {
            read_replace_from(e, p, patch);
        } else {
            read_fields(e, p, patch);
        }
        const uint64_t length = patch.expected.size();
        if (patch.target == ModPatchTarget::main_exe) {
            // The end may touch the limit: four bytes at 0xFFFFFFFC pass, five are refused. The
            // address came from a non-negative signed integer, so adding the guard's length does
            // not wrap.
            if (patch.address + length > (uint64_t(1) << 32)) refuse("main_exe patch exceeds 32-bit guest address space");
        } else {
            const uint64_t sector = patch.target == ModPatchTarget::disc_raw ? 2352 : 2048;
            // With sectors of 2048 bytes, a guard of 8 bytes at 2040 ends exactly on the boundary
            // and passes; one of 9 bytes is refused.
            if (patch.address % sector + length > sector) refuse("disc patch may not cross a sector boundary");
            if (patch.address / sector >= (uint64_t(1) << 32)) refuse("disc patch LBA exceeds runtime index range");
        }
        // Without its own `order` a patch takes its position in the manifest.
        patch.order = fb_int(e, "order", index);
        read_conditions(e, p, patch.feature, patch.when, "patch");
        // The single pair repeats the map's first condition; `when` remains the full set.
        if (!patch.when.empty()) {
            patch.when_option = patch.when.begin()->first;
            patch.when_value = patch.when.begin()->second;
        }
        if (has(e, "when_integer")) read_when_integer(e, p, patch);
        p.patches.push_back(std::move(patch));
        ++index;
    }
}

}  // namespace QuillomarV4::mod_manifest
